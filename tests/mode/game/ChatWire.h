#pragma once
// The chat, whisper and broadcast packets of the map server as the protocol lays them out, for
// the handlers' tests and the zone pump fuzzer's seeds.
#include "Packets.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace chatwire {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;
using nettest::WithText;

/// 0x008d public chat, 0x0109 party chat: account id, text.
inline Bytes ActorChat(uint32_t id, const std::string& text) {
    return WithText(Wire().U16(0x008d).U16(0).U32(id), text);
}
inline Bytes PartyChat(uint32_t id, const std::string& text) {
    return WithText(Wire().U16(0x0109).U16(0).U32(id), text);
}
/// 0x008e: the player's own line.
inline Bytes OwnChat(const std::string& text) { return WithText(Wire().U16(0x008e).U16(0), text); }
/// 0x02c1: id, colour, text.
inline Bytes ColorChat(uint32_t id, uint32_t colour, const std::string& text) {
    return WithText(Wire().U16(0x02c1).U16(0).U32(id).U32(colour), text);
}
/// 0x02ef: id, font.
inline Bytes ActorFont(uint32_t id, uint16_t font) { return Wire().U16(0x02ef).U32(id).U16(font).bytes; }
/// 0x0291: message id; 0x09cd: message id, colour.
inline Bytes MsgNotice(uint16_t msgId) { return Wire().U16(0x0291).U16(msgId).bytes; }
inline Bytes MsgColorNotice(uint16_t msgId, uint32_t colour) {
    return Wire().U16(0x09cd).U16(msgId).U32(colour).bytes;
}
/// 0x07e2: message id, value.
inline Bytes MsgValueNotice(uint16_t msgId, uint32_t value) {
    return Wire().U16(0x07e2).U16(msgId).U32(value).bytes;
}
/// 0x07e6: skill id, message id.
inline Bytes SkillMsgNotice(uint16_t skill, uint32_t msgId) {
    return Wire().U16(0x07e6).U16(skill).U32(msgId).bytes;
}
/// 0x01c2: plan kind, seconds left.
inline Bytes PlayTimeNotice(uint32_t plan, uint32_t seconds) {
    return Wire().U16(0x01c2).U32(plan).U32(seconds).bytes;
}
/// 0x027b: experience bonus, death penalty reduction, drop bonus.
inline Bytes PremiumNotice(int32_t exp, uint32_t death, uint32_t drop) {
    return Wire().U16(0x027b).U32(static_cast<uint32_t>(exp)).U32(death).U32(drop).bytes;
}
/// 0x07dd: name, job, level, 20 bytes not read.
inline Bytes PartyRecruitNotice(const std::string& name, uint32_t job, uint32_t level) {
    return Wire().U16(0x07dd).Text(name, 24).U32(job).U32(level).Zeros(20).bytes;
}
/// 0x01aa: actor id, talk code.
inline Bytes ActorTalk(uint32_t id, int32_t code) {
    return Wire().U16(0x01aa).U32(id).U32(static_cast<uint32_t>(code)).bytes;
}
/// 0x00dd: member count, name, kind.
inline Bytes ChatRoomMemberLeft(uint16_t count, const std::string& name, uint8_t kind) {
    return Wire().U16(0x00dd).U16(count).Text(name, 24).U8(kind).bytes;
}

/// 0x09de: sender id, name, special flag, text.
inline Bytes Whisper2(uint32_t id, const std::string& name, uint8_t special, const std::string& text) {
    return WithText(Wire().U16(0x09de).U16(0).U32(id).Text(name, 24).U8(special), text);
}
/// 0x0097: name, special flag (32 bits), text.
inline Bytes Whisper(const std::string& name, uint32_t special, const std::string& text) {
    return WithText(Wire().U16(0x0097).U16(0).Text(name, 24).U32(special), text);
}
/// 0x09df: result, recipient id.
inline Bytes WhisperResult(uint8_t result, uint32_t id) {
    return Wire().U16(0x09df).U8(result).U32(id).bytes;
}
/// 0x00d4: the blocked names.
inline Bytes WhisperIgnoreList(const std::vector<std::string>& names) {
    Wire w;
    w.U16(0x00d4).U16(0);
    for (const std::string& n : names)
        w.Text(n, 24);
    return w.WithLength();
}
/// 0x00b3: the restart answer.
inline Bytes RestartAnswer(uint8_t answer) { return Wire().U16(0x00b3).U8(answer).bytes; }
/// 0x01c1: plan code, end time, remaining seconds.
inline Bytes BillingNotice(uint32_t plan, uint32_t end, uint32_t remaining) {
    return Wire().U16(0x01c1).U32(plan).U32(end).U32(remaining).bytes;
}

