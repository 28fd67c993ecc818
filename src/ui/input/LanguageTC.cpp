/*
 * Remembers the phonetic keys behind the current composition and turns them into Big5 symbols for
 * display. The constructor spreads a small key table over an array indexed by virtual key, which
 * KeyClass and GetKeyStrokeText read. OnChar collects keys in m_typedKeys, at most one per class;
 * the base class's message handling then calls the overrides here, which trim the list when the
 * composition changes and empty it when it ends.
 */
#include "ui/input/Language.h"

#include "platform/window/Input.h"

#include <algorithm>
#include <cstring>

namespace {
/// The standard Zhuyin keyboard: key, class (0 initial, 1 medial, 2 final, 3 tone), Big5 symbol.
struct PhoneticEntry {
    int key;
    uint8_t keyClass;
    uint8_t lead, trail;
};
// Keys must stay below 256 and classes within 0 to 3: the constructor indexes by key unchecked,
// and the class picks a two-byte slot in GetKeyStrokeText.
constexpr PhoneticEntry kZhuyin[] = {
    {'1', 0, 0xA3, 0x74},  {'2', 0, 0xA3, 0x78},  {'3', 3, 0xA3, 0xBE},  {'4', 3, 0xA3, 0xBF},
    {'5', 0, 0xA3, 0xA4},  {'6', 3, 0xA3, 0xBD},  {'7', 3, 0xA3, 0xBB},  {'8', 2, 0xA3, 0xAB},
    {'9', 2, 0xA3, 0xAF},  {'0', 2, 0xA3, 0xB3},  {'A', 0, 0xA3, 0x76},  {'B', 0, 0xA3, 0xA7},
    {'C', 0, 0xA3, 0x7E},  {'D', 0, 0xA3, 0x7D},  {'E', 0, 0xA3, 0x7C},  {'F', 0, 0xA3, 0xA2},
    {'G', 0, 0xA3, 0xA6},  {'H', 0, 0xA3, 0xA9},  {'I', 2, 0xA3, 0xAC},  {'J', 1, 0xA3, 0xB9},
    {'K', 2, 0xA3, 0xAD},  {'L', 2, 0xA3, 0xB1},  {'M', 1, 0xA3, 0xBA},  {'N', 0, 0xA3, 0xAA},
    {'O', 2, 0xA3, 0xB0},  {'P', 2, 0xA3, 0xB4},  {'Q', 0, 0xA3, 0x75},  {'R', 0, 0xA3, 0xA1},
    {'S', 0, 0xA3, 0x7A},  {'T', 0, 0xA3, 0xA5},  {'U', 1, 0xA3, 0xB8},  {'V', 0, 0xA3, 0xA3},
    {'W', 0, 0xA3, 0x79},  {'X', 0, 0xA3, 0x7B},  {'Y', 0, 0xA3, 0xA8},  {'Z', 0, 0xA3, 0x77},
    {0xBD, 2, 0xA3, 0xB7}, {0xBA, 2, 0xA3, 0xB5}, {0xBC, 2, 0xA3, 0xAE}, {0xBE, 2, 0xA3, 0xB2},
    {0xBF, 2, 0xA3, 0xB6},
};
// Must equal the default keyClass of PhoneticKey, which keys missing from the table keep.
constexpr int kNotPhonetic = 4;
} // namespace

CLanguageTC::CLanguageTC() {
    for (const auto& e : kZhuyin) {
        PhoneticKey& k = m_phoneticKeys[e.key];
        k.keyClass = e.keyClass;
        k.symbol[0] = static_cast<char>(e.lead);
        k.symbol[1] = static_cast<char>(e.trail);
    }
}

CLanguageTC::~CLanguageTC() = default;

int CLanguageTC::KeyClass(int key) const {
    // The table covers the 256 virtual keys; anything beyond is no phonetic key.
    if (key < 0 || key > 255)
        return kNotPhonetic;
    return m_phoneticKeys[key].keyClass;
}

// A new key replaces the earlier one of its class: '1' followed by 'Q', both class 0, leaves only
// 'Q'. Non-phonetic keys count as one class too.
void CLanguageTC::OnChar(int key) {
    if (key == plat::VK_BACK) {
        if (!m_typedKeys.empty())
            m_typedKeys.pop_back();
        return;
    }
    const int cls = KeyClass(key);
    auto same =
        std::find_if(m_typedKeys.begin(), m_typedKeys.end(), [&](int k) { return KeyClass(k) == cls; });
    if (same != m_typedKeys.end())
        m_typedKeys.erase(same);
    // Appending keeps the newest key last, which OnCompositionChanged relies on.
    m_typedKeys.push_back(key);
}

const char* CLanguageTC::GetKeyStrokeText() {
    char slots[8] = {};
    for (int key : m_typedKeys) {
        const int cls = KeyClass(key);
        // This also guards the array access below, since KeyClass gives 4 for keys outside 0 to
        // 255.
        if (cls >= kNotPhonetic)
            continue;
        std::memcpy(slots + 2 * cls, m_phoneticKeys[key].symbol, 2);
    }
    // All 8 bytes are stored, zeros included, so each class keeps its place: with only 'U' typed,
    // bytes 0 and 1 are zero and its symbol is at 2 and 3.
    m_keyStrokeText.assign(slots, sizeof slots);
    return m_keyStrokeText.c_str();
}

// Counts keys, not bytes; a lone non-phonetic key counts as nothing.
int CLanguageTC::GetKeyStrokeLength() {
    if (m_typedKeys.size() == 1 && KeyClass(m_typedKeys[0]) == kNotPhonetic)
        return 0;
    return static_cast<int>(m_typedKeys.size());
}

// Keeps only the newest key, and only if it is phonetic: '1', 'U', '4' becomes just '4'.
void CLanguageTC::OnCompositionChanged() {
    if (m_typedKeys.empty())
        return;
    const int last = m_typedKeys.back();
    m_typedKeys.clear();
    if (KeyClass(last) != kNotPhonetic)
        m_typedKeys.push_back(last);
}

void CLanguageTC::OnEndComposition() { m_typedKeys.clear(); }

void CLanguageTC::ReadCompositionString() {
    CLanguage::ReadCompositionString();
    // A composition ending in "?" and a zero loses both; shorter ones have no two bytes to test.
    const size_t n = m_composition.size();
    if (n >= 2 && m_composition[n - 2] == '?' && m_composition[n - 1] == '\0')
        m_composition.resize(n - 2);
}
