// The key settings' bindings: what a key press does to the selected row, which keys may be bound,
// a key already used elsewhere, the reset to the defaults and the hand-over to the hot-key script.
#include "ui/windows/hotkey/UIHotKeyWnd.h"

#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "state/GameStateData.h"
#include "state/GameStateOptions.h"
#include "state/tables/ScriptAsk.h"
#include "ui/Colours.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>

namespace {

// These are virtual-key codes, compared directly with the last key and modifier that the window
// manager recorded.
enum { kKeyTab = 9, kKeyEnter = 13, kKeyShift = 16, kKeyCtrl = 17, kKeyAlt = 18, kKeyCapsLock = 20 };
enum { kKeyEscape = 27, kKeySpace = 32, kKeyInsert = 45, kKeyF1 = 112, kKeyF12 = 123, kKeyNumLock = 144 };
// Capture results. A usable key goes on to the duplicate search, which answers 0 or 1 in the same
// numbering, so 0 also means "go on and assign" and 1 means "stop without a message".
enum { kCodeEscape = 0, kCodeModal = 1, kCodeAlone = 2, kCodeRefused = 3, kCodeUsable = 4 };
/// The chat-mode key of the interface list, held to stricter rules.
constexpr int kInterfaceList = 1, kChatModeKey = 31;
constexpr int kBalloonWrap = 60;
const char kUserKeysFile[] = "SaveData\\UserKeys";

CLuaScript* Script() { return g_dataState.m_luaScript.get(); }

/// A binding record as a script answers it ("dd>ddss"); false when the call fails.
bool AskBinding(const char* function, int list, int index, SHotKeyInfo& out) {
    // Lists count from 0 in the window and from 1 in the script, so list 0 is asked for as 1. The
    // output record is written only after the call succeeds, and a null string becomes an empty
    // one.
    CLuaScript* lua = Script();
    int key = 0, modifier = 0;
    const char* text = nullptr;
    const char* name = nullptr;
    if (!gametables::HasFunction(lua, function) ||
        !LuaCallFunction(lua, function, "dd>ddss", list + 1, index, &key, &modifier, &text, &name))
        return false;
    out.key = key;
    out.modifier = modifier;
    out.keyText = text ? text : "";
    out.name = name ? name : "";
    return true;
}

bool IsModifierKey(int k) { return k == kKeyAlt || k == kKeyCtrl || k == kKeyShift; }

} // namespace

// A pending change wins over the stored binding as long as it has a name. That is why clearing a
// key must keep the name: with an empty one, the stored key would come back. The index stays -1
// for a list out of range or a row that maps to no hot key, and callers test for that.
UIHotKeyWnd::Binding UIHotKeyWnd::GetBinding(int list, int visibleRow) const {
    Binding b;
    if (list < 0 || list >= kLists)
        return b;
    b.index = g_optionState.MapHotKeySlot(list, visibleRow);
    if (b.index == -1)
        return b;
    const auto& pending = m_pending[static_cast<size_t>(list)];
    if (auto it = pending.find(b.index); it != pending.end())
        b.info = it->second;
    if (b.info.name.empty()) {
        const HOTKEY_INFO stored = g_optionState.GetHotKey(list, b.index);
        b.info.key = stored.key;
        b.info.modifier = stored.modifier;
        b.info.keyText = stored.texts[0];
        b.info.name = stored.texts[1];
    }
    return b;
}

// The index is the hot-key index from MapHotKeySlot, not the visible row. A second change to the
// same hot key replaces the first, and a list out of range is ignored.
void UIHotKeyWnd::SetPendingBinding(int list, int index, const SHotKeyInfo& info) {
    if (list >= 0 && list < kLists)
        m_pending[static_cast<size_t>(list)][index] = info;
}

void UIHotKeyWnd::ShowBalloon(const char* text, uint32_t colour) {
    if (!m_balloon)
        return;
    m_balloon->m_textColor = colour;
    m_balloon->SetWrappedText(text, kBalloonWrap);
    const int line = m_selectedRow < 0 ? 0 : m_selectedRow % kRowsPerColumn;
    m_balloon->Move(m_x + (m_w - m_balloon->m_w) / 2,
                    m_y + m_titleHeight + m_innerMargin + m_headerHeight + m_rowHeight * (line - 1));
    m_balloon->SetShow(1);
    g_windowMgr.BringToFront(m_balloon);
    Invalidate();
}

// The prompt comes back first on each press, so an earlier refusal does not stay on screen; a
// refusal of this key then replaces it. A binding is written only after the key rule and the
// duplicate search have both let the press through.
bool UIHotKeyWnd::OnCaptureKey(int code) {
    ShowBalloon(GetMsgString(1486), kWhite);
    if (m_selectedRow < 0)
        return false;
    code = CheckKeyRule(code);
    // Only a usable key is searched for duplicates. Code 0 skips the search and goes straight to
    // the assignment below.
    if (code == kCodeUsable)
        code = ResolveDuplicateKey();
    if (code == kCodeModal)
        return false;
    if (code == kCodeAlone || code == kCodeRefused) {
        ShowBalloon(GetMsgString(code == kCodeAlone ? 1487 : 1488), kYellow);
        return false;
    }
    Binding b = GetBinding(m_currentList, SelectedVisibleRow());
    // A row past the list's end (the last page lets one be selected) has no hot key to change.
    if (b.index == -1)
        return false;
    SHotKeyInfo info = b.info;
    const int key = g_windowMgr.m_lastHotKey, modifier = g_windowMgr.m_lastModifierKey;
    // Escape unbinds the row. The name stays in the record, so GetBinding keeps answering this
    // empty key instead of the stored one.
    if (key == kKeyEscape) {
        info.key = info.modifier = 0;
        info.keyText.clear();
    } else {
        info.key = key;
        info.modifier = modifier;
        const char* text = nullptr;
        CLuaScript* lua = Script();
        if (gametables::HasFunction(lua, "GetKeyDes") &&
            LuaCallFunction(lua, "GetKeyDes", "dd>s", key, modifier, &text) && text)
            info.keyText = text;
    }
    SetPendingBinding(m_currentList, b.index, info);
    Invalidate();
    return true;
}

