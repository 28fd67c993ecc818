// The tab strip: geometry, drawing, pressing, dragging and renaming in place.
#include "ui/controls/UITabControl.h"

#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "platform/text/Codepage.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>

namespace {

// The rename edit counts as closed while its x equals this value. SendMsg tests m_x against it, so
// parking it anywhere else would make a later Enter look like a finished rename.
constexpr int kParked = -100;
// Marks a tab without a fill of its own. White is 0x00FFFFFF before Opaque, so the marker does not
// collide with it.
constexpr uint32_t kNoOwnFill = 0xFFFFFFFFu;

constexpr uint32_t Opaque(uint32_t colour) { return 0xFF000000u | colour; }

} // namespace

// May be run again to restyle the strip, which also drops its tabs. A zero fill or border picks
// the default, so black there needs a non-zero form such as 0xFF000000; text colours are taken as
// given, zero included.
void UITabControl::Setup(int layout, int thickness, int margin, bool equalLength, bool noFill, bool rename,
                         uint32_t selectedFill, uint32_t unselectedFill, uint32_t selectedBorder,
                         uint32_t unselectedBorder, uint32_t selectedText, uint32_t unselectedText) {
    OnCreate(0, 0);
    m_layout = layout;
    m_thickness = thickness;
    m_margin = margin;
    m_equalLength = equalLength;
    m_noFill = noFill;
    m_rename = rename;
    m_selectedFill = selectedFill ? selectedFill : 0xFFFFFF;
    m_unselectedFill = unselectedFill ? unselectedFill : 0xFFFFFF;
    m_selectedBorder = selectedBorder ? selectedBorder : 0xC3C3C3;
    m_unselectedBorder = unselectedBorder ? unselectedBorder : 0xC3C3C3;
    m_selectedText = selectedText;
    m_unselectedText = unselectedText;
    // Comes after the layout and thickness are stored, because ClearTabs ends in ResizeToTabs,
    // which reads both.
    ClearTabs();
    // The edit is created once and kept across later Setup calls; a second one would stay behind
    // as an extra child.
    if (!m_renameEdit) {
        m_renameEdit = new UIEditCtrl2();
        m_renameEdit->Create(100, 19);
        m_renameEdit->Move(kParked, kParked);
        AddChild(m_renameEdit);
    }
}

// Measures along the strip: text width for layouts 1 and 3, the height of vertical text for the
// others. The margin is not included, so callers add it.
int UITabControl::Measure(const std::string& name) {
    const int len = static_cast<int>(name.size());
    return Across() ? GetTextWidth(name.c_str(), len, 0, m_textHeight)
                    : GetVerticalTextHeight(name.c_str(), len, 0, m_textHeight, 0);
}

// Names, fills and lengths are parallel vectors indexed by tab, so each add or removal must touch
// all three. Adding also moves the selection back to the first tab, without telling the parent.
void UITabControl::AddTab(const char* name) {
    m_selected = 0;
    m_names.emplace_back(name ? name : "");
    m_fills.push_back(kNoOwnFill);
    m_lengths.push_back(Measure(m_names.back()) + m_margin);
    // Needs the new length already in place: with equal lengths, Relayout overwrites the existing
    // entries and adds none.
    Relayout();
}

void UITabControl::ParkRenameEdit() {
    if (!m_renameEdit)
        return;
    m_renameEdit->SetText("");
    m_renameEdit->Move(kParked, kParked);
}

// An open rename is dropped even when the index turns out to be invalid. After a removal the first
// tab is selected, and the parent gets no message.
void UITabControl::RemoveTab(int index) {
    ParkRenameEdit();
    if (m_renameEdit && g_windowMgr.GetFocus() == m_renameEdit)
        g_windowMgr.SetFocus(nullptr);
    if (!HasTab(index))
        return;
    const auto i = static_cast<size_t>(index);
    m_names.erase(m_names.begin() + static_cast<std::ptrdiff_t>(i));
    m_fills.erase(m_fills.begin() + static_cast<std::ptrdiff_t>(i));
    m_lengths.erase(m_lengths.begin() + static_cast<std::ptrdiff_t>(i));
    m_selected = 0;
    ResizeToTabs();
}

