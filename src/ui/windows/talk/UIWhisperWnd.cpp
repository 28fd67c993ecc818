/*
 * Runs a private conversation with one partner: typed lines go out through the game mode, and
 * lines that arrive are filtered, coloured and added to the history box. SendMsg is the hub,
 * turning control, grip, menu and line messages into calls of the private methods. The partner's
 * bare name is the key for sending, for the window manager's map and for the log file, while the
 * decorated name appears only in the title. Layout is computed from the window's size, so a resize
 * has to be followed by PlaceChildren.
 */
#include "ui/windows/talk/UIWhisperWnd.h"

#include "3dlib/Renderer.h"
#include "3dlib/ScreenQuad.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "data/tables/MsgString.h"
#include "data/tables/WordFilter.h"
#include "mode/game/ModeMessages.h"
#include "platform/fs/Fs.h"
#include "platform/window/Window.h"
#include "state/GameStateChat.h"
#include "state/GameStateParty.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/ItemLinkText.h"
#include "ui/windows/chat/ChatLogs.h"
#include "ui/windows/talk/TalkShared.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

enum : int { kCtlSend = 161 };
enum : int { kCmdBlock = 18, kCmdUnblock = 19, kCmdClose = 24, kCmdSaveLog = 51 };
enum : int { kEntrySaveLog = 11, kEntryFriend = 21 };
constexpr uint32_t kNoticeColour = 0x64FFFF;
constexpr uint32_t kOwnLineCode = 0x7800;
constexpr int kServiceEnglishOnly = 1, kServerNoFriends = 3;
constexpr const char* kLogFolder = "Whisper";
constexpr size_t kTitleBytes = 127;

// Without a game mode the message is dropped and 0 is returned, so callers need no check of their
// own.
intptr_t WhisperToMode(int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) {
    CMode* mode = g_modeMgr.GetGameMode();
    return mode ? mode->SendMsg(msg, a, b, c) : 0;
}

void WhisperChatLine(const char* text, uint32_t colour) {
    g_windowMgr.SendMsg(kMsgChatLine, reinterpret_cast<intptr_t>(text), colour, 0, 0);
}

// Falls back to 640 x 480 while there is no renderer, so the menu can still be placed.
int ScreenW() { return g_renderer ? g_renderer->GetWidth() : 640; }
int ScreenH() { return g_renderer ? g_renderer->GetHeight() : 480; }

} // namespace

// A null or empty label leaves the shown name plain. StoreInfo looks the window up by
// m_partnerName, so this name has to agree with the key in the window manager's map.
void UIWhisperWnd::SetPartner(const std::string& name, const char* label) {
    m_partnerName = name;
    m_shownName = label && *label ? name + "  (" + label + ")  *^_^*" : name;
    Invalidate();
}

std::string UIWhisperWnd::Title() const {
    std::string title = "With  " + m_shownName;
    if (!m_code.empty())
        title += " [" + m_code + "]";
    // The limit counts bytes of the whole title, prefix included, so with a long name it is the
    // code at the end that is cut first.
    if (title.size() > kTitleBytes)
        title.resize(kTitleBytes);
    return title;
}

// Clamps first, then rounds down to whole steps. A request of 400 x 300 gives 280 + 3 * 32 = 376
// wide and 120 + 5 * 32 = 280 high. The maximum of 512 is itself off the grid, so the widest
// result is 280 + 7 * 32 = 504.
void UIWhisperWnd::SnapSize(int* w, int* h) {
    const int width = std::min(*w, kMaxW), height = std::min(*h, kMaxH);
    *w = kMinW + kStep * ((std::max(width, kMinW) - kMinW) / kStep);
    *h = kMinH + kStep * ((std::max(height, kMinH) - kMinH) / kStep);
}

void UIWhisperWnd::OnCreate(int cx, int cy) {
    // Ties the enter key to the control number that SendMsg answers with SendLine.
    m_enterControlId = kCtlSend;
    m_resizer = talk::AddCornerGrip(this);
    m_edit = talk::AddChatEdit(this, cx, kInputId);
    m_edit->SetBackColor(255, 0, 255);
    m_edit->SetTextColor(255, 255, 255, 0xFFFFFFFFu);
    m_history = new UIChatHisBox2();
    m_history->Create(1, 17, cx - 2, cy - 38, 1);
    m_history->m_id = kCtlSend;
    m_history->m_backRed = 255, m_history->m_backGreen = 0, m_history->m_backBlue = 255;
    AddChild(m_history);
    m_closeButton = AddCloseButton("/q", cx);
    PlaceChildren();
}

// Used at creation and after each change of size. The history starts below the 17 rows of the
// title and is 38 less than the window's height, so it ends at m_h - 21, just above the dividing
// line OnDraw puts at m_h - 20.
void UIWhisperWnd::PlaceChildren() {
    talk::PlaceGripAndEdit(*this, m_resizer, m_edit);
    if (m_history) {
        m_history->Resize(m_w - 2, m_h - 38, true);
        m_history->Move(1, 17);
    }
    if (m_closeButton)
        m_closeButton->Move(m_w - 14, 3);
}

