// The visual effects an actor's effect-state bits hang on it: every appearance and state packet
// ends here. A player keeps what it was given until it hides; a non-player loses an effect with
// its bit, some leaving a parting effect.
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "mode/game/GameMode.h"
#include "state/GameStateTypes.h"
#include "world/World.h"

#include <iterator>

namespace {

/// The first set bit of the chain shows effect 166 told which look to take.
struct ChainRow {
    uint32_t bit;
    int effect;
    int look; ///< the number message 44 hands effect 166; 0: none
};
constexpr ChainRow kPlayerChain[] = {{0x1, 166, 130}, {0x2, 166, 128}, {0x4, 166, 169}, {0x4000, 617, 0}};

/// A player's bits after the chain, in the order they are looked at. Effect 0: darken.
struct PlayerRow {
    uint32_t bit;
    int effect;
    int companion; ///< launched right after the effect; 0: none
};
constexpr int kDarken = 0;
constexpr PlayerRow kPlayerBits[] = {
    {0x8, 203, 0},     {0x10, 254, 1132}, {0x1000, 418, 544}, {0x2000, 419, 0}, {0x8000, 424, 0},
    {0x20000, 586, 0}, {0x10000, 655, 0}, {0x40, 474, 0},     {0x100, 382, 0},  {0x80, 368, 0},
    {0x200, 394, 0},   {0x400, 396, 0},   {0x20, kDarken, 0}, {0x800, 375, 0},
};

/// A non-player's bits: set, the effect (and its companion) comes; clear, it goes with its
/// companion and leaves the parting effect.
struct NpcRow {
    uint32_t bit;
    int effect;
    int companion;
    int parting;
};
constexpr NpcRow kNpcBits[] = {
    {0x2, 420, 0, 540}, {0x4, 427, 0, 0}, {0x10, 254, 1132, 0}, {0x10000, 655, 0, 656}, {0x8000, 667, 0, 0},
};

/// What a hidden actor loses, in order (a player also its 586).
constexpr int kHiddenRemoved[] = {203, 254, 1132, 418, 586};

/// The jobs whose darkening is a held pose rather than a stopped motion.
bool DarkensWithPose(int job) {
    return job == 15 || job == 4016 || job == 4038 || job == 4070 || job == 4077;
}

void Remove(CGameActor& a, int effect) { a.SendMsg(nullptr, EOM_REMOVE_ONE, effect, 0, 0, 0); }

void LaunchOnce(CGameActor& a, int effect, int companion) {
    if (a.HasEffect(effect))
        return;
    a.LaunchEffect(effect, 0, 0, 0, 0);
    if (companion)
        a.LaunchEffect(companion, 0, 0, 0, 0);
}

void Darken(CGameActor& a, bool pose) {
    if (pose)
        a.StartTimedMotion(96, 4, 4, 96, 4, 1, 99999999, 0);
    else
        a.m_isMotionHeld = 1;
    a.m_isColorLocked = 1;
    a.SetArgb(-1, 64, 64, 64);
}

} // namespace

void CGameMode::ApplyEffectState(int gameId, uint32_t option, int level, uint32_t effectState) {
    // Only the world's actors: the player's own state effects come through its own messages.
    CGameActor* actor = m_world ? m_world->FindActor(gameId) : nullptr;
    if (!actor)
        return;
    CGameActor& a = *actor;
    a.m_level = static_cast<int16_t>(level);
    if (!(option & 0x40))
        a.RefreshJobStateEffect();
    const bool player = CGameActor::IsPlayerJob(a.GetDisplayJob());
    if (a.m_option & 0x6) {
        for (size_t i = 0; i < std::size(kHiddenRemoved) - (player ? 0 : 1); ++i)
            Remove(a, kHiddenRemoved[i]);
        return;
    }
    if (player) {
        for (const ChainRow& c : kPlayerChain) {
            if (!(effectState & c.bit))
                continue;
            if (!a.HasEffect(166) && !a.HasEffect(c.effect)) {
                CVelEffect* e = a.LaunchEffect(c.effect, 0, 0, 0, 0);
                if (e && c.look)
                    e->HandleMsg(nullptr, 44, 0xFFFF, c.look);
            }
            break;
        }
        for (const PlayerRow& r : kPlayerBits) {
            if (!(effectState & r.bit))
                continue;
            if (r.effect == kDarken)
                Darken(a, DarkensWithPose(a.GetDisplayJob()));
            else
                LaunchOnce(a, r.effect, r.companion);
        }
        return;
    }
    if (effectState & 0x20)
        Darken(a, false);
    for (const NpcRow& r : kNpcBits) {
        if (effectState & r.bit) {
            LaunchOnce(a, r.effect, r.companion);
            continue;
        }
        // An effect the removal message does not take away must not hold the loop.
        for (size_t n = a.m_effectList.size() + 1; n > 0 && a.HasEffect(r.effect); --n) {
            Remove(a, r.effect);
            if (r.companion)
                Remove(a, r.companion);
            if (r.parting)
                a.LaunchEffect(r.parting, 0, 0, 0, 0);
        }
    }
}
