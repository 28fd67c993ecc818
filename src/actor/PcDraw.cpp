// Drawing of a player character: the eight layers in the order the head-position file and the
// facing give, anchored on the body and the head, with their depths, palettes and per-layer
// effects; the robe above or below the body; headgear drawn last in the scripts' priority order.
#include "actor/Pc.h"

#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "actor/GameActorInternal.h"
#include "actor/SpriteLookups.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "res/ActRes.h"
#include "res/ImfRes.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateClock.h"
#include "state/GameStateJobs.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSprites.h"
#include "state/GameStateWindows.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <map>
#include <numbers>

using namespace actor_detail;
using namespace spritelook;

namespace {

// Computes just the depth component of the transformed point; the screen position comes from the
// renderer's projection.
float ViewDepth(const vector3d& p, const CMatrix& m) {
    return m.m02 * p.x + m.m12 * p.y + m.m22 * p.z + m.t2;
}

// Gives 0 when there is no game mode or view, so callers must be able to take a zero distance.
float CameraDistance() {
    CGameMode* mode = Mode();
    return mode && mode->m_view ? mode->m_view->m_curDistance : 0.0f;
}
float CameraLatitude() {
    CGameMode* mode = Mode();
    return mode && mode->m_view ? mode->m_view->m_curLatitude : 0.0f;
}
// A missing camera reports distance 0 and therefore counts as near.
bool IsNear() { return CameraDistance() < 320.0f; }
/// 400 / camera distance × k pixels.
float Growth(float k) {
    // At distance 400 the result is k itself, and at 200 it is twice k, so offsets grow with the
    // sprite as the camera closes in. Distance 0 gives no growth instead of a division by zero.
    const float d = CameraDistance();
    return d != 0.0f ? 400.0f / d * k : 0.0f;
}
// The second step is needed because % keeps the sign in C++: -90 becomes 270.
int Degrees(int d) { return ((d % 360) + 360) % 360; }

// These jobs bob above the ground in ApplyLayerEffects and keep their shadow while sitting.
bool IsHoverJob(int job) { return In(job, {4048, 4238, 4243, 4244}); }

/// Jobs whose head shows the first frame of another action during some motions.
bool HasHeadRedirect(int job) {
    return In(job, {4046, 4047, 4048, 4225, 4226, 4238, 4239, 4241, 4243, 4244});
}

// A headgear quad held back until all passes are done, so that pieces can be submitted by priority
// instead of pass order. The palette is a borrowed pointer and the entry must not outlive the draw
// call that made it.
struct DeferredQuad {
    CSprQuad quad;
    const uint32_t* palette;
    unsigned list;
    int layer;
};

} // namespace

// ---------------------------------------------------------------- choices

namespace {

/// The local player sees hidden characters as black silhouettes under status 184.
bool PlayerSeesHidden() {
    for (int id : CGameMode::s_statusIds)
        if (id == 184)
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- footprints

namespace {

/// The two footprint trails: the cycle length in logic ticks and the effects of the left and
/// the right step. The large trail also waits for the render pulse to pass the period.
struct FootprintTrail {
    // A full cycle is two periods: the left step falls at one period and the right step at two.
    int period;
    int leftEffect, rightEffect;
    bool needsPulse;
};
constexpr FootprintTrail kFootprintTrails[] = {{12, 326, 327, false}, {7, 447, 448, true}};

/// The footprint's heading in whole degrees for a step along (dx, dz), which is not zero.
int FootprintAngle(float dx, float dz) {
    // The first whole degree whose cosine is not above the step's: its arc cosine rounded up
    // (a hair's rounding below a whole degree still counts as that degree).
    const double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dz) * dz);
    // Rounding can push the quotient slightly past 1, where the arc cosine would give no number.
    const double c = std::clamp(dx / length, -1.0, 1.0);
    const int a = static_cast<int>(std::ceil(std::acos(c) * 180.0 / std::numbers::pi - 1e-6));
    // The arc cosine covers just 0 to 180 degrees, so a negative dz takes the mirrored angle. A
    // step along (0, -1) gives 90, then 270, then 405 with the offset, and returns 45.
    const int d = dz < 0 ? 360 - a : a;
    const int angle = d + 135;
    // The sum is at most 360 + 135 = 495, so one subtraction brings it into range.
    return angle > 359 ? angle - 360 : angle;
}

} // namespace

void CPc::ProcessFootprints(int kind) {
    // The cycle counts logic ticks: a frame that runs several steps them all, so the trail keeps
    // its pace whatever the frame rate.
    for (int tick = 0; tick < g_frameTicks; ++tick)
        StepFootprints(kind);
}

void CPc::StepFootprints(int kind) {
    const FootprintTrail& trail = kFootprintTrails[kind == 1 ? 0 : 1];
    const int p = trail.period;
    // After the first pass the cycle runs from 1 to 2p, so step 0, which records the start
    // position, is not reached again by wrapping. For kind 1 the due ticks are 12 and 24, then 12
    // again after the wrap. Both kinds count in the same member.
    if (++m_footprintStep > 2 * p)
        m_footprintStep = 1;
    if (m_footprintStep < 0)
        m_footprintStep = 0;
    if (m_footprintStep == 0) {
        m_footprintPos[0] = m_pos.x;
        m_footprintPos[1] = m_pos.y;
        m_footprintPos[2] = m_pos.z;
    }
    if (m_footprintStep != p && m_footprintStep != 2 * p)
        return;
    const float dx = m_pos.x - m_footprintPos[0], dz = m_pos.z - m_footprintPos[2];
    // The position is recorded on every due tick, before the tests below can return. A step that
    // leaves no print therefore does not stretch into the heading of the next one.
    m_footprintPos[0] = m_pos.x;
    m_footprintPos[1] = m_pos.y;
    m_footprintPos[2] = m_pos.z;
    // A character that stood still leaves no print, and FootprintAngle would otherwise divide zero
    // by zero.
    if (dx == 0.0f && dz == 0.0f)
        return;
    if (trail.needsPulse && m_renderPulse <= p)
        return;
    CGameMode* mode = Mode();
    if (!mode)
        return;
    const int effect = m_footprintStep == p ? trail.leftEffect : trail.rightEffect;
    // The launcher hands its parameter, a float carried in the message's integer, to the footprint
    // as its heading.
    const float heading = static_cast<float>(FootprintAngle(dx, dz));
    mode->SpawnEffectLauncher(m_pos, effect, 333, std::bit_cast<int32_t>(heading));
}

