// Small steps the game mode's request messages share.
#pragma once

#include <cstdint>
#include <string>

namespace modereq {

/// The text a message argument points at; empty for none.
const char* Text(intptr_t a);

/// One line in the chat window, in a colour, on a channel.
void ChatLine(const std::string& text, uint32_t colour, int channel = 0);

/// The modal box of a message string; its answer.
int Box(int msg, int buttonSet = 0);

/// True (and the box shown) for a name too long for its 24-byte field.
bool RefuseLongName(const std::string& name);

/// A request that is its id alone.
void SendBare(uint16_t id);

} // namespace modereq
