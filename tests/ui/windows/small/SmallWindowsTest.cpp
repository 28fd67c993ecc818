// The small windows made by id: the mini-map strip's zoom and town-object buttons, the emotion
// texts in the registry, the one-button notices and the second-password keypad.
#include "ui/windows/small/UIEmotionWnd.h"
#include "ui/windows/small/UIMinimapZoomWnd.h"
#include "ui/windows/small/UINotifyWnds.h"
#include "ui/windows/small/UISecondPasswordWnd.h"

#include "../../controls/ControlsFixture.h"
#include "ModalAnswer.h"
#include "Packets.h"
#include "app/ClientInfo.h"
#include "data/tables/MsgString.h"
#include "data/tables/TownInfoMgr.h"
#include "navi/NavigationMgr.h"
#include "net/Connection.h"
#include "platform/registry/Registry.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/WindowIdTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

/// Windows of these ids are made as the real classes; the others stay spies.
class RealWindowsSpy : public WindowMgrSpy {
  public:
    std::unique_ptr<UIWindow> MakeWindow(int id) override {
        static const std::set<int> real = {14, 21, 49, 86, 143, 190, 199, 200};
        return real.count(id) ? nullptr : WindowMgrSpy::MakeWindow(id);
    }
};

class SmallWindows : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        RegisterWindowClasses();
        m_real.Install();
        plat::Registry::SetFolder(m_folder.Path());
        m_setupKey = g_setupKey;
        g_setupKey = "Software\\Velmeria Test";
        g_gameState.m_shortCutList.assign(10, "");
    }
    void TearDown() override {
        g_windowMgr.RemoveAllWindows();
        g_setupKey = m_setupKey;
        m_spy.Install();
        ResetMsgStringTable();
        ControlsTest::TearDown();
    }
    /// A message table where id n reads "msg n" for the ids asked.
    void Messages(std::initializer_list<int> ids) {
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
    g_gameState.m_curMapName = "velmor";
    auto* strip = dynamic_cast<UIMinimapZoomWnd*>(g_windowMgr.MakeWindow(14));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->m_townButtons.size(), 2u);
    CNavigationMgr& navi = g_navigationMgr;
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
    EXPECT_EQ(navi.m_currentTarget.record, nullptr) << "one past the list does nothing";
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
    g_gameState.m_curMapName.clear();
    CTownInfoMgr::DestroyInstance();
}

TEST_F(SmallWindows, EmotionTextsRoundTripThroughTheRegistry) {
    {
        plat::Registry key;
        ASSERT_TRUE(key.Create(plat::Registry::LocalMachine, g_setupKey + "\\ShortCutList\\"));
        key.SetString("0", "Hello Velmor");
        key.SetString("1", std::string(60, 'x'));
        const char cut[] = "ab\0cd";
        key.Set("2", plat::Registry::String, cut, sizeof cut);
        key.Close();
    }
    g_gameState.m_shortCutList[3] = "/wave";
    auto* w = dynamic_cast<UIEmotionWnd*>(g_windowMgr.MakeWindow(86));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::string(w->m_edits[0]->GetText()), "Hello Velmor");
    EXPECT_EQ(std::string(w->m_edits[2]->GetText()), "ab") << "a value ends at its terminator";
    EXPECT_EQ(std::string(w->m_edits[3]->GetText()), "/wave") << "no value: the shared text";
    EXPECT_EQ(g_windowMgr.GetFocus(), w->m_edits[0]);
    w->m_edits[3]->SetText("");
    w->m_edits[4]->SetText("/cheer");
    w->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter saves
    EXPECT_EQ(g_gameState.m_shortCutList[3], "/wave") << "an empty row keeps the shared text";
    EXPECT_EQ(g_gameState.m_shortCutList[4], "/cheer");
    EXPECT_EQ(g_gameState.m_shortCutList[0], "Hello Velmor");
    plat::Registry key;
    ASSERT_TRUE(key.Open(plat::Registry::LocalMachine, g_setupKey + "\\ShortCutList\\"));
    std::string value;
    ASSERT_TRUE(key.QueryString("3", value));
    EXPECT_EQ(value, "");
    ASSERT_TRUE(key.QueryString("4", value));
    EXPECT_EQ(value, "/cheer");
    plat::Registry::Type type;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(key.Query("4", type, bytes));
    EXPECT_EQ(bytes.size(), 7u) << "stored with its terminator";
}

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
    bool restored = false;
    for (const auto& m : spy->m_msgs)
        restored |= m.msg == 6 && m.a == 179;
    EXPECT_TRUE(restored);
    EXPECT_EQ(g_windowMgr.m_topLevel.back(), status) << "brought to the front";
}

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
    g_windowMgr.RemoveAllWindows();
    m_renderer.m_width = 800;
    m_renderer.m_height = 600;
    g_windowMgr.SetScreenSize(800, 600);
    g_gameState.m_cashCallIconShown = 1;
    UIWindow* cash = g_windowMgr.MakeWindow(190);
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->m_x, 613);
    EXPECT_EQ(cash->m_y, 16);
}

TEST_F(SmallWindows, KeypadStepsSendPacketsOrSayWhy) {
    Messages({17, 1016, 1887});
    nettest::Peer peer;
    CVelConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(conn.Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    g_gameState.m_accountId = 0x01020304;
    struct Case {
        const char* what;
        std::vector<int> presses; // digit buttons are 270 + digit
        std::vector<uint8_t> packet;
        const char* box; // the text of a message box shown, or null
    } cases[] = {
        {"four digits", {271, 272, 273, 274, 161}, {0xBC, 0x08, 4, 3, 2, 1, '1', '2', '3', '4'}, nullptr},
        {"three digits", {271, 272, 273, 195}, {}, "msg 1887"},
        {"check only", {279, 278, 277, 276, 396}, {0xC3, 0x08, 4, 3, 2, 1, '9', '8', '7', '6'}, nullptr},
        {"change",
         {269, 281, 271, 271, 272, 272, 161, 271, 271, 272, 272, 161},
         {0xBA, 0x08, 4, 3, 2, 1, '1', '1', '2', '2'},
         nullptr},
        {"change, second entry differs",
         {269, 161, 271, 271, 272, 272, 161, 270, 270, 270, 270, 161},
         {},
         "msg 1016"},
        {"change, new entry short", {269, 161, 271, 161}, {}, "msg 1887"},
    };
    for (const Case& c : cases) {
        auto* pad = dynamic_cast<UISecondPasswordEditWnd*>(g_windowMgr.MakeWindow(200));
        ASSERT_NE(pad, nullptr);
        ModalAnswerMode modal;
        modal.m_answer = 161;
        for (int press : c.presses)
            pad->SendMsg(nullptr, 6, press, 0, 0, 0);
        conn.FlushSend();
        if (c.packet.empty()) {
            EXPECT_TRUE(peer.Read(1, 50).empty()) << c.what;
        } else {
            EXPECT_EQ(peer.Read(c.packet.size()), c.packet) << c.what;
        }
        ASSERT_EQ(modal.m_boxes.size(), c.box ? 1u : 0u) << c.what;
        if (c.box) {
            EXPECT_EQ(modal.m_boxes[0].substr(0, modal.m_boxes[0].find('|')), c.box) << c.what;
        }
        g_windowMgr.RemoveAllWindows();
    }
    conn.Disconnect();
}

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
