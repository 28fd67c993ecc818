/*
 * Gives the span loops the operations of VAvx512 on 128-bit registers, building from several
 * instructions what the older sets lack. Compares leave each lane all ones or all zeros, and
 * blends select with those bits directly. Partial loads and stores go through a small aligned
 * array, with Mask deciding lane by lane. The constants kRowLoads and kWindow tell a loop which
 * ways of reading texels really work here; Gather is the one that works with every instruction
 * set.
 */
#pragma once
/// Four pixels per register for the block span loops: SSE2, with SSE4.1's instructions where the
/// file is compiled for them. Internal linkage throughout: the SSE2 and SSE4.1 loops are built
/// from this one header in two files with different instruction sets.
#include <cstdint>
#include <immintrin.h>

namespace plat::gfx::soft {
namespace {

// The unnamed namespace matters because the function bodies differ between the two builds: with
// external linkage the linker could keep one body for both, and the SSE2 loop might then run
// SSE4.1 instructions on a processor without them.
struct VSse {
    static constexpr int N = 4;
    using F = __m128;
    using I = __m128i;

    static F Fset(float v) { return _mm_set1_ps(v); }
    static F Fiota() { return _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f); }
    static F Fadd(F a, F b) { return _mm_add_ps(a, b); }
    static F Fmul(F a, F b) { return _mm_mul_ps(a, b); }
    static F Fdiv(F a, F b) { return _mm_div_ps(a, b); }
    static F Fload(const float* p) { return _mm_loadu_ps(p); }
    static void Fstore(float* p, F v) { _mm_storeu_ps(p, v); }
    /// The lanes of mask m only (a span's last pixels): others read 0 and are left as they are.
    static F FloadPart(const float* p, I m) {
        alignas(16) float v[4];
        const int bits = Mask(m);
        // Reading lane by lane keeps the load inside the buffer: with three pixels left, bits is
        // 0b0111, so p[3] is never touched and v[3] becomes 0.
        for (int i = 0; i < 4; ++i)
            v[i] = bits >> i & 1 ? p[i] : 0.0f;
        return _mm_load_ps(v);
    }
    static void FstorePart(float* p, I m, F v) {
        alignas(16) float t[4];
        _mm_store_ps(t, v);
        const int bits = Mask(m);
        // Unselected elements are not even rewritten with their old values, so memory past the
        // span's end is left alone.
        for (int i = 0; i < 4; ++i)
            if (bits >> i & 1)
                p[i] = t[i];
    }
    static F Fand(F a, F b) { return _mm_and_ps(a, b); }
    static F For(F a, F b) { return _mm_or_ps(a, b); }
    static I FcmpLe(F a, F b) { return _mm_castps_si128(_mm_cmple_ps(a, b)); }
    // A NaN counts as not equal here, whereas it fails the test in FcmpLe.
    static I FcmpNe(F a, F b) { return _mm_castps_si128(_mm_cmpneq_ps(a, b)); }
    static I Cvtt(F a) { return _mm_cvttps_epi32(a); }
    static F AsF(I a) { return _mm_castsi128_ps(a); }
    static F FblendMask(I m, F a, F b) {
        // Selects bit by bit, so a mask lane must be all ones or all zeros; a sign bit alone,
        // enough for the AVX-512 version, would mix a and b here.
        return _mm_or_ps(_mm_and_ps(_mm_castsi128_ps(m), a), _mm_andnot_ps(_mm_castsi128_ps(m), b));
    }

