// The small windows made by id: the mini-map strip's zoom and town-object buttons, the emotion
// texts in the registry, the one-button notices and the second-password keypad, whose keys send
// their grid positions in the seed's order.
#include "state/AccountValues.h"
#include "ui/windows/small/UIEmotionWnd.h"
#include "ui/windows/small/UIMinimapZoomWnd.h"
#include "ui/windows/small/UINotifyWnds.h"
#include "ui/windows/system/UISecondPasswordWnd.h"

#include "../../controls/ControlsFixture.h"
#include "ModalAnswer.h"
#include "Packets.h"
#include "actor/Player.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "data/tables/TownInfoMgr.h"
#include "mode/game/GameMode.h"
#include "navi/NavigationMgr.h"
#include "net/Connection.h"
#include "platform/registry/Registry.h"
#include "state/GameStateChat.h"
#include "state/GameStateData.h"
#include "state/GameStateLogin.h"
#include "state/GameStateMap.h"
#include "state/GameStatePosition.h"
#include "state/GameStateWindows.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/WindowIdTable.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <cmath>
#include <set>

namespace {

/// Windows of these ids are made as the real classes; the others stay spies.
class RealWindowsSpy : public WindowMgrSpy {
  public:
    // A null result leaves the id to the classes registered in SetUp, so a test that casts a
    // window to its real class needs that id in the set below. Ids outside it, such as the status
    // window 11 or the shops 22 and 184, come back as spies that record their messages.
    std::unique_ptr<UIWindow> MakeWindow(int id) override {
        static const std::set<int> real = {14, 21, 49, 86, 143, 190, 199, 200};
        return real.count(id) ? nullptr : WindowMgrSpy::MakeWindow(id);
    }
};

class SmallWindows : public ControlsTest {
  protected:
    // The base fixture runs first, then m_real takes over from its spy, so windows made by the
    // tests go through the set of real ids. The registry is pointed at the test's own folder
    // before a window can read or write it.
    void SetUp() override {
        ControlsTest::SetUp();
        RegisterWindowClasses();
        m_real.Install();
        plat::Registry::SetFolder(m_folder.Path());
        // The setup key is a global that outlives the test, so the old value is kept here and put
        // back in TearDown.
        m_setupKey = g_setupKey;
        g_setupKey = "Software\\Velmeria Test";
        // Ten entries match the ten emotion rows, and the tests write to entries 3 and 4 by index,
        // which needs them to exist.
        g_chatState.m_shortCutList.assign(10, "");
    }
    // Windows go first, while the objects they use still stand. The base fixture's own spy is
    // installed again before its TearDown runs, because m_real belongs to this fixture and ends
    // with it.
    void TearDown() override {
        g_windowMgr.RemoveAllWindows();
        g_setupKey = m_setupKey;
        m_spy.Install();
        ResetMsgStringTable();
        ControlsTest::TearDown();
    }
    /// A message table where id n reads "msg n" for the ids asked.
    void Messages(std::initializer_list<int> ids) {
        // The position of a text in the table is its id and '#' ends each one, so ids that were
        // not asked for still need their empty entry. For {17} the table is seventeen '#', then
        // "msg 17#", then empty entries up to 1999, which covers the highest id used here, 1887.
        std::string table;
        const std::set<int> wanted(ids);
        for (int i = 0; i < 2000; ++i)
            table += (wanted.count(i) ? "msg " + std::to_string(i) : std::string()) + "#";
        m_folder.Write("data/msgStringTable.txt", table);
        LoadMsgStringTable();
    }

