// Companion behaviour scripts. The C functions registered here check their arguments before any
// object with a destructor exists, so a Lua error raised from them leaves nothing behind.
#include "actor/MercenaryAI.h"

#include "actor/GameActor.h"
#include "actor/GameActorInternal.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "data/tables/SkillQuery.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/Attr.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GameStatePosition.h"
#include "state/GameStateScene.h"
#include "state/GameStateSkills.h"
#include "state/GuildInfo.h"
#include "state/ScriptFunctions.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

using namespace actor_detail;

namespace {

// Process subtracts unsigned ticks before comparing with this, so the pacing survives a wrap of
// the millisecond clock.
constexpr uint32_t kStepInterval = 140;
// The reaction value for which Process plays a motion and sets a pause of 3000 ms; other nonzero
// values get a pause length of 0.
constexpr int kFeedingReaction = 29;

// Bits 6, 2 and 1, together 0x46. IsHidden is true as soon as one of them is set in the actor's
// option word.
constexpr uint32_t kHiddenBits = (1u << 6) | (1u << 1) | (1u << 2);

// lua_tonumber yields 0 for a missing or non-numeric argument and raises no Lua error, so a script
// that leaves out an id ends up asking about id 0.
int IntArg(lua_State* L, int i) { return LuaNumberToInt(lua_tonumber(L, i)); }

// The player's own account id is answered by WorldPlayer and other ids by the world's actor
// search. The result is null without a world or without such an actor, so callers test it before
// use.
CGameActor* Actor(int id) {
    CWorld* world = World();
    if (!world)
        return nullptr;
    if (static_cast<uint32_t>(id) == g_identityState.m_accountId)
        return WorldPlayer();
    return world->FindActor(id);
}

bool IsHidden(const CGameActor* a) { return (a->m_option & kHiddenBits) != 0; }

/// 0 homunculus, 1 mercenary, −1 neither of the player's companions.
int CompanionType(int id) {
    if (g_companionState.IsMyHomunId(id))
        return 0;
    if (g_companionState.IsMyMercId(id))
        return 1;
    return -1;
}

/// The player's guild, as its actor carries it; 0 without one.
int PlayerGuildId() {
    const CGameActor* player = WorldPlayer();
    return player ? player->m_guildId : 0;
}

/// The homunculus takes as targets the player, itself, the targets the player marked; on battle
/// maps an actor of the player's side; elsewhere an online party member or, on guild-war maps, a
/// member of the player's guild or of an allied one.
bool HomunMayTarget(int target) {
    // 0 stands for "no target" in the command blocks and must be refused before the lookups.
    if (target == 0)
        return false;
    CWorld* world = World();
    if (static_cast<uint32_t>(target) == g_identityState.m_accountId || g_companionState.IsMyHomunId(target) ||
        (world && world->IsInIdList(target)))
        return true;
    if (!world)
        return false;
    const CGameActor* t = world->FindActor(target);
    // On a battle map this answer is final: the party and guild rules below are not consulted, so
    // a party member of the other side is refused.
    if (world->m_isBattleMap)
        return t && t->m_groupValue == g_positionState.m_playerGroup;
    if (g_partyState.IsPartyMemberOnline(target, true))
        return true;
    // Guild 0 is shut out here because PlayerGuildId also returns 0 for a guildless player;
    // without this test two actors without a guild would pass as guild mates.
    if (!world->m_isGuildWarMap || !t || t->m_guildId == 0)
        return false;
    return t->m_guildId == PlayerGuildId() || g_guildInfo.IsAllyGuild(t->m_guildId);
}

/// A cell the companion may be sent to: the cell itself when the player could walk there, else a
/// nearby one on the way toward the player; false when there is none.
bool ToUsableCell(CGameMode& mode, int* x, int* y) {
    // The cell is passed by pointer because the second call may replace it. A walkable cell
    // short-circuits and stays as it was, so callers must go on with *x and *y and not with their
    // earlier values.
    return mode.CanWalkTo(*x, *y) || mode.FindWalkableCellToward(x, y);
}

void ChatLine(int msgId, uint32_t colour) {
    const char* text = GetMsgString(msgId);
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text ? text : ""), colour, 0, 0);
}

