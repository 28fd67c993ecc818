// The set-up window's prices: the vending price typed and checked as it is entered, the large
// price confirmations, OK's checks before the shop opens, Cancel, and the lists printed into the
// chat once the shop is open.
#include "app/ClientInfo.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "data/tables/WordFilter.h"
#include "mode/game/ModeMessages.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/merchant/ShopMakeRows.h"
#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"
#include "ui/windows/shop/ShopCommon.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace shopmake;

namespace {

enum : int {
    kMsgEnterName = 225,
    kMsgBadWord = 14,
    kMsgShopAndChat = 587,
    kMsgDigitsOnly = 602,
    kMsgUnidentified = 603,
    kMsgZeroPrice = 604,
    kMsgNoItemsToBuy = 1724,
    kMsgEnterPrice = 1725,
    kMsgPriceTooHigh = 1726,
    kMsgEnterCount = 1727,
    kMsgTooManyHeld = 1728,
    kMsgEnterLimit = 1730,
    kMsgLimitAboveMoney = 1731,
    kMsgBuyLine = 1732,
    kMsgTotalTooHigh = 1870,
    kMsgAboveBillion = 2467,
    kMsgPriceOf = 2473,
    kMsgHundredMillions = 2475,
    kMsgTenMillions = 2477,
    kMsgPriceRight = 2478,
    kMsgNoItemsToSell = 2494,
};
constexpr int64_t kBillion = 1000000000;
// Prices from here on are read back to the player in words; it is also the divisor for the ten
// millions digit of that question.
constexpr int64_t kLargePrice = 10000000;
constexpr int64_t kMaxBuyingPrice = 99990000;
constexpr int64_t kMaxBuyingCount = 9999;
constexpr uint32_t kHeadColour = 0x96FFFF, kLineColour = 0x5AFFFF, kMoneyColour = 0x78FFFF;

void Box(int msg) { shop::Box(GetMsgString(msg)); }
// Every result other than yes counts as a refusal.
bool AskYes(const std::string& text) { return shop::Box(text, 2) == MB_RESULT_YES; }

void ChatLine(const std::string& text, uint32_t colour) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text.c_str()), static_cast<intptr_t>(colour), 0, 0);
}

void CommissionLine(int64_t price) {
    ChatLine(FormatMsgText("Commission : 1 EA = %s Diru", {shop::Commas(shop::Commission(price))}),
             kLineColour);
}

/// A printed list ends with the money the player has.
void ListEnd() {
    ChatLine(FormatMsgText("                                          Current Diru : %s Z",
                           {shop::Commas(g_walletState.m_money)}),
             kMoneyColour);
    ChatLine("============================ ============================", kHeadColour);
}

/// What the player holds of an item id in the inventory.
int64_t HeldOf(const std::string& itemId) {
    int64_t held = 0;
    // Several records may share an item id, as differing copies do, so their counts are added up.
    for (const CItemRecord& r : g_itemState.m_inventoryList)
        if (r.m_itemName == itemId)
            held += r.m_count;
    return held;
}

/// The name a printed sale line gives an item: refine, then cards around the base name, or the
/// forged item's words, or the base name with its slots.
std::string SaleName(const CItemRecord& item) {
    std::string name;
    // All steps work on the same string, so the order of the calls is the order of the words in
    // the name.
    if (item.m_refiningLevel != 0)
        item.FormatRefine(name);
    if (item.HasCards()) {
        item.GetCardPrefixes(name);
        item.GetBaseName(name);
        item.GetCardSuffixes(name);
        item.FormatSlotCount(name);
    } else if (item.IsForged()) {
        item.GetForgedStrengthText(name);
        item.GetCreatorName(name);
        item.GetForgedElementText(name);
        item.GetBaseName(name);
    } else {
        item.GetBaseName(name);
        item.FormatSlotCount(name);
    }
    return name;
}

} // namespace

namespace shopmake {

// Commas are skipped wherever they stand, so "1,234" runs through 1, 12, 123 and 1234. A sign or a
// blank fails. The value is written only on success, which is why callers set theirs to 0 first.
bool ParsePrice(const char* text, int64_t* value) {
    int64_t v = 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == ',')
            continue;
        if (*p < '0' || *p > '9')
            return false;
        // Far above any price: the edits hold 14 characters, so this never cuts a real one.
        v = std::min<int64_t>(v * 10 + (*p - '0'), 0xFFFFFFFFFFll);
    }
    *value = v;
    return true;
}

