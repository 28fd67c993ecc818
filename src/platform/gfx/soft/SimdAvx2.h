/*
 * Wraps AVX2 intrinsics as stateless static functions, so a span loop written against these names
 * can handle eight pixels at a time. Comparisons yield lane masks, which then drive the blends,
 * the partial loads and stores, and the bit mask taken for branching. Colour work widens bytes to
 * 16 bits with Lo8 and Hi8, does its arithmetic there and narrows again with Pack8. Texels arrive
 * through a row load followed by Permute, or through Gather.
 */
#pragma once
/// Eight pixels per register for the block span loops: AVX2. 16-bit and unpacking operations work
/// within each 128-bit half, as the block loop expects. Internal linkage throughout.
#include <cstdint>
#include <immintrin.h>

namespace plat::gfx::soft {
namespace {

struct VAvx2 {
    static constexpr int N = 8;
    using F = __m256;
    using I = __m256i;

    // Plain loads and stores here use the unaligned forms, so pointers need no 32-byte alignment.
    static F Fset(float v) { return _mm256_set1_ps(v); }
    static F Fiota() { return _mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f); }
    static F Fadd(F a, F b) { return _mm256_add_ps(a, b); }
    static F Fmul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F Fdiv(F a, F b) { return _mm256_div_ps(a, b); }
    static F Fload(const float* p) { return _mm256_loadu_ps(p); }
    static void Fstore(float* p, F v) { _mm256_storeu_ps(p, v); }
    /// The lanes of mask m only (a span's last pixels): others read 0 and are left as they are.
    static F FloadPart(const float* p, I m) { return _mm256_maskload_ps(p, m); }
    // The top bit of each mask lane selects it; memory under unselected lanes is not written, so a
    // span can end short of a full register.
    static void FstorePart(float* p, I m, F v) { _mm256_maskstore_ps(p, m, v); }
    static F Fand(F a, F b) { return _mm256_and_ps(a, b); }
    static F For(F a, F b) { return _mm256_or_ps(a, b); }
    // Ordered comparison: a NaN in either operand makes the lane false, whereas FcmpNe is
    // unordered and gives true for NaN.
    static I FcmpLe(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LE_OQ)); }
    static I FcmpNe(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_NEQ_UQ)); }
    // Rounds toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN and values outside the int range
    // become INT_MIN.
    static I Cvtt(F a) { return _mm256_cvttps_epi32(a); }
    static F AsF(I a) { return _mm256_castsi256_ps(a); }
    // Picks a where the mask lane's sign bit is set, otherwise b. The intrinsic takes its operands
    // the other way round, hence the swap.
    static F FblendMask(I m, F a, F b) { return _mm256_blendv_ps(b, a, _mm256_castsi256_ps(m)); }

    static I Iset(int v) { return _mm256_set1_epi32(v); }
    static I Iiota() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
    static I Izero() { return _mm256_setzero_si256(); }
    static I Iones() { return _mm256_set1_epi32(-1); }
    static I Iload(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
    static void Istore(void* p, I v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
    static I IloadPart(const void* p, I m) { return _mm256_maskload_epi32(static_cast<const int*>(p), m); }
    static void IstorePart(void* p, I m, I v) { _mm256_maskstore_epi32(static_cast<int*>(p), m, v); }
    static I Add32(I a, I b) { return _mm256_add_epi32(a, b); }
    static I Sub32(I a, I b) { return _mm256_sub_epi32(a, b); }
    static I And(I a, I b) { return _mm256_and_si256(a, b); }
    static I Or(I a, I b) { return _mm256_or_si256(a, b); }
    static I AndNot(I a, I b) { return _mm256_andnot_si256(a, b); } ///< ~a & b
    static I Xor(I a, I b) { return _mm256_xor_si256(a, b); }
    template <int k> static I Srl32(I a) { return _mm256_srli_epi32(a, k); }
    // Copies the sign bit in, so -8 shifted by 1 is -4; Srl32 shifts in zeros and suits unsigned
    // fields.
    template <int k> static I Sra32(I a) { return _mm256_srai_epi32(a, k); }
    template <int k> static I Sll32(I a) { return _mm256_slli_epi32(a, k); }
    static I CmpGt32(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
    static I CmpEq32(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
    // Selects byte by byte on each byte's top bit, so m must be all ones or all zeros across a
    // lane, as the comparisons produce.
    static I Blend(I m, I a, I b) { return _mm256_blendv_epi8(b, a, m); }
    // Bit i is the sign of lane i; a result equal to kAllLanes means that all eight lanes are set.
    static int Mask(I m) { return _mm256_movemask_ps(_mm256_castsi256_ps(m)); }
    static constexpr int kAllLanes = 0xFF;
    static I MulSmall32(I a, I b) { return _mm256_mullo_epi32(a, b); }
    static I Min32(I a, I b) { return _mm256_min_epi32(a, b); }
    static I Max32(I a, I b) { return _mm256_max_epi32(a, b); }
    static I Clamp255(I a) {
        return _mm256_min_epi32(_mm256_max_epi32(a, _mm256_setzero_si256()), _mm256_set1_epi32(255));
    }
    /// Lanes that read along one texture row take a plain load and a permutation.
    static constexpr bool kRowLoads = true;
    static int Lane0(I a) { return _mm256_cvtsi256_si32(a); }
    static int LaneLast(I a) { return _mm256_extract_epi32(a, 7); }
    // Crosses the 128-bit halves, and only the low three bits of each index count, so index 9
    // reads lane 1.
    static I Permute(I v, I index) { return _mm256_permutevar8x32_epi32(v, index); }
    /// N 16-bit values into 32-bit lanes, and back.
    static I Load16(const void* p) {
        return _mm256_cvtepu16_epi32(_mm_loadu_si128(static_cast<const __m128i*>(p)));
    }
    static void Store16(void* p, I v) {
        // Packing works per half and leaves v0-3, v0-3, v4-7, v4-7; the permutation brings
        // quarters 0 and 2 together so the low half holds v0-7 in order. Values saturate to
        // 0..65535.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(v, v), _MM_SHUFFLE(3, 1, 2, 0));
        _mm_storeu_si128(static_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
    }
    /// No texel window: lanes a row load cannot serve are gathered.
    static constexpr int kWindow = 0;
    struct Window {};
    static Window LoadWindow(const uint32_t*) { return {}; }
    static I Lookup(const Window&, I off) { return off; }
    static int MinLive(I, I) { return 0; }
    // Indices are signed and count 32-bit texels. All eight lanes are read, so even lanes whose
    // result is discarded need an index inside the texture.
    static I Gather(const uint32_t* base, I index) {
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), index, 4);
    }

    static I Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static I Add16(I a, I b) { return _mm256_add_epi16(a, b); }
    static I AddSat8(I a, I b) { return _mm256_adds_epu8(a, b); }
    static I Sub16(I a, I b) { return _mm256_sub_epi16(a, b); }
    static I Mullo16(I a, I b) { return _mm256_mullo_epi16(a, b); }
    static I Mulhi16u(I a, I b) { return _mm256_mulhi_epu16(a, b); }
    // Signed comparison: a 16-bit value above 32767 counts as negative and wins the minimum.
    static I Min16(I a, I b) { return _mm256_min_epi16(a, b); }
    template <int k> static I Srl16(I a) { return _mm256_srli_epi16(a, k); }
    static I Lo8(I a) { return _mm256_unpacklo_epi8(a, _mm256_setzero_si256()); }
    static I Hi8(I a) { return _mm256_unpackhi_epi8(a, _mm256_setzero_si256()); }
    // Undoes the Lo8 and Hi8 split with pixel order intact, since all three work per half. Words
    // are taken as signed and clamped: 300 becomes 255, -5 becomes 0.
    static I Pack8(I lo, I hi) { return _mm256_packus_epi16(lo, hi); }
    static I Lo16(I a, I b) { return _mm256_unpacklo_epi16(a, b); }
    static I Hi16(I a, I b) { return _mm256_unpackhi_epi16(a, b); }
    static I Lo32(I a, I b) { return _mm256_unpacklo_epi32(a, b); }
    static I Hi32(I a, I b) { return _mm256_unpackhi_epi32(a, b); }
    // Signed saturation keeps mask lanes of 0 and -1 intact, but 40000 would become 32767.
    static I Pack16(I a, I b) { return _mm256_packs_epi32(a, b); }
    // Copies word 3 of each four-word pixel over the whole pixel; the low and high shuffles each
    // handle one pixel per half.
    static I BroadcastAlpha(I a) {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, _MM_SHUFFLE(3, 3, 3, 3)),
                                      _MM_SHUFFLE(3, 3, 3, 3));
    }
    static I AlphaLanes() { return _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1); }
};

} // namespace
} // namespace plat::gfx::soft
