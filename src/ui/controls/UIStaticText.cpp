/*
 * Implements text and bitmap children that hand the mouse to their parent, a tab strip and a
 * resize grip. Text setters keep the full string beside the shown one; when the two differ through
 * cutting, hovering shows the full string in a balloon. Setters change fields and OnDraw paints
 * from them later, so font and width should be set before a fitting setter measures the text. The
 * tab strip and the grip act on presses themselves and report to the parent by message, the grip
 * holding the mouse capture from press to release.
 */
#include "ui/controls/UIStaticText.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"
#include "ui/TextMeasure.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>

namespace {

// A positive configured code page wins; otherwise the platform's current one is used. Cutting and
// conversion both take it from here, so they agree on where characters begin.
unsigned TextCodePage() {
    return g_codePage > 0 ? static_cast<unsigned>(g_codePage) : plat::codepage::Current();
}

/// Where the last whole character of the text begins: found by stepping forward from the start,
/// since a trail byte of a double-byte code page may look like a lead byte or a letter.
size_t LastCharStart(const std::string& text, unsigned cp) {
    // For two double-byte characters, four bytes in all, the result is 2, so resizing to it drops
    // exactly the last character. Empty text gives 0.
    const char* p = text.data();
    const char* end = p + text.size();
    const char* last = p;
    while (p < end) {
        last = p;
        p = plat::codepage::CharNext(cp, p, end);
    }
    return static_cast<size_t>(last - text.data());
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u < 0xDC00; }

void ShowBalloon(const UIWindow& w, const std::string& text, int x, int y) {
    CMode* mode = g_modeMgr.m_mode;
    if (!mode || text.empty())
        return;
    // The position is given relative to the window and turned into screen coordinates here.
    w.LocalToScreen(&x, &y);
    mode->ShowHelpBalloon(text.c_str(), x, y, 0xFFFFFFFFu, 0);
}

/// Takes a bitmap's size as the control's own (without reallocating its picture); a missing
/// bitmap leaves the size alone.
void TakeBitmapSize(UIWindow& w, const std::string& name) {
    if (name.empty())
        return;
    // The resolved path is a temporary that lives only to the end of this statement, so the lookup
    // must stay in the same expression; a pointer kept from it would dangle.
    CBitmapRes* b = GetBitmapRes(g_serviceType != 0 ? ResolveUiPath(name.c_str()).c_str() : name.c_str());
    if (!b)
        return;
    w.m_w = b->GetWidth();
    w.m_h = b->GetHeight();
}
} // namespace

// ---------------------------------------------------------------- UIPassiveWindow

void UIPassiveWindow::Forward(void (UIWindow::*handler)(int, int), int x, int y) {
    // Adding the child's own offset turns its coordinates into the parent's: a press at (5, 2) in
    // a child placed at (31, 8) reaches the parent as (36, 10). The call through the member
    // pointer is virtual, so the parent's override runs.
    if (m_parent)
        (m_parent->*handler)(x + m_x, y + m_y);
}
void UIPassiveWindow::OnLBtnDown(int x, int y) { Forward(&UIWindow::OnLBtnDown, x, y); }
void UIPassiveWindow::OnLBtnDblClk(int x, int y) { Forward(&UIWindow::OnLBtnDblClk, x, y); }
void UIPassiveWindow::OnMouseMove(int x, int y) { Forward(&UIWindow::OnMouseMove, x, y); }
void UIPassiveWindow::OnSetCursor(int x, int y) { Forward(&UIWindow::OnSetCursor, x, y); }
void UIPassiveWindow::OnLBtnUp(int x, int y) { Forward(&UIWindow::OnLBtnUp, x, y); }
void UIPassiveWindow::OnRBtnDown(int x, int y) { Forward(&UIWindow::OnRBtnDown, x, y); }
void UIPassiveWindow::OnRBtnUp(int x, int y) { Forward(&UIWindow::OnRBtnUp, x, y); }
void UIPassiveWindow::OnWheel(int delta) {
    if (m_parent)
        m_parent->OnWheel(delta);
}

