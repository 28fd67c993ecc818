#pragma once
/// Chat lines made of what a map-server packet carries. A packet's text field need not end in a
/// zero byte and may be as long as the packet; the window manager hands the pointer on as it
/// stands, so every line a handler builds from packet text passes through here: it ends at the
/// first zero byte, is cut at a character boundary to what a chat line holds, and is terminated.
/// Message strings with values are filled by the one message formatter, never by printf.
#include "base/MsgFormat.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

/// The most bytes a chat line from a packet keeps.
inline constexpr size_t kPacketChatLineBytes = 255;

/// The text up to its first zero byte, cut to at most `maxBytes` bytes of whole characters of
/// the code page.
std::string BoundPacketText(std::string_view text, size_t maxBytes = kPacketChatLineBytes);
/// Adds the line to the chat (window-manager message 1); with `openChat` the chat window is
/// brought up first (message 3), as a line that must be seen at once.
void ShowPacketChatLine(std::string_view text, uint32_t colour, int channel = 0, bool openChat = false);
/// How a chat line goes out beyond its text and colour: its channel, the chat window opened
/// first, the line's name (a whisper's partner, a broadcast's sender), the detached chat windows
/// given the line too (message 19), and the bound its packet sets on the text.
struct ChatLineWay {
    int channel = 0;
    bool openChat = false;
    const char* extra = nullptr;
    bool detached = false;
    size_t maxBytes = kPacketChatLineBytes;
};
void SendPacketChatLine(std::string_view text, uint32_t colour, const ChatLineWay& way);
/// The text with the word filter's banned words masked.
std::string FilterBannedWords(std::string text);
/// Message string `msgId` filled with the values.
std::string FormatPacketMsg(int msgId, std::initializer_list<MsgArg> args);
/// Message string `msgId` filled with values whose pattern the server picks: when its conversions
/// do not take exactly these values, the text as it is written.
std::string FormatServerMsg(int msgId, std::span<const MsgArg> args);
inline std::string FormatServerMsg(int msgId, std::initializer_list<MsgArg> args) {
    return FormatServerMsg(msgId, std::span<const MsgArg>(args.begin(), args.size()));
}
void ShowPacketChatMsg(int msgId, std::initializer_list<MsgArg> args, uint32_t colour, int channel = 0,
                       bool openChat = false);

/// A result code's line: by packet and value the message, its colour and how it goes out.
struct ResultNotice {
    uint16_t id;
    uint32_t value;
    int msgId;
    uint32_t colour;
    ChatLineWay way;
};
/// A row's value that stands for every value no row before it names.
inline constexpr uint32_t kAnyOtherResult = 0xFFFFFFFF;
/// Shows the first row of the packet and value; false when no row has them (nothing shown).
bool ShowResultNotice(std::span<const ResultNotice> rows, uint16_t id, uint32_t value);
