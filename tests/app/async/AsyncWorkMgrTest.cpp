/*
 * Drives the asynchronous work manager from request to result. Requests become queued jobs, worker
 * threads post them to a loopback HTTP server, and each finished job is taken back from the
 * response queue to have its verdict and the recorded request checked. The message and curl
 * managers exist before a test begins, while each test creates the work manager itself and decides
 * whether to start it. Tests that leave it stopped can look into the request queue without a
 * worker racing them.
 */
#include "app/AsyncWorkMgr.h"
#include "Contents/AccountLinkedUserData/AccountLinkedUserDataAsyncWork.h"
#include "Contents/Twitter/TwitterDataAsyncWork.h"
#include "LoopbackHttp.h"
#include "app/CURLMgr.h"
#include "base/FailPoint.h"
#include "base/MessageMgr.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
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
    // The work manager goes first because its workers post through the curl manager. A test may
    // already have destroyed it or never made it; destroying a null instance does nothing. The
    // real clock comes back last, so a frozen time cannot reach the next test.
    void TearDown() override {
        CAsyncWorkMgr::DestroyInstance();
        NMessageMgr::DestroyInstance();
        CCURLMgr::DestroyInstance();
        plat::SetManualClock(false);
    }
    // The next job a worker has finished, taken off the response queue as a frame would take it
    // (bounded by the servers' time limits).
    NAsyncWorkPtr NextFinished() {
        // Pop reports an empty queue through found, so the loop spins with a yield until a worker
        // delivers. Call this once per queued request at most: with no job outstanding it would
        // never return.
        for (;;) {
            bool found = false;
            NAsyncWorkPtr job = g_asyncWorkMgr->GetResponseQueue()->Pop(found);
            if (found)
                return job;
            std::this_thread::yield();
        }
    }
};

} // namespace

TEST_F(AsyncWorkMgrTest, OneManagerWithTwoWorkers) {
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2));
    CAsyncWorkMgr* first = g_asyncWorkMgr;
    EXPECT_EQ(InstanceCAsyncWorkMgr(), first);
    // A second creation is refused and leaves the first manager, with its two workers, in place.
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
    // The skip count lets that many passes through the fail point succeed first, which moves the
    // failure to a later construction step: with {"semaphore", 2} two passes succeed and the third
    // fails. Whatever was built before that point must be undone, leaving the global null.
    for (const Case& c : cases) {
        nfail::Arm(c.point, 1, c.skip);
        EXPECT_FALSE(CAsyncWorkMgr::CreateInstance(2)) << c.point << " " << c.skip;
        EXPECT_EQ(g_asyncWorkMgr, nullptr);
        // Disarmed before the next case, so that one failure at a time is in force.
        nfail::Arm(c.point, 0);
    }
}

TEST_F(AsyncWorkMgrTest, LoadRoundTripHandsTheReplyBack) {
    // The reply arrives as four chunks that join to {"slot":"기사"}. The job must put them together
    // before it converts the text to the client code page.
    LoopbackHttp server({"{\"slot\":", "\"", "기사", "\"}"});
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2));
    ASSERT_TRUE(g_asyncWorkMgr->Start());
    EXPECT_TRUE(
        g_asyncWorkMgr->RequestAccountLinkedUserDataLoad(2000001, plat::codepage::K("바다"), server.Url()));
    NAsyncWorkPtr job = NextFinished();
    // The pool name tells which job class this is. The check is an ASSERT because the static_cast
    // below is valid only for a load job.
    ASSERT_EQ(job->GetPoolName(), "AccountLinkedUserData_Load");
    const auto* load = static_cast<CAccountLinkedUserDataLoadAsyncWork*>(job.Get());
    EXPECT_EQ(load->GetResult().GetMessage(), "good");
    EXPECT_EQ(load->GetReply(), plat::codepage::K("{\"slot\":\"기사\"}"));
    const auto r = server.Requests().at(0);
    EXPECT_EQ(LoopbackHttp::Field(r, "AID"), "2000001");
    // The name went in as code page text and is compared here as UTF-8, so the job converted it on
    // the way out.
    EXPECT_EQ(LoopbackHttp::Field(r, "WorldName"), "바다");
}

