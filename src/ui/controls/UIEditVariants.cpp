/*
 * Specialises the edit control through overrides that handle one message, focus change or draw and
 * leave the rest to the base class. While a field has the input focus, its live text and selection
 * are in g_language; otherwise m_text, m_anchor and m_caret hold them, so several methods ask
 * HasInputFocus before reading or replacing text. The recalling fields share Recall, which walks a
 * list by an index that, when equal to the list's size, stands for the line being typed. The
 * currency field lets the base class apply a key first and regroups the digits later, in
 * OnProcess.
 */
#include "ui/controls/UIEditVariants.h"

#include "app/ClientInfo.h"
#include "data/tables/ItemRecord.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/Input.h"
#include "res/BitmapRes.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdint>
#include <limits>

std::string FormatCurrencyDigits(const std::string& text) {
    int64_t value = 0;
    bool any = false;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    for (char c : text) {
        // Everything but digits is skipped, so text that is already grouped can be passed in
        // again, and a minus sign or decimal point is lost.
        if (c < '0' || c > '9')
            continue;
        any = true;
        const int d = c - '0';
        // The test runs before the multiplication, so the product cannot overflow. Once value is
        // kMax the test stays true and further digits leave it there.
        value = value > (kMax - d) / 10 ? kMax : value * 10 + d;
    }
    if (!any)
        return "0";
    std::string digits = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the number of digits still to come is a multiple of three: with
        // 1234567 that is at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567.
        if (i != 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// ---- UIEditCtrl2 -------------------------------------------------------------------------------

intptr_t UIEditCtrl2::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgEnter)
        return UIEditCtrl::SendMsg(sender, msg, a, b, c, d);
    // The focus moves on as Tab moves it: from the last field back to the first, which may be
    // this one again (it then loses and takes the focus, so its whole text is selected anew).
    if (UIWindow* focus = g_windowMgr.GetFocus(); focus && focus->m_parent) {
        if (focus->m_parent->GetNextFocusChild(focus))
            g_windowMgr.FocusNextControl();
        else
            g_windowMgr.FocusFirstControl();
    }
    // Goes straight to UIWindow, so the edit control's own handling of Enter does not run.
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

// ---- UIEditCtrl4 -------------------------------------------------------------------------------

void UIEditCtrl4::OnSetFocus() {
    // Cleared before the base call, so the base class takes the focus with an empty text.
    m_text.clear();
    UIEditCtrl::OnSetFocus();
}

void UIEditCtrl4::SetHintText(const std::string& text) {
    m_hintText = text;
    if (!HasInputFocus()) {
        // Without the focus the selection is set to span the stored text; the hint's length plays
        // no part.
        m_anchor = 0;
        m_caret = static_cast<int>(m_text.size());
    }
    if (m_parent)
        m_parent->Invalidate();
}

void UIEditCtrl4::DrawText() {
    // The hint needs all three conditions: no focus, no second text colour (0xFFFFFFFF means none)
    // and hint flag 1. Otherwise the field draws as a plain edit control.
    if (HasInputFocus() || m_secondTextColor != 0xFFFFFFFFu || m_hintFlag != 1) {
        UIEditCtrl::DrawText();
        return;
    }
    const uint32_t colour = m_textColor;
    const std::string text = m_text;
    // The hint is lent to m_text for a single base draw and the real text put back below, so
    // GetText does not return the hint afterwards. A masked field gets no hint, as it would be
    // drawn as mask characters.
    if (text.empty() && m_maskChar == 0)
        m_text = m_hintText;
    m_textColor = m_hintColor;
    UIEditCtrl::DrawText();
    m_textColor = colour;
    m_text = text;
}

namespace {

/// Up and Down walk an edit box through its earlier lines: Up to the one before (staying on the
/// first), Down to the one after and past the last to the line not yet sent (`unsent`; empty where
/// the box keeps none). Leaving the unsent line by Up keeps it in `unsent` first. False for any
/// other message.
bool Recall(UIEditCtrl& edit, int msg, const std::vector<std::string>& lines, int& index,
            std::string* unsent) {
    if (msg != kMsgUp && msg != kMsgDown)
        return false;
    const int size = static_cast<int>(lines.size());
    if (msg == kMsgUp) {
        if (size == 0)
            return true;
        if (unsent && index == size)
            *unsent = edit.GetText();
        if (index > 0)
            --index;
        index = std::min(index, size - 1);
        edit.SetText(lines[static_cast<size_t>(index)].c_str());
    } else {
        if (size == 0 || index >= size)
            return true;
        // From the last line this reaches size, which selects the unsent line: with three lines,
        // index 2 becomes 3.
        ++index;
        edit.SetText(index < size ? lines[static_cast<size_t>(index)].c_str()
                     : unsent     ? unsent->c_str()
                                  : "");
    }
    // Runs the field's own focus handling on the new text; in the whisper field this selects the
    // whole recalled name, so typing replaces it.
    edit.OnSetFocus();
    return true;
}

} // namespace

// ---- UIChatEditCtrl ----------------------------------------------------------------------------

UIChatEditCtrl::UIChatEditCtrl() { m_history.reserve(kHistoryMax); }

// The tag control is owned here. It may be null, which delete accepts.
UIChatEditCtrl::~UIChatEditCtrl() { delete m_tagCtrl; }

intptr_t UIChatEditCtrl::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (Recall(*this, msg, m_history, m_recallIndex, &m_savedLine))
        return 0;
    return UIEditCtrl::SendMsg(sender, msg, a, b, c, d);
}

