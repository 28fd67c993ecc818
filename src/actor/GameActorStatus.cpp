/*
 * Turns an actor's status words into messages, sounds, tints, effects and visibility.
 * SetStatusState stores the new words, compares them with the old ones and works in a fixed order:
 * option bits, body state, health word, then the release of the motion hold and the tint. Its
 * hiding and showing branches end in HidingTail or ShowingTail, which read the option word already
 * stored. The sphere methods stand apart: ShowSpheres replaces the whole set of orbs by kind and
 * count, while SetSphereSlot and RemoveSpheres keep the six slots in m_sphereSlots.
 */
#include "actor/GameActor.h"
#include "actor/GameActorInternal.h"
#include "actor/Player.h"
#include "effect/EffectMgr.h"
#include "effect/classes/QuadEffects.h"
#include "mode/game/GameMode.h"
#include "state/GameStateLogin.h"
#include "state/GameStateParty.h"
#include "world/Weather.h"
#include "world/World.h"

using namespace actor_detail;

namespace {

constexpr const char* kSightWave = "effect\\EF_Sight.wav";

/// What leaving and entering a body state do.
struct BodyStateRow {
    int state;
    int leaveMsgs[2];      ///< 0: none
    const char* leaveWave; ///< played in silent calls too
    bool leaveClearsWait;
    bool leaveUnfreezes; ///< motion finished, not held, colour unlocked and white
    int leaveRemovesEffect;
    int enterMsg;
    const char* enterWave; ///< only with sounds
    int enterColour[3];    ///< red, green, blue; −1: no colour
    int enterLaunchesEffect;
};

// States without a row, such as 0, have no leave or enter work here. A row is used twice: its
// leave half when the state ends, its enter half when it begins.
constexpr BodyStateRow kBodyStates[] = {
    {1, {0, 0}, "_stone_explosion.wav", true, false, 0, 0, nullptr, {64, 64, 64}, 0},
    {2, {59, 62}, "_frozen_explosion.wav", true, true, 0, 58, "_stonecurse.wav", {0, 128, 255}, 0},
    {3, {72, 0}, nullptr, true, false, 0, 71, "_stun.wav", {-1, -1, -1}, 0},
    {4, {70, 0}, nullptr, true, false, 0, 69, nullptr, {-1, -1, -1}, 0},
    {6, {0, 0}, nullptr, false, false, 0, 0, nullptr, {128, 128, 128}, 0},
    {7, {140, 0}, nullptr, false, false, 0, 139, nullptr, {-1, -1, -1}, 0},
    {8, {0, 0}, nullptr, false, false, 802, 0, nullptr, {-1, -1, -1}, 802},
};

const BodyStateRow* FindBodyState(int state) {
    for (const BodyStateRow& r : kBodyStates)
        if (r.state == state)
            return &r;
    return nullptr;
}

/// Option bits that show or remove an overlay through a message pair, in the order they are handled.
struct OptionMsgRow {
    int bit;
    int onMsg, offMsg;
};
// Several bits share messages 105 and 106, and each changed bit sends its own. When bit 19 clears
// and bit 23 sets in one call, 106 goes out first and 105 after it, so the row order decides which
// message comes last.
constexpr OptionMsgRow kOptionMsgs[] = {
    {4, 101, 102},  {20, 137, 138}, {19, 105, 106}, {23, 105, 106}, {24, 105, 106}, {25, 105, 106},
    {26, 105, 106}, {21, 105, 106}, {22, 105, 106}, {5, 105, 106},  {15, 105, 106},
};

bool Changed(uint32_t a, uint32_t b, int bit) { return Bit(a, bit) != Bit(b, bit); }

bool IsHidingAdmin() { return g_loginState.IsAdminAccount(7); }

/// An item use that was waiting for its answer when the player froze or turned to stone may be
/// asked again once it is free.
void ClearRequestWait() {
    if (CGameMode* mode = Mode())
        mode->m_isItemUseReplyPending = 0;
}

} // namespace

