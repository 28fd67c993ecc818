#pragma once
/// The chat tabs as the chat windows see them: the game state's attached and detached lists kept
/// numbered 0 … n − 1, the channel table, and the layout file they are saved to between runs.
#include "state/GameStateChat.h"
#include "state/GameStateWindows.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// One chat tab: its name, its 22 channel switches and, when detached, its window's rectangle.
using ChatTabInfo = CGameStateChat::SubChatWndDef;

/// Sets the chat target, the group ordinary chat goes to (`CGameStateWindows::m_chatChannelMode`:
/// 0 everybody, 1 party, 2 guild, 3 clan); values outside 0 … 3 are refused (false).
bool SetChatTarget(int target);

namespace chat {

/// Switchable channels 0 … 21 (switch n shows channel n − 1); channel 22 shows in every tab.
inline constexpr int kSwitchCount = 22;
inline constexpr int kEveryTabChannel = 22;
inline constexpr int kMaxTabs = 10;
/// A tab's width before its name is measured, by service.
int DefaultTabWidth();
/// The message ids that label each switch, in switch order.
extern const std::array<int, kSwitchCount> kChannelLabels;

/// The text in pieces of at most maxBytes bytes, each ending on a character boundary, a line
/// feed starting a new piece; never reads past the text's end.
std::vector<std::string> SplitChatPieces(std::string_view text, size_t maxBytes = 94);
/// True when a line of that channel and colour shows in a tab with these switches.
bool ShowsLine(const ChatTabInfo& tab, int channel, uint32_t colour);
/// True when the line goes to every tab whatever its switches (channel 22, or red on channel 0).
bool GoesToEveryTab(int channel, uint32_t colour);

std::map<int, ChatTabInfo>& AttachedTabs();
std::map<int, ChatTabInfo>& DetachedTabs();
int TabCount();
/// The record of that key, or null.
ChatTabInfo* FindTab(bool attached, int key);
/// Appends a record to the list; its new key.
int AppendTab(bool attached, const ChatTabInfo& tab);
/// Removes the record of that key and numbers the later ones down by one; false when none.
bool RemoveTab(bool attached, int key);
/// Renumbers the window manager's detached windows 0 … n − 1 in key order and tells each its new
/// index, so windows and detached records keep sharing their keys after a removal.
void RenumberDetachedWindows();

/// The layout file's text: the drag switch, then one block per attached and per detached tab.
std::string MakeLayoutFile(int canDragWnd, const std::map<int, ChatTabInfo>& attached,
                           const std::map<int, ChatTabInfo>& detached);
/// A Lua expression that reads back as exactly these bytes (long brackets for attached tabs when
/// they hold the name as it is, a quoted string with escapes otherwise).
std::string LuaString(const std::string& text, bool longBrackets);
/// Writes "SaveData\ChatWndInfo_U.lua" whole, or leaves the old file; false when not written.
bool SaveLayoutFile();

} // namespace chat
