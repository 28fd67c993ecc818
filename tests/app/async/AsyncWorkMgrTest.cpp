#include "app/AsyncWorkMgr.h"
#include "LoopbackHttp.h"
#include "app/CURLMgr.h"
#include "base/FailPoint.h"
#include "base/MessageMgr.h"
#include "placeholders/AccountLinkedUserDataAsyncWork.h"
#include "placeholders/TwitterDataAsyncWork.h"
#include "platform/text/Codepage.h"
#include "platform/fs/Fs.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

class AsyncWorkMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(NMessageMgr::CreateInstance());
        ASSERT_TRUE(CCURLMgr::CreateInstance());
    }
    void TearDown() override {
        CAsyncWorkMgr::DestroyInstance();
        NMessageMgr::DestroyInstance();
        CCURLMgr::DestroyInstance();
        CAccountLinkedUserDataLoadAsyncWork::s_onComplete = nullptr;
        CAccountLinkedUserDataSaveAsyncWork::s_onComplete = nullptr;
        CTwitterDataSendAsyncWork::s_onComplete = nullptr;
        plat::SetManualClock(false);
    }
    // Frames of the main thread until `done` holds (bounded by the caller's server timeouts).
    template <class F> void PumpUntil(F done) {
        while (!done()) {
            g_asyncWorkMgr->ProcessResponses(1000);
            std::this_thread::yield();
        }
    }
};

} // namespace

TEST_F(AsyncWorkMgrTest, OneManagerWithTwoWorkers) {
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2));
    CAsyncWorkMgr* first = g_asyncWorkMgr;
    EXPECT_EQ(InstanceCAsyncWorkMgr(), first);
    EXPECT_FALSE(CAsyncWorkMgr::CreateInstance(2));
    EXPECT_EQ(g_asyncWorkMgr, first);
    EXPECT_EQ(first->GetThreadCount(), 2u);
    EXPECT_TRUE(first->Start());
    CAsyncWorkMgr::DestroyInstance();
    EXPECT_EQ(g_asyncWorkMgr, nullptr);
    CAsyncWorkMgr::DestroyInstance();
}

TEST_F(AsyncWorkMgrTest, CreationFailsWhenAQueueWorkerOrPoolFails) {
    struct Case {
        const char* point;
        int skip;
    } cases[] = {{"semaphore", 0}, {"semaphore", 1}, {"semaphore", 2}, {"jobpool", 0}, {"jobpool", 2}};
    for (const Case& c : cases) {
        nfail::Arm(c.point, 1, c.skip);
        EXPECT_FALSE(CAsyncWorkMgr::CreateInstance(2)) << c.point << " " << c.skip;
        EXPECT_EQ(g_asyncWorkMgr, nullptr);
        nfail::Arm(c.point, 0);
    }
}

TEST_F(AsyncWorkMgrTest, LoadRoundTripHandsTheReplyBackOnTheMainThread) {
    LoopbackHttp server({"{\"slot\":", "\"", "기사", "\"}"});
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2));
    ASSERT_TRUE(g_asyncWorkMgr->Start());
    const std::thread::id mainThread = std::this_thread::get_id();
    bool done = false;
    std::string result, data;
    CAccountLinkedUserDataLoadAsyncWork::s_onComplete = [&](const CAccountLinkedUserDataLoadAsyncWork& job) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        result = job.m_result;
        data = job.m_data;
        done = true;
    };
    g_asyncWorkMgr->RequestAccountLinkedUserDataLoad(2000001, server.Url(), plat::codepage::K("바다"));
    PumpUntil([&] { return done; });
    EXPECT_EQ(result, "good");
    EXPECT_EQ(data, plat::codepage::K("{\"slot\":\"기사\"}"));
    const auto r = server.Requests().at(0);
    EXPECT_EQ(LoopbackHttp::Field(r, "AID"), "2000001");
    EXPECT_EQ(LoopbackHttp::Field(r, "WorldName"), "바다");
}

