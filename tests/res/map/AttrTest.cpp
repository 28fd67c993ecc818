/*
 * Checks the map's cell grid: loading it from a file, and asking it for heights, walkability, cell
 * types and ray hits. Loading tests build a file with Grid, store it with Put and read it back,
 * while the query tests size a C3dAttr directly and fill its cells by hand. Message boxes are
 * collected in a list, so a test can tell a silent failure from one that is shown.
 */
#include "res/Attr.h"
#include "MapFixture.h"
#include "platform/text/Codepage.h"

namespace {

// The cells start zeroed and number w times h. Tests for bad sizes therefore begin with Grid(0, 0)
// and change only the stated width and height.
maps::AttrFile Grid(int w, int h) {
    maps::AttrFile f;
    f.width = w;
    f.height = h;
    f.cells.resize(static_cast<size_t>(w * h));
    return f;
}

class AttrTest : public MapTest {};

TEST_F(AttrTest, VersionsOneZeroToOneTwoLoadAlikeAndOthersAreRefused) {
    struct Case {
        uint8_t major, minor;
        bool ok;
    } cases[] = {{1, 0, true}, {1, 1, true}, {1, 2, true}, {1, 3, false}, {2, 0, false}, {0, 9, false}};
    for (const Case& c : cases) {
        maps::AttrFile f = Grid(2, 1);
        f.major = c.major;
        f.minor = c.minor;
        // Cells are stored row by row, so index 1 of a grid two wide is cell (1, 0), read back
        // below.
        f.cells[1].type = 5;
        Put("v.gat", f.Build());
        boxes.clear();
        C3dAttr a;
        EXPECT_EQ(a.Load("v.gat"), c.ok) << int(c.major) << "." << int(c.minor);
        if (c.ok) {
            EXPECT_EQ(a.m_width, 2);
            EXPECT_EQ(a.GetCell(1, 0)->type, 5);
            EXPECT_TRUE(boxes.empty());
        } else {
            EXPECT_EQ(boxes, std::vector<std::string>{"C3dAttr::Unsupported Version"});
        }
    }
}

TEST_F(AttrTest, OldSignatureShowsItsBox) {
    maps::AttrFile f = Grid(1, 1);
    f.signature = "GRAS";
    Put("old.gat", f.Build());
    C3dAttr a;
    EXPECT_FALSE(a.Load("old.gat"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("GRIDSMITH"), std::string::npos);
    // A missing file fails without a box, so the count stays at one.
    EXPECT_FALSE(a.Load("missing.gat"));
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(AttrTest, TruncatedOrImpossibleGridsFailWithoutReadingPastTheData) {
    struct Case {
        const char* what;
        maps::Bytes bytes;
    };
    maps::Bytes whole = Grid(3, 3).Build();
    maps::Bytes shortCells(whole.begin(), whole.end() - 1);
    maps::Bytes shortHeader(whole.begin(), whole.begin() + 9);
    maps::AttrFile negative = Grid(0, 0);
    // The product of -1 and -1 is 1, so a check of the cell count alone would accept this grid.
    negative.width = -1;
    negative.height = -1;
    maps::AttrFile huge = Grid(0, 0);
    // 0x10000 times 0x10000 is 2 to the 32nd, which wraps to 0 in 32 bits and would then match the
    // empty cell data.
    huge.width = 0x10000;
    huge.height = 0x10000;
    const Case cases[] = {{"short cells", shortCells},
                          {"short header", shortHeader},
                          {"negative", negative.Build()},
                          {"huge", huge.Build()}};
    for (const Case& c : cases) {
        Put("bad.gat", c.bytes);
        C3dAttr a;
        EXPECT_FALSE(a.Load("bad.gat")) << c.what;
        EXPECT_FALSE(a.LastError().empty()) << c.what;
        EXPECT_EQ(a.GetCell(0, 0), nullptr) << c.what;
    }
}

TEST_F(AttrTest, HeightIsBilinearAndTruncationCountsNearLowEdgesAsTheFirstCell) {
    C3dAttr a;
    a.SetSize(2, 2);
    // Cell (0, 0) spans x -5..0 and z -5..0 with zoom 5.
    *a.GetCell(0, 0) = {0, 10, 20, 30, 0};
    // The middle of the cell gives the mean of its corners, (0 + 10 + 20 + 30) / 4 = 15.
    EXPECT_FLOAT_EQ(a.GetHeight(-2.5f, -2.5f), 15.0f);
    EXPECT_FLOAT_EQ(a.GetHeight(-5.0f, -5.0f), 0.0f);
    EXPECT_FLOAT_EQ(a.GetHeight(-100.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(a.GetHeight(100.0f, 0.0f), 0.0f);
    // Less than a cell beyond the low x edge still reads cell 0, extrapolated.
    EXPECT_FLOAT_EQ(a.GetHeight(-6.0f, -5.0f), -2.0f);
}

TEST_F(AttrTest, WalkabilityAndCellTypes) {
    C3dAttr a;
    a.SetSize(7, 1);
    for (int t = 0; t < 7; ++t)
        a.GetCell(t, 0)->type = t;
    const bool walkable[] = {true, false, true, true, true, false, true};
    for (int t = 0; t < 7; ++t)
        EXPECT_EQ(a.IsWalkable(t, 0), walkable[t]) << t;
    EXPECT_FALSE(a.IsWalkable(-1, 0));
    EXPECT_FALSE(a.IsWalkable(7, 0));
    // The grid begins at x -17.5, so -12.4 falls in cell 5.1 / 5, truncated to 1. Positions
    // outside also answer 1, so the empty box list shows that a real cell was read.
    EXPECT_EQ(a.GetCellType(-17.4f + 5.0f, 0.0f), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(a.GetCellType(40.7f, -9.2f), 1);
    // Outside the grid the two coordinates are shown, cut toward zero: 40.7 as 40 and -9.2 as -9.
    EXPECT_EQ(boxes, (std::vector<std::string>{"40\n", "-9\n"}));
    boxes.clear();
    // Far too large for an int, yet handled like any other place outside.
    EXPECT_EQ(a.GetCellType(1e30f, 0.0f), 1);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(AttrTest, HeightRangeAndWorldCorners) {
    C3dAttr a;
    a.SetSize(5, 2);
    *a.GetCell(1, 1) = {-3, 4, 9, 2, 0};
    float lo, hi;
    a.GetHeightRange(1, 1, 1, 1, &lo, &hi);
    EXPECT_FLOAT_EQ(lo, -3.0f);
    EXPECT_FLOAT_EQ(hi, 9.0f);
    a.GetHeightRange(10, 10, 20, 20, &lo, &hi);
    // With no cell in the range, the low bound stays above the high one, which callers can test
    // for.
    EXPECT_FLOAT_EQ(lo, 999999.0f);
    EXPECT_FLOAT_EQ(hi, -999999.0f);
    float x, z;
    a.CellToWorld(0, 0, &x, &z);
    // The results fit halves rounded down to whole cells: (0 - 2) * 5 = -10 and (0 - 1) * 5 = -5.
    EXPECT_FLOAT_EQ(x, -10.0f);
    EXPECT_FLOAT_EQ(z, -5.0f);
}

TEST_F(AttrTest, RayHitsTheNearerTriangle) {
    C3dAttr a;
    a.SetSize(2, 2);
    ray3d down;
    float x, z;
    a.CellToWorld(1, 1, &x, &z);
    // Cell (1, 1) starts at the origin, so one unit further lies inside it. The ground there is at
    // height 0, 50 below the ray's start.
    down.origin = {x + 1.0f, 50.0f, z + 1.0f};
    down.dir = {0, -1, 0};
    down.length = 100.0f;
    EXPECT_NEAR(a.IntersectRay(down, 1, 1), 50.0f, 1e-4f);
    ray3d away = down;
    away.origin.x += 100.0f;
    EXPECT_FLOAT_EQ(a.IntersectRay(away, 1, 1), 999999.0f);
    // A cell outside the grid gives 0, while a ray that misses an existing cell gives 999999.
    EXPECT_FLOAT_EQ(a.IntersectRay(down, 3, 0), 0.0f);
}

TEST_F(AttrTest, ThroughTheResourceManager) {
    Put("prt.gat", Grid(4, 4).Build());
    auto* a = dynamic_cast<C3dAttr*>(InstanceCResMgr().Get("prt.gat"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_height, 4);
}

} // namespace
