/*
 * Posts a picture and a text to a web address as a form and reduces the reply to a one-word
 * result. Init copies its inputs into the job, so the caller's strings need not outlive the call.
 * DoWork reads those copies and leaves its verdict in m_result for the completion callback.
 */
#include "placeholders/TwitterDataAsyncWork.h"

#include "app/CURLMgr.h"
#include "app/CURLPostHander.h"
#include "platform/time/Time.h"

#include <cstdio>

void CTwitterDataSendAsyncWork::Init(uint32_t aid, const std::string& url, const std::string& imagePath,
                                     const std::string& tweet, const std::string& authToken) {
    SetKey(static_cast<int64_t>(plat::TimeMs()));
    m_aid = aid;
    m_url = url;
    m_imagePath = imagePath;
    m_tweet = tweet;
    m_authToken = authToken;
    m_result.clear();
}

bool CTwitterDataSendAsyncWork::DoWork() {
    CCURLPostHander post(m_url);
    char aid[16];
    std::snprintf(aid, sizeof aid, "%lu", static_cast<unsigned long>(m_aid));
    const std::string tweet = CCURLMgr::AnsiToUtf8(m_tweet);
    post.AddField("image", m_imagePath.c_str(), CCURLPostHander::FIELD_FILE);
    post.AddField("tweet", tweet.c_str(), CCURLPostHander::FIELD_COPYCONTENTS);
    post.AddField("AID", aid, CCURLPostHander::FIELD_COPYCONTENTS);
    post.AddField("AuthToken", m_authToken.c_str(), CCURLPostHander::FIELD_COPYCONTENTS);
    post.AddField("submit", "submit", CCURLPostHander::FIELD_COPYCONTENTS);
    if (post.Perform() == CURLE_OK) {
        const std::string reply = CCURLMgr::Utf8ToAnsi(post.GetResponse());
        // "success" is tested first, so a reply holding both words counts as a success; one with
        // neither, or a failed request, leaves the result empty as Init set it.
        if (reply.find("success") != std::string::npos)
            m_result = "success";
        else if (reply.find("fail") != std::string::npos)
            m_result = "fail";
    }
    return false;
}

void CTwitterDataSendAsyncWork::OnComplete() {
    if (s_onComplete)
        s_onComplete(*this);
}
