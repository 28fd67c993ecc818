/*
 * Builds map, model and effect files in memory for tests. The writer appends fields one after
 * another, and each Build method walks its struct in file order, adding or leaving out fields by
 * version. The second half makes a whole scene from a spec: one height function feeds the ground
 * mesh, the light maps, the cell attributes and the heights of towers and placed effects, so that
 * they agree with each other. BuildScene is the way in and keeps a few finished scenes for later
 * calls.
 */
#include "Maps.h"

#include "ImageFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

namespace maps {

Writer& Writer::U8(uint8_t v) { return Raw(&v, 1); }
Writer& Writer::U16(uint16_t v) { return Raw(&v, 2); }
Writer& Writer::I32(int32_t v) { return Raw(&v, 4); }
Writer& Writer::F32(float v) { return Raw(&v, 4); }
// Copies the bytes as they lie in memory, so numbers take the byte order of the machine running
// the test. Returns the writer so that calls can be chained in field order.
Writer& Writer::Raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    m_b.insert(m_b.end(), b, b + n);
    return *this;
}
// Writes neither a length nor a terminator.
Writer& Writer::Text(const std::string& s) { return Raw(s.data(), s.size()); }
// A field of exactly n bytes: "main" in 40 bytes is followed by 36 zeros. A name of n bytes or
// more is cut to n and has no terminating zero.
Writer& Writer::Name(const std::string& s, size_t n) {
    std::string f = s.substr(0, n);
    f.resize(n, '\0');
    return Text(f);
}

Bytes AttrFile::Build() const {
    Writer w;
    w.Text(signature).U8(major).U8(minor).I32(width).I32(height);
    // No cell count is written; a reader can only work it out from the width and height, so a
    // well-formed file needs width * height cells, row by row.
    for (const AttrCell& c : cells) {
        for (float h : c.h)
            w.F32(h);
        w.I32(c.type);
    }
    return w.Data();
}

std::vector<uint8_t> PackableLightmap(uint32_t seed) {
    // 64 single bytes followed by 64 groups of three, the layout GndFile::Build reads.
    std::vector<uint8_t> m(256);
    for (size_t i = 0; i < m.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // Multiples of 8 from 0 to 248: the low three bits are zero, so a value loses nothing when
        // PackBlock drops them. The same seed gives the same map.
        m[i] = static_cast<uint8_t>(((seed >> 16) & 31) * 8);
    }
    return m;
}

namespace {
// The oldest models have no smoothing group in a face.
void WriteFaces(Writer& w, const std::vector<RsmNode::Face>& faces, bool smoothGroup) {
    // A face takes 20 bytes, or 24 with the smoothing group.
    for (const auto& f : faces) {
        for (uint16_t i : f.v)
            w.U16(i);
        for (uint16_t i : f.t)
            w.U16(i);
        w.U16(f.tex).U16(0).I32(f.attr);
        if (smoothGroup)
            w.I32(f.smooth);
    }
}

// The five-bit packing of the format, written independently of the reader: bit by bit.
std::vector<uint8_t> PackBlock(const uint8_t values[64]) {
    // 64 values of five bits are 320 bits, which fill 40 bytes exactly.
    std::vector<uint8_t> block(40, 0);
    int bit = 0;
    for (int k = 0; k < 64; ++k)
        for (int b = 4; b >= 0; --b, ++bit)
            if ((values[k] >> 3) & (1 << b))
                block[bit / 8] |= static_cast<uint8_t>(1 << (7 - bit % 8));
    return block;
}
} // namespace