void Send(std::vector<uint8_t> bytes) {
    CVelConnection::GetInstance().SendPacket(static_cast<int>(bytes.size()), bytes.data());
}

// Low byte first: 0x234 is stored as 34 02. PutU32 keeps the same order over four bytes.
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads the object that RegisterFunctions bound as upvalue 1 of each closure. Both companions
// share the same C functions, and this pointer's m_mode tells them which script is calling. It
// works only inside a function registered that way.
CMercenaryAI* Self(lua_State* L) {
    return static_cast<CMercenaryAI*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// ---------------------------------------------------------------- the C functions

int GetActors(lua_State* L) {
    // The result is a Lua array counted from 1. The player's account id is appended after the
    // world's actors, even without a world, so the script gets at least one entry.
    lua_newtable(L);
    int n = 0;
    if (CWorld* world = World()) {
        for (CGameActor* a : world->m_actorList) {
            lua_pushnumber(L, a->m_gid);
            // lua_rawseti pops the number it stores, which leaves the table on top again for the
            // next round and for the return.
            lua_rawseti(L, -2, ++n);
        }
    }
    lua_pushnumber(L, g_identityState.m_accountId);
    lua_rawseti(L, -2, ++n);
    return 1;
}

// Returns no value and writes nothing. Being registered, the name can be called by a script
// without an error.
int Trace(lua_State* L) {
    (void)lua_tostring(L, 1);
    return 0;
}

int GetTick(lua_State* L) {
    lua_pushnumber(L, plat::TimeMs());
    return 1;
}

// The last text is shared by both companions' scripts, so a repeat is dropped only when nothing
// else came between: A, A, B, A is written as A, B, A. Nothing is written while the trace switch
// is off or when the argument is neither a string nor a number.
int TraceAI(lua_State* L) {
    size_t len = 0;
    const char* text = lua_tolstring(L, 1, &len);
    if (!text || !g_companionState.m_isTraceAI)
        return 0;
    // A script tracing the same decision every step writes it once.
    std::string& lastTraced = GetCompanionScriptRun().lastTraced;
    if (lastTraced.size() == len && std::memcmp(lastTraced.data(), text, len) == 0)
        return 0;
    lastTraced.assign(text, len);
    std::fprintf(stderr, "%s\n", lastTraced.c_str());
    const plat::DateTime t = plat::LocalTime();
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%d년 %d월 %d일 %d시 %d분 %d초 ", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    // One line appended per call: the trace grows without being read and written back whole.
    std::string line = plat::codepage::K(stamp) + lastTraced + "\r\n";
    plat::fs::AppendFile("TraceAI.txt", line.data(), line.size());
    return 0;
}

// The packet is six bytes, the code 0x234 and the companion's id, with no cell in it. An id that
// is not one of the player's companions, or has no actor, sends nothing.
int MoveToOwner(lua_State* L) {
    const int id = IntArg(L, 1);
    if (CompanionType(id) < 0 || !Actor(id))
        return 0;
    std::vector<uint8_t> b;
    PutU16(b, 0x234);
    PutU32(b, static_cast<uint32_t>(id));
    Send(std::move(b));
    return 0;
}

int Move(lua_State* L) {
    const int id = IntArg(L, 1);
    int x = IntArg(L, 2), y = IntArg(L, 3);
    CGameActor* actor = CompanionType(id) >= 0 ? Actor(id) : nullptr;
    CGameMode* mode = Mode();
    if (!actor || !mode || !ToUsableCell(*mode, &x, &y))
        return 0;
    int cx = 0, cy = 0;
    mode->WorldToCell(actor->m_pos.x, actor->m_pos.z, &cx, &cy);
    // The distance is the sum of both axes: 12 cells across and 12 down is 24 and passes, 13 and
    // 12 is refused. It is measured after ToUsableCell, so it judges the cell that is really sent.
    if (std::abs(cx - x) + std::abs(cy - y) > 24)
        return 0;
    std::vector<uint8_t> b;
    PutU16(b, 0x232);
    PutU32(b, static_cast<uint32_t>(id));
    // Packs x and y as 10 bits each, high bits first, followed by four zero bits. Cell 150, 200
    // becomes 25 8C 80 in hex: 150 >> 2 is 25, the two low bits of x with the top six of y give
    // 8C, and the low four bits of y give 80. Coordinates above 1023 would lose their top bits.
    b.push_back(static_cast<uint8_t>(x >> 2));
    b.push_back(static_cast<uint8_t>(((x << 6) | ((y >> 4) & 0x3F)) & 0xFF));
    b.push_back(static_cast<uint8_t>((y << 4) & 0xFF));
    Send(std::move(b));
    return 0;
}

int Attack(lua_State* L) {
    const int mode = Self(L)->m_mode;
    const int id = IntArg(L, 1), target = IntArg(L, 2);
    // The homunculus must pass HomunMayTarget and may not hit the player's mercenary; the
    // mercenary is refused only the player's homunculus. The comparisons with −1 keep an absent
    // companion from matching a target id of −1.
    if (mode == 0) {
        if (!g_companionState.IsMyHomunId(id) || (g_companionState.m_mercId != -1 && target == g_companionState.m_mercId))
            return 0;
        if (!HomunMayTarget(target))
            return 0;
    } else if (!g_companionState.IsMyMercId(id) ||
               (g_companionState.m_homunId != -1 && target == g_companionState.m_homunId)) {
        return 0;
    }
    const CGameActor* self = Actor(id);
    const CGameActor* victim = Actor(target);
    if (!self || !victim || IsHidden(victim))
        return 0;
    // Entry 7 of the companion's status values is used as the attack delay in milliseconds.
    const int delay = mode == 0 ? g_companionState.m_homunStatus.values[7] : g_companionState.m_mercStatus.values[7];
    const uint32_t now = plat::TimeMs();
    uint32_t& last = GetCompanionScriptRun().lastAttackTime[mode];
    // With a delay of 500 and the last request at 1000, calls up to 1499 are dropped and the one
    // at 1500 is sent. The time is stored only for a request that goes out, so a script asking on
    // every step does not push its next attack back.
    if (static_cast<int32_t>(now - last) < delay)
        return 0;
    last = now;
    std::vector<uint8_t> b;
    PutU16(b, 0x233);
    PutU32(b, static_cast<uint32_t>(id));
    PutU32(b, static_cast<uint32_t>(target));
    b.push_back(0);
    Send(std::move(b));
    return 0;
}

// Answers 1 for something the companion may treat as a foe and 0 otherwise, including an unknown
// id, a hidden actor and a job that is neither monster nor player. A monster job still gives 0 for
// actor kinds 7, 9 and 10.
int LuaIsMonster(lua_State* L) {
    const CGameActor* a = Actor(IntArg(L, 1));
    int answer = 0;
    CWorld* world = World();
    if (a && world) {
        const int job = a->GetDisplayJob();
        if (actor_detail::IsMonster(job)) {
            answer =
                a->m_actorKind == 7 || a->m_actorKind == 9 || a->m_actorKind == 10 || IsHidden(a) ? 0 : 1;
        } else if (CGameStateJobs::IsPcJob(job)) {
            // Players are foes only where players fight: not party members there, not guild
            // members in a guild war.
            bool foe = false;
            // The party rule comes first, so where it applies the guild is not looked at even if
            // the guild-war flag is set too. Under the guild rule a player without a guild counts
            // as a foe, also when the own player has none.
            if (world->m_isPvpMap || world->m_mapPropertyFlag)
                foe = !g_partyState.IsPartyMemberOnline(a->m_gid, true);
            else if (world->m_isGuildWarMap)
                foe = a->m_guildId == 0 || a->m_guildId != PlayerGuildId();
            answer = foe && !IsHidden(a) ? 1 : 0;
        }
    }
    lua_pushnumber(L, answer);
    return 1;
}

// Turns the actor's six-integer command block into a Lua array whose first element is the command
// code, then hands the block back with the code cleared, so a command is reported once. GetMsg
// reads block A and GetResMsg block B. The script receives no value when the id is not an own
// companion with an actor and a block.
int PushCommand(lua_State* L, bool blockA) {
    const int id = IntArg(L, 1);
    const int type = CompanionType(id);
    CGameActor* actor = type >= 0 ? Actor(id) : nullptr;
    if (!actor)
        return 0;
    int32_t* block = blockA ? actor->GetInfoBlockA(type) : actor->GetInfoBlockB(type);
    if (!block)
        return 0;
    const int c = block[0];
    // The flag is worked out for every code but matters only for 3, 4, 7 and 8; codes 1 and 5 pass
    // their two values on whatever block[5] holds. A mercenary's commands are accepted without a
    // target check.
    const bool accepted = type == 1 || HomunMayTarget(block[5]);
    lua_newtable(L);
    int n = 0;
    const auto push = [L, &n](int v) {
        lua_pushnumber(L, v);
        lua_rawseti(L, -2, ++n);
    };
    push(c);
    // The array's length depends on the code: 7 gives {7, block 3, 4, 5} and 8 gives {8, block 3,
    // 4, 1, 2}. A refused command keeps its code and length with zeros for the arguments, so
    // scripts can index it as usual. An unlisted code is passed on alone.
    switch (c) {
    case 1:
    case 5:
        push(block[1]);
        push(block[2]);
        break;
    case 3:
        push(accepted ? block[5] : 0);
        break;
    case 4:
        push(accepted ? block[1] : 0);
        push(accepted ? block[2] : 0);
        break;
    case 7:
        for (int i : {3, 4, 5})
            push(accepted ? block[i] : 0);
        break;
    case 8:
        for (int i : {3, 4, 1, 2})
            push(accepted ? block[i] : 0);
        break;
    default:
        break;
    }
    if (!accepted && (c == 3 || c == 7))
        ChatLine(3286, 0xFF);
    else if (!accepted && (c == 4 || c == 8))
        ChatLine(3287, 0xFF);
    // Only the code is zeroed. The other five values are handed back unchanged, and WidenedRange
    // still needs block[5] as the current target after the command was fetched.
    int32_t copy[6];
    std::memcpy(copy, block, sizeof copy);
    copy[0] = 0;
    if (blockA)
        actor->SetInfoBlockA(copy, type);
    else
        actor->SetInfoBlockB(copy, type);
    return 1;
}

int GetMsg(lua_State* L) { return PushCommand(L, true); }
int GetResMsg(lua_State* L) { return PushCommand(L, false); }

/// The attack range the companion's information packets gave, in cells.
int CompanionAttackRange(int mode) {
    return mode == 0 ? g_companionState.m_homunAttackRange : g_companionState.m_mercStatus.attackRange;
}

/// The range of a skill from the companion's own skill list; 1 for a skill not in it.
int SkillRange(int mode, int skill) {
    CSkillInfo info;
    if (mode == 0)
        g_skillState.GetHomunSkillInfo(info, skill);
    else
        g_skillState.GetMercSkillInfo(info, skill);
    // The lookup reports failure through the record: its id differs from the one asked for. Skill
    // 0 gives 1 whatever the record holds.
    return info.m_nId == skill && skill != 0 ? info.m_nRange : 1;
}

/// A range no smaller than the talk radius of the homunculus's current command target.
int WidenedRange(int mode, int range) {
    const int id = mode == 0 ? g_companionState.m_homunId : g_companionState.m_mercId;
    CGameActor* companion = id != -1 ? Actor(id) : nullptr;
    const int32_t* block = companion ? companion->GetInfoBlockA(0) : nullptr;
    CGameActor* target = block && block[5] ? Actor(block[5]) : nullptr;
    // The larger value wins, so the range is never reduced: range 1 against a talk radius of 3
    // gives 3, range 9 stays 9. Without a companion, a block or a target the range comes back as
    // it was.
    if (target)
        range = std::max(range, target->GetTalkRadius());
    return range;
}

/// Moves a cell `range` cells toward the companion; the companion's own cell when neither the new
/// cell nor a usable one near it can be walked to.
void BringWithinReach(int mode, int id, int range, int* x, int* y) {
    const int self = mode == 0 ? g_companionState.m_homunId : g_companionState.m_mercId;
    CGameActor* companion = self != -1 ? Actor(self) : nullptr;
    CGameMode* gm = Mode();
    // The cell stays untouched for the player, for the own companions and for a range of 0, so
    // such a query reports the subject's exact cell.
    if (static_cast<uint32_t>(id) == g_identityState.m_accountId || CompanionType(id) >= 0 || !companion || !gm ||
        range <= 0)
        return;
    int cx = 0, cy = 0;
    gm->WorldToCell(companion->m_pos.x, companion->m_pos.z, &cx, &cy);
    // dx points toward the companion and dy away from it, which is why x is added to and y
    // subtracted from below. Target 10, 10 with the companion at 16, 18 and range 5: dx 6, dy −8,
    // length 10, so the cell becomes 13, 14.
    const double dx = cx - *x, dy = *y - cy;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Both stand in the same cell; the divisions below need a length above zero.
    if (length <= 0.0)
        return;
    // Along the direction's own sign on both axes: an angle taken by acos alone would always move
    // the cell the same way in y, away from a companion on the other side.
    int nx = *x + static_cast<int>(dx / length * range);
    int ny = *y - static_cast<int>(dy / length * range);
    if (ToUsableCell(*gm, &nx, &ny)) {
        *x = nx;
        *y = ny;
    } else {
        *x = cx;
        *y = cy;
    }
}

// Answers one query, chosen by the first argument, about the actor in the second. The number of
// results varies: two for the cell queries 1 and 13, one for most others, and none for an unknown
// query or one that belongs to the other companion. Arguments 3 and 4 are read only by queries 6,
// 13 and 14.
int GetV(lua_State* L) {
    const int mode = Self(L)->m_mode;
    const int k = IntArg(L, 1), id = IntArg(L, 2);
    const CGameActor* subject = Actor(id);
    CGameMode* gm = Mode();
    const bool player = static_cast<uint32_t>(id) == g_identityState.m_accountId;
    switch (k) {
    case 0:
        lua_pushnumber(L, g_identityState.m_accountId);
        return 1;
    case 1:
    case 13: {
        int x = -1, y = -1;
        // A subject the homunculus may not target is answered with −1, −1, the same as one that is
        // absent or hidden.
        const bool allowed = mode != 0 || player || g_companionState.IsMyHomunId(id) || HomunMayTarget(id);
        if (subject && !IsHidden(subject) && allowed && gm) {
            gm->WorldToCell(subject->m_pos.x, subject->m_pos.z, &x, &y);
            // Query 1 starts from range 0, yet WidenedRange can raise it to the commanded target's
            // talk radius, so its cell may be shifted toward the companion as well.
            const int range = k == 13 ? CGameMode::GetSkillAttackRange(IntArg(L, 3), IntArg(L, 4)) : 0;
            BringWithinReach(mode, id, WidenedRange(mode, range), &x, &y);
        }
        lua_pushnumber(L, x);
        lua_pushnumber(L, y);
        return 2;
    }
    case 4: {
        const int range = CompanionAttackRange(mode);
        lua_pushnumber(L, subject && range != 0 ? range : -1);
        return 1;
    }
    case 6:
        lua_pushnumber(L, WidenedRange(mode, SkillRange(mode, IntArg(L, 3))));
        return 1;
    case 14:
        lua_pushnumber(L, WidenedRange(mode, CGameMode::GetSkillAttackRange(IntArg(L, 3), IntArg(L, 4))));
        return 1;
    case 2:
        lua_pushnumber(L, id);
        return 1;
    case 3:
        lua_pushnumber(L, subject ? subject->m_stateId : -1);
        return 1;
    case 5:
        lua_pushnumber(L, !subject || (mode == 1 && subject->m_stateId == ACTOR_DEAD)
                              ? -1
                              : static_cast<lua_Number>(subject->m_targetId));
        return 1;
    case 7:
        if (mode != 0)
            return 0;
        // Takes the offset from 6000, so job 6001 is reported as 1. The mercenary's script gets no
        // value for this query.
        lua_pushnumber(L, subject ? subject->GetDisplayJob() % 6000 : -1);
        return 1;
    case 8:
    case 9:
    case 10:
    case 11: {
        int v = -1;
        // Queries 8 to 11 index the arrays in the order HP, SP, maximum HP, maximum SP, so the
        // order of the initialisers must hold. Any actor but the player and the calling script's
        // own companion yields −1.
        if (player) {
            const int values[4] = {g_playerState.m_hp, g_playerState.m_sp, g_playerState.m_maxHp, g_playerState.m_maxSp};
            v = values[k - 8];
        } else if (mode == 0 && g_companionState.IsMyHomunId(id)) {
            const int values[4] = {g_companionState.m_homunStatus.hp, g_companionState.m_homunStatus.sp, g_companionState.m_homunStatus.maxHp,
                                   g_companionState.m_homunStatus.maxSp};
            v = values[k - 8];
        } else if (mode == 1 && g_companionState.IsMyMercId(id)) {
            const int values[4] = {g_companionState.m_mercStatus.hp, g_companionState.m_mercStatus.sp, g_companionState.m_mercStatus.maxHp,
                                   g_companionState.m_mercStatus.maxSp};
            v = values[k - 8];
        }
        lua_pushnumber(L, v);
        return 1;
    }
    case 12:
        if (mode == 0)
            return 0;
        if (!subject)
            lua_pushnumber(L, -1);
        else
            lua_pushnumber(L, CGameStateJobs::IsMercenaryJob(subject->GetDisplayJob())
                                  ? subject->GetDisplayJob() % 6017 + 1
                                  : 1);
        return 1;
    default:
        return 0;
    }
}

bool HasSkillRecord(int skill) {
    CSkillInfo info;
    g_skillState.GetSkillInfo(info, skill);
    return skill != 0 && info.m_nId == skill;
}

int SkillObject(lua_State* L) {
    const int id = IntArg(L, 1), level = IntArg(L, 2), skill = IntArg(L, 3), target = IntArg(L, 4);
    const int type = CompanionType(id);
    if (type < 0 || !(CGameStateSkills::IsHomunSkill(skill) || CGameStateSkills::IsMercSkill(skill)) || !HasSkillRecord(skill))
        return 0;
    if (type == 0 && static_cast<uint32_t>(target) != g_identityState.m_accountId && !HomunMayTarget(target))
        return 0;
    const CGameActor* victim = Actor(target);
    if (victim && IsHidden(victim))
        return 0;
    const CGameActor* self = Actor(id);
    // The skill goes out only while the companion is in state 0, 1 or 4 and the target has an
    // actor. The hold-flag message and the result below follow either way, so a result of true
    // tells the kind of skill and not that it was used.
    if (victim && self && (self->m_stateId == 0 || self->m_stateId == 1 || self->m_stateId == 4))
        ModeMsg(modemsg::kSkillOnTarget, skill, target, level);
    ModeMsg(modemsg::kSetHoldFlag, 0, 0, 0);
    // The targeted skills answer true.
    if (!IsSkillInTargetSet(skill))
        return 0;
    lua_pushboolean(L, 1);
    return 1;
}

int SkillGround(lua_State* L) {
    const int id = IntArg(L, 1), level = IntArg(L, 2), skill = IntArg(L, 3), x = IntArg(L, 4),
              y = IntArg(L, 5);
    const int type = CompanionType(id);
    if (type < 0 || !(CGameStateSkills::IsHomunSkill(skill) || CGameStateSkills::IsMercSkill(skill)))
        return 0;
    CWorld* world = World();
    // A homunculus needs at least one marked target before it may use a ground skill; otherwise
    // the player gets the chat line and the hold flag is left alone. The mercenary is exempt.
    if (type == 0 && world && world->m_markedIds.empty()) {
        ChatLine(3287, 0xFF);
        return 0;
    }
    const CGameActor* self = Actor(id);
    if (self && (self->m_stateId == 0 || self->m_stateId == 1 || self->m_stateId == 4)) {
        // The record lives on this stack frame and is passed by address, so the receiver has to
        // read it before ModeMsg returns. Its order is skill, x, y, level.
        int32_t record[4] = {skill, x, y, level};
        ModeMsg(modemsg::kSkillOnCell, reinterpret_cast<intptr_t>(record), 0, 0);
    }
    ModeMsg(modemsg::kSetHoldFlag, 0, 0, 0);
    return 0;
}

int TraceValue(lua_State* L) {
    const char* text = lua_tostring(L, 1);
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text ? text : ""), 0xFFFF, 4, 0);
    // Cuts the stack to the first argument and returns it, so a script can wrap an expression in
    // the call. lua_tostring converts in place, so a number 5 comes back as the string "5";
    // without an argument the result is nil.
    lua_settop(L, 1);
    return 1;
}

