/*
 * Reads a ground file into one retained buffer and answers cell, surface, texture name and light
 * map queries straight from it. Loading clears the old views, walks the tables in file order
 * (header, texture names, light maps, surfaces, cells) and checks each size before taking its
 * bytes. Counts and views are published only after the last check, so a failed load leaves an
 * empty ground whose lookups refuse their indices. Light maps are stored raw or as packed 5-bit
 * blocks, and both leave in the same 256-byte form.
 */
#include "res/Gnd.h"

#include "file/File.h"
#include "res/ModelStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr int kMaxGroundSide = 1 << 14;
}

// Value 3 starts at bit 15, so byte 1 and shift 7: the word holds bytes 1 and 2, and moving it
// right by 11 - 7 = 4 leaves the five wanted bits lowest.
uint8_t GndBlockValue(const uint8_t* block, int k) {
    const int bit = k * 5;
    const int byte = bit >> 3, shift = bit & 7;
    // Two bytes as one big-endian word hold any 5-bit value; byte 40 is never needed for k < 64
    // unless the value ends exactly at the block's end, where the low byte is unused.
    const unsigned word = (unsigned(block[byte]) << 8) | (byte + 1 < 40 ? block[byte + 1] : 0u);
    const unsigned v = (word >> (11 - shift)) & 0x1F;
    return static_cast<uint8_t>(v * 8);
}

void GndUnpackBlock(const uint8_t* block, uint8_t values[64]) {
    // Five bytes hold eight values: one 40-bit word per group instead of a shift per value.
    for (int g = 0; g < 8; ++g) {
        const uint8_t* b = block + g * 5;
        const uint64_t w = (uint64_t(b[0]) << 32) | (uint64_t(b[1]) << 24) | (uint64_t(b[2]) << 16) |
                           (uint64_t(b[3]) << 8) | b[4];
        // The first value sits in the top five of the 40 bits, so the shift falls from 35 to 0;
        // results are multiples of 8 from 0 to 248.
        for (int j = 0; j < 8; ++j)
            values[g * 8 + j] = static_cast<uint8_t>(((w >> (35 - 5 * j)) & 0x1F) * 8);
    }
}

void GndPackBlock(const uint8_t values[64], uint8_t block[40]) {
    // Bits are only ORed in below, so the block must start at zero.
    std::memset(block, 0, 40);
    for (int k = 0; k < 64; ++k) {
        // The low three bits are lost: 255 packs as 31 and unpacks as 248.
        const unsigned v = values[k] >> 3;
        for (int b = 0; b < 5; ++b)
            if (v & (0x10u >> b)) {
                const int bit = k * 5 + b;
                block[bit >> 3] |= static_cast<uint8_t>(0x80u >> (bit & 7));
            }
    }
}

void CGndRes::Reset() {
    // The names and table pointers lead into m_content, which the next load replaces, so they must
    // be dropped before that happens.
    m_texNames.clear();
    m_lightmaps = m_lightmapIndex = m_lightmapBlocks = nullptr;
    m_surfaces = nullptr;
    m_cells = nullptr;
    m_width = m_height = 0;
    m_numTexture = m_numSurface = m_numLightmap = m_numBlock = 0;
}

bool CGndRes::Load(const char* fName) {
    CFile file;
    if (!file.Open(fName, CFile::MODE_READ)) {
        Reset();
        return false;
    }
    return LoadFromBuffer(fName, file.GetBuf(), static_cast<int>(file.GetLength()));
}

