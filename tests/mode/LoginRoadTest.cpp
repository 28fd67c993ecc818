// The login mode against loopback account, character and map servers: the road from the account
// login to the switch into the game mode, with the bytes of every packet the client sends.
#include "LoginFixture.h"

#include "Contents/AccountLinkedUserData/AccountLinkedUserDataMgr.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "actor/Player.h"
#include "app/AsyncWorkMgr.h"
#include "app/ClientInfo.h"
#include "base/MessageMgr.h"
#include "mode/LoginHelpers.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLogin.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GameStatePosition.h"
#include "ui/WindowIds.h"
#include "ui/controls/UITextViewer.h"
#include "ui/windows/wait/UIWaitWnd.h"

namespace {

using nettest::Peer;
using nettest::Wire;

/// One 160-byte server entry naming a port on 127.0.0.1.
std::vector<uint8_t> ServerEntry(uint16_t port, const std::string& name, int load = 0, int type = 0) {
    Wire w;
    w.U8(127).U8(0).U8(0).U8(1).U16(port).Text(name, 20).U16(static_cast<uint32_t>(load));
    w.U16(static_cast<uint32_t>(type)).U16(0).Text("", 128);
    return w.bytes;
}

} // namespace

TEST_F(LoginTest, TheRoadFromAccountLoginToTheMapServerSwitchesToTheGameMode) {
    Peer account, charServer, mapServer;
    // The account's saved settings, as start-up makes their managers (the work not started: a
    // posted job waits in its queue); an earlier account's document is loaded.
    struct Managers {
        Managers() {
            made = CWhisperBlockMgr::CreateInstance() && CAccountLinkedUserDataMgr::CreateInstance() &&
                   NMessageMgr::CreateInstance() && CAsyncWorkMgr::CreateInstance(1);
        }
        ~Managers() {
            CAsyncWorkMgr::DestroyInstance();
            NMessageMgr::DestroyInstance();
            CAccountLinkedUserDataMgr::DestroyInstance();
            CWhisperBlockMgr::DestroyInstance();
        }
        bool made = false;
    } managers;
    ASSERT_TRUE(managers.made);
    CAccountLinkedUserDataMgr& userData = *CAccountLinkedUserDataMgr::GetInstance();
    const NResult<bool> good(true, "good", "", 0);
    userData.RequestLoad(7, "Westfold");
    userData.OnLoaded(good, 7, "Westfold", "{\"Type\": 2}");
    ASSERT_TRUE(userData.IsLoaded());
    g_serverAddress = "127.0.0.1";
    g_serverPort = std::to_string(account.port);
    g_launcherLogin = true;
    M().SendMsg(CLoginMode::MSG_USER_ID, reinterpret_cast<intptr_t>("wanderer"), 0, 0);
    M().SendMsg(CLoginMode::MSG_PASSWORD, reinterpret_cast<intptr_t>("secret"), 0, 0);
    M().m_nextSubState = 3;

    // State 3 goes on to 4 with the launcher's flag, which connects and sends 0x64.
    ASSERT_TRUE(RunUntil([&] { return M().m_subState == 4; }));
    EXPECT_FALSE(userData.IsLoaded()) << "the login attempt forgets the earlier account's settings";
    ASSERT_TRUE(account.Accept());
    RunUntil([] { return false; }, 3);
    const std::vector<uint8_t> login = Wire()
                                           .U16(0x64)
                                           .U32(55)
                                           .Text("wanderer", 24)
                                           .Text("secret", 24)
                                           .U8(1) // service type 1 on a primary server
                                           .bytes;
    EXPECT_EQ(account.Read(login.size()), login);

    // Accepted with one server that names the character port.
    Wire accept;
    accept.U16(0xac4).U16(0).U32(111).U32(2000001).U32(222).U32(0).Text("2026-12-12 10:00:00", 26).U8(11);
    accept.Text("0123456789abcdef", 16).U8(7).Raw(ServerEntry(charServer.port, "Eastreach", 1, 4));
    ASSERT_TRUE(account.Send(accept.WithLength()));
    ASSERT_TRUE(RunUntil([&] { return M().m_subState == 6; }));
    EXPECT_EQ(M().m_numServer, 1);
    EXPECT_EQ(g_identityState.GetAccountId(), 2000001u);
    EXPECT_EQ(g_jobState.GetSex(), 1) << "11 stands for 1";
    EXPECT_EQ(g_identityState.GetAuthToken(), "0123456789abcdef");

    // Choosing it connects to the character server and sends 0x65. The recruitment lists start
    // again there; the regions read at start-up stay, or no advertisement could be shown.
    CPartyBookingData& booking = g_partyState.m_partyBookingData;
    booking.m_regionNames = {"Velmor"};
    booking.m_list[7] = SPartyBookingInfo{};
    booking.m_windowFlag = 1;
    M().SendMsg(CLoginMode::MSG_SELECT_SERVER, 0, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return M().m_subState == 5; }));
    EXPECT_EQ(booking.m_regionNames, std::vector<std::string>{"Velmor"});
    EXPECT_TRUE(booking.m_list.empty());
    EXPECT_EQ(booking.m_windowFlag, 0);
    EXPECT_EQ(g_loginState.m_strWorldName, "Eastreach");
    ASSERT_TRUE(charServer.Accept());
    RunUntil([] { return false; }, 3);
    const std::vector<uint8_t> enter = Wire().U16(0x65).U32(2000001).U32(111).U32(222).U16(0).U8(1).bytes;
    EXPECT_EQ(charServer.Read(enter.size()), enter);
    // With the character server's entry the account's settings of this world are asked for: the
    // reply for this account and world is taken.
    EXPECT_EQ(g_asyncWorkMgr->GetRequestQueue()->GetJobCount(), 2) << "the earlier load and this one";
    userData.OnLoaded(good, 2000001, "Eastreach", "{\"Type\": 2}");
    EXPECT_TRUE(userData.IsLoaded());
    EXPECT_EQ(userData.GetAccountId(), 2000001u);

    // The four raw bytes split over two frames: nothing is framed before they are all there.
    ASSERT_TRUE(charServer.Send({0x81, 0x84}));
    RunUntil([] { return false; }, 3);
    EXPECT_TRUE(LoginRawReadPending());
    ASSERT_TRUE(charServer.Send({0x1e, 0x00}));
    ASSERT_TRUE(RunUntil([] { return !LoginRawReadPending(); }));

    // The slot header, then pages of 3, 3 and 0 records.
    Wire header;
    header.U16(0x82d).U16(0).U8(9).U8(0).U8(0).U8(9).U8(9).Zeros(20);
    std::vector<std::vector<uint8_t>> records;
    // The played character carries a look, states and points of its own.
    RecordValues played;
    played.speed = 130;
    played.weapon = 2;
    played.shield = 3;
    played.accessory1 = 17;
    played.accessory2 = 18;
    played.accessory3 = 19;
    played.robe = 4;
    played.body = 5;
    played.bodyPalette = 6;
    played.extra = 9;
    played.bodyState = 2;
    played.healthState = 1;
    played.option = 0x20;
    played.skillPoints = 7;
    played.statusPoints = 8;
    played.virtue = 21;
    played.honor = 22;
    for (int i = 0; i < 6; ++i)
        records.push_back(Record(150000 + i, i, "Hero" + std::to_string(i), 0, i % 2, 0, "velmor.gat",
                                 i == 4 ? played : RecordValues{}));
    ASSERT_TRUE(
        charServer.Send(nettest::Cat({header.WithLength(), CharPage({records[0], records[1], records[2]}),
                                      CharPage({records[3], records[4], records[5]}), CharPage({})})));
    ASSERT_TRUE(RunUntil([&] { return M().m_subState == 7; }));
    EXPECT_EQ(M().m_numChar, 6);
    EXPECT_EQ(g_loginState.m_account.normalSlots, 9);
    EXPECT_EQ(M().m_charInfo[4].GetName(), "Hero4");
    EXPECT_EQ(M().m_charInfo[4].GetText(CHARACTER_INFO::MAPNAME), "velmor.rsw");

    // Play the character in slot 4: 0x66, then the zone address naming the map port.
    g_curCharInfo.Set(CHARACTER_INFO::CHARNUM, 4);
    M().SendMsg(CLoginMode::MSG_WINDOW_ACTION, CLoginMode::MSG_PLAY, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return M().m_subState == 9; }));
    RunUntil([] { return false; }, 3);
    EXPECT_EQ(charServer.Read(3), (Wire().U16(0x66).U8(4).bytes));
    Wire zone;
    zone.U16(0xac5).U32(150004).Text("velmor.gat", 16).U8(127).U8(0).U8(0).U8(1).U16(mapServer.port);
    zone.Text("", 128);
    ASSERT_TRUE(charServer.Send(zone.bytes));
    ASSERT_TRUE(RunUntil([&] { return M().m_subState == 12; }));
    EXPECT_EQ(g_characterState.m_charId, 150004);
    EXPECT_EQ(g_characterState.GetCharName(), "") << "the name is set by the selection window";
    EXPECT_EQ(g_mapState.m_curMapName, "velmor");
    EXPECT_EQ(g_playerState.m_baseLevel, 12) << "the chosen record is copied into the game state";
    // Into the fields the map's player and the windows read, not a copy of their own.
    using P = CGameStatePlayer;
    const auto& looks = g_playerState.m_lookValues;
    EXPECT_EQ(g_positionState.m_moveSpeed, 130);
    EXPECT_EQ(looks[P::LOOK_WEAPON], 2);
    EXPECT_EQ(looks[P::LOOK_SHIELD], 3);
    EXPECT_EQ(looks[P::LOOK_ACCESSORY1], 17);
    EXPECT_EQ(looks[P::LOOK_ACCESSORY2], 18);
    EXPECT_EQ(looks[P::LOOK_ACCESSORY3], 19);
    EXPECT_EQ(looks[P::LOOK_ROBE], 4);
    EXPECT_EQ(looks[P::LOOK_BODY_COSTUME], 5);
    EXPECT_EQ(looks[P::LOOK_BODY_PALETTE], 6);
    EXPECT_EQ(looks[P::LOOK_EXTRA], 9);
    EXPECT_EQ(g_playerState.m_bodyStates, (std::array<int, 3>{2, 1, 0x20}));
    EXPECT_EQ(g_playerState.m_statusVars[12], 7) << "skill points";
    EXPECT_EQ(g_playerState.m_statusVars[9], 8) << "status points";
    EXPECT_EQ(g_playerState.m_statusVars[3], 21);
    EXPECT_EQ(g_playerState.m_statusVars[4], 22);
    EXPECT_EQ(g_playerState.m_baseExp, 1234);
    EXPECT_EQ(g_playerState.m_jobExp, 77);
    {
        // The map's player is made from them.
        CPlayer player;
        EXPECT_EQ(player.m_moveSpeed, 130);
        EXPECT_EQ(player.m_weapon, 2);
        EXPECT_EQ(player.m_accessory[0], 17);
    }

    // The map server: 0x436 with the time of sending; later sends wait until 0x73.
    ASSERT_TRUE(mapServer.Accept());
    const uint32_t sentAt = plat::TimeMs();
    RunUntil([] { return false; }, 3);
    EXPECT_EQ(mapServer.Read(19),
              (Wire().U16(0x436).U32(2000001).U32(150004).U32(111).U32(sentAt).U8(1).bytes));
    std::vector<uint8_t> held = Wire().U16(0x7d).bytes;
    CVelConnection::GetInstance().SendPacket(2, held.data());
    RunUntil([] { return false; }, 3);
    EXPECT_TRUE(mapServer.Read(2, 50).empty()) << "held back until the map server accepts";
    ASSERT_TRUE(mapServer.Send(Wire().U16(0x73).U32(424242).U8(0x12).U8(0x34).U8(0x56).U8(5).U8(5).bytes));
    ASSERT_TRUE(RunUntil([&] { return g_modeMgr.m_nextModeType == CModeMgr::MODE_GAME; }));
    EXPECT_EQ(g_modeMgr.m_nextWorldName, "velmor.rsw");
    EXPECT_EQ(g_positionState.m_playerPosX, 72);
    EXPECT_EQ(g_positionState.m_playerPosY, 837);
    EXPECT_EQ(g_positionState.m_playerDir, 6);
    RunUntil([] { return false; }, 3);
    EXPECT_EQ(mapServer.Read(2), (Wire().U16(0x7d).bytes)) << "released by the acceptance";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(LoginTest, AnAccountServerThatNeverAnswersTimesOutAfterFifteenSeconds) {
    g_serverAddress = "127.0.0.1";
    g_serverPort = "1"; // nothing listens there
    M().m_nextSubState = 4;
    M().RunOnePass();
    ASSERT_EQ(M().m_subState, 4);
    plat::AdvanceTime(15000);
    M().RunOnePass();
    EXPECT_TRUE(boxes.empty());
    plat::AdvanceTime(1);
    M().RunOnePass();
    EXPECT_EQ(boxes, std::vector<std::string>{"m1"});
    EXPECT_EQ(M().m_nextSubState, 3);
}

