/*
 * Turns an item's stored numbers into the text shown for it, and packs them into tagged byte
 * records and back. The id is kept as decimal text and converted for each lookup in the item
 * tables, which supply names, slot counts and card texts. The four slots normally hold card ids,
 * but 254 or 255 in slot 0 marks a forged item, whose other slots carry element, strength and
 * maker id. GetDisplayName picks the case and calls pieces that append to one string, so call
 * order is word order. WriteState and ReadState share the record numbers and byte helpers at the
 * top.
 */
#include "data/tables/ItemRecord.h"

#include "data/DataHooks.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "data/tables/TableHooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A null text adds nothing and counts as 0 bytes, so table texts and messages can be passed on
// without a check.
size_t Append(std::string& out, const char* text) {
    if (!text)
        return 0;
    size_t n = std::strlen(text);
    out.append(text, n);
    return n;
}

// Card id 0 marks an empty slot; the card table also lists it (as "sorry"), so it is no card here.
bool HoldsCard(int id) { return id != 0 && IsCard(id); }

bool IsPetId(int id) { return (id >= 9000 && id <= 9999) || (id >= 10000 && id <= 10999); }

// One occurrence falls to the default and gives null, which callers read as "no word to add".
const char* MultipleWord(int occurrences) {
    switch (occurrences) {
    case 2:
        return GetMsgString(446);
    case 3:
        return GetMsgString(447);
    case 4:
        return GetMsgString(448);
    default:
        return nullptr;
    }
}

// Calls f(card, occurrences) once for each card the slots hold, in slot order, with the number of
// slots holding it: a name says "double" or "triple" once rather than naming the card again.
template <class F> void ForEachCard(const int32_t (&slots)[4], F f) {
    // Works on a copy, because duplicates are zeroed once counted and the record itself must stay
    // unchanged. Slots {4001, 4001, 0, 4002} give f(4001, 2) and then f(4002, 1).
    int cards[4] = {slots[0], slots[1], slots[2], slots[3]};
    for (int i = 0; i < 4; ++i) {
        if (cards[i] == 0)
            continue;
        int occurrences = 1;
        for (int j = i + 1; j < 4; ++j)
            if (cards[j] == cards[i]) {
                ++occurrences;
                cards[j] = 0;
            }
        f(cards[i], occurrences);
    }
}

// These numbers are the stored format: changing one makes existing state unreadable. The seven
// leading numbers are addressed as kType + i, so 283 to 289 must stay free of other uses.
enum : uint16_t {
    kBegin = 281,
    kEnd = 282,
    kType = 283, // 283 to 289: the seven leading numbers
    kCards = 290,
    kItemId = 291,
    kExtraName = 292,
    kIdentified = 293,
    kSecondFlag = 294,
    kRefine = 295,
    kValueA = 296,
    kValueB = 297,
    kViewValue = 298,
};

// A record is a 6-byte head, type in 2 bytes and payload length in 4, both low byte first, then
// the payload. The begin and end records pass a null payload with length 0.
void PutRecord(std::vector<uint8_t>& out, uint16_t type, const void* payload, uint32_t length) {
    const uint8_t head[6] = {uint8_t(type),        uint8_t(type >> 8),    uint8_t(length),
                             uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
    out.insert(out.end(), head, head + 6);
    const auto* p = static_cast<const uint8_t*>(payload);
    if (length)
        out.insert(out.end(), p, p + length);
}

// Negative values are widened with their sign and then cut to sizeof(T) bytes, so an int16_t of -2
// is stored as FE FF.
template <class T> void PutValue(std::vector<uint8_t>& out, uint16_t type, T v) {
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = uint8_t(static_cast<uint64_t>(v) >> (8 * i));
    PutRecord(out, type, bytes, sizeof(T));
}

// Little-endian value from at most sizeof(T) bytes of a payload (shorter payloads fill the low bytes).
template <class T> T GetValue(const uint8_t* p, size_t n) {
    // Missing high bytes stay 0 and no sign is extended: the two bytes FE FF read as int32_t give
    // 65534, but read as int16_t give -2. An empty payload gives 0.
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T) && i < n; ++i)
        v |= uint64_t(p[i]) << (8 * i);
    return static_cast<T>(v);
}

} // namespace

