#pragma once
/// The map server's packets by id: what the game mode's pump does with each. Handlers are filled
/// in by group registration functions, like the mode messages; an id without a handler that is
/// not on the ignored list is unknown, whatever the packet length table says of it.
#include <array>
#include <cstdint>

class CGameActor;
class CGameMode;

/// One handler: the mode and the packet in place (id first); it copies what it keeps.
using ZonePacketHandler = void (*)(CGameMode& mode, const uint8_t* packet, uint16_t length);

class ZonePacketTable {
  public:
    static constexpr int kFirstId = 0x0073;
    static constexpr int kLastId = 0x0b00;
    enum class Kind : uint8_t {
        Unknown, ///< empties the connection's queues
        Ignored, ///< consumed, nothing else
        Handler,
    };
    ZonePacketTable();
    /// Gives an id its handler; false outside 0x0073-0x0b00.
    bool Set(int id, ZonePacketHandler handler);
    /// The id as the pump dispatches it (a signed 16-bit value).
    Kind KindOf(int id) const;
    ZonePacketHandler HandlerOf(int id) const;

    static const ZonePacketTable& Get();

  private:
    std::array<Kind, kLastId - kFirstId + 1> m_kinds{};
    std::array<ZonePacketHandler, kLastId - kFirstId + 1> m_handlers{};
};

