// Entering a map: the standard windows, the chat of the first entry, the map's fog and weather,
// and what leaving the map keeps for the next one.
#include "GameModeFixture.h"

#include "3dlib/Renderer.h"
#include "Contents/AccountLinkedUserData/AccountLinkedUserDataMgr.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "app/ClientInfo.h"
#include "app/MainWnd.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mode/LoginMode.h"
#include "mode/game/MapEntry.h"
#include "mode/game/chat/ModeChat.h"
#include "navi/NavigationMgr.h"
#include "platform/registry/Registry.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateItems.h"
#include "state/GameStateMap.h"
#include "state/GameStateWindows.h"

#include "ui/windows/quest/UIEventIcons.h"
#include <algorithm>
#include <string>
#include <vector>

namespace {

// Enters maps with a game mode, leaves them again and checks what crosses from one mode to the
// next: windows, chat visibility, fog, the view, navigation, replay counters and settings. Most
// tests set global state, call Enter(), look at the result and then call OnExit() and drop the
// mode; EnterAgain() joins the leaving to a new entry. Since the globals and singletons outlive
// each mode, tests put back by hand what they change. A derived fixture adds a navigation table,
// and the weather lookup is tested without a mode.
class MapEntryTest : public GameModeTest {
  protected:
    // Starts with no windows and a chat setting of 0, so a window found later was opened after
    // this point.
    void SetUp() override {
        GameModeTest::SetUp();
        clearWindows = false;
        g_windowMgr.RemoveAllWindows();
        g_windowMgr.m_settings.chatWndShow = 0;
    }
    // The first-entry flag and the fog table are global and would otherwise change how the next
    // test's map is entered.
    void TearDown() override {
        g_gameModeFirstEntry = 0;
        g_mapState.m_fogParameterTable.clear();
        GameModeTest::TearDown();
    }
    /// Leaves the map as the mode manager does and enters it again with a new mode.
    void EnterAgain() {
        // OnExit() runs while the mode still lives, and the old mode is destroyed before Enter()
        // builds the next, so two modes never stand side by side.
        mode->OnExit();
        mode.reset();
        Enter();
    }
    // A missing chat window and a hidden one both count as not shown.
    static bool ChatShown() {
        UIWindow* chat = g_windowMgr.GetWindow(1);
        return chat && chat->m_show;
    }
};

TEST_F(MapEntryTest, TheFirstEntryAfterLogInOpensTheStandardWindowsAndShowsTheChat) {
    // Marks the coming entry as the first after log-in. The entry sets the flag back to 0, so the
    // later calls of EnterAgain() run as ordinary map changes.
    g_gameModeFirstEntry = 1;
    Enter();
    // (The quick slots, 159, take their size from the interface scripts this fixture has not.)
    for (int id : {0, 204, 190})
        EXPECT_NE(g_windowMgr.GetWindow(id), nullptr) << "window " << id;
    EXPECT_TRUE(ChatShown());
    EXPECT_EQ(g_gameModeFirstEntry, 0);
    const std::string greeting = GetMsgString(22);
    EXPECT_NE(std::find(windowMgr.m_chatLines.begin(), windowMgr.m_chatLines.end(), greeting),
              windowMgr.m_chatLines.end());

    // The next map keeps the chat as the player left it: shown, or hidden.
    EnterAgain();
    EXPECT_TRUE(ChatShown()) << "kept shown";
    // Hiding the chat between two entries shows that an entry restores the last state and does not
    // simply force the chat open.
    g_windowMgr.ShowWindow(1, false);
    EnterAgain();
    EXPECT_FALSE(ChatShown()) << "kept hidden";
}

TEST_F(MapEntryTest, TheLoadingScreenHidesTheChatThatTheNextMapShowsAgain) {
    g_gameModeFirstEntry = 1;
    Enter();
    ASSERT_TRUE(ChatShown());
    // What the screen holds when the loading window comes up over the cleared scene.
    std::vector<bool> chatShownUnderLoading;
    // The hook serves as a probe: it is asked when a window is about to be made, notes the chat's
    // visibility when that is window 7, and supplies no window of its own.
    windowMgr.m_makeWindow = [&](int id) -> std::unique_ptr<UIWindow> {
        if (id == 7)
            chatShownUnderLoading.push_back(ChatShown());
        return nullptr;
    };
    EnterAgain();
    // The hook holds a reference to a local vector, so it must be taken out before the test
    // returns.
    windowMgr.m_makeWindow = nullptr;
    // A vector with one false says two things: the loading window was asked for exactly once, and
    // the chat was hidden at that moment.
    EXPECT_EQ(chatShownUnderLoading, std::vector<bool>{false}) << "the loading screen stands alone";
    EXPECT_TRUE(ChatShown()) << "the new map shows the chat the player kept open";
}

TEST_F(MapEntryTest, TheEventMapHasNoCashCallIcon) {
    struct Case {
        const char* map;
        bool icon;
    };
    for (const Case& c : {Case{"velmor", true}, Case{"new_event", false}}) {
        maps::SceneSpec spec = Spec();
        spec.name = c.map;
        Enter(spec);
        EXPECT_EQ(g_windowMgr.GetWindow(190) != nullptr, c.icon) << c.map;
        mode->OnExit();
        mode.reset();
        // Without this the icon opened on the first map would still be found after the second
        // entry.
        g_windowMgr.RemoveAllWindows();
    }
}

TEST_F(MapEntryTest, TheMileageCountDownGoesOnOnTheNextMapOnlyWhileActive) {
    windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        return id == 267 ? std::make_unique<UIMileageWnd>() : nullptr;
    };
    Enter();
    EXPECT_EQ(g_windowMgr.GetWindow(267), nullptr) << "no notice yet";
    g_windowState.m_mileageActive = 1;
    g_windowState.m_mileagePoints = 12;
    g_windowState.m_mileageGrade = 2;
    g_windowState.m_mileageElapsed = 1800;
    // With the windows gone, a window 267 found below can only have been opened by the next entry,
    // from the values in the window state.
    g_windowMgr.RemoveAllWindows();
    EnterAgain();
    auto* mileage = dynamic_cast<UIMileageWnd*>(g_windowMgr.GetWindow(267));
    ASSERT_NE(mileage, nullptr);
    EXPECT_EQ(mileage->m_points, 12);
    EXPECT_EQ(mileage->m_grade, 2);
    // The remaining time takes the stored 1800 unchanged; the count goes on from there.
    EXPECT_EQ(mileage->m_remaining, 1800);
    EXPECT_EQ(mileage->m_show, 1);
    // The points, grade and time stay as they were, so the active flag alone decides that no
    // window opens.
    g_windowState.m_mileageActive = 0;
    g_windowMgr.RemoveAllWindows();
    EnterAgain();
    EXPECT_EQ(g_windowMgr.GetWindow(267), nullptr);
    windowMgr.m_makeWindow = nullptr;
}

