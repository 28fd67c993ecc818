/*
 * Moves the camera that follows the player and draws the world through it. FollowPlayer aims at
 * the player, lets Smooth ease the current values towards the wanted ones, lets StepShake disturb
 * them, and then builds the view matrix. RenderScene relies on that matrix: it derives the six
 * planes, collects the leaves of the model tree that are not outside them, and draws models,
 * ground, objects and effects. The two sides also meet in m_frameDrawn, which ties the shake to
 * drawn frames.
 */
#include "world/View.h"

#include "3dlib/Renderer.h"
#include "actor/Player.h"
#include "app/FramePhases.h"
#include "effect/EffectMgr.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/GameMode.h"
#include "mode/game/MacroReportPick.h"
#include "navi/NavigationMgr.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "res/Attr.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateDisplay.h"
#include "world/Ground.h"
#include "world/ModelTree.h"
#include "world/PlacedModel.h"
#include "world/World.h"

#include <cmath>

// RenderScene writes this after the objects and effects have drawn, so during their drawing it
// still holds the earlier value.
vector3d g_viewDirection{0, 0, 1};

namespace {
constexpr float kPi = 3.141592f;
/// The camera distance option the sprite factors are scaled by: no option key, command or setting
/// changes it from 300.
constexpr float kCameraDistance = 300.0f;
/// The companion's marked cell, drawn as a red grid: no command or packet marks one, and (0, 0)
/// draws nothing.
constexpr int kCompanionCellX = 0, kCompanionCellY = 0;

// Gives 0 up to but not including 360: -30 becomes 330. The order counts, as a tiny negative plus
// 360 can round to exactly 360, which the second loop takes to 0.
float Wrap360(float a) {
    while (a < 0.0f)
        a += 360.0f;
    while (a >= 360.0f)
        a -= 360.0f;
    return a;
}

/// The sign-alternating shake offsets; they start at the first shake's amplitudes and keep their
/// state from one shake to the next.
struct ShakeSigns {
    bool started = false;
    float s1 = 0, s2 = 0, s3 = 0;
};
ShakeSigns g_shakeSigns;

/// A random whole number from -2 to 2.
float ShakeStep() { return static_cast<float>(plat::Random() % 5 - 2); }
} // namespace

void CView::Init() {
    m_curLatitude = m_wantLatitude = -45.0f;
    m_curLongitude = m_wantLongitude = 0.0f;
    m_curDistance = m_wantDistance = 300.0f;
    m_curAt = m_wantAt = {};
    m_up = {0, 1, 0};
}

void CView::StartShake(int active, uint32_t duration, float sideAmp, float distanceAmp, float latitudeAmp) {
    m_shakeSide = sideAmp;
    m_shakeDistance = distanceAmp;
    m_shakeLatitude = latitudeAmp;
    m_shakeActive = active;
    m_shakeStart = plat::TimeMs();
    // Durations 0 and 1 stand for 650 and 200 milliseconds; other values are taken as
    // milliseconds.
    m_shakeDuration = duration == 0 ? 650 : duration == 1 ? 200 : duration;
}

void CView::GetViewDirection(vector3d* out) const {
    const vector3d d = m_curAt - m_eye;
    const float len = std::sqrt(Vector3Dot(d, d));
    *out = len > 0.0f ? d * (1.0f / len) : vector3d{0, 0, 1};
}