    RealWindowsSpy m_real;
    std::string m_setupKey;
};

TEST_F(SmallWindows, ZoomStepsAreCappedAtBothEnds) {
    auto* strip = dynamic_cast<UIMinimapZoomWnd*>(g_windowMgr.MakeWindow(14));
    ASSERT_NE(strip, nullptr);
    // A reference into the live settings: setting it prepares the strip's starting zoom, and
    // reading it after the presses gives what the strip stored.
    float& zoom = g_windowMgr.m_settings.minimapZoom;
    struct Case {
        float from;
        int control, presses;
        float to;
    } cases[] = {{1.0f, 193, 3, 2.370f},
                 {1.0f, 193, 4, 3.160f},
                 {1.0f, 193, 5, 4.0f},
                 {1.2f, 194, 1, 1.0f},
                 {4.0f, 194, 2, 2.25f}};
    for (const Case& c : cases) {
        zoom = c.from;
        for (int i = 0; i < c.presses; ++i)
            strip->SendMsg(nullptr, 6, c.control, 0, 0, 0);
        EXPECT_NEAR(zoom, c.to, 0.001) << c.from << " " << c.control << " x" << c.presses;
    }
    EXPECT_TRUE(strip->IsInputTransparent());
}

TEST_F(SmallWindows, ATownObjectButtonRoutesToItsObjectOnlyWithinTheList) {
    ASSERT_TRUE(CTownInfoMgr::CreateInstance());
    ASSERT_TRUE(g_townInfoMgr->AddTownInfo("velmor", "Healer", 50, 60, 0));
    ASSERT_TRUE(g_townInfoMgr->AddTownInfo("velmor", "Smith", 70, 80, 1));
    // A script may leave a mark unnamed: its picture still puts it on the list.
    ASSERT_TRUE(g_townInfoMgr->AddTownInfo("velmor", "", 90, 95, 4));
    // The smith's mark shows its kind's icon, a picture of the interface folder.
    UiBitmap("Information/Weaponshop.bmp", 14, 12, 0x808080);
    // The map name and the town list must both be set before the strip is made, since its buttons
    // are checked right after it is created.
    g_mapState.m_curMapName = "velmor";
    auto* strip = dynamic_cast<UIMinimapZoomWnd*>(g_windowMgr.MakeWindow(14));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->m_townButtons.size(), 3u);
    // Buttons are found by control id, which is 1000 plus the mark's position in the town's list:
    // 1000 is the healer, 1001 the smith, 1002 the unnamed mark. With three marks, 1003 is the
    // first id past the end.
    auto* smithMark = dynamic_cast<UIBitmapButton*>(strip->m_townButtons[1001]);
    ASSERT_NE(smithMark, nullptr);
    EXPECT_EQ(smithMark->m_bitmapNames[0], CTownInfoMgr::IconOfKind(1));
    EXPECT_EQ(smithMark->m_w, 14) << "the button takes the icon's size";
    CNavigationMgr& navi = g_navigationMgr;
    // The navigation manager is a global, so any route and tables left in it are cleared before
    // the test adds its one map.
    navi.ResetRoute(true);
    navi.ClearTables();
    auto* velmor = new CNavi_Map(0, "velmor", "Velmor Town", 100, 100, 5001);
    navi.AddMap(velmor);
    strip->SendMsg(nullptr, 6, 1001, 0, 0, 0);
    // The smith's cell of velmor, hidden, with the services and the airship (options 5); without a
    // game mode no route follows, so the destination stays as set.
    EXPECT_EQ(navi.m_currentTarget.kind, 0);
    EXPECT_EQ(navi.m_currentTarget.record, velmor);
    EXPECT_TRUE(navi.m_windowHidden);
    EXPECT_TRUE(navi.m_optServices && navi.m_optAirship && !navi.m_optItemRoutes);
    navi.ResetRoute(true);
    strip->SendMsg(nullptr, 6, 1002, 0, 0, 0);
    EXPECT_EQ(navi.m_currentTarget.record, velmor) << "the unnamed mark routes too";
    // Without this reset the record set by button 1002 would still be there, and the check could
    // not tell whether 1003 had done nothing.
    navi.ResetRoute(true);
    strip->SendMsg(nullptr, 6, 1003, 0, 0, 0);
    EXPECT_EQ(navi.m_currentTarget.record, nullptr) << "one past the list does nothing";
    // Puts the global navigation manager back for later tests: the button press hid its window and
    // set two route options.
    navi.ClearTables();
    navi.m_windowHidden = false;
    navi.SetRouteOptionBits(0);
    // The corner mini map shows a mark's button beside the mark and hides it again.
    strip->SendMsg(nullptr, 6, 430, 1, strip->m_x + 30, strip->m_y + 40);
    UIWindow* smith = strip->m_townButtons[1001];
    EXPECT_EQ(smith->m_show, 1);
    EXPECT_EQ(smith->m_x, 30);
    EXPECT_EQ(smith->m_y, 40);
    strip->SendMsg(nullptr, 6, 432, 1, 0, 0);
    EXPECT_EQ(smith->m_show, 0);
    strip->SendMsg(nullptr, 6, 430, 7, 0, 0); // no such mark: nothing
    g_mapState.m_curMapName.clear();
    CTownInfoMgr::DestroyInstance();
}

