// Capture, focus and the keys that no window consumed: hot-key codes, the numbered shortcut
// keys, and Enter, Down and Escape for dialogs.
#include "platform/window/Input.h"
#include "state/GameStateData.h"
#include "state/GameStateOptions.h"
#include "state/GameStateShortcuts.h"
#include "state/tables/ScriptAsk.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/controls/UIEditVariants.h"

#include "replay/ReplayMgr.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"

namespace {
enum { kKeyTab = 9, kKeyShift = 16, kKeyCtrl = 17, kKeyAlt = 18, kKeyEscape = 27, kKeyProcess = 229 };

/// The keys of the three keyboard rows of nine by the key data the input method reports for
/// them (repeat count 1, scan code, nothing else): row Q..O, row A..L, row Z..full stop.
struct ScanRow {
    int firstScan;
    int page;
    int keys[9];
};
constexpr ScanRow kScanRows[] = {
    {0x10, 1, {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O'}},
    {0x1E, 2, {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L'}},
    {0x2C, 0, {'Z', 'X', 'C', 'V', 'B', 'N', 'M', 188, 190}},
};

/// The row and place of a key data value of the table, false for any other value.
bool FindScanKey(intptr_t keyData, const ScanRow** row, int* slot) {
    const int64_t data = static_cast<int64_t>(keyData) & ~(int64_t{1} << 30);
    if ((data & 0xFF00FFFF) != 1)
        return false;
    const int scan = static_cast<int>((data >> 16) & 0xFF);
    for (const ScanRow& r : kScanRows)
        if (scan >= r.firstScan && scan < r.firstScan + 9) {
            *row = &r;
            *slot = scan - r.firstScan;
            return true;
        }
    return false;
}

/// Modifiers as they were when the key being handled went down: our input is translated a whole
/// batch at a time, so the live state may already hold the release of a quick chord's modifier.
bool Held(int vk) { return (plat::KeyState(vk) & 0x8000) != 0; }
} // namespace

void UIWindowMgr::SetFocus(UIWindow* window) {
    if (m_focus)
        m_focus->OnKillFocus();
    m_focus = window;
    if (m_focus)
        m_focus->OnSetFocus();
}

bool UIWindowMgr::IsChatInputFocused() const {
    UIWindow* chat = m_members[WID_CHAT];
    return chat && m_focus && m_focus->m_parent == chat && m_focus->GetWindowType() == 2;
}

bool UIWindowMgr::IsChatEditFocused() const {
    // Any chat input line counts: the chat window's, a whisper window's, a chat room's.
    return dynamic_cast<const UIChatEditCtrl*>(m_focus) != nullptr || IsChatInputFocused();
}

void UIWindowMgr::FocusChatInput() {
    UIWindow* chat = GetWindow(WID_CHAT);
    if (!chat)
        return;
    for (UIWindow* child : chat->Children())
        if (child->GetWindowType() == 2) {
            SetFocus(child);
            return;
        }
}

int UIWindowMgr::GetHotKeyCode(int key, intptr_t keyData) {
    // The key-binding window registers its capture; until it does, its being open counts.
    if (m_modal && (m_keyCaptureWnd || GetWindow(WID_HOTKEY)))
        return 1;
    if (key == kKeyProcess) {
        const ScanRow* row = nullptr;
        int slot = 0;
        if (FindScanKey(keyData, &row, &slot))
            key = row->keys[slot];
    }
    m_lastHotKey = key;
    m_lastModifierKey = 0;
    if (key == kKeyEscape)
        return 0;
    int modifier = 0;
    if (Held(kKeyAlt) && key != kKeyAlt)
        modifier = kKeyAlt;
    else if (Held(kKeyShift) && key != kKeyShift)
        modifier = kKeyShift;
    else if (Held(kKeyCtrl) && key != kKeyCtrl)
        modifier = kKeyCtrl;
    else if (Held(kKeyTab) && key != kKeyTab)
        modifier = kKeyTab;
    m_lastModifierKey = modifier;
    const bool modifierKey = key == kKeyTab || key == kKeyShift || key == kKeyCtrl || key == kKeyAlt;
    if (modifier == 0)
        return modifierKey ? 2 : 4;
    if ((key == kKeyTab && modifier != kKeyCtrl) || (key == kKeyAlt && modifier == kKeyTab) ||
        (key == kKeyShift && modifier == kKeyTab))
        return 3;
    // Both press orders of a pair give one code.
    if ((key == kKeyAlt && (modifier == kKeyCtrl || modifier == kKeyShift)) ||
        (key == kKeyCtrl && (modifier == kKeyTab || modifier == kKeyShift))) {
        m_lastHotKey = modifier;
        m_lastModifierKey = key;
    }
    return 4;
}

int UIWindowMgr::GetBehaviorOfHotKey() {
    const int behaviour = gametables::AskInt(g_dataState.m_luaScript.get(), "GetBehaviorOfHotKey", -1,
                                             m_lastHotKey, m_lastModifierKey);
    if (behaviour != -1)
        return behaviour;
    if (m_lastModifierKey != kKeyShift || m_chatMode != 0)
        return -1;
    // Shift with an unbound key is a plain hot key unless another window is being typed into.
    if (m_focus && m_focus->m_parent && m_focus->m_parent != GetWindow(WID_CHAT) && m_focus->m_parent->m_show)
        return -1;
    const int n = g_optionState.GetHotKeyListSize(0);
    for (int i = 0; i < n; ++i)
        if (g_optionState.GetHotKey(0, i).key == m_lastHotKey && g_shortcutState.IsHotKeyEnabled(i))
            return i;
    return -1;
}

bool UIWindowMgr::UseShortcutKey(int /*key*/, intptr_t keyData) {
    if (!g_optionState.IsLetterShortcutActive())
        return false;
    UIWindow* bar = GetWindow(WID_SHORTCUT);
    const ScanRow* row = nullptr;
    int slot = 0;
    if (bar && FindScanKey(keyData, &row, &slot))
        bar->SendMsg(nullptr, kMsgShortcutSlot, slot, row->page, 0, 0);
    // The key always goes on to the text as well.
    return false;
}

bool UIWindowMgr::SendEnterToDialog() {
    if (g_replayPlaying)
        return false;
    if (m_modal) {
        m_modal->SendMsg(nullptr, kMsgEnter, 0, 0, 0, 0);
        return true;
    }
    for (int id : {WID_QUIT, WID_NPCINPUT, WID_NPCTEXTINPUT, WID_CHOOSE, WID_SAYDIALOG, WID_COMBOLIST, 260,
                   39, 79, 80}) {
        UIWindow* w = GetWindow(id);
        if (!w)
            continue;
        if (id == WID_NPCINPUT || id == WID_NPCTEXTINPUT)
            w->RecordReplayEditTexts();
        w->SendMsg(nullptr, id == 260 ? kMsgDown : kMsgEnter, 0, 0, 0, 0);
        return true;
    }
    if (m_focus) {
        m_focus->GetTopLevel()->RecordReplayEditTexts();
        if (m_bCanSetChatMode && m_focus->m_parent && m_focus->m_parent == GetWindow(WID_CHAT))
            return false;
        m_focus->SendMsg(nullptr, kMsgEnter, 0, 0, 0, 0);
        return true;
    }
    if (UIWindow* select = GetWindow(277)) {
        select->SendMsg(nullptr, kMsgEnter, 0, 0, 0, 0);
        return true;
    }
    const std::list<UIWindow*> windows = m_topLevel;
    for (UIWindow* w : windows)
        if (w->IsRaisedOnClick())
            w->SendMsg(nullptr, kMsgEnter, 0, 0, 0, 0);
    return false;
}

int UIWindowMgr::SendDownToDialog() {
    for (int id : {WID_CHOOSE, WID_SAYDIALOG, WID_COMBOLIST, 260, 39, 79})
        if (UIWindow* w = GetWindow(id))
            return static_cast<int>(w->SendMsg(nullptr, kMsgDown, 0, 0, 0, 0));
    if (m_focus)
        return static_cast<int>(m_focus->SendMsg(nullptr, kMsgDown, 0, 0, 0, 0));
    int result = 0;
    const std::list<UIWindow*> windows = m_topLevel;
    for (UIWindow* w : windows)
        if (w->IsRaisedOnClick())
            result = static_cast<int>(w->SendMsg(nullptr, kMsgDown, 0, 0, 0, 0));
    return result;
}

bool UIWindowMgr::CancelWindowByEscape(int id) {
    UIWindow* w = GetWindow(id);
    if (!w)
        return false;
    switch (id) {
    case 22:
    case 23:
    case 24:
    case 25:
    case 41:
    case 44:
    case 161:
    case 174:
    case 178:
        if (!g_replayPlaying)
            w->SendMsg(nullptr, kMsgControl, kCtlCancel, 0, 0, 0);
        return true;
    case 132:
    case 181:
    case 184:
    case 203:
    case 281:
        w->SendMsg(nullptr, kMsgControl, kCtlClose, 0, 0, 0);
        return true;
    default:
        return false;
    }
}
