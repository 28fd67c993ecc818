#pragma once
// Map and model files made in code: cell attributes (.gat), grounds (.gnd, versions 1.7 and
// 1.8), world descriptions (.rsw, every version), static models (.rsm), vertex-animated models
// (.rsx) and effect animations (.str). Each builder describes the content; Build() writes the
// bytes of the version asked for.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace maps {

using Bytes = std::vector<uint8_t>;

/// Little-endian writer.
class Writer {
  public:
    Writer& U8(uint8_t v);
    Writer& U16(uint16_t v);
    Writer& I32(int32_t v);
    Writer& F32(float v);
    Writer& Raw(const void* p, size_t n);
    Writer& Text(const std::string& s); ///< raw characters, no terminator
    /// A text in a field of n bytes, NUL-padded (cut to n bytes).
    Writer& Name(const std::string& s, size_t n);
    Bytes& Data() { return m_b; }

  private:
    Bytes m_b;
};

struct AttrCell {
    float h[4] = {};
    int32_t type = 0;
};
struct AttrFile {
    std::string signature = "GRAT";
    uint8_t major = 1, minor = 2;
    int32_t width = 0, height = 0;
    std::vector<AttrCell> cells; ///< width * height, row by row
    Bytes Build() const;
};

struct GndSurface {
    float u[4] = {0, 1, 0, 1};
    float v[4] = {0, 0, 1, 1};
    int16_t texture = 0;
    uint16_t lightmap = 0;
    uint8_t bgra[4] = {255, 255, 255, 255};
};
struct GndCell {
    float h[4] = {};
    int32_t top = -1, front = -1, right = -1;
};
struct GndFile {
    std::string signature = "GRGN";
    uint8_t major = 1, minor = 7;
    int32_t width = 0, height = 0;
    float zoom = 10.0f;
    int32_t nameLength = 80;
    std::vector<std::string> textures;
    /// Light maps in the 256-byte form (64 intensities, 64 RGB triples, row order). Version 1.8
    /// packs each into four blocks (alpha, red, green, blue) with values in column order.
    std::vector<std::vector<uint8_t>> lightmaps;
    std::vector<GndSurface> surfaces;
    std::vector<GndCell> cells;
    Bytes Build() const;
};
/// A light map whose values all survive 5-bit packing (multiples of 8).
std::vector<uint8_t> PackableLightmap(uint32_t seed);

struct RswModel {
    std::string name = "obj", model = "house.rsm", node = "main";
    float pos[3] = {1, 2, 3}, rot[3] = {0, 90, 0}, scale[3] = {1, 1, 1};
    int32_t animType = 2, blockType = 1;
    float animSpeed = 1.5f;
};
struct RswSound {
    std::string name = "snd", wave = "wind.wav";
    float pos[3] = {4, 5, 6};
    float vol = 0.5f;
    int32_t width = 10, height = 20;
    float range = 100.0f, cycle = 7.0f;
};
struct RswEffect {
    std::string name = "fx";
    float pos[3] = {7, 8, 9};
    int32_t type = 44;
    float emitSpeed = 2.0f;
    float param[4] = {1, 2, 3, 4};
};
struct RswFile {
    std::string signature = "GRSW";
    uint8_t major = 2, minor = 1;
    std::string gnd = "map.gnd", gat = "map.gat", src = "map.scr";
    float waterLevel = -3.0f;
    int32_t waterType = 5;
    float waveHeight = 0.5f, waveSpeed = 3.0f, wavePitch = 40.0f;
    int32_t waterAnimSpeed = 6;
    int32_t longitude = 30, latitude = 60;
    float diffuse[3] = {0.9f, 0.8f, 0.7f}, ambient[3] = {0.2f, 0.25f, 0.3f};
    int32_t bounds[4] = {-100, 100, -200, 200};
    /// Objects in file order: 1 model, 2 light, 3 sound, 4 effect, other types carry nothing.
    struct Object {
        int32_t type = 1;
        RswModel model;
        RswSound sound;
        RswEffect effect;
    };
    std::vector<Object> objects;
    /// The quad tree (2.1): node i's floats are i * 12 + 0 .. 11.
    bool quadTree = true;
    /// The object count written; -1 writes objects.size().
    int32_t countOverride = -1;
    Bytes Build() const;
};

struct RsmNode {
    std::string name = "main", parent;
    std::vector<int32_t> textures = {0};
    float matrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    float pos[3] = {}, rotAngle = 0, rotAxis[3] = {0, 1, 0}, scale[3] = {1, 1, 1};
    std::vector<std::array<float, 3>> verts = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    struct TVert {
        uint32_t color = 0xFF808080;
        float u = 0, v = 0;
    };
    std::vector<TVert> tverts = {{}, {}, {}};
    struct Face {
        uint16_t v[3] = {0, 1, 2};
        uint16_t t[3] = {0, 1, 2};
        uint16_t tex = 0;
        int32_t attr = 0, smooth = 0;
    };
    std::vector<Face> faces = {{}};
    struct RotKey {
        int32_t frame = 0;
        float q[4] = {0, 0, 0, 1};
    };
    std::vector<RotKey> rotKeys;
};
struct RsmBox {
    float size[3] = {10, 10, 10}, pos[3] = {}, rot[3] = {};
    int32_t flag = 0;
};
struct RsmFile {
    std::string signature = "GRSM";
    uint8_t major = 1, minor = 5;
    int32_t animLength = 1000, shadeType = 2;
    uint8_t alpha = 255;
    std::vector<std::string> textures = {"wall.bmp"};
    std::string mainNode = "main";
    std::vector<RsmNode> nodes = {RsmNode{}};
    struct PosKey {
        int32_t frame = 0;
        float p[3] = {};
    };
    std::vector<PosKey> posKeys; ///< written before 1.5
    std::vector<RsmBox> boxes;
    Bytes Build() const;
};

