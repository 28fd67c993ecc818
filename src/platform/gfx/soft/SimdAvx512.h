/*
 * Wraps AVX-512 intrinsics under the same member names as VSse, so a loop written against those
 * names can use either register width. Nothing is held between calls: values pass from one static
 * function to the next in registers. Compares yield k-masks, which are widened at once into lanes
 * of all ones or all zeros; the blends, the partial loads and stores and Mask narrow them again
 * from the sign bits. Texels come by a row load with Permute, by LoadWindow followed by Lookup, or
 * by Gather.
 */
#pragma once
/// Sixteen pixels per register for the block span loops: AVX-512 (F, BW and DQ). Comparisons
/// give lane masks in registers, as the block loop expects of every instruction set; 16-bit and
/// unpacking operations work within each 128-bit quarter. Internal linkage throughout.
#include <cstdint>
#include <immintrin.h>

namespace plat::gfx::soft {
namespace {

struct VAvx512 {
    static constexpr int N = 16;
    using F = __m512;
    using I = __m512i;

    static F Fset(float v) { return _mm512_set1_ps(v); }
    static F Fiota() {
        return _mm512_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f,
                              13.0f, 14.0f, 15.0f);
    }
    static F Fadd(F a, F b) { return _mm512_add_ps(a, b); }
    static F Fmul(F a, F b) { return _mm512_mul_ps(a, b); }
    static F Fdiv(F a, F b) { return _mm512_div_ps(a, b); }
    static F Fload(const float* p) { return _mm512_loadu_ps(p); }
    static void Fstore(float* p, F v) { _mm512_storeu_ps(p, v); }
    /// The lanes of mask m only (a span's last pixels): others read 0 and are left as they are.
    static F FloadPart(const float* p, I m) { return _mm512_maskz_loadu_ps(_mm512_movepi32_mask(m), p); }
    // Lanes outside the mask are neither written nor able to fault, so p may lie fewer than 16
    // floats from the end of its buffer.
    static void FstorePart(float* p, I m, F v) { _mm512_mask_storeu_ps(p, _mm512_movepi32_mask(m), v); }
    static F Fand(F a, F b) { return _mm512_and_ps(a, b); }
    static F For(F a, F b) { return _mm512_or_ps(a, b); }
    static I FcmpLe(F a, F b) { return _mm512_movm_epi32(_mm512_cmp_ps_mask(a, b, _CMP_LE_OQ)); }
    static I FcmpNe(F a, F b) { return _mm512_movm_epi32(_mm512_cmp_ps_mask(a, b, _CMP_NEQ_UQ)); }
    // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2; a NaN or a value outside int's
    // range gives 0x80000000.
    static I Cvtt(F a) { return _mm512_cvttps_epi32(a); }
    static F AsF(I a) { return _mm512_castsi512_ps(a); }
    // The intrinsic takes its last operand where the mask bit is set, so b goes first to give m ?
    // a : b.
    static F FblendMask(I m, F a, F b) { return _mm512_mask_blend_ps(_mm512_movepi32_mask(m), b, a); }

