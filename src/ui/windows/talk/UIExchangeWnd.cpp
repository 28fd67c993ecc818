/*
 * Runs the trade window, where two players each offer items and money, lock their offers and then
 * confirm. Clicks, drops and the money field become messages to the current mode, while the
 * window's own messages bring the partner's data and the locks back in. The items and money shown
 * come from the global equip and shop states; the window keeps copies of the items, refreshed by
 * the rebuild message. The own lock closes the money field, both locks bring out the trade button,
 * and the sent flags stop a second answer. The partner, locks and sent flags can be saved as state
 * records and restored.
 */
#include "ui/windows/talk/UIExchangeWnd.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateEquip.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "ui/ControlIds.h"
#include "ui/DragInfo.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/StateRecord.h"
#include "ui/windows/login/LoginShared.h"
#include "ui/windows/talk/TalkShared.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

enum : int { kCtlMoney = 203, kCtlTrade = 207, kCtlNone = 522 };
enum : int {
    kModeEndDrag = 18,
    kModeOffer = 51,
    kModeLock = 52,
    kModeCancel = 53,
    kModeTrade = 54,
    kModeScreenshot = 68,
};
constexpr int kInventoryDrag = 1, kCountForTrade = 5;
// Added to a button's y to push it below the window's bottom edge: m_h - 23 becomes m_h + 97. The
// button still exists and can be moved back.
constexpr int kHiddenY = 120;
constexpr int kExchangeServiceNoCode = 6;
// The largest signed 32-bit value, because OfferSum returns an int32_t.
constexpr int64_t kMaxOffer = 0x7FFFFFFF;

using talk::AppendRecord;
using talk::ToMode;

// Packs red into the lowest byte, then green, then blue, so r = 1, g = 2, b = 3 gives 0x030201.
uint32_t Chip(int x, int y) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(x, y, &r, &g, &b);
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}

std::string WithCommas(int64_t value) {
    // Room enough for any 64-bit value: 19 digits, 6 commas, a sign and the final zero take 27
    // bytes.
    char buffer[40];
    return FormatInt64WithCommas(value, buffer, sizeof buffer);
}

void ShowNotNumberBox() { g_windowMgr.ShowMessageBox(GetMsgString(602), 0, 1, 0, 0, "", 280, 120, 0); }

} // namespace

bool UIExchangeWnd::IsMoneyText(const std::string& text) {
    // The check runs on a copy with a blank added, so the caller's text stays as it was and the
    // checker never gets an empty string.
    std::string copy = text + " ";
    return CGameStateHelpers::IsDigitText(copy);
}

// Returns -1 only for text that IsMoneyText refuses, which callers must tell apart from an amount
// of 0. Commas are skipped, so "1,234" reads as 1234, and accepted text without a digit reads as
// 0.
int64_t UIExchangeWnd::ReadMoney(const std::string& text) {
    if (!IsMoneyText(text))
        return -1;
    int64_t value = 0;
    bool digits = false;
    for (char c : text) {
        if (c == ',')
            continue;
        if (c < '0' || c > '9') {
            if (digits)
                break; // a blank ends the number as a plain read would
            continue;
        }
        digits = true;
        // The cap is applied at each digit, so the value stays far below the 64-bit limit however
        // many digits follow.
        value = std::min<int64_t>(value * 10 + (c - '0'), kMaxOffer);
    }
    return value;
}

// Limits the new amount to the money held, then adds what is already on offer. With 500 held and
// 200 offered, an amount of 800 gives 500 + 200 = 700; a negative amount adds nothing.
int32_t UIExchangeWnd::OfferSum(int64_t amount) {
    const int64_t held = std::max<int64_t>(g_walletState.m_money, 0);
    const int64_t sum = std::clamp<int64_t>(amount, 0, held) + g_shopState.m_exchangeMoney;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kMaxOffer));
}

