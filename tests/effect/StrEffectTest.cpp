/*
 * Launches keyframe effects by id and inspects the particle each one owns: its file name, sound
 * cues, end of life, head offsets, anchor and render flags. A test that needs a playable animation
 * writes a small one into the test folder before it launches, while tests of names and cues launch
 * without any file and read only the fields. Time moves in one of two ways, by ticks of the effect
 * manager or by whole frames that also draw. The hat tests define Lua functions first and make the
 * manager afterwards, so the answers exist before any effect asks for them.
 */
#include "EffectFixture.h"

#include "effect/StrEffect.h"
#include "effect/StrParticle.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "state/GameStateIdentity.h"

#include <algorithm>

using namespace effect_test;

class StrEffectTest : public EffectTest {
  protected:
    /// A two-layer animation of `frames` frames under a name of the effect table (backslashes
    /// are folders; Korean names are written in UTF-8 on disk).
    void WriteStr(const std::string& utf8Name, int frames = 10) {
        // Two layers are needed because layer 0 is never drawn; the second one gives the single
        // quad that the hidden-owner test counts.
        maps::StrFile f;
        maps::StrKey first, last;
        last.frame = frames;
        f.layers = {maps::StrLayer{{"a"}, 0}, maps::StrLayer{{"a"}, 0}};
        f.layerKeys = {{first, last}, {first, last}};
        std::string path = utf8Name;
        std::replace(path.begin(), path.end(), '\\', '/');
        folder.Write("data/texture/effect/" + path, f.Build());
    }
    // The effect starts at the player's position even when the owner id is 0. The cast gives null
    // if the manager returns nothing or an effect of another class, so tests check the result
    // before they rely on it.
    CEZ2STREffect* Launch(int owner, int id) {
        const vector3d at = PlayerPos();
        return dynamic_cast<CEZ2STREffect*>(
            g_effectMgr->LaunchEffect(owner, id, at.x, at.y, at.z, 0, -1, false));
    }
    // The player is known by its account id, so an effect launched with this id has
    // world->m_player as its owner.
    int Self() const { return static_cast<int>(g_identityState.m_accountId); }
};

TEST_F(StrEffectTest, FilesByIdWithTheirRandomNumber) {
    struct Case {
        int id;
        const char* file; ///< "%d" for the random 1..3
    } cases[] = {{1163, "MeteorStorm\\meteor%d.str"},
                 {141, "Pneuma%d.str"},
                 {204, "빨간포션.str"},
                 {1062, "RL_HAMER_GOD\\hogg2.str"},
                 {1239, "prominence_kick\\prominence_kick.str"}};
    for (const Case& c : cases) {
        // Several seeds give the random number a chance to differ; names without a placeholder
        // must stay the same under each of them.
        for (uint32_t seed : {1u, 2u, 3u, 4u}) {
            // The same seed is set twice: once to predict the number here, once more so that the
            // launch draws it again. A draw of 7 gives 7 % 3 + 1 = 2, hence meteor2.str. An extra
            // draw in the launch before the file is chosen would shift the number and break the
            // match.
            plat::SeedRandom(seed);
            std::string want = plat::codepage::K(c.file);
            if (const size_t at = want.find("%d"); at != std::string::npos)
                want.replace(at, 2, std::to_string(plat::Random() % 3 + 1));
            plat::SeedRandom(seed);
            CEZ2STREffect* e = Launch(0, c.id);
            ASSERT_NE(e, nullptr);
            ASSERT_NE(e->m_strParticle, nullptr);
            EXPECT_EQ(e->m_strParticle->m_strName, want) << c.id;
        }
    }
    const CEZ2STREffect* e = Launch(0, 1062);
    // The directory is the part of the name up to and including its backslash.
    EXPECT_EQ(e->m_strParticle->m_strDir, "RL_HAMER_GOD\\");
    EXPECT_EQ(e->m_strParticle->m_renderFlags, 5);
}

