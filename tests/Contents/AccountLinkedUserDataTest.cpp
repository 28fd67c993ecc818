/*
 * Drives the account-linked data manager and the whisper block list through loads and saves
 * against a loopback HTTP service. A test starts the service with prepared answers, resets the
 * manager, asks for a load and pumps until idle; then it changes the list, saves, and reads back
 * what the service received. The manager and the list are singletons that outlive a test, so each
 * test resets the manager before its first load. Checks on replies and sent documents hold only
 * after the pump has run.
 */
#include "WebFixture.h"

#include "base/FailPoint.h"
#include "platform/text/Codepage.h"
#include "state/GameStateIdentity.h"

#include <json/json.h>

#include <map>
#include <memory>
#include <set>

namespace {

using plat::codepage::K;

enum class Scenario {
    Plain,          ///< one load of account 7 on Eastreach
    OtherWorldLast, ///< a load of Eastreach, then one of Farhollow before either reply is in
    LateAfterReset, ///< a load of account 5, Reset, then one of account 7; 5's reply comes late
};

/// The service's answers by "AID/WorldName"; loads of anything else answer "no document".
using Replies = std::map<std::string, std::string>;

class AccountLinkedData : public WebTest {
  protected:
    void SetUp() override {
        WebTest::SetUp();
        // Copies exactly 16 characters without a terminator; the table test expects the same 16
        // back in a save's AuthToken field.
        std::memcpy(g_identityState.m_authToken, "0123456789abcdef", 16);
    }
    /// A service answering loads from `replies` (with `status`) and every save with 200.
    std::unique_ptr<LoopbackHttp> Service(Replies replies, std::string status = "200 OK") {
        // The handler captures both arguments by value because it goes on answering after this
        // function has returned.
        auto service = std::make_unique<LoopbackHttp>([replies, status](const LoopbackHttp::Request& r) {
            LoopbackHttp::Reply reply;
            // Saves return early, so `status` applies to loads only: the error-page case fails its
            // load, not a save.
            if (LoopbackHttp::Path(r) != "/userdata/load") {
                reply.body = "good";
                return reply;
            }
            // Account 7 on Eastreach gives the key "7/Eastreach", so both fields must match for a
            // prepared document to be sent.
            auto it = replies.find(LoopbackHttp::Field(r, "AID") + "/" + LoopbackHttp::Field(r, "WorldName"));
            reply.status = status;
            reply.body = it == replies.end() ? "{\"Type\": 2}" : it->second;
            return reply;
        });
        UseService(service->Port());
        return service;
    }
    static std::vector<LoopbackHttp::Request> Saves(LoopbackHttp& service) {
        std::vector<LoopbackHttp::Request> saves;
        for (const auto& r : service.Requests())
            if (LoopbackHttp::Path(r) == "/userdata/save")
                saves.push_back(r);
        return saves;
    }
    /// The names of a sent document (UTF-8), or {"null"} when its list is null.
    static std::vector<std::string> SentNames(const LoopbackHttp::Request& save) {
        // A missing member reads as null in jsoncpp, so a document without the list also gives
        // {"null"}; an empty array gives an empty vector instead.
        Json::Value root;
        std::istringstream in(LoopbackHttp::Field(save, "data"));
        in >> root;
        const Json::Value& list = root["WhisperBlockList"];
        if (list.isNull())
            return {"null"};
        std::vector<std::string> names;
        for (const Json::Value& v : list)
            names.push_back(v.asString());
        return names;
    }
    static CAccountLinkedUserDataMgr& Data() { return *CAccountLinkedUserDataMgr::GetInstance(); }
    static CWhisperBlockMgr& List() { return *CWhisperBlockMgr::GetInstance(); }
};

} // namespace

