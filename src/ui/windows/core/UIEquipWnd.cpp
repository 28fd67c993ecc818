/*
 * Runs the equipment window, both for the player's own gear and for a viewed character;
 * m_otherPlayer decides which data is read and which actions are open. m_tab picks the page: 0 the
 * normal slots, 1 the extra slots, 2 the titles, which the own window alone offers. Mouse handlers
 * turn a point into a slot, read its item through GetSlotItem and send requests to the current
 * mode, while SendMsg handles layout, tabs, refreshes and the buttons. The swap panel is created
 * on first use and changes the window's height, so m_fullHeight must follow it for folding to
 * work.
 */
#include "ui/windows/core/UIEquipWnd.h"

#include "actor/Player.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/requests/RequestPackets.h"
#include "platform/time/Time.h"
#include "platform/window/Input.h"
#include "replay/ReplayMgr.h"
#include "res/BitmapRes.h"
#include "state/GameStateAchievements.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateJobs.h"
#include "state/GameStateOptionBits.h"
#include "state/GameStatePlayer.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/UIListBoxVariants.h"
#include "ui/controls/UITabControl.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/core/FoldSteps.h"
#include "ui/windows/equip/UISwapEquipmentWnd.h"
#include "ui/windows/hud/UIButtonsOfBasicWnd.h"
#include "world/World.h"

// Lives outside the window, so the wish for an open swap panel survives closing it. OnCreate and
// ShowTab reopen the panel from it, and the layout message reads it before folding.
int32_t g_equipSetPanelOpen = 0;

namespace {
enum {
    kCtlFold = 179,
    kCtlShowEquip = 190,
    kCtlRelease = 225,
    kCtlCart = 226,
    kCtlTitle = 457,
    kCtlSetPanel = 485,
};
enum {
    kModeEndDrag = 18,
    kModeEquip = 19,
    kModeTakeOff = 20,
    kModeReleaseCart = 80,
    kModeUseAmmoItem = 87,
    kModeReleaseMount = 132,
    kModeReleaseOther = 133,
    kModeShowEquip = 254,
    kModeSwapItem = 304,
};
constexpr int kCtlItemsButton = 171;
enum {
    kDragInventory = 1,
    kDragEquipment = 2,
    kDragExtraEquipment = 24,
    kDragSwap = 17,
    kDragSwapExtra = 18
};
constexpr int kTitleStrip = kFoldedHeight;
/// The height the window manager makes both windows; the own window adds its bottom margin.
constexpr int kMadeHeight = 167;
/// The rows of the release and cart buttons in the own window as made (its height 187).
constexpr int kReleaseY = kMadeHeight - 40, kCartY = kMadeHeight - 60;
constexpr int kAmmoSlot = 15;

// The one test for a cart in this window: the release and cart buttons, their tool tips and the
// opening of the cart window all depend on it.
bool HasCart() { return g_itemState.m_cartValues[1] > 0; }

CMode* Mode() { return g_modeMgr.m_mode; }

// Without a current mode the message is dropped. Some callers pass pointers to local records,
// which are good only until the call returns.
void ToMode(int msg, intptr_t a, intptr_t b) {
    if (CMode* mode = Mode())
        mode->SendMsg(msg, a, b, 0, 0);
}

/// The slots of the two columns by row: the top row holds the upper and middle headgear.
constexpr int kLeftColumn[5] = {8, 0, 1, 2, 3};
constexpr int kRightColumn[5] = {9, 4, 5, 6, 7};

// An item worn on several places is represented by the first of its slots when it is dragged or
// taken off.
int FirstSlotOf(int location) {
    int slots[3];
    CGameStateEquip::GetEquipSlotIndices(location, slots);
    return slots[0];
}
} // namespace

void RefreshOwnSwapPanel() {
    // The cast also yields null when no equipment window is open, so this may be called at any
    // time.
    if (auto* own = dynamic_cast<UIEquipWnd*>(g_windowMgr.GetWindow(kWndEquip)))
        own->RefreshSwapPanel();
}

// ---- construction ------------------------------------------------------------------------------

