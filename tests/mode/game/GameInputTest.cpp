// The game mode on the fixture map against a loopback map server: what entering the map sends,
// the keep-alive, and what presses on the ground and on an NPC send.
#include "GameModeFixture.h"

#include "PlaceWindow.h"
#include "RealWindow.h"
#include "StandInSpies.h"
#include "actor/Npc.h"
#include "actor/Pc.h"
#include "actor/Player.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameCamera.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/chat/ModeChat.h"
#include "navi/NavigationMgr.h"
#include "platform/text/Codepage.h"
#include "platform/window/WindowImpl.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateLogin.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateWindows.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/dialogs/UITalkboxTrapInputWnd.h"
#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"
#include "ui/windows/navi/UINavigationV4Wnd.h"
#include "ui/windows/storage/ItemStoreWnds.h"
#include "ui/windows/system/SmallPromptWnds.h"
#include "world/ActorPickNode.h"
#include "world/Ground.h"
#include "world/PlacedModel.h"

#include <algorithm>

namespace {

using nettest::Wire;

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

/// The cell the mode tints for a placed shop, (-1, -1) when none.
std::pair<int, int> ShopCellOf(const CGameMode& mode) {
    int x = -1, y = -1;
    if (!mode.GetShopPlaceCell(&x, &y))
        return {-1, -1};
    return {x, y};
}

/// The placed shop's set-up window and its item list, open and waiting for the shop's cell.
UIMerchantShopMakeWnd* OpenShopSetUp() {
    auto* shop = new UIMerchantShopMakeWnd(0);
    PlaceWindowUnderId(UIMerchantShopMakeWnd::kVendingWindowId, shop);
    PlaceWindowUnderId(UIMerchantShopMakeWnd::kVendingListWindowId, new SpyWindow());
    shop->SetSuspended(1);
    return shop;
}

/// Zone packets at the peer, handled by the mode.
void ReceiveZone(nettest::Peer& peer, CGameMode& mode, const std::vector<std::vector<uint8_t>>& packets) {
    int total = 0;
    for (const auto& p : packets) {
        ASSERT_TRUE(peer.Send(p));
        total += static_cast<int>(p.size());
    }
    CConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(nettest::PollUntil(conn, [&] { return conn.RecvQueue().Size() >= total; }));
    mode.PollZonePackets();
}

TEST_F(GameModeTest, MapEntrySendsReadyKeepAliveTabsAndGuildPageInOrder) {
    const uint32_t now = plat::TimeMs();
    Enter();
    EXPECT_EQ(Sent(), Concat({Wire().U16(0x7d).bytes, Wire().U16(0x360).U32(now).bytes,
                              Wire().U16(0x8c9).bytes, Wire().U16(0x14f).U32(0).bytes}));
}

TEST_F(GameModeTest, TheKeepAliveGoesEveryTwelveSeconds) {
    Enter();
    Sent();
    const uint32_t entered = plat::TimeMs();
    // A frame sends when it is due and the frame before it ran logic ticks.
    Frame(16);
    plat::SetTime(entered + 11999);
    mode->OnUpdate();
    EXPECT_TRUE(Sent().empty()) << "not at 11999 ms";
    plat::SetTime(entered + 12001);
    mode->OnUpdate();
    EXPECT_EQ(Sent(), Wire().U16(0x360).U32(entered + 12001).bytes);
    EXPECT_EQ(mode->m_isTickAnswered, 0);
}

TEST_F(GameModeTest, AGroundPressWalksAndAHeldButtonRepeatsEvery600Ms) {
    Enter();
    Frame();
    Sent();
    PointAt(7, 12);
    Left(true);
    Frame();
    EXPECT_EQ(Sent(), WalkRequest(7, 12));
    PointAt(8, 13);
    Frame(300);
    Frame(300);
    EXPECT_TRUE(Sent().empty()) << "held: not before 600 ms";
    Frame(16);
    EXPECT_EQ(Sent(), WalkRequest(8, 13));
    Left(false);
    Frame();
}

TEST_F(GameModeTest, WhileThePlayerKeepsWalkingOnlyANewPressWalks) {
    Enter();
    Frame();
    Sent();
    mode->m_world->m_player->m_keepWalking = 1;
    PointAt(7, 12);
    Left(true);
    Frame();
    EXPECT_EQ(Sent(), WalkRequest(7, 12));
    PointAt(8, 13);
    Frame(700);
    Frame(16);
    EXPECT_TRUE(Sent().empty()) << "held: no repeated walk";
    Left(false);
    Frame();
    Left(true);
    Frame();
    EXPECT_EQ(Sent(), WalkRequest(8, 13));
    Left(false);
    Frame();
}

TEST_F(GameModeTest, AWalkDropsThePendingWindowDrag) {
    Enter();
    Frame();
    Sent();
    // A drag window left behind in a corner, away from the pointer.
    auto* dragged = new UIWindow;
    dragged->Create(4, 4);
    dragged->Move(0, 0);
    g_windowMgr.SetDragWindow(dragged);
    PointAt(7, 12);
    Left(true);
    Frame();
    EXPECT_EQ(Sent(), WalkRequest(7, 12));
    EXPECT_EQ(g_windowMgr.m_dragWnd, nullptr);
    Left(false);
    Frame();
}

TEST_F(GameModeTest, APressOnTheGroundFoldsTheNavigationResultPanelUnlessASearchRuns) {
    RegisterWindowClasses();
    windowMgr.m_makeWindow = [](int id) { return id == 203 ? MakeRealWindow(203) : nullptr; };
    Enter();
    Frame();
    g_navigationMgr.m_compactView = false;
    g_navigationMgr.m_listView = 0;
    auto* navigation = dynamic_cast<UINavigationV4Wnd*>(g_windowMgr.MakeWindow(203));
    ASSERT_NE(navigation, nullptr);
    navigation->Move(500, 300);
    ASSERT_TRUE(navigation->IsResultPanelOpen());
    PointAt(7, 12);
    g_windowState.m_navigationBusy = 1;
    Left(true);
    Frame();
    Left(false);
    Frame();
    EXPECT_FALSE(g_navigationMgr.m_compactView) << "a search running keeps the panel";
    g_windowState.m_navigationBusy = 0;
    Frame(1000); // not a double click
    Left(true);
    Frame();
    Left(false);
    Frame();
    EXPECT_TRUE(g_navigationMgr.m_compactView);
    windowMgr.m_makeWindow = nullptr;
    g_navigationMgr.m_compactView = false;
}

TEST_F(GameModeTest, NoWalkRepeatsAfterAPressThatAttackedUntilRelease) {
    Enter();
    Frame();
    PointAt(7, 12);
    Left(true);
    Frame();
    Sent();
    mode->m_canRepeatWalk = 0; // what a press that attacked leaves
    Frame(700);
    Frame(16);
    EXPECT_TRUE(Sent().empty());
    Left(false);
    Frame();
    EXPECT_EQ(mode->m_canRepeatWalk, 1);
}

TEST_F(GameModeTest, AnNpcPressTalksWhileStandingAndNotWhileWalking) {
    Enter();
    Frame();
    Sent();
    g_mouse.m_liveX = 100;
    g_mouse.m_liveY = 50;
    const auto pressOnNpc = [&] {
        g_actorPickNode.AddArea(new CPickArea{90, 40, 0.5f, 110, 60, 0.5f, 50001, 100, 0, 0});
        Left(true);
        Frame();
        Left(false);
        Frame(1000); // past the double-click time
    };
    mode->m_world->m_player->m_stateId = 1;
    pressOnNpc();
    EXPECT_TRUE(Sent().empty()) << "walking: nothing";
    mode->m_world->m_player->m_stateId = 0;
    pressOnNpc();
    EXPECT_EQ(Sent(), Wire().U16(0x90).U32(50001).U8(1).bytes);
}

TEST_F(GameModeTest, APressWhileAPlacedShopWaitsForItsCellPicksTheCellInsteadOfWalking) {
    Enter();
    Frame();
    Sent();
    auto* shop = OpenShopSetUp();
    PointAt(7, 12);
    Frame();
    EXPECT_EQ(mode->m_mouseCellColour, 0x66FF0000u) << "the cell under the pointer is tinted";
    // A question already open makes the confirmation answer No at once.
    SpyWindow openQuestion;
    g_windowMgr.m_modal = &openQuestion;
    PointAt(7, 12);
    Left(true);
    Frame();
    g_windowMgr.m_modal = nullptr;
    EXPECT_TRUE(Sent().empty()) << "no walk and no shop request";
    EXPECT_EQ(shop->m_choosingPlace, 1) << "declined: the user picks again";
    int x = -1, y = -1;
    shop->GetPlace(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 12);
    Left(false);
    Frame(1000);

    shop->SetSuspended(0);
    PointAt(7, 12);
    Left(true);
    Frame();
    EXPECT_EQ(Sent(), WalkRequest(7, 12)) << "once the cell is picked the ground walks again";
    EXPECT_NE(mode->m_mouseCellColour, 0x66FF0000u);
    Left(false);
    Frame();
    // Picked and confirmed: while the shop waits for the server, its cell stays tinted wherever the
    // pointer goes, until the window goes.
    shop->SetSuspended(1);
    ClickCellAnswering(7, 12, 164);
    Sent();
    PointAt(9, 3);
    Frame();
    EXPECT_EQ(ShopCellOf(*mode), std::make_pair(7, 12));
    EXPECT_EQ(std::make_pair(mode->m_mouseCellX, mode->m_mouseCellY), std::make_pair(9, 3));
    g_windowMgr.DeleteWindow(UIMerchantShopMakeWnd::kVendingWindowId);
    g_windowMgr.ProcessDeadWindows();
    Frame();
    EXPECT_EQ(ShopCellOf(*mode), std::make_pair(-1, -1));
}

// A window opened over the map (the storage) stops the ground's input, not the tints: they stay
// while the shop waits, and when the server ends the shop's choice meanwhile, neither the
// pointer's cell nor the picked one stays red.
TEST_F(GameModeTest, AWindowOverTheMapLeavesNoShopTintBehindTheShopsEnd) {
    Enter();
    Frame();
    const auto openStorage = [&] {
        ReceiveZone(peer, *mode, {Wire().U16(0x00f2).U16(6).U16(600).bytes});
        ASSERT_NE(g_windowMgr.GetWindow(UIItemStoreWnd::kWindowId), nullptr);
    };
    const auto closeStorage = [&] {
        g_windowMgr.DeleteWindow(UIItemStoreWnd::kWindowId);
        Frame();
    };
    // The server's answer to the placed shop: 'd' vending, result 0 (opened: the set-up closes).
    const std::vector<uint8_t> shopOpened = Wire().U16(0x0a81).U8('d').U8(0).bytes;

    // While the cell is being chosen.
    OpenShopSetUp();
    PointAt(7, 12);
    Frame();
    ASSERT_EQ(mode->m_mouseCellColour, CGameMode::kShopPlaceTint);
    openStorage();
    Frame();
    EXPECT_EQ(mode->m_mouseCellColour, CGameMode::kShopPlaceTint) << "still waiting for its cell";
    ReceiveZone(peer, *mode, {shopOpened});
    Frame();
    ASSERT_EQ(g_windowMgr.GetWindow(UIMerchantShopMakeWnd::kVendingWindowId), nullptr);
    EXPECT_NE(mode->m_mouseCellColour, CGameMode::kShopPlaceTint) << "the pointer's cell";
    closeStorage();
    Sent();

    // Once the cell is picked and confirmed.
    OpenShopSetUp();
    ClickCellAnswering(7, 12, 164);
    ASSERT_FALSE(Sent().empty()) << "the placed shop was asked for";
    ASSERT_EQ(ShopCellOf(*mode), std::make_pair(7, 12));
    openStorage();
    Frame();
    EXPECT_EQ(ShopCellOf(*mode), std::make_pair(7, 12)) << "the storage hides nothing of it";
    ReceiveZone(peer, *mode, {shopOpened});
    Frame();
    ASSERT_EQ(g_windowMgr.GetWindow(UIMerchantShopMakeWnd::kVendingWindowId), nullptr);
    EXPECT_EQ(ShopCellOf(*mode), std::make_pair(-1, -1)) << "the picked cell";
    closeStorage();
}

// A talkie box or sign laid on the ground asks for its text, which goes to the server with the
// skill, its level and the cell.
TEST_F(GameModeTest, AGroundTextSkillAsksForItsTextAndSendsItWithTheCell) {
    Enter();
    Frame();
    RegisterWindowClasses();
    windowMgr.m_makeWindow = [](int id) { return id == 84 || id == 101 ? MakeRealWindow(id) : nullptr; };
    CPlayer* player = mode->m_world->m_player;
    ASSERT_NE(player, nullptr);
    for (const auto& [skill, window] : {std::pair{125, 84}, std::pair{220, 101}}) {
        Sent();
        player->SendMsg(nullptr, 90, 3, 0, 0, 0);     // level 3
        player->SendMsg(nullptr, 65, skill, 9, 8, 0); // on cell (9, 8)
        player->SendMsg(nullptr, 66, 0, 0, 0, 0);     // cast
        UIWindow* input = g_windowMgr.GetWindow(window);
        ASSERT_NE(input, nullptr) << skill;
        UIEditCtrl* edit = nullptr;
        if (auto* trap = dynamic_cast<UITalkboxTrapInputWnd*>(input))
            edit = trap->m_messageEdit;
        else if (auto* graffiti = dynamic_cast<UIGraffiStrboxWnd*>(input))
            edit = graffiti->m_edit;
        ASSERT_NE(edit, nullptr) << skill;
        edit->SetText("Velmor watch");
        input->SendMsg(nullptr, kMsgControl, kCtlOk, 0, 0, 0);
        EXPECT_EQ(Sent(), Wire()
                              .U16(0x0367)
                              .U16(3)
                              .U16(static_cast<uint32_t>(skill))
                              .U16(9)
                              .U16(8)
                              .Text("Velmor watch", 80)
                              .bytes)
            << skill;
        g_windowMgr.ProcessDeadWindows();
        EXPECT_EQ(g_windowMgr.GetWindow(window), nullptr);
    }
}

/// A named player character standing in the world with its pick area under (100, 50).
class PointedCharacter : public GameModeTest {
  protected:
    static constexpr int kId = 150001, kJob = 7;
    void SetUp() override {
        GameModeTest::SetUp();
        Enter();
        Frame();
        Sent();
        auto* pc = new CPc;
        pc->m_gid = kId;
        pc->SetJob(kJob);
        mode->m_world->m_objectList.push_back(pc);
        mode->m_world->m_actorList.push_back(pc);
        mode->m_nameRecords[kId].name = "Aldric";
        mode->m_actorNames[kId] = "Aldric";
        g_mouse.m_liveX = 100;
        g_mouse.m_liveY = 50;
    }
    void TearDown() override {
        g_followTargetId = 0;
        plat::SetKeyDown(plat::VK_SHIFT, false);
        GameModeTest::TearDown();
        // Shift with the right button held also tilts the camera, which the map's exit keeps for
        // the next map.
        g_viewLatitude = g_outdoorViewLatitude = m_savedLatitude;
    }
    float m_savedLatitude = g_outdoorViewLatitude;
    /// A frame with the pointer on the character (or off it).
    void FrameOver(bool onIt, uint32_t ms = 16) {
        if (onIt)
            g_actorPickNode.AddArea(new CPickArea{90, 40, 0.5f, 110, 60, 0.5f, kId, kJob, 0, 0});
        Frame(ms);
    }
    UINameBalloonText* Hover() { return mode->Chat().balloons.m_hoverBalloon.Get(); }
};

TEST_F(PointedCharacter, ItsNameBalloonStandsWhilePointedAndGoesWhenNotRefreshed) {
    FrameOver(true);
    ASSERT_NE(Hover(), nullptr);
    EXPECT_EQ(mode->Chat().balloons.m_hoverId, kId);
    ASSERT_FALSE(Hover()->m_lines.empty());
    EXPECT_EQ(Hover()->m_lines[0], "Aldric");
    FrameOver(true);
    EXPECT_NE(Hover(), nullptr);
    FrameOver(false);
    EXPECT_EQ(Hover(), nullptr) << "a frame's two passes without a refresh";
}

TEST_F(PointedCharacter, WithWorldActionsBarredThePointedNameStillShows) {
    mode->m_isPlayerDead = 1;
    FrameOver(true);
    ASSERT_NE(Hover(), nullptr);
    EXPECT_EQ(Hover()->m_lines[0], "Aldric");
}

TEST_F(PointedCharacter, ARightClickInPlaceOpensItsMenuAndAMovedOneDoesNot) {
    Right(true);
    FrameOver(true);
    Right(false);
    FrameOver(true);
    EXPECT_EQ(mode->Chat().menu.m_menuTargetId, static_cast<uint32_t>(kId));
    EXPECT_FALSE(mode->Chat().menu.m_menuCommands.empty());

    mode->Chat().menu.m_menuTargetId = 0;
    FrameOver(false, 1000);
    Right(true);
    FrameOver(true);
    g_mouse.m_liveX = 104;
    Right(false);
    g_actorPickNode.AddArea(new CPickArea{90, 40, 0.5f, 110, 60, 0.5f, kId, kJob, 0, 0});
    Frame();
    EXPECT_EQ(mode->Chat().menu.m_menuTargetId, 0u) << "the mouse moved between press and release";
}

TEST_F(PointedCharacter, TheTargetBalloonFollowsTheLockedTarget) {
    mode->m_isTargetLocked = 1;
    mode->m_lastTargetId = mode->m_hoverCharId = kId;
    FrameOver(false);
    UINameBalloonText* target = mode->Chat().balloons.m_targetBalloon.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->m_lines[0], "Aldric");
}

