/*
 * Turns texts with link spans into list lines with clickable buttons on top. A text message is
 * either wrapped as it is or parsed: FindTagSpans finds the spans, ParseTaggedText replaces them
 * with display text and records byte ranges, and LayoutLines cuts lines and creates one button per
 * non-empty range. Each button remembers its line index in m_data, so lines and buttons must be
 * cleared together. Scroll messages go to the base list first and then move or hide the buttons to
 * match the visible lines. A click comes back as a message and opens the item or starts the route.
 */
#include "ui/controls/UITagListBox.h"

#include "3dlib/DC.h"
#include "3dlib/TextDC.h"
#include "data/tables/ItemTables.h"
#include "platform/window/Input.h"
#include "ui/TextLayout.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/LinkActions.h"
#include "ui/markup/TagCodec.h"
#include "ui/markup/TagNames.h"

#include <algorithm>
#include <cstring>

namespace {
// Shares the mode argument with the byte limit, so a limit of exactly 138 cannot be asked for
// through the message.
constexpr int kPlainMode = 138;
constexpr int kPlainLineBytes = 38;
constexpr int kDefaultLimit = 35;
constexpr int kLineHeight = 18;
constexpr uint32_t kTagColour = 0xF4934A, kTagHover = 0xFF7864;
// A new button waits above the box at this height until RepositionTagButtons gives it its row.
constexpr int kUnplacedY = -100;

int Len(const std::string& s) { return static_cast<int>(s.size()); }

/// A pipe tag ("|" and two hexadecimal digits) at p, recognised only while pipe tags are off.
bool IsPipeTagAt(const char* p) { return HasDisabledCharsetTag(p); }
} // namespace

// ---------------------------------------------------------------- prototypes

void BuildTagPrototypes(std::vector<CTagPrototype>& out) {
    // Spans refer to a prototype by its row here, so the order must not change between finding
    // spans and splitting them.
    out.clear();
    out.emplace_back(kLinkNavi, tags::kNavi, tags::kNaviEnd);
    out.emplace_back(kLinkItem, tags::kItem, tags::kItemEnd);
    out.emplace_back(kLinkItemL, tags::kItemL, tags::kItemLEnd);
}

// Static initialisers in other source files may run before this one and would find the table
// empty, and so no spans.
std::vector<CTagPrototype> g_tagPrototypes = [] {
    std::vector<CTagPrototype> table;
    BuildTagPrototypes(table);
    return table;
}();

// Results are grouped by prototype row, not by place in the text; a caller that walks the text has
// to sort them, as ParseTaggedText does.
std::vector<STagString> FindTagSpans(const std::string& text) {
    std::vector<STagString> spans;
    for (size_t row = 0; row < g_tagPrototypes.size(); ++row) {
        const CTagPrototype& p = g_tagPrototypes[row];
        // An empty opening tag would match at every position, and with an empty closing tag as
        // well the search would never advance.
        if (p.m_opening.empty() || p.m_closing.empty())
            continue;
        size_t consumed = 0;
        while (consumed < text.size()) {
            const size_t s = text.find(p.m_opening, consumed);
            if (s == std::string::npos)
                break;
            // A closing tag in front of the opening one closes nothing: the search for it starts
            // after the opening tag, so a span never ends before it begins.
            const size_t e = text.find(p.m_closing, s + p.m_opening.size());
            if (e == std::string::npos)
                break;
            const size_t end = e + p.m_closing.size();
            spans.emplace_back(static_cast<int32_t>(row), static_cast<int32_t>(s), text.substr(s, end - s));
            // The search goes on after the closing tag, so spans of one row cannot overlap. Spans
            // of different rows still can.
            consumed = end;
        }
    }
    return spans;
}

