// A detached chat window: lines, moving and sizing in steps, renaming, putting back and closing.
#include "ui/windows/chat/UISubChatHisWnd.h"

#include "3dlib/DC.h"
#include "3dlib/ScreenQuad.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"
#include "state/GameStateOptions.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/chat/ChatTabs.h"
#include "ui/windows/chat/ChatWndShared.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace chatwnd;

// Id of the put-back button; SendMsg turns it into kMsgPutBack for the main chat window.
enum : int { kCtlAttach = 334 };
constexpr int kMainChat = 1;
constexpr int kMsgNameTooLong = 1577;

/// Width and height snapped to the grip's steps of 32 pixels.
int Snap(int value, int low, int high) {
    // Clamps first, then rounds down to a whole step above low. With 280 and 512, a value of 320
    // gives 280 + 32 = 312, and 512 gives 280 + 7 * 32 = 504, so the upper limit itself is not
    // reached. For heights from 74 to 384 the greatest result is 362.
    value = std::clamp(value, low, high);
    return low + (value - low) / 32 * 32;
}

} // namespace

// The default width holds until OnCreate finds a tab record and measures its name.
UISubChatHisWnd::UISubChatHisWnd(int index) : m_index(index) { m_tabWidth = chat::DefaultTabWidth(); }

void UISubChatHisWnd::OnCreate(int w, int h) {
    m_attachButton = MakeTopButton(BasicInterface("stickon"), kCtlAttach);
    AddChild(m_attachButton);
    m_optionButton = MakeTopButton(BasicInterface("battle_option") + "2", kCtlOption);
    AddChild(m_optionButton);
    m_closeButton = MakeTopButton(BasicInterface("wnd_mini"), kCtlMinimise);
    AddChild(m_closeButton);
    m_historyBox = new UIChatHisBox();
    // What the title, the bottom margin and 4 spare pixels leave: a height of 95 gives 95 - 15 -
    // 16 - 4 = 60. The lower bound of 1 keeps a very small window from asking for a box of zero or
    // negative height.
    m_historyBox->Create(0, 0, w - 8, std::max(1, h - m_bottomMargin - m_tabBarHeight - 4), 0);
    m_historyBox->Move(5, 20);
    AddChild(m_historyBox);
    m_cornerGrip = new UIResizer();
    m_cornerGrip->SetBitmap((UiFolderPrefix() + "btn_resize.bmp").c_str());
    m_cornerGrip->SetColors(static_cast<int>(0xFFFF00FF), static_cast<int>(0xFFFF00FF));
    // The same 7 that SendMsg requires in kMsgResize; change both together.
    m_cornerGrip->SetDirection(7);
    m_cornerGrip->Create(14, 14);
    m_cornerGrip->Move(w - 15, h - 15);
    AddChild(m_cornerGrip);
    int sx = 0, sy = 0;
    LocalToScreen(&sx, &sy);
    m_overlayBox.x = sx;
    m_overlayBox.y = sy + 16;
    m_overlayBox.w = w;
    m_overlayBox.h = h - 16;
    // Without a record, as for index -1, the name stays empty and the default tab width stands.
    if (const ChatTabInfo* tab = chat::FindTab(false, m_index)) {
        m_name = tab->name;
        // Text 40 pixels wide gives a tab of 50; text of 15 or less gives the minimum of 25.
        m_tabWidth = std::max(25, GetTextWidth(m_name.c_str(), 0, 0, 12) + 10);
    }
    m_renameEdit = new UIEditCtrl2();
    m_renameEdit->Create(100, 19);
    // Parked means that no rename is going on: SendMsg compares this x with kParked to decide what
    // Enter does.
    m_renameEdit->Move(kParked, kParked);
    AddChild(m_renameEdit);
    LayoutTopButtons();
}

// Works from the right edge inwards. With a width of 300 and buttons 12 wide, the places are 286,
// 272 and 258. Testing the close button alone is enough, because OnCreate makes it after the other
// two.
void UISubChatHisWnd::LayoutTopButtons() {
    if (!m_closeButton)
        return;
    int x = m_w - m_closeButton->m_w - 2;
    m_closeButton->Move(x, 4);
    x -= m_attachButton->m_w + 2;
    m_attachButton->Move(x, 4);
    x -= m_optionButton->m_w + 2;
    m_optionButton->Move(x, 4);
}