// Shift and a right click on a character follow it: the player walks to the cell it stands on at
// most once a second; out of sight for ten seconds, or at any left click, the follow ends.
TEST_F(PointedCharacter, AShiftRightClickFollowsTheCharacterUntilItIsLostOrALeftClick) {
    CGameActor* pc = mode->m_world->FindActor(kId);
    ASSERT_NE(pc, nullptr);
    const auto standOn = [&](int x, int y) { mode->CellToWorld(x, y, &pc->m_pos.x, &pc->m_pos.z); };
    const auto follow = [&] {
        standOn(7, 12);
        plat::SetKeyDown(plat::VK_SHIFT, true);
        Right(true);
        FrameOver(true);
        Right(false);
        plat::SetKeyDown(plat::VK_SHIFT, false);
        FrameOver(false, 1000);
        Sent();
    };
    follow();
    ASSERT_EQ(g_followTargetId, kId);
    standOn(8, 13);
    FrameOver(false, 1001);
    EXPECT_EQ(Sent(), WalkRequest(8, 13));
    standOn(7, 12);
    FrameOver(false, 500);
    EXPECT_TRUE(Sent().empty()) << "not twice within a second";
    FrameOver(false, 501);
    EXPECT_EQ(Sent(), WalkRequest(7, 12));

    // Out of sight: the follow waits ten seconds for it, then ends.
    auto& actors = mode->m_world->m_actorList;
    actors.erase(std::find(actors.begin(), actors.end(), pc));
    FrameOver(false);
    FrameOver(false, 9000);
    EXPECT_EQ(g_followTargetId, kId);
    const std::vector<uint8_t> whileLost = Sent(), walk = WalkRequest(7, 12);
    EXPECT_EQ(std::search(whileLost.begin(), whileLost.end(), walk.begin(), walk.end()), whileLost.end())
        << "no walk toward a character out of sight";
    FrameOver(false, 1001);
    EXPECT_EQ(g_followTargetId, 0);
    actors.push_back(pc);

    follow();
    ASSERT_EQ(g_followTargetId, kId);
    Left(true);
    FrameOver(false);
    Left(false);
    EXPECT_EQ(g_followTargetId, 0) << "a left click ends it at once";
}

