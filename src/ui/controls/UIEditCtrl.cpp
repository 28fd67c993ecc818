/*
 * Edits one line of text that lives in two places: m_text while the control is unfocused, and
 * g_language while it has the focus. OnSetFocus loads the text into g_language, SyncFromLanguage
 * copies text, selection and caret back and works out the horizontal scroll, and OnKillFocus does
 * a last copy. Drawing does more than paint: DrawText syncs first when focused, then has
 * UpdateLinks check the navigation links, move their buttons over their captions and rebuild
 * m_sendText. In that send form each caption is replaced by the full link text.
 */
#include "ui/controls/UIEditCtrl.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/ItemRecord.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStateEquip.h"
#include "state/GameStateOptions.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UINaviLinkButton.h"
#include "ui/input/Language.h"
#include "ui/ControlIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/TagCodec.h"
#include "ui/markup/TagNames.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kNaviLinkId = 415;
constexpr uint32_t kNaviLinkColour = 0x9E68F0;

unsigned EditCodePage() {
    return g_codePage > 0 ? static_cast<unsigned>(g_codePage) : plat::codepage::Current();
}

// Packs red into the lowest byte and blue into the third, so red 255 alone gives 0xFF0000FF. Each
// component is cut to its low eight bits.
uint32_t Opaque(int r, int g, int b) {
    return 0xFF000000u | static_cast<uint32_t>(b & 0xFF) << 16 | static_cast<uint32_t>(g & 0xFF) << 8 |
           static_cast<uint32_t>(r & 0xFF);
}

/// The point (x, control height + 6) of the control on screen, kept on the screen: a window
/// that would pass the bottom goes above the control.
void PlaceImeWindow(UIWindow* control, int id, int x) {
    UIWindow* w = g_windowMgr.GetWindow(id);
    if (!w)
        return;
    int sx = x, sy = control->m_h + 6;
    control->LocalToScreen(&sx, &sy);
    const int screenW = g_windowMgr.m_screenWidth, screenH = g_windowMgr.m_screenHeight;
    if (screenW > 0 && sx + w->m_w > screenW)
        sx = screenW - w->m_w;
    // sy is 6 below the control, so taking off both heights and 12 leaves a gap of 6 above it. For
    // a control at 700, 20 high, and a window 60 high, sy is 726; on a screen of 768 it becomes
    // 634 and the window ends at 694.
    if (screenH > 0 && sy + w->m_h > screenH)
        sy -= control->m_h + w->m_h + 12;
    w->Move(sx, sy);
}

} // namespace

void ShowLinkedItem(UIWindow* sender, intptr_t item, intptr_t noCompare) {
    // The item travels through the message as a pointer cast to an integer, so it must point to a
    // live CItemRecord or be zero.
    auto* record = reinterpret_cast<CItemRecord*>(item);
    if (!record)
        return;
    if (UIWindow* description = g_windowMgr.MakeWindow(kWndItemCollection))
        description->SendMsg(sender, kMsgShowItem, item, 0, 0, 0);
    const CItemRecord* equipped = g_equipState.FindEquippedItem(*record);
    // A comparison needs the option switched on, an equipped item found for this record, and a
    // zero noCompare.
    if (g_optionState.m_itemCompareOn && equipped && noCompare == 0) {
        if (UIWindow* comparison = g_windowMgr.MakeWindow(kWndItemCollection_Comparison))
            comparison->SendMsg(sender, kMsgShowItem, reinterpret_cast<intptr_t>(equipped), 1, 0, 0);
        else
            g_windowMgr.DeleteWindow(kWndItemCollection_Comparison);
    }
}

// This reserves capacity only; the length limit is m_maxLength.
UIEditCtrl::UIEditCtrl() { m_text.reserve(255); }

UIEditCtrl::~UIEditCtrl() = default; // the link buttons are children and go with them

