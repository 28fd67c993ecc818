// The player's status values, the map's type and zone flags and the map changes.
#include "RealWindow.h"
#include "ReplayFiles.h"
#include "SkillWire.h"
#include "SoundFiles.h"
#include "Sprites.h"
#include "TestActor.h"
#include "ZonePacketFixture.h"
#include "actor/Projectiles.h"
#include "app/ClientInfo.h"
#include "app/DeviceSettings.h"
#include "app/MainWnd.h"
#include "app/ModeMgr.h"
#include "app/SoundMgr.h"
#include "effect/VelEffect.h"
#include "mode/LoginMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/chat/CmdSwitches.h"
#include "platform/audio/Audio.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "replay/ReplayFileList.h"
#include "replay/ReplayMgr.h"
#include "res/ResMgr.h"
#include "state/GameState.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateJobs.h"
#include "state/GameStateMap.h"
#include "state/GameStateOptions.h"
#include "state/GameStateShortcuts.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/hud/UIBasicInfoWnd.h"
#include "ui/windows/party/UIMiniPartyWnd.h"
#include "ui/windows/shop/UIMenuIconWnd.h"
#include "world/Weather.h"
#include "world/World.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <list>
#include <tuple>

namespace {

using namespace zonewire;
using Chat = std::vector<std::pair<std::string, uint32_t>>;

// Tests here feed hand-built server packets to a game mode through Receive and read the outcome
// from the global state, the windows, the chat or the bytes the client sent back. Replay tests
// start and stop a recording around the packets, or send speed messages to the mode. The state,
// window, weather and replay objects are global, so a test that changes one beyond what the
// fixture resets has to put it back. TakeChat and Sent hand over what gathered since their last
// call, so calling them also marks where the next step begins.
class StatusValuePacketsTest : public ZonePacketTest {
  protected:
    void TearDown() override {
        g_cmdSwitches = CmdSwitchValues{};
        ZonePacketTest::TearDown();
    }
    /// The player's pet of job 1002, in sight.
    void PutPet(uint32_t id) {
        // The same pointer goes into both world lists, and the companion state has to carry the
        // same id. A test takes the pet out of sight by changing m_petActorId alone, so that the
        // id no longer matches an actor.
        auto* pet = new vel::test::TestActor;
        pet->m_gid = static_cast<int>(id);
        pet->SetJob(1002);
        mode->m_world->m_objectList.push_back(pet);
        mode->m_world->m_actorList.push_back(pet);
        g_companionState.m_petActorId = static_cast<int>(id);
        g_companionState.m_petJob = 1002;
    }
};

TEST_F(StatusValuePacketsTest, HpSpAndLevelsGoToTheGameState) {
    struct Case {
        uint16_t code;
        int32_t value;
        // A pointer to a member of a base struct converts to one of the derived CGameState, which
        // lets a single column hold fields of both CGameStatePlayer and CGameStatePosition.
        int CGameState::*field;
    } cases[] = {
        {6, 120, &CGameStatePlayer::m_maxHp},       {5, 95, &CGameStatePlayer::m_hp},
        {8, 50, &CGameStatePlayer::m_maxSp},        {7, 40, &CGameStatePlayer::m_sp},
        {11, 12, &CGameStatePlayer::m_baseLevel},   {55, 7, &CGameStatePlayer::m_jobLevel},
        {0, 120, &CGameStatePosition::m_moveSpeed},
    };
    // The rows run in order, and each maximum comes before its current value: 95 HP arrives when
    // the maximum is already 120.
    for (const Case& c : cases) {
        Receive({StatusValue(c.code, c.value)});
        EXPECT_EQ(g_gameState.*c.field, c.value) << c.code;
    }
    EXPECT_NE(g_windowMgr.GetWindow(21), nullptr) << "a level-up shows its window";
    EXPECT_NE(g_windowMgr.GetWindow(49), nullptr) << "a job level-up shows its window";
    // Code 0 has two destinations, the position state checked in the loop and the player's own
    // actor.
    EXPECT_EQ(mode->m_world->m_player->m_moveSpeed, 120);
}

TEST_F(StatusValuePacketsTest, LevelUpsBadgeTheStatusAndSkillIconsOfTheMenuBar) {
    RegisterWindowClasses();
    // The hook has to be set before MakeWindow, as the cast below needs the real menu bar. It
    // answers null for every id but 307.
    windowMgr.m_makeWindow = [](int id) { return id == 307 ? MakeRealWindow(307) : nullptr; };
    auto* bar = dynamic_cast<UIMenuIconWnd*>(g_windowMgr.MakeWindow(307));
    ASSERT_NE(bar, nullptr);
    g_optionState.m_bShowMenuIcon = 1;
    bar->SetShow(1);
    Receive({StatusValue(11, 13)});
    // The bar is drawn before it is inspected, so the show flags below are those of a drawn bar.
    bar->DrawTree(false);
    EXPECT_EQ(bar->m_badges, std::list<int>{169}) << "a base level-up marks the status icon";
    EXPECT_TRUE(bar->m_badgeIcons.at(169)->m_show);
    // The badge icon takes the place of the plain one: exactly one of the two is shown.
    EXPECT_FALSE(bar->m_icons.at(169)->m_show);
    Receive({StatusValue(55, 8)});
    bar->DrawTree(false);
    // The second level-up adds 173 beside 169. A badge already there stays.
    EXPECT_EQ(bar->m_badges, (std::list<int>{169, 173})) << "a job level-up marks the skill icon";
    EXPECT_TRUE(bar->m_badgeIcons.at(173)->m_show);
}

/// A member's panel that keeps what it is told.
class MemberPanel : public UIMiniPartyWnd {
  public:
    // The base class is not called, so the real panel's handling does not run. The sender is
    // dropped, and the message is stored first with its four arguments after it.
    intptr_t SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        got.push_back({msg, a, b, c, d});
        return 0;
    }
    std::vector<std::array<intptr_t, 5>> got;
};

