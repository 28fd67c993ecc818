/*
 * Draws and animates actors whose body is a Granny skeletal model, and the corpses they leave.
 * SetJobLook loads the model, makes an instance and sizes the mesh buffers; SetAction then starts
 * an animation, AdvanceClock moves the pose on, and Render sends the posed meshes through
 * DrawMeshes to the renderer. The clock is advanced from both ProcessMotion and Render, which
 * share one last-read time. A corpse has its own instance, buffers and control, so it does not
 * depend on the actor that left it.
 */
#include "actor/GrannyActor.h"

#include "3dlib/Texture.h"
#include "actor/GameActorInternal.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "res/BitmapRes.h"
#include "res/GrannyModelRes.h"
#include "res/ResMgr.h"
#include "state/GameStateParty.h"
#include "world/View.h"
#include "world/Weather.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gr = plat::granny;
using namespace actor_detail;

namespace {

constexpr float kPi = 3.141592f;
constexpr float kDegree = kPi / 180.0f;
constexpr int kEmblemSide = 24;

// Gives null when the resource is not a Granny model, so callers test the result before use.
C3dGrannyModelRes* LoadModel(const std::string& name) {
    return dynamic_cast<C3dGrannyModelRes*>(InstanceCResMgr().Get(name.c_str()));
}

/// X turned by 90 degrees for a model named with "90" (it was exported standing), else by 180;
/// then the yaw about the vertical axis; then the position.
CMatrix ModelMatrix(const std::string& name, float yaw, const vector3d& at) {
    CMatrix rx, ry, t, m;
    rx.MakeXRotation((name.find("90") != std::string::npos ? 90.0f : 180.0f) * kDegree);
    ry.MakeYRotation((yaw + 180.0f) * kDegree);
    t.MakeTranslate(at.x, at.y, at.z);
    // The order matters: the turns come before the shift, so the model turns about its own origin
    // and not about the world's.
    m.Multiply(rx, ry);
    CMatrix out;
    out.Multiply(m, t);
    return out;
}

/// A direction (no translation) through a matrix, normalised.
vector3d Direction(const CMatrix& m, const vector3d& d) {
    vector3d r{d.x * m.m00 + d.y * m.m10 + d.z * m.m20, d.x * m.m01 + d.y * m.m11 + d.z * m.m21,
               d.x * m.m02 + d.y * m.m12 + d.z * m.m22};
    // A zero vector is returned as it is, which avoids a division by zero.
    const float len = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return len > 0.0f ? r * (1.0f / len) : r;
}

// The twelve floats are three rows of the rotation part, then the translation in places 9 to 11.
CMatrix MeshMatrix(const float m[12]) {
    CMatrix r;
    r.m00 = m[0], r.m01 = m[1], r.m02 = m[2];
    r.m10 = m[3], r.m11 = m[4], r.m12 = m[5];
    r.m20 = m[6], r.m21 = m[7], r.m22 = m[8];
    r.t0 = m[9], r.t1 = m[10], r.t2 = m[11];
    return r;
}

// The light's share is clamped to 0..1, so faces turned away get the base brightness and not less.
// Model runs from 127 to 255 and Bright from 155 to 255: at a share of 0.5 they give 191 and 205.
// The result is grey, with the pass's alpha on top.
uint32_t Shade(const gr::PNT332Vertex& v, const vector3d& light, GrannyShade shade, uint8_t alpha) {
    const float dot = v.normal[0] * light.x + v.normal[1] * light.y + v.normal[2] * light.z;
    const float n = std::clamp(dot, 0.0f, 1.0f);
    const uint32_t b = shade == GrannyShade::Model ? static_cast<uint32_t>(static_cast<int>(n * 128.0f + 127.0f))
                                                   : static_cast<uint32_t>(static_cast<int>(n * 100.0f + 155.0f));
    return static_cast<uint32_t>(alpha) << 24 | b << 16 | b << 8 | b;
}

// Holds plain pointers and owns nothing. It is built on the stack for one Render call, and what it
// points to must last through DrawMeshes.
struct DrawPass {
    C3dGrannyModelRes* model;
    CGrannyMeshBuffers* meshes;
    const CMatrix* view;
    CMatrix modelMatrix;
    vector3d light;
    GrannyShade shade;
    uint8_t alpha;
    bool meshMatrix;      ///< the mesh's own bone matrix goes first
    bool needsTexture;    ///< a mesh without texture is skipped before projection
    CTexture* mesh1Texture = nullptr; ///< the flag's emblem
};

/// Projects every triangle of every mesh into the model's buffers and hands them to the
/// renderer; `onMesh` sees each drawn mesh's vertices.
template <class OnMesh> void DrawMeshes(const DrawPass& p, OnMesh onMesh) {
    // The buffers were sized by Build; the smaller count keeps the loop inside them if the two
    // differ.
    const int count = std::min(p.model->GetMeshCount(), static_cast<int>(p.meshes->rps.size()));
    for (int i = 0; i < count; ++i) {
        auto& buffer = p.meshes->verts[static_cast<size_t>(i)];
        // The buffer must be set before GetMesh, because the deformed vertices are written there.
        // Its size is passed in bytes, not in vertices.
        p.model->SetDeformBuffer(buffer.data(), buffer.size() * sizeof(gr::PNT332Vertex));
        CTexture* tex = nullptr;
        const uint16_t* indices = nullptr;
        int triangles = 0;
        float mm[12];
        const gr::PNT332Vertex* v = p.model->GetMesh(i, &tex, &indices, &triangles, mm, nullptr);
        if (!v || (p.needsTexture && !tex))
            continue;
        if (i == 1 && p.mesh1Texture)
            tex = p.mesh1Texture;
        CMatrix m;
        // The mesh's own matrix comes before the model's, and the view last. The flag leaves the
        // first step out.
        if (p.meshMatrix) {
            CMatrix withModel;
            withModel.Multiply(MeshMatrix(mm), p.modelMatrix);
            m.Multiply(withModel, *p.view);
        } else {
            m.Multiply(p.modelMatrix, *p.view);
        }
        auto& out = p.meshes->projected[static_cast<size_t>(i)];
        // Three corners per triangle, cut to the slots Build made, so a larger count cannot write
        // past the end.
        const int n = std::min(triangles * 3, static_cast<int>(out.size()));
        for (int k = 0; k < n; ++k) {
            // The index list is unrolled: a vertex shared by several triangles is projected once
            // for each corner that names it.
            const gr::PNT332Vertex& src = v[indices[k]];
            TLVertex& dst = out[static_cast<size_t>(k)];
            g_renderer->ProjectVertex(vector3d{src.position[0], src.position[1], src.position[2]}, m, &dst);
            dst.u = src.uv[0];
            dst.v = src.uv[1];
            dst.diffuse = Shade(src, p.light, p.shade, p.alpha);
        }
        // The entry and its vertices lie in the actor's or corpse's buffers, not on this stack, so
        // the pointer given to AddRP stays good after the return. Rebuilding or clearing the
        // buffers ends that.
        RPVertices& rp = p.meshes->rps[static_cast<size_t>(i)];
        rp.verts = out.data();
        rp.numVerts = n;
        rp.tex = tex;
        onMesh(i, v);
        // Such a mesh has already been projected and shown to onMesh; only the hand-over to the
        // renderer is left out.
        if (!p.needsTexture && !tex)
            continue;
        g_renderer->AddRP(&rp, 0);
    }
}

} // namespace

