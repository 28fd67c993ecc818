/*
 * Keeps the chat tab records, decides which lines a tab shows and turns the records into the
 * layout file. The records live in the game state as two maps, attached and detached, and the
 * functions here work on them by reference. Keys must stay 0 to n − 1 without gaps: AppendTab
 * relies on it and RemoveTab restores it. After a detached record is removed,
 * RenumberDetachedWindows has to run so that the windows match the records again.
 */
#include "ui/windows/chat/ChatTabs.h"

#include "app/ClientInfo.h"
#include "file/LineFile.h"
#include "platform/fs/Fs.h"
#include "state/GameStateChat.h"
#include "state/GameStateOptions.h"
#include "ui/UIWindow.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/chat/UISubChatHisWnd.h"

#include <cstdio>
#include <iterator>
#include <vector>

bool SetChatTarget(int target) {
    if (target < 0 || target > 3)
        return false;
    g_windowState.m_chatChannelMode = target;
    return true;
}

namespace chat {

// The index is the channel number: channel 0 is labelled by message 1291, channel 21 by message
// 2980.
const std::array<int, kSwitchCount> kChannelLabels = {1291, 1277, 1278, 1279, 1280, 1281, 1282, 1283,
                                                      1284, 1285, 1286, 1287, 1288, 1331, 1549, 1618,
                                                      1619, 1620, 1622, 1623, 2365, 2980};

// Empty lines are kept but a final line feed adds no piece: "a\n\nb\n" gives "a", "" and "b".
// Without line feeds, 95 one-byte characters at the default limit give pieces of 94 and 1.
std::vector<std::string> SplitChatPieces(std::string_view text, size_t maxBytes) {
    std::vector<std::string> pieces;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* start = p;
        while (p < end && *p != '\n') {
            const char* next = UICharNext(p, end);
            // A multi-byte character cut off by the end of the text would otherwise carry the
            // pointer past it.
            if (next > end)
                next = end;
            // The test p > start lets a single character wider than maxBytes through as a piece of
            // its own; without it the outer loop would never advance.
            if (static_cast<size_t>(next - start) > maxBytes && p > start)
                break;
            p = next;
        }
        pieces.emplace_back(start, p);
        if (p < end && *p == '\n')
            ++p;
    }
    return pieces;
}

int DefaultTabWidth() {
    if (g_serviceType == 1 || g_serviceType == 7 || g_serviceType == 11)
        return 110;
    return g_serviceType == 18 ? 90 : 71;
}

// The colour must match exactly, so the same red with an alpha byte set does not count.
bool GoesToEveryTab(int channel, uint32_t colour) {
    return channel == kEveryTabChannel || (channel == 0 && colour == 0x0000FF);
}

bool ShowsLine(const ChatTabInfo& tab, int channel, uint32_t colour) {
    if (GoesToEveryTab(channel, colour))
        return true;
    // The range test comes before the index, so a negative or unknown channel shows nowhere
    // instead of reading outside the switches.
    return channel >= 0 && channel < kSwitchCount && tab.options[static_cast<size_t>(channel)] != 0;
}

std::map<int, ChatTabInfo>& AttachedTabs() { return g_chatState.m_subChatWndDefs[0]; }
std::map<int, ChatTabInfo>& DetachedTabs() { return g_chatState.m_subChatWndDefs[1]; }
int TabCount() { return static_cast<int>(AttachedTabs().size() + DetachedTabs().size()); }

ChatTabInfo* FindTab(bool attached, int key) {
    auto& list = attached ? AttachedTabs() : DetachedTabs();
    auto it = list.find(key);
    return it == list.end() ? nullptr : &it->second;
}

int AppendTab(bool attached, const ChatTabInfo& tab) {
    auto& list = attached ? AttachedTabs() : DetachedTabs();
    // The size is a free key only while the keys have no gaps; otherwise the assignment below
    // could overwrite a record.
    const int key = static_cast<int>(list.size());
    list[key] = tab;
    return key;
}