TEST_F(GameModeTest, ACentredListOfLinesStandsFiveSeconds) {
    Enter();
    Frame();
    mode->Chat().ShowCenterBalloon({"Mossling [ 3 / 10 ]", "Velmor Wolf [ 5 / 5 ]"});
    const auto balloon = [&] { return dynamic_cast<UITransBalloonText*>(mode->m_noticeBalloon.Get()); };
    ASSERT_NE(balloon(), nullptr);
    EXPECT_EQ(balloon()->m_lines, (std::vector<std::string>{"Mossling [ 3 / 10 ]", "Velmor Wolf [ 5 / 5 ]"}));
    const int w = g_renderer->GetWidth(), h = g_renderer->GetHeight();
    EXPECT_EQ(balloon()->m_x, (w - 640) / 2 - balloon()->m_w / 2 + 320);
    EXPECT_EQ(balloon()->m_y, (h - 480) / 2 + 100);
    Frame(3000);
    UITransBalloonText* first = balloon();
    mode->Chat().ShowCenterBalloon({"Mossling [ 4 / 10 ]"});
    EXPECT_EQ(balloon(), first) << "the standing balloon takes the new lines";
    EXPECT_EQ(balloon()->m_lines, std::vector<std::string>{"Mossling [ 4 / 10 ]"});
    Frame(4900);
    EXPECT_NE(balloon(), nullptr);
    Frame(200);
    EXPECT_EQ(balloon(), nullptr);
}

