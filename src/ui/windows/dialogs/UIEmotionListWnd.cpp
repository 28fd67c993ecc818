/*
 * Shows the emotions known to the main Lua script as pages of icon buttons and turns clicks on
 * them into chat text or a request to the script. The constructor asks for the count, OnCreate
 * makes one button for each emotion, and LayoutPage moves the current page's buttons into the grid
 * and the rest out of sight. Mouse moves set m_hover, a cell on the current page, and HoveredIndex
 * turns it into the script's index for both kinds of click. Paging therefore resets m_hover.
 */
#include "ui/windows/dialogs/UIEmotionListWnd.h"

#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "platform/text/Codepage.h"
#include "state/tables/ScriptAsk.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UITextButton.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/small/UIEmotionWnd.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kEmotionCloseButton = 178;
constexpr int kEmotionList = 87, kEmotionShortcuts = 86, kChatWindow = 1;
constexpr uint32_t kPageColour = 0x9A9AFF;
// Buttons are hidden by moving them here, so changing the page creates and deletes nothing.
constexpr int kOffScreen = -100;
/// A script answer above this would allocate a button per emotion without end.
constexpr int kMostEmotions = 1000;

} // namespace

// The count stays 0 if the script lacks the function, and the clamp also turns a negative answer
// into 0. Pages are rounded up: if m_perPage were 20, 45 emotions would give 64 / 20 = 3 pages.
// m_icons gets its full size here because OnCreate stores by index.
UIEmotionListWnd::UIEmotionListWnd() {
    int count = 0;
    CLuaScript* lua = DataMainScript();
    if (gametables::HasFunction(lua, "GetEmotionOrderListSize"))
        LuaCallFunction(lua, "GetEmotionOrderListSize", ">d", &count);
    m_count = std::clamp(count, 0, kMostEmotions);
    m_pageCount = (m_count + m_perPage - 1) / m_perPage;
    m_icons.assign(static_cast<size_t>(m_count), nullptr);
}

void UIEmotionListWnd::OnCreate(int, int) {
    m_hover = m_lastHover = -1;
    AddCloseButton("Alt+L", 0);
    const std::string sprite = plat::codepage::K("이팩트\\emotion.spr");
    CLuaScript* lua = DataMainScript();
    for (int i = 0; i < m_count; ++i) {
        auto* icon = new UISpriteButton();
        icon->Create(kIconSize, kIconSize);
        icon->SetSprite(sprite.c_str());
        icon->m_motion = 5;
        icon->Move(kOffScreen, kOffScreen);
        // The answer defaults to -1, and a negative one leaves the button's own action as it was.
        const int action = gametables::AskInt(lua, "GetEmotionActionByWndIdx", -1, i);
        if (action >= 0)
            icon->m_action = action;
        icon->m_id = kIconId;
        AddChild(icon);
        m_icons[static_cast<size_t>(i)] = icon;
    }
    // Both page buttons start out of sight; LayoutPage shows each only when there is a page in its
    // direction.
    auto makePageButton = [this](int msgId, int id) {
        auto* button = new UITextButton();
        const char* text = GetMsgString(msgId);
        button->SetText(text, kPageColour, 0, 12, 0, 0);
        button->SetToolTip(text);
        button->m_id = id;
        button->Move(kOffScreen, kOffScreen);
        AddChild(button);
        return button;
    };
    m_prevButton = makePageButton(1053, kPrevId);
    m_nextButton = makePageButton(1054, kNextId);
    // Has to come last, since it places the icons and page buttons made above.
    LayoutPage();
}

std::string UIEmotionListWnd::PageText() const {
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", m_page, m_pageCount);
    return text;
}

// Walks all icons but places only those of the current page: with 20 per page, page 2 holds
// indexes 20 to 39. The position advances only for placed icons, so each page starts at the top
// left.
void UIEmotionListWnd::LayoutPage() {
    const int first = m_perPage * (m_page - 1), end = m_perPage * m_page;
    int x = kLeft, y = kTop;
    for (int i = 0; i < m_count; ++i) {
        UISpriteButton* icon = m_icons[static_cast<size_t>(i)];
        if (i < first || i >= end) {
            icon->Move(kOffScreen, kOffScreen);
            continue;
        }
        icon->Move(x, y);
        // Starts a new row once x + 87 reaches the window's width, so the number of columns
        // follows m_w.
        if (x + 87 >= m_w) {
            x = kLeft;
            y += kStep;
        } else {
            x += kStep;
        }
    }
    const std::string page = PageText();
    const int t = GetTextWidth(page.c_str(), static_cast<int>(page.size()), 0, 12);
    // c is the left edge of the centred page text, and the buttons stand 10 pixels to either side.
    // With m_w 300 and a text 40 wide, c is 130, the previous button ends at 120 and the next one
    // starts at 180.
    const int c = (m_w - t) / 2;
    if (m_prevButton)
        m_prevButton->Move(m_page >= 2 ? c - m_prevButton->m_w - 10 : kOffScreen,
                           m_page >= 2 ? m_h - 22 : kOffScreen);
    if (m_nextButton)
        m_nextButton->Move(m_page < m_pageCount ? c + t + 10 : kOffScreen,
                           m_page < m_pageCount ? m_h - 22 : kOffScreen);
    // The cell under the pointer now holds another emotion, so the old hover must not be used for
    // a click; the next mouse move sets it again.
    m_hover = -1;
    Invalidate();
}

