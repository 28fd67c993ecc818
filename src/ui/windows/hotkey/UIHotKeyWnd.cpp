/*
 * Draws the key settings and turns mouse and button input into a list, a page and a selected
 * place. OnCreate registers the window for key presses and builds the tabs, buttons and balloon. A
 * click stores a place on the current page, and the binding code adds the page offset to get the
 * list row. OnDraw reads each row through GetBinding, so pending changes show at once, and it also
 * sets the title and bottom heights that the hit test uses. Buttons and tabs report through
 * SendMsg, where OK saves before the window is deleted.
 */
#include "ui/windows/hotkey/UIHotKeyWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "state/GameStateOptions.h"
#include "ui/Colours.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UITabControl.h"
#include "ui/manager/CompanionWindow.h"
#include "ui/windows/chat/UINewChatWnd.h"

#include <string>

namespace {

constexpr int kThisWindow = 156, kChatWindow = 1;
constexpr uint32_t kKeyCell = 0xFFDFFFFE, kSelected = 0xFFE1E1FF, kGrey = 0xFFC0C0C0;
constexpr uint32_t kPageNumber = 0x7F3CFF, kPageCount = 0x666666;

UIBitmapButton* MakeButton(const std::string& normal, const std::string& hover, const std::string& pressed,
                           int id) {
    return NewBitmapButton(normal, hover, pressed, id, 0, 0);
}

} // namespace

UIHotKeyWnd::~UIHotKeyWnd() {
    // The manager hands key presses to this window: it must not keep a pointer to it.
    if (g_windowMgr.m_keyCaptureWnd == this)
        g_windowMgr.m_keyCaptureWnd = nullptr;
    for (auto& pending : m_pending)
        pending.clear();
    // The balloon was added to the window manager and not as a child, so it has to be removed
    // separately. The serial noted at creation goes along with the pointer to identify it.
    PostDestroyCompanion(m_balloon, m_balloonSerial);
}

void UIHotKeyWnd::OnCreate(int, int) {
    g_windowMgr.m_keyCaptureWnd = this;
    AddBaseButton();
    AddCloseButton("", 0);
    m_balloon = new UITransBalloonText();
    m_balloonSerial = m_balloon->m_serial;
    m_balloon->Create(m_w, 20);
    m_balloon->SetWrappedText(GetMsgString(1486), 60);
    // The balloon stays hidden until a row is clicked or a key is pressed.
    m_balloon->SetShow(0);
    g_windowMgr.AddWindow(m_balloon);

    m_tab = new UITabControl();
    m_tab->Setup(1, m_headerHeight, 20, true, false, false, 0xFFFFFF, 0xFFFFFF, 0xC3C3C3, 0xC3C3C3, 0, 0);
    m_tab->Create(m_w - 2 * m_sideMargin, m_headerHeight);
    m_tab->Move(m_sideMargin, 20);
    for (int id : {1491, 1492, 1493})
        m_tab->AddTab(GetMsgString(id));
    // This must agree with m_currentList, which also starts at 0.
    m_tab->m_selected = 0;
    AddChild(m_tab);

    struct ButtonRow {
        const char* name;
        int id;
        int x;
    };
    const ButtonRow buttons[] = {
        {"btn_ok", kOkButton, m_w - 139},
        {"btn_cancel", kCancelButton, m_w - 92},
        {"btn_reset", kResetButton, 5},
        {"btn_close", kCloseButton, m_w - 46},
    };
    for (const ButtonRow& row : buttons) {
        const std::string base = UiName(row.name);
        // The suffix picks the state: btn_ok.bmp is the normal picture, btn_ok_a.bmp the hovered
        // and btn_ok_b.bmp the pressed one.
        UIBitmapButton* b = MakeButton(base + ".bmp", base + "_a.bmp", base + "_b.bmp", row.id);
        b->Move(row.x, m_h - 25);
        AddChild(b);
    }
    m_checkBox =
        AddCheckBox(kCheckBox, 150, 12, GetMsgString(1775), 80, m_h - 22, g_windowMgr.m_bCanSetChatMode,
                    nullptr, 12, 0, UiName("checkbox_1.bmp").c_str(), UiName("checkbox_0.bmp").c_str());
    if (m_checkBox)
        m_checkBox->FitToText();

    const std::string left = UiName("basic_interface\\arw_left.bmp");
    const std::string right = UiName("basic_interface\\arw_right.bmp");
    m_prevArrow = MakeButton(left, left, left, kPrevPage);
    m_prevArrow->SetToolTip(GetMsgString(1053));
    m_prevArrow->Move(m_w - 80, 25);
    AddChild(m_prevArrow);
    // Both arrows start inactive; OnTab and UpdatePageArrows switch them on when there is a page
    // to go to.
    m_prevArrow->Activate(false);
    m_nextArrow = MakeButton(right, right, right, kNextPage);
    m_nextArrow->SetToolTip(GetMsgString(1054));
    m_nextArrow->Move(m_w - 20, 25);
    AddChild(m_nextArrow);
    m_nextArrow->Activate(false);
}