void CView::Smooth() {
    m_wantLongitude = Wrap360(m_wantLongitude);
    // Turns the short way round: from 350 to 10 the difference is -340, brought to 20, and a tenth
    // of it gives 352.
    float d = m_wantLongitude - m_curLongitude;
    while (d < -180.0f)
        d += 360.0f;
    while (d >= 180.0f)
        d -= 360.0f;
    m_curLongitude = Wrap360(m_curLongitude + d / 10.0f);
    // A tenth of the gap is closed per call, so the speed of the easing depends on how often this
    // runs.
    m_curLatitude += (m_wantLatitude - m_curLatitude) / 10.0f;
    m_curDistance += (m_wantDistance - m_curDistance) / 10.0f;
    if (g_displayState.m_isInstantCamera)
        m_curAt = m_wantAt;
    else
        m_curAt = m_curAt + (m_wantAt - m_curAt) * 0.1f;

    // The sine and cosine are taken at whole degrees. At latitude -45 tangent and cotangent are
    // both about 1; where the sine or cosine is 0, the factor that would divide by it becomes 0.
    const int lat = static_cast<int>(-m_curLatitude);
    const float r = g_renderer && g_renderer->GetYFactor() != 0.0f ? g_renderer->GetYFactor() : 1.0f;
    const float sinLat = GetSin(lat), cosLat = GetCos(lat);
    g_spriteTanFactor = cosLat != 0.0f ? 0.16f * (sinLat / cosLat) / r : 0.0f;
    g_spriteCotFactor = sinLat != 0.0f ? 0.16f * (cosLat / sinLat) / r : 0.0f;
    // Zooming out to a distance of 600 gives 0.5 and halves the depth and zoom factors below.
    const float ratio = m_curDistance != 0.0f ? kCameraDistance / m_curDistance : 0.0f;
    g_spriteDepthFactor =
        std::sin(-m_curLatitude / 180.0f * kPi) / std::sin(45.0f / 180.0f * kPi) * 9e-6f * ratio;
    g_spriteZoomFactor = ratio * 3.6e-5f;
}

void CView::StepShake() {
    if (!m_shakeActive)
        return;
    if (plat::TimeMs() - m_shakeStart >= m_shakeDuration) {
        // Snapping to the wanted values removes the offset the last step left. Longitude needs no
        // reset because the shake does not change it.
        m_curAt = m_wantAt;
        m_curDistance = m_wantDistance;
        m_curLatitude = m_wantLatitude;
        m_shakeActive = 0;
        return;
    }
    // The camera may step more often than it draws; one drawn frame lets one shake step through.
    if (!m_frameDrawn)
        return;
    m_frameDrawn = 0;
    if (!g_shakeSigns.started) {
        g_shakeSigns = {true, m_shakeSide, m_shakeDistance, m_shakeLatitude};
    }
    const int lon = static_cast<int>(m_curLongitude);
    float r = ShakeStep();
    // The push is along the camera's sideways axis: at longitude 0 it moves x alone. With s1 = 2
    // and a random step of -1 it is -0.1 + 2 = 1.9, and the sign flipped below sends the next push
    // the other way.
    m_curAt.x += GetCos(lon) * (r / 10.0f + g_shakeSigns.s1);
    r = ShakeStep();
    m_curAt.z -= GetSin(lon) * (r / 10.0f + g_shakeSigns.s1);
    g_shakeSigns.s1 = -g_shakeSigns.s1;
    r = ShakeStep();
    m_curDistance += r / 10.0f + g_shakeSigns.s2;
    g_shakeSigns.s2 = -g_shakeSigns.s2;
    r = ShakeStep();
    m_curLatitude += r / 15.0f + g_shakeSigns.s3;
    g_shakeSigns.s3 = -g_shakeSigns.s3;
}

void CView::BuildViewMatrix() {
    CMatrix m;
    m.MakeXRotation(m_curLatitude / 180.0f * kPi);
    m.RotateY(m_curLongitude / 180.0f * kPi);
    m_eye = m.Transform({0, 0, -m_curDistance}) + m_curAt;
    if (m_world && m_world->m_attr) {
        const float g = m_world->m_attr->GetHeight(m_eye.x, m_eye.z);
        // y grows downwards, so a smaller ground value means the eye is under the ground. With
        // ground at -30, an eye at -20 is raised to -30. This comes before MakeView so that the
        // matrix uses the corrected eye.
        if (g < m_eye.y)
            m_eye.y = g;
    }
    m_viewMatrix.MakeView(m_eye, m_curAt, m_up);
    m_invViewMatrix.Invert(m_viewMatrix);
}