// A load reply to the loaded flag and the list, then what a save occasion sends: nothing before a
// change is counted; after one, the whole document when one was accepted.
TEST_F(AccountLinkedData, RepliesToTheListAndWhatSaveSends) {
    // 5000 arrays inside one another: balanced brackets, but far deeper than jsoncpp's default
    // limit of 1000. The load must end as not loaded instead of ending the run.
    const std::string nested = std::string(5000, '[') + std::string(5000, ']');
    const struct {
        const char* what;
        Scenario scenario;
        std::string reply; ///< account 7's answer on the world it asked for last
        std::string status;
        bool loaded;
        // Names are held in the code page here, while `sent` holds UTF-8; hence K("바다") in one and
        // the plain literal in the other.
        std::set<std::string> list;
        // Names are expected in byte order: "Cora" comes before "a" because 'C' is 0x43 and 'a' is
        // 0x61, and non-ASCII names come last.
        std::vector<std::string> sent; ///< after adding "Cora"; empty when nothing may be sent
    } cases[] = {
        {"no document yet", Scenario::Plain, "{\"Type\": 2}", "200 OK", true, {}, {"Cora"}},
        {"a document with a name twice",
         Scenario::Plain,
         "{\"Type\": 1, \"data\": {\"WhisperBlockList\": [\"b\", \"a\", \"b\"]}}",
         "200 OK",
         true,
         {"a", "b"},
         {"Cora", "a", "b"}},
        {"a document with a null list",
         Scenario::Plain,
         "{\"Type\": 1, \"data\": {\"WhisperBlockList\": null}}",
         "200 OK",
         true,
         {},
         {"Cora"}},
        {"a code-page name",
         Scenario::Plain,
         "{\"Type\": 1, \"data\": {\"WhisperBlockList\": [\"바다\"]}}",
         "200 OK",
         true,
         {K("바다")},
         {"Cora", "바다"}},
        {"elements that are no names are skipped",
         Scenario::Plain,
         "{\"Type\": 1, \"data\": {\"WhisperBlockList\": [7, {}, \"b\"]}}",
         "200 OK",
         true,
         {"b"},
         {"Cora", "b"}},
        {"no Type", Scenario::Plain, "{\"data\": {\"WhisperBlockList\": [\"b\"]}}", "200 OK", false, {}, {}},
        {"Type 0", Scenario::Plain, "{\"Type\": 0}", "200 OK", false, {}, {}},
        {"Type 3", Scenario::Plain, "{\"Type\": 3}", "200 OK", false, {}, {}},
        {"Type as text", Scenario::Plain, "{\"Type\": \"1\", \"data\": {}}", "200 OK", false, {}, {}},
        {"data an array", Scenario::Plain, "{\"Type\": 1, \"data\": [\"b\"]}", "200 OK", false, {}, {}},
        {"the list an object",
         Scenario::Plain,
         "{\"Type\": 1, \"data\": {\"WhisperBlockList\": {\"b\": 1}}}",
         "200 OK",
         false,
         {},
         {}},
        {"an array at the top", Scenario::Plain, "[{\"Type\": 2}]", "200 OK", false, {}, {}},
        {"no JSON", Scenario::Plain, "<html>hello</html>", "200 OK", false, {}, {}},
        {"nested past the reader's limit", Scenario::Plain, nested, "200 OK", false, {}, {}},
        {"an error page", Scenario::Plain, "{\"Type\": 2}", "500 Internal Server Error", false, {}, {}},
        {"the last of two worlds asked for",
         Scenario::OtherWorldLast,
         "{\"Type\": 1, \"data\": {\"WhisperBlockList\": [\"West\"]}}",
         "200 OK",
         true,
         {"West"},
         {"Cora", "West"}},
        {"a late reply of the login before",
         Scenario::LateAfterReset,
         "{\"Type\": 2}",
         "200 OK",
         true,
         {},
         {"Cora"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list for each case, so that neither names nor counted changes carry over; the
        // first Save below relies on having no change to send.
        CWhisperBlockMgr::DestroyInstance();
        ASSERT_TRUE(CWhisperBlockMgr::CreateInstance());
        const std::string world = c.scenario == Scenario::OtherWorldLast ? "Farhollow" : "Eastreach";
        Replies replies = {{"7/" + world, c.reply},
                           {"7/Eastreach", "{\"Type\": 1, \"data\": {\"WhisperBlockList\": [\"East\"]}}"},
                           {"5/Eastreach", "{\"Type\": 1, \"data\": {\"WhisperBlockList\": [\"Old\"]}}"}};
        // When the world is Eastreach the initialiser above names "7/Eastreach" twice. This
        // assignment makes the case's own reply the one that is served, whichever entry the map
        // kept.
        replies["7/" + world] = c.reply;
        auto service = Service(replies, c.status);
        Data().Reset();
        switch (c.scenario) {
        case Scenario::Plain:
            Data().RequestLoad(7, "Eastreach");
            break;
        case Scenario::OtherWorldLast:
            // Holding replies until two requests have arrived keeps the Eastreach answer from
            // being accepted before Farhollow is asked for. The list must then hold "West" and not
            // "East".
            service->HoldRepliesUntil(2);
            Data().RequestLoad(7, "Eastreach");
            plat::AdvanceTime(1);
            Data().RequestLoad(7, "Farhollow");
            break;
        case Scenario::LateAfterReset:
            service->HoldRepliesUntil(2);
            Data().RequestLoad(5, "Eastreach");
            plat::AdvanceTime(1);
            // Reset comes while account 5's request is still unanswered. Its document holds "Old",
            // so that name in the list or in the save would show that the late reply was taken.
            Data().Reset();
            Data().RequestLoad(7, "Eastreach");
            break;
        }
        PumpUntilIdle();
        EXPECT_EQ(Data().IsLoaded(), c.loaded);
        EXPECT_EQ(List().GetList(), c.list);
        Data().Save();
        PumpUntilIdle();
        EXPECT_TRUE(Saves(*service).empty()) << "no change was counted";
        // The change is made in every case, also after a refused load. There the second Save must
        // still send nothing, since a save would replace a document that was not read.
        List().Add("Cora");
        plat::AdvanceTime(1);
        Data().Save();
        PumpUntilIdle();
        EXPECT_EQ(Data().GetSavesInFlight(), 0);
        const auto saves = Saves(*service);
        // The count is asserted before saves[0] is touched; a mismatch leaves the whole test, so
        // later cases do not run.
        ASSERT_EQ(saves.size(), c.sent.empty() ? 0u : 1u);
        if (saves.empty())
            continue;
        EXPECT_EQ(SentNames(saves[0]), c.sent);
        EXPECT_EQ(LoopbackHttp::Field(saves[0], "AID"), "7");
        EXPECT_EQ(LoopbackHttp::Field(saves[0], "WorldName"), world);
        EXPECT_EQ(LoopbackHttp::Field(saves[0], "AuthToken"), "0123456789abcdef");
    }
}

TEST_F(AccountLinkedData, RemovingTheLastNameSendsNull) {
    auto service = Service({{"7/Eastreach", "{\"Type\": 1, \"data\": {\"WhisperBlockList\": [\"b\"]}}"}});
    Data().Reset();
    Data().RequestLoad(7, "Eastreach");
    PumpUntilIdle();
    // Without an accepted document Save sends nothing, so the count below would fail for another
    // reason.
    ASSERT_TRUE(Data().IsLoaded());
    // "b" was the only name, so the list is now empty. The save still goes out, with null in place
    // of an empty array.
    List().Remove("b");
    Data().Save();
    PumpUntilIdle();
    const auto saves = Saves(*service);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(SentNames(saves[0]), std::vector<std::string>{"null"});
}

TEST_F(AccountLinkedData, OneLoadPerAccountAndWorld) {
    // Eastreach has no entry and so gets the "no document" answer, which also counts as loaded.
    // Only Farhollow would bring a name.
    auto service = Service({{"7/Farhollow", "{\"Type\": 1, \"data\": {\"WhisperBlockList\": [\"West\"]}}"}});
    Data().Reset();
    EXPECT_EQ(Data().GetLoadUrl(), service->Url("/userdata/load"));
    EXPECT_EQ(Data().GetSaveUrl(), service->Url("/userdata/save"));
    Data().RequestLoad(7, "Eastreach");
    PumpUntilIdle();
    ASSERT_TRUE(Data().IsLoaded());
    Data().RequestLoad(7, "Eastreach");
    PumpUntilIdle();
    EXPECT_EQ(service->Requests().size(), 1u) << "this document is loaded already";
    Data().RequestLoad(7, "Farhollow");
    PumpUntilIdle();
    // Another world does cause a request, but its reply must change neither the world name nor the
    // list: "West" stays out.
    EXPECT_EQ(service->Requests().size(), 2u);
    EXPECT_EQ(Data().GetWorldName(), "Eastreach") << "a document was accepted already";
    EXPECT_TRUE(List().GetList().empty());
}

// A save whose request got no job is not outstanding: shutdown must not wait for it.
TEST_F(AccountLinkedData, OnlyPostedSavesAreInFlight) {
    auto service = Service({});
    Data().Reset();
    Data().RequestLoad(7, "Eastreach");
    PumpUntilIdle();
    List().Add("Cora");
    // The save made while "pool" is armed gets no job. The change must stay counted, because the
    // second Save posts it without another Add.
    nfail::Arm("pool", 1);
    Data().Save();
    nfail::Arm("pool", 0);
    EXPECT_EQ(Data().GetSavesInFlight(), 0);
    Data().Save();
    // Checked before pumping, while the posted save still awaits its reply.
    EXPECT_EQ(Data().GetSavesInFlight(), 1);
    PumpUntilIdle();
    EXPECT_EQ(Data().GetSavesInFlight(), 0);
}
