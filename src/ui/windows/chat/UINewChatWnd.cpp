// The main chat window: creation, tabs, lines in and out, size levels and drawing.
#include "ui/windows/chat/UINewChatWnd.h"

#include "3dlib/DC.h"
#include "3dlib/Renderer.h"
#include "3dlib/ScreenQuad.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "mode/game/ModeMessages.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "replay/ReplayMgr.h"
#include "res/BitmapRes.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "state/GameStateOptions.h"
#include "ui/Colours.h"
#include "ui/TextLayout.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITabControl.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/markup/ItemLinkText.h"
#include "ui/markup/TagCodec.h"
#include "ui/windows/chat/ChatLogs.h"
#include "ui/windows/chat/ChatTabs.h"
#include "ui/windows/chat/ChatWndShared.h"
#include "ui/windows/chat/UISubChatHisWnd.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using namespace chatwnd;

enum : int {
    kCtlSend = 161,
    // Closing the current tab reuses the id of the frame's minimise control, so in this window a
    // click carrying kCtlMinimise arrives at CloseTab.
    kCtlCloseTab = kCtlMinimise,
    kCtlSizeStep = 189,
    kCtlWhisperList = 202,
    kCtlTarget = 215,
    kCtlDetach = 335,
    kCtlNewTab = 351,
    // Shared by the history boxes and the chat edit, so the id alone does not tell which of them
    // is meant.
    kCtlBoxes = 470,
};
constexpr int kMsgTooMany = 1578, kMsgTabTooWide = 1776, kMsgRefused = 3042, kMsgEnglishOnly = 190,
              kMsgNoTagInName = 2812, kMsgNoPartners = 192;
// Both limits count bytes, not characters, so text in a multi-byte codepage reaches them with
// fewer letters.
constexpr size_t kMaxSendBytes = 255, kMaxSpeakerBytes = 24;
constexpr int kMaxLevel = 15;

// The line is handed to the window manager rather than to OnChatLine directly, with the colour as
// its second argument.
void ChatLine(int msgId, uint32_t colour) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(msgId)), colour, 0, 0);
}

} // namespace

// A starting width from the game state. OnCreate resets it to 0 and then derives the real one from
// the tab strip.
UINewChatWnd::UINewChatWnd() { m_tabWidth = chat::DefaultTabWidth(); }

UINewChatWnd::~UINewChatWnd() {
    // The window is made again with the same tabs: the lists live on in the game state and on
    // disk. A window that was never built has shown no tabs and saves nothing.
    if (m_tabCtrl)
        SaveLayoutFile();
    m_tabBoxes.clear();
}

// The manager's width wins once it is set. Before that the renderer is asked, and without a
// renderer 640 is assumed, so callers get a usable number at any stage of start-up.
int UINewChatWnd::ScreenW() const {
    if (g_windowMgr.m_screenWidth > 0)
        return g_windowMgr.m_screenWidth;
    return g_renderer ? g_renderer->GetWidth() : 640;
}

int UINewChatWnd::ScreenH() const {
    if (g_windowMgr.m_screenHeight > 0)
        return g_windowMgr.m_screenHeight;
    return g_renderer ? g_renderer->GetHeight() : 480;
}

// ---------------------------------------------------------------- creation

UIChatHisBox* UINewChatWnd::MakeTabBox(int height) {
    // The new box starts parked and is not yet tied to a tab. The caller has to push it into
    // m_tabBoxes at the same position as its tab in the attached list, because the rest of the
    // class pairs the two by index alone.
    auto* box = new UIChatHisBox();
    box->Create(0, 0, m_w - 8, height, 0);
    box->m_id = kCtlBoxes;
    ParkBox(box);
    AddChild(box);
    return box;
}

// A box out of use is moved away, not removed: it stays a child and an entry of m_tabBoxes, so
// OnChatLine goes on filling it while another tab is in front. The window's width is subtracted so
// that the box's right edge stays clear too.
void UINewChatWnd::ParkBox(UIChatHisBox* box) { box->Move(kParked - m_w, kParked); }

