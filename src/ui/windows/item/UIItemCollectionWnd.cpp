/*
 * Shows one item's picture, name, options, description and card slots, in a main window, a card
 * window and a comparison pane beside each. Everything starts with kMsgShowItem: ShowItem copies
 * the record, derives the option lines, heights and slot flag from it, fills the text viewer and
 * ends in LayOut, and OnDraw paints from that stored state. Heights passed between these methods
 * leave out the restriction notice, which LayOut adds. A right click on a card slot sends a
 * temporary card record to the card windows in the same way. Panes take their position from the
 * window they belong to.
 */
#include "ui/windows/item/UIItemCollectionWnd.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "base/DateFormat.h"
#include "base/MsgFormat.h"
#include "data/DataHooks.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "file/File.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/BitmapRes.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/tables/ScriptAsk.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIItemMoveInfo.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/input/Language.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstring>

namespace {

// kCtlReadAloud has to stay kCtlRead + 1, because OnCreate numbers the two book buttons as
// kCtlRead + i.
enum {
    kCtlIllust = 227,
    kCtlRead = 264,
    kCtlReadAloud = 265,
    kCtlLook = 331,
};
// Slots start every 25 pixels, at x 4, 29, 54 and 79. Drawing and HitTestCardSlot both depend on
// this pitch.
constexpr int kCardPitch = 25;
constexpr int kCardRow = 29;
// An option box is its lines times 15 plus 14, so two lines take 44 pixels. ShowItem adds the
// boxes up and OnDraw stacks them by the same formula; the two must agree.
constexpr int kLineStep = 15;
constexpr int kBoxPadding = 14;

// Packs the colour with red in the lowest byte, then green, then blue, and full alpha on top.
uint32_t Chip(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(column, row, &r, &g, &b);
    return 0xFF000000u | static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16;
}

std::string Comparison(const char* rest) { return UiName((std::string("basic_interface\\") + rest).c_str()); }

// Both ends belong to the range. The grade line in ShowItem tests a narrower one, 9001 to 9998.
bool IsPetItemId(int id) { return id >= 9000 && id <= 10999; }

/// Identified equipment of these types shows the card slots.
bool ShowsSlots(const CItemRecord& item) {
    static const int kTypes[] = {4, 5, 8, 9, 11, 12, 13, 14, 15, 20};
    return item.m_isIdentified &&
           std::find(std::begin(kTypes), std::end(kTypes), item.m_type) != std::end(kTypes) &&
           !IsPetItemId(item.GetItemId());
}

/// An empty slot, and the two markers of forged and named items, hold no card.
bool HoldsCard(int id) { return id > 0 && id != 254 && id != 255; }

// Slots store bare card ids, so a temporary record is built around one to get a display name or to
// send to a card window. The kMsgShowItem handler copies what it receives, so a caller may pass
// the address of a local.
CItemRecord CardRecord(int cardId) {
    CItemRecord card;
    card.Clear();
    card.m_type = 6;
    card.m_isIdentified = 1;
    card.m_refiningLevel = 0;
    card.SetItemId(cardId);
    return card;
}

// Compares the item name alone: refining level, cards and options play no part.
bool HoldsInInventory(const CItemRecord& item) {
    for (const CItemRecord& r : g_itemState.m_inventoryList)
        if (r.m_itemName == item.m_itemName)
            return true;
    return false;
}

/// Places whose item can be seen on the head: the headgear places and their combinations.
bool IsHeadPlace(int place) {
    // The place is compared as a whole, not bit by bit: 769 (512 + 256 + 1) is listed, while 258
    // (256 + 2) would not match. A new combination needs its own entry.
    static const int kPlaces[] = {1,    4,    256,  257,  512,  513,  768,  769,
                                  1024, 2048, 3072, 4096, 5120, 6144, 7168, 8192};
    return std::find(std::begin(kPlaces), std::end(kPlaces), place) != std::end(kPlaces);
}

// Item 1234 gives book\1234.txt; service type 10 puts the language folder in front when a language
// object exists.
std::string BookFileName(const std::string& itemId) {
    std::string name = "book\\" + itemId + ".txt";
    if (g_serviceType == 10 && g_language)
        name = g_language->GetLanguageFolder() + name;
    return name;
}

/// The user's charset tag, empty outside multi-language mode.
std::string UserCharsetTag() { return g_language ? g_language->GetCharsetTag(true) : ""; }

} // namespace

UIItemCollectionWnd::UIItemCollectionWnd() { m_item.Clear(); }

