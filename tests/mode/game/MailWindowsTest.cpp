// The mail manager's lists, and the mailbox and the reading window against a loopback map server:
// the requests they build from the manager's whole 64-bit ids, their rows and their buttons.
#include "FeatureWire.h"
#include "MailCommands.h"
#include "MouseGestures.h"
#include "RealWindow.h"
#include "ZonePacketFixture.h"

#include "3dlib/DC.h"
#include "base/MsgFormat.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UITextButton.h"
#include "ui/input/Language.h"
#include "ui/markup/TagCodec.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/mail/MailShared.h"
#include "ui/windows/mail/UIZizozComposeWnd.h"
#include "ui/windows/mail/UIZizozContentsWnd.h"
#include "ui/windows/mail/UIZizozEditCtrl3.h"
#include "ui/windows/mail/UIZizozInboxWnd.h"
#include "ui/windows/mail/ZizozSystemMgr.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace featurewire;

// The expiry is kept as an absolute wall-clock second, so expiresIn counts from the moment of the
// call. A negative value gives a mail that has already run out: -1 puts the expiry one second in
// the past.
CZizozMailInfo Mail(const std::string& title, int64_t expiresIn = 3600, uint8_t flags = 0) {
    CZizozMailInfo m;
    m.m_senderName = "Aldric";
    m.m_title = title;
    m.m_flags = flags;
    m.m_expireTime = static_cast<int64_t>(plat::WallClock()) + expiresIn;
    return m;
}

// Keeps the order in which the list itself iterates. Comparing the result with a literal vector
// therefore checks the sorting as well as the membership.
std::vector<int64_t> IdsOf(const CZizozSystemMgr::MailList& list) {
    std::vector<int64_t> ids;
    for (const auto& [id, mail] : list)
        ids.push_back(id);
    return ids;
}

// Gives each test a fresh mail manager and lets the real mailbox (263), compose window (264) and
// reader (265) be built. The tests then push server packets in with Receive, press buttons through
// SendMsg or the mouse helpers, and compare the bytes that Sent hands back.
class MailWindows : public ZonePacketTest {
  protected:
    void SetUp() override {
        ZonePacketTest::SetUp();
        // The manager is a global, and CreateInstance returns false while one exists. A manager
        // left by an earlier test would fail the assertion below, so it is destroyed first.
        CZizozSystemMgr::DestroyInstance();
        ASSERT_TRUE(CZizozSystemMgr::CreateInstance());
        RegisterWindowClasses();
        // Only the three mail windows are made for real. Other ids get nullptr from this factory,
        // and the tests look up the item description window, 12, through the spy instead.
        windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id != 263 && id != 264 && id != 265)
                return nullptr;
            return MakeRealWindow(id);
        };
    }
    void TearDown() override {
        CZizozSystemMgr::DestroyInstance();
        ZonePacketTest::TearDown();
    }
    // Valid only between SetUp and TearDown, because it dereferences the global without a check.
    static CZizozSystemMgr& Mgr() { return *g_zizozSystemMgr; }
    /// A mail from Aldric with two draughts and 500 Diru, opened in the reader.
    UIZizozContentsWnd* OpenGoodsMail(uint64_t id) {
        // The list has to arrive before the contents: the contents packet is built without a
        // sender or a title, yet the reader shows both. The flags go with the goods: 2 | 4 here
        // for diru and items, while the mail with items alone in a later test has just 4.
        MailEntry e;
        e.id = id;
        e.sender = "Aldric";
        e.seconds = 600;
        e.flags = 2 | 4;
        e.title = "Goods";
        Receive({MailList(1, {e})});
        Attachment item;
        item.itemId = 501;
        item.amount = 2;
        Receive({MailContents(0, id, "Safe roads.", 500, 1, {item})});
        return dynamic_cast<UIZizozContentsWnd*>(g_windowMgr.GetWindow(265));
    }
    // Null when window 263 is not open, so tests assert on it before relying on the rows.
    static UIZizozInboxWnd* Inbox() { return dynamic_cast<UIZizozInboxWnd*>(g_windowMgr.GetWindow(263)); }
    /// The lines of the help balloon the mode shows, joined.
    std::string Balloon() const {
        // Without a balloon the result is an empty string, so a missing balloon fails a comparison
        // with an item name instead of crashing.
        std::string text;
        if (mode->m_helpBalloon)
            for (const std::string& line : mode->m_helpBalloon->m_lines)
                text += line;
        return text;
    }
};

} // namespace