Bytes GndFile::Build() const {
    Writer w;
    w.Text(signature).U8(major).U8(minor).I32(width).I32(height).F32(zoom);
    // The count goes in even when a name length of 0 keeps the names themselves out.
    w.I32(static_cast<int32_t>(textures.size())).I32(nameLength);
    if (nameLength > 0)
        for (const std::string& t : textures)
            w.Name(t, static_cast<size_t>(nameLength));
    w.I32(static_cast<int32_t>(lightmaps.size())).I32(8).I32(8).I32(1);
    if (minor == 7) {
        // Minor version 7 stores each light map whole, so each must hold at least 256 bytes.
        for (const auto& m : lightmaps)
            w.Raw(m.data(), 256);
    } else {
        // Four blocks per light map, in column order: value k is texel (row k % 8, column k / 8).
        std::vector<std::vector<uint8_t>> blocks;
        // The block numbers come before the blocks in the file, so the packed blocks are gathered
        // here and written after the loop. Blocks are not shared between maps: map 2 gets numbers
        // 8 to 11.
        for (size_t i = 0; i < lightmaps.size(); ++i) {
            for (int channel = 0; channel < 4; ++channel) {
                uint8_t values[64];
                for (int k = 0; k < 64; ++k) {
                    // The source maps go row by row and the blocks column by column: k = 10 is row
                    // 2, column 1, which is texel 17.
                    const int texel = (k % 8) * 8 + k / 8;
                    // Channel 0 comes from the first 64 bytes, channels 1 to 3 from the groups of
                    // three after them: channel 2 of texel 17 is byte 64 + 51 + 1 = 116.
                    values[k] =
                        channel == 0 ? lightmaps[i][texel] : lightmaps[i][64 + texel * 3 + channel - 1];
                }
                w.I32(static_cast<int32_t>(blocks.size()));
                blocks.push_back(PackBlock(values));
            }
        }
        w.I32(static_cast<int32_t>(blocks.size()));
        for (const auto& b : blocks)
            w.Raw(b.data(), b.size());
    }
    w.I32(static_cast<int32_t>(surfaces.size()));
    for (const GndSurface& s : surfaces) {
        for (float u : s.u)
            w.F32(u);
        for (float v : s.v)
            w.F32(v);
        w.U16(static_cast<uint16_t>(s.texture)).U16(s.lightmap).Raw(s.bgra, 4);
    }
    // As with the attribute file, no count precedes the cells, so their number has to match the
    // width and height.
    for (const GndCell& c : cells) {
        for (float h : c.h)
            w.F32(h);
        w.I32(c.top).I32(c.front).I32(c.right);
    }
    return w.Data();
}

Bytes RswFile::Build() const {
    // Major and minor are packed into one number so that versions compare in order: 2.0 is 0x200
    // and passes the test for 1.9, 0x109, although its minor number is smaller.
    const int ver = (major << 8) | minor;
    auto from = [ver](int a, int b) { return ver >= ((a << 8) | b); };
    Writer w;
    w.Text(signature).U8(major).U8(minor).Name("ini", 40).Name(gnd, 40);
    if (from(1, 4))
        w.Name(gat, 40);
    w.Name(src, 40);
    if (from(1, 3))
        w.F32(waterLevel);
    if (from(1, 8))
        w.I32(waterType).F32(waveHeight).F32(waveSpeed).F32(wavePitch);
    if (from(1, 9))
        w.I32(waterAnimSpeed);
    if (from(1, 5)) {
        w.I32(longitude).I32(latitude);
        for (float f : diffuse)
            w.F32(f);
        for (float f : ambient)
            w.F32(f);
    }
    if (from(1, 7))
        w.F32(0.5f);
    if (from(1, 6))
        for (int32_t b : bounds)
            w.I32(b);
    // An override of 0 or more replaces the true count, so a test can write a file whose count
    // disagrees with the objects that follow.
    w.I32(countOverride >= 0 ? countOverride : static_cast<int32_t>(objects.size()));
    for (const Object& o : objects) {
        // The type number decides the layout that follows. An object of a type not handled below
        // is written as its number alone.
        w.I32(o.type);
        if (o.type == 1) {
            const RswModel& m = o.model;
            if (from(1, 3))
                w.Name(m.name, 40).I32(m.animType).F32(m.animSpeed).I32(m.blockType);
            w.Name(m.model, 80).Name(m.node, 80);
            for (const float* v : {m.pos, m.rot, m.scale})
                w.F32(v[0]).F32(v[1]).F32(v[2]);
        } else if (o.type == 2) {
            // Objects of this type carry counting numbers, 0 to 26, instead of values from the
            // struct, so a reader that slips by a field shows it.
            for (int i = 0; i < 27; ++i)
                w.F32(static_cast<float>(i));
        } else if (o.type == 3) {
            const RswSound& s = o.sound;
            w.Name(s.name, 80).Name(s.wave, 80).F32(s.pos[0]).F32(s.pos[1]).F32(s.pos[2]);
            w.F32(s.vol).I32(s.width).I32(s.height).F32(s.range);
            if (major >= 2)
                w.F32(s.cycle);
        } else if (o.type == 4) {
            const RswEffect& e = o.effect;
            w.Name(e.name, 80).F32(e.pos[0]).F32(e.pos[1]).F32(e.pos[2]).I32(e.type).F32(e.emitSpeed);
            for (float p : e.param)
                w.F32(p);
        }
    }
    // Only version 2.1 gets this block: 16380 floats, 65520 bytes, each holding its own position.
    // Clearing quadTree leaves a 2.1 file without it.
    if (major == 2 && minor == 1 && quadTree)
        for (int i = 0; i < 1365 * 12; ++i)
            w.F32(static_cast<float>(i));
    return w.Data();
}

