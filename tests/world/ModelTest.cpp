#include "WorldFixture.h"

#include "ImageFiles.h"
#include "LightmapOption.h"

#include "app/ClientInfo.h"
#include "app/DeviceSettings.h"
#include "mode/game/ModeMessages.h"
#include "platform/registry/Registry.h"
#include "res/Model.h"
#include "state/GameStateChat.h"
#include "world/ModelTree.h"
#include "world/Node.h"
#include "world/PlacedModel.h"
#include "world/Weather.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace {

RsmRotKey Key(int frame, float x, float y, float z, float w) { return RsmRotKey{frame, x, y, z, w}; }

/// The Y rotation matrix of a whole angle in degrees, from its sine and cosine.
bool IsYRotation(const CMatrix& m, float degrees) {
    const float c = std::cos(degrees * 3.14159265f / 180.0f), s = std::sin(degrees * 3.14159265f / 180.0f);
    return std::fabs(m.m00 - c) < 1e-4f && std::fabs(m.m02 + s) < 1e-4f && std::fabs(m.m20 - s) < 1e-4f &&
           std::fabs(m.m11 - 1.0f) < 1e-4f;
}

class ModelTest : public WorldTest {
  protected:
    C3dModelRes res;
    void TearDown() override {
        res.Reset(); // its textures go before the texture manager
        WorldTest::TearDown();
    }
    void Load(int animLength) {
        maps::RsmFile f;
        f.animLength = animLength;
        f.nodes[0].verts = {{-2, 0, -1}, {2, 0, -1}, {-2, -6, 1}};
        folder.Write("data/model/m.rsm", f.Build());
        ASSERT_TRUE(res.Load("model\\m.rsm")) << res.LastError();
    }
};

} // namespace