void UIWhisperWnd::OnDraw() {
    DrawRoundBox(0, 0, m_w, m_h, 0xC0C0C0);
    FillBox(1, m_h - 20, m_w - 2, 1, 0xC0C0C0);
    TextOut(10, 3, Title().c_str(), 0, 0, 12, 0xFFFFFF, 0);
}

bool UIWhisperWnd::HasOverlay(int*) { return true; }

void UIWhisperWnd::DrawOverlay() {
    int X = 0, Y = 0;
    // The rectangles are drawn in screen coordinates, so the window's origin is converted first.
    // The title strip is covered twice, once by the body's tint and once by its own.
    LocalToScreen(&X, &Y);
    DrawColorRect(X + 1, Y + 1, m_w - 2, m_h, 0x66000000u);
    DrawColorRect(X + 1, Y + 1, m_w - 2, 17, 0x449EB6E4u);
}

void UIWhisperWnd::OnLBtnDblClk(int, int y) {
    // Only the title rows, y up to 16, count, and without a code the clipboard is left as it was.
    if (y > 16 || m_code.empty())
        return;
    plat::SetClipboardText(m_code);
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    WhisperChatLine("C-Code copied to clipboard", kNoticeColour);
}

void UIWhisperWnd::OnRBtnUp(int, int) { SendMsg(this, kMsgOpenMenu, 0, 0, 0, 0); }

void UIWhisperWnd::StoreInfo() {
    WriteLayout(m_layout, *this);
    auto it = g_windowMgr.m_whisperWnds.find(m_partnerName);
    // The entry is erased only while it still points to this window, so another window registered
    // under the same name keeps its place.
    if (it != g_windowMgr.m_whisperWnds.end() && it->second == this)
        g_windowMgr.m_whisperWnds.erase(it);
}

void UIWhisperWnd::ResizeTo(int w, int h) {
    SnapSize(&w, &h);
    if (w != m_w || h != m_h) {
        Resize(w, h);
        PlaceChildren();
        Invalidate();
    }
    // Runs even when the snapped size is unchanged, as most small grip movements stay within one
    // 32-pixel step.
    g_windowMgr.UpdateSnapRect(this);
}

void UIWhisperWnd::SendLine() {
    if (!m_edit)
        return;
    const std::string text = m_edit->GetText();
    // Typed text that already contains a link tag is refused and cleared; genuine links come from
    // the edit's send text and tag control, read below.
    if (HasItemLinkTag(text)) {
        m_edit->SetText("");
        WhisperChatLine(GetMsgString(3042), kRed);
        return;
    }
    // Both forms of the line are copied out before the edit is touched again. History and focus
    // are then handled even for an empty line, which goes no further.
    const std::string sendText = m_edit->GetSendText();
    const std::string tagText = m_edit->m_tagCtrl ? m_edit->m_tagCtrl->m_convertedText : std::string();
    m_edit->AddToHistory();
    g_windowMgr.SetFocus(m_edit);
    if (text.empty())
        return;
    if (g_serviceType == kServiceEnglishOnly && !CGameStateChat::IsAsciiText(text.c_str())) {
        WhisperChatLine(GetMsgString(190), kRed);
        return;
    }
    // A line starting with '/' is a command. Without a partner name, plain text takes the command
    // path as well.
    if (!m_partnerName.empty() && text[0] != '/') {
        // The whisper message carries only the partner's name, so the line has to be stored as the
        // last chat input beforehand. The send text is preferred, then the converted tag text,
        // then the plain text.
        g_windowMgr.SetLastChatInput(!sendText.empty() ? sendText : !tagText.empty() ? tagText : text);
        // A local copy keeps the pointer valid for the whole call, even if the window's own name
        // changes meanwhile.
        const std::string name = m_partnerName;
        WhisperToMode(modemsg::kWhisper, reinterpret_cast<intptr_t>(name.c_str()));
        return;
    }
    RunCommand(text);
}

// Emotions are settled first and end here. Closing and saving are done by the window itself;
// everything else, including a code left at 0, is forwarded to the game mode.
void UIWhisperWnd::RunCommand(const std::string& line) {
    if (g_chatState.IsEmotionCommand(line.c_str()))
        return;
    int code = 0;
    std::array<std::string, 3> texts;
    const int at = g_chatState.ParseChatCommand(line.c_str(), &code, texts);
    // A negative position means there is no text to store, and the upper check keeps substr from
    // throwing. A position equal to the length is allowed and stores an empty string.
    if (at >= 0 && static_cast<size_t>(at) <= line.size())
        g_windowMgr.SetLastChatInput(line.substr(static_cast<size_t>(at)));
    switch (code) {
    case kCmdClose:
        g_windowMgr.PostDestroyWindow(this);
        return;
    case kCmdSaveLog:
        SaveLog();
        return;
    case kCmdBlock:
    case kCmdUnblock:
        // The block list is updated here, and the command still goes on to the mode after the
        // switch.
        if (CWhisperBlockMgr* block = CWhisperBlockMgr::GetInstance()) {
            if (code == kCmdBlock)
                block->Add(texts[0]);
            else
                block->Remove(texts[0]);
        }
        break;
    default:
        break;
    }
    // The mode receives a pointer to the first of three local strings, valid only during the call.
    WhisperToMode(modemsg::kRunChatCommand, code, reinterpret_cast<intptr_t>(texts.data()));
}

