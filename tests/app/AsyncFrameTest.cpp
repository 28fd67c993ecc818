#include "AppFixture.h"

#include "data/tables/MsgString.h"

using AsyncFrame = AppTest;

// Each frame of either mode hands the finished jobs back on the main thread: a finished post that
// never reached its service reports its failure as a chat line.
TEST_F(AsyncFrame, EveryModeFrameCompletesFinishedJobs) {
    ASSERT_TRUE(CreateSingletons().first);
    auto finishOne = [] {
        NAsyncWorkPtr job(&g_asyncWorkMgr->GetPools(), "TwitterData_Send");
        g_asyncWorkMgr->GetResponseQueue()->Push(std::move(job));
    };
    finishOne();
    finishOne();
    CLoginMode login;
    login.OnUpdate();
    const std::string failed = GetMsgString(3478);
    EXPECT_EQ(s_windows->m_chatLines, std::vector<std::string>(2, failed));
    finishOne();
    CGameMode game;
    game.OnUpdate();
    EXPECT_EQ(s_windows->m_chatLines, std::vector<std::string>(3, failed));
}
