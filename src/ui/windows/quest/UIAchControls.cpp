/*
 * Draws the small controls of the achievement windows: a gauge, a scroll bar, a text viewer and a
 * picture with an optional item icon. The scroll bar and the picture get their bitmaps through
 * AchBitmap and pass over those that fail to load. The gauge and the picture show a balloon on
 * hover, while the text viewer reports a click to its parent. The picture control remembers where
 * it drew its icon, because the right-click test depends on that place.
 */
#include "ui/windows/quest/UIAchControls.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/ItemRecord.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"
#include "state/GameStateSprites.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/quest/QuestWndShared.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kIconSize = 24;

int Len(const std::string& s) { return static_cast<int>(s.size()); }

/// A balloon above the window's screen position.
void Balloon(const UIWindow& w, const std::string& text) {
    // Without text or a current mode there is nothing to show or nobody to show it, so the call
    // ends quietly.
    CMode* mode = g_modeMgr.m_mode;
    if (text.empty() || !mode)
        return;
    int x = 0, y = 0;
    w.LocalToScreen(&x, &y);
    mode->ShowHelpBalloon(text.c_str(), x, y - 20, 0xFFFFFFFFu, 0);
}
} // namespace

// The name is relative to the achievement folder. The result can be null, so callers test it
// before drawing.
CBitmapRes* AchBitmap(const char* name) {
    return GetUiBitmap(UiName("achievement_re\\") + (name ? name : ""));
}

// ---------------------------------------------------------------- UICustomGageBar

void UICustomGageBar::SetValue(int value, int maximum) {
    m_value = value;
    m_maximum = maximum;
    Invalidate();
}

void UICustomGageBar::SetColors(uint32_t fill, uint32_t background, uint32_t outer, uint32_t inner) {
    m_fillColor = fill;
    m_backColor = background;
    m_outerColor = outer;
    m_innerColor = inner;
}

void UICustomGageBar::OnDraw() {
    ClearBitmap(kDCColorKey);
    // Impossible values leave only the colour key in the bitmap, without even the frame.
    if (m_value < 0 || m_maximum < 0 || m_maximum < m_value)
        return;
    // Each box lies one pixel inside the one before, so the drawing order leaves two one-pixel
    // borders around the background.
    DrawBox(0, 0, m_w, m_h, 0xFF000000u | m_outerColor);
    DrawBox(1, 1, m_w - 2, m_h - 2, 0xFF000000u | m_innerColor);
    FillBox(2, 2, m_w - 4, m_h - 4, 0xFF000000u | m_backColor);
    // A maximum of 0 with a value of 0 leaves the percentage not a number: nothing is filled.
    const float p = m_maximum > 0 ? static_cast<float>(m_value * 100.0 / m_maximum) : 0.0f;
    // The percentage is cut to a whole number before it is scaled: 1 of 3 on a width of 150 fills
    // 33 * 150 / 100 = 49 pixels.
    if (p > 0)
        FillBox(2, 2, static_cast<int>(p) * m_w / 100, m_h - 4, 0xFF000000u | m_fillColor);
}

void UICustomGageBar::OnMouseHover(int, int) {
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, "( %d / %d )", m_value, m_maximum);
    Balloon(*this, m_label + numbers);
}

// ---------------------------------------------------------------- UIAchScrollBar

void UIAchScrollBar::OnDraw() {
    ClearBitmap(kDCColorKey);
    // A range of 0 means there is nothing to scroll, and the bar vanishes altogether.
    if (m_range == 0)
        return;
    // Only whole tiles of 11 pixels are laid; the piece drawn at the bottom covers the rest. A
    // height of 150 takes 13 tiles, down to 143, and the last piece starts at 139.
    if (CBitmapRes* mid = AchBitmap("scroll_v_bg_mid.bmp"))
        for (int i = 0; i < m_h / 11; ++i)
            DrawBitmap(0, 11 * i, mid, false);
    if (CBitmapRes* b = AchBitmap("scroll_v_bg_down.bmp"))
        DrawBitmap(0, m_h - 11, b, false);
    if (CBitmapRes* b = AchBitmap("scroll_v_arrow_up.bmp"))
        DrawBitmap(0, 0, b, true);
    if (CBitmapRes* b = AchBitmap("scroll_v_arrow_down.bmp"))
        DrawBitmap(0, m_h - 11, b, true);
    // The thumb's position counts from below the up arrow, hence the 11 added to each of its
    // parts.
    const int t = GetThumbPos(), l = GetThumbLength();
    if (CBitmapRes* b = AchBitmap("scroll_v_thumb_up.bmp"))
        DrawBitmap(0, t + 11, b, true);
    // The middle is repeated every 4 pixels between the caps. With t = 20 and l = 30 it runs from
    // 35 to 55, and the lower cap at 57 is drawn afterwards to cover the overlap.
    if (CBitmapRes* mid = AchBitmap("scroll_v_thumb_mid.bmp"))
        for (int y = t + 15; y < t + 11 + l - 4; y += 4)
            DrawBitmap(0, y, mid, true);
    if (CBitmapRes* b = AchBitmap("scroll_v_thumb_down.bmp"))
        DrawBitmap(0, t + 11 + l - 4, b, true);
}