TEST_F(AsyncWorkMgrTest, SaveAndSendReportTheirVerdicts) {
    // One reply serves both jobs, but they report it differently: the save turns "success" into
    // "good", the send hands the text back as it came.
    LoopbackHttp server({"success"});
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2));
    ASSERT_TRUE(g_asyncWorkMgr->Start());
    g_asyncWorkMgr->RequestAccountLinkedUserDataSave(7, "Alpha", server.Url(), "tok", "payload");
    // The send uploads this file from a worker thread, so it has to exist before the request and
    // may be removed only after both jobs have come back.
    auto picture = std::filesystem::temp_directory_path() / "vel_async_shot.jpg";
    ASSERT_TRUE(plat::fs::WriteFileAtomic(picture.string(), "jpg", 3));
    g_asyncWorkMgr->RequestTwitterDataSend(7, "tok", server.Url(), plat::codepage::K("안녕"),
                                           picture.string());
    std::string saved, sent;
    for (int i = 0; i < 2; ++i) {
        NAsyncWorkPtr job = NextFinished();
        if (job->GetPoolName() == "TwitterData_Send")
            sent = static_cast<CTwitterDataSendAsyncWork*>(job.Get())->GetResult().GetMessage();
        else
            saved = static_cast<CAccountLinkedUserDataSaveAsyncWork*>(job.Get())->GetResult().GetMessage();
    }
    std::filesystem::remove(picture);
    EXPECT_EQ(saved, "good");
    EXPECT_EQ(sent, "success");
    // This copy has to stay alive to the end of the test, since save and post below are references
    // into it.
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // the two jobs may run in either order on the two workers
    const auto& save = LoopbackHttp::Field(requests[0], "data").empty() ? requests[1] : requests[0];
    // Only the save carries a "data" field, which identified it above. Comparing addresses then
    // picks the other element, whichever order the requests came in.
    const auto& post = &save == &requests[0] ? requests[1] : requests[0];
    EXPECT_EQ(LoopbackHttp::Field(save, "AuthToken"), "tok");
    EXPECT_EQ(LoopbackHttp::Field(save, "WorldName"), "Alpha");
    EXPECT_EQ(LoopbackHttp::Field(save, "data"), "payload");
    EXPECT_EQ(LoopbackHttp::Field(post, "image"), "jpg");
    EXPECT_EQ(LoopbackHttp::Field(post, "tweet"), "안녕");
    EXPECT_EQ(LoopbackHttp::Field(post, "submit"), "submit");
}

TEST_F(AsyncWorkMgrTest, KeysComeFromTheClockSoOneMillisecondSerialises) {
    // With the clock held at 5000, the save and the load both get key 5000. After one millisecond
    // the post gets 5001.
    plat::SetManualClock(true, 5000);
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2)); // not started: the jobs stay queued
    g_asyncWorkMgr->RequestAccountLinkedUserDataSave(1, "w", "http://127.0.0.1:9/", "t", "d");
    g_asyncWorkMgr->RequestAccountLinkedUserDataLoad(1, "w", "http://127.0.0.1:9/");
    plat::AdvanceTime(1);
    g_asyncWorkMgr->RequestTwitterDataSend(1, "a", "http://127.0.0.1:9/", "t", "p");
    NAsyncWorkRequestQueue* q = g_asyncWorkMgr->GetRequestQueue();
    ASSERT_EQ(q->GetJobCount(), 3u);
    // Popping the save marks key 5000 as busy until Done(5000).
    NAsyncWorkPtr save = q->Pop();
    EXPECT_EQ(save->GetKey(), 5000);
    NAsyncWorkPtr next = q->Pop(); // the load shares the key: the post of the next millisecond goes
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetPoolName(), "TwitterData_Send");
    EXPECT_EQ(next->GetKey(), 5001);
    // Both keys are released. The load, passed over while the save held 5000, is now the next job,
    // and it takes the key again until the last Done.
    q->Done(5000);
    q->Done(5001);
    EXPECT_EQ(q->Pop()->GetPoolName(), "AccountLinkedUserData_Load");
    q->Done(5000);
}

TEST_F(AsyncWorkMgrTest, RequestWithoutAJobIsDropped) {
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2));
    // The job's pool allocation fails once. The request must answer false and queue nothing,
    // rather than leave an empty job for a worker to pop.
    nfail::Arm("pool", 1);
    EXPECT_FALSE(g_asyncWorkMgr->RequestAccountLinkedUserDataLoad(1, "w", "http://127.0.0.1:9/"));
    EXPECT_EQ(g_asyncWorkMgr->GetRequestQueue()->GetJobCount(), 0u);
    nfail::Arm("pool", 0);
}

TEST_F(AsyncWorkMgrTest, QueuedJobsGoBackBeforeThePoolsAreDestroyed) {
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2)); // never started
    // Three loads and one send wait in the queue, so jobs from two different pools have to be
    // handed back during destruction.
    for (int i = 0; i < 3; ++i)
        g_asyncWorkMgr->RequestAccountLinkedUserDataLoad(1, "w", "http://127.0.0.1:9/");
    g_asyncWorkMgr->RequestTwitterDataSend(1, "a", "http://127.0.0.1:9/", "t", "p");
    CAsyncWorkMgr::DestroyInstance(); // the sanitizer builds catch a give-back into a dead pool
    EXPECT_EQ(g_asyncWorkMgr, nullptr);
}

TEST_F(AsyncWorkMgrTest, ShutdownWaitsForAJobInFlight) {
    // Declared before the manager is created and destroyed only when the test returns, so the
    // server outlives the worker that is connected to it.
    LoopbackHttp silent({}, LoopbackHttp::Mode::Silent);
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2));
    ASSERT_TRUE(g_asyncWorkMgr->Start());
    g_asyncWorkMgr->RequestAccountLinkedUserDataLoad(1, "w", silent.Url());
    // The silent server records a request before it goes quiet, so this returns once the post has
    // really been sent. Without the wait, Stop could come before any worker had taken the job.
    ASSERT_TRUE(silent.WaitRequests(1)); // a worker is inside the post now
    g_asyncWorkMgr->Stop();              // the job finishes (time-out) and its worker ends
    CAsyncWorkMgr::DestroyInstance();    // the finished job, never completed, goes back to its pool
}
