// What the mail and party windows show, made by id on a 1024 x 768 screen with the generated
// client folder's pictures and message texts (golden images): the mailbox while its lists come
// and with six rows, the compose window, the messenger's party tab in both sizes, and a compact
// panel's member online and offline.
#include "GameStateFixture.h"
#include "Golden.h"
#include "MsgStrings.h"
#include "PakFixture.h"
#include "StandInSpies.h"
#include "UiPictures.h"
#include "WindowPicture.h"
#include "WindowTest.h"

#include "3dlib/Font.h"
#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/DataTableHooks.h"
#include "data/tables/MsgString.h"
#include "mkclient/ChatWndData.h"
#include "mkclient/ControlData.h"
#include "mkclient/DialogData.h"
#include "mkclient/ItemWinData.h"
#include "mkclient/LoginData.h"
#include "mkclient/MailData.h"
#include "mkclient/MailTexts.h"
#include "mkclient/SmallControlData.h"
#include "mkclient/UiData.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateParty.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/mail/UIZizozComposeWnd.h"
#include "ui/windows/mail/UIZizozEditCtrl3.h"
#include "ui/windows/mail/UIZizozInboxWnd.h"
#include "ui/windows/mail/ZizozSystemMgr.h"
#include "ui/windows/party/UIMessengerGroupWnd.h"
#include "ui/windows/party/UIMiniPartyWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace vel::test;
using plat::codepage::K;

// Map, colour and validity are the same for each member, so two records differ only in what the
// caller passes.
CPartyMemberInfo Member(int accountId, const std::string& name, int role, int level, bool offline) {
    CPartyMemberInfo m;
    m.m_bValid = 1;
    m.m_accountId = accountId;
    m.m_strName = name;
    m.m_strMapName = "velmor.rsw";
    m.m_nRole = role;
    m.m_level = level;
    m.m_bOffline = offline ? 1 : 0;
    m.m_color = 0xFF000000u;
    return m;
}

/// A dark strip under a compact panel's entry, as the game shows it over the scene.
struct Backdrop : UIWindow {
    void OnDraw() override { ClearBitmap(0xFF403020); }
};

// Each test puts its data into the global game state, opens or builds a window, and hands it to
// Matches. Because that state is global, SetUp fills it anew for each test and TearDown resets the
// two managers.
class SocialGolden : public vel::test::StandInWindowTest {
  protected:
    SocialGolden() : StandInWindowTest(10000) {}

    void SetUp() override {
        StandInWindowTest::SetUp();
        std::vector<mkclient::UiFile> files = BaseUiPictures();
        AddPictures(files, mkclient::DialogPictureFiles());
        AddPictures(files, mkclient::ChatWndPictureFiles());
        AddUnderUiFolder(files, mkclient::ItemWinPictureFiles());
        AddUnderUiFolder(files, mkclient::MailPictureFiles());
        std::map<int, std::string> texts = mkclient::MailMessages();
        // emplace keeps an entry that is already there, so 102 and 103 are added only if the mail
        // messages have no text under those ids.
        texts.emplace(102, "Friends");
        texts.emplace(103, "Party");
        WriteUiFolder(files, 3300, texts);
        g_characterState.m_charName = "Wren";
        g_identityState.m_accountId = 2000001;
        // The first member repeats the account id and name set above, so the party list includes
        // the player as well as one other member.
        g_partyState.m_partyList = {Member(2000001, "Wren", 0, 52, false),
                                   Member(2000002, "Bryn", 1, 48, false)};
        g_partyState.m_isPartyLeader = 1;
        // Any mail manager left over is dropped first, so the lists a test fills start out in a
        // new instance.
        CZizozSystemMgr::DestroyInstance();
        ASSERT_TRUE(CZizozSystemMgr::CreateInstance());

        windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            // Only the ids the tests open are made here; a test for another window needs its id
            // added. The listed ids must have a row in the id table, since the row is used without
            // a null check.
            if (id != 34 && id != 263 && id != 264)
                return nullptr;
            return std::unique_ptr<UIWindow>(FindWindowClass(FindWindowIdRow(id)->className)(0));
        };
        InstallDataTableHooks();
    }
    void TearDown() override {
        // The window manager is reset while the mail manager still exists, so a window that
        // reaches for the mail manager as it closes can still find it.
        g_windowMgr = UIWindowMgr();
        CZizozSystemMgr::DestroyInstance();
        StandInWindowTest::TearDown();
    }
    // Gives null when no window has the id or when it is of another class, so callers assert on
    // the result before using it. The window stays with the window manager; tests don't delete it.
    template <class T> static T* Open(int id) {
        g_windowMgr.MakeWindow(id);
        return dynamic_cast<T*>(g_windowMgr.GetWindow(id));
    }
    static ::testing::AssertionResult Matches(const char* name, UIWindow* w) {
        w->DrawTree(false);
        return golden::MatchesGolden(std::string("ui/windows/social/golden/") + name + ".png",
                                     golden::ComposedPicture(*w), golden::UsedFontFiles());
    }

};

} // namespace