void UINewChatWnd::OnCreate(int w, int h) {
    // Derives the starting size level from the height: 90 gives 1, 132 gives 2, and from 216 up it
    // stays at 4. A window no taller than its input bar is level 0, the collapsed state.
    m_state = h > m_inputBarHeight ? std::min(4, (h - 90) / 42 + 1) : 0;
    if (m_state < 0)
        m_state = 0;
    m_tabWidth = 0;
    m_rightEdge = w - 20;

    m_tabCtrl = new UITabControl();
    m_tabCtrl->Setup(1, 16, 10, true, true, true, 0, 0, kWhite, kGrey, kWhite, kWhite);
    m_tabCtrl->Move(3, 0);
    AddChild(m_tabCtrl);
    m_tabCtrl->m_selected = 0;

    m_detachButton = MakeTopButton(BasicInterface("stickoff"), kCtlDetach);
    m_detachButton->Move(4, 4);
    AddChild(m_detachButton);
    m_optionButton = MakeTopButton(BasicInterface("battle_option") + "2", kCtlOption);
    m_optionButton->Move(19, 5);
    AddChild(m_optionButton);
    m_newTabButton = MakeTopButton(BasicInterface("battle_option"), kCtlNewTab);
    m_newTabButton->Move(34, 5);
    AddChild(m_newTabButton);
    m_closeTabButton = MakeTopButton(BasicInterface("wnd_mini"), kCtlCloseTab);
    m_closeTabButton->Move(0, 0);
    AddChild(m_closeTabButton);

    // Strip entry and history box are added in the same pass, which sets up the rule the class
    // depends on: position i in the attached list, in the strip and in m_tabBoxes is the same tab.
    for (const auto& [key, tab] : chat::AttachedTabs()) {
        m_tabCtrl->AddTab(tab.name.c_str());
        m_tabBoxes.push_back(MakeTabBox(70));
    }
    m_tabCtrl->m_selected = 0;
    // Has to follow the loop, since the average width comes from the finished strip and the number
    // of attached tabs.
    RecomputeTabWidth();
    int i = 0;
    for (const auto& [key, tab] : chat::DetachedTabs())
        g_windowMgr.MakeChatSubWindow(i++, tab.x, tab.y, tab.width, tab.height);

    // The chat edit comes first: the manager focuses a chat window's first edit.
    m_chatEdit = new UIChatEditCtrl();
    m_chatEdit->Create(460, 16);
    m_chatEdit->Move(110, h - m_inputBarHeight + 4);
    m_chatEdit->SetMaxLength(70);
    m_chatEdit->SetBackColor(240, 240, 240);
    // SendLine reads the edit after Enter and leaves an over-long line in it for shortening, so
    // Enter itself must not empty the edit.
    m_chatEdit->SetKeepTextOnEnter(true);
    m_chatEdit->m_id = kCtlBoxes;
    AddChild(m_chatEdit);
    m_focusEdit = m_chatEdit;
    g_windowMgr.SetFocus(m_chatEdit);
    m_whisperEdit = new UIWhisperEditCtrl();
    m_whisperEdit->Create(90, 16);
    m_whisperEdit->Move(6, h - m_inputBarHeight + 4);
    m_whisperEdit->SetMaxLength(24);
    m_whisperEdit->SetBackColor(240, 240, 240);
    AddChild(m_whisperEdit);
    m_enterControlId = kCtlSend;

    m_sizeGrip = new UIResizer();
    m_sizeGrip->SetBitmap(BasicInterface("dialog_mid.bmp").c_str());
    m_sizeGrip->SetDirection(0);
    CBitmapRes* grip = Bitmap(BasicInterface("dialog_mid.bmp"));
    const int gripW = grip ? grip->GetWidth() : 3, gripH = grip ? grip->GetHeight() : 24;
    m_sizeGrip->Create(gripW, gripH);
    m_sizeGrip->Move(2, h - gripH);
    AddChild(m_sizeGrip);

    // One row for each input-bar button: its three state bitmaps, the control id it sends, its x,
    // its offset below the top of the bar, and the message id of its tooltip.
    struct InputButton {
        const char* names[3];
        int id, x, dy, tip;
    } const inputButtons[3] = {
        {{"dialog_btn0", "dialog_btn1", "dialog_btn2"}, kCtlWhisperList, 97, 3, 3187},
        {{"sys_base_off", "sys_base_on", "sys_base_on"}, kCtlSizeStep, 586, 7, 3189},
        {{"sys_base_off", "sys_base_on", "sys_base_on"}, kCtlTarget, 572, 7, 3188},
    };
    for (int k = 0; k < 3; ++k) {
        const InputButton& spec = inputButtons[k];
        auto name = [&](int state) { return BasicInterface(spec.names[state]) + ".bmp"; };
        UIBitmapButton* b = MakeButton(name(0), name(1), name(2), spec.id);
        b->Move(spec.x, h - m_inputBarHeight + spec.dy);
        b->SetToolTip(GetMsgString(spec.tip));
        AddChild(b);
        m_inputButtons[k] = b;
    }

    m_topGrip = new UIResizer();
    m_topGrip->SetColors(static_cast<int>(0xFFFF00FF), static_cast<int>(0xFFFF00FF));
    m_topGrip->SetDirection(2);
    m_topGrip->Create(std::max(1, w - 26), 6);
    m_topGrip->Move(3, 16);
    AddChild(m_topGrip);

    // The overlay is kept in screen coordinates and spans the area between tab strip and input
    // bar. With a height of 200 and a 24 pixel bar it is 200 - 16 - 24 = 160 high.
    int sx = 0, sy = 0;
    LocalToScreen(&sx, &sy);
    m_overlayBox.x = sx + 3;
    m_overlayBox.y = sy + 16;
    m_overlayBox.w = w - 6;
    m_overlayBox.h = h - 16 - m_inputBarHeight;

    // With the chat mode option off the input bar is open from the start. The mode is set before
    // the layout because LayoutInputBar places or parks the controls according to it.
    if (!ChatModeOption()) {
        g_windowMgr.m_chatMode = 1;
        LayoutInputBar();
        g_windowMgr.SetFocus(m_chatEdit);
    } else {
        LayoutInputBar();
    }
    // Lines that came before the window: the manager kept them in pieces.
    std::list<UIWindowMgr::PendingChatLine> pending;
    // Swapping empties the manager's list before the replay, so a line queued meanwhile cannot
    // extend the loop. It runs last because OnChatLine skips a tab whose history box does not
    // exist yet.
    pending.swap(g_windowMgr.m_pendingChatLines);
    for (const auto& line : pending)
        OnChatLine(line.text.c_str(), line.colour, line.channel, nullptr);
}

