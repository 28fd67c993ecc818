// The mail packets into the mail manager, the attachment slots and the mail windows, and the
// notices and state values of the newer servers, from the loopback map server through the real
// pump.
#include "FeatureWire.h"
#include "NaviTables.h"
#include "StandInSpies.h"
#include "SoundFiles.h"
#include "ZonePacketFixture.h"
#include "app/DeviceSettings.h"
#include "app/SoundMgr.h"
#include "data/lua/LuaScript.h"
#include "data/tables/ItemRecord.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/packets/NoticeStatePackets.h"
#include "navi/NavigationMgr.h"
#include "platform/audio/Audio.h"
#include "platform/time/Time.h"
#include "state/GameStateCompanions.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateShops.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateWallet.h"
#include "state/GameStateWindows.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/windows/hud/UIBasicInfoWnd.h"
#include "ui/windows/mail/UIZizozComposeWnd.h"
#include "ui/windows/mail/UIZizozContentsWnd.h"
#include "ui/windows/mail/UIZizozInboxWnd.h"
#include "ui/windows/mail/ZizozSystemMgr.h"

#include <lauxlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace featurewire;

/// A mail window that keeps its messages and the operations it was asked for.
template <class Base> class Recording : public RecordingWindow<Base> {
  public:
    // Calls in the order they came, each with its arguments written into the text, so one
    // comparison checks the calls, their order and their values.
    std::vector<std::string> m_calls;
};
// The overrides only record and do not call the real window, so paging and buttons stay untouched
// and the tests see just what the packet handlers asked for.
class InboxSpy : public Recording<UIZizozInboxWnd> {
  public:
    void ResetPage() override { m_calls.push_back("ResetPage"); }
    void NextPage() override { m_calls.push_back("NextPage"); }
    void SetButtonsDisabled(int d) override { m_calls.push_back("SetButtonsDisabled " + std::to_string(d)); }
};
// The recipient's values are joined into one text in the order id, job, level, name, which the
// expected strings must follow.
class ComposeSpy : public Recording<UIZizozComposeWnd> {
  public:
    void SetRecipientName(const std::string& name) override { m_calls.push_back("SetRecipientName " + name); }
    void ShowRecipientInfo(int id, int job, int level, const std::string& name) override {
        m_calls.push_back("ShowRecipientInfo " + std::to_string(id) + " " + std::to_string(job) + " " +
                          std::to_string(level) + " " + name);
    }
};
// Taking items and taking money have separate calls here, so a handler that mixes them up shows in
// m_calls.
class ContentsSpy : public Recording<UIZizozContentsWnd> {
  public:
    void SetItemsButtonDisabled(int d) override {
        m_calls.push_back("SetItemsButtonDisabled " + std::to_string(d));
    }
    void SetDiruButtonDisabled(int d) override {
        m_calls.push_back("SetDiruButtonDisabled " + std::to_string(d));
    }
    void OnItemsReceived() override { m_calls.push_back("OnItemsReceived"); }
    void OnDiruReceived() override { m_calls.push_back("OnDiruReceived"); }
};

/// A window that keeps the texts it is handed with message 34.
class NamesSpy : public UIWindow {
  public:
    // The text arrives as a pointer in the first value and is copied at once into a string of its
    // own. A zero pointer is skipped, and every message still goes on to UIWindow.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 34 && a)
            m_names.emplace_back(reinterpret_cast<const char*>(a));
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<std::string> m_names;
};

// Packets built by the wire helpers go in through Receive, and the tests then look at where they
// end: the mail manager's lists, the attachment slots, global state, the chat, or the calls and
// messages kept by spy windows. The mail manager is made anew for each test. Much of the other
// state is global, so tests that change the clock, the sound or a static hook put it back
// themselves.
class MailNoticePacketsTest : public ZonePacketTest {
  protected:
    void SetUp() override {
        ZonePacketTest::SetUp();
        // An instance left from elsewhere would bring its mails along, so it is destroyed before a
        // new one is made.
        CZizozSystemMgr::DestroyInstance();
        ASSERT_TRUE(CZizozSystemMgr::CreateInstance());
        windowMgr.m_makeWindow = [this](int id) -> std::unique_ptr<UIWindow> {
            // The id is noted even when no special window is made for it, so m_made counts every
            // request to the factory, a window made a second time included.
            m_made.push_back(id);
            if (id == 263)
                return std::make_unique<InboxSpy>();
            if (id == 264)
                return std::make_unique<ComposeSpy>();
            if (id == 265)
                return std::make_unique<ContentsSpy>();
            if (id == 308)
                return std::make_unique<NamesSpy>();
            return nullptr;
        };
    }
    void TearDown() override {
        CZizozSystemMgr::DestroyInstance();
        ZonePacketTest::TearDown();
    }
    // Dereferences the instance, so it can be used only between SetUp and TearDown.
    static CZizozSystemMgr& Mail() { return *CZizozSystemMgr::GetInstance(); }
    // Gives the ids in the list's own order, which is part of what the tests check: mails 10 and
    // 11 come back as 11, 10.
    static std::vector<int64_t> Ids(int tab) {
        std::vector<int64_t> out;
        for (const auto& [id, mail] : Mail().m_mailLists[static_cast<size_t>(tab)])
            out.push_back(id);
        return out;
    }
    template <class W> static W* Win(int id) { return dynamic_cast<W*>(g_windowMgr.GetWindow(id)); }
    std::vector<int> m_made;
};

