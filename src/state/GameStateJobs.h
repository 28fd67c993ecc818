#pragma once
/// Job names, job sets and the job predicates.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_jobState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateJobs {
    CGameStateJobs() = default;
    CGameStateJobs(const CGameStateJobs&) = delete;
    CGameStateJobs& operator=(const CGameStateJobs&) = delete;

    void InitShadowFactors();
    /// An entry of the jobs' weapon folders; the empty text outside the table.
    std::string GetResourceNameAt(int index) const;
    /// The motion at which a player character's attack strikes, by job, sex, weapon and whether it
    /// is the second attack (mode 1); the characters take it when they enter an attack state.
    static float GetMotionBase(int job, int flag, int weaponKind, int mode);
    static bool IsJobOfPair(int job, bool second);
    // ---- job names, sprite folders and job sets (JobTables.cpp)
    void InitJobNames();
    void InitJobSpriteNames();
    /// The name text of a job; the empty text outside 0-32000.
    const char* GetJobName(int job) const;
    std::string GetJobSprName(int spriteIndex) const;
    std::string GetJobImfName(int spriteIndex) const;
    std::string GetJobWeaponFolder(int spriteIndex) const;
    std::string GetJobPalName(int spriteIndex) const;
    std::string GetSexFolderName(int sex) const;
    /// The head sprite number of a hairstyle (sex 1 male); the empty text outside the map.
    std::string GetHeadNumberName(int style, int sex, bool doram) const;
    std::string GetAccessoryName(int viewId) const;
    /// The weapon sprite word of a weapon's class.
    std::string GetWeaponSpriteName(int weapon);
    std::string GetShieldName(int shieldClass) const;
    static int GetShieldViewId(int itemId);
    int LoadJobInheritTable(int step);
    static int GetSpriteIndex(int job) { return job > 3950 ? job - 3950 : job; }
    static bool IsPcJob(int job);
    static bool IsPcJob2(int job) { return IsPcJob(job); }
    static bool IsNpcJob(int job);
    static bool IsThirdJob(int job);
    static bool IsBabyJob(int job);
    static bool IsSuperNoviceJob(int job);
    static bool IsExpandedSuperNoviceJob(int job);
    static bool IsAnySuperNoviceJob(int job);
    static bool IsExpandedClassJob(int job);
    static bool IsDoramJob(int job);
    static bool IsGuardianJob(int job);
    static bool IsHomunJob(int job);
    static bool IsMercenaryJob(int job);
    static bool IsCompanionJob(int job);
    /// The action types of a plain attack (0 and 4), whose target delay of 0 stands.
    static bool IsAttackAction(int actionType) { return actionType == 0 || actionType == 4; }
    int GetDisplayJob() const;
    static int GetRidingJob(int job);
    static int GetUnmountedJob(int job);
    static int GetPaletteJob(int job);
    bool UsesSecondAttackMotion(int job, int sex, int weapon);
    int GetRealWeaponId(int weapon);
    static float GetJobSpriteScale(int job);
    int GetSex();
    static bool HasShieldSprite(int job, int shield);
    static bool HasWeaponSprite(int job, int weaponType);
    float GetNpcLocationRadius(int job, bool riding);
    void OnJobChanged();
    std::vector<std::string> m_jobNames, m_jobSprNames, m_jobImfNames, m_jobWeaponFolders, m_jobPalNames;
    std::map<int, float> m_shadowFactorTable;
    int m_isNew2DLayerTable = 0;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateJobs& g_jobState;
