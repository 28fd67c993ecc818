/*
 * Runs the load and save of account-linked user data as jobs that each make one HTTP post. Init
 * stores the inputs, DoWork posts them and leaves the outcome in the job's own fields, and
 * OnComplete hands the finished job to the static callback if one is set. World names and saved
 * data go out as UTF-8, and the load's reply is converted back.
 */
#include "placeholders/AccountLinkedUserDataAsyncWork.h"

#include "app/CURLMgr.h"
#include "app/CURLPostHander.h"
#include "placeholders/AccountLinkedUserDataMgr.h"
#include "platform/time/Time.h"

#include <cstdio>

namespace {
std::string AidText(uint32_t aid) {
    // The largest id, 4294967295, takes ten digits and a terminator, so 16 bytes are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(aid));
    return text;
}
} // namespace

void CAccountLinkedUserDataLoadAsyncWork::Init(uint32_t aid, const std::string& url,
                                               const std::string& worldName) {
    SetKey(static_cast<int64_t>(plat::TimeMs()));
    m_aid = aid;
    m_url = url;
    m_worldName = worldName;
    m_result.clear();
    m_data.clear();
}

bool CAccountLinkedUserDataLoadAsyncWork::DoWork() {
    CCURLPostHander post(m_url);
    const std::string world = CCURLMgr::AnsiToUtf8(m_worldName);
    post.AddField("AID", AidText(m_aid).c_str(), CCURLPostHander::FIELD_COPYCONTENTS);
    post.AddField("WorldName", world.c_str(), CCURLPostHander::FIELD_COPYCONTENTS);
    // On failure both results stay empty as Init left them, which is how the callback recognises a
    // failed load.
    if (post.Perform() == CURLE_OK) {
        m_data = CCURLMgr::Utf8ToAnsi(post.GetResponse());
        m_result = "good";
    }
    return false;
}

void CAccountLinkedUserDataLoadAsyncWork::OnComplete() {
    if (s_onComplete)
        s_onComplete(*this);
}

void CAccountLinkedUserDataSaveAsyncWork::Init(uint32_t aid, const std::string& url,
                                               const std::string& authToken, const std::string& worldName,
                                               const std::string& data) {
    SetKey(static_cast<int64_t>(plat::TimeMs()));
    m_aid = aid;
    m_url = url;
    m_authToken = authToken;
    m_worldName = worldName;
    m_data = data;
    m_result.clear();
}

bool CAccountLinkedUserDataSaveAsyncWork::DoWork() {
    CCURLPostHander post(m_url);
    const std::string world = CCURLMgr::AnsiToUtf8(m_worldName);
    const std::string data = CCURLMgr::AnsiToUtf8(m_data);
    post.AddField("AID", AidText(m_aid).c_str(), CCURLPostHander::FIELD_COPYCONTENTS);
    post.AddField("AuthToken", m_authToken.c_str(), CCURLPostHander::FIELD_COPYCONTENTS);
    post.AddField("WorldName", world.c_str(), CCURLPostHander::FIELD_COPYCONTENTS);
    post.AddField("data", data.c_str(), CCURLPostHander::FIELD_COPYCONTENTS);
    // Unlike the load, a failed save is named explicitly.
    m_result = post.Perform() == CURLE_OK ? "good" : "fail";
    return false;
}

// The count drops for failed saves too, and before the callback runs, so the callback already sees
// the lowered value; the check against zero keeps it from going negative.
void CAccountLinkedUserDataSaveAsyncWork::OnComplete() {
    // The save is no longer outstanding: shutdown stops waiting once none is.
    if (CAccountLinkedUserDataMgr* mgr = CAccountLinkedUserDataMgr::GetInstance())
        if (mgr->m_pendingSaves > 0)
            --mgr->m_pendingSaves;
    if (s_onComplete)
        s_onComplete(*this);
}
