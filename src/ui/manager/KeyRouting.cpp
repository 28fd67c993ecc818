// Where a key press goes: the key-binding capture, a hot key, the Enter default, or the keys with
// a fixed meaning (Tab, Enter, Escape, the arrows, pages, screenshots); focus traversal, the
// hide-interface toggle and the chat line's reset after a key that was not typed.
#include "actor/Player.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/window/Input.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateWindows.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "world/World.h"

#include <algorithm>
#include <vector>

namespace {
// The values are the Win32 virtual-key codes, so they can be compared directly with the key passed
// to OnKeyDown and handed to plat::KeyState.
enum {
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyShift = 16,
    kKeyCtrl = 17,
    kKeyAlt = 18,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeySnapshot = 44,
    kKeyScrollLock = 145,
};
/// Control ids the world map, skill list and basic-information windows answer to.
enum { kCtlWorldMapTab = 169, kCtlNextTab = 193, kCtlWorldMapAlt = 196, kCtlRefreshHide = 199 };
constexpr int kReplayCancelOption = 3;
constexpr int kInterfaceEffect = 164;
// While a replay plays, Escape leaves a most recent window with an id above this alone; ids up to
// and including 330 are put to the replay option instead.
constexpr int kReplayMaxWindowId = 330;

// Only the high bit of the key state means "down now". The mask drops the other bits, so a toggle
// state is not taken for a held key.
bool Held(int vk) { return (plat::KeyState(vk) & 0x8000) != 0; }

/// The windows the Up and Down arrows go to first, in order.
constexpr int kUpDownTargets[] = {WID_CHOOSE, WID_SAYDIALOG, WID_COMBOLIST, 260, 39, 79};

// Compares by pointer against the current game mode's own windows. Without a game mode nothing
// counts as an overlay, so ToggleHideWindows then treats every top-level window alike.
bool IsModeOverlay(const UIWindow* w) {
    if (CGameMode* mode = CurrentGameMode())
        for (UIWindow* o : mode->m_overlayWnds)
            if (o && o == w)
                return true;
    return false;
}

// Null when there is no game mode, no world or no player yet; callers test the result before
// sending to it.
CPlayer* Player() {
    CGameMode* mode = CurrentGameMode();
    return mode && mode->m_world ? mode->m_world->m_player : nullptr;
}
} // namespace

// Returns true only when a dialog or a hot key took the press. Capture and the fixed keys both
// return false. m_textInputEnabled is set afresh on each press, so every path leaves it telling
// whether this key may also be typed.
bool UIWindowMgr::OnKeyDown(int key, intptr_t keyData, int firstPress) {
    m_textInputEnabled = 1;
    // No hot keys run in the login mode.
    if (!g_modeMgr.GetGameMode())
        return OnSpecialKey(key, firstPress);
    UIWindow* chat = GetWindow(WID_CHAT);
    UIWindow* focusParent = m_focus ? m_focus->m_parent : nullptr;
    // Typing stays enabled only if the hot key window is closed and either chat mode is on or the
    // focus sits in a shown window other than the chat. A focus inside the chat window does not
    // count while chat mode is off.
    if (GetWindow(WID_HOTKEY) ||
        (!m_chatMode && (!m_focus || !focusParent || focusParent == chat || !focusParent->m_show)))
        m_textInputEnabled = 0;
    // Bit 30 of a key message's data says the key was already down. Clearing it gives an
    // auto-repeated press the same hot key code as the first one.
    const int status = GetHotKeyCode(key, keyData & ~(intptr_t{1} << 30));
    // A window waiting for a new binding takes the combination before anything else, so pressing a
    // bound key there does not also run its command.
    if (m_keyCaptureWnd) {
        m_keyCaptureWnd->OnKeyCombination(status);
        return false;
    }
    const bool typing =
        (m_chatMode && IsChatEditFocused()) || (focusParent && focusParent != chat && focusParent->m_show);
    if (typing) {
        const int modifier = m_lastModifierKey;
        // While text is being typed, Ctrl, Alt or Tab as modifier still lets a hot key through,
        // and an unmodified key passes only if it is marked for text mode. Shift is left out, so a
        // Shift+letter stays text.
        const bool reachesHotKeys =
            modifier == kKeyCtrl || modifier == kKeyAlt || modifier == kKeyTab ||
            (modifier == 0 && IsHotKeyInTextMode(static_cast<unsigned>(m_lastHotKey)));
        if (!reachesHotKeys)
            return OnSpecialKey(key, firstPress);
    }
    // A held key repeats its hot key only if it is the one named in m_repeatHotKey; repeats of
    // other keys skip to the fixed keys below.
    if (firstPress || key == g_windowState.m_repeatHotKey) {
        g_windowState.m_lastHotKey = key;
        // The dialog is asked before the hot keys, so an Enter or Space it accepts does not also
        // trigger a command bound to that key.
        if ((key == kKeyEnter || key == kKeySpace) && SendEnterToDialog())
            return true;
        if (DoHotKeyBehavior(status)) {
            // The key was a command: it must not also be typed.
            if (IsFocusInOtherWindow() || IsChatEditFocused())
                m_textInputEnabled = 0;
            return true;
        }
    }
    return OnSpecialKey(key, firstPress);
}