Bytes RsmFile::Build() const {
    const int ver = (major << 8) | minor;
    // Version 1.1 alone has texture vertices without a colour, 8 bytes instead of 12, and faces
    // without a smoothing group.
    const bool v11 = ver == 0x101;
    Writer w;
    w.Text(signature).U8(major).U8(minor).I32(animLength).I32(shadeType);
    if (ver >= 0x104)
        w.U8(alpha);
    w.Name("", 16).I32(static_cast<int32_t>(textures.size()));
    for (const std::string& t : textures)
        w.Name(t, 40);
    w.Name(mainNode, 40).I32(static_cast<int32_t>(nodes.size()));
    for (const RsmNode& n : nodes) {
        w.Name(n.name, 40).Name(n.parent, 40).I32(static_cast<int32_t>(n.textures.size()));
        for (int32_t t : n.textures)
            w.I32(t);
        for (float f : n.matrix)
            w.F32(f);
        w.F32(n.pos[0]).F32(n.pos[1]).F32(n.pos[2]).F32(n.rotAngle);
        w.F32(n.rotAxis[0])
            .F32(n.rotAxis[1])
            .F32(n.rotAxis[2])
            .F32(n.scale[0])
            .F32(n.scale[1])
            .F32(n.scale[2]);
        w.I32(static_cast<int32_t>(n.verts.size()));
        for (const auto& v : n.verts)
            w.F32(v[0]).F32(v[1]).F32(v[2]);
        w.I32(static_cast<int32_t>(n.tverts.size()));
        for (const auto& t : n.tverts) {
            if (!v11)
                w.Raw(&t.color, 4);
            w.F32(t.u).F32(t.v);
        }
        w.I32(static_cast<int32_t>(n.faces.size()));
        WriteFaces(w, n.faces, !v11);
        w.I32(static_cast<int32_t>(n.rotKeys.size()));
        for (const auto& k : n.rotKeys)
            w.I32(k.frame).F32(k.q[0]).F32(k.q[1]).F32(k.q[2]).F32(k.q[3]);
    }
    // Before 1.5 the position keys follow the last node, each closed by an extra zero integer.
    // From 1.5 on even their count is absent.
    if (ver < 0x105) {
        w.I32(static_cast<int32_t>(posKeys.size()));
        for (const auto& k : posKeys)
            w.I32(k.frame).F32(k.p[0]).F32(k.p[1]).F32(k.p[2]).I32(0);
    }
    // The count is written at any version, the boxes themselves from 1.2 and their flag from 1.3.
    w.I32(static_cast<int32_t>(boxes.size()));
    if (ver >= 0x102)
        for (const RsmBox& b : boxes) {
            for (const float* v : {b.size, b.pos, b.rot})
                w.F32(v[0]).F32(v[1]).F32(v[2]);
            if (ver >= 0x103)
                w.I32(b.flag);
        }
    return w.Data();
}

