#include "world/PathFinder.h"
#include "res/Attr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A grid drawn row by row (y grows downwards in the drawing): '#' type 1, '5' type 5, '3' type 3
// (walkable), anything else type 0.
std::unique_ptr<C3dAttr> MakeAttr(const std::vector<std::string>& rows) {
    auto attr = std::make_unique<C3dAttr>();
    attr->SetSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
            const char c = rows[y][x];
            attr->GetCell(x, y)->type = c == '#' ? 1 : c == '5' ? 5 : c == '3' ? 3 : 0;
        }
    return attr;
}

using Cell = std::tuple<int, int, int, uint32_t>; // x, y, direction, time

std::vector<Cell> CellsOf(const CPathInfo& path, bool withStartDirection = false) {
    std::vector<Cell> out;
    for (size_t i = 0; i < path.cells.size(); ++i) {
        const CPathCell& c = path.cells[i];
        out.emplace_back(c.x, c.y, i == 0 && !withStartDirection ? 0 : c.dir, c.time);
    }
    return out;
}

struct Route {
    const char* name;
    std::vector<std::string> rows;
    int sx, sy, gx, gy;
    std::vector<Cell> cells; // start cell's direction left 0: the search does not set it
};

void PrintTo(const Route& r, std::ostream* os) { *os << r.name; }

class PathFinderRoutes : public ::testing::TestWithParam<Route> {};

TEST_P(PathFinderRoutes, CellsDirectionsAndTimes) {
    const Route& r = GetParam();
    auto attr = MakeAttr(r.rows);
    CPathFinder finder;
    finder.SetAttr(attr.get());
    CPathInfo path;
    ASSERT_TRUE(finder.FindPath(1000, r.sx, r.sy, 8, 8, r.gx, r.gy, 150, path));
    EXPECT_EQ(CellsOf(path), r.cells);
    EXPECT_EQ(path.startX, static_cast<float>(r.sx));
    EXPECT_EQ(path.startY, static_cast<float>(r.sy));
}

// Worked by hand from the search's rules: the neighbour order, the heap's tie handling (a
// parent moves down only for a strictly greater estimate; on pop the right child wins a tie).
INSTANTIATE_TEST_SUITE_P(
    HandWorked, PathFinderRoutes,
    ::testing::Values(
        Route{"StraightThree",
              {"....", "....", "...."},
              1,
              1,
              3,
              1,
              {{1, 1, 0, 1000}, {2, 1, 6, 1150}, {3, 1, 6, 1300}}},
        Route{"DiagonalThenStraight",
              {".....", ".....", ".....", "....."},
              1,
              1,
              3,
              2,
              {{1, 1, 0, 1000}, {2, 1 + 1, 7, 1212}, {3, 2, 6, 1362}}},
        // Two routes of equal cost around the block; the tie sends the walker through row 2.
        Route{"TieAroundBlock",
              {".....", "..#..", "....."},
              1,
              1,
              3,
              1,
              {{1, 1, 0, 1000}, {1, 2, 0, 1150}, {2, 2, 6, 1300}, {3, 2, 6, 1450}, {3, 1, 4, 1600}}},
        // Popping with equal children takes the right one: (3, 2) before (3, 0), so the route
        // passes below the block.
        Route{"PopTieTakesRightChild",
              {"......", "....#.", "......"},
              2,
              1,
              5,
              1,
              {{2, 1, 0, 1000}, {3, 2, 7, 1212}, {4, 2, 6, 1362}, {5, 2, 6, 1512}, {5, 1, 4, 1662}}},
        // Type 5 blocks as type 1 does; a diagonal past it is refused.
        Route{"CornerRefusesDiagonal",
              {"....", ".5..", "....", "...."},
              1,
              2,
              2,
              1,
              {{1, 2, 0, 1000}, {2, 2, 6, 1150}, {2, 1, 4, 1300}}},
        // Type 3 is walkable: the diagonal through it stands.
        Route{"WalkableTypeThree",
              {"....", ".3..", "....", "...."},
              1,
              2,
              2,
              1,
              {{1, 2, 0, 1000}, {2, 1, 5, 1212}}}),
    [](const auto& info) { return info.param.name; });

