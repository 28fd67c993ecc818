/*
 * Shows the stored items as rows of icon and name in a main window, in one optional window per
 * category and in a window of search results. Each window holds its own copied list, filled from
 * g_itemState.m_storageList, then sorted and, where a text applies, filtered; no list is edited in
 * step with the storage. The main window passes on list changes and sort choices as messages, so
 * the others rebuild or re-sort themselves after it. Mouse actions turn a point into a record and
 * hand it to the game mode as a drag or a move request. The layout record must arrive after
 * OnCreate, because restoring it ticks check boxes made there.
 */
#include "ui/windows/storage/ItemStoreWnds.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemInfoMgr.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "platform/window/Input.h"
#include "replay/ReplayMgr.h"
#include "res/BitmapRes.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/ItemListOps.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/DragInfo.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/core/ItemNamePieces.h"
#include "ui/windows/frame/StateRecord.h"

#include <algorithm>
#include <charconv>
#include <cstring>

using namespace itemgrid;
using itemlist::GameMode;
using itemlist::ModeMsg;

namespace {
enum { kCtlSearch = 342 };
// Values of CDragInfo::m_kind. DropInto accepts 1 and 9, while DragOut starts drags of kind 6, so
// an item picked up here and let go over a storage window just ends its drag.
enum { kDragInventory = 1, kDragStorage = 6, kDragCart = 9 };
enum { kPurposeIntoStorage = 7 };
constexpr uint16_t kRecordBegin = 20900, kRecordEnd = 20901;
// The smallest height, which is also the origin of the resize steps, and the part of the height
// that rows can't use. At the smallest size 458 - 74 = 384 pixels are left for rows.
constexpr int kStoreHeight = 458, kRowsFrame = 74;

// One row of the category table. Its position is the category number, which also serves as tab
// number, check box place and bit in the saved mask.
struct Category {
    int tip;
    const char* checked;
    const char* unchecked;
    int windowId;
    // An initializer_list only refers to its values. They live as long as the namespace constant
    // they initialise here; a row copied out of a temporary Category would be left dangling.
    std::initializer_list<int> types;
};
// Reordering the rows changes the meaning of saved masks and of kCostumeCategory. An item whose
// type is listed in no row and that is no costume appears only in the search window.
const Category kCategoryRows[storagelist::kCategories] = {
    {1465, "소비-1", "소비-2", 146, {0, 1, 2}},
    {1466, "캐시-1", "캐시-2", 147, {18}},
    {1467, "방어구-1", "방어구-2", 148, {4, 11, 12, 13, 14}},
    {1468, "무기-1", "무기-2", 149, {5, 8, 9, 15}},
    {3151, "의상-1", "의상-2", 150, {}},
    {1469, "투사체-1", "투사체-2", 151, {10, 16, 17, 19}},
    {1470, "카드-1", "카드-2", 152, {6}},
    {1471, "기타-1", "기타-2", 309, {3, 7}},
};
// The row with no types: membership is decided by the costume test in InCategory, so this index
// must keep pointing at that row.
constexpr int kCostumeCategory = 4;

std::string UiName(const std::string& rest) { return UiFolderPrefix() + rest; }
void ChatRed(int msgId) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(msgId)), kRed, 0, 0);
}

// Packs the colour with full alpha on top, then blue, green and red in the lowest byte. For r =
// 10, g = 20, b = 30 the result is 0xFF1E140A.
uint32_t ChipColour() {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(2, 2, &r, &g, &b);
    return 0xFF000000u | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(r);
}

/// The item id of a record's id text; a text that is no number is no item (and no costume).
int ParseItemId(const std::string& text) {
    // The whole text must be digits that fit an int: "501" gives 501, while "501a", " 501", an
    // empty text and an overflowing number give 0.
    int id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return ec == std::errc() && end == text.data() + text.size() ? id : 0;
}

// ---- the rows the three windows share

/// The entry whose icon lies under the point in the icon column starting at `iconLeft`.
CItemRecord RowItemAt(const UIItemBaseWnd& w, int x, int y, int iconLeft) {
    // The upper bounds are inclusive, hence the - 1. Refusing y above kTitle here also keeps the
    // row number below from going negative before it is cast to size_t.
    if (x < iconLeft || x > iconLeft + kCell - 1 || y < kTitle || y > kTitle - 1 + kCell * w.m_visibleRows)
        return {};
    const std::vector<int> cells = w.VisibleCells();
    const size_t row = static_cast<size_t>((y - kTitle) / kCell);
    // With a short list the point may lie on a row that has no cell, which yields an empty record
    // just as a miss does.
    return row < cells.size() ? w.GetItemAt(cells[row]) : CItemRecord{};
}

