#pragma once
/// Stand-ins for the account-linked user data jobs until the feature managers are built: each
/// makes its one HTTP post on a worker and hands the outcome back on the main thread.
#include "base/AsyncWork.h"

#include <cstdint>
#include <functional>
#include <string>

class CAccountLinkedUserDataLoadAsyncWork : public NAsyncWork {
  public:
    static constexpr const char* kPoolName = "AccountLinkedUserData_Load";
    CAccountLinkedUserDataLoadAsyncWork() : NAsyncWork(kPoolName) {}
    void Reset() override {}
    /// Key from the clock; stores the inputs and clears the results of an earlier use.
    void Init(uint32_t aid, const std::string& url, const std::string& worldName);
    bool DoWork() override;
    void OnComplete() override;

    uint32_t m_aid = 0;
    std::string m_url, m_worldName;
    std::string m_result; ///< "good" when the reply arrived, else empty
    std::string m_data;   ///< the reply, in the code page
    /// Where the outcome goes on the main thread (the manager, once it exists).
    inline static std::function<void(const CAccountLinkedUserDataLoadAsyncWork&)> s_onComplete;
};

class CAccountLinkedUserDataSaveAsyncWork : public NAsyncWork {
  public:
    static constexpr const char* kPoolName = "AccountLinkedUserData_Save";
    CAccountLinkedUserDataSaveAsyncWork() : NAsyncWork(kPoolName) {}
    void Reset() override {}
    void Init(uint32_t aid, const std::string& url, const std::string& authToken,
              const std::string& worldName, const std::string& data);
    bool DoWork() override;
    void OnComplete() override;

    uint32_t m_aid = 0;
    std::string m_url, m_authToken, m_worldName, m_data;
    std::string m_result; ///< "good" or "fail"
    inline static std::function<void(const CAccountLinkedUserDataSaveAsyncWork&)> s_onComplete;
};