TEST(PathFinder, RefusedSearchesLeaveThePathAlone) {
    auto attr = MakeAttr({".....", ".###.", ".#.#.", ".###.", "....."});
    CPathFinder finder;
    finder.SetAttr(attr.get());
    CPathInfo path;
    path.cells = {{7, 7, 3, 5}, {8, 8, 7, 9}};
    path.cursor = 1;
    const auto before = CellsOf(path, true);

    EXPECT_FALSE(finder.FindPath(1000, 2, 2, 8, 8, 2, 2, 150, path)) << "start is the goal";
    EXPECT_EQ(path.cursor, 1);
    EXPECT_FALSE(finder.FindPath(1000, 0, 0, 8, 8, 2, 2, 150, path)) << "goal walled in";
    EXPECT_FALSE(finder.FindPath(1000, 0, 0, 8, 8, 2, 1, 150, path)) << "goal blocked";
    EXPECT_FALSE(finder.FindPath(1000, 0, 0, 8, 8, 9, 0, 150, path)) << "goal off the map";
    EXPECT_EQ(CellsOf(path, true), before);
}

TEST(PathFinder, PoolOf149NodesBoundsTheSearch) {
    // A corridor one cell wide: each expansion takes exactly one new node, so a goal 148 cells
    // away takes the 149th node and one cell further would need a 150th.
    std::string wall(152, '#');
    std::string corridor = "#" + std::string(150, '.') + "#";
    auto attr = MakeAttr({wall, corridor, wall});
    CPathFinder finder;
    finder.SetAttr(attr.get());
    CPathInfo path;
    ASSERT_TRUE(finder.FindPath(0, 1, 1, 8, 8, 149, 1, 100, path));
    EXPECT_EQ(path.cells.size(), 149u);
    EXPECT_EQ(path.cells.back().x, 149);
    EXPECT_FALSE(finder.FindPath(0, 1, 1, 8, 8, 150, 1, 100, path));
    // The pool is whole again for the next search.
    EXPECT_TRUE(finder.FindPath(0, 1, 1, 8, 8, 100, 1, 100, path));
}

TEST(PathFinder, RouteBehindALongWallIsRefusedThoughItExists) {
    std::vector<std::string> rows(40, std::string(40, '.'));
    for (int y = 1; y < 40; ++y)
        rows[y][20] = '#';
    auto attr = MakeAttr(rows);
    CPathFinder finder;
    finder.SetAttr(attr.get());
    CPathInfo path;
    EXPECT_FALSE(finder.FindPath(0, 15, 35, 8, 8, 25, 35, 150, path));
    EXPECT_TRUE(finder.FindPath(0, 15, 2, 8, 8, 25, 2, 150, path)) << "close to the gap";
}

TEST(PathFinder, StartSubCellMovesTheFirstArrival) {
    // Sub-cell 0 is half a cell back: 1.5 cells to the next centre, 225 ms at 150 ms a cell.
    // On column 0 the offset counts from the cell's edge instead (a cell ≤ 0 has no -0.5).
    auto attr = MakeAttr({"....", "....", "...."});
    CPathFinder finder;
    finder.SetAttr(attr.get());
    CPathInfo path;
    ASSERT_TRUE(finder.FindPath(1000, 1, 1, 0, 8, 3, 1, 150, path));
    EXPECT_FLOAT_EQ(path.startX, 0.5f);
    EXPECT_EQ(path.cells[1].time, 1225u);
    ASSERT_TRUE(finder.FindPath(1000, 0, 1, 4, 8, 2, 1, 150, path));
    EXPECT_FLOAT_EQ(path.startX, 0.25f);
    EXPECT_EQ(path.cells[1].time, 1112u);
}

TEST(PathFinder, ANegativePaceArrivesAtOnceRatherThanWrappingTheTimes) {
    auto attr = MakeAttr({"....", "....", "...."});
    CPathFinder finder;
    finder.SetAttr(attr.get());
    CPathInfo path;
    ASSERT_TRUE(finder.FindPath(1000, 0, 0, 8, 8, 3, 1, -7242, path));
    for (const CPathCell& c : path.cells)
        EXPECT_EQ(c.time, 1000u);
}

TEST(PathFinder, LoadMapCachesByNameAndKeepsAFailedLoad) {
    CPathFinder finder;
    ASSERT_TRUE(finder.LoadMap("nowhere_velmor"));
    C3dAttr* first = finder.GetAttr();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_width, 0);
    ASSERT_TRUE(finder.LoadMap("other"));
    EXPECT_NE(finder.GetAttr(), first);
    ASSERT_TRUE(finder.LoadMap("nowhere_velmor"));
    EXPECT_EQ(finder.GetAttr(), first);
    EXPECT_FALSE(finder.IsWalkable(0, 0));
}

