#include "ItemService.h"

#include "ItemWorkCommands.h"
#include "Out.h"
#include "ServerBytes.h"

#include <algorithm>

namespace veltest {

ItemService::ItemService() {
    m_items[m_nextIndex++] = {kHealingDraught, TypeOf(kHealingDraught), 5, 0, 0};
    m_items[m_nextIndex++] = {kKnife, TypeOf(kKnife), 1, LocationOf(kKnife), 0};
    m_items[m_nextIndex++] = {kPlainTunic, TypeOf(kPlainTunic), 1, LocationOf(kPlainTunic),
                              LocationOf(kPlainTunic)};
    m_storage[m_nextIndex++] = {kHealingDraught, TypeOf(kHealingDraught), 20, 0, 0};
    m_storage[m_nextIndex++] = {kKnife, TypeOf(kKnife), 1, LocationOf(kKnife), 0};
}

uint8_t ItemService::TypeOf(uint16_t itemId) {
    if (itemId == kKnife)
        return 5; // a weapon
    if (itemId == kPlainTunic)
        return 4; // armour
    return itemId >= 501 && itemId < 600 ? 0 : 3;
}

uint32_t ItemService::LocationOf(uint16_t itemId) {
    if (itemId == kKnife)
        return 2; // the right hand
    if (itemId == kPlainTunic)
        return 0x10; // the body
    return 0;
}

std::vector<uint8_t> ItemService::EntryLists() const {
    // Normal items as 24-byte entries, equipment as 57-byte ones.
    Out normal, equip;
    normal.U16(0x991).U16(0);
    equip.U16(0xa0d).U16(0);
    for (const auto& [index, h] : m_items) {
        if (h.location == 0) {
            normal.U16(static_cast<uint32_t>(index))
                .U16(h.itemId)
                .U8(h.type)
                .U16(static_cast<uint32_t>(h.count));
            normal.U32(h.wear).Zeros(8).U32(0).U8(1);
        } else {
            equip.U16(static_cast<uint32_t>(index))
                .U16(h.itemId)
                .U8(h.type)
                .U32(h.location)
                .U32(h.wear)
                .U8(0);
            equip.Zeros(8).U32(0).U16(0).U16(0).U8(0).Zeros(25).U8(1);
        }
    }
    std::vector<uint8_t> out = normal.Variable();
    Append(out, equip.Variable());
    return out;
}

std::vector<uint8_t> ItemService::Gain(uint16_t itemId, int count) {
    int index = -1;
    for (const auto& [i, h] : m_items)
        if (h.itemId == itemId && h.location == 0)
            index = i;
    const uint32_t location = LocationOf(itemId);
    if (index < 0 || location != 0) {
        index = m_nextIndex++;
        m_items[index] = {itemId, TypeOf(itemId), 0, location, 0};
    }
    m_items[index].count += count;
    return ItemGainPacket(index, count, itemId, location, TypeOf(itemId));
}

std::vector<uint8_t> ItemService::DropBeside(uint16_t itemId, int count, int x, int y) {
    const uint32_t id = m_nextGroundId++;
    m_ground[id] = {itemId, count};
    // 0x009E: object id, item id, identified, x, y, sub x, sub y, count; one cell east.
    return Out()
        .U16(0x9e)
        .U32(id)
        .U16(itemId)
        .U8(1)
        .U16(static_cast<uint32_t>(x + 1))
        .U16(static_cast<uint32_t>(y))
        .U8(8)
        .U8(8)
        .U16(static_cast<uint32_t>(count))
        .b;
}

bool ItemService::Command(const std::string& word, std::istream& in, int x, int y,
                          std::vector<uint8_t>* out) {
    if (word == "~item") {
        // ~item ID [N]: N of the item (1 unless given) come into the inventory.
        int itemId = 0, count = 1;
        if (!(in >> itemId) || itemId <= 0 || itemId > 0xFFFF)
            return true;
        in >> count;
        *out = Gain(static_cast<uint16_t>(itemId), std::clamp(count, 1, 30000));
        return true;
    }
    if (word == "~drop") {
        // ~drop ID: one of the item falls beside the player.
        int itemId = 0;
        if (!(in >> itemId) || itemId <= 0 || itemId > 0xFFFF)
            return true;
        *out = DropBeside(static_cast<uint16_t>(itemId), 1, x, y);
        return true;
    }
    if (word == "~storage") {
        // ~storage: the storage opens with its stacks (0x0995) and equipment (0x0A10), then its count.
        Out normal, equip;
        normal.U16(0x995).U16(0).Text("Velmor storage", 24);
        equip.U16(0xa10).U16(0).Text("Velmor storage", 24);
        for (const auto& [index, h] : m_storage) {
            if (h.location == 0) {
                normal.U16(static_cast<uint32_t>(index))
                    .U16(h.itemId)
                    .U8(h.type)
                    .U16(static_cast<uint32_t>(h.count));
                normal.U32(0).Zeros(8).U32(0).U8(1);
            } else {
                equip.U16(static_cast<uint32_t>(index)).U16(h.itemId).U8(h.type).U32(h.location).U32(0).U8(0);
                equip.Zeros(8).U32(0).U16(0).U16(0).U8(0).Zeros(25).U8(1);
            }
        }
        *out = normal.Variable();
        Append(*out, equip.Variable());
        Append(*out, Out().U16(0xf2).U16(static_cast<uint32_t>(m_storage.size())).U16(600).b);
        return true;
    }
    if (word == "~trade") {
        // ~trade: Bryn asks the player for a trade (0x01F4: name, character id, level).
        m_tradeStep = 1;
        *out = Out().U16(0x1f4).Text("Bryn", 24).U32(150900).U16(42).b;
        return true;
    }
    if (word == "~book") {
        // ~book ID: the book item opens at its bookmark (0x0294: item id, page 0).
        int itemId = 0;
        if (!(in >> itemId) || itemId <= 0)
            return true;
        *out = Out().U16(0x294).U32(static_cast<uint32_t>(itemId)).U32(0).b;
        return true;
    }
    if (word == "~identify") {
        // ~identify: the appraisal list offers the first two inventory items (0x0177).
        Out o;
        o.U16(0x177).U16(0);
        int n = 0;
        for (const auto& [index, h] : m_items)
            if (n++ < 2)
                o.U16(static_cast<uint32_t>(index));
        *out = o.Variable();
        return true;
    }
    if (word == "~refine") {
        // ~refine: the refining window opens (0x0AA0).
        *out = Out().U16(0xaa0).b;
        return true;
    }
    return false;
}

bool ItemService::Request(const std::vector<uint8_t>& p, uint32_t accountId, int x, int y,
                          std::vector<uint8_t>* out) {
    const uint32_t id = U16At(p, 0);
    switch (id) {
    case 0x362: {
        // A pick-up: the item comes into the inventory and leaves the ground.
        const uint32_t object = U32At(p, 2);
        auto it = m_ground.find(object);
        if (it == m_ground.end())
            return true;
        *out = Gain(it->second.itemId, it->second.count);
        Append(*out, Out().U16(0xa1).U32(object).b);
        m_ground.erase(it);
        return true;
    }
    case 0x363: {
        // A drop: the count leaves the inventory (0x00AF) and falls beside the player.
        const int index = static_cast<int>(U16At(p, 2));
        auto it = m_items.find(index);
        const int count = std::min(static_cast<int>(U16At(p, 4)), it == m_items.end() ? 0 : it->second.count);
        if (count <= 0 || it->second.wear != 0)
            return true;
        const uint16_t itemId = it->second.itemId;
        if ((it->second.count -= count) == 0)
            m_items.erase(it);
        *out = Out().U16(0xaf).U16(static_cast<uint32_t>(index)).U16(static_cast<uint32_t>(count)).b;
        Append(*out, DropBeside(itemId, count, x, y));
        return true;
    }
    case 0x907:
        // The personal tab: the item moves to it or off it; the answer repeats the request.
        if (p.size() < 5 || m_items.find(static_cast<int>(U16At(p, 2))) == m_items.end())
            return true;
        *out = std::vector<uint8_t>(p.begin(), p.begin() + 5);
        (*out)[0] = 0x08;
        return true;
    case 0x364: {
        // Into storage: the count leaves the inventory (0x07FA), joins the storage's stack of
        // the item or a new one (0x01C4), and the storage's count follows (0x00F2).
        const int index = static_cast<int>(U16At(p, 2));
        auto it = m_items.find(index);
        if (it == m_items.end() || it->second.wear != 0)
            return true;
        const int count = std::min(static_cast<int>(U32At(p, 4)), it->second.count);
        if (count <= 0)
            return true;
        const Held moved = it->second;
        if ((it->second.count -= count) == 0)
            m_items.erase(it);
        int slot = -1;
        for (const auto& [i, h] : m_storage)
            if (h.itemId == moved.itemId && h.location == 0)
                slot = i;
        if (slot < 0 || moved.location != 0) {
            slot = m_nextIndex++;
            m_storage[slot] = {moved.itemId, moved.type, 0, moved.location, 0};
        }
        m_storage[slot].count += count;
        *out = Out().U16(0x7fa).U16(0).U16(static_cast<uint32_t>(index)).U16(static_cast<uint32_t>(count)).b;
        Append(*out, Out()
                         .U16(0x1c4)
                         .U16(static_cast<uint32_t>(slot))
                         .U32(static_cast<uint32_t>(count))
                         .U16(moved.itemId)
                         .U8(moved.type)
                         .U8(1)
                         .U8(0)
                         .U8(0)
                         .Zeros(8)
                         .b);
        Append(*out, Out().U16(0xf2).U16(static_cast<uint32_t>(m_storage.size())).U16(600).b);
        return true;
    }
    case 0x998: {
        // Put on: index, location; answered 0x0999 (index, location, look value, result 0).
        const int index = static_cast<int>(U16At(p, 2));
        auto it = m_items.find(index);
        if (it == m_items.end() || it->second.location == 0) {
            *out = Out().U16(0x999).U16(static_cast<uint32_t>(index)).U32(0).U16(0).U8(1).b;
            return true;
        }
        it->second.wear = it->second.location;
        *out = Out().U16(0x999).U16(static_cast<uint32_t>(index)).U32(it->second.wear).U16(0).U8(0).b;
        return true;
    }
    case 0xab: {
        // Take off: answered 0x099A (index, the location it was worn at, result 0).
        const int index = static_cast<int>(U16At(p, 2));
        auto it = m_items.find(index);
        if (it == m_items.end() || it->second.wear == 0)
            return true;
        const uint32_t was = it->second.wear;
        it->second.wear = 0;
        *out = Out().U16(0x99a).U16(static_cast<uint32_t>(index)).U32(was).U8(0).b;
        return true;
    }
    case 0x439: {
        // Use: one is used up; 0x01C8 (index, item id, user, what remains, success).
        const int index = static_cast<int>(U16At(p, 2));
        auto it = m_items.find(index);
        if (it == m_items.end() || it->second.location != 0)
            return true;
        const uint16_t itemId = it->second.itemId;
        const int left = --it->second.count;
        if (left <= 0)
            m_items.erase(it);
        *out = Out()
                   .U16(0x1c8)
                   .U16(static_cast<uint32_t>(index))
                   .U16(itemId)
                   .U32(accountId)
                   .U16(static_cast<uint32_t>(std::max(left, 0)))
                   .U8(1)
                   .b;
        return true;
    }
    case 0xe4:
        // The player asks someone for a trade: Bryn accepts at once (0x00E7 result 3).
        if (U32At(p, 2) != partnerId)
            return false;
        m_tradeStep = 2;
        *out = Out().U16(0xe7).U8(3).b;
        return true;
    case 0xe6:
        // The player's answer to Bryn's request: 3 accepts (0x01F5 result 3).
        if (m_tradeStep != 1)
            return true;
        if (p.size() > 2 && p[2] == 3) {
            m_tradeStep = 2;
            *out = Out().U16(0x1f5).U8(3).U32(150900).U16(42).b;
        } else {
            m_tradeStep = 0;
        }
        return true;
    case 0xe8: {
        // An item (or, with index 0, money) put into the trade: confirmed (0x00EA), and Bryn puts
        // a knife in against the first one (0x0A09).
        if (m_tradeStep < 2)
            return true;
        *out = Out().U16(0xea).U16(U16At(p, 2)).U8(0).b;
        if (!m_partnerOffered) {
            m_partnerOffered = true;
            Append(*out, Out()
                             .U16(0xa09)
                             .U16(kKnife)
                             .U8(TypeOf(kKnife))
                             .U32(1)
                             .U8(1)
                             .U8(0)
                             .U8(2)
                             .Zeros(8)
                             .Zeros(25)
                             .b);
        }
        return true;
    }
    case 0xeb:
        // The player locks the offer; Bryn locks hers (0x00EC for each side).
        if (m_tradeStep < 2)
            return true;
        *out = Out().U16(0xec).U8(0).b;
        Append(*out, Out().U16(0xec).U8(1).b);
        return true;
    case 0xef:
        // The trade is made (0x00F0 0).
        if (m_tradeStep < 2)
            return true;
        m_tradeStep = 0;
        m_partnerOffered = false;
        *out = Out().U16(0xf0).U8(0).b;
        return true;
    case 0xed:
        if (m_tradeStep == 0)
            return true;
        m_tradeStep = 0;
        m_partnerOffered = false;
        *out = Out().U16(0xee).b;
        return true;
    case 0xaa3: {
        // A refine: the item gains a level (0x0188 result 0, index, level).
        const int index = static_cast<int>(U16At(p, 2));
        *out = Out().U16(0x188).U16(0).U16(static_cast<uint32_t>(index)).U16(1).b;
        // The materials for the refined item follow, for refining it again.
        Append(*out, RefineMaterials(index));
        return true;
    }
    default:
        return false;
    }
}

} // namespace veltest
