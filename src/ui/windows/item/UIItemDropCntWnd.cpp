/*
 * Turns a typed number into the move of part of a dragged stack. A purpose code, held in m_state,
 * picks a row of a rule table. On OK, Confirm asks DropCntHeld what the drag's source holds and
 * DecideDropCount what the typed value comes to. It then writes the result into the game mode's
 * drag info and tells either the mode or a target window. The drag info is the state shared with
 * the target, so it is updated before the target is told, and the drag is ended last.
 */
#include "ui/windows/item/UIItemDropCntWnd.h"

#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "state/ItemListOps.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/DragInfo.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/SystemWndShared.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
// The marker stored with a recorded OK. In playback Confirm takes the recorded value and purpose
// only when this marker comes with them.
enum { kReplayOk = 100 };
// The drag kinds that DropCntHeld must tell apart, for the purposes that accept more than one
// source.
enum { kDropCntDragInventory = 1, kDragStorage = 6, kDragCart = 9, kDragMail = 15 };
constexpr int kLimitMsg = 1704;

using L = SDropCntPurpose::Limit;
// clang-format off
const SDropCntPurpose kPurposes[] = {
    /* 0 */ {L::DraggedCount},
    /* 1 */ {L::Fixed, 30000, 0, false, false, 23, -1, 0, 1},
    /* 2 */ {L::NpcShop, 0, 0, false, false, 24},
    /* 3 */ {L::Purchase, 0, 0, false, false, 22},
    /* 4 */ {L::SellList, 0, 0, false, false, 22, -1, 1},
    /* 5 */ {L::Inventory, 0, 0, false, true, 31},
    /* 6 */ {L::IntoInventory, 0, 0, false, true, 8},
    /* 7 */ {L::IntoStorage, 0, 0, true, false, 33},
    /* 8 */ {L::IntoCart, 0, 0, true, false, 40},
    /* 9 */ {L::Candidate, 0, 11, true, false, 41},
    /* 10 */ {L::Setup, 0, 10, true, false, 42},
    /* 11 */ {L::BuyById, 0, 13, true, false, 43},
    /* 12 */ {L::AsTyped, 0, 0, false, false, 44},
    /* 13 */ {L::Inventory, 0, 0, false, true, 264},
    /* 14 */ {L::None},
    /* 15 */ {L::SellList, 0, 0, false, false, 160, -1, 1},
    /* 16 */ {L::NpcShop, 0, 0, false, false, 161},
    /* 17 */ {L::Candidate, 0, 22, true, false, 178},
    /* 18 */ {L::BuyByIndex, 0, 21, true, false, 175, 179},
    /* 19 */ {L::Fixed, 100, 0, false, false, 318, -1, 0, 2},
    /* 20 */ {L::CashDragged, 0, 0, false, false, 318},
    /* 21 */ {L::Fixed, 30000, 0, false, false, 255, -1, 0, 1},
    /* 22 */ {L::Purchase, 0, 0, false, false, 254},
};
// clang-format on

int InventoryCount(int index, bool* found) {
    // Reports found apart from the count, so that a missing stack and a stack of count 0, which
    // both return 0, can be treated differently.
    auto it = state::FindIndex(g_itemState.m_inventoryList, index);
    *found = it != g_itemState.m_inventoryList.end();
    return *found ? it->m_count : 0;
}

// Gives null when the current mode is not the game mode, so callers must check it before touching
// the drag info.
CGameMode* GameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.m_mode); }

void EndDropCntDrag() {
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SendMsg(modemsg::kEndDrag, 0, 0, 0);
}
} // namespace

// The purpose code is the row's position in the table, so a new row must go at the end or it
// shifts the codes after it. A code outside the table gives null, and Confirm then just ends the
// drag.
const SDropCntPurpose* FindDropCntPurpose(int purpose) {
    return purpose >= 0 && purpose < static_cast<int>(std::size(kPurposes)) ? &kPurposes[purpose] : nullptr;
}

