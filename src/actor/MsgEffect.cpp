// Message effects: the follow rule and the animation rule of each kind as tables, the start,
// digit, attach and end messages, and the drawing of a kind-1 mark with its own clip copy.
#include "actor/MsgEffect.h"

#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "actor/GameActor.h"
#include "actor/GameActorInternal.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/SprRes.h"
#include "state/GameStateIdentity.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

using namespace actor_detail;

namespace {

/// How a kind follows its master each tick.
enum class FollowRule : uint8_t {
    NONE,
    OFFSET,      ///< the master's position, y − offset (y − 10 while marked)
    OFFSET_X3,   ///< as OFFSET, x − 3
    EFFECT_HIGH, ///< y − the master's effect height − 10
    TURNING,     ///< y − 15, the master's rotation and facing
    GROUND_XZ,   ///< x and z of the position and of the step from the master
    XZ,          ///< x and z from the master
    // Trails the master at no more than 5 units on the ground, with motions driven by the distance
    // rolled.
    CART,
    // Hovers 25 above the ground near the master; suspended while m_isMoving, when Animate steers
    // the flight.
    FALCON,
    // Walks behind the master within 15 units and picks its action group from the master's state.
    COMPANION,
};

struct FollowRow {
    std::initializer_list<int> kinds;
    FollowRule rule;
    // Read by OFFSET and OFFSET_X3 only. The other rules have their heights written in Follow, so
    // changing this column in their rows moves nothing.
    float dy;
    bool markedLower; ///< y − 10 while the marker state 10000 is set
};

// The first row that lists a kind wins, so a kind belongs in one row. A kind in no row, such as 6,
// stays where its messages placed it.
const FollowRow kFollow[] = {
    {{1, 2, 8, 9, 10}, FollowRule::OFFSET, 20, true},
    {{4, 11}, FollowRule::OFFSET, 15, false},
    {{5}, FollowRule::OFFSET, 0, false},
    {{12, 26}, FollowRule::OFFSET, 20, false},
    {{32}, FollowRule::OFFSET, 25, false},
    {{33}, FollowRule::EFFECT_HIGH, 10, false},
    {{28, 29, 30, 34, 35, 36}, FollowRule::OFFSET_X3, 20, true},
    {{7}, FollowRule::TURNING, 15, false},
    {{13, 14, 15, 16, 17, 21, 22, 24, 25}, FollowRule::GROUND_XZ, 0, false},
    {{114}, FollowRule::XZ, 0, false},
    {{3}, FollowRule::CART, 0, false},
    {{18}, FollowRule::FALCON, 0, false},
    {{27, 31}, FollowRule::COMPANION, 0, false},
};

const FollowRow* FollowOf(int kind) {
    for (const FollowRow& row : kFollow)
        if (In(kind, row.kinds))
            return &row;
    return nullptr;
}

/// How a kind animates and ends.
enum class AnimRule : uint8_t {
    ONCE,        ///< motion by clock, removed after one pass
    MARK,        ///< kind 1
    LOOP,        ///< motion by clock, ended by messages 53 and 49 only
    FAST_ONCE,   ///< 1.2 × the clock
    PING_MASTER, ///< every 34th clock unit the master gets message 77
    RISE,        ///< kind 13
    DRIFT,       ///< kinds 14, 16, 21
    DRIFT_SLOW,  ///< kind 15
    GROW,        ///< kind 22
    GUARD,       ///< kind 24
    GROW_TINTED, ///< kind 25
    FLOAT,       ///< kind 114
    // Flies along m_moveStep while m_isMoving, otherwise flaps by a tick counter.
    FALCON,
    // Motion by tick counter; a move started by message 29 ends with the last motion.
    COMPANION,
};

struct AnimRow {
    std::initializer_list<int> kinds;
    AnimRule rule;
    float drift;     ///< drift per direction (kinds 14-16, 21)
    float zoomFloor; ///< smallest zoom of a drifting digit
};

// A kind in no row, such as 3 or 19, has no lifetime of its own and lasts until message 49 or 53
// ends it. Kind 3 gets its motion from the CART rule in Follow.
const AnimRow kAnim[] = {
    {{0, 2, 17}, AnimRule::ONCE, 0, 0},
    {{1}, AnimRule::MARK, 0, 0},
    {{4, 5, 7, 8, 9, 10, 26, 28, 29, 30, 32, 33, 34, 35, 36}, AnimRule::LOOP, 0, 0},
    {{6}, AnimRule::FAST_ONCE, 0, 0},
    {{11, 12}, AnimRule::PING_MASTER, 0, 0},
    {{13}, AnimRule::RISE, 0, 0},
    {{14, 21}, AnimRule::DRIFT, 0.8f, 1.2f},
    {{16}, AnimRule::DRIFT, 0.5f, 1.3f},
    {{15}, AnimRule::DRIFT_SLOW, 0.5f, 1.0f},
    {{22}, AnimRule::GROW, 0, 0},
    {{24}, AnimRule::GUARD, 0, 0},
    {{25}, AnimRule::GROW_TINTED, 0, 0},
    {{114}, AnimRule::FLOAT, 0, 0},
    {{18}, AnimRule::FALCON, 0, 0},
    {{27, 31}, AnimRule::COMPANION, 0, 0},
};

const AnimRow* AnimOf(int kind) {
    for (const AnimRow& row : kAnim)
        if (In(kind, row.kinds))
            return &row;
    return nullptr;
}

/// Kinds that keep going when their master leaves (message 49).
bool OutlivesMaster(int kind) { return In(kind, {6, 13, 14, 15, 16, 17, 21, 22, 25}); }
/// Kinds without act sound events.
bool Silent(int kind) { return (kind >= 13 && kind <= 18) || In(kind, {21, 22, 25, 114}); }

uint32_t Argb(int a, uint32_t rgb) {
    // The clamp lets the fades run past their end: an alpha of −20 becomes 0 and does not wrap to
    // a nearly opaque value. The old alpha byte in rgb is dropped.
    return (static_cast<uint32_t>(std::clamp(a, 0, 255)) << 24) | (rgb & 0xFFFFFF);
}

// Height is left out, so slopes and the falcon's altitude do not count in the follow distances.
float GroundDistance(const vector3d& a, const vector3d& b) { return std::hypot(a.x - b.x, a.z - b.z); }

} // namespace

