// Key bindings: the data scripts keep them in numbered lists (counted from 1 on their side); every
// read asks the scripts, so a binding changed there is seen at once.
#include "state/GameState.h"

#include "data/lua/LuaScript.h"
#include "state/tables/ScriptAsk.h"

#include <cstdint>
#include <iterator>

namespace {
// Entries of list 1 the hot-key window does not offer, by their ids (100 + entry).
constexpr int kHiddenIds[] = {130, 133, 134, 136, 143, 145};

bool IsHiddenId(int id) {
    for (int h : kHiddenIds)
        if (h == id)
            return true;
    return false;
}
} // namespace

HOTKEY_INFO CGameStateOptions::GetHotKey(int list, int entry) const {
    HOTKEY_INFO info;
    CLuaScript* lua = Self().m_luaScript.get();
    int key = 0, modifier = 0;
    const char* texts[2] = {nullptr, nullptr};
    if (!gametables::HasFunction(lua, "GetHotKey") ||
        !LuaCallFunction(lua, "GetHotKey", "dd>ddss", list + 1, entry, &key, &modifier, &texts[0], &texts[1]))
        return info;
    info.key = key;
    info.modifier = modifier;
    for (int i = 0; i < 2; ++i)
        info.texts[i] = texts[i] ? texts[i] : "";
    return info;
}

int CGameStateOptions::CountHiddenHotKeys(int list, int answeredSize) {
    if (list != 1 || answeredSize <= 30)
        return 0;
    // The script's size may be any int: the scan ends after the last hidden id, in 64 bits.
    int64_t limit = answeredSize;
    int count = 0;
    for (int id = 130; id <= kHiddenIds[std::size(kHiddenIds) - 1] && id < 100 + limit; ++id) {
        if (IsHiddenId(id)) {
            ++count;
            ++limit;
        }
    }
    return count;
}

int CGameStateOptions::GetHotKeyListSize(int list) const {
    CLuaScript* lua = Self().m_luaScript.get();
    int size = 0;
    if (!gametables::HasFunction(lua, "GetOriginalHotKeyListSize") ||
        !LuaCallFunction(lua, "GetOriginalHotKeyListSize", "d>d", list + 1, &size))
        return 0;
    return size - CountHiddenHotKeys(list, size);
}

bool CGameStateOptions::ResetHotKeys() {
    CLuaScript* lua = Self().m_luaScript.get();
    if (!gametables::HasFunction(lua, "ResetTheHotKey"))
        return false;
    LuaCallFunction(lua, "ResetTheHotKey", "dddd", 1, 132, 192, 18);
    return LuaCallFunction(lua, "ResetTheHotKey", "dddd", 1, 135, 36, 18);
}
