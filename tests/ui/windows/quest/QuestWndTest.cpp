// The quest window (321), its detail window (322) with the two pages and the NPC portrait, and
// the on-screen quest display (204), over quest records put straight into the quest manager.
#include "MainScript.h"
#include "QuestWndFixture.h"
#include "ReplayFiles.h"
#include "ReplayRecording.h"
#include "app/StringHelpers.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "navi/NavigationMgr.h"
#include "replay/ReplayMgr.h"

#include "ui/TextLayout.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/windows/menu/UIMenuWnd.h"
#include "ui/windows/quest/UIQuestDisplay.h"
#include "ui/windows/quest/UIRenewDetailQuestInfoWnd.h"
#include "ui/windows/quest/UIRenewQuestWnd.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace golden = vel::test::golden;

// Puts quest records straight into the manager, opens the windows by id and then drives them with
// messages, clicks and server packets. What a step did is read back from the windows' own members,
// the manager's records, the held packets or a composed picture. Records normally go in before the
// window is made, because its lists are filled from them; a later change to a record needs a
// rebuild or a refresh message to show.
class QuestWnd : public QuestWndFixture {
  protected:
    void SetUp() override {
        QuestWndFixture::SetUp();
        // The first switch to the recommended tab clears this global, so it is raised again for
        // each test; otherwise the result would depend on which test ran earlier.
        g_recommendedTextsUnfitted = true;
        // The view box writes its list into this folder, and opening a file for writing does not
        // create a missing directory.
        std::filesystem::create_directories(std::filesystem::path(folder.Path()) / "SaveData");
    }
    // Returns the manager's own record, so a test can go on filling or changing it after the call.
    // The hunt count is stored unchecked, which lets tests pass counts such as -1 or 4 that the
    // three hunt entries cannot match.
    CQuestInfo& Ongoing(uint32_t id, bool active, const std::string& title, int8_t hunts = 0) {
        CQuestInfo& q = quests->OngoingAt(id);
        q.active = active;
        q.title = title;
        q.summary = "Hunt in the fields.";
        q.descriptions = {"The fields are overrun."};
        q.huntCount = hunts;
        return q;
    }
    // Unlike an ongoing quest, the summary is built from the title, and two of the text lists get
    // one line each. The reference again points into the manager.
    CRecommendedQuestInfo& Recommended(uint32_t id, bool active, const std::string& title) {
        CRecommendedQuestInfo& q = quests->RecommendedAt(id);
        q.active = active;
        q.title = title;
        q.summary = "Ask " + title + ".";
        q.textLists[0] = {"Gather five herbs."};
        q.textLists[1] = {"Healing Draught x 2"};
        return q;
    }
    // The cast gives null when the window was not made or is of another class, hence the null
    // check that follows in the tests.
    static UIRenewQuestWnd* Open() { return dynamic_cast<UIRenewQuestWnd*>(g_windowMgr.MakeWindow(321)); }
    // Looks the window up without making it, so null also serves as the proof that nothing opened
    // it.
    static UIRenewDetailQuestInfoWnd* Detail() {
        return dynamic_cast<UIRenewDetailQuestInfoWnd*>(g_windowMgr.GetWindow(322));
    }
    // Makes the detail window without selecting a quest in the list, for tests that call ShowQuest
    // themselves.
    static UIRenewDetailQuestInfoWnd* MakeDetail() {
        return dynamic_cast<UIRenewDetailQuestInfoWnd*>(g_windowMgr.MakeWindow(322));
    }
    static UIQuestDisplay* Display() { return dynamic_cast<UIQuestDisplay*>(g_windowMgr.GetWindow(204)); }
    /// The unscrolled top of the page's static text of a message.
    static int TopOf(UIScrollWnd* page, const std::string& text) {
        // The whole text must match, and the first match wins. Positions come from the page's
        // content table, so scrolling does not change the answer.
        for (const auto& [child, pos] : page->m_contentPos)
            if (auto* t = dynamic_cast<UIStaticText*>(child); t && t->m_fullText == text)
                return pos.second;
        return -1;
    }
};