// Returns false in every case, so the caller does not treat a fixed key as a consumed command. The
// firstPress tests keep Enter, Escape and the screenshot keys from acting again on auto-repeat,
// while Tab, the pages and the arrows do repeat.
bool UIWindowMgr::OnSpecialKey(int key, int firstPress) {
    switch (key) {
    case kKeyTab:
        OnTabKey();
        break;
    case kKeyEnter:
        if (firstPress)
            SendEnterToDialog();
        break;
    case kKeyAlt:
        // Alt pressed as part of a Shift or Ctrl combination must not reach the window.
        if (!Held(kKeyShift) && !Held(kKeyCtrl))
            if (UIWindow* map = GetWindow(140))
                map->SendMsg(nullptr, kMsgControl, kCtlWorldMapAlt, 0, 0, 0);
        break;
    case kKeyEscape:
        if (firstPress)
            OnEscapeKey();
        break;
    case kKeyPageUp:
    case kKeyPageDown:
        if (UIWindow* w = m_lastActivated) {
            if (key == kKeyPageUp)
                w->BroadcastMsg3();
            else
                w->BroadcastMsg4();
        }
        break;
    case kKeyLeft:
        OnArrowLeft();
        break;
    case kKeyUp:
        OnArrowUp();
        break;
    case kKeyRight:
        OnArrowRight();
        break;
    case kKeyDown:
        SendDownToDialog();
        break;
    case kKeySnapshot:
    case kKeyScrollLock:
        if (firstPress && g_modeMgr.m_mode)
            g_modeMgr.m_mode->SendMsg(CMode::MSG_SCREENSHOT, 0, 0, 0);
        break;
    default:
        break;
    }
    return false;
}

// Ctrl+Tab does nothing. Plain Tab goes to window 140, else to window 37, and moves the focus only
// when neither is open. With Shift or Alt held those two windows are passed over and the focus
// moves at once.
void UIWindowMgr::OnTabKey() {
    if (Held(kKeyCtrl))
        return;
    if (!Held(kKeyShift) && !Held(kKeyAlt)) {
        if (UIWindow* map = GetWindow(140)) {
            map->SendMsg(nullptr, kMsgControl, kCtlWorldMapTab, 0, 0, 0);
            return;
        }
        if (UIWindow* skills = GetWindow(37)) {
            skills->SendMsg(nullptr, kMsgControl, kCtlNextTab, 0, 0, 0);
            return;
        }
    }
    if (!m_focus) {
        RestoreEditFocus();
        return;
    }
    if (Held(kKeyShift)) {
        // At either end the focus wraps: Shift+Tab on the first focusable control goes to the last
        // one, and Tab on the last goes to the first.
        if (IsFirstFocusable(m_focus))
            FocusLastControl();
        else
            FocusPrevControl();
    } else {
        if (IsLastFocusable(m_focus))
            FocusFirstControl();
        else
            FocusNextControl();
    }
}