// The lookup depends only on the map name and the switch, so a plain test without a mode is
// enough.
TEST(MapWeather, TheFirstRowNamingTheMapDecidesUnderTheEffectSwitch) {
    struct Case {
        const char* map;
        int effectSwitch;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"yuno.rsw", 1, {1}},       {"yuno.rsw", 0, {}},        {"air_evt.rsw", 1, {1}},
        {"einbroch.rsw", 1, {3}},   {"einbroch.rsw", 0, {}},    {"t_crack.rsw", 0, {11, 9}},
        {"first_sp.rsw", 1, {15}},  {"first_sp.rsw", 2, {}},    {"def02.rsw", 1, {}},
        {"0016@tower.rsw", 1, {7}}, {"0015@tower.rsw", 1, {8}}, {"0015@tower.rsw", 0, {}},
        {"0011@mist.rsw", 1, {9}},  {"velmor.rsw", 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapWeatherKinds(c.map, c.effectSwitch), c.kinds) << c.map << " switch " << c.effectSwitch;
}

TEST_F(MapEntryTest, FogFollowsTheMapsRecordAndTheSwitch) {
    struct Case {
        bool record;
        int on;
        bool foggy;
    };
    Enter();
    for (const Case& c : {Case{true, 1, true}, Case{true, 0, false}, Case{false, 1, false}}) {
        // The same mode serves the three rows, so the record of an earlier row must go before the
        // row that expects none.
        g_mapState.m_fogParameterTable.clear();
        // The record holds text in the order start, end, colour, density: "0.1" becomes the start
        // 0.1, "0.9" the end, "0xff9090a0" is read as a hexadecimal colour and "0.3" becomes the
        // density.
        if (c.record)
            g_mapState.m_fogParameterTable.push_back({"velmor.rsw", {"0.1", "0.9", "0xff9090a0", "0.3"}});
        // The renderer starts in the opposite state, so the check passes only if ApplyMapFog()
        // really switches the fog on or off.
        g_renderer->SetFog(!c.foggy);
        mode->ApplyMapFog(c.on);
        EXPECT_EQ(g_renderer->m_isFoggy != 0, c.foggy) << "record " << c.record << " on " << c.on;
        if (c.foggy) {
            EXPECT_EQ(g_fogColor, 0xff9090a0u);
            EXPECT_FLOAT_EQ(g_fogStart, 0.1f);
            EXPECT_FLOAT_EQ(g_fogEnd, 0.9f);
            EXPECT_FLOAT_EQ(g_fogDensity, 0.3f);
        }
    }
}