    static I Iset(int v) { return _mm512_set1_epi32(v); }
    static I Iiota() { return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }
    static I Izero() { return _mm512_setzero_si512(); }
    static I Iones() { return _mm512_set1_epi32(-1); }
    static I Iload(const void* p) { return _mm512_loadu_si512(p); }
    static void Istore(void* p, I v) { _mm512_storeu_si512(p, v); }
    static I IloadPart(const void* p, I m) { return _mm512_maskz_loadu_epi32(_mm512_movepi32_mask(m), p); }
    static void IstorePart(void* p, I m, I v) { _mm512_mask_storeu_epi32(p, _mm512_movepi32_mask(m), v); }
    static I Add32(I a, I b) { return _mm512_add_epi32(a, b); }
    static I Sub32(I a, I b) { return _mm512_sub_epi32(a, b); }
    static I And(I a, I b) { return _mm512_and_si512(a, b); }
    static I Or(I a, I b) { return _mm512_or_si512(a, b); }
    static I AndNot(I a, I b) { return _mm512_andnot_si512(a, b); } ///< ~a & b
    static I Xor(I a, I b) { return _mm512_xor_si512(a, b); }
    template <int k> static I Srl32(I a) { return _mm512_srli_epi32(a, k); }
    template <int k> static I Sra32(I a) { return _mm512_srai_epi32(a, k); }
    template <int k> static I Sll32(I a) { return _mm512_slli_epi32(a, k); }
    static I CmpGt32(I a, I b) { return _mm512_movm_epi32(_mm512_cmpgt_epi32_mask(a, b)); }
    static I CmpEq32(I a, I b) { return _mm512_movm_epi32(_mm512_cmpeq_epi32_mask(a, b)); }
    /// m ? a : b, byte by byte (masks cover whole bytes).
    static I Blend(I m, I a, I b) { return _mm512_mask_blend_epi8(_mm512_movepi8_mask(m), b, a); }
    static int Mask(I m) { return static_cast<int>(_mm512_movepi32_mask(m)); }
    static constexpr int kAllLanes = 0xFFFF;
    // Keeps the low 32 bits of the product for any inputs; code shared with VSse must still stay
    // within that version's narrower range.
    static I MulSmall32(I a, I b) { return _mm512_mullo_epi32(a, b); }
    static I Min32(I a, I b) { return _mm512_min_epi32(a, b); }
    static I Max32(I a, I b) { return _mm512_max_epi32(a, b); }
    static I Clamp255(I a) {
        return _mm512_min_epi32(_mm512_max_epi32(a, _mm512_setzero_si512()), _mm512_set1_epi32(255));
    }
    /// Lanes that read along one texture row take a plain load and a permutation.
    static constexpr bool kRowLoads = true;
    static int Lane0(I a) { return _mm_cvtsi128_si32(_mm512_castsi512_si128(a)); }
    static int LaneLast(I a) { return _mm_extract_epi32(_mm512_extracti32x4_epi32(a, 3), 3); }
    // Only the low four bits of each index count, so 0 to 15 name a lane and 16 wraps to lane 0.
    static I Permute(I v, I index) { return _mm512_permutexvar_epi32(index, v); }
    /// N 16-bit values into 32-bit lanes, and back (the values fit 16 bits).
    static I Load16(const void* p) {
        return _mm512_cvtepu16_epi32(_mm256_loadu_si256(static_cast<const __m256i*>(p)));
    }
    static void Store16(void* p, I v) {
        // Drops the high half of each lane without saturating: 0x12345 would be stored as 0x2345.
        _mm256_storeu_si256(static_cast<__m256i*>(p), _mm512_cvtepi32_epi16(v));
    }
    // Indices count texels, hence the scale of 4. There is no mask: all 16 lanes are read, so an
    // unused lane needs a valid index too.
    static I Gather(const uint32_t* base, I index) { return _mm512_i32gather_epi32(index, base, 4); }
    /// 64 texels in four registers, and lane i's texel at offset off[i] (0 to 63) among them.
    static constexpr int kWindow = 64;
    struct Window {
        I a, b, c, d;
    };
    // Reads all 256 bytes whatever offsets are looked up later, so p[0] to p[63] must be readable.
    static Window LoadWindow(const uint32_t* p) {
        return {_mm512_loadu_si512(p), _mm512_loadu_si512(p + 16), _mm512_loadu_si512(p + 32),
                _mm512_loadu_si512(p + 48)};
    }
    static I Lookup(const Window& w, I off) {
        // Each permutation uses the low five bits of off across two registers, and bit 5 then
        // picks the pair. For off 37 the low bits are 5, giving a[5] and c[5]; bit 5 is set, so
        // c[5] is kept, which is texel 32 + 5.
        const I lo = _mm512_permutex2var_epi32(w.a, off, w.b), hi = _mm512_permutex2var_epi32(w.c, off, w.d);
        return _mm512_mask_blend_epi32(_mm512_test_epi32_mask(off, _mm512_set1_epi32(32)), lo, hi);
    }
    /// The least value among the lanes of mask m.
    static int MinLive(I m, I v) { return _mm512_mask_reduce_min_epi32(_mm512_movepi32_mask(m), v); }

    static I Set16(int v) { return _mm512_set1_epi16(static_cast<short>(v)); }
    static I Add16(I a, I b) { return _mm512_add_epi16(a, b); }
    static I AddSat8(I a, I b) { return _mm512_adds_epu8(a, b); }
    static I Sub16(I a, I b) { return _mm512_sub_epi16(a, b); }
    static I Mullo16(I a, I b) { return _mm512_mullo_epi16(a, b); }
    static I Mulhi16u(I a, I b) { return _mm512_mulhi_epu16(a, b); }
    static I Min16(I a, I b) { return _mm512_min_epi16(a, b); }
    template <int k> static I Srl16(I a) { return _mm512_srli_epi16(a, k); }
    // Widens the bytes of pixels 0 and 1 of each quarter, and Hi8 those of pixels 2 and 3. Neither
    // half is a contiguous run of eight pixels, but Pack8 of the two puts them back in order.
    static I Lo8(I a) { return _mm512_unpacklo_epi8(a, _mm512_setzero_si512()); }
    static I Hi8(I a) { return _mm512_unpackhi_epi8(a, _mm512_setzero_si512()); }
    static I Pack8(I lo, I hi) { return _mm512_packus_epi16(lo, hi); }
    static I Lo16(I a, I b) { return _mm512_unpacklo_epi16(a, b); }
    static I Hi16(I a, I b) { return _mm512_unpackhi_epi16(a, b); }
    static I Lo32(I a, I b) { return _mm512_unpacklo_epi32(a, b); }
    static I Hi32(I a, I b) { return _mm512_unpackhi_epi32(a, b); }
    static I Pack16(I a, I b) { return _mm512_packs_epi32(a, b); }
    static I BroadcastAlpha(I a) {
        return _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(a, _MM_SHUFFLE(3, 3, 3, 3)),
                                      _MM_SHUFFLE(3, 3, 3, 3));
    }
    static I AlphaLanes() { return _mm512_set1_epi64(static_cast<long long>(0xFFFF000000000000ull)); }
};

} // namespace
} // namespace plat::gfx::soft