// A plain mail with 60 seconds left; tests change single fields afterwards to make the odd cases.
MailEntry MailListEntry(uint64_t id, const std::string& title, uint8_t tab = 0) {
    MailEntry e;
    e.id = id;
    e.sender = "Aldric";
    e.seconds = 60;
    e.title = title;
    e.tab = tab;
    return e;
}

TEST_F(MailNoticePacketsTest, TheListGoesPastAForeignTabAndStopsAtAnEntryThatDoesNotFit) {
    g_windowMgr.MakeWindow(263);
    MailEntry foreign = MailListEntry(3, "elsewhere", 3);
    MailEntry tooLong = MailListEntry(5, "cut", 1);
    // The title claims 400 bytes but brings three, so the entry runs past the end of the packet.
    tooLong.titleLength = 400;
    // Traced in order: mail 1 goes to tab 0, the entry for tab 3 is passed over, mail 2 still
    // reaches tab 1, the second mail 1 is ignored, and the cut entry ends the walk. The first
    // argument becomes m_isListComplete, and the inbox is told once with message 23.
    Receive({MailList(1, {MailListEntry(1, "first"), foreign, MailListEntry(2, "admin", 1), MailListEntry(1, "again"), tooLong})});
    EXPECT_EQ(Ids(0), std::vector<int64_t>{1});
    EXPECT_EQ(Mail().m_mailLists[0].at(1).m_title, "first") << "an id listed twice keeps the first mail";
    EXPECT_EQ(Ids(1), std::vector<int64_t>{2});
    EXPECT_TRUE(Ids(2).empty());
    EXPECT_EQ(Mail().m_isListComplete, 1);
    EXPECT_EQ(Win<InboxSpy>(263)->MsgIds(), std::vector<int>{23});
    // A negative title length ends the walk as well.
    MailEntry negative = MailListEntry(7, "x");
    negative.titleLength = -1;
    // Mail 8 is well formed but comes after the negative length, so it is never reached. Mail 1
    // from the earlier packet is still listed.
    Receive({MailList(0, {negative, MailListEntry(8, "after")})});
    EXPECT_EQ(Ids(0), std::vector<int64_t>{1});
}

TEST_F(MailNoticePacketsTest, ATabPageAddsWhatFitsAndANewListReplacesTheTab) {
    g_windowMgr.MakeWindow(263);
    // Read before the packet arrives, so that before + 60 stays a lower limit even if the clock
    // moves on in between.
    const uint32_t before = static_cast<uint32_t>(plat::WallClock());
    // Three announced, two present: the page takes the two.
    Receive({MailTabList(0x09f0, 2, 3, 1, {MailListEntry(10, "ten"), MailListEntry(11, "eleven")})});
    EXPECT_EQ(Ids(2), (std::vector<int64_t>{11, 10}));
    EXPECT_EQ(Mail().m_openTab, 2);
    EXPECT_EQ(Mail().m_isListComplete, 1);
    EXPECT_GE(Mail().m_mailLists[2].at(10).m_expireTime, static_cast<int64_t>(before) + 60);
    // A page that adds to the tab enables the buttons and then turns to the next page; a list that
    // replaces the tab, below, resets the page first.
    EXPECT_EQ(Win<InboxSpy>(263)->m_calls, (std::vector<std::string>{"SetButtonsDisabled 0", "NextPage"}));
    // Mail 10 is already listed, so the page neither replaces its title nor adds a second entry.
    Receive({MailTabList(0x09f0, 2, 1, 0, {MailListEntry(10, "changed")})});
    EXPECT_EQ(Mail().m_mailLists[2].at(10).m_title, "ten");
    // The page just received recorded calls of its own, which would mix with those of the new
    // list.
    Win<InboxSpy>(263)->m_calls.clear();
    // Packet 0x0a7d empties the tab before filling it: mails 10 and 11 are gone and only 12 is
    // left.
    Receive({MailTabList(0x0a7d, 2, 1, 0, {MailListEntry(12, "twelve")})});
    EXPECT_EQ(Ids(2), std::vector<int64_t>{12});
    EXPECT_EQ(Win<InboxSpy>(263)->m_calls, (std::vector<std::string>{"ResetPage", "SetButtonsDisabled 0"}));
}

TEST_F(MailNoticePacketsTest, RemainingSecondsAreSignedSoAnOverdueMailExpiresAtOnce) {
    // A fixed clock lets the expiry times be compared exactly.
    plat::SetManualWallClock(1700000000);
    MailEntry overdue = MailListEntry(20, "overdue");
    // As an unsigned number this is 4294967176 seconds, about 136 years ahead. Read as signed it
    // is -120, which puts the expiry at 1699999880, already past.
    overdue.seconds = static_cast<uint32_t>(-120);
    MailEntry listed = MailListEntry(21, "listed", 1);
    listed.seconds = static_cast<uint32_t>(-1);
    Receive({MailTabList(0x0a7d, 0, 1, 1, {overdue}), MailList(1, {listed, MailListEntry(22, "later", 1)})});
    // The expiry times were worked out when the packets were read, so changing the clock now does
    // not alter the values checked below.
    plat::SetManualWallClock(0);
    ASSERT_EQ(Ids(0), std::vector<int64_t>{20});
    ASSERT_EQ(Ids(1), (std::vector<int64_t>{22, 21}));
    EXPECT_EQ(Mail().m_mailLists[0].at(20).m_expireTime, 1700000000 - 120);
    EXPECT_EQ(Mail().m_mailLists[1].at(21).m_expireTime, 1700000000 - 1);
    EXPECT_EQ(Mail().m_mailLists[1].at(22).m_expireTime, 1700000000 + 60);
}

