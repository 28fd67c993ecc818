#pragma once
/// The attendance event's configuration: its period (days as YYYYMMDD) and the reward of each
/// attendance day. "System/CheckAttendance.lub" fills it once at start-up.
#include "Contents/LuaFedMgr.h"

#include <map>
#include <utility>

class CCheckAttendanceMgr;
extern CCheckAttendanceMgr* g_checkAttendanceMgr;

class CCheckAttendanceMgr : public CLuaFedMgr<CCheckAttendanceMgr, g_checkAttendanceMgr> {
  public:
    /// One day's reward.
    class lcReward {
      public:
        lcReward(int item, int cnt) : itemId(item), count(cnt) {}
        lcReward(const lcReward&) = default;
        lcReward& operator=(const lcReward&) = default;
        virtual ~lcReward() = default;
        int itemId;
        int count;
    };

    virtual ~CCheckAttendanceMgr() = default;

    /// False (the first reward stays) when the day has one already.
    bool AddReward(int day, int itemId, int count);
    /// (item id, count); (0, 0) for a day without a reward.
    std::pair<int, int> GetReward(int day) const;
    bool IsInPeriod(int date) const { return startDate <= date && date <= endDate; }
    int GetStartDate() const { return startDate; }
    int GetEndDate() const { return endDate; }
    int GetRewardCount() const { return static_cast<int>(rewards.size()); }

    bool valid = false;
    int startDate = 0;
    int endDate = 0;
    std::map<int, lcReward> rewards;

  private:
    friend class CLuaFedMgr<CCheckAttendanceMgr, g_checkAttendanceMgr>;
    CCheckAttendanceMgr() { valid = true; }
    static bool Load();
};
