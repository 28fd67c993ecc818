/*
 * Reads a self-contained binary model file from memory and plays its animations on the CPU, behind
 * the Runtime interface. Parse checks the bytes through a Reader and builds a FileRec, which owns
 * the textures, skeleton, meshes and animations that the rest point into, so the file must outlive
 * its instances, controls and bindings. To pose a model, set its clock, sample the controls into a
 * local pose, then build the world pose from that. The resulting composite matrices, picked
 * through a mesh binding, move the vertices in DeformVertices. Current hands out this run time
 * unless SetRuntime has put another in its place.
 */
#include "platform/granny/Granny.h"

#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace plat::granny {

// Vertex types are told apart by the address of these objects, not by the number inside, so a copy
// of one would match nothing.
struct VertexType {
    int id;
};

// A function-local static gives one object and so one address for the whole run, which
// CopyMeshVertices and NewMeshDeformer compare against.
const VertexType* PNT332VertexType() {
    static const VertexType type{332};
    return &type;
}

namespace {

/// The vertices of a skinned mesh as files hold them: the 32-byte vertex and its bone.
const VertexType* SkinnedVertexType() {
    static const VertexType type{3321};
    return &type;
}

// ---------------------------------------------------------------- bounds of the file layout

constexpr uint32_t kVersion = 1;
// Parse holds the file's counts to these limits before it loops or allocates by them. They also
// keep the arithmetic small: the largest texture is 4096 * 4096 * 4 = 67108864 bytes.
constexpr uint32_t kMaxTextures = 64;
constexpr uint16_t kMaxTextureSide = 4096;
// Also the most bones a mesh may list, so that a vertex can name its bone in one byte (0 to 255).
constexpr uint32_t kMaxBones = 256;
constexpr uint32_t kMaxMeshes = 256;
constexpr uint32_t kMaxVertices = 1u << 20;
constexpr uint32_t kMaxIndices = 1u << 24;
constexpr uint16_t kMaxMaterials = 64;
constexpr uint16_t kMaxGroups = 64;
constexpr uint32_t kMaxAnimations = 16;
constexpr uint16_t kMaxKeys = 4096;
constexpr uint16_t kMaxText = 255;

// ---------------------------------------------------------------- poses and matrices

/// A bone's place relative to its parent: translation and rotation quaternion (x, y, z, w).
struct Xf {
    // The defaults make a pose that moves nothing: no translation and the identity quaternion.
    float t[3] = {0, 0, 0};
    float q[4] = {0, 0, 0, 1};
};

/// 4 x 4, row after row, for row vectors: a point is v * M, the translation is the last row.
struct M4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Expects a unit quaternion, which Reader::Pose and Blend see to; another length would bring scale
// into the matrix. A quarter turn about z, q = (0, 0, 0.7071, 0.7071), gives m[0] = 0, m[1] = 1,
// m[4] = -1 and m[5] = 0, so the point (1, 0, 0) goes to (0, 1, 0). The last column keeps the
// identity's values from M4.
M4 FromXf(const Xf& x) {
    const float qx = x.q[0], qy = x.q[1], qz = x.q[2], qw = x.q[3];
    M4 r;
    // The rotation of the quaternion, transposed for row vectors.
    r.m[0] = 1 - 2 * (qy * qy + qz * qz);
    r.m[1] = 2 * (qx * qy + qw * qz);
    r.m[2] = 2 * (qx * qz - qw * qy);
    r.m[4] = 2 * (qx * qy - qw * qz);
    r.m[5] = 1 - 2 * (qx * qx + qz * qz);
    r.m[6] = 2 * (qy * qz + qw * qx);
    r.m[8] = 2 * (qx * qz + qw * qy);
    r.m[9] = 2 * (qy * qz - qw * qx);
    r.m[10] = 1 - 2 * (qx * qx + qy * qy);
    r.m[12] = x.t[0];
    r.m[13] = x.t[1];
    r.m[14] = x.t[2];
    return r;
}

/// a then b.
M4 Mul(const M4& a, const M4& b) {
    // With row vectors the left matrix acts first, v * (a * b) = (v * a) * b, so a bone's local
    // matrix goes on the left and its parent's world matrix on the right.
    M4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[i * 4 + k] * b.m[k * 4 + j];
            r.m[i * 4 + j] = s;
        }
    return r;
}

/// The inverse of a rotation and translation.
M4 InvertRigid(const M4& a) {
    // The inverse of a rotation is its transpose, which is why no division is needed; with scale
    // or shear in the matrix the result would be wrong.
    M4 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i * 4 + j] = a.m[j * 4 + i];
    // The translation has to be undone in the turned-back axes: it is the negated old translation
    // times the transposed rotation. With no rotation, (5, 0, 0) simply becomes (-5, 0, 0).
    for (int j = 0; j < 3; ++j)
        r.m[12 + j] = -(a.m[12] * r.m[0 * 4 + j] + a.m[13] * r.m[1 * 4 + j] + a.m[14] * r.m[2 * 4 + j]);
    return r;
}

// Divides by the length without testing it, so callers first make sure the quaternion is not close
// to zero.
void Normalise(float q[4]) {
    const float n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (int i = 0; i < 4; ++i)
        q[i] /= n;
}

