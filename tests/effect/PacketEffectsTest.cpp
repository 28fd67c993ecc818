// Skill effects as the server starts them: the effect packet names an id on an actor, the game
// mode's packet table hands it to the actor, and what the effect does reaches the renderer's
// primitives and the sound manager's voices, heard on the null output.
#include "SkillEffectFixture.h"

#include "../actor/ActorFixture.h"
#include "Packets.h"
#include "SoundFiles.h"
#include "actor/Projectiles.h"
#include "app/DeviceSettings.h"
#include "app/SoundMgr.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/audio/Audio.h"
#include "platform/text/Codepage.h"
#include "res/SprRes.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"
#include "state/GameStatePlayer.h"

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace effect_test;

namespace {

/// A monster of the packets' tests, far enough from the player that a sound at it is fainter.
constexpr uint32_t kFarMonster = 110042;

class PacketEffectsTest : public SkillEffectTest {
  protected:
    void SetUp() override {
        SkillEffectTest::SetUp();
        soundMode = g_soundMode;
        sampleType = g_numSampleType;
        g_soundMode = 1;
        g_numSampleType = 0;
        plat::audio::UseNullOutput(plat::audio::NullConfig{});
        ASSERT_TRUE(CSoundMgr::CreateInstance());
        g_displayState.m_isMinEffect = 0;
        bodyStates = g_playerState.m_bodyStates;
    }
    void TearDown() override {
        // A state packet for the player leaves its states for the next player made.
        g_playerState.m_bodyStates = bodyStates;
        CSoundMgr::DestroyInstance();
        plat::audio::UseSdlOutput(); // the output a run starts with
        g_soundMode = soundMode;
        g_numSampleType = sampleType;
        g_displayState.m_isMinEffect = 0;
        SkillEffectTest::TearDown();
    }

    /// 0x01f3 from its layout: uint32 actor id at 2, int32 effect id at 6, through the pump's table.
    void ShowEffect(uint32_t actor, int32_t effect) {
        const auto bytes = nettest::Wire().U16(0x01f3).U32(actor).U32(static_cast<uint32_t>(effect)).bytes;
        const ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(0x01f3);
        ASSERT_NE(handler, nullptr);
        handler(*mode, bytes.data(), static_cast<uint16_t>(bytes.size()));
    }
    static uint32_t Self() { return g_identityState.m_accountId; }
    /// A monster `dx` units beside the player, found by the packets under its id.
    CNpc* Monster(uint32_t id, float dx) {
        auto* npc = new CNpc;
        npc->m_gid = static_cast<int>(id);
        npc->m_pos = PlayerPos() + vector3d{dx, 0, 0};
        world->m_actorList.push_back(npc);
        world->m_objectList.push_back(npc);
        return npc;
    }
    /// The newest effect of the id on the owner.
    static CVelEffect* Newest(CAbleToMakeEffect* owner, int id) {
        for (auto it = owner->m_effectList.rbegin(); it != owner->m_effectList.rend(); ++it)
            if (*it && (*it)->m_effectId == id)
                return *it;
        return nullptr;
    }

    // ---- what the player hears: each wave has a length of its own, so a voice names its wave

    /// A ten-second wave under the name, told apart from the others by its length.
    void WriteWave(const std::string& name) {
        if (waveFrames.count(name))
            return;
        const uint32_t frames = 220500 + static_cast<uint32_t>(waveFrames.size());
        waveFrames[name] = frames;
        std::string path = "data/wav/" + name;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        folder.Write(path, vel::test::PcmWave(frames, 1, 22050));
    }
    struct Start {
        std::string wave;
        int volume;
    };
    /// The voices started since the last look.
    std::vector<Start> Started() {
        std::map<uint32_t, std::vector<int>> now;
        for (const auto& v : plat::audio::Voices())
            if (v.playing)
                now[v.frames].push_back(v.volume);
        std::vector<Start> out;
        for (const auto& [name, frames] : waveFrames) {
            const auto& volumes = now[frames];
            for (size_t i = playing[frames]; i < volumes.size(); ++i)
                out.push_back({name, volumes[i]});
            playing[frames] = volumes.size();
        }
        return out;
    }
    /// The effect of the id shown on the player and its first tick, which starts the one wave
    /// given (its start in `heard`); null when it did not come or sounded otherwise.
    CVelEffect* ShowOnPlayerHearing(int id, const std::string& wave, Start* heard) {
        WriteWave(wave);
        Started();
        ShowEffect(Self(), id);
        CVelEffect* e = Newest(world->m_player, id);
        EXPECT_NE(e, nullptr);
        Ticks(1);
        const std::vector<Start> starts = Started();
        EXPECT_EQ(starts.size(), 1u);
        if (!e || starts.size() != 1 || starts[0].wave != wave) {
            ADD_FAILURE() << "effect " << id << " did not start " << wave << " alone";
            return nullptr;
        }
        *heard = starts[0];
        return e;
    }
    /// `n` ticks; for each, the waves that started on it, by the effect's frame (the first tick
    /// after the launch is frame 0).
    std::map<int, std::vector<std::string>> HeardOver(int n) {
        std::map<int, std::vector<std::string>> out;
        for (int f = 0; f < n; ++f) {
            Ticks(1);
            for (const Start& s : Started())
                out[f].push_back(s.wave);
        }
        return out;
    }