CMsgEffect::CMsgEffect() {
    m_baseAction = 0;
    m_curMotion = 0;
    m_isOnTop = 1;
    m_depthBias = -1;
}

CMsgEffect::~CMsgEffect() {
    // m_master is a plain pointer, so the master has to send message 49 before it goes away; that
    // clears the pointer and this call is skipped.
    if (m_master)
        m_master->SendMsg(this, 48, 0, 0, 0, 0);
    // A number's digit leaves the mode's number list with it: the list kept every digit ever
    // shown, a pointer to freed memory each, and grew for as long as the map was played.
    if (CGameMode* mode = actor_detail::Mode())
        std::erase(mode->m_numberList, static_cast<CGameObject*>(this));
}

int CMsgEffect::MotionCount() const {
    // At least 1 even without an act, because callers divide by the result and take remainders
    // with it.
    return m_actRes ? std::max(1, m_actRes->GetMotionCount(m_curAction)) : 1;
}

// ---------------------------------------------------------------- messages

void CMsgEffect::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                         intptr_t p4) {
    switch (message) {
    // The kind has to arrive before messages 14, 64 and 50, which all branch on m_kind.
    case 22:
        OnKind(p1, p2);
        return;
    case 14:
        OnStart(reinterpret_cast<const vector3d*>(p1), reinterpret_cast<const Names*>(p2),
                static_cast<int>(p3));
        return;
    case 64:
        OnDigit(reinterpret_cast<const vector3d*>(p1), static_cast<int>(p2), static_cast<int>(p3));
        return;
    case 29:
        if (const auto* point = reinterpret_cast<const vector3d*>(p1)) {
            if (m_kind != 18 && m_kind != 27 && m_kind != 31)
                return;
            // One tenth of the way per tick: a point 50 units off in x gives steps of 5. The
            // COMPANION animation takes eight of these steps and so covers four fifths of the
            // ground distance.
            m_moveStep = {(point->x - m_pos.x) / 10.0f, (point->y - m_pos.y) / 10.0f,
                          (point->z - m_pos.z) / 10.0f};
            m_isMoving = 1;
            if (m_kind == 18)
                m_isNear = 0;
            else
                m_count = 0;
        }
        return;
    case 49:
        // The pointer is dropped for every kind, also for those that keep going: the master may be
        // gone by the next tick.
        m_master = nullptr;
        if (!OutlivesMaster(m_kind))
            m_isEnding = 1;
        return;
    case 50: {
        // A sender that is no CRenderObject leaves the effect without a master, and Follow then
        // does nothing.
        m_master = dynamic_cast<CRenderObject*>(sender);
        if (!m_master)
            return;
        // These kinds start 5 units from the master, along its rotation, and not on top of it.
        // Kind 6 takes the master's position once and has no follow row, so it stays there.
        if (In(m_kind, {3, 18, 27, 31})) {
            const int r = static_cast<int>(m_master->m_rotation);
            m_pos.x = m_master->m_pos.x - GetSin(r) * 5.0f;
            m_pos.z = m_master->m_pos.z + GetCos(r) * 5.0f;
        } else if (m_kind == 6) {
            m_pos = m_master->m_pos;
        }
        return;
    }
    case 53:
        m_isEnding = 1;
        return;
    default:
        CAbleToMakeEffect::SendMsg(sender, message, p1, p2, p3, p4);
        return;
    }
}

