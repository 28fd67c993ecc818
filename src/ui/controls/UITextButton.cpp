/*
 * Three clickable controls turn mouse input into messages for their parent window and leave the
 * action to it. The text button needs SetText first; ResetSize and FitWidth then rework the shown
 * text from the caption it stored. The radio button and the character slot do not mark themselves
 * when pressed: they report the press, and a kMsgSetState sent to them sets the mark that OnDraw
 * reads. The slot keeps only a character index and asks the current mode for the record whenever
 * it draws.
 */
#include "ui/controls/UITextButton.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/CharacterInfo.h"
#include "mode/LoginMode.h"
#include "platform/time/Time.h"
#include "res/BitmapRes.h"
#include "ui/TextLayout.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstdio>
#include <cstring>

namespace {
enum {
    kModeCharacterRecord = 8,
    kSlotRightClick = 203,
    kMsgEmptyAccountHint = 2797,
    kMsgDeleteDate = 3104,
    kMsgDeleteTime = 3349,
};

std::string SelectCharacterName(const char* file) {
    return UiFolderPrefix() + "select_character_ver3\\" + file;
}

std::string JobIconName(int job) {
    char name[48];
    std::snprintf(name, sizeof name, "icon_jobs_%d.bmp", job);
    return UiFolderPrefix() + "renewalparty\\" + name;
}

} // namespace

// ---------------------------------------------------------------- UITextButton

void UITextButton::SetText(const char* text, uint32_t colour, int fontIndex, int fontHeight, int outlined,
                           int underlined) {
    // Both strings start equal. Only m_shownText is ever cut here, so the full text can be brought
    // back from m_caption. Null counts as an empty text.
    m_caption = m_shownText = text ? text : "";
    // The hover colour is reset too, so a caller that wants a different one must set it after this
    // call.
    m_currentColor = m_normalColor = m_hoverColor = colour;
    m_fontIndex = fontIndex;
    m_fontHeight = fontHeight;
    m_outlined = static_cast<uint8_t>(outlined);
    m_underlined = static_cast<uint8_t>(underlined);
    const int length = static_cast<int>(m_caption.size());
    // An estimate from the byte count, not a measurement: 10 bytes at height 12 without outline
    // give 12 * 10 / 2 + 16 - 4 = 72.
    const int width = fontHeight * length / 2 + 16 - (outlined == 0 ? 4 : 0);
    Create(width, fontHeight + 2);
}

void UITextButton::ResetSize() {
    // An empty caption keeps the size it had, here and in FitWidth.
    if (m_caption.empty())
        return;
    m_shownText = m_caption;
    const int width = GetTextWidth(m_caption.c_str(), 0, m_fontIndex, m_fontHeight, m_outlined) + 2;
    Resize(width, m_fontHeight + 2);
}

void UITextButton::FitWidth(int width, int height) {
    if (m_caption.empty())
        return;
    // Restoring the full caption first lets a button that was cut earlier grow again when more
    // room is given.
    ResetSize();
    // When the whole caption fits, the measured size stays and the height argument is not used.
    if (width >= m_w)
        return;
    FitTextToWidth(m_shownText, width, m_caption.c_str(), m_fontIndex, m_fontHeight, m_outlined);
    Resize(width, height);
}

void UITextButton::CenterIn(int width, int height) {
    // The current position is taken as the box's corner, so a second call moves the button again.
    // Halves are cut off: a 41 wide button in a 100 wide box moves by 29.
    Move(m_x + static_cast<int>((width - m_w) * 0.5), m_y + static_cast<int>((height - m_h) * 0.5));
}

std::string UITextButton::GetLinkParam(int i) const {
    if (i < 0 || i >= GetLinkParamCount())
        return {};
    return m_linkParams[static_cast<size_t>(i)];
}

void UITextButton::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (m_parent)
        m_parent->Invalidate();
    if (m_outlined)
        TextOutOutlined(1, 1, m_shownText.c_str(), 0, m_currentColor, m_outlineColor, m_fontIndex,
                        m_fontHeight, 0);
    else
        TextOut(1, 1, m_shownText.c_str(), 0, m_fontIndex, m_fontHeight, m_currentColor, 0);
    if (m_underlined)
        FillBox(0, m_h - 1, m_w, 1, m_currentColor);
}

void UITextButton::OnMouseMove(int x, int y) {
    if (m_disabled)
        return;
    int state;
    if (Inside(x, y)) {
        m_currentColor = m_hoverColor;
        // 2 is pressed (inside and holding the capture), 1 is hovered, 0 is outside.
        state = g_windowMgr.GetCapture() == this ? 2 : 1;
    } else {
        m_currentColor = m_normalColor;
        state = 0;
    }
    // Redraws on a change of state only, as mouse moves arrive far more often than the look
    // changes.
    if (state != m_state) {
        m_state = state;
        Invalidate();
    }
}

void UITextButton::Notify(int msg) {
    // The parent gets the button's id and m_data as the two arguments; in a text viewer these are
    // the kind of link and its line.
    if (m_parent)
        m_parent->SendMsg(this, msg, m_id, m_data, 0, 0);
}

