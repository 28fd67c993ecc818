// The software device's general span loop: every stage operation, blend factor, comparison
// and target format, one pixel at a time. The specialised loops must match it pixel for pixel.
#include "platform/gfx/soft/Raster.h"

#include <algorithm>
#include <cstring>

namespace plat::gfx::soft {

namespace {

// Builds one operand of a stage operation from the low four bits of arg, then applies its
// modifiers. A source not listed here reads as opaque white, which leaves the other operand of a
// modulate unchanged.
Color Arg(uint32_t arg, const Color& tex, const Color& diffuse, const Color& current, const Color& specular) {
    Color c;
    switch (arg & 0xF) {
    case TA_DIFFUSE:
        c = diffuse;
        break;
    case TA_CURRENT:
        c = current;
        break;
    case TA_TEXTURE:
        c = tex;
        break;
    case TA_SPECULAR:
        c = specular;
        break;
    default:
        c = {255, 255, 255, 255};
        break;
    }
    // The complement comes before the alpha replicate, and covers alpha too, so both flags on a
    // texel of alpha 200 give 55 in all four channels. In the other order the result is the same,
    // but each step must see the whole colour.
    if (arg & TA_COMPLEMENT)
        c = {255 - c.r, 255 - c.g, 255 - c.b, 255 - c.a};
    if (arg & TA_ALPHAREPLICATE)
        c = {c.a, c.a, c.a, c.a};
    return c;
}

/// One channel of a stage operation; alphas are those of the blend-by-alpha operations.
int Op(TexOp op, int a1, int a2, int a1Alpha, int texAlpha, int diffAlpha, int curAlpha) {
    // Operands are expected in 0 to 255. Sums and differences can leave that range and are
    // clamped; Modulate2x of 200 and 200 is 157 doubled, 314, held at 255.
    switch (op) {
    case TexOp::SelectArg1:
        return a1;
    case TexOp::SelectArg2:
        return a2;
    case TexOp::Modulate:
        return Mul8(a1, a2);
    case TexOp::Modulate2x:
        return Clamp255(Mul8(a1, a2) * 2);
    case TexOp::Modulate4x:
        return Clamp255(Mul8(a1, a2) * 4);
    case TexOp::Add:
        return Clamp255(a1 + a2);
    case TexOp::AddSigned:
        // 128 is the neutral value of the signed forms: 100 and 128 give 100, while 20 and 50 give
        // -58, clamped to 0.
        return Clamp255(a1 + a2 - 128);
    case TexOp::AddSigned2x:
        return Clamp255((a1 + a2 - 128) * 2);
    case TexOp::Subtract:
        return Clamp255(a1 - a2);
    case TexOp::AddSmooth:
        return Clamp255(a1 + a2 - Mul8(a1, a2));
    case TexOp::BlendDiffuseAlpha:
        // The two weights add up to 255, so the rounded products cannot sum past 255 and no clamp
        // is needed.
        return Mul8(a1, diffAlpha) + Mul8(a2, 255 - diffAlpha);
    case TexOp::BlendTextureAlpha:
        return Mul8(a1, texAlpha) + Mul8(a2, 255 - texAlpha);
    case TexOp::BlendCurrentAlpha:
        return Mul8(a1, curAlpha) + Mul8(a2, 255 - curAlpha);
    case TexOp::BlendTextureAlphaPM:
        return Clamp255(a1 + Mul8(a2, 255 - texAlpha));
    case TexOp::ModulateAlphaAddColor:
        // a1Alpha is the first argument's alpha after its modifiers, unlike texAlpha, which is the
        // plain texel's. With a1 40, a1Alpha 128 and a2 200 the result is 40 + 100 = 140.
        return Clamp255(a1 + Mul8(a1Alpha, a2));
    case TexOp::ModulateColorAddAlpha:
        return Clamp255(Mul8(a1, a2) + a1Alpha);
    case TexOp::ModulateInvAlphaAddColor:
        return Clamp255(Mul8(255 - a1Alpha, a2) + a1);
    case TexOp::ModulateInvColorAddAlpha:
        return Clamp255(Mul8(255 - a1, a2) + a1Alpha);
    case TexOp::BlendFactorAlpha:
        return a1; // no texture factor: its alpha is 255
    default:
        return a2; // bump mapping and the rest pass the current colour on
    }
}

// Gives the weight, 0 to 255, for one channel: alpha factors come from s and d, colour factors
// from the two channel values passed in. A factor not listed weighs nothing, like Zero.
int BlendFactor(Blend b, int channel, const Color& s, const Color& d, int srcChannel, int dstChannel) {
    (void)channel;
    switch (b) {
    case Blend::Zero:
        return 0;
    case Blend::One:
        return 255;
    case Blend::SrcColor:
        return srcChannel;
    case Blend::InvSrcColor:
        return 255 - srcChannel;
    case Blend::SrcAlpha:
        return s.a;
    case Blend::InvSrcAlpha:
        return 255 - s.a;
    case Blend::DestAlpha:
        return d.a;
    case Blend::InvDestAlpha:
        return 255 - d.a;
    case Blend::DestColor:
        return dstChannel;
    case Blend::InvDestColor:
        return 255 - dstChannel;
    case Blend::SrcAlphaSat:
        return std::min(s.a, 255 - d.a);
    case Blend::BothSrcAlpha:
        return s.a;
    case Blend::BothInvSrcAlpha:
        return 255 - s.a;
    default:
        return 0;
    }
}
/// A target pixel as the blend reads it: a target without alpha reads as alpha 255 (the fourth byte
/// of its 32-bit pixels is never read, so that a pixel left as it was and one written back agree).
uint32_t ReadTarget(TargetKind k, bool targetAlpha, const uint8_t* p) {
    switch (k) {
    case TargetKind::R565: {
        // The pixel is copied out by memcpy because p is a byte pointer; reading it through a
        // wider type would break the aliasing rules.
        uint16_t v;
        std::memcpy(&v, p, 2);
        return UnpackARGB(kFormat565, v);
    }
    case TargetKind::R555: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return UnpackARGB(kFormat555, v) | 0xFF000000u;
    }
    default: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return targetAlpha ? v : v | 0xFF000000u;
    }
    }
}

