#pragma once
/// Base of every resource: a file-backed asset loaded once and shared by name through the
/// resource manager, with a lock count that keeps it cached and the time of its last use.
#include "file/HashName.h"

#include <cstdint>

class CRes {
  public:
    CRes();
    virtual ~CRes() = default;
    CRes(const CRes&) = delete;
    CRes& operator=(const CRes&) = delete;

    virtual bool LoadFromBuffer(const char* name, const unsigned char* buffer, int size);
    /// A new, empty object of the same type.
    virtual CRes* Clone() = 0;
    /// Reads the named file (a full name under the type's folder) into the object.
    virtual bool Load(const char* fName) = 0;
    /// Frees what was loaded.
    virtual void Reset() {}
    virtual void OnLoadError(const char* fName);

    /// Keeps the resource cached across every unloading but Unload and UnloadAll.
    int Lock() { return ++m_lockCnt; }
    void Unlock();
    const char* GetName() const { return m_fName.GetName(); }
    void UpdateInfo(const char* fName, int extIndex);

    int GetLockCount() const { return m_lockCnt; }
    uint32_t GetTimeStamp() const { return m_timeStamp; }
    int GetTypeIndex() const { return m_extIndex; }
    const CHashName& GetHashName() const { return m_fName; }
    void Touch();
    /// Stamps a use at a time the caller has read already.
    void Touch(uint32_t nowMs) { m_timeStamp = nowMs; }

  protected:
    /// The registering constructor of a type's prototype object.
    CRes(const char* ext, const char* folder);

  private:
    int m_lockCnt = 0;
    uint32_t m_timeStamp = 0;
    int m_extIndex = -1;
    CHashName m_fName;
};
