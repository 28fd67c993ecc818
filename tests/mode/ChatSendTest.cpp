// Chat lines on their way to the server: the byte images of every packet kind, the repeat guard,
// the spam guard's ban, "TOO FAST", doubled endings and the escalation, the prayer, whispers to
// oneself and over-long names, emotions, the chat-prohibited state and whole-character copies.
#include "ChatFixture.h"
#include "mode/game/chat/ChatSender.h"
#include "state/GameStateLevels.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateWindows.h"

#include <functional>

namespace {

using nettest::Wire;
using Bytes = std::vector<uint8_t>;

// Packet kinds differ in whether their text ends with a zero byte, so each expected image states
// which it wants: typed public, party and guild lines go without it, battle, clan, whisper and
// notice texts with it.
Bytes Text(const std::string& s, bool terminated) {
    Bytes b(s.begin(), s.end());
    if (terminated)
        b.push_back(0);
    return b;
}

// Drives a CChatSender whose host is the fixture itself, so a test describes the player by setting
// the fixture's public fields. The sender keeps its repeat and spam history for the length of a
// test; where a clean history matters, the tests build another sender on the same host.
class ChatSend : public ChatTest {
  protected:
    CChatSender sender{*this};
    // Picks out of the window spy the texts of message 1 sent with 255 as its second argument. The
    // spy's list grows during a test, so counts are cumulative unless spy.m_sent is cleared.
    std::vector<std::string> RedLines() const {
        std::vector<std::string> out;
        for (const auto& s : spy.m_sent)
            if (s.msg == 1 && s.b == 255)
                out.emplace_back(reinterpret_cast<const char*>(s.a));
        return out;
    }
    /// Types and sends a public line, then moves the clock.
    std::vector<Bytes> Say(const std::string& text, uint32_t thenMs = 0) {
        Type(text);
        sender.SendPublicChat();
        // The clock moves only after the send, so thenMs is the gap before the next line.
        Advance(thenMs);
        return TakeSent();
    }
    // The account number must match the one the fixture gives the player in SetUp.
    static Bytes BanPacket() { return Wire().U16(0x0149).U32(2000001).U8(2).U16(10).bytes; }
};

TEST_F(ChatSend, EveryLineKindAsBytes) {
    struct Case {
        const char* name;
        std::string input;
        std::function<void(CChatSender&)> send;
        // The length field counts its own four header bytes. "Aldric : hi all" has 15, giving 19,
        // or 20 with a zero byte. A whisper adds a 24-byte name field: 4 + 24 + 5 = 33. Notice 5
        // puts "blue" before the text and no speaker name: 4 + 8 + 1 = 13. The empty header is the
        // exception: it says 2 although four bytes go out.
        Bytes expected;
    } cases[] = {
        {"public", "hi all", [](CChatSender& s) { s.SendPublicChat(); },
         Wire().U16(0x00F3).U16(4 + 15).Raw(Text("Aldric : hi all", false)).bytes},
        {"party", "hi all", [](CChatSender& s) { s.SendPartyChat(); },
         Wire().U16(0x0108).U16(19).Raw(Text("Aldric : hi all", false)).bytes},
        {"guild", "hi all", [](CChatSender& s) { s.SendGuildChat(); },
         Wire().U16(0x017E).U16(19).Raw(Text("Aldric : hi all", false)).bytes},
        {"battle", "hi all", [](CChatSender& s) { s.SendBattleChat(); },
         Wire().U16(0x02DB).U16(20).Raw(Text("Aldric : hi all", true)).bytes},
        {"clan", "hi all", [](CChatSender& s) { s.SendClanChat(); },
         Wire().U16(0x098D).U16(20).Raw(Text("Aldric : hi all", true)).bytes},
        {"whisper", "psst", [](CChatSender& s) { s.SendWhisper("Mira"); },
         Wire().U16(0x0096).U16(28 + 5).Text("Mira", 24).Raw(Text("psst", true)).bytes},
        {"notice 0", "hear", [](CChatSender& s) { s.SendNotice(0); },
         Wire().U16(0x0099).U16(4 + 12 + 1).Raw(Text("Aldric: hear", true)).bytes},
        {"notice 3", "hear", [](CChatSender& s) { s.SendNotice(3); },
         Wire().U16(0x019C).U16(9).Raw(Text("hear", true)).bytes},
        {"notice 5", "hear", [](CChatSender& s) { s.SendNotice(5); },
         Wire().U16(0x019C).U16(13).Raw(Text("bluehear", true)).bytes},
        {"emotion", "", [](CChatSender& s) { s.RequestEmotion(14); }, Wire().U16(0x00BF).U8(14).bytes},
        {"text command", "", [](CChatSender& s) { s.SendTextCommand("LEVEL"); },
         Wire().U16(0x09CE).Text("LEVEL", 100).bytes},
        {"empty header", "", [](CChatSender& s) { s.SendEmptyChatHeader(); }, {0xF3, 0x00, 0x02, 0x00}},
    };
    // Without a guild id and clan membership the guild and clan rows would send nothing, as the
    // next test shows.
    guildId = 7;
    clanMember = true;
    for (const Case& c : cases) {
        // Several rows send the same "hi all", so a shared sender could refuse the third as a
        // repeat.
        CChatSender fresh(*this);
        Type(c.input);
        c.send(fresh);
        const auto sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0], c.expected) << c.name;
        EXPECT_EQ(g_windowMgr.GetLastChatInput(), "") << c.name;
    }
}

