/*
 * Keeps a chat history of wrapped lines, with item and navigation links as child buttons laid over
 * the text. AddLine sends a text down the item link, navigation link or plain path; m_items,
 * m_lineColours and m_extraTexts must grow and shrink together, since one line index serves all
 * three. StoreRawLine separately keeps unwrapped messages, from which Rewrap rebuilds the lines
 * when the width or the stored set changes. Each link button remembers its line and x offset:
 * dropping old lines shifts or removes it, and DrawLines places it while drawing. Both stores give
 * up their oldest half on reaching kMaxLines.
 */
#include "ui/controls/UIChatHisBox.h"

#include "3dlib/DC.h"
#include "app/ClientInfo.h"
#include "data/DataHooks.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/UINaviLinkButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/markup/ItemLinkText.h"
#include "ui/markup/TagCodec.h"
#include "ui/markup/TagNames.h"

#include <algorithm>

namespace {
constexpr int kNaviLinkId = 415;
// A caption containing this message belongs to an item whose creator's name is not known yet.
constexpr int kPlaceholderNameMsg = 581;
/// A message is kept whole only up to this many lines.
constexpr size_t kMaxMessageLines = 23;

int HisLen(const std::string& s) { return static_cast<int>(s.size()); }
} // namespace

UIChatHisBox::UIChatHisBox() {
    m_lineHeight = 14;
    // Reserves for the usual limit. The limit is tested before a message is added, so one message
    // of several lines can still exceed it.
    m_items.reserve(kMaxLines);
    m_lineColours.reserve(kMaxLines);
    m_extraTexts.reserve(kMaxLines);
    m_storedTexts.reserve(kMaxLines);
    m_storedColours.reserve(kMaxLines);
    m_storedExtras.reserve(kMaxLines);
}

UIChatHisBox::~UIChatHisBox() = default; // the buttons are children

UIScrollBar* UIChatHisBox::MakeVertBar() { return new UIScrollBar2(); }
UIScrollBar* UIChatHisBox::MakeHorzBar() { return new UIScrollBar2(); }

void UIChatHisBox::Create(int x, int y, int width, int height, int) {
    UIListBox::Create(x, y, width, height, 1);
}

void UIChatHisBox::SetShow(int flag) {
    m_show = flag;
    if (flag)
        Invalidate();
}

// ---- lines -------------------------------------------------------------------------------------

void UIChatHisBox::AddLine(const char* text, uint32_t colour, const char* extra) {
    const std::string t = text ? text : "";
    const int visible = Visible();
    // Taken before anything is added or dropped, so that a user who has scrolled up keeps the
    // position. With 50 lines and 10 visible the bottom is 40; without a scroll bar the view
    // counts as being at the bottom.
    const bool atBottom = !m_vertBarNeeded || m_firstVisible == Count() + m_extraLines - visible;
    if (Count() >= kMaxLines) {
        // Computed once, because DropOldestLines changes Count; buttons and lines must shift by
        // the same number.
        const int half = Count() / 2;
        DropOldestNaviLinks(half);
        DropOldestItemLinks(half);
        DropOldestLines(half);
    }
    // Adds the colour and extra text for the first line of the message; AddMessageLines adds those
    // of any further lines.
    m_extraTexts.emplace_back(extra ? extra : "");
    m_lineColours.push_back(colour);
    // Item links are tested first, so a text holding both kinds takes the item path.
    if (HasItemLinkTag(t))
        AddItemLinkLine(t, colour);
    else if (CTagCodec::HasLinkTag(t))
        AddNaviLinkLine(t, colour);
    else
        UIListBox::AddItem(t.c_str());
    // The bar may have become necessary through this very line; atBottom was then true, so the
    // view moves on to the newest line.
    if (m_vertBarNeeded && atBottom) {
        m_firstVisible = std::max(Count() + m_extraLines - visible, 0);
        if (m_vertBar) {
            m_vertBar->SetPos(m_firstVisible);
            m_vertBar->Invalidate();
        }
    }
    Invalidate();
}

void UIChatHisBox::AddWrappedText(const char* text, uint32_t colour, const char* extra) {
    const std::string t = text ? text : "";
    // Wrapping raw text could cut a tag in two, so linked text goes on whole and is wrapped after
    // its tags have become display text.
    if (CTagCodec::HasLinkTag(t)) {
        AddLine(t.c_str(), colour, extra);
        return;
    }
    std::vector<std::string> lines;
    WrapTextToWidth(t.c_str(), lines, m_w - 16);
    // Each wrapped line carries the extra text, whereas in a link message just the first line
    // does.
    for (const std::string& l : lines)
        AddLine(l.c_str(), colour, extra);
}

