// The equipment preview and the swap panel on a software device: the try-on rules with regular
// and costume locations, the layers a worn multi-location headgear marks, turning and restoring,
// the saved place; the panel's slot hits, greyed worn items, the requests it makes of the game
// mode and its refusals; golden images of both.
#include "CharWindowFixture.h"

#include "Golden.h"
#include "WindowPicture.h"

#include "mkclient/SmithTexts.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/windows/equip/UIPreviewEquipWnd.h"
#include "ui/windows/equip/UISwapEquipmentWnd.h"
#include "ui/windows/shop/CharacterRender.h"

#include <array>

namespace {

using namespace vel::test;
using Layers = std::array<int, 3>;

// The fixture adds to the base character-window fixture a message table, a window factory and
// short builders for the state the two windows read. Tests drive the windows through SendMsg and
// mouse handlers, then read back the renderer's fields, the messages recorded in m_mode or the
// chat lines recorded in m_spy.
class EquipWnds : public CharWindowTest {
  protected:
    // The base SetUp comes first because the rest uses m_folder and m_spy. The table file must be
    // written before LoadMsgStringTable reads it, and the reset before that drops whatever table
    // was loaded earlier.
    void SetUp() override {
        CharWindowTest::SetUp();
        std::map<int, std::string> texts = mkclient::CharWindowMessages();
        // Smith texts are laid over the character-window texts, so where both maps hold an id the
        // smith text wins.
        for (const auto& [id, text] : mkclient::SmithMessages())
            texts[id] = text;
        ResetMsgStringTable();
        m_folder.Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(kMsgStringCount - 1, texts));
        LoadMsgStringTable();
        // Only the equipment window (id 10) and the preview can be made here; other ids give null.
        // A test that needs another window has to replace this factory first, as the refusal test
        // does.
        m_spy.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id == 10)
                return std::make_unique<UIEquipWnd>(0);
            if (id == UIPreviewEquipWnd::kWindowId)
                return std::make_unique<UIPreviewEquipWnd>();
            return nullptr;
        };
    }

    /// The preview with a renderer, as a game mode with a world gives it.
    UIPreviewEquipWnd* Preview() {
        auto* w = Make<UIPreviewEquipWnd>(UIPreviewEquipWnd::kWindowId);
        // Creating the view is a separate step after the window exists. Without it m_render stays
        // null, which is the state the test without a world relies on.
        if (w)
            w->CreateCharacterView(w->m_w, w->m_h);
        return w;
    }
    // Views and Masks return the three headgear layers in the same order: index 0 is location bit
    // 0x0001, index 1 is 0x0100 and index 2 is 0x0200. A view is the picture drawn on a layer; a
    // mask is the whole location of the item covering it, so a 0x0300 item puts 0x300 in both
    // index 1 and index 2.
    static Layers Views(const CCharacterRender& r) {
        return {r.m_accessory1, r.m_accessory2, r.m_accessory3};
    }
    static Layers Masks(const CCharacterRender& r) {
        return {r.m_accessoryLocation[0], r.m_accessoryLocation[1], r.m_accessoryLocation[2]};
    }
    // Sets views and masks together, so a case starts from a complete look and inherits nothing
    // from the case before it.
    static void SetLook(CCharacterRender& r, Layers views, Layers masks) {
        r.m_accessory1 = views[0], r.m_accessory2 = views[1], r.m_accessory3 = views[2];
        for (int i = 0; i < 3; ++i)
            r.m_accessoryLocation[i] = masks[static_cast<size_t>(i)];
    }
    // Id and index are fixed because the preview tests vary only the location and the view. The
    // record is not marked as worn; a test that needs that sets m_wearLocation itself.
    static CItemRecord Headgear(int location, int view) {
        CItemRecord r = Item(2220, 30, location);
        r.m_viewValue = view;
        return r;
    }

    /// The equipment window with its swap panel open.
    UISwapEquipmentWnd* Panel() {
        auto* equip = Make<UIEquipWnd>(10);
        if (!equip)
            return nullptr;
        // The panel is opened the way a click does it, with the set button as sender of a control
        // message, so the equipment window's own handler has to run before m_setPanel is read.
        equip->SendMsg(equip->m_setButton, 6, UISwapEquipmentWnd::kCtlChange, 0, 0, 0);
        return equip->m_setPanel;
    }
    // Puts an item straight into the swap set, bypassing the game mode. The wear location is set
    // along with the location, and a view is needed only where the drawn figure matters.
    static void SetItem(int id, int index, int location, int view = 0) {
        CItemRecord r = Item(id, index, location);
        r.m_wearLocation = location;
        r.m_viewValue = view;
        g_equipState.SetSwapEquipItem(r);
    }
    // Hands back the recorded message ids and empties the record, so a bare call before an action
    // serves as a reset and the next call reports only what that action sent.
    std::vector<int> ModeMsgs() {
        std::vector<int> ids = m_mode.Ids();
        m_mode.m_msgs.clear();
        return ids;
    }
    /// A texture window's picture as it was rendered.
    static golden::Image TexturePicture(UIWindow& w) {
        // Everything is marked for redraw first, so the picture does not depend on what was drawn
        // before. Alpha is then forced to opaque, and a window without a texture gives solid black
        // instead of a crash.
        w.InvalidateAll();
        w.DrawTree(false);
        golden::Image img{w.m_w, w.m_h, {}};
        const plat::gfx::Surface* s = w.m_texture ? w.m_texture->GetDDSurface() : nullptr;
        for (int y = 0; y < w.m_h; ++y)
            for (int x = 0; x < w.m_w; ++x)
                img.pixels.push_back(s ? s->GetARGB(x, y) | 0xFF000000u : 0xFF000000u);
        return img;
    }
};

