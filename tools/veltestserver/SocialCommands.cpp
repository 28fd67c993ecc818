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

bool SocialCommand(const std::string& word, std::istream& rest, const SocialBryn& who,
                   std::vector<uint8_t>* out) {
    if (word == "~say") {
        // ~say TEXT: Bryn says it aloud (0x008d).
        *out = TextPacket(Out().U16(0x8d).U16(0).U32(who.accountId), "Bryn : " + RestOf(rest));
        return true;
    }
    if (word == "~broadcast") {
        // ~broadcast TEXT: a server-wide announcement (0x009a).
        *out = TextPacket(Out().U16(0x9a).U16(0), RestOf(rest));
        return true;
    }
    if (word == "~party") {
        // ~party: the player leads a party with Bryn, who greets it and shows his HP.
        Out list;
        list.U16(0xae5).U16(0).Text("Velmor Wanderers", 24);
        list.U32(who.playerAccountId)
            .U32(who.playerCharId)
            .Text(who.playerName, 24)
            .Text(who.mapName + ".gat", 16);
        list.U8(0).U8(0).U16(0).U16(0);
        list.U32(who.accountId).U32(who.charId).Text("Bryn", 24).Text(who.mapName + ".gat", 16);
        list.U8(1).U8(0).U16(0).U16(0);
        *out = list.Variable();
        Append(*out,
               TextPacket(Out().U16(0x109).U16(0).U32(who.accountId), "Bryn : Glad to travel with you!"));
        Append(*out, Out().U16(0x80e).U32(who.accountId).U32(80).U32(100).b);
        return true;
    }
    if (word == "~guild") {
        // ~guild: the player masters a guild of two; its notice and a line from Bryn.
        constexpr uint32_t kGuildId = 77;
        *out = Out().U16(0x16c).U32(kGuildId).U32(1).U32(0x11).U8(1).Zeros(28).b;
        Append(*out, Out()
                         .U16(0x1b6)
                         .U32(kGuildId)
                         .U32(3)
                         .U32(2)
                         .U32(16)
                         .U32(40)
                         .U32(1200)
                         .U32(5000)
                         .U32(10)
                         .U32(0)
                         .U32(0)
                         .U32(1)
                         .Text("Eastreach Lanterns", 24)
                         .Text(who.playerName, 24)
                         .Text(who.mapName, 16)
                         .U32(2500)
                         .b);
        Out members;
        members.U16(0x154).U16(0);
        const std::pair<uint32_t, uint32_t> ids[] = {{who.playerAccountId, who.playerCharId},
                                                     {who.accountId, who.charId}};
        for (size_t i = 0; i < 2; ++i) {
            members.U32(ids[i].first)
                .U32(ids[i].second)
                .U16(1)
                .U16(0)
                .U16(static_cast<uint32_t>(i))
                .U16(1)
                .U16(42);
            members.U32(100)
                .U32(1)
                .U32(static_cast<uint32_t>(i))
                .Zeros(50)
                .Text(i == 0 ? who.playerName : "Bryn", 24);
        }
        Append(*out, members.Variable());
        Append(*out,
               Out().U16(0x16f).Text("Lanterns lit", 60).Text("We gather at the Eastreach gate.", 120).b);
        Append(*out, TextPacket(Out().U16(0x17f).U16(0), "Bryn : For Eastreach!"));
        return true;
    }
    if (word == "~clan") {
        // ~clan: the player belongs to a clan with one ally and one rival; its herald speaks.
        *out = Out()
                   .U16(0x98a)
                   .U16(0)
                   .U32(3)
                   .Text("Velmor Clan", 24)
                   .Text("Mira", 24)
                   .Text(who.mapName, 16)
                   .U8(1)
                   .U8(1)
                   .Text("Tova Clan", 24)
                   .Text("Brann Clan", 24)
                   .Variable();
        Append(*out, TextPacket(Out().U16(0x98e).U16(0).Zeros(24), "Mira : The clan meets at dusk."));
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