void UIEquipWnd::OnCreate(int /*cx*/, int /*cy*/) {
    m_creationTime = plat::TimeMs();
    const bool own = m_otherPlayer == 0;
    m_extraHeight = own ? 20 : 0;
    // The own window grows from 167 to 187 before any control is placed, because the rows below
    // are computed from m_h.
    if (own)
        Resize(m_w, kMadeHeight + m_extraHeight);
    if (own) {
        m_showEquipBox =
            AddCheckBox(kCtlShowEquip, 80, 12, GetMsgString(1362), 10, m_h - 15,
                        g_cmdSwitches.equipOpen != 0 ? 1 : 0, nullptr, 12, kBlack, nullptr, nullptr);
    }
    AddBaseButton();
    AddCloseButton("Alt+Q", 0);
    AddMiniButton("Ctrl+Q", 0);
    if (own) {
        const std::string folder = UiFolderPrefix() + "basic_interface\\";
        m_releaseButton = new UIBitmapButton();
        // The release button looks the same in all three states; the cart button below has a
        // second bitmap for states 1 and 2.
        for (int state = 0; state < 3; ++state)
            m_releaseButton->SetBitmapName((folder + "btn_off.bmp").c_str(), state);
        m_releaseButton->Create(m_releaseButton->m_bitmapWidth, m_releaseButton->m_bitmapHeight);
        m_releaseButton->m_id = kCtlRelease;
        m_releaseButton->SetToolTip(GetReleaseTooltip().c_str());
        AddChild(m_releaseButton);
        m_cartButton = new UIBitmapButton();
        m_cartButton->SetBitmapName((folder + "btn_items_off.bmp").c_str(), 0);
        m_cartButton->SetBitmapName((folder + "btn_items_on.bmp").c_str(), 1);
        m_cartButton->SetBitmapName((folder + "btn_items_on.bmp").c_str(), 2);
        m_cartButton->Create(m_cartButton->m_bitmapWidth, m_cartButton->m_bitmapHeight);
        m_cartButton->m_id = kCtlCart;
        m_cartButton->SetToolTip(GetCartTooltip().c_str());
        AddChild(m_cartButton);
        // With m_h 187 and the extra 20 this gives rows 127 and 107, the same values as kReleaseY
        // and kCartY.
        PlaceReleaseAndCart(m_h - m_extraHeight - 40, m_h - m_extraHeight - 60);
    }
    // The height that ToggleFold unfolds to; ToggleSetPanel replaces it when the swap panel opens
    // or closes.
    m_fullHeight = m_h;
    // -1 marks an unused entry, which OnDraw skips.
    m_dropTargets[0] = m_dropTargets[1] = m_dropTargets[2] = -1;

    m_tabs = new UITabControl();
    m_tabs->Setup(1, 17, 20, false, false, false, 0xFFFFFF, 0xFFFFFF, 0xC3C3C3, 0xC3C3C3, 0, 0);
    m_tabs->Create(m_w, 17);
    m_tabs->Move(0, 17);
    m_tabs->AddTab(GetMsgString(1805));
    m_tabs->AddTab(GetMsgString(2419));
    // The title page is added last and for the own window alone, so index 2 cannot be selected for
    // a viewed character.
    if (own)
        m_tabs->AddTab(GetMsgString(2685));
    m_tabs->ResizeToTabs();
    m_tabs->SelectTab(0);
    AddChild(m_tabs);

    m_titleList = new UIListBoxTitle();
    m_titleList->Create(3, m_contentTop + 39, m_w - 6, 105, 0);
    m_titleList->m_id = kCtlTitle;
    m_titleList->m_backRed = m_titleList->m_backGreen = m_titleList->m_backBlue = 225;
    // Stays hidden until ShowTab selects page 2.
    m_titleList->SetShow(0);
    AddChild(m_titleList);

    if (own) {
        m_setButton = new UIBasicButton();
        const char* caption = GetMsgString(2986);
        // The button is 6 pixels wider than its caption and ends 15 pixels from the right edge: in
        // a window 280 wide, a 34-pixel caption gives width 40 and x 225.
        const int width = GetTextWidth(caption, 0, 0, 12, 0) + 6;
        m_setButton->Create(width, 20);
        m_setButton->SetCaption(width, caption);
        m_setButton->Move(m_w - width - 15, m_h - 20);
        m_setButton->m_id = kCtlSetPanel;
        AddChild(m_setButton);
        // Comes last because opening the panel resizes the window and moves the button and the
        // check box, which must exist by then.
        if (g_equipSetPanelOpen == 1)
            SendMsg(m_setButton, kMsgControl, kCtlSetPanel, 0, 0, 0);
    }
}

uint32_t UIEquipWnd::GetPlayerOption() {
    // The game state's word: the state packet stores it before it tells this window, and only then
    // gives the player's actor its copy.
    return static_cast<uint32_t>(g_playerState.m_bodyStates[2]);
}