// A new item removes each old item it overlaps from all of that item's layers, not just the shared
// ones. With 0x0301 worn as view 31, trying 0x0300 with view 30 also empties layer 0, giving views
// {0,30,0} and masks {0,0x300,0x300}. Costume bits are first turned into regular ones: 0x0400 to
// 0x0100, 0x0800 to 0x0200 and 0x1000 to 0x0001, so 0x1800 is stored as 0x201.
TEST_F(EquipWnds, TryingOnReplacesWhatTheItemsLocationsCoverCostumesAlike) {
    UIPreviewEquipWnd* w = Preview();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->m_render, nullptr);
    // A covered layer without its own picture has view 0 but keeps the mask. That is how a later
    // try-on finds the other layers of the same item.
    const Layers none{0, 0, 0}, whole{0x301, 0x301, 0x301};
    struct Case {
        const char* what;
        Layers views, masks;
        int location, view;
        Layers wantViews, wantMasks;
    } cases[] = {
        {"0x0300 keeps a plain lower headgear",
         {11, 0, 0},
         {1, 0, 0},
         0x0300,
         30,
         {11, 30, 0},
         {1, 0x300, 0x300}},
        {"costume 0x0C00 the same", {11, 0, 0}, {1, 0, 0}, 0x0C00, 30, {11, 30, 0}, {1, 0x300, 0x300}},
        {"0x0300 clears a layer of a 0x0301 item",
         {31, 0, 0},
         whole,
         0x0300,
         30,
         {0, 30, 0},
         {0, 0x300, 0x300}},
        {"0x0001 after a 0x0301 item", {31, 0, 0}, whole, 0x0001, 12, {12, 0, 0}, {1, 0, 0}},
        {"costume 0x1000 the same", {31, 0, 0}, whole, 0x1000, 12, {12, 0, 0}, {1, 0, 0}},
        {"0x0100 takes the middle of a 0x0101 item",
         {0, 41, 0},
         {0x101, 0x101, 0},
         0x0100,
         42,
         {0, 42, 0},
         {0, 0x100, 0}},
        {"costume 0x0400 the same", {0, 41, 0}, {0x101, 0x101, 0}, 0x0400, 42, {0, 42, 0}, {0, 0x100, 0}},
        {"0x0200 keeps another single layer",
         {12, 42, 0},
         {1, 0x100, 0},
         0x0200,
         52,
         {12, 42, 52},
         {1, 0x100, 0x200}},
        {"costume 0x1800 keeps a plain upper headgear",
         {0, 41, 0},
         {0, 0x100, 0},
         0x1800,
         50,
         {0, 41, 50},
         {0x201, 0x100, 0x201}},
        {"costume 0x1400 clears a 0x0300 part",
         {0, 30, 0},
         {0, 0x300, 0x300},
         0x1400,
         60,
         {0, 60, 0},
         {0x101, 0x101, 0}},
        {"costume 0x1C00 takes all three", {11, 42, 52}, {1, 0x100, 0x200}, 0x1C00, 70, {70, 0, 0}, whole},
        {"0x0201 clears a layer of no known item",
         {0, 0, 9},
         none,
         0x0201,
         80,
         {0, 0, 80},
         {0x201, 0, 0x201}},
        {"a location of no headgear changes nothing",
         {11, 42, 52},
         {1, 0x100, 0x200},
         0x0010,
         5,
         {11, 42, 52},
         {1, 0x100, 0x200}},
    };
    for (const Case& c : cases) {
        SetLook(*w->m_render, c.views, c.masks);
        // The robe gets a known non-zero value in each case, so the check below notices a headgear
        // that touches it.
        w->m_render->m_robe = 3;
        const CItemRecord item = Headgear(c.location, c.view);
        // Message 23 carries the address of the item record as an integer, so the record has to
        // live until SendMsg returns.
        w->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
        EXPECT_EQ(Views(*w->m_render), c.wantViews) << c.what;
        EXPECT_EQ(Masks(*w->m_render), c.wantMasks) << c.what;
        EXPECT_EQ(w->m_render->m_robe, 3) << c.what;
    }
    // The regular garment location 0x0004 and the costume one 0x2000 both write the view into the
    // single m_robe field.
    for (int garment : {0x0004, 0x2000}) {
        SetLook(*w->m_render, {11, 42, 52}, {1, 0x100, 0x200});
        const CItemRecord robe = Headgear(garment, 17);
        w->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&robe), 0, 0, 0);
        EXPECT_EQ(w->m_render->m_robe, 17);
        EXPECT_EQ(Views(*w->m_render), (Layers{11, 42, 52})) << "a garment changes no headgear";
    }
    w->SendMsg(nullptr, 23, 0, 0, 0, 0); // no item: nothing
}

