// The built-in Granny run time on files our own writer makes: what a file holds, the pose an
// animation gives at a clock, the skinned and rigid vertices it moves, the controls' time left,
// bindings to another skeleton by bone name, and files it must refuse.
#include "common/GrannyWriter.h"
#include "platform/granny/Granny.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace gr = plat::granny;

namespace {

constexpr float kFigureDegree = 3.14159265f / 180.0f;

/// A file the run time read, freed with the test.
struct ModelFile {
    // Callers pass temporary vectors, so what the run time keeps must not point into these bytes.
    // Refused bytes leave both pointers null, which the refusal tests rely on.
    explicit ModelFile(const std::vector<uint8_t>& bytes)
        : file(gr::Current().ReadEntireFileFromMemory(static_cast<int>(bytes.size()), bytes.data())),
          info(file ? gr::Current().GetFileInfo(file) : nullptr) {}
    ~ModelFile() {
        if (file)
            gr::Current().FreeFile(file);
    }
    // A copy would free the same file a second time.
    ModelFile(const ModelFile&) = delete;
    ModelFile& operator=(const ModelFile&) = delete;
    // Must stay declared before info: members are initialised in declaration order, and info is
    // fetched from file.
    gr::File* file;
    gr::FileInfo* info;
};

TEST(GrannyRuntime, AWrittenFigureReadsBackWhole) {
    gr::Runtime& rt = gr::Current();
    ASSERT_TRUE(rt.VersionsMatch(2, 1, 0, 5));
    EXPECT_FALSE(rt.VersionsMatch(2, 1, 0, 4));
    velgr::Model model = velgr::Figure("ironwalker", "stand");
    // One pixel wide and two high with alpha: two rows of four bytes make the eight given here.
    model.textures.push_back({"shade.tga", 1, 2, true, {1, 2, 3, 4, 5, 6, 7, 8}});
    const ModelFile f(velgr::Write(model));
    ASSERT_NE(f.info, nullptr);
    ASSERT_EQ(f.info->textureCount, 2);
    EXPECT_STREQ(f.info->textures[1]->fromFileName, "shade.tga");
    EXPECT_EQ(f.info->textures[1]->textureType, gr::kColourMapTextureType);
    EXPECT_EQ(f.info->textures[1]->imageCount, 1);
    EXPECT_FALSE(rt.TextureHasAlpha(f.info->textures[0]));
    EXPECT_TRUE(rt.TextureHasAlpha(f.info->textures[1]));
    // Rows land at the stride the caller asks for.
    std::vector<uint8_t> px(2 * 8, 0);
    ASSERT_TRUE(
        rt.CopyTextureImage(f.info->textures[1], 0, 0, gr::PixelFormat::RGBA8888, 1, 2, 8, px.data()));
    // Each row fills four bytes and the stride is eight, so the four bytes after each row keep
    // their zeros.
    EXPECT_EQ(px, (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 0}));
    EXPECT_FALSE(
        rt.CopyTextureImage(f.info->textures[1], 1, 0, gr::PixelFormat::RGBA8888, 1, 2, 8, px.data()))
        << "one image";
    EXPECT_FALSE(
        rt.CopyTextureImage(f.info->textures[1], 0, 0, gr::PixelFormat::RGBA8888, 2, 2, 8, px.data()))
        << "its own size only";

