// Chat commands typed into the chat window on an entered map: what they read of the map, the
// player, the camera and the name caches through the game mode itself, and what they send or print.
#include "ChatWindowSetup.h"
#include "ChatWire.h"
#include "LightmapOption.h"
#include "Maps.h"
#include "RealWindow.h"
#include "SkillWire.h"
#include "TestActor.h"
#include "ZonePacketFixture.h"

#include "3dlib/Renderer.h"
#include "actor/Player.h"
#include "actor/Skill.h"
#include "app/ClientInfo.h"
#include "app/MainWnd.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "effect/Effect.h"
#include "effect/EffectMemoryMgr.h"
#include "effect/EffectMgr.h"
#include "mode/game/GameMode.h"
#include "mode/game/balloons/ActorBalloons.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/chat/ModeChat.h"
#include "platform/text/Codepage.h"
#include "platform/window/Input.h"
#include "platform/window/Window.h"
#include "state/GameStateChat.h"
#include "state/GameStateData.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateLevels.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateWindows.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIStaticText.h"
#include "ui/input/Language.h"
#include "ui/windows/system/UICommandListWnd.h"
#include "world/Ground.h"
#include "world/Node.h"
#include "world/PlacedModel.h"
#include "world/View.h"
#include "world/Weather.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <lauxlib.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;

class ChatCommandsInWorldTest : public ZonePacketTest {
  protected:
    void SetUp() override {
        ZonePacketTest::SetUp();
        vel::test::InitClientCommands();
        g_cmdSwitches = CmdSwitchValues();
        chat = vel::test::MakeGeneralChatWindow();
    }
    void TearDown() override {
        g_cmdSwitches = CmdSwitchValues();
        // Enter on the empty input line closes it, so that later keys reach the hot keys again.
        if (g_windowMgr.m_chatMode)
            chat->ToggleInput();
        ZonePacketTest::TearDown();
    }
    void Type(const std::string& line) { vel::test::TypeIntoChat(*chat, line); }
    static uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

    UINewChatWnd* chat = nullptr;
};

/// The client's main window with its own procedure and text object: characters and keys reach the
/// chat line as a keyboard's do, through the mode's frame.
class Keyboard {
  public:
    Keyboard() {
        plat::SetHeadless(true);
        plat::WindowDesc d;
        d.proc = WndProc;
        m_window = plat::Window::Create(d);
        g_mainWnd = m_window.get();
        m_language.Init();
        g_language = &m_language;
        // Enter opens and sends the chat line, as the client's default key bindings have it.
        m_previousScript = std::move(g_dataState.m_luaScript);
        g_dataState.m_luaScript = std::make_unique<CLuaScript>();
        g_dataState.m_luaScript->Open();
        lua_State* L = g_dataState.m_luaScript->GetState();
        luaL_dostring(L, "function GetBehaviorOfHotKey(key, modifier)\n"
                         "  if key == 13 and modifier == 0 then return 131 end\n"
                         "  return -1\n"
                         "end\n");
        lua_settop(L, 0);
    }
    ~Keyboard() {
        g_dataState.m_luaScript = std::move(m_previousScript);
        g_language = nullptr;
        g_mainWnd = nullptr;
        plat::ResetKeyStates();
    }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;
    /// The chat line opened with Enter, the line typed key by key and sent with Enter; the next
    /// frame handles them. An open line stays open after it sent.
    void TypeLine(const std::string& line) {
        if (!m_lineOpen)
            Press(plat::VK_RETURN, 0);
        m_lineOpen = true;
        for (char c : line)
            Press(KeyOf(c), c);
        Press(plat::VK_RETURN, 0);
    }

  private:
    /// The key that types a character on a plain keyboard (Shift is not needed by these lines).
    static int KeyOf(char c) {
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 'A';
        if (c == '/')
            return 0xBF;
        if (c == '+')
            return 0xBB;
        return static_cast<unsigned char>(c); // digits and the space
    }
    /// A key down with the character it types (none for 0), then the key up.
    void Press(int key, char c) {
        m_window->InjectKey(key, true);
        if (c)
            m_window->InjectText(std::string(1, c));
        m_window->InjectKey(key, false);
    }

