#pragma once
/// The skill lists, use levels, skill effects and level-ups.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_skillState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateSkills {
    CGameStateSkills() = default;
    CGameStateSkills(const CGameStateSkills&) = delete;
    CGameStateSkills& operator=(const CGameStateSkills&) = delete;

    static constexpr int kMaxPlayerSkillId = 5073;
    static bool IsHiddenNameSkill(int skillId) { return skillId >= 291 && skillId <= 303; }
    int GetSkillBeginEffectFromLua(int skillId, int* motionType) const;
    void MarkSkillLevelUpsPending();
    void OnSkillLevelReported(CSkillInfo& record);
    void FindGrantedSkill(CSkillInfo& out, int skillId) const;
    void AddSkillTreeEntry(int tab, int skillId, const char* name, int cell, int valueA, int valueB);
    void AddSkillTreeNeed(int skillId, int neededId, int neededLevel);
    void ApplySkillLevelUpRecord(int rowLevel, int rowSkillId, int entrySkillId, int& entryShownLevel);
    void TakeSkillOldLevel(int& outLevel, int shownSkillId, int skillId);
    void RefreshHomunSkillWindows();
    void RefreshMercSkillWindows();
    void RefreshSkillWindows();
    // ---- skill effects, begin effects and small lookups (SkillEffects.cpp, SkillLookups.cpp)
    bool GetSkillEffectInfo(int skillId, CGameActor* caster, CGameActor* target);
    bool GetSkillTargetEffectInfo(int skillId, int level, CGameActor* caster, CGameActor* target);
    /// `stepEffect`: the effect the skill step launches on the caster itself with the hit count
    /// (its attack effect), or -1; a built-in row launching that id on the caster is left out, so
    /// one use shows it once.
    void GetSkillEffectWaveBuiltin(int skillId, int level, CGameActor* caster, CGameActor* target,
                                   int stepEffect = -1);
    bool GetSkillGroundEffectInfo(int skillId, float x, float y, float z);
    void GetSkillCastEffect(int skillId, int& effectId, int& motion, int element, int casterJob);
    void GetSkillBeginEffect(int skillId, int& effectId, int& motion);
    /// The effect a skill throws from its caster at the target (the projectile), and the one its
    /// hit shows on the target: -1 for none and for ids past the player skills.
    int GetSkillAttackEffect(int skillId) const;
    int GetSkillHitEffect(int skillId) const;
    void GetPlayerSkillAt(CSkillInfo& out, int n) const;
    CSkillInfo* FindSkillTreeSkill(int skillId);
    // ---- skill, party and friend list upkeep (SkillLists.cpp, PartyLists.cpp)
    bool AddGuildSkill(const CSkillInfo& skill);
    bool AddHomunSkill(const CSkillInfo& skill, bool refresh);
    bool AddMercSkill(const CSkillInfo& skill, bool refresh);
    bool AddSkill(const CSkillInfo& skill, bool refresh);
    bool UpdateSkill(const CSkillInfo& skill, bool refresh);
    void UpdateSkillTreeEntry(const CSkillInfo& skill, bool refresh);
    bool AddOtherSkill(const CSkillInfo& skill, bool refresh);
    bool AddGrantedSkill(const CSkillInfo& skill);
    void NoteSkillLevelUp(const CSkillInfo& skill);
    void ForgetSkillLevelUps();
    // ---- skills, use levels and skill tables (Skills.cpp)
    void GetSkillInfo(CSkillInfo& out, int skillId) const;
    void GetPlayerSkillInfo(CSkillInfo& out, int skillId) const;
    void GetHomunSkillInfo(CSkillInfo& out, int skillId) const;
    void GetMercSkillInfo(CSkillInfo& out, int skillId) const;
    void GetGuildSkillAt(CSkillInfo& out, int n) const;
    static bool IsHomunSkill(int id) { return id >= 8000 && id <= 8044; }
    static bool IsMercSkill(int id) { return (id >= 8200 && id <= 8241) || (id >= 8400 && id <= 8442); }
    static bool IsMonsterActor(int job) {
        return (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999);
    }
    static bool IsPercentSpSkill(int id) { return id == 2039 || id == 2464; }
    int GetSkillUseLevel(int id) const;
    int GetHomunSkillUseLevel(int id) const;
    int GetMercSkillUseLevel(int id) const;
    int GetAnySkillUseLevel(int id) const;
    void SetSkillUseLevel(int id, int level);
    void SetHomunSkillUseLevel(int id, int level);
    void SetMercSkillUseLevel(int id, int level);
    void RemoveSkill(int skillId);
    void RemoveSkillEntry(int skillId);
    void InitSkillDefaults();
    void InitSkillTreeView();
    void GetMonsterSkillInfo(const std::string& monsterName, int skillId, int* action, int* loopType) const;
    /// The packet image of a skill list (0x10f, 0x235 or 0x29d) as the server would send it.
    static void BuildSkillListPacket(std::vector<uint8_t>& out, int packetId,
                                     const std::list<CSkillInfo>& list);
    /// The packet of an id from the list it carries; empty for any other id.
    std::vector<uint8_t> BuildSkillListPacket(int packetId) const;
    std::list<CSkillInfo> m_guildSkillList, m_skillList, m_homunSkillList, m_mercSkillList;
    std::array<std::list<CSkillInfo>, 3> m_skillTreeTabs;
    std::list<CSkillInfo> m_otherSkillList;
    std::list<CSkillInfo> m_grantedSkillList;
    /// Two values a pending skill use keeps; skill 2036 takes the second into the first when used.
    std::array<int, 2> m_pendingSkillValues{};
    /// The target each skill that remembers one was last used on (skill 93).
    std::map<int, uint32_t> m_skillLastTargets;
    std::map<int, SkillLevelUp> m_skillLevelUps;
    std::map<int, int> m_skillLevelUpPending;
    std::vector<int> m_skillLevelUpDone;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateSkills& g_skillState;
