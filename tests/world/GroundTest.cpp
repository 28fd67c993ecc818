#include "WorldFixture.h"

#include "platform/text/Codepage.h"
#include "res/Attr.h"
#include "res/Gnd.h"
#include "world/Ground.h"

#include <cmath>
#include <cstring>

namespace {

/// A light map of one colour: intensity `i`, colour bytes (r, g, b) in file order; texel (4, 4)
/// (the centre) takes `centre` instead.
std::vector<uint8_t> Lightmap(uint8_t i, uint8_t r, uint8_t g, uint8_t b, const uint8_t centre[3] = nullptr) {
    std::vector<uint8_t> m(256);
    for (int t = 0; t < 64; ++t) {
        m[static_cast<size_t>(t)] = i;
        const uint8_t* c = (t == 4 * 8 + 4 && centre) ? centre : nullptr;
        m[64 + static_cast<size_t>(t) * 3] = c ? c[0] : r;
        m[64 + static_cast<size_t>(t) * 3 + 1] = c ? c[1] : g;
        m[64 + static_cast<size_t>(t) * 3 + 2] = c ? c[2] : b;
    }
    return m;
}

class GroundTest : public WorldTest {
  protected:
    CGndRes gnd;
    C3dGround15 ground;
    const vector3d down{0, 1, 0}, half{0.5f, 0.5f, 0.5f}, quarter{0.25f, 0.25f, 0.25f};

    /// Three by two tiles: every tile has a top except (1, 1); tile (0, 0) has a right and a
    /// front face, tile (2, 0) and tile (0, 1) name faces they cannot have (last column, last row).
    maps::GndFile Small() {
        maps::GndFile g;
        g.width = 3;
        g.height = 2;
        g.textures = {"grass.bmp"};
        const uint8_t centre[3] = {100, 130, 140};
        for (int i = 0; i < 1025; ++i)
            g.lightmaps.push_back(Lightmap(200, 10, 20, 30, centre));
        g.surfaces.resize(10);
        for (auto& s : g.surfaces) {
            s.bgra[0] = 40, s.bgra[1] = 100, s.bgra[2] = 200; // red 200, green 100, blue 40
            s.lightmap = 7;
        }
        g.surfaces[4].lightmap = 1024;
        g.surfaces[5].lightmap = 2000; // past the table
        g.cells.resize(6);
        const int tops[6] = {0, 1, 2, 3, -1, 5};
        for (int i = 0; i < 6; ++i)
            g.cells[static_cast<size_t>(i)].top = tops[i];
        g.cells[1].top = 4; // tile (1, 0) uses light map 1024
        g.cells[0].right = 6;
        g.cells[0].front = 7;
        g.cells[2].right = 8;
        g.cells[3].front = 9;
        return g;
    }
    void Build(const maps::GndFile& g) {
        folder.Write("data/g.gnd", g.Build());
        ASSERT_TRUE(gnd.Load("g.gnd")) << gnd.LastError();
        ground.Build(gnd, down, half, quarter);
    }
    const CGroundCell& Cell(int col, int row) { return *ground.GetCell(col, row); }
    void TearDown() override {
        // The ground lets go of its textures before the texture manager goes.
        ground.Clear();
        ground.m_lightmaps.Clear();
        WorldTest::TearDown();
    }
};

} // namespace

