#pragma once
// The demo map "demo.rsw" as a place: the village of Velmor on the rolling ground by the lake.
// Its cells (demo.gat), heights and water come from the shared scene builder unchanged, so the
// walkable cells, the start cell (96, 96) and the lake stay where tests and the test server expect
// them; on that ground this file lays grass, dirt paths, a cobbled square around the start cell,
// sand and wet sand along the water, soft light maps with the shade of the models, and the models
// themselves: houses with walls, doors, windows and roofs, the inn with its hanging sign, a well,
// trees and fences.
#include "Maps.h"
#include "UiData.h"
#include "WorldArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace mkclient {

namespace world_detail {

using maps::RsmFile;
using maps::RsmNode;
using Vec = std::array<float, 3>;

/// A model's faces made of quads and triangles, each on one texture of the model.
struct Mesh {
    RsmNode node;
    Mesh() {
        node.verts.clear();
        node.tverts.clear();
        node.faces.clear();
    }
    uint16_t Vert(const Vec& p) {
        node.verts.push_back(p);
        return static_cast<uint16_t>(node.verts.size() - 1);
    }
    uint16_t TVert(float u, float v) {
        node.tverts.push_back({0xFFFFFFFFu, u, v});
        return static_cast<uint16_t>(node.tverts.size() - 1);
    }
    /// A quad by its corners: bottom left, bottom right, top left, top right as seen from the side
    /// it faces; the texture's (u0, v1) at the bottom left, (u1, v0) at the top right.
    void Quad(const Vec& bl, const Vec& br, const Vec& tl, const Vec& tr, uint16_t tex, float u0 = 0,
              float v0 = 0, float u1 = 1, float v1 = 1) {
        const uint16_t a = Vert(bl), b = Vert(br), c = Vert(tl), d = Vert(tr);
        const uint16_t ta = TVert(u0, v1), tb = TVert(u1, v1), tc = TVert(u0, v0), td = TVert(u1, v0);
        node.faces.push_back({{a, b, c}, {ta, tb, tc}, tex, 0, 0});
        node.faces.push_back({{b, d, c}, {tb, td, tc}, tex, 0, 0});
    }
    void Tri(const Vec& a, const Vec& b, const Vec& c, uint16_t tex, float ua, float va, float ub, float vb,
             float uc, float vc) {
        const uint16_t i = Vert(a), j = Vert(b), k = Vert(c);
        const uint16_t ti = TVert(ua, va), tj = TVert(ub, vb), tk = TVert(uc, vc);
        node.faces.push_back({{i, j, k}, {ti, tj, tk}, tex, 0, 0});
    }
    /// A wall from (ax, az) to (bx, bz) between the heights `bottom` and `height` above the ground
    /// (y grows downwards); walls taken in the order -z, +x, +z, -x sides face outwards. Cut into
    /// panels of about `panel` units, each showing the whole texture.
    void Wall(float ax, float az, float bx, float bz, float bottom, float height, uint16_t tex, float panel) {
        const float len = std::hypot(bx - ax, bz - az);
        const int n = std::max(1, static_cast<int>(std::lround(len / panel)));
        for (int i = 0; i < n; ++i) {
            const float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
            const float x0 = ax + (bx - ax) * t0, z0 = az + (bz - az) * t0;
            const float x1 = ax + (bx - ax) * t1, z1 = az + (bz - az) * t1;
            Quad({x0, -bottom, z0}, {x1, -bottom, z1}, {x0, -height, z0}, {x1, -height, z1}, tex);
        }
    }
    /// An upright box of w × d around (cx, cz) from `bottom` to `top` (heights above the ground).
    void Box(float cx, float cz, float w, float d, float bottom, float top, uint16_t tex,
             float panel = 100.0f) {
        const float x0 = cx - w / 2, x1 = cx + w / 2, z0 = cz - d / 2, z1 = cz + d / 2;
        Wall(x0, z0, x1, z0, bottom, top, tex, panel);
        Wall(x1, z0, x1, z1, bottom, top, tex, panel);
        Wall(x1, z1, x0, z1, bottom, top, tex, panel);
        Wall(x0, z1, x0, z0, bottom, top, tex, panel);
        Quad({x0, -top, z0}, {x1, -top, z0}, {x0, -top, z1}, {x1, -top, z1}, tex);
    }
    /// A round upright shape of `sides` faces between two rings (radius and height above ground).
    void Ring(float cx, float cz, int sides, float r0, float h0, float r1, float h1, uint16_t tex,
              float v0 = 0, float v1 = 1) {
        for (int i = 0; i < sides; ++i) {
            const float a0 = 6.2831853f * i / sides, a1 = 6.2831853f * (i + 1) / sides;
            // Clockwise seen from above with +z down, so the faces look outwards.
            const Vec bl{cx + r0 * std::cos(a0), -h0, cz - r0 * std::sin(a0)};
            const Vec br{cx + r0 * std::cos(a1), -h0, cz - r0 * std::sin(a1)};
            const Vec tl{cx + r1 * std::cos(a0), -h1, cz - r1 * std::sin(a0)};
            const Vec tr{cx + r1 * std::cos(a1), -h1, cz - r1 * std::sin(a1)};
            Quad(br, bl, tr, tl, tex, static_cast<float>(i) / sides, v0, static_cast<float>(i + 1) / sides,
                 v1);
        }
    }
};

/// A model of one node from a mesh and its texture names.
inline maps::Bytes Model(Mesh& mesh, const std::vector<std::string>& textures) {
    RsmFile m;
    m.textures = textures;
    m.shadeType = 1; // flat: the faces of a box show their sides
    m.animLength = 0;
    mesh.node.name = "main";
    mesh.node.textures.clear();
    for (size_t i = 0; i < textures.size(); ++i)
        mesh.node.textures.push_back(static_cast<int32_t>(i));
    m.nodes = {mesh.node};
    return m.Build();
}

/// A house of w × d with walls of `height`, a gabled roof along x, a door and windows on the
/// front (+z) side and windows on the back; `storeys` 2 adds a row of windows.
inline Mesh House(float w, float d, float height, float roofRise, int storeys) {
    enum : uint16_t { kWall, kRoof, kDoor, kWindow, kGable };
    Mesh m;
    const float x = w / 2, z = d / 2;
    m.Wall(-x, -z, x, -z, 0, height, kWall, 6);
    m.Wall(x, -z, x, z, 0, height, kWall, 6);
    m.Wall(x, z, -x, z, 0, height, kWall, 6);
    m.Wall(-x, z, -x, -z, 0, height, kWall, 6);
    // The gables, in plaster, up to the ridge.
    const float ridge = height + roofRise;
    m.Tri({x, -height, -z}, {x, -height, z}, {x, -ridge, 0}, kGable, 0, 1, 1, 1, 0.5f, 0);
    m.Tri({-x, -height, z}, {-x, -height, -z}, {-x, -ridge, 0}, kGable, 0, 1, 1, 1, 0.5f, 0);
    // The roof overhangs the walls by a unit on every side.
    const float ox = x + 1.0f, oz = z + 1.5f, eave = height - roofRise / z * 1.5f;
    const float across = std::max(1.0f, std::round(w / 8.0f));
    m.Quad({-ox, -eave, -oz}, {ox, -eave, -oz}, {-ox, -ridge, 0}, {ox, -ridge, 0}, kRoof, 0, 0, across, 1);
    m.Quad({ox, -eave, oz}, {-ox, -eave, oz}, {ox, -ridge, 0}, {-ox, -ridge, 0}, kRoof, 0, 0, across, 1);
    // The door in the middle of the front, windows beside it, all standing a little proud.
    const float f = z + 0.08f;
    m.Quad({1.6f, 0, f}, {-1.6f, 0, f}, {1.6f, -6.5f, f}, {-1.6f, -6.5f, f}, kDoor);
    const float b = -z - 0.08f;
    for (int storey = 0; storey < storeys; ++storey) {
        const float y0 = 3.0f + storey * 7.5f, y1 = y0 + 3.2f;
        for (float wx : {-x * 0.6f, x * 0.6f}) {
            if (storey > 0 || std::abs(wx) > 3.5f)
                m.Quad({wx + 1.6f, -y0, f}, {wx - 1.6f, -y0, f}, {wx + 1.6f, -y1, f}, {wx - 1.6f, -y1, f},
                       kWindow);
            m.Quad({wx - 1.6f, -y0, b}, {wx + 1.6f, -y0, b}, {wx - 1.6f, -y1, b}, {wx + 1.6f, -y1, b},
                   kWindow);
        }
    }
    return m;
}

/// The inn: a two-storey house with a chimney and a sign hanging from a beam beside the door.
inline Mesh Inn() {
    Mesh m = House(24, 14, 15, 7, 2);
    enum : uint16_t { kWall, kRoof, kDoor, kWindow, kGable, kSign, kBeam, kStone };
    m.Box(8, 0, 2.5f, 2.5f, 15, 25, kStone);
    // The beam out from the wall and the sign hanging from it, readable from the square.
    const float z = 7.0f;
    m.Box(-5.5f, z + 2.0f, 0.5f, 4.0f, 9.5f, 10.0f, kBeam);
    m.Quad({-3.5f, -4.5f, z + 3.0f}, {-7.5f, -4.5f, z + 3.0f}, {-3.5f, -9.5f, z + 3.0f},
           {-7.5f, -9.5f, z + 3.0f}, kSign);
    m.Quad({-7.5f, -4.5f, z + 2.9f}, {-3.5f, -4.5f, z + 2.9f}, {-7.5f, -9.5f, z + 2.9f},
           {-3.5f, -9.5f, z + 2.9f}, kSign);
    return m;
}

/// A broad tree: a trunk and a crown of stacked rings of leaves.
inline Mesh Tree(float scale) {
    Mesh m;
    m.Ring(0, 0, 6, 0.9f * scale, 0, 0.6f * scale, 6 * scale, 1);
    const float r[] = {1.5f, 4.2f, 5.0f, 4.4f, 2.6f, 0.2f};
    const float h[] = {5.0f, 7.0f, 10.0f, 13.0f, 15.5f, 16.5f};
    for (int i = 0; i + 1 < 6; ++i)
        m.Ring(0, 0, 8, r[i] * scale, h[i] * scale, r[i + 1] * scale, h[i + 1] * scale, 0, i * 0.2f,
               (i + 1) * 0.2f);
    return m;
}

/// A fir: a trunk and three cones of needles.
inline Mesh Fir(float scale) {
    Mesh m;
    m.Ring(0, 0, 6, 0.7f * scale, 0, 0.5f * scale, 4 * scale, 1);
    for (int i = 0; i < 3; ++i) {
        const float base = (3.0f + i * 4.0f) * scale, radius = (4.5f - i * 1.2f) * scale;
        m.Ring(0, 0, 8, radius, base, 0.1f, base + 7.0f * scale, 0);
    }
    return m;
}

/// A fence of `posts` - 1 spans of five units along x: posts and two rails.
inline Mesh Fence(int posts) {
    Mesh m;
    const float span = 5.0f, x0 = -span * (posts - 1) / 2;
    for (int i = 0; i < posts; ++i)
        m.Box(x0 + i * span, 0, 0.6f, 0.6f, 0, 4.2f, 0);
    for (float y : {1.6f, 3.2f}) {
        const float x1 = -x0, t = y + 0.7f;
        m.Quad({x1, -y, 0.1f}, {x0, -y, 0.1f}, {x1, -t, 0.1f}, {x0, -t, 0.1f}, 0, 0, 0, 4, 0.15f);
        m.Quad({x0, -y, -0.1f}, {x1, -y, -0.1f}, {x0, -t, -0.1f}, {x1, -t, -0.1f}, 0, 0, 0, 4, 0.15f);
        m.Quad({x0, -t, -0.1f}, {x1, -t, -0.1f}, {x0, -t, 0.1f}, {x1, -t, 0.1f}, 0, 0, 0, 4, 0.15f);
    }
    return m;
}

/// The well: a round stone wall, dark water inside, two posts and a little roof with a winch.
inline Mesh Well() {
    enum : uint16_t { kStone, kWood, kRoof, kWater };
    Mesh m;
    m.Ring(0, 0, 10, 3.2f, 0, 3.2f, 3.0f, kStone);
    // The inner face, turned inwards, and the rim.
    for (int i = 0; i < 10; ++i) {
        const float a0 = 6.2831853f * i / 10, a1 = 6.2831853f * (i + 1) / 10;
        const Vec ob0{3.2f * std::cos(a0), -3.0f, -3.2f * std::sin(a0)},
            ob1{3.2f * std::cos(a1), -3.0f, -3.2f * std::sin(a1)};
        const Vec ib0{2.4f * std::cos(a0), -3.0f, -2.4f * std::sin(a0)},
            ib1{2.4f * std::cos(a1), -3.0f, -2.4f * std::sin(a1)};
        const Vec il0{2.4f * std::cos(a0), -0.5f, -2.4f * std::sin(a0)},
            il1{2.4f * std::cos(a1), -0.5f, -2.4f * std::sin(a1)};
        m.Quad(ob1, ob0, ib1, ib0, kStone);
        m.Quad(il0, il1, ib0, ib1, kStone);
        m.Tri({0, -0.5f, 0}, il1, il0, kWater, 0.5f, 0.5f, 1, 0, 0, 0);
    }
    m.Box(-2.8f, 0, 0.6f, 0.6f, 3.0f, 8.5f, kWood);
    m.Box(2.8f, 0, 0.6f, 0.6f, 3.0f, 8.5f, kWood);
    m.Box(0, 0, 5.0f, 0.5f, 6.0f, 6.5f, kWood);
    m.Quad({-4.0f, -7.8f, -2.8f}, {4.0f, -7.8f, -2.8f}, {-4.0f, -10.5f, 0}, {4.0f, -10.5f, 0}, kRoof, 0, 0, 1,
           0.5f);
    m.Quad({4.0f, -7.8f, 2.8f}, {-4.0f, -7.8f, 2.8f}, {4.0f, -10.5f, 0}, {-4.0f, -10.5f, 0}, kRoof, 0, 0, 1,
           0.5f);
    return m;
}

/// A placed model: its file, place relative to the start cell's centre, turn and shade radius.
struct Placed {
    const char* model;
    float dx, dz, turn, shade;
};

/// The village around the start cell (x east, z south of it, in world units of two cells a tile).
inline const std::vector<Placed>& Village() {
    static const std::vector<Placed> kVillage = {
        // The inn across the square from the default camera, its door and sign towards it (a turn
        // of 180 faces a model's front to -z); the sign board of its name stands in front.
        {"velmor_inn.rsm", 8, 42, 180, 16},
        {"velmor_house.rsm", -36, -36, 0, 11},
        {"velmor_fence.rsm", -16, -30, 0, 0},
        {"velmor_tree.rsm", 24, -40, 70, 7},
        {"velmor_house.rsm", 44, -28, 270, 11},
        {"velmor_house.rsm", -42, 30, 90, 11},
        {"velmor_cottage.rsm", 38, 36, 180, 9},
        {"velmor_cottage.rsm", -70, -12, 90, 9},
        {"velmor_house.rsm", 78, 22, 270, 11},
        {"velmor_cottage.rsm", 10, 72, 180, 9},
        {"velmor_house.rsm", -20, -80, 0, 11},
        {"velmor_well.rsm", -14, 12, 0, 4},
        // Gardens fenced behind the houses.
        {"velmor_fence.rsm", -42, 48, 0, 0},
        {"velmor_fence.rsm", -20, 48, 0, 0},
        {"velmor_fence.rsm", 54, 50, 0, 0},
        {"velmor_fence.rsm", 60, -52, 90, 0},
        // Trees around the village and along the shore.
        {"velmor_tree.rsm", -60, -50, 0, 7},
        {"velmor_tree.rsm", -28, 56, 40, 7},
        {"velmor_tree.rsm", 62, -8, 80, 7},
        {"velmor_tree.rsm", 30, -62, 120, 7},
        {"velmor_tree.rsm", 56, 64, 200, 7},
        {"velmor_tree.rsm", -64, 58, 10, 7},
        {"velmor_tree.rsm", 92, -40, 150, 7},
        {"velmor_tree.rsm", -90, 34, 60, 7},
        {"velmor_fir.rsm", -52, -70, 0, 5},
        {"velmor_fir.rsm", 74, -70, 30, 5},
        {"velmor_fir.rsm", 96, 60, 60, 5},
        {"velmor_fir.rsm", -30, 96, 0, 5},
        {"velmor_fir.rsm", 40, 98, 45, 5},
        {"velmor_tree.rsm", -110, -90, 0, 7},
        {"velmor_tree.rsm", -120, -30, 0, 7},
        {"velmor_fir.rsm", -96, -110, 0, 5},
        {"velmor_tree.rsm", 120, 110, 0, 7},
        {"velmor_fir.rsm", 130, -20, 0, 5},
    };
    return kVillage;
}

/// What a ground tile is.
enum class Ground : int16_t { kGrass, kPath, kCobbles, kSand, kShore };

} // namespace world_detail

