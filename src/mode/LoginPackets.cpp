/*
 * Turns login fields into byte vectors and sends them on the client's connection. Each builder in
 * loginpkt sizes a zero-filled PacketWriter to the exact packet length, puts the packet id at
 * offset 0, fills the fields at fixed offsets and moves the buffer out. The builders keep no
 * state, so a packet can be built at any time; sending is a separate step through SendLoginPacket.
 * Numeric fields keep just the low bytes that fit their width, and bytes that no call writes stay
 * zero.
 */
#include "mode/LoginPackets.h"

#include "mode/CharacterInfo.h"
#include "net/Aes.h"
#include "net/Connection.h"
#include "net/Md5.h"

#include <algorithm>
#include <cstring>

// Copies the first byte of v as it lies in memory, which is the low byte on a little-endian host;
// the wider writers shift instead and do not depend on the host's order.
PacketWriter& PacketWriter::U8(size_t at, uint32_t v) { return Bytes(at, &v, 1); }

PacketWriter& PacketWriter::U16(size_t at, uint32_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    return Bytes(at, b, 2);
}

PacketWriter& PacketWriter::U32(size_t at, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    return Bytes(at, b, 4);
}

// Writes no terminator of its own. A text that fills the field leaves no zero byte in it, so a
// caller that needs one passes a size one below the field's width.
PacketWriter& PacketWriter::Text(size_t at, size_t size, const std::string& text) {
    return Bytes(at, text.data(), std::min(size, text.size()));
}

// The other writers all end here, so this is the one place that keeps writes inside the buffer.
// The start is tested first because the subtraction below would wrap for an offset past the end.
// In a 6-byte packet, 4 bytes written at offset 4 are cut to 2.
PacketWriter& PacketWriter::Bytes(size_t at, const void* data, size_t size) {
    if (at >= m_bytes.size())
        return *this;
    size = std::min(size, m_bytes.size() - at);
    if (size)
        std::memcpy(m_bytes.data() + at, data, size);
    return *this;
}