// Codes that take no budget move the position and the budget's end by the same amount. With limit
// 5, a 7-byte colour code followed by "abcdef" raises the end to 12, and the line takes the code
// and "abcde".
int MeasureLineBytes(const char* p, int remaining, int limit) {
    if (!p)
        return -1;
    // Offsets rather than pointers: a budget beyond the text must not form a pointer past it.
    const int64_t textEnd = std::max(remaining, 0);
    int64_t budgetEnd = limit;
    int64_t s = 0;
    while (s < budgetEnd && s < textEnd) {
        // The line feed counts as part of the line it ends, so the next line starts behind it and
        // no byte is lost.
        if (p[s] == '\n')
            return static_cast<int>(s + 1);
        if (IsColorCode(p + s, p + textEnd)) {
            s += 7;
            budgetEnd += 7;
        } else if (textEnd - s >= 3 && IsPipeTagAt(p + s)) {
            s += 3;
            budgetEnd += 3;
        } else {
            const int64_t step = UICharNext(p + s, p + textEnd) - (p + s);
            // A double-byte character that does not fit the budget ends the line before it.
            if (step <= 0 || s + step > budgetEnd)
                break;
            s += step;
        }
    }
    // A last character may be stepped over beyond the given length, so the result is cut back to
    // the text.
    return static_cast<int>(std::min(s, textEnd));
}

// ---------------------------------------------------------------- UITagButton

std::string UITagButton::GetArg(int i) const {
    if (i < 0 || i >= GetArgCount())
        return {};
    return m_args[static_cast<size_t>(i)];
}

void UITagButton::OnLBtnUp(int x, int y) {
    if (m_disabled)
        return;
    // The high bit says that the key is down at this moment. With Shift held the text button's own
    // release handling is skipped, even when no window has the focus or the item is not
    // identified.
    if (plat::AsyncKeyState(plat::VK_SHIFT) & 0x8000) {
        // The message carries the address of the button's own item, which lasts only as long as
        // the button; clearing the list removes it.
        if (UIWindow* focus = g_windowMgr.GetFocus(); focus && m_item.m_isIdentified)
            focus->SendMsg(nullptr, kMsgOfferItem, reinterpret_cast<intptr_t>(&m_item), 0, 0, 0);
        // The press took the capture: it is given back here too, or the button would keep
        // every mouse event.
        if (g_windowMgr.GetCapture() == this) {
            m_state = 0;
            Invalidate();
            g_windowMgr.ReleaseCapture();
        }
        return;
    }
    UITextButton::OnLBtnUp(x, y);
}

// ---------------------------------------------------------------- UITagListBox

UITagListBox::UITagListBox() {
    m_lineHeight = kLineHeight;
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(18, 2, &r, &g, &b);
    m_backRed = static_cast<uint32_t>(r);
    m_backGreen = static_cast<uint32_t>(g);
    m_backBlue = static_cast<uint32_t>(b);
    m_subclassFlag = 0;
}

UITagListBox::~UITagListBox() = default; // the buttons are children and go with them

// Adds the line as it stands. Spans are parsed only through AddTaggedText.
void UITagListBox::AddItem(const char* text) { UIListBox::AddItem(text); }

void UITagListBox::ClearItems() {
    UIListBox::ClearItems();
    // The buttons hold indexes into the lines just cleared, so they have to go too, and the
    // pointer list is emptied before anything can use it again.
    for (UITagButton* button : m_tagButtons)
        RemoveChild(button, true);
    m_tagButtons.clear();
    Invalidate();
}

// Red is the lowest byte: 0x00102030 gives red 0x30, green 0x20 and blue 0x10. OnDraw puts them
// together in the same order.
void UITagListBox::SetBackColor(uint32_t colour) {
    m_backRed = colour & 0xFF;
    m_backGreen = colour >> 8 & 0xFF;
    m_backBlue = colour >> 16 & 0xFF;
    Invalidate();
}

intptr_t UITagListBox::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg >= kMsgScroll && msg <= kMsgScrollLast) {
        // The base list has to scroll first, because the buttons are placed from the first visible
        // line that it sets.
        UIListBox::SendMsg(sender, msg, a, b, c, d);
        RepositionTagButtons();
        return 0;
    }
    switch (msg) {
    case kMsgUp:
    case kMsgDown:
        return ScrollByKey(msg);
    case kMsgAddText:
        OnTextMessage(reinterpret_cast<const char*>(a), static_cast<int>(b), static_cast<int>(c),
                      static_cast<int>(d));
        return 0;
    case kMsgLinkClick:
        // A sender that is not a tag button becomes null in the cast, and OnTagClick ignores it.
        OnTagClick(static_cast<int>(a), dynamic_cast<UITagButton*>(sender));
        return 0;
    default:
        return UIListBox::SendMsg(sender, msg, a, b, c, d);
    }
}

