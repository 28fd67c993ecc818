// Whispers in and their results, other actors' chat lines, broadcasts and the announcement
// balloons, from the loopback map server through the real pump.
#include "3dlib/Renderer.h"
#include "ChatWindowSetup.h"
#include "ChatWire.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "FeatureWire.h"
#include "LoginService.h"
#include "RealWindow.h"
#include "TestActor.h"
#include "ZonePacketFixture.h"
#include "actor/Pc.h"
#include "actor/Player.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "app/WinMain.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "data/tables/SkillQuery.h"
#include "data/tables/WordFilter.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/chat/ChatLog.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/chat/ModeChat.h"
#include "mode/game/packets/WhisperPackets.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateOptions.h"
#include "state/GameStateParty.h"
#include "state/GameStateWindows.h"
#include "state/GuildInfo.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UISigns.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/markup/TagCodec.h"
#include "ui/windows/core/UIEquipWnd.h"
#include "ui/windows/system/SmallPromptWnds.h"
#include "world/World.h"

#include <cstdlib>

namespace {

using namespace chatwire;

/// Keeps the last speech balloon text it is given (actor message 7).
class TalkingActor : public vel::test::TestActor {
  public:
    // The text is copied at once, so a test can read it after the sender's buffer has gone. The
    // call then goes on to TestActor, whose record of received messages another test here reads
    // for emotions.
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override {
        // A null text leaves the last balloon as it was. A test that expects silence, or a new
        // text, after an earlier line therefore clears `balloon` first.
        if (message == 7 && p1)
            balloon = reinterpret_cast<const char*>(p1);
        TestActor::SendMsg(sender, message, p1, p2, p3, p4);
    }
    std::string balloon;
};

/// A chat line as the window manager got it.
struct Line {
    // 1 is the line for the chat window, 19 the copy for the detached windows. A notice that goes
    // to both gives two entries, with the 19 right after its 1.
    int msg;
    std::string text;
    // The bytes stand in the reverse order of the hex digits in a broadcast's text: "toolFF0000"
    // is expected here as 0x0000FF.
    uint32_t colour;
    int channel;
    std::string name;
};

// Each test feeds packets with Receive and reads back what the handlers sent to the window manager
// spy, or the balloons and global state they changed. Much of that state is global, so a test that
// changes a switch, a table or the service type puts it back itself when TearDown does not.
class ChatPacketsTest : public ZonePacketTest {
  protected:
    // The base fixture goes first, since the name and options set here belong to the state it
    // prepares. "Aldric" is the player's own name, which the own-name whisper and the partner
    // notice depend on.
    void SetUp() override {
        ZonePacketTest::SetUp();
        g_characterState.m_charName = "Aldric";
        // The player turned off the whisper windows that open by themselves: the lines are the
        // chat's (a test that wants a whisper window registers one).
        g_optionState.m_isShowWhisperWnd = g_optionState.m_isShowWhisperWnd_Friend = 0;
        // The block list is a singleton that the whisper tests use through g_whisperBlockMgr. It
        // is made anew for each test, so a name blocked in one does not silence a whisper in the
        // next.
        CWhisperBlockMgr::CreateInstance();
    }
    // Undoes SetUp in reverse order, with the base fixture last. The guild list is global and
    // would otherwise carry its members into the next test, where a stranger of the same name
    // would read as a member.
    void TearDown() override {
        CWhisperBlockMgr::DestroyInstance();
        g_guildInfo.m_listMember.clear();
        ZonePacketTest::TearDown();
    }
    TalkingActor* Place(uint32_t id) { return PutActor<TalkingActor>(id, 1); }
    /// Messages 1 and 19 sent since the last call, and whether message 3 came before them.
    std::vector<Line> Lines(bool* opened = nullptr) {
        // Reads the spy's record in the order of sending and then empties it, so a second call
        // returns just what came in between. Tests also call it for that effect alone, to drop
        // lines they don't check.
        std::vector<Line> out;
        if (opened)
            *opened = false;
        for (const WindowMgrSpy::Sent& s : windowMgr.m_sent) {
            // `out.empty()` limits this to a message 3 sent before the first line; one that
            // follows a line does not count. With no line at all, a message 3 still sets the flag.
            if (s.msg == 3 && opened && out.empty())
                *opened = true;
            // `s.a` is tested for null only; the text itself comes from the copy the spy made,
            // because the pointer may be stale by now. `b` holds the colour, `c` the channel and
            // `extra` the name.
            if ((s.msg == 1 || s.msg == 19) && s.a)
                out.push_back({s.msg, s.text, static_cast<uint32_t>(s.b), static_cast<int>(s.c), s.extra});
        }
        // Both records go together, so neither keeps lines that this call has already handed out.
        windowMgr.m_sent.clear();
        windowMgr.m_chatLines.clear();
        return out;
    }
    /// The texts of message 1 only.
    std::vector<std::string> Texts() {
        // Goes through Lines, so it empties the record as well: the message 19 copies it leaves
        // out can't be read afterwards. A test that needs both kinds calls Lines instead.
        std::vector<std::string> out;
        for (const Line& l : Lines())
            if (l.msg == 1)
                out.push_back(l.text);
        return out;
    }
    // Only the name is filled in, as the whisper rules tested here tell a friend by name. The
    // entry goes straight into the global list, without a packet.
    static void AddFriend(const std::string& name) {
        CPartyMemberInfo f;
        f.m_strName = name;
        g_partyState.m_friendList.push_back(f);
    }
    static void AddGuildMember(const std::string& name) {
        CGuildMemberInfo m;
        m.m_strName = name;
        g_guildInfo.m_listMember.push_back(m);
    }
    /// Message strings with the given texts; every other id reads "m<id>".
    void SetTexts(const std::map<int, std::string>& texts) {
        // The table is written to the test's folder and loaded again at once. Call this before the
        // packets whose lines are expected, because the handlers look up the text while they run.
        folder.Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(kMsgStringCount - 1, texts));
        LoadMsgStringTable();
    }
    // Null means that there is no balloon or that it is of another type. `true` picks the second
    // balloon, which sits above the first when both are up.
    UITransBalloonText* Balloon(bool second) {
        return dynamic_cast<UITransBalloonText*>(second ? mode->m_noticeBalloon2.Get()
                                                        : mode->m_noticeBalloon.Get());
    }
    /// A link to a known item as another client writes it into a chat line.
    static std::string DraughtLink() {
        // The entry stays in the global item table after the return, so the caller erases 501 when
        // it is done. The link carries an encoded record and not the name, so the entry must exist
        // while the link is converted.
        ItemDescTable()[501].identifiedName = "Healing Draught";
        CItemRecord draught;
        draught.SetItemId(501);
        draught.m_isIdentified = 1;
        draught.m_count = 1;
        return "<ITEML>" + CTagCodec::EncodeItemLinkPayload(draught) + "</ITEML>";
    }
    // Puts the wrapped lines back together with nothing between them, so the comparison does not
    // depend on where the balloon breaks its text.
    static std::string Joined(const UITransBalloonText& balloon) {
        std::string out;
        for (const std::string& line : balloon.m_lines)
            out += line;
        return out;
    }
};

// The chat saving an administrator turns on goes on through map changes until it is turned off.
TEST_F(ChatPacketsTest, SavedChatGoesOnAfterAMapChange) {
    // 2000001 is the player's own account in this fixture. Listing it makes the player an
    // administrator, which the saving command needs.
    g_adminAids = {2000001};
    g_chatLog = ChatLogState();
    mode->SendMsg(modemsg::kRunChatCommand, 104, 0, 0); // "/autosavechat"
    ASSERT_EQ(g_cmdSwitches.chatAutoSave, 1);
    // The path is copied while the first map is up. Reading this same file at the end proves that
    // the second map went on with it and did not start another.
    const std::string path = g_chatLog.path;
    ASSERT_FALSE(path.empty());
    Receive({OwnChat("first map")});
    // To another map: the mode ends and another begins.
    mode->OnExit();
    Enter();
    Receive({OwnChat("second map")});
    std::vector<uint8_t> saved;
    ASSERT_TRUE(plat::fs::ReadFile(path, saved));
    const std::string text(saved.begin(), saved.end());
    EXPECT_NE(text.find("first map"), std::string::npos);
    EXPECT_NE(text.find("second map"), std::string::npos) << text;
    // The switch, the administrator list and the log state are globals that outlive the test; left
    // on, saving would go on in the tests that follow.
    g_cmdSwitches.chatAutoSave = 0;
    g_adminAids.clear();
    g_chatLog = ChatLogState();
}

