#include "res/WorldScene.h"

#include "res/ModelStream.h"

float g_sceneLightColors[3][3] = {};

CWorldQuadNode::CWorldQuadNode() = default;

void CWorldQuadNode::Subdivide(int depth) {
    m_max.y = 1000000.0f;
    m_min.y = -1000000.0f;
    m_center.x = (m_max.x + m_min.x) * 0.5f;
    m_center.z = (m_max.z + m_min.z) * 0.5f;
    if (depth == kMaxDepth)
        return;
    // Quarters in child order: low x low z, high x low z, low x high z, high x high z.
    for (int i = 0; i < 4; ++i) {
        auto c = std::make_unique<CWorldQuadNode>();
        c->m_min.x = (i & 1) ? m_center.x : m_min.x;
        c->m_max.x = (i & 1) ? m_max.x : m_center.x;
        c->m_min.z = (i & 2) ? m_center.z : m_min.z;
        c->m_max.z = (i & 2) ? m_max.z : m_center.z;
        c->Subdivide(depth + 1);
        m_child[i] = std::move(c);
    }
}

void CWorldQuadNode::CreateChildren(int depth) {
    if (depth == kMaxDepth)
        return;
    for (auto& c : m_child) {
        c = std::make_unique<CWorldQuadNode>();
        c->CreateChildren(depth + 1);
    }
}

bool CWorldQuadNode::Read(CResStream& in, int depth) {
    for (vector3d* v : {&m_max, &m_min, &m_halfSize, &m_center}) {
        v->x = in.F32();
        v->y = in.F32();
        v->z = in.F32();
    }
    if (!in.Ok())
        return false;
    if (depth == kMaxDepth)
        return true;
    for (auto& c : m_child)
        if (!c || !c->Read(in, depth + 1))
            return false;
    return true;
}