void CPc::Render(const CMatrix& view) {
    // Footprints are handled before any visibility test, so a hidden character with these flags is
    // stepped as well.
    if (Bit(m_option, 14))
        ProcessFootprints(1);
    if (m_renderFlags & RF_FOOTPRINTS)
        ProcessFootprints(2);
    // Draws a character that is invisible or not shown as a black shape, unless option bit 6 is
    // set. It goes directly to the layers, past the shadow and the operator or plain body.
    // ApplyLayerEffects repeats this condition, so that no effect recolours or moves the shape.
    if (PlayerSeesHidden() && !(m_isVisible && m_isShown) && !Bit(m_option, 6)) {
        SetArgb(-1, 0, 0, 0);
        RenderLayers(view, 0, 0);
        return;
    }
    if (!m_isVisible) {
        // Hidden actors only keep their screen point for what hangs over them.
        UpdateScreenPos(view);
        return;
    }
    // The dead have no shadow, and the sitting have none either, except hover jobs, which rise
    // higher while sitting.
    if (m_stateId != ACTOR_DEAD && (m_stateId != ACTOR_SIT || IsHoverJob(GetDisplayJob())))
        RenderShadow(view, m_zoom);
    // A character that is visible but not shown has had its shadow drawn by now and gets no body.
    if (!m_isShown)
        return;
    RenderBodyKind(view);
}

void CPc::RenderBodyKind(const CMatrix& view) {
    // The operator test comes first, so an operator account keeps its fixed body even when the
    // plain body flag is set.
    if (IsOperatorAccount(static_cast<uint32_t>(m_gid)))
        RenderOperatorBody(view);
    else if (m_plainBody)
        RenderBody(view, false);
    else
        RenderLayers(view, 0, 0);
}

bool CPc::MakeDrawFrame(const CMatrix& view, CSprDrawFrame& f, float& w1) {
    // On false the frame and w1 are not filled in, so callers must return without drawing.
    if (!g_renderer)
        return false;
    g_renderer->ProjectPoint(m_pos, view, &f.sx, &f.sy, &w1);
    f.vz = ViewDepth(m_pos, view);
    float r = g_renderer->GetPixelRatio(w1);
    m_pixelRatio = g_sprHeightScale != 0.0f ? r / g_sprHeightScale : r;
    // The shift uses the ratio from before the pulse call and the job's sprite scale, so a job
    // drawn larger is not also pushed further sideways.
    f.xshift = g_renderer->GetXFactor() * static_cast<float>(m_xOffset) * m_zoom * m_pixelRatio;
    ApplyPulseScale(r);
    f.ratio = r * CGameStateJobs::GetJobSpriteScale(GetDisplayJob());
    return true;
}

// Maps a pass, counted down from 7 to 0, to a layer. The two priority passes let the imf order
// body and head; the other layers have fixed places. For facings 2 to 5 the shield is drawn first,
// and for the others last.
int CPc::GetLayerForPass(const CImfRes* imf, int pass, int baseAction, int action, int motion) {
    // Without a head-position file the body goes first and the head after it.
    const auto priority = [&](int order) -> int {
        if (!imf)
            return order == 1 ? PC_LAYER_BODY : PC_LAYER_HEAD;
        return imf->GetLayerAt(order, action, motion);
    };
    const int dir = action - baseAction;
    if (dir >= 2 && dir <= 5) {
        if (pass == 7)
            return PC_LAYER_SHIELD;
        if (pass == 6 || pass == 5)
            return priority(pass - 5);
        // Pass 4 gives layer 2, the first headgear, and pass 0 gives layer 6, the weapon effect;
        // the shield had pass 7.
        return 6 - pass;
    }
    if (pass == 7 || pass == 6)
        return priority(pass - 6);
    // Without the shield in front, pass 5 gives layer 2 and pass 0 gives layer 7, the shield.
    return 7 - pass;
}

const CMotion* CPc::GetLayerMotion(int layer, const CActRes* act, int* action, int* redirected) const {
    int a = m_curAction, m = m_curMotion;
    int moved = 0;
    // Applies to the head and the three headgears of an unmounted character; the body keeps its
    // own action. The caller needs the redirected flag to anchor headgear on the frame the head
    // really shows.
    if (layer >= 1 && layer <= 4 && !m_specialBodyState && HasHeadRedirect(GetDisplayJob())) {
        // Rows of actions 88-95: {first motion, second motion} for each sex, and the two actions.
        struct Row {
            int from, female[2], male[2];
        };
        static constexpr Row kRows[] = {
            {88, {6, 5}, {6, 5}}, {90, {6, 7}, {6, 7}}, {92, {2, 1}, {2, 1}}, {94, {2, 3}, {2, 3}}};
        for (const Row& row : kRows) {
            if (a != row.from && a != row.from + 1)
                continue;
            // The two redirected motions are 3 and 4 for sex 1, and 4 and 5 otherwise. With action
            // 92, sex 1 and motion 4, the lookup takes the second entry of {2, 1} and shows action
            // 1, motion 0.
            const int first = m_sex == 1 ? 3 : 4;
            if (m == first || m == first + 1) {
                a = (m_sex == 1 ? row.male : row.female)[m - first];
                m = 0;
                moved = 1;
            }
        }
        // From action 96 on, only motion 1 is redirected: 96 and 97 show action 0, 98 and 99
        // action 6, 100 and 101 action 4, and higher ones action 2.
        if (!moved && m_curAction >= 96 && m == 1) {
            a = m_curAction <= 97 ? 0 : m_curAction <= 99 ? 6 : m_curAction <= 101 ? 4 : 2;
            m = 0;
            moved = 1;
        }
    }
    if (action)
        *action = a;
    if (redirected)
        *redirected = moved;
    return MotionAt(act, a, m);
}

