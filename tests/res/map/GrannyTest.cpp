#include "3dlib/Matrix.h"
#include "3dlib/Renderer.h"
#include "MapFixture.h"
#include "res/GrannyModelRes.h"

#include <cstring>
#include <map>
#include <memory>

namespace gr = plat::granny;

// The run time's handles, as this test's fake makes them.
struct plat::granny::File {
    std::string key;
};
struct plat::granny::Material {
    const gr::Texture* texture = nullptr;
};
struct plat::granny::ModelInstance {
    const gr::Model* model = nullptr;
    float clock = 0;
};
struct plat::granny::WorldPose {
    int bones = 0;
    std::vector<float> composite;
};
struct plat::granny::LocalPose {
    int bones = 0;
};
struct plat::granny::MeshBinding {
    const gr::Mesh* mesh = nullptr;
    const gr::Skeleton* from = nullptr;
    const gr::Skeleton* to = nullptr;
};
struct plat::granny::MeshDeformer {};
struct plat::granny::Control {
    const gr::Animation* animation = nullptr;
    bool active = true;
    int loops = 0;
};

namespace {

struct FakeMesh : gr::Mesh {
    bool rigid = true;
    int vertexCount = 4;
    std::vector<uint16_t> indices;
    std::vector<gr::TriMaterialGroup> groups;
};

// A run time whose "files" are texts "FAKE:<key>" naming file infos the test put together.
class FakeRuntime : public gr::Runtime {
  public:
    std::map<std::string, gr::FileInfo*> infos;
    std::map<std::string, int> reads;
    bool versionsMatch = true;
    std::vector<int> freedSections;
    int alive = 0;
    std::vector<float> lastClock;
    int completedFrees = 0;