// Takes the record by value, so the lookup below can work on a private copy. Index 0 is the empty
// record RowItemAt gives for a miss, and a marked item can't be dragged.
void DragOut(CItemRecord item) {
    if (item.m_index == 0 || state::MarkFlag(item) != 0)
        return;
    g_itemState.FindStorageItem(item, item.m_index);
    if (CGameMode* mode = GameMode())
        mode->BeginDragItem(kDragStorage, item, item.m_count, -1);
}

// The target follows from which window is open: the inventory wins over the cart when both are,
// and with neither the message stays 0 and nothing is sent.
void RightClick(const CItemRecord& item) {
    if (!itemlist::AltMoves(item))
        return;
    CGameMode* mode = GameMode();
    const int message = itemlist::IsOpen(kWndItem)           ? modemsg::kOutOfStorage
                        : itemlist::IsOpen(kWndMerchantItem) ? modemsg::kStorageToCart
                                                             : 0;
    // One Alt move at a time: the server's removal sets the flag again.
    if (!mode || message == 0 || !mode->m_isStoreQueryReady)
        return;
    // Cleared only when a request really goes out. Clearing it before the checks above would block
    // later moves with no server removal on its way to set it again.
    mode->m_isStoreQueryReady = 0;
    ModeMsg(message, item.m_index, item.m_count);
}

void Balloon(UIWindow& w, const CItemRecord& item, int x, int y) {
    // The name alone, or with the option count.
    itemlist::ShowBalloon(w, item, itemlist::BalloonText(item, 2600, "%s"), x, y);
}

/// A drop of an inventory or cart stack: at once for one piece, else through the prompt.
void DropInto(UIWindow& w, const CDragInfo* info) {
    CGameMode* mode = GameMode();
    // A refusal must still send kEndDrag, or the mode would go on carrying the item. An open
    // exchange window refuses drops whatever their source.
    if (!info || !mode || itemlist::IsOpen(kWndExchange) ||
        (info->m_kind != kDragInventory && info->m_kind != kDragCart)) {
        ModeMsg(modemsg::kEndDrag);
        return;
    }
    if (mode->CheckEquippedAmmoDrag())
        return;
    itemlist::TakeOrAskCount(w, info->m_amount, kPurposeIntoStorage);
}

// Runs on kMsgTakeDragged and reads the mode's own drag record, not the info OnDrop got, so the
// drag has to be still alive when a count prompt is answered.
void CommitIntoStorage() {
    if (CGameMode* mode = GameMode()) {
        const CDragInfo& d = mode->m_dragInfo;
        if (d.m_kind == kDragInventory)
            ModeMsg(modemsg::kIntoStorage, d.m_index, d.m_amount);
        else if (d.m_kind == kDragCart)
            ModeMsg(modemsg::kCartToStorage, d.m_index, d.m_amount);
    }
    // Last, because d refers into the mode's drag record and its index and amount are needed for
    // the move. A drag of another kind ends here with nothing moved.
    ModeMsg(modemsg::kEndDrag);
}

/// The rows of a column list: icons with counts and fitted names.
void DrawRows(UIFrameWnd& w, const UIItemBaseWnd& list, int left, int iconDy, int nameDy, int nameWidth) {
    const std::vector<int> cells = list.VisibleCells();
    for (size_t j = 0; j < cells.size(); ++j) {
        const CItemRecord item = list.GetItemAt(cells[j]);
        // The max keeps a column count of 0 from dividing by zero. With one column x stays at left
        // and y grows by kCell per row.
        const int x = left + kCell * (static_cast<int>(j) % std::max(list.m_columns, 1));
        const int y = kCell * (static_cast<int>(j) / std::max(list.m_columns, 1));
        w.DrawItemIconWithCount(x + 4, y + iconDy, item, 0, 0);
        // A negative nameWidth is a margin measured back from the window's width. With width 140,
        // left 10 and -66 the name gets 140 - 10 - 66 = 64 pixels, so it grows as the window is
        // widened.
        w.DrawItemNameFitted(x + 40, y + nameDy, nameWidth < 0 ? w.m_w - x + nameWidth : nameWidth, item, 0,
                             12, 12);
    }
}

UIStaticText* AddTitle(UIWindow& w, int width, const char* text) {
    auto* title = new UIStaticText();
    title->Create(width, 15);
    title->Move(16, 2);
    title->m_shadow = 1;
    title->SetText(text);
    w.AddChild(title);
    return title;
}

// The direction comes back as the first argument of kMsgGrip. The storage uses 3 and the smaller
// windows 7, and each handler ignores the other value. The place is taken from the current size,
// so each resize must move the grip again.
UIResizer* AddGrip(UIWindow& w, int direction) {
    auto* grip = new UIResizer();
    grip->Create(16, 16);
    grip->SetDirection(direction);
    grip->SetBitmap(UiName("btn_resize.bmp").c_str());
    grip->SetColors(static_cast<int>(0xFFFF00FF), static_cast<int>(0xFFFF00FF));
    grip->Move(w.m_w - 15, w.m_h - 15);
    w.AddChild(grip);
    return grip;
}