// Adds a small bias to both depths so that layers at the same place keep a stable order. The
// weapon's bias ignores the camera, while the head's depends on whether it is near. Accessory 1095
// in the second slot gives the head a negative bias instead.
void CPc::ApplyLayerDepth(int layer, float& depth1, float& depth2) const {
    float add1 = 0, add2 = 0;
    const bool nearCam = IsNear();
    if (layer == PC_LAYER_HEAD) {
        if (m_accessory[1] == 1095)
            add1 = add2 = nearCam ? -0.000008f : -0.0000005f;
        else
            add1 = add2 = nearCam ? 0.000025f : 0.0f;
    } else if (layer == PC_LAYER_WEAPON) {
        add1 = add2 = 0.00006f;
    }
    depth1 += add1;
    depth2 += add2;
}

// The caller passes the bottom depth first and the top depth second. For the second headgear the
// two differ, 0.00004 at the bottom and 0.0001 at the top when near, so that the quad leans in
// depth.
void CPc::ApplyHeadgearDepth(int layer, float& depth1, float& depth2) const {
    const bool nearCam = IsNear();
    float add1 = 0, add2 = 0;
    switch (layer) {
    case PC_LAYER_ACC1:
        add1 = add2 = nearCam ? 0.000027f : 0.0f;
        break;
    case PC_LAYER_ACC2:
        add1 = nearCam ? 0.00004f : 0.0f;
        add2 = nearCam ? 0.0001f : 0.000045f;
        break;
    case PC_LAYER_ACC3:
        add1 = add2 = nearCam ? 0.00003f : 0.0f;
        break;
    default:
        break;
    }
    depth1 += add1;
    depth2 += add2;
}

// Limited to the third headgear layer with one of five views, in four base actions, and then just
// for a character whose special body state is 1 or who has one of the listed option bits.
bool CPc::UsesMountHeadOffset(int layer) const {
    if (layer != PC_LAYER_ACC3 || !In(m_accessory[2], {1582, 1656, 1669, 1705, 1715}) ||
        !In(m_baseAction, {0, 8, 16, 64}))
        return false;
    if (m_specialBodyState == 1)
        return true;
    for (int bit : {5, 19, 21, 22, 23, 24, 25, 26})
        if (Bit(m_option, bit))
            return true;
    return false;
}

// Measures the head against the unmounted job's body in the same action and motion. RenderLayers
// uses the result in place of the stored vertical head offset, not on top of it; without matching
// anchors it is 0.
int CPc::GetMountHeadOffsetY(const CMotion* headMotion) const {
    const int job = CGameStateJobs::GetUnmountedJob(GetDisplayJob());
    const std::string name =
        g_spriteState.GetBodyActName(job, m_sex, m_bodyCostume); // the body the rider sits in
    const auto* act = Res<CActRes>(name);
    int dx = 0, dy = 0;
    if (!AttachDelta(MotionAt(act, m_curAction, m_curMotion), headMotion, &dx, &dy))
        return 0;
    return dy;
}

bool CPc::IsRobeOnTop() {
    int job = GetDisplayJob();
    // A mounted character is looked up under its riding job, because the order of robe and body
    // depends on the job passed in.
    if (m_specialBodyState)
        job = CGameStateJobs::GetRidingJob(job);
    return RobeOnTop(DataMainScript(), g_jobState.m_isNew2DLayerTable, m_robe, m_sex, job, m_job, m_curAction,
                     m_curMotion);
}

bool CPc::IsDoramRobeRaised() const {
    return CGameStateJobs::IsDoramJob(m_lookJob) && In(m_robe, {2, 4, 13, 16, 22, 23, 25, 26});
}

// ---------------------------------------------------------------- per-layer effects