void UIExchangeWnd::OnCreate(int, int) {
    SendMsg(this, kMsgRebuild, 0, 0, 0, 0);
    // The flags must be cleared before RepositionButtons below, which reads them to decide which
    // buttons are in view.
    m_selfLocked = m_partnerLocked = m_okSent = m_tradeSent = m_cancelSent = 0;
    m_okButton = login_wnd::AddButton(this, "btn_ok", kCtlOk, 3, m_h - 23);
    m_tradeButton = login_wnd::AddButton(this, "btn_exchange", kCtlTrade, 260, m_h - 23);
    m_cancelButton = login_wnd::AddButton(this, "btn_cancel", kCtlCancel, 510, m_h - 23);
    RepositionButtons();
    m_moneyEdit = new UIEditCtrl();
    m_moneyEdit->Create(88, 16);
    m_moneyEdit->Move(145, 330);
    // Thirteen characters hold the largest offer with its commas, 2,147,483,647.
    m_moneyEdit->SetMaxLength(13);
    m_moneyEdit->SetBackColor(232, 232, 232);
    m_moneyEdit->SetText("0");
    AddChild(m_moneyEdit);
    g_windowMgr.SetFocus(m_moneyEdit);
    m_moneyEdit->SelectAll();
    m_screenshotBox = new UICheckBox();
    m_screenshotBox->Create(48, 12);
    const std::string folder = plat::codepage::K("유저인터페이스\\");
    m_screenshotBox->SetBitmaps((folder + "checkbox_1.bmp").c_str(), (folder + "checkbox_0.bmp").c_str());
    m_screenshotBox->Move(105, m_h - 19);
    // The box takes its mark from the field, which this method does not reset.
    m_screenshotBox->SetCheckSilent(m_screenshot);
    AddChild(m_screenshotBox);
    // The control switch in SendMsg has no case for this id, so neither Enter nor Escape can lock
    // or cancel a trade by accident.
    m_enterControlId = kCtlNone;
    m_escapeControlId = kCtlNone;
}

// OK is in view until the own lock, and trade only while both sides are locked and it has not been
// pressed; cancel stays in place. Call this after any change to the lock flags or m_tradeSent.
void UIExchangeWnd::RepositionButtons() {
    if (m_okButton)
        m_okButton->Move(3, m_h - 23 + (m_selfLocked ? kHiddenY : 0));
    if (m_tradeButton)
        m_tradeButton->Move(260, m_h - 23 + (m_selfLocked && m_partnerLocked && !m_tradeSent ? 0 : kHiddenY));
    if (m_cancelButton)
        m_cancelButton->Move(510, m_h - 23);
    Invalidate();
}

void UIExchangeWnd::CloseMoneyField() {
    // Until the own side is locked this does nothing, so calls made on a click or on the partner's
    // lock leave the field open. The lock message then closes it.
    if (!m_selfLocked)
        return;
    if (m_moneyEdit) {
        g_windowMgr.SetFocus(nullptr);
        m_moneyEdit->Move(129, 500);
        // The control is only moved out of view, not deleted here. The null pointer is what marks
        // the field as closed for OnProcess and the button handlers, and it makes a second call
        // harmless.
        m_moneyEdit = nullptr;
        if (UIWindow* chat = g_windowMgr.GetWindow(kWndNewChat))
            chat->SendMsg(this, kMsgChatFocus, 0, 0, 0, 0);
    }
    Invalidate();
}

// The pointers refer into the vector passed in, so use them before that vector is rebuilt. Drawing
// and hit testing both go through this list, which keeps the row under the mouse equal to the row
// drawn.
std::vector<const CItemRecord*> UIExchangeWnd::ShownItems(const std::vector<CItemRecord>& items) {
    std::vector<const CItemRecord*> shown;
    for (const CItemRecord& item : items) {
        if (shown.size() >= kMaxRows)
            break;
        // An egg whose pet is out takes no row.
        if (CGameStateCompanions::IsPetEggItem(item.GetItemId()) && item.m_isDamaged)
            continue;
        shown.push_back(&item);
    }
    return shown;
}

