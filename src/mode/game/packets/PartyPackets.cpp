// The party list and its members, the friend list and the clan record kept in step with the map
// server; the names and title of actors.
#include "mode/game/packets/PartyPackets.h"
#include "actor/GameActor.h"
#include "data/tables/ClanInfoMgr.h"
#include "data/tables/ItemRecord.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/chat/ChatLog.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateAchievements.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateEquip.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateParty.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>

namespace {

/// A map name without its three-letter extension (names of more than four characters).
std::string_view MapBase(std::string_view name) {
    // The dot stays, so "abcde.gat" becomes "abcde."; that does no harm as long as both names of a
    // comparison pass through here.
    return name.size() > 4 ? name.substr(0, name.size() - 3) : name;
}

// Gives null both when no world is loaded and when the world does not find the id, so callers test
// the result before using it.
CGameActor* FindActor(CGameMode& mode, uint32_t id) {
    return mode.m_world ? mode.m_world->FindActor(static_cast<int>(id)) : nullptr;
}

/// The game state's record of a party entry (its colour left to the caller).
CPartyMemberInfo MemberRecord(const PartyEntry& e) {
    CPartyMemberInfo m;
    m.m_bValid = 1;
    m.m_accountId = static_cast<int>(e.accountId);
    m.m_charId = static_cast<int>(e.charId);
    m.m_strName = e.name;
    m.m_strMapName = e.mapName;
    m.m_nRole = e.role;
    m.m_bOffline = e.offline;
    // The entry holds these two as signed 16-bit values and the record takes them as unsigned, so
    // -1 would be stored as 65535.
    m.m_job = static_cast<uint16_t>(e.value1);
    m.m_level = static_cast<uint16_t>(e.value2);
    return m;
}

/// A party entry of 54 bytes (0x0ae5) or of 50 without the character id (0x0a44).
PartyEntry ReadPartyEntry(const PacketView& p, size_t at, bool hasCharId) {
    // The character id sits right after the account id, so its presence moves every later field by
    // four bytes: the name is at 8 with it and at 4 without it.
    const size_t shift = hasCharId ? 4 : 0;
    PartyEntry e;
    e.accountId = p.U32(at);
    e.charId = hasCharId ? p.U32(at + 4) : 0;
    e.name = p.Text(at + 4 + shift, 24);
    e.mapName = p.Text(at + 28 + shift, 16);
    e.role = static_cast<int>(p.U8(at + 44 + shift));
    e.offline = static_cast<int>(p.U8(at + 45 + shift));
    e.value1 = static_cast<int16_t>(p.U16(at + 46 + shift));
    e.value2 = static_cast<int16_t>(p.U16(at + 48 + shift));
    return e;
}

// Shared reader of the two newer list packets, which differ only in the entry size. It collects
// the entries first and leaves all changes of state to SetPartyList.
void PartyList(CGameMode& mode, const uint8_t* packet, uint16_t length, bool hasCharId) {
    const PacketView p(packet, length);
    const size_t size = hasCharId ? 54 : 50;
    std::vector<PartyEntry> entries;
    // Entries start after the 24-byte party name at offset 4. The bound takes whole entries only:
    // a length of 136 with 54-byte entries gives those at 28 and 82, and a cut-off tail is
    // ignored.
    for (size_t at = 28; at + size <= length; at += size)
        entries.push_back(ReadPartyEntry(p, at, hasCharId));
    SetPartyList(mode, p.Text(4, 24), entries);
}

void OnPartyList_0ae5(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    PartyList(mode, packet, length, true);
}
void OnPartyList2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    PartyList(mode, packet, length, false);
}

// The list with 46-byte entries, which carry no character id, job or level. It fills the party
// state directly instead of going through SetPartyList, so it sets no member colour and does not
// touch the mini party windows.
void OnPartyList_00fb(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_partyState.ClearPartyList();
    // Lowered before the loop because the loop only ever raises it, when the player's own entry
    // has role 0.
    g_partyState.m_isPartyLeader = 0;
    g_partyState.m_partyName = FilterBannedWords(p.Text(4, 24));
    for (size_t at = 28; at + 46 <= length; at += 46) {
        CPartyMemberInfo m;
        m.m_bValid = 1;
        m.m_accountId = static_cast<int>(p.U32(at));
        m.m_strName = p.Text(at + 4, 24);
        m.m_strMapName = p.Text(at + 28, 16);
        m.m_nRole = static_cast<int>(p.U8(at + 44));
        m.m_bOffline = static_cast<int>(p.U8(at + 45));
        if (static_cast<uint32_t>(m.m_accountId) == g_identityState.m_accountId && m.m_nRole == 0)
            g_partyState.m_isPartyLeader = 1;
        g_partyState.AddPartyMember(m);
    }
    g_partyState.RefreshPartyWnd();
}