TEST_F(StatusValuePacketsTest, AMembersHpGoesToItsActorTheFriendWindowAndItsPanel) {
    auto* actor = new vel::test::TestActor;
    actor->m_gid = 2000050;
    mode->m_world->m_actorList.push_back(actor);
    mode->m_world->m_objectList.push_back(actor);
    g_windowMgr.MakeWindow(34);
    MemberPanel panel;
    // One id ties the receivers together: the actor's m_gid, this member's account and the id in
    // the first two packets are all 2000050.
    panel.m_member.m_accountId = 2000050;
    g_windowMgr.m_miniPartyWnds.push_back(&panel);
    struct Case {
        const char* what;
        Bytes packet;
        bool shown;
        intptr_t hp, maxHp;
    } cases[] = {
        {"32-bit values", MemberHp(2000050, 70000, 90000), true, 70000, 90000},
        {"16-bit values", MemberHpShort(2000050, 300, 450), true, 300, 450},
        {"the player's homunculus", MemberHp(2000060, 1, 2), false, 0, 0},
        {"the player's mercenary", MemberHpShort(2000070, 1, 2), false, 0, 0},
    };
    // These ids match the last two rows. HP of the player's own companions must reach neither the
    // friend window nor a member's panel, though it comes in the same packets.
    g_companionState.m_homunId = 2000060;
    g_companionState.m_mercId = 2000070;
    for (const Case& c : cases) {
        // All three records are emptied first, so the counts below belong to this row's packet
        // alone.
        panel.got.clear();
        WindowMgrSpy::Window(34)->m_msgs.clear();
        actor->received.clear();
        Receive({c.packet});
        // The panel gets message 6 with 34, the id, HP and maximum. The first row would show a cut
        // to 16 bits: 70000 would turn into 4464.
        const std::vector<std::array<intptr_t, 5>> expected =
            c.shown ? std::vector<std::array<intptr_t, 5>>{{6, 34, 2000050, c.hp, c.maxHp}}
                    : std::vector<std::array<intptr_t, 5>>{};
        EXPECT_EQ(panel.got, expected) << c.what;
        EXPECT_EQ(WindowMgrSpy::Window(34)->m_msgs.size(), c.shown ? 1u : 0u) << c.what;
        // This one has to be an ASSERT, because the next check reads received[0], which does not
        // exist in an empty list.
        ASSERT_EQ(actor->received.size(), c.shown ? 1u : 0u) << c.what;
        if (c.shown) {
            EXPECT_EQ(
                std::make_tuple(actor->received[0].message, actor->received[0].p1, actor->received[0].p2),
                std::make_tuple(34, c.hp, c.maxHp))
                << c.what;
        }
    }
    // The panel lives on the stack, so its address must leave the manager's list before the test
    // returns.
    g_windowMgr.m_miniPartyWnds.remove(&panel);
}

// A sound's position is taken from the listener, who stands where the player does: the player's
// own map position would put the sound out of hearing anywhere but near the map's centre.
TEST_F(StatusValuePacketsTest, TheLevelUpSoundIsHeardWhereverThePlayerStands) {
    // The unusual length of 1234 frames serves as the sound's mark: the voice found playing below
    // is recognised by it.
    folder.Write("data/wav/levelup.wav", vel::test::PcmWave(1234, 1, 22050));
    g_soundMode = 1;
    plat::audio::UseNullOutput({});
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    // The place is far from the origin on both ground axes, so a sound positioned by map
    // coordinates against a listener at the centre would be too distant to hear.
    mode->m_world->m_player->m_pos = {900.0f, 0.0f, -700.0f};
    Receive({StatusValue(11, 13)});
    std::vector<uint32_t> heard;
    for (const auto& v : plat::audio::Voices())
        if (v.playing)
            heard.push_back(v.frames);
    EXPECT_EQ(heard, std::vector<uint32_t>{1234});
    // The sound manager, the loaded resources and the sound mode outlive a test unless they are
    // dropped here, and a later one would then start with them.
    CSoundMgr::DestroyInstance();
    InstanceCResMgr().UnloadAll();
    g_soundMode = 0;
}

