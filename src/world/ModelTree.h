#pragma once
/// The quad tree of placed models (its node lives with the map readers) and the ray queries
/// through it: the leaves a ray meets, and the box tests the tree and the camera share.
#include "3dlib/Geometry.h"
#include "res/WorldScene.h"

#include <vector>

class C3dPlacedModel;

/// The separating-axis test of a placed model's oriented box against a node's box; boxes that
/// merely touch meet.
bool BoxMeetsNode(const C3dPlacedModel& model, const CModelTreeNode& node);

/// A ray through the model tree and the leaves it meets.
class CRayQuery {
  public:
    /// Collects the leaves the ray (origin, then direction) meets, in the order found.
    void CollectRayLeaves(const vector3d& origin, const vector3d& direction, const CModelTreeNode& root);
    bool RayMeetsBox(const CModelTreeNode& node) const;
    /// The same slab test for any axis-aligned box (a placed model's world box).
    bool RayMeetsBox(const vector3d& centre, const vector3d& halfSize) const;

    std::vector<const CModelTreeNode*> m_leaves;
    vector3d m_origin;
    vector3d m_direction;
    float m_maxDistance = 999999.0f;

  private:
    void Collect(const CModelTreeNode& node, int depth);
};
