// The timed-sale tool made by id: which fields stop a registration, the start and end it logs
// across the year's end, and what a failed search leaves usable.
#include "DialogTexts.h"

#include "Packets.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "state/GameStateIdentity.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/windows/dialogs/UIBargainSaleToolWnd.h"

#include <string>

namespace talktest {
namespace {

using Tool = UIBargainSaleToolWnd;

// Message 64 plays the server's answers: 0 is a search result with item and price, 1 a
// registration, 2 a deletion whose next value is 0 when done. Requests are read from held, whose
// Sent() empties it.
class BargainSaleTool : public TalkWndTest {
  protected:
    void SetUp() override {
        TalkWndTest::SetUp();
        LoadDialogTexts(folder);
        real.insert(252);
        g_identityState.m_accountId = 2000001;
        // A summer day: the sale starts in the same year.
        plat::SetManualWallClock(1782900000);
        ASSERT_TRUE(held.Connect(peer));
    }
    void TearDown() override {
        CVelConnection::GetInstance().Disconnect();
        // The manual clock outlives the test, so it is set back here.
        plat::SetManualWallClock(0);
        TalkWndTest::TearDown();
    }
    /// The tool with "Ember Feather" found as item 501 at 30.
    Tool* Found() {
        auto* w = Make<Tool>(252);
        if (!w)
            return nullptr;
        w->m_nameEdit->SetText("Ember Feather");
        w->SendMsg(nullptr, 64, 0, 501, 30, 0);
        return w;
    }
    static void Fill(Tool* w, std::initializer_list<const char*> values) {
        // Values go in the order count, month, day, hour, minute, hours. A shorter list leaves the
        // remaining fields as they were; a longer one would run past m_edits.
        int i = 0;
        for (const char* v : values)
            w->m_edits[static_cast<size_t>(i++)]->SetText(v);
    }
    static std::vector<std::string> TakeLog(Tool* w) {
        // Reading also empties the log, so each check sees only what came after the previous one.
        std::vector<std::string> lines = w->m_log->m_items;
        w->m_log->ClearItems();
        return lines;
    }
    /// The log's lines as one text: the log breaks a long line without dropping a byte.
    static std::string TakeText(Tool* w) {
        std::string text;
        for (const std::string& line : TakeLog(w))
            text += line;
        return text;
    }
    nettest::Peer peer;
    nettest::HeldSends held;
};

// A count or a length of zero has its own message, an empty field another, and a value out of its
// range a third: month 13, day 0, hour 24 and minute 60 all give 2510. The focus moves to the
// field at fault.
TEST_F(BargainSaleTool, EachBadFieldStopsTheRegistrationAtItself) {
    struct Case {
        std::initializer_list<const char*> fields; // count, month, day, hour, minute, hours
        int msg, field;
    } cases[] = {
        {{"0", "12", "31", "23", "0", "2"}, 2508, Tool::kCount},
        {{"5", "", "31", "23", "0", "2"}, 2509, Tool::kMonth},
        {{"5", "13", "31", "23", "0", "2"}, 2510, Tool::kMonth},
        {{"5", "12", "0", "23", "0", "2"}, 2510, Tool::kDay},
        {{"5", "12", "31", "24", "0", "2"}, 2510, Tool::kHour},
        {{"5", "12", "31", "23", "60", "2"}, 2510, Tool::kMinute},
        {{"5", "12", "31", "23", "", "2"}, 2509, Tool::kMinute},
        {{"5", "12", "31", "23", "0", "0"}, 2511, Tool::kHours},
    };
    auto* w = Found();
    ASSERT_NE(w, nullptr);
    TakeLog(w);
    // One window serves all cases, since a refusal leaves the tool open for another try and Fill
    // overwrites all six fields.
    for (const Case& c : cases) {
        Fill(w, c.fields);
        w->SendMsg(nullptr, 6, Tool::kAddId, 0, 0, 0);
        EXPECT_EQ(TakeText(w), GetMsgString(c.msg)) << c.msg << " " << c.field;
        EXPECT_EQ(g_windowMgr.GetFocus(), w->m_edits[static_cast<size_t>(c.field)]) << c.msg;
        EXPECT_TRUE(held.Sent().empty());
    }
}

// 23 + 2 = 25, so the end is 1:00 of the next day, which is already in January.
TEST_F(BargainSaleTool, ASaleFromTheLastHourOfTheYearEndsInTheNext) {
    auto* w = Found();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_itemNumberText->m_fullText, "501");
    EXPECT_EQ(w->m_addButton->m_disabled, 0);
    Fill(w, {"5", "12", "31", "23", "0", "2"});
    w->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter registers
    const std::vector<uint8_t> sent = held.Sent();
    // The request is 2 + 4 + 2 + 4 + 4 + 2 = 18 bytes. The start time lies at offset 12, lowest
    // byte first; the length is asserted before those bytes are read.
    ASSERT_EQ(sent.size(), 18u);
    const uint32_t start = static_cast<uint32_t>(sent[12] | sent[13] << 8 | sent[14] << 16 | sent[15] << 24);
    EXPECT_EQ(sent, nettest::Wire().U16(0x0a3d).U32(2000001).U16(501).U32(5).U32(start).U16(2).bytes);
    // The start was copied from the request into the expected bytes above, so it is judged here on
    // its own.
    const plat::DateTime at = plat::LocalTimeOf(start);
    EXPECT_EQ((std::vector<int>{at.year, at.month, at.day, at.hour, at.minute, at.second}),
              (std::vector<int>{plat::LocalTime().year, 12, 31, 23, 0, 0}));
    w->SendMsg(nullptr, 64, 1, 0, 0, 0);
    std::vector<std::string> log = TakeLog(w);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), GetMsgString(2515));
    // The log breaks long lines: the sale's line is read whole, without its blanks.
    log.pop_back();
    // A wrapped line may break at a blank, so blanks are dropped from both the log and the
    // expected text.
    const auto squeezed = [](std::string text) {
        std::erase(text, ' ');
        return text;
    };
    std::string joined;
    for (const std::string& line : log)
        joined += squeezed(line);
    EXPECT_NE(joined.find("EmberFeather/Price:30c/"), std::string::npos) << joined;
    EXPECT_NE(joined.find(squeezed(plat::codepage::K("12월:31일:23시:0분 ~ 1월:1일:1시:0분"))),
              std::string::npos)
        << joined;
    EXPECT_EQ(w->m_edits[Tool::kCount]->m_disabled, 1) << "a registered sale locks its fields";
    EXPECT_EQ(w->m_deleteButton->m_disabled, 0);
}

