// Typed chat lines through the real parser and the game mode's command interpreter: the mode
// messages, packets, chat lines and switches each kind of command gives, and the edge cases of
// plain chat marks, "/mapmove", "/dice", "/ex" with long names, "/set1" twice and head shakes.
#include "mode/game/chat/ChatCommands.h"
#include "3dlib/Renderer.h"
#include "ChatFixture.h"
#include "actor/Player.h"
#include "app/ClientInfo.h"
#include "effect/classes/UnboundCommon.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/chat/ChatLog.h"
#include "mode/game/chat/CmdSwitches.h"
#include "navi/NavigationMgr.h"
#include "platform/fs/Fs.h"
#include "state/GameStateChat.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateOptions.h"
#include "state/GameStateWindows.h"
#include "ui/Colours.h"
#include "ui/controls/SnapMgr.h"
#include "ui/input/Language.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/sns/ConnectSnsMgr.h"
#include "world/Weather.h"

#include <array>
#include <functional>
#include <memory>

namespace {

using nettest::Wire;
using Bytes = std::vector<uint8_t>;

// The fixture is the interpreter's host: mode messages land in `sent` as text, and questions about
// player, map and windows are answered from the fields at the end. A test types a line with Enter
// and compares what arrived.
class ChatCommandsTest : public ChatTest {
  protected:
    void SetUp() override {
        ChatTest::SetUp();
        // The parser looks words up in this table, so it is filled before the first line is typed.
        // The switches start from their defaults because the commands flip whatever value they
        // find.
        g_chatState.InitClientCommands();
        g_cmdSwitches = CmdSwitchValues();
    }
    void TearDown() override {
        g_cmdSwitches = CmdSwitchValues();
        // These options live outside CmdSwitchValues, so resetting the switches does not cover
        // them. They go back to the start values that the skip, window, zoom and light map tests
        // expect.
        g_isFrameSkip = 1;
        g_snapEnabled = 1;
        g_maxOutdoorViewDistance = 400.0f;
        g_lightmapOption = 1;
        ChatTest::TearDown();
    }
    /// The chat window's way with a typed line: store it, parse it, hand the code to the mode.
    void Enter(const std::string& line) {
        // The line is stored first because the interpreter takes the text of plain chat from the
        // last chat input, which it may also rewrite: "%to the party" ends up there as "to the
        // party".
        Type(line);
        int code = 3;
        std::array<std::string, 3> args;
        g_chatState.ParseChatCommand(line.c_str(), &code, args);
        commands.ProcessChatCommand(code, args.data());
    }
    /// Message 42 comes back to the interpreter, as the mode's handler does.
    intptr_t SendModeMsg(int message, intptr_t a, intptr_t b, intptr_t c) override {
        // Messages whose first argument is a pointer to text; the rest carry a number. A message
        // tested with text has to be listed here, or its pointer would be recorded as a number.
        static const std::set<int> texts = {58,  59,  62,  91,  92,  106, 112, 156, 157,
                                            158, 159, 162, 178, 179, 262, 268, 285};
        // One record reads "message a b c", so "/mm velmor 10 20" gives "92 velmor 10 20".
        std::string line = std::to_string(message) + " ";
        line += texts.count(message) ? std::string(reinterpret_cast<const char*>(a)) : std::to_string(a);
        line += " " + std::to_string(b) + " " + std::to_string(c);
        sent.push_back(line);
        // Runs code `a` with empty arguments, after the record is written. "/set1" therefore
        // records "42 113 0 0" first and then really flips the switch behind code 113.
        if (message == 42) {
            const std::string none[3];
            commands.ProcessChatCommand(static_cast<int>(a), none);
        }
        return 0;
    }
    // Null until a test creates a player, which is how "/where" is tested without one.
    CPlayer* GetPlayer() override { return player.get(); }
    std::string GetMapName() const override { return mapName; }
    // Cells are five units wide and the fraction is cut off: x 60 gives cell 12, z 171 gives cell
    // 34.
    void WorldToCell(float x, float z, int* cellX, int* cellY) const override {
        *cellX = static_cast<int>(x) / 5;
        *cellY = static_cast<int>(z) / 5;
    }
    // 0 stands for "no such actor", and "/deal" then sends nothing.
    int FindActorIdByName(const std::string& name) override { return name == "Mira" ? 4711 : 0; }
    UIWindow* GetStateInfoBalloon() override { return stateInfoBalloon.get(); }