UIScrollBar* AddScrollBar(UIWindow& w, int length) {
    auto* bar = new UIScrollBar();
    bar->Create(w.m_w - 15, 14, 1, length);
    w.AddChild(bar);
    return bar;
}
} // namespace

// ---------------------------------------------------------------- shared list rules

namespace storagelist {

// Searches the table because the ids are not consecutive: 152 is followed by 309. The -1 lets the
// storage's SendMsg pass other control ids to its base class.
int CategoryOfWindow(int windowId) {
    for (int i = 0; i < kCategories; ++i)
        if (kCategoryRows[i].windowId == windowId)
            return i;
    return -1;
}

bool InCategory(const CItemRecord& item, int category) {
    if (category < 0 || category >= kCategories)
        return false;
    const int id = ParseItemId(item.m_itemName);
    // Without an item table, or with an id text that is no number, nothing counts as a costume:
    // the item then goes by its type and the costume category stays empty.
    const bool costume = id != 0 && g_itemInfoMgr && g_itemInfoMgr->IsCostume(id);
    // Being a costume overrides the type. A costume of type 4 is in category 4 and not in category
    // 2, where its type alone would put it.
    if (costume || category == kCostumeCategory)
        return costume && category == kCostumeCategory;
    const auto& types = kCategoryRows[category].types;
    return std::find(types.begin(), types.end(), item.m_type) != types.end();
}

// Reads three separate flags with a fixed priority: default, then ascending, then descending. If
// none is set, the answer is 0.
int SortOrder() {
    if (g_optionState.m_bItemDefaultSort == 1)
        return 0;
    if (g_optionState.m_bItemAscendingOrder == 1)
        return 1;
    return g_optionState.m_bItemDescendingOrder == 1 ? 2 : 0;
}

// Sets exactly one flag for 0 to 2. Any other value clears all three, which SortOrder then reads
// as 0; ChangeSortOrder clamps before calling.
void SetSortOrder(int order) {
    g_optionState.m_bItemDefaultSort = order == 0 ? 1 : 0;
    g_optionState.m_bItemAscendingOrder = order == 1 ? 1 : 0;
    g_optionState.m_bItemDescendingOrder = order == 2 ? 1 : 0;
}

// Writes the keys into the list it is given. After Fill these are the window's copies, so the
// storage records keep their own m_extraName.
bool PrepareKeys(std::list<CItemRecord>& list) {
    if (list.empty())
        return false;
    for (CItemRecord& r : list)
        r.m_extraName = SplitItemDisplayName(nullptr, r, true, true).text;
    return true;
}

void Sort(std::list<CItemRecord>& list, int order) {
    if (order == 0 || !PrepareKeys(list))
        return;
    // Compares bytes, not language order, so upper case sorts before lower case in ASCII names.
    list.sort([](const CItemRecord& a, const CItemRecord& b) { return a.m_extraName < b.m_extraName; });
    // Reversing also turns round records with equal names: two equal entries in storage order 1, 2
    // come out as 2, 1.
    if (order == 2)
        list.reverse();
}

// Only ever removes records, so a second search with another text sees just what the first one
// left; callers refill the list first. The match is case sensitive.
bool Search(std::list<CItemRecord>& list, const std::string& text, bool wholeCharacters) {
    if (!PrepareKeys(list))
        return false;
    const unsigned cp = plat::codepage::Current();
    list.remove_if([&](const CItemRecord& r) {
        const std::string& key = r.m_extraName;
        // The plain byte search can hit the middle of double-byte text. With characters B0 A1 and
        // A2 B0 in a row, the text A1 A2 is found here but not by the stepping search below.
        if (!wholeCharacters)
            return key.find(text) == std::string::npos;
        // Step whole characters so that a match never begins on a trail byte.
        const char* end = key.data() + key.size();
        // The length test comes first so that memcmp never reads past the end of the key.
        for (const char* p = key.data(); p < end; p = plat::codepage::CharNext(cp, p, end))
            if (static_cast<size_t>(end - p) >= text.size() && std::memcmp(p, text.data(), text.size()) == 0)
                return false;
        return true;
    });
    return true;
}

// Restarts from the storage in its own order and so undoes earlier sorting and searching. Records
// with index 0 are empty and are skipped.
void Fill(std::list<CItemRecord>& list, int category) {
    list.clear();
    for (const CItemRecord& r : g_itemState.m_storageList)
        if (r.m_index != 0 && (category < 0 || InCategory(r, category)))
            list.push_back(r);
}

} // namespace storagelist

// ---------------------------------------------------------------- the storage window

UIItemStoreWnd::~UIItemStoreWnd() { g_itemState.m_storageRestricted = 0; }

