/*
 * Turns the single-line field into a multi-line one: the text is wrapped into lines, a window of
 * those lines is drawn, and buttons are laid over the link captions in them. The text input object
 * knows only one flat string with byte offsets, so caret and selection are translated between that
 * string and line and column. DrawText lays the text out afresh on each draw, and the wrapped
 * lines it leaves are what scrolling, link placement and the text to send work from. The
 * vertical-move, user-scroll and first-visible-line members carry state from the message handlers
 * to the next draw, which decides there whether the view follows the caret.
 */
#include "ui/controls/UIEditCtrl3.h"

#include "app/ClientInfo.h"
#include "data/tables/ItemRecord.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/Input.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/UINaviLinkButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/ItemLinkText.h"
#include "ui/markup/TagCodec.h"
#include "ui/markup/TagNames.h"

#include <algorithm>
#include <cstring>

namespace {
// Tells navigation links apart from other buttons in m_links; the loops here skip a button with
// another id.
constexpr int kEdit3NaviLinkId = 415;
constexpr int kBarOffset = 10;

// Packs opaque alpha on top, then blue, green and red in the lowest byte, so (255, 0, 0) gives
// 0xFF0000FF. The masks keep an out-of-range component from spilling into its neighbour.
uint32_t Edit3Opaque(int r, int g, int b) {
    return 0xFF000000u | static_cast<uint32_t>(b & 0xFF) << 16 | static_cast<uint32_t>(g & 0xFF) << 8 |
           static_cast<uint32_t>(r & 0xFF);
}

// Signed length, because the caret arithmetic subtracts lengths and may go below zero.
int Len(const std::string& s) { return static_cast<int>(s.size()); }
} // namespace

UIEditCtrl3::UIEditCtrl3() = default;

UIEditCtrl3::~UIEditCtrl3() = default; // buttons and the bar are children

// Strips only trailing break bytes, so "ab\r\n" gives "ab". The wrapped lines themselves keep
// their breaks, since byte offsets are counted over them; this is used where a line is measured or
// drawn.
std::string UIEditCtrl3::WithoutBreak(const std::string& line) {
    size_t n = line.size();
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
        --n;
    return line.substr(0, n);
}

// ---- creation and size -------------------------------------------------------------------------

void UIEditCtrl3::OnCreate(int cx, int cy) {
    m_scrollBar = new UIScrollBar3();
    m_scrollBar->Create(cx - kBarOffset, 0, 1, cy);
    AddChild(m_scrollBar);
}

void UIEditCtrl3::Resize(int cx, int cy) {
    UIWindow::Resize(cx, cy);
    if (!m_scrollBar)
        return;
    // The bar keeps its own width and its distance from the right edge; only its height follows
    // the field.
    m_scrollBar->Move(cx - kBarOffset, 0);
    m_scrollBar->Resize(m_scrollBar->m_w, cy);
    // A new height can change how many lines are visible, and with it whether the bar is needed at
    // all.
    UpdateScrollBar();
}

void UIEditCtrl3::UpdateScrollBar() {
    const int visible = Visible();
    const int d = m_lineCount - visible;
    m_scrollBarActive = (d > 1 || (d == 1 && m_firstVisibleLine != 0)) ? 1 : 0;
    if (m_scrollBarActive) {
        if (m_scrollBar) {
            m_scrollBar->SetRange(d, visible, m_lineCount);
            m_scrollBar->SetPos(m_firstVisibleLine);
        }
    } else {
        if (m_scrollBar)
            m_scrollBar->SetRange(0, visible, m_lineCount);
        // Without an active bar the view returns to the top, so a shortened text cannot stay
        // scrolled out of sight.
        m_firstVisibleLine = 0;
    }
    if (m_scrollBar)
        m_scrollBar->Invalidate();
}

// ---- text --------------------------------------------------------------------------------------

void UIEditCtrl3::ClampToMaxLength() { ClampWithInput(); }

