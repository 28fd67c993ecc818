/*
 * Finds walking routes with an A* search over a map's attribute cells and answers where a walker
 * is at a given time. FindPath needs a current map from LoadMap or SetAttr; it takes nodes from a
 * pool, expands them in heap order of cost plus estimate, and hands the goal node to BuildPath,
 * which follows the parent links back and gives each cell an arrival time. CPathInfo then looks up
 * those times. Pool, index and heap belong to the finder and are reused by the next search, so
 * routes are copied out as plain cells.
 */
#include "world/PathFinder.h"

#include "res/Attr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

CPathFinder g_pathFinder;

namespace {

// Costs are 10 for a straight step and 14 for a diagonal, close to 10 times the square root of 2.
// Odd directions are the diagonal ones, and BuildPath relies on that when it times the steps.
struct Step {
    int dx, dy, cost, dir;
};

// The order decides which of two equally good routes the search keeps.
constexpr Step kSteps[8] = {{+1, -1, 14, 5}, {+1, 0, 10, 6}, {+1, +1, 14, 7}, {0, +1, 10, 0},
                            {-1, +1, 14, 1}, {-1, 0, 10, 2}, {-1, -1, 14, 3}, {0, -1, 10, 4}};

// Whole numbers are cell centres and `sub` counts sixteenths across the cell: cell 10 with sub 8
// gives 10.0, with sub 0 gives 9.5. At cell 0 the half-cell shift is left out.
float CellUnits(int cell, int sub) {
    return cell > 0 ? static_cast<float>(cell) - 0.5f + static_cast<float>(sub) / 16.0f
                    : static_cast<float>(sub) / 16.0f;
}

// A cell off the map counts as blocked, which keeps the search inside the map.
bool Blocked(const C3dAttr& attr, int x, int y) {
    const CAttrCell* c = attr.GetCell(x, y);
    return !c || c->type == 1 || c->type == 5;
}

} // namespace

int CPathInfo::GetCellAtTime(uint32_t time, uint32_t* arrival, float* x, float* y) const {
    // A start time of 0 marks a path without times.
    if (cells.empty() || cells[0].time == 0)
        return -1;
    const auto report = [&](const CPathCell& c) {
        *arrival = c.time;
        *x = static_cast<float>(c.x);
        *y = static_cast<float>(c.y);
    };
    // Before departure the first step is reported as the one under way.
    if (time < cells[0].time) {
        if (cells.size() < 2)
            return -1;
        report(cells[1]);
        return 0;
    }
    for (size_t k = 0; k + 1 < cells.size(); ++k) {
        // The start of a step is included and its end is not. With times 1000, 1150 and 1300, time
        // 1150 gives k = 1 and reports cell 2. Steps that take no time match nothing and are
        // skipped.
        if (cells[k].time <= time && time < cells[k + 1].time) {
            report(cells[k + 1]);
            return static_cast<int>(k);
        }
    }
    report(cells.back());
    return -1;
}