// The pane goes with its owner; a negative PaneId means the window has none.
UIItemCollectionWnd::~UIItemCollectionWnd() {
    if (const int pane = PaneId(); pane >= 0)
        g_windowMgr.DeleteWindow(pane);
    g_windowMgr.DeleteWindow(kWndRoundBoxTooltip);
}

// Sets m_ownId to the main window's id, so derived classes have to set their own id again after
// calling this. At 280 x 120 the text viewer comes out as 182 x 80, the size LayOut also gives at
// the base height.
void UIItemCollectionWnd::OnCreate(int cx, int cy) {
    m_ownId = kWndItemCollection;
    m_textViewer = new UITextViewer();
    m_textViewer->Create(91, 31, cx - 98, cy - 40, 0);
    m_textViewer->m_backColor = Chip(2, 2);
    m_textViewer->Invalidate();
    AddChild(m_textViewer);
    m_closeButton = AddCloseButton("ESC", 0);

    m_illustButton = new UIBitmapButton();
    const std::string view = UiFolderPrefix() + "btn_view";
    m_illustButton->SetBitmapName((view + ".bmp").c_str(), 0);
    m_illustButton->SetBitmapName((view + "_a.bmp").c_str(), 1);
    m_illustButton->SetBitmapName((view + "_b.bmp").c_str(), 2);
    m_illustButton->Create(m_illustButton->m_bitmapWidth, m_illustButton->m_bitmapHeight);
    m_illustButton->Move(6, 6);
    m_illustButton->m_id = kCtlIllust;
    AddChild(m_illustButton);

    // The book buttons wait outside the window until PlaceItemButtons finds a book that is in the
    // inventory.
    const std::string book = plat::codepage::K("book\\책읽기.spr");
    const int tips[] = {1294, 1295};
    UISpriteButton** buttons[] = {&m_readButton, &m_readAloudButton};
    for (int i = 0; i < 2; ++i) {
        auto* b = new UISpriteButton();
        b->SetSprite(book.c_str());
        // Keeps the button at least 1 x 1 when the sprite's first frame reports no size.
        b->Create(std::max(b->GetFrameWidth(0, 0), 1), std::max(b->GetFrameHeight(0, 0), 1));
        b->Move(-100, -100);
        b->m_id = kCtlRead + i;
        b->SetToolTip(GetMsgString(tips[i]));
        AddChild(b);
        *buttons[i] = b;
    }

    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    // SendMsg acts on kMsgResize only when its first argument is 7, the same number as this
    // direction.
    m_resizer->SetDirection(7);
    m_resizer->SetBitmap(m_ownId == kWndItemCollection_Comparison
                             ? Comparison("btn_comparison_resize.bmp").c_str()
                             : (UiFolderPrefix() + "btn_resize.bmp").c_str());
    m_resizer->Move(cx - 17, cy - 17);
    AddChild(m_resizer);
    m_autoReadTime = 0;

    // Created once and parked far outside the window; LayOut brings it in for restricted items.
    // NoticeRoom reads its height.
    if (!m_moveInfo) {
        m_moveInfo = new UIItemMoveInfo();
        m_moveInfo->Create(1, 1);
        m_moveInfo->SetupCaption();
        m_moveInfo->Move(-1000, -1000);
        AddChild(m_moveInfo);
    }
}

void UICombinedCardItemCollectionWnd::OnCreate(int cx, int cy) {
    UIItemCollectionWnd::OnCreate(cx, cy);
    m_ownId = kWndCombinedCardItemCollection;
}

void UIItemCollection_ComparisonWnd::OnCreate(int cx, int cy) {
    // The pane's own grip picture is chosen by id, so the id comes first.
    m_ownId = kWndItemCollection_Comparison;
    UIItemCollectionWnd::OnCreate(cx, cy);
    // The base call has put kWndItemCollection into m_ownId, so the pane's id is restored before
    // anything else looks at it.
    m_ownId = kWndItemCollection_Comparison;
    // Panes have no close button of their own: ShowItem or the owner's destructor removes them.
    m_closeButton->Activate(false);
    m_textViewer->m_backColor = Chip(30, 6);
    m_resizer->SetBitmap(Comparison("btn_comparison_resize.bmp").c_str());
}

void UICombinedCardItemCollection_ComparisonWnd::OnCreate(int cx, int cy) {
    UIItemCollectionWnd::OnCreate(cx, cy);
    m_ownId = kWndCombinedCardItemCollection_Comparison;
    m_closeButton->Activate(false);
    // Same byte order as Chip: red 0xC6, green 0xDF, blue 0xF7.
    m_textViewer->m_backColor = 0xFFF7DFC6;
}

