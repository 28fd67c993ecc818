// The player's guild kept in step with the map server: its basic information, notice, members,
// positions and relations, members leaving or expelled, and guild chat.
#include "actor/GameActor.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/chat/ChatLog.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateParty.h"
#include "state/GuildInfo.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>

namespace {

// Handles the guild packets of the map server: the functions here read fields at fixed byte
// offsets through a PacketView, write them into the shared g_guildInfo and, where a page shows the
// result, ask g_windowMgr to refresh the guild windows. Older and newer layouts of the same news
// have their own small handlers, which lead into shared helpers such as MemberList, MemberAdded
// and MemberGone. Lists replace what was stored, while some single changes are dropped until their
// list has been requested. Answers to the player's requests go through a table that maps packet
// and result code to a chat notice. RegisterGuildPacketHandlers ties packet ids to the handlers,
// which are otherwise local to the file. The player's actor may be absent, so callers of
// PlayerActor test for null.
CGameActor* PlayerActor(CGameMode& mode) {
    return mode.m_world ? mode.m_world->FindActorOrPlayer(static_cast<int>(g_identityState.m_accountId))
                        : nullptr;
}

/// A character's name the guild packets give only by id: the player's own, the name cache's (which
/// asks the server for one it lacks), or the nameless mark until the answer comes.
std::string NameOfCharId(CGameMode& mode, int charId) {
    // The player's own name is always known locally, so it needs neither the cache nor a request.
    if (charId == g_characterState.m_charId)
        return g_characterState.GetCharName();
    std::string name = mode.GetCharName(charId);
    // An empty string from the cache means the name is not known yet. The mark is returned to the
    // caller but not put in the cache, so a later call looks the id up again.
    if (name.empty())
        name = FormatPacketMsg(581, {}) + "<NAMELESS>";
    return name;
}

void OnGuildBasicInfo(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Rights are a bit mask: 0x01 allows inviting and 0x10 expelling, so 0x11 grants both and 0x10
    // only expelling. The position packets use the same two bits and add 0x100 for storage.
    const uint32_t rights = p.U32(10);
    g_guildInfo.m_nGuildId = static_cast<int>(p.U32(2));
    g_guildInfo.m_bCanInvite = (rights & 0x01) != 0;
    g_guildInfo.m_bCanExpel = (rights & 0x10) != 0;
    // The flag is stored as the server sends it, unlike StoreGuildInfo, which works it out by
    // comparing names.
    g_guildInfo.m_bIsMaster = static_cast<int>(p.U8(14));
    // The guild id and emblem version are handed to the actor only if it exists; the guild record
    // above is filled in either case.
    if (CGameActor* player = PlayerActor(mode))
        player->SetGuildEmblem(static_cast<int>(p.U32(2)), static_cast<int>(p.U32(6)));
}

/// The figures every guild information packet carries at the same places.
void StoreGuildFigures(const PacketView& p) {
    // Eight 32-bit values run from byte 14 to byte 45, so the guild name can start at 46 in each
    // layout that calls this. The casts to int keep the sign: 0xFFFFFFFF in a tendency field is
    // read as -1.
    CGuildInfo& g = g_guildInfo;
    g.m_nMaxMembers = static_cast<int>(p.U32(14));
    g.m_nAverageLevel = static_cast<int>(p.U32(18));
    g.m_nExp = static_cast<int>(p.U32(22));
    g.m_nNextExp = static_cast<int>(p.U32(26));
    g.m_nTributePoints = static_cast<int>(p.U32(30));
    g.m_nTendencyX = static_cast<int>(p.U32(34));
    g.m_nTendencyY = static_cast<int>(p.U32(38));
    g.m_nEmblemVersion = static_cast<int>(p.U32(42));
}

/// The fields 0x0150 and 0x01b6 share; 0x01b6 adds the money and counts everyone online.
void StoreGuildInfo(const PacketView& p, bool full) {
    // Name (46 to 69), master (70 to 93) and territory (94 to 109) follow the common figures,
    // which puts the money of the full layout at 110. Without full, the money and online count
    // keep their earlier values, as the short layout has no such fields.
    CGuildInfo& g = g_guildInfo;
    g.m_strName = FilterBannedWords(p.Text(46, 24));
    g.m_strMasterName = p.Text(70, 24);
    // The master's name is compared as received, without the word filter used on the guild name,
    // since a filtered name might no longer equal the player's. The result is stored afresh each
    // time, so it also clears an earlier mastership.
    g.m_bIsMaster = g.m_strMasterName == g_characterState.GetCharName();
    g.m_strTerritory = p.Text(94, 16);
    g.m_nGuildId = static_cast<int>(p.U32(2));
    g.m_nLevel = static_cast<int>(p.U32(6));
    g.m_nMemberCount = static_cast<int>(p.U32(10));
    if (full) {
        // The value at byte 10 serves for both counts here: 16 gives 16 members and 16 online.
        g.m_nOnlineCount = g.m_nMemberCount;
        g.m_nMoney = static_cast<int>(p.U32(110));
    }
    StoreGuildFigures(p);
    g_windowMgr.RefreshGuildWindows();
}

void OnGuildInfo(CGameMode&, const uint8_t* packet, uint16_t length) {
    StoreGuildInfo(PacketView(packet, length), false);
}
void OnGuildInfoFull(CGameMode&, const uint8_t* packet, uint16_t length) {
    StoreGuildInfo(PacketView(packet, length), true);
}

/// The newer information carries the online count, the money and the master by character id; a
/// master who is someone else leaves the player's mastership as it was.
void OnGuildInfo2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    // With no 24-byte master name in this layout, the territory moves up to 70, the money to 86
    // and the master's character id to 90. Byte 10 holds the online count here, not the member
    // count as in StoreGuildInfo, so m_nMemberCount is left alone.
    const PacketView p(packet, length);
    CGuildInfo& g = g_guildInfo;
    const auto masterCharId = static_cast<int>(p.U32(90));
    // For the player's own id this returns the player's own name, which is what makes the
    // comparison below recognise the player as master. For an unknown id the master's name is
    // stored as the nameless mark.
    const std::string master = NameOfCharId(mode, masterCharId);
    g.m_strName = FilterBannedWords(p.Text(46, 24));
    if (master == g_characterState.GetCharName())
        g.m_bIsMaster = 1;
    g.m_strMasterName = master;
    g.m_nMasterCharId = masterCharId;
    g.m_strTerritory = p.Text(70, 16);
    g.m_nGuildId = static_cast<int>(p.U32(2));
    g.m_nLevel = static_cast<int>(p.U32(6));
    g.m_nOnlineCount = static_cast<int>(p.U32(10));
    StoreGuildFigures(p);
    g.m_nMoney = static_cast<int>(p.U32(86));
    g_windowMgr.RefreshGuildWindows();
}

