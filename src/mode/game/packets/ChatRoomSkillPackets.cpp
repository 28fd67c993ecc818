// Chat rooms (made, changed, their members, closed), why a skill failed, a skill learnt, the guild's
// skills, the auto-spell choice and the feeding of the pet and the homunculus.
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "data/tables/SkillQuery.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/PacketWindows.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSkills.h"
#include "state/GuildInfo.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/controls/UISigns.h"
#include "ui/windows/dialogs/UIChatRoomWnd.h"
#include "world/World.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Keeps the chat-room window, the skill lists and the feedback on feeding in step with the server.
// Room values travel as a ModeChatRoomInfo: the mode maps a room to its owner, the sign over the
// owner's head supplies the values on entering, and the mode's record keeps them from then on. A
// failed skill becomes chat lines through tables of message ids, with a switch for causes that
// need more than a fixed text. Several answers also clear a pending mark on the mode, even when
// they report a failure.
constexpr int kSkillFailChannel = 10;
/// The room values as the chat-room window keeps them: type, member count, member limit, room id.
enum { kRoomType, kRoomMembers, kRoomLimit, kRoomId };

// A missing world and an unknown actor both come back as null, so callers need one test for
// either.
CGameActor* ActorById(const CGameMode& mode, int id) {
    return mode.m_world ? mode.m_world->FindActor(id) : nullptr;
}

/// The owner actor of a room the mode has seen announced, null when it is not in sight.
CGameActor* RoomOwner(const CGameMode& mode, int roomId) {
    // find and not [], so that asking about an unknown room adds no entry to the map.
    const auto it = mode.m_chatRoomOwners.find(roomId);
    return it == mode.m_chatRoomOwners.end() ? nullptr : ActorById(mode, it->second);
}

void OnChatRoomCreateResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    // Cleared before the result is read, so that a refusal or an unlisted result ends the wait as
    // well.
    mode.m_isChatRoomReqPending = 0;
    switch (PacketView(packet, length).U8(2)) {
    case 0: {
        ShowPacketChatMsg(64, {}, 0xFFFF00, 0, true);
        UIWindow* room = g_windowMgr.MakeWindow(kWndChatRoom);
        if (!room)
            return;
        // The owner value: the player keeps the room it made.
        mode.m_chatRoomInfo.values[kRoomMembers] = 1;
        room->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&mode.m_chatRoomInfo), 0, 0, 0);
        // Message 43 comes before the first member, here as in OnChatRoomMembers; the names follow
        // with message 44.
        room->SendMsg(nullptr, 43, 0, 0, 0, 0);
        room->SendMsg(nullptr, 44, reinterpret_cast<intptr_t>(g_characterState.m_charName.c_str()), 0, 0, 0);
        return;
    }
    case 1:
        ShowPacketChatMsg(65, {}, kRed, 0, true);
        return;
    case 2:
        ShowPacketChatMsg(66, {}, kRed);
        return;
    default:
        return;
    }
}

void OnChatRoomChanged(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The window is given the address of this local, good only during the call. The mode's own
    // record is not changed here.
    ModeChatRoomInfo info;
    // The title is everything from byte 17 to the end. A packet of 17 bytes or fewer gives an
    // empty title and not a wrapped length.
    const std::string_view raw =
        length > 17 ? std::string_view(reinterpret_cast<const char*>(packet + 17), length - 17u)
                    : std::string_view();
    info.title = BoundPacketText(raw, 60);
    info.values[kRoomType] = static_cast<int32_t>(p.U8(16));
    info.values[kRoomMembers] = p.I16(14);
    info.values[kRoomLimit] = p.I16(12);
    info.values[kRoomId] = static_cast<int32_t>(p.U32(8));
    // Adds the room or replaces its owner, so that RoomOwner finds the actor when a later packet
    // brings the room id alone.
    mode.m_chatRoomOwners[info.values[kRoomId]] = static_cast<int>(p.U32(4));
    MakeWindowAndSend(kWndChatRoom, 34, reinterpret_cast<intptr_t>(&info));
}

