#pragma once
/// The quest window's store of quest information: the ongoing quests the map server reports
/// (completed with their texts from the quest data script) and the recommended quests the script
/// proposes; the two saved lists of the window's check boxes, the condition text of hunting
/// entries and the replay snapshot of the ongoing list.
#include "ui/WindowIds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

struct lua_State;

/// What ongoing and recommended quests share.
struct CQuestBaseInfo {
    /// Ongoing: the server's state (true = active); recommended: the check flag.
    bool active = true;
    std::string title;
    /// Name of the quest-type icon; decides `typeLabel`.
    std::string iconName;
    std::string typeLabel;
    std::string summary;
    std::string npcSprite;
    std::string npcMap;
    int32_t npcX = 0;
    int32_t npcY = 0;
};

struct CQuestRewardItem {
    int32_t itemId = 0;
    int32_t count = 0;
};

/// An ongoing quest. The hunting entries are parallel arrays; entry i uses index i of each.
struct CQuestInfo : CQuestBaseInfo {
    static constexpr int kMaxHunts = 3;
    static constexpr size_t kMobNameSize = 51;

    /// Shown in the quest text display (with `active`); the quest window's check box.
    bool simpleView = true;
    std::vector<std::string> descriptions;
    uint16_t endYear = 0, endMonth = 0, endDay = 0, endHour = 0, endMinute = 0;
    /// The end fields as the local calendar gives a time in seconds since 1970; a time of 0 ends
    /// at midnight.
    void SetEnd(std::time_t ends);
    /// Valid hunting entries, 0 .. 3.
    int8_t huntCount = 0;
    uint32_t huntMobId[kMaxHunts] = {};
    uint16_t huntCurrent[kMaxHunts] = {};
    char huntMobName[kMaxHunts][kMobNameSize] = {};
    uint16_t huntRequired[kMaxHunts] = {};
    uint32_t huntId[kMaxHunts] = {};
    uint32_t huntFlags[kMaxHunts] = {};
    int16_t huntMinLevel[kMaxHunts] = {};
    int16_t huntMaxLevel[kMaxHunts] = {};
    std::string rewardExp;
    std::string rewardJobExp;
    std::vector<CQuestRewardItem> rewardItems;
};

/// A quest the script proposes.
struct CRecommendedQuestInfo : CQuestBaseInfo {
    /// Picture under the interface folder's "renew_questui", shown when not empty.
    std::string imageName;
    std::array<std::vector<std::string>, 3> textLists;
};

class CRenewQuestMgr {
  public:
    /// False when an instance exists or the object could not be made. Runs no script.
    static bool CreateInstance();
    static void DestroyInstance();
    static CRenewQuestMgr* GetInstance();

    virtual ~CRenewQuestMgr() = default;

    /// Registers the manager's functions in the main script state, runs the quest data files and
    /// the two saved lists, then the script's two loaders; the second loader's result. Called
    /// once by start-up right after `CreateInstance`.
    static bool LoadLua();

    /// The type label of an icon name: the first key found anywhere in it (case-sensitive).
    static const char* TypeLabelOf(const std::string& iconName);

    // ---- ongoing quests
    /// Completes the handler's record (state, deadline, hunting entries) from the script and
    /// stores it in place of any record of the id; does not refresh the windows.
    void LoadOngoingQuestInfo(uint32_t id, const CQuestInfo& serverPart);
    bool SetOngoingState(uint32_t id, bool active);
    bool SetOngoingSimpleView(uint32_t id, bool shown);
    /// The stored record; for an unknown id the shared empty record (nothing is inserted).
    CQuestInfo& GetQuestInfo(uint32_t id, bool* found);
    CQuestBaseInfo& GetQuestBaseInfo(uint32_t id, bool* found);
    /// The record of the id, a default one inserted first when absent.
    CQuestInfo& OngoingAt(uint32_t id);
    void RemoveOngoing(uint32_t id);
    void ClearOngoing() { ongoing.clear(); }

    // ---- recommended quests
    void SetRecommendedQuestInfo(uint32_t id, const CRecommendedQuestInfo& info) { recommended[id] = info; }
    bool SetRecommendedActive(uint32_t id, bool value);
    CRecommendedQuestInfo& GetRecommendedQuestInfo(uint32_t id, bool* found);
    CQuestBaseInfo& GetRecommendedBaseInfo(uint32_t id, bool* found);
    void SetRecommendedTitle(uint32_t id, const std::string& title) { RecommendedAt(id).title = title; }
    void SetRecommendedSummary(uint32_t id, const std::string& summary) {
        RecommendedAt(id).summary = summary;
    }
    CRecommendedQuestInfo& RecommendedAt(uint32_t id) { return recommended[id]; }

    /// Invalidates the quest text display and asks the quest window to refresh its lists.
    static void RefreshWindows();

    // ---- condition text, saved lists and snapshot (RenewQuestSaved.cpp)
    /// The conditions and level range of a hunting entry that names no monster, as one line.
    static std::string BuildQuestText(uint32_t flags, int minLevel, int maxLevel);
    /// The ids of the ongoing quests hidden from the quest text display.
    void SaveOngoingSimpleViewList() const;
    /// The ids of the unchecked recommended quests.
    void SaveRecommendedActiveList() const;
    uint32_t GetOngoingSnapshotSize() const;
    /// Writes `GetOngoingSnapshotSize()` bytes.
    void WriteOngoingSnapshot(uint8_t* buffer) const;
    /// Restores the ongoing quests of a snapshot read back from a replay file; a payload shorter
    /// than its counts ends at its last complete quest.
    void ReadOngoingSnapshot(const uint8_t* data, size_t length);

    std::map<uint32_t, CQuestInfo> ongoing;
    std::map<uint32_t, CRecommendedQuestInfo> recommended;
    bool valid = false;

  private:
    CRenewQuestMgr() { valid = true; }
};

extern CRenewQuestMgr* g_renewQuestMgr;