// ---------------------------------------------------------------- UIStaticText

int UIStaticText::Measure(const std::string& text, int weight) {
    UITextMeasurer m(m_dc.get(), m_fontFace, m_fontHeight, weight);
    return m.Width(text.data(), static_cast<int>(text.size()));
}

void UIStaticText::SetText(const char* text, int outline) {
    m_fullText = m_shownText = text ? text : "";
    m_outline = outline;
    // Text set here is never shortened, so the mark is cleared and hovering shows no balloon for
    // it.
    m_isCut = 0;
    Invalidate();
}

void UIStaticText::SetTextFit(const char* text) { CutToWidth(text, false); }

void UIStaticText::SetTextFitWide(const char* text) { CutToWidth(text, true); }

// Shortens the text one character at a time and measures it again with the dots added, until it
// fits: "abcdef" is tried as "abcde...", then "abcd...", and so on. The shortened text is kept
// apart from the shown one, so the dots are never cut or added twice. Without a drawing context
// nothing can be measured and the text is shown whole.
void UIStaticText::CutToWidth(const char* text, bool utf16) {
    m_fullText = text ? text : "";
    m_isCut = 0;
    int width = m_dc ? Measure(m_fullText, 0) : 0;
    if (!m_dc || width <= m_w) {
        m_shownText = m_fullText;
        Invalidate();
        return;
    }
    m_isCut = 1;
    const unsigned cp = TextCodePage();
    std::string work = m_fullText;
    std::u16string units = utf16 ? plat::codepage::ToUtf16(m_fullText, cp) : std::u16string();
    while (width > m_w) {
        // Less than two left: the rest is shown with "..." however wide.
        const bool rest = (utf16 ? units.size() : work.size()) < 2;
        if (!rest && utf16) {
            // One character at a time; a surrogate pair is one character.
            const size_t n = units.size();
            // Looking at the unit before the last is valid because at least two are left here. If
            // it is a high surrogate, both units go together; removing one would leave half a
            // character.
            units.resize(n - (IsHighSurrogate(units[n - 2]) ? 2 : 1));
        } else if (!rest) {
            work.resize(LastCharStart(work, cp));
        }
        m_shownText = (utf16 ? plat::codepage::FromUtf16(units, cp) : work) + "...";
        if (rest)
            break;
        width = Measure(m_shownText, m_fontWeight);
    }
    Invalidate();
}

void UIStaticText::SetTextAutoWidth(const char* text) {
    m_isCut = 0;
    m_fullText = m_shownText = text ? text : "";
    Invalidate();
    // The control takes the width of the text plus 2 and keeps its height, so this setter changes
    // the layout instead of cutting.
    Resize(GetTextWidth(m_shownText.c_str(), 0, m_fontFace, m_fontHeight, m_fontWeight) + 2, m_h);
}

void UIStaticText::SetTextAndFit(const char* text, int outline) {
    m_fullText = m_shownText = text ? text : "";
    m_isCut = 0;
    m_outline = outline;
    // The width is measured with face 0 at height 12, whatever font is set. Wider text is cut to
    // the control; otherwise the control shrinks to the text. The width can only go down here:
    // after a text of 60 has narrowed a control of 100, a text of 80 is cut at 60.
    const int width = GetTextWidth(m_fullText.c_str(), 0, 0, 12, 0);
    if (width > m_w)
        SetTextFit(m_fullText.c_str());
    else
        Resize(width, m_h);
    Invalidate();
}

void UIStaticText::SetNumber(int value) {
    // The longest 32-bit value, "-2147483648", needs 12 bytes with its terminator, so it fits.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    m_fullText = m_shownText = buf;
    m_isCut = 0;
    Invalidate();
}

void UIStaticText::SetColor(int red, int green, int blue) {
    m_red = red;
    m_green = green;
    m_blue = blue;
    Invalidate();
}