// The cursor makes repeated calls with rising times cheap. If time goes back to before the
// cursor's step, no step matches and the last cell is reported, so call ResetCursor first.
int CPathInfo::GetPositionAt(uint32_t time, float* x, float* y, int* direction) {
    if (cells.empty())
        return -1;
    if (time < cells[0].time) {
        *x = static_cast<float>(cells[0].x);
        *y = static_cast<float>(cells[0].y);
        *direction = cells.size() > 1 ? cells[1].dir : cells[0].dir;
        return 0;
    }
    const size_t first = cursor > 0 ? static_cast<size_t>(cursor) : 0;
    for (size_t k = first; k + 1 < cells.size(); ++k) {
        const CPathCell& a = cells[k];
        const CPathCell& b = cells[k + 1];
        // Passing this test means b.time is later than a.time, so the division by `span` below is
        // by more than zero.
        if (!(a.time <= time && time < b.time))
            continue;
        // The first step leaves from the walker's exact position inside the cell, the later ones
        // from cell centres.
        const float px = k == 0 ? startX : static_cast<float>(a.x);
        const float py = k == 0 ? startY : static_cast<float>(a.y);
        // For a step from x = 4 to 5 between 1000 and 1150, time 1045 gives 4 + 45 / 150 = 4.3.
        // The direction switches to that of the next cell at half time, here 1075.
        const float elapsed = static_cast<float>(time - a.time);
        const float span = static_cast<float>(b.time - a.time);
        *x = px + elapsed * (static_cast<float>(b.x) - px) / span;
        *y = py + elapsed * (static_cast<float>(b.y) - py) / span;
        *direction = time < a.time + (b.time - a.time) / 2 ? a.dir : b.dir;
        cursor = static_cast<int32_t>(k);
        return static_cast<int>(k);
    }
    *direction = cells.back().dir;
    *x = static_cast<float>(cells.back().x);
    *y = static_cast<float>(cells.back().y);
    return -1;
}

// A node is on the heap at most once, so with the fixed pool the heap does not reallocate during a
// search.
CPathFinder::CPathFinder() { m_heap.reserve(kNodeCount); }

CPathFinder::~CPathFinder() = default;

// Maps stay cached by name as long as the finder lives, so a map loads once and m_attr stays valid
// when others are added. A failed load is cached too and is not tried again.
bool CPathFinder::LoadMap(const std::string& name) {
    auto it = m_mapCache.find(name);
    if (it == m_mapCache.end()) {
        auto attr = std::make_unique<C3dAttr>();
        attr->Load((name + ".gat").c_str());
        it = m_mapCache.emplace(name, std::move(attr)).first;
    }
    m_attr = it->second.get();
    return true;
}

void CPathFinder::Reset() {
    // A new stamp empties the cell index; wrapping would revive stale slots, so wipe then.
    if (++m_stamp == 0) {
        for (IndexSlot& s : m_index)
            s.stamp = 0;
        std::fill(m_bigStamps.begin(), m_bigStamps.end(), 0u);
        m_stamp = 1;
    }
    m_heap.clear();
}

bool CPathFinder::IsWalkable(int x, int y) const { return m_attr && m_attr->IsWalkable(x, y); }

bool CPathFinder::IsStepOpen(int fromX, int fromY, int toX, int toY) const {
    if (Blocked(*m_attr, toX, toY))
        return false;
    if (fromX == toX || fromY == toY)
        return true;
    // A diagonal step needs both cells beside it open, so a walker does not cut corners: (5,5) to
    // (6,6) also needs (5,6) and (6,5).
    return !Blocked(*m_attr, fromX, toY) && !Blocked(*m_attr, toX, fromY);
}

CPathFinder::Node* CPathFinder::FindNode(int x, int y) {
    const int32_t key = x + y * m_attr->m_width;
    if (m_growable) {
        const size_t k = static_cast<size_t>(key);
        return k < m_bigStamps.size() && m_bigStamps[k] == m_stamp ? &m_bigNodes[k] : nullptr;
    }
    // The multiplication spreads the keys and the shift keeps the top nine bits, a slot from 0 to
    // 511. Collisions move on to the next slot. Nothing is removed during a search, so the first
    // slot with an old stamp proves the cell is absent.
    for (uint32_t i = static_cast<uint32_t>(key) * 2654435761u >> 23;; i = (i + 1) % kIndexSize) {
        IndexSlot& s = m_index[i];
        if (s.stamp != m_stamp)
            return nullptr;
        if (s.key == key)
            return s.node;
    }
}

