// The software device's specialised span loops: the states of nearly everything the client
// draws, with no switch on a state inside the loop.
#include "platform/gfx/soft/Raster.h"

#include <atomic>
#include <emmintrin.h>

namespace plat::gfx::soft {

namespace {

std::atomic<bool> g_specialisedSpans{true};

// ---- the specialised span loops ----
//
// A pixel's four channels travel together in the low four 16-bit lanes of an SSE2 register,
// in memory order (blue, green, red, alpha), and every channel sum is the general loop's own
// sum on whole numbers, so the results are bit for bit the same. SSE2 is part of x86-64.

inline __m128i Unpack(uint32_t argb) {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(argb)), _mm_setzero_si128());
}
inline uint32_t Pack(__m128i c) { return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(c, c))); }
/// Mul8 on every lane: a * b + 128 stays below 65536, so 16-bit lanes carry it.
inline __m128i Mul8V(__m128i a, __m128i b) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
inline int AlphaOf(__m128i c) { return _mm_extract_epi16(c, 3); }
inline __m128i BroadcastAlpha(__m128i c) { return _mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 3, 3)); }

/// A bilinear or point sample at positions already scaled to 1/256 texel and rounded (less
/// half a texel for bilinear), as Sample works them out. The bilinear mix weights each row
/// first (255 * 256 still fits 16 bits), then the rows on 32 bits: the same whole-number
/// sum as weighting the four texels at once.
[[gnu::always_inline]] inline __m128i SampleV(const Sampler& s, int su, int sv, bool linear) {
    if (!linear)
        return Unpack(Texel(s, su >> 8, sv >> 8));
    const int ix = su >> 8, iy = sv >> 8;
    const int fx = su & 255, fy = sv & 255;
    uint32_t t00, t10, t01, t11;
    if (static_cast<unsigned>(ix) < static_cast<unsigned>(s.width - 1) &&
        static_cast<unsigned>(iy) < static_cast<unsigned>(s.height - 1)) {
        const uint32_t* row = s.texels + static_cast<size_t>(iy) * s.width + ix;
        t00 = row[0];
        if ((fx | fy) == 0)
            return Unpack(t00);
        t10 = row[1];
        t01 = row[s.width];
        t11 = row[s.width + 1];
    } else {
        t00 = Texel(s, ix, iy);
        if ((fx | fy) == 0)
            return Unpack(t00);
        t10 = Texel(s, ix + 1, iy);
        t01 = Texel(s, ix, iy + 1);
        t11 = Texel(s, ix + 1, iy + 1);
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i wx = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fx)),
                                          _mm_set1_epi16(static_cast<short>(fx)));
    const __m128i top =
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t00)),
                                                             _mm_cvtsi32_si128(static_cast<int>(t10))),
                                          zero),
                        wx);
    const __m128i bottom =
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t01)),
                                                             _mm_cvtsi32_si128(static_cast<int>(t11))),
                                          zero),
                        wx);
    const __m128i r0 = _mm_add_epi16(top, _mm_srli_si128(top, 8));
    const __m128i r1 = _mm_add_epi16(bottom, _mm_srli_si128(bottom, 8));
    const __m128i wy0 = _mm_set1_epi16(static_cast<short>(256 - fy)),
                  wy1 = _mm_set1_epi16(static_cast<short>(fy));
    const __m128i p0 = _mm_unpacklo_epi16(_mm_mullo_epi16(r0, wy0), _mm_mulhi_epu16(r0, wy0));
    const __m128i p1 = _mm_unpacklo_epi16(_mm_mullo_epi16(r1, wy1), _mm_mulhi_epu16(r1, wy1));
    const __m128i sum = _mm_add_epi32(_mm_add_epi32(p0, p1), _mm_set1_epi32(32768));
    const __m128i c = _mm_srli_epi32(sum, 16);
    return _mm_packs_epi32(c, c);
}

