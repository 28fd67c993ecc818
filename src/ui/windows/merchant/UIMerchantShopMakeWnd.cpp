#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"

#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "data/tables/WordFilter.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "replay/ReplayMgr.h"
#include "state/GameState.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

enum : int {
    kChatRoomWnd = 28,
    kChatRoomSetupWnd = 27,
    kMsgVendingTitle = 224,
    kMsgBuyingTitle = 1720,
    kMsgShopName = 282,
    kMsgEnterName = 225,
    kMsgBadWord = 14,
    kMsgShopAndChat = 587,
    kMsgDigitsOnly = 602,
    kMsgNoItemsToBuy = 1724,
    kMsgEnterPrice = 1725,
    kMsgPriceTooHigh = 1726,
    kMsgEnterCount = 1727,
    kMsgEnterLimit = 1730,
    kMsgLimitAboveMoney = 1731,
    kMsgTotalTooHigh = 1870,
    kMsgNoItemsToSell = 2494,
    kMsgChoosePlace = 2930,
    kMsgVendingPrice = 369,
    kMsgBuyingPrice = 1721,
    kMsgPieces = 588,
    kReplayPlaysBack = 6,
    kMsgControl = 6,
};
constexpr int kRowTop = 54;
constexpr uint32_t kPriceMax = 2147483647u;
constexpr uint64_t kMaxCount = 9999;
constexpr uint64_t kMaxBuyingPrice = 99990000;

void BoxText(const std::string& text) {
    g_windowMgr.ShowMessageBox(text.c_str(), 0, 1, 0, 0, plat::codepage::K("메시지").c_str(), 280, 120, 0);
}
void Box(int msg) {
    g_windowMgr.ShowMessageBox(GetMsgString(msg), 0, 1, 0, 0, plat::codepage::K("메시지").c_str(), 280, 120,
                               0);
}

void ToMode(int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) {
    if (CGameMode* mode = CurrentGameMode())
        mode->SendMsg(msg, a, b, c);
}

/// The text without its thousands commas; nullopt-like false when anything but digits is left.
bool ParseDigits(const char* text, uint64_t* value) {
    std::string digits;
    for (const char* p = text ? text : ""; *p; ++p)
        if (*p != ',')
            digits += *p;
    if (digits.empty())
        return false;
    uint64_t v = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9')
            return false;
        v = std::min<uint64_t>(v * 10 + static_cast<uint64_t>(ch - '0'), 0xFFFFFFFFFFull);
    }
    *value = v;
    return true;
}

UIEditCtrlWheel* AddNumberEdit(UIWindow* parent, int w, int x, int y, int maxLength, const char* text) {
    auto* edit = new UIEditCtrlWheel();
    edit->Create(w, 16);
    edit->Move(x, y);
    edit->SetMaxLength(maxLength);
    edit->SetBackColor(232, 232, 232);
    parent->AddChild(edit);
    edit->SetText(text);
    return edit;
}

} // namespace

void UIMerchantShopMakeWnd::OnCreate(int, int) {
    const int w = m_w, h = m_h;
    m_title = GetMsgString(m_kind == 1 ? kMsgBuyingTitle : kMsgVendingTitle);

    m_titleEdit = new UIEditCtrl();
    m_titleEdit->Create(w - 66, 16);
    m_titleEdit->Move(41, 22);
    m_titleEdit->SetMaxLength(36);
    m_titleEdit->SetBackColor(232, 232, 232);
    AddChild(m_titleEdit);
    m_titleEdit->SetText("");
    g_windowMgr.SetFocus(m_titleEdit);

    m_rowCount = std::min(m_kind == 1 ? g_gameState.m_buyingSlots : g_gameState.m_vendingSlots,
                          m_kind == 1 ? static_cast<int>(kMaxBuyingRows) : static_cast<int>(kMaxVendingRows));
    m_rowCount = std::max(m_rowCount, 0);
    for (int i = 0; i < m_rowCount; ++i) {
        const int y = kRowTop + kRowHeight * i;
        if (m_kind == 1)
            m_countEdits[static_cast<size_t>(i)] = AddNumberEdit(this, 42, w - 231, y, 5, "0");
        UIEditCtrlWheel* price = AddNumberEdit(this, 94, w - 119, y, 14, "0,000");
        if (m_kind == 0) {
            // A vending row takes a price only once an item fills it.
            price->SetDisabled(true);
            price->SetBackColor(182, 182, 182);
        }
        m_priceEdits[static_cast<size_t>(i)] = price;
    }
    if (m_kind == 1)
        m_limitEdit = AddNumberEdit(this, 74, 10, h - 17, 11, "0,000");

    m_okButton = login_wnd::AddButton(this, "btn_ok", kOk, w - 92, h - 24);
    m_cancelButton = login_wnd::AddButton(this, "btn_cancel", kCancel, w - 46, h - 24);
    m_enterControlId = kOk;

    CReplayMgr* replay = CReplayMgr::GetInstance();
    if (!replay || replay->GetState() != kReplayPlaysBack)
        g_gameState.ClearShopSetupList();
    m_baseHeight = h;
    Invalidate();
}