TEST_F(LoginTest, AnAccountServerAddressThatCannotBeReachedSaysSoAtOnce) {
    g_serverAddress = "no address"; // read as the broadcast address, which takes no connection
    g_serverPort = "6900";
    M().m_nextSubState = 4;
    M().RunOnePass();
    EXPECT_EQ(boxes, std::vector<std::string>{"m1"});
    EXPECT_EQ(M().m_nextSubState, 3) << "back to the start once the box is answered";
    EXPECT_FALSE(CVelConnection::GetInstance().IsConnected());
}

TEST_F(LoginTest, WithEncryptedPasswordsTheAccountServerIsFirstAskedForItsKey) {
    Peer account;
    g_serverAddress = "127.0.0.1";
    g_serverPort = std::to_string(account.port);
    g_passwordEncrypt = true;
    M().m_nextSubState = 4;
    M().RunOnePass();
    g_passwordEncrypt = false;
    ASSERT_TRUE(account.Accept());
    RunUntil([] { return false; }, 3);
    const std::vector<uint8_t> keyRequest = Wire().U16(0x01db).bytes;
    EXPECT_EQ(account.Read(64, 300), keyRequest) << "the key request alone, no login yet";
    auto* wait = dynamic_cast<UIWaitWnd*>(g_windowMgr.GetWindow(kWndWait));
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(wait->m_viewer, nullptr);
    char text[64] = {};
    wait->m_viewer->CopyAllText(text, sizeof text);
    EXPECT_NE(std::string(text).find("m122"), std::string::npos) << text;
}

// Leaving the login screens drops every resource nobody holds, however recently it was used; a
// held one stays for the game mode.
TEST_F(LoginTest, LeavingTheLoginModeDropsEveryUnheldResource) {
    std::filesystem::create_directories("data/palette");
    for (const char* name : {"data/palette/held.pal", "data/palette/loose.pal"}) {
        std::ofstream out(name, std::ios::binary);
        out << std::string(1024, '\x11');
    }
    CResMgr& mgr = InstanceCResMgr();
    mgr.UnloadAll();
    CRes* held = mgr.Get("held.pal");
    ASSERT_NE(held, nullptr);
    held->Lock();
    ASSERT_NE(mgr.Get("loose.pal"), nullptr);
    plat::AdvanceTime(1000); // used a second ago: idle-time unloading would keep it
    M().OnExit();
    EXPECT_EQ(mgr.GetCachedCount(), 1u);
    EXPECT_EQ(mgr.Get("held.pal"), held);
    held->Unlock();
    mgr.UnloadAll();
}
