#pragma once
// The game mode entered on the fixture map with a loopback map server whose packets are written
// from the protocol's layouts (ZoneWire.h): a test sends packets at the peer, runs a frame and
// reads the state, the windows, the chat lines and what the client answered. Every message
// string reads "m<id>".
#include "GameModeFixture.h"
#include "GameStateFixture.h"
#include "ModalAnswer.h"
#include "MsgStrings.h"
#include "Sprites.h"
#include "ZoneWire.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "state/GameStateJobs.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

/// For its lifetime the modal boxes that packets raise are answered on their first frame (as a
/// player would, in time) and their texts kept.
class AnsweredBoxes {
  public:
    AnsweredBoxes() {
        CGameMode::s_onFrame = [this](CGameMode&) {
            if (g_windowMgr.m_modal) {
                const std::string summary = ModalAnswerMode::Summary(g_windowMgr.m_modal);
                texts.push_back(summary.substr(0, summary.find('|')));
                g_windowMgr.m_modalResult = 1;
            }
        };
    }
    ~AnsweredBoxes() { CGameMode::s_onFrame = nullptr; }
    AnsweredBoxes(const AnsweredBoxes&) = delete;
    AnsweredBoxes& operator=(const AnsweredBoxes&) = delete;
    std::vector<std::string> texts;
};

class ZonePacketTest : public GameModeTest {
  protected:
    void SetUp() override {
        vel::test::ResetGameState();
        GameModeTest::SetUp();
        folder.Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(kMsgStringCount - 1));
        LoadMsgStringTable();
        vel::test::SetPlayerIds(2000001, 150001);
        Enter();
        // What map entry sent (the ready packet, the keep-alive) is not the tests' to read.
        Sent();
        CGameMode::s_statusIds.clear();
        TakeChat();
        windowMgr.m_sent.clear();
    }
    void TearDown() override {
        GameModeTest::TearDown();
        ResetMsgStringTable();
        CGameMode::s_statusIds.clear();
        vel::test::ResetGameState();
    }
    /// A monster job under `name` in the monster sprite folder: one 8 × 8 image and 40 actions
    /// (five groups of eight directions) of three motions, each motion waiting `delay` ticks.
    void WriteMonster(int job, const std::string& name, float delay) {
        vel::test::SprFile spr;
        spr.indexed.push_back(vel::test::PatternImage(8, 8));
        vel::test::ActFile act;
        act.actions.resize(40);
        for (auto& action : act.actions)
            for (int m = 0; m < 3; ++m) {
                vel::test::ActMotionDef motion;
                motion.clips.push_back({});
                action.push_back(motion);
            }
        act.delays.assign(40, delay);
        folder.Write("data/sprite/몬스터/" + name + ".spr", spr.Bytes());
        folder.Write("data/sprite/몬스터/" + name + ".act", act.Bytes());
        g_jobState.m_jobNames.resize(static_cast<size_t>(job) + 1);
        g_jobState.m_jobNames[static_cast<size_t>(job)] = name;
    }
    /// The packets at the peer, then one frame that handles them.
    void Receive(const std::vector<std::vector<uint8_t>>& packets) {
        for (const auto& p : packets)
            ASSERT_TRUE(peer.Send(p));
        CConnection& conn = CVelConnection::GetInstance();
        const int total = static_cast<int>(Total(packets));
        ASSERT_TRUE(nettest::PollUntil(conn, [&] { return conn.RecvQueue().Size() >= total; }));
        mode->PollZonePackets();
    }
    static size_t Total(const std::vector<std::vector<uint8_t>>& packets) {
        size_t n = 0;
        for (const auto& p : packets)
            n += p.size();
        return n;
    }
    /// The chat lines (text, colour) sent since the last call.
    std::vector<std::pair<std::string, uint32_t>> TakeChat() {
        std::vector<std::pair<std::string, uint32_t>> out;
        size_t line = 0;
        for (const WindowMgrSpy::Sent& s : windowMgr.m_sent)
            if (s.msg == 1 && s.a && line < windowMgr.m_chatLines.size())
                out.emplace_back(windowMgr.m_chatLines[line++], static_cast<uint32_t>(s.b));
        windowMgr.m_sent.clear();
        windowMgr.m_chatLines.clear();
        return out;
    }
    /// The texts of the chat lines sent since the last call.
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const auto& [text, colour] : TakeChat())
            out.push_back(text);
        return out;
    }
    static std::string Msg(int id) { return GetMsgString(id); }
    /// An actor of class A with that id and job, put into the world's object and actor lists.
    template <class A> A* PutActor(uint32_t id, int job) {
        auto* a = new A;
        a->m_gid = static_cast<int>(id);
        a->SetJob(job);
        mode->m_world->m_objectList.push_back(a);
        mode->m_world->m_actorList.push_back(a);
        return a;
    }
    CGameActor* Find(uint32_t id) { return mode->m_world->FindActor(static_cast<int>(id)); }
    /// (message, a, b) of what a spy window got.
    static std::vector<std::tuple<int, intptr_t, intptr_t>> MsgsOf(int id) {
        std::vector<std::tuple<int, intptr_t, intptr_t>> out;
        if (SpyWindow* w = WindowMgrSpy::Window(id))
            for (const SpyWindow::Msg& m : w->m_msgs)
                out.emplace_back(m.msg, m.a, m.b);
        return out;
    }
};