// Also pins down what becomes of the typed text. A missing right or an over-long whisper name
// leaves it in the input, while a whisper to oneself or an unknown notice form uses it up.
TEST_F(ChatSend, NothingGoesOutWithoutTextOrRight) {
    struct Case {
        const char* name;
        std::string input;
        // Rows receive the test as well as the sender, so that one can change the player's state
        // around its call.
        std::function<void(ChatSend&, CChatSender&)> send;
        std::string inputAfter;
    } cases[] = {
        {"empty public", "", [](ChatSend&, CChatSender& s) { s.SendPublicChat(); }, ""},
        {"chat prohibited", "hi",
         [](ChatSend& t, CChatSender& s) {
             t.statuses.insert(107);
             s.SendPublicChat();
             // The status has to go again, or the later rows would be refused for it and not for
             // their own reason.
             t.statuses.clear();
         },
         "hi"},
        {"guild without guild", "hi", [](ChatSend&, CChatSender& s) { s.SendGuildChat(); }, "hi"},
        {"clan without clan", "hi", [](ChatSend&, CChatSender& s) { s.SendClanChat(); }, "hi"},
        {"empty notice", "", [](ChatSend&, CChatSender& s) { s.SendNotice(2); }, ""},
        {"notice out of forms", "hi", [](ChatSend&, CChatSender& s) { s.SendNotice(6); }, ""},
        {"whisper to oneself", "hi", [](ChatSend&, CChatSender& s) { s.SendWhisper("Aldric"); }, ""},
        // 24 bytes would be cut to 23 in the name field: another character's name.
        {"whisper name of 24 bytes", "hi",
         [](ChatSend&, CChatSender& s) { s.SendWhisper("ABCDEFGHIJKLMNOPQRSTUVWX"); }, "hi"},
        {"emotion past the list", "", [](ChatSend&, CChatSender& s) { s.RequestEmotion(93); }, ""},
        {"negative emotion", "", [](ChatSend&, CChatSender& s) { s.RequestEmotion(-1); }, ""},
        {"text command without text", "", [](ChatSend&, CChatSender& s) { s.SendTextCommand(nullptr); }, ""},
    };
    for (const Case& c : cases) {
        CChatSender fresh(*this);
        Type(c.input);
        c.send(*this, fresh);
        EXPECT_TRUE(TakeSent().empty()) << c.name;
        EXPECT_EQ(g_windowMgr.GetLastChatInput(), c.inputAfter) << c.name;
    }
}

