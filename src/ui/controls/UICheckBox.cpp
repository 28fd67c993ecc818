/*
 * Draws a check box and a radio button, each with a label beside its bitmap, and turns mouse
 * presses into messages for the parent. A press on the check box flips its state through SetCheck,
 * which stores the state, repaints and then reports it. A press on the radio button leaves its own
 * state alone: it sends m_value to the parent, and its look changes when kMsgSetState arrives. A
 * label is fitted after the bitmaps are set, since the width is built from both.
 */
#include "ui/controls/UICheckBox.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "replay/ReplayMgr.h"
#include "res/BitmapRes.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"

namespace {
constexpr uint32_t kGreyLabel = 0xB5B5B5;

// Service type 0 uses the name as it stands; other types pass it through ResolveUiPath first.
CBitmapRes* LoadForService(const std::string& name) {
    return GetBitmapRes(g_serviceType != 0 ? ResolveUiPath(name.c_str()).c_str() : name.c_str());
}

// Takes x and y relative to the window; LocalToScreen turns them into screen positions in place.
void ShowToolTip(const UIWindow& w, const std::string& text, int x, int y) {
    CMode* mode = g_modeMgr.m_mode;
    if (text.empty() || !mode)
        return;
    w.LocalToScreen(&x, &y);
    mode->ShowHelpBalloon(text.c_str(), x, y, 0xFFFFFFFFu, 0);
}
} // namespace

// ---------------------------------------------------------------- UICheckBox

void UICheckBox::SetBitmaps(const char* checked, const char* unchecked) {
    // Null becomes an empty name, and OnDraw paints nothing while either name is empty.
    m_checkedBitmap = checked ? checked : "";
    m_uncheckedBitmap = unchecked ? unchecked : "";
    if (CBitmapRes* b = LoadForService(m_checkedBitmap)) {
        m_w = b->GetWidth();
        m_h = b->GetHeight();
    }
    // The result is not used: the control's size stays that of the checked bitmap.
    LoadForService(m_uncheckedBitmap);
}

void UICheckBox::SetBitmapsAndText(const char* checked, const char* unchecked, const char* text) {
    SetBitmaps(checked, unchecked);
    m_text = text ? text : "";
    FitToText();
}

void UICheckBox::FitToText() {
    if (m_text.empty())
        return;
    // A state other than 0 or 1 has no bitmap, so it adds no width. With a 13-pixel bitmap and 40
    // pixels of text the width is 40 + 13 + 3 = 56.
    const std::string* name = m_state == 1 ? &m_checkedBitmap : m_state == 0 ? &m_uncheckedBitmap : nullptr;
    CBitmapRes* b = name ? GetUiBitmap(*name) : nullptr;
    const int width = GetTextWidth(m_text.c_str(), 0, 0, 12, 0) + (b ? b->GetWidth() : 0) + 3;
    if (width != m_w)
        Resize(width, m_h);
}

// Does not look at m_disabled; SetCheck and SetCheckSilent test it before they call.
void UICheckBox::Store(int state) {
    m_state = state;
    Invalidate();
    if (UIWindow* top = GetTopLevel())
        top->Invalidate();
}

void UICheckBox::SetCheck(int state) {
    if (m_disabled)
        return;
    // The state is stored before the message goes out, so a parent that reads m_state while
    // handling it sees the new value.
    Store(state);
    if (m_parent)
        m_parent->SendMsg(this, kMsgControl, m_id, state, 0, 0);
}

void UICheckBox::SetCheckSilent(int state) {
    if (!m_disabled)
        Store(state);
}

// Null keeps the present text; an empty string turns the tip off, because ShowToolTip skips empty
// text.
void UICheckBox::SetToolTip(const char* text) {
    if (text)
        m_toolTip = text;
}

void UICheckBox::OnLBtnDown(int, int) {
    if (m_disabled || g_replayPlaying)
        return;
    // Swaps 0 and 1, and relies on the state being one of these two.
    SetCheck(1 - m_state);
    if (m_secondNotify && m_parent)
        m_parent->SendMsg(this, kMsgSecondNotify, m_secondNotifyId, 0, 0, 0);
}

void UICheckBox::OnMouseHover(int, int) {
    if (!m_disabled)
        ShowToolTip(*this, m_toolTip, 0, -20);
}

void UICheckBox::OnSetCursor(int, int) {
    if (m_disabled)
        return;
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SetCursorAction(2);
}

void UICheckBox::OnDraw() {
    if (m_checkedBitmap.empty() || m_uncheckedBitmap.empty())
        return;
    if (m_disabled) {
        ClearBitmap(kDCColorKey);
        return;
    }
    if (m_hidden)
        return;
    // The label starts 3 pixels in, or 3 pixels after the bitmap, which is the same spacing
    // FitToText counts.
    int x = 3;
    if (m_state == 0 || m_state == 1) {
        if (CBitmapRes* b = GetUiBitmap(m_state == 1 ? m_checkedBitmap : m_uncheckedBitmap)) {
            DrawBitmap(0, (m_h - b->GetHeight()) / 2, b, false);
            x = b->GetWidth() + 3;
        }
    }
    if (!m_text.empty())
        TextOut(x, 0, m_text.c_str(), 0, 0, m_textHeight, m_textColor, 0);
}

// ---------------------------------------------------------------- UIRadioBtn

void UIRadioBtn::SetText(const char* text) {
    m_text = text ? text : "";
    Invalidate();
}

void UIRadioBtn::OnLBtnDown(int, int) {
    if (m_parent && m_enabled)
        m_parent->SendMsg(this, kMsgControl, m_id, m_value, 0, 0);
}

void UIRadioBtn::OnMouseHover(int, int) { ShowToolTip(*this, m_toolTip, 10, -20); }

// Each message ends here with 0; the base class is not asked.
intptr_t UIRadioBtn::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == kMsgSetState) {
        m_state = static_cast<int>(a);
        Invalidate();
    }
    return 0;
}

void UIRadioBtn::OnDraw() {
    ClearBitmap(kDCColorKey);
    // The custom look needs both names; with one missing, the stock bitmaps below are drawn.
    if (!m_customOnBitmap.empty() && !m_customOffBitmap.empty()) {
        CBitmapRes* b = GetUiBitmap(m_state != 0 ? m_customOnBitmap : m_customOffBitmap);
        const int bw = b ? b->GetWidth() : 0;
        if (b)
            DrawBitmap(0, static_cast<int>((m_h - b->GetHeight()) * 0.5), b, true);
        const int lh = GetTextHeight(m_text.c_str(), 0, 0, m_textHeight, 0);
        TextOut(bw + 3, static_cast<int>((m_h - lh) * 0.5), m_text.c_str(), 0, 0, m_textHeight,
                m_enabled == 1 ? m_textColor : kGreyLabel, 0);
        return;
    }
    const char* name = m_state == 0 ? "radiobtn_off.bmp" : m_altLook ? "radiobtn_on1.bmp" : "radiobtn_on.bmp";
    DrawBitmap(0, 0, GetUiBitmap(UiFolderPrefix() + name), false);
    TextOut(13, 0, m_text.c_str(), 0, 0, m_textHeight, m_enabled != 0 ? m_textColor : kGreyLabel, 0);
}