void OnPartyMember(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    PartyEntry e;
    e.accountId = p.U32(2);
    e.charId = p.U32(6);
    // The role takes four bytes here but one byte in the list packets, so the offsets of
    // ReadPartyEntry cannot be reused.
    e.role = static_cast<int>(p.U32(10));
    e.value1 = static_cast<int16_t>(p.U16(14));
    e.value2 = static_cast<int16_t>(p.U16(16));
    e.offline = static_cast<int>(p.U8(22));
    e.name = p.Text(47, 24);
    e.mapName = p.Text(71, 16);
    SetPartyMember(mode, e, p.Text(23, 24), p.U8(87) != 0, p.U8(88) != 0);
}

/// The member packet without a character id.
void OnPartyMemberNoCharId(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    // Every field after the account id lies four bytes earlier than in OnPartyMember: the role at
    // 6 instead of 10, the name at 43 instead of 47. A change to one layout usually has its twin
    // in the other.
    const PacketView p(packet, length);
    PartyEntry e;
    e.accountId = p.U32(2);
    e.role = static_cast<int>(p.U32(6));
    e.value1 = static_cast<int16_t>(p.U16(10));
    e.value2 = static_cast<int16_t>(p.U16(12));
    e.offline = static_cast<int>(p.U8(18));
    e.name = p.Text(43, 24);
    e.mapName = p.Text(67, 16);
    SetPartyMember(mode, e, p.Text(19, 24), p.U8(83) != 0, p.U8(84) != 0);
}

/// A member's one-byte value; an id outside the party changes and redraws nothing.
void OnPartyMemberValue(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const auto id = static_cast<int>(p.U32(2));
    CPartyMemberInfo m;
    // The lookup reports through the record it fills: m_bValid tells whether the id was found.
    g_partyState.FindPartyMemberById(m, id);
    if (!m.m_bValid)
        return;
    g_partyState.SetPartyMemberState(id, static_cast<int>(p.U8(6)));
    g_partyState.RefreshPartyWnd();
}

// Does the work of SetPartyMember for a packet with neither character id, job and level nor the
// party options. It therefore leaves the option flags alone and does not set the actor's relation
// flag.
void OnPartyMemberInfo(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_partyState.m_partyName = FilterBannedWords(p.Text(15, 24));
    CPartyMemberInfo m;
    m.m_bValid = 1;
    m.m_accountId = static_cast<int>(p.U32(2));
    m.m_nRole = static_cast<int>(p.U32(6));
    m.m_bOffline = static_cast<int>(p.U8(14));
    m.m_strName = p.Text(39, 24);
    m.m_strMapName = p.Text(63, 16);
    // The mark of another member is dropped when that member is offline or on a different map. The
    // player's own entry never drops a mark; with role 0 it raises the leader flag.
    if (p.U32(2) != g_identityState.m_accountId) {
        if (m.m_bOffline == 1 || MapBase(m.m_strMapName) != MapBase(mode.m_mapName))
            mode.SendMsg(modemsg::kForgetPartyMemberMark, m.m_accountId, 0, 0);
    } else if (m.m_nRole == 0) {
        g_partyState.m_isPartyLeader = 1;
    }
    g_partyState.AddPartyMember(m);
    g_partyState.RefreshPartyWnd();
}

void OnPartyMemberValues(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The id is not looked up first, unlike in OnPartyMemberValue, so the party window is redrawn
    // whatever the id.
    g_partyState.SetPartyMemberValues(static_cast<int>(p.U32(2)), p.U16(6), p.U16(8));
    g_partyState.RefreshPartyWnd();
}

