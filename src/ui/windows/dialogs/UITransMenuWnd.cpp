/*
 * Sizes a menu to its entries and keeps a background box that follows the window. AddItem measures
 * the entries and resizes; Resize and Move copy the new geometry into m_box, which
 * GetBackgroundBox hands out. Mouse moves set m_hovered through ItemAt, and a press acts on that
 * index and ignores its own coordinates, so it needs a move before it.
 */
#include "ui/windows/dialogs/UITransMenuWnd.h"
#include "ui/Colours.h"
#include "ui/WindowMessages.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint32_t kHoverBack = 0xC8C8C8, kHoverText = 0x282828, kText = 0xFFFFFF, kDisabledText = 0x646464;
// Must match the size of Item::text; with the terminator, a text has at most 23 bytes.
constexpr size_t kTextBytes = 24;
} // namespace

UITransMenuWnd::UITransMenuWnd() {
    m_items.reserve(8);
    // The top byte is the opacity: 0x66 of 0xFF, or 40 percent black.
    m_box.colour = 0x66000000;
}

void UITransMenuWnd::Resize(int cx, int cy) {
    UIWindow::Resize(cx, cy);
    // Read back from the members after the base call, so the box takes the size the window really
    // has.
    m_box.w = m_w;
    m_box.h = m_h;
}

void UITransMenuWnd::Move(int x, int y) {
    // A menu does not snap to its neighbours.
    UIWindow::Move(x, y);
    m_box.x = m_x;
    m_box.y = m_y;
}

bool UITransMenuWnd::GetBackgroundBox(UIBackgroundBox* out) {
    if (out)
        *out = m_box;
    return true;
}

void UITransMenuWnd::OnCreate(int, int) { m_box.x = m_x, m_box.y = m_y, m_box.w = m_w, m_box.h = m_h; }

// With the default margin and font, three entries make a height of 52 and a pitch of (52 - 10) / 3
// = 14. An empty menu returns 0 to avoid dividing by zero.
int UITransMenuWnd::RowPitch() const {
    return m_items.empty() ? 0 : (m_h - 2 * m_margin) / static_cast<int>(m_items.size());
}

void UITransMenuWnd::AddItem(const char* text, int32_t value, bool enabled) {
    if (!text || std::strlen(text) >= kTextBytes)
        return;
    // The zeroed item supplies the terminator, as the copy below leaves it out.
    Item item{};
    std::memcpy(item.text, text, std::strlen(text));
    item.value = value;
    item.enabled = enabled ? 1 : 0;
    m_items.push_back(item);
    // Measures all the entries again, so the width is right even for the first entry after
    // ClearItems.
    int widest = 0;
    for (const Item& i : m_items)
        widest =
            std::max(widest, GetTextWidth(i.text, static_cast<int>(std::strlen(i.text)), 0, m_fontHeight, 0));
    const int n = static_cast<int>(m_items.size());
    Resize(m_margin + widest, (m_margin / 2 + m_fontHeight) * n + 2 * m_margin);
}

int UITransMenuWnd::ItemAt(int y) const {
    const int n = static_cast<int>(m_items.size());
    const int pitch = RowPitch();
    // The pitch is checked here because the return below divides by it.
    if (n == 0 || pitch <= 0 || y < m_margin || y > m_margin + (m_margin / 2 + m_fontHeight) * n)
        return -1;
    // The lower edge counts as inside: with three entries, y 47 gives 42 / 14 = 3, which is
    // brought back to the last index, 2.
    return std::min((y - m_margin) / pitch, n - 1);
}

void UITransMenuWnd::OnDraw() {
    ClearBitmap(kColourKey);
    const int pitch = RowPitch();
    const int half = m_margin / 2;
    for (size_t j = 0; j < m_items.size(); ++j) {
        const int top = m_margin + static_cast<int>(j) * (pitch + half);
        const bool hovered = static_cast<int>(j) == m_hovered;
        if (hovered)
            FillBox(0, top - half, m_w, pitch + half, kHoverBack);
        const Item& item = m_items[j];
        // Hover wins over the disabled colour, so a disabled entry lights up too, though
        // OnLBtnDown ignores it.
        const uint32_t colour = hovered ? kHoverText : item.enabled ? kText : kDisabledText;
        TextOut(m_margin, top, item.text, static_cast<int>(std::strlen(item.text)), 0, m_fontHeight, colour,
                0);
    }
}

void UITransMenuWnd::OnMouseMove(int, int y) {
    const int at = ItemAt(y);
    // Moving within one entry changes nothing and asks for no redraw.
    if (at == m_hovered)
        return;
    m_hovered = at;
    if (at != -1)
        Invalidate();
}

void UITransMenuWnd::OnLBtnDown(int, int) {
    // ClearItems leaves m_hovered as it was, so the index may lie past the end of the list.
    if (m_hovered < 0 || static_cast<size_t>(m_hovered) >= m_items.size() ||
        !m_items[static_cast<size_t>(m_hovered)].enabled)
        return;
    SendMsg(nullptr, kMsgMenuChoice, m_items[static_cast<size_t>(m_hovered)].value, 0, 0, 0);
}

intptr_t UITransMenuWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Nothing acts on a chosen value yet: the menu takes it.
    if (msg == kMsgMenuChoice)
        return 0;
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