void CPc::ApplyLayerEffects(CSprQuad& quad, int layer, unsigned& list) {
    if (PlayerSeesHidden() && !(m_isVisible && m_isShown) && !Bit(m_option, 6))
        return;
    // Body, head and headgears. RenderRobe passes the body's index, so the robe takes these
    // effects too.
    const bool bodyish = layer >= 0 && layer <= 4;
    if (m_renderFlags & RF_ADDITIVE && bodyish)
        list = SPR_LIST_ADD;
    if (m_renderFlags & RF_BLUE_DOUBLE && layer == PC_LAYER_WEAPON)
        list = SPR_LIST_ADD;
    if (m_renderFlags & 0x4 && layer == PC_LAYER_WEAPON) {
        // The toggle flips at each weapon draw, so the additive copy appears on every other one.
        // The copy is sent before the position changes below and stays at the unshifted place.
        const bool wasOff = m_weaponFlashToggle == 0;
        m_weaponFlashToggle ^= 1;
        if (wasOff)
            SubmitLayerQuad(layer, quad, nullptr, SPR_LIST_ADD);
    }
    if (IsHoverJob(GetDisplayJob())) {
        // The phase moves by 2 for each quad that comes through here, not once a frame, so the
        // pace depends on how many layers are drawn. An even phase meets a multiple of 30 every 15
        // calls.
        m_hoverPhase = static_cast<int16_t>(m_hoverPhase + 2);
        if (m_hoverPhase >= 360)
            m_hoverPhase = static_cast<int16_t>(m_hoverPhase - 360);
        const bool rising = m_stateId == 0 || m_stateId == 1 || (m_renderFlags & RF_RED_LIGHT);
        if (rising || m_stateId == ACTOR_SIT) {
            if (m_hoverPhase % 30 == 0) {
                // The height moves one unit at a time towards 100 when sitting and 20 otherwise,
                // so a change of state glides instead of jumping.
                const int goal = m_stateId == ACTOR_SIT ? 100 : 20;
                if (m_hoverHeight < goal)
                    ++m_hoverHeight;
                else if (m_hoverHeight > goal)
                    --m_hoverHeight;
            }
        } else if (m_hoverHeight > 0) {
            // In the remaining states the character sinks one unit a call, without waiting for the
            // phase.
            --m_hoverHeight;
        }
        // The sine swings the height by 4 units either way. At height 20 and the top of the swing
        // the lift is 24 pixels at camera distance 400 and 48 at 200. The lower bound of 0 keeps
        // the sprite from dipping below its ground position.
        const int lift = static_cast<int>(4.0f * GetSin(m_hoverPhase) + static_cast<float>(m_hoverHeight));
        const float h = std::max(0.0f, std::trunc(Growth(static_cast<float>(lift))));
        quad.top -= h;
        quad.bottom -= h;
    }
    if ((m_renderFlags & RF_HALO) && bodyish && !(m_renderFlags & (0x10000 | 0x20000))) {
        // Wrapping after 180 degrees uses just the half wave where the sine is not negative. At
        // camera distance 400 the inner copy grows by 3 to 4 pixels and the outer by 5 to 7.
        if (++m_haloCounter > 180)
            m_haloCounter = 0;
        const float sine = GetSin(m_haloCounter);
        const float grow[2] = {Growth(sine + 3.0f), Growth(2.0f * sine + 5.0f)};
        const uint32_t alpha[2] = {100, 120};
        for (int i = 0; i < 2; ++i) {
            CSprQuad halo = quad;
            halo.top -= grow[i];
            halo.bottom += grow[i];
            // A mirrored quad has its left edge beyond its right, so the sign flips; otherwise the
            // halo would become narrower.
            const float g = halo.left <= halo.right ? grow[i] : -grow[i];
            halo.left -= g;
            halo.right += g;
            halo.colour = (alpha[i] << 24) | 0xFFFFFFu;
            halo.topDepth -= 0.00005f;
            halo.bottomDepth -= 0.00005f;
            SubmitLayerQuad(layer, halo, nullptr, SPR_LIST_ADD);
        }
    }
    // Trails: the clip again at 1 % and 2 % more than the sprite scale, tinted, behind it.
    if ((m_renderFlags & (RF_TRAIL | RF_GREEN_DOUBLE)) && !(m_renderFlags & 0x20000) && m_layerDraw.clip) {
        // When both flags are set the trail colour wins over the green one.
        const uint32_t rgb = (m_renderFlags & RF_TRAIL) ? 0x3737FFu : 0x056405u;
        for (int i = 1; i <= 2; ++i) {
            // The clip is laid out again at a larger ratio from m_layerDraw, so its anchor offsets
            // go through the scaled frame as well. Outside the layer loop that record is empty, so
            // the robe and the monster look get no trails.
            CSprDrawFrame scaled = *m_layerDraw.frame;
            scaled.ratio *= 1.0f + 0.01f * static_cast<float>(i);
            CSprQuad copy;
            if (!RenderLayer(0, scaled, *m_layerDraw.clip, *m_layerDraw.image, m_layerDraw.ox, m_layerDraw.oy,
                             false, copy))
                continue;
            copy.colour = (static_cast<uint32_t>(m_haloAlpha) << 24) | rgb;
            // The first copy is offset by 0.000025 and the second by 0.00004, which keeps the two
            // apart in depth.
            const float raise = 0.000015f * static_cast<float>(i) + 0.00001f;
            copy.topDepth = quad.topDepth + raise;
            copy.bottomDepth = quad.bottomDepth + raise;
            SubmitLayerQuad(layer, copy, nullptr, SPR_LIST_ADD);
        }
    }
    CSprDrawFrame f;
    // While either of these flags runs, it sets position and alpha itself, so glow and ripple are
    // left out.
    if (!(m_renderFlags & (0x10000 | 0x20000))) {
        RenderGlow(quad, f);
        RenderRipple(quad, list);
    }
    JitterRect(quad, f);
    if (m_renderFlags & 0x10000) {
        // Rises and fades out: at phase 5 and camera distance 400 the quad is 100 pixels up with
        // alpha 155. From phase 13 on, the alpha is held at 0.
        const int n = m_effectPhase;
        const float rise = Growth(static_cast<float>(20 * n));
        quad.top -= rise;
        quad.bottom -= rise;
        quad.colour = (static_cast<uint32_t>(std::max(0, 255 - 20 * n)) << 24) | (quad.colour & 0xFFFFFF);
    } else if (m_renderFlags & 0x20000) {
        const int m = m_tintPhase;
        // The opposite movement: the quad starts 500 units up and lands at phase 25.
        const float rise = Growth(static_cast<float>(std::max(0, 500 - 20 * m)));
        quad.top -= rise;
        quad.bottom -= rise;
        // From phase 10 to 25 the formula runs from 256 to 511. The shift by 24 bits drops the
        // ninth bit, so the alpha that arrives climbs from 0 to 255 in steps of 17.
        const int alpha = m < 10 ? 0 : m <= 25 ? 17 * m + 86 : 255;
        quad.colour = (static_cast<uint32_t>(alpha) << 24) | (quad.colour & 0xFFFFFF);
    }
    // Head and headgears are left out. The colour replaces whatever the effects above chose, and
    // the shift down is 60 pixels at camera distance 400.
    if (m_renderFlags & RF_TURN60 && (layer == 0 || layer >= 5)) {
        quad.colour = 0x1E373737u;
        list = SPR_LIST_ADD;
        const float d = CameraDistance();
        const float down = d != 0.0f ? 24000.0f / d : 0.0f;
        quad.top += down;
        quad.bottom += down;
    }
}

