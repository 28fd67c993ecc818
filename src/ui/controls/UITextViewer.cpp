/*
 * A scrollable text pane breaks added texts into list lines and lays a text button over each link
 * in them. AddText strips the tags, adds the lines, and then has AddLinks search the tagged text
 * again and turn link offsets into a line and an x. PlaceLinkButtons gives the buttons their y
 * after every scroll message, so buttons and lines share m_firstVisible, m_lineHeight and
 * m_extraLines. A click comes back through SendMsg, and as its action may clear this viewer,
 * ClearItems sets the button being clicked aside instead of deleting it.
 */
#include "ui/controls/UITextViewer.h"

#include "3dlib/DC.h"
#include "ui/TextLayout.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITextButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/LinkActions.h"
#include "ui/markup/TagCodec.h"
#include "ui/markup/TagNames.h"
#include "ui/windows/chat/UINewChatWnd.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kDefaultLineBytes = 35;
// Not a width but a marker passed as maxBytes: it selects the plain mode, whose lines are broken
// at kViewerPlainLineBytes.
constexpr int kViewerPlainMode = 138;
constexpr int kViewerPlainLineBytes = 38;
constexpr int kLinkFontHeight = 12;
/// Tip links are cut into pieces of this many bytes when the viewer asks for it.
constexpr int kTipPieceBytes = 32;
/// A button waits here until the viewer places it on its line.
constexpr int kViewerUnplacedY = -100;

int ViewerLen(const std::string& s) { return static_cast<int>(s.size()); }

/// The tag pairs whose markers the shown text drops, in the order the viewer drops them.
constexpr const char* kMarkerPairs[][2] = {
    {tags::kUrl, tags::kUrlEnd},   {tags::kNavi, tags::kNaviEnd},   {tags::kTipbox, tags::kTipboxEnd},
    {tags::kItem, tags::kItemEnd}, {tags::kQuest, tags::kQuestEnd},
};
} // namespace

// The tags find the links in the text, the id tells RunDataLink which kind was clicked, and the
// placement selects the branch in AddLinks.
struct UITextViewer::LinkKind {
    const char* open;
    const char* close;
    int id;
    uint32_t colour, hover;
    enum Placement { ByOffset, LastLine, TipPieces } placement;
};

namespace {
constexpr uint32_t kLinkColour = 0xF4934A, kLinkHover = 0xFF7864;

/// A tip link's display text cut into pieces: the first fits what is left of a 32-byte line
/// after the link's offset, every later one 32 bytes; a piece ends after the last blank inside
/// it, or before a line feed, which begins the next piece. Every piece holds at least one
/// character, so a limit at or below 0 still moves on.
std::vector<std::string> SplitTipPieces(const std::string& d, int offset) {
    std::vector<std::string> pieces;
    const char* begin = d.data();
    const char* end = begin + d.size();
    const char* start = begin;
    const char* brk = nullptr;
    // With offset 28 the first limit is 4, so "go to town" is cut after its blank into "go " and
    // "to town"; the second piece has the full 32 bytes.
    int64_t limit = static_cast<int64_t>(kTipPieceBytes) - offset;
    for (const char* p = begin; p < end;) {
        // Stepping over a character before any test means a line feed that begins a piece is not
        // seen again, so no empty piece can arise.
        p = UICharNext(p, end);
        while (p < end && *p == ' ') {
            ++p;
            brk = p;
        }
        const bool atLineFeed = p < end && *p == '\n';
        if (p - start < limit && !atLineFeed)
            continue;
        // Cuts at the last blank when there is one inside the piece, otherwise right here, even
        // within a word.
        const char* cut = atLineFeed || !brk || brk <= start || brk >= p ? p : brk;
        pieces.emplace_back(start, cut);
        start = cut;
        brk = nullptr;
        limit = kTipPieceBytes;
    }
    if (start < end)
        pieces.emplace_back(start, end);
    return pieces;
}
} // namespace

UITextViewer::UITextViewer() {
    m_lineHeight = 18;
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(18, 2, &r, &g, &b);
    // Opaque, with blue in the higher byte and red in the lowest: r 0x11, g 0x22, b 0x33 give
    // 0xFF332211.
    m_backColor = 0xFF000000u | static_cast<uint32_t>(b & 0xFF) << 16 | static_cast<uint32_t>(g & 0xFF) << 8 |
                  static_cast<uint32_t>(r & 0xFF);
    Invalidate();
}

UITextViewer::~UITextViewer() {
    // The link buttons are children and go with them; retired ones are no longer anyone's.
    for (const auto& button : m_retiredButtons)
        g_windowMgr.ForgetWindowTree(button.get());
}