// The player's entry cell in the position state and the actor's place in the world are set to
// differ, so the text shows which of the two was read. Reading the stored entry cell would give
// 150 and 90.
TEST_F(SmallWindows, TheStripShowsTheCellThePlayerStandsOnNow) {
    CGameMode game;
    game.m_world = new CWorld;
    CPlayer player;
    game.m_world->m_player = &player;
    // The mode manager is global while the game mode and player are locals, so its mode and type
    // are saved here and put back before those locals end.
    CMode* before = g_modeMgr.m_mode;
    const auto type = g_modeMgr.m_modeType;
    g_modeMgr.m_mode = &game;
    g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    // The map was entered at (150, 90); the player has walked on since.
    g_positionState.m_playerPosX = 150;
    g_positionState.m_playerPosY = 90;
    float x = 0, z = 0;
    // The cell is turned into world units for the actor, and CellText has to turn it back. Each
    // number fills four columns, so 153 and 88 read " 153" and "  88" with no separator between
    // them.
    game.CellToWorld(153, 88, &x, &z);
    player.m_pos.x = x;
    player.m_pos.z = z;
    EXPECT_EQ(UIMinimapZoomWnd::CellText(), " 153  88");
    // The player is a local declared after the game mode and so is destroyed before it. Clearing
    // the pointer keeps the world from holding a dead player while the mode is torn down.
    game.m_world->m_player = nullptr;
    g_modeMgr.m_mode = before;
    g_modeMgr.m_modeType = type;
}

// Opening the window fills each row from the registry value named by its row number, or from the
// shared list where there is no value. Enter writes the rows back to both places, except that an
// empty row is stored in the registry and leaves the shared text alone.
TEST_F(SmallWindows, EmotionTextsRoundTripThroughTheRegistry) {
    {
        plat::Registry key;
        ASSERT_TRUE(key.Create(plat::Registry::LocalMachine, g_setupKey + "\\ShortCutList\\"));
        key.SetString("0", "Hello Velmor");
        key.SetString("1", std::string(60, 'x'));
        // Written as raw bytes so that the inner terminator reaches the registry: six bytes, "ab",
        // a zero, "cd" and the closing zero. The row must stop at the first zero and show "ab".
        const char cut[] = "ab\0cd";
        key.Set("2", plat::Registry::String, cut, sizeof cut);
        key.Close();
    }
    // Row 3 has no registry value at this point, so this is the text it should fall back to when
    // the window opens.
    g_chatState.m_shortCutList[3] = "/wave";
    auto* w = dynamic_cast<UIEmotionWnd*>(g_windowMgr.MakeWindow(86));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::string(w->m_edits[0]->GetText()), "Hello Velmor");
    EXPECT_EQ(std::string(w->m_edits[2]->GetText()), "ab") << "a value ends at its terminator";
    EXPECT_EQ(std::string(w->m_edits[3]->GetText()), "/wave") << "no value: the shared text";
    EXPECT_EQ(g_windowMgr.GetFocus(), w->m_edits[0]);
    w->m_edits[3]->SetText("");
    w->m_edits[4]->SetText("/cheer");
    w->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter saves
    EXPECT_EQ(g_chatState.m_shortCutList[3], "/wave") << "an empty row keeps the shared text";
    EXPECT_EQ(g_chatState.m_shortCutList[4], "/cheer");
    EXPECT_EQ(g_chatState.m_shortCutList[0], "Hello Velmor");
    plat::Registry key;
    ASSERT_TRUE(key.Open(plat::Registry::LocalMachine, g_setupKey + "\\ShortCutList\\"));
    std::string value;
    // The emptied row is stored as an existing, empty value, which is not the same as a missing
    // one.
    ASSERT_TRUE(key.QueryString("3", value));
    EXPECT_EQ(value, "");
    ASSERT_TRUE(key.QueryString("4", value));
    EXPECT_EQ(value, "/cheer");
    plat::Registry::Type type;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(key.Query("4", type, bytes));
    // "/cheer" is six characters, so seven bytes means the terminator was written too.
    EXPECT_EQ(bytes.size(), 7u) << "stored with its terminator";
}