void UIMerchantShopMakeWnd::OnDraw() {
    ClearBitmap(0xFFFFFFFF);
    DrawTitleBar(0, "", m_w);
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(2, 2, &r, &g, &b);
    DrawBox(0, 17, m_w, m_h - 38,
            0xFF000000u | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(g) << 8 |
                static_cast<uint32_t>(r));
    TextOut(17, 4, m_title.c_str(), 0, 0, 12, 0x00FFFFFF);
    TextOut(16, 3, m_title.c_str(), 0, 0, 12, 0);
    TextOut(2, 25, GetMsgString(kMsgShopName), 0, 0, 12, 0);
    for (int k = 0; k < m_rowCount; ++k) {
        const int y = 72 + kRowHeight * k;
        if (m_kind == 1) {
            TextOut(m_w - 155, y - 15, GetMsgString(kMsgBuyingPrice), 0, 0, 12, 0);
            TextOut(m_w - 176, y - 15, GetMsgString(kMsgPieces), 0, 0, 12, 0);
        } else {
            TextOut(m_w - 165, y - 15, GetMsgString(kMsgVendingPrice), 0, 0, 12, 0);
        }
    }
}

intptr_t UIMerchantShopMakeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                        intptr_t d) {
    if (msg == kMsgControl && a == kOk) {
        OnOk();
        return 0;
    }
    if (msg == kMsgControl && a == kCancel) {
        OnCancel();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UIMerchantShopMakeWnd::SetSuspended(int flag) {
    UIWindow* list = g_windowMgr.GetWindow(ListWindowId());
    if (!list)
        return;
    if (flag == 1) {
        m_choosingPlace = 1;
        SetShow(0);
        list->SetShow(0);
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(kMsgChoosePlace)), 0xFFFF, 0, 0);
    } else {
        m_choosingPlace = 0;
        SetShow(1);
        list->SetShow(1);
        m_placeX = -1;
        m_placeY = -1;
    }
}

void UIMerchantShopMakeWnd::SetPlace(int x, int y) {
    m_placeX = static_cast<int16_t>(x);
    m_placeY = static_cast<int16_t>(y);
}

void UIMerchantShopMakeWnd::GetPlace(int* x, int* y) const {
    if (x)
        *x = m_placeX;
    if (y)
        *y = m_placeY;
}

void UIMerchantShopMakeWnd::SendPlacedOpenRequest() {
    const auto name = reinterpret_cast<intptr_t>(GetShopName());
    if (m_kind == 1)
        ToMode(modemsg::kNewStyleBuyingStoreSetUp, name, static_cast<intptr_t>(GetLimit()));
    else
        ToMode(modemsg::kNewStyleVendingSetUp, name);
}

const char* UIMerchantShopMakeWnd::GetShopName() const { return m_titleEdit ? m_titleEdit->GetText() : ""; }

uint32_t UIMerchantShopMakeWnd::GetLimit() const {
    uint64_t v = 0;
    if (!m_limitEdit || !ParseDigits(m_limitEdit->GetText(), &v))
        return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(v, kPriceMax));
}

