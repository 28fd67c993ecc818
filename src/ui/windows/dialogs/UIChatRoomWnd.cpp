/*
 * Keeps a chat room's window in step with the room and sends the player's actions to the game
 * mode. Changes arrive through SendMsg, which updates m_info and m_members first and then the
 * title and list controls that display them. Input goes the other way: SendLine and RunMenuEntry
 * turn typed text and menu choices into mode messages through ToMode. GetStateRecords writes the
 * room as an ordered run of records, and Restore feeds them back, mostly through the same SendMsg
 * cases, so the record order matters. OnCreate has to run before the controls exist, which is why
 * the methods that use them test for null.
 */
#include "ui/windows/dialogs/UIChatRoomWnd.h"

#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "data/tables/TableHooks.h"
#include "data/tables/WordFilter.h"
#include "mode/game/ModeMessages.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/TextLayout.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/UIListBoxVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/ItemLinkText.h"
#include "ui/windows/chat/ChatLogs.h"
#include "ui/windows/frame/StateRecord.h"
#include "ui/windows/talk/TalkShared.h"
#include "ui/windows/talk/UIWhisperWnd.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

// 161 is both the window's enter control id and the id of the history and the member list, so a
// control message from any of them ends in SendLine, which does nothing while the input is empty.
enum : int { kCtlSend = 161, kCtlNameClick = 324 };
/// The window manager's messages: a chat line, and opening the chat window.
enum : int { kMgrChatLine = 1, kMgrOpenChat = 3 };
// Marks the owner's row in the member list; the other rows are added with colour 0.
constexpr uint32_t kOwnerColour = 0x808000;
constexpr int kServiceEnglishOnly = 1, kServerNoFriends = 3;
constexpr size_t kSendBytes = 255;
// These two limits belong together: a " :" accepted at position 23 at the latest leaves at most 23
// bytes of name before it.
constexpr size_t kSpeakerBytes = 23;
constexpr int kSpeakerMarkerLimit = 24;
/// Long enough for any title the set-up window takes, short enough for every file system.
constexpr int kFileNameBytes = 64;
constexpr const char* kLogFolder = "Chat";

CMode* GameMode() { return g_modeMgr.GetGameMode(); }

// Returns 0 when there is no game mode. Callers pass pointers to local strings, which are valid
// only until this call returns.
intptr_t ToMode(int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) {
    CMode* mode = GameMode();
    return mode ? mode->SendMsg(msg, a, b, c) : 0;
}

/// The game mode's own room record, which the settings window and a restore share.
ModeChatRoomInfo* ModeRoom() {
    // The cast gives null both without a mode and with a mode of another class, so callers must
    // test the result.
    auto* game = dynamic_cast<CGameMode*>(GameMode());
    return game ? &game->m_chatRoomInfo : nullptr;
}

void ChatLine(const char* text, uint32_t colour) {
    g_windowMgr.SendMsg(kMgrChatLine, reinterpret_cast<intptr_t>(text), colour, 0, 0);
}

// Falls back to 640 by 480 without a renderer, so the menu placement in OpenMenu still has bounds
// to work with.
int ScreenW() { return g_renderer ? g_renderer->GetWidth() : 640; }
int ScreenH() { return g_renderer ? g_renderer->GetHeight() : 480; }

// A null text becomes an empty string, and Filter, which edits in place, runs only once a banned
// word has been found.
std::string Filtered(const char* text) {
    std::string s = text ? text : "";
    if (g_wordFilter.HasBannedWord(s.c_str()))
        g_wordFilter.Filter(s);
    return s;
}