// Returns a place on the page, not a list row, and -1 outside the rows. With the default sizes the
// rows start at 17 + 20 + 3 = 40, so y = 85 gives (85 - 40) / 20 = 2, and the same height in the
// right half gives 2 + 18 = 20.
int UIHotKeyWnd::HitTestRow(int x, int y) const {
    if (x < m_sideMargin || x > m_w - m_sideMargin)
        return -1;
    const int top = m_titleHeight + m_headerHeight + m_innerMargin;
    if (y < top || y > m_h - m_bottomHeight - m_innerMargin)
        return -1;
    int r = (y - top) / m_rowHeight;
    if (x > m_w / 2)
        r += kRowsPerColumn;
    return r < g_optionState.GetHotKeyListSize(m_currentList) ? r : -1;
}

// On page 1 of 3 only the next arrow is active, on page 2 both are, and on page 3 only the
// previous one.
void UIHotKeyWnd::UpdatePageArrows() {
    if (m_prevArrow)
        m_prevArrow->Activate(m_page > 1);
    if (m_nextArrow)
        m_nextArrow->Activate(m_page < m_pageCount);
    Invalidate();
}

void UIHotKeyWnd::OnTab(int list) {
    // Pressing the tab of list 1 while it is shown leaves its arrows alone. Any other tab press
    // turns both off, and a long list that is newly shown turns the next arrow on again below.
    if ((list != m_currentList || list != 1) && m_prevArrow && m_nextArrow) {
        m_prevArrow->Activate(false);
        m_nextArrow->Activate(false);
    }
    if (list == m_currentList)
        return;
    // The selection is a place on a page of the old list, so it means nothing in the new one.
    m_selectedRow = -1;
    m_currentList = list;
    m_paging = false;
    // A short list has one page: a page left over from a long list would put every selected row
    // past the list's end, where no key can be bound.
    m_page = 1;
    const int n = g_optionState.GetHotKeyListSize(list);
    if (n > kRowsPerPage) {
        m_paging = true;
        m_page = 1;
        // Rounds up: 80 rows give (80 + 35) / 36 = 3 pages. Exactly 36 rows fit on one page and
        // never reach this line.
        m_pageCount = (n + kRowsPerPage - 1) / kRowsPerPage;
        if (m_nextArrow)
            m_nextArrow->Activate(true);
    }
    Invalidate();
}

void UIHotKeyWnd::OnLBtnDown(int x, int y) {
    // A title-bar click goes to the frame and then on to the hit test, which answers -1 there, so
    // it also drops the selection and hides the balloon.
    if (y < m_titleHeight)
        UIFrameWnd::OnLBtnDown(x, y);
    const int old = m_selectedRow;
    m_selectedRow = HitTestRow(x, y);
    if (SelectedVisibleRow() < g_optionState.GetHotKeyListSize(m_currentList)) {
        if (m_selectedRow < 0) {
            if (m_balloon)
                m_balloon->SetShow(0);
        } else {
            ShowBalloon(GetMsgString(1486), kWhite);
        }
        if (m_selectedRow == old)
            return;
    }
    Invalidate();
}

