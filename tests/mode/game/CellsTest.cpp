/*
 * Checks the map arithmetic of the game mode: world positions to cells and back, blocked cells,
 * the walkable cell nearest a click, and the names and background colours of maps. The cell tests
 * shape the fixture's shared grid first, since the conversions depend on its size, then call the
 * mode and compare cells. The walking tests also place the player on that grid, and some mark a
 * cell as taken through the mode's messages. The map name tests need no world and call free
 * functions directly.
 */
#include "../../actor/GameActorFixture.h"

#include "mode/game/MapEntry.h"
#include "res/Attr.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using actor_test::GameActorTest;

class CellsTest : public GameActorTest {
  protected:
    /// A grid of the width (height 4), every cell open.
    void Grid(int width, int height = 4) {
        attr->SetSize(width, height);
        // Cleared by hand because the cases of one test reuse the grid, so no wall of an earlier
        // case may remain.
        for (auto& c : attr->m_cells)
            c.type = 0;
    }
    /// A grid from rows of text: '.' open, '#' type 1, 'x' type 5; the player on 'P'.
    void Grid(const std::vector<std::string>& rows) {
        // The size comes first, as CellToWorld below depends on it. The first row sets the width,
        // so rows must not be empty and each must be equally long.
        Grid(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[0].size()); ++x) {
                const char ch = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                // 'P' falls through to type 0, so the player stands on an open cell.
                attr->GetCell(x, y)->type = ch == '#' ? 1 : ch == 'x' ? 5 : 0;
                if (ch == 'P')
                    mode->CellToWorld(x, y, &world->m_player->m_pos.x, &world->m_player->m_pos.z);
            }
    }
};

// The expected cell and sixteenth of a cell along x for one world position.
struct WorldCase {
    int width;
    float worldX;
    int cell, sub;
};

// A cell is 5 units wide and the map is centred on 0. With width 200, 499.99 / 5 + 100 = 199.998,
// so cell 199 and sixteenth 15. Rounding goes down, not toward zero: -500.1 gives -0.02, hence
// cell -1 and sixteenth 15. One sixteenth is 0.3125 units.
TEST_F(CellsTest, WorldPositionsToCells) {
    const WorldCase cases[] = {
        {200, -500.0f, 0, 0},
        {200, 0.0f, 100, 0},
        {200, 499.99f, 199, 15},
        {200, -500.1f, -1, 15},
        {201, 0.0f, 100, 0},
        {200, 0.3125f, 100, 1},
        {201, -0.1f, 99, 15},
        // Far off the map: the ends of the integer range.
        {200, 1e13f, INT_MAX, 15},
        {200, -1e13f, INT_MIN, 0},
    };
    for (const WorldCase& c : cases) {
        Grid(c.width);
        int x, y, sx, sy;
        mode->WorldToCellFine(c.worldX, 0.0f, &x, &y, &sx, &sy);
        EXPECT_EQ(x, c.cell) << c.width << " " << c.worldX;
        EXPECT_EQ(sx, c.sub) << c.width << " " << c.worldX;
        int plainX, plainY;
        mode->WorldToCell(c.worldX, 0.0f, &plainX, &plainY);
        EXPECT_EQ(plainX, c.cell);
    }
}

// With an even width the point is the cell's middle: (0 - 100) * 5 + 2.5 = -497.5. With width 201,
// cell 100 gives 0.0, the lower edge of the range that WorldToCell maps to it, so the way back
// still holds.
TEST_F(CellsTest, CellsToWorldPositions) {
    const struct {
        int width, cell;
        float worldX;
    } cases[] = {{200, 0, -497.5f}, {200, 100, 2.5f}, {200, 199, 497.5f}, {201, 100, 0.0f}};
    for (const auto& c : cases) {
        Grid(c.width);
        float x, z;
        mode->CellToWorld(c.cell, 0, &x, &z);
        EXPECT_FLOAT_EQ(x, c.worldX) << c.width << " " << c.cell;
        int back, row;
        mode->WorldToCell(x, z, &back, &row);
        EXPECT_EQ(back, c.cell) << "a cell's point maps back to it";
    }
}

