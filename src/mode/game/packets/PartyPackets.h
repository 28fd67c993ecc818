#pragma once
/// The party list and member, and the names of an actor, as the packets that carry them and the
/// handlers of other parts set them.
#include <cstdint>
#include <string>
#include <vector>

class CGameMode;

/// One party member as a party packet carries it.
struct PartyEntry {
    uint32_t accountId = 0;
    uint32_t charId = 0;
    std::string name, mapName;
    int role = 0;    ///< 0 for the leader
    int offline = 0; ///< 1 when offline
    int16_t value1 = 0, value2 = 0;
};
/// The whole party: emptied, named and refilled; the compact party windows made for it.
void SetPartyList(CGameMode& mode, const std::string& partyName, const std::vector<PartyEntry>& entries);
/// One member added or updated, with the party's name and its two options; a member away from
/// the player's map loses its mark.
void SetPartyMember(CGameMode& mode, const PartyEntry& entry, const std::string& partyName, bool option1,
                    bool option2);

/// The names and title an actor is known by.
struct NameInfo {
    uint32_t id = 0;
    std::string name, partyName, guildName, positionName;
    int titleId = 0;
};
void SetNameInfo(CGameMode& mode, const NameInfo& info);
