#pragma once
/// Registry from a thread object's serial number to its message interface, so that a message
/// can be addressed to a thread by number. One instance, created at start-up.
#include "base/MessageQueue.h"
#include "base/SyncObject.h"

#include <cstdint>
#include <map>

class NMessageMgr {
  public:
    NMessageMgr();
    virtual ~NMessageMgr();
    NMessageMgr(const NMessageMgr&) = delete;
    NMessageMgr& operator=(const NMessageMgr&) = delete;

    /// False when the manager cannot be made; a second call while one exists keeps the first
    /// and answers true.
    static bool CreateInstance();
    static void DestroyInstance();
    static NMessageMgr* GetInstance();

    bool IsOk() const { return m_ok != 0; }
    /// False, keeping the first registration, when the number is already taken.
    bool Register(uint32_t serial, NInter* inter);
    /// Removes the entry only when it holds this same interface.
    void Unregister(uint32_t serial, NInter* inter);
    /// False when nobody registered the number; the post happens under the manager's lock
    /// (lock order: manager, then queue).
    bool Post(uint32_t serial, int32_t id, int32_t first, int32_t second);

  private:
    NCriticalSection m_lock;
    uint8_t m_ok = 0;
    std::map<uint32_t, NInter*> m_registry;
};

extern NMessageMgr* g_messageMgr;
