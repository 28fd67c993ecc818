/*
 * Shows the inventory as a grid of cells under four tabs and turns clicks, drags and drops into
 * game mode messages or packets. The window works on m_itemList, a filtered copy of the inventory
 * state that is rebuilt on each list-changed message; drawing and mouse hits both go through it.
 * Its own steps, such as minimising, changing tab or restoring a layout, are sent as messages to
 * itself, so they share one path with the controls. Sorting, the sell lock and the check boxes
 * live in global state and therefore outlast the window.
 */
#include "ui/windows/item/UIItemWnd.h"

#include "3dlib/DC.h"
#include "3dlib/Texture.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/window/Input.h"
#include "replay/ReplayMgr.h"
#include "res/BitmapRes.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/GameStatePlayer.h"
#include "state/ItemListOps.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/DragInfo.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/SnapMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITabControl.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/core/UIEquipWnd.h"
#include "ui/windows/refining/UIRefiningWnd.h"
#include "ui/windows/shop/UINoticeMessageBox_LockSellItem.h"

#include <algorithm>
#include <set>

using namespace itemgrid;
using itemlist::GameMode;
using itemlist::ModeMsg;

namespace {
enum { kCtlDropLock = 190, kCtlSort = 341, kCtlCompare = 433 };
enum { kCtlSellLock = 484 };
enum {
    kDragInventory = 1,
    kDragEquipment = 2,
    kDragStorage = 6,
    kDragCart = 9,
    kDragNameEntry = 14,
    kDragMail = 15,
    kDragSwapTake = 17,
    kDragSwapExtraTake = 18,
    kDragSwapEquipment = 24,
    kDragRefining = 28,
};
enum { kPurposeIntoInventory = 6 };
constexpr int kMagnifiers[] = {611, 12325};
constexpr int kSealedBox = 12802;
constexpr uint16_t kPacketPersonalTab = 0x0907, kPacketIdentify = 0x0A35;
// In this window the limit affects only the counter's text and colour; nothing here refuses an
// item because of it.
constexpr int kKindLimit = 100;

std::string Inv(const char* name) { return UiFolderPrefix() + "inventory\\" + name; }

void SendBytes(std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> v(bytes);
    // The first two bytes are the packet id, low byte first, so 07 09 reads as 0x0907. The length
    // sent comes from the packet size table and not from the list, so a caller must supply as many
    // bytes as that id's size.
    const uint16_t id = static_cast<uint16_t>(v[0] | v[1] << 8);
    CVelConnection::GetInstance().SendPacket(CConnection::GetPacketSize(id), v.data());
}

int YesNo(const std::string& text) {
    return g_windowMgr.ShowMessageBox(text.c_str(), 2, 1, 0, 0, BoxTitle(), 280, 120,
                                      0);
}

bool IsIn(int type, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

/// Distinct inventory indices among filled slots.
template <class Slots> void AddDistinct(const Slots& slots, std::set<int>& seen) {
    for (const CItemRecord& r : slots)
        if (r.m_index != 0)
            seen.insert(r.m_index);
}
} // namespace

// ---------------------------------------------------------------- the tabs

bool UIItemWnd::ShowsOnTab(const CItemRecord& item, int tab, int useFilter, int equipFilter, int etcFilter) {
    // The extra flag decides before the type does: a flagged item appears on the personal tab and
    // on no other, whatever its type. The remaining tabs then divide types 0 to 19 among
    // themselves without overlap, as long as their filters are at the widest setting (3, 3 and 4).
    if (itemfield::ExtraFlag(item))
        return tab == kPersonalTab;
    const int t = item.m_type;
    switch (tab) {
    case kUseTab:
        switch (useFilter) {
        case 0:
            return t == 0;
        case 2:
            return t == 1 || t == 2;
        case 3:
            return IsIn(t, {0, 1, 2, 18});
        default:
            return false;
        }
    case kEquipTab:
        // What passes this guard is 4, 5, 8, 9 and 11 to 15. Filter 3 can therefore accept
        // everything that is left, and it is the only filter that shows type 15.
        if (t < 4 || t > 15 || t == 6 || t == 7 || t == 10)
            return false;
        switch (equipFilter) {
        case 0:
            return IsIn(t, {5, 8, 9});
        case 1:
            return IsIn(t, {4, 11, 12, 13, 14});
        case 3:
            return true;
        default:
            return false;
        }
    case kEtcTab:
        return etcFilter == 4 && IsIn(t, {3, 6, 7, 10, 16, 17, 19});
    default:
        return false;
    }
}

int UIItemWnd::SortGroupOf(int type) {
    static constexpr struct {
        std::initializer_list<int> types;
        int group;
    } kGroups[] = {
        {{0, 1, 2}, 0}, {{18}, 1},  {{4, 11, 12, 13, 14}, 2}, {{5, 8, 9, 15}, 3}, {{10, 16, 17, 19}, 4},
        {{6}, 5},       {{3, 7}, 6}};
    // The groups, not the raw type numbers, set the order: type 18 is in group 1 and comes before
    // type 4 in group 2. A type missing from the table gets 10 and sorts behind the listed ones.
    for (const auto& g : kGroups)
        if (IsIn(type, g.types))
            return g.group;
    return 10;
}

int UIItemWnd::CountItemKinds() {
    // Sets of indices are used because one item can fill several slots: an item in two worn slots
    // adds 1, not 2. Worn and swap slots are counted in separate sets, so an index present in both
    // adds one for each.
    std::set<int> worn, swapped;
    AddDistinct(g_equipState.m_equipSlots, worn);
    AddDistinct(g_equipState.m_swapEquipSlots, swapped);
    return g_itemState.GetInventoryCount() + static_cast<int>(worn.size()) + static_cast<int>(swapped.size());
}

void UIItemWnd::RebuildList() {
    // Once the player has sorted the personal tab, later rebuilds must go through the sorted
    // builder too, or the next list change would put the items back in the state's order.
    if (m_currentTab == kPersonalTab && g_itemState.m_personalTabSorted == 1) {
        BuildSortedPersonalList();
        return;
    }
    m_itemList.clear();
    for (const CItemRecord& r : g_itemState.m_inventoryList)
        if (r.m_index != 0 && ShowsOnTab(r, m_currentTab, m_useFilter, m_equipFilter, m_etcFilter))
            m_itemList.push_back(r);
    Invalidate();
    UpdateScrollBar();
}

void UIItemWnd::BuildSortedPersonalList() {
    m_itemList.clear();
    for (const CItemRecord& r : g_itemState.m_inventoryList)
        if (itemfield::ExtraFlag(r) == 1)
            m_itemList.push_back(r);
    // The list's own sort is a stable merge sort, which keeps equal keys in the state's order.
    m_itemList.sort([](const CItemRecord& a, const CItemRecord& b) {
        const int ga = SortGroupOf(a.m_type), gb = SortGroupOf(b.m_type);
        if (ga != gb)
            return ga < gb;
        return a.GetDisplayName() < b.GetDisplayName();
    });
    Invalidate();
    UpdateScrollBar();
}

void UIItemWnd::ClearNewMarks(bool keep) {
    if (keep)
        return;
    // The mark is held twice, in the game state and in this window's copy of the item. Clearing
    // only the copy would bring the mark back at the next rebuild, and clearing only the state
    // would leave it on screen until then. Just the items listed on the current tab are touched.
    for (CItemRecord& r : m_itemList) {
        g_itemState.ClearNewItemFlags(r.m_index);
        itemfield::IsNewItem(r) = 0;
    }
    if (UIWindow* menu = g_windowMgr.GetWindow(kWndMenuIcon))
        menu->SendMsg(nullptr, kMsgControl, 263, 171, 0, 0);
}

// ---------------------------------------------------------------- creation and layout

void UIItemWnd::OnCreate(int cx, int cy) {
    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    // The grip's direction must agree with the 7 that the grip message is checked against in
    // SendMsg, or resize requests are dropped.
    m_resizer->SetDirection(7);
    m_resizer->SetBitmap((UiFolderPrefix() + "btn_resize.bmp").c_str());
    m_resizer->Move(m_w - 15, m_h - 15);
    m_resizer->SetColors(static_cast<int>(0xFFFF00FF), static_cast<int>(0xFFFF00FF));
    AddChild(m_resizer);
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Create(m_w - 15, kTitle, 1, m_h - kFrame);
    AddChild(m_scrollBar);
    m_titleButtons[0] = AddBaseButton();
    m_titleButtons[1] = AddMiniButton("Ctrl+E", 0);
    m_titleButtons[2] = AddCloseButton("Alt+E", 0);
    m_restoreHeight = m_h;
    // Only whole cells count: the integer division drops a partly fitting column or row.
    m_columns = (cx - kLeft) / kCell;
    m_visibleRows = (cy - kFrame) / kCell;
    SendMsg(this, kMsgListChanged, 0, 0, 0, 0);

    m_tabControl = new UITabControl();
    m_tabControl->Setup(0, 17, 10, true, false, true, 0, 0, 0, 0, 0, 0);
    m_tabControl->Move(3, 18);
    AddChild(m_tabControl);
    // A tab's position in this list is the index stored as m_currentTab, so the order must follow
    // the tab constants. The four entries give 0 to 3, the range that the tab message clamps to.
    for (int msg : {1465, 2050, 1471, 2051})
        m_tabControl->AddTab(GetMsgString(msg));
    if (m_tabControl->m_fills.size() > kPersonalTab)
        m_tabControl->m_fills[kPersonalTab] = 0xFFDECE;
    m_tabControl->Invalidate();

    m_dropLockCheck = new UICheckBox();
    m_dropLockCheck->Create(14, 11);
    m_dropLockCheck->SetBitmaps(Inv("item_drop_lock_on.bmp").c_str(), Inv("item_drop_lock_off.bmp").c_str());
    m_dropLockCheck->Move(79, cy - 16);
    // The check box's message flips the stored option instead of reading the box. The box must
    // therefore start in the option's state, or the two would stay opposite to each other from the
    // first click on.
    m_dropLockCheck->SetCheckSilent(g_optionState.m_bLockItemDropFromItemWnd);
    m_dropLockCheck->SetToolTip(GetMsgString(2843));
    AddChild(m_dropLockCheck);

    m_compareCheck = new UICheckBox();
    m_compareCheck->Create(12, 12);
    m_compareCheck->SetBitmaps(Inv("item_compare_on.bmp").c_str(), Inv("item_compare_off.bmp").c_str());
    m_compareCheck->m_id = kCtlCompare;
    m_compareCheck->Move(103, cy - 17);
    m_compareCheck->SetCheckSilent(g_optionState.m_itemCompareOn);
    m_compareCheck->SetToolTip(GetMsgString(2842));
    AddChild(m_compareCheck);

    m_kindCountIcon = new UIStaticBitmap();
    m_kindCountIcon->Create(1, 1);
    m_kindCountIcon->SetBitmap(Inv("icon_num.bmp").c_str());
    m_kindCountIcon->Move(23, cy - 17);
    m_kindCountIcon->SetToolTip(GetMsgString(2860));
    AddChild(m_kindCountIcon);

    m_sellLockButton = new UIBitmapButton();
    // The bitmaps are set before Create because the button takes its size from them. The lower
    // bound of 1 keeps the size positive when a bitmap reports no width or height.
    SetSellLockBitmaps();
    m_sellLockButton->Create(std::max(m_sellLockButton->m_bitmapWidth, 1),
                             std::max(m_sellLockButton->m_bitmapHeight, 1));
    m_sellLockButton->Move(124, m_h - 19);
    m_sellLockButton->m_id = kCtlSellLock;
    m_sellLockButton->SetToolTip(GetMsgString(2952));
    AddChild(m_sellLockButton);

    m_sortButton = new UIBitmapButton();
    m_sortButton->SetBitmapName(Inv("bt_sort.bmp").c_str(), 0);
    m_sortButton->SetBitmapName(Inv("bt_sort_over.bmp").c_str(), 1);
    m_sortButton->SetBitmapName(Inv("bt_sort_press.bmp").c_str(), 2);
    m_sortButton->Create(std::max(m_sortButton->m_bitmapWidth, 1), std::max(m_sortButton->m_bitmapHeight, 1));
    m_sortButton->Move(157, m_h - 19);
    m_sortButton->m_id = kCtlSort;
    m_sortButton->SetToolTip(GetMsgString(3007));
    AddChild(m_sortButton);
}

void UIItemWnd::SetSellLockBitmaps() {
    // The button's three faces are chosen from the option alone, so this has to run again after
    // each change of the lock.
    const bool on = g_optionState.m_bBlockPrivateTab == 1;
    m_sellLockButton->SetBitmapName(Inv(on ? "bt_itemdeal_lock_on.bmp" : "bt_itemDeal_lock_off.bmp").c_str(),
                                    0);
    m_sellLockButton->SetBitmapName(
        Inv(on ? "bt_itemDeal_lock_on_over.bmp" : "bt_itemDeal_lock_over.bmp").c_str(), 1);
    m_sellLockButton->SetBitmapName(
        Inv(on ? "bt_itemDeal_lock_on_press.bmp" : "bt_itemDeal_lock_press.bmp").c_str(), 2);
}

// Gives 0 while the tab control does not exist yet, so the height can be asked for at any point
// during creation.
int UIItemWnd::TabStripHeight() const { return m_tabControl ? m_tabControl->m_h : 0; }

void UIItemWnd::PlaceBottomControls() {
    // These controls keep a fixed distance from the bottom edge: in a window 300 high the sort
    // button sits at 281. The same offsets are used when the controls are created, and the
    // notice's again in ToggleSellLock, so a change has to be made in both places. The null checks
    // allow a resize before the controls exist.
    if (m_dropLockCheck)
        m_dropLockCheck->Move(79, m_h - 16);
    if (m_compareCheck)
        m_compareCheck->Move(103, m_h - 17);
    if (m_kindCountIcon)
        m_kindCountIcon->Move(23, m_h - 17);
    if (m_sellLockButton)
        m_sellLockButton->Move(124, m_h - 19);
    if (m_sellLockNotice)
        m_sellLockNotice->Move(30, m_h - 50);
    if (m_sortButton)
        m_sortButton->Move(157, m_h - 19);
}

void UIItemWnd::ResizeByGrip(int width, int height) {
    if (ResizeToCells(width, height, TabStripHeight() + kFrame)) {
        Invalidate();
        if (m_titleButtons[0])
            m_titleButtons[0]->Move(3, 3);
        if (m_titleButtons[1])
            m_titleButtons[1]->Move(m_w - 28, 3);
        if (m_titleButtons[2])
            m_titleButtons[2]->Move(m_w - 14, 3);
    }
    // The height reached by the grip becomes the one that minimising returns to, and RestoreLayout
    // relies on this when it applies the full height first.
    m_restoreHeight = m_h;
    g_windowMgr.UpdateSnapRect(this);
    PlaceBottomControls();
}

void UIItemWnd::ToggleMinimised() {
    const int old = m_h;
    int height = m_restoreHeight;
    // There is no separate minimised flag: a height equal to the title bar is that state. A window
    // 300 high stores 300 and shrinks to kTitle; the next call finds kTitle, leaves the stored
    // value alone and grows back to 300.
    if (m_h != kTitle) {
        m_restoreHeight = m_h;
        height = kTitle;
    }
    Resize(m_w, height);
    g_windowMgr.UpdateSnapRect(this);
    g_windowMgr.BringToFront(this);
    // The change in height is passed on as a signed difference, negative when the window shrinks.
    if (height != old)
        g_snapMgr.CascadeResize(this, 0, height - old, 3);
    Invalidate();
}

void UIItemWnd::RestoreLayout(UIRectInfo* record) {
    m_rectInfo = record;
    if (!record)
        return;
    UIRectInfo::Validate(UIRectInfo::ITEM, *record, g_windowMgr.RectContext());
    const int fullHeight = record->extra[UIRectInfo::ITEM_ORGHEIGHT];
    // The full height is applied first even for a window saved minimised, so that m_restoreHeight
    // holds it before the minimise step further down. Minimising first would leave no proper
    // height to return to.
    SendMsg(this, kMsgGrip, 7, record->w, fullHeight, 0);
    // The saved tab is forced into 0 to 3 before it is used as the selection. The filters below
    // are set to the values that let through each type belonging to a tab, and the list is rebuilt
    // only after these are in place.
    m_currentTab = std::clamp(record->extra[UIRectInfo::ITEM_CURTAB], 0, 3);
    m_useFilter = 3;
    m_equipFilter = 3;
    m_etcFilter = 4;
    if (m_tabControl)
        m_tabControl->m_selected = m_currentTab;
    Invalidate();
    SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
    // Differing heights mean the window was saved minimised, since StoreInfo writes the current
    // and the full height separately.
    if (record->h != fullHeight)
        SendMsg(this, kMsgControl, kCtlMinimise, 0, 0, 0);
    Move(record->x, record->y);
}

void UIItemWnd::StoreInfo() {
    if (!m_rectInfo)
        return;
    UIRectInfo& r = *m_rectInfo;
    r.w = m_w;
    r.h = m_h;
    r.x = m_x;
    r.y = m_y;
    // While the window is minimised, r.h is the title bar's height and this is the full one;
    // RestoreLayout compares the two to find the state again.
    r.extra[UIRectInfo::ITEM_ORGHEIGHT] = m_restoreHeight;
    r.extra[UIRectInfo::ITEM_CURTAB] = m_currentTab;
    r.extra[UIRectInfo::ITEM_CURRADIO1] = m_useFilter;
    r.extra[UIRectInfo::ITEM_CURRADIO2] = m_equipFilter;
    r.extra[UIRectInfo::ITEM_CURRADIO3] = m_etcFilter;
}

void UIItemWnd::ToggleSellLock() {
    if (g_optionState.m_bBlockPrivateTab == 1) {
        // The notice is passed as the sender so that the close message takes down the notice and
        // not the whole inventory window.
        if (m_sellLockNotice)
            SendMsg(m_sellLockNotice, kMsgControl, kCtlClose, 0, 0, 0);
        g_optionState.m_bBlockPrivateTab = 0;
    } else {
        // The notice may still be there or may have been closed by itself while the lock was on,
        // so it is created only when missing.
        if (!m_sellLockNotice) {
            m_sellLockNotice = new UINoticeMessageBox_LockSellItem();
            m_sellLockNotice->Create(UINoticeMessageBox_LockSellItem::kWidth,
                                     UINoticeMessageBox_LockSellItem::kHeight);
            m_sellLockNotice->Move(30, m_h - 50);
            AddChild(m_sellLockNotice);
        }
        g_optionState.m_bBlockPrivateTab = 1;
    }
    SetSellLockBitmaps();
    m_sellLockButton->Invalidate();
    Invalidate();
}

void UIItemWnd::CloseSellLockNotice() {
    // The member is cleared before the child is removed, so that drawing, processing and placing
    // find null and not a window that is gone. Closing the notice does not release the lock
    // itself.
    UIWindow* notice = m_sellLockNotice;
    m_sellLockNotice = nullptr;
    RemoveChild(notice, true);
    Invalidate();
}

void UIItemWnd::OnProcess() {
    if (m_sellLockNotice)
        m_sellLockNotice->OnProcess();
}

// ---------------------------------------------------------------- drawing

bool UIItemWnd::SellLockShown() const {
    // The lock can be on while another tab is open; its look belongs to the personal tab alone, so
    // both conditions are needed.
    return m_currentTab == kPersonalTab && g_optionState.m_bBlockPrivateTab == 1;
}

void UIItemWnd::OnDraw() {
    DrawTitleBar(1, GetMsgString(106), m_w);
    // A minimised window has no body, and the heights computed below would make no sense for it.
    if (m_h == kTitle)
        return;
    DrawFrame(m_h > 120);
    const bool locked = SellLockShown();
    const int bodyHeight = m_h - kFrame;
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(locked ? 0 : 2, locked ? 8 : 2, &r, &g, &b);
    // Packs the colour with full alpha on top, then blue, green and red in the lowest byte: r
    // 0x11, g 0x22, b 0x33 become 0xFF332211.
    const uint32_t background = 0xFF000000u | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(g) << 8 |
                                static_cast<uint32_t>(r);
    if (locked) {
        FillBox(20, kTitle, m_w - 21, bodyHeight, background);
    } else {
        FillGridMargins(*this, background);
    }
    const bool personal = m_currentTab == kPersonalTab;
    // The notice is a child for as long as the lock lasts, so each draw shows or hides it to match
    // the open tab.
    if (m_sellLockNotice)
        m_sellLockNotice->SetShow(locked ? 1 : 0);
    for (UIButton* button : {static_cast<UIButton*>(m_sellLockButton), static_cast<UIButton*>(m_sortButton)})
        if (button)
            button->Activate(personal);
    DrawButtonBar(0, m_w, 1);
    FillBox(20, kTitle, 1, bodyHeight, 0xFFC0C0C0);
    FillBox(18, m_h - kBottomBar, 2, 1, 0xFFFFFFFF);
    DrawEmptyCells(locked ? "inventory\\itemwin_mid_lock.bmp" : nullptr);

    const std::vector<int> cells = VisibleCells();
    auto it = m_itemList.begin();
    int position = 0;
    CBitmapRes* newLock =
        locked ? GetBitmapRes(ResolveUiPath(Inv("itemwin_new_lock.bmp").c_str()).c_str()) : nullptr;
    for (size_t k = 0; k < cells.size(); ++k) {
        // A std::list has no random access, so the iterator moves by the distance from the last
        // drawn entry: cells 8, 9, 10 give steps of 8, 1 and 1. The cell numbers must be valid
        // positions in m_itemList, or the iterator would pass the end.
        std::advance(it, cells[k] - position);
        position = cells[k];
        // The screen cell comes from k, the place among the visible cells, and not from the entry
        // number: with 8 columns, k = 9 is column 1 of row 1.
        const int cx = kLeft + kCell * (static_cast<int>(k) % m_columns);
        const int cy = kTitle + kCell * (static_cast<int>(k) / m_columns);
        if (itemfield::IsNewItem(*it)) {
            if (locked)
                DrawBitmap(cx, cy, newLock, false);
            else
                DrawNewItemMark(cx, cy);
        }
        DrawItemIconWithCount(cx + 4, cy + 4, *it, 0, 0);
        if (g_equipState.IsInSwapSet(it->m_index))
            DrawSwapSetMark(cx + 4, cy + 4);
    }

    const int kinds = CountItemKinds();
    const std::string count = std::to_string(kinds);
    TextOut(35, m_h - 15, count.c_str(), static_cast<int>(count.size()), 0, 11,
            kinds < kKindLimit ? 0x232323 : kRed);
    const std::string limit = "/" + std::to_string(kKindLimit);
    const int w = GetTextWidth(count.c_str(), static_cast<int>(count.size()), 0, 11);
    TextOut(36 + w, m_h - 15, limit.c_str(), static_cast<int>(limit.size()), 0, 11, 0);
}

void UIItemWnd::DrawSwapSetMark(int x, int y) {
    if (!m_dc)
        return;
    // Draws one image of the mark. If a texture is missing or has no size, only that image is
    // skipped and the other is still drawn.
    const auto blend = [&](const char* name, int w, int h, uint32_t colour) {
        const std::string path = ResolveUiPath((UiFolderPrefix() + "swap_equipment\\" + name).c_str());
        CTexture* tex = g_texMgr.GetTexture(path.c_str(), false);
        if (!tex || tex->m_missingImage)
            return;
        // The update size is preferred where it is set, and the texture's own size is the
        // fallback. Both must be positive because they are divisors in the scale below.
        const int tw = tex->m_updateWidth > 0 ? tex->m_updateWidth : tex->m_w;
        const int th = tex->m_updateHeight > 0 ? tex->m_updateHeight : tex->m_h;
        if (tw <= 0 || th <= 0)
            return;
        // A size of 0 asks for the image's own size, which gives a scale of 1. The background is
        // fitted instead: an image 48 wide drawn at 24 is scaled by 0.5.
        if (w <= 0 || h <= 0)
            w = tw, h = th;
        m_dc->DrawTextureTinted(0, 0, m_w, m_h, tex, tw, th, static_cast<float>(w) / static_cast<float>(tw),
                                static_cast<float>(h) / static_cast<float>(th), colour, false, x, y, 0, 0);
    };
    blend("bg_change.bmp", 24, 24, 0x22FFFFFF);
    blend("ico_change.bmp", 0, 0, 0xFFFFFFFF);
}

// ---------------------------------------------------------------- the mouse

CItemRecord UIItemWnd::GetItemAtPoint(int x, int y) const {
    // Points in the title bar, the side margins or below the last row give a default record, which
    // callers recognise by its m_index of 0.
    if (x < kLeft || x >= m_w - 20 || y < kTitle || y >= kTitle + kCell * m_visibleRows)
        return {};
    // Counts cells row by row: with 8 columns, the third column of the second row is 2 + 1 * 8 =
    // cell 10. EntryInCell then turns the cell into a list entry.
    return GetItemAt(EntryInCell((x - kLeft) / kCell + (y - kTitle) / kCell * m_columns));
}

void UIItemWnd::OnLBtnDown(int x, int y) {
    if (y < kTitle)
        UIFrameWnd::OnLBtnDown(x, y);
    if (g_replayPlaying)
        return;
    CItemRecord item = GetItemAtPoint(x, y);
    if (item.m_index != 0 && state::MarkFlag(item) == 0) {
        // The list holds a copy, so the item is looked up again by its index before the drag
        // starts with its whole count.
        g_itemState.FindInventoryItemByIndex(item, item.m_index);
        if (CGameMode* mode = GameMode())
            mode->BeginDragItem(kDragInventory, item, item.m_count, -1);
    }
    if (itemlist::KeyHeld(plat::VK_SHIFT) && g_windowMgr.GetFocus() && item.m_isIdentified)
        InsertItemLinkAtFocus(item);
}

void UIItemWnd::UseByDoubleClick(const CItemRecord& item) {
    const int type = item.m_type;
    // Double-clicking fills the swap set instead of wearing the item only when Ctrl is held and
    // the swap panel is open.
    const bool swapPanel = itemlist::KeyHeld(plat::VK_CONTROL) && g_equipSetPanelOpen == 1;
    if (IsIn(type, {0, 1, 2})) {
        // This one item asks first; any answer but yes leaves it unused, while other items of
        // these types are used at once.
        if (item.GetItemId() == kSealedBox && YesNo(GetMsgString(2373)) != MB_RESULT_YES)
            return;
        ModeMsg(modemsg::kUseItem, item.m_index);
    } else if (type == 18) {
        // The use ban of the status packet: boxes stay shut while it is negative.
        if (g_playerState.m_statusVars[4] < 0)
            return;
        if (YesNo(FormatMsgText(GetMsgString(1226), {item.GetDisplayName()})) == MB_RESULT_YES)
            ModeMsg(modemsg::kUseItem, item.m_index);
    } else if (type == 6) {
        ModeMsg(modemsg::kCardItem, item.m_index);
    } else if (IsIn(type, {10, 16, 17, 19})) {
        // A non-zero wear location means the item is already in place, so there is nothing to
        // equip.
        if (item.m_index == 0 || item.m_wearLocation != 0)
            return;
        ModeMsg(swapPanel ? modemsg::kIntoSwapSet : modemsg::kEquipItemWithoutChecks, item.m_index,
                item.m_location);
    } else if (IsIn(type, {4, 5, 8, 9, 11, 12, 13, 14, 15})) {
        if (!item.m_isIdentified)
            return;
        // The location checks would turn away a pet accessory, so such an item passes even with no
        // equip location.
        if ((item.m_index == 0 || item.m_location == 0 || item.m_wearLocation != 0) &&
            !g_companionState.IsPetAccessory(item.GetItemId()))
            return;
        // The order sets the priority: the swap set comes first, then an open refining window,
        // which receives the item's index, and only then is the item worn.
        if (swapPanel)
            ModeMsg(modemsg::kIntoSwapSet, item.m_index, item.m_location);
        else if (UIWindow* refining = g_windowMgr.GetWindow(UIRefiningWnd::kWindowId))
            refining->SendMsg(this, kMsgListChanged, item.m_index, 0, 0, 0);
        else
            ModeMsg(modemsg::kEquipItem, item.m_index, item.m_location);
    }
}

void UIItemWnd::OnLBtnDblClk(int x, int y) {
    if (y < kTitle) {
        SendMsg(this, kMsgControl, kCtlMinimise, 0, 0, 0);
        return;
    }
    // Shift with a click already inserts an item link, so a quick second click must not use the
    // item as well.
    if (itemlist::KeyHeld(plat::VK_SHIFT))
        return;
    const CItemRecord item = GetItemAtPoint(x, y);
    if (item.m_index != 0)
        UseByDoubleClick(item);
}

void UIItemWnd::OnMouseHover(int x, int y) {
    const CItemRecord item = GetItemAtPoint(x, y);
    itemlist::ShowBalloon(*this, item, itemlist::BalloonText(item, 2551, GetMsgString(183)), x, y);
}

void UIItemWnd::OnRBtnDown(int x, int y) {
    CItemRecord item = GetItemAtPoint(x, y);
    if (item.m_index == 0)
        return;
    if (itemlist::KeyHeld(plat::VK_MENU)) {
        if (itemlist::IsOpen(kWndSayDialog) || itemlist::IsOpen(kWndChoose))
            return;
        CGameMode* mode = GameMode();
        if (!mode)
            return;
        // The listed copy is refreshed from the state before its count is used for the drag and
        // for the quick move below.
        g_itemState.FindInventoryItemByIndex(item, item.m_index);
        mode->BeginDragItem(kDragInventory, item, item.m_count, -1);
        if (mode->CheckEquippedAmmoDrag() || !mode->m_isStoreQueryReady)
            return;
        // One quick move at a time: the server's answer sets the flag again.
        int message = 0;
        // When several of these windows are open the first match wins: storage, then trade, then
        // cart.
        if (itemlist::IsOpen(kWndItemStore))
            message = modemsg::kIntoStorage;
        else if (itemlist::IsOpen(kWndExchange))
            message = modemsg::kOfferItemInTrade;
        else if (itemlist::IsOpen(kWndMerchantItem))
            message = modemsg::kInventoryToCart;
        if (message) {
            // The flag is cleared only when there is a target. Clearing it with no request sent
            // would leave no answer to set it again, and later quick moves would be blocked.
            mode->m_isStoreQueryReady = 0;
            ModeMsg(message, item.m_index, item.m_count);
        }
        return;
    }
    if (itemlist::KeyHeld(plat::VK_CONTROL)) {
        if (CGameStateCompanions::IsPetEggItem(item.GetItemId()))
            return;
        int magnifiers = 0;
        // Counts are added over all stacks of either id, so stacks of 3 and 4 give 7.
        for (const CItemRecord& r : g_itemState.m_inventoryList)
            if (std::find(std::begin(kMagnifiers), std::end(kMagnifiers), r.GetItemId()) !=
                std::end(kMagnifiers))
                magnifiers += r.m_count;
        if (magnifiers <= 0)
            g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(2735)), kRed, 0, 0);
        // The item's index follows the packet id, low byte first: index 0x0123 is sent as 23 01.
        // Only unidentified items on the equipment tab are sent.
        if (m_currentTab == kEquipTab && !item.m_isIdentified)
            SendBytes({static_cast<uint8_t>(kPacketIdentify), static_cast<uint8_t>(kPacketIdentify >> 8),
                       static_cast<uint8_t>(item.m_index), static_cast<uint8_t>(item.m_index >> 8)});
        return;
    }
    itemlist::ShowDescription(item);
}

