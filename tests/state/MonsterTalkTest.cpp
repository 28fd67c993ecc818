// Pet and monster talk from their documents, stored with mirrored letters: the walk to the run of
// lines, the seeded choice among them, and the formatting for the chat.
#include "SocialFixture.h"

#include "PakFixture.h"
#include "app/ClientInfo.h"
#include "app/XmlNode.h"
#include "data/DataHooks.h"
#include "platform/time/Random.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateData.h"
#include "state/GameStateJobs.h"
#include "ui/input/Language.h"

#include <cstdlib>

#include <set>

namespace {

class MonsterTalk : public SocialTest {
  protected:
    /// An element whose name and text are stored mirrored.
    static std::string El(const std::string& name, const std::string& inner) {
        return "<" + Mirror(name) + ">" + inner + "</" + Mirror(name) + ">";
    }
    static std::string Line(const std::string& name, const std::string& text) {
        return El(name, Mirror(text));
    }
    static std::unique_ptr<CXmlNode> Doc(const std::string& text) {
        auto doc = std::make_unique<CXmlNode>();
        EXPECT_TRUE(doc->Parse(text.data(), text.data() + text.size()));
        return doc;
    }
};

TEST_F(MonsterTalk, PetLines) {
    g_dataState.m_petTalkXml = Doc(
        El("monster_talk_table",
           El("wilow", El("full", Line("feeding", "Crunchy bark!") + Line("stand", "Rest a while.") +
                                      Line("stand", "My leaves hum.") + Line("stand", "Ahh, 100% shade.")) +
                           El("hungry", Line("normal", "Feed me")))));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(g_companionState.GetMonsterTalk(1010, 3, 0), "Crunchy bark!"); // one line: every time
    EXPECT_EQ(g_companionState.GetMonsterTalk(1010, 0, 42), "Feed me");          // unknown state: "normal"
    EXPECT_EQ(g_companionState.GetMonsterTalk(1010, 1, 0), "");                  // no "bit_hungry"
    EXPECT_EQ(g_companionState.GetMonsterTalk(1002, 3, 0), "");                  // "poring" is not there

    // Three lines: the seeded source picks, and picks the same again after the same seed.
    std::set<std::string> seen;
    plat::SeedRandom(7);
    std::vector<std::string> first;
    for (int i = 0; i < 30; ++i) {
        first.push_back(g_companionState.GetMonsterTalk(1010, 3, 4));
        seen.insert(first.back());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Rest a while.", "My leaves hum.", "Ahh, 100% shade."}));
    plat::SeedRandom(7);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(g_companionState.GetMonsterTalk(1010, 3, 4), first[size_t(i)]);
}

// The pet lines come in the service's language: the copy in its language folder, when there is
// one, is the document the client reads.
TEST_F(MonsterTalk, PetLinesInTheServicesLanguage) {
    vel::test::ScopedClientFolder folder;
    auto table = [](const std::string& line) {
        return El("monster_talk_table", El("wilow", El("full", Line("feeding", line))));
    };
    folder.Write("data/PetTalkTable.xml", table("Crunchy bark!"));
    folder.Write("data/german/PetTalkTable.xml", table("Rinde, lecker!"));
    const char* lang = std::getenv("LANG");
    const std::string keptLang = lang ? lang : "";
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", "de_DE.UTF-8", 1);
    const DataHooks keptHooks = GetDataHooks();
    const int keptService = g_serviceType;
    CLanguage german;
    CLanguage* keptLanguage = g_language;
    g_language = &german;
    InstallServiceHooks();
    struct Case {
        int service;
        const char* line;
    } cases[] = {{1, "Rinde, lecker!"}, {0, "Crunchy bark!"}};
    for (const Case& c : cases) {
        g_serviceType = c.service;
        g_dataState.LoadXmlTables();
        g_serviceType = keptService; // the pet's name in the table is the home service's
        EXPECT_EQ(g_companionState.GetMonsterTalk(1010, 3, 0), c.line) << c.service;
    }
    g_language = keptLanguage;
    g_serviceType = keptService;
    GetDataHooks() = keptHooks;
    if (lang)
        ::setenv("LANG", keptLang.c_str(), 1);
    else
        ::unsetenv("LANG");
}

TEST_F(MonsterTalk, EnemyLines) {
    g_jobState.m_jobNames.assign(1200, "");
    g_jobState.m_jobNames[1100] = "GRIMFANG";
    g_dataState.m_monsterTalkXml =
        Doc(El("enemy_monster_talk_table",
               El("grimfang", Line("attack", "Grr!") +
                                  El("castskill", Line("28", "Feel my bite!") + Line("29", "Howl!")) +
                                  Line("dead", "\tI fall...\t"))));
    EnterGameMode();
    m_gameMode->m_actorNames[900] = "Grimfang";
    struct Case {
        int situation, skill, speaker;
        const char* line;
    } cases[] = {{0, 0, 900, "Grimfang : Grr!"},
                 {1, 28, 900, "Grimfang : Feel my bite!"},
                 {1, 29, 900, "Grimfang : Howl!"},
                 {1, 30, 900, ""}, // a third skill has no line
                 {6, 0, 900, "Grimfang : I fall..."},
                 {7, 0, 900, ""}, // no such situation
                 {-1, 0, 900, ""},
                 {2, 28, 900, ""}, // "useskill" is not there
                 {0, 0, 901, ""}}; // a speaker nobody knows
    for (const Case& c : cases)
        EXPECT_EQ(g_companionState.GetEnemyMonsterTalk(1100, c.situation, c.skill, c.speaker), c.line)
            << c.situation << "/" << c.skill;
    EXPECT_EQ(g_companionState.GetEnemyMonsterTalk(1101, 0, 0, 900), "");
    EXPECT_EQ(g_companionState.GetEnemyMonsterTalk(5000, 0, 0, 900), "");
    EXPECT_EQ(g_companionState.GetEnemyMonsterTalk(-1, 0, 0, 900), "");
}

TEST_F(MonsterTalk, NoDocumentsNoLines) {
    g_dataState.m_petTalkXml.reset();
    g_dataState.m_monsterTalkXml.reset();
    EXPECT_EQ(g_companionState.GetMonsterTalk(1010, 0, 0), "");
    EXPECT_EQ(g_companionState.GetEnemyMonsterTalk(0, 0, 0, 0), "");
    const std::pair<int, const char*> states[] = {
        {0, "feeding"}, {5, "perfor_s"}, {10, "connect"}, {11, "normal"}, {-1, "normal"}};
    for (auto [state, name] : states)
        EXPECT_STREQ(CGameStateCompanions::GetPetTalkStateName(state), name);
}

} // namespace