    uint32_t soundMode = 0, sampleType = 0;
    std::array<int, 3> bodyStates{};
    std::map<std::string, uint32_t> waveFrames;
    std::map<uint32_t, size_t> playing;
};

/// An STR file of one layer besides the first, with keys at frames 0 and `lastFrame`.
maps::Bytes Str(int lastFrame) {
    maps::StrFile f;
    f.layers.clear();
    for (int i = 0; i < 2; ++i) {
        f.layers.push_back(maps::StrLayer{{"t0"}, 2});
        maps::StrKey a, b;
        a.frame = 0;
        b.frame = lastFrame;
        f.layerKeys.push_back({a, b});
    }
    return f.Build();
}

using FramesHeard = std::map<int, std::vector<std::string>>;

TEST_F(PacketEffectsTest, StrEffectsSoundOnTheFramesOfTheirRowAndEndWithTheirAnimation) {
    const struct Case {
        int id;
        const char* str;
        int lastFrame; ///< the animation's last key
        const char* wave;
        std::vector<int> frames;
        int endsAfter; ///< processed ticks until the effect is gone
    } cases[] = {
        {67, "Provoke.str", 60, "effect\\swordman_provoke.wav", {5, 30}, 62},
        {101, "RepairWeapon.str", 60, "effect\\black_weapon_repair_a.wav", {20, 55}, 62},
        {129, "VenomSplasher.str", 60, "effect\\assasin_venomsplasher.wav", {10}, 62},
        {154, "bs_RefineSuccess.str", 60, "effect\\bs_refinesuccess.wav", {15}, 62},
        // An animation shorter than the frame of its sound ends the effect before it is heard.
        {155, "bs_RefineFailed.str", 3, "effect\\bs_refinefailed.wav", {}, 5},
        {30, "ThunderStorm.str", 60, "effect\\magician_thunderstorm.wav", {0}, 62},
        {1043, "sr_flashcombo.str", 60, "effect\\sr_flashcombo.wav", {0}, 62},
        // The two-hand quickening drops its step's end: it lives its whole 9999 frames.
        {130, "TwoHand.str", 20, "effect\\knight_twohandquicken.wav", {0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.id << ", animation of " << c.lastFrame);
        folder.Write(std::string("data/texture/effect/") + c.str, Str(c.lastFrame));
        WriteWave(c.wave);
        Started();
        ShowEffect(Self(), c.id);
        CVelEffect* e = Newest(world->m_player, c.id);
        ASSERT_NE(e, nullptr);
        const int watch = 80;
        const FramesHeard heard = HeardOver(watch);
        FramesHeard expected;
        for (int f : c.frames)
            expected[f].push_back(c.wave);
        EXPECT_EQ(heard, expected);
        EXPECT_EQ(InWorld(e), c.endsAfter < 0);
        // How long it lives: launched again, counted to its end.
        if (c.endsAfter >= 0) {
            ShowEffect(Self(), c.id);
            EXPECT_EQ(TicksUntilGone(Newest(world->m_player, c.id), 200), c.endsAfter);
        }
    }
}

TEST_F(PacketEffectsTest, ConcentrationAurasSoundAtTheListenerOnTheirFrames) {
    // The owner stands 60 units from the player: a sound at the effect is fainter than the full
    // volume a sound at the listener keeps.
    CNpc* far = Monster(kFarMonster, 60);
    const std::string wave = "effect\\ac_concentration.wav";
    WriteWave(wave);
    WriteWave("effect\\swordman_provoke.wav");
    for (const char* str : {"집중.str", "각성.str", "버서크.str"})
        folder.Write(std::string("data/texture/effect/") + str, Str(60));
    const struct {
        int id;
        int frame; ///< -1: none
    } cases[] = {{218, 0}, {219, 30}, {220, 18}, {756, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.id);
        Started();
        ShowEffect(kFarMonster, c.id);
        ASSERT_NE(Newest(far, c.id), nullptr);
        std::map<int, std::vector<int>> volumes;
        for (int f = 0; f < 60; ++f) {
            Ticks(1);
            for (const Start& s : Started()) {
                EXPECT_EQ(s.wave, wave);
                volumes[f].push_back(s.volume);
            }
        }
        std::map<int, std::vector<int>> expected;
        if (c.frame >= 0)
            expected[c.frame] = {CSoundMgr::GetInstance()->GetWaveVolume()};
        EXPECT_EQ(volumes, expected) << "heard at full volume, on its frame only";
    }
    // The same monster's provocation is heard at the effect: fainter.
    folder.Write("data/texture/effect/Provoke.str", Str(60));
    Started();
    ShowEffect(kFarMonster, 67);
    Ticks(6);
    const auto starts = Started();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_LT(starts[0].volume, CSoundMgr::GetInstance()->GetWaveVolume());
}

} // namespace

namespace {

/// The sprite effects' tests: the sprites they name are in the effect sprite folder.
class PacketSpriteEffectsTest : public PacketEffectsTest {
  protected:
    void SetUp() override {
        PacketEffectsTest::SetUp();
        for (const char* name : {"동전", "particle1", "particle6", "성수뜨기", "축복", "크리스마스"}) {
            const std::string base = std::string("data/sprite/이팩트/") + name;
            folder.Write(base + ".act", actor_test::TestAct().Bytes());
            folder.Write(base + ".spr", actor_test::TestSpr().Bytes());
        }
    }
    /// The base name of the primitive's sprite in the code page ("" without one).
    static std::string SpriteOf(const CEffectPrim& p) {
        if (!p.GetSpr())
            return "";
        std::string name = p.GetSpr()->GetName();
        if (const size_t slash = name.find_last_of("\\/"); slash != std::string::npos)
            name = name.substr(slash + 1);
        if (const size_t dot = name.rfind('.'); dot != std::string::npos)
            name = name.substr(0, dot);
        return name;
    }
    /// The primitives the effect launched since the last look (one tick ago). A primitive that
    /// ended may leave its address to a new one: an address seen before is new again when its
    /// frame count went back.
    std::vector<CEffectPrim*> NewPrims(const CVelEffect* e) {
        std::vector<CEffectPrim*> out;
        std::map<const CEffectPrim*, int32_t> now;
        if (InWorld(e))
            for (CEffectPrim* p : e->m_primList) {
                if (!p)
                    continue;
                const auto it = seen.find(p);
                if (it == seen.end() || p->m_frame <= it->second)
                    out.push_back(p);
                now[p] = p->m_frame;
            }
        seen.swap(now);
        return out;
    }
    /// Runs the effect to its end (at most `limit` ticks): the primitives launched on each frame
    /// (as `describe` tells them), the waves started on each frame, and the ticks it lived.
    template <class Describe>
    int RunToEnd(CVelEffect* e, int limit, Describe describe, std::map<int, std::vector<std::string>>* prims,
                 std::map<int, std::vector<std::string>>* heard) {
        Started();
        for (int f = 0; f < limit; ++f) {
            if (!InWorld(e))
                return f;
            Ticks(1);
            for (CEffectPrim* p : NewPrims(e))
                (*prims)[f].push_back(describe(*p));
            for (const Start& s : Started())
                (*heard)[f].push_back(s.wave);
        }
        return limit;
    }
    /// What an effect shown on the player did until it ended (see `RunToEnd`).
    struct Run {
        int lived = -1;
        std::map<int, std::vector<std::string>> prims, heard;
    };
    /// Shows effect `id` on the player and runs it to its end (at most `limit` ticks).
    template <class Describe> Run ShowAndRun(int id, int limit, Describe describe) {
        Run run;
        ShowEffect(Self(), id);
        CVelEffect* e = Newest(world->m_player, id);
        EXPECT_NE(e, nullptr) << "effect " << id;
        if (e)
            run.lived = RunToEnd(e, limit, describe, &run.prims, &run.heard);
        return run;
    }
    std::map<const CEffectPrim*, int32_t> seen;
};

std::string Kind(const CEffectPrim& p) { return std::to_string(p.m_kind); }

TEST_F(PacketSpriteEffectsTest, CoinsBounceOnFrameTwentyUnlessEffectsAreMinimalAndEndOnFrameHundred) {
    for (int minimal : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "minimal effects " << minimal);
        g_displayState.m_isMinEffect = minimal;
        // Each coin's values as it was made: the coins end before the effect, and with them the
        // primitives.
        struct Coin {
            int duration, fadeOutFrame, bounce, frameDelay, trailCount;
            float size;
        };
        std::vector<Coin> coins;
        const Run run = ShowAndRun(10, 300, [&](CEffectPrim& p) {
            coins.push_back({p.m_duration, p.m_fadeOutFrame, p.m_playBounceSound, p.m_frameDelay,
                             p.m_trailCount, p.m_size});
            return Kind(p) + " " + SpriteOf(p);
        });
        EXPECT_EQ(run.lived, 100);
        std::map<int, std::vector<std::string>> expected;
        if (!minimal)
            expected[20].assign(5, "6 " + plat::codepage::K("동전"));
        EXPECT_EQ(run.prims, expected);
        if (!minimal)
            for (const Coin& c : coins) {
                EXPECT_GE(c.duration, 40);
                EXPECT_LT(c.duration, 70);
                EXPECT_EQ(c.fadeOutFrame, c.duration - c.duration / 3);
                EXPECT_EQ(std::make_tuple(c.bounce, c.frameDelay, c.trailCount, c.size),
                          std::make_tuple(1, 1, 2, 2.0f));
            }
        seen.clear();
    }
}

TEST_F(PacketSpriteEffectsTest,
       SprinkledDropsFallEveryFifthFrameAndLastFourHundredFramesWhateverTheirAnimation) {
    folder.Write("data/texture/effect/Aspersio.str", Str(4)); // over long before the effect
    const std::string wave = "effect\\priest_aspersio.wav";
    WriteWave(wave);
    const Run run = ShowAndRun(86, 1000, [&](CEffectPrim& p) {
        return Kind(p) + " " + SpriteOf(p) + " " + std::to_string(p.m_duration) + " " +
               std::to_string(p.m_fadeOutFrame);
    });
    EXPECT_EQ(run.lived, 400);
    std::map<int, std::vector<std::string>> expected;
    for (int f = 65; f < 140; f += 5)
        expected[f] = {"7 particle1 40 30"};
    EXPECT_EQ(run.prims, expected);
    EXPECT_EQ(run.heard, (std::map<int, std::vector<std::string>>{{70, {wave}}}));
}

TEST_F(PacketSpriteEffectsTest, SpirallingParticlesLeaveOnTheirRollsOnFrameZeroOnly) {
    const struct {
        int id;
        std::vector<std::string> rolls;
    } cases[] = {{216, {"-90", "0", "90"}}, {1052, {"-90"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.id);
        const Run run = ShowAndRun(c.id, 30, [&](CEffectPrim& p) {
            EXPECT_EQ(std::make_tuple(p.m_duration, p.m_trailCount, p.m_size, p.m_red, p.m_green, p.m_blue),
                      std::make_tuple(60, 7, 1.7f, 250, 100, 100));
            EXPECT_EQ(SpriteOf(p), "particle1");
            return Kind(p) + " " + std::to_string(static_cast<int>(p.m_angleRoll));
        });
        std::map<int, std::vector<std::string>> expected;
        for (const std::string& roll : c.rolls)
            expected[0].push_back("8 " + roll);
        EXPECT_EQ(run.prims, expected);
    }
}

TEST_F(PacketSpriteEffectsTest, HolyWaterAndBlessingSoundAtTheirStartAndLaunchTheirSpritesOnTheirFrames) {
    const std::string aqua = "effect\\EF_Aqua.wav", blessing = "effect\\EF_Blessing.wav";
    WriteWave(aqua);
    WriteWave(blessing);
    const Run holyWater = ShowAndRun(39, 12, [&](CEffectPrim& p) {
        EXPECT_EQ(std::make_tuple(p.m_duration, p.m_frameDelay, p.m_loop, p.m_anchorOffset.y),
                  std::make_tuple(100, 2, uint8_t{0}, -20.0f))
            << "the drawing plays once over the effect's life";
        return Kind(p) + " " + SpriteOf(p);
    });
    EXPECT_EQ(holyWater.prims,
              (std::map<int, std::vector<std::string>>{{0, {"5 " + plat::codepage::K("성수뜨기")}}}));
    EXPECT_EQ(holyWater.heard, (std::map<int, std::vector<std::string>>{{0, {aqua}}}));
    const Run blessed = ShowAndRun(42, 13, [](CEffectPrim& p) {
        // The blessing sprites start 6 fainter a frame, the rising motes transparent; read
        // after the launching tick stepped them once. A blessing sprite of frame f would
        // outlive the effect by f frames, so it fades over the effect's 150 - f frames left
        // from its first step (182 - 182 / 147 is 180.8); the motes gain 255 / 10.
        return p.m_kind == 5 ? SpriteOf(p) + " " + std::to_string(static_cast<int>(p.m_alpha)) : Kind(p);
    });
    const std::string bless = plat::codepage::K("축복") + " ";
    EXPECT_EQ(blessed.prims,
              (std::map<int, std::vector<std::string>>{{0, {"12", bless + "200", "particle6 25"}},
                                                       {3, {bless + "180"}},
                                                       {4, {"particle6 25"}},
                                                       {6, {bless + "162"}},
                                                       {8, {"particle6 25"}},
                                                       {9, {bless + "144"}},
                                                       {12, {"particle6 25"}}}));
    EXPECT_EQ(blessed.heard, (std::map<int, std::vector<std::string>>{{0, {blessing}}}));
}

TEST_F(PacketSpriteEffectsTest, TheWeddingSparklesLaunchFiftyLayersButSoundOnceLeavingVoicesToOthers) {
    const std::string wedding = "effect\\wedding.wav", aqua = "effect\\EF_Aqua.wav";
    WriteWave(wedding);
    WriteWave(aqua);
    Started();
    ShowEffect(Self(), 347);
    CVelEffect* sparkles = Newest(world->m_player, 347);
    ASSERT_NE(sparkles, nullptr);
    // Holy water starts its wave on the same tick: it must still find a free voice.
    ShowEffect(Self(), 39);
    Ticks(1);
    std::multiset<std::string> heard;
    for (const Start& s : Started())
        heard.insert(s.wave);
    EXPECT_EQ(heard, (std::multiset<std::string>{aqua, wedding}));
    std::vector<std::string> kinds;
    for (CEffectPrim* p : NewPrims(sparkles))
        kinds.push_back(Kind(*p));
    EXPECT_EQ(kinds, std::vector<std::string>(50, "78"));
    // The silent form of the sparkles makes the same layers and plays nothing.
    ShowEffect(Self(), 1038);
    CVelEffect* silent = Newest(world->m_player, 1038);
    ASSERT_NE(silent, nullptr);
    Ticks(1);
    EXPECT_TRUE(Started().empty());
    EXPECT_EQ(NewPrims(silent).size(), 50u);
}

TEST_F(PacketSpriteEffectsTest, TheChristmasSpriteTakesOneOfTenLooksOnFrameZeroAndWalksWithItsOwner) {
    // r = rand() % 10 picks the action r / 2, and a sprite all but invisible when r % 3 is 1.
    std::set<std::pair<float, int>> allowed, seen;
    for (int r = 0; r < 10; ++r)
        allowed.insert({r % 3 == 1 ? 0.01f : 1.0f, r / 2});
    for (int launch = 0; launch < 24; ++launch) {
        ShowEffect(Self(), 165);
        CVelEffect* e = Newest(world->m_player, 165);
        ASSERT_NE(e, nullptr);
        std::map<int, std::vector<std::string>> prims, heard;
        RunToEnd(
            e, 3,
            [&](CEffectPrim& p) {
                EXPECT_EQ(
                    std::make_tuple(p.m_flags & 0x200u, p.m_duration, p.m_anchorOffset.y, p.m_frameDelay),
                    std::make_tuple(0x200u, 125, -10.0f, 1))
                    << "no delay given: one frame a picture";
                const std::pair<float, int> look{p.m_size, p.m_baseAction};
                EXPECT_TRUE(allowed.count(look)) << p.m_size << " " << p.m_baseAction;
                seen.insert(look);
                return Kind(p) + " " + SpriteOf(p);
            },
            &prims, &heard);
        EXPECT_EQ(prims,
                  (std::map<int, std::vector<std::string>>{{0, {"5 " + plat::codepage::K("크리스마스")}}}));
        EXPECT_TRUE(heard.empty());
        world->m_player->m_pos.x += 5;
        Ticks(1);
        EXPECT_EQ(std::make_pair(e->m_pos.x, e->m_pos.z),
                  std::make_pair(world->m_player->m_pos.x, world->m_player->m_pos.z))
            << "it follows its owner";
        world->m_player->m_pos.x -= 5;
    }
    EXPECT_GT(seen.size(), 3u) << "the looks vary";
    EXPECT_TRUE(seen.count({0.01f, 0}) || seen.count({0.01f, 2}) || seen.count({0.01f, 3}))
        << "some are all but invisible";
}

} // namespace

namespace {

TEST_F(PacketEffectsTest, TheWhiteCastCircleSoundsAboveTheListenerAndItsCirclesWalkWithTheOwner) {
    Start heard;
    CVelEffect* e = ShowOnPlayerHearing(911, "effect\\EF_BeginSpell.wav", &heard);
    ASSERT_NE(e, nullptr);
    EXPECT_LT(heard.volume, CSoundMgr::GetInstance()->GetWaveVolume())
        << "100 units above the player's own feet";
    ASSERT_EQ(e->m_primList.size(), 2u);
    for (const CEffectPrim* p : e->m_primList) {
        EXPECT_EQ(p->m_kind, 30);
        EXPECT_FLOAT_EQ(p->m_size, 7.0f) << "variant 15";
        // Sixty frames are short: the four walls rise from nothing five frames apart.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(p->m_ring[k].param, 15) << k;
        EXPECT_EQ(p->m_ring[1].tick - p->m_ring[0].tick, -5);
        EXPECT_EQ(p->m_ring[3].tick - p->m_ring[0].tick, -15);
    }
    // The owner walks: the circles stay round its feet.
    for (int i = 0; i < 20; ++i) {
        world->m_player->m_pos.x += 1.5f;
        Ticks(1);
    }
    for (const CEffectPrim* p : e->m_primList) {
        EXPECT_FLOAT_EQ(p->m_pos.x, world->m_player->m_pos.x);
        EXPECT_FLOAT_EQ(p->m_pos.z, world->m_player->m_pos.z);
    }
    EXPECT_TRUE(Started().empty()) << "the sound of frame 0 only";
    EXPECT_EQ(TicksUntilGone(e, 200), 60 - 21);
}

} // namespace

namespace {

/// The effect's primitives after its first tick, as (kind, yaw) and their offsets.
struct Placed {
    int kind;
    int yaw;
    vector3d offset;
};

TEST_F(PacketEffectsTest, CrossesOfStandingQuadsTurnWithTheirOwner) {
    const struct {
        int id;
        float spacing;
        float rotation; ///< the owner's
        int a;          ///< the cross's angle the owner's rotation gives
    } cases[] = {{137, 2.5f, 0, 180}, {137, 2.5f, 270, 270}, {114, 5, 0, 180}, {114, 5, 270, 270}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.id << " facing " << c.rotation);
        world->m_player->m_rotation = c.rotation;
        ShowEffect(Self(), c.id);
        CVelEffect* e = Newest(world->m_player, c.id);
        ASSERT_NE(e, nullptr);
        Ticks(1);
        ASSERT_EQ(e->m_primList.size(), 4u);
        EXPECT_EQ(e->m_duration, 9999);
        std::vector<int> yaws;
        for (const CEffectPrim* p : e->m_primList) {
            EXPECT_EQ(std::make_tuple(p->m_kind, p->m_duration, p->m_flags, p->m_fadeOutFrame),
                      std::make_tuple(15, 9999, 0x28u, 9964));
            EXPECT_FLOAT_EQ(std::hypot(p->m_anchorOffset.x, p->m_anchorOffset.z), c.spacing);
            EXPECT_FLOAT_EQ(p->m_width, c.spacing);
            yaws.push_back(static_cast<int>(p->m_angleYaw));
        }
        EXPECT_EQ(yaws, (std::vector<int>{c.a + 90, c.a, c.a + 90, c.a}));
        const auto& l = e->m_primList;
        // The second round stands opposite the first; the two quads of a round at right angles.
        EXPECT_NEAR(l[0]->m_anchorOffset.x + l[2]->m_anchorOffset.x, 0, 1e-4);
        EXPECT_NEAR(l[0]->m_anchorOffset.z + l[2]->m_anchorOffset.z, 0, 1e-4);
        EXPECT_NEAR(l[0]->m_anchorOffset.x * l[1]->m_anchorOffset.x +
                        l[0]->m_anchorOffset.z * l[1]->m_anchorOffset.z,
                    0, 1e-4);
    }
    world->m_player->m_rotation = 0;
}

TEST_F(PacketEffectsTest, TheBlueTubePairTurnsAHundredDegreesAndFadesOverItsYellowRing) {
    world->m_player->m_rotation = 270;
    ShowEffect(Self(), 73);
    CVelEffect* e = Newest(world->m_player, 73);
    ASSERT_NE(e, nullptr);
    std::vector<std::tuple<int, int, int, int>> launched; // frame, kind, duration, alpha
    std::map<const CEffectPrim*, int> yaw;
    for (int f = 0; f < 8; ++f) {
        const size_t before = e->m_primList.size();
        Ticks(1);
        for (size_t i = before; i < e->m_primList.size(); ++i) {
            const CEffectPrim* p = e->m_primList[i];
            launched.emplace_back(f, p->m_kind, p->m_duration, static_cast<int>(p->m_alpha));
            yaw[p] = static_cast<int>(p->m_angleYaw);
        }
    }
    EXPECT_EQ(launched, (std::vector<std::tuple<int, int, int, int>>{
                            {0, 13, 20, 240}, {0, 12, 50, 45}, {5, 13, 15, 205}}));
    ASSERT_EQ(e->m_primList.size(), 3u);
    EXPECT_EQ(yaw[e->m_primList[0]], 270) << "a = 180 - 270 + 360";
    EXPECT_EQ(yaw[e->m_primList[2]] - yaw[e->m_primList[0]], 100);
    world->m_player->m_rotation = 0;
}

TEST_F(PacketEffectsTest, GroundRingsAndWallsLiveTheirRowsDurations) {
    const struct {
        int id;
        std::vector<int> kinds;
        std::vector<int> durations;
        std::vector<int> fades; ///< frames their fading starts on
    } cases[] = {
        {17, {12, 14, 12}, {30, 30, 30}, {15, 15, 15}},
        {138, {13, 13, 13}, {8000, 8000, 8000}, {-1, -1, -1}},
        {718, {13, 13, 13}, {90, 90, 90}, {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.id);
        ShowEffect(Self(), c.id);
        CVelEffect* e = Newest(world->m_player, c.id);
        ASSERT_NE(e, nullptr);
        Ticks(1);
        std::vector<int> kinds, durations, fades;
        // Id 718 adds primitives of its own after the stacked rings: the rings come first.
        ASSERT_GE(e->m_primList.size(), c.kinds.size());
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            const CEffectPrim* p = e->m_primList[i];
            kinds.push_back(p->m_kind);
            durations.push_back(p->m_duration);
            fades.push_back(p->m_fadeOutFrame);
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(durations, c.durations);
        EXPECT_EQ(fades, c.fades);
    }
}

TEST_F(PacketEffectsTest, TheFlashersSecondAlphaKeyLiesBeyondItsLifeAndTheShardsFadeWithIt) {
    Start heard;
    CVelEffect* e = ShowOnPlayerHearing(99, "effect\\hunter_flasher.wav", &heard);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_primList.size(), 21u) << "the flash and twenty shards";
    CEffectPrim* flash = e->m_primList[0];
    EXPECT_EQ(flash->m_kind, 15);
    for (size_t i = 1; i < e->m_primList.size(); ++i)
        EXPECT_EQ(e->m_primList[i]->m_kind, 3) << i;
    // The flash's alpha by its frame, from the launching tick to its end.
    std::map<int, float> alpha;
    alpha[flash->m_frame] = flash->m_alpha;
    for (int t = 0; t < 80 && InWorld(e) && !e->m_primList.empty() && e->m_primList[0] == flash; ++t) {
        Ticks(1);
        if (!e->m_primList.empty() && e->m_primList[0] == flash)
            alpha[flash->m_frame] = flash->m_alpha;
    }
    // A frame's count goes up after its step: the step of frame f shows under f + 1.
    ASSERT_TRUE(alpha.count(40) && alpha.count(41) && alpha.count(42)) << alpha.size();
    EXPECT_FLOAT_EQ(alpha[40], 200) << "risen to the top of its ramp";
    EXPECT_NEAR(alpha[41], 120 + 200.0f / 6, 0.01f) << "the first key drops it to 120, then it rises again";
    EXPECT_NEAR(alpha[42], 120 + 2 * 200.0f / 6, 0.01f);
    EXPECT_FLOAT_EQ(alpha[45], 200);
    EXPECT_LE(alpha.rbegin()->first, 70) << "the flash lives 70 ticks";
    EXPECT_LT(alpha.rbegin()->second, 40) << "and fades out over its last ten";
    for (const auto& [frame, a] : alpha)
        EXPECT_GT(a, frame >= 6 && frame < 60 ? 100.0f : -1.0f) << "no key brings it to 0 at frame " << frame;
    EXPECT_TRUE(InWorld(e)) << "the effect outlives its flash (250 ticks)";
}

TEST_F(PacketEffectsTest, FireIvyRisesTwentyFiveUnitsOverItsLifeAndTheFireRingSpinsOnTheScreenPoint) {
    {
        Start heard;
        CVelEffect* e = ShowOnPlayerHearing(118, "effect\\wizard_fire_ivy.wav", &heard);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->m_primList.size(), 1u);
        CEffectPrim* ivy = e->m_primList[0];
        EXPECT_EQ(std::make_tuple(ivy->m_kind, ivy->m_duration, ivy->m_flags),
                  std::make_tuple(15, 250, 0x140u));
        const float y0 = ivy->m_pos.y;
        Ticks(100);
        ASSERT_FALSE(e->m_primList.empty());
        EXPECT_NEAR(ivy->m_pos.y - y0, -10.0f, 0.05f) << "a tenth of a unit up a tick";
    }
    {
        ShowEffect(Self(), 50);
        CVelEffect* e = Newest(world->m_player, 50);
        ASSERT_NE(e, nullptr);
        Ticks(1);
        ASSERT_EQ(e->m_primList.size(), 1u);
        CEffectPrim* ring = e->m_primList[0];
        EXPECT_EQ(std::make_tuple(ring->m_kind, ring->m_duration, ring->m_fadeOutFrame),
                  std::make_tuple(0, 30, 15));
        EXPECT_FLOAT_EQ(ring->m_rollAccel, 18.0f / 30 / 2.5f) << "the spin slows";
        const int lived = TicksUntilGone(e, 100);
        EXPECT_GT(lived, 30);
        EXPECT_LE(lived, 50) << "the effect's own 50 ticks";
    }
}

