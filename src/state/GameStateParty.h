#pragma once
/// The party, friends, mini-party places, party booking and the guild questions.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_partyState` is the part of
/// `g_gameState`.
#include "data/tables/PartyBookingData.h"
#include "state/GameStateTypes.h"

struct CGameStateParty {
    CGameStateParty() = default;
    CGameStateParty(const CGameStateParty&) = delete;
    CGameStateParty& operator=(const CGameStateParty&) = delete;

    void RefreshFriendWindow();
    void ResetFirstSkillLevelUp();
    static uint32_t GetPartyMemberColor(int position);
    void AddPartyMember(CPartyMemberInfo member);
    void SetPartyMemberRole(int accountId, int role);
    void SetPartyMemberValues(int accountId, int job, int level);
    void SetPartyMemberState(int accountId, int value);
    void RemovePartyMemberByName(const std::string& name);
    void ClearPartyList();
    int CountOnlinePartyMembers() const;
    void AddFriend(const CPartyMemberInfo& member);
    bool SetFriendOnline(int accountId, int charId, int offline);
    bool RemoveFriend(int charId);
    void GetFriendAt(CPartyMemberInfo& out, int n) const;
    int GetFriendCount() const;
    void ClearFriendList();
    void RemoveMiniPartySlots(int memberId);
    void AddWhisperBlockId(int id);
    void RemoveWhisperBlockId(int id);
    void ClearWhisperBlockIds();
    // ---- party, friends and mini-party places (PartyLists.cpp)
    int GetPartyMemberCount() const;
    void GetPartyMemberAt(CPartyMemberInfo& out, int index) const;
    void FindPartyMemberById(CPartyMemberInfo& out, int accountId) const;
    void FindPartyMemberByName(CPartyMemberInfo& out, const std::string& name) const;
    bool IsPartyMemberOnline(int accountId, bool onlyOnline) const;
    void RefreshPartyWnd();
    void UpdateFriend(int charId, const std::string& name);
    bool IsFriendNameExact(const std::string& name) const;
    bool LooksLikeFriendName(const std::string& name) const;
    /// Whether a tested name looks like a stored one (a 'I' for a 'l', a letter or two more or off).
    static bool IsLookAlikeName(const std::string& name, const std::string& other);
    void AddMiniPartySlot(int accountId, int slot);
    void SetMiniPartySlot(int accountId, int slot);
    void FindMiniPartySlot(MINI_PARTY_SLOT& out, int accountId) const;
    void ClearMiniPartySlots();
    void LoadMiniPartyInfo();
    /// The places of the character's lines in the saved file's bytes, appended to out.
    static void ParseMiniPartyInfo(std::string_view bytes, const std::string& charName,
                                   std::vector<MINI_PARTY_SLOT>& out);
    void SaveMiniPartyInfo();
    int GetPartyMemberIdByName(const std::string& name) const;
    /// The state records of one party or friend entry, appended to out.
    static void MakePartyMemberStateRecords(std::vector<uint8_t>& out, const CPartyMemberInfo& entry);
    // ---- guild questions (Guild.cpp)
    bool IsGuildMemberAid(int accountId) const;
    bool IsGuildMemberGid(int charId) const;
    bool IsGuildMemberName(const std::string& name) const;
    bool LooksLikeGuildMemberName(const std::string& name) const;
    std::string GetEmblemFileName(int guildId, int emblemVersion) const;
    void CacheEmblem(const void* data, size_t length, int guildId, int emblemVersion);
    bool IsGuildWarMap() const;
    std::vector<MINI_PARTY_SLOT> m_miniPartyList;
    /// Money the player offered to the guild, added to its money when the server confirms.
    int m_guildDepositPending = 0;
    std::list<CPartyMemberInfo> m_partyList, m_friendList;
    std::list<int> m_whisperBlockIds;
    int m_friendLoginNotice = 1;
    int m_partyOption = 0;
    /// The player's party, or the party whose invitation waits for the player's answer.
    std::string m_partyName;
    int m_isPartyLeader = 0; ///< set by the party packets
    /// Parties may not be made on the current map (set by the map's packets).
    int m_isPartyForbiddenMap = 0;
    CPartyBookingData m_partyBookingData;
    /// Party invitations are refused (the server's answer to the option; a recording keeps it).
    uint8_t m_refusePartyInvite = 0;
    /// The party's two options as the member packet last told them.
    std::array<int, 2> m_partyOptionFlags{};

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateParty& g_partyState;