void UIChatHisBox::StoreRawLine(const char* text, uint32_t colour, const char* extra) {
    // Dropping rebuilds the shown lines from the stored ones before this text is stored. Call this
    // before AddLine or AddWrappedText, or a line just shown would vanish in the rebuild.
    if (static_cast<int>(m_storedTexts.size()) >= kMaxLines)
        DropOldestStored();
    m_storedTexts.emplace_back(text ? text : "");
    m_storedColours.push_back(colour);
    m_storedExtras.emplace_back(extra ? extra : "");
}

// The stored raw messages are left alone, which lets Rewrap start with this call.
void UIChatHisBox::ClearItems() {
    UIListBox::ClearItems();
    m_lineColours.clear();
    m_extraTexts.clear();
    // Buttons of lines that are gone would stay as children, never placed again.
    RemoveLinkButtons();
}

void UIChatHisBox::RemoveLinkButtons() {
    for (auto& row : m_itemLinkRows)
        for (UIItemTagButton* b : row)
            RemoveChild(b, true);
    // Cleared right after the removal, so no row keeps a pointer to a removed child.
    m_itemLinkRows.clear();
    for (auto& row : m_naviLinkRows)
        for (UINaviLinkButton* b : row)
            RemoveChild(b, true);
    m_naviLinkRows.clear();
}

void UIChatHisBox::Rewrap() {
    ClearItems();
    // Adding lines does not touch the stored lists, so the loop and the reference t stay valid.
    for (size_t i = 0; i < m_storedTexts.size(); ++i) {
        const std::string& t = m_storedTexts[i];
        const char* extra = i < m_storedExtras.size() ? m_storedExtras[i].c_str() : "";
        const uint32_t colour = i < m_storedColours.size() ? m_storedColours[i] : 0;
        if (t.find(tags::kItemL) != std::string::npos)
            AddLine(t.c_str(), colour, extra);
        else
            AddWrappedText(t.c_str(), colour, extra);
    }
    UpdateScrollBars();
}

void UIChatHisBox::Resize(int cx, int cy) {
    UIListBox::Resize(cx, cy);
    // A resize moves the view to the newest lines, even if the user had scrolled up.
    m_firstVisible = m_vertBarNeeded ? std::max(Count() + m_extraLines - Visible(), 0) : 0;
    if (m_vertBar) {
        m_vertBar->SetPos(m_firstVisible);
        m_vertBar->Move(cx - kBarThickness, 0);
    }
}

void UIChatHisBox::Resize(int cx, int cy, bool rewrap) {
    // Read before Resize changes m_w. Line breaks depend on the width alone, so a change of height
    // needs no rewrap.
    const int oldWidth = m_w;
    Resize(cx, cy);
    if (rewrap && cx != oldWidth)
        Rewrap();
}

void UIChatHisBox::CopyStoredLines(const UIChatHisBox& other) {
    // Copies the raw messages, not the wrapped lines, because this box may have another width.
    m_storedTexts = other.m_storedTexts;
    m_storedColours = other.m_storedColours;
    m_storedExtras = other.m_storedExtras;
    Rewrap();
}

void UIChatHisBox::LayoutItemLinks(const std::string&) {
    const std::string placeholder = GetMsgString(kPlaceholderNameMsg);
    for (auto& row : m_itemLinkRows)
        for (UIItemTagButton* b : row) {
            const std::string caption = b->GetCaption();
            if (!placeholder.empty() && caption.find(placeholder) != std::string::npos)
                continue;
            if (b->m_lineIndex < 0 || b->m_lineIndex >= Count())
                continue;
            const std::string& line = m_items[static_cast<size_t>(b->m_lineIndex)];
            const size_t at = line.find(caption);
            if (at != std::string::npos)
                b->m_xOffset =
                    (at ? GetTextWidth(line.c_str(), static_cast<int>(at), 0, 12, 0) : 0) - m_horzOffset;
        }
    // The rebuilt captions take the creators' names that are known by now.
    Rewrap();
}

// Returns null both for an index out of range, such as -1 for no selection, and for an empty text.
// The pointer is good until the lines change.
const char* UIChatHisBox::GetExtraText(int line) const {
    if (line < 0 || line >= static_cast<int>(m_extraTexts.size()) ||
        m_extraTexts[static_cast<size_t>(line)].empty())
        return nullptr;
    return m_extraTexts[static_cast<size_t>(line)].c_str();
}

// ---- dropping the oldest half ------------------------------------------------------------------

