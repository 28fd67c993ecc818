#pragma once
/// Stand-in for the social-network posting job until the feature managers are built: posts a
/// text and a picture on a worker and hands the service's verdict back on the main thread.
#include "base/AsyncWork.h"

#include <cstdint>
#include <functional>
#include <string>

class CTwitterDataSendAsyncWork : public NAsyncWork {
  public:
    static constexpr const char* kPoolName = "TwitterData_Send";
    CTwitterDataSendAsyncWork() : NAsyncWork(kPoolName) {}
    void Reset() override {}
    void Init(uint32_t aid, const std::string& url, const std::string& imagePath, const std::string& tweet,
              const std::string& authToken);
    bool DoWork() override;
    void OnComplete() override;

    uint32_t m_aid = 0;
    std::string m_url, m_imagePath, m_tweet, m_authToken;
    std::string m_result; ///< "success", "fail", or empty when the service did not answer
    inline static std::function<void(const CTwitterDataSendAsyncWork&)> s_onComplete;
};