CPathFinder::Node* CPathFinder::NewNode(int x, int y) {
    if (m_growable) {
        // Only cells inside the map reach here (the step test refuses the others).
        const size_t k = static_cast<size_t>(x + y * m_attr->m_width);
        if (k >= m_bigNodes.size())
            return nullptr;
        m_bigStamps[k] = m_stamp;
        // The slot may hold a node of an earlier search; clearing it sets state 0, which FindPath
        // takes as new.
        Node* node = &m_bigNodes[k];
        *node = Node{};
        node->x = x;
        node->y = y;
        ++m_nodesInUse;
        return node;
    }
    // A full pool returns null, and FindPath then gives up.
    if (m_nodesInUse >= kNodeCount)
        return nullptr;
    Node* node = &m_nodes[m_nodesInUse++];
    *node = Node{};
    node->x = x;
    node->y = y;
    // The pool holds 149 nodes in a 512-slot table, so a free slot is always found.
    const int32_t key = x + y * m_attr->m_width;
    for (uint32_t i = static_cast<uint32_t>(key) * 2654435761u >> 23;; i = (i + 1) % kIndexSize) {
        IndexSlot& s = m_index[i];
        if (s.stamp != m_stamp) {
            s = {m_stamp, key, node};
            return node;
        }
    }
}

// The heap steps below fix which of two nodes of equal estimate comes out first; routes
// depend on it, so they are spelled out rather than left to a library heap.
void CPathFinder::HeapUp(size_t hole, Node* node) {
    while (hole > 0) {
        const size_t parent = (hole - 1) / 2;
        if (!(m_heap[parent]->f > node->f))
            break;
        m_heap[hole] = m_heap[parent];
        hole = parent;
    }
    m_heap[hole] = node;
}

void CPathFinder::HeapPush(Node* node) {
    m_heap.push_back(node);
    HeapUp(m_heap.size() - 1, node);
}

// The heap must not be empty.
CPathFinder::Node* CPathFinder::HeapPop() {
    Node* top = m_heap.front();
    Node* last = m_heap.back();
    m_heap.pop_back();
    const size_t len = m_heap.size();
    if (len == 0)
        return top;
    // The hole runs from the root to the last level through the smaller child (the right one
    // on a tie); the former last element then fills it and rises.
    size_t hole = 0;
    size_t child = 0;
    // Runs while the hole has two children; `child` is first the right one and steps back to the
    // left if that is smaller.
    while (child < (len - 1) / 2) {
        child = 2 * (child + 1);
        if (m_heap[child]->f > m_heap[child - 1]->f)
            --child;
        m_heap[hole] = m_heap[child];
        hole = child;
    }
    // With an even length the last parent has a left child only. For length 4 that is parent 1,
    // whose child at index 3 moves up and leaves the hole at 3.
    if ((len & 1) == 0 && child == (len - 2) / 2) {
        child = 2 * (child + 1);
        m_heap[hole] = m_heap[child - 1];
        hole = child - 1;
    }
    HeapUp(hole, last);
    return top;
}

