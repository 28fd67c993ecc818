// Connection loss, mode switches and replay control.
#include "actor/Player.h"
#include "app/ClientInfo.h"
#include "app/SoundMgr.h"
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "mode/game/replay/ActorEntryPacket.h"
#include "mode/game/replay/ModeReplayBlocks.h"
#include "mode/game/requests/ModeControl.h"
#include "platform/time/Time.h"
#include "replay/ReplayFileList.h"
#include "replay/ReplayMgr.h"
#include "replay/ReplayRecording.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateJobs.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "state/GameStatePosition.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

constexpr uint32_t kReplayChatColour = 0x62b0ff;

/// The mode as its own switches see it.
class ModeControlAdapter : public ModeControlHost {
  public:
    explicit ModeControlAdapter(CGameMode& mode) : m_mode(mode) {}
    intptr_t SendModeMsg(int message, intptr_t a, intptr_t b, intptr_t c) override {
        return m_mode.SendMsg(message, a, b, c);
    }
    // The player gets the factor apart from the actor list. Without a player the listed actors
    // still get it; without a world nothing happens.
    void ApplyMotionDelayFactor(float factor) override {
        CWorld* world = m_mode.m_world;
        if (!world)
            return;
        if (world->m_player)
            world->m_player->SetMotionSpeedFactor(factor);
        for (CGameActor* actor : world->m_actorList)
            actor->SetMotionSpeedFactor(factor);
    }

  private:
    CGameMode& m_mode;
};

// Builds the control over the mode's fields for one call, runs op and answers 0 whatever op did.
// The fields are matched by position, so their order must follow what CModeControl expects.
template <class Op> intptr_t WithControl(CGameMode& mode, Op op) {
    ModeControlAdapter host(mode);
    CModeControl control(host, {mode.m_isMoveBlocked, mode.m_moveBlockTime, mode.m_replayPauseTime,
                                mode.m_mapMark.kind, mode.m_mapMark.text});
    op(control);
    return 0;
}

CReplayMgr& Replay() { return *CReplayMgr::GetInstance(); }

intptr_t ConnectionLost(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    return WithControl(m, [](CModeControl& c) { c.OnConnectionLost(); });
}
intptr_t BackToLogin(CGameMode&, intptr_t, intptr_t, intptr_t, intptr_t) {
    // A static call: going back to login needs neither the adapter nor the mode's fields, so
    // WithControl is left out.
    CModeControl::ReturnToLogin(kLoginAfterDisconnect);
    return 0;
}
/// 88: the quit request goes out as request 0x018a.
intptr_t QuitRequest(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    // Raised as another mode message, so no packet is built here; the result of that message is
    // dropped.
    m.SendMsg(modemsg::kRequest018A, 0, 0, 0);
    return 0;
}

/// 90: music that sounds stops; music that does not (stopped, or played out) starts again: the
/// track that was last asked for, or the map's own after a stop.
intptr_t ToggleBackgroundMusic(CGameMode&, intptr_t, intptr_t, intptr_t, intptr_t) {
    if (!g_soundMgr)
        return 0;
    // A track is asked for and has not played out: it sounds.
    if (!g_soundMgr->GetCurrentBGM().empty() && !g_soundMgr->IsBGMDone()) {
        g_soundMgr->StopBGM();
        return 0;
    }
    // A played-out track is still the current one, which a plain play would take as sounding.
    const std::string track = g_soundMgr->GetCurrentBGM();
    // The name was copied before this stop, so it is still at hand for the play below whatever the
    // stop does to the manager's own record.
    g_soundMgr->StopBGM();
    // With "a.mp3" played out, the test above fails on IsBGMDone and "a.mp3" is asked for again.
    // With an empty name the test fails on the name, and null is passed to ask for the map's own
    // track.
    g_soundMgr->PlayBGM(track.empty() ? nullptr : track.c_str(), 0);
    return 0;
}

intptr_t SetMapMark(CGameMode& m, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    // The picture pointer goes on as it came, null included; only b is narrowed to int.
    const char* picture = reinterpret_cast<const char*>(a);
    return WithControl(m, [&](CModeControl& c) { c.SetMapMark(picture, static_cast<int>(b)); });
}