TEST_F(BargainSaleTool, AFailedSearchClearsAndLocksAllButTheName) {
    auto* w = Found();
    ASSERT_NE(w, nullptr);
    Fill(w, {"5", "12", "31", "23", "0", "2"});
    // Item number 0 says that nothing was found.
    w->SendMsg(nullptr, 64, 0, 0, 0, 0);
    EXPECT_EQ(TakeText(w), GetMsgString(2513));
    EXPECT_EQ(w->m_itemNumberText->m_fullText, "");
    for (UIEditCtrl* edit : w->m_edits) {
        EXPECT_STREQ(edit->GetText(), "");
        EXPECT_EQ(edit->m_disabled, 1);
    }
    EXPECT_EQ(w->m_nameEdit->m_disabled, 0);
    EXPECT_EQ(g_windowMgr.GetFocus(), w->m_nameEdit);
    EXPECT_EQ((std::vector<int>{w->m_addButton->m_disabled, w->m_deleteButton->m_disabled}),
              (std::vector<int>{1, 1}));
    // The search asks by the name's bytes; an empty name asks nothing.
    w->SendMsg(nullptr, 6, Tool::kSearchId, 0, 0, 0);
    EXPECT_EQ(held.Sent(),
              nettest::Wire().U16(0x09ac).U16(8 + 13).U32(2000001).Text("Ember Feather", 13).bytes);
    w->m_nameEdit->SetText("");
    w->SendMsg(nullptr, 6, Tool::kSearchId, 0, 0, 0);
    EXPECT_TRUE(held.Sent().empty());
    EXPECT_EQ(TakeText(w), GetMsgString(2512));
    // Closing asks the server, which closes the window.
    w->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_EQ(held.Sent(), nettest::Wire().U16(0x09bc).U32(2000001).bytes);
    EXPECT_TRUE(IsOpen(252));
}

TEST_F(BargainSaleTool, DeletingAsksByTheShownNumberAndADoneAnswerStartsOver) {
    auto* w = Found();
    ASSERT_NE(w, nullptr);
    Fill(w, {"5", "12", "31", "23", "0", "2"});
    w->SendMsg(nullptr, 64, 1, 0, 0, 0); // registered
    TakeLog(w);
    w->SendMsg(nullptr, 6, Tool::kDeleteId, 0, 0, 0);
    EXPECT_EQ(held.Sent(), nettest::Wire().U16(0x09b0).U32(2000001).U16(501).bytes);

    // A failed delete only says so.
    w->SendMsg(nullptr, 64, 2, 1, 0, 0);
    EXPECT_EQ(TakeText(w), GetMsgString(2518));
    EXPECT_EQ(w->m_itemNumberText->m_fullText, "501");
    EXPECT_EQ(w->m_deleteButton->m_disabled, 0);

    // A done delete names the item and leaves only the name and the search usable.
    w->SendMsg(nullptr, 64, 2, 0, 0, 0);
    std::string expected = GetMsgString(2519);
    // The text must hold a "%s": were it absent, find would return npos and replace would throw.
    expected.replace(expected.find("%s"), 2, "Ember Feather");
    EXPECT_EQ(TakeText(w), expected);
    EXPECT_STREQ(w->m_nameEdit->GetText(), "");
    EXPECT_EQ(w->m_itemNumberText->m_fullText, "");
    for (UIEditCtrl* edit : w->m_edits) {
        EXPECT_STREQ(edit->GetText(), "");
        EXPECT_EQ(edit->m_disabled, 1);
    }
    EXPECT_EQ((std::vector<int>{w->m_addButton->m_disabled, w->m_deleteButton->m_disabled}),
              (std::vector<int>{1, 1}));
    // The price and start time behind the fields are cleared too, so nothing of the deleted sale
    // is left for the next one.
    EXPECT_EQ(w->m_price, 0);
    EXPECT_EQ(w->m_startTime, 0);
}

} // namespace
} // namespace talktest
