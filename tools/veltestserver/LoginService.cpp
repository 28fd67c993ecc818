#include "LoginService.h"

#include "net/PacketLengthTable.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace veltest {
namespace {

class Out {
  public:
    Out& U8(uint32_t v) { return Put(v, 1); }
    Out& U16(uint32_t v) { return Put(v, 2); }
    Out& U32(uint32_t v) { return Put(v, 4); }
    Out& Text(const std::string& t, size_t n) {
        for (size_t i = 0; i < n; ++i)
            b.push_back(i < t.size() ? static_cast<uint8_t>(t[i]) : 0);
        return *this;
    }
    Out& Zeros(size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
    Out& Raw(const std::vector<uint8_t>& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    /// The total length at bytes 2-3.
    std::vector<uint8_t> Variable() {
        b[2] = static_cast<uint8_t>(b.size());
        b[3] = static_cast<uint8_t>(b.size() >> 8);
        return b;
    }
    std::vector<uint8_t> b;

  private:
    Out& Put(uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
};

uint32_t U16At(const std::vector<uint8_t>& p, size_t at) {
    return at + 1 < p.size() ? static_cast<uint32_t>(p[at] | (p[at + 1] << 8)) : 0;
}
uint32_t U32At(const std::vector<uint8_t>& p, size_t at) { return U16At(p, at) | (U16At(p, at + 2) << 16); }
std::string TextAt(const std::vector<uint8_t>& p, size_t at, size_t n) {
    if (at >= p.size())
        return std::string();
    n = std::min(n, p.size() - at);
    const char* s = reinterpret_cast<const char*>(p.data() + at);
    return std::string(s, strnlen(s, n));
}

/// A cell packed in three bytes, 10 bits each way; (0, 0) past the packet's end.
void CellAt(const std::vector<uint8_t>& p, size_t at, int* x, int* y) {
    const bool whole = at + 2 < p.size();
    const uint32_t b0 = whole ? p[at] : 0, b1 = whole ? p[at + 1] : 0, b2 = whole ? p[at + 2] : 0;
    *x = static_cast<int>((b0 << 2) | (b1 >> 6));
    *y = static_cast<int>(((b1 & 0x3f) << 4) | (b2 >> 4));
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace

LoginService::LoginService(Ports ports, std::string mapName)
    : m_ports(ports), m_mapName(std::move(mapName)) {}

std::vector<uint8_t> LoginService::CharacterRecord(const TestCharacter& c, int64_t now) {
    Out o;
    o.U32(static_cast<uint32_t>(c.charId)).Zeros(8).U32(500).Zeros(8).U32(1); // 0-27
    o.Zeros(20).U16(0).U32(40).U32(40).U16(11).U16(11).U16(150);              // 28-63
    o.U16(static_cast<uint32_t>(c.job))
        .U16(static_cast<uint32_t>(c.head))
        .U16(0)
        .U16(0)
        .U16(1)
        .U16(0);                                                                  // 64-75
    o.U16(0).U16(0).U16(0).U16(0).U16(static_cast<uint32_t>(c.hairColor)).U16(0); // 76-87
    o.Text(c.name, 24).U8(5).U8(5).U8(5).U8(5).U8(5).U8(5).U8(static_cast<uint32_t>(c.slot)).U8(0).U16(0);
    o.Text("velmor.gat", 16);
    const int64_t left = c.deleteAt ? std::max<int64_t>(1, c.deleteAt - now) : 0;
    o.U32(static_cast<uint32_t>(left)).U32(0).U32(0).U32(0).U8(static_cast<uint32_t>(c.sex));
    return o.b;
}

std::vector<uint8_t> LoginService::CharacterList() {
    // Pages of three records; a shorter page (also an empty one) ends the list.
    std::vector<uint8_t> out;
    std::vector<std::vector<uint8_t>> records;
    for (const auto& [slot, c] : m_chars)
        records.push_back(CharacterRecord(c, now));
    size_t i = 0;
    while (true) {
        Out page;
        page.U16(0x99d).U16(0);
        size_t n = 0;
        for (; n < 3 && i < records.size(); ++n, ++i)
            page.Raw(records[i]);
        Append(out, page.Variable());
        if (n < 3)
            break;
    }
    return out;
}

std::vector<uint8_t> LoginService::EntryStatus() const {
    std::vector<uint8_t> out;
    // Status values by code: speed, HP, max HP, SP, max SP, status points, skill points, weight
    // and its limit (in tenths).
    const std::pair<uint32_t, uint32_t> values[] = {{0, 150}, {5, 95}, {6, 120},  {7, 40},   {8, 50},
                                                    {9, 48},  {12, 3}, {24, 800}, {25, 8000}};
    for (const auto& [code, value] : values)
        Append(out, Out().U16(0xb0).U16(code).U32(value).b);
    // Experience: base 30 of 100, job 5 of 50; money.
    const std::pair<uint32_t, uint32_t> longs[] = {{22, 100}, {1, 30}, {23, 50}, {2, 5}, {20, 1000}};
    for (const auto& [code, value] : longs)
        Append(out, Out().U16(0xb1).U16(code).U32(value).b);
    // The statistics block: 48 points, each statistic 5 costing 2, then the derived values.
    Out block;
    block.U16(0xbd).U16(48);
    for (int i = 0; i < 6; ++i)
        block.U8(5).U8(2);
    for (uint32_t v : {12u, 3u, 7u, 7u, 5u, 0u, 5u, 0u, 15u, 6u, 0u, 1u, 150u, 0u})
        block.U16(v);
    Append(out, block.b);
    // The shortcut bar: a Healing Draught in the first slot, the rest empty.
    Out slots;
    slots.U16(0x7d9).U8(0).U32(501).U16(3).Zeros(37 * 7);
    Append(out, slots.b);
    // The map's type and property bits: an ordinary field.
    Append(out, Out().U16(0x99b).U16(0).U32(0).b);
    return out;
}

std::vector<uint8_t> LoginService::ChatCommand(const std::string& command) {
    m_log.push_back("map command " + command);
    std::istringstream in(command);
    std::string word;
    in >> word;
    if (word == "~warp") {
        // ~warp MAP X Y: to another map of this server.
        std::string map;
        int x = 0, y = 0;
        if (!(in >> map >> x >> y))
            return {};
        walker.Place(x, y);
        m_weightDue = sendsEntryStatus;
        return Out()
            .U16(0x91)
            .Text(map + ".gat", 16)
            .U16(static_cast<uint32_t>(x))
            .U16(static_cast<uint32_t>(y))
            .b;
    }
    if (word == "~server") {
        // ~server [MAP X Y]: to the second map server (demo2 on (20, 20) unless named).
        std::string map = "demo2";
        int x = 20, y = 20;
        in >> map >> x >> y;
        return Out()
            .U16(0xac7)
            .Text(map + ".gat", 16)
            .U16(static_cast<uint32_t>(x))
            .U16(static_cast<uint32_t>(y))
            .U8(127)
            .U8(0)
            .U8(0)
            .U8(1)
            .U16(m_ports.map2)
            .Zeros(128)
            .b;
    }
    if (word == "~kick") {
        // ~kick N: the connection closed with reason N.
        int reason = 0;
        in >> reason;
        return Out().U16(0x81).U8(static_cast<uint32_t>(reason)).b;
    }
    if (word == "~level") {
        ++baseLevel;
        return Out().U16(0xb0).U16(11).U32(static_cast<uint32_t>(baseLevel)).b;
    }
    if (word == "~timer") {
        // ~timer M S: the screen timer in mode M with S seconds.
        int timerMode = 0;
        long seconds = 0;
        if (!(in >> timerMode >> seconds))
            return {};
        return Out().U16(0x1b1).U8(static_cast<uint32_t>(timerMode)).U32(static_cast<uint32_t>(seconds)).b;
    }
    m_log.push_back("map command not known: " + word);
    return {};
}

std::vector<uint8_t> LoginService::OnBytes(ServerKind kind, int connection,
                                           const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t>& held = m_pending[connection];
    held.insert(held.end(), bytes.begin(), bytes.end());
    std::vector<uint8_t> out;
    while (held.size() >= 2) {
        const int id = static_cast<int>(U16At(held, 0));
        const auto [kindOfLength, length] = CPacketLengthTable::Lookup(id);
        size_t n = 0;
        if (kindOfLength == 1) {
            n = static_cast<size_t>(length);
        } else {
            if (held.size() < 4)
                break;
            n = U16At(held, 2);
            if (n < 4) {
                // Nothing sensible can follow a broken length: the connection's bytes are dropped.
                held.clear();
                break;
            }
        }
        if (held.size() < n)
            break;
        const std::vector<uint8_t> packet(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(n));
        held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(n));
        Append(out, Answer(kind, packet));
    }
    return out;
}

std::vector<uint8_t> LoginService::Answer(ServerKind kind, const std::vector<uint8_t>& p) {
    const uint32_t id = U16At(p, 0);
    char line[128];
    std::snprintf(line, sizeof line, "%s 0x%04x",
                  kind == ServerKind::Account     ? "account"
                  : kind == ServerKind::Character ? "char"
                                                  : "map",
                  id);
    m_log.push_back(line);
    if (kind == ServerKind::Account) {
        std::string account;
        if (id == 0x64 || id == 0x1dd || id == 0x1fa || id == 0x27c)
            account = TextAt(p, 6, 24);
        else if (id == 0x825)
            account = TextAt(p, 9, 24);
        else if (id == 0x1db)
            return Out().U16(0x1dc).U16(0).Text("velkey", 6).Variable();
        else
            return {};
        if (account.empty() || (id == 0x64 && TextAt(p, 30, 24) == "wrong"))
            return Out().U16(0x6a).U8(account.empty() ? 0 : 1).Zeros(20).b;
        Out accept;
        accept.U16(0xac4)
            .U16(0)
            .U32(111)
            .U32(m_accountId)
            .U32(222)
            .U32(0)
            .Text("", 26)
            .U8(static_cast<uint32_t>(m_sex));
        accept.Text("velmeria-token00", 16).U8(0);
        accept.U8(127)
            .U8(0)
            .U8(0)
            .U8(1)
            .U16(m_ports.character)
            .Text("Eastreach", 20)
            .U16(0)
            .U16(0)
            .U16(1)
            .Zeros(128);
        return accept.Variable();
    }
    if (kind == ServerKind::Character) {
        switch (id) {
        case 0x65: {
            std::vector<uint8_t> out;
            Append(out, Out().U32(m_accountId).b); // the four raw bytes before any packet
            Append(out, Out().U16(0x82d).U16(0).U8(9).U8(0).U8(0).U8(9).U8(9).Zeros(20).Variable());
            Append(out, CharacterList());
            return out;
        }
        case 0xa39: {
            TestCharacter c;
            c.name = TextAt(p, 2, 24);
            c.slot = static_cast<int>(p.size() > 26 ? p[26] : 0);
            c.hairColor = static_cast<int>(U16At(p, 27));
            c.head = static_cast<int>(U16At(p, 29));
            c.job = static_cast<int>(U32At(p, 31));
            c.sex = p.size() > 35 ? p[35] : m_sex;
            const bool taken = std::any_of(m_chars.begin(), m_chars.end(),
                                           [&](const auto& e) { return e.second.name == c.name; });
            if (taken || m_chars.count(c.slot) || c.slot >= 9)
                return Out().U16(0x6e).U8(taken ? 0 : 3).b;
            c.charId = m_nextCharId++;
            m_chars[c.slot] = c;
            return Out().U16(0x6d).Raw(CharacterRecord(c, now)).b;
        }
        case 0x827:
        case 0x82b:
        case 0x829:
        case 0x1fb: {
            const int charId = static_cast<int>(U32At(p, 2));
            auto it = std::find_if(m_chars.begin(), m_chars.end(),
                                   [&](const auto& e) { return e.second.charId == charId; });
            const uint16_t answer = id == 0x827 ? 0x828 : id == 0x82b ? 0x82c : 0x82a;
            if (it == m_chars.end())
                return answer == 0x828 ? Out().U16(0x828).U32(static_cast<uint32_t>(charId)).U32(0).U32(0).b
                                       : Out().U16(answer).U32(static_cast<uint32_t>(charId)).U32(0).b;
            if (id == 0x827) {
                it->second.deleteAt = now + 60;
                return Out().U16(0x828).U32(static_cast<uint32_t>(charId)).U32(1).U32(60).b;
            }
            if (id == 0x82b) {
                it->second.deleteAt = 0;
                return Out().U16(0x82c).U32(static_cast<uint32_t>(charId)).U32(1).b;
            }
            m_chars.erase(it);
            std::vector<uint8_t> out = Out().U16(0x82a).U32(static_cast<uint32_t>(charId)).U32(1).b;
            Append(out, CharacterList());
            return out;
        }
        case 0x66: {
            const int slot = p.size() > 2 ? p[2] : 0;
            auto it = m_chars.find(slot);
            if (it == m_chars.end())
                return Out().U16(0x6c).U8(0).b;
            m_playing = it->second.charId;
            return Out()
                .U16(0xac5)
                .U32(static_cast<uint32_t>(it->second.charId))
                .Text(m_mapName + ".gat", 16)
                .U8(127)
                .U8(0)
                .U8(0)
                .U8(1)
                .U16(m_ports.map)
                .Zeros(128)
                .b;
        }
        default:
            return {};
        }
    }
    if (id == 0x368 || id == 0x369) {
        // Names are known for the account's characters only; other ids stay unanswered.
        const uint32_t who = U32At(p, 2);
        auto it = std::find_if(m_chars.begin(), m_chars.end(), [&](const auto& e) {
            return id == 0x369 ? static_cast<uint32_t>(e.second.charId) == who
                               : who == m_accountId && e.second.charId == m_playing;
        });
        if (it == m_chars.end())
            return {};
        if (id == 0x369)
            return Out().U16(0x194).U32(who).Text(it->second.name, 24).b;
        return Out().U16(0x195).U32(who).Text(it->second.name, 24).Zeros(72).b;
    }
    if (id == 0x436) {
        // The start cell facing south, packed 10, 10 and 4 bits.
        walker.Place(startX, startY);
        const uint32_t x = static_cast<uint32_t>(startX), y = static_cast<uint32_t>(startY), dir = 0;
        std::vector<uint8_t> out = Out()
                                       .U16(0x73)
                                       .U32(0)
                                       .U8(x >> 2)
                                       .U8(((x & 3) << 6) | (y >> 4))
                                       .U8(((y & 15) << 4) | dir)
                                       .U8(5)
                                       .U8(5)
                                       .b;
        // The demo client's first battlefield queue: the player waits in line, and may be called in.
        if (battlefield != Battlefield::None)
            Append(out, Out().U16(0x8d9).Text("velmor_arena", 24).U32(3).b);
        if (battlefield == Battlefield::Called)
            Append(out, Out().U16(0x8df).Text("velmor_arena", 24).Text("Mira's team", 24).b);
        if (sendsEntryStatus)
            Append(out, EntryStatus());
        return out;
    }
    if (id == 0xf3) {
        // "Name : text": a text that starts with "~" is a command to the test server.
        const std::string line = TextAt(p, 4, p.size() > 4 ? p.size() - 4 : 0);
        const size_t colon = line.find(" : ");
        const std::string text = colon == std::string::npos ? line : line.substr(colon + 3);
        if (!text.empty() && text[0] == '~')
            return ChatCommand(text);
        return {};
    }
    if (id == 0x7d && m_weightDue) {
        m_weightDue = false;
        std::vector<uint8_t> out;
        Append(out, Out().U16(0xb0).U16(24).U32(800).b);
        Append(out, Out().U16(0xb0).U16(25).U32(8000).b);
        return out;
    }
    if (id == 0x360) // the keep-alive: the server's clock
        return Out().U16(0x7f).U32(plat::TimeMs()).b;
    if (id == 0x35f) {
        int x, y;
        CellAt(p, 2, &x, &y);
        int fromX, fromY;
        walker.CellAt(plat::TimeMs(), &fromX, &fromY);
        std::vector<uint8_t> move = walker.Walk(x, y, plat::TimeMs());
        std::snprintf(line, sizeof line, "map walk (%d, %d) -> (%d, %d)%s", fromX, fromY, x, y,
                      move.empty() ? ": unreachable" : "");
        m_log.push_back(line);
        return move;
    }
    if (id == 0x232 || id == 0x234) {
        // A companion's walk: to the cell its script asked for, or back beside its owner.
        const uint32_t who = U32At(p, 2);
        if (!walker.Knows(who))
            return {};
        const uint32_t now = plat::TimeMs();
        int fromX, fromY, x, y;
        walker.ActorCellAt(who, now, &fromX, &fromY);
        if (id == 0x232) {
            CellAt(p, 6, &x, &y);
        } else if (!walker.CellBesidePlayer(now, fromX, fromY, &x, &y)) {
            return {};
        }
        std::vector<uint8_t> move = walker.WalkActor(who, x, y, now);
        if (!move.empty()) {
            std::snprintf(line, sizeof line, "map companion %u %s (%d, %d) -> (%d, %d)", who,
                          id == 0x232 ? "walk" : "to its owner", fromX, fromY, x, y);
            m_log.push_back(line);
        }
        return move;
    }
    return {};
}

} // namespace veltest