// ---------------------------------------------------------------- tabs

void UINewChatWnd::RecomputeTabWidth() {
    const int count = static_cast<int>(chat::AttachedTabs().size());
    // With no attached tabs the old width stays, which also avoids a division by zero. Otherwise
    // it is the average, rounded down: a 220 pixel strip with 3 tabs gives 73.
    if (count > 0 && m_tabCtrl)
        m_tabWidth = m_tabCtrl->m_w / count;
}

// Takes two corners, not a size. An empty or inverted rectangle draws nothing, so callers may pass
// results of subtractions unchecked.
void UINewChatWnd::ClearKeyed(int x0, int y0, int x1, int y1) {
    if (x1 > x0 && y1 > y0)
        FillBox(x0, y0, x1 - x0, y1 - y0, kDCColorKey);
}

// The argument is an x coordinate, not a width. The strip starts at x = 3, which is why callers
// add 3 to its width.
void UINewChatWnd::ClearStrip(int right) { ClearKeyed(3, 0, right, m_tabCtrl ? m_tabCtrl->m_h : 16); }

// Call it after m_curTab has changed. With relayout the current box is moved into view and the
// others are parked; at level 0 no box is moved, as there is no history area to show it in. An
// open option window is told in either case.
void UINewChatWnd::SelectTab(bool relayout) {
    if (relayout && m_state != 0) {
        for (size_t i = 0; i < m_tabBoxes.size(); ++i) {
            if (static_cast<int>(i) == m_curTab) {
                m_tabBoxes[i]->Move(5, 18);
                m_tabBoxes[i]->Invalidate();
            } else {
                ParkBox(m_tabBoxes[i]);
            }
        }
    }
    TellOptionWindow(2);
    if (m_tabCtrl)
        m_tabCtrl->Invalidate();
    Invalidate();
}

// Only an option window that already exists is told; OpenOptionWindow is the one that creates it.
// The last argument is the reason: 0 on opening, 1 after a tab was closed, 2 after a selection or
// a rename.
void UINewChatWnd::TellOptionWindow(int reason) {
    if (UIWindow* option = g_windowMgr.GetWindow(kWndBattleMsgOption))
        option->SendMsg(this, kMsgControl, kCtlOption, m_curTab, 1, reason);
}

void UINewChatWnd::OpenOptionWindow() {
    if (UIWindow* option = g_windowMgr.MakeWindow(kWndBattleMsgOption))
        option->SendMsg(this, kMsgControl, kCtlOption, m_curTab, 1, 0);
}

void UINewChatWnd::NewTab() {
    const int attached = static_cast<int>(chat::AttachedTabs().size());
    const int total = chat::TabCount();
    // The limit is tested against the count from TabCount, while the room test further down looks
    // at the attached tabs alone.
    if (total >= m_maxTabs) {
        g_windowMgr.ShowMessageBox(GetMsgString(kMsgTooMany), 0, 1, 0, 0, BoxTitle(),
                                   280, 120, 0);
        return;
    }
    ChatTabInfo tab;
    tab.name = "NewTab_" + std::to_string(total + 1);
    // Tabs may not reach into the last 90 pixels of the window. At 600 wide with 6 tabs of 73, a
    // seventh would need 511 of the 510 available, so the new tab opens as a detached window
    // instead.
    if ((attached + 1) * m_tabWidth > m_w - 90) {
        chat::AppendTab(false, tab);
        g_windowMgr.MakeChatSubWindow(static_cast<int>(g_windowMgr.m_subChatWnds.size()), -1, -1, 0, 0);
        return;
    }
    chat::AppendTab(true, tab);
    m_tabCtrl->AddTab(tab.name.c_str());
    RecomputeTabWidth();
    // In a collapsed window the subtraction can reach zero or less, so the box gets at least one
    // pixel of height.
    m_tabBoxes.push_back(MakeTabBox(std::max(1, m_h - m_inputBarHeight - m_tabBarHeight - 4)));
    ClearStrip(m_tabCtrl->m_w + 3);
    // The count was taken before the append, so it is exactly the index of the tab just added.
    m_curTab = attached;
    m_tabCtrl->m_selected = m_curTab;
    SelectTab(true);
    LayoutTopButtons();
}