// A row takes the bound key's caption when the script also gives it a command; otherwise it keeps
// "Alt + " and its digit. Rows count from 0 and the digits from 1, with the tenth row shown as 0,
// so row 9 reads "Alt + 0".
TEST_F(SmallWindows, EmotionRowsAreNamedByTheirBoundKeysAndEditedOnGrey) {
    // Rows 0 and 2 are bound to keys; row 1 has a caption but no command, so it keeps "Alt + 2".
    g_dataState.m_luaScript = std::make_unique<CLuaScript>();
    g_dataState.m_luaScript->Open();
    lua_State* L = g_dataState.m_luaScript->GetState();
    // The first entry is given index 0 explicitly and the two unkeyed ones then take 1 and 2, as
    // Lua numbers them. Rows outside the table, or another list than 3, answer with empty strings,
    // which leaves the default label. The script has to be loaded before the window is made.
    ASSERT_EQ(luaL_dostring(L, "Rows = { [0] = {'F1', '/dance'}, {'F2', ''}, {'F3', '/nod'} }\n"
                               "function GetHotKey(list, i)\n"
                               "  local r = Rows[i]\n"
                               "  if list ~= 3 or not r then return 0, 0, '', '' end\n"
                               "  return 112 + i, 0, r[1], r[2]\n"
                               "end\n"),
              0);
    auto* w = dynamic_cast<UIEmotionWnd*>(g_windowMgr.MakeWindow(86));
    ASSERT_NE(w, nullptr);
    const char* labels[] = {"F1", "Alt + 2", "F3", "Alt + 4", "Alt + 0"};
    const int rows[] = {0, 1, 2, 3, 9};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w->m_labels[static_cast<size_t>(rows[i])]->m_fullText, labels[i]) << rows[i];
    for (UIEditCtrl* edit : w->m_edits) {
        EXPECT_EQ(edit->m_backRed, 232);
        EXPECT_EQ(edit->m_backGreen, 232);
        EXPECT_EQ(edit->m_backBlue, 232);
        EXPECT_EQ(edit->m_textColor, 0u) << "the text stays black";
    }
    const UIWindow* close = nullptr;
    for (UIWindow* child : w->Children())
        if (child->m_id == 178)
            close = child;
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->m_x, w->m_w - 14);
    // The script is global, so it is dropped here to keep its key bindings out of later tests.
    g_dataState.m_luaScript.reset();
}

// Window 11 is a spy, so the test can read the messages the notice sends to it. At height 17 it
// counts as minimised, and the notice's button must send it control 179 and raise it to the front.
TEST_F(SmallWindows, LevelUpNoticeRestoresAMinimisedStatusWindow) {
    UIWindow* status = g_windowMgr.MakeWindow(11);
    ASSERT_NE(status, nullptr);
    status->m_h = 17;
    auto* notice = dynamic_cast<UINotifyLevelUpWnd*>(g_windowMgr.MakeWindow(21));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->m_x, 1024 - 43);
    notice->SendMsg(notice->m_button, 6, 169, 0, 0, 0);
    auto* spy = dynamic_cast<SpyWindow*>(status);
    ASSERT_NE(spy, nullptr);
    // The spy may have recorded other messages as well, so the whole list is searched for message
    // 6 with control 179 instead of checking one position.
    bool restored = false;
    for (const auto& m : spy->m_msgs)
        restored |= m.msg == 6 && m.a == 179;
    EXPECT_TRUE(restored);
    EXPECT_EQ(g_windowMgr.m_topLevel.back(), status) << "brought to the front";
}

