/*
 * Holds the one mail manager and answers lookups into its per-tab lists. CreateInstance has to
 * succeed before GetInstance gives anything but null, and Find and OldestId both go through
 * ListOf, so a tab outside the range ends in null or 0 instead of a bad index.
 */
#include "ui/windows/mail/ZizozSystemMgr.h"

#include <new>

CZizozSystemMgr* g_zizozSystemMgr = nullptr;

bool CZizozSystemMgr::CreateInstance() {
    // A second call returns false and leaves the existing manager and its mails untouched.
    if (g_zizozSystemMgr)
        return false;
    auto* mgr = new (std::nothrow) CZizozSystemMgr();
    if (!mgr)
        return false;
    if (!mgr->m_isReady) {
        delete mgr;
        return false;
    }
    g_zizozSystemMgr = mgr;
    return true;
}

void CZizozSystemMgr::DestroyInstance() {
    delete g_zizozSystemMgr;
    g_zizozSystemMgr = nullptr;
}

CZizozSystemMgr* CZizozSystemMgr::GetInstance() { return g_zizozSystemMgr; }

CZizozSystemMgr::CZizozSystemMgr() { m_isReady = 1; }

CZizozSystemMgr::~CZizozSystemMgr() {
    // The returned, administrator and normal lists go in that order.
    for (int tab = kTabCount - 1; tab >= 0; --tab)
        m_mailLists[static_cast<size_t>(tab)].clear();
}

void CZizozSystemMgr::Reset() {
    for (MailList& list : m_mailLists)
        list.clear();
    m_openMailId = 0;
    m_openTab = 0;
}

CZizozSystemMgr::MailList* CZizozSystemMgr::ListOf(int tab) {
    return tab >= 0 && tab < kTabCount ? &m_mailLists[static_cast<size_t>(tab)] : nullptr;
}

CZizozMailInfo* CZizozSystemMgr::Find(int tab, int64_t id) {
    MailList* list = ListOf(tab);
    if (!list)
        return nullptr;
    auto it = list->find(id);
    // The pointer leads into the map's own element: adding or erasing other mails keeps it valid,
    // but erasing this one or calling Reset does not.
    return it == list->end() ? nullptr : &it->second;
}

int64_t CZizozSystemMgr::OldestId(int tab) {
    MailList* list = ListOf(tab);
    // With ids 9, 7 and 4 the map ends at 4, which is returned.
    return list && !list->empty() ? list->rbegin()->first : 0;
}