// A plain TEST without the fixture, so it creates the manager itself and must destroy it at the
// end. Otherwise the next CreateInstance would be refused.
TEST(MailManager, ListsRunFromTheNewestIdAndTheSignBitMakesTheOldest) {
    ASSERT_TRUE(CZizozSystemMgr::CreateInstance());
    EXPECT_FALSE(CZizozSystemMgr::CreateInstance()) << "one manager";
    CZizozSystemMgr& mgr = *g_zizozSystemMgr;
    // Inserted out of order on purpose: 5, 9, 7 has to read back as 9, 7, 5, which shows that the
    // list sorts by id and not by arrival.
    for (int64_t id : {5, 9, 7})
        mgr.m_mailLists[0].emplace(id, Mail("t"));
    EXPECT_EQ(IdsOf(mgr.m_mailLists[0]), (std::vector<int64_t>{9, 7, 5}));
    EXPECT_EQ(mgr.OldestId(0), 5);
    // As a signed 64-bit number this id is negative, so it sorts below 3 and ends up last in the
    // descending list. An unsigned comparison would make it the newest instead.
    const int64_t signBit = static_cast<int64_t>(0x8000000000000001ull);
    mgr.m_mailLists[1].emplace(signBit, Mail("old"));
    mgr.m_mailLists[1].emplace(3, Mail("new"));
    EXPECT_EQ(mgr.OldestId(1), signBit);
    EXPECT_EQ(mgr.OldestId(2), 0) << "an empty tab";
    // Tabs run from 0 to 2. A tab outside that range gives a null list, and an id that is not held
    // gives a null mail.
    EXPECT_EQ(mgr.ListOf(3), nullptr);
    EXPECT_EQ(mgr.Find(0, 6), nullptr);
    // Every field gets a value other than its reset value where Reset clears it, and a
    // recognisable one where Reset must leave it alone. The checks below can then tell the two
    // groups apart.
    mgr.m_mailCount = 12;
    mgr.m_openMailId = 9;
    mgr.m_openTab = 1;
    mgr.m_isListComplete = 1;
    mgr.Reset();
    EXPECT_TRUE(mgr.m_mailLists[0].empty() && mgr.m_mailLists[1].empty());
    EXPECT_EQ(mgr.m_openMailId, 0);
    EXPECT_EQ(mgr.m_openTab, 0);
    EXPECT_EQ(mgr.m_mailCount, 12) << "the count shown stays the last reported";
    EXPECT_EQ(mgr.m_isListComplete, 1);
    CZizozSystemMgr::DestroyInstance();
    EXPECT_EQ(g_zizozSystemMgr, nullptr);
}

