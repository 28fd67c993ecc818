/*
 * Takes one inventory item through refining. AddItem asks the server about a dropped item, and
 * OnRefineInfo brings back the materials it may use, which moves the window from kWait to kReady.
 * RequestRefine sends the choice. While the process pictures run, new data for the item is parked
 * in the m_next fields, and OnProcess, which advances the pictures by the clock, calls ApplyResult
 * at the last frame and then switches to the result state. From there the player goes back to
 * kReady or tries again with the same choice. SetState is the one way to change state, as it also
 * restarts the picture clock.
 */
#include "ui/windows/refining/UIRefiningWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/SoundMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateWallet.h"
#include "ui/DragInfo.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/itemwork/ItemWorkShared.h"

#include <algorithm>
#include <cstdio>

namespace {

// The order matters: the value indexes kFramesPerState, and range tests such as kDestroyed to
// kFailed or "m_state >= kDestroyed" rely on the failures standing together at the end.
enum : int { kWait, kReady, kProcess, kSuccess, kDestroyed, kLowered, kFailed };
// One frame count for each state, in enum order. A state added to the enum needs its entry here,
// because OnProcess indexes the table with m_state unchecked.
constexpr int kFramesPerState[7] = {4, 3, 14, 17, 20, 20, 20};
constexpr int kMaterialSlots = 5;
// The blessing takes the last of the five slots, so index 4 means the blessing only while the
// material list has four entries or fewer.
constexpr int kBlessingSlot = 4;
constexpr int kInventoryDrag = 1;
// A different kind from kInventoryDrag, so an item dragged out of this window and dropped back on
// its own box is not added again.
constexpr int kRefiningDrag = 28;
constexpr uint32_t kShortNoticeMs = 3000, kLongNoticeMs = 5000;
constexpr uint32_t kBrown = 0x3E1B12, kFaded = 0x94644A, kDark = 0x0E1C1F, kHeader = 0x422B1F;
/// The colour code of a count the player cannot cover.
constexpr const char* kShortCode = "^CA152E";

std::string Picture(const char* rest) { return UiName((std::string("refining_renewal\\") + rest).c_str()); }

// Both edges count, so the box is 47 pixels wide and high.
bool InItemBox(int x, int y) { return x >= 109 && x <= 155 && y >= 201 && y <= 247; }
bool InBox(int x, int y, int left, int top) {
    return x >= left && x <= left + 24 && y >= top && y <= top + 24;
}

// The record starts out empty, and callers take a count of 0 to mean that the player holds none.
int HeldCount(int itemId) {
    CItemRecord held;
    g_itemState.FindInventoryItemById(held, itemId, false);
    return held.m_count;
}

// Builds a stand-alone record for an item known only by its id. The name field carries the id as
// decimal text, so 984 becomes "984"; m_index is left as constructed, since the record is no
// inventory entry.
CItemRecord ItemOfId(int itemId) {
    CItemRecord r;
    r.m_itemName = std::to_string(itemId);
    r.m_isIdentified = 1;
    return r;
}

// The bytes go out as listed, so callers split 16-bit values themselves, low byte first: index 300
// is sent as 0x2C, 0x01.
void SendBytes(std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> packet(bytes);
    CVelConnection::GetInstance().SendPacket(static_cast<int>(packet.size()), packet.data());
}

void PlaySound(const char* name) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance())
        sound->PlayWave(name, 0, 0, 0, 250, 40, 1.0f);
}

void ChatLine(int msg) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(msg)), 0xFFFF00, 0, 0);
}

void EndDrag() {
    if (CGameMode* mode = CurrentGameMode())
        mode->SendMsg(modemsg::kEndDrag, 0, 0, 0);
}

/// The three bitmaps of a button whose look follows the result.
void LoadResultLook(UIBitmapButton& b, const char* kind, bool success) {
    char normal[96], pressed[96];
    std::snprintf(normal, sizeof normal, "bt_refining_%s_%s_normal.bmp", kind, success ? "success" : "fail");
    std::snprintf(pressed, sizeof pressed, "bt_refining_%s_%s_press.bmp", kind, success ? "success" : "fail");
    // The old size is cleared first, so that the Resize below works from the pictures named here
    // and not from the previous look. This is also how buttons created as 1 by 1 get their real
    // size.
    b.m_bitmapWidth = b.m_bitmapHeight = 0;
    b.SetBitmapName(Picture(normal).c_str(), 0);
    // Picture 1 repeats the normal one; only picture 2, the pressed state, differs.
    b.SetBitmapName(Picture(normal).c_str(), 1);
    b.SetBitmapName(Picture(pressed).c_str(), 2);
    b.Resize(b.m_bitmapWidth, b.m_bitmapHeight);
    b.Invalidate();
}