// Stores a colour by dropping the low bits of each channel, without rounding or dithering.
// Channels must already lie in 0 to 255, since a larger value would spill into its neighbour's
// bits. In 565, red 255, green 128 and blue 7 become 31, 32 and 0.
void WriteTarget(TargetKind k, bool targetAlpha, uint8_t* p, const Color& c) {
    switch (k) {
    case TargetKind::R565: {
        uint16_t v = static_cast<uint16_t>((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3));
        std::memcpy(p, &v, 2);
        break;
    }
    case TargetKind::R555: {
        uint16_t v = static_cast<uint16_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
        // One bit is left for alpha, so 128 and above sets it and 127 clears it.
        if (targetAlpha)
            v |= c.a >= 128 ? 0x8000 : 0;
        std::memcpy(p, &v, 2);
        break;
    }
    case TargetKind::X8888: {
        uint32_t v = ToARGB(c);
        // Stores the same alpha 255 that ReadTarget reports for a target without alpha.
        if (!targetAlpha)
            v |= 0xFF000000u;
        std::memcpy(p, &v, 4);
        break;
    }
    default:
        break;
    }
}

/// The attributes at one pixel, stepped along a span.
struct Interp {
    // Serves both as the values at a pixel and as the step to the next one. The texture
    // coordinates are stored multiplied by w, so they must be divided by w at each pixel; colours
    // and f are on a 0 to 255 scale.
    float z, w, u0, v0, u1, v1, r, g, b, a, f;
};