// ---------------------------------------------------------------- drops

void UIItemWnd::OnDrop(int x, int y, const CDragInfo* info) {
    // While a trade window is open no drop is accepted, but the drag still has to be ended or it
    // would remain active after the button is released. The same holds for the branches below,
    // which end it themselves or hand it to a step that deals with it.
    if (!info || itemlist::IsOpen(kWndExchange)) {
        ModeMsg(modemsg::kEndDrag);
        return;
    }
    switch (info->m_kind) {
    case kDragInventory:
        if (m_tabControl && info->GetDropWindow() == m_tabControl) {
            // The strip hands the drop on in its own coordinates.
            const uint8_t leave = m_tabControl->TabAt(x, y) != kPersonalTab ? 1 : 0;
            // The last byte gives the direction: 0 moves the item to the personal tab, 1 takes it
            // out. Index 0x0105 dropped on the personal tab is sent as 07 09 05 01 00. A drop
            // elsewhere in the window just ends the drag.
            SendBytes({static_cast<uint8_t>(kPacketPersonalTab),
                       static_cast<uint8_t>(kPacketPersonalTab >> 8), static_cast<uint8_t>(info->m_index),
                       static_cast<uint8_t>(info->m_index >> 8), leave});
        }
        ModeMsg(modemsg::kEndDrag);
        return;
    case kDragEquipment:
    case kDragSwapTake:
    case kDragSwapExtraTake:
    case kDragSwapEquipment:
        // Equipment and swap set entries are identified by their place and need no count, so they
        // are taken at once; TakeDraggedItem ends the drag.
        SendMsg(this, kMsgTakeDragged, 0, 0, 0, 0);
        return;
    case kDragStorage:
    case kDragCart:
    case kDragMail:
        // These sources can hold stacks, so the amount may have to be asked for before anything is
        // moved.
        itemlist::TakeOrAskCount(*this, info->m_amount, kPurposeIntoInventory);
        return;
    case kDragNameEntry:
        // The pointer leads into the drag's own string, so it is handed over before the drag ends,
        // and it is good only for the duration of the call.
        if (UIWindow* craft = g_windowMgr.GetWindow(kWndMakeTargetProcess))
            craft->SendMsg(this, kMsgCraftItem, reinterpret_cast<intptr_t>(info->m_name.c_str()), 0, 0, 0);
        ModeMsg(modemsg::kEndDrag);
        return;
    case kDragRefining:
        // The cast gives null both when no such window is open and when the window is of another
        // class, so one test covers the two cases.
        if (auto* refining = dynamic_cast<UIRefiningWnd*>(g_windowMgr.GetWindow(UIRefiningWnd::kWindowId)))
            refining->Reset();
        ModeMsg(modemsg::kEndDrag);
        return;
    default:
        ModeMsg(modemsg::kEndDrag);
        return;
    }
}