    bool VersionsMatch(int a, int b, int c, int d) override {
        return versionsMatch && a == 2 && b == 1 && !c && d == 5;
    }
    gr::File* ReadEntireFileFromMemory(int size, const void* bytes) override {
        std::string s(static_cast<const char*>(bytes), static_cast<size_t>(size));
        if (s.rfind("FAKE:", 0) != 0)
            return nullptr;
        ++reads[s.substr(5)];
        ++alive;
        return new gr::File{s.substr(5)};
    }
    gr::FileInfo* GetFileInfo(gr::File* f) override {
        auto it = infos.find(f->key);
        return it == infos.end() ? nullptr : it->second;
    }
    void FreeFileSection(gr::File*, int s) override { freedSections.push_back(s); }
    void FreeFile(gr::File* f) override { Free(f); }
    bool TextureHasAlpha(const gr::Texture* t) override {
        return std::strstr(t->fromFileName, "alpha") != nullptr;
    }
    bool CopyTextureImage(const gr::Texture*, int image, int mip, gr::PixelFormat, int w, int h, int stride,
                          void* pixels) override {
        EXPECT_EQ(image, 0);
        EXPECT_EQ(mip, 0);
        EXPECT_EQ(stride, w * 4);
        auto* p = static_cast<uint8_t*>(pixels);
        for (int i = 0; i < w * h; ++i) {
            p[i * 4 + 0] = 0x11;
            p[i * 4 + 1] = 0x22;
            p[i * 4 + 2] = 0x33;
            p[i * 4 + 3] = 0x44;
        }
        return true;
    }
    gr::ModelInstance* InstantiateModel(const gr::Model* m) override {
        ++alive;
        return new gr::ModelInstance{m, 0};
    }
    void FreeModelInstance(gr::ModelInstance* i) override { Free(i); }
    const gr::Skeleton* GetSourceSkeleton(const gr::ModelInstance* i) override { return i->model->skeleton; }
    gr::WorldPose* NewWorldPose(int bones) override {
        ++alive;
        auto* p = new gr::WorldPose{bones, std::vector<float>(static_cast<size_t>(bones) * 16, 0.0f)};
        for (int b = 0; b < bones; ++b) {
            float* m = p->composite.data() + b * 16;
            m[0] = m[5] = m[10] = m[15] = 1.0f;
            m[12] = static_cast<float>(b);
            m[13] = 2.0f * b;
            m[14] = 3.0f * b;
        }
        return p;
    }
    void FreeWorldPose(gr::WorldPose* p) override { Free(p); }
    gr::LocalPose* NewLocalPose(int bones) override {
        ++alive;
        return new gr::LocalPose{bones};
    }
    void FreeLocalPose(gr::LocalPose* p) override { Free(p); }
    gr::MeshBinding* NewMeshBinding(const gr::Mesh* m, const gr::Skeleton* from,
                                    const gr::Skeleton* to) override {
        ++alive;
        return new gr::MeshBinding{m, from, to};
    }
    void FreeMeshBinding(gr::MeshBinding* b) override { Free(b); }
    const int* GetMeshBindingToBoneIndices(const gr::MeshBinding*) override {
        static const int bones[] = {1, 0};
        return bones;
    }
    int GetMeshIndexCount(const gr::Mesh* m) override { return static_cast<int>(Fake(m)->indices.size()); }
    void CopyMeshIndices(const gr::Mesh* m, int bytes, void* dest) override {
        EXPECT_EQ(bytes, 2);
        std::memcpy(dest, Fake(m)->indices.data(), Fake(m)->indices.size() * 2);
    }
    int GetMeshVertexCount(const gr::Mesh* m) override { return Fake(m)->vertexCount; }
    bool MeshIsRigid(const gr::Mesh* m) override { return Fake(m)->rigid; }
    void CopyMeshVertices(const gr::Mesh* m, const gr::VertexType* t, void* dest) override {
        EXPECT_EQ(t, gr::PNT332VertexType());
        auto* v = static_cast<gr::PNT332Vertex*>(dest);
        for (int i = 0; i < Fake(m)->vertexCount; ++i)
            v[i] = {{static_cast<float>(i), 0, 0}, {0, 1, 0}, {0, 0}};
    }
    const gr::VertexType* GetMeshVertexType(const gr::Mesh*) override { return nullptr; }
    const void* GetMeshVertices(const gr::Mesh*) override { return this; }
    int GetMeshTriangleGroupCount(const gr::Mesh* m) override {
        return static_cast<int>(Fake(m)->groups.size());
    }
    const gr::TriMaterialGroup* GetMeshTriangleGroups(const gr::Mesh* m) override {
        return Fake(m)->groups.data();
    }
    gr::MeshDeformer* NewMeshDeformer(const gr::VertexType*, const gr::VertexType* to, int kind) override {
        EXPECT_EQ(to, gr::PNT332VertexType());
        EXPECT_EQ(kind, 2);
        if (!deformersAvailable)
            return nullptr;
        ++alive;
        return new gr::MeshDeformer;
    }
    void FreeMeshDeformer(gr::MeshDeformer* d) override { Free(d); }
    void DeformVertices(const gr::MeshDeformer*, const int*, const float*, int count, const void*,
                        void* dest) override {
        auto* v = static_cast<gr::PNT332Vertex*>(dest);
        for (int i = 0; i < count; ++i)
            v[i] = {{0, static_cast<float>(i), 0}, {0, 1, 0}, {0, 0}};
    }
    const gr::Texture* GetMaterialTextureByType(const gr::Material* m, int type) override {
        EXPECT_EQ(type, 2);
        return m->texture;
    }
    gr::Control* PlayControlledAnimation(float start, const gr::Animation* a, gr::ModelInstance*) override {
        EXPECT_EQ(start, 0.0f);
        ++alive;
        return new gr::Control{a, true, 0};
    }
    void SetControlLoopCount(gr::Control* c, int n) override { c->loops = n; }
    void SetControlActive(gr::Control* c, bool on) override { c->active = on; }
    void FreeControl(gr::Control* c) override { Free(c); }
    void SetModelClock(gr::ModelInstance* i, float s) override {
        i->clock = s;
        lastClock.push_back(s);
    }
    void SampleModelAnimations(gr::ModelInstance*, int first, int count, gr::LocalPose* p) override {
        EXPECT_EQ(first, 0);
        EXPECT_LE(count, p->bones);
    }
    void BuildWorldPose(const gr::Skeleton*, int, int count, const gr::LocalPose*, const float* offset,
                        gr::WorldPose* w) override {
        EXPECT_EQ(offset, nullptr);
        EXPECT_LE(count, w->bones);
    }
    void FreeCompletedModelControls(gr::ModelInstance*) override { ++completedFrees; }
    const float* GetWorldPoseComposite4x4Array(const gr::WorldPose* p) override {
        return p->composite.data();
    }
    const float* GetWorldPoseComposite4x4(const gr::WorldPose* p, int bone) override {
        return p->composite.data() + bone * 16;
    }

