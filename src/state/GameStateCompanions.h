#pragma once
/// Pets, the homunculus, the mercenary and the monster talk.
/// One part of the game-state record (`CGameState`, state/GameState.h); `g_companionState` is the part of
/// `g_gameState`.
#include "state/GameStateTypes.h"

struct CGameStateCompanions {
    CGameStateCompanions() = default;
    CGameStateCompanions(const CGameStateCompanions&) = delete;
    CGameStateCompanions& operator=(const CGameStateCompanions&) = delete;

    static const char* GetMonsterTalkSituationName(int situation);
    /// True, noting the time, when 5000 ms passed since it last answered true or since start-up
    /// (`PreInit` starts the clock): the pet's low-HP talk comes at most that often.
    bool CheckTalkInterval();
    // ---- companions and pets (Companions.cpp)
    bool IsMyPetId(int id) const { return id != -1 && id == m_petActorId; }
    bool IsMyHomunId(int id) const { return id != -1 && id == m_homunId; }
    bool IsMyMercId(int id) const { return id != -1 && id == m_mercId; }
    bool IsMyCompanionId(int id) const;
    void ClearHomunStatus() { m_homunOrders = CompanionOrders(); }
    void ClearMercStatus() { m_mercOrders = CompanionOrders(); }
    void RefreshHomunInfoWnd();
    void RefreshMercInfoWnd();
    void ResetPetFields();
    static int GetPetIntimacyLevel(int intimacy);
    static int GetPetHungerLevel(int hunger);
    static std::string GetPetIntimacyText(int intimacy);
    static std::string GetPetHungerText(int hunger);
    static const char* GetHungerStateName(int level);
    void InitPetEmotionTable();
    int GetPetEmotion(int hungerLevel, int intimacyLevel, int situation) const;
    int MakePetTalkKey(int a, int b, int c);
    int GetPetFood(int petJob) const;
    int GetPetJobByEgg(int eggItemId) const;
    /// Null when the scripts give no text.
    const char* GetPetString(int id);
    std::string GetPetIllustName(int petJob) const;
    bool IsPetAccessory(int itemId) const;
    static bool IsPetEggItem(int itemId) { return itemId >= 9001 && itemId <= 9998; }
    static const char* GetPetTypeName(int kind);
    /// The shown talk line: the speaker's name, " : " and the text; empty for an unknown speaker.
    std::string FormatTalkLine(const std::string& text, int actorId, bool feminine) const;
    /// The switch of the repeated name request for a character id (0: nothing): on adds one
    /// request schedule unless the id has one, off ends the id's schedule.
    static void SetNameRetry(bool on, uint32_t charId);
    // ---- monster talk (MonsterTalk.cpp)
    static const char* GetPetTalkStateName(int state);
    std::string GetMonsterTalk(int petKind, int hungerState, int talkState) const;
    std::string GetEnemyMonsterTalk(int job, int situation, int skillId, int speakerId) const;
    int m_petActorId = -1;
    std::string m_szPetName;
    int m_petJob = -1;
    int m_petEggIndex = -1;
    /// The pet auto-feeding setting (1: on).
    int m_petAutoFeed = 0;
    std::array<int, 175> m_petEmotionTable{}; // [hunger 0-4][intimacy 0-4][situation 0-6]
    int m_spiritId = -1;
    int m_spiritValues[4] = {}; // HP, maximum HP, SP, maximum SP
    /// The pet's hunger and intimacy as the pet packets report them.
    int m_petHunger = 50, m_petIntimacy = 250;
    /// The homunculus's skill points and the last hunger it was warned of.
    int m_homunSkillPoints = 0;
    int m_homunLastHungerWarning = 0;
    /// The companions' pending reactions (29: the homunculus is fed); their AI and every actor's
    /// change of state clear them.
    int m_homunFeedState = 0;
    int m_mercFeedState = 0;
    /// The mercenary's skill points: no packet grants any, so its skill list offers no raise.
    int m_mercSkillPoints = 0;
    /// The pet's hunger before the last report, accessory, rename flag and level.
    int m_petPrevHunger = 0, m_petAccessory = 0, m_petRenamed = 0, m_petLevel = 0;
    /// Set once the mercenary's information came; its value packets wait for it.
    int m_hasMerc = 0;
    int m_homunId = -1;
    std::string m_homunName;
    HomunStatus m_homunStatus;
    CompanionOrders m_homunOrders;
    /// In cells, as the homunculus information packets send it.
    int m_homunAttackRange = 0;
    int m_homunMax = 999999;
    /// The top of the pet's hunger and of the homunculus's fullness, the third bars of their gauges.
    int m_hungerMax = 100;
    int m_mercId = -1;
    std::string m_mercName;
    MercStatus m_mercStatus;
    CompanionOrders m_mercOrders;
    /// Set when the player's homunculus or mercenary came into sight.
    int m_isHomunPresent = 0, m_isMercPresent = 0;
    /// The homunculus as its state packet tells it: its fullness and the job it is drawn with.
    int m_homunFullness = 0, m_homunJob = 0;
    /// While set, the companion scripts' "TraceAI" lines go to "TraceAI.txt" ("/traceai").
    int m_isTraceAI = 0;
    int m_lastTalkTime = 0;

    /// The whole record, for the operations that read other parts (state/GameState.h defines it).
    CGameState& Self();
    const CGameState& Self() const;
};

extern CGameStateCompanions& g_companionState;
