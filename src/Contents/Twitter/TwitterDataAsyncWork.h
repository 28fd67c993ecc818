#pragma once
/// The social-network posting job: one HTTP post of a text and a screenshot on a worker thread,
/// whose outcome the posting manager reports on the main thread.
#include "Contents/NResult.h"
#include "base/AsyncWork.h"

#include <cstdint>
#include <string>

class CTwitterDataSendAsyncWork : public NAsyncWork {
  public:
    static constexpr const char* kPoolName = "TwitterData_Send";

    CTwitterDataSendAsyncWork();
    void Reset() override {}
    /// Main thread. The image path is a client path (code-page bytes).
    void Set(uint32_t accountId, const std::string& authToken, const std::string& url,
             const std::string& text, const std::string& imagePath);
    bool DoWork() override;
    void OnComplete() override;

    const NResult<bool>& GetResult() const { return m_result; }

  private:
    uint32_t m_accountId = 0;
    std::string m_url;
    std::string m_text;
    std::string m_imagePath;
    std::string m_authToken;
    NResult<bool> m_result;
};