void UITextButton::OnLBtnUp(int x, int y) {
    // Without the capture the release does not count as a click on this button.
    if (m_disabled || g_windowMgr.GetCapture() != this)
        return;
    const bool inside = Inside(x, y);
    m_state = inside ? 1 : 0;
    // The parent acts while the button still holds the capture, and members are used after the
    // call returns. The button must therefore outlive its own notification;
    // UITextViewer::ClearItems relies on the capture to recognise this case.
    if (inside)
        Notify(kMsgLinkClick);
    Invalidate();
    g_windowMgr.ReleaseCapture();
}

void UITextButton::OnRBtnDown(int, int) {
    if (m_disabled)
        return;
    Notify(kMsgLinkRightClick);
    Invalidate();
}

void UITextButton::OnRBtnUp(int x, int y) {
    if (m_disabled || g_windowMgr.GetCapture() != this)
        return;
    const bool inside = Inside(x, y);
    m_state = inside ? 1 : 0;
    if (inside)
        Notify(kMsgLinkRightClick);
    Invalidate();
    g_windowMgr.ReleaseCapture();
}

void UITextButton::OnMouseHover(int x, int y) {
    if (m_disabled)
        return;
    // The parent expects its own coordinates, so the button's position is added.
    if (m_parent)
        m_parent->OnMouseHover(x + m_x, y + m_y);
    UIButton::OnMouseHover(x, y);
}

// ---------------------------------------------------------------- UIBmpRadioBtn

bool UIBmpRadioBtn::SetBitmap(const char* name, int which) {
    if (!name)
        return false;
    CBitmapRes* b = GetBitmapRes(name);
    if (!b)
        return false;
    // The control grows to the largest bitmap set so far and never shrinks here. This happens even
    // for a `which` outside 0 to 3, which stores no name but still returns true.
    m_w = std::max(m_w, b->GetWidth());
    m_h = std::max(m_h, b->GetHeight());
    if (which >= 0 && which <= 3)
        m_bitmapNames[which] = name;
    return true;
}

void UIBmpRadioBtn::OnDraw() {
    ClearBitmap(kDCColorKey);
    // Disabled wins over checked, and checked over hover, so a checked button under the mouse
    // still shows bitmap 2.
    const int which = m_disabled ? 3 : m_state == 1 ? 2 : m_hover ? 1 : 0;
    DrawBitmap(0, 0, GetUiBitmap(m_bitmapNames[which]), false);
}

void UIBmpRadioBtn::OnLBtnDown(int, int) {
    // m_state is left alone; the parent answers with kMsgSetState, which lets it clear the other
    // buttons of a group as well.
    if (m_parent)
        m_parent->SendMsg(this, kMsgControl, m_id, m_value, 0, 0);
}

void UIBmpRadioBtn::OnMouseHover(int, int) {
    CMode* mode = g_modeMgr.m_mode;
    if (m_helpText.empty() || !mode)
        return;
    // The balloon is anchored 20 pixels above the control's top left corner, turned into screen
    // coordinates.
    int x = 0, y = -20;
    LocalToScreen(&x, &y);
    mode->ShowHelpBalloon(m_helpText.c_str(), x, y, 0xFFFFFFFFu, 0);
}

intptr_t UIBmpRadioBtn::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == kMsgSetState) {
        m_state = static_cast<int>(a);
        Invalidate();
    }
    return 0;
}

void UIBmpRadioBtn::OnMouseEnter() {
    m_hover = 1;
    Invalidate();
}

void UIBmpRadioBtn::OnMouseLeave() {
    m_hover = 0;
    Invalidate();
}

// ---------------------------------------------------------------- UISlotBmpButton

void UISlotBmpButton::OnCreate(int, int) {
    m_jobIcon = new UIStaticBitmap();
    m_jobIcon->SetBitmap(JobIconName(0).c_str());
    // Keeps the icon at least 1 by 1 when the bitmap gave it no size.
    m_jobIcon->Resize(std::max(m_jobIcon->m_w, 1), std::max(m_jobIcon->m_h, 1));
    m_jobIcon->Move(118, 14);
    AddChild(m_jobIcon);
}

const CHARACTER_INFO* UISlotBmpButton::Record() const {
    CMode* mode = g_modeMgr.m_mode;
    if (m_charIndex < 0 || !mode)
        return nullptr;
    // The mode returns the record's address as an integer. It is fetched anew on each call and not
    // stored, so no old pointer is kept when the records change.
    return reinterpret_cast<const CHARACTER_INFO*>(mode->SendMsg(kModeCharacterRecord, m_charIndex, 0, 0));
}

void UISlotBmpButton::SetCharacter(int index) {
    // The index is stored even before OnCreate has made the icon, but the icon is then not
    // updated; call this again once it exists.
    m_charIndex = index;
    if (!m_jobIcon)
        return;
    const CHARACTER_INFO* record = Record();
    if (!record) {
        m_jobIcon->SetShow(0);
        return;
    }
    m_jobIcon->SetShow(1);
    m_jobIcon->SetBitmap(JobIconName(record->GetJob()).c_str());
    m_jobIcon->Invalidate();
}