    /// Chat lines with their colours, as "text|colour".
    std::vector<std::string> Lines() const {
        // Pairs the spy's two records by position: the n-th message 1 that carries text belongs to
        // the n-th chat line and brings its colour in `b`. The bound on `i` stops the pairing when
        // the lines run out.
        std::vector<std::string> out;
        size_t i = 0;
        for (const auto& s : spy.m_sent)
            if (s.msg == 1 && s.a && i < spy.m_chatLines.size())
                out.push_back(spy.m_chatLines[i++] + "|" + std::to_string(s.b));
        return out;
    }
    // Both records are emptied together, because Lines matches them by position.
    void ClearLines() {
        spy.m_sent.clear();
        spy.m_chatLines.clear();
    }
    // Message 3 opens the chat window; the count shows whether a command did so once or not at
    // all.
    int ChatOpened() const {
        int n = 0;
        for (const auto& s : spy.m_sent)
            n += s.msg == 3;
        return n;
    }

    CChatCommands commands{*this};
    std::vector<std::string> sent;
    std::unique_ptr<CPlayer> player;
    std::string mapName = "velmor.rsw";
    std::unique_ptr<UIWindow> stateInfoBalloon;
};

TEST_F(ChatCommandsTest, LinesToModeMessages) {
    // Expected messages are in the form SendModeMsg records, in the order sent. An empty list
    // means the line must send nothing.
    struct Case {
        std::string line;
        std::vector<std::string> messages;
    } cases[] = {
        {"hello there", {"6 0 0 0"}},
        {"/b hear me", {"7 0 0 0"}},
        {"/nlb hear me", {"7 3 0 0"}},
        {"/who", {"32 0 0 0"}},
        {"/q", {"48 0 0 0"}},
        {"/deal Mira", {"49 4711 0 0"}},
        {"/deal Tomas", {}}, // nobody of that name in sight
        {"/expel Mira", {"62 Mira 0 0"}},
        {"/item Healing Draught", {"91 Healing Draught 0 0"}},
        {"/mm velmor", {"92 velmor 0 0"}},
        {"/mm velmor 10 20", {"92 velmor 10 20"}},
        {"/resetskill", {"142 1 0 0"}},
        {"/cmt 1 2 3", {"143 1 2 3"}},
        {"/hide", {"144 64 0 0"}},
        {"/pk", {"286 3 0 0"}},
        {"/invite Mira Lee", {"59 Mira Lee 0 0"}},
        {"/gawi", {"31 10 0 0"}},
        {"/sorry", {"31 17 0 0"}},
        {"/e1", {"31 36 0 0"}},
        {"/otl", {"31 57 0 0"}},
        {"/e20", {"31 65 0 0"}},
        {"/hum", {"31 74 0 0"}},
        {"/sp",
         {"91 SPPOINT 0 0", "91 JOBLEVEL 0 0", "91 SPPOINT 0 0", "91 JOBLEVEL 0 0", "91 SPPOINT 0 0",
          "91 JOBLEVEL 0 0", "91 SPPOINT 0 0", "91 JOBLEVEL 0 0", "91 SPPOINT 0 0", "91 JOBLEVEL 0 0"}},
        {"/eqopen", {"254 1 0 0"}},
    };
    for (const Case& c : cases) {
        // `sent` grows across lines, so it is emptied to compare each line with its own messages.
        sent.clear();
        Enter(c.line);
        EXPECT_EQ(sent, c.messages) << c.line;
    }
    sent.clear();
    Enter("/lv");
    // One typed line sends the same item message 32 times; "/sp" works alike with five pairs of
    // two messages.
    EXPECT_EQ(sent, std::vector<std::string>(32, "91 LEVEL 0 0"));
    // A guild line keeps only its text as the input.
    sent.clear();
    Enter("/gc meet at the gate");
    EXPECT_EQ(sent, std::vector<std::string>{"129 0 0 0"});
    EXPECT_EQ(g_windowMgr.GetLastChatInput(), "meet at the gate");
    // Two services know no "/who".
    g_serviceType = 4;
    sent.clear();
    Enter("/who");
    EXPECT_TRUE(sent.empty());
    // Where the command is not known, the answer is the same line and colour an unknown word gets.
    EXPECT_EQ(Lines().back(), "m95|" + std::to_string(0x00FFFF));
}

TEST_F(ChatCommandsTest, PlainLinesFindTheirChannel) {
    // Modes 1, 2 and 3 send plain text to party, guild and clan. The mark of the channel already
    // chosen turns the line back into normal chat: "%plain" gives message 66 in mode 0 but 6 in
    // mode 1. Without members, guild or clan the line falls back to message 6, and the mark is
    // still cut off.
    struct Case {
        std::string line;
        int channel; // the chat window's mode
        bool party, guild, clan;
        std::string message, inputAfter;
    } cases[] = {
        {"%to the party", 0, true, false, false, "66 0 0 0", "to the party"},
        {"%to the party", 0, false, false, false, "6 0 0 0", "to the party"}, // no members
        {"$to the guild", 0, false, true, false, "129 0 0 0", "to the guild"},
        {"%", 0, true, false, false, "", "%"}, // nothing to send
        {"plain", 1, true, false, false, "66 0 0 0", "plain"},
        {"%plain", 1, true, false, false, "6 0 0 0", "plain"}, // the mark means normal chat
        {"plain", 2, false, true, false, "129 0 0 0", "plain"},
        {"$plain", 2, false, true, false, "6 0 0 0", "plain"},
        {"plain", 2, false, false, false, "6 0 0 0", "plain"}, // no guild
        {"plain", 3, false, false, true, "288 0 0 0", "plain"},
        {"plain", 3, false, false, false, "6 0 0 0", "plain"}, // no clan
    };
    for (const Case& c : cases) {
        sent.clear();
        // The channel comes from the window state, membership from the fixture's answers. The
        // guild id merely has to differ from 0; 9 has no other meaning here.
        g_windowState.m_chatChannelMode = c.channel;
        partyMembers = c.party;
        guildId = c.guild ? 9 : 0;
        clanMember = c.clan;
        Enter(c.line);
        // An empty expectation stands for no message at all, the case of a lone "%", which also
        // stays in the input unchanged.
        EXPECT_EQ(sent, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.line << " in mode " << c.channel;
        EXPECT_EQ(g_windowMgr.GetLastChatInput(), c.inputAfter) << c.line;
    }
    // The last row left mode 3 without a clan, where plain text went out as message 6. With this
    // switch on, the same kind of line goes out as 255.
    g_cmdSwitches.battleChat = 1;
    sent.clear();
    Enter("to the field");
    EXPECT_EQ(sent, std::vector<std::string>{"255 0 0 0"});
}

TEST_F(ChatCommandsTest, TogglesFlipTellAndRefresh) {
    // `line1` is the chat text for the new state, which is why "/traceai" has two rows: from 0 it
    // says m956, from 1 it says m957. `refreshes` marks the commands that also tell window 305
    // about the change.
    struct Case {
        std::string line;
        int* variable;
        int before;
        std::string line1;
        bool opensChat, refreshes;
    } cases[] = {
        {"/effect", &g_displayState.m_isEffectOn, 1, "m24", true, true},
        {"/snap", &g_optionState.m_monsterSnapOn_NoSkill, 0, "m271", true, true},
        {"/nc", &g_optionState.m_isNoCtrl, 0, "m717", true, true},
        {"/notalkmsg", &g_cmdSwitches.hideTalkMsg, 0, "m734", true, false},
        {"/nm2", &g_cmdSwitches.hideTalkMsg2, 0, "m909", true, false},
        {"/quake", &g_cmdSwitches.quake, 1, "m2806", false, false},
        {"/tingonly", &g_cmdSwitches.chatRoomSoundOnly, 0, "m1498", false, false},
        {"/battlechat", &g_cmdSwitches.battleChat, 0, "m1365", true, false},
        {"/traceai", &g_companionState.m_isTraceAI, 0, "m956", true, false},
        {"/skip", &g_isFrameSkip, 1, "m30", true, false},
        {"/window", &g_snapEnabled, 1, "m851", true, false},
        {"/traceai", &g_companionState.m_isTraceAI, 1, "m957", true, false},
        {"/notrade", &g_cmdSwitches.noTrade, 0, "m805", true, false},
        {"/sh", &g_cmdSwitches.shopping, 0, "m1108", true, false},
        {"/merai", &g_cmdSwitches.mercUserAI, 0, "m1273", true, false},
        {"/monsterhp", &g_cmdSwitches.monsterHp, 1, "m2181", true, false},
        {"/mable", &g_cmdSwitches.mable, 0, "m3451", false, false},
        {"/emblemframe", &g_displayState.m_isEmblemFrameOn, 0, "m3527", true, false},
    };
    // The settings window has to stand before the commands run, or there would be nothing to
    // receive the refresh message.
    auto* settings = static_cast<SpyWindow*>(g_windowMgr.MakeWindow(305));
    ASSERT_NE(settings, nullptr);
    for (const Case& c : cases) {
        *c.variable = c.before;
        ClearLines();
        // Emptied for each row, so a refresh left from the command before cannot count for this
        // one.
        settings->m_msgs.clear();
        Enter(c.line);
        // The result depends on the value set just before: 1 must become 0 and 0 must become 1.
        EXPECT_EQ(*c.variable, c.before ? 0 : 1) << c.line;
        EXPECT_EQ(Lines(), std::vector<std::string>{c.line1 + "|" + std::to_string(kPaleYellow)}) << c.line;
        EXPECT_EQ(ChatOpened(), c.opensChat ? 1 : 0) << c.line;
        // The emptiness test comes first because back() on an empty vector is undefined. Message
        // 23 as the last one received counts as a refresh.
        const bool refreshed = !settings->m_msgs.empty() && settings->m_msgs.back().msg == 23;
        EXPECT_EQ(refreshed, c.refreshes) << c.line;
    }
    // Turning the companion trace on starts an empty trace file.
    std::vector<uint8_t> trace;
    // The file was made by the first "/traceai" row, which went from 0 to 1. It must exist and
    // hold no bytes.
    EXPECT_TRUE(plat::fs::ReadFile("TraceAI.txt", trace));
    EXPECT_TRUE(trace.empty());
    // "/mineffect" sets both effect-reduction switches; the effects launched afterwards are the
    // reduced ones.
    EXPECT_FALSE(fx::ReducedEffects());
    // Reduced effects are checked before and after, so the change in fx::ReducedEffects comes from
    // this command.
    Enter("/mineffect");
    EXPECT_EQ(g_displayState.m_isMinEffect, 1);
    EXPECT_EQ(g_cmdSwitches.minEffect2, 1);
    EXPECT_TRUE(fx::ReducedEffects());
}

TEST_F(ChatCommandsTest, IconCommandsShowAndHideTheirIconWindowsOnlyWhileTheyAreOpen) {
    // Each command is tied to one window id and one switch. The switch changes only when that
    // window exists, so the same line is typed before and after making it.
    struct Case {
        std::string line;
        int window;
        int* shown;
    } cases[] = {
        {"/cashshop", 190, &g_windowState.m_cashCallIconShown},
        {"/goldpc", 267, &g_windowState.m_mileageIconShown},
        {"/roulette", 268, &g_windowState.m_rouletteIconShown},
    };
    for (const Case& c : cases) {
        *c.shown = 1;
        Enter(c.line);
        EXPECT_EQ(*c.shown, 1) << c.line << ": without its window the switch stays";
        UIWindow* icon = g_windowMgr.MakeWindow(c.window);
        ASSERT_NE(icon, nullptr) << c.line;
        // With the window open the first use hides it and the second shows it again; switch and
        // window must agree each time.
        Enter(c.line);
        EXPECT_EQ(*c.shown, 0) << c.line;
        EXPECT_EQ(icon->m_show, 0) << c.line;
        Enter(c.line);
        EXPECT_EQ(*c.shown, 1) << c.line;
        EXPECT_EQ(icon->m_show, 1) << c.line;
        // The lookup takes the whole typed word, slash included, and must return the value just
        // set.
        EXPECT_EQ(GetCmdOnOffValue(c.line), 1) << c.line << ": the option scripts read the same switch";
    }
}

// "/twitter" opens the posting window once; typed again it leaves it open.
TEST_F(ChatCommandsTest, TheTwitterCommandOpensThePostingWindow) {
    // The manager start-up makes.
    const bool made = !g_connectSnsMgr && InstanceCConnectSnsMgr();
    // `made` is true only if the manager did not exist and was created here, and the end of the
    // test destroys it in that case alone. One that was already there is left standing.
    ASSERT_NE(g_connectSnsMgr, nullptr);
    Enter("/twitter");
    UIWindow* post = g_windowMgr.GetWindow(282);
    EXPECT_NE(post, nullptr);
    Enter("/twitter");
    // The same pointer means the window was neither closed nor built a second time.
    EXPECT_EQ(g_windowMgr.GetWindow(282), post);
    if (made)
        CConnectSnsMgr::DestroyInstance();
}

TEST_F(ChatCommandsTest, StateInfoHidesTheBalloonWhenTurnedOff) {
    // The host would otherwise return null for the balloon. It starts visible, so the hiding can
    // be seen.
    stateInfoBalloon = std::make_unique<UIWindow>();
    stateInfoBalloon->SetShow(1);
    Enter("/stateinfo");
    EXPECT_EQ(g_cmdSwitches.stateInfo, 1);
    // Turning the display on leaves the visible balloon alone; turning it off has to hide one that
    // is already up.
    EXPECT_EQ(stateInfoBalloon->m_show, 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"m1702|" + std::to_string(kPaleYellow)});
    ClearLines();
    Enter("/stateinfo");
    EXPECT_EQ(g_cmdSwitches.stateInfo, 0);
    EXPECT_EQ(stateInfoBalloon->m_show, 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"m1703|" + std::to_string(kPaleYellow)});
}