/// The name cache, the player's guild with its emblem, and the emblems the actors show, each
/// emblem file once.
std::vector<uint8_t> NameBlock(CGameMode& m) {
    // Shared by all the emblem loads below, which is how a file is kept from being written twice:
    // three actors with the same emblem file give one record.
    std::vector<std::string> written;
    std::vector<uint8_t> playerEmblem;
    std::vector<std::vector<uint8_t>> actorEmblems;
    // Both stay 0 when there is no player; the block is still written, with the name cache and an
    // empty player emblem.
    int guildId = 0, version = 0;
    if (m.m_world && m.m_world->m_player) {
        guildId = m.m_world->m_player->GetGuildId();
        version = m.m_world->m_player->GetEmblemVersion();
        // The player goes before the actors so that its emblem lands in the player's own part;
        // guild mates in the list then find the file already taken.
        modereplay::LoadEmblemForSnapshot(playerEmblem, written, guildId,
                                          g_partyState.GetEmblemFileName(guildId, version));
    }
    if (m.m_world)
        for (CGameActor* actor : m.m_world->m_actorList) {
            // A new record for each actor, because the one before may have been moved into
            // actorEmblems.
            std::vector<uint8_t> record;
            if (actor && modereplay::LoadEmblemForSnapshot(
                             record, written, actor->GetGuildId(),
                             g_partyState.GetEmblemFileName(actor->GetGuildId(), actor->GetEmblemVersion())))
                actorEmblems.push_back(std::move(record));
        }
    return modereplay::WriteNameBlock(m.m_nameRecords, playerEmblem, static_cast<uint32_t>(guildId),
                                      static_cast<uint32_t>(version), actorEmblems);
}

/// The game mode's own snapshot blocks, added to the rows of the recorder's table.
std::vector<SReplayBlock> RecordingBlocks(CGameMode& m) {
    // A copy of the table: the writers set below hold a reference to this mode, and putting them
    // into the shared rows would leave them there after the mode is gone.
    std::vector<SReplayBlock> blocks(ReplayBlocks().begin(), ReplayBlocks().end());
    // Taken once, so that the actor block and the status icon block measure their times against
    // the same moment.
    const uint32_t now = plat::TimeMs();
    for (SReplayBlock& b : blocks) {
        switch (b.type) {
        case modereplay::kActorBlock:
            // Nothing is written yet: this runs when the recorder calls it. The world is therefore
            // tested inside the writer, and without one the block is empty.
            b.write = [&m, now] {
                if (!m.m_world)
                    return std::vector<uint8_t>();
                return modereplay::WriteActorBlock(
                    m.m_world->m_actorList, now,
                    [&m](uint32_t id) {
                        // find is used and not the index operator, so asking for an unknown id
                        // gives an empty name without adding an entry to the map.
                        auto it = m.m_actorNames.find(static_cast<int>(id));
                        return it == m.m_actorNames.end() ? std::string() : it->second;
                    },
                    [&m](float x, float z, int* cx, int* cy) { m.WorldToCell(x, z, cx, cy); });
            };
            break;
        case modereplay::kGroundItemBlock:
            b.write = [&m] {
                if (!m.m_world)
                    return std::vector<uint8_t>();
                // Ground items need the finer conversion: besides the cell it gives the position
                // within the cell, in sx and sy.
                return modereplay::WriteGroundItemBlock(
                    m.m_world->m_itemList, [&m](float x, float z, int* cx, int* cy, int* sx, int* sy) {
                        m.WorldToCellFine(x, z, cx, cy, sx, sy);
                    });
            };
            break;
        case modereplay::kSkillUnitBlock:
            b.write = [&m] {
                if (!m.m_world)
                    return std::vector<uint8_t>();
                return modereplay::WriteSkillUnitBlock(
                    m.m_world->m_skillList,
                    [&m](float x, float z, int* cx, int* cy) { m.WorldToCell(x, z, cx, cy); });
            };
            break;
        case modereplay::kStatusIconBlock:
            // The status records are static members, so this writer needs the time but no mode.
            b.write = [now] {
                std::vector<modereplay::SStatusIconEntry> icons;
                for (const PlayerStatusRecord& r : CGameMode::s_statusRecords)
                    icons.push_back({r.type, r.endTime, {r.value, r.totalTime, r.remaining}});
                return modereplay::WriteStatusIconBlock(icons, now);
            };
            break;
        case modereplay::kNameBlock:
            b.write = [&m] { return NameBlock(m); };
            break;
        case modereplay::kInterfaceBlock:
            b.write = [] {
                std::vector<uint8_t> out;
                // The window manager fills a vector handed to it, while a writer has to return
                // one; this lambda and the two after it bridge that.
                g_windowMgr.BuildSnapshot(out);
                return out;
            };
            break;
        case modereplay::kWindowMgrBlock:
            b.write = [] {
                std::vector<uint8_t> out;
                g_windowMgr.BuildManagerBlock(out);
                return out;
            };
            break;
        case modereplay::kEmptyWindowBlock:
            b.write = [] {
                std::vector<uint8_t> out;
                g_windowMgr.BuildEmptyBlock(out);
                return out;
            };
            break;
        case modereplay::kNpcTalkBlock:
            b.write = [&m] { return modereplay::WriteNpcTalkBlock(m.m_isNpcTalking); };
            break;
        // A type not listed here keeps the writer its row brought from the table.
        default:
            break;
        }
    }
    return blocks;
}

