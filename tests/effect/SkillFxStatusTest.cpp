// The status icon column and the small launchers beside it: where the icons go, which statuses
// share one, rebuilds, the player's column across hiding the windows, the chat-line requests,
// the shadow cloak and the effect that is only its STR animation.
#include "SkillFxFixture.h"

#include "Maps.h"

#include "actor/Player.h"
#include "app/MainWnd.h"
#include "app/Mode.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/SkillFx.h"
#include "mode/game/ModeMessages.h"
#include "platform/window/Input.h"
#include "platform/window/Window.h"
#include "state/GameStateData.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateSprites.h"
#include "ui/manager/UIWindowMgr.h"

#include <lua.hpp>

using namespace effect_test;

namespace {

// Checks the status icon column, effect 164, and a few small effects that send a message, recolour
// their owner or play an animation. Run fills the mode's static status list, the column builds one
// icon primitive per distinct icon on its first frame, and StatusesOf reads the statuses back from
// those primitives. A later change in the list reaches the column when it is told to rebuild or is
// launched anew. Tests that replace global state, such as the current mode or the hotkey script,
// put it back before they end.
class SkillFxStatusTest : public SkillFxTest {
  protected:
    /// Statuses running for a minute from now.
    static void Run(std::initializer_list<int> types) {
        // Records are appended, so calls add up: Run({8}) followed by Run({32, 12}) leaves three
        // statuses running.
        for (int t : types)
            CGameMode::s_statusRecords.push_back(
                {t, static_cast<int32_t>(plat::TimeMs() + 60000), 0, 60000, 60000});
    }
    static std::vector<int> StatusesOf(const std::vector<CEffectPrim*>& icons) {
        std::vector<int> out;
        // An icon primitive keeps its status id in the startAngle of ring slot 0, where it is not
        // an angle.
        for (const CEffectPrim* p : icons)
            out.push_back(p->m_ring[0].startAngle);
        return out;
    }
};

/// A mode that keeps the messages it is sent.
struct ModeSpy : CMode {
    // Pairs of message id and first argument, in the order sent; the remaining arguments are
    // dropped.
    std::vector<std::pair<int, intptr_t>> messages;
    intptr_t SendMsg(int message, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        messages.emplace_back(message, a);
        return 0;
    }
};

} // namespace

TEST(StatusIconColumnTest, TwelveIconsFitASixHundredPixelScreenTheThirteenthStartsANewColumn) {
    // The first icon sits 32 in from the right edge, at 768, and each next one 35 lower. The
    // twelfth is at 185 + 11 * 35 = 570; a thirteenth at 605 would be off the screen, so it starts
    // again at 185, 45 further left.
    skill_fx::StatusIconColumn column(800, 600);
    std::vector<std::pair<int, int>> at;
    for (int i = 0; i < 14; ++i) {
        int x = 0, y = 0;
        column.Next(&x, &y);
        at.emplace_back(x, y);
    }
    EXPECT_EQ(at[0], (std::pair{768, 185}));
    EXPECT_EQ(at[11], (std::pair{768, 185 + 11 * 35}));
    EXPECT_EQ(at[12], (std::pair{723, 185}));
    EXPECT_EQ(at[13], (std::pair{723, 220}));
}

TEST_F(SkillFxStatusTest, EachRunningStatusWithAnIconGetsOneIconOnTheColumn) {
    // 8 and 32 have icons in group 1, 12 and 42 share one in group 4; 1999 has none.
    Run({12, 8, 1999, 42, 32});
    CVelEffect* e = LaunchOn(OwnerKind::Player, 164);
    const auto icons = Frame(e);
    // Icons come out by group, not in the order of the records: 8 and 32 of group 1 precede 12 of
    // group 4, though 12 was added first. 42 adds nothing because 12 already shows their shared
    // icon.
    ASSERT_EQ(StatusesOf(icons), (std::vector<int>{8, 32, 12}));
    // A second column of the same screen size hands out the same places in the same order, which
    // gives the expected position of each icon.
    skill_fx::StatusIconColumn column(g_renderer->GetWidth(), g_renderer->GetHeight());
    for (const CEffectPrim* p : icons) {
        int x = 0, y = 0;
        column.Next(&x, &y);
        EXPECT_EQ(p->m_kind, 0);
        EXPECT_EQ(p->m_flags, 0x4u);
        EXPECT_EQ(p->m_ring[0].active, 'b');
        EXPECT_EQ(p->m_duration, 99999999);
        EXPECT_EQ(p->m_width, 16.0f);
        EXPECT_EQ(p->m_height, 16.0f);
        EXPECT_EQ(PointText(p->m_anchorOffset), PointText({static_cast<float>(x), static_cast<float>(y), 0}));
        EXPECT_EQ(TextureOf(*p, 1), "effect\\white02.bmp");
    }
    EXPECT_EQ(TextureOf(*icons[0]), g_spriteState.GetStatusIconFileName(8, 1));
    EXPECT_EQ(TextureOf(*icons[2]), g_spriteState.GetStatusIconFileName(12, 4));
    EXPECT_TRUE(Frame(e).empty()) << "built once";
}