// ---- drawing ----------------------------------------------------------------------------------

void UIItemCollectionWnd::OnDraw() {
    const bool comparisonLook = IsPane();
    const std::string boxPrefix =
        comparisonLook ? Comparison("sysbox_comparison_") : UiFolderPrefix() + "sysbox_";
    const bool withOptions = m_item.m_isIdentified && m_optionCount != 0;
    // The main box gets what the option boxes and the card row leave. With 44 pixels of options
    // and a card row, a 193 pixel window has a body of 193 - 44 - 29 = 120.
    int body = m_h;
    if (withOptions)
        body -= m_optionHeight;
    if (m_showSlots == 1)
        body -= kCardRow;
    DrawSysBoxStyled(boxPrefix.c_str(), 0, 0, m_w, body, 1);
    DrawBitmap(0, 0,
               GetUiBitmap(comparisonLook ? Comparison("collection_Comparison_bg.bmp")
                                          : Comparison("collection_bg.bmp")),
               true);
    if (!m_picturePath.empty())
        DrawBitmap(10, 11, GetUiBitmap(m_picturePath), true);
    DrawItemName(90, 10, m_item, m_item.m_isIdentified ? 0 : 0x808080, 0, 12, 0);

    if (m_showSlots == 1) {
        // Only the first pane uses the comparison pictures for its boxes.
        const std::string slotBoxPrefix = m_ownId == kWndItemCollection_Comparison
                                              ? Comparison("sysbox_comparison_")
                                              : UiFolderPrefix() + "sysbox_";
        // Running offset below the main box: each option box moves it down, and the card row is
        // drawn where it ends.
        int d = 0;
        if (withOptions)
            for (const auto& [index, lines] : m_optionLines) {
                const int boxH = static_cast<int>(lines.size()) * kLineStep + kBoxPadding;
                DrawSysBoxStyled(slotBoxPrefix.c_str(), 0, body + d, m_w, boxH, 1);
                for (size_t k = 0; k < lines.size(); ++k)
                    TextOut(12, body + d + 8 + kLineStep * static_cast<int>(k), lines[k].c_str(), 0, 0, 12, 0,
                            0);
                d += boxH;
            }
        // The slots of a forged item hold markers instead of cards, so no card row is drawn for
        // it.
        if (!m_item.IsForged()) {
            DrawSysBoxStyled(slotBoxPrefix.c_str(), 0, body + d, m_w, kCardRow, 1);
            const int slots = m_item.GetSlotCount();
            // Four positions are drawn whatever the slot count. A card beyond the count still
            // shows its icon; an empty position beyond it shows the disabled picture.
            for (int i = 0; i < 4; ++i) {
                const int x = 4 + kCardPitch * i, y = body + d + 2;
                const int card = m_item.m_slot[i];
                if (card > 0) {
                    DrawItemIconByName(x, y, std::to_string(card).c_str(), 1);
                    continue;
                }
                std::string empty;
                if (m_ownId == kWndItemCollection_Comparison)
                    empty = i < slots ? Comparison("comparison_empty_card_slot.bmp")
                                      : Comparison("comparison_disable_card_slot.bmp");
                else
                    empty = UiFolderPrefix() + (i < slots ? "empty_card_slot.bmp" : "disable_card_slot.bmp");
                DrawBitmap(x, y, GetUiBitmap(empty), true);
            }
        }
    }
    if (m_moveInfo) {
        if (IsRestricted())
            m_moveInfo->Move(m_textViewer->m_x, m_textViewer->m_y + m_textViewer->m_h);
        else
            m_moveInfo->Move(-1000, -1000);
    }
}

// ---- height -----------------------------------------------------------------------------------

bool UIItemCollectionWnd::IsRestricted() const { return FindItemAuxEntry(m_item.GetItemId()).itemId > 0; }

// The height of the notice plus a gap of 3 pixels. LayOut adds it to the window, so code that
// works back from m_h has to take it off again.
int UIItemCollectionWnd::NoticeRoom() const { return (m_moveInfo ? m_moveInfo->m_h : 0) + 3; }