void OnGuildNotice(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The subject takes bytes 2 to 60 and the text starts at 62, so byte 61 is not read.
    std::string subject = p.Text(2, 59), text = p.Text(62, 119);
    // The switch governs both the word filter and the chat lines. The notice is stored for the
    // guild window whatever its value.
    if (g_partyState.m_friendLoginNotice == 1) {
        subject = FilterBannedWords(subject);
        text = FilterBannedWords(text);
        // An empty part is skipped so that a guild without a notice does not print a pair of empty
        // brackets.
        for (const std::string* part : {&subject, &text})
            if (!part->empty())
                ShowPacketChatLine("[ " + *part + " ]", 0x80FFFF);
    }
    g_guildInfo.m_strNoticeSubject = subject;
    g_guildInfo.m_strNotice = text;
}

/// The 30 bytes every member entry starts with: ids, look, job, level, experience, online state
/// and position.
CGuildMemberInfo ReadMemberHead(const PacketView& p, size_t at) {
    // All offsets are relative to the start of the entry, which is 4 in the lists and 2 in the
    // packets that bring one member. The last field ends at 26 + 4 = 30, where the layouts begin
    // to differ.
    CGuildMemberInfo m;
    m.m_accountId = static_cast<int>(p.U32(at));
    m.m_charId = static_cast<int>(p.U32(at + 4));
    m.m_nHairStyle = p.I16(at + 8);
    m.m_nHairColor = p.I16(at + 10);
    m.m_nSex = p.I16(at + 12);
    m.m_nJob = p.I16(at + 14);
    m.m_nLevel = p.I16(at + 16);
    m.m_nExp = static_cast<int>(p.U32(at + 18));
    m.m_nOnline = static_cast<int>(p.U32(at + 22));
    m.m_nPositionId = static_cast<int>(p.U32(at + 26));
    return m;
}

