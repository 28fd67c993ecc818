#pragma once
/// The camera of the game mode and the entry of scene drawing: it orbits a look-at point that
/// follows the local player, eases toward the wanted angles and distance each tick, shakes on
/// request, and once per drawn frame draws the visible leaves of the model tree (models and
/// ground), the cell markers, the scene objects and the effects.
#include "3dlib/Matrix.h"

#include <cstdint>
#include <vector>

class CModelTreeNode;
class C3dPlacedModel;
class CWorld;

/// The view frustum in world space and the leaves collected in it.
struct CViewFrustum {
    std::vector<const CModelTreeNode*> m_inside;
    std::vector<const CModelTreeNode*> m_crossing;
    float m_planes[6][4] = {};
    vector3d m_normals[6];
};

/// Result of a box test against the frustum.
enum class CFrustumTest { Outside, Crossing, Inside };

class CView {
  public:
    CView() = default;
    virtual ~CView() = default;
    virtual void Init();
    virtual void Reserved() {}
    virtual void RenderScene();
    virtual void FollowPlayer();

    void AddLongitude(float delta) { m_wantLongitude += delta; }
    void AddLatitude(float delta) { m_wantLatitude += delta; }
    void AddDistance(float delta) { m_wantDistance += delta; }
    /// Duration 0 gives 650 ms, 1 gives 200 ms, anything else itself.
    void StartShake(int active, uint32_t duration, float sideAmp, float distanceAmp, float latitudeAmp);
    void GetViewDirection(vector3d* out) const;
    const CMatrix& GetViewMatrix() const { return m_viewMatrix; }

    /// Tests a box (centre, three unit axes, half sizes) against the frustum's six planes.
    CFrustumTest TestBox(const vector3d& centre, const vector3d axes[3], const float half[3]) const;
    CFrustumTest TestNode(const CModelTreeNode& node) const;
    CFrustumTest TestModel(const C3dPlacedModel& model) const;
    /// The six planes in world space, from the renderer's slopes and the view matrix.
    void BuildFrustum();
    void CollectLeaves();

    void Smooth();
    void StepShake();
    void BuildViewMatrix();

    float m_shakeSide = 0, m_shakeDistance = 0, m_shakeLatitude = 0;
    int m_shakeActive = 0;
    uint32_t m_shakeStart = 0;
    uint32_t m_shakeDuration = 0;
    vector3d m_curAt;
    float m_curLatitude = 0, m_curLongitude = 0, m_curDistance = 0;
    vector3d m_wantAt;
    float m_wantLatitude = 0, m_wantLongitude = 0, m_wantDistance = 0;
    vector3d m_eye;
    vector3d m_up{0, 1, 0};
    CMatrix m_viewMatrix;
    CMatrix m_invViewMatrix;
    CViewFrustum m_frustum;
    CWorld* m_world = nullptr;

    /// Raised by each drawn frame, lowered by the shake step that follows it.
    int m_frameDrawn = 0;

  private:
    void Collect(const CModelTreeNode& node, int depth, CFrustumTest answer);
};

/// The camera's view direction after the last drawn frame (the renderer's copy).
extern vector3d g_viewDirection;
