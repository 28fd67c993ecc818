// The item description window and its panes, the equipment comparison and the obtained notice:
// the option boxes, the height rule, the card slots under the mouse, the pane that
// follows a drag, the same item shown twice, and the expiry line of an item right-clicked in the
// inventory under each service's language.
#include "ItemListFixture.h"

#include "3dlib/SprTexCache.h"
#include "3dlib/TextDC.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "state/GameStateEquip.h"
#include "ui/controls/UIItemMoveInfo.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/input/Language.h"
#include "ui/windows/item/UIItemCollectionWnd.h"
#include "ui/windows/item/UIItemNoticeWnds.h"
#include "ui/windows/item/UIItemWnd.h"

namespace itemwin {
namespace {

class Description : public ItemWinTest {
  protected:
    UIItemCollectionWnd* Show(int id, const CItemRecord& item, int comparison = 0) {
        auto* w = Make<UIItemCollectionWnd>(id);
        if (w)
            w->SendMsg(nullptr, 24, reinterpret_cast<intptr_t>(&item), comparison, 0, 1);
        return w;
    }
    static CItemRecord WithOptions() {
        CItemRecord r = Item(kTunic, 4);
        r.m_options[0] = {1, 5, 0};
        r.m_options[1] = {2, 12, 1};
        r.m_options[2] = {3, 20, 0};
        return r;
    }
};

TEST_F(Description, OptionBoxesStackUnderTheText) {
    UIItemCollectionWnd* w = Show(12, WithOptions());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->m_optionLines.size(), 3u);
    // Each box is 14 pixels plus 15 a line; the long third option wraps at 254 pixels.
    int expected = 0;
    for (const auto& [index, lines] : w->m_optionLines)
        expected += static_cast<int>(lines.size()) * 15 + 14;
    EXPECT_EQ(w->m_optionHeight, expected);
    EXPECT_GE(w->m_optionLines.at(2).size(), 2u);
    EXPECT_EQ(w->m_optionLines.at(0), (std::vector<std::string>{"Strength + 5"}));
    EXPECT_EQ(w->m_optionLines.at(1), (std::vector<std::string>{"Attack + 12 against monsters of size 1"}));
    EXPECT_EQ(w->m_h, w->m_optionHeight + 149);
}

TEST_F(Description, HeightsFollowTheRuleUnderTheCap) {
    const struct {
        int bar, options;
        bool restricted;
        int asked, height;
    } cases[] = {
        {1, 0, false, 100, 175},   {0, 0, false, 100, 120},
        {1, 102, false, 200, 277}, {1, 102, false, 320, 320},
        {0, 0, false, 600, 450},   {1, 400, false, 200, 450}, // the cap wins over a long option list
        {0, 0, true, 200, -1},                                // the notice's room comes on top
    };
    for (const auto& c : cases) {
        auto* w = Make<UIItemCollectionWnd>(12);
        ASSERT_NE(w, nullptr);
        w->m_item = c.restricted ? Item(kCard, 6) : Item(kKnife, 5);
        w->m_showSlots = static_cast<uint8_t>(c.bar);
        w->m_optionHeight = c.options;
        w->SetHeight(c.asked);
        const int expected = c.height >= 0 ? c.height : c.asked + w->m_moveInfo->m_h + 3;
        EXPECT_EQ(w->m_h, expected) << c.bar << "," << c.options << "," << c.asked;
        EXPECT_EQ(w->m_resizer->m_y, w->m_h - c.options - (c.bar ? 46 : 17));
        g_windowMgr.DeleteWindow(12);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(Description, DraggedByItsTitleItTakesItsPane) {
    UIItemCollectionWnd* w = Show(12, Item(kKnife, 5));
    auto* pane = Show(234, Item(kTunic, 4), 1);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(pane, nullptr);
    w->Move(400, 300);
    EXPECT_EQ(std::make_pair(pane->m_x, pane->m_y), std::make_pair(400 - w->m_w, 300));
    // A press in the title strip right of x 60 drags; the pane follows to the window's left.
    Mouse(w->m_x + 100, w->m_y + 5, CMouse::BUTTON_PRESSED);
    Mouse(w->m_x + 100 + 37, w->m_y + 5 + 21, CMouse::BUTTON_HELD);
    Mouse(w->m_x + 100, w->m_y + 5, CMouse::BUTTON_RELEASED);
    EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(437, 321));
    EXPECT_EQ(std::make_pair(pane->m_x, pane->m_y), std::make_pair(437 - w->m_w, 321));
    // A press left of x 60 or below the strip does not drag.
    for (const auto& [x, y] : {std::pair{40, 5}, std::pair{100, 30}}) {
        Mouse(w->m_x + x, w->m_y + y, CMouse::BUTTON_PRESSED);
        Mouse(w->m_x + x + 50, w->m_y + y + 50, CMouse::BUTTON_HELD);
        Mouse(w->m_x + x + 50, w->m_y + y + 50, CMouse::BUTTON_RELEASED);
        EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(437, 321)) << x << "," << y;
    }
    // The pane itself neither drags nor moves on its own.
    pane->Move(10, 10);
    EXPECT_EQ(pane->m_x, 437 - w->m_w);
}

TEST_F(Description, RightClicksOnCardSlots) {
    CItemRecord knife = Item(kKnife, 5);
    knife.m_slot[0] = kCard; // within the knife's two slots
    knife.m_slot[3] = kCard; // past them
    UIItemCollectionWnd* w = Show(12, knife);
    ASSERT_NE(w, nullptr);
    w->Move(300, 200);
    const auto rightClick = [&](int x) {
        Mouse(w->m_x + x, w->m_y + w->m_h - 10, 0, CMouse::BUTTON_PRESSED);
        Mouse(w->m_x + x, w->m_y + w->m_h - 10, 0, CMouse::BUTTON_RELEASED);
    };
    rightClick(3 + 25 + 10); // slot 1: empty
    EXPECT_EQ(g_windowMgr.GetWindow(82), nullptr);
    rightClick(3 + 75 + 10); // slot 3: a card past the slot count
    auto* card = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.GetWindow(82));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->m_item.GetItemId(), kCard);
    rightClick(3 + 75 + 10);
    EXPECT_NE(g_windowMgr.GetWindow(82), nullptr) << "shown with the keep-open flag: not closed";
    rightClick(3 + 10); // slot 0: the same card within the slots closes it
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(82), nullptr);

    // A table's slot count above four looks at four slots only, never past the record's cards.
    ItemDescTable()[kDraught].slotCount = 9;
    CItemRecord odd = Item(kDraught, 0);
    odd.m_slot[3] = kCard;
    w->m_item = odd;
    int sx = 0, sy = 0;
    for (int x = 0; x < 280; x += 5)
        EXPECT_EQ(w->HitTestCardSlot(x, w->m_h - 5, &sx, &sy), x - 3 > 75 && x - 3 < 100 ? 3 : -1) << x;
}

