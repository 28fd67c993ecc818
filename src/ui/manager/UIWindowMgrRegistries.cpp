// The window manager's side registries: whisper and detached chat windows, compact party
// windows and the dragged one, snap rectangles, and the hosted web browsers.
#include "app/WebBrowser.h"
#include "data/tables/MsgString.h"
#include "data/tables/TableHooks.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateOptions.h"
#include "state/GameStateParty.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SnapMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/party/UIMiniPartyWnd.h"

#include <algorithm>
#include <cstring>

namespace {
// These numbers go to GetMsgString and pick the text that is shown; they are not window messages
// like the kMsg names from WindowMessages.h.
enum {
    kMsgIsFriend = 102,
    kMsgLooksLikeFriend = 917,
    kMsgLooksLikeGuildMember = 919,
    kMsgBrowserLimit = 1578
};
constexpr uint32_t kWarningColour = 0xFFFF;
// The limit is tested against all of m_webBrowsers, so the main browser counts towards it, but
// only CreateWebBrowser refuses to go past it.
constexpr size_t kMaxBrowsers = 5;
constexpr int kMiniPartyGap = 3;
} // namespace

// ---------------------------------------------------------------- whispers and chat names

bool UIWindowMgr::OnWhisperReceived(const char* name, const char* text, uint32_t colour, uint32_t senderId) {
    // True is returned only when the text reached a registered whisper window. False covers
    // missing arguments, a whisper under our own name and a sender without a window, even if a
    // warning line or a sound was already given.
    if (!name || !text)
        return false;
    const bool isFriend = g_partyState.IsFriendNameExact(name);
    const bool wanted = isFriend ? g_optionState.m_isShowWhisperWnd_Friend != 0 : g_optionState.m_isShowWhisperWnd != 0;
    bool opened = false;
    if (wanted) {
        const char* label = nullptr;
        if (isFriend) {
            label = GetMsgString(kMsgIsFriend);
        } else if (g_partyState.IsGuildMemberGid(static_cast<int>(senderId))) {
            label = "GuildMember";
        } else if (g_partyState.LooksLikeFriendName(name)) {
            // A stranger whose name imitates a friend's or a guild member's is pointed out.
            SendMsg(kMsgChatLine, reinterpret_cast<intptr_t>(GetMsgString(kMsgLooksLikeFriend)),
                    kWarningColour, 0, 0);
        } else if (g_partyState.LooksLikeGuildMemberName(name)) {
            SendMsg(kMsgChatLine, reinterpret_cast<intptr_t>(GetMsgString(kMsgLooksLikeGuildMember)),
                    kWarningColour, 0, 0);
        }
        // The string is a named local so that the pointer from c_str() stays valid while the
        // message is handled.
        const std::string code = CGameStateHelpers::FormatIdCode(senderId);
        opened = SendMsg(kMsgOpenWhisper, reinterpret_cast<intptr_t>(name), reinterpret_cast<intptr_t>(label),
                         reinterpret_cast<intptr_t>(code.c_str()), 0) != 0;
        // The sound manager's call with the values every interface sound uses.
        auto& play = GetTableHooks().playWave;
        if (opened && play) {
            static const char* const kNewMessage = "..\\..\\BGM\\Msg_NewMsg.wav";
            if (InstanceCResMgr().IsExist(kNewMessage))
                play(kNewMessage);
            else if (g_optionState.m_isPlayWhisperOpenSound)
                play(plat::codepage::K("버튼소리.wav").c_str());
        }
    }
    if (g_characterState.GetCharName() == name)
        return false;
    // This tests the general option even for friends: a friend's window opened through the friend
    // option alone does not put the name in the list.
    if (g_optionState.m_isShowWhisperWnd && opened)
        AddWhisperName(name);
    // The lookup comes after the open message, so a window registered while that message was
    // handled gets this first line too.
    auto it = m_whisperWnds.find(name);
    if (it == m_whisperWnds.end())
        return false;
    it->second->SendMsg(nullptr, kMsgWhisperLine, reinterpret_cast<intptr_t>(text), colour, 2, 0);
    BringToFront(it->second->GetTopLevel());
    return true;
}

void UIWindowMgr::RegisterWhisperWindow(const std::string& name, UIWindow* window) {
    // emplace does not replace an entry: a name already registered keeps its first window until
    // UnregisterWhisperWindow is called.
    m_whisperWnds.emplace(name, window);
}

void UIWindowMgr::UnregisterWhisperWindow(const std::string& name) { m_whisperWnds.erase(name); }