// The order expected is block list, friend, guild member, stranger. The special flag gets past the
// block list and moves the line to channel 22. A name that only looks like a friend's or member's
// is shown as a stranger's, after a warning, and a whisper under the player's own name shows
// nothing.
TEST_F(ChatPacketsTest, AWhisperIsShownByTheFirstRuleThatHolds) {
    AddFriend("Mirabelle");
    // Begins with a capital i, while the look-alike whisper "llsebeth" begins with a small L. The
    // two differ by one letter that many fonts draw alike; "Ilkavorn" and "llkavorn" do the same
    // for the guild.
    AddFriend("Ilsebeth");
    AddGuildMember("Brannigan");
    AddGuildMember("Ilkavorn");
    g_whisperBlockMgr->Add("Tovaline");
    // Built by the helper the client has for id codes, so the cases check where the code stands in
    // a line and not how it is formatted. An id of 0 leaves the code and its brackets out.
    const std::string code = CGameStateHelpers::FormatIdCode(150900);
    struct Case {
        const char* what;
        std::string name;
        uint32_t id;
        // Nonzero marks a special whisper, which is shown even from a blocked name.
        uint8_t special;
        std::vector<std::string> lines; // message 1 in order
        int channel;                    // of the last line
    } cases[] = {
        {"blocked", "Tovaline", 150900, 0, {}, 0},
        {"blocked but special", "Tovaline", 150900, 1, {"[ Tovaline (" + code + ") ] : hi"}, 22},
        {"a friend", "Mirabelle", 150900, 0, {"[ Friend Mirabelle (" + code + ") ] : hi"}, 2},
        {"a friend without an id", "Mirabelle", 0, 0, {"[ Friend Mirabelle ] : hi"}, 2},
        {"a guild member", "Brannigan", 150900, 0, {"[ Member Brannigan (" + code + ") ] : hi"}, 2},
        {"a stranger", "Wolfgard", 150900, 0, {"( From Wolfgard [" + code + "] ) : hi"}, 2},
        {"a stranger without a code", "Wolfgard", 0, 0, {"( From Wolfgard ) : hi"}, 2},
        {"like a friend", "llsebeth", 0, 0, {Msg(917), "( From llsebeth ) : hi"}, 2},
        {"like a member", "llkavorn", 0, 0, {Msg(919), "( From llkavorn ) : hi"}, 2},
        {"the own name", "Aldric", 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        Receive({Whisper2(c.id, c.name, c.special, "hi")});
        bool opened = false;
        // Read once into a variable, since reading empties the record and both the texts and the
        // last line's channel, name and colour are needed.
        const std::vector<Line> lines = Lines(&opened);
        std::vector<std::string> ones;
        for (const Line& l : lines)
            if (l.msg == 1)
                ones.push_back(l.text);
        EXPECT_EQ(ones, c.lines) << c.what;
        // A blocked or own-name case leaves no line, and `back()` on an empty vector is undefined.
        if (!c.lines.empty()) {
            EXPECT_EQ(lines.back().channel, c.channel) << c.what;
            EXPECT_EQ(lines.back().name, c.name) << c.what;
            EXPECT_EQ(lines.back().colour, 0xFFFFu) << c.what;
        }
    }
    // The look-alike warning goes to the detached windows too; the whisper line does not.
    Receive({Whisper2(0, "llsebeth", 0, "again")});
    const std::vector<Line> lines = Lines();
    // The three are the warning for the chat, its copy for the detached windows, and the whisper
    // line, which has no copy.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].msg, 19);
    EXPECT_EQ(lines[1].text, Msg(917));
}

// Two routes away from the plain chat line: a special whisper also fills the second balloon, and a
// whisper whose sender has a registered window goes to that window in place of the chat.
TEST_F(ChatPacketsTest, ASpecialWhisperFillsTheSecondBalloonAndAWhisperWindowTakesTheLine) {
    Receive({Whisper2(0, "Bryn", 1, "over here")});
    ASSERT_NE(Balloon(true), nullptr);
    EXPECT_EQ(Balloon(true)->m_lines.at(0), "[ Bryn ] : over here");
    // Drops the special whisper's own lines, so that the later check for no text concerns the
    // second whisper alone.
    Lines();
    SpyWindow window;
    // The manager is given the address of a local window. It is unregistered before the checks, so
    // that a failed ASSERT, which returns at once, leaves no pointer to a dead object.
    g_windowMgr.RegisterWhisperWindow("Bryn", &window);
    Receive({Whisper("Bryn", 0, "in the window")});
    g_windowMgr.UnregisterWhisperWindow("Bryn");
    EXPECT_TRUE(Texts().empty());
    ASSERT_FALSE(window.m_msgs.empty());
    EXPECT_EQ(window.m_msgs.back().msg, 37);
}

TEST_F(ChatPacketsTest, TheAutoReplyAnswersUnlessTheWhisperIsAnAutoReply) {
    // "/automsg" turns the away mode on (and asks for its window, a stand-in here); the player
    // types the reply into the away-reply window.
    const std::string none[3];
    // 153 is the away command's code; its three text arguments are not needed, so empty ones are
    // passed.
    mode->Chat().commands.ProcessChatCommand(153, none);
    EXPECT_EQ(g_windowState.m_autoMessageOn, 1);
    UIAutoMessageWnd box;
    box.Create(280, 48);
    ASSERT_NE(box.m_edit, nullptr);
    box.m_edit->SetText("away");
    // The OK press is what takes the typed text over as the reply. Typing alone would not be
    // enough, so the order is text, then OK, then the whisper.
    box.SendMsg(nullptr, kMsgControl, kCtlOk, 0, 0, 0);
    Receive({Whisper2(0, "Bryn", 0, "are you there")});
    // The answer goes out as a whisper to the sender (0x0096: name, then the text).
    std::vector<uint8_t> sent = Sent();
    // 28 is 2 bytes of packet id, 2 of length and 24 of name. The check guards the indexing below,
    // and the name is read up to its zero byte.
    ASSERT_GE(sent.size(), 28u);
    EXPECT_EQ(sent[0] | sent[1] << 8, 0x0096);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[4])), "Bryn");
    const std::string all(sent.begin(), sent.end());
    EXPECT_NE(all.find(Msg(941) + "away"), std::string::npos);
    // A reply is known by the Msg(941) prefix that the client puts before its own. Without this
    // rule two players who are both away would answer each other without end.
    Receive({Whisper2(0, "Bryn", 0, Msg(941) + "gone")});
    EXPECT_TRUE(Sent().empty());
}