// Takes the height without the notice. With card slots and 44 pixels of options the minimum is 175
// + 44 = 219, so a request for 100 becomes 219.
void UIItemCollectionWnd::SetHeight(int h) {
    const int minimum = (m_showSlots == 1 ? 175 : 120) + m_optionHeight;
    // The cap wins over the minimum: long option lists must not make a window taller than 450.
    h = std::min(std::max(h, minimum), kMaxHeight);
    const int current = IsRestricted() ? m_h - NoticeRoom() : m_h;
    // An unchanged height stops here, since LayOut would also scroll the text back to the start.
    if (h == current)
        return;
    LayOut(h);
}

void UIItemCollectionWnd::LayOut(int h) {
    const bool restricted = IsRestricted();
    // Resize comes first because the grip position below is worked out from the new m_h.
    Resize(m_w, restricted ? h + NoticeRoom() : h);
    if (restricted && m_moveInfo) {
        m_moveInfo->m_item = m_item;
        m_moveInfo->m_infoValue = m_item.GetItemId();
    }
    const int bar = m_showSlots == 1 ? 69 : 40;
    // Height 193 with 44 pixels of options and a card row leaves 193 - 44 - 69 = 80 for the text,
    // the same as a plain window of 120 - 40. The lower bound of 1 keeps the viewer from getting a
    // zero or negative height.
    m_textViewer->Resize(m_w - 98, std::max(h - m_optionHeight - bar, 1));
    // 46 is the 29 pixel card row plus the usual 17, which keeps the grip in the corner of the
    // main box and above the option boxes.
    m_resizer->Move(m_w - 17, m_h - m_optionHeight - (m_showSlots == 1 ? 46 : 17));
    if (m_moveInfo) {
        if (restricted)
            m_moveInfo->Move(m_textViewer->m_x,
                             m_textViewer->m_y + m_textViewer->m_h - (m_showSlots == 1 ? kCardRow : 0));
        else
            m_moveInfo->Move(-1000, -1000);
    }
    m_textViewer->SendMsg(this, kMsgScrollReset, 0, 0, 0, 0);
    Invalidate();
}

// ---- card slots -------------------------------------------------------------------------------

int UIItemCollectionWnd::HitTestCardSlot(int x, int y, int* screenX, int* screenY) {
    // Column from the pitch: x = 40 gives xp = 37, column 1 and a left edge of 29, where OnDraw
    // puts slot 1. The screen position is written before any test, so it is filled in even when
    // the result is -1.
    const int xp = x - 3;
    int sx = (xp / kCardPitch) * kCardPitch + 4, sy = m_h - 50;
    LocalToScreen(&sx, &sy);
    if (screenX)
        *screenX = sx;
    if (screenY)
        *screenY = sy;
    if (y <= m_h - 26)
        return -1;
    int slots = m_item.GetSlotCount();
    // Equipment answers on all four positions, because cards can also sit beyond its slot count.
    if (m_item.IsEquipment() && !IsPetItemId(m_item.GetItemId()) && !m_item.IsForged())
        slots = 4;
    // The slot count comes from a data table: there are never more than four slots to look at.
    slots = std::clamp(slots, 0, 4);
    // Both comparisons are strict, so slot 0 covers x 4 to 27 and the column between two slots
    // hits nothing. A slot without a card gives -1 as well.
    for (int i = 0; i < slots; ++i)
        if (kCardPitch * i < xp && xp < kCardPitch * i + kCardPitch)
            return HoldsCard(m_item.m_slot[i]) ? i : -1;
    return -1;
}

void UIItemCollectionWnd::OnMouseHover(int x, int y) {
    int sx = 0, sy = 0;
    const int slot = HitTestCardSlot(x, y, &sx, &sy);
    if (slot < 0 || m_showSlots != 1)
        return;
    const CItemRecord card = CardRecord(m_item.m_slot[slot]);
    // White for a card within the slot count; a card beyond it takes the item's own name colour.
    const uint32_t colour = slot < m_item.GetSlotCount() ? 0xFFFFFFFFu : m_item.GetNameColour();
    if (CMode* mode = g_modeMgr.m_mode)
        mode->ShowHelpBalloon(card.GetDisplayName().c_str(), sx, sy, colour, 0);
}

