/*
 * Runs several kinds of map object: projectiles in flight, attack sprites placed on an actor, the
 * turning marker over a skill's target cells, and launchers of map effects. Message 14 sets each
 * one up, with integer parameters that carry ids, cells or pointers, and the marker takes its end
 * time and size from further messages. OnProcess then advances the object, and a false return
 * means it is over. The sprite objects restart their clock during setup and hold back until
 * GetAnimTime reaches the optional delay, so setup has to come before the first OnProcess.
 */
#include "actor/Projectiles.h"

#include "3dlib/Texture.h"
#include "actor/Player.h"
#include "base/Numbers.h"
#include "effect/EffectMgr.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/World.h"
#include "world/Ground.h"
#include "world/World.h"

#include <bit>
#include <cmath>
#include <string>

namespace {

struct JobSprite {
    int first, last;
    const char* name;
};

// Ranges include both ends and the first matching row wins, so a narrow range must stand before a
// wider one that overlaps it. With the row {4217, 4221}, job 4219 matches; a job outside the table
// gets the fallback.
const char* FindSprite(const JobSprite* table, size_t n, int job, const char* fallback) {
    for (size_t i = 0; i < n; ++i)
        if (job >= table[i].first && job <= table[i].last)
            return table[i].name;
    return fallback;
}

/// Sets the sprite "몬스터\<name>.spr" and its act.
void SetMonsterSprite(CRenderObject& o, const char* name) {
    const std::string base = plat::codepage::K("몬스터\\") + name;
    o.SetSpr((base + ".spr").c_str());
    o.SetAct((base + ".act").c_str());
}

// Null when there is no current game mode or it has no world, so callers test the result.
CWorld* CurrentWorld() {
    CGameMode* mode = CurrentGameMode();
    return mode ? mode->m_world : nullptr;
}

} // namespace

// ---------------------------------------------------------------- projectile

CArrowEffect::CArrowEffect() {
    m_baseAction = 0;
    m_curMotion = 0;
}

const char* CArrowEffect::SpriteOf(int job) {
    static constexpr JobSprite kTable[] = {
        {1410, 1410, "PEACH_TREE_BULLET"},
        {1550, 1550, "PEACH_TREE_BULLET"},
        {1412, 1412, "GINSENG_BULLET"},
        {1531, 1531, "GINSENG_BULLET"},
        {1495, 1495, "STONE_SHOOTER_BULLET"},
        {20274, 20274, "STONE_SHOOTER_BULLET"},
        {1498, 1498, "WOOTAN_SHOOTER_BULLET"},
        {20275, 20275, "WOOTAN_SHOOTER_BULLET"},
        {20279, 20279, "WOOTAN_SHOOTER_BULLET"},
        {1500, 1500, "PARASITE_BULLET"},
        {1555, 1555, "PARASITE_BULLET"},
        {1664, 1664, "CANON_BULLET"},
        {1665, 1665, "CANON_BULLET_1"},
        {1666, 1666, "CANON_BULLET_2"},
        {1667, 1667, "CANON_BULLET_3"},
        {1688, 1688, "LADY_TANEE_BULLET"},
        {2021, 2021, "LADY_TANEE_BULLET"},
        {1865, 1865, "RAGGED_ZOMBIE_BULLET"},
        {2364, 2364, "PETAL_BULLET"},
        {2475, 2475, "MG_CORRUPTION_ROOT_BULLET"},
        {3882, 3882, "e_nyailo_ammo"},
        {4217, 4221, "su_soulattack"},
    };
    return FindSprite(kTable, std::size(kTable), job, "skel_archer_arrow");
}

// Common setup for both launch messages. The projectile stays hidden until OnProcess sees the
// delay pass, and a null delay leaves m_delay as it was. The speed factor must return to 1 here
// because OnProcess changes it only for short flights.
void CArrowEffect::Start(const vector3d& from, const float* delay, const char* sprite) {
    SetMonsterSprite(*this, sprite);
    m_speedFactor = 1.0f;
    m_pos = from;
    m_pos.y -= 10.0f;
    m_startPos = m_pos;
    m_isVisible = 0;
    m_motionStartTime = plat::TimeMs();
    if (delay)
        m_delay = *delay;
}

