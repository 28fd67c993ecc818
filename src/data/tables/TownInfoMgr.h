#pragma once
/// The marks that towns show on the mini map (shops, smiths, guides, inns, warps, quest givers),
/// per map, from "System/Towninfo.lub".
#include <map>
#include <string>
#include <vector>

struct STownInfo {
    int type = -1;
    std::string name;
    int x = -1;
    int y = -1;
    std::string iconName;
};

class CTownInfoMgr {
  public:
    virtual ~CTownInfoMgr() = default;

    static bool CreateInstance();
    static void DestroyInstance();

    /// Runs the town script; true when its "main" reported success.
    static bool Load();
    /// Appends a mark to the map's list; false (nothing stored) for a kind without an icon.
    bool AddTownInfo(std::string mapName, std::string name, int x, int y, int type);
    /// The mark at the index of the map's list (the name is cut at its first '.'); the empty
    /// record when there is none.
    STownInfo GetTownInfoList(std::string mapName, unsigned index) const;

    static constexpr int kKinds = 10;
    /// The icon of a kind 0 to 9; empty for others.
    static std::string IconOfKind(int type);

  private:
    CTownInfoMgr() { m_created = true; }

    bool m_created = false;
    std::map<std::string, std::vector<STownInfo>> m_marks;
};

extern CTownInfoMgr* g_townInfoMgr;
