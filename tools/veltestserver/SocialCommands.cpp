#include "SocialCommands.h"

#include "ServerBytes.h"

namespace veltest {
namespace {

/// The rest of a command line without its leading blank.
std::string RestOf(std::istream& in) {
    std::string text;
    std::getline(in, text);
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

/// A variable packet of the id whose text runs to its end, zero-terminated.
std::vector<uint8_t> TextPacket(Out head, const std::string& text) {
    head.Text(text, text.size() + 1);
    return head.Variable();
}

} // namespace

bool SocialCommand(const std::string& word, std::istream& rest, const SocialBryn& bryn,
                   std::vector<uint8_t>* out) {
    if (word == "~say") {
        // ~say TEXT: Bryn says it aloud (0x008d).
        *out = TextPacket(Out().U16(0x8d).U16(0).U32(bryn.accountId), "Bryn : " + RestOf(rest));
        return true;
    }
    if (word == "~broadcast") {
        // ~broadcast TEXT: a server-wide announcement (0x009a).
        *out = TextPacket(Out().U16(0x9a).U16(0), RestOf(rest));
        return true;
    }
    return false;
}

std::vector<uint8_t> OwnChatEcho(const std::string& line) {
    return TextPacket(Out().U16(0x8e).U16(0), line.substr(0, 360));
}

std::vector<uint8_t> WhisperAnswer(const std::vector<uint8_t>& whisper, const SocialBryn& bryn) {
    const std::string to = TextAt(whisper, 4, 24);
    if (to != "Bryn")
        return Out().U16(0x9df).U8(1).U32(0).b;
    const std::string text = TextAt(whisper, 28, whisper.size());
    std::vector<uint8_t> out = Out().U16(0x9df).U8(0).U32(bryn.charId).b;
    Append(out, TextPacket(Out().U16(0x9de).U16(0).U32(bryn.charId).Text("Bryn", 24).U8(0),
                           "You said \"" + text.substr(0, 200) + "\"?"));
    return out;
}

} // namespace veltest
