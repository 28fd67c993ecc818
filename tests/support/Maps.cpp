#include "Maps.h"

#include <cstring>

namespace maps {

Writer& Writer::U8(uint8_t v) { return Raw(&v, 1); }
Writer& Writer::U16(uint16_t v) { return Raw(&v, 2); }
Writer& Writer::I32(int32_t v) { return Raw(&v, 4); }
Writer& Writer::F32(float v) { return Raw(&v, 4); }
Writer& Writer::Raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    m_b.insert(m_b.end(), b, b + n);
    return *this;
}
Writer& Writer::Text(const std::string& s) { return Raw(s.data(), s.size()); }
Writer& Writer::Name(const std::string& s, size_t n) {
    std::string f = s.substr(0, n);
    f.resize(n, '\0');
    return Text(f);
}

Bytes AttrFile::Build() const {
    Writer w;
    w.Text(signature).U8(major).U8(minor).I32(width).I32(height);
    for (const AttrCell& c : cells) {
        for (float h : c.h)
            w.F32(h);
        w.I32(c.type);
    }
    return w.Data();
}

std::vector<uint8_t> PackableLightmap(uint32_t seed) {
    std::vector<uint8_t> m(256);
    for (size_t i = 0; i < m.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        m[i] = static_cast<uint8_t>(((seed >> 16) & 31) * 8);
    }
    return m;
}

namespace {
// The five-bit packing of the format, written independently of the reader: bit by bit.
std::vector<uint8_t> PackBlock(const uint8_t values[64]) {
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
    w.I32(static_cast<int32_t>(textures.size())).I32(nameLength);
    if (nameLength > 0)
        for (const std::string& t : textures)
            w.Name(t, static_cast<size_t>(nameLength));
    w.I32(static_cast<int32_t>(lightmaps.size())).I32(8).I32(8).I32(1);
    if (minor == 7) {
        for (const auto& m : lightmaps)
            w.Raw(m.data(), 256);
    } else {
        // Four blocks per light map, in column order: value k is texel (row k % 8, column k / 8).
        std::vector<std::vector<uint8_t>> blocks;
        for (size_t i = 0; i < lightmaps.size(); ++i) {
            for (int channel = 0; channel < 4; ++channel) {
                uint8_t values[64];
                for (int k = 0; k < 64; ++k) {
                    const int texel = (k % 8) * 8 + k / 8;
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
    for (const GndCell& c : cells) {
        for (float h : c.h)
            w.F32(h);
        w.I32(c.top).I32(c.front).I32(c.right);
    }
    return w.Data();
}

Bytes RswFile::Build() const {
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
    w.I32(countOverride >= 0 ? countOverride : static_cast<int32_t>(objects.size()));
    for (const Object& o : objects) {
        w.I32(o.type);
        if (o.type == 1) {
            const RswModel& m = o.model;
            if (from(1, 3))
                w.Name(m.name, 40).I32(m.animType).F32(m.animSpeed).I32(m.blockType);
            w.Name(m.model, 80).Name(m.node, 80);
            for (const float* v : {m.pos, m.rot, m.scale})
                w.F32(v[0]).F32(v[1]).F32(v[2]);
        } else if (o.type == 2) {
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
    if (major == 2 && minor == 1 && quadTree)
        for (int i = 0; i < 1365 * 12; ++i)
            w.F32(static_cast<float>(i));
    return w.Data();
}

Bytes RsmFile::Build() const {
    const int ver = (major << 8) | minor;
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
        for (const auto& f : n.faces) {
            for (uint16_t i : f.v)
                w.U16(i);
            for (uint16_t i : f.t)
                w.U16(i);
            w.U16(f.tex).U16(0).I32(f.attr);
            if (!v11)
                w.I32(f.smooth);
        }
        w.I32(static_cast<int32_t>(n.rotKeys.size()));
        for (const auto& k : n.rotKeys)
            w.I32(k.frame).F32(k.q[0]).F32(k.q[1]).F32(k.q[2]).F32(k.q[3]);
    }
    if (ver < 0x105) {
        w.I32(static_cast<int32_t>(posKeys.size()));
        for (const auto& k : posKeys)
            w.I32(k.frame).F32(k.p[0]).F32(k.p[1]).F32(k.p[2]).I32(0);
    }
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
    if (major == 1 && minor >= 2)
        w.F32(factor).F32(vec[0]).F32(vec[1]).F32(vec[2]);
    if (major == 1 && minor == 3)
        w.I32(level);
    w.I32(mode).I32(frames).I32(third).Name("", 16).I32(static_cast<int32_t>(textures.size()));
    for (const std::string& t : textures)
        w.Name(t, 40);
    w.Name(mainNode, 40).I32(static_cast<int32_t>(nodes.size()));
    for (const RsxNode& n : nodes) {
        w.Raw(&n.startMarker, 4)
            .Name(n.name, 40)
            .Name(n.parent, 40)
            .I32(static_cast<int32_t>(n.textures.size()));
        for (int32_t t : n.textures)
            w.I32(t);
        w.I32(n.vertCount);
        for (int f = 0; f < frames; ++f)
            for (int v = 0; v < n.vertCount; ++v)
                w.F32(static_cast<float>(f)).F32(static_cast<float>(v)).F32(static_cast<float>(f + v));
        w.I32(n.tvertCount).I32(n.shared ? 1 : 0);
        const int arrays = n.shared ? 1 : frames;
        for (int a = 0; a < arrays; ++a)
            for (int t = 0; t < n.tvertCount; ++t)
                w.I32(t + 1).F32(0.5f).F32(0.25f);
        w.I32(static_cast<int32_t>(n.faces.size()));
        for (const auto& f : n.faces) {
            for (uint16_t i : f.v)
                w.U16(i);
            for (uint16_t i : f.t)
                w.U16(i);
            w.U16(f.tex).U16(0).I32(f.attr).I32(f.smooth);
        }
        w.Raw(&n.endMarker, 4);
    }
    return w.Data();
}

Bytes StrFile::Build() const {
    Writer w;
    w.Text("STRM").I32(version).I32(headerA).I32(headerB);
    w.I32(layerCountOverride >= 0 ? layerCountOverride : static_cast<int32_t>(layers.size())).Name("", 16);
    for (const StrLayer& l : layers) {
        w.I32(static_cast<int32_t>(l.textures.size()));
        for (const std::string& t : l.textures)
            w.Name(t, 128);
        w.I32(l.keyCount);
        for (int j = 0; j < l.keyCount; ++j) {
            w.I32(j).I32(j % 2).F32(320.0f + j).F32(240.0f);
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