    bool deformersAvailable = true;

  private:
    static const FakeMesh* Fake(const gr::Mesh* m) { return static_cast<const FakeMesh*>(m); }
    template <class T> void Free(T* p) {
        if (p) {
            --alive;
            delete p;
        }
    }
};

// A guild-flag-like model: three meshes (rigid body, rigid hair pivot, deformable cape), two
// textures (one with two images, refused), one animation.
struct FakeModelFile {
    gr::Texture texA{"flag.tga", gr::kColourMapTextureType, 4, 2, 1};
    gr::Texture texB{"multi.tga", gr::kColourMapTextureType, 4, 4, 2};
    gr::Texture* textures[2] = {&texA, &texB};
    gr::Skeleton skeleton{"root", 3};
    gr::Skeleton* skeletons[1] = {&skeleton};
    gr::Material matA{&texA};
    gr::Material matNone{nullptr};
    gr::Material* materials[2] = {&matNone, &matA};
    FakeMesh body, hair, cape;
    gr::Mesh* meshes[3] = {&body, &hair, &cape};
    gr::Model model{"flag", &skeleton, 3, meshes};
    gr::Model* models[1] = {&model};
    gr::Animation anim{"wave"};
    gr::Animation* anims[1] = {&anim};
    gr::FileInfo info;

    FakeModelFile() {
        body.name = "body";
        body.materialBindingCount = 2;
        body.materials = materials;
        body.indices = {0, 1, 2, 2, 1, 3};
        body.groups = {{1, 0, 2}};
        hair = body;
        hair.name = "hair_pivot_01";
        hair.groups = {{0, 0, 2}};
        cape.name = "cape";
        cape.rigid = false;
        cape.vertexCount = 5;
        cape.indices = {0, 1, 4};
        info = {2, textures, 1, skeletons, 1, models, 1, anims};
    }
};

class GrannyTest : public MapTest {
  protected:
    void SetUp() override {
        MapTest::SetUp();
        gr::SetRuntime(&fake);
        fake.infos["flag"] = &file.info;
    }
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
    C3dGrannyModelRes* LoadFlag() {
        PutFake("model/3dmob/guildflag90_1.gr2", "flag");
        return dynamic_cast<C3dGrannyModelRes*>(InstanceCResMgr().Get("guildflag90_1.gr2"));
    }