TEST_F(StatusValuePacketsTest, ThePetInSightTalksOfThePlayersLevelUp) {
    PutPet(110950);
    g_companionState.m_petIntimacy = 950;
    g_companionState.m_petHunger = 50;
    g_playerState.m_sex = 1;
    // Throws away what the client sent during set-up, so the search below sees the answer to the
    // level-up alone.
    Sent();
    Receive({StatusValue(11, 13)});
    // The key is built digit by digit: job 1002 gives 1002000, the level-up talk adds 600, the
    // hunger level adds its tens and the last 1 completes it. A hunger level of 3, for example,
    // would give 1002631.
    const int key = 1002 * 1000 + 6 * 100 + CGameStateCompanions::GetPetHungerLevel(50) * 10 + 1;
    const Bytes talk = Wire().U16(0x01a9).U32(static_cast<uint32_t>(key)).bytes;
    const Bytes sent = Sent();
    EXPECT_NE(std::search(sent.begin(), sent.end(), talk.begin(), talk.end()), sent.end());
    // Without the pet in sight it keeps quiet.
    g_companionState.m_petActorId = 110951;
    Receive({StatusValue(11, 14)});
    const Bytes quiet = Sent();
    // Compares just the first two bytes, the packet's id, so a talk with a different key would
    // fail the check too.
    EXPECT_EQ(std::search(quiet.begin(), quiet.end(), talk.begin(), talk.begin() + 2), quiet.end());
}

// Thirty million of two thousand million is 1.5 %, yet 30000000 x 100 is 3000000000, more than the
// 2147483647 an int32_t can hold.
TEST_F(StatusValuePacketsTest, AVeryLowHpOnAHugeMaximumIsNotAnOverflow) {
    // value x 100 in 32 bits would wrap for values above 21474836.
    Receive({StatusValue(6, 2000000000), StatusValue(5, 30000000)});
    EXPECT_EQ(g_playerState.m_hp, 30000000);
    EXPECT_EQ(g_playerState.m_maxHp, 2000000000);
}

// Every row starts from the weight and limit the rows before it left, so their order is part of
// the test. Going from 4000 to 9500 of 10000 brings two lines, and coming back to 4500 brings two
// others. Doubling the limit then makes 4500 about 22 %, which crosses nothing and stays silent.
TEST_F(StatusValuePacketsTest, WeightCrossingItsThresholdsTellsTheChat) {
    g_loginState.m_account.weightWarningPercent = 50;
    struct Case {
        const char* what;
        std::vector<Bytes> packets;
        Chat chat;
    } cases[] = {
        {"the limit", {StatusValue(25, 10000)}, {}},
        {"40 %", {StatusValue(24, 4000)}, {}},
        {"40 % to 95 %", {StatusValue(24, 9500)}, {{"m3311", 0xFF}, {Msg(307), 0xFF}}},
        {"95 % to 45 %", {StatusValue(24, 4500)}, {{Msg(308), 0xFFFF00}, {Msg(309), 0xFFFF00}}},
        {"a larger limit: 45 % to 22 %", {StatusValue(25, 20000)}, {}},
        {"a huge weight is no overflow", {StatusValue(24, 2000000000)}, {{"m3311", 0xFF}, {Msg(307), 0xFF}}},
    };
    for (const Case& c : cases) {
        Receive(c.packets);
        EXPECT_EQ(TakeChat(), c.chat) << c.what;
    }
    // The state keeps a tenth of what the packet carries: 2000000000 becomes 200000000 and the
    // limit of 20000 becomes 2000.
    EXPECT_EQ(g_walletState.m_weight, 200000000);
    EXPECT_EQ(g_walletState.m_maxWeight, 2000);
}

// Four values arrive in one Receive. The negative job experience has to be stored as it is,
// neither clamped to zero nor read as a large unsigned number.
TEST_F(StatusValuePacketsTest, ExperienceIsTakenWithItsSign) {
    Receive({LongValue(22, 100), LongValue(1, 30), LongValue(2, -5), LongValue(20, 1000)});
    EXPECT_EQ(g_playerState.m_baseExpNext, 100);
    EXPECT_EQ(g_playerState.m_baseExp, 30);
    EXPECT_EQ(g_playerState.m_jobExp, -5);
    EXPECT_EQ(g_walletState.m_money, 1000);
}

