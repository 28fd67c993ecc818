#pragma once
/// A small document kept per account and world on a web service (the whisper block list): loaded
/// when the player connects to a world, sent back whenever the list has counted changes at a save
/// occasion, and waited for at shutdown.
#include "Contents/NResult.h"

#include <cstdint>
#include <string>

class CAccountLinkedUserDataMgr {
  public:
    /// False when an instance exists or the object could not be made.
    static bool CreateInstance();
    static void DestroyInstance();
    static CAccountLinkedUserDataMgr* GetInstance();

    virtual ~CAccountLinkedUserDataMgr() = default;

    /// Each login attempt: forgets the loaded account, empties the whisper list and stops its
    /// change counting, and reads the two service addresses from the Lua data again.
    void Reset();
    /// Asks for the document unless exactly this account and world is loaded. Only the reply to
    /// the last request since Reset is accepted.
    void RequestLoad(uint32_t accountId, const std::string& worldName);
    /// Posts the whole document when one is loaded and the whisper list counted changes.
    void Save();

    /// Main thread, from the jobs.
    void OnLoaded(const NResult<bool>& result, uint32_t accountId, const std::string& worldName,
                  const std::string& reply);
    void OnSaveDone();

    bool IsLoaded() const { return m_isLoaded; }
    int32_t GetSavesInFlight() const { return m_savesInFlight; }
    uint32_t GetAccountId() const { return m_accountId; }
    const std::string& GetWorldName() const { return m_worldName; }
    std::string GetLoadUrl() const { return m_loadUrl; }
    std::string GetSaveUrl() const { return m_saveUrl; }

  private:
    CAccountLinkedUserDataMgr() { m_ready = true; }
    void ReadUrls();

    bool m_ready = false;
    uint32_t m_accountId = 0;
    std::string m_worldName = "unknown";
    bool m_isLoaded = false;
    int32_t m_savesInFlight = 0;
    std::string m_saveUrl;
    std::string m_loadUrl;
    // The last request since Reset: a late reply of an earlier login must not fill this one.
    bool m_hasRequest = false;
    uint32_t m_requestedAccountId = 0;
    std::string m_requestedWorldName;
};

extern CAccountLinkedUserDataMgr* g_accountLinkedUserDataMgr;
