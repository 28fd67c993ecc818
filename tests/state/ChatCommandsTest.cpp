// Typed chat lines to command codes, free-text positions and argument texts; the word table; the
// text checks of inputs; the greeting of all friends; the emotion shortcuts and emotion words.
#include "SocialFixture.h"

#include "app/ClientInfo.h"
#include "platform/registry/Registry.h"
#include "state/GameStateChat.h"
#include "state/GameStateData.h"
#include "state/GameStateOptions.h"
#include "state/GameStateParty.h"
#include "ui/manager/UIWindowMgr.h"

namespace {

// Feeds typed lines and words to g_chatState and compares what comes back with tables of expected
// results. The chat state, the service type and the message texts are shared globals, so the
// fixture rebuilds the command tables before each test and puts the service type back to 0 after
// it. Code 3 is the answer to a command nobody knows, code 0 the answer to plain chat.
class ChatCommands : public SocialTest {
  protected:
    void SetUp() override {
        SocialTest::SetUp();
        g_serverType = 0;
        // The service type has to be set first, because the tables are built for it: type 0 gives
        // 299 words and type 3 only 295.
        g_chatState.InitClientCommands();
    }
    void TearDown() override {
        g_serverType = 0;
        SocialTest::TearDown();
    }
};

TEST_F(ChatCommands, LinesToCodesPositionsAndTexts) {
    // The position is the parser's return value, counted in bytes. "/B hello" gives 3, the offset
    // of the "h". The Korean word gives 8: one slash, three syllables of two bytes each and one
    // blank. Commands that take their arguments through texts give -1. How words are joined
    // depends on the command: "/item" puts single blanks between them, "/red" also leaves one at
    // the end, and "/mm" with only one coordinate drops it and answers "0" for both.
    struct Case {
        std::string line;
        int code, position;
        std::array<std::string, 3> texts;
    } cases[] = {
        {"/B hello", 1, 3, {}},
        {"/b    hello", 1, 6, {}},
        {K("/파란말") + " hi", 102, 8, {}},
        {"hello there", 0, 0, {}},
        {" /b hello", 0, 0, {}}, // a blank before the command: plain chat
        {"/gc", 3, -1, {}},      // alone it is no guild chat, and the table has no "/gc"
        {"/gc hello all", 57, -1, {"hello all"}},
        {"/ex", 15, -1, {}},
        {"/ex Tomas", 18, -1, {"Tomas"}},
        {"/mm velmor 10 20", 49, -1, {"velmor", "10", "20"}},
        {"/mm velmor 10", 49, -1, {"velmor", "0", "0"}},
        {"/deal Mira", 25, -1, {"Mira"}},
        {"/deal Mira Lee", 3, -1, {}}, // the word count does not fit; "/deal" is no table word
        {"/item Healing  Draught", 48, -1, {"Healing Draught"}},
        {"/red a b", 20, -1, {"a b "}},
        {"/shift a b c d e", 96, -1, {"a", "b", "c"}}, // words past the third have no place
        {"/showname", 108, 0, {}},
        {"/web velmeria.example", 208, 0, {"velmeria.example"}},
        {"/navi velmor 10", 209, -1, {"velmor", "10"}},
        {"/navi velmor", 3, -1, {}},
        {"/setcamera 1 2 3", 228, -1, {"1", "2", "3"}},
        {"/setcamera 1 2", 228, -1, {"1", "2"}},
        {"/cmt 1 2 3", 63, -1, {"1", "2", "3"}},
        {"/invite Mira Lee", 184, -1, {"Mira Lee"}},
        {"/v 50", 12, -1, {"50"}},
        {"/STAND", 21, -1, {}},
        {"/help", 14, -1, {}},
        {K("/ㅈ"), 6, -1, {}},
        {"/rlQma", 3, -1, {}}, // lower-cased before the lookup, so never matched
        {"/goldpc", 219, -1, {}},
        {"/nosuchword", 3, -1, {}},
        {"", 3, -1, {}},
    };
    for (const Case& c : cases) {
        // No command has the code -99, so a parser that leaves the code untouched fails. The texts
        // are new in each round, so arguments of one line cannot satisfy the next.
        int code = -99;
        std::array<std::string, 3> texts;
        EXPECT_EQ(g_chatState.ParseChatCommand(c.line.c_str(), &code, texts), c.position) << c.line;
        EXPECT_EQ(code, c.code) << c.line;
        EXPECT_EQ(texts, c.texts) << c.line;
    }
    int code = 0;
    std::array<std::string, 3> texts;
    // A null line is accepted and answered like the empty one. The code starts at 0 here, so the 3
    // must have been written by the parser.
    EXPECT_EQ(g_chatState.ParseChatCommand(nullptr, &code, texts), -1);
    EXPECT_EQ(code, 3);
}

TEST_F(ChatCommands, CommandsWithSideEffects) {
    int code = 0;
    std::array<std::string, 3> texts;
    // The code is still given without a name, and the hint reaches the chat through the window
    // manager. The check follows at once, since the next command overwrites m_lastChatInput.
    EXPECT_EQ(g_chatState.ParseChatCommand("/invite", &code, texts), -1);
    EXPECT_EQ(code, 184);
    EXPECT_EQ(g_windowMgr.m_lastChatInput, GetMsgString(2532)) << "no name to invite";
    EXPECT_EQ(g_chatState.ParseChatCommand("/guildinvite", &code, texts), -1);
    EXPECT_EQ(g_windowMgr.m_lastChatInput, GetMsgString(2533));

    // The first word alone goes into the texts, while the chat input receives all the words, each
    // followed by a blank.
    EXPECT_EQ(g_chatState.ParseChatCommand("/hi dear friends", &code, texts), -1);
    EXPECT_EQ(code, 151);
    EXPECT_EQ(texts[0], "dear");
    EXPECT_EQ(g_windowMgr.m_lastChatInput, "dear friends ");

    EXPECT_EQ(g_chatState.ParseChatCommand("/luk+ 5", &code, texts), 0);
    EXPECT_EQ(code, 137);
    EXPECT_TRUE(mode.m_msgs.empty()) << "typed raises wait in the game mode's queue, not in a message";
}

TEST_F(ChatCommands, TheWordTableAnswersTheFirstAddedOfEqualWords) {
    EXPECT_EQ(g_chatState.m_chatCommandTable.size(), 299u);
    EXPECT_EQ(g_chatState.GetChatCommandCode("/help"), 14);
    EXPECT_EQ(g_chatState.GetChatCommandCode(K("/ㅈ")), 6);
    EXPECT_EQ(g_chatState.GetChatCommandCode("/noshift"), 105);
    // This lookup compares letter case. Typed lines such as "/STAND" match only because
    // ParseChatCommand lowers them before asking.
    EXPECT_EQ(g_chatState.GetChatCommandCode("/Help"), 3);
    g_serverType = 3;
    // Building the tables again replaces the old words. If they were appended, the size would be
    // 299 + 295 = 594.
    g_chatState.InitClientCommands();
    EXPECT_EQ(g_chatState.m_chatCommandTable.size(), 295u);
    EXPECT_EQ(g_chatState.GetChatCommandCode("/noshift"), 3);
    EXPECT_EQ(g_chatState.GetChatCommandCode("/nc"), 3);
    EXPECT_EQ(g_chatState.m_commandListTable.size(), 19u);
    EXPECT_EQ(g_optionState.m_windowHotKeyTable.size(), 17u);
    EXPECT_EQ(g_optionState.m_windowHotKeyTexts.back(), "Alt + J");
}

TEST_F(ChatCommands, TextChecksOfInputs) {
    // An empty text counts as having a blank at its edge, so a caller that refuses edge blanks
    // refuses empty input too. The ASCII check looks only at the byte range, so the tab and 0x7F
    // pass it and are caught by the forbidden check instead. Korean text is not forbidden, only
    // not ASCII.
    struct Case {
        std::string text;
        bool forbidden, ascii, edgeBlank;
    } cases[] = {
        {"", false, true, true},          {"Mira", false, true, false},  {" Mira", false, true, true},
        {"Mira ", false, true, true},     {"Mi\tra", true, true, false}, {"Mi\x7Fra", true, true, false},
        {K("미라"), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CGameStateChat::HasForbiddenChar(c.text), c.forbidden) << c.text;
        EXPECT_EQ(CGameStateChat::IsAsciiText(c.text.c_str()), c.ascii) << c.text;
        EXPECT_EQ(CGameStateChat::HasEdgeBlank(c.text), c.edgeBlank) << c.text;
    }
}

TEST_F(ChatCommands, GreetingsGoToEveryFriendAndTheWaitingCountStopsAt40) {
    CPartyMemberInfo a, b;
    a.m_strName = "Mira";
    b.m_strName = "Tomas";
    g_partyState.m_friendList = {a, b};
    // Null selects the default greeting; a given text is put after "(Hi) " instead.
    g_chatState.GreetFriends(nullptr);
    EXPECT_EQ(g_windowMgr.m_lastChatInput, "(Hi) *^_^*");
    ASSERT_EQ(mode.Args(11).size(), 2u);
    // The argument is a pointer read after GreetFriends has returned, so it has to point to
    // storage that outlives the call.
    EXPECT_STREQ(reinterpret_cast<const char*>(mode.Args(11)[1]), "Tomas");
    EXPECT_EQ(g_chatState.m_whispersAwaitingResult, 2);
    // Two friends would raise 39 to 41, so the result shows the limit of 40 at work.
    g_chatState.m_whispersAwaitingResult = 39;
    g_chatState.GreetFriends("all");
    EXPECT_EQ(g_windowMgr.m_lastChatInput, "(Hi) all");
    EXPECT_EQ(g_chatState.m_whispersAwaitingResult, 40);
}

// Adds a client folder and a settings store of its own to the chat fixture, so that the shortcut
// list can be built from known values. The global setup key is saved in SetUp and put back in
// TearDown.
class Emotions : public ChatCommands {
  protected:
    void SetUp() override {
        ChatCommands::SetUp();
        EnterClientFolder();
        std::filesystem::create_directories(m_dir / "home");
        plat::Registry::SetFolder((m_dir / "home").string());
        m_setupKey = g_setupKey;
        g_setupKey = "Software\\Quorvix Soft\\Velmeria";
    }
    void TearDown() override {
        g_setupKey = m_setupKey;
        ChatCommands::TearDown();
    }
    std::string m_setupKey;
};

TEST_F(Emotions, ShortcutsComeFromTheSettingsAndHomeWordsFollowTheService) {
    // A service whose message 547 is another word than the home table's.
    std::string table;
    // The place in the file is the message number, so every line up to the last one needed, 554,
    // must exist. Places 0 to 3 take messages 544 to 547 and places 4 to 9 take 549 to 554.
    for (int id = 0; id < 560; ++id)
        table += (id == 547   ? std::string("/heart")
                  : id == 544 ? std::string("/!")
                  : id == 550 ? K("/아하")
                              : "m" + std::to_string(id)) +
                 "#\r\n";
    WriteAll("data/msgStringTable.txt", table);
    // The messages must be loaded before InitEmotionCommands, which takes the defaults of the ten
    // places from them.
    LoadMsgStringTable();
    {
        plat::Registry key;
        ASSERT_TRUE(key.Create(plat::Registry::LocalMachine, g_setupKey + "\\ShortCutList\\"));
        // The value name is the place in the list. Places without a value, such as 1 and 9, keep
        // their message.
        key.SetString("0", "/?");
        key.SetString("3", K("/하트"));
        key.SetString("5", "");
        key.SetString("7", std::string(60, 'x'));
        key.Close();
    }
    g_chatState.InitEmotionCommands();
    const auto& s = g_chatState.m_shortCutList;
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s[0], "/?") << "compared only with the default of its own place";
    EXPECT_EQ(s[1], "m545");
    EXPECT_EQ(s[3], "/heart") << "the home word becomes the service's";
    EXPECT_EQ(s[5], K("/아하")) << "an empty value keeps the default";
    EXPECT_EQ(s[7], std::string(49, 'x')) << "at most 50 bytes with the zero";
    EXPECT_EQ(s[9], "m554");
}

