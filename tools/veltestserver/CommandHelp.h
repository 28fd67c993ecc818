#pragma once
// What the map server's "~" chat commands do, one line each: "~help" shows the list in the
// client's chat, and an unknown command is told so there.
#include <cstdint>
#include <string>
#include <vector>

namespace veltest {

struct CommandHelp {
    const char* command; ///< the command word with its arguments, "~warp MAP X Y"
    const char* effect;  ///< what the client is sent
};

/// Every command the map server knows, in the order "~help" lists them.
const std::vector<CommandHelp>& KnownCommands();

/// The command word of a help entry ("~warp" of "~warp MAP X Y").
std::string CommandWord(const CommandHelp& help);

/// The "~help" answer: one chat line (0x008e) per command, after a heading.
std::vector<uint8_t> HelpAnswer();

/// The answer to a command word the server does not know: one chat line that says so.
std::vector<uint8_t> UnknownCommandAnswer(const std::string& word);

} // namespace veltest