CItemRecord UIExchangeWnd::HitTestItem(int x, int y) const {
    // Besides the frame edges this keeps out a row height of zero, which would divide by zero
    // below, and any y under 20, so the row is never negative.
    if (x <= 3 || x >= m_w - 3 || y < 20 || y >= m_h - 40 || m_rowHeight <= 0)
        return {};
    // With a row height of 30, y from 20 to 46 is row 0 and y = 47 starts row 1. A row past the
    // last item gives an empty record, which callers recognise by item id 0.
    const size_t row = static_cast<size_t>((y - 17) / m_rowHeight);
    // The row counts the items drawn, so hidden eggs are skipped here as they are there.
    const std::vector<const CItemRecord*> shown = ShownItems(x < 280 ? m_ownItems : m_partnerItems);
    return row < shown.size() ? *shown[row] : CItemRecord();
}

// Later drawing covers earlier drawing, so the order is background, slots, lock tint, then items
// and money.
void UIExchangeWnd::OnDraw() {
    using plat::codepage::K;
    const std::string folder = K("유저인터페이스\\");
    DrawBitmap(0, 0, GetUiBitmap(folder + "basic_interface\\titlebar_fix2.bmp"), false);
    DrawBitmap(0, 17, GetUiBitmap(folder + "basic_interface\\exchange_bg2.bmp"), false);
    TextOutOutlined(123, m_h - 20, GetMsgString(1831), 0, 0x0000FF, 0xFFFFFF, 0, 12, 0);
    const std::string title = std::string(GetMsgString(206)) + " : ";
    TextOut(13, 4, title.c_str(), 0, 0, 12, 0xFFFFFF, 0);
    TextOut(12, 3, title.c_str(), 0, 0, 12, 0, 0);
    std::string partner = m_partnerName;
    // Level and code appear only once a partner id is known; before that the name stands alone.
    if (m_partnerId > 0) {
        partner += "  Lv" + std::to_string(m_partnerLevel);
        if (g_serviceType != kExchangeServiceNoCode)
            partner += " (" + CGameStateHelpers::FormatIdCode(static_cast<uint32_t>(m_partnerId)) + ")";
    }
    TextOut(63, 4, partner.c_str(), 0, 0, 12, 0xB4B4B4, 0);
    TextOut(62, 3, partner.c_str(), 0, 0, 12, 0, 0);
    // The disabled pictures lie where the live buttons sit, so they show once RepositionButtons
    // has moved those away.
    DrawBitmap(3, m_h - 23, GetUiBitmap(folder + "btn_ok_dis.bmp"), true);
    DrawBitmap(260, m_h - 23, GetUiBitmap(folder + "btn_exchange_dis.bmp"), true);
    for (int j = 0; j < kMaxRows; ++j) {
        DrawItemWinMid(12, 20 + 30 * j);
        DrawItemWinMid(291, 20 + 30 * j);
    }
    // The tint goes on before the icons and names, so a locked offer stays readable.
    if (m_selfLocked)
        FillBox(4, 21, 272, 310, Chip(10, 6));
    if (m_partnerLocked)
        FillBox(283, 21, 272, 310, Chip(10, 6));
    const struct {
        const std::vector<CItemRecord>* items;
        int iconX, nameX;
    } sides[] = {{&m_ownItems, 16, 48}, {&m_partnerItems, 295, 327}};
    for (const auto& side : sides) {
        int row = 0;
        for (const CItemRecord* item : ShownItems(*side.items)) {
            DrawItemIconWithCount(side.iconX, 21 + m_rowHeight * row, *item, 0, 0);
            DrawItemName(side.nameX, 29 + m_rowHeight * row, *item, 0, 0, 12, 1);
            ++row;
        }
    }
    const struct {
        int64_t amount;
        int right;
    } money[] = {{g_shopState.m_exchangeMoney, 220}, {g_shopState.m_exchangeOtherMoney, 500}};
    for (const auto& m : money) {
        const std::string text = WithCommas(m.amount);
        const PriceColor colour = GetPriceColor(m.amount);
        // Drawing the coloured text twice, one pixel apart, thickens it; the dark copy one pixel
        // lower comes last.
        TextOutRight(m.right - 1, 331, text.c_str(), 0, 1, 16, colour.text, 0);
        TextOutRight(m.right, 331, text.c_str(), 0, 1, 16, colour.text, 0);
        TextOutRight(m.right, 332, text.c_str(), 0, 1, 16, 0x323232, 0);
    }
}