// The "0,000" that fresh edits show counts as blank, while a text that is not a number does not.
bool IsBlankPrice(const char* text) {
    int64_t v = 0;
    return !text || !*text || (ParsePrice(text, &v) && v == 0);
}

void ColourPriceEdit(UIEditCtrl& edit) {
    int64_t v = 0;
    // A text that cannot be read takes the colour of the amount 0.
    if (!ParsePrice(edit.GetText(), &v))
        v = 0;
    const PriceColor c = GetPriceColor(v);
    // The three low bytes go out lowest first: 0x030201 is passed as 1, 2, 3.
    edit.SetTextColor(static_cast<int>(c.text & 0xFF), static_cast<int>(c.text >> 8 & 0xFF),
                      static_cast<int>(c.text >> 16 & 0xFF), c.second);
}

} // namespace shopmake

// ---------------------------------------------------------------- the vending price as it is typed

void UIMerchantShopMakeWnd::OnProcess() {
    // Only a vending shop's prices are watched while they are typed; a buying store's are checked
    // in ReadRowValues. With a modal window up, the check waits.
    if (m_kind != 0 || g_windowMgr.m_modal)
        return;
    int row = -1;
    const UIWindow* focus = g_windowMgr.GetFocus();
    for (int i = 0; i < m_rowCount; ++i)
        if (focus && focus == m_priceEdits[static_cast<size_t>(i)])
            row = i;
    if (row != m_focusedRow) {
        // When ConfirmPriceEdit refuses, m_focusedRow stays on the old row and the next pass comes
        // here again. The old edit then holds "0,000", which passes, and the row changes.
        if (row >= 0) {
            m_savedPriceText = m_priceEdits[static_cast<size_t>(row)]->GetText();
            m_lastTextLength = static_cast<int>(m_savedPriceText.size());
        }
        ConfirmPriceEdit(row);
        InvalidateAll();
        return;
    }
    if (row >= 0)
        WatchPriceEdit(row);
}

void UIMerchantShopMakeWnd::WatchPriceEdit(int row) {
    UIEditCtrlWheel* edit = m_priceEdits[static_cast<size_t>(row)];
    const int length = static_cast<int>(std::strlen(edit->GetText()));
    // The length is the sign that something was typed. An emptied edit is left alone so that a new
    // number can be entered from nothing.
    if (length == m_lastTextLength || length == 0)
        return;
    // The remembered length has to go back together with the text, or the next pass would take the
    // restored text for new typing. The focus is set again because a box was shown in between.
    const auto restore = [&] {
        edit->SetText(m_savedPriceText.c_str());
        m_lastTextLength = static_cast<int>(m_savedPriceText.size());
        g_windowMgr.SetFocus(edit);
    };
    int64_t value = 0;
    if (!ParsePrice(edit->GetText(), &value)) {
        Box(kMsgDigitsOnly);
        restore();
        return;
    }
    // Exactly one billion passes without a question; a higher price is either cut to one billion
    // or replaced by the last good text.
    if (value > kBillion) {
        if (!AskYes(GetMsgString(kMsgAboveBillion))) {
            restore();
            return;
        }
        value = kBillion;
    }
    // Typing 1234 gives "1,234", which is one character longer. Text and length are both
    // remembered in this form, so the commas added here do not count as a change on the next pass.
    m_savedPriceText = shop::Commas(std::max<int64_t>(value, 0));
    edit->SetText(m_savedPriceText.c_str());
    ColourPriceEdit(*edit);
    m_lastTextLength = static_cast<int>(m_savedPriceText.size());
    edit->MoveCaretToEnd();
    Invalidate();
}