/// A text centred in the button, one pixel lower while pressed.
void ButtonText(UIButton& b, const char* text, int y, int height, uint32_t colour, int weight) {
    // State 2 is the pressed one, matching picture 2, so text and picture move together. A text 40
    // wide in a button 100 wide starts at x 30.
    const int down = b.m_state == 2 ? 1 : 0;
    const int w = b.GetTextWidth(text, 0, 0, height, weight);
    b.TextOut((b.m_w - w) / 2, y + down, text, 0, 0, height, colour, weight);
}

} // namespace

// ---------------------------------------------------------------- buttons and notice

void UIRefining_BtnRefining::Activate(bool on) {
    // A button switched off in the middle of a click would otherwise go on receiving the mouse, so
    // the capture is given up before the button goes.
    if (!on)
        g_windowMgr.ReleaseCapture();
    UIButton::Activate(on);
}

void UIRefining_BtnRefining::OnDraw() {
    UIBitmapButton::OnDraw();
    const char* caption = GetMsgString(2966);
    const int down = m_state == 2 ? 1 : 0;
    const int w = GetTextWidth(caption, 0, 0, 13, 1);
    TextOut((m_w - w) / 2, 11 + down, caption, 0, 0, 12, m_disabled ? kFaded : kBrown, 1);
    // The cost is drawn only while the button can be pressed; before a material is chosen there is
    // no price to show.
    if (!m_disabled) {
        const std::string cost = std::to_string(m_cost);
        TextOutRight(83, 28 + down, cost.c_str(), 0, 0, 12, 0xFFFFFF, 0);
    }
}

void UIRefining_BtnAgain::Activate(bool on) {
    if (!on)
        g_windowMgr.ReleaseCapture();
    UIButton::Activate(on);
}

void UIRefining_BtnAgain::SetSuccessStyle(bool success) {
    m_success = success ? 1 : 0;
    LoadResultLook(*this, "again", success);
}

// While disabled only the caption is drawn, lower down; otherwise caption, chance and cost share
// the button as three lines at 9, 22 and 38.
void UIRefining_BtnAgain::OnDraw() {
    UIBitmapButton::OnDraw();
    const char* caption = GetMsgString(3241);
    if (m_disabled) {
        ButtonText(*this, caption, 14, 12, m_success ? kDark : 0x6F4333, 1);
        return;
    }
    ButtonText(*this, caption, 9, 12, m_success ? kDark : kBrown, 1);
    ButtonText(*this, FormatMsgText(GetMsgString(3285), {static_cast<int>(m_chance)}).c_str(), 22, 11, 0, 0);
    ButtonText(*this, std::to_string(m_cost).c_str(), 38, 11, 0xFFFFFF, 1);
}

void UIRefining_BtnReturn::SetSuccessStyle(bool success) {
    m_success = success ? 1 : 0;
    LoadResultLook(*this, "return", success);
}

void UIRefining_BtnReturn::OnDraw() {
    UIBitmapButton::OnDraw();
    ButtonText(*this, GetMsgString(2973), 14, 12, m_success ? kDark : kBrown, 1);
}

// Handles two kinds of notice. A duration of 0 sets a standing text, which is also saved; any
// other duration puts a passing text over it, and OnProcess brings the saved one back afterwards.
// A 3000 ms notice set at 10000 expires once the clock is past 13000.
void UIRefining_Notice::SetNotice(const std::string& text, uint32_t durationMs, bool red) {
    m_red = red ? 1 : 0;
    m_shown = text;
    if (durationMs != 0) {
        m_expireTime = plat::TimeMs() + durationMs;
        // A hidden notice is shown just for the passing text and hidden again on expiry; one
        // already visible stays visible.
        if (!m_show) {
            SetShow(1);
            m_hideOnExpire = 1;
        }
    } else {
        m_savedText = text;
        m_savedRed = m_red;
    }
    Invalidate();
    if (m_parent)
        m_parent->Invalidate();
}

// Drops the standing text too, so nothing comes back later. The zero expiry time stops OnProcess
// from acting on a notice that was still running.
void UIRefining_Notice::Clear() {
    m_shown.clear();
    m_savedText.clear();
    m_red = m_savedRed = 0;
    m_expireTime = 0;
    Invalidate();
}

void UIRefining_Notice::OnProcess() {
    // Zero means that no passing notice is running. The signed difference keeps the test right
    // when the 32-bit millisecond clock wraps between setting and expiry.
    if (m_expireTime == 0 || static_cast<int32_t>(plat::TimeMs() - m_expireTime) <= 0)
        return;
    m_expireTime = 0;
    if (m_hideOnExpire) {
        m_hideOnExpire = 0;
        SetShow(0);
    }
    m_shown = m_savedText;
    m_red = m_savedRed;
    Invalidate();
    if (m_parent)
        m_parent->Invalidate();
}