// Each step returns once it has used the key, so one press undoes one thing: the chat line, the
// focused control, the modal box, the most recent window, and only then the mode's menu or quit
// question. Stopping the auto message is the exception, as it does not end the search.
void UIWindowMgr::OnEscapeKey() {
    if (GetWindow(116))
        g_windowState.m_autoMessageOn = 0;
    // The open chat input line closes first.
    const int recent = m_recentWindowIds.empty() ? -1 : m_recentWindowIds.front();
    // The chat line closes if it has the focus or if the chat was the window activated last, but
    // only while chat mode is on and may be changed. LayoutInputBar runs after m_chatMode is
    // cleared so that it sees the new state.
    if ((IsChatEditFocused() || recent == WID_CHAT) && m_chatMode && m_bCanSetChatMode) {
        m_chatMode = 0;
        if (auto* chat = dynamic_cast<UINewChatWnd*>(GetWindow(WID_CHAT)))
            chat->LayoutInputBar();
        return;
    }
    if (PassEscapeToFocus())
        return;
    // Escape answers a modal box with No; the windows behind it are not touched.
    if (m_modal) {
        m_modalResult = MB_RESULT_NO;
        return;
    }
    // Then the window activated last.
    if (g_replayPlaying && (recent > kReplayMaxWindowId || !GetReplayOption(kReplayCancelOption, recent)))
        return;
    if (CancelWindowByEscape(recent) || DeleteWindow(recent))
        return;
    // With nothing left to close, no menu or question is raised while the program is quitting, the
    // mode has stopped running or a say dialog is open.
    if (g_quitApp || !g_modeMgr.m_isRunning || GetWindow(WID_SAYDIALOG))
        return;
    if (g_modeMgr.GetGameMode()) {
        // Window 155 works as a toggle. It may be open without being the most recent window, in
        // which case this closes it; otherwise it is created. During a replay neither happens.
        if (!g_replayPlaying && !DeleteWindow(155))
            MakeWindow(155);
        return;
    }
    if (CMode* login = g_modeMgr.GetLoginMode())
        if (ShowMessageBox(GetMsgString(17), 2, 1, 0, 0, nullptr, 280, 120, 0) == MB_RESULT_YES) {
            CVelConnection::GetInstance().Disconnect();
            login->SendMsg(CMode::MSG_QUIT, 0, 0, 0);
        }
}

// The first open window of kUpDownTargets takes the key alone, for example WID_CHOOSE before
// WID_SAYDIALOG. Without one the focused control gets it, and without a focus every top-level
// window that is raised on click does.
void UIWindowMgr::OnArrowUp() {
    for (int id : kUpDownTargets)
        if (UIWindow* w = GetWindow(id)) {
            w->SendMsg(nullptr, kMsgArrowUp, 0, 0, 0, 0);
            return;
        }
    if (m_focus) {
        m_focus->SendMsg(nullptr, kMsgArrowUp, 0, 0, 0, 0);
        return;
    }
    // The loop walks a copy because a handler may open, close or raise windows, which would change
    // m_topLevel during the iteration.
    const std::vector<UIWindow*> windows(m_topLevel.begin(), m_topLevel.end());
    for (UIWindow* w : windows)
        if (w->IsRaisedOnClick())
            w->SendMsg(nullptr, kMsgArrowUp, 0, 0, 0, 0);
}

// Like OnArrowUp with its own two targets, 128 before 106, but without the focus step: if neither
// is open the key goes straight to the windows raised on click.
void UIWindowMgr::OnArrowRight() {
    for (int id : {128, 106})
        if (UIWindow* w = GetWindow(id)) {
            w->SendMsg(nullptr, kMsgArrowRight, 0, 0, 0, 0);
            return;
        }
    const std::vector<UIWindow*> windows(m_topLevel.begin(), m_topLevel.end());
    for (UIWindow* w : windows)
        if (w->IsRaisedOnClick())
            w->SendMsg(nullptr, kMsgArrowRight, 0, 0, 0, 0);
}

// ---------------------------------------------------------------- focus traversal

void UIWindowMgr::MoveFocus(bool forward, bool toEnd) {
    // Focus moves only among the children of the focused control's parent, so a control without a
    // parent keeps it.
    UIWindow* parent = m_focus ? m_focus->m_parent : nullptr;
    if (!parent)
        return;
    UIWindow* next = nullptr;
    // toEnd picks the outermost focusable child and ignores the current one. With children A, B, C
    // where B takes no focus, forward gives A and backward gives C.
    if (toEnd) {
        const std::list<UIWindow*>& children = parent->Children();
        if (forward) {
            auto it =
                std::find_if(children.begin(), children.end(), [](UIWindow* c) { return c->CanTakeFocus(); });
            next = it == children.end() ? nullptr : *it;
        } else {
            auto it = std::find_if(children.rbegin(), children.rend(),
                                   [](UIWindow* c) { return c->CanTakeFocus(); });
            next = it == children.rend() ? nullptr : *it;
        }
    } else {
        next = forward ? parent->GetNextFocusChild(m_focus) : parent->GetPrevFocusChild(m_focus);
    }
    // The old control is told while m_focus still points to it, the new one after m_focus has
    // changed. When no child qualifies, next is null and the focus is simply dropped.
    m_focus->OnKillFocus();
    m_focus = next;
    if (next)
        next->OnSetFocus();
}

void UIWindowMgr::FocusFirstControl() { MoveFocus(true, true); }
void UIWindowMgr::FocusLastControl() { MoveFocus(false, true); }
void UIWindowMgr::FocusNextControl() { MoveFocus(true, false); }
void UIWindowMgr::FocusPrevControl() { MoveFocus(false, false); }

