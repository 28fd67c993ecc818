/*
 * Loads Granny models, poses them and hands out their meshes for drawing, and keeps the animations
 * they play in one global cache. A model's Load converts its textures, builds the model set
 * (instance, world pose, bindings, deformers) and makes a local pose. Per frame, UpdatePose
 * samples the playing controls into the set's world pose, and GetMesh then returns either copied
 * rigid vertices with a bone matrix or vertices deformed into the caller's buffer. PlayAnimation
 * fetches animations from the cache by model id and slot, which reads their files on demand and
 * keeps them until Clear. Run-time objects are raw pointers, so both owners must free them
 * explicitly, dependants before the file.
 */
#include "res/GrannyModelRes.h"

#include "3dlib/Matrix.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "file/ErrorBox.h"
#include "file/File.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gr = plat::granny;

// Each model resource points here from its Load, so models with the same id share the loaded
// animations.
CGrannyAnimCache g_grannyAnimCache;

namespace {

constexpr int kMaxTextureSide = 4096;
// Passing this limit only brings up a message; the model stays loaded.
constexpr int kMaxTriangles = 10000;
// A mesh with more indices keeps an empty index list and so reports no triangles.
constexpr int kMaxMeshIndices = 1 << 24;

void Box(const std::string& text) { FileErrorBox(text, plat::MB_OK); }

// Lists of the run time's records are trusted only as far as their counts and pointers agree.
template <class T> T* At(T** list, int count, int i) {
    return list && i >= 0 && i < count ? list[i] : nullptr;
}

} // namespace

// ---------------------------------------------------------------- shared model core

void CGrannyModelCore::BuildModelSet(const gr::Model* model, bool full) {
    gr::Runtime& rt = gr::Current();
    // The old set goes before the checks, so a missing model or skeleton leaves no set at all
    // rather than the previous one.
    FreeModelSet();
    if (!model || !model->skeleton)
        return;
    auto set = std::make_unique<CGrannyModelSet>();
    const int bones = std::max(model->skeleton->boneCount, 0);
    // The count only grows here, so callers set it to 0 before building a set for another file.
    m_boneCount = std::max(m_boneCount, bones);
    set->boneCount = bones;
    set->instance = rt.InstantiateModel(model);
    set->worldPose = rt.NewWorldPose(bones);
    const gr::Skeleton* skeleton = set->instance ? rt.GetSourceSkeleton(set->instance) : nullptr;
    const int meshCount = model->meshes ? std::max(model->meshBindingCount, 0) : 0;
    // A null mesh keeps its blank entry, so positions in this list stay equal to the model's mesh
    // numbers.
    set->meshes.resize(static_cast<size_t>(meshCount));
    for (int i = 0; i < meshCount; ++i) {
        CGrannyMeshEntry& e = set->meshes[static_cast<size_t>(i)];
        e.mesh = model->meshes[i];
        if (!e.mesh)
            continue;
        // Source and target are the model's own skeleton at first; RebindMeshes can later aim the
        // binding at another model's.
        e.binding = rt.NewMeshBinding(e.mesh, skeleton, skeleton);
        const int indexCount = rt.GetMeshIndexCount(e.mesh);
        if (indexCount > 0 && indexCount <= kMaxMeshIndices) {
            e.indices.resize(static_cast<size_t>(indexCount));
            // The 2 is the size in bytes of one index, matching the uint16_t list.
            rt.CopyMeshIndices(e.mesh, 2, e.indices.data());
        }
        const int vertexCount = std::max(rt.GetMeshVertexCount(e.mesh), 0);
        if (rt.MeshIsRigid(e.mesh)) {
            if (full && vertexCount > 0) {
                e.rigid.resize(static_cast<size_t>(vertexCount));
                rt.CopyMeshVertices(e.mesh, gr::PNT332VertexType(), e.rigid.data());
            }
        } else {
            // A non-rigid mesh is blended from several bones, so it gets a deformer that turns its
            // own vertex format into the 32-byte one used for drawing.
            e.deformer = rt.NewMeshDeformer(rt.GetMeshVertexType(e.mesh), gr::PNT332VertexType(), 2);
            // Keeps the byte size of the largest deformed mesh, for example 1500 * 32 = 48000; the
            // test keeps the product within an int.
            if (vertexCount <= INT32_MAX / 32)
                m_deformSize = std::max(m_deformSize, vertexCount * 32);
            if (!e.deformer)
                Box("Granny didn't find a matching deformer for the vertex format used by mesh");
        }
        // Indices name vertices; an index past the vertex count would be read past the array.
        for (uint16_t& idx : e.indices)
            if (idx >= vertexCount)
                idx = 0;
        if (full) {
            const int materials = e.mesh->materials ? std::max(e.mesh->materialBindingCount, 0) : 0;
            e.materials.assign(static_cast<size_t>(materials), nullptr);
            for (int m = 0; m < materials; ++m) {
                const gr::Texture* t =
                    e.mesh->materials[m]
                        ? rt.GetMaterialTextureByType(e.mesh->materials[m], gr::kDiffuseColourTexture)
                        : nullptr;
                if (!t || !t->fromFileName)
                    continue;
                // The material keeps a pointer into m_textures, so that list must be complete
                // before this runs and must not grow while the set lives. Of entries with equal
                // names the first is taken.
                for (CGrannyTexEntry& entry : m_textures)
                    if (entry.fileName && std::strcmp(entry.fileName, t->fromFileName) == 0) {
                        e.materials[static_cast<size_t>(m)] = &entry;
                        break;
                    }
            }
        }
    }
    m_modelSet = std::move(set);
}

