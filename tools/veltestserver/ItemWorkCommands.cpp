#include "ItemWorkCommands.h"

#include "Out.h"
#include "ServerBytes.h"

namespace veltest {

namespace {

/// The entry inventory's draughts and a second stack of them that "~merge" hands over.
constexpr int kDraughtIndex = 2, kSecondDraughtIndex = 90, kEntryDraughts = 5, kSecondDraughts = 3;
/// The inventory indexes of the demo boxes, which the box windows name themselves after.
constexpr int kLapineBoxIndex = 91, kLapineUpgradeIndex = 92;

/// The box comes into the inventory, then its window opens on it.
std::vector<uint8_t> OpenBox(int index, uint16_t itemId, uint32_t openPacket) {
    std::vector<uint8_t> out = ItemGainPacket(index, 1, itemId, 0, 0);
    const std::vector<uint8_t> open = Out().U16(openPacket).U16(itemId).b;
    out.insert(out.end(), open.begin(), open.end());
    return out;
}

} // namespace

std::vector<uint8_t> RefineMaterials(int index) {
    // index, blessings asked for, then {item id, chance, cost} per material.
    Out o;
    o.U16(0xaa2).U16(0).U16(static_cast<uint32_t>(index)).U8(0);
    o.U16(kHealingDraught).U8(90).U32(100);
    o.U16(kPlainTunic).U8(60).U32(50);
    return o.Variable();
}

bool ItemWorkCommand(const std::string& word, std::vector<uint8_t>* out) {
    if (word == "~lapine") {
        // The synthesis box opens on the demo box item (0x0A4E).
        *out = OpenBox(kLapineBoxIndex, kLapineBoxItem, 0xa4e);
        return true;
    }
    if (word == "~upgrade") {
        // The upgrade box opens on the demo box item (0x0AB4).
        *out = OpenBox(kLapineUpgradeIndex, kLapineUpgradeItem, 0xab4);
        return true;
    }
    if (word == "~merge") {
        // A second stack of draughts comes in, then both stacks are offered for a merge (0x096D).
        *out = ItemGainPacket(kSecondDraughtIndex, kSecondDraughts, kHealingDraught, 0, 0);
        const std::vector<uint8_t> list =
            Out().U16(0x96d).U16(0).U16(kDraughtIndex).U16(kSecondDraughtIndex).Variable();
        out->insert(out->end(), list.begin(), list.end());
        return true;
    }
    return false;
}

bool ItemWorkRequest(const std::vector<uint8_t>& p, std::vector<uint8_t>* out, std::string* logLine) {
    const uint32_t id = U16At(p, 0);
    out->clear();
    switch (id) {
    case 0x0aa1: {
        const int index = static_cast<int>(U16At(p, 2));
        *logLine = "map refining offers materials for " + std::to_string(index);
        *out = RefineMaterials(index);
        return true;
    }
    case 0x0a4f: {
        std::string pairs;
        for (size_t at = 6; at + 4 <= p.size(); at += 4)
            pairs += " " + std::to_string(U16At(p, at)) + " x " + std::to_string(U16At(p, at + 2));
        *logLine = "map lapine make box " + std::to_string(U16At(p, 4)) + ":" + pairs;
        *out = Out().U16(0xa50).U16(0).b;
        return true;
    }
    case 0x0a70:
        *logLine = "map lapine box closed";
        return true;
    case 0x0ab6:
        *logLine =
            "map lapine upgrade box " + std::to_string(U16At(p, 2)) + ": item " + std::to_string(U16At(p, 4));
        *out = Out().U16(0xab7).U16(0).b;
        return true;
    case 0x0ab5:
        *logLine = "map lapine upgrade box closed";
        return true;
    case 0x096e: {
        std::string indices;
        for (size_t at = 4; at + 2 <= p.size(); at += 2)
            indices += " " + std::to_string(U16At(p, at));
        *logLine = "map merge" + indices;
        // The first ticked stack keeps every draught; the second one goes (0x07FA).
        const uint32_t kept = U16At(p, 4), gone = U16At(p, 6);
        *out = Out().U16(0x96f).U16(kept).U16(kEntryDraughts + kSecondDraughts).U8(0).b;
        const std::vector<uint8_t> removed = Out().U16(0x7fa).U16(0).U16(gone).U16(kSecondDraughts).b;
        out->insert(out->end(), removed.begin(), removed.end());
        return true;
    }
    case 0x0974:
        *logLine = "map merge cancelled";
        return true;
    default:
        return false;
    }
}

} // namespace veltest
