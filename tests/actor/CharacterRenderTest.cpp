// A dressed character turned into quads: the order of body, hair and headgears for every facing
// and head-position file, headgears hidden with the hair, equal and refused priorities, the
// garment from the second build on and never in actions 64-71, the Mohican hair, the pick
// rectangle, and one character's hair offset never reaching another's headgears.
#include "PcFixture.h"

#include "3dlib/Renderer.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "state/GameStateData.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSprites.h"
#include "ui/windows/shop/CharacterRender.h"

#include <algorithm>
#include <map>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace actor_test {
namespace {

/// Red channels that tell the layers apart in the quads' colours.
enum Red : int { kBody = 10, kHair = 20, kAcc1 = 30, kAcc2 = 40, kAcc3 = 50, kGarment = 60, kMohican = 70 };

/// 104 actions of one motion: clip 0 (every layer) and clip 1 (the hair) in the given red, with one
/// attach point; `hairImage` false leaves clip 1 without an image.
ActFile LayerAct(int red, bool hairImage = true, ActAttach attach = {0, -10, 0}, int clips = 2) {
    ActFile act;
    for (int a = 0; a < 104; ++a) {
        ActMotionDef m;
        for (int c = 0; c < clips; ++c) {
            ActClip clip;
            clip.x = -4;
            clip.y = -20;
            clip.width = 8;
            clip.height = 12;
            clip.rgba[0] = static_cast<uint8_t>(red);
            if (c == 1 && !hairImage)
                clip.sprIndex = -1;
            m.clips.push_back(clip);
        }
        m.attach.push_back(attach);
        act.actions.push_back({m});
    }
    return act;
}

/// Body (layer 0) and hair (layer 1) with the given priorities for every action.
ImfFile LayerImf(int bodyPriority, int hairPriority) {
    ImfFile imf;
    for (int priority : {bodyPriority, hairPriority})
        imf.layers.push_back(std::vector<std::vector<std::array<int, 3>>>(104, {{priority, 0, 0}}));
    return imf;
}

class CharacterRenderTest : public PcTest {
  protected:
    static constexpr int kJob = 0, kSex = 1, kHead = 2;

    void SetUp() override {
        PcTest::SetUp();
        g_playerState.m_sex = kSex;
        CUIResourceMgr::Names().robeSprName = [](int id, std::string& out) {
            out = "cape" + std::to_string(id);
            return true;
        };
        Script("function GetLayerPriority(dir, layer, view)\n"
               "  if view == 99 then return -1 end\n"
               "  if view == 77 then return 5 end\n"
               "  local p = { [2] = 30, [3] = 10, [4] = 20 }\n"
               "  return p[layer]\n"
               "end\n"
               "function DrawOnTop(robe, sex, job, action, motion) return true end\n");
        WriteBody(LayerAct(kBody));
        WriteHair(LayerAct(kHair));
        for (auto [view, red] : {std::pair{1, kAcc1}, {2, kAcc2}, {3, kAcc3}, {77, kAcc1}, {99, kAcc1}}) {
            int style = kHead;
            const std::string act = g_spriteState.GetAccessoryActName(kJob, kSex, style, view);
            style = kHead;
            Write(act, g_spriteState.GetAccessorySprName(kJob, kSex, style, view), LayerAct(red));
        }
        WriteImf(LayerImf(1, 0));
    }
    void TearDown() override {
        GetDataHooks().mainScript = nullptr;
        g_dataState.m_luaScript.reset();
        PcTest::TearDown();
    }