void UIItemCollectionWnd::OnRBtnDown(int x, int y) {
    const int slot = HitTestCardSlot(x, y, nullptr, nullptr);
    if (slot < 0)
        return;
    const CItemRecord card = CardRecord(m_item.m_slot[slot]);
    // Goes to ShowItem as its comparison argument. With 0 a second click on the same card closes
    // the card window; with 1, used for positions beyond the slot count, the window stays.
    const int keepOpen = slot >= m_item.GetSlotCount() ? 1 : 0;
    if (UIWindow* w = g_windowMgr.MakeWindow(kWndCombinedCardItemCollection)) {
        w->SendMsg(this, kMsgCardMode, 1, 0, 0, 0);
        w->SendMsg(this, kMsgShowItem, reinterpret_cast<intptr_t>(&card), keepOpen, 0, 0);
    }
    // A click in the pane stops here. A click elsewhere also asks the open pane for the card at
    // the same slot of its own item, so both cards can be compared.
    if (m_ownId == kWndItemCollection_Comparison)
        return;
    if (auto* pane = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.GetWindow(kWndItemCollection_Comparison)))
        pane->ShowCardDescription(slot);
}

// The slot number comes from another window's item, so it is checked again here against this
// window's record. The 1 sent with the card keeps a repeated request from closing the card pane.
void UIItemCollectionWnd::ShowCardDescription(int slot) {
    if (slot < 0 || slot > 3 || !HoldsCard(m_item.m_slot[slot]))
        return;
    const CItemRecord card = CardRecord(m_item.m_slot[slot]);
    if (UIWindow* w = g_windowMgr.MakeWindow(kWndCombinedCardItemCollection_Comparison)) {
        w->SendMsg(this, kMsgCardMode, 1, 0, 0, 0);
        w->SendMsg(this, kMsgShowItem, reinterpret_cast<intptr_t>(&card), 1, 0, 0);
    }
}

// Name, refining level, m_valueB and every slot have to match. ShowItem uses the result to turn a
// repeated request into closing the window.
bool UIItemCollectionWnd::IsSameItem(const CItemRecord& item) const {
    if (item.m_itemName != m_item.m_itemName || item.m_refiningLevel != m_item.m_refiningLevel ||
        item.m_valueB != m_item.m_valueB)
        return false;
    return std::equal(std::begin(item.m_slot), std::end(item.m_slot), std::begin(m_item.m_slot));
}

// ---- moving -----------------------------------------------------------------------------------

UIFrameWnd* UIItemCollectionWnd::Pane() const {
    const int pane = PaneId();
    // Null when this window has no pane, or when the pane is not open.
    return pane < 0 ? nullptr : dynamic_cast<UIFrameWnd*>(g_windowMgr.GetWindow(pane));
}

void UIItemCollectionWnd::Move(int x, int y) {
    // A pane only follows the window it belongs to.
    if (IsPane() && m_ownId == kWndItemCollection_Comparison)
        return;
    // Moves itself first, because the pane's place is worked out from the owner's new position: an
    // owner at x 500 and 280 wide puts the pane at x 220, edge to edge.
    UIFrameWnd::Move(x, y);
    // Window 250 moves the pane of window 12 as window 12 does.
    const int owner = m_ownId == kWndCombinedCardItemCollection_Comparison ? kWndItemCollection : m_ownId;
    const int paneId = owner == kWndItemCollection ? kWndItemCollection_Comparison
                                                   : kWndCombinedCardItemCollection_Comparison;
    UIWindow* ownerWnd = g_windowMgr.GetWindow(owner);
    auto* pane = dynamic_cast<UIFrameWnd*>(g_windowMgr.GetWindow(paneId));
    // The pane's own Move does nothing: it is placed with the frame's.
    if (ownerWnd && pane && pane != this)
        pane->UIFrameWnd::Move(ownerWnd->m_x - ownerWnd->m_w, ownerWnd->m_y);
}

void UIItemCollectionWnd::OnLBtnDown(int x, int y) {
    // Only the top 17 pixels to the right of x 60 start a drag, and a pane cannot be dragged by
    // itself.
    if (IsPane() || x <= 60 || y >= 17)
        return;
    UIFrameWnd::OnLBtnDown(x, y);
    // Copied after the base call, so that the pane gets the drag origin the press has just left in
    // this window.
    if (UIFrameWnd* pane = Pane()) {
        pane->m_dragOriginX = m_dragOriginX;
        pane->m_dragOriginY = m_dragOriginY;
    }
}

void UIItemCollectionWnd::OnLBtnUp(int x, int y) {
    if (IsPane())
        return;
    UIFrameWnd::OnLBtnUp(x, y);
    if (UIFrameWnd* pane = Pane()) {
        pane->m_dragOriginX = m_dragOriginX;
        pane->m_dragOriginY = m_dragOriginY;
    }
}