TEST_F(MailNoticePacketsTest, ADeleteErasesOnTabZeroAndMarksOnTheOthers) {
    // The packets are handled in order, so both deletes find the mails that the list has just
    // added. Mail 1 on tab 0 is erased, while mail 2 on tab 1 keeps its entry and is only marked.
    Receive({MailList(0, {MailListEntry(1, "a"), MailListEntry(2, "b", 1)}), MailDeleted(0, 1), MailDeleted(1, 2)});
    EXPECT_TRUE(Ids(0).empty());
    ASSERT_EQ(Ids(1), std::vector<int64_t>{2});
    EXPECT_EQ(Mail().m_mailLists[1].at(2).m_isDeleted, 1);
}

TEST_F(MailNoticePacketsTest, ContentsFillTheMailAndTheSlotsAndASecondOneClosesTheReader) {
    Receive({MailList(0, {MailListEntry(40, "goods")})});
    Attachment item;
    item.itemId = 501;
    item.amount = 3;
    item.refine = 4;
    item.location = 0x10;
    item.cards[2] = 4001;
    // Options are set at places 1 and 3 with gaps around them, to show that the slot stores the
    // present ones without the gaps.
    item.options[1] = {7, 20, 1};
    item.options[3] = {9, 40, 2};
    // One attachment more than a mail takes, so the sixth must be dropped without harm to the
    // first five.
    std::vector<Attachment> six(6, item);
    // The amount is negative to show that it is kept as a signed value.
    Receive({MailContents(0, 40, "Come to Velmor.", -250, 6, six)});
    const CZizozMailInfo& mail = Mail().m_mailLists[0].at(40);
    EXPECT_EQ(mail.m_text, "Come to Velmor.");
    EXPECT_EQ(mail.m_diru, -250);
    EXPECT_EQ(mail.m_isRead, 1);
    EXPECT_EQ(mail.m_itemCount, 5) << "at most five attachments";
    EXPECT_EQ(Mail().m_openMailId, 40);
    EXPECT_EQ(g_shopState.CountAttachments(), 5) << "each attachment keeps its own slot";
    // The last of the five slots, so these checks also show that the reading stayed in step
    // through the attachments before it.
    const CItemRecord& slot = g_shopState.m_attachments[4];
    EXPECT_EQ(slot.GetItemId(), 501);
    EXPECT_EQ(slot.m_count, 3);
    EXPECT_EQ(slot.m_refiningLevel, 4);
    EXPECT_EQ(slot.m_location, 0x10);
    EXPECT_EQ(slot.m_slot[2], 4001);
    // Options {0, a, 0, b, 0}: the two present, in order.
    ASSERT_EQ(slot.m_optionCount, 2);
    EXPECT_EQ(slot.m_options[0].id, 7);
    EXPECT_EQ(slot.m_options[1].id, 9);
    ASSERT_NE(Win<ContentsSpy>(265), nullptr);
    EXPECT_EQ(Win<ContentsSpy>(265)->MsgIds(), std::vector<int>{23});
    // The reader opened by the first packet is still there, so this one closes it. The mail's text
    // is replaced all the same.
    Receive({MailContents(0, 40, "again", 0, 0, {})});
    EXPECT_EQ(g_windowMgr.GetWindow(265), nullptr);
    EXPECT_EQ(Mail().m_mailLists[0].at(40).m_text, "again");
}

TEST_F(MailNoticePacketsTest, ContentsOfAnUnlistedMailOrABadTabOnlyMoveTheOpenMail) {
    Receive({MailList(0, {MailListEntry(40, "goods")})});
    Attachment item;
    item.itemId = 501;
    // Two ways to miss: tab 0 with mail 41, which is not listed, and tab 7 with mail 40, which is
    // listed on tab 0.
    for (uint8_t tab : {uint8_t{0}, uint8_t{7}}) {
        // The slot is filled anew in each round, so a count of zero afterwards shows both that the
        // old attachment was cleared and that the packet's own was not added.
        g_shopState.m_attachments[0].SetItemId(502);
        g_shopState.m_attachments[0].m_count = 2;
        Receive({MailContents(tab, tab == 0 ? 41 : 40, "x", 1, 1, {item})});
        // The tab is stored as the packet gave it, even 7, before any mail is found for it.
        EXPECT_EQ(Mail().m_openTab, tab);
        EXPECT_EQ(g_shopState.CountAttachments(), 0);
        EXPECT_EQ(g_windowMgr.GetWindow(265), nullptr);
        EXPECT_TRUE(Mail().m_mailLists[0].at(40).m_text.empty());
    }
}

TEST_F(MailNoticePacketsTest, AContentsBodyLongerThanThePacketEndsAtItsEnd) {
    Receive({MailList(0, {MailListEntry(40, "goods")})});
    Attachment item;
    item.itemId = 501;
    // The body is announced as 4000 bytes and three attachments are promised, while the packet
    // holds five letters and one attachment.
    Receive({MailContents(0, 40, "short", 0, 3, {item}, 4000)});
    const CZizozMailInfo& mail = Mail().m_mailLists[0].at(40);
    // Only the start is compared, because the attachment's bytes were taken into the text as well.
    EXPECT_EQ(mail.m_text.substr(0, 5), "short");
    EXPECT_EQ(mail.m_itemCount, 0) << "the body took the bytes: no whole attachment follows it";
}

