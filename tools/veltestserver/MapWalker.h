#pragma once
// The player and the actors that walk beside it on the test server's map: the cell each stands
// on, walks found by the client's own path finder on the map's attribute grid, the cell following
// each walk's timing.
#include "res/Attr.h"
#include "world/PathFinder.h"

#include <cstdint>
#include <map>
#include <vector>

namespace veltest {

class MapWalker {
  public:
    /// The grid from a .gat file's bytes; false when they are not one.
    bool LoadGrid(const std::vector<uint8_t>& gatBytes);
    bool HasGrid() const { return m_attr.m_width > 0; }
    /// Puts the player (or, with an id, an actor of the server's own) on a cell, standing.
    void Place(int x, int y) { PlaceActor(kPlayer, x, y); }
    void PlaceActor(uint32_t id, int x, int y);
    bool Knows(uint32_t id) const { return m_movers.count(id) != 0; }
    /// The cell the player stands on (or passes) at `now`.
    void CellAt(uint32_t now, int* x, int* y) const { ActorCellAt(kPlayer, now, x, y); }
    void ActorCellAt(uint32_t id, uint32_t now, int* x, int* y) const;
    /// A walk to (x, y) starting at `now`: the 12-byte answer 0x0087, or nothing when the cell
    /// cannot be reached.
    std::vector<uint8_t> Walk(int x, int y, uint32_t now);
    /// A walk of a placed actor: the 16-byte 0x0086 that shows it to the client, or nothing for an
    /// actor never placed, a cell it cannot reach or one near where its walk under way leads.
    std::vector<uint8_t> WalkActor(uint32_t id, int x, int y, uint32_t now);
    /// The cell beside the player that an actor on (fromX, fromY) reaches first; false when the
    /// player is walled in.
    bool CellBesidePlayer(uint32_t now, int fromX, int fromY, int* x, int* y) const;

  private:
    static constexpr uint32_t kPlayer = 0;
    struct Mover {
        int x = 0, y = 0;
        CPathInfo path;
    };
    /// The mover's route to (x, y) from where it is at `now`, packed as the move packets carry
    /// it; false when there is none.
    bool Route(Mover& m, int x, int y, uint32_t now, uint8_t packed[6]);

    C3dAttr m_attr;
    CPathFinder m_finder;
    std::map<uint32_t, Mover> m_movers;
};

} // namespace veltest