void CArrowEffect::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                           intptr_t p4) {
    // Here p1 points to the start position, p2 is the target's id, p3 points to an optional delay
    // and p4 is the job that picks the sprite.
    if (message == 14 && p1) {
        Start(*reinterpret_cast<const vector3d*>(p1), reinterpret_cast<const float*>(p3),
              SpriteOf(static_cast<int>(p4)));
        m_targetId = static_cast<int32_t>(p2);
        // This position is the fallback for a target that can no longer be found when the delay
        // ends.
        FindAnchorPosition(m_targetId, &m_targetPos);
        return;
    }
    // Flight to a fixed point: p2 is a pointer to the destination instead of an id, and the zero
    // target id below keeps OnProcess from looking up an actor.
    if (message == 64 && p1 && p2) {
        Start(*reinterpret_cast<const vector3d*>(p1), reinterpret_cast<const float*>(p3),
              "skel_archer_arrow");
        m_targetPos = *reinterpret_cast<const vector3d*>(p2);
        m_targetPos.y -= 10.0f;
        m_targetId = 0;
        return;
    }
    CRenderObject::SendMsg(sender, message, p1, p2, p3, p4);
}

bool CArrowEffect::OnProcess() {
    const float t = GetAnimTime();
    if (m_delay > t)
        return true;
    // Runs once, on the first call after the delay. The target is looked up again because it may
    // have moved while the projectile waited; from here on the course is fixed and does not follow
    // it.
    if (!m_isVisible) {
        m_isVisible = 1;
        vector3d aim = m_targetPos;
        if (vector3d found; m_targetId && FindAnchorPosition(m_targetId, &found))
            aim = found;
        aim.y -= 10.0f;
        // An eighth of the path per time unit, so a normal flight lasts 8 units whatever its
        // length: a distance of 80 gives a speed of 10.
        m_velocity = (aim - m_pos) * 0.125f;
        const float d = GetDistance3d(aim.x, aim.y, aim.z);
        // An aim point on the start point has no direction: the flight ends at once.
        if (d == 0.0f)
            return false;
        // Keeps short shots from crawling by holding the speed at 5 or more. For a distance of 20
        // the factor is 2, so the speed rises from 2.5 to 5 and the flight lasts 8 / 2 = 4 units,
        // still ending on the aim point.
        if (d < 40.0f) {
            m_speedFactor = 40.0f / d;
            m_velocity = m_velocity * m_speedFactor;
        }
        SetDirectionToward(aim.x, aim.z);
    }
    m_curAction = m_baseAction;
    // The first motion is held for eight visible calls, then the animation moves on one motion per
    // call and stays on the last.
    if (++m_frameCount > 8) {
        const int count = m_actRes ? m_actRes->GetMotionCount(m_curAction) : 1;
        if (m_curMotion < count - 1)
            ++m_curMotion;
    }
    m_angleOffset = GetScreenAngle(m_rotation);
    const float f = t - m_delay;
    // Computed from the start point and elapsed time, not added up per call, so uneven frame times
    // cause no drift.
    m_pos = m_startPos + m_velocity * f;
    return !(f > 8.0f / m_speedFactor);
}

// ---------------------------------------------------------------- monster attack sprite

CMandraAttackEffect::CMandraAttackEffect() { SetMonsterSprite(*this, "mandragora_atk"); }

const char* CMandraAttackEffect::SpriteOf(int job) {
    static constexpr JobSprite kTable[] = {
        {1068, 1068, "hydra_atk"},           {1704, 1704, "tha_odium_ef"},
        {1709, 1709, "tha_odium_ef"},        {1781, 1781, "drosera_bullet"},
        {1884, 1884, "MAVKA_BULLET"},        {1886, 1886, "MAVKA_BULLET"},
        {1957, 1961, "ENTWEIHEN_BULLET"},    {1988, 1988, "NEPENTHES_BULLET"},
        {3732, 3732, "JP_ABYSS_BOSS_1_atk"}, {3791, 3791, "jp_2017evt_atk"},
    };
    return FindSprite(kTable, std::size(kTable), job, "mandragora_atk");
}

// For message 14, p1 is the id of the actor whose anchor gives the position, p2 points to an
// optional delay and p3 is the job.
void CMandraAttackEffect::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                                  intptr_t p4) {
    if (message != 14) {
        CRenderObject::SendMsg(sender, message, p1, p2, p3, p4);
        return;
    }
    const int job = static_cast<int>(p3);
    SetMonsterSprite(*this, SpriteOf(job));
    FindAnchorPosition(static_cast<int>(p1), &m_pos);
    m_isVisible = 1;
    m_motionStartTime = plat::TimeMs();
    if (m_actRes)
        SetMotionDelay(m_actRes->GetDelay(0));
    // Has to follow SetMotionDelay, which would otherwise replace this job's own timing with the
    // one from the act.
    if (job == 1068)
        m_motionDelay = 2.0f;
    if (p2)
        m_delay = *reinterpret_cast<const float*>(p2);
}

