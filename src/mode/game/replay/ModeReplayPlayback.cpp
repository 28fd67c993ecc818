/*
 * Puts the recorded state of a replay back into the running game mode and moves the replay's state
 * on when a map is entered. ReadReplaySnapshot gives each block it restores a read function and
 * lets ReadReplayBlocks run them: packet blocks go through ReadPackets and Dispatch to the
 * ordinary zone packet handlers, the others set the mode, the guild info or the window manager
 * directly. Status icons have their own entry point, which must run before the player is made.
 * Both readers do nothing unless the replay is in the paused playback state.
 */
#include "mode/game/replay/ModeReplayPlayback.h"

#include "actor/Player.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "mode/game/replay/ModeReplayBlocks.h"
#include "replay/ReplayMgr.h"
#include "replay/ReplayRecording.h"
#include "state/GuildInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/shop/CooltimerMgr.h"
#include "world/World.h"

#include <vector>

namespace {

constexpr int kPausedPlayback = 6;

/// A snapshot packet handed to the pump's handler of its id, as a received packet.
void Dispatch(CGameMode& mode, const uint8_t* packet, size_t length) {
    // The two id bytes can be read unchecked because ReadPacketBlock passes on only packets that
    // IsRecordPacket accepted, which have at least two. An id whose kind is not Handler is dropped
    // silently.
    const ZonePacketTable& table = ZonePacketTable::Get();
    const int id = packet[0] | packet[1] << 8;
    if (table.KindOf(id) == ZonePacketTable::Kind::Handler)
        table.HandlerOf(id)(mode, packet, static_cast<uint16_t>(length));
}

// Binds the mode to the handler; the result is ReadPacketBlock's, so −1 still means a block
// without its start record.
int ReadPackets(CGameMode& mode, const std::vector<uint8_t>& block, uint16_t begin, uint16_t end,
                std::span<const uint16_t> types) {
    return modereplay::ReadPacketBlock(block, begin, end, types,
                                       [&mode](const uint8_t* p, size_t n) { Dispatch(mode, p, n); });
}

} // namespace

void ReadReplayStatusIcons(CGameMode& mode, CReplayMgr& replay) {
    (void)mode;
    if (replay.GetState() != kPausedPlayback)
        return;
    // Filled first as a local list: if the block is missing, the function returns with the mode's
    // static status lists unchanged.
    std::vector<modereplay::SStatusIconEntry> icons;
    // Each timed icon gets its cool-down timer back, as the status packet that made it gave one.
    const auto addTimer = [](int id, int duration, int start, int elapsed) {
        if (g_cooltimerMgr)
            g_cooltimerMgr->AddTimer(static_cast<uint32_t>(id), static_cast<uint32_t>(duration),
                                     static_cast<uint32_t>(start), static_cast<uint32_t>(elapsed));
    };
    if (modereplay::ReadStatusIconBlock(replay.ReadStateBlock(modereplay::kStatusIconBlock), icons,
                                        addTimer) < 0)
        return;
    // Both lists are cleared and filled together, so the same index means the same status in each.
    CGameMode::s_statusRecords.clear();
    CGameMode::s_statusIds.clear();
    for (const modereplay::SStatusIconEntry& e : icons) {
        CGameMode::s_statusRecords.push_back({e.id, e.time, e.values[0], e.values[1], e.values[2]});
        CGameMode::s_statusIds.push_back(e.id);
    }
    // The player made next restores the effects of these statuses at once.
    g_statusChangeCount = 2;
}

