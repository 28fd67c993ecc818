/*
 * Maps serial numbers to message interfaces in one locked table and hands a posted message to the
 * interface holding the number. The table does not own the interfaces, so an object has to
 * unregister before it goes.
 */
#include "base/MessageMgr.h"

#include <new>

NMessageMgr* g_messageMgr = nullptr;

NMessageMgr::NMessageMgr() { m_ok = 1; }

NMessageMgr::~NMessageMgr() = default;

bool NMessageMgr::CreateInstance() {
    // Replacing a live manager would strand the workers registered with it.
    if (g_messageMgr != nullptr)
        return true;
    auto* mgr = new (std::nothrow) NMessageMgr();
    if (mgr == nullptr)
        return false;
    if (!mgr->IsOk()) {
        delete mgr;
        return false;
    }
    g_messageMgr = mgr;
    return true;
}

void NMessageMgr::DestroyInstance() {
    delete g_messageMgr;
    g_messageMgr = nullptr;
}

NMessageMgr* NMessageMgr::GetInstance() { return g_messageMgr; }

bool NMessageMgr::Register(uint32_t serial, NInter* inter) {
    NSyncObject sync(m_lock);
    return m_registry.emplace(serial, inter).second;
}

void NMessageMgr::Unregister(uint32_t serial, NInter* inter) {
    NSyncObject sync(m_lock);
    auto it = m_registry.find(serial);
    // An object whose Register was refused must not remove the entry of the one that holds the
    // number.
    if (it != m_registry.end() && it->second == inter)
        m_registry.erase(it);
}

bool NMessageMgr::Post(uint32_t serial, int32_t id, int32_t first, int32_t second) {
    NSyncObject sync(m_lock);
    auto it = m_registry.find(serial);
    if (it == m_registry.end())
        return false;
    // Runs with m_lock held, so Unregister cannot return while another thread's post to that
    // object is under way.
    it->second->Post(id, first, second);
    return true;
}
