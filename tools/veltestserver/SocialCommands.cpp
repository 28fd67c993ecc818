#include "SocialCommands.h"

#include "ServerBytes.h"

#include <zlib.h>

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

constexpr uint32_t kGuildId = 77;

/// The guild's information with the player as master (0x01b6).
std::vector<uint8_t> GuildInfoPacket(const SocialBryn& who) {
    return Out()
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
        .b;
}

/// A 24 x 24 lantern on a dark ground, as a 24-bit BMP file.
std::vector<uint8_t> EmblemBitmap() {
    constexpr int kSide = 24, kRow = kSide * 3, kPixels = kRow * kSide;
    Out f;
    f.U8('B').U8('M').U32(54 + kPixels).U32(0).U32(54);
    f.U32(40).U32(kSide).U32(kSide).U16(1).U16(24).U32(0).U32(kPixels).U32(2835).U32(2835).U32(0).U32(0);
    for (int y = kSide - 1; y >= 0; --y)
        for (int x = 0; x < kSide; ++x) {
            const bool lamp = x >= 8 && x < 16 && y >= 5 && y < 19;
            const bool frame = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
            const uint32_t bgr = lamp ? 0x30C0F0 : frame ? 0xC0A060 : 0x402818;
            f.U8(bgr & 0xFF).U8((bgr >> 8) & 0xFF).U8(bgr >> 16);
        }
    return f.b;
}

} // namespace

bool GuildRequest(const std::vector<uint8_t>& p, const SocialBryn& who, std::vector<uint8_t>* out,
                  std::string* log) {
    const uint32_t id = U16At(p, 0);
    if (id == 0x14d) {
        // Every page of the guild window is open to the player.
        *out = Out().U16(0x14e).U32(0xff).b;
        return true;
    }
    if (id == 0x151) {
        const std::vector<uint8_t> bmp = EmblemBitmap();
        uLongf size = compressBound(static_cast<uLong>(bmp.size()));
        std::vector<uint8_t> packed(size);
        if (compress(packed.data(), &size, bmp.data(), static_cast<uLong>(bmp.size())) != Z_OK)
            return false;
        packed.resize(size);
        *out = Out().U16(0x152).U16(0).U32(U32At(p, 2)).U32(1).Raw(packed).Variable();
        return true;
    }
    if (id != 0x14f)
        return false;
    const uint32_t page = U32At(p, 2);
    *log = "map guild page " + std::to_string(page);
    switch (page) {
    case 0: {
        // The figures, one allied and one hostile guild.
        *out = GuildInfoPacket(who);
        Append(*out, Out()
                         .U16(0x14c)
                         .U16(0)
                         .U32(0)
                         .U32(78)
                         .Text("Velmor Wardens", 24)
                         .U32(1)
                         .U32(79)
                         .Text("Ashgrove Raiders", 24)
                         .Variable());
        return true;
    }
    case 1: {
        // The position titles and four members, the player and Bryn online.
        Out titles;
        titles.U16(0x166).U16(0);
        const char* names[] = {"Lantern Master", "Lamplighter", "Wick Keeper"};
        for (uint32_t k = 0; k < 3; ++k)
            titles.U32(k).Text(names[k], 24);
        *out = titles.Variable();
        struct Member {
            uint32_t account, character;
            const char* name;
            uint32_t hair, sex, job, level, exp, online, position;
        };
        // Hair styles 1 and 5 are heads 2 and 4, the demo folder's: the two online members show them.
        const Member members[] = {
            {who.playerAccountId, who.playerCharId, who.playerName.c_str(), 1, 1, 1, 42, 300, 1, 0},
            {who.accountId, who.charId, "Bryn", 5, 1, 1, 38, 100, 1, 1},
            {who.accountId + 1, who.charId + 1, "Aldric", 1, 1, 4, 51, 250, 0, 2},
            {who.accountId + 2, who.charId + 2, "Tova", 1, 0, 2, 27, 0, 0, 1},
        };
        Out list;
        list.U16(0x154).U16(0);
        for (const Member& m : members) {
            list.U32(m.account).U32(m.character).U16(m.hair).U16(0).U16(m.sex).U16(m.job).U16(m.level);
            list.U32(m.exp).U32(m.online).U32(m.position).Zeros(50).Text(m.name, 24);
        }
        Append(*out, list.Variable());
        return true;
    }
    case 2: {
        // Three positions: the master's, joining and expelling, and storage only; shares 0 to 10.
        Out positions;
        positions.U16(0x160).U16(0);
        positions.U32(0).U32(0x111).U32(0).U32(0);
        positions.U32(1).U32(0x011).U32(1).U32(5);
        positions.U32(2).U32(0x100).U32(2).U32(10);
        *out = positions.Variable();
        return true;
    }
    case 3: {
        // Two skill points and four skills: one learnt and raisable, one not learnt yet, one
        // passive at its last level, and one the page does not list (not learnt, not raisable).
        struct Skill {
            uint16_t id;
            uint32_t type;
            uint16_t level, cost;
            uint8_t upgradable;
        };
        const Skill skills[] = {
            {10000, 4, 1, 10, 1}, {10001, 4, 0, 0, 1}, {10002, 0, 3, 0, 0}, {10003, 4, 0, 0, 0}};
        Out list;
        list.U16(0x162).U16(0).U16(2);
        for (const Skill& k : skills)
            list.U16(k.id).U32(k.type).U16(k.level).U16(k.cost).Zeros(26).U8(k.upgradable);
        *out = list.Variable();
        return true;
    }
    case 4: {
        // One expelled member and why.
        *out = Out().U16(0x163).U16(0).Text("Brann", 24).Text("Left the lanterns unlit", 40).Variable();
        return true;
    }
    default:
        return true;
    }
}

bool ChatRoomRequest(const std::vector<uint8_t>& p, const SocialBryn& who, std::vector<uint8_t>* out) {
    const uint32_t id = U16At(p, 0);
    if (id == 0xd5) {
        *out = Out().U16(0xd6).U8(0).b;
        Append(*out, Out().U16(0xdc).U16(2).Text("Bryn", 24).b);
        Append(*out,
               TextPacket(Out().U16(0x8d).U16(0).U32(who.accountId), "Bryn : Fine wares today, friend!"));
        return true;
    }
    if (id == 0xe3) {
        *out = Out().U16(0xdd).U16(1).Text(who.playerName, 24).U8(0).b;
        return true;
    }
    return false;
}

bool SocialCommand(const std::string& word, std::istream& rest, const SocialBryn& who,
                   std::vector<uint8_t>* out) {
    if (word == "~say") {
        // ~say TEXT: Bryn says it aloud (0x008d).
        *out = TextPacket(Out().U16(0x8d).U16(0).U32(who.accountId), "Bryn : " + RestOf(rest));
        return true;
    }
    if (word == "~font") {
        // ~font N: Bryn's and the player's speech take font N (0x02ef); Bryn speaks in it.
        int font = 0;
        rest >> font;
        const auto f = static_cast<uint32_t>(font & 0xFFFF);
        *out = Out().U16(0x2ef).U32(who.accountId).U16(f).b;
        Append(*out, Out().U16(0x2ef).U32(who.playerAccountId).U16(f).b);
        Append(*out, TextPacket(Out().U16(0x8d).U16(0).U32(who.accountId), "Bryn : A new hand for my words"));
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
        *out = Out().U16(0x16c).U32(kGuildId).U32(1).U32(0x11).U8(1).Zeros(28).b;
        Append(*out, GuildInfoPacket(who));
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
