#pragma once
/// The instance tree of a placed static model: one node per node record of the model, with its
/// own animated local matrix, baked corner colours and face draw records; the mesh and textures
/// stay with the model resource. Also the key-track sampling with linear interpolation and
/// quaternion slerp.
#include "3dlib/Matrix.h"
#include "res/ModelMesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C3dGround15;
class C3dModelNode;
class C3dPlacedModel;
class CTexture;

struct RsmScaleKey {
    int frame = 0;
    float sx = 1, sy = 1, sz = 1;
    float qx = 0, qy = 0, qz = 0, qw = 1; ///< carried, never used
};

/// What a face draws with: the colours of its three corners and their texture coordinates.
struct RsmFaceDraw {
    uint32_t colour[3] = {};
    float uv[3][2] = {};
};

/// q0 * w0 + q1 * w1 along the arc from q0 to q1 (the shorter one; not normalised).
RsmRotKey QuatSlerp(float t, const RsmRotKey& q0, const RsmRotKey& q1, int spin);
/// The translation of a position track at a frame (none at or past the last of several keys).
CMatrix SamplePosKeys(const std::vector<RsmPosKey>& keys, int frame);
/// The rotation of a rotation track at a frame (none at or past the last of several keys).
CMatrix SampleRotKeys(const std::vector<RsmRotKey>& keys, int frame);
/// The scale of a scale track: only a single key scales.
CMatrix SampleScaleKeys(const std::vector<RsmScaleKey>& keys);

class C3dNode {
  public:
    C3dNode() = default;
    virtual ~C3dNode();
    C3dNode(const C3dNode&) = delete;
    C3dNode& operator=(const C3dNode&) = delete;

    /// Builds this node and its children from a node record of the model.
    virtual void Load(const C3dModelNode& record);
    /// Corner colours, texture coordinates and ground light of every face, here and below.
    /// `ground` may be none (no map ground: corners keep their own colours).
    virtual void BakeLight(const CMatrix& parent, const vector3d& lightDir, const vector3d& diffuse,
                           const vector3d& ambient, int shadeType, const C3dGround15* ground);
    /// Hands this node's visible triangles, then its children's, to the renderer.
    virtual void Render(const CMatrix& parent, bool mirrored, bool clip);

    /// Poses this node and its children at a frame.
    void Animate(int frame);
    /// Extends an axis-aligned box (min x, y, z, max x, y, z) by every vertex here and below.
    void AccumulateBounds(float box[6], const CMatrix& parent) const;

    C3dPlacedModel* m_owner = nullptr;
    const RsmMesh* m_mesh = nullptr;
    std::string m_name;
    int32_t m_textureCount = 0;
    std::vector<CTexture*> m_textures;
    float m_alpha = 1.0f;
    C3dNode* m_parent = nullptr;
    std::vector<std::unique_ptr<C3dNode>> m_children;
    CMatrix m_local;
    std::vector<RsmPosKey> m_posKeys;
    std::vector<RsmRotKey> m_rotKeys;
    std::vector<RsmScaleKey> m_scaleKeys;
    std::vector<RsmFaceDraw> m_faceDraw;
    std::vector<int32_t> m_groundLit;
};