void UIEditCtrl3::SetText(const char* text) {
    // Buttons of an earlier text would stand over text that is gone.
    ClearItemLinkButtons();
    UIEditCtrl::SetText(text);
    // SetTaggedText ends in the base class's SetText, not this one, so the call does not come back
    // here. The raw tagged text stored just before is then replaced by the text with captions.
    if (text && HasItemLinkTag(text))
        SetTaggedText(text);
    if (m_parent)
        m_parent->Invalidate();
}

std::string UIEditCtrl3::TakeSendText() {
    // Every line of the last layout, not only those drawn: a body scrolled past its link still
    // sends its first lines, and a line the text no longer has sends nothing.
    std::string out;
    for (const std::string& line : m_wrappedLines) {
        // Works on a copy: the wrapped lines must keep the captions, because line lengths and
        // caret offsets are counted from them.
        std::string sent = line;
        for (UINaviLinkButton* link : m_links) {
            if (link->m_id != kEdit3NaviLinkId)
                continue;
            const std::string caption = LinkCaption(link->GetLinkText());
            const size_t at = sent.find(caption);
            if (at != std::string::npos)
                sent = sent.substr(0, at) + link->GetLinkText() + sent.substr(at + caption.size());
        }
        out += sent;
    }
    // The next DrawText grows this list again as it draws lines.
    m_drawnLines.clear();
    return out;
}

bool UIEditCtrl3::HoldsNaviLink() const {
    return std::any_of(m_links.begin(), m_links.end(),
                       [](const UINaviLinkButton* link) { return link->m_id == kEdit3NaviLinkId; });
}

void UIEditCtrl3::SetLinkButtonColor(uint32_t colour) {
    for (auto& row : m_itemLinkRows)
        for (UIItemTagButton* b : row)
            b->m_currentColor = b->m_normalColor = b->m_hoverColor = colour;
}

void UIEditCtrl3::ClearItemLinkButtons() {
    // The rows hold plain pointers to child buttons, so the children are removed first and the
    // rows emptied afterwards.
    for (auto& row : m_itemLinkRows)
        for (UIItemTagButton* b : row)
            RemoveChild(b, true);
    m_itemLinkRows.clear();
}

// Shows item links as captions with buttons over them. The buttons are built from the original
// tagged text, which still holds the payloads, but positioned by the wrapped lines of the
// converted text, so the layout has to be finished first. Null counts as empty text.
void UIEditCtrl3::SetTaggedText(const char* text) {
    ClearItemLinkButtons();
    const std::string tagged = text ? text : "";
    const std::string converted = ExpandItemLinks(this, tagged);
    m_wrappedLines.clear();
    m_hardBreaks.clear();
    Layout(converted);
    UpdateScrollBar();
    // The first layout was made with the bar state of the earlier text. If the bar is on now, less
    // width is left and the lines are wrapped again, or the buttons would be placed by the wrong
    // line breaks.
    if (m_scrollBarActive) {
        m_wrappedLines.clear();
        m_hardBreaks.clear();
        Layout(converted);
    }
    CreateLineItemButtons(tagged);
    UIEditCtrl::SetText(converted.c_str());
}