void CItemRecord::Assign(const CItemRecord& o) {
    if (this != &o)
        *this = o;
}

// The id text becomes empty too, so GetItemId then returns 0.
void CItemRecord::Clear() { *this = CItemRecord(); }

void CItemRecord::SetItemId(int id) { m_itemName = std::to_string(id); }
// Text that does not start with a number gives 0, the id under which LoadItemTables files its
// "Unknown Item" entry.
int CItemRecord::GetItemId() const { return std::atoi(m_itemName.c_str()); }

bool CItemRecord::SetExtraName(const std::string& text) {
    m_extraName = text.substr(0, kExtraNameMax);
    return !m_extraName.empty();
}

void CItemRecord::SetCard(int cardId, int slot) {
    if (slot >= 0 && slot < 4)
        m_slot[slot] = cardId;
}

// A packed value of 0x00050011 gives id 17 and value 5; halves from 0x8000 up turn negative.
// m_optionCount is not changed here, so the caller has to keep it in step.
void CItemRecord::SetOption(uint32_t packed, uint8_t param, int slot) {
    if (slot < 0 || slot >= 5)
        return;
    m_options[slot].id = static_cast<int16_t>(packed & 0xFFFF);
    m_options[slot].value = static_cast<int16_t>(packed >> 16);
    m_options[slot].param = param;
}

// Only the fields named here change. Count, refine level, slots and options keep their earlier
// values, so a reused record needs Clear first.
void CItemRecord::AssignFromListEntry(const ItemListEntry& e) {
    m_itemName = e.itemId;
    m_index = e.firstValue;
    m_price = e.price;
    m_realPrice = e.secondPrice;
    m_type = e.type;
    m_isIdentified = e.identified;
    // A first value of -1 means the entry is not listed; any other value, 0 included, sets the
    // flag.
    m_listed = e.firstValue != -1 ? 1 : 0;
}

void CItemRecord::AssignFromItemData(const ItemDataBlock& b) {
    m_index = b.index;
    m_count = b.count;
    m_price = b.price;
    m_realPrice = b.secondPrice;
    m_type = b.type;
    m_isIdentified = b.identified;
    m_refiningLevel = b.refine;
    for (int i = 0; i < 4; ++i)
        m_slot[i] = b.cards[i];
    m_itemName = b.itemId;
    // Only 0 to 5 options fit the arrays. A count outside that range is taken as 0 rather than cut
    // to 5, so none of the block's options are copied then.
    m_optionCount = (b.optionCount >= 6 || b.optionCount < 0) ? 0 : b.optionCount;
    for (int i = 0; i < m_optionCount; ++i)
        m_options[i] = b.options[i];
}

// These types get the refine level, card texts and slot count in GetDisplayName, and have all four
// slots searched by HasCards.
bool CItemRecord::IsEquipment() const {
    switch (m_type) {
    case 4:
    case 5:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 20:
        return true;
    default:
        return false;
    }
}

// Once this is true, slot 1 holds element and strength and slots 2 and 3 the maker's id, so they
// must not be read as cards.
bool CItemRecord::IsForged() const { return m_slot[0] == 254 || m_slot[0] == 255; }
bool CItemRecord::IsPetItem() const { return IsPetId(GetItemId()); }
bool CItemRecord::IsForgeAddition() const {
    int id = GetItemId();
    return id == 1000 || (id >= 994 && id <= 997);
}
bool CItemRecord::IsForgeElementItem() const {
    int id = GetItemId();
    return id >= 994 && id <= 997;
}
bool CItemRecord::IsIdFrom501To599() const {
    int id = GetItemId();
    return id > 500 && id < 600;
}