void UIItemStoreWnd::OnCreate(int, int cy) {
    m_showCount = 1;
    m_useButtonBar2 = 1;
    m_title = AddTitle(*this, 70, GetMsgString(g_itemState.m_storageRestricted ? 2500 : 169));
    m_resizer = AddGrip(*this, 3);
    m_tab = new UITab();
    m_tab->Create(20, 235);
    m_tab->Move(0, 18);
    m_tab->m_tabCount = storagelist::kCategories;
    m_tab->m_style = 3;
    AddChild(m_tab);
    m_tab->SendMsg(this, kMsgSelectTab, 0, 0, 0, 0);
    m_scrollBar = AddScrollBar(*this, cy - 69);
    m_searchEdit = new UIBitmapEditCtrl();
    m_searchEdit->Create(122, 18);
    m_searchEdit->SetBitmap(UiName("bg_search.bmp"));
    m_searchEdit->Move(65, cy - 23);
    m_searchEdit->SetMaxLength(20);
    AddChild(m_searchEdit);
    const struct {
        int id;
        const char* names[3];
        int x;
    } buttons[2] = {{kCtlClose, {"btn_close", "btn_close_a", "btn_close_b"}, 220},
                    {kCtlSearch, {"bt_search_normal", "bt_search_over", "bt_search_press"}, 185}};
    for (int i = 0; i < 2; ++i) {
        auto* b = new UIBitmapButton();
        for (int s = 0; s < 3; ++s)
            b->SetBitmapName(UiName(std::string(buttons[i].names[s]) + ".bmp").c_str(), s);
        // The bitmaps are named first because the button takes its size from them; the max keeps
        // each side at 1 pixel or more when no size is known.
        b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
        b->Move(buttons[i].x, cy - 23);
        b->m_id = buttons[i].id;
        AddChild(b);
        m_buttons[i] = b;
    }
    for (int i = 0; i < storagelist::kCategories; ++i) {
        auto* box = new UICheckBox();
        box->Create(23, 23);
        // The names are the system's own Korean words, in the client's code page.
        const std::string folder = "basic_interface\\";
        box->SetBitmaps(UiName(folder + plat::codepage::K(kCategoryRows[i].checked) + ".bmp").c_str(),
                        UiName(folder + plat::codepage::K(kCategoryRows[i].unchecked) + ".bmp").c_str());
        box->Move(5 + 26 * i, cy - 52);
        // The check box carries the id of the window it opens, so a click arrives as kMsgControl
        // with that id and CategoryOfWindow turns it back into the category.
        box->m_id = kCategoryRows[i].windowId;
        box->SetCheckSilent(0);
        box->SetToolTip(GetMsgString(kCategoryRows[i].tip));
        AddChild(box);
        m_categoryChecks[i] = box;
    }
    m_enterControlId = kCtlSearch;
    m_columns = 1;
    m_visibleRows = (cy - kRowsFrame) / kCell;
    AddCloseButton("", 0);
    m_sortCombo = new UIItemStoreComboBoxWnd();
    m_sortCombo->Create(62, 18);
    m_sortCombo->Move(214, cy - 52);
    AddChild(m_sortCombo);
    // The entries must stand in the order 0, 1, 2 of SortOrder, because the position is used
    // directly as the sort order.
    for (int msg : {3276, 3274, 3275})
        m_sortCombo->AddItem(GetMsgString(msg), 0);
    const int order = storagelist::SortOrder();
    m_sortCombo->Select(order);
    // Sends the stored choice through the same path as a user's choice. It comes last, when the
    // controls that Rebuild and UpdateScrollBar may touch exist.
    SendMsg(m_sortCombo, kMsgSortChoice, order, 0, 0, 0);
}

void UIItemStoreWnd::OnDraw() {
    DrawTitleBar(0, "", m_w);
    // At this height only the title bar shows, and the sizes below would turn into an empty or
    // negative body.
    if (m_h == kTitle)
        return;
    DrawFrame(true);
    const uint32_t chip = ChipColour();
    const int bodyHeight = m_h - kFrame;
    FillBox(20, kTitle, (m_w - 60) % kCell, bodyHeight, chip);
    // Colours the strip left under the last whole row, since the height need not be a multiple of
    // kCell.
    FillBox(20, kTitle + kCell * (bodyHeight / kCell), m_w - 24, bodyHeight % kCell, chip);
    DrawButtonBar(m_useButtonBar2 ? 3 : 0, m_w, 1);
    const int rows = std::max(0, (m_h - kRowsFrame) / kCell);
    for (int r = 0; r < rows; ++r)
        DrawItemWinMid(kLeft, kTitle + kCell * r);
    // Painted over the row backgrounds but before the rows, so that it covers the cells to the
    // right of the icon and leaves the names on top.
    FillBox(72, kTitle, kCell * ((m_w - kLeft) / kCell) - kCell, kCell * rows, chip);
    DrawRows(*this, *this, kLeft, 21, 29, 180);

    const std::string icon = ResolveUiPath(UiName("inventory\\icon_num.bmp").c_str());
    DrawBitmap(6, m_h - 21, GetBitmapRes(icon.c_str()), true);
    const std::string count = std::to_string(m_itemCount);
    // The count turns red once it reaches the capacity: 599 of 600 is still grey, 600 of 600 is
    // red.
    TextOut(22, m_h - 19, count.c_str(), static_cast<int>(count.size()), 0, 11,
            m_itemCount < m_capacity ? 0x232323 : kRed);
    const std::string capacity = "/" + std::to_string(m_capacity);
    const int w = GetTextWidth(count.c_str(), static_cast<int>(count.size()), 0, 11);
    TextOut(23 + w, m_h - 19, capacity.c_str(), static_cast<int>(capacity.size()), 0, 11, 0);
}