void UIEditCtrl3::CreateLineItemButtons(const std::string& tagged) {
    // The decodable spans in text order, with their items and captions.
    struct Link {
        CItemRecord item;
        std::string caption;
    };
    std::vector<Link> links;
    std::string rest = tagged, payload;
    size_t position = 0;
    while (FindItemLinkSpan(rest, payload, position, tagged)) {
        // The rest is the unread tail of the tagged text, so the difference in size is the offset
        // where the next search begins.
        position = tagged.size() - rest.size();
        if (payload.empty())
            continue;
        ItemLinkFields fields;
        CTagCodec::DecodeItemLinkPayload(payload, fields);
        Link l;
        // A span that yields no item gets no button; its text stays as the conversion left it.
        if (!CTagCodec::BuildItemFromLinkPayload(fields, l.item))
            continue;
        l.caption = MakeItemLinkCaption(this, l.item.GetDisplayName());
        links.push_back(std::move(l));
    }
    // Walked along the wrapped lines: a caption that does not start in the current line is
    // looked for in the next ones.
    size_t line = 0, from = 0;
    // Links and captions run in the same order, so one forward pass is enough. Each search starts
    // behind the caption found before it, which gives two equal captions a button each: after a
    // 7-byte caption at offset 0, the next search in that line starts at 7.
    for (const Link& l : links) {
        while (line < m_wrappedLines.size()) {
            const size_t at = m_wrappedLines[line].find(l.caption, from);
            if (at == std::string::npos) {
                ++line;
                from = 0;
                continue;
            }
            auto* b = new UIItemTagButton();
            b->SetText(l.caption.c_str(), kLinkColour, 0, 12, 0, 0);
            b->SetToolTip(l.item.GetDisplayName().c_str());
            b->m_id = UIItemTagCtrl::kTagButtonId;
            b->m_item.Assign(l.item);
            b->FitWidth(GetTextWidth(l.caption.c_str(), Len(l.caption), 0, 12, 0) + 1, 14);
            b->m_lineIndex = static_cast<int32_t>(line);
            // Stored without the left margin; PlaceLineItemButtons adds that when the line is
            // drawn.
            b->m_xOffset =
                at ? GetTextWidth(m_wrappedLines[line].c_str(), static_cast<int>(at), 0, 12, 0) : 0;
            AddChild(b);
            // The line number only grows during the pass, so comparing with the last row is enough
            // to keep one row per line, and no row is ever left empty.
            if (m_itemLinkRows.empty() || m_itemLinkRows.back().empty() ||
                m_itemLinkRows.back().front()->m_lineIndex != b->m_lineIndex)
                m_itemLinkRows.emplace_back();
            m_itemLinkRows.back().push_back(b);
            from = at + l.caption.size();
            break;
        }
    }
}

// ---- layout ------------------------------------------------------------------------------------

void UIEditCtrl3::Layout(const std::string& shown) {
    m_wrappedLines.clear();
    m_hardBreaks.clear();
    // The usable width depends on the bar: a field 200 wide wraps at 194 without it and at 187
    // with a bar 10 wide. Callers that change the bar state need a new layout afterwards.
    const int width = m_scrollBarActive ? m_w - 3 - (m_scrollBar ? m_scrollBar->m_w : 0) : m_w - 6;
    std::vector<int> flags;
    WrapTextPlain(shown.c_str(), m_wrappedLines, flags, width);
    for (int f : flags)
        m_hardBreaks.push_back(f != 0);
    // Keeps one flag per line, as later code indexes both lists with the same line number.
    m_hardBreaks.resize(m_wrappedLines.size(), false);
    FixLinkLines();
    m_lineCount = static_cast<int>(m_wrappedLines.size());
}

// Keeps a link caption on one line, since a caption is searched for line by line. A soft-wrapped
// line whose last '<' part is not closed hands it to the next line: "buy <Iron" and " Sword> now"
// become "buy " and "<Iron Sword> now". Bytes only move between neighbours, so the line count and
// the total length stay the same and caret offsets remain valid.
void UIEditCtrl3::FixLinkLines() {
    for (size_t i = 0; i + 1 < m_wrappedLines.size(); ++i) {
        std::string& line = m_wrappedLines[i];
        if (m_hardBreaks[i])
            continue;
        const size_t gt = line.rfind('>');
        const size_t lt = line.find('<', gt == std::string::npos ? 0 : gt + 1);
        if (lt == std::string::npos || m_wrappedLines[i + 1].find('>') == std::string::npos)
            continue;
        m_wrappedLines[i + 1].insert(0, line.substr(lt));
        line.resize(lt);
    }
}

// Byte offset of a line in the laid-out text, counting the charset tag and the break bytes. A line
// number past the end gives the total length.
int UIEditCtrl3::LineStart(int line) const {
    int start = 0;
    for (int i = 0; i < line && i < static_cast<int>(m_wrappedLines.size()); ++i)
        start += Len(m_wrappedLines[static_cast<size_t>(i)]);
    return start;
}