void CPc::SubmitLayerQuad(int, const CSprQuad& quad, const uint32_t* palette, unsigned list) {
    if (g_playerState.IsScreenTimerMode2())
        AddSpriteQuadTurned(quad, palette, list, static_cast<float>(m_screenX),
                            static_cast<float>(m_screenY));
    else
        AddSpriteQuad(quad, palette, list, 0, 0);
    // A player character's layers take the blue and red light copies with the flash ones, as any
    // other object's body does.
    RenderFlashCopies(quad, palette);
    RenderTintCopies(quad, palette);
}

// ---------------------------------------------------------------- the layered drawing

void CPc::RenderLayers(const CMatrix& view, int, int additiveWeapon) {
    CSprDrawFrame f;
    float w1 = 0;
    if (!MakeDrawFrame(view, f, w1))
        return;
    // The position is set before any layer goes out, because SubmitLayerQuad passes the actor's
    // screen point along with turned quads.
    SetScreenPos(f.sx, f.sy);
    const CImfRes* imf = Res<CImfRes>(m_imfName);
    // A character with an action set of its own is drawn as a single sprite from the body layer,
    // without robe, headgear or weapon.
    if (GetActionSetKind() >= 1) {
        RenderMonsterLook(view, f, w1);
        return;
    }
    int layerCounter = 0;
    // The robe's lower pass comes before the body and so relies on the body record of the previous
    // draw. Until a body has been drawn once, this pass draws nothing.
    RenderRobe(0, f, layerCounter);

    // The box starts inside out, so that the first quad added to it sets all four edges.
    float box[4] = {1e9f, 1e9f, -1e9f, -1e9f};
    bool anyDrawn = false;
    bool headSeen = false, headEmpty = false;
    int bodyMoved = 0;
    int headRedirected = 0, headAction = m_curAction;
    const CActRes* headAct = m_layerActs[1];
    CRes* mohicanSpr = nullptr;
    CRes* mohicanAct = nullptr;
    const bool mohican =
        g_spriteState.GetMohicanAccessory(m_accessory[0], &mohicanSpr, &mohicanAct) && mohicanSpr && mohicanAct;
    // The map orders by rising priority, and entries of equal priority keep the order in which the
    // passes added them.
    std::multimap<int, DeferredQuad> deferred;
    const int dir = m_curAction - m_baseAction;
    CLuaScript* lua = DataMainScript();
    const bool doram = CGameStateJobs::IsDoramJob(m_job);

    for (int pass = 7; pass >= 0; --pass) {
        const int given = GetLayerForPass(imf, pass, m_baseAction, m_curAction, m_curMotion);
        int layer = given;
        bool exchange = true;
        if (given == PC_LAYER_HEAD)
            headSeen = true;
        // When the imf puts the head before the body, the body trades places with the first
        // headgear pass. Given head, body, 2, 3, 4, the layers drawn are head, 4, body, 3, 2. The
        // state in bodyMoved makes the trade happen once a draw.
        if (headSeen && given == PC_LAYER_BODY && bodyMoved == 0) {
            layer = PC_LAYER_ACC1;
            bodyMoved = 1;
        } else if (bodyMoved == 1 && given == PC_LAYER_ACC1) {
            layer = PC_LAYER_BODY;
            bodyMoved = 2;
            exchange = false;
        }
        // An imf that names no layer gives -1, which falls back to the body.
        if (layer < 0 || layer > 7)
            layer = PC_LAYER_BODY;
        // The first and third headgears swap places. The pass that has just taken over the body is
        // exempt, as its layer is already settled.
        if (exchange && layer == PC_LAYER_ACC1)
            layer = PC_LAYER_ACC3;
        else if (exchange && layer == PC_LAYER_ACC3)
            layer = PC_LAYER_ACC1;

        const size_t li = static_cast<size_t>(layer);
        if (m_layerActNames[li].empty() || m_layerSprNames[li].empty())
            continue;
        // Weapon, weapon effect and shield show just in actions 32 to 39 and 80 to 95.
        if (layer >= 5 &&
            !((m_curAction >= 32 && m_curAction <= 39) || (m_curAction >= 80 && m_curAction <= 95)))
            continue;
        const bool headgear = layer >= 2 && layer <= 4;
        // Headgear hangs on the head, so a head frame without an image hides it too. This works
        // because the head's pass comes before those of the headgears.
        if (headgear && headEmpty)
            continue;
        const CActRes* act = m_layerActs[li];
        const CSprRes* spr = m_layerSprs[li];
        bool replacedHead = false;
        if (layer == PC_LAYER_HEAD && Bit(m_option, 11)) {
            act = Res<CActRes>(plat::codepage::K("이팩트\\orcface.act"));
            spr = Res<CSprRes>(plat::codepage::K("이팩트\\orcface.spr"));
            // Marks that the head no longer uses the character's own sprite, so the head palette
            // below must not be applied to it.
            replacedHead = true;
        }
        if (mohican) {
            if (layer == PC_LAYER_HEAD) {
                act = dynamic_cast<CActRes*>(mohicanAct);
                spr = dynamic_cast<CSprRes*>(mohicanSpr);
                replacedHead = true;
            } else if (headgear && (act == mohicanAct || spr == mohicanSpr)) {
                // This accessory is already drawn as the head, so its own headgear layer is
                // skipped to avoid drawing it twice.
                continue;
            }
        }
        if (!act || !spr || m_curMotion >= act->GetMotionCount(m_curAction))
            continue;
        if (m_curAction >= act->GetActionCount())
            break;

        int action = m_curAction, redirected = 0;
        const CMotion* motion = GetLayerMotion(layer, act, &action, &redirected);
        if (layer == PC_LAYER_HEAD) {
            headRedirected = redirected;
            headAction = action;
        }
        if (!motion)
            continue;
        if (layer == PC_LAYER_WEAPON_EFFECT && motion->m_eventId >= 0) {
            const std::string& ev = act->GetEventName(motion->m_eventId);
            // Drawing can repeat the same motion several times before the next tick; each repeat
            // overwrites the same name and flag, so one sound is waiting and not a queue.
            if (ev.find(".wav") != std::string::npos) {
                m_pendingSound = ev;
                m_hasPendingSound = 1;
            }
        }
        if (headgear && headAct && !redirected) {
            const int h = headAct->GetMotionCount(m_curAction), a = act->GetMotionCount(m_curAction);
            // A headgear with more frames than the head, in a whole multiple, is stepped in
            // proportion. With 3 head frames and 12 headgear frames the factor is 4, so head
            // motion 2 shows headgear motion 8.
            if (h > 0 && a > h && a % h == 0)
                if (const CMotion* scaled = MotionAt(act, m_curAction, m_curMotion * (a / h)))
                    motion = scaled;
        }
        if (headgear) {
            int frame = 0;
            // A synchronised frame, where there is one, overrides the proportional choice above.
            if (const CMotion* synced = g_clockState.GetSyncedFrame(headAct, act, m_curAction, m_curMotion,
                                                                   m_motionStartTime, &frame))
                motion = synced;
        }
        // The head's image is the second clip of its motion; the other layers use the first.
        const CSprClip& clip = motion->GetClip(layer == PC_LAYER_HEAD ? 1 : 0);
        if (clip.sprIndex == -1) {
            if (layer == PC_LAYER_HEAD)
                headEmpty = true;
            continue;
        }
        const CSprImage* image = spr->GetImage(clip.clipType, clip.sprIndex);
        if (!image)
            continue;

        int ox = 0, oy = 0;
        if (doram && lua && lua->IsFunction("OffsetItemPos_GetOffsetForDoram")) {
            // The facing is turned one step with the head and wraps round: facing 0 with head
            // direction 2 becomes -1 and then 7.
            int d = dir + (m_headDir == 2 ? -1 : m_headDir == 1 ? 1 : 0);
            d = d < 0 ? 7 : d > 7 ? 0 : d;
            int dx = 0, dy = 0;
            // Three integers go in and two come out. Layers other than headgear pass item 0, and a
            // failed call leaves the offset at 0.
            if (LuaCallFunction(lua, "OffsetItemPos_GetOffsetForDoram", "ddd>dd",
                                headgear ? m_accessory[layer - 2] : 0, d, m_sex, &dx, &dy)) {
                ox += dx;
                oy += dy;
            }
        }
        if (layer == PC_LAYER_HEAD) {
            int dx = 0, dy = 0;
            // The head is placed by matching its anchor to the body's. The result is stored for
            // the headgears of later passes; without matching anchors the stored offset keeps its
            // earlier value.
            if (AttachDelta(MotionAt(m_layerActs[0], m_curAction, m_curMotion), motion, &dx, &dy)) {
                ox += dx;
                oy += dy;
                m_headOffset[0] = ox;
                m_headOffset[1] = oy;
            }
        } else if (headgear) {
            // When the head shows a redirected action, its anchor must come from that action's
            // first motion, or the headgear would sit where the unredirected head would have been.
            const CMotion* headMotion = headRedirected ? MotionAt(headAct, headAction, 0)
                                                       : MotionAt(headAct, m_curAction, m_curMotion);
            int dx = 0, dy = 0;
            if (AttachDelta(headMotion, motion, &dx, &dy)) {
                ox += dx;
                oy += dy;
            }
            ox += m_headOffset[0];
            oy += UsesMountHeadOffset(layer) ? GetMountHeadOffsetY(headMotion) : m_headOffset[1];
            // The offset is divided by the clip's zoom to make up for the scaling: 10 at zoom 2
            // becomes 5. A zoom of 0 is left alone, as it cannot divide.
            if (clip.zoomx != 1.0f && clip.zoomx != 0.0f)
                ox = static_cast<int>(static_cast<float>(ox) / clip.zoomx);
            if (clip.zoomy != 1.0f && clip.zoomy != 0.0f)
                oy = static_cast<int>(static_cast<float>(oy) / clip.zoomy);
        }
        if (m_renderFlags & RF_SPIN) {
            // The angle swings from 0 to a full turn and back as the phase advances: phase 0 gives
            // 0, phase 18 gives 180, and phase 36 gives 360, which wraps to 0. At angle 0 the
            // added offset is zero, so the parts start from their normal places.
            float a = 180.0f - GetCos(Degrees(5 * m_effectPhase)) * 180.0f;
            if (a >= 360.0f)
                a -= 360.0f;
            const int ai = static_cast<int>(a);
            const float r = layer == PC_LAYER_HEAD ? 40.0f : 10.0f;
            if (layer != PC_LAYER_BODY) {
                ox = static_cast<int>(static_cast<float>(ox) + r * GetSin(ai));
                oy = static_cast<int>(static_cast<float>(oy) - (r * GetCos(ai) - r));
            }
            // The moved head position is stored so that headgear circles with the head, in
            // addition to its own smaller circle.
            if (layer == PC_LAYER_HEAD) {
                m_headOffset[0] = ox;
                m_headOffset[1] = oy;
            }
        }

        CSprQuad quad;
        if (!RenderLayer(layerCounter, f, clip, *image, ox, oy, false, quad))
            continue;
        ++layerCounter;
        anyDrawn = true;
        if (headgear)
            ApplyHeadgearDepth(layer, quad.bottomDepth, quad.topDepth);
        else
            ApplyLayerDepth(layer, quad.bottomDepth, quad.topDepth);
        // Just body and head make up the clickable box, so weapons and headgear do not enlarge it.
        if ((layer == PC_LAYER_BODY || layer == PC_LAYER_HEAD) && m_isPickable)
            GrowPickBox(box, quad);
        // A mounted character's weapon has already taken its number in the layer count, but it is
        // not submitted.
        if (layer == PC_LAYER_WEAPON && m_specialBodyState)
            continue;
        const uint32_t* palette = spr->m_pal;
        // Named palettes belong to the character's own body and head. Other layers, and a replaced
        // head, use the palette in their sprite file.
        if (layer == PC_LAYER_BODY && m_usePalName && !replacedHead)
            palette = NamedPalette(m_palName, spr);
        else if (layer == PC_LAYER_HEAD && m_headPalette && !replacedHead)
            palette = NamedPalette(m_headPalName, spr);
        int value166 = 166;
        // The message carries the address of a local variable, which is valid just for the
        // duration of the call.
        SendMsg(this, 120, reinterpret_cast<intptr_t>(&value166), 0, 0, 0);
        unsigned list = SPR_LIST_SPRITE;
        if (layer == PC_LAYER_ACC1 || layer == PC_LAYER_ACC2)
            list = SPR_LIST_ALPHA;
        else if (layer == PC_LAYER_ACC3)
            list = m_accessory[2] == 185 ? 0u : static_cast<unsigned>(SPR_LIST_ALPHA);
        // Holds pointers to locals of this pass, so it is cleared straight after the effects have
        // used it.
        m_layerDraw = LayerDraw{&f, &clip, image, ox, oy};
        ApplyLayerEffects(quad, layer, list);
        m_layerDraw = LayerDraw{};
        // Set after the effects, so the additive list overrides whatever they chose for the
        // weapon.
        if (layer == PC_LAYER_WEAPON && additiveWeapon == 1)
            list = SPR_LIST_ADD;
        if (!headgear) {
            SubmitLayerQuad(layer, quad, palette, list);
        } else {
            // A priority of -1 drops the headgear piece from this draw.
            if (const int priority = HeadgearPriority(lua, dir, layer, m_accessory[layer - 2]);
                priority != -1)
                deferred.emplace(priority, DeferredQuad{quad, palette, list, layer});
        }
        // The robe's upper pass runs here because it needs the list just recorded. Headgear is
        // still held back, so it is submitted after the robe.
        if (layer == PC_LAYER_BODY) {
            m_bodyDrawRecord[0] = static_cast<int32_t>(list);
            m_bodyDrawRecord[1] = clip.x;
            m_bodyDrawRecord[2] = clip.y;
            RenderRobe(1, f, layerCounter);
        }
    }

    StackByPriority(deferred, [](DeferredQuad& q) -> CSprQuad& { return q.quad; });
    for (const auto& [priority, q] : deferred)
        SubmitLayerQuad(q.layer, q.quad, q.palette, q.list);
    // With nothing drawn the box is still inside out, so just the screen point is kept.
    if (anyDrawn && m_isPickable)
        RegisterPickArea(CPickRect{box[0], box[1], box[2], box[3], w1}, f.sx, f.sy);
    else
        SetScreenPos(f.sx, f.sy);
    m_wasDrawn = 1;
}

