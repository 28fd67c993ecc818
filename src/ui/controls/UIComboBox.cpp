// Drop-down lists and inline combos.
#include "ui/controls/UIComboBox.h"

#include "res/BitmapRes.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>

namespace {

// Packs the chip as an opaque colour with red in the lowest byte: r 1, g 2, b 3 gives 0xFF030201.
uint32_t Chip(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(column, row, &r, &g, &b);
    return 0xFF000000u | static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 |
           static_cast<uint32_t>(b & 0xFF) << 16;
}

uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 |
           static_cast<uint32_t>(b & 0xFF) << 16;
}

std::string BasicName(const std::string& rest) { return UiFolderPrefix() + "basic_interface\\" + rest; }

// Can return null, so callers test the result before they draw.
CBitmapRes* BasicBitmap(const std::string& rest) {
    return GetBitmapRes(ResolveUiPath(BasicName(rest).c_str()).c_str());
}

// A null message argument becomes an empty string, so the line is still added.
const char* Text(intptr_t a) { return a ? reinterpret_cast<const char*>(a) : ""; }

} // namespace

// ---------------------------------------------------------------- the drop-down lists

template <class List> void UIComboList<List>::UpdateScrollBars() {
    const int visible = this->Visible();
    const int count = this->Count();
    // The number of lines beyond the view, which is also the highest first line: 10 lines with 4
    // visible give 6.
    int over = count - visible;
    if (over < 0) {
        this->m_vertBarNeeded = 0;
        over = 0;
    } else {
        this->m_vertBarNeeded = visible != count ? 1 : 0;
    }
    if (this->m_vertBar) {
        if (this->m_vertBarNeeded) {
            this->m_vertBar->SetRange(over, visible, count);
            int first = this->m_firstVisible;
            const int sel = this->m_selected;
            if (sel >= 0 && sel < first)
                first = sel;
            else if (sel >= 0 && sel >= first + visible)
                first = sel - visible + 1;
            // std::clamp needs an upper bound not below 0, which the reset of a negative excess
            // above ensures.
            this->m_firstVisible = std::clamp(first, 0, over);
            this->m_vertBar->SetPos(this->m_firstVisible);
        } else {
            this->m_vertBar->SetRange(0, visible, count);
        }
        this->m_vertBar->Invalidate();
    }
    if (RefreshTopLevel())
        if (UIWindow* top = this->GetTopLevel())
            top->Invalidate();
}

// The selection follows the mouse without a click. Moves within the same line return early and
// cause no repaint.
template <class List> void UIComboList<List>::OnMouseMove(int x, int y) {
    const int line = this->LineAt(x, y);
    if (line == this->m_selected)
        return;
    this->m_selected = line;
    this->Invalidate();
}

// Looks the target up by id at each report instead of keeping a pointer, and falls back to the
// parent when no such window exists. With toParent set the lookup is skipped.
template <class List> void UIComboList<List>::Report(int line, bool toParent) {
    UIWindow* target = toParent ? nullptr : g_windowMgr.GetWindow(m_targetId);
    if (!target)
        target = this->m_parent;
    if (target)
        target->SendMsg(nullptr, kMsgChoice, line, 0, 0, 0);
}

template <class List> void UIComboList<List>::OnLBtnUp(int x, int y) {
    this->m_selected = this->LineAt(x, y);
    // Reported before the window is deleted; nothing of the list is used after DeleteWindow, so
    // this order holds even if that window owns the list.
    Report(this->m_selected, false);
    if (ClosesDropDown())
        g_windowMgr.DeleteWindow(kWndComboBox);
}