/// 0x009a: the broadcast text (zero-terminated, as servers send it).
inline Bytes Broadcast(const std::string& text) { return WithText(Wire().U16(0x009a).U16(0), text + '\0'); }
/// 0x01c3: colour bytes R, G, B, font height, text.
inline Bytes ColorBroadcast(uint8_t r, uint8_t g, uint8_t b, int16_t height, const std::string& text) {
    return WithText(
        Wire().U16(0x01c3).U16(0).U8(r).U8(g).U8(b).U8(0).U16(0).U16(static_cast<uint16_t>(height)).Zeros(4),
        text);
}
/// 0x02dc: sender, 24 bytes not read, the text with its terminator.
inline Bytes GroupChat(uint32_t id, const std::string& text) {
    return WithText(Wire().U16(0x02dc).U16(0).U32(id).Zeros(24), text + '\0');
}
/// 0x081f: channel, colour, the text without a terminator.
inline Bytes ColorChatLine(uint8_t channel, uint32_t colour, const std::string& text) {
    return WithText(Wire().U16(0x081f).U16(0).U8(channel).U32(colour), text);
}
/// 0x07fd: kind, item id, name length (as given), the name, then the source by kind.
inline Bytes ItemAnnounce(uint8_t kind, uint16_t item, int8_t nameLength, const std::string& name,
                          Bytes source) {
    Wire w;
    w.U16(0x07fd).U16(0).U8(kind).U16(item).U8(static_cast<uint8_t>(nameLength));
    for (char c : name)
        w.U8(static_cast<uint8_t>(c));
    w.Raw(source);
    return w.WithLength();
}
/// 0x02c2: message id, the argument texts each with its terminator (the last one as given).
inline Bytes FormatMsg(uint16_t msgId, const std::vector<std::string>& args, bool lastTerminated = true) {
    Wire w;
    w.U16(0x02c2).U16(0).U16(msgId);
    for (size_t i = 0; i < args.size(); ++i) {
        for (char c : args[i])
            w.U8(static_cast<uint8_t>(c));
        if (i + 1 < args.size() || lastTerminated)
            w.U8(0);
    }
    return w.WithLength();
}
/// 0x0205: the partner's name.
inline Bytes PartnerNotice(const std::string& name) { return Wire().U16(0x0205).Text(name, 24).bytes; }
/// 0x0216: result; 0x011e, 0x00cd: value byte.
inline Bytes ResultNotice216(uint32_t v) { return Wire().U16(0x0216).U32(v).bytes; }
inline Bytes ResultNotice11E(uint8_t v) { return Wire().U16(0x011e).U8(v).bytes; }
inline Bytes ResultNoticeCD(uint8_t v) { return Wire().U16(0x00cd).U8(v).bytes; }
/// 0x02da: the equipment-shown byte; 0x02d9: kind u32, value u32.
inline Bytes EquipOpenState(uint8_t v) { return Wire().U16(0x02da).U8(v).bytes; }
inline Bytes ConfigState(uint32_t kind, uint32_t value) {
    return Wire().U16(0x02d9).U32(kind).U32(value).bytes;
}

