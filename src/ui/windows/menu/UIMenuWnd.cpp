/*
 * Keeps a pop-up menu as a flat list of slot strings, draws it, and turns a click into an item
 * number. OpenMenu drives the window by messages in a fixed order: clear, add lines, name the
 * target, fit, and only then move, since placing needs the fitted size. An item is two equal
 * neighbouring strings and a separator is one; drawing and numbering both rest on that. Hovering
 * stores the slot under the mouse for the highlight, while a release looks the slot up again,
 * reports the choice and deletes the window.
 */
#include "ui/windows/menu/UIMenuWnd.h"

#include "3dlib/Renderer.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/party/UIMiniPartyWnd.h"

#include <algorithm>

namespace {

// Alpha is full and red sits in the lowest byte, so r = 1, g = 2, b = 3 gives 0xFF030201.
uint32_t Chip(int x, int y) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(x, y, &r, &g, &b);
    return 0xFF000000u | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(r);
}

int ScreenWidth() { return g_renderer ? g_renderer->GetWidth() : 640; }
int ScreenHeight() { return g_renderer ? g_renderer->GetHeight() : 480; }

} // namespace

void UIMenuWnd::Move(int x, int y) {
    // A menu opened near the right or bottom edge opens to the other side of the point.
    if (x > ScreenWidth() - m_w)
        x = x - m_w - 2;
    if (y > ScreenHeight() - m_h)
        y = y - m_h - 2;
    UIFrameWnd::Move(x, y);
}

int UIMenuWnd::SlotAt(int x, int y) const {
    // An empty menu is turned away here, which keeps the clamp's upper bound from falling to -1.
    if (x < 0 || y < 0 || x >= m_w || y >= m_h || m_slots.empty())
        return -1;
    return std::clamp(y / kSlotHeight, 0, static_cast<int>(m_slots.size()) - 1);
}

// In the slots A A - B B, slot 3 has one separator before it, so ItemOfSlot gives (3 - 1) / 2 = 1,
// and slot 4 gives 1 as well.
int UIMenuWnd::CountSeparatorsBefore(int n) const {
    n = std::min(n, static_cast<int>(m_slots.size()) - 1);
    int count = 0;
    for (int i = 0; i < n; ++i)
        count += IsSeparator(i) ? 1 : 0;
    return count;
}

// The text alone marks a separator, so an item must not be named "-".
bool UIMenuWnd::IsSeparator(int slot) const {
    return slot >= 0 && slot < static_cast<int>(m_slots.size()) &&
           m_slots[static_cast<size_t>(slot)] == kSeparator;
}

void UIMenuWnd::OnMouseMove(int x, int y) { OnMouseHover(x, y); }

void UIMenuWnd::OnMouseHover(int x, int y) {
    const int slot = SlotAt(x, y);
    if (slot != m_hovered) {
        m_hovered = slot;
        Invalidate();
    }
}

void UIMenuWnd::OnLBtnUp(int x, int y) {
    m_hovered = SlotAt(x, y);
    // A release outside the menu or on a separator leaves the menu open.
    if (m_hovered < 0 || IsSeparator(m_hovered))
        return;
    const int number = ItemOfSlot(m_hovered);
    UIWindow* target = m_targetId == kTargetListed
                           ? g_windowMgr.FindListedWindowByKey(static_cast<int>(m_targetKey))
                           : g_windowMgr.GetWindow(m_targetId);
    // When the target window no longer exists the choice is dropped, unless the target id stands
    // for the mode; the menu closes in each case.
    if (target)
        target->SendMsg(this, kMsgMenuChoice, number, 0, 0, 0);
    else if (m_targetId == kTargetMode)
        if (CMode* mode = g_modeMgr.m_mode)
            mode->SendMsg(modemsg::kActorMenuCommand, number, 0, 0);
    // Done last, because no member may be used once the window is deleted.
    g_windowMgr.DeleteWindow(18);
}

