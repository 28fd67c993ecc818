#pragma once
/// Monster classes drawn at another size and carrying effects from the moment they appear.
#include <cstdint>
#include <map>
#include <vector>

class CAbleToMakeEffect;

class CChampionMonsterMgr {
  public:
    class lcData {
      public:
        virtual ~lcData() = default;
        float scale = 0.0f;
        std::vector<int32_t> effectIds;
    };

    virtual ~CChampionMonsterMgr() = default;

    static bool CreateInstance();
    static void DestroyInstance();

    /// Runs "System/monster_size_effect_new.lub"; true when its "main" reported success.
    static bool Load();
    bool HasMonster(int classId) const;
    /// 0 when the class is not in the table.
    float GetScale(int classId) const;
    /// Launches the class's effects on the actor, each through the effect manager or, when that
    /// launches nothing, through the actor itself.
    void LaunchEffects(int classId, CAbleToMakeEffect* actor, int actorId) const;

    /// Adds the class unless it is listed already (the first size factor stays).
    void AddItem(int classId, float scale);
    /// Appends to the class's list; nothing for a class not listed.
    void AddEffect(int classId, int effectId);

  private:
    CChampionMonsterMgr() { m_created = true; }

    bool m_created = false;
    std::map<int32_t, lcData> m_table;
};

extern CChampionMonsterMgr* g_championMonsterMgr;