Bytes RsxFile::Build() const {
    Writer w;
    w.Text("GRSX").U8(major).U8(minor);
    // The factor and vector come in from 1.2 on, while the level below belongs to 1.3 alone.
    if (major == 1 && minor >= 2)
        w.F32(factor).F32(vec[0]).F32(vec[1]).F32(vec[2]);
    if (major == 1 && minor == 3)
        w.I32(level);
    w.I32(mode).I32(frames).I32(third).Name("", 16).I32(static_cast<int32_t>(textures.size()));
    for (const std::string& t : textures)
        w.Name(t, 40);
    w.Name(mainNode, 40).I32(static_cast<int32_t>(nodes.size()));
    for (const RsxNode& n : nodes) {
        // The start and end markers are written as four raw bytes around each node, so a test can
        // set a wrong one.
        w.Raw(&n.startMarker, 4)
            .Name(n.name, 40)
            .Name(n.parent, 40)
            .I32(static_cast<int32_t>(n.textures.size()));
        for (int32_t t : n.textures)
            w.I32(t);
        w.I32(n.vertCount);
        // Each frame has its own full set of vertices. The numbers tell where they belong: frame
        // 2, vertex 3 is (2, 3, 5).
        for (int f = 0; f < frames; ++f)
            for (int v = 0; v < n.vertCount; ++v)
                w.F32(static_cast<float>(f)).F32(static_cast<float>(v)).F32(static_cast<float>(f + v));
        w.I32(n.tvertCount).I32(n.shared ? 1 : 0);
        // A shared node stores one array of texture vertices for all frames, any other node one
        // array per frame.
        const int arrays = n.shared ? 1 : frames;
        for (int a = 0; a < arrays; ++a)
            for (int t = 0; t < n.tvertCount; ++t)
                w.I32(t + 1).F32(0.5f).F32(0.25f);
        w.I32(static_cast<int32_t>(n.faces.size()));
        WriteFaces(w, n.faces, true);
        w.Raw(&n.endMarker, 4);
    }
    return w.Data();
}

Bytes StrFile::Build() const {
    Writer w;
    w.Text("STRM").I32(version).I32(headerA).I32(headerB);
    w.I32(layerCountOverride >= 0 ? layerCountOverride : static_cast<int32_t>(layers.size())).Name("", 16);
    for (size_t li = 0; li < layers.size(); ++li) {
        const StrLayer& l = layers[li];
        w.I32(static_cast<int32_t>(l.textures.size()));
        for (const std::string& t : l.textures)
            w.Name(t, 128);
        // Keys given for a layer win over its keyCount. Without them, or with an empty list, the
        // layer gets keyCount made-up keys below.
        if (li < layerKeys.size() && !layerKeys[li].empty()) {
            w.I32(static_cast<int32_t>(layerKeys[li].size()));
            for (const StrKey& k : layerKeys[li]) {
                w.I32(k.frame).I32(k.type).F32(k.x).F32(k.y).F32(k.u).F32(k.v).F32(k.us).F32(k.vs);
                for (float f : k.second)
                    w.F32(f);
                for (float f : k.ax)
                    w.F32(f);
                for (float f : k.ay)
                    w.F32(f);
                w.F32(k.texture).I32(k.aniType).F32(k.aniDelay).F32(k.angle);
                for (float f : k.rgba)
                    w.F32(f);
                w.I32(k.srcBlend).I32(k.destBlend).I32(k.blendMode);
            }
            continue;
        }
        w.I32(l.keyCount);
        for (int j = 0; j < l.keyCount; ++j) {
            // Made-up keys lie one frame apart and alternate between types 0 and 1: key 3 has
            // frame 3, type 1 and x 323.
            w.I32(j).I32(j % 2).F32(320.0f + j).F32(240.0f);
            // These zeros fill the fields from u through ay of a full key.
            for (int i = 0; i < 16; ++i)
                w.F32(0.0f);
            w.F32(0.0f).I32(0).F32(0.0f).F32(0.0f);
            for (int i = 0; i < 4; ++i)
                w.F32(255.0f);
            w.I32(5).I32(2).I32(0);
        }
    }
    return w.Data();
}

} // namespace maps