/// A member entry of 104 bytes (with its name at 80) or of 80 (the name looked up).
CGuildMemberInfo ReadMember(CGameMode& mode, const PacketView& p, size_t at, bool named) {
    // The memo fills bytes 30 to 79 of the entry in both sizes; only what follows it differs. With
    // named false, the lookup may yield the nameless mark, which is then stored as the member's
    // name.
    CGuildMemberInfo m = ReadMemberHead(p, at);
    m.m_strMemo = p.Text(at + 30, 50);
    m.m_strName = named ? p.Text(at + 80, 24) : NameOfCharId(mode, m.m_charId);
    return m;
}

void MemberList(CGameMode& mode, const uint8_t* packet, uint16_t length, bool named) {
    const PacketView p(packet, length);
    const size_t size = named ? 104 : 80;
    // The packet carries the whole list, so the old members go first; otherwise those who are no
    // longer in the guild would stay.
    g_guildInfo.ClearMembers();
    int n = 0;
    // An entry is read only if it fits whole, so a cut-off tail is ignored. With named entries and
    // length 212, entries at 4 and 108 are read, the second ending exactly at 212, and n becomes
    // 2.
    for (size_t at = 4; at + size <= length; at += size, ++n)
        g_guildInfo.AddMember(ReadMember(mode, p, at, named));
    g_guildInfo.m_nMemberCount = n;
    // Done once the list is complete rather than after each entry, and before the refresh so the
    // windows draw the updated values.
    g_guildInfo.UpdateMemberShares();
    g_windowMgr.RefreshGuildWindows();
}

void OnGuildMemberList(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    MemberList(mode, packet, length, true);
}
void OnGuildMemberList2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    MemberList(mode, packet, length, false);
}

void MemberAdded(CGameMode& mode, const uint8_t* packet, uint16_t length, bool named) {
    // Until the member list has been requested there is no list to keep in step. The list packet
    // replaces all members when it comes, so nothing is lost by dropping the addition.
    if (!g_guildInfo.m_bMembersRequested)
        return;
    const PacketView p(packet, length);
    // A single entry has no length field before it and starts at byte 2.
    const CGuildMemberInfo m = ReadMember(mode, p, 2, named);
    g_guildInfo.AddMember(m);
    // The name lies at 82, the entry's start 2 plus 80. It is also kept in the mode's map of names
    // by character id; the unnamed layout has no name to add.
    if (named)
        mode.m_charNames[m.m_charId] = p.Text(82, 24);
    g_guildInfo.UpdateMemberShares();
    g_windowMgr.RefreshGuildWindows();
}

void OnGuildMemberAdded(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    MemberAdded(mode, packet, length, true);
}
void OnGuildMemberAdded2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    MemberAdded(mode, packet, length, false);
}

/// What both member-state packets do once the record holds the new state: the login notice by
/// name and, for a member gone offline, the end of its mark.
void AnnounceMemberState(CGameMode& mode, const PacketView& p) {
    // Both packets place the fields used here alike: an id at 2, the character id at 6 and the
    // online state at 10. A new layout may share this function only if it keeps those places.
    const auto online = static_cast<int>(p.U32(10));
    // The cache is asked directly, not through NameOfCharId, so a member whose name is unknown
    // brings no notice instead of one with the nameless mark.
    const std::string name = mode.GetCharName(static_cast<int>(p.U32(6)));
    if (!name.empty())
        mode.SendMsg(modemsg::kGuildMemberLoginNotice, reinterpret_cast<intptr_t>(name.c_str()), online, 0);
    // The mark is dropped by the id at byte 2, not by the character id used for the name, and also
    // when the name was unknown.
    if (online == 0)
        mode.SendMsg(modemsg::kForgetGuildMemberMark, static_cast<intptr_t>(p.U32(2)), 0, 0);
}

/// A member entry of the compact layout (34 bytes): the last login instead of memo and name.
CGuildMemberInfo ReadCompactMember(const PacketView& p, size_t at) {
    // The last login takes the four bytes after the common head, 30 to 33. Memo and name stay at
    // their defaults, and the caller fills in the name where it can.
    CGuildMemberInfo m = ReadMemberHead(p, at);
    m.m_lastLogin = static_cast<int>(p.U32(at + 30));
    return m;
}

