#pragma once
/// The quad tree of placed models that the world scene culls and picks with, and the hook
/// through which the map reader hands the world's light to the scene. The world description
/// reader builds and fills a stored tree; the tree operations that need the scene's models and
/// ground are defined with the world scene.
#include "3dlib/Geometry.h"

#include <memory>
#include <vector>

class CResStream;
class C3dPlacedModel;
class C3dGround;
class C3dAttr;
struct CPlacedBox;

/// A node of the model quad tree: a root and five levels below it; a node owns its children.
class CModelTreeNode {
  public:
    static constexpr int kMaxDepth = 5;
    /// Nodes of a full tree: 1 + 4 + ... + 4^5.
    static constexpr int kNodeCount = 1365;
    static constexpr int kNodeBytes = 48;
    /// The open vertical range of a node no height has narrowed yet.
    static constexpr float kOpenRange = 999999.0f;

    CModelTreeNode() = default;
    ~CModelTreeNode();
    CModelTreeNode(const CModelTreeNode&) = delete;
    CModelTreeNode& operator=(const CModelTreeNode&) = delete;

    /// Vertical range ±999999, centre in the middle of the x-z range; four children per node
    /// down to depth 5, each given its quadrant.
    void Subdivide(int depth);
    /// Twelve floats per node in pre-order (max, min, half sizes, centre); false when the data
    /// ends first.
    bool ReadBounds(CResStream& in, int depth);
    /// Deletes every node below this one.
    void FreeChildren();
    bool IsLeaf() const { return !m_children[0]; }

    // World scene operations.
    void InsertModel(C3dPlacedModel* model, int depth);
    void RemoveModel(C3dPlacedModel* model, int depth);
    void SetGroundRange(C3dGround* ground, int depth);
    void SetAttrRange(C3dAttr* attr, int depth);
    void CopyBounds(const CModelTreeNode& stored, int depth);
    void UpdateHeight(int depth);
    void MarkDirty();

    CModelTreeNode* m_parent = nullptr;
    std::unique_ptr<CModelTreeNode> m_children[4];
    vector3d m_min;
    vector3d m_max;
    vector3d m_centre;
    vector3d m_halfSize;
    int m_dirty = 1;
    std::vector<C3dPlacedModel*> m_models;
    C3dGround* m_ground = nullptr;
    int m_tileRange[4] = {};
    C3dAttr* m_attr = nullptr;
    int m_attrRange[4] = {};
};

/// Called by the world description reader with the map's diffuse and ambient colours each time
/// it reads a file (the scene light sets it up; none until then).
extern void (*g_worldLightHook)(const float diffuse[3], const float ambient[3]);