// Checks the price of the row being left and then makes newRow the focused row; -1 stands for no
// row. On false m_focusedRow is unchanged and the old edit shows "0,000", so the caller must stop.
bool UIMerchantShopMakeWnd::ConfirmPriceEdit(int newRow) {
    // With no row to leave, or with the price warning switched off, the row changes without a
    // check.
    if (m_focusedRow < 0 || m_focusedRow >= m_rowCount || !g_optionState.m_bWarningPriceCheck ||
        !m_priceEdits[static_cast<size_t>(m_focusedRow)]) {
        m_focusedRow = newRow;
        return true;
    }
    UIEditCtrlWheel* old = m_priceEdits[static_cast<size_t>(m_focusedRow)];
    int64_t value = 0;
    if (!ParsePrice(old->GetText(), &value)) {
        Box(kMsgDigitsOnly);
        old->SetText("0,000");
        return false;
    }
    if (value > kBillion) {
        if (!AskYes(GetMsgString(kMsgAboveBillion))) {
            old->SetText("0,000");
            return false;
        }
        value = kBillion;
        old->SetText("1000000000");
    }
    if (value >= kLargePrice) {
        std::string name;
        // Row numbers are positions in m_itemList; for a row behind the last item the name stays
        // empty.
        if (m_focusedRow < static_cast<int>(m_itemList.size()))
            std::next(m_itemList.begin(), m_focusedRow)->GetBaseName(name);
        std::string question = FormatMsgText(GetMsgString(kMsgPriceOf), {name});
        // For 250,000,000 the first division gives 2 hundred millions, and the remainder
        // 50,000,000 gives 5 ten millions. A digit that is 0 is left out of the question, and the
        // amount below ten million is not mentioned.
        if (value / 100000000 > 0)
            question +=
                FormatMsgText(GetMsgString(kMsgHundredMillions), {static_cast<int>(value / 100000000)});
        if (value % 100000000 / kLargePrice > 0)
            question += FormatMsgText(GetMsgString(kMsgTenMillions),
                                      {static_cast<int>(value % 100000000 / kLargePrice)});
        question += GetMsgString(kMsgPriceRight);
        if (!AskYes(question)) {
            old->SetText("0,000");
            return false;
        }
    }
    old->SetText(shop::Commas(value).c_str());
    ColourPriceEdit(*old);
    m_focusedRow = newRow;
    if (newRow >= 0 && newRow < m_rowCount && m_priceEdits[static_cast<size_t>(newRow)]) {
        UIEditCtrlWheel* next = m_priceEdits[static_cast<size_t>(newRow)];
        // The row being entered turns plain black, and its whole text is selected so that the
        // first key replaces the old price.
        next->SetTextColor(0, 0, 0, 0xFFFFFFFFu);
        g_windowMgr.SetFocus(next);
        next->SelectAll();
    } else if (newRow < 0) {
        // The focus leaves the price rows; a focus the player has since put elsewhere stays.
        const UIWindow* focus = g_windowMgr.GetFocus();
        if (focus && std::find(m_priceEdits.begin(), m_priceEdits.end(), focus) != m_priceEdits.end())
            g_windowMgr.SetFocus(nullptr);
    }
    return true;
}

// ---------------------------------------------------------------- OK and Cancel