    ASSERT_EQ(f.info->skeletonCount, 1);
    EXPECT_EQ(f.info->skeletons[0]->boneCount, 2);
    ASSERT_EQ(f.info->modelCount, 1);
    const gr::Model* m = f.info->models[0];
    EXPECT_STREQ(m->name, "ironwalker");
    // The same object, not an equal copy: the model points at the skeleton in the file's own list.
    EXPECT_EQ(m->skeleton, f.info->skeletons[0]);
    ASSERT_EQ(m->meshBindingCount, 2);
    const gr::Mesh* body = m->meshes[0];
    const gr::Mesh* cape = m->meshes[1];
    EXPECT_STREQ(body->name, "body");
    EXPECT_TRUE(rt.MeshIsRigid(body));
    EXPECT_FALSE(rt.MeshIsRigid(cape));
    // Six indices make the two triangles that the single group reports below.
    ASSERT_EQ(rt.GetMeshIndexCount(body), 6);
    EXPECT_EQ(rt.GetMeshBytesPerIndex(body), 2);
    std::vector<uint16_t> idx(6);
    rt.CopyMeshIndices(body, 2, idx.data());
    EXPECT_EQ(idx, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    std::vector<uint32_t> wide(6);
    rt.CopyMeshIndices(body, 4, wide.data());
    EXPECT_EQ(wide, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
    // Six indices of two bytes are twelve bytes; the stored ones must equal the two-byte copy.
    EXPECT_EQ(std::memcmp(rt.GetMeshIndices(body), idx.data(), 12), 0);
    ASSERT_EQ(rt.GetMeshVertexCount(body), 4);
    std::vector<gr::PNT332Vertex> v(4);
    rt.CopyMeshVertices(body, gr::PNT332VertexType(), v.data());
    EXPECT_FLOAT_EQ(v[3].position[0], 4.0f);
    EXPECT_FLOAT_EQ(v[3].position[1], 4.0f);
    EXPECT_FLOAT_EQ(v[3].uv[0], 1.0f);
    ASSERT_EQ(rt.GetMeshTriangleGroupCount(body), 1);
    EXPECT_EQ(rt.GetMeshTriangleGroups(body)[0].triCount, 2);
    ASSERT_EQ(body->materialBindingCount, 1);
    EXPECT_EQ(rt.GetMaterialTextureByType(body->materials[0], gr::kDiffuseColourTexture),
              f.info->textures[0]);
    EXPECT_EQ(rt.GetMaterialTextureByType(body->materials[0], 1), nullptr) << "only the colour map";
    // The skinned mesh deforms into the 32-byte layout; the rigid one needs no deformer.
    EXPECT_EQ(rt.NewMeshDeformer(rt.GetMeshVertexType(body), rt.GetMeshVertexType(body), 2), nullptr);
    gr::MeshDeformer* d = rt.NewMeshDeformer(rt.GetMeshVertexType(cape), gr::PNT332VertexType(), 2);
    EXPECT_NE(d, nullptr);
    rt.FreeMeshDeformer(d);
    ASSERT_EQ(f.info->animationCount, 1);
    EXPECT_STREQ(f.info->animations[0]->name, "stand");
    // The pointers taken above are used once more after these sections are freed, so freeing them
    // must not take the model's meshes or names away.
    for (int section : {1, 2, 4, 5})
        rt.FreeFileSection(f.file, section);
    EXPECT_STREQ(m->meshes[1]->name, "cape") << "what the model uses stays with the file";
}

/// The figure posed by its animation: instance, poses, binding and deformer as the model
/// resource makes them.
class FigurePose : public ::testing::Test {
  protected:
    // The order follows the dependencies: the instance gives the skeleton, and the binding and
    // deformer need the cape mesh. When the assertion fails, the test body is skipped but TearDown
    // still runs, which is why the handles start as null.
    void SetUp() override {
        ASSERT_NE(file.info, nullptr);
        model = file.info->models[0];
        instance = rt.InstantiateModel(model);
        skeleton = rt.GetSourceSkeleton(instance);
        ASSERT_EQ(skeleton, model->skeleton);
        // Two is the figure's bone count, and the same number is used when sampling and when
        // building the world pose.
        local = rt.NewLocalPose(2);
        world = rt.NewWorldPose(2);
        cape = model->meshes[1];
        // Source and target are the same skeleton here, so the bone indices need no translation; a
        // test below binds to a different one.
        binding = rt.NewMeshBinding(cape, skeleton, skeleton);
        deformer = rt.NewMeshDeformer(rt.GetMeshVertexType(cape), gr::PNT332VertexType(), 2);
    }
    void TearDown() override {
        // Holds what Play made and no test has freed. Controls are released before the instance
        // that they drive.
        for (gr::Control* c : controls)
            rt.FreeControl(c);
        rt.FreeMeshDeformer(deformer);
        rt.FreeMeshBinding(binding);
        rt.FreeWorldPose(world);
        rt.FreeLocalPose(local);
        rt.FreeModelInstance(instance);
    }
    // Starts the file's animation at clock 0. A count of 0 repeats without end; a count of n runs
    // n times and then holds the last key. TearDown frees the control, so a test that frees it
    // itself must also take it out of the list.
    gr::Control* Play(int loops) {
        gr::Control* c = rt.PlayControlledAnimation(0.0f, file.info->animations[0], instance);
        rt.SetControlLoopCount(c, loops);
        controls.push_back(c);
        return c;
    }
    /// The cape's three corners at the clock, as the model resource draws them.
    std::vector<gr::PNT332Vertex> CapeAt(float seconds) {
        // Each step feeds the next: the clock decides what is sampled, the sampled local pose is
        // built into world matrices, and the deformer reads those matrices. Leaving out a step
        // would draw the pose of an earlier call.
        rt.SetModelClock(instance, seconds);
        rt.SampleModelAnimations(instance, 0, 2, local);
        rt.BuildWorldPose(skeleton, 0, 2, local, nullptr, world);
        // A control whose loops have run must still be usable through its handle after this call:
        // the looping test switches one off and on again after clock 3.
        rt.FreeCompletedModelControls(instance);
        std::vector<gr::PNT332Vertex> out(3);
        rt.DeformVertices(deformer, rt.GetMeshBindingToBoneIndices(binding),
                          rt.GetWorldPoseComposite4x4Array(world), 3, rt.GetMeshVertices(cape), out.data());
        return out;
    }
    /// Where the top corner (15 units up, on the arm 10 units above the root) is when the root
    /// has risen by `rise` and the arm has turned by `degrees` about z.
    static void ExpectTop(const gr::PNT332Vertex& v, float rise, float degrees) {
        // The corner lies 15 - 10 = 5 above the arm's joint, so turning (0, 5) by a gives (-5 sin
        // a, 5 cos a), and the joint itself is at 10 + rise. With rise 5 and 45 degrees that is
        // about (-3.54, 18.54). The normal starts along x and turns to (cos a, sin a).
        const float a = degrees * kFigureDegree;
        EXPECT_NEAR(v.position[0], -5 * std::sin(a), 1e-4f);
        EXPECT_NEAR(v.position[1], 10 + rise + 5 * std::cos(a), 1e-4f);
        EXPECT_NEAR(v.position[2], 0, 1e-4f);
        EXPECT_NEAR(v.normal[0], std::cos(a), 1e-4f);
        EXPECT_NEAR(v.normal[1], std::sin(a), 1e-4f);
    }

    gr::Runtime& rt = gr::Current();
    // Read anew for each test, because the framework makes a new fixture object every time. It is
    // destroyed after TearDown, so the file outlasts the instance, the binding and the deformer
    // made from it.
    ModelFile file{velgr::Write(velgr::Figure("ironwalker", "stand"))};
    // Points into the file, as skeleton and cape do, and is therefore not freed in TearDown; the
    // instance, poses, binding and deformer are.
    const gr::Model* model = nullptr;
    gr::ModelInstance* instance = nullptr;
    const gr::Skeleton* skeleton = nullptr;
    gr::LocalPose* local = nullptr;
    gr::WorldPose* world = nullptr;
    const gr::Mesh* cape = nullptr;
    gr::MeshBinding* binding = nullptr;
    gr::MeshDeformer* deformer = nullptr;
    std::vector<gr::Control*> controls;
};

TEST_F(FigurePose, WithoutAnimationTheFigureStandsInItsBindPose) {
    // No control is playing, so the clock value must make no difference.
    const auto v = CapeAt(0.7f);
    EXPECT_NEAR(v[1].position[0], 2, 1e-5f);
    ExpectTop(v[2], 0, 0);
}

TEST_F(FigurePose, TheAnimationMovesEachVertexWithItsBone) {
    Play(1);
    struct Case {
        float clock, rise, degrees;
    } cases[] = {{0, 0, 0}, {0.5f, 5, 45}, {1, 10, 90}, {2.5f, 10, 90}, {-1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        const auto v = CapeAt(c.clock);
        // The root's corners only rise; the top corner rides the turning arm.
        EXPECT_NEAR(v[1].position[0], 2, 1e-4f);
        EXPECT_NEAR(v[1].position[1], c.rise, 1e-4f);
        ExpectTop(v[2], c.rise, c.degrees);
    }
    // The rigid body follows the root's composite matrix: its translation is the rise.
    CapeAt(0.5f);
    const float* root = rt.GetWorldPoseComposite4x4(world, 0);
    ASSERT_NE(root, nullptr);
    // Elements 12 to 14 of the matrix hold the translation, so 13 is the height.
    EXPECT_NEAR(root[13], 5, 1e-4f);
    // Bones are numbered 0 and 1, so asking for 2 gives null and not a matrix beyond the array.
    EXPECT_EQ(rt.GetWorldPoseComposite4x4(world, 2), nullptr) << "two bones";
}

TEST_F(FigurePose, ALoopingControlWrapsAndACountedOneEndsAtItsLastKey) {
    gr::Control* forever = Play(0);
    // The clock 1.5 wraps to 0.5 of the second pass. For an endless control the time left is that
    // of the current pass, here 2 - 1.5 = 0.5.
    ExpectTop(CapeAt(1.5f)[2], 5, 45);
    EXPECT_NEAR(rt.GetControlDurationLeft(forever), 0.5f, 1e-5f);
    rt.FreeControl(forever);
    // The control has just been freed by hand, so it must leave the list or TearDown would free it
    // again.
    controls.clear();
    gr::Control* twice = Play(2);
    rt.SetModelClock(instance, 0.25f);
    // Two loops of one second less 0.25 leave 1.75. Setting the clock is enough for this; no
    // sampling is needed.
    EXPECT_NEAR(rt.GetControlDurationLeft(twice), 1.75f, 1e-5f);
    // 1.25 is a quarter into the second loop: 10 / 4 = 2.5 and 90 / 4 = 22.5.
    ExpectTop(CapeAt(1.25f)[2], 2.5f, 22.5f);
    // At clock 3 both loops are over, and the pose stays at the last key without wrapping back to
    // the first.
    ExpectTop(CapeAt(3)[2], 10, 90);
    EXPECT_LE(rt.GetControlDurationLeft(twice), 0.0f) << "its loops have run";
    // Made inactive it moves nothing until it is made active again.
    rt.SetControlActive(twice, false);
    ExpectTop(CapeAt(0.5f)[2], 0, 0);
    rt.SetControlActive(twice, true);
    // Setting the clock back brings the pose back too: a control that had run out plays again at
    // 0.5.
    ExpectTop(CapeAt(0.5f)[2], 5, 45);
}

TEST_F(FigurePose, ALaterControlWinsAndAControlOutlivesItsInstanceHarmlessly) {
    Play(0);
    velgr::Model other = velgr::Figure("ironwalker", "lift");
    // Only the root's track is left, and its last key now rises 20, so halfway through it gives 10
    // where the first animation gives 5.
    other.animations[0].tracks.erase(other.animations[0].tracks.begin() + 1);
    other.animations[0].tracks[0].keys[1].pose = velgr::Move(0, 20, 0);
    const ModelFile lift(velgr::Write(other));
    ASSERT_NE(lift.info, nullptr);
    // Not started through Play, which knows only the fixture's own file. This animation lives in
    // lift, so the control is freed here, before lift goes out of scope.
    gr::Control* c = rt.PlayControlledAnimation(0.0f, lift.info->animations[0], instance);
    ASSERT_NE(c, nullptr);
    // The root takes the later animation; the arm, which it does not move, keeps the first.
    ExpectTop(CapeAt(0.5f)[2], 10, 45);
    // The control now has no instance behind it, yet it must still answer for its time left and be
    // freed without trouble.
    rt.FreeModelInstance(instance);
    // A new instance takes the old one's place, so TearDown does not free the same one twice.
    instance = rt.InstantiateModel(model);
    EXPECT_GT(rt.GetControlDurationLeft(c), 0.0f);
    rt.FreeControl(c);
}

TEST_F(FigurePose, ABindingToAnotherSkeletonFindsTheBonesByName) {
    velgr::Model swapped = velgr::Figure("other");
    // A tail comes between root and arm, which moves the arm from index 1 to 2. Copying indices
    // without looking at names would tie the cape to the tail.
    swapped.bones = {
        {"root", -1, velgr::Pose{}}, {"tail", 0, velgr::Pose{}}, {"arm", 0, velgr::Move(0, 10, 0)}};
    const ModelFile to(velgr::Write(swapped));
    ASSERT_NE(to.info, nullptr);
    gr::MeshBinding* b = rt.NewMeshBinding(cape, skeleton, to.info->skeletons[0]);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(rt.GetMeshBindingToBoneIndices(b)[0], 0);
    EXPECT_EQ(rt.GetMeshBindingToBoneIndices(b)[1], 2);
    rt.FreeMeshBinding(b);
}

TEST(GrannyRuntime, FilesOfAnyOtherLayoutAreRefused) {
    const std::vector<uint8_t> good = velgr::Write(velgr::Figure("ironwalker", "stand"));
    {
        // The unchanged bytes must load first; otherwise the refusals below would prove nothing
        // about the changes.
        const ModelFile whole(good);
        ASSERT_NE(whole.info, nullptr);
    }
    // Every shorter file, and one byte more.
    for (size_t n = 0; n < good.size(); ++n) {
        const ModelFile cut(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)));
        EXPECT_EQ(cut.file, nullptr) << n;
    }
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_EQ(ModelFile(longer).file, nullptr);

    // Makes a fresh figure, spoils one thing in it and writes it, so a refusal can be put down to
    // that one change.
    const auto broken = [](auto change) {
        velgr::Model m = velgr::Figure("ironwalker", "stand");
        change(m);
        return velgr::Write(m);
    };
    // Several values lie just past their limit: index 4 where the vertices are 0 to 3, three
    // triangles in a group where the mesh has two, and bone 2 where the skeleton has bones 0 and
    // 1. A check that is off by one would let them through.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"the original's header",
         [] {
             std::vector<uint8_t> b = {0xB8, 0x67, 0xB0, 0xCA, 0xF8, 0x6D, 0xB1, 0x0F};
             b.resize(64, 0);
             return b;
         }()},
        {"another version",
         [&] {
             std::vector<uint8_t> b = good;
             b[4] = 2;
             return b;
         }()},
        {"a parent after its child", broken([](velgr::Model& m) { m.bones[0].parent = 1; })},
        {"a rotation of no length", broken([](velgr::Model& m) { m.bones[1].bind.q[3] = 0; })},
        {"a float that is not a number",
         broken([](velgr::Model& m) { m.meshes[0].vertices[0].position[0] = std::nanf(""); })},
        {"an index past the vertices", broken([](velgr::Model& m) { m.meshes[0].indices[0] = 4; })},
        {"a vertex of no bone of its mesh",
         broken([](velgr::Model& m) { m.meshes[1].vertices[2].bone = 2; })},
        {"a mesh bone past the skeleton", broken([](velgr::Model& m) { m.meshes[1].bones[1] = 2; })},
        {"a texture past the list", broken([](velgr::Model& m) { m.meshes[0].materials[0] = 1; })},
        {"a group past its triangles", broken([](velgr::Model& m) { m.meshes[0].groups[0].triangles = 3; })},
        {"a texture of no pixels", broken([](velgr::Model& m) { m.textures[0].width = 0; })},
        {"keys out of time order", broken([](velgr::Model& m) {
             std::swap(m.animations[0].tracks[0].keys[0], m.animations[0].tracks[0].keys[1]);
         })},
        {"an animation of no duration", broken([](velgr::Model& m) { m.animations[0].duration = 0; })},
        {"meshes without a skeleton", broken([](velgr::Model& m) { m.bones.clear(); })},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModelFile(c.bytes).file, nullptr) << c.what;
    // A size of zero with a good pointer, then a good size with a null pointer: each is refused on
    // its own.
    EXPECT_EQ(gr::Current().ReadEntireFileFromMemory(0, good.data()), nullptr);
    EXPECT_EQ(gr::Current().ReadEntireFileFromMemory(static_cast<int>(good.size()), nullptr), nullptr);
}

} // namespace