// Runs the stages in order, each replacing current, which the caller must set to the diffuse
// colour first. With no stages the diffuse colour passes through. On false the caller must drop
// the pixel, and current may hold a partial result.
bool Stages(const Pipeline& p, const Plane& pl, const Interp& v, const Color& diffuse, Color& current) {
    if (p.stageCount == 0)
        return true;
    const Color specular{0, 0, 0, 0};
    // A zero w gives a factor of zero instead of a division by zero, so such a pixel samples at
    // coordinate 0, 0.
    const float w = v.w != 0.0f ? 1.0f / v.w : 0.0f;
    for (int s = 0; s < p.stageCount; ++s) {
        const StageSetup& st = p.stages[s];
        // White stands in for the texel of an untextured stage, so modulating by it changes
        // nothing.
        Color tex{255, 255, 255, 255};
        if (p.hasTexture[s]) {
            const Sampler& sm = p.samplers[s];
            const float u = (sm.coordSet ? v.u1 : v.u0) * w;
            const float t = (sm.coordSet ? v.v1 : v.v0) * w;
            const uint32_t texel = SampleMip(sm, u, t, pl.minify[s], pl.mipLevel[s], pl.mipWeight[s]);
            // A colour-keyed texel (decoded as 0) alone under the sample is not drawn.
            if (sm.keyed && (texel >> 24) == 0)
                return false;
            tex = FromARGB(texel);
        }
        const Color c1 = Arg(st.colorArg1, tex, diffuse, current, specular);
        const Color c2 = Arg(st.colorArg2, tex, diffuse, current, specular);
        // The result is gathered apart from current, because the later channels and the alpha
        // operation still need the previous stage's colour and alpha.
        Color out;
        out.r = Op(st.colorOp, c1.r, c2.r, c1.a, tex.a, diffuse.a, current.a);
        out.g = Op(st.colorOp, c1.g, c2.g, c1.a, tex.a, diffuse.a, current.a);
        out.b = Op(st.colorOp, c1.b, c2.b, c1.a, tex.a, diffuse.a, current.a);
        // A disabled alpha operation hands on the incoming alpha while the colour operation still
        // takes effect.
        if (st.alphaOp == TexOp::Disable) {
            out.a = current.a;
        } else {
            // Alpha picks its own arguments, and only their alpha channel is used, so here the
            // first operand and a1Alpha are the same value.
            const Color x1a = Arg(st.alphaArg1, tex, diffuse, current, specular);
            const Color x2a = Arg(st.alphaArg2, tex, diffuse, current, specular);
            out.a = Op(st.alphaOp, x1a.a, x2a.a, x1a.a, tex.a, diffuse.a, current.a);
        }
        current = out;
    }
    return true;
}

// Weighs source and target and adds them, rounding each product on its own as the specialised
// loops do. With SrcAlpha and InvSrcAlpha, source 200 at alpha 128 over 100 gives 100 + 50 = 150.
// The clamp matters for pairs such as One and One, where 200 + 100 must stop at 255.
Color BlendWith(const Pipeline& p, const Color& s, const Color& d) {
    const Blend df = DestOf(p.src, p.dst);
    Color o;
    o.r = Clamp255(Mul8(s.r, BlendFactor(p.src, 0, s, d, s.r, d.r)) +
                   Mul8(d.r, BlendFactor(df, 0, s, d, s.r, d.r)));
    o.g = Clamp255(Mul8(s.g, BlendFactor(p.src, 1, s, d, s.g, d.g)) +
                   Mul8(d.g, BlendFactor(df, 1, s, d, s.g, d.g)));
    o.b = Clamp255(Mul8(s.b, BlendFactor(p.src, 2, s, d, s.b, d.b)) +
                   Mul8(d.b, BlendFactor(df, 2, s, d, s.b, d.b)));
    o.a = Clamp255(Mul8(s.a, BlendFactor(p.src, 3, s, d, s.a, d.a)) +
                   Mul8(d.a, BlendFactor(df, 3, s, d, s.a, d.a)));
    return o;
}