// A result packet brings no name or text of the whisper; the line is built from what the sender
// remembers of the last one. While the counter is above 0, results 0 and 1 each take one off it
// and show nothing.
TEST_F(ChatPacketsTest, WhisperResultsAndTheSilentCounter) {
    mode->Chat().sender.m_lastWhisperName = "Bryn";
    mode->Chat().sender.m_lastWhisperText = "hello";
    const std::string code = CGameStateHelpers::FormatIdCode(150900);
    // The one success takes the counter from 3 to 2, and no line appears.
    g_chatState.m_whispersAwaitingResult = 3;
    Receive({WhisperResult(0, 150900)});
    EXPECT_EQ(g_chatState.m_whispersAwaitingResult, 2);
    EXPECT_TRUE(Texts().empty());
    // With nothing awaited each result shows its line. Result 9 stands for an unknown value and
    // reads as result 1, with Msg(148).
    g_chatState.m_whispersAwaitingResult = 0;
    struct Case {
        uint8_t result;
        std::string line;
    } cases[] = {
        {0, "( To Bryn (" + code + ") : hello"},
        {1, "(Bryn)" + Msg(148)},
        {2, "(Bryn)" + Msg(149)},
        {3, "(Bryn)" + Msg(150)},
        {9, "(Bryn)" + Msg(148)},
    };
    for (const Case& c : cases) {
        Receive({WhisperResult(c.result, 150900)});
        EXPECT_EQ(Texts(), std::vector<std::string>{c.line}) << int(c.result);
    }
    // Refusals 2 and 3 are shown even while greetings wait for their results.
    g_chatState.m_whispersAwaitingResult = 2;
    // Result 1 is swallowed and takes the counter from 2 to 1. Result 3 is shown and leaves the
    // counter alone, so it ends at 1 and not at 0.
    Receive({WhisperResult(1, 1), WhisperResult(3, 1)});
    EXPECT_EQ(Texts(), std::vector<std::string>{"(Bryn)" + Msg(150)});
    EXPECT_EQ(g_chatState.m_whispersAwaitingResult, 1);
    AddFriend("Bryn");
    // The first of these takes the last count, 1 to 0, in silence. The second is shown, now in the
    // form for a friend because Bryn was added to the list just before.
    Receive({WhisperResult(0, 150900)});
    Receive({WhisperResult(0, 150900)});
    EXPECT_EQ(Texts(), std::vector<std::string>{"[ To Bryn (" + code + ") ] : hello"});
}

// Group chat shows its line in its colour on the public channel and in the speaker's balloon;
// "/notalkmsg" hides the line, never the balloon. A coloured line takes its channel and colour
// from the packet, and an empty one shows nothing.
TEST_F(ChatPacketsTest, GroupChatAndColouredLinesReachTheChatAndTheBalloon) {
    // The command table is global and may have been filled by an earlier test, so it is built only
    // when empty. ParseChatCommand needs it to turn the typed text into a code.
    if (g_chatState.m_chatCommandTable.empty())
        g_chatState.InitClientCommands();
    TalkingActor* bryn = Place(2000002);
    Receive({GroupChat(2000002, "Bryn : the lanterns are lit")});
    std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::make_tuple(lines[0].text, lines[0].colour, lines[0].channel),
              std::make_tuple(std::string("Bryn : the lanterns are lit"), 0x9B00FFu, 1));
    EXPECT_EQ(bryn->balloon, "Bryn : the lanterns are lit");

    int code = 0;
    std::array<std::string, 3> texts;
    g_chatState.ParseChatCommand("/notalkmsg", &code, texts);
    // The texts travel as a pointer in an integer, so the array has to live until the call
    // returns. The same code and array serve again below, as the command is a toggle.
    mode->SendMsg(modemsg::kRunChatCommand, code, reinterpret_cast<intptr_t>(texts.data()), 0);
    // Drops what the command itself may have said, so that the next check sees the group line
    // alone.
    Lines();
    bryn->balloon.clear();
    Receive({GroupChat(2000002, "Bryn : quiet now")});
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(bryn->balloon, "Bryn : quiet now");
    // The second run of the toggle shows group lines again, so the switch is not left on for later
    // tests.
    mode->SendMsg(modemsg::kRunChatCommand, code, reinterpret_cast<intptr_t>(texts.data()), 0);
    Lines();

    // Two packets but one line expected: the second has an empty text. The first keeps its own
    // channel 3 and colour, where group chat has a fixed channel 1.
    Receive({ColorChatLine(3, 0x00C0FF, "The ford is clear"), ColorChatLine(5, 0xFF0000, "")});
    lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::make_tuple(lines[0].text, lines[0].colour, lines[0].channel),
              std::make_tuple(std::string("The ford is clear"), 0x00C0FFu, 3));
}

// Both ends of the length range are tried. 0 and 362 bytes give no line and no balloon, while 361
// bytes are shown in full.
TEST_F(ChatPacketsTest, PublicChatTakesOneTo361BytesAndIgnoredAccountsSayNothing) {
    TalkingActor* bryn = Place(2000002);
    // The length 8 covers just the id, the length and the account (2 + 2 + 4), so no byte of text
    // is left.
    Receive({Wire().U16(0x008d).U16(8).U32(2000002).bytes});
    Receive({ActorChat(2000002, std::string(362, 'x'))});
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(bryn->balloon.empty());
    Receive({ActorChat(2000002, "Bryn : hello")});
    const std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Bryn : hello");
    EXPECT_EQ(lines[0].colour, 0xFFFFFFu);
    EXPECT_EQ(lines[0].channel, 1);
    EXPECT_EQ(bryn->balloon, "Bryn : hello");
    Receive({ActorChat(2000002, std::string(361, 'y'))});
    EXPECT_EQ(Texts(), std::vector<std::string>{std::string(361, 'y')});
    bryn->balloon.clear();
    // The refusal goes by account id and not by name, and it silences the balloon as well as the
    // line, for public and for group chat.
    g_partyState.AddWhisperBlockId(2000002); // refused from the character menu
    Receive({ActorChat(2000002, "Bryn : again"), GroupChat(2000002, "Bryn : group")});
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(bryn->balloon.empty());
}

// Whether a line is masked depends on its speaker. Bryn's "ogre" becomes four asterisks in both
// chat and balloon, Tova's flag leaves it whole, and for 2000009 there is no actor to ask, so the
// text stays as it came.
TEST_F(ChatPacketsTest, BannedWordsInPublicChatAreMaskedOnlyForAnActorInTheWorldThatIsNotExempt) {
    // The filter is loaded from a file in the test's folder, as the client loads its own list. It
    // is global, hence the Clear at the end.
    folder.Write("data/words.txt", "ogre#\n");
    ASSERT_TRUE(g_wordFilter.Load("words.txt"));
    TalkingActor* bryn = Place(2000002);
    TalkingActor* tova = Place(2000003);
    tova->m_isWordFilterExempt = 1;
    struct Case {
        uint32_t id;
        const char* line;
        // The balloon is null for the speaker who has no actor. The checks after the loop compare
        // the first two cases alone, because a string compared with a null pointer would crash.
        const char* balloon; // of the speaker, when in the world
    } cases[] = {
        {2000002, "Bryn : ****", "Bryn : ****"},
        {2000003, "Tova : ogre", "Tova : ogre"},
        {2000009, "Brann : ogre", nullptr}, // not in the world
    };
    const std::string names[] = {"Bryn", "Tova", "Brann"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        Receive({ActorChat(cases[i].id, names[i] + " : ogre")});
        EXPECT_EQ(Texts(), std::vector<std::string>{cases[i].line}) << cases[i].id;
    }
    EXPECT_EQ(bryn->balloon, cases[0].balloon);
    EXPECT_EQ(tova->balloon, cases[1].balloon);
    g_wordFilter.Clear();
}

// A link in another player's line shows above the head as the chat shows it: the whole name, not
// one cut to the width of the balloon, which is made 8 pixels wide and sized to its text after.
TEST_F(ChatPacketsTest, AnItemLinkInAnActorsLineShowsTheWholeItemNameInItsBalloon) {
    const std::string link = DraughtLink();
    // The chat window is what turns the link's markup into an item name, so a real one has to
    // exist before the line arrives.
    vel::test::MakeGeneralChatWindow();
    TalkingActor* bryn = Place(2000002);
    Receive({ActorChat(2000002, "Bryn : look " + link)});
    // The balloon already holds its finished text here. Erasing the entry before the ASSERT below
    // keeps the global table as it was even if that check returns early.
    ItemDescTable().erase(501);
    // Slot 0 above an actor's head holds the speech balloon; the room board of another test is in
    // slot 1.
    auto* balloon = dynamic_cast<UITransBalloonText*>(bryn->m_overheadWnds[0]);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(Joined(*balloon), "Bryn : look <Healing Draught>");
}