// On failure the route already in `path` is kept, though its cursor may be reset; cells and times
// are written only once the goal is reached.
bool CPathFinder::FindPath(uint32_t startTime, int startX, int startY, int startSubX, int startSubY,
                           int goalX, int goalY, int msPerCell, CPathInfo& path) {
    m_goalX = goalX;
    m_goalY = goalY;
    if (startX == goalX && startY == goalY)
        return false;
    path.cursor = 0;
    Reset();
    m_nodesInUse = 0;
    if (!m_attr)
        return false;
    // No step reaches a cell off the map; refusing at once also keeps far-off values (a goal read
    // from a file) out of the distance estimate.
    if (!m_attr->GetCell(goalX, goalY))
        return false;
    if (m_growable) {
        const size_t cells = static_cast<size_t>(std::max(m_attr->m_width, 0)) *
                                 static_cast<size_t>(std::max(m_attr->m_height, 0)) +
                             1;
        // The pool is rebuilt only when the cell count changes. Another map of equal size reuses
        // it, since Reset's new stamp makes the old entries invalid.
        if (m_bigNodes.size() != cells) {
            m_bigNodes.assign(cells, Node{});
            m_bigStamps.assign(cells, 0);
        }
        // The growable pool is indexed by cell, so the start has to be on the map as well.
        if (!m_attr->GetCell(startX, startY))
            return false;
    }

    // Counts straight steps only, so it can exceed the real cost: three diagonals cost 42 but are
    // estimated at 60. The route found need not be the cheapest, and changing this formula changes
    // the routes.
    const auto estimate = [&](int x, int y) { return 10 * (std::abs(x - goalX) + std::abs(y - goalY)); };
    Node* start = NewNode(startX, startY);
    start->state = 1;
    start->f = estimate(startX, startY);
    HeapPush(start);

    while (!m_heap.empty()) {
        Node* node = HeapPop();
        if (node->x == goalX && node->y == goalY) {
            path.startX = CellUnits(startX, startSubX);
            path.startY = CellUnits(startY, startSubY);
            BuildPath(node, startTime, msPerCell, path);
            return true;
        }
        for (const Step& s : kSteps) {
            const int nx = node->x + s.dx, ny = node->y + s.dy;
            if (!IsStepOpen(node->x, node->y, nx, ny))
                continue;
            const int32_t g = node->g + s.cost;
            Node* next = FindNode(nx, ny);
            if (!next) {
                next = NewNode(nx, ny);
                if (!next)
                    return false;
            }
            // Only a strictly cheaper way replaces a known one. The start has cost 0, so it never
            // gets a parent and BuildPath's walk ends there.
            if (next->state != 0 && g >= next->g)
                continue;
            const bool wasNew = next->state == 0;
            next->parent = node;
            next->g = g;
            next->f = g + estimate(nx, ny);
            next->dir = s.dir;
            if (wasNew) {
                next->state = 1;
                HeapPush(next);
            } else if (next->state == 1) {
                // A node reopened from closed is open yet off the heap: nothing to move then.
                for (size_t i = 0; i < m_heap.size(); ++i) {
                    if (m_heap[i] == next) {
                        // The estimate for a cell is fixed and g has dropped, so f is smaller and
                        // the node can only need to rise.
                        HeapUp(i, next);
                        break;
                    }
                }
            } else {
                next->state = 1;
            }
        }
        node->state = 2;
    }
    return false;
}

void CPathFinder::BuildPath(Node* goal, uint32_t startTime, int msPerCell, CPathInfo& path) {
    // The parent links run from goal to start, so the first pass counts the cells and the second
    // fills them from the back.
    size_t n = 0;
    for (const Node* p = goal; p; p = p->parent)
        ++n;
    path.cells.resize(n);
    size_t i = n;
    for (const Node* p = goal; p; p = p->parent) {
        CPathCell& c = path.cells[--i];
        c.x = p->x;
        c.y = p->y;
        c.dir = p->dir;
    }
    if (n <= 1)
        return;
    // A pace below zero (the server's speed is any number) would wrap the arrival times round:
    // such a walk takes no time at all instead.
    msPerCell = std::max(msPerCell, 0);
    path.cells[0].time = startTime;
    const double dx = static_cast<double>(path.cells[1].x) - path.startX;
    const double dy = static_cast<double>(path.cells[1].y) - path.startY;
    // The first step is timed by its real length from the position inside the start cell: 1.25
    // cells at 150 ms take 187 ms.
    path.cells[1].time = startTime + static_cast<uint32_t>(msPerCell * std::sqrt(dx * dx + dy * dy));
    const uint32_t diagonal = static_cast<uint32_t>(static_cast<double>(msPerCell) * 1.414);
    // Later steps run between cell centres. At 150 ms a straight one takes 150 and a diagonal 212,
    // so 1187 is followed by 1337 and then, after a diagonal, 1549.
    for (size_t k = 2; k < n; ++k)
        path.cells[k].time =
            path.cells[k - 1].time + ((path.cells[k].dir & 1) ? diagonal : static_cast<uint32_t>(msPerCell));
}