void UISlotBmpButton::OnDraw() {
    ClearBitmap(kDCColorKey);
    DrawBitmap(0, 0, StateBitmap(), false);
    // The selection frame goes over the state bitmap, so it must be drawn second.
    if (!m_disabled && m_selected)
        DrawBitmap(0, 0,
                   GetUiBitmap(
                       SelectCharacterName(m_slotKind == 0 ? "img_slot2_select.bmp" : "img_slot_select.bmp")),
                   false);
    // The hint appears on the first slot only, and only while the account has no characters.
    if (m_slot == 0 && g_charCount == 0) {
        DrawBitmap(m_w / 2 - 46, 26, GetUiBitmap(SelectCharacterName("balloon.bmp")), false);
        std::vector<std::string> lines;
        WrapTextToLines(GetMsgString(kMsgEmptyAccountHint), lines, 20);
        // Lines are 13 pixels apart: y is 34, 47, 60. The fixed x of 33 meets the balloon's left
        // edge when the slot is 158 wide, as 158 / 2 - 46 = 33.
        for (size_t i = 0; i < lines.size(); ++i)
            TextOutCentered(33, 34 + 13 * static_cast<int>(i), lines[i].c_str(), 92, 0, 11, 0xFFFFFF, 0);
    }
    const CHARACTER_INFO* record = Record();
    if (!record)
        return;
    // The two add-on values: the slot-move and rename counts.
    if (record->Get(CHARACTER_INFO::SLOTMOVECOUNT) > 0 || record->Get(CHARACTER_INFO::RENAMECOUNT) > 0)
        DrawBitmap(19, 25, GetBitmapRes((UiFolderPrefix() + "Add_Ons.bmp").c_str()), false);
    // Zero means no deletion date and skips the block. The step through uint32_t keeps a value
    // with its top bit set positive when it is widened.
    if (const int64_t deleteTime = static_cast<uint32_t>(record->Get(CHARACTER_INFO::DELETEDATE))) {
        const plat::DateTime t = plat::LocalTimeOf(static_cast<std::time_t>(deleteTime));
        // The colour changes in the very second the date is reached, since equality counts as
        // passed.
        const bool passed = deleteTime <= static_cast<int64_t>(plat::WallClock());
        const uint32_t colour = passed ? 0xFF0000 : 0x0000FF;
        const std::string date = FormatMsgText(GetMsgString(kMsgDeleteDate), {t.month, t.day});
        const std::string time = FormatMsgText(GetMsgString(kMsgDeleteTime), {t.hour, t.minute, t.second});
        // Centred on x = 79 by measuring first: a text 40 pixels wide starts at 59.
        TextOut(79 - GetTextWidth(date.c_str(), 0, 0, 11, 0) / 2, 40, date.c_str(), 0, 0, 11, colour, 0);
        TextOut(79 - GetTextWidth(time.c_str(), 0, 0, 11, 0) / 2, 52, time.c_str(), 0, 0, 11, colour, 0);
    }
}

void UISlotBmpButton::OnLBtnDown(int x, int y) {
    UIButton::OnLBtnDown(x, y);
    if (!m_parent)
        return;
    // The state message goes out before the slot's own id, so the parent can drop the old
    // selection before it handles the new one.
    m_parent->SendMsg(this, kMsgSetState, 0, 0, 0, 0);
    m_parent->SendMsg(this, kMsgControl, m_id, 0, 0, 0);
}

void UISlotBmpButton::OnLBtnDblClk(int x, int y) {
    UIButton::OnLBtnDblClk(x, y);
    // Sends the id of the OK control in place of the slot's own, so a double click acts as OK.
    if (m_parent)
        m_parent->SendMsg(this, kMsgControl, kCtlOk, 0, 0, 0);
}

void UISlotBmpButton::OnRBtnDown(int, int) {
    // Same message and id as a left press; only the second argument, kSlotRightClick instead of 0,
    // tells them apart.
    if (m_parent)
        m_parent->SendMsg(this, kMsgControl, m_id, kSlotRightClick, 0, 0);
}

intptr_t UISlotBmpButton::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgSetState) {
        m_selected = a != 0 ? 1 : 0;
        return 0;
    }
    if (msg == kMsgSlotKind) {
        m_slotKind = static_cast<int>(a);
        const char* const kind0[3] = {"img_slot2_normal.bmp", "img_slot2_over.bmp", "img_slot2_press.bmp"};
        const char* const kind1[3] = {"img_slot_normal.bmp", "img_slot_over.bmp", "img_slot_press.bmp"};
        // Another kind is stored but keeps the bitmaps set before. OnDraw then picks the selection
        // frame of kind 1, as it tests for 0 only.
        if (m_slotKind == 0 || m_slotKind == 1)
            for (int i = 0; i < 3; ++i)
                SetBitmapName(SelectCharacterName((m_slotKind == 0 ? kind0 : kind1)[i]).c_str(), i);
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