// Translation is blended in a straight line and rotation along the arc; f runs from 0 (all a) to 1
// (all b).
Xf Blend(const Xf& a, const Xf& b, float f) {
    Xf r;
    for (int i = 0; i < 3; ++i)
        r.t[i] = a.t[i] + (b.t[i] - a.t[i]) * f;
    // The shorter way round (a quaternion and its negative are one rotation), at an even turn
    // through the time between the keys.
    float dot = a.q[0] * b.q[0] + a.q[1] * b.q[1] + a.q[2] * b.q[2] + a.q[3] * b.q[3];
    const float sign = dot < 0 ? -1.0f : 1.0f;
    dot = std::min(dot * sign, 1.0f);
    float wa = 1 - f, wb = f;
    // Close to parallel the sine nears zero and the division would lose its precision, so there
    // the plain weights 1 - f and f stay. Otherwise, halfway from no turn to a quarter turn about
    // z, dot is 0.7071 and the angle 45 degrees, so both weights are 0.3827 / 0.7071 = 0.5412.
    // That gives z = 0.3827 and w = 0.9239, a turn of 45 degrees.
    if (dot < 0.9995f) {
        const float angle = std::acos(dot);
        const float s = std::sin(angle);
        wa = std::sin((1 - f) * angle) / s;
        wb = std::sin(f * angle) / s;
    }
    for (int i = 0; i < 4; ++i)
        r.q[i] = a.q[i] * wa + sign * b.q[i] * wb;
    const float n = r.q[0] * r.q[0] + r.q[1] * r.q[1] + r.q[2] * r.q[2] + r.q[3] * r.q[3];
    // The plain weights leave the result slightly short, so it is brought back to unit length; a
    // sum near zero has no direction to keep and becomes the identity.
    if (n > 1e-12f) {
        Normalise(r.q);
    } else {
        r.q[0] = r.q[1] = r.q[2] = 0;
        r.q[3] = 1;
    }
    return r;
}

// ---------------------------------------------------------------- what a file holds

struct TextureRec : Texture {
    // Backs the public name pointer. The record lives on the heap behind a unique_ptr and is not
    // moved after Parse has taken c_str(), so the pointer holds as long as the file.
    std::string nameText;
    std::vector<uint8_t> rgba;
    bool alpha = false;
};
// What a Material handle really points to. A null texture means the file gave the material none.
struct MaterialRec {
    const Texture* texture = nullptr;
};
struct BoneRec {
    std::string name;
    // Index of the parent in the same list, less than the bone's own; -1 for a root.
    int parent = -1;
    Xf bind;
    // Takes a point from the model's space at bind time into the bone's own space. Parse derives
    // it from the bind poses; it is not stored in the file.
    M4 inverseWorldBind;
};
struct SkeletonRec : Skeleton {
    std::string nameText;
    std::vector<BoneRec> bones;
};
// The array GetMeshVertices hands out has this layout, and DeformVertices reads its source as
// such. The bone is the mesh's own number, not the skeleton's.
struct SkinVertex {
    PNT332Vertex v;
    uint8_t bone;
};
struct MeshRec : Mesh {
    std::string nameText;
    bool rigid = true;
    std::vector<int> bones; ///< the skeleton's bones the mesh's own bone numbers name
    std::vector<SkinVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<MaterialRec> materialRecs;
    // Points into materialRecs, so that vector must not grow once this list is filled.
    std::vector<Material*> materialList;
    std::vector<TriMaterialGroup> groups;
};
// Times within a track do not go backwards; Parse refuses a file where they do, since Sample
// searches by halves.
struct Key {
    float time = 0;
    Xf xf;
};
struct Track {
    // Tracks are tied to bones by name, which lets an animation play on a skeleton from another
    // file.
    std::string bone;
    std::vector<Key> keys;
};
struct AnimationRec : Animation {
    std::string nameText;
    float duration = 1;
    std::vector<Track> tracks;
};
// Owns everything read from one file. The plain pointer lists beside the owning ones exist because
// the public structures want arrays of raw pointers; they must stay in step with the owners and
// are not freed themselves.
struct FileRec {
    std::vector<std::unique_ptr<TextureRec>> textures;
    std::vector<Texture*> textureList;
    std::unique_ptr<SkeletonRec> skeleton;
    Skeleton* skeletonList[1] = {};
    std::string modelName;
    Model model;
    Model* modelList[1] = {};
    std::vector<std::unique_ptr<MeshRec>> meshes;
    std::vector<Mesh*> meshList;
    std::vector<std::unique_ptr<AnimationRec>> animations;
    std::vector<Animation*> animationList;
    FileInfo info;
};

struct ControlRec;
// The controls are listed but not owned: freeing the instance only detaches them, and each still
// needs its own FreeControl.
struct InstanceRec {
    const Model* model = nullptr;
    float clock = 0;
    std::vector<ControlRec*> controls; ///< oldest first; a later one wins where both move a bone
};
struct ControlRec {
    const AnimationRec* animation = nullptr;
    InstanceRec* instance = nullptr;
    // The instance's clock value at which the animation begins; before it, the control shows the
    // animation's start.
    float start = 0;
    // Zero means endless.
    int loops = 1;
    bool active = true;
    std::vector<const Track*> trackOfBone; ///< by the instance's skeleton bone, none: not moved
};
struct LocalPoseRec {
    std::vector<Xf> bones;
};
struct WorldPoseRec {
    // Bone to world. Kept beside the composites because a child's matrix is built from its
    // parent's entry here.
    std::vector<M4> world;
    std::vector<float> composite; ///< 16 floats a bone
};
struct BindingRec {
    // Indexed by the mesh's own bone number; gives the bone in the target skeleton.
    std::vector<int> toBone;
};
struct DeformerRec {};