TEST_F(QuestWnd, TenActiveQuestsScrollByOneAndTheTenthIsSelectedInTheLastRow) {
    for (uint32_t id = 1; id <= 10; ++id)
        Ongoing(id, true, "Quest " + std::to_string(id));
    // An inactive quest goes to the third list and must not count towards the scroll range of the
    // first.
    Ongoing(20, false, "Resting quest");
    UIRenewQuestWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_lists[0].size(), 10u);
    EXPECT_EQ(w->m_lists[2], (std::vector<uint32_t>{20}));
    // Nine rows are visible, so ten quests leave 10 - 9 = 1 step.
    EXPECT_EQ(w->m_scrollBar->m_range, 1);
    EXPECT_EQ(w->m_scrollable, 1);
    // Message 23 selects by quest id, not by row: id 10 is index 9, and the list scrolls to 9 - 8
    // = 1 so that it lands in the last visible row.
    w->SendMsg(nullptr, 23, 1, 10, 0, 0);
    EXPECT_EQ(w->m_first, 1);
    EXPECT_EQ(w->m_selected, 9);
    EXPECT_EQ(w->m_selected - w->m_first, 8);
    ASSERT_NE(Detail(), nullptr);
    EXPECT_EQ(Detail()->m_questId, 10u);
    // The detail window is placed against the right edge of the quest window.
    EXPECT_EQ(Detail()->m_x, w->m_x + w->m_w);
    // The wheel scrolls by three rows, page messages by eight; both clamp to the range.
    w->SendMsg(nullptr, 7, -3, 0, 0, 0);
    EXPECT_EQ(w->m_first, 0);
    EXPECT_EQ(w->SendMsg(nullptr, 10, 0, 0, 0, 0), 1);
    // Rows past the list hide their switches.
    EXPECT_EQ(w->m_lockChecks[8]->m_show, 1);
    // Tab 2 holds the single resting quest, so row 0 keeps its switch and row 1 loses it.
    w->SendMsg(nullptr, 22, 2, 0, 0, 0);
    EXPECT_EQ(w->m_lockChecks[0]->m_show, 1);
    EXPECT_EQ(w->m_lockChecks[1]->m_show, 0);
    // Rows start at y 24 and are 46 pixels high. y 75 is row 1, which has no quest here and gives
    // -1; y 29 is row 0.
    EXPECT_EQ(w->HitTestRow(100, 24 + 46 + 5), -1);
    EXPECT_EQ(w->HitTestRow(100, 24 + 5), 0);
}

TEST_F(QuestWnd, ARowPressedShowsItsQuestUntilReleasedAndTheWheelStepsThreeRows) {
    for (uint32_t id = 1; id <= 12; ++id)
        Ongoing(id, true, "Quest " + std::to_string(id));
    UIRenewQuestWnd* w = Open();
    ASSERT_NE(w, nullptr);
    // Twelve quests in nine rows allow first rows 0 to 3. One notch already reaches the end, and
    // the repeated notch in each direction checks the clamp.
    const struct { int delta, first; } wheel[] = {{-120, 3}, {-120, 3}, {120, 0}, {120, 0}};
    for (const auto& k : wheel) {
        w->OnWheel(k.delta);
        EXPECT_EQ(w->m_first, k.first) << k.delta;
    }

    w->OnWheel(-120); // rows 3 to 11 shown
    // y 121 is visible row 2; with the list scrolled by 3 that is index 5, which holds quest 6
    // because the ids start at 1.
    w->OnLBtnDown(100, 24 + 46 * 2 + 5);
    EXPECT_EQ(w->m_selected, 5);
    EXPECT_EQ(w->m_pressed, 1);
    ASSERT_NE(Detail(), nullptr);
    EXPECT_EQ(Detail()->m_questId, 6u);
    w->OnLBtnUp(100, 24 + 46 * 2 + 5);
    EXPECT_EQ(w->m_pressed, 0);
    w->OnLBtnDown(20, 24 + 5); // beside the rows: nothing
    EXPECT_EQ(w->m_selected, 5);
    EXPECT_EQ(w->m_pressed, 0);
    EXPECT_EQ(Detail()->m_questId, 6u);
}

TEST_F(QuestWnd, AQuestThatLeftTheListSelectsTheFirstRow) {
    for (uint32_t id = 1; id <= 3; ++id)
        Ongoing(id, true, "Quest " + std::to_string(id));
    UIRenewQuestWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 23, 1, 3, 0, 0);
    EXPECT_EQ(w->m_selected, 2);
    // The server switched quest 3 off: it is in the other tab's list after the rebuild.
    quests->OngoingAt(3).active = false;
    // Quest 3 is asked for but is no longer in the first list, so the selection falls back to
    // index 0 and the detail window follows to quest 1.
    w->RebuildLists(1, 3);
    EXPECT_EQ(w->m_selected, 0);
    EXPECT_EQ(Detail()->m_questId, 1u);
    // With no quests at all the selection still reads 0, so a selection of 0 does not prove that a
    // row exists.
    quests->ongoing.clear();
    w->RebuildLists(1, 3);
    EXPECT_EQ(w->m_selected, 0);
}