/// A party member as the list packets carry it.
struct Member {
    uint32_t accountId, charId;
    std::string name, map;
    uint8_t role, offline;
    /// The two 16-bit values of a list entry: the member's job and base level.
    uint16_t job = 7, level = 9;
};
/// 0x0ae5 (54-byte entries) or 0x0a44 (50, without the character id), then `extra` bytes.
inline Bytes PartyList(bool withCharId, const std::string& party, const std::vector<Member>& members,
                       size_t extra = 0) {
    Wire w;
    w.U16(withCharId ? 0x0ae5 : 0x0a44).U16(0).Text(party, 24);
    for (const Member& m : members) {
        w.U32(m.accountId);
        if (withCharId)
            w.U32(m.charId);
        w.Text(m.name, 24).Text(m.map, 16).U8(m.role).U8(m.offline).U16(m.job).U16(m.level);
    }
    w.Zeros(extra);
    return w.WithLength();
}
/// 0x0ae4: one member with the party name and the two options.
inline Bytes PartyMember(const Member& m, const std::string& party, uint8_t option1, uint8_t option2) {
    return Wire()
        .U16(0x0ae4)
        .U32(m.accountId)
        .U32(m.charId)
        .U32(m.role)
        .U16(1)
        .U16(2)
        .Zeros(4)
        .U8(m.offline)
        .Text(party, 24)
        .Text(m.name, 24)
        .Text(m.map, 16)
        .U8(option1)
        .U8(option2)
        .bytes;
}
/// 0x0160: position ids with their rights, ranking and tax.
inline Bytes GuildPositionInfo(const std::vector<uint32_t>& ids) {
    Wire w;
    w.U16(0x0160).U16(0);
    for (uint32_t id : ids)
        w.U32(id).U32(0x111).U32(id * 10).U32(5);
    return w.WithLength();
}
/// 0x016f: the notice's subject (60 bytes) and text (120 bytes), each as given.
inline Bytes GuildNotice(const std::string& subject, const std::string& text) {
    return Wire().U16(0x016f).Text(subject, 60).Text(text, 120).bytes;
}
/// 0x0166: position ids with their titles.
inline Bytes GuildPositionNames(const std::vector<std::pair<uint32_t, std::string>>& titles) {
    Wire w;
    w.U16(0x0166).U16(0);
    for (const auto& [id, title] : titles)
        w.U32(id).Text(title, 24);
    return w.WithLength();
}
/// 0x014c: entries of relation, guild id, guild name.
struct RelationEntry {
    uint32_t relation, guildId;
    std::string name;
};
inline Bytes GuildRelationList(const std::vector<RelationEntry>& entries) {
    Wire w;
    w.U16(0x014c).U16(0);
    for (const RelationEntry& e : entries)
        w.U32(e.relation).U32(e.guildId).Text(e.name, 24);
    return w.WithLength();
}
/// A member entry of the named layout (104 bytes): account and character ids, head, palette, sex,
/// job, level, experience, online, position, memo (50), name (24).
struct NamedMember {
    uint32_t accountId, charId;
    uint16_t head, palette, sex, job, level;
    uint32_t exp, online, position;
    std::string memo, name;
};
/// 0x0154: the whole member list in the named layout; `extra` bytes of a cut entry behind it.
inline Bytes GuildMemberList(const std::vector<NamedMember>& members, size_t extra = 0) {
    Wire w;
    w.U16(0x0154).U16(0);
    for (const NamedMember& m : members) {
        w.U32(m.accountId).U32(m.charId).U16(m.head).U16(m.palette).U16(m.sex).U16(m.job).U16(m.level);
        w.U32(m.exp).U32(m.online).U32(m.position).Text(m.memo, 50).Text(m.name, 24);
    }
    w.Zeros(extra);
    return w.WithLength();
}
/// 0x0185: relation, guild id, name; 0x0184: guild id, relation.
inline Bytes GuildRelationAdded(uint32_t relation, uint32_t id, const std::string& name) {
    return Wire().U16(0x0185).U32(relation).U32(id).Text(name, 24).bytes;
}
inline Bytes GuildRelationRemoved(uint32_t id, uint32_t relation) {
    return Wire().U16(0x0184).U32(id).U32(relation).bytes;
}
/// 0x015a (left) and 0x0839 (expelled): name, reason.
inline Bytes GuildLeft(bool expelled, const std::string& name, const std::string& reason) {
    return Wire().U16(expelled ? 0x0839 : 0x015a).Text(name, 24).Text(reason, 40).bytes;
}
/// 0x017f: the guild chat text, no terminator.
inline Bytes GuildChat(const std::string& text) { return WithText(Wire().U16(0x017f).U16(0), text); }
/// 0x098a: clan id, names, map, allied and hostile counts as given, then the names it carries.
inline Bytes ClanInfo(uint8_t allies, uint8_t enemies, const std::vector<std::string>& names) {
    Wire w;
    w.U16(0x098a)
        .U16(0)
        .U32(3)
        .Text("Velmor Clan", 24)
        .Text("Mira", 24)
        .Text("demo", 16)
        .U8(allies)
        .U8(enemies);
    for (const std::string& n : names)
        w.Text(n, 24);
    return w.WithLength();
}
/// 0x098e: 24 bytes not read, the text.
inline Bytes ClanMessage(const std::string& text) {
    return WithText(Wire().U16(0x098e).U16(0).Zeros(24), text);
}
/// 0x0988: the online and the second member count.
inline Bytes ClanCounts(uint16_t online, uint16_t second) {
    return Wire().U16(0x0988).U16(online).U16(second).bytes;
}
/// 0x0a30: game id, name, party, guild, position (24 bytes each), title id.
inline Bytes NameInfo(uint32_t id, const std::string& name, const std::string& party,
                      const std::string& guild, const std::string& position, uint32_t title) {
    return Wire()
        .U16(0x0a30)
        .U32(id)
        .Text(name, 24)
        .Text(party, 24)
        .Text(guild, 24)
        .Text(position, 24)
        .U32(title)
        .bytes;
}
/// 0x0a2f: result (0 success), title id.
inline Bytes TitleChanged(uint8_t result, uint32_t title) {
    return Wire().U16(0x0a2f).U8(result).U32(title).bytes;
}
/// 0x0abd: account id, the two 16-bit member values.
inline Bytes PartyMemberValues(uint32_t accountId, uint16_t first, uint16_t second) {
    return Wire().U16(0x0abd).U32(accountId).U16(first).U16(second).bytes;
}
/// 0x0152: guild id, emblem version, the compressed emblem.
inline Bytes GuildEmblem(uint32_t guild, uint32_t version, const Bytes& data) {
    Wire w;
    w.U16(0x0152).U16(0).U32(guild).U32(version);
    for (uint8_t b : data)
        w.U8(b);
    return w.WithLength();
}
/// 0x0156: entries of account id, character id, position.
inline Bytes GuildMemberPositions(const std::vector<std::array<uint32_t, 3>>& entries) {
    Wire w;
    w.U16(0x0156).U16(0);
    for (const auto& e : entries)
        w.U32(e[0]).U32(e[1]).U32(e[2]);
    return w.WithLength();
}
/// 0x0163: entries of a name and a reason.
inline Bytes GuildExpelList(const std::vector<std::pair<std::string, std::string>>& entries) {
    Wire w;
    w.U16(0x0163).U16(0);
    for (const auto& [name, reason] : entries)
        w.Text(name, 24).Text(reason, 40);
    return w.WithLength();
}