TEST_F(ChatSend, TheThirdEqualLineIsRefusedAndAnotherResets) {
    EXPECT_EQ(Say("good day", 1000).size(), 1u);
    EXPECT_EQ(Say("good day", 1000).size(), 1u);
    EXPECT_TRUE(Say("good day", 1000).empty()) << "third in a row";
    // The fixture's message table names each text after its id, so this is message 49.
    EXPECT_EQ(RedLines(), std::vector<std::string>{"m49"});
    EXPECT_EQ(g_windowMgr.GetLastChatInput(), "");
    EXPECT_EQ(Say("other", 40000).size(), 1u);
    EXPECT_EQ(Say("good day", 40000).size(), 1u) << "a different text reset the count";
    // The clan line checks only equal texts, and so does the whisper's count.
    clanMember = true;
    Type("good day");
    // The public "good day" just before was the first in a new row and this is the second. The
    // clan line after it is the third equal text on this sender, and it is refused.
    sender.SendClanChat();
    EXPECT_EQ(TakeSent().size(), 1u);
    Type("good day");
    sender.SendClanChat();
    EXPECT_TRUE(TakeSent().empty());
    // One refusal from the public line above and one from the clan line.
    EXPECT_EQ(RedLines().size(), 2u);
}

// The lines all differ, which keeps the repeat guard out of it. With 1000 ms between them the
// tenth comes 9000 ms after the first, and the ban packet goes out ahead of that line.
TEST_F(ChatSend, TenLinesInTenSecondsBanTheSpeakerAndStillSend) {
    for (int i = 0; i < 9; ++i) {
        const auto sent = Say("line number " + std::to_string(i), 1000);
        ASSERT_EQ(sent.size(), 1u) << i;
        EXPECT_EQ(sent[0][0], 0xF3);
    }
    const auto sent = Say("line number 9");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], BanPacket());
    EXPECT_EQ(sent[1][0], 0xF3);
    // An administrator account is never banned.
    g_adminAids = {2000001};
    CChatSender admin(*this);
    for (int i = 0; i < 10; ++i)
        Type("again " + std::to_string(i)), admin.SendPublicChat(), Advance(500);
    for (const Bytes& p : TakeSent())
        EXPECT_EQ(p[0], 0xF3);
    // The list is global and TearDown does not touch it, so the test empties it itself.
    g_adminAids.clear();
}

// Gaps of 2000 ms spread the ten lines over 18 seconds, too slow for the ten-second rule, so the
// ban here can only come from the rule for long lines.
TEST_F(ChatSend, TenLongLinesInThirtySecondsAreTooFast) {
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(Say("a rather long line of text " + std::to_string(i), 2000).size(), 1u);
    const auto sent = Say("a rather long line of text 9");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], BanPacket());
    ASSERT_FALSE(spy.m_chatLines.empty());
    EXPECT_EQ(spy.m_chatLines.back(), "TOO FAST CHATTING!");
    EXPECT_EQ(spy.m_sent.back().b, 0x6E96FF);
    // One short line among the ten keeps it quiet.
    CChatSender other(*this);
    spy.m_chatLines.clear();
    for (int i = 0; i < 10; ++i) {
        Type(i == 4 ? std::string("short") : "another long line of text " + std::to_string(i));
        other.SendPublicChat();
        Advance(2000);
    }
    for (const Bytes& p : TakeSent())
        EXPECT_EQ(p[0], 0xF3);
    EXPECT_TRUE(spy.m_chatLines.empty());
}