TEST_F(ChatCommandsTest, SkipTurnsCatchingUpOnLateTicksOffAndOn) {
    SetFrameRate(60);
    // At 60 frames a second, 100 ms are 6 ticks.
    Advance(100);
    EXPECT_EQ(FrameTicks(), 6) << "at start a late frame runs every tick that is due";
    Enter("/skip");
    Advance(100);
    EXPECT_EQ(FrameTicks(), 1) << "one tick a frame, whatever is due";
    Enter("/skip");
    // Again 6 and not 11: the five ticks passed over while skipping was off are dropped, not run
    // later.
    Advance(100);
    EXPECT_EQ(FrameTicks(), 6);
}

// The two switches move in opposite directions, so the ground has either its light maps or its
// cell light.
TEST_F(ChatCommandsTest, LightmapTurnsTheGroundsLightMapsOffAndItsCellLightOn) {
    ASSERT_EQ(g_lightmapOption, 1) << "drawn with light maps at start";
    Enter("/lightmap");
    EXPECT_EQ(g_lightmapOption, 0);
    EXPECT_EQ(g_weather.m_groundLight, 1);
    Enter("/lightmap");
    EXPECT_EQ(g_lightmapOption, 1);
    EXPECT_EQ(g_weather.m_groundLight, 0);
}