// Expiry texts use the largest unit that fits and drop the remainder.
TEST(MailManager, ExpiryTextsCountWholeDaysHoursOrMinutes) {
    vel::test::ScopedClientFolder folder;
    folder.Write("data/msgStringTable.txt",
                 vel::test::NumberedMsgStrings(3000, {{2850, "%d min"}, {2851, "%d h"}, {2852, "%d d"}}));
    LoadMsgStringTable();
    // The values sit on the unit borders. 59 seconds is 0 whole minutes, 3599 is 59 minutes, 86399
    // is 23 hours and 86400 is the first full day. Zero and negative times give an empty text, not
    // "0 min".
    const std::pair<int64_t, const char*> cases[] = {{59, "0 min"},  {3599, "59 min"}, {86399, "23 h"},
                                                     {86400, "1 d"}, {0, ""},          {-5, ""}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(mailui::ExpiryText(seconds), text) << seconds;
    // The message table is global, so the three short formats loaded here must not stay behind for
    // other tests.
    ResetMsgStringTable();
}

// Follows the mailbox from opening through refresh to closing. In SendMsg, message 6 stands for a
// button press and the number after it is the button's id.
TEST_F(MailWindows, TheMailboxAsksWithEachTabsOldestIdAndClosesWithItsOwnPacket) {
    // 2147483655 does not fit a signed 32-bit integer. An id cut to 32 bits and widened again
    // would come out negative and change the bytes of the request.
    const int64_t above31 = (int64_t{1} << 31) + 7;
    for (int64_t id : {40, 12, 31})
        Mgr().m_mailLists[0].emplace(id, Mail("normal"));
    Mgr().m_mailLists[2].emplace(above31, Mail("returned"));
    // Set to 1 beforehand so that the 0 seen after opening can only come from the window itself.
    Mgr().m_isListComplete = 1;
    g_windowMgr.MakeWindow(263);
    ASSERT_NE(Inbox(), nullptr);
    EXPECT_EQ(Mgr().m_isListComplete, 0) << "the lists are asked for again";
    // Tab 0, then tab 2, then tab 1.
    EXPECT_EQ(Sent(), Wire().U16(0x0ac0).U64(12).U64(static_cast<uint64_t>(above31)).U64(0).bytes);
    // While the lists come, only the close button answers.
    Inbox()->SendMsg(nullptr, 6, 392, 0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    // Stands in for the arrival of the lists. The same press that was ignored a moment ago now
    // sends a request with the same three ids under a different packet number.
    Mgr().m_isListComplete = 1;
    Inbox()->SendMsg(nullptr, 6, 392, 0, 0, 0);
    EXPECT_EQ(Sent(), Wire().U16(0x0ac1).U64(12).U64(static_cast<uint64_t>(above31)).U64(0).bytes);
    EXPECT_EQ(Inbox()->m_refreshButton->m_disabled, 1) << "until a list arrives";
    Receive({MailTabList(0x0a7d, 0, 1, 1, {})});
    EXPECT_EQ(Inbox()->m_refreshButton->m_disabled, 0);
    Inbox()->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_EQ(Sent(), Wire().U16(0x09e9).bytes);
    // The closed window is looked up only after the dead windows have been processed, as the other
    // closing tests do.
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(263), nullptr);
}

TEST_F(MailWindows, RowsKeepWholeIdsAndATitleAsksForItsMail) {
    // 3 * 2^32 + 5 is 12884901893. Kept in 32 bits it would shrink to 5, so both the row and the
    // request below would show the loss.
    const int64_t wide = (int64_t{3} << 32) + 5;
    MailEntry first;
    first.id = static_cast<uint64_t>(wide);
    first.sender = "Aldric";
    first.seconds = 600;
    first.title = "Draughts";
    // The copy takes over sender and time, so the two mails differ only in id and title. Id 2 is
    // the smaller one and therefore lands in row 1.
    MailEntry second = first;
    second.id = 2;
    second.title = "<NR>Notice";
    g_windowMgr.MakeWindow(263);
    // Sent also empties what it returns. Calling it here discards the list request made on
    // opening, so the next check sees only the click's packet.
    Sent();
    Receive({MailList(1, {first, second})});
    UIZizozInboxWnd* inbox = Inbox();
    ASSERT_NE(inbox, nullptr);
    // The rows are filled while drawing, so the row ids and captions are read only after this
    // call.
    inbox->OnDraw();
    EXPECT_EQ(inbox->m_rowMails[0].id, wide);
    EXPECT_EQ(inbox->m_titleButtons[0]->m_data, 0) << "the link carries its row";
    EXPECT_EQ(inbox->m_titleButtons[1]->m_caption, "Notice") << "the no-reply mark is not shown";
    EXPECT_EQ(inbox->m_senderButtons[1]->m_toolTip, "");
    EXPECT_EQ(inbox->m_checkBoxes[2]->m_show, 0) << "an empty row";
    // The argument after the code 300 is the row, matching the button's m_data. The window turns
    // row 0 back into the whole id and puts the tab, 0, in front of it.
    inbox->SendMsg(inbox->m_titleButtons[0], 98, 300, 0, 0, 0);
    EXPECT_EQ(Sent(), Wire().U16(0x09ea).U8(0).U64(static_cast<uint64_t>(wide)).bytes);
    // A reply to the mail without the mark asks for a compose window addressed to its sender.
    inbox->SendMsg(inbox->m_senderButtons[0], 98, 299, 0, 0, 0);
    EXPECT_EQ(Sent(), Wire().U16(0x0a08).Text("Aldric", 24).bytes);
    inbox->SendMsg(inbox->m_senderButtons[1], 98, 299, 1, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "no reply to a mail marked so";
}

TEST_F(MailWindows, AnExpiredMailLeavesTheListAndTheNextOneTakesItsRow) {
    // Only mail 20 has run out. It sits between the other two, so removing it must also move mail
    // 10 up a row.
    for (int64_t id : {30, 20, 10})
        Mgr().m_mailLists[0].emplace(id, Mail(std::to_string(id), id == 20 ? -1 : 600));
    g_windowMgr.MakeWindow(263);
    Sent();
    Mgr().m_isListComplete = 1;
    // Drawing is what drops the expired mail from the manager's list. Row 1 then holds 10, and row
    // 2 reads id 0, the mark of an empty row.
    Inbox()->OnDraw();
    EXPECT_EQ(IdsOf(Mgr().m_mailLists[0]), (std::vector<int64_t>{30, 10}));
    EXPECT_EQ(Inbox()->m_rowMails[0].id, 30);
    EXPECT_EQ(Inbox()->m_rowMails[1].id, 10);
    EXPECT_EQ(Inbox()->m_rowMails[2].id, 0);
}

// Thirteen mails fill pages 0 to 2 of the open tab. The one in tab 2 is there for the search.
TEST_F(MailWindows, PagesCoverTheHeldMailsAndSearchKeepsTabAndListOrder) {
    for (int64_t id = 1; id <= 13; ++id)
        Mgr().m_mailLists[0].emplace(id, Mail(id % 2 ? "odd" : "even"));
    Mgr().m_mailLists[2].emplace(50, Mail("odd returned"));
    g_windowMgr.MakeWindow(263);
    Sent();
    Mgr().m_isListComplete = 1;
    UIZizozInboxWnd* inbox = Inbox();
    // Each pair is a button and the page expected after it. 294 goes forward and stops at page 2,
    // the last one; 293 goes back and stops at 0. The repeated press at each end checks the limit.
    const std::pair<int, uint32_t> steps[] = {{294, 1}, {294, 2}, {294, 2}, {293, 1}, {293, 0}, {293, 0}};
    for (const auto& [button, page] : steps) {
        inbox->SendMsg(nullptr, 6, button, 0, 0, 0);
        EXPECT_EQ(inbox->m_page, page) << button;
    }
    EXPECT_TRUE(Sent().empty()) << "paging never asks the server";
    // The search covers the other tabs too. Mail 50 has the highest id but comes last, because
    // results are ordered by tab first and only within a tab by descending id.
    inbox->SearchByTitle("odd");
    std::vector<std::pair<int, int64_t>> found;
    for (const auto& r : inbox->m_searchResults)
        found.emplace_back(r.tab, r.id);
    EXPECT_EQ(found, (std::vector<std::pair<int, int64_t>>{
                         {0, 13}, {0, 11}, {0, 9}, {0, 7}, {0, 5}, {0, 3}, {0, 1}, {2, 50}}));
}

TEST_F(MailWindows, TheReaderShowsTheMailAndTakesItsItemsOnce) {
    // 2^33 + 1 would become 1 in 32 bits, so the take requests below prove that the reader keeps
    // the whole id.
    const uint64_t id = (uint64_t{1} << 33) + 1;
    UIZizozContentsWnd* reader = OpenGoodsMail(id);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->m_senderName, "Aldric");
    EXPECT_EQ(reader->m_title, "Goods");
    EXPECT_STREQ(reader->m_bodyCtrl->GetText(), "Safe roads.");
    ASSERT_NE(reader->m_receiveItemsButton, nullptr);
    ASSERT_NE(reader->m_receiveDiruButton, nullptr);
    EXPECT_NE(reader->m_replyButton, nullptr);
    EXPECT_EQ(reader->m_attachments.size(), 1u);
    for (int press = 0; press < 2; ++press)
        reader->SendMsg(nullptr, 6, 166, 0, 0, 0);
    EXPECT_EQ(Sent(), Wire().U16(0x09f3).U64(id).U8(0).bytes) << "one request until the answer";
    // The items request is still unanswered, but it does not hold back the diru: the two have
    // separate buttons and packets.
    reader->SendMsg(nullptr, 6, 167, 0, 0, 0);
    EXPECT_EQ(Sent(), Wire().U16(0x09f1).U64(id).U8(0).bytes);
    // Deleting a mail that still holds its goods is refused.
    TakeChat();
    reader->SendMsg(nullptr, 6, 188, 0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(TakeChat().size(), 1u);
    reader->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_EQ(Mgr().m_openMailId, 0) << "closing forgets the open mail";
}

// A received mail's entries carry no inventory index: two of the same item and one other are three
// slots of the reader, not one.
TEST_F(MailWindows, TheReaderShowsEachAttachmentInASlotOfItsOwn) {
    MailEntry e;
    e.id = 77;
    e.sender = "Aldric";
    e.seconds = 600;
    e.flags = 4;
    e.title = "Goods";
    Receive({MailList(1, {e})});
    // Item 501 appears twice with different counts. Merging by item id would give one slot of 5,
    // and placing them all by the same missing index would leave a single slot. The pairs
    // collected below show neither happens and that the packet's order is kept.
    std::vector<Attachment> items(3);
    items[0].itemId = 501;
    items[0].amount = 2;
    items[1].itemId = 502;
    items[1].amount = 1;
    items[2].itemId = 501;
    items[2].amount = 3;
    Receive({MailContents(0, 77, "Three parcels.", 0, 3, items)});
    const auto* reader = dynamic_cast<UIZizozContentsWnd*>(g_windowMgr.GetWindow(265));
    ASSERT_NE(reader, nullptr);
    std::vector<std::pair<int, int>> shown;
    for (const CItemRecord& item : reader->m_attachments)
        shown.emplace_back(item.GetItemId(), item.m_count);
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{501, 2}, {502, 1}, {501, 3}}));
}