/// The span loop of the common states, chosen once a draw: no switch on a state inside.
template <int kStages, bool kFog, int kBlend, int kDepth>
void FastSpan(const Pipeline& p, const Plane& pl, int y, int x0, int x1) {
    const float fx0 = static_cast<float>(x0) - pl.x0, fy = static_cast<float>(y) - pl.y0;
    auto at = [&](int k) { return pl.a0[k] + pl.dx[k] * fx0 + pl.dy[k] * fy; };
    const Sampler& s0 = p.samplers[0];
    const Sampler& s1 = p.samplers[kStages - 1];
    // Each lane steps one attribute exactly as the general loop steps it: the coordinates
    // of stage 0 and stage 1, and the diffuse colour in channel order.
    const int u0 = A_U0 + 2 * s0.coordSet, u1 = A_U0 + 2 * s1.coordSet;
    __m128 uv = _mm_setr_ps(at(u0), at(u0 + 1), at(u1), at(u1 + 1));
    const __m128 duv = _mm_setr_ps(pl.dx[u0], pl.dx[u0 + 1], pl.dx[u1], pl.dx[u1 + 1]);
    const __m128 texScale = _mm_setr_ps(static_cast<float>(s0.width), static_cast<float>(s0.height),
                                        static_cast<float>(s1.width), static_cast<float>(s1.height));
    const bool linear0 = (pl.minify[0] ? s0.minFilter : s0.magFilter) == Filter::Linear;
    const bool linear1 = (pl.minify[kStages - 1] ? s1.minFilter : s1.magFilter) == Filter::Linear;
    // Bilinear positions are taken half a texel back.
    const __m128i texOffset =
        _mm_setr_epi32(linear0 ? 128 : 0, linear0 ? 128 : 0, linear1 ? 128 : 0, linear1 ? 128 : 0);
    __m128 colour = _mm_setr_ps(at(A_B), at(A_G), at(A_R), at(A_A));
    const __m128 dColour = _mm_setr_ps(pl.dx[A_B], pl.dx[A_G], pl.dx[A_R], pl.dx[A_A]);
    float z = at(A_Z), w = at(A_W), f = at(A_F);
    const float dz = pl.dx[A_Z], dw = pl.dx[A_W], df = pl.dx[A_F];
    const bool flatColour =
        pl.dx[A_R] == 0.0f && pl.dx[A_G] == 0.0f && pl.dx[A_B] == 0.0f && pl.dx[A_A] == 0.0f;
    const bool flatW = dw == 0.0f;
    const float spanInvW = w != 0.0f ? 1.0f / w : 0.0f;
    const __m128 half = _mm_set1_ps(0.5f), signBit = _mm_set1_ps(-0.0f);
    // Clamp255(int(c + 0.5)): truncation, then saturation to 16 and to 8 bits.
    auto toBytes = [&](__m128 c) {
        const __m128i i = _mm_cvttps_epi32(_mm_add_ps(c, half));
        const __m128i s16 = _mm_packs_epi32(i, i);
        return _mm_unpacklo_epi8(_mm_packus_epi16(s16, s16), _mm_setzero_si128());
    };
    __m128i diffuse = toBytes(colour);
    // Stage 0's alpha: the product (0), the texel's (1) or the diffuse alpha (2).
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, 0);
    const __m128i keepProduct =
        p.stage0Alpha == 0 ? _mm_set1_epi16(-1) : _mm_andnot_si128(alphaLane, _mm_set1_epi16(-1));
    const __m128i takeTexAlpha = p.stage0Alpha == 1 ? alphaLane : _mm_setzero_si128();
    const __m128i takeDiffAlpha = p.stage0Alpha == 2 ? alphaLane : _mm_setzero_si128();
    const __m128i fogColour =
        _mm_setr_epi16(static_cast<short>(p.fogColor.b), static_cast<short>(p.fogColor.g),
                       static_cast<short>(p.fogColor.r), 0, 0, 0, 0, 0);
    const __m128i max255 = _mm_set1_epi16(255);
    uint32_t* px = reinterpret_cast<uint32_t*>(p.colorBits + static_cast<size_t>(y) * p.colorPitch) + x0;
    float* zp = nullptr;
    if constexpr (kDepth != FZ_None)
        zp = reinterpret_cast<float*>(p.depthBits + static_cast<size_t>(y) * p.depthPitch) + x0;
    alignas(16) int pos[4];
    for (int x = x0; x < x1; ++x, ++px, z += dz, w += dw, f += df, uv = _mm_add_ps(uv, duv),
             colour = _mm_add_ps(colour, dColour)) {
        if constexpr (kDepth != FZ_None) {
            // Early depth reject, before any texel is fetched.
            if (!(z <= zp[x - x0]))
                continue;
        }
        if (!flatColour)
            diffuse = toBytes(colour);
        const float iw = flatW ? spanInvW : (w != 0.0f ? 1.0f / w : 0.0f);
        // Round(u * width * 256), halves away from zero, on all four coordinates at once.
        const __m128 scaled =
            _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(uv, _mm_set1_ps(iw)), texScale), _mm_set1_ps(256.0f));
        const __m128 away = _mm_add_ps(scaled, _mm_or_ps(half, _mm_and_ps(scaled, signBit)));
        _mm_store_si128(reinterpret_cast<__m128i*>(pos), _mm_sub_epi32(_mm_cvttps_epi32(away), texOffset));
        const __m128i t0 = SampleV(s0, pos[0], pos[1], linear0);
        if (s0.keyed && AlphaOf(t0) == 0)
            continue;
        __m128i c = _mm_or_si128(
            _mm_and_si128(Mul8V(t0, diffuse), keepProduct),
            _mm_or_si128(_mm_and_si128(t0, takeTexAlpha), _mm_and_si128(diffuse, takeDiffAlpha)));
        if constexpr (kStages == 2) {
            // Modulate alpha, add colour: texel + texel alpha * current, alpha kept.
            const __m128i t1 = SampleV(s1, pos[2], pos[3], linear1);
            if (s1.keyed && AlphaOf(t1) == 0)
                continue;
            const __m128i rgb = _mm_min_epi16(_mm_add_epi16(t1, Mul8V(BroadcastAlpha(t1), c)), max255);
            c = _mm_or_si128(_mm_andnot_si128(alphaLane, rgb), _mm_and_si128(c, alphaLane));
        }
        if (AlphaOf(c) < p.alphaAtLeast)
            continue;
        if constexpr (kFog) {
            const int k = Clamp255(static_cast<int>(f + 0.5f));
            const __m128i fogged =
                _mm_add_epi16(Mul8V(c, _mm_set1_epi16(static_cast<short>(k))),
                              Mul8V(fogColour, _mm_set1_epi16(static_cast<short>(255 - k))));
            c = _mm_or_si128(_mm_andnot_si128(alphaLane, fogged), _mm_and_si128(c, alphaLane));
        }
        if constexpr (kBlend == FB_Add) {
            c = _mm_min_epi16(_mm_add_epi16(c, Unpack(*px)), max255);
        } else if constexpr (kBlend == FB_Alpha) {
            const __m128i sa = BroadcastAlpha(c);
            c = _mm_min_epi16(_mm_add_epi16(Mul8V(c, sa), Mul8V(Unpack(*px), _mm_sub_epi16(max255, sa))),
                              max255);
        }
        *px = Pack(c) | p.alphaOr;
        if constexpr (kDepth == FZ_TestWrite)
            zp[x - x0] = z;
    }
}

