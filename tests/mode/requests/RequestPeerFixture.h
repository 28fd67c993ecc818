#pragma once
// A game mode whose requests reach a loopback map server, with the window manager spied on and
// every message string reading "m<id>".
#include "GameStateFixture.h"
#include "ModalAnswer.h"
#include "MsgStrings.h"
#include "Packets.h"
#include "PakFixture.h"
#include "PeerConnect.h"
#include "StandInSpies.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "ui/manager/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

class RequestPeerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_folder.emplace();
        m_folder->Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(kMsgStringCount - 1));
        LoadMsgStringTable();
        vel::test::ResetGameState();
        g_windowMgr = UIWindowMgr();
        spy.Install();
        ASSERT_TRUE(ConnectToPeer(peer));
        g_modeMgr.m_mode = &mode;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        vel::test::SetPlayerIds(2000001, 150001);
        vel::test::SetPlayerAccount(2000001, "Mira");
    }
    void TearDown() override {
        g_modeMgr.m_mode = nullptr;
        CVelConnection::GetInstance().Disconnect();
        CVelConnection::GetInstance().ResetQueues();
        g_windowMgr = UIWindowMgr();
        ResetMsgStringTable();
        vel::test::ResetGameState();
        plat::SetManualClock(false);
        m_folder.reset();
    }
    /// What the client sent: n bytes, or what came before a short quiet spell (nothing expected).
    std::vector<uint8_t> Sent(size_t n = 1) {
        CVelConnection::GetInstance().Poll();
        return peer.Read(n, n > 1 ? 2000 : 50);
    }
    /// The bytes expected, or nothing at all.
    std::vector<uint8_t> SentLike(const std::vector<uint8_t>& expected) {
        return Sent(expected.empty() ? 1 : expected.size());
    }
    static intptr_t P(const void* p) { return reinterpret_cast<intptr_t>(p); }
    /// The chat lines and colours sent to the window manager since the last call.
    std::vector<std::pair<std::string, intptr_t>> TakeChat() {
        // The texts were copied when sent (a line may be built for the call alone); the colours
        // come in the same order.
        std::vector<std::pair<std::string, intptr_t>> out;
        size_t line = 0;
        for (const WindowMgrSpy::Sent& s : spy.m_sent)
            if (s.msg == 1 && s.a && line < spy.m_chatLines.size())
                out.emplace_back(spy.m_chatLines[line++], s.b);
        spy.m_sent.clear();
        spy.m_chatLines.clear();
        return out;
    }
    static std::string Msg(int id) { return GetMsgString(id); }

    std::optional<vel::test::ScopedClientFolder> m_folder;
    WindowMgrSpy spy;
    nettest::Peer peer;
    CGameMode mode;
};