    std::unique_ptr<plat::Window> m_window;
    CLanguage m_language;
    std::unique_ptr<CLuaScript> m_previousScript;
    bool m_lineOpen = false;
};

// "/str+ 1" typed four times within one frame raises strength four times, one point a frame; a
// dead player's frames keep what is left until the player is raised; "/luk+ 2" and "/dex+ 1" go
// beside strength in the same frames, each with amount 1.
TEST_F(ChatCommandsInWorldTest, TypedStatRaisesLeaveOnePointAFrameAndWaitWhileThePlayerIsDead) {
    const auto raise = [](int type) {
        return Wire().U16(0x00bb).U16(static_cast<uint16_t>(type)).U8(1).bytes;
    };
    const auto cat = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    Keyboard keyboard;
    // The chat keys act while the basic information window is up, as it is in play.
    ASSERT_NE(g_windowMgr.MakeWindow(WID_BASICINFO), nullptr);
    for (int i = 0; i < 4; ++i)
        keyboard.TypeLine("/str+ 1");
    Frame();
    EXPECT_EQ(Sent(), raise(13)) << "the frame that read the lines";
    Frame();
    EXPECT_EQ(Sent(), raise(13));
    // The player dies: the frames keep the two points left.
    Receive({Wire().U16(0x0080).U32(2000001).U8(1).bytes});
    ASSERT_EQ(mode->m_isPlayerDead, 1);
    keyboard.TypeLine("/luk+ 2");
    keyboard.TypeLine("/dex+ 1");
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(Sent().empty()) << "nothing leaves while the player is dead";
    Receive({Wire().U16(0x0148).U32(2000001).U16(0).bytes});
    ASSERT_EQ(mode->m_isPlayerDead, 0);
    Frame();
    EXPECT_EQ(Sent(), cat({raise(13), raise(18), raise(17)}));
    Frame();
    EXPECT_EQ(Sent(), cat({raise(13), raise(18)}));
    Frame();
    EXPECT_TRUE(Sent().empty()) << "every typed point went";
    EXPECT_EQ(Texts(), std::vector<std::string>{}) << "the words are commands, not chat";
}

TEST_F(ChatCommandsInWorldTest, FogSwitchesTheMapsFogOffAndOn) {
    g_mapState.m_fogParameterTable.push_back({"velmor.rsw", {"0.1", "0.9", "0xff9090a0", "0.3"}});
    ASSERT_NE(g_renderer, nullptr);
    g_renderer->SetFog(true);
    Type("/fog");
    EXPECT_EQ(g_displayState.m_isFogOn, 0);
    EXPECT_EQ(g_renderer->m_isFoggy, 0);
    Type("/fog");
    EXPECT_EQ(g_displayState.m_isFogOn, 1);
    EXPECT_NE(g_renderer->m_isFoggy, 0);
    EXPECT_EQ(g_fogColor, 0xff9090a0u);
    g_mapState.m_fogParameterTable.clear();
}

TEST_F(ChatCommandsInWorldTest, Aura2TakesTheMaximumLevelAurasAwayAndBringsThemBack) {
    g_levelState.m_maxLevelTable[CGameStateLevels::kBaseLevel] = 99;
    auto* knight = PutActor<vel::test::TestActor>(110950, 4);
    knight->m_level = 99;
    knight->RefreshJobStateEffect();
    ASSERT_EQ(knight->m_auraShown, 1);
    const auto removedAndShown = [knight] {
        bool removed = false, shown = false;
        for (const auto& r : knight->received) {
            removed |= r.message == 109 && r.p1 == 200;
            shown |= r.message == 125;
        }
        knight->received.clear();
        return std::make_pair(removed, shown);
    };
    knight->received.clear();
    Type("/aura2");
    EXPECT_EQ(g_displayState.m_isAuraOff, 1);
    EXPECT_EQ(removedAndShown(), std::make_pair(true, false)) << "the aura goes and stays away";
    Type("/aura2");
    EXPECT_EQ(g_displayState.m_isAuraOff, 0);
    EXPECT_EQ(removedAndShown(), std::make_pair(true, true)) << "and comes back";
}