TEST_F(SkillFxStatusTest, MessageFortyFourRebuildsTheColumnFromTheListAsItIsNow) {
    Run({8});
    CVelEffect* e = LaunchOn(OwnerKind::Player, 164);
    ASSERT_EQ(StatusesOf(Frame(e)), std::vector<int>{8});
    // One more frame without a launch puts the column past its first build, so the icons after the
    // message can come only from a rebuild.
    Frame(e);
    Run({32, 12});
    e->SendMsg(44, 1);
    const auto icons = Frame(e);
    EXPECT_EQ(StatusesOf(icons), (std::vector<int>{8, 32, 12}));
    EXPECT_EQ(e->m_primList.size(), 3u) << "the old icons were dropped";
    EXPECT_EQ(e->m_level, 0);
}

TEST_F(SkillFxStatusTest, MoreStatusesThanTheShownListHoldsEachShowOnce) {
    // Ids with an icon in one group only; past the 99 the list remembers, each still shows once.
    std::vector<int> withIcons;
    for (int id = 0; id < 2000 && withIcons.size() < 130; ++id) {
        int groups = 0;
        for (int g = 0; g < 6; ++g)
            groups += g_spriteState.GetStatusIconFileName(id, g) != nullptr;
        // 12 and 42 are left out because they share an icon, which would make the icons fewer than
        // the records.
        if (groups == 1 && id != 42 && id != 12)
            withIcons.push_back(id);
    }
    // With 99 ids or fewer the list would not overflow and the test would prove nothing.
    ASSERT_GT(withIcons.size(), 99u);
    for (int id : withIcons)
        CGameMode::s_statusRecords.push_back({id, 0, 0, 0, 0});
    CVelEffect* e = LaunchOn(OwnerKind::Player, 164);
    EXPECT_EQ(Frame(e).size(), withIcons.size());
}

TEST_F(SkillFxStatusTest, ThePlayersColumnEndsWithTheHiddenWindowsAndComesBackBuiltAfresh) {
    CPlayer* player = world->m_player;
    Run({8});
    for (int round = 0; round < 2; ++round) {
        // Message 109 with id 164 ends the running column before a new one is launched. Two rounds
        // show that this can be repeated without columns piling up.
        player->SendMsg(player, 109, 164, 0, 0, 0);
        player->LaunchStatusIconEffect();
        CVelEffect* column = player->m_statusIconEffect;
        ASSERT_NE(column, nullptr) << round;
        EXPECT_EQ(column->m_effectId, 164);
        Ticks(1);
        EXPECT_EQ(column->m_primList.size(), 1u) << round;
        int columns = 0;
        // Entries of the effect list may be null, so each is tested before its id is read.
        for (CVelEffect* e : player->m_effectList)
            columns += e && e->m_effectId == 164;
        EXPECT_EQ(columns, 1) << round;
    }
    // A status change for the player asks the column to rebuild.
    Run({32});
    // The rebuild happens on the next tick, which then shows two icons, for 8 and 32.
    mode->RefreshPlayerStatus(g_identityState.GetAccountId());
    Ticks(1);
    EXPECT_EQ(player->m_statusIconEffect->m_primList.size(), 2u);
}

TEST_F(SkillFxStatusTest, TheHideWindowsKeyEndsThePlayersColumnAndLaunchesANewOne) {
    // F5 bound to the hide-the-windows behaviour, pressed through the client's window procedure.
    auto keys = std::make_unique<CLuaScript>();
    keys->Open();
    // Key 116 is F5. With no modifier it maps to behaviour 116 and anything else to -1;
    // GetWindowInfo answers with zeros.
    ASSERT_EQ(luaL_dostring(keys->GetState(),
                            "function GetBehaviorOfHotKey(key, mod) if key == 116 and mod == 0 then "
                            "return 116 end return -1 end\n"
                            "function GetWindowInfo(id) return 0, 0, 0, 0 end\n"),
              0);
    lua_settop(keys->GetState(), 0);
    // After the swap, keys holds the script that was in place before, and Restore swaps it back.
    g_dataState.m_luaScript.swap(keys);
    plat::SetHeadless(true);
    plat::ResetKeyStates();
    plat::WindowDesc d;
    d.proc = WndProc;
    std::unique_ptr<plat::Window> window = plat::Window::Create(d);
    // The manager's hidden-window state, the keys and the script go back whatever the outcome.
    struct Restore {
        // References to the locals above. Restore is declared after them and so destroyed first,
        // while both still exist, even when an ASSERT leaves the test early.
        std::unique_ptr<CLuaScript>& keys;
        std::unique_ptr<plat::Window>& window;
        // Copied when restore is created, before any key is pressed.
        int hideState = g_windowMgr.m_hideState;
        std::vector<int> hidden = g_windowMgr.m_hiddenWindowSerials;
        ~Restore() {
            g_windowMgr.DeleteWindow(14);
            // Input is processed before the hidden state is written back, so whatever it changes
            // there is overwritten by the saved values.
            g_windowMgr.ProcessInput();
            window.reset();
            plat::ResetKeyStates();
            g_windowMgr.m_hideState = hideState;
            g_windowMgr.m_hiddenWindowSerials = hidden;
            g_dataState.m_luaScript.swap(keys);
        }
    } restore{keys, window};
    // A press takes three steps: the key goes down and up in the window's queue, the queue is
    // dispatched to WndProc, and the manager then acts on the input it has gathered.
    auto pressF5 = [&] {
        window->InjectKey(116, true);
        window->InjectKey(116, false);
        plat::Message m;
        while (window->PeekMessage(m))
            window->Dispatch(m);
        g_windowMgr.ProcessInput();
    };
    auto columns = [&] {
        int n = 0;
        for (CVelEffect* e : world->m_player->m_effectList)
            n += e && e->m_effectId == 164;
        return n;
    };
    CPlayer* player = world->m_player;
    Run({8});
    Ticks(1);
    ASSERT_EQ(columns(), 1) << "the player starts with its column";

    pressF5(); // the first press only records the shown windows
    pressF5(); // nothing to close: the windows hide, and the column with them
    // The column is counted after a tick, which lets the ended effect leave the player's list.
    Ticks(1);
    EXPECT_EQ(columns(), 0) << "the column ends with the hidden windows";
    pressF5(); // shown again
    CVelEffect* column = player->m_statusIconEffect;
    // Checked before any tick, so the press itself must have launched the column.
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->m_effectId, 164);
    EXPECT_EQ(column->m_owner, static_cast<CAbleToMakeEffect*>(player));
    Ticks(1);
    EXPECT_EQ(columns(), 1) << "one column, launched on the player";
    EXPECT_EQ(column->m_primList.size(), 1u) << "built afresh at its first frame";
}