template <class List>
intptr_t UIComboList<List>::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    const int count = this->Count();
    switch (msg) {
    case kMsgEnter:
        // Enter reports only to a named window; the parent is not told.
        if (g_windowMgr.GetWindow(m_targetId))
            Report(this->m_selected, false);
        if (g_windowMgr.GetWindow(kWndComboBox))
            g_windowMgr.DeleteWindow(kWndComboBox);
        return 0;
    case kMsgUp:
        if (count == 0)
            return 0;
        this->m_selected = std::max(this->m_selected - 1, 0);
        if (this->m_selected < this->m_firstVisible)
            this->m_firstVisible = this->m_selected;
        break;
    case kMsgDown:
        if (count == 0)
            return 0;
        this->m_selected = std::min(this->m_selected + 1, count - 1);
        // One step is enough while the old selection was in view; for a selection further away,
        // UpdateScrollBars below moves the view when the scroll bar is needed.
        if (this->m_selected >= this->m_firstVisible + this->Visible())
            ++this->m_firstVisible;
        break;
    case kMsgAddLine:
        AddFromMessage(a, b, c);
        this->Invalidate();
        return 0;
    case kMsgSelect:
        // The upper limit is applied last, so an empty list ends at -1, no selection. With 5
        // lines, 9 becomes 4 and -3 becomes 0.
        this->m_selected = std::min(std::max(static_cast<int>(a), 0), count - 1);
        break;
    case kMsgSetTarget:
        m_targetId = static_cast<int>(a);
        return 0;
    default:
        return List::SendMsg(sender, msg, a, b, c, d);
    }
    UpdateScrollBars();
    this->Invalidate();
    return 0;
}

template <class List> void UIComboList<List>::OnDraw() {
    const int w = this->m_w, h = this->m_h, lh = this->m_lineHeight;
    // The whole area gets the border colour first; the fill inset by one pixel then leaves it as a
    // frame, and the corner pictures go on top.
    this->ClearBitmap(Chip(6, 6));
    this->FillBox(1, 1, w - 2, h - 2, Chip(2, 2));
    if (CBitmapRes* b = BasicBitmap("sysboxs_lu.bmp"))
        this->DrawBitmap(0, 0, b, false);
    if (CBitmapRes* b = BasicBitmap("sysboxs_ld.bmp"))
        this->DrawBitmap(0, h - b->GetHeight(), b, false);
    if (CBitmapRes* b = BasicBitmap("sysboxs_ru.bmp"))
        this->DrawBitmap(w - b->GetWidth(), 0, b, false);
    if (CBitmapRes* b = BasicBitmap("sysboxs_rd.bmp"))
        this->DrawBitmap(w - b->GetWidth(), h - b->GetHeight(), b, false);
    if (lh > 0) {
        const int end = std::min(h / lh + this->m_firstVisible, this->Count());
        for (int i = std::max(this->m_firstVisible, 0), r = 0; i < end; ++i, ++r) {
            // Drawn before the text so that the bar lies behind it.
            if (i == this->m_selected)
                this->FillBox(3, r * lh + 1, w - 6, lh - 2, Chip(6, 2));
            const std::string& text = this->m_items[static_cast<size_t>(i)];
            this->TextOut(3 - this->m_horzOffset, r * lh + 2, text.c_str(), static_cast<int>(text.size()), 0,
                          12, LineColor(i), 0);
        }
    }
    // Drawn after the text, so long lines do not show in the 16-pixel strip of the scroll bar.
    if (this->m_vertBarNeeded)
        this->FillBox(w - 16, 0, 16, h, Chip(2, 2));
    if (this->m_parent)
        this->m_parent->Invalidate();
}

// The member bodies are in this source file, so each list type used as a base has to be
// instantiated here; a new one needs its own line.
template class UIComboList<UIListBox>;
template class UIComboList<UIListBoxEx>;
template class UIComboList<UIListBoxID>;

void UIComboBox::AddFromMessage(intptr_t a, intptr_t, intptr_t) { AddItem(Text(a)); }

void UIComboBoxEx::AddFromMessage(intptr_t a, intptr_t b, intptr_t) {
    AddItem(Text(a), static_cast<uint32_t>(b));
}

// An index outside the colours gives 0 instead of reading past the end.
uint32_t UIComboBoxEx::LineColor(int line) const {
    return line >= 0 && static_cast<size_t>(line) < m_colours.size() ? m_colours[static_cast<size_t>(line)]
                                                                     : 0;
}

