// The sounds and effects of a skill: as the data scripts describe them, and for a skill used on a
// target that the scripts leave out, the built-in rows run by one interpreter.
#include "state/GameState.h"

#include "actor/Player.h"
#include "app/SoundMgr.h"
#include "effect/EffectDuration.h"
#include "effect/EffectMgr.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "res/Attr.h"
#include "state/tables/ScriptAsk.h"
#include "state/tables/SkillActionRows.h"
#include "world/World.h"

#include <algorithm>
#include <unordered_map>

using namespace gametables;

namespace {

/// The effects one skill's script rows may name: a count the script answers beyond it is a
/// damaged script, not millions of launches.
constexpr int kMostSkillEffects = 64;

// An empty name means no sound, so callers can pass on a script's missing answer as an empty
// string.
void PlayWave(const std::string& name) {
    if (name.empty())
        return;
    if (CSoundMgr* sound = CSoundMgr::GetInstance())
        sound->PlayWave(name.c_str(), 0, 0, 0, 250, 40, 1.0f);
}

CGameMode* GameMode() { return CurrentGameMode(); }

/// Frames a skill effect of the id lives.
int EffectDuration(int effectId) { return GetEffectDurationOf(effectId); }

// Chooses between two ways to launch: ids with a class go through the effect manager, others
// through an actor or a launcher. Without a manager the answer is false, which leads to the second
// way.
bool HasEffectClass(int effectId) {
    CEffectMgr* mgr = g_effectMgr;
    return mgr && mgr->HasEffectClass(effectId);
}

// Callers pass id 0 for an owner or target that is absent.
void LaunchByManager(int ownerId, int effectId, const vector3d& pos, int targetId) {
    if (CEffectMgr* mgr = g_effectMgr)
        mgr->LaunchEffect(ownerId, effectId, pos.x, pos.y, pos.z, targetId, -1, false);
}

// A null actor gives a null effect, which callers must test before sending messages to it.
CVelEffect* LaunchOn(CGameActor* actor, int effectId) {
    return actor ? actor->LaunchEffect(effectId, 0, 0, 0, 0) : nullptr;
}

// The message carries an address, here that of a local copy, so the receiver cannot change the
// caller's position through it. The address is valid only until SendMsg returns.
void SendPosition(CVelEffect* effect, const vector3d& pos) {
    vector3d copy = pos;
    effect->SendMsg(14, reinterpret_cast<intptr_t>(&copy));
}

/// The first action of each row by skill id.
const std::unordered_map<int, size_t>& RowStarts() {
    // Built on the first call and kept. A step with a skills entry starts a group, and steps
    // without one continue it. If step 0 names ids 5 to 7, step 1 names none and step 2 names 9,
    // then 5, 6 and 7 map to 0 and 9 maps to 2. An id named again later maps to the later step.
    static const auto starts = [] {
        std::unordered_map<int, size_t> m;
        auto steps = SkillActionSteps();
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i].skills)
                ForEachIdRange(steps[i].skills, [&](int lo, int hi) {
                    for (int id = lo; id <= hi; ++id)
                        m[id] = i;
                });
        return m;
    }();
    return starts;
}

// Both actors must be non-null: the functions below read through them untested, and
// GetSkillEffectWaveBuiltin checks them before it builds this.
struct Use {
    int level;
    CGameActor* caster;
    CGameActor* target;
};

// Shoots nine arrows from the caster: one at the target and one at each of the eight cells around
// the target's cell.
void ShootArrows(const Use& u) {
    CGameMode* gm = GameMode();
    if (!gm)
        return;
    constexpr float kDelay = 18.0f;
    gm->SpawnArrow(u.caster->m_pos, u.target->m_pos, kDelay);
    int cx = 0, cy = 0;
    gm->WorldToCell(u.target->m_pos.x, u.target->m_pos.z, &cx, &cy);
    const C3dAttr* attr = gm->m_world ? gm->m_world->m_attr : nullptr;
    static constexpr int kAround[8][2] = {{1, 0},  {1, 1},   {1, -1}, {-1, 0},
                                          {-1, 1}, {-1, -1}, {0, 1},  {0, -1}};
    for (const auto& d : kAround) {
        vector3d to;
        gm->CellToWorld(cx + d[0], cy + d[1], &to.x, &to.z);
        // The cell conversion gives only x and z; the height comes from the ground data, or is 0
        // when there is none.
        to.y = attr ? attr->GetHeight(to.x, to.z) : 0.0f;
        gm->SpawnArrow(u.caster->m_pos, to, kDelay);
    }
}