// Reads the low byte first, matching putI32 and the layout bytes in GetStateRecords: 18 01 00 00
// in hex gives 280. Fewer than four bytes give 0 instead of a read past the payload. The bytes are
// widened to unsigned before the shift so that a high top byte cannot overflow a signed int.
int32_t ReadI32(const uint8_t* p, uint32_t n) {
    if (n < 4)
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

// Tries the join and leave markers first and the " :" of ordinary talk only when neither is found,
// since the first form wraps the name in brackets and the second does not.
std::string UIChatRoomWnd::SpeakerOf(const std::string& text) {
    const std::string markers[] = {plat::codepage::K(")님이 입장 하였습니다."),
                                   plat::codepage::K(")님이 퇴장 하였습니다.")};
    // Right-to-left lines carry the name after the marker.
    const bool rightToLeft = g_serviceType == 19 && g_arabicInterface;
    std::string name;
    bool found = false;
    for (const std::string& marker : markers) {
        const size_t p = text.find(marker);
        // For "(Ann)" followed by a marker the closing bracket is at 4, so substr(1, 3) gives
        // "Ann". A marker at position 1 has only the opening bracket before it and gives an empty
        // name, yet still counts as found.
        if (p != std::string::npos && p > 0 && p < text.size()) {
            if (rightToLeft)
                name = text.substr(p + 1);
            else
                name = p > 1 ? text.substr(1, p - 1) : std::string();
            found = true;
            break;
        }
    }
    if (!found) {
        // "Bob : hello" has the separator at 3 and gives "Bob". A separator at position 24 or
        // later is taken as part of the message, not as the end of a name.
        const size_t p = text.find(" :");
        if (p != std::string::npos && p > 0 && p < text.size() &&
            p < static_cast<size_t>(kSpeakerMarkerLimit))
            name = rightToLeft ? text.substr(p) : text.substr(0, p);
    }
    // The name keeps 24 bytes with its zero: a longer one loses its end, never half a character.
    if (name.size() > kSpeakerBytes)
        name = CutTextToBytes(name.c_str(), static_cast<int>(kSpeakerBytes));
    // Should the cut still leave more than 23 bytes, the line gets no speaker rather than an
    // overlong one.
    if (name.size() > kSpeakerBytes)
        name.clear();
    // The player's own lines go to the history without a speaker.
    if (name == g_characterState.GetCharName())
        name.clear();
    return name;
}

// Creates the controls at provisional positions, with the member list taking 56/280 of the width
// as in MemberListWidth. PlaceChildren comes last because it moves all of them to their real
// places from m_w and m_h.
void UIChatRoomWnd::OnCreate(int cx, int cy) {
    m_enterControlId = kCtlSend;
    m_resizer = talk::AddCornerGrip(this);
    m_edit = talk::AddChatEdit(this, cx, kInputId);
    m_edit->SetBackColor(242, 242, 242);
    const int m = cx * 56 / 280;
    m_history = new UIChatHisBox2();
    m_history->Create(0, 0, cx - m - 3, cy - 38, 0);
    m_history->m_id = kCtlSend;
    AddChild(m_history);
    m_memberList = new UIMemberListBox();
    m_memberList->Create(0, 0, m, cy - 38, 0);
    m_memberList->m_id = kCtlSend;
    AddChild(m_memberList);
    m_closeButton = AddCloseButton("/q", cx);
    m_titleText = new UIStaticText();
    m_titleText->Create(cx - 30, 15);
    m_titleText->SetFont(0, 12, 0);
    AddChild(m_titleText);
    PlaceChildren();
}

// Splits the width between history and member list and leaves one pixel column between them for
// the line OnDraw fills. At 280 by 120 the list is 56 wide: the history covers x 1 to 221, the
// line is at 222 and the list starts at 223. Both start at y 17 and are m_h - 38 high, which
// leaves 21 pixels below them for the input row. A change to these offsets has to be made in
// OnDraw as well.
void UIChatRoomWnd::PlaceChildren() {
    const int m = MemberListWidth();
    talk::PlaceGripAndEdit(*this, m_resizer, m_edit);
    if (m_history) {
        m_history->Resize(m_w - m - 3, m_h - 38, false);
        m_history->Move(1, 17);
    }
    if (m_memberList) {
        m_memberList->Resize(m, m_h - 38, false);
        m_memberList->Move(m_w - m - 1, 17);
    }
    if (m_closeButton)
        m_closeButton->Move(m_w - 14, 3);
    if (m_titleText) {
        m_titleText->Resize(m_w - 30, 12);
        m_titleText->Move(9, 2);
    }
}

void UIChatRoomWnd::OnDraw() {
    const int top = DrawTitleBar(0, "", 0);
    DrawBackground(top, 0, "");
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(20, 6, &r, &g, &b);
    const int m = MemberListWidth();
    // The colour is packed as opaque alpha, then blue, green and red from high byte to low, so the
    // red chip value ends up in the lowest byte.
    FillBox(m_w - m - 2, 17, 1, m_h - 38,
            0xFF000000u | static_cast<uint32_t>(b & 0xFF) << 16 | static_cast<uint32_t>(g & 0xFF) << 8 |
                static_cast<uint32_t>(r & 0xFF));
    DrawButtonBar(0, 0, 1);
}

void UIChatRoomWnd::StoreInfo() { WriteLayout(m_layout, *this); }

// Builds the prefix from message 90 for a public room or 89 otherwise, then the title, then the
// counts, such as " (3/20)". The word filter runs on the joined line. Two ints of 11 characters at
// the longest, plus the punctuation and the zero, need 27 bytes, so counts cannot be cut short.
std::string UIChatRoomWnd::TitleLine() const {
    const std::string head = GetMsgString(m_info.values[kPublic] ? 90 : 89);
    char counts[32];
    std::snprintf(counts, sizeof counts, " (%d/%d)", m_info.values[kCount], m_info.values[kLimit]);
    return Filtered((head + m_info.title + counts).c_str());
}

void UIChatRoomWnd::Retitle() {
    if (m_titleText)
        m_titleText->SetTextFit(TitleLine().c_str());
    Invalidate();
}

// Checks the selection against the current row count before indexing. The name is returned as a
// copy, so it stays usable after the list is cleared or rebuilt.
std::string UIChatRoomWnd::SelectedMember() const {
    if (!m_memberList || m_memberList->m_selected < 0 || m_memberList->m_selected >= m_memberList->Count())
        return {};
    return m_memberList->m_items[static_cast<size_t>(m_memberList->m_selected)];
}

// Checks the line, picks the form to send, routes it as a whisper or a command, and then empties
// the input. Returns before the routing leave the typed text in place for editing, except the one
// for item link tags, which clears it.
void UIChatRoomWnd::SendLine() {
    if (!m_edit)
        return;
    const std::string typed = m_edit->GetText();
    if (typed.empty())
        return;
    // Tests the text as typed, not the converted form chosen below, in which the input's own links
    // may stand as tags.
    if (HasItemLinkTag(typed)) {
        m_edit->SetText("");
        ChatLine(GetMsgString(3042), kRed);
        return;
    }
    const std::string sendText = m_edit->GetSendText();
    const std::string tagText = m_edit->m_tagCtrl ? m_edit->m_tagCtrl->m_convertedText : std::string();
    // Prefers the edit's send text, then the tag control's converted text if the input contains
    // '<', and otherwise the plain input. Whichever is picked is not empty, so text[0] below is a
    // valid read.
    const std::string text = !sendText.empty()                                          ? sendText
                             : typed.find('<') != std::string::npos && !tagText.empty() ? tagText
                                                                                        : typed;
    // The line is sent from 256 bytes: one whose links in tag form need more stays in the input.
    if (text.size() > kSendBytes)
        return;
    if (g_serviceType == kServiceEnglishOnly && !CGameStateChat::IsAsciiText(text.c_str())) {
        ChatLine(GetMsgString(190), kRed);
        return;
    }
    const std::string member = SelectedMember();
    // With another member selected a plain line becomes a whisper; a leading '/' still goes to the
    // command branch, and so does any line when the player has selected their own name.
    if (!member.empty() && text[0] != '/' && member != g_characterState.GetCharName()) {
        // The whisper message carries only the member's name, so the text has to be stored as the
        // last chat input before it is sent.
        g_windowMgr.SetLastChatInput(text);
        ToMode(modemsg::kWhisper, reinterpret_cast<intptr_t>(member.c_str()));
    } else if (!g_chatState.IsEmotionCommand(text.c_str())) {
        // Emotion commands skip this block: nothing is sent for them here, but they are still
        // added to the input history and cleared below.
        int code = 0;
        std::array<std::string, 3> args;
        const int at = g_chatState.ParseChatCommand(text.c_str(), &code, args);
        // The returned position is tested first because substr throws when it starts past the end;
        // a position equal to the size is allowed and stores an empty text.
        if (at >= 0 && static_cast<size_t>(at) <= text.size())
            g_windowMgr.SetLastChatInput(text.substr(static_cast<size_t>(at)));
        // Two codes are replaced for a chat room: 0 becomes 50 and 51 becomes 52. Others pass
        // unchanged.
        code = code == 0 ? 50 : code == 51 ? 52 : code;
        ToMode(modemsg::kRunChatCommand, code, reinterpret_cast<intptr_t>(args.data()));
    }
    // AddToHistory is given no text, so it has to run while the input still holds the line.
    m_edit->AddToHistory();
    m_edit->SetText("");
    g_windowMgr.SetFocus(m_edit);
}

// Filters the line and finds its speaker before wrapping, because only the whole line has the name
// at its front. Each wrapped piece is then added with that same speaker.
void UIChatRoomWnd::AddLine(const char* text, uint32_t colour) {
    if (!text || !m_history)
        return;
    const std::string line = Filtered(text);
    const std::string speaker = SpeakerOf(line);
    // A line with an ITEML tag goes in whole, so that wrapping cannot split the tag.
    if (line.find("<ITEML>") != std::string::npos || line.find("</ITEML>") != std::string::npos) {
        m_history->AddLine(line.c_str(), colour, speaker.c_str());
    } else {
        std::vector<std::string> lines;
        // The wrap limit follows the window's width: 35 at 280 pixels and 64 at 512.
        WrapTextToLines(line.c_str(), lines, m_w * 80 / 640);
        for (const std::string& l : lines)
            m_history->AddLine(l.c_str(), colour, speaker.c_str());
    }
    Invalidate();
}

// Refills the list from m_members, adding rows in the map's name order, whereas kMsgAddMember adds
// each one as it arrives. The order of rows can therefore change after a removal or a role change.
void UIChatRoomWnd::RebuildMemberList() {
    if (!m_memberList)
        return;
    m_memberList->ClearItems();
    for (const auto& [name, role] : m_members)
        m_memberList->AddLine(name.c_str(), role == kOwner ? kOwnerColour : 0, "");
    Invalidate();
}

// Fills m_menuEntries and mirrors it into the menu window in the same order, because the choice
// comes back as an index. The old entries are dropped first, so after an early return no earlier
// index can be run.
void UIChatRoomWnd::OpenMenu() {
    m_menuEntries.clear();
    g_windowMgr.DeleteWindow(kWndMenu);
    const std::string self = g_characterState.GetCharName();
    const auto own = m_members.find(self);
    // The player needs an entry in m_members with a role other than -1 to get a menu, and the
    // selected member is held to the same test below.
    if (own == m_members.end() || own->second == -1)
        return;
    const bool owner = own->second == kOwner;
    const std::string selected = SelectedMember();
    auto add = [this](int msgId, int32_t action) { m_menuEntries.push_back({GetMsgString(msgId), action}); };
    // With nobody selected the menu concerns the room: saving, and settings for the owner. With a
    // member selected, an owner can get expel, hand over, info, friend and settings as entries 0
    // to 4, while a plain member gets info as entry 0.
    if (selected.empty()) {
        if (owner)
            add(126, kActSettings);
        add(312, kActSave);
    } else {
        const auto it = m_members.find(selected);
        if (it == m_members.end() || it->second == -1)
            return;
        const bool mayBefriend =
            g_serverType != kServerNoFriends && !g_windowMgr.IsNameInIgnoreList(selected) && selected != self;
        if (owner && selected != self) {
            add(127, kActExpel);
            add(128, kActGiveOwner);
        }
        add(129, kActInfo);
        if (mayBefriend)
            add(358, kActFriend);
        if (owner)
            add(126, kActSettings);
    }
    if (m_menuEntries.empty())
        return;
    UIWindow* menu = g_windowMgr.MakeWindow(kWndMenu);
    if (!menu)
        return;
    for (const MenuEntry& e : m_menuEntries)
        menu->SendMsg(this, kMsgMenuItem, reinterpret_cast<intptr_t>(e.label.c_str()), 0, 0, 0);
    menu->SendMsg(this, kMsgMenuTarget, kWndChatRoom, 0, 0, 0);
    // The fit message goes out after the last item and before m_w and m_h are read for the
    // placement.
    menu->SendMsg(this, kMsgMenuFit, 0, 0, 0, 0);
    // Puts the menu one pixel from the pointer and pulls it back inside the screen: with a 640
    // wide screen, a 100 wide menu and the pointer at 600, x is 540. The inner max keeps the upper
    // bound at 1 or more, since clamp is undefined when it is below the lower one.
    const int x = std::clamp(g_mouse.GetX() + 1, 1, std::max(1, ScreenW() - menu->m_w));
    const int y = std::clamp(g_mouse.GetY() + 1, 1, std::max(1, ScreenH() - menu->m_h));
    menu->Move(x, y);
}

// Maps the row index to its action through m_menuEntries. The target is the member selected at
// this moment, not one remembered from when the menu opened, so the actions on a member test for
// an empty name.
void UIChatRoomWnd::RunMenuEntry(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_menuEntries.size())
        return;
    const std::string selected = SelectedMember();
    switch (m_menuEntries[static_cast<size_t>(index)].action) {
    case kActExpel:
        if (!selected.empty())
            ToMode(modemsg::kChatRoomRequest00E2, reinterpret_cast<intptr_t>(selected.c_str()));
        return;
    case kActGiveOwner:
        if (!selected.empty())
            ToMode(modemsg::kChatRoomRequest00E0, reinterpret_cast<intptr_t>(selected.c_str()));
        return;
    case kActSettings:
        if (UIWindow* settings = g_windowMgr.MakeWindow(kWndChatRoomChange))
            if (ModeChatRoomInfo* room = ModeRoom())
                settings->SendMsg(this, kMsgRoom, reinterpret_cast<intptr_t>(room), 0, 0, 0);
        return;
    case kActInfo:
        g_windowMgr.ShowMessageBox(GetMsgString(191), 0, 1, 0, 0, BoxTitle(), 280,
                                   120, 0);
        return;
    case kActSave:
        SaveChatLog();
        return;
    case kActFriend:
        if (!selected.empty()) {
            // Copying at most 23 bytes into a zeroed buffer of 24 guarantees the closing zero,
            // which strncpy does not add to a name that fills its limit.
            char name[24] = {};
            std::strncpy(name, selected.c_str(), sizeof name - 1);
            g_windowMgr.SendCharNamePacket(name);
        }
        return;
    default:
        return;
    }
}

