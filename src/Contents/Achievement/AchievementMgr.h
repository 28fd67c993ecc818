#pragma once
/// The catalogue of achievements: per achievement id its texts, score, rewards, conditions and how
/// the windows show them, and the tabs that sort them into the achievement window's categories.
/// "system\Achievement_list.lub" fills it once at start-up; the player's progress lives in the
/// game state.
#include "Contents/LuaFedMgr.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// One condition of an achievement.
struct CAchieveResource {
    std::string text; ///< unique within its achievement
    int count = 0;    ///< the count to reach when the achievement is shown with progress
    int linkId = 0;   ///< the control id the condition's line reports when clicked
};

/// One achievement as the data file describes it.
struct CAchieveInfo {
    std::string title;
    std::string summary;
    std::string description;
    int score = 0;
    /// Item, title and status icon ids; -1 (or 0) for none.
    int rewardItem = -1;
    int rewardTitle = -1;
    int rewardBuff = -1;
    std::vector<CAchieveResource> resources;
    /// 0 a check list of conditions, 1 conditions with progress counts.
    int uiType = 0;
    std::string iconName;

    bool HasReward() const { return rewardItem > 0 || rewardTitle > 0 || rewardBuff > 0; }
};

class CAchievementMgr;
extern CAchievementMgr* g_achievementMgr;

class CAchievementMgr : public CLuaFedMgr<CAchievementMgr, g_achievementMgr> {
  public:
    virtual ~CAchievementMgr() = default;

    /// Rows the data file's functions hand over; each answers (true, "good") or why not.
    InsertReply InsertInfo(int id, const std::string& title, const std::string& summary,
                           const std::string& description, int score);
    InsertReply InsertResource(int id, const std::string& text, int count, int linkId);
    InsertReply SetRewardItem(int id, int value);
    InsertReply SetRewardTitle(int id, int value);
    InsertReply SetRewardBuff(int id, int value);
    InsertReply SetUIType(int id, int uiType, const std::string& iconName);
    /// Files the id under main tab × 10 + sub tab; an id may stand in several tabs.
    InsertReply AddToTab(int id, int mainTab, int subTab);

    /// False (and `out` untouched) for an id without a record.
    bool GetAchieveInfo(CAchieveInfo& out, int id) const;
    std::string GetTitle(int id) const;
    std::string GetSummary(int id) const;
    std::string GetDescription(int id) const;
    std::string GetIconName(int id) const;
    /// -1 for an id without a record.
    int GetScore(int id) const;
    int GetRewardTitle(int id) const;
    bool HasReward(int id) const;

    /// The achievements of one tab (sub -1: the ten sub tabs of the main tab) by id; false when
    /// an id stands twice among them (`out` keeps what came before it). An id listed without a
    /// record gives an empty record.
    bool GetTabAchievements(std::map<int, CAchieveInfo>& out, int mainTab, int subTab) const;
    /// Main tab 0: every record; else the ids listed in the tab (sub -1: the whole main tab).
    int GetCount(int mainTab, int subTab) const;
    /// The same walk, counting the ids the player has completed.
    int GetCompletedCount(int mainTab, int subTab) const;
    /// The first tab, in ascending key order, that lists the id.
    bool FindTab(int id, int& mainTab, int& subTab) const;

    bool valid = false;
    /// Sub tabs per main tab.
    const int tabWidth = 10;
    std::map<int, CAchieveInfo> infos;
    /// Tab key (main × 10 + sub, in 64 bits) -> ids in data-file order.
    std::map<int64_t, std::vector<int>> tabs;

  private:
    friend class CLuaFedMgr<CAchievementMgr, g_achievementMgr>;
    CAchievementMgr() { valid = true; }
    static bool Load();

    int64_t TabKey(int mainTab, int subTab) const { return int64_t(mainTab) * tabWidth + subTab; }
    /// The keys a tab query walks, in order.
    std::vector<int64_t> TabKeys(int mainTab, int subTab) const;
    /// Calls `visit` with each listed id of the walk (main tab 0: each record id).
    template <class Visit> void WalkTab(int mainTab, int subTab, Visit&& visit) const;
};