void UITabControl::ClearTabs() {
    m_names.clear();
    m_fills.clear();
    m_lengths.clear();
    // Zero stays the selection even with no tabs, so code that indexes by m_selected has to ask
    // HasTab first.
    m_selected = 0;
    m_textHeight = 12;
    ResizeToTabs();
}

// The parent is told on every call, also when the tab was already selected or the index is past
// the end; the message carries whatever selection then holds.
void UITabControl::SelectTab(int index) {
    if (index < GetTabCount() && index != m_selected)
        m_selected = index;
    // A rename still open at this point is discarded, not applied.
    ParkRenameEdit();
    if (m_parent) {
        m_parent->SendMsg(this, kMsgTabClicked, m_selected, 0, 0, 0);
        m_parent->Invalidate();
    }
    Invalidate();
}

// Takes full lengths off the coordinate until it turns negative. With lengths 50 and 60, 49 leaves
// -1 in the first step and gives tab 0; 50 leaves 0, then -60, and gives tab 1.
int UITabControl::TabAt(int x, int y) const {
    int rest = Across() ? x : y;
    for (size_t i = 0; i < m_lengths.size(); ++i) {
        rest -= m_lengths[i];
        if (rest < 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Lengths 50, 60 and 40 give offsets 0, 49 and 108. An index equal to the tab count gives 147,
// where a further tab would start; ResizeToTabs builds on that.
int UITabControl::GetTabOffset(int index) const {
    int offset = 0;
    for (int j = 0; j < index && j < GetTabCount(); ++j)
        offset += m_lengths[static_cast<size_t>(j)] - 1;
    return offset;
}

// With equal lengths the longest name is measured afresh, so the tabs can shrink as well as grow.
// Otherwise the stored lengths stand, and the caller must have updated them.
void UITabControl::Relayout() {
    if (m_equalLength) {
        int longest = 0;
        for (const std::string& name : m_names)
            longest = std::max(longest, Measure(name) + m_margin);
        std::fill(m_lengths.begin(), m_lengths.end(), longest);
    }
    ResizeToTabs();
}

void UITabControl::ResizeToTabs() {
    // The last tab shares its final pixel with no neighbour, so that pixel is added back: lengths
    // 50, 60 and 40 make 148. An empty strip is one pixel long.
    const int along = GetTabOffset(GetTabCount()) + 1;
    if (Across())
        Resize(along, m_thickness + 1);
    else
        Resize(m_thickness + 1, along);
    Invalidate();
}

void UITabControl::EndRename() {
    ParkRenameEdit();
    if (m_renameEdit && g_windowMgr.GetFocus() == m_renameEdit)
        g_windowMgr.SetFocus(nullptr);
}

// ---------------------------------------------------------------- input

void UITabControl::OnLBtnDown(int x, int y) {
    const int t = TabAt(x, y);
    if (t == -1)
        return;
    // Selecting comes before the capture, so the parent handles the click message while the strip
    // does not yet hold the mouse.
    SelectTab(t);
    g_windowMgr.SetCapture(this);
}

void UITabControl::OnLBtnUp(int, int) { g_windowMgr.ReleaseCapture(); }

void UITabControl::OnMouseMove(int x, int y) {
    // Moves count as a drag only between the press on a tab, which takes the capture, and the
    // release, which gives it back.
    if (g_windowMgr.GetCapture() != this)
        return;
    if ((m_lastDragX != 0 || m_lastDragY != 0) && m_lastDragX - x <= 5 && m_lastDragY - y <= 5)
        return;
    if (m_parent)
        m_parent->SendMsg(this, kMsgTearOff, m_selected, 0, 0, 0);
    m_lastDragX = x;
    m_lastDragY = y;
}

void UITabControl::OnLBtnDblClk(int, int) {
    // A fresh or emptied strip has no selected tab to rename.
    if (!Across() || !m_rename || !m_renameEdit || !HasTab(m_selected))
        return;
    const auto i = static_cast<size_t>(m_selected);
    m_renameEdit->SetText(m_names[i].c_str());
    // The edit sits two pixels inside the tab at both ends and leaves its border visible: a tab of
    // length 60 at offset 49 gets an edit 56 wide at x 51.
    m_renameEdit->Resize(m_lengths[i] - 4, m_h - 2);
    m_renameEdit->Move(GetTabOffset(m_selected) + 2, 2);
    g_windowMgr.SetFocus(m_renameEdit);
}

void UITabControl::OnDrop(int x, int y, const CDragInfo* info) {
    if (m_parent)
        m_parent->OnDrop(x, y, info);
}

// Handles Enter only. Without an open rename it is passed to the parent; otherwise the edit's text
// becomes the selected tab's name if it fits, and the rename ends.
intptr_t UITabControl::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg != kMsgEnter)
        return 0;
    const bool renaming = m_renameEdit && sender == m_renameEdit && m_renameEdit->m_x != kParked;
    if (!renaming) {
        if (m_parent)
            m_parent->SendMsg(this, kMsgEnter, 0, 0, 0, 0);
        return 0;
    }
    // The value 1 ends the rename without taking over the text.
    if (a == 1) {
        EndRename();
        return 0;
    }
    const std::string text = m_renameEdit->GetText();
    // An empty text is not accepted, and the edit stays open for more typing.
    if (text.empty())
        return 0;
    const int width = GetTextWidth(text.c_str(), static_cast<int>(text.size()), 0, m_textHeight) + m_margin;
    const int parentWidth = m_parent ? m_parent->m_w : 0;
    // The test assumes every tab is as wide as the new name. With three tabs in a parent 390 wide,
    // 3 * width must stay below 300, so 99 passes and 100 is refused. Without a parent the limit
    // is -90.
    if (HasTab(m_selected) && width * GetTabCount() < parentWidth - 90) {
        const int oldWidth = m_w;
        // The name is stored before Relayout, which measures the names again when lengths are
        // equal; the single length is set here only when they are not.
        m_names[static_cast<size_t>(m_selected)] = text;
        if (!m_equalLength)
            m_lengths[static_cast<size_t>(m_selected)] = width;
        Relayout();
        // The text pointer belongs to a local string and is valid only during this call. The third
        // argument is the old width if the strip shrank, otherwise 0, so the parent can tell that
        // space was freed.
        if (m_parent)
            m_parent->SendMsg(this, kMsgRename, reinterpret_cast<intptr_t>(text.c_str()), m_selected,
                              m_w < oldWidth ? oldWidth : 0, 0);
    } else {
        // A refused name leaves the old one and its length in place; the rename still ends below.
        g_windowMgr.ShowMessageBox(GetMsgString(1577), 0, 1, 0, 0, BoxTitle(), 280,
                                   120, 0);
    }
    EndRename();
    Invalidate();
    return 0;
}

// ---------------------------------------------------------------- drawing

void UITabControl::DrawBody(int x, int y, int w, int h, uint32_t colour) {
    if (m_noFill)
        return;
    switch (m_layout) {
    case 0:
        FillBox(x + 1, y + 1, w - 1, h - 2, colour);
        break;
    case 1:
        FillBox(x + 1, y + 1, w - 2, h - 1, colour);
        break;
    case 2:
        FillBox(x, y + 1, w - 1, h - 2, colour);
        break;
    default:
        FillBox(x + 1, y, w - 2, h - 1, colour);
        break;
    }
}

// Draws three sides with the two outer corners cut by a pixel. In layout 1 with w = 50, the top
// line covers x+2 to x+47, single pixels sit at x+1 and x+48, and the sides run at x and x+49.
void UITabControl::DrawOutline(int x, int y, int w, int h, uint32_t c) {
    switch (m_layout) {
    case 0:
        FillBox(x + 2, y, w - 2, 1, c);
        FillBox(x + 1, y + 1, 1, 1, c);
        FillBox(x, y + 2, 1, h - 4, c);
        FillBox(x + 1, y + h - 2, 1, 1, c);
        FillBox(x + 2, y + h - 1, w - 2, 1, c);
        break;
    case 1:
        FillBox(x + 2, y, w - 4, 1, c);
        FillBox(x + 1, y + 1, 1, 1, c);
        FillBox(x, y + 2, 1, h - 2, c);
        FillBox(x + w - 2, y + 1, 1, 1, c);
        FillBox(x + w - 1, y + 2, 1, h - 2, c);
        break;
    case 2:
        FillBox(x, y, w - 2, 1, c);
        FillBox(x + w - 2, y + 1, 1, 1, c);
        FillBox(x + w - 1, y + 2, 1, h - 4, c);
        FillBox(x, y + h - 1, w - 2, 1, c);
        FillBox(x + w - 2, y + h - 2, 1, 1, c);
        break;
    default:
        FillBox(x, y, 1, h - 2, c);
        FillBox(x + 1, y + h - 2, 1, 1, c);
        FillBox(x + w - 1, y, 1, h - 2, c);
        FillBox(x + 2, y + h - 1, w - 4, 1, c);
        FillBox(x + w - 2, y + h - 2, 1, 1, c);
        break;
    }
}

void UITabControl::OnDraw() {
    ClearBitmap(kDCColorKey);
    // The notice a chat history box also gives before it draws: owners lay out around the strip.
    if (m_parent)
        m_parent->SendMsg(this, kMsgChatBoxDrawn, 0, 0, 0, 0);
    // Read after the notice to the parent, which may resize the strip while handling it.
    const int W = m_w, H = m_h;
    for (int i = 0; i < GetTabCount(); ++i) {
        const auto k = static_cast<size_t>(i);
        const bool selected = i == m_selected;
        const int o = GetTabOffset(i), L = m_lengths[k];
        const uint32_t fill = Opaque(m_fills[k] != kNoOwnFill ? m_fills[k]
                                     : selected               ? m_selectedFill
                                                              : m_unselectedFill);
        const uint32_t border = Opaque(selected ? m_selectedBorder : m_unselectedBorder);
        const uint32_t line = Opaque(m_selectedBorder);
        const uint32_t text = selected ? m_selectedText : m_unselectedText;
        const std::string& name = m_names[k];
        const int len = static_cast<int>(name.size());
        int x = 0, y = 0, w = 0, h = 0;
        if (Across()) {
            x = o, y = 0, w = L, h = H;
            // An unselected tab stays one pixel back from the strip's outer edge, so the selected
            // one stands out. When that edge is the top or left the tab is moved; otherwise it is
            // shortened.
            if (!selected && m_layout == 1)
                y = 1;
            else if (!selected)
                h = H - 1;
        } else {
            x = 0, y = o, w = W, h = L;
            if (!selected && m_layout == 0)
                x = 1;
            else if (!selected)
                w = W - 1;
        }
        DrawBody(x, y, w, h, fill);
        DrawOutline(x, y, w, h, border);
        // Unselected tabs are closed on their open side with the selected border colour. This
        // makes one line along the strip that is broken at the selected tab, which then looks
        // joined to the content.
        if (!selected) {
            if (m_layout == 1)
                FillBox(o, H - 1, L, 1, line);
            else if (m_layout == 3)
                FillBox(o, 0, L, 1, line);
            else if (m_layout == 0)
                FillBox(W - 1, o, 1, L, line);
            else
                FillBox(0, o, 1, L, line);
        }
        // The text follows the one-pixel step of the unselected tabs.
        const int shift = selected ? 0 : 1;
        if (Across()) {
            const int tw = GetTextWidth(name.c_str(), len, 0, m_textHeight);
            // Centring rounds an odd remainder up: length 51 and text width 30 leave 21, so the
            // text starts 10 + 1 = 11 pixels into the tab.
            TextOut(o + (L - tw) / 2 + (L - tw) % 2, (H - 12) / 2 + shift, name.c_str(), len, 0, m_textHeight,
                    text);
        } else {
            const int v = GetVerticalTextHeight(name.c_str(), len, 0, m_textHeight, 0);
            DrawVerticalText((W - 12) / 2 + shift, o + (L - v) / 2 + (L - v) % 2, name.c_str(), len, 0,
                            m_textHeight, text);
        }
    }
}