TEST_F(StatusValuePacketsTest, ThirtyTwoBitExperienceMovesTheBasicWindowsExperienceBars) {
    RegisterWindowClasses();
    windowMgr.m_makeWindow = [](int id) { return id == WID_BASICINFO ? MakeRealWindow(id) : nullptr; };
    auto* info = dynamic_cast<UIBasicInfoWnd*>(g_windowMgr.MakeWindow(WID_BASICINFO));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->m_baseExpBar, nullptr);
    // The amounts needed for the next level, codes 22 and 23, go ahead of the amounts gained,
    // codes 1 and 2. Each bar must end with both halves: 250 of 1000 and 80 of 800.
    Receive({LongValue(22, 1000), LongValue(1, 250), LongValue(23, 800), LongValue(2, 80)});
    EXPECT_EQ(std::make_pair(info->m_baseExpBar->m_current, info->m_baseExpBar->m_maximum),
              std::make_pair(int64_t{250}, int64_t{1000}));
    EXPECT_EQ(std::make_pair(info->m_jobExpBar->m_current, info->m_jobExpBar->m_maximum),
              std::make_pair(int64_t{80}, int64_t{800}));
    // The bar counts in 64 bits, so a 32-bit value widened without its sign would show as
    // 4294967291 instead of -5.
    Receive({LongValue(1, -5)});
    EXPECT_EQ(info->m_baseExpBar->m_current, -5) << "taken with its sign";
}

TEST_F(StatusValuePacketsTest, MapTypesAndZonesSetTheWorldsFlags) {
    struct Case {
        const char* what;
        Bytes packet;
        // The zone4 column is compared with m_mapPropertyFlag, which zone 2 sets and zone 4 leaves
        // at 0.
        int pvp, guildWar, battle, zone4, minEffect;
        Chat chat;
    } cases[] = {
        {"type 5", Wire().U16(0x01d6).U16(5).bytes, 1, 0, 0, 0, 0, {}},
        {"type 8", Wire().U16(0x01d6).U16(8).bytes, 0, 1, 0, 0, 1, {}},
        {"type 19", Wire().U16(0x01d6).U16(19).bytes, 1, 0, 1, 0, 0, {}},
        {"type 11", Wire().U16(0x01d6).U16(11).bytes, 0, 0, 0, 0, 0, {}},
        {"zone 2", Wire().U16(0x0199).U16(2).bytes, 0, 0, 0, 1, 0, {}},
        {"zone 4 warns only", Wire().U16(0x0199).U16(4).bytes, 0, 0, 0, 0, 0, {{Msg(855), 0x9B9BFF}}},
    };
    for (const Case& c : cases) {
        CWorld& w = *mode->m_world;
        // The four world flags are cleared by hand, so each row shows what its own packet sets.
        // m_isMinEffect is not cleared: type 8 turns it on, and the 0 expected for type 19 shows
        // that the next map type turns it off again.
        w.m_isPvpMap = w.m_isGuildWarMap = w.m_isBattleMap = w.m_mapPropertyFlag = 0;
        Receive({c.packet});
        EXPECT_EQ(w.m_isPvpMap, c.pvp) << c.what;
        EXPECT_EQ(w.m_isGuildWarMap, c.guildWar) << c.what;
        EXPECT_EQ(w.m_isBattleMap, c.battle) << c.what;
        EXPECT_EQ(w.m_mapPropertyFlag, c.zone4) << c.what;
        EXPECT_EQ(g_displayState.m_isMinEffect, c.minEffect) << c.what;
        EXPECT_EQ(TakeChat(), c.chat) << c.what;
    }
}

TEST_F(StatusValuePacketsTest, AMapChangeToAnotherMapSwitchesAndToThisOneStays) {
    g_mapState.m_curMapName = "velmor";
    g_modeMgr.m_nextWorldName.clear();
    // The packet names the map with its extension while the state keeps the bare name, so the two
    // can match only after ".gat" is taken off.
    Receive({MapChange("velmor.gat", 5, 12)});
    EXPECT_TRUE(g_modeMgr.m_nextWorldName.empty()) << "the same map does not switch modes";
    EXPECT_NE(mode->m_world->m_player, nullptr) << "the player is made anew";
    EXPECT_EQ(g_positionState.m_playerPosX, 5);
    // One packet name yields two forms: "demo2.gat" is kept as "demo2" in the map state and handed
    // to the mode manager as "demo2.rsw".
    Receive({MapChange("demo2.gat", 20, 20)});
    EXPECT_EQ(g_modeMgr.m_nextWorldName, "demo2.rsw");
    EXPECT_EQ(g_mapState.m_curMapName, "demo2");
    // A name of four characters or fewer has no extension to lose.
    Receive({MapMove("ab", 3, 4)});
    EXPECT_EQ(g_mapState.m_curMapName, "ab");
}

