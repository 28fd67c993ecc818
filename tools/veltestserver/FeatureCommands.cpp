#include "FeatureCommands.h"

#include "Out.h"
#include "platform/time/Time.h"

#include <iterator>

namespace veltest {

namespace {

Out& U64(Out& o, uint64_t v) { return o.U32(static_cast<uint32_t>(v)).U32(static_cast<uint32_t>(v >> 32)); }

/// 0x0ac2 with two mails of tab 0 (the first with diru and items), the list complete.
std::vector<uint8_t> MailLists() {
    struct Mail {
        uint64_t id;
        uint8_t flags;
        const char* sender;
        uint32_t seconds;
        std::string title;
    } mails[] = {{9002, 6, "Aldric", 7 * 86400, "A Healing Draught for the road"},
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

/// The demo items the roulette's board cycles through.
constexpr uint16_t kBoardItems[] = {501, 1201, 2301, 4001, 7001, 1};
constexpr int kRouletteRows = 7;
/// The column every demo spin wins, on row 0.
constexpr uint16_t kWonColumn = 3;

uint16_t BoardItem(int row, int column) {
    return kBoardItems[static_cast<size_t>(row * 3 + column) % std::size(kBoardItems)];
}

/// 0x0a1a: the roulette opens on row 0 with no won column, three, ten and no coins.
std::vector<uint8_t> RouletteOpen() {
    return Out().U16(0x0a1a).U8(0).U32(1).U8(0).U8(0xff).U16(0xffff).U32(3).U32(10).U32(0).b;
}

/// 0x0a1c: the 42 slots, nine on row 0 up to three on row 6.
std::vector<uint8_t> RouletteBoard() {
    Out o;
    o.U16(0x0a1c).U16(0).Zeros(4);
    for (int row = 0; row < kRouletteRows; ++row)
        for (int column = 0; column <= 8 - row; ++column)
            o.U16(static_cast<uint32_t>(row))
                .U16(static_cast<uint32_t>(column))
                .U32(BoardItem(row, column))
                .U16(static_cast<uint32_t>(1 + column))
                .Zeros(2);
    return o.Variable();
}

/// 0x0ae2 kind 7: the attendance window with three days attended and today open.
std::vector<uint8_t> AttendanceOpen() { return Out().U16(0x0ae2).U8(7).U32(30).b; }

/// The packed captcha size the last registration announced, and how much of it has come.
size_t g_captchaSize = 0, g_captchaReceived = 0;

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
    if (word == "~roulette") {
        *out = RouletteOpen();
        return true;
    }
    if (word == "~attend") {
        *out = AttendanceOpen();
        return true;
    }
    if (word == "~captcha") { // the registration window of a new captcha
        *out = Out().U16(0x0ae2).U8(2).U32(0).b;
        return true;
    }
    if (word == "~report") { // the macro report window
        *out = Out().U16(0x0ae2).U8(3).U32(0).b;
        return true;
    }
    if (word == "~dressroom") {
        *out = Out().U16(0x0a02).U16(0).b;
        return true;
    }
    if (word == "~mileage") { // grade 1, 12 points, half the hour played
        *out = Out().U16(0x0a15).U8(1).U8(1).U32(12).U32(1800).b;
        return true;
    }
    return false;
}

bool FeatureRequest(const std::vector<uint8_t>& p, std::vector<uint8_t>* out) {
    if (p.size() < 2)
        return false;
    const uint32_t id = p[0] | static_cast<uint32_t>(p[1]) << 8;
    switch (id) {
    case 0x0ac0:
    case 0x0ac1:
        *out = MailLists();
        return true;
    case 0x0a1b:
        *out = RouletteBoard();
        return true;
    case 0x0a1f: // every spin wins column 3 of row 0; a coin of the first kind is spent
        *out = Out().U16(0x0a20).U8(0).U16(0).U16(kWonColumn).U16(0xffff).U32(2).U32(10).U32(0).b;
        return true;
    case 0x0a21:
        *out = Out().U16(0x0a22).U8(0).U16(BoardItem(0, kWonColumn)).b;
        return true;
    case 0x0a68:
        *out = AttendanceOpen();
        return true;
    case 0x0a52: // a captcha's answer is accepted under the key "DEMO"; its picture follows
        g_captchaSize = p.size() >= 20 ? (p[18] | static_cast<size_t>(p[19]) << 8) : 0;
        g_captchaReceived = 0;
        *out = Out().U16(0x0a53).Text("DEMO", 4).U32(0).b;
        return true;
    case 0x0a54: // a chunk of the picture; the last one ends the registration
        g_captchaReceived += p.size() > 8 ? p.size() - 8 : 0;
        if (g_captchaSize == 0 || g_captchaReceived < g_captchaSize)
            return false;
        g_captchaSize = 0;
        *out = Out().U16(0x0a55).b;
        return true;
    case 0x0aef: // today's check succeeds: four days attended
        *out = Out().U16(0x0af0).U32(0).U32(4).b;
        return true;
    case 0x0a1d: // closing needs no answer; the log has it
        out->clear();
        return true;
    default:
        return false;
    }
}

} // namespace veltest