int UIChatEditCtrl::AddToHistory() {
    if (GetTextLength() == 0)
        return 0;
    const std::string text = GetText();
    // An index at the end means a newly typed line, which is appended. Otherwise a recalled line
    // is being sent, and its entry is overwritten with the text as edited.
    if (m_recallIndex == static_cast<int>(m_history.size())) {
        if (m_history.size() >= kHistoryMax) {
            m_history.erase(m_history.begin());
            --m_recallIndex;
        }
        m_history.push_back(text);
    } else if (m_recallIndex >= 0 && m_recallIndex < static_cast<int>(m_history.size())) {
        m_history[static_cast<size_t>(m_recallIndex)] = text;
    }
    // Stepping on lets a run of old lines be sent again one after another: sending entry 2 of 5
    // shows entry 3, and sending entry 4 gives index 5, the empty new line.
    ++m_recallIndex;
    const int size = static_cast<int>(m_history.size());
    m_recallIndex = std::min(m_recallIndex, size);
    SetText(m_recallIndex == size ? "" : m_history[static_cast<size_t>(m_recallIndex)].c_str());
    return 1;
}

void UIChatEditCtrl::OnLBtnDown(int x, int y) {
    if (!m_disabled)
        g_windowMgr.SetFocus(this);
    // The parent gets the click in its own coordinates, even when this field is disabled and takes
    // no focus.
    if (m_parent)
        m_parent->OnLBtnDown(x + m_x, y + m_y);
}

void UIChatEditCtrl::OnDraw() {
    UIEditCtrl::OnDraw();
    if (!m_tagCtrl)
        return;
    // The tag control is brought up to date with the text at each draw, so links the user has
    // deleted drop out. When none is left the control is deleted, and InsertItemLink makes a new
    // one when needed.
    m_tagCtrl->SetSourceText(m_text, m_w);
    m_tagCtrl->BuildDisplayText();
    if (m_tagCtrl->m_lastTagCount == 0) {
        delete m_tagCtrl;
        m_tagCtrl = nullptr;
    }
}

void UIChatEditCtrl::InsertItemLink(const CItemRecord& item) {
    if (!m_tagCtrl)
        m_tagCtrl = new UIItemTagOnChat();
    const std::string name = item.GetDisplayName();
    if (!m_tagCtrl->AcceptTag(name, m_w))
        return;
    // The current line has to be handed over first, because the text from MakeLinkText replaces
    // the whole line below instead of being added to it.
    m_tagCtrl->SetSourceText(GetText(), m_w);
    const std::string text = m_tagCtrl->MakeLinkText(name);
    // With the focus the replacement must go through g_language, which holds the live text; m_text
    // alone would not change what is being edited.
    if (HasInputFocus()) {
        g_language->ResetInput();
        g_language->InsertText(text.c_str());
    } else {
        SetText(text.c_str());
        MoveCaretToEnd();
    }
    m_tagCtrl->AddItemTag(item, kLinkColour);
}

// ---- UIWhisperEditCtrl -------------------------------------------------------------------------

void UIWhisperEditCtrl::OnSetFocus() {
    UIEditCtrl::OnSetFocus();
    SelectAll();
}

void UIWhisperEditCtrl::SetText(const char* text) {
    UIEditCtrl::SetText(text);
    // An emptied field, null included, puts the index after the last name, so the next Up recalls
    // the newest one.
    if (!text || !*text)
        m_recallIndex = static_cast<int>(m_names.size());
}

