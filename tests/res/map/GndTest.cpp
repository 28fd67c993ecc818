/*
 * Checks the ground reader on files built in memory and written to the client folder. Ground makes
 * one valid 5 by 2 ground, and the tests change one property of it at a time before loading. They
 * cover the accepted versions, the two light map layouts, the five-bit packing beneath one of
 * them, the lookups by index, and input that has to be refused. A refused file must leave nothing
 * to look up, while a bad index inside a surface is left for the lookups to reject.
 */
#include "res/Gnd.h"
#include "MapFixture.h"

#include <cstring>
#include <limits>

namespace {

maps::GndFile Ground(uint8_t minor) {
    maps::GndFile g;
    g.minor = minor;
    g.width = 5;
    g.height = 2;
    g.textures = {"grass.bmp", "rock.bmp"};
    g.lightmaps = {maps::PackableLightmap(1), maps::PackableLightmap(2)};
    maps::GndSurface s;
    s.texture = 1;
    s.lightmap = 1;
    g.surfaces = {s, maps::GndSurface{}};
    // Ten cells are 5 * 2, the size set above. Height 0 of a cell is its own index, so a lookup
    // reveals which cell it returned.
    g.cells.resize(10);
    for (size_t i = 0; i < g.cells.size(); ++i)
        g.cells[i].h[0] = static_cast<float>(i);
    // Cell 7 is x = 2, y = 1, as 1 * 5 + 2 = 7. It holds one valid surface index and two invalid
    // ones, below and above the table.
    g.cells[7].top = 0;
    g.cells[7].front = -1;
    g.cells[7].right = 2; // equal to the surface count: no face
    return g;
}

class GndTest : public MapTest {};

TEST_F(GndTest, VersionsOneSevenAndLaterOneXLoad) {
    struct Case {
        uint8_t major, minor;
        bool ok;
    } cases[] = {{1, 6, false}, {1, 7, true}, {1, 8, true}, {1, 9, true}, {2, 0, false}};
    for (const Case& c : cases) {
        maps::GndFile g = Ground(c.minor);
        g.major = c.major;
        Put("v.gnd", g.Build());
        CGndRes r;
        EXPECT_EQ(r.Load("v.gnd"), c.ok) << int(c.major) << "." << int(c.minor);
        // m_valid stays 1 for a refused version too; it drops to 0 for the wrong signature below.
        // It therefore can't stand in for the result of Load.
        EXPECT_EQ(r.m_valid, 1);
    }
    maps::GndFile bad = Ground(7);
    bad.signature = "GRGX";
    Put("bad.gnd", bad.Build());
    CGndRes r;
    EXPECT_FALSE(r.Load("bad.gnd"));
    EXPECT_EQ(r.m_valid, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GndTest, LightMapsOfBothLayoutsReadBackTheSame) {
    for (uint8_t minor : {uint8_t(7), uint8_t(8)}) {
        maps::GndFile g = Ground(minor);
        Put("l.gnd", g.Build());
        CGndRes r;
        ASSERT_TRUE(r.Load("l.gnd"));
        ASSERT_EQ(r.GetLightmapCount(), 2);
        for (int i = 0; i < 2; ++i) {
            uint8_t out[256];
            ASSERT_TRUE(r.GetLightmap(i, out));
            EXPECT_EQ(0, std::memcmp(out, g.lightmaps[static_cast<size_t>(i)].data(), 256))
                << int(minor) << " " << i;
        }
        uint8_t out[256];
        // Filling with 7 first proves that the zero seen afterwards was written by the failing
        // calls.
        std::memset(out, 7, sizeof out);
        EXPECT_FALSE(r.GetLightmap(2, out));
        EXPECT_FALSE(r.GetLightmap(-1, out));
        EXPECT_EQ(out[0], 0);
    }
}

TEST_F(GndTest, BlockValuesAreFiveBitsMostSignificantFirst) {
    // 64 values of 5 bits take 320 bits, which is 40 bytes. The five bits are the high bits of the
    // result: 0xF8 starts with 11111, so value 0 is 31 * 8 = 248.
    uint8_t block[40] = {};
    block[0] = 0xF8;
    EXPECT_EQ(GndBlockValue(block, 0), 248);
    EXPECT_EQ(GndBlockValue(block, 1), 0);
    // Value 1 straddles bytes 0 and 1: three low bits of byte 0, then two top bits of byte 1.
    std::memset(block, 0, sizeof block);
    block[0] = 0x05;
    block[1] = 0x80;
    // Bits 101 followed by 10 give 10110, which is 22, and 22 * 8 = 176.
    EXPECT_EQ(GndBlockValue(block, 1), ((0x5 << 2) | 0x2) * 8);
    // Value 63 covers bits 315 to 319, the low five bits of the last byte.
    block[39] = 0x1F;
    EXPECT_EQ(GndBlockValue(block, 63), 248);
    uint8_t values[64], packed[40];
    // The inputs run from 3 to 255 with their low bits set, so packing has something to lose: k =
    // 2 gives 11, which comes back as 8.
    for (int k = 0; k < 64; ++k)
        values[k] = static_cast<uint8_t>(k * 4 + 3);
    GndPackBlock(values, packed);
    uint8_t unpacked[64];
    GndUnpackBlock(packed, unpacked);
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(GndBlockValue(packed, k), values[k] & 0xF8) << k;
        EXPECT_EQ(unpacked[k], values[k] & 0xF8) << k;
    }
}

TEST_F(GndTest, ViewsOfTexturesSurfacesAndCells) {
    Put("g.gnd", Ground(8).Build());
    CGndRes r;
    ASSERT_TRUE(r.Load("g.gnd"));
    EXPECT_EQ(r.GetWidth(), 5);
    EXPECT_FLOAT_EQ(r.GetZoom(), 10.0f);
    EXPECT_EQ(r.GetTextureName(1), "rock.bmp");
    EXPECT_EQ(r.GetTextureName(2), "");
    CGndSurface s;
    ASSERT_TRUE(r.GetSurface(0, s));
    EXPECT_EQ(s.textureId, 1);
    EXPECT_EQ(s.lightmapId, 1);
    CGndCell c;
    ASSERT_TRUE(r.GetCell(2, 1, c));
    EXPECT_FLOAT_EQ(c.h[0], 7.0f);
    EXPECT_TRUE(r.GetSurface(c.topSurfaceId, s));
    // GetCell hands out surface indices unchecked, so -1 and 2 arrive here as stored and
    // GetSurface must refuse them.
    EXPECT_FALSE(r.GetSurface(c.frontSurfaceId, s));
    EXPECT_FALSE(r.GetSurface(c.rightSurfaceId, s));
    EXPECT_FALSE(r.GetCell(5, 0, c));
    float x, z;
    r.CellToWorld(0, 0, &x, &z);
    // The values fit halving the size as an integer: (0 - 5 / 2) * 10 = -20 and (0 - 2 / 2) * 10 =
    // -10. A fractional half would put x at -25.
    EXPECT_FLOAT_EQ(x, -20.0f);
    EXPECT_FLOAT_EQ(z, -10.0f);
}

TEST_F(GndTest, InconsistentFilesFailCleanly) {
    struct Case {
        const char* what;
        maps::Bytes bytes;
    };
    std::vector<Case> cases;
    const maps::Bytes whole = Ground(8).Build();
    // Every cut of the file fails (a cut inside the cells included).
    for (size_t cut : {size_t(3), size_t(10), size_t(30), size_t(200), whole.size() - 1})
        cases.push_back({"cut", maps::Bytes(whole.begin(), whole.begin() + static_cast<long>(cut))});
    maps::GndFile g = Ground(8);
    // The header claims over two million cells while the file holds ten. The ground is rebuilt
    // before the next case so that a case carries one defect.
    g.width = 1 << 20;
    cases.push_back({"huge width", g.Build()});
    g = Ground(8);
    g.nameLength = -4;
    cases.push_back({"negative name length", g.Build()});
    g = Ground(7);
    g.height = -2;
    cases.push_back({"negative height", g.Build()});
    // Positions are divided by the tile size.
    for (float zoom :
         {0.0f, -10.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        g = Ground(8);
        g.zoom = zoom;
        cases.push_back({"bad tile size", g.Build()});
    }
    // A light map index naming a block past the block table.
    maps::Bytes badIndex = Ground(8).Build();
    // The index records start at 4 + 2 + 12 + 8 + 160 + 16 = 202, where 160 is two texture names
    // of 80 bytes. Adding 4 below skips the first 32-bit value of the first record.
    const size_t indexAt = 4 + 2 + 12 + 8 + 2 * 80 + 16;
    const int32_t missing = 99;
    std::memcpy(badIndex.data() + indexAt + 4, &missing, 4);
    cases.push_back({"missing block", badIndex});
    for (const Case& c : cases) {
        Put("bad.gnd", c.bytes);
        CGndRes r;
        EXPECT_FALSE(r.Load("bad.gnd")) << c.what;
        // A failed load must not leave the size or light maps read before the fault was found.
        EXPECT_EQ(r.GetWidth(), 0) << c.what;
        uint8_t out[256];
        EXPECT_FALSE(r.GetLightmap(0, out)) << c.what;
    }
}

// Texture 7 of two and light map 900 of two don't fail the load. The lookups answer with an empty
// name and false, so callers must expect those results.
TEST_F(GndTest, SurfaceIndicesOutsideTheirTablesAreHarmless) {
    maps::GndFile g = Ground(8);
    g.surfaces[0].texture = 7;
    g.surfaces[0].lightmap = 900;
    Put("g.gnd", g.Build());
    CGndRes r;
    ASSERT_TRUE(r.Load("g.gnd"));
    CGndSurface s;
    ASSERT_TRUE(r.GetSurface(0, s));
    EXPECT_EQ(r.GetTextureName(s.textureId), "");
    uint8_t out[256];
    EXPECT_FALSE(r.GetLightmap(s.lightmapId, out));
}

} // namespace