TEST_F(QuestWnd, FirstSwitchToRecommendedFitsTheTextsAndShowsAnUncheckedQuest) {
    // The title is 70 characters long, enough to need shortening. This quest is also active, so
    // the detail window has to pass over it and show 3002, the first one that is not.
    Recommended(3001, true, "Herbs for the Healer of Velmor who waits at the eastern gate every day");
    Recommended(3002, false, "Watch on the East Road");
    Recommended(3003, false, "Letters for Ashgrove");
    UIRenewQuestWnd* w = Open();
    ASSERT_NE(w, nullptr);
    // The recommended list keeps active and inactive quests together, in id order.
    EXPECT_EQ(w->m_lists[1], (std::vector<uint32_t>{3001, 3002, 3003}));
    w->SendMsg(w->m_tab, 22, 1, 0, 0, 0);
    ASSERT_NE(Detail(), nullptr);
    EXPECT_EQ(Detail()->m_questId, 3002u);
    EXPECT_EQ(Detail()->m_isRecommended, 1);
    // The fitting shortens the title in the manager's record itself, so the full text is gone from
    // there afterwards.
    const std::string& fitted = quests->recommended[3001].title;
    EXPECT_LT(fitted.size(), 60u);
    EXPECT_LE(w->GetTextWidth(fitted.c_str(), 0, 0, 12, 1), 250);
    EXPECT_FALSE(g_recommendedTextsUnfitted);
    // Later switches fit nothing and open nothing.
    g_windowMgr.DeleteWindow(322);
    g_windowMgr.ProcessInput();
    // Eighty characters would be cut by a second fitting; finding them untouched shows that the
    // lowered flag prevents it.
    quests->recommended[3003].title = std::string(80, 'x');
    w->SendMsg(w->m_tab, 22, 0, 0, 0, 0);
    w->SendMsg(w->m_tab, 22, 1, 0, 0, 0);
    EXPECT_EQ(quests->recommended[3003].title, std::string(80, 'x'));
    EXPECT_EQ(Detail(), nullptr);
}

TEST_F(QuestWnd, LockBoxAsksTheServerAndLeavesTheListAsItIs) {
    Connect();
    Ongoing(5, true, "Boars of Velmor Fields");
    UIRenewQuestWnd* w = Open();
    ASSERT_NE(w, nullptr);
    // Drops what was sent while the window opened, so that the next read holds just the packet of
    // the click.
    Sent();
    ClickAt(w->m_lockChecks[0], 5, 5);
    // The packet is a 16-bit id, the 32-bit quest id and a byte holding the wanted active state,
    // here 0. The record and the lists stay as they are after the request.
    EXPECT_EQ(Sent(), nettest::Wire().U16(0x02b6).U32(5).U8(0).bytes);
    EXPECT_EQ(w->m_lists[0], (std::vector<uint32_t>{5}));
    EXPECT_TRUE(quests->ongoing[5].active);
}

TEST_F(QuestWnd, ViewBoxRewritesTheSavedList) {
    Ongoing(7, true, "Letters to Ashgrove");
    Ongoing(8, true, "Boars of Velmor Fields");
    UIRenewQuestWnd* w = Open();
    ASSERT_NE(w, nullptr);
    ClickAt(w->m_viewChecks[0], 5, 5);
    // Neither record was given a view setting, so quest 8 shows that a new quest is watched by
    // default.
    EXPECT_FALSE(quests->ongoing[7].simpleView);
    EXPECT_TRUE(quests->ongoing[8].simpleView);
    // The saved list names the quests switched out of the display, so 7 is in it and 8 is not. The
    // search is for single digits: another id containing 7 or 8 would spoil it.
    std::ifstream in(std::filesystem::path(folder.Path()) / "SaveData" / "OngoingSimpleViewList.lua");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find('7'), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find('8'), std::string::npos) << text.str();
}