TEST_F(MailWindows, TheReaderDescribesItsGoodsAndPutsItsButtonsAwayOnceTheyAreHandedOver) {
    UIZizozContentsWnd* reader = OpenGoodsMail(77);
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->m_attachments.size(), 1u);

    // The first slot's goods: their name over the slot, their description on the right button.
    reader->OnMouseHover(40, 320);
    ASSERT_NE(mode->m_helpBalloon, nullptr);
    std::string balloon;
    for (const std::string& line : mode->m_helpBalloon->m_lines)
        balloon += line;
    EXPECT_EQ(balloon, reader->m_attachments[0].GetDisplayName());
    reader->OnRBtnDown(100, 320); // an empty slot
    EXPECT_EQ(WindowMgrSpy::Window(12), nullptr);
    reader->OnRBtnDown(40, 320);
    SpyWindow* description = WindowMgrSpy::Window(12);
    ASSERT_NE(description, nullptr);
    ASSERT_EQ(description->m_msgs.size(), 1u);
    EXPECT_EQ(description->m_msgs[0].msg, 24);

    // Items and diru are handed over by separate answers. This one hides only the items button;
    // the 500 diru and their button stay until the second answer arrives.
    Receive({MailTaken(0x09f4, 77, 0, 0)});
    EXPECT_EQ(reader->m_receiveItemsButton->m_show, 0) << "the goods were handed over";
    EXPECT_EQ(reader->m_receiveDiruButton->m_show, 1);
    EXPECT_EQ(reader->m_diru, 500);
    Receive({MailTaken(0x09f2, 77, 0, 0)});
    EXPECT_EQ(reader->m_receiveDiruButton->m_show, 0);
    EXPECT_EQ(reader->m_diru, 0);
}