void UINewChatWnd::CloseTab() {
    // The last attached tab cannot be closed. The index is checked too, because it is used below
    // on the list, the boxes and the strip alike.
    if (chat::AttachedTabs().size() < 2 || m_curTab < 0 || m_curTab >= static_cast<int>(m_tabBoxes.size()))
        return;
    chat::RemoveTab(true, m_curTab);
    UIChatHisBox* box = m_tabBoxes[static_cast<size_t>(m_curTab)];
    m_tabBoxes.erase(m_tabBoxes.begin() + m_curTab);
    RemoveChild(box, true);
    m_tabCtrl->RemoveTab(m_curTab);
    RecomputeTabWidth();
    // The strip has already shrunk, so one more tab width is cleared to wipe the pixels where the
    // removed tab stood.
    ClearStrip(m_tabCtrl->m_w + m_tabWidth + 3);
    // The left neighbour becomes current. Closing the first tab keeps index 0, which now names the
    // tab that followed it.
    if (m_curTab > 0)
        --m_curTab;
    m_tabCtrl->m_selected = m_curTab;
    SelectTab(true);
    LayoutTopButtons();
    TellOptionWindow(1);
}

void UINewChatWnd::RenameTab(UIWindow* sender, const char* name, int index, int clearWidth) {
    // Two uses share this message. From any sender but the tab strip it only clears the history
    // area; from the strip it stores the new name, if one is given, and redraws the top row.
    if (sender != m_tabCtrl) {
        ClearKeyed(5, 18, m_w - 6, m_h - m_inputBarHeight - 2);
        return;
    }
    if (m_h <= m_tabBarHeight + m_inputBarHeight)
        return;
    if (name) {
        if (ChatTabInfo* tab = chat::FindTab(true, index))
            tab->name = name;
        RecomputeTabWidth();
        g_windowMgr.SetFocus(m_chatEdit);
        TellOptionWindow(2);
    }
    ClearStrip(clearWidth != 0 ? clearWidth + 3 : m_tabCtrl->m_w + 3);
    LayoutTopButtons();
    Invalidate();
}

// Detaches the current tab, whatever index says; index only places the mouse inside the new
// window. It needs the drag option on and at least two attached tabs, so one stays behind.
void UINewChatWnd::TearOff(UIWindow* sender, int index) {
    if (!g_optionState.m_bCanDragWnd || chat::AttachedTabs().size() < 2)
        return;
    const int cur = m_curTab;
    ChatTabInfo* tab = chat::FindTab(true, cur);
    if (!tab || cur >= static_cast<int>(m_tabBoxes.size()))
        return;
    // The record is appended to the detached list before it is removed from the attached one,
    // since tab points into the list that is about to change.
    chat::AppendTab(false, *tab);
    chat::RemoveTab(true, cur);
    m_tabCtrl->RemoveTab(cur);
    RecomputeTabWidth();
    UIWindow* opened =
        g_windowMgr.MakeChatSubWindow(static_cast<int>(g_windowMgr.m_subChatWnds.size()), -1, -1, 0, 0);
    if (!opened)
        return;
    UIChatHisBox* box = m_tabBoxes[static_cast<size_t>(cur)];
    // The stored lines are copied while the old box still exists. RemoveChild comes later, and the
    // box leaves m_tabBoxes first, so no entry is left pointing at it.
    if (auto* sub = dynamic_cast<UISubChatHisWnd*>(opened); sub && sub->m_historyBox)
        sub->m_historyBox->CopyStoredLines(*box);
    m_tabBoxes.erase(m_tabBoxes.begin() + cur);
    RemoveChild(box, true);
    ClearStrip(m_tabCtrl->m_w + m_tabWidth + 3);
    if (m_curTab > 0)
        --m_curTab;
    m_tabCtrl->m_selected = m_curTab;
    SelectTab(true);
    if (sender != this) {
        // Dragged off the strip: the new window follows the mouse as if its title were pressed.
        g_windowMgr.ReleaseCapture();
        int ox = 0, oy = 0;
        LocalToScreen(&ox, &oy);
        opened->Move(ox, oy);
        // The new window now has this window's origin, so the press point is the mouse relative to
        // it, less the tabs to the left. With index 2 and tabs of 70, a mouse 160 pixels in
        // becomes x = 20.
        opened->OnLBtnDown(g_windowMgr.m_lastMouseX - ox - m_tabWidth * index, g_windowMgr.m_lastMouseY - oy);
    }
    LayoutTopButtons();
}