// Fill drops the old filter, so a plain list change shows the whole tab again even while text
// stands in the field. The other windows are told on every rebuild, which is how they learn of
// storage changes.
void UIItemStoreWnd::Rebuild(bool searching) {
    storagelist::Fill(m_itemList, m_currentTab);
    storagelist::Sort(m_itemList, storagelist::SortOrder());
    // The edit field is null until OnCreate has made it, and a rebuild may be asked for before
    // that.
    const std::string text = m_searchEdit ? m_searchEdit->GetText() : "";
    if (searching && !text.empty())
        // An empty tab finds nothing, and its old rows must not stay drawn.
        storagelist::Search(m_itemList, text, false);
    for (int i = 0; i < storagelist::kCategories; ++i)
        if (UIWindow* sub = g_windowMgr.GetWindow(kCategoryRows[i].windowId))
            sub->SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
    if (UIWindow* find = g_windowMgr.GetWindow(kWndItemStoreFind))
        find->SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
    Invalidate();
    UpdateScrollBar();
}

void UIItemStoreWnd::ChangeSortOrder(int order) {
    order = std::clamp(order, 0, 2);
    // Stored before the other windows are told, because their Resort reads the order from the
    // options and not from the message.
    storagelist::SetSortOrder(order);
    // Sorting has lost the storage order, so it can only come back by refilling. The rebuild also
    // notifies the other windows, hence the early return.
    if (order == 0) {
        SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
        return;
    }
    storagelist::Sort(m_itemList, order);
    // Escape and the windows' own close buttons delete these behind the storage's back: each is
    // looked up by id, never kept.
    for (int i = 0; i < storagelist::kCategories; ++i)
        if (UIWindow* sub = g_windowMgr.GetWindow(kCategoryRows[i].windowId))
            sub->SendMsg(this, kMsgResort, 0, 0, 0, 0);
    if (UIWindow* find = g_windowMgr.GetWindow(kWndItemStoreFind))
        find->SendMsg(this, kMsgResort, 0, 0, 0, 0);
    Invalidate();
    UpdateScrollBar();
}

void UIItemStoreWnd::Search() {
    const std::string text = m_searchEdit ? m_searchEdit->GetText() : "";
    if (text.empty())
        return;
    if (auto* find = dynamic_cast<UIItemStoreFindWnd*>(g_windowMgr.MakeWindow(kWndItemStoreFind))) {
        // The text must be in place before kMsgListChanged, since the rebuild it starts runs
        // Filter with m_searchText. A window that was already open drops its old result this way.
        find->m_searchText = text;
        find->SendMsg(this, kMsgListChanged, kMsgSearch, 0, 0, 0);
        find->SendMsg(this, kMsgSearch, 0, 0, 0, 0);
    }
    // No null check is needed: without the field the text would have been empty and the method
    // would have returned.
    m_searchEdit->SetText("");
}

// Called after the box has changed, so its state tells what to do. The index comes from
// CategoryOfWindow and is used unchecked on the arrays.
void UIItemStoreWnd::ToggleCategory(int i) {
    const int id = kCategoryRows[i].windowId;
    int32_t* mask = m_layout ? &m_layout->extra[0] : nullptr;
    if (m_categoryChecks[i] && m_categoryChecks[i]->m_state > 0) {
        UIWindow* made = g_windowMgr.MakeWindow(id);
        m_subWnds[i] = made != nullptr;
        if (made)
            made->SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
        // Bit i stands for category i, so categories 0 and 2 open give 1 + 4 = 5. The bit follows
        // the tick, even if no window could be made.
        if (mask)
            *mask |= 1 << i;
        return;
    }
    // Read before it is cleared, because the mask bit may go only if the window was still counted
    // as open. This is what lets CloseAll keep the saved choice.
    const bool open = m_subWnds[i];
    m_subWnds[i] = false;
    g_windowMgr.DeleteWindow(id);
    if (open && mask)
        *mask &= ~(1 << i);
}