void UIExchangeWnd::OnProcess() {
    if (!m_moneyEdit)
        return;
    const int length = m_moneyEdit->GetTextLength();
    // Only a change of length triggers the check and the new formatting. An empty field is left
    // alone, so the player can clear it and type afresh.
    if (length == m_lastMoneyLength || length == 0)
        return;
    const std::string text = m_moneyEdit->GetText();
    if (!IsMoneyText(text)) {
        ShowNotNumberBox();
        // A lock message handled while the box is up can close the field and clear the pointer, so
        // it is tested again.
        if (m_moneyEdit) {
            m_moneyEdit->SetText(m_lastMoneyText.c_str());
            g_windowMgr.SetFocus(m_moneyEdit);
            m_lastMoneyLength = m_moneyEdit->GetTextLength();
        }
        return;
    }
    int64_t value = std::max<int64_t>(ReadMoney(text), 0);
    // Yes replaces the amount with kAskAbove itself; any other answer puts back the last accepted
    // text.
    if (value > kAskAbove) {
        const int answer = g_windowMgr.ShowMessageBox(GetMsgString(2467), 2, 1, 0, 0, "", 280, 120, 0);
        if (!m_moneyEdit)
            return;
        if (answer == MB_RESULT_YES) {
            value = kAskAbove;
            m_lastMoneyText = WithCommas(value);
            m_moneyEdit->SetText(m_lastMoneyText.c_str());
        } else {
            m_moneyEdit->SetText(m_lastMoneyText.c_str());
        }
    } else {
        m_lastMoneyText = WithCommas(value);
        m_moneyEdit->SetText(m_lastMoneyText.c_str());
    }
    const PriceColor colour = GetPriceColor(value);
    // The colour holds red in its lowest byte, so the shifts pass red, green and blue in that
    // order.
    m_moneyEdit->SetTextColor(static_cast<int>(colour.text & 0xFF), static_cast<int>(colour.text >> 8 & 0xFF),
                              static_cast<int>(colour.text >> 16 & 0xFF), colour.second);
    // The length is read after formatting because commas change it: typing 1234 gives "1,234",
    // length 5. Storing 4 would make the next pass format the same text again.
    m_lastMoneyLength = m_moneyEdit->GetTextLength();
    m_moneyEdit->MoveCaretToEnd();
}

void UIExchangeWnd::OnDrop(int, int, const CDragInfo* info) {
    // A locked offer takes no more items, but the drag still has to be ended, so the mode is told
    // in this branch too.
    if (m_selfLocked || !info || info->m_kind != kInventoryDrag) {
        ToMode(kModeEndDrag);
        return;
    }
    // A single item needs no count and is offered at once. For a larger stack the count window
    // opens and is told that the number is for a trade.
    if (info->m_amount == 1) {
        SendMsg(this, kMsgOfferDragged, 0, 0, 0, 0);
        return;
    }
    g_windowMgr.ShowWindow(kWndItemDropCnt, true);
    if (UIWindow* count = g_windowMgr.GetWindow(kWndItemDropCnt))
        count->SendMsg(this, kMsgCountFor, kCountForTrade, 0, 0, 0);
}

void UIExchangeWnd::OnMouseHover(int x, int y) {
    m_hoverX = static_cast<int16_t>(x);
    CItemRecord item = HitTestItem(x, y);
    if (item.GetItemId() == 0)
        return;
    CMode* mode = g_modeMgr.m_mode;
    if (!mode)
        return;
    // This changes only the local copy returned by HitTestItem, not the item in the list.
    item.m_type = 20;
    std::string text = item.GetDisplayName();
    if (item.m_isIdentified && item.m_optionCount > 0)
        text = FormatMsgText(GetMsgString(2600), {MsgArg(text), MsgArg(item.m_optionCount)});
    int sx = x < 280 ? 42 : 321;
    // Snaps the balloon to the row instead of the mouse: with a row height of 30, y = 50 falls in
    // row 1 and gives 34. LocalToScreen then converts both values in place.
    int sy = m_rowHeight * ((y - 17) / m_rowHeight) + 4;
    LocalToScreen(&sx, &sy);
    mode->ShowHelpBalloon(text.c_str(), sx, sy, CGameStateItems::GetItemNameColor(item), 0);
}

