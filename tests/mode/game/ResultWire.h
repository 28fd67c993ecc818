#pragma once
// The map server's result and notice packets that end in a chat line, written field after field
// with nettest::Wire in the protocol's order: their tests send them, and the zone pump fuzzer takes
// them as seeds.
#include "FeatureWire.h"
#include "Packets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace resultwire {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;

using featurewire::ByteOnly;
using featurewire::U16Only;
using featurewire::U32Only;

/// 0x00d6 (room made), 0x00da (joining refused), 0x00fa (party made), 0x02c9 (invitations
/// refused): a result byte.
inline Bytes ChatRoomCreated(uint8_t result) { return ByteOnly(0x00d6, result); }
inline Bytes ChatRoomJoinFailed(uint8_t reason) { return ByteOnly(0x00da, reason); }
inline Bytes PartyCreated(uint8_t result) { return ByteOnly(0x00fa, result); }
inline Bytes PartyInviteOption(uint8_t refuse) { return ByteOnly(0x02c9, refuse); }
/// 0x00e1: role, member name.
inline Bytes ChatRoomRole(uint32_t role, const std::string& name) {
    return Wire().U16(0x00e1).U32(role).Text(name, 24).bytes;
}
/// 0x00fd: name, result byte; 0x02c5: name, 32-bit result.
inline Bytes PartyInvite00FD(const std::string& name, uint8_t result) {
    return Wire().U16(0x00fd).Text(name, 24).U8(result).bytes;
}
inline Bytes PartyInvite02C5(const std::string& name, uint32_t result) {
    return Wire().U16(0x02c5).Text(name, 24).U32(result).bytes;
}
/// 0x0209: result, account id, character id, name.
inline Bytes FriendAdded(int16_t result, uint32_t account, uint32_t charId, const std::string& name) {
    return Wire().U16(0x0209).U16(static_cast<uint16_t>(result)).U32(account).U32(charId).Text(name, 24).bytes;
}
/// 0x00d1 and 0x00d2: kind, result; 0x0ae1: name, kind, result.
inline Bytes IgnoreResult(uint8_t kind, uint8_t result) { return Wire().U16(0x00d1).U8(kind).U8(result).bytes; }
inline Bytes IgnoreAllResult(uint8_t kind, uint8_t result) {
    return Wire().U16(0x00d2).U8(kind).U8(result).bytes;
}
inline Bytes ChatBlockResult(const std::string& name, uint8_t kind, uint8_t result) {
    return Wire().U16(0x0ae1).Text(name, 24).U8(kind).U8(result).bytes;
}
/// 0x0179 (identified) and 0x01fe (repaired): inventory index, result byte.
inline Bytes IdentifyResult(uint16_t index, uint8_t result) {
    return Wire().U16(0x0179).U16(index).U8(result).bytes;
}
inline Bytes RepairResult(uint16_t index, uint8_t result) { return Wire().U16(0x01fe).U16(index).U8(result).bytes; }
/// 0x0223: result, item id.
inline Bytes UpgradeResult(uint32_t result, uint16_t itemId) {
    return Wire().U16(0x0223).U32(result).U16(itemId).bytes;
}
/// 0x010d: the id alone.
inline Bytes MvpItemOverweight() { return Wire().U16(0x010d).bytes; }
/// 0x09fc (pet evolution) and 0x0a57 (macro report): a 32-bit result.
inline Bytes PetEvolution(uint32_t result) { return U32Only(0x09fc, result); }
inline Bytes MacroReportResult(uint32_t result) { return U32Only(0x0a57, result); }
/// 0x07f6: account id, amount, kind, quest flag.
inline Bytes ExpNotice(uint32_t account, int32_t amount, int16_t kind, int16_t quest) {
    return Wire()
        .U16(0x07f6)
        .U32(account)
        .U32(static_cast<uint32_t>(amount))
        .U16(static_cast<uint16_t>(kind))
        .U16(static_cast<uint16_t>(quest))
        .bytes;
}
/// 0x010b (amount, not shown), 0x00c2 (user count): a 32-bit value.
inline Bytes MvpExp(uint32_t amount) { return U32Only(0x010b, amount); }
inline Bytes UserCount(uint32_t count) { return U32Only(0x00c2, count); }
/// 0x013b (ammunition notice), 0x018b (quit answer): a 16-bit value; 0x01b8 (guild money): a byte.
inline Bytes AmmoNotice(uint16_t notice) { return U16Only(0x013b, notice); }
inline Bytes QuitAnswer(uint16_t answer) { return U16Only(0x018b, answer); }
inline Bytes GuildMoneyResult(uint8_t result) { return ByteOnly(0x01b8, result); }
/// 0x0298: item id, seconds left; 0x0299: inventory index, item id.
inline Bytes RentalTime(uint16_t itemId, uint32_t seconds) {
    return Wire().U16(0x0298).U16(itemId).U32(seconds).bytes;
}
inline Bytes RentalExpired(uint16_t index, uint16_t itemId) {
    return Wire().U16(0x0299).U16(index).U16(itemId).bytes;
}

/// One or two of each, for the fuzzer's seeds.
inline std::vector<Bytes> SeedPackets() {
    return {ChatRoomCreated(0),
            ChatRoomJoinFailed(7),
            PartyCreated(0),
            PartyInviteOption(1),
            ChatRoomRole(1, "Bryn"),
            PartyInvite00FD("Bryn", 1),
            PartyInvite02C5(std::string(24, 'B'), 8),
            FriendAdded(0, 2, 3, "Bryn"),
            IgnoreResult(1, 2),
            IgnoreAllResult(0, 1),
            ChatBlockResult(std::string(24, 'T'), 1, 0),
            IdentifyResult(7, 0),
            RepairResult(7, 1),
            UpgradeResult(3, 1201),
            MvpItemOverweight(),
            PetEvolution(6),
            MacroReportResult(2),
            ExpNotice(1, -20, 2, 1),
            MvpExp(900),
            UserCount(5000),
            AmmoNotice(3),
            QuitAnswer(1),
            GuildMoneyResult(1),
            RentalTime(2301, 119),
            RentalExpired(9, 2301)};
}

} // namespace resultwire