// The store search of the old map is forgotten with it: no mark of its shop, no page to follow.
TEST_F(StatusValuePacketsTest, AMapChangeForgetsTheStoreSearch) {
    g_mapState.m_curMapName = "velmor";
    g_modeMgr.m_nextWorldName.clear();
    Receive({Wire().U16(0x083d).U16(12).U16(34).bytes});
    // The two paging values are set directly to something other than 0, so the zeros expected
    // later must come from the map change.
    g_shopState.m_storeSearchMore = 1;
    g_shopState.m_storeSearchLeft = 3;
    // Makes sure the mark was really set. Otherwise the -1 below could be a value that never
    // changed.
    ASSERT_EQ(g_shopState.m_storeSearchMarkX, 12);
    Receive({MapChange("demo2.gat", 20, 20)});
    EXPECT_EQ(g_shopState.m_storeSearchMarkX, -1);
    EXPECT_EQ(g_shopState.m_storeSearchMarkY, -1);
    EXPECT_EQ(g_shopState.m_storeSearchMore, 0);
    EXPECT_EQ(g_shopState.m_storeSearchLeft, 0);
}

// A warp within a snowing map deletes the player and its snow with it: the weather starts the
// snow again on the new player instead of stopping the deleted effect and waiting for it to end.
TEST_F(StatusValuePacketsTest, AWarpWithinASnowingMapSnowsOnTheNewPlayer) {
    // The effect switch is a global option, so its value is kept and put back at the end.
    const auto effectsWere = g_displayState.m_isEffectOn;
    g_displayState.m_isEffectOn = 1;
    g_weather.m_entries.clear();
    g_weather.LoadList((Spec().name + ".rsw").c_str(), "snow");
    g_mapState.m_curMapName = Spec().name;
    g_modeMgr.m_nextWorldName.clear();
    // The first warp puts snow on a new player. The second and third delete a player who already
    // carries it, which is the case that matters.
    for (int warp = 0; warp < 3; ++warp) {
        Receive({MapChange(Spec().name + ".gat", static_cast<int16_t>(5 + warp), 12)});
        ASSERT_TRUE(g_modeMgr.m_nextWorldName.empty()) << "the same map: no new mode";
        CPlayer* player = mode->m_world->m_player;
        ASSERT_NE(player, nullptr);
        ASSERT_NE(g_weather.m_currentEffect, nullptr) << "warp " << warp;
        // A pointer that is not null is not enough: the effect must be listed by the player made
        // in this warp, not left from the one before.
        EXPECT_TRUE(player->IsEffectListed(g_weather.m_currentEffect)) << "warp " << warp;
        // The difference is the number of frames the effect still has to run. A stopped effect
        // would be close to its end.
        EXPECT_GT(g_weather.m_currentEffect->m_duration - g_weather.m_currentEffect->m_frame, 300)
            << "not winding down, warp " << warp;
    }
    g_weather.m_entries.clear();
    // The global weather keeps a pointer to an effect of this test's player, so it is dropped
    // before the fixture takes the world down.
    g_weather.ForgetEffect();
    g_displayState.m_isEffectOn = effectsWere;
}

// A warp on the same map takes the old map's windows and the keyboard focus with them; the chat
// window stays, and what the player types next lands in its input line again.
class MapChangeKeepsTypingTest : public StatusValuePacketsTest {
  protected:
    // All of this is set before the base SetUp, since the chat window already exists and has the
    // focus when the test body begins. The language must be in place by then too.
    void SetUp() override {
        clearWindows = false;
        g_gameModeFirstEntry = 1;
        g_language = &language;
        RegisterWindowClasses();
        windowMgr.m_makeWindow = [](int id) { return id == 1 ? MakeRealWindow(1) : nullptr; };
        StatusValuePacketsTest::SetUp();
    }
    // The reverse order: the base class goes first, while the window hook and the language still
    // exist. The global pointer is cleared afterwards because it points into this fixture.
    void TearDown() override {
        StatusValuePacketsTest::TearDown();
        windowMgr.m_makeWindow = nullptr;
        g_gameModeFirstEntry = 0;
        g_language = nullptr;
    }
    CLanguage language;
};