TEST_F(PacketEffectsTest, TheKingsGraceRingsThePlayerWithFourMarksAQuarterTurnApartAndFollows) {
    ShowEffect(Self(), 1051);
    CVelEffect* e = Newest(world->m_player, 1051);
    ASSERT_NE(e, nullptr);
    Ticks(1);
    ASSERT_EQ(e->m_primList.size(), 4u);
    std::vector<float> angles;
    for (const CEffectPrim* p : e->m_primList) {
        EXPECT_EQ(std::make_tuple(p->m_kind, p->m_duration, p->m_renderFlags), std::make_tuple(171, 999, 5u));
        const RingSlot& s = p->m_ring[0];
        EXPECT_EQ(std::make_tuple(s.pointHeight[7], s.radius, s.pointFlag[0]),
                  std::make_tuple(-8.0f, 8.0f, uint8_t{1}));
        angles.push_back(s.pointHeight[6]);
    }
    EXPECT_EQ(angles, (std::vector<float>{0, 90, 180, 270}));
    world->m_player->m_pos.x += 7;
    Ticks(1);
    EXPECT_EQ(std::make_pair(e->m_pos.x, e->m_pos.z),
              std::make_pair(world->m_player->m_pos.x, world->m_player->m_pos.z));
    world->m_player->m_pos.x -= 7;
    EXPECT_EQ(e->m_primList.size(), 4u) << "frame 0 only";
}