TEST_F(GameModeTest, TheStatusTooltipFollowsThePointerWhileItsSwitchIsOn) {
    Enter();
    Frame();
    CGameMode::s_statusRecords = {{695, 0, 0, 0, 0}};
    CGameMode::s_statusIds = {695};
    // The fixture's screen is too low for a row of icons: a pass that looks forgets the icon.
    CStatusTooltip& tooltip = mode->Chat().tooltip;
    tooltip.m_stateInfoIconId = 695;
    g_cmdSwitches.stateInfo = 0;
    Frame();
    EXPECT_EQ(tooltip.m_stateInfoIconId, 695) << "the switch is off: nobody looked";
    g_cmdSwitches.stateInfo = 1;
    Frame();
    EXPECT_EQ(tooltip.m_stateInfoIconId, -1);
    g_cmdSwitches.stateInfo = 0;
    CGameMode::s_statusRecords.clear();
    CGameMode::s_statusIds.clear();
}

TEST_F(GameModeTest, HpAndSpChangesReachTheMessengerGroupOnceBothHalvesCame) {
    Enter();
    Frame();
    auto* group = new SpyWindow;
    group->Create(10, 10);
    g_windowMgr.AddWindow(group);
    if (UIWindowMgr::HasMember(34))
        g_windowMgr.m_members[34] = group;
    else
        g_windowMgr.m_idMap[34] = group;
    g_playerState.m_hp = 50;
    g_playerState.m_maxHp = 40; // the new maximum has not come yet
    g_playerState.OnHpSpChanged();
    EXPECT_TRUE(group->m_msgs.empty());
    g_playerState.m_maxHp = 100;
    g_playerState.OnHpSpChanged();
    ASSERT_EQ(group->m_msgs.size(), 1u);
    EXPECT_EQ(group->m_msgs[0].msg, 6);
    EXPECT_EQ(group->m_msgs[0].a, 34);
    EXPECT_EQ(group->m_msgs[0].b, mode->m_world->m_player->m_gid);
    g_playerState.m_hp = g_playerState.m_maxHp = 0;
}