void OnGuildMemberCompact(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    // The same condition as in MemberAdded: an addition counts only once the list has been
    // requested.
    if (!g_guildInfo.m_bMembersRequested)
        return;
    CGuildMemberInfo m = ReadCompactMember(PacketView(packet, length), 2);
    m.m_strName = mode.GetCharName(m.m_charId);
    // The fallback here is message 581 alone, without the suffix that NameOfCharId appends.
    if (m.m_strName.empty())
        m.m_strName = FormatPacketMsg(581, {});
    g_guildInfo.AddMember(m);
    g_guildInfo.UpdateMemberShares();
    g_windowMgr.RefreshGuildWindows();
}

/// The compact whole list names only the player; other names come as the pages ask for them.
void OnGuildMemberListCompact(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_guildInfo.ClearMembers();
    int n = 0;
    // Entries of 34 bytes follow each other from byte 4: a length of 72 holds two, at 4 and 38.
    for (size_t at = 4; at + 34 <= length; at += 34, ++n) {
        CGuildMemberInfo m = ReadCompactMember(p, at);
        // Only the player's name can be filled in without a lookup. The others stay empty here, so
        // code reading this list must be ready for an empty name.
        if (m.m_charId == g_characterState.m_charId)
            m.m_strName = g_characterState.GetCharName();
        g_guildInfo.AddMember(m);
    }
    g_guildInfo.m_nMemberCount = n;
    g_guildInfo.UpdateMemberShares();
    g_windowMgr.RefreshGuildWindows();
}

void OnGuildMemberStatus(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The record is updated before the announcement, so whatever reacts to the notice finds the
    // new online state.
    g_guildInfo.SetMemberOnline(static_cast<int>(p.U32(2)), static_cast<int>(p.U32(10)));
    AnnounceMemberState(mode, p);
}

/// The newer state also brings the member's look, found by character id.
void OnGuildMemberStatus2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The look is three signed 16-bit values at 14, 16 and 18, after the fields that the older
    // state packet also has. That common front is why both can end in AnnounceMemberState.
    g_guildInfo.UpdateMemberStatus(static_cast<int>(p.U32(2)), static_cast<int>(p.U32(10)),
                                   static_cast<int>(p.U32(6)), p.I16(14), p.I16(16), p.I16(18));
    AnnounceMemberState(mode, p);
}

void OnGuildPositionNames(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Titles are written over by position id and the map is not cleared, so ids absent from the
    // packet keep their title. An entry is 28 bytes: the id and a title of 24.
    for (size_t at = 4; at + 28 <= length; at += 28)
        g_guildInfo.m_mapPositionTitle[static_cast<int>(p.U32(at))] = FilterBannedWords(p.Text(at + 4, 24));
    g_windowMgr.RefreshGuildWindows();
}

void OnGuildPositionInfo(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    auto& positions = g_guildInfo.m_listPosition;
    // The list is rebuilt from the packet. Its entries carry no title, only id, rights, ranking
    // and tax, so the titles come from the map filled by OnGuildPositionNames.
    positions.clear();
    for (size_t at = 4; at + 16 <= length; at += 16) {
        CGuildPositionInfo r;
        r.m_nPositionId = static_cast<int>(p.U32(at));
        // One mask gives three separate rights: 0x101 means inviting and storage but not
        // expelling, 0x111 all three.
        const uint32_t rights = p.U32(at + 4);
        r.m_nRanking = static_cast<int>(p.U32(at + 8));
        r.m_nTaxPercent = static_cast<int>(p.U32(at + 12));
        r.m_bInvite = (rights & 0x01) != 0;
        r.m_bExpel = (rights & 0x10) != 0;
        r.m_bStorage = (rights & 0x100) != 0;
        // The titles must have arrived before this packet to show up in the list. For an id
        // without one, the map's operator[] adds an empty title and returns it.
        r.m_strTitle = g_guildInfo.m_mapPositionTitle[r.m_nPositionId];
        positions.push_back(r);
    }
    // Orders the positions by id, so the list does not depend on the order in the packet.
    positions.sort([](const CGuildPositionInfo& a, const CGuildPositionInfo& b) {
        return a.m_nPositionId < b.m_nPositionId;
    });
    g_windowMgr.RefreshGuildWindows();
}

