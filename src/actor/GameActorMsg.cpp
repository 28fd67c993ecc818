/*
 * Takes the messages sent to an actor and hands each to one handler. Two handlers, for status
 * changes and launchers, see a message first; what they decline is looked up in a table built at
 * compile time, and ids it does not list go to the base class. The placing messages are handled
 * here too: they read a record or a cell, set look and status, and start a path or a standing
 * state. Records come as raw pointers in `p1`, and a null one is ignored. Handlers send messages
 * to the same actor, so `SendMsg` must bear being entered again.
 */
#include "actor/GameActor.h"
#include "actor/GameActorInternal.h"
#include "effect/EffectMgr.h"
#include "effect/classes/PlaneEffects.h"
#include "mode/game/GameMode.h"
#include "replay/ReplayMgr.h"
#include "res/Attr.h"
#include "state/GameStateClock.h"
#include "state/GameStateScene.h"
#include "world/World.h"

#include <array>
#include <initializer_list>

using namespace actor_detail;

namespace {

/// What the message table does with an id.
enum class Topic : uint8_t {
    // Must stay the first enumerator: the table starts out zero-filled, and so an id nobody lists
    // falls to the base class.
    BASE,         ///< effect bookkeeping of the effect owner
    PLACE,        ///< appearing, standing, walking, sliding, placing
    STATUS_WORDS, ///< new status words with sounds
    TARGET,       ///< the actor it targets
    DIE,          ///< death, unless already dead
    FADE,         ///< forget the game id and fade out
    HIT,          ///< hits, damage numbers and death
    OVERHEAD,     ///< speech, titles, gauges and attached sprites
    // An id gets this far only when both early handlers have declined it; it is then dropped and
    // not passed to the base class.
    LATER,        ///< status changes and launchers (their own steps take them first)
};

// The table has one entry for each id from 0 to this one. Ids outside, such as −1 or 149, go to
// the base class.
constexpr int kLastMsg = 148;

// Runs only in the compiler, so an id listed above `kLastMsg` stops the build instead of writing
// past the array. If an id were listed under two topics, the later `set` would win.
consteval std::array<Topic, kLastMsg + 1> MakeTopics() {
    std::array<Topic, kLastMsg + 1> t{};
    const auto set = [&t](Topic topic, std::initializer_list<int> ids) {
        for (int id : ids)
            t[static_cast<size_t>(id)] = topic;
    };
    set(Topic::PLACE, {0, 3, 4, 5, 6, 19, 61, 122, 123, 144});
    set(Topic::STATUS_WORDS, {43});
    set(Topic::TARGET, {81});
    set(Topic::DIE, {12});
    set(Topic::FADE, {99});
    set(Topic::HIT, {26, 27, 28, 39, 88, 89, 93, 94, 96, 97, 98, 108, 111, 126, 129, 130, 132, 133, 148});
    set(Topic::OVERHEAD, {7,  20, 21, 32,  33,  36,  48,  51,  52,  54,  55,  56,  57,  58,  59,
                          62, 63, 67, 68,  69,  70,  71,  72,  73,  74,  75,  76,  78,  79,  82,
                          83, 92, 95, 101, 102, 107, 118, 131, 134, 135, 137, 138, 141, 142, 145});
    set(Topic::LATER, {11, 37, 38, 110, 125, 127, 128, 139, 140, 146, 147});
    return t;
}

constexpr std::array<Topic, kLastMsg + 1> kTopics = MakeTopics();

// Actors of these kinds take the companion value from their appearance record; for others that
// field is left alone.
bool IsCompanionKind(uint8_t kind) { return kind == 8 || kind == 9 || kind == 10; }

bool InReplayPose() {
    CReplayMgr* replay = CReplayMgr::GetInstance();
    return g_replayPlaying && replay && replay->GetState() == 6;
}

} // namespace

void CGameActor::SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                         intptr_t p4) {
    // Asked in this order for each message, whatever the table says; the second is not called once
    // the first has taken the message.
    if (OnStatusFamilyMsg(message, p1, p2, p3) || OnLaunchMsg(message, p1))
        return;
    // The range test has to come before the cast, which would turn a negative id into a huge
    // index.
    const Topic topic =
        message >= 0 && message <= kLastMsg ? kTopics[static_cast<size_t>(message)] : Topic::BASE;
    switch (topic) {
    case Topic::BASE:
        CAbleToMakeEffect::SendMsg(sender, message, p1, p2, p3, p4);
        break;
    case Topic::PLACE:
        OnPlaceMsg(message, p1, p2, p3, p4);
        break;
    case Topic::STATUS_WORDS:
        OnStatusWordsMsg(p1);
        break;
    case Topic::TARGET:
        m_targetId = static_cast<uint32_t>(p1);
        break;
    case Topic::DIE:
        // Message 12 can arrive again for an actor already dead, and the test keeps the death from
        // starting over.
        if (m_stateId != ACTOR_DEAD)
            SetState(ACTOR_DEAD, 1);
        break;
    case Topic::FADE:
        StartVanish();
        break;
    case Topic::HIT:
        OnHitMsg(message, p1, p2, p3);
        break;
    case Topic::OVERHEAD:
        OnOverheadMsg(sender, message, p1, p2, p3);
        break;
    case Topic::LATER:
        break;
    }
}