// A return of 0 can mean an empty source, a refused one or a purpose without a limit, so read the
// result together with `refused`. A refusal makes DecideDropCount return no move whatever was
// typed.
int DropCntHeld(const SDropCntPurpose& p, const CDragInfo& d, bool* refused) {
    *refused = p.source != 0 && d.m_kind != p.source;
    if (*refused)
        return 0;
    bool found = true;
    switch (p.limit) {
    case L::DraggedCount:
    case L::CashDragged:
        return d.m_amount;
    case L::Fixed:
        return p.fixed;
    case L::AsTyped:
    case L::None:
        return 0;
    // Only a missing index is refused here. A stack found with count 0 passes, which lets the
    // zeroKeepsCount rule in DecideDropCount apply to it.
    case L::Inventory: {
        const int n = InventoryCount(d.m_index, &found);
        *refused = !found;
        return n;
    }
    case L::Purchase:
        return g_itemState.GetPurchaseItemCount(d.m_name);
    case L::NpcShop:
        return g_itemState.GetNpcShopItemCount(d.m_index);
    case L::SellList:
        return g_itemState.GetSellItemCount(d.m_index);
    case L::IntoInventory:
        if (d.m_kind == kDragStorage)
            return g_itemState.GetStorageItemCount(d.m_index);
        if (d.m_kind == kDragCart) {
            // The cart's items are on offer while the vending setup is open.
            *refused = g_windowMgr.GetWindow(kWndMerchantShopMake) != nullptr;
            return *refused ? 0 : g_itemState.GetCartItemCount(d.m_index);
        }
        if (d.m_kind == kDragMail)
            return d.m_amount;
        *refused = true;
        return 0;
    // Stricter than the inventory case: a count of 0 is refused too. This also covers drags of
    // another kind, because n then stays 0.
    case L::IntoStorage: {
        int n = 0;
        if (d.m_kind == kDragCart)
            n = g_itemState.GetCartItemCount(d.m_index);
        else if (d.m_kind == kDropCntDragInventory)
            n = InventoryCount(d.m_index, &found);
        *refused = n <= 0;
        return n;
    }
    case L::IntoCart: {
        int n = 0;
        if (d.m_kind == kDropCntDragInventory)
            n = InventoryCount(d.m_index, &found);
        else if (d.m_kind == kDragStorage)
            n = g_itemState.GetStorageItemCount(d.m_index);
        *refused = n <= 0;
        return n;
    }
    // The table rows that use this limit and the next three name a source, so the drag kind has
    // already been matched at the top.
    case L::Candidate:
        return g_shopState.GetShopCandidateItemCount(d.m_index);
    case L::Setup:
        return g_shopState.GetShopSetupItemCount(d.m_index);
    case L::BuyById:
        return g_shopState.GetShopBuyItemCountById(d.m_name);
    case L::BuyByIndex:
        return g_shopState.GetShopBuyItemCount(d.m_index);
    }
    return 0;
}

// Works on its arguments alone and changes no state, so the caller applies the outcome. The
// default outcome is no move and no note, and each early return relies on that.
SDropCntOutcome DecideDropCount(const SDropCntPurpose& p, int typed, const CDragInfo& d, int held,
                                bool refused) {
    SDropCntOutcome out;
    if (p.limit == L::None || refused)
        return out;
    if (typed < 1) {
        // Only these purposes take a 0 or a negative number as one piece; for every other a value
        // below 1 moves nothing, so no target acts on a drag that is already over.
        if (!p.belowOneIsOne)
            return out;
        typed = 1;
    }
    switch (p.limit) {
    // A number above the dragged count is not clipped but cancels the move: with 10 dragged, 12
    // moves nothing and 10 moves all.
    case L::DraggedCount:
        if (typed > d.m_amount)
            return out;
        out.count = typed;
        break;
    case L::AsTyped:
        out.count = typed;
        break;
    case L::CashDragged:
        // A dragged count of 0 or less is passed on unchanged and the move still happens;
        // otherwise the smaller number wins, so 3 dragged and 5 typed gives 3.
        out.count = d.m_amount > 0 ? std::min(d.m_amount, typed) : d.m_amount;
        break;
    case L::Fixed:
        // Reaching the limit already counts as over it. Under purpose 19, with a limit of 100,
        // typing 100 gives the box and no move, while 99 moves 99.
        if (p.limitNote == 2 && typed >= p.fixed) {
            out.note = 2;
            out.noteLimit = p.fixed;
            return out;
        }
        // This note does not stop the move. With a limit of 30000, typing 40000 gives the chat
        // line and then moves 30000.
        if (p.limitNote == 1 && typed >= p.fixed) {
            out.note = 1;
            out.noteLimit = p.fixed;
        }
        out.count = std::min(typed, p.fixed);
        break;
    // The limits read from a source clip to what it holds: 5 held and 8 typed gives 5. With
    // nothing held, the move goes on only under zeroKeepsCount, and then with the dragged count
    // instead of the typed one.
    default:
        if (held <= 0) {
            if (!p.zeroKeepsCount)
                return out;
            out.count = d.m_amount;
        } else {
            out.count = std::min(held, typed);
        }
        break;
    }
    out.move = true;
    return out;
}

// ---------------------------------------------------------------- the window

void UIItemDropCntWnd::OnCreate(int cx, int) {
    m_countEdit = new UIEditCtrl();
    m_countEdit->Create(80, 16);
    m_countEdit->Move(15, 22);
    // Six characters keep the number at 999999 or below, which fits the int that Confirm parses it
    // into.
    m_countEdit->SetMaxLength(6);
    m_countEdit->SetBackColor(232, 232, 232);
    AddChild(m_countEdit);
    m_nameText = new UIStaticText();
    m_nameText->Create(cx - 30, 15);
    m_nameText->Move(15, 6);
    AddChild(m_nameText);
    syswnd::AddButton(this, kCtlOk, cx - 55, m_h - 32, syswnd::Ui("btn_ok.bmp"), syswnd::Ui("btn_ok_a.bmp"),
                      syswnd::Ui("btn_ok_b.bmp"));
    m_enterControlId = kCtlOk;
    m_state = 0;
    Preset();
}