void UIWindowMgr::AddWhisperName(const char* name) {
    if (!name || !GetWindow(WID_CHAT))
        return;
    auto& names = m_whisperNames;
    if (std::find(names.begin(), names.end(), name) != names.end())
        return;
    // Taken before the name is appended. With three names oldLast is 2: an index of 2 or 3 becomes
    // 4, one past the new last entry, while 0 or 1 stays on the name it had.
    const int oldLast = static_cast<int>(names.size()) - 1;
    names.emplace_back(name);
    if (m_whisperNameIndex >= oldLast)
        m_whisperNameIndex = static_cast<int>(names.size());
}

// A name not yet listed is appended here without moving m_whisperNameIndex, unlike in
// AddWhisperName. The chat window is then told the position of the name in the list.
void UIWindowMgr::SelectChatName(const char* name) {
    UIWindow* chat = GetWindow(WID_CHAT);
    if (!name || !chat)
        return;
    auto& names = m_whisperNames;
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end())
        it = names.insert(names.end(), name);
    // b = 1: a partner row, whichever drop-up list the chat window opened last.
    chat->SendMsg(nullptr, kMsgSelectChatName, it - names.begin(), 1, 0, 0);
}

void UIWindowMgr::SendCharNamePacket(const char* name24) {
    // Two bytes of packet id 0x0202 and a 24-byte name field. The rest of the array starts as
    // zeros, so a short name is padded and a null name sends an empty field; a name of 24
    // characters fills the field with no terminator.
    uint8_t bytes[26] = {0x02, 0x02};
    if (name24)
        std::memcpy(bytes + 2, name24, strnlen(name24, 24));
    CVelConnection::GetInstance().SendPacket(CConnection::GetPacketSize(0x0202), bytes);
}

void UIWindowMgr::CloseSubChatWindow(int tab) {
    auto it = m_subChatWnds.find(tab);
    if (it == m_subChatWnds.end())
        return;
    // Destruction is only posted, but the entry goes at once, so a second close of the same tab
    // finds nothing to post.
    PostDestroyWindow(it->second);
    m_subChatWnds.erase(it);
}

// ---------------------------------------------------------------- compact party windows

namespace {
/// The top of the compact party column and the rows that fit below it.
void MiniPartyColumn(UIWindowMgr& m, int* top, int* rows) {
    // Without the menu window the column starts at 30 percent of the height. On a screen 600 high
    // top is 180; with cells 39 high plus the gap of 3, ten rows fit and three are held back,
    // which leaves 7.
    if (UIWindow* menu = m.GetWindow(WID_MENUICON))
        *top = menu->m_y + menu->m_h;
    else
        *top = m.m_screenHeight * 30 / 100;
    *rows = (m.m_screenHeight - *top) / (m.m_miniPartyCellH + kMiniPartyGap) - 3;
    // A short screen leaves no row: one row keeps the column from dividing by zero.
    if (*rows < 1)
        *rows = 1;
}
} // namespace

void UIWindowMgr::AddMiniPartyWindow(UIMiniPartyWnd* window) {
    if (!window)
        return;
    AddWindow(window);
    m_miniPartyWnds.push_back(window);
    ArrangeMiniPartyWindows();
}

void UIWindowMgr::ArrangeMiniPartyWindows() {
    int top = 0, rows = 1;
    MiniPartyColumn(*this, &top, &rows);
    for (UIMiniPartyWnd* w : m_miniPartyWnds) {
        const int s = w->m_slot;
        // Slots fill a column downwards before the next one starts: with 7 rows, slot 9 lands in
        // column 1, row 2. The qualified call runs the base class Move even if the panel class
        // overrides it.
        w->UIWindow::Move(s / rows * (m_miniPartyCellW + kMiniPartyGap) + 20,
                          s % rows * (m_miniPartyCellH + kMiniPartyGap) + top);
    }
}

int UIWindowMgr::FindFreeMiniPartySlot() {
    int top = 0, rows = 1;
    MiniPartyColumn(*this, &top, &rows);
    const int columns = static_cast<int>(0.9 * m_screenWidth / (m_miniPartyCellW + kMiniPartyGap));
    // As many slots are tried as there are panels, capped by the grid. Panels on 0, 1 and 3 give
    // slot 2; panels on 0, 1 and 2 leave no gap, so the count, 3, is returned as the next slot.
    const int limit = std::min(rows * columns, static_cast<int>(m_miniPartyWnds.size()));
    for (int slot = 0; slot < limit; ++slot)
        if (!FindListedWindowByKey(slot))
            return slot;
    return static_cast<int>(m_miniPartyWnds.size());
}

UIMiniPartyWnd* UIWindowMgr::FindMiniPartyWindowByMember(int memberId) {
    for (UIMiniPartyWnd* w : m_miniPartyWnds)
        if (w->m_member.m_accountId == memberId)
            return w;
    return nullptr;
}

