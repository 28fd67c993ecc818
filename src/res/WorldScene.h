#pragma once
/// The least of the world scene that the map readers fill: the scene quad tree's nodes and the
/// scene light colours. The world scene builds on these.
#include "3dlib/Geometry.h"

#include <memory>

class CResStream;

/// A node of the scene quad tree (a root and five levels below it); a node owns its children.
class CWorldQuadNode {
  public:
    static constexpr int kMaxDepth = 5;
    /// Nodes of a full tree: 1 + 4 + ... + 4^5.
    static constexpr int kNodeCount = 1365;
    static constexpr int kNodeBytes = 48;

    CWorldQuadNode();
    /// Vertical range -1e6 .. 1e6, centre in the middle of the x-z range; children down to depth 5.
    void Subdivide(int depth);
    /// Creates the children down to depth 5 without touching the bounds.
    void CreateChildren(int depth);
    /// Twelve floats per node in pre-order; false when the data ends first.
    bool Read(CResStream& in, int depth);

    std::unique_ptr<CWorldQuadNode> m_child[4];
    vector3d m_max;
    vector3d m_min;
    vector3d m_halfSize;
    vector3d m_center;
    int m_flag = 1;
};

/// Scene light colours (red, green, blue): two diffuse and one ambient, set by each world load.
extern float g_sceneLightColors[3][3];