void CPc::RenderRobe(int onTopPass, const CSprDrawFrame& f, int& layerCounter) {
    if (m_robe <= 0 || (m_curAction >= 64 && m_curAction <= 71))
        return;
    // All three values at -1 mean that no body has been drawn yet, so there is no list for the
    // robe to join.
    if (m_bodyDrawRecord[0] == -1 && m_bodyDrawRecord[1] == -1 && m_bodyDrawRecord[2] == -1)
        return;
    // RenderLayers makes both passes, and the one that does not match the robe's place just uses
    // up a layer number. The numbering after the robe stays the same whichever side it is on.
    if ((onTopPass != 0) != IsRobeOnTop()) {
        ++layerCounter;
        return;
    }
    const int job = GetDisplayJob();
    if (m_sex == 0 && In(job, {4086, 4087, 4112}))
        return;
    const bool riding = m_specialBodyState != 0;
    const std::string sprName = g_spriteState.GetRobeSprName(job, m_sex, m_robe, riding);
    const std::string actName = g_spriteState.GetRobeActName(job, m_sex, m_robe, riding);
    const auto* spr = Res<CSprRes>(sprName);
    const auto* act = Res<CActRes>(actName);
    if (!spr || !act)
        return;
    if (const CMotion* motion = MotionAt(act, m_curAction, m_curMotion)) {
        for (const CSprClip& source : motion->m_sprClips) {
            if (source.sprIndex == -1)
                continue;
            const CSprImage* image = spr->GetImage(source.clipType, source.sprIndex);
            if (!image)
                continue;
            // The clip is copied because its alpha may be changed, and the original belongs to the
            // loaded act resource.
            CSprClip clip = source;
            // A robe without a blink entry (value 0) keeps its clip's alpha instead of vanishing.
            if (const int blink = g_windowState.GetBlinkValue(m_robe); blink > 0)
                clip.a = static_cast<uint8_t>(std::min(blink, 255));
            CSprQuad quad;
            if (!RenderLayer(layerCounter, f, clip, *image, 0, 0, onTopPass == 0, quad))
                continue;
            // Small depth steps settle the robe against the body: one for the lower pass when the
            // latitude is at least -40, one for actions 58 to 61, and a larger one for certain
            // robes of Doram characters.
            float raise = 0;
            if (onTopPass == 0 && CameraLatitude() >= -40.0f)
                raise -= 0.0000065f;
            if (m_curAction >= 58 && m_curAction <= 61)
                raise += 0.0000065f;
            if (onTopPass != 0 && IsDoramRobeRaised())
                raise += IsNear() ? 0.000251f : 0.00011f;
            quad.bottomDepth += raise;
            quad.topDepth += raise;
            unsigned list = static_cast<unsigned>(m_bodyDrawRecord[0]);
            ApplyLayerEffects(quad, PC_LAYER_BODY, list);
            // The robe joins the list recorded for the body, which already includes any change the
            // effects made to the body's own list.
            SubmitLayerQuad(-1, quad, spr->m_pal, static_cast<unsigned>(m_bodyDrawRecord[0]));
        }
    }
    ++layerCounter;
}

