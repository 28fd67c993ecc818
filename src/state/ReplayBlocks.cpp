// The game state's replay snapshot blocks: each block one field table that its writer and its
// reader both walk, plus the list records of items and the shortcut slots.
#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "state/GameState.h"
#include "ui/windows/frame/StateRecord.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace {

using Bytes = std::vector<uint8_t>;

/// A member of a block: an integer of its width, or a run of bytes (a fixed character field).
struct BlockField {
    uint16_t id;
    enum Kind { Int, Raw } kind;
    void* member;
    uint32_t width;
};

template <class T> BlockField IntField(uint16_t id, T& member) {
    static_assert(std::is_integral_v<T>);
    return {id, BlockField::Int, &member, sizeof(T)};
}

void EncodeInt(const BlockField& f, uint8_t* out) {
    uint64_t v = 0;
    switch (f.width) {
    case 1:
        v = *static_cast<uint8_t*>(f.member);
        break;
    case 2:
        v = *static_cast<uint16_t*>(f.member);
        break;
    case 4:
        v = *static_cast<uint32_t*>(f.member);
        break;
    default:
        v = *static_cast<uint64_t*>(f.member);
        break;
    }
    for (uint32_t i = 0; i < f.width; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

void DecodeInt(const BlockField& f, const uint8_t* in) {
    uint64_t v = 0;
    for (uint32_t i = 0; i < f.width; ++i)
        v |= uint64_t(in[i]) << (8 * i);
    switch (f.width) {
    case 1:
        *static_cast<uint8_t*>(f.member) = static_cast<uint8_t>(v);
        break;
    case 2:
        *static_cast<uint16_t*>(f.member) = static_cast<uint16_t>(v);
        break;
    case 4:
        *static_cast<uint32_t*>(f.member) = static_cast<uint32_t>(v);
        break;
    default:
        *static_cast<uint64_t*>(f.member) = v;
        break;
    }
}

void AppendField(Bytes& out, const BlockField& f) {
    if (f.kind == BlockField::Raw) {
        AppendStateRecord(out, MakeStateRecord(f.id, f.member, f.width));
        return;
    }
    uint8_t word[8];
    EncodeInt(f, word);
    AppendStateRecord(out, MakeStateRecord(f.id, word, f.width));
}

/// Copies a record's payload into its member: at most the member's width, and a shorter payload
/// over the member's low bytes as the raw copy it stands for.
void ReadField(const BlockField& f, const uint8_t* payload, uint32_t length) {
    const uint32_t n = std::min(length, f.width);
    if (f.kind == BlockField::Raw) {
        std::memcpy(f.member, payload, n);
        return;
    }
    uint8_t word[8];
    EncodeInt(f, word);
    std::memcpy(word, payload, n);
    DecodeInt(f, word);
}

Bytes WriteBlock(uint16_t begin, uint16_t end, std::span<const BlockField> fields) {
    Bytes out = MakeStateRecord(begin, nullptr, 0);
    for (const BlockField& f : fields)
        AppendField(out, f);
    AppendStateRecord(out, MakeStateRecord(end, nullptr, 0));
    return out;
}

/// Walks a block: known ids go to their member or to `special`, others are skipped. -1 for an
/// empty block or another begin id; else the position after the end record (or the end reached).
template <class Special>
int ReadBlock(std::span<const uint8_t> block, uint16_t begin, uint16_t end,
              std::span<const BlockField> fields, Special&& special) {
    CStateRecordReader reader(block.data(), block.size());
    SStateRecordHeader h;
    const uint8_t* payload = nullptr;
    if (!reader.Next(h, payload) || h.type != begin)
        return -1;
    while (reader.Next(h, payload)) {
        if (h.type == end)
            return static_cast<int>(reader.Offset());
        const auto f =
            std::find_if(fields.begin(), fields.end(), [&](const BlockField& x) { return x.id == h.type; });
        if (f != fields.end())
            ReadField(*f, payload, h.length);
        else
            special(h.type, std::span<const uint8_t>(payload, h.length));
    }
    return static_cast<int>(reader.Offset());
}

constexpr uint16_t kStatusBegin = 1000, kStatusEnd = 1001;
constexpr uint16_t kItemBegin = 4500, kItemEnd = 4501, kItemEndAlso = 4703;
constexpr uint16_t kQuestBegin = 3500, kQuestEnd = 3501;
constexpr uint16_t kPartyBegin = 4000, kPartyEnd = 4001;
constexpr uint16_t kEntryQueueBegin = 6500, kEntryQueueEnd = 6501;
constexpr uint16_t kCompanionBegin = 5000, kCompanionEnd = 5001;
constexpr uint16_t kShortcutBegin = 7000, kShortcutEnd = 7001;
/// Texts read back are cut to the buffer the reader fills (259 characters and a zero).
constexpr size_t kTextMax = 259;
/// The companions' names are fixed 32-byte fields in the block.
constexpr uint32_t kCompanionNameSize = 32;

std::string TextOf(std::span<const uint8_t> bytes, size_t max) {
    const size_t n = std::min(bytes.size(), max);
    const auto* p = reinterpret_cast<const char*>(bytes.data());
    return std::string(p, strnlen(p, n));
}

Bytes NameField(const std::string& name) {
    Bytes b(kCompanionNameSize, 0);
    std::memcpy(b.data(), name.data(), std::min<size_t>(name.size(), kCompanionNameSize - 1));
    return b;
}

std::vector<BlockField> StatusFields(CGameState& g) {
    return {IntField(1010, g.m_accountId), IntField(1011, g.m_charId), IntField(1014, g.m_job),
            IntField(1051, g.m_money)};
}

/// The thirteen item lists and six slot arrays of block 8, in record order.
std::array<ItemList*, 13> ItemLists(CGameState& g) {
    return {&g.m_inventoryList,     &g.m_npcShopList, &g.m_purchaseList, &g.m_unusedList,
            &g.m_sellList,          &g.m_storageList, &g.m_cartList,     &g.m_shopItemList,
            &g.m_shopCandidateList, &g.m_myShopList,  &g.m_shopBuyList,  &g.m_shopSetupList,
            &g.m_shopBuyRequestList};
}
std::array<ItemSlots*, 6> ItemSlotArrays(CGameState& g) {
    return {&g.m_equipSlots,    &g.m_viewedEquipSlots,  &g.m_extraEquipSlots, &g.m_viewedExtraEquipSlots,
            &g.m_exchangeSlots, &g.m_exchangeOtherSlots};
}

/// Elements appended to a list until the bytes are used up. An element that does not parse, or
/// parses from nothing, ends the list: the rest of the payload cannot be told apart. The bytes used.
template <class T, class Parse>
int ReadElements(std::list<T>& list, std::span<const uint8_t> bytes, Parse parse) {
    size_t pos = 0;
    while (pos < bytes.size()) {
        T element;
        const int used = parse(element, bytes.subspan(pos));
        if (used <= 0)
            break;
        list.push_back(std::move(element));
        pos += static_cast<size_t>(used);
    }
    return static_cast<int>(pos);
}

} // namespace

// ---- list records

int CGameState::ReadItemList(ItemList& list, std::span<const uint8_t> bytes) {
    return ReadElements(list, bytes,
                        [](CItemRecord& item, std::span<const uint8_t> b) { return item.ReadState(b); });
}

int CGameState::ReadItemSlots(ItemSlots& slots, std::span<const uint8_t> bytes) {
    size_t pos = 0;
    for (CItemRecord& slot : slots) {
        if (pos >= bytes.size())
            break;
        CItemRecord item;
        const int used = item.ReadState(bytes.subspan(pos));
        if (used <= 0)
            break;
        slot.Assign(item);
        pos += static_cast<size_t>(used);
    }
    return static_cast<int>(pos);
}

// ---- block 3: identity and status values

std::vector<uint8_t> CGameState::MakeStatusBlock() {
    return WriteBlock(kStatusBegin, kStatusEnd, StatusFields(*this));
}

int CGameState::ReadStatusBlock(const std::vector<uint8_t>& block) {
    return ReadBlock(block, kStatusBegin, kStatusEnd, StatusFields(*this),
                     [](uint16_t, std::span<const uint8_t>) {});
}

// ---- block 6: the renewed-quest manager's ongoing quests

std::vector<uint8_t> CGameState::MakeQuestBlock() {
    const CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    if (!quests)
        return {};
    Bytes snapshot(quests->GetOngoingSnapshotSize());
    quests->WriteOngoingSnapshot(snapshot.data());
    Bytes out = MakeStateRecord(kQuestBegin, nullptr, 0);
    AppendStateRecord(out, MakeStateRecordFromVector(3510, snapshot));
    AppendStateRecord(out, MakeStateRecord(kQuestEnd, nullptr, 0));
    return out;
}

int CGameState::ReadQuestBlock(const std::vector<uint8_t>& block) {
    return ReadBlock(block, kQuestBegin, kQuestEnd, {}, [](uint16_t id, std::span<const uint8_t> bytes) {
        CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
        if (id != 3510 || !quests)
            return;
        quests->ClearOngoing();
        quests->ReadOngoingSnapshot(bytes.data(), bytes.size());
    });
}

// ---- block 12: the entry queue

std::vector<uint8_t> CGameState::MakeEntryQueueBlock() {
    const CEntryQueueMgr* q = CEntryQueueMgr::GetInstance();
    if (!q)
        return {};
    Bytes out = MakeStateRecord(kEntryQueueBegin, nullptr, 0);
    if (q->selectedQueue)
        AppendField(out, IntField(6511, q->selectedQueue->id));
    uint8_t applied = q->isApplied ? 1 : 0;
    AppendField(out, IntField(6512, applied));
    for (const auto& [id, name] :
         {std::pair{uint16_t(6513), q->queueName}, std::pair{uint16_t(6514), q->noticeName}})
        if (const uint32_t n = static_cast<uint32_t>(strnlen(name, sizeof q->queueName)))
            AppendStateRecord(out, MakeStateRecord(id, name, n));
    // The queue window (157) and the waiting window (209) add 6515 to 6518 and 6516 once they are
    // built; until then they are as closed windows, whose records are left out.
    AppendStateRecord(out, MakeStateRecord(kEntryQueueEnd, nullptr, 0));
    return out;
}

int CGameState::ReadEntryQueueBlock(const std::vector<uint8_t>& block) {
    CEntryQueueMgr* q = CEntryQueueMgr::GetInstance();
    return ReadBlock(
        block, kEntryQueueBegin, kEntryQueueEnd, {}, [&](uint16_t id, std::span<const uint8_t> bytes) {
            if (!q)
                return;
            if (id == 6511) {
                int32_t queueId = 0;
                ReadField(IntField(6511, queueId), bytes.data(), static_cast<uint32_t>(bytes.size()));
                auto e = g_entryQueueList.find(queueId);
                if (e != g_entryQueueList.end())
                    q->selectedQueue = e->second.get();
            } else if (id == 6512) {
                q->isApplied = !bytes.empty() && bytes[0] != 0;
            } else if (id == 6513 || id == 6514) {
                // The name keeps a terminating zero inside its 24 bytes.
                char name[CEntryQueueMgr::kNameSize] = {};
                std::memcpy(name, bytes.data(), std::min(bytes.size(), sizeof name - 1));
                if (id == 6513)
                    q->SetQueueName(name);
                else
                    q->SetNoticeName(name);
            }
        });
}

// ---- block 7: party and friends

int CGameState::ReadPartyMemberRecord(CPartyMemberInfo& member, std::span<const uint8_t> bytes) {
    const BlockField fields[] = {IntField(253, member.m_bValid),   IntField(254, member.m_accountId),
                                 IntField(255, member.m_charId),   IntField(258, member.m_nRole),
                                 IntField(259, member.m_bOffline), IntField(260, member.m_color)};
    return ReadBlock(bytes, 251, 252, fields, [&](uint16_t id, std::span<const uint8_t> text) {
        if (id == 256)
            member.m_strName = TextOf(text, kTextMax);
        else if (id == 257)
            member.m_strMapName = TextOf(text, kTextMax);
    });
}

int CGameState::ReadMemberList(std::list<CPartyMemberInfo>& list, std::span<const uint8_t> bytes) {
    return ReadElements(list, bytes, &ReadPartyMemberRecord);
}

std::vector<uint8_t> CGameState::MakePartyBlock() {
    Bytes out = MakeStateRecord(kPartyBegin, nullptr, 0);
    AppendStateRecord(out,
                      MakeStateRecord(4013, m_partyName.data(), static_cast<uint32_t>(m_partyName.size())));
    for (const auto& [id, list] :
         {std::pair{uint16_t(4015), &m_partyList}, std::pair{uint16_t(4016), &m_friendList}}) {
        Bytes payload;
        for (const CPartyMemberInfo& m : *list)
            MakePartyMemberStateRecords(payload, m);
        AppendStateRecord(out, MakeStateRecordFromVector(id, payload));
    }
    AppendStateRecord(out, MakeStateRecord(kPartyEnd, nullptr, 0));
    return out;
}

int CGameState::ReadPartyBlock(const std::vector<uint8_t>& block) {
    return ReadBlock(block, kPartyBegin, kPartyEnd, {}, [&](uint16_t id, std::span<const uint8_t> bytes) {
        if (id == 4013)
            m_partyName = TextOf(bytes, kTextMax);
        else if (id == 4015)
            ReadMemberList(m_partyList, bytes);
        else if (id == 4016)
            ReadMemberList(m_friendList, bytes);
    });
}

// ---- block 9: companions

std::vector<uint8_t> CGameState::MakeCompanionBlock() {
    Bytes out = MakeStateRecord(kCompanionBegin, nullptr, 0);
    AppendStateRecord(out, MakeStateRecordFromVector(5102, NameField(m_homunName)));
    AppendStateRecord(out, MakeStateRecordFromVector(5202, NameField(m_mercName)));
    AppendStateRecord(out, MakeStateRecordFromVector(5303, NameField(m_szPetName)));
    const BlockField spirit[] = {IntField(5401, m_spiritId), IntField(5402, m_spiritValues[0]),
                                 IntField(5403, m_spiritValues[1]), IntField(5404, m_spiritValues[2]),
                                 IntField(5405, m_spiritValues[3])};
    for (const BlockField& f : spirit)
        AppendField(out, f);
    AppendStateRecord(out, MakeStateRecord(kCompanionEnd, nullptr, 0));
    return out;
}

int CGameState::ReadCompanionBlock(const std::vector<uint8_t>& block) {
    const BlockField spirit[] = {IntField(5401, m_spiritId), IntField(5402, m_spiritValues[0]),
                                 IntField(5403, m_spiritValues[1]), IntField(5404, m_spiritValues[2]),
                                 IntField(5405, m_spiritValues[3])};
    return ReadBlock(block, kCompanionBegin, kCompanionEnd, spirit,
                     [&](uint16_t id, std::span<const uint8_t> bytes) {
                         if (id == 5102)
                             m_homunName = TextOf(bytes, kCompanionNameSize - 1);
                         else if (id == 5202)
                             m_mercName = TextOf(bytes, kCompanionNameSize - 1);
                         else if (id == 5303)
                             m_szPetName = TextOf(bytes, kCompanionNameSize - 1);
                     });
}

// ---- block 8: item lists and equipment slots

std::vector<uint8_t> CGameState::MakeItemBlock() {
    Bytes out = MakeStateRecord(kItemBegin, nullptr, 0);
    uint16_t id = 4510;
    for (const ItemList* list : ItemLists(*this)) {
        Bytes payload;
        for (const CItemRecord& item : *list)
            item.WriteState(payload);
        AppendStateRecord(out, MakeStateRecordFromVector(id++, payload));
    }
    id = 4601;
    for (const ItemSlots* slots : ItemSlotArrays(*this)) {
        Bytes payload;
        for (const CItemRecord& item : *slots)
            item.WriteState(payload);
        AppendStateRecord(out, MakeStateRecordFromVector(id++, payload));
    }
    AppendField(out, IntField(4701, m_exchangeMoney));
    AppendField(out, IntField(4702, m_exchangeOtherMoney));
    AppendStateRecord(out, MakeStateRecord(kItemEnd, nullptr, 0));
    return out;
}

int CGameState::ReadItemBlock(const std::vector<uint8_t>& block) {
    const BlockField fields[] = {IntField(4701, m_exchangeMoney), IntField(4702, m_exchangeOtherMoney)};
    const auto lists = ItemLists(*this);
    const auto slots = ItemSlotArrays(*this);
    // The block also ends at 4703: walked here as the end of the block's records.
    CStateRecordReader reader(block);
    SStateRecordHeader h;
    const uint8_t* payload = nullptr;
    if (!reader.Next(h, payload) || h.type != kItemBegin)
        return -1;
    while (reader.Next(h, payload)) {
        if (h.type == kItemEnd || h.type == kItemEndAlso)
            return static_cast<int>(reader.Offset());
        const std::span<const uint8_t> bytes(payload, h.length);
        if (h.type >= 4510 && h.type < 4510 + lists.size())
            ReadItemList(*lists[h.type - 4510], bytes);
        else if (h.type >= 4601 && h.type < 4601 + slots.size())
            ReadItemSlots(*slots[h.type - 4601], bytes);
        else
            for (const BlockField& f : fields)
                if (f.id == h.type)
                    ReadField(f, payload, h.length);
    }
    return static_cast<int>(reader.Offset());
}

// ---- block 11: reserved, never written

std::vector<uint8_t> CGameState::MakeReservedBlock() { return {}; }
int CGameState::ReadReservedBlock(const std::vector<uint8_t>& /*block*/) { return 0; }

// ---- block 13: shortcut slots

std::vector<uint8_t> CGameState::MakeShortcutBlock() {
    Bytes out = MakeStateRecord(kShortcutBegin, nullptr, 0);
    AppendStateRecord(out, MakeStateRecordFromVector(7100, GetShortcutBytes(false)));
    AppendStateRecord(out, MakeStateRecordFromVector(7101, GetShortcutBytes(true)));
    AppendStateRecord(out, MakeStateRecord(kShortcutEnd, nullptr, 0));
    return out;
}

int CGameState::ReadShortcutBlock(const std::vector<uint8_t>& block) {
    // The setters clear their slots first and take no more bytes than the slots hold.
    return ReadBlock(block, kShortcutBegin, kShortcutEnd, {},
                     [&](uint16_t id, std::span<const uint8_t> bytes) {
                         if (id == 7100 || id == 7101)
                             SetShortcutBytes(bytes.data(), bytes.size(), id == 7101);
                     });
}

// ---- start packets

std::vector<uint8_t> CGameState::BuildStatus673Packet() const {
    if (m_equipWndFlag == 0)
        return {};
    Bytes p(29, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            p[at + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    p[0] = 0x83;
    p[1] = 0x09;
    p[2] = 673 & 0xFF;
    p[3] = 673 >> 8;
    put32(4, m_accountId);
    p[8] = 1;
    put32(9, 9999);
    put32(13, 9999);
    put32(17, static_cast<uint32_t>(m_equipWndFlag));
    return p;
}