TEST_F(MailNoticePacketsTest, TakingItemsAndMoneyClearTheirFlags) {
    MailEntry e = MailListEntry(50, "both");
    // Three bits, 14 in all: 0x09f4 clears 4 and leaves 10, then 0x09f2 clears 2 and leaves 8. The
    // bit 8 belongs to neither and must survive both.
    e.flags = 2 | 4 | 8;
    Receive({MailList(0, {e})});
    g_windowMgr.MakeWindow(263);
    g_windowMgr.MakeWindow(265);
    // The last argument is the result, and zero is success. The reader gets its calls and message
    // 23, the inbox message 60.
    Receive({MailTaken(0x09f4, 50, 0, 0)});
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(2588)});
    EXPECT_EQ(Mail().m_mailLists[0].at(50).m_flags, 2 | 8);
    EXPECT_EQ(Win<ContentsSpy>(265)->m_calls,
              (std::vector<std::string>{"SetItemsButtonDisabled 0", "OnItemsReceived"}));
    EXPECT_EQ(Win<ContentsSpy>(265)->MsgIds(), std::vector<int>{23});
    EXPECT_EQ(Win<InboxSpy>(263)->MsgIds(), std::vector<int>{60});
    // One success and two failures: each failure code has its own line, and none of them touches
    // the remaining flag.
    Receive({MailTaken(0x09f2, 50, 0, 0), MailTaken(0x09f2, 50, 0, 2), MailTaken(0x09f4, 50, 0, 1)});
    EXPECT_EQ(Mail().m_mailLists[0].at(50).m_flags, 8);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Msg(2591), Msg(2593), Msg(2589)}));
}

TEST_F(MailNoticePacketsTest, SendResultsByCode) {
    // Results 1 to 4 print a line and also send the mode message 292. Result 0 prints its line
    // alone, and the unknown 9 does nothing.
    struct Case {
        uint8_t result;
        std::vector<std::string> lines;
        bool modeMessage;
    } cases[] = {{0, {Msg(2587)}, false}, {1, {Msg(2597)}, true}, {2, {Msg(2603)}, true},
                 {3, {Msg(2598)}, true},  {4, {Msg(2599)}, true}, {9, {}, false}};
    std::vector<int> modeMsgs;
    // The hook is static and holds a reference to the local vector, so it has to be emptied before
    // the test returns.
    CGameMode::s_onMsg = [&](int m, intptr_t, intptr_t, intptr_t) { modeMsgs.push_back(m); };
    for (const Case& c : cases) {
        // Cleared for each case, so that a message from the case before is not counted again.
        modeMsgs.clear();
        Receive({MailSendResult(c.result)});
        EXPECT_EQ(Texts(), c.lines) << int(c.result);
        EXPECT_EQ(std::count(modeMsgs.begin(), modeMsgs.end(), 292), c.modeMessage ? 1 : 0) << int(c.result);
    }
    CGameMode::s_onMsg = nullptr;
}

TEST_F(MailNoticePacketsTest, TheComposeWindowOpensOnceAndShowsTheCheckedRecipient) {
    // A zero flag refuses the window: the player gets a line and window 264 is not made.
    Receive({MailComposeOpen("Bryn", 0)});
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(2604)});
    EXPECT_EQ(g_windowMgr.GetWindow(264), nullptr);
    CItemRecord held;
    held.SetItemId(501);
    held.m_index = 2;
    held.m_count = 1;
    // An attachment left over from before, which opening the compose window must clear.
    g_shopState.m_attachments[0] = held;
    // A recipient with id 0 means that no one was found: it prints message 2615 and does not reach
    // the window, so only Bryn's details are recorded.
    Receive({MailComposeOpen("Bryn", 1), MailRecipient(0, 0, 0, ""), MailRecipient(150002, 4, 55, "Bryn")});
    EXPECT_EQ(g_shopState.CountAttachments(), 0);
    ASSERT_NE(Win<ComposeSpy>(264), nullptr);
    EXPECT_EQ(Win<ComposeSpy>(264)->m_calls,
              (std::vector<std::string>{"SetRecipientName Bryn", "ShowRecipientInfo 150002 4 55 Bryn"}));
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(2615)});
    // A second open while the window exists leaves it as it is.
    Receive({MailComposeOpen("Tova", 1)});
    EXPECT_EQ(Win<ComposeSpy>(264)->m_calls.size(), 2u);
}

TEST_F(MailNoticePacketsTest, TheNewMailIconComesAndGoes) {
    // Opened before the packet, because the notice is sent to a window that is already there.
    g_windowMgr.MakeWindow(307);
    Receive({NewMail(1)});
    ASSERT_NE(g_windowMgr.GetWindow(262), nullptr);
    ASSERT_EQ(WindowMgrSpy::Window(307)->m_msgs.size(), 1u);
    EXPECT_EQ(WindowMgrSpy::Window(307)->m_msgs[0].msg, 6);
    // The message carries 263, the id of the inbox window, so its receiver can tell which entry
    // the new mail concerns.
    EXPECT_EQ(WindowMgrSpy::Window(307)->m_msgs[0].a, 263);
    EXPECT_EQ(WindowMgrSpy::Window(307)->m_msgs[0].b, 453);
    Receive({NewMail(0)});
    EXPECT_EQ(g_windowMgr.GetWindow(262), nullptr);
}

// ---- notices and state values

TEST_F(MailNoticePacketsTest, LongStatusValuesKeepAll64Bits) {
    // 4886718345 does not fit in 32 bits; a cut value would be 0x23456789 and fail the checks.
    const int64_t big = 0x1'2345'6789LL;
    // Types 1 and 22 are the base experience and its goal, 2 and 23 the same for the job.
    Receive({LongStatus(1, big), LongStatus(22, big * 2), LongStatus(2, 7), LongStatus(23, 70)});
    EXPECT_EQ(g_playerState.m_baseExp, big);
    EXPECT_EQ(g_playerState.m_baseExpNext, big * 2);
    EXPECT_EQ(g_playerState.m_jobExp, 7);
    EXPECT_EQ(g_playerState.m_jobExpNext, 70);
}

