#include "FeatureCommands.h"

#include "Out.h"
#include "platform/time/Time.h"

namespace veltest {

namespace {

Out& U64(Out& o, uint64_t v) { return o.U32(static_cast<uint32_t>(v)).U32(static_cast<uint32_t>(v >> 32)); }

/// 0x0ac2 with two mails of tab 0, the list complete.
std::vector<uint8_t> MailLists() {
    struct Mail {
        uint64_t id;
        uint8_t flags;
        const char* sender;
        uint32_t seconds;
        std::string title;
    } mails[] = {{9002, 4, "Aldric", 7 * 86400, "A Healing Draught for the road"},
                 {9001, 0, "Tova", 3 * 86400, "Welcome to Velmor"}};
    Out o;
    o.U16(0x0ac2).U16(0).U8(1);
    for (const Mail& m : mails) {
        o.U8(0);
        U64(o, m.id).U8(0).U8(m.flags).Text(m.sender, 24).U32(m.seconds);
        o.U16(static_cast<uint32_t>(m.title.size())).Text(m.title, m.title.size());
    }
    return o.Variable();
}

/// 0x0a24: the demo achievement 1001 ("First Steps") completed now.
std::vector<uint8_t> AchievementDone() {
    Out o;
    o.U16(0x0a24).U32(5).U16(1).U32(5).U32(100);
    o.U32(1001).U8(1).U32(1).Zeros(36).U32(static_cast<uint32_t>(plat::WallClock())).U8(0);
    return o.b;
}

/// 0x097b: base rates 100 % with a premium bonus and an event bonus.
std::vector<uint8_t> RateNotice() {
    Out o;
    o.U16(0x097b).U16(0).U32(100000).U32(100000).U32(100000);
    o.U8(0).U32(50000).U32(0).U32(25000); // premium: +50 % exp, +25 % drops
    o.U8(2).U32(10000).U32(0).U32(10000); // the event: +10 %
    o.U8(3).U32(20000).U32(20000).U32(0); // the server's own bonus
    return o.Variable();
}

} // namespace

bool FeatureCommand(const std::string& word, std::istream&, std::vector<uint8_t>* out) {
    if (word == "~mail") {
        *out = Out().U16(0x09e7).U8(1).b;
        return true;
    }
    if (word == "~achieve") {
        *out = AchievementDone();
        return true;
    }
    if (word == "~rate") {
        *out = RateNotice();
        return true;
    }
    if (word == "~warplist") {
        // The places a warp could take the player: a map of the demo, and the two special words.
        Out o;
        o.U16(0x0abf).U16(0);
        for (const char* name : {"demo", "demo2", "Random", "cancel"})
            o.Text(name, 16);
        *out = o.Variable();
        return true;
    }
    return false;
}

bool FeatureRequest(const std::vector<uint8_t>& p, std::vector<uint8_t>* out) {
    if (p.size() < 2)
        return false;
    const uint32_t id = p[0] | static_cast<uint32_t>(p[1]) << 8;
    if (id != 0x0ac0 && id != 0x0ac1)
        return false;
    *out = MailLists();
    return true;
}

} // namespace veltest