// False when g_language is null, so code behind this check may use g_language without testing it
// again.
bool UIEditCtrl::HasInputFocus() const { return g_language && g_windowMgr.GetFocus() == this; }

// n counts bytes, not characters. It is clamped because callers pass caret and scroll positions
// that may lie past the end of the text.
int UIEditCtrl::Measure(const std::string& text, int n) {
    n = std::clamp(n, 0, static_cast<int>(text.size()));
    return n == 0 ? 0 : GetTextWidth(text.c_str(), n, 0, 12, 0);
}

// ---- text --------------------------------------------------------------------------------------

void UIEditCtrl::SetText(const char* text) {
    m_text = text ? text : "";
    ClampToMaxLength();
    const int len = static_cast<int>(m_text.size());
    // Both branches leave the whole text selected with the caret at the end. When focused,
    // m_anchor and m_caret keep their old values until the next sync.
    if (HasInputFocus()) {
        g_language->ResetInput();
        g_language->InsertText(m_text.c_str());
        g_language->SetSelection(0, len);
    } else {
        m_anchor = 0;
        m_caret = len;
    }
    if (m_parent)
        m_parent->Invalidate();
}

// Cuts at a character boundary of the edit code page, so a multibyte character is not split. With
// a limit of 5 and three two-byte characters, 4 bytes remain.
void UIEditCtrl::CutToWholeCharacters() {
    const size_t max = static_cast<size_t>(std::max(m_maxLength, 0));
    m_text.resize(plat::codepage::WholeCharsWithin(EditCodePage(), m_text, max));
}

void UIEditCtrl::ClampToMaxLength() {
    const int max = std::max(m_maxLength, 0);
    if (static_cast<int>(m_text.size()) <= max)
        return;
    CutToWholeCharacters();
    // The cut text may be a byte short of the limit; a space fills it, so an overlong text ends up
    // exactly max bytes long. In the two-byte example the 4 bytes become 5.
    m_text.resize(static_cast<size_t>(max), ' ');
}

// Like ClampToMaxLength, but also hands the cut text to g_language. That happens before the
// padding, so the filler spaces exist in m_text alone.
void UIEditCtrl::ClampWithInput() {
    const int max = std::max(m_maxLength, 0);
    if (static_cast<int>(m_text.size()) <= max)
        return;
    CutToWholeCharacters();
    if (HasInputFocus()) {
        g_language->ResetInput();
        g_language->InsertText(m_text.c_str());
    }
    m_text.resize(static_cast<size_t>(max), ' ');
}

// When focused this also updates caret and scroll through the sync. The pointer leads into m_text
// and is good only until that string next changes.
const char* UIEditCtrl::GetText() {
    if (HasInputFocus())
        SyncFromLanguage();
    return m_text.c_str();
}

// When focused this counts g_language's own text, while GetText also includes the composition in
// progress, so the two can differ during composition.
int UIEditCtrl::GetTextLength() {
    if (HasInputFocus())
        return static_cast<int>(g_language->m_text.size());
    return static_cast<int>(m_text.size());
}

void UIEditCtrl::SelectAll() {
    if (HasInputFocus()) {
        g_language->SetSelection(0, static_cast<int>(g_language->m_text.size()));
    } else {
        m_anchor = 0;
        m_caret = static_cast<int>(m_text.size());
    }
}

// Anchor and caret on the same position mean that nothing is selected.
void UIEditCtrl::SetCaretPos(int position) {
    position = std::clamp(position, 0, static_cast<int>(m_text.size()));
    m_anchor = m_caret = position;
    if (HasInputFocus())
        g_language->SetSelection(position, position);
}

void UIEditCtrl::MoveCaretToEnd() {
    if (HasInputFocus()) {
        const int len = static_cast<int>(g_language->m_text.size());
        g_language->SetSelection(len, len);
    } else {
        m_anchor = m_caret = static_cast<int>(m_text.size());
    }
}