// Plain mode and pixel wrapping add lines without parsing spans, so they create no buttons. The
// drawing flag set here holds for the whole list: the latest text decides how earlier lines are
// drawn too.
void UITagListBox::OnTextMessage(const char* text, int mode, int reserve, int wrap) {
    const char* t = text ? text : "";
    std::vector<std::string> lines;
    if (mode == kPlainMode) {
        WrapTextToLines(t, lines, kPlainLineBytes);
        for (const std::string& line : lines)
            UIListBox::AddItem(line.c_str());
        m_subclassFlag = 1;
    } else if (wrap != 0) {
        int width = m_w - 4;
        // Keeps room for the scroll bar on request: a box 200 wide leaves 196, and a bar 12 wide
        // brings that down to 182.
        if (reserve != 0 && m_vertBar)
            width -= m_vertBar->m_w + 2;
        WrapTextToWidth(t, lines, width);
        for (const std::string& line : lines)
            UIListBox::AddItem(line.c_str());
        m_subclassFlag = 0;
    } else {
        AddTaggedText(t, mode != 0 ? mode : kDefaultLimit);
        m_subclassFlag = 0;
    }
    Invalidate();
}

void UITagListBox::AddTaggedText(const std::string& text, int limit) {
    // Lines are zero-terminated texts: what follows a zero byte could not be shown.
    std::vector<STagInfoV2> tags;
    // Without a zero byte, find returns npos and substr takes the whole text.
    const std::string shown = ParseTaggedText(text.substr(0, text.find('\0')), tags);
    LayoutLines(shown, tags, limit);
}

// Builds the shown text and gives each tag its byte range in it, not in the source. If "ab", a
// span displaying "X" and "cd" follow each other, the result is "abXcd" with the tag at 2 to 3.
std::string UITagListBox::ParseTaggedText(const std::string& text, std::vector<STagInfoV2>& tags) {
    std::vector<STagString> spans = FindTagSpans(text);
    if (spans.empty())
        return text;
    // The spans arrive grouped by row, while the loop below needs them in text order. The stable
    // sort lets the earlier prototype row win when two start at the same byte.
    std::stable_sort(spans.begin(), spans.end(),
                     [](const STagString& a, const STagString& b) { return a.m_position < b.m_position; });
    std::string shown;
    size_t cursor = 0;
    for (const STagString& span : spans) {
        const size_t position = static_cast<size_t>(span.m_position);
        // A span that begins inside the previous one (spans of two kinds that overlap or nest)
        // is left as the characters it is part of.
        if (position < cursor)
            continue;
        shown.append(text, cursor, position - cursor);
        const int32_t start = Len(shown);
        std::string display, payload;
        // A malformed span gives an empty display: it vanishes from the shown text, and its empty
        // range gets no button later.
        SplitTagSpan(span.m_span, span.m_row, display, payload);
        shown += display;
        tags.emplace_back(g_tagPrototypes[static_cast<size_t>(span.m_row)].m_kindId, start, Len(shown),
                          display, payload);
        cursor = position + span.m_span.size();
    }
    if (cursor < text.size())
        shown.append(text, cursor, std::string::npos);
    return shown;
}

// ITEML spans hold only an encoded payload, and the name is looked up from it. The other kinds
// carry their display text first and the payload in an info block after it.
void UITagListBox::SplitTagSpan(const std::string& span, int row, std::string& display,
                                std::string& payload) {
    display.clear();
    payload.clear();
    if (span.empty() || row < 0 || static_cast<size_t>(row) >= g_tagPrototypes.size())
        return;
    const CTagPrototype& p = g_tagPrototypes[static_cast<size_t>(row)];
    const size_t open = span.find(p.m_opening);
    const size_t close = span.rfind(p.m_closing);
    // The closing tag must start at or after the end of the opening one; otherwise the length
    // taken below would wrap around.
    if (open == std::string::npos || close == std::string::npos || close < open + p.m_opening.size())
        return;
    const size_t inner = open + p.m_opening.size();
    if (p.m_kindId == kLinkItemL) {
        payload = span.substr(inner, close - inner);
        ItemLinkFields fields;
        CTagCodec::DecodeItemLinkPayload(payload, fields);
        // A payload too short to decode names no item: the brackets show with nothing between.
        const std::string name = fields.empty() ? std::string() : GetItemLinkName(fields[2]);
        // The brackets around the name are the first and last characters of the span itself.
        display = span.front() + name + span.back();
        return;
    }
    const size_t i = span.find(tags::kInfo, inner);
    const size_t j = i == std::string::npos ? i : span.find(tags::kInfoEnd, i);
    // Without a complete info block in front of the closing tag both results stay empty, so not
    // even the display text is shown.
    if (i == std::string::npos || j == std::string::npos || j > close)
        return;
    display = span.substr(inner, i - inner);
    const size_t from = i + std::strlen(tags::kInfo);
    payload = span.substr(from, j - from);
}

