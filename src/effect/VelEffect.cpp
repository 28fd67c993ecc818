/*
 * Runs one launched effect from its start to its end. `Init` ties it to an owner and may load an
 * STR animation. `OnProcess` then runs the id's table row on each due tick, and that row launches
 * primitives, steps the animation or plays waves. `HandleMsg` can change the position, level,
 * lifetime or colour between passes, and can cut the effect off from its owner or its primitives.
 * `m_frame` is both the effect's age and the animation's frame, so restarting the animation also
 * restarts the lifetime. `Render` draws the layers as the last step left them.
 */
#include "effect/VelEffect.h"

#include "3dlib/Renderer.h"
#include "actor/AbleToMakeEffect.h"
#include "actor/GameActor.h"
#include "app/Mode.h"
#include "app/SoundMgr.h"
#include "effect/Effect.h"
#include "effect/EffectDispatch.h"
#include "effect/EffectDuration.h"
#include "effect/EffectPrim.h"
#include "effect/EffectStrFiles.h"
#include "effect/Particle.h"
#include "mode/game/FrameTicks.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "res/EZeffect.h"
#include "res/ResMgr.h"
#include "state/GameStateDisplay.h"
#include "state/GameStatePlayer.h"
#include "world/World.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

namespace {

// Message values are pointer-sized, so a number too large for 32 bits stops at the nearest end
// instead of wrapping to an unrelated value.
int32_t ClampToInt(intptr_t v) { return static_cast<int32_t>(std::clamp<intptr_t>(v, INT32_MIN, INT32_MAX)); }

} // namespace

CVelEffect::CVelEffect() = default;

// The list is moved to a local before anyone is told, so a message 25 that comes back during the
// loop edits the empty member and not the vector being walked. The owner pointer is likewise
// cleared before the owner hears of the end.
CVelEffect::~CVelEffect() {
    // Each primitive loses its master and ends at its next processing; the world deletes it.
    const std::vector<CEffectPrim*> prims = std::move(m_primList);
    m_primList.clear();
    for (CEffectPrim* p : prims)
        if (p)
            p->HandleMsg(this, EOM_OWNER_GONE, 0, 0, 0);
    if (CAbleToMakeEffect* owner = m_owner) {
        m_owner = nullptr;
        owner->SendMsg(this, EOM_EFFECT_ENDED, 0, 0, 0, 0);
    }
    if (m_strRes)
        m_strRes->Unlock();
}

std::function<void(CVelEffect&, int, intptr_t, intptr_t)>& CVelEffect::MessageHook() {
    static std::function<void(CVelEffect&, int, intptr_t, intptr_t)> hook;
    return hook;
}

// The three floats go to `m_param` and not to the position, which is copied from the owner.
// Without an owner the setup still completes, but the first `OnProcess` returns false.
void CVelEffect::Init(CAbleToMakeEffect* owner, int effectId, float x, float y, float z) {
    m_effectId = effectId;
    m_owner = owner;
    if (owner) {
        m_pos = owner->m_pos;
        m_angle = owner->m_rotation;
    }
    // The effect's own body is never drawn: its STR layers and primitives are.
    m_isVisible = 0;
    m_duration = GetEffectDurationOf(effectId);
    m_param = {x, y, z};
    const effect_str::StrFileRow* row = effect_str::RowOf(effectId);
    if (!row)
        return;
    const char* file = row->minFile && g_displayState.m_isMinEffect ? row->minFile : row->file;
    std::string name = file;
    // A positive `pick` chooses one of several numbered files: with a pick of 3, a random 7 gives
    // 7 % 3 + 1 = 2, and "%d" becomes "2". Such a row needs "%d" in both its normal and its
    // minimal name, since `replace` throws when `find` finds nothing.
    if (row->pick > 0) {
        const int n = plat::Random() % row->pick + 1;
        name.replace(name.find("%d"), 2, std::to_string(n));
    }
    m_strLoopMax = row->loops;
    LoadStrAnimation(plat::codepage::K(name).c_str());
}

