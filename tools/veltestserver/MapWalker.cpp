#include "MapWalker.h"

namespace veltest {

namespace {
// The client's walking pace, so that the server's cell and the drawn player agree.
constexpr int kMsPerCell = 150;
} // namespace

bool MapWalker::LoadGrid(const std::vector<uint8_t>& gatBytes) {
    if (gatBytes.empty() ||
        !m_attr.LoadFromBuffer("map.gat", gatBytes.data(), static_cast<int>(gatBytes.size())))
        return false;
    m_finder.SetAttr(&m_attr);
    return true;
}

void MapWalker::Place(int x, int y) {
    m_x = x;
    m_y = y;
    m_path.Clear();
}

void MapWalker::CellAt(uint32_t now, int* x, int* y) const {
    *x = m_x;
    *y = m_y;
    for (const CPathCell& c : m_path.cells) {
        if (static_cast<int32_t>(now - c.time) < 0)
            break;
        *x = c.x;
        *y = c.y;
    }
}

std::vector<uint8_t> MapWalker::Walk(int x, int y, uint32_t now) {
    int sx, sy;
    CellAt(now, &sx, &sy);
    CPathInfo path;
    if (!HasGrid() || !m_finder.FindPath(now, sx, sy, 8, 8, x, y, kMsPerCell, path))
        return {};
    m_x = sx;
    m_y = sy;
    m_path = path;
    const uint32_t dx = static_cast<uint32_t>(x), dy = static_cast<uint32_t>(y);
    const uint32_t ux = static_cast<uint32_t>(sx), uy = static_cast<uint32_t>(sy);
    return {0x87,
            0x00,
            static_cast<uint8_t>(now),
            static_cast<uint8_t>(now >> 8),
            static_cast<uint8_t>(now >> 16),
            static_cast<uint8_t>(now >> 24),
            static_cast<uint8_t>(ux >> 2),
            static_cast<uint8_t>(((ux & 3) << 6) | ((uy >> 4) & 0x3F)),
            static_cast<uint8_t>(((uy & 15) << 4) | ((dx >> 6) & 15)),
            static_cast<uint8_t>(((dx & 0x3F) << 2) | ((dy >> 8) & 3)),
            static_cast<uint8_t>(dy),
            0x88};
}

} // namespace veltest