void UIComboBoxID::AddFromMessage(intptr_t a, intptr_t b, intptr_t c) {
    AddItem(Text(a), static_cast<uint32_t>(b));
    // Keyed by the index of the line just added. A zero is not stored, since Report sends 0 for a
    // line without an entry.
    if (c != 0)
        m_extras[Count() - 1] = static_cast<int32_t>(c);
}

void UIComboBoxID::ClearItems() {
    UIListBoxID::ClearItems();
    // The extras are keyed by line index, so leftovers would attach themselves to the new lines at
    // the same positions.
    m_extras.clear();
}

void UIComboBoxID::Report(int line, bool toParent) {
    // A release on no line has no key: any key reported would read as a real entry.
    if (line < 0 || line >= Count())
        return;
    UIWindow* target = toParent ? nullptr : g_windowMgr.GetWindow(m_targetId);
    if (!target)
        target = m_parent;
    const auto extra = m_extras.find(line);
    // Sends the key of the line, not its index as the other lists do, with the extra value as the
    // second argument.
    if (target)
        target->SendMsg(nullptr, kMsgChoice, KeyOf(line), extra != m_extras.end() ? extra->second : 0, 0, 0);
}

// ---------------------------------------------------------------- UIItemStoreComboBox

void UIItemStoreComboBox::OnCreate(int cx, int cy) {
    UIComboBoxEx::OnCreate(cx, cy);
    // Set after the base's OnCreate, so this value stands whatever the base sets. The 45-pixel
    // list made by UIItemStoreComboBoxWnd thus shows three rows.
    m_lineHeight = 15;
}

// Passes true whatever the caller asked, so the choice goes to the parent even when m_targetId
// names a window.
void UIItemStoreComboBox::Report(int line, bool) { UIComboBoxEx::Report(line, true); }

void UIItemStoreComboBox::OnDraw() {
    const int lh = m_lineHeight;
    if (lh <= 0)
        return;
    const int end = std::min(m_h / lh + m_firstVisible, Count());
    if (m_selected >= std::max(m_firstVisible, 0) && m_selected < end) {
        const std::string name =
            (m_colorStyle ? "combobox_pink" : "combobox_blue") + std::to_string(m_selected) + ".bmp";
        if (CBitmapRes* picture = BasicBitmap(name))
            DrawBitmap(0, 0, picture, false);
    }
    for (int i = std::max(m_firstVisible, 0), r = 0; i < end; ++i, ++r) {
        const std::string& text = m_items[static_cast<size_t>(i)];
        TextOut(3 - m_horzOffset, r * lh + 2, text.c_str(), static_cast<int>(text.size()), 0, 12,
                LineColor(i), 0);
    }
    Invalidate();
}

// ---------------------------------------------------------------- UIComboBoxDefWnd

void UIComboBoxDefWnd::AddCaption(int w, int h) {
    m_text = new UIStaticText();
    m_text->Create(w, h);
    m_text->SetText("(NO SELECT)");
    m_text->Move(2, 3);
    m_text->m_shadow = 1;
    AddChild(m_text);
}

// Puts the button at the right edge, the caption in the width left over and the list below the
// button. With cx 120 and a 15-pixel button, the button starts at 105 and the caption is 105 wide.
// The list is not hidden: in a window as tall as the button it lies below the lower edge until
// Toggle adds its height.
void UIComboBoxDefWnd::BuildChildren(int cx, const std::string& normal, const std::string& hover,
                                     const std::string& pressed) {
    m_button = new UIBitmapButton();
    m_button->SetBitmapName(normal.c_str(), 0);
    m_button->SetBitmapName(hover.c_str(), 1);
    m_button->SetBitmapName(pressed.c_str(), 2);
    // Read after the bitmap names are set, because the button takes its size from them.
    const int bw = m_button->m_bitmapWidth, bh = m_button->m_bitmapHeight;
    m_button->Create(bw, bh);
    m_button->Move(cx - bw, 0);
    m_button->m_id = kCtlComboDrop;
    AddChild(m_button);
    m_list = new UIComboBoxEx();
    m_list->Create(0, bh, cx, m_listHeight, 0);
    AddChild(m_list);
    AddCaption(cx - bw, bh);
}