struct RsxNode {
    std::string name = "main", parent;
    std::vector<int32_t> textures = {0};
    int32_t vertCount = 3;
    int32_t tvertCount = 3;
    bool shared = false;
    std::vector<RsmNode::Face> faces = {{}};
    uint32_t startMarker = 0x12345678, endMarker = 0x12345678;
};
struct RsxFile {
    uint8_t major = 1, minor = 3;
    float factor = 2.0f, vec[3] = {1, 2, 3};
    int32_t level = 77;
    int32_t mode = 1, frames = 2, third = 9;
    std::vector<std::string> textures = {"skin.bmp"};
    std::string mainNode = "main";
    std::vector<RsxNode> nodes = {RsxNode{}};
    /// Vertex positions: frame f, vertex v is (f, v, f + v); texture vertex colour = index + 1.
    Bytes Build() const;
};

/// One key frame with every value spelled out (the layout of the file's 124-byte record).
struct StrKey {
    int32_t frame = 0, type = 0;
    float x = 320, y = 240, u = 0, v = 0, us = 1, vs = 1;
    float second[4] = {};
    float ax[4] = {-10, 10, -10, 10}, ay[4] = {-10, -10, 10, 10};
    float texture = 0;
    int32_t aniType = 0;
    float aniDelay = 0, angle = 0;
    float rgba[4] = {255, 255, 255, 255};
    int32_t srcBlend = 5, destBlend = 2, blendMode = 0;
};
struct StrLayer {
    std::vector<std::string> textures;
    int32_t keyCount = 1;
};
struct StrFile {
    int32_t version = 148;
    int32_t headerA = 60, headerB = 30;
    std::vector<StrLayer> layers = {StrLayer{{"a"}, 1}};
    int32_t layerCountOverride = -1;
    /// Explicit keys of layer i (its key count is then their number); layers without an entry, or
    /// with an empty one, get the generated keys below.
    std::vector<std::vector<StrKey>> layerKeys;
    /// Key frame j of a layer: frame j, type j % 2, x = 320 + j, colour 255.
    Bytes Build() const;
};

/// A small playable map made with the builders above. Files, by path under the client folder:
/// "data/<name>.gat", ".gnd", ".rsw", the two-node model "data/model/tower.rsm" (its top turns by
/// rotation keys), the textures "data/texture/{grass,sand,rock,tower,grid}" and the water frames
/// under "data/texture/워터/" (the folder name in UTF-8).
struct SceneSpec {
    std::string name = "velmor";
    int width = 8, height = 8; ///< tiles; the attribute grid has twice as many cells per side
    uint32_t seed = 1;
    float hills = 6.0f;         ///< height amplitude of the rolling ground
    float lakeDepth = 12.0f;    ///< how far the lake in the middle sinks below the water level
    float waterLevel = 2.0f;    ///< y grows downward: ground deeper than this is under water
    int lightmaps = 1025;       ///< tiles use light maps 0, 1, ...; the last tile uses the last one
    bool shadows = true;        ///< light maps darkened on slopes facing away from the light
    int startX = 8, startY = 8; ///< the player's start cell
    /// Models at these distances from the start cell's centre, in turn along +x, +z, -x and -z,
    /// standing on the ground.
    std::vector<float> modelDistances = {20, 199, 200, 201};
    int waterFrames = 32; ///< water texture frames of set 0 written (0 writes none)
    bool effect = true, sound = true;
    /// Further placed effects: id and offset from the start cell's centre on the ground (x, height
    /// above the ground with y growing downwards, z).
    struct PlacedEffect {
        int32_t type;
        float dx, dy, dz;
        bool operator==(const PlacedEffect&) const = default;
    };
    std::vector<PlacedEffect> placedEffects;
    float springDx = 0, springDz = -10; ///< the spring effect's offset from the start cell's centre
    bool operator==(const SceneSpec&) const = default;
};
/// The same spec gives the same files: a process keeps the last few it built, since fixtures
/// that build a scene for every case otherwise spend most of their set-up here.
std::vector<std::pair<std::string, Bytes>> BuildScene(const SceneSpec& spec);
/// The world description BuildScene writes: water, light, the models, effects and sound of the
/// spec, each standing on `height` (the ground's height at a world point).
RswFile SceneWorld(const SceneSpec& spec, const std::function<float(float, float)>& height);

} // namespace maps