bool CItemRecord::HasCards() const {
    if (IsPetItem())
        return HoldsCard(m_slot[0]);
    // Forged equipment is kept out of the full search because its slots 1 to 3 are packed data
    // that could equal a card id by chance. It falls through to the check of slot 0 alone, as do
    // items that are not equipment.
    if (IsEquipment() && !IsForged()) {
        for (int s : m_slot)
            if (HoldsCard(s))
                return true;
        return false;
    }
    return HoldsCard(m_slot[0]);
}

size_t CItemRecord::GetBaseName(std::string& out) const {
    const ITEM_DESC& d = FindItemDesc(GetItemId());
    // An item without a name shows as a single blank, whereas GetUnidentifiedName adds nothing in
    // that case.
    return Append(out, d.identifiedName ? d.identifiedName : " ");
}

size_t CItemRecord::GetUnidentifiedName(std::string& out) const {
    return Append(out, FindItemDesc(GetItemId()).unidentifiedName);
}

// Writes "+0 " for level 0 as well, so GetDisplayName checks the level before calling. The
// trailing blank separates it from the next piece.
size_t CItemRecord::FormatRefine(std::string& out) const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "+%d ", m_refiningLevel);
    return Append(out, buf);
}

size_t CItemRecord::FormatSlotCount(std::string& out) const {
    // The number comes from the item's table entry, not from how many of the record's slots are
    // filled.
    int slots = GetSlotCount();
    if (slots <= 0)
        return 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, " [%d]", slots);
    return Append(out, buf);
}

size_t CItemRecord::GetCardPrefixes(std::string& out) const {
    const size_t start = out.size();
    ForEachCard(m_slot, [&](int card, int occurrences) {
        const char* prefix = FindCardNameEntry(card).prefix;
        // Null means the table gives no prefix. Empty means LoadItemTables moved the text to the
        // suffix, so the card is named by GetCardSuffixes instead.
        if (!prefix || !*prefix)
            return;
        if (const char* word = MultipleWord(occurrences)) {
            Append(out, word);
            out += ' ';
        }
        Append(out, prefix);
        out += ' ';
    });
    return out.size() - start;
}

size_t CItemRecord::GetCardSuffixes(std::string& out) const {
    const size_t start = out.size();
    ForEachCard(m_slot, [&](int card, int occurrences) {
        const char* suffix = FindCardNameEntry(card).suffix;
        if (!suffix || !*suffix)
            return;
        // Blanks go in front here, since the suffix follows the item name, and the multiple word
        // comes after the suffix instead of before it.
        out += ' ';
        Append(out, suffix);
        if (const char* word = MultipleWord(occurrences)) {
            out += ' ';
            Append(out, word);
        }
    });
    return out.size() - start;
}

size_t CItemRecord::GetForgedElementText(std::string& out) const {
    // Slot 1 packs two values: the low byte is the element and the next byte the strength. 0x0A03
    // is element 3 (message 451) with strength 10 (message 460).
    switch (m_slot[1] & 0xFF) {
    case 0: {
        int id = GetItemId();
        return Append(out, GetMsgString(id == 2634 || id == 2635 ? 2976 : 450));
    }
    case 1:
        return Append(out, GetMsgString(452));
    case 2:
        return Append(out, GetMsgString(454));
    case 3:
        return Append(out, GetMsgString(451));
    case 4:
        return Append(out, GetMsgString(453));
    default:
        return 0;
    }
}

size_t CItemRecord::GetForgedStrengthText(std::string& out) const {
    switch ((m_slot[1] >> 8) & 0xFF) {
    case 5:
        return Append(out, GetMsgString(459));
    case 10:
        return Append(out, GetMsgString(460));
    case 15:
        return Append(out, GetMsgString(461));
    default:
        return 0;
    }
}

size_t CItemRecord::GetCreatorName(std::string& out, bool* known) const {
    // The maker's id is split into 16-bit halves, low in slot 2 and high in slot 3: 18928 and 2
    // give 2 * 65536 + 18928 = 150000. The mask keeps the upper bits of a negative slot 2 from
    // spilling into the high half.
    const uint32_t charId =
        (static_cast<uint32_t>(m_slot[2]) & 0xFFFF) | (static_cast<uint32_t>(m_slot[3]) << 16);
    std::string name;
    auto& hook = GetTableHooks().charName;
    // An unset hook, a failed lookup and an empty name all count as unknown and lead to message
    // 581.
    const bool found = hook && hook(charId, name) && !name.empty();
    if (known)
        *known = found;
    if (found)
        return Append(out, name.c_str());
    return Append(out, GetMsgString(581));
}