bool UIMerchantShopMakeWnd::ReadRowValues(std::vector<std::pair<int32_t, int32_t>>* values) const {
    // Walks the rows twice, prices first and then counts, so a bad price is reported before any
    // bad count. The first failure shows its box and ends the check; the values gathered until
    // then are incomplete and must not be stored.
    const size_t rows = std::min(g_itemState.m_shopSetupList.size(), static_cast<size_t>(m_rowCount));
    auto entry = g_itemState.m_shopSetupList.begin();
    int64_t total = 0;
    bool zeroPrice = false, largePrice = false;
    for (size_t i = 0; i < rows; ++i, ++entry) {
        int64_t price = 0;
        const char* priceText = m_priceEdits[i] ? m_priceEdits[i]->GetText() : "";
        // An empty text reads as 0 and goes on to the zero price checks, except under service type
        // 2, where it is refused as not being a number.
        if (!ParsePrice(priceText, &price) || (g_serviceType == 2 && !*priceText)) {
            Box(kMsgDigitsOnly);
            return false;
        }
        // ParsePrice can return more than 32 bits hold, so the price is cut before the cast below.
        price = std::clamp<int64_t>(price, 0, kPriceMax);
        const std::string name = entry->GetDisplayName();
        if (m_kind == 0) {
            if (entry->m_index == 0)
                return false;
            if (!entry->m_isIdentified) {
                Box(kMsgUnidentified);
                return false;
            }
            // Only noted here and asked after the loop, so that many free items raise one question
            // instead of one for each row.
            zeroPrice = zeroPrice || price == 0;
            // With the warning on, ConfirmPriceEdit has already asked about such prices while the
            // rows were filled in.
            largePrice = largePrice || (!g_optionState.m_bWarningPriceCheck && price > kBillion);
        } else {
            if (price == 0 || price > kMaxBuyingPrice) {
                shop::Box(
                    FormatMsgText(GetMsgString(price == 0 ? kMsgEnterPrice : kMsgPriceTooHigh), {name}));
                return false;
            }
        }
        // The count stays 0 for vending; the second pass fills it in for a buying store.
        values->emplace_back(static_cast<int32_t>(price), 0);
    }
    // Vending ends here, since counts and a spending limit belong to buying stores.
    if (m_kind == 0) {
        if (zeroPrice && !AskYes(GetMsgString(kMsgZeroPrice)))
            return false;
        if (largePrice && !AskYes(GetMsgString(kMsgAboveBillion)))
            return false;
        return true;
    }
    entry = g_itemState.m_shopSetupList.begin();
    for (size_t i = 0; i < rows; ++i, ++entry) {
        int64_t count = 0;
        const char* countText = m_countEdits[i] ? m_countEdits[i]->GetText() : "";
        if (!ParsePrice(countText, &count) || (g_serviceType == 2 && !*countText)) {
            Box(kMsgDigitsOnly);
            return false;
        }
        const std::string name = entry->GetDisplayName();
        if (count < 1) {
            shop::Box(FormatMsgText(GetMsgString(kMsgEnterCount), {name}));
            return false;
        }
        // What the player already holds counts towards the maximum: with 9,000 in the inventory,
        // 999 more pass and 1,000 are refused.
        if (count + HeldOf(entry->m_itemName) > kMaxBuyingCount) {
            shop::Box(FormatMsgText(GetMsgString(kMsgTooManyHeld), {name}));
            return false;
        }
        (*values)[i].second = static_cast<int32_t>(count);
        // One row alone can reach 99,990,000 * 9,999, far beyond 32 bits, so the sum is kept in 64
        // bits and compared after the loop.
        total += count * (*values)[i].first;
    }
    int64_t limit = 0;
    // The "x" makes a missing limit edit fail as a text that is not a number.
    if (!ParsePrice(m_limitEdit ? m_limitEdit->GetText() : "x", &limit)) {
        Box(kMsgDigitsOnly);
        return false;
    }
    if (limit < 1) {
        Box(kMsgEnterLimit);
        return false;
    }
    // A negative amount of money counts as 0, so no limit passes then.
    if (limit > std::max(g_walletState.m_money, 0)) {
        Box(kMsgLimitAboveMoney);
        return false;
    }
    if (total > kPriceMax) {
        Box(kMsgTotalTooHigh);
        return false;
    }
    return true;
}

// Relies on ReadRowValues having made the pairs from the same list in the same order, so there are
// never more pairs than entries.
void UIMerchantShopMakeWnd::StoreRowValues(const std::vector<std::pair<int32_t, int32_t>>& values) {
    auto entry = g_itemState.m_shopSetupList.begin();
    for (const auto& [price, count] : values) {
        entry->m_price = price;
        // A vending pair carries 0 as its count, which would wipe the number of pieces set by the
        // drag.
        if (m_kind == 1)
            entry->m_count = count;
        ++entry;
    }
}