void CMsgEffect::OnKind(intptr_t masterId, intptr_t kind) {
    m_masterId = static_cast<int32_t>(masterId);
    m_kind = static_cast<int32_t>(kind);
    switch (m_kind) {
    case 3:
    case 31:
    case 27:
        m_isOnTop = 0;
        m_depthBias = 0;
        m_isShadowOn = 1;
        m_shadowZoom = m_kind == 27 ? 2.0f : 1.0f;
        break;
    case 4:
        SetArgb(127, 255, 0, 0);
        break;
    // Shares the depth settings below, but the TURNING rule replaces the bias with 3 or −3 at its
    // first step.
    case 7:
        SetArgb(127, -1, -1, -1);
        [[fallthrough]];
    case 5:
    case 6:
        m_isOnTop = 0;
        m_depthBias = 5;
        break;
    case 18:
        m_isOnTop = 0;
        m_depthBias = 0;
        break;
    default:
        break;
    }
}

void CMsgEffect::OnStart(const vector3d* pos, const Names* names, int action) {
    m_isVisible = 1;
    m_motionStartTime = plat::TimeMs();
    if (names) {
        SetSpr(names->spr);
        SetAct(names->act);
    }
    // Action 1000 is a request for the marked form and not an action number. State 10000 is what
    // Follow and the MARK animation test later, for the height and for the fixed red frame.
    if (action == 1000) {
        SetAction(10, 0, 0);
        m_stateId = 10000;
        m_argb = 0xFFFF0000u;
    } else {
        SetAction(action, 0, 1);
    }
    // Without a position the picture and action are still set; the effect just stays where it is.
    if (!pos)
        return;
    vector3d p = *pos;
    switch (m_kind) {
    case 6:
        m_pos = p;
        break;
    // These kinds stay invisible; their work is the periodic message to the master in Animate.
    case 11:
    case 12:
        m_curMotion = 1;
        m_isVisible = 0;
        break;
    // Kinds placed beside their master by message 50 keep that place; the position given here is
    // ignored.
    case 3:
    case 27:
    case 31:
        break;
    case 13:
        m_pos = p;
        m_baseX = p.x;
        m_curMotion = 0;
        m_zoom = m_baseZoom = 5;
        m_pos.y -= 12;
        // Taken after the lift: Animate computes the height from m_baseY on each tick, so the 12
        // units would be lost if the two lines changed places.
        m_baseY = m_pos.y;
        m_depthBias = -5;
        break;
    case 15:
    case 25:
        m_pos = p;
        m_curMotion = 1;
        m_zoom = m_baseZoom = 3;
        m_depthBias = -5;
        m_pos.y -= 12;
        m_baseY = m_pos.y;
        m_argb = 0xFFAAAAAAu;
        break;
    case 19:
        m_pos = p;
        m_curMotion = 0;
        m_pos.y -= 12;
        m_depthBias = -5;
        m_baseY = m_pos.y;
        break;
    case 24:
        m_pos = p;
        m_curMotion = 0;
        m_zoom = m_baseZoom = 1;
        m_pos.y -= 2;
        m_depthBias = -5;
        m_baseY = m_pos.y;
        break;
    default:
        m_pos = p;
        m_pos.y -= 20;
        break;
    }
}