// Only the chat-mode key of the interface list is restricted; for any other row the incoming code
// passes through unchanged.
int UIHotKeyWnd::CheckKeyRule(int code) const {
    if (m_currentList != kInterfaceList ||
        g_optionState.MapHotKeySlot(kInterfaceList, SelectedVisibleRow()) != kChatModeKey)
        return code;
    const int k = g_windowMgr.m_lastHotKey, m = g_windowMgr.m_lastModifierKey;
    // Shift, Ctrl and Alt are refused in either role, so Ctrl+F5 fails here although F5 alone is
    // allowed.
    if (IsModifierKey(k) || IsModifierKey(m))
        return kCodeRefused;
    // Space and Num Lock need a modifier, whatever the incoming code was. Alone they give code 2,
    // which has its own message.
    if (k == kKeySpace || k == kKeyNumLock)
        return m != 0 ? kCodeUsable : kCodeAlone;
    const bool allowedAlone = k == kKeyTab || k == kKeyEnter || k == kKeyCapsLock || k == kKeyInsert ||
                              (k >= kKeyF1 && k <= kKeyF12);
    // A plain letter such as A (65) is refused without a modifier, while F5 (116) lies between 112
    // and 123 and passes.
    if (code == kCodeUsable && m == 0 && !allowedAlone)
        return kCodeRefused;
    return code;
}

// Looks through all the lists with pending changes included, so a key freed earlier in this window
// no longer counts as taken. The first match decides. If the player agrees, the other row loses
// its key as a pending change and the selected row may take it.
int UIHotKeyWnd::ResolveDuplicateKey() {
    const int key = g_windowMgr.m_lastHotKey, modifier = g_windowMgr.m_lastModifierKey;
    for (int i = 0; i < kLists; ++i) {
        const int rows = g_optionState.GetHotKeyListSize(i);
        for (int j = 0; j < rows; ++j) {
            Binding b = GetBinding(i, j);
            if (b.info.key != key || b.info.modifier != modifier)
                continue;
            if (i == m_currentList && j == SelectedVisibleRow())
                return 1;
            const std::string question = FormatMsgText(GetMsgString(1489), {b.info.name});
            const int answer = g_windowMgr.ShowMessageBox(question.c_str(), 2, 1, 0, 0,
                                                          BoxTitle(), 280, 120, 0);
            // Any answer but yes leaves both rows as they were.
            if (answer != MB_RESULT_YES)
                return 1;
            b.info.key = b.info.modifier = 0;
            b.info.keyText.clear();
            SetPendingBinding(i, b.index, b.info);
            return 0;
        }
    }
    return 0;
}

// Pending changes are dropped first, then each original binding is entered as a new pending
// change. The script is only read here, so the reset takes effect on OK and Cancel can still undo
// it. A hot key is reset only when the script names both its user and its original record.
void UIHotKeyWnd::ResetToOriginal() {
    m_selectedRow = -1;
    Invalidate();
    for (int i = 0; i < kLists; ++i) {
        m_pending[static_cast<size_t>(i)].clear();
        const int rows = g_optionState.GetHotKeyListSize(i);
        for (int j = 0; j < rows; ++j) {
            const int index = g_optionState.MapHotKeySlot(i, j);
            if (index == -1)
                continue;
            SHotKeyInfo user, original;
            if (!AskBinding("GetUserHotKeyInfo", i, index, user) || user.name.empty())
                continue;
            if (AskBinding("GetOriginalHotKeyInfo", i, index, original) && !original.name.empty())
                SetPendingBinding(i, index, original);
        }
    }
    Invalidate();
}

// Changes go to the script one at a time before it is asked to save, since a save made first would
// miss them. The pending maps are left filled; the OK button deletes the window right afterwards.
void UIHotKeyWnd::SaveBindings() {
    CLuaScript* lua = Script();
    const bool canChange = gametables::HasFunction(lua, "ChangeUserHotKey");
    for (int i = 0; i < kLists; ++i)
        for (const auto& [index, info] : m_pending[static_cast<size_t>(i)])
            if (canChange)
                LuaCallFunction(lua, "ChangeUserHotKey", "ddsdd", i + 1, index, info.name.c_str(), info.key,
                                info.modifier);
    const std::string file = std::string(kUserKeysFile) + ".lua";
    if (gametables::HasFunction(lua, "SaveUserHotKeys"))
        LuaCallFunction(lua, "SaveUserHotKeys", "s", file.c_str());
    std::string folder = plat::fs::CurrentFolder();
    // Only the folder shown in the message is cut, to 256 bytes; the file name given to the script
    // is not affected.
    if (folder.size() > 256)
        folder.resize(256);
    const std::string line = FormatMsgText(GetMsgString(1707), {folder, file});
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(line.c_str()), kYellow, 1, 0);
}
