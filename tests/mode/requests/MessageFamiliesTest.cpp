// The game mode's messages by family, each sent through the mode's own dispatch: the chat lines and
// emotions, the whisper-window menu, the member marks, the pending skill's level, the drop on the
// ground with its confirmed amount and the swap-set request, and the replay's pause and exits.
#include "MainScript.h"
#include "RequestPeerFixture.h"
#include "actor/Player.h"
#include "app/WinMain.h"
#include "data/tables/ClanInfoMgr.h"
#include "data/tables/ItemRecord.h"
#include "mode/game/chat/ModeChat.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateEquip.h"
#include "state/GameStateParty.h"
#include "state/GameStateSkills.h"
#include "world/World.h"

#include <functional>

using nettest::Wire;
using Bytes = std::vector<uint8_t>;

namespace {

// Puts the mode in a world of its own, with the fixture's player in it, and stops the clock at
// 100000 ms. A test sends a message with mode.SendMsg and compares the bytes that reached the
// peer; where a table gives empty bytes, nothing may have left.
class MessageFamiliesTest : public RequestPeerTest {
  protected:
    void SetUp() override {
        RequestPeerTest::SetUp();
        // Several tests place an earlier event by subtracting from this time, up to 7500 ms, so
        // the start has to be larger than that.
        plat::SetManualClock(true, 100000);
        mode.m_world = new CWorld;
        mode.m_world->m_player = &player;
    }
    void TearDown() override {
        // The world holds the address of a fixture member, so the pointer is taken out before the
        // base TearDown runs.
        mode.m_world->m_player = nullptr;
        // The status ids and the clan manager are static and outlive the fixture. Left as they
        // are, a later test would start with chat prohibited or as a clan member.
        CGameMode::s_statusIds.clear();
        CClanInfoMgr::DestroyInstance();
        RequestPeerTest::TearDown();
    }
    /// A line's bytes: the text with or without its terminating zero.
    static Bytes Text(const std::string& s, bool terminated) {
        Bytes b(s.begin(), s.end());
        if (terminated)
            b.push_back(0);
        return b;
    }
    /// A chat packet as its table gives it: id, total length, text.
    static Bytes Line(uint16_t id, const std::string& text, bool terminated) {
        // The length field counts the four header bytes and the closing zero where there is one:
        // "hear me" with its zero is 8 bytes, so the field holds 12.
        const Bytes t = Text(text, terminated);
        return Wire().U16(id).U16(static_cast<uint32_t>(4 + t.size())).Raw(t).bytes;
    }

    // A new one for every test, so the guild id set in one does not reach the next.
    CPlayer player;
};

} // namespace