void UIEditCtrl::SetBackColor(int red, int green, int blue) {
    m_backRed = red;
    m_backGreen = green;
    m_backBlue = blue;
    Invalidate();
}

// A second colour of 0xFFFFFFFF selects plain text in DrawShown; any other value draws bold with
// both colours. The alpha byte of the main colour is dropped.
void UIEditCtrl::SetTextColor(int red, int green, int blue, uint32_t second) {
    m_textColor = Opaque(red, green, blue) & 0xFFFFFF;
    m_secondTextColor = second;
    Invalidate();
}

void UIEditCtrl::SetFrameColor(int red, int green, int blue) {
    m_frameRed = red;
    m_frameGreen = green;
    m_frameBlue = blue;
}

// ---- focus -------------------------------------------------------------------------------------

void UIEditCtrl::OnLBtnDown(int, int) {
    if (!m_disabled)
        g_windowMgr.SetFocus(this);
}

void UIEditCtrl::OnSetFocus() {
    if (!g_language)
        return;
    // From here until the focus is lost, g_language holds the working copy, and each sync
    // overwrites m_text from it.
    g_language->ResetInput();
    g_language->InsertText(m_text.c_str());
    g_language->SetPasswordMode(m_maskChar != 0);
    if (g_windowMgr.GetFocus() == this)
        g_language->SetSelection(0, static_cast<int>(m_text.size()));
}

// Tests g_language rather than HasInputFocus, so the typed text is still collected if the window
// manager has already moved the focus on.
void UIEditCtrl::OnKillFocus() {
    if (g_language)
        SyncFromLanguage();
    Invalidate();
}

void UIEditCtrl::OnMouseHover(int x, int y) {
    if (m_disabled)
        return;
    OnMouseMove(x, y);
    if (m_helpText.empty())
        return;
    int sx = 10, sy = -20;
    LocalToScreen(&sx, &sy);
    if (g_modeMgr.m_mode)
        g_modeMgr.m_mode->ShowHelpBalloon(m_helpText.c_str(), sx, sy, 0xFFFFFFFFu, 0);
}

void UIEditCtrl::SyncFromLanguage() {
    if (!g_language)
        return;
    // The scroll rules below depend on which way the caret moved, so the old position is kept
    // before GetSelection overwrites it.
    const int oldCaret = m_caret;
    g_language->GetTextWithComposition(&m_text);
    g_language->GetSelection(&m_anchor, &m_caret);
    ClampToMaxLength();
    const int len = static_cast<int>(m_text.size());
    bool clamped = false;
    // The clamp may have shortened the text below the caret or anchor. Both are pulled back and
    // written to g_language, so the two sides agree.
    if (m_caret > len || m_anchor > len) {
        m_caret = std::min(m_caret, len);
        m_anchor = std::min(m_anchor, len);
        g_language->SetSelection(m_anchor, m_caret);
        clamped = true;
    }
    if (m_caret <= 0) {
        m_scrollOffset = 0;
        return;
    }
    int la = 0, lc = 0;
    g_language->GetSelection(&la, &lc);
    // With the whole text selected, the view goes back to the start before the caret rules run.
    if (std::abs(lc - la) >= len)
        m_scrollOffset = 0;
    m_scrollOffset = std::clamp(m_scrollOffset, 0, len);
    const int width = m_w;
    if (m_caret > oldCaret || clamped) {
        if (Measure(m_text, m_caret) + 3 - Measure(m_text, m_scrollOffset) > width - 12) {
            // The shortest tail of the text that fits with the right margin.
            const unsigned cp = EditCodePage();
            const char* begin = m_text.data();
            const char* end = begin + len;
            const char* p = plat::codepage::CharNext(cp, begin, end);
            while (p < end && GetTextWidth(p, static_cast<int>(end - p), 0, 12, 0) + 3 > width - 12)
                p = plat::codepage::CharNext(cp, p, end);
            const int tail = static_cast<int>(end - p);
            // Takes the smaller of two offsets: the old one moved by the caret's step, or the one
            // that shows just the fitting tail. If 14 characters fit, typing the 15th gives 1 for
            // both; pasting 30 into an empty field gives 30 by step and 16 by tail, so 16 is used.
            // A negative tail offset, with the caret far from the end, falls back to the step.
            const int byStep = m_scrollOffset + m_caret - oldCaret;
            const int byTail = m_caret - tail;
            m_scrollOffset = (byStep < byTail || byTail < 0) ? byStep : byTail;
        }
    } else if (m_caret < oldCaret) {
        // Going left, the view follows by the caret's step once the caret is in front of the first
        // shown position and the text up to it would fit unscrolled.
        if (Measure(m_text, m_caret) + 3 < width - 12 && m_scrollOffset > m_caret)
            m_scrollOffset += m_caret - oldCaret;
    }
    m_scrollOffset = std::clamp(m_scrollOffset, 0, len);
}

