/*
 * Maintains a tree of up to four children per node over the map and finds the leaves that a ray
 * crosses. Models are stored only in leaves, by pointer, and one model sits in every leaf its
 * oriented box overlaps. Bounds come first, because the tile and attribute ranges are computed
 * from them, and UpdateHeight then reads those ranges. Changes raise a dirty flag up to the root,
 * and UpdateHeight follows the flags down to refit vertical extents. CRayQuery prunes branches
 * with the centre and half size kept by that refit.
 */
#include "world/ModelTree.h"

#include "res/Attr.h"
#include "world/Ground.h"
#include "world/PlacedModel.h"

#include <algorithm>
#include <cmath>

namespace {
void NodeBox(const CModelTreeNode& n, vector3d* centre, float half[3]) {
    *centre = (n.m_min + n.m_max) * 0.5f;
    half[0] = (n.m_max.x - n.m_min.x) * 0.5f;
    half[1] = (n.m_max.y - n.m_min.y) * 0.5f;
    half[2] = (n.m_max.z - n.m_min.z) * 0.5f;
}
} // namespace

// Separating axis test between the model's oriented box and the node's axis-aligned one: 3 node
// axes, 3 model axes and their 9 cross products. One axis with a gap proves the boxes apart.
bool BoxMeetsNode(const C3dPlacedModel& model, const CModelTreeNode& node) {
    vector3d nc;
    float nh[3];
    NodeBox(node, &nc, nh);
    static const vector3d kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const vector3d* ma = model.m_boxAxes;
    const float* mh = model.m_boxHalfSize;
    const vector3d d = model.m_boxCentre - nc;
    auto separated = [&](const vector3d& axis) {
        float r = 0.0f;
        for (int i = 0; i < 3; ++i)
            r += std::fabs(Vector3Dot(kAxes[i], axis)) * nh[i] + std::fabs(Vector3Dot(ma[i], axis)) * mh[i];
        // Compares the centre distance along the axis with the summed half extents. Touching boxes
        // count as meeting, and the zero axis from crossing parallel edges gives 0 > 1e-6, so it
        // never separates.
        return std::fabs(Vector3Dot(d, axis)) - r > 1e-6f;
    };
    for (const vector3d& a : kAxes)
        if (separated(a))
            return false;
    for (int i = 0; i < 3; ++i)
        if (separated(ma[i]))
            return false;
    for (const vector3d& a : kAxes)
        for (int i = 0; i < 3; ++i)
            if (separated(Cross(a, ma[i])))
                return false;
    return true;
}

// Climbs to the root because UpdateHeight enters only dirty children; a flag on the leaf alone
// would not be reached.
void CModelTreeNode::MarkDirty() {
    for (CModelTreeNode* n = this; n; n = n->m_parent)
        n->m_dirty = 1;
}

// The starting node's own box is not tested, and a model that meets no child is stored nowhere.
// Inserting twice stores the pointer twice.
void CModelTreeNode::InsertModel(C3dPlacedModel* model, int depth) {
    if (depth >= kMaxDepth || IsLeaf()) {
        m_models.push_back(model);
        MarkDirty();
        return;
    }
    for (auto& c : m_children)
        if (c && BoxMeetsNode(*model, *c))
            c->InsertModel(model, depth + 1);
}

// Visits every leaf instead of testing boxes, so a model that has moved since insertion is still
// found.
void CModelTreeNode::RemoveModel(C3dPlacedModel* model, int depth) {
    if (depth < kMaxDepth && !IsLeaf()) {
        for (auto& c : m_children)
            if (c)
                c->RemoveModel(model, depth + 1);
        return;
    }
    if (std::erase(m_models, model) > 0)
        MarkDirty();
}

void CModelTreeNode::SetGroundRange(C3dGround* ground, int depth) {
    m_dirty = 1;
    m_ground = ground;
    if (auto* g = dynamic_cast<C3dGround15*>(ground)) {
        g->WorldToCell(m_min.x, m_min.z, &m_tileRange[0], &m_tileRange[1]);
        g->WorldToCell(m_max.x, m_max.z, &m_tileRange[2], &m_tileRange[3]);
    }
    if (depth < kMaxDepth)
        for (auto& c : m_children)
            if (c)
                c->SetGroundRange(ground, depth + 1);
}

// Cell 0 lies half the map below the world origin. With size 5 and width 400, x = -12 gives
// floor(-2.4) = -3, then column 197; truncation would give 198.
void CModelTreeNode::SetAttrRange(C3dAttr* attr, int depth) {
    m_attr = attr;
    if (attr && attr->m_zoom > 0) {
        const float size = static_cast<float>(attr->m_zoom);
        m_attrRange[0] = static_cast<int>(std::floor(m_min.x / size)) + attr->m_width / 2;
        m_attrRange[1] = static_cast<int>(std::floor(m_min.z / size)) + attr->m_height / 2;
        m_attrRange[2] = static_cast<int>(std::floor(m_max.x / size)) + attr->m_width / 2;
        m_attrRange[3] = static_cast<int>(std::floor(m_max.z / size)) + attr->m_height / 2;
    }
    if (depth < kMaxDepth)
        for (auto& c : m_children)
            if (c)
                c->SetAttrRange(attr, depth + 1);
}

