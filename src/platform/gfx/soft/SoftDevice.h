#pragma once
/// The software rasteriser behind plat::gfx::Device: the device's states (SoftDevice.cpp), the
/// per-draw and per-triangle set-up (Setup.cpp) and the span loops (Span*.cpp) that fill pixels.
#include "platform/gfx/soft/Raster.h"
#include "platform/gfx/soft/RasterPool.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::gfx::soft {

class SoftDevice final : public Device {
  public:
    explicit SoftDevice(Surface* target);
    ~SoftDevice() override;

    const DeviceDesc& Desc() const override { return m_desc; }
    std::vector<PixelFormat> TextureFormats() const override {
        return {kFormat1555, kFormat4444, kFormat565, kFormat555, kFormat8888, kFormatBumpDuDv};
    }
    std::vector<PixelFormat> DepthFormats() const override { return {kFormatDepth32}; }

    bool SetRenderTarget(Surface* target) override;
    Surface* GetRenderTarget() const override { return m_target; }
    void SetDepthBuffer(Surface* depth) override;
    Surface* GetDepthBuffer() const override { return m_depth; }
    bool SetViewport(const Viewport& vp) override;

    bool BeginScene() override;
    bool EndScene() override;
    bool Clear(const Rect* rects, int count, uint32_t flags, uint32_t argb, float z, uint32_t) override;

    void SetRenderState(RenderState s, uint32_t value) override;
    uint32_t GetRenderState(RenderState s) const override;
    void SetTextureStageState(int stage, StageState s, uint32_t value) override;
    uint32_t GetTextureStageState(int stage, StageState s) const override;
    bool SetTexture(int stage, Surface* texture) override;
    Surface* GetTexture(int stage) const override;

    void SetTransform(TransformType t, const Matrix4& m) override { m_transforms[static_cast<int>(t)] = m; }
    void SetLight(int index, const Light& light) override;
    void LightEnable(int index, bool on) override;