void OnChatRoomMembers(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.m_isChatRoomReqPending = 0;
    const int roomId = static_cast<int>(p.U32(4));
    CGameActor* owner = RoomOwner(mode, roomId);
    // The title and the limit are not in this packet but on the owner's sign, so without the owner
    // no room can be shown.
    if (!owner)
        return;
    ModeChatRoomInfo info;
    bool current = false;
    // Overhead slot 1 may be empty or hold another kind of window. The cast then gives null,
    // current stays false and no room is opened.
    if (const auto* sign = dynamic_cast<const UIChatRoomTitle*>(owner->m_overheadWnds[1])) {
        info.title = sign->m_roomTitle;
        info.password = sign->m_roomSecond;
        info.values[kRoomType] = sign->m_roomType;
        info.values[kRoomMembers] = sign->m_members;
        info.values[kRoomLimit] = sign->m_limit;
        info.values[kRoomId] = sign->m_roomId;
        current = sign->m_roomId == roomId;
    }
    // The same message goes to the owner of a destroyed room. The sign's values are copied before
    // it, and the sign is not read afterwards.
    owner->SendMsg(nullptr, 33, 0, 0, 0, 0);
    // The values must belong to the room that was entered: a sign with another room's id would
    // give the wrong title and limit.
    if (!current)
        return;
    // Holds a member between reading the packet and filling the window. The names must stay alive
    // while their pointers are sent.
    struct Member {
        std::string name;
        uint32_t role;
    };
    std::vector<Member> members;
    // A member takes 28 bytes from byte 8 on: a 32-bit role and a name of 24 bytes. A packet of 64
    // bytes gives two, and an incomplete rest is left out.
    const size_t n = length > 8 ? (length - 8u) / 28 : 0;
    for (size_t i = 0; i < n; ++i)
        members.push_back({p.Text(8 + i * 28 + 4, 24), p.U32(8 + i * 28)});
    UIWindow* room = g_windowMgr.MakeWindow(kWndChatRoom);
    if (!room)
        return;
    // Counted from the list just read, which replaces the number the sign showed.
    info.values[kRoomMembers] = static_cast<int32_t>(members.size());
    room->SendMsg(nullptr, 43, 0, 0, 0, 0);
    room->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
    for (const Member& m : members)
        room->SendMsg(nullptr, 44, reinterpret_cast<intptr_t>(m.name.c_str()), static_cast<intptr_t>(m.role),
                      0, 0);
    // Stored last, so the old record stays if no window could be made. The handlers for members
    // entering and leaving put later counts into this record.
    mode.m_chatRoomInfo = info;
}

void OnChatRoomDestroyed(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const int roomId = static_cast<int>(PacketView(packet, length).U32(2));
    if (CGameActor* owner = RoomOwner(mode, roomId))
        owner->SendMsg(nullptr, 33, 0, 0, 0, 0);
    // The window keeps the id the server gave the room; the mode's record of a room the player
    // made still holds the set-up's -1.
    const auto* room = dynamic_cast<const UIChatRoomWnd*>(g_windowMgr.GetWindow(kWndChatRoom));
    // A room the player is not in loses its sign above but must not close the player's own window.
    if (room && room->m_info.values[UIChatRoomWnd::kRoomId] == roomId) {
        g_windowMgr.DeleteWindow(kWndChatRoom);
        g_windowMgr.DeleteWindow(kWndChatRoomChange);
    }
}

// ---- why a skill failed

/// Causes whose line is one message string as it stands.
struct CauseMsg {
    // The first field is a cause in kCauseMsgs and kCauseValueMsgs, a skill id in kSkillMsgs and
    // the packet's parameter in kCause78Msgs.
    int cause, msgId;
};
constexpr CauseMsg kCauseMsgs[] = {
    {1, 202},   {2, 203},   {3, 808},   {5, 233},   {6, 239},   {7, 246},   {8, 247},   {9, 580},
    {11, 1396}, {12, 1397}, {13, 1398}, {14, 1399}, {15, 1400}, {16, 1401}, {17, 1411}, {18, 1412},
    {19, 1413}, {20, 1414}, {21, 1415}, {22, 1416}, {23, 1417}, {24, 1425}, {25, 1864}, {26, 1427},
    {27, 1428}, {28, 1929}, {29, 1932}, {30, 1937}, {31, 1433}, {32, 1434}, {33, 1435}, {34, 1948},
    {35, 1952}, {36, 1951}, {37, 1439}, {40, 1450}, {43, 1453}, {50, 1462}, {51, 1474}, {52, 1475},
    {53, 1476}, {54, 1477}, {57, 1519}, {60, 1522}, {79, 1748}, {80, 1823}, {81, 1824}, {82, 1825},
    {83, 1954}, {84, 2466}, {87, 2563}, {88, 2626}, {89, 2982}, {93, 3482}, {94, 3483}, {95, 3529},
    {96, 3530}, {97, 3533}};