void CMsgEffect::OnDigit(const vector3d* pos, int digit, int offset) {
    // Kind 13 was set up by OnStart; it only records its x here and keeps its own picture.
    if (m_kind == 13) {
        m_baseX = m_pos.x;
        return;
    }
    // Smaller y is higher. Kind 22 starts 15 + 12 = 27 above the given point, the other digit
    // kinds 12.
    float lift = 0;
    if (m_kind == 22)
        lift = 15;
    else if (!In(m_kind, {14, 16, 21, 114}))
        return;
    if (!pos)
        return;
    if (m_kind == 114)
        m_baseX = pos->x;
    SetSpr(plat::codepage::K("이팩트\\숫자.spr").c_str());
    SetAct(plat::codepage::K("이팩트\\숫자.act").c_str());
    m_baseAction = m_curAction = 0;
    m_pos = *pos;
    m_isVisible = 1;
    // The digit is the motion index within action 0; a value outside 0 to 9 shows as motion 0.
    m_curMotion = digit >= 0 && digit <= 9 ? digit : 0;
    m_pos.y -= lift + 12;
    m_baseY = m_pos.y;
    m_xOffset = m_digitOffset = offset;
    m_zoom = m_baseZoom = 5;
    m_depthBias = -2;
    m_motionStartTime = plat::TimeMs();
}

// ---------------------------------------------------------------- per tick

bool CMsgEffect::OnProcess() {
    // Followers, flights and pings step once per logic tick: a frame drawn between ticks leaves
    // them where they are, so they keep their pace at any frame rate.
    if (g_frameTicks == 0)
        return true;
    // Returning false ends the effect. A drawn falcon in flight is the exception: its animation
    // sets m_isEnding at count 25, and once the count passes 35 both flags are cleared here and it
    // goes back to following its master.
    if (m_isEnding) {
        if (m_kind != 18 || !m_isDrawn)
            return false;
        if (m_count > 35) {
            if (!m_isMoving)
                return false;
            m_isMoving = 0;
            m_isEnding = 0;
            return true;
        }
        if (!m_isMoving)
            return false;
    }
    // Follow must run before Animate: the drifting digits take their origin from the m_moveStep it
    // stores, and Animate then has the last word on the position.
    Follow();
    if (!Silent(m_kind))
        ProcessActEvents();
    return Animate(GetAnimTime());
}

