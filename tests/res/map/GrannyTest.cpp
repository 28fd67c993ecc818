/*
 * Runs the .gr2 model resource and the animation cache against a fake run time instead of the real
 * one. Test files hold the text FAKE: and a key, and the fake looks that key up in its infos table
 * to find prepared model data. Models are loaded through the resource manager or directly,
 * animations through the global cache by model id and slot. The tests compare what comes back, the
 * message boxes shown and the fake's own records of reads, clocks and frees. Tests that alter the
 * prepared data do so before loading.
 */
#include "3dlib/Matrix.h"
#include "3dlib/Renderer.h"
#include "FakeGranny.h"
#include "MapFixture.h"
#include "res/GrannyModelRes.h"

#include <cstring>
#include <map>
#include <memory>

namespace {

using vel::test::FakeMesh;
using vel::test::FakeModelFile;
using vel::test::FakeRuntime;

class GrannyTest : public MapTest {
  protected:
    // Installs the fake and registers file.info under the key flag. The table keeps a pointer, so
    // a test that edits file before LoadFlag changes what gets loaded.
    void SetUp() override {
        MapTest::SetUp();
        gr::SetRuntime(&fake);
        fake.infos["flag"] = &file.info;
    }
    // The order matters: models and animations must be released while the fake is still installed,
    // because its count of live handles is checked next. The job name source is reset because a
    // test installs a lambda that refers to one of its local variables.
    void TearDown() override {
        InstanceCResMgr().UnloadAll();
        g_grannyAnimCache.Clear();
        g_grannyAnimCache.SetJobNameSource(nullptr);
        EXPECT_EQ(fake.alive, 0) << "handles left";
        gr::SetRuntime(nullptr);
        MapTest::TearDown();
    }
    void PutFake(const std::string& rel, const std::string& key) {
        folder.Write("data/" + rel, "FAKE:" + key);
    }
    // The resource manager owns the returned model, so callers don't delete it. The result is null
    // when the load fails or gives another resource type.
    C3dGrannyModelRes* LoadFlag() {
        PutFake("model/3dmob/guildflag90_1.gr2", "flag");
        return dynamic_cast<C3dGrannyModelRes*>(InstanceCResMgr().Get("guildflag90_1.gr2"));
    }

    FakeRuntime fake;
    FakeModelFile file;
};

TEST_F(GrannyTest, TheBuiltInRunTimeRefusesAFileOfAnotherLayoutAndTheModelIsNotDrawn) {
    // A null run time selects the built-in one, which can't read these bytes. The model load shows
    // a box, whereas the animation load below fails silently.
    gr::SetRuntime(nullptr);
    folder.Write("data/model/3dmob/guildflag90_1.gr2", "bytes of a real file");
    EXPECT_EQ(InstanceCResMgr().Get("guildflag90_1.gr2"), nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"Unable to load file .gr2 (C3dGrannyModelRes :: Load)"});
    boxes.clear();
    EXPECT_FALSE(g_grannyAnimCache.Load("model\\3dmob\\guildflag90_1.gr2", 5, 0));
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(5, 0), nullptr);
    EXPECT_TRUE(boxes.empty());
    // Puts the fake back so that TearDown releases things through the run time that SetUp
    // installed.
    gr::SetRuntime(&fake);
}

// The id is the number after the first underscore, cut to four digits: mob_123456 gives 1234, and
// the 90 in guildflag90_1 is ignored. In a_b_7 the text after the first underscore is no number,
// which counts as success with id 0. A name without an underscore has no id.
TEST_F(GrannyTest, ModelIdsComeFromTheFirstUnderscore) {
    struct Case {
        const char* name;
        bool ok;
        int id;
    } cases[] = {{"model\\3dmob\\guildflag90_1.gr2", true, 1},
                 {"model\\3dmob\\mob_123456.gr2", true, 1234},
                 {"model\\3dmob\\a_b_7.gr2", true, 0},
                 {"model\\3dmob\\plain.gr2", false, 0}};
    for (const Case& c : cases) {
        int id = -1;
        EXPECT_EQ(C3dGrannyModelRes::ModelIdFromName(c.name, &id), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.name;
        }
    }
    PutFake("model/3dmob/plain.gr2", "flag");
    EXPECT_EQ(InstanceCResMgr().Get("plain.gr2"), nullptr);
    EXPECT_TRUE(boxes.empty());
    // A name without an id is turned down before the run time reads the file, and without a box.
    EXPECT_TRUE(fake.reads.empty());
}

