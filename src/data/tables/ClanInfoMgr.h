#pragma once
/// What the map server told about the player's clan; never stored on disk.
#include <list>
#include <string>

/// An allied (kind 0) or hostile (kind 1) clan.
struct ClanRelation {
    int kind = 0;
    std::string clanName;
};

class CClanInfoMgr {
  public:
    /// Creates the one instance (empty); false when it exists already or could not be made.
    static bool CreateInstance();
    static void DestroyInstance();

    /// Empties every field: no clan, no texts, no relations.
    void Reset();

    bool created = false;
    std::string name;
    std::string masterName;
    int level = 0;
    int memberCount = 0;
    /// The second member count the server reports beside the online count.
    int secondMemberCount = 0;
    std::string territoryMap;
    int clanId = 0;
    bool isMember = false;
    std::list<ClanRelation> relations;

  private:
    CClanInfoMgr();
};

extern CClanInfoMgr* g_clanInfoMgr;
