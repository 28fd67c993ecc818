#pragma once
/// An IPv4 address value: to and from dotted text, the private ranges, the local address.
#include <cstdint>
#include <string>
#include <vector>

class NIPAddr {
  public:
    /// The value of text that is not an address.
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    NIPAddr() = default;
    /// `value` is in network byte order, as the socket layer holds it.
    explicit NIPAddr(uint32_t value) : m_addr(value) {}
    /// Dotted text ("a.b.c.d", also the short forms and octal or hex parts); kNone when not valid.
    explicit NIPAddr(const char* text) { Set(text); }
    virtual ~NIPAddr() = default;

    void Set(uint32_t value) { m_addr = value; }
    void Set(const char* text) { m_addr = Parse(text); }
    uint32_t Get() const { return m_addr; }

    /// Dotted form in a buffer of the calling thread, valid until its next call.
    const char* GetString() const;
    /// Dotted form of a network-order value.
    static std::string ToString(uint32_t value);
    /// Network-order value of dotted text; kNone when the text is not an address.
    static uint32_t Parse(const char* text);

    /// Whether a network-order address lies in 10/8, 172.16/12 or 192.168/16 (bounds included).
    static bool IsPrivate(uint32_t address);
    /// The first local address that is public (which = 1) or private (which = 0), from the
    /// machine's interfaces in their order; 0 when none.
    static uint32_t GetLocalAddress(int which);
    /// The same choice over a given list of network-order addresses.
    static uint32_t ChooseAddress(const std::vector<uint32_t>& addresses, int which);

  private:
    uint32_t m_addr = 0;
};