// ---- drawing -----------------------------------------------------------------------------------

std::string UIEditCtrl::FocusedText(int* start, int* end) const {
    // One mask character stands for each byte, so caret positions need no shift. The charset tag
    // is left out in this mode.
    if (m_maskChar) {
        *start = std::min(m_anchor, m_caret);
        *end = std::max(m_anchor, m_caret);
        return std::string(m_text.size(), static_cast<char>(m_maskChar));
    }
    // The tag is shown in front of the text, so both ends move right by its length, and the end
    // also takes in the composition. With a tag of 3 bytes, caret 5 and a composition of 4, the
    // range is 8 to 12. Uses g_language unchecked, so the control must have the focus.
    const std::string tag = g_language->GetCharsetTag(false);
    *start = std::min(m_anchor, m_caret) + static_cast<int>(tag.size());
    *end = std::max(m_anchor, m_caret) + static_cast<int>(tag.size() + g_language->m_composition.size());
    return tag + m_text;
}

void UIEditCtrl::OnDraw() {
    // Darkens the background of a disabled control: 255 becomes 225, while components of 30 or
    // less stay as they are, which keeps the result above zero.
    auto darker = [this](int c) { return m_disabled && c > 30 ? c - 30 : c; };
    m_textY = 0;
    const uint32_t back = Opaque(darker(m_backRed), darker(m_backGreen), darker(m_backBlue));
    if (m_fillFlag == 1) {
        ClearBitmap(back);
    } else {
        // The whole control gets the frame colour and the inner box covers all but one pixel on
        // each side, which leaves the border.
        ClearBitmap(Opaque(m_frameRed, m_frameGreen, m_frameBlue));
        FillBox(1, 1, m_w - 2, m_h - 2, back);
    }
    m_textY = 2 + m_textYOffset;
    DrawText();
}

void UIEditCtrl::DrawShown(int x, const std::string& shown) {
    if (m_secondTextColor == 0xFFFFFFFFu)
        TextOut(x, m_textY, shown.c_str(), static_cast<int>(shown.size()), 0, 12, m_textColor, 0);
    else
        TextOutBold(x, m_textY, shown.c_str(), m_textColor, m_secondTextColor, static_cast<int>(shown.size()),
                    0, 12);
}

// The phase flips every 500 ms: at 1200 ms it is 0 and the caret shows, at 1700 ms it is 1 and it
// is hidden.
int UIEditCtrl::CaretBlinkPhase() { return static_cast<int>(plat::TimeMs() / 500 % 2); }

bool UIEditCtrl::IsEditCaretVisible() {
    return !(g_windowMgr.IsChatInputFocused() && g_windowMgr.m_chatMode == 0);
}

