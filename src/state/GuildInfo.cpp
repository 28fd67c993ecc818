// The guild record: its resets, member and position upkeep, experience shares, name answers and
// relations. Guild pages are redrawn after changes a page shows.
#include "state/GuildInfo.h"

#include "data/tables/MsgString.h"
#include "state/GameStateCharacter.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>

// Keeps the single guild record and answers lookups by scanning its short lists from the front.
// Position titles live in a map keyed by position id and are copied into each member, so a changed
// title reaches the members only when UpdateMemberShares or SetMemberPosition copies it again. The
// online count is likewise derived from the member list rather than adjusted step by step. Some
// changes ask the window manager to redraw, while share, position and master updates only alter
// data and leave the redraw to the caller.
CGuildInfo g_guildInfo;

namespace {

constexpr int kNamelessMsg = 581;

// Yields the end iterator of the list passed in when nothing matches, so callers compare with that
// before dereferencing.
template <class List, class Pred> auto FindFirst(List& list, Pred pred) {
    return std::find_if(list.begin(), list.end(), pred);
}

} // namespace

// Touches only the record's own members, so it does not depend on other globals being constructed
// first.
CGuildInfo::CGuildInfo() { Reset(); }

void CGuildInfo::Reset() {
    m_nGuildId = m_nEmblemVersion = 0;
    m_bCanInvite = m_bCanExpel = m_bIsMaster = 0;
    // All bits set, the same value the member's initializer gives.
    m_nMenuMask = -1;
    m_bInfoRequested = m_bMembersRequested = m_bPositionsRequested = m_bSkillsRequested =
        m_bBanishedRequested = 0;
    m_strName.clear();
    m_strMasterName.clear();
    m_strNoticeSubject.clear();
    m_strNotice.clear();
    m_strTerritory.clear();
    m_nLevel = m_nMemberCount = m_nMaxMembers = m_nAverageLevel = 0;
    m_nExp = m_nNextExp = m_nTributePoints = m_nTendencyX = m_nTendencyY = m_nMoney = 0;
    // A left guild's master and online count would otherwise linger until the next guild's packets.
    m_nOnlineCount = 0;
    m_nMasterCharId = 0;
    m_guildSkillPoints = 0;
    m_listPosition.clear();
    m_listMember.clear();
    m_listRelation.clear();
    m_listBanished.clear();
    m_listRanking.clear();
    m_mapPositionTitle.clear();
    m_mapMemberPositionChange.clear();
    m_mapPositionChange.clear();
}

namespace {
/// Removes the first member the key finds and redraws the guild pages; false when none.
template <class Key> bool RemoveMember(std::list<CGuildMemberInfo>& members, Key key) {
    auto it = std::find_if(members.begin(), members.end(), key);
    if (it == members.end())
        return false;
    // Erased before the refresh, so redrawn pages no longer find the member.
    members.erase(it);
    g_windowMgr.RefreshGuildWindows();
    return true;
}
} // namespace

bool CGuildInfo::RemoveMemberByName(const std::string& name) {
    return RemoveMember(m_listMember, [&](const CGuildMemberInfo& m) { return m.m_strName == name; });
}

bool CGuildInfo::RemoveMemberByCharId(int charId) {
    return RemoveMember(m_listMember, [&](const CGuildMemberInfo& m) { return m.m_charId == charId; });
}

// Needs the members and position titles in place first, since it derives both fields from them.
void CGuildInfo::UpdateMemberShares() {
    // Summed as a double because the total of many int values could overflow an int.
    double sum = 0;
    for (const CGuildMemberInfo& m : m_listMember)
        sum += m.m_nExp;
    for (CGuildMemberInfo& m : m_listMember) {
        // Percent of the members' combined experience: 300 and 100 give 75 and 25. A zero sum
        // would divide by zero, so each share is then 0.
        m.m_fExpShare = sum == 0 ? 0.0f : static_cast<float>(m.m_nExp) * 100.0f / static_cast<float>(sum);
        // Indexing adds an empty title for an unknown position id, so such a member shows no
        // title.
        m.m_strPositionTitle = m_mapPositionTitle[m.m_nPositionId];
    }
}

// Both ids must match the same entry; otherwise nothing changes.
void CGuildInfo::SetMemberPosition(int accountId, int charId, int positionId) {
    auto it = FindFirst(m_listMember, [&](const CGuildMemberInfo& m) {
        return m.m_accountId == accountId && m.m_charId == charId;
    });
    if (it == m_listMember.end())
        return;
    it->m_nPositionId = positionId;
    it->m_strPositionTitle = m_mapPositionTitle[positionId];
}