TEST_F(GrannyTest, LoadBuildsTexturesMeshesAndPoses) {
    C3dGrannyModelRes* r = LoadFlag();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_modelId, 1);
    EXPECT_EQ(r->m_animCache, &g_grannyAnimCache);
    EXPECT_EQ(r->m_fileName, "model\\3dmob\\guildflag90_1.gr2");
    EXPECT_FLOAT_EQ(r->m_distance, 1920.0f);
    EXPECT_FLOAT_EQ(r->m_boundWidth, 10.0f);
    EXPECT_EQ(r->m_modelCount, 1);
    EXPECT_EQ(r->m_boneCount, 3);
    // Five vertices of 32 bytes: the room the deformable mesh needs, which the caller has to
    // provide.
    EXPECT_EQ(r->m_deformSize, 5 * 32);
    EXPECT_EQ(r->m_deformMode, 4);
    EXPECT_EQ(r->GetSkeleton(), &file.skeleton);
    ASSERT_EQ(r->GetMeshCount(), 3);
    EXPECT_EQ(r->GetTriangleCount(0), 2);
    EXPECT_EQ(r->GetTriangleCount(2), 1);
    // There are meshes 0 to 2; an index past them counts zero triangles instead of failing.
    EXPECT_EQ(r->GetTriangleCount(3), 0);
    ASSERT_NE(r->GetRigidVertices(0), nullptr);
    EXPECT_FLOAT_EQ(r->GetRigidVertices(0)[3].position[0], 3.0f);
    // Mesh 2 is deformed by bones, so it has no fixed vertices to hand out.
    EXPECT_EQ(r->GetRigidVertices(2), nullptr);
    ASSERT_EQ(r->m_textures.size(), 2u);
    ASSERT_NE(r->m_textures[0].tex, nullptr);
    EXPECT_EQ(r->m_textures[0].tex->m_w > 0, true);
    // A texture that isn't a single image keeps its entry and file name but gets no picture. Code
    // that draws must cope with a null tex, since the load still succeeds.
    EXPECT_EQ(r->m_textures[1].tex, nullptr);
    EXPECT_STREQ(r->m_textures[1].fileName, "multi.tga");
    EXPECT_EQ(fake.freedSections, (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "This sample only works with single-image : ColorMapTextureType textures"});
}

TEST_F(GrannyTest, GetMeshGivesTextureVerticesAndMatrices) {
    C3dGrannyModelRes* r = LoadFlag();
    ASSERT_NE(r, nullptr);
    CGrannyHairPivot pivot;
    // The model writes to the caller's record through this pointer: FindHairPivot sets the mesh
    // index, and a later GetMesh of that mesh sets the matrix. The record must therefore outlive
    // those calls.
    r->SetHairPivot(&pivot);
    EXPECT_TRUE(r->FindHairPivot());
    EXPECT_EQ(pivot.meshIndex, 1);
    CTexture* tex = nullptr;
    const uint16_t* idx = nullptr;
    int tris = 0;
    float m[12];
    const gr::PNT332Vertex* v = r->GetMesh(0, &tex, &idx, &tris, m, nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(tex, r->m_textures[0].tex);
    EXPECT_EQ(tris, 2);
    EXPECT_EQ(idx[5], 3);
    // Bone 1 of the pose: translation (1, 2, 3).
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    EXPECT_FLOAT_EQ(m[9], 1.0f);
    EXPECT_FLOAT_EQ(m[11], 3.0f);
    // The hair pivot mesh (material 0 has no texture) copies its matrix into the record.
    ASSERT_NE(r->GetMesh(1, &tex, &idx, &tris, m, nullptr), nullptr);
    EXPECT_EQ(tex, nullptr);
    EXPECT_FLOAT_EQ(pivot.matrix[10], 2.0f);
    // The deformable cape needs the caller's buffer, large enough.
    EXPECT_EQ(r->GetMesh(2, &tex, &idx, &tris, m, nullptr), nullptr);
    // The mesh has five vertices, so a buffer of four must be refused rather than overrun.
    std::vector<gr::PNT332Vertex> small(4), buffer(5);
    r->SetDeformBuffer(small.data(), small.size() * sizeof(gr::PNT332Vertex));
    EXPECT_EQ(r->GetMesh(2, &tex, &idx, &tris, m, nullptr), nullptr);
    r->SetDeformBuffer(buffer.data(), buffer.size() * sizeof(gr::PNT332Vertex));
    // The vertices come back in the caller's own buffer, so another deformable mesh fetched into
    // it would replace them.
    ASSERT_EQ(r->GetMesh(2, &tex, &idx, &tris, m, nullptr), buffer.data());
    EXPECT_FLOAT_EQ(buffer[4].position[1], 4.0f);
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    // The bones have already moved the deformed vertices, so the matrix carries no translation.
    // The rigid mesh 0 got 1 here; applying a bone matrix again would move the cape twice.
    EXPECT_FLOAT_EQ(m[9], 0.0f);
    EXPECT_EQ(r->GetMesh(3, &tex, &idx, &tris, m, nullptr), nullptr);
    EXPECT_EQ(r->GetMesh(-1, &tex, &idx, &tris, m, nullptr), nullptr);
}

TEST_F(GrannyTest, MeshProblemsAreReportedAndTheLoadGoesOn) {
    fake.deformersAvailable = false;
    // 30003 indices are 10001 triangles, enough to draw the last of the boxes expected below.
    file.body.indices.assign(30003, 0);
    C3dGrannyModelRes* r = LoadFlag();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "This sample only works with single-image : ColorMapTextureType textures",
                         "Granny didn't find a matching deformer for the vertex format used by mesh",
                         "too many vertex granny model!"}));
    CTexture* tex;
    const uint16_t* idx;
    int tris;
    float m[12];
    std::vector<gr::PNT332Vertex> buffer(5);
    r->SetDeformBuffer(buffer.data(), sizeof(gr::PNT332Vertex) * 5);
    // The buffer is large enough this time, so the null result comes from the missing deformer.
    EXPECT_EQ(r->GetMesh(2, &tex, &idx, &tris, m, nullptr), nullptr);
}