/// Causes whose message string takes the parameter.
constexpr CauseMsg kCauseValueMsgs[] = {{90, 2997}, {91, 3006}, {92, 3458}};
/// Cause 0 of skill 1, by the parameter 0 to 8.
constexpr int kBasicSkillMsgs[] = {159, 160, 161, 162, 163, 164, 165, 383, 1304};
/// Cause 0 of a few skills.
constexpr CauseMsg kSkillMsgs[] = {{27, 214}, {50, 205}, {52, 207}};
/// Cause 78, by the parameter.
constexpr CauseMsg kCause78Msgs[] = {{21, 2561}, {17, 2557}, {18, 2556}, {20, 2555}, {19, 2554},
                                     {11, 1691}, {13, 1692}, {14, 1692}, {4, 1863},  {22, 1994}};

// Returns the first match, or 0 for none. Callers take 0 as not found, so no row may use string 0.
int MsgOf(std::span<const CauseMsg> rows, int key) {
    for (const CauseMsg& r : rows)
        if (r.cause == key)
            return r.msgId;
    return 0;
}

// Gates the general lines of causes 0, 4 and 10; failures with a more exact text are shown
// whatever it says.
bool SkillFailSwitch() { return g_cmdSwitches.showSkillFail == 1; }

// Fills a throwaway record, since the display name is made by the record from its own fields.
std::string ItemName(int itemId, bool identified, int count) {
    CItemRecord item;
    item.SetItemId(itemId);
    item.m_isIdentified = identified ? 1 : 0;
    item.m_count = count;
    return item.GetDisplayName();
}

/// The lines of a failed skill (a line per entry), empty for none.
std::vector<std::string> SkillFailLines(CGameMode& mode, int skill, uint32_t parameter, int cause) {
    // The two tables are asked before the switch, so a cause listed in them does not reach it:
    // cause 2 gives string 203 at once.
    if (const int msg = MsgOf(kCauseMsgs, cause))
        return {GetMsgString(msg)};
    if (const int msg = MsgOf(kCauseValueMsgs, cause))
        return {FormatServerMsg(msg, {static_cast<long long>(parameter)})};
    // A signed copy for use as an id or a number. The unsigned parameter is kept for range tests
    // and for splitting into halves.
    const auto value = static_cast<int32_t>(parameter);
    switch (cause) {
    case 0:
        if (skill == 1) {
            // Guards the index into the nine entries of kBasicSkillMsgs. As the parameter is
            // unsigned, a negative number sent by the server fails here too.
            if (parameter > 8)
                return {};
            // The refused action was an emotion, so its pending mark must go down as well.
            if (parameter == 1)
                mode.m_isEmotionPending = 0;
            // Parameter 7 shows two lines, the table's entries 7 and 8; parameter 8 shows the
            // second one alone.
            if (parameter == 7)
                return {GetMsgString(383), GetMsgString(1304)};
            return {GetMsgString(kBasicSkillMsgs[parameter])};
        }
        if (const int msg = MsgOf(kSkillMsgs, skill))
            return {GetMsgString(msg)};
        return SkillFailSwitch() ? std::vector<std::string>{GetMsgString(204)} : std::vector<std::string>{};
    case 4:
        return SkillFailSwitch() ? std::vector<std::string>{FormatServerMsg(1460, {GetSkillName(skill)})}
                                 : std::vector<std::string>{};
    case 10:
        // For these five skills the player actor gets four messages besides, whatever the switch
        // says.
        if (skill >= 2217 && skill <= 2221 && mode.m_world && mode.m_world->m_player)
            for (int m : {735, 736, 737, 738})
                mode.m_world->m_player->SendMsg(nullptr, 143, m, 0, 0, 0);
        return SkillFailSwitch() ? std::vector<std::string>{GetMsgString(285)} : std::vector<std::string>{};
    case 71:
        // The upper half of the parameter is the item id and the lower half the count: 0x01F50003
        // names item 501 with a count of 3.
        return {FormatServerMsg(1536, {ItemName(static_cast<int>(parameter >> 16), false,
                                                static_cast<int>(parameter & 0xFFFF))})};
    case 72:
        // The id is again in the upper half; the lower half is not used, and the count is a fixed
        // 1.
        return {FormatServerMsg(1538, {ItemName(static_cast<int>(parameter >> 16), true, 1)})};
    case 73:
        // A parameter of 0 names no skill, so a fixed text takes the place of the one with a name
        // in it. Cause 74 does the same with a number.
        return {parameter ? FormatServerMsg(1559, {GetSkillName(value)}) : std::string(GetMsgString(1560))};
    case 74:
        return {parameter ? FormatServerMsg(1561, {value}) : std::string(GetMsgString(1562))};
    case 78:
        if (const int msg = MsgOf(kCause78Msgs, value))
            return {GetMsgString(msg)};
        return {};
    case 85:
        return {parameter > 0 ? BoundPacketText(FormatServerMsg(2553, {value}), 255)
                              : std::string(GetMsgString(2552))};
    case 86:
        // Here the parameter is itself the id of the string to show.
        return {GetMsgString(value)};
    default:
        return {};
    }
}