void UIItemCollectionWnd::OnProcess() {
    // Zero means no book has been shown yet. Once PlaceItemButtons sets the time, the read-aloud
    // button is redrawn whenever more than 100 ms have passed.
    if (m_autoReadTime == 0 || plat::TimeMs() - m_autoReadTime <= 100)
        return;
    if (m_readAloudButton)
        m_readAloudButton->Invalidate();
    m_autoReadTime = plat::TimeMs();
}

// Writes through the record pointer kept from kMsgLayout, so that record has to outlive the
// window.
void UIItemCollectionWnd::StoreInfo() { WriteLayout(m_layout, *this); }

// ---- messages ---------------------------------------------------------------------------------

void UIItemCollectionWnd::FillDescription() {
    // Appends without clearing: callers empty the viewer first and add whatever belongs above the
    // description. The charset tag is repeated for each line because each is added as a text of
    // its own.
    const std::string tag = UserCharsetTag();
    const int width = g_serviceType == 6 ? 24 : 26;
    for (const char* line : m_item.GetDescription())
        if (line)
            m_textViewer->AddText(tag + line, width, 0, 0);
}

void UIItemCollectionWnd::PlaceItemButtons(intptr_t comparison) {
    if (m_illustButton) {
        const bool card = IsCard(m_item.GetItemId());
        // A negative y parks the button above the window. It shows only for a card, and not in a
        // comparison.
        m_illustButton->Move(6, comparison ? -100 : card ? 6 : -94);
    }
    // The book buttons are placed only for items the player holds.
    if (!HoldsInInventory(m_item))
        return;
    const bool book = IsBookItem(m_item.GetItemId());
    int x = 6;
    // x advances by each button's width, so the second one starts right after the first.
    for (UISpriteButton* b : {m_readButton, m_readAloudButton})
        if (b) {
            b->Move(x, book ? 6 : -94);
            x += b->m_w;
        }
    if (book)
        m_autoReadTime = plat::TimeMs();
}