/// 0x0a84: guild id, level, online count, capacity, average level, experience, next experience,
/// tribute, tendency x and y, emblem version, name, territory, money, master's character id.
inline Bytes GuildInfo2(uint32_t guild, uint32_t online, const std::string& name, uint32_t money,
                        uint32_t masterCharId) {
    return Wire()
        .U16(0x0a84)
        .U32(guild)
        .U32(4)
        .U32(online)
        .U32(16)
        .U32(55)
        .U32(1200)
        .U32(5000)
        .U32(30)
        .U32(7)
        .U32(8)
        .U32(3)
        .Text(name, 24)
        .Text("Eastreach Keep", 16)
        .U32(money)
        .U32(masterCharId)
        .bytes;
}
/// 0x0150: as 0x0a84's first fields, the member count, names of guild and master, territory.
inline Bytes GuildInfo(uint32_t guild, const std::string& name, const std::string& master) {
    return Wire()
        .U16(0x0150)
        .U32(guild)
        .U32(4)
        .U32(9)
        .U32(16)
        .U32(55)
        .U32(1200)
        .U32(5000)
        .U32(30)
        .U32(7)
        .U32(8)
        .U32(3)
        .Text(name, 24)
        .Text(master, 24)
        .Text("Eastreach Keep", 16)
        .bytes;
}
/// 0x01f2: account id, character id, online, sex, head, head palette.
inline Bytes GuildMemberStatus2(uint32_t accountId, uint32_t charId, uint32_t online, uint16_t sex,
                                uint16_t head, uint16_t palette) {
    return Wire().U16(0x01f2).U32(accountId).U32(charId).U32(online).U16(sex).U16(head).U16(palette).bytes;
}
/// 0x0174: entries of position id, rights, ranking, tax, title.
struct PositionEdit {
    uint32_t id, rights, ranking, tax;
    std::string title;
};
inline Bytes GuildPositionChanged(const std::vector<PositionEdit>& edits) {
    Wire w;
    w.U16(0x0174).U16(0);
    for (const PositionEdit& e : edits)
        w.U32(e.id).U32(e.rights).U32(e.ranking).U32(e.tax).Text(e.title, 24);
    return w.WithLength();
}
/// 0x0a87: entries of a character id and a reason.
inline Bytes GuildExpelList2(const std::vector<std::pair<uint32_t, std::string>>& entries) {
    Wire w;
    w.U16(0x0a87).U16(0);
    for (const auto& [charId, reason] : entries)
        w.U32(charId).Text(reason, 40);
    return w.WithLength();
}
/// 0x0a83 (left: character id, reason) and 0x0a82 (expelled: reason, character id).
inline Bytes GuildLeft2(bool expelled, uint32_t charId, const std::string& reason) {
    return expelled ? Wire().U16(0x0a82).Text(reason, 40).U32(charId).bytes
                    : Wire().U16(0x0a83).U32(charId).Text(reason, 40).bytes;
}
/// 0x0167, 0x0169, 0x0173, 0x0181: a result byte; 0x015e: a result u32.
inline Bytes GuildResult(uint16_t id, uint32_t result) {
    return id == 0x015e ? Wire().U16(id).U32(result).bytes
                        : Wire().U16(id).U8(static_cast<uint8_t>(result)).bytes;
}
/// 0x015f: the reason a guild was disbanded.
inline Bytes GuildDisbandReason(const std::string& reason) {
    return Wire().U16(0x015f).Text(reason, 40).bytes;
}
/// 0x016a (invitation: guild id) and 0x0171 (alliance: requester's account id), then a guild name.
inline Bytes GuildQuestion(uint16_t id, uint32_t value, const std::string& name) {
    return Wire().U16(id).U32(value).Text(name, 24).bytes;
}