TEST_F(GrannyTest, IndicesPastTheVerticesAreMadeHarmless) {
    // Mesh 0 has four vertices, so index 9 points outside. The load must succeed and replace it;
    // the test requires an index below 4 without fixing which one.
    file.body.indices = {0, 1, 9};
    C3dGrannyModelRes* r = LoadFlag();
    ASSERT_NE(r, nullptr);
    CTexture* tex;
    const uint16_t* idx;
    int tris;
    float m[12];
    ASSERT_NE(r->GetMesh(0, &tex, &idx, &tris, m, nullptr), nullptr);
    EXPECT_LT(idx[2], 4);
}

// The rows fail at successive stages: the version check, reading the file, and getting its data,
// as the key unknown isn't in the fake's table. The models are local objects, so no resource
// cached by the manager can hide a second load.
TEST_F(GrannyTest, LoadFailuresShowTheirBoxes) {
    struct Case {
        const char* content;
        bool versions;
        const char* box;
    } cases[] = {
        {"FAKE:flag", false, "doesn't match the .h file used during compilation"},
        {"junk", true, "Unable to load file .gr2 (C3dGrannyModelRes :: Load)"},
        {"FAKE:unknown", true, "Unable to access file data .gr2"},
    };
    for (const Case& c : cases) {
        folder.Write("data/model/3dmob/m_2.gr2", c.content);
        fake.versionsMatch = c.versions;
        boxes.clear();
        C3dGrannyModelRes r;
        EXPECT_FALSE(r.Load("model\\3dmob\\m_2.gr2")) << c.box;
        EXPECT_EQ(boxes, std::vector<std::string>{c.box});
    }
    fake.versionsMatch = true;
    boxes.clear();
    C3dGrannyModelRes r;
    EXPECT_FALSE(r.Load("model\\3dmob\\none_2.gr2"));
    EXPECT_EQ(boxes, std::vector<std::string>{"Cannot find File : model\\3dmob\\none_2.gr2"});
}

TEST_F(GrannyTest, AnimationCacheByIdAndSlot) {
    // These five requests have no animation to find, because of the id or the slot, and must
    // return before any file is read.
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(1, 2), nullptr);
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(10, 0), nullptr);
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(0, 5), nullptr);
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(-1, 0), nullptr);
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(0, 99), nullptr);
    EXPECT_TRUE(fake.reads.empty());
    PutFake("model/3dmob_bone/2_dead.gr2", "flag");
    PutFake("model/3dmob_bone/1_move.gr2", "flag");
    // Slot 3 maps to the _dead file and slot 1 to the _move file, with the id in front: id 2 and
    // slot 3 give 2_dead.gr2.
    const gr::Animation* a = g_grannyAnimCache.GetAnimation(2, 3);
    EXPECT_EQ(a, &file.anim);
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(2, 3), a);
    // The model file, then the animation file of the same name: read once each, never again.
    EXPECT_EQ(fake.reads["flag"], 2);
    // Id 1 never loads, even with its file present.
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(1, 1), nullptr);
    EXPECT_EQ(fake.reads["flag"], 2);
    // Slot 0 asks the game for the job's name.
    std::vector<int> jobs;
    g_grannyAnimCache.SetJobNameSource([&jobs](int job) {
        jobs.push_back(job);
        return std::string("waystone.gr2");
    });
    PutFake("model/3dmob/waystone.gr2", "flag");
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(7, 0), &file.anim);
    // The source is asked once, with job 1286 for model id 7. The name it returns is looked up in
    // the model folder, not in 3dmob_bone.
    EXPECT_EQ(jobs, std::vector<int>{1286});
    // A file with two animations is refused.
    gr::Animation second{"second"};
    gr::Animation* two[2] = {&file.anim, &second};
    gr::FileInfo twoInfo = file.info;
    twoInfo.animationCount = 2;
    twoInfo.animations = two;
    fake.infos["two"] = &twoInfo;
    PutFake("model/3dmob_bone/3_move.gr2", "two");
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(3, 1), nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"This sample only supports single-animation files"});
}