TEST_F(QuestWnd, AnUnknownQuestIdIsReportedAndChangesNothing) {
    Ongoing(5, true, "Boars of Velmor Fields");
    UIRenewQuestWnd* w = Open();
    ASSERT_NE(w, nullptr);
    // The answer is set before the message is sent, because the box is modal and is answered while
    // SendMsg is still running.
    mode.m_answer = 161;
    w->SendMsg(nullptr, 23, 1, 99, 0, 0);
    ASSERT_EQ(mode.m_boxes.size(), 1u);
    // A recorded box is one string with its parts joined by '|': the text first, then the title,
    // with the size as 280x120 further on.
    EXPECT_EQ(mode.m_boxes[0].substr(0, mode.m_boxes[0].find('|')), "not found quest info");
    EXPECT_NE(mode.m_boxes[0].find("|" + std::string(BoxTitle()) + "|"), std::string::npos)
        << mode.m_boxes[0];
    EXPECT_NE(mode.m_boxes[0].find("|280x120"), std::string::npos) << mode.m_boxes[0];
    EXPECT_EQ(w->m_curTab, 0);
}

// While a replay is recorded, a click on a tab and one on the quest display box are written as the
// window's own messages (record 913: the message with its four arguments); played back, the
// records switch the tab and the display as the clicks did.
TEST_F(QuestWnd, TabAndDisplayClicksAreRecordedAsTheirMessagesAndPlayBack) {
    Ongoing(5, true, "Boars of Velmor Fields");
    Ongoing(6, false, "Wolves of Eastreach");
    std::filesystem::create_directories(std::filesystem::path(folder.Path()) / "Replay");
    ASSERT_TRUE(replay_test::StartPlainRecording("Replay\\quest.vrf"));
    // The recording and the playing flag go whatever happens below: later tests record nothing.
    struct Stop {
        // A failed ASSERT returns from the test body at once, and a destructor still runs then. On
        // the passing path the recording has already been closed below, so this closes it a second
        // time.
        ~Stop() {
            g_replayPlaying = 0;
            CReplayMgr::GetInstance()->SetState(1);
            CReplayMgr::GetInstance()->Close();
        }
    } stop;
    UIRenewQuestWnd* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(Display(), nullptr);
    const int shown = Display()->m_show != 0 ? 1 : 0;
    // The strip is three tabs of equal height stacked downwards, so 10 pixels below two heights
    // falls in the third.
    const int tabHeight = w->m_tab->m_h / 3;
    ClickAt(w->m_tab, 10, 2 * tabHeight + 10);
    EXPECT_EQ(w->m_curTab, 2);
    ClickAt(w->m_displayCheck, 5, 5);
    EXPECT_EQ(Display()->m_show, 1 - shown);

    CReplayMgr::GetInstance()->UpdateFileHeader(replay::kUpdatePeriodic);
    std::vector<Bytes> events;
    // Packet and record ids are read low byte first, after the size check that makes four bytes
    // readable. Records of kind 909 under the same packet id are left out, which leaves the window
    // messages to compare.
    for (replay_test::Record& r : replay_test::ReadRecords(
             replay_test::ReadAll(std::filesystem::path(folder.Path()) / "Replay" / "quest.vrf"),
             replay::kFirstBlockOffset))
        if (r.data.size() >= 4 && r.data[0] == 0xae && r.data[1] == 0x08 &&
            (r.data[2] | r.data[3] << 8) != 909)
            events.push_back(std::move(r.data));
    // Recording ends before the clicks that put the window back, or those would be recorded too.
    CReplayMgr::GetInstance()->SetState(1);
    CReplayMgr::GetInstance()->Close();
    using nettest::Wire;
    // The length field of 30 counts the whole packet: three 16-bit fields and six 32-bit ones, 6 +
    // 24. The message number comes last, after its four arguments.
    const auto record = [](uint32_t a, uint32_t b, uint32_t message) {
        return Wire().U16(0x08ae).U16(913).U16(30).U32(321).U32(a).U32(b).U32(0).U32(0).U32(message).bytes;
    };
    // The tab click is message 22 with tab index 2; the display box is message 6 with 190 and the
    // new shown state.
    EXPECT_EQ(events,
              (std::vector<Bytes>{record(2, 0, 22), record(190, static_cast<uint32_t>(1 - shown), 6)}));

    // Back as they were, then the records played through the replay's packet handler.
    ClickAt(w->m_tab, 10, 10);
    ClickAt(w->m_displayCheck, 5, 5);
    ASSERT_EQ(w->m_curTab, 0);
    ASSERT_EQ(Display()->m_show, shown);
    CGameMode player;
    // The playing flag is up just around the handler calls, so the tab click at the end is handled
    // as an ordinary one.
    g_replayPlaying = 1;
    for (const Bytes& e : events)
        ZonePacketTable::Get().HandlerOf(0x08ae)(player, e.data(), static_cast<uint16_t>(e.size()));
    g_replayPlaying = 0;
    EXPECT_EQ(w->m_curTab, 2);
    EXPECT_EQ(Display()->m_show, 1 - shown);
    // The tab strip followed the played-back switch: a click on the first tab goes back to it.
    ClickAt(w->m_tab, 10, 10);
    EXPECT_EQ(w->m_curTab, 0);
}

