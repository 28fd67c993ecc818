#pragma once
// The test server's items: the player's inventory and equipment, what lies on the ground, the
// storage, and a trade with Bryn. The map service hands it the item requests and the item chat
// commands; it answers with the packets a map server sends for them.
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace veltest {

class ItemService {
  public:
    ItemService();
    /// The inventory and equipment lists a character gets on entering the map (0x0991, 0x0A0D).
    std::vector<uint8_t> EntryLists() const;
    /// An item chat command ("~item", "~drop", "~storage", "~refine", "~trade") with the player on
    /// (x, y); false when the word is none of them.
    bool Command(const std::string& word, std::istream& args, int x, int y, std::vector<uint8_t>* out);
    /// An item request of the client; false when the packet is none.
    bool Request(const std::vector<uint8_t>& packet, uint32_t accountId, int x, int y,
                 std::vector<uint8_t>* out);

    /// Puts items into the inventory: the item-obtained packet.
    std::vector<uint8_t> Give(uint16_t itemId, int count) { return Gain(itemId, count); }

    /// Bryn's account id, who trades with the player.
    uint32_t partnerId = 0;

  private:
    struct Held {
        uint16_t itemId = 0;
        uint8_t type = 0;
        int count = 0;
        uint32_t location = 0; ///< where it can be worn, 0 for normal items
        uint32_t wear = 0;     ///< where it is worn, 0 carried
    };
    struct Ground {
        uint16_t itemId = 0;
        int count = 0;
    };
    /// Adds to the stack of the item or a new index; the item-obtained packet (0x0A37).
    std::vector<uint8_t> Gain(uint16_t itemId, int count);
    std::vector<uint8_t> DropBeside(uint16_t itemId, int count, int x, int y);
    static uint8_t TypeOf(uint16_t itemId);
    static uint32_t LocationOf(uint16_t itemId);

    std::map<int, Held> m_items; ///< by inventory index
    std::map<uint32_t, Ground> m_ground;
    std::map<int, Held> m_storage;
    uint32_t m_nextGroundId = 600001;
    int m_nextIndex = 2;
    /// The trade with Bryn: 0 none, 1 Bryn asked, 2 open.
    int m_tradeStep = 0;
    bool m_partnerOffered = false;
};

} // namespace veltest