void UINewChatWnd::PutBack(UIWindow* sender) {
    // A first test for one more tab of average width. The second one, below, uses the real width
    // of this tab's name.
    if (!g_optionState.m_bCanDragWnd || m_tabWidth + m_tabCtrl->m_w > m_w - 90)
        return;
    auto* sub = dynamic_cast<UISubChatHisWnd*>(sender);
    if (!sub)
        return;
    const int s = sub->m_index;
    ChatTabInfo* tab = chat::FindTab(false, s);
    if (!tab)
        return;
    const int attached = static_cast<int>(chat::AttachedTabs().size());
    const int nameWidth = GetTextWidth(tab->name.c_str(), 0, 0, 12);
    // Assumes that every tab becomes as wide as this name. At 600 pixels with 4 tabs attached, a
    // 120 pixel name needs 600 of the 510 available and is refused; nothing has been changed by
    // then and the detached window is brought to the front.
    if (nameWidth * (attached + 1) > m_w - 90) {
        g_windowMgr.SendMsg(3, 0, 0, 0, 0);
        ChatLine(kMsgTabTooWide, kRed);
        g_windowMgr.BringToFront(sub);
        return;
    }
    // A copy, because tab points into the detached list and RemoveTab takes that entry out while
    // the name is still part of this move.
    const ChatTabInfo record = *tab;
    chat::AppendTab(true, record);
    m_tabCtrl->AddTab(record.name.c_str());
    RecomputeTabWidth();
    chat::RemoveTab(false, s);
    int height = m_h - m_tabBarHeight - m_inputBarHeight - 4;
    if (height < 0)
        height = 24;
    UIChatHisBox* box = MakeTabBox(height);
    if (sub->m_historyBox)
        box->CopyStoredLines(*sub->m_historyBox);
    m_tabBoxes.push_back(box);
    // Comes after the history was copied, since sub and its box must not be used once the window
    // is closed. The remaining detached windows are renumbered afterwards to match the shortened
    // list.
    g_windowMgr.CloseSubChatWindow(s);
    chat::RenumberDetachedWindows();
    ClearStrip(m_tabCtrl->m_w + 3);
    m_curTab = static_cast<int>(m_tabBoxes.size()) - 1;
    m_tabCtrl->m_selected = m_curTab;
    SelectTab(true);
    LayoutTopButtons();
}

// ---------------------------------------------------------------- lines in

void UINewChatWnd::OnChatLine(const char* text, uint32_t colour, int channel, const char* speaker) {
    if (!text)
        return;
    const std::string_view given = speaker ? std::string_view(speaker) : std::string_view();
    // For these two service types a speaker name over 24 bytes drops the whole line. Elsewhere the
    // name is cut to that length.
    if ((g_serviceType == 10 || g_serviceType == 15) && given.size() > kMaxSpeakerBytes)
        return;
    std::string name = CutTextToBytes(std::string(given).c_str(), static_cast<int>(kMaxSpeakerBytes));
    const std::string_view line(text);
    // On these channels the name is read from the text and replaces the one passed in: "Poring :
    // hi" has " :" at 6 and gives "Poring". Without a separator, or with one at byte 24 or later,
    // the given name stays.
    if (channel == 1 || channel == 3 || channel == 4 || channel == 20) {
        const size_t p = line.find(" :");
        if (p != std::string_view::npos && p > 0 && p < line.size() && p < kMaxSpeakerBytes)
            name.assign(line.substr(0, p));
    }
    // The player's own lines carry no speaker name.
    if (!name.empty() && name == g_characterState.GetCharName())
        name.clear();
    const std::string shown = StripColorCodes(line);
    // A line with a link stays in one piece and is not wrapped below, as a break could fall inside
    // the tag.
    const bool linkLine = CTagCodec::HasLinkTag(shown);
    std::vector<std::string> pieces;
    if (linkLine)
        pieces.push_back(shown);
    else
        pieces = chat::SplitChatPieces(shown);
    const char* extra = name.c_str();
    size_t i = 0;
    for (const auto& [key, tab] : chat::AttachedTabs()) {
        UIChatHisBox* box = i < m_tabBoxes.size() ? m_tabBoxes[i] : nullptr;
        // Advanced before any skip, so that box and tab stay in step when a tab does not show this
        // line.
        ++i;
        if (!box || !chat::ShowsLine(tab, channel, colour))
            continue;
        // The text is stored as received, colour codes included, once for each line; the pieces
        // after it are the stripped form made for display.
        box->StoreRawLine(text, colour, extra);
        for (const std::string& piece : pieces) {
            const int width = GetTextWidth(piece.c_str(), static_cast<int>(piece.size()), 0, 12);
            if (width > box->m_w - 20 && !linkLine)
                box->AddWrappedText(piece.c_str(), colour, extra);
            else
                box->AddLine(piece.c_str(), colour, extra);
        }
    }
    // Detached windows get the raw text and do their own splitting; they are found by the same key
    // as their tab record.
    for (const auto& [key, tab] : chat::DetachedTabs()) {
        if (!chat::ShowsLine(tab, channel, colour))
            continue;
        auto it = g_windowMgr.m_subChatWnds.find(key);
        if (it != g_windowMgr.m_subChatWnds.end() && it->second)
            it->second->SendMsg(this, kMsgAddChatLine, reinterpret_cast<intptr_t>(text), colour,
                                reinterpret_cast<intptr_t>(extra), 0);
    }
    Invalidate();
}