// Refills the field and the name from the current drag. Outside the game mode a default CDragInfo
// takes its place, so the code below needs no null checks on d.
void UIItemDropCntWnd::Preset() {
    const CGameMode* mode = GameMode();
    const CDragInfo empty;
    const CDragInfo& d = mode ? mode->m_dragInfo : empty;
    if (m_countEdit) {
        m_countEdit->SetText(std::to_string(d.m_amount).c_str());
        g_windowMgr.SetFocus(m_countEdit);
        m_countEdit->SelectAll();
    }
    std::string name;
    if (!d.m_name.empty()) {
        // The drag carries just the id text and the identified flag, so a temporary record is
        // filled with them to get the display name.
        CItemRecord scratch;
        scratch.m_itemName = d.m_name;
        scratch.m_isIdentified = static_cast<uint8_t>(d.m_identified);
        name = scratch.GetDisplayName();
    }
    if (m_nameText)
        m_nameText->SetText(name.c_str());
}

void UIItemDropCntWnd::SetShow(int flag) {
    if (!flag) {
        m_show = 0;
        // Focus goes to the chat window only if the count field has it, so hiding the prompt does
        // not take it from another control.
        if (m_countEdit && g_windowMgr.GetFocus() == m_countEdit)
            if (UIWindow* chat = g_windowMgr.GetWindow(WID_CHAT))
                chat->SendMsg(this, kMsgChatFocus, 0, 0, 0, 0);
        g_windowMgr.RemoveSnapRect(this);
        return;
    }
    m_show = flag;
    // The prompt is hidden and shown again rather than rebuilt, so the fields must be refilled
    // here or they would still show the previous drag.
    Preset();
    Invalidate();
    g_windowMgr.UpdateSnapRect(this);
}

void UIItemDropCntWnd::OnDraw() { DrawSysBox(0, 0, 0, 0); }

void UIItemDropCntWnd::Confirm(intptr_t marker, intptr_t recordedValue, intptr_t recordedPurpose) {
    int value = std::atoi(m_countEdit->GetText());
    int purpose = m_state;
    // Recorded before the playback values replace the local ones, so the event holds what the
    // field and m_state say.
    RecordReplayEvent(kCtlOk, kReplayOk, value, purpose);
    CGameMode* mode = GameMode();
    if (g_replayPlaying) {
        // A played-back OK answers with what was typed then, not with what the field holds now.
        if (marker == kReplayOk) {
            value = static_cast<int>(recordedValue);
            purpose = static_cast<int>(recordedPurpose);
        }
        if (mode)
            mode->m_keepDragInfo = 0;
    }
    const SDropCntPurpose* p = FindDropCntPurpose(purpose);
    if (p && mode) {
        CDragInfo& d = mode->m_dragInfo;
        bool refused = false;
        const int held = DropCntHeld(*p, d, &refused);
        const SDropCntOutcome out = DecideDropCount(*p, value, d, held, refused);
        if (out.note != 0) {
            const std::string text = FormatMsgText(GetMsgString(kLimitMsg), {out.noteLimit});
            if (out.note == 1)
                g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text.c_str()), kRed, 0, 0);
            else
                g_windowMgr.ShowMessageBox(text.c_str(), 0, 1, 0, 0, nullptr, 280, 120, 0);
        }
        if (out.move) {
            // The count must be in the drag info before the message goes out, because a target
            // window is sent the row's flag and not the count, except under purpose 21.
            d.m_amount = out.count;
            if (p->target < 0) {
                mode->SendMsg(modemsg::kDropChosenCount, out.count, 0, 0);
            } else {
                // The second id is tried only when the first window is not open: purpose 18 looks
                // for 175, then 179. With neither open, nobody is told.
                UIWindow* target = g_windowMgr.GetWindow(p->target);
                if (!target && p->altTarget >= 0)
                    target = g_windowMgr.GetWindow(p->altTarget);
                if (target)
                    target->SendMsg(this, kMsgTakeDragged, purpose == 21 ? out.count : p->flag, 0, 0, 0);
            }
        }
    }
    // Reached on every path, including an unknown purpose or a refused source, so OK always ends
    // the drag. It must follow the target's message, which relates to the drag still in progress.
    EndDropCntDrag();
    g_windowMgr.ShowWindow(kWindowId, false);
}

intptr_t UIItemDropCntWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    switch (msg) {
    case kMsgControl:
        // With an empty field OK does nothing at all: the prompt stays open and the drag goes on.
        if (a == kCtlOk && m_countEdit && m_countEdit->GetTextLength() > 0)
            Confirm(b, c, d);
        return 0;
    case kMsgPurpose:
        m_state = static_cast<int>(a);
        // Purpose 20 brings its own starting number in b, which replaces the preset taken from the
        // drag.
        if (a == 20 && m_countEdit)
            m_countEdit->SetText(std::to_string(static_cast<int>(b)).c_str());
        return 0;
    case kMsgName:
        if (b && m_nameText) {
            m_nameText->SetText(reinterpret_cast<const char*>(b));
            Invalidate();
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