void UIRefining_Notice::OnDraw() {
    ClearBitmap(0xFFFF00FF);
    if (m_shown.empty())
        return;
    if (CBitmapRes* icon = GetUiBitmap(Picture("ico_notice.bmp")))
        DrawBitmap(0, 3, icon, true);
    std::vector<std::string> lines;
    // The 18 pixels taken off the width are the icon's column, where the text starts.
    lines = WrapMarkupText(m_shown.c_str(), m_w - 18, 0, 11, 0);
    // Centres the block at 11 pixels a line: in the height of 22 set by OnCreate, one line starts
    // at 5 and two lines at 0.
    const int top = (m_h - static_cast<int>(lines.size()) * 11) / 2;
    for (size_t i = 0; i < lines.size(); ++i)
        TextOut(18, top + 11 * static_cast<int>(i), lines[i].c_str(), 0, 0, 11, m_red ? 0x2E15CA : 0xC4281C, 0);
}

// ---------------------------------------------------------------- the window

void UIRefiningWnd::OnCreate(int, int) {
    AddBaseButton();
    AddCloseButton("", 0);
    auto* cancel = new UIBasicButton();
    cancel->Create(56, 20);
    cancel->SetCaption(56, GetMsgString(218));
    cancel->Move(204, 322);
    cancel->m_id = kCancel;
    AddChild(cancel);

    m_btnRefining = new UIRefining_BtnRefining();
    m_btnRefining->SetBitmapName(Picture("bt_refining_normal.bmp").c_str(), 0);
    m_btnRefining->SetBitmapName(Picture("bt_refining_normal.bmp").c_str(), 1);
    m_btnRefining->SetBitmapName(Picture("bt_refining_press.bmp").c_str(), 2);
    m_btnRefining->SetBitmapName(Picture("bt_refining_disable.bmp").c_str(), 3);
    m_btnRefining->Create(m_btnRefining->m_bitmapWidth, m_btnRefining->m_bitmapHeight);
    m_btnRefining->Move(84, 262);
    m_btnRefining->m_id = kRefine;
    m_btnRefining->m_disabled = 1;
    AddChild(m_btnRefining);

    m_btnReturn = new UIRefining_BtnReturn();
    // The size is only a placeholder; SetSuccessStyle loads the pictures and resizes the button.
    // The same goes for the again button below.
    m_btnReturn->Create(1, 1);
    m_btnReturn->SetSuccessStyle(true);
    m_btnReturn->Move(20, 267);
    m_btnReturn->m_id = kReturn;
    m_btnReturn->SetShow(0);
    AddChild(m_btnReturn);

    m_btnAgain = new UIRefining_BtnAgain();
    m_btnAgain->Create(1, 1);
    m_btnAgain->SetSuccessStyle(false);
    m_btnAgain->Move(142, 267);
    m_btnAgain->m_id = kAgain;
    m_btnAgain->SetShow(0);
    AddChild(m_btnAgain);

    m_notice = new UIRefining_Notice();
    m_notice->Create(194, 22);
    m_notice->Move(6, 322);
    AddChild(m_notice);
}

// Forgets item, materials and choice and goes back to kWait without telling the server. The null
// checks allow for children that are not made yet.
void UIRefiningWnd::Reset() {
    m_requestPending = 0;
    m_item = CItemRecord();
    m_selected = -1;
    m_materials.clear();
    m_blessingSelected = 0;
    m_blessingNeeded = 0;
    if (m_notice)
        m_notice->Clear();
    if (m_btnRefining)
        m_btnRefining->m_cost = 0;
    SetState(kWait, kNoResult);
}

// Looks the item up afresh by its inventory index, since refining changes the item behind it. An
// m_index of 0 after the search means not found. The extra name set here is the line OnDraw writes
// under the item.
bool UIRefiningWnd::TakeItem(int index, CItemRecord& out) {
    g_itemState.FindInventoryItemByIndex(out, index);
    if (out.m_index == 0)
        return false;
    out.SetExtraName(itemwork::NameWithOptions(this, out));
    return true;
}

// Takes the server's material list for an item. In kWait and kReady it fills the window at once;
// in the other states it is only parked, so the outcome does not show before the process pictures
// have ended.
void UIRefiningWnd::OnRefineInfo(int index, int count, const SRefineMaterial* materials, int blessingNeeded) {
    const std::vector<SRefineMaterial> list =
        materials && count > 0 ? std::vector<SRefineMaterial>(materials, materials + count)
                                : std::vector<SRefineMaterial>();
    if (m_state == kWait || m_state == kReady) {
        // An index of -1 or an empty list is a refusal: the player gets a notice and whatever was
        // in the window stays.
        if (index == -1 || count == 0) {
            m_notice->SetNotice(GetMsgString(2970), kShortNoticeMs, true);
            return;
        }
        // Read into a local first, so that a failed search leaves the present item and its
        // materials untouched.
        CItemRecord item;
        if (!TakeItem(index, item))
            return;
        m_item = item;
        m_materials = list;
        m_selected = -1;
        m_blessingNeeded = blessingNeeded;
        m_blessingSelected = 0;
        m_notice->Clear();
        SetState(kReady, kNoResult);
        m_requestPending = 0;
        return;
    }
    // Outside kWait and kReady only news of the item being refined counts; ApplyResult later moves
    // these parked values into place.
    if (index == -1 || index != m_item.m_index)
        return;
    CItemRecord item;
    if (!TakeItem(index, item))
        return;
    m_nextItem = item;
    m_nextMaterials = list;
    m_nextBlessingNeeded = blessingNeeded;
}