// Returns an empty string at each point of failure: no history, no folder, no free name or a
// failed write. The chat is told only after the file has been written.
std::string UIChatRoomWnd::SaveChatLog() {
    if (!m_history)
        return {};
    if (!plat::fs::IsDirectory(kLogFolder) && !plat::fs::CreateDirectory(kLogFolder))
        return {};
    // The cut comes after the title is made safe, so the 64 byte limit holds for the name that is
    // really used.
    const std::string name = CutTextToBytes(chat::SafeFileName(m_info.title).c_str(), kFileNameBytes);
    const std::string path = chat::FreeNumberedName(std::string(kLogFolder) + "\\" + name, "");
    if (path.empty() || !m_history->WriteLinesToFile(path))
        return {};
    g_windowMgr.SendMsg(kMgrOpenChat, 0, 0, 0, 0);
    ChatLine((path + " is Saved.").c_str(), kGreen);
    return path;
}

// Compares sizes after snapping, so small drags that snap back to the current size cause no new
// layout. The title is fitted again because its control's width follows m_w. The snap rectangle is
// updated in either case.
void UIChatRoomWnd::ResizeTo(int w, int h) {
    UIWhisperWnd::SnapSize(&w, &h);
    if (w != m_w || h != m_h) {
        Resize(w, h);
        PlaceChildren();
        if (m_titleText)
            m_titleText->SetTextFit(TitleLine().c_str());
        Invalidate();
    }
    g_windowMgr.UpdateSnapRect(this);
}