// Replaces only the colour bytes and keeps the alpha, so a fade survives a tint. With alpha 0xFF,
// (255, 50, 255) gives 0xFFFF32FF. The lock stays on until SetStatusState finds no reason left for
// a tint, or until state 2 is left.
void CGameActor::StatusTint(int r, int g, int b) {
    m_isColorLocked = 1;
    m_argb = (m_argb & 0xFF000000u) | (static_cast<uint32_t>(r & 0xFF) << 16) |
             (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
}

// Callers must have stored the new option word first, because bit 4 is read from m_option. A bit 4
// that is still set gets its off message here although the bit itself has not changed; ShowingTail
// sends the on message again.
void CGameActor::HidingTail(bool /*bit6*/) {
    if (m_cartType > 0)
        SendMsg(nullptr, 52, 0, 0, 0, 0);
    if (Bit(m_option, 4))
        SendMsg(nullptr, 102, 0, 0, 0, 0);
    // The emblem window closes only on guild-war maps, for bit 6 as for the others.
    if (!g_partyState.IsGuildMemberAid(m_gid))
        DeleteEmblemWnd();
    DeleteWordDisplayWnd();
}

// Undoes HidingTail: 51 answers 52 and 101 answers 102. The callers remove the aura effects before
// they come here, so an aura that should be shown has to be launched afresh.
void CGameActor::ShowingTail() {
    if (m_cartType > 0)
        SendMsg(nullptr, 51, 0, 0, 0, 0);
    if (Bit(m_option, 4))
        SendMsg(nullptr, 101, 0, 0, 0, 0);
    AttachEmblemIfShown();
    if (m_auraShown)
        RefreshJobStateEffect();
}

void CGameActor::SetStatusState(int bodyState, uint32_t option, uint32_t healthState, int withSounds) {
    // The old words must be read before the members are overwritten, since every option and body
    // step below works on the difference between old and new.
    const int oldBody = m_bodyState;
    const uint32_t oldOption = m_option;
    m_bodyState = bodyState;
    m_option = option;
    m_healthState = healthState;
    const bool player = IsLocalPlayer();

    // Plays only when the bit goes from clear to set, and does so in silent calls too.
    for (int bit : {0, 13})
        if (Changed(oldOption, option, bit) && Bit(option, bit))
            PlayWaveAtActor(*this, kSightWave);

    // Bit 1 clears m_isShown but leaves m_isVisible alone, unlike bit 2 below. The aura goes first
    // in both directions; ShowingTail brings it back.
    if (Changed(oldOption, option, 1)) {
        RemoveAuraEffects();
        if (Bit(option, 1)) {
            if (withSounds) {
                SendMsg(nullptr, 63, 0, 0, 0, 0);
                const int job = GetDisplayJob();
                if (job != 25 && job != 4222)
                    LaunchEffect(16, 0, 0, 0, 0);
            }
            m_isShown = 0;
            // The local player, and accounts that pass the admin check, keep the shadow and skip
            // these removals, so they can still tell where the hidden actor stands.
            if (!player && !IsHidingAdmin()) {
                m_isShadowOn = 0;
                SendMsg(nullptr, EOM_REMOVE_ONE, 159, 0, 0, 0);
                SendMsg(nullptr, 35, 0, 0, 0, 0);
            }
            HidingTail(false);
        } else {
            if (withSounds) {
                SendMsg(nullptr, 63, 0, 0, 0, 0);
                ClearRequestWait();
            }
            m_isShown = 1;
            if (!player)
                m_isShadowOn = 1;
            ShowingTail();
        }
    }

    // Same scheme as bit 1, but m_isVisible goes too, and there is neither message 63 nor a launch
    // effect, whatever withSounds says.
    if (Changed(oldOption, option, 2)) {
        RemoveAuraEffects();
        if (Bit(option, 2)) {
            m_isVisible = m_isShown = 0;
            if (!player && !IsHidingAdmin()) {
                m_isShadowOn = 0;
                SendMsg(nullptr, 35, 0, 0, 0, 0);
                SendMsg(nullptr, EOM_REMOVE_ONE, 159, 0, 0, 0);
            }
            HidingTail(false);
        } else {
            m_isVisible = m_isShown = 1;
            if (!player)
                m_isShadowOn = 1;
            ShowingTail();
        }
    }

    for (const OptionMsgRow& r : kOptionMsgs)
        if (Changed(oldOption, option, r.bit))
            SendMsg(nullptr, Bit(option, r.bit) ? r.onMsg : r.offMsg, 0, 0, 0, 0);

    if (Changed(oldOption, option, 6)) {
        RemoveAuraEffects();
        // The list holds plain game objects; those that are not render objects have no such flag,
        // and the cast passes over them.
        const auto setAttachedVisible = [this](uint8_t visible) {
            for (CGameObject* o : m_attached)
                if (auto* r = dynamic_cast<CRenderObject*>(o))
                    r->m_isVisible = visible;
        };
        if (Bit(option, 6)) {
            m_isShadowOn = 0;
            m_isVisible = 0;
            SendMsg(nullptr, EOM_REMOVE_ONE, 159, 0, 0, 0);
            // For the local player the attached objects stay visible while the body itself is
            // hidden.
            setAttachedVisible(player ? 1 : 0);
            HidingTail(true);
        } else {
            m_isVisible = 1;
            m_isShadowOn = 1;
            // The actor may still be hidden through m_isShown when bit 6 clears. In that case only
            // the local player gets the shadow back.
            if (!m_isShown)
                m_isShadowOn = player ? 1 : 0;
            setAttachedVisible(1);
            ShowingTail();
        }
    }

    // Leaving must run before entering. Going from 2 to 1, the leave half releases the motion and
    // whitens the colour, then the enter half holds the motion again and tints it (64, 64, 64);
    // the other way round the new state would lose both.
    if (oldBody != bodyState) {
        if (const BodyStateRow* leave = FindBodyState(oldBody)) {
            for (int msg : leave->leaveMsgs)
                if (msg)
                    SendMsg(nullptr, msg, 0, 0, 0, 0);
            if (leave->leaveWave)
                PlayWaveAtActor(*this, leave->leaveWave);
            if (leave->leaveUnfreezes) {
                m_isMotionFinished = 1;
                m_isMotionHeld = 0;
                m_isColorLocked = 0;
                // Sets red, green and blue to full and leaves the alpha as it was.
                m_argb |= 0x00FFFFFFu;
            }
            if (leave->leaveRemovesEffect)
                RemoveEveryEffect(leave->leaveRemovesEffect);
            if (leave->leaveClearsWait)
                ClearRequestWait();
        }
        if (const BodyStateRow* enter = FindBodyState(bodyState)) {
            // Only states 1 and 2 stop the motion; the other rows leave it running.
            if (bodyState == 1 || bodyState == 2)
                m_isMotionFinished = m_isMotionHeld = 1;
            if (enter->enterMsg)
                SendMsg(nullptr, enter->enterMsg, 0, 0, 0, 0);
            // Testing red is enough, because rows without a colour hold −1 in all three places.
            if (enter->enterColour[0] >= 0)
                StatusTint(enter->enterColour[0], enter->enterColour[1], enter->enterColour[2]);
            if (withSounds && enter->enterWave)
                PlayWaveAtActor(*this, enter->enterWave);
            // The check keeps a second copy from being launched when the effect is already there.
            if (enter->enterLaunchesEffect && !HasEffect(enter->enterLaunchesEffect))
                LaunchEffect(enter->enterLaunchesEffect, 0, 0, 0, 0);
        }
    }

    // The health word is handled on every call, changed or not.
    CGameActor* worldPlayer = WorldPlayer();
    // The health word is handled on each call, so without the HasEffect test a repeated status
    // would stack a new effect each time. Actors other than the local player never launch one
    // here.
    const auto launchOnPlayer = [&](int effect) {
        if (player && worldPlayer && !worldPlayer->HasEffect(effect))
            LaunchEffect(effect, 0, 0, 0, 0);
    };
    // Bit 0x80 wins over 0x01: when both are set, only this branch runs and its stronger tint is
    // used.
    if (healthState & 0x80) {
        if (player)
            g_playerPoisonShown = 1;
        StatusTint(255, 50, 255);
        if (withSounds) {
            PlayWaveAtActor(*this, "_poison.wav");
            launchOnPlayer(335);
        }
    } else if (healthState & 0x01) {
        if (player)
            g_playerPoisonShown = 1;
        // While effect 812 is present the actor keeps its colour, but the sound and the player's
        // effect still follow.
        if (!HasEffect(812))
            StatusTint(255, 128, 255);
        if (withSounds) {
            PlayWaveAtActor(*this, "_poison.wav");
            launchOnPlayer(335);
        }
    } else if (player) {
        // The flag remembers that the status was on, so the removal is sent once when it ends and
        // not on each later call.
        if (g_playerPoisonShown == 1)
            SendMsg(nullptr, EOM_REMOVE_ONE, 335, 0, 0, 0);
        g_playerPoisonShown = 0;
    }
    // Comes after the poison tint and overwrites it: with 0x82 the actor ends up at (200, 50, 50).
    if (healthState & 0x02) {
        SendMsg(nullptr, 67, 0, 0, 0, 0);
        StatusTint(200, 50, 50);
        if (withSounds)
            PlayWaveAtActor(*this, "_curse.wav");
    } else {
        SendMsg(nullptr, 68, 0, 0, 0, 0);
    }
    if (healthState & 0x04) {
        if (withSounds)
            PlayWaveAtActor(*this, "_silence.wav");
        SendMsg(nullptr, 73, 0, 0, 0, 0);
    } else {
        SendMsg(nullptr, 74, 0, 0, 0, 0);
    }
    // Like 67/68 and 73/74, one message of the pair goes out on every call, so the receiver must
    // cope with repeats.
    SendMsg(nullptr, (healthState & 0x20) ? 75 : 76, 0, 0, 0, 0);
    if ((healthState & 0x08) && withSounds)
        PlayWaveAtActor(*this, "_confusion.wav");
    if (healthState & 0x10) {
        if (player)
            g_playerBlindShown = 1;
        if (withSounds) {
            PlayWaveAtActor(*this, "_blind.wav");
            launchOnPlayer(334);
        }
    } else if (player) {
        if (g_playerBlindShown == 1)
            SendMsg(nullptr, EOM_REMOVE_ONE, 334, 0, 0, 0);
        g_playerBlindShown = 0;
    }

    // Needed for state 1 above all, whose row does not release the motion when it is left.
    if (bodyState == 0)
        m_isMotionHeld = 0;
    // The colour is freed only when nothing that tints is active: health bits 0x80, 0x02 and 0x01,
    // or body states 1, 2 and 6. State 3 with a health word of 0x04, for example, turns the actor
    // white again.
    if (!(healthState & (0x80 | 0x02 | 0x01)) && bodyState != 1 && bodyState != 2 && bodyState != 6) {
        m_isColorLocked = 0;
        m_argb |= 0x00FFFFFFu;
    }
    // Counts the local player's calls. The call that finds the count at 2 restores the status
    // effects and moves it to 3, which closes this block from then on.
    if (player && g_statusChangeCount <= 2) {
        if (g_statusChangeCount == 2)
            if (CWorld* world = World(); world && world->m_player)
                world->m_player->RestoreStatusEffects();
        ++g_statusChangeCount;
    }
}

// ---------------------------------------------------------------- spheres

void CGameActor::ShowSpheres(int kind, int count) {
    // The actor as sender: orbs the effect manager launched are kept there under the actor's id, and
    // only a removal that names its owner reaches them. The fifth kind's orbs leave the same way.
    for (int id : {737, 738, 735, 736})
        SendMsg(this, EOM_REMOVE_ONE, id, 0, 0, 0);
    if (CEffectMgr* mgr = g_effectMgr; mgr && mgr->HasEffectClass(228))
        mgr->DeleteEffect(m_gid, 228);
    // Tested after the removal, so a count of 0 clears the orbs. A hidden actor loses them as
    // well, and the stored kind and count then stay as they were.
    if (count < 1 || Bit(m_option, 1) || Bit(m_option, 2))
        return;
    m_sphereKind = kind;
    m_sphereCount = count;
    // Indexed by kind from 1 to 5; place 0 is filler, which is why both uses check the range
    // first.
    static constexpr int kByKind[6] = {0, 737, 738, 735, 736, 228};
    CEffectMgr* mgr = g_effectMgr;
    if (mgr && mgr->HasEffectClass(228)) {
        if (kind < 1 || kind > 5)
            return;
        // An orb effect starts with no orbs: it shows only the count it is given.
        if (auto* orbs = dynamic_cast<CEnergyOrbEffect*>(
                mgr->LaunchEffect(m_gid, kByKind[kind], m_pos.x, m_pos.y, m_pos.z, 0, -1, false)))
            orbs->SetOrbCount(count);
        return;
    }
    // Without the manager's class, kind 5 and any kind out of range both use 228.
    const int id = kind >= 1 && kind <= 4 ? kByKind[kind] : 228;
    if (CVelEffect* e = LaunchEffect(id, 0, 0, 0, 0)) {
        // The count travels as the first of three floats. The array lives on the stack, so its
        // address is good only during the SendMsg call.
        const float values[3] = {static_cast<float>(count), 0, 0};
        e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(values), 0, 0, 0);
    }
}