// ---------------------------------------------------------------- input and sending

void UINewChatWnd::ToggleInput() {
    if (!m_chatEdit)
        return;
    // With the chat mode option off this branch is always taken, so the input stays open. With it
    // on, a closed bar opens and an open one closes only when the edit is empty, which keeps a
    // half-typed line.
    if (!InputActive() || !ChatModeOption()) {
        g_windowMgr.m_chatMode = 1;
        LayoutInputBar();
        g_windowMgr.SetFocus(m_chatEdit);
        m_chatEdit->SetText("");
        if (!ChatModeOption())
            SetSizeLevel(m_state);
    } else if (m_chatEdit->GetTextLength() == 0) {
        g_windowMgr.m_chatMode = 0;
        LayoutInputBar();
    }
    if (m_chatEdit->m_tagCtrl)
        m_chatEdit->m_tagCtrl->ClearTags();
}

void UINewChatWnd::Refuse(int msgId) {
    m_chatEdit->SetText("");
    ChatLine(msgId, kRed);
}

void UINewChatWnd::SendLine() {
    if (!m_chatEdit || (!InputActive() && ChatModeOption()))
        return;
    std::string typed = m_chatEdit->GetText() ? m_chatEdit->GetText() : "";
    // Only the part before the first line break is considered; without a break find returns npos
    // and substr keeps the whole text.
    typed = typed.substr(0, typed.find('\n'));
    // Link tags must come from the tag control, so one typed by hand as plain text is refused.
    if (HasItemLinkTag(typed)) {
        Refuse(kMsgRefused);
        return;
    }
    std::string line = typed;
    UIItemTagOnChat* tags = m_chatEdit->m_tagCtrl;
    // Three sources in order: the tag control's converted text, the edit's own send text, the
    // typed text. If the first two are both present the line is refused. The converted text is
    // consumed here, so it cannot go out again with the next line.
    if (tags && !tags->m_convertedText.empty()) {
        line = tags->m_convertedText;
        tags->m_convertedText.clear();
        tags->ClearTags();
        if (!m_chatEdit->GetSendText().empty()) {
            Refuse(kMsgRefused);
            return;
        }
    } else if (!m_chatEdit->GetSendText().empty()) {
        line = m_chatEdit->GetSendText();
    }
    if (HasNaviLinkTag(typed)) {
        Refuse(kMsgRefused);
        return;
    }
    // A line longer than the packet's text stays in the edit to be shortened; nothing is cut.
    if (line.size() > kMaxSendBytes) {
        ChatLine(kMsgRefused, kRed);
        return;
    }
    m_chatEdit->AddToHistory();
    m_focusEdit = m_chatEdit;
    g_windowMgr.SetFocus(m_chatEdit);
    m_chatEdit->m_sendText.clear();
    if (line.empty())
        return;
    // Service type 1 accepts ASCII only. By now the line is already in the input history, so it
    // can be called back and changed.
    if (g_serviceType == 1 && !CGameStateChat::IsAsciiText(line.c_str())) {
        ChatLine(kMsgEnglishOnly, kRed);
        return;
    }
    CMode* mode = g_modeMgr.GetGameMode();
    const char* partner = m_whisperEdit ? m_whisperEdit->GetText() : nullptr;
    // A name in the whisper box turns the line into a whisper, unless it starts with a slash, so
    // commands work with a partner set. Reading line[0] relies on the return for an empty line
    // above. The message carries only the name; the text travels through SetLastChatInput, which
    // therefore comes first.
    if (partner && *partner && line[0] != '/') {
        g_windowMgr.SetLastChatInput(line);
        const std::string name = partner;
        if (mode)
            mode->SendMsg(modemsg::kWhisper, reinterpret_cast<intptr_t>(name.c_str()), 0, 0);
        return;
    }
    if (g_chatState.IsEmotionCommand(line.c_str()))
        return;
    int code = 0;
    std::array<std::string, 3> texts;
    const int at = g_chatState.ParseChatCommand(line.c_str(), &code, texts);
    if ((code == 55 || code == 26 || code == 18) && HasItemLinkTag(line)) {
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(kMsgNoTagInName)), 0x64FFFF, 0, 0);
        return;
    }
    if (CWhisperBlockMgr* block = CWhisperBlockMgr::GetInstance()) {
        if (code == 18)
            block->Add(texts[0]);
        else if (code == 19)
            block->Remove(texts[0]);
    }
    // The parser returns the offset where the remaining text begins. A negative or too large
    // offset leaves the last input as it was.
    if (at >= 0 && static_cast<size_t>(at) <= line.size())
        g_windowMgr.SetLastChatInput(line.substr(static_cast<size_t>(at)));
    if (mode)
        mode->SendMsg(modemsg::kRunChatCommand, code, reinterpret_cast<intptr_t>(texts.data()), 0);
}

