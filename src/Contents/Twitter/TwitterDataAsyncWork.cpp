/*
 * Carries one post from request to report. `Set` copies the inputs, `DoWork` sends them as a form
 * and records the outcome in `m_result`, and `OnComplete` passes that to the manager. `Set` must
 * come before `DoWork`, which reads the stored members without any check.
 */
#include "Contents/Twitter/TwitterDataAsyncWork.h"

#include "Contents/Twitter/TwitterDataMgr.h"
#include "app/CURLMgr.h"
#include "app/CURLPostHander.h"
#include "platform/time/Time.h"

namespace {
const char* const kFile = "Contents/Twitter/CTwitterDataSendAsyncWork";
constexpr int kText = CCURLPostHander::FIELD_COPYCONTENTS;
} // namespace

CTwitterDataSendAsyncWork::CTwitterDataSendAsyncWork()
    : NAsyncWork(kPoolName), m_result(false, "unknwon", kFile, __LINE__) {}

void CTwitterDataSendAsyncWork::Set(uint32_t accountId, const std::string& authToken, const std::string& url,
                                    const std::string& text, const std::string& imagePath) {
    SetKey(static_cast<int64_t>(plat::TimeMs()));
    m_accountId = accountId;
    m_authToken = authToken;
    m_url = url;
    m_text = text;
    m_imagePath = imagePath;
    // Back to failure, so a success from earlier use of the object cannot be reported for this
    // post.
    m_result = NResult<bool>(false, "unknwon", kFile, __LINE__);
}

bool CTwitterDataSendAsyncWork::DoWork() {
    const std::string aid = std::to_string(m_accountId);
    const std::string text = CCURLMgr::AnsiToUtf8(m_text);
    CCURLPostHander post(m_url);
    // The file part takes the client path: the file layer finds the file and hands the library
    // its disk path in UTF-8. A picture that cannot be read fails the post, never sends it short.
    int rc = post.AddField("image", m_imagePath.c_str(), CCURLPostHander::FIELD_FILE);
    // Each step runs only while `rc` is 0; the first error skips the remaining fields and the
    // transfer, and is judged below.
    if (rc == 0)
        rc = post.AddField("tweet", text.c_str(), kText);
    if (rc == 0)
        rc = post.AddField("AID", aid.c_str(), kText);
    if (rc == 0)
        rc = post.AddField("AuthToken", m_authToken.c_str(), kText);
    if (rc == 0)
        rc = post.AddField("submit", "submit", kText);
    if (rc == 0)
        rc = post.Perform();
    if (CCURLPostHander::IsSuccess(rc, post.GetStatus()))
        m_result = NResult<bool>(true, "success", kFile, __LINE__);
    else
        m_result = NResult<bool>(false, "fail", kFile, __LINE__);
    // Returned on success as well; the outcome travels only in `m_result`.
    return false;
}

void CTwitterDataSendAsyncWork::OnComplete() {
    // Looked up at completion, since the manager may have been destroyed meanwhile; the result is
    // then dropped.
    if (CTwitterDataMgr* mgr = CTwitterDataMgr::GetInstance())
        mgr->OnSent(m_result);
}
