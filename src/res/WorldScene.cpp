/*
 * Builds the full model quad tree and fills it from a stream; Subdivide has to run first, because
 * ReadBounds creates no nodes and fails at a missing child.
 */
#include "res/WorldScene.h"

#include "res/ModelStream.h"

void (*g_worldLightHook)(const float diffuse[3], const float ambient[3]) = nullptr;

CModelTreeNode::~CModelTreeNode() = default;

void CModelTreeNode::FreeChildren() {
    for (auto& c : m_children)
        c.reset();
}

// The caller sets the x and z range beforehand. A range of -100 to 100 gives centre 0 and children
// covering -100 to 0 and 0 to 100. m_halfSize is not touched.
void CModelTreeNode::Subdivide(int depth) {
    m_min.y = -kOpenRange;
    m_max.y = kOpenRange;
    m_centre.y = 0.0f;
    m_centre.x = (m_min.x + m_max.x) * 0.5f;
    m_centre.z = (m_min.z + m_max.z) * 0.5f;
    if (depth == kMaxDepth)
        return;
    // Quarters in child order: low x low z, high x low z, low x high z, high x high z.
    for (int i = 0; i < 4; ++i) {
        auto c = std::make_unique<CModelTreeNode>();
        c->m_parent = this;
        c->m_min.x = (i & 1) ? m_centre.x : m_min.x;
        c->m_max.x = (i & 1) ? m_max.x : m_centre.x;
        c->m_min.z = (i & 2) ? m_centre.z : m_min.z;
        c->m_max.z = (i & 2) ? m_max.z : m_centre.z;
        c->Subdivide(depth + 1);
        m_children[i] = std::move(c);
    }
}

bool CModelTreeNode::ReadBounds(CResStream& in, int depth) {
    // The list follows the file's order, maximum first, not the order of the members.
    for (vector3d* v : {&m_max, &m_min, &m_halfSize, &m_centre}) {
        v->x = in.F32();
        v->y = in.F32();
        v->z = in.F32();
    }
    if (!in.Ok())
        return false;
    if (depth == kMaxDepth)
        return true;
    for (auto& c : m_children)
        if (!c || !c->ReadBounds(in, depth + 1))
            return false;
    return true;
}