bool CGndRes::LoadFromBuffer(const char* fName, const unsigned char* buffer, int size) {
    Reset();
    m_error.clear();
    const size_t length = KeepFileBytes(m_content, buffer, size);
    CResStream in(m_content.data(), length);
    const unsigned char* sig = in.Take(4);
    if (!sig || std::memcmp(sig, "GRGN", 4) != 0)
        return FailResLoad(m_error, fName, "bad signature");
    m_valid = 1;
    m_verMajor = in.U8();
    m_verMinor = in.U8();
    // Any minor version above 7 is read with the indexed light map layout.
    if (!in.Ok() || m_verMajor != 1 || m_verMinor < 7)
        return FailResLoad(m_error, fName, "unsupported version");
    const int32_t width = in.I32(), height = in.I32();
    const float zoom = in.F32();
    const int32_t numTexture = in.I32(), nameLen = in.I32();
    if (!in.Ok())
        return FailResLoad(m_error, fName, "truncated header");
    if (width < 0 || height < 0 || width > kMaxGroundSide || height > kMaxGroundSide)
        return FailResLoad(m_error, fName, "bad grid size");
    // Every world position is divided by the tile size: none of 0, below it or not a number.
    if (!std::isfinite(zoom) || zoom <= 0.0f)
        return FailResLoad(m_error, fName, "bad tile size");
    // Names of no length still count one byte each, so a bare count cannot ask for memory.
    if (nameLen < 0 || !in.Fits(numTexture, std::max<size_t>(static_cast<size_t>(nameLen), 1)))
        return FailResLoad(m_error, fName, "texture names run past the end of the file");
    std::vector<const char*> names;
    names.reserve(static_cast<size_t>(numTexture));
    for (int i = 0; i < numTexture; ++i)
        names.push_back(reinterpret_cast<const char*>(in.Take(static_cast<size_t>(nameLen))));
    const int32_t numLightmap = in.I32();
    in.Skip(12);
    if (!in.Ok())
        return FailResLoad(m_error, fName, "truncated light map header");
    // Version 1.7 stores 256 raw bytes per light map; later ones store four block numbers per map
    // and a table of 40-byte blocks. Just one set of pointers is filled, and GetLightmap picks the
    // form by m_lightmaps.
    int32_t numBlock = 0;
    const uint8_t *lightmaps = nullptr, *index = nullptr, *blocks = nullptr;
    if (m_verMinor == 7) {
        if (!in.Fits(numLightmap, 256))
            return FailResLoad(m_error, fName, "light maps run past the end of the file");
        lightmaps = in.Take(static_cast<size_t>(numLightmap) * 256);
    } else {
        if (!in.Fits(numLightmap, 16, 4))
            return FailResLoad(m_error, fName, "light map index runs past the end of the file");
        index = in.Take(static_cast<size_t>(numLightmap) * 16);
        numBlock = in.I32();
        if (!in.Fits(numBlock, 40))
            return FailResLoad(m_error, fName, "light map blocks run past the end of the file");
        blocks = in.Take(static_cast<size_t>(numBlock) * 40);
        // Every block an index record names must exist, so unpacking never leaves the table.
        for (int i = 0; i < numLightmap * 4; ++i) {
            int32_t b;
            // The record may start at any byte offset, so the number is copied out rather than
            // read through a cast pointer.
            std::memcpy(&b, index + i * 4, 4);
            if (b < 0 || b >= numBlock)
                return FailResLoad(m_error, fName, "light map index names a missing block");
        }
    }
    const int32_t numSurface = in.I32();
    if (!in.Fits(numSurface, sizeof(CGndSurface)))
        return FailResLoad(m_error, fName, "surfaces run past the end of the file");
    const uint8_t* surfaces = in.Take(static_cast<size_t>(numSurface) * sizeof(CGndSurface));
    // Up to 16384 × 16384 cells of 28 bytes exceed 32 bits, so the count is widened before the
    // size check.
    const int64_t cells = static_cast<int64_t>(width) * height;
    if (!in.Fits(cells, sizeof(CGndCell)))
        return FailResLoad(m_error, fName, "cells run past the end of the file");
    m_cells = in.Take(static_cast<size_t>(cells) * sizeof(CGndCell));
    m_width = width;
    m_height = height;
    m_zoom = zoom;
    m_numTexture = numTexture;
    m_texNameLen = nameLen;
    m_texNames = std::move(names);
    m_numLightmap = numLightmap;
    m_numBlock = numBlock;
    m_lightmaps = lightmaps;
    m_lightmapIndex = index;
    m_lightmapBlocks = blocks;
    m_numSurface = numSurface;
    m_surfaces = surfaces;
    return true;
}

bool CGndRes::GetLightmap(int index, uint8_t out[256]) const {
    if (index < 0 || index >= m_numLightmap) {
        std::memset(out, 0, 256);
        return false;
    }
    if (m_lightmaps) {
        std::memcpy(out, m_lightmaps + static_cast<size_t>(index) * 256, 256);
        return true;
    }
    int32_t ids[4];
    std::memcpy(ids, m_lightmapIndex + static_cast<size_t>(index) * 16, 16);
    for (int channel = 0; channel < 4; ++channel) {
        uint8_t values[64];
        // Loading has checked these block numbers against the table, so no range test is needed
        // here.
        GndUnpackBlock(m_lightmapBlocks + static_cast<size_t>(ids[channel]) * 40, values);
        for (int k = 0; k < 64; ++k) {
            // Block values run down the columns while the output runs along the rows: value 10
            // lands at texel 2 * 8 + 1 = 17.
            const int texel = (k % 8) * 8 + k / 8;
            const uint8_t v = values[k];
            // Channel 0 is the brightness in bytes 0 to 63; channels 1 to 3 interleave as colour
            // after it, so channel 2 of texel 17 goes to byte 64 + 51 + 1 = 116.
            if (channel == 0)
                out[texel] = v;
            else
                out[64 + texel * 3 + channel - 1] = v;
        }
    }
    return true;
}

std::string CGndRes::GetTextureName(int i) const {
    if (i < 0 || i >= static_cast<int>(m_texNames.size()))
        return std::string();
    // A name that fills its field has no terminator, so the length is bounded by the field size.
    return std::string(m_texNames[i], strnlen(m_texNames[i], static_cast<size_t>(m_texNameLen)));
}

bool CGndRes::GetSurface(int i, CGndSurface& out) const {
    if (i < 0 || i >= m_numSurface)
        return false;
    std::memcpy(&out, m_surfaces + static_cast<size_t>(i) * sizeof(CGndSurface), sizeof(CGndSurface));
    return true;
}

bool CGndRes::GetCell(int column, int row, CGndCell& out) const {
    if (column < 0 || row < 0 || column >= m_width || row >= m_height)
        return false;
    // Rows follow one another: with a width of 100, column 5 of row 2 is record 205, at byte 5740.
    std::memcpy(&out, m_cells + (static_cast<size_t>(row) * m_width + column) * sizeof(CGndCell),
                sizeof(CGndCell));
    return true;
}

// The grid is centred on the origin: with width 5 and tile size 10, column 0 lies at -20 and
// column 2 at 0.
void CGndRes::CellToWorld(int column, int row, float* x, float* z) const {
    *x = (column - m_width / 2) * m_zoom;
    *z = (row - m_height / 2) * m_zoom;
}
