// Every talk, request, trade, menu, whisper and party window drawn as it goes on the screen, one
// golden picture each.
#include "TalkFixture.h"
#include "WindowPicture.h"

#include "data/tables/ItemTables.h"
#include "state/GameStateEquip.h"
#include "state/GameStateParty.h"
#include "state/GameStateShops.h"
#include "ui/windows/menu/UIMenuWnd.h"
#include "ui/windows/talk/UIExchangeWnd.h"
#include "ui/windows/talk/UIPartyWnds.h"

#include <functional>

namespace talktest {
namespace {

namespace golden = vel::test::golden;

// Draws each window off the manager and compares the result with a stored PNG. Each table case
// makes one window by id, lets its fill function send the messages and set the global state that
// the picture needs, matches the composed picture against the file named after the case, and
// clears the manager for the next one. The leader's party form is drawn after the table, because
// its party state has to be in place before the window is made. Item names and party state are
// process-wide, so the test resets both at the end.
class TalkGolden : public TalkWndTest {
  protected:
    void SetUp() override {
        TalkWndTest::SetUp();
        // The base class's factory looks an id up in this set at the moment a window is made, so
        // adding ids after its SetUp still works. An id left out would yield a SpyWindow, and the
        // spy would be drawn instead of the real window.
        real.insert({9, 18, 53, 207, 208, 260});
    }
    // The text travels as a pointer packed into the first argument, so it must stay valid for the
    // whole call.
    static void Send(UIWindow* w, int msg, const char* text, intptr_t b = 0, intptr_t c = 0) {
        w->SendMsg(nullptr, msg, reinterpret_cast<intptr_t>(text), b, c, 0);
    }
};

TEST_F(TalkGolden, EveryWindowDrawsItsPicture) {
    // The choose_hidden case captures this string by reference, so it has to live until the loop
    // has run. Text 666 is converted to the client's code page first, as the table holds UTF-8.
    const std::string hidden = "Rusty Knife" + K(666);
    ItemDescTable()[501].identifiedName = "Healing Draught";
    ItemDescTable()[1201].identifiedName = "Velmor Blade";
    struct Case {
        const char* name;
        int id;
        std::function<void(UIWindow*)> fill;
    };
    const Case cases[] = {
        {"say_next", 16,
         [](UIWindow* w) {
             Send(w, 26, "[Velmor Guide]\nWelcome to Velmor, traveller. The market is open.", 77, 38);
             w->SendMsg(nullptr, 25, 0, 0, 0, 0);
         }},
        {"choose_hidden", 17,
         [&](UIWindow* w) {
             Send(w, 27, "Buy");
             Send(w, 27, hidden.c_str());
             Send(w, 27, "Leave");
         }},
        {"warp", 39,
         [](UIWindow* w) {
             Send(w, 27, "Random");
             Send(w, 27, "cancel");
         }},
        {"sellbuy", 25, [](UIWindow*) {}},
        {"number", 56, [](UIWindow*) {}},
        {"text", 100, [](UIWindow*) {}},
        {"trade_request", 32, [](UIWindow* w) { Send(w, 50, "Bryn", 1020304, 50); }},
        {"party_invite", 35,
         [](UIWindow* w) { w->SendMsg(nullptr, 56, 9, reinterpret_cast<intptr_t>("Meadow"), 0, 0); }},
        {"friend", 109,
         [](UIWindow* w) { w->SendMsg(nullptr, 95, 1, 2, reinterpret_cast<intptr_t>("Tova"), 0); }},
        {"star_place", 119, [](UIWindow* w) { w->SendMsg(nullptr, 91, 10, 0, 0, 0); }},
        {"trade_locked", 31,
         [](UIWindow* w) {
             Send(w, 50, "Bryn", 150900, 42);
             // Even slots get item 501 and odd ones 1201, with counts rising from 1 to 10, so
             // neighbouring rows differ in both name and number: slot 0 holds one 501 and slot 9
             // ten 1201.
             for (size_t i = 0; i < 10; ++i) {
                 g_equipState.m_exchangeSlots[i].SetItemId(i % 2 ? 1201 : 501);
                 g_equipState.m_exchangeSlots[i].m_count = static_cast<int>(i) + 1;
                 g_equipState.m_exchangeSlots[i].m_isIdentified = 1;
             }
             g_equipState.m_exchangeOtherSlots[0].SetItemId(501);
             g_equipState.m_exchangeOtherSlots[0].m_count = 11;
             g_equipState.m_exchangeOtherSlots[0].m_isIdentified = 1;
             g_shopState.m_exchangeMoney = 1234567;
             // The slots and the money are filled before this message, and the window's own item
             // list is read right after it; front() below needs that list to be non-empty.
             w->SendMsg(nullptr, 23, 0, 0, 0, 0);
             // An eleventh item offered takes no row.
             auto* trade = dynamic_cast<UIExchangeWnd*>(w);
             trade->m_ownItems.push_back(trade->m_ownItems.front());
             // This message locks the player's own side and the next one the partner's, so the
             // picture shows the state in which the exchange button is out.
             w->SendMsg(nullptr, 51, 0, 0, 0, 0);
             w->SendMsg(nullptr, 52, 0, 0, 0, 0);
         }},
        {"menu_separator", 18,
         [](UIWindow* w) {
             Send(w, 31, "Whisper");
             w->SendMsg(nullptr, 72, 0, 0, 0, 0);
             Send(w, 31, "Trade");
             w->SendMsg(nullptr, 30, 0, 0, 0, 0);
             // The hovered row is set by hand because the fixture parks the mouse at -10000,
             // -10000 and no input pass runs here.
             dynamic_cast<UIMenuWnd*>(w)->m_hovered = 3;
         }},
        {"party_options", 53, [](UIWindow*) {}},
        {"party_create", 207, [](UIWindow*) {}},
        {"party_invitation", 208, [](UIWindow*) {}},
        {"list_prompt", 9, [](UIWindow*) {}},
    };
    for (const Case& c : cases) {
        UIWindow* w = g_windowMgr.MakeWindow(c.id);
        ASSERT_NE(w, nullptr) << c.name;
        c.fill(w);
        EXPECT_TRUE(golden::MatchesGolden(std::string("ui/windows/talk/golden/") + c.name + ".png",
                                          golden::ComposedPicture(*w), golden::UsedFontFiles()))
            << c.name;
        g_windowMgr.RemoveAllWindows();
    }

    // The leader's settings form: the party exists and the player leads it.
    CPartyMemberInfo leader;
    g_partyState.m_partyList = {leader};
    // The same id 53 was drawn above as party_options without a party; the member list and this
    // flag must both be set before MakeWindow to get the leader's form.
    g_partyState.m_isPartyLeader = 1;
    UIWindow* settings = g_windowMgr.MakeWindow(53);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->m_h, 245);
    EXPECT_TRUE(golden::MatchesGolden("ui/windows/talk/golden/party_leader.png",
                                      golden::ComposedPicture(*settings), golden::UsedFontFiles()));
    g_windowMgr.RemoveAllWindows();
    g_partyState.m_partyList.clear();
    g_partyState.m_isPartyLeader = 0;
    ClearItemTables();
}

} // namespace
} // namespace talktest