TEST_F(AsyncWorkMgrTest, SaveAndSendReportTheirVerdicts) {
    LoopbackHttp server({"success"});
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2));
    ASSERT_TRUE(g_asyncWorkMgr->Start());
    std::string saved, sent = "unset";
    int completions = 0;
    CAccountLinkedUserDataSaveAsyncWork::s_onComplete = [&](const CAccountLinkedUserDataSaveAsyncWork& j) {
        saved = j.m_result;
        ++completions;
    };
    CTwitterDataSendAsyncWork::s_onComplete = [&](const CTwitterDataSendAsyncWork& j) {
        sent = j.m_result;
        ++completions;
    };
    g_asyncWorkMgr->RequestAccountLinkedUserDataSave(7, server.Url(), "tok", "Alpha", "payload");
    auto picture = std::filesystem::temp_directory_path() / "vel_async_shot.jpg";
    ASSERT_TRUE(plat::fs::WriteFileAtomic(picture.string(), "jpg", 3));
    g_asyncWorkMgr->RequestTwitterDataSend(7, server.Url(), picture.string(), plat::codepage::K("안녕"),
                                           "tok");
    PumpUntil([&] { return completions == 2; });
    std::filesystem::remove(picture);
    EXPECT_EQ(saved, "good");
    EXPECT_EQ(sent, "success");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // the two jobs may run in either order on the two workers
    const auto& save = LoopbackHttp::Field(requests[0], "data").empty() ? requests[1] : requests[0];
    const auto& post = &save == &requests[0] ? requests[1] : requests[0];
    EXPECT_EQ(LoopbackHttp::Field(save, "AuthToken"), "tok");
    EXPECT_EQ(LoopbackHttp::Field(save, "WorldName"), "Alpha");
    EXPECT_EQ(LoopbackHttp::Field(save, "data"), "payload");
    EXPECT_EQ(LoopbackHttp::Field(post, "image"), "jpg");
    EXPECT_EQ(LoopbackHttp::Field(post, "tweet"), "안녕");
    EXPECT_EQ(LoopbackHttp::Field(post, "submit"), "submit");
}

TEST_F(AsyncWorkMgrTest, KeysComeFromTheClockSoOneMillisecondSerialises) {
    plat::SetManualClock(true, 5000);
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2)); // not started: the jobs stay queued
    g_asyncWorkMgr->RequestAccountLinkedUserDataSave(1, "http://127.0.0.1:9/", "t", "w", "d");
    g_asyncWorkMgr->RequestAccountLinkedUserDataLoad(1, "http://127.0.0.1:9/", "w");
    plat::AdvanceTime(1);
    g_asyncWorkMgr->RequestTwitterDataSend(1, "http://127.0.0.1:9/", "p", "t", "a");
    NAsyncWorkRequestQueue* q = g_asyncWorkMgr->GetRequestQueue();
    ASSERT_EQ(q->GetJobCount(), 3u);
    NAsyncWorkPtr save = q->Pop();
    EXPECT_EQ(save->GetKey(), 5000);
    NAsyncWorkPtr next = q->Pop(); // the load shares the key: the post of the next millisecond goes
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetPoolName(), "TwitterData_Send");
    EXPECT_EQ(next->GetKey(), 5001);
    q->Done(5000);
    q->Done(5001);
    EXPECT_EQ(q->Pop()->GetPoolName(), "AccountLinkedUserData_Load");
    q->Done(5000);
}

TEST_F(AsyncWorkMgrTest, RequestWithoutAJobIsDropped) {
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2));
    nfail::Arm("pool", 1);
    g_asyncWorkMgr->RequestAccountLinkedUserDataLoad(1, "http://127.0.0.1:9/", "w");
    EXPECT_EQ(g_asyncWorkMgr->GetRequestQueue()->GetJobCount(), 0u);
    nfail::Arm("pool", 0);
}

TEST_F(AsyncWorkMgrTest, QueuedJobsGoBackBeforeThePoolsAreDestroyed) {
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2)); // never started
    for (int i = 0; i < 3; ++i)
        g_asyncWorkMgr->RequestAccountLinkedUserDataLoad(1, "http://127.0.0.1:9/", "w");
    g_asyncWorkMgr->RequestTwitterDataSend(1, "http://127.0.0.1:9/", "p", "t", "a");
    CAsyncWorkMgr::DestroyInstance(); // the sanitizer builds catch a give-back into a dead pool
    EXPECT_EQ(g_asyncWorkMgr, nullptr);
}

TEST_F(AsyncWorkMgrTest, ShutdownWaitsForAJobInFlight) {
    LoopbackHttp silent({}, LoopbackHttp::Mode::Silent);
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2));
    ASSERT_TRUE(g_asyncWorkMgr->Start());
    int completions = 0;
    CAccountLinkedUserDataLoadAsyncWork::s_onComplete = [&](const CAccountLinkedUserDataLoadAsyncWork&) {
        ++completions;
    };
    g_asyncWorkMgr->RequestAccountLinkedUserDataLoad(1, silent.Url(), "w");
    ASSERT_TRUE(silent.WaitRequests(1)); // a worker is inside the post now
    g_asyncWorkMgr->Stop();              // the job finishes (time-out) and its worker ends
    CAsyncWorkMgr::DestroyInstance();    // the finished job, never completed, goes back to its pool
    EXPECT_EQ(completions, 0);
}
