/*
 * Manages the single instance of the player's clan data, which starts out in the same empty state
 * that Reset restores.
 */
#include "data/tables/ClanInfoMgr.h"

#include <new>

CClanInfoMgr* g_clanInfoMgr = nullptr;

CClanInfoMgr::CClanInfoMgr() {
    Reset();
    // Reset leaves this flag alone, so emptying the data later does not undo the mark
    // CreateInstance checks.
    created = true;
}

bool CClanInfoMgr::CreateInstance() {
    if (g_clanInfoMgr)
        return false;
    auto* mgr = new (std::nothrow) CClanInfoMgr;
    if (!mgr)
        return false;
    if (!mgr->created) {
        delete mgr;
        return false;
    }
    g_clanInfoMgr = mgr;
    return true;
}

void CClanInfoMgr::DestroyInstance() {
    delete g_clanInfoMgr;
    g_clanInfoMgr = nullptr;
}

void CClanInfoMgr::Reset() {
    name.clear();
    masterName.clear();
    territoryMap.clear();
    level = 0;
    memberCount = 0;
    secondMemberCount = 0;
    clanId = 0;
    isMember = false;
    relations.clear();
}
