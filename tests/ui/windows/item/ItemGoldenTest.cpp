// The item windows' pictures, one table: the description window unidentified, with three options,
// a two-slot weapon with a card (and its comparison pane), forged and move-restricted; the card
// description and its pane; the comparison arrows up, equal and down; the money notice; the card
// and NPC pictures; the book in red; the pick lists; the carts; the taming reels; the cash shop on
// page two of an eleven-item tab with an unknown stock. Each is compared with its golden image.
#include "ItemWinFixture.h"

#include "Sprites.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "platform/time/Random.h"
#include "state/GameStateData.h"
#include "state/GameStateItems.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateShops.h"
#include "ui/windows/item/UIBookWnd.h"
#include "ui/windows/item/UICartTamingWnds.h"
#include "ui/windows/item/UIItemCollectionWnd.h"
#include "ui/windows/item/UIItemIdentifyWnd.h"
#include "ui/windows/item/UIItemNoticeWnds.h"
#include "ui/windows/item/UIPictureWnds.h"
#include "ui/windows/item/UInCashWnd.h"

#include <functional>

namespace itemwin {
namespace {

// Draws item windows in fixed states and compares each with its golden image. A table names the
// image, the window id and a callback that fills the window, mostly by messages; the helpers build
// the item records, files and inventory rows those callbacks use. Shop stock, player level, script
// functions and the sprite are prepared once before the loop and shared by the cases. The random
// seed, the inventory and the windows are reset for each case, so a picture does not depend on the
// cases before it.
class ItemPictures : public ItemWinTest {
  protected:
    /// Message 24 shows an item; `pane` 1 shows it as the comparison beside its window.
    static void Show(UIWindow* w, const CItemRecord& item, int pane = 0) {
        w->SendMsg(nullptr, 24, reinterpret_cast<intptr_t>(&item), pane, 0, 1);
    }
    static CItemRecord ThreeOptions() {
        CItemRecord r = Item(kTunic, 4);
        // An option is its index, value and parameter: {2, 12, 1} reads "Attack + 12 against
        // monsters of size 1". The third has a text long enough to wrap.
        r.m_options[0] = {1, 5, 0};
        r.m_options[1] = {2, 12, 1};
        r.m_options[2] = {3, 20, 0};
        return r;
    }
    static CItemRecord SlottedKnife() {
        CItemRecord r = Item(kKnife, 5);
        r.m_refiningLevel = 7;
        // The knife has two slots, so one card shows a filled slot beside an empty one.
        r.m_slot[0] = kCard;
        return r;
    }
    static CItemRecord ForgedKnife() {
        CItemRecord r = Item(kKnife, 5);
        // With 255 here the remaining slots hold forging data instead of cards.
        r.m_slot[0] = 255;
        // The shift binds before the or, giving 0x0F03: 15 in the high byte for the strength, 3 in
        // the low byte for the element.
        r.m_slot[1] = 15 << 8 | 3; // very strong, fire
        r.m_slot[2] = 0x4567;
        r.m_slot[3] = 0x0123;
        return r;
    }
    /// A sprite of one true-colour layer 40 × 100 at (−20, −60) under "npc\bryn".
    void WriteNpcSprite() {
        vel::test::SprFile spr;
        vel::test::SprTrueImage image;
        // The two-pixel darker border makes a shifted or cropped picture differ from the golden
        // image at its edges.
        image.width = 40;
        image.height = 100;
        image.argb.assign(40 * 100, 0xFFC04040u);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 40; ++x)
                if (x < 2 || x >= 38 || y < 2 || y >= 98)
                    image.argb[static_cast<size_t>(y * 40 + x)] = 0xFF402020u;
        spr.trueColour.push_back(image);
        folder.Write("data/sprite/npc/bryn.spr", spr.Bytes());
        // The offset puts the layer from -20 to 19 across and from -60 to 39 down around the
        // sprite's origin.
        folder.Write("data/sprite/npc/bryn.act", vel::test::OneTrueClipAct(-20, -60, 40, 100).Bytes());
    }
    void WriteBook(const std::string& head, int lines) {
        // The head comes before the numbered lines, so a colour code given there stands at the
        // very start of the book.
        std::string text = head;
        for (int i = 1; i <= lines; ++i)
            text += "Line " + std::to_string(i) + " of the chronicle\r\n";
        folder.Write("data/book/1.txt", text);
    }
    /// n items of the limited tab, priced 100, 200, ...; the ninth with an unknown stock.
    static void FillLimitedTab(int n) {
        for (int i = 0; i < n; ++i) {
            // Draughts and knives alternate, starting with a draught, so neighbouring entries
            // differ in picture and name as well as in price.
            CItemRecord r = Item(i % 2 ? kKnife : kDraught, 5);
            r.m_price = 100 * (i + 1);
            r.m_count = i == 8 ? -1 : 5;
            // The expiry is 30 hours, 5 minutes and 9 seconds after the moment of filling, in
            // milliseconds, so the time left does not depend on the day the test runs.
            itemfield::ExpireTime(r) = static_cast<int32_t>(plat::TimeMs() + (30 * 3600 + 5 * 60 + 9) * 1000);
            g_shopState.AddCashShopItem(UInCashWnd::kLimitedTab, r);
        }
    }
    /// Rows from inventory indices 10, 11, ... for the lists that take them.
    static void AddOwnedRows(UIWindow* w, int n, int itemId, int type) {
        for (int i = 0; i < n; ++i) {
            // The item is owned before the message is sent, because message 31 carries only its
            // inventory index here.
            Own(Item(itemId, type, type != 6, 10 + i));
            w->SendMsg(nullptr, 31, 0, 10 + i, 0, 0);
        }
    }
};

TEST_F(ItemPictures, EveryWindowAsItIsDrawn) {
    WriteNpcSprite();
    // The table entry is shared by all knives, so it is set before any window is made.
    ItemDescTable()[kKnife].equipLocation = 2;
    struct Case {
        const char* golden;
        int window;
        // A std::function is needed because the book case captures the fixture to call WriteBook,
        // which a plain function pointer could not do.
        std::function<void(UIWindow*)> then;
    } cases[] = {
        {"12_unidentified", 12, [](UIWindow* w) { Show(w, Item(kKnife, 5, false)); }},
        {"12_three_options", 12, [](UIWindow* w) { Show(w, ThreeOptions()); }},
        {"12_two_slots", 12, [](UIWindow* w) { Show(w, SlottedKnife()); }},
        {"234_two_slots", 234, [](UIWindow* w) { Show(w, SlottedKnife(), 1); }},
        {"12_forged", 12, [](UIWindow* w) { Show(w, ForgedKnife()); }},
        {"12_move_restricted", 12, [](UIWindow* w) { Show(w, Item(kCard, 6)); }},
        {"82_card", 82, [](UIWindow* w) { Show(w, Item(kCard, 6)); }},
        {"250_card", 250, [](UIWindow* w) { Show(w, Item(kCard, 6), 1); }},
        {"50_up", 50,
         [](UIWindow* w) {
             auto* p = dynamic_cast<UIItemParamChangeDisplayWnd*>(w);
             // The values are set directly, so the arrow depends on these numbers alone and not on
             // worn items: 3 now against 20 after points up.
             p->m_attackNow = p->m_defenceNow = 3;
             p->m_attackAfter = p->m_defenceAfter = 20;
         }},
        {"50_equal", 50,
         [](UIWindow* w) {
             auto* p = dynamic_cast<UIItemParamChangeDisplayWnd*>(w);
             p->m_attackNow = p->m_defenceNow = p->m_attackAfter = p->m_defenceAfter = 3;
         }},
        {"50_down", 50,
         [](UIWindow* w) {
             auto* p = dynamic_cast<UIItemParamChangeDisplayWnd*>(w);
             p->m_attackNow = p->m_defenceNow = 20;
             p->m_attackAfter = p->m_defenceAfter = 3;
         }},
        {"58_money", 58, [](UIWindow* w) { w->SendMsg(nullptr, 36, 1, 1234567, 0, 0); }},
        {"47_card_picture", 47,
         [](UIWindow* w) { w->SendMsg(nullptr, 62, reinterpret_cast<intptr_t>("4001"), 1, 0, 0); }},
        {"201_npc_layer", 201,
         [](UIWindow* w) { w->SendMsg(nullptr, 62, reinterpret_cast<intptr_t>("bryn"), 0, 0, 0); }},
        {"106_red", 106,
         [&](UIWindow* w) {
             // The file is written before message 94 names it: "1" stands for data/book/1.txt.
             WriteBook("%FF0000\r\n", 24);
             w->SendMsg(nullptr, 94, reinterpret_cast<intptr_t>("1"), 264, 0, 0);
         }},
        {"73_identify", 73,
         [](UIWindow* w) {
             AddOwnedRows(w, 5, kKnife, 5);
             w->SendMsg(nullptr, 7, 1, 0, 0, 0);
         }},
        {"74_cards", 74, [](UIWindow* w) { AddOwnedRows(w, 2, kTunic, 4); }},
        {"90_pet_eggs", 90, [](UIWindow* w) { AddOwnedRows(w, 3, kDraught, 0); }},
        {"94_making", 94,
         [](UIWindow* w) {
             // This list takes the address of an item id, not an inventory index, so nothing has
             // to be owned; the loop variable lives long enough for the call.
             for (int32_t id : {kKnife, kDraught})
                 w->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(&id), 0, 0, 0);
         }},
        {"99_spells", 99,
         [](UIWindow* w) {
             w->SendMsg(nullptr, 27, 0, 0, 0, 0);
             // The script set up below names only skills 28 and 29; another id would index nil in
             // GetSkillName and raise a Lua error.
             for (int skill : {28, 29})
                 w->SendMsg(nullptr, 31, skill, 0, 0, 0);
         }},
        {"95_seven_carts", 95,
         [](UIWindow* w) {
             const uint8_t designs[] = {1, 2, 3, 4, 5, 6, 12};
             // The designs are single bytes, so sizeof is also their number, 7.
             w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(designs), sizeof designs, 0, 0);
         }},
        {"91_taming", 91, [](UIWindow* w) { w->SendMsg(nullptr, 80, 0, 1002, 0, 0); }},
        {"184_page2_unknown_stock", 184,
         [](UIWindow* w) {
             w->SendMsg(nullptr, 120, 5000, 1000, 0, 0);
             // The tab is chosen before the page is turned, so that page two belongs to the
             // limited tab, where the ninth item has the unknown stock.
             w->SendMsg(nullptr, 6, 366 + UInCashWnd::kLimitedTab, 0, 0, 0);
             w->SendMsg(nullptr, 6, 294, 0, 0, 0);
         }},
    };
    // Eleven items are enough to spill onto a second page, and they are in the shop state before
    // the cash shop window is made.
    FillLimitedTab(11);
    g_playerState.m_baseLevel = 50;
    // The spells' names.
    ASSERT_EQ(luaL_dostring(g_dataState.m_luaScript->GetState(),
                            "local names = {[28] = {'Mend', 'VL_MEND'}, [29] = {'Ward', 'VL_WARD'}}\n"
                            "function GetSkillName(id) return names[id][1] end\n"
                            "function GetSkillIdName(id) return names[id][2] end\n"),
              0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // Seeding again for each case gives a window that uses random numbers the same picture,
        // whichever cases ran before.
        plat::SeedRandom(1);
        // AddOwnedRows starts at index 10 each time, so items left from an earlier case would
        // share indices with the new ones.
        g_itemState.m_inventoryList.clear();
        UIWindow* w = g_windowMgr.MakeWindow(c.window);
        ASSERT_NE(w, nullptr);
        if (c.then)
            c.then(w);
        // A mismatch does not end the loop, so one run reports all differing pictures.
        EXPECT_TRUE(Matches(c.golden, *w));
        // Several cases use window 12; the old one has to be gone, with any pane beside it, before
        // MakeWindow is asked for that id again.
        g_windowMgr.RemoveAllWindows();
        g_windowMgr.ProcessInput();
    }
}

} // namespace
} // namespace itemwin