// The set's structs do not free their run-time objects themselves, so dropping the set without
// these calls would leak them. Calling it with no set does nothing.
void CGrannyModelCore::FreeModelSet() {
    if (!m_modelSet)
        return;
    gr::Runtime& rt = gr::Current();
    for (CGrannyMeshEntry& e : m_modelSet->meshes) {
        if (e.binding)
            rt.FreeMeshBinding(e.binding);
        if (e.deformer)
            rt.FreeMeshDeformer(e.deformer);
    }
    if (m_modelSet->instance)
        rt.FreeModelInstance(m_modelSet->instance);
    if (m_modelSet->worldPose)
        rt.FreeWorldPose(m_modelSet->worldPose);
    m_modelSet.reset();
}

// Materials of the model set point at these entries, so the set has to be freed first, as Reset
// does.
void CGrannyModelCore::FreeTextures() {
    for (CGrannyTexEntry& e : m_textures)
        delete e.tex;
    m_textures.clear();
}

// ---------------------------------------------------------------- model resource

C3dGrannyModelRes::C3dGrannyModelRes() = default;
C3dGrannyModelRes::C3dGrannyModelRes(const char* ext, const char* folder) : CRes(ext, folder) {}
C3dGrannyModelRes::~C3dGrannyModelRes() { Reset(); }

// The file goes last because meshes, skeletons and texture names are pointers into it. The model
// id is left alone, and animations are not touched since the cache owns them.
void C3dGrannyModelRes::Reset() {
    gr::Runtime& rt = gr::Current();
    FreeModelSet();
    FreeTextures();
    if (m_localPose)
        rt.FreeLocalPose(m_localPose);
    m_localPose = nullptr;
    if (m_file)
        rt.FreeFile(m_file);
    m_file = nullptr;
    m_fileInfo = nullptr;
    m_firstModel = nullptr;
    m_skeleton = nullptr;
    m_modelCount = 0;
    m_boneCount = 0;
    m_deformSize = 0;
    m_deformMode = 0;
}

// Reads up to four characters after the first underscore, stopping at a dot: "a_7.gr2" gives 7 and
// "a_12345.gr2" gives 1234. Text that is no number gives 0 and still succeeds; without an
// underscore *id is left unchanged.
bool C3dGrannyModelRes::ModelIdFromName(const char* name, int* id) {
    const char* u = name ? std::strchr(name, '_') : nullptr;
    if (!u)
        return false;
    char digits[5] = {};
    for (int i = 0; i < 4 && u[1 + i] && u[1 + i] != '.'; ++i)
        digits[i] = u[1 + i];
    *id = std::atoi(digits);
    return true;
}