// luaL_error does not return: it unwinds to the lua_pcall in LoadScript or Process, which then
// handles it like any other script error.
void CountHook(lua_State* L, lua_Debug* /*ar*/) {
    luaL_error(L, "the AI script ran too long and was stopped");
}

// The text is copied before the pop, since Lua may collect the string once it is off the stack. An
// error value that is neither string nor number gives an empty text.
std::string PopError(lua_State* L) {
    const char* text = lua_tostring(L, -1);
    std::string s = text ? text : "";
    lua_pop(L, 1);
    return s;
}

/// The box shows each error text once; a script that keeps failing every tick is then only logged.
void ErrorBox(const std::string& text) {
    if (GetCompanionScriptRun().shownErrors.insert(text).second)
        plat::MessageBox("AI.lua error", text + "\n", plat::MB_OK);
    else
        std::fprintf(stderr, "AI.lua error: %s\n", text.c_str());
}

} // namespace

CompanionScriptRun& GetCompanionScriptRun() {
    static CompanionScriptRun run;
    return run;
}

const char* CompanionScriptPath(int mode, bool userAI) {
    if (mode == 0)
        return userAI ? "./AI/USER_AI/AI.lua" : "./AI/AI.lua";
    return userAI ? "./AI/USER_AI/AI_M.lua" : "./AI/AI_M.lua";
}