void CMsgEffect::Follow() {
    const FollowRow* row = FollowOf(m_kind);
    if (!row || !m_master)
        return;
    const vector3d& mp = m_master->m_pos;
    switch (row->rule) {
    case FollowRule::NONE:
        return;
    case FollowRule::OFFSET:
    case FollowRule::OFFSET_X3:
        m_pos = mp;
        m_pos.y -= row->markedLower && m_stateId == 10000 ? 10.0f : row->dy;
        if (row->rule == FollowRule::OFFSET_X3)
            m_pos.x -= 3;
        return;
    case FollowRule::EFFECT_HIGH: {
        // A master that is not a CGameActor counts as effect height 0, which puts the effect 10
        // above it.
        const auto* actor = dynamic_cast<const CGameActor*>(m_master);
        m_pos = mp;
        m_pos.y -= static_cast<float>(actor ? actor->m_effectHeight : 0) + 10.0f;
        return;
    }
    case FollowRule::TURNING: {
        m_pos = mp;
        m_pos.y -= 15;
        m_rotation = m_master->m_rotation;
        const int dir = Get8Dir(m_rotation);
        m_curAction = m_baseAction + dir;
        // The sign changes with the facing, so the effect changes sides of its master in depth as
        // the master turns.
        m_depthBias = dir >= 2 && dir <= 5 ? 3 : -3;
        return;
    }
    case FollowRule::GROUND_XZ:
        // m_moveStep serves as the origin of the drift here and not as a step. When the master
        // leaves, it keeps the last place, so the digit finishes its path there.
        m_pos.x = m_moveStep.x = mp.x;
        m_pos.z = m_moveStep.z = mp.z;
        return;
    case FollowRule::XZ:
        m_pos.x = mp.x;
        m_pos.z = mp.z;
        return;
    case FollowRule::CART: {
        const float d = GroundDistance(m_pos, mp);
        m_curAction = m_baseAction + Get8DirCentered(m_rotation, true);
        // Pulls the cart onto a circle of 5 units round the master: with the master at x 0 and the
        // cart at x 8, it lands on 5 and has walked 3. Within the circle it does not move, and d
        // is well above zero for the division.
        if (d > 5.0f) {
            const vector3d old = m_pos;
            m_pos.x = mp.x + (m_pos.x - mp.x) / d * 5.0f;
            m_pos.z = mp.z + (m_pos.z - mp.z) / d * 5.0f;
            m_walked += GroundDistance(old, m_pos);
            const float delay = m_motionDelay != 0.0f ? m_motionDelay : 1.0f;
            // The motion follows the total distance and not the clock, so the wheels stop with the
            // cart. After 10 units at delay 1 the value is 9.2, which is motion 9 before the
            // remainder.
            m_curMotion = static_cast<int>(m_walked * 0.23f * 4.0f / delay) % MotionCount();
        }
        SetDirectionToward(mp.x, mp.z);
        m_pos.y = GroundHeight(m_pos.x, m_pos.z);
        return;
    }
    case FollowRule::FALCON: {
        if (m_isMoving)
            return;
        const float d = GroundDistance(m_pos, mp);
        m_curAction = m_baseAction + Get8DirCentered(m_rotation, true);
        const auto moveBy = [&](float fraction) {
            m_pos.x += (mp.x - m_pos.x) * fraction;
            m_pos.z += (mp.z - m_pos.z) * fraction;
        };
        // Far off, it covers 1/25 of the remaining distance per tick in motion 8. Coming within 25
        // latches m_isNear, and from then on it glides: 1 unit per tick beyond 12, since a
        // fraction of 1/d of d is 1, then 1/20 of the rest, and nothing within 3.
        if (d > 25.0f && !m_isNear) {
            moveBy(1.0f / 25.0f);
            m_curMotion = 8;
        } else if (!m_isNear) {
            m_isNear = 1;
        } else if (d > 12.0f) {
            moveBy(1.0f / d);
        } else if (d > 3.0f) {
            moveBy(1.0f / 20.0f);
        }
        SetDirectionToward(mp.x, mp.z);
        m_pos.y = GroundHeight(m_pos.x, m_pos.z) - 25.0f;
        return;
    }
    case FollowRule::COMPANION: {
        const float d = GroundDistance(m_pos, mp);
        const int dir = Get8DirCentered(m_rotation, true);
        const int masterState = m_master->m_stateId;
        if (m_isMoving) {
            // Actions come in groups of eight directions: +0 standing, +8 walking, +16 this move,
            // +24 and +32 for master states 4 and 3. The move uses the opposite direction because
            // the rotation is kept toward the master.
            m_curAction = m_baseAction + (dir + 4) % 8 + 16;
        } else if (d > 15.0f) {
            // Closes in by 0.7 per tick: 20 becomes 19.3. From 15.5 the result would be 14.8, and
            // it is set to 14.9, just inside the radius, so the next tick does not walk unless the
            // master has moved on.
            float keep = d - 0.7f;
            if (keep <= 15.0f)
                keep = 14.9f;
            m_pos.x = mp.x + (m_pos.x - mp.x) / d * keep;
            m_pos.z = mp.z + (m_pos.z - mp.z) / d * keep;
            m_curAction = m_baseAction + dir + 8;
            if (masterState == 0 && d < 16.0f)
                m_curAction = m_baseAction + dir;
        } else if (masterState == 4) {
            m_curAction = m_baseAction + dir + 24;
        } else if (masterState == 3) {
            m_curAction = m_baseAction + dir + 32;
        } else if (masterState == 0 || d <= 14.0f) {
            m_curAction = m_baseAction + dir;
        }
        SetDirectionToward(mp.x, mp.z);
        m_pos.y = GroundHeight(m_pos.x, m_pos.z);
        return;
    }
    }
}

