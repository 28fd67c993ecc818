#include "MailCommands.h"

#include "Out.h"
#include "ServerBytes.h"

namespace veltest {

namespace {

uint64_t U64At(const std::vector<uint8_t>& p, size_t at) {
    uint64_t v = 0;
    for (size_t i = 0; i < 8 && at + i < p.size(); ++i)
        v |= static_cast<uint64_t>(p[at + i]) << (8 * i);
    return v;
}

/// 0x09eb: a mail's body with 500 diru and three Healing Draughts (item 501) attached.
std::vector<uint8_t> MailContents(uint8_t tab, uint64_t id) {
    const std::string body = id == 9001
                                 ? "Welcome to Velmor, traveller.\r\nThe Eastreach gate opens at dawn."
                                 : "A draught for the road ahead.\r\nMay it keep you standing. - Aldric";
    Out o;
    o.U16(0x09eb).U16(0).U8(tab).U32(static_cast<uint32_t>(id)).U32(static_cast<uint32_t>(id >> 32));
    o.U16(static_cast<uint32_t>(body.size())).U32(500).U32(0).U8(1);
    o.Text(body, body.size());
    // count, item id, identified, damaged, refine, four cards, location, type, two values, options
    o.U16(3).U16(501).U8(1).U8(0).U8(0).Zeros(8).U32(0).U8(0).U16(0).U16(0).Zeros(25);
    return o.Variable();
}

} // namespace

bool MailRequest(const std::vector<uint8_t>& p, std::vector<uint8_t>* out, std::string* logLine) {
    if (p.size() < 2)
        return false;
    const uint32_t id = p[0] | static_cast<uint32_t>(p[1]) << 8;
    out->clear();
    switch (id) {
    case 0x09ea: // the contents of a listed mail
        *logLine = "map mail read " + std::to_string(U64At(p, 3));
        *out = MailContents(p.size() > 2 ? p[2] : 0, U64At(p, 3));
        return true;
    case 0x0a08: // a compose window, addressed to the name asked for
        *logLine = "map mail write to " + TextAt(p, 2, 24);
        *out = Out().U16(0x0a12).Text(TextAt(p, 2, 24), 24).U8(1).b;
        return true;
    case 0x0a13: // every name is a level 42 character of job 4046
        *logLine = "map mail recipient " + TextAt(p, 2, 24);
        *out = Out().U16(0x0a51).U32(150001).U16(4046).U16(42).Text(TextAt(p, 2, 24), 24).b;
        return true;
    case 0x0a6e:
        *logLine = "map mail sent to " + TextAt(p, 4, 24);
        *out = Out().U16(0x09ed).U8(0).b;
        return true;
    case 0x09e9:
        *logLine = "map mail closed";
        return true;
    case 0x09f1:
        *logLine = "map mail take diru " + std::to_string(U64At(p, 2));
        return true;
    case 0x09f3:
        *logLine = "map mail take items " + std::to_string(U64At(p, 2));
        return true;
    case 0x09f5:
        *logLine = "map mail delete " + std::to_string(U64At(p, 3));
        return true;
    default:
        return false;
    }
}

} // namespace veltest