bool C3dGrannyModelRes::Load(const char* fName) {
    gr::Runtime& rt = gr::Current();
    Reset();
    if (!rt.VersionsMatch(2, 1, 0, 5)) {
        Box("doesn't match the .h file used during compilation");
        return false;
    }
    m_animCache = &g_grannyAnimCache;
    // The id later selects the animations in PlayAnimation, so a name without an underscore is
    // refused, with no message.
    if (!ModelIdFromName(fName, &m_modelId))
        return false;
    {
        // The CFile and its buffer end with this block, so nothing after it may rely on them.
        CFile file;
        if (!file.Open(fName, CFile::MODE_READ)) {
            Box(std::string("Cannot find File : ") + fName);
            return false;
        }
        m_file = rt.ReadEntireFileFromMemory(static_cast<int>(file.GetLength()), file.GetBuf());
    }
    if (!m_file) {
        Box("Unable to load file .gr2 (C3dGrannyModelRes :: Load)");
        return false;
    }
    m_fileInfo = rt.GetFileInfo(m_file);
    m_fileName = fName;
    // On this failure m_file stays set, and the next Reset or the destructor frees it.
    if (!m_fileInfo) {
        Box("Unable to access file data .gr2");
        for (int s : {1, 2, 4, 5})
            rt.FreeFileSection(m_file, s);
        return false;
    }

    const int texCount = m_fileInfo->textures ? std::max(m_fileInfo->textureCount, 0) : 0;
    // Sized once, so the entries never move while materials point at them, and entry i matches
    // texture i of the file.
    m_textures.resize(static_cast<size_t>(texCount));
    for (int i = 0; i < texCount; ++i) {
        const gr::Texture* t = m_fileInfo->textures[i];
        if (!t)
            continue;
        // The name is stored even when the image is rejected below; a material then still finds
        // its entry, but GetMesh reports a null texture.
        m_textures[static_cast<size_t>(i)].fileName = t->fromFileName;
        const bool sizeOk =
            t->width > 0 && t->height > 0 && t->width <= kMaxTextureSide && t->height <= kMaxTextureSide;
        if (t->textureType != gr::kColourMapTextureType || t->imageCount != 1 || !sizeOk) {
            Box("This sample only works with single-image : ColorMapTextureType textures");
            continue;
        }
        std::vector<uint32_t> pixels(static_cast<size_t>(t->width) * t->height);
        if (!rt.CopyTextureImage(t, 0, 0, gr::PixelFormat::RGBA8888, t->width, t->height, t->width * 4,
                                 pixels.data()))
            continue;
        const bool alpha = rt.TextureHasAlpha(t);
        // On a little-endian machine the bytes 11 22 33 44 read as 0x44332211 and become
        // 0x44112233: red and blue trade places. Images without alpha are forced opaque, whatever
        // their fourth byte holds.
        for (uint32_t& p : pixels) {
            // R, G, B, A bytes become 0xAARRGGBB.
            p = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
            if (!alpha)
                p |= 0xFF000000u;
        }
        m_textures[static_cast<size_t>(i)].tex =
            g_texMgr.CreateScaledTexture(t->width, t->height, pixels.data(), 0, false, false);
    }

    m_modelCount = m_fileInfo->modelCount;
    m_firstModel = At(m_fileInfo->models, m_fileInfo->modelCount, 0);
    // Needs the finished texture list, and sets m_boneCount and m_deformSize for the steps below.
    // Only the first model of the file is used.
    BuildModelSet(m_firstModel, true);
    m_skeleton = At(m_fileInfo->skeletons, m_fileInfo->skeletonCount, 0);
    m_localPose = rt.NewLocalPose(m_boneCount);
    m_deformMode = m_deformSize ? 4 : 0;
    // Released only now, after the pixels, indices and rigid vertices have been copied out; moving
    // this up could take data away from those copies.
    for (int s : {1, 2, 4, 5})
        rt.FreeFileSection(m_file, s);
    m_distance = 1920.0f;
    for (int i = 0; i < GetMeshCount(); ++i)
        if (GetTriangleCount(i) > kMaxTriangles)
            Box("too many vertex granny model!");
    // The bounding box is a fixed size, not measured from the vertices; GetScreenRect works from
    // it.
    m_boundCenter = {0, 0, 0};
    m_boundWidth = 10.0f;
    m_boundHeight = 10.0f;
    return true;
}