bool UIMerchantShopMakeWnd::ReadRowValues(std::vector<std::pair<int32_t, int32_t>>* values) const {
    const size_t rows = std::min(g_gameState.m_shopSetupList.size(), static_cast<size_t>(m_rowCount));
    auto entry = g_gameState.m_shopSetupList.begin();
    uint64_t total = 0;
    for (size_t i = 0; i < rows; ++i, ++entry) {
        uint64_t price = 0, count = 0;
        if (!ParseDigits(m_priceEdits[i] ? m_priceEdits[i]->GetText() : "", &price)) {
            Box(kMsgDigitsOnly);
            return false;
        }
        price = std::min<uint64_t>(price, kPriceMax);
        if (m_kind == 1) {
            const std::string name = entry->GetDisplayName();
            if (price == 0 || price > kMaxBuyingPrice) {
                BoxText(FormatMsgText(GetMsgString(price == 0 ? kMsgEnterPrice : kMsgPriceTooHigh), {name}));
                return false;
            }
            if (!ParseDigits(m_countEdits[i] ? m_countEdits[i]->GetText() : "", &count)) {
                Box(kMsgDigitsOnly);
                return false;
            }
            if (count == 0) {
                BoxText(FormatMsgText(GetMsgString(kMsgEnterCount), {name}));
                return false;
            }
            count = std::min<uint64_t>(count, kMaxCount);
            total += count * price;
        }
        values->emplace_back(static_cast<int32_t>(price), static_cast<int32_t>(count));
    }
    if (m_kind == 1) {
        uint64_t limit = 0;
        if (!ParseDigits(m_limitEdit ? m_limitEdit->GetText() : "", &limit)) {
            Box(kMsgDigitsOnly);
            return false;
        }
        if (limit == 0) {
            Box(kMsgEnterLimit);
            return false;
        }
        if (limit > static_cast<uint64_t>(std::max(g_gameState.m_money, 0))) {
            Box(kMsgLimitAboveMoney);
            return false;
        }
        if (total > kPriceMax) {
            Box(kMsgTotalTooHigh);
            return false;
        }
    }
    return true;
}

void UIMerchantShopMakeWnd::StoreRowValues(const std::vector<std::pair<int32_t, int32_t>>& values) {
    auto entry = g_gameState.m_shopSetupList.begin();
    for (const auto& [price, count] : values) {
        entry->m_price = price;
        if (m_kind == 1)
            entry->m_count = count;
        ++entry;
    }
}

void UIMerchantShopMakeWnd::OnOk() {
    if (g_windowMgr.GetWindow(kChatRoomWnd) || g_windowMgr.GetWindow(kChatRoomSetupWnd)) {
        Box(kMsgShopAndChat);
        if (m_placeMode)
            ToMode(m_kind == 1 ? modemsg::kStoreRequest0A94 : modemsg::kStoreRequest0A8C);
        else
            g_windowMgr.DeleteWindow(OwnWindowId());
        return;
    }
    if (g_gameState.GetShopSetupCount() == 0) {
        Box(m_kind == 1 ? kMsgNoItemsToBuy : kMsgNoItemsToSell);
        return;
    }
    std::vector<std::pair<int32_t, int32_t>> values;
    if (!ReadRowValues(&values))
        return;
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
        SetSuspended(1);
        return;
    }
    const auto text = reinterpret_cast<intptr_t>(name.c_str());
    if (m_kind == 1)
        ToMode(modemsg::kBuyingStoreSetUp, text, 1, static_cast<intptr_t>(GetLimit()));
    else
        ToMode(modemsg::kVendingShopSetUp, text, 1, 0);
}

void UIMerchantShopMakeWnd::OnCancel() {
    if (m_placeMode) {
        if (m_choosingPlace)
            SetSuspended(0);
        else
            ToMode(m_kind == 1 ? modemsg::kStoreRequest0A94 : modemsg::kStoreRequest0A8C);
        return;
    }
    if (m_kind == 1)
        ToMode(modemsg::kBuyingStoreSetUp, 0, 0, 0);
    else
        ToMode(modemsg::kVendingShopSetUp, reinterpret_cast<intptr_t>(GetShopName()), 0, 0);
    g_windowMgr.DeleteWindow(OwnWindowId());
}