// Handles are the record pointers under an opaque type. The compiler cannot check the cast back,
// so a handle must be read as the same record it was made from. Types that a record derives from,
// such as Mesh or Texture, go through static_cast instead.
template <class H, class R> H* Handle(R* r) { return reinterpret_cast<H*>(r); }
template <class R, class H> R* Rec(H* h) { return reinterpret_cast<R*>(h); }
template <class R, class H> const R* Rec(const H* h) { return reinterpret_cast<const R*>(h); }

// ---------------------------------------------------------------- reading

class Reader {
  public:
    Reader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    bool ok() const { return m_ok; }
    bool AtEnd() const { return m_at == m_n; }
    template <class T> T Get() {
        T v{};
        if (!Has(sizeof(T)))
            return v;
        // Copied rather than read through a cast pointer, because fields sit at odd offsets after
        // texts and single bytes. The bytes are taken in the machine's own order.
        std::memcpy(&v, m_p + m_at, sizeof(T));
        m_at += sizeof(T);
        return v;
    }
    float Float() {
        const float f = Get<float>();
        // A NaN or infinity fails the whole file, and zero is returned so that the steps before
        // the next ok() test still work on a finite number.
        if (!std::isfinite(f))
            m_ok = false;
        return std::isfinite(f) ? f : 0.0f;
    }
    std::string Text() {
        // A 16-bit length and then that many bytes, with no terminator in the file; the
        // std::string supplies the one that c_str() needs.
        const uint16_t n = Get<uint16_t>();
        if (n > kMaxText || !Has(n)) {
            Fail();
            return std::string();
        }
        std::string s(reinterpret_cast<const char*>(m_p + m_at), n);
        m_at += n;
        return s;
    }
    // Points into the source buffer, so the caller must copy before that buffer goes away.
    const uint8_t* Bytes(size_t n) {
        if (!Has(n))
            return nullptr;
        const uint8_t* at = m_p + m_at;
        m_at += n;
        return at;
    }
    Xf Pose() {
        Xf x;
        for (float& t : x.t)
            t = Float();
        for (float& q : x.q)
            q = Float();
        const float n = x.q[0] * x.q[0] + x.q[1] * x.q[1] + x.q[2] * x.q[2] + x.q[3] * x.q[3];
        // A quaternion of no length names no rotation and could not be normalised. Written as a
        // negated test so that a NaN would fail too.
        if (!(n > 1e-12f))
            Fail();
        else
            Normalise(x.q);
        return x;
    }
    /// A count that must not pass `most`.
    uint32_t Count(uint32_t value, uint32_t most) {
        if (value > most)
            Fail();
        // Zero after a failure, so that loops and allocations sized by the result do nothing.
        return m_ok ? value : 0;
    }
    void Fail() { m_ok = false; }

  private:
    bool Has(size_t n) {
        // The subtraction cannot wrap, as m_at never passes m_n; adding n to m_at instead could
        // overflow for a large n.
        if (!m_ok || n > m_n - m_at) {
            m_ok = false;
            return false;
        }
        return true;
    }
    const uint8_t* m_p;
    size_t m_n;
    size_t m_at = 0;
    bool m_ok = true;
};