std::string UITagListBox::GetItemLinkName(int itemId) {
    const ITEM_DESC& desc = FindItemDesc(itemId);
    return desc.identifiedName ? desc.identifiedName : "";
}

// Cuts the shown text into consecutive lines without dropping a byte. LocateTag relies on this,
// since it finds a tag by adding up line lengths.
void UITagListBox::LayoutLines(const std::string& shown, const std::vector<STagInfoV2>& tags, int limit) {
    const int first = Count();
    const int length = Len(shown);
    int pos = 0;
    while (pos < length) {
        const int n = MeasureLineBytes(shown.c_str() + pos, length - pos, limit);
        int end = pos + std::max(n, 0);
        // A line that would end inside a tag ends before it instead. With limit 35 and a tag at 30
        // to 40, the line stops at 30 and the tag opens the next one. Tags do not overlap, so at
        // most one can be cut.
        for (const STagInfoV2& tag : tags)
            if (tag.m_start < end && end < tag.m_end) {
                end = tag.m_start;
                break;
            }
        if (end <= pos) {
            // Not one byte fits before a tag or within the budget: a tag at the line's start takes
            // a line of its own, other text one character, so the layout always moves on.
            const STagInfoV2* at = nullptr;
            for (const STagInfoV2& tag : tags)
                if (tag.m_start == pos && tag.m_end > pos) {
                    at = &tag;
                    break;
                }
            end = at ? at->m_end
                     : static_cast<int>(UICharNext(shown.c_str() + pos, shown.c_str() + length) -
                                        shown.c_str());
            // Guarantees at least one byte of progress and no end past the text, so the loop
            // finishes whatever the limit is.
            end = std::clamp(end, pos + 1, length);
        }
        UIListBox::AddItem(shown.substr(static_cast<size_t>(pos), static_cast<size_t>(end - pos)).c_str());
        pos = end;
    }
    // Buttons come after all lines are added, because LocateTag counts back from the end of the
    // list by the number of new lines.
    for (const STagInfoV2& tag : tags)
        CreateTagButton(tag, Count() - first);
    // Goes through the box's own scroll handling, which ends in RepositionTagButtons and moves the
    // new buttons from their waiting place to their rows.
    SendMsg(nullptr, kMsgScroll, 0, 0, 0, 0);
}

void UITagListBox::CreateTagButton(const STagInfoV2& tag, int linesAdded) {
    if (tag.m_display.empty())
        return;
    auto* button = new UITagButton();
    button->SetText(tag.m_display.c_str(), kTagColour, 0, 12, 0, 1);
    button->FitWidth(GetTextWidth(tag.m_display.c_str(), 0, 0, 12, 0) + 1, button->m_h);
    button->m_hoverColor = kTagHover;
    button->m_id = tag.m_kindId;
    SetTagButtonData(button, tag.m_payload, tag.m_kindId);
    int line = 0, x = 0;
    LocateTag(tag.m_start, linesAdded, &line, &x);
    // This is the index in the whole list, not the visible row, so it stays valid while scrolling.
    button->m_data = line;
    button->Move(x, kUnplacedY);
    AddChild(button);
    m_tagButtons.push_back(button);
}