// The child tests allow a call before OnCreate has made them. The new size also goes into the tab
// record, so that the detached-tab list agrees with the window.
void UISubChatHisWnd::Resize(int w, int h) {
    UIFrameWnd::Resize(w, h);
    if (m_historyBox)
        m_historyBox->Resize(w - 8, std::max(1, h - m_bottomMargin - m_tabBarHeight - 4), true);
    if (m_cornerGrip)
        m_cornerGrip->Move(w - 15, h - 15);
    // The close button goes beside the title tab; the grip's resize lays the top buttons out again.
    if (m_closeButton)
        m_closeButton->Move(m_tabWidth + 26, 5);
    m_overlayBox.w = w;
    m_overlayBox.h = h - 16;
    if (ChatTabInfo* tab = chat::FindTab(false, m_index)) {
        tab->width = w;
        tab->height = h;
    }
}

void UISubChatHisWnd::Move(int x, int y) {
    UIFrameWnd::Move(x, y);
    int sx = 0, sy = 0;
    LocalToScreen(&sx, &sy);
    // DrawOverlay uses this box as screen coordinates, so it has to be renewed with each move. The
    // tab record likewise takes the screen position, while StoreInfo saves m_x and m_y.
    m_overlayBox.x = sx;
    m_overlayBox.y = sy + 16;
    if (ChatTabInfo* tab = chat::FindTab(false, m_index)) {
        tab->x = sx;
        tab->y = sy;
    }
}

void UISubChatHisWnd::StoreInfo() {
    // Null until kMsgLayout has supplied a record. The record belongs to the sender and is written
    // through the pointer, so it must outlive this window's use of it.
    if (!m_savedRect)
        return;
    m_savedRect->w = m_w;
    m_savedRect->h = m_h;
    m_savedRect->x = m_x;
    m_savedRect->y = m_y;
}

void UISubChatHisWnd::OnDraw() {
    const int w = m_w, h = m_h, tw = m_tabWidth;
    ClearBitmap(kDCColorKey);
    // The name is drawn twice, first one pixel to the right and down in colour 0, then in white,
    // which gives it a shadow.
    TextOut(5, 4, m_name.c_str(), 0, 0, 12, 0);
    uint32_t white = kWhite;
    TextOutColored(4, 3, m_name.c_str(), 0, &white, 0, 12, false);
    const uint32_t W = Opaque(kWhite), G = Opaque(kGrey);
    // White forms the upper and left edges, grey the right and lower ones, with single pixels
    // rounding the corners. For a tab 71 wide the top line covers x 2 to 67, grey pixels follow at
    // 68 and 69, and the tab's right side stands at 70. The body's top line then starts at 71,
    // level with the bottom of the title.
    FillBox(2, 0, tw - 5, 1, W);
    FillBox(1, 1, 1, 1, W);
    FillBox(0, 2, 1, h - 4, W);
    FillBox(tw, 16, w - tw - 3, 1, W);
    FillBox(tw - 3, 0, 1, 1, G);
    FillBox(tw - 2, 1, 1, 1, G);
    FillBox(tw - 1, 2, 1, 15, G);
    FillBox(w - 3, 16, 1, 1, G);
    FillBox(w - 2, 17, 1, 1, G);
    FillBox(w - 1, 18, 1, h - 20, G);
    FillBox(1, h - 2, 1, 1, G);
    FillBox(w - 2, h - 2, 1, 1, G);
    FillBox(2, h - 1, w - 4, 1, G);
}

bool UISubChatHisWnd::HasOverlay(int*) { return true; }

void UISubChatHisWnd::DrawOverlay() {
    int X = 0, Y = 0;
    LocalToScreen(&X, &Y);
    // The title's shade is worked out from the current position, while the body's comes from the
    // box that Move and Resize maintain. Both are inset by a pixel to leave the outline visible.
    DrawColorRect(X + 1, Y + 1, m_tabWidth - 2, 16, 0x66000000u);
    const OverlayBox& b = m_overlayBox;
    DrawColorRect(b.x + 1, b.y + 1, b.w - 2, b.h - 2, b.colour);
}