// Given a control, it only switches that one back on: slot, instance and loop count are then
// ignored. Otherwise it starts a new control at time 0, which the caller keeps and ends with
// StopAnimation. Null means that no animation could be found or started.
gr::Control* C3dGrannyModelRes::PlayAnimation(int slot, gr::ModelInstance* instance, gr::Control* control,
                                              int loopCount) {
    gr::Runtime& rt = gr::Current();
    if (control) {
        rt.SetControlActive(control, true);
        return control;
    }
    if (!m_animCache || !instance)
        return nullptr;
    const gr::Animation* anim = m_animCache->GetAnimation(m_modelId, slot);
    if (!anim)
        return nullptr;
    gr::Control* c = rt.PlayControlledAnimation(0.0f, anim, instance);
    if (c)
        rt.SetControlLoopCount(c, loopCount);
    return c;
}

// Switches the control off before freeing it; the caller must forget the pointer afterwards.
void C3dGrannyModelRes::StopAnimation(gr::Control* control) {
    if (!control)
        return;
    gr::Runtime& rt = gr::Current();
    rt.SetControlActive(control, false);
    rt.FreeControl(control);
}

// The order matters: the clock picks the moment, sampling fills the local pose at that moment, and
// the world pose is built from the result. Both poses belong to the resource, so a second instance
// updated through it overwrites the first one's pose; draw each before updating the next.
gr::WorldPose* C3dGrannyModelRes::UpdatePose(float seconds, gr::ModelInstance* instance) {
    if (!m_modelSet || !instance)
        return nullptr;
    gr::Runtime& rt = gr::Current();
    const gr::Skeleton* skeleton = rt.GetSourceSkeleton(instance);
    // Never more bones than the local and world poses were made for.
    const int bones = std::min({skeleton ? skeleton->boneCount : 0, m_boneCount, m_modelSet->boneCount});
    rt.SetModelClock(instance, seconds);
    rt.SampleModelAnimations(instance, 0, std::max(bones, 0), m_localPose);
    rt.BuildWorldPose(skeleton, 0, std::max(bones, 0), m_localPose, nullptr, m_modelSet->worldPose);
    rt.FreeCompletedModelControls(instance);
    return m_modelSet->worldPose;
}

const gr::PNT332Vertex* C3dGrannyModelRes::GetMesh(int index, CTexture** texture, const uint16_t** indices,
                                                   int* triangleCount, float matrix[12],
                                                   gr::WorldPose* pose) {
    // The output arguments are not written on these early returns, so callers must test the result
    // first.
    if (!m_modelSet || index < 0 || index >= GetMeshCount())
        return nullptr;
    gr::Runtime& rt = gr::Current();
    CGrannyMeshEntry& e = m_modelSet->meshes[static_cast<size_t>(index)];
    if (!e.mesh)
        return nullptr;
    // Without a pose of its own, the caller gets the one UpdatePose last filled.
    if (!pose)
        pose = m_modelSet->worldPose;
    *texture = nullptr;
    // The whole mesh is drawn with the material of its first triangle group; further groups are
    // not looked at.
    if (rt.GetMeshTriangleGroupCount(e.mesh) > 0)
        if (const gr::TriMaterialGroup* g = rt.GetMeshTriangleGroups(e.mesh)) {
            const int m = g[0].materialIndex;
            if (m >= 0 && m < static_cast<int>(e.materials.size()) && e.materials[static_cast<size_t>(m)])
                *texture = e.materials[static_cast<size_t>(m)]->tex;
        }
    *indices = e.indices.data();
    *triangleCount = static_cast<int>(e.indices.size() / 3);
    // A rigid mesh follows one bone, the first of its binding. If that bone is missing or out of
    // range, the identity matrix leaves the vertices where the file put them.
    if (!e.rigid.empty()) {
        const int* boneOf = e.binding ? rt.GetMeshBindingToBoneIndices(e.binding) : nullptr;
        const int bone = boneOf ? boneOf[0] : -1;
        const float* c =
            bone >= 0 && bone < m_modelSet->boneCount ? rt.GetWorldPoseComposite4x4(pose, bone) : nullptr;
        if (!c) {
            static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            c = kIdentity;
        }
        // Copies four rows of three and drops the last column, so the translation in c[12] to
        // c[14] ends up in matrix[9] to matrix[11].
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 3; ++k)
                matrix[r * 3 + k] = c[r * 4 + k];
        // Records where the pivot mesh was placed; the stored matrix is thus only as recent as the
        // last GetMesh call for that mesh.
        if (m_hairPivot && e.mesh->name && std::strstr(e.mesh->name, "hair_pivot"))
            std::memcpy(m_hairPivot->matrix, matrix, sizeof m_hairPivot->matrix);
        return e.rigid.data();
    }
    if (!e.deformer)
        return nullptr;
    const int vertexCount = std::max(rt.GetMeshVertexCount(e.mesh), 0);
    // The caller's buffer must hold the mesh: a short one is never written past.
    if (!m_deformBuffer || static_cast<size_t>(vertexCount) * sizeof(gr::PNT332Vertex) > m_deformBufferSize)
        return nullptr;
    const int* boneOf = e.binding ? rt.GetMeshBindingToBoneIndices(e.binding) : nullptr;
    const float* matrices = rt.GetWorldPoseComposite4x4Array(pose);
    if (!boneOf || !matrices)
        return nullptr;
    // Bone matrices are applied to the vertices here, so the matrix handed back is the identity.
    // The result lies in the caller's buffer, and the next deformed mesh overwrites it.
    rt.DeformVertices(e.deformer, boneOf, matrices, vertexCount, rt.GetMeshVertices(e.mesh), m_deformBuffer);
    static const float kIdentity43[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::memcpy(matrix, kIdentity43, sizeof kIdentity43);
    return static_cast<const gr::PNT332Vertex*>(m_deformBuffer);
}