void UIMerchantShopMakeWnd::OnOk() {
    // A shop cannot be set up beside a chat room. A placed shop is left through a request to the
    // mode, while the older kind closes its window at once.
    if (g_windowMgr.GetWindow(kWndChatRoom) || g_windowMgr.GetWindow(kWndChatRoomMake)) {
        Box(kMsgShopAndChat);
        if (m_placeMode)
            shop::ModeMsg(m_kind == 1 ? modemsg::kStoreRequest0A94 : modemsg::kStoreRequest0A8C);
        else
            g_windowMgr.DeleteWindow(OwnWindowId());
        return;
    }
    // OK may be pressed before OnProcess has noticed that the focus left a price, so the last
    // typed row is confirmed here.
    if (m_kind == 0 && !ConfirmPriceEdit(-1))
        return;
    if (g_shopState.GetShopSetupCount() == 0) {
        Box(m_kind == 1 ? kMsgNoItemsToBuy : kMsgNoItemsToSell);
        return;
    }
    std::vector<std::pair<int32_t, int32_t>> values;
    if (!ReadRowValues(&values))
        return;
    // A copy, so the text handed to the mode and to the replay record does not depend on the edit
    // staying as it is.
    const std::string name = GetShopName();
    if (name.empty()) {
        Box(kMsgEnterName);
        return;
    }
    if (!g_wordFilter.IsClean(name.c_str())) {
        Box(kMsgBadWord);
        return;
    }
    // Written only once everything passed, so a refusal leaves the list as it was.
    StoreRowValues(values);
    if (m_placeMode) {
        // No request is sent yet: the windows hide while a place is chosen, and
        // SendPlacedOpenRequest sends it later.
        SetSuspended(1);
    } else {
        // The 1 after the name means open; OnCancel sends the same messages with 0 there.
        const auto text = reinterpret_cast<intptr_t>(name.c_str());
        if (m_kind == 1)
            shop::ModeMsg(modemsg::kBuyingStoreSetUp, text, 1, static_cast<intptr_t>(GetLimit()));
        else
            shop::ModeMsg(modemsg::kVendingShopSetUp, text, 1, 0);
    }
    RecordReplayText(kOk, name);
}

void UIMerchantShopMakeWnd::OnCancel() {
    if (m_placeMode) {
        // While a place is being chosen, cancelling only brings the set-up back; a second cancel
        // leaves it.
        if (m_choosingPlace)
            SetSuspended(0);
        else
            shop::ModeMsg(m_kind == 1 ? modemsg::kStoreRequest0A94 : modemsg::kStoreRequest0A8C);
    } else {
        if (m_kind == 1)
            shop::ModeMsg(modemsg::kBuyingStoreSetUp, 0, 0, 0);
        else
            shop::ModeMsg(modemsg::kVendingShopSetUp, reinterpret_cast<intptr_t>(GetShopName()), 0, 0);
        g_windowMgr.DeleteWindow(OwnWindowId());
    }
    RecordReplayEvent(kCancel, 0, 0, 0);
}

// ---------------------------------------------------------------- the printed lists

void UIMerchantShopMakeWnd::PrintSaleList() {
    ChatLine("======================  SALE LIST  ======================", kHeadColour);
    int row = 0;
    for (const CItemRecord& item : m_itemList) {
        // Prices come from the edits and not from the records; a row without an edit or with an
        // unreadable text prints as 0.
        int64_t price = 0;
        if (row < m_rowCount && m_priceEdits[static_cast<size_t>(row)])
            ParsePrice(m_priceEdits[static_cast<size_t>(row)]->GetText(), &price);
        ++row;
        const std::string shown = price >= kBillion + 1 ? "1,000,000,000" : shop::Commas(price);
        ChatLine(FormatMsgText("    %s  :  %s  Diru", {SaleName(item), shown}), kLineColour);
        CommissionLine(price);
    }
    ListEnd();
}

void UIMerchantShopMakeWnd::PrintBuyList() {
    ChatLine("======================  BUY LIST  ======================", kHeadColour);
    int row = 0;
    for (const CItemRecord& item : m_itemList) {
        int64_t price = 0, count = 0;
        if (row < m_rowCount && m_priceEdits[static_cast<size_t>(row)])
            ParsePrice(m_priceEdits[static_cast<size_t>(row)]->GetText(), &price);
        // Count edits have their own array size, so the row is checked against that one here.
        if (row < kMaxBuyingRows && m_countEdits[static_cast<size_t>(row)])
            ParsePrice(m_countEdits[static_cast<size_t>(row)]->GetText(), &count);
        ++row;
        std::string base;
        item.GetBaseName(base);
        // The printed figures stop at the largest price and count that OK accepts.
        const std::string shownPrice = price >= kMaxBuyingPrice + 1 ? "99,990,000" : shop::Commas(price);
        const std::string shownCount = count >= kMaxBuyingCount + 1 ? "9,999" : shop::Commas(count);
        ChatLine(FormatMsgText(GetMsgString(kMsgBuyLine), {base, shownPrice, shownCount}), kLineColour);
        CommissionLine(price);
    }
    ListEnd();
}