void UIItemStoreWnd::UncheckCategory(int category, int) {
    if (category < 0 || category >= storagelist::kCategories || !m_categoryChecks[category])
        return;
    // The box changes before the flag does: ToggleCategory drops the mask bit only while the flag
    // is still set.
    if (m_categoryChecks[category]->m_state > 0)
        m_categoryChecks[category]->SetCheck(0);
    m_subWnds[category] = false;
}

void UIItemStoreWnd::CloseAll() {
    // The mask keeps its bits: the next storage reopens the same category windows.
    for (int i = 0; i < storagelist::kCategories; ++i) {
        // Cleared before the window goes, so that an uncheck following from the deletion finds the
        // flag down and leaves the mask alone.
        m_subWnds[i] = false;
        g_windowMgr.DeleteWindow(kCategoryRows[i].windowId);
    }
    g_windowMgr.DeleteWindow(kWndItemStoreFind);
    ModeMsg(modemsg::kCloseStorage);
}

// Places hang on the current bottom and right edges, so this must run after Resize. Each control
// is tested because any may still be missing.
void UIItemStoreWnd::PlaceBottomControls() {
    if (m_buttons[0])
        m_buttons[0]->Move(220, m_h - 23);
    if (m_buttons[1])
        m_buttons[1]->Move(185, m_h - 23);
    for (int i = 0; i < storagelist::kCategories; ++i)
        if (m_categoryChecks[i])
            m_categoryChecks[i]->Move(5 + 26 * i, m_h - 52);
    if (m_sortCombo)
        m_sortCombo->Move(214, m_h - 52);
    if (m_searchEdit)
        m_searchEdit->Move(77, m_h - 23);
    if (m_resizer)
        m_resizer->Move(m_w - 15, m_h - 15);
    if (m_scrollBar) {
        m_scrollBar->Move(m_w - 15, 14);
        m_scrollBar->Resize(m_scrollBar->m_w, m_h - kRowsFrame);
    }
}

void UIItemStoreWnd::ResizeByGrip(int height) {
    // The height is capped at 70% of the screen, but the minimum wins. A screen of 768 allows 537
    // pixels; one of 600 would allow 420 and still gets 458.
    int h = std::max(std::min(height, g_windowMgr.m_screenHeight * 7 / 10), kStoreHeight);
    // Rounds down to whole rows counted from the minimum, so dragging the grip grows the window
    // one row at a time.
    h = kStoreHeight + kCell * ((h - kStoreHeight) / kCell);
    if (h != m_h) {
        Resize(m_w, h);
        m_visibleRows = (m_h - kRowsFrame) / kCell;
        m_columns = 1;
        PlaceBottomControls();
        UpdateScrollBar();
        Invalidate();
    }
    // Done even when the height stays the same, because RestoreLayout moves the window before it
    // sends the grip message.
    g_windowMgr.UpdateSnapRect(this);
}

void UIItemStoreWnd::RestoreLayout(UIRectInfo* record) {
    // Only the pointer is kept, so the record must outlive its use here. It is set before the
    // boxes are ticked because ToggleCategory writes its mask through it.
    m_layout = record;
    if (!record)
        return;
    UIRectInfo::Validate(UIRectInfo::ITEMSTORE, *record, g_windowMgr.RectContext());
    Move(record->x, record->y);
    // Only the height takes effect, as ResizeByGrip keeps the window's present width.
    SendMsg(this, kMsgGrip, 3, record->w, record->h, 0);
    // A copy, since ticking a box can change the same word through ToggleCategory while the loop
    // is still reading it.
    const int32_t mask = record->extra[0];
    for (int i = 0; i < storagelist::kCategories; ++i)
        if (mask & (1 << i) && m_categoryChecks[i])
            m_categoryChecks[i]->SetCheck(1);
    Invalidate();
}

void UIItemStoreWnd::StoreInfo() { itemlist::StoreRect(m_layout, *this); }

void UIItemStoreWnd::OnDrop(int x, int y, const CDragInfo* info) {
    if (g_itemState.m_storageRestricted) {
        // A lock takes precedence over the restriction value. When neither case holds the result
        // is 0, and the drop goes on even though the storage is restricted.
        const int refusal = g_itemState.m_storageLocked == 1          ? 2498
                            : g_itemState.m_storageRestrictValue == 0 ? 2501
                                                                      : 0;
        if (refusal) {
            ChatRed(refusal);
            // A refused drop still lets go of the item.
            ModeMsg(modemsg::kEndDrag);
            return;
        }
    }
    (void)x, (void)y;
    DropInto(*this, info);
}

void UIItemStoreWnd::OnLBtnDown(int x, int y) {
    // A press on the title falls through to the item code below, but RowItemAt gives an empty
    // record for that height and DragOut ignores it.
    if (y < kTitle)
        UIFrameWnd::OnLBtnDown(x, y);
    if (g_replayPlaying)
        return;
    DragOut(RowItemAt(*this, x, y, kLeft));
}