CMercenaryAI::CMercenaryAI(int mode) : m_mode(mode) {}

CMercenaryAI::~CMercenaryAI() { Release(); }

// Clearing the pointer makes a second call harmless, which matters because the destructor,
// LoadScript and the error path in Process all come through here.
void CMercenaryAI::Release() {
    if (m_lua) {
        lua_close(m_lua);
        m_lua = nullptr;
    }
}

void CMercenaryAI::RegisterFunctions() {
    static const struct {
        const char* name;
        lua_CFunction fn;
    } kFunctions[] = {
        {"GetActors", GetActors},     {"Trace", Trace},
        {"GetTick", GetTick},         {"SkillGround", SkillGround},
        {"IsMonster", LuaIsMonster},  {"TraceAI", TraceAI},
        {"MoveToOwner", MoveToOwner}, {"Move", Move},
        {"GetMsg", GetMsg},           {"GetResMsg", GetResMsg},
        {"SkillObject", SkillObject}, {"GetV", GetV},
        {"Attack", Attack},           {"TraceValue", TraceValue},
    };
    for (const auto& f : kFunctions) {
        // The closures hold the bare address of this object, so the object must outlive the Lua
        // state and stay in place. The destructor closes the state, and copying is deleted.
        lua_pushlightuserdata(m_lua, this);
        lua_pushcclosure(m_lua, f.fn, 1);
        lua_setfield(m_lua, LUA_GLOBALSINDEX, f.name);
    }
}