CPathInfo TimedPath() {
    CPathInfo path;
    path.cells = {{2, 2, 1, 1000}, {3, 2, 6, 1150}, {4, 3, 7, 1362}, {4, 4, 0, 1512}};
    path.startX = 1.75f;
    path.startY = 2.0f;
    return path;
}

TEST(PathInfo, PositionAlongTheSteps) {
    struct Case {
        uint32_t time;
        int index;
        float x, y;
        int dir;
    };
    const Case cases[] = {
        {900, 0, 2, 2, 6},       // before the start: the start cell, the first step's direction
        {1000, 0, 1.75f, 2, 1},  // the exact start position, the start cell's own direction
        {1075, 0, 2.375f, 2, 6}, // half of the first step: the next cell's direction
        {1074, 0, 2.3666667f, 2, 1}, {1150, 1, 3, 2, 6}, // exactly on cell 1
        {1256, 1, 3.5f, 2.5f, 7},                        // middle of the diagonal step
        {1512, -1, 4, 4, 0},                             // arrival: past the last step
        {5000, -1, 4, 4, 0},
    };
    for (const Case& c : cases) {
        CPathInfo path = TimedPath();
        float x = -9, y = -9;
        int dir = -9;
        EXPECT_EQ(path.GetPositionAt(c.time, &x, &y, &dir), c.index) << c.time;
        EXPECT_FLOAT_EQ(x, c.x) << c.time;
        EXPECT_FLOAT_EQ(y, c.y) << c.time;
        EXPECT_EQ(dir, c.dir) << c.time;
    }
}

TEST(PathInfo, PositionNeverSearchesBeforeTheCursor) {
    CPathInfo path = TimedPath();
    float x, y;
    int dir;
    ASSERT_EQ(path.GetPositionAt(1400, &x, &y, &dir), 2);
    EXPECT_EQ(path.cursor, 2);
    EXPECT_EQ(path.GetPositionAt(1200, &x, &y, &dir), -1);
    EXPECT_EQ(std::tie(x, y), std::make_tuple(4.0f, 4.0f));
    path.ResetCursor();
    EXPECT_EQ(path.GetPositionAt(1200, &x, &y, &dir), 1);
}

TEST(PathInfo, CellAtTime) {
    struct Case {
        uint32_t time;
        int index;
        uint32_t arrival;
        float x, y;
    };
    const Case cases[] = {{500, 0, 1150, 3, 2},
                          {1000, 0, 1150, 3, 2},
                          {1150, 1, 1362, 4, 3},
                          {1511, 2, 1512, 4, 4},
                          {1512, -1, 1512, 4, 4}};
    const CPathInfo path = TimedPath();
    for (const Case& c : cases) {
        uint32_t arrival = 0;
        float x = -9, y = -9;
        EXPECT_EQ(path.GetCellAtTime(c.time, &arrival, &x, &y), c.index) << c.time;
        EXPECT_EQ(std::make_tuple(arrival, x, y), std::make_tuple(c.arrival, c.x, c.y)) << c.time;
    }
}

TEST(PathInfo, EmptyOrUntimedPathsWriteNothing) {
    CPathInfo empty;
    CPathInfo untimed = TimedPath();
    untimed.cells[0].time = 0;
    uint32_t arrival = 77;
    float x = -9, y = -9;
    int dir = -9;
    EXPECT_EQ(empty.GetCellAtTime(100, &arrival, &x, &y), -1);
    EXPECT_EQ(untimed.GetCellAtTime(100, &arrival, &x, &y), -1);
    EXPECT_EQ(empty.GetPositionAt(100, &x, &y, &dir), -1);
    EXPECT_EQ(std::make_tuple(arrival, x, y, dir), std::make_tuple(77u, -9.0f, -9.0f, -9));
    EXPECT_EQ(empty.GetEndTime(), 0u);
    EXPECT_EQ(empty.GetLastDirection(), -1);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(TimedPath().GetEndTime(), 1512u);
    EXPECT_EQ(TimedPath().GetLastDirection(), 0);
}

} // namespace
