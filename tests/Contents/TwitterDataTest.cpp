/*
 * Checks how the social post manager gets its two addresses from Lua and how it reports finished
 * posts in chat. The fixture signs in, then writes the two outcome texts and a small picture into
 * the temporary folder. One test rebuilds the script state and the manager for each variant of the
 * Lua data. The other points one manager at two loopback services in turn and makes the first post
 * finish last.
 */
#include "WebFixture.h"

#include "data/tables/MsgString.h"
#include "state/GameStateIdentity.h"

#include <filesystem>
#include <fstream>

namespace {

class Posting : public WebTest {
  protected:
    void SetUp() override {
        // Must come first: it switches to the temporary folder, so the relative paths below land
        // there and are removed with it.
        WebTest::SetUp();
        SignIn();
        WriteMessages({{3240, "posted"}, {3478, "not posted"}});
        std::filesystem::create_directories("ScreenShot");
        std::ofstream("ScreenShot/shot.jpg", std::ios::binary) << "\xFF\xD8 picture";
    }
    void TearDown() override {
        ResetMsgStringTable();
        WebTest::TearDown();
    }
    /// Points the upload address at a service and reads the addresses again.
    void UploadTo(const LoopbackHttp& service) {
        UseService(service.Port());
        ASSERT_TRUE(CTwitterDataMgr::GetInstance()->Reset());
    }
};

} // namespace

// The addresses come from the Lua data: a lookup that answers nothing gives an empty address, a
// lookup that cannot run stops the manager from being made.
TEST_F(Posting, AddressesFromTheLuaData) {
    const std::string client = webtest::ClientCommonLua();
    // Each extra piece of Lua runs after the client data and overrides it. Where made is false,
    // the two addresses are not compared.
    const struct {
        const char* what;
        std::string lua;
        bool made;
        const char* upload;
        const char* auth;
    } cases[] = {
        {"the client folder's data", client, true, "http://127.0.0.1:6980/social/upload",
         "http://127.0.0.1:6980/social/auth"},
        {"no sign-in address", client + "TwitterDataUrl.Auth = nil", true,
         "http://127.0.0.1:6980/social/upload", ""},
        {"no table at all", client + "TwitterDataUrl = nil", true, "", ""},
        {"no lookup function", "GetTableStringValueForC = nil", false, "", ""},
        {"a lookup that fails", client + "function GetTableStringValueForC() error('no table') end", false,
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh script state keeps a global changed by one case, such as a cleared lookup
        // function, from reaching the next.
        m_scripts.Close();
        m_scripts.Open();
        RunLua(c.lua);
        boxes.clear();
        EXPECT_EQ(CTwitterDataMgr::CreateInstance(), c.made);
        CTwitterDataMgr* mgr = CTwitterDataMgr::GetInstance();
        ASSERT_EQ(mgr != nullptr, c.made);
        EXPECT_EQ(boxes.empty(), c.made) << "a failed lookup is reported";
        if (!mgr)
            continue;
        EXPECT_EQ(mgr->GetUploadUrl(), c.upload);
        EXPECT_EQ(mgr->GetAuthUrl(), c.auth);
        EXPECT_FALSE(CTwitterDataMgr::CreateInstance()) << "one instance";
        // Only one instance may exist, so without this the next case's CreateInstance would return
        // false.
        CTwitterDataMgr::DestroyInstance();
    }
}

TEST_F(Posting, OutcomesAreChatLinesInTheOrderThePostsComplete) {
    LoopbackHttp slow({"success"});
    LoopbackHttp failing({"oops"}, LoopbackHttp::Mode::Reply, "500 Internal Server Error");
    RunLua(webtest::ClientCommonLua());
    ASSERT_TRUE(CTwitterDataMgr::CreateInstance());
    CTwitterDataMgr& mgr = *CTwitterDataMgr::GetInstance();
    slow.HoldRepliesUntil(1000);
    UploadTo(slow);
    mgr.Send("first", "ScreenShot\\shot.jpg");
    // The first post must have reached the slow service before the upload address changes under
    // the same manager.
    ASSERT_TRUE(slow.WaitRequests(1));
    plat::AdvanceTime(1);
    UploadTo(failing);
    mgr.Send("second", "ScreenShot\\shot.jpg");
    // The first reply is still held, so the line that ends this loop comes from the second post.
    // Releasing earlier could let "posted" arrive first.
    while (windows.m_chatLines.empty())
        InstanceCAsyncWorkMgr()->ProcessResponses(1000);
    slow.ReleaseReplies();
    PumpUntilIdle();
    EXPECT_EQ(windows.m_chatLines, (std::vector<std::string>{"not posted", "posted"}));
    for (const auto& sent : windows.m_sent) {
        if (sent.msg == 1) {
            EXPECT_EQ(sent.b, 255) << "red";
        }
    }
    const auto r = slow.Requests().at(0);
    EXPECT_EQ(LoopbackHttp::Field(r, "tweet"), "first");
    EXPECT_EQ(LoopbackHttp::Field(r, "AID"), "2000001");
    EXPECT_EQ(LoopbackHttp::Field(r, "AuthToken"), "0123456789abcdef");
}