void CGameActor::SetSphereSlot(int slot, int on, int value) {
    if (slot < 0 || slot > 5)
        return;
    if (on == 1) {
        // Value 0 and a value the slot already holds are ignored, so a repeated message launches
        // nothing new.
        if (value == 0 || value == m_sphereSlots[slot])
            return;
        // The low two bits choose the effect: value 1 gives 736, value 3 gives 738 and value 4
        // wraps to 735.
        if (CVelEffect* e = LaunchEffect(735 + (value & 3), 0, 0, 0, 0)) {
            const float values[3] = {1.0f, 0, 0};
            e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(values), 0, 0, 0);
        }
        m_sphereSlots[slot] = value;
        return;
    }
    for (int id : {735, 736, 737, 738})
        if (HasEffect(id)) {
            SendMsg(nullptr, EOM_REMOVE_ONE, id, 0, 0, 0);
            break;
        }
    m_sphereSlots[slot] = 0;
}

// Removes the one effect tied to the skill, for example 737 for 971. An unknown skill removes
// none, yet all slots are emptied in either case.
void CGameActor::RemoveSpheres(int skillId) {
    static constexpr int kBySkill[4][2] = {{970, 735}, {971, 737}, {972, 736}, {973, 738}};
    for (const auto& r : kBySkill)
        if (r[0] == skillId)
            SendMsg(nullptr, EOM_REMOVE_ONE, r[1], 0, 0, 0);
    for (int& s : m_sphereSlots)
        s = 0;
}
