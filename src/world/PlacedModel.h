#pragma once
/// One static model standing in the scene: an instance of a model resource with its own place,
/// turn and scale, node tree, animation state, and the boxes through which the camera culls it
/// and the model tree files it.
#include "3dlib/Matrix.h"

#include <cstdint>
#include <memory>
#include <string>

class C3dGround15;
class C3dModelRes;
class C3dNode;

class C3dPlacedModel {
  public:
    C3dPlacedModel();
    ~C3dPlacedModel();
    C3dPlacedModel(const C3dPlacedModel&) = delete;
    C3dPlacedModel& operator=(const C3dPlacedModel&) = delete;

    /// Frames advanced per step are a third of the speed times 100.
    void SetAnimSpeed(float s);
    void SetPosition(const vector3d& p);
    void SetRotation(const vector3d& r);
    void SetScale(const vector3d& s);
    /// Builds the node tree, poses it at frame 0 and computes the bounds. The resource must have
    /// a node record.
    void AttachResource(const C3dModelRes& resource);
    void SetFrame(int f);
    /// One animation step: poses the tree at the current frame, then advances it.
    void Animate();
    void UpdateMatrices();
    void Render(const CMatrix& view, bool clip);
    /// Bakes the light once; `ground` gives the ground light under the corners (may be none).
    void ApplyLight(const vector3d& lightDir, const vector3d& diffuse, const vector3d& ambient,
                    const C3dGround15* ground);
    /// True when an odd number of the scale values is negative.
    bool IsMirrored() const;
    /// Marks the model, with every node of its tree, as standing between the camera and the
    /// player in the renderer's current frame: it draws half transparent in that frame.
    void MarkSeeThrough();
    /// True when the model was marked in the renderer's current frame.
    bool IsSeeThrough() const;

    std::unique_ptr<C3dNode> m_root;
    std::string m_name;
    vector3d m_position;
    vector3d m_rotation;
    vector3d m_scale{1, 1, 1};
    int32_t m_shadeType = 0;
    int32_t m_frame = 0;
    int32_t m_animMode = 2;
    int32_t m_animLength = 0;
    float m_animSpeed = 0.0f;
    CMatrix m_modelMatrix;
    vector3d m_centreOffset;
    int32_t m_dirty = 1;
    float m_boxHalfSize[3] = {};
    vector3d m_boxCentre;
    vector3d m_boxAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    vector3d m_worldMin;
    vector3d m_worldMax;
    int32_t m_lastDrawnFrame = 0;
    /// The renderer frame the model was last marked in; a mark lasts that one frame, so a model
    /// the player has walked out from behind is solid again at once.
    int32_t m_seeThroughFrame = -1;

  private:
    /// Scale, then the turns about Y, X and Z.
    CMatrix Orientation() const;
};