// Pointers obtained from FindTab for this list are invalid after a successful removal, since all
// its records move into a new map.
bool RemoveTab(bool attached, int key) {
    auto& list = attached ? AttachedTabs() : DetachedTabs();
    auto it = list.find(key);
    if (it == list.end())
        return false;
    list.erase(it);
    // The keys stay 0 … n − 1 in their order: every later record moves down by one.
    std::map<int, ChatTabInfo> renumbered;
    int next = 0;
    for (auto& [k, tab] : list)
        renumbered.emplace(next++, std::move(tab));
    list = std::move(renumbered);
    return true;
}

// Windows at keys 0 and 2 end up at 0 and 1. An entry of another window type keeps its place in
// the order and takes a number too, but has no index to update.
void RenumberDetachedWindows() {
    std::map<int, UIWindow*> renumbered;
    int next = 0;
    for (auto& [index, window] : g_windowMgr.m_subChatWnds) {
        if (auto* sub = dynamic_cast<UISubChatHisWnd*>(window))
            sub->m_index = next;
        renumbered.emplace(next++, window);
    }
    g_windowMgr.m_subChatWnds = std::move(renumbered);
}

std::string LuaString(const std::string& text, bool longBrackets) {
    // A long bracket keeps bytes as they stand except line ends (a first one is dropped, CR turns
    // into LF) and the closing bracket itself: its level grows until the name cannot close it.
    const bool keepsBytes = text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
    if (longBrackets && keepsBytes) {
        for (size_t level = 0; level < 8; ++level) {
            const std::string equals(level, '=');
            // The added "]" covers a name whose end would merge with the closing bracket: "a]"
            // fails at level 0 because "a]]" holds "]]", and is written as "[=[a]]=]".
            if ((text + "]").find("]" + equals + "]") == std::string::npos)
                return "[" + equals + "[" + text + "]" + equals + "]";
        }
    }
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            // Three digits are needed because Lua reads up to three: byte 1 followed by the
            // character "2" gives "\0012", where a shorter "\12" would read as byte 12.
            std::snprintf(escaped, sizeof escaped, "\\%03u", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string MakeLayoutFile(int canDragWnd, const std::map<int, ChatTabInfo>& attached,
                           const std::map<int, ChatTabInfo>& detached) {
    std::string out = "CanDragWnd = " + std::to_string(canDragWnd == 1 ? 1 : 0) + "\r\n\r\n";
    // The count runs on through both lists: with two attached tabs the first detached one is
    // ChatSubWnd_3. Keys are not written, only the order of the blocks reflects them.
    int block = 1;
    auto write = [&](const ChatTabInfo& tab, bool on) {
        auto line = [&out](const std::string& text) { out += text + "\r\n"; };
        line("ChatSubWnd_" + std::to_string(block++) + " = {");
        // Attached tabs have no window rectangle of their own, so their four values are written as
        // 0.
        line("\tXPos = " + std::to_string(on ? 0 : tab.x) + ",");
        line("\tYPos = " + std::to_string(on ? 0 : tab.y) + ",");
        line("\tWidth = " + std::to_string(on ? 0 : tab.width) + ",");
        line("\tHeight = " + std::to_string(on ? 0 : tab.height) + ",");
        line(on ? "\tTabState = \"On\"," : "\tTabState = \"Off\",");
        line("\tTabName = " + LuaString(tab.name, on) + ",");
        // The file counts switches from 1 and the array from 0, so option1 is channel 0.
        for (int n = 1; n <= kSwitchCount; ++n)
            line("\toption" + std::to_string(n) + " = " +
                 (tab.options[static_cast<size_t>(n - 1)] ? "1" : "0") + ",");
        line("}");
        line("");
    };
    for (const auto& [key, tab] : attached)
        write(tab, true);
    for (const auto& [key, tab] : detached)
        write(tab, false);
    return out;
}

bool SaveLayoutFile() {
    if (!plat::fs::IsDirectory("SaveData") && !plat::fs::CreateDirectory("SaveData"))
        return false;
    const std::string text = MakeLayoutFile(g_optionState.m_bCanDragWnd, AttachedTabs(), DetachedTabs());
    return WriteWholeFile("SaveData\\ChatWndInfo_U.lua", text) != 0;
}

} // namespace chat
