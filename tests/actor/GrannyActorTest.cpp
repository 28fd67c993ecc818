// 3D actors on the fake Granny run time: the animation each action plays, the attack's fall back
// to the stand loop, the model turning toward the facing, the corpse fading out, and models with
// more meshes (or fewer vertices) than the fixed counts assumed.
#include "FakeGranny.h"
#include "GameActorFixture.h"
#include "GrannyObjects.h"
#include "actor/GrannyActor.h"
#include "mode/game/GameMode.h"
#include "res/GrannyModelRes.h"
#include "res/ResMgr.h"
#include "state/GameStateJobs.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

using vel::test::FakeMesh;
using vel::test::FakeModelFile;
using vel::test::FakeRuntime;

// Slots 0 to 4 of the animation cache; the model's id is 2 ("_2"), whose stand animation is
// found through the job name of job 1324.
const char* const kSlotFiles[] = {"model/3dmob/ironwalker_2.gr2", "model/3dmob_bone/2_move.gr2",
                                  "model/3dmob_bone/2_attack.gr2", "model/3dmob_bone/2_dead.gr2",
                                  "model/3dmob_bone/2_damage.gr2"};

class GrannyActorTest : public actor_test::GameActorTest {
  protected:
    void SetUp() override {
        GameActorTest::SetUp();
        gr::SetRuntime(&fake);
        for (int s = 0; s < 5; ++s) {
            const std::string key = "slot" + std::to_string(s);
            fake.infos[key] = &slots[static_cast<size_t>(s)].info;
            folder.Write(std::string("data/") + kSlotFiles[s], "FAKE:" + key);
        }
        g_grannyAnimCache.SetJobNameSource([](int job) { return job == 1324 ? "ironwalker_2.gr2" : ""; });
    }
    void TearDown() override {
        actors.clear();
        // The world's own objects made here hold model handles that must go before the count.
        actor_test::DeleteGrannyObjects(*world);
        InstanceCResMgr().UnloadAll();
        g_grannyAnimCache.Clear();
        g_grannyAnimCache.SetJobNameSource(nullptr);
        EXPECT_EQ(fake.alive, 0) << "handles left";
        gr::SetRuntime(nullptr);
        GameActorTest::TearDown();
    }

    /// A 3D actor of a job with the model "ironwalker_2.gr2", looked up and placed at the origin.
    C3dGrannyGameActor* Make(int job) {
        actors.push_back(std::make_unique<C3dGrannyGameActor>("ironwalker_2.gr2"));
        C3dGrannyGameActor* a = actors.back().get();
        a->m_gid = 5000 + static_cast<int>(actors.size());
        a->SetJobLook(job, 0, 0);
        return a;
    }
    const gr::Animation* Playing(const C3dGrannyGameActor& a) const {
        const gr::Control* c = a.m_controls[static_cast<size_t>(a.m_animIndex)];
        return c ? c->animation : nullptr;
    }
    const gr::Animation* Slot(int s) const { return &slots[static_cast<size_t>(s)].anim; }

    FakeRuntime fake;
    std::array<FakeModelFile, 5> slots;
    std::vector<std::unique_ptr<C3dGrannyGameActor>> actors;
};

TEST_F(GrannyActorTest, EachActionPlaysItsAnimationOnceOrForEver) {
    C3dGrannyGameActor* a = Make(1300);
    ASSERT_NE(a->m_model, nullptr);
    struct Case {
        int action, playMode, index, loops;
    } cases[] = {{0, 0, 0, 0},  {8, 0, 1, 0},  {80, 1, 2, 1},  {88, 1, 2, 1}, {64, 1, 3, 1},
                 {48, 1, 4, 1}, {24, 0, 5, 0}, {32, 1, 11, 1}, {40, 1, 12, 1}, {17, 1, 0, 1}};
    for (const Case& c : cases) {
        a->SetAction(c.action, 0, c.playMode);
        EXPECT_EQ(a->m_animIndex, c.index) << c.action;
        EXPECT_EQ(a->m_stateId, c.index) << c.action;
        EXPECT_FLOAT_EQ(a->m_animTime, 0.0f);
        // The model has animations for slots 0 to 4 only; the previous control is always freed.
        const gr::Control* played = a->m_controls[static_cast<size_t>(c.index)];
        if (c.index <= 4) {
            ASSERT_NE(played, nullptr) << c.action;
            EXPECT_EQ(played->animation, Slot(c.index)) << c.action;
            EXPECT_EQ(played->loops, c.loops) << c.action;
            EXPECT_EQ(fake.controls.size(), 1u) << c.action;
        } else {
            EXPECT_EQ(played, nullptr) << c.action;
            EXPECT_TRUE(fake.controls.empty()) << c.action;
        }
    }
}