/// 0x0162: skill points, then entries of skill id, type, level, SP cost, 26 bytes not read and the
/// upgradable flag.
struct GuildSkillEntry {
    uint16_t id;
    uint32_t type;
    int16_t level;
    uint16_t cost;
    uint8_t upgradable;
};
inline Bytes GuildSkillList(int16_t points, const std::vector<GuildSkillEntry>& skills) {
    Wire w;
    w.U16(0x0162).U16(0).U16(static_cast<uint16_t>(points));
    for (const GuildSkillEntry& k : skills)
        w.U16(k.id).U32(k.type).U16(static_cast<uint16_t>(k.level)).U16(k.cost).Zeros(26).U8(k.upgradable);
    return w.WithLength();
}

/// 0x00fe and 0x02c6: party id, party name.
inline Bytes PartyInvite(uint16_t id, uint32_t party, const std::string& name) {
    return Wire().U16(id).U32(party).Text(name, 24).bytes;
}
/// 0x07d8: experience share, item pickup, item share; 0x0101: experience share.
inline Bytes PartyOptions(uint32_t exp, uint8_t pickup, uint8_t share) {
    return Wire().U16(0x07d8).U32(exp).U8(pickup).U8(share).bytes;
}
inline Bytes PartyExpOption(uint32_t exp) { return Wire().U16(0x0101).U32(exp).bytes; }
/// 0x0207 (friend), 0x01e2 (marriage), 0x01f6 (adoption): account id, character id, name.
inline Bytes PersonRequest(uint16_t id, uint32_t accountId, uint32_t charId, const std::string& name) {
    return Wire().U16(id).U32(accountId).U32(charId).Text(name, 24).bytes;
}
/// 0x020a: account id, character id.
inline Bytes FriendRemoved(uint32_t accountId, uint32_t charId) {
    return Wire().U16(0x020a).U32(accountId).U32(charId).bytes;
}
/// 0x0253: the star index.
inline Bytes StarPlaceRequest(uint8_t star) { return Wire().U16(0x0253).U8(star).bytes; }
/// 0x014a: result; 0x014b: kind, sender's name.
inline Bytes MannerPointResult(uint32_t result) { return Wire().U16(0x014a).U32(result).bytes; }
inline Bytes MannerPointReceived(uint8_t kind, const std::string& name) {
    return Wire().U16(0x014b).U8(kind).Text(name, 24).bytes;
}