    void Script(const char* text) {
        auto lua = std::make_unique<CLuaScript>();
        lua->Open();
        ASSERT_EQ(luaL_dostring(lua->GetState(), text), 0);
        lua_settop(lua->GetState(), 0);
        g_dataState.m_luaScript = std::move(lua);
        GetDataHooks().mainScript = [] { return g_dataState.m_luaScript.get(); };
    }
    /// The act and sprite under the client names the game state gives.
    void Write(std::string act, std::string spr, const ActFile& file) {
        folder.Write(Path("data/sprite/", act), file.Bytes());
        folder.Write(Path("data/sprite/", spr), TestSpr().Bytes());
        InstanceCResMgr().UnloadAll();
    }
    void WriteBody(const ActFile& act) {
        Write(g_spriteState.GetBodyActName(kJob, kSex, 0), g_spriteState.GetBodySprName(kJob, kSex, 0), act);
    }
    void WriteHair(const ActFile& act) {
        int style = kHead;
        const std::string a = g_spriteState.GetHeadActName(kJob, kSex, style);
        style = kHead;
        Write(a, g_spriteState.GetHeadSprName(kJob, kSex, style), act);
    }
    void WriteImf(const ImfFile& imf) {
        folder.Write(Path("data/imf/", g_spriteState.GetImfName(kJob, kSex, kHead)), imf.Bytes());
        InstanceCResMgr().UnloadAll();
    }
    static std::string Path(const std::string& prefix, const std::string& clientName) {
        // Garment names carry their folder already.
        const bool inSprite = clientName.rfind("sprite\\", 0) == 0;
        std::string path = (inSprite ? std::string("data/") : prefix) + plat::codepage::ToUtf8(clientName, 949);
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }

    /// The dressed sample: hair 2, headgears 1, 2, 3, no shadow.
    static CCharacterRender Dressed() {
        CCharacterRender r(120, 120);
        r.m_job = kJob;
        r.m_sex = kSex;
        r.m_head = kHead;
        r.m_accessory1 = 1;
        r.m_accessory2 = 2;
        r.m_accessory3 = 3;
        r.m_drawShadow = 0;
        return r;
    }
    static std::vector<int> Reds(const CCharacterRender::QuadList& quads) {
        std::vector<int> reds;
        for (const RPQuad* q : quads)
            reds.push_back(static_cast<int>(q->ownVerts[0].diffuse >> 16 & 0xFF));
        return reds;
    }
    static std::vector<int> Preview(CCharacterRender& r) {
        g_renderer->ResetLists();
        CCharacterRender::QuadList out;
        return Reds(r.BuildPreviewQuads(out));
    }
};

TEST_F(CharacterRenderTest, LayerOrderForEveryFacingAndHeadPositionFile) {
    using V = std::vector<int>;
    // Headgears follow the body and hair by priority: slot 3 (10), slot 4 (20), slot 2 (30).
    const V bodyFirst = {kBody, kHair, kAcc2, kAcc3, kAcc1}, hairFirst = {kHair, kBody, kAcc2, kAcc3, kAcc1};
    struct Case {
        bool hairFirst;
        V want;
    } cases[] = {{false, bodyFirst}, {true, hairFirst}};
    for (const Case& c : cases) {
        WriteImf(c.hairFirst ? LayerImf(0, 1) : LayerImf(1, 0));
        for (int dir = 0; dir < 8; ++dir) {
            CCharacterRender r = Dressed();
            r.m_action = dir;
            EXPECT_EQ(Preview(r), c.want) << "hair first " << c.hairFirst << " direction " << dir;
        }
    }
}

// The preview projects about the centre of the view widened by its offsets: moving the offsets
// moves every quad by half as much, whatever the screen's size.
TEST_F(CharacterRenderTest, ThePreviewIsPlacedAboutTheCentreOfTheViewAndItsOffsets) {
    auto corners = [](float offsetX, float offsetY) {
        CCharacterRender r = Dressed();
        r.m_viewOffsetX = offsetX;
        r.m_viewOffsetY = offsetY;
        g_renderer->ResetLists();
        CCharacterRender::QuadList out;
        r.BuildPreviewQuads(out);
        std::vector<std::pair<float, float>> xy;
        for (const RPQuad* q : out)
            for (const TLVertex& v : q->ownVerts)
                xy.emplace_back(v.x, v.y);
        return xy;
    };
    const auto base = corners(0, 80), moved = corners(10, -20);
    ASSERT_FALSE(base.empty());
    ASSERT_EQ(base.size(), moved.size());
    for (size_t i = 0; i < base.size(); ++i) {
        EXPECT_NEAR(moved[i].first - base[i].first, 5.0f, 1e-3) << i;
        EXPECT_NEAR(moved[i].second - base[i].second, -50.0f, 1e-3) << i;
    }
}

TEST_F(CharacterRenderTest, WithoutAHeadPositionFileNothingOfBodyAndHairIsDrawn) {
    folder.Write(Path("data/imf/", g_spriteState.GetImfName(kJob, kSex, kHead)), std::vector<uint8_t>{});
    InstanceCResMgr().UnloadAll();
    CCharacterRender r = Dressed();
    EXPECT_EQ(Preview(r), (std::vector<int>{kAcc2, kAcc3, kAcc1}));
}

TEST_F(CharacterRenderTest, HairWithoutAnImageHidesTheHeadgears) {
    WriteHair(LayerAct(kHair, false));
    CCharacterRender r = Dressed();
    EXPECT_EQ(Preview(r), std::vector<int>{kBody});
}

TEST_F(CharacterRenderTest, EqualPrioritiesKeepTheFirstHeadgearAndRefusedOnesAreNotDrawn) {
    struct Case {
        int views[3];
        std::vector<int> want;
    } cases[] = {
        // All three answer 5: the first met in the loop order (slot 4) stays.
        {{77, 77, 77}, {kBody, kHair, kAcc1}},
        // View 99 answers -1; view 0 draws nothing.
        {{99, 2, 0}, {kBody, kHair, kAcc2}},
    };
    for (const Case& c : cases) {
        CCharacterRender r = Dressed();
        r.m_accessory1 = c.views[0];
        r.m_accessory2 = c.views[1];
        r.m_accessory3 = c.views[2];
        EXPECT_EQ(Preview(r), c.want) << c.views[0] << " " << c.views[1] << " " << c.views[2];
    }
}

TEST_F(CharacterRenderTest, TheGarmentUnderTheBodyComesFromTheSecondBuildOutsideActions64To71) {
    Script("function GetLayerPriority(dir, layer, view) return layer end\n"
           "function DrawOnTop(robe, sex, job, action, motion) return action >= 100 end\n");
    Write(g_spriteState.GetRobeActName(kJob, kSex, 5, false), g_spriteState.GetRobeSprName(kJob, kSex, 5, false),
          LayerAct(kGarment, true, {0, -10, 0}, 1));
    CCharacterRender r = Dressed();
    r.m_robe = 5;
    r.m_accessory1 = r.m_accessory2 = r.m_accessory3 = 0;
    EXPECT_EQ(Preview(r), (std::vector<int>{kBody, kHair})) << "first build";
    struct Case {
        int action;
        std::vector<int> want;
    } cases[] = {{0, {kGarment, kBody, kHair}},  {63, {kGarment, kBody, kHair}}, {64, {kBody, kHair}},
                 {71, {kBody, kHair}},           {72, {kGarment, kBody, kHair}},
                 // Over the body: right after it.
                 {101, {kBody, kGarment, kHair}}};
    for (const Case& c : cases) {
        r.m_action = c.action;
        EXPECT_EQ(Preview(r), c.want) << c.action;
    }
}

TEST_F(CharacterRenderTest, Actions58To61MoveTheGarmentForwardOnly) {
    Write(g_spriteState.GetRobeActName(kJob, kSex, 5, false), g_spriteState.GetRobeSprName(kJob, kSex, 5, false),
          LayerAct(kGarment));
    CCharacterRender r = Dressed();
    r.m_robe = 5;
    const auto depths = [&](int action) {
        r.m_action = action;
        g_renderer->ResetLists();
        CCharacterRender::QuadList out;
        r.BuildPreviewQuads(out);
        std::map<int, float> byRed;
        for (const RPQuad* q : out)
            byRed[static_cast<int>(q->ownVerts[0].diffuse >> 16 & 0xFF)] = q->ownVerts[0].rhw;
        return byRed;
    };
    depths(57); // the body once, so the garment is drawn
    auto plain = depths(57), moved = depths(58);
    ASSERT_TRUE(plain.count(kGarment) && moved.count(kGarment));
    EXPECT_NEAR(moved[kGarment] - plain[kGarment], 0.0000065f, 0.0000005f);
    EXPECT_FLOAT_EQ(moved[kBody], plain[kBody]);
}

TEST_F(CharacterRenderTest, TheMohicanHeadgearDrawsTheHair) {
    const std::string base = "악세사리\\남\\남_모히칸";
    Write(plat::codepage::K(base + ".act"), plat::codepage::K(base + ".spr"), LayerAct(kMohican));
    CCharacterRender r = Dressed();
    r.m_accessory1 = 331;
    r.m_accessory2 = r.m_accessory3 = 0;
    EXPECT_EQ(Preview(r), (std::vector<int>{kBody, kMohican}));
}

TEST_F(CharacterRenderTest, TheWorldBuildReportsWhatItDrewAndWhereToPick) {
    CCharacterRender r = Dressed();
    r.m_pos = world->m_player->m_pos;
    g_renderer->ResetLists();
    CCharacterRender::QuadList out;
    bool visible = false;
    r.BuildWorldQuads(out, mode->m_view->GetViewMatrix(), true, visible);
    ASSERT_TRUE(visible);
    ASSERT_EQ(Reds(out).size(), 5u);
    // The body and hair quads, nothing of the headgears, span the pick rectangle.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const RPQuad* q : out) {
        const int red = static_cast<int>(q->ownVerts[0].diffuse >> 16 & 0xFF);
        if (red != kBody && red != kHair)
            continue;
        for (const TLVertex& v : q->ownVerts) {
            left = std::min(left, v.x - 0.5f), right = std::max(right, v.x - 0.5f);
            top = std::min(top, v.y - 0.5f), bottom = std::max(bottom, v.y - 0.5f);
        }
    }
    EXPECT_FLOAT_EQ(r.m_pickRect.x0, left);
    EXPECT_FLOAT_EQ(r.m_pickRect.y0, top);
    EXPECT_FLOAT_EQ(r.m_pickRect.x1, right);
    EXPECT_FLOAT_EQ(r.m_pickRect.y1, bottom);