// ---------------------------------------------------------------- buffers

void CGrannyMeshBuffers::Build(C3dGrannyModelRes& model) {
    // One slot per mesh of this model, however many it has.
    const size_t meshes = static_cast<size_t>(std::max(model.GetMeshCount(), 0));
    // Replaces all three lists, so pointers into the earlier buffers are no longer valid
    // afterwards.
    verts.assign(meshes, {});
    projected.assign(meshes, {});
    rps.assign(meshes, RPVertices{});
    for (size_t i = 0; i < meshes; ++i) {
        const int corners = model.GetTriangleCount(static_cast<int>(i)) * 3;
        // The model deforms its whole vertex list into the buffer, which may hold more vertices
        // than the triangles name.
        const int deformed = std::max(corners, model.GetVertexCount(static_cast<int>(i)));
        // A mesh of 10 triangles and 40 vertices gets 40 places here but 30 projected ones, one
        // for each corner.
        verts[i].assign(static_cast<size_t>(deformed), gr::PNT332Vertex{});
        projected[i].assign(static_cast<size_t>(corners), TLVertex{});
    }
}

// ---------------------------------------------------------------- the actor

C3dGrannyGameActor::C3dGrannyGameActor(const char* modelName) : m_modelName(modelName ? modelName : "") {}

C3dGrannyGameActor::~C3dGrannyGameActor() {
    FreeModel();
    // Made by CreateTexture, outside the texture table: the actor frees it itself.
    delete m_emblemTex;
}