bool CMsgEffect::Animate(float t) {
    const AnimRow* row = AnimOf(m_kind);
    if (!row)
        return true;
    // A delay of 0 is taken as 1, as the clock is divided by it.
    const float delay = m_motionDelay != 0.0f ? m_motionDelay : 1.0f;
    const int count = MotionCount();
    const auto byClock = [&] { m_curMotion = static_cast<int>(t / delay) % count; };
    // Full passes through the action: t 30, delay 4 and 5 motions give 1.5, with motion 7 % 5 = 2.
    // Rules that play once end at 1.
    const float passes = t / delay / static_cast<float>(count);
    switch (row->rule) {
    case AnimRule::ONCE:
        byClock();
        return passes < 1.0f;
    case AnimRule::MARK:
        // A marked effect holds motion 15 and does not run out by the clock. Setting the mirror
        // override to 0 is what sends Render down its own path.
        if (m_stateId == 10000) {
            m_curMotion = 15;
            m_mirrorOverride = 0;
            SetArgb(255, 250, 80, 80);
            return true;
        }
        byClock();
        if (passes >= 1.0f) {
            // Only the mark that belongs to the player's own account reports its end to the mode.
            if (static_cast<uint32_t>(m_masterId) == g_identityState.m_accountId)
                ModeMsg(modemsg::kEmotionAnswered, 0, 0, 0);
            return false;
        }
        return true;
    case AnimRule::LOOP:
        byClock();
        return true;
    case AnimRule::FAST_ONCE:
        m_curMotion = static_cast<int>(1.2f * t) % count;
        return 1.2f * t / static_cast<float>(count) < 1.0f;
    case AnimRule::PING_MASTER:
        if (m_master && static_cast<int>(t) % 34 == 0)
            m_master->SendMsg(this, 77, 0, 0, 0, 0);
        return true;
    case AnimRule::RISE:
        m_curAction = m_baseAction;
        // At t 80 it has risen 43.2 units and its alpha is down to 10, so it is removed almost
        // invisible.
        m_pos.y = m_baseY - 0.54f * t;
        m_argb = Argb(static_cast<int>(250.0f - 3.0f * t), m_argb);
        m_zoom = 1;
        return t <= 80.0f;
    case AnimRule::DRIFT:
    case AnimRule::DRIFT_SLOW: {
        m_curAction = m_baseAction;
        // The direction is picked once, from the quadrant the master faces, and the nonzero m_dirX
        // then blocks this block. A master that turns later does not bend the path.
        if (m_master && m_dirX == 0.0f) {
            const int r = static_cast<int>(m_master->m_rotation);
            const float v = row->drift;
            if (r >= 0 && r < 90) {
                m_dirX = -v;
                m_dirZ = v;
            } else if (r >= 90 && r < 180) {
                m_dirX = -v;
                m_dirZ = -v;
            } else if (r >= 180 && r < 270) {
                m_dirX = v;
                m_dirZ = -v;
            } else {
                m_dirX = v;
                m_dirZ = v;
            }
        }
        m_pos.x = t / 3.0f * m_dirX + m_moveStep.x + 3.0f * m_dirX;
        m_pos.z = t / 3.0f * m_dirZ + m_moveStep.z + 3.0f * m_dirZ;
        // An arc over time: the middle term is 0 at t 0, −30 at t 30 and 0 again at t 60, so the
        // digit is highest at 30 and falls afterwards. m_liftY is set after its first use and adds
        // 4/3 from the next tick on.
        m_pos.y = m_baseY + 8.0f - (2.0f - t / 30.0f) * t + m_liftY;
        if (m_pos.y != 0.0f)
            m_liftY = 4.0f / 3.0f;
        if (row->rule == AnimRule::DRIFT) {
            m_zoom = m_zoom > row->zoomFloor ? m_baseZoom - 0.24f * t : row->zoomFloor;
            m_argb = Argb(static_cast<int>(250.0f - 3.4f * t), m_argb);
        } else {
            m_zoom = m_zoom > 1.0f ? m_baseZoom - 0.24f * 0.6f * t : 1.0f;
            // Runs through the motions once at half the clock and then holds the last one, where
            // the remainder would start over.
            if (m_curMotion != count - 1)
                m_curMotion = static_cast<int>(0.5f * t) % count;
            m_argb = Argb(static_cast<int>(255.0f - 3.45f * t), m_argb);
        }
        return t <= 70.0f;
    }
    case AnimRule::GROW:
        m_curAction = m_baseAction;
        m_pos.y = m_baseY - 0.1f * t;
        // Stays at 250 up to t 90 and then loses 8 per unit, reaching 10 at t 120, when the effect
        // ends.
        m_argb = Argb(t >= 90.0f ? static_cast<int>(250.0f - 8.0f * (t - 90.0f)) : 250, m_argb);
        m_zoom = std::min(3.0f, m_zoom + 0.18f * t);
        return t <= 120.0f;
    case AnimRule::GUARD:
        m_curAction = m_baseAction;
        // Motion 0 is the first tick; the line after the sound moves on to motion 1, so an act
        // with several motions plays the sound once. The sound's place is given relative to the
        // player.
        if (m_curMotion == 0)
            if (const CGameActor* player = WorldPlayer(); player && g_actorWavePlayer)
                g_actorWavePlayer("effect\\kyrie_guard.wav", m_pos.x - player->m_pos.x, 0.0f,
                                  m_pos.z - player->m_pos.z);
        m_curMotion = std::min(m_curMotion + 1, count - 1);
        m_argb = Argb(250, m_argb);
        m_zoom = m_baseZoom = 1.2f;
        return t <= 10.0f;
    case AnimRule::GROW_TINTED: {
        m_curAction = m_baseAction;
        m_curMotion = 0;
        m_pos.y = m_baseY - 0.1f * t - 15.0f;
        int alpha = 210;
        // The fade from 210 reaches 0 a little after t 116, before the effect is removed at 120.
        if (t >= 90.0f)
            alpha = std::max(0, static_cast<int>(210.0f - 8.0f * (t - 90.0f)));
        m_argb = Argb(alpha, 0x9696FF);
        m_zoom = std::min(2.0f, m_zoom + 0.15f * t);
        return t <= 120.0f;
    }
    // Over its 120 units it rises 21.6, and its alpha falls from 250 to 10.
    case AnimRule::FLOAT:
        m_curAction = m_baseAction;
        m_pos.y = m_baseY - 0.18f * t;
        m_argb = Argb(static_cast<int>(250.0f - 2.0f * t), m_argb);
        m_zoom = m_zoom > 1.0f ? m_baseZoom - 0.24f * t : 1.0f;
        return t <= 120.0f;
    case AnimRule::FALCON:
        if (m_isMoving && m_master) {
            SetDirectionToward(m_master->m_pos.x, m_master->m_pos.z);
            // Turned half round, so the falcon faces away from its master while it flies out.
            m_rotation -= 180.0f;
            if (m_rotation < 0.0f)
                m_rotation += 360.0f;
            m_curAction = Get8DirCentered(m_rotation, true) + 8;
            m_pos.x += m_moveStep.x;
            // The height changes in the first ticks and again from count 25; between 11 and 24 the
            // flight stays level.
            if (m_count <= 10 || m_count >= 25)
                m_pos.y += m_moveStep.y;
            m_pos.z += m_moveStep.z;
            if (m_count >= 25) {
                m_isEnding = 1;
                m_moveStep.y *= -1.9f;
            }
            m_curMotion = 0;
        } else {
            // At least 1, since it is the divisor of the remainder below. The falcon flaps one
            // motion every this many ticks, and only while near; on its way in it keeps the motion
            // set by Follow.
            const int step = std::max(1, static_cast<int>(m_motionDelay));
            if (m_count % step == 0) {
                if (m_isNear)
                    ++m_curMotion;
                m_count = 0;
            }
            if (m_curMotion >= count)
                m_curMotion = 0;
        }
        ++m_count;
        return true;
    case AnimRule::COMPANION:
        m_curMotion = static_cast<int>(static_cast<float>(m_count) / delay) % count;
        if (m_isMoving) {
            // The move ends when the last motion shows. Message 29 resets m_count for this reason:
            // the motion is computed from it and has to start at 0.
            if (m_curMotion == count - 1)
                m_isMoving = 0;
            if (m_count < 8) {
                m_pos.x += m_moveStep.x;
                m_pos.y += m_moveStep.y;
                m_pos.z += m_moveStep.z;
            }
        }
        ++m_count;
        return true;
    }
    return true;
}