// Neighbouring lines are never equal, so the plain repeat guard stays quiet. The third line raises
// the stage to 1 and the fourth to 2; the fifth sends one extra packet ahead of itself and puts
// the stage back to 0.
TEST_F(ChatSend, DoubledEndingsCountAsRepeatsAndEscalate) {
    const std::string lines[] = {"buy potions", "buy potionss", "buy potions", "buy potionsss",
                                 "buy potionss"};
    const int stages[] = {0, 0, 1, 2, 0};
    for (int i = 0; i < 5; ++i) {
        const auto sent = Say(lines[i], 1000);
        ASSERT_FALSE(sent.empty()) << i;
        EXPECT_EQ(sent.back()[0], 0xF3) << "every line is still sent";
        EXPECT_EQ(sender.m_spamStage, stages[i]) << i;
        EXPECT_EQ(sent.size(), i == 4 ? 2u : 1u) << i;
    }
    // Short texts (six bytes or fewer) are never counted.
    CChatSender other(*this);
    // Six and five bytes in turn, differing only at the end, at the limit below which nothing is
    // counted.
    for (int i = 0; i < 6; ++i)
        Type(i % 2 ? "hello" : "hello!"), other.SendPublicChat(), Advance(1000);
    EXPECT_EQ(other.m_spamStage, 0);
}

TEST_F(ChatSend, ThePrayerOfASuperNovice) {
    struct Case {
        int job, baseLevel, state;
        bool prayer, levelLine;
    } cases[] = {
        {23, 50, 0, true, false},    // the first set below its highest level
        {4190, 50, 0, true, false},  // the expanded set
        {23, 99, 0, false, true},    // at the highest level the chat says so
        {4190, 175, 0, false, true}, //
        {23, 50, 3, false, false},   // action state 3
        {1, 50, 0, false, false},    // no super novice
    };
    // Entry 0 is the limit for the job 23 rows and entry 2 for the job 4190 rows, so level 99 ends
    // the prayer for the first and 175 for the second.
    g_levelState.m_maxLevelTable[0] = 99;
    g_levelState.m_maxLevelTable[2] = 175;
    for (const Case& c : cases) {
        CChatSender s(*this);
        g_playerState.m_job = c.job;
        g_playerState.m_baseLevel = c.baseLevel;
        playerState = c.state;
        // RedLines reads the whole spy list, so a level line from an earlier row would be counted
        // again.
        spy.m_sent.clear();
        // Ten lines over 13.5 s; the eighth and the tenth are the prayer's first and last words.
        for (int i = 0; i < 10; ++i) {
            // The line between the two is plain "word 8", and the prayer is still expected. Gaps
            // of 1500 ms keep ten lines from falling within ten seconds, so no ban gets in the
            // way.
            Type(i == 7 ? "Guardian angel," : i == 9 ? "and help me out!" : "word " + std::to_string(i));
            s.SendPublicChat();
            Advance(1500);
        }
        int prayers = 0;
        for (const Bytes& p : TakeSent())
            prayers += p == Bytes{0xED, 0x01};
        EXPECT_EQ(prayers, c.prayer ? 1 : 0) << c.job << " " << c.baseLevel;
        // The level text must be the only red line of the row, and appear once.
        EXPECT_EQ(RedLines() == std::vector<std::string>{"m2015"}, c.levelLine) << c.job;
    }
}

TEST_F(ChatSend, WhispersAreBoundedAndRemembered) {
    // 222 bytes are kept of a longer input: the text is then too long to send.
    Type(std::string(300, 'w'));
    sender.SendWhisper("Mira");
    EXPECT_TRUE(TakeSent().empty());
    // The shortened text and the name are remembered even though nothing was sent.
    EXPECT_EQ(sender.m_lastWhisperText.size(), 222u);
    EXPECT_EQ(sender.m_lastWhisperName, "Mira");
    EXPECT_EQ(g_windowMgr.GetLastChatInput(), "");
    Type(std::string(220, 'w'));
    sender.SendWhisper("Mira");
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // The 28 bytes are packet id, length and name field; the rest is 220 letters and the zero
    // byte.
    EXPECT_EQ(sent[0].size(), 28u + 221u);
    // The away greetings bypass the repeat guard while the automatic messages run.
    g_windowState.m_autoMessageOn = 1;
    for (int i = 0; i < 3; ++i) {
        Type("(Hi) away");
        sender.SendWhisper("Mira");
    }
    // Three equal whispers in a row all go out, where the third would otherwise be refused.
    EXPECT_EQ(TakeSent().size(), 3u);
}