void UINewChatWnd::ShowWhisperList() {
    // Both drop-up lists use the same combo window, and ChooseRow reads this mode to tell which
    // one a row belongs to. The window is deleted first so that rows of the other list do not
    // remain.
    m_listMode = 0;
    g_windowMgr.DeleteWindow(kWndComboBox);
    const std::vector<std::string>& names = g_windowMgr.m_whisperNames;
    if (names.empty()) {
        g_windowMgr.SendMsg(3, 0, 0, 0, 0);
        ChatLine(kMsgNoPartners, kRed);
        return;
    }
    UIWindow* list = g_windowMgr.MakeWindow(kWndComboBox);
    if (!list)
        return;
    for (const std::string& name : names)
        list->SendMsg(this, kMsgAddRow, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
    // The extra blank row at the end means no partner; ChooseRow turns the row equal to the name
    // count into an empty whisper box.
    list->SendMsg(this, kMsgAddRow, reinterpret_cast<intptr_t>(""), 0, 0, 0);
    list->SendMsg(this, kMsgSelectRow, g_windowMgr.m_whisperNameIndex, 0, 0, 0);
    // Rows are 16 pixels high, the blank one included: 3 names give 64, and from 4 names on the
    // height stays at 80.
    list->Resize(112, std::min((static_cast<int>(names.size()) + 1) * 16, 80));
    list->SendMsg(this, kMsgListTarget, 1, 0, 0, 0);
    int x = 0, y = m_h - m_inputBarHeight;
    LocalToScreen(&x, &y);
    list->Move(x + 1, y - list->m_h + 1);
}

void UINewChatWnd::ShowTargetList() {
    m_listMode = 1;
    g_windowMgr.DeleteWindow(kWndComboBox);
    UIWindow* list = g_windowMgr.MakeWindow(kWndComboBox);
    if (!list)
        return;
    for (const int msgId : {85, 86, 437, 2361})
        list->SendMsg(this, kMsgAddRow, reinterpret_cast<intptr_t>(GetMsgString(msgId)), 0, 0, 0);
    list->SendMsg(this, kMsgSelectRow, g_windowState.m_chatChannelMode, 0, 0, 0);
    list->Resize(112, 48);
    list->SendMsg(this, kMsgListTarget, 1, 0, 0, 0);
    int x = m_w - 115, y = m_h - m_inputBarHeight;
    LocalToScreen(&x, &y);
    list->Move(x + 1, y - 47);
}

void UINewChatWnd::ChooseRow(int row) {
    if (m_listMode == 1) {
        if (!SetChatTarget(row))
            return;
        static const int colours[3][3] = {{0, 0, 0}, {128, 0, 128}, {0, 128, 128}};
        // The colour table covers rows 0 to 2; the fourth row of the list leaves the text colour
        // unchanged.
        if (row < 3 && m_chatEdit)
            m_chatEdit->SetTextColor(colours[row][0], colours[row][1], colours[row][2], 0xFFFFFFFFu);
        Invalidate();
        return;
    }
    std::vector<std::string>& names = g_windowMgr.m_whisperNames;
    // A row equal to the name count is valid, being the blank row, hence the test with > and not
    // >=.
    if (row < 0 || row > static_cast<int>(names.size()) || !m_whisperEdit)
        return;
    m_whisperEdit->SetText(row == static_cast<int>(names.size()) ? ""
                                                                 : names[static_cast<size_t>(row)].c_str());
    g_windowMgr.m_whisperNameIndex = row;
    g_windowMgr.SetFocus(m_whisperEdit);
    g_windowMgr.SetFocus(m_chatEdit);
}

void UINewChatWnd::ForgetPartner(const char* name) {
    if (!name)
        return;
    std::vector<std::string>& names = g_windowMgr.m_whisperNames;
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end())
        return;
    const int index = static_cast<int>(it - names.begin());
    const int oldCount = static_cast<int>(names.size());
    names.erase(it);
    int& chosen = g_windowMgr.m_whisperNameIndex;
    // If the chosen partner is forgotten, the choice moves to the blank row, whose index is the
    // new count. With 3 names and row 1 chosen and removed it becomes 2. A choice further down
    // shifts up by one to keep naming the same partner.
    if (chosen == index)
        chosen = oldCount - 1;
    else if (chosen > index)
        --chosen;
}

// ---------------------------------------------------------------- messages