TEST_F(StrEffectTest, SoundCuesByIdAndTheMeteorShakes) {
    struct Case {
        int id;
        size_t waves, shakes;
        // The highest frame over waves and shakes together. It is 0 both for 1090, which has no
        // cues, and for 204, whose one wave plays on frame 0.
        int lastFrame;
    } cases[] = {{204, 1, 0, 0}, {1162, 11, 5, 250}, {1163, 1, 1, 40}, {1090, 0, 0, 0}};
    for (const Case& c : cases) {
        const CEZ2STREffect* e = Launch(0, c.id);
        size_t waves = 0, shakes = 0;
        int last = 0;
        for (const EffectSoundCue& cue : e->m_soundCues) {
            waves += cue.kind == 0;
            shakes += cue.kind == 1;
            last = std::max(last, cue.frame);
        }
        EXPECT_EQ(waves, c.waves) << c.id;
        EXPECT_EQ(shakes, c.shakes) << c.id;
        EXPECT_EQ(last, c.lastFrame) << c.id;
    }
    const CEZ2STREffect* potion = Launch(0, 208);
    // Checked access throws if there is no cue, so an empty list fails the test instead of reading
    // past the end.
    EXPECT_EQ(potion->m_soundCues.at(0).wave, plat::codepage::K("effect\\흡기.wav"));
}

TEST_F(StrEffectTest, EndRules) {
    WriteStr("RL_C_MAKER\\deffender.str", 3);
    WriteStr("red_cross.str", 3);
    struct Case {
        int owner, id;
        bool loop;
        int ticks; ///< manager ticks until it leaves (12: still there)
    } cases[] = {
        {0, 1061, false, 6},   // frames 0..3, the ended pass marks its life, the next tick ends it
        {0, 1163, false, 1},   // no file: nothing to play ends at once
        {0, 998, true, 12},    // loops while its owner exists (0: none needed)
        {31337, 998, true, 1}, // owner gone
    };
    for (const Case& c : cases) {
        // Leaves only this case's effect in the manager. The looping 998 is still alive when its
        // case stops at 12 ticks and would otherwise run on into the next one.
        g_effectMgr->ClearAll();
        CEZ2STREffect* e = Launch(c.owner, c.id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_bLoop, c.loop) << c.id;
        int ticks = 0;
        // The lookup comes before each tick, so the count equals the number of Process calls the
        // effect needed to leave: 1163 is found once, processed once and gone, which gives 1. The
        // effect is looked up rather than read through e, which may no longer exist.
        for (; ticks < 12 && g_effectMgr->FindEffect(c.owner, c.id); ++ticks)
            g_effectMgr->Process();
        EXPECT_EQ(ticks, c.ticks) << c.id;
    }
}

TEST_F(StrEffectTest, ALoopingEffectIsReturnedAgainForItsOwner) {
    WriteStr("red_cross.str");
    CEZ2STREffect* first = Launch(Self(), 998);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->m_strParticle->m_loop);
    // Compares pointers, not contents: a second launch for the same owner and id must hand back
    // the running effect instead of stacking another on top.
    EXPECT_EQ(Launch(Self(), 998), first);
}

TEST_F(StrEffectTest, HeadOffsets) {
    const EffectActor* owner = world->m_player;
    // Heights are written as sums: 18 and -7 stand in each row, and the term between them belongs
    // to the id, so 1035 comes to 16 and 1228 to -5. The two rows of 1090 show that the horizontal
    // offset also depends on the name, 5 against 8, while the height does not.
    struct Case {
        int id;
        const char* name;
        float h;
        int v;
    } cases[] = {{1035, "x", 5, 18 + 5 - 7},
                 {1228, "x", 0, 18 - 16 - 7},
                 {1086, "x", 8, 18 - 7},
                 {1219, "x", 0.5f, 18 - 4 - 7},
                 {1090, "superstar", 5, 18 - 8 - 7},
                 {1090, "efst_ljosalfar\\ljosalfar.str", 8, 18 - 8 - 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetStrHorizontalOffset(c.id, c.name), c.h) << c.id;
        EXPECT_EQ(GetStrHeightOffset(c.id, owner), c.v) << c.id;
    }
}