    bool DrawPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices, int count) override {
        return Draw(type, fvf, vertices, count, nullptr, count);
    }
    bool DrawIndexedPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices, int vertexCount,
                              const uint16_t* indices, int indexCount) override {
        if (!indices)
            return false;
        return Draw(type, fvf, vertices, vertexCount, indices, indexCount);
    }

    void SetRasterThreads(int count) override;
    void SetKeepStillFrames(bool on) override;
    void WhenDrawn(std::function<void()> then) override;
    /// Waits for the frame the tiles are drawing (started at EndScene) and finishes it; every
    /// entry that reads or changes the queue, the target or the depth buffer comes here first.
    /// The thread that asked for what waited for the frame (WhenDrawn) runs it here.
    void WaitForTiles();
    /// Draws the queued triangles and clears. The target is cut into screen tiles; each worker
    /// takes the next tile nobody has started and draws everything queued on it in the order it
    /// was queued, so every pixel sees the same sequence of writes as on one thread and the
    /// result is the same, while a worker held up elsewhere simply takes fewer tiles. No worker
    /// waits for another: a tile's pixels (and depth) are its own.
    void Flush();

  private:
    // States (SoftDevice.cpp).
    void ResetStates();
    uint32_t RS(RenderState s) const { return m_rs[static_cast<size_t>(s)]; }
    uint32_t TS(int stage, StageState s) const { return m_ts[stage][static_cast<size_t>(s)]; }
    Rect ClipRect() const;

    // Set-up (Setup.cpp).
    bool BuildPipeline(Pipeline& p);
    void ChooseFastSpan(Pipeline& p, int stage0Alpha) const;
    bool Draw(PrimitiveType type, uint32_t fvf, const void* vertices, int vertexCount,
              const uint16_t* indices, int indexCount);
    /// Culls a triangle and works out its planes; false when nothing of it is drawn.
    static bool SetUp(const Pipeline& p, const Vert& v0, const Vert& v1, const Vert& v2, Tri& tri);
    /// Whether b meets a across an edge they share, so that their spans may merge, and whether
    /// it continues a's planes.
    static Tri::Pairing Pairs(const Pipeline& p, const Tri& a, const Tri& b);
    /// Scan-converts a triangle's rows (with its pair, when it has one) from yLo to yHi
    /// (exclusive), drawing the columns from xLo to xHi (exclusive) of them.
    static void Rows(const Pipeline& p, const Tri& t, const Tri* pair, int yLo, int yHi, int xLo = INT_MIN,
                     int xHi = INT_MAX);
    /// Fills the rows of r from yLo to yHi (exclusive) with one pixel value (8, 16 or 32 bits).
    static void FillRows(Surface& s, const Rect& r, uint32_t pixel, int yLo, int yHi);
    /// Files a queued triangle (or pair) or clear under the tiles the pixels of `area` meet.
    void Bin(uint32_t item, const Rect& area);

    // The queue's inputs, kept so that a frame queued again unchanged is not rasterised again.
    template <class T> void Note(const T& value) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        m_frameInputs.insert(m_frameInputs.end(), bytes, bytes + sizeof(T));
    }
    void NoteBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_frameInputs.insert(m_frameInputs.end(), bytes, bytes + size);
    }
    void NoteSurface(const Surface* s);
    /// Before the queue's first input: what the target and depth buffer were when it began.
    void NoteQueueStart();
    /// A draw's inputs: the states its pipeline came from, the targets and textures (by address
    /// and version), and its vertices and indices.
    void NoteDraw(const Pipeline& p, PrimitiveType type, size_t stride, const void* vertices, int vertexCount,
                  const uint16_t* indices, int indexCount);
    void NoteClear(const Surface& s, const Rect& r, uint32_t pixel);
    /// Whether the queue's pixels depend on nothing but its inputs: it clears the whole target
    /// (and the whole depth buffer where it uses it) before its first draw.
    bool QueueStandsAlone() const;
    /// Puts the kept frame's pixels back where the queue would have drawn them.
    void ShowKeptFrame();
    void KeepFrame();
    /// Shows the queue from the kept frame or hands its tiles to the pool's threads; false when
    /// nothing is queued. WaitForTiles finishes what this starts.
    bool StartTiles();
    /// Runs what waited for the frame (WhenDrawn) on this thread.
    void RunWhenDrawn();
    /// Unmarks the scene's surfaces (all, or all but the target and depth buffer, which the
    /// present still reads) and, when all are, stops counting the device as drawing.
    void UnmarkScene(bool all);
    /// Queues (or, without rasterising threads, makes) a clear of the viewport's rectangles.
    void ClearNow(const Rect* rects, int count, uint32_t flags, uint32_t argb, float z);
    /// Clears asked for while the last scene was being drawn or shown, in order, now that it is.
    void ClearLater();
    /// The textures (and mip levels) of the states a queued draw samples.
    void NoteQueuedTextures();
    /// Forgets the inputs noted of the queue.
    void ForgetQueueInputs();
    /// After the tiles: keeps the frame where it may be shown again, and empties the queue.
    void FinishQueue();
    /// Draws the tiles nobody has taken yet (every pool thread runs it).
    void DrawTiles();

    /// A clear waiting in the queue for the draws before it.
    struct QueuedClear {
        Surface* surface;
        Rect rect;
        uint32_t pixel;
    };
    /// Triangles a device queues before it draws those it has.
    static constexpr size_t kMaxQueuedTris = size_t{1} << 16;
    /// A tile's entries that are clears (the rest are indices into m_tris).
    static constexpr uint32_t kClearItem = 0x80000000u;

    Surface* m_target = nullptr;
    Surface* m_depth = nullptr;
    /// Guards the queue; recursive since a draw may finish the queue before it decodes a texture.
    std::recursive_mutex m_batchMutex;
    std::unique_ptr<RasterPool> m_pool;
    std::vector<Pipeline> m_pipes;
    std::vector<Tri> m_tris;
    std::vector<QueuedClear> m_clears;
    /// Per screen tile of m_tileW by m_tileH pixels (row by row, m_tilesX a row), its queued
    /// triangles and clears in the order they came.
    std::vector<std::vector<uint32_t>> m_bins;
    int m_tileW = 0, m_tileH = 0, m_tilesX = 0;
    /// The tiles that have something to draw, the busiest first: a worker that takes the last
    /// one then has the least left to draw while the others finish.
    std::vector<uint32_t> m_tileOrder;
    /// The next entry of m_tileOrder that no thread has taken.
    std::atomic<int> m_nextTile{0};
    /// The frame being drawn: whether it is (started and not yet waited for), and what
    /// StartTiles found of it.
    bool m_drawing = false, m_standsAlone = false, m_sameAsLast = false;
    /// What waits for the frame being drawn (the present of it), and the thread that asked for
    /// it, which alone runs it.
    std::function<void()> m_whenDrawn;
    std::thread::id m_drawnBy;
    /// The textures the queue's draws sample; the surfaces marked while its scene is drawn, and
    /// whether the device counts as drawing (detail::g_drawingDevices).
    std::vector<Surface*> m_queueTextures, m_marked;
    Surface* m_notedTex[kStages] = {};
    bool m_countedDrawing = false;
    /// A clear asked for while the last scene was being drawn or shown: made once it is.
    struct LaterClear {
        std::vector<Rect> rects;
        uint32_t flags, argb;
        float z;
        Viewport viewport;
    };
    std::vector<LaterClear> m_laterClears;
    bool m_runningWhenDrawn = false;
    bool m_pending = false;
    Viewport m_viewport;
    DeviceDesc m_desc;
    bool m_inScene = false;
    std::array<uint32_t, static_cast<size_t>(RenderState::Count)> m_rs{};
    std::array<std::array<uint32_t, static_cast<size_t>(StageState::Count)>, kStages> m_ts{};
    Surface* m_tex[kStages] = {};
    Matrix4 m_transforms[3];
    Light m_lights[8];
    bool m_lightOn[8] = {};

    bool m_keepStillFrames = true;
    /// The inputs of the queued draws and clears, and those of the last queue drawn.
    std::vector<uint8_t> m_frameInputs, m_lastFrameInputs;
    /// The render and stage states last noted in m_frameInputs.
    bool m_statesNoted = false;
    std::array<uint32_t, static_cast<size_t>(RenderState::Count)> m_notedRs{};
    std::array<std::array<uint32_t, static_cast<size_t>(StageState::Count)>, kStages> m_notedTs{};
    bool m_queuedDraw = false, m_clearedWholeTarget = false, m_clearedWholeDepth = false, m_queueUsesDepth = false;
    /// The pixels (and depth) the last queue left, while its inputs are m_lastFrameInputs.
    bool m_haveKeptFrame = false, m_keptDepthToo = false;
    std::vector<uint8_t> m_keptColor, m_keptDepth;
    /// The target's contents id when its kept pixels were drawn.
    uint64_t m_keptContents = 0;
    /// The target's and depth buffer's versions when the queue's first input was noted.
    uint64_t m_queueFromTarget = 0, m_queueFromDepth = 0;
    /// Their versions when the last queue was done, where it left them holding the kept pixels
    /// (0 where it did not): a still frame that finds them so need not copy the pixels back.
    uint64_t m_keptInTarget = 0, m_keptInDepth = 0;
};

} // namespace plat::gfx::soft