void UIChatHisBox::DropOldestLines(int half) {
    auto cut = [half](auto& v) {
        v.erase(v.begin(), v.begin() + std::min<size_t>(static_cast<size_t>(half), v.size()));
    };
    // All three lists lose the same number of entries, so an index still means the same line in
    // each.
    cut(m_items);
    cut(m_lineColours);
    cut(m_extraTexts);
    if (m_selected >= 0)
        m_selected = m_selected >= half ? m_selected - half : -1;
    UpdateScrollBars();
}

namespace {
/// Moves link buttons up by the dropped line count; buttons whose line is gone are removed.
template <class Rows, class Remove> void DropOldestLinkRows(Rows& rows, int half, Remove remove) {
    for (auto row = rows.begin(); row != rows.end();) {
        for (auto it = row->begin(); it != row->end();) {
            (*it)->m_lineIndex -= half;
            if ((*it)->m_lineIndex < 0) {
                // The child is removed while the row still holds its pointer; the entry is erased
                // afterwards.
                remove(*it);
                it = row->erase(it);
            } else {
                ++it;
            }
        }
        row = row->empty() ? rows.erase(row) : std::next(row);
    }
}
} // namespace

void UIChatHisBox::DropOldestItemLinks(int half) {
    DropOldestLinkRows(m_itemLinkRows, half, [this](auto* button) { RemoveChild(button, true); });
}

void UIChatHisBox::DropOldestNaviLinks(int half) {
    DropOldestLinkRows(m_naviLinkRows, half, [this](auto* button) { RemoveChild(button, true); });
}

void UIChatHisBox::DropOldestStored() {
    // Fixed before the first cut, so all three lists lose the same number of messages.
    const size_t half = m_storedTexts.size() / 2;
    auto cut = [half](auto& v) { v.erase(v.begin(), v.begin() + std::min(half, v.size())); };
    cut(m_storedTexts);
    cut(m_storedColours);
    cut(m_storedExtras);
    Rewrap();
}

// ---- link lines --------------------------------------------------------------------------------

std::vector<std::string> UIChatHisBox::WrapLinkText(const std::string& text) {
    std::vector<std::string> lines;
    WrapTextToWidth(text.c_str(), lines, m_w - 16);
    return lines;
}

// Repairs wrapped lines so that a link in angle brackets stays on one line, where its button can
// be found. A bracket left open at a line's end moves down to the next line; if that makes the
// next line too wide, it is wrapped again on its own turn. The work stops once there are more than
// kMaxMessageLines lines.
void UIChatHisBox::KeepLinksWhole(std::vector<std::string>& lines) {
    const int width = m_w - 16;
    for (size_t i = 0; i < lines.size() && lines.size() <= kMaxMessageLines; ++i) {
        if (GetTextWidth(lines[i].c_str(), HisLen(lines[i]), 0, 12, 0) > width) {
            std::vector<std::string> pieces;
            WrapTextToWidth(lines[i].c_str(), pieces, width);
            if (pieces.size() > 1) {
                lines[i] = pieces.front();
                const bool joinLast = i + 1 < lines.size();
                // The last piece flows into the following line instead of standing alone. Three
                // pieces with a line after them keep the first here, insert the second and prepend
                // the third to that line.
                if (joinLast)
                    lines[i + 1].insert(0, pieces.back());
                const size_t middle = joinLast ? pieces.size() - 1 : pieces.size();
                lines.insert(lines.begin() + static_cast<long>(i) + 1, pieces.begin() + 1,
                             pieces.begin() + static_cast<long>(middle));
            }
        }
        if (i + 1 >= lines.size())
            break;
        std::string& line = lines[i];
        const size_t gt = line.rfind('>');
        // Looks for a '<' after the last '>', which is a bracket still open at the end. "see <Red
        // Po" and "tion> now" become "see " and "<Red Potion> now".
        const size_t lt = line.find('<', gt == std::string::npos ? 0 : gt + 1);
        if (lt != std::string::npos && lines[i + 1].find('>') != std::string::npos) {
            lines[i + 1].insert(0, line.substr(lt));
            line.resize(lt);
        }
    }
}

void UIChatHisBox::AddMessageLines(const std::vector<std::string>& lines, uint32_t colour) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) {
            m_lineColours.push_back(colour);
            m_extraTexts.emplace_back();
        }
        UIListBox::AddItem(lines[i].c_str());
    }
}