void UIEmotionListWnd::OnDraw() {
    const int top = DrawTitleBar(1, GetMsgString(542), 0);
    DrawBackground(top, 0, "");
    if (m_hover >= 0 && m_hover < m_count && m_hover < m_perPage) {
        // At least one column, because the count is used as a divisor below. With 5 columns, cell
        // 7 is drawn in column 2 of row 1, both counted from 0.
        const int columns = std::max((m_w - kLeft) / kStep, 1);
        DrawRoundBox(m_hover % columns * kStep + kLeft, m_hover / columns * kStep + kTop, kIconSize,
                     kIconSize, ColorChipColour(14, 6));
    }
    const std::string page = PageText();
    const int t = GetTextWidth(page.c_str(), static_cast<int>(page.size()), 0, 12);
    TextOut((m_w - t) / 2, m_h - 20, page.c_str(), static_cast<int>(page.size()), 0, 12, 0);
}

void UIEmotionListWnd::OnProcess() {
    // Requests a redraw of animated icons on each pass. Entries are null until OnCreate has filled
    // them.
    for (UISpriteButton* icon : m_icons)
        if (icon && icon->m_animate)
            icon->Invalidate();
}

// Adds the page's first index to the hovered cell: with 20 per page, cell 4 on page 3 is emotion
// 44. Returns -1 without a hover or past the last emotion, so callers need only test the sign.
int UIEmotionListWnd::HoveredIndex() const {
    if (m_hover < 0 || m_hover >= m_perPage)
        return -1;
    const int index = m_perPage * (m_page - 1) + m_hover;
    return index < m_count ? index : -1;
}

void UIEmotionListWnd::OnMouseMove(int x, int y) {
    UIFrameWnd::OnMouseMove(x, y);
    const int columns = (m_w - kLeft) / kStep;
    int hover = columns * ((y - 20) / kStep) + (x - kLeft) / kStep;
    // The strip under the last row counts on past the page's icons: those would be the next
    // page's, which are not shown here.
    if (hover < 0 || hover >= m_perPage || m_perPage * (m_page - 1) + hover >= m_count)
        hover = -1;
    m_hover = hover;
    // Redraws only when the pointer enters another cell, not on every move.
    if (hover != m_lastHover) {
        Invalidate();
        m_lastHover = hover;
    }
}

void UIEmotionListWnd::OnLBtnDown(int x, int y) {
    // Clicks in the top 16 pixels belong to the title bar and go to the base window.
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int index = HoveredIndex();
    if (index < 0)
        return;
    const std::string text =
        gametables::AskText(DataMainScript(), "GetEmotionMsg", "d>s", index).value_or("");
    // An open shortcut window takes the text and the chat input is left alone; only without it
    // does the text replace what the chat input holds.
    if (auto* shortcuts = dynamic_cast<UIEmotionWnd*>(g_windowMgr.GetWindow(kEmotionShortcuts))) {
        shortcuts->SetSlotText(text.c_str(), -1);
        return;
    }
    auto* chat = dynamic_cast<UINewChatWnd*>(g_windowMgr.GetWindow(kChatWindow));
    if (chat && chat->m_chatEdit) {
        chat->m_chatEdit->SetText(text.c_str());
        chat->m_chatEdit->Invalidate();
    }
}

// Passes the emotion's index to the script, provided that it defines the function.
void UIEmotionListWnd::OnLBtnDblClk(int, int) {
    const int index = HoveredIndex();
    CLuaScript* lua = DataMainScript();
    if (index >= 0 && gametables::HasFunction(lua, "ReqEmotionByIndex"))
        LuaCallFunction(lua, "ReqEmotionByIndex", "d", index);
}

void UIEmotionListWnd::StoreInfo() {
    WriteLayout(m_layout, *this);
}

intptr_t UIEmotionListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kEmotionCloseButton) {
            // Returns straight after asking for its own deletion, so that no member is touched
            // afterwards.
            g_windowMgr.DeleteWindow(kEmotionList);
            return 0;
        }
        break;
    case kMsgLayout:
        m_layout = reinterpret_cast<UIRectInfo*>(a);
        if (m_layout) {
            // The stored position is validated before the move, because Move uses it as it stands.
            UIRectInfo::Validate(UIRectInfo::EMOTIONLIST, *m_layout, g_windowMgr.RectContext());
            Move(m_layout->x, m_layout->y);
        }
        return 0;
    case kMsgLinkClick:
        if (a != kPrevId && a != kNextId)
            return 0;
        // The page stops at the first and the last one. LayoutPage runs even when it did not
        // change.
        if (a == kPrevId && m_page > 1)
            --m_page;
        else if (a == kNextId && m_page < m_pageCount)
            ++m_page;
        LayoutPage();
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