void UIItemCollectionWnd::ShowItem(const CItemRecord& item, intptr_t comparison, intptr_t noPane) {
    // Asking again for the item on show closes the window. No member may be used after
    // DeleteWindow, hence the immediate return.
    if (IsSameItem(item) && comparison == 0) {
        g_windowMgr.DeleteWindow(m_ownId);
        return;
    }
    // -1 means no pet data, so a later kMsgPetBlock does not print the values of the previous
    // item.
    m_petLevel = -1;
    m_item = item;
    m_optionLines.clear();
    m_optionHeight = 0;
    m_optionCount = 0;
    if (m_item.m_isIdentified)
        for (int i = 0; i < 5; ++i) {
            const ItemOption& o = m_item.m_options[i];
            // Empty options are skipped but the others keep their index as key, so m_optionCount
            // counts only the options that have lines.
            if (o.id == 0)
                continue;
            // The option's format comes from a script: it is filled by our formatter, never printf.
            const auto format =
                gametables::AskText(DataMainScript(), "GetVarOptionName", "d>s", static_cast<int>(o.id));
            const std::string line = FormatMsgText(format ? *format : std::string(),
                                                   {static_cast<int>(o.value), static_cast<int>(o.param)});
            std::vector<std::string>& lines = m_optionLines[i];
            WrapTextToList(line.c_str(), kOptionWidth, lines);
            // Options that wrap to one and to two lines add 29 + 44 = 73 pixels.
            m_optionHeight += static_cast<int>(lines.size()) * kLineStep + kBoxPadding;
        }
    m_optionCount = static_cast<int>(m_optionLines.size());
    m_expiry = m_item.m_valueB;
    m_showSlots = ShowsSlots(m_item) ? 1 : 0;
    // LayOut adds the notice to h by itself, so h is kept free of it, and the cap further down is
    // lowered by the same amount.
    const int restrictedRoom = IsRestricted() ? NoticeRoom() : 0;
    int h = m_h - restrictedRoom;
    // Drops the height that the previous item's text or the user left behind: card slots and 44
    // pixels of options start at 149 + 44 = 193.
    if (m_showSlots == 1 ? h != 144 : h != 120)
        h = m_optionHeight + (m_showSlots == 1 ? 149 : 120);
    const char* res = m_item.GetResName();
    m_picturePath = UiFolderPrefix() + "collection\\" + (res ? res : "") + ".bmp";
    PlaceItemButtons(comparison);

    m_textViewer->ClearItems();
    // m_valueB is read as a point in time; zero means the item has no expiry line.
    if (m_expiry != 0) {
        const std::string date =
            FormatDatePattern(GetMsgString(1260), plat::LocalTimeOf(static_cast<std::time_t>(m_expiry)), 128);
        const std::string line = FormatMsgText(GetMsgString(1255), {date});
        // Multi-language mode draws the line in the user's code page, on the wide budget in every
        // service.
        if (g_charsetTagsOn)
            m_textViewer->AddText(UserCharsetTag() + line, 32, 0, 0);
        else
            m_textViewer->AddText(line, g_serviceType == 6 ? 24 : 32, 0, 0);
    }
    FillDescription();
    const int id = m_item.GetItemId();
    if (id >= 9001 && id <= 9998) {
        static const int kGrades[] = {672, 673, 669, 674, 675};
        // The pet's grade is kept in the fourth slot: 1 to 5 pick a word (3 gives message 669),
        // and any other value falls back to 2866.
        const int grade = m_item.m_slot[3];
        const int word = grade >= 1 && grade <= 5 ? kGrades[grade - 1] : 2866;
        m_textViewer->AddText(FormatMsgText(GetMsgString(2865), {std::string(GetMsgString(word))}), 26, 0, 0);
    }

    // Long descriptions grow the window by 18 pixels a line past four.
    const int n = m_textViewer->Count();
    // The count includes the expiry and grade lines added above: 7 lines add 7 * 18 - 72 = 54
    // pixels.
    if (n > 4)
        h += n * 18 - 72;
    h = std::min(h, kMaxHeight - restrictedRoom);
    h = std::max(h, 60);

    // The button belongs to one item, so the old one goes before the new item is tested; otherwise
    // buttons would pile up.
    if (m_lookButton) {
        RemoveChild(m_lookButton, true);
        m_lookButton = nullptr;
    }
    if (m_item.m_isIdentified && IsHeadPlace(m_item.m_location) &&
        !gametables::AskBool(DataMainScript(), "IsEffectHatItem", id)) {
        auto* look = new UIBasicButton();
        look->Create(77, 20);
        look->SetCaption(77, GetMsgString(2922));
        look->Move(9, 117);
        look->m_id = kCtlLook;
        AddChild(look);
        m_lookButton = look;
        // The button ends at y 137, so the window is made tall enough to hold it. This follows the
        // cap and floor above, which could have left h smaller.
        h = std::max(h, 172);
    }
    LayOut(h);
    SnapToScreen();
    Invalidate();
    g_windowMgr.BringToFront(this);

    // Uses GetWindow, so the parameter window is told about the item only if it is already open.
    if (comparison != 0)
        if (UIWindow* params = g_windowMgr.GetWindow(kWndItemParamChangeDisplay))
            params->SendMsg(this, kMsgCompare, reinterpret_cast<intptr_t>(m_item.m_itemName.c_str()),
                            m_item.m_isIdentified, 0, 0);
    if (m_ownId == kWndItemCollection) {
        const CItemRecord* worn = g_equipState.FindEquippedItem(m_item);
        // Only the main window opens a pane, and only when comparing is switched on, the sender
        // did not forbid it through the message's last argument, and a matching item is worn. In
        // every other case a pane left from the previous item is closed.
        if (g_optionState.m_itemCompareOn && noPane == 0 && worn) {
            const CItemRecord copy = *worn;
            if (UIWindow* pane = g_windowMgr.MakeWindow(kWndItemCollection_Comparison))
                pane->SendMsg(this, kMsgShowItem, reinterpret_cast<intptr_t>(&copy), 1, 0, 0);
        } else {
            g_windowMgr.DeleteWindow(kWndItemCollection_Comparison);
        }
    }
}

void UIItemCollectionWnd::OpenBook(int control) {
    CFile file;
    // The file is opened only to learn whether it exists; the book window receives the item name,
    // not the file.
    if (!file.Open(BookFileName(m_item.m_itemName).c_str(), CFile::MODE_READ)) {
        g_windowMgr.SendMsg(3, 0, 0, 0, 0);
        const std::string missing = SystemLanguageText("책이 없습니다", "No book");
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(missing.c_str()), kRed, 0, 0);
        return;
    }
    file.Close();
    // The control id goes along, so one path serves both buttons and the book window can tell them
    // apart.
    if (UIWindow* book = g_windowMgr.MakeWindow(kWndBook))
        book->SendMsg(this, kMsgOpenBook, reinterpret_cast<intptr_t>(m_item.m_itemName.c_str()), control, 0,
                      0);
}