// Writes the records in the order Restore depends on. The title, password and other values come
// before the room id, whose record makes Restore refresh the room, and the owner comes before the
// members, because the owner's record clears the list.
std::vector<uint8_t> UIChatRoomWnd::GetStateRecords() {
    std::vector<uint8_t> out;
    auto put = [&out](uint16_t type, const void* data, size_t n) { talk::AppendRecord(out, type, data, n); };
    auto putI32 = [&put](uint16_t type, int32_t v) {
        const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                              static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
        put(type, b, 4);
    };
    put(kRecStart, nullptr, 0);
    std::vector<uint8_t> layout;
    // The layout is taken from the stored m_layout, not from the window's present position. Four
    // values of four bytes make 16, the length Restore requires; without a layout they are zeros.
    for (int32_t v : {m_layout ? m_layout->x : 0, m_layout ? m_layout->y : 0, m_layout ? m_layout->w : 0,
                      m_layout ? m_layout->h : 0})
        for (int i = 0; i < 4; ++i)
            layout.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    put(kRecLayout, layout.data(), layout.size());
    put(kRecTitle, m_info.title.data(), m_info.title.size());
    put(kRecPassword, m_info.password.data(), m_info.password.size());
    putI32(kRecPublic, m_info.values[kPublic]);
    putI32(kRecCount, m_info.values[kCount]);
    putI32(kRecLimit, m_info.values[kLimit]);
    putI32(kRecRoomId, m_info.values[kRoomId]);
    // The first pass writes the owner and the second everyone else: with Ann a member and Bob the
    // owner, Bob is written before Ann. A role other than kOwner is written as a member record and
    // so comes back as kMember.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [name, role] : m_members)
            if ((role == kOwner) == (pass == 0))
                put(pass == 0 ? kRecOwner : kRecMember, name.data(), name.size());
    put(kRecEnd, nullptr, 0);
    return out;
}

