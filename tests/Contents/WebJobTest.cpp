/*
 * Runs load, save and post jobs against a loopback HTTP service and checks both ends of the
 * exchange: what the job reports and which form parts the service received. One table drives it.
 * Each row starts its own service, or takes the address of one already gone, then calls Set and
 * DoWork on the job of its kind and reads the outcome through GetResult. The job objects outlive
 * the rows, so the order of the table matters.
 */
#include "WebFixture.h"

#include "Contents/AccountLinkedUserData/AccountLinkedUserDataAsyncWork.h"
#include "Contents/Twitter/TwitterDataAsyncWork.h"
#include "platform/text/Codepage.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>

namespace {

using plat::codepage::K;

enum class Job { Load, Save, Post };
enum class Service { Answers200, Answers500, Refused };

// One row serves any kind of job, so some fields go unused and stay empty: a load ignores token,
// data and image, a save ignores image, and a post ignores data.
struct JobCase {
    const char* what;
    Job job;
    // Expected in the AID part as unsigned decimal: 4294967295 must arrive with those digits,
    // where a signed conversion would give -1.
    uint32_t accountId;
    std::string text; ///< the world name of a load or save, the posted text
    std::string token;
    std::string data;
    std::string image; ///< a client path
    Service service;
    bool value;
    const char* message;
    /// Part names in sending order; nullopt where the service may or may not have seen a request.
    std::optional<std::vector<std::string>> parts;
    std::vector<std::pair<std::string, std::string>> values; ///< as the service received them
    // Compared for loads alone. A failed load must give an empty string, not the body of the error
    // page or the reply of an earlier row.
    std::string reply;                                       ///< what the load hands over
};

// Served as UTF-8, while the successful load expects it back through K, in the code page: the
// reply is converted on the way in, just as the world name is on the way out.
const std::string kReplyUtf8 = "{\"Type\": 1, \"who\": \"바다\"}";
const std::vector<std::string> kLoadParts = {"AID", "WorldName"};
const std::vector<std::string> kSaveParts = {"AID", "AuthToken", "WorldName", "data"};
const std::vector<std::string> kPostParts = {"image", "tweet", "AID", "AuthToken", "submit"};
const std::string kPicture = "\xFF\xD8 a small picture";

/// Whether the part of that name carries a file (its disposition names one).
bool IsFilePart(const LoopbackHttp::Request& r, const std::string& name) {
    size_t at = r.body.find("name=\"" + name + "\"");
    if (at == std::string::npos)
        return false;
    // Cuts from the name to the end of its header line, so that a filename in a later part is not
    // taken for this one. If no line end follows, the cut runs to the end of the body.
    return r.body.substr(at, r.body.find("\r\n", at) - at).find("filename=") != std::string::npos;
}

} // namespace

using WebJobs = WebTest;