// Windows 37 and 321 are spies here, so the first part proves that the button opens the right id
// and nothing about the content of that window.
TEST_F(SmallWindows, NoticesOpenTheirWindowsAndTheCashButtonSitsByTheScreenEdge) {
    struct Case {
        int notice, opens;
    } cases[] = {{49, 37}, {143, 321}};
    for (const Case& c : cases) {
        UIWindow* notice = g_windowMgr.MakeWindow(c.notice);
        ASSERT_NE(notice, nullptr) << c.notice;
        notice->SendMsg(nullptr, 6, 169, 0, 0, 0);
        EXPECT_NE(g_windowMgr.GetWindow(c.opens), nullptr) << c.notice;
    }
    // Windows are removed before the resize so that the cash button is made for the 800 by 600
    // screen. The renderer and the window manager each keep a size, and both are set to the same
    // one.
    g_windowMgr.RemoveAllWindows();
    m_renderer.m_width = 800;
    m_renderer.m_height = 600;
    g_windowMgr.SetScreenSize(800, 600);
    UIWindow* cash = g_windowMgr.MakeWindow(190);
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->m_x, 613);
    EXPECT_EQ(cash->m_y, 16);
}

TEST_F(SmallWindows, TheCashButtonTakesItsPicturesSizeAndAsksForTheShopUnlessAShopIsOpen) {
    // The picture has to exist before window 190 is made, because the button takes its width and
    // height from it.
    UiBitmap("basic_interface/OC_CashShop.bmp", 30, 20, 0x40C0F0);
    nettest::Peer peer;
    CVelConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(conn.Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    auto* cash = dynamic_cast<UInCash_CallWnd*>(g_windowMgr.MakeWindow(190));
    ASSERT_NE(cash, nullptr);
    ASSERT_NE(cash->m_button, nullptr);
    EXPECT_EQ(cash->m_button->m_w, 30);
    EXPECT_EQ(cash->m_button->m_h, 20);
    const struct {
        int openShop; // 0: none
        std::vector<uint8_t> sent;
    } cases[] = {{0, nettest::Wire().U16(0x0844).bytes}, {22, {}}, {184, {}}};
    for (const auto& c : cases) {
        if (c.openShop)
            g_windowMgr.MakeWindow(c.openShop);
        cash->SendMsg(nullptr, 6, 169, 0, 0, 0);
        conn.Poll();
        // When nothing should arrive, one byte is asked for with a short wait, so a stray packet
        // would show up as a mismatch. When a packet is due, its exact length is read with a far
        // longer limit.
        EXPECT_EQ(peer.Read(c.sent.empty() ? 1 : c.sent.size(), c.sent.empty() ? 50 : 2000), c.sent)
            << c.openShop;
        if (c.openShop)
            g_windowMgr.DeleteWindow(c.openShop);
        // Lets the manager carry out the close, so that shop 22 is gone before the next row opens
        // 184 and each row tests a single shop.
        g_windowMgr.ProcessInput();
    }
    // The connection is a single shared instance, so it is disconnected and its queues emptied
    // before another test uses it.
    conn.Disconnect();
    conn.ResetQueues();
}

TEST_F(SmallWindows, KeypadOrderComesFromTheSeed) {
    // Seed 0: the first value is 8917556, even, so positions 1 and 0 swap first.
    CSecondPwdRandom zero(0);
    EXPECT_EQ(zero.Next(), 8917556u);
    uint8_t two[2] = {0, 1};
    // A fresh generator from the same seed, because the first one has already given out its first
    // value and the shuffle needs to start from that one.
    CSecondPwdRandom again(0);
    ShuffleKeypadDigits(two, 2, again);
    EXPECT_EQ(two[0], 1);
    EXPECT_EQ(two[1], 0);
    // Makes a keypad for the seed and returns a copy of its key order. The seed must be set before
    // the window is made, and the order copied before the windows are removed, since the pad is
    // gone after that.
    auto order = [](uint32_t seed) {
        g_loginState.m_account.secondPasswordSeed = seed;
        auto* pad = dynamic_cast<UISecondPasswordInputWnd*>(g_windowMgr.MakeWindow(199));
        std::vector<int> keys(pad->m_keyOrder, pad->m_keyOrder + 10);
        g_windowMgr.RemoveAllWindows();
        return keys;
    };
    const std::vector<int> a = order(7), b = order(7), c = order(8);
    EXPECT_EQ(a, b) << "one order per seed";
    EXPECT_NE(a, c);
    // Sorting and comparing with 0 to 9 shows that the shuffle only reorders: no digit is lost or
    // appears twice.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// The keypad sends the grid positions of the keys pressed, not their digits: the server knows
// the seed that ordered the keys and maps each position back. (The keypad of the earlier table
// sent the digits themselves, and packets 0x08BC and 0x08C3 that this keypad does not send.)
TEST_F(SmallWindows, KeypadStagesSendPositionsOrSayWhy) {
    Messages({17, 1016, 1887});
    nettest::Peer peer;
    CVelConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(conn.Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    // The account value goes into each packet after its id, and the seed sets the key order. Both
    // are set once, so the rows share one layout.
    g_loginState.m_account.secondPasswordAccountValue = 0x01020304;
    g_loginState.m_account.secondPasswordSeed = 20261213;
    // Negative, so that these buttons cannot be mistaken for grid positions, which run from 0 to 9
    // in the same list.
    constexpr int kOk = -1, kNext = -2, kChange = -3, kUnused = -4;
    struct Case {
        const char* what;
        int window, state;
        std::vector<int> presses; // grid positions, or the buttons above
        std::vector<uint8_t> packet;
        std::vector<std::string> boxes;
        int stage;
    } cases[] = {
        {"enter",
         199,
         2,
         {1, 2, 3, 4, kOk},
         nettest::Wire().U16(0x08B8).U32(0x01020304).Raw({'1', '2', '3', '4'}).bytes,
         {},
         0},
        {"enter short", 199, 2, {1, 2, 3, kOk}, {}, {"msg 1887"}, 0},
        {"a fifth key",
         199,
         2,
         {7, 7, 0, 9, 5, kOk},
         nettest::Wire().U16(0x08B8).U32(0x01020304).Raw({'7', '7', '0', '9'}).bytes,
         {"msg 1887"},
         0},
        {"change",
         199,
         3,
         {kChange, 1, 2, 3, 4, kNext, 5, 6, 7, 8, kNext, 5, 6, 7, 8, kOk},
         nettest::Wire().U16(0x08BE).U32(0x01020304).Raw({'1', '2', '3', '4', '5', '6', '7', '8'}).bytes,
         {},
         3},
        {"change, repeated differs",
         199,
         3,
         {kChange, 1, 2, 3, 4, kNext, 5, 6, 7, 8, kNext, 5, 6, 7, 9, kOk},
         {},
         {"msg 1016"},
         2},
        {"change, current short", 199, 3, {kChange, 1, 2, kNext}, {}, {"msg 1887"}, 1},
        {"new",
         200,
         5,
         {1, 2, 3, 4, kNext, 1, 2, 3, 4, kOk},
         nettest::Wire().U16(0x08BA).U32(0x01020304).Raw({'1', '2', '3', '4'}).bytes,
         {},
         3},
        {"new, repeated short", 200, 5, {1, 2, 3, 4, kNext, 1, 2, kOk}, {}, {"msg 1887"}, 3},
        {"new, stage 1 has no check", 200, 4, {kChange, kOk}, {}, {}, 2},
        // The do-not-use button stays hidden and asks the server nothing, even when pressed by
        // message: no reply to such a request would close either keypad.
        {"do-not-use, entry", 199, 2, {1, 2, 3, 4, kUnused}, {}, {}, 0},
        {"do-not-use, new", 200, 5, {1, 2, 3, 4, kUnused}, {}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The account state must be set before the keypad is made, as it decides the starting
        // stage. State 2 stays at stage 0 for plain entry; state 3 starts at 0 and passes through
        // 1, 2 and 3 for the current, new and repeated password; state 5 starts at 2, with no
        // current password to ask for.
        g_loginState.m_account.secondPasswordState = c.state;
        g_loginState.m_account.secondPasswordFlag = c.window == 200 ? 1 : 0;
        auto* pad = dynamic_cast<UISecondPasswordInputWnd*>(g_windowMgr.MakeWindow(c.window));
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->m_mode, c.window == 199 ? 0 : 1);
        // Answers the keypad's message boxes and records their texts. It is made anew for each
        // row, so the boxes counted belong to that row alone.
        ModalAnswerMode modal;
        modal.m_answer = 161;
        for (int press : c.presses) {
            // Digit keys have the ids 270 to 279 by the digit they show, so a position is turned
            // into the digit lying there. If m_keyOrder[1] were 6, pressing position 1 would send
            // control 276, and the packet must still carry '1'.
            const int control = press == kOk       ? 161
                                : press == kNext   ? 195
                                : press == kChange ? 269
                                : press == kUnused ? 396
                                                   : 270 + pad->m_keyOrder[press];
            pad->SendMsg(nullptr, 6, control, 0, 0, 0);
        }
        // The packet waits in the send queue until this call, so the peer could not read it
        // earlier.
        conn.FlushSend();
        if (c.packet.empty())
            EXPECT_TRUE(peer.Read(1, 50).empty());
        else
            EXPECT_EQ(peer.Read(c.packet.size()), c.packet);
        std::vector<std::string> boxes;
        for (const std::string& box : modal.m_boxes)
            boxes.push_back(box.substr(0, box.find('|')));
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(pad->m_stage, c.stage);
        g_windowMgr.RemoveAllWindows();
    }
    g_loginState.m_account = AccountValues{};
    conn.Disconnect();
}

// The reset key changes where the keys are drawn and leaves m_keyOrder alone, because the server
// maps positions back by the seed's order and knows nothing of the move.
TEST_F(SmallWindows, KeypadResetMovesTheKeysButNotWhatTheySend) {
    g_loginState.m_account.secondPasswordState = 2;
    g_loginState.m_account.secondPasswordSeed = 99;
    auto* pad = dynamic_cast<UISecondPasswordInputWnd*>(g_windowMgr.MakeWindow(199));
    ASSERT_NE(pad, nullptr);
    std::vector<std::pair<int, int>> before;
    for (UIBitmapButton* key : pad->m_digitKeys)
        before.emplace_back(key->m_x, key->m_y);
    const std::vector<int> order(pad->m_keyOrder, pad->m_keyOrder + 10);
    // The clock is moved by a fixed step, so the reset happens at another time than the keypad's
    // creation.
    plat::AdvanceTime(12345);
    pad->SendMsg(nullptr, 6, 280, 0, 0, 0);
    std::vector<std::pair<int, int>> after;
    for (UIBitmapButton* key : pad->m_digitKeys)
        after.emplace_back(key->m_x, key->m_y);
    EXPECT_NE(before, after) << "the keys moved";
    EXPECT_EQ(std::vector<int>(pad->m_keyOrder, pad->m_keyOrder + 10), order);
    EXPECT_EQ(pad->m_resetKey->m_x, 279) << "the reset key stays";
    // The key showing the digit of position 7 still appends "7".
    pad->SendMsg(nullptr, 6, 270 + pad->m_keyOrder[7], 0, 0, 0);
    EXPECT_STREQ(pad->m_firstDigits, "7");
    g_loginState.m_account = AccountValues{};
}

// Cancel asks first: answer 165 leaves the keypad open, while 164 closes it and sends message 2 to
// the mode. The mode that gives the answers must be in place before Cancel is pressed.
TEST_F(SmallWindows, KeypadCancelAsksThenTellsTheMode) {
    Messages({17});
    auto* pad = dynamic_cast<UISecondPasswordEditWnd*>(g_windowMgr.MakeWindow(200));
    ASSERT_NE(pad, nullptr);
    ModalAnswerMode modal;
    modal.m_answer = 165;
    pad->SendMsg(nullptr, 6, 162, 0, 0, 0);
    EXPECT_FALSE(Posted(pad)) << "answered No";
    modal.m_answer = 164;
    pad->SendMsg(nullptr, 6, 162, 0, 0, 0);
    EXPECT_TRUE(Posted(pad));
    bool told = false;
    for (const auto& m : modal.m_messages)
        told |= m.first == 2;
    EXPECT_TRUE(told);
}

} // namespace