void UIItemWnd::TakeDraggedItem() {
    CGameMode* mode = GameMode();
    if (mode) {
        // The drag is read from the mode and not from the drop, because this message can also
        // arrive after the drop has returned. `d` refers to the mode's own record, so it has to be
        // used before the end-drag message at the bottom.
        const CDragInfo& d = mode->m_dragInfo;
        switch (d.m_kind) {
        case kDragEquipment:
            // For worn and swap entries m_extra names the item and the last argument, 0 or 1,
            // tells the two sources apart. Stacks from storage, cart or mail go by index and
            // amount instead.
            ModeMsg(modemsg::kTakeOffEquipment, d.m_extra, 0);
            break;
        case kDragSwapEquipment:
            ModeMsg(modemsg::kTakeOffEquipment, d.m_extra, 1);
            break;
        case kDragStorage:
            ModeMsg(modemsg::kOutOfStorage, d.m_index, d.m_amount);
            break;
        case kDragCart:
            ModeMsg(modemsg::kCartToInventory, d.m_index, d.m_amount);
            break;
        case kDragMail:
            if (UIWindow* compose = g_windowMgr.GetWindow(kWndZizozCompose))
                compose->SendMsg(this, kMsgMailAttach, d.m_index, d.m_amount, 0, 0);
            break;
        case kDragSwapTake:
            ModeMsg(modemsg::kOutOfSwapSet, d.m_extra, 0);
            break;
        case kDragSwapExtraTake:
            ModeMsg(modemsg::kOutOfSwapSet, d.m_extra, 1);
            break;
        default:
            break;
        }
    }
    // Sent for unknown kinds as well, so that no path through this method leaves the drag open.
    ModeMsg(modemsg::kEndDrag);
}

