/*
 * Gives access to the fields of the packed record byte by byte at their kLayout offsets, so
 * neither alignment nor the host's byte order matters.
 */
#include "mode/CharacterInfo.h"

CHARACTER_INFO g_curCharInfo;

int64_t CHARACTER_INFO::Get(Field f) const {
    const Layout l = kLayout[f];
    uint64_t v = 0;
    for (int i = l.size - 1; i >= 0; --i)
        v = (v << 8) | m_bytes[static_cast<size_t>(l.offset + i)];
    // The cast widens the sign: bytes FF FF in a 2-byte field give -1, while a 1-byte FF stays
    // 255.
    switch (l.size) {
    case 2:
        return static_cast<int16_t>(v);
    case 4:
        return static_cast<int32_t>(v);
    case 8:
        return static_cast<int64_t>(v);
    default:
        return static_cast<int64_t>(v);
    }
}

void CHARACTER_INFO::Set(Field f, int64_t value) {
    const Layout l = kLayout[f];
    uint64_t v = static_cast<uint64_t>(value);
    for (int i = 0; i < l.size && i < 8; ++i, v >>= 8)
        m_bytes[static_cast<size_t>(l.offset + i)] = static_cast<uint8_t>(v);
}

std::string CHARACTER_INFO::GetText(Field f) const {
    const Layout l = kLayout[f];
    const char* p = reinterpret_cast<const char*>(m_bytes.data() + l.offset);
    return std::string(p, strnlen(p, static_cast<size_t>(l.size)));
}

void CHARACTER_INFO::SetText(Field f, const std::string& text) {
    const Layout l = kLayout[f];
    uint8_t* p = m_bytes.data() + l.offset;
    std::memset(p, 0, static_cast<size_t>(l.size));
    // A text that fills the field leaves no closing zero, which is why GetText bounds its search
    // with strnlen.
    std::memcpy(p, text.data(), std::min(text.size(), static_cast<size_t>(l.size)));
}