// "/aura" simplifies the maximum-level aura to its rising lights (effect 976) without its rings
// (effect 200); typed again, the aura shows in full. An actor that shows its aura keeps one of
// each when its aura is shown again unchanged (as after un-hiding).
TEST_F(ChatCommandsInWorldTest, AuraSwitchesTheMaximumLevelAuraBetweenFullAndSimplified) {
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    g_levelState.m_maxLevelTable[CGameStateLevels::kBaseLevel] = 99;
    auto* knight = PutActor<vel::test::TestActor>(110950, 4);
    knight->m_level = 99;
    const auto shown = [knight] {
        int rings = 0, lights = 0;
        const auto& owners = g_effectMgr->OwnerEffects();
        if (const auto own = owners.find(knight->m_gid); own != owners.end())
            for (const CEffect* e : own->second) {
                rings += e->GetEffectId() == 200;
                lights += e->GetEffectId() == 976;
            }
        return std::make_pair(rings, lights);
    };
    knight->RefreshJobStateEffect();
    EXPECT_EQ(shown(), std::make_pair(1, 1)) << "in full";
    knight->RefreshJobStateEffect();
    EXPECT_EQ(shown(), std::make_pair(1, 1)) << "shown again unchanged";
    Type("/aura");
    EXPECT_EQ(g_displayState.m_isAuraSimple, 1);
    EXPECT_EQ(shown(), std::make_pair(0, 1)) << "simplified";
    knight->RefreshJobStateEffect();
    EXPECT_EQ(shown(), std::make_pair(0, 1)) << "shown again unchanged";
    Type("/aura");
    EXPECT_EQ(g_displayState.m_isAuraSimple, 0);
    EXPECT_EQ(shown(), std::make_pair(1, 1)) << "in full again";
    CEffectMgr::DestroyInstance();
    CEffectMemoryMgr::DestroyInstance();
}

// "/emblem" is the switch the guild emblems over characters go by: while it is on, an emblem that
// is not on disk yet is asked of the map server and a guild member's name balloon shows the
// emblem once it has come; off, the request is dropped unsent and the balloon shows none even
// with the emblem on disk.
TEST_F(ChatCommandsInWorldTest, TheEmblemCommandSwitchesTheEmblemsOverCharacters) {
    constexpr uint32_t kMember = 2000077, kGuild = 77;
    auto* member = PutActor<vel::test::TestActor>(kMember, 4);
    Receive({nettest::Wire()
                 .U16(0x0195)
                 .U32(kMember)
                 .Text("Brann", 24)
                 .Text("", 24)
                 .Text("Oakhollow", 24)
                 .Text("", 24)
                 .bytes});
    member->RegisterPickArea(CPickRect{50, 20, 70, 40, 0.5f}, 60, 40);
    CActorBalloons& balloons = mode->Chat().balloons;
    const struct {
        const char* line; // typed first; null: none
        const char* said;
        bool on;
    } steps[] = {{nullptr, nullptr, false},
                 {"/emblem", "Guild Emblem On", true},
                 {"/엠블렘", "Guild Emblem Off", false},
                 {"/dpaqmffpa", "Guild Emblem On", true}};
    uint32_t version = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.line ? s.line : "before any command");
        Texts();
        if (s.line) {
            Type(plat::codepage::K(s.line));
            EXPECT_EQ(Texts(), std::vector<std::string>{s.said});
        }
        // Each step the guild has a new emblem, not on disk yet: the mode queues it and asks on
        // its next round.
        ++version;
        Sent();
        member->SetGuildEmblem(static_cast<int>(kGuild), static_cast<int>(version));
        Frame(5001);
        const Bytes sent = Sent();
        const Bytes request = nettest::Wire().U16(0x0151).U32(kGuild).bytes;
        EXPECT_EQ(std::search(sent.begin(), sent.end(), request.begin(), request.end()) != sent.end(), s.on);
        EXPECT_TRUE(mode->m_emblemRequests.empty()) << "the request is gone either way";
        Receive({chatwire::GuildEmblem(kGuild, version, {0x78, 0x9c, 0x03, 0x00})});
        balloons.ShowNameBalloon(static_cast<int>(kMember));
        UINameBalloonText* b = balloons.m_hoverBalloon.Get();
        ASSERT_NE(b, nullptr);
        const std::string emblem =
            g_partyState.GetEmblemFileName(static_cast<int>(kGuild), static_cast<int>(version));
        EXPECT_EQ(b->m_iconName, s.on ? emblem : std::string());
    }
}