TEST_F(ChatCommandsTest, ZoomMovesTheCamerasLargestOutdoorDistance) {
    Enter("/zoom");
    EXPECT_EQ(g_displayState.m_isZoomOn, 1);
    // The command works on the limit itself, from 400 to 480 and back, besides flipping its own
    // switch.
    EXPECT_FLOAT_EQ(g_maxOutdoorViewDistance, 480.0f);
    Enter("/zoom");
    EXPECT_EQ(g_displayState.m_isZoomOn, 0);
    EXPECT_FLOAT_EQ(g_maxOutdoorViewDistance, 400.0f);
}

TEST_F(ChatCommandsTest, WindowTurnsWindowSnappingOffAndOn) {
    // An unopened frame window is enough here, since the test is about whether the manager accepts
    // it as an anchor.
    UIFrameWnd anchor;
    Enter("/window");
    g_snapMgr.SetAnchorWindow(&anchor);
    EXPECT_FALSE(g_snapMgr.IsRegistered(&anchor)) << "snapping is off: nothing registers";
    Enter("/window");
    // The call made while snapping was off had no lasting effect, so the anchor has to be set
    // again.
    g_snapMgr.SetAnchorWindow(&anchor);
    EXPECT_TRUE(g_snapMgr.IsAnchorWindow(&anchor));
    // The manager would otherwise keep a pointer to `anchor`, a local that ends with the test.
    g_snapMgr.RemoveAll();
}