void UIEditCtrl3::LocateCaret(int caret, int* line, int* column) const {
    const int n = static_cast<int>(m_wrappedLines.size());
    int rest = caret;
    for (int i = 0; i < n; ++i) {
        const int len = Len(m_wrappedLines[static_cast<size_t>(i)]);
        if (rest < len) {
            *line = i;
            *column = rest;
            return;
        }
        rest -= len;
        if (rest == 0) {
            // At the end of a wrapped line: it stays there after Up, Down and End; else it starts
            // the next line. After a line break it is always on the next line.
            const bool hard = m_hardBreaks[static_cast<size_t>(i)];
            if ((!hard && m_verticalMove) || (i == n - 1 && !hard)) {
                *line = i;
                *column = len;
            } else {
                *line = i + 1;
                *column = 0;
            }
            return;
        }
    }
    *line = n;
    *column = 0;
}

// Caches what MoveVertical and the caret drawing need: the column, the pixel position, the bytes
// left in the line and both neighbouring lines. A neighbour that does not exist becomes an empty
// string.
void UIEditCtrl3::UpdateCaretLine(int caret) {
    int line = 0, column = 0;
    LocateCaret(caret, &line, &column);
    const int n = static_cast<int>(m_wrappedLines.size());
    const std::string current = line < n ? m_wrappedLines[static_cast<size_t>(line)] : std::string();
    m_caretColumn = column;
    m_caretLineLength = Len(current);
    m_bytesAfterCaret = Len(current) - column;
    // Break bytes take part in the column but have no width on screen.
    const int textColumn = std::min(column, Len(WithoutBreak(current)));
    m_caretX = textColumn > 0 ? GetTextWidth(current.c_str(), textColumn, 0, 12, 0) : 0;
    m_lineAbove = line > 0 && line - 1 < n ? m_wrappedLines[static_cast<size_t>(line - 1)] : std::string();
    m_lineBelow = line + 1 < n ? m_wrappedLines[static_cast<size_t>(line + 1)] : std::string();
}

// Finds the byte offset of the character boundary nearest to x, stepping by whole characters of
// the code page so a multi-byte character is not split. With characters 6 pixels wide, x 8 gives
// offset 1 and x 9 gives offset 2, as a tie goes to the right. It stops before a line break, and a
// line shorter than x gives its end.
int UIEditCtrl3::WalkToX(const std::string& line, int x) {
    const unsigned cp =
        g_language ? static_cast<unsigned>(g_language->m_codePage) : plat::codepage::Current();
    const char* begin = line.data();
    const char* end = begin + line.size();
    int at = 0;
    for (const char* p = begin; p < end;) {
        if (*p == '\r' || *p == '\n')
            return static_cast<int>(p - begin);
        const char* n = plat::codepage::CharNext(cp, p, end);
        const int w = GetTextWidth(p, static_cast<int>(n - p), 0, 12, 0);
        if (at + w > x)
            return static_cast<int>((x - at < at + w - x ? p : n) - begin);
        at += w;
        p = n;
    }
    return Len(line);
}

// ---- drawing -----------------------------------------------------------------------------------

void UIEditCtrl3::OnDraw() {
    ClearBitmap(Edit3Opaque(m_backRed, m_backGreen, m_backBlue));
    DrawText();
    if (m_parent)
        m_parent->Invalidate();
}