void UIItemStoreWnd::OnMouseHover(int x, int y) { Balloon(*this, RowItemAt(*this, x, y, kLeft), x, y); }

void UIItemStoreWnd::OnRBtnDown(int x, int y) { RightClick(RowItemAt(*this, x, y, kLeft)); }

// The pair carries no data. It is a signal that kMsgRestore answers by rebuilding the list.
std::vector<uint8_t> UIItemStoreWnd::GetStateRecords() {
    std::vector<uint8_t> out;
    AppendStateRecord(out, MakeStateRecord(kRecordBegin, nullptr, 0));
    AppendStateRecord(out, MakeStateRecord(kRecordEnd, nullptr, 0));
    return out;
}

intptr_t UIItemStoreWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCtlClose) {
            CloseAll();
            return 0;
        }
        if (a == kCtlSearch) {
            Search();
            return 0;
        }
        if (const int i = storagelist::CategoryOfWindow(static_cast<int>(a)); i >= 0) {
            ToggleCategory(i);
            return 0;
        }
        return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    case kMsgGrip:
        if (a == 3)
            ResizeByGrip(static_cast<int>(c));
        return 0;
    case kMsgTab:
        m_currentTab = std::clamp(static_cast<int>(a), 0, storagelist::kCategories - 1);
        Invalidate();
        SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
        return 0;
    case kMsgListChanged:
        Rebuild(a == kMsgSearch);
        return 0;
    case kMsgLayout:
        RestoreLayout(reinterpret_cast<UIRectInfo*>(a));
        return 0;
    case kMsgTakeDragged:
        CommitIntoStorage();
        return 0;
    case kMsgSortChoice:
        ChangeSortOrder(static_cast<int>(a));
        return 0;
    case kMsgStoreCount:
        m_itemCount = static_cast<int>(a);
        m_capacity = static_cast<int>(b);
        Invalidate();
        return 0;
    case kMsgRestore: {
        if (a == 0 || b <= 0)
            return 0;
        CStateRecordReader reader(reinterpret_cast<const uint8_t*>(a), static_cast<size_t>(b));
        SStateRecordHeader header;
        const uint8_t* payload = nullptr;
        bool begun = false, ended = false;
        // Counts as complete only if the first record is the begin mark and an end mark follows.
        // The types 20900, 20901 cause a rebuild; 20901 alone or a stream without its end does
        // not.
        for (bool first = true; reader.Next(header, payload); first = false) {
            if (first)
                begun = header.type == kRecordBegin;
            else if (begun && header.type == kRecordEnd)
                ended = true;
        }
        if (ended)
            SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
        return 0;
    }
    default:
        return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---------------------------------------------------------------- category and search windows

UIItemStoreSubWnd::UIItemStoreSubWnd(int category) : m_category(category) {
    m_columns = 1;
    m_visibleRows = 3;
}

void UIItemStoreSubWnd::OnCreate(int cx, int cy) {
    m_scrollBar = AddScrollBar(*this, cy - kFrame);
    // The search window passes category -1, which must not index the table, and so gets its own
    // title text.
    const int tip =
        m_category >= 0 && m_category < storagelist::kCategories ? kCategoryRows[m_category].tip : 1095;
    m_title = AddTitle(*this, cx - 32, GetMsgString(tip));
    m_resizeGrip = AddGrip(*this, 7);
    m_resizer = m_resizeGrip;
}

void UIItemStoreFindWnd::OnCreate(int cx, int cy) {
    UIItemStoreSubWnd::OnCreate(cx, cy);
    m_closeButton = AddCloseButton("", 0);
    if (m_closeButton)
        m_closeButton->Move(cx - 16, 3);
}

void UIItemStoreSubWnd::OnDraw() {
    DrawTitleBar(1, "", m_w);
    if (m_h == kTitle)
        return;
    const uint32_t chip = ChipColour();
    FillBox(0, kTitle, m_w, m_h - kFrame, chip);
    DrawButtonBar(0, m_w, 1);
    const int rows = std::max(0, (m_h - kFrame) / kCell);
    for (int r = 0; r < rows; ++r)
        DrawItemWinMid(10, kTitle + kCell * r);
    FillBox(72, kTitle, kCell * ((m_w - kLeft) / kCell) - kCell, kCell * rows, chip);
    // DrawRows counts from the window's top, so the title height is part of both offsets. The
    // negative width ties the names to the window's width.
    DrawRows(*this, *this, 10, kTitle + 4, kTitle + 12, -66);
}

void UIItemStoreSubWnd::Rebuild() {
    storagelist::Fill(m_itemList, IsFindWindow() ? -1 : m_category);
    storagelist::Sort(m_itemList, storagelist::SortOrder());
    // A virtual step after the sort. It does nothing for a category window, while the search
    // window applies its text again, so results stay filtered when the storage changes.
    Filter();
    Invalidate();
    UpdateScrollBar();
}

