#pragma once
/// Chat lines made of what a map-server packet carries. A packet's text field need not end in a
/// zero byte and may be as long as the packet; the window manager hands the pointer on as it
/// stands, so every line a handler builds from packet text passes through here: it ends at the
/// first zero byte, is cut at a character boundary to what a chat line holds, and is terminated.
/// Message strings with values are filled by the one message formatter, never by printf.
#include "base/MsgFormat.h"

#include <cstdint>
#include <initializer_list>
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
/// Message string `msgId` filled with the values.
std::string FormatPacketMsg(int msgId, std::initializer_list<MsgArg> args);
void ShowPacketChatMsg(int msgId, std::initializer_list<MsgArg> args, uint32_t colour, int channel = 0,
                       bool openChat = false);