/// Edits of positions the page has loaded; a position the list does not hold changes nothing.
void OnGuildPositionChanged(CGameMode&, const uint8_t* packet, uint16_t length) {
    if (!g_guildInfo.m_bPositionsRequested)
        return;
    const PacketView p(packet, length);
    // An entry here is 40 bytes: the same 16 as in OnGuildPositionInfo, then a title of 24.
    for (size_t at = 4; at + 40 <= length; at += 40) {
        CGuildPositionInfo r;
        r.m_nPositionId = static_cast<int>(p.U32(at));
        const uint32_t rights = p.U32(at + 4);
        r.m_nRanking = static_cast<int>(p.U32(at + 8));
        r.m_nTaxPercent = static_cast<int>(p.U32(at + 12));
        r.m_strTitle = FilterBannedWords(p.Text(at + 16, 24));
        r.m_bInvite = (rights & 0x01) != 0;
        r.m_bExpel = (rights & 0x10) != 0;
        r.m_bStorage = (rights & 0x100) != 0;
        // The title map is kept in step with the edit; otherwise the next rebuild in
        // OnGuildPositionInfo would bring back the old title.
        g_guildInfo.m_mapPositionTitle[r.m_nPositionId] = r.m_strTitle;
        g_guildInfo.UpdatePosition(r);
    }
    g_windowMgr.RefreshGuildWindows();
}

// Callers pass the three offsets: 4, 8 and 12 for the first entry of the list, 2, 6 and 10 for a
// single added relation. The name takes 24 bytes from nameAt.
CGuildRelationInfo ReadRelation(const PacketView& p, size_t relationAt, size_t idAt, size_t nameAt) {
    CGuildRelationInfo r;
    r.m_nRelation = static_cast<int>(p.U32(relationAt));
    r.m_nGuildId = static_cast<int>(p.U32(idAt));
    r.m_strName = FilterBannedWords(p.Text(nameAt, 24));
    return r;
}

void OnGuildRelationList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The packet brings all relations, so the stored ones are replaced, including any added singly
    // before.
    g_guildInfo.m_listRelation.clear();
    for (size_t at = 4; at + 32 <= length; at += 32)
        g_guildInfo.m_listRelation.push_back(ReadRelation(p, at, at + 4, at + 8));
    g_windowMgr.RefreshGuildWindows();
}

void OnGuildRelationAdded(CGameMode&, const uint8_t* packet, uint16_t length) {
    // The information page, where the alliances show, asks for the list when it is first shown:
    // a change before it means nothing.
    if (!g_guildInfo.m_bInfoRequested)
        return;
    g_guildInfo.m_listRelation.push_back(ReadRelation(PacketView(packet, length), 2, 6, 10));
    g_windowMgr.RefreshGuildWindows();
}

void OnGuildRelationRemoved(CGameMode&, const uint8_t* packet, uint16_t length) {
    // As with additions, a removal has nothing to act on before the page has asked for the list,
    // and the list that comes then replaces the stored one.
    if (!g_guildInfo.m_bInfoRequested)
        return;
    const PacketView p(packet, length);
    g_guildInfo.RemoveRelation(static_cast<int>(p.U32(2)), static_cast<int>(p.U32(6)));
}

void OnGuildEmblem(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    // The header is 12 bytes and the image is the rest. Without this check, length - 12u would
    // wrap around in unsigned arithmetic: a length of 8 would give a size of 4294967292.
    if (length < 12)
        return;
    const PacketView p(packet, length);
    const auto guildId = static_cast<int>(p.U32(4));
    const auto version = static_cast<int>(p.U32(8));
    // Emblems of other guilds are cached too, so this comes before the test for the player's own
    // guild. It also comes before SetGuildEmblem, so the image is already cached when the actor is
    // given its id and version.
    g_partyState.CacheEmblem(packet + 12, length - 12u, guildId, version);
    if (guildId != g_guildInfo.m_nGuildId)
        return;
    if (CGameActor* player = PlayerActor(mode))
        player->SetGuildEmblem(guildId, version);
    if (UIWindow* info = g_windowMgr.GetWindow(kWndGuildInfoManage))
        info->SendMsg(nullptr, kMsgGuildRefresh, 0, 0, 0, 0);
}

void OnGuildMemberPositions(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    for (size_t at = 4; at + 12 <= length; at += 12) {
        const auto charId = static_cast<int>(p.U32(at + 4));
        const auto position = static_cast<int>(p.U32(at + 8));
        // An entry is 12 bytes: an id, the character id and the new position. The first two are
        // both passed on to pick out the member.
        g_guildInfo.SetMemberPosition(static_cast<int>(p.U32(at)), charId, position);
        // Position 0 belongs to the master, so giving it to someone hands over the guild: an entry
        // with character id 150 and position 0 makes 150 the master.
        if (position == 0)
            g_guildInfo.SetMaster(charId);
    }
    // Sent after all entries are applied, so the window is told of the confirmation when the
    // record already holds the new positions.
    if (UIWindow* members = g_windowMgr.GetWindow(kWndGuildMemberManage))
        members->SendMsg(nullptr, kMsgPositionsConfirmed, 0, 0, 0, 0);
    g_windowMgr.RefreshGuildWindows();
}