int32_t CVelEffect::StrLayerCount() const {
    if (!m_strAnim)
        return 0;
    // A negative layer count reads as none. The upper bound must not exceed `kStrLayers`, the size
    // of the per-layer arrays that this count indexes.
    return std::clamp<int32_t>(m_strAnim->m_layerCount, 0, CEZeffectRes::kMaxLayers);
}

// The effect holds one lock at a time: the old one is given back first, and a new one is taken
// once the resource has proved to be an STR animation. `m_strRes` and `m_strAnim` are set and
// cleared together, which the drawing code relies on. Passes already counted in `m_strLoop` stay
// counted.
void CVelEffect::LoadStrAnimation(const char* name) {
    if (m_strRes)
        m_strRes->Unlock();
    m_strRes = nullptr;
    m_strAnim = nullptr;
    auto* res = name ? dynamic_cast<CEZeffectRes*>(InstanceCResMgr().Get(name)) : nullptr;
    if (!res)
        return;
    res->Lock();
    m_strRes = res;
    m_strAnim = res;
    ResetStrAnimation();
    m_frame = 0;
}

void CVelEffect::ResetStrAnimation() {
    m_strDoneLayers = 0;
    m_frame = 0;
    const int32_t layers = StrLayerCount();
    m_strActiveLayers = layers;
    // A layer 0 without key frames never passes a last key, so it must not be waited for. With
    // five layers and an empty layer 0, the pass is over when four have finished.
    if (layers > 0 && m_strAnim->m_aniLayer[0].m_keyCnt <= 0)
        --m_strActiveLayers;
    for (int32_t& k : m_strKeyIndex)
        k = 0;
}

// Without an owner the last anchor stays.
void CVelEffect::RefreshStrPos() {
    if (!m_owner)
        return;
    const TLVertex a = ProjectVertex(EffectViewMatrix(), m_owner->m_pos);
    m_strPos = {a.x + m_strOffset.x, a.y + m_strOffset.y, a.z + m_strOffset.z};
}

bool CVelEffect::StepStrAnimation(float dx, float dy, float dz) {
    if (!m_strAnim)
        return false;
    // `m_strLoopMax` counts repeats, not passes: 0 plays the animation once, and 2 plays it three
    // times, the third end raising `m_strLoop` to 3 and returning false.
    if (m_strDoneLayers >= m_strActiveLayers) {
        // Once the allowance is used up the count stays, and the last frame's layers stay drawn.
        if (m_strLoop > m_strLoopMax)
            return false;
        if (++m_strLoop > m_strLoopMax)
            return false;
        ResetStrAnimation();
    }
    // The offset has to be stored before `RefreshStrPos`, which adds it to the projected point.
    m_strOffset = {dx, dy, dz};
    // The flag is 0 for the offset that `ProcessStrEffect` passes and 1 for any other.
    m_strOffsetSet = dx == 0 && dy == -80 && dz == 0 ? 0 : 1;
    RefreshStrPos();
    StepStrLayers(*m_strAnim, StrLayerCount(), m_frame, m_strKeyIndex, m_strLayerState, m_strLayerVisible,
                  m_strDoneLayers);
    return true;
}

bool CVelEffect::ProcessStrEffect() { return StepStrAnimation(0, -80, 0); }

void CVelEffect::Render(const CMatrix& view) {
    // A forced effect is drawn even while effects are switched off.
    if (!g_displayState.m_isEffectOn && !m_isForceRender)
        return;
    if (!m_strAnim || !m_owner || !g_renderer)
        return;
    const int32_t layers = StrLayerCount();
    for (int i = 1; i < layers; ++i)
        if (m_strLayerVisible[i])
            RenderStrLayer(i, m_strLayerState[i], view);
}