TEST_F(QuestWnd, TenDescriptionLinesPushTheLaterBlocksDown) {
    Ongoing(1, true, "Short");
    CQuestInfo& longer = Ongoing(2, true, "Long");
    // Ten lines against the single line of the other quest, with nothing else different that takes
    // up height.
    longer.descriptions.assign(10, "A line of the story.");
    UIRenewQuestWnd* w = Open();
    ASSERT_NE(w, nullptr);
    UIRenewDetailQuestInfoWnd* d = MakeDetail();
    ASSERT_NE(d, nullptr);
    d->ShowQuest(1, false);
    // The text of message 3402 stands below the description, so its top measures how far the
    // description pushed the rest down.
    const int shortTop = TopOf(d->m_ongoing, Msg(3402));
    d->ShowQuest(2, false);
    const int longTop = TopOf(d->m_ongoing, Msg(3402));
    // Ten lines take 180 pixels and one takes 18, so the block moves down by 162.
    EXPECT_EQ(longTop - shortTop, 180 - 18);
    // Below ten lines of 18 pixels, a gap of 18, the 2-pixel rule and 8 pixels.
    EXPECT_EQ(longTop, 30 + 180 + 18 + 2 + 8);
    EXPECT_EQ(d->m_ongoing->m_vBarNeeded, 1);
    // The wheel scrolls 15 pixels while the content is taller than the page.
    d->m_ongoing->OnWheel(-120);
    EXPECT_EQ(d->m_ongoing->m_scrollY, 15);
    // The same page is filled again with the short quest, and the need for a scroll bar must go
    // with the long text.
    d->ShowQuest(1, false);
    EXPECT_EQ(d->m_ongoing->m_vBarNeeded, 0);
}

TEST_F(QuestWnd, ObjectiveTexts) {
    CQuestInfo& q = Ongoing(1, true, "Hunts", 3);
    // The three hunts cover three forms of the line: a finished count (5 of 5) shows a message
    // text in place of the numbers, a hunt by level range has its text built from flags and
    // levels, and a required count of 0 shows the bare name.
    q.huntMobId[0] = 1002;
    std::strcpy(q.huntMobName[0], "Dusk Wolf");
    q.huntCurrent[0] = 5;
    q.huntRequired[0] = 5;
    q.huntFlags[1] = 1;
    q.huntMinLevel[1] = 10;
    q.huntMaxLevel[1] = 20;
    q.huntCurrent[1] = 2;
    q.huntRequired[1] = 7;
    q.huntMobId[2] = 1003;
    std::strcpy(q.huntMobName[2], "Mossling");
    q.huntRequired[2] = 0;
    UIRenewQuestWnd* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(MakeDetail(), nullptr);
    UIOngoingQuestScrollWnd* page = Detail()->m_ongoing;
    Detail()->ShowQuest(1, false);
    const std::vector<std::string> expected = {
        "Dusk Wolf ( " + Msg(2030) + " )",
        CRenewQuestMgr::BuildQuestText(1, 10, 20) + " ( 2 / 7 )",
        "Mossling",
    };
    ASSERT_EQ(page->m_objectives.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(page->m_objectives[i]->m_fullText, expected[i]) << i;
    // A count the arrays cannot hold reads as three.
    q.huntCount = 5;
    // The record was changed behind the window's back, so the quest is shown again to have the new
    // count read.
    Detail()->ShowQuest(1, false);
    EXPECT_EQ(page->m_objectives.size(), 3u);
    // The counts change and message 23 refreshes the lines.
    q.huntCurrent[1] = 7;
    // Message 23 rewrites the lines in place without another ShowQuest: 7 of 7 now counts as
    // finished.
    Detail()->SendMsg(nullptr, 23, 0, 0, 0, 0);
    EXPECT_EQ(page->m_objectives[1]->m_fullText,
              CRenewQuestMgr::BuildQuestText(1, 10, 20) + " ( " + Msg(2030) + " )");
}

TEST_F(QuestWnd, PortraitsAndTheUnknownQuestBox) {
    CQuestInfo& q = Ongoing(1, true, "Boars");
    // No picture of this name is in the client folder, so the portrait stays unloaded but still
    // keeps a size of 75 x 145.
    q.npcSprite = "nobody_here";
    Recommended(3001, false, "Herbs").npcSprite = "velmor_healer";
    UIRenewQuestWnd* w = Open();
    ASSERT_NE(w, nullptr);
    UIRenewDetailQuestInfoWnd* d = MakeDetail();
    ASSERT_NE(d, nullptr);
    d->ShowQuest(1, false);
    UINpcSprWnd* missing = nullptr;
    for (const auto& [child, pos] : d->m_ongoing->m_contentPos)
        if (auto* p = dynamic_cast<UINpcSprWnd*>(child))
            missing = p;
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->m_w, 75);
    EXPECT_EQ(missing->m_h, 145);
    EXPECT_FALSE(missing->m_loaded);
    // The second argument picks the table: true looks the id up among the recommended quests.
    d->ShowQuest(3001, true);
    UINpcSprWnd* healer = nullptr;
    for (const auto& [child, pos] : d->m_recommended->m_contentPos)
        if (auto* p = dynamic_cast<UINpcSprWnd*>(child))
            healer = p;
    ASSERT_NE(healer, nullptr);
    EXPECT_TRUE(healer->m_loaded);
    EXPECT_EQ(healer->m_w, 32);
    EXPECT_EQ(healer->m_h, 74);
    EXPECT_EQ(d->m_recommended->m_vBarNeeded, 0);
    // An ongoing quest the manager does not know: the "Error" box, the window as it was.
    d->ShowQuest(77, false);
    EXPECT_EQ(errorBoxes, (std::vector<std::string>{"Error|Not found Quest Info = 77"}));
    EXPECT_EQ(d->m_questId, 3001u);
    // Id 0 also leaves the quest shown before in place.
    d->ShowQuest(0, false);
    EXPECT_EQ(d->m_questId, 3001u);
}