// ---------------------------------------------------------------- drawing

void CMsgEffect::Render(const CMatrix& view) {
    if (!m_isDrawn)
        return;
    // The base class draws in all other cases, including a motion index beyond the action's count.
    // GetMotion below relies on that check.
    if (m_mirrorOverride != 0 || !g_renderer || !m_actRes || !m_sprRes || !m_isVisible ||
        m_curMotion >= m_actRes->GetMotionCount(m_curAction)) {
        CAbleToMakeEffect::Render(view);
        return;
    }
    // The marked kind-1 frame shows its first clip unmirrored: the change is this effect's own,
    // the act every other user shares stays as loaded.
    CSprDrawFrame f;
    float w1 = 0;
    g_renderer->ProjectPoint(m_pos, view, &f.sx, &f.sy, &w1);
    // The depth of the position in view space, from the third column of the view matrix.
    f.vz = view.m02 * m_pos.x + view.m12 * m_pos.y + view.m22 * m_pos.z + view.t2;
    f.ratio = g_renderer->GetPixelRatio(w1);
    m_pixelRatio = g_sprHeightScale != 0.0f ? f.ratio / g_sprHeightScale : f.ratio;
    // The shift grows and shrinks with the zoom and the distance, so an offset stays in proportion
    // to the picture.
    f.xshift = g_renderer->GetXFactor() * static_cast<float>(m_xOffset) * m_zoom * m_pixelRatio;
    const CMotion& motion = m_actRes->GetMotion(m_curAction, m_curMotion);
    for (size_t i = 0; i < motion.m_sprClips.size(); ++i) {
        CSprClip clip = motion.m_sprClips[i];
        if (i == 0)
            clip.flags &= ~1u;
        const CSprImage* image =
            clip.sprIndex == -1 ? nullptr : m_sprRes->GetImage(clip.clipType, clip.sprIndex);
        CSprQuad quad;
        // A clip without an image or one that RenderLayer turns down is skipped, and the remaining
        // clips are still drawn.
        if (!image || !RenderLayer(static_cast<int>(i), f, clip, *image, 0, 0, false, quad))
            continue;
        // A quad with alpha below 255 goes to the alpha list: 250 goes there, 255 to the plain
        // sprite list.
        AddSpriteQuad(quad, m_sprRes->m_pal, (quad.colour >> 24) < 255 ? SPR_LIST_ALPHA : SPR_LIST_SPRITE, 0,
                      0);
    }
    SetScreenPos(f.sx, f.sy);
}
