#include "WorldFixture.h"

#include "actor/Corpse.h"
#include "actor/Player.h"
#include "actor/Projectiles.h"
#include "app/ClientHooks.h"
#include "app/DeviceSettings.h"
#include "app/SoundMgr.h"
#include "base/FailPoint.h"
#include "mode/game/chat/CmdSwitches.h"
#include "platform/audio/Audio.h"
#include "platform/text/Codepage.h"
#include "res/Attr.h"
#include "world/Ground.h"
#include "world/PlacedModel.h"
#include "world/View.h"
#include "ui/WindowMessages.h"

#include <algorithm>
#include <functional>
#include <thread>
#include <tuple>

namespace {

std::vector<std::string> Names(const std::vector<C3dPlacedModel*>& models, size_t from = 0) {
    std::vector<std::string> out;
    for (size_t i = from; i < models.size(); ++i)
        out.push_back(models[i]->m_name);
    return out;
}

size_t LeavesHolding(const CModelTreeNode& n, const C3dPlacedModel* m) {
    if (n.IsLeaf())
        return static_cast<size_t>(std::count(n.m_models.begin(), n.m_models.end(), m));
    size_t k = 0;
    for (const auto& c : n.m_children)
        k += LeavesHolding(*c, m);
    return k;
}

} // namespace

// Each whole percent of the near models built is drawn: the loading window shows its progress
// in the frame presented for it.
TEST_F(WorldTest, EachProgressStepIsDrawnWithTheLoadingWindow) {
    struct ProgressWindow : SpyWindow {
        intptr_t percent = -1;
        std::vector<intptr_t> drawn;
        intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
            if (msg == kMsgLoadingProgress) {
                percent = a;
                Invalidate();
            }
            return SpyWindow::SendMsg(sender, msg, a, b, c, d);
        }
        void OnDraw() override { drawn.push_back(percent); }
    };
    ProgressWindow* loading = nullptr;
    windowMgr.m_makeWindow = [&loading](int id) -> std::unique_ptr<UIWindow> {
        if (id != 7)
            return nullptr;
        auto w = std::make_unique<ProgressWindow>();
        loading = w.get();
        return w;
    };
    maps::SceneSpec spec;
    spec.width = spec.height = 48;
    spec.startX = spec.startY = 48;
    spec.modelDistances = {20, 199, 200, 201};
    WriteScene(spec);
    g_windowMgr.MakeWindow(7);
    ASSERT_NE(loading, nullptr);
    loading->m_show = 1;
    Loaded("velmor.rsw");
    EXPECT_EQ(loading->drawn, (std::vector<intptr_t>{25, 50, 75, 100}));
    windowMgr.m_makeWindow = nullptr;
}

// Models at 200 units or less are built at once; the one at 201 comes from the loader thread
// and enters the tree at the next tick. Progress goes out once per whole percent.
TEST_F(WorldTest, NearModelsAtOnceFarOnesFromTheLoaderThread) {
    maps::SceneSpec spec;
    spec.width = spec.height = 48; // room for every tower on the ground
    spec.startX = spec.startY = 48;
    spec.modelDistances = {20, 199, 200, 201};
    spec.hills = 0; // flat where the towers stand: their distance is all in x and z
    WriteScene(spec);
    CWorld& w = Loaded("velmor.rsw");
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(w.m_ground, nullptr);
    ASSERT_NE(w.m_player, nullptr);
    // The thread may be appending already: only the entries in the tree are looked at.
    ASSERT_EQ(w.m_modelsInTree, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.m_models[static_cast<size_t>(i)]->m_name, "tower" + std::to_string(i));
    w.WaitForLoader(); // the thread has appended its model; the pending count is reset
    EXPECT_EQ(Names(w.m_models, 3), std::vector<std::string>{"tower3"});
    std::vector<intptr_t> progress;
    for (const auto& m : windowMgr.m_sent)
        if (m.msg == 4)
            progress.push_back(m.a);
    EXPECT_EQ(progress, (std::vector<intptr_t>{25, 50, 75, 100}));
    // The map's effect and sound became makers; the player stands on the start cell.
    size_t effects = 0, sounds = 0;
    for (CGameObject* o : w.m_objectList) {
        effects += dynamic_cast<CEffectMaker*>(o) != nullptr;
        sounds += dynamic_cast<CSoundMaker*>(o) != nullptr;
    }
    EXPECT_EQ(effects, 1u);
    EXPECT_EQ(sounds, 1u);
    EXPECT_FLOAT_EQ(w.m_player->m_pos.x, 2.5f);
    EXPECT_FLOAT_EQ(w.m_player->m_pos.z, 2.5f);
}