// A quest the server adds with an end time names it under the detail page; one ending at the
// epoch names none. A click on the quest's NPC portrait starts the guidance to that NPC.
TEST_F(QuestWnd, TheDetailNamesTheServersDeadlineAndItsPortraitGuidesToTheNpc) {
    using nettest::Wire;
    // The packet carries just the id, state and times, so titles, sprite and NPC position come
    // from this script. Descriptions and rewards are functions that return nothing, which leaves
    // those parts empty.
    vel::test::MainScript(R"(
        function GetOngoingQuestInfoByID(id)
            return true, 'Quest ' .. id, 'ico_dq_hunt.bmp', 'Ask Mira.', 'velmor_healer', 'velmor', '10', '5', 40, 50
        end
        function GetOngoingDescription(id) end
        function GetOngoingRewardInfo(id) end
    )");
    CNavigationMgr& nav = g_navigationMgr;
    // The guidance's tables and choices go with the test.
    struct Tables {
        // The route and the search go before the tables, because a route target points at a record
        // inside them.
        ~Tables() {
            CNavigationMgr& nav = g_navigationMgr;
            nav.ResetRoute(true);
            nav.ClearSearch();
            nav.ClearTables();
            nav.m_listView = 0;
            nav.m_optServices = nav.m_optItemRoutes = nav.m_optAirship = false;
        }
    } tables;
    // The map name and the cell 40, 50 repeat what the script returns for the quests. The map
    // takes the NPC and the navigation manager takes the map; the test deletes neither.
    auto* velmor = new CNavi_Map(0, "velmor", "Velmor Town", 200, 160, CNavi_Map::kOrdinaryMap);
    auto* mira = new CNavi_Object(100, 0, "Mira", nullptr, 40, 50, velmor);
    velmor->AddNpc(mira);
    nav.AddMap(velmor);

    // Years count from 1900 and months from 0, so 4 is May. The -1 leaves daylight saving to
    // mktime, and the time is local, as is the text expected below.
    std::tm ends{};
    ends.tm_year = 2030 - 1900;
    ends.tm_mon = 4;
    ends.tm_mday = 6;
    ends.tm_hour = 7;
    ends.tm_min = 8;
    ends.tm_isdst = -1;
    const auto added = [](uint32_t id, uint32_t end) {
        return Wire().U16(0x09f9).U32(id).U8(1).U32(0).U32(end).U16(0).bytes;
    };
    CGameMode player;
    // Both packets are handled before the window opens, so its list already holds quests 1 and 2.
    for (const Bytes& packet : {added(1, static_cast<uint32_t>(std::mktime(&ends))), added(2, 0)})
        ZonePacketTable::Get().HandlerOf(0x09f9)(player, packet.data(), static_cast<uint16_t>(packet.size()));
    UIRenewQuestWnd* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->m_lists[0], (std::vector<uint32_t>{1, 2}));

    // y 75 is the second row, quest 2, whose end time is 0.
    ClickAt(w, 100, 24 + 46 + 5);
    ASSERT_NE(Detail(), nullptr);
    ASSERT_EQ(Detail()->m_questId, 2u);
    EXPECT_EQ(Detail()->m_deadline, "") << "no deadline at the epoch";
    ClickAt(w, 100, 24 + 5);
    ASSERT_EQ(Detail()->m_questId, 1u);
    EXPECT_EQ(Detail()->m_deadline, Msg(2195) + " [2030/05/06 07:08]");

    UINpcSprWnd* portrait = nullptr;
    for (const auto& [child, pos] : Detail()->m_ongoing->m_contentPos)
        if (auto* p = dynamic_cast<UINpcSprWnd*>(child))
            portrait = p;
    ASSERT_NE(portrait, nullptr);
    // The click goes through the input pass, so it also checks that the portrait receives the
    // mouse inside the scrolling page.
    ClickAt(portrait, 5, 5);
    // The target must be the very NPC record added above, not just one of the same name.
    const NaviSearchResult target = nav.GetRouteTarget();
    EXPECT_EQ(target.kind, NaviSearchResult::kNpc);
    EXPECT_EQ(target.record, mira);
    EXPECT_EQ(nav.m_text, "velmor Mira");
    EXPECT_TRUE(nav.m_optServices);
    EXPECT_FALSE(nav.m_optItemRoutes);
    EXPECT_TRUE(nav.m_optAirship);
}

