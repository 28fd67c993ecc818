#pragma once
// A bare game mode with a world around the player, whose requests reach a loopback map server:
// no message strings, no spies, the window manager as new.
#include "Packets.h"
#include "PeerConnect.h"
#include "actor/Player.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "state/GameStateIdentity.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class WorldPeerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_windowMgr = UIWindowMgr();
        ASSERT_TRUE(ConnectToPeer(peer));
        g_modeMgr.m_mode = &mode;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        g_identityState.m_accountId = 2000001;
        mode.m_world = new CWorld;
        mode.m_world->m_player = &player;
    }
    void TearDown() override {
        mode.m_world->m_player = nullptr;
        g_modeMgr.m_mode = nullptr;
        CVelConnection::GetInstance().Disconnect();
        CVelConnection::GetInstance().ResetQueues();
        g_identityState.m_accountId = 0;
        g_windowMgr = UIWindowMgr();
    }
    /// What the client sent: n bytes, or what came before a short quiet spell (nothing expected).
    std::vector<uint8_t> Sent(size_t n = 1) {
        CVelConnection::GetInstance().Poll();
        return peer.Read(n, n > 1 ? 2000 : 50);
    }
    static intptr_t P(const void* p) { return reinterpret_cast<intptr_t>(p); }

    nettest::Peer peer;
    // Made before the mode, whose world forgets it first.
    CPlayer player;
    CGameMode mode;
};