TEST_F(MapChangeKeepsTypingTest, TypedCharactersReachTheChatInputAfterAWarp) {
    auto* chat = dynamic_cast<UINewChatWnd*>(g_windowMgr.GetWindow(1));
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(chat->m_show);
    ASSERT_EQ(g_windowMgr.GetFocus(), static_cast<UIWindow*>(chat->m_chatEdit)) << "focused when made";
    // The map the character server named at log-in.
    g_mapState.m_curMapName = Spec().name;
    Receive({MapChange(Spec().name + ".gat", 5, 12)});
    ASSERT_TRUE(g_modeMgr.m_nextWorldName.empty()) << "the same map: no new mode";
    // Compares the pointer, so a chat window closed and built again would not pass as the one
    // kept.
    ASSERT_EQ(g_windowMgr.GetWindow(1), chat) << "the chat window is kept";
    // The characters come in through the window procedure as keyboard messages, not through the
    // edit control, so they land in the text only if the focus is right.
    for (char c : std::string("hi"))
        WndProc(nullptr, plat::WM_CHAR, static_cast<uintptr_t>(c), 0);
    Frame();
    EXPECT_EQ(g_windowMgr.GetFocus(), static_cast<UIWindow*>(chat->m_chatEdit));
    EXPECT_STREQ(chat->m_chatEdit->GetText(), "hi");
}

// Faster or slower playback reaches the actors at once: each takes its action's delay times the
// new speed's factor.
TEST_F(StatusValuePacketsTest, FasterAndSlowerPlaybackReachTheActorsInSight) {
    // A monster whose every action waits 6 ticks a motion.
    WriteMonster(1002, "PACE_SLIME", 6.0f);
    CGameActor* slime = mode->CreateNpcActor(1002);
    ASSERT_NE(slime, nullptr);
    ASSERT_NE(slime->GetAct(), nullptr);
    CReplayMgr& replay = *CReplayMgr::GetInstance();
    // The factor must start at 1. The replay manager is shared, and a speed left by another test
    // would shift each figure below.
    ASSERT_FLOAT_EQ(replay.GetMotionDelayFactor(), 1.0f);
    mode->SendMsg(modemsg::kReplayFaster, 0, 0, 0);
    const float faster = replay.GetMotionDelayFactor();
    ASSERT_LT(faster, 1.0f);
    EXPECT_FLOAT_EQ(slime->m_motionDelay, 6.0f * faster) << "quicker motions at once";
    // Two steps are needed: the first undoes the faster step and the second goes below normal
    // speed.
    mode->SendMsg(modemsg::kReplaySlower, 0, 0, 0);
    mode->SendMsg(modemsg::kReplaySlower, 0, 0, 0);
    const float slower = replay.GetMotionDelayFactor();
    ASSERT_GT(slower, 1.0f);
    EXPECT_FLOAT_EQ(slime->m_motionDelay, 6.0f * slower) << "slower motions at once";
    // One step back ends at normal speed, which also leaves the shared replay manager as it was
    // found. The delay must be exactly 6 again, so each change has to start from the action's own
    // delay and not from the last scaled one.
    mode->SendMsg(modemsg::kReplayFaster, 0, 0, 0);
    EXPECT_FLOAT_EQ(replay.GetMotionDelayFactor(), 1.0f);
    EXPECT_FLOAT_EQ(slime->m_motionDelay, 6.0f);
}

// A monster's attack sprite keeps the playback's pace as the actors do.
TEST_F(StatusValuePacketsTest, AnAttackSpriteTakesThePlaybackSpeed) {
    // The sprite has to be on disk before the launch. Its delay of 4 ticks is the base for the
    // check.
    WriteMonster(1020, "mandragora_atk", 4.0f);
    CReplayMgr& replay = *CReplayMgr::GetInstance();
    ASSERT_TRUE(replay.SetState(6)); // playing
    // The speed changes before the attack exists, so the sprite must take the factor when it is
    // made. The test before this one covers actors already in sight.
    mode->SendMsg(modemsg::kReplayFaster, 0, 0, 0);
    const float faster = replay.GetMotionDelayFactor();
    ASSERT_LT(faster, 1.0f);
    mode->LaunchMandraAttack(static_cast<int>(mode->m_world->m_player->m_gid), 0, 1020);
    // The new effect is expected at the end of the object list, as the object added last.
    auto* attack = dynamic_cast<CMandraAttackEffect*>(mode->m_world->m_objectList.back());
    ASSERT_NE(attack, nullptr);
    EXPECT_FLOAT_EQ(attack->m_motionDelay, 4.0f * faster);
    // Speed and state belong to the one shared replay manager, so both are put back for later
    // tests.
    mode->SendMsg(modemsg::kReplaySlower, 0, 0, 0);
    replay.SetState(1);
}