TEST_F(Description, TheSameItemTwiceCloses) {
    CItemRecord knife = Item(kKnife, 5);
    knife.m_refiningLevel = 4;
    ASSERT_NE(Show(12, knife), nullptr);
    const struct {
        const char* what;
        void (*change)(CItemRecord&);
        bool stays;
    } cases[] = {
        {"another refine level", [](CItemRecord& r) { r.m_refiningLevel = 5; }, true},
        {"another unique value", [](CItemRecord& r) { r.m_valueB = 77; }, true},
        {"another card", [](CItemRecord& r) { r.m_slot[1] = kCard; }, true},
        {"the same item", [](CItemRecord&) {}, false},
    };
    for (const auto& c : cases) {
        auto* w = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.GetWindow(12));
        ASSERT_NE(w, nullptr) << c.what;
        CItemRecord next = w->m_item;
        c.change(next);
        w->SendMsg(nullptr, 24, reinterpret_cast<intptr_t>(&next), 0, 0, 1);
        g_windowMgr.ProcessInput();
        EXPECT_EQ(g_windowMgr.GetWindow(12) != nullptr, c.stays) << c.what;
    }
}

TEST_F(Description, ComparisonArrowsAndObtainedNotice) {
    const struct {
        const char* name;
        int now, after;
    } arrows[] = {{"50_up", 3, 20}, {"50_equal", 3, 3}, {"50_down", 20, 3}};
    auto* params = Make<UIItemParamChangeDisplayWnd>(50);
    ASSERT_NE(params, nullptr);
    for (const auto& a : arrows) {
        params->m_attackNow = params->m_defenceNow = a.now;
        params->m_attackAfter = params->m_defenceAfter = a.after;
    }
    auto* notice = Make<UINotifyItemObtainWnd>(58);
    ASSERT_NE(notice, nullptr);
    notice->SendMsg(nullptr, 36, 1, 1234567, 0, 0);
    EXPECT_EQ(notice->m_text, "1,234,567 Diru gained");
    EXPECT_EQ(notice->m_w % 28, 0);
    EXPECT_TRUE(notice->m_name.empty());
    // Two updates within five seconds keep it open five seconds after the second.
    plat::AdvanceTime(3000);
    notice->SendMsg(nullptr, 36, 1, 5, 0, 0);
    plat::AdvanceTime(4000);
    g_windowMgr.ProcessWindows();
    EXPECT_NE(g_windowMgr.GetWindow(58), nullptr);
    plat::AdvanceTime(1001);
    notice->OnProcess();
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(58), nullptr);
}