// Changes nothing unless the first record is kRecStart. After that each record is applied as it is
// read, so a run that breaks off leaves the earlier values in place.
void UIChatRoomWnd::Restore(const uint8_t* data, size_t size) {
    CStateRecordReader reader(data, size);
    SStateRecordHeader header;
    const uint8_t* payload = nullptr;
    if (!reader.Next(header, payload) || header.type != kRecStart)
        return;
    g_windowMgr.SendMsg(kMgrOpenChat, 0, 0, 0, 0);
    ChatLine(GetMsgString(64), kCyan);
    ModeChatRoomInfo* room = ModeRoom();
    // Writes to the window's copy and, when there is one, to the game mode's record, so that the
    // two agree after a restore.
    auto setValue = [&](int index, int32_t v) {
        m_info.values[index] = v;
        if (room)
            room->values[index] = v;
    };
    while (reader.Next(header, payload)) {
        const uint32_t n = header.length;
        switch (header.type) {
        case kRecLayout:
            // All four values are read without further checks, so the whole 16 bytes must be
            // present.
            if (m_layout && n >= 16) {
                m_layout->x = ReadI32(payload, 4);
                m_layout->y = ReadI32(payload + 4, 4);
                m_layout->w = ReadI32(payload + 8, 4);
                m_layout->h = ReadI32(payload + 12, 4);
            }
            break;
        case kRecTitle:
        case kRecPassword: {
            const std::string text = talk::RecordText(payload, n);
            (header.type == kRecTitle ? m_info.title : m_info.password) = text;
            if (room)
                (header.type == kRecTitle ? room->title : room->password) = text;
            break;
        }
        case kRecPublic:
            setValue(kPublic, ReadI32(payload, n));
            break;
        case kRecCount:
            setValue(kCount, ReadI32(payload, n));
            break;
        case kRecLimit:
            setValue(kLimit, ReadI32(payload, n));
            break;
        case kRecRoomId:
            setValue(kRoomId, ReadI32(payload, n));
            // Sends the mode's record if it exists, which is copied over m_info; otherwise m_info
            // itself, for which the handler skips the copy and only renews the title.
            SendMsg(nullptr, kMsgRoom, reinterpret_cast<intptr_t>(room ? room : &m_info), 0, 0, 0);
            break;
        case kRecOwner: {
            const std::string name = talk::RecordText(payload, n);
            // Clears the members of the former state before the first one is added; the member
            // records that follow only add.
            SendMsg(nullptr, kMsgClearMembers, 0, 0, 0, 0);
            SendMsg(nullptr, kMsgAddMember, reinterpret_cast<intptr_t>(name.c_str()), kOwner, 0, 0);
            break;
        }
        case kRecMember: {
            const std::string name = talk::RecordText(payload, n);
            SendMsg(nullptr, kMsgAddMember, reinterpret_cast<intptr_t>(name.c_str()), kMember, 0, 0);
            break;
        }
        // Ends the restore here even if more data follows.
        case kRecEnd:
            return;
        // Unknown record types are skipped, and reading goes on with the next one.
        default:
            break;
        }
    }
}