TEST_F(GroundTest, FacesCornersAndLightMapPages) {
    Build(Small());
    // w / 2 = 1 and h / 2 = 1 tiles lie left of and before the origin.
    EXPECT_FLOAT_EQ(Cell(0, 0).corners[0].x, -10.0f);
    EXPECT_FLOAT_EQ(Cell(0, 0).corners[3].z, 0.0f);
    EXPECT_FLOAT_EQ(Cell(2, 1).corners[3].x, 20.0f);
    EXPECT_EQ(Cell(0, 0).lastFrame, -1);
    struct Face {
        const char* what;
        const CGroundSurface* face;
        bool present;
    };
    const Face faces[] = {
        {"right of (0,0)", Cell(0, 0).right, true},
        {"front of (0,0)", Cell(0, 0).front, true},
        {"right of the last column", Cell(2, 0).right, false},
        {"front of the last row", Cell(0, 1).front, false},
        {"top index past the surfaces", Cell(1, 1).top, false},
    };
    for (const Face& f : faces)
        EXPECT_EQ(f.face != nullptr, f.present) << f.what;
    // 1,025 light maps make two pages; light map 1024 is the first of the second page, one texel
    // inside its 8 x 8 block.
    ASSERT_EQ(ground.m_lightmaps.m_pages.size(), 2u);
    const CLightmapTile& last = ground.m_lightmaps.m_tiles[1024];
    EXPECT_EQ(last.page, ground.m_lightmaps.m_pages[1]);
    EXPECT_FLOAT_EQ(last.uv[0][0], 1.0f / 256);
    EXPECT_FLOAT_EQ(last.uv[3][1], 7.0f / 256);
    const CLightmapTile& seventh = ground.m_lightmaps.m_tiles[7];
    EXPECT_FLOAT_EQ(seventh.uv[0][0], 57.0f / 256);
    EXPECT_EQ(seventh.cornerColour[2], 0xC80A141Eu); // intensity 200, colour 10, 20, 30
    EXPECT_EQ(Cell(1, 0).top->lightmapPage, ground.m_lightmaps.m_pages[1]);
    // The tile colour is the centre texel doubled, at most 255; a light-map index past the table
    // leaves the face without a light map and the tile white.
    EXPECT_EQ(Cell(0, 0).colour[0], 200);
    EXPECT_EQ(Cell(0, 0).colour[1], 255);
    EXPECT_EQ(Cell(2, 1).top->lightmap, nullptr);
    EXPECT_EQ(Cell(2, 1).top->lightmapPage, nullptr);
    EXPECT_EQ(Cell(2, 1).colour[0], 255);
}

// Flat tiles facing the light take diffuse + ambient = 0.75 of the colour of the tile that owns
// the corner; a corner whose tile has no top is black.
TEST_F(GroundTest, VertexLightComesFromTheCornerTiles) {
    Build(Small());
    EXPECT_EQ(Cell(0, 0).top->v[0].diffuse, 0xFF964B1Eu); // 200, 100, 40 * 0.75
    EXPECT_EQ(Cell(0, 1).top->v[0].diffuse, 0xFF964B1Eu);
    // (0, 1): right neighbour (1, 1) has no top: corners 1 and 3 black.
    EXPECT_EQ(Cell(0, 1).top->v[1].diffuse, 0xFF000000u);
    EXPECT_EQ(Cell(0, 1).top->v[3].diffuse, 0xFF000000u);
    // (2, 1) is the last tile: every corner but its own has no tile.
    EXPECT_EQ(Cell(2, 1).top->v[3].diffuse, 0xFF000000u);
}

// A neighbour adds its normals to a shared corner only at exactly the same height.
TEST_F(GroundTest, SmoothingNeedsExactlyEqualHeights) {
    struct Case {
        float neighbourCorner;
        uint32_t corner1;
    };
    // The right neighbour slopes by 10 over its width: its normal A is (-1, 1, 0) / sqrt 2.
    // Shared: (0, 2, 0) + A normalised has y = 0.9675, light 0.5 * 0.9675 + 0.25 = 0.7338.
    const Case cases[] = {{0.0f, 0xFF92491Du}, {0.5f, 0xFF964B1Eu}};
    for (const Case& c : cases) {
        maps::GndFile g;
        g.width = 2;
        g.height = 1;
        g.lightmaps = {Lightmap(255, 0, 0, 0)};
        g.surfaces.resize(2);
        for (auto& s : g.surfaces)
            s.bgra[0] = 40, s.bgra[1] = 100, s.bgra[2] = 200;
        g.cells.resize(2);
        g.cells[0].top = 0;
        g.cells[1].top = 1;
        const float h[4] = {c.neighbourCorner, 10, 0, 10};
        std::memcpy(g.cells[1].h, h, sizeof h);
        InstanceCResMgr().UnloadAll();
        Build(g);
        EXPECT_EQ(Cell(0, 0).top->v[1].diffuse, c.corner1) << c.neighbourCorner;
    }
}

