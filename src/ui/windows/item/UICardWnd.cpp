/*
 * Keeps card ids in a map by slot and draws their pictures on a board. A drop from the inventory
 * goes from OnDrop to SendMsg, which reads the item from the game mode's drag data, so the drag is
 * ended only afterwards. Pressing the board starts a drag that carries the slot number, and SlotAt
 * serves both directions. The board stores ids only, so the item record is looked up in the
 * inventory again when a drag begins.
 */
#include "ui/windows/item/UICardWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "res/BitmapRes.h"
#include "state/GameStateItems.h"
#include "ui/DragInfo.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/item/UIItemBaseWnd.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
enum { kCtlReset = 340 };
enum { kDragInventory = 1, kDragCardSlot = 25 };
constexpr int kCardType = 6;
constexpr int kSlotLeft[UICardWnd::kSlots] = {23, 134, 219, 304, 415, 500};
constexpr int kSlotTop = 37, kSlotW = 75, kSlotH = 100;

void EndDrag() { itemlist::ModeMsg(modemsg::kEndDrag); }
} // namespace

// Both edges count as inside: slot 0 covers x from 23 to 98 and y from 37 to 137.
int UICardWnd::SlotAt(int x, int y) {
    for (int i = 0; i < kSlots; ++i)
        if (kSlotLeft[i] <= x && x <= kSlotLeft[i] + kSlotW && kSlotTop <= y && y <= kSlotTop + kSlotH)
            return i;
    return 0;
}

void UICardWnd::OnCreate(int, int) {
    m_restoreHeight = m_h;
    for (int i = 0; i < kSlots; ++i)
        m_cardSlots[i] = -1;
    m_resetButton = new UIBitmapButton();
    const std::string base = UiFolderPrefix() + "btn_reset";
    // The fourth button state reuses the picture of the first.
    const char* suffixes[4] = {".bmp", "_a.bmp", "_b.bmp", ".bmp"};
    for (int s = 0; s < 4; ++s)
        m_resetButton->SetBitmapName((base + suffixes[s]).c_str(), s);
    m_resetButton->Create(std::max(m_resetButton->m_bitmapWidth, 1),
                          std::max(m_resetButton->m_bitmapHeight, 1));
    m_resetButton->Move(600, 37);
    m_resetButton->m_id = kCtlReset;
    AddChild(m_resetButton);
}

void UICardWnd::OnDraw() {
    ClearBitmap(0xFFFFFFFF);
    DrawTitleBar(1, GetMsgString(2331), m_w);
    // At a height of 17 only the title bar is left, so the board below it is not drawn.
    if (m_h == 17)
        return;
    static constexpr int kGroups[3][8] = {{10, 27, 101, 120, 13, 30, 95, 114},
                                          {121, 27, 271, 120, 124, 30, 265, 114},
                                          {402, 27, 186, 120, 405, 30, 180, 114}};
    for (const auto& g : kGroups) {
        FillRoundBox(g[0], g[1], g[2], g[3], 0xFFFFF0F0);
        DrawRoundBox(g[4], g[5], g[6], g[7], 0xFFC0C0C0);
    }
    for (int i = 0; i < kSlots; ++i) {
        // The count is asked first because operator[] would insert a missing slot with id 0, which
        // is not the empty mark -1.
        const int card = m_cardSlots.count(i) ? m_cardSlots[i] : -1;
        if (card != -1) {
            const CardNameEntry& entry = FindCardNameEntry(card);
            // A card without a picture name leaves its slot looking empty apart from the outline,
            // though the id is still held.
            if (entry.illustName) {
                const std::string path = UiFolderPrefix() + "cardBmp\\" + entry.illustName + ".bmp";
                DrawBitmap(kSlotLeft[i], kSlotTop, GetBitmapRes(ResolveUiPath(path.c_str()).c_str()), true);
            }
        }
        DrawBox(kSlotLeft[i], kSlotTop, kSlotW, kSlotH, 0xFFC0C0C0);
    }
    g_windowMgr.BringToFront(this);
}

void UICardWnd::OnLBtnDown(int x, int y) {
    if (y < 17)
        UIFrameWnd::OnLBtnDown(x, y);
    const int slot = SlotAt(x, y);
    CItemRecord item;
    g_itemState.FindInventoryItemById(item, m_cardSlots.count(slot) ? m_cardSlots[slot] : -1, false);
    if (CGameMode* mode = itemlist::GameMode())
        mode->BeginDragItem(kDragCardSlot, item, 1, slot);
}

void UICardWnd::OnDrop(int x, int y, const CDragInfo* info) {
    // Only inventory drags are passed on; a card dragged from a slot and dropped here just ends
    // its drag.
    if (info && info->m_kind == kDragInventory)
        SendMsg(this, kMsgTakeDragged, x, y, 0, 0);
    EndDrag();
}

intptr_t UICardWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgControl && a == kCtlReset) {
        for (int i = 0; i < kSlots; ++i)
            m_cardSlots[i] = -1;
        Invalidate();
        return 0;
    }
    if (msg == kMsgTakeDragged) {
        if (CGameMode* mode = itemlist::GameMode()) {
            const CDragInfo& dr = mode->m_dragInfo;
            // The item's name field is read as its id in digits, so "4001" stores 4001. A card
            // already in the slot is replaced.
            if (dr.m_kind == kDragInventory && dr.m_itemType == kCardType)
                m_cardSlots[SlotAt(static_cast<int>(a), static_cast<int>(b))] = std::atoi(dr.m_name.c_str());
            else if (dr.m_kind == kDragCardSlot && dr.m_extra >= 0 && dr.m_extra < kSlots)
                m_cardSlots[dr.m_extra] = -1;
        }
        Invalidate();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