template <class Each>
void CPc::ForEachClipQuad(const CSprDrawFrame& f, const CSprRes& spr, const CMotion& motion, Each each) {
    for (size_t i = 0; i < motion.m_sprClips.size(); ++i) {
        const CSprClip& clip = motion.m_sprClips[i];
        if (clip.sprIndex == -1)
            continue;
        const CSprImage* image = spr.GetImage(clip.clipType, clip.sprIndex);
        CSprQuad quad;
        // The clip's index serves as its layer number, so skipped clips leave gaps but do not
        // renumber the rest.
        if (image && RenderLayer(static_cast<int>(i), f, clip, *image, 0, 0, false, quad))
            each(quad);
    }
}

void CPc::RenderMonsterLook(const CMatrix&, const CSprDrawFrame& f, float w1) {
    if (GetActionSetKind() < 0)
        return;
    const CActRes* act = m_layerActs[0];
    const CSprRes* spr = m_layerSprs[0];
    if (!act || !spr)
        return;
    // A dead or held character is pinned to the last motion of its state's action. The lower bound
    // gives motion 0 when the action has none.
    if (m_stateId == ACTOR_DEAD || m_isMotionHeld) {
        m_curAction = GetNpcBaseAction(m_stateId);
        m_curMotion = std::max(0, act->GetMotionCount(m_curAction) - 1);
    }
    const CMotion* motion = MotionAt(act, m_curAction, m_curMotion);
    // When the current action has no such motion, the same motion of action 0 stands in.
    if (!motion)
        motion = MotionAt(act, 0, m_curMotion);
    float box[4] = {1e9f, 1e9f, -1e9f, -1e9f};
    if (motion) {
        ForEachClipQuad(f, *spr, *motion, [&](CSprQuad& quad) {
            if (!IsNear()) {
                quad.bottomDepth -= 0.0000025f;
                quad.topDepth -= 0.0000025f;
            }
            // A quarter of the quad's height is passed on, so a clip 80 pixels tall gives 20.
            RaiseEffectHeight(static_cast<int>((quad.bottom - quad.top) / 4.0f));
            if (m_isPickable)
                GrowPickBox(box, quad);
            unsigned list = SPR_LIST_SPRITE;
            ApplyLayerEffects(quad, PC_LAYER_BODY, list);
            SubmitLayerQuad(PC_LAYER_BODY, quad, spr->m_pal, SPR_LIST_SPRITE);
        });
    }
    RegisterPickArea(CPickRect{box[0], box[1], box[2], box[3], w1}, f.sx, f.sy);
    m_wasDrawn = 1;
}