// A far model that fails to load fails on the loader thread: what the client tells of it reaches
// the chat window from the main thread, which owns the windows.
TEST_F(WorldTest, AFarModelThatFailsToLoadIsToldFromTheMainThread) {
    InstallResourceErrorLines();
    ResourceErrorOutput().Clear();
    maps::SceneSpec spec;
    spec.width = spec.height = 48;
    spec.startX = spec.startY = 48;
    spec.modelDistances = {20, 201};
    spec.hills = 0;
    for (auto [path, bytes] : maps::BuildScene(spec)) {
        if (path.size() > 4 && path.substr(path.size() - 4) == ".rsw") {
            // The far tower names a model the folder does not hold (a name of the same length).
            const std::string model = "tower.rsm", absent = "ruins.rsm";
            auto at = std::find_end(bytes.begin(), bytes.end(), model.begin(), model.end());
            ASSERT_NE(at, bytes.end());
            std::copy(absent.begin(), absent.end(), at);
        }
        folder.Write(path, bytes);
    }
    std::vector<std::string> lines;
    std::vector<std::thread::id> threads;
    windowMgr.m_sendMsgAnswer = [&](int msg, intptr_t a, intptr_t) -> intptr_t {
        if (msg == 1) {
            lines.emplace_back(reinterpret_cast<const char*>(a));
            threads.push_back(std::this_thread::get_id());
        }
        return 0;
    };
    CWorld& w = Loaded("velmor.rsw");
    w.WaitForLoader();
    ResourceErrorOutput().SetSink(nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Resource File Loading fail");
    EXPECT_EQ(lines[2], "ruins.rsm");
    for (const std::thread::id& id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(Names(w.m_models), std::vector<std::string>{"tower0"});
}

// The sound switch the options set ("/sound") leaves the map's sounds out when it is off.
TEST_F(WorldTest, WithTheSoundSwitchOffTheMapMakesNoSounds) {
    maps::SceneSpec spec;
    spec.width = spec.height = 48;
    spec.startX = spec.startY = 48;
    WriteScene(spec);
    g_soundMode = 1;
    plat::audio::UseNullOutput({});
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    SetCmdOnOff("/sound", 0);
    CWorld& w = Loaded("velmor.rsw");
    w.WaitForLoader();
    size_t effects = 0, sounds = 0;
    for (CGameObject* o : w.m_objectList) {
        effects += dynamic_cast<CEffectMaker*>(o) != nullptr;
        sounds += dynamic_cast<CSoundMaker*>(o) != nullptr;
    }
    EXPECT_EQ(effects, 1u) << "the effects are the map's still";
    EXPECT_EQ(sounds, 0u);
    CmdOnOffList().clear();
    CSoundMgr::DestroyInstance();
    g_soundMode = 0;
}

TEST_F(WorldTest, ProcessEntersExactlyThePublishedModels) {
    maps::SceneSpec spec;
    spec.width = spec.height = 48;
    spec.startX = spec.startY = 48;
    spec.modelDistances = {20, 230, 240};
    WriteScene(spec);
    CWorld& w = Loaded("velmor.rsw");
    w.WaitForLoader();
    ASSERT_EQ(w.m_models.size(), 3u);
    // Two models were appended but only one published: one tick takes exactly that one.
    w.m_pendingModels = 1;
    w.Process();
    EXPECT_EQ(w.m_modelsInTree, 2);
    EXPECT_EQ(w.m_pendingModels, 0);
    EXPECT_GT(LeavesHolding(w.m_modelTree, w.m_models[1]), 0u);
    EXPECT_EQ(LeavesHolding(w.m_modelTree, w.m_models[2]), 0u);
}

TEST_F(WorldTest, RefusedThreadBuildsFarModelsBeforeLoadReturns) {
    maps::SceneSpec spec;
    spec.width = spec.height = 48;
    spec.startX = spec.startY = 48;
    spec.modelDistances = {230, 20, 240};
    WriteScene(spec);
    nfail::Arm("loader", 1);
    CWorld& w = Loaded("velmor.rsw");
    nfail::Arm("loader", 0);
    EXPECT_FALSE(g_loaderThread.joinable());
    EXPECT_EQ(Names(w.m_models), (std::vector<std::string>{"tower1", "tower0", "tower2"})) << "nearest first";
    EXPECT_EQ(w.m_pendingModels, 2);
    w.Process();
    EXPECT_EQ(w.m_modelsInTree, 3);
    EXPECT_GT(LeavesHolding(w.m_modelTree, w.m_models[2]), 0u);
}

// Each failure shows its box and leaves a world without ground or player; the ticks, the
// camera and Unload then touch nothing.
TEST_F(WorldTest, LoadFailuresShowTheirBoxAndLeaveNoGround) {
    struct Case {
        const char* what;
        std::string gnd, gat;
        bool writeGat, writeGnd;
        const char* box;
    };
    const Case cases[] = {
        {"no world", "velmor.gnd", "velmor.gat", true, true, "world에 NULL값이 들어왔습니다"},
        {"no attr name", "velmor.gnd", "", true, true, "attr 파일이 rsw 내에 지정되어 있지 않습니다"},
        {"attr missing", "velmor.gnd", "velmor.gat", false, true, "attr 파일 읽기에 실패"},
        {"no ground name", "", "velmor.gat", true, true, "gnd 파일이 rsw 내에 지정되어 있지 않습니다"},
        {"ground missing", "velmor.gnd", "velmor.gat", true, false, "ground에 NULL이 들어왔습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vel::test::ScopedClientFolder caseFolder;
        maps::SceneSpec spec;
        for (auto& [path, bytes] : maps::BuildScene(spec)) {
            if ((!c.writeGat && path.ends_with(".gat")) || (!c.writeGnd && path.ends_with(".gnd")))
                continue;
            if (path.ends_with(".rsw")) {
                maps::RswFile w;
                w.gnd = c.gnd;
                w.gat = c.gat;
                bytes = w.Build();
            }
            caseFolder.Write(path, bytes);
        }
        boxes.clear();
        CWorld& w = Loaded(std::string(c.what) == "no world" ? "nowhere.rsw" : "velmor.rsw");
        EXPECT_EQ(boxes, std::vector<std::string>{plat::codepage::K(c.box)});
        EXPECT_EQ(w.m_ground, nullptr);
        EXPECT_EQ(w.m_player, nullptr);
        mode->m_view = new CView;
        mode->m_view->m_world = &w;
        mode->m_view->Init();
        mode->ProcessTick();
        mode->m_view->FollowPlayer();
        mode->DrawScene();
        w.Process();
        w.Unload();
        InstanceCResMgr().UnloadAll();
    }
}

// A version 2.1 world description carries the quad tree's measures: the world's tree takes them
// node by node (pre-order: node i holds the floats i * 12 to i * 12 + 11 here) instead of
// measuring the ground and models itself, and no node is left to measure.
TEST_F(WorldTest, AStoredTreeGivesEveryNodeItsMeasures) {
    maps::SceneSpec spec;
    spec.modelDistances = {};
    WriteScene(spec);
    maps::RswFile stored = maps::SceneWorld(spec, [](float, float) { return 0.0f; });
    stored.minor = 1;
    stored.quadTree = true;
    folder.Write("data/" + spec.name + ".rsw", stored.Build());
    CWorld& w = Loaded(spec.name + ".rsw");
    ASSERT_NE(w.m_ground, nullptr);
    int next = 0;
    std::function<void(const CModelTreeNode&, int)> check = [&](const CModelTreeNode& n, int depth) {
        const float base = static_cast<float>(next++ * 12);
        EXPECT_EQ(n.m_max.x, base) << next - 1;
        EXPECT_EQ(n.m_min.z, base + 5) << next - 1;
        EXPECT_EQ(n.m_halfSize.y, base + 7) << next - 1;
        EXPECT_EQ(n.m_centre.z, base + 11) << next - 1;
        EXPECT_EQ(n.m_dirty, 0) << next - 1;
        if (depth < 5)
            for (const auto& c : n.m_children) {
                ASSERT_NE(c, nullptr);
                check(*c, depth + 1);
            }
    };
    check(w.m_modelTree, 0);
    EXPECT_EQ(next, 1365) << "four children a node down to depth 5";
    w.Unload();
}

// The cell under a ray: the nearest cell the ray meets in front of the eye; cells off the
// attribute grid and cells behind the eye are not candidates.
TEST_F(WorldTest, CellUnderTheMouseRay) {
    WriteScene(maps::SceneSpec{});
    CWorld& w = Loaded("velmor.rsw");
    w.WaitForLoader();
    float x, z;
    mode->CellToWorld(9, 6, &x, &z);
    const float ground = w.m_attr->GetHeight(x, z);
    struct Case {
        const char* what;
        float fromY, dirY;
        int attrSide;
        bool found;
    };
    const Case cases[] = {
        {"from above", ground - 50, 1, 16, true},
        {"behind the eye", ground + 50, 1, 16, false},
        {"off the grid", ground - 50, 1, 4, false},
    };
    for (const Case& c : cases) {
        w.m_attr->m_width = w.m_attr->m_height = c.attrSide;
        ray3d ray;
        ray.origin = {x, c.fromY, z};
        ray.dir = {0, c.dirY, 0};
        int cx = -1, cy = -1;
        EXPECT_EQ(mode->FindCellUnderRay(ray, &cx, &cy), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(cx, 9) << c.what;
            EXPECT_EQ(cy, 6) << c.what;
        }
    }
    w.m_attr->m_width = w.m_attr->m_height = 16;
}

// A map's sound source of impossible measures (a width of -1 under the lowest height) neither
// stops the client when the player walks near it nor plays from a side its sizes cannot give.
TEST_F(WorldTest, ASoundSourceOfImpossibleMeasuresLeavesTheClientRunning) {
    maps::SceneSpec spec;
    spec.width = spec.height = 48;
    spec.startX = spec.startY = 48;
    spec.modelDistances = {};
    WriteScene(spec);
    maps::RswFile rsw = maps::SceneWorld(spec, [](float, float) { return 0.0f; });
    bool found = false;
    for (auto& object : rsw.objects) {
        if (object.type != 3)
            continue;
        object.sound.width = -1;
        object.sound.height = INT32_MIN;
        object.sound.range = 50;
        object.sound.cycle = 1;
        found = true;
    }
    ASSERT_TRUE(found) << "the scene places one sound";
    folder.Write("data/" + spec.name + ".rsw", rsw.Build());
    CWorld& w = Loaded(spec.name + ".rsw");
    w.WaitForLoader();
    CSoundMaker* source = nullptr;
    for (CGameObject* o : w.m_objectList)
        if (auto* s = dynamic_cast<CSoundMaker*>(o))
            source = s;
    ASSERT_NE(source, nullptr);
    // The player 20 units beside it, off both of its axes.
    source->m_pos = w.m_player->m_pos + vector3d{20, 0, 7};
    for (int tick = 0; tick < 3; ++tick) {
        plat::AdvanceTime(1100);
        w.Process();
    }
    float bx = 0, bz = 0;
    source->BorderPoint(w.m_player->m_pos.x, w.m_player->m_pos.z, &bx, &bz);
    EXPECT_TRUE(std::isfinite(bx) && std::isfinite(bz));
}