// ---- slots ------------------------------------------------------------------------------------

CItemRecord UIEquipWnd::GetSlotItem(int slot) const {
    CItemRecord item;
    // A point outside the slots arrives here as -1 and gives a blank record, so callers test
    // m_index or m_count rather than the slot.
    if (slot < 0)
        return item;
    // Page 1 reads the extra set, the others the normal one. The drawing, the preview and the hit
    // test all come through here and so follow the tab.
    const bool extra = m_tab == 1;
    if (m_otherPlayer == 0)
        extra ? g_equipState.GetExtraEquipSlotItem(item, slot) : g_equipState.GetEquipSlotItem(item, slot);
    else
        extra ? g_equipState.GetViewedExtraEquipSlotItem(item, slot) : g_equipState.GetViewedEquipSlotItem(item, slot);
    return item;
}

int UIEquipWnd::HitTestSlotIndex(int x, int y) const {
    const int top = m_contentTop + 17;
    if (y < top || y > m_contentTop + 145)
        return -1;
    // The ammunition field lies between the two columns and is tested first; its number 15 appears
    // in neither column table.
    if (x > m_w / 2 - 25 && x < m_w / 2 - 1 && y > m_contentTop + 44 && y < m_contentTop + 68)
        return kAmmoSlot;
    // Rows are 26 pixels high. At y = m_contentTop + 95 the sum is 78 / 26 = 3, which is slot 2 in
    // the left column and slot 6 in the right one.
    const int row = std::min((y - top) / 26, 4);
    if (x >= 6 && x <= 29)
        return kLeftColumn[row];
    if (x >= 251 && x <= 274)
        return kRightColumn[row];
    return -1;
}

CItemRecord UIEquipWnd::HitTestSlot(int x, int y) const {
    const int slot = HitTestSlotIndex(x, y);
    if (slot == kAmmoSlot) {
        CItemRecord ammo;
        // Ammunition is no equipment slot: it is looked up in the inventory by its index, where 0
        // means none is set. For a viewed character the record stays blank.
        if (m_otherPlayer == 0 && g_equipState.m_ammoIndex != 0)
            g_itemState.FindInventoryItemByIndex(ammo, g_equipState.m_ammoIndex);
        return ammo;
    }
    return GetSlotItem(slot);
}

// ---- tooltips ---------------------------------------------------------------------------------

std::string UIEquipWnd::GetReleaseTooltip() const {
    // The order of the tests is the order of precedence, and the cart comes first. An empty result
    // means there is nothing to release, and IsReleaseHidden relies on that, so a new releasable
    // state needs a text here to make the button appear.
    if (HasCart())
        return GetMsgString(223);
    const uint32_t option = GetPlayerOption();
    if (CGameStateOptionBits::IsOptionBit4(option))
        return GetMsgString(441);
    if (CGameStateOptionBits::IsOptionBit5(option)) {
        const int job = g_jobState.GetDisplayJob();
        // These three jobs get a text of their own for option bit 5; other jobs share message 442.
        return GetMsgString(job == 4082 || job == 4083 || job == 4110 ? 2096 : 442);
    }
    if (CGameStateOptionBits::IsOptionBit19(option) || CGameStateOptionBits::IsOptionBit23(option) ||
        CGameStateOptionBits::IsOptionBit24(option) || CGameStateOptionBits::IsOptionBit25(option) ||
        CGameStateOptionBits::IsOptionBit26(option))
        return GetMsgString(1463);
    if (CGameStateOptionBits::IsOptionBit22(option))
        return GetMsgString(1464);
    return std::string();
}

bool UIEquipWnd::IsReleaseHidden() const { return GetReleaseTooltip().empty(); }

std::string UIEquipWnd::GetCartTooltip() const { return HasCart() ? GetMsgString(237) : std::string(); }

void UIEquipWnd::FillTitleList() {
    if (!m_titleList)
        return;
    // The list is rebuilt whenever the page is shown or refreshed, so the old rows have to go
    // first.
    m_titleList->ClearItems();
    // The first row carries the value 0, while the rows after it carry their title id. Ids without
    // a text get no row.
    m_titleList->AddItem(GetMsgString(2686), 0);
    for (int id : g_achievementState.m_vecTitleIds) {
        const char* name = g_achievementState.GetTitleString(id);
        if (name && *name)
            m_titleList->AddItem(name, static_cast<uint32_t>(id));
    }
}