namespace {
// An edge is outside when it is negative or past the limit (as an unsigned comparison would
// find); values too large for an integer are outside too.
bool EdgeOutside(float v, int limit) {
    // Written as a negated test so that NaN counts as outside too. The bound is the largest float
    // below 2^31, which keeps the conversion to int defined.
    if (!(v >= 0.0f && v < 2147483520.0f))
        return true;
    // The fraction is cut off first: with a limit of 800, 800.9 is inside and 801 is outside.
    return static_cast<unsigned>(static_cast<int>(v)) > static_cast<unsigned>(limit);
}
} // namespace

// Projects the bounding box around the model's centre to screen coordinates. The box is filled in
// even when the result is false; only a missing renderer or box leaves it unwritten.
bool C3dGrannyModelRes::GetScreenRect(CGrannyScreenBox* box, const CMatrix& first, const CMatrix& second,
                                      const vector3d& eye) {
    if (!g_renderer || !box)
        return false;
    CMatrix rz;
    // Half a turn about Z, which negates x and y of the centre.
    rz.MakeZRotation(3.141592f);
    const vector3d c = rz.Transform(m_boundCenter);
    CMatrix m;
    m.Multiply(second, first);
    const vector3d p = m.Transform(c);
    const vector3d d = eye - c;
    const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Ratio of vertical offset to distance: 0 with the eye level with the centre, 1 straight above
    // or below it, and 1 when both coincide.
    const float f = dist > 0.0f ? std::min(1.0f, std::fabs(eye.y - c.y) / dist) : 1.0f;
    // Seen from above, the box shows its width instead of its height: with height 20, width 10 and
    // f 0.5 the result is 15.
    const float height = m_boundHeight - (m_boundHeight - m_boundWidth) * f;
    // Half the diagonal of a square with that side, so a width of 10 gives about 7.07.
    const float halfWidth = std::sqrt(m_boundWidth * m_boundWidth * 0.5f);
    const float halfHeight = std::sqrt(height * height * 0.5f);
    const float rhw = 1.0f / p.z;
    const CRenderer& r = *g_renderer;
    box->left = (p.x - halfWidth) * r.m_hpc * rhw + r.m_centerX;
    box->right = (p.x + halfWidth) * r.m_hpc * rhw + r.m_centerX;
    box->top = (p.y - halfHeight) * r.m_vpc * rhw + r.m_centerY;
    box->bottom = (p.y + halfHeight) * r.m_vpc * rhw + r.m_centerY;
    box->rhw = rhw;
    // One edge within its screen range is enough to count as visible.
    return !(EdgeOutside(box->left, r.m_width) && EdgeOutside(box->right, r.m_width) &&
             EdgeOutside(box->top, r.m_height) && EdgeOutside(box->bottom, r.m_height));
}

