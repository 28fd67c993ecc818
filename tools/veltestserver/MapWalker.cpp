#include "MapWalker.h"

#include "mode/game/packets/PackedCells.h"

#include <cstdlib>

namespace veltest {

namespace {
// The client's walking pace, so that the server's cell and the drawn walker agree.
constexpr int kMsPerCell = 150;

void CellOf(const CPathInfo& path, int x0, int y0, uint32_t now, int* x, int* y) {
    *x = x0;
    *y = y0;
    for (const CPathCell& c : path.cells) {
        if (static_cast<int32_t>(now - c.time) < 0)
            break;
        *x = c.x;
        *y = c.y;
    }
}

void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
} // namespace

bool MapWalker::LoadGrid(const std::vector<uint8_t>& gatBytes) {
    if (gatBytes.empty() ||
        !m_attr.LoadFromBuffer("map.gat", gatBytes.data(), static_cast<int>(gatBytes.size())))
        return false;
    m_finder.SetAttr(&m_attr);
    return true;
}

void MapWalker::PlaceActor(uint32_t id, int x, int y) {
    Mover& m = m_movers[id];
    m.x = x;
    m.y = y;
    m.path.Clear();
}

void MapWalker::ActorCellAt(uint32_t id, uint32_t now, int* x, int* y) const {
    auto it = m_movers.find(id);
    if (it == m_movers.end()) {
        *x = *y = 0;
        return;
    }
    CellOf(it->second.path, it->second.x, it->second.y, now, x, y);
}

bool MapWalker::Route(Mover& m, int x, int y, uint32_t now, uint8_t packed[6]) {
    int sx, sy;
    CellOf(m.path, m.x, m.y, now, &sx, &sy);
    CPathInfo path;
    if (!HasGrid() || !m_finder.FindPath(now, sx, sy, 8, 8, x, y, kMsPerCell, path))
        return false;
    m.x = sx;
    m.y = sy;
    m.path = path;
    PackPath(sx, sy, x, y, 8, 8, packed);
    return true;
}

std::vector<uint8_t> MapWalker::Walk(int x, int y, uint32_t now) {
    uint8_t packed[6];
    if (!Route(m_movers[kPlayer], x, y, now, packed))
        return {};
    std::vector<uint8_t> b = {0x87, 0x00};
    PutU32(b, now);
    b.insert(b.end(), packed, packed + 6);
    return b;
}

std::vector<uint8_t> MapWalker::WalkActor(uint32_t id, int x, int y, uint32_t now) {
    auto it = m_movers.find(id);
    if (id == kPlayer || it == m_movers.end())
        return {};
    Mover& m = it->second;
    // A script asks every step while its owner walks on: a new route each time would start it
    // afresh from the cell it is leaving and it would never get anywhere. The walk under way
    // stands while it leads within two cells of the new goal.
    if (!m.path.IsEmpty() && static_cast<int32_t>(now - m.path.GetEndTime()) < 0 &&
        std::abs(m.path.cells.back().x - x) <= 2 && std::abs(m.path.cells.back().y - y) <= 2)
        return {};
    uint8_t packed[6];
    if (!Route(m, x, y, now, packed))
        return {};
    std::vector<uint8_t> b = {0x86, 0x00};
    PutU32(b, id);
    b.insert(b.end(), packed, packed + 6);
    PutU32(b, now);
    return b;
}

bool MapWalker::CellBesidePlayer(uint32_t now, int fromX, int fromY, int* x, int* y) const {
    int px, py;
    CellAt(now, &px, &py);
    int best = -1;
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
            const int cx = px + ox, cy = py + oy;
            if ((ox == 0 && oy == 0) || !m_finder.IsWalkable(cx, cy))
                continue;
            const int d = std::abs(cx - fromX) + std::abs(cy - fromY);
            if (best == -1 || d < best) {
                best = d;
                *x = cx;
                *y = cy;
            }
        }
    return best != -1;
}

} // namespace veltest