TEST_F(ChatCommandsTest, SetCommandsToggleTheirSetsAndTwiceRestore) {
    // Starts at 1, against its default, to show that the set flips each switch and does not simply
    // turn it on: after the first "/set1" it is 0.
    g_optionState.m_isNoCtrl = 1;
    // The four switches behind codes 113, 108, 109 and 141. The array `after` lists them in the
    // same order so that the two can be compared element by element.
    const int before[] = {g_cmdSwitches.showSkillFail, g_cmdSwitches.showName, g_optionState.m_isNoCtrl,
                          g_snapEnabled};
    Enter("/set1");
    EXPECT_EQ(sent, (std::vector<std::string>{"42 113 0 0", "42 108 0 0", "42 109 0 0", "42 141 0 0"}));
    EXPECT_EQ(g_cmdSwitches.showSkillFail, 1);
    EXPECT_EQ(g_optionState.m_isNoCtrl, 0);
    Enter("/set1");
    const int after[] = {g_cmdSwitches.showSkillFail, g_cmdSwitches.showName, g_optionState.m_isNoCtrl,
                         g_snapEnabled};
    // Since each code toggles, running the set twice has to give back a mix of on and off exactly
    // as it was.
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
}

TEST_F(ChatCommandsTest, PacketsOfTheCommands) {
    // Packets are compared byte for byte. For "/ex" and "/in" the name fills a field of 24 bytes
    // and the last byte tells them apart, 0 for block and 1 for unblock. A name of 24 characters
    // still fits, one of 25 sends nothing.
    struct Case {
        std::string line;
        std::vector<Bytes> packets;
    } cases[] = {
        {"/ex", {Wire().U16(0x00D3).bytes}},
        {"/exall", {Wire().U16(0x00D0).U8(0).bytes}},
        {"/inall", {Wire().U16(0x00D0).U8(1).bytes}},
        {"/ex Mira", {Wire().U16(0x00CF).Text("Mira", 24).U8(0).bytes}},
        {"/in Mira", {Wire().U16(0x00CF).Text("Mira", 24).U8(1).bytes}},
        {"/ex " + std::string(24, 'N'), {Wire().U16(0x00CF).Text(std::string(24, 'N'), 24).U8(0).bytes}},
        {"/ex " + std::string(25, 'N'), {}}, // stored, never sent
        {"/accept", {Wire().U16(0x02C8).U8(0).bytes}},
        {"/refuse", {Wire().U16(0x02C8).U8(1).bytes}},
        {"/mr", {Wire().U16(0x0A68).U8(2).bytes}},
        {"/md", {Wire().U16(0x0A68).U8(3).bytes}},
        {"/mp 5", {Wire().U16(0x0A69).U32(5).bytes}},
        {"/viewpointvalue", {Wire().U16(0x0A77).U8(1).U32(0).U32(0).U32(0).bytes}},
        {"/rct", {Wire().U16(0x0A88).bytes}},
        {"/nocosplay", {Wire().U16(0x0AE8).bytes}},
        {"/call", {Wire().U16(0x02D8).U32(1).U32(1).bytes}},
    };
    for (const Case& c : cases) {
        // The mark is set by a block request, so it is cleared for every row and one row cannot
        // influence the next.
        whisperBlockRequested = 0;
        Enter(c.line);
        EXPECT_EQ(TakeSent(), c.packets) << c.line;
    }
    // The same over-long name again, this time for the state left behind: the name is remembered
    // and the request marked although no packet went out.
    whisperBlockRequested = 0;
    Enter("/ex " + std::string(25, 'N'));
    EXPECT_EQ(whisperBlockName, std::string(25, 'N'));
    EXPECT_EQ(whisperBlockRequested, 1) << "also for a name too long to send";
}