// Binds this model's meshes to the other's skeleton, so that GetMesh can draw them with the other
// model's world pose. Both sets need an instance, else nothing changes. Loading this model again
// makes new bindings to its own skeleton, so the call must then be repeated.
void C3dGrannyModelRes::RebindMeshes(C3dGrannyModelRes* other) {
    if (!m_modelSet || !other || !other->m_modelSet || !m_modelSet->instance || !other->m_modelSet->instance)
        return;
    gr::Runtime& rt = gr::Current();
    const gr::Skeleton* from = rt.GetSourceSkeleton(m_modelSet->instance);
    const gr::Skeleton* to = rt.GetSourceSkeleton(other->m_modelSet->instance);
    for (CGrannyMeshEntry& e : m_modelSet->meshes) {
        if (!e.mesh)
            continue;
        if (e.binding)
            rt.FreeMeshBinding(e.binding);
        e.binding = rt.NewMeshBinding(e.mesh, from, to);
    }
}

// Stores the number of the first mesh whose name contains the marker, in the pivot record supplied
// from outside. When none matches, the stored number is left as it was.
bool C3dGrannyModelRes::FindHairPivot() {
    if (!m_hairPivot)
        return false;
    for (int i = 0; i < GetMeshCount(); ++i) {
        const gr::Mesh* mesh = m_modelSet->meshes[static_cast<size_t>(i)].mesh;
        if (mesh && mesh->name && std::strstr(mesh->name, "hair_pivot")) {
            m_hairPivot->meshIndex = i;
            return true;
        }
    }
    return false;
}

int C3dGrannyModelRes::GetTriangleCount(int index) const {
    if (index < 0 || index >= GetMeshCount())
        return 0;
    return static_cast<int>(m_modelSet->meshes[static_cast<size_t>(index)].indices.size() / 3);
}

int C3dGrannyModelRes::GetVertexCount(int index) const {
    if (index < 0 || index >= GetMeshCount())
        return 0;
    const CGrannyMeshEntry& e = m_modelSet->meshes[static_cast<size_t>(index)];
    if (!e.rigid.empty())
        return static_cast<int>(e.rigid.size());
    // A mesh without a deformer counts as empty, matching GetMesh, which returns null for it.
    return e.mesh && e.deformer ? std::max(gr::Current().GetMeshVertexCount(e.mesh), 0) : 0;
}

// Null for deformed meshes, whose vertices exist only after GetMesh has run.
const gr::PNT332Vertex* C3dGrannyModelRes::GetRigidVertices(int index) const {
    if (index < 0 || index >= GetMeshCount())
        return nullptr;
    const auto& rigid = m_modelSet->meshes[static_cast<size_t>(index)].rigid;
    return rigid.empty() ? nullptr : rigid.data();
}

// ---------------------------------------------------------------- animation cache

namespace {
// Indexed by slot; GetAnimation builds slot 0 from a job name instead, so it uses only entries 1
// to 4.
const char* const kSlotNames[] = {"stand", "move", "attack", "dead", "damage"};
// Job id for each model id 0 to 9, used to ask the game for the slot 0 file name: model id 8 asks
// for job 1285.
const int kJobIds[] = {1288, 722, 1324, 1000, 1000, 1000, 1000, 1286, 1285, 1287};
} // namespace

gr::File* CGrannyAnimCache::ReadFile(const char* name, bool reportMissing) {
    CFile file;
    if (!file.Open(name, CFile::MODE_READ)) {
        if (reportMissing)
            Box(std::string("Cannot find File : ") + name);
        return nullptr;
    }
    gr::File* f = gr::Current().ReadEntireFileFromMemory(static_cast<int>(file.GetLength()), file.GetBuf());
    // The list owns the file until Clear, because the cached animations point into it.
    if (f)
        m_files.push_back(f);
    return f;
}