// With no text yet the window keeps the full list.
void UIItemStoreFindWnd::Filter() {
    if (!m_searchText.empty())
        storagelist::Search(m_itemList, m_searchText, true);
}

void UIItemStoreSubWnd::Resort() {
    const int order = storagelist::SortOrder();
    if (order == 0) {
        // Goes through Rebuild, which refills and filters again; for the other orders the filtered
        // list can be sorted where it is.
        SendMsg(this, kMsgStorageOrder, 0, 0, 0, 0);
        return;
    }
    storagelist::Sort(m_itemList, order);
    Invalidate();
    UpdateScrollBar();
}

void UIItemStoreSubWnd::ResizeByGrip(int width, int height) {
    int w = std::clamp(width, 140, 320);
    // Rounds the width down to whole cells above 140, so the minimum itself is always a valid
    // step.
    w = 140 + kCell * ((w - 140) / kCell);
    int h = std::clamp(height, 145, 336);
    h = 145 + kCell * ((h - 160) / kCell);
    if (w != m_w || h != m_h) {
        // Back to the top, since the old first row may lie beyond the scroll range of the new
        // size.
        m_firstRow = 0;
        Resize(w, h);
        if (m_resizeGrip)
            m_resizeGrip->Move(m_w - 15, m_h - 15);
        if (m_scrollBar) {
            m_scrollBar->Move(m_w - 15, 14);
            m_scrollBar->Resize(m_scrollBar->m_w, m_h - kFrame);
        }
        // Only the search window has this button, and the cast finds it without a virtual method.
        // The button can still be null if a size arrives before OnCreate is done.
        if (auto* find = dynamic_cast<UIItemStoreFindWnd*>(this); find && find->m_closeButton)
            find->m_closeButton->Move(m_w - 16, 3);
        // The same formula as in OnDraw, so RowItemAt accepts clicks on just the rows that are
        // drawn.
        m_visibleRows = (m_h - kFrame) / kCell;
        UpdateScrollBar();
        Invalidate();
    }
    g_windowMgr.UpdateSnapRect(this);
}

void UIItemStoreSubWnd::StoreInfo() { itemlist::StoreRect(m_layout, *this); }

void UIItemStoreSubWnd::OnDrop(int, int, const CDragInfo* info) { DropInto(*this, info); }

// Results are no place to store into, but the drag must still be ended.
void UIItemStoreFindWnd::OnDrop(int, int, const CDragInfo*) { ModeMsg(modemsg::kEndDrag); }

void UIItemStoreSubWnd::OnLBtnDown(int x, int y) {
    if (y < kTitle)
        UIFrameWnd::OnLBtnDown(x, y);
    DragOut(RowItemAt(*this, x, y, 20));
}

void UIItemStoreSubWnd::OnMouseHover(int x, int y) { Balloon(*this, RowItemAt(*this, x, y, 20), x, y); }

void UIItemStoreSubWnd::OnRBtnDown(int x, int y) { RightClick(RowItemAt(*this, x, y, 20)); }

intptr_t UIItemStoreSubWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    switch (msg) {
    case kMsgGrip:
        if (a == 7)
            ResizeByGrip(static_cast<int>(b), static_cast<int>(c));
        return 0;
    case kMsgListChanged:
    case kMsgStorageOrder:
        Rebuild();
        return 0;
    case kMsgLayout:
        m_layout = reinterpret_cast<UIRectInfo*>(a);
        if (m_layout) {
            // The layout kinds of the categories must follow one another from ITEMSTORESUB0:
            // category 3 uses ITEMSTORESUB0 + 3. The search window has its own kind because its -1
            // would fall before the first.
            const int kind =
                IsFindWindow() ? UIRectInfo::ITEMSTOREFIND : UIRectInfo::ITEMSTORESUB0 + m_category;
            UIRectInfo::Validate(static_cast<UIRectInfo::Kind>(kind), *m_layout, g_windowMgr.RectContext());
            Move(m_layout->x, m_layout->y);
            SendMsg(this, kMsgGrip, 7, m_layout->w, m_layout->h, 0);
        }
        return 0;
    case kMsgTakeDragged:
        CommitIntoStorage();
        return 0;
    case kMsgResort:
        Resort();
        return 0;
    default:
        return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

intptr_t UIItemStoreFindWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                     intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCtlClose) {
            // Returns without touching a member, because the call may destroy this very window.
            g_windowMgr.DeleteWindow(kWndItemStoreFind);
            return 0;
        }
        return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    case kMsgSearch:
        // Narrows the present rows without refilling, so a new text needs kMsgListChanged first.
        // An empty list gives false and skips the redraw.
        if (!m_searchText.empty() && storagelist::Search(m_itemList, m_searchText, true)) {
            Invalidate();
            UpdateScrollBar();
        }
        return 0;
    default:
        return UIItemStoreSubWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
