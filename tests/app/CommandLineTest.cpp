/*
 * Parses literal command lines with ParseCommandLine and compares the startup globals it sets, and
 * the config file name it returns, with expected values. Those globals belong to the whole
 * process, so the parsing tests call ResetStartupState before they parse and again at the end,
 * leaving nothing for the next test. The last test is a plain table of service and server numbers
 * and needs no reset.
 */
#include "app/WinMain.h"
#include "replay/ReplayMgr.h"

#include <gtest/gtest.h>

namespace {
// Rows are filled by position, so the order of these fields must match the table.
struct Case {
    const char* line;
    bool replay;
    // Starts at the fourth word and runs to the end, blanks included ("Dev pc"), but keeps at most
    // 23 characters, as the account does.
    const char* edition;
    // Needs the blank after the account: "-t:abc user " counts, "-t:abc user" does not.
    bool launcher;
    const char* token;
    const char* account;
    bool pc;
    // Keeps the default when no usable name follows "/account:". A tab ends the name, and the
    // 15-character one is refused.
    const char* config;
    bool accountGiven;
};
} // namespace

TEST(CommandLine, Cases) {
    const Case cases[] = {
        {"", false, "", false, "", "", false, "clientinfo.xml", false},
        {"Replay", true, "", false, "", "", false, "clientinfo.xml", false},
        {"Replay -t:abc user 1 Dev", true, "", false, "", "", false, "clientinfo.xml", false},
        {"4xk6", false, "Dev", false, "", "", false, "clientinfo.xml", false},
        {"4xk6 -t:abc user 1 Gold", false, "Gold", true, "abc", "user", false, "clientinfo.xml", false},
        {"-t:abc user 1 Dev", false, "Dev", true, "abc", "user", false, "clientinfo.xml", false},
        {"-t:abc user 1 Dev pc", false, "Dev pc", true, "abc", "user", true, "clientinfo.xml", false},
        {"-t:abc user", false, "", false, "", "", false, "clientinfo.xml", false}, // no second blank
        {"-t:abc user ", false, "", true, "abc", "user", false, "clientinfo.xml", false},
        {"/account:my.xml pc", false, "", false, "", "", true, "my.xml", true},
        {"/account:my.xml\tx", false, "", false, "", "", false, "my.xml", true},
        {"/account:fifteen_chars.x", false, "", false, "", "", false, "clientinfo.xml", false},
        {"/account:", false, "", false, "", "", false, "clientinfo.xml", false},
        {"C:/topcat/game", false, "", false, "", "", true, "clientinfo.xml", false}, // "pc" inside a path
        {"-t:"
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
         " averyveryverylongaccountname12 1 an-edition-word-longer-than-23",
         false, "an-edition-word-longer-", true, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "averyveryverylongaccoun",
         false, "clientinfo.xml", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Without this, a flag set by one row would still be set for the next.
        ResetStartupState();
        CommandLine cl = ParseCommandLine(c.line);
        EXPECT_EQ(g_isReplay, c.replay);
        EXPECT_EQ(g_edition, c.edition);
        EXPECT_EQ(g_launcherLogin, c.launcher);
        EXPECT_EQ(g_launcherToken, c.token);
        EXPECT_EQ(g_launcherAccount, c.account);
        EXPECT_EQ(g_pcStart, c.pc);
        EXPECT_EQ(cl.configFile, c.config);
        EXPECT_EQ(g_accountFileGiven, c.accountGiven);
    }
    ResetStartupState();
}

TEST(CommandLine, LongTokenKeepsItsFirst499Characters) {
    ResetStartupState();
    std::string token(600, 'k');
    ParseCommandLine("-t:" + token + " user 1 Dev");
    EXPECT_EQ(g_launcherToken, std::string(499, 'k'));
    // The cut token must not shift the words after it.
    EXPECT_EQ(g_launcherAccount, "user");
    ResetStartupState();
}

TEST(CommandLine, ReplaySetsTheReplayManagersState) {
    ResetStartupState();
    // Any value other than 1 would do; it proves that the parse wrote the state.
    CReplayMgr::GetInstance()->SetState(7);
    ParseCommandLine("Replay");
    EXPECT_EQ(CReplayMgr::GetInstance()->state, 1);
    ResetStartupState();
}

TEST(LoginStartState, Table) {
    struct Row {
        int service, server, state;
    } rows[] = {{0, 0, 0}, {0, 5, 0}, {4, 1, 1}, {8, 0, 1},  {9, 2, 1}, {12, 0, 1}, {6, 0, 1}, {6, 5, 2},
                {6, 1, 0}, {2, 1, 2}, {3, 0, 2}, {19, 2, 2}, {1, 0, 2}, {1, 5, 2},  {1, 1, 0}, {15, 2, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(ChooseLoginStartState(r.service, r.server), r.state) << r.service << "/" << r.server;
}