// Returns null for anything that is not wholly valid, including bytes left over at the end.
// Sections come in a fixed order: textures, bones, model name, meshes, animations. Later ones are
// checked against earlier ones, so the order cannot change. Cross pointers are filled in last.
std::unique_ptr<FileRec> Parse(const uint8_t* bytes, size_t size) {
    Reader r(bytes, size);
    const uint8_t* magic = r.Bytes(4);
    if (!magic || std::memcmp(magic, "VGRN", 4) != 0 || r.Get<uint32_t>() != kVersion)
        return nullptr;
    auto f = std::make_unique<FileRec>();

    const uint32_t textures = r.Count(r.Get<uint32_t>(), kMaxTextures);
    for (uint32_t i = 0; i < textures && r.ok(); ++i) {
        auto t = std::make_unique<TextureRec>();
        t->nameText = r.Text();
        const uint16_t w = r.Get<uint16_t>(), h = r.Get<uint16_t>();
        t->alpha = r.Get<uint8_t>() != 0;
        if (w == 0 || h == 0 || w > kMaxTextureSide || h > kMaxTextureSide)
            r.Fail();
        // The size is worked out only once the sides have passed the test, and four bytes are
        // taken for each pixel.
        const uint8_t* px = r.ok() ? r.Bytes(size_t(w) * h * 4) : nullptr;
        if (!px)
            break;
        t->rgba.assign(px, px + size_t(w) * h * 4);
        t->textureType = kColourMapTextureType;
        t->width = w;
        t->height = h;
        t->imageCount = 1;
        f->textures.push_back(std::move(t));
    }

    const uint32_t bones = r.Count(r.Get<uint32_t>(), kMaxBones);
    if (bones > 0)
        f->skeleton = std::make_unique<SkeletonRec>();
    for (uint32_t i = 0; i < bones && r.ok(); ++i) {
        BoneRec b;
        b.name = r.Text();
        b.parent = r.Get<int32_t>();
        // A parent must come before its child. That rules out cycles, makes the first bone a root,
        // and lets world matrices be built in one forward pass here and in BuildWorldPose.
        if (b.parent < -1 || b.parent >= static_cast<int>(i))
            r.Fail();
        b.bind = r.Pose();
        f->skeleton->bones.push_back(std::move(b));
    }
    f->modelName = r.Text();

    const uint32_t meshes = r.Count(r.Get<uint32_t>(), kMaxMeshes);
    // Mesh bones are indices into the skeleton, so meshes without one could not be bound.
    if (meshes > 0 && bones == 0)
        r.Fail();
    for (uint32_t i = 0; i < meshes && r.ok(); ++i) {
        auto m = std::make_unique<MeshRec>();
        m->nameText = r.Text();
        m->rigid = r.Get<uint8_t>() != 0;
        const uint16_t meshBones = r.Get<uint16_t>();
        if (meshBones == 0 || meshBones > kMaxBones)
            r.Fail();
        for (uint16_t b = 0; b < meshBones && r.ok(); ++b) {
            const uint16_t bone = r.Get<uint16_t>();
            // NewMeshBinding indexes the skeleton with these numbers unchecked, so they have to be
            // right here.
            if (bone >= bones)
                r.Fail();
            m->bones.push_back(bone);
        }
        const uint32_t vertices = r.Count(r.Get<uint32_t>(), kMaxVertices);
        m->vertices.reserve(vertices);
        for (uint32_t v = 0; v < vertices && r.ok(); ++v) {
            SkinVertex sv{};
            // Read field by field, since the file packs a vertex into 8 * 4 + 1 = 33 bytes
            // whatever padding SkinVertex has in memory.
            float* fields[] = {&sv.v.position[0], &sv.v.position[1], &sv.v.position[2], &sv.v.normal[0],
                               &sv.v.normal[1],   &sv.v.normal[2],   &sv.v.uv[0],       &sv.v.uv[1]};
            for (float* field : fields)
                *field = r.Float();
            sv.bone = r.Get<uint8_t>();
            // DeformVertices looks this number up in the binding's table, which has one entry for
            // each mesh bone, without a check of its own.
            if (sv.bone >= meshBones)
                r.Fail();
            m->vertices.push_back(sv);
        }
        const uint32_t indices = r.Count(r.Get<uint32_t>(), kMaxIndices);
        // A mesh without indices copies nothing (an empty vector's data may be null).
        if (const uint8_t* at = r.ok() && indices > 0 ? r.Bytes(size_t(indices) * 2) : nullptr) {
            m->indices.resize(indices);
            std::memcpy(m->indices.data(), at, size_t(indices) * 2);
        }
        for (uint16_t index : m->indices)
            if (index >= vertices)
                r.Fail();
        const uint16_t materials = static_cast<uint16_t>(r.Count(r.Get<uint16_t>(), kMaxMaterials));
        for (uint16_t k = 0; k < materials && r.ok(); ++k) {
            const int16_t tex = r.Get<int16_t>();
            // -1 stands for no texture; other values must name one read above. The pointer stays
            // good because the texture is a heap object, whatever the list around it does.
            if (tex < -1 || tex >= static_cast<int>(f->textures.size()))
                r.Fail();
            m->materialRecs.push_back({tex >= 0 && r.ok() ? f->textures[size_t(tex)].get() : nullptr});
        }
        const uint16_t groups = static_cast<uint16_t>(r.Count(r.Get<uint16_t>(), kMaxGroups));
        for (uint16_t g = 0; g < groups && r.ok(); ++g) {
            const uint16_t material = r.Get<uint16_t>();
            // Separate declarators are evaluated left to right, which keeps first ahead of count
            // in the file; as arguments of one call their order would be open.
            const uint32_t first = r.Get<uint32_t>(), count = r.Get<uint32_t>();
            // Both are in triangles. With 12 indices there are 4, so first = 3 leaves room for a
            // count of 1 at most. Testing first beforehand keeps the unsigned subtraction from
            // wrapping.
            if (material >= materials || first > indices / 3 || count > indices / 3 - first)
                r.Fail();
            m->groups.push_back({material, static_cast<int>(first), static_cast<int>(count)});
        }
        f->meshes.push_back(std::move(m));
    }

    const uint32_t animations = r.Count(r.Get<uint32_t>(), kMaxAnimations);
    for (uint32_t i = 0; i < animations && r.ok(); ++i) {
        auto a = std::make_unique<AnimationRec>();
        a->nameText = r.Text();
        a->duration = r.Float();
        // A duration of zero would make fmod in AnimationTime return NaN.
        if (!(a->duration > 0))
            r.Fail();
        const uint16_t tracks = static_cast<uint16_t>(r.Count(r.Get<uint16_t>(), kMaxBones));
        for (uint16_t k = 0; k < tracks && r.ok(); ++k) {
            Track t;
            t.bone = r.Text();
            const uint16_t keys = r.Get<uint16_t>();
            // Sample takes the first and last key without asking whether there are any.
            if (keys == 0 || keys > kMaxKeys)
                r.Fail();
            for (uint16_t n = 0; n < keys && r.ok(); ++n) {
                Key key;
                key.time = r.Float();
                key.xf = r.Pose();
                // Equal times are allowed and make a jump from one pose to the next.
                if (!t.keys.empty() && key.time < t.keys.back().time)
                    r.Fail();
                t.keys.push_back(key);
            }
            a->tracks.push_back(std::move(t));
        }
        f->animations.push_back(std::move(a));
    }
    if (!r.ok() || !r.AtEnd())
        return nullptr;

    // The records point into one another only now that every list has its final size.
    for (auto& t : f->textures) {
        t->fromFileName = t->nameText.c_str();
        f->textureList.push_back(t.get());
    }
    if (f->skeleton) {
        SkeletonRec& s = *f->skeleton;
        s.nameText = f->modelName;
        s.name = s.nameText.c_str();
        s.boneCount = static_cast<int>(s.bones.size());
        // Parents are already done when a child is reached. A root at x = 5 with a child 3 further
        // on puts the child at x = 8 in the world, and its inverse moves by -8.
        std::vector<M4> world(s.bones.size());
        for (size_t b = 0; b < s.bones.size(); ++b) {
            const M4 local = FromXf(s.bones[b].bind);
            world[b] = s.bones[b].parent < 0 ? local : Mul(local, world[size_t(s.bones[b].parent)]);
            s.bones[b].inverseWorldBind = InvertRigid(world[b]);
        }
        f->skeletonList[0] = &s;
        // Only a file with bones offers a model; without them the info below reports no skeleton
        // and no model.
        f->model.name = f->modelName.c_str();
        f->model.skeleton = &s;
        f->modelList[0] = &f->model;
    }
    for (auto& m : f->meshes) {
        m->name = m->nameText.c_str();
        for (MaterialRec& mat : m->materialRecs)
            m->materialList.push_back(Handle<Material>(&mat));
        m->materialBindingCount = static_cast<int>(m->materialList.size());
        m->materials = m->materialList.empty() ? nullptr : m->materialList.data();
        f->meshList.push_back(m.get());
    }
    f->model.meshBindingCount = static_cast<int>(f->meshList.size());
    f->model.meshes = f->meshList.empty() ? nullptr : f->meshList.data();
    for (auto& a : f->animations) {
        a->name = a->nameText.c_str();
        f->animationList.push_back(a.get());
    }
    f->info.textureCount = static_cast<int>(f->textureList.size());
    f->info.textures = f->textureList.empty() ? nullptr : f->textureList.data();
    f->info.skeletonCount = f->skeleton ? 1 : 0;
    f->info.skeletons = f->skeleton ? f->skeletonList : nullptr;
    f->info.modelCount = f->skeleton ? 1 : 0;
    f->info.models = f->skeleton ? f->modelList : nullptr;
    f->info.animationCount = static_cast<int>(f->animationList.size());
    f->info.animations = f->animationList.empty() ? nullptr : f->animationList.data();
    return f;
}