/// 0x0abe: the list value, then 16-byte names as given (a 16-byte name has no terminator).
inline Bytes WarpList2(uint16_t value, const std::vector<std::string>& names) {
    Wire w;
    w.U16(0x0abe).U16(0).U16(value);
    for (const std::string& n : names)
        w.Text(n, 16);
    return w.WithLength();
}
/// A guild member in the compact layout: ids, head, palette, sex, job, level, experience (f),
/// online, position, last login.
struct CompactMember {
    uint32_t accountId, charId;
    uint16_t job, level;
    uint32_t exp, online, position;
};
inline Wire& CompactMemberFields(Wire& w, const CompactMember& m) {
    return w.U32(m.accountId)
        .U32(m.charId)
        .U16(2)
        .U16(1)
        .U16(1)
        .U16(m.job)
        .U16(m.level)
        .U32(m.exp)
        .U32(m.online)
        .U32(m.position)
        .U32(1700000000);
}
/// 0x0aa6: one member; 0x0aa5: the whole list.
inline Bytes GuildMemberCompact(const CompactMember& m) {
    Wire w;
    w.U16(0x0aa6);
    return CompactMemberFields(w, m).bytes;
}
inline Bytes GuildMemberListCompact(const std::vector<CompactMember>& members) {
    Wire w;
    w.U16(0x0aa5).U16(0);
    for (const CompactMember& m : members)
        CompactMemberFields(w, m);
    return w.WithLength();
}
/// 0x0a43: account id, role, the two values, offline, party name, name, map, the two options.
inline Bytes PartyMemberNoCharId(const Member& m, const std::string& party, uint8_t option1,
                                 uint8_t option2) {
    return Wire()
        .U16(0x0a43)
        .U32(m.accountId)
        .U32(m.role)
        .U16(3)
        .U16(4)
        .Zeros(4)
        .U8(m.offline)
        .Text(party, 24)
        .Text(m.name, 24)
        .Text(m.map, 16)
        .U8(option1)
        .U8(option2)
        .bytes;
}
/// 0x0ab2: account id, value.
inline Bytes PartyMemberValue(uint32_t accountId, uint8_t value) {
    return Wire().U16(0x0ab2).U32(accountId).U8(value).bytes;
}
/// 0x013d (16-bit amount) and 0x0a27 (32-bit): kind (5 HP, 7 SP), amount.
inline Bytes Recovery(uint16_t kind, int16_t amount) {
    return Wire().U16(0x013d).U16(kind).U16(static_cast<uint16_t>(amount)).bytes;
}
inline Bytes Recovery32(uint16_t kind, int32_t amount) {
    return Wire().U16(0x0a27).U16(kind).U32(static_cast<uint32_t>(amount)).bytes;
}
/// 0x0aa7: the item index (six bytes, the last two unused).
inline Bytes ItemFlagClear(uint16_t index) { return Wire().U16(0x0aa7).U16(index).U16(0).bytes; }
/// 0x02bb: equipment location, account id.
inline Bytes EquipDamaged(uint16_t location, uint32_t accountId) {
    return Wire().U16(0x02bb).U16(location).U32(accountId).bytes;
}