// A replay recorded without the chat plays back without the chat window: an announcement with an
// item link then has no window to convert the link, and its balloon shows the text as it came.
TEST_F(ChatPacketsTest, AnItemLinkAnnouncedInAReplayWithoutTheChatStaysAsItCame) {
    // The factory builds a real chat window when asked for one and gives null for the rest. If
    // playback did open the chat, GetWindow would then find it and the test would fail.
    windowMgr.m_makeWindow = [](int id) { return id == kWndNewChat ? MakeRealWindow(id) : nullptr; };
    const std::string text = "Velmor market: " + DraughtLink();
    // One byte for each of the nine kinds of record, 1 to keep it. Clearing byte 6 alone leaves
    // the chat out, and the announcement is still recorded.
    uint8_t options[9];
    std::fill(std::begin(options), std::end(options), uint8_t{1});
    options[6] = 0; // the chat is not recorded
    CReplayMgr& replay = *CReplayMgr::GetInstance();
    replay.SetRecordOptions(options, 9);
    RecordedReplay recorded;
    ASSERT_TRUE(recorded.Start(folder, *mode));
    Frame();
    Receive({Broadcast(text)});
    // A few frames after the announcement, so that the recording runs on past it before it is
    // stopped.
    for (int i = 0; i < 10; ++i)
        Frame();
    ASSERT_TRUE(recorded.Stop());
    // The replay is chosen on the login screen, which leaves no window of the live game.
    ASSERT_TRUE(recorded.Play(mode, [] { g_windowMgr.RemoveAllWindows(); }));
    mode->SendMsg(modemsg::kResumeReplay, 0, 0, 0);
    // Playback advances by frames, so the loop waits for the balloon and gives up after 600. If it
    // never appears, the test fails on the null check and does not hang.
    for (int i = 0; i < 600 && !Balloon(true); ++i)
        Frame();
    // Everything the checks need is read before End closes the playback. After that the balloon
    // pointer is only compared with null, and its text comes from the copy.
    const bool chatMade = g_windowMgr.GetWindow(kWndNewChat) != nullptr;
    const UITransBalloonText* balloon = Balloon(true);
    const std::string shown = balloon ? Joined(*balloon) : "";
    recorded.End();
    // The options belong to the replay singleton, so all nine are switched on again for the tests
    // that follow.
    std::fill(std::begin(options), std::end(options), uint8_t{1});
    replay.SetRecordOptions(options, 9);
    ItemDescTable().erase(501);
    EXPECT_FALSE(chatMade);
    ASSERT_NE(balloon, nullptr) << "the announcement came back";
    EXPECT_EQ(shown, text);
}

TEST_F(ChatPacketsTest, AFontPacketSetsThePlayersFontByteOrAnotherActorsFontForTheirBalloons) {
    TalkingActor* bryn = Place(2000002);
    // The packet has a 16-bit font. The player's 0x0103 is cut to its low byte, 3, while Bryn's
    // 0x0205 is kept whole. 2000009 has no actor, and its packet must not disturb the other two.
    Receive({ActorFont(2000001, 0x0103), ActorFont(2000002, 0x0205), ActorFont(2000009, 7)});
    EXPECT_EQ(g_windowState.m_playerChatFont, 3) << "the player keeps the low byte";
    EXPECT_EQ(bryn->m_chatFont, 0x0205);
    // The balloons are made after the fonts arrive, as each takes its style when it is built:
    // Bryn's from the actor, the player's from the game state.
    Receive({ActorChat(2000002, "Bryn : hello"), OwnChat("Aldric : hi")});
    auto* brynBalloon = dynamic_cast<UITransBalloonText*>(bryn->m_overheadWnds[0]);
    ASSERT_NE(brynBalloon, nullptr);
    EXPECT_EQ(brynBalloon->m_fontStyle, 0x0205);
    CPlayer* player = mode->m_world->m_player;
    ASSERT_NE(player, nullptr);
    auto* ownBalloon = dynamic_cast<UITransBalloonText*>(player->m_overheadWnds[0]);
    ASSERT_NE(ownBalloon, nullptr);
    EXPECT_EQ(ownBalloon->m_fontStyle, 3);
    EXPECT_EQ(player->m_chatFont, 0) << "the player's own font lives in the game state";
}

// Party lines use channel 3 for everyone, but their colour tells the player's own from the
// others'. The own public line has a third colour.
TEST_F(ChatPacketsTest, PartyAndOwnLinesHaveTheirColoursAndChannels) {
    Receive({PartyChat(2000002, "Bryn : to the party")});
    bool opened = false;
    std::vector<Line> lines = Lines(&opened);
    ASSERT_EQ(lines.size(), 1u);
    // Another member's party line is preceded by message 3. The player's own line, checked below,
    // comes without it.
    EXPECT_TRUE(opened);
    EXPECT_EQ(lines[0].colour, 0xC8C8FFu);
    EXPECT_EQ(lines[0].channel, 3);
    Receive({PartyChat(g_identityState.m_accountId, "Aldric : mine")});
    lines = Lines(&opened);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(opened);
    EXPECT_EQ(lines[0].colour, 0xC8FFu);
    Receive({OwnChat("Aldric : hi")});
    lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].colour, 0xFF00u);
}

// Ids 1879 and 1221 are red whatever colour the packet asks for: 1221 comes with 0x00FF00 and is
// still shown in 0xFF. Id 5 is not among the red ones and keeps the packet's colour.
TEST_F(ChatPacketsTest, NoticesOfRedMessagesAreRedAndReachTheDetachedWindows) {
    Receive({MsgNotice(1879), MsgColorNotice(5, 0x00FF00), MsgColorNotice(1221, 0x00FF00)});
    const std::vector<Line> lines = Lines();
    // Three notices, each with its copy for the detached windows, so the chat lines are at 0, 2
    // and 4.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].colour, 0xFFu);
    EXPECT_EQ(lines[1].msg, 19);
    EXPECT_EQ(lines[2].colour, 0x00FF00u);
    EXPECT_EQ(lines[4].colour, 0xFFu);
}

// The text's first bytes choose everything about a broadcast. A prefix counts only when all its
// fixed parts are there: "toolFF" lacks a six-digit colour and "miccTova00FF00" a full name field,
// so both are shown unchanged as plain broadcasts.
TEST_F(ChatPacketsTest, BroadcastPrefixesPickColourChannelAndBalloon) {
    struct Case {
        const char* what;
        // "micc" is followed by a 24-byte name field (here "Tova" and 20 zero bytes) and six
        // colour digits, so its text starts at byte 34. In "Mira#1:hello" the part from '#' to the
        // colon is removed; with '#' first there is no name, and the text stays whole.
        std::string text;
        std::string line;
        uint32_t colour;
        int channel;
        // `detached` means that a message 19 copy follows the line. `second` names the balloon
        // that fills, and the other one has to stay empty.
        bool detached, second;
        std::string name;
    } cases[] = {
        {"tool", "toolFF0000Velmor opens", "Velmor opens", 0x0000FF, 22, true, true, ""},
        {"no prefix", "Velmor opens", "Velmor opens", 0x00FFFF, 22, true, true, ""},
        {"name#suffix:text", "Mira#1:hello", "Mira:hello", 0x00FFFF, 22, true, false, ""},
        {"a '#' first", "#1:hello", "#1:hello", 0x00FFFF, 22, true, true, ""},
        {"ssss", "ssssquiet", "quiet", 0x00FFFF, 13, false, false, ""},
        {"blue", "BLUEsky", "sky", 0xFFFF00, 22, true, true, ""},
        {"micc", "micc" + std::string("Tova") + std::string(20, '\0') + "00FF00" + "hi", "hi", 0x00FF00, 0,
         true, false, "Tova"},
        {"a short tool", "toolFF", "toolFF", 0x00FFFF, 22, true, true, ""},
        {"a short micc", "miccTova00FF00", "miccTova00FF00", 0x00FFFF, 22, true, true, ""},
    };
    for (const Case& c : cases) {
        // Both balloons go before each case. One left from the case before would hide a broadcast
        // that filled the wrong one.
        mode->m_noticeBalloon.PostDestroy();
        mode->m_noticeBalloon2.PostDestroy();
        Receive({WithText(Wire().U16(0x009a).U16(0), c.text)});
        const std::vector<Line> lines = Lines();
        ASSERT_FALSE(lines.empty()) << c.what;
        EXPECT_EQ(lines[0].text, c.line) << c.what;
        EXPECT_EQ(lines[0].colour, c.colour) << c.what;
        EXPECT_EQ(lines[0].channel, c.channel) << c.what;
        EXPECT_EQ(lines[0].name, c.name) << c.what;
        EXPECT_EQ(lines.size(), c.detached ? 2u : 1u) << c.what;
        UITransBalloonText* balloon = Balloon(c.second);
        ASSERT_NE(balloon, nullptr) << c.what;
        EXPECT_EQ(Balloon(!c.second), nullptr) << c.what;
        EXPECT_EQ(balloon->m_lines.at(0), c.line) << c.what;
        EXPECT_EQ(balloon->m_lineColors.at(0), c.colour) << c.what;
    }
}