void UIWhisperEditCtrl::RememberName() {
    const std::string name = HasInputFocus() ? g_language->m_text : m_text;
    const int size = static_cast<int>(m_names.size());
    if (name.empty()) {
        m_recallIndex = size;
        return;
    }
    // A name already in the list keeps its place, and the text and index stay as they are.
    if (std::find(m_names.begin(), m_names.end(), name) != m_names.end())
        return;
    if (m_recallIndex == size) {
        if (m_names.size() >= kHistoryMax) {
            m_names.erase(m_names.begin());
            // Keeps the index on the name about to be stored: from 30 it drops to 29, the new last
            // entry. Left at 30 it would equal the size below and the field would be emptied.
            --m_recallIndex;
        }
        m_names.push_back(name);
    } else {
        m_names.push_back(name);
        m_recallIndex = static_cast<int>(m_names.size()) - 1;
    }
    const int now = static_cast<int>(m_names.size());
    m_recallIndex = std::clamp(m_recallIndex, 0, now);
    // Both branches leave the index on the name just stored, so the field is filled with that same
    // name and the next Up goes to the one before it.
    SetText(m_recallIndex == now ? "" : m_names[static_cast<size_t>(m_recallIndex)].c_str());
}

void UIWhisperEditCtrl::OnKillFocus() {
    // Comes before the base call, so the name is taken before the base class handles the loss of
    // focus.
    RememberName();
    UIEditCtrl::OnKillFocus();
}

intptr_t UIWhisperEditCtrl::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    if (Recall(*this, msg, m_names, m_recallIndex, nullptr))
        return 0;
    return UIEditCtrl::SendMsg(sender, msg, a, b, c, d);
}

// ---- UIBitmapEditCtrl, UIEditCtrlWheel ---------------------------------------------------------

void UIBitmapEditCtrl::SetBitmap(const std::string& name) {
    m_bitmapName = name;
    // The field takes the bitmap's size; if the bitmap is not found, the old size stays.
    if (CBitmapRes* bitmap = GetBitmapRes(ResolveUiPath(name.c_str()).c_str())) {
        m_w = bitmap->GetWidth();
        m_h = bitmap->GetHeight();
    }
}

void UIBitmapEditCtrl::OnDraw() {
    ClearBitmap(0xFFFFFFFFu);
    DrawBitmap(0, 0, GetBitmapRes(m_bitmapName.c_str()), false);
    m_textY = 3;
    DrawText();
}

void UIEditCtrlWheel::OnWheel(int delta) {
    if (m_parent)
        m_parent->OnWheel(delta);
}

// ---- UIEditCtrl_Custom -------------------------------------------------------------------------

int UIEditCtrl_Custom::Width(const std::string& text, int n, int weight) {
    // Offsets outside the text are pulled to its nearest end, so callers may pass caret positions
    // unchecked.
    n = std::clamp(n, 0, static_cast<int>(text.size()));
    return n == 0 ? 0 : GetTextWidth(text.c_str(), n, 0, 12, weight);
}

void UIEditCtrl_Custom::DrawTextAt(int x, int y, const std::string& text) {
    TextOut(x, y, text.c_str(), static_cast<int>(text.size()), 0, 12, m_textColor, m_bold);
    // The second colour is drawn one pixel to the left and after the first, so it lies on top
    // where the two overlap.
    if (m_secondTextColor != 0xFFFFFFFFu)
        TextOut(x - 1, y, text.c_str(), static_cast<int>(text.size()), 0, 12, m_secondTextColor, m_bold);
}

void UIEditCtrl_Custom::ClampToMaxLength() { ClampWithInput(); }

void UIEditCtrl_Custom::DrawText() {
    const int y = m_yOffset + m_textY;
    int x = m_xMargin + 3;
    // Sets x from the full width of the text. In a field 100 wide with no margin, a text of 40
    // starts at 57 when right-aligned and at 30 when centred; any other alignment keeps the left
    // margin. A right-aligned text wider than the field gets a negative x and loses its beginning.
    auto align = [&](const std::string& shown) {
        const int w = Width(shown, static_cast<int>(shown.size()), m_bold);
        if (m_alignment == 1)
            x = m_w - (m_xMargin + 3) - w;
        else if (m_alignment == 2)
            x = m_w / 2 - w / 2;
    };
    if (!HasInputFocus()) {
        const std::string shown =
            m_maskChar ? std::string(m_text.size(), static_cast<char>(m_maskChar)) : m_text;
        align(shown);
        DrawTextAt(x, y, shown);
    } else {
        // Has to precede the reading of m_anchor and m_caret below.
        SyncFromLanguage();
        int start, end;
        const std::string shown = FocusedText(&start, &end);
        align(shown);
        const int caretX = Width(shown, start, 0);
        const int endX = Width(shown, end, 0);
        const bool blink = CaretBlinkPhase() == 0;
        if (m_anchor == m_caret && g_language->m_composition.empty()) {
            DrawTextAt(x, y, shown);
            // While an input method is composing, its windows are placed at the composition and a
            // blinking block replaces the bar caret. The block is at least 2 pixels wide, so it
            // shows even where the range is empty.
            if (IsEditCaretVisible() && blink)
                TextOut(x + caretX - 2, y, "|", 1, 0, 12, m_textColor, 0);
        } else if (m_anchor == m_caret) {
            PlaceCandidateWnd(caretX);
            PlaceKeyStrokeWnd(endX);
            if (blink)
                DrawSelection(x + caretX, std::max(endX - caretX, 2));
            DrawTextAt(x, y, shown);
        } else {
            // The highlight goes down before the text, which would otherwise be covered.
            DrawSelection(x + caretX, endX - caretX);
            DrawTextAt(x, y, shown);
        }
    }
    if (m_noScroll && m_parent)
        m_parent->Invalidate();
}

