#pragma once
/// The chat logs: each tab's lines saved as a text file under the "Chat" folder.
#include <string>
#include <vector>

class UIChatHisBox;

namespace chat {

/// A file name that cannot leave its folder: separators and reserved characters are replaced,
/// and a name of dots alone (".", "..") gets an underscore in front.
std::string SafeFileName(const std::string& name);
/// base + ".txt", or the first free base + separator + a number of three digits (001 to 999) +
/// ".txt"; empty when every number is taken.
std::string FreeNumberedName(const std::string& base, const char* separator);
/// "Chat\Chat_<name>.txt", or the first free numbered form "Chat\Chat_<name>_001.txt" …
/// "_999"; the name is made a valid file name first, so nothing lands outside "Chat". Empty when
/// every number is taken.
std::string FreeLogName(const std::string& tabName);
/// Writes one file per attached tab (named by its record, empty names skipped) and per detached
/// window, and reports each file written in the chat.
void SaveChatLogs(const std::vector<UIChatHisBox*>& attachedBoxes);

} // namespace chat