TEST_F(ChatCommandsTest, WhereNeedsThePlayerAndShortensTheMapName) {
    Enter("/where");
    EXPECT_TRUE(Lines().empty()) << "no player";
    player = std::make_unique<CPlayer>();
    // Five units make a cell, so 60 and 171 come out as 12 and 34.
    player->m_pos.x = 60;
    player->m_pos.z = 171;
    struct Case {
        std::string map, text;
    } cases[] = {
        {"velmor.rsw", "m187(velmor) : 12, 34"},
        {"abcd", "m187(abcd) : 12, 34"}, // four characters stay whole
    };
    for (const Case& c : cases) {
        // The command drops the last four characters of a longer name, so "velmor.rsw" becomes
        // "velmor". With "abcd" that would leave nothing, so the name is kept.
        mapName = c.map;
        ClearLines();
        Enter("/where");
        EXPECT_EQ(Lines(), std::vector<std::string>{c.text + "|" + std::to_string(kPaleYellow)});
        ASSERT_FALSE(spy.m_sent.empty());
        // Message 19 has to be the last thing sent, after the chat line and the opening of the
        // chat window.
        EXPECT_EQ(spy.m_sent.back().msg, 19) << "also sent on";
        EXPECT_EQ(ChatOpened(), 1);
    }
    player.reset();
}

TEST_F(ChatCommandsTest, DiceAlwaysFallOnTheDieFaces) {
    std::set<intptr_t> faces;
    // Sixty fixed seeds make the run repeatable while leaving room for all faces to turn up.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        plat::SeedRandom(seed);
        sent.clear();
        Enter("/dice");
        ASSERT_EQ(sent.size(), 1u);
        // Skips the "31 " of a record such as "31 60 0 0"; stoi then stops at the next space and
        // yields 60.
        const int face = std::stoi(sent[0].substr(3));
        EXPECT_GE(face, 58);
        EXPECT_LE(face, 63);
        faces.insert(face);
    }
    // The set drops repeats, so with the bounds checked above, six entries mean each face from 58
    // to 63 came up.
    EXPECT_EQ(faces.size(), 6u) << "every face comes up";
}

