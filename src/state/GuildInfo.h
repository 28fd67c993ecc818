#pragma once
/// The client's record of the player's guild (`g_guildInfo`): identity and emblem, the figures of the
/// information page, the notice, members, positions, other guilds, expelled members and the master's
/// edits not yet sent. Guild packets write it; the guild windows read it.
#include <cstdint>
#include <list>
#include <map>
#include <string>

/// One guild member.
struct CGuildMemberInfo {
    int m_accountId = 0;
    int m_charId = 0;
    std::string m_strName;
    int m_nHairStyle = 0, m_nHairColor = 0, m_nJob = 0, m_nSex = 0;
    int m_nPositionId = 0;
    std::string m_strPositionTitle;
    int m_nLevel = 0;
    std::string m_strMemo;
    float m_fExpShare = 0;
    int m_nExp = 0;
    int m_nOnline = 0;
    int m_lastLogin = 0; // seconds since 1970
};

/// One position (rank) of the guild with its rights.
struct CGuildPositionInfo {
    int m_nRanking = 0;
    int m_nPositionId = 0;
    std::string m_strTitle;
    int m_bInvite = 0; // right bit 0x01
    int m_bExpel = 0;  // right bit 0x10
    int m_nTaxPercent = 0;
    int m_bStorage = 0; // right bit 0x100
};

/// An allied (0) or hostile (1) guild.
struct CGuildRelationInfo {
    int m_nGuildId = 0;
    int m_nRelation = 0;
    std::string m_strName;
};

/// An expelled member.
struct CGuildListRecord {
    int m_charId = 0;
    std::string m_strName;
    std::string m_strAccount;
    std::string m_strReason;
};

/// A row of the guild ranking page.
struct CGuildRankingInfo {
    int m_value = 0;
    std::string m_strName;
    int m_nLevel = 0;
    int m_nMemberCount = 0;
    int m_nMaxMembers = 0;
    int m_nRank = 0;
};

/// A pending position change of a member.
struct GuildMemberPositionChange {
    int accountId = 0;
    int charId = 0;
    int positionId = 0;
};

class CGuildInfo {
  public:
    CGuildInfo();
    void Reset();
    void AddMember(const CGuildMemberInfo& member) { m_listMember.push_back(member); }
    void ClearMembers() { m_listMember.clear(); }
    bool RemoveMemberByName(const std::string& name);
    bool RemoveMemberByCharId(int charId);
    void UpdateMemberShares();
    void SetMemberPosition(int accountId, int charId, int positionId);
    void SetMaster(int charId);
    void UpdateMemberStatus(int accountId, int online, int charId, int16_t sex, int16_t hairStyle,
                            int16_t hairColor);
    void SetMemberOnline(int accountId, int online);
    void OnCharacterName(int charId, const std::string& name);
    void AddBanishedMember(const CGuildListRecord& record);
    void UpdatePosition(const CGuildPositionInfo& position);
    void RemoveRelation(int guildId, int relation);
    int CountRelations(int relation) const;
    bool IsAllyGuild(int guildId) const;

    std::string m_strName, m_strMasterName, m_strNoticeSubject, m_strNotice;
    int m_nLevel = 0;
    int m_nMemberCount = 0;
    int m_nOnlineCount = 0;
    int m_nMaxMembers = 0;
    int m_nAverageLevel = 0;
    std::string m_strTerritory;
    int m_nExp = 0;
    int m_nNextExp = 0;
    int m_nTributePoints = 0;
    int m_nTendencyX = 0, m_nTendencyY = 0;
    int m_nMoney = 0;
    int m_nMenuMask = -1;
    int m_nGuildId = 0;
    int m_nEmblemVersion = 0;
    int m_bCanInvite = 0, m_bCanExpel = 0, m_bIsMaster = 0;
    int m_bInfoRequested = 0, m_bMembersRequested = 0, m_bPositionsRequested = 0, m_bSkillsRequested = 0,
        m_bBanishedRequested = 0;
    int m_nMasterCharId = 0;
    /// What the guild may still spend on its skills.
    int m_guildSkillPoints = 0;
    std::list<CGuildPositionInfo> m_listPosition;
    std::list<CGuildMemberInfo> m_listMember;
    std::list<CGuildRelationInfo> m_listRelation;
    std::list<CGuildListRecord> m_listBanished;
    std::list<CGuildRankingInfo> m_listRanking;
    std::map<int, std::string> m_mapPositionTitle;
    std::map<int, GuildMemberPositionChange> m_mapMemberPositionChange;
    std::map<int, CGuildPositionInfo> m_mapPositionChange;
};

extern CGuildInfo g_guildInfo;