// Uses the owner, the renderer and the resource unchecked, so call it under the conditions
// `Render` tests. The anchor comes from the last refresh, while the depth scale and the owner's
// screen row are projected anew with this view.
void CVelEffect::RenderStrLayer(int layer, const StrLayerState& state, const CMatrix& view) {
    float sx = 0, sy = 0, rhw = 0;
    g_renderer->ProjectPoint(m_owner->m_pos, view, &sx, &sy, &rhw);
    const int index = StrTextureIndex(state.aniFrame);
    CTexture* tex = m_strRes->GetLayerTexture(layer, index);
    RPQuad* rp = g_renderer->BorrowRP();
    BuildStrLayerQuad(*rp, state, tex, m_strPos.x, m_strPos.y, sy, g_renderer->GetPixelRatio(rhw), rhw,
                      g_playerState.IsScreenTimerMode2());
    g_renderer->AddRP(rp, 5);
}

std::function<void(const CVelEffect&, const char*, float, float, float)>& CVelEffect::WaveHook() {
    static std::function<void(const CVelEffect&, const char*, float, float, float)> hook;
    return hook;
}

void CVelEffect::PlayEffectWave(const char* wave, float height) {
    if (!wave || !*wave)
        return;
    // Without a player both distances stay 0, so the wave plays as if at the listener. The height
    // is passed on as given and is not measured from the player.
    float dx = 0, dz = 0;
    if (const EffectActor* player = EffectPlayer()) {
        dx = m_pos.x - player->m_pos.x;
        dz = m_pos.z - player->m_pos.z;
    }
    if (auto& hook = WaveHook())
        hook(*this, wave, dx, height, dz);
    if (CSoundMgr* sound = CSoundMgr::GetInstance())
        sound->PlayWave(wave, dx, height, dz, 250, 40, 1.0f);
}

bool CVelEffect::OnProcess() {
    // Tested before the tick, so an effect whose owner has gone ends on its next pass even when no
    // tick is due.
    if (!m_owner)
        return false;
    const EffectRow& row = EffectRowOf(m_effectId);
    // An id outside the table has no handler to follow the owner: such effects (the holders of bare
    // primitives that tools and tests launch) keep to the owner's position plus the launch offset.
    if (m_effectId < 0 || m_effectId >= effect_ids::kCount)
        m_pos = m_owner->m_pos + m_param;
    // One clock for effects: every id acts once per logic tick. A pass without a due tick only
    // keeps the STR anchor of the ids that used to act on every drawn frame on their owner.
    if (g_frameTicks == 0) {
        if (row.alwaysRun && m_strAnim)
            RefreshStrPos();
        return true;
    }
    // The owner's per-tick render modifiers start empty once it was drawn; handlers ask anew.
    if (m_owner->m_wasDrawn) {
        m_owner->m_renderFlags = 0;
        m_owner->m_wasDrawn = 0;
    }
    if (row.invalid) {
        char text[48];
        std::snprintf(text, sizeof text, "Invalid Effect Id %d", m_effectId);
        ErrorMsgOnce(text);
        return false;
    }
    bool keep;
    if (m_effectId >= 300 && m_effectId <= 373)
        keep = ProcessEffectRange300();
    else if (m_effectId >= 491)
        keep = ProcessNewEffect();
    else
        keep = RunEffectRow(*this, row);
    if (!keep)
        return false;
    // Counted after the handler, which therefore sees frame 0 first. A duration of 20 gives it
    // frames 0 to 19, unless it restarts the animation and so the count.
    ++m_frame;
    return m_frame < m_duration;
}

bool CVelEffect::ProcessEffectRange300() {
    // The unsigned difference tests both ends at once: 373 gives 73 and passes, while 299 wraps to
    // a huge value and does nothing.
    const unsigned index = static_cast<unsigned>(m_effectId - 300);
    if (index > 73)
        return true;
    return RunEffectRow(*this, EffectRowOf(m_effectId));
}

bool CVelEffect::ProcessNewEffect() {
    const unsigned index = static_cast<unsigned>(m_effectId - 491);
    // The last id served is 491 + 733 = 1224. A higher one does nothing here but still lives out
    // its duration, because true is returned.
    if (index > 733)
        return true;
    return RunEffectRow(*this, EffectRowOf(m_effectId));
}