bool CMandraAttackEffect::OnProcess() {
    const float t = GetAnimTime();
    if (m_delay > t) {
        m_isVisible = 0;
        return true;
    }
    m_isVisible = 1;
    if (m_isMotionFinished)
        return false;
    // Elapsed time in motions. With 5 motions and a motion delay of 2, time 7 gives 3.5 and shows
    // motion 3; at time 10 the remainder would wrap to 0, so the block below pins motion 4 and
    // marks the end. The object is dropped on the next call, which lets the last motion be drawn.
    const float x = (t - m_delay) / m_motionDelay;
    int count = m_actRes ? m_actRes->GetMotionCount(m_curAction) : 1;
    // Guards the remainder and the division below against a zero count.
    if (count < 1)
        count = 1;
    m_curMotion = static_cast<int>(x) % count;
    if (x / static_cast<float>(count) >= 1.0f) {
        m_curMotion = count - 1;
        m_isMotionFinished = 1;
    }
    return true;
}

// ---------------------------------------------------------------- ground target marker

int CGroundScope::AreaSize(int skillId) {
    static constexpr struct {
        int size;
        int skills[13];
    } kSizes[] = {
        {3, {11, 25, 47, 69, 80, 86, 88, 110, 129, 130, 137, 140, 381}},
        {3, {483, 2261}},
        {5, {17, 21, 70, 91, 92, 484, 2005, 2032, 2044}},
        {7, {79, 478, 733, 739, 2237, 2450, 2452, 2453, 2454, 5006, 5013, 5028, 5042}},
        {9, {83, 89, 723, 731, 2008, 2260, 2446, 2447, 5004}},
        {11, {85, 736, 2449}},
        {18, {708, 2213}},
    };
    for (const auto& row : kSizes)
        for (int s : row.skills)
            if (s != 0 && s == skillId)
                return row.size;
    return 0;
}

void CGroundScope::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                           intptr_t p4) {
    switch (message) {
    case 14:
        m_cellX = static_cast<int32_t>(p1);
        m_cellY = static_cast<int32_t>(p2);
        return;
    case 22:
        return;
    case 115:
        m_endTime = static_cast<uint32_t>(p1);
        return;
    case 117:
        // The marker reaches one cell past the area on each side: skill 83 has size 9 and gets 11.
        // An unlisted skill gets 2, so the division below never meets zero. Larger markers turn
        // more slowly, by 0.5 / size radians per step.
        m_size = AreaSize(static_cast<int>(p1)) + 2;
        m_angleStep = 0.5f / static_cast<float>(m_size);
        return;
    default:
        CAbleToMakeEffect::SendMsg(sender, message, p1, p2, p3, p4);
    }
}

// The end time from message 115 is on the TimeMs clock, and the marker still lives in the
// millisecond it names.
bool CGroundScope::OnProcess() { return m_endTime >= plat::TimeMs(); }

void CGroundScope::Render(const CMatrix& view) {
    CGameMode* mode = CurrentGameMode();
    C3dGround* ground = mode && mode->m_world ? mode->m_world->m_ground : nullptr;
    if (!ground)
        return;
    const int n = m_size;
    const float h = static_cast<float>(n) * 0.5f, fn = static_cast<float>(n);
    const float s = std::sin(m_angle), c = std::cos(m_angle);
    // Only the top byte pulses; the other three stay FF. The subtraction equals adding 0x80FFFFFF
    // in wrapping 32-bit arithmetic, so a sine of 1 gives 0xA8FFFFFF and a sine of -1 gives
    // 0x58FFFFFF.
    const uint32_t colour = static_cast<uint32_t>(FloatToInt(40.0f * s)) * 0x1000000u - 0x7F000001u;
    CTexture* tex = g_texMgr.GetTexture("effect\\magic_target.tga", false);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j) {
            const float corners[4][2] = {
                {j - h, k - h}, {j + 1 - h, k - h}, {j - h, k + 1 - h}, {j + 1 - h, k + 1 - h}};
            float uv[8];
            // Stretches one texture over the whole square by giving each cell its own slice. The
            // corner is turned about the centre, then shifted by h and divided by n: with n = 5
            // and angle 0, -2.5 maps to 0 and 2.5 to 1.
            for (int i = 0; i < 4; ++i) {
                const float x = corners[i][0], y = corners[i][1];
                uv[2 * i] = (x * c + y * s + h) / fn;
                uv[2 * i + 1] = (y * c - x * s + h) / fn;
            }
            // Integer halving centres an odd size exactly, 5 covering -2 to 2 around the cell; an
            // even size reaches one cell further on the low side, 20 covering -10 to 9.
            ground->DrawCellTexture(view, m_cellX - n / 2 + j, m_cellY - n / 2 + k, colour, tex, uv);
        }
    // Frames drawn without a tick leave the angle alone, so the turning speed does not rise with
    // the drawing rate.
    if (g_frameTicks > 0)
        m_angle += m_angleStep;
}