void UIHotKeyWnd::OnMouseHover(int x, int y) {
    const int r = HitTestRow(x, y);
    if (r == -1)
        return;
    // The place becomes a list row by adding the page offset: place 3 on page 2 is row 39.
    const Binding b = GetBinding(m_currentList, r + kRowsPerPage * (m_page - 1));
    if (b.info.name.empty())
        return;
    if (CMode* mode = g_modeMgr.m_mode) {
        // The name appears one line above the row it belongs to, in that row's own column.
        int sx = (r / kRowsPerColumn) * (m_w / 2) + 20;
        int sy = m_titleHeight + m_innerMargin + m_headerHeight + m_rowHeight * (r % kRowsPerColumn - 1);
        LocalToScreen(&sx, &sy);
        mode->ShowHelpBalloon(b.info.name.c_str(), sx, sy, 0xFFFFFFFFu, 0);
    }
}

void UIHotKeyWnd::DrawRow(int place, const SHotKeyInfo& info) {
    const int column = place / kRowsPerColumn, line = place % kRowsPerColumn;
    const int x = column == 0 ? m_sideMargin : m_w / 2;
    const int y = m_titleHeight + m_innerMargin + m_headerHeight + m_rowHeight * line;
    const int keyX = column == 0 ? m_w / 2 - m_keyColumnWidth : m_w - m_keyColumnWidth - m_sideMargin;
    std::string keyText = info.keyText;
    // Without a written form, one message stands for a key that is set and another for no key at
    // all.
    if (keyText.empty())
        keyText = GetMsgString(info.key != 0 ? 1700 : 1518);
    FillBox(keyX, y, m_keyColumnWidth, m_rowHeight - 1, kKeyCell);
    // The highlight spans the key cell as well, so it has to be painted after the cell and before
    // the lines and texts.
    if (place == m_selectedRow)
        FillBox(x + 1, y, m_w / 2 - m_sideMargin - 1, m_rowHeight - 1, kSelected);
    FillBox(x, y + m_rowHeight - 1, m_keyColumnWidth + m_nameColumnWidth, 1, kGrey);
    FillBox(keyX, y, 1, m_rowHeight, kGrey);
    const std::string name = CutTextToWidth(info.name.c_str(), 130, 0, 12, 0);
    TextOutCentered(x, y + 5, name.c_str(), m_w / 2 - m_keyColumnWidth - m_sideMargin, 0, 12, 0, 0);
    TextOutCentered(keyX, y + 5, keyText.c_str(), m_keyColumnWidth, 0, 12, 0, 0);
}

void UIHotKeyWnd::DrawPageNumber() {
    const std::string whole = std::to_string(m_page) + " / " + std::to_string(m_pageCount);
    const int measured = GetTextWidth(whole.c_str(), 0, 0, 11, 0);
    const int arrowX = m_prevArrow ? m_prevArrow->m_x : m_w - 80;
    const int arrowW = m_prevArrow ? m_prevArrow->m_w : 0;
    // Centres the text between the two arrows, whose left edges are 60 pixels apart. With an arrow
    // 10 wide and a text 30 wide it starts (10 - 30 + 60) / 2 = 20 pixels right of the previous
    // arrow's left edge.
    const int x = arrowX + (arrowW - measured + 60) / 2;
    const std::string page = std::to_string(m_page);
    const std::string rest = " / " + std::to_string(m_pageCount);
    // The number and the count have different colours, so they are drawn as two pieces, the second
    // starting where the first ends.
    TextOutOutlined(x, 25, page.c_str(), 0, kPageNumber, kWhite, 0, 11, 0);
    TextOutOutlined(x + GetTextWidth(page.c_str(), 0, 0, 11, 0), 25, rest.c_str(), 0, kPageCount, kWhite, 0,
                    11, 0);
}