void CVelEffect::HandleMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3) {
    if (auto& hook = MessageHook())
        hook(*this, message, p1, p2);
    switch (message) {
    // Each pointer is read at once and not kept; a null one leaves its point unchanged.
    case 14:
        if (p1)
            m_param = *reinterpret_cast<const vector3d*>(p1);
        if (p2)
            m_point = *reinterpret_cast<const vector3d*>(p2);
        break;
    case EOM_OWNER_GONE:
        m_owner = nullptr;
        break;
    case 25:
        if (p1 != 0) {
            // The primitives no longer report their end here, so the current one is forgotten too.
            const std::vector<CEffectPrim*> prims = std::move(m_primList);
            m_primList.clear();
            m_prim = nullptr;
            for (CEffectPrim* p : prims)
                if (p)
                    p->HandleMsg(this, EOM_OWNER_GONE, 0, 0, 0);
        } else if (auto* prim = dynamic_cast<CEffectPrim*>(sender)) {
            // The primitive has to leave both the list and `m_prim`, or a later message would go
            // to an object that may be deleted.
            m_primList.erase(std::remove(m_primList.begin(), m_primList.end(), prim), m_primList.end());
            if (m_prim == prim)
                m_prim = nullptr;
        }
        break;
    case 44:
        // `p1` selects the meaning: 0xFFFF and 0xFFFE choose a preset by `p2`, and any other value
        // is a level.
        if (p1 == 0xFFFF) {
            // Colour presets of the after-image effects, kept in the position triple they read.
            switch (p2) {
            case 128:
                m_pos = {250, 150, 150};
                break;
            case 130:
            case 250:
                m_pos = {200, 200, 0};
                break;
            case 169:
                m_pos = {180, 180, 250};
                break;
            case 243:
                m_pos = {250, 250, 250};
                m_duration = ClampToInt(p3);
                break;
            case 792:
            case 824:
            case 925:
                m_pos = {250, 250, 250};
                break;
            // Here `p3` is a pointer to a point, whereas preset 243 reads it as a plain number of
            // frames.
            case 1058:
                if (p3)
                    m_param = *reinterpret_cast<const vector3d*>(p3);
                m_duration = 20;
                break;
            default:
                break;
            }
        } else if (p1 == 0xFFFE) {
            if (p2 == 128)
                m_pos = {-1, -1, -1};
            else if (p2 == 130)
                m_pos = {-2, -2, -2};
        } else {
            // A level of 70 becomes 50; there is no lower limit.
            m_level = std::min(ClampToInt(p1), 50);
        }
        break;
    case 46:
        if (p1) {
            const auto* v = reinterpret_cast<const int32_t*>(p1);
            m_auxPos = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
            m_auxValue = v[3];
        }
        break;
    // The new lifetime is measured from the effect's start. Set to 25 at frame 30, it allows one
    // more tick and then ends the effect.
    case 80:
        m_duration = ClampToInt(p1);
        break;
    // All three components are replaced, so a -1 here removes an override, while in `SetColor` it
    // leaves the stored one.
    case 127:
        m_overrideColor[0] = ClampToInt(p1);
        m_overrideColor[1] = ClampToInt(p2);
        m_overrideColor[2] = ClampToInt(p3);
        break;
    case 143:
        if (p1 >= 735 && p1 <= 738 && m_prim)
            m_prim->m_variant = ClampToInt(p2);
        break;
    default:
        break;
    }
}

void CVelEffect::SetColor(int red, int green, int blue) {
    const int rgb[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i)
        if (rgb[i] != -1)
            m_overrideColor[i] = rgb[i];
}

// The world's list is the one that deletes the primitive; the effect's own list serves to send it
// messages. `m_prim` is not set here, so a caller that wants later messages to reach this
// primitive must store it.
CEffectPrim* CVelEffect::LaunchEffectPrim(int kind, float dx, float dy, float dz) {
    CWorld* world = EffectWorld();
    if (!world)
        return nullptr;
    auto* prim = new CEffectPrim;
    prim->Init(this, kind, dx, dy, dz);
    m_primList.push_back(prim);
    world->m_objectList.push_back(prim);
    return prim;
}