TEST_F(Emotions, WithoutTheSettingsKeyTheDefaultsStay) {
    g_chatState.InitEmotionCommands();
    ASSERT_EQ(g_chatState.m_shortCutList.size(), 10u);
    EXPECT_EQ(g_chatState.m_shortCutList[4], GetMsgString(549)) << "message 548 is not among them";
}

TEST_F(Emotions, EmotionWordsAreAskedInLowerCase) {
    // The script compares exactly, so "/HEART to you" can only succeed if the first word is cut
    // out and lowered before the call. The answer -1 means no emotion.
    Scripts("function ReqEmotionByMsgStr(w) if w == '/heart' then return 3 end return -1 end\n");
    EXPECT_TRUE(g_chatState.IsEmotionCommand("/HEART to you"));
    EXPECT_FALSE(g_chatState.IsEmotionCommand("/other"));
    EXPECT_FALSE(g_chatState.IsEmotionCommand("   "));
    EXPECT_FALSE(g_chatState.IsEmotionCommand(nullptr));
    // A "//" ends the words as it does for the command parser: the word asked is "/heart".
    EXPECT_TRUE(g_chatState.IsEmotionCommand("/heart//a remark"));
    // Without a script the question is answered with no, and no message box may appear.
    g_dataState.m_luaScript.reset();
    EXPECT_FALSE(g_chatState.IsEmotionCommand("/heart"));
    EXPECT_TRUE(boxes.empty());
}

} // namespace