// Reaches the option window only if it is already open, since GetWindow does not make one. The
// reason is 0 when SendMsg opens it, 1 when this tab closes and 2 after a press or a rename.
void UISubChatHisWnd::TellOptionWindow(int reason) {
    if (UIWindow* option = g_windowMgr.GetWindow(kWndBattleMsgOption))
        option->SendMsg(this, kMsgControl, kCtlOption, m_index, 0, reason);
}

void UISubChatHisWnd::OnLBtnDown(int x, int y) {
    // With the windows locked the press is dropped entirely and does not reach the frame.
    if (!g_optionState.m_bCanDragWnd)
        return;
    TellOptionWindow(2);
    UIFrameWnd::OnLBtnDown(x, y);
}

void UISubChatHisWnd::OnMouseMove(int x, int y) {
    if (g_windowMgr.GetCapture() == this)
        UIFrameWnd::OnMouseMove(x, y);
}

void UISubChatHisWnd::OnLBtnUp(int x, int y) {
    // The frame gets the release before the lock is tested, so a press it has taken can end even
    // if the lock has changed meanwhile.
    UIFrameWnd::OnLBtnUp(x, y);
    if (!g_optionState.m_bCanDragWnd)
        return;
    UIWindow* main = g_windowMgr.GetWindow(kMainChat);
    if (!main)
        return;
    int sx = 0, sy = 0;
    LocalToScreen(&sx, &sy);
    // The point tested is the lower left corner. A window at (10, 400) with height 95 gives (10,
    // 495), which lies inside a main window that spans y 480 to 600 and starts at x 0.
    const int cx = sx, cy = sy + m_h;
    // Edges count as inside: a corner resting on the main window's border puts the tab back.
    if (cx >= main->m_x && cx <= main->m_x + main->m_w && cy >= main->m_y && cy <= main->m_y + main->m_h)
        main->SendMsg(this, kMsgPutBack, 0, 0, 0, 0);
}

void UISubChatHisWnd::OnLBtnDblClk(int x, int y) {
    if (!g_optionState.m_bCanDragWnd || !m_renameEdit || x <= 0 || x >= m_tabWidth || y <= 0 || y >= 16)
        return;
    // The edit opens empty over the title. Pressing Enter without typing therefore keeps the old
    // name, because FinishRename ignores empty text.
    m_renameEdit->SetText("");
    m_renameEdit->Resize(m_tabWidth - 10, 14);
    m_renameEdit->Move(5, 2);
    g_windowMgr.SetFocus(m_renameEdit);
}

void UISubChatHisWnd::FinishRename() {
    const std::string text = m_renameEdit->GetText() ? m_renameEdit->GetText() : "";
    const int oldWidth = m_tabWidth;
    int newWidth = oldWidth;
    if (!text.empty()) {
        const int width = GetTextWidth(text.c_str(), 0, 0, 12);
        // In a window 300 wide the text may measure at most 239 pixels. Longer text brings up a
        // message and leaves the name, the record and the tab width alone.
        if (width + 10 < m_w - 50) {
            m_name = text;
            if (ChatTabInfo* tab = chat::FindTab(false, m_index))
                tab->name = text;
            newWidth = m_tabWidth = std::max(25, width + 10);
        } else {
            g_windowMgr.ShowMessageBox(GetMsgString(kMsgNameTooLong), 0, 1, 0, 0,
                                       BoxTitle(), 280, 120, 0);
        }
    }
    m_renameEdit->SetText("");
    // Done after a refused name too. Once the edit is parked, the next Enter goes to the main chat
    // window again.
    m_renameEdit->Move(kParked, kParked);
    Invalidate();
    LayoutTopButtons();
    if (UIWindow* main = g_windowMgr.GetWindow(kMainChat))
        main->SendMsg(this, 54, 0, 0, 0, 0);
    // Clears enough for the wider of the two tabs: going from 120 to 60 wipes 170 pixels, so
    // nothing of the longer title remains.
    FillBox(0, 0, std::max(oldWidth, newWidth) + 50, 16 + 10, kDCColorKey);
    TellOptionWindow(2);
}

void UISubChatHisWnd::CloseTab() {
    // Read once at the start, so that the removal and the close name the same tab whatever happens
    // to m_index in between. The renumbering waits until both have been asked for.
    const int index = m_index;
    chat::RemoveTab(false, index);
    TellOptionWindow(1);
    // Posted: the window is deleted on the next input pass, so this code may still run.
    g_windowMgr.CloseSubChatWindow(index);
    chat::RenumberDetachedWindows();
}