void OnPartyMemberLeft(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    const std::string name = p.Text(6, 24);
    const uint32_t result = p.U8(30);
    // Results 2 and 3 are answered with a message alone: the member stays in the list and nothing
    // is redrawn.
    if (result == 2 || result == 3) {
        ShowPacketChatMsg(result == 2 ? 1872 : 1873, {}, 0x0000FF, 0, true);
        return;
    }
    if (result <= 1) {
        // The id has to be found by name while the member is still in the list, so this comes
        // before the removal.
        mode.SendMsg(modemsg::kForgetPartyMemberMark, g_partyState.GetPartyMemberIdByName(name), 0, 0);
        g_partyState.RemovePartyMemberByName(name);
    }
    // When the name is the player's own, the whole party goes: the list, the leader flag, the
    // marks, the mini party slots and the windows that belong to the party.
    if (name == g_characterState.GetCharName()) {
        g_partyState.ClearPartyList();
        g_partyState.m_isPartyLeader = 0;
        ShowPacketChatMsg(84, {}, 0xFFFF00, 0, true);
        g_windowMgr.DeleteWindow(kWndPartySetting);
        mode.SendMsg(modemsg::kForgetAllPartyMemberMarks, 0, 0, 0);
        if (g_windowMgr.GetWindow(kWndMemorialDun))
            g_windowMgr.DeleteWindow(kWndMemorialDun);
        g_partyState.ClearMiniPartySlots();
    }
    g_partyState.RefreshPartyWnd();
    // Undoes the relation flag that SetPartyMember sets to 1 on a member's actor. The actor may
    // not be in the world, in which case there is nothing to reset.
    if (CGameActor* actor = FindActor(mode, id))
        actor->SetRelationFlag(0);
}

void OnPartyLeaderChanged(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const auto oldLeader = static_cast<int>(p.U32(2)), newLeader = static_cast<int>(p.U32(6));
    CPartyMemberInfo leader;
    g_partyState.FindPartyMemberById(leader, newLeader);
    // A new leader who is not in the list changes nothing, so the old leader is not demoted
    // without a successor.
    if (!leader.m_bValid)
        return;
    // Role 0 is the leader and 1 an ordinary member, as in the tests that raise m_isPartyLeader.
    g_partyState.SetPartyMemberRole(oldLeader, 1);
    g_partyState.SetPartyMemberRole(newLeader, 0);
    // Assigned rather than only raised, so the flag also falls when the player hands the lead to
    // someone else.
    g_partyState.m_isPartyLeader = static_cast<uint32_t>(newLeader) == g_identityState.m_accountId;
    ShowPacketChatMsg(1552, {leader.m_strName}, 0x00FFFF, 11);
    g_partyState.RefreshPartyWnd();
}

void OnPartyCreateResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const uint32_t result = PacketView(packet, length).U8(2);
    // Pairs of result and message string. A result that is neither 0 nor listed here shows
    // nothing.
    static constexpr std::pair<uint32_t, int> kRefusals[] = {{1, 78}, {2, 79}, {3, 1387}};
    if (result == 0) {
        ShowPacketChatMsg(77, {}, 0xFFFF00, 0, true);
        g_windowMgr.MakeWindow(kWndMessengerGroup);
        return;
    }
    for (const auto& [r, msgId] : kRefusals)
        if (r == result)
            ShowPacketChatMsg(msgId, {}, 0x0000FF, 0, true);
}

/// The party invitation answers by result: the message, whether the name goes before it or into
/// it, and the colour.
struct InviteAnswer {
    uint32_t result;
    int msgId;
    enum class Name { None, Before, Formatted } name;
    uint32_t colour;
};
// Looked up by result, not by position: there is no row for 6, so that answer prints nothing, and
// a new row may stand anywhere as long as its result is unique.
constexpr InviteAnswer kInviteAnswers[] = {
    {0, 80, InviteAnswer::Name::None, 0x0000FF},     {1, 2060, InviteAnswer::Name::Before, 0x0000FF},
    {2, 2061, InviteAnswer::Name::Before, 0xFFFF00}, {3, 83, InviteAnswer::Name::None, 0x0000FF},
    {4, 608, InviteAnswer::Name::None, 0x0000FF},    {5, 1324, InviteAnswer::Name::None, 0x0000FF},
    {7, 71, InviteAnswer::Name::None, 0x0000FF},     {8, 1388, InviteAnswer::Name::Formatted, 0x0000FF},
    {9, 1871, InviteAnswer::Name::None, 0x0000FF},   {10, 3027, InviteAnswer::Name::None, 0x0000FF},
    {11, 3226, InviteAnswer::Name::None, 0x0000FF},
};

void ShowInviteAnswer(const std::string& name, uint32_t result) {
    for (const InviteAnswer& a : kInviteAnswers) {
        if (a.result != result)
            continue;
        // The Formatted case goes through FormatServerMsg, so a message string that does not take
        // exactly one value is shown as written. The Before case joins the name and the text
        // without adding a space.
        const std::string text = a.name == InviteAnswer::Name::Formatted ? FormatServerMsg(a.msgId, {name})
                                 : a.name == InviteAnswer::Name::Before  ? name + FormatPacketMsg(a.msgId, {})
                                                                         : FormatPacketMsg(a.msgId, {});
        ShowPacketChatLine(text, a.colour, 0, true);
    }
}