void UIEquipWnd::RefreshSwapPanel() {
    // The panel does not exist until ToggleSetPanel first creates it.
    if (m_setPanel)
        m_setPanel->SendMsg(this, kMsgRefresh, 0, 0, 0, 0);
}

void UIEquipWnd::PlaceReleaseAndCart(int releaseY, int cartY) {
    if (m_releaseButton) {
        // A button with nothing to do is pushed 230 pixels down instead of being removed. The
        // release row 127 becomes 357, below even the 345 pixels of the window with its swap panel
        // open.
        m_releaseButton->Move(m_w / 2 - 18, releaseY + (IsReleaseHidden() ? 230 : 0));
        m_releaseButton->SetToolTip(GetReleaseTooltip().c_str());
    }
    if (m_cartButton) {
        m_cartButton->Move(m_w / 2 - 14, cartY + (HasCart() ? 0 : 230));
        m_cartButton->SetToolTip(GetCartTooltip().c_str());
    }
}

// ---- drawing ----------------------------------------------------------------------------------

void UIEquipWnd::OnDraw() {
    DrawBitmap(0, 0, GetUiBitmap(UiName("basic_interface\\titlebar_fix.bmp")), false);
    DrawBackground(kTitleStrip, 0, "");
    const int tabWidth = m_tabs ? m_tabs->m_w : 0;
    FillBox(tabWidth, 34, m_w - tabWidth, 1, 0xFFC3C3C3);
    const std::string title = m_otherPlayer
                                  ? FormatMsgText(GetMsgString(1361), {g_equipState.m_viewedCharName})
                                  : std::string(GetMsgString(104));
    TextOut(17, 4, title.c_str(), 0, 0, 12, kWhite, 0);
    TextOut(16, 3, title.c_str(), 0, 0, 12, kBlack, 0);
    // A folded window is just its title strip, so nothing below is painted and the swap panel is
    // not refreshed.
    if (m_h == kTitleStrip)
        return;
    DrawBitmap(0, m_contentTop + 17,
               GetUiBitmap(UiName(m_otherPlayer ? "basic_interface\\equipwin_bg.bmp"
                                                : "basic_interface\\equipwin_bg2.bmp")),
               false);
    if (m_tab == 2) {
        FillBox(1, m_contentTop + 15, m_w - 2, 131, 0xFFFFFFFF);
        DrawBox(2, m_contentTop + 38, m_w - 4, 107, 0xFF646464);
        if (const char* current = g_achievementState.GetTitleString(g_achievementState.m_titleId))
            TextOutCentered(1, m_contentTop + 20, current, m_w - 2, 0, 13, kBlack, 700);
        if (m_releaseButton)
            m_releaseButton->Activate(true);
        if (m_cartButton)
            m_cartButton->Activate(true);
    } else {
        CBitmapRes* invert = GetUiBitmap(UiName("basic_interface\\item_invert.bmp"));
        // Marks the places that would take the dragged item. Slot 6 is in the right column with 6
        // % 4 = 2, so its mark is at m_contentTop + 51 + 52; slots 8 and 9 share the top row.
        // Other values, such as -1, draw nothing.
        for (int slot : m_dropTargets) {
            if (slot >= 0 && slot <= 7)
                DrawBitmap(slot < 4 ? 4 : 248, m_contentTop + 51 + 26 * (slot % 4), invert, true);
            else if (slot == 8 || slot == 9)
                DrawBitmap(slot == 8 ? 4 : 248, m_contentTop + 25, invert, true);
        }
        DrawSlotItems();
        // Must run before the sprite calls, which use the job, sex and robe it sets. The robe
        // layer is drawn first, so the character picture goes over it.
        FillPreviewLook();
        DrawSpriteLayer(m_job, m_sex, m_robe, m_w / 2 + 1, 149, 0, 0, 0);
        DrawCharacterPicture();
        if (m_otherPlayer == 0 && m_tab == 0) {
            CItemRecord ammo;
            if (g_equipState.m_ammoIndex != 0)
                g_itemState.FindInventoryItemByIndex(ammo, g_equipState.m_ammoIndex);
            if (ammo.m_index != 0) {
                DrawItemIcon(m_w / 2 - 25, m_contentTop + 44, ammo, 0);
                DrawItemName(m_w / 2 - 25, m_contentTop + 68, ammo, 0, 0, 12, 0);
            }
            if (m_releaseButton)
                m_releaseButton->Activate(true);
            if (m_cartButton)
                m_cartButton->Activate(true);
        } else if (m_otherPlayer == 0 && m_tab == 1) {
            // The extra page is the one that switches both buttons off. Their state is set anew at
            // each paint, so a tab change needs no step of its own for it.
            if (m_releaseButton)
                m_releaseButton->Activate(false);
            if (m_cartButton)
                m_cartButton->Activate(false);
        }
    }
    RefreshSwapPanel();
}