void UIChatHisBox::AddItemLinkLine(const std::string& text, uint32_t colour) {
    // Without both an opening and a closing tag there is no link to build, and the text is added
    // as one unwrapped line.
    if (text.find(tags::kItemL) == std::string::npos || text.find(tags::kItemLEnd) == std::string::npos) {
        UIListBox::AddItem(text.c_str());
        return;
    }
    std::vector<std::string> lines = WrapLinkText(ExpandItemLinks(this, text));
    KeepLinksWhole(lines);
    if (lines.empty())
        lines.emplace_back();

    // The decodable links in text order, each looked for in the lines from where the last ended.
    const std::string placeholder = GetMsgString(kPlaceholderNameMsg);
    // The message's lines are added at the very end, so Count is still the index its first line
    // will get.
    const int base = Count();
    std::string rest = text, payload;
    size_t position = 0, line = 0, from = 0;
    while (FindItemLinkSpan(rest, payload, position, text)) {
        // The unread tail gives the offset: a text of 80 characters with 30 left means position
        // 50. It is updated before the tests below, so a skipped link does not stop the scan.
        position = text.size() - rest.size();
        if (payload.empty())
            continue;
        ItemLinkFields fields;
        CTagCodec::DecodeItemLinkPayload(payload, fields);
        CItemRecord item;
        if (!CTagCodec::BuildItemFromLinkPayload(fields, item))
            continue;
        const std::string name = item.GetDisplayName();
        const std::string caption = MakeItemLinkCaption(this, name);
        // line and from carry over between links, so two equal captions get separate places. A
        // caption broken over two lines would not be found, which is why KeepLinksWhole ran first.
        for (; line < lines.size(); ++line, from = 0) {
            const size_t at = lines[line].find(caption, from);
            if (at == std::string::npos)
                continue;
            auto* b = new UIItemTagButton();
            b->SetText(caption.c_str(), kLinkColour, 0, 12, 0, 0);
            b->m_hoverColor = kLinkColour;
            b->SetToolTip(name.c_str());
            b->m_id = UIItemTagCtrl::kTagButtonId;
            b->m_item.Assign(item);
            b->FitWidth(GetTextWidth(caption.c_str(), HisLen(caption), 0, 12, 0) + 1, 14);
            b->m_lineIndex = base + static_cast<int32_t>(line);
            // The width of the text before the caption. A position of 0 is handled apart, because
            // a length of 0 is also how whole strings are measured.
            b->m_xOffset =
                (at ? GetTextWidth(lines[line].c_str(), static_cast<int>(at), 0, 12, 0) : 0) - m_horzOffset;
            if (!placeholder.empty() && caption.find(placeholder) != std::string::npos)
                b->m_creatorId = (static_cast<uint32_t>(item.m_slot[2]) & 0xFFFF) |
                                 static_cast<uint32_t>(item.m_slot[3]) << 16;
            AddChild(b);
            m_itemLinkRows.push_back({b});
            from = at + caption.size();
            break;
        }
    }
    AddMessageLines(lines, colour);
}

void UIChatHisBox::AddNaviLinkLine(const std::string& text, uint32_t colour) {
    const std::string display = CTagCodec::FormatFirstNaviLink(text);
    std::vector<std::string> lines = WrapLinkText(display);
    KeepLinksWhole(lines);
    if (lines.empty())
        lines.emplace_back();
    const size_t open = text.find(tags::kNaviL);
    // The end tag is searched for from the opening tag on, so one standing earlier does not count.
    if (open != std::string::npos && text.find(tags::kNaviLEnd, open) != std::string::npos) {
        const std::string span = CTagCodec::ExtractFirstNaviLink(text);
        const std::string full = CTagCodec::FormatNaviLinkText(span, true);
        const std::string plain = CTagCodec::FormatNaviLinkText(span, false);
        std::string cut;
        // The button's text is limited to half the box width, and the brackets are added after the
        // cut. A shortened text gets the whole one as its tool tip.
        FitTextToWidthW(cut, plain.c_str(), m_w / 2);
        const std::string caption = "<" + cut + ">";
        // The shown text sits where the span stood: after the same text before it.
        for (size_t line = 0; line < lines.size(); ++line) {
            // The full form is searched for because that is what stands in the line; the caption
            // may be shortened and not occur there. The first match gets the button.
            const size_t at = lines[line].find(full);
            if (at == std::string::npos)
                continue;
            auto* b = new UINaviLinkButton();
            b->SetText(caption.c_str(), kLinkColour, 0, 12, 0, 0);
            b->m_hoverColor = kLinkColour;
            if (cut != plain)
                b->SetToolTip(plain.c_str());
            b->m_id = kNaviLinkId;
            b->m_linkText = span;
            b->FitWidth(GetTextWidth(caption.c_str(), HisLen(caption), 0, 12, 0) + 1, 14);
            // Count does not include this message yet, so adding the line's position gives its
            // final index.
            b->m_lineIndex = Count() + static_cast<int32_t>(line);
            b->m_xOffset =
                (at ? GetTextWidth(lines[line].c_str(), static_cast<int>(at), 0, 12, 0) : 0) - m_horzOffset;
            AddChild(b);
            m_naviLinkRows.push_back({b});
            break;
        }
    }
    AddMessageLines(lines, colour);
}