// Draws all clips of the body layer without robe, headgear or per-layer effects. The flash and
// tint copies still appear, because they are made in SubmitLayerQuad.
void CPc::RenderOperatorBody(const CMatrix& view) {
    CSprDrawFrame f;
    float w1 = 0;
    if (!MakeDrawFrame(view, f, w1))
        return;
    const CActRes* act = m_layerActs[0];
    const CSprRes* spr = m_layerSprs[0];
    bool anyDrawn = false;
    float box[4] = {1e9f, 1e9f, -1e9f, -1e9f};
    const CMotion* motion = MotionAt(act, m_curAction, m_curMotion);
    if (spr && motion && !m_layerActNames[0].empty() && !m_layerSprNames[0].empty()) {
        const uint32_t* palette = m_usePalName ? NamedPalette(m_palName, spr) : spr->m_pal;
        ForEachClipQuad(f, *spr, *motion, [&](CSprQuad& quad) {
            anyDrawn = true;
            if (m_isPickable)
                GrowPickBox(box, quad);
            int value166 = 166;
            SendMsg(this, 120, reinterpret_cast<intptr_t>(&value166), 0, 0, 0);
            SubmitLayerQuad(PC_LAYER_BODY, quad, palette, SPR_LIST_SPRITE);
        });
    }
    if (anyDrawn)
        RegisterPickArea(CPickRect{box[0], box[1], box[2], box[3], w1}, f.sx, f.sy);
    else
        SetScreenPos(f.sx, f.sy);
}