void OnSkillFailed(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Comes before the test of byte 8, so the pending action ends even when no line is shown.
    if (mode.m_world && mode.m_world->m_player)
        mode.m_world->m_player->m_pendingAction = 0;
    if (p.U8(8) != 0)
        return;
    const int cause = static_cast<int>(p.U8(9));
    for (const std::string& line : SkillFailLines(mode, static_cast<int>(p.U16(2)), p.U32(4), cause))
        ShowPacketChatLine(line, kRed, kSkillFailChannel, cause == 0);
}

// Reads the part that a learnt skill and a guild skill share, relative to `at`. With levelSigned a
// level of 0xFFFF is -1, without it 65535. Callers add the remaining fields they need.
CSkillInfo SkillRecord(const PacketView& p, size_t at, bool levelSigned) {
    CSkillInfo r;
    r.m_bValid = 1;
    r.m_nId = static_cast<int>(p.U16(at));
    r.m_nType = static_cast<int>(p.U32(at + 2));
    r.m_nLevel = levelSigned ? p.I16(at + 6) : static_cast<int>(p.U16(at + 6));
    r.m_nSpCost = static_cast<int>(p.U16(at + 8));
    r.m_pszIdName = GetSkillIdName(r.m_nId);
    return r;
}

void OnSkillAdded(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    CSkillInfo r = SkillRecord(p, 2, false);
    r.m_nRange = static_cast<int>(p.U16(12));
    // The entry starts at 2, so this is its byte 36, the same place OnGuildSkillList reads.
    r.m_bUpgradable = static_cast<int>(p.U8(38));
    // Runs ahead of UpdateSkill, so it meets the skill list as it was before this change.
    g_skillState.NoteSkillLevelUp(r);
    if (r.m_nId == 336)
        g_playerState.m_hasSkill336 = 1;
    g_skillState.UpdateSkill(r, true);
}

