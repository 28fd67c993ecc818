#pragma once
// The player on the test server's map: the cell it stands on, walks found by the client's own
// path finder on the map's attribute grid, the cell following each walk's timing.
#include "res/Attr.h"
#include "world/PathFinder.h"

#include <cstdint>
#include <vector>

namespace veltest {

class MapWalker {
  public:
    /// The grid from a .gat file's bytes; false when they are not one.
    bool LoadGrid(const std::vector<uint8_t>& gatBytes);
    bool HasGrid() const { return m_attr.m_width > 0; }
    void Place(int x, int y);
    /// The cell the player stands on (or passes) at `now`.
    void CellAt(uint32_t now, int* x, int* y) const;
    /// A walk to (x, y) starting at `now`: the 12-byte answer 0x0087, or nothing when the cell
    /// cannot be reached.
    std::vector<uint8_t> Walk(int x, int y, uint32_t now);

  private:
    C3dAttr m_attr;
    CPathFinder m_finder;
    CPathInfo m_path;
    int m_x = 0, m_y = 0;
};

} // namespace veltest