// ---- mouse and drawing -------------------------------------------------------------------------

void UIChatHisBox::OnLBtnDown(int x, int y) { m_selected = LineAt(x, y); }

void UIChatHisBox::OnLBtnDblClk(int, int) {
    const char* extra = GetExtraText(m_selected);
    // The message carries a raw pointer into m_extraTexts, so a receiver that wants to keep the
    // text must copy it.
    if (m_selected >= 0 && m_selected < Count() && extra && m_parent)
        m_parent->SendMsg(this, kMsgControl, kDoubleClickId, reinterpret_cast<intptr_t>(extra), 0, 0);
}

void UIChatHisBox::PlaceItemLinkButtons(int line, int row) {
    const int first = m_firstVisible;
    // The same range as in DrawLines; the two must change together, or buttons would stand beside
    // text that is not drawn.
    const int last = std::min(Visible() + first - m_extraLines, Count());
    for (auto& r : m_itemLinkRows)
        for (UIItemTagButton* b : r) {
            if (b->m_lineIndex < first || b->m_lineIndex >= last)
                b->Move(-100, -100);
            else if (b->m_lineIndex == line)
                b->Move(b->m_xOffset + 1, row * m_lineHeight + 2);
        }
}

void UIChatHisBox::PlaceNaviLinkButtons(int line, int row) {
    const int first = m_firstVisible;
    const int last = std::min(Visible() + first - m_extraLines, Count());
    for (auto& r : m_naviLinkRows)
        for (UINaviLinkButton* b : r) {
            if (b->m_lineIndex < first || b->m_lineIndex >= last)
                b->Move(-100, -100);
            else if (b->m_lineIndex == line)
                b->Move(b->m_xOffset + 1, row * m_lineHeight + 2);
        }
}

void UIChatHisBox::DrawLines(bool shadow) {
    const int last = std::min(Visible() + m_firstVisible - m_extraLines, Count());
    const bool rightAligned = g_serviceType == 19 && DataArabicInterface();
    for (int i = std::max(m_firstVisible, 0); i < last; ++i) {
        const int r = i - m_firstVisible;
        const std::string& text = m_items[static_cast<size_t>(i)];
        const uint32_t colour =
            static_cast<size_t>(i) < m_lineColours.size() ? m_lineColours[static_cast<size_t>(i)] : 0;
        if (!text.empty()) {
            int x = 2;
            if (rightAligned)
                x = m_w - GetTextWidth(text.c_str(), HisLen(text), 0, 12, 0) - 19;
            if (shadow)
                TextOut(x + 1, r * m_lineHeight + 4, text.c_str(), HisLen(text), 0, 12, 0, 0);
            TextOut(x, r * m_lineHeight + 3, text.c_str(), HisLen(text), 0, 12, colour, 0);
        }
        // Placing the buttons during drawing keeps them on their text after scrolling, without a
        // separate layout step.
        PlaceNaviLinkButtons(i, r);
        PlaceItemLinkButtons(i, r);
    }
}

void UIChatHisBox::OnDraw() {
    ClearBitmap(kDCColorKey);
    // Sent after the clearing and before the lines, so whatever the parent draws into the box in
    // reply lies beneath the text.
    if (m_parent && m_x >= 0 && m_y >= 0)
        m_parent->SendMsg(this, kMsgChatBoxDrawn, 0, 0, 0, 0);
    DrawLines(true);
}

// ---- the opaque variant ------------------------------------------------------------------------

void UIChatHisBox2::Create(int x, int y, int width, int height, int) {
    UIListBox::Create(x, y, width, height, 0);
}

UIScrollBar* UIChatHisBox2::MakeVertBar() { return new UIScrollBar(); }

void UIChatHisBox2::OnDraw() {
    // Fills with a real background colour instead of the colour key, so the text is drawn without
    // a shadow.
    ClearBitmap(BackColour());
    DrawLines(false);
}

void UIChatHisBox2::OnRBtnUp(int x, int y) {
    // The right click goes to the parent, converted to its coordinates.
    if (m_parent)
        m_parent->OnRBtnUp(x + m_x, y + m_y);
}
