#pragma once
/// The packets the login mode and the character windows send to the account and character
/// servers, each assembled field by field at its wire offsets (little-endian, packed).
#include <cstdint>
#include <string>
#include <vector>

class CHARACTER_INFO;

/// A packet of a fixed length being filled in at offsets; writes past its end are dropped.
class PacketWriter {
  public:
    explicit PacketWriter(size_t length) : m_bytes(length, 0) {}
    PacketWriter& U8(size_t at, uint32_t v);
    PacketWriter& U16(size_t at, uint32_t v);
    PacketWriter& U32(size_t at, uint32_t v);
    /// At most `size` bytes of the text; a shorter text leaves the rest zero.
    PacketWriter& Text(size_t at, size_t size, const std::string& text);
    PacketWriter& Bytes(size_t at, const void* data, size_t size);
    std::vector<uint8_t>& Get() { return m_bytes; }

  private:
    std::vector<uint8_t> m_bytes;
};

namespace loginpkt {

std::vector<uint8_t> AccountLogin(uint32_t version, const std::string& userId, const std::string& password,
                                  int serviceType, int clientType); // 0x64
std::vector<uint8_t> LauncherLogin(uint32_t version, int clientType, const std::string& account,
                                   const std::string& mac, const std::string& localIp,
                                   const std::string& token); // 0x825
std::vector<uint8_t> PasswordKeyRequest();                    // 0x1db
/// 0x1dd, 0x1fa or 0x27c by service type; the digest of key and password.
std::vector<uint8_t> DigestLogin(int serviceType, uint32_t version, const std::string& userId,
                                 const uint8_t digest[16], int clientType, int connectionIndex, bool pcFlag);
/// MD5 of the key followed by the password (or the password first with `passwordFirst`).
void LoginDigest(const uint8_t* key, size_t keyLength, const std::string& password, bool passwordFirst,
                 uint8_t out[16]);
std::vector<uint8_t> BillingAnswer();                                                              // 0x1bf
std::vector<uint8_t> EnterCharServer(uint32_t aid, uint32_t loginId1, uint32_t loginId2, int sex); // 0x65
std::vector<uint8_t> SelectChar(int slot);                                                         // 0x66
std::vector<uint8_t> MakeChar(const CHARACTER_INFO& info);                                         // 0xa39
std::vector<uint8_t> DeleteChar(int serviceType, int charId, const std::string& confirm); // 0x829 / 0x1fb
std::vector<uint8_t> KeepAlive(uint32_t aid);                                             // 0x187
std::vector<uint8_t> ConfirmRename(int charId);                                           // 0x28f
std::vector<uint8_t> NextCharPage();                                                      // 0x9a1
std::vector<uint8_t> ChooseMap(int slot, int mapIndex);                                   // 0x841
std::vector<uint8_t> ReserveDelete(int charId);                                           // 0x827
std::vector<uint8_t> CancelDelete(int charId);                                            // 0x82b
std::vector<uint8_t> SecondPasswordOn(uint32_t aid);                                      // 0x8c5
std::vector<uint8_t> MoveSlot(int from, int to, int moveCount);                           // 0x8d4
std::vector<uint8_t> EnterMapServer(uint32_t aid, int charId, uint32_t loginId1, uint32_t time,
                                    int sex); // 0x436

} // namespace loginpkt

/// Sends a built packet on the client's connection.
bool SendLoginPacket(std::vector<uint8_t>& bytes);
