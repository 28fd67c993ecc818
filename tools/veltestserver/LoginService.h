#pragma once
// The game part of the local test server: an account, a character and a map server on
// 127.0.0.1 that answer the client's login road. No sockets here: the server program and the
// tests hand it the bytes that came and send what it answers. Characters live in memory for one
// run.
#include "BookingCommands.h"
#include "ItemService.h"
#include "MapWalker.h"
#include "NpcTalk.h"
#include "ShopCommands.h"
#include "SocialCommands.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace veltest {

enum class ServerKind { Account, Character, Map };

/// One character kept by the character server.
struct TestCharacter {
    int charId = 0;
    int slot = 0;
    std::string name;
    int job = 0, head = 1, hairColor = 0, sex = 1;
    int64_t deleteAt = 0; ///< 0, or the second the deletion is due
    int renameCount = 0;  ///< renames the character may still have
};

class LoginService {
  public:
    struct Ports {
        uint16_t character = 0, map = 0;
        /// The second map server, which "~server" sends the client to.
        uint16_t map2 = 0;
    };
    explicit LoginService(Ports ports, std::string mapName = "velmor");

    /// Takes bytes from a client, frames whole packets and answers them; the bytes to send back.
    std::vector<uint8_t> OnBytes(ServerKind kind, int connection, const std::vector<uint8_t>& bytes);
    /// The one character record of the character server's list, 155 bytes.
    static std::vector<uint8_t> CharacterRecord(const TestCharacter& c, int64_t now);
    /// A line per answered packet.
    const std::vector<std::string>& Log() const { return m_log; }
    const std::map<int, TestCharacter>& Characters() const { return m_chars; }
    /// The wall clock the deletion times count from (tests set it).
    int64_t now = 0;
    /// The cell characters enter the map on.
    int startX = 150, startY = 150;
    /// The player's items, the ground's, the storage and trades.
    ItemService items;
    /// The party recruitment advertisements ("~booking") and the player's own.
    BookingBoard booking;
    /// The guide's goods bought and the player's vending shop.
    ShopService shops;
    /// The player on the map: walk requests are answered along its grid (none: not answered).
    MapWalker walker;
    /// What the map server says of the battlefield queue when a character enters: nothing, the
    /// player's place in line, or that and then the call to enter.
    enum class Battlefield { None, Waiting, Called } battlefield = Battlefield::None;
    /// After the character list the character server asks for the second password (0x08b9, state
    /// 1, a seed) and takes 0x08b8 only when its key positions spell 1234 in that seed's order.
    bool secondPassword = false;
    uint32_t secondPasswordSeed = 20261213;
    /// Above 0: the character server answers the entry with that many characters of a unified
    /// server (0x028b) and takes the choice of those to keep (0x028c).
    int unified = 0;
    /// The digits a seed puts on the keypad's positions 0 to 9: the client's generator, copied
    /// here so that the server checks what it receives by its own reckoning.
    static std::vector<int> KeypadOrder(uint32_t seed);
    /// 0x028b with `count` (at most 18) characters of a unified server.
    static std::vector<uint8_t> UnifiedCharacters(int count, int64_t now);
    /// At a character's entry the map server also sends its status values (HP 95 / 120, the
    /// experience, the statistics), the shortcut slots and the map's properties.
    bool sendsEntryStatus = false;
    /// At a character's entry the guide and Bryn stand beside it (0x09ff).
    bool sendsEntryActors = false;
    /// The player's base level as the map server counts it ("~level" raises it).
    int baseLevel = 1;
    /// The player's HP as the monsters' bites leave it.
    int playerHp = 95;
    /// What the map server sends of its own accord at `now` (a monster walking up and attacking)
    /// to the map connection a character entered on; empty for any other connection.
    std::vector<uint8_t> Tick(int connection, uint32_t now);
    /// The server's own actors: the guide and Bryn stand beside the entering player.
    static constexpr uint32_t kGuideId = 110000, kBrynId = 2000002, kBrynCharId = 150900;
    /// The player's pet once "~pet" gave it one.
    static constexpr uint32_t kPetId = 110500;

  private:
    /// Set by "~warp": the client clears the weight on a new map, and the map server tells it
    /// again once the client has loaded the map.
    bool m_weightDue = false;
    std::vector<uint8_t> Answer(ServerKind kind, const std::vector<uint8_t>& packet);
    std::vector<uint8_t> CharacterList();
    /// The status values, shortcuts and map properties of a character's entry.
    std::vector<uint8_t> EntryStatus() const;
    /// A public chat line "~command ..." typed by the player: logged, and answered with what the
    /// command asks the server to send.
    std::vector<uint8_t> ChatCommand(const std::string& command);
    /// The player and Bryn as the chat commands name them.
    SocialBryn Social() const;
    /// The guide and Bryn as the entering player sees them.
    std::vector<uint8_t> EntryActors() const;
    /// "~mob": a slime appears a few cells off and walks up to the player.
    std::vector<uint8_t> SpawnMob(uint32_t now);

    /// A monster of the server's: it walks up to the player and attacks it every while.
    struct Mob {
        uint32_t id = 0;
        int hp = 50, maxHp = 50;
        uint32_t nextAttack = 0;
        bool dead = false;
    };
    std::vector<Mob> m_mobs;
    /// The living monster nearest the player at `now`; null when none lives.
    Mob* NearestMob(uint32_t now);
    /// Packets a command sends later ("~cast", "~buff"), by the time they are due.
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> m_due;
    uint32_t m_nextUnitId = 3000001;
    uint32_t m_nextMobId = 110001;
    int m_mapConnection = -1; ///< the connection the character entered the map on
    int m_connection = -1;    ///< the connection whose bytes are being answered
    bool m_soundOn = false;
    uint32_t m_hits = 0;
    TestBank m_bank;

    Ports m_ports;
    std::string m_mapName;
    std::map<int, std::vector<uint8_t>> m_pending; ///< unframed bytes per connection
    std::map<int, TestCharacter> m_chars;          ///< by slot
    int m_nextCharId = 150001;
    int m_playing = 0; ///< the character id chosen for the map server
    uint32_t m_accountId = 2000001;
    int m_sex = 1;
    std::vector<std::string> m_log;
};

} // namespace veltest