// The renderer is given only views, so the masks have to be rebuilt from the worn items. An item
// counts when its view matches a drawn layer: 0x0101 with view 41 on layer 1 marks layers 0 and 1
// with 0x101. If no view matches, as with 31 against 99, the masks keep their previous values,
// here 7.
TEST_F(EquipWnds, WornMultiLocationHeadgearMarksTheLayersItCovers) {
    UIPreviewEquipWnd* w = Preview();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* what;
        int location, view;
        bool extra;
        Layers views, preset, want;
    } cases[] = {
        {"a lower headgear", 0x0001, 11, false, {11, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {"an upper 0x0101", 0x0101, 41, false, {0, 41, 0}, {0, 0, 0}, {0x101, 0x101, 0}},
        {"an upper 0x0301", 0x0301, 31, false, {0, 31, 0}, {0, 0, 0}, {0x301, 0x301, 0x301}},
        {"a middle 0x0201", 0x0201, 51, false, {0, 0, 51}, {0, 0, 0}, {0x201, 0, 0x201}},
        {"a costume 0x0C00 gives regular masks", 0x0C00, 61, true, {0, 61, 0}, {0, 0, 0}, {0, 0x300, 0x300}},
        {"a costume 0x1800", 0x1800, 71, true, {0, 0, 71}, {0, 0, 0}, {0x201, 0, 0x201}},
        {"another view: the masks stay", 0x0301, 31, false, {0, 99, 0}, {7, 7, 7}, {7, 7, 7}},
    };
    for (const Case& c : cases) {
        // Both lists are cleared because regular items and costumes are kept apart, and a leftover
        // from an earlier case could match a view in this one.
        g_equipState.ClearEquipment();
        g_equipState.ClearExtraEquipment();
        CItemRecord worn = Headgear(c.location, c.view);
        worn.m_wearLocation = c.location;
        if (c.extra)
            g_equipState.SetExtraEquipItem(worn);
        else
            g_equipState.SetEquipItem(worn);
        SetLook(*w->m_render, c.views, c.preset);
        // The preset masks are in place before the call, so the last case can tell masks left
        // alone from masks reset to zero.
        w->RestoreHeadgearLocations();
        EXPECT_EQ(Masks(*w->m_render), c.want) << c.what;
    }
}

TEST_F(EquipWnds, ArrowsTurnThroughEightDirectionsAndRestoreKeepsTheDirection) {
    UIPreviewEquipWnd* w = Preview();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->m_rotateLeft, nullptr);
    ASSERT_NE(w->m_rotateRight, nullptr);
    EXPECT_EQ(w->m_rotateRight->m_x, w->m_w - w->m_rotateRight->m_w - 13);
    // Left adds one and right takes one away, within 0 to 7. Starting from 7 and then from 0 tests
    // the wrap in both directions: 7 goes to 0, and 0 goes to 7.
    w->m_render->m_action = 7;
    w->SendMsg(nullptr, 6, UIPreviewEquipWnd::kCtlRotateLeft, 0, 0, 0);
    EXPECT_EQ(w->m_render->m_action, 0);
    w->SendMsg(nullptr, 6, UIPreviewEquipWnd::kCtlRotateRight, 0, 0, 0);
    EXPECT_EQ(w->m_render->m_action, 7);
    w->m_render->m_action = 0;
    w->SendMsg(nullptr, 6, UIPreviewEquipWnd::kCtlRotateRight, 0, 0, 0);
    EXPECT_EQ(w->m_render->m_action, 7);
    w->SendMsg(nullptr, 6, UIPreviewEquipWnd::kCtlRestore, 0, 0, 0);
    EXPECT_EQ(w->m_render->m_action, 7);
    EXPECT_EQ(w->m_render->m_drawShadow, 0);
    w->SendMsg(nullptr, 6, kCtlClose, 0, 0, 0);
    // The lookup comes after a ProcessInput pass, so closing need not remove the window at once.
    // The pointer w is not used again after this point.
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(UIPreviewEquipWnd::kWindowId), nullptr);
}