void OnGuildSkillList(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.m_isSkillUpPending = 0;
    // The packet brings the whole list, so the old one goes first; otherwise skills would pile up
    // with each packet.
    g_skillState.m_guildSkillList.clear();
    // Entries of 37 bytes start at byte 6: a packet of 80 bytes has two. The length test avoids a
    // wrapped count for a short one.
    const size_t n = length > 6 ? (length - 6u) / 37 : 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t at = 6 + i * 37;
        CSkillInfo r = SkillRecord(p, at, true);
        // Ids outside 10000 to 10019 are not kept, but they still take up their 37 bytes, so the
        // position goes by i and not by the skills added.
        if (r.m_nId < 10000 || r.m_nId > 10019)
            continue;
        r.m_bUpgradable = static_cast<int>(p.U8(at + 36));
        g_skillState.AddGuildSkill(r);
    }
    g_guildInfo.m_guildSkillPoints = p.I16(4);
    // The windows are refreshed after both the list and the points are in place, so they do not
    // draw a half-changed state.
    g_equipState.RefreshWindows();
    SendToOpenWindow(kWndGuildSkill, 23);
}

void OnAutoSpellList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    std::vector<uint32_t> ids;
    // There are seven fixed places of 4 bytes; a 0 marks an empty one and is skipped.
    for (size_t i = 0; i < 7; ++i)
        if (const uint32_t id = p.U32(2 + i * 4))
            ids.push_back(id);
    // With no spell to choose from, no window is opened.
    if (ids.empty())
        return;
    UIWindow* w = g_windowMgr.MakeWindow(kWndSpellList);
    for (uint32_t id : ids)
        if (w)
            w->SendMsg(nullptr, 31, static_cast<intptr_t>(id), 0, 0, 0);
}

void OnFeedResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The pet's and the homunculus's answers have the same layout, so the id at offset 0 tells
    // them apart.
    const bool pet = p.U16(0) == 0x01a3;
    const int itemId = static_cast<int>(p.U16(3));
    // A result of 0 is the failure: the line names the food, and for the homunculus its actor, if
    // in sight, also gets message 21.
    if (p.U8(2) == 0) {
        const std::string line = FormatServerMsg(591, {ItemName(itemId, false, 1)});
        SendPacketChatLine(line, 0x1E1EF5, {.detached = true});
        if (!pet)
            if (CGameActor* homun = ActorById(mode, g_companionState.m_homunId))
                homun->SendMsg(nullptr, 21, 4, 0, 0, 0);
        return;
    }
    CItemRecord food;
    g_itemState.FindInventoryItemById(food, itemId, false);
    // Set again after the lookup, so the name is right even if the inventory no longer holds the
    // food.
    food.SetItemId(itemId);
    std::string name;
    food.GetBaseName(name);
    if (pet) {
        // The pet's reaction goes by levels and not by the raw numbers: hunger alone picks the
        // talk key, hunger and intimacy together the emotion. Both are sent as the same request,
        // talk first.
        const int intimacy = CGameStateCompanions::GetPetIntimacyLevel(g_companionState.m_petIntimacy);
        const int hunger = CGameStateCompanions::GetPetHungerLevel(g_companionState.m_petPrevHunger);
        mode.SendMsg(modemsg::kRequest01A9, g_companionState.MakePetTalkKey(g_companionState.m_petJob, 0, hunger), 0, 0);
        mode.SendMsg(modemsg::kRequest01A9, g_companionState.GetPetEmotion(hunger, intimacy, 0), 0, 0);
        ShowPacketChatLine(FormatServerMsg(2578, {name, food.m_count}), 0xFFFF64);
        return;
    }
    g_companionState.m_homunFeedState = 29;
    ShowPacketChatLine(FormatServerMsg(3281, {name, food.m_count}), 0xFFFF64);
}

} // namespace

void RegisterChatRoomSkillPacketHandlers(ZonePacketTable& table) {
    table.Set(0x00d6, OnChatRoomCreateResult);
    table.Set(0x00df, OnChatRoomChanged);
    table.Set(0x00db, OnChatRoomMembers);
    table.Set(0x00d8, OnChatRoomDestroyed);
    table.Set(0x0110, OnSkillFailed);
    table.Set(0x0111, OnSkillAdded);
    table.Set(0x0162, OnGuildSkillList);
    table.Set(0x01cd, OnAutoSpellList);
    // Both feed ids lead to one handler, which reads the id back from the packet; a further id
    // bound here would be treated as the homunculus's.
    table.Set(0x01a3, OnFeedResult);
    table.Set(0x022f, OnFeedResult);
}