// Enters a state and restarts its pictures from frame 0. The result is the state to enter after
// kProcess, so it matters only there. A state out of range is ignored, which keeps m_state valid
// as an index into kFramesPerState.
void UIRefiningWnd::SetState(int state, int result) {
    if (state < kWait || state > kFailed)
        return;
    m_state = state;
    m_pendingResult = result;
    m_frameTime = plat::TimeMs();
    m_frame = 0;
    switch (state) {
    case kWait:
    case kReady:
        m_pendingResult = kNoResult;
        [[fallthrough]];
    case kProcess:
        // The one place that shows the refine button alone, for the wait, the choice and the
        // process pictures.
        if (m_btnRefining) {
            m_btnRefining->Activate(true);
            // Starts disabled on each entry; OnProcess enables it in kReady once a valid material
            // is selected.
            m_btnRefining->m_disabled = 1;
        }
        if (m_btnReturn)
            m_btnReturn->Activate(false);
        if (m_btnAgain)
            m_btnAgain->Activate(false);
        break;
    case kSuccess:
        ChatLine(498);
        break;
    case kDestroyed:
    case kFailed:
        ChatLine(499);
        break;
    // Only kLowered gets here, with a chat line of its own.
    default:
        ChatLine(1537);
        break;
    }
    Invalidate();
}

// Gives 0 without an item or a valid choice, so callers must check the selection themselves before
// taking 0 for a real price.
uint32_t UIRefiningWnd::GetSelectedCost() const {
    if (!HasItem() || m_selected < 0 || m_selected >= static_cast<int>(m_materials.size()))
        return 0;
    return m_materials[static_cast<size_t>(m_selected)].m_cost;
}

int UIRefiningWnd::GetSelectedChance() const {
    if (!HasItem() || m_selected < 0 || m_selected >= static_cast<int>(m_materials.size()))
        return 0;
    return m_materials[static_cast<size_t>(m_selected)].m_chance;
}

int UIRefiningWnd::SlotAt(int x, int y) {
    if (x < 11 || x > 253 || y < 55 || y > 107)
        return -1;
    // Slots repeat every 49 pixels but are 47 wide, and the gap of two belongs to none. Slot 0
    // covers x 11 to 57 and slot 1 covers 60 to 106; x 59 divides to slot 0 but lies past 57, so
    // it gives -1.
    const int slot = (x - 11) / 49;
    return slot < kMaterialSlots && x <= slot * 49 + 57 ? slot : -1;
}

void UIRefiningWnd::RequestRefine() {
    // One request at a time: the flag set below holds off further clicks until Reset, ApplyResult
    // or a fresh material list clears it.
    if (m_requestPending || !HasItem())
        return;
    const uint32_t cost = GetSelectedCost();
    // Both sides are widened to 64 bits, so a cost above the signed 32-bit range does not turn
    // negative. Without a choice the cost is 0, and the selection check below ends the call.
    if (static_cast<int64_t>(g_walletState.m_money) < static_cast<int64_t>(cost)) {
        m_notice->SetNotice(GetMsgString(2968), kShortNoticeMs, true);
        return;
    }
    if (m_selected < 0 || m_selected >= static_cast<int>(m_materials.size()))
        return;
    m_requestPending = 1;
    const auto index = static_cast<uint16_t>(m_item.m_index);
    const uint16_t material = m_materials[static_cast<size_t>(m_selected)].m_itemId;
    // Seven bytes: two of header, the item's inventory index, the material's item id, and the
    // blessing flag. The material goes by id and not by slot.
    SendBytes({0xa3, 0x0a, static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8),
               static_cast<uint8_t>(material), static_cast<uint8_t>(material >> 8), m_blessingSelected});
}

// Only asks the server about the item; the window shows it when OnRefineInfo answers. Unidentified
// items are turned down here without a packet.
void UIRefiningWnd::AddItem(int index) {
    CItemRecord item;
    g_itemState.FindInventoryItemByIndex(item, index);
    if (item.m_index == 0)
        return;
    if (!item.m_isIdentified) {
        m_notice->SetNotice(GetMsgString(2970), kShortNoticeMs, true);
        return;
    }
    const auto i = static_cast<uint16_t>(index);
    SendBytes({0xa1, 0x0a, static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)});
}