// Walks the newly added lines, summing their bytes. For lines of 20 and 15 bytes, start 24 falls
// in the second at offset 24 - 20 = 4; start 20 also belongs to the second, at offset 0. If no
// line holds the start, both results stay 0.
void UITagListBox::LocateTag(int start, int linesAdded, int* line, int* x) {
    *line = 0;
    *x = 0;
    int64_t sum = 0;
    for (int i = std::max(Count() - linesAdded, 0); i < Count(); ++i) {
        const std::string& text = m_items[static_cast<size_t>(i)];
        sum += Len(text);
        if (start < sum) {
            const int offset = static_cast<int>(start - (sum - Len(text)));
            // Colour codes and pipe tags take bytes but no width, so they are removed before the
            // text in front of the tag is measured.
            const std::string prefix = VisiblePrefix(text, offset);
            *line = i;
            *x = (prefix.empty() ? 0 : GetTextWidth(prefix.c_str(), 0, 0, 12, 0)) + 2;
            return;
        }
    }
}

// Codes are recognised only when they lie completely within the first n bytes; one cut off by n is
// kept as ordinary characters.
std::string UITagListBox::VisiblePrefix(const std::string& line, int n) {
    const int end = std::clamp(n, 0, Len(line));
    std::string out;
    for (int i = 0; i < end;) {
        if (IsColorCode(line.c_str() + i, line.c_str() + end)) {
            i += 7;
        } else if (end - i >= 3 && IsPipeTagAt(line.c_str() + i)) {
            i += 3;
        } else {
            out += line[static_cast<size_t>(i)];
            ++i;
        }
    }
    return out;
}

// An empty payload leaves the button as constructed, with a cleared item and no arguments.
void UITagListBox::SetTagButtonData(UITagButton* button, const std::string& payload, int kindId) {
    if (!button || payload.empty())
        return;
    switch (kindId) {
    case kLinkNavi:
        button->m_args = SplitLinkPayload(payload);
        break;
    case kLinkItem:
        button->m_args = SplitLinkPayload(payload);
        // The item is built from the arguments, so they have to be split first.
        FillItemFromLinkArgs(button->m_args, button->m_item);
        break;
    case kLinkItemL: {
        ItemLinkFields fields;
        CTagCodec::DecodeItemLinkPayload(payload, fields);
        CTagCodec::BuildItemFromLinkPayload(fields, button->m_item);
        break;
    }
    default:
        break;
    }
}

void UITagListBox::RepositionTagButtons() {
    const int rows = m_lineHeight > 0 ? m_h / m_lineHeight : 0;
    const int first = m_firstVisible;
    for (UITagButton* button : m_tagButtons) {
        const int line = button->m_data;
        if (line < first || line >= first + rows) {
            button->Activate(false);
            continue;
        }
        button->Activate(true);
        button->Move(button->m_x, (line - first) * m_lineHeight + 3);
    }
}

void UITagListBox::OnTagClick(int kindId, UITagButton* button) {
    if (!button)
        return;
    switch (kindId) {
    case kLinkItem:
    case kLinkItemL:
        ShowItemDescription(button->m_item);
        break;
    case kLinkNavi:
        RunNaviLink(button->m_args);
        break;
    default:
        break;
    }
}

// Uses the same row count as RepositionTagButtons, so text and buttons cover the same lines; a
// change to one needs the same change in the other.
void UITagListBox::OnDraw() {
    ClearBackground((m_backBlue & 0xFF) << 16 | (m_backGreen & 0xFF) << 8 | (m_backRed & 0xFF));
    const int rows = m_lineHeight > 0 ? m_h / m_lineHeight : 0;
    const int first = std::max(m_firstVisible, 0);
    const int last = std::min(first + rows, Count());
    // Lines above the view are not drawn, so the colour in force at the first visible line is
    // fetched here. It is then passed by address from line to line, which lets a colour carry on
    // into the next.
    uint32_t colour = ColourBefore(first);
    for (int i = first; i < last; ++i) {
        const std::string& line = m_items[static_cast<size_t>(i)];
        if (line.empty())
            continue;
        const int y = m_lineHeight * (i - first) + 4;
        // Outlined lines use fixed colours and leave the running colour alone.
        if (m_subclassFlag == 1)
            TextOutOutlined(3, y, line.c_str(), Len(line), 0x000000, 0xFFFFFF, 0, 12, 0);
        else
            TextOutColored(3, y, line.c_str(), Len(line), &colour, 0, 12, false);
    }
}