// Other values give null. Run turns that into id 0 for an owner or target, but reads a position
// straight through the result, so a row's pos must be Caster or Target where it is used.
CGameActor* ActorAt(At at, const Use& u) {
    return at == At::Caster ? u.caster : at == At::Target ? u.target : nullptr;
}

void SendMessages(CVelEffect* effect, const SkillAction& a, const Use& u) {
    for (Msg m : a.msg) {
        switch (m) {
        case Msg::ToTarget:
            SendPosition(effect, u.target->m_pos);
            break;
        case Msg::ToCaster:
            SendPosition(effect, u.caster->m_pos);
            break;
        case Msg::TargetId:
            // The id travels in the y field of a position message. A float holds whole numbers
            // exactly only up to 16777216, while m_linkId receives the id without that rounding.
            SendPosition(effect, vector3d{0, static_cast<float>(u.target->m_gid), 0});
            effect->m_linkId = static_cast<uint32_t>(u.target->m_gid);
            break;
        case Msg::Level:
            effect->SendMsg(44, u.level);
            break;
        case Msg::None:
            break;
        }
    }
}

bool Holds(const SkillAction& a, const Use& u) {
    switch (a.cond) {
    case SkillIf::Always:
        return true;
    case SkillIf::CasterLacks:
        return !u.caster->HasEffect(a.condValue);
    case SkillIf::TargetLacks:
        return !u.target->HasEffect(a.condValue);
    case SkillIf::Level:
        return u.level == a.condValue;
    case SkillIf::AboveLevel:
        // True for a level other than 1 and 2, so level 0 passes as well; condValue plays no part.
        return u.level != 1 && u.level != 2;
    }
    return false;
}

// Only the three launches on an actor leave an effect to send messages to. The other actions
// return from inside the switch, so messages listed in their rows are not sent.
void Run(const SkillAction& a, const Use& u) {
    CVelEffect* effect = nullptr;
    switch (a.what) {
    case SkillDo::OnCaster:
        effect = LaunchOn(u.caster, a.effect);
        break;
    case SkillDo::OnTarget:
        effect = LaunchOn(u.target, a.effect);
        break;
    case SkillDo::OnPlayer:
        effect =
            LaunchOn(GameMode() && GameMode()->m_world ? GameMode()->m_world->m_player : nullptr, a.effect);
        break;
    case SkillDo::ByGameMode:
        if (CGameMode* gm = GameMode())
            gm->LaunchSkillEffect(a.effect, u.caster, u.target, -1);
        return;
    case SkillDo::ByManager: {
        CGameActor* owner = ActorAt(a.owner, u);
        CGameActor* target = ActorAt(a.target, u);
        LaunchByManager(owner ? owner->m_gid : 0, a.effect, ActorAt(a.pos, u)->m_pos,
                        target ? target->m_gid : 0);
        return;
    }
    case SkillDo::Launcher:
        // The value takes the argument place in which GetSkillGroundEffectInfo passes a lifetime.
        if (CGameMode* gm = GameMode())
            gm->SpawnEffectLauncher(ActorAt(a.pos, u)->m_pos, a.effect, a.value, 0);
        return;
    case SkillDo::Send122:
        if (CGameMode* gm = GameMode())
            gm->SendMsg(122, 0, 0, 0);
        return;
    case SkillDo::Wave:
        PlayWave(plat::codepage::K(a.wave));
        return;
    case SkillDo::Arrows:
        ShootArrows(u);
        return;
    }
    // Null when the actor was missing or its launch gave no effect.
    if (effect)
        SendMessages(effect, a, u);
}

} // namespace

// False does not mean that nothing happened: the sound is played before the effect count is asked
// for, and a failing count still returns false.
bool CGameStateSkills::GetSkillEffectInfo(int skillId, CGameActor* caster, CGameActor* target) {
    CLuaScript* lua = Self().m_luaScript.get();
    if (!AskBool(lua, "HaveSkillEffectInfo", skillId))
        return false;
    PlayWave(AskText(lua, "GetEffectWaveFileName", "d>s", skillId).value_or(std::string()));
    int count = 0;
    if (!HasFunction(lua, "GetEffectNum") || !LuaCallFunction(lua, "GetEffectNum", "d>d", skillId, &count))
        return false;
    // Only the upper end needs a cap; a zero or negative count runs no round of the loop.
    count = std::min(count, kMostSkillEffects);
    for (int i = 1; i <= count; ++i) {
        // The script numbers its effects from 1. The fallback -1 also marks an entry to skip, so a
        // failed call and an unused entry are treated alike.
        const int id = AskInt(lua, "GetEffectID", -1, skillId, i);
        if (id == -1)
            continue;
        if (HasEffectClass(id)) {
            // A skill used on oneself passes target id 0, as if there were no target.
            const int targetId = target && target != caster ? target->m_gid : 0;
            LaunchByManager(caster ? caster->m_gid : 0, id, caster ? caster->m_pos : vector3d{}, targetId);
        } else if (caster) {
            // This way needs an actor to hang the effect on, so without a caster the id is
            // skipped. The target's position is sent only if the script says that the effect
            // belongs there.
            CVelEffect* effect = LaunchOn(caster, id);
            if (effect && target && AskBool(lua, "IsOnTarget", skillId))
                SendPosition(effect, target->m_pos);
        }
    }
    return true;
}

