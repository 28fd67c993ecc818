// The question boxes: each fill, each answer and what it closes, the trade request's code line,
// the equip packet the bind-on-equip box sends itself, and their records restored.
#include "TalkFixture.h"

#include "Packets.h"
#include "net/Connection.h"
#include "ui/controls/UITextViewer.h"
#include "ui/windows/frame/StateRecord.h"
#include "ui/windows/talk/AcceptDialogs.h"

namespace talktest {
namespace {

// The boxes share one pattern: a fill message hands over the ids and names, then message 6 with
// 161 for OK or 162 for cancel makes the box answer and close. The helpers read the question shown
// and the windows left open.
class RequestDialogs : public TalkWndTest {
  protected:
    /// The viewer's lines run together.
    static std::string ViewerText(UIWindow* w) {
        // The request boxes are reached through this base class, which holds their viewer. A
        // window of another class gives an empty text and not a null access.
        auto* dialog = dynamic_cast<UIChooseSellBuyWnd*>(w);
        std::string text;
        if (dialog && dialog->m_textViewer)
            for (const std::string& line : dialog->m_textViewer->m_items)
                text += line;
        return text;
    }
    /// The ids of the windows open now.
    std::set<int> OpenIds(std::initializer_list<int> ids) {
        // Windows closed by an answer are cleared away first, so that they do not count as open.
        g_windowMgr.ProcessDeadWindows();
        std::set<int> open;
        for (int id : ids)
            if (g_windowMgr.GetWindow(id))
                open.insert(id);
        return open;
    }
};

TEST_F(RequestDialogs, EachDialogAnswersAndClosesAsItsRowSays) {
    const std::string name = "Bryn";
    // One row is one press. The fill and its arguments go in, and the messages sent and the
    // windows closed must match the row completely, so an extra message or an extra closed window
    // fails too.
    struct Case {
        int window, fill;
        intptr_t a, b, c; ///< a text argument is marked by kName
        int button;
        std::set<int> closed;                     ///< of the windows asked about
        std::vector<std::vector<intptr_t>> modes; ///< message, then its arguments a, b, c
        bool recorded;
    };
    // The table cannot hold the name's address as a constant, so this value stands in for it and
    // is swapped for the pointer just before the fill. No real argument may be -7.
    constexpr intptr_t kName = -7;
    // For many boxes 161 and 162 differ in one argument: 35 answers 60 with 1 or 0, and 32 answers
    // 50 with 3 or 4. Cancel on 119 and 163 closes the box and sends nothing. Box 105 appears here
    // with cancel alone, as its OK asks a second question first.
    const Case cases[] = {
        {32, 50, kName, 0, 0, 161, {32}, {{50, 3, 0, 0}}, true},
        {32, 50, kName, 0, 0, 162, {32}, {{50, 4, 0, 0}}, true},
        {35, 56, 9001, kName, 0, 161, {35}, {{60, 9001, 1, 0}}, true},
        {35, 56, 9001, kName, 0, 162, {35}, {{60, 9001, 0, 0}}, true},
        {70, 73, 77, kName, 0, 161, {70, 212, 213, 214}, {{114, 77, 1, 0}}, true},
        {70, 73, 77, kName, 0, 162, {70}, {{114, 77, 0, 0}}, true},
        {104, 90, 55, kName, 0, 161, {104}, {{168, 55, 1, 0}}, false},
        {105, 91, 56, kName, 0, 162, {105}, {{174, 56, 0, 0}}, true},
        {109, 95, 2001, 3001, kName, 161, {109}, {{176, 2001, 3001, 1}}, true},
        {119, 91, 10, 0, 0, 161, {119}, {{191, 10, 0, 0}}, true},
        {119, 91, 3, 0, 0, 162, {119}, {}, true},
        {163, 91, 4, 0, 0, 161, {160, 161, 163}, {{265, 0, 0, 0}}, false},
        {163, 91, 4, 0, 0, 162, {163}, {}, false},
    };
    for (const Case& c : cases) {
        mode.sent.clear();
        // These windows are opened for every case, so a box that should leave them alone is
        // checked as well as one that closes them: OK on 70 takes 212 to 214 with it, and OK on
        // 163 takes 160 and 161.
        for (int id : {160, 161, 212, 213, 214})
            g_windowMgr.MakeWindow(id);
        UIWindow* w = g_windowMgr.MakeWindow(c.window);
        ASSERT_NE(dynamic_cast<UIExchangeAcceptWnd*>(w), nullptr) << c.window;
        auto arg = [&](intptr_t v) { return v == kName ? reinterpret_cast<intptr_t>(name.c_str()) : v; };
        w->SendMsg(nullptr, c.fill, arg(c.a), arg(c.b), arg(c.c), 0);
        w->SendMsg(nullptr, 6, c.button, 0, 0, 0);
        std::vector<std::vector<intptr_t>> sent;
        for (const auto& s : mode.sent)
            sent.push_back({s.msg, s.a, s.b, s.c});
        EXPECT_EQ(sent, c.modes) << c.window << " " << c.button;
        const std::set<int> asked = {c.window, 160, 161, 212, 213, 214};
        // What should remain is worked out by taking the row's closed windows from all those asked
        // about. The list given to OpenIds below has to name the same ids.
        std::set<int> stillOpen = asked;
        for (int id : c.closed)
            stillOpen.erase(id);
        EXPECT_EQ(OpenIds({c.window, 160, 161, 212, 213, 214}), stillOpen) << c.window << " " << c.button;
        g_windowMgr.RemoveAllWindows();
    }
}

TEST_F(RequestDialogs, TheTradeRequestShowsTheRequesterAndItsCode) {
    // The digits become letters one by one: 1020304 gives O R H R U R T, with 1 as O, 0 as R, 2 as
    // H, 3 as U and 4 as T. Number 0 and the levels 0 and 100 leave the second line out. Service
    // 12 writes "Nv." for the level, and service 6 drops the code but keeps the level.
    struct Case {
        int32_t number, level, service;
        std::string second;
    } cases[] = {
        {1020304, 50, 0, "PN : ORHRURT     Lv.50"},
        {10203, 45, 12, "PN : ORHRU     Nv.45"},
        {10203, 45, 6, "     Lv.45"},
        {10203, 0, 0, ""},
        {10203, 100, 0, ""},
        {0, 50, 0, ""},
        // A tenth digit has no letter: the hundred-millions place is the highest written.
        {1234567890, 9, 0, "PN : HUTNASEWR     Lv.9"},
    };
    for (const Case& c : cases) {
        // The service type has to be set before the request is filled in, because the line is
        // built at that moment.
        g_serviceType = c.service;
        UIWindow* w = g_windowMgr.MakeWindow(32);
        Text(w, 50, "Ann", c.number, c.level);
        const std::string first = "(Ann)" + K(93);
        EXPECT_EQ(ViewerText(w), first + c.second) << c.number;
        g_windowMgr.RemoveAllWindows();
    }
    g_serviceType = 0;
}

TEST_F(RequestDialogs, AdoptionAsksTwiceBeforeAnsweringYes) {
    UIWindow* first = g_windowMgr.MakeWindow(105);
    first->SendMsg(nullptr, 91, 56, reinterpret_cast<intptr_t>("Mira"), 0, 0);
    first->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_TRUE(mode.sent.empty()) << "the first OK only asks again";
    // The second question is a window of its own, 110, opened by the first box's OK.
    UIWindow* second = g_windowMgr.GetWindow(110);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ViewerText(second), K(2965));
    second->SendMsg(nullptr, 6, 161, 0, 0, 0);
    ASSERT_EQ(mode.sent.size(), 1u);
    EXPECT_EQ(mode.sent[0].msg, 174);
    // The id 56 was given to the first box alone, so it must have been passed on to the second for
    // the answer to carry it.
    EXPECT_EQ(mode.sent[0].a, 56);
    EXPECT_EQ(mode.sent[0].b, 1);
    EXPECT_EQ(OpenIds({105, 110}), std::set<int>{});
}

TEST_F(RequestDialogs, TheBindOnEquipBoxSendsTheEquipPacketItself) {
    nettest::Peer peer;
    // The box writes to the live connection, so a local peer has to be connected and accepted
    // before the button is pressed.
    ASSERT_TRUE(CVelConnection::GetInstance().Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    UIWindow* w = g_windowMgr.MakeWindow(138);
    w->SendMsg(nullptr, 91, 5, 16, 0, 0);
    EXPECT_EQ(ViewerText(w), K(1327));
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // The packet waits in the connection until it is polled; without this the peer would have
    // nothing to read.
    CVelConnection::GetInstance().Poll();
    // Eight bytes: the packet's number in two, the item's index 5 in two and the place 16 in four,
    // both taken from the fill above.
    const std::vector<uint8_t> expected = nettest::Wire().U16(0x0998).U16(5).U32(16).bytes;
    EXPECT_EQ(peer.Read(expected.size(), 500), expected);
    EXPECT_TRUE(mode.sent.empty());
    EXPECT_EQ(OpenIds({138}), std::set<int>{});
    // The connection is a singleton, so it is closed here and not left to the next test.
    CVelConnection::GetInstance().Disconnect();
}

TEST_F(RequestDialogs, NamesComeBackFromTheRecords) {
    g_serviceType = 0;
    UIWindow* trade = g_windowMgr.MakeWindow(32);
    // Number and level are 0, so no code line follows the question and the text is just "(Tova)"
    // and the question.
    Text(trade, 50, "Tova", 0, 0);
    const std::vector<uint8_t> records = trade->GetStateRecords();
    g_windowMgr.RemoveAllWindows();
    UIWindow* again = g_windowMgr.MakeWindow(32);
    again->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(records.data()),
                   static_cast<intptr_t>(records.size()), 0, 0);
    // The record keeps the text less the length of "()" and the question.
    EXPECT_EQ(ViewerText(again), "((Tov)" + K(93));
    EXPECT_EQ(mode.m_exchangePartnerName, "(Tov");

    // A text shorter than the question it is said to end with keeps nothing rather than reading
    // before its start; a longer one never past its end.
    auto* friendBox = dynamic_cast<UIExchangeAcceptWnd*>(g_windowMgr.MakeWindow(109));
    friendBox->m_textViewer->ClearItems();
    friendBox->m_textViewer->SendMsg(nullptr, 29, reinterpret_cast<intptr_t>("short"), 38, 0, 0);
    // Five characters less the question's length would be negative, and as an unsigned size that
    // would become a huge count.
    EXPECT_EQ(friendBox->NameRecordText(), "");
    const std::string longText(400, 'x');
    auto* party = dynamic_cast<UIExchangeAcceptWnd*>(g_windowMgr.MakeWindow(35));
    party->m_textViewer->ClearItems();
    party->m_textViewer->SendMsg(nullptr, 29, reinterpret_cast<intptr_t>(longText.c_str()), 38, 0, 0);
    EXPECT_LE(party->NameRecordText().size(), 259u);

    // The star place's kind: its one byte, or four, come back.
    for (uint32_t width : {1u, 4u}) {
        const uint32_t kind = 10;
        std::vector<uint8_t> star = MakeStateRecord(21700, nullptr, 0);
        // With a width of 1 just the first byte of kind is copied, which holds the 10 on a
        // little-endian machine.
        AppendStateRecord(star, MakeStateRecord(21702, &kind, width));
        AppendStateRecord(star, MakeStateRecord(21701, nullptr, 0));
        auto* place = dynamic_cast<UIStarPlaceAcceptWnd*>(g_windowMgr.MakeWindow(119));
        place->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(star.data()),
                       static_cast<intptr_t>(star.size()), 0, 0);
        EXPECT_EQ(place->m_placeIndex, 10);
        EXPECT_EQ(ViewerText(place), K(1263));
        // Kept again in its one byte.
        std::vector<uint8_t> kept = MakeStateRecord(21700, nullptr, 0);
        AppendStateRecord(kept, MakeStateRecord(21702, &kind, 1));
        AppendStateRecord(kept, MakeStateRecord(21701, nullptr, 0));
        // Whichever width was read, the window writes its own records with the one-byte form.
        EXPECT_EQ(place->GetStateRecords(), kept) << width;
        g_windowMgr.RemoveAllWindows();
    }
}

// The shop choice hides itself after an answer and is not destroyed, so its window can still
// receive a press. The check on m_show keeps a second press from sending another answer for the
// same talk.
TEST_F(RequestDialogs, TheShopChoiceAnswersOnlyWhileShown) {
    UIWindow* w = g_windowMgr.MakeWindow(25);
    w->SendMsg(nullptr, 28, 110077, 0, 0, 0);
    EXPECT_EQ(ViewerText(w), K(92));
    w->SendMsg(nullptr, 6, 201, 0, 0, 0);
    ASSERT_EQ(mode.sent.size(), 1u);
    EXPECT_EQ(mode.sent[0].msg, 38);
    EXPECT_EQ(mode.sent[0].a, 110077);
    EXPECT_EQ(w->m_show, 0);
    w->SendMsg(nullptr, 6, 162, 0, 0, 0);
    EXPECT_EQ(mode.sent.size(), 1u) << "a hidden choice answers nothing";
}

} // namespace
} // namespace talktest