void UISubChatHisWnd::AddChatLine(const char* text, uint32_t colour, const char* speaker) {
    if (!text || !m_historyBox)
        return;
    // The unwrapped line is stored as well as shown. Text with an item link goes through AddLine
    // instead of the wrapping call, and null text is dropped before either.
    m_historyBox->StoreRawLine(text, colour, speaker);
    if (std::strstr(text, "<ITEML>"))
        m_historyBox->AddLine(text, colour, speaker);
    else
        m_historyBox->AddWrappedText(text, colour, speaker);
    Invalidate();
}

intptr_t UISubChatHisWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgEnter:
        // Enter finishes a rename only if it comes from the edit while that is on show; otherwise
        // the main chat window receives it.
        if (sender && sender == m_renameEdit && m_renameEdit->m_x != kParked) {
            FinishRename();
        } else if (UIWindow* main = g_windowMgr.GetWindow(kMainChat)) {
            main->SendMsg(this, kMsgEnter, 0, 0, 0, 0);
        }
        return 0;
    case kMsgPageUpKey:
    case kMsgPageDownKey:
        PageBox(m_historyBox, msg);
        return 0;
    case kMsgControl:
        switch (a) {
        case kCtlNamePicked:
            // The argument carries a pointer to the picked name.
            g_windowMgr.SelectChatName(reinterpret_cast<const char*>(b));
            return 0;
        case kCtlOption:
            if (UIWindow* option = g_windowMgr.MakeWindow(kWndBattleMsgOption))
                option->SendMsg(this, kMsgControl, kCtlOption, m_index, 0, 0);
            return 0;
        case kCtlAttach:
            // The same request that OnLBtnUp sends when the window is dropped on the main one; the
            // main window does the work.
            if (UIWindow* main = g_windowMgr.GetWindow(kMainChat))
                main->SendMsg(this, kMsgPutBack, 0, 0, 0, 0);
            return 0;
        case kCtlMinimise:
            CloseTab();
            return 0;
        default:
            break;
        }
        break;
    case kMsgResize:
        if (g_optionState.m_bCanDragWnd && a == 7) {
            // Here b and c are the wanted width and height. A drag to 300 by 100 snaps to 280 by
            // 74, and nothing is laid out again until a snapped value changes.
            const int w = Snap(static_cast<int>(b), 280, 512), h = Snap(static_cast<int>(c), 74, 384);
            if (w != m_w || h != m_h) {
                Resize(w, h);
                LayoutTopButtons();
            }
        }
        return 0;
    case kMsgLayout:
        if (auto* rect = reinterpret_cast<UIRectInfo*>(a)) {
            // Kept so that StoreInfo can write the final place back into the same record.
            m_savedRect = rect;
            const int W = g_windowMgr.m_screenWidth, H = g_windowMgr.m_screenHeight;
            // The rectangle needs a positive size and must lie wholly on the screen. A screen
            // dimension of 0 or less counts as unknown and its test is passed over.
            const bool usable = rect->w > 0 && rect->h > 0 && rect->x >= 0 && rect->y >= 0 &&
                                (W <= 0 || rect->x <= W - rect->w) && (H <= 0 || rect->y <= H - rect->h);
            if (!usable) {
                // On a screen 768 high this gives y 649, and with height 95 the window ends 24
                // pixels above the bottom.
                rect->y = H - 119;
                rect->w = 300;
                rect->h = 95;
            }
            Move(rect->x, rect->y);
            Resize(rect->w, rect->h);
        }
        return 0;
    case kMsgAddChatLine:
        AddChatLine(reinterpret_cast<const char*>(a), static_cast<uint32_t>(b),
                    reinterpret_cast<const char*>(c));
        return 0;
    case kMsgClearBody:
        // Covers the history box's area: at 300 by 95, with the box at (5, 20), that is 292 by 60.
        // The outline and the strip with the grip stay untouched.
        if (m_historyBox)
            FillBox(m_historyBox->m_x, m_historyBox->m_y, m_w - 3 - m_historyBox->m_x,
                    m_h - 15 - m_historyBox->m_y, kDCColorKey);
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