void UIHotKeyWnd::DrawListFrame() {
    const int top = m_titleHeight + m_innerMargin + m_headerHeight;
    const int h = m_h - 6 - m_bottomHeight - m_headerHeight - m_titleHeight;
    DrawBox(m_sideMargin, top, m_w - 2 * m_sideMargin, h, kGrey);
    FillBox(m_w / 2, top, 1, h, kGrey);
    FillBox(m_sideMargin, top - 3, 1, 3, kGrey);
    FillBox(m_w - m_sideMargin - 1, top - 3, 1, 3, kGrey);
    // Adds up the tab lengths to find where the last tab ends; from there a line closes the top of
    // the frame up to the right edge, unless the tabs already reach it.
    int tabEnd = m_sideMargin;
    if (m_tab) {
        tabEnd = m_tab->m_x;
        for (int length : m_tab->m_lengths)
            tabEnd += length;
    }
    if (tabEnd < m_w - m_sideMargin)
        FillBox(tabEnd, top - 3, m_w - m_sideMargin - tabEnd, 1, kGrey);
}

void UIHotKeyWnd::OnDraw() {
    // A window folded to its title height draws nothing here.
    if (m_h == m_titleHeight)
        return;
    // The heights returned by the title and button bars place the rows and the frame, and
    // HitTestRow uses them for later clicks, so both bars are drawn before the list.
    m_titleHeight = DrawTitleBar(0, GetMsgString(1494), 0);
    DrawBackground(m_titleHeight, 0, "");
    m_bottomHeight = DrawButtonBar(2, 0, 1);
    const int rows = g_optionState.GetHotKeyListSize(m_currentList);
    int place = 0;
    for (int i = 0; i < rows; ++i) {
        const Binding b = GetBinding(m_currentList, i);
        // A row without a name is not drawn and takes up no place.
        if (b.info.name.empty())
            continue;
        // The page is chosen by list row: page 2 shows rows 36 to 71.
        if (!m_paging || (i >= kRowsPerPage * (m_page - 1) && i < kRowsPerPage * m_page))
            DrawRow(place++, b.info);
    }
    if (m_paging)
        DrawPageNumber();
    DrawListFrame();
}

intptr_t UIHotKeyWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgTab) {
        // A message from the window's own tab control switches the list. From any other sender it
        // is a request to select a tab, and it goes to the tab control if the number is valid.
        if (sender && sender == m_tab)
            OnTab(static_cast<int>(a));
        else if (m_tab && a >= 0 && a < kLists)
            m_tab->SelectTab(static_cast<int>(a));
        return 0;
    }
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
    case kOkButton:
        // The pending changes live in this window and go with it, so they are saved before the
        // delete.
        SaveBindings();
        g_windowMgr.DeleteWindow(kThisWindow);
        return 0;
    case kCloseButton:
        g_windowMgr.DeleteWindow(kThisWindow);
        return 0;
    case kCancelButton:
        // Cancel drops the pending changes but keeps the window open, showing the stored bindings
        // again.
        m_selectedRow = -1;
        for (auto& pending : m_pending)
            pending.clear();
        Invalidate();
        return 0;
    case kResetButton:
        ResetToOriginal();
        return 0;
    case kCheckBox:
        // The check box acts at once and does not wait for OK, so Cancel does not undo it.
        g_windowMgr.m_bCanSetChatMode = static_cast<uint8_t>(b != 0);
        if (UIWindow* chat = g_windowMgr.GetWindow(kChatWindow)) {
            if (b)
                chat->Invalidate();
            else if (auto* newChat = dynamic_cast<UINewChatWnd*>(chat))
                newChat->ToggleInput();
        }
        return 0;
    case kPrevPage:
        // The selected place stays the same while the page turns, so place 5 means row 5 on page 1
        // and row 41 on page 2.
        if (m_page > 1)
            --m_page;
        UpdatePageArrows();
        return 0;
    case kNextPage:
        if (m_page < m_pageCount)
            ++m_page;
        UpdatePageArrows();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
