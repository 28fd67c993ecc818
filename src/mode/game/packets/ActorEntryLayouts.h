#pragma once
/// The packets that bring an actor into sight (walking, standing or newly appearing) in all their
/// layouts, read by one reader from one table: a row per layout, a column per field (its offset,
/// width and sign; an absent field reads 0). The older layouts name their look values after their
/// offsets in 0x01DA (A6 ... A48); the record keeps the newer names for the same values.
#include <cstddef>
#include <cstdint>
#include <string>

class PacketView;

/// What an entry packet tells of an actor, every value widened to 32 bits (16-bit fields
/// sign-extended, the rest as they stand).
struct ActorAppearance {
    int32_t kind = 0; ///< the actor-kind byte; layouts without one read 0
    uint32_t gameId = 0, charId = 0;
    int32_t speed = 0, bodyState = 0, healthState = 0; ///< A6, A8, A10
    uint32_t option = 0;                               ///< A12
    int32_t job = 0, head = 0;                         ///< head: A16 (30 marks a pet there)
    uint32_t weapon = 0;                               ///< A18: weapon low, shield high
    int32_t accessory1 = 0;                            ///< A22, a pet's accessory
    uint32_t moveStartTime = 0;
    int32_t extraLook = 0; ///< A26 of the oldest layouts
    int32_t accessory2 = 0, accessory3 = 0, headPalette = 0, bodyPalette = 0, headDir = 0; ///< A28-A36
    int32_t robe = 0; ///< A43 of the newest of the older layouts
    uint32_t guildId = 0;
    int32_t emblemVersion = 0;
    int32_t statusValue = 0;  ///< A44
    uint32_t effectState = 0; ///< A46
    int32_t flag = 0;         ///< A48, the PK flag
    int32_t sex = 0;
    uint8_t path[6] = {};     ///< walking layouts
    uint8_t position[3] = {}; ///< standing and new-entry layouts
    int32_t xSize = 0, ySize = 0;
    int32_t state = 0; ///< standing: 0 standing, 1 dead, 2 sitting; new entry: its state byte
    int32_t level = 0, balloonStyle = 0;
    uint32_t maxHp = 0, hp = 0;
    int32_t nameMark = 0, bodyCostume = 0;
    /// At most the name maps' 24 bytes, cut at a whole character.
    std::string name;
};

enum class EntryForm : uint8_t { Moving, Standing, New };
/// Which handler family reads the layout: the older appearance packets or the actor entry packets.
enum class EntryFamily : uint8_t { Appearance, Entry };

/// A field's place: offset and width in bytes (0: absent); `sign` for the 16-bit signed ones.
struct EntryCol {
    uint8_t offset = 0, width = 0;
    bool sign = false;
};

/// One layout: a row of the table.
struct EntryLayout {
    uint16_t id = 0;
    EntryForm form = EntryForm::Moving;
    EntryFamily family = EntryFamily::Appearance;
    /// 0 base, 1 with the character id, 2 with the body costume (entry family); the older
    /// family's rows keep 0.
    uint8_t generation = 0;
    /// Where the name runs to the packet's end; 0 when the layout has none.
    uint8_t nameAt = 0;
    EntryCol kind, gameId, charId, speed, bodyState, healthState, option, job, head, weapon, accessory1,
        moveStartTime, extraLook, accessory2, accessory3, headPalette, bodyPalette, headDir, robe, guildId,
        emblemVersion, statusValue, effectState, flag, sex, path, position, xSize, ySize, state, level,
        balloonStyle, maxHp, hp, nameMark, bodyCostume;
};

/// The row of a packet id; null for an id that is no entry packet.
const EntryLayout* FindEntryLayout(uint16_t id);
/// Every row, for the handlers' registration and the tests.
const EntryLayout* EntryLayouts(size_t* count);
/// The packet read by its row; fields past the packet's end read 0, the name is bounded by the
/// packet's length.
ActorAppearance ReadActorAppearance(const EntryLayout& layout, const PacketView& packet);