void UITextViewer::Create(int x, int y, int width, int height, int transparent) {
    UIListBox::Create(x, y, width, height, transparent);
}

void UITextViewer::ClearItems() {
    UIListBox::ClearItems();
    // Buttons retired by an earlier clearing are freed here, before this one retires its own. The
    // window manager must forget them while they still exist.
    for (const auto& button : m_retiredButtons)
        g_windowMgr.ForgetWindowTree(button.get());
    m_retiredButtons.clear();
    for (UITextButton* button : m_linkButtons) {
        // Holding the capture means the button may be inside its own OnLBtnUp, which still uses
        // its members after the parent returns. It is detached without being deleted, and
        // m_retiredButtons takes ownership. With m_parent null it sends no further messages.
        if (g_windowMgr.GetCapture() == button) {
            RemoveChild(button, false);
            button->m_parent = nullptr;
            m_retiredButtons.emplace_back(button);
        } else {
            RemoveChild(button, true);
        }
    }
    m_linkButtons.clear();
    Invalidate();
}

int UITextViewer::GetAllTextLength() const {
    // Summed in 64 bits and held to INT32_MAX, so a huge text cannot wrap to a negative length.
    int64_t total = 0;
    for (const std::string& line : m_items)
        total += static_cast<int64_t>(line.size());
    return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

bool UITextViewer::CopyAllText(char* dst, int len) const {
    if (!dst)
        return false;
    const int total = GetAllTextLength();
    // The caller's buffer is sized from GetAllTextLength: a longer request is held to it.
    int left = len <= 0 ? total : std::min(len, total);
    for (const std::string& line : m_items) {
        if (left <= 0)
            break;
        // The last line copied may be cut: "abc" and "de" with len 4 give "abcd", and with len 9
        // all 5 bytes.
        const int n = std::min(left, ViewerLen(line));
        std::memcpy(dst, line.data(), static_cast<size_t>(n));
        dst += n;
        left -= n;
    }
    return true;
}

intptr_t UITextViewer::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg >= kMsgScroll && msg <= kMsgScrollLast) {
        const int before = m_horzOffset;
        const intptr_t moved = UIListBox::SendMsg(sender, msg, a, b, c, d);
        // The base class has changed m_horzOffset by now, so the difference is the shift: going
        // from 0 to 10 moves the buttons by -10.
        PlaceLinkButtons(before - m_horzOffset);
        return moved;
    }
    switch (msg) {
    case kMsgUp:
    case kMsgDown:
        return ScrollByKey(msg);
    case kMsgAddText: {
        const char* text = reinterpret_cast<const char*>(a);
        AddText(text ? std::string_view(text) : std::string_view(), static_cast<int>(b), static_cast<int>(c),
                static_cast<int>(d));
        return 0;
    }
    case kMsgLinkClick:
        // Senders that are not text buttons are ignored. The parameters belong to the button,
        // which has to stay alive while the link runs, even if that clears this viewer.
        if (auto* button = dynamic_cast<UITextButton*>(sender))
            RunDataLink(static_cast<int>(a), button->m_linkParams);
        return 0;
    default:
        return UIListBox::SendMsg(sender, msg, a, b, c, d);
    }
}

