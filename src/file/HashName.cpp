#include "file/HashName.h"

size_t CHashName::Set(std::string_view text) {
    size_t n = text.size() < kMaxName ? text.size() : kMaxName;
    uint32_t h = 5381;
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        m_name[i] = c;
        // Bytes are taken as signed, as the archives' own tables were hashed.
        h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
    }
    m_name[n] = '\0';
    m_hash = h;
    return n;
}