// The cases run in order on one mode, and what a case sets in before stays for the later ones.
// Status 107 mutes the party line until the next case clears it, and the clan manager created for
// the refused clan line is the one whose isMember the next case turns on. Moving a case can
// therefore change its result.
TEST_F(MessageFamiliesTest, ChatLinesLeaveAsTheirPacketsWhenThePlayerMaySpeakThere) {
    struct Case {
        const char* what;
        int message;
        // For a notice this picks the form: 0 puts the speaker's name in front, 3 sends the bare
        // text as 0x019c, and 4 writes "blue" in front of it. A text command carries the pointer
        // to its text here, and 0 stands for no text.
        intptr_t a;
        std::string input;
        std::function<void()> before;
        Bytes bytes; // empty: nothing is sent
    };
    // Party, guild and battle field lines join name and text with " : ", a named notice with ": ".
    // Party and guild lines go without a closing zero, the others with one. The empty chat header
    // is spelled out in bytes because its length field holds 2, where Line would write 4.
    const Case cases[] = {
        {"notice with the name", modemsg::kNoticeLine, 0, "hear ye", nullptr,
         Line(0x0099, "Mira: hear ye", true)},
        {"notice alone, second form", modemsg::kNoticeLine, 3, "hear me", nullptr,
         Line(0x019c, "hear me", true)},
        {"notice in blue", modemsg::kNoticeLine, 4, "hear us", nullptr, Line(0x0099, "bluehear us", true)},
        {"notice without a text", modemsg::kNoticeLine, 1, "", nullptr, {}},
        {"party", modemsg::kPartyChatLine, 0, "to the party", nullptr,
         Line(0x0108, "Mira : to the party", false)},
        {"party while chat is prohibited",
         modemsg::kPartyChatLine,
         0,
         "muted",
         [] { CGameMode::s_statusIds = {107}; },
         {}},
        {"guild without a guild",
         modemsg::kGuildChatLine,
         0,
         "to nobody",
         [] { CGameMode::s_statusIds.clear(); },
         {}},
        {"guild", modemsg::kGuildChatLine, 0, "to the guild", [this] { player.m_guildId = 7; },
         Line(0x017e, "Mira : to the guild", false)},
        {"battle field", modemsg::kBattleFieldChatLine, 0, "to the field", nullptr,
         Line(0x02db, "Mira : to the field", true)},
        {"clan without a clan",
         modemsg::kClanChatLine,
         0,
         "to no clan",
         [] { CClanInfoMgr::CreateInstance(); },
         {}},
        {"clan", modemsg::kClanChatLine, 0, "to the clan", [] { g_clanInfoMgr->isMember = true; },
         Line(0x098d, "Mira : to the clan", true)},
        {"text command", modemsg::kTextCommand, P("LEVEL"), "", nullptr,
         Wire().U16(0x09ce).Text("LEVEL", 100).bytes},
        {"text command without a text", modemsg::kTextCommand, 0, "", nullptr, {}},
        {"empty chat header", modemsg::kEmptyChatHeader, 0, "", nullptr, {0xF3, 0x00, 0x02, 0x00}},
    };
    for (const Case& k : cases) {
        if (k.before)
            k.before();
        // The chat messages take their text from the window manager's last input, not from an
        // argument, so it has to be set before the message is sent.
        g_windowMgr.SetLastChatInput(k.input);
        mode.SendMsg(k.message, k.a, 0, 0);
        EXPECT_EQ(SentLike(k.bytes), k.bytes) << k.what;
        // A line that is sent clears the input, and a notice clears it even when it had no text to
        // send. The refused party, guild and clan lines are left out of this check.
        if (!k.bytes.empty() || k.message == modemsg::kNoticeLine) {
            EXPECT_EQ(g_windowMgr.GetLastChatInput(), "") << k.what << ": the input is used up";
        }
    }
    EXPECT_TRUE(mode.m_sentMsgs.empty()) << "each has its case";
}

// Two conditions must hold before another emotion goes out: the last one was answered, and more
// than 2500 ms have passed since it was sent. The steps lift one condition at a time, so each
// refusal has a single cause.
TEST_F(MessageFamiliesTest, AnEmotionWaitsForItsAnswerAndTwoAndAHalfSeconds) {
    struct Step {
        const char* what;
        uint32_t advance;
        int message;
        intptr_t a;
        Bytes bytes;
    };
    // The first goes at 100000 and the second at 103000, once answered. At 105500 exactly 2500 ms
    // have passed, which is refused; at 105501 emotion 92 goes. Number 93 is turned away at that
    // same time and must not restart the wait, or 92 would fail too.
    const Step steps[] = {
        {"the first", 0, modemsg::kEmotion, 14, Wire().U16(0x00bf).U8(14).bytes},
        {"no answer yet", 3000, modemsg::kEmotion, 15, {}},
        {"the answer", 0, modemsg::kEmotionAnswered, 0, {}},
        {"answered and later", 0, modemsg::kEmotion, 15, Wire().U16(0x00bf).U8(15).bytes},
        {"answered but too soon", 2500, modemsg::kEmotionAnswered, 0, {}},
        {"2.5 s is not yet more", 0, modemsg::kEmotion, 16, {}},
        {"an emotion past the last", 1, modemsg::kEmotion, 93, {}},
        {"the last emotion", 0, modemsg::kEmotion, 92, Wire().U16(0x00bf).U8(92).bytes},
    };
    for (const Step& k : steps) {
        // The advance is added to the present manual time, so the waits of the steps add up.
        plat::SetManualClock(true, plat::TimeMs() + k.advance);
        mode.SendMsg(k.message, k.a, 0, 0);
        EXPECT_EQ(SentLike(k.bytes), k.bytes) << k.what;
    }
}