// ---------------------------------------------------------------- the chat line

void UIWindowMgr::ResetChatInputText() {
    UIWindow* chat = GetWindow(WID_CHAT);
    if (!chat || !m_focus)
        return;
    int editIndex = 0;
    for (UIWindow* child : chat->Children()) {
        // Only children of type 2 are counted, so editIndex is the position among the edits, not
        // among all children. The search ends after two of them.
        if (child->GetWindowType() != 2)
            continue;
        if (child == m_focus) {
            if (auto* edit = dynamic_cast<UIEditCtrl*>(child)) {
                // The first edit is the input line; the second keeps its own text.
                const std::string own = edit->GetText();
                edit->SetText(editIndex == 0 ? "" : own.c_str());
            }
            return;
        }
        if (++editIndex == 2)
            return;
    }
}

// ---------------------------------------------------------------- hiding the interface

void UIWindowMgr::ToggleHideWindows() {
    // Windows are remembered by serial and not by pointer, so one destroyed between two presses is
    // just not found.
    auto topLevelBySerial = [this](int serial) -> UIWindow* {
        for (UIWindow* w : m_topLevel)
            if (w->m_serial == serial)
                return w;
        return nullptr;
    };
    auto tracked = [this](const UIWindow* w) {
        return std::find(m_hiddenWindowSerials.begin(), m_hiddenWindowSerials.end(), w->m_serial) !=
               m_hiddenWindowSerials.end();
    };
    auto posted = [this](const UIWindow* w) {
        return std::find(m_deadList.begin(), m_deadList.end(), w) != m_deadList.end();
    };
    auto press = [this](int control) {
        if (UIWindow* basic = GetWindow(WID_BASICINFO))
            basic->SendMsg(nullptr, kMsgControl, control, 0, 0, 0);
    };
    // The windows this pass acts on: shown, not the mode's own, not already on their way out.
    auto shownWindows = [&] {
        std::vector<UIWindow*> out;
        for (UIWindow* w : m_topLevel)
            if (w->m_show && !IsModeOverlay(w) && !posted(w))
                out.push_back(w);
        return out;
    };
    // Serials of windows that are gone are dropped first; otherwise state 0 would find the list
    // filled and record nothing.
    std::erase_if(m_hiddenWindowSerials, [&](int serial) { return !topLevelBySerial(serial); });

    // State 0 records the shown windows, state 1 closes or hides, state 2 shows again. If nothing
    // needs closing, the first press only records, the second hides (1 to 2), the third restores
    // (2 to 1), and later presses alternate between 1 and 2.
    switch (m_hideState) {
    case 0:
        press(kCtlRefreshHide);
        if (m_hiddenWindowSerials.empty())
            for (UIWindow* w : shownWindows())
                m_hiddenWindowSerials.push_back(w->m_serial);
        m_hideState = 1;
        return;
    case 1: {
        int closed = 0;
        for (UIWindow* w : shownWindows()) {
            // Windows with these ids are kept and added to the list to be shown again later; the
            // others are closed by id.
            if (IsUntrackedWindowId(w->m_id)) {
                if (!tracked(w))
                    m_hiddenWindowSerials.push_back(w->m_serial);
            } else if (DeleteWindow(w->m_id)) {
                ++closed;
            }
        }
        // A press that closed something stops here and stays in state 1, so the actual hiding
        // waits for the next press.
        if (closed) {
            press(kCtlRefreshHide);
            return;
        }
        for (UIWindow* w : m_topLevel)
            if (!IsModeOverlay(w))
                w->SetShow(0);
        DeleteWindow(14);
        if (CPlayer* player = Player())
            player->SendMsg(nullptr, kMsgInterfaceEffect, kInterfaceEffect, 0, 0, 0);
        m_hideState = 2;
        return;
    }
    default: {
        int acted = 0;
        // Windows that appeared while the interface was hidden are dealt with first: remembered
        // ones are hidden again, others closed. Only a press that finds none of them brings the
        // remembered windows back.
        for (UIWindow* w : shownWindows()) {
            if (tracked(w)) {
                w->SetShow(0);
                ++acted;
            } else if (DeleteWindow(w->m_id)) {
                ++acted;
            }
        }
        if (acted) {
            press(kCtlRefreshHide);
            return;
        }
        for (int serial : m_hiddenWindowSerials)
            if (UIWindow* w = topLevelBySerial(serial))
                w->SetShow(1);
        // Recreates window 14, which was deleted when the interface was hidden.
        MakeWindow(14);
        if (CPlayer* player = Player())
            player->LaunchStatusIconEffect();
        m_hideState = 1;
        return;
    }
    }
}