intptr_t UINewChatWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // In a replay without its chat window every message is swallowed here, before the frame's own
    // handling.
    if (g_replayPlaying && !ReplayShowsChat())
        return 1;
    switch (msg) {
    case kMsgStep:
        StepSizeLevel(a != 0);
        return 0;
    case kMsgPageUpKey:
    case kMsgPageDownKey:
        if (m_curTab >= 0 && m_curTab < static_cast<int>(m_tabBoxes.size()))
            PageBox(m_tabBoxes[static_cast<size_t>(m_curTab)], msg);
        return 0;
    case kMsgControl:
        switch (a) {
        case kCtlSend:
            SendLine();
            return 0;
        case kCtlOption:
            OpenOptionWindow();
            return 0;
        case kCtlCloseTab:
            CloseTab();
            return 0;
        case kCtlSizeStep:
            StepSizeLevel(0);
            return 0;
        case kCtlWhisperList:
            ShowWhisperList();
            return 0;
        case kCtlTarget:
            ShowTargetList();
            return 0;
        case kCtlNamePicked:
            g_windowMgr.SelectChatName(reinterpret_cast<const char*>(b));
            return 0;
        case kCtlDetach:
            TearOff(this, m_curTab);
            return 0;
        case kCtlNewTab:
            NewTab();
            return 0;
        default:
            break;
        }
        break;
    case kMsgResize:
        // Only direction 2, the one given to the top grip, changes the level. With the 16 pixel
        // tab bar, 72 is the lowest open height: it gives level 1, each further 14 pixels add one,
        // and 268 reaches the cap of 15. Anything lower collapses the window to 0.
        if (a == 2) {
            const int height = static_cast<int>(c);
            if (height >= m_tabBarHeight + 56) {
                const int level = std::min(kMaxLevel, (height - 72) / 14 + 1);
                if (level != m_state)
                    SetSizeLevel(level);
            } else if (m_state != 0) {
                SetSizeLevel(0);
            }
        }
        return 0;
    case kMsgSetLevel:
        SetSizeLevel(static_cast<int>(a));
        return 0;
    case kMsgOpenLevel:
        if (m_state == 0)
            SetSizeLevel(1);
        return 0;
    case kMsgTabClicked:
        // A click on the tab already in front only refreshes; its box is in place and needs no
        // move.
        if (a != m_curTab) {
            m_curTab = static_cast<int>(a);
            SelectTab(true);
        } else {
            SelectTab(false);
        }
        return 0;
    case kMsgLayout:
        Restore();
        return 0;
    case kMsgAddChatLine:
        OnChatLine(reinterpret_cast<const char*>(a), static_cast<uint32_t>(b), static_cast<int>(c),
                   reinterpret_cast<const char*>(d));
        return 0;
    case kMsgRowChosen:
        // A row of the drop-up list reads by the list opened last (the list reports without a
        // sender); the manager's name choice (b = 1) always picks a whisper partner.
        if (b == 0) {
            ChooseRow(static_cast<int>(a));
        } else {
            const int mode = m_listMode;
            m_listMode = 0;
            ChooseRow(static_cast<int>(a));
            m_listMode = mode;
        }
        return 0;
    case kMsgFocusChat:
        if (m_chatEdit)
            g_windowMgr.SetFocus(m_chatEdit);
        return 0;
    case kMsgForgetPartner:
        ForgetPartner(reinterpret_cast<const char*>(a));
        return 0;
    case kMsgIgnoredLine:
        return 0;
    case kMsgRename:
        RenameTab(sender, reinterpret_cast<const char*>(a), static_cast<int>(b), static_cast<int>(c));
        return 0;
    case kMsgTearOff:
        TearOff(sender, static_cast<int>(a));
        return 0;
    case kMsgPutBack:
        PutBack(sender);
        return 0;
    case kMsgNameLearned:
        // Item links in the attached tabs' boxes are laid out again once the name arrives; a null
        // name is ignored.
        if (a) {
            const std::string name = reinterpret_cast<const char*>(a);
            for (UIChatHisBox* box : m_tabBoxes)
                box->LayoutItemLinks(name);
        }
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UINewChatWnd::SaveChatLogs() { chat::SaveChatLogs(m_tabBoxes); }

std::string UINewChatWnd::ExpandTextTags(const std::string& text) const {
    const std::string out = CTagCodec::ExpandMsgTags(text);
    if (m_tabBoxes.empty() || !m_tabBoxes.front())
        return out;
    return ExpandItemLinks(m_tabBoxes.front(), out);
}

std::string ExpandTextTags(const std::string& text) {
    const auto* chat = dynamic_cast<const UINewChatWnd*>(g_windowMgr.GetWindow(kWndNewChat));
    return chat ? chat->ExpandTextTags(text) : text;
}

bool UINewChatWnd::SaveLayoutFile() { return chat::SaveLayoutFile(); }