intptr_t UIItemCollectionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    switch (msg) {
    case kMsgShowItem:
        // The second argument becomes ShowItem's comparison flag and the fourth its noPane flag; a
        // null record is ignored.
        if (const auto* item = reinterpret_cast<const CItemRecord*>(a)) {
            const CItemRecord copy = *item; // the sender's record may be this window's own
            ShowItem(copy, b, d);
        }
        return 0;
    case kMsgPetBlock: {
        if (sender == m_textViewer)
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        // Builds the text anew with the pet's lines above the description. The window height is
        // left as it is.
        m_textViewer->ClearItems();
        if (m_petLevel != -1) {
            // The name may fill the whole buffer without a terminator, so its length is bounded by
            // the buffer size.
            const std::string name(m_petName, strnlen(m_petName, sizeof m_petName));
            m_textViewer->AddText(name, 26, 0, 0);
            m_textViewer->AddText(plat::codepage::K(m_petRenamed ? "이름 변경됨" : "이름 변경되지않음"), 26,
                                  0, 0);
            m_textViewer->AddText(plat::codepage::K("레벨 : ") + std::to_string(m_petLevel), 26, 0, 0);
            m_textViewer->AddText(
                plat::codepage::K("만복도 : ") + g_companionState.GetPetHungerText(m_petHunger), 26, 0, 0);
            m_textViewer->AddText(plat::codepage::K("친밀도 : ") +
                                      g_companionState.GetPetIntimacyText(m_petIntimacy),
                                  26, 0, 0);
            m_textViewer->AddText(
                plat::codepage::K(m_petAccessory ? "악세사리 : 장착됨" : "악세사리 : 장착안됨"), 26, 0, 0);
        }
        FillDescription();
        PlaceItemButtons(0);
        Invalidate();
        g_windowMgr.BringToFront(this);
        return 0;
    }
    case kMsgResize:
        if (a == 7)
            SetHeight(static_cast<int>(c));
        return 0;
    case kMsgLayout: {
        // A pane uses no saved record: it docks to the left edge of its owner. The base Move is
        // called because the first pane's own Move does nothing.
        if (IsPane()) {
            if (UIWindow* owner = g_windowMgr.GetWindow(m_ownId == kWndItemCollection_Comparison
                                                            ? kWndItemCollection
                                                            : kWndCombinedCardItemCollection))
                UIFrameWnd::Move(owner->m_x - m_w, owner->m_y);
            return 0;
        }
        auto* record = reinterpret_cast<UIRectInfo*>(a);
        m_layout = record;
        if (!record)
            return 0;
        const int W = g_windowMgr.m_screenWidth > 0 ? g_windowMgr.m_screenWidth : 640;
        const int H = g_windowMgr.m_screenHeight > 0 ? g_windowMgr.m_screenHeight : 480;
        // A saved record counts only if it has exactly the base size of 280 x 120 and lies fully
        // on the screen.
        const bool usable = record->w == 280 && record->h == 120 && record->x >= 0 && record->y >= 0 &&
                            record->x <= W - 280 && record->y <= H - 120;
        if (!usable) {
            const int y0 = m_ownId == kWndCombinedCardItemCollection ? 278 : 126;
            // Both defaults come from the screen width: at 1280 the window opens at x 320 + 280 =
            // 600 and y 126 * 1280 / 640 = 252, the card window at y 556.
            record->x = (W - 640) / 2 + 280;
            record->y = y0 * W / 640;
            record->w = 280;
            record->h = 120;
        }
        Move(record->x, record->y);
        return 0;
    }
    case kMsgControl:
        switch (a) {
        case kCtlClose:
            // The window gives itself up here, so the handler returns without touching any member.
            g_windowMgr.DeleteWindow(m_ownId);
            return 0;
        case kCtlIllust:
            if (UIWindow* illust = g_windowMgr.MakeWindow(kWndCardItemIllust))
                illust->SendMsg(this, kMsgShowCard, reinterpret_cast<intptr_t>(m_item.m_itemName.c_str()),
                                m_item.m_isIdentified, 0, 0);
            return 0;
        case kCtlRead:
        case kCtlReadAloud:
            OpenBook(static_cast<int>(a));
            return 0;
        case kCtlLook:
            // The preview is made on the first look and tries the described item on.
            if (UIWindow* preview = g_windowMgr.MakeWindow(kWndPreviewEquip))
                preview->SendMsg(this, kMsgLookPreview, reinterpret_cast<intptr_t>(&m_item), 0, 0, 0);
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