TEST_F(SkillFxStatusTest, ChatLineRequestsGoToTheModeOnFrameZeroOnly) {
    for (const auto& [id, flag] : {std::pair{295, 1}, {296, 0}}) {
        CVelEffect* e = LaunchOn(OwnerKind::Player, id);
        ASSERT_NE(e, nullptr) << id;
        // The spy stands in for the current mode only while the effect runs.
        ModeSpy spy;
        // The spy is a local, so the real mode must be back before it goes out of scope; it is
        // restored before the checks.
        CMode* before = g_modeMgr.m_mode;
        g_modeMgr.m_mode = &spy;
        for (int i = 0; i < 5; ++i)
            Frame(e);
        g_modeMgr.m_mode = before;
        // Five frames must give exactly one message, with 1 for id 295 and 0 for id 296, so a
        // repeat on a later frame would fail.
        EXPECT_EQ(spy.messages, (std::vector<std::pair<int, intptr_t>>{{modemsg::kShoutLine, flag}})) << id;
        EXPECT_TRUE(e->m_primList.empty());
    }
}

TEST_F(SkillFxStatusTest, TheShadowCloakDarkensItsOwnerAgainEveryTick) {
    CVelEffect* e = LaunchOn(OwnerKind::Player, 809);
    Frame(e);
    EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\assasin_cloaking.wav"});
    // Alpha 0x32, which is 50 of 255, over black.
    EXPECT_EQ(world->m_player->m_argb, 0x32000000u);
    // Painted opaque red between two frames, so the colour can only return if the effect sets it
    // again. The wave count shows that the sound is not repeated with it.
    world->m_player->SetArgb(255, 255, 0, 0);
    Frame(e);
    EXPECT_EQ(world->m_player->m_argb, 0x32000000u);
    EXPECT_EQ(waves.size(), 1u);
}

TEST_F(SkillFxStatusTest, TheStrOnlyEffectEndsWithItsAnimation) {
    maps::StrFile f;
    f.layers = {maps::StrLayer{{"t0"}, 2}, maps::StrLayer{{"t0"}, 2}};
    maps::StrKey a, b;
    a.frame = 0;
    b.frame = 12;
    f.layerKeys = {{a, b}, {a, b}};
    // The firewall lasts 40 frames and the shield charge 499 unless their animation ends first.
    const struct {
        int id;
        const char* str;
        int lasts;
    } cases[] = {{920, "Firewall_per.str", 40}, {246, "shield_charge.str", 499}};
    for (const auto& c : cases) {
        // Pins the listed durations, since the bound of 40 below has a meaning only if neither
        // effect is listed as shorter than that.
        ASSERT_EQ(GetEffectDurationOf(c.id), c.lasts);
        // Written before the launch, because the effect already holds its loaded animation when
        // LaunchOn returns.
        folder.Write(std::string("data/texture/effect/") + c.str, f.Build());
        CVelEffect* e = LaunchOn(OwnerKind::Player, c.id);
        ASSERT_NE(e->m_strAnim, nullptr) << c.id;
        // The limit of 600 is above both listed durations, so an effect that ignored its animation
        // would be seen to live 40 or 499 ticks and fail. The last key is at frame 12, hence the
        // lower bound of 10.
        const int lived = TicksUntilGone(e, 600);
        EXPECT_GT(lived, 10) << c.id;
        EXPECT_LT(lived, 40) << c.id << ": the animation ends first";
    }
}