    FakeRuntime fake;
    FakeModelFile file;
};

TEST_F(GrannyTest, TheBuiltInRunTimeReadsNoFileAndTheModelIsNotDrawn) {
    gr::SetRuntime(nullptr);
    folder.Write("data/model/3dmob/guildflag90_1.gr2", "bytes of a real file");
    EXPECT_EQ(InstanceCResMgr().Get("guildflag90_1.gr2"), nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"Unable to load file .gr2 (C3dGrannyModelRes :: Load)"});
    boxes.clear();
    EXPECT_FALSE(g_grannyAnimCache.Load("model\\3dmob\\guildflag90_1.gr2", 5, 0));
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(5, 0), nullptr);
    EXPECT_TRUE(boxes.empty());
    gr::SetRuntime(&fake);
}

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
    EXPECT_EQ(r->m_deformSize, 5 * 32);
    EXPECT_EQ(r->m_deformMode, 4);
    EXPECT_EQ(r->GetSkeleton(), &file.skeleton);
    ASSERT_EQ(r->GetMeshCount(), 3);
    EXPECT_EQ(r->GetTriangleCount(0), 2);
    EXPECT_EQ(r->GetTriangleCount(2), 1);
    EXPECT_EQ(r->GetTriangleCount(3), 0);
    ASSERT_NE(r->GetRigidVertices(0), nullptr);
    EXPECT_FLOAT_EQ(r->GetRigidVertices(0)[3].position[0], 3.0f);
    EXPECT_EQ(r->GetRigidVertices(2), nullptr);
    ASSERT_EQ(r->m_textures.size(), 2u);
    ASSERT_NE(r->m_textures[0].tex, nullptr);
    EXPECT_EQ(r->m_textures[0].tex->m_w > 0, true);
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
    std::vector<gr::PNT332Vertex> small(4), buffer(5);
    r->SetDeformBuffer(small.data(), small.size() * sizeof(gr::PNT332Vertex));
    EXPECT_EQ(r->GetMesh(2, &tex, &idx, &tris, m, nullptr), nullptr);
    r->SetDeformBuffer(buffer.data(), buffer.size() * sizeof(gr::PNT332Vertex));
    ASSERT_EQ(r->GetMesh(2, &tex, &idx, &tris, m, nullptr), buffer.data());
    EXPECT_FLOAT_EQ(buffer[4].position[1], 4.0f);
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    EXPECT_FLOAT_EQ(m[9], 0.0f);
    EXPECT_EQ(r->GetMesh(3, &tex, &idx, &tris, m, nullptr), nullptr);
    EXPECT_EQ(r->GetMesh(-1, &tex, &idx, &tris, m, nullptr), nullptr);
}

TEST_F(GrannyTest, MeshProblemsAreReportedAndTheLoadGoesOn) {
    fake.deformersAvailable = false;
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
    EXPECT_EQ(r->GetMesh(2, &tex, &idx, &tris, m, nullptr), nullptr);
}

TEST_F(GrannyTest, IndicesPastTheVerticesAreMadeHarmless) {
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
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(1, 2), nullptr);
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(10, 0), nullptr);
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(0, 5), nullptr);
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(-1, 0), nullptr);
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(0, 99), nullptr);
    EXPECT_TRUE(fake.reads.empty());
    PutFake("model/3dmob_bone/2_dead.gr2", "flag");
    PutFake("model/3dmob_bone/1_move.gr2", "flag");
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
    r->m_modelId = 2;
    PutFake("model/3dmob_bone/2_attack.gr2", "flag");
    gr::Control* c = r->PlayAnimation(2, inst, nullptr, 3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->loops, 3);
    EXPECT_EQ(c->animation, &file.anim);
    c->active = false;
    EXPECT_EQ(r->PlayAnimation(2, inst, c, 9), c);
    EXPECT_TRUE(c->active);
    EXPECT_EQ(c->loops, 3);
    EXPECT_EQ(r->UpdatePose(1.25f, inst), r->m_modelSet->worldPose);
    EXPECT_EQ(fake.lastClock, std::vector<float>{1.25f});
    EXPECT_EQ(fake.completedFrees, 1);
    r->StopAnimation(c);
    r->StopAnimation(nullptr);
    C3dGrannyModelRes empty;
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
        EXPECT_FLOAT_EQ(box.rhw, 1.0f / c.z);
    }
    g_renderer = saved;
}

} // namespace