    CCharacterRender bare(0, 0);
    bare.m_job = 4999;
    bare.m_pos = world->m_player->m_pos;
    bare.m_drawShadow = 0;
    bare.BuildWorldQuads(out, mode->m_view->GetViewMatrix(), true, visible);
    EXPECT_FALSE(visible);
    EXPECT_TRUE(out.empty());
    EXPECT_FLOAT_EQ(bare.m_screenX, r.m_screenX);
    EXPECT_FLOAT_EQ(bare.m_screenY, r.m_screenY);
}

TEST_F(CharacterRenderTest, OneCharactersHairOffsetNeverMovesAnothersHeadgears) {
    const auto headgearTop = [](CCharacterRender& r) {
        g_renderer->ResetLists();
        CCharacterRender::QuadList out;
        r.BuildPreviewQuads(out);
        return out.empty() ? -1.0f : out.back()->ownVerts[0].y;
    };
    // A hair whose attach point is of another type than the body's gives no offset of its own:
    // its headgears take the offset this character's hair had before.
    WriteHair(LayerAct(kHair, true, ActAttach{0, -10, 1}));
    CCharacterRender other = Dressed();
    const float alone = headgearTop(other);
    // Another character's hair sits 10 pixels lower on its body.
    WriteHair(LayerAct(kHair, true, ActAttach{0, -20, 0}));
    CCharacterRender moved = Dressed();
    headgearTop(moved);
    EXPECT_EQ(moved.m_lastHeadOffsetY, 10);
    WriteHair(LayerAct(kHair, true, ActAttach{0, -10, 1}));
    EXPECT_FLOAT_EQ(headgearTop(other), alone);
    EXPECT_EQ(other.m_lastHeadOffsetY, 0);
}

} // namespace
} // namespace actor_test