TEST_F(MessageFamiliesTest, TheWhisperWindowsMenuAsksForItsNameAndNothingPastItsEnd) {
    mode.SendMsg(modemsg::kWhisperWindowMenu, P("Tova"), 0, 0);
    // The menu command sent below is an index into this list, not the command number: index 1
    // picks 21, which becomes the friend request.
    EXPECT_EQ(mode.Chat().menu.m_menuCommands, (std::vector<int>{11, 21}));
    mode.SendMsg(modemsg::kActorMenuCommand, 1, 0, 0);
    EXPECT_EQ(Sent(26), Wire().U16(0x0202).Text("Tova", 24).bytes) << "the name as a friend request";
    // The list has two entries, so 2 is the first index past its end and -1 lies before its start.
    // Both must be turned away before the list is read.
    for (intptr_t index : {2, -1}) {
        mode.SendMsg(modemsg::kActorMenuCommand, index, 0, 0);
        EXPECT_TRUE(Sent().empty()) << index;
    }
    g_windowMgr.MakeWindow(33); // the storage: nothing from the menu while it is open
    mode.SendMsg(modemsg::kActorMenuCommand, 1, 0, 0);
    EXPECT_TRUE(Sent().empty());
}

// A party mark takes its colour from the party list, where only 2000002 stands; 2000003 is not in
// it and gets 0. Guild marks share one fixed colour. Remembering a member again moves the mark it
// has and adds no second one.
TEST_F(MessageFamiliesTest, MemberMarksAreKeptPerMemberWithTheirColour) {
    CPartyMemberInfo bryn;
    bryn.m_bValid = 1;
    bryn.m_accountId = 2000002;
    bryn.m_strName = "Bryn";
    bryn.m_color = 0xFF40C0FF;
    g_partyState.m_partyList.push_back(bryn);
    using Marks = std::map<int, std::pair<std::pair<int, int>, uint32_t>>;
    // Turns the marks into plain pairs that a map comparison can take. The cast makes the stored
    // colour unsigned, so that 0xFF40C0FF compares equal.
    const auto marks = [](const std::map<int, ModeMemberMark>& in) {
        Marks out;
        for (const auto& [id, m] : in)
            out[id] = {{m.x, m.y}, static_cast<uint32_t>(m.value)};
        return out;
    };
    struct Step {
        int message;
        intptr_t a, b, c;
        // The whole contents of both maps after the step, so a message that touches the wrong map
        // is noticed as well.
        Marks party, guild;
    };
    const Step steps[] = {
        {modemsg::kRememberPartyMemberMark, 2000002, 40, 41, {{2000002, {{40, 41}, 0xFF40C0FF}}}, {}},
        {modemsg::kRememberPartyMemberMark,
         2000003,
         7,
         8,
         {{2000002, {{40, 41}, 0xFF40C0FF}}, {2000003, {{7, 8}, 0}}},
         {}},
        {modemsg::kRememberPartyMemberMark,
         2000002,
         42,
         43,
         {{2000002, {{42, 43}, 0xFF40C0FF}}, {2000003, {{7, 8}, 0}}},
         {}},
        {modemsg::kForgetPartyMemberMark, 2000003, 0, 0, {{2000002, {{42, 43}, 0xFF40C0FF}}}, {}},
        {modemsg::kRememberGuildMemberMark,
         9,
         100,
         101,
         {{2000002, {{42, 43}, 0xFF40C0FF}}},
         {{9, {{100, 101}, 0xFFFFA6D2}}}},
        {modemsg::kRememberGuildMemberMark,
         10,
         5,
         6,
         {{2000002, {{42, 43}, 0xFF40C0FF}}},
         {{9, {{100, 101}, 0xFFFFA6D2}}, {10, {{5, 6}, 0xFFFFA6D2}}}},
        {modemsg::kForgetGuildMemberMark,
         9,
         0,
         0,
         {{2000002, {{42, 43}, 0xFF40C0FF}}},
         {{10, {{5, 6}, 0xFFFFA6D2}}}},
        {modemsg::kForgetAllPartyMemberMarks, 0, 0, 0, {}, {{10, {{5, 6}, 0xFFFFA6D2}}}},
        {modemsg::kForgetAllGuildMemberMarks, 0, 0, 0, {}, {}},
    };
    for (const Step& k : steps) {
        mode.SendMsg(k.message, k.a, k.b, k.c);
        EXPECT_EQ(marks(mode.m_partyMarks), k.party) << k.message << " " << k.a;
        EXPECT_EQ(marks(mode.m_guildMarks), k.guild) << k.message << " " << k.a;
    }
}