TEST_F(ChatPacketsTest, TheNoticeBalloonGoesBelowTheSecondAtAnyWidth) {
    // Two widths show that the balloon is centred on the screen: at 800 the sum 80 + 320 gives
    // 400, at 1024 it gives 512, and half the balloon's width is taken off.
    for (int width : {800, 1024}) {
        g_renderer->SetSize(width, 600);
        mode->m_noticeBalloon.PostDestroy();
        mode->m_noticeBalloon2.PostDestroy();
        Receive({Broadcast("Mira#1:hello")});
        UITransBalloonText* notice = Balloon(false);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->m_x, (width - 640) / 2 - notice->m_w / 2 + 320) << width;
        EXPECT_EQ(notice->m_y, 51) << width;
        // A plain broadcast fills the second balloon, which takes the place at y 51. The notice
        // that was there moves below it, by the second's height and a gap of 17.
        Receive({Broadcast("Velmor opens")});
        UITransBalloonText* second = Balloon(true);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->m_x, (width - 640) / 2 - second->m_w / 2 + 320) << width;
        EXPECT_EQ(second->m_y, 51) << width;
        EXPECT_EQ(notice->m_y, 51 + second->m_h + 17) << width;
    }
    // The renderer is shared, so it is left at 640 by 480 and not at the last width tried.
    g_renderer->SetSize(640, 480);
}

TEST_F(ChatPacketsTest, AColouredBroadcastIsCutAt255BeforeItsNameRule) {
    // Behind 254 letters this character lies across byte 255. A cut there would split it, so it
    // goes whole and 254 bytes remain.
    const std::string hangul = plat::codepage::K("가");
    // The '#' lies past byte 255: the cut text keeps no name rule.
    Receive({ColorBroadcast(0xFF, 0x80, 0x00, 14, std::string(254, 'a') + hangul + "#x:late")});
    std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, std::string(254, 'a'));
    EXPECT_EQ(lines[0].colour, 0xFF8000u);
    Receive({ColorBroadcast(0, 0, 0xFF, 14, "Tova#x:hi")});
    EXPECT_EQ(Texts(), std::vector<std::string>{"Tova:hi"});
}

// Heights beyond 96 either way are brought to 96 with their sign kept, and 96 itself passes. The
// text has a name and '#', so it is the first balloon that is read.
TEST_F(ChatPacketsTest, AColouredBroadcastsFontHeightIsHeldToWhatAScreenShows) {
    const struct {
        int16_t sent;
        int shown;
    } cases[] = {{14, 14}, {29225, 96}, {-29225, -96}, {96, 96}};
    for (const auto& c : cases) {
        Receive({ColorBroadcast(0, 0, 0xFF, c.sent, "Tova#x:hi")});
        ASSERT_NE(Balloon(false), nullptr);
        EXPECT_EQ(Balloon(false)->m_fontHeight, c.shown) << c.sent;
    }
}

TEST_F(ChatPacketsTest, ServerFormatsTakeTheirArgumentsToThePacketsEnd) {
    // Three formats for three outcomes: one whose %s all get their argument, one with four %s, and
    // one with a %d, which a string argument can't fill.
    SetTexts({{5, "%s and %s and %s"}, {6, "%s%s%s%s"}, {7, "%s has %d"}});
    Receive({FormatMsg(5, {"Mira", "Bryn", "Tova"}, false)});
    EXPECT_EQ(Texts(), std::vector<std::string>{"Mira and Bryn and Tova"});
    // Four arguments came for the four %s, yet no line at all is shown.
    Receive({FormatMsg(6, {"a", "b", "c", "d"})});
    EXPECT_TRUE(Texts().empty());
    // The format is shown unfilled, even its %s. Passing the text to %d would read an argument of
    // the wrong kind.
    Receive({FormatMsg(7, {"Mira"})});
    EXPECT_EQ(Texts(), std::vector<std::string>{"%s has %d"});
}

// Lengths inside the packet are checked against its end, and one that leaves it drops the whole
// announcement. Each length is tried exactly at the end, one past it and negative: 4 fits the four
// bytes of "ches", 5 does not, and 0xFF reads as -1.
TEST_F(ChatPacketsTest, AnItemAnnouncementIsDroppedWhenItsLengthsLeaveThePacket) {
    const std::vector<uint8_t> source{4, 'c', 'h', 'e', 's'};
    struct Case {
        const char* what;
        std::vector<uint8_t> packet;
        bool shown;
    } cases[] = {
        {"the source to the last byte", ItemAnnounce(1, 501, 4, "Mira", {4, 'c', 'h', 'e', 's'}), true},
        {"the source one past", ItemAnnounce(1, 501, 4, "Mira", {5, 'c', 'h', 'e', 's'}), false},
        {"a negative source", ItemAnnounce(1, 501, 4, "Mira", {0xFF}), false},
        {"the name to the last byte", ItemAnnounce(2, 501, 4, "Mira", {}), true},
        {"the name one past", ItemAnnounce(2, 501, 5, "Mira", {}), false},
        {"a negative name", ItemAnnounce(2, 501, -1, "Mira", {}), false},
    };
    for (const Case& c : cases) {
        Receive({c.packet});
        EXPECT_EQ(Texts().size(), c.shown ? 1u : 0u) << c.what;
    }
}

TEST_F(ChatPacketsTest, ResultNoticesComeFromTheirRows) {
    Receive(
        {ResultNotice216(2), ResultNotice216(3), ResultNotice11E(0), ResultNotice11E(3), ResultNoticeCD(7)});
    const std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    // The indexes count copies too: lines[2] is a message 19 copy, so the next text looked at is
    // number 3.
    EXPECT_EQ(lines[0].text, Msg(916));
    EXPECT_EQ(lines[0].colour, 0x9B9BFFu);
    EXPECT_EQ(lines[1].text, Msg(217));
    EXPECT_EQ(lines[1].colour, 0xFFFF00u);
    EXPECT_EQ(lines[2].msg, 19);
    EXPECT_EQ(lines[3].text, Msg(2535));
    EXPECT_EQ(lines[3].colour, 0x0000FFu);
    EXPECT_EQ(lines[5].text, Msg(151));
}