TEST_F(GameModeTest, ARightDragTurnsTheCameraAndTheWheelZooms) {
    Enter();
    Frame();
    const float yaw = mode->m_view->m_wantLongitude, distance = mode->m_view->m_wantDistance;
    g_mouse.m_liveX = 50;
    g_mouse.m_liveY = 50;
    Right(true);
    Frame();
    g_mouse.m_liveX = 80;
    Frame();
    Right(false);
    Frame();
    EXPECT_FLOAT_EQ(mode->m_view->m_wantLongitude, yaw + 30.0f) << "outdoors the yaw follows the drag";
    g_mouse.m_liveWheel = -1;
    Frame();
    EXPECT_FLOAT_EQ(mode->m_view->m_wantDistance, std::max(g_minViewDistance, distance - 24.3f));
}

} // namespace

namespace {

TEST_F(GameModeTest, AMapThatFailsToLoadTakesNoInput) {
    mode = std::make_unique<CGameMode>();
    g_modeMgr.m_mode = mode.get();
    g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    mode->OnInit("missing.rsw");
    EXPECT_FALSE(boxes.empty()) << "the failed load is reported";
    Sent();
    g_mouse.m_liveX = 80;
    g_mouse.m_liveY = 60;
    Left(true);
    Right(true);
    g_mouse.m_liveWheel = 1;
    Frame();
    g_mouse.m_liveX = 100;
    Frame(700);
    Left(false);
    Right(false);
    Frame();
    int x = 0, y = 0;
    EXPECT_FALSE(mode->GetCellUnderCursor(&x, &y));
    EXPECT_EQ(mode->GetMapWidth(), 0);
    EXPECT_TRUE(Sent().empty()) << "no walk, no talk";
}

} // namespace