TEST_F(GroundTest, QueriesOffTheGridAnswerNeutrally) {
    Build(Small());
    float lo, hi, r, g, b;
    struct Range {
        CCellRange range;
        float lo, hi;
    };
    const Range ranges[] = {
        {{0, 0, 0, 1}, 0, 0}, // one column
        {{0, 0, 3, 1}, 0, 0}, // past the grid
        {{0, 0, 2, 1}, 0, 0}, // flat: every top at 0
    };
    for (const Range& t : ranges) {
        ground.GetRangeHeightRange(t.range, &lo, &hi);
        EXPECT_EQ(lo, t.lo);
        EXPECT_EQ(hi, t.hi);
    }
    ground.GetCellHeightRange(1, 1, &lo, &hi); // no top
    EXPECT_EQ(lo, 999999.0f);
    EXPECT_EQ(hi, -999999.0f);
    ground.GetCellHeightRange(5, 0, &lo, &hi);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(ground.GetCellLight(-1, 0, &r, &g, &b), 1);
    EXPECT_EQ(r + g + b, 3.0f);
    int ir, ig, ib;
    ground.GetCellColour(1000.0f, 0.0f, &ir, &ig, &ib);
    EXPECT_EQ(ir + ig + ib, 765);
    // Points far off the map stay off the grid on their own side.
    int col = 0, row = 0;
    ground.WorldToCell(1e30f, -1e30f, &col, &row);
    EXPECT_GT(col, 2);
    EXPECT_LT(row, 0);
    ground.WorldToCell(-3e38f, 3e38f, &col, &row);
    EXPECT_LT(col, 0);
    EXPECT_GT(row, 1);
    // Decals off the tiles draw nothing (and read nothing past them).
    C3dAttr attr;
    attr.SetSize(6, 4);
    ground.m_attr = &attr;
    const size_t before = g_renderer->m_rpAlphaList.size();
    const float uv[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    for (auto [ax, ay] : {std::pair{-1, 0}, {6, 0}, {0, 4}, {0, -1}}) {
        ground.DrawGrid(CMatrix::Identity(), ax, ay, 0xFFFFFFFF);
        ground.DrawCellQuad(CMatrix::Identity(), ax, ay, 0xFFFFFFFF, nullptr, uv);
        ground.DrawCellSquare(CMatrix::Identity(), ax, ay, 0xFFFFFFFF, nullptr);
    }
    EXPECT_EQ(g_renderer->m_rpAlphaList.size(), before);
}

// The wave angle of a tile is its diagonal times the map's pitch plus the phase, for any pitch
// the map gives, and the phase keeps within one turn whichever way the wave runs.
TEST_F(GroundTest, WaveHeightsForAnyPitchAndSpeed) {
    Build(Small());
    const int32_t pitch = 2147483000;
    ground.SetWater(-100.0f, 0, 3, pitch, -359, 2.0f);
    for (int t = 0; t < 100000; ++t) {
        ground.StepWater();
        ASSERT_GT(ground.m_wavePhase, -180) << t;
        ASSERT_LE(ground.m_wavePhase, 180) << t;
    }
    const int phase = ground.m_wavePhase;
    // Tile (2, 1): corners on the diagonals 2, 3, 3 and 4.
    ++g_renderer->m_curFrame;
    ground.DrawCellsWithWater(CMatrix::Identity(), CCellRange{2, 1, 2, 1}, true);
    const CGroundCell& c = Cell(2, 1);
    const int diagonals[4] = {2, 3, 3, 4};
    for (int k = 0; k < 4; ++k) {
        const int64_t angle = (int64_t{diagonals[k]} * pitch + phase) % 360;
        const float radians = static_cast<float>(angle) * 3.14159265f / 180.0f;
        EXPECT_NEAR(c.corners[k].y, std::sin(radians) * 2.0f - 100.0f, 1e-3f) << k;
    }
}

// The cell light samples five light-map corners; intensities above 0 brighten, the largest
// channel is kept at 1.
TEST_F(GroundTest, CellLightFromLightMapCorners) {
    maps::GndFile g;
    g.width = g.height = 1;
    g.lightmaps = {Lightmap(0, 64, 32, 0)};
    g.surfaces.resize(1);
    g.cells.resize(1);
    g.cells[0].top = 0;
    Build(g);
    C3dAttr attr;
    attr.SetSize(2, 2);
    ground.m_attr = &attr;
    ground.BuildCellLight();
    float r, gg, b;
    // Cell (0, 0): samples (0,0), (0,1), (1,0) from the light map, (0,-1) and (-1,0) off the map
    // (255 everywhere): red (3 * 64 + 2 * 255) / 5 / 128 + (2 * 255 / 5) / 255 = 1.497, green
    // 1.347, blue 1.197; divided by the red: 1, 0.900, 0.800.
    ground.GetCellLight(0, 0, &r, &gg, &b);
    EXPECT_NEAR(r, 1.0f, 1e-4);
    EXPECT_NEAR(gg, 0.8998f, 1e-3);
    EXPECT_NEAR(b, 0.7996f, 1e-3);
}