TEST_F(MailNoticePacketsTest, LongValuesMoveTheOpenBasicWindowsExperienceBars) {
    // Replaces the fixture's factory, since the bars exist only in the real window; other ids are
    // answered with nullptr and m_made is no longer filled.
    windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        return id == WID_BASICINFO ? std::make_unique<UIBasicInfoWnd>() : nullptr;
    };
    auto* info = dynamic_cast<UIBasicInfoWnd*>(g_windowMgr.MakeWindow(WID_BASICINFO));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->m_baseExpBar, nullptr);
    const int64_t big = 0x1'2345'6789LL;
    // Here each goal arrives before its current value, the reverse of the test above. Both bars
    // have to end with the full pair.
    Receive({LongStatus(22, big * 2), LongStatus(1, big), LongStatus(23, 70), LongStatus(2, 7)});
    EXPECT_EQ(std::make_pair(info->m_baseExpBar->m_current, info->m_baseExpBar->m_maximum),
              std::make_pair(big, big * 2));
    EXPECT_EQ(std::make_pair(info->m_jobExpBar->m_current, info->m_jobExpBar->m_maximum),
              std::make_pair(int64_t{7}, int64_t{70}));
}

TEST_F(MailNoticePacketsTest, TheStylingShopsAnswerAndTheMemorialDungeonsError) {
    // Catches the message boxes and keeps their texts, so no box waits for a player.
    AnsweredBoxes answered;
    std::vector<std::string>& boxes = answered.texts;
    g_windowMgr.MakeWindow(281);
    // Three failing results give two boxes, so one of them is silent, and the shop's window stays
    // open throughout.
    for (uint8_t result : {1, 2, 3})
        Receive({ByteOnly(0x0a47, result)});
    EXPECT_EQ(boxes, (std::vector<std::string>{Msg(1575), Msg(1575)}));
    EXPECT_NE(g_windowMgr.GetWindow(281), nullptr);
    boxes.clear();
    Receive({ByteOnly(0x0a47, 0)});
    EXPECT_EQ(boxes, std::vector<std::string>{Msg(2836)});
    EXPECT_EQ(g_windowMgr.GetWindow(281), nullptr);
    // Success also sends packet 0x0a48, whose id stands low byte first. It is searched for because
    // other bytes may have been sent around it.
    const std::vector<uint8_t> sent = Sent(), done{0x48, 0x0a};
    EXPECT_NE(std::search(sent.begin(), sent.end(), done.begin(), done.end()), sent.end());

    // Only with the dungeon's window open: the connection ends and the player goes back to log in.
    boxes.clear();
    // Without window 137 the error is ignored: no box, and the connection stays up.
    Receive({Wire().U16(0x02d5).bytes});
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(CVelConnection::GetInstance().IsConnected());
    std::vector<int> modeMsgs;
    // Collects the mode messages, because the way back to the login is seen only as message 141,
    // expected exactly once. It refers to a local vector and is removed right after the packet.
    CGameMode::s_onMsg = [&](int m, intptr_t, intptr_t, intptr_t) { modeMsgs.push_back(m); };
    g_windowState.m_instanceName = "Velmor Crypt";
    ASSERT_NE(g_windowMgr.MakeWindow(137), nullptr);
    Receive({Wire().U16(0x02d5).bytes});
    CGameMode::s_onMsg = nullptr;
    EXPECT_EQ(boxes, std::vector<std::string>{Msg(1349)});
    EXPECT_EQ(g_windowMgr.GetWindow(137), nullptr);
    EXPECT_FALSE(CVelConnection::GetInstance().IsConnected());
    EXPECT_EQ(std::count(modeMsgs.begin(), modeMsgs.end(), 141), 1);
}

// Closing the dungeon's window forgets the dungeon: a later place in the queue opens no window.
TEST_F(MailNoticePacketsTest, AClosedDungeonWindowStaysClosedForTheQueuesNextPlace) {
    // The dungeon's name fills a fixed field of 61 bytes, followed by place 4 in the queue.
    Receive({Wire().U16(0x02cb).Text("Velmor Crypt", 61).U16(4).bytes});
    ASSERT_NE(g_windowMgr.GetWindow(137), nullptr);
    Receive({Wire().U16(0x02cc).U16(3).bytes});
    ASSERT_NE(g_windowMgr.GetWindow(137), nullptr) << "still queued: the window stays";
    g_windowMgr.DeleteWindow(137);
    // The name is checked after ProcessInput, once the manager has had its turn to deal with the
    // closed window.
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowState.m_instanceName, "");
    // The place packet carries no name of its own. With the remembered one empty there is no
    // dungeon to show, so the window is not opened again.
    Receive({Wire().U16(0x02cc).U16(2).bytes});
    EXPECT_EQ(g_windowMgr.GetWindow(137), nullptr);
}

