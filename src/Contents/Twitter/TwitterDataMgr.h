#pragma once
/// Posts a short text with a screenshot to the social network through a web service and reports
/// the outcome as a chat line; keeps the service's upload address and its sign-in page address.
#include "Contents/NResult.h"

#include <string>

class CTwitterDataMgr {
  public:
    /// False when an instance exists or the addresses could not be read from the Lua data.
    static bool CreateInstance();
    static void DestroyInstance();
    static CTwitterDataMgr* GetInstance();

    virtual ~CTwitterDataMgr() = default;

    /// Reads both addresses again; true when both lookups ran.
    bool Reset();
    /// One post of the text and the screenshot (a client path); every call posts its own job.
    void Send(const std::string& text, const std::string& imagePath);
    /// Main thread, from the posting job: the chat line of success or failure.
    void OnSent(const NResult<bool>& result);

    std::string GetUploadUrl() const { return m_uploadUrl; }
    std::string GetAuthUrl() const { return m_authUrl; }

  private:
    CTwitterDataMgr() { m_ready = ReadUrls(); }
    bool ReadUrls();

    bool m_ready = false;
    std::string m_uploadUrl;
    std::string m_authUrl;
};

extern CTwitterDataMgr* g_twitterDataMgr;
