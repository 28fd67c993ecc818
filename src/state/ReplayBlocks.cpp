// The game state's replay snapshot blocks: each block one field table that its writer and its
// reader both walk, plus the list records of items and the shortcut slots.
#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "state/GameState.h"
#include "state/GuildInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/entryqueue/UIEntryQueueStandByWnd.h"
#include "ui/windows/entryqueue/UIEntryQueueWnd.h"
#include "ui/windows/frame/StateRecord.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace {

using Bytes = std::vector<uint8_t>;

/// A member of a block: an integer of its width, a run of bytes (a fixed character field), a text
/// written as its characters (read back cut to `width` characters, 0: whole), or a text kept in a
/// fixed field of `width` bytes with its terminating zero.
struct BlockField {
    uint16_t id;
    enum Kind { Int, Raw, Text, FixedText, Blank } kind;
    void* member;
    uint32_t width;
};

template <class T> BlockField IntField(uint16_t id, T& member) {
    static_assert(std::is_integral_v<T>);
    return {id, BlockField::Int, &member, sizeof(T)};
}
BlockField TextField(uint16_t id, std::string& member, uint32_t max) {
    return {id, BlockField::Text, &member, max};
}
BlockField FixedTextField(uint16_t id, std::string& member, uint32_t width) {
    return {id, BlockField::FixedText, &member, width};
}
/// A record the files carry that no part of the client keeps: written as `width` zero bytes (an
/// empty text for 0), skipped when read.
BlockField BlankField(uint16_t id, uint32_t width) { return {id, BlockField::Blank, nullptr, width}; }
/// Consecutive ids for the elements of an array, from `first`.
template <class T, size_t N>
void AddInts(std::vector<BlockField>& out, uint16_t first, std::array<T, N>& values) {
    for (size_t i = 0; i < N; ++i)
        out.push_back(IntField(static_cast<uint16_t>(first + i), values[i]));
}
template <class T, size_t N> void AddInts(std::vector<BlockField>& out, uint16_t first, T (&values)[N]) {
    for (size_t i = 0; i < N; ++i)
        out.push_back(IntField(static_cast<uint16_t>(first + i), values[i]));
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

/// A text up to its first zero within at most `max` bytes (0: all of them).
std::string TextOf(std::span<const uint8_t> bytes, size_t max) {
    const size_t n = max ? std::min(bytes.size(), max) : bytes.size();
    const auto* p = reinterpret_cast<const char*>(bytes.data());
    return std::string(p, strnlen(p, n));
}

void AppendField(Bytes& out, const BlockField& f) {
    switch (f.kind) {
    case BlockField::Blank:
        AppendStateRecord(out, MakeStateRecordFromVector(f.id, Bytes(f.width, 0)));
        return;
    case BlockField::Raw:
        AppendStateRecord(out, MakeStateRecord(f.id, f.member, f.width));
        return;
    case BlockField::Text: {
        const std::string& text = *static_cast<const std::string*>(f.member);
        AppendStateRecord(out, MakeStateRecord(f.id, text.data(), static_cast<uint32_t>(text.size())));
        return;
    }
    case BlockField::FixedText: {
        const std::string& text = *static_cast<const std::string*>(f.member);
        Bytes field(f.width, 0);
        std::memcpy(field.data(), text.data(), std::min<size_t>(text.size(), f.width - 1));
        AppendStateRecord(out, MakeStateRecordFromVector(f.id, field));
        return;
    }
    case BlockField::Int:
        break;
    }
    uint8_t word[8];
    EncodeInt(f, word);
    AppendStateRecord(out, MakeStateRecord(f.id, word, f.width));
}

/// Copies a record's payload into its member: at most the member's width, and a shorter payload
/// over the member's low bytes as the raw copy it stands for. Texts keep their terminating zero
/// inside the buffer the reader fills.
void ReadField(const BlockField& f, const uint8_t* payload, uint32_t length) {
    const std::span<const uint8_t> bytes(payload, length);
    switch (f.kind) {
    case BlockField::Blank:
        return;
    case BlockField::Raw:
        std::memcpy(f.member, payload, std::min(length, f.width));
        return;
    case BlockField::Text:
        *static_cast<std::string*>(f.member) = TextOf(bytes, f.width);
        return;
    case BlockField::FixedText:
        *static_cast<std::string*>(f.member) = TextOf(bytes, f.width - 1);
        return;
    case BlockField::Int:
        break;
    }
    uint8_t word[8];
    EncodeInt(f, word);
    std::memcpy(word, payload, std::min(length, f.width));
    DecodeInt(f, word);
}

Bytes WriteBlock(uint16_t begin, uint16_t end, std::span<const BlockField> fields) {
    Bytes out = MakeStateRecord(begin, nullptr, 0);
    for (const BlockField& f : fields)
        AppendField(out, f);
    AppendStateRecord(out, MakeStateRecord(end, nullptr, 0));
    return out;
}

/// The field of a record id, null for an id no member takes.
const BlockField* FindField(std::span<const BlockField> fields, uint16_t id) {
    for (const BlockField& f : fields)
        if (f.id == id)
            return &f;
    return nullptr;
}

/// What the blocks without records of their own do with a record no member takes: skip it.
void SkipRecord(uint16_t, std::span<const uint8_t>) {}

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
        if (const BlockField* f = FindField(fields, h.type))
            ReadField(*f, payload, h.length);
        else
            special(h.type, std::span<const uint8_t>(payload, h.length));
    }
    return static_cast<int>(reader.Offset());
}