void UIEquipWnd::DrawSlotItems() {
    if (m_tab == 1)
        DrawBitmap(0, m_contentTop + 14, GetUiBitmap(UiName("basic_interface\\equipwin_special.bmp")), false);
    for (int i = 0; i < 10; ++i) {
        const CItemRecord item = GetSlotItem(i);
        // Blank slots are passed over, and so is any record whose count is not exactly 1.
        if (item.m_index == 0 || item.m_count != 1)
            continue;
        const bool right = (i >= 4 && i <= 7) || i == 9;
        int iconY, nameY;
        if (i < 8) {
            // Slots 0 to 3 and 4 to 7 use the same four rows: slot 5 gives 5 % 4 = 1, so its icon
            // is at m_contentTop + 70 and its name at m_contentTop + 77.
            iconY = m_contentTop + 44 + 26 * (i % 4);
            nameY = m_contentTop + 51 + 26 * (i % 4);
        } else {
            iconY = m_contentTop + 18;
            nameY = m_contentTop + 25;
        }
        DrawItemIcon(right ? 251 : 6, iconY, item, 0);
        DrawItemNameFitted(right ? 172 : 33, nameY, 70, item, 0, 12, 12);
    }
}

void UIEquipWnd::FillPreviewLook() {
    // The body's look comes from the viewed character's values or from the player's own state.
    // Headgear and robe come from the worn items in both cases.
    if (m_otherPlayer) {
        const auto& v = g_equipState.m_viewedCharValues;
        m_job = v[0], m_sex = v[1], m_head = v[2], m_costume = v[6], m_bodyPalette = v[7],
        m_headPalette = v[8];
    } else {
        m_job = g_playerState.m_job;
        m_sex = g_playerState.m_sex;
        m_head = g_playerState.m_nHairStyle;
        m_headPalette = g_playerState.m_nHairColor;
        m_bodyPalette = g_playerState.m_lookValues[CGameStatePlayer::LOOK_BODY_PALETTE];
        m_costume = g_playerState.m_lookValues[CGameStatePlayer::LOOK_BODY_COSTUME];
    }
    const auto view = [](const CItemRecord& item) {
        if (item.m_index == 0)
            return 0;
        // A view value on the item itself wins over the one looked up by item id; an empty slot
        // gives 0.
        return item.m_viewValue != 0 ? item.m_viewValue : CGameStateEquip::GetItemViewId(item.GetItemId());
    };
    // Read through GetSlotItem, so the preview wears the set of the page on show.
    const CItemRecord top = GetSlotItem(8), mid = GetSlotItem(9), low = GetSlotItem(0), robe = GetSlotItem(2);
    // One item worn on several places is drawn once, as its highest piece.
    const auto same = [](const CItemRecord& a, const CItemRecord& b) {
        return a.m_index != 0 && a.m_index == b.m_index;
    };
    // Items are compared by index, not by kind. If slots 8 and 9 both hold index 5, the top layer
    // gets its view and the middle one gets 0; two separate items of the same kind would both be
    // drawn.
    m_headTop = view(top);
    m_headMid = same(mid, top) ? 0 : view(mid);
    m_headLow = same(low, top) || same(low, mid) ? 0 : view(low);
    m_robe = view(robe);
}

// ---- mouse ------------------------------------------------------------------------------------

void UIEquipWnd::OnDrop(int x, int y, const CDragInfo* info) {
    if (m_otherPlayer || !info)
        return;
    // While an exchange is open the base class handles the drop, and no message is sent from here.
    if (g_windowMgr.GetWindow(kWndExchange)) {
        UIFrameWnd::OnDrop(x, y, info);
        return;
    }
    CItemRecord item;
    const bool fromSwap = info->m_kind == kDragSwap || info->m_kind == kDragSwapExtra;
    // Other kinds of drag leave the record blank, so they get no further than the end-drag
    // message.
    if (info->m_kind == kDragInventory)
        g_itemState.FindInventoryItemByIndex(item, info->m_index);
    else if (info->m_kind == kDragSwap)
        g_equipState.GetSwapEquipSlotItem(item, info->m_extra);
    else if (info->m_kind == kDragSwapExtra)
        g_equipState.GetSwapExtraEquipSlotItem(item, info->m_extra);
    if (item.m_index != 0) {
        const int type = item.m_type;
        // These types are tested first and go to the mode as ammunition, before the swap and the
        // wear conditions are looked at.
        if (type == 10 || type == 16 || type == 17 || type == 19)
            ToMode(kModeUseAmmoItem, info->m_index, item.m_location);
        else if (fromSwap)
            ToMode(kModeSwapItem, reinterpret_cast<intptr_t>(&item), 0);
        else if (item.m_isIdentified && item.m_location != 0 && item.m_wearLocation == 0)
            ToMode(kModeEquip, info->m_index, item.m_location);
    }
    // Sent for refused items as well, so that the drag ends whatever came of the drop.
    ToMode(kModeEndDrag, 0, 0);
}