TEST_F(QuestWnd, GoldenQuestWindowWithItsDetailWindow) {
    CQuestInfo& q = Ongoing(1001, true, "Boars of Velmor Fields", 1);
    q.descriptions = {"The fields are overrun.", "Hunt twenty boars."};
    q.huntMobId[0] = 1002;
    std::strcpy(q.huntMobName[0], "Boar");
    q.huntCurrent[0] = 4;
    q.huntRequired[0] = 20;
    q.rewardExp = "1200";
    q.rewardJobExp = "800";
    q.iconName = "ico_dq_hunt.bmp";
    Ongoing(1002, true, "Letters to Ashgrove").iconName = "ico_ep_post.bmp";
    UIRenewQuestWnd* w = Open();
    ASSERT_NE(w, nullptr);
    // Selecting by id also opens the detail window, which the second picture needs.
    w->SendMsg(nullptr, 23, 1, 1001, 0, 0);
    EXPECT_TRUE(Matches("quest_window", w));
    ASSERT_NE(Detail(), nullptr);
    EXPECT_TRUE(Matches("quest_detail", Detail()));
}

// ---------------------------------------------------------------- the quest display

class QuestDisplay : public QuestWnd {
  protected:
    // The display is fetched by id after it is made, so the result is null if the window is
    // missing or of another class.
    UIQuestDisplay* Make() {
        g_windowMgr.MakeWindow(204);
        return Display();
    }
};

TEST_F(QuestDisplay, BlocksAreFortyFiftyOrEightyPixels) {
    // The sixth quest, with count -1, falls outside the five blocks that are laid out and so adds
    // no height below.
    const int8_t counts[] = {0, 1, 2, 3, 4, -1};
    uint32_t id = 1;
    for (int8_t c : counts)
        Ongoing(id++, true, "Q", c);
    std::vector<int> tops, heights;
    for (const UIQuestDisplay::Block& b : UIQuestDisplay::Layout()) {
        tops.push_back(b.top);
        heights.push_back(b.height);
    }
    // Without hunts a block is 40 pixels, with one 50, with two or three 80. A count of 4 gets the
    // height of no hunts here, although the detail window reads too large a count as three.
    EXPECT_EQ(heights, (std::vector<int>{40, 50, 80, 80, 40}));
    // Each top is the sum of the heights before it: 40 + 50 = 90, then 170 and 250.
    EXPECT_EQ(tops, (std::vector<int>{0, 40, 90, 170, 250}));
}