TEST_F(ChatCommandsTest, SixHeadShakesWhileSitting) {
    player = std::make_unique<CPlayer>();
    // State 6 is sitting, in which the series of shakes is counted; the later part sets 0 for
    // standing.
    player->m_stateId = 6;
    player->m_rotation = 90.4f;
    int shakes = 0;
    // The calls are 400 ms apart, so the sixth comes 5 * 400 = 2000 ms after the first, inside the
    // window of 1.5 to 3 s.
    for (int i = 0; i < 7; ++i) {
        sent.clear();
        Enter("/doridori");
        for (const std::string& s : sent)
            shakes += s.rfind("170 ", 0) == 0;
        ASSERT_FALSE(sent.empty());
        // The body direction is an eighth of a turn: 90.4 is rounded up to 91, and (91 + 180) / 45
        // is 6 in whole numbers. The second value alternates 2, 1, 2 from call to call, which
        // turns the head to and fro.
        EXPECT_EQ(sent[0],
                  "139 " + std::to_string((91 + 180) / 45 % 8) + " " + std::to_string(i % 2 ? 1 : 2) + " 0");
        Advance(400);
    }
    EXPECT_EQ(shakes, 1) << "the sixth within 1.5 to 3 s; the seventh starts again";
    // Standing, no series is kept; a status stops the shake.
    player->m_stateId = 0;
    // The fixture reports this status as active, and the command then sends nothing at all.
    statuses.insert(933);
    sent.clear();
    Enter("/doridori");
    EXPECT_TRUE(sent.empty());
    statuses.clear();
    // Turning left and right wraps at 360.
    player->m_rotation = 330;
    sent.clear();
    Enter("/bingbing");
    // 330 + 45 is 375, which wraps to 15; the direction sent is then (15 + 180) / 45 = 4.
    EXPECT_FLOAT_EQ(player->m_rotation, 15);
    EXPECT_EQ(sent, std::vector<std::string>{"139 " + std::to_string((15 + 180) / 45 % 8) + " 0 0"});
    player->m_rotation = 10;
    Enter("/bangbang");
    // The other way round, 10 - 45 is -35 and becomes 325.
    EXPECT_FLOAT_EQ(player->m_rotation, 325);
    player.reset();
}

// The greeting line shows the typed text; outside the first service it carries the input
// language's charset tag in front, as the whispers to the friends do.
TEST_F(ChatCommandsTest, HiGreetsTheFriendsAndSaysSo) {
    // The colour part that Lines appends to a greeting.
    const std::string greeting = "|" + std::to_string(0x1EFFFF);
    Enter("/hi");
    // Without a text the command puts in a face of its own.
    EXPECT_EQ(Lines(), std::vector<std::string>{"[ To Friends ] : (Hi) *^_^*" + greeting});
    ClearLines();
    // The greeting is the text the parser kept as the last chat input.
    Enter("/hi well met");
    const std::string text = g_windowMgr.GetLastChatInput();
    // Just the beginning is fixed, since the stored input need not end with the typed words; the
    // expected line is built from what was really kept.
    ASSERT_EQ(text.rfind("well met", 0), 0u);
    EXPECT_EQ(Lines(), std::vector<std::string>{"[ To Friends ] : (Hi) " + text + greeting});
    ClearLines();
    // The tag needs a language, the tag switch and a service other than the first, so all three
    // are set up. The language is local, so the global pointer goes back to null before the test
    // ends.
    CLanguage language;
    g_language = &language;
    g_charsetTagsOn = true;
    g_serviceType = 1;
    const std::string tag = language.GetCharsetTag(false);
    // An empty tag would make the check below pass without proving anything.
    ASSERT_FALSE(tag.empty());
    Enter("/hi well met");
    EXPECT_EQ(Lines(), std::vector<std::string>{"[ To Friends ] : (Hi) " + tag + text + greeting});
    g_serviceType = 0;
    g_charsetTagsOn = false;
    g_language = nullptr;
}

TEST_F(ChatCommandsTest, AutoSaveKeepsTheChatOnlyUntilItIsTurnedOff) {
    // The command is refused to ordinary accounts, as the test of unknown commands shows.
    g_adminAids = {2000001};
    // A fresh state, so the path read below comes from this command and not from an earlier log.
    g_chatLog = ChatLogState();
    Enter("/autosavechat");
    ASSERT_EQ(g_cmdSwitches.chatAutoSave, 1);
    // Copied while saving is on, because the file is read after it has been turned off.
    const std::string path = g_chatLog.path;
    ASSERT_FALSE(path.empty());
    AppendChatLog("kept");
    Enter("/autosavechat");
    EXPECT_EQ(g_cmdSwitches.chatAutoSave, 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Chatting Auto Save Start..|" + std::to_string(0x00FFFF),
                                                 "Chatting Auto Save END|" + std::to_string(0x00FFFF)}));
    // Offered after the end; the exact byte comparison below would show it if it were written.
    AppendChatLog("not kept");
    std::vector<uint8_t> saved;
    ASSERT_TRUE(plat::fs::ReadFile(path, saved));
    // A line is stored with its closing zero and then CR LF, so "kept" takes 4 + 1 + 2 = 7 bytes.
    EXPECT_EQ(saved, (std::vector<uint8_t>{'k', 'e', 'p', 't', 0, '\r', '\n'})) << "nothing after the end";
    g_adminAids.clear();
    g_chatLog = ChatLogState();
}