TEST_F(MessageFamiliesTest, ThePendingSkillsLevelStepsWithinOneAndTheSkillsLevel) {
    // The script decides which skills may be used below their full level. Here that is 28 alone,
    // which makes 12 the counterexample further down.
    vel::test::MainScript("function IsLevelUseSkill(id) return id == 28 end\n");
    for (const auto& [id, level] : {std::pair{28, 5}, std::pair{12, 4}}) {
        CSkillInfo skill;
        skill.m_bValid = 1;
        skill.m_nId = id;
        skill.m_nLevel = level;
        g_skillState.m_skillList.push_back(skill);
    }
    struct Step {
        const char* what;
        int message;
        intptr_t a;
        int level; // the pending level afterwards
    };
    // Starting from 2: one up gives 3, four more would give 7 but stop at the skill's level 5, two
    // down give 3, and nine down stop at 1.
    const Step perLevel[] = {
        {"raised", modemsg::kRaisePendingSkillLevel, 1, 3},
        {"raised past the skill's level", modemsg::kRaisePendingSkillLevel, 4, 5},
        {"lowered", modemsg::kLowerPendingSkillLevel, 2, 3},
        {"lowered below one", modemsg::kLowerPendingSkillLevel, 9, 1},
    };
    CSkillInfo slot;
    slot.m_nId = 28;
    slot.m_nLevel = 5;
    mode.SendMsg(modemsg::kSetPendingSkill, 2, P(&slot), 2);
    EXPECT_EQ(mode.SendMsg(modemsg::kPendingSkillMode, 0, 0, 0), 2);
    EXPECT_EQ(mode.SendMsg(modemsg::kPendingSkillLevel, 0, 0, 0), 2)
        << "a skill used per level starts where asked";
    for (const Step& k : perLevel) {
        mode.SendMsg(k.message, k.a, 0, 0);
        EXPECT_EQ(mode.SendMsg(modemsg::kPendingSkillLevel, 0, 0, 0), k.level) << k.what;
    }

    slot.m_nId = 12;
    slot.m_nLevel = 4;
    // Level 2 is asked for again, but a skill not used per level ignores it and takes the slot's
    // 4.
    mode.SendMsg(modemsg::kSetPendingSkill, 1, P(&slot), 2);
    EXPECT_EQ(mode.SendMsg(modemsg::kPendingSkillLevel, 0, 0, 0), 4) << "any other at its own level";
    mode.SendMsg(modemsg::kLowerPendingSkillLevel, 1, 0, 0);
    EXPECT_EQ(mode.SendMsg(modemsg::kPendingSkillLevel, 0, 0, 0), 4) << "and it does not step";

    // Clearing brings the level to 0 as well, a value that stepping down cannot reach.
    mode.SendMsg(modemsg::kClearPendingSkill, 0, 0, 0);
    EXPECT_EQ(mode.SendMsg(modemsg::kPendingSkillMode, 0, 0, 0), 0);
    EXPECT_EQ(mode.SendMsg(modemsg::kPendingSkillLevel, 0, 0, 0), 0);
}