TEST_F(ChatSend, CopiesKeepWholeCharacters) {
    // "a" and 150 two-byte characters: 246 bytes would split the 123rd character.
    const std::string ga = plat::codepage::K("가");
    std::string input = "a";
    for (int i = 0; i < 150; ++i)
        input += ga;
    Type(input);
    sender.SendPublicChat();
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // One byte for "a" and 122 whole characters make 1 + 244 = 245. Byte 246 would be the first
    // half of the next character, so it is dropped.
    const std::string expected = "Aldric : " + input.substr(0, 245);
    EXPECT_EQ(sent[0], Wire().U16(0x00F3).U16(4 + expected.size()).Raw(Text(expected, false)).bytes);
}

TEST_F(ChatSend, BannedWordsAreMaskedAndStoredBack) {
    { std::ofstream("data/manner.txt", std::ios::binary) << "gloom\r\n"; }
    // The stream above is closed at the end of its block, so the file is complete before it is
    // read.
    ASSERT_TRUE(g_wordFilter.Load("manner.txt"));
    Type("such gloom here");
    sender.SendPartyChat();
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // Each letter of "gloom" becomes one star, so the length stays 9 for the name part plus 15 for
    // the text.
    EXPECT_EQ(sent[0], Wire().U16(0x0108).U16(4 + 24).Raw(Text("Aldric : such ***** here", false)).bytes);
    EXPECT_EQ(sender.m_lastChatText, "such ***** here");
}

TEST_F(ChatSend, EmotionsWaitForTheAnswerAndTwoAndAHalfSeconds) {
    sender.RequestEmotion(3);
    EXPECT_EQ(TakeSent().size(), 1u);
    Advance(3000);
    sender.RequestEmotion(3);
    EXPECT_TRUE(TakeSent().empty()) << "no answer yet";
    sender.OnEmotionAnswer();
    // Goes out at once: the 2500 ms run from the last emotion sent, 3000 ms ago, and neither the
    // refused request nor the late answer restarted them.
    sender.RequestEmotion(4);
    EXPECT_EQ(TakeSent().size(), 1u);
    sender.OnEmotionAnswer();
    Advance(2500);
    sender.RequestEmotion(5);
    EXPECT_TRUE(TakeSent().empty()) << "2500 ms are not more than 2500 ms";
    Advance(1);
    sender.RequestEmotion(5);
    EXPECT_EQ(TakeSent(), std::vector<Bytes>{Wire().U16(0x00BF).U8(5).bytes});
}

TEST_F(ChatSend, ShoutLinesComeFromTheirFile) {
    {
        std::ofstream f("data/DC_scream.txt", std::ios::binary);
        f << "header\r\n";
        // With 120 lines after the header, any number from 1 to 114 finds a line.
        for (int i = 1; i <= 120; ++i)
            f << "\tyell " << i << "\r\n";
    }
    // The line drawn is rand() % 114 + 1 of the file's lines after its first carriage return.
    plat::SeedRandom(5);
    const int line = plat::Random() % 114 + 1;
    // Seeding again makes the sender draw the same number that was just predicted.
    plat::SeedRandom(5);
    Type("left alone");
    sender.SendShoutLine(0);
    // The home service stores the letters mirrored: "yell" reads "bvoo".
    const std::string expected = "Aldric : bvoo " + std::to_string(line);
    // Unlike a typed public line with the same packet id, a shout line ends with a zero byte,
    // hence the extra 1. The leading tab is gone, the digits are unchanged, and the typed text is
    // not sent.
    EXPECT_EQ(
        TakeSent(),
        std::vector<Bytes>{Wire().U16(0x00F3).U16(4 + expected.size() + 1).Raw(Text(expected, true)).bytes});
    EXPECT_EQ(g_windowMgr.GetLastChatInput(), "");
    sender.SendShoutLine(1); // no such file
    EXPECT_TRUE(TakeSent().empty());
}

} // namespace