namespace maps {

namespace {

/// A smooth pseudo-random field: a few sines with seeded phases, so neighbouring tiles share
/// their corners exactly (the same function at the same point).
struct Field {
    float phase[6];
    explicit Field(uint32_t seed) {
        for (float& p : phase) {
            seed = seed * 1103515245u + 12345u;
            // Phases run from 0 to 6.27, about one full turn.
            p = static_cast<float>((seed >> 16) % 628) / 100.0f;
        }
    }
    float At(float x, float z) const {
        // The three waves have sizes 1, 0.5 and 0.25, so the sum stays within 1.75 either way;
        // hills of 4 give heights between -7 and 7.
        return std::sin(x * 0.045f + phase[0]) * std::cos(z * 0.038f + phase[1]) +
               0.5f * std::sin(x * 0.11f + z * 0.07f + phase[2]) +
               0.25f * std::cos(z * 0.19f - x * 0.05f + phase[3]);
    }
};

std::vector<uint32_t> Pattern(int side, uint32_t a, uint32_t b, int cell) {
    std::vector<uint32_t> px(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            px[static_cast<size_t>(y) * side + x] = ((x / cell + y / cell) % 2) ? a : b;
    return px;
}

} // namespace

RswFile SceneWorld(const SceneSpec& s, const std::function<float(float, float)>& height) {
    RswFile w;
    w.gnd = s.name + ".gnd";
    w.gat = s.name + ".gat";
    w.src = s.name + ".scr";
    w.waterLevel = s.waterLevel;
    w.waterType = 0;
    w.waveHeight = 1.0f;
    w.waveSpeed = 3.0f;
    w.wavePitch = 50.0f;
    w.waterAnimSpeed = 3;
    w.longitude = 45;
    w.latitude = 50;
    w.diffuse[0] = 1.0f, w.diffuse[1] = 0.95f, w.diffuse[2] = 0.85f;
    w.ambient[0] = 0.35f, w.ambient[1] = 0.35f, w.ambient[2] = 0.4f;
    w.quadTree = false;
    w.minor = 0; // version 2.0: no stored tree, the world measures its own
    // The start is counted in attribute cells, 5 units wide and two to a ground tile, with the
    // world's origin in the middle. The extra 2.5 moves to the cell's centre: startX 30 on a map
    // 20 tiles wide gives 52.5.
    const float cx = (static_cast<float>(s.startX - s.width)) * 5.0f + 2.5f;
    const float cz = (static_cast<float>(s.startY - s.height)) * 5.0f + 2.5f;
    for (size_t i = 0; i < s.modelDistances.size(); ++i) {
        RswFile::Object o;
        o.type = 1;
        o.model.name = "tower" + std::to_string(i);
        o.model.model = "tower.rsm";
        o.model.node = "main";
        const float d = s.modelDistances[i];
        // In turn along +x, +z, -x and -z, standing on the ground.
        const float dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        o.model.pos[0] = cx + dirs[i % 4][0] * d;
        o.model.pos[2] = cz + dirs[i % 4][1] * d;
        // Needs x and z, so it comes after them.
        o.model.pos[1] = height(o.model.pos[0], o.model.pos[2]);
        // Each tower is turned 30 degrees further than the one before, starting again at 0 with
        // the thirteenth.
        o.model.rot[1] = static_cast<float>(i * 30 % 360);
        o.model.animSpeed = 3.0f;
        w.objects.push_back(o);
    }
    if (s.effect) {
        RswFile::Object o;
        o.type = 4;
        o.effect.name = "spring";
        o.effect.pos[0] = cx + s.springDx, o.effect.pos[1] = 0, o.effect.pos[2] = cz + s.springDz;
        w.objects.push_back(o);
    }
    for (const SceneSpec::PlacedEffect& e : s.placedEffects) {
        RswFile::Object o;
        o.type = 4;
        o.effect.name = "placed" + std::to_string(e.type);
        o.effect.type = e.type;
        o.effect.pos[0] = cx + e.dx, o.effect.pos[2] = cz + e.dz;
        // Measured from the ground at that spot; negative is up, so a negative dy lifts the effect
        // above it.
        o.effect.pos[1] = height(o.effect.pos[0], o.effect.pos[2]) + e.dy;
        w.objects.push_back(o);
    }
    if (s.sound) {
        RswFile::Object o;
        o.type = 3;
        o.sound.name = "brook";
        o.sound.wave = "brook.wav";
        w.objects.push_back(o);
    }
    return w;
}

namespace {
std::vector<std::pair<std::string, Bytes>> BuildSceneFiles(const SceneSpec& s) {
    std::vector<std::pair<std::string, Bytes>> files;
    const Field field(s.seed);
    const float zoom = 10.0f;
    // Whole-number halving, so even sizes are needed for the ground and the attribute cells to
    // line up. At width 40 both start at x = -200; at width 5 the ground starts at -20 and the
    // attributes at -25.
    const float halfW = static_cast<float>(s.width / 2) * zoom,
                halfH = static_cast<float>(s.height / 2) * zoom;
    // The lake reaches 0.45 of the shorter half: 90 units on a map of 40 by 40 tiles.
    const float lakeRadius = std::min(halfW, halfH) * 0.45f;
    // Height at a world point: rolling hills (negative is up) and a round lake in the middle.
    auto height = [&](float x, float z) {
        // Negated because negative is up, so a positive field value makes a hill.
        float h = -s.hills * field.At(x, z);
        const float r = std::sqrt(x * x + z * z);
        if (r < lakeRadius)
            h += (s.waterLevel + s.lakeDepth) * 0.5f * (1.0f + std::cos(r / lakeRadius * 3.14159265f));
        // Rounds to quarter units: 1.3 becomes 1.25.
        return std::round(h * 4.0f) / 4.0f;
    };

    GndFile g;
    g.width = s.width;
    g.height = s.height;
    g.zoom = zoom;
    g.textures = {"grass.bmp", "sand.bmp", "rock.bmp"};
    const int tiles = s.width * s.height;
    // At least one light map, because the surfaces below take their index modulo this number.
    const int maps = std::max(s.lightmaps, 1);
    for (int i = 0; i < maps; ++i) {
        std::vector<uint8_t> m(256);
        // Tile i's light map: brighter on slopes facing the light, darker behind hills.
        const int col = (i % std::max(tiles, 1)) % s.width, row = (i % std::max(tiles, 1)) / s.width;
        const float x = (static_cast<float>(col) - static_cast<float>(s.width / 2)) * zoom;
        const float z = (static_cast<float>(row) - static_cast<float>(s.height / 2)) * zoom;
        for (int t = 0; t < 64; ++t) {
            // Samples at texel centres: with eight texels across a tile of 10 units, the first
            // lies 0.625 from the edge.
            const float tx = x + (static_cast<float>(t % 8) + 0.5f) * zoom / 8.0f;
            const float tz = z + (static_cast<float>(t / 8) + 0.5f) * zoom / 8.0f;
            float shade = 1.0f;
            if (s.shadows) {
                // Larger heights are lower, so a positive slope means ground falling towards +x
                // and +z, which is darkened. Flat ground gets 0.75, and the clamp keeps the result
                // from 0.25 to 1.
                const float slope = height(tx + 2.0f, tz + 2.0f) - height(tx - 2.0f, tz - 2.0f);
                shade = std::clamp(0.75f - slope * 0.12f, 0.25f, 1.0f);
            }
            // Cut to multiples of 8 so that packing to five bits changes nothing. A shade of 0.75
            // gives 23 * 8 = 184 here and 56, 48 and 40 in the three bytes below.
            m[static_cast<size_t>(t)] = static_cast<uint8_t>(static_cast<int>(shade * 31.0f) * 8);
            m[64 + static_cast<size_t>(t) * 3 + 0] =
                static_cast<uint8_t>(static_cast<int>(shade * 10.0f) * 8);
            m[64 + static_cast<size_t>(t) * 3 + 1] = static_cast<uint8_t>(static_cast<int>(shade * 9.0f) * 8);
            m[64 + static_cast<size_t>(t) * 3 + 2] = static_cast<uint8_t>(static_cast<int>(shade * 7.0f) * 8);
        }
        g.lightmaps.push_back(m);
    }
    g.surfaces.resize(static_cast<size_t>(tiles));
    g.cells.resize(static_cast<size_t>(tiles));
    for (int row = 0; row < s.height; ++row)
        for (int col = 0; col < s.width; ++col) {
            const int i = row * s.width + col;
            const float x0 = (static_cast<float>(col) - static_cast<float>(s.width / 2)) * zoom,
                        x1 = x0 + zoom;
            const float z0 = (static_cast<float>(row) - static_cast<float>(s.height / 2)) * zoom,
                        z1 = z0 + zoom;
            GndCell& c = g.cells[static_cast<size_t>(i)];
            // The corners go left to right and then to the next row; the texture coordinates below
            // use the same order. Neighbouring tiles evaluate a shared corner at the same point,
            // so no gaps open between them.
            c.h[0] = height(x0, z0);
            c.h[1] = height(x1, z0);
            c.h[2] = height(x0, z1);
            c.h[3] = height(x1, z1);
            // Each tile has a surface of its own, with the same index.
            c.top = i;
            GndSurface& sf = g.surfaces[static_cast<size_t>(i)];
            const float mean = (c.h[0] + c.h[1] + c.h[2] + c.h[3]) / 4.0f;
            // Indexes into g.textures: sand from one unit above the water downwards, rock on high
            // ground, grass between. With hills of 10, rock begins above a mean of -6.
            sf.texture = mean > s.waterLevel - 1.0f ? 1 : (mean < -s.hills * 0.6f ? 2 : 0);
            // The last tile takes the last light map even when there are more maps than tiles, so
            // the highest index is in use: with 4 tiles and 100 maps it is 99. The index is stored
            // in 16 bits.
            sf.lightmap = static_cast<uint16_t>(i == tiles - 1 ? maps - 1 : i % maps);
            // One texture image spans four tiles each way: column 5 runs from 0.25 to 0.5.
            sf.u[0] = sf.u[2] = static_cast<float>(col % 4) / 4.0f;
            sf.u[1] = sf.u[3] = static_cast<float>(col % 4 + 1) / 4.0f;
            sf.v[0] = sf.v[1] = static_cast<float>(row % 4) / 4.0f;
            sf.v[2] = sf.v[3] = static_cast<float>(row % 4 + 1) / 4.0f;
        }
    files.emplace_back("data/" + s.name + ".gnd", g.Build());

    // Cell attributes: each tile's quarter takes the ground's height at its corners.
    AttrFile a;
    a.width = s.width * 2;
    a.height = s.height * 2;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const float x0 = (static_cast<float>(x) - static_cast<float>(a.width / 2)) * 5.0f;
            const float z0 = (static_cast<float>(y) - static_cast<float>(a.height / 2)) * 5.0f;
            AttrCell c;
            c.h[0] = height(x0, z0);
            c.h[1] = height(x0 + 5, z0);
            c.h[2] = height(x0, z0 + 5);
            c.h[3] = height(x0 + 5, z0 + 5);
            // The type is 1 where the cell's first corner lies more than 2 units below the water
            // level, else 0.
            c.type = c.h[0] > s.waterLevel + 2.0f ? 1 : 0;
            a.cells.push_back(c);
        }
    files.emplace_back("data/" + s.name + ".gat", a.Build());