void UITextViewer::AddText(std::string_view text, int maxBytes, int reserve, int wrap,
                           std::string* converted) {
    const int lineBytes = maxBytes != 0 ? maxBytes : kDefaultLineBytes;
    std::vector<std::string> lines;
    auto breakLines = [&](const std::string& shown) {
        // Pixel wrapping leaves 4 pixels of margin and, on request, room for the scroll bar: 300
        // wide with a 13 wide bar leaves 300 - 4 - 15 = 281.
        if (wrap != 0) {
            int width = m_w - 4;
            if (reserve != 0 && m_vertBar)
                width -= m_vertBar->m_w + 2;
            WrapTextToWidth(shown.c_str(), lines, width);
        } else {
            WrapTextToLinesEx(shown.c_str(), lines, lineBytes, reserve != 0);
        }
        for (const std::string& line : lines)
            AddItem(line.c_str());
    };

    // Plain mode ignores `reserve` and `wrap` and makes no link buttons. The flag covers the whole
    // viewer, so the text added last decides how all lines are drawn.
    if (maxBytes == kViewerPlainMode) {
        WrapTextToLines(std::string(text).c_str(), lines, kViewerPlainLineBytes);
        for (const std::string& line : lines)
            AddItem(line.c_str());
        m_bPlainMode = 1;
    } else if (HasDataLinkTag(text)) {
        // This copy keeps its tags, since AddLinks needs them to find the links; only `shown`
        // loses them.
        const std::string conv = UnescapeLineBreaks(text);
        if (converted)
            *converted = conv;
        std::string shown =
            RemoveInfoBlocks(StripItemTags(StripTipboxTags(StripNaviTags(StripUrlTags(conv)))));
        if (g_tagCodec)
            shown = ExpandTextTags(shown);
        // Quest tags go last, after the tag expansion and the navigation formatting. LinkCopy
        // applies matching conversions, and a step changed in only one of the two would shift the
        // link offsets against the lines.
        shown = StripQuestTags(CTagCodec::FormatFirstNaviLink(shown));
        // The lines must be in the list before AddLinks runs, because it finds this text by
        // counting lineCount lines back from the end.
        breakLines(shown);
        const int lineCount = static_cast<int>(lines.size());
        static const LinkKind kinds[] = {
            {tags::kItem, tags::kItemEnd, kLinkItem, kLinkColour, kLinkHover, LinkKind::ByOffset},
            {tags::kUrl, tags::kUrlEnd, kLinkUrl, 0xE6A300, 0xEFB700, LinkKind::LastLine},
            {tags::kNavi, tags::kNaviEnd, kLinkNavi, kLinkColour, kLinkHover, LinkKind::ByOffset},
            {tags::kTipbox, tags::kTipboxEnd, kLinkTipbox, kLinkColour, kLinkHover, LinkKind::TipPieces},
            {tags::kQuest, tags::kQuestEnd, kLinkQuest, kLinkColour, kLinkHover, LinkKind::ByOffset},
        };
        for (const LinkKind& kind : kinds)
            AddLinks(kind, conv, lineCount, wrap == 0);
        m_bPlainMode = 0;
    } else {
        breakLines(std::string(text));
        m_bPlainMode = 0;
    }
    Invalidate();
}

std::string UITextViewer::LinkCopy(const LinkKind& kind, const std::string& text) {
    // Colour codes are dropped because LocateTextOffset counts bytes in lines without them.
    std::string copy = StripColorCodes(text);
    for (const auto& pair : kMarkerPairs)
        if (std::strcmp(pair[0], kind.open) != 0)
            copy = StripTagPair(copy, pair[0], pair[1]);
    if (g_tagCodec)
        copy = ExpandTextTags(copy);
    return CTagCodec::FormatFirstNaviLink(copy);
}

UITextButton* UITextViewer::MakeLinkButton(const LinkKind& kind, const std::string& caption,
                                           const std::string& payload, int line, int x) {
    auto* button = new UITextButton();
    button->SetText(caption.c_str(), kind.colour, 0, kLinkFontHeight, 0, 1);
    // Must follow SetText, which sets the hover colour to the normal one.
    button->m_hoverColor = kind.hover;
    button->m_id = kind.id;
    // Replaces the estimated width by the measured one. ResetSize makes the button 2 wider than
    // the text, so this fit to 1 wider goes through: a 60 pixel caption ends up 61 wide.
    button->FitWidth(GetTextWidth(caption.c_str(), ViewerLen(caption), 0, kLinkFontHeight, 0) + 1,
                     button->m_h);
    button->m_linkParams = SplitLinkPayload(payload);
    // The line is an index into m_items; PlaceLinkButtons works out the y from it on every scroll.
    button->m_data = line;
    button->Move(x, kViewerUnplacedY);
    // The viewer owns the button as a child; m_linkButtons only lists it, so both must be updated
    // together.
    AddChild(button);
    m_linkButtons.push_back(button);
    return button;
}