void UIEditCtrl::DrawText() {
    int left = 3;
    // Scrolling shifts the start of the text left: if the scrolled part is 40 pixels wide, drawing
    // begins at -37 and the rest lands at the margin of 3.
    if (m_noScroll == 0 && m_scrollOffset != 0)
        left = 3 - Measure(m_text, m_scrollOffset);
    if (!HasInputFocus()) {
        const std::string shown =
            m_maskChar ? std::string(m_text.size(), static_cast<char>(m_maskChar)) : m_text;
        DrawShown(left, shown);
        if (m_noScroll && m_parent)
            m_parent->Invalidate();
        UpdateLinks();
        return;
    }
    // Must come before anything is measured below, since it refreshes m_text, the caret and the
    // anchor.
    SyncFromLanguage();
    int start, end;
    const std::string shown = FocusedText(&start, &end);
    const int xs = Measure(shown, start);
    const int xe = Measure(shown, end);
    int la = 0, lc = 0;
    g_language->GetSelection(&la, &lc);
    if (la != lc) {
        // The box is filled before the text is drawn, otherwise it would cover the selected
        // characters.
        DrawSelection(left + xs, xe - xs);
        DrawShown(left, shown);
    } else if (!g_language->m_composition.empty()) {
        PlaceCandidateWnd(xs);
        PlaceKeyStrokeWnd(xe);
        // During composition the marked range blinks in place of the caret, at least 2 pixels wide
        // so that an empty range is still visible.
        if (CaretBlinkPhase() == 0)
            DrawSelection(left + xs, std::max(xe - xs, 2));
        DrawShown(left, shown);
    } else {
        DrawShown(left, shown);
        if (CaretBlinkPhase() == 0 && IsEditCaretVisible())
            TextOut(left + xs - 2, m_textY, "|", 1, 0, 12, m_textColor, 0);
        if (m_noScroll && m_parent)
            m_parent->Invalidate();
    }
    UpdateLinks();
}

void UIEditCtrl::DrawSelection(int x, int width) {
    // Trims the part left of the text margin: x -7 with width 30 becomes x 3 with width 20. The
    // right side is cut at the control's edge in the FillBox call.
    if (x <= 2) {
        width -= 3 - x;
        x = 3;
    }
    if (x >= m_w || width <= 0)
        return;
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(6, 2, &r, &g, &b);
    FillBox(x, 0, std::min(width, m_w - x), m_h, Opaque(r, g, b));
}

void UIEditCtrl::PlaceCandidateWnd(int x) { PlaceImeWindow(this, kWndCandidate, x); }
void UIEditCtrl::PlaceKeyStrokeWnd(int x) { PlaceImeWindow(this, kWndKeyStroke, x); }

// ---- messages ----------------------------------------------------------------------------------

intptr_t UIEditCtrl::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgEnter:
        UIWindow::SendMsg(sender, msg, a, b, c, d);
        // With m_keepTextOnEnter set to 1 the parent is told and the text stays; otherwise a
        // focused control resets g_language, and the next sync brings that state into m_text.
        if (m_keepTextOnEnter == 1) {
            if (m_parent)
                m_parent->SendMsg(this, kMsgEnter, 0, 0, 0, 0);
        } else if (HasInputFocus()) {
            g_language->ResetInput();
        }
        return 0;
    case kMsgItemLink:
        // c carries the item record and d the flag that suppresses the comparison.
        ShowLinkedItem(this, c, d);
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    case kMsgInsertNaviLink:
        if (a)
            InsertNaviLink(reinterpret_cast<const char*>(a));
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    default:
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---- navigation links --------------------------------------------------------------------------

std::string UIEditCtrl::LinkCaption(const std::string& tagText) {
    std::string cut;
    // The width limit depends on m_w, and captions are found in the text by exact match, so
    // changing the control's width can stop existing links from being found.
    FitTextToWidthW(cut, CTagCodec::FormatNaviLinkText(tagText, false).c_str(), m_w / 2);
    return "<" + cut + ">";
}

