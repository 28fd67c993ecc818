/*
 * Tests the curl wrapper in two parts: the manager that holds the library's entry points, and the
 * single post made through it. A post is built for a URL, given its fields, performed, and then
 * asked for its reply text and status, while the loopback server shows what went over the wire.
 * Failures are produced by handing the manager an altered copy of the entry point table, or by a
 * port or server that does not answer.
 */
#include "LoopbackHttp.h"
#include "app/CURLMgr.h"
#include "app/CURLPostHander.h"
#include "platform/text/Codepage.h"
#include "platform/fs/Fs.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Takes the place of the library's global initialisation and always fails.
CURLcode FailingGlobalInit(long) { return CURLE_FAILED_INIT; }
// Takes the place of the call that makes a transfer handle and always returns null.
CURL* RefusingEasyInit() { return nullptr; }

class CURLPost : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(CCURLMgr::CreateInstance()); }
    // The table override is static and outlives the test that set it. It is cleared here, or the
    // next SetUp would create its manager on a broken library.
    void TearDown() override {
        CCURLMgr::DestroyInstance();
        CCURLMgr::SetLibraryForTests(nullptr);
    }
};

using K = std::string;

} // namespace

// Works without the fixture because it has to create the manager itself; with one already made,
// the first CreateInstance would be refused.
TEST(CCURLMgr, OneInstanceAndLoadFailuresReported) {
    ASSERT_TRUE(CCURLMgr::CreateInstance());
    CCURLMgr* first = g_curlMgr;
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_FALSE(CCURLMgr::CreateInstance());
    EXPECT_EQ(g_curlMgr, first);
    CCURLMgr::DestroyInstance();
    EXPECT_EQ(g_curlMgr, nullptr);
    CCURLMgr::DestroyInstance();

    // A library that does not initialise, or lacks an entry point, counts as missing.
    CCURLMgr::EntryPoints broken = CCURLMgr::LibraryEntryPoints();
    broken.globalInit = &FailingGlobalInit;
    CCURLMgr::SetLibraryForTests(&broken);
    EXPECT_FALSE(CCURLMgr::CreateInstance());
    EXPECT_EQ(g_curlMgr, nullptr);
    // Each case starts again from the full table, so exactly one entry is broken at a time.
    broken = CCURLMgr::LibraryEntryPoints();
    broken.mimeFileData = nullptr;
    EXPECT_FALSE(CCURLMgr::CreateInstance());
    broken = CCURLMgr::LibraryEntryPoints();
    broken.easyGetinfo = nullptr; // the status query is one of the entry points too
    EXPECT_FALSE(CCURLMgr::CreateInstance());
    // No fixture clears the override here, so the test does it for those that follow.
    CCURLMgr::SetLibraryForTests(nullptr);
}