// Each item costs 2500, plus two percent of the diru rounded down. Two items with 1000 diru cost
// 5000 + 20 = 5020. For 49 diru the share is 0.98, which becomes 0.
TEST(MailFee, ItemsAndTwoPercentOfTheDiru) {
    const struct {
        int items;
        int64_t amount, fee;
    } cases[] = {{2, 1000, 5020}, {0, 49, 0}, {1, 10000, 2700}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(UIZizozComposeWnd::Fee(c.items, c.amount), c.fee) << c.items << " " << c.amount;
}

TEST_F(MailWindows, TheComposeWindowChecksItsRecipientAndRefusesBadMailsInOrder) {
    Receive({MailComposeOpen("Tova", 1)});
    auto* compose = dynamic_cast<UIZizozComposeWnd*>(g_windowMgr.GetWindow(264));
    ASSERT_NE(compose, nullptr);
    EXPECT_STREQ(compose->m_recipientEdit->GetText(), "Tova");
    compose->SendMsg(nullptr, 6, 190, 0, 0, 0);
    EXPECT_EQ(Sent(), Wire().U16(0x0a13).Text("Tova", 24).bytes);
    TakeChat();
    // The request's name field is 24 bytes wide, so 24 letters would leave no room for a closing
    // zero. The window sends nothing and explains itself in two chat lines.
    compose->m_recipientEdit->SetText(std::string(24, 'x').c_str());
    compose->SendMsg(nullptr, 6, 190, 0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    auto lines = TakeChat();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, Msg(2599));
    EXPECT_EQ(lines[1].first, Msg(2595));
    compose->m_recipientEdit->SetText("Tova");

    // With 10000 diru in the wallet and one item attached, the fee starts at 2500 before any diru
    // is added to the mail.
    g_walletState.m_money = 10000;
    CItemRecord item;
    item.SetItemId(501);
    item.m_count = 1;
    g_shopState.m_attachments[0] = item;
    // The cases follow the order of the checks, each passing the ones before it. Sending 10000
    // passes the wallet check, but 10000 + 2500 + 200 is more than the player has. With 0 diru the
    // money suffices, and only the unconfirmed recipient stops the mail.
    struct Case {
        const char* title;
        const char* amount;
        int message;
    } cases[] = {
        {"abc", "0", 2596},       // too short a title
        {"Hello", "10001", 2613}, // more than the player holds
        {"Hello", "10000", 2643}, // the fee on top of it
        {"Hello", "0", 2611},     // no recipient confirmed
    };
    for (const Case& c : cases) {
        compose->m_titleEdit->SetText(c.title);
        compose->m_diruEdit->SetText(c.amount);
        compose->OnDraw();
        compose->SendMsg(nullptr, 6, 322, 0, 0, 0);
        lines = TakeChat();
        ASSERT_EQ(lines.size(), 1u) << c.title << " " << c.amount;
        EXPECT_EQ(lines[0].first, Msg(c.message));
        EXPECT_EQ(lines[0].second, 0x64FFFFu);
    }
    // The last case left one item and no diru in the draft, hence exactly 2500.
    EXPECT_EQ(compose->m_fee, 2500);
    // The server's answer supplies the character id the window was waiting for. The name then
    // moves from the editable field to a fixed display, and the same draft can be sent.
    Receive({MailRecipient(150002, 4046, 42, "Tova")});
    EXPECT_EQ(compose->m_recipientCharId, 150002);
    EXPECT_EQ(compose->m_recipientShown->m_show, 1);
    EXPECT_EQ(compose->m_recipientEdit->m_show, 0);
    compose->m_bodyEdit->SetText("See you at the gate.");
    compose->SendMsg(nullptr, 6, 322, 0, 0, 0);
    // The request has its type at 0, the recipient's name at 4, the character id at 64 and the
    // title at 68.
    const std::vector<uint8_t> sent = Sent();
    ASSERT_GE(sent.size(), 68u);
    EXPECT_EQ(sent[0] | sent[1] << 8, 0x0a6e);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.data() + 4)), "Tova");
    // Three bytes are enough for this id, since 150002 is below 2^24.
    EXPECT_EQ(sent[64] | sent[65] << 8 | sent[66] << 16, 150002);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.data() + 68)), "Hello");
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(264), nullptr) << "a sent mail closes its window";
}