// The link leaves m_links before it is removed from its parent or deleted, so the list holds no
// dead pointer. Callers must not touch the link afterwards.
void UIEditCtrl::DeleteLink(UINaviLinkButton* link) {
    m_links.remove(link);
    if (link->m_parent)
        link->m_parent->RemoveChild(link, true);
    else
        delete link;
}

void UIEditCtrl::InsertNaviLink(const std::string& tagText) {
    const std::string caption = LinkCaption(tagText);
    const std::string text = GetText();
    bool hadLink = false;
    size_t oldAt = std::string::npos;
    size_t oldLen = 0;
    // Iterates over a copy because DeleteLink changes m_links. The text itself is left alone here,
    // so oldAt and oldLen still mark where the old caption stands.
    for (UINaviLinkButton* link : std::list<UINaviLinkButton*>(m_links)) {
        if (link->m_id != kNaviLinkId)
            continue;
        hadLink = true;
        const std::string oldCaption = LinkCaption(link->GetLinkText());
        oldAt = text.find(oldCaption);
        oldLen = oldCaption.size();
        DeleteLink(link);
    }
    // Text without either link marker replaces the whole content, and no button is made.
    if (tagText.find(tags::kNaviL) == std::string::npos &&
        tagText.find(tags::kNaviLEnd) == std::string::npos) {
        SetText(tagText.c_str());
        return;
    }
    // The link shows as its caption, cut to half the edit's width as the button over it and every
    // later search for it are: a wider display would lose its button at the first draw.
    const std::string span = CTagCodec::ExtractFirstNaviLink(tagText);
    const size_t spanAt = tagText.find(span);
    const std::string shown = spanAt == std::string::npos
                                  ? CTagCodec::FormatFirstNaviLink(tagText)
                                  : tagText.substr(0, spanAt) + caption + tagText.substr(spanAt + span.size());
    // The sum counts the full current text even when an old caption is about to be replaced.
    if (static_cast<int>(text.size() + shown.size()) > m_maxLength)
        return;
    std::string next;
    if (!hadLink)
        next = text + shown;
    else if (oldAt != std::string::npos)
        next = text.substr(0, oldAt) + caption + text.substr(oldAt + oldLen);
    else
        next = text;
    SetText(next.c_str());
    const int len = static_cast<int>(m_text.size());
    // SetText leaves everything selected; the selection is collapsed to the end so that typing
    // goes on after the link.
    m_anchor = m_caret = len;
    if (HasInputFocus())
        g_language->SetSelection(len, len);

    auto* button = new UINaviLinkButton();
    button->SetText(caption.c_str(), kNaviLinkColour, 0, 12, 0, 0);
    button->m_id = kNaviLinkId;
    button->m_linkText = CTagCodec::ExtractFirstNaviLink(tagText);
    // The control owns the button as a child; m_links only refers to it.
    AddChild(button);
    m_links.push_back(button);
}

// While the compose window is open, the caret rules work only when the focused control is the mail
// body.
bool UIEditCtrl::CaretRulesApply() {
    if (!g_windowMgr.GetWindow(kWndZizozCompose))
        return true;
    UIWindow* focus = g_windowMgr.GetFocus();
    return focus && focus->m_id == kCtlMailBody;
}

