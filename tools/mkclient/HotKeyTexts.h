#pragma once
// The message texts of the key settings, the shortcut windows and the Esc menu (UTF-8; the table
// writes them in the code page).
#include <map>
#include <string>

namespace mkclient {

/// Message texts (UTF-8).
inline const std::map<int, std::string>& HotKeyMessages() {
    static const std::map<int, std::string> texts = {
        {1483, "Game options"},
        {1486, "Press the new key, or Esc to clear it."},
        {1487, "That key cannot be used alone."},
        {1488, "That key cannot be bound."},
        {1489, "The key is already used by '%s'. Move it here?"},
        {1491, "Skill bar"},
        {1492, "Interface"},
        {1493, "Emotions"},
        {1494, "Key settings"},
        {1518, "None"},
        {1548, "Return to the save point?"},
        {1700, "Unnamed key"},
        {1707, "Your keys are saved on a clean exit in [%s\\%s]."},
        {1775, "  Chat mode on/off"},
        {1053, "Previous"},
        {1054, "Next"},
        {1226, "Use %s?"},
        {184, "%s %s : %d ea"},
        {2373, "Use this item?"},
    };
    return texts;
}

} // namespace mkclient