// The body must leave with the link's complete tag text, even after the edit has drawn it and
// scrolled it out of view.
TEST_F(MailWindows, ALocationSharedIntoTheBodyIsSentAsALink) {
    CLanguage language;
    // The global points at a local object, so it is cleared again before this test returns.
    g_language = &language;
    const std::string velmor = CTagCodec::MakeNaviLinkTag("Velmor", 10, 11);
    // The second case adds seven lines below the link, which pushes the line holding it out of
    // sight.
    struct Case {
        const char* what;
        std::string before, after;
    } cases[] = {
        {"one line", "meet at ", ""},
        {"scrolled past the link", "meet at ", "\r\nbring\r\nthe\r\nmaps\r\nand\r\nthe\r\nlamp\r\nplease"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Receive({MailComposeOpen("Tova", 1)});
        auto* compose = dynamic_cast<UIZizozComposeWnd*>(g_windowMgr.GetWindow(264));
        ASSERT_NE(compose, nullptr);
        // Without a confirmed recipient the send button only answers with a chat message, and no
        // bytes would be left to inspect.
        Receive({MailRecipient(150002, 4046, 42, "Tova")});
        compose->m_titleEdit->SetText("Hello");
        compose->m_bodyEdit->SetText(c.before.c_str());
        g_windowMgr.SetFocus(compose->m_bodyEdit);
        // What the navigation window's share does: the link goes to the focused edit.
        g_windowMgr.GetFocus()->SendMsg(nullptr, 153, reinterpret_cast<intptr_t>(velmor.c_str()), 0, 0, 0);
        // Reads the text back with the link already in it and sets it again, so the tag also has
        // to survive a round trip through the edit.
        compose->m_bodyEdit->SetText((compose->m_bodyEdit->GetText() + c.after).c_str());
        // Both draws come before sending, so the body is collected from an edit that has already
        // laid out and scrolled its text.
        compose->DrawTree(false);
        compose->m_bodyEdit->DrawTree(false);
        compose->SendMsg(nullptr, 6, 322, 0, 0, 0);
        const std::vector<uint8_t> sent = Sent();
        // The body follows the title at once: 68 bytes before the title plus 6 for "Hello" and its
        // closing zero make 74.
        ASSERT_GE(sent.size(), 74u);
        EXPECT_EQ(sent[0] | sent[1] << 8, 0x0a6e);
        const std::string body(reinterpret_cast<const char*>(sent.data() + 68 + 6));
        EXPECT_EQ(body, c.before + velmor + c.after);
        // The focus is taken off the body edit before its window is deleted, and the dead windows
        // are processed so that the next round opens a new compose window.
        g_windowMgr.SetFocus(nullptr);
        g_windowMgr.DeleteWindow(264);
        g_windowMgr.ProcessDeadWindows();
    }
    g_language = nullptr;
}

// Checks the test server's own replies by calling its handler directly, with no client window
// involved.
TEST(MailOffice, TheTestServerAnswersTheMailRequests) {
    struct Case {
        std::vector<uint8_t> request;
        uint16_t answer; // 0: none
        // A length of 0 is not compared. It is used for the mail contents, whose size depends on
        // the body, and for requests that get no answer.
        size_t length;
    } cases[] = {
        {Wire().U16(0x09ea).U8(0).U64(9002).bytes, 0x09eb, 0},
        {Wire().U16(0x0a08).Text("Tova", 24).bytes, 0x0a12, 27},
        {Wire().U16(0x0a13).Text("Tova", 24).bytes, 0x0a51, 34},
        {Wire().U16(0x0a6e).U16(80).Text("Tova", 24).Zeros(52).bytes, 0x09ed, 3},
        {Wire().U16(0x09e9).bytes, 0, 0},
        {Wire().U16(0x09f1).U64(9002).U8(0).bytes, 0, 0},
        {Wire().U16(0x09f3).U64(9002).U8(0).bytes, 0, 0},
        {Wire().U16(0x09f5).U8(0).U64(9002).bytes, 0, 0},
    };
    // A request without an answer still has to be recognised: the handler returns true and writes
    // a log line but leaves the output empty. The send request declares 80 bytes, which is 2 + 2 +
    // 24 + 52.
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        std::string log;
        ASSERT_TRUE(veltest::MailRequest(c.request, &out, &log)) << c.request[0];
        EXPECT_FALSE(log.empty());
        if (c.answer == 0) {
            EXPECT_TRUE(out.empty()) << log;
            continue;
        }
        ASSERT_GE(out.size(), 3u) << log;
        EXPECT_EQ(out[0] | out[1] << 8, c.answer) << log;
        if (c.length) {
            EXPECT_EQ(out.size(), c.length) << log;
        }
    }
    // The contents carry the mail asked for, 500 diru and one item after the body.
    std::vector<uint8_t> out;
    std::string log;
    ASSERT_TRUE(veltest::MailRequest(Wire().U16(0x09ea).U8(0).U64(9002).bytes, &out, &log));
    // 24 bytes is the fixed part in front of the body, so every offset read below lies within it.
    ASSERT_GE(out.size(), 24u);
    EXPECT_EQ(out[2] | out[3] << 8, static_cast<int>(out.size()));
    // Only the low two bytes of the id are compared, which is enough because 9002 is below 65536.
    // The diru at offset 15 is read in the same way.
    EXPECT_EQ(out[5] | out[6] << 8, 9002);
    EXPECT_EQ(out[15] | out[16] << 8, 500);
    EXPECT_EQ(out[23], 1);
    const size_t body = static_cast<size_t>(out[13] | out[14] << 8);
    // The total is the fixed 24 bytes, the body length stored at offset 13 and 49 bytes for the
    // one item.
    EXPECT_EQ(out.size(), 24 + body + 49);
    // The 24 zero bytes stand for three 64-bit ids of 0, the shape the mailbox sends for empty
    // tabs. False means the handler leaves this packet to another one.
    std::vector<uint8_t> unknown = Wire().U16(0x0ac0).Zeros(24).bytes;
    EXPECT_FALSE(veltest::MailRequest(unknown, &out, &log)) << "the list requests are the feature office's";
}

