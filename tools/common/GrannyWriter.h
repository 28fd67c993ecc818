#pragma once
// Writes animated model files (".gr2") in the layout the client's built-in Granny run time reads
// (platform/granny/Granny.h): textures, a skeleton, one model of rigid and skinned meshes, and
// animations of bone tracks. Our models are made in code; nothing of another tool's format.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace velgr {

/// A bone's place relative to its parent: translation, then rotation quaternion (x, y, z, w).
struct Pose {
    float t[3] = {0, 0, 0};
    float q[4] = {0, 0, 0, 1};
};

/// A pose turned by `degrees` about the axis (x, y, z), which must have a length.
inline Pose Turn(float degrees, float x, float y, float z, float tx = 0, float ty = 0, float tz = 0) {
    const float len = std::sqrt(x * x + y * y + z * z);
    const float half = degrees * 3.14159265f / 360.0f;
    const float s = std::sin(half) / len;
    Pose p;
    p.t[0] = tx;
    p.t[1] = ty;
    p.t[2] = tz;
    p.q[0] = x * s;
    p.q[1] = y * s;
    p.q[2] = z * s;
    p.q[3] = std::cos(half);
    return p;
}

/// A pose moved by (x, y, z) and not turned.
inline Pose Move(float x, float y, float z) {
    Pose p;
    p.t[0] = x;
    p.t[1] = y;
    p.t[2] = z;
    return p;
}

struct Texture {
    std::string name;
    int width = 1;
    int height = 1;
    bool alpha = false;
    std::vector<uint8_t> rgba; ///< red, green, blue, alpha bytes, row after row
};
struct Bone {
    std::string name;
    int parent = -1; ///< -1 or an earlier bone
    Pose bind;
};
struct Vertex {
    float position[3] = {0, 0, 0};
    float normal[3] = {0, 1, 0};
    float uv[2] = {0, 0};
    uint8_t bone = 0; ///< one of the mesh's bones
};
struct Group {
    int material = 0;
    int firstTriangle = 0;
    int triangles = 0;
};
struct Mesh {
    std::string name;
    bool rigid = true;
    std::vector<int> bones{0}; ///< skeleton bones; a rigid mesh follows the first
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<int> materials; ///< a texture each, -1 for none
    std::vector<Group> groups;
};
struct Key {
    float time = 0;
    Pose pose;
};
struct Track {
    std::string bone;
    std::vector<Key> keys; ///< in time order
};
struct Animation {
    std::string name;
    float duration = 1;
    std::vector<Track> tracks;
};
struct Model {
    std::vector<Texture> textures;
    std::vector<Bone> bones;
    std::string name;
    std::vector<Mesh> meshes;
    std::vector<Animation> animations;
};