void UIWhisperWnd::AddLine(const char* text, uint32_t colourCode) {
    if (!text || !m_history)
        return;
    // Filtering works on a copy, and the copy feeds both the display and the raw line, so a banned
    // word reaches neither unfiltered.
    std::string line = text;
    if (g_wordFilter.HasBannedWord(line.c_str()))
        g_wordFilter.Filter(line);
    const uint32_t colour = colourCode == kOwnLineCode ? 0x00FFFF : 0xE8DDB6;
    // A line with an item link is added whole instead of being passed to the wrapping call.
    if (line.find("<ITEML>") != std::string::npos)
        m_history->AddLine(line.c_str(), colour, "");
    else
        m_history->AddWrappedText(line.c_str(), colour, "");
    m_history->StoreRawLine(line.c_str(), colour, "");
    Invalidate();
}

// Entries are sent in the order of m_menuEntries, because the menu answers with an index into that
// list. An already open menu is deleted first.
void UIWhisperWnd::OpenMenu() {
    m_menuEntries.clear();
    g_windowMgr.DeleteWindow(kWndMenu);
    m_menuEntries.push_back({GetMsgString(312), kEntrySaveLog});
    if (!g_partyState.IsFriendNameExact(m_partnerName) && g_serverType != kServerNoFriends)
        m_menuEntries.push_back({GetMsgString(358), kEntryFriend});
    const std::string name = m_partnerName;
    WhisperToMode(modemsg::kWhisperWindowMenu, reinterpret_cast<intptr_t>(name.c_str()));
    UIWindow* menu = g_windowMgr.MakeWindow(kWndMenu);
    if (!menu)
        return;
    for (const MenuEntry& e : m_menuEntries)
        menu->SendMsg(this, kMsgMenuItem, reinterpret_cast<intptr_t>(e.text.c_str()), 0, 0, 0);
    menu->SendMsg(this, kMsgMenuFit, 0, 0, 0, 0);
    // The inner max keeps the upper bound from falling below 1, which std::clamp requires. On a
    // screen 640 wide with a menu 100 wide, a cursor at 600 asks for 601 and gets 540.
    const int x = std::clamp(g_mouse.GetX() + 1, 1, std::max(1, ScreenW() - menu->m_w));
    const int y = std::clamp(g_mouse.GetY() + 1, 1, std::max(1, ScreenH() - menu->m_h));
    menu->Move(x, y);
}

// A failure to create the folder, find a name or write the file returns an empty path without a
// chat line; the notice appears only after a successful write.
std::string UIWhisperWnd::SaveLog() {
    if (!m_history)
        return {};
    if (!plat::fs::IsDirectory(kLogFolder) && !plat::fs::CreateDirectory(kLogFolder))
        return {};
    const std::string path =
        chat::FreeNumberedName(std::string(kLogFolder) + "\\" + chat::SafeFileName(m_partnerName), "");
    if (path.empty() || !m_history->WriteLinesToFile(path))
        return {};
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    WhisperChatLine((path + " is Saved.").c_str(), kGreen);
    return path;
}

intptr_t UIWhisperWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgPageUpKey:
    case kMsgPageDownKey:
        // Paging is passed on only when there are more lines than fit in the view.
        if (m_history && m_history->Count() > m_history->Visible())
            m_history->SendMsg(this, msg == kMsgPageUpKey ? kMsgListPageUp : kMsgListPageDown, 0, 0, 0, 0);
        return 0;
    case kMsgControl:
        if (a == kCtlSend)
            SendLine();
        else if (a == kCtlClose)
            g_windowMgr.PostDestroyWindow(this);
        return 0;
    case kMsgGrip:
        if (a == 7)
            ResizeTo(static_cast<int>(b), static_cast<int>(c));
        return 0;
    case kMsgLayout:
        m_layout = talk::TakeLayout(*this, reinterpret_cast<UIRectInfo*>(a), kMinW, kMinH, 0, 347);
        return 0;
    case kMsgLine:
        AddLine(reinterpret_cast<const char*>(a), static_cast<uint32_t>(b));
        return 0;
    case kMsgMenuChoice:
        // The index comes from another window, so it is checked against the list before use; a
        // negative one is refused before the cast to an unsigned type.
        if (a >= 0 && static_cast<size_t>(a) < m_menuEntries.size() &&
            m_menuEntries[static_cast<size_t>(a)].code == kEntrySaveLog)
            SaveLog();
        return 0;
    case kMsgOpenMenu:
        OpenMenu();
        return 0;
    case kMsgLinkLayout:
        if (m_history)
            m_history->LayoutItemLinks(a ? reinterpret_cast<const char*>(a) : "");
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