// The controls go before the instance they play on. Everything is set to null or emptied, so a
// second call does nothing; SetJobLook relies on this to change the model, and the destructor to
// clean up. m_model is left alone, as it comes from the resource manager.
void C3dGrannyGameActor::FreeModel() {
    for (gr::Control*& c : m_controls) {
        if (c)
            gr::Current().FreeControl(c);
        c = nullptr;
    }
    if (m_instance)
        gr::Current().FreeModelInstance(m_instance);
    m_instance = nullptr;
    m_meshes = {};
}

// Unlisted actions fall back to 0, the stand. SetAction uses the result as an index into
// m_controls, so that array needs a place for the highest value, 12.
int C3dGrannyGameActor::AnimationOfAction(int action) {
    switch (action) {
    case 8:
        return 1;
    case 80:
    case 88:
        return 2;
    case 64:
        return 3;
    case 48:
        return 4;
    case 24:
        return 5;
    case 32:
        return 11;
    case 40:
        return 12;
    default:
        return 0;
    }
}

void C3dGrannyGameActor::SetJobLook(int job, int sex, int /*flag*/) {
    SetJob(job);
    SetSex(sex);
    // The old instance must be freed before m_modelName is loaded again, since the pointers to it
    // are overwritten next.
    FreeModel();
    m_model = LoadModel(m_modelName);
    if (m_model && m_model->GetModel())
        m_instance = gr::Current().InstantiateModel(m_model->GetModel());
    if (m_model)
        m_meshes.Build(*m_model);
    // Starts the clock now, so the first AdvanceClock does not count the time before the model was
    // there.
    m_clockLast = gr::Current().GetSystemSeconds();
    m_animTime = 0;
    if (job == 1181 || job == 1284) {
        m_modelKind = 1;
        // Written into the model resource itself, not into the actor.
        if (m_model)
            m_model->m_boundWidth = m_model->m_boundHeight = 30.0f;
    } else if (job == 722) {
        // Kind 2 is the flag, which Render draws with the guild's emblem. If the emblem file is
        // not there yet, the current mode is asked to request it.
        m_modelKind = 2;
        const std::string emblem = g_partyState.GetEmblemFileName(GetGuildId(), GetEmblemVersion());
        if (!InstanceCResMgr().IsExist(emblem.c_str()) && g_modeMgr.m_mode)
            g_modeMgr.m_mode->SendMsg(modemsg::kGuildEmblemRequest, GetGuildId(), 0, 0);
    } else {
        m_modelKind = 0;
    }
}

// The action number becomes an animation index, kept as both state and animation; action 80, for
// example, gives 2. All controls are stopped first, so no earlier animation mixes with the new
// one.
void C3dGrannyGameActor::SetAction(int action, int /*ignored*/, int playMode) {
    const int index = AnimationOfAction(action);
    m_stateId = index;
    m_animIndex = index;
    for (gr::Control*& c : m_controls) {
        if (c && m_model)
            m_model->StopAnimation(c);
        c = nullptr;
    }
    m_animTime = 0;
    // Only play mode 1 passes 1; any other mode passes 0, the value AdvanceClock also uses for the
    // looping stand.
    if (m_model)
        m_controls[static_cast<size_t>(index)] =
            m_model->PlayAnimation(index, m_instance, nullptr, playMode == 1 ? 1 : 0);
}

// Returns true only in the call that ends an attack. The time added is what has passed since the
// last call from either caller, times the rate: 0.05 seconds at rate 2 moves the animation on by
// 0.1.
bool C3dGrannyGameActor::AdvanceClock(float rate) {
    gr::Runtime& rt = gr::Current();
    m_clockNow = rt.GetSystemSeconds();
    m_animTime += rt.GetSecondsElapsed(m_clockLast, m_clockNow) * rate;
    if (m_model)
        m_model->UpdatePose(m_animTime, m_instance);
    m_clockLast = m_clockNow;
    gr::Control* attack = m_controls[2];
    // Goes on only if animation 2 is current, has a control and has no time left.
    if (m_animIndex != 2 || !attack || rt.GetControlDurationLeft(attack) > 0.0f)
        return false;
    // The attack has played: back to the looping stand.
    m_animIndex = 0;
    if (m_model)
        m_controls[0] = m_model->PlayAnimation(0, m_instance, m_controls[0], 0);
    return true;
}

