// Drawing a player character: the order of the eight layers for every facing, with and without a
// head-position file that puts the head first; headgear last by the scripts' priority; weapons only
// in the ready stance; the robe below or above the body.
#include "PcFixture.h"

#include "Golden.h"
#include "actor/Projectiles.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "mode/game/FrameTicks.h"
#include "state/GameStateData.h"
#include "state/GameStateDisplay.h"
#include "world/ActorPickNode.h"

#include <map>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace actor_test {
namespace {

/// 48 actions of one motion: clip 0 (every layer) and clip 1 (the head) with one anchor.
ActFile LayerAct() {
    ActFile act;
    for (int a = 0; a < 48; ++a) {
        ActMotionDef m;
        for (int c = 0; c < 2; ++c) {
            ActClip clip;
            clip.x = -4;
            clip.y = -20;
            clip.width = 8;
            clip.height = 12;
            m.clips.push_back(clip);
        }
        m.attach.push_back(ActAttach{0, -10, 0});
        act.actions.push_back({m});
    }
    return act;
}

/// Body (layer 0) and head (layer 1) with the given drawing orders for every action.
ImfFile LayerImf(int bodyOrder, int headOrder) {
    ImfFile imf;
    for (int order : {bodyOrder, headOrder}) {
        std::vector<std::vector<std::array<int, 3>>> actions(48, {{order, 0, 0}});
        imf.layers.push_back(actions);
    }
    return imf;
}

class PcDrawTest : public PcTest {
  protected:
    void SetUp() override {
        PcTest::SetUp();
        WriteLayer("pc\\layer", LayerAct());
        folder.Write("data/imf/bodyfirst.imf", LayerImf(1, 0).Bytes());
        folder.Write("data/imf/headfirst.imf", LayerImf(0, 1).Bytes());
        // Headgear priorities: the middle one first, then the lower, then the top.
        auto lua = std::make_unique<CLuaScript>();
        lua->Open();
        ASSERT_EQ(luaL_dostring(lua->GetState(),
                                "function GetLayerPriority(dir, layer, view)\n"
                                "  if view == 99 then return -1 end\n"
                                "  local p = { [2] = 30, [3] = 10, [4] = 20 }\n"
                                "  return p[layer]\n"
                                "end\n"
                                "function DrawOnTop(robe, sex, job, action, motion) return robe == 1 end\n"),
                  0);
        lua_settop(lua->GetState(), 0);
        g_dataState.m_luaScript = std::move(lua);
        GetDataHooks().mainScript = [] { return g_dataState.m_luaScript.get(); };
    }
    void TearDown() override {
        GetDataHooks().mainScript = nullptr;
        g_dataState.m_luaScript.reset();
        PcTest::TearDown();
    }
    /// A character whose eight layers all use the test layer sprite, headgear views 1, 2, 3.
    RecordingPc* Dressed() {
        auto* pc = Add(new RecordingPc);
        pc->m_pos = world->m_player->m_pos;
        for (int i = 0; i < 8; ++i) {
            pc->LoadLayerAct(i, "pc\\layer.act");
            pc->LoadLayerSpr(i, "pc\\layer.spr");
        }
        pc->m_accessory[0] = 1;
        pc->m_accessory[1] = 2;
        pc->m_accessory[2] = 3;
        return pc;
    }
    std::vector<int> Draw(RecordingPc& pc, int baseAction, int dir) {
        pc.m_baseAction = baseAction;
        pc.m_curAction = baseAction + dir;
        pc.m_curMotion = 0;
        pc.drawn.clear();
        g_renderer->ResetLists();
        pc.RenderLayers(mode->m_view->GetViewMatrix(), 0, 0);
        return pc.drawn;
    }
};

TEST_F(PcDrawTest, LayerOrderForEveryFacingWithAndWithoutTheHeadFirst) {
    using V = std::vector<int>;
    // Worked from the pass table: facing the camera (0, 1, 6, 7) passes give P1, P0, 4, 3, 2, 5, 6,
    // 7; facing away (2-5) 7, P1, P0, 4, 3, 2, 5, 6; headgear (2-4) waits for the end and goes by
    // priority 10 (middle), 20 (lower), 30 (top). A head before the body moves the body to the
    // pass that gives layer 2.
    const V front = {0, 1, 5, 6, 7, 3, 4, 2}, frontHeadFirst = {1, 0, 5, 6, 7, 3, 4, 2};
    const V back = {7, 0, 1, 5, 6, 3, 4, 2}, backHeadFirst = {7, 1, 0, 5, 6, 3, 4, 2};
    struct Imf {
        const char* name;
        bool headFirst;
    };
    const Imf imfs[] = {{"", false}, {"bodyfirst.imf", false}, {"headfirst.imf", true}};
    RecordingPc* pc = Dressed();
    for (const Imf& imf : imfs) {
        pc->m_imfName = imf.name;
        for (int dir = 0; dir < 8; ++dir) {
            const bool away = dir >= 2 && dir <= 5;
            const V& want =
                away ? (imf.headFirst ? backHeadFirst : back) : (imf.headFirst ? frontHeadFirst : front);
            EXPECT_EQ(Draw(*pc, 32, dir), want) << "imf '" << imf.name << "' dir " << dir;
        }
    }
}

TEST_F(PcDrawTest, AnOperatorAccountIsDrawnAsItsBodyLayerAlone) {
    struct Case {
        int gid;
        std::vector<int> layers;
    } cases[] = {{2919549, {0, 0}}, {2919554, {0, 0}}, {2919553, {0, 1, 5, 6, 7, 3, 4, 2}}};
    for (const Case& c : cases) {
        RecordingPc* pc = Dressed();
        pc->m_gid = c.gid;
        pc->m_baseAction = pc->m_curAction = 32;
        pc->m_isPickable = 1;
        g_renderer->ResetLists();
        const int screen[4] = {0, 0, g_renderer->GetWidth(), g_renderer->GetHeight()};
        g_actorPickNode.Reset();
        g_actorPickNode.Build(0, screen);
        pc->Render(mode->m_view->GetViewMatrix());
        EXPECT_EQ(pc->drawn, c.layers) << c.gid;
        // The drawn body is what the pointer picks.
        ASSERT_FALSE(pc->quads.empty());
        const CSprQuad& body = pc->quads[0];
        const CPickArea* area =
            g_actorPickNode.Find((body.left + body.right) / 2, (body.top + body.bottom) / 2);
        ASSERT_NE(area, nullptr) << c.gid;
        EXPECT_EQ(area->gameId, c.gid);
        g_actorPickNode.Reset();
    }
}

TEST_F(PcDrawTest, ACharacterInAMonstersShapeDrawsThatMonstersSpriteAlone) {
    const std::vector<std::string> saved = g_jobState.m_jobNames;
    g_jobState.m_jobNames.assign(1100, "");
    g_jobState.m_jobNames[1002] = "MOSSLING";
    WriteLayer("몬스터\\MOSSLING", LayerAct());
    RecordingPc* pc = Dressed();
    pc->m_baseAction = pc->m_curAction = 32;
    pc->m_isPickable = 1;
    pc->SetTransformJob(1002, 0);
    ASSERT_EQ(pc->GetActionSetKind(), 1002);
    Draw(*pc, 32, 0);
    EXPECT_EQ(pc->drawn, (std::vector<int>{0, 0})) << "the body's two clips, no other layer";
    EXPECT_EQ(pc->m_wasDrawn, 1);
    // A quarter of the drawn height lifts the effects over it.
    EXPECT_EQ(pc->m_effectHeight, static_cast<int>((pc->quads[0].bottom - pc->quads[0].top) / 4.0f));
    g_jobState.m_jobNames = saved;
}

TEST_F(PcDrawTest, SpinningSwingsTheHeadFourTimesAsFarAsTheWeaponsAndTheHeadgearWithTheHead) {
    RecordingPc* pc = Dressed();
    auto tops = [&](int16_t phase) {
        pc->m_renderFlags = RF_SPIN;
        pc->m_effectPhase = phase;
        pc->quads.clear();
        const std::vector<int> layers = Draw(*pc, 32, 0);
        std::map<int, float> top;
        for (size_t i = 0; i < layers.size(); ++i)
            top.emplace(layers[i], pc->quads[i].top);
        return top;
    };
    pc->m_renderFlags = 0;
    pc->quads.clear();
    const std::vector<int> layers = Draw(*pc, 32, 0);
    std::map<int, float> still;
    for (size_t i = 0; i < layers.size(); ++i)
        still.emplace(layers[i], pc->quads[i].top);
    // The angle is 180 - cos(5 x phase) x 180: a quarter turn of the phase (18, or -18 a quarter
    // the other way) swings everything half round, a half turn (36) all the way back.
    struct Case {
        int16_t phase;
        bool swung;
    } cases[] = {{0, false}, {18, true}, {-18, true}, {36, false}};
    for (const Case& c : cases) {
        std::map<int, float> top = tops(c.phase);
        const float weapon = top[5] - still[5];
        EXPECT_NEAR(top[0], still[0], 1e-3f) << "the body stays, phase " << c.phase;
        if (!c.swung) {
            for (const auto& [layer, y] : top)
                EXPECT_NEAR(y, still[layer], 1e-3f) << layer << ", phase " << c.phase;
            continue;
        }
        ASSERT_GT(weapon, 0.0f) << c.phase;
        // 80 and 20 sprite pixels down, each cut to a whole pixel after the table's cosine.
        const float head = top[1] - still[1];
        EXPECT_GT(head, 3.9f * weapon) << "head, phase " << c.phase;
        EXPECT_LT(head, 4.3f * weapon) << "head, phase " << c.phase;
        // The headgear sits on the swung head and swings by the weapons' radius on top.
        for (int layer : {2, 3, 4})
            EXPECT_NEAR(top[layer] - still[layer], head + weapon, 1e-3f) << layer << ", phase " << c.phase;
        for (int layer : {6, 7})
            EXPECT_NEAR(top[layer] - still[layer], weapon, 1e-3f) << layer << ", phase " << c.phase;
    }
}

TEST_F(PcDrawTest, StandingHidesWeaponsAndAHeadgearOfPriorityMinusOneIsNotDrawn) {
    RecordingPc* pc = Dressed();
    pc->m_accessory[1] = 99;
    EXPECT_EQ(Draw(*pc, 0, 0), (std::vector<int>{0, 1, 4, 2})) << "action 0: no weapon, no shield";
    EXPECT_EQ(Draw(*pc, 32, 0), (std::vector<int>{0, 1, 5, 6, 7, 4, 2}));
}

TEST_F(PcDrawTest, AHiddenCharacterIsABlackSilhouetteToAPlayerUnderStatus184) {
    RecordingPc* pc = Dressed();
    pc->m_baseAction = 32;
    pc->m_curAction = 32;
    pc->m_isVisible = 0;
    pc->Render(mode->m_view->GetViewMatrix());
    EXPECT_TRUE(pc->drawn.empty()) << "hidden";
    CGameMode::s_statusIds = {184};
    pc->Render(mode->m_view->GetViewMatrix());
    EXPECT_EQ(pc->drawn.size(), 8u);
    EXPECT_EQ(pc->m_argb & 0xFFFFFFu, 0u) << "black, alpha kept";
    pc->drawn.clear();
    pc->m_option = 1u << 6; // never for bit 6
    pc->Render(mode->m_view->GetViewMatrix());
    EXPECT_TRUE(pc->drawn.empty());
    CGameMode::s_statusIds.clear();
}

TEST_F(PcDrawTest, TheHaloFlagGrowsTwoWhiteCopiesOfTheBodyAndHeadLayers) {
    RecordingPc* pc = Dressed();
    pc->m_renderFlags = RF_HALO;
    Draw(*pc, 0, 0); // action 0: body, head and three headgears, no weapons
    std::vector<uint32_t> haloAlphas;
    for (const CSprQuad& q : pc->quads)
        if ((q.colour & 0xFFFFFFu) == 0xFFFFFFu && (q.colour >> 24) != 255)
            haloAlphas.push_back(q.colour >> 24);
    // Two copies for each of the five layers 0-4 drawn, alpha 100 and 120.
    EXPECT_EQ(haloAlphas, (std::vector<uint32_t>{100, 120, 100, 120, 100, 120, 100, 120, 100, 120}));
    const CSprQuad &body = pc->quads[2], &inner = pc->quads[0], &outer = pc->quads[1];
    EXPECT_LT(inner.top, body.top) << "grown";
    EXPECT_LT(outer.top, inner.top) << "the second copy grows further";
    EXPECT_LT(inner.bottomDepth, body.bottomDepth);
}

TEST_F(PcDrawTest, TrailFlagsDrawTwoTintedCopiesALittleLarger) {
    struct Case {
        uint32_t flags, rgb;
    };
    for (const Case& c : {Case{0x800, 0x3737FFu}, Case{0x80000, 0x056405u}, Case{0x80800, 0x3737FFu}}) {
        RecordingPc* pc = Dressed();
        pc->m_renderFlags = c.flags;
        pc->m_haloAlpha = 90;
        Draw(*pc, 0, 0);
        // Body first: its two copies, then the body itself.
        ASSERT_GE(pc->quads.size(), 3u);
        const CSprQuad &first = pc->quads[0], &second = pc->quads[1], &body = pc->quads[2];
        EXPECT_EQ(first.colour, (90u << 24) | c.rgb) << std::hex << c.flags;
        EXPECT_EQ(second.colour, (90u << 24) | c.rgb);
        EXPECT_GT(first.bottom - first.top, body.bottom - body.top) << "1 % larger";
        EXPECT_GT(second.bottom - second.top, first.bottom - first.top) << "2 % larger";
        EXPECT_GT(first.bottomDepth, body.bottomDepth);
    }
}

TEST_F(PcDrawTest, DeferredHeadgearLiesAboveEveryOtherLayerInPriorityOrder) {
    RecordingPc* pc = Dressed();
    Draw(*pc, 32, 0);
    ASSERT_EQ(pc->quads.size(), 8u);
    // The three headgears start from the largest of their own depths, one millionth apart.
    EXPECT_NEAR(pc->quads[6].bottomDepth - pc->quads[5].bottomDepth, 1e-6f, 1e-7f);
    EXPECT_NEAR(pc->quads[7].bottomDepth - pc->quads[6].bottomDepth, 1e-6f, 1e-7f);
}

TEST_F(PcDrawTest, HeadAnchorsOnTheBodyAndHeadgearFollowsThisCharactersHead) {
    // The body's anchor sits 6 pixels lower than the head's: the head moves down by 6.
    ActFile body = LayerAct();
    for (auto& action : body.actions)
        action[0].attach[0].y = -4;
    WriteLayer("pc\\body", body);
    ActFile bare = LayerAct();
    for (auto& action : bare.actions)
        action[0].attach.clear();
    WriteLayer("pc\\bare", bare);

    RecordingPc* a = Dressed();
    a->LoadLayerAct(0, "pc\\body.act");
    RecordingPc* b = Dressed();
    // b's headgear has no anchors: it takes b's own head offset, never another character's.
    for (int layer : {2, 3, 4})
        b->LoadLayerAct(layer, "pc\\bare.act");
    Draw(*a, 32, 0);
    EXPECT_GT(a->quads[1].top, a->quads[0].top) << "the head hangs lower than the body's clip";
    Draw(*b, 32, 0);
    EXPECT_EQ(b->m_headOffset[0], 0);
    EXPECT_EQ(b->m_headOffset[1], 0) << "b's head sits on b's body";
    EXPECT_EQ(a->m_headOffset[1], 6);
}

/// A one-colour true-colour sprite of a size (so every layer shows where it lies).
SprFile Solid(int w, int h, uint32_t argb) {
    SprFile spr;
    SprTrueImage img;
    img.width = w;
    img.height = h;
    img.argb.assign(static_cast<size_t>(w * h), argb);
    spr.trueColour.push_back(img);
    return spr;
}

/// Every action: one clip of the layer's own size (two for the head, which draws the second), an
/// anchor at the given height.
ActFile SolidAct(int w, int h, int x, int y, int anchorY) {
    ActFile act;
    for (int a = 0; a < 48; ++a) {
        ActMotionDef m;
        for (int c = 0; c < 2; ++c) {
            ActClip clip;
            clip.x = x;
            clip.y = y;
            clip.type = 1;
            clip.width = w;
            clip.height = h;
            m.clips.push_back(clip);
        }
        m.attach.push_back(ActAttach{0, anchorY, 0});
        act.actions.push_back({m});
    }
    return act;
}

TEST_F(PcDrawTest, TwoDressedCharactersMatchTheCommittedImage) {
    struct Part {
        const char* name;
        int w, h, x, y, anchorY;
        uint32_t colour;
    };
    const Part parts[] = {
        {"body", 10, 16, -5, -16, -16, 0xFF3060C0u}, {"head", 8, 8, -4, -4, 0, 0xFFE0C090u},
        {"hat", 12, 4, -6, -6, 0, 0xFFC03030u},      {"sword", 3, 14, 4, -18, -16, 0xFFD0D0D0u},
        {"trail", 5, 16, 3, -19, -16, 0xFF80FFFFu},  {"shield", 6, 8, -9, -14, -16, 0xFF806020u},
    };
    for (const Part& p : parts) {
        folder.Write(std::string("data/sprite/gold/") + p.name + ".act",
                     SolidAct(p.w, p.h, p.x, p.y, p.anchorY).Bytes());
        folder.Write(std::string("data/sprite/gold/") + p.name + ".spr", Solid(p.w, p.h, p.colour).Bytes());
    }
    g_displayState.m_isInstantCamera = 1;
    mode->m_view->m_wantDistance = 120.0f;
    mode->m_view->m_wantLongitude = 0.0f;
    const char* files[8] = {"body", "head", "hat", "", "", "sword", "trail", "shield"};
    const vector3d centre = world->m_player->m_pos;
    for (int k = 0; k < 2; ++k) {
        auto* pc = Add(new RecordingPc);
        for (int i = 0; i < 8; ++i) {
            if (!*files[i])
                continue;
            pc->LoadLayerAct(i, std::string("gold\\") + files[i] + ".act");
            pc->LoadLayerSpr(i, std::string("gold\\") + files[i] + ".spr");
        }
        pc->m_accessory[0] = 1;
        pc->m_zoom = 3.0f;
        pc->m_pos = centre + vector3d{k == 0 ? -12.0f : 12.0f, 0, 0};
        pc->m_pos.y = world->m_attr->GetHeight(pc->m_pos.x, pc->m_pos.z);
        pc->m_baseAction = 32;
        pc->m_curAction = 32 + (k == 0 ? 0 : 4); // one faces the camera, one faces away
    }
    DrawnTicks(20);
    g_displayState.m_isInstantCamera = 0;
    EXPECT_TRUE(
        vel::test::golden::MatchesGolden("actor/golden/characters.png", vel::test::golden::FrameOf(output)));
}

/// The footprints a character left: the effect id and the heading handed to each.
struct Footprint {
    int effect;
    float heading;
    bool operator==(const Footprint&) const = default;
};

class PcFootprintTest : public PcDrawTest {
  protected:
    RecordingPc* pc = nullptr;
    void SetUp() override {
        PcDrawTest::SetUp();
        pc = Add(new RecordingPc);
        pc->m_pos = world->m_player->m_pos;
    }
    void TearDown() override {
        g_frameTicks = 0;
        PcDrawTest::TearDown();
    }
    /// Draws `frames` frames, the character moving by `step` before each; the frame numbers
    /// (from 1) at which a footprint was left, with what it was.
    std::vector<std::pair<int, Footprint>> Walk(int frames, vector3d step, int ticksDue = 1) {
        std::vector<std::pair<int, Footprint>> left;
        for (int f = 1; f <= frames; ++f) {
            pc->m_pos = pc->m_pos + step;
            g_frameTicks = ticksDue;
            const size_t before = world->m_objectList.size();
            pc->Render(mode->m_view->GetViewMatrix());
            size_t i = 0;
            for (CGameObject* o : world->m_objectList)
                if (i++ >= before)
                    if (auto* l = dynamic_cast<CDummyEffectLauncher*>(o); l && !l->m_effectList.empty())
                        left.push_back({f, {l->m_effectList[0]->m_effectId, l->m_effectList[0]->m_param.x}});
        }
        return left;
    }
};

TEST_F(PcFootprintTest, AWalkingCharacterLeavesAlternatingStepsAtItsTrailsPeriod) {
    using Trail = std::vector<std::pair<int, Footprint>>;
    struct Case {
        const char* name;
        uint32_t option;
        uint32_t flags;
        uint8_t pulse;
        Trail want;
    };
    // The first drawn tick takes the start position; the steps follow every period after it.
    const Case cases[] = {
        {"small steps (option bit 14)", 1u << 14, 0, 0, {{13, {326, 135}}, {25, {327, 135}}, {37, {326, 135}}}},
        {"large steps while the pulse is above 7", 0, RF_FOOTPRINTS, 8,
         {{8, {447, 135}}, {15, {448, 135}}, {22, {447, 135}}, {29, {448, 135}}, {36, {447, 135}}}},
        {"large steps wait for the pulse", 0, RF_FOOTPRINTS, 7, {}},
        {"no trail asked for", 0, 0, 200, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc->m_option = c.option;
        pc->m_renderFlags = c.flags;
        pc->m_renderPulse = c.pulse;
        pc->m_footprintStep = -1;
        EXPECT_EQ(Walk(37, {0.5f, 0, 0}), c.want);
    }
}

TEST_F(PcFootprintTest, StandingStillOrFramesWithoutATickLeaveNone) {
    pc->m_option = 1u << 14;
    EXPECT_TRUE(Walk(100, {0, 0, 0}).empty()) << "standing away from the map's origin";
    pc->m_footprintStep = -1;
    EXPECT_TRUE(Walk(30, {0.5f, 0, 0}, 0).empty()) << "no tick due: the cycle waits";
    const auto left = Walk(13, {0.5f, 0, 0});
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].first, 13) << "the cycle starts at the first frame with a tick";
}