namespace {

/// Counts what asks it to redraw.
class CountingWindow : public UIWindow {
  public:
    void Invalidate() override {
        ++invalidations;
        UIWindow::Invalidate();
    }
    int invalidations = 0;
};

TEST_F(GameModeTest, TheInvalidateListIsFlushedOnceASecondAndSkipsRemovedWindows) {
    Enter();
    auto* kept = new CountingWindow;
    auto* gone = new CountingWindow;
    for (UIWindow* w : {static_cast<UIWindow*>(kept), static_cast<UIWindow*>(gone)}) {
        w->Create(10, 10);
        g_windowMgr.AddWindow(w);
        g_windowMgr.InvalidateLater(w);
    }
    g_windowMgr.InvalidateLater(kept);
    g_windowMgr.RemoveWindow(gone);
    kept->invalidations = 0;
    const uint32_t entered = mode->m_lastWndRefreshTime;
    plat::SetTime(entered + 1000);
    mode->OnUpdate();
    EXPECT_EQ(kept->invalidations, 0) << "not before a second";
    plat::SetTime(entered + 1001);
    mode->OnUpdate();
    EXPECT_EQ(kept->invalidations, 1) << "once, though listed twice";
    plat::SetTime(entered + 3000);
    mode->OnUpdate();
    EXPECT_EQ(kept->invalidations, 1) << "the list was emptied";
}

} // namespace