/// One span. kFast: a single stage that modulates the texture by the diffuse colour (the
/// set-up of nearly everything the client draws), without the general stage cascade.
template <bool kFast>
void SpanT(const Pipeline& p, const Plane& pl, int y, int x0, int x1, int left, int right) {
    // The start values are taken at x0, even when the tile begins further right. Moving them to
    // xFrom would change the float rounding, and a pixel's result would then depend on the tile
    // that drew it.
    const float fx0 = static_cast<float>(x0) - pl.x0, fy = static_cast<float>(y) - pl.y0;
    auto at = [&](int k) { return pl.a0[k] + pl.dx[k] * fx0 + pl.dy[k] * fy; };
    // Every attribute is the span's first value plus its step times the pixel's index, never a
    // running sum: the block loops work out several pixels at once and get the same floats.
    const Interp b{at(A_Z), at(A_W), at(A_U0), at(A_V0), at(A_U1), at(A_V1),
                   at(A_R), at(A_G), at(A_B),  at(A_A),  at(A_F)};
    const Interp d{pl.dx[A_Z], pl.dx[A_W], pl.dx[A_U0], pl.dx[A_V0], pl.dx[A_U1], pl.dx[A_V1],
                   pl.dx[A_R], pl.dx[A_G], pl.dx[A_B],  pl.dx[A_A],  pl.dx[A_F]};
    const int bpp = p.target == TargetKind::X8888 ? 4 : 2;
    // The pixels of the tile's columns, each by its index from x0.
    const int xFrom = std::max(x0, left), xTo = std::min(x1, right);
    uint8_t* px = p.colorBits + static_cast<size_t>(y) * p.colorPitch + static_cast<size_t>(xFrom) * bpp;
    float* zp = nullptr;
    // The depth buffer may be smaller than the colour target. Where it has no pixel, zp stays null
    // or x reaches zEnd, and the pixel is drawn with neither test nor depth write.
    if (p.zTest && y < p.depthH && xFrom < p.depthW)
        zp = reinterpret_cast<float*>(p.depthBits + static_cast<size_t>(y) * p.depthPitch) + xFrom;
    const int zEnd = p.depthW;
    // Sprites and interface quads keep one colour and one depth: worked out once a span.
    auto colourAt = [](const Interp& i) {
        // Adding a half before truncating rounds to nearest, so 127.5 becomes 128; the clamp
        // catches values that interpolation carries outside 0 to 255.
        return Color{Clamp255(static_cast<int>(i.r + 0.5f)), Clamp255(static_cast<int>(i.g + 0.5f)),
                     Clamp255(static_cast<int>(i.b + 0.5f)), Clamp255(static_cast<int>(i.a + 0.5f))};
    };
    const bool flatColour = d.r == 0.0f && d.g == 0.0f && d.b == 0.0f && d.a == 0.0f;
    const bool flatW = d.w == 0.0f;
    const Color spanColour = colourAt(b);
    const float spanInvW = b.w != 0.0f ? 1.0f / b.w : 0.0f;
    for (int x = xFrom; x < xTo; ++x, px += bpp, zp = zp ? zp + 1 : nullptr) {
        // The index counts from x0, not xFrom: with x0 10 and left 64, the first pixel drawn has
        // index 54.
        const float i = static_cast<float>(x - x0);
        const Interp v{b.z + d.z * i,   b.w + d.w * i,   b.u0 + d.u0 * i, b.v0 + d.v0 * i,
                       b.u1 + d.u1 * i, b.v1 + d.v1 * i, b.r + d.r * i,   b.g + d.g * i,
                       b.b + d.b * i,   b.a + d.a * i,   b.f + d.f * i};
        const bool depthHere = zp && x < zEnd;
        // Testing depth first spares hidden pixels the texture fetch. The write waits until the
        // end, so a pixel rejected by colour key or alpha test leaves the depth unchanged.
        if (depthHere && !Compare(p.zFunc, v.z, *zp))
            continue;
        const Color diffuse = flatColour ? spanColour : colourAt(v);
        Color current = diffuse;
        if constexpr (kFast) {
            if (p.hasTexture[0]) {
                const Sampler& sm = p.samplers[0];
                const float w = flatW ? spanInvW : (v.w != 0.0f ? 1.0f / v.w : 0.0f);
                const float u = (sm.coordSet ? v.u1 : v.u0) * w, t = (sm.coordSet ? v.v1 : v.v0) * w;
                const uint32_t tex = SampleMip(sm, u, t, pl.minify[0], pl.mipLevel[0], pl.mipWeight[0]);
                // The same colour-key rule as in Stages, needed here because this path bypasses
                // it.
                if (sm.keyed && (tex >> 24) == 0)
                    continue;
                const int tr = (tex >> 16) & 0xFF, tg = (tex >> 8) & 0xFF, tb = tex & 0xFF,
                          ta = static_cast<int>(tex >> 24);
                current.r = Mul8(tr, diffuse.r);
                current.g = Mul8(tg, diffuse.g);
                current.b = Mul8(tb, diffuse.b);
                // fastAlpha picks the alpha source: 0 the product, 1 the texel's alpha, any other
                // value the diffuse alpha.
                current.a = p.fastAlpha == 0 ? Mul8(ta, diffuse.a) : (p.fastAlpha == 1 ? ta : diffuse.a);
            }
        } else {
            if (!Stages(p, pl, v, diffuse, current))
                continue;
        }
        if (p.alphaTest && !Compare(p.alphaFunc, current.a, p.alphaRef))
            continue;
        if (p.fog) {
            // f is the share of the pixel's own colour: 255 leaves it unfogged, 0 gives pure fog.
            // At f 192, a channel of 100 with fog 200 becomes 75 + 49 = 124. Alpha is left alone,
            // so the blend below still uses the stage result.
            const int f = Clamp255(static_cast<int>(v.f + 0.5f));
            current.r = Mul8(current.r, f) + Mul8(p.fogColor.r, 255 - f);
            current.g = Mul8(current.g, f) + Mul8(p.fogColor.g, 255 - f);
            current.b = Mul8(current.b, f) + Mul8(p.fogColor.b, 255 - f);
        }
        if (p.blend)
            current = BlendWith(p, current, FromARGB(ReadTarget(p.target, p.targetAlpha, px)));
        WriteTarget(p.target, p.targetAlpha, px, current);
        // Depth is written only where the test ran, so zWrite has no effect while zTest is off.
        if (depthHere && p.zWrite)
            *zp = v.z;
    }
}

} // namespace