TEST_F(SocialGolden, MailboxWhileItsListsComeAndWithSixRows) {
    auto* inbox = Open<UIZizozInboxWnd>(UIZizozInboxWnd::kWindowId);
    ASSERT_NE(inbox, nullptr);
    // Taken before any mail is stored and before the list is marked complete, which gives the
    // loading picture.
    EXPECT_TRUE(Matches("mailbox_loading", inbox));
    const char* const titles[6] = {"Draughts for the road", "Old debts", "Ashgrove ferry", "Gate tolls",
                                   "A lost ring",           "Fair winds"};
    const int64_t now = static_cast<int64_t>(plat::WallClock());
    // The extra 30 seconds keep the whole units steady while the test runs: 40 * 60 + 30 is 2430
    // seconds, which still divides to 40 full minutes until more than 30 seconds have passed.
    const int64_t left[6] = {40 * 60 + 30, 5 * 3600 + 30, 3 * 86400 + 30,
                             600 + 30,     86400 + 30,    2 * 3600 + 30};
    for (int i = 0; i < 6; ++i) {
        CZizozMailInfo m;
        m.m_senderName = i % 2 ? "Aldric" : "Tova";
        m.m_title = titles[i];
        m.m_expireTime = now + left[i];
        // Rows 0 to 2 are unread and 3 to 5 read; only row 1 has items attached, so one picture
        // covers these states.
        m.m_isRead = i >= 3 ? 1 : 0;
        m.m_flags = i == 1 ? CZizozSystemMgr::kItemsAttached : 0;
        g_zizozSystemMgr->m_mailLists[0].emplace(100 - i, m);
    }
    // The mails go straight into the manager, so the complete flag is set first and the inbox is
    // then told by message 23.
    g_zizozSystemMgr->m_isListComplete = 1;
    inbox->SendMsg(nullptr, 23, 0, 0, 0, 0);
    inbox->InvalidateAll();
    EXPECT_TRUE(Matches("mailbox_six_rows", inbox));
}

TEST_F(SocialGolden, ComposeWindowWithItsRecipientTitleAndBody) {
    auto* compose = Open<UIZizozComposeWnd>(UIZizozComposeWnd::kWindowId);
    ASSERT_NE(compose, nullptr);
    compose->SetRecipientName("Tova");
    compose->m_titleEdit->SetText("Gate tolls");
    compose->m_bodyEdit->SetText("Meet me at the Velmor gate at dusk.");
    compose->m_diruEdit->SetText("1200");
    // Focus is cleared before drawing, so the picture doesn't depend on which edit box last held
    // it.
    g_windowMgr.SetFocus(nullptr);
    compose->InvalidateAll();
    EXPECT_TRUE(Matches("compose", compose));
}

TEST_F(SocialGolden, PartyTabInBothSizes) {
    auto* w = Open<UIMessengerGroupWnd>(UIMessengerGroupWnd::kWindowId);
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    w->InvalidateAll();
    EXPECT_TRUE(Matches("party_tab_normal", w));
    w->SendMsg(nullptr, 6, 179, 0, 0, 0);
    // The width shows that control 179 really switched the size before the compact picture is
    // compared.
    EXPECT_EQ(w->m_w, 243);
    w->InvalidateAll();
    EXPECT_TRUE(Matches("party_tab_compact", w));
}

TEST_F(SocialGolden, CompactPanelOnlineAndOffline) {
    for (const bool offline : {false, true}) {
        // The online member has role 0 and the offline one role 1, so the two pictures differ in
        // role as well as in state.
        const CPartyMemberInfo m = Member(2000002, "Bryn", offline ? 1 : 0, 48, offline);
        auto* panel = new UIMiniPartyWnd();
        panel->Create(174, 52);
        panel->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&m), 0, 0, 0);
        Backdrop backdrop;
        backdrop.Create(174, 52);
        UIMiniPartyInfoWnd* entry = panel->m_entry;
        // The entry is moved from the panel to the backdrop so that it is drawn over the strip.
        // Passing false keeps it alive, as it is still needed here.
        panel->RemoveChild(entry, false);
        backdrop.AddChild(entry);
        EXPECT_EQ(panel->m_member.m_bOffline, offline ? 1 : 0);
        EXPECT_TRUE(Matches(offline ? "panel_offline" : "panel_online", &backdrop));
        // The entry is detached before the backdrop goes out of scope, leaving this test to delete
        // it exactly once. The panel was never given to the window manager, so it is deleted by
        // hand too.
        backdrop.RemoveChild(entry, false);
        delete entry;
        delete panel;
    }
}