namespace detail {
class Out {
  public:
    template <class T> void Put(T v) {
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        bytes.insert(bytes.end(), b, b + sizeof(T));
    }
    void Text(const std::string& s) {
        Put<uint16_t>(static_cast<uint16_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void Pose(const velgr::Pose& p) {
        for (float f : p.t)
            Put(f);
        for (float f : p.q)
            Put(f);
    }
    std::vector<uint8_t> bytes;
};
} // namespace detail

/// The file's bytes.
inline std::vector<uint8_t> Write(const Model& m) {
    detail::Out o;
    o.bytes = {'V', 'G', 'R', 'N'};
    o.Put<uint32_t>(1);
    o.Put<uint32_t>(static_cast<uint32_t>(m.textures.size()));
    for (const Texture& t : m.textures) {
        o.Text(t.name);
        o.Put<uint16_t>(static_cast<uint16_t>(t.width));
        o.Put<uint16_t>(static_cast<uint16_t>(t.height));
        o.Put<uint8_t>(t.alpha ? 1 : 0);
        std::vector<uint8_t> px = t.rgba;
        px.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0xFF);
        o.bytes.insert(o.bytes.end(), px.begin(), px.end());
    }
    o.Put<uint32_t>(static_cast<uint32_t>(m.bones.size()));
    for (const Bone& b : m.bones) {
        o.Text(b.name);
        o.Put<int32_t>(b.parent);
        o.Pose(b.bind);
    }
    o.Text(m.name);
    o.Put<uint32_t>(static_cast<uint32_t>(m.meshes.size()));
    for (const Mesh& mesh : m.meshes) {
        o.Text(mesh.name);
        o.Put<uint8_t>(mesh.rigid ? 1 : 0);
        o.Put<uint16_t>(static_cast<uint16_t>(mesh.bones.size()));
        for (int b : mesh.bones)
            o.Put<uint16_t>(static_cast<uint16_t>(b));
        o.Put<uint32_t>(static_cast<uint32_t>(mesh.vertices.size()));
        for (const Vertex& v : mesh.vertices) {
            for (float f : v.position)
                o.Put(f);
            for (float f : v.normal)
                o.Put(f);
            for (float f : v.uv)
                o.Put(f);
            o.Put<uint8_t>(v.bone);
        }
        o.Put<uint32_t>(static_cast<uint32_t>(mesh.indices.size()));
        for (uint16_t i : mesh.indices)
            o.Put(i);
        o.Put<uint16_t>(static_cast<uint16_t>(mesh.materials.size()));
        for (int t : mesh.materials)
            o.Put<int16_t>(static_cast<int16_t>(t));
        o.Put<uint16_t>(static_cast<uint16_t>(mesh.groups.size()));
        for (const Group& g : mesh.groups) {
            o.Put<uint16_t>(static_cast<uint16_t>(g.material));
            o.Put<uint32_t>(static_cast<uint32_t>(g.firstTriangle));
            o.Put<uint32_t>(static_cast<uint32_t>(g.triangles));
        }
    }
    o.Put<uint32_t>(static_cast<uint32_t>(m.animations.size()));
    for (const Animation& a : m.animations) {
        o.Text(a.name);
        o.Put(a.duration);
        o.Put<uint16_t>(static_cast<uint16_t>(a.tracks.size()));
        for (const Track& t : a.tracks) {
            o.Text(t.bone);
            o.Put<uint16_t>(static_cast<uint16_t>(t.keys.size()));
            for (const Key& k : t.keys) {
                o.Put(k.time);
                o.Pose(k.pose);
            }
        }
    }
    return o.bytes;
}

/// A small standing figure: a 2 x 2 texture, a root bone and an arm bone 10 units above it, a
/// rigid textured square of two triangles on the root and a skinned textured triangle whose top
/// corner rides the arm; with `animation`, the arm turns 90 degrees about z over one second and
/// the root rises by 10 units over that second.
inline Model Figure(const std::string& name, const std::string& animation = "") {
    Model m;
    m.name = name;
    Texture tex;
    tex.name = "figure.tga";
    tex.width = tex.height = 2;
    tex.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    m.textures.push_back(tex);
    m.bones = {{"root", -1, Pose{}}, {"arm", 0, Move(0, 10, 0)}};
    Mesh body;
    body.name = "body";
    body.bones = {0};
    const float corners[4][2] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
    for (const auto& [x, y] : corners) {
        Vertex v;
        v.position[0] = x;
        v.position[1] = y;
        v.normal[0] = 0;
        v.normal[1] = 1;
        v.uv[0] = x / 4;
        v.uv[1] = y / 4;
        body.vertices.push_back(v);
    }
    body.indices = {0, 1, 2, 2, 1, 3};
    body.materials = {0};
    body.groups = {{0, 0, 2}};
    Mesh cape;
    cape.name = "cape";
    cape.rigid = false;
    cape.bones = {0, 1};
    const struct {
        float x, y;
        uint8_t bone;
    } points[] = {{0, 0, 0}, {2, 0, 0}, {0, 15, 1}};
    for (const auto& p : points) {
        Vertex v;
        v.position[0] = p.x;
        v.position[1] = p.y;
        v.normal[0] = 1;
        v.normal[1] = 0;
        v.bone = p.bone;
        cape.vertices.push_back(v);
    }
    cape.indices = {0, 1, 2};
    cape.materials = {0};
    cape.groups = {{0, 0, 1}};
    m.meshes = {body, cape};
    if (!animation.empty()) {
        Animation a;
        a.name = animation;
        a.duration = 1;
        a.tracks.push_back({"root", {{0, Pose{}}, {1, Move(0, 10, 0)}}});
        a.tracks.push_back({"arm", {{0, Move(0, 10, 0)}, {1, Turn(90, 0, 0, 1, 0, 10, 0)}}});
        m.animations.push_back(a);
    }
    return m;
}

} // namespace velgr