/// The general stage cascade; false when a colour-keyed texel hides the pixel.

template <int kStages, bool kFog> void FillFog(SpanFn (&t)[3][3]) {
    t[FB_None][FZ_None] = &FastSpan<kStages, kFog, FB_None, FZ_None>;
    t[FB_None][FZ_Test] = &FastSpan<kStages, kFog, FB_None, FZ_Test>;
    t[FB_None][FZ_TestWrite] = &FastSpan<kStages, kFog, FB_None, FZ_TestWrite>;
    t[FB_Add][FZ_None] = &FastSpan<kStages, kFog, FB_Add, FZ_None>;
    t[FB_Add][FZ_Test] = &FastSpan<kStages, kFog, FB_Add, FZ_Test>;
    t[FB_Add][FZ_TestWrite] = &FastSpan<kStages, kFog, FB_Add, FZ_TestWrite>;
    t[FB_Alpha][FZ_None] = &FastSpan<kStages, kFog, FB_Alpha, FZ_None>;
    t[FB_Alpha][FZ_Test] = &FastSpan<kStages, kFog, FB_Alpha, FZ_Test>;
    t[FB_Alpha][FZ_TestWrite] = &FastSpan<kStages, kFog, FB_Alpha, FZ_TestWrite>;
}

struct Table {
    FastTable t{};
    Table() {
        FillFog<1, false>(t[0][0]);
        FillFog<1, true>(t[0][1]);
        FillFog<2, false>(t[1][0]);
        FillFog<2, true>(t[1][1]);
    }
};

} // namespace

const FastTable* SpecialisedSpans() {
    static const Table table;
    return g_specialisedSpans.load(std::memory_order_relaxed) ? &table.t : nullptr;
}

} // namespace plat::gfx::soft

namespace plat::gfx {
void SetSpecialisedSpansForTests(bool on) { soft::g_specialisedSpans.store(on, std::memory_order_relaxed); }
} // namespace plat::gfx