// ---------------------------------------------------------------- playing

const SkeletonRec* SkeletonOf(const Model* model) {
    return model ? static_cast<const SkeletonRec*>(model->skeleton) : nullptr;
}

/// The control's time in its animation: looping, or held at the end once its loops have run.
float AnimationTime(const ControlRec& c) {
    const float duration = c.animation->duration;
    const float t = c.instance ? c.instance->clock - c.start : 0.0f;
    if (t <= 0)
        return 0;
    if (c.loops > 0 && t >= duration * static_cast<float>(c.loops))
        return duration;
    return std::fmod(t, duration);
}

// Before the first key and after the last the pose is held, not extrapolated; a track with one key
// is constant.
Xf Sample(const Track& track, float t) {
    const std::vector<Key>& k = track.keys;
    if (t <= k.front().time)
        return k.front().xf;
    if (t >= k.back().time)
        return k.back().xf;
    // The first key later than t. The two tests above make sure it exists and has a key before it.
    // With keys at 0, 1 and 3 and t = 2 it is the one at 3, and the blend is (2 - 1) / (3 - 1) =
    // 0.5.
    const auto next =
        std::upper_bound(k.begin(), k.end(), t, [](float v, const Key& key) { return v < key.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    return span > 0 ? Blend(a.xf, b.xf, (t - a.time) / span) : b.xf;
}

} // namespace

// The built-in run time reads the layout of Granny.h; any other file, the original's included,
// is refused.
bool Runtime::VersionsMatch(int major, int minor, int customization, int build) {
    return major == 2 && minor == 1 && customization == 0 && build == 5;
}
File* Runtime::ReadEntireFileFromMemory(int size, const void* bytes) {
    if (size <= 0 || !bytes)
        return nullptr;
    // Ownership passes to the caller, who gives it back through FreeFile. The source bytes were
    // copied and are no longer needed; a refused file comes out as null.
    return Handle<File>(Parse(static_cast<const uint8_t*>(bytes), static_cast<size_t>(size)).release());
}
// Points into the file record and is valid until FreeFile.
FileInfo* Runtime::GetFileInfo(File* file) { return file ? &Rec<FileRec>(file)->info : nullptr; }
// Everything a model or an animation uses stays with the file until it is freed.
void Runtime::FreeFileSection(File*, int) {}
void Runtime::FreeFile(File* file) { delete Rec<FileRec>(file); }

bool Runtime::TextureHasAlpha(const Texture* texture) {
    return texture && static_cast<const TextureRec*>(texture)->alpha;
}
bool Runtime::CopyTextureImage(const Texture* texture, int image, int mipLevel, PixelFormat, int width,
                               int height, int stride, void* pixels) {
    // There is one image and one level, and no scaling, so the size must be the texture's own. The
    // pixel format is not looked at: the bytes go out as they were stored.
    if (!texture || !pixels || image != 0 || mipLevel != 0 || width != texture->width ||
        height != texture->height || stride < width * 4)
        return false;
    const auto& rgba = static_cast<const TextureRec*>(texture)->rgba;
    // Source rows are packed without gaps while the target's may be further apart, hence a copy
    // for each row; bytes between the target rows are left as they were.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(pixels) + size_t(y) * size_t(stride),
                    rgba.data() + size_t(y) * width * 4, size_t(width) * 4);
    return true;
}