void CView::FollowPlayer() {
    // A world whose load failed has no player to follow and no ground to keep the eye above.
    if (!m_world || !m_world->m_player || !m_world->m_ground)
        return;
    m_wantAt = m_world->m_player->m_pos;
    Smooth();
    StepShake();
    BuildViewMatrix();
}

void CView::BuildFrustum() {
    const float a = g_renderer ? g_renderer->m_hratio : 1.0f, b = g_renderer ? g_renderer->m_vratio : 1.0f;
    // Each plane is positive on its visible side; the last two keep view depth between 10 and
    // 1500. The normals of the four side planes are not unit length, which TestBox allows because
    // both numbers it compares scale alike.
    const float view[6][4] = {{-a, 0, 1, 0}, {a, 0, 1, 0},   {0, -b, 1, 0},
                              {0, b, 1, 0},  {0, 0, 1, -10}, {0, 0, -1, 1500}};
    // A view-space plane (n, d) is n . (p V) + d = 0 for a world point p: its world normal is
    // V's rotation times n, its distance d plus n . the translation.
    const CMatrix& v = m_viewMatrix;
    for (int i = 0; i < 6; ++i) {
        const float* p = view[i];
        const vector3d n{v.m00 * p[0] + v.m01 * p[1] + v.m02 * p[2],
                         v.m10 * p[0] + v.m11 * p[1] + v.m12 * p[2],
                         v.m20 * p[0] + v.m21 * p[1] + v.m22 * p[2]};
        const float d = v.t0 * p[0] + v.t1 * p[1] + v.t2 * p[2] + p[3];
        m_frustum.m_planes[i][0] = n.x;
        m_frustum.m_planes[i][1] = n.y;
        m_frustum.m_planes[i][2] = n.z;
        m_frustum.m_planes[i][3] = d;
        m_frustum.m_normals[i] = n;
    }
}

CFrustumTest CView::TestBox(const vector3d& centre, const vector3d axes[3], const float half[3]) const {
    bool crossing = false;
    for (int i = 0; i < 6; ++i) {
        const vector3d& n = m_frustum.m_normals[i];
        const float e = Vector3Dot(n, centre) + m_frustum.m_planes[i][3];
        // r is how far the box reaches along the normal. For the near plane and a reach of 8, a
        // centre at depth 25 gives e = 15, inside; depth 15 gives 5, crossing; depth 0 gives -10,
        // outside.
        const float r = std::fabs(Vector3Dot(n, axes[0])) * half[0] +
                        std::fabs(Vector3Dot(n, axes[1])) * half[1] +
                        std::fabs(Vector3Dot(n, axes[2])) * half[2];
        if (e > r)
            continue;
        if (e > -r) {
            crossing = true;
            continue;
        }
        return CFrustumTest::Outside;
    }
    // A box beyond a corner of the view can be outside no single plane and still count as
    // crossing, so the answer errs towards drawing.
    return crossing ? CFrustumTest::Crossing : CFrustumTest::Inside;
}

CFrustumTest CView::TestNode(const CModelTreeNode& node) const {
    static const vector3d kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float half[3] = {node.m_halfSize.x, node.m_halfSize.y, node.m_halfSize.z};
    return TestBox(node.m_centre, kAxes, half);
}

CFrustumTest CView::TestModel(const C3dPlacedModel& model) const {
    return TestBox(model.m_boxCentre, model.m_boxAxes, model.m_boxHalfSize);
}

void CView::Collect(const CModelTreeNode& node, int depth, CFrustumTest answer) {
    if (depth >= CModelTreeNode::kMaxDepth || node.IsLeaf()) {
        (answer == CFrustumTest::Inside ? m_frustum.m_inside : m_frustum.m_crossing).push_back(&node);
        return;
    }
    for (const auto& c : node.m_children) {
        if (!c)
            continue;
        // Children are taken to lie within their node, so below a node that is wholly inside no
        // further tests are made.
        if (answer == CFrustumTest::Inside) {
            Collect(*c, depth + 1, CFrustumTest::Inside);
            continue;
        }
        const CFrustumTest t = TestNode(*c);
        if (t != CFrustumTest::Outside)
            Collect(*c, depth + 1, t);
    }
}