void UIComboBoxDefWnd::OnCreate(int cx, int) {
    BuildChildren(cx, BasicName("txtbox_btn_a.bmp"), BasicName("txtbox_btn_b.bmp"),
                  BasicName("txtbox_btn_c.bmp"));
}

void UIComboBoxDefWnd::OnDraw() {
    const uint32_t back = Rgb(m_backRed, m_backGreen, m_backBlue);
    if (m_borderless) {
        ClearBitmap(back);
        return;
    }
    ClearBitmap(Rgb(m_borderRed, m_borderGreen, m_borderBlue));
    FillBox(1, 1, m_w - 2, m_h - 2, back);
}

// A release on the box itself acts like the drop button, by the same path through SendMsg.
void UIComboBoxDefWnd::OnLBtnUp(int, int) { SendMsg(nullptr, kMsgControl, kCtlComboDrop, 0, 0, 0); }

// The value ends up as the line's text colour, through UIComboBoxEx::AddFromMessage.
void UIComboBoxDefWnd::AddItem(const char* text, uint32_t value) {
    if (m_list)
        m_list->SendMsg(this, kMsgAddLine, reinterpret_cast<intptr_t>(text), value, 0, 0);
}

// Changes the caption alone, not the list's selection; an index outside the list empties it.
void UIComboBoxDefWnd::ShowLine(int i) {
    if (!m_text || !m_list)
        return;
    const bool has = i >= 0 && i < m_list->Count();
    m_text->SetText(has ? m_list->m_items[static_cast<size_t>(i)].c_str() : "");
}

// Sends no kMsgChoice, so the parent is not told of a selection made in code.
void UIComboBoxDefWnd::Select(int index) {
    if (m_list)
        m_list->SendMsg(this, kMsgSelect, index, 0, 0, 0);
    ShowLine(index);
}

std::string UIComboBoxDefWnd::GetText() const { return m_text ? m_text->m_fullText : std::string(); }

// Folds or unfolds by taking or adding the list's height: 20 with a list of 100 becomes 120, then
// 20 again. The list must keep its height while unfolded, or folding would not restore the old
// size. The parent gets kMsgFolded in both directions.
void UIComboBoxDefWnd::Toggle() {
    const int listHeight = m_list ? m_list->m_h : 0;
    m_unfolded = !m_unfolded;
    Resize(m_w, m_unfolded ? m_h + listHeight : m_h - listHeight);
    if (m_parent)
        m_parent->Invalidate();
    Invalidate();
    if (m_list)
        m_list->Invalidate();
    if (UIWindow* top = GetTopLevel())
        top->Invalidate();
    if (m_parent)
        m_parent->SendMsg(nullptr, kMsgFolded, 0, 0, 0, 0);
}

// The parent hears of the choice last, when the caption is already set and the fold state changed.
// Toggle flips the state rather than closing, so this expects an unfolded list.
void UIComboBoxDefWnd::Choose(int line) {
    ShowLine(line);
    Toggle();
    if (m_parent)
        m_parent->SendMsg(this, kMsgChoice, line, 0, 0, 0);
}

intptr_t UIComboBoxDefWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCtlComboDrop)
            Toggle();
        return 0;
    case kMsgChoice: {
        const int parentId = m_parent ? m_parent->m_id : kNoWindowId;
        // The choice is taken when the replay option allows it for the parent's id and the line is
        // not negative; otherwise the list stays as it is.
        if (g_windowMgr.GetReplayOption(3, parentId) && a >= 0)
            Choose(static_cast<int>(a));
        return 0;
    }
    // Updates the caption without folding the list or telling the parent.
    case kMsgShowLine:
        if (a >= 0) {
            ShowLine(static_cast<int>(a));
            Invalidate();
        }
        return 0;
    default:
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---------------------------------------------------------------- UIComboBox_BmpWnd