    // The tower: a box with a turning roof above it.
    RsmFile m;
    m.textures = {"tower.bmp"};
    m.shadeType = 2;
    m.animLength = 3000;
    RsmNode base;
    base.name = "main";
    // The box stands on its origin and rises to y = -16, since negative is up.
    base.verts = {{-4, 0, -4},   {4, 0, -4},   {-4, 0, 4},   {4, 0, 4},
                  {-4, -16, -4}, {4, -16, -4}, {-4, -16, 4}, {4, -16, 4}};
    base.tverts = {{0xFF000000, 0, 1}, {0xFF000000, 1, 1}, {0xFF000000, 0, 0}, {0xFF000000, 1, 0}};
    // Four sides and the top; the bottom stands on the ground and has no face.
    const uint16_t quads[5][4] = {{0, 1, 4, 5}, {1, 3, 5, 7}, {3, 2, 7, 6}, {2, 0, 6, 4}, {4, 5, 6, 7}};
    // The faces are appended below instead of assigned, so the list must start empty.
    base.faces.clear();
    for (const auto& q : quads) {
        // Each quad becomes two triangles that share the edge from its second to its third corner,
        // with the texture corners split the same way.
        base.faces.push_back({{q[0], q[1], q[2]}, {0, 1, 2}, 0, 0, 1});
        base.faces.push_back({{q[1], q[3], q[2]}, {1, 3, 2}, 0, 0, 1});
    }
    RsmNode roof;
    roof.name = "roof";
    roof.parent = "main";
    // Lifts the roof to the top of the box.
    roof.pos[1] = -16.0f;
    roof.verts = {{-6, 0, -6}, {6, 0, -6}, {-6, 0, 6}, {6, 0, 6}, {0, -8, 0}};
    roof.tverts = {{0xFF000000, 0, 1}, {0xFF000000, 1, 1}, {0xFF000000, 0.5f, 0}};
    roof.faces = {{{0, 1, 4}, {0, 1, 2}, 0, 0, 2},
                  {{1, 3, 4}, {0, 1, 2}, 0, 0, 2},
                  {{3, 2, 4}, {0, 1, 2}, 0, 0, 2},
                  {{2, 0, 4}, {0, 1, 2}, 0, 0, 2}};
    const float r = std::sqrt(0.5f);
    // Turns about the y axis as quaternions with w last: 0, 90 and 180 degrees at 0, 1500 and
    // 3000. The roof has four equal sides and looks the same after half a turn, so the animation
    // repeats without a jump.
    roof.rotKeys = {{0, {0, 0, 0, 1}}, {1500, {0, r, 0, r}}, {3000, {0, 1, 0, 0}}};
    m.nodes = {base, roof};
    files.emplace_back("data/model/tower.rsm", m.Build());