// The value of 0x02d9 is unsigned: any value but 0 is "on", one with its top bit set too.
TEST_F(ChatPacketsTest, SkillValuePlayTimeAndRecruitNotices) {
    SetTexts({{1500, "wait"}, {300, "%d points"}, {3278, "got %s"}, {1930, "%s (%d) seeks a party as %s"}});
    // Job 4 has to be a valid index, so the list gets five entries. The recruit notice then prints
    // entry 4 as "Acolyte".
    g_jobState.m_jobNames.resize(5);
    g_jobState.m_jobNames[4] = "Acolyte";
    // Kept to be put back at the end, because each case sets the service it needs.
    const int serviceType = g_serviceType;
    // 3725 seconds are 62 minutes and 5 seconds. Service 0 shows both parts and service 6 the
    // minutes alone, while plan 400 or service 3 shows nothing.
    struct Case {
        const char* what;
        Bytes packet;
        int service;
        std::vector<std::pair<std::string, uint32_t>> lines;
    } cases[] = {
        {"a skill's notice",
         SkillMsgNotice(28, 1500),
         0,
         {{"[" + std::string(GetSkillName(28) ? GetSkillName(28) : "") + "] wait", 0xFFCDCD}}},
        {"a value", MsgValueNotice(300, 7), 0, {{"7 points", 0xFFFF}}},
        {"a plan's time",
         PlayTimeNotice(100, 3725),
         0,
         {{plat::codepage::K("개인 정액제 시간이 62분 5초 남았습니다."), 0xFFFFFF}}},
        {"another plan", PlayTimeNotice(400, 3725), 0, {}},
        {"a voucher", PlayTimeNotice(100, 3725), 6, {{"Sisa waktu voucher kamu adalah 62 menit.", 0xFFFFFF}}},
        {"another service", PlayTimeNotice(100, 3725), 3, {}},
        {"a recruit",
         PartyRecruitNotice("Bryn", 4, 52),
         0,
         {{"Bryn (52) seeks a party as Acolyte", 0xFFFF00}}},
    };
    for (const Case& c : cases) {
        // Set before the packet comes in, as the handler reads the service while it builds the
        // text.
        g_serviceType = c.service;
        Receive({c.packet});
        std::vector<std::pair<std::string, uint32_t>> lines;
        for (const Line& l : Lines())
            if (l.msg == 1)
                lines.emplace_back(l.text, l.colour);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
    g_serviceType = serviceType;
}

TEST_F(ChatPacketsTest, ABillingNoticeIsOneWhiteLineEvenWhenEmpty) {
    using plat::codepage::K;
    const int serviceType = g_serviceType;
    g_serviceType = 0;
    // The high plans are made of bits: 0x8020 gives the text for the grade, and 0x80A0 adds the
    // bit 0x80 with a second text after it. 1000 and 100 are whole values with texts of their own.
    struct Case {
        uint32_t plan;
        std::string text;
    } cases[] = {{1000, K("PC방의 요금제 정보는 요청할 수 없습니다.")},
                 {0x8020, K("(PC방-실버) ")},
                 {0x80A0, K("(PC방-실버) (PC방-스페셜) ")},
                 {100, K("귀하는 무료요금제 사용자 입니다.")},
                 // An internet-cafe plan without a grade or the premium bit has no text; the line
                 // still goes out.
                 {0x8000, ""}};
    for (const Case& c : cases) {
        // After the plan come the end time and the remaining seconds, both 0 here, so no text has
        // a date or a time.
        Receive({nettest::Wire().U16(0x01c1).U32(c.plan).U32(0).U32(0).bytes});
        const std::vector<Line> lines = Lines();
        // One entry means one chat line without a copy for the detached windows. The plan without
        // a text must still give it.
        ASSERT_EQ(lines.size(), 1u) << c.plan;
        EXPECT_EQ(std::make_pair(lines[0].text, lines[0].colour), std::make_pair(c.text, 0xFFFFFFu))
            << c.plan;
    }
    g_serviceType = serviceType;
}

TEST_F(ChatPacketsTest, AYellowAccountsChatTakesTheServicesYellow) {
    const int serviceType = g_serviceType;
    g_yellowAids = {2000002};
    // The same account and line each time, so the colour can differ by service alone. 0 has no
    // yellow of its own listed here and shows 0xFFFF.
    for (const auto& [service, colour] : {std::pair{5, 0xFFFF00u}, {10, 0x1D8DFFu}, {0, 0xFFFFu}}) {
        g_serviceType = service;
        Receive({ActorChat(2000002, "Bryn : hear ye")});
        const std::vector<Line> lines = Lines();
        ASSERT_EQ(lines.size(), 1u) << service;
        EXPECT_EQ(lines[0].colour, colour) << service;
    }
    g_yellowAids.clear();
    g_serviceType = serviceType;
}

TEST_F(ChatPacketsTest, APremiumNoticeAndAnObtainedItemFillTheNoticeBalloon) {
    SetTexts({{1271, "bonus %d/%d/%d"}, {3271, "%s +%d %s"}, {3272, "%s failed %d %s"}});
    // The first value is negative and has to reach the text with its sign, as "-50".
    Receive({PremiumNotice(-50, 10, 20)});
    UITransBalloonText* balloon = Balloon(false);
    ASSERT_NE(balloon, nullptr);
    ASSERT_FALSE(balloon->m_lines.empty());
    EXPECT_EQ(balloon->m_lines[0], "bonus -50/10/20");
    EXPECT_EQ(balloon->m_textColor, 0x62B0FFu);
    EXPECT_EQ(balloon->m_y, 51);

    CItemRecord sword;
    sword.SetItemId(1201);
    const std::string name = sword.GetDisplayName();
    // The prefix picks the feature tests' packet; chatwire has an ItemAnnounce of its own with
    // other arguments. The last argument chooses the format: 1 the success text 3271, 2 the
    // failure text 3272.
    Receive({featurewire::ItemAnnounce("Bryn", 1201, 7, 1), featurewire::ItemAnnounce("Tova", 1201, 3, 2)});
    const std::vector<std::string> texts = Texts();
    EXPECT_EQ(texts, (std::vector<std::string>{"Bryn +7 " + name, "Tova failed 3 " + name}));
    // Looked up again because the item notices may have replaced the balloon the earlier pointer
    // refers to.
    balloon = Balloon(false);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->m_textColor, 0x62B0FFu);
}

TEST_F(ChatPacketsTest, AMonsterTalkCodeEndingIn2ShowsItsEmotion) {
    // Put into the world by hand, into both the object and the actor list, with the job set first
    // so that it is a monster when its talk packet comes.
    auto* slime = new TalkingActor;
    slime->m_gid = 110001;
    slime->SetJob(1002);
    mode->m_world->m_objectList.push_back(slime);
    mode->m_world->m_actorList.push_back(slime);
    // The last digit is the kind and the rest the emotion: 1000522 ends in 2 and gives 100052.
    // 1000521 ends in 1 and shows none, and no actor has the id 4242.
    Receive({ActorTalk(110001, 1000522), ActorTalk(110001, 1000521), ActorTalk(4242, 1000522)});
    std::vector<intptr_t> emotions;
    for (const auto& r : slime->received)
        if (r.message == 21)
            emotions.push_back(r.p1);
    EXPECT_EQ(emotions, std::vector<intptr_t>{100052});
}

TEST_F(ChatPacketsTest, TheEquipmentWindowsBoxShowsTheEquipmentShownSetting) {
    RegisterWindowClasses();
    windowMgr.m_makeWindow = [](int id) { return id == kWndEquip ? MakeRealWindow(id) : nullptr; };
    // The setting arrives before the window exists, so the window has to read it while it is being
    // made. The packets further down reach a window that is already open.
    Receive({EquipOpenState(1)});
    auto* equip = dynamic_cast<UIEquipWnd*>(g_windowMgr.MakeWindow(kWndEquip));
    ASSERT_NE(equip, nullptr);
    ASSERT_NE(equip->m_showEquipBox, nullptr);
    EXPECT_EQ(equip->m_showEquipBox->m_state, 1) << "made while the setting is on";
    // The player unticks the box; the server confirms, then the setting comes back on.
    equip->m_showEquipBox->OnLBtnDown(2, 2);
    // Kind 0 with value 0. The click is only a request; the box is checked again after the
    // server's answer.
    EXPECT_EQ(Sent(), Wire().U16(0x02d8).U32(0).U32(0).bytes) << "asks to hide it";
    Receive({EquipOpenState(0)});
    EXPECT_EQ(equip->m_showEquipBox->m_state, 0);
    Receive({EquipOpenState(1)});
    EXPECT_EQ(equip->m_showEquipBox->m_state, 1);
    g_cmdSwitches.equipOpen = 0;
}