void UIExchangeWnd::OnRBtnDown(int x, int y) {
    const CItemRecord item = HitTestItem(x, y);
    if (item.GetItemId() == 0)
        return;
    if (UIWindow* describe = g_windowMgr.MakeWindow(kWndItemCollection))
        describe->SendMsg(this, kMsgDescribe, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

void UIExchangeWnd::OnWheel(int delta) { SendMsg(this, kMsgWheel, delta < 0 ? 1 : -1, 0, 0, 0); }

// Money and dragged items use the same mode message; money goes with index 0 and the sum from
// OfferSum, an item with its drag index and amount.
void UIExchangeWnd::OfferMoney(int64_t amount) { ToMode(kModeOffer, 0, OfferSum(amount)); }

intptr_t UIExchangeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgPartner:
        // A null name becomes an empty one. The level is narrowed to 16 bits.
        m_partnerName = a ? reinterpret_cast<const char*>(a) : "";
        m_partnerId = static_cast<int32_t>(b);
        m_partnerLevel = static_cast<int16_t>(c);
        Invalidate();
        return 0;
    // Copies the used slots of both sides and skips those with a zero count, so a list position is
    // not a slot number. If slots 0 and 2 are filled, the lists hold them at 0 and 1.
    case kMsgRebuild: {
        m_ownItems.clear();
        m_partnerItems.clear();
        for (size_t i = 0; i < kMaxRows; ++i) {
            if (g_equipState.m_exchangeSlots[i].m_count != 0)
                m_ownItems.push_back(g_equipState.m_exchangeSlots[i]);
            if (g_equipState.m_exchangeOtherSlots[i].m_count != 0)
                m_partnerItems.push_back(g_equipState.m_exchangeOtherSlots[i]);
        }
        Invalidate();
        return 0;
    }
    case kMsgSelfLocked:
    case kMsgPartnerLocked:
        (msg == kMsgSelfLocked ? m_selfLocked : m_partnerLocked) = 1;
        // Both locks share this path, but the money field closes only if the own side is locked.
        // Setting a flag that is already 1 changes nothing, so a repeated message does no harm.
        CloseMoneyField();
        RepositionButtons();
        return 0;
    case kMsgOfferDragged:
        // The drag data belongs to the game mode, so in any other mode nothing is offered; the end
        // of the drag is reported either way.
        if (auto* game = dynamic_cast<CGameMode*>(g_modeMgr.m_mode))
            ToMode(kModeOffer, game->m_dragInfo.m_index, game->m_dragInfo.m_amount);
        ToMode(kModeEndDrag);
        return 0;
    case kMsgWheel:
        return 0;
    case kMsgRestore:
        Restore(reinterpret_cast<const uint8_t*>(a), static_cast<size_t>(b));
        return 0;
    case kMsgControl:
        switch (a) {
        case kCtlOk:
            if (m_okSent)
                return 0;
            if (m_moneyEdit) {
                const int64_t amount = ReadMoney(m_moneyEdit->GetText());
                // Refused text stops before the offer and the lock and leaves m_okSent clear, so
                // the player can correct the amount and press OK again.
                if (amount < 0) {
                    ShowNotNumberBox();
                    return 0;
                }
                OfferMoney(amount);
                CloseMoneyField();
            }
            // The money has to be offered before the lock is sent, since the lock closes the
            // offer. The window shows itself as locked only when the lock message comes back.
            ToMode(kModeLock);
            m_okSent = 1;
            return 0;
        case kCtlCancel:
            if (!m_cancelSent) {
                ToMode(kModeCancel);
                m_cancelSent = 1;
            }
            return 0;
        case kCtlCheckBox:
            m_screenshot = b != 0 ? 1 : 0;
            return 0;
        case kCtlMoney:
            // A plain number read, checked the same way as OK's and clamped the same way.
            if (m_moneyEdit) {
                // Refused text counts as 0 here, which sends the sum already on offer again.
                OfferMoney(std::max<int64_t>(ReadMoney(m_moneyEdit->GetText()), 0));
                CloseMoneyField();
            }
            return 0;
        case kCtlTrade:
            if (m_tradeSent)
                return 0;
            if (m_screenshot) {
                const std::string name = FormatMsgText(GetMsgString(1832), {MsgArg(m_partnerName)});
                // The screenshot is asked for before the trade is confirmed, while the offer is
                // still on show. The name is a local string, so its pointer holds only for this
                // call.
                ToMode(kModeScreenshot, reinterpret_cast<intptr_t>(name.c_str()));
            }
            ToMode(kModeTrade);
            m_tradeSent = 1;
            // With m_tradeSent set, this moves the trade button out of view.
            RepositionButtons();
            return 0;
        default:
            return 0;
        }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIExchangeWnd::Restore(const uint8_t* records, size_t length) {
    int32_t id = 0, level = 0;
    // The callback handles records in the order they were written, and id and level are gathered
    // in locals until the name record uses them.
    talk::ForEachInBlock(records, length, 20600, 20601, [&](uint16_t type, const uint8_t* p, uint32_t n) {
        // Flags are four bytes; a shorter record is passed over.
        auto flag = [&](int32_t& field) {
            if (n < 4)
                return false;
            // Copied byte by byte because a payload inside the byte block need not be aligned for
            // an int32_t.
            std::memcpy(&field, p, 4);
            return field != 0;
        };
        switch (type) {
        case 20603:
            if (n >= 4)
                std::memcpy(&id, p, 4);
            break;
        case 20604: {
            // Written as 16 bits; a 4-byte record is read whole.
            int16_t low = 0;
            if (n >= 4) {
                std::memcpy(&level, p, 4);
            } else if (n >= 2) {
                std::memcpy(&low, p, 2);
                level = low;
            }
            break;
        }
        case 20602: {
            const std::string name = talk::RecordText(p, n);
            // Sends name, id and level as one partner message, so records 20603 and 20604 must
            // come before this one; otherwise both go in as 0.
            SendMsg(this, kMsgPartner, reinterpret_cast<intptr_t>(name.c_str()), id,
                    static_cast<int16_t>(level), 0);
            break;
        }
        case 20605:
            if (flag(m_selfLocked))
                SendMsg(this, kMsgSelfLocked, 0, 0, 0, 0);
            break;
        case 20606:
            if (flag(m_partnerLocked))
                SendMsg(this, kMsgPartnerLocked, 0, 0, 0, 0);
            break;
        case 20607:
            flag(m_okSent);
            break;
        case 20608:
            flag(m_tradeSent);
            break;
        case 20609:
            flag(m_cancelSent);
            break;
        case 20601:
            // The items are not in the records; they are read again from the equip state. The
            // buttons are placed last, when the sent flags are known.
            SendMsg(this, kMsgRebuild, 0, 0, 0, 0);
            RepositionButtons();
            break;
        default:
            break;
        }
    });
}

// The order matters to Restore: id and level stand before the name, and the closing record comes
// last. The typed money and the screenshot choice are not saved.
std::vector<uint8_t> UIExchangeWnd::GetStateRecords() {
    std::vector<uint8_t> out;
    AppendRecord(out, 20600);
    AppendRecord(out, 20603, &m_partnerId, 4);
    AppendRecord(out, 20604, &m_partnerLevel, 2);
    // The name is written without a final zero; its length comes from the record, and RecordText
    // cuts it at 259 bytes on the way back.
    AppendRecord(out, 20602, m_partnerName.data(), m_partnerName.size());
    AppendRecord(out, 20605, &m_selfLocked, 4);
    AppendRecord(out, 20606, &m_partnerLocked, 4);
    AppendRecord(out, 20607, &m_okSent, 4);
    AppendRecord(out, 20608, &m_tradeSent, 4);
    AppendRecord(out, 20609, &m_cancelSent, 4);
    AppendRecord(out, 20601);
    return out;
}