// ---------------------------------------------------------------- messages

intptr_t UIItemWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        switch (a) {
        case kCtlClose:
            // The sender decides what closes. The null test matters: without it a message with no
            // sender would equal an absent notice, and the window would stay open.
            if (sender && sender == m_sellLockNotice)
                CloseSellLockNotice();
            else
                g_windowMgr.DeleteWindow(kWindowId);
            return 0;
        case kCtlMinimise:
            ToggleMinimised();
            return 0;
        case kCtlDropLock:
            g_optionState.m_bLockItemDropFromItemWnd = g_optionState.m_bLockItemDropFromItemWnd ? 0 : 1;
            return 0;
        case kCtlSort:
            if (m_currentTab == kPersonalTab) {
                // The flag is kept in the item state, so the sorted order holds through later
                // rebuilds. It is set only from the personal tab, the one tab it applies to.
                g_itemState.m_personalTabSorted = 1;
                BuildSortedPersonalList();
            }
            return 0;
        case kCtlCompare:
            // This option follows the box's state, unlike the drop lock above, which is flipped;
            // repeating the message does no harm here.
            g_optionState.m_itemCompareOn = m_compareCheck && m_compareCheck->m_state > 0 ? 1 : 0;
            return 0;
        case kCtlSellLock:
            ToggleSellLock();
            return 0;
        default:
            return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
        }
    case kMsgGrip:
        if (a == 7)
            ResizeByGrip(static_cast<int>(b), static_cast<int>(c));
        return 0;
    case kMsgTab:
        // Changing tab only selects another filter over the same inventory, so the list has to be
        // rebuilt before the next draw.
        m_currentTab = std::clamp(static_cast<int>(a), 0, 3);
        SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
        return 0;
    case kMsgListChanged:
        RebuildList();
        return 0;
    case kMsgLayout:
        RestoreLayout(reinterpret_cast<UIRectInfo*>(a));
        return 0;
    case kMsgTakeDragged:
        TakeDraggedItem();
        return 0;
    default:
        return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