TEST_F(ChatCommandsInWorldTest, WhereNamesTheMapAndThePlayersCell) {
    Type("/where");
    const std::vector<std::string> lines = Texts();
    ASSERT_FALSE(lines.empty());
    const std::string want = "(velmor) : 4, 12";
    EXPECT_NE(lines.front().find(want), std::string::npos) << lines.front();
    EXPECT_EQ(lines.front().size(), lines.front().rfind(want) + want.size()) << "the line ends with the cell";
}

TEST_F(ChatCommandsInWorldTest, SetCameraSendsTheGivenValuesAndTheCamerasOwnForTheRest) {
    Frame();
    const CView& view = *mode->m_view;
    struct Case {
        std::string line;
        float distance, rotation, latitude;
    } cases[] = {
        {"/setcamera 300 45 -60", 300, 45, -60},
        {"/setcamera range 120", 120, view.m_curLongitude, view.m_curLatitude},
        {"/setcamera rotation 90", view.m_curDistance, 90, view.m_curLatitude},
        {"/setcamera latitude -30", view.m_curDistance, view.m_curLongitude, -30},
    };
    for (const Case& c : cases) {
        Type(c.line);
        const Bytes want = nettest::Wire()
                               .U16(0x0A77)
                               .U8(0)
                               .U32(Bits(c.distance))
                               .U32(Bits(c.rotation))
                               .U32(Bits(c.latitude))
                               .bytes;
        EXPECT_EQ(Sent(want.size()), want) << c.line;
    }
}

TEST_F(ChatCommandsInWorldTest, DealAsksForATradeWithTheActorOfThatName) {
    Receive({nettest::Wire()
                 .U16(0x0195)
                 .U32(2000002)
                 .Text("Mira", 24)
                 .Text("", 24)
                 .Text("", 24)
                 .Text("", 24)
                 .bytes});
    Type("/deal Nobody");
    Type("/deal Mira");
    const Bytes want = nettest::Wire().U16(0x00E4).U32(2000002).bytes;
    EXPECT_EQ(Sent(want.size()), want) << "only the known name asks";
}

TEST_F(ChatCommandsInWorldTest, TheSuperNovicesPrayerIsHeardUnlessThePlayerLiesDead) {
    g_playerState.m_job = 23;
    g_playerState.m_baseLevel = 50;
    g_levelState.m_maxLevelTable[0] = 99;
    const auto prayers = [this] {
        // Ten lines over 13.5 s; the eighth and the tenth are the prayer's first and last words.
        for (int i = 0; i < 10; ++i) {
            Type(i == 7 ? GetMsgString(790) : i == 9 ? GetMsgString(793) : "word " + std::to_string(i));
            Frame(1500);
        }
        const Bytes all = Sent();
        int count = 0;
        for (size_t i = 0; i + 1 < all.size(); ++i)
            count += all[i] == 0xED && all[i + 1] == 0x01;
        return count;
    };
    EXPECT_EQ(prayers(), 1);
    Receive({nettest::Wire().U16(0x0080).U32(2000001).U8(1).bytes});
    Frame();
    ASSERT_EQ(mode->m_world->m_player->m_stateId, ACTOR_DEAD);
    EXPECT_EQ(prayers(), 0) << "the dead are not heard";
}