// Clears the dirty flag, so the copied heights stand until something marks the node again.
void CModelTreeNode::CopyBounds(const CModelTreeNode& stored, int depth) {
    m_max = stored.m_max;
    m_min = stored.m_min;
    m_halfSize = stored.m_halfSize;
    m_centre = stored.m_centre;
    m_dirty = 0;
    if (depth < kMaxDepth)
        for (int i = 0; i < 4; ++i)
            if (m_children[i] && stored.m_children[i])
                m_children[i]->CopyBounds(*stored.m_children[i], depth + 1);
}

void CModelTreeNode::UpdateHeight(int depth) {
    m_dirty = 0;
    if (depth < kMaxDepth && !IsLeaf()) {
        for (auto& c : m_children)
            if (c && c->m_dirty)
                c->UpdateHeight(depth + 1);
        return;
    }
    float lo = 0.0f, hi = 0.0f;
    const CCellRange range{m_tileRange[0], m_tileRange[1], m_tileRange[2], m_tileRange[3]};
    if (m_ground)
        m_ground->GetRangeHeightRange(range, &lo, &hi);
    // Starts from the ground's range, so the attribute map can only widen the result.
    float alo = lo, ahi = hi;
    if (m_attr)
        m_attr->GetHeightRange(m_attrRange[0], m_attrRange[1], m_attrRange[2], m_attrRange[3], &alo, &ahi);
    lo = std::min(lo, alo);
    hi = std::max(hi, ahi);
    for (const C3dPlacedModel* m : m_models) {
        lo = std::min(lo, m->m_worldMin.y);
        hi = std::max(hi, m->m_worldMax.y);
    }
    m_min.y = lo;
    m_max.y = hi;
    // The leaf takes its new range outright, while ancestors only widen to enclose it. Centre and
    // half size must follow, since the ray test reads them: -20 to 60 gives centre 20, half 40.
    for (CModelTreeNode* n = this; n; n = n->m_parent) {
        n->m_min.y = std::min(n->m_min.y, lo);
        n->m_max.y = std::max(n->m_max.y, hi);
        n->m_centre.y = (n->m_min.y + n->m_max.y) / 2.0f;
        n->m_halfSize = {n->m_max.x - n->m_centre.x, n->m_max.y - n->m_centre.y, n->m_max.z - n->m_centre.z};
    }
}

// Leaves are appended without emptying m_leaves, and the root's own box is not tested.
void CRayQuery::CollectRayLeaves(const vector3d& origin, const vector3d& direction,
                                 const CModelTreeNode& root) {
    m_origin = origin;
    m_direction = direction;
    m_maxDistance = 999999.0f;
    for (const auto& c : root.m_children)
        if (c && RayMeetsBox(*c))
            Collect(*c, 1);
}

void CRayQuery::Collect(const CModelTreeNode& node, int depth) {
    if (depth >= CModelTreeNode::kMaxDepth || node.IsLeaf()) {
        m_leaves.push_back(&node);
        return;
    }
    for (const auto& c : node.m_children)
        if (c && RayMeetsBox(*c))
            Collect(*c, depth + 1);
}

bool CRayQuery::RayMeetsBox(const CModelTreeNode& node) const {
    return RayMeetsBox(node.m_centre, node.m_halfSize);
}

// Slab test: intersects the ray's entry and exit intervals over the three axes, in multiples of
// the direction's length.
bool CRayQuery::RayMeetsBox(const vector3d& centre, const vector3d& halfSize) const {
    float tmin = -999999.0f, tmax = 999999.0f;
    const float c[3] = {centre.x, centre.y, centre.z};
    const float h[3] = {halfSize.x, halfSize.y, halfSize.z};
    const float o[3] = {m_origin.x, m_origin.y, m_origin.z};
    const float d[3] = {m_direction.x, m_direction.y, m_direction.z};
    for (int i = 0; i < 3; ++i) {
        const float off = c[i] - o[i];
        // A nearly parallel axis is decided by offset alone, avoiding division by almost zero.
        // Otherwise offset 10, half size 2 and direction 0.5 give the interval 16 to 24.
        if (std::fabs(d[i]) > 1e-5f) {
            const float t1 = (off + h[i]) / d[i], t2 = (off - h[i]) / d[i];
            tmin = std::max(tmin, std::min(t1, t2));
            tmax = std::min(tmax, std::max(t1, t2));
            if (tmin > tmax || tmax < 0.0f)
                return false;
        } else if (std::fabs(off) > 0.7f * h[i]) {
            return false;
        }
    }
    // An origin inside the box has no entry ahead of it, so the exit distance is compared with the
    // limit instead.
    return !(m_maxDistance < (tmin > 0.0f ? tmin : tmax));
}