TEST_F(MailNoticePacketsTest, TheServersMusicPlaysOnceWithMusicOnAndTheMapsMusicComesBack) {
    // Tracks of 0.5 s; the map's music is the default one.
    folder.Write("bgm/festival.mp3", vel::test::PcmWave(11025, 1, 22050));
    folder.Write("bgm/01.mp3", vel::test::PcmWave(22050, 1, 22050));
    // With the clock held by the test, the end of the track depends on the frames given here and
    // not on the speed of the machine.
    plat::SetManualClock(true, 20000);
    g_soundMode = 1;
    // Needed before the sound manager is made, so that music can play and be asked about without a
    // sound device.
    plat::audio::UseNullOutput({});
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    CSoundMgr* sound = CSoundMgr::GetInstance();
    // With music switched off the packet is dropped, not kept for later: m_isServerBgm stays 0.
    sound->m_isBGMOn = 0;
    Receive({Wire().U16(0x07fe).Text("festival", 24).bytes});
    EXPECT_EQ(sound->m_isServerBgm, 0);
    sound->m_isBGMOn = 1;
    Receive({Wire().U16(0x07fe).Text("", 24).bytes});
    EXPECT_EQ(sound->m_isServerBgm, 0) << "no name, no music";
    Receive({Wire().U16(0x07fe).Text("festival", 24).bytes});
    EXPECT_EQ(sound->m_isServerBgm, 1);
    // The packet gives a bare name; the folder and the ending are added to it.
    EXPECT_EQ(plat::audio::Music().path, "bgm\\festival.mp3");
    Frame(100);
    EXPECT_EQ(plat::audio::Music().path, "bgm\\festival.mp3") << "still playing";
    // Now 700 ms have passed, more than the track's 500, so the map's own music takes over and the
    // server flag falls back to 0.
    Frame(600);
    EXPECT_EQ(plat::audio::Music().path, "bgm\\01.mp3");
    EXPECT_TRUE(plat::audio::Music().playing);
    EXPECT_EQ(sound->m_isServerBgm, 0);
    // The manager, the sound mode and the manual clock are global and would carry over into the
    // next test.
    CSoundMgr::DestroyInstance();
    g_soundMode = 0;
    plat::SetManualClock(false);
}

TEST_F(MailNoticePacketsTest, MoneyWhileTradingCancelsTheTradeFirst) {
    CItemRecord offered;
    offered.SetItemId(501);
    offered.m_index = 2;
    offered.m_count = 1;
    // Something must lie in the trade, so that the empty count afterwards shows the trade was
    // really cleared.
    g_shopState.AddExchangeItem(offered);
    mode->m_isExchanging = 1;
    // Type 20 is the money. Of 0x700001234 only the low 32 bits are kept, which gives 4660.
    Receive({LongStatus(20, 0x7'0000'1234LL)});
    EXPECT_EQ(mode->m_isExchanging, 0);
    EXPECT_EQ(g_shopState.CountExchangeItems(), 0);
    EXPECT_EQ(g_walletState.m_money, 0x1234) << "the low half";
}

TEST_F(MailNoticePacketsTest, GainNoticesOnlyForThePlayer) {
    folder.Write("data/msgStringTable.txt",
                 vel::test::NumberedMsgStrings(kMsgStringCount - 1, {{3220, "Base +%d"}, {3227, "Job +%d"}}));
    // The written patterns take effect only when the table is loaded again.
    LoadMsgStringTable();
    // Not the player's id, so the gain is someone else's and nothing is printed.
    Receive({GainNotice(2000002, 100, 1, 0)});
    EXPECT_TRUE(TakeChat().empty());
    // The amount is 2 to the power of 32, which prints as 0 if it is cut to 32 bits. The second
    // amount is negative and shows as "+-5", since the plus belongs to the pattern. The last
    // argument chooses the colour.
    Receive({GainNotice(2000001, 0x1'0000'0000LL, 1, 1), GainNotice(2000001, -5, 2, 0),
             GainNotice(2000001, 5, 9, 0)});
    const auto chat = TakeChat();
    ASSERT_EQ(chat.size(), 3u);
    EXPECT_EQ(chat[0], std::make_pair("Base +4294967296" + Msg(1615), 0xBE58BEu));
    EXPECT_EQ(chat[1], std::make_pair("Job +-5" + Msg(1616), 0xFFFFu));
    // Kind 9 is neither base nor job, so the line has no amount and consists of the ending alone.
    EXPECT_EQ(chat[2].first, Msg(1615));
}

TEST_F(MailNoticePacketsTest, TheRateNoticeShowsThreeLinesInTheBalloonAndFramedInTheChat) {
    folder.Write(
        "data/msgStringTable.txt",
        vel::test::NumberedMsgStrings(kMsgStringCount - 1, {{1933, "Exp: "},
                                                            {1934, "Drop: "},
                                                            {1935, "Death: "},
                                                            {3032, "%.1f%% (+%.1f%% +%.1f%%%s +%.1f%%)"}}));
    LoadMsgStringTable();
    // Line 1, line 3, line 2 in each place; group 1 is none of the three and is skipped; the
    // second entry of group 0 wins.
    Receive({RateInfo(100000, 300000, 200000,
                      {{0, 9, 9, 9},
                       {1, 5, 5, 5},
                       {0, 10000, 30000, 20000},
                       {2, 1000, 3000, 2000},
                       {3, 500, 1500, 1000}})});
    const std::vector<std::string> lines = {"Exp: 100.0% (+10.0% +0.5% +1.0%)",
                                            "Drop: 200.0% (+20.0% +1.0% +2.0%)",
                                            "Death: 300.0% (+30.0% +1.5% +3.0%)"};
    auto* balloon = dynamic_cast<UITransBalloonText*>(mode->m_noticeBalloon.Get());
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->m_lines, lines);
    // The frame goes to the chat only; the balloon holds just the three lines.
    const std::string frame(66, '=');
    std::vector<std::pair<std::string, uint32_t>> expected = {{frame, 0x62B0FF}};
    for (const std::string& l : lines)
        expected.emplace_back(l, 0x62B0FF);
    expected.emplace_back(frame, 0x62B0FF);
    EXPECT_EQ(TakeChat(), expected);
    // A pattern that does not take the five values shows as written.
    folder.Write("data/msgStringTable.txt",
                 vel::test::NumberedMsgStrings(kMsgStringCount - 1, {{1933, "Exp: "}, {3032, "%s%s"}}));
    LoadMsgStringTable();
    Receive({RateInfo(1, 2, 3, {{0, 1, 1, 1}})});
    // Index 1 is the first rate line, as index 0 is the frame.
    EXPECT_EQ(TakeChat()[1].first, "Exp: %s%s");
    // No entry: nothing.
    Receive({RateInfo(1, 2, 3, {})});
    EXPECT_TRUE(TakeChat().empty());
}