TEST_F(GrannyActorTest, AHitEndsAtTheNextTickAndAnAttackLastsWhileItsAnimationFallsBack) {
    C3dGrannyGameActor* a = Make(1300);
    a->m_slideTargetX = a->m_pos.x;
    a->m_slideTargetZ = a->m_pos.z;
    a->SetState(ACTOR_HIT, 0);
    EXPECT_EQ(a->m_stateId, ACTOR_HIT);
    a->OnProcess();
    EXPECT_EQ(a->m_stateId, ACTOR_STAND);

    a->SetState(ACTOR_ATTACK, 0);
    ASSERT_EQ(a->m_stateId, ACTOR_ATTACK);
    a->SetAction(88, 0, 1); // the attack animation, as the attack's base action would play it
    a->m_stateId = ACTOR_ATTACK;
    for (int tick = 0; tick < 5; ++tick) {
        plat::AdvanceTime(16);
        a->OnProcess();
        a->Render(CMatrix());
    }
    EXPECT_EQ(a->m_stateId, ACTOR_ATTACK);
    EXPECT_EQ(Playing(*a), Slot(2));
    // Two frames 16 ms apart advance the model clock by 32 ms, doubled.
    EXPECT_NEAR(a->m_animTime, 5 * 0.032f, 1e-5f);

    a->m_controls[2]->durationLeft = 0.0f;
    a->Render(CMatrix());
    EXPECT_EQ(a->m_animIndex, 0);
    EXPECT_EQ(Playing(*a), Slot(0));
    EXPECT_EQ(a->m_controls[0]->loops, 0);
    EXPECT_EQ(a->m_stateId, ACTOR_ATTACK);
}

TEST_F(GrannyActorTest, AFastAttackRunsTheClockFasterAndEndsTheSpeedUp) {
    C3dGrannyGameActor* a = Make(1300);
    a->SetAction(88, 0, 1);
    a->m_stateId = ACTOR_ATTACK;
    a->m_attackMotionSpeed = 0.5f;
    plat::AdvanceTime(100);
    a->ProcessMotion();
    EXPECT_NEAR(a->m_animTime, 0.1f * 2 / 0.5f, 1e-5f);
    EXPECT_EQ(a->m_isMotionFinished, 0);
    a->m_controls[2]->durationLeft = -0.01f;
    a->ProcessMotion();
    EXPECT_FLOAT_EQ(a->m_attackMotionSpeed, 1.0f);
    EXPECT_EQ(a->m_animIndex, 0);
}

TEST_F(GrannyActorTest, TheModelTurnsSixDegreesATickTowardItsFacing) {
    struct Case {
        float rotation, startYaw;
        int ticks;
        float yaw;
    } cases[] = {
        {90, 0, 1, 6},     // a difference of 270 turns the longer-looking way round, by +6
        {90, 0, 15, 90},   // and stops exactly on the facing
        {90, 0, 40, 90},   //
        {90, 100, 10, 100}, // within 12 degrees: no turn
        {90, 150, 1, 144}, // a difference of 60 turns back
        {90, 150, 10, 102}, // and stops 12 short: within 12 degrees
        {0, 170, 2, 182},  // a negative difference goes up and overshoots by less than 12
        {450, 0, 1, 6},    // a rotation past 360 is taken mod 360 (facing 90)
        {90, -30, 1, 336}, // a negative yaw is brought into 0..360 before the turn
    };
    for (const Case& c : cases) {
        C3dGrannyGameActor* a = Make(1300);
        a->m_rotation = c.rotation;
        a->OnProcess();
        EXPECT_FLOAT_EQ(a->m_modelYaw, 180.0f - std::fmod(c.rotation, 360.0f)) << c.rotation;
        EXPECT_EQ(a->m_isFirstProcess, 0);
        a->m_modelYaw = c.startYaw;
        for (int t = 0; t < c.ticks; ++t)
            a->OnProcess();
        EXPECT_FLOAT_EQ(a->m_modelYaw, c.yaw) << c.rotation << " from " << c.startYaw;
    }
}

TEST_F(GrannyActorTest, ModelKindsByJob) {
    struct Case {
        int job, kind;
        float extent;
    } cases[] = {{1181, 1, 30}, {1284, 1, 30}, {722, 2, 10}, {1300, 0, 10}};
    for (const Case& c : cases) {
        InstanceCResMgr().UnloadAll();
        C3dGrannyGameActor* a = Make(c.job);
        EXPECT_EQ(a->m_modelKind, c.kind) << c.job;
        ASSERT_NE(a->m_model, nullptr);
        EXPECT_FLOAT_EQ(a->m_model->m_boundWidth, c.extent) << c.job;
        EXPECT_FLOAT_EQ(a->m_model->m_boundHeight, c.extent) << c.job;
    }
}