constexpr uint16_t kStatusBegin = 1000, kStatusEnd = 1001;
constexpr uint16_t kExtraStatusBegin = 2000, kExtraStatusEnd = 2001;
constexpr uint16_t kInstanceBegin = 5500, kInstanceEnd = 5501;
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

/// Block 3. The ids the files leave to no member (1012, 1013, 1023, 1050, 1057-1059, 1093) are
/// skipped when read. The status packet's variables that have a member of their own (the base
/// and job level here, the weight and its limit in block 4) are kept in that member, which the
/// windows read; so are the values other packets set: the player's group (0x2dd) and chat font
/// (0x2ef), the vending and buying-store slots, the party's options and the skill-336 switch, and
/// the guild's skill points (0x162), which the guild keeps. 1092, the member the chat window
/// sets, is the chat target.
std::vector<BlockField> StatusFields(CGameState& g) {
    auto var = [&](uint16_t id, int variable) { return IntField(id, g.m_statusVars[size_t(variable)]); };
    std::vector<BlockField> f = {IntField(1010, g.m_accountId),
                                 IntField(1011, g.m_charId),
                                 IntField(1014, g.m_job),
                                 IntField(1015, g.m_baseExp),
                                 IntField(1016, g.m_baseLevel),
                                 var(1017, 9),
                                 IntField(1018, g.m_baseExpNext),
                                 IntField(1019, g.m_jobLevel),
                                 var(1020, 12),
                                 IntField(1021, g_guildInfo.m_guildSkillPoints),
                                 IntField(1022, g_companionState.m_homunSkillPoints)};
    for (int i = 0; i < 6; ++i)
        f.push_back(var(static_cast<uint16_t>(1024 + i), 13 + i));
    AddInts(f, 1030, g.m_statusPointValues);
    const int vars[] = {53, 41, 47, 54, 45, 46, 42, 43, 44, 48, 49, 50, 52, 51};
    for (size_t i = 0; i < std::size(vars); ++i)
        f.push_back(var(static_cast<uint16_t>(1036 + i), vars[i]));
    f.insert(f.end(), {IntField(1051, g.m_money), var(1052, 0), var(1053, 4),
                       IntField(1054, g.m_jobExpNext), IntField(1055, g.m_jobExp), var(1056, 3)});
    for (uint16_t i = 0; i < 8; ++i)
        f.push_back(IntField(static_cast<uint16_t>(1060 + i), g.m_lookValues[i]));
    AddInts(f, 1068, g.m_bodyStates);
    f.push_back(IntField(1071, g.m_lookValues[8]));
    AddInts(f, 1072, g.m_viewedCharValues);
    f.insert(f.end(), {FixedTextField(1081, g.m_viewedCharName, 24), IntField(1082, g.m_playerGroup)});
    AddInts(f, 1083, g.m_pumpValues);
    f.push_back(IntField(1085, g.m_playerChatFont));
    AddInts(f, 1086, g.m_cartValues);
    f.insert(f.end(), {IntField(1090, g.m_vendingSlots), IntField(1091, g.m_buyingSlots),
                       IntField(1092, g.m_chatChannelMode), IntField(1094, g.m_partyOption)});
    AddInts(f, 1095, g.m_partyOptionFlags);
    f.insert(f.end(), {TextField(1097, g.m_statusText, 0), BlankField(1098, 1),
                       IntField(1099, g.m_hasSkill336), IntField(1100, g.m_lookValues[9])});
    return f;
}