TEST_F(MapEntryTest, TheNameBalloonPlacementOutlivesTheMap) {
    Enter();
    mode->Chat().commands.m_nameBalloonPos = 1;
    // The mode that took the value is destroyed here, so the 1 read afterwards comes from a new
    // mode and must have been kept outside the old one.
    EnterAgain();
    EXPECT_EQ(mode->Chat().commands.m_nameBalloonPos, 1);
}

} // namespace

namespace {

TEST_F(MapEntryTest, AnUpsideDownWorldStaysSoOnTheNextMap) {
    struct Case {
        int value;
        uint8_t kind;
        float up;
    };
    // Both halves are needed to turn the world over: 10000 with kind 2 gives an up vector of -1,
    // while 0 with kind 2 or 10000 with kind 1 leaves it at 1. They are set before Enter(),
    // because the view is checked as the entry leaves it.
    for (const Case& c : {Case{10000, 2, -1.0f}, Case{0, 2, 1.0f}, Case{10000, 1, 1.0f}}) {
        g_screenEffectValue = c.value;
        g_screenEffectMode = c.kind;
        Enter();
        EXPECT_FLOAT_EQ(mode->m_view->m_up.y, c.up) << c.value << " kind " << int(c.kind);
        mode->OnExit();
        mode.reset();
    }
    // Left at 10000 and 2, these globals would turn the world over in later tests too.
    g_screenEffectValue = 0;
    g_screenEffectMode = 0;
}

} // namespace

namespace {

TEST_F(MapEntryTest, TheNewMapServerHearsTheBlockedWhispersAgainAndForgetsNothingItWasNotTold) {
    // The manager may already exist, so it is created only when there is none.
    ASSERT_TRUE(CWhisperBlockMgr::GetInstance() || CWhisperBlockMgr::CreateInstance());
    CWhisperBlockMgr::GetInstance()->Add("Aldric");
    CItemRecord potion;
    potion.m_index = 2;
    potion.m_count = 3;
    potion.SetItemId(501);
    // One item is put in before the entry, so the count of 0 at the end shows that the entry
    // emptied the inventory.
    g_itemState.AddInventoryItem(potion, false);
    ASSERT_EQ(g_itemState.GetInventoryCount(), 1);
    Enter();
    // The expected packet is 27 bytes long: two for the id, 24 for the name and one more. "Aldric"
    // fills six bytes of the name field and zeros fill the rest. It is searched for within the
    // sent bytes, because the entry may send other packets around it.
    std::vector<uint8_t> block = nettest::Wire().U16(0xcf).bytes;
    const std::string name = "Aldric";
    block.insert(block.end(), name.begin(), name.end());
    block.resize(2 + 24 + 1, 0);
    const std::vector<uint8_t> sent = Sent();
    EXPECT_NE(std::search(sent.begin(), sent.end(), block.begin(), block.end()), sent.end());
    EXPECT_EQ(g_itemState.GetInventoryCount(), 0) << "the last map's inventory is forgotten";
    CWhisperBlockMgr::GetInstance()->ClearAll();
}

} // namespace