namespace {

TEST_F(GameModeTest, EachWholeHourOfPlayTheNoticeBalloonSaysSo) {
    Enter();
    const uint32_t now = plat::TimeMs();
    const uint32_t minute = 60000;
    g_lastPlayTimeNoticeHours = 0;
    g_loginState.m_account.loginTime = now - 59 * minute;
    mode->PollZonePackets();
    EXPECT_FALSE(mode->m_noticeBalloon) << "59 minutes";
    g_loginState.m_account.loginTime = now - 60 * minute;
    mode->PollZonePackets();
    auto* balloon = dynamic_cast<UITransBalloonText*>(mode->m_noticeBalloon.Get());
    ASSERT_NE(balloon, nullptr);
    const std::string second =
        plat::codepage::K("과도한 게임이용은 정상적인 일상생활에 지장을 줄 수 있습니다.");
    EXPECT_EQ(balloon->m_lines,
              (std::vector<std::string>{plat::codepage::K("1 시간이 경과했습니다."), second}));
    EXPECT_EQ(balloon->m_y, 51);
    EXPECT_EQ(balloon->m_x, (160 - 640) / 2 - balloon->m_w / 2 + 320);
    g_loginState.m_account.loginTime = now - 120 * minute;
    mode->PollZonePackets();
    EXPECT_EQ(mode->m_noticeBalloon.Get(), balloon) << "the same balloon";
    EXPECT_EQ(balloon->m_lines,
              (std::vector<std::string>{plat::codepage::K("2 시간이 경과했습니다."), second}));
    g_loginState.m_account.loginTime = 0;
    g_lastPlayTimeNoticeHours = 0;
}

TEST_F(GameModeTest, FromAMountAttacksAreRefusedInTheChatAndOtherActionsStillGo) {
    Enter();
    Sent();
    const std::string refusal = GetMsgString(1885);
    struct Case {
        int riding, action;
        bool sent;
    };
    const Case cases[] = {{0, 0, true},  {0, 7, true}, {1, 0, false}, {1, 7, false},
                          {2, 7, false}, {1, 2, true}, {1, 3, true}};
    for (const Case& k : cases) {
        mode->m_world->m_player->m_specialBodyState = k.riding;
        windowMgr.m_sent.clear();
        mode->SendMsg(modemsg::kActOnTarget, k.action, 110007, 0);
        const std::vector<uint8_t> expected =
            k.sent ? Wire().U16(0x0437).U32(110007).U8(static_cast<uint32_t>(k.action)).bytes
                   : std::vector<uint8_t>{};
        EXPECT_EQ(Sent(), expected) << "riding " << k.riding << " action " << k.action;
        const bool refused =
            std::any_of(windowMgr.m_sent.begin(), windowMgr.m_sent.end(), [&](const auto& m) {
                return m.msg == 1 && m.b == 255 && refusal == reinterpret_cast<const char*>(m.a);
            });
        EXPECT_EQ(refused, !k.sent) << "riding " << k.riding << " action " << k.action;
    }
    EXPECT_TRUE(mode->IsPlayerMounted());
    mode->m_world->m_player->m_specialBodyState = 0;
    EXPECT_FALSE(mode->IsPlayerMounted());
}

TEST_F(GameModeTest, TheMapMarksIllustrationComesAndGoesWithTheFrame) {
    Enter();
    Frame();
    EXPECT_EQ(g_windowMgr.GetWindow(78), nullptr);
    mode->SendMsg(modemsg::kSetMapMark, reinterpret_cast<intptr_t>("mira"), 1, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(78), nullptr) << "placed by the frame, not the message";
    Frame();
    EXPECT_NE(g_windowMgr.GetWindow(78), nullptr);
    mode->SendMsg(modemsg::kSetMapMark, reinterpret_cast<intptr_t>(""), -1, 0);
    Frame();
    EXPECT_EQ(g_windowMgr.GetWindow(78), nullptr);
}

} // namespace