void CView::CollectLeaves() {
    m_frustum.m_inside.clear();
    m_frustum.m_crossing.clear();
    if (!m_world)
        return;
    for (const auto& c : m_world->m_modelTree.m_children) {
        if (!c)
            continue;
        const CFrustumTest t = TestNode(*c);
        if (t != CFrustumTest::Outside)
            Collect(*c, 1, t);
    }
}

void CView::RenderScene() {
    m_frameDrawn = 1;
    if (!m_world || !m_world->m_ground || !g_renderer)
        return;
    C3dGround* ground = m_world->m_ground;
    BuildFrustum();
    CollectLeaves();
    const int frame = g_renderer->m_curFrame;
    CGameMode* mode = m_world->m_mode;
    const int ticksDue = mode ? g_frameTicks : 0;
    auto range = [](const CModelTreeNode& n) {
        return CCellRange{n.m_tileRange[0], n.m_tileRange[1], n.m_tileRange[2], n.m_tileRange[3]};
    };
    // Crossing leaves go first: a model filed in both kinds of leaf must be tested and clipped,
    // and m_lastDrawnFrame then makes the inside pass skip it.
    for (const CModelTreeNode* leaf : m_frustum.m_crossing) {
        for (C3dPlacedModel* m : leaf->m_models) {
            if (m->m_lastDrawnFrame == frame)
                continue;
            if (ticksDue > 0)
                m->Animate();
            const CFrustumTest t = TestModel(*m);
            if (t != CFrustumTest::Outside)
                m->Render(m_viewMatrix, t == CFrustumTest::Crossing);
            // Set even for a model that was outside, or the next crossing leaf holding it would
            // test it again and could animate it twice.
            m->m_lastDrawnFrame = frame;
        }
        ground->DrawCellsWithWater(m_viewMatrix, range(*leaf), true);
    }
    for (const CModelTreeNode* leaf : m_frustum.m_inside) {
        for (C3dPlacedModel* m : leaf->m_models) {
            if (m->m_lastDrawnFrame == frame)
                continue;
            m->Render(m_viewMatrix, false);
            m->m_lastDrawnFrame = frame;
        }
        ground->DrawCellsWithWater(m_viewMatrix, range(*leaf), false);
    }
    g_navigationMgr.DrawGuidance(m_viewMatrix);
    DrawMacroReportArea(*ground, m_viewMatrix);
    if (mode && !mode->m_mouseCellHidden)
        ground->DrawGrid(m_viewMatrix, mode->m_mouseCellX, mode->m_mouseCellY, mode->m_mouseCellColour);
    int shopX = -1, shopY = -1;
    if (mode && mode->GetShopPlaceCell(&shopX, &shopY))
        ground->DrawGrid(m_viewMatrix, shopX, shopY, CGameMode::kShopPlaceTint);
    if (g_companionState.m_isHomunPresent && kCompanionCellX != 0 && kCompanionCellY != 0)
        ground->DrawGrid(m_viewMatrix, kCompanionCellX, kCompanionCellY, 0xFEFF0000u);
    MarkFramePhase(FramePhase::Actors);
    for (CGameObject* o : m_world->m_objectList)
        o->Render(m_viewMatrix);
    MarkFramePhase(FramePhase::Effects);
    if (CEffectMgr* effects = g_effectMgr)
        effects->Render();
    MarkFramePhase(FramePhase::World);
    vector3d dir;
    GetViewDirection(&dir);
    g_viewDirection = dir;
    // The lists hold plain pointers into the model tree, so they are emptied here and none is kept
    // after the call.
    m_frustum.m_inside.clear();
    m_frustum.m_crossing.clear();
    ground->BeginFrame(m_viewMatrix);
}