    static I Iset(int v) { return _mm_set1_epi32(v); }
    static I Iiota() { return _mm_setr_epi32(0, 1, 2, 3); }
    static I Izero() { return _mm_setzero_si128(); }
    static I Iones() { return _mm_set1_epi32(-1); }
    static I Iload(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
    static void Istore(void* p, I v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
    static I IloadPart(const void* p, I m) {
        alignas(16) uint32_t v[4];
        const int bits = Mask(m);
        for (int i = 0; i < 4; ++i)
            v[i] = bits >> i & 1 ? static_cast<const uint32_t*>(p)[i] : 0u;
        return _mm_load_si128(reinterpret_cast<const __m128i*>(v));
    }
    static void IstorePart(void* p, I m, I v) {
        alignas(16) uint32_t t[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(t), v);
        const int bits = Mask(m);
        for (int i = 0; i < 4; ++i)
            if (bits >> i & 1)
                static_cast<uint32_t*>(p)[i] = t[i];
    }
    static I Add32(I a, I b) { return _mm_add_epi32(a, b); }
    static I Sub32(I a, I b) { return _mm_sub_epi32(a, b); }
    static I And(I a, I b) { return _mm_and_si128(a, b); }
    static I Or(I a, I b) { return _mm_or_si128(a, b); }
    static I AndNot(I a, I b) { return _mm_andnot_si128(a, b); } ///< ~a & b
    static I Xor(I a, I b) { return _mm_xor_si128(a, b); }
    template <int k> static I Srl32(I a) { return _mm_srli_epi32(a, k); }
    template <int k> static I Sra32(I a) { return _mm_srai_epi32(a, k); }
    template <int k> static I Sll32(I a) { return _mm_slli_epi32(a, k); }
    static I CmpGt32(I a, I b) { return _mm_cmpgt_epi32(a, b); }
    static I CmpEq32(I a, I b) { return _mm_cmpeq_epi32(a, b); }
    static I Blend(I m, I a, I b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); }
    static int Mask(I m) { return _mm_movemask_ps(_mm_castsi128_ps(m)); }
    static constexpr int kAllLanes = 0xF;
    /// a * b for 0 <= a, b < 32768.
    static I MulSmall32(I a, I b) {
#ifdef __SSE4_1__
        return _mm_mullo_epi32(a, b);
#else
        // Multiplies signed 16-bit halves and adds each pair. Within the stated range the upper
        // halves are zero, so the sum is the low product alone: 300 * 200 gives 60000 in its
        // 32-bit lane. An input of 32768 would be read as -32768.
        return _mm_madd_epi16(a, b);
#endif
    }
    static I Min32(I a, I b) {
#ifdef __SSE4_1__
        return _mm_min_epi32(a, b);
#else
        // SSE2 has no signed 32-bit minimum, so the compare picks: for a = 7 and b = 3, gt is all
        // ones and b is taken.
        const __m128i gt = _mm_cmpgt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(gt, b), _mm_andnot_si128(gt, a));
#endif
    }
    static I Max32(I a, I b) {
#ifdef __SSE4_1__
        return _mm_max_epi32(a, b);
#else
        const __m128i gt = _mm_cmpgt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(gt, a), _mm_andnot_si128(gt, b));
#endif
    }
    static I Clamp255(I a) {
#ifdef __SSE4_1__
        return _mm_min_epi32(_mm_max_epi32(a, _mm_setzero_si128()), _mm_set1_epi32(255));
#else
        const __m128i k255 = _mm_set1_epi32(255);
        const __m128i over = _mm_cmpgt_epi32(a, k255);
        a = _mm_or_si128(_mm_and_si128(over, k255), _mm_andnot_si128(over, a));
        // Keeps only lanes above zero, which turns negatives into 0 without a second blend: 300
        // was cut to 255 above and stays, while -5 meets a zero mask.
        return _mm_and_si128(a, _mm_cmpgt_epi32(a, _mm_setzero_si128()));
#endif
    }
    /// Lanes that read along one texture row take a plain load and a shuffle (SSSE3 and later).
#ifdef __SSSE3__
    static constexpr bool kRowLoads = true;
    // The index is scaled to a byte offset, copied over its lane's four bytes and given 0 to 3 on
    // top: index 2 becomes bytes 8, 9, 10, 11. Indices must be 0 to 3.
    static I Permute(I v, I index) {
        // Lane i takes the four bytes of lane index[i].
        const __m128i bytes =
            _mm_add_epi8(_mm_shuffle_epi8(_mm_slli_epi32(index, 2),
                                          _mm_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12)),
                         _mm_setr_epi8(0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3));
        return _mm_shuffle_epi8(v, bytes);
    }
#else
    static constexpr bool kRowLoads = false;
    // Returns v unpermuted, so the result is usable only where kRowLoads is true; this form lets
    // the shared code compile.
    static I Permute(I v, I) { return v; }
