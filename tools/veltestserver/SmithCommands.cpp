/*
 * Builds the packets behind the smith's windows. SmithCommand turns a chat word into the packets
 * that open a window or hand out items, and SmithRequest answers what the client then sends,
 * working only from that packet and the swap set. The swap set is the one piece of state kept
 * between calls. Both return false without touching their outputs when the word or packet is not
 * theirs.
 */
#include "SmithCommands.h"

#include "Out.h"
#include "ServerBytes.h"

#include <cstdio>
#include <map>

namespace veltest {
namespace {

// The entry inventory's knife and tunic keep the indexes the item service gave them.
constexpr uint16_t kKnifeIndex = 3, kTunicIndex = 4;
constexpr uint16_t kEmberShard = 994, kStarGrit = 1000;
// The headgears "~tryon" gives lie above the item service's indexes.
// Each carries the view the item table gives it, as its sprite number.
constexpr struct {
    uint16_t index, itemId;
    uint32_t location;
    uint16_t view;
} kHeadgears[] = {{200, 5101, 0x0100, 1}, {201, 5102, 0x0301, 2}};

/// The swap set as the server keeps it: location by inventory index.
std::map<uint32_t, uint32_t>& SwapSet() {
    // Built at first use and kept until the program ends, so every connection works on the same
    // set.
    static std::map<uint32_t, uint32_t> set;
    return set;
}

/// 0x0A37 for an item that can be worn (type 4), one piece, with its sprite number.
std::vector<uint8_t> Obtained(uint16_t index, uint16_t itemId, uint32_t location, uint16_t view) {
    Out o;
    o.U16(0xa37).U16(index).U16(1).U16(itemId).U8(1).U8(0).U8(0);
    o.Zeros(8).U32(location).U8(4).U8(0).U32(0).U16(0).Zeros(25).U8(0).U16(view);
    return o.b;
}

/// A 13-byte list entry: index, item id, nine bytes the client sends back.
void Entry(Out& o, uint16_t index, uint16_t itemId) { o.U16(index).U16(itemId).U8(0).U16(0).Zeros(6); }

// Both values are passed whatever the format holds; printf ignores arguments left over, so a
// format with one %u is fine. Text beyond 95 characters is cut.
std::string Line(const char* format, uint32_t a, uint32_t b = 0) {
    char line[96];
    std::snprintf(line, sizeof line, format, a, b);
    return line;
}

} // namespace

bool SmithCommand(const std::string& word, const SmithGive& give, std::vector<uint8_t>* out) {
    if (word == "~craft") {
        // This branch appends several packets, so whatever the caller left in the buffer must go
        // first.
        out->clear();
        // The additives go ahead of the list, so the client already holds them when the crafting
        // window opens.
        Append(*out, give(kEmberShard, 2));
        Append(*out, give(kStarGrit, 3));
        Out list;
        list.U16(0x18d).U16(0);
        for (uint16_t id : {kKnife, kPlainTunic})
            list.U16(id).Zeros(6);
        Append(*out, list.Variable());
        return true;
    }
    if (word == "~repair" || word == "~weaponrefine") {
        const bool repair = word == "~repair";
        Out list;
        // The same entry layout serves both lists; only the repair list also offers the tunic.
        list.U16(repair ? 0x1fc : 0x221).U16(0);
        Entry(list, kKnifeIndex, kKnife);
        if (repair)
            Entry(list, kTunicIndex, kPlainTunic);
        *out = list.Variable();
        return true;
    }
    if (word == "~tryon") {
        out->clear();
        for (const auto& h : kHeadgears)
            Append(*out, Obtained(h.index, h.itemId, h.location, h.view));
        return true;
    }
    return false;
}

bool SmithRequest(const std::vector<uint8_t>& p, std::vector<uint8_t>* out, std::string* log) {
    switch (U16At(p, 0)) {
    case 0x18e: {
        // Target 0 means the window was closed: it is logged and handled, but nothing is sent
        // back. Otherwise Line runs twice because it takes two values: target 7 with 994, 1000 and
        // 0 logs "map craft 7 with 994, 1000, 0".
        const uint32_t target = U16At(p, 2);
        if (target == 0) {
            *log = "map craft cancelled";
            out->clear();
            return true;
        }
        *out = Out().U16(0x18f).U16(0).U16(target).b;
        *log = Line("map craft %u with %u", target, U16At(p, 4)) + Line(", %u, %u", U16At(p, 6), U16At(p, 8));
        return true;
    }
    case 0x1fd: {
        // Here 0xFFFF is the cancel mark. The item id in the answer is read from the request
        // itself, not looked up by index.
        const uint32_t index = U16At(p, 2);
        if (index == 0xFFFF) {
            *log = "map repair cancelled";
            out->clear();
            return true;
        }
        *out = Out().U16(0x1fe).U16(U16At(p, 4)).U8(0).b;
        *log = Line("map repair index %u item %u", index, U16At(p, 4));
        return true;
    }
    case 0x222: {
        // The index is 32 bits wide and read as signed, so 0xFFFFFFFF becomes -1 and counts as a
        // cancel. The answer names the knife for any other index, since the list offers nothing
        // else.
        const auto index = static_cast<int32_t>(U32At(p, 2));
        if (index < 0) {
            *log = "map weapon refine cancelled";
            out->clear();
            return true;
        }
        *out = Out().U16(0x223).U32(0).U16(kKnife).b;
        *log = Line("map weapon refine index %u", static_cast<uint32_t>(index));
        return true;
    }
    case 0xa97: {
        const uint32_t index = U16At(p, 2), location = U32At(p, 4);
        // Adding an index again replaces its location instead of making a second entry.
        SwapSet()[index] = location;
        *out = Out().U16(0xa98).U16(index).U32(location).U16(0).b;
        *log = Line("map swap set add index %u location 0x%04x", index, location);
        return true;
    }
    case 0xa99: {
        const uint32_t index = U16At(p, 2);
        const auto it = SwapSet().find(index);
        // The location is copied before the erase, which makes the iterator invalid. An index not
        // in the set is still answered, with location 0.
        const uint32_t location = it == SwapSet().end() ? 0 : it->second;
        if (it != SwapSet().end())
            SwapSet().erase(it);
        *out = Out().U16(0xa9a).U16(index).U32(location).U16(0).b;
        *log = Line("map swap set take index %u", index);
        return true;
    }
    // The swap is acknowledged without reading or changing the kept set.
    case 0xa9c:
        *out = Out().U16(0xa9d).U16(0).b;
        *log = "map swap sets";
        return true;
    default:
        return false;
    }
}

} // namespace veltest