TEST_F(MailNoticePacketsTest, OptionPacketsStoreEachOptionWithItsNotice) {
    // The options are read by position: the first is equipOpen, the third m_petAutoFeed and the
    // fourth m_configFlag3. Each one prints a line for its new value.
    Receive({ConfigOptions({1, 1, 1, 0})});
    EXPECT_EQ(g_cmdSwitches.equipOpen, 1);
    EXPECT_EQ(g_companionState.m_petAutoFeed, 1);
    EXPECT_EQ(g_windowState.m_configFlag3, 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Msg(1359), Msg(2979), Msg(2579), Msg(3283)}));
    // A packet with two options prints two lines and leaves the third and fourth as they were.
    Receive({ConfigOptions({0, 2})});
    EXPECT_EQ(Texts(), (std::vector<std::string>{Msg(1358), Msg(2978)})) << "only 1 sets the second option";
    Receive({ConfigOptions({1, 1, 0})});
    EXPECT_EQ(g_companionState.m_petAutoFeed, 0);
    EXPECT_EQ(g_windowState.m_configFlag3, 0) << "three options leave the fourth";
    EXPECT_EQ(Texts(), (std::vector<std::string>{Msg(1359), Msg(2979), Msg(2580)}));
    // This switch is global and would stay on for later tests.
    g_cmdSwitches.equipOpen = 0;
}

TEST_F(MailNoticePacketsTest, AFormattedMessageTakesItsArgumentAndChannel) {
    folder.Write("data/msgStringTable.txt",
                 vel::test::NumberedMsgStrings(kMsgStringCount - 1, {{2962, "%s joined."}, {100, "%d%d"}}));
    LoadMsgStringTable();
    std::vector<intptr_t> channels;
    // The first pattern takes the name. The second wants two numbers and gets one text, so it must
    // not be used for formatting.
    Receive({FormattedMessage(2962, 0x123456, "Aldric"), FormattedMessage(100, 0xFF, "x")});
    const auto chat = TakeChat();
    ASSERT_EQ(chat.size(), 2u);
    EXPECT_EQ(chat[0], std::make_pair(std::string("Aldric joined."), 0x123456u));
    EXPECT_EQ(chat[1].first, "%d%d") << "a mismatched pattern shows as written";
}

TEST_F(MailNoticePacketsTest, ANavigationPacketStartsTheRouteGuideToItsTarget) {
    CLuaScript lua;
    lua.Open();
    ASSERT_EQ(luaL_dostring(lua.GetState(), navi::DemoNaviTables().ToLua().c_str()), 0);
    // The target map is looked up in these tables, so they have to be loaded before the packet
    // comes.
    ASSERT_TRUE(g_navigationMgr.LoadLuaTables(&lua));
    // Kind 0 is a cell of a map; an unknown map starts nothing.
    Receive({NavigationStart(0, 105, 1, "nowhere", 20, 30, 0)});
    EXPECT_EQ(g_navigationMgr.GetRouteTargetKind(), NaviSearchResult::kEmpty);
    Receive({NavigationStart(0, 105, 1, "velmor", 20, 30, 0)});
    const NaviSearchResult target = g_navigationMgr.GetRouteTarget();
    EXPECT_EQ(target.kind, NaviSearchResult::kMapCell);
    // The target refers to the same map record that the manager finds by name.
    EXPECT_EQ(target.GetMapRecord(), g_navigationMgr.FindMap("velmor"));
    // The route goes before the tables in which its target was found.
    g_navigationMgr.ResetRoute(true);
    g_navigationMgr.ClearTables();
}

TEST_F(MailNoticePacketsTest, NavigationFlagsFromTheDecimalByte) {
    // The byte is read as three decimal digits, each of which sets a bit when it is not zero:
    // hundreds 1, tens 2, units 4. So 105 gives 1 + 4 = 5, 25 gives 2 + 4 = 6, and 110 gives 1 + 2
    // = 3.
    const std::pair<int, int> cases[] = {{105, 5}, {12, 6}, {110, 3}, {0, 0}, {25, 6}, {111, 7}, {255, 7}};
    for (const auto& [encoded, flags] : cases)
        EXPECT_EQ(NavigationFlags(encoded), flags) << encoded;
}