TEST_F(PacketEffectsTest, TheGlassWallStandsFourPanelsRoundThePointUntilEndedFromOutside) {
    Start heard;
    CVelEffect* e = ShowOnPlayerHearing(13, "effect\\EF_GlassWall.wav", &heard);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_primList.size(), 4u);
    std::vector<std::pair<float, float>> panels; // distance from the point, width
    for (const CEffectPrim* p : e->m_primList) {
        EXPECT_EQ(p->m_kind, 15);
        EXPECT_EQ(p->m_duration, 9999);
        panels.emplace_back(std::round(std::hypot(p->m_anchorOffset.x, p->m_anchorOffset.z) * 10) / 10,
                            p->m_width);
    }
    EXPECT_EQ(panels,
              (std::vector<std::pair<float, float>>{{2.6f, 3.0f}, {3.0f, 2.6f}, {2.6f, 3.0f}, {3.0f, 2.6f}}));
    const auto& l = e->m_primList;
    EXPECT_NEAR(std::abs(l[0]->m_angleYaw - l[1]->m_angleYaw), 90, 1e-4);
    Ticks(500);
    EXPECT_TRUE(InWorld(e)) << "only its 9999 frames or a message end it";
}

} // namespace

namespace {

TEST_F(PacketEffectsTest, GroundCirclesLayTheirDiscsRingsAndMoteColumnsOnTheFirstTick) {
    struct Prim {
        int kind;
        float size;
        float radius; ///< of layer 0
        bool operator==(const Prim&) const = default;
    };
    std::vector<Prim> columns;
    for (int n = 2; n <= 20; n += 2)
        columns.push_back({27, 0, 1});
    auto with = [](std::vector<Prim> head, const std::vector<Prim>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const struct {
        int id;
        std::vector<Prim> prims;
    } cases[] = {
        // Two pairs of spinning rings: radius 15 on a size of 17, then radius 24 on 18.
        {881, {{28, 17, 15}, {28, 18, 24}}},
        {201, {{28, 4, 15}}},
        {680, {{28, 15, 15}}},
        // Discs without a size sent by message take 40; ten columns of motes stand over them.
        {651, with({{26, 110, 40}, {26, 110, 40}}, columns)},
        {687, {{26, 111, 40}, {26, 111, 40}, {26, 111, 40}}},
        {695, with({{26, 112, 30}}, columns)},
        {202, {{29, 0, 0.8f}}},
        {362, {{29, 0, 2.4f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.id);
        ShowEffect(Self(), c.id);
        CVelEffect* e = Newest(world->m_player, c.id);
        ASSERT_NE(e, nullptr);
        Ticks(1);
        std::vector<Prim> got;
        for (const CEffectPrim* p : e->m_primList)
            got.push_back({p->m_kind, p->m_size, p->m_ring[0].radius});
        EXPECT_EQ(got, c.prims);
        Ticks(5);
        EXPECT_EQ(e->m_primList.size(), c.prims.size()) << "frame 0 only";
    }
}

TEST_F(PacketEffectsTest, AShortEffectsCastCircleLengthensItAndStaggersItsWalls) {
    // A casting circle of 40 frames (id 12 raises two of them) grows to 56.
    ShowEffect(Self(), 12);
    CVelEffect* e = Newest(world->m_player, 12);
    ASSERT_NE(e, nullptr);
    Ticks(1);
    ASSERT_EQ(e->m_primList.size(), 2u);
    EXPECT_EQ(e->m_duration, 56);
    for (const CEffectPrim* p : e->m_primList) {
        EXPECT_EQ(p->m_kind, 30);
        EXPECT_EQ(p->m_ring[1].tick - p->m_ring[0].tick, -5);
        EXPECT_EQ(p->m_ring[2].tick - p->m_ring[0].tick, -10);
        EXPECT_EQ(p->m_ring[3].tick - p->m_ring[0].tick, -15);
    }
    EXPECT_EQ(TicksUntilGone(e, 200), 55);
}

} // namespace

namespace {

/// The footprint launchers a walk of `n` frames (each one tick and one drawing) leaves, from frame
/// `from` on: (frame, footprint id).
class PacketFootprintsTest : public PacketEffectsTest {
  protected:
    std::vector<std::pair<int, int>> Walk(int from, int n, float step) {
        std::vector<std::pair<int, int>> left;
        for (int f = from; f < from + n; ++f) {
            world->m_player->m_pos.x += step;
            Run(1);
            for (const CGameObject* o : world->m_objectList)
                if (const auto* l = dynamic_cast<const CDummyEffectLauncher*>(o); l && seen.insert(o).second)
                    left.emplace_back(f, l->m_effectList.empty() ? -1 : l->m_effectList[0]->m_effectId);
        }
        return left;
    }
    std::set<const CGameObject*> seen;
};

TEST_F(PacketFootprintsTest, AnEffectPulsingItsOwnerLeavesLargeStepsEverySevenTicksOnceThePulsePassesSeven) {
    // Effect 442 asks its owner's pulse modifier with its frame count as the pulse.
    ShowEffect(Self(), 442);
    const auto left = Walk(0, 50, 0.5f);
    ASSERT_GE(left.size(), 4u);
    EXPECT_GT(left[0].first, 7) << "none while the pulse is 7 or below";
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_TRUE(left[i].second == 447 || left[i].second == 448) << left[i].second;
        if (i > 0) {
            EXPECT_EQ(left[i].first - left[i - 1].first, 7);
            EXPECT_NE(left[i].second, left[i - 1].second);
        }
    }
}

TEST_F(PacketFootprintsTest, AStateWithSmallStepsLeavesAlternatingFootprintsEveryTwelveTicksWhileWalking) {
    // 0x0229 from its layout: actor id, body state, health state, effect state, flag.
    const auto state = nettest::Wire().U16(0x0229).U32(Self()).U16(0).U16(0).U32(0x4000).U8(0).bytes;
    ZonePacketTable::Get().HandlerOf(0x0229)(*mode, state.data(), static_cast<uint16_t>(state.size()));
    auto left = Walk(0, 60, 0.5f);
    ASSERT_GE(left.size(), 4u);
    for (size_t i = 1; i < left.size(); ++i) {
        EXPECT_EQ(left[i].first - left[i - 1].first, 12);
        EXPECT_EQ(left[i].second, left[i - 1].second == 326 ? 327 : 326);
    }
    EXPECT_TRUE(left[0].second == 326 || left[0].second == 327);
    // Stopped: the next step of the cycle still marks the walk since the last footprint; then
    // standing leaves none, however long.
    left = Walk(60, 100, 0);
    ASSERT_LE(left.size(), 1u);
    if (!left.empty())
        EXPECT_LT(left[0].first, 60 + 12);
}

} // namespace

namespace {

/// The ring-wall kinds as the effects that use them launch and run them.
class PacketRingWallsTest : public PacketEffectsTest {
  protected:
    /// The effect of the id on the player from the packet, with its primitives of the kind after
    /// `ticks` ticks.
    std::vector<CEffectPrim*> Run(int id, int kind, int ticks) {
        ShowEffect(Self(), id);
        effect = Newest(world->m_player, id);
        EXPECT_NE(effect, nullptr);
        if (!effect)
            return {};
        Ticks(ticks);
        return Of(kind);
    }
    std::vector<CEffectPrim*> Of(int kind) const {
        std::vector<CEffectPrim*> out;
        if (InWorld(effect))
            for (CEffectPrim* p : effect->m_primList)
                if (p->m_kind == kind)
                    out.push_back(p);
        return out;
    }
    /// Triangles the primitive draws now.
    int Triangles(CEffectPrim& p) { return DrawCount(p); }
    CVelEffect* effect = nullptr;
};

TEST_F(PacketRingWallsTest, ThePulsingPillarRaisesItsInnerWallBrighterAndFadesItFasterThanARing) {
    // Effect 56 (code '!') of 40 frames is lengthened to 70: the fade starts at tick 30.
    auto prims = Run(56, 25, 19);
    ASSERT_EQ(prims.size(), 1u);
    CEffectPrim& p = *prims[0];
    EXPECT_EQ(p.m_duration, 70);
    EXPECT_EQ(p.m_ring[3].alpha, 100) << "slot 3 rises by 8 up to 100, not 60";
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(p.m_ring[k].alpha, 180) << k;
    EXPECT_GT(Triangles(p), 0);
    Ticks(21); // to tick 40: eleven ticks of fading
    EXPECT_EQ(p.m_ring[3].alpha, 100 - 3 * 11);
    EXPECT_EQ(p.m_ring[0].alpha, 180 - 5 * 11);
}

TEST_F(PacketRingWallsTest, TheTiltedCrownBreathesAboutItsHeightAndFadesAfterTick110) {
    auto prims = Run(488, 108, 10);
    ASSERT_EQ(prims.size(), 2u) << "variants 0 and 1";
    // Variant 0's layer 0 stands 27 high, variant 1's 30.
    EXPECT_NEAR(prims[0]->m_ring[0].height, 27 + 2.5f * std::sin(40 * std::numbers::pi_v<float> / 180), 1e-3);
    EXPECT_NEAR(prims[1]->m_ring[0].height, 30 + 2.5f * std::sin(40 * std::numbers::pi_v<float> / 180), 1e-3);
    EXPECT_EQ(prims[0]->m_ring[0].alpha, 50);
    EXPECT_EQ(prims[0]->m_ring[0].arc, 315);
    // 315 degrees in steps of 15: 22 points, 21 quads a layer.
    EXPECT_EQ(Triangles(*prims[0]), 4 * 21 * 2);
    Ticks(110); // tick 120
    EXPECT_EQ(prims[0]->m_ring[0].alpha, 95 - 10);
}

TEST_F(PacketRingWallsTest, TheShrinkingCrownNarrowsEveryTickAndNeverFades) {
    auto prims = Run(514, 113, 10);
    ASSERT_EQ(prims.size(), 1u);
    CEffectPrim& p = *prims[0];
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(p.m_ring[k].radius, 20 - 0.5f * static_cast<float>(k) - 0.2f * 10, 1e-4) << k;
    EXPECT_EQ(p.m_ring[0].alpha, 80);
    const int angle = p.m_ring[0].startAngle;
    Ticks(90); // tick 100: past 0 and turned by 4 a tick
    EXPECT_NEAR(p.m_ring[0].radius, 20 - 0.2f * 100, 1e-3) << "it passes through 0 unbounded";
    EXPECT_EQ(p.m_ring[0].alpha, 160);
    EXPECT_EQ((p.m_ring[0].startAngle - angle + 360) % 360, (90 * 4) % 360);
}

TEST_F(PacketRingWallsTest, TheFireWallRingSoundsAndGrowsItsFourLayersAtTheirRates) {
    WriteWave("effect\\EF_FireWall.wav");
    Started();
    auto prims = Run(537, 118, 16);
    ASSERT_EQ(prims.size(), 1u);
    ASSERT_EQ(Started().size(), 1u);
    CEffectPrim& p = *prims[0];
    EXPECT_NEAR(p.m_ring[0].height, 25 * std::pow(1.005f, 16.0f), 1e-3);
    EXPECT_NEAR(p.m_ring[3].height, 30 * std::pow(1.025f, 16.0f), 1e-3);
    EXPECT_EQ(p.m_ring[0].alpha, 80);
    EXPECT_NEAR(p.m_ring[0].pointHeight[10],
                p.m_ring[0].height * std::sin(16 * std::numbers::pi_v<float> / 180), 1e-3);
    Ticks(25); // tick 41
    EXPECT_EQ(p.m_ring[0].alpha, 80 - 2 * 15);
}

TEST_F(PacketRingWallsTest, TheRaisedWallsRiseAtOnceAndFadeAfterTheirFiftiethTick) {
    folder.Write("data/texture/effect/providence.str", Str(150));
    auto prims = Run(248, 41, 1);
    ASSERT_EQ(prims.size(), 1u);
    CEffectPrim& p = *prims[0];
    // Their ticks start at 200: the first step raises all 21 points to 120 sin(1).
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 20; ++i)
            ASSERT_NEAR(p.m_ring[k].pointHeight[i], 120 * std::sin(std::numbers::pi_v<float> / 180), 1e-3)
                << k << " " << i;
    EXPECT_GT(Triangles(p), 0);
    Ticks(59); // tick 60: ten ticks past 250
    EXPECT_EQ(p.m_ring[0].alpha, 40 - 10);
    Ticks(40); // tick 100: past 291, held at the full height
    EXPECT_FLOAT_EQ(p.m_ring[0].pointHeight[7], 120);
}

} // namespace

namespace {

TEST_F(PacketSpriteEffectsTest, TheFountainSpringsOnFramesZeroAndHundredThirtyAndEndsOnFrameTwoHundred) {
    std::vector<CEffectPrim*> made;
    const Run run = ShowAndRun(71, 400, [&](CEffectPrim& p) {
        made.push_back(&p);
        return Kind(p) + " " + SpriteOf(p) + " " + std::to_string(p.m_duration);
    });
    EXPECT_EQ(run.lived, 200) << "the first launch shortens the effect to 200 frames";
    EXPECT_EQ(run.prims, (std::map<int, std::vector<std::string>>{{0, {"7 particle1 300"}},
                                                                  {130, {"7 particle1 300"}}}));
    ASSERT_EQ(made.size(), 2u);
    // A primitive ends with its master: the second spring's 300 frames are cut at the effect's end.
    EXPECT_FALSE(InWorld(made[1]));
}

} // namespace

namespace {

TEST_F(PacketEffectsTest, TheLockOnMarkerLiesOnTheGroundUnderItsWalkingOwner) {
    CNpc* target = Monster(kFarMonster, 0);
    ShowEffect(kFarMonster, 60);
    CVelEffect* e = Newest(target, 60);
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 12; ++i) {
        target->m_pos.x += 7;
        target->m_pos.z -= 3;
        Ticks(1);
        const float ground = world->m_attr->GetHeight(target->m_pos.x, target->m_pos.z);
        EXPECT_FLOAT_EQ(e->m_pos.x, target->m_pos.x) << i;
        EXPECT_FLOAT_EQ(e->m_pos.y, ground - 2) << i;
    }
    ASSERT_EQ(e->m_primList.size(), 2u);
    EXPECT_EQ(e->m_primList[0]->m_kind, 15);
    EXPECT_EQ(static_cast<int>(e->m_primList[1]->m_angleYaw - e->m_primList[0]->m_angleYaw), 45);
}

} // namespace