// A recording starts with every window's record at its default, where a fresh client puts the
// window: a place the player chose before is not what the playback shows.
TEST_F(StatusValuePacketsTest, ARecordingStartsWithTheWindowsAtTheirDefaultPlaces) {
    // A reference to the manager's live record, so the checks after Start see the changed values
    // without fetching it again.
    UIRectInfo& inventory = g_windowMgr.m_rects[UIRectInfo::ITEM];
    inventory.x = 77;
    inventory.y = 55;
    RecordedReplay recorded;
    ASSERT_TRUE(recorded.Start(folder, *mode));
    UIRectInfo expected{};
    // The expected place is worked out by the same default routine and context, so the test holds
    // no fixed coordinates.
    UIRectInfo::SetDefault(UIRectInfo::ITEM, expected, g_windowMgr.RectContext());
    EXPECT_EQ(inventory.x, expected.x);
    EXPECT_EQ(inventory.y, expected.y);
    EXPECT_EQ(inventory.w, expected.w);
    EXPECT_EQ(inventory.h, expected.h);
    EXPECT_TRUE(recorded.Stop());
}

// While the game mode records, each packet's record carries the frames since the recording
// started, counted by the mode's own frames.
TEST_F(StatusValuePacketsTest, RecordedPacketsCarryTheFramesSinceTheRecordingStarted) {
    RecordedReplay recorded;
    ASSERT_TRUE(recorded.Start(folder, *mode));
    CConnection& conn = CVelConnection::GetInstance();
    for (int32_t sp = 41; sp <= 43; ++sp) {
        const Bytes packet = StatusValue(7, sp);
        ASSERT_TRUE(peer.Send(packet));
        // Frame must not run before the whole packet has crossed the socket. A late one would be
        // handled a frame later and shift the counts expected below.
        ASSERT_TRUE(nettest::PollUntil(conn, [&] { return conn.RecvQueue().Size() >= int(packet.size()); }));
        Frame();
    }
    Frame();
    ASSERT_TRUE(recorded.Stop());
    EXPECT_EQ(g_playerState.m_sp, 43);

    std::string path = recorded.path;
    std::replace(path.begin(), path.end(), '\\', '/');
    const Bytes file = replay_test::ReadAll(path);
    // Guards the read of the second index entry. After 112 bytes and one entry of 10, its offset
    // field starts at byte 128 and ends at byte 131, inside the 132 bytes asked for here.
    ASSERT_GT(file.size(), 112u + 10 + 10);
    // Collects the frame counts of the SP packets alone: id 0x00b0 with code 7, both read low byte
    // first. Other records in the file do not disturb the result.
    std::vector<uint32_t> frames;
    // The second index entry holds where the packet records begin.
    for (const replay_test::Record& r :
         replay_test::ReadRecords(file, replay_test::Le32(&file[112 + 10 + 6])))
        if (r.data.size() >= 8 && (r.data[0] | r.data[1] << 8) == 0x00b0 && (r.data[2] | r.data[3] << 8) == 7)
            frames.push_back(r.frames);
    // One packet was handled in each frame. The first carries 0, so the count is taken before its
    // own frame is added.
    EXPECT_EQ(frames, (std::vector<uint32_t>{0, 1, 2}));
}

// HP and SP recorded into a replay come back in its playback, where the basic window reads them.
TEST_F(StatusValuePacketsTest, HpAndSpPlayBackFromARecording) {
    RecordedReplay recorded;
    ASSERT_TRUE(recorded.Start(folder, *mode));
    Frame();
    Receive({StatusValue(6, 120), StatusValue(5, 95), StatusValue(8, 50), StatusValue(7, 40)});
    // Lets the recording run on for ten frames after the last packet, so the values do not sit at
    // its very end.
    for (int i = 0; i < 10; ++i)
        Frame();
    ASSERT_TRUE(recorded.Stop());
    // The callback wipes the four values, so the ones checked later can have come from the
    // playback alone.
    ASSERT_TRUE(recorded.Play(mode, [] {
        g_playerState.m_hp = g_playerState.m_maxHp = g_playerState.m_sp = g_playerState.m_maxSp = 0;
    }));
    mode->SendMsg(modemsg::kResumeReplay, 0, 0, 0);
    // SP is the last of the four packets, so once it reads 40 the other three have been played
    // too. The limit of 600 frames turns a playback that never delivers it into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 600 && g_playerState.m_sp != 40; ++i)
        Frame();
    recorded.End();
    EXPECT_EQ(g_playerState.m_hp, 95);
    EXPECT_EQ(g_playerState.m_maxHp, 120);
    EXPECT_EQ(g_playerState.m_sp, 40);
    EXPECT_EQ(g_playerState.m_maxSp, 50);
}

