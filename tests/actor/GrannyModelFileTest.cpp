// 3D actors on the built-in Granny run time, from model files our own writer makes: the model a
// job names comes into the world, plays the animation of its action from the animation cache's
// files, is drawn in the pose of its clock, falls back from its attack to its stand, and leaves a
// corpse playing its dead animation.
#include "3dlib/Matrix.h"
#include "3dlib/Renderer.h"
#include "GameActorFixture.h"
#include "GrannyObjects.h"
#include "actor/GrannyActor.h"
#include "common/GrannyWriter.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "res/GrannyModelRes.h"
#include "res/ResMgr.h"
#include "state/GameStateJobs.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Slots 0 to 4 of the animation cache; the model's id is 2 ("_2"), whose stand animation is
// found through the job name of job 1324.
const char* const kFigureFiles[] = {"model/3dmob/ironwalker_2.gr2", "model/3dmob_bone/2_move.gr2",
                                    "model/3dmob_bone/2_attack.gr2", "model/3dmob_bone/2_dead.gr2",
                                    "model/3dmob_bone/2_damage.gr2"};
const char* const kFigureAnimations[] = {"stand", "move", "attack", "dead", "damage"};
constexpr int kFigureJob = 1300;

class GrannyModelFileTest : public actor_test::GameActorTest {
  protected:
    void SetUp() override {
        GameActorTest::SetUp();
        for (int s = 0; s < 5; ++s) {
            const std::vector<uint8_t> bytes =
                velgr::Write(velgr::Figure("ironwalker", kFigureAnimations[s]));
            folder.Write(std::string("data/") + kFigureFiles[s], std::string(bytes.begin(), bytes.end()));
        }
        g_grannyAnimCache.SetJobNameSource([](int job) { return job == 1324 ? "ironwalker_2.gr2" : ""; });
        saved = g_jobState.m_jobNames;
        g_jobState.m_jobNames.assign(1400, "MOSSLING");
        g_jobState.m_jobNames[kFigureJob] = "ironwalker_2.gr2";
    }
    void TearDown() override {
        actor_test::DeleteGrannyObjects(*world);
        InstanceCResMgr().UnloadAll();
        g_grannyAnimCache.Clear();
        g_grannyAnimCache.SetJobNameSource(nullptr);
        g_jobState.m_jobNames = saved;
        g_renderer->ResetLists();
        GameActorTest::TearDown();
    }
    /// The actor the game mode makes for the job, looked up as the actor entry does.
    C3dGrannyGameActor* Enter() {
        CGameMode* mode = CurrentGameMode();
        auto* a = mode ? dynamic_cast<C3dGrannyGameActor*>(mode->CreateNpcActor(kFigureJob)) : nullptr;
        if (!a)
            return nullptr;
        a->m_gid = 5001;
        a->SetJobLook(kFigureJob, 0, 0);
        a->m_pos = {10, 0, 20};
        a->m_modelYaw = 30;
        return a;
    }
    /// Where a point of the model lands on the screen: turned upright by 180 degrees, by the yaw,
    /// placed 2 units off its position, seen from 200 units.
    static TLVertex Expected(const vector3d& model) {
        CMatrix rx, ry, at, m1, m2, all, view;
        rx.MakeXRotation(180.0f * 3.141592f / 180.0f);
        ry.MakeYRotation((30.0f + 180.0f) * 3.141592f / 180.0f);
        at.MakeTranslate(10 - 2, 0, 20 - 2);
        view.MakeTranslate(0, 0, 200);
        m1.Multiply(rx, ry);
        m2.Multiply(m1, at);
        all.Multiply(m2, view);
        TLVertex want;
        g_renderer->ProjectVertex(all.Transform(model), CMatrix::Identity(), &want);
        return want;
    }
    static void Draw(C3dGrannyGameActor& a) {
        CMatrix view;
        view.MakeTranslate(0, 0, 200);
        g_renderer->ResetLists();
        a.Render(view);
    }
    std::vector<std::string> saved;
};