void UIEditCtrl3::DrawText() {
    int left = 3;
    if (m_noScroll == 0 && m_scrollOffset != 0)
        left = 3 - Measure(m_text, m_scrollOffset);
    // The text input owns the text while the field has the focus, so it is copied back before the
    // layout is made from it.
    const bool focused = HasInputFocus();
    if (focused)
        SyncFromLanguage();
    const std::string tag = g_language ? g_language->GetCharsetTag(false) : "";
    const std::string shown = tag + m_text;
    Layout(shown);

    const int visible = Visible();
    const int n = static_cast<int>(m_wrappedLines.size());
    const int last = std::min(m_firstVisibleLine + visible, n);
    const int tagLen = Len(tag);
    int selFrom = 0, selTo = 0;
    if (focused) {
        int a = 0, c = 0;
        g_language->GetSelection(&a, &c);
        // The input counts from the start of the text, the layout from the start of the charset
        // tag, hence the shift.
        selFrom = std::min(a, c) + tagLen;
        selTo = std::max(a, c) + tagLen;
    }
    int lineStart = LineStart(m_firstVisibleLine);
    for (int i = m_firstVisibleLine; i < last; ++i) {
        const std::string& line = m_wrappedLines[static_cast<size_t>(i)];
        const int y = (i - m_firstVisibleLine) * m_lineHeight + ((m_id == 481 || m_id == 468) ? 1 : 0);
        const int lineEnd = lineStart + Len(line);
        // Selection and line must really overlap; touching ends do not count. For a line covering
        // bytes 10 to 20 and a selection from 15 to 25, columns 5 to 10 are highlighted.
        if (focused && selFrom != selTo && selFrom < lineEnd && selTo > lineStart) {
            const std::string text = WithoutBreak(line);
            const int from = std::max(selFrom - lineStart, 0);
            const int to = std::min(selTo - lineStart, Len(text));
            const int x0 = from > 0 ? GetTextWidth(text.c_str(), std::min(from, Len(text)), 0, 12, 0) : 0;
            const int x1 = to > 0 ? GetTextWidth(text.c_str(), to, 0, 12, 0) : 0;
            int r = 0, g = 0, b = 0;
            GetColorChipRGB(6, 2, &r, &g, &b);
            int x = left + x0, w = x1 - x0;
            // Cuts off the part left of the margin: x -5 with width 20 becomes x 3 with width 12.
            if (x <= 2) {
                w -= 3 - x;
                x = 3;
            }
            if (w > 0 && x < m_w)
                FillBox(x, y, std::min(w, m_w - x), m_lineHeight, Edit3Opaque(r, g, b));
        }
        // Indexed by the absolute line number, not by the row on screen, and filled before
        // UpdateLineLinks, which reads and changes this entry.
        if (static_cast<int>(m_drawnLines.size()) <= i)
            m_drawnLines.resize(static_cast<size_t>(i) + 1);
        m_drawnLines[static_cast<size_t>(i)] = line;
        UpdateLineLinks(i, left, y);
        const std::string text = WithoutBreak(line);
        // Draws the wrapped line, which still shows captions; the tags are put only into the copy
        // in m_drawnLines.
        TextOut(left, y, text.c_str(), Len(text), 0, 12, m_textColor, 0);
        PlaceLineItemButtons(i, left, y);
        lineStart = lineEnd;
    }
    // Buttons of lines not drawn at all (no line of theirs is visible) leave the view too.
    if (m_firstVisibleLine >= last)
        PlaceLineItemButtons(-1, left, 0);

    if (!focused) {
        UpdateScrollBar();
        return;
    }
    int anchor = 0, caret = 0;
    // Read again because UpdateLineLinks may have moved the caret out of a caption while the lines
    // were drawn.
    g_language->GetSelection(&anchor, &caret);
    const int oldLength = m_caretLineLength;
    int caretLine = 0, column = 0;
    LocateCaret(caret + tagLen, &caretLine, &column);
    UpdateCaretLine(caret + tagLen);
    // A caret line of another length means that the text was edited or the caret went to a
    // different line, so the view may follow the caret again after manual scrolling.
    if (m_caretLineLength != oldLength)
        m_userScrolled = 0;
    int caretX = m_caretX;
    const std::string& composition = g_language->m_composition;
    // While the input method composes, the caret is drawn behind the composition. The candidate
    // window goes to where the composition starts and the keystroke window to where it ends, both
    // just below the field.
    if (!composition.empty()) {
        const int cw = GetTextWidth(composition.c_str(), Len(composition), 0, 12, 0);
        caretX += std::max(cw, 2) + 2;
        int sx = left + m_caretX, sy = m_h + 6;
        if (UIWindow* cand = g_windowMgr.GetWindow(kWndCandidate)) {
            LocalToScreen(&sx, &sy);
            cand->Move(sx, sy);
        }
        int kx = left + m_caretX + cw, ky = m_h + 6;
        if (UIWindow* keys = g_windowMgr.GetWindow(kWndKeyStroke)) {
            LocalToScreen(&kx, &ky);
            keys->Move(kx, ky);
        }
    }
    const bool drawn = CaretBlinkPhase() == 0 && IsEditCaretVisible();
    if (drawn) {
        if (m_text.empty())
            TextOut(1, 0, "|", 1, 0, 12, m_textColor, 0);
        else
            TextOut(left + caretX - 2, (caretLine - m_firstVisibleLine) * m_lineHeight, "|", 1, 0, 12,
                    m_textColor, 0);
    }
    if (drawn && !m_userScrolled) {
        const int count = m_lineCount + (caretLine >= m_lineCount ? 1 : 0);
        if (m_movedUp && m_verticalMove && caretLine < m_firstVisibleLine) {
            m_firstVisibleLine = std::min(caretLine, std::max(count - visible, 0));
        } else if (m_movedDown && m_verticalMove && caretLine >= m_firstVisibleLine + visible) {
            m_firstVisibleLine = caretLine >= visible ? caretLine - visible + 1 : 0;
        } else if (!m_verticalMove) {
            m_firstVisibleLine = count > visible ? count - visible : 0;
        }
    }
    UpdateScrollBar();
}