TEST_F(GrannyActorTest, TheDeadLeaveACorpseThatFadesAndGoes) {
    C3dGrannyGameActor* a = Make(1300);
    a->m_pos = {3, -1, 4};
    a->m_modelYaw = 77;
    a->MakeCorpse();
    CGrannyCorpse3d* corpse = actor_test::GrannyCorpse(*world);
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->m_modelName, "ironwalker_2.gr2");
    EXPECT_FLOAT_EQ(corpse->m_pos.x, 3);
    EXPECT_FLOAT_EQ(corpse->m_pos.z, 4);
    EXPECT_FLOAT_EQ(corpse->m_yaw, 77);
    ASSERT_NE(corpse->m_control, nullptr);
    EXPECT_EQ(corpse->m_control->animation, Slot(3));
    EXPECT_EQ(corpse->m_control->loops, 1);

    // Alpha before each tick's draw, at chosen ticks.
    const std::pair<int, int> alphaAt[] = {{1, 255}, {356, 255}, {357, 244}, {480, 121}, {601, 0}};
    int tick = 0;
    for (const auto& [t, alpha] : alphaAt) {
        for (; tick < t; ++tick)
            ASSERT_TRUE(corpse->OnProcess()) << tick;
        EXPECT_EQ(corpse->m_alpha, alpha) << t;
    }
    EXPECT_FALSE(corpse->OnProcess()); // the 602nd tick
}

TEST_F(GrannyActorTest, AJobNamedAfterAModelComesIntoTheWorldAs3d) {
    const std::vector<std::string> saved = g_jobState.m_jobNames;
    g_jobState.m_jobNames.assign(1400, "MOSSLING");
    g_jobState.m_jobNames[1300] = "ironwalker_2.gr2";
    CGameMode* mode = CurrentGameMode();
    ASSERT_NE(mode, nullptr);
    auto* model = dynamic_cast<C3dGrannyGameActor*>(mode->CreateNpcActor(1300));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->m_modelName, "ironwalker_2.gr2");
    EXPECT_NE(std::find(world->m_actorList.begin(), world->m_actorList.end(), model), world->m_actorList.end());
    CGameActor* sprite = mode->CreateNpcActor(1301);
    EXPECT_NE(sprite, nullptr);
    EXPECT_EQ(dynamic_cast<C3dGrannyGameActor*>(sprite), nullptr);
    g_jobState.m_jobNames = saved;
}

TEST_F(GrannyActorTest, ModelsStandUpBy90Or180DegreesAndAreLitByTheSun) {
    folder.Write("data/model/3dmob/ironwalker90_2.gr2", "FAKE:slot0");
    // The map's own light (here the opposite of the sun) shades its ground and models, not the
    // 3D actors.
    const vector3d savedLight = g_lightDir;
    g_lightDir = {0, 1, 0};
    struct Case {
        const char* model;
        float turn;
    } cases[] = {{"ironwalker_2.gr2", 180.0f}, {"ironwalker90_2.gr2", 90.0f}};
    for (const Case& c : cases) {
        C3dGrannyGameActor a(c.model);
        a.m_gid = 5100;
        a.SetJobLook(1300, 0, 0);
        a.m_pos = {10, 0, 20};
        a.m_modelYaw = 30;
        CMatrix view;
        view.MakeTranslate(0, 0, 200);
        a.Render(view);
        // Mesh 0 is rigid and textured; its bone moves it by (1, 2, 3); its second corner is
        // vertex 1 at (1, 0, 0), with the normal straight up.
        const RPVertices& rp = a.m_meshes.rps[0];
        ASSERT_EQ(rp.numVerts, 6) << c.model;
        CMatrix rx, ry, at, m1, m2, all;
        rx.MakeXRotation(c.turn * 3.141592f / 180.0f);
        ry.MakeYRotation((30.0f + 180.0f) * 3.141592f / 180.0f);
        at.MakeTranslate(10 - 2, 0, 20 - 2);
        m1.Multiply(rx, ry);
        m2.Multiply(m1, at);
        all.Multiply(m2, view);
        TLVertex want;
        g_renderer->ProjectVertex(all.Transform(vector3d{2, 2, 3}), CMatrix::Identity(), &want);
        EXPECT_NEAR(rp.verts[1].x, want.x, 0.01f) << c.model;
        EXPECT_NEAR(rp.verts[1].y, want.y, 0.01f) << c.model;
        // The sun stands above the world (y grows downward), so a camera that is not turned
        // sees the light along -y: the normal (0, 1, 0) faces away and gets the 127 floor.
        EXPECT_EQ(rp.verts[1].diffuse, 0xFF7F7F7Fu) << c.model;
        // The hair mesh has no texture and is not drawn.
        EXPECT_EQ(a.m_meshes.rps[1].numVerts, 0) << c.model;
    }
    // The sun's direction is taken back through the camera: a camera turned about x by t
    // leaves -cos t of it along the normal, which gives int(128 n + 127) in every channel.
    struct Light {
        float cameraTurn;
        uint32_t diffuse;
    } lights[] = {{0.0f, 0xFF7F7F7Fu}, {90.0f, 0xFF7F7F7Fu}, {135.0f, 0xFFD9D9D9u}, {180.0f, 0xFFFFFFFFu}};
    for (const Light& l : lights) {
        C3dGrannyGameActor a("ironwalker_2.gr2");
        a.m_gid = 5101;
        a.SetJobLook(1300, 0, 0);
        a.m_pos = {0, 0, 20};
        CMatrix turn, back, view;
        turn.MakeXRotation(l.cameraTurn * 3.141592f / 180.0f);
        back.MakeTranslate(0, 0, 200);
        view.Multiply(turn, back);
        a.Render(view);
        ASSERT_EQ(a.m_meshes.rps[0].numVerts, 6) << l.cameraTurn;
        EXPECT_EQ(a.m_meshes.rps[0].verts[1].diffuse, l.diffuse) << l.cameraTurn;
    }
    g_lightDir = savedLight;
    g_renderer->ResetLists();
}

