#pragma once
/// The key of archive entries and cached resources: a file name lower-cased (ASCII letters only)
/// with a 32-bit hash, compared hash first and then byte by byte.
#include <cstdint>
#include <cstring>
#include <string_view>

class CHashName {
  public:
    /// Longest name a key holds; longer names do not fit and are refused by its users.
    static constexpr size_t kMaxName = 251;

    CHashName() { Set(""); }
    explicit CHashName(const char* text) { Set(text); }
    explicit CHashName(std::string_view text) { Set(text); }

    /// Copies and lower-cases the text (cut to kMaxName) and hashes it; returns the length kept.
    size_t Set(std::string_view text);
    size_t Set(const char* text) { return Set(std::string_view(text ? text : "")); }

    const char* GetName() const { return m_name; }
    uint32_t GetHash() const { return m_hash; }
    /// True when a text is short enough to be a key without being cut.
    static bool Fits(std::string_view text) { return text.size() <= kMaxName; }

    bool operator<(const CHashName& o) const {
        if (m_hash != o.m_hash)
            return m_hash < o.m_hash;
        return std::strcmp(m_name, o.m_name) < 0;
    }
    bool operator==(const CHashName& o) const {
        return m_hash == o.m_hash && std::strcmp(m_name, o.m_name) == 0;
    }
    bool operator!=(const CHashName& o) const { return !(*this == o); }

    uint32_t m_hash;
    char m_name[kMaxName + 1];
};