namespace {

// Four towers around the player, one along each axis: whichever stands on the camera's side of
// the player is drawn see-through, the three others are not.
TEST_F(GameModeTest, TheModelBetweenTheCameraAndThePlayerIsMarkedSeeThrough) {
    maps::SceneSpec spec = Spec();
    spec.startX = spec.startY = 6;
    spec.modelDistances = {20, 20, 20, 20}; // +x, +z, -x, -z of the player's cell
    Enter(spec);
    Frame();
    ASSERT_EQ(mode->m_world->m_models.size(), 4u);
    // What the frame drew: the marks of a frame last until it is presented.
    std::vector<const C3dPlacedModel*> drawnSeeThrough;
    struct Unhook {
        ~Unhook() { CGameMode::s_beforePresent = nullptr; }
    } unhook;
    CGameMode::s_beforePresent = [&](CGameMode& m) {
        drawnSeeThrough.clear();
        for (const C3dPlacedModel* model : m.m_world->m_models)
            if (model->IsSeeThrough())
                drawnSeeThrough.push_back(model);
    };
    // A little off the axes: a ray exactly along one runs on the leaves' edges, where the tree's
    // narrowed slab test finds no leaf.
    for (float longitude : {10.0f, 100.0f, 190.0f, 280.0f}) {
        mode->m_view->m_wantLongitude = mode->m_view->m_curLongitude = longitude;
        Frame();
        Frame();
        const vector3d p = mode->m_world->m_player->m_pos, eye = mode->m_view->m_eye;
        // The tower lying towards the eye, seen from above.
        const C3dPlacedModel* between = nullptr;
        float best = 0;
        for (const C3dPlacedModel* m : mode->m_world->m_models) {
            const float along =
                (m->m_position.x - p.x) * (eye.x - p.x) + (m->m_position.z - p.z) * (eye.z - p.z);
            if (along > best) {
                best = along;
                between = m;
            }
        }
        ASSERT_NE(between, nullptr) << longitude;
        for (const C3dPlacedModel* m : mode->m_world->m_models)
            EXPECT_EQ(std::count(drawnSeeThrough.begin(), drawnSeeThrough.end(), m), m == between ? 1 : 0)
                << "longitude " << longitude << ", " << m->m_name << " at " << m->m_position.x - p.x << ", "
                << m->m_position.z - p.z << "; eye at " << eye.x - p.x << ", " << eye.y - p.y << ", "
                << eye.z - p.z;
    }
    for (const C3dPlacedModel* m : mode->m_world->m_models)
        EXPECT_FALSE(m->IsSeeThrough()) << "a presented frame's marks are gone";
}

// The player at the bottom of a deep lake, the camera low beyond its rim: the rim's ground stands
// between them. With the see-through option the rim's tiles on the camera's side are marked and
// drawn half transparent; without it nothing is; the marks outlast the view that made them.
TEST_F(GameModeTest, TheSeeThroughOptionMarksTheGroundBetweenTheCameraAndThePlayer) {
    maps::SceneSpec spec = Spec();
    spec.startX = spec.startY = 8; // the middle of the lake
    spec.lakeDepth = 160.0f;
    spec.modelDistances = {};
    Enter(spec);
    auto* ground = dynamic_cast<C3dGround15*>(mode->m_world->m_ground);
    ASSERT_NE(ground, nullptr);
    std::vector<uint32_t> groundAlphas;
    struct Unhook {
        ~Unhook() { CGameMode::s_beforePresent = nullptr; }
    } unhook;
    CGameMode::s_beforePresent = [&](CGameMode&) {
        groundAlphas.clear();
        for (const RPVertices* rp : g_renderer->m_rpGroundList)
            groundAlphas.push_back(rp->verts[0].diffuse >> 24);
        for (const RPLightQuad* rp : g_renderer->m_rpLightQuadList)
            groundAlphas.push_back(rp->verts[0].diffuse >> 24);
    };
    auto marked = [&] {
        std::vector<const CGroundSurface*> out;
        for (const CGroundSurface& s : ground->m_surfaces)
            if (s.seeThrough)
                out.push_back(&s);
        return out;
    };
    mode->m_view->m_wantLatitude = mode->m_view->m_curLatitude = -25.0f;
    mode->m_view->m_wantLongitude = mode->m_view->m_curLongitude = 10.0f;
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(marked().empty()) << "the option is off";
    ASSERT_FALSE(groundAlphas.empty());
    EXPECT_EQ(std::count(groundAlphas.begin(), groundAlphas.end(), 0x80u), 0);

    mode->m_seeThroughGround = 1;
    Frame();
    Frame();
    const std::vector<const CGroundSurface*> first = marked();
    ASSERT_FALSE(first.empty()) << "the rim hides the player";
    // The rim between them is among the marked: on the camera's side of the player, seen from
    // above, and standing higher than the player's feet. (The ray's length adds the player's
    // height, which on this deep floor carries it past the player as well.)
    const vector3d p = mode->m_world->m_player->m_pos, eye = mode->m_view->m_eye;
    int rim = 0;
    for (const CGroundSurface* s : first) {
        const float cx = (s->v[0].x + s->v[3].x) * 0.5f, cz = (s->v[0].z + s->v[3].z) * 0.5f;
        const float top = std::min({s->v[0].y, s->v[1].y, s->v[2].y, s->v[3].y});
        rim += (cx - p.x) * (eye.x - p.x) + (cz - p.z) * (eye.z - p.z) > 0.0f && top < p.y - 20.0f;
    }
    EXPECT_GT(rim, 0);
    EXPECT_GT(std::count(groundAlphas.begin(), groundAlphas.end(), 0x80u), 0) << "drawn half transparent";

    // The camera swings round, and the option goes off: the marks made stay.
    mode->m_view->m_wantLongitude = mode->m_view->m_curLongitude = 190.0f;
    Frame();
    mode->m_seeThroughGround = 0;
    Frame();
    const std::vector<const CGroundSurface*> later = marked();
    for (const CGroundSurface* s : first)
        EXPECT_NE(std::find(later.begin(), later.end(), s), later.end()) << "a mark is never cleared";
}

} // namespace