size_t CItemRecord::GetPetPrefix(std::string& out) const { return Append(out, GetMsgString(756)); }

// The cases are tested from special to general and the first match returns, so their order
// matters. An unidentified item must come first, or its real name, cards or maker would show.
std::string CItemRecord::GetDisplayName() const {
    std::string s;
    if (!m_isIdentified) {
        GetUnidentifiedName(s);
        return s;
    }
    if (IsPetItem() && m_slot[3] == 1) {
        GetPetPrefix(s);
        GetBaseName(s);
        return s;
    }
    const int service = DataServiceType();
    // Tested before the equipment check, so it also covers other item types. Slot 1 is 0 here,
    // which means element 0 and no strength, so the strength text is left out.
    if (m_slot[0] == 254 && m_slot[1] == 0) {
        if (m_refiningLevel != 0)
            FormatRefine(s);
        // The service type only decides the word order. No blanks are put between these pieces, so
        // any spacing has to come from the message texts.
        if (service == 12 || service == 14) {
            GetBaseName(s);
            GetForgedElementText(s);
            GetCreatorName(s);
        } else {
            GetCreatorName(s);
            GetForgedElementText(s);
            GetBaseName(s);
        }
        return s;
    }
    if (IsEquipment()) {
        if (m_refiningLevel != 0)
            FormatRefine(s);
        // Cards win over the forged layout: forged equipment gets here only if its slot 0 value is
        // itself listed as a card.
        if (HasCards()) {
            GetCardPrefixes(s);
            GetBaseName(s);
            GetCardSuffixes(s);
            FormatSlotCount(s);
        } else if (IsForged()) {
            if (service == 12) {
                GetBaseName(s);
                GetForgedElementText(s);
                GetForgedStrengthText(s);
                GetCreatorName(s);
            } else if (service == 14) {
                GetForgedStrengthText(s);
                GetBaseName(s);
                GetForgedElementText(s);
                GetCreatorName(s);
            } else {
                GetForgedStrengthText(s);
                GetCreatorName(s);
                GetForgedElementText(s);
                GetBaseName(s);
            }
        } else {
            GetBaseName(s);
            FormatSlotCount(s);
        }
        return s;
    }
    GetBaseName(s);
    return s;
}

uint32_t CItemRecord::GetNameColour() const {
    if (!HasCards())
        return 0;
    // Counts cards sitting at or beyond the item's regular slots. With 2 regular slots and cards
    // in slots 0 and 2, only slot 2 counts, giving 0xADFF2F. At most four can count, which fits
    // the five colours.
    const int slots = GetSlotCount();
    int extra = 0;
    for (int i = 0; i < 4; ++i)
        if (i >= slots && HoldsCard(m_slot[i]))
            ++extra;
    static const uint32_t kColours[5] = {0, 0xADFF2F, 0x00BFFF, 0xFFA500, 0x9400D3};
    return kColours[extra];
}

const char* CItemRecord::GetResName() const {
    const ITEM_DESC& d = FindItemDesc(GetItemId());
    return m_isIdentified ? d.identifiedResName : d.unidentifiedResName;
}

// The reference leads into the item tables, so it must not be kept across a reload or clearing of
// them.
const std::vector<const char*>& CItemRecord::GetDescription() const {
    const ITEM_DESC& d = FindItemDesc(GetItemId());
    return m_isIdentified ? d.identifiedDesc : d.unidentifiedDesc;
}

int CItemRecord::GetSlotCount() const { return FindItemDesc(GetItemId()).slotCount; }