TEST_F(ChatPacketsTest, TheReleaseButtonFollowsTheStateTheServerGivesThePlayer) {
    RegisterWindowClasses();
    windowMgr.m_makeWindow = [](int id) { return id == kWndEquip ? MakeRealWindow(id) : nullptr; };
    auto* equip = dynamic_cast<UIEquipWnd*>(g_windowMgr.MakeWindow(kWndEquip));
    ASSERT_NE(equip, nullptr);
    ASSERT_NE(equip->m_releaseButton, nullptr);
    // Builds the state packet for the player's own account with everything but the option bits at
    // 0, so the button can follow nothing else.
    const auto state = [](uint32_t option) {
        return Wire().U16(0x0229).U32(g_identityState.m_accountId).U16(0).U16(0).U32(option).U8(0).bytes;
    };
    Receive({state(0x20)}); // mounted
    EXPECT_EQ(equip->m_releaseButton->m_y, 127);
    EXPECT_EQ(equip->m_releaseButton->m_toolTip, Msg(442));
    Receive({state(0)});
    // With nothing to release the button is moved 230 pixels down from its place at 127 and loses
    // its tooltip.
    EXPECT_EQ(equip->m_releaseButton->m_y, 127 + 230) << "nothing to release";
    EXPECT_EQ(equip->m_releaseButton->m_toolTip, "");
}

// The value counts as on whenever it is not 0, so 0x80000000 and 0xFFFFFFFF are on too, and the
// switch is stored as 1. Kind 4 is unknown and changes nothing.
TEST_F(ChatPacketsTest, ConfigStatesSetTheirSwitchAndSayWhichWay) {
    struct Case {
        const char* what;
        Bytes packet;
        int msg; ///< 0: no line
        int equipOpen, petAutoFeed, flag3;
    } cases[] = {
        {"equipment shown", EquipOpenState(1), 1359, 1, 0, 0},
        {"equipment hidden", EquipOpenState(0), 1358, 0, 0, 0},
        {"kind 0 as 0x02da", ConfigState(0, 1), 1359, 1, 0, 0},
        {"kind 1 on", ConfigState(1, 2), 2979, 0, 0, 0},
        {"kind 1 off", ConfigState(1, 0), 2978, 0, 0, 0},
        {"kind 1 with the top bit", ConfigState(1, 0x80000000u), 2979, 0, 0, 0},
        {"kind 2 on", ConfigState(2, 0xFFFFFFFFu), 2579, 0, 1, 0},
        {"kind 2 off", ConfigState(2, 0), 2580, 0, 0, 0},
        {"kind 3 on", ConfigState(3, 0xFFFFFFFFu), 3282, 0, 0, 1},
        {"kind 3 off", ConfigState(3, 0), 3283, 0, 0, 0},
        {"kind 4", ConfigState(4, 1), 0, 0, 0, 0},
    };
    // Window 10 is the equipment window, made from the spy here so that the messages it receives
    // can be counted.
    g_windowMgr.MakeWindow(10);
    for (const Case& c : cases) {
        // All three switches are cleared for each case. A packet that set the wrong one would
        // show, and no value is left over from the case before.
        g_cmdSwitches.equipOpen = 0;
        g_companionState.m_petAutoFeed = 0;
        g_windowState.m_configFlag3 = 0;
        WindowMgrSpy::Window(10)->m_msgs.clear();
        Receive({c.packet});
        const std::vector<Line> lines = Lines();
        ASSERT_EQ(lines.size(), c.msg ? 1u : 0u) << c.what;
        if (c.msg) {
            EXPECT_EQ(lines[0].text, Msg(c.msg)) << c.what;
            EXPECT_EQ(lines[0].colour, 0x64FFFFu) << c.what;
        }
        EXPECT_EQ(g_cmdSwitches.equipOpen, c.equipOpen) << c.what;
        EXPECT_EQ(g_companionState.m_petAutoFeed, c.petAutoFeed) << c.what;
        EXPECT_EQ(g_windowState.m_configFlag3, c.flag3) << c.what;
        // The equipment window shows the new state of the first kind only.
        const bool equipKind = c.equipOpen || c.msg == 1358;
        EXPECT_EQ(WindowMgrSpy::Window(10)->m_msgs.size(), equipKind ? 1u : 0u) << c.what;
    }
    g_cmdSwitches.equipOpen = 0;
}

TEST_F(ChatPacketsTest, ALongPartnerNameIsNotCutToAFixedBuffer) {
    SetTexts({{836, "%s and %s"}});
    // 24 letters fill the name field to its last byte, leaving no room for an ending zero.
    Receive({PartnerNotice(std::string(24, 'P'))});
    EXPECT_EQ(Texts(), std::vector<std::string>{"Aldric and " + std::string(24, 'P')});
}

TEST_F(ChatPacketsTest, TextsOf65000BytesStayBoundedInEveryTextHandler) {
    // 65000 still fits the packet's 16-bit length, so these are well-formed packets with a text
    // far longer than any window needs.
    const std::string big(65000, 'z');
    const std::vector<std::vector<uint8_t>> packets = {
        ActorChat(2000002, big),
        PartyChat(2000002, big),
        OwnChat(big),
        ColorChat(2000002, 1, big),
        Wire().U16(0x027a).U16(0).Raw(std::vector<uint8_t>(big.begin(), big.end())).WithLength(),
        Whisper2(1, "Bryn", 0, big),
        Whisper("Bryn", 0, big),
        Wire().U16(0x0adb).U16(0).U32(5).Raw(std::vector<uint8_t>(big.begin(), big.end())).WithLength(),
        WithText(Wire().U16(0x009a).U16(0), big),
        ColorBroadcast(1, 2, 3, 12, big),
        WithText(Wire().U16(0x081f).U16(0).U8(0).U32(1), big),
        GroupChat(2000002, big),
        FormatMsg(5, {big}),
        ItemAnnounce(1, 501, 127, big, {}),
        WhisperIgnoreList(std::vector<std::string>(2000, "Brann")),
    };
    for (const auto& p : packets) {
        Receive({p});
        // Having no line passes as well, since some handlers drop a long text, as public chat does
        // above 361 bytes. On failure the packet's id is printed in hex.
        for (const Line& l : Lines())
            EXPECT_LE(l.text.size(), 5000u) << std::hex << (p[0] | p[1] << 8);
    }
}

// The hunting list is one line between two rulers, kept whole up to 5000 bytes.
TEST_F(ChatPacketsTest, TheHuntingListKeepsItsTextUpToFiveThousandBytes) {
    // 600 bytes come through whole and 6000 are cut to 5000. The rulers on both sides keep their
    // own colour, so three lines are expected either way.
    struct Case {
        size_t sent, kept;
    } cases[] = {{600, 600}, {6000, 5000}};
    for (const Case& c : cases) {
        const std::string text(c.sent, 'h');
        Receive({Wire().U16(0x027a).U16(0).Raw(std::vector<uint8_t>(text.begin(), text.end())).WithLength()});
        const std::vector<Line> lines = Lines();
        ASSERT_EQ(lines.size(), 3u) << c.sent;
        EXPECT_EQ(lines[0].colour, 0x9BCD9Bu) << c.sent;
        EXPECT_EQ(lines[1].text, std::string(c.kept, 'h')) << c.sent;
        EXPECT_EQ(lines[1].colour, 0xCDFFCDu) << c.sent;
        EXPECT_EQ(lines[2].colour, 0x9BCD9Bu) << c.sent;
    }
}

TEST_F(ChatPacketsTest, AnEmptyIgnoreListShowsItsEmptyLineOnly) {
    Receive({WhisperIgnoreList({})});
    // The empty list has a text of its own, 3395. With names, 3396 stands as a heading and each
    // name follows on its own line.
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(3395)});
    Receive({WhisperIgnoreList({"Brann", "Tova"})});
    EXPECT_EQ(Texts(), (std::vector<std::string>{Msg(3396), "Brann", "Tova"}));
}