void ReadReplaySnapshot(CGameMode& mode, CReplayMgr& replay) {
    if (replay.GetState() != kPausedPlayback)
        return;
    replay.speed = 1.0f;
    // Works on a copy, since the read functions set below capture this call's mode by reference
    // and must not outlive it in the shared table.
    std::vector<SReplayBlock> blocks(ReplayBlocks().begin(), ReplayBlocks().end());
    for (SReplayBlock& b : blocks) {
        // Blocks without a case keep the entry they came with. The status icon block is one of
        // them, as ReadReplayStatusIcons reads it.
        switch (b.type) {
        case modereplay::kNameBlock:
            b.read = [&mode](const std::vector<uint8_t>& block) {
                const modereplay::SNameBlockResult r = modereplay::ReadNameBlock(block, mode.m_nameRecords);
                // Runs after the whole block was read, so the emblem files in it have already been
                // stored when the player's emblem is set. Without an emblem version record the
                // present guild values stay.
                if (r.hasGuild) {
                    // The world or its player may not exist yet; the guild info below is set in
                    // either case.
                    if (mode.m_world && mode.m_world->m_player)
                        mode.m_world->m_player->SetGuildEmblem(static_cast<int>(r.guildId),
                                                               static_cast<int>(r.emblemVersion));
                    g_guildInfo.m_nEmblemVersion = static_cast<int>(r.emblemVersion);
                    g_guildInfo.m_nGuildId = static_cast<int>(r.guildId);
                }
                return r.end;
            };
            break;
        case modereplay::kActorBlock:
            b.read = [&mode](const std::vector<uint8_t>& block) {
                return ReadPackets(mode, block, modereplay::kActorBegin, modereplay::kActorEnd,
                                   modereplay::ActorRecordTypes());
            };
            break;
        case modereplay::kGroundItemBlock:
            b.read = [&mode](const std::vector<uint8_t>& block) {
                return ReadPackets(mode, block, modereplay::kGroundItemBegin, modereplay::kGroundItemEnd,
                                   modereplay::GroundItemRecordTypes());
            };
            break;
        case modereplay::kSkillUnitBlock:
            b.read = [&mode](const std::vector<uint8_t>& block) {
                return ReadPackets(mode, block, modereplay::kSkillUnitBegin, modereplay::kSkillUnitEnd,
                                   modereplay::SkillUnitRecordTypes());
            };
            break;
        case modereplay::kInterfaceBlock:
            b.read = [](const std::vector<uint8_t>& block) { return g_windowMgr.RestoreSnapshot(block); };
            break;
        case modereplay::kWindowMgrBlock:
            b.read = [](const std::vector<uint8_t>& block) { return g_windowMgr.ReadManagerBlock(block); };
            break;
        case modereplay::kEmptyWindowBlock:
            b.read = [](const std::vector<uint8_t>& block) { return g_windowMgr.SkipEmptyBlock(block); };
            break;
        case modereplay::kNpcTalkBlock:
            b.read = [&mode](const std::vector<uint8_t>& block) {
                // Starts from the present flag, so a block without a usable flag record writes the
                // same value back.
                int talking = mode.m_isNpcTalking;
                const int end = modereplay::ReadNpcTalkBlock(block, talking);
                mode.m_isNpcTalking = talking;
                return end;
            };
            break;
        default:
            break;
        }
    }
    ReadReplayBlocks(replay, blocks, false);
    // Comes after the blocks have been read, so that playback goes on from the replay's records
    // and not from wherever reading the snapshot left off.
    replay.RewindToRecords();
    mode.m_replayPauseTime = 0;
}

// While a replay plays, the control window is made whatever the state, and only state 8 moves on
// to 7. Otherwise state 3 becomes 2 and brings up the recording window, and 8 becomes 7 without a
// window.
void EnterMapReplayStates(CReplayMgr& replay) {
    if (g_replayPlaying) {
        UIWindow* controls = g_windowMgr.MakeWindow(kWndReplayControl);
        // The window gets its message while the state is still 8; the change to 7 follows even if
        // no window could be made.
        if (replay.GetState() == 8) {
            if (controls)
                controls->SendMsg(nullptr, kMsgPlaybackEnded, 0, 0, 0, 0);
            replay.SetState(7);
        }
    } else if (replay.GetState() == 3) {
        // The state changes before the window is made, so the window already finds state 2. It
        // then goes to the position kept in the replay manager.
        replay.SetState(2);
        if (UIWindow* controls = g_windowMgr.MakeWindow(kWndReplayRECControl)) {
            controls->Move(replay.recWndX, replay.recWndY);
            controls->SendMsg(nullptr, kMsgRecordingMapChanged, 0, 0, 0, 0);
        }
    } else if (replay.GetState() == 8) {
        replay.SetState(7);
    }
}