/// 0x00fb: the older party list: name, then 46-byte entries {account id, name, map, role, state}.
inline Bytes PartyList00FB(const std::string& party, const std::vector<Member>& members) {
    Wire w;
    w.U16(0x00fb).U16(0).Text(party, 24);
    for (const Member& m : members)
        w.U32(m.accountId).Text(m.name, 24).Text(m.map, 16).U8(m.role).U8(m.offline);
    return w.WithLength();
}
/// 0x0104: account id, role (32), four bytes not read, state, party name, member name, map.
inline Bytes PartyMemberInfo(const Member& m, const std::string& party) {
    return Wire()
        .U16(0x0104)
        .U32(m.accountId)
        .U32(m.role)
        .Zeros(4)
        .U8(m.offline)
        .Text(party, 24)
        .Text(m.name, 24)
        .Text(m.map, 16)
        .bytes;
}
/// 0x0105: account id, name, result.
inline Bytes PartyMemberLeft(uint32_t accountId, const std::string& name, uint8_t result) {
    return Wire().U16(0x0105).U32(accountId).Text(name, 24).U8(result).bytes;
}
/// 0x07fc: the old leader's and the new leader's account ids.
inline Bytes PartyLeaderChanged(uint32_t oldLeader, uint32_t newLeader) {
    return Wire().U16(0x07fc).U32(oldLeader).U32(newLeader).bytes;
}
/// 0x0201: entries {account id, character id}.
inline Bytes FriendList(const std::vector<std::pair<uint32_t, uint32_t>>& friends) {
    Wire w;
    w.U16(0x0201).U16(0);
    for (const auto& [account, charId] : friends)
        w.U32(account).U32(charId);
    return w.WithLength();
}
/// 0x0206: account id, character id, state, name.
inline Bytes FriendState(uint32_t accountId, uint32_t charId, uint8_t state, const std::string& name) {
    return Wire().U16(0x0206).U32(accountId).U32(charId).U8(state).Text(name, 24).bytes;
}
/// A guild member entry: account and character ids, head, palette, sex, job, level, experience,
/// online, position, memo; 0x0182 (entry A) then the name, 0x0a85 (entry B) without it.
inline Bytes GuildMemberAdded(bool named, uint32_t accountId, uint32_t charId, uint16_t job, uint32_t online,
                              const std::string& name) {
    Wire w;
    w.U16(named ? 0x0182 : 0x0a85).U32(accountId).U32(charId).U16(3).U16(1).U16(0).U16(job).U16(45);
    w.U32(1200).U32(online).U32(2).Text("memo", 50);
    if (named)
        w.Text(name, 24);
    return w.bytes;
}
/// 0x016d: account id, character id, online.
inline Bytes GuildMemberStatus(uint32_t accountId, uint32_t charId, uint32_t online) {
    return Wire().U16(0x016d).U32(accountId).U32(charId).U32(online).bytes;
}