ModelInstance* Runtime::InstantiateModel(const Model* model) {
    if (!model)
        return nullptr;
    auto* i = new InstanceRec;
    i->model = model;
    return Handle<ModelInstance>(i);
}
void Runtime::FreeModelInstance(ModelInstance* instance) {
    InstanceRec* i = Rec<InstanceRec>(instance);
    if (!i)
        return;
    // Controls its owner still holds play on nothing from now on.
    for (ControlRec* c : i->controls)
        c->instance = nullptr;
    delete i;
}
const Skeleton* Runtime::GetSourceSkeleton(const ModelInstance* instance) {
    return instance ? Rec<InstanceRec>(instance)->model->skeleton : nullptr;
}
WorldPose* Runtime::NewWorldPose(int boneCount) {
    if (boneCount < 0 || boneCount > static_cast<int>(kMaxBones))
        return nullptr;
    auto* p = new WorldPoseRec;
    p->world.resize(size_t(boneCount));
    p->composite.resize(size_t(boneCount) * 16);
    // The floats start as zero, which would collapse a mesh into one point. Identity matrices
    // leave it in its bind shape until BuildWorldPose has run.
    for (int b = 0; b < boneCount; ++b)
        std::memcpy(&p->composite[size_t(b) * 16], M4{}.m, sizeof(M4::m));
    return Handle<WorldPose>(p);
}
void Runtime::FreeWorldPose(WorldPose* pose) { delete Rec<WorldPoseRec>(pose); }
LocalPose* Runtime::NewLocalPose(int boneCount) {
    if (boneCount < 0 || boneCount > static_cast<int>(kMaxBones))
        return nullptr;
    auto* p = new LocalPoseRec;
    p->bones.resize(size_t(boneCount));
    return Handle<LocalPose>(p);
}
void Runtime::FreeLocalPose(LocalPose* pose) { delete Rec<LocalPoseRec>(pose); }