// Neither redraws nor cuts the text again; a text already fitted keeps the cut made with the old
// font until it is set anew.
void UIStaticText::SetFont(int face, int height, int weight) {
    m_fontFace = face;
    m_fontHeight = height;
    m_fontWeight = static_cast<uint8_t>(weight);
}

void UIStaticText::OnDraw() {
    ClearBitmap(m_backColor);
    // The layers go from back to front: shadow, outline, then the text itself. The outline is the
    // same text drawn three more times, shifted left, right and down, so the final pass must come
    // last to stay readable.
    const char* t = m_shownText.c_str();
    if (m_shadow)
        TextOut(1, 1, t, 0, m_fontFace, m_fontHeight, 0xFFFFFF, 0);
    if (m_outline) {
        TextOut(-1, 0, t, 0, m_fontFace, m_fontHeight, m_outlineColor, 0);
        TextOut(1, 0, t, 0, m_fontFace, m_fontHeight, m_outlineColor, 0);
        TextOut(0, 1, t, 0, m_fontFace, m_fontHeight, m_outlineColor, 0);
    }
    // Red sits in the lowest byte: red 255, green 128, blue 0 gives 255 + 32768 = 0x0080FF. Each
    // part must stay within 0 to 255 or it spills into the next.
    const uint32_t colour = static_cast<uint32_t>(m_red + m_green * 256 + m_blue * 65536);
    TextOut(0, 0, t, 0, m_fontFace, m_fontHeight, colour, m_fontWeight);
}

void UIStaticText::OnMouseMove(int x, int y) {
    // The text shows its own balloon first and still passes the move on, so the parent keeps
    // tracking the mouse.
    OnMouseHover(x, y);
    UIPassiveWindow::OnMouseMove(x, y);
}
void UIStaticText::OnMouseHover(int, int) {
    if (m_isCut)
        ShowBalloon(*this, m_fullText, -6, -4);
}

// ---------------------------------------------------------------- UIStaticBitmap

void UIStaticBitmap::SetBitmap(const char* name) {
    m_bitmapName = name ? name : "";
    TakeBitmapSize(*this, m_bitmapName);
}

void UIStaticBitmap::SetToolTip(const char* text) {
    // Null keeps the present tip; an empty string removes it, as no balloon is shown for empty
    // text.
    if (text)
        m_toolTip = text;
}

void UIStaticBitmap::OnDraw() {
    if (m_bitmapName.empty())
        return;
    // State 0 draws the picture and state 1 blanks the control; any other state leaves what was
    // drawn before.
    if (m_state == 0)
        DrawBitmap(0, 0, GetUiBitmap(m_bitmapName), false);
    else if (m_state == 1)
        ClearBitmap(kDCColorKey);
}

void UIStaticBitmap::OnMouseHover(int x, int y) {
    if (m_passHover && m_parent)
        m_parent->OnMouseHover(x, y);
    ShowBalloon(*this, m_toolTip, 0, -20);
}

// ---------------------------------------------------------------- UITab

void UITab::OnDraw() {
    static const char* const patterns[4] = {"tab_itm_%02d.bmp", "tab_cmd_%02d.bmp", "tab_que_%02d.bmp",
                                            "tab_item_%02d.bmp"};
    // The style picks the pattern, so this check keeps the index inside the four entries.
    if (m_style < 0 || m_style > 3)
        return;
    char name[32];
    // The files count from 1 while the state counts from 0: style 0 with the second tab selected
    // gives "tab_itm_02.bmp".
    std::snprintf(name, sizeof name, patterns[m_style], m_state + 1);
    DrawBitmap(0, 0, GetUiBitmap(UiFolderPrefix() + "basic_interface\\" + name), false);
}

