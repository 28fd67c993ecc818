/*
 * Holds the two service addresses read from the Lua data and starts posts with them. The
 * constructor does the reading, so the main script state must have its lookup function and address
 * table before `CreateInstance`. `Send` hands the upload address and the player's identity to the
 * async work manager, and the finished job comes back through `OnSent`.
 */
#include "Contents/Twitter/TwitterDataMgr.h"

#include "app/AsyncWorkMgr.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "state/GameStateIdentity.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstdint>
#include <new>

CTwitterDataMgr* g_twitterDataMgr = nullptr;

namespace {
constexpr int kMsgPosted = 3240;
constexpr int kMsgPostFailed = 3478;
constexpr intptr_t kChatColor = 255;

/// False when the lookup could not run (no such function, a Lua error); a lookup that answers
/// no text gives an empty address.
bool ReadUrl(const char* key, std::string& url) {
    const char* value = nullptr;
    if (!LuaCallFunction(DataMainScript(), "GetTableStringValueForC", "ss>s", "TwitterDataUrl", key, &value))
        return false;
    // Only a completed lookup reaches this line; a failed one leaves `url` as it was.
    url = value ? value : "";
    return true;
}
} // namespace

bool CTwitterDataMgr::CreateInstance() {
    if (g_twitterDataMgr != nullptr)
        return false;
    auto* mgr = new (std::nothrow) CTwitterDataMgr();
    if (mgr == nullptr)
        return false;
    if (!mgr->m_ready) {
        delete mgr;
        return false;
    }
    g_twitterDataMgr = mgr;
    return true;
}

void CTwitterDataMgr::DestroyInstance() {
    delete g_twitterDataMgr;
    g_twitterDataMgr = nullptr;
}

CTwitterDataMgr* CTwitterDataMgr::GetInstance() { return g_twitterDataMgr; }

// Stops at the first failed lookup, so the sign-in address is not read when the upload address
// fails.
bool CTwitterDataMgr::ReadUrls() { return ReadUrl("Upload", m_uploadUrl) && ReadUrl("Auth", m_authUrl); }

bool CTwitterDataMgr::Reset() {
    // Cleared first, so a failed lookup leaves an empty address and not the old one.
    m_uploadUrl.clear();
    m_authUrl.clear();
    return ReadUrls();
}

void CTwitterDataMgr::Send(const std::string& text, const std::string& imagePath) {
    // Without an async work manager the post is dropped and no chat line appears.
    if (CAsyncWorkMgr* work = InstanceCAsyncWorkMgr())
        work->RequestTwitterDataSend(g_identityState.GetAccountId(), g_identityState.GetAuthToken(), m_uploadUrl,
                                     text, imagePath);
}

void CTwitterDataMgr::OnSent(const NResult<bool>& result) {
    const char* text = GetMsgString(result.GetValue() ? kMsgPosted : kMsgPostFailed);
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text), kChatColor, 0, 0);
}