void UIEquipWnd::OnLBtnDown(int x, int y) {
    if (y < kTitleStrip) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (m_otherPlayer)
        return;
    const CItemRecord item = HitTestSlot(x, y);
    if (item.m_index == 0 || item.m_count <= 0)
        return;
    // The drag starts on the press itself and carries the kind of set it came from, plus the first
    // slot the item occupies.
    if (CGameMode* mode = CurrentGameMode())
        mode->BeginDragItem(m_tab == 1 ? kDragExtraEquipment : kDragEquipment, item, item.m_count,
                            FirstSlotOf(item.m_wearLocation));
    // The high bit tells that Shift is held down. The link is added on top of the drag that has
    // just begun, not in place of it.
    if ((plat::KeyState(plat::VK_SHIFT) & 0x8000) && item.m_isIdentified)
        InsertItemLinkAtFocus(item);
}

void UIEquipWnd::OnLBtnDblClk(int x, int y) {
    if (y < kTitleStrip) {
        // Goes through the control message, so a double click on the strip and the fold button
        // share one path.
        SendMsg(this, kMsgControl, kCtlFold, 0, 0, 0);
        return;
    }
    if (m_otherPlayer)
        return;
    const CItemRecord item = HitTestSlot(x, y);
    // The last argument tells the mode which set the slot number belongs to: 1 for the extra one.
    if (item.m_count > 0)
        ToMode(kModeTakeOff, FirstSlotOf(item.m_wearLocation), m_tab == 1 ? 1 : 0);
}