void UITextViewer::AddLinks(const LinkKind& kind, const std::string& text, int lineCount,
                            bool lineFeedsDropped) {
    const std::string copy = LinkCopy(kind, text);
    std::vector<STextLink> spans;
    ExtractLinks(copy, kind.open, kind.close, spans);
    if (spans.empty())
        return;
    const int firstLine = std::max(Count() - lineCount, 0);
    // Offsets count the text as shown: without information blocks and this kind's tags.
    const std::string shown =
        lineFeedsDropped ? StripTagPair(RemoveInfoBlocks(copy), kind.open, kind.close) : "";
    for (const STextLink& span : spans) {
        int line = 0, x = 0;
        // The lines hold the text less its line feeds: an offset after them moves back by each.
        int lineOffset = span.position;
        if (lineFeedsDropped && span.position > 0)
            lineOffset -= static_cast<int>(std::count(
                shown.begin(),
                shown.begin() + std::min<size_t>(static_cast<size_t>(span.position), shown.size()), '\n'));
        switch (kind.placement) {
        case LinkKind::ByOffset:
            LocateTextOffset(lineOffset, lineCount, &line, &x);
            MakeLinkButton(kind, span.display, span.payload, line, x);
            break;
        case LinkKind::LastLine: {
            const std::string plain = StripUrlTags(RemoveInfoBlocks(copy));
            const int n = std::clamp(span.position, 0, ViewerLen(plain));
            line = std::max(Count() - 1, 0);
            // The width covers all the text before the link, measured as one run, while the line
            // is the last in the list; the two agree for a text of one line.
            x = (n > 0 ? GetTextWidth(plain.c_str(), n, 0, kLinkFontHeight, 0) : 0) + 2 - m_horzOffset;
            MakeLinkButton(kind, span.display, span.payload, line, x);
            break;
        }
        case LinkKind::TipPieces: {
            LocateTextOffset(lineOffset, lineCount, &line, &x);
            if (!m_bSplitTipLinks) {
                MakeLinkButton(kind, span.display, span.payload, line, x);
                break;
            }
            const std::vector<std::string> pieces = SplitTipPieces(span.display, span.position);
            for (size_t i = 0; i < pieces.size(); ++i) {
                if (i == 0) {
                    MakeLinkButton(kind, pieces[i], span.payload, line, x);
                } else {
                    // Later pieces are counted from the text's first line, not from the line the
                    // link starts on, and are held to the last line. Each piece carries the whole
                    // payload, so a click on any of them runs the same link.
                    const int l = std::min(firstLine + static_cast<int>(i), std::max(Count() - 1, 0));
                    MakeLinkButton(kind, pieces[i], span.payload, l, 2);
                }
            }
            break;
        }
        }
    }
    // Scroll messages end in PlaceLinkButtons, which brings the new buttons from kViewerUnplacedY
    // to their rows.
    SendMsg(nullptr, kMsgScroll, 0, 0, 0, 0);
}

void UITextViewer::LocateTextOffset(int offset, int lineCount, int* line, int* x) {
    *line = 0;
    *x = 0;
    int64_t total = 0;
    for (int i = std::max(Count() - lineCount, 0); i < Count(); ++i) {
        const std::string plain = StripColorCodes(m_items[static_cast<size_t>(i)]);
        total += ViewerLen(plain);
        // Strictly greater, so an offset right at a line's end belongs to the start of the next
        // line. An offset past the last line leaves line and x at 0.
        if (total > offset) {
            const int within =
                std::clamp(static_cast<int>(offset - (total - ViewerLen(plain))), 0, ViewerLen(plain));
            *line = i;
            *x = (within > 0 ? GetTextWidth(plain.c_str(), within, 0, kLinkFontHeight, 0) : 0) + 2;
            return;
        }
    }
}

void UITextViewer::PlaceLinkButtons(int horzShift) {
    const int first = m_firstVisible;
    // Must match the row count in OnDraw, or buttons would show beside rows that are not drawn. A
    // height of 100 with 18 per line gives 5 rows, less m_extraLines.
    const int visible = (m_lineHeight > 0 ? m_h / m_lineHeight : 0) - m_extraLines;
    for (UITextButton* button : m_linkButtons) {
        const int line = button->m_data;
        if (line < first || line >= first + visible) {
            button->Activate(false);
            continue;
        }
        button->Activate(true);
        button->Move(button->m_x + horzShift, (line - first) * m_lineHeight + 3);
    }
}

void UITextViewer::OnDraw() {
    ClearBackground(m_backColor);
    // The same rows as the link buttons: the extra lines of an owner take rows off the end.
    const int rows = (m_lineHeight > 0 ? m_h / m_lineHeight : 0) - m_extraLines;
    const int first = std::max(m_firstVisible, 0);
    const int last = std::min(first + rows, Count());
    // A colour set in a line above the view still applies, so it is looked up for the first
    // visible line. The coloured draw calls then take it by address and carry it from line to
    // line.
    uint32_t colour = ColourBefore(first);
    for (int i = first; i < last; ++i) {
        const std::string& line = m_items[static_cast<size_t>(i)];
        const int y = (i - first) * m_lineHeight + 4;
        // An empty line draws nothing but keeps its row, as y comes from the index.
        if (line.empty())
            continue;
        // Plain mode wins over the outline setting, and m_bBoldText has an effect only with
        // outlined text.
        if (m_bPlainMode)
            TextOutOutlined(3, y, line.c_str(), ViewerLen(line), 0x000000, 0xFFFFFF, 0, 12, 0);
        else if (m_bOutlineText)
            TextOutColoredOutlined(3, y, line.c_str(), ViewerLen(line), &colour, m_backColor, 0, 12,
                                   m_bBoldText);
        else
            TextOutColored(3, y, line.c_str(), ViewerLen(line), &colour, 0, 12, false);
    }
}