MeshBinding* Runtime::NewMeshBinding(const Mesh* mesh, const Skeleton* from, const Skeleton* to) {
    if (!mesh || !from || !to)
        return nullptr;
    // The mesh's bone numbers index this list directly, so `from` must be the skeleton of the
    // mesh's own file.
    const auto& fromBones = static_cast<const SkeletonRec*>(from)->bones;
    const auto& toBones = static_cast<const SkeletonRec*>(to)->bones;
    auto* b = new BindingRec;
    // The other skeleton's bone of the same name; its root where it has none.
    for (int bone : static_cast<const MeshRec*>(mesh)->bones) {
        // Within one skeleton the numbers hold as they are and names need no search. Between two,
        // the first bone of the matching name wins.
        int found = from == to ? bone : 0;
        if (from != to)
            for (size_t k = 0; k < toBones.size(); ++k)
                if (toBones[k].name == fromBones[size_t(bone)].name) {
                    found = static_cast<int>(k);
                    break;
                }
        b->toBone.push_back(found);
    }
    return Handle<MeshBinding>(b);
}
void Runtime::FreeMeshBinding(MeshBinding* binding) { delete Rec<BindingRec>(binding); }
const int* Runtime::GetMeshBindingToBoneIndices(const MeshBinding* binding) {
    return binding ? Rec<BindingRec>(binding)->toBone.data() : nullptr;
}
int Runtime::GetMeshIndexCount(const Mesh* mesh) {
    return mesh ? static_cast<int>(static_cast<const MeshRec*>(mesh)->indices.size()) : 0;
}
void Runtime::CopyMeshIndices(const Mesh* mesh, int bytesPerIndex, void* dest) {
    if (!mesh || !dest)
        return;
    const auto& indices = static_cast<const MeshRec*>(mesh)->indices;
    // Stored indices are 16 bits wide: copied as they are for 2 bytes, widened one by one for 4.
    // With another width nothing is written.
    if (bytesPerIndex == 2) {
        std::memcpy(dest, indices.data(), indices.size() * 2);
    } else if (bytesPerIndex == 4) {
        auto* out = static_cast<uint32_t*>(dest);
        for (size_t i = 0; i < indices.size(); ++i)
            out[i] = indices[i];
    }
}
int Runtime::GetMeshBytesPerIndex(const Mesh*) { return 2; }
const void* Runtime::GetMeshIndices(const Mesh* mesh) {
    return mesh ? static_cast<const MeshRec*>(mesh)->indices.data() : nullptr;
}
int Runtime::GetMeshVertexCount(const Mesh* mesh) {
    return mesh ? static_cast<int>(static_cast<const MeshRec*>(mesh)->vertices.size()) : 0;
}
bool Runtime::MeshIsRigid(const Mesh* mesh) { return mesh && static_cast<const MeshRec*>(mesh)->rigid; }
void Runtime::CopyMeshVertices(const Mesh* mesh, const VertexType* type, void* dest) {
    // The one conversion offered drops the bone and keeps position, normal and texture
    // coordinates, with no matrix applied. The target needs room for GetMeshVertexCount vertices.
    if (!mesh || !dest || type != PNT332VertexType())
        return;
    auto* out = static_cast<PNT332Vertex*>(dest);
    for (const SkinVertex& v : static_cast<const MeshRec*>(mesh)->vertices)
        *out++ = v.v;
}
const VertexType* Runtime::GetMeshVertexType(const Mesh* mesh) {
    return mesh ? SkinnedVertexType() : nullptr;
}
const void* Runtime::GetMeshVertices(const Mesh* mesh) {
    return mesh ? static_cast<const MeshRec*>(mesh)->vertices.data() : nullptr;
}
int Runtime::GetMeshTriangleGroupCount(const Mesh* mesh) {
    return mesh ? static_cast<int>(static_cast<const MeshRec*>(mesh)->groups.size()) : 0;
}
const TriMaterialGroup* Runtime::GetMeshTriangleGroups(const Mesh* mesh) {
    return mesh ? static_cast<const MeshRec*>(mesh)->groups.data() : nullptr;
}
MeshDeformer* Runtime::NewMeshDeformer(const VertexType* from, const VertexType* to, int) {
    // Skinned in, plain out is the one pair DeformVertices handles. The record is empty; its
    // address serves as proof that the pair was accepted.
    if (from != SkinnedVertexType() || to != PNT332VertexType())
        return nullptr;
    return Handle<MeshDeformer>(new DeformerRec);
}
void Runtime::FreeMeshDeformer(MeshDeformer* deformer) { delete Rec<DeformerRec>(deformer); }
void Runtime::DeformVertices(const MeshDeformer* deformer, const int* matrixIndices, const float* matrices4x4,
                             int vertexCount, const void* source, void* dest) {
    if (!deformer || !matrixIndices || !matrices4x4 || !source || !dest)
        return;
    const auto* in = static_cast<const SkinVertex*>(source);
    auto* out = static_cast<PNT332Vertex*>(dest);
    for (int i = 0; i < vertexCount; ++i) {
        // Two steps of lookup: the vertex's mesh bone gives a skeleton bone through matrixIndices,
        // and that picks 16 floats. One bone moves the whole vertex, so there are no weights.
        const float* m = matrices4x4 + size_t(matrixIndices[in[i].bone]) * 16;
        const float* p = in[i].v.position;
        const float* n = in[i].v.normal;
        float normal[3];
        for (int k = 0; k < 3; ++k) {
            out[i].position[k] = p[0] * m[k] + p[1] * m[4 + k] + p[2] * m[8 + k] + m[12 + k];
            // The translation row is left out, since a normal is a direction.
            normal[k] = n[0] * m[k] + n[1] * m[4 + k] + n[2] * m[8 + k];
        }
        // An offset given to BuildWorldPose may carry scale into the matrices, so the length is
        // restored; a zero normal stays zero instead of dividing by zero.
        const float len = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        for (int k = 0; k < 3; ++k)
            out[i].normal[k] = len > 0 ? normal[k] / len : 0.0f;
        out[i].uv[0] = in[i].v.uv[0];
        out[i].uv[1] = in[i].v.uv[1];
    }
}
const Texture* Runtime::GetMaterialTextureByType(const Material* material, int type) {
    return material && type == kDiffuseColourTexture ? Rec<MaterialRec>(material)->texture : nullptr;
}