TEST_F(ChatCommandsInWorldTest, StateInfoTurnsOnAndOffAndSaysSo) {
    Type("/stateinfo");
    EXPECT_EQ(g_cmdSwitches.stateInfo, 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{GetMsgString(1702)});
    Type("/stateinfo");
    EXPECT_EQ(g_cmdSwitches.stateInfo, 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{GetMsgString(1703)});
}

// The gold PC switch answers to "/goldpc" typed in the chat: with the mileage window open each
// line hides or shows it, and the option scripts keep the switch under that word. No other word
// reaches it.
TEST_F(ChatCommandsInWorldTest, GoldPcTypedInTheChatHidesAndShowsTheMileageWindow) {
    RegisterWindowClasses();
    windowMgr.m_makeWindow = [](int id) { return id == 267 ? MakeRealWindow(267) : nullptr; };
    UIWindow* mileage = g_windowMgr.MakeWindow(267);
    ASSERT_NE(mileage, nullptr);
    ASSERT_EQ(g_windowState.m_mileageIconShown, 1);
    Type("/goldpc");
    EXPECT_EQ(g_windowState.m_mileageIconShown, 0);
    EXPECT_EQ(mileage->m_show, 0);
    EXPECT_EQ(GetCmdOnOffValue("/goldpc"), 0);
    Type("/goldpc");
    EXPECT_EQ(g_windowState.m_mileageIconShown, 1);
    EXPECT_EQ(mileage->m_show, 1);
    EXPECT_EQ(GetCmdOnOffValue("/goldpc"), 1);
    Type("/cafebonus");
    EXPECT_EQ(g_windowState.m_mileageIconShown, 1);
    EXPECT_EQ(mileage->m_show, 1);
    EXPECT_EQ(GetCmdOnOffValue("/cafebonus"), -1);
}

TEST_F(ChatCommandsInWorldTest, TheWhisperBlockAnswerNamesTheNameGivenToTheCommand) {
    Type("/ex Bryn");
    EXPECT_EQ(mode->m_whisperBlockRequested, 1);
    EXPECT_EQ(mode->m_whisperBlockName, "Bryn");
    TakeChat();
    Receive({nettest::Wire().U16(0x00d1).U8(0).U8(1).bytes});
    EXPECT_EQ(Texts(), std::vector<std::string>{std::string("Bryn") + GetMsgString(194)});
    EXPECT_EQ(mode->m_whisperBlockRequested, 0) << "the answer clears the mode's request";
    Type("/in Tova");
    Receive({nettest::Wire().U16(0x00d1).U8(1).U8(0).bytes});
    EXPECT_EQ(Texts(), std::vector<std::string>{std::string("Tova") + GetMsgString(196)});
}

TEST_F(ChatCommandsInWorldTest, HeadShakesAreCountedInTheModesRecordThatItsStartClears) {
    ASSERT_NE(mode->m_world->m_player, nullptr);
    mode->m_world->m_player->m_stateId = 6;
    for (int i = 0; i < 5; ++i) {
        Type("/doridori");
        plat::SetManualClock(true, plat::TimeMs() + 400);
    }
    EXPECT_NE(mode->m_headShakeTimes[5], 0u) << "the commands count in the mode's own record";
    EXPECT_EQ(mode->m_headShakeTimes[0], 0u);
}