/// The player's own movement and the server's clock.
void RegisterCorePacketHandlers(ZonePacketTable& table);
/// The answers to the name requests.
void RegisterNamePacketHandlers(ZonePacketTable& table);
/// The private airship's flight answer, for the open pay window.
void RegisterAirshipPacketHandlers(ZonePacketTable& table);
/// The battlefield queue's answers and calls, for the entry-queue manager.
void RegisterEntryQueuePacketHandlers(ZonePacketTable& table);
/// The connection to the map server: a move to another server, the server's reason for closing.
void RegisterZoneConnectionPacketHandlers(ZonePacketTable& table);
/// The accept of a map entry, the name replies beside the caches', the statistics dump, the boss
/// information and the map marks.
void RegisterMapArrivalPacketHandlers(ZonePacketTable& table);
/// The status values, companion values, party members' HP and places, map flags and map changes.
void RegisterStatusValuePacketHandlers(ZonePacketTable& table);
/// The player's statistics, the screen timer, the companions' status, the out-of-range answer and
/// the ammunition notices.
void RegisterPlayerStatusPacketHandlers(ZonePacketTable& table);
/// The echo request and the map moves of the newer servers.
void RegisterMapMovePacketHandlers(ZonePacketTable& table);
/// The small packets the pump takes itself (a field or two into the game state or the mode).
void RegisterPumpPacketHandlers(ZonePacketTable& table);
/// Camera information, the shortcut slots, the map's property bits, the material choice and two
/// actor notices.
void RegisterShortcutMapPacketHandlers(ZonePacketTable& table);
/// The actors coming into sight: the entry packets and the older appearance packets.
void RegisterActorEntryPacketHandlers(ZonePacketTable& table);
/// The actors walking, placed, acting and leaving sight.
void RegisterActorPacketHandlers(ZonePacketTable& table);
/// Actors in sight change: facing, emblem, marks, emotions, a cast broken off, the pet's values.
void RegisterActorStatePacketHandlers(ZonePacketTable& table);
/// What actors look like and which states they are in, resurrection, shop signs closing, the
/// progress bar stopping and sounds at actors.
void RegisterActorLookPacketHandlers(ZonePacketTable& table);
/// HP gauges, darkening locks, effects and texts on actors, ground items, look-only characters,
/// skill areas and dynamic NPCs.
void RegisterActorDisplayPacketHandlers(ZonePacketTable& table);
/// Skill uses and what they play.
void RegisterSkillUsePacketHandlers(ZonePacketTable& table);
/// Skill castings: the notice, the caster's state and effect, the ground scope.
void RegisterSkillCastPacketHandlers(ZonePacketTable& table);
/// Status changes of actors, the player's status list.
void RegisterStatusChangePacketHandlers(ZonePacketTable& table);
/// A skill used on a ground cell.
void RegisterGroundSkillPacketHandlers(ZonePacketTable& table);
/// Skills that hit.
void RegisterSkillDamagePacketHandlers(ZonePacketTable& table);
/// Effects on actors, spheres, target-picking modes and the taming result.
void RegisterEffectPacketHandlers(ZonePacketTable& table);
/// The skill lists, cool-downs and the skills' choice lists.
void RegisterSkillListPacketHandlers(ZonePacketTable& table);
/// Skill units on the ground and the skill notices.
void RegisterSkillUnitPacketHandlers(ZonePacketTable& table);
/// The player's item and equipment lists, the storage lists, the equipment view, equip answers and
/// rented items.
void RegisterItemListPacketHandlers(ZonePacketTable& table);
/// Items gained and lost one at a time, item notices, and ground items appearing and vanishing.
void RegisterItemGainPacketHandlers(ZonePacketTable& table);
/// The answers to item actions (equip, use, identify, cards, refine, upgrade, repair, produce) and
/// the item windows' small packets.
void RegisterItemActionPacketHandlers(ZonePacketTable& table);
/// Items into and out of the cart and the storage, the cart off, the storage closed and its access.
void RegisterCartStoragePacketHandlers(ZonePacketTable& table);
/// The exchange between players, the shop and buying-store answers, the bargain tool, the cash shop.
void RegisterExchangeShopPacketHandlers(ZonePacketTable& table);
/// Sales of the player's shops, shops' goods lists, shop set-up and opening, the swap equipment set.
void RegisterShopSwapPacketHandlers(ZonePacketTable& table);
/// Whispers, their answers, blocking answers, chat-room answers, restart and quit answers and
/// the plan and user-count notices.
void RegisterWhisperPacketHandlers(ZonePacketTable& table);
/// Public, party and own chat, chat-room members and the message-string notices.
void RegisterChatLinePacketHandlers(ZonePacketTable& table);
/// Broadcasts, group chat, item announcements and the result notices.
void RegisterBroadcastPacketHandlers(ZonePacketTable& table);
/// The party list and members, friends, the clan, and the names and title of actors.
void RegisterPartyPacketHandlers(ZonePacketTable& table);
/// The player's guild: information, notice, members, positions, relations, leaving and chat.
void RegisterGuildPacketHandlers(ZonePacketTable& table);
void RegisterSocialRequestPacketHandlers(ZonePacketTable& table);
void RegisterRecoveryPacketHandlers(ZonePacketTable& table);
/// A talk with an NPC: its text, steps, menus and requests, illustrations, books, the monster
/// information, and the NPC shop's lists and results.
void RegisterNpcDialogPacketHandlers(ZonePacketTable& table);
/// The bank, the windows the server opens and the ranking boards.
void RegisterBankRankPacketHandlers(ZonePacketTable& table);
/// The guild storage's log, in parts.
void RegisterGuildStorageLogPacketHandlers(ZonePacketTable& table);
/// Quests and their hunting counts, the marks of NPCs and of the mini map, cells changing type,
/// the server's music and the memorial dungeon.
void RegisterQuestPacketHandlers(ZonePacketTable& table);
/// Chat rooms, failed and learnt skills, the guild's skills, the auto-spell choice and feeding.
void RegisterChatRoomSkillPacketHandlers(ZonePacketTable& table);
/// Vending set-up, goods and failed purchases, markets, the cash shop's list, results and sales,
/// the buying store, the store search opened and the bargain tool.
void RegisterVendingMarketPacketHandlers(ZonePacketTable& table);
/// The cash shop opened, its balances and results, the store search's results, the party booking
/// board, making lists, pet eggs and evolution, and the best player's effect.
void RegisterCashSearchBookingPacketHandlers(ZonePacketTable& table);
/// The mail lists and contents, and the answers to taking, sending, composing and attaching.
void RegisterMailPacketHandlers(ZonePacketTable& table);
/// 64-bit experience and money, gains, rates, options, formatted messages, window openers, the
/// route guide's start, a state icon, timed marks and the collection window's state.
void RegisterNoticeStatePacketHandlers(ZonePacketTable& table);
/// Achievements and their titles, the quest list, the windows opened on request, attendance.
void RegisterAchievementQuestPacketHandlers(ZonePacketTable& table);
/// Items changing one at a time, the trade partner's newer offer, the special shop, an announced
/// item and the package test log.
void RegisterItemChangePacketHandlers(ZonePacketTable& table);
/// The Lapine boxes, the item merge window and the refining window's materials.
void RegisterItemBoxPacketHandlers(ZonePacketTable& table);
/// Captcha registration and preview, and the macro check.
void RegisterCaptchaMacroPacketHandlers(ZonePacketTable& table);
/// The roulette.
void RegisterRoulettePacketHandlers(ZonePacketTable& table);

/// The actor or the player of an id on the current map; null without a map or such an actor.
CGameActor* ActorOrPlayer(CGameMode& mode, uint32_t id);