    // SceneWorld gets the same height function, so the towers stand on the ground written above.
    files.emplace_back("data/" + s.name + ".rsw", SceneWorld(s, height).Build());

    const int side = 32;
    files.emplace_back("data/texture/grass.bmp",
                       imagefiles::Bmp24(side, side, Pattern(side, 0xFF4C8A3A, 0xFF5A9A44, 4)));
    files.emplace_back("data/texture/sand.bmp",
                       imagefiles::Bmp24(side, side, Pattern(side, 0xFFC8B27A, 0xFFD4C08A, 8)));
    files.emplace_back("data/texture/rock.bmp",
                       imagefiles::Bmp24(side, side, Pattern(side, 0xFF7A7468, 0xFF8A8478, 16)));
    files.emplace_back("data/texture/tower.bmp",
                       imagefiles::Bmp24(side, side, Pattern(side, 0xFFB05A3A, 0xFFE0D0B0, 8)));
    std::vector<uint32_t> grid(static_cast<size_t>(side) * side, 0x00000000u);
    // Draws the outline: the first and last column and the first and last row turn opaque white,
    // and the inside stays fully transparent.
    for (int i = 0; i < side; ++i)
        for (int k : {0, side - 1})
            grid[static_cast<size_t>(i) * side + k] = grid[static_cast<size_t>(k) * side + i] = 0xFFFFFFFFu;
    files.emplace_back("data/texture/grid.tga", imagefiles::Tga(side, side, grid, true, false));
    for (int f = 0; f < s.waterFrames; ++f) {
        std::vector<uint32_t> px(static_cast<size_t>(side) * side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const float v =
                    std::sin((static_cast<float>(x + y) + static_cast<float>(f) * 2.0f) * 0.39f) * 0.5f +
                    0.5f;
                // With v from 0 to 1, blue runs from 150 to 240 and green from 90 to 150, so the
                // channels cannot overflow into each other.
                const uint32_t b = 150 + static_cast<uint32_t>(v * 90.0f),
                               gch = 90 + static_cast<uint32_t>(v * 60.0f);
                px[static_cast<size_t>(y) * side + x] = 0xFF000000u | (30u << 16) | (gch << 8) | b;
            }
        char name[64];
        // The frame number has at least two digits: frame 7 ends in "water007.jpg".
        std::snprintf(name, sizeof name, "data/texture/\xEC\x9B\x8C\xED\x84\xB0/water0%02d.jpg", f);
        files.emplace_back(name, imagefiles::Jpeg(side, side, px, 90));
    }
    return files;
}
} // namespace

std::vector<std::pair<std::string, Bytes>> BuildScene(const SceneSpec& s) {
    static std::mutex guard;
    static std::deque<std::pair<SceneSpec, std::vector<std::pair<std::string, Bytes>>>> built;
    // Held while building too, so tests on several threads that ask for the same scene build it
    // once and the others wait for it.
    const std::lock_guard<std::mutex> lock(guard);
    for (const auto& [spec, files] : built)
        if (spec == s)
            return files;
    // Keeps four scenes at most. The one built first goes, however recently it was asked for.
    if (built.size() == 4)
        built.pop_front();
    built.emplace_back(s, BuildSceneFiles(s));
    // Returned as a copy, so a caller may change its files without touching the stored ones.
    return built.back().second;
}

} // namespace maps