void UIMenuWnd::OnDraw() {
    ClearBitmap(Chip(6, 6));
    // The fill stops one pixel short of every edge, so the colour cleared above remains as the
    // frame.
    FillBox(1, 1, m_w - 2, m_h - 2, Chip(2, 2));
    using plat::codepage::K;
    const std::string folder = K("유저인터페이스\\basic_interface\\");
    CBitmapRes* lu = GetUiBitmap(folder + "sysboxs_lu.bmp");
    CBitmapRes* ld = GetUiBitmap(folder + "sysboxs_ld.bmp");
    CBitmapRes* ru = GetUiBitmap(folder + "sysboxs_ru.bmp");
    CBitmapRes* rd = GetUiBitmap(folder + "sysboxs_rd.bmp");
    auto width = [](CBitmapRes* b) { return b ? b->GetWidth() : 0; };
    auto height = [](CBitmapRes* b) { return b ? b->GetHeight() : 0; };
    DrawBitmap(0, 0, lu, false);
    DrawBitmap(0, m_h - height(ld), ld, false);
    DrawBitmap(m_w - width(ru), 0, ru, false);
    DrawBitmap(m_w - width(rd), m_h - height(rd), rd, false);
    for (int i = 0; i < static_cast<int>(m_slots.size()); ++i) {
        if (IsSeparator(i)) {
            FillBox(0, i * kSlotHeight + 2, m_w, 1, Chip(14, 6));
            continue;
        }
        // An item's text is drawn from its first slot; its second slot repeats it over the
        // highlight so that hovering either half lights the whole line.
        const bool second = i > 0 && m_slots[static_cast<size_t>(i)] == m_slots[static_cast<size_t>(i - 1)] &&
                            (i - CountSeparatorsBefore(i)) % 2 == 1;
        // The parity test tells apart equal items in a row: in A A A A, slots 1 and 3 are second
        // halves, while slot 2 starts a new item although it equals slot 1.
        const int top = (second ? i - 1 : i) * kSlotHeight + 1;
        if (i == m_hovered)
            FillBox(3, top, m_w - 6, 12, Chip(6, 2));
        const std::string& text = m_slots[static_cast<size_t>(i)];
        TextOut(3, top, text.c_str(), 0, 0, 12, 0, 0);
    }
}

intptr_t UIMenuWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgAddItem: {
        const char* text = reinterpret_cast<const char*>(a);
        // Two slots for each item, or ItemOfSlot's division by two would give wrong numbers.
        AddSlot(text ? text : "");
        AddSlot(text ? text : "");
        Invalidate();
        return 0;
    }
    case kMsgSeparator:
        AddSlot(kSeparator);
        Invalidate();
        return 0;
    case kMsgClear:
        m_slots.clear();
        m_hovered = -1;
        return 0;
    case kMsgFit: {
        // The 6 added below leaves 3 pixels on either side of the text, which OnDraw starts at x =
        // 3.
        int widest = 20;
        for (const std::string& s : m_slots)
            widest = std::max(widest, GetTextWidth(s.c_str(), 0, 0, 12, 0));
        // An empty menu keeps one row of pixels: a window never has an empty bitmap.
        Resize(widest + 6, std::max(1, static_cast<int>(m_slots.size()) * kSlotHeight));
        Invalidate();
        return 0;
    }
    case kMsgAnswerTo:
        m_targetId = static_cast<int>(a);
        m_targetKey = b;
        return 0;
    default:
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

void OpenMenu(const std::vector<MenuEntry>& entries, int answerTo, int key) {
    if (g_windowMgr.GetWindow(kWndMenu))
        g_windowMgr.DeleteWindow(kWndMenu);
    if (entries.empty())
        return;
    UIWindow* menu = g_windowMgr.MakeWindow(kWndMenu);
    if (!menu)
        return;
    menu->SendMsg(nullptr, kMsgClearMenu, 0, 0, 0, 0);
    for (const MenuEntry& e : entries)
        menu->SendMsg(nullptr, kMsgAddLine, reinterpret_cast<intptr_t>(e.text.c_str()), 0, 0, 0);
    // The entries' codes are not sent: the answer is the zero-based number of the line, which the
    // receiver maps back to its own entry.
    menu->SendMsg(nullptr, kMsgAnswerTo, answerTo, key, 0, 0);
    menu->SendMsg(nullptr, kMsgFitMenu, 0, 0, 0, 0);
    const int screenW = g_renderer ? g_renderer->GetWidth() : g_windowMgr.m_screenWidth;
    const int screenH = g_renderer ? g_renderer->GetHeight() : g_windowMgr.m_screenHeight;
    // The inner max keeps the upper bound at 1 or more, as clamp needs; on a 640 wide screen a 100
    // wide menu starts at 540 at most.
    const int x = std::clamp(g_mouse.GetX() + 1, 1, std::max(1, screenW - menu->m_w));
    const int y = std::clamp(g_mouse.GetY() + 1, 1, std::max(1, screenH - menu->m_h));
    menu->Move(x, y);
}