// ---------------------------------------------------------------- UIAchTV

void UIAchTV::OnDraw() {
    ClearBackground(0xFF000000u | m_backColor);
    // Guards the division below against a line height of 0.
    if (m_lineHeight <= 0)
        return;
    const int first = std::max(m_firstVisible, 0);
    // Shows only as many lines as fit whole, starting from the scroll position: a height of 100
    // with lines of 16 gives 6. The item count ends the loop earlier in a short list.
    const int last = std::min(first + m_h / m_lineHeight, Count());
    for (int i = first; i < last; ++i) {
        const std::string& line = m_items[static_cast<size_t>(i)];
        const int j = i - first;
        const int y = 4 + j * m_lineHeight;
        if (m_outlineColor != 0)
            TextOutOutlined(3, y, line.c_str(), Len(line), m_textColor, m_outlineColor, 0, 12, 0);
        else
            TextOut(3, y, line.c_str(), Len(line), 0, 12, m_textColor, 0);
        // The stroke lies 6 pixels below the top of its line's text and starts one pixel to the
        // left of it.
        if (m_strikeThrough)
            FillBox(2, 10 + j * m_lineHeight, GetTextWidth(line.c_str(), Len(line), 0, 12, 0) + 1, 1,
                    0xFF000000u | m_textColor);
    }
}

void UIAchTV::OnLBtnDown(int, int) {
    // An id of -1 marks a viewer without a target; otherwise the parent receives the viewer's own
    // id, not the line under the pointer.
    if (m_noClick == 1 || m_id == -1 || !m_parent)
        return;
    m_parent->SendMsg(this, kMsgLineClick, m_id, 0, 0, 0);
}

// The strike-through goes with the items, so a viewer filled again does not start out crossed
// through.
void UIAchTV::ClearItems() {
    UITextViewer::ClearItems();
    m_strikeThrough = 0;
}

// ---------------------------------------------------------------- UIToolTipBitmapWnd

void UIToolTipBitmapWnd::SetData(const char* bitmapName, const char* text, int itemId) {
    // A null text keeps the former balloon, whereas a null bitmap name clears the picture. The
    // size changes only when the new bitmap loads.
    if (text)
        m_balloon = text;
    m_bitmapName = bitmapName ? bitmapName : "";
    if (CBitmapRes* bitmap = m_bitmapName.empty() ? nullptr : AchBitmap(bitmapName))
        Resize(bitmap->GetWidth(), bitmap->GetHeight());
    m_itemId = itemId;
    Invalidate();
}

void UIToolTipBitmapWnd::DrawItemIcon(int itemId, int x, int y) {
    // Kept for OnRBtnDown, which accepts clicks only where the icon was last placed.
    m_iconX = x;
    m_iconY = y;
    CItemRecord item;
    item.SetItemId(itemId);
    item.m_isIdentified = 1;
    const std::string name = g_spriteState.GetItemBitmapName(item.m_itemName, true);
    if (CBitmapRes* icon = GetBitmapRes(name.c_str()))
        DrawBitmap(x, y, icon, true);
}

void UIToolTipBitmapWnd::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (CBitmapRes* bitmap = m_bitmapName.empty() ? nullptr : AchBitmap(m_bitmapName.c_str()))
        DrawBitmap(0, 0, bitmap, false);
    // Drawn after the picture so that the icon lies on top; ids of 0 or less mean no item.
    if (m_itemId > 0)
        DrawItemIcon(m_itemId, 20, 15);
}

void UIToolTipBitmapWnd::OnMouseHover(int, int) { Balloon(*this, m_balloon); }

void UIToolTipBitmapWnd::OnRBtnDown(int x, int y) {
    // Both edges count as inside: an icon at (20, 15) takes x from 20 to 44 and y from 15 to 39.
    if (m_itemId <= 0 || x < m_iconX || y < m_iconY || x > m_iconX + kIconSize || y > m_iconY + kIconSize)
        return;
    CItemRecord item;
    item.SetItemId(m_itemId);
    item.m_isIdentified = 1;
    // The message carries the address of a local record, which is gone when this method returns;
    // the receiver has to copy what it wants to keep.
    if (UIWindow* desc = g_windowMgr.MakeWindow(kWndItemCollection))
        desc->SendMsg(this, kMsgItemRecord, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}