// Returns false only when the caption stands in the text with both brackets. True makes
// UpdateLinks stop its pass, and the link may be deleted by then.
bool UIEditCtrl::CheckLink(UINaviLinkButton* link) {
    const std::string name = CTagCodec::FormatNaviLinkText(link->GetLinkText(), false);
    if (name.empty())
        return true;
    std::string cut;
    FitTextToWidthW(cut, name.c_str(), m_w / 2);
    const size_t L = cut.size();
    const std::string& text = m_text;
    size_t q = text.find(cut);
    if (q == std::string::npos) {
        DeleteLink(link);
        return true;
    }
    const bool rules = CaretRulesApply() && HasInputFocus();
    int caret = 0;
    if (rules)
        g_language->GetSelection(nullptr, &caret);
    // The search moves on one byte at a time, since the same words may also occur in the text
    // without brackets.
    for (; q != std::string::npos; q = text.find(cut, q + 1)) {
        const bool open = q > 0 && text[q - 1] == '<';
        const bool close = q + L < text.size() && text[q + L] == '>';
        if (open && close)
            return false;
        if (!rules)
            continue;
        // If ">" is deleted from "go <Town>", the name is at 4, L is 4 and the caret is at 8. The
        // cut runs from 3 to 8 and leaves "go ". A deleted "<" is recognised by the caret standing
        // right before the name.
        if ((open && !close && caret == static_cast<int>(q + L)) ||
            (close && !open && caret == static_cast<int>(q))) {
            // A bracket next to the caret was just deleted: the whole caption goes.
            const size_t from = open ? q - 1 : q;
            const size_t to = close ? q + L + 1 : q + L;
            const std::string next = text.substr(0, from) + text.substr(to);
            g_language->ResetInput();
            g_language->InsertText(next.c_str());
            m_text = next;
            DeleteLink(link);
            return true;
        }
    }
    return true;
}

void UIEditCtrl::UpdateLinks() {
    auto anyLink = [this] {
        return std::any_of(m_links.begin(), m_links.end(),
                           [](UINaviLinkButton* l) { return l->m_id == kNaviLinkId; });
    };
    // Without a link there is no send form: the callers send the text itself, never a send form
    // a deleted link left behind.
    m_sendText.clear();
    if (!anyLink())
        return;
    std::string consumed;
    std::string rest = m_text;
    const bool rules = CaretRulesApply() && HasInputFocus();
    // A copy again, as CheckLink may delete. Links are matched in list order against the text
    // still left, so a caption lying before one already passed is not found.
    for (UINaviLinkButton* link : std::list<UINaviLinkButton*>(m_links)) {
        if (CheckLink(link)) {
            rest = HasInputFocus() ? g_language->m_text : m_text;
            break;
        }
        const std::string caption = LinkCaption(link->GetLinkText());
        const size_t p = rest.find(caption);
        if (p == std::string::npos)
            continue;
        const std::string before = rest.substr(0, p);
        consumed += before;
        const int n = static_cast<int>(consumed.size());
        // A link that starts at or before the scroll position is parked at x 1000 instead of being
        // placed over its caption.
        if (m_scrollOffset != 0 && m_scrollOffset >= n) {
            link->Move(1000, m_textY - 1);
        } else {
            // Measures only the text between the scroll position and the caption: with an offset
            // of 2 and the caption at 5, three bytes set the button's x.
            const std::string visible = consumed.substr(static_cast<size_t>(std::min(m_scrollOffset, n)));
            link->Move(Measure(visible, static_cast<int>(visible.size())) + 2, m_textY - 1);
        }
        if (rules) {
            // A caret inside the caption jumps to the side it came from.
            const int L = static_cast<int>(caption.size()) - 2;
            int caret = 0;
            g_language->GetSelection(nullptr, &caret);
            if (n < caret && caret < n + L + 2) {
                // The left half goes to the caption's end and the right half to its start, so the
                // arrow keys step over it. For "<Town>" at 3, moving right from 3 to 4 lands on 9,
                // and moving left from 9 to 8 lands on 3.
                caret = caret < n + L / 2 + 1 ? n + L + 2 : n;
                g_language->SetSelection(caret, caret);
            }
        }
        // Adds the plain text before the link and then its full link text, where the display has
        // just the caption.
        m_sendText += before + link->GetLinkText();
        rest = rest.substr(p + caption.size());
        consumed += caption;
    }
    if (!anyLink()) {
        m_sendText.clear();
        return;
    }
    // The text behind the last matched caption completes the send form.
    m_sendText += rest;
}