void OnPartyInviteResult_00fd(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowInviteAnswer(p.Text(2, 24), p.U8(26));
}
// Same answer as 0x00fd, but with the result in four bytes instead of one. Both readers end in
// ShowInviteAnswer so that the messages stay alike.
void OnPartyInviteResult_02c5(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowInviteAnswer(p.Text(2, 24), p.U32(26));
}

/// Equipment worn out in a fight: the player's own item by name, a party member's weapon or armour
/// by the member's name.
void OnEquipDamaged(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int location = p.U16(2);
    const uint32_t id = p.U32(4);
    if (location == 0)
        return;
    std::string text;
    if (id == g_identityState.m_accountId) {
        int slots[3];
        CGameStateEquip::GetEquipSlotIndices(location, slots);
        // Only the first slot found for the location is used; a negative index means there is none
        // to name.
        if (slots[0] < 0)
            return;
        CItemRecord item;
        g_equipState.GetEquipSlotItem(item, slots[0]);
        text = FormatPacketMsg(1300, {item.GetDisplayName()});
    } else {
        CPartyMemberInfo member;
        g_partyState.FindPartyMemberById(member, static_cast<int>(id));
        if (!member.m_bValid)
            return;
        // The location is compared as a whole, not bit by bit: 2 and 32 give the weapon's message
        // string, 16 the armour's, and a combination such as 34 gives 0 and shows nothing.
        const int part = location == 2 || location == 32 ? 1302 : location == 16 ? 1303 : 0;
        if (part == 0)
            return;
        // The part's own message string is fetched first and then filled into string 1301 as its
        // second value, after the member's name.
        text = FormatPacketMsg(1301, {member.m_strName, FormatPacketMsg(part, {})});
    }
    ShowPacketChatLine(text, 0x0000FF, 12, true);
}

void OnFriendAddResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int result = p.I16(2);
    const std::string name = p.Text(12, 24);
    // Only result 0 changes the friend list; the two ids are read in this branch alone, while the
    // name also fills the refusal messages.
    if (result == 0) {
        ShowPacketChatMsg(821, {name}, 0xFFFF00, 0, true);
        CPartyMemberInfo f;
        f.m_bValid = 1;
        f.m_accountId = static_cast<int>(p.U32(4));
        f.m_charId = static_cast<int>(p.U32(8));
        f.m_strName = name;
        g_partyState.AddFriend(f);
        g_partyState.RefreshFriendWindow();
        return;
    }
    // Result 5 has no pair, so it shows nothing, like any other result missing here.
    static constexpr std::pair<int, int> kRefusals[] = {{1, 822},  {2, 819},  {3, 820}, {4, 2737},
                                                        {6, 3448}, {7, 3449}, {8, 3450}};
    for (const auto& [r, msgId] : kRefusals)
        if (r == result)
            ShowPacketChatMsg(msgId, {name}, 0x0000FF, 0, true);
}

void OnFriendList(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_partyState.ClearFriendList();
    // Each friend is just two ids in eight bytes, so a packet of 20 bytes holds two friends. A
    // trailing part of an entry is skipped.
    for (size_t at = 4; at + 8 <= length; at += 8) {
        CPartyMemberInfo f;
        f.m_bValid = 1;
        f.m_accountId = static_cast<int>(p.U32(at));
        f.m_charId = static_cast<int>(p.U32(at + 4));
        // The packet has no names, so the mode is asked by character id. Each friend starts as
        // offline, and OnFriendState brings the actual state and a name later.
        f.m_strName = mode.GetCharName(f.m_charId);
        f.m_bOffline = 1;
        g_partyState.AddFriend(f);
    }
    g_partyState.RefreshFriendWindow();
}

void OnFriendState(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const auto charId = static_cast<int>(p.U32(6));
    g_partyState.UpdateFriend(charId, p.Text(11, 24));
    // The name is updated first, whatever the state; the window is redrawn only when
    // SetFriendOnline returns true.
    if (g_partyState.SetFriendOnline(static_cast<int>(p.U32(2)), charId, static_cast<int>(p.U8(10))))
        g_partyState.RefreshFriendWindow();
}