TEST_F(EquipWnds, WithoutAWorldThePreviewHasOnlyItsTitleAndTakesNoItem) {
    auto* w = Make<UIPreviewEquipWnd>(UIPreviewEquipWnd::kWindowId);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_render, nullptr);
    EXPECT_EQ(w->m_rotateLeft, nullptr);
    EXPECT_EQ(w->m_restoreButton, nullptr);
    // The three messages below have no expectations of their own; the test passes if the handlers
    // cope with a null m_render.
    const CItemRecord item = Headgear(0x0100, 42);
    w->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
    w->SendMsg(nullptr, 6, UIPreviewEquipWnd::kCtlRestore, 0, 0, 0);
    w->SendMsg(nullptr, 6, UIPreviewEquipWnd::kCtlRotateLeft, 0, 0, 0);
}

TEST_F(EquipWnds, ASavedPlaceOffTheScreenBecomesTheCentreAndStays) {
    auto* w = Make<UIPreviewEquipWnd>(UIPreviewEquipWnd::kWindowId);
    ASSERT_NE(w, nullptr);
    // Positions from 0,0 to 360,220 are kept, both ends included. One coordinate out of range
    // recentres both, and the centre is half of each maximum: 180,110.
    const struct {
        int x, y, wantX, wantY;
    } cases[] = {
        {20, 30, 20, 30}, {-1, 30, 180, 110}, {361, 30, 180, 110}, {360, 220, 360, 220}, {0, 221, 180, 110}};
    // The window keeps the record it is given and writes to it until it is closed: the manager's
    // own record outlives it, as in the game.
    UIRectInfo& record = g_windowMgr.m_rects[UIRectInfo::PREVIEWEQUIP];
    for (const auto& c : cases) {
        record.x = c.x, record.y = c.y;
        w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&record), 0, 0, 0);
        // The correction must be written back to the record as well as applied to the window, or
        // the bad place would be saved again.
        EXPECT_EQ(std::make_pair(record.x, record.y), std::make_pair(c.wantX, c.wantY)) << c.x << "," << c.y;
        EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(c.wantX, c.wantY));
        w->Move(50, 60);
        w->StoreInfo();
        EXPECT_EQ(std::make_pair(record.x, record.y), std::make_pair(50, 60));
    }
}

