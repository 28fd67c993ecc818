/*
 * Keeps a tree of screen rectangles and finds one under a given point. Build lays out the nodes,
 * AddArea walks down to one leaf by the rectangle's top-left corner, and Find tries the quadrant
 * of the point before the others. After Reset the node is a single leaf until Build runs again.
 */
#include "world/ActorPickNode.h"

CActorPickNode g_actorPickNode;

CActorPickNode::~CActorPickNode() { Reset(); }

void CActorPickNode::Build(int depth, const int r[4]) {
    Reset();
    for (int i = 0; i < 4; ++i)
        rect[i] = r[i];
    if (depth <= 0)
        return;
    const int sx = rect[2] / 2, sy = rect[3] / 2;
    const int quads[4][4] = {{rect[0], rect[1], sx, sy},
                             {sx + 1, rect[1], rect[2], sy},
                             {sx + 1, sy + 1, rect[2], rect[3]},
                             {rect[0], sy + 1, sx, rect[3]}};
    for (int i = 0; i < 4; ++i) {
        children[i] = std::make_unique<CActorPickNode>();
        children[i]->Build(depth - 1, quads[i]);
    }
}

void CActorPickNode::Reset() {
    areas.clear();
    for (auto& c : children)
        c.reset();
}

int CActorPickNode::QuadrantOf(int x, int y) const {
    const int sx = rect[2] / 2, sy = rect[3] / 2;
    if (y <= sy)
        return x <= sx ? 0 : 1;
    return x > sx ? 2 : 3;
}

void CActorPickNode::AddArea(CPickArea* area) {
    std::unique_ptr<CPickArea> owned(area);
    if (!area)
        return;
    CActorPickNode* node = this;
    while (node->children[0])
        node =
            node->children[node->QuadrantOf(static_cast<int>(area->left), static_cast<int>(area->top))].get();
    node->areas.push_back(std::move(owned));
}

const CPickArea* CActorPickNode::Find(float x, float y) const {
    if (!children[0]) {
        const CPickArea* best = nullptr;
        for (const auto& a : areas) {
            if (!(a->left < x && x < a->right && a->top < y && y < a->bottom))
                continue;
            const float p = a->Priority();
            // A priority of 0 or less is never picked, and on a tie the area added first stays.
            if (p > 0.0f && (!best || p > best->Priority()))
                best = a.get();
        }
        return best;
    }
    const int first = QuadrantOf(static_cast<int>(x), static_cast<int>(y));
    if (const CPickArea* a = children[first]->Find(x, y))
        return a;
    // An area is filed by its top-left corner alone, so one that covers the point may sit in
    // another quadrant's leaf.
    for (int i = 0; i < 4; ++i)
        if (i != first)
            if (const CPickArea* a = children[i]->Find(x, y))
                return a;
    return nullptr;
}