void CGuildInfo::SetMaster(int charId) {
    m_nMasterCharId = charId;
    // Compares with the player's own character id, which must therefore be set before this call.
    m_bIsMaster = charId == g_characterState.m_charId;
}

void CGuildInfo::UpdateMemberStatus(int /*accountId*/, int online, int charId, int16_t sex, int16_t hairStyle,
                                    int16_t hairColor) {
    auto it = FindFirst(m_listMember, [&](const CGuildMemberInfo& m) { return m.m_charId == charId; });
    if (it != m_listMember.end()) {
        it->m_nSex = sex;
        it->m_nHairStyle = hairStyle;
        it->m_nHairColor = hairColor;
        it->m_nOnline = online;
    }
    // Recounted from the list, so a repeated report cannot count a member twice; any nonzero
    // online value counts.
    m_nOnlineCount = static_cast<int>(std::count_if(m_listMember.begin(), m_listMember.end(),
                                                    [](const CGuildMemberInfo& m) { return m.m_nOnline; }));
    g_windowMgr.RefreshGuildWindows();
}

void CGuildInfo::SetMemberOnline(int accountId, int online) {
    auto it = FindFirst(m_listMember, [&](const CGuildMemberInfo& m) { return m.m_accountId == accountId; });
    if (it != m_listMember.end())
        it->m_nOnline = online;
    m_nOnlineCount = static_cast<int>(std::count_if(m_listMember.begin(), m_listMember.end(),
                                                    [](const CGuildMemberInfo& m) { return m.m_nOnline; }));
    g_windowMgr.RefreshGuildWindows();
}

void CGuildInfo::OnCharacterName(int charId, const std::string& name) {
    // The master's name is replaced on every answer, but only once SetMaster has stored the id.
    if (charId == m_nMasterCharId)
        m_strMasterName = name;
    // A name still awaited reads as the nameless message, alone or with the tag the pages strip.
    const std::string nameless = GetMsgString(kNamelessMsg);
    // Only placeholders are filled in below; a member or expelled entry that already has a real
    // name keeps it.
    const auto awaited = [&nameless](const std::string& n) {
        return n.empty() || n == nameless || n == nameless + "<NAMELESS>";
    };
    auto m = FindFirst(m_listMember, [&](const CGuildMemberInfo& x) { return x.m_charId == charId; });
    if (m != m_listMember.end() && awaited(m->m_strName))
        m->m_strName = name;
    auto b = FindFirst(m_listBanished, [&](const CGuildListRecord& x) { return x.m_charId == charId; });
    if (b != m_listBanished.end() && awaited(b->m_strName))
        b->m_strName = name;
    if (UIWindow* w = g_windowMgr.GetOpenGuildWindow())
        w->Invalidate();
}

void CGuildInfo::AddBanishedMember(const CGuildListRecord& record) {
    m_listBanished.push_back(record);
    g_windowMgr.RefreshGuildWindows();
}

void CGuildInfo::UpdatePosition(const CGuildPositionInfo& position) {
    auto it = FindFirst(m_listPosition, [&](const CGuildPositionInfo& p) {
        return p.m_nPositionId == position.m_nPositionId;
    });
    // Replaces a known position whole; an unknown id is ignored, not added.
    if (it != m_listPosition.end())
        *it = position;
}

void CGuildInfo::RemoveRelation(int guildId, int relation) {
    auto it = FindFirst(m_listRelation, [&](const CGuildRelationInfo& r) {
        // The kind must match too, so removing a hostile entry (1) leaves an allied one (0) for
        // the same guild.
        return r.m_nGuildId == guildId && r.m_nRelation == relation;
    });
    if (it == m_listRelation.end())
        return;
    m_listRelation.erase(it);
    g_windowMgr.RefreshGuildWindows();
}

int CGuildInfo::CountRelations(int relation) const {
    return static_cast<int>(
        std::count_if(m_listRelation.begin(), m_listRelation.end(),
                      [relation](const CGuildRelationInfo& r) { return r.m_nRelation == relation; }));
}

bool CGuildInfo::IsAllyGuild(int guildId) const {
    return std::any_of(m_listRelation.begin(), m_listRelation.end(), [guildId](const CGuildRelationInfo& r) {
        return r.m_nGuildId == guildId && r.m_nRelation == 0;
    });
}