namespace {

TEST_F(MapEntryTest, AHelpBalloonStandingAtAMapChangeIsForgottenWithTheOldWindows) {
    Enter();
    ASSERT_EQ(mode->ShowHelpBalloon("Healing Draught", 10, 10, 0xFFFFFF, 0), 1);
    ASSERT_NE(mode->m_helpBalloon, nullptr);
    mode->ApplyMapSettings(); // a map change on the same map server
    // Checked before any frame runs, so the clearing is due to the map change and not to the
    // balloon's own time running out.
    EXPECT_EQ(mode->m_helpBalloon, nullptr);
    // Frames past the balloon's 100 ms neither touch nor free it a second time.
    Frame(200);
    Frame(200);
    EXPECT_EQ(mode->m_helpBalloon, nullptr);
}

TEST_F(MapEntryTest, TheFirstEntrySaysWhenTheAccountsSavedSettingsCouldNotBeRead) {
    // None leaves the manager uncreated, Unread creates it without loading anything, and Read
    // completes a load. Only the middle one earns the notice.
    enum class UserData { None, Unread, Read };
    struct Case {
        UserData data;
        bool told;
    };
    const std::string text = GetMsgString(3457);
    for (const Case& c :
         {Case{UserData::None, false}, Case{UserData::Unread, true}, Case{UserData::Read, false}}) {
        if (c.data != UserData::None) {
            ASSERT_TRUE(CAccountLinkedUserDataMgr::CreateInstance());
            if (c.data == UserData::Read) {
                CAccountLinkedUserDataMgr::GetInstance()->RequestLoad(7, "Eastreach");
                // The answer repeats the number and the name of the request just made, and the
                // assertion after it makes sure that the load was accepted before the row relies
                // on it.
                CAccountLinkedUserDataMgr::GetInstance()->OnLoaded(NResult<bool>(true, "", "", 0), 7,
                                                                   "Eastreach", "{\"Type\": 2}");
                ASSERT_TRUE(CAccountLinkedUserDataMgr::GetInstance()->IsLoaded());
            }
        }
        // An entry uses the flag up, so each row sets it again.
        g_gameModeFirstEntry = 1;
        windowMgr.m_sent.clear();
        Enter();
        // The notice is message 1 with 0xFF in b and the address of its text in a. The address is
        // tested for zero before it is read as a string.
        const bool told = std::any_of(windowMgr.m_sent.begin(), windowMgr.m_sent.end(), [&](const auto& m) {
            return m.msg == 1 && m.b == 0xFF && m.a && text == reinterpret_cast<const char*>(m.a);
        });
        EXPECT_EQ(told, c.told) << static_cast<int>(c.data);
        mode->OnExit();
        mode.reset();
        // Each row chooses its own state of the manager, so none may be left over from the row
        // before.
        CAccountLinkedUserDataMgr::DestroyInstance();
    }
}

TEST_F(MapEntryTest, EnteringAMapRestartsTheReplayCountersUnlessAMapChangeIsUnderWay) {
    CReplayMgr& replay = *CReplayMgr::GetInstance();
    struct Case {
        int state;
        bool restarted;
    };
    for (const Case& c : {Case{1, true}, Case{3, false}, Case{8, false}}) {
        replay.state = c.state;
        // The counters start above zero so that a restart can be seen. State 1 must bring all
        // three to 0; states 3 and 8 stand for a map change under way and must not.
        replay.recordsDone = 5;
        replay.frameCount = 9;
        replay.clock = 100;
        Enter();
        EXPECT_EQ(replay.recordsDone == 0 && replay.frameCount == 0 && replay.clock == 0, c.restarted)
            << "state " << c.state;
        // The check above already fails to match when just one counter is above zero, so the kept
        // record count is compared on its own.
        if (!c.restarted) {
            EXPECT_EQ(replay.recordsDone, 5u);
        }
        mode->OnExit();
        mode.reset();
        // The replay manager is shared between tests, so its state returns to 1 once the mode is
        // gone.
        replay.SetState(1);
    }
    replay.recordsDone = replay.frameCount = replay.clock = 0;
}

TEST_F(MapEntryTest, LeavingAMapRecordsTheClientFolderForOneServiceOnly) {
    const std::string registryBefore = plat::Registry::Folder();
    // Points the registry at a folder inside the test's own, so the keys written and deleted below
    // stay apart from those of the earlier folder.
    plat::Registry::SetFolder(folder.Path() + "/registry");
    const std::string setupKeyBefore = g_setupKey, folderBefore = g_programFolder;
    const int serviceBefore = g_serviceType;
    g_setupKey = "Software\\Velmeria\\Eastreach";
    g_programFolder = "C:\\Games\\Velmeria";
    for (int service : {0, 15}) {
        // Deleted in both passes, so a VELPATH found afterwards was written by this pass's
        // OnExit().
        plat::Registry::DeleteKey(plat::Registry::LocalMachine, g_setupKey);
        g_serviceType = service;
        Enter();
        mode->OnExit();
        mode.reset();
        plat::Registry key;
        std::string path;
        const bool saved =
            key.Open(plat::Registry::LocalMachine, g_setupKey) && key.QueryString("VELPATH", path);
        EXPECT_EQ(saved, service == 15) << "service " << service;
        if (saved) {
            EXPECT_EQ(path, g_programFolder);
        }
    }
    g_serviceType = serviceBefore;
    g_setupKey = setupKeyBefore;
    g_programFolder = folderBefore;
    plat::Registry::SetFolder(registryBefore);
}

} // namespace