namespace {

TEST_F(PacketEffectsTest, AQuagmireOnManyCellsIsHeardFromAboutOneInTwelve) {
    folder.Write("data/texture/effect/Quagmire.str", Str(60));
    const std::string wave = "effect\\wizard_quagmire.wav";
    WriteWave(wave);
    Started();
    for (int cell = 0; cell < 120; ++cell)
        ShowEffect(Self(), 95);
    Ticks(1);
    const auto starts = Started();
    EXPECT_GE(starts.size(), 3u);
    EXPECT_LE(starts.size(), 24u);
    for (const Start& s : starts) {
        EXPECT_EQ(s.wave, wave);
        EXPECT_LT(s.volume, CSoundMgr::GetInstance()->GetWaveVolume()) << "100 units above the effect";
    }
    Ticks(20);
    EXPECT_TRUE(Started().empty()) << "frame 0 only";
}

} // namespace

namespace {

TEST_F(PacketEffectsTest, TheSelfDestructionFlashesBlueSparksAndShakesTheViewOnItsFrames) {
    folder.Write("data/texture/effect/sui_explosion.str", Str(60));
    WriteWave("effect\\EF_hit2.wav");
    Started();
    ShowEffect(Self(), 183);
    CVelEffect* e = Newest(world->m_player, 183);
    ASSERT_NE(e, nullptr);
    const int start = tick;
    shakes.clear();
    const FramesHeard heard = HeardOver(20);
    EXPECT_EQ(heard, (FramesHeard{{0, {"effect\\EF_hit2.wav"}}}));
    std::vector<int> frames;
    for (int t : shakes)
        frames.push_back(t - start - 1);
    EXPECT_EQ(frames, (std::vector<int>{3, 7, 9}));
    ASSERT_FALSE(e->m_primList.empty());
    for (const CEffectPrim* p : e->m_primList)
        EXPECT_EQ(std::make_pair(p->m_red, p->m_green), std::make_pair(120, 120)) << "blue sparks";
}

} // namespace
