#pragma once
// The game mode's chat services on their own: a temporary client folder with a message table
// whose texts name their ids, a fresh game state and window manager with a spy, the manual clock,
// and the client's connection held back so that every packet it sends can be read.
#include "ChatWindowSetup.h"
#include "GameStateFixture.h"
#include "Packets.h"
#include "PakFixture.h"
#include "StandInSpies.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "data/tables/WordFilter.h"
#include "mode/game/chat/ChatModeHost.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/chat/ChatTabs.h"
#include "ui/windows/chat/UINewChatWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

class ChatTest : public ::testing::Test, public ChatModeHost {
  protected:
    void SetUp() override {
        m_folder.emplace();
        std::string table;
        for (int id = 0; id < kMsgStringCount; ++id) {
            auto it = Texts().find(id);
            table += (it != Texts().end() ? it->second : "m" + std::to_string(id)) + "#\r\n";
        }
        m_folder->Write("data/msgStringTable.txt", table);
        LoadMsgStringTable();
        plat::codepage::SetCurrent(949);
        plat::SetManualClock(true, 100000);
        plat::SeedRandom(1);
        vel::test::ResetGameState();
        vel::test::SetPlayerAccount(2000001, "Aldric");
        g_windowMgr = UIWindowMgr();
        spy.Install();
        g_serviceType = 0;
        g_serverType = 0;
        g_language = nullptr;
        g_wordFilter.Clear();
        CVelConnection& c = CVelConnection::GetInstance();
        c.Disconnect();
        c.ResetQueues();
        ASSERT_TRUE(c.Connect(nettest::Addr("127.0.0.1", peer.port)));
        // Held packets stay in the holding queue, in order, as the client wrote them.
        c.SetBlock(true);
    }
    void TearDown() override {
        CVelConnection& c = CVelConnection::GetInstance();
        c.Disconnect();
        c.ResetQueues();
        c.SetBlock(false);
        g_windowMgr = UIWindowMgr();
        ResetMsgStringTable();
        g_wordFilter.Clear();
        plat::SetManualClock(false);
        m_folder.reset();
    }

    /// Message texts other than "m<id>".
    static const std::map<int, std::string>& Texts() {
        static const std::map<int, std::string> texts = {
            {790, "Guardian angel,"},  {791, "please hear"}, {792, "!"},
            {793, "and help me out!"}, {2861, "/minimap"},   {3513, "/zoom"}, {3532, "/emblemframe"}};
        return texts;
    }

    /// Every packet sent since the last call, one byte vector each (lengths from the packets).
    std::vector<std::vector<uint8_t>> TakeSent() {
        const CByteQueue& q = CVelConnection::GetInstance().HoldQueue();
        std::vector<uint8_t> all(q.Data(), q.Data() + q.Size());
        std::vector<std::vector<uint8_t>> out;
        size_t pos = m_taken;
        while (pos + 2 <= all.size()) {
            const int id = all[pos] | all[pos + 1] << 8;
            size_t len = CConnection::GetPacketSize(id);
            if (IsVariable(id) && pos + 4 <= all.size())
                len = std::max<size_t>(4, all[pos + 2] | all[pos + 3] << 8); // the bare header says 2
            if (len < 2)
                break;
            out.emplace_back(all.begin() + static_cast<long>(pos),
                             all.begin() + static_cast<long>(std::min(all.size(), pos + len)));
            pos += len;
        }
        m_taken = pos;
        return out;
    }
    static bool IsVariable(int id) {
        static const std::set<int> variable = {0x0096, 0x0099, 0x00F3, 0x0108,
                                               0x017E, 0x019C, 0x02DB, 0x098D};
        return variable.count(id) != 0;
    }
    /// Sets the chat input as the chat window does.
    static void Type(const std::string& text) { g_windowMgr.SetLastChatInput(text); }
    static void Advance(uint32_t ms) { plat::SetManualClock(true, plat::TimeMs() + ms); }

    // ChatModeHost: the player the tests describe.
    intptr_t SendModeMsg(int message, intptr_t a, intptr_t b, intptr_t c) override {
        modeMsgs.push_back({message, a, b, c});
        return 0;
    }
    bool HasPlayerStatus(int statusId) const override { return statuses.count(statusId) != 0; }
    int GetPlayerActionState() const override { return playerState; }
    int GetPlayerGuildId() const override { return guildId; }
    bool IsClanMember() const override { return clanMember; }
    bool HasPartyMembers() const override { return partyMembers; }
    int32_t& WhisperBlockRequested() override { return whisperBlockRequested; }
    std::string& WhisperBlockName() override { return whisperBlockName; }
    uint32_t* HeadShakeTimes() override { return headShakeTimes; }

  public:
    struct ModeMsg {
        int msg;
        intptr_t a, b, c;
    };
    std::vector<ModeMsg> modeMsgs;
    std::set<int> statuses;
    int playerState = 0;
    int guildId = 0;
    bool clanMember = false;
    bool partyMembers = false;
    int32_t whisperBlockRequested = 0;
    std::string whisperBlockName;
    uint32_t headShakeTimes[6] = {};

    WindowMgrSpy spy;
    nettest::Peer peer;

  private:
    std::optional<vel::test::ScopedClientFolder> m_folder;
    size_t m_taken = 0;
};

/// The chat window as window 1 with one tab that shows every channel, over a mode of the test's
/// choice, which the mode manager holds as the game mode.
template <class Mode> class ChatWindowTest : public ChatTest {
  protected:
    void SetUp() override {
        ChatTest::SetUp();
        vel::test::InitClientCommands();
        g_modeMgr.m_mode = &mode;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        chat = vel::test::MakeGeneralChatWindow();
    }
    void TearDown() override {
        g_modeMgr = CModeMgr();
        ChatTest::TearDown();
    }
    /// Types a line and presses Enter as the keyboard routing does.
    void Enter(const std::string& line) { vel::test::TypeIntoChat(*chat, line); }

    Mode mode;
    UINewChatWnd* chat = nullptr;
};