// Called once for each drawn line: it places that line's buttons and parks those of lines outside
// the view off the field. Line -1 matches no button and so only parks.
void UIEditCtrl3::PlaceLineItemButtons(int line, int left, int y) {
    const int last = m_firstVisibleLine + Visible();
    for (auto& row : m_itemLinkRows)
        for (UIItemTagButton* b : row) {
            if (b->m_lineIndex < m_firstVisibleLine || b->m_lineIndex >= last)
                b->Move(-100, -100);
            else if (b->m_lineIndex == line)
                b->Move(left + b->m_xOffset - 1, y);
        }
}

void UIEditCtrl3::UpdateLineLinks(int line, int left, int y) {
    const int last = m_firstVisibleLine + Visible();
    // A link keeps the line where its caption was last found, so one that has scrolled away is
    // moved off the field even though its line is not drawn.
    for (UINaviLinkButton* link : m_links)
        if (link->m_id == kEdit3NaviLinkId &&
            (link->m_lineIndex < m_firstVisibleLine || link->m_lineIndex >= last))
            link->Move(-1000, -1000);
    std::string& drawn = m_drawnLines[static_cast<size_t>(line)];
    // One bracket is enough to go on, since CheckLink must also see a caption that has lost its
    // other bracket.
    if (drawn.find('<') == std::string::npos && drawn.find('>') == std::string::npos)
        return;
    const int tagLen = g_language ? Len(g_language->GetCharsetTag(false)) : 0;
    // Iterates over a copy of the list because CheckLink can delete a link while the loop runs.
    for (UINaviLinkButton* link : std::list<UINaviLinkButton*>(m_links)) {
        if (link->m_id != kEdit3NaviLinkId)
            continue;
        // The text may have changed under this line, so its remaining links wait for the next
        // draw.
        if (CheckLink(link))
            break;
        const std::string caption = LinkCaption(link->GetLinkText());
        const size_t at = drawn.find(caption);
        if (at == std::string::npos)
            continue;
        link->m_lineIndex = line;
        link->Move(left + (at ? GetTextWidth(drawn.c_str(), static_cast<int>(at), 0, 12, 0) : 0) - 1, y);
        if (HasInputFocus() && CaretRulesApply()) {
            // The laid-out text begins with the charset tag; the input's caret does not.
            const int n = LineStart(line) + static_cast<int>(at) - tagLen;
            const int L = Len(caption) - 2;
            int caret = 0;
            g_language->GetSelection(nullptr, &caret);
            // The caret may stand before or behind a caption but not inside it. For an 8-byte
            // caption at 10, positions 11 to 13 jump to 18 and 14 to 17 jump to 10, so stepping in
            // from either side carries the caret across.
            if (n < caret && caret < n + L + 2) {
                caret = caret < n + L / 2 + 1 ? n + L + 2 : n;
                g_language->SetSelection(caret, caret);
            }
        }
        drawn = drawn.substr(0, at) + link->GetLinkText() + drawn.substr(at + caption.size());
    }
}