TEST_F(QuestDisplay, HitsTheDrawnTitleLines) {
    // Objective counts -1 to 4, one quest each (map index 0 to 5), the third switched off.
    for (int c = -1; c <= 4; ++c)
        Ongoing(static_cast<uint32_t>(c + 2), c != 1, "Q", static_cast<int8_t>(c));
    UIQuestDisplay* d = Make();
    ASSERT_NE(d, nullptr);
    // A title can be hit from its block's top to 10 pixels below, both ends included: 250 and 260
    // hit, 261 does not. The index counts the switched-off quest as well, which is why 3 follows
    // 1.
    struct Case {
        int y, index;
    };
    // Drawn: index 0 (-1: 50), 1 (0: 40), 3 (2: 80), 4 (3: 80), 5 (4: 40).
    const Case cases[] = {{0, 0},    {10, 0},  {11, -1}, {49, -1}, {50, 1},   {60, 1},   {90, 3}, {100, 3},
                          {101, -1}, {170, 4}, {250, 5}, {260, 5}, {261, -1}, {290, -1}, {-1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(d->HitTestQuest(c.y), c.index) << c.y;
}

TEST_F(QuestDisplay, SixWatchedQuestsDrawFiveAndTheSixthIsNotHit) {
    for (uint32_t id = 1; id <= 6; ++id)
        Ongoing(id, true, "Quest " + std::to_string(id));
    UIQuestDisplay* d = Make();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(UIQuestDisplay::Layout().size(), 5u);
    // Five blocks of 40 pixels put the fifth title at 160; the sixth would start at 200, where
    // nothing may be hit.
    EXPECT_EQ(d->HitTestQuest(160), 4);
    EXPECT_EQ(d->HitTestQuest(200), -1);
    EXPECT_EQ(d->m_layer, 5);
    EXPECT_TRUE(d->IsInputTransparent());
    // Transparent where nothing is drawn: the colour key, alpha included.
    golden::ComposedPicture(*d);
    // This is the bottom right pixel, read after the picture was composed so that the surface has
    // been drawn.
    EXPECT_EQ(d->m_dc->GetPixels()[d->m_w * d->m_h - 1], 0xFFFF00FFu);
}

TEST_F(QuestDisplay, SummaryIsCutOnACharacterBoundary) {
    using plat::codepage::K;
    const std::string han = K("가"); // two bytes
    struct Case {
        std::string summary, shown;
    };
    // The limit is 30 bytes. In the third case 29 letters and a two-byte character make 31, and a
    // cut at 30 would split the character, so the cut moves back to 29. In the last case the
    // colour codes are dropped from the shown text.
    const Case cases[] = {
        {std::string(30, 'a'), std::string(30, 'a')},
        {std::string(31, 'a'), std::string(30, 'a') + "..."},
        {std::string(29, 'a') + han, std::string(29, 'a') + "..."},
        {"^ff0000Red^000000 road", "Red road"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIQuestDisplay::SummaryLine(c.summary), c.shown) << c.summary;
}

TEST_F(QuestDisplay, MenuCommandsShowTheDetailsAndSwitchTheQuest) {
    Connect();
    Ongoing(1, true, "First");
    Ongoing(2, true, "Second", 2);
    UIQuestDisplay* d = Make();
    ASSERT_NE(d, nullptr);
    // The first block is 40 pixels high, so y 45 lies on the second title.
    d->OnRBtnUp(5, 45);
    EXPECT_EQ(d->m_clickedIndex, 1);
    auto* menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(18));
    ASSERT_NE(menu, nullptr);
    // The menu names the display as its target, so a chosen entry comes back to it as message 48
    // with the entry's index.
    EXPECT_EQ(menu->m_targetId, 204);
    ASSERT_EQ(d->m_menu.size(), 2u);
    d->SendMsg(menu, 48, 0, 0, 0, 0);
    ASSERT_NE(Detail(), nullptr);
    EXPECT_EQ(Detail()->m_questId, 2u);
    Sent();
    // Entry 1 sends the same request as the lock box in the quest window: the quest id with state
    // 0.
    d->SendMsg(menu, 48, 1, 0, 0, 0);
    EXPECT_EQ(Sent(), nettest::Wire().U16(0x02b6).U32(2).U8(0).bytes);
    // A click on no title offers no menu.
    g_windowMgr.DeleteWindow(18);
    g_windowMgr.ProcessInput();
    // y 20 is inside the first block but below its title line. The old menu was removed
    // beforehand, so one found now would be new.
    d->OnRBtnUp(5, 20);
    EXPECT_EQ(d->m_clickedIndex, -1);
    EXPECT_EQ(g_windowMgr.GetWindow(18), nullptr);
}

} // namespace