TEST_F(Description, WornValuesCountATwoPlaceItemOnce) {
    // The knife fills both hands (places 2 and 32): its attack counts once.
    ItemDescTable()[kKnife].equipLocation = 34;
    CItemRecord knife = Item(kKnife, 5, true, 7);
    knife.m_wearLocation = 34;
    Own(knife);
    g_equipState.OnItemEquipped(knife);
    auto* params = Make<UIItemParamChangeDisplayWnd>(50);
    ASSERT_NE(params, nullptr);
    params->SumWornValues();
    EXPECT_EQ(params->m_attackNow, 17);
    params->SendMsg(nullptr, 64, reinterpret_cast<intptr_t>("2301"), 1, 0, 0);
    EXPECT_EQ(params->m_defenceAfter, 3) << "the tunic's place holds nothing: nothing is replaced";
    EXPECT_EQ(params->m_attackAfter, 17);
}

/// The language the service chooses at start-up, with the start-up's hooks; the home service's
/// settings come back at the end.
class ServiceLanguage {
  public:
    ServiceLanguage(int service, int server) {
        g_serviceType = service;
        g_serverType = server;
        g_charsetTagsOn = false;
        InstallServiceHooks();
        SelectLanguage();
    }
    ~ServiceLanguage() {
        GetDataHooks() = m_hooks;
        TextSettings() = m_text;
        CSprTexCache::ServiceType() = m_sprService;
        g_language = m_language;
        g_serviceType = g_serverType = 0;
        g_charsetTagsOn = false;
        g_fontSet = m_fontSet;
        g_codePage = m_codePage;
        plat::codepage::SetCurrent(949);
        ResetMsgStringTable();
        LoadMsgStringTable();
    }

  private:
    DataHooks m_hooks = GetDataHooks();
    CTextSettings m_text = TextSettings();
    std::function<int()> m_sprService = CSprTexCache::ServiceType();
    CLanguage* m_language = g_language;
    int m_fontSet = g_fontSet, m_codePage = g_codePage;
};

class DescriptionFromInventory : public ItemListWinTest {};

TEST_F(DescriptionFromInventory, TheExpiryLineTakesTheUserTagAndTheWideBudgetInMultiLanguageMode) {
    // The date a year only, the same in every time zone; "Expires: " and the year make 23 bytes,
    // which the tags take past the 24-byte budget of service 6.
    std::map<int, std::string> texts = mkclient::ItemWinMessages();
    for (const auto& [id, text] : mkclient::ItemListMessages())
        texts[id] = text;
    texts[1255] = "Expires: %s, at end.";
    texts[1260] = "%Y";
    folder.Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(3533, texts));
    LoadMsgStringTable();
    CItemRecord draught = Item(kDraught, 0, true, 2);
    itemfield::ExpireTime(draught) = 1909310400; // mid-2030
    Own(draught);

    const struct {
        int service, server;
        bool tags;
    } cases[] = {{10, 0, true}, {6, 3, true}, {0, 0, false}};
    for (const auto& c : cases) {
        const ServiceLanguage language(c.service, c.server);
        ASSERT_EQ(g_charsetTagsOn, c.tags) << c.service;
        const std::string tag = g_language->GetCharsetTag(true);
        ASSERT_EQ(tag.size(), c.tags ? 3u : 0u) << c.service;
        auto* inventory = Make<UIItemWnd>(UIItemWnd::kWindowId);
        ASSERT_NE(inventory, nullptr);
        Mouse(inventory->m_x + 50, inventory->m_y + 25, 0, CMouse::BUTTON_PRESSED);
        Mouse(inventory->m_x + 50, inventory->m_y + 25, 0, CMouse::BUTTON_RELEASED);
        auto* w = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.GetWindow(12));
        ASSERT_NE(w, nullptr) << c.service;
        // The message texts carry the tag themselves; the line puts the user's tag before them.
        const std::string expected =
            c.tags ? tag + tag + "Expires: " + tag + "2030, at end." : "Expires: 2030, at end.";
        EXPECT_EQ(w->m_textViewer->m_items, std::vector<std::string>{expected})
            << c.service << "," << c.server;
        g_windowMgr.DeleteWindow(12);
        g_windowMgr.DeleteWindow(UIItemWnd::kWindowId);
        g_windowMgr.ProcessDeadWindows();
    }
}

} // namespace
} // namespace itemwin