TEST_F(CURLPost, MultipartFieldsHeadersAndAReplyInPieces) {
    // Three chunks that must come out as one text, "good", in the order they were sent.
    LoopbackHttp server({"go", "o", "d"});
    ASSERT_TRUE(server.IsOk());
    CCURLPostHander post(server.Url());
    ASSERT_TRUE(post.IsReady());
    EXPECT_EQ(post.AddField("AID", "2000001", CCURLPostHander::FIELD_COPYCONTENTS), 0);
    EXPECT_EQ(post.AddField("WorldName", "Alpha", CCURLPostHander::FIELD_COPYCONTENTS), 0);
    EXPECT_EQ(post.Perform(), CURLE_OK);
    EXPECT_EQ(post.GetResponse(), "good");
    EXPECT_EQ(post.GetStatus(), 200);

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    // rfind with position 0 can match only at the start, so this is a starts-with check that does
    // not depend on the rest of the head.
    EXPECT_EQ(r.head.rfind("POST /post HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(LoopbackHttp::Header(r, "Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    EXPECT_TRUE(r.sawExpect);
    EXPECT_EQ(LoopbackHttp::Header(r, "Connection"), "keep-alive");
    EXPECT_EQ(LoopbackHttp::Field(r, "AID"), "2000001");
    EXPECT_EQ(LoopbackHttp::Field(r, "WorldName"), "Alpha");
    // Fields appear in the body in the order in which they were added.
    EXPECT_LT(r.body.find("name=\"AID\""), r.body.find("name=\"WorldName\""));
}

TEST_F(CURLPost, ErrorStatusStillDeliversTheBody) {
    LoopbackHttp server({"fail"}, LoopbackHttp::Mode::Reply, "500 Internal Server Error");
    CCURLPostHander post(server.Url());
    post.AddField("AID", "1", CCURLPostHander::FIELD_COPYCONTENTS);
    // A 500 answer is still a completed transfer, so Perform returns CURLE_OK and the body is
    // delivered. A caller that needs success has to look at GetStatus as well.
    EXPECT_EQ(post.Perform(), CURLE_OK);
    EXPECT_EQ(post.GetResponse(), "fail");
    EXPECT_EQ(post.GetStatus(), 500) << "the status tells the error page apart";
}

TEST_F(CURLPost, KoreanTextCrossesAsUtf8BothWays) {
    const std::string world = plat::codepage::K("한국 서버");
    LoopbackHttp server({"성공"});
    CCURLPostHander post(server.Url());
    // AddField sends the bytes as given, so the caller converts to UTF-8 first and converts the
    // reply back afterwards.
    const std::string utf8 = CCURLMgr::AnsiToUtf8(world);
    post.AddField("WorldName", utf8.c_str(), CCURLPostHander::FIELD_COPYCONTENTS);
    ASSERT_EQ(post.Perform(), CURLE_OK);
    EXPECT_EQ(LoopbackHttp::Field(server.Requests().at(0), "WorldName"), "한국 서버");
    EXPECT_EQ(CCURLMgr::Utf8ToAnsi(post.GetResponse()), plat::codepage::K("성공"));
    // The input is five bytes with a terminator in the middle; only the two before it are
    // converted.
    EXPECT_EQ(CCURLMgr::Utf8ToAnsi(std::string("ab\0cd", 5)), "ab"); // up to the terminator
}

TEST_F(CURLPost, FileFieldUploadsTheFile) {
    auto dir = std::filesystem::temp_directory_path() / "vel_curl_upload";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "shot.jpg").string();
    const char content[] = "\xFF\xD8jpegbytes";
    // sizeof counts the closing terminator, so one is taken off: 12 becomes the 11 bytes that
    // belong in the file.
    ASSERT_TRUE(plat::fs::WriteFileAtomic(path, content, sizeof content - 1));
    LoopbackHttp server({"success"});
    CCURLPostHander post(server.Url());
    EXPECT_EQ(post.AddField("image", path.c_str(), CCURLPostHander::FIELD_FILE), 0);
    ASSERT_EQ(post.Perform(), CURLE_OK);
    const auto r = server.Requests().at(0);
    // Only the last path component is sent as the file name, and the content type follows from the
    // .jpg extension.
    EXPECT_NE(r.body.find("filename=\"shot.jpg\""), std::string::npos);
    EXPECT_NE(r.body.find("Content-Type: image/jpeg"), std::string::npos);
    EXPECT_EQ(LoopbackHttp::Field(r, "image"), std::string(content, sizeof content - 1));
    std::filesystem::remove_all(dir);
}

TEST_F(CURLPost, RefusedHandleSendsNothing) {
    // SetUp has already created a manager on the real library. It must go first, because
    // CreateInstance refuses while an instance exists.
    CCURLMgr::DestroyInstance();
    CCURLMgr::EntryPoints api = CCURLMgr::LibraryEntryPoints();
    api.easyInit = &RefusingEasyInit;
    CCURLMgr::SetLibraryForTests(&api);
    ASSERT_TRUE(CCURLMgr::CreateInstance());
    LoopbackHttp server;
    CCURLPostHander post(server.Url());
    EXPECT_FALSE(post.IsReady());
    // Without a handle the post stays inert: AddField answers non-zero, Perform gives an error,
    // and the server sees no request.
    EXPECT_NE(post.AddField("AID", "1", CCURLPostHander::FIELD_COPYCONTENTS), 0);
    EXPECT_EQ(post.Perform(), CURLE_FAILED_INIT);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(CURLPost, NetworkFailuresAnswerNonZero) {
    uint16_t closedPort;
    {
        LoopbackHttp gone; // a port that nobody listens on once this is gone
        closedPort = static_cast<uint16_t>(std::stoi(gone.Url().substr(17)));
    }
    CCURLPostHander refused("http://127.0.0.1:" + std::to_string(closedPort) + "/post");
    refused.AddField("AID", "1", CCURLPostHander::FIELD_COPYCONTENTS);
    EXPECT_NE(refused.Perform(), CURLE_OK);
    // No reply means no status line, which shows as status 0.
    EXPECT_EQ(refused.GetStatus(), 0);

    LoopbackHttp silent({}, LoopbackHttp::Mode::Silent);
    CCURLPostHander post(silent.Url());
    post.AddField("AID", "1", CCURLPostHander::FIELD_COPYCONTENTS);
    EXPECT_EQ(post.Perform(), CURLE_OPERATION_TIMEDOUT); // 3 s in all
}

TEST(CCURLPostHander, WriterAppendsInOrderAndAbortsWithoutText) {
    std::string text;
    char a[] = "abc", b[] = "de";
    EXPECT_EQ(CCURLPostHander::WriteResponse(a, 1, 3, &text), 3u);
    // The length is size times count, here 2 times 1, so both bytes of "de" are appended.
    EXPECT_EQ(CCURLPostHander::WriteResponse(b, 2, 1, &text), 2u);
    EXPECT_EQ(text, "abcde");
    // Returning fewer bytes than were offered, 0 instead of 3, is how a libcurl write callback
    // aborts the transfer.
    EXPECT_EQ(CCURLPostHander::WriteResponse(a, 1, 3, nullptr), 0u);
}