// Each step that expects nothing has one reason for it, so before lifts the reason of the step
// ahead: the pending drop is reset before the missing item is tried, and the dead flag before the
// equip wait.
TEST_F(MessageFamiliesTest, ADropOnTheGroundAndTheAmountConfirmedEndTheDrag) {
    CItemRecord potion;
    potion.m_index = 12;
    potion.m_itemName = "501";
    potion.m_count = 30;
    struct Step {
        const char* what;
        int message;
        intptr_t a, b;
        std::function<void()> before;
        Bytes bytes;
    };
    // For a drop the arguments are the item's index and the count. For the confirmed amount the
    // first argument is the count, 7, and the index 12 comes from the item being dragged.
    const Step steps[] = {
        {"dropped", modemsg::kDropItemOnGround, 12, 5, nullptr, Wire().U16(0x0363).U16(12).U16(5).bytes},
        {"a drop awaits its answer", modemsg::kDropItemOnGround, 12, 5, nullptr, {}},
        {"the amount confirmed for the dragged item", modemsg::kDropChosenCount, 7, 0,
         [this] { mode.m_isItemDropPending = 0; }, Wire().U16(0x0363).U16(12).U16(7).bytes},
        {"no item", modemsg::kDropItemOnGround, 0, 1, [this] { mode.m_isItemDropPending = 0; }, {}},
        {"by the dead", modemsg::kDropItemOnGround, 12, 1, [this] { mode.m_isPlayerDead = 1; }, {}},
        {"within two seconds of an equip",
         modemsg::kDropItemOnGround,
         12,
         1,
         [this] {
             mode.m_isPlayerDead = 0;
             // One millisecond short of two seconds, the last moment at which the drop is still
             // refused.
             mode.m_lastEquipReqTime = plat::TimeMs() - 1999;
         },
         {}},
    };
    for (const Step& k : steps) {
        if (k.before)
            k.before();
        // Every step ends the drag, so a new one has to start here; without it m_kind would
        // already be 0 and the check below would show nothing.
        mode.BeginDragItem(1, potion, 30, -1);
        mode.SendMsg(k.message, k.a, k.b, 0);
        EXPECT_EQ(SentLike(k.bytes), k.bytes) << k.what;
        EXPECT_EQ(mode.m_dragInfo.m_kind, 0) << k.what << ": the drag ends in every case";
    }
}

TEST_F(MessageFamiliesTest, TheSwapSetRequestWaitsTenSecondsAfterTheLastSwap) {
    CItemRecord ring;
    ring.m_index = 31;
    ring.m_itemName = "2601";
    // With 7500 ms gone, 2500 of the ten seconds remain, and the chat line gives them as 3. The
    // later advance of 2500 ms lands on exactly 10000, which is enough.
    g_equipState.m_lastSwapTime = plat::TimeMs() - 7500;
    mode.SendMsg(modemsg::kSwapSetRequest0ACE, P(&ring), 0, 0);
    EXPECT_TRUE(Sent().empty());
    const std::vector<std::pair<std::string, intptr_t>> wait = {{"3" + Msg(3230), 0xC8FF00}};
    EXPECT_EQ(TakeChat(), wait);
    plat::SetManualClock(true, plat::TimeMs() + 2500);
    mode.SendMsg(modemsg::kSwapSetRequest0ACE, P(&ring), 0, 0);
    EXPECT_EQ(Sent(4), Wire().U16(0x0ace).U16(31).bytes);
    mode.SendMsg(modemsg::kSwapSetRequest0ACE, 0, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "no record, no request";
    EXPECT_TRUE(TakeChat().empty());
}

TEST_F(MessageFamiliesTest, PlaybackPausesAndLeavesToTheReplayOrTheCharacterSelection) {
    // The replay manager is shared by the whole program, so its state and the login globals are
    // put back at the end of the test.
    CReplayMgr& replay = *CReplayMgr::GetInstance();
    replay.SetState(7);
    mode.SendMsg(modemsg::kPauseReplay, 0, 0, 0);
    EXPECT_EQ(replay.GetState(), 6);
    EXPECT_EQ(mode.m_replayPauseTime, 100000u);
    struct Case {
        int message;
        int subState, replayState;
    };
    for (const Case& k : {Case{modemsg::kLeaveReplay, 25, 6}, Case{modemsg::kReplayToCharSelection, 26, 1}}) {
        replay.SetState(7);
        // Values that leaving does not produce, so the checks below show that every case writes
        // the next mode and its world itself.
        g_modeMgr.m_nextModeType = -1;
        g_modeMgr.m_nextWorldName.clear();
        mode.SendMsg(k.message, 0, 0, 0);
        EXPECT_EQ(g_loginStartState, k.subState) << k.message;
        EXPECT_EQ(replay.GetState(), k.replayState) << k.message;
        EXPECT_EQ(g_modeMgr.m_nextModeType, CModeMgr::MODE_LOGIN) << k.message;
        EXPECT_EQ(g_modeMgr.m_nextWorldName, "login.rsw") << k.message;
    }
    replay.SetState(1);
    g_modeMgr.m_nextModeType = 0;
    g_modeMgr.m_nextWorldName.clear();
    g_loginStartState = 0;
}