TEST_F(EquipWnds, SwapPanelSlotsAreHitInFiveRowsOfTwoColumnsAndTheAmmunition) {
    UISwapEquipmentWnd* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // The left column spans x 6 to 29 and the right one x 250 to 273, with rows 26 high from y 22.
    // At y 125 the row is (125 - 22) / 26 = 3, which is slot 2, since row 0 is the headgear slot 8
    // and slot 0 starts in row 1. From y 152 on there is no slot. The ammunition, slot 15, fills x
    // 31 to 249 and y 28 to 52 between the columns.
    const struct {
        int x, y, slot;
    } cases[] = {
        {6, 22, 8},    {29, 47, 8},  {6, 48, 0},    {6, 125, 2},   {6, 148, 3},    {6, 152, -1},
        {6, 175, -1},  {250, 22, 9}, {273, 48, 4},  {250, 148, 7}, {250, 152, -1}, {250, 178, -1},
        {30, 40, -1},  {5, 40, -1},  {274, 40, -1}, {31, 28, 15},  {249, 52, 15},  {140, 27, -1},
        {140, 53, -1}, {6, 21, -1},  {6, 180, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(panel->GetSlotAt(c.x, c.y), c.slot) << c.x << "," << c.y;
}

TEST_F(EquipWnds, SwapPanelShowsTheSetAndGreysWornItemsItLeavesUncovered) {
    UISwapEquipmentWnd* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // Worn: the knife (slot 1), the tunic (slot 4) and a hat covering slots 8 and 9; the set holds
    // only a middle headgear in slot 9.
    g_equipState.ClearEquipment();
    Wear(1201, 10, 0x0002, 0);
    Wear(2301, 11, 0x0010, 0);
    Wear(2220, 12, 0x0300, 0);
    // GetSlotItem reports through this flag whether the item came from the worn equipment and not
    // from the set. Using the same variable twice also shows that the flag is cleared again for a
    // set item.
    bool fallback = false;
    EXPECT_EQ(panel->GetSlotItem(8, &fallback).m_index, 12);
    EXPECT_TRUE(fallback);
    SetItem(2220, 13, 0x0200, 5);
    EXPECT_EQ(panel->GetSlotItem(9, &fallback).m_index, 13);
    EXPECT_FALSE(fallback);
    EXPECT_TRUE(golden::MatchesGolden("ui/windows/equip/golden/swap_panel_greyed.png",
                                      golden::ComposedPicture(*panel), golden::UsedFontFiles()));
    // Read after the picture has been composed. Index 2 is the layer of location 0x0200, and 5 is
    // the view given to the set item above.
    EXPECT_EQ(panel->m_layerView[2], 5) << "the set's middle headgear is worn in the picture";
}

TEST_F(EquipWnds, SwapPanelRequestsGoToTheGameModeAndChangeIsRefusedWhileBusy) {
    UISwapEquipmentWnd* panel = Panel();
    ASSERT_NE(panel, nullptr);
    SetItem(1201, 20, 0x0002);
    ModeMsgs();
    // At y 80 the row is (80 - 22) / 26 = 2, so the click lands on slot 1, where the knife's
    // location 0x0002 belongs. The request carries that slot number, not the item's index 20.
    panel->OnLBtnDblClk(10, 80);
    ASSERT_EQ(m_mode.m_msgs.size(), 1u);
    EXPECT_EQ(m_mode.m_msgs[0].msg, 302);
    EXPECT_EQ(std::make_pair(m_mode.m_msgs[0].a, m_mode.m_msgs[0].b),
              std::make_pair(intptr_t{1}, intptr_t{0}));
    ModeMsgs();
    panel->OnLBtnDblClk(10, 160); // row 5 under the left column
    EXPECT_TRUE(ModeMsgs().empty());

    // Each row names an open window that blocks the change and the message line shown for it. The
    // final row has no window and proves that the same click goes through as message 303 once
    // nothing blocks it.
    const struct {
        int window, line;
    } refusals[] = {{31, 3001}, {45, 3002}, {44, 3002}, {41, 3002}, {16, 3003}, {17, 3003}, {0, 0}};
    for (const auto& r : refusals) {
        // The fixture's factory returns null for these ids, so a plain window stands in; only its
        // presence under the id matters.
        if (r.window)
            m_spy.m_makeWindow = [](int) { return std::make_unique<UIWindow>(); };
        if (r.window)
            g_windowMgr.MakeWindow(r.window);
        m_spy.m_chatLines.clear();
        panel->SendMsg(nullptr, 6, UISwapEquipmentWnd::kCtlChange, 0, 0, 0);
        if (r.window) {
            EXPECT_TRUE(ModeMsgs().empty()) << r.window;
            ASSERT_EQ(m_spy.m_chatLines.size(), 1u) << r.window;
            EXPECT_EQ(m_spy.m_chatLines[0], GetMsgString(r.line)) << r.window;
            // The blocking window has to be gone before the next row, or it could cause that row's
            // refusal, and the last row would never see its request.
            g_windowMgr.DeleteWindow(r.window);
            g_windowMgr.ProcessInput();
        } else {
            EXPECT_EQ(ModeMsgs(), std::vector<int>{303});
        }
    }

    panel->SendMsg(nullptr, 6, kCtlCancel, 0, 0, 0);
    EXPECT_EQ(g_equipSetPanelOpen, 0);
    // Cancel hides the panel without destroying it, so the pointer can still be read here.
    EXPECT_EQ(panel->m_show, 0) << "the equipment window folds the panel away";
}

TEST_F(EquipWnds, SwapPanelDropsPutItemsInByTheirKindAndAlwaysEndTheDrag) {
    UISwapEquipmentWnd* panel = Panel();
    ASSERT_NE(panel, nullptr);
    CItemRecord hat = Item(2220, 40, 0x0100);
    g_itemState.m_inventoryList.push_back(hat);
    // Ammunition is the exception to the rule that a worn inventory item is not put into the set.
    // These arrows and the hat with index 42 both have a wear location, yet only the arrows
    // produce a request.
    CItemRecord arrows = Item(501, 41, 0x8000);
    arrows.m_type = 10;
    arrows.m_wearLocation = 0x8000;
    g_itemState.m_inventoryList.push_back(arrows);
    CItemRecord worn = hat;
    worn.m_index = 42;
    worn.m_wearLocation = 0x0100;
    g_itemState.m_inventoryList.push_back(worn);
    // Kind 1 finds the item by its index in the inventory and sends 301; kind 2 uses the slot in
    // m_extra and sends 304. Message 18 ends the drag and comes last in each row, including those
    // where nothing is put in.
    struct Case {
        const char* what;
        int kind, index, slot;
        std::vector<int> msgs;
    } cases[] = {
        {"an inventory headgear", 1, 40, -1, {301, 18}},
        {"worn ammunition from the inventory", 1, 41, -1, {301, 18}},
        {"an item worn already", 1, 42, -1, {18}},
        {"a worn item from the equipment window", 2, 0, 1, {304, 18}},
        {"another kind", 6, 40, -1, {18}},
    };
    g_equipState.ClearEquipment();
    Wear(1201, 10, 0x0002, 0);
    for (const Case& c : cases) {
        CDragInfo info;
        info.m_kind = c.kind;
        info.m_index = c.index;
        info.m_extra = c.slot;
        ModeMsgs();
        // The point 100,100 lies outside both slot columns, and it is the same for all rows, so
        // the outcome depends on the drag info alone.
        panel->OnDrop(100, 100, &info);
        EXPECT_EQ(ModeMsgs(), c.msgs) << c.what;
    }
}

TEST_F(EquipWnds, SwapPanelBalloonsNameSetItemsWithTheirOptionsOrCounts) {
    UISwapEquipmentWnd* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // Joins the balloon's lines so that the comparison does not depend on where the text is
    // broken. A missing balloon reads as an empty string.
    auto balloon = [this]() -> std::string {
        if (!m_mode.m_helpBalloon)
            return "";
        std::string text;
        for (const std::string& line : m_mode.m_helpBalloon->m_lines)
            text += line;
        return text;
    };
    panel->OnMouseHover(10, 110); // slot 2 holds the worn tunic only
    EXPECT_EQ(balloon(), "") << "the worn equipment is the equipment window's to show";
    CItemRecord knife = Item(1201, 20, 0x0002);
    knife.m_wearLocation = 0x0002;
    knife.m_optionCount = 2;
    g_equipState.SetSwapEquipItem(knife);
    CItemRecord shown = knife;
    const std::string name = shown.GetDisplayName();
    panel->OnMouseHover(10, 80);
    EXPECT_EQ(balloon(), name + plat::codepage::K(" [2옵션]"));
    // The expected place is the slot's left edge at 6, not the pointer's 10, converted to screen
    // coordinates in place. Only x is compared, so y is there just to complete the call.
    int x = 6, y = 80;
    panel->LocalToScreen(&x, &y);
    EXPECT_EQ(m_mode.m_helpBalloon->m_x, x) << "left of a third of the width";
    // The set's ammunition is the one slot that holds a stack.
    CItemRecord arrows = Item(501, 41, 0x8000);
    arrows.m_type = 10;
    arrows.m_count = 30;
    g_itemState.m_inventoryList.push_back(arrows);
    // The set stores its ammunition as an inventory index, so the stack with index 41 must be in
    // the inventory list for its name and count to be found.
    g_equipState.SetSwapAmmoIndex(41);
    panel->OnMouseHover(140, 40);
    EXPECT_EQ(balloon(), arrows.GetDisplayName() + plat::codepage::K(" : 30 개"));
}

TEST_F(EquipWnds, GoldenImages) {
    UIPreviewEquipWnd* preview = Preview();
    ASSERT_NE(preview, nullptr);
    // The fixture has no job tables, so the picture is the window without its figure.
    preview->SendMsg(nullptr, 6, UIPreviewEquipWnd::kCtlRotateLeft, 0, 0, 0);
    // The turn and the try-on run before the picture is taken, so the golden image also shows that
    // they leave the rest of the window undisturbed.
    const CItemRecord cap = Headgear(0x0100, 2220);
    preview->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&cap), 0, 0, 0);
    EXPECT_TRUE(golden::MatchesGolden("ui/windows/equip/golden/preview.png", TexturePicture(*preview),
                                      golden::UsedFontFiles()));
}

} // namespace