TEST_F(MailNoticePacketsTest, SmallStateValues) {
    // Only a value above zero is stored, so 0 and -3 leave the 40 in place.
    Receive({LimitValue(40), LimitValue(0), LimitValue(-3)});
    EXPECT_EQ(mode->m_limitValue, 40);
    g_navigationMgr.m_serviceSelector = 5;
    // Values other than 0 do nothing; only 0 resets the selector.
    Receive({FlagReset(1), FlagReset(2)});
    EXPECT_EQ(g_navigationMgr.m_serviceSelector, 5);
    Receive({FlagReset(0)});
    EXPECT_EQ(g_navigationMgr.m_serviceSelector, 0);
    // Two switch-ons make two records but list status 184 once. Each switch-off takes away one
    // record, and the status goes only with the last.
    Receive({ByteOnly(0x0af5, 1), ByteOnly(0x0af5, 1)});
    EXPECT_EQ(std::count(CGameMode::s_statusIds.begin(), CGameMode::s_statusIds.end(), 184), 1);
    Receive({ByteOnly(0x0af5, 0)});
    EXPECT_EQ(std::count(CGameMode::s_statusIds.begin(), CGameMode::s_statusIds.end(), 184), 1)
        << "one of the two records is left";
    Receive({ByteOnly(0x0af5, 0)});
    EXPECT_EQ(std::count(CGameMode::s_statusIds.begin(), CGameMode::s_statusIds.end(), 184), 0);
}

TEST_F(MailNoticePacketsTest, SmallNoticesGoToTheChatAndTheirWindows) {
    // 0x08ce: a failure line; 0x0a02 (two bytes unread): the dress room; 0x08d6 (four unread):
    // message 75 to an open dialogue window.
    TakeChat();
    // The message goes only to a dialogue that is open, so the window is made before the packet
    // arrives.
    g_windowMgr.MakeWindow(kWndSayDialog);
    // The unread bytes must still be consumed, or the next packet in the same batch would start in
    // the wrong place.
    Receive({Wire().U16(0x08ce).bytes, Wire().U16(0x0a02).U16(0).bytes, Wire().U16(0x08d6).U32(0).bytes});
    EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{Msg(1950), 0xFFu}}));
    EXPECT_NE(WindowMgrSpy::Window(kWndSecondCostume), nullptr);
    ASSERT_NE(WindowMgrSpy::Window(kWndSayDialog), nullptr);
    ASSERT_EQ(WindowMgrSpy::Window(kWndSayDialog)->m_msgs.size(), 1u);
    EXPECT_EQ(WindowMgrSpy::Window(kWndSayDialog)->m_msgs[0].msg, 75);
    // 0x01a0: the taming result tells the slot window which face to stop on.
    g_windowMgr.MakeWindow(kWndPetTamingDeceive);
    // Both results send message 80 with 1 as its first value; the second is 7 for result 1 and 3
    // for result 0.
    Receive({Wire().U16(0x01a0).U8(1).bytes, Wire().U16(0x01a0).U8(0).bytes});
    const auto& taming = WindowMgrSpy::Window(kWndPetTamingDeceive)->m_msgs;
    ASSERT_EQ(taming.size(), 2u);
    EXPECT_EQ(std::make_tuple(taming[0].msg, taming[0].a, taming[0].b),
              std::make_tuple(80, intptr_t{1}, intptr_t{7}));
    EXPECT_EQ(std::make_tuple(taming[1].msg, taming[1].a, taming[1].b),
              std::make_tuple(80, intptr_t{1}, intptr_t{3}));
}

TEST_F(MailNoticePacketsTest, ATimedMarkIsAddedOnceWithTheTimersOfItsSlots) {
    // Two slots carry id 7, one in each list, while the slot with id 8 is there to be passed over.
    // The mark should therefore get one timer of each sort.
    g_shortcutState.m_shortcutCooldownSlots = {{7, 3, 10, 20}, {8, 4, 0, 0}};
    g_shortcutState.m_quickCooldownSlots = {{7, 1, 5, 5}};
    g_shortcutState.m_cooldowns.clear();
    Receive({TimedMark(7, 5000, 11)});
    ASSERT_EQ(g_shortcutState.m_cooldowns.size(), 1u);
    const RunningCooldown& mark = g_shortcutState.m_cooldowns.front();
    EXPECT_EQ(mark.endTime, plat::TimeMs() + 5000);
    EXPECT_EQ(mark.shortcutTimers.size(), 1u);
    EXPECT_EQ(mark.quickTimers.size(), 1u);
    // A mark with id 7 is already running, so the longer time is ignored: the total stays 5000 and
    // does not become 9000.
    Receive({TimedMark(7, 9000, 0)});
    EXPECT_EQ(g_shortcutState.m_cooldowns.size(), 1u);
    EXPECT_EQ(g_shortcutState.m_cooldowns.front().total, 5000u);
    // The cooldowns and slots are global and are emptied for the tests that follow.
    g_shortcutState.m_cooldowns.clear();
    g_shortcutState.m_shortcutCooldownSlots.clear();
    g_shortcutState.m_quickCooldownSlots.clear();
}

TEST_F(MailNoticePacketsTest, TheWarpListIsMadeAgainWithTheNamesThatAreThere) {
    g_windowMgr.MakeWindow(308);
    // Names have fields of 16 bytes with the last kept for the end, so the 16 letters of the last
    // one come out as 15. The empty name is left out.
    Receive({WarpList({"Velmor", "", "Eastreach", "SixteenLettersAB"})});
    ASSERT_NE(Win<NamesSpy>(308), nullptr);
    EXPECT_EQ(Win<NamesSpy>(308)->m_names,
              (std::vector<std::string>{"Velmor", "Eastreach", "SixteenLettersA"}));
    // Once by the test and once by the packet, which replaces the open window. The pointer is
    // therefore fetched after the packet, and the new window starts with no names.
    EXPECT_EQ(std::count(m_made.begin(), m_made.end(), 308), 2);
}

} // namespace