TEST_F(GrannyTest, PlayStopAndPose) {
    C3dGrannyModelRes* r = LoadFlag();
    ASSERT_NE(r, nullptr);
    gr::ModelInstance* inst = r->m_modelSet->instance;
    // Model id 1 has no animations.
    EXPECT_EQ(r->PlayAnimation(0, inst, nullptr, 3), nullptr);
    // Changing the id on the loaded model redirects the cache lookup, so slot 2 now finds
    // 2_attack.gr2.
    r->m_modelId = 2;
    PutFake("model/3dmob_bone/2_attack.gr2", "flag");
    gr::Control* c = r->PlayAnimation(2, inst, nullptr, 3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->loops, 3);
    EXPECT_EQ(c->animation, &file.anim);
    c->active = false;
    // Passing an existing control restarts that control instead of making a new one. Its loop
    // count stays 3; the 9 is ignored.
    EXPECT_EQ(r->PlayAnimation(2, inst, c, 9), c);
    EXPECT_TRUE(c->active);
    EXPECT_EQ(c->loops, 3);
    // UpdatePose sets the clock of the instance, frees finished controls and returns the model's
    // own world pose, which the caller must not free.
    EXPECT_EQ(r->UpdatePose(1.25f, inst), r->m_modelSet->worldPose);
    EXPECT_EQ(fake.lastClock, std::vector<float>{1.25f});
    EXPECT_EQ(fake.completedFrees, 1);
    r->StopAnimation(c);
    r->StopAnimation(nullptr);
    C3dGrannyModelRes empty;
    // A model that was not loaded has no pose to return.
    EXPECT_EQ(empty.UpdatePose(1.0f, inst), nullptr);
}

TEST_F(GrannyTest, RebindFollowsTheOtherSkeleton) {
    C3dGrannyModelRes* r = LoadFlag();
    ASSERT_NE(r, nullptr);
    gr::Skeleton otherSkeleton{"other", 3};
    FakeModelFile other;
    other.model.skeleton = &otherSkeleton;
    fake.infos["other"] = &other.info;
    PutFake("model/3dmob/body_4.gr2", "other");
    auto* o = dynamic_cast<C3dGrannyModelRes*>(InstanceCResMgr().Get("body_4.gr2"));
    ASSERT_NE(o, nullptr);
    // Rebinding replaces the target skeleton of the bindings and keeps the source, so the meshes
    // of r can follow the pose of the other model.
    r->RebindMeshes(o);
    for (const CGrannyMeshEntry& e : r->m_modelSet->meshes) {
        EXPECT_EQ(e.binding->from, &file.skeleton);
        EXPECT_EQ(e.binding->to, &otherSkeleton);
    }
}

TEST_F(GrannyTest, ScreenRectangle) {
    CRenderer renderer;
    renderer.m_hpc = 100.0f;
    renderer.m_vpc = 100.0f;
    renderer.m_centerX = 320;
    renderer.m_centerY = 240;
    renderer.m_width = 640;
    renderer.m_height = 480;
    CRenderer* saved = g_renderer;
    // The global points to a local object until the end of the test. The loop uses EXPECT rather
    // than ASSERT, so a failure can't skip the line that restores it.
    g_renderer = &renderer;
    C3dGrannyModelRes r;
    CMatrix world, view;
    const vector3d eye{0, 0, -100};
    struct Case {
        float x, y, z;
        bool visible;
    } cases[] = {{0, 0, 50, true},        // in the middle
                 {5000, 5000, 50, false}, // wholly right of and below the screen
                 {0, 0, 0.01f, false},    // so near that it spans the screen: every edge outside
                 {-5000, 0, 50, true}};   // off to the left, but its top and bottom are inside
    for (const Case& c : cases) {
        world.MakeTranslate(c.x, c.y, c.z);
        CGrannyScreenBox box;
        EXPECT_EQ(r.GetScreenRect(&box, world, view, eye), c.visible) << c.x << " " << c.z;
        // rhw is filled in even when the box is not visible: depth 50 gives 0.02.
        EXPECT_FLOAT_EQ(box.rhw, 1.0f / c.z);
    }
    g_renderer = saved;
}

} // namespace