// ---- messages ----------------------------------------------------------------------------------

int UIEditCtrl3::ScrollLines(int newFirst) {
    const int old = m_firstVisibleLine;
    // Stops DrawText from pulling the view back to the caret; a key press or a caret line of
    // another length ends this.
    m_userScrolled = 1;
    // With 12 lines and 5 visible the first line stays within 0 to 7. The result returned is the
    // number of lines really moved, which is 0 at either end.
    m_firstVisibleLine = std::clamp(newFirst, 0, std::max(m_lineCount - Visible(), 0));
    if (m_scrollBar) {
        m_scrollBar->SetPos(m_firstVisibleLine);
        m_scrollBar->Invalidate();
    }
    Invalidate();
    if (m_parent)
        m_parent->Invalidate();
    return m_firstVisibleLine - old;
}

// The text input has no notion of lines, so Up and Down become a move by a number of bytes. That
// number leads to the character in the neighbouring line closest to the caret's current pixel
// position.
void UIEditCtrl3::MoveVertical(bool up) {
    if (!HasInputFocus())
        return;
    int anchor = 0, caret = 0;
    g_language->GetSelection(&anchor, &caret);
    const std::string tag = g_language->GetCharsetTag(false);
    SyncFromLanguage();
    // Keys may have changed the text since the last draw, so the lines are built again before the
    // caret is located in them.
    Layout(tag + m_text);
    const int tagLen = Len(tag);
    const int n = static_cast<int>(m_wrappedLines.size());
    int line = 0, column = 0;
    LocateCaret(caret + tagLen, &line, &column);
    UpdateCaretLine(caret + tagLen);
    // Going straight back after the opposite move repeats the same byte count, so the caret
    // returns to its exact starting place instead of drifting through rounding to the nearest
    // character. Any caret change in between rules this out.
    const bool reuse =
        m_verticalStep > 0 && caret == m_caretAfterVerticalStep && (up ? m_movedDown : m_movedUp);
    if (up) {
        // A single line has nothing above it, unless it ends in a line break and the caret can
        // stand on the empty line behind it.
        if (n < 2 && !(n == 1 && m_hardBreaks[0]))
            return;
        if (!reuse) {
            const int walked = WalkToX(m_lineAbove, m_caretX);
            // The bytes before the caret plus what lies behind the target in the line above:
            // column 8 under a 20-byte line with target 8 gives a step of 20. On the first line
            // the line above is empty, so the step is just the column.
            m_verticalStep = Len(m_lineAbove) + m_caretColumn - walked;
        }
        g_language->MoveCaretLeft(m_verticalStep);
        m_movedUp = 1;
        m_movedDown = 0;
    } else {
        // Down stops at the last line, unless that ends in a line break; then the step leads onto
        // the empty line behind it. The order of the tests keeps a caret already there from
        // indexing past the flags.
        if (line + 1 >= n && !(line + 1 == n && m_hardBreaks[static_cast<size_t>(line)]))
            return;
        if (!reuse) {
            const int walked = WalkToX(m_lineBelow, m_caretX);
            // The rest of the current line, break bytes included, plus the target offset in the
            // line below.
            m_verticalStep = walked + m_bytesAfterCaret;
        }
        g_language->MoveCaretRight(m_verticalStep);
        m_movedDown = 1;
        m_movedUp = 0;
    }
    // Set only after the move, so the caret was located above under the earlier state. From here
    // on a caret at a wrap stays at the end of its line.
    m_verticalMove = 1;
    g_language->GetSelection(nullptr, &m_caretAfterVerticalStep);
}