TEST_F(GrannyModelFileTest, AModelOfOurToolsIsDrawnInThePoseOfItsStandAnimation) {
    C3dGrannyGameActor* a = Enter();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->m_model, nullptr) << "the file reads";
    ASSERT_EQ(a->m_model->GetMeshCount(), 2);
    EXPECT_EQ(a->m_model->GetTriangleCount(0), 2);
    EXPECT_NE(a->m_model->GetRigidVertices(0), nullptr);
    EXPECT_EQ(a->m_model->GetRigidVertices(1), nullptr) << "the cape is skinned";
    a->SetAction(0, 0, 0);
    ASSERT_NE(a->m_controls[0], nullptr) << "the stand animation of the cache's file";
    // The clock runs at twice the time: a quarter second is half the animation.
    const struct {
        uint32_t ms;
        float rise, degrees;
    } steps[] = {{0, 0, 0}, {250, 5, 45}};
    for (const auto& [ms, rise, degrees] : steps) {
        SCOPED_TRACE(ms);
        plat::AdvanceTime(ms);
        Draw(*a);
        const RPVertices& body = a->m_meshes.rps[0];
        const RPVertices& cape = a->m_meshes.rps[1];
        ASSERT_EQ(body.numVerts, 6);
        ASSERT_EQ(cape.numVerts, 3);
        EXPECT_NE(body.tex, nullptr) << "the file's own texture";
        // The body's far corner (4, 4) rises with the root; the cape's top rides the turning arm.
        const TLVertex corner = Expected({4, 4 + rise, 0});
        EXPECT_NEAR(body.verts[5].x, corner.x, 0.01f);
        EXPECT_NEAR(body.verts[5].y, corner.y, 0.01f);
        const float turn = degrees * 3.14159265f / 180.0f;
        const TLVertex top = Expected({-5 * std::sin(turn), 10 + rise + 5 * std::cos(turn), 0});
        EXPECT_NEAR(cape.verts[2].x, top.x, 0.01f);
        EXPECT_NEAR(cape.verts[2].y, top.y, 0.01f);
    }
}

TEST_F(GrannyModelFileTest, TheAttackPlaysOnceAndFallsBackToTheStandLoop) {
    C3dGrannyGameActor* a = Enter();
    ASSERT_NE(a, nullptr);
    a->SetAction(80, 0, 1);
    ASSERT_EQ(a->m_animIndex, 2);
    ASSERT_NE(a->m_controls[2], nullptr);
    plat::AdvanceTime(400);
    Draw(*a);
    EXPECT_EQ(a->m_animIndex, 2) << "0.8 of its second played";
    plat::AdvanceTime(200);
    Draw(*a);
    EXPECT_EQ(a->m_animIndex, 0) << "played out: the stand loop";
    EXPECT_NE(a->m_controls[0], nullptr);
}

TEST_F(GrannyModelFileTest, TheDeadLeaveACorpsePlayingTheirDeadAnimation) {
    C3dGrannyGameActor* a = Enter();
    ASSERT_NE(a, nullptr);
    a->MakeCorpse();
    CGrannyCorpse3d* corpse = actor_test::GrannyCorpse(*world);
    ASSERT_NE(corpse, nullptr);
    ASSERT_NE(corpse->m_control, nullptr) << "the cache's dead animation";
    plat::AdvanceTime(250);
    CMatrix view;
    view.MakeTranslate(0, 0, 200);
    g_renderer->ResetLists();
    corpse->Render(view);
    EXPECT_GT(plat::granny::Current().GetControlDurationLeft(corpse->m_control), 0.0f);
    plat::AdvanceTime(500);
    corpse->Render(view);
    EXPECT_LE(plat::granny::Current().GetControlDurationLeft(corpse->m_control), 0.0f) << "played once";
}

} // namespace