TEST_F(StrEffectTest, AnUnplacedEffectIsAnchoredEightyPixelsAbove) {
    WriteStr("Arrows_Effect_finish\\pol.str");
    CEZ2STREffect* e = Launch(0, 1090);
    g_effectMgr->Process();
    // Projects the particle's own position with the same view, so only the shift is left to
    // compare. Screen y grows downward, which makes 80 less a point higher up.
    const TLVertex p = ProjectVertex(EffectViewMatrix(), e->m_strParticle->m_pos);
    EXPECT_FLOAT_EQ(e->m_strParticle->m_anchor.y, p.y - 80.0f);
    EXPECT_FLOAT_EQ(e->m_strParticle->m_anchor.x, p.x);
}

TEST_F(StrEffectTest, AHeadTopEffectOfAHiddenOwnerKeepsPlayingUndrawn) {
    WriteStr("cloudh.str", 30);
    CEZ2STREffect* e = Launch(Self(), 1012);
    std::vector<unsigned> flags;
    e->SetRenderCallback([&](RPVertices*, unsigned f) { flags.push_back(f); });
    Frame();
    EXPECT_EQ(flags, (std::vector<unsigned>{5})) << "one drawn layer";
    world->m_player->m_isShown = 0;
    flags.clear();
    // Taken before the second frame so that playback can be seen to advance by one although
    // nothing is submitted. The animation is 30 frames long, so its end cannot interfere.
    const int frame = e->m_strParticle->m_frame;
    Frame();
    EXPECT_TRUE(flags.empty());
    EXPECT_EQ(e->m_strParticle->m_frame, frame + 1);
}

TEST_F(StrEffectTest, HatEffectsAskLuaForTheirFileAndDrawingOrder) {
    WriteStr("hat_star.str", 30);
    RunLua(R"(hatEffectTable = {1, 2}
function GetTableSizeForC(name) return #_G[name] end
function GetHatEfResName(i) return i == 1 and "hat_star.str" or "" end
function IsRenderBeforeCharacter(i) return i == 1 end)");
    MakeManager();
    CEZ2STREffect* a = Launch(Self(), 1242);
    CEZ2STREffect* b = Launch(Self(), 1243);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->m_strParticle->m_strName, "hat_star.str");
    // Hat 1 answers true for drawing before the character, which adds 8 to the usual flags: 5 + 8
    // = 13. Hat 2 answers false and keeps 5.
    EXPECT_EQ(a->m_strParticle->m_renderFlags, 13);
    EXPECT_EQ(b->m_strParticle->m_renderFlags, 5);
    EXPECT_TRUE(a->m_bLoop);
}

TEST_F(StrEffectTest, HatEffectsTakeTheirOffsetsFromLua) {
    RunLua(R"(hatEffectTable = {1, 2}
function GetTableSizeForC(name) return #_G[name] end
function GetHatEfPosX(i) return i == 1 and 2.5 or 0 end
function GetHatEfPos(i) return i == 1 and 4 or 0 end
function IsIgnoredRidingState(i) return i == 1 end)");
    MakeManager();
    const EffectActor* owner = world->m_player;
    // Hat 2 answers 0 for both: the plain offsets; hat 1 moves right and up by its answers.
    EXPECT_FLOAT_EQ(GetStrHorizontalOffset(1242, "x"), GetStrHorizontalOffset(1243, "x") + 2.5f);
    // Hat 2 stands at 18 - 7 = 11, so hat 1 comes to 15. Comparing the two keeps this check
    // independent of the base height.
    EXPECT_EQ(GetStrHeightOffset(1242, owner), GetStrHeightOffset(1243, owner) + 4);
    EXPECT_EQ(GetStrHeightOffset(1243, owner), 18 - 7) << "a player on foot";
    // Fixed effects never ask.
    EXPECT_EQ(GetStrHeightOffset(1086, owner), 18 - 7);
}