void OnGuildExpelList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_guildInfo.m_listBanished.clear();
    // An entry is 64 bytes, a name of 24 and a reason of 40. This layout has no character id, so
    // the record's m_charId is not set here.
    for (size_t at = 4; at + 64 <= length; at += 64) {
        CGuildListRecord record;
        record.m_strName = p.Text(at, 24);
        record.m_strReason = p.Text(at + 24, 40);
        g_guildInfo.m_listBanished.push_back(record);
    }
    g_windowMgr.RefreshGuildWindows();
}

/// The newer expelled list names members by character id; an entry without one is no member.
void OnGuildExpelList2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_guildInfo.m_listBanished.clear();
    // With an id of 4 bytes in place of the 24-byte name, an entry shrinks to 44 bytes and the
    // reason starts at 4.
    for (size_t at = 4; at + 44 <= length; at += 44) {
        CGuildListRecord record;
        record.m_charId = static_cast<int>(p.U32(at));
        if (record.m_charId == 0)
            continue;
        record.m_strName = NameOfCharId(mode, record.m_charId);
        record.m_strReason = p.Text(at + 4, 40);
        g_guildInfo.m_listBanished.push_back(record);
    }
    g_windowMgr.RefreshGuildWindows();
}

/// A member who left or was expelled, by name (0x015a, 0x0839) or by character id (0x0a83,
/// 0x0a82: charId not 0).
struct GoneMember {
    std::string name;
    int charId = 0;
    std::string reason;
    // Set by the function that builds the record: GoneByName compares names, GoneById compares
    // character ids.
    bool self = false;
};

/// A member leaving or expelled: the player's own entry ends the guild.
void MemberGone(CGameMode& mode, const GoneMember& gone, bool expelled) {
    const std::string& name = gone.name;
    if (gone.self) {
        // An expulsion only zeroes the guild id and keeps the rest of the record, while leaving
        // resets the record as a whole.
        if (expelled)
            g_guildInfo.m_nGuildId = 0;
        else
            g_guildInfo.Reset();
        g_windowMgr.DeleteWindow(kWndGuild);
        ShowPacketChatMsg(expelled ? 490 : 489, {}, 0x0000FF);
        if (!expelled)
            if (CGameActor* player = PlayerActor(mode))
                player->SetGuildEmblem(0, 0);
        mode.SendMsg(modemsg::kForgetAllGuildMemberMarks, 0, 0, 0);
        return;
    }
    // Only the removal depends on the list having been requested; the chat lines below appear
    // either way.
    if (g_guildInfo.m_bMembersRequested) {
        // The id is preferred because a name looked up by id may be just the nameless mark, which
        // would match no member. Packets that give only a name leave charId at 0 and are matched
        // by name.
        if (gone.charId != 0)
            g_guildInfo.RemoveMemberByCharId(gone.charId);
        else
            g_guildInfo.RemoveMemberByName(name);
    }
    const std::string& reason = gone.reason;
    // Two lines are shown: who went (370 expelled, 364 left), then the reason (371 or 365). The
    // word filter runs over the finished reason line, while the banished record below keeps the
    // reason as received.
    ShowPacketChatMsg(expelled ? 370 : 364, {name}, 0x00FFFF);
    ShowPacketChatLine(FilterBannedWords(FormatServerMsg(expelled ? 371 : 365, {reason})), 0x00FFFF);
    if (expelled) {
        CGuildListRecord record;
        record.m_charId = gone.charId;
        record.m_strName = name;
        record.m_strReason = reason;
        g_guildInfo.AddBanishedMember(record);
    }
}

GoneMember GoneByName(const PacketView& p) {
    // The name fills bytes 2 to 25 and the reason 26 to 65. The 0 for charId tells MemberGone to
    // work by name.
    GoneMember gone{p.Text(2, 24), 0, p.Text(26, 40)};
    gone.self = gone.name == g_characterState.GetCharName();
    return gone;
}
GoneMember GoneById(CGameMode& mode, int charId, std::string reason) {
    // The id alone decides whether this is the player, so the result does not depend on any name
    // lookup.
    const bool self = charId == g_characterState.m_charId;
    return {self ? g_characterState.GetCharName() : NameOfCharId(mode, charId), charId, std::move(reason), self};
}