TEST_F(ChatCommandsTest, UnknownAndAdministratorCommands) {
    Enter("/nosuchword");
    Enter("/autosavechat"); // not an administrator
    // An administrator's command typed by someone else gets the very answer of an unknown word, so
    // both lines are equal.
    EXPECT_EQ(Lines(), (std::vector<std::string>(2, "m95|" + std::to_string(0x00FFFF))));
    ClearLines();
    // Refusal differs here: "/cn" stays silent for an ordinary account and its switch keeps 0.
    Enter("/cn");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(commands.m_copyNameOn, 0);
    g_adminAids = {2000001};
    Enter("/cn");
    EXPECT_EQ(commands.m_copyNameOn, 1);
    g_adminAids.clear();
    std::string none[3];
    // Codes given directly, past the parser: neither 244 nor -1 may lead to a mode message.
    commands.ProcessChatCommand(244, none);
    commands.ProcessChatCommand(-1, none);
    EXPECT_TRUE(sent.empty());
}

} // namespace

namespace {

TEST_F(ChatCommandsTest, NaviCommandsStartTheGuideOrSayWhatIsWrong) {
    // The route is reset before the tables are cleared, because its target points at a record of
    // those tables.
    g_navigationMgr.ResetRoute(true);
    g_navigationMgr.ClearTables();
    // Handed over to the manager and not deleted here; the pointer is kept to check that the
    // target is this very record.
    auto* velmor = new CNavi_Map(0, "velmor", "Velmor", 300, 300, 5001);
    g_navigationMgr.AddMap(velmor);
    // `options` adds 1 for services, 2 for item routes and 4 for airships. Plain "/navi" gives 5;
    // "1/0/1" gives 6, so the middle digit belongs to the services. Coordinates go up to 500:
    // 0/500 passes, 501/180 is refused. A missing coordinate, a missing digit or a digit other
    // than 0 and 1 is refused too.
    struct Case {
        const char* line;
        int options; // -1: refused with the guide's "unclear destination" line
    } cases[] = {
        {"/navi velmor 150/180", 5},         {"/navigation velmor 0/500", 5},
        {"/navi2 velmor 150/180 1/0/1", 6},  {"/navigation2 velmor 150/180 0/1/0", 1},
        {"/navi velmor 501/180", -1},        {"/navi velmor 150", -1},
        {"/navi2 velmor 150/180 1/2/0", -1}, {"/navi2 velmor 150/180 1/0", -1},
    };
    for (const Case& c : cases) {
        g_navigationMgr.ResetRoute(true);
        // Options and the hidden flag are cleared for each row, so what is found afterwards was
        // set by the line itself.
        g_navigationMgr.SetRouteOptionBits(0);
        g_navigationMgr.m_windowHidden = false;
        ClearLines();
        Enter(c.line);
        const NaviSearchResult& target = g_navigationMgr.m_currentTarget;
        if (c.options < 0) {
            // A refused line must leave no target behind, not even a partly filled one, and give
            // exactly one chat line.
            EXPECT_EQ(target.record, nullptr) << c.line;
            EXPECT_EQ(Lines(), std::vector<std::string>{"m2315|" + std::to_string(0x62B0FF)}) << c.line;
            continue;
        }
        // A cell of the map, hidden, with the options; no game mode here to compute a route.
        EXPECT_EQ(target.record, velmor) << c.line;
        EXPECT_EQ(target.kind, 0) << c.line;
        EXPECT_TRUE(g_navigationMgr.m_windowHidden) << c.line;
        // Packs the three options with the same weights that the table uses.
        const int bits = (g_navigationMgr.m_optServices ? 1 : 0) | (g_navigationMgr.m_optItemRoutes ? 2 : 0) |
                         (g_navigationMgr.m_optAirship ? 4 : 0);
        EXPECT_EQ(bits, c.options) << c.line;
    }
    // The guide is global, so the test's map and options are taken out again, with the route
    // released before its tables.
    g_navigationMgr.ResetRoute(true);
    g_navigationMgr.ClearTables();
    g_navigationMgr.SetRouteOptionBits(0);
    g_navigationMgr.m_windowHidden = false;
}

} // namespace
