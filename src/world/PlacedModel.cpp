/*
 * Turns a model resource and a placement into one instance that can be drawn, lit and culled.
 * AttachResource builds and measures the node tree with the placement held at that moment, so
 * position, rotation and scale must be set before it. A later setter stores its value and raises
 * m_dirty, and Render and ApplyLight then rebuild the model matrix; the boxes are not rebuilt with
 * it.
 */
#include "world/PlacedModel.h"

#include "3dlib/Renderer.h"
#include "base/Numbers.h"
#include "res/Model.h"
#include "world/Node.h"

#include <algorithm>
#include <cmath>

namespace {
float Radians(float degrees) { return degrees / 180.0f * 3.141592f; }
} // namespace

C3dPlacedModel::C3dPlacedModel() = default;
C3dPlacedModel::~C3dPlacedModel() = default;

void C3dPlacedModel::SetAnimSpeed(float s) { m_animSpeed = s == 0.0f ? 0.0f : s / 3.0f; }

void C3dPlacedModel::SetPosition(const vector3d& p) {
    m_position = p;
    m_dirty = 1;
}
void C3dPlacedModel::SetRotation(const vector3d& r) {
    m_rotation = r;
    m_dirty = 1;
}
void C3dPlacedModel::SetScale(const vector3d& s) {
    m_scale = s;
    m_dirty = 1;
}

// Two negative scales cancel out: (-1, -1, 1) is a half turn about Z and keeps the winding of the
// faces, while (-1, 1, 1) reverses it.
bool C3dPlacedModel::IsMirrored() const {
    const int negative = (m_scale.x < 0) + (m_scale.y < 0) + (m_scale.z < 0);
    return negative % 2 == 1;
}

void C3dPlacedModel::MarkSeeThrough() {
    if (g_renderer)
        m_seeThroughFrame = g_renderer->m_curFrame;
}

bool C3dPlacedModel::IsSeeThrough() const {
    return g_renderer && m_seeThroughFrame == g_renderer->m_curFrame;
}

CMatrix C3dPlacedModel::Orientation() const {
    CMatrix m;
    m.MakeScale(m_scale.x, m_scale.y, m_scale.z);
    m.RotateY(Radians(m_rotation.y));
    m.RotateX(Radians(m_rotation.x));
    m.RotateZ(Radians(m_rotation.z));
    return m;
}

// Points are row vectors, so the centre offset applies first, then scale and turns, and the
// position last. The model thus turns about its centred foot.
void C3dPlacedModel::UpdateMatrices() {
    CMatrix m;
    m.MakeTranslate(m_centreOffset.x, m_centreOffset.y, m_centreOffset.z);
    m_modelMatrix.Multiply(m, Orientation());
    m_modelMatrix.Translate(m_position);
    m_dirty = 0;
}

void C3dPlacedModel::AttachResource(const C3dModelRes& resource) {
    m_root = std::make_unique<C3dNode>();
    m_root->m_owner = this;
    m_shadeType = resource.m_shadeType;
    m_animLength = resource.m_numFrames;
    if (!resource.m_objectList.empty())
        m_root->Load(*resource.m_objectList.front());
    m_root->Animate(0);
    m_dirty = 1;
    float box[6] = {100000, 100000, 100000, -100000, -100000, -100000};
    m_root->AccumulateBounds(box, CMatrix::Identity());
    const vector3d lo{box[0], box[1], box[2]}, hi{box[3], box[4], box[5]};
    // y grows downwards, so hi.y is the foot. A box from (-10, -40, 0) to (30, 5, 20) gives (-10,
    // -5, -10): centred in x and z, standing on its position.
    m_centreOffset = {-(lo.x + hi.x) / 2.0f, -hi.y, -(lo.z + hi.z) / 2.0f};
    UpdateMatrices();
    m_worldMin = {100000, 100000, 100000};
    m_worldMax = {-100000, -100000, -100000};
    vector3d corner[8];
    for (int k = 0; k < 8; ++k) {
        // The bits of k choose the corner: k = 5 is (hi.x, lo.y, hi.z). Corners 0 and 7 are
        // opposite, so their midpoint stays the centre however the box is turned.
        const vector3d c{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
        corner[k] = m_modelMatrix.Transform(c);
        m_worldMin = {std::min(m_worldMin.x, corner[k].x), std::min(m_worldMin.y, corner[k].y),
                      std::min(m_worldMin.z, corner[k].z)};
        m_worldMax = {std::max(m_worldMax.x, corner[k].x), std::max(m_worldMax.y, corner[k].y),
                      std::max(m_worldMax.z, corner[k].z)};
    }
    m_boxCentre = (corner[0] + corner[7]) * 0.5f;
    m_boxHalfSize[0] = std::fabs(m_scale.x * (hi.x - lo.x)) / 2.0f;
    m_boxHalfSize[1] = std::fabs(m_scale.y * (hi.y - lo.y)) / 2.0f;
    m_boxHalfSize[2] = std::fabs(m_scale.z * (hi.z - lo.z)) / 2.0f;
    const CMatrix o = Orientation();
    // Each row is a model axis after scale and turn, its length the absolute scale. That scale is
    // already in the half sizes, so the axes are brought to unit length.
    const vector3d rows[3] = {{o.m00, o.m01, o.m02}, {o.m10, o.m11, o.m12}, {o.m20, o.m21, o.m22}};
    static const vector3d kUnit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        const float len = std::sqrt(Vector3Dot(rows[i], rows[i]));
        // A zero scale flattens the axis; the unit axis keeps the box tests free of NaNs.
        m_boxAxes[i] = len > 0.0f ? rows[i] * (1.0f / len) : kUnit[i];
    }
    m_dirty = 1;
}

// Poses the tree without changing m_frame, so the next Animate goes on from its own frame.
void C3dPlacedModel::SetFrame(int f) {
    if (m_root)
        m_root->Animate(f);
    m_dirty = 1;
}

void C3dPlacedModel::Animate() {
    if (m_animMode != 1 && m_animMode != 2)
        return;
    if (m_root)
        m_root->Animate(m_frame);
    m_dirty = 1;
    // The speed and the frame count come from files: near the end of a long animation the sum
    // passes the int range, where a plain cast is undefined; it is held to the range instead.
    const int next = FloatToInt(static_cast<float>(m_frame) + m_animSpeed * 100.0f);
    if (m_animMode == 1) {
        // Mode 1 plays once: a step that would reach the length is dropped and m_frame stays.
        if (next < m_animLength)
            m_frame = next;
        return;
    }
    // A negative frame count from a file loops on one frame, as a count of 0 does.
    if (m_animLength <= 0)
        m_animLength = 1;
    // Mode 2 loops and keeps the overshoot: frame 95 with m_animSpeed at 0.1 gives 105, and a
    // length of 100 wraps it to 5.
    m_frame = next >= m_animLength ? next % m_animLength : next;
}

void C3dPlacedModel::Render(const CMatrix& view, bool clip) {
    if (!m_root)
        return;
    if (m_dirty)
        UpdateMatrices();
    CMatrix m;
    m.Multiply(m_modelMatrix, view);
    m_root->Render(m, IsMirrored(), clip);
}

void C3dPlacedModel::ApplyLight(const vector3d& lightDir, const vector3d& diffuse, const vector3d& ambient,
                                const C3dGround15* ground) {
    if (!m_root)
        return;
    if (m_dirty)
        UpdateMatrices();
    m_root->BakeLight(m_modelMatrix, lightDir, diffuse, ambient, m_shadeType, ground);
}