const gr::Animation* CGrannyAnimCache::GetAnimation(int id, int slot) {
    if (id < 0 || id >= kIds || slot < 0 || slot >= kSlots)
        return nullptr;
    // Slots lie side by side for each id: id 3, slot 2 is entry 3 * 20 + 2 = 62.
    if (const gr::Animation* a = m_anims[id * kSlots + slot])
        return a;
    // The table has room for more, but file names exist only for ten ids and five slots; this also
    // guards the two name arrays. Other entries can be filled only by calling Load directly.
    if (id > 9 || slot > 4)
        return nullptr;
    char name[260];
    if (slot == 0) {
        // With no name source set, or no name for the job, slot 0 has no animation.
        const std::string job = m_jobName ? m_jobName(kJobIds[id]) : std::string();
        if (job.empty())
            return nullptr;
        std::snprintf(name, sizeof name, "model\\3dmob\\%s", job.c_str());
    } else {
        // For id 3 and slot 2 this gives "model\3dmob_bone\3_attack.gr2".
        std::snprintf(name, sizeof name, "model\\3dmob_bone\\%d_%s.gr2", id, kSlotNames[slot]);
    }
    if (!CFile::IsExist(name))
        return nullptr;
    // Id 1 loads nothing here, so its entry stays null unless Load was called for it directly.
    // Failures are not remembered: the next request tries again.
    if (id != 1)
        Load(name, id, slot);
    return m_anims[id * kSlots + slot];
}

// Reads the named file for its model and skeleton, then takes the animation from a second read
// whose name is cut at the first dot. The shared model set is replaced by each load, while earlier
// animations stay valid in their own files.
bool CGrannyAnimCache::Load(const char* name, int id, int slot) {
    gr::Runtime& rt = gr::Current();
    if (!name || id < 0 || id >= kIds || slot < 0 || slot >= kSlots)
        return false;
    if (!rt.VersionsMatch(2, 1, 0, 5)) {
        Box("doesn't match the .h file used during compilation");
        return false;
    }
    m_modelCount = 0;
    // BuildModelSet takes the larger of old and new count, so without this the local pose would
    // keep the size of an earlier, bigger model.
    m_boneCount = 0;
    m_deformMode = 0;
    gr::File* file = ReadFile(name, false);
    if (!file)
        return false;
    m_fileInfo = rt.GetFileInfo(file);
    m_fileName = name;
    if (!m_fileInfo) {
        Box("Unable to access file data .gr2");
        for (int s : {1, 2, 4, 5})
            rt.FreeFileSection(file, s);
        return false;
    }
    m_modelCount = m_fileInfo->modelCount;
    BuildModelSet(At(m_fileInfo->models, m_fileInfo->modelCount, 0), false);
    const gr::Animation* stored = nullptr;
    if (m_fileInfo->animationCount > 0) {
        std::string cut = name;
        // "model\3dmob_bone\3_attack.gr2" comes out unchanged, so the same file is read twice and
        // both copies stay in m_files.
        cut = cut.substr(0, cut.find('.'));
        const std::string animName = cut + ".gr2";
        gr::File* animFile = ReadFile(animName.c_str(), true);
        gr::FileInfo* info = animFile ? rt.GetFileInfo(animFile) : nullptr;
        if (info) {
            // Only files with exactly one animation are accepted, and only when the model could be
            // instantiated.
            if (m_modelSet && m_modelSet->instance && info->animationCount == 1 && info->animations)
                stored = info->animations[0];
            else
                Box("This sample only supports single-animation files");
        }
    }
    // From here on a load that found no usable animation empties the entry, even one that was
    // filled before.
    m_anims[id * kSlots + slot] = stored;
    if (!stored)
        return false;
    // The new model may have another number of bones, so the pose is made afresh.
    if (m_localPose)
        rt.FreeLocalPose(m_localPose);
    m_localPose = rt.NewLocalPose(m_boneCount);
    m_deformMode = m_deformSize ? 4 : 0;
    // Only sections of the first copy are released; the stored animation lies in the second.
    for (int s : {1, 2, 4, 5})
        rt.FreeFileSection(file, s);
    m_distance = 1920.0f;
    return true;
}

// Model set, table entries and pose all depend on the files, so they go before them. No control
// may still be playing a cached animation at this point. The job name source is kept, so later
// requests can load again.
void CGrannyAnimCache::Clear() {
    gr::Runtime& rt = gr::Current();
    FreeModelSet();
    std::fill(std::begin(m_anims), std::end(m_anims), nullptr);
    if (m_localPose)
        rt.FreeLocalPose(m_localPose);
    m_localPose = nullptr;
    for (gr::File* f : m_files)
        rt.FreeFile(f);
    m_files.clear();
    m_fileInfo = nullptr;
}