void UIEquipWnd::OnRBtnDown(int x, int y) {
    // Unlike the left button's slot actions, this works for a viewed character too.
    const CItemRecord item = HitTestSlot(x, y);
    if (item.m_index == 0 || item.m_count <= 0)
        return;
    if (UIWindow* description = g_windowMgr.MakeWindow(kWndItemCollection))
        description->SendMsg(this, kMsgShowItem, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

void UIEquipWnd::OnMouseMove(int x, int y) {
    UIFrameWnd::OnMouseMove(x, y);
    OnMouseHover(x, y);
}

void UIEquipWnd::OnMouseHover(int x, int y) {
    const CItemRecord item = HitTestSlot(x, y);
    CMode* mode = Mode();
    if (mode && item.m_index != 0 && item.m_count > 0) {
        // The balloon sits at the column nearest the pointer: with m_w 280, x below 93 gives 6,
        // above 186 gives 251, and between them 120.
        const int bx = x < m_w / 3 ? 6 : x > 2 * m_w / 3 ? 251 : m_w / 2 - 20;
        // The division makes the balloon step from row to row instead of following the pointer. At
        // 50 pixels below the first row's top, 50 / 24 = 2 gives m_contentTop + 17 + 52 - 20, that
        // is m_contentTop + 49.
        const int by = (y - m_contentTop - 17) / 24 * 26 + m_contentTop - 3;
        // The name is built from a copy marked as identified, while the colour below still comes
        // from the record itself.
        CItemRecord shown = item;
        shown.m_isIdentified = 1;
        const std::string name = shown.GetDisplayName();
        std::string text;
        if (item.m_count > 1)
            text = item.m_optionCount > 0
                       ? FormatMsgText(GetMsgString(2551), {name, item.m_optionCount, item.m_count})
                       : FormatMsgText(GetMsgString(183), {name, item.m_count});
        else
            text =
                item.m_optionCount > 0 ? FormatMsgText(GetMsgString(2600), {name, item.m_optionCount}) : name;
        int sx = bx, sy = by;
        LocalToScreen(&sx, &sy);
        mode->ShowHelpBalloon(text.c_str(), sx, sy, CGameStateItems::GetItemNameColor(item), 0);
    }
    int targets[3] = {-1, -1, -1};
    CGameMode* game = CurrentGameMode();
    // Marks are wanted only while an inventory item is dragged inside the window; otherwise the
    // targets stay -1, which clears marks left from before.
    if (game && game->m_dragInfo.m_kind == kDragInventory && x >= 0 && y >= 0 && x < m_w && y < m_h) {
        CItemRecord dragged;
        g_itemState.FindInventoryItemByIndex(dragged, game->m_dragInfo.m_index);
        CGameStateEquip::GetEquipSlotIndices(dragged.m_location, targets);
    }
    // Repaints only when the targets differ, since this runs at each mouse move.
    if (!std::equal(std::begin(targets), std::end(targets), std::begin(m_dropTargets))) {
        std::copy(std::begin(targets), std::end(targets), std::begin(m_dropTargets));
        Invalidate();
    }
}

// ---- messages ---------------------------------------------------------------------------------

void UIEquipWnd::ToggleSetPanel(UIWindow* sender) {
    // Takes the open height first, 20 + 325 = 345 for the own window; the closing branch below
    // brings it back to 187.
    Resize(m_w, m_extraHeight + 325);
    if (!m_setPanel) {
        m_setPanel = new UISwapEquipmentWnd();
        m_setPanel->Create(UISwapEquipmentWnd::kWidth, UISwapEquipmentWnd::kHeight);
        // Pages count from 1: the normal set is 1 and the extra set 2, matching tab + 1 in
        // ShowTab.
        m_setPanel->m_page = m_tab == 1 ? 2 : 1;
        // A new panel starts hidden and far outside the window, so the test below takes the
        // opening branch.
        m_setPanel->m_show = 0;
        m_setPanel->Move(-1000, -1000);
        AddChild(m_setPanel);
    }
    if (m_setPanel->m_show) {
        m_setPanel->Move(-1000, -1000);
        m_setPanel->SetShow(0);
        Resize(m_w, m_extraHeight + 167);
    } else {
        m_setPanel->Move(0, 167);
        m_setPanel->SetShow(1);
        // Remembered for the button alone. ShowTab closes the panel with the window as sender, and
        // the flag stays as it was, so the panel comes back when the title page is left.
        if (sender == m_setButton)
            g_equipSetPanelOpen = 1;
    }
    if (m_setButton)
        m_setButton->Move(m_w - m_setButton->m_w - 15, m_extraHeight + 147);
    // Folding must return to the present height, 345 with the panel or 187 without it; the check
    // box moves along to 15 pixels above the bottom edge.
    m_fullHeight = m_h;
    if (m_showEquipBox)
        m_showEquipBox->Move(10, m_h - 15);
    g_windowMgr.UpdateSnapRect(this);
    Invalidate();
}

// The cart goes first, then option bit 5, which has a message of its own. The last case relies on
// the tool tip text to know that there is something to release.
void UIEquipWnd::ReleaseStep() {
    const uint32_t option = GetPlayerOption();
    if (HasCart())
        ToMode(kModeReleaseCart, 0, 0);
    else if (CGameStateOptionBits::IsOptionBit5(option))
        ToMode(kModeReleaseMount, 0, 0);
    else if (!IsReleaseHidden())
        ToMode(kModeReleaseOther, 0, 0);
}

void UIEquipWnd::ShowTab(int tab) {
    // Set before anything else, since the item lookups and the painting that follow read the page
    // from it.
    m_tab = tab;
    if (m_titleList)
        m_titleList->SetShow(tab == 2 ? 1 : 0);
    if (tab == 2) {
        FillTitleList();
        // The panel has to close before the button is moved away, because ToggleSetPanel puts the
        // button back on its row.
        if (m_setPanel && m_setPanel->m_show)
            SendMsg(this, kMsgControl, kCtlSetPanel, 0, 0, 0);
        if (m_setButton) {
            m_setButton->SetState(0);
            m_setButton->Move(-1000, -1000);
        }
    } else {
        if (m_setButton)
            m_setButton->Move(m_w - m_setButton->m_w - 15, m_extraHeight + 147);
        if (m_setPanel) {
            // Sent in the button's name, which ToggleSetPanel takes as the wish to have the panel
            // open. The page is set afterwards, so an older panel also switches to the right set.
            if (g_equipSetPanelOpen == 1 && !m_setPanel->m_show)
                SendMsg(m_setButton, kMsgControl, kCtlSetPanel, 0, 0, 0);
            m_setPanel->m_page = tab + 1;
            m_setPanel->Invalidate();
        }
    }
    Invalidate();
}

void UIEquipWnd::StoreInfo() {
    // The heights without the swap panel: the record check takes no full height with it, and an
    // open panel comes back from g_equipSetPanelOpen on its own.
    const int full = kMadeHeight + m_extraHeight;
    // A folded window is stored with h 17 and an unfolded one with 187, with 187 as the full
    // height in both cases; the layout message tells them apart by comparing the two.
    StoreLayout(m_layout, *this, m_h == kTitleStrip ? m_h : full, UIRectInfo::ORGHEIGHT, full);
}

intptr_t UIEquipWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgLayout: {
        auto* record = reinterpret_cast<UIRectInfo*>(a);
        if (!record)
            return 0;
        // The record is checked before any field is used. Its address is then kept for StoreInfo,
        // so it must stay valid as long as the window may store its layout.
        UIRectInfo::Validate(UIRectInfo::EQUIP, *record, g_windowMgr.RectContext());
        m_layout = record;
        // A stored 17 against 187 means the window was folded. The message toggles, so this counts
        // on a window that is still unfolded as OnCreate left it. When the swap panel is
        // remembered as open, the window stays unfolded.
        if (record->h != record->extra[UIRectInfo::ORGHEIGHT] && g_equipSetPanelOpen == 0) {
            SendMsg(this, kMsgControl, kCtlFold, 0, 0, 0);
        } else {
            // The unfolded height without the swap panel: a height the record check accepts
            // again at the next start (the panel's own height is no full height it keeps).
            record->h = kMadeHeight + m_extraHeight;
            record->extra[UIRectInfo::ORGHEIGHT] = kMadeHeight + m_extraHeight;
        }
        Move(record->x, record->y);
        return 0;
    }
    case kMsgTab:
        // The strip reports the selected tab first (a); b stays 0, which would pin page 0.
        if (sender == m_tabs)
            ShowTab(static_cast<int>(a));
        return 0;
    case kMsgRefresh:
        if (m_tab == 2) {
            FillTitleList();
        } else if (m_otherPlayer == 0) {
            // The silent form is needed here, as the box now has a parent that a normal change of
            // state would tell.
            if (m_showEquipBox)
                m_showEquipBox->SetCheckSilent(g_cmdSwitches.equipOpen != 0 ? 1 : 0);
            // Uses the fixed rows rather than m_h, which may hold the folded height or the one
            // with the swap panel.
            PlaceReleaseAndCart(kReleaseY, kCartY);
        }
        Invalidate();
        return 0;
    case kMsgControl:
        break;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    switch (a) {
    case kCtlClose:
        g_windowMgr.DeleteWindow(m_otherPlayer == 1 ? kWndViewEquip : kWndEquip);
        break;
    case kCtlFold:
        // Passes the current full height, so unfolding brings an open swap panel back into view.
        ToggleFold(*this, m_fullHeight);
        break;
    case kCtlShowEquip:
        if (m_otherPlayer == 0)
            ToMode(kModeShowEquip, b, 0);
        break;
    case kCtlRelease:
        // While this shop window is open nothing is released, and the player gets message 525 in
        // red instead.
        if (g_windowMgr.GetWindow(kWndMerchantItemMyShop)) {
            g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(525)), kRed, 0, 0);
            break;
        }
        ReleaseStep();
        // The rows of the window as made: the swap panel below, or a fold, leaves them where they are.
        PlaceReleaseAndCart(kReleaseY, kCartY);
        break;
    case kCtlCart:
        // A replay lets the cart open where it lets the item window open.
        if (g_replayPlaying && !UIButtonsOfBasicWnd::IsAllowedInPlayback(kCtlItemsButton))
            break;
        if (g_windowMgr.GetWindow(kWndMergeItem))
            break;
        // Works as a toggle: if DeleteWindow found a cart window to close, that is all. Opening
        // one needs a cart, closing does not.
        if (!g_windowMgr.DeleteWindow(kWndMerchantItem) && HasCart())
            g_windowMgr.MakeWindow(kWndMerchantItem);
        break;
    case kCtlTitle:
        // Here b is the title id the list row carries; 0 comes from the first row.
        gamereq::SendRequest(gamereq::SelectTitle(static_cast<uint32_t>(b)));
        break;
    case kCtlSetPanel:
        // A viewed character's window has no swap panel, so the message does nothing there.
        if (m_otherPlayer == 0)
            ToggleSetPanel(sender);
        break;
    default:
        break;
    }
    return 0;
}