void OnGuildLeft(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    MemberGone(mode, GoneByName(PacketView(packet, length)), false);
}
void OnGuildExpelled(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    MemberGone(mode, GoneByName(PacketView(packet, length)), true);
}
void OnGuildLeft2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const GoneMember gone = GoneById(mode, static_cast<int>(p.U32(2)), p.Text(6, 40));
    MemberGone(mode, gone, false);
    // For the player, MemberGone has already cleared the emblem; without a world there is no actor
    // to look for.
    if (gone.self || !mode.m_world)
        return;
    // The member's own character, when in sight, no longer shows the emblem.
    if (CGameActor* actor = mode.m_world->FindActor(gone.charId))
        actor->SetGuildEmblem(0, 0);
}
void OnGuildExpelled2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The order is the reverse of OnGuildLeft2: here the reason comes first, at 2 to 41, and the
    // character id follows at 42. There the id is at 2 and the reason at 6.
    MemberGone(mode, GoneById(mode, static_cast<int>(p.U32(42)), p.Text(2, 40)), true);
}

// Names only the channel and leaves the other settings at their defaults. OnGuildChat uses the
// same channel number but adds a byte limit.
constexpr ChatLineWay kGuildChannel{.channel = 4};

/// The answers to the player's guild requests.
const ResultNotice kGuildResults[] = {
    {0x0167, 0, 374, kCyan, kGuildChannel},    {0x0167, 1, 375, kYellow, kGuildChannel},
    {0x0167, 2, 376, kYellow, kGuildChannel},  {0x0167, 3, 405, kYellow, kGuildChannel},
    {0x0167, 4, 2687, kYellow, kGuildChannel}, {0x0169, 0, 378, kRed, kGuildChannel},
    {0x0169, 1, 379, kRed, kGuildChannel},     {0x0169, 2, 380, kCyan, kGuildChannel},
    {0x0169, 3, 381, kRed, kGuildChannel},     {0x0169, 4, 2090, kRed, kGuildChannel},
    {0x0173, 0, 394, kYellow, kGuildChannel},  {0x0173, 1, 395, kYellow, kGuildChannel},
    {0x0173, 2, 396, kCyan, kGuildChannel},    {0x0173, 3, 397, kYellow, kGuildChannel},
    {0x0173, 4, 398, kYellow, kGuildChannel},  {0x0173, 5, 1717, kYellow, kGuildChannel},
    {0x0181, 0, 495, kCyan, kGuildChannel},    {0x0181, 1, 496, kRed, kGuildChannel},
    {0x0181, 2, 497, kRed, kGuildChannel},     {0x0181, 3, 1718, kRed, kGuildChannel},
    {0x015e, 0, 400, kYellow, kGuildChannel},  {0x015e, 1, 401, kYellow, {}},
    {0x015e, 2, 402, kYellow, kGuildChannel},
};

void OnGuildCreateResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    const uint32_t result = PacketView(packet, length).U8(2);
    ShowResultNotice(kGuildResults, 0x0167, result);
    // Only result 0, success, closes the windows of guild creation. After any other result they
    // stay open; result 3, for instance, just shows message 405 in yellow.
    if (result == 0)
        for (int id : {kWndGuildTip, kWndCreateGuild, kWndGuildHelper})
            g_windowMgr.DeleteWindow(id);
}

void OnGuildInviteResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    // Sent for each answer, whatever the result, before the notice is shown.
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    ShowResultNotice(kGuildResults, 0x0169, PacketView(packet, length).U8(2));
}

void OnGuildAllyResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    ShowResultNotice(kGuildResults, 0x0173, PacketView(packet, length).U8(2));
}

void OnGuildOppositionResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    ShowResultNotice(kGuildResults, 0x0181, PacketView(packet, length).U8(2));
}

void OnGuildBreakResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    // The result is 32 bits wide here, while the other answers that use the table have a single
    // byte at the same place.
    const uint32_t result = PacketView(packet, length).U32(2);
    if (result == 0) {
        g_guildInfo.Reset();
        g_windowMgr.DeleteWindow(kWndGuild);
    }
    // Shown for success and failure alike, after any reset. Result 1 is the one row with an empty
    // way, so message 401 uses the default settings instead of the guild channel.
    ShowResultNotice(kGuildResults, 0x015e, result);
}