// Draws a batch of spans by one route, specialised or general. Each span may cross two planes, pl
// up to split and second from there on.
void DrawSpans(const Pipeline& p, const Plane& pl, const Plane* second, const Span* spans, int count) {
    // The specialised loops read the top level only.
    auto topLevel = [](const Plane& q) {
        return (q.mipLevel[0] | q.mipWeight[0] | q.mipLevel[1] | q.mipWeight[1]) == 0;
    };
    // Both planes must qualify, because the specialised function takes the whole batch; one plane
    // with a mip level or weight sends every span to the general loop.
    const bool fast = p.fast && topLevel(pl) && (!second || topLevel(*second));
    if (g_rasterCounting.load(std::memory_order_relaxed)) [[unlikely]]
        CountSpans(p, fast, pl, second, spans, count);
    if (fast) {
        p.fast(p, pl, second, spans, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const Span& s = spans[i];
        // The ranges are half-open, so the pixel at split belongs to the second plane and is not
        // blended twice. Without a second plane, drawing ends at split.
        GeneralSpan(p, pl, s.y, s.x0, s.split, s.left, s.right);
        if (second && s.split < s.x1)
            GeneralSpan(p, *second, s.y, s.split, s.x1, s.left, s.right);
    }
}

// Chooses the loop once a span. A negative fastAlpha means the stage set-up needs the full
// cascade. Returning early for Other lets SpanT treat every target that is not X8888 as two bytes
// a pixel.
void GeneralSpan(const Pipeline& p, const Plane& pl, int y, int x0, int x1, int left, int right) {
    if (p.target == TargetKind::Other)
        return;
    if (p.fastAlpha >= 0)
        SpanT<true>(p, pl, y, x0, x1, left, right);
    else
        SpanT<false>(p, pl, y, x0, x1, left, right);
}

} // namespace plat::gfx::soft