namespace {

// Puts one map, velmor, into the global navigation manager and names it as the player's current
// map, so that an entry finds the guide's destination in the tables.
class MapEntryNavigation : public MapEntryTest {
  protected:
    // Kept only to build targets from; the map itself sits in the manager's tables, and this class
    // does not delete it.
    CNavi_Map* velmor = nullptr;
    void SetUp() override {
        MapEntryTest::SetUp();
        g_navigationMgr.ResetRoute(true);
        g_navigationMgr.ClearTables();
        velmor = new CNavi_Map(0, "velmor", "Velmor", 16, 16, 5001);
        g_navigationMgr.AddMap(velmor);
        // The map the login left the player on.
        g_mapState.m_curMapName = "velmor";
    }
    void TearDown() override {
        // The route goes before the tables, since its targets are built from pointers to the maps
        // in them. The path finder's attribute pointer is cleared too, because it refers to a
        // world that belongs to a mode.
        g_navigationMgr.ResetRoute(true);
        g_navigationMgr.ClearSearch();
        g_navigationMgr.ClearTables();
        g_navigationMgr.m_pathFinder.SetAttr(nullptr);
        g_mapState.m_curMapName.clear();
        MapEntryTest::TearDown();
    }
};

TEST_F(MapEntryNavigation, TheGuideReadsTheNewMapAndGoesOnFromIt) {
    struct Case {
        const char* what;
        int state;
        bool window;
        int stateAfter;
        bool arrivalLine;
    } cases[] = {
        {"nothing marked", 0, false, 0, false},
        {"a marked destination reopens its window", 1, true, 1, false},
        {"guided to this map: arrival", 2, true, 1, true},
    };
    // The destination is the very map being entered. In state 2 the entry therefore counts as
    // arrival: the state falls to 1 and message 2309 appears in the chat. In state 1 only window
    // 203 comes back, and in state 0 nothing happens.
    for (const Case& c : cases) {
        g_navigationMgr.ResetRoute(true);
        g_navigationMgr.m_currentTarget = NaviSearchResult(1, velmor);
        g_navigationMgr.m_routeTarget = NaviSearchResult(1, velmor);
        g_navigationMgr.SetDestination(velmor, -1, -1);
        // Written after SetDestination(), so the row's state holds at the entry whatever the calls
        // above left there.
        g_navigationMgr.m_state = c.state;
        windowMgr.m_chatLines.clear();
        Enter();
        EXPECT_EQ(g_navigationMgr.m_pathFinder.GetAttr(), mode->m_world->m_attr) << c.what;
        EXPECT_EQ(g_windowMgr.GetWindow(203) != nullptr, c.window) << c.what;
        EXPECT_EQ(g_navigationMgr.m_state, c.stateAfter) << c.what;
        const bool arrived = std::find(windowMgr.m_chatLines.begin(), windowMgr.m_chatLines.end(),
                                       std::string(GetMsgString(2309))) != windowMgr.m_chatLines.end();
        EXPECT_EQ(arrived, c.arrivalLine) << c.what;
        mode->OnExit();
        // Checked between OnExit() and the mode's destruction: leaving must itself drop both
        // pointers, or the navigation manager would go on pointing into a world that is about to
        // be destroyed.
        EXPECT_EQ(g_navigationMgr.m_ground, nullptr) << c.what << ": the world is gone";
        EXPECT_EQ(g_navigationMgr.m_pathFinder.GetAttr(), nullptr) << c.what;
        mode.reset();
        g_windowMgr.RemoveAllWindows();
    }
}

} // namespace

namespace {

TEST_F(MapEntryTest, ANewMapHidesTheBattlegroundScoresAndEveryFrameDrawsTheRenderersOverlays) {
    g_windowState.m_pumpValues = {3, 4};
    Enter();
    EXPECT_EQ(g_windowState.m_pumpValues[0], -1) << "no score known on a new world";
    EXPECT_EQ(g_windowState.m_pumpValues[1], -1);
    // Changed after the entry, so getting 5 and 12 back shows that the overlay source reads the
    // current values when it is called and holds no copy from the entry.
    g_windowState.m_pumpValues = {5, 12};
    int first = 0, second = 0;
    ASSERT_TRUE(g_overlaySource.teamScores);
    g_overlaySource.teamScores(first, second);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 12);
    // One pass of screen noise lasts eight frames.
    g_screenEffectValue = 1;
    g_screenEffectMode = 0;
    // The value must still be 1 after seven frames and 0 after the eighth, so a pass that ends one
    // frame early or late fails.
    for (int i = 0; i < 7; ++i)
        Frame();
    EXPECT_EQ(g_screenEffectValue, 1);
    Frame();
    EXPECT_EQ(g_screenEffectValue, 0);
    g_screenEffectMode = 0;
}

} // namespace
