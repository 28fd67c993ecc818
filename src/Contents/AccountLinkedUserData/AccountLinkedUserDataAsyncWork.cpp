/*
 * Carries account data to and from a web service, one HTTP post per job. Set copies the request
 * into the job, DoWork builds a form from those copies and posts it, and OnComplete passes the
 * outcome to the manager. The members pass between threads without a lock, so Set has to finish
 * before the job is queued. World names and documents are code-page text inside the program and
 * UTF-8 on the wire, and DoWork converts them in both directions.
 */
#include "Contents/AccountLinkedUserData/AccountLinkedUserDataAsyncWork.h"

#include "Contents/AccountLinkedUserData/AccountLinkedUserDataMgr.h"
#include "app/CURLMgr.h"
#include "app/CURLPostHander.h"
#include "platform/time/Time.h"

namespace {
const char* const kLoadFile = "Contents/AccountLinkedUserData/CAccountLinkedUserDataLoadAsyncWork";
const char* const kSaveFile = "Contents/AccountLinkedUserData/CAccountLinkedUserDataSaveAsyncWork";
constexpr int kText = CCURLPostHander::FIELD_COPYCONTENTS;
} // namespace

CAccountLinkedUserDataLoadAsyncWork::CAccountLinkedUserDataLoadAsyncWork()
    : NAsyncWork(kPoolName), m_result(false, "unknwon", kLoadFile, __LINE__) {}

void CAccountLinkedUserDataLoadAsyncWork::Set(uint32_t accountId, const std::string& worldName,
                                              const std::string& url) {
    SetKey(static_cast<int64_t>(plat::TimeMs()));
    m_accountId = accountId;
    m_worldName = worldName;
    m_url = url;
    m_reply.clear();
    // Starts as a failure, so DoWork can leave early without touching it and OnLoaded still sees a
    // failed load.
    m_result = NResult<bool>(false, "unknwon", kLoadFile, __LINE__);
}

bool CAccountLinkedUserDataLoadAsyncWork::DoWork() {
    const std::string aid = std::to_string(m_accountId);
    const std::string world = CCURLMgr::AnsiToUtf8(m_worldName);
    CCURLPostHander post(m_url);
    // A part that could not be added must not let a short form pass for the whole request.
    if (post.AddField("AID", aid.c_str(), kText) != 0 ||
        post.AddField("WorldName", world.c_str(), kText) != 0)
        return false;
    const int rc = post.Perform();
    // The reply is kept only when the transfer code and the status pass together; otherwise it
    // stays empty, as Set left it.
    if (CCURLPostHander::IsSuccess(rc, post.GetStatus())) {
        m_reply = CCURLMgr::Utf8ToAnsi(post.GetResponse());
        m_result = NResult<bool>(true, "good", kLoadFile, __LINE__);
    }
    // Returned after a good transfer too: the outcome travels in m_result, not in the return
    // value.
    return false;
}

void CAccountLinkedUserDataLoadAsyncWork::OnComplete() {
    // The manager may have been destroyed while the job ran; the reply is then dropped.
    if (CAccountLinkedUserDataMgr* mgr = CAccountLinkedUserDataMgr::GetInstance())
        mgr->OnLoaded(m_result, m_accountId, m_worldName, m_reply);
}

CAccountLinkedUserDataSaveAsyncWork::CAccountLinkedUserDataSaveAsyncWork()
    : NAsyncWork(kPoolName), m_result(false, "unknwon", kSaveFile, __LINE__) {}

void CAccountLinkedUserDataSaveAsyncWork::Set(uint32_t accountId, const std::string& worldName,
                                              const std::string& url, const std::string& authToken,
                                              const std::string& data) {
    SetKey(static_cast<int64_t>(plat::TimeMs()));
    m_accountId = accountId;
    m_worldName = worldName;
    m_url = url;
    m_authToken = authToken;
    m_data = data;
    m_result = NResult<bool>(false, "unknwon", kSaveFile, __LINE__);
}

bool CAccountLinkedUserDataSaveAsyncWork::DoWork() {
    const std::string aid = std::to_string(m_accountId);
    const std::string world = CCURLMgr::AnsiToUtf8(m_worldName);
    const std::string data = CCURLMgr::AnsiToUtf8(m_data);
    CCURLPostHander post(m_url);
    // The first nonzero code skips the remaining fields and the post itself, then reaches
    // IsSuccess in place of a transfer code.
    int rc = post.AddField("AID", aid.c_str(), kText);
    if (rc == 0)
        rc = post.AddField("AuthToken", m_authToken.c_str(), kText);
    if (rc == 0)
        rc = post.AddField("WorldName", world.c_str(), kText);
    if (rc == 0)
        rc = post.AddField("data", data.c_str(), kText);
    if (rc == 0)
        rc = post.Perform();
    if (CCURLPostHander::IsSuccess(rc, post.GetStatus()))
        m_result = NResult<bool>(true, "good", kSaveFile, __LINE__);
    else
        m_result = NResult<bool>(false, "fail", kSaveFile, __LINE__);
    return false;
}

void CAccountLinkedUserDataSaveAsyncWork::OnComplete() {
    // Called for failed saves as well, because the manager's count of running saves must drop for
    // every finished job.
    if (CAccountLinkedUserDataMgr* mgr = CAccountLinkedUserDataMgr::GetInstance())
        mgr->OnSaveDone();
}