TEST_F(CellsTest, BlockedCellsAndSizes) {
    Grid({"..#", "x.."});
    EXPECT_EQ(mode->GetMapWidth(), 3);
    EXPECT_EQ(mode->GetMapHeight(), 2);
    const struct {
        int x, y;
        bool blocked;
    } cases[] = {{-1, 0, true}, {3, 0, true},  {0, 2, true}, {2, 0, true},
                 {0, 1, true},  {1, 1, false}, {0, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(mode->IsBlockedCell(c.x, c.y), c.blocked) << c.x << "," << c.y;
    // A cell's type; off the grid counts as a wall (type 1).
    EXPECT_EQ(mode->GetCellType(1, 1), 0);
    EXPECT_EQ(mode->GetCellType(0, 1), 5);
    EXPECT_EQ(mode->GetCellType(2, 0), 1);
    EXPECT_EQ(mode->GetCellType(-1, 0), 1);
    EXPECT_EQ(mode->GetCellType(0, 2), 1);
    // The world only borrows the grid, which attr still holds, so the pointer can be put back
    // afterwards.
    world->m_attr = nullptr;
    EXPECT_EQ(mode->GetMapWidth(), 0) << "no grid";
    world->m_attr = attr.get();
}

// The clicked cell goes in; x and y are what the call must leave behind, which is the click itself
// when nothing is found.
struct TowardCase {
    const char* what;
    std::vector<std::string> rows;
    int clickX, clickY;
    bool found;
    int x, y;
};

// In the second case column 2 is walled in rows 1 to 3, so the search goes on to (1, 2). In the
// fourth, (2, 1) on the line is blocked and its neighbour (3, 1) wins over (1, 1), which is open
// too.
TEST_F(CellsTest, FindWalkableCellTowardThePlayer) {
    const TowardCase cases[] = {
        {"four cells east, blocked", {".....", ".....", "P...#", ".....", "....."}, 4, 2, true, 3, 2},
        {"a wall: the first free cell on the line",
         {".....", "..###", "P.###", "..###", "....."},
         3,
         2,
         true,
         1,
         2},
        {"the player's own cell", {".....", ".....", "..P..", ".....", "....."}, 2, 2, false, 2, 2},
        {"along y when it is longer", {"..##.", "..#..", ".....", ".....", "..P.."}, 2, 0, true, 3, 1},
        {"unreachable: walled in", {"..#..", ".###.", ".#P#.", ".###.", "....."}, 2, 0, false, 2, 0},
    };
    for (const TowardCase& c : cases) {
        Grid(c.rows);
        int x = c.clickX, y = c.clickY;
        EXPECT_EQ(mode->FindWalkableCellToward(&x, &y), c.found) << c.what;
        EXPECT_EQ(x, c.x) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
    }
}

// Forgetting needs only the actor's id, 77; the cell arguments are zero.
TEST_F(CellsTest, AnOccupiedCellIsSkippedUntilItsActorMoves) {
    Grid({".....", ".....", "P...#", ".....", "....."});
    mode->SendMsg(modemsg::kRememberActorCell, 77, 3, 2);
    int x = 4, y = 2;
    ASSERT_TRUE(mode->FindWalkableCellToward(&x, &y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(3, 3)) << "(3, 2) is taken: the next neighbour in order";
    EXPECT_FALSE(mode->CanWalkTo(3, 2));
    mode->SendMsg(modemsg::kForgetActorCell, 77, 0, 0);
    // Set again because the call before overwrote the click with the cell it found.
    x = 4, y = 2;
    ASSERT_TRUE(mode->FindWalkableCellToward(&x, &y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(3, 2));
    EXPECT_TRUE(mode->CanWalkTo(3, 2));
}

// Only the exact requested cell, x then y, is refused; its open neighbour (4, 3) stays a target.
TEST_F(CellsTest, TheCellThePlayerAlreadyGoesToIsNoWalkTarget) {
    Grid({".....", ".....", "P....", ".....", "....."});
    world->m_player->m_requestedCell[0] = 4;
    world->m_player->m_requestedCell[1] = 2;
    EXPECT_FALSE(mode->CanWalkTo(4, 2));
    EXPECT_TRUE(mode->CanWalkTo(4, 3));
}

// With '@' at index 4 the first three characters go. The cut to 15 characters also takes the
// extension.
TEST(MapNames, InstanceBaseNames) {
    EXPECT_EQ(GetInstanceBaseMapName("0011@tower.rsw"), "1@tower.rsw");
    EXPECT_EQ(GetInstanceBaseMapName("1@tower.rsw"), "1@tower.rsw") << "'@' before index 4";
    EXPECT_EQ(GetInstanceBaseMapName("aldricvelmorshire.rsw"), "aldricvelmorshi") << "cut to 15";
}

TEST(MapNames, BackgroundColours) {
    const struct {
        const char* map;
        uint32_t colour;
    } cases[] = {
        {"yuno.rsw", 0xFF99CCFF},       {"gonryun.rsw", 0xFF6699CC},    {"thana_boss.rsw", 0xFFE0D5C2},
        {"bif_fild01.rsw", 0xFF0F3A93}, {"dali02.rsw", 0xFF061523},     {"bif_fild02.rsw", 0xFF13003B},
        {"t_crack.rsw", 0xFF172A48},    {"0015@tower.rsw", 0xFF330033}, {"0011@mist.rsw", 0xFF290086},
        {"001air_evt.rsw", 0x00000000}, {"velmor.rsw", 0x00000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapBackgroundColour(c.map), c.colour) << c.map;
}

} // namespace