intptr_t UIRefiningWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgControl) {
        switch (a) {
        case kRefine:
            RequestRefine();
            break;
        case kCancel:
        case kClose:
            // The server is told first, then the window is deleted. The return skips the base
            // class call at the end, which must not run on a deleted window.
            SendBytes({0xa4, 0x0a});
            g_windowMgr.DeleteWindow(kWindowId);
            return 0;
        case kReturn:
            m_notice->Clear();
            m_selected = -1;
            m_blessingSelected = 0;
            // A destroyed item leaves nothing to go on with, so all is reset. After the other
            // results the item stays, and the player picks a material anew from the list
            // ApplyResult put in place.
            if (m_state == kDestroyed)
                Reset();
            else
                SetState(kReady, kNoResult);
            break;
        case kAgain:
            // Runs the same path as the refine button, with the selection and blessing that
            // ApplyResult left in place.
            SendMsg(this, kMsgControl, kRefine, 0, 0, 0);
            break;
        default:
            break;
        }
    } else if (msg == 23 && (m_state == kWait || m_state == kReady)) {
        // An item in the swap set is refused: the drag ends and -1 goes back instead of the base
        // class's answer.
        if (g_equipState.IsInSwapSet(static_cast<int>(a))) {
            EndDrag();
            return -1;
        }
        AddItem(static_cast<int>(a));
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UIRefiningWnd::OnDrop(int x, int y, const CDragInfo* info) {
    if (info && InItemBox(x, y) && info->m_kind == kInventoryDrag)
        SendMsg(this, 23, info->m_index, 0, 0, 0);
    // Runs for each drop, accepted or not, so that the dragged item does not stay on the cursor.
    EndDrag();
}

void UIRefiningWnd::OnLBtnDown(int x, int y) {
    // The top 17 pixels are the title bar and belong to the frame; the mouse up handler splits the
    // window at the same height.
    if (y < 17) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (m_state == kReady && HasItem() && InItemBox(x, y))
        if (CGameMode* mode = CurrentGameMode())
            mode->BeginDragItem(kRefiningDrag, m_item, 1, -1);
}

void UIRefiningWnd::OnLBtnDblClk(int x, int y) {
    if (HasItem() && InItemBox(x, y))
        Reset();
}

// Picks a material or toggles the blessing, in kReady only. A material the player holds none of
// cannot be chosen. If the list reaches the fifth slot, the material there is taken before the
// blessing.
void UIRefiningWnd::OnLBtnUp(int x, int y) {
    if (y < 17) {
        UIFrameWnd::OnLBtnUp(x, y);
        return;
    }
    if (m_state != kReady)
        return;
    const int slot = SlotAt(x, y);
    if (slot < 0)
        return;
    if (slot < static_cast<int>(m_materials.size())) {
        const SRefineMaterial& m = m_materials[static_cast<size_t>(slot)];
        if (HeldCount(m.m_itemId) <= 0)
            return;
        m_selected = slot;
        m_btnRefining->m_cost = GetSelectedCost();
        m_btnRefining->Invalidate();
        // A warning is given only if the try can fail and no blessing is chosen. Id 6223 at a
        // chance of 60 brings message 2990; at 100 it brings none. Duration 0 makes it a standing
        // notice.
        if (m.m_chance < 100 && !m_blessingSelected) {
            static constexpr struct {
                int msg;
                std::initializer_list<int> ids;
            } kWarnings[] = {{2988, {984, 985, 1010, 1011, 7619, 7620}},
                             {2990, {6223, 6224}},
                             {2989, {6225, 6226, 6240, 6241, 6327, 6906, 6910, 6911}}};
            for (const auto& w : kWarnings)
                if (std::find(w.ids.begin(), w.ids.end(), m.m_itemId) != w.ids.end())
                    m_notice->SetNotice(GetMsgString(w.msg), 0, false);
        }
    } else if (slot == kBlessingSlot && m_blessingNeeded > 0) {
        // The blessing needs the full amount in hand, not just one: with 5 needed and 4 held, the
        // click only brings the notice.
        if (HeldCount(m_blessingItemId) >= m_blessingNeeded) {
            m_blessingSelected = m_blessingSelected ? 0 : 1;
            if (m_blessingSelected)
                m_notice->SetNotice(GetMsgString(2967), 0, false);
            else
                m_notice->Clear();
        } else {
            m_notice->SetNotice(GetMsgString(2969), kShortNoticeMs, true);
        }
    }
    Invalidate();
}

// Gives the item id under the point and the place for its balloon, 20 pixels above the box or
// slot; slot 2 gives x 109, y 35. It returns 0 when nothing is there, and the balloon position
// then means nothing.
int UIRefiningWnd::ChoiceAt(int x, int y, int* balloonX, int* balloonY) const {
    const bool chosen = m_selected >= 0 && m_selected < static_cast<int>(m_materials.size());
    if (InBox(x, y, 81, 150) && chosen) {
        *balloonX = 81, *balloonY = 130;
        return m_materials[static_cast<size_t>(m_selected)].m_itemId;
    }
    if (InBox(x, y, 161, 150) && m_blessingSelected) {
        *balloonX = 161, *balloonY = 130;
        return m_blessingItemId;
    }
    const int slot = SlotAt(x, y);
    *balloonX = slot * 49 + 11, *balloonY = 35;
    if (slot >= 0 && slot < static_cast<int>(m_materials.size()))
        return m_materials[static_cast<size_t>(slot)].m_itemId;
    return slot == kBlessingSlot && m_blessingNeeded > 0 ? m_blessingItemId : 0;
}

void UIRefiningWnd::OnMouseHover(int x, int y) {
    if (m_state != kReady || !g_modeMgr.m_mode)
        return;
    int bx = 0, by = 0;
    const int itemId = ChoiceAt(x, y, &bx, &by);
    std::string name;
    if (itemId > 0)
        ItemOfId(itemId).GetBaseName(name);
    if (name.empty())
        return;
    // ChoiceAt works in window coordinates, while the balloon is placed on the screen.
    LocalToScreen(&bx, &by);
    g_modeMgr.m_mode->ShowHelpBalloon(name.c_str(), bx, by, 0xFFFFFFFFu, 0);
}

// Describes what lies under the pointer: choices first, in kReady only, then the item itself in
// whatever state. An empty name in the record means that nothing was found.
void UIRefiningWnd::OnRBtnUp(int x, int y) {
    if (y < 17)
        return;
    CItemRecord shown;
    if (m_state == kReady) {
        int bx = 0, by = 0;
        if (const int itemId = ChoiceAt(x, y, &bx, &by)) {
            g_itemState.FindInventoryItemById(shown, itemId, false);
            // A material the player lacks is still described by its id.
            if (shown.m_index == 0)
                shown = ItemOfId(itemId);
        }
    }
    if (shown.m_itemName.empty() && HasItem() && InItemBox(x, y))
        shown = m_item;
    if (shown.m_itemName.empty())
        return;
    // The message carries the address of a local record, so the receiver has to take what it needs
    // before SendMsg returns.
    if (UIWindow* desc = g_windowMgr.MakeWindow(kWndItemCollection))
        desc->SendMsg(this, 24, reinterpret_cast<intptr_t>(&shown), 0, 0, 0);
}

void UIRefiningWnd::OnProcess() {
    if (m_notice)
        m_notice->OnProcess();
    // Polled here, so the click handler need not enable the button itself. The m_disabled test
    // makes this run once per choice and not on each pass.
    if (m_state == kReady && m_btnRefining && m_btnRefining->m_disabled && HasItem() && m_selected >= 0 &&
        m_selected < static_cast<int>(m_materials.size())) {
        m_btnRefining->m_disabled = 0;
        m_btnRefining->m_cost = GetSelectedCost();
        m_btnRefining->Invalidate();
        Invalidate();
    }
    const int frames = kFramesPerState[m_state];
    const uint32_t now = plat::TimeMs();
    // Unsigned subtraction gives the right elapsed time even when the clock wraps. At most one
    // frame is advanced per call, however late the call comes.
    if (m_frame < frames && now - m_frameTime > static_cast<uint32_t>(m_framePeriod)) {
        ++m_frame;
        if (m_state == kProcess && m_frame == 7)
            PlaySound("effect\\refine\\bs_refine_1.wav");
        if (m_state == kProcess && m_frame == 12)
            PlaySound("effect\\refine\\bs_refine_2.wav");
        // Past the last frame each state settles in its own way: kWait starts over, kSuccess
        // repeats frames 13 to 16, the failures alternate between 18 and 19, and kReady holds its
        // last picture, 2.
        if (m_frame >= frames) {
            switch (m_state) {
            case kWait:
                m_frame = 0;
                break;
            case kSuccess:
                m_frame = 13;
                break;
            case kDestroyed:
            case kLowered:
            case kFailed:
                m_frame = 18;
                break;
            default:
                m_frame = frames - 1;
                break;
            }
            if (m_state == kProcess) {
                if (m_pendingResult == kSuccess)
                    PlaySound("effect\\refine\\bs_refine_success.wav");
                else if (m_pendingResult >= kDestroyed && m_pendingResult <= kFailed)
                    PlaySound("effect\\refine\\bs_refine_failed.wav");
                // ApplyResult must come before SetState, as it reads m_pendingResult, which
                // SetState overwrites. The return then leaves the new state's frame and time as
                // SetState set them.
                ApplyResult();
                SetState(m_pendingResult, kNoResult);
                return;
            }
        }
        m_frameTime = now;
        Invalidate();
    }
}

// Puts the parked data in place and decides whether the same try can be offered again. The checks
// below only ever disable the again button, and each notice replaces the one before, so with
// several obstacles the last one found is the one shown.
void UIRefiningWnd::ApplyResult() {
    m_notice->Clear();
    m_item = m_nextItem;
    m_btnRefining->Activate(false);
    m_btnReturn->Activate(true);
    m_btnAgain->Activate(true);
    const bool success = m_pendingResult == kSuccess;
    if (m_pendingResult >= kSuccess && m_pendingResult <= kFailed) {
        m_btnAgain->SetSuccessStyle(success);
        m_btnReturn->SetSuccessStyle(success);
    }
    if (m_pendingResult == kDestroyed)
        m_btnAgain->m_disabled = 1;
    // Finds the chosen material's place in the new list, whose order may differ; the list's size
    // stands for not found. This has to happen before m_materials is replaced below. If id 985 was
    // at place 1 and now comes first, p is 0.
    size_t p = m_nextMaterials.size();
    if (m_selected >= 0 && m_selected < static_cast<int>(m_materials.size()))
        for (size_t i = 0; i < m_nextMaterials.size(); ++i)
            if (m_nextMaterials[i].m_itemId == m_materials[static_cast<size_t>(m_selected)].m_itemId) {
                p = i;
                break;
            }
    const uint32_t cost = GetSelectedCost();
    if (static_cast<int64_t>(g_walletState.m_money) < static_cast<int64_t>(cost)) {
        m_notice->SetNotice(GetMsgString(3244), kLongNoticeMs, true);
        m_btnAgain->m_disabled = 1;
    } else {
        m_btnAgain->m_cost = cost;
    }
    m_btnAgain->Invalidate();
    m_blessingNeeded = m_nextBlessingNeeded;
    // A chosen blessing is kept only if the new list still calls for one and the player holds
    // enough for another try; otherwise the choice is dropped and again is disabled.
    if (m_blessingSelected) {
        if (m_blessingNeeded == 0) {
            m_blessingSelected = 0;
            m_notice->SetNotice(GetMsgString(3242), kLongNoticeMs, true);
            m_btnAgain->m_disabled = 1;
        } else {
            m_notice->SetNotice(GetMsgString(2967), 0, false);
            if (HeldCount(m_blessingItemId) < m_blessingNeeded) {
                m_blessingSelected = 0;
                m_notice->SetNotice(GetMsgString(3245), kLongNoticeMs, true);
                m_btnAgain->m_disabled = 1;
            }
        }
    }
    // With no materials offered the item cannot be refined from here, so list and selection are
    // both emptied.
    if (m_nextMaterials.empty()) {
        m_materials.clear();
        m_selected = -1;
        m_notice->SetNotice(GetMsgString(2970), kLongNoticeMs, true);
        m_btnAgain->m_disabled = 1;
    } else {
        // The lists count as the same when they are equally long and each old id occurs in the new
        // one; the order plays no part.
        bool same = m_materials.size() == m_nextMaterials.size();
        for (const SRefineMaterial& m : m_materials)
            same = same && std::any_of(m_nextMaterials.begin(), m_nextMaterials.end(),
                                       [&](const SRefineMaterial& n) { return n.m_itemId == m.m_itemId; });
        m_materials = m_nextMaterials;
        m_btnAgain->m_chance = static_cast<uint8_t>(GetSelectedChance());
        m_btnAgain->Invalidate();
        // With no material chosen (the return button cleared it while the request was out)
        // there is no same material to offer again: the choice is asked for anew.
        if (!same || p >= m_materials.size()) {
            m_selected = -1;
            m_notice->SetNotice(GetMsgString(3242), kLongNoticeMs, true);
            m_btnAgain->m_disabled = 1;
        } else {
            m_selected = static_cast<int>(p);
            const int material = m_materials[p].m_itemId;
            std::string name;
            ItemOfId(material).GetBaseName(name);
            if (!name.empty())
                m_btnAgain->SetToolTip(name.c_str());
            // The refine just made may have used up the last piece. The selection stays, but again
            // is disabled.
            if (HeldCount(material) == 0) {
                m_notice->SetNotice(GetMsgString(3243), kLongNoticeMs, true);
                m_btnAgain->m_disabled = 1;
            }
        }
    }
    m_requestPending = 0;
    Invalidate();
}

void UIRefiningWnd::OnDraw() {
    ClearBitmap(0xFFFF00FF);
    DrawBox(0, 17, 264, 302, 0xFFC2C2C2);
    char name[96];
    switch (m_state) {
    case kWait:
        std::snprintf(name, sizeof name, "bg_refining_wait_%02d.bmp", m_frame);
        break;
    // In kReady the background depends on whether a blessing is called for, since its slot is part
    // of the choice; in kProcess it depends on whether one was chosen. From process frame 9 on,
    // both share one set of pictures.
    case kReady:
        std::snprintf(name, sizeof name, "bg_refining%s_ready_%02d.bmp", m_blessingNeeded > 0 ? "A" : "B", m_frame);
        break;
    case kProcess:
        if (m_frame <= 8)
            std::snprintf(name, sizeof name, "bg_refining%s_process_%02d.bmp", m_blessingSelected ? "A" : "B",
                          m_frame);
        else
            std::snprintf(name, sizeof name, "bg_refining_process_%02d.bmp", m_frame);
        break;
    case kSuccess:
        std::snprintf(name, sizeof name, "bg_refining_success_%02d.bmp", m_frame);
        break;
    // Destroyed, lowered and failed share one set of pictures; the text drawn further down tells
    // destruction apart.
    default:
        std::snprintf(name, sizeof name, "bg_refining_fail_%02d.bmp", m_frame);
        break;
    }
    if (CBitmapRes* bg = GetUiBitmap(Picture(name)))
        DrawBitmap(1, 17, bg, true);

    if (m_state == kReady) {
        if (m_selected >= 0) {
            std::snprintf(name, sizeof name, "slot_select_blue%d.bmp", m_selected);
            if (CBitmapRes* mark = GetUiBitmap(Picture(name)))
                DrawBitmap(m_selected * 49 + 11, 55, mark, true);
        }
        if (m_blessingSelected)
            if (CBitmapRes* mark = GetUiBitmap(Picture("slot_select_red.bmp")))
                DrawBitmap(207, 55, mark, true);
        for (size_t i = 0; i < m_materials.size(); ++i) {
            // Columns follow the 49-pixel step of SlotAt: for the second material x is 59 and its
            // icon stands at 71.
            const int x = 10 + 49 * static_cast<int>(i);
            const CItemRecord material = ItemOfId(m_materials[i].m_itemId);
            DrawItemIcon(x + 12, 69, material, 1);
            const int held = HeldCount(m_materials[i].m_itemId);
            // One piece is used per try, hence the fixed "/1". With none held the text is
            // "^CA152E0^000000/1", where the second code turns the rest black again.
            const std::string count = std::string(held == 0 ? kShortCode : "") + std::to_string(held) + "^000000/1";
            TextOutMarkup(x, 107, count.c_str(), 48, 6, 0, 12, 0, 0);
            if (static_cast<int>(i) == m_selected)
                DrawItemIcon(81, 150, material, 1);
        }
        if (m_blessingItemId > 0 && m_blessingNeeded > 0) {
            const CItemRecord blessing = ItemOfId(m_blessingItemId);
            DrawItemIcon(218, 69, blessing, 1);
            const int held = HeldCount(m_blessingItemId);
            // The same form with the needed amount: 2 held of 5 gives "^CA152E2^000000/5".
            const std::string count = std::string(held < m_blessingNeeded ? kShortCode : "") +
                                      std::to_string(held) + "^000000/" + std::to_string(m_blessingNeeded);
            TextOutMarkup(206, 107, count.c_str(), 48, 6, 0, 12, 0, 0);
            if (m_blessingSelected)
                DrawItemIcon(161, 150, blessing, 1);
        }
    }
    if (HasItem())
        DrawItemIcon(120, 212, m_item, 0);

    constexpr uint32_t kItemLine = 0x462117;
    if (m_state == kReady)
        TextOutCentered(0, 246, m_item.m_extraName.c_str(), kWidth, 0, 12, kItemLine, 1);
    else if (m_state == kSuccess || m_state == kLowered || m_state == kFailed)
        TextOutCentered(0, 249, m_item.m_extraName.c_str(), kWidth, 0, 12, kItemLine, 1);
    else if (m_state == kDestroyed)
        TextOutCentered(0, 249, GetMsgString(3246), kWidth, 0, 12, kItemLine, 1);

    if (m_state == kWait || m_state == kReady || (m_state == kProcess && m_frame <= 3)) {
        const char* word = GetMsgString(2974);
        const std::string percent = std::to_string(GetSelectedChance()) + "%";
        const std::string whole = std::string(word) + " " + percent;
        // Word and percentage are measured together so that the line is centred as a whole, then
        // drawn apart for their two colours. In a window 264 wide, a line of 100 runs from 82 to
        // 182, with the percentage set against the right end.
        const int x = (m_w - GetTextWidth(whole.c_str(), 0, 0, 12, 1)) / 2;
        const int end = x + GetTextWidth(whole.c_str(), 0, 0, 12, 1);
        TextOut(x, 31, word, 0, 0, 12, kHeader, 1);
        TextOutRight(end, 31, percent.c_str(), 0, 0, 12, 0xDE612A, 1);
    } else if (m_state == kSuccess) {
        TextOutCentered(0, 31, GetMsgString(2971), kWidth, 0, 12, kHeader, 1);
    } else if (m_state >= kDestroyed) {
        TextOutCentered(0, 31, GetMsgString(2972), kWidth, 0, 12, kHeader, 1);
    }
    DrawButtonBar(2, 0, 1);
    DrawTitleBar(0, GetMsgString(2966), 0);
}
