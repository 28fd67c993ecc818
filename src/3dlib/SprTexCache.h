#pragma once
/// The renderer's cache of palette-indexed sprite images in texture pages: 25 buckets by size
/// class, each a list of pages cut into equal slots; an image is keyed by (image, palette), slots
/// idle for 3.75 s are reused and pages idle for 15 s are released. Driven through the
/// CRenderer operations FindSprTexture, AddSprTexture, ExpireSprTextures and ClearSprTextures.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CTexture;
class CSprImage;

class CSprTexCache {
  public:
    static constexpr int kBuckets = 25;
    static constexpr int kSpareCount = 50;
    static constexpr uint32_t kExpireMs = 15000;
    static constexpr uint32_t kReuseMs = kExpireMs / 4;

    struct Slot {
        const CSprImage* image = nullptr;
        const uint32_t* palette = nullptr;
        uint32_t lastUse = 0;
        float left = 0, top = 0, right = 0, bottom = 0;
        int x = 0, y = 0;
    };
    struct Page {
        CTexture* texture = nullptr;
        int columns = 0, rows = 0;
        int slotWidth = 0, slotHeight = 0;
        std::vector<Slot> slots;
        uint32_t lastUse = 0;
    };

    /// The service type (10 shrinks the texture rectangle of large images); unset means 0.
    static std::function<int()>& ServiceType();

    CSprTexCache();
    ~CSprTexCache();
    CSprTexCache(const CSprTexCache&) = delete;
    CSprTexCache& operator=(const CSprTexCache&) = delete;

    /// Makes the spare textures (locked) once a device exists.
    void MakeSpares();
    CTexture* Find(const CSprImage* image, const uint32_t* palette, float uv[4]);
    CTexture* Add(const CSprImage* image, const uint32_t* palette, float uv[4]);
    void Expire();
    void Clear();
    void FreeSpares();

    static int SizeClass(int d);
    static int Bucket(int width, int height) { return 5 * SizeClass(width) + SizeClass(height); }

    const std::vector<std::unique_ptr<Page>>& Pages(int bucket) const { return m_buckets[bucket]; }
    size_t SpareCount() const { return m_spares.size(); }

  private:
    void Release(std::unique_ptr<Page>& page);
    CTexture* Take(Page& page, Slot& slot, const CSprImage* image, const uint32_t* palette, float uv[4]);
    static void WriteImage(Page& page, const Slot& slot, const CSprImage* image, const uint32_t* palette);

    std::vector<std::unique_ptr<Page>> m_buckets[kBuckets];
    std::vector<CTexture*> m_spares;
};