TEST_F(ChatPacketsTest, RestartAnswersResetTheRouteAndOneLeavesForTheCharacterList) {
    // Both values are set to something that the second answer changes. Answer 0 must leave them
    // alone, so a handler that ignores the value would be caught.
    g_loginStartState = 0;
    g_modeMgr.m_nextModeType = CModeMgr::MODE_GAME;
    Receive({RestartAnswer(0)});
    EXPECT_EQ(g_loginStartState, 0);
    EXPECT_EQ(g_modeMgr.m_nextModeType, CModeMgr::MODE_GAME);
    Receive({RestartAnswer(1)});
    EXPECT_EQ(g_loginStartState, 5);
    EXPECT_EQ(g_modeMgr.m_nextModeType, CModeMgr::MODE_LOGIN);
    // The peer sees the connection close.
    EXPECT_FALSE(CVelConnection::GetInstance().IsConnected());
    EXPECT_TRUE(peer.Read(1, 2000).empty());
}

TEST_F(ChatPacketsTest, TheTestServersLinesWhispersAndBroadcastsReachTheChat) {
    veltest::LoginService server{{6121, 5121}};
    // Hands a client packet to the test server and returns its reply, which Receive then feeds to
    // the client. This checks that the server writes its packets as the client reads them.
    const auto answer = [&](const std::vector<uint8_t>& packet) {
        return server.OnBytes(veltest::ServerKind::Map, 2, packet);
    };
    // The client sends public chat with its name in front, so the line has the same form. The
    // server takes text that starts with '~' as a command.
    const auto say = [&](const std::string& line) {
        return answer(WithText(Wire().U16(0x00f3).U16(0), "Aldric : " + line));
    };
    Receive({say("~say hello")});
    EXPECT_EQ(Texts(), std::vector<std::string>{"Bryn : hello"});
    Receive({say("good day")});
    std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Aldric : good day");
    EXPECT_EQ(lines[0].colour, 0xFF00u);
    Receive({say("~font 3")});
    EXPECT_EQ(g_windowState.m_playerChatFont, 3);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Bryn : A new hand for my words"});
    Receive({say("~broadcast Hello")});
    ASSERT_NE(Balloon(true), nullptr);
    EXPECT_EQ(Balloon(true)->m_lines.at(0), "Hello");
    Lines();
    // The whisper goes to the server without passing through the client's sender, so what that
    // would remember is set by hand. The "To" line is built from it.
    mode->Chat().sender.m_lastWhisperName = "Bryn";
    mode->Chat().sender.m_lastWhisperText = "there?";
    Receive({answer(WithText(Wire().U16(0x0096).U16(0).Text("Bryn", 24), std::string("there?") + '\0'))});
    const std::vector<std::string> texts = Texts();
    // The server answers with two packets: first the result, then a whisper back from Bryn.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "( To Bryn (" + CGameStateHelpers::FormatIdCode(150900) + ") : there?");
    EXPECT_EQ(texts[1],
              "( From Bryn [" + CGameStateHelpers::FormatIdCode(150900) + "] ) : You said \"there?\"?");
    // The text is left alone, since a refusal shows the name only. This server does not know Tova
    // and answers as for result 1.
    mode->Chat().sender.m_lastWhisperName = "Tova";
    Receive({answer(WithText(Wire().U16(0x0096).U16(0).Text("Tova", 24), std::string("hi") + '\0'))});
    EXPECT_EQ(Texts(), std::vector<std::string>{"(Tova)" + Msg(148)});
}

// The remaining seconds come signed: a negative count shows no time, and for the mixed plan no
// text at all.
TEST_F(ChatPacketsTest, ABillingNoticeWithNegativeSecondsShowsNoTime) {
    // The end time is printed as a local date, so the zone is fixed; in another one the day could
    // differ.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t now = 1700000000;
    // The handler reads the clock itself, so it is stopped at a known second. Three days on from
    // it is 2023/11/17, the date expected below.
    plat::SetManualWallClock(now);
    const uint32_t end = 1700000000 + 86400 * 3;
    // The seconds are sent through an unsigned cast that keeps their bits, so -5 reaches the
    // handler as a negative number.
    const auto notice = [](uint32_t plan, uint32_t endTime, int32_t seconds) {
        return Wire().U16(0x01c1).U32(plan).U32(endTime).U32(static_cast<uint32_t>(seconds)).bytes;
    };
    using plat::codepage::K;
    struct Case {
        uint32_t plan, end;
        int32_t seconds;
        std::string line;
    } cases[] = {
        {100, end, -5, ""},
        {100, 5, -5, ""},
        {100, 5, 0, K("귀하는 무료요금제 사용자 입니다.")},
        {0x8021, end, -5, K("(PC방-실버) 프리미엄 정액 요금제")},
        {0x8021, end, 0, K("(PC방-실버) 프리미엄 정액 요금제 (종료일시 : 2023/11/17 )")},
    };
    for (const Case& c : cases) {
        Receive({notice(c.plan, c.end, c.seconds)});
        // The texts are joined, so no line and an empty line both compare equal to "".
        std::string shown;
        for (const std::string& text : Texts())
            shown += text;
        EXPECT_EQ(shown, c.line) << c.plan << " " << c.seconds;
    }
    plat::SetManualWallClock(0);
}

// A room's title on its owner's board is cut to 60 bytes at a whole character, as the room's own
// window cuts it: a double-byte character across the limit goes whole.
TEST_F(ChatPacketsTest, ARoomTitleOnTheBoardIsCutAtAWholeCharacter) {
    const unsigned previous = plat::codepage::Current();
    // In code page 949 the bytes B0 A1 are one character. The page is global and is put back at
    // the end.
    plat::codepage::SetCurrent(949);
    constexpr uint32_t kOwner = 2000060;
    PutActor<CPc>(kOwner, 1);
    // 63 bytes: the character takes the 60th and 61st, so a cut at 60 would leave half of it. The
    // board shows the 59 letters before it.
    const std::string longTitle = std::string(59, 'a') + "\xB0\xA1" + "bc";
    const std::string shortTitle = std::string("Velmor ") + "\xB0\xA1";
    struct Case {
        std::string title, shown;
    } cases[] = {{longTitle, std::string(59, 'a')}, {shortTitle, shortTitle}};
    for (const Case& c : cases) {
        Receive({Wire()
                     .U16(0x00d7)
                     .U16(static_cast<uint16_t>(17 + c.title.size()))
                     .U32(kOwner)
                     .U32(31)
                     .U16(20)
                     .U16(1)
                     .U8(1)
                     .Raw(std::vector<uint8_t>(c.title.begin(), c.title.end()))
                     .bytes});
        // Looked up after each packet. The second title goes to the same owner, so it has to
        // replace the first on the board.
        CGameActor* owner = Find(kOwner);
        ASSERT_NE(owner, nullptr);
        const auto* board = dynamic_cast<const UIChatRoomTitle*>(owner->m_overheadWnds[1]);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->m_roomTitle, c.shown);
    }
    plat::codepage::SetCurrent(previous);
}

// Calls the text builder directly with the time as an argument, so no packet and no stopped clock
// are needed. The plan's low bits choose the parts: without bit 1 the date and time are left out,
// and bit 0x10 puts the package text in their place.
TEST(BillingNotice, CafePlansBuildTheirTextOnASetClock) {
    setenv("TZ", "UTC", 1);
    tzset();
    const int64_t now = 1700000000;
    const uint32_t end = 1700000000 + 86400 * 3;
    using plat::codepage::K;
    // 3700 seconds split into 1 hour, 1 minute and 40 seconds (3600 + 60 + 40).
    EXPECT_EQ(BillingNoticeText(0x8021, end, 3700, 0, now),
              K("(PC방-실버) 프리미엄 정액 요금제 (종료일시 : 2023/11/17 , 남은시간 : 1 시간 1 분 40 초)"));
    EXPECT_EQ(BillingNoticeText(0x8020, end, 3700, 0, now), K("(PC방-실버) "));
    EXPECT_EQ(BillingNoticeText(0x8031, end, 3700, 0, now),
              K("(PC방-실버) 프리미엄 정액 요금제") + " + Advanced Package");
    EXPECT_EQ(BillingNoticeText(100, 5, 0, 0, now), K("귀하는 무료요금제 사용자 입니다."));
}

} // namespace