#endif
    static int Lane0(I a) { return _mm_cvtsi128_si32(a); }
    static int LaneLast(I a) { return _mm_cvtsi128_si32(_mm_shuffle_epi32(a, _MM_SHUFFLE(3, 3, 3, 3))); }
    /// N 16-bit values into 32-bit lanes, and back.
    static I Load16(const void* p) {
        // Loads just eight bytes, so four values at the end of a row are read without going past
        // it; interleaving with zero keeps 0xFFFF as 65535.
        return _mm_unpacklo_epi16(_mm_loadl_epi64(static_cast<const __m128i*>(p)), _mm_setzero_si128());
    }
    static void Store16(void* p, I v) {
#ifdef __SSE4_1__
        const __m128i packed = _mm_packus_epi32(v, v);
#else
        // Signed packing after a shift into the signed range, and back.
        const __m128i bias = _mm_set1_epi32(32768);
        // Without the bias, signed saturation would cut 40000 to 32767. Here 40000 - 32768 = 7232
        // packs unchanged, and flipping the top bit afterwards makes it 40000 again.
        const __m128i s = _mm_packs_epi32(_mm_sub_epi32(v, bias), _mm_sub_epi32(v, bias));
        const __m128i packed = _mm_xor_si128(s, _mm_set1_epi16(static_cast<short>(0x8000)));
#endif
        _mm_storel_epi64(static_cast<__m128i*>(p), packed);
    }
    /// No texel window: lanes a row load cannot serve are gathered.
    static constexpr int kWindow = 0;
    // This empty type and the three functions below only satisfy code that names them: Lookup
    // hands back the offsets, not texels, so callers must test kWindow first.
    struct Window {};
    static Window LoadWindow(const uint32_t*) { return {}; }
    static I Lookup(const Window&, I off) { return off; }
    static int MinLive(I, I) { return 0; }
    // Spills the indices and reads each texel by scalar access; all four lanes are read, so each
    // needs a valid index.
    static I Gather(const uint32_t* base, I index) {
        alignas(16) int i[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(i), index);
        return _mm_setr_epi32(static_cast<int>(base[i[0]]), static_cast<int>(base[i[1]]),
                              static_cast<int>(base[i[2]]), static_cast<int>(base[i[3]]));
    }

    // 16-bit lanes: a pixel's four channels in memory order, two pixels per 128 bits.
    static I Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static I Add16(I a, I b) { return _mm_add_epi16(a, b); }
    static I AddSat8(I a, I b) { return _mm_adds_epu8(a, b); }
    static I Sub16(I a, I b) { return _mm_sub_epi16(a, b); }
    static I Mullo16(I a, I b) { return _mm_mullo_epi16(a, b); }
    static I Mulhi16u(I a, I b) { return _mm_mulhi_epu16(a, b); }
    // Compares as signed, so a lane of 0x8000 or more counts as negative and wins.
    static I Min16(I a, I b) { return _mm_min_epi16(a, b); }
    template <int k> static I Srl16(I a) { return _mm_srli_epi16(a, k); }
    static I Lo8(I a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
    static I Hi8(I a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
    // Saturates signed words to 0 to 255: 300 becomes 255 and -1 becomes 0.
    static I Pack8(I lo, I hi) { return _mm_packus_epi16(lo, hi); }
    static I Lo16(I a, I b) { return _mm_unpacklo_epi16(a, b); }
    static I Hi16(I a, I b) { return _mm_unpackhi_epi16(a, b); }
    static I Lo32(I a, I b) { return _mm_unpacklo_epi32(a, b); }
    static I Hi32(I a, I b) { return _mm_unpackhi_epi32(a, b); }
    // Saturates to the signed 16-bit range, so 40000 becomes 32767.
    static I Pack16(I a, I b) { return _mm_packs_epi32(a, b); }
    static I BroadcastAlpha(I a) {
        // Expects channels already widened to 16 bits. The low shuffle copies word 3 over the
        // first pixel and the high shuffle copies word 7 over the second.
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    }
    static I AlphaLanes() { return _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1); }
};

} // namespace
} // namespace plat::gfx::soft