TEST(Keys, PositionTracksInterpolateAndEndAtTheirLastKey) {
    const std::vector<RsmPosKey> track = {{0, 0, 0, 0}, {10, 10, 20, 30}};
    struct Case {
        int frame;
        float x;
    };
    const Case cases[] = {{5, 5}, {0, 0}, {-5, -5}, {10, 0}, {20, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SamplePosKeys(track, c.frame).t0, c.x) << c.frame;
    EXPECT_FLOAT_EQ(SamplePosKeys({{0, 1, 2, 3}}, 99).t2, 3.0f) << "one key: always that place";
    EXPECT_TRUE(SamplePosKeys({}, 3).IsIdentity());
}

TEST(Keys, RotationTracksSlerpOnTheShorterArc) {
    const float h = std::sqrt(0.5f);
    const RsmRotKey id = Key(0, 0, 0, 0, 1), quarter = Key(10, 0, h, 0, h); // 90 degrees about y
    const RsmRotKey opposite = Key(10, 0, -h, 0, -h);                       // the same turn
    struct Case {
        const char* what;
        std::vector<RsmRotKey> track;
        int frame;
        float degrees;
    };
    const Case cases[] = {
        {"half way", {id, quarter}, 5, 45},
        {"opposite sign takes the short way", {id, opposite}, 5, 45},
        {"past the last key", {id, quarter}, 10, 0},
        {"one key", {quarter}, 99, 90},
        {"both identity", {id, Key(10, 0, 0, 0, 1)}, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(IsYRotation(SampleRotKeys(c.track, c.frame), c.degrees)) << c.what;
    // Nearly equal keys interpolate linearly.
    const RsmRotKey a = Key(0, 0, 0.001f, 0, 1), b = Key(0, 0, 0.0012f, 0, 1);
    EXPECT_FLOAT_EQ(QuatSlerp(0.5f, a, b, 0).qy, 0.0011f);
    // A scale track scales only with a single key.
    EXPECT_FLOAT_EQ(SampleScaleKeys({{0, 2, 3, 4}}).m11, 3.0f);
    EXPECT_TRUE(SampleScaleKeys({{0, 2, 3, 4}, {5, 2, 3, 4}}).IsIdentity());
}

TEST_F(ModelTest, AnimationStepsByModeAndSpeed) {
    struct Case {
        const char* what;
        int length, mode;
        float speed;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {"speed 3 loops", 250, 2, 3.0f, {100, 200, 50}},
        {"speed 1 truncates 33.33", 1000, 2, 1.0f, {33, 66, 99}},
        {"play once holds before the length", 250, 1, 3.0f, {100, 200, 200}},
        {"speed 0 stays", 250, 2, 0.0f, {0, 0, 0}},
        {"length 0 loops on one frame", 0, 2, 3.0f, {0, 0, 0}},
        {"still", 250, 0, 3.0f, {0, 0, 0}},
        {"a negative length from the file loops on one frame", -5, 2, 1.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Load(c.length);
        C3dPlacedModel m;
        m.SetAnimSpeed(c.speed);
        m.AttachResource(res);
        m.m_animMode = c.mode;
        std::vector<int> frames;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            m.Animate();
            frames.push_back(m.m_frame);
        }
        EXPECT_EQ(frames, c.frames) << c.what;
    }
}

// A model file may give any frame count. Played at the highest speed a map file gives (100), a
// model as long as an int allows steps past the int range near its end: the step is held to the
// range and the loop starts over, the frame never leaving the animation.
TEST_F(ModelTest, TheLongestAnimationAtTheHighestSpeedLoopsWithoutLeavingIt) {
    Load(INT32_MAX);
    C3dPlacedModel m;
    m.SetAnimSpeed(100.0f);
    m.AttachResource(res);
    ASSERT_EQ(m.m_animMode, 2);
    int previous = 0;
    bool looped = false;
    for (int step = 0; step < 700000 && !looped; ++step) {
        m.Animate();
        ASSERT_GE(m.m_frame, 0) << "step " << step;
        looped = m.m_frame < previous;
        previous = m.m_frame;
    }
    EXPECT_TRUE(looped);
    EXPECT_EQ(m.m_frame, 0) << "round to the start";
}

TEST_F(ModelTest, PlacementBoxesAndMirroring) {
    Load(100);
    struct Case {
        vector3d scale;
        bool mirrored;
    };
    const Case cases[] = {{{1, 1, 1}, false}, {{-1, 1, 1}, true}, {{-1, -1, 1}, false}, {{-1, -1, -1}, true}};
    for (const Case& c : cases) {
        C3dPlacedModel m;
        m.SetPosition({10, -3, 20});
        m.SetRotation({0, 90, 0});
        m.SetScale(c.scale);
        m.AttachResource(res);
        EXPECT_EQ(m.IsMirrored(), c.mirrored);
    }
    // Turned about Y only: the lowest point (largest y) sits at the placement height and the
    // middle of the x-z box over the placement point.
    C3dPlacedModel m;
    m.SetPosition({10, -3, 20});
    m.SetRotation({0, 90, 0});
    m.AttachResource(res);
    EXPECT_NEAR(m.m_worldMax.y, -3.0f, 1e-4);
    EXPECT_NEAR((m.m_worldMin.x + m.m_worldMax.x) / 2, 10.0f, 1e-4);
    EXPECT_NEAR((m.m_worldMin.z + m.m_worldMax.z) / 2, 20.0f, 1e-4);
    EXPECT_NEAR(m.m_boxHalfSize[1], 3.0f, 1e-4);
    // A zero scale keeps a unit axis: box tests stay finite.
    C3dPlacedModel flat;
    flat.SetScale({1, 0, 1});
    flat.AttachResource(res);
    for (const vector3d& a : flat.m_boxAxes)
        EXPECT_NEAR(Vector3Dot(a, a), 1.0f, 1e-5);
}

TEST_F(ModelTest, TreeFilesModelsByTheirBoxes) {
    Load(100);
    CModelTreeNode root;
    root.m_min = {-320, 0, -320};
    root.m_max = {319, 0, 319};
    root.Subdivide(0);
    // A leaf is 20 x 20: a model 4 wide across x = -0.5 (leaf edge at -0.5) lands in two leaves.
    C3dPlacedModel m;
    m.SetPosition({-0.5f, 0, 5});
    m.AttachResource(res);
    for (auto& c : root.m_children)
        if (BoxMeetsNode(m, *c))
            c->InsertModel(&m, 1);
    int leaves = 0;
    std::vector<const CModelTreeNode*> todo = {&root};
    while (!todo.empty()) {
        const CModelTreeNode* n = todo.back();
        todo.pop_back();
        if (n->IsLeaf())
            leaves += static_cast<int>(std::count(n->m_models.begin(), n->m_models.end(), &m));
        else
            for (const auto& c : n->m_children)
                todo.push_back(c.get());
    }
    EXPECT_EQ(leaves, 2);
    EXPECT_EQ(root.m_min.y, -999999.0f);
    // Removing a model that is not there marks nothing.
    CModelTreeNode* leaf = root.m_children[0].get();
    while (!leaf->IsLeaf())
        leaf = leaf->m_children[0].get();
    for (CModelTreeNode* n = leaf; n; n = n->m_parent)
        n->m_dirty = 0;
    C3dPlacedModel other;
    leaf->RemoveModel(&other, 5);
    EXPECT_EQ(leaf->m_dirty, 0);
    EXPECT_EQ(root.m_dirty, 0);
}

TEST(Tree, RaysParallelToAnAxisUseSeventyPercentOfTheSlab) {
    CModelTreeNode leaf;
    leaf.m_centre = {0, 0, 0};
    leaf.m_halfSize = {10, 10, 10};
    CRayQuery q;
    q.m_direction = {1, 0, 0};
    struct Case {
        float z;
        bool meets;
    };
    const Case cases[] = {{6, true}, {8, false}, {-8, false}};
    for (const Case& c : cases) {
        q.m_origin = {-50, 0, c.z};
        EXPECT_EQ(q.RayMeetsBox(leaf), c.meets) << c.z;
    }
    q.m_origin = {50, 0, 0}; // pointing away
    EXPECT_FALSE(q.RayMeetsBox(leaf));
}

TEST_F(ModelTest, AModelMarkedSeeThroughDrawsHalfTransparentInThatFrameOnly) {
    maps::RsmFile f;
    f.shadeType = 0; // white corners: the face's colour is the texture's
    f.nodes[0].verts = {{-10, 10, 0}, {10, 10, 0}, {0, -10, 0}};
    f.nodes[0].faces[0].attr = 1; // two-sided
    folder.Write("data/model/m.rsm", f.Build());
    folder.Write("data/texture/wall.bmp", imagefiles::Bmp24(8, 8, std::vector<uint32_t>(64, 0xFFC08040u)));
    ASSERT_TRUE(res.Load("model\\m.rsm")) << res.LastError();
    C3dPlacedModel m;
    m.SetPosition({0, 10, 40}); // its middle straight ahead of an eye at the origin
    m.AttachResource(res);
    m.ApplyLight({0, 1, 0}, {1, 1, 1}, {0, 0, 0}, nullptr);
    g_renderer->m_bgColor = 0xFF000000;
    // The pixel in the middle of the screen, where the face stands, after one drawn frame.
    auto draw = [&](bool mark) {
        g_renderer->ClearToBackground();
        if (mark)
            m.MarkSeeThrough();
        m.Render(CMatrix::Identity(), false);
        g_renderer->DrawScene();
        g_renderer->Flip(true);
        return output.At(80, 60);
    };
    const uint32_t solid = draw(false);
    ASSERT_NE(solid & 0xFFFFFF, 0u) << "the face covers the middle";
    const uint32_t seeThrough = draw(true);
    EXPECT_NE(seeThrough & 0xFFFFFF, solid & 0xFFFFFF);
    EXPECT_NE(seeThrough & 0xFFFFFF, 0u) << "blended with the black behind it, not left out";
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>((seeThrough >> shift) & 0xFF),
                    static_cast<int>((solid >> shift) & 0xFF) / 2, 2)
            << shift;
    EXPECT_FALSE(m.IsSeeThrough()) << "the mark lasts its frame";
    EXPECT_EQ(draw(false), solid);
}

// "/lightmap" typed in the chat: with the ground's light maps off a model takes the light of the
// ground under it (full light off the ground) in place of its own baked shading; on again, its
// own shading is back.
TEST_F(ModelTest, TheLightmapCommandLightsModelsByTheGroundUnderThem) {
    maps::RsmFile f;
    f.shadeType = 1; // flat: the corners take the baked light
    f.nodes[0].verts = {{-10, 10, 0}, {10, 10, 0}, {0, -10, 0}};
    f.nodes[0].faces[0].attr = 1; // two-sided
    folder.Write("data/model/m.rsm", f.Build());
    folder.Write("data/texture/wall.bmp", imagefiles::Bmp24(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu)));
    ASSERT_TRUE(res.Load("model\\m.rsm")) << res.LastError();
    C3dPlacedModel m;
    m.SetPosition({0, 10, 40});
    m.AttachResource(res);
    // No light reaches the face: its own shading is the ambient quarter.
    m.ApplyLight({0, 1, 0}, {0, 0, 0}, {0.25f, 0.25f, 0.25f}, nullptr);
    g_renderer->m_bgColor = 0xFF000000;
    const auto draw = [&] {
        g_renderer->ClearToBackground();
        m.Render(CMatrix::Identity(), false);
        g_renderer->DrawScene();
        g_renderer->Flip(true);
        return static_cast<int>((output.At(80, 60) >> 8) & 0xFF);
    };
    MakeMode("none.rsw");
    if (g_chatState.m_chatCommandTable.empty())
        g_chatState.InitClientCommands();
    const auto lightmap = [this] {
        int code = 0;
        std::array<std::string, 3> texts;
        g_chatState.ParseChatCommand("/lightmap", &code, texts);
        mode->SendMsg(modemsg::kRunChatCommand, code, reinterpret_cast<intptr_t>(texts.data()), 0);
    };
    vel::test::LightmapOptionRestore restore;
    ASSERT_EQ(g_lightmapOption, 1);
    lightmap();
    EXPECT_NEAR(draw(), 255, 4) << "the ground's light, full off the ground";
    lightmap();
    // Its own shading: the ambient quarter of the corner's scale (128 for a coloured corner).
    const int shaded = draw();
    EXPECT_NEAR(shaded, 128 / 4, 4) << "its own shading once the light maps are on again";
    lightmap();
    EXPECT_NEAR(draw(), 255, 4);
}

// The display setting for cards without a wide guard band ("ISVOODOO") drops a model's triangle
// that reaches outside the device's guard band; a triangle inside it still draws.
TEST_F(ModelTest, TheGuardBandSettingDropsTrianglesReachingOutsideIt) {
    const std::string savedKey = g_setupKey;
    const uint32_t saved[3] = {g_isVoodoo, g_isVoodooForModels, g_trilinearFilter};
    std::filesystem::create_directories("home");
    plat::Registry::SetFolder((std::filesystem::current_path() / "home").string());
    g_setupKey = "Software\\Quorvix Soft\\Velmeria";
    auto setting = [](uint32_t on) {
        plat::Registry done;
        ASSERT_TRUE(done.Create(plat::Registry::LocalMachine, kSetupDoneKey));
        plat::Registry key;
        ASSERT_TRUE(key.Create(plat::Registry::LocalMachine, g_setupKey));
        key.SetDword("ISVOODOO", on);
        key.Close();
        ASSERT_TRUE(ReadDeviceSettings());
    };
    folder.Write("data/texture/wall.bmp", imagefiles::Bmp24(8, 8, std::vector<uint32_t>(64, 0xFFC08040u)));
    // A face the width of the screen and one hundreds of screens wide, both over the middle.
    const float halfWidths[] = {2, 500};
    for (float half : halfWidths) {
        maps::RsmFile f;
        f.shadeType = 0;
        f.nodes[0].verts = {{-half, 10, 0}, {half, 10, 0}, {0, -10, 0}};
        f.nodes[0].faces[0].attr = 1; // two-sided
        folder.Write("data/model/m.rsm", f.Build());
        res.Reset();
        ASSERT_TRUE(res.Load("model\\m.rsm")) << res.LastError();
        C3dPlacedModel m;
        m.SetPosition({0, 10, 40});
        m.AttachResource(res);
        m.ApplyLight({0, 1, 0}, {1, 1, 1}, {0, 0, 0}, nullptr);
        g_renderer->m_bgColor = 0xFF000000;
        auto middle = [&] {
            g_renderer->ClearToBackground();
            m.Render(CMatrix::Identity(), true);
            g_renderer->DrawScene();
            g_renderer->Flip(true);
            return output.At(80, 60) & 0xFFFFFF;
        };
        setting(0);
        EXPECT_NE(middle(), 0u) << half << ": drawn without the setting";
        setting(1);
        if (half < 100) {
            EXPECT_NE(middle(), 0u) << "inside the band: drawn";
        } else {
            EXPECT_EQ(middle(), 0u) << "reaching past the band: dropped";
        }
    }
    g_isVoodoo = saved[0];
    g_isVoodooForModels = saved[1];
    g_trilinearFilter = saved[2];
    g_setupKey = savedKey;
    plat::Registry::SetFolder("");
}