TEST_F(MailWindows, TheComposeWindowsAttachmentsAnswerTheMouse) {
    Receive({MailComposeOpen("Tova", 1)});
    auto* compose = dynamic_cast<UIZizozComposeWnd*>(g_windowMgr.GetWindow(264));
    ASSERT_NE(compose, nullptr);
    // The server's answer to an attached item fills the game state's slots, which tell the window.
    Receive({MailItemAttached(0, 4, 2, 501, 120)});
    ASSERT_EQ(compose->m_attachments.size(), 1u);
    const std::string name = compose->m_attachments[0].GetDisplayName();

    // Slot 0's icon lies at (30, 309); slot 1 is empty.
    vel::test::HoverAt(compose, 40, 320);
    EXPECT_EQ(Balloon(), name);
    EXPECT_EQ(compose->m_hoverSlot, 0);
    vel::test::RightClickAt(compose, 74, 320);
    EXPECT_EQ(WindowMgrSpy::Window(12), nullptr) << "nothing in slot 1";
    vel::test::RightClickAt(compose, 40, 320);
    SpyWindow* description = WindowMgrSpy::Window(12);
    ASSERT_NE(description, nullptr);
    ASSERT_EQ(description->m_msgs.size(), 1u);
    EXPECT_EQ(description->m_msgs[0].msg, 24);

    // A press on the slot carries the attachment off as a mail drag of its whole count.
    int x = 40, y = 320;
    compose->LocalToScreen(&x, &y);
    vel::test::MouseAt(x, y, CMouse::BUTTON_PRESSED);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 15);
    EXPECT_EQ(mode->m_dragInfo.m_amount, 2);
    vel::test::MouseAt(x, y, CMouse::BUTTON_RELEASED);
    vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
    // Clears what is left of the mail drag, so the title bar drag below starts with nothing
    // carried.
    mode->m_dragInfo.Reset();

    // The title bar carries the window.
    const int x0 = compose->m_x, y0 = compose->m_y;
    // The window moves by the distance between the two points: from (60, 8) to (100, 28) is 40
    // right and 20 down.
    vel::test::DragAt(compose, 60, 8, 100, 28);
    EXPECT_EQ(std::make_pair(compose->m_x, compose->m_y), std::make_pair(x0 + 40, y0 + 20));
}

TEST_F(MailWindows, TheComposeWindowShowsTheMailsWeightAsTheServerCountsIt) {
    // The player's own weight differs from every weight the mail takes on. Showing the wrong one
    // would fail, and so would adding the mail's weight to it.
    g_walletState.m_weight = 350;
    Receive({MailComposeOpen("Tova", 1)});
    auto* compose = dynamic_cast<UIZizozComposeWnd*>(g_windowMgr.GetWindow(264));
    ASSERT_NE(compose, nullptr);
    // The grey text pixels left of the limit, ending at x 244 on the line at y 316.
    constexpr uint32_t kGrey = 0x737373;
    // Collects the positions of the grey pixels in the strip where the number stands. The top byte
    // is masked off, so only the colour counts.
    const auto greyMask = [](UIWindow& w) {
        std::vector<int> at;
        for (int y = 312; y < 332; ++y)
            for (int x = 150; x < 244; ++x)
                if ((w.m_dc->GetPixels()[y * w.m_w + x] & 0xFFFFFF) == kGrey)
                    at.push_back(y * w.m_w + x);
        return at;
    };
    // The window is invalidated first so that it is really drawn again and the mask does not come
    // from an older picture.
    const auto shown = [&] {
        compose->InvalidateAll();
        compose->DrawTree(false);
        return greyMask(*compose);
    };
    // Draws the expected number on a blank white window of the same size. Positions are stored as
    // y * width + x, so the two masks are comparable only while both widths agree.
    const auto number = [&](const char* text) {
        UIWindow plain;
        plain.Create(compose->m_w, compose->m_h);
        plain.ClearBitmap(0xFFFFFFFF);
        plain.TextOutRight(244, 316, text, 0, 0, 11, kGrey, 0);
        return greyMask(plain);
    };
    // Makes sure the reference has any grey at all. Two empty masks would be equal and let every
    // comparison below pass.
    ASSERT_FALSE(number("120").empty());
    EXPECT_EQ(shown(), number("0"));
    Receive({MailItemAttached(0, 4, 2, 501, 120)});
    EXPECT_EQ(shown(), number("120"));
    EXPECT_EQ(g_walletState.m_weight, 350) << "the player's own weight stays";
    Receive({MailAttachResult(1, 4, 1, 60)});
    EXPECT_EQ(shown(), number("60"));
    // A refused mail takes its attachments back: the draft weighs nothing.
    Receive({MailSendResult(1)});
    EXPECT_EQ(g_shopState.CountAttachments(), 0);
    EXPECT_EQ(shown(), number("0"));
    EXPECT_EQ(g_walletState.m_weight, 350);
}