void OnNameInfo(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Four texts of 24 bytes follow the id, which puts the title id at 6 + 4 * 24 = 102. The order
    // of the values must match the members of NameInfo.
    SetNameInfo(mode, {p.U32(2), p.Text(6, 24), p.Text(30, 24), p.Text(54, 24), p.Text(78, 24),
                       static_cast<int>(p.U32(102))});
}

void OnTitleChanged(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // A nonzero first byte means the title was not changed, so the stored title and the window
    // stay as they are.
    if (p.U8(2) != 0)
        return;
    g_achievementState.m_titleId = static_cast<int>(p.U32(3));
    if (const char* title = g_achievementState.GetTitleString(g_achievementState.m_titleId)) {
        const auto self = g_identityState.m_accountId;
        // Without this, the subscript below would create a record holding the title and nothing
        // else about the character.
        if (!mode.m_nameRecords.count(self))
            mode.m_nameRecords[self] = mode.GetCharInfo(static_cast<int>(self));
        mode.m_nameRecords[self].text5 = BoundPacketText(title, 24);
    }
    if (UIWindow* equip = g_windowMgr.GetWindow(kWndEquip))
        equip->SendMsg(nullptr, 60, 0, 0, 0, 0);
}

void OnClanInfo(CGameMode&, const uint8_t* packet, uint16_t length) {
    if (!g_clanInfoMgr)
        return;
    const PacketView p(packet, length);
    CClanInfoMgr& clan = *g_clanInfoMgr;
    // Reset comes before the new values are written: the relations are appended below, and those
    // of an earlier clan must not stay in front of them.
    clan.Reset();
    clan.isMember = true;
    clan.clanId = static_cast<int>(p.U32(4));
    // The clan's own texts are copied with their terminators: a field filled to its last byte
    // keeps all but that byte. A related clan's name is cut to its field and keeps all of it.
    clan.name = p.Text(8, 23);
    clan.masterName = p.Text(32, 23);
    clan.territoryMap = p.Text(56, 15);
    const uint32_t allies = p.U8(72), enemies = p.U8(73);
    // Only the names the packet holds: the counts may promise more than it carries.
    size_t at = 74;
    // Allies come first, then enemies, stored as kind 0 and 1. With 2 allies, 1 enemy and a length
    // of 122, the names at 74 and 98 are read and the loop stops, since 122 + 24 passes the end.
    for (uint32_t i = 0; i < allies + enemies && at + 24 <= length; ++i, at += 24)
        clan.relations.push_back({i < allies ? 0 : 1, p.Text(at, 24)});
    g_windowMgr.RefreshClanWindow();
}

void OnClanLeave(CGameMode& mode, const uint8_t*, uint16_t) {
    if (g_clanInfoMgr)
        g_clanInfoMgr->Reset();
    // The clan is also taken off the player's own actor, apart from the record. Before a world is
    // loaded there is no actor, and only the record and the window are brought up to date.
    if (CGameActor* player = mode.m_world
                                 ? mode.m_world->FindActorOrPlayer(static_cast<int>(g_identityState.m_accountId))
                                 : nullptr)
        player->SetClanInfo(0, 0);
    g_windowMgr.RefreshClanWindow();
}

void OnClanCounts(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Without a clan record the counts have nowhere to go, and the packet is dropped without a
    // redraw.
    if (!g_clanInfoMgr)
        return;
    g_clanInfoMgr->memberCount = static_cast<int>(p.U16(2));
    g_clanInfoMgr->secondMemberCount = static_cast<int>(p.U16(4));
    // The clan window shows the online count: it draws it again as it does the other clan news.
    g_windowMgr.RefreshClanWindow();
}

void OnClanMessage(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The text starts at byte 28 and may take 220 bytes, so lengths from 28 to 248 pass and a
    // longer packet is dropped whole rather than cut.
    if (length < 28 || length - 28u > 220)
        return;
    const std::string text = FilterBannedWords(BoundPacketText(p.Text(28, length), 219));
    if (g_cmdSwitches.hideTalkMsg)
        return;
    // The bound of 219 is given again because SendPacketChatLine cuts the text itself and would
    // otherwise use its default of 255.
    SendPacketChatLine(text, 0xB4B4FF, {.channel = 20, .maxBytes = 219});
}

} // namespace

