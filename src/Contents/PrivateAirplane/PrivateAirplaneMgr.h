#pragma once
/// The private airship service's tables: the maps a flight may start from, the maps it may end
/// at (file names with ".gat", compared byte for byte) and the items that pay for it.
/// "System\PrivateAirplane_True.lub" fills them once at start-up.
#include "Contents/LuaFedMgr.h"

#include <cstdint>
#include <set>
#include <string>

class CPrivateAirplaneMgr;
extern CPrivateAirplaneMgr* g_privateAirplaneMgr;

class CPrivateAirplaneMgr : public CLuaFedMgr<CPrivateAirplaneMgr, g_privateAirplaneMgr> {
  public:
    virtual ~CPrivateAirplaneMgr() = default;

    bool IsStartableMap(const std::string& map) const { return startableMaps.count(map) != 0; }
    bool IsEndableMap(const std::string& map) const { return endableMaps.count(map) != 0; }
    /// The i-th paying item in ascending order; 0 outside 0 .. size - 1.
    int32_t GetNeedItemAt(int i) const;
    int GetNeedItemCount() const { return static_cast<int>(needItems.size()); }

    bool valid = false;
    std::set<std::string> startableMaps;
    std::set<std::string> endableMaps;
    std::set<int32_t> needItems;

  private:
    friend class CLuaFedMgr<CPrivateAirplaneMgr, g_privateAirplaneMgr>;
    CPrivateAirplaneMgr() { valid = true; }
    static bool Load();
};