// The pet's low-HP talk keeps five seconds from the client's start and from its last talk.
TEST_F(StatusValuePacketsTest, ThePetTalksOfALowHpAtMostOnceInFiveSecondsFromStart) {
    const uint32_t start = plat::TimeMs();
    // Runs while the clock still stands at start, so the first five seconds are counted from that
    // moment.
    g_gameState.PreInit();
    PutPet(110950);
    g_companionState.m_petIntimacy = 950; // a pet speaks only from 900 on
    g_playerState.m_sex = 1;
    // A fixed seed gives the same random draws in every run.
    plat::SeedRandom(7);
    // Built like the level-up key, with 200 for the low-HP talk where that one has 600.
    const int key = 1002 * 1000 + 2 * 100 +
                    CGameStateCompanions::GetPetHungerLevel(g_companionState.m_petHunger) * 10 + 1;
    const Bytes talk = Wire().U16(0x01a9).U32(static_cast<uint32_t>(key)).bytes;
    // The talk requests among what the client sent since the last call.
    const auto talks = [&] {
        const Bytes sent = Sent();
        int n = 0;
        for (auto at = sent.begin();
             (at = std::search(at, sent.end(), talk.begin(), talk.end())) != sent.end(); ++at)
            ++n;
        return n;
    };
    // Each packet brings a different HP, from 100 up to 119 for a count of 20. Against the maximum
    // of 1000 that is 10 % to 11.9 %.
    const auto lowHps = [&](int count) {
        for (int i = 0; i < count; ++i)
            Receive({StatusValue(5, 100 + i)});
    };
    Receive({StatusValue(6, 1000)});
    for (int i = 0; i < 20; ++i)
        Receive({StatusValue(5, 300)});
    EXPECT_EQ(talks(), 0) << "30 % is not low";
    lowHps(20);
    // The last millisecond of the quiet time. The next step at 5000 shows that the limit itself
    // already allows a talk.
    plat::SetTime(start + 4999);
    lowHps(20);
    EXPECT_EQ(talks(), 0) << "quiet in the first five seconds after start";
    plat::SetTime(start + 5000);
    lowHps(20);
    EXPECT_EQ(talks(), 1) << "five seconds after start it talks once";
    // The wait now runs from the talk at start + 5000, so 4999 ms later is still too early.
    plat::SetTime(start + 9999);
    lowHps(20);
    EXPECT_EQ(talks(), 0);
    plat::SetTime(start + 10000);
    lowHps(20);
    EXPECT_EQ(talks(), 1) << "five seconds on, it talks again";
    EXPECT_EQ(g_playerState.m_hp, 119);
}

} // namespace

// A cool-down list played back from a recording runs on the replay's play clock, the clock the
// wipes read: not on the recording's length packed into hours, minutes and seconds.
TEST_F(StatusValuePacketsTest, ACooldownListPlayedBackRunsOnThePlayClock) {
    RecordedReplay recorded;
    ASSERT_TRUE(recorded.Start(folder, *mode));
    Frame();
    // A long frame carries the recording past one second. Packed into hours, minutes and seconds,
    // a shorter length would be 0, and the two clocks could not be told apart.
    Frame(1200);
    // Skill 28 has a cool-down of 5000 ms with 2000 ms left. The check at the end rests on the
    // second figure.
    Receive({skillwire::CooldownListRemaining({{28, 5000, 2000}})});
    for (int i = 0; i < 10; ++i)
        Frame(200);
    ASSERT_TRUE(recorded.Stop());
    CReplayMgr& replay = *CReplayMgr::GetInstance();
    ASSERT_GE(replay.header.playLength, 1000u) << "a recording whose packed length is not 0";

    // The list is emptied for the playback, so its first entry marks the moment the recorded
    // packet is played.
    ASSERT_TRUE(recorded.Play(mode, [] { g_shortcutState.m_cooldowns.clear(); }));
    mode->SendMsg(modemsg::kResumeReplay, 0, 0, 0);
    for (int i = 0; i < 600 && g_shortcutState.m_cooldowns.empty(); ++i)
        Frame();
    // The clock is read as soon as the entry appears, before further frames or End can move it
    // away from the moment the cool-down began.
    const uint32_t clock = replay.clock;
    const std::list<RunningCooldown> cooldowns = g_shortcutState.m_cooldowns;
    // The copy is checked after the clean-up, so a failed ASSERT cannot leave the cool-down or the
    // playback behind.
    g_shortcutState.m_cooldowns.clear();
    recorded.End();
    ASSERT_EQ(cooldowns.size(), 1u);
    EXPECT_EQ(cooldowns.front().skillId, 28);
    // Has to hold for the next check to mean anything: the values are unsigned, and an end before
    // the clock would wrap to a huge difference. With the clock at 1300, for example, the end must
    // lie from 1301 to 3300.
    EXPECT_GT(cooldowns.front().endTime, clock);
    EXPECT_LE(cooldowns.front().endTime - clock, 2000u) << "two seconds left on the play clock";
}
