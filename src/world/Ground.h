#pragma once
/// The ground mesh of a map: tiles with lit, textured and light-mapped tops and side faces, the
/// light maps packed into texture pages, a light colour per attribute cell, the water over the
/// tiles, height and colour queries, and decals on attribute cells.
#include "3dlib/Geometry.h"
#include "3dlib/Matrix.h"

#include <cstdint>
#include <vector>

class C3dAttr;
class CGndRes;
class CTexture;

/// One light map of the ground and where it sits on its page.
struct CLightmapTile {
    uint8_t centre[4] = {}; ///< the colour bytes of texel (4, 4) in file order; the fourth unused
    CTexture* page = nullptr;
    float uv[4][2] = {};           ///< (left, top), (right, top), (left, bottom), (right, bottom)
    uint32_t cornerColour[4] = {}; ///< ARGB at texels (1, 1), (5, 1), (1, 5), (5, 5)
};

/// The light maps of a ground: 1,024 light maps of 8 x 8 texels per 256 x 256 page.
struct CLightmapSet {
    static constexpr int kPerPage = 1024;
    std::vector<CLightmapTile> m_tiles;
    std::vector<CTexture*> m_pages;
    int m_count = 0;
    int m_pageCount = 0;
    void Clear();
};

struct CGroundVertex {
    float x = 0, y = 0, z = 0;
    uint32_t diffuse = 0xFFFFFFFF;
    float u = 0, v = 0;
    float lu = 0, lv = 0;
};

struct CGroundSurface {
    CGroundVertex v[4];
    CTexture* texture = nullptr;
    CTexture* lightmapPage = nullptr;
    CLightmapTile* lightmap = nullptr; ///< none when the file's index lies outside the table
    uint32_t colour = 0;
    int32_t seeThrough = 0;
};

struct CGroundCell {
    float heights[4] = {};
    vector3d corners[4];
    CGroundSurface* top = nullptr;
    CGroundSurface* right = nullptr;
    CGroundSurface* front = nullptr;
    int32_t lastFrame = -1;
    uint8_t colour[3] = {255, 255, 255};
};

/// A range of tiles or cells {col0, row0, col1, row1}, inclusive.
struct CCellRange {
    int col0 = 0, row0 = 0, col1 = 0, row1 = 0;
};

/// The interface of a ground mesh; most operations do nothing here.
class C3dGround {
  public:
    C3dGround() = default;
    virtual ~C3dGround();
    C3dGround(const C3dGround&) = delete;
    C3dGround& operator=(const C3dGround&) = delete;

    virtual void Create(int, int) {}
    virtual void Build(const CGndRes&, const vector3d&, const vector3d&, const vector3d&) {}
    virtual void Clear() {}
    virtual void BeginFrame(const CMatrix&) {}
    virtual void DrawCellsWithWater(const CMatrix&, const CCellRange&, bool) {}
    virtual void GetCellHeightRange(int, int, float* lo, float* hi) const { *lo = *hi = 0; }
    virtual void GetRangeHeightRange(const CCellRange&, float* lo, float* hi) const { *lo = *hi = 0; }
    virtual void MarkHitSurfaces(const ray3d&, int, int, float) {}
    virtual bool HasCellLight() const { return false; }
    virtual void BuildCellLight() {}
    virtual int GetCellLight(int, int, float* r, float* g, float* b) const;
    virtual void DrawGrid(const CMatrix&, int, int, uint32_t) {}
    virtual void Deform(float, int, int) {}
    virtual void DrawCellQuad(const CMatrix&, int, int, uint32_t, CTexture*, const float[8]) {}
    virtual void DrawCellSquare(const CMatrix&, int, int, uint32_t, CTexture*) {}

    /// A path cell of the route guide: the whole texture on one attribute cell, tinted.
    void DrawCellImage(const CMatrix& view, int ax, int ay, uint32_t colour, CTexture* texture) {
        static const float kWhole[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        DrawCellQuad(view, ax, ay, colour, texture, kWhole);
    }
    /// The route guide's destination marker on one attribute cell.
    void DrawCellMark(const CMatrix& view, int ax, int ay, uint32_t colour, CTexture* texture) {
        DrawCellSquare(view, ax, ay, colour, texture);
    }
    /// A decal over the attribute cell's quarter of its tile; nothing off the grid.
    void DrawCellTexture(const CMatrix& view, int ax, int ay, uint32_t colour, CTexture* texture,
                         const float uv[8], float depthBias = 1.0f / 32768.0f);

    C3dAttr* m_attr = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    float m_zoom = 10.0f;
    CLightmapSet m_lightmaps;
    float m_waterLevel = 0.0f;
    int32_t m_waterAnimSpeed = 3;
    int32_t m_wavePitch = 50;
    int32_t m_waveSpeed = 2;
    int32_t m_waterType = 0;
    float m_waveHeight = 1.0f;
    CTexture* m_waterTexture = nullptr;
    int32_t m_waterFrameCounter = 0;
    int32_t m_wavePhase = 0;

  protected:
    /// The tile's four corners with the attribute cell's heights; false off the attribute map.
    virtual bool GetAttrCellCorners(int ax, int ay, vector3d out[4]) const;
};

class C3dGround15 : public C3dGround {
  public:
    ~C3dGround15() override;

    void Create(int width, int height) override;
    void Build(const CGndRes& gnd, const vector3d& lightDir, const vector3d& diffuse,
               const vector3d& ambient) override;
    void Clear() override;
    void DrawCellsWithWater(const CMatrix& view, const CCellRange& range, bool clip) override;
    void GetCellHeightRange(int col, int row, float* lo, float* hi) const override;
    void GetRangeHeightRange(const CCellRange& range, float* lo, float* hi) const override;
    void MarkHitSurfaces(const ray3d& ray, int col, int row, float maxDistance) override;
    bool HasCellLight() const override { return true; }
    void BuildCellLight() override;
    int GetCellLight(int ax, int ay, float* r, float* g, float* b) const override;
    void DrawGrid(const CMatrix& view, int ax, int ay, uint32_t colour) override;
    void DrawCellQuad(const CMatrix& view, int ax, int ay, uint32_t colour, CTexture* texture,
                      const float uv[8]) override;
    void DrawCellSquare(const CMatrix& view, int ax, int ay, uint32_t colour, CTexture* texture) override;

    void WorldToCell(float x, float z, int* col, int* row) const;
    /// The colour bytes of the tile under (x, z); white off the ground.
    void GetCellColour(float x, float z, int* r, int* g, int* b) const;
    /// Water settings of the world description; a speed below 1 counts as 1.
    void SetWater(float level, int type, int animSpeed, int pitch, int speed, float height);
    /// One tick of the water: texture frame and wave phase.
    void StepWater();
    CTexture* GetWaterTexture();

    const CGroundCell* GetCell(int col, int row) const;
    bool InGrid(int col, int row) const { return col >= 0 && row >= 0 && col < m_width && row < m_height; }

    std::vector<CGroundSurface> m_surfaces;
    std::vector<vector3d> m_cellLight; ///< 2w x 2h, row-major by attribute row
    std::vector<CGroundCell> m_cells;  ///< w x h, index col + row * w

  protected:
    bool GetAttrCellCorners(int ax, int ay, vector3d out[4]) const override;

  private:
    void BuildLightmaps(const CGndRes& gnd);
    void DrawTiles(const CMatrix& view, const CCellRange& range, bool clip);
    void DrawSurface(const CMatrix& view, const CGroundSurface& s, bool clip);
    void DrawWater(const CMatrix& view, int col, int row);
    uint32_t LightSample(int ax, int ay) const;
};