Control* Runtime::PlayControlledAnimation(float startTime, const Animation* animation,
                                          ModelInstance* instance) {
    InstanceRec* i = Rec<InstanceRec>(instance);
    const SkeletonRec* skeleton = i ? SkeletonOf(i->model) : nullptr;
    if (!animation || !skeleton || !std::isfinite(startTime))
        return nullptr;
    auto* c = new ControlRec;
    c->animation = static_cast<const AnimationRec*>(animation);
    c->instance = i;
    c->start = startTime;
    // An animation made for another model moves the bones of the same names.
    for (const BoneRec& bone : skeleton->bones) {
        // One entry for each bone of the skeleton, null where the animation has no track, so that
        // sampling can index by bone without searching names. If several tracks carry the same
        // name the last one is taken.
        const Track* found = nullptr;
        for (const Track& t : c->animation->tracks)
            if (t.bone == bone.name)
                found = &t;
        c->trackOfBone.push_back(found);
    }
    // Added at the end, which gives the newest control precedence in SampleModelAnimations.
    i->controls.push_back(c);
    return Handle<Control>(c);
}
void Runtime::SetControlLoopCount(Control* control, int loopCount) {
    // Negative counts become zero and so play endlessly.
    if (control)
        Rec<ControlRec>(control)->loops = std::max(loopCount, 0);
}
void Runtime::SetControlActive(Control* control, bool active) {
    if (control)
        Rec<ControlRec>(control)->active = active;
}
void Runtime::FreeControl(Control* control) {
    ControlRec* c = Rec<ControlRec>(control);
    if (!c)
        return;
    // Taken off the list before it is deleted, or the next sampling would read freed memory. The
    // instance is null if it was freed first.
    if (c->instance)
        std::erase(c->instance->controls, c);
    delete c;
}
void Runtime::SetModelClock(ModelInstance* instance, float seconds) {
    if (instance)
        Rec<InstanceRec>(instance)->clock = std::isfinite(seconds) ? seconds : 0.0f;
}
void Runtime::SampleModelAnimations(ModelInstance* instance, int firstBone, int boneCount, LocalPose* pose) {
    const InstanceRec* i = Rec<InstanceRec>(instance);
    LocalPoseRec* p = Rec<LocalPoseRec>(pose);
    const SkeletonRec* skeleton = i ? SkeletonOf(i->model) : nullptr;
    if (!skeleton || !p || firstBone < 0 || boneCount <= 0)
        return;
    const int last = std::min(
        {firstBone + boneCount, static_cast<int>(skeleton->bones.size()), static_cast<int>(p->bones.size())});
    for (int b = firstBone; b < last; ++b) {
        // Starts from the bind pose, so bones without an active track stand as modelled. Controls
        // do not mix: each one that moves the bone replaces the result of those before it.
        Xf xf = skeleton->bones[size_t(b)].bind;
        for (const ControlRec* c : i->controls)
            if (c->active && c->trackOfBone[size_t(b)])
                xf = Sample(*c->trackOfBone[size_t(b)], AnimationTime(*c));
        p->bones[size_t(b)] = xf;
    }
}
void Runtime::BuildWorldPose(const Skeleton* skeleton, int firstBone, int boneCount, const LocalPose* local,
                             const float* offset4x4, WorldPose* world) {
    const auto* s = static_cast<const SkeletonRec*>(skeleton);
    const LocalPoseRec* l = Rec<LocalPoseRec>(local);
    WorldPoseRec* w = Rec<WorldPoseRec>(world);
    if (!s || !l || !w || firstBone < 0 || boneCount <= 0)
        return;
    M4 offset;
    if (offset4x4)
        std::memcpy(offset.m, offset4x4, sizeof offset.m);
    // Cut to the shortest of the skeleton and both poses, so a pose made for fewer bones is filled
    // as far as it goes.
    const int last = std::min({firstBone + boneCount, static_cast<int>(s->bones.size()),
                               static_cast<int>(l->bones.size()), static_cast<int>(w->world.size())});
    for (int b = firstBone; b < last; ++b) {
        const BoneRec& bone = s->bones[size_t(b)];
        const M4 m = FromXf(l->bones[size_t(b)]);
        // The offset is applied at the roots and reaches the other bones through their parents. A
        // range that starts past zero relies on an earlier call having built the parents outside
        // it.
        w->world[size_t(b)] = bone.parent < 0 ? Mul(m, offset) : Mul(m, w->world[size_t(bone.parent)]);
        // From the bind shape into the bone's space, then out to where the bone is now. A bone
        // bound at x = 5 and posed at x = 7 gives a shift of 2, so a vertex at 6 lands on 8. In
        // the bind pose without an offset the product is the identity, apart from rounding.
        const M4 composite = Mul(bone.inverseWorldBind, w->world[size_t(b)]);
        std::memcpy(&w->composite[size_t(b) * 16], composite.m, sizeof composite.m);
    }
}
// Leaves finished controls in place: they hold their last pose, and their owners still have the
// handles to pass to FreeControl.
void Runtime::FreeCompletedModelControls(ModelInstance*) {}
float Runtime::GetControlDurationLeft(const Control* control) {
    const ControlRec* c = Rec<ControlRec>(control);
    if (!c)
        return 0.0f;
    const float duration = c->animation->duration;
    const float t = std::max(c->instance ? c->instance->clock - c->start : 0.0f, 0.0f);
    // Endless controls report what is left of the current round. Counted ones report the whole
    // rest: a duration of 2, 3 loops and 5 elapsed leave 1, and the value goes below zero once the
    // end has passed.
    if (c->loops == 0)
        return duration - std::fmod(t, duration);
    return duration * static_cast<float>(c->loops) - t;
}
// Milliseconds of the platform clock, which wraps at 32 bits: the difference is taken there.
SystemClock Runtime::GetSystemSeconds() { return SystemClock{plat::TimeMs()}; }
float Runtime::GetSecondsElapsed(const SystemClock& from, const SystemClock& to) {
    // From 0xFFFFFF00 to 0x00000100 the difference wraps to 512, which is 0.512 seconds.
    return static_cast<float>(static_cast<uint32_t>(to.ticks - from.ticks)) / 1000.0f;
}
// Sixteen floats for each bone in skeleton order, the form DeformVertices expects. The pointer
// refers to the pose's own storage, so a later BuildWorldPose changes what it shows.
const float* Runtime::GetWorldPoseComposite4x4Array(const WorldPose* pose) {
    return pose ? Rec<WorldPoseRec>(pose)->composite.data() : nullptr;
}
const float* Runtime::GetWorldPoseComposite4x4(const WorldPose* pose, int bone) {
    const WorldPoseRec* p = Rec<WorldPoseRec>(pose);
    if (!p || bone < 0 || static_cast<size_t>(bone) >= p->world.size())
        return nullptr;
    return &p->composite[size_t(bone) * 16];
}

namespace {
Runtime g_builtIn;
// Borrowed, not owned: whoever sets a run time must keep it alive while it is current. Null
// selects the built-in one.
Runtime* g_current = nullptr;
} // namespace

Runtime& Current() { return g_current ? *g_current : g_builtIn; }
// Handles belong to the run time that made them, since their records are private to it, so a
// switch should come before any are created.
void SetRuntime(Runtime* runtime) { g_current = runtime; }

} // namespace plat::granny