TEST_F(GrannyActorTest, TheGuildFlagAsksForAMissingEmblemAndWearsItOnItsSecondMesh) {
    std::vector<std::array<intptr_t, 4>> sent;
    CGameMode::s_onMsg = [&sent](int m, intptr_t a, intptr_t b, intptr_t c) { sent.push_back({m, a, b, c}); };
    C3dGrannyGameActor flag("ironwalker_2.gr2");
    flag.m_gid = 5200;
    flag.m_guildId = 77;
    flag.m_emblemVersion = 3;
    flag.SetJobLook(722, 0, 0);
    CGameMode::s_onMsg = nullptr;
    EXPECT_NE(std::find(sent.begin(), sent.end(), std::array<intptr_t, 4>{108, 77, 0, 0}), sent.end());
    flag.m_pos = {0, 0, 30};
    flag.Render(CMatrix());
    ASSERT_NE(flag.m_emblemTex, nullptr);
    // The hair mesh has no texture of its own: on the flag it is drawn with the emblem.
    EXPECT_EQ(flag.m_meshes.rps[1].tex, flag.m_emblemTex);
    EXPECT_EQ(flag.m_meshes.rps[1].numVerts, 6);
    g_renderer->ResetLists();
}

// A model of 33 meshes, each one triangle; mesh 28 has `mesh28Vertices` vertices.
struct ManyMeshes {
    gr::Texture tex{"skin.tga", gr::kColourMapTextureType, 2, 2, 1};
    gr::Texture* textures[1] = {&tex};
    gr::Skeleton skeleton{"root", 2};
    gr::Skeleton* skeletons[1] = {&skeleton};
    gr::Material mat{&tex};
    gr::Material* materials[1] = {&mat};
    std::vector<FakeMesh> meshes;
    std::vector<gr::Mesh*> list;
    gr::Model model{"many", &skeleton, 0, nullptr};
    gr::Model* models[1] = {&model};
    gr::FileInfo info;

    explicit ManyMeshes(int mesh28Vertices) : meshes(33) {
        for (size_t i = 0; i < meshes.size(); ++i) {
            FakeMesh& m = meshes[i];
            m.name = "part";
            m.materialBindingCount = 1;
            m.materials = materials;
            m.indices = {0, 1, 2};
            m.groups = {{0, 0, 1}};
            if (i == 28) {
                m.vertexCount = mesh28Vertices;
                m.indices = {0, 1, static_cast<uint16_t>(mesh28Vertices - 1)};
            }
            list.push_back(&m);
        }
        model.meshBindingCount = static_cast<int>(list.size());
        model.meshes = list.data();
        info = {1, textures, 1, skeletons, 1, models, 0, nullptr};
    }
};

TEST_F(GrannyActorTest, EveryMeshOfALargeModelIsDrawnAndTheSparksNeedTheirVertex) {
    for (int vertices : {4, 80}) {
        InstanceCResMgr().UnloadAll();
        ManyMeshes many(vertices);
        fake.infos["slot0"] = &many.info;
        C3dGrannyGameActor* a = Make(1181);
        ASSERT_NE(a->m_model, nullptr);
        ASSERT_EQ(a->m_model->GetMeshCount(), 33);
        a->OnProcess();
        a->Render(CMatrix());
        ASSERT_EQ(a->m_meshes.rps.size(), 33u);
        for (const RPVertices& rp : a->m_meshes.rps)
            EXPECT_EQ(rp.numVerts, 3);
        // Vertex 64 of mesh 28 carries effect 373 only when the mesh has it.
        EXPECT_EQ(a->HasEffect(373), vertices > 64) << vertices;
        actors.clear();
        g_renderer->ResetLists();
    }
}

} // namespace