void UITab::OnLBtnDown(int, int y) {
    if (!m_parent || m_tabCount <= 0)
        return;
    // A strip lower than its tab count has no tab height to divide by; it takes no press.
    const int tabHeight = m_h / m_tabCount;
    if (tabHeight <= 0)
        return;
    // The division can leave a remainder at the bottom, which belongs to the last tab: with height
    // 100 and 3 tabs each is 33 high, and a press at 99 gives 3, lowered to 2.
    const int tab = std::clamp(y / tabHeight, 0, m_tabCount - 1);
    if (tab == m_state)
        return;
    // The state changes before the parent is told, so a parent that reads it while handling the
    // message sees the new tab.
    m_state = tab;
    Invalidate();
    m_parent->SendMsg(this, kMsgTabChanged, tab, 0, 0, 0);
}

intptr_t UITab::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgSetState)
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    // A selection made by message sends no kMsgTabChanged back, so a parent can set the tab
    // without triggering its own handler.
    m_state = static_cast<int>(a);
    Invalidate();
    return 0;
}

// ---------------------------------------------------------------- UIResizer

UIResizer::UIResizer() = default;

void UIResizer::SetBitmap(const char* name) {
    m_bitmapName = name ? name : "";
    TakeBitmapSize(*this, m_bitmapName);
}

void UIResizer::SetColors(int bar, int background) {
    Invalidate();
    m_barColor = static_cast<uint32_t>(bar);
    m_backColor = static_cast<uint32_t>(background);
}

void UIResizer::OnDraw() {
    // A named bitmap replaces the colours altogether; without one the grip is a plain area with a
    // bar 2 high along its top.
    if (!m_bitmapName.empty()) {
        DrawBitmap(0, 0, GetUiBitmap(m_bitmapName), false);
        return;
    }
    ClearBitmap(m_backColor);
    FillBox(0, 0, m_w, 2, m_barColor);
}

void UIResizer::OnLBtnDown(int x, int y) {
    // Capture keeps the moves coming here when the mouse leaves the small grip. The press point is
    // kept in screen coordinates because the grip may itself move as its window changes size.
    g_windowMgr.SetCapture(this);
    LocalToScreen(&x, &y);
    m_pressX = x;
    m_pressY = y;
    if (m_parent) {
        m_parentW = m_parent->m_w;
        m_parentH = m_parent->m_h;
    }
}

void UIResizer::OnMouseMove(int x, int y) {
    if (g_windowMgr.GetCapture() != this || !m_parent)
        return;
    LocalToScreen(&x, &y);
    // The size is worked out from the press point and the size at that moment, not from the last
    // move, so errors do not add up. For a parent 200 wide, dragging 30 to the right asks for 230
    // at the right edge and 170 at the left. No limits are applied here; the parent receives the
    // plain result.
    const int dx = x - m_pressX, dy = y - m_pressY;
    int w = m_parentW, h = m_parentH;
    switch (m_direction) {
    case 0:
        w -= dx;
        break;
    case 1:
        w += dx;
        break;
    case 2:
        h -= dy;
        break;
    case 3:
        h += dy;
        break;
    case 4:
        w -= dx, h -= dy;
        break;
    case 5:
        w += dx, h -= dy;
        break;
    case 6:
        w -= dx, h += dy;
        break;
    case 7:
        w += dx, h += dy;
        break;
    default:
        break;
    }
    m_parent->SendMsg(this, kMsgResize, m_direction, w, h, 0);
}

void UIResizer::OnSetCursor(int x, int y) {
    CMode* mode = g_modeMgr.m_mode;
    if (!mode)
        return;
    // During a drag the resize cursor stays even when the mouse is outside the grip.
    const bool held = g_windowMgr.GetCapture() == this;
    if (held || (x >= 0 && x < m_w && y >= 0 && y <= m_h))
        mode->SetCursorAction(2);
    else
        mode->SetCursorAction(0);
}

void UIResizer::OnLBtnUp(int, int) {
    // A release without capture does not end a drag begun here, so it neither snaps the window nor
    // touches another window's capture.
    if (g_windowMgr.GetCapture() != this)
        return;
    if (m_parent)
        m_parent->SnapToScreen();
    g_windowMgr.ReleaseCapture();
}
