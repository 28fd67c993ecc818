#pragma once
// Navigation records made in code for the guide's tests: maps, links with their onward edges,
// item routes, NPCs and monsters, handed to a manager that owns them.
#include "navi/NavigationMgr.h"

#include <string>

namespace navitest {

class Graph {
  public:
    explicit Graph(CNavigationMgr& m) : m_mgr(m) {}

    CNavi_Map* Map(const std::string& name, int width = 20, int height = 20, int kind = 5001) {
        auto* map = new CNavi_Map(m_mgr.MapCount(), name.c_str(), ("The " + name).c_str(), width, height, kind);
        m_mgr.AddMap(map);
        return map;
    }
    /// A link standing on (x, y) of `from`, arriving on (dx, dy) of `to`.
    CNavi_Link* Link(CNavi_Map* from, int x, int y, CNavi_Map* to, int dx, int dy, int kind = 200,
                     const std::string& name = "gate") {
        auto* link = new CNavi_Link(kind, 0, name.c_str(), nullptr, x, y, from, to, dx, dy);
        link->SetSerial(++m_serial);
        from->AddLink(link);
        return link;
    }
    CNavi_Link* ItemRoute(const std::string& name, CNavi_Map* to, int dx, int dy) {
        auto* link = new CNavi_Link(CNavi_Link::kItemRoute, 0, name.c_str(), nullptr, 0, 0, nullptr, to, dx, dy);
        link->SetSerial(++m_serial);
        m_mgr.AddItemRoute(link);
        return link;
    }
    /// `to` can be walked to from where `from` arrives, `cells` away.
    static void Onward(CNavi_Link* from, CNavi_Link* to, int cells) { from->AddOnward({to, cells}); }
    CNavi_Object* Npc(CNavi_Map* map, const std::string& name, int x, int y, int id = 1002) {
        auto* npc = new CNavi_Object(100, id, name.c_str(), nullptr, x, y, map);
        npc->SetSerial(++m_serial);
        map->AddNpc(npc);
        return npc;
    }
    /// A monster: its value pair is its level and its packed word.
    CNavi_Object* Monster(CNavi_Map* map, const std::string& name, int id, int level, int word, int kind = 300) {
        auto* monster = new CNavi_Object(kind, id, name.c_str(), name.c_str(), level, word, map);
        monster->SetSerial(++m_serial);
        map->AddMonster(monster);
        return monster;
    }

  private:
    CNavigationMgr& m_mgr;
    int m_serial = 10000;
};

} // namespace navitest