// Takes 172 bytes plus the extra name. Options, merge flags, list values and the listed flag are
// not written, so a reader keeps whatever it held for them.
void CItemRecord::WriteState(std::vector<uint8_t>& out) const {
    PutRecord(out, kBegin, nullptr, 0);
    const int32_t leading[7] = {m_type, m_location, m_index, m_wearLocation, m_count, m_price, m_realPrice};
    for (int i = 0; i < 7; ++i)
        PutValue<int32_t>(out, uint16_t(kType + i), leading[i]);
    uint8_t cards[16];
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            cards[i * 4 + b] = uint8_t(static_cast<uint32_t>(m_slot[i]) >> (8 * b));
    PutRecord(out, kCards, cards, 16);
    PutValue<int32_t>(out, kItemId, GetItemId());
    PutRecord(out, kExtraName, m_extraName.data(), static_cast<uint32_t>(m_extraName.size()));
    PutValue<uint8_t>(out, kIdentified, m_isIdentified);
    PutValue<uint8_t>(out, kSecondFlag, m_isDamaged);
    PutValue<int32_t>(out, kRefine, m_refiningLevel);
    PutValue<int16_t>(out, kValueA, m_valueA);
    PutValue<int32_t>(out, kValueB, m_valueB);
    PutValue<int32_t>(out, kViewValue, m_viewValue);
    PutRecord(out, kEnd, nullptr, 0);
}

int CItemRecord::ReadState(std::span<const uint8_t> range) {
    const size_t n = range.size();
    if (n < 6 || GetValue<uint16_t>(range.data(), 2) != kBegin)
        return -1;
    // Skips any payload the begin record may have, though WriteState gives it none.
    size_t pos = 6 + GetValue<uint32_t>(range.data() + 2, 4);
    if (pos > n)
        return static_cast<int>(n);
    // Fields without a record in the range keep their old values, so Clear the item first for an
    // exact restore. Fewer than 6 bytes left cannot hold a head and end the loop.
    while (pos + 6 <= n) {
        const uint16_t type = GetValue<uint16_t>(range.data() + pos, 2);
        const uint32_t len = GetValue<uint32_t>(range.data() + pos + 2, 4);
        pos += 6;
        if (type == kEnd)
            return static_cast<int>(pos);
        const size_t avail = n - pos;
        const size_t take = len < avail ? len : avail; // a record cut by the range's end
        const uint8_t* p = range.data() + pos;
        // Must list the fields in the same order as the array in WriteState, since a record's type
        // is the only link to its field.
        int32_t* leading[7] = {&m_type,  &m_location, &m_index,    &m_wearLocation,
                               &m_count, &m_price,    &m_realPrice};
        if (type >= kType && type < kType + 7) {
            *leading[type - kType] = GetValue<int32_t>(p, take);
        } else if (type == kCards) {
            // A short payload fills what it can: 10 bytes give slots 0 and 1 whole, slot 2 from
            // two bytes, and 0 for slot 3.
            for (int i = 0; i < 4; ++i)
                m_slot[i] = take > size_t(i) * 4 ? GetValue<int32_t>(p + i * 4, take - size_t(i) * 4) : 0;
        } else if (type == kItemId) {
            SetItemId(GetValue<int32_t>(p, take));
        } else if (type == kExtraName) {
            std::string text(reinterpret_cast<const char*>(p), take);
            text.resize(std::strlen(text.c_str())); // up to a stray terminator
            SetExtraName(text);
        } else if (type == kIdentified) {
            m_isIdentified = GetValue<uint8_t>(p, take);
        } else if (type == kSecondFlag) {
            m_isDamaged = GetValue<uint8_t>(p, take);
        } else if (type == kRefine) {
            m_refiningLevel = GetValue<int32_t>(p, take);
        } else if (type == kValueA) {
            m_valueA = GetValue<int16_t>(p, take);
        } else if (type == kValueB) {
            m_valueB = GetValue<int32_t>(p, take);
        } else if (type == kViewValue) {
            m_viewValue = GetValue<int32_t>(p, take);
        }
        // The part of a cut record that was present has already been stored above; nothing can
        // follow it.
        if (len > avail)
            return static_cast<int>(n);
        // Moving on by the stored length also steps over record types not known here.
        pos += len;
    }
    return static_cast<int>(n);
}