// A click on an entry of the command list runs the command through the game mode's own handler,
// with no argument texts: "/hi" greets the friends with the plain greeting, never with whatever
// the player typed last.
TEST_F(ChatCommandsInWorldTest, ACommandClickedInTheCommandListRunsWithoutArguments) {
    RegisterWindowClasses();
    windowMgr.m_makeWindow = [](int id) { return id == 112 ? MakeRealWindow(112) : nullptr; };
    CPartyMemberInfo bryn;
    bryn.m_strName = "Bryn";
    g_partyState.m_friendList = {bryn};
    auto* list = dynamic_cast<UICommandListWnd*>(g_windowMgr.MakeWindow(112));
    ASSERT_NE(list, nullptr);
    list->m_tabs->SendMsg(list, 13, 1, 0, 0, 0);
    // The stack a click runs on holds whatever ran before it; here, bytes that are not zero.
    const auto dirtyStack = [](uint8_t fill) {
        volatile uint8_t junk[8192];
        for (volatile uint8_t& b : junk)
            b = fill;
    };
    for (const uint8_t fill : {uint8_t{0}, uint8_t{0x41}, uint8_t{0xFF}}) {
        g_windowMgr.SetLastChatInput("secret");
        TakeChat();
        Sent();
        dirtyStack(fill);
        // "/hi" is the second entry of the first row.
        list->OnLBtnDown(list->m_w - 20, 25);
        EXPECT_EQ(Texts(), std::vector<std::string>{"[ To Friends ] : (Hi) *^_^*"}) << int{fill};
        const std::vector<uint8_t> sent = Sent();
        const std::string whispered(sent.begin(), sent.end());
        EXPECT_NE(whispered.find("(Hi) *^_^*"), std::string::npos) << "what Bryn is whispered";
        EXPECT_EQ(whispered.find("secret"), std::string::npos);
    }
    g_partyState.m_friendList.clear();
    windowMgr.m_makeWindow = nullptr;
}

// With the light maps typed off a model takes the light of the ground under it: a trap the map
// server lays is tinted by its tile as the map's own models are, not drawn full white.
TEST_F(ChatCommandsInWorldTest, WithoutLightMapsATrapModelIsLitByTheGroundUnderIt) {
    // The trap model of job 145: one two-sided face turned away from the trap light, so that its
    // corners keep only the ambient part of their colour.
    maps::RsmFile trap;
    trap.nodes[0].verts = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    trap.nodes[0].faces[0].attr = 1;
    folder.Write("data/model/외부소품/트랩01.rsm", trap.Build());
    vel::test::LightmapOptionRestore restore;
    ASSERT_EQ(g_lightmapOption, 1);
    Type("/lightmap");
    ASSERT_EQ(g_weather.m_groundLight, 1);

    Receive({skillwire::SkillUnit3(3000070, 150777, 9, 9, 145)});
    const CSkill* unit = mode->m_world->FindSkill(3000070);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit->m_trapModel, nullptr);
    const C3dGround15* ground = mode->m_world->Ground15();
    ASSERT_NE(ground, nullptr);
    // A model corner finds its tile at its world point with the model's position added once more:
    // for a trap on a cell's middle, the middle of the tile at twice that position.
    int tile[3] = {};
    ground->GetCellColour(unit->m_pos.x * 2, unit->m_pos.z * 2, &tile[0], &tile[1], &tile[2]);
    ASSERT_NE(tile[0] & tile[1] & tile[2], 255) << "the fixture map's tiles are not white";

    // The trap drawn as the camera draws the models in view.
    std::vector<RPVertices*>& opaque = g_renderer->m_rpOpaqueList;
    const size_t before = opaque.size();
    unit->m_trapModel->Render(mode->m_view->GetViewMatrix(), false);
    ASSERT_EQ(opaque.size(), before + 1);
    const RPVertices& drawn = *opaque.back();
    ASSERT_EQ(drawn.numVerts, 3);
    const RsmFaceDraw& own = unit->m_trapModel->m_root->m_faceDraw[0];
    for (int i = 0; i < 3; ++i) {
        uint32_t expected = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const int shift = 16 - 8 * c;
            const int lit = std::min(255, static_cast<int>((own.colour[i] >> shift) & 0xFF) + tile[c]);
            expected |=
                static_cast<uint32_t>(static_cast<int>(static_cast<float>(lit) * g_weather.m_result[c]))
                << shift;
        }
        EXPECT_EQ(drawn.verts[i].diffuse, expected) << "corner " << i;
    }
    g_renderer->ResetLists();
}

} // namespace