// Replaces the whole party, so the old members are cleared before the new ones are added. The mini
// party data is loaded and its windows are made only once the members are in place, and the party
// window is redrawn last.
void SetPartyList(CGameMode&, const std::string& partyName, const std::vector<PartyEntry>& entries) {
    g_partyState.ClearPartyList();
    g_partyState.m_partyName = FilterBannedWords(partyName);
    for (const PartyEntry& e : entries) {
        CPartyMemberInfo m = MemberRecord(e);
        const bool self = e.accountId == g_identityState.m_accountId;
        // The leader's colour is only for the player leading the party. Another member with role 0
        // gets the ordinary online or offline colour.
        m.m_color = self && e.role == 0 ? 0x6F3007 : e.offline == 0 ? 0x493A37 : 0xA38A86;
        if (self && e.role == 0)
            g_partyState.m_isPartyLeader = 1;
        g_partyState.AddPartyMember(m);
    }
    g_partyState.LoadMiniPartyInfo();
    g_windowMgr.MakeMiniPartyWindows();
    g_partyState.RefreshPartyWnd();
}

// Adds one member without clearing the others. Both member packets end here, so the party name,
// the option flags, the marks and the actor's relation flag are handled alike for them.
void SetPartyMember(CGameMode& mode, const PartyEntry& e, const std::string& partyName, bool option1,
                    bool option2) {
    const CPartyMemberInfo m = MemberRecord(e);
    g_partyState.m_partyName = FilterBannedWords(partyName);
    if (e.accountId != g_identityState.m_accountId) {
        // The entry's map and the current one are compared without their extensions, so the same
        // map under two file types still counts as the same place.
        if (e.offline || MapBase(e.mapName) != MapBase(mode.m_mapName))
            mode.SendMsg(modemsg::kForgetPartyMemberMark, m.m_accountId, 0, 0);
    } else if (e.role == 0) {
        g_partyState.m_isPartyLeader = 1;
    }
    g_partyState.m_partyOptionFlags = {option1 ? 1 : 0, option2 ? 1 : 0};
    g_partyState.AddPartyMember(m);
    g_partyState.RefreshPartyWnd();
    if (CGameActor* actor = FindActor(mode, e.accountId))
        actor->SetRelationFlag(1);
}

// Stores the name twice, in the plain name map and in the fuller record, and both must be written
// for them to agree. The subscript creates the record when the id is new.
void SetNameInfo(CGameMode& mode, const NameInfo& info) {
    const auto id = static_cast<int>(info.id);
    mode.m_actorNames[id] = info.name;
    CharInfoRecord& record = mode.m_nameRecords[info.id];
    record.name = info.name;
    record.partyName = info.partyName;
    record.guildName = info.guildName;
    record.guildPosition = info.positionName;
    // Names of other characters arrive whenever the pointer rests on them: only the player's own
    // title is the one the equipment window shows.
    if (info.id == g_identityState.m_accountId)
        g_achievementState.m_titleId = info.titleId;
    if (const char* title = g_achievementState.GetTitleString(info.titleId))
        record.text5 = BoundPacketText(title, 24);
    // Done after everything is stored, so the request for this id is dropped only once its answer
    // can be found.
    mode.ForgetActorNameRequest(id);
}

// Ties each packet number to the handler that knows its layout. The handlers read fixed offsets,
// so a number may only be given to a handler written for that layout, even where two packets carry
// the same news.
void RegisterPartyPacketHandlers(ZonePacketTable& table) {
    table.Set(0x0ae5, OnPartyList_0ae5);
    table.Set(0x0a44, OnPartyList2);
    table.Set(0x00fb, OnPartyList_00fb);
    table.Set(0x0ae4, OnPartyMember);
    table.Set(0x0a43, OnPartyMemberNoCharId);
    table.Set(0x0ab2, OnPartyMemberValue);
    table.Set(0x0104, OnPartyMemberInfo);
    table.Set(0x0abd, OnPartyMemberValues);
    table.Set(0x0105, OnPartyMemberLeft);
    table.Set(0x07fc, OnPartyLeaderChanged);
    table.Set(0x00fa, OnPartyCreateResult);
    table.Set(0x00fd, OnPartyInviteResult_00fd);
    table.Set(0x02c5, OnPartyInviteResult_02c5);
    table.Set(0x02bb, OnEquipDamaged);
    table.Set(0x0209, OnFriendAddResult);
    table.Set(0x0201, OnFriendList);
    table.Set(0x0206, OnFriendState);
    table.Set(0x0a30, OnNameInfo);
    table.Set(0x0a2f, OnTitleChanged);
    table.Set(0x098a, OnClanInfo);
    table.Set(0x0989, OnClanLeave);
    table.Set(0x0988, OnClanCounts);
    table.Set(0x098e, OnClanMessage);
}