namespace loginpkt {

std::vector<uint8_t> AccountLogin(uint32_t version, const std::string& userId, const std::string& password,
                                  int serviceType, int clientType) {
    // 2 id + 4 version + 24 user id + 24 password + 1 client type = 55 bytes.
    PacketWriter w(55);
    w.U16(0, 0x64).U32(2, version).Text(6, 24, userId);
    if (serviceType == 7) {
        // The cipher works on a full 24-byte block, so a shorter password is padded with zeros and
        // a longer one is cut at 24 before it is coded.
        uint8_t plain[24] = {}, coded[24] = {};
        std::memcpy(plain, password.data(), std::min<size_t>(24, password.size()));
        AesEncryptLoginField(plain, coded, 24);
        w.Bytes(30, coded, 24);
    } else {
        w.Text(30, 24, password);
    }
    w.U8(54, static_cast<uint32_t>(clientType));
    // Get returns a reference to the writer's own vector; the move hands its storage to the
    // caller, where a plain return would copy it.
    return std::move(w.Get());
}

std::vector<uint8_t> LauncherLogin(uint32_t version, int clientType, const std::string& account,
                                   const std::string& mac, const std::string& localIp,
                                   const std::string& token) {
    // The token is the variable tail after 92 fixed bytes, and the 16-bit field at offset 2
    // repeats the total: a 100-byte token gives 192 in both places.
    PacketWriter w(92 + token.size());
    w.U16(0, 0x825).U16(2, static_cast<uint32_t>(92 + token.size())).U32(4, version);
    w.U8(8, static_cast<uint32_t>(clientType));
    // 24 bytes with a terminator: at most 23 characters.
    w.Text(9, 23, account);
    // The two address fields lie back to back (60 + 17 = 77, 77 + 15 = 92) and have no room for a
    // terminator: "11-22-33-44-55-66" fills its 17 bytes exactly. Offsets 33 to 59 stay zero.
    w.Text(60, 17, mac).Text(77, 15, localIp).Text(92, token.size(), token);
    return std::move(w.Get());
}

std::vector<uint8_t> PasswordKeyRequest() {
    PacketWriter w(2);
    w.U16(0, 0x1db);
    return std::move(w.Get());
}

void LoginDigest(const uint8_t* key, size_t keyLength, const std::string& password, bool passwordFirst,
                 uint8_t out[16]) {
    Md5Context md5;
    Md5Init(&md5);
    const std::string pw(password.c_str()); // up to its zero byte
    // MD5 depends on the order of its input, so the two branches give different digests for the
    // same key and password.
    if (passwordFirst) {
        Md5Update(&md5, pw.data(), static_cast<int32_t>(pw.size()));
        Md5Update(&md5, key, static_cast<int32_t>(keyLength));
    } else {
        Md5Update(&md5, key, static_cast<int32_t>(keyLength));
        Md5Update(&md5, pw.data(), static_cast<int32_t>(pw.size()));
    }
    Md5Final(&md5, out);
}

std::vector<uint8_t> DigestLogin(int serviceType, uint32_t version, const std::string& userId,
                                 const uint8_t digest[16], int clientType, int connectionIndex, bool pcFlag) {
    // All three ids share the layout of the first 47 bytes. 0x1fa adds one byte at 47, and 0x27c
    // is 60 bytes long with its last 13 left zero.
    const uint16_t id = serviceType == 5 ? 0x1fa : serviceType == 2 ? 0x27c : 0x1dd;
    const size_t length = id == 0x1fa ? 48 : id == 0x27c ? 60 : 47;
    PacketWriter w(length);
    w.U16(0, id)
        .U32(2, version)
        .Text(6, 24, userId)
        .Bytes(30, digest, 16)
        .U8(46, static_cast<uint32_t>(clientType));
    // One byte carries both values: connection index 2 goes out as 2, or as 12 with the flag set.
    if (id == 0x1fa)
        w.U8(47, static_cast<uint32_t>(connectionIndex + (pcFlag ? 10 : 0)));
    return std::move(w.Get());
}

std::vector<uint8_t> BillingAnswer() {
    PacketWriter w(3);
    w.U16(0, 0x1bf).U8(2, 1);
    return std::move(w.Get());
}

std::vector<uint8_t> EnterCharServer(uint32_t aid, uint32_t loginId1, uint32_t loginId2, int sex) {
    PacketWriter w(17);
    w.U16(0, 0x65)
        .U32(2, aid)
        .U32(6, loginId1)
        .U32(10, loginId2)
        .U16(14, 0)
        .U8(16, static_cast<uint32_t>(sex));
    return std::move(w.Get());
}

std::vector<uint8_t> SelectChar(int slot) {
    PacketWriter w(3);
    w.U16(0, 0x66).U8(2, static_cast<uint32_t>(slot));
    return std::move(w.Get());
}

std::vector<uint8_t> MakeChar(const CHARACTER_INFO& info) {
    PacketWriter w(36);
    w.U16(0, 0xa39).Text(2, 24, info.GetName()).U8(26, static_cast<uint32_t>(info.GetSlot()));
    w.U16(27, static_cast<uint32_t>(info.Get(CHARACTER_INFO::HEADPALETTE)));
    w.U16(29, static_cast<uint32_t>(info.Get(CHARACTER_INFO::HEAD)));
    // The 16-bit job widened with its sign.
    w.U32(31, static_cast<uint32_t>(static_cast<int32_t>(info.Get(CHARACTER_INFO::JOB))));
    w.U8(35, static_cast<uint32_t>(info.GetSex()));
    return std::move(w.Get());
}

std::vector<uint8_t> DeleteChar(int serviceType, int charId, const std::string& confirm) {
    // In this form the confirmation may take 49 bytes from offset 6, which leaves the last byte,
    // 55, as a terminator. The short form below has 6 bytes and no room for one.
    if (serviceType == 1 || serviceType == 10 || serviceType == 12) {
        PacketWriter w(56);
        w.U16(0, 0x1fb).U32(2, static_cast<uint32_t>(charId)).Text(6, 49, confirm);
        return std::move(w.Get());
    }
    PacketWriter w(12);
    w.U16(0, 0x829).U32(2, static_cast<uint32_t>(charId)).Text(6, 6, confirm);
    // Zeroing the first byte makes a short confirmation read as an empty text: "1234" leaves as 0,
    // '2', '3', '4', 0, 0.
    if (serviceType == 0 && confirm.size() < 6)
        w.U8(6, 0);
    return std::move(w.Get());
}

std::vector<uint8_t> KeepAlive(uint32_t aid) {
    PacketWriter w(6);
    w.U16(0, 0x187).U32(2, aid);
    return std::move(w.Get());
}

std::vector<uint8_t> ConfirmRename(int charId) {
    PacketWriter w(6);
    w.U16(0, 0x28f).U32(2, static_cast<uint32_t>(charId));
    return std::move(w.Get());
}

std::vector<uint8_t> NextCharPage() {
    PacketWriter w(2);
    w.U16(0, 0x9a1);
    return std::move(w.Get());
}

std::vector<uint8_t> ChooseMap(int slot, int mapIndex) {
    PacketWriter w(4);
    // Slot and map index travel as one byte each, so values above 255 would wrap.
    w.U16(0, 0x841).U8(2, static_cast<uint32_t>(slot)).U8(3, static_cast<uint32_t>(mapIndex));
    return std::move(w.Get());
}

std::vector<uint8_t> ReserveDelete(int charId) {
    PacketWriter w(6);
    w.U16(0, 0x827).U32(2, static_cast<uint32_t>(charId));
    return std::move(w.Get());
}

std::vector<uint8_t> CancelDelete(int charId) {
    PacketWriter w(6);
    w.U16(0, 0x82b).U32(2, static_cast<uint32_t>(charId));
    return std::move(w.Get());
}

std::vector<uint8_t> SecondPasswordOn(uint32_t aid) {
    PacketWriter w(6);
    w.U16(0, 0x8c5).U32(2, aid);
    return std::move(w.Get());
}

std::vector<uint8_t> MoveSlot(int from, int to, int moveCount) {
    PacketWriter w(8);
    w.U16(0, 0x8d4).U16(2, static_cast<uint32_t>(from)).U16(4, static_cast<uint32_t>(to));
    w.U16(6, static_cast<uint32_t>(moveCount));
    return std::move(w.Get());
}

std::vector<uint8_t> EnterMapServer(uint32_t aid, int charId, uint32_t loginId1, uint32_t time, int sex) {
    PacketWriter w(19);
    w.U16(0, 0x436).U32(2, aid).U32(6, static_cast<uint32_t>(charId)).U32(10, loginId1).U32(14, time);
    w.U8(18, static_cast<uint32_t>(sex));
    return std::move(w.Get());
}

} // namespace loginpkt

// Takes a non-const reference, so a builder's result has to be held in a named variable before it
// can be passed.
bool SendLoginPacket(std::vector<uint8_t>& bytes) {
    return CVelConnection::GetInstance().SendPacket(static_cast<int>(bytes.size()), bytes.data());
}
