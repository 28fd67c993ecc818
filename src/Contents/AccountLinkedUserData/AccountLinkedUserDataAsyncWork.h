#pragma once
/// The two web jobs of the account-linked user data: the load asks the service for the account's
/// document of one world, the save sends it back. Each makes one HTTP post on a worker thread and
/// hands its outcome to the manager on the main thread.
#include "Contents/NResult.h"
#include "base/AsyncWork.h"

#include <cstdint>
#include <string>

class CAccountLinkedUserDataLoadAsyncWork : public NAsyncWork {
  public:
    static constexpr const char* kPoolName = "AccountLinkedUserData_Load";

    CAccountLinkedUserDataLoadAsyncWork();
    void Reset() override {}
    /// Main thread: every member is rewritten, so a recycled job carries nothing over.
    void Set(uint32_t accountId, const std::string& worldName, const std::string& url);
    bool DoWork() override;
    void OnComplete() override;

    const NResult<bool>& GetResult() const { return m_result; }
    /// The service's answer in the code page; empty unless the transfer succeeded.
    const std::string& GetReply() const { return m_reply; }

  private:
    uint32_t m_accountId = 0;
    std::string m_worldName;
    std::string m_url;
    std::string m_reply;
    NResult<bool> m_result;
};

class CAccountLinkedUserDataSaveAsyncWork : public NAsyncWork {
  public:
    static constexpr const char* kPoolName = "AccountLinkedUserData_Save";

    CAccountLinkedUserDataSaveAsyncWork();
    void Reset() override {}
    void Set(uint32_t accountId, const std::string& worldName, const std::string& url,
             const std::string& authToken, const std::string& data);
    bool DoWork() override;
    void OnComplete() override;

    const NResult<bool>& GetResult() const { return m_result; }

  private:
    uint32_t m_accountId = 0;
    std::string m_worldName;
    std::string m_url;
    std::string m_data;
    std::string m_authToken;
    NResult<bool> m_result;
};