int UIEditCtrl3::OnEditKey(int key, intptr_t keyData) {
    // Up and Down themselves arrive here first: they keep the step, so Down right after Up
    // returns to the same byte.
    if (key == plat::VK_UP || key == plat::VK_DOWN)
        return 3;
    // Any other key ends the chance to retrace the last vertical step.
    m_verticalStep = 0;
    if (!HasInputFocus())
        return 3;
    int caret = 0;
    g_language->GetSelection(nullptr, &caret);
    const std::string tag = g_language->GetCharsetTag(false);
    Layout(tag + g_language->m_text);
    const int tagLen = Len(tag);
    int line = 0, column = 0;
    // Cleared before the caret is located, so at a soft wrap it counts as the start of the next
    // line.
    m_verticalMove = 0;
    LocateCaret(caret + tagLen, &line, &column);
    const int n = static_cast<int>(m_wrappedLines.size());
    const bool afterBreak =
        column == 0 && line > 0 && line - 1 < n && m_hardBreaks[static_cast<size_t>(line - 1)];
    const std::string current = line < n ? m_wrappedLines[static_cast<size_t>(line)] : std::string();
    const int textLength = Len(WithoutBreak(current));
    switch (key) {
    // Enter inserts a break of two bytes, "\r\n", so behind a break one extra backspace character
    // is sent to remove the second. Elsewhere this case sends nothing.
    case plat::VK_BACK:
        if (afterBreak)
            g_language->OnCharInput(8, keyData);
        break;
    case plat::VK_END:
        // Stops before the break bytes; the lower limit of 0 covers a caret that is already among
        // them.
        g_language->MoveCaretRight(std::max(textLength - column, 0));
        // Without this a caret at the end of a soft-wrapped line would show at the start of the
        // next one.
        m_verticalMove = 1;
        break;
    case plat::VK_HOME:
        g_language->MoveCaretLeft(column);
        break;
    case plat::VK_LEFT:
        // Crossing a line break takes two steps, one for each of its bytes, so the caret does not
        // stop between them. VK_RIGHT does the same from the end of the line's text.
        if (afterBreak)
            g_language->OnKeyDown(key, keyData);
        g_language->OnKeyDown(key, keyData);
        break;
    case plat::VK_RIGHT:
        if (line < n && m_hardBreaks[static_cast<size_t>(line)] && column == textLength)
            g_language->OnKeyDown(key, keyData);
        g_language->OnKeyDown(key, keyData);
        break;
    case plat::VK_INSERT:
    case plat::VK_DELETE:
    case 'C':
    case 'V':
    case 'X':
        g_language->OnKeyDown(key, keyData);
        break;
    default:
        break;
    }
    return 3;
}

intptr_t UIEditCtrl3::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    // Enter adds a line break here instead of going to the base class, and does nothing without
    // the focus.
    case kMsgEnter:
        if (HasInputFocus())
            g_language->InsertText("\r\n");
        return 0;
    case kMsgScroll:
        return ScrollLines(m_firstVisibleLine + static_cast<int>(a));
    case kMsgPageUp:
        // A page is one line less than the view, so one line of the old page stays visible for
        // orientation.
        return ScrollLines(m_firstVisibleLine - (Visible() - 1));
    case kMsgPageDown:
        return ScrollLines(m_firstVisibleLine + (Visible() - 1));
    case kMsgUp:
    case kMsgDown:
        MoveVertical(msg == kMsgUp);
        return 0;
    case kMsgKeyDown:
        // A key press lets the view follow the caret again after manual scrolling.
        m_userScrolled = 0;
        return OnEditKey(static_cast<int>(a), b);
    default:
        return UIEditCtrl::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIEditCtrl3::OnWheel(int delta) {
    // Three lines for each wheel event whatever the size of delta; a negative delta scrolls down.
    if (m_scrollBarActive)
        SendMsg(m_scrollBar, kMsgScroll, delta < 0 ? 3 : -3, 0, 0, 0);
}