// `p1` must point to at least four 32-bit values: three status words, then the extra one. The
// closing 1 sets this call apart from the appearance records, which pass 0.
void CGameActor::OnStatusWordsMsg(intptr_t p1) {
    const auto* v = reinterpret_cast<const int32_t*>(p1);
    if (!v)
        return;
    SetStatusState(v[0], static_cast<uint32_t>(v[1]), static_cast<uint32_t>(v[2]), 1);
    m_statusExtra = v[3];
}

// `p1` is a record for messages 0, 3 to 6, 122 and 123, and a cell coordinate with `p2` for 19, 61
// and 144. Except for 0 and 3, a record's job is overwritten with the mounted job, so the sender's
// copy changes as well.
void CGameActor::OnPlaceMsg(int message, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
    CGameMode* mode = Mode();
    // Sets x and z only; callers that need the height take it from the ground afterwards. Without
    // a mode the position stays as it was.
    const auto placeOnCell = [this, mode](int cx, int cy) {
        if (mode)
            mode->CellToWorld(cx, cy, &m_pos.x, &m_pos.z);
    };
    // To be called only after `SetupPath` has succeeded, since it starts the walk at the beginning
    // of that path.
    const auto walkOn = [this](int endX, int endY) {
        m_cell[0] = endX;
        m_cell[1] = endY;
        SetState(ACTOR_MOVE, 1);
        m_pathIndex = 0;
    };
    switch (message) {
    case 0: {
        const auto* r = reinterpret_cast<const ACTOR_PATH_INFO*>(p1);
        if (!r)
            return;
        m_moveStartTime = static_cast<uint32_t>(r->moveStartTick);
        // When no path can be set up, the actor stands and `m_cell` keeps its old value.
        if (SetupPath(r->startX, r->startY, r->startSubX, r->startSubY, r->endX, r->endY, m_moveSpeed))
            walkOn(r->endX, r->endY);
        else
            SetState(ACTOR_STAND, 1);
        return;
    }
    case 3:
    case 4: {
        auto* info = reinterpret_cast<ACTOR_APPEAR_INFO*>(p1);
        if (!info)
            return;
        ACTOR_APPEAR_STAND& r = info->stand;
        if (IsCompanionKind(m_actorKind))
            m_companionValue = r.companionValue;
        // Message 4 brings a new actor, so it takes id, job and look from the record. Message 3
        // keeps those and returns early, before speed, extra status and the entrance effects.
        if (message == 4) {
            m_gid = r.gid;
            r.job = GetMountedJob(r.job, static_cast<uint32_t>(r.effectState));
            SetJobLook(r.job, r.sex, 0);
        }
        placeOnCell(r.cellX, r.cellY);
        m_pos.y = GroundHeight(m_pos.x, m_pos.z);
        // Eight directions of 45 degrees, half a turn off: direction 0 gives 180 and direction 2
        // gives 270.
        m_rotation = static_cast<float>((r.dir + 4) * 45);
        m_lookValues[0] = r.look1;
        m_lookValues[1] = r.look2;
        m_lookValues[2] = r.look3;
        m_cell[0] = r.cellX;
        m_cell[1] = r.cellY;
        if (message == 3) {
            SetStatusState(r.bodyState, static_cast<uint32_t>(r.effectState),
                           static_cast<uint32_t>(r.healthState), 0);
            SetState(ACTOR_STAND, 1);
            SetGuildEmblem(r.guildId, r.emblemVersion);
            return;
        }
        m_moveSpeed = r.moveSpeed;
        SetStatusState(r.bodyState, static_cast<uint32_t>(r.effectState),
                       static_cast<uint32_t>(r.healthState), 0);
        // Dead and sitting poses are taken from the record only during a replay; otherwise the
        // actor starts out standing.
        if (InReplayPose() && r.appearState == 1)
            SetState(ACTOR_DEAD, 1);
        else if (InReplayPose() && r.appearState == 2)
            SetState(ACTOR_SIT, 1);
        else
            SetState(ACTOR_STAND, 1);
        m_statusExtra = r.statusExtra;
        if (r.job == 722)
            SetGuildEmblem(r.guildId, r.emblemVersion);
        SetStatusValues(r.statusValue1, r.statusValue2);
        // `p2` picks the entrance: 1 starts nearly transparent, with alpha 0x44, and 2 plays
        // effect 344 unless bit 6 of the effect state is set.
        if (p2 == 1)
            m_argb = 0x44FFFFFFu;
        else if (p2 == 2 && !(r.effectState & 0x40))
            LaunchEffect(344, 0, 0, 0, 0);
        return;
    }
    case 5:
    case 123:
    case 6:
    case 122: {
        auto* info = reinterpret_cast<ACTOR_APPEAR_INFO*>(p1);
        if (!info)
            return;
        ACTOR_APPEAR_WALK& r = info->walk;
        // A known actor keeps its id and present position, and its state too if no path is found.
        // A new one gets its id, is put on the start cell and at least stands.
        const bool known = message == 5 || message == 123;
        if (IsCompanionKind(m_actorKind))
            m_companionValue = r.companionValue;
        if (!known)
            m_gid = r.gid;
        m_moveSpeed = r.moveSpeed;
        m_moveStartTime = static_cast<uint32_t>(r.moveStartTick);
        r.job = GetMountedJob(r.job, static_cast<uint32_t>(r.effectState));
        m_lookValues[2] = r.look3;
        SetJobLook(r.job, r.sex, known ? 1 : 0);
        SetStatusState(r.bodyState, static_cast<uint32_t>(r.effectState),
                       static_cast<uint32_t>(r.healthState), 0);
        m_statusExtra = r.statusExtra;
        SetGuildEmblem(r.guildId, r.emblemVersion);
        SetStatusValues(r.statusValue1, r.statusValue2);
        if (!known) {
            CWorld* world = World();
            const float size = world && world->m_attr ? static_cast<float>(world->m_attr->m_zoom) : 5.0f;
            placeOnCell(r.startX, r.startY);
            // Sub-cell positions count sixteenths of a cell, with 8 meaning no offset. With a cell
            // size of 5, a value of 12 moves the actor by 4 × 5 / 16 = 1.25.
            m_pos.x += static_cast<float>(r.startSubX - 8) * size * 0.0625f;
            m_pos.z += static_cast<float>(r.startSubY - 8) * size * 0.0625f;
            m_pos.y = GroundHeight(m_pos.x, m_pos.z);
        }
        if (SetupPath(r.startX, r.startY, r.startSubX, r.startSubY, r.endX, r.endY, r.moveSpeed))
            walkOn(r.endX, r.endY);
        else if (!known)
            SetState(ACTOR_STAND, 1);
        return;
    }
    case 19: {
        if (!mode)
            return;
        m_moveStartTime = g_clockState.GetServerTick();
        int cx = 0, cy = 0, sx = 0, sy = 0;
        mode->WorldToCellFine(m_pos.x, m_pos.z, &cx, &cy, &sx, &sy);
        // This move does not use `m_moveSpeed`: `p3` gives the speed, message 144 for example
        // passing 15, and zero picks one of two fixed values.
        const int speed = p3 ? static_cast<int>(p3) : (m_keepActionOnMove ? 55 : 2);
        const int flag = p4 == 0 ? 1 : 0;
        if (!SetupPath(cx, cy, sx, sy, static_cast<int>(p1), static_cast<int>(p2), speed)) {
            // With no way to the cell, the shown destination markers are cleared so that none
            // points to a place the actor will not reach.
            for (DestCellMarker& m : g_sceneState.m_scene.destMarkers)
                if (m.shown)
                    m = DestCellMarker{};
            SetState(ACTOR_STAND, flag);
            return;
        }
        m_cell[0] = static_cast<int32_t>(p1);
        m_cell[1] = static_cast<int32_t>(p2);
        // The actor is put on the target cell at once. This must follow `SetupPath`, which was
        // given the old position as its start.
        placeOnCell(m_cell[0], m_cell[1]);
        m_pos.y = GroundHeight(m_pos.x, m_pos.z);
        NotifyMoving();
        SetState(ACTOR_MOVE, flag);
        m_pathIndex = 0;
        if (p3 == 0) {
            m_isFixedFacing = 1;
        } else {
            m_isFixedFacing = 0;
            m_isMotionHeld = 1;
        }
        return;
    }
    // Changes the cell, x and z only; height, state and any path stay as they are.
    case 61:
        m_cell[0] = static_cast<int32_t>(p1);
        m_cell[1] = static_cast<int32_t>(p2);
        placeOnCell(m_cell[0], m_cell[1]);
        return;
    case 144:
        if (IsPlayerJob(GetDisplayJob()))
            if (CVelEffect* trail = LaunchEffect(166, 0, 0, 0, 0))
                trail->SendMsg(nullptr, 44, 0xFFFF, 243, 100, 0);
        // The dash is an ordinary message 19 at speed 15. Action and motion are set after it,
        // because it changes the state itself and would undo them.
        SendMsg(nullptr, 19, p1, p2, 15, 0);
        SetAction(m_baseAction, 6, 1);
        m_curMotion = 7;
        m_isMotionHeld = 1;
        // The dash's animation of the manager goes to the target cell with the actor.
        if (g_effectMgr && mode)
            if (auto* angel = dynamic_cast<CFallenAngelEffect*>(g_effectMgr->FindEffect(m_gid, 1140))) {
                // The height comes from the actor, which message 19 has already put on the
                // target's ground if there was a path.
                float x = 0, z = 0;
                mode->CellToWorld(static_cast<int>(p1), static_cast<int>(p2), &x, &z);
                angel->MoveTo(x, m_pos.y, z);
            }
        return;
    default:
        return;
    }
}