// ---------------------------------------------------------------- map effect emitter

void CEffectMaker::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                           intptr_t p4) {
    if (message != 14 || !p1) {
        CAbleToMakeEffect::SendMsg(sender, message, p1, p2, p3, p4);
        return;
    }
    const auto& info = *reinterpret_cast<const C3dWorldEffectInfo*>(p1);
    m_effectId = info.type;
    const float s = info.emitSpeed;
    // This type varies its period so that neighbouring emitters do not fall into step. A speed of
    // 100 gives a period from 95 to 104 and a starting count from 0 to 100. The zero tests protect
    // the remainders when the speed is small.
    if (m_effectId == 45) {
        const int k = FloatToInt(s / 10.0f);
        const int r1 = k != 0 ? plat::Random() % k : 0;
        m_period = FloatToInt(static_cast<float>(r1) + s - s / 20.0f);
        const int span = FloatToInt(s + 1.0f);
        const int r2 = plat::Random();
        m_tickCount = span != 0 ? r2 % span : 0;
    } else {
        m_period = FloatToInt(s);
        // Starts the count near its end, so the first launch comes soon: a speed of 100 starts
        // between 77 and 100.
        m_tickCount = FloatToInt(s - static_cast<float>(plat::Random() % 24));
    }
    m_pos = info.pos;
    for (int i = 0; i < 4; ++i)
        m_params[i] = FloatToInt(info.param[i]);
}

// The period counts calls, not milliseconds. Counting goes on while the player is 130 or more
// away, so an emitter whose period has run out launches as soon as the player comes near. It never
// ends by itself.
bool CEffectMaker::OnProcess() {
    CWorld* world = CurrentWorld();
    const CPlayer* player = world ? world->m_player : nullptr;
    if (player && GetDistanceTo(player->m_pos.x, player->m_pos.z) < 130.0f &&
        static_cast<uint32_t>(m_tickCount) >= static_cast<uint32_t>(m_period)) {
        m_tickCount = 0;
        if (CVelEffect* e = LaunchEffect(m_effectId, 0, 0, 0, 0))
            e->HandleMsg(this, 46, reinterpret_cast<intptr_t>(m_params), 0);
    }
    ++m_tickCount;
    return true;
}

// ---------------------------------------------------------------- effect holder

void CDummyEffectLauncher::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                                   intptr_t p4) {
    if (message != 14 || !p1) {
        CAbleToMakeEffect::SendMsg(sender, message, p1, p2, p3, p4);
        return;
    }
    m_pos = *reinterpret_cast<const vector3d*>(p1);
    m_isVisible = 0;
    m_motionStartTime = plat::TimeMs();
    const int effectId = static_cast<int>(p2);
    // The effect manager is tried first; the launch below is only for ids it returns nothing for,
    // which avoids showing the effect twice.
    if (CEffectMgr* mgr = g_effectMgr;
        mgr && mgr->LaunchEffect(0, effectId, m_pos.x, m_pos.y, m_pos.z, 0, -1, false))
        return;
    CVelEffect* e = LaunchEffect(effectId, 0, 0, 0, 0);
    m_lifetime = p3 != 0 ? static_cast<int32_t>(p3) : 300;
    // A p3 of 333 is both the lifetime and a signal that p4 holds the bits of a float: 0x3F800000
    // arrives as 1.0 in the point's x. The point is a local variable, so its address is valid only
    // during this call.
    if (p3 == 333 && e) {
        const vector3d point{std::bit_cast<float>(static_cast<uint32_t>(p4)), 0, 0};
        e->HandleMsg(this, 14, reinterpret_cast<intptr_t>(&point), 0);
    }
}

bool CDummyEffectLauncher::OnProcess() { return GetAnimTime() <= static_cast<float>(m_lifetime); }
