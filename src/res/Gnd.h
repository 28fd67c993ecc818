#pragma once
/// The ground of a map (".gnd"): a grid of cells with corner heights and up to three textured
/// faces each, surfaces with texture coordinates, light maps and colours. The whole file stays
/// in memory and is read in place; every table is checked against the content when loading, so
/// the views below never reach past it.
#include "file/File.h"
#include "res/Res.h"

#include <cstdint>
#include <string>
#include <vector>

/// Surface record of the file (40 bytes).
struct CGndSurface {
    float u[4];
    float v[4];
    int16_t textureId;
    uint16_t lightmapId;
    uint8_t color[4]; ///< blue, green, red, alpha
};
static_assert(sizeof(CGndSurface) == 40);

/// Cell record of the file (28 bytes).
struct CGndCell {
    float h[4];
    int32_t topSurfaceId;
    int32_t frontSurfaceId; ///< wall towards row + 1
    int32_t rightSurfaceId; ///< wall towards column + 1
};
static_assert(sizeof(CGndCell) == 28);

/// Unpacked light map: 64 intensities, then 64 red, green, blue triples, texels in row order.
struct CGndLightmap {
    uint8_t brightness[64];
    uint8_t color[64][3];
};
static_assert(sizeof(CGndLightmap) == 256);

/// Value k of a packed light-map block (5 bits at bit 5k, most significant bit first), times 8.
uint8_t GndBlockValue(const uint8_t* block, int k);
/// All 64 values of a block, in block order.
void GndUnpackBlock(const uint8_t* block, uint8_t values[64]);
/// Packs 64 bytes (their top five bits, in order) into a 40-byte block.
void GndPackBlock(const uint8_t values[64], uint8_t block[40]);

class CGndRes : public CRes {
  public:
    CGndRes() = default;
    CGndRes(const char* ext, const char* folder) : CRes(ext, folder) {}

    CRes* Clone() override { return new CGndRes; }
    bool Load(const char* fName) override;
    /// Reads a ground from file bytes (kept as a copy); the name only labels errors.
    bool LoadFromBuffer(const char* name, const unsigned char* buffer, int size) override;
    void Reset() override;

    /// Writes light map `index` in the 256-byte form; false (and a black map) for an index
    /// outside the table.
    bool GetLightmap(int index, uint8_t out[256]) const;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    float GetZoom() const { return m_zoom; }
    int GetTextureCount() const { return m_numTexture; }
    int GetSurfaceCount() const { return m_numSurface; }
    int GetLightmapCount() const { return m_numLightmap; }
    /// Texture name i (bounded by its field); empty outside the table.
    std::string GetTextureName(int i) const;
    /// Surface i; false outside the table (a cell's face index outside it means no face).
    /// Records are copied out: the file's tables sit at any byte offset.
    bool GetSurface(int i, CGndSurface& out) const;
    /// Cell (column, row); false outside the grid.
    bool GetCell(int column, int row, CGndCell& out) const;
    /// World position of the first corner of a cell (integer halving of the sizes).
    void CellToWorld(int column, int row, float* x, float* z) const;

    const std::string& LastError() const { return m_error; }

    int32_t m_valid = 0;
    uint8_t m_verMajor = 0, m_verMinor = 0;

  private:
    int32_t m_width = 0, m_height = 0;
    float m_zoom = 10.0f;
    int32_t m_numTexture = 0, m_texNameLen = 0, m_numSurface = 0, m_numLightmap = 0, m_numBlock = 0;
    std::vector<const char*> m_texNames;
    const uint8_t* m_lightmaps = nullptr;     ///< 1.7
    const uint8_t* m_lightmapIndex = nullptr; ///< from 1.8
    const uint8_t* m_lightmapBlocks = nullptr;
    const uint8_t* m_surfaces = nullptr;
    const uint8_t* m_cells = nullptr;
    std::vector<unsigned char> m_content; ///< the file, which the views above point into
    std::string m_error;
};