int C3dGrannyGameActor::ProcessMotion() {
    // Every state that waits for its action ends at once, the attack only with the next state.
    m_isMotionFinished = m_stateId != ACTOR_ATTACK ? 1 : 0;
    // Speeds between 0 and 1 quicken the attack: 0.5 gives a rate of 4. Setting the speed to 1
    // once the attack has played switches this branch off. The lower bound also keeps the division
    // away from zero.
    if (m_stateId == ACTOR_ATTACK && m_attackMotionSpeed < 1.0f && m_attackMotionSpeed > 0.0f)
        if (AdvanceClock(2.0f / m_attackMotionSpeed))
            m_attackMotionSpeed = 1.0f;
    return 0;
}

bool C3dGrannyGameActor::OnProcess() {
    // Runs before ProcessState, so the states see the motion flag of this tick.
    ProcessMotion();
    ProcessOptionEffects();
    UpdateOverheadWindows();
    ProcessDelayedMsgs();
    const bool result = ProcessState();
    // Going through int drops the fraction: 365.7 becomes 5.
    if (m_rotation > 360.0f)
        m_rotation = static_cast<float>(static_cast<int>(m_rotation) % 360);
    // On the first tick the model takes its facing at once, with no visible turn.
    if (m_isFirstProcess) {
        m_modelYaw = 180.0f - m_rotation;
        m_isFirstProcess = 0;
        return result;
    }
    // Turn 6 degrees a tick the shorter way, until within 12 degrees of the facing.
    const int target = static_cast<int>(180.0f - static_cast<float>(static_cast<int>(m_rotation)));
    if (m_modelYaw > 360.0f)
        m_modelYaw = static_cast<float>(static_cast<int>(m_modelYaw) % 360);
    else if (m_modelYaw < 0.0f)
        m_modelYaw += 360.0f;
    // The difference is brought to 0..359, and the half it falls in gives the direction. From yaw
    // 350 to target 10 it is 340, so the yaw grows and turns 20 degrees up, not 340 down.
    int d = static_cast<int>(m_modelYaw - static_cast<float>(target));
    if (d > 360 || d < -360)
        d %= 360;
    if (d < 0)
        d += 360;
    if (d > 12)
        m_modelYaw += d < 180 ? -6.0f : 6.0f;
    return result;
}

// Made at the flag's first Render and kept from then on. If the texture cannot be created the
// pointer stays null, and the next Render tries again.
void C3dGrannyGameActor::MakeEmblemTexture() {
    if (m_emblemTex)
        return;
    m_emblemTex = g_texMgr.CreateTexture(kEmblemSide, kEmblemSide, TF_A8R8G8B8);
    if (!m_emblemTex)
        return;
    // Starts with zero in every pixel, alpha included, and stays so when there is no emblem file
    // to read.
    std::vector<uint32_t> pixels(kEmblemSide * kEmblemSide, 0u);
    const std::string name = g_partyState.GetEmblemFileName(GetGuildId(), GetEmblemVersion());
    if (InstanceCResMgr().IsExist(name.c_str()))
        if (auto* bmp = dynamic_cast<CBitmapRes*>(InstanceCResMgr().Get(name.c_str())))
            for (int y = 0; y < kEmblemSide; ++y)
                for (int x = 0; x < kEmblemSide; ++x)
                    pixels[static_cast<size_t>(y * kEmblemSide + x)] = bmp->GetColor(x, y);
    m_emblemTex->Update(0, 0, kEmblemSide, kEmblemSide, pixels.data(), false, 0);
}

