// The real start-up and shutdown lists against the test server's web part, with the two calls the
// login mode makes: the account's whisper list is loaded, and the changed one is saved inside the
// shutdown wait.
#include "../app/AppFixture.h"
#include "LoopbackHttp.h"
#include "WebService.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateLogin.h"

#include <json/json.h>

#include <cstdio>
#include <sstream>

namespace {

class WebShutdown : public AppTest {
  protected:
    /// The client folder's Lua data with the services on the given loopback port.
    void UseService(uint16_t port) {
        const std::string base = "'http://127.0.0.1:" + std::to_string(port);
        const std::string lua = "AccountLinkedUserDataUrl.Load = " + base + "/userdata/load'\n" +
                                "AccountLinkedUserDataUrl.Save = " + base + "/userdata/save'\n";
        ASSERT_EQ(luaL_dostring(m_scripts.GetState(), lua.c_str()), 0);
    }
    /// What the login mode does: Reset at the login attempt, RequestLoad once it has entered the
    /// character server, with the game state's account and the chosen world.
    static void LogIn() {
        g_identityState.m_accountId = 2000001;
        std::memcpy(g_identityState.m_authToken, "0123456789abcdef", 16);
        g_loginState.m_strWorldName = "Eastreach";
        CAccountLinkedUserDataMgr::GetInstance()->Reset();
        CAccountLinkedUserDataMgr::GetInstance()->RequestLoad(g_identityState.GetAccountId(),
                                                              g_loginState.m_strWorldName);
    }
};

std::string Method(const LoopbackHttp::Request& r) { return r.head.substr(0, r.head.find(' ')); }

} // namespace

TEST_F(WebShutdown, TheChangedListIsSavedInsideTheShutdownWait) {
    veltest::WebService web;
    web.Seed("2000001", "Eastreach", "{\"WhisperBlockList\": [\"Bryn\"]}");
    LoopbackHttp service([&web](const LoopbackHttp::Request& r) {
        const veltest::WebReply reply =
            web.Handle(Method(r), LoopbackHttp::Path(r), LoopbackHttp::Header(r, "Content-Type"), r.body);
        return LoopbackHttp::Reply{reply.StatusLine(), reply.body};
    });
    UseService(service.Port());
    ASSERT_TRUE(CreateSingletons().first);
    LogIn();
    CAccountLinkedUserDataMgr* data = CAccountLinkedUserDataMgr::GetInstance();
    // Frames until the load job has come back.
    CAsyncWorkMgr* work = InstanceCAsyncWorkMgr();
    do
        work->ProcessResponses(1000);
    while (work->GetRequestQueue()->GetJobCount() != 0 || work->GetRequestQueue()->GetBusyKeyCount() != 0 ||
           work->GetResponseQueue()->GetJobCount() != 0);
    ASSERT_TRUE(data->IsLoaded());
    EXPECT_EQ(CWhisperBlockMgr::GetInstance()->GetList(), std::set<std::string>{"Bryn"});
    CWhisperBlockMgr::GetInstance()->Add("Cora");
    // Two save occasions (the close message, then the quit message); the service answers neither
    // before both have arrived, so both are outstanding when shutdown begins.
    service.HoldRepliesUntil(3);
    data->Save();
    plat::AdvanceTime(1);
    data->Save();
    EXPECT_EQ(data->GetSavesInFlight(), 2);
    plat::SetManualClock(false);
    const uint32_t t0 = plat::TimeMs();
    DestroySingletons();
    EXPECT_LT(plat::TimeMs() - t0, 3000u) << "the wait ended when both saves were done";
    Json::Value saved;
    std::istringstream(web.Document("2000001", "Eastreach")) >> saved;
    EXPECT_EQ(saved["WhisperBlockList"].size(), 2u);
    EXPECT_EQ(saved["WhisperBlockList"][1].asString(), "Cora");
    EXPECT_EQ(web.Log().size(), 3u);
    for (const std::string& line : web.Log())
        std::printf("web service: %s\n", line.c_str());
}

TEST_F(WebShutdown, AServiceThatNeverAnswersEndsTheWaitAfterItsPasses) {
    LoopbackHttp silent({}, LoopbackHttp::Mode::Silent);
    UseService(silent.Port());
    ASSERT_TRUE(CreateSingletons().first);
    LogIn();
    CAccountLinkedUserDataMgr* data = CAccountLinkedUserDataMgr::GetInstance();
    // The load never comes back; a document accepted another way shows the save's wait alone.
    data->OnLoaded(NResult<bool>(true, "good", "test", 0), 2000001, "Eastreach", "{\"Type\": 2}");
    CWhisperBlockMgr::GetInstance()->Add("Cora");
    plat::AdvanceTime(1);
    data->Save();
    ASSERT_TRUE(silent.WaitRequests(2));
    const uint32_t t0 = plat::TimeMs();
    DestroySingletons();
    EXPECT_EQ(plat::TimeMs() - t0, 3000u) << "30 passes of 100 ms";
}
