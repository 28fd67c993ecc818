/*
 * Stands in for the animation run time behind the gr::Runtime interface, so code that loads, poses
 * and draws models can be driven without the real library. A test registers file infos by key,
 * reads a text to get a file handle, then makes instances, poses, bindings and controls from the
 * info's models. Each handle made raises one shared count and each non-null free lowers it.
 * Results are fixed patterns that show which call produced them, and wrong arguments fail the
 * running test through EXPECT checks without stopping the call.
 */
#pragma once
// A Granny run time for tests: "files" are texts "FAKE:<key>" naming file infos a test puts
// together, handles are counted so a test can see that everything made was freed, and controls
// report the duration left that the test gives them.
#include "platform/granny/Granny.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace gr = plat::granny;

// The run time's handles, as the fake makes them.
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
    // Sixteen floats per bone, so bone b's matrix starts at element b * 16.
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
    // PlayControlledAnimation leaves this at 1; a test lowers it through the runtime's controls
    // list to act out an animation nearing its end.
    float durationLeft = 1.0f;
};

namespace vel::test {

// Carries the geometry that the runtime's mesh queries answer from. The runtime downcasts any mesh
// it is handed to this type, so a plain gr::Mesh must not reach those queries.
struct FakeMesh : gr::Mesh {
    bool rigid = true;
    int vertexCount = 4;
    std::vector<uint16_t> indices;
    std::vector<gr::TriMaterialGroup> groups;
};

/// A run time whose "files" are texts "FAKE:<key>" naming file infos the test put together.
class FakeRuntime : public gr::Runtime {
  public:
    // Borrowed pointers: the runtime never deletes them, so the infos must outlive their use here.
    std::map<std::string, gr::FileInfo*> infos;
    // Successful reads per key, which lets a test tell a cached file from one read again. A key
    // absent from infos is counted too.
    std::map<std::string, int> reads;
    bool versionsMatch = true;
    std::vector<int> freedSections;
    // Handles made and not yet freed; back at zero once everything has been released.
    int alive = 0;
    // Every clock value set, on whichever instance, in call order.
    std::vector<float> lastClock;
    int completedFrees = 0;
    /// Controls alive, oldest first.
    std::vector<gr::Control*> controls;

    bool VersionsMatch(int a, int b, int c, int d) override {
        // Accepts exactly 2, 1, 0, 5, and nothing once a test clears the flag.
        return versionsMatch && a == 2 && b == 1 && !c && d == 5;
    }
    gr::File* ReadEntireFileFromMemory(int size, const void* bytes) override {
        // Built from the given size, so the bytes need no terminating zero.
        std::string s(static_cast<const char*>(bytes), static_cast<size_t>(size));
        // Matches the prefix at position 0 only: "FAKE:flag" gives the key "flag", while other
        // bytes yield null and leave the counts alone.
        if (s.rfind("FAKE:", 0) != 0)
            return nullptr;
        ++reads[s.substr(5)];
        ++alive;
        return new gr::File{s.substr(5)};
    }
    gr::FileInfo* GetFileInfo(gr::File* f) override {
        auto it = infos.find(f->key);
        // An unknown key gives null, but the file handle is already counted and still has to be
        // freed.
        return it == infos.end() ? nullptr : it->second;
    }
    // Records the section only; the file handle stays alive until FreeFile.
    void FreeFileSection(gr::File*, int s) override { freedSections.push_back(s); }
    void FreeFile(gr::File* f) override { Free(f); }
    bool TextureHasAlpha(const gr::Texture* t) override {
        return std::strstr(t->fromFileName, "alpha") != nullptr;
    }
    bool CopyTextureImage(const gr::Texture*, int image, int mip, gr::PixelFormat, int w, int h, int stride,
                          void* pixels) override {
        EXPECT_EQ(image, 0);
        EXPECT_EQ(mip, 0);
        // Rows must be tightly packed at four bytes a pixel: a 4 by 2 image has stride 16 and
        // fills 32 bytes.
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
            // Identity with a translation of (b, 2b, 3b), so bone 2 sits at (2, 4, 6) and a
            // mixed-up bone index shows in the result.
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
        // Swapped on purpose of telling binding order from skeleton order: mesh bone 0 maps to 1
        // and 1 to 0. Static storage keeps the returned pointer valid.
        static const int bones[] = {1, 0};
        return bones;
    }
    int GetMeshIndexCount(const gr::Mesh* m) override { return static_cast<int>(Fake(m)->indices.size()); }
    void CopyMeshIndices(const gr::Mesh* m, int bytes, void* dest) override {
        // Two is the size of one index, matching the uint16_t storage copied below.
        EXPECT_EQ(bytes, 2);
        std::memcpy(dest, Fake(m)->indices.data(), Fake(m)->indices.size() * 2);
    }
    int GetMeshVertexCount(const gr::Mesh* m) override { return Fake(m)->vertexCount; }
    bool MeshIsRigid(const gr::Mesh* m) override { return Fake(m)->rigid; }
    void CopyMeshVertices(const gr::Mesh* m, const gr::VertexType* t, void* dest) override {
        EXPECT_EQ(t, gr::PNT332VertexType());
        auto* v = static_cast<gr::PNT332Vertex*>(dest);
        // Vertices run along x here but along y in DeformVertices, so the output shows which path
        // filled the buffer.
        for (int i = 0; i < Fake(m)->vertexCount; ++i)
            v[i] = {{static_cast<float>(i), 0, 0}, {0, 1, 0}, {0, 0}};
    }
    const gr::VertexType* GetMeshVertexType(const gr::Mesh*) override { return nullptr; }
    // Only a non-null token; DeformVertices ignores its source, and this must not be read as
    // vertices.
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
        auto* c = new gr::Control{a, true, 0};
        controls.push_back(c);
        return c;
    }
    void SetControlLoopCount(gr::Control* c, int n) override { c->loops = n; }
    void SetControlActive(gr::Control* c, bool on) override { c->active = on; }
    void FreeControl(gr::Control* c) override {
        // Leaves the list before deletion, so controls never holds a dangling pointer.
        std::erase(controls, c);
        Free(c);
    }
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
    // Counts the call but frees no control.
    void FreeCompletedModelControls(gr::ModelInstance*) override { ++completedFrees; }
    float GetControlDurationLeft(const gr::Control* c) override { return c->durationLeft; }
    const float* GetWorldPoseComposite4x4Array(const gr::WorldPose* p) override {
        return p->composite.data();
    }
    const float* GetWorldPoseComposite4x4(const gr::WorldPose* p, int bone) override {
        return p->composite.data() + bone * 16;
    }

    bool deformersAvailable = true;

  private:
    static const FakeMesh* Fake(const gr::Mesh* m) { return static_cast<const FakeMesh*>(m); }
    // Null is ignored and leaves the count unchanged.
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
    // This and the arrays below point into the object itself, so a copy would still refer to the
    // original's members.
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
        // Material index 1, first triangle 0, two triangles: the six indices above, drawn with
        // matA.
        body.groups = {{1, 0, 2}};
        // Copies the finished body, so it must follow the lines above; the new group then picks
        // material 0, which has no texture.
        hair = body;
        hair.name = "hair_pivot_01";
        hair.groups = {{0, 0, 2}};
        cape.name = "cape";
        cape.rigid = false;
        cape.vertexCount = 5;
        // Index 4 is the last of the five vertices. The cape gets no triangle groups, so its group
        // count is 0.
        cape.indices = {0, 1, 4};
        info = {2, textures, 1, skeletons, 1, models, 1, anims};
    }
};

} // namespace vel::test