UIMiniPartyWnd* UIWindowMgr::FindListedWindowByKey(int slot) {
    for (UIMiniPartyWnd* w : m_miniPartyWnds)
        if (w->m_slot == slot)
            return w;
    return nullptr;
}

void UIWindowMgr::RemoveMiniPartyWindow(int memberId) {
    g_partyState.RemoveMiniPartySlots(memberId);
    // The panel itself stays in m_miniPartyWnds here; only its member id is queued for removal.
    m_miniPartyRemovals.push_back(memberId);
    g_partyState.RefreshPartyWnd();
}

void UIWindowMgr::RemoveAllMiniPartyWindows() {
    for (UIMiniPartyWnd* w : m_miniPartyWnds)
        PostDestroyWindow(w);
    m_miniPartyWnds.clear();
}

// Makes room on a slot by moving its occupant one further. With memberId 0 the named member's slot
// is recorded and the push ends after one panel. With an id it recurses: for A, B, C on 0, 1, 2
// and C placed on 0, A goes to 1, B to 2, and C is skipped as the dragged panel. Only slots change
// here; ArrangeMiniPartyWindows turns them into positions.
void UIWindowMgr::ReorderMiniParty(const char* name, int* outSlot, int slot, int memberId, int draggedId) {
    // The panel being placed still sits on its old slot until the push is done: pushed along, it
    // would carry the panel behind it on and leave a slot empty.
    const int dragged = draggedId ? draggedId : memberId;
    if (memberId == 0) {
        if (outSlot)
            *outSlot = slot;
        if (name)
            g_partyState.SetMiniPartySlot(g_partyState.GetPartyMemberIdByName(name), slot);
    }
    for (UIMiniPartyWnd* w : m_miniPartyWnds) {
        // In the recursive call memberId is the panel just moved, which already sits on the slot
        // being cleared. Without this test it would push itself on without end.
        if (w->m_member.m_accountId == memberId || w->m_member.m_accountId == dragged || w->m_slot != slot)
            continue;
        w->m_slot = slot + 1;
        g_partyState.SetMiniPartySlot(w->m_member.m_accountId, slot + 1);
        if (memberId == 0)
            return;
        // Whatever sat on the next slot moves on in turn.
        ReorderMiniParty(w->m_member.m_strName.c_str(), nullptr, slot + 1, w->m_member.m_accountId, dragged);
    }
}

void UIWindowMgr::SetDragWindow(UIWindow* window) {
    if (m_dragWnd)
        PostDestroyWindow(m_dragWnd);
    m_dragWnd = window;
    if (!window)
        return;
    window->m_targetAlpha = 128;
    window->m_fadeStartTime = plat::TimeMs();
    AddWindow(window);
}

void UIWindowMgr::ClearDragWindow() {
    if (m_dragWnd)
        PostDestroyWindow(m_dragWnd);
    // Clearing the pointer keeps the next SetDragWindow from posting the same window again.
    m_dragWnd = nullptr;
}

// ---------------------------------------------------------------- snapping

void UIWindowMgr::UpdateSnapRect(UIWindow* frame) {
    // Window type 1 is what the static_cast to UIFrameWnd below relies on. Compact party panels
    // are left out, so they never become snap targets.
    if (!g_snapEnabled || !frame || frame->GetWindowType() != 1 || dynamic_cast<UIMiniPartyWnd*>(frame))
        return;
    m_snapRects[static_cast<UIFrameWnd*>(frame)].Set(frame->m_x, frame->m_y, frame->m_w, frame->m_h);
}

void UIWindowMgr::RemoveSnapRect(UIWindow* frame) {
    if (!g_snapEnabled || !frame || frame->GetWindowType() != 1)
        return;
    m_snapRects.erase(static_cast<UIFrameWnd*>(frame));
}