// Each kind of job is one object, set up again for every row as the pool recycles it: nothing of an
// earlier request may show in a later one.
TEST_F(WebJobs, FormPartsAndResultsOfTheThreeJobs) {
    // On disk the folder's name is UTF-8; the job is given it in the code page.
    std::filesystem::create_directory("스크린샷");
    std::ofstream("스크린샷/shot.jpg", std::ios::binary) << kPicture;
    // The length is passed because construction from the bare literal would stop at the zero. All
    // seven bytes reach the save job, and its row expects the service to receive just abc.
    const std::string zeroInToken("abc\0def", 7);
    const std::string document = "{\"WhisperBlockList\" : [\"바다\"]}";
    const std::vector<JobCase> cases = {
        {"load of a code-page world as account 0",
         Job::Load,
         0,
         K("동녘"),
         "",
         "",
         "",
         Service::Answers200,
         true,
         "good",
         kLoadParts,
         {{"AID", "0"}, {"WorldName", "동녘"}},
         K(kReplyUtf8)},
        {"load answered by an error page",
         Job::Load,
         4294967295u,
         "Eastreach",
         "",
         "",
         "",
         Service::Answers500,
         false,
         "unknwon",
         kLoadParts,
         {{"AID", "4294967295"}, {"WorldName", "Eastreach"}},
         ""},
        {"load with nobody listening",
         Job::Load,
         7,
         "Eastreach",
         "",
         "",
         "",
         Service::Refused,
         false,
         "unknwon",
         std::vector<std::string>{},
         {},
         ""},
        {"save of a code-page document, token cut at its zero byte",
         Job::Save,
         4294967295u,
         K("동녘"),
         zeroInToken,
         K(document),
         "",
         Service::Answers200,
         true,
         "good",
         kSaveParts,
         {{"AID", "4294967295"}, {"AuthToken", "abc"}, {"WorldName", "동녘"}, {"data", document}},
         ""},
        {"save answered by an error page",
         Job::Save,
         7,
         "Eastreach",
         "tok",
         "{}",
         "",
         Service::Answers500,
         false,
         "fail",
         kSaveParts,
         {{"AID", "7"}, {"data", "{}"}},
         ""},
        {"save with nobody listening",
         Job::Save,
         7,
         "Eastreach",
         "tok",
         "{}",
         "",
         Service::Refused,
         false,
         "fail",
         std::vector<std::string>{},
         {},
         ""},
        {"post of a code-page text and a picture in a code-page folder",
         Job::Post,
         2000001,
         K("안녕"),
         "tok",
         "",
         K("스크린샷\\shot.jpg"),
         Service::Answers200,
         true,
         "success",
         kPostParts,
         {{"image", kPicture},
          {"tweet", "안녕"},
          {"AID", "2000001"},
          {"AuthToken", "tok"},
          {"submit", "submit"}},
         ""},
        {"post of an empty text answered by an error page",
         Job::Post,
         1,
         "",
         "tok",
         "",
         K("스크린샷\\shot.jpg"),
         Service::Answers500,
         false,
         "fail",
         kPostParts,
         {{"tweet", ""}},
         ""},
        {"post of a picture that cannot be read",
         Job::Post,
         1,
         "hi",
         "tok",
         "",
         "ScreenShot\\missing.jpg",
         Service::Answers200,
         false,
         "fail",
         std::nullopt,
         {},
         ""},
        {"post with nobody listening",
         Job::Post,
         1,
         "hi",
         "tok",
         "",
         K("스크린샷\\shot.jpg"),
         Service::Refused,
         false,
         "fail",
         std::vector<std::string>{},
         {},
         ""},
    };
    // These must stay outside the loop for reuse to be tested. The first load leaves a reply
    // behind, and the next row expects an empty one from the same object; likewise the post with
    // an empty text follows one that sent 안녕 and must send an empty tweet.
    CAccountLinkedUserDataLoadAsyncWork load;
    CAccountLinkedUserDataSaveAsyncWork save;
    CTwitterDataSendAsyncWork post;
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<LoopbackHttp> service;
        std::string url;
        if (c.service == Service::Refused) {
            LoopbackHttp gone; // a port nobody listens on once it is gone
            url = gone.Url();
        } else if (c.service == Service::Answers200) {
            service.emplace(std::vector<std::string>{kReplyUtf8});
        } else {
            service.emplace(std::vector<std::string>{"<html>overloaded</html>"}, LoopbackHttp::Mode::Reply,
                            "500 Internal Server Error");
        }
        if (service)
            url = service->Url();
        const NResult<bool>* result = nullptr;
        switch (c.job) {
        case Job::Load:
            load.Set(c.accountId, c.text, url);
            // DoWork returns false in every row, success included, so its return value says
            // nothing about the outcome; that is read from the result.
            EXPECT_FALSE(load.DoWork());
            result = &load.GetResult();
            EXPECT_EQ(load.GetReply(), c.reply);
            break;
        case Job::Save:
            save.Set(c.accountId, c.text, url, c.token, c.data);
            EXPECT_FALSE(save.DoWork());
            result = &save.GetResult();
            break;
        case Job::Post:
            // The argument order differs from the save: the token comes second and the text
            // fourth. These are all strings, so a swap would still compile.
            post.Set(c.accountId, c.token, url, c.text, c.image);
            EXPECT_FALSE(post.DoWork());
            result = &post.GetResult();
            break;
        }
        EXPECT_EQ(result->GetValue(), c.value);
        EXPECT_EQ(result->GetMessage(), c.message);
        EXPECT_EQ(result->GetFile().rfind("Contents/", 0), 0u) << result->GetFile();
        if (!c.parts || !service)
            continue;
        const auto requests = service->Requests();
        // One request is expected even after a 500, so a job that tried again would fail here. A
        // mismatch ends the whole test, remaining rows included.
        ASSERT_EQ(requests.size(), c.parts->empty() ? 0u : 1u);
        if (requests.empty())
            continue;
        EXPECT_EQ(LoopbackHttp::FieldNames(requests[0]), *c.parts);
        for (const auto& [name, value] : c.values)
            EXPECT_EQ(LoopbackHttp::Field(requests[0], name), value) << name;
        for (const std::string& name : *c.parts)
            EXPECT_EQ(IsFilePart(requests[0], name), name == "image") << name;
    }
}