/// Block 4, with the attack range 0x139 sets and the HP and SP the recovery packets set; 2030 and
/// 2032-2037 are left to no member.
std::vector<BlockField> ExtraStatusFields(CGameState& g) {
    std::vector<BlockField> f;
    AddInts(f, 2010, g.m_statBonuses);
    f.insert(f.end(),
             {IntField(2016, g.m_attackRange), IntField(2017, g.m_weight), IntField(2018, g.m_maxWeight),
              IntField(2029, g.m_hp), IntField(2031, g.m_sp), BlankField(2038, 0)});
    return f;
}

/// Block 7's values and texts (4011 is the map type of the map-property packet); the two lists are
/// records of their own.
std::vector<BlockField> PartyFields(CGameState& g) {
    return {IntField(4010, g.m_refusePartyInvite), IntField(4011, g.m_mapType), IntField(4012, g.m_isPartyLeader),
            TextField(4013, g.m_partyName, kTextMax), BlankField(4014, 0)};
}

void AddOrders(std::vector<BlockField>& f, uint16_t first, CompanionOrders& o) {
    f.insert(f.end(),
             {IntField(first, o.targetId), IntField(uint16_t(first + 1), o.cellX),
              IntField(uint16_t(first + 2), o.cellY), IntField(uint16_t(first + 3), o.moveOrder),
              IntField(uint16_t(first + 4), o.orderPending), IntField(uint16_t(first + 5), o.attackOrder)});
}

/// Block 9: the homunculus (5101-5134), the mercenary (5201-5228), the pet (5301-5310) and the
/// summoned spirit (5401-5405). The homunculus's and the pet's records carry what their status
/// packets set, which their windows show: a played replay begins with the recorded figure, skill
/// points, fullness, intimacy, accessory and level, not with the values of a fresh start.
std::vector<BlockField> CompanionFields(CGameState& g) {
    std::vector<BlockField> f = {IntField(5101, g.m_homunId),
                                 FixedTextField(5102, g.m_homunName, kCompanionNameSize)};
    HomunStatus& h = g.m_homunStatus;
    AddInts(f, 5103, h.values);
    f.insert(f.end(),
             {IntField(5111, h.job), IntField(5112, h.level), IntField(5113, h.hp), IntField(5114, h.maxHp),
              IntField(5115, h.sp), IntField(5116, h.maxSp), IntField(5117, h.intimacy),
              IntField(5118, h.value2), IntField(5119, h.exp), IntField(5120, h.nextExp),
              IntField(5121, h.fullness), IntField(5122, h.value3), IntField(5123, h.flags)});
    AddOrders(f, 5124, g.m_homunOrders);
    f.insert(f.end(), {IntField(5130, g.m_homunJob), IntField(5131, g.m_homunSkillPoints),
                       IntField(5132, g.m_homunAttackRange), IntField(5133, g.m_homunFullness),
                       IntField(5134, g.m_homunFeedState)});

    // Whether a mercenary is summoned: without it the mercenary's value packets of the replay
    // would be passed over.
    f.insert(f.end(), {IntField(5201, g.m_hasMerc), FixedTextField(5202, g.m_mercName, kCompanionNameSize)});
    MercStatus& m = g.m_mercStatus;
    AddInts(f, 5203, m.values);
    f.insert(f.end(), {IntField(5211, m.hp), IntField(5212, m.maxHp), IntField(5213, m.job),
                       IntField(5214, m.level), IntField(5215, m.sp), IntField(5216, m.maxSp),
                       IntField(5217, m.faith), IntField(5218, m.summonCount), IntField(5219, m.killCount),
                       IntField(5220, m.attackRange), IntField(5221, m.contractEnd)});
    AddOrders(f, 5222, g.m_mercOrders);
    f.push_back(IntField(5228, g.m_mercId));

    f.insert(f.end(),
             {IntField(5301, g.m_petJob), IntField(5302, g.m_petRenamed),
              FixedTextField(5303, g.m_szPetName, kCompanionNameSize), IntField(5304, g.m_petActorId),
              IntField(5305, g.m_petHunger), IntField(5306, g.m_petIntimacy),
              IntField(5307, g.m_petAccessory), IntField(5308, g.m_petLevel), IntField(5309, g.m_petEggIndex),
              IntField(5310, g.m_petPrevHunger), IntField(5401, g.m_spiritId)});
    AddInts(f, 5402, g.m_spiritValues);
    return f;
}

/// Block 10: whether window 137 was open, the memorial dungeon's values, name, limits and place.
std::vector<BlockField> InstanceFields(CGameState& g) {
    return {IntField(5510, g.m_memorialWndShown),        IntField(5511, g.m_memorialValues[0]),
            IntField(5512, g.m_memorialValues[1]),       IntField(5513, g.m_memorialState),
            TextField(5515, g.m_instanceName, kTextMax), IntField(5516, g.m_memorialLimits[0]),
            IntField(5517, g.m_memorialLimits[1]),       IntField(5518, g.m_memorialWaitPos)};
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
    return ReadBlock(block, kStatusBegin, kStatusEnd, StatusFields(*this), SkipRecord);
}