void UIComboBox_BmpWnd::Setup(int cx, int cy, const char* buttonBase, const char* background) {
    UIWindow::Resize(cx, cy);
    m_background = background ? background : "";
    const std::string base = buttonBase ? buttonBase : "";
    BuildChildren(cx, base + "_out.bmp", base + "_over.bmp", base + "_press.bmp");
}

void UIComboBox_BmpWnd::OnDraw() {
    // The colour shows wherever the background picture is missing or does not reach.
    ClearBitmap(Rgb(m_backRed, m_backGreen, m_backBlue));
    if (CBitmapRes* b = GetBitmapRes(ResolveUiPath(m_background.c_str()).c_str()))
        DrawBitmap(0, 0, b, false);
}

// ---------------------------------------------------------------- UIItemStoreComboBoxWnd

void UIItemStoreComboBoxWnd::OnCreate(int cx, int cy) {
    m_button = new UIBitmapButton();
    m_button->SetBitmapName(BasicName("combo_btn_a.bmp").c_str(), 0);
    m_button->SetBitmapName(BasicName(m_pink ? "combo_btn_pink_b.bmp" : "combo_btn_b.bmp").c_str(), 1);
    m_button->SetBitmapName(BasicName(m_pink ? "combo_btn_pink_c.bmp" : "combo_btn_c.bmp").c_str(), 2);
    const int bw = m_button->m_bitmapWidth, bh = m_button->m_bitmapHeight;
    m_button->Create(bw, bh);
    m_button->Move(cx - bw, cy - bh);
    m_button->m_id = kCtlComboDrop;
    AddChild(m_button);
    auto* list = new UIItemStoreComboBox();
    list->m_colorStyle = m_pink ? 1 : 0;
    list->Create(0, 0, 62, 45, 0);
    list->SetShow(0);
    m_list = list;
    AddChild(m_list);
    AddCaption(cx - bw, bh);
}

void UIItemStoreComboBoxWnd::OnDraw() {
    if (CBitmapRes* b = BasicBitmap("bg_setting.bmp"))
        DrawBitmap(0, m_h - b->GetHeight(), b, false);
}

// Opens upwards: the window grows by the list's height and moves up by the same amount, so its
// lower edge stays put. At y 200 with height 20 and a list of 45, it goes to y 155 with height 65,
// and both end at 220. The x position is set to 214 in both directions.
void UIItemStoreComboBoxWnd::Toggle() {
    const int listHeight = m_list ? m_list->m_h : 0;
    const int bw = m_button ? m_button->m_w : 0, bh = m_button ? m_button->m_h : 0;
    m_unfolded = !m_unfolded;
    if (m_unfolded) {
        if (m_list)
            m_list->SetShow(1);
        Resize(m_w, m_h + listHeight);
        Move(214, m_y - listHeight);
        // Comes after Resize because it needs the new height to keep the button at the bottom.
        if (m_button)
            m_button->Move(m_w - bw, m_h - bh);
        // Moves the caption below the list: with a list of 45 it goes to y 48, and back to 3 on
        // folding.
        if (m_text)
            m_text->Move(2, listHeight + 3);
    } else {
        if (m_list)
            m_list->SetShow(0);
        Resize(m_w, m_h - listHeight);
        Move(214, m_y + listHeight);
        if (m_button)
            m_button->Move(m_w - bw, 0);
        if (m_text)
            m_text->Move(2, 3);
    }
    if (m_parent)
        m_parent->Invalidate();
    if (m_list)
        m_list->Invalidate();
    Invalidate();
}

// Takes any choice that is not negative without asking for a replay option, and leaves
// kMsgShowLine to UIWindow.
intptr_t UIItemStoreComboBoxWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                         intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCtlComboDrop)
            Toggle();
        return 0;
    case kMsgChoice:
        if (a >= 0)
            Choose(static_cast<int>(a));
        return 0;
    default:
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}