/// The packets of the chat tests, for the fuzzer's seeds.
inline std::vector<Bytes> SeedPackets() {
    return {
        SkillMsgNotice(28, 1500),
        PlayTimeNotice(100, 3725),
        PremiumNotice(-50, 10, 20),
        PartyRecruitNotice(std::string(24, 'R'), 4, 99),
        ActorTalk(2000002, 1000522),
        PartyList00FB("Velmor Wanderers",
                      {{2000001, 0, "Aldric", "demo.gat", 0, 0}, {2, 0, "Bryn", "x", 1, 1}}),
        PartyMemberInfo({2000002, 0, "Bryn", "demo2.gat", 1, 0}, "Velmor Wanderers"),
        PartyMemberLeft(2000002, "Bryn", 0),
        PartyLeaderChanged(2000001, 2000002),
        FriendList({{2000002, 150900}, {2000003, 150901}}),
        FriendState(2000002, 150900, 1, "Bryn"),
        GuildMemberAdded(true, 2000009, 150909, 4, 1, "Tova"),
        GuildMemberAdded(false, 2000009, 150909, 4, 1, ""),
        GuildMemberStatus(2000002, 150900, 1),
        ConfigState(1, 0x80000000u),
        EquipOpenState(1),
        ItemFlagClear(5),
        ActorChat(2000002, "Bryn : hello"),
        PartyChat(2000002, "Bryn : party"),
        OwnChat("Aldric : hi"),
        ColorChat(2000002, 0xFF, "Bryn : red"),
        MsgNotice(1879),
        MsgColorNotice(5, 0xFF00),
        MsgValueNotice(3278, 501),
        ChatRoomMemberLeft(2, "Mira", 1),
        Whisper2(150900, "Bryn", 1, "psst"),
        Whisper("Mira", 0, "hi"),
        WhisperResult(0, 150900),
        WhisperIgnoreList({"Brann", "Tova"}),
        RestartAnswer(0),
        BillingNotice(0x8021, 2000000000, 3700),
        Broadcast("toolFF0000Velmor opens"),
        Broadcast("micc"),
        Broadcast("Mira#1:hello"),
        ColorBroadcast(255, 0, 0, 12, "Tova#x:hi"),
        GroupChat(2000002, "Bryn : group"),
        ColorChatLine(3, 0x00C0FF, "Lanterns lit"),
        ItemAnnounce(1, 501, 4, "Mira", {5, 'c', 'h', 'e', 's', 't'}),
        ItemAnnounce(0, 501, 127, "Mira", {}),
        FormatMsg(5, {"a", "b", "c"}, false),
        PartnerNotice(std::string(24, 'P')),
        ResultNotice216(2),
        ResultNotice11E(3),
        ResultNoticeCD(1),
        PartyList(
            true, "Velmor Wanderers",
            {{2000001, 150001, "Aldric", "demo.gat", 0, 0}, {2000002, 150900, "Bryn", "demo.gat", 1, 0}}),
        PartyList(false, "Velmor Wanderers", {{2000002, 0, "Bryn", "demo.gat", 1, 0}}, 10),
        PartyMember({2000002, 150900, "Bryn", "demo2.gat", 1, 0}, "Velmor Wanderers", 1, 0),
        GuildPositionInfo({3, 1, 2}),
        GuildNotice(std::string(60, 's'), std::string(120, 't')),
        GuildPositionNames({{0, "Lantern Master"}, {2, std::string(24, 'T')}}),
        GuildRelationList({{0, 78, "Velmor Wardens"}, {1, 79, std::string(24, 'N')}}),
        GuildMemberList({{2000002, 150900, 4, 2, 1, 4, 38, 100, 1, 1, "memo", "Bryn"}}, 50),
        GuildRelationAdded(0, 12, "Eastreach Lanterns"),
        GuildLeft(true, "Bryn", "late"),
        GuildChat("Bryn : For Eastreach!"),
        ClanInfo(200, 200, {"Tova Clan", "Brann Clan"}),
        ClanMessage(std::string(220, 'c')),
        ClanCounts(7, 65000),
        NameInfo(110500, "Hallan", "Velmor Wanderers", "Eastreach Lanterns", "Warden", 3),
        TitleChanged(0, 12),
        PartyMemberValues(2000002, 3, 0xFFFF),
        GuildEmblem(77, 2, {0x78, 0x9c, 0x03, 0x00}),
        GuildMemberPositions({{2000002, 150900, 0}, {2000001, 150001, 2}}),
        GuildExpelList({{"Brann", "late"}, {"Tova", ""}}),
        GuildInfo2(77, 2, "Eastreach Lanterns", 90000, 150900),
        GuildMemberStatus2(2000002, 150900, 0, 1, 4, 2),
        GuildPositionChanged({{1, 0x111, 2, 10, "Lamplighter"}, {9, 0, 0, 0, "Nobody"}}),
        GuildExpelList2({{0, "no one"}, {150900, "late"}}),
        GuildLeft2(false, 150900, "moving on"),
        GuildLeft2(true, 150001, ""),
        GuildResult(0x0167, 0),
        GuildResult(0x0169, 2),
        GuildResult(0x0173, 5),
        GuildResult(0x0181, 3),
        GuildResult(0x015e, 1),
        GuildDisbandReason(std::string(40, 'r')),
        GuildQuestion(0x016a, 77, "Eastreach Lanterns"),
        GuildQuestion(0x0171, 2000002, "Velmor Blades"),
        GuildSkillList(2, {{10000, 4, 1, 10, 1}, {9999, 4, 1, 1, 1}, {10001, 0, -1, 0, 1}}),
        PartyInvite(0x02c6, 5, "Velmor Wanderers"),
        PartyOptions(1, 0, 1),
        PartyExpOption(2),
        PersonRequest(0x0207, 2000002, 150900, "Bryn"),
        PersonRequest(0x01e2, 2000002, 150900, "Bryn"),
        PersonRequest(0x01f6, 2000002, 150900, "Bryn"),
        FriendRemoved(2000002, 150900),
        StarPlaceRequest(2),
        MannerPointResult(3),
        MannerPointReceived(0, "Tova"),
        WarpList2(26, {"demo.gat", std::string(16, 'w'), ""}),
        GuildMemberCompact({2000002, 150900, 1, 38, 100, 1, 1}),
        GuildMemberListCompact({{2000001, 150001, 1, 42, 100, 1, 0}, {2000002, 150900, 1, 38, 300, 1, 1}}),
        PartyMemberNoCharId({2000002, 0, "Bryn", "demo.gat", 1, 0}, "Velmor Wanderers", 1, 1),
        PartyMemberValue(2000002, 1),
        Recovery(5, -5),
        Recovery32(7, 70000),
        EquipDamaged(2, 2000002),
        ActorFont(2000001, 0x0103),
        ActorFont(2000002, 5),
    };
}

} // namespace chatwire