intptr_t UIChatRoomWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgPageUpKey:
    case kMsgPageDownKey:
        // Page keys reach the history only when it has more than it can show and needs its scroll
        // bar.
        if (m_history && m_history->m_vertBarNeeded)
            m_history->SendMsg(this, msg == kMsgPageUpKey ? kMsgListPageUp : kMsgListPageDown, 0, 0, 0, 0);
        return 0;
    case kMsgControl:
        // Closing only asks the mode to leave the room; the window does not delete itself here.
        if (a == kCtlClose)
            ToMode(modemsg::kLeaveChatRoom);
        else if (a == kCtlNameClick && b)
            g_windowMgr.SelectChatName(reinterpret_cast<const char*>(b));
        else if (a == kCtlSend)
            SendLine();
        return 0;
    case kMsgGrip:
        if (a == 7)
            ResizeTo(static_cast<int>(b), static_cast<int>(c));
        return 0;
    case kMsgRoom:
        if (const auto* info = reinterpret_cast<const ModeChatRoomInfo*>(a)) {
            // Restore can pass m_info itself, and then only the title needs renewing.
            if (info != &m_info)
                m_info = *info;
            Retitle();
        }
        return 0;
    case kMsgLine:
        AddLine(reinterpret_cast<const char*>(a), static_cast<uint32_t>(b));
        return 0;
    case kMsgClearMembers:
        m_members.clear();
        if (m_memberList)
            m_memberList->ClearItems();
        Invalidate();
        return 0;
    case kMsgAddMember: {
        if (!a)
            return 0;
        const std::string name = reinterpret_cast<const char*>(a);
        const int role = static_cast<int>(b);
        // A name already present has its role replaced, as the map holds one entry per name.
        m_members[name] = role;
        // The sound is played for members but not for the owner, and only if a playWave hook is
        // set.
        if (role != kOwner)
            if (auto& play = GetTableHooks().playWave)
                play(plat::codepage::K("버튼소리.wav").c_str());
        if (m_memberList)
            m_memberList->AddLine(name.c_str(), role == kOwner ? kOwnerColour : 0, "");
        Invalidate();
        return 0;
    }
    case kMsgRemoveMember:
        // erase returns 0 for an unknown name, so the list is rebuilt only when someone was really
        // removed.
        if (a && m_members.erase(reinterpret_cast<const char*>(a)))
            RebuildMemberList();
        return 0;
    case kMsgSetRole:
        if (a) {
            // Changes the role of the named member alone, so a hand-over takes one message for the
            // old owner and another for the new one. An unknown name is not added.
            const auto it = m_members.find(reinterpret_cast<const char*>(a));
            if (it != m_members.end())
                it->second = static_cast<int>(b);
        }
        RebuildMemberList();
        return 0;
    case kMsgMenuChoice:
        RunMenuEntry(static_cast<int>(a));
        return 0;
    case kMsgOpenMenu:
        OpenMenu();
        return 0;
    case kMsgChatRoomLayout:
        m_layout = talk::TakeLayout(*this, reinterpret_cast<UIRectInfo*>(a), kMinW, kMinH, 500, 180);
        return 0;
    case kMsgRestore:
        // The length is tested while still signed, because a negative one would turn into a huge
        // size_t.
        if (a && b > 0)
            Restore(reinterpret_cast<const uint8_t*>(a), static_cast<size_t>(b));
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