/// The demo map's files for `spec`: the scene builder's cells, water and sound as they are, and
/// the village's ground, world, models and textures in place of its plain ones.
inline std::vector<std::pair<std::string, maps::Bytes>> DemoWorldFiles(const maps::SceneSpec& spec) {
    using namespace world_detail;
    std::vector<std::pair<std::string, maps::Bytes>> plain = maps::BuildScene(spec);
    std::vector<std::pair<std::string, maps::Bytes>> files;
    const std::string gndPath = "data/" + spec.name + ".gnd", rswPath = "data/" + spec.name + ".rsw";
    maps::Bytes plainGnd, plainRsw;
    for (auto& [path, bytes] : plain) {
        if (path == gndPath)
            plainGnd = std::move(bytes);
        else if (path == rswPath)
            plainRsw = std::move(bytes);
        else if (path != "data/model/tower.rsm" && path != "data/texture/tower.bmp" &&
                 path != "data/texture/grass.bmp" && path != "data/texture/sand.bmp" &&
                 path != "data/texture/rock.bmp")
            files.emplace_back(path, std::move(bytes)); // the cells, the water and the cell grid
    }
    const int w = spec.width, h = spec.height;
    const float zoom = 10.0f;
    // The heights, as the scene builder wrote them: the cells close the ground file, 28 bytes each.
    std::vector<maps::GndCell> cells(static_cast<size_t>(w) * h);
    const size_t cellBytes = cells.size() * 28;
    for (size_t i = 0; i < cells.size() && plainGnd.size() >= cellBytes; ++i)
        std::memcpy(cells[i].h, plainGnd.data() + plainGnd.size() - cellBytes + i * 28, 16);
    auto heightAt = [&](float x, float z) {
        const float fc = x / zoom + static_cast<float>(w / 2), fr = z / zoom + static_cast<float>(h / 2);
        const int col = std::clamp(static_cast<int>(std::floor(fc)), 0, w - 1);
        const int row = std::clamp(static_cast<int>(std::floor(fr)), 0, h - 1);
        const float tx = std::clamp(fc - col, 0.0f, 1.0f), tz = std::clamp(fr - row, 0.0f, 1.0f);
        const float* c = cells[static_cast<size_t>(row) * w + col].h;
        const float top = c[0] + (c[1] - c[0]) * tx, bottom = c[2] + (c[3] - c[2]) * tx;
        return top + (bottom - top) * tz;
    };
    const float sx = static_cast<float>(spec.startX - w) * 5.0f + 2.5f;
    const float sz = static_cast<float>(spec.startY - h) * 5.0f + 2.5f;
    // The village stands on level ground: heights within 75 units of a point beside the start
    // take that point's height, blending back into the hills by 110 units, short of the lake.
    // The cells keep their kinds; their heights follow the ground's, so actors stand on it.
    const float fx = sx + 15.0f, fz = sz + 15.0f, level = heightAt(fx, fz);
    auto levelled = [&](float x, float z, float height) {
        const float d = std::hypot(x - fx, z - fz);
        const float t = std::clamp((110.0f - d) / 35.0f, 0.0f, 1.0f);
        return height + (level - height) * t * t * (3 - 2 * t);
    };
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const float x0 = static_cast<float>(col - w / 2) * zoom,
                        z0 = static_cast<float>(row - h / 2) * zoom;
            float* c = cells[static_cast<size_t>(row) * w + col].h;
            for (int k = 0; k < 4; ++k)
                c[k] = levelled(x0 + (k & 1) * zoom, z0 + (k >> 1) * zoom, c[k]);
        }
    for (auto& [path, bytes] : files) {
        if (path != "data/" + spec.name + ".gat" || bytes.size() < 14)
            continue;
        // The cells follow a 14-byte head, 20 bytes each: four corner heights and the kind.
        const int aw = w * 2, ah = h * 2;
        for (int y = 0; y < ah; ++y)
            for (int x = 0; x < aw; ++x) {
                const size_t at = 14 + (static_cast<size_t>(y) * aw + x) * 20;
                if (at + 16 > bytes.size())
                    break;
                const float x0 = static_cast<float>(x - aw / 2) * 5.0f,
                            z0 = static_cast<float>(y - ah / 2) * 5.0f;
                for (int k = 0; k < 4; ++k) {
                    float v;
                    std::memcpy(&v, bytes.data() + at + k * 4, 4);
                    v = levelled(x0 + (k & 1) * 5.0f, z0 + (k >> 1) * 5.0f, v);
                    std::memcpy(bytes.data() + at + k * 4, &v, 4);
                }
            }
    }
    const int startCol = spec.startX / 2, startRow = spec.startY / 2;

    // What each tile is: the square around the start, paths out of it to the four sides, sand
    // and wet sand by the water, grass elsewhere.
    std::vector<Ground> kinds(static_cast<size_t>(w) * h, Ground::kGrass);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const float* c = cells[static_cast<size_t>(row) * w + col].h;
            const float deepest = std::max(std::max(c[0], c[1]), std::max(c[2], c[3]));
            const float mean = (c[0] + c[1] + c[2] + c[3]) / 4;
            Ground& k = kinds[static_cast<size_t>(row) * w + col];
            const int dc = col - startCol, dr = row - startRow;
            // The paths wander a little: a tile's offset across its path follows a slow wave.
            const int wobbleC = static_cast<int>(std::lround(1.2f * std::sin(row * 0.35f)));
            const int wobbleR = static_cast<int>(std::lround(1.2f * std::sin(col * 0.3f)));
            if (deepest > spec.waterLevel - 0.5f)
                k = Ground::kShore;
            else if (mean > spec.waterLevel - 4.0f)
                k = Ground::kSand;
            else if (std::abs(dc) <= 2 && std::abs(dr) <= 2)
                k = Ground::kCobbles;
            else if ((std::abs(dc - (std::abs(dr) > 2 ? wobbleC : 0)) == 0 && std::abs(dr) <= 20) ||
                     (std::abs(dr - (std::abs(dc) > 2 ? wobbleR : 0)) == 0 && std::abs(dc) <= 20))
                k = Ground::kPath;
        }

    maps::GndFile g;
    g.width = w;
    g.height = h;
    g.zoom = zoom;
    g.textures = {"velmor_grass.bmp", "velmor_path.bmp", "velmor_cobbles.bmp", "velmor_sand.bmp",
                  "velmor_shore.bmp"};
    // One light map a tile: full light on slopes towards the sun, a little less on those away from
    // it, and a soft round shade beside each model, away from the light; the colour part is a
    // faint neutral grey, so the light maps never tint the ground.
    const auto& village = Village();
    auto light = [&](float x, float z) {
        const float slope = heightAt(x + 2, z + 2) - heightAt(x - 2, z - 2);
        float k = std::clamp(0.93f - slope * 0.03f, 0.72f, 1.0f);
        for (const Placed& p : village) {
            if (p.shade <= 0)
                continue;
            const float ex = x - (sx + p.dx + p.shade * 0.35f), ez = z - (sz + p.dz + p.shade * 0.35f);
            const float d = std::sqrt(ex * ex + ez * ez) / p.shade;
            if (d < 1.0f)
                k *= 1.0f - 0.38f * (1.0f - d * d);
        }
        return k;
    };
    g.lightmaps.reserve(static_cast<size_t>(w) * h);
    g.surfaces.resize(static_cast<size_t>(w) * h);
    g.cells = cells;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const int i = row * w + col;
            const float x0 = static_cast<float>(col - w / 2) * zoom,
                        z0 = static_cast<float>(row - h / 2) * zoom;
            std::vector<uint8_t> m(256);
            for (int t = 0; t < 64; ++t) {
                // Texels 1 to 6 span the tile; 0 and 7 are the border the filter reads across.
                const float tx = x0 + (static_cast<float>(t % 8) - 0.5f) * zoom / 6.0f;
                const float tz = z0 + (static_cast<float>(t / 8) - 0.5f) * zoom / 6.0f;
                const float k = light(tx, tz);
                m[static_cast<size_t>(t)] = static_cast<uint8_t>(std::lround(k * 255.0f));
                const uint8_t grey = static_cast<uint8_t>(std::lround(k * 12.0f));
                for (int ch = 0; ch < 3; ++ch)
                    m[64 + static_cast<size_t>(t) * 3 + ch] = grey;
            }
            g.lightmaps.push_back(std::move(m));
            maps::GndSurface& s = g.surfaces[static_cast<size_t>(i)];
            const Ground kind = kinds[static_cast<size_t>(i)];
            s.texture = static_cast<int16_t>(kind);
            s.lightmap = static_cast<uint16_t>(i);
            // Grass, sand and earth repeat every four tiles, the paving every two.
            const int span = kind == Ground::kCobbles ? 2 : 4;
            s.u[0] = s.u[2] = static_cast<float>(col % span) / span;
            s.u[1] = s.u[3] = static_cast<float>(col % span + 1) / span;
            s.v[0] = s.v[1] = static_cast<float>(row % span) / span;
            s.v[2] = s.v[3] = static_cast<float>(row % span + 1) / span;
            g.cells[static_cast<size_t>(i)].top = i;
            g.cells[static_cast<size_t>(i)].front = g.cells[static_cast<size_t>(i)].right = -1;
        }
    files.emplace_back(gndPath, g.Build());

    // The world: the scene builder's water, lights, effects and sound, with the village's models
    // first and a softer, whiter light.
    maps::SceneSpec noTowers = spec;
    noTowers.modelDistances.clear();
    maps::RswFile rsw = maps::SceneWorld(noTowers, heightAt);
    rsw.diffuse[0] = 1.0f, rsw.diffuse[1] = 0.97f, rsw.diffuse[2] = 0.9f;
    rsw.ambient[0] = 0.42f, rsw.ambient[1] = 0.42f, rsw.ambient[2] = 0.45f;
    std::vector<maps::RswFile::Object> models;
    int n = 0;
    for (const Placed& p : village) {
        maps::RswFile::Object o;
        o.type = 1;
        o.model.name = std::string(p.model).substr(0, std::string(p.model).size() - 4) + std::to_string(n++);
        o.model.model = p.model;
        o.model.node = "main";
        o.model.pos[0] = sx + p.dx;
        o.model.pos[2] = sz + p.dz;
        // Stood on the lowest ground under it (y grows downwards), so no side floats.
        float lowest = -1e9f;
        for (float ox : {-4.0f, 0.0f, 4.0f})
            for (float oz : {-4.0f, 0.0f, 4.0f})
                lowest = std::max(lowest, heightAt(o.model.pos[0] + ox, o.model.pos[2] + oz));
        o.model.pos[1] = lowest;
        o.model.rot[0] = o.model.rot[2] = 0;
        o.model.rot[1] = p.turn;
        o.model.animType = 0;
        o.model.animSpeed = 1.0f;
        models.push_back(o);
    }
    rsw.objects.insert(rsw.objects.begin(), models.begin(), models.end());
    files.emplace_back(rswPath, rsw.Build());

    // The models and their textures.
    const std::vector<std::string> houseTex = {"velmor_plaster.bmp", "velmor_roof.bmp", "velmor_door.bmp",
                                               "velmor_window.bmp", "velmor_gable.bmp"};
    Mesh house = House(14, 10, 9, 5, 1), cottage = House(10, 8, 7, 4.5f, 1), inn = Inn();
    Mesh tree = Tree(1.0f), fir = Fir(1.0f), fence = Fence(5), well = Well();
    std::vector<std::string> innTex = houseTex;
    innTex[1] = "velmor_roof_slate.bmp";
    for (const char* t : {"velmor_inn_sign.bmp", "velmor_beam.bmp", "velmor_stone.bmp"})
        innTex.push_back(t);
    std::vector<std::string> cottageTex = houseTex;
    cottageTex[1] = "velmor_thatch.bmp";
    files.emplace_back("data/model/velmor_house.rsm", Model(house, houseTex));
    files.emplace_back("data/model/velmor_cottage.rsm", Model(cottage, cottageTex));
    files.emplace_back("data/model/velmor_inn.rsm", Model(inn, innTex));
    files.emplace_back("data/model/velmor_tree.rsm", Model(tree, {"velmor_leaves.bmp", "velmor_bark.bmp"}));
    files.emplace_back("data/model/velmor_fir.rsm", Model(fir, {"velmor_needles.bmp", "velmor_bark.bmp"}));
    files.emplace_back("data/model/velmor_fence.rsm", Model(fence, {"velmor_fence.bmp"}));
    files.emplace_back(
        "data/model/velmor_well.rsm",
        Model(well, {"velmor_stone.bmp", "velmor_beam.bmp", "velmor_roof.bmp", "velmor_well_water.bmp"}));

    auto bmp = [&files](const std::string& name, int side, const art::Pixels& px) {
        const std::string b = Bmp24(side, side, px);
        files.emplace_back("data/texture/" + name, maps::Bytes(b.begin(), b.end()));
    };
    bmp("velmor_grass.bmp", 128, art::Grass(128));
    bmp("velmor_path.bmp", 128, art::Dirt(128));
    bmp("velmor_cobbles.bmp", 128, art::Cobbles(128));
    bmp("velmor_sand.bmp", 128, art::Sand(128));
    bmp("velmor_shore.bmp", 128, art::Shore(128));
    bmp("velmor_plaster.bmp", 64, art::Plaster(64));
    bmp("velmor_gable.bmp", 64, art::Draw(64, [](int x, int y) {
            return art::Shade(0xE8DCC0, 0.9f + 0.1f * art::Fbm(x, y, 64, 8, 3, 62));
        }));
    bmp("velmor_roof.bmp", 64, art::RoofTiles(64, 0xA8482E, 101));
    bmp("velmor_roof_slate.bmp", 64, art::RoofTiles(64, 0x5A6474, 102));
    bmp("velmor_thatch.bmp", 64, art::Draw(64, [](int x, int y) {
            const float n = art::Noise(static_cast<float>(x) * 0.6f, static_cast<float>(y) * 0.08f, 64, 103);
            return art::Shade(0xB89A58, 0.7f + 0.45f * n * ((y % 16) < 14 ? 1.0f : 0.7f));
        }));
    bmp("velmor_door.bmp", 64, art::Door(64));
    bmp("velmor_window.bmp", 32, art::Window(32));
    bmp("velmor_beam.bmp", 32, art::Planks(32, 0x5A3C22, 104));
    bmp("velmor_fence.bmp", 64, art::Planks(64, 0x8A6A44, 105));
    bmp("velmor_stone.bmp", 64, art::Stone(64));
    bmp("velmor_leaves.bmp", 64, art::Leaves(64, 0x24541E, 0x5E9A36, 106));
    bmp("velmor_needles.bmp", 64, art::Leaves(64, 0x163C20, 0x3A6A30, 107));
    bmp("velmor_bark.bmp", 32, art::Bark(32));
    bmp("velmor_well_water.bmp", 32, art::Draw(32, [](int x, int y) {
            return art::Shade(0x1C3048, 0.8f + 0.3f * art::Fbm(x, y, 32, 4, 2, 108));
        }));
    bmp("velmor_inn_sign.bmp", 64, art::InnSign(64, 64));
    return files;
}

} // namespace mkclient