// The screen edges are tried first, then the other frames, and each axis keeps the first non-zero
// offset. If the screen gives (-4, 0) and a frame then gives (6, 3), the result is (-4, 3). A null
// frame gives (0, 0).
void UIWindowMgr::GetScreenSnapOffset(UIWindow* frame, int* dx, int* dy, int groupFlag) {
    *dx = *dy = 0;
    if (!frame)
        return;
    SSnapRect moving;
    moving.Set(frame->m_x, frame->m_y, frame->m_w, frame->m_h);
    SSnapRect screen;
    screen.Set(0, 0, m_screenWidth, m_screenHeight);
    screen.SwapEdges();
    screen.GetSnapOffset(moving, dx, dy);
    if (*dx != 0 && *dy != 0)
        return;
    bool xSettled = *dx != 0, ySettled = *dy != 0;
    const bool frameInGroup = g_snapMgr.IsAttachedToAnchor(frame);
    for (auto& [other, rect] : m_snapRects) {
        if (other == frame)
            continue;
        const bool otherInGroup = g_snapMgr.IsAttachedToAnchor(other);
        const bool otherIsAnchor = g_snapMgr.IsAnchorWindow(other);
        // With groupFlag set, only frames that are neither the anchor nor attached to it are
        // targets. Without it, an unattached frame may snap to any other, while an attached one
        // still ignores the anchor and its group.
        bool use;
        if (groupFlag)
            use = !otherInGroup && !otherIsAnchor;
        else
            use = !frameInGroup || (!otherInGroup && !otherIsAnchor);
        if (!use)
            continue;
        int ox = 0, oy = 0;
        rect.GetSnapOffset(moving, &ox, &oy);
        if (!xSettled && ox != 0) {
            *dx = ox;
            xSettled = true;
        }
        if (!ySettled && oy != 0) {
            *dy = oy;
            ySettled = true;
        }
        if (xSettled && ySettled)
            return;
    }
}

// ---------------------------------------------------------------- web browsers

CWebBrowser* UIWindowMgr::GetWebBrowser(int width, int height) {
    // An existing main browser is returned as it is, and the requested size is then ignored.
    if (m_mainBrowser)
        return m_mainBrowser;
    auto b = std::make_unique<CWebBrowser>();
    if (!b->CreatePopup(nullptr, width, height))
        return nullptr;
    // m_mainBrowser does not own the browser; the map does. DestroyWebBrowser and
    // DestroyAllWebBrowsers must therefore reset it.
    m_mainBrowser = b.get();
    m_webBrowsers[m_mainBrowser->GetFrame()] = std::move(b);
    return m_mainBrowser;
}

CWebBrowser* UIWindowMgr::CreateWebBrowser(int width, int height) {
    if (m_webBrowsers.size() >= kMaxBrowsers) {
        SendMsg(kMsgOpenChat, 0, 0, 0, 0);
        SendMsg(kMsgChatLine, reinterpret_cast<intptr_t>(GetMsgString(kMsgBrowserLimit)), 0xFF, 0, 0);
        return nullptr;
    }
    auto b = std::make_unique<CWebBrowser>();
    if (!b->CreatePopup(nullptr, width, height))
        return nullptr;
    // Taken before the move, which leaves b empty.
    CWebBrowser* raw = b.get();
    m_webBrowsers[raw->GetFrame()] = std::move(b);
    return raw;
}

CWebBrowser* UIWindowMgr::FindWebBrowser(const void* frame) const {
    auto it = m_webBrowsers.find(static_cast<const plat::browser::Frame*>(frame));
    return it == m_webBrowsers.end() ? nullptr : it->second.get();
}

void UIWindowMgr::DestroyWebBrowser(const plat::browser::Frame* frame) {
    auto it = m_webBrowsers.find(frame);
    if (it == m_webBrowsers.end())
        return;
    // Ownership moves to a local so that the entry has left the map and both plain pointers are
    // reset before the destructor runs at the end of the function.
    std::unique_ptr<CWebBrowser> gone = std::move(it->second);
    m_webBrowsers.erase(it);
    if (m_mainBrowser == gone.get())
        m_mainBrowser = nullptr;
    if (m_activeBrowser == gone.get())
        m_activeBrowser = nullptr;
}

void UIWindowMgr::PostDestroyWebBrowser(const plat::browser::Frame* frame) {
    // Queued frames wait for ProcessPostedWebBrowsers. A frame posted twice does no harm, as the
    // second lookup finds no entry.
    m_browsersToClose.push_back(frame);
}

void UIWindowMgr::ProcessPostedWebBrowsers() {
    std::vector<const plat::browser::Frame*> posted;
    // Swapping first means that a frame posted while these are being closed goes to the next pass
    // and does not alter the list being walked.
    posted.swap(m_browsersToClose);
    for (const auto* f : posted)
        DestroyWebBrowser(f);
}

void UIWindowMgr::SetActiveWebBrowser(const plat::browser::Frame* frame) {
    // A frame that is not in the map leaves no browser active.
    m_activeBrowser = FindWebBrowser(frame);
}

void UIWindowMgr::UpdateWebBrowsers() {
    for (auto& [frame, b] : m_webBrowsers) {
        b->Update();
        // If the update emptied the map, the loop must stop here, because its iterator no longer
        // points at an entry.
        if (m_webBrowsers.empty())
            break;
    }
}

void UIWindowMgr::DestroyAllWebBrowsers() {
    // The plain pointers and the queue are cleared first, so nothing refers to a browser while the
    // map destroys them.
    m_mainBrowser = m_activeBrowser = nullptr;
    m_browsersToClose.clear();
    m_webBrowsers.clear();
}