void OnGuildDisbandReason(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    SendPacketChatLine(FormatPacketMsg(367, {p.Text(2, 40)}), kYellow, kGuildChannel);
}

/// Another player's invitation (window 70, message 73) or alliance request (72, 74): the id and
/// the guild's name go to the question box.
void AskAboutGuild(int windowId, int msg, const PacketView& p) {
    // The pointer to this local string is passed in the message, so it is valid only while SendMsg
    // runs; a window that needs the name later must copy it.
    const std::string name = FilterBannedWords(p.Text(6, 24));
    if (UIWindow* w = g_windowMgr.MakeWindow(windowId))
        w->SendMsg(nullptr, msg, static_cast<intptr_t>(p.U32(2)), reinterpret_cast<intptr_t>(name.c_str()), 0,
                   0);
}
void OnGuildJoinRequest(CGameMode&, const uint8_t* packet, uint16_t length) {
    AskAboutGuild(kWndJoinGuildAccept, 73, PacketView(packet, length));
}
void OnGuildAllyRequest(CGameMode&, const uint8_t* packet, uint16_t length) {
    AskAboutGuild(kWndAllyGuildAccept, 74, PacketView(packet, length));
}

void OnGuildChat(CGameMode&, const uint8_t* packet, uint16_t length) {
    // The text starts at byte 4, so a packet needs at least 5 bytes to hold any. The upper bound
    // of 365 is those 4 bytes plus the 361 allowed as maxBytes below.
    if (length < 5 || length > 365)
        return;
    const PacketView p(packet, length);
    const std::string text = FilterBannedWords(p.Text(4, length - 4u));
    // With the switch on, the line is kept out of the chat log as well as the chat window.
    if (g_cmdSwitches.hideTalkMsg2)
        return;
    SendPacketChatLine(text, 0xB4FFB4, {.channel = 4, .maxBytes = 361});
    AppendChatLog(text.c_str());
}

} // namespace

// The handlers are reachable only through this table, so a new one takes effect once its id is set
// here. The helpers do not see the id, so each layout needs the handler written for its offsets:
// 0x0154 and 0x0a86 both bring member lists, but with entries of 104 and 80 bytes.
void RegisterGuildPacketHandlers(ZonePacketTable& table) {
    table.Set(0x016c, OnGuildBasicInfo);
    table.Set(0x0150, OnGuildInfo);
    table.Set(0x01b6, OnGuildInfoFull);
    table.Set(0x016f, OnGuildNotice);
    table.Set(0x0154, OnGuildMemberList);
    table.Set(0x0a86, OnGuildMemberList2);
    table.Set(0x0182, OnGuildMemberAdded);
    table.Set(0x0a85, OnGuildMemberAdded2);
    table.Set(0x016d, OnGuildMemberStatus);
    table.Set(0x0166, OnGuildPositionNames);
    table.Set(0x0160, OnGuildPositionInfo);
    table.Set(0x014c, OnGuildRelationList);
    table.Set(0x0185, OnGuildRelationAdded);
    table.Set(0x0184, OnGuildRelationRemoved);
    table.Set(0x015a, OnGuildLeft);
    table.Set(0x0839, OnGuildExpelled);
    table.Set(0x017f, OnGuildChat);
    table.Set(0x0152, OnGuildEmblem);
    table.Set(0x0156, OnGuildMemberPositions);
    table.Set(0x0163, OnGuildExpelList);
    table.Set(0x0a84, OnGuildInfo2);
    table.Set(0x01f2, OnGuildMemberStatus2);
    table.Set(0x0174, OnGuildPositionChanged);
    table.Set(0x0a87, OnGuildExpelList2);
    table.Set(0x0a83, OnGuildLeft2);
    table.Set(0x0a82, OnGuildExpelled2);
    table.Set(0x0167, OnGuildCreateResult);
    table.Set(0x0169, OnGuildInviteResult);
    table.Set(0x0173, OnGuildAllyResult);
    table.Set(0x0181, OnGuildOppositionResult);
    table.Set(0x015e, OnGuildBreakResult);
    table.Set(0x015f, OnGuildDisbandReason);
    table.Set(0x016a, OnGuildJoinRequest);
    table.Set(0x0aa6, OnGuildMemberCompact);
    table.Set(0x0aa5, OnGuildMemberListCompact);
    table.Set(0x0171, OnGuildAllyRequest);
}
