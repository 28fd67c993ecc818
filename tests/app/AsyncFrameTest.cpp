#include "AppFixture.h"

#include "placeholders/AccountLinkedUserDataAsyncWork.h"

using AsyncFrame = AppTest;

// Each frame of either mode hands the finished jobs back on the main thread.
TEST_F(AsyncFrame, EveryModeFrameCompletesFinishedJobs) {
    ASSERT_TRUE(CreateSingletons().first);
    int completed = 0;
    CAccountLinkedUserDataLoadAsyncWork::s_onComplete = [&](const CAccountLinkedUserDataLoadAsyncWork&) {
        ++completed;
    };
    auto finishOne = [] {
        NAsyncWorkPtr job(&g_asyncWorkMgr->GetPools(), "AccountLinkedUserData_Load");
        g_asyncWorkMgr->GetResponseQueue()->Push(std::move(job));
    };
    finishOne();
    finishOne();
    CLoginMode login;
    login.OnUpdate();
    EXPECT_EQ(completed, 2);
    finishOne();
    CGameMode game;
    game.OnUpdate();
    EXPECT_EQ(completed, 3);
    CAccountLinkedUserDataLoadAsyncWork::s_onComplete = nullptr;
}