int CMercenaryAI::LoadScript(const char* path) {
    if (!path)
        return 1;
    // The old state is closed first, so no globals of the previous script carry over. A null path
    // returned before this point and leaves the running script in place.
    Release();
    m_lua = luaL_newstate();
    if (!m_lua)
        return 2;
    OpenLuaLibraries(m_lua);
    // The functions must be registered before the file runs, since its top-level code may already
    // call them.
    RegisterFunctions();
    const std::string disk = plat::fs::Resolve(path);
    // The hook is set before the chunk runs, so an endless loop at the script's top level is
    // stopped too.
    lua_sethook(m_lua, CountHook, LUA_MASKCOUNT, kInstructionLimit);
    // luaL_loadfile only compiles; the lua_pcall runs the chunk, which is what defines its
    // functions. Whichever of the two fails leaves one error value on the stack for PopError.
    if (luaL_loadfile(m_lua, disk.c_str()) != 0 || lua_pcall(m_lua, 0, 0, 0) != 0) {
        ErrorBox(PopError(m_lua));
        return 3;
    }
    return 0;
}

int CMercenaryAI::Process(int companionId) {
    CWorld* world = World();
    CGameActor* actor = world ? world->FindActor(companionId) : nullptr;
    if (!actor)
        return 0;
    const uint32_t now = plat::TimeMs();
    // While an attack or state 7 is still playing, the script is not called, so it cannot cut the
    // motion short. Once the motion has finished the companion stands and the step goes on in the
    // same call.
    if (actor->m_stateId == ACTOR_ATTACK || actor->m_stateId == 7) {
        if (!actor->m_isMotionFinished)
            return 0;
        actor->SetState(ACTOR_STAND, 1);
    }
    // A reference, so that clearing it below changes the shared companion state.
    int& reaction = m_mode == 0 ? g_companionState.m_homunFeedState : g_companionState.m_mercFeedState;
    // A nonzero m_pauseStart marks a reaction being played out. Once more than m_pauseLength has
    // passed the companion stands and the reaction is cleared; until then no new one is started.
    if (m_pauseStart) {
        if (now - m_pauseStart > m_pauseLength) {
            actor->SetState(ACTOR_STAND, 1);
            reaction = 0;
            m_pauseStart = 0;
        }
    } else if (m_mode == 0 && reaction != 0) {
        m_pauseStart = now;
        if (reaction == kFeedingReaction) {
            const int job = actor->GetDisplayJob();
            // Jobs 6048 to 6052 use action 48 for this motion, other jobs 56.
            actor->SetAction(job >= 6048 && job <= 6052 ? 48 : 56, 4, 0);
            m_pauseLength = 3000;
        } else {
            m_pauseLength = 0;
        }
        // Leaves before the script call, so the script cannot replace the motion in the step that
        // started it.
        return 0;
    }
    if (now - m_lastCall < kStepInterval)
        return 0;
    m_lastCall = now;
    if (!m_lua)
        return 0;
    // If the script defines no "AI", nil is pushed here and the lua_pcall reports the failed call
    // as an error.
    lua_getfield(m_lua, LUA_GLOBALSINDEX, "AI");
    lua_pushnumber(m_lua, companionId);
    // Each call has its own instruction budget.
    lua_sethook(m_lua, CountHook, LUA_MASKCOUNT, kInstructionLimit);
    if (lua_pcall(m_lua, 1, 0, 0) != 0) {
        ErrorBox(PopError(m_lua));
        // Must come after PopError, whose text lives in this state. From here on Process stops at
        // the m_lua test until LoadScript succeeds in making a new state.
        Release();
        return 1;
    }
    return 0;
}