void C3dGrannyGameActor::Render(const CMatrix& view) {
    // Comes before the early return, so the animation keeps time even in frames that draw nothing.
    AdvanceClock(2.0f);
    if (!g_renderer || !m_model || m_gid == -1)
        return;
    const bool flag = m_modelKind == 2;
    // Must come before the pass is filled in, which takes the texture pointer for mesh 1.
    if (flag)
        MakeEmblemTexture();
    const vector3d at = flag ? m_pos : vector3d{m_pos.x - 2.0f, m_pos.y, m_pos.z - 2.0f};
    // The last two values are the mesh matrix and the need for a texture. The flag turns both off:
    // it uses the model matrix alone, and its untextured meshes are still projected.
    DrawPass pass{m_model, &m_meshes, &view, ModelMatrix(m_modelName, m_modelYaw, at), {}, GrannyShade::Model,
                  m_modelAlpha, !flag, !flag};
    if (flag) {
        pass.light = Direction(view, g_viewDirection);
        pass.shade = GrannyShade::Bright;
        pass.mesh1Texture = m_emblemTex;
    } else {
        // Lit from the weather's sun, whatever light the map gives its ground and models.
        float sun[3];
        g_weather.GetSunPosition(sun);
        CMatrix inverse;
        // The sun's direction goes through the inverse of the view matrix, while the flag's light
        // above goes through the view matrix itself.
        inverse.Invert(view);
        pass.light = Direction(inverse, vector3d{sun[0], sun[1], sun[2]});
    }
    float sx = 0, sy = 0, rhw = 0;
    g_renderer->ProjectPoint(m_pos, view, &sx, &sy, &rhw);
    const bool sparks = GetDisplayJob() == 1181;
    // The callback gets the vertices already posed for this frame, so the sparks follow the
    // animation. Their position is passed in the model's own coordinates, with the yaw negated.
    DrawMeshes(pass, [&](int mesh, const gr::PNT332Vertex* v) {
        // The sparks ride the model's 65th vertex of mesh 28, when that mesh has one.
        if (sparks && mesh == 28 && m_model->GetVertexCount(mesh) > 64)
            LaunchEffect(373, v[64].position[0], v[64].position[1], v[64].position[2], -m_modelYaw);
    });
    vector3d eye{};
    if (CGameMode* mode = Mode(); mode && mode->m_view)
        eye = mode->m_view->m_eye;
    CGrannyScreenBox box;
    // With a screen box the actor can be picked by the mouse over that area; without one, only its
    // projected position is stored.
    if (m_model->GetScreenRect(&box, view, pass.modelMatrix, eye))
        RegisterPickArea(CPickRect{box.left, box.top, box.right, box.bottom, box.rhw}, sx, sy);
    else
        SetScreenPos(sx, sy);
}

// The game mode makes the corpse from the position, yaw and model name, so there is no object to
// return here.
CRenderObject* C3dGrannyGameActor::MakeCorpse() {
    if (CGameMode* mode = Mode())
        mode->CreateGrannyCorpse(m_pos.x, m_pos.y, m_pos.z, m_modelYaw, m_modelName);
    return nullptr;
}

// ---------------------------------------------------------------- the corpse

CGrannyCorpse3d::CGrannyCorpse3d(const char* modelName) : m_modelName(modelName ? modelName : "") {
    m_model = LoadModel(m_modelName);
    if (!m_model)
        return;
    if (m_model->GetModel())
        m_instance = gr::Current().InstantiateModel(m_model->GetModel());
    m_meshes.Build(*m_model);
    m_clockLast = gr::Current().GetSystemSeconds();
    // Animation 3 is the one action 64 selects. It is started once with play mode 1, and nothing
    // changes it later.
    m_control = m_model->PlayAnimation(3, m_instance, nullptr, 1);
}

// Same order as in the actor, control before instance. Both may be null if the model did not load.
CGrannyCorpse3d::~CGrannyCorpse3d() {
    if (m_control)
        gr::Current().FreeControl(m_control);
    if (m_instance)
        gr::Current().FreeModelInstance(m_instance);
}

// The fade begins after frame 355. The subtraction goes negative and the mask wraps it: frame 356
// gives 244, and each frame takes one off until 600 gives 0. Frame 601 is the first to return
// false.
bool CGrannyCorpse3d::OnProcess() {
    const int frame = m_frameCount;
    if (frame > 355)
        m_alpha = static_cast<uint8_t>((88 - frame) & 0xFF);
    ++m_frameCount;
    return frame <= 600;
}

void CGrannyCorpse3d::Render(const CMatrix& view) {
    gr::Runtime& rt = gr::Current();
    m_clockNow = rt.GetSystemSeconds();
    // Advances at the actor's drawing rate of 2, but without a return to the stand, so the corpse
    // stays in its last animation.
    m_animTime += rt.GetSecondsElapsed(m_clockLast, m_clockNow) * 2.0f;
    m_clockLast = m_clockNow;
    if (!m_model)
        return;
    m_model->UpdatePose(m_animTime, m_instance);
    if (!g_renderer)
        return;
    CMatrix inverse;
    inverse.Invert(view);
    const vector3d at{m_pos.x - 2.0f, m_pos.y, m_pos.z - 2.0f};
    // Placed with the same shift of 2 as the actor, so the body does not jump when the corpse
    // takes over. The light is the global direction, and m_alpha carries the fade into each
    // vertex.
    DrawPass pass{m_model, &m_meshes, &view, ModelMatrix(m_modelName, m_yaw, at), Direction(inverse, g_lightDir),
                  GrannyShade::Bright, m_alpha, true, true};
    DrawMeshes(pass, [](int, const gr::PNT332Vertex*) {});
}
