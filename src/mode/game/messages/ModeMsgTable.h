#pragma once
/// The cases of the game mode's messages as one table over 1-305. Each group of cases lives in its
/// own file and fills the table through its registration function; the table is built once, the
/// groups in the order declared below, a later group's case taking the place of an earlier one.
/// A case reads its arguments during the call and keeps no pointer; one that opens a modal box
/// copies what it needs first, since the box runs frames that reuse the packet buffer.
#include <array>
#include <cstdint>

class CGameMode;

/// One case: the mode and the message's four arguments; the message's result.
using ModeMsgCase = intptr_t (*)(CGameMode& mode, intptr_t a, intptr_t b, intptr_t c, intptr_t d);

class ModeMsgTable {
  public:
    /// What a number does before any group fills it.
    enum class Kind : uint8_t {
        Unbuilt, ///< kept on the mode's list of messages without a case (m_sentMsgs), answers 0
        Base,    ///< goes to CMode::SendMsg
        Nothing, ///< answers 0
        Case,    ///< runs its case
    };
    ModeMsgTable();
    /// Gives a message its case; numbers outside 1-305 and the base set are refused (false).
    bool Set(int message, ModeMsgCase handler);
    Kind KindOf(int message) const;
    ModeMsgCase CaseOf(int message) const;

    /// The table with every group's cases.
    static const ModeMsgTable& Get();

  private:
    std::array<Kind, 306> m_kinds{};
    std::array<ModeMsgCase, 306> m_cases{};
};

// The groups, in the order they fill the table.
/// The mode's state: map name, actor cells, marks, camera shakes, the pending skill, walking.
void RegisterCoreMessages(ModeMsgTable& table);
/// Chat lines, emotions, chat commands and the actor menu.
void RegisterChatMessages(ModeMsgTable& table);
/// Drag state and item requests.
void RegisterRequestItemMessages(ModeMsgTable& table);
/// Skill, pet and companion requests.
void RegisterRequestSkillMessages(ModeMsgTable& table);
/// Trade, shop, cart, storage and vending requests.
void RegisterRequestTradeMessages(ModeMsgTable& table);
/// Chat-room, party and friend requests.
void RegisterRequestSocialMessages(ModeMsgTable& table);
/// Connection loss, mode switches and replay control.
void RegisterRequestModeMessages(ModeMsgTable& table);
/// NPC conversation, status and item-service requests.
void RegisterRequestNpcMessages(ModeMsgTable& table);
/// Guild and mail requests.
void RegisterRequestGuildMessages(ModeMsgTable& table);
/// Single requests of commands, windows and handlers.
void RegisterRequestSingleMessages(ModeMsgTable& table);