TEST_F(PcFootprintTest, TheTrailKeepsItsPaceAtAnyFrameRate) {
    // 240 logic ticks of walking drawn at 30, 60 and 120 frames a second: two ticks due in each
    // frame, one, or one every other frame.
    const struct {
        const char* rate;
        std::vector<int> ticksPerFrame;
    } rates[] = {{"30", {2}}, {"60", {1}}, {"120", {1, 0}}};
    std::vector<size_t> counts;
    for (const auto& r : rates) {
        SCOPED_TRACE(r.rate);
        pc->m_option = 1u << 14;
        pc->m_footprintStep = -1;
        size_t left = 0;
        for (int ticks = 0, f = 0; ticks < 240; ++f) {
            const int due = r.ticksPerFrame[static_cast<size_t>(f) % r.ticksPerFrame.size()];
            const auto one = Walk(1, {0.5f * static_cast<float>(due), 0, 0}, due);
            left += one.size();
            ticks += due;
        }
        counts.push_back(left);
    }
    EXPECT_EQ(counts[0], 19u) << "the first tick takes the start; a step on ticks 13, 25 ... 229";
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(counts[2], counts[0]);
}

TEST_F(PcFootprintTest, TheHeadingFollowsTheDirectionOfTheStep) {
    struct Case {
        vector3d step;
        float heading;
    };
    // The walking direction in whole degrees (0 along +x, 90 along +z; the first whole degree
    // whose cosine is not above the step's, 54 for 3:4) turned by 135.
    const Case cases[] = {{{1, 0, 0}, 135}, {{0, 0, 1}, 225}, {{-1, 0, 0}, 315},
                          {{0, 0, -1}, 45}, {{3, 0, 4}, 189}, {{3, 0, -4}, 81}};
    pc->m_option = 1u << 14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        pc->m_footprintStep = -1;
        const auto left = Walk(13, c.step);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].second.heading, c.heading);
    }
}

} // namespace
} // namespace actor_test