// ---- UIEditCtrl_Currency -----------------------------------------------------------------------

void UIEditCtrl_Currency::OnProcess() {
    // The length alone decides whether to regroup. Storing it at the end stops the next pass from
    // doing the work again, and an empty field that was never formatted stays empty instead of
    // turning into 0.
    if (GetTextLength() == m_formattedLength)
        return;
    int anchor = m_anchor, caret = m_caret;
    if (HasInputFocus())
        g_language->GetSelection(&anchor, &caret);
    const std::string text = GetText();
    // Commas standing before the anchor in the old text; place subtracts them because the new text
    // counts its own.
    const int k = static_cast<int>(
        std::count(text.begin(), text.begin() + std::clamp(anchor, 0, static_cast<int>(text.size())), ','));
    const bool noDigits = std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    m_text = FormatCurrencyDigits(text);
    ClampToMaxLength();
    if (g_language && HasInputFocus()) {
        g_language->ResetInput();
        g_language->InsertText(m_text.c_str());
    }
    const int L = static_cast<int>(m_text.size());
    // A grouped text of length L holds L / 4 commas, of which (L - p) / 4 lie to the right, so the
    // difference is the commas to the left of the caret. Typing 4 after 123 gives p = 4, k = 0 and
    // L = 5 for 1,234, so the caret lands at 4 + 1 - 0 - 0 = 5.
    auto place = [&](int p) { return std::clamp(p + L / 4 - (L - p) / 4 - k, 0, L); };
    anchor = noDigits ? 1 : place(anchor);
    caret = noDigits ? 1 : place(caret);
    anchor = std::min(anchor, L);
    caret = std::min(caret, L);
    m_anchor = anchor;
    m_caret = caret;
    // Set after the insertion above, so that the computed selection is the one that remains.
    if (HasInputFocus())
        g_language->SetSelection(anchor, caret);
    m_formattedLength = L;
    Invalidate();
}

intptr_t UIEditCtrl_Currency::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    // Moves the caret past a comma before the base class applies the key. Deleting only the comma
    // would achieve nothing: 12,345 would become 12345, and OnProcess would put the comma back.
    if (msg == kMsgKeyDown && HasInputFocus()) {
        int anchor = 0, p = 0;
        g_language->GetSelection(&anchor, &p);
        const std::string& t = g_language->m_text;
        const auto at = [&](int i) {
            return i >= 0 && i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : '\0';
        };
        if (anchor == p) {
            if (a == plat::VK_BACK) {
                // In 12,345 with the caret at 3, it moves to 2 and Backspace meets the digit 2. In
                // 1,234 with the caret at 2, the leading digit and its comma are selected so that
                // both go together.
                if (p > 2 && at(p - 1) == ',')
                    g_language->SetSelection(p - 1, p - 1);
                else if (p <= 2 && at(1) == ',')
                    g_language->SetSelection(0, 2);
            } else if (a == plat::VK_DELETE) {
                // The mirror case: in 12,345 with the caret at 2, it moves to 3 and Delete meets
                // the digit 3.
                if (p > 0 && at(p) == ',')
                    g_language->SetSelection(p + 1, p + 1);
                else if (p == 0 && at(1) == ',')
                    g_language->SetSelection(0, 2);
            }
        }
    }
    return UIEditCtrl2::SendMsg(sender, msg, a, b, c, d);
}

// ---- UIEditCtrlVarId ---------------------------------------------------------------------------

intptr_t UIEditCtrlVarId::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgEnter) {
        // Enter ends here and does not reach the base class; the parent is told which field it was
        // by m_id.
        if (m_parent)
            m_parent->SendMsg(this, kMsgControl, m_id, 0, 0, 0);
        return 0;
    }
    return UIEditCtrl::SendMsg(sender, msg, a, b, c, d);
}

void UIEditCtrlVarId::OnKillFocus() {
    UIEditCtrl::OnKillFocus();
    // Leaving reuses the Enter path, so a value confirmed with Enter is reported once more when
    // the field loses the focus. The parent must accept the repeat.
    SendMsg(this, kMsgEnter, 0, 0, 0, 0);
}

void UIEditCtrlVarId::OnWheel(int delta) {
    if (m_parent)
        m_parent->OnWheel(delta);
}

void UIEditCtrlVarId::SetText(const char* text) {
    UIEditCtrl::SetText(text);
    Invalidate();
}