intptr_t StartRecordingMsg(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    // The snapshot and the item and edit events written below go by the windows' replay options.
    g_windowMgr.InitReplayOptions();
    SReplayStartInfo info;
    info.charName = g_characterState.GetCharName();
    // The header keeps the map's name without its extension: playback opens the name + ".rsw".
    size_t length = strnlen(m.m_mapName, sizeof m.m_mapName);
    // Upper and lower case count alike. "town.rsw" has length 8, the last 4 characters match, and
    // length becomes 4, so "town" is copied. A name shorter than 4 skips the comparison, which
    // would otherwise start before the array.
    if (length >= 4 && strcasecmp(m.m_mapName + length - 4, ".rsw") == 0)
        length -= 4;
    // A long name is cut to leave the last byte free. memcpy adds no closing zero, so mapName has
    // to start out zero-filled.
    std::memcpy(info.mapName, m.m_mapName, std::min(length, sizeof info.mapName - 1));
    info.mapType = g_mapState.m_mapType;
    // The stored position is the fallback; with a player in the world both cells are replaced
    // below by the one its actual position falls in.
    info.cellX = g_positionState.m_playerPosX;
    info.cellY = g_positionState.m_playerPosY;
    if (m.m_world && m.m_world->m_player)
        m.WorldToCell(m.m_world->m_player->m_pos.x, m.m_world->m_player->m_pos.z, &info.cellX, &info.cellY);
    info.direction = g_positionState.m_playerDir;
    // Comes before StartRecording is handed the blocks, as their window writers read from the same
    // window manager.
    g_windowMgr.ResetUIRectInfo();
    info.serviceType = g_serviceType;
    info.serverType = g_serverType;
    info.sex = g_jobState.GetSex();
    // Must stay alive through the call below, together with the mode its writers refer to.
    const std::vector<SReplayBlock> blocks = RecordingBlocks(m);
    ::StartRecording(Replay(), *CReplayFileList::GetInstance(), info, blocks);
    return 0;
}
intptr_t StopRecordingMsg(CGameMode&, intptr_t, intptr_t, intptr_t, intptr_t) {
    ::StopRecording(Replay());
    // Made after the stop, since it reports on the saved recording. It is kept in a local because
    // the window manager gets a bare pointer to its text.
    const std::string line = SavedRecordingLine(*CReplayFileList::GetInstance());
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(line.c_str()), kReplayChatColour, 0, 0);
    return 0;
}
intptr_t Resume(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    return WithControl(m, [](CModeControl& c) { c.ResumePlayback(Replay()); });
}
intptr_t Pause(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    // The control object is gone when this returns, so whatever a pause leaves for the later
    // resume has to be in the mode's fields or the replay manager.
    return WithControl(m, [](CModeControl& c) { c.PausePlayback(Replay()); });
}
intptr_t Leave(CGameMode&, intptr_t, intptr_t, intptr_t, intptr_t) {
    CModeControl::LeaveReplay(Replay());
    return 0;
}
intptr_t Faster(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    // Faster and Slower share one method; the flag picks the direction, true for faster.
    return WithControl(m, [](CModeControl& c) { c.ChangePlaybackSpeed(Replay(), true); });
}
intptr_t Slower(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    return WithControl(m, [](CModeControl& c) { c.ChangePlaybackSpeed(Replay(), false); });
}
intptr_t ToCharacterSelect(CGameMode&, intptr_t, intptr_t, intptr_t, intptr_t) {
    CModeControl::ReplayToCharacterSelect(Replay());
    return 0;
}

} // namespace

void RegisterRequestModeMessages(ModeMsgTable& table) {
    table.Set(modemsg::kConnectionLost, ConnectionLost);
    table.Set(modemsg::kBackToLoginMode, BackToLogin);
    table.Set(modemsg::kSetMapMark, SetMapMark);
    table.Set(modemsg::kQuitRequest, QuitRequest);
    table.Set(modemsg::kToggleBackgroundMusic, ToggleBackgroundMusic);
    table.Set(modemsg::kStartReplayRecording, StartRecordingMsg);
    table.Set(modemsg::kStopReplayRecording, StopRecordingMsg);
    table.Set(modemsg::kResumeReplay, Resume);
    table.Set(modemsg::kPauseReplay, Pause);
    table.Set(modemsg::kLeaveReplay, Leave);
    table.Set(modemsg::kReplayFaster, Faster);
    table.Set(modemsg::kReplaySlower, Slower);
    table.Set(modemsg::kReplayToCharSelection, ToCharacterSelect);
}