// True means that the script describes the skill, even if no effect was launched;
// GetSkillEffectWaveBuiltin relies on this to leave its own rows out. Level and caster are not
// used.
bool CGameStateSkills::GetSkillTargetEffectInfo(int skillId, int /*level*/, CGameActor* /*caster*/,
                                          CGameActor* target) {
    CLuaScript* lua = Self().m_luaScript.get();
    if (!AskBool(lua, "HaveSkillEffectInfo", skillId))
        return false;
    PlayWave(AskText(lua, "GetTargetEffectWaveFileName", "d>s", skillId).value_or(std::string()));
    int count = 0;
    if (!HasFunction(lua, "GetTargetEffectNum") ||
        !LuaCallFunction(lua, "GetTargetEffectNum", "d>d", skillId, &count) || count <= 0)
        return true;
    count = std::min(count, kMostSkillEffects);
    for (int i = 1; i <= count; ++i) {
        const int id = AskInt(lua, "GetTargetEffectID", -1, skillId, i);
        // A missing target stops the effects but not the sound, which has been played by now.
        if (id == -1 || !target)
            continue;
        if (HasEffectClass(id))
            LaunchByManager(target->m_gid, id, target->m_pos, 0);
        else
            LaunchOn(target, id);
    }
    return true;
}

// Uses the same sound entry as GetSkillEffectInfo but its own effect list, and launches at a point
// with no owner or target.
bool CGameStateSkills::GetSkillGroundEffectInfo(int skillId, float x, float y, float z) {
    CLuaScript* lua = Self().m_luaScript.get();
    if (!AskBool(lua, "HaveSkillEffectInfo", skillId))
        return false;
    PlayWave(AskText(lua, "GetEffectWaveFileName", "d>s", skillId).value_or(std::string()));
    int count = 0;
    if (!HasFunction(lua, "GetGroundEffectNum") ||
        !LuaCallFunction(lua, "GetGroundEffectNum", "d>d", skillId, &count))
        return true;
    const vector3d pos{x, y, z};
    count = std::min(count, kMostSkillEffects);
    for (int i = 1; i <= count; ++i) {
        const int id = AskInt(lua, "GetGroundEffectID", -1, skillId, i);
        if (id == -1)
            continue;
        // An id without a class gets a launcher that lasts 10 longer than the effect itself: a
        // duration of 50 gives 60.
        if (HasEffectClass(id))
            LaunchByManager(0, id, pos, 0);
        else if (CGameMode* gm = GameMode())
            gm->SpawnEffectLauncher(pos, id, EffectDuration(id) + 10, 0);
    }
    return true;
}

// The scripts come first; the built-in rows run only for a skill that they do not describe.
void CGameStateSkills::GetSkillEffectWaveBuiltin(int skillId, int level, CGameActor* caster,
                                                 CGameActor* target, int stepEffect) {
    if (!caster || !target)
        return;
    if (GetSkillTargetEffectInfo(skillId, level, caster, target))
        return;
    auto it = RowStarts().find(skillId);
    if (it == RowStarts().end())
        return;
    const Use use{level, caster, target};
    auto steps = SkillActionSteps();
    // Conditions are read before the row runs: an effect the row itself makes does not hide the
    // rest of its group.
    std::vector<bool> holds;
    size_t end = it->second;
    // The first step has a skills entry of its own, so it is taken before the test; testing first
    // would end the group at once. The group runs up to the next step with a skills entry or the
    // end of the table.
    do
        holds.push_back(Holds(steps[end].action, use));
    while (++end < steps.size() && !steps[end].skills);
    for (size_t i = it->second; i < end; ++i) {
        const SkillAction& a = steps[i].action;
        // Leaves out a launch on the caster whose effect equals stepEffect; the same effect on the
        // target still runs. A stepEffect of 0 or less leaves out nothing.
        if (stepEffect > 0 && a.what == SkillDo::OnCaster && a.effect == stepEffect)
            continue;
        // The answers are numbered from the start of the group: for a group starting at step 10,
        // step 12 reads holds[2].
        if (holds[i - it->second])
            Run(a, use);
    }
}