TEST_F(MailWindows, TheComposeWindowsDiruIsGroupedWhileItIsBeingTyped) {
    Receive({MailComposeOpen("Tova", 1)});
    auto* compose = dynamic_cast<UIZizozComposeWnd*>(g_windowMgr.GetWindow(264));
    ASSERT_NE(compose, nullptr);
    // The click gives the edit the focus, on which the grouping depends.
    vel::test::ClickAt(compose->m_diruEdit, 20, 5);
    ASSERT_EQ(g_windowMgr.GetFocus(), compose->m_diruEdit);
    compose->m_diruEdit->SetText("1234567");
    // Grouping takes place in this pass, not in SetText. The amount is still read as 1234567
    // although the text now contains commas.
    g_windowMgr.ProcessWindows();
    EXPECT_STREQ(compose->m_diruEdit->GetText(), "1,234,567");
    EXPECT_EQ(compose->GetDiruAmount(), 1234567);
    // Away from the edit the text is left as it stands.
    g_windowMgr.SetFocus(compose->m_bodyEdit);
    compose->m_diruEdit->SetText("7654321");
    g_windowMgr.ProcessWindows();
    EXPECT_STREQ(compose->m_diruEdit->GetText(), "7654321");
}

TEST_F(MailWindows, TheMailboxAndTheReaderAnswerTheMouse) {
    for (int64_t id : {40, 30, 20})
        Mgr().m_mailLists[0].emplace(id, Mail("mail " + std::to_string(id)));
    g_windowMgr.MakeWindow(263);
    UIZizozInboxWnd* inbox = Inbox();
    ASSERT_NE(inbox, nullptr);
    Mgr().m_isListComplete = 1;
    // Drops the request sent on opening, so the later checks for silence cover only the mouse
    // actions.
    Sent();
    // The sender radio takes the check from the title radio.
    vel::test::ClickAt(inbox->m_searchSenderRadio, 5, 5);
    EXPECT_EQ(inbox->m_searchSenderRadio->m_state, 1);
    EXPECT_EQ(inbox->m_searchTitleRadio->m_state, 0);

    // A double click on the list changes nothing; an item dropped on it only ends the drag.
    vel::test::DoubleClickAt(inbox, 150, 250);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(g_windowMgr.GetWindow(265), nullptr);
    mode->m_dragInfo.m_kind = 1;
    mode->m_dragInfo.m_index = 4;
    mode->m_dragInfo.m_amount = 1;
    // DropAt takes screen coordinates, hence the window's position is added. It has to report the
    // drop as handled, end the drag by setting the kind to 0 and send nothing.
    ASSERT_TRUE(g_windowMgr.DropAt(inbox->m_x + 150, inbox->m_y + 250, &mode->m_dragInfo));
    EXPECT_EQ(mode->m_dragInfo.m_kind, 0);
    EXPECT_TRUE(Sent().empty());
    // The title bar carries the mailbox.
    const int x0 = inbox->m_x, y0 = inbox->m_y;
    vel::test::DragAt(inbox, 100, 8, 130, 18);
    EXPECT_EQ(std::make_pair(inbox->m_x, inbox->m_y), std::make_pair(x0 + 30, y0 + 10));

    UIZizozContentsWnd* reader = OpenGoodsMail(77);
    ASSERT_NE(reader, nullptr);
    // The diru line: "500 Diru" in grey at (50, 350), gone once the diru is handed over.
    const auto greyPixels = [reader] {
        reader->InvalidateAll();
        reader->DrawTree(false);
        int n = 0;
        for (int y = 346; y < 366; ++y)
            for (int x = 50; x < 200; ++x)
                n += (reader->m_dc->GetPixels()[y * reader->m_w + x] & 0xFFFFFF) == 0x737373;
        return n;
    };
    EXPECT_GT(greyPixels(), 0);
    Receive({MailTaken(0x09f2, 77, 0, 0)});
    EXPECT_EQ(greyPixels(), 0);
    const int rx = reader->m_x, ry = reader->m_y;
    // Dragging from (100, 8) to (80, 48) moves the reader 20 to the left and 40 down, so a
    // negative direction is covered as well.
    vel::test::DragAt(reader, 100, 8, 80, 48);
    EXPECT_EQ(std::make_pair(reader->m_x, reader->m_y), std::make_pair(rx - 20, ry + 40));
}