// ---- block 4: further status values

std::vector<uint8_t> CGameState::MakeExtraStatusBlock() {
    return WriteBlock(kExtraStatusBegin, kExtraStatusEnd, ExtraStatusFields(*this));
}

int CGameState::ReadExtraStatusBlock(const std::vector<uint8_t>& block) {
    const int end =
        ReadBlock(block, kExtraStatusBegin, kExtraStatusEnd, ExtraStatusFields(*this), SkipRecord);
    if (end >= 0)
        RefreshWindows();
    return end;
}

// ---- block 10: the memorial dungeon

std::vector<uint8_t> CGameState::MakeInstanceBlock() {
    return WriteBlock(kInstanceBegin, kInstanceEnd, InstanceFields(*this));
}

int CGameState::ReadInstanceBlock(const std::vector<uint8_t>& block) {
    const int end = ReadBlock(block, kInstanceBegin, kInstanceEnd, InstanceFields(*this), SkipRecord);
    if (end >= 0 && m_memorialWndShown == 1)
        g_windowMgr.MakeWindow(137);
    return end;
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
    if (const auto* queueWnd = dynamic_cast<const UIEntryQueueWnd*>(g_windowMgr.GetWindow(kWndEntryQueue))) {
        int32_t line = queueWnd->GetSelectedLine();
        AppendField(out, IntField(6515, line));
    }
    // The numbers go before the name, which shows all three when read back.
    if (const auto* standBy =
            dynamic_cast<const UIEntryQueueStandByWnd*>(g_windowMgr.GetWindow(kWndEntryQueueStandBy))) {
        int32_t needed = standBy->m_playersNeeded, place = standBy->m_placeInLine;
        AppendField(out, IntField(6517, needed));
        AppendField(out, IntField(6518, place));
        if (!standBy->m_queueName.empty())
            AppendStateRecord(out, MakeStateRecord(6516, standBy->m_queueName.data(),
                                                   static_cast<uint32_t>(standBy->m_queueName.size())));
    }
    AppendStateRecord(out, MakeStateRecord(kEntryQueueEnd, nullptr, 0));
    return out;
}

int CGameState::ReadEntryQueueBlock(const std::vector<uint8_t>& block) {
    CEntryQueueMgr* q = CEntryQueueMgr::GetInstance();
    // The waiting window's numbers come before its name, which shows all three.
    int32_t playersNeeded = 0, placeInLine = 0;
    return ReadBlock(
        block, kEntryQueueBegin, kEntryQueueEnd, {}, [&](uint16_t id, std::span<const uint8_t> bytes) {
            if (id == 6515 || id == 6517 || id == 6518) {
                int32_t value = 0;
                ReadField(IntField(id, value), bytes.data(), static_cast<uint32_t>(bytes.size()));
                if (id == 6517)
                    playersNeeded = value;
                else if (id == 6518)
                    placeInLine = value;
                else if (UIWindow* queueWnd = g_windowMgr.GetWindow(kWndEntryQueue))
                    queueWnd->SendMsg(nullptr, 135, value, 0, 0, 0);
                return;
            }
            if (id == 6516) {
                char name[100] = {};
                std::memcpy(name, bytes.data(), std::min(bytes.size(), sizeof name - 1));
                if (auto* standBy =
                        dynamic_cast<UIEntryQueueStandByWnd*>(g_windowMgr.GetWindow(kWndEntryQueueStandBy)))
                    standBy->SetQueueInfo(name, playersNeeded, placeInLine);
                return;
            }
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
    for (const BlockField& f : PartyFields(*this))
        AppendField(out, f);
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
    return ReadBlock(block, kPartyBegin, kPartyEnd, PartyFields(*this),
                     [&](uint16_t id, std::span<const uint8_t> bytes) {
                         if (id == 4015)
                             ReadMemberList(m_partyList, bytes);
                         else if (id == 4016)
                             ReadMemberList(m_friendList, bytes);
                     });
}

// ---- block 9: companions

std::vector<uint8_t> CGameState::MakeCompanionBlock() {
    return WriteBlock(kCompanionBegin, kCompanionEnd, CompanionFields(*this));
}

int CGameState::ReadCompanionBlock(const std::vector<uint8_t>& block) {
    return ReadBlock(block, kCompanionBegin, kCompanionEnd, CompanionFields(*this), SkipRecord);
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
