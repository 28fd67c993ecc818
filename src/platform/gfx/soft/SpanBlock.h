#pragma once
/// The block span loop: the specialised states drawn several pixels at a time, on any of the
/// register types of SimdSse.h and SimdAvx2.h. Included once per instruction set; everything
/// here has internal linkage, so no file's instance can stand in for another's.
//
// Each lane is one pixel. Attributes are the span's first value plus its step times the pixel's
// index, as in the general loop, and every channel sum is the general loop's own sum on whole
// numbers, so the results are bit for bit the same. Colours travel unpacked, a pixel's four
// channels in four 16-bit lanes in memory order (blue, green, red, alpha); a register of packed
// pixels unpacks into a low and a high half.
#include "platform/gfx/soft/Raster.h"

#include <algorithm>

namespace plat::gfx::soft {
namespace {

template <class V> struct Px { typename V::I lo, hi; };

template <class V> inline Px<V> Unpack(typename V::I packed) { return {V::Lo8(packed), V::Hi8(packed)}; }
template <class V> inline typename V::I Pack(const Px<V>& c) { return V::Pack8(c.lo, c.hi); }

/// A block's texels, packed (one texel a lane) or unpacked. The sampler hands them over in the
/// form its caller takes (As), so that the caller does not carry both forms through a branch.
template <class V> struct Texels {
    typename V::I packed;
    Px<V> px;
    bool isPacked;
    static Texels Packed(typename V::I v) { return {v, {v, v}, true}; }
    static Texels Mixed(const Px<V>& c) { return {c.lo, c, false}; }
    /// In the form the caller takes (unpacked: kPx), whichever form the sampler made.
    template <bool kPx> static Texels As(typename V::I v) { return kPx ? Mixed(Unpack<V>(v)) : Packed(v); }
    template <bool kPx> static Texels As(const Px<V>& c) { return kPx ? Mixed(c) : Packed(Pack<V>(c)); }
    typename V::I AsPacked() const { return isPacked ? packed : Pack<V>(px); }
    Px<V> AsPx() const { return isPacked ? Unpack<V>(packed) : px; }
};

/// A value per pixel (below 65536) in each of its pixel's four channel lanes.
template <class V> inline Px<V> Spread(typename V::I v) {
    const typename V::I two = V::Or(v, V::template Sll32<16>(v));
    return {V::Lo32(two, two), V::Hi32(two, two)};
}

/// Mul8 on every lane: a * b + 128 stays below 65536, so 16-bit lanes carry it. Mul8's
/// (t + (t >> 8)) >> 8 is (t * 257) >> 16 for every such t (t / 256 and t / 65536 add no whole
/// number that their floors do not), the high half of one multiplication.
template <class V> inline typename V::I Mul8V(typename V::I a, typename V::I b) {
    return V::Mulhi16u(V::Add16(V::Mullo16(a, b), V::Set16(128)), V::Set16(257));
}

/// Half a block of bilinear samples. Each row is weighted first (255 * 256 fits 16 bits), then
/// the rows on 32 bits: the same whole-number sum as weighting the four texels at once.
template <class V>
inline typename V::I BilinearHalf(typename V::I a, typename V::I b, typename V::I c, typename V::I d,
                                  typename V::I wx0, typename V::I wx1, typename V::I wy0,
                                  typename V::I wy1) {
    using I = typename V::I;
    const I top = V::Add16(V::Mullo16(a, wx0), V::Mullo16(b, wx1));
    const I bottom = V::Add16(V::Mullo16(c, wx0), V::Mullo16(d, wx1));
    const I tl = V::Mullo16(top, wy0), th = V::Mulhi16u(top, wy0);
    const I bl = V::Mullo16(bottom, wy1), bh = V::Mulhi16u(bottom, wy1);
    const I round = V::Iset(32768);
    const I s0 = V::template Srl32<16>(V::Add32(V::Add32(V::Lo16(tl, th), V::Lo16(bl, bh)), round));
    const I s1 = V::template Srl32<16>(V::Add32(V::Add32(V::Hi16(tl, th), V::Hi16(bl, bh)), round));
    return V::Pack16(s0, s1);
}

/// Texels of every lane through the addressing modes, one lane at a time (texture edges).
template <class V>
[[gnu::noinline]] typename V::I TexelsByLane(const Sampler& s, typename V::I ix, typename V::I iy, int dx,
                                             int dy) {
    alignas(32) int xs[V::N], ys[V::N];
    alignas(32) uint32_t t[V::N];
    V::Istore(xs, ix);
    V::Istore(ys, iy);
    for (int i = 0; i < V::N; ++i)
        t[i] = Texel(s, xs[i] + dx, ys[i] + dy);
    return V::Iload(t);
}

/// A sampler as the block loop uses it, worked out once a span. Wrapping on a power-of-two size,
/// clamping and the border colour are done in registers; the other addressing modes texel by
/// texel.
template <class V> struct BlockSampler {
    enum Mode { Lanes, WrapPow2, Clamp, Border };
    const Sampler* s;
    bool linear;
    Mode u, v;
    typename V::I width, lastX, lastY, border;
    /// For row loads: the texels right of and below its own a lane reads (1 for bilinear), the
    /// rows and columns a lane's own texel may lie in, and the last texel a load may start at.
    int more, rows, cols, loadEnd;

    BlockSampler(const Sampler& sm, bool lin) : s(&sm), linear(lin) {
        more = lin ? 1 : 0;
        rows = sm.height - more;
        cols = sm.width - more;
        loadEnd = sm.width * sm.height - V::N - more;
        u = ModeOf(sm.addressU, sm.width);
        v = ModeOf(sm.addressV, sm.height);
        width = V::Iset(sm.width);
        lastX = V::Iset(sm.width - 1);
        lastY = V::Iset(sm.height - 1);
        border = V::Iset(static_cast<int>(sm.border));
    }
    static Mode ModeOf(Address a, int size) {
        if (a == Address::Wrap && (size & (size - 1)) == 0)
            return WrapPow2;
        if (a == Address::Border)
            return Border;
        return a == Address::Clamp ? Clamp : Lanes;
    }
    /// The texel index i stands for; a border lane reads the edge and is marked in outside.
    static typename V::I Apply(Mode m, typename V::I i, typename V::I last, typename V::I& outside) {
        if (m == WrapPow2)
            return V::And(i, last);
        if (m == Border)
            outside = V::Or(outside, V::Or(V::CmpGt32(V::Izero(), i), V::CmpGt32(i, last)));
        return V::Min32(V::Max32(i, V::Izero()), last);
    }
    bool InRegisters() const { return u != Lanes && v != Lanes; }
    bool HasBorder() const { return u == Border || v == Border; }
};

/// Whether every lane (drawn or not) reads texel row y0 (and, for bilinear, the row below and
/// the texel right of its own, all inside the texture) at most N - 1 texels right of x0, the
/// leftmost texel of the first and last lanes, so that plain loads of N texels from x0 (and
/// x0 + 1) stay within the texels. ordered: the lanes' positions run one way across the block,
/// left to right or (a sprite drawn mirrored) right to left (each attribute is the same line
/// times the same 1/w in every lane, and rounding keeps the order), so the first and last lanes
/// bound the others.
template <class V>
inline bool RowLocal(const BlockSampler<V>& b, typename V::I su, typename V::I sv, bool ordered, int& x0,
                     int& y0, typename V::I& off) {
    if constexpr (!V::kRowLoads) {
        return false;
    } else {
        using I = typename V::I;
        const I ix = V::template Sra32<8>(su), iy = V::template Sra32<8>(sv);
        const int xf = V::Lane0(ix), xl = V::LaneLast(ix);
        x0 = xf < xl ? xf : xl;
        const int xr = xf < xl ? xl : xf;
        // The lanes N or more texels apart (a texture shrunk across the screen, as the ground
        // is) fail before the other tests are worked out.
        if (static_cast<unsigned>(xr) - static_cast<unsigned>(x0) >= static_cast<unsigned>(V::N))
            return false;
        y0 = V::Lane0(iy);
        if (x0 < 0 || static_cast<unsigned>(y0) >= static_cast<unsigned>(b.rows) ||
            (y0 + b.more) * b.s->width + x0 > b.loadEnd)
            return false;
        off = V::Sub32(ix, V::Iset(x0));
        if (ordered)
            return V::LaneLast(iy) == y0 && xr < b.cols;
        const I ok = V::And(V::And(V::CmpEq32(iy, V::Iset(y0)), V::CmpGt32(V::Iset(b.cols), ix)),
                            V::And(V::CmpGt32(off, V::Iset(-1)), V::CmpGt32(V::Iset(V::N), off)));
        return V::Mask(ok) == V::kAllLanes;
    }
}

/// The four texels of a 2 x 2 footprint mixed with weights of whole and half texels only (a
/// texture drawn one to one or magnified twice): the bilinear sum over 128ths, exactly.
template <class V>
inline typename V::I HalvesHalf(typename V::I a, typename V::I b, typename V::I c, typename V::I d,
                                typename V::I hx, typename V::I hy) {
    const typename V::I top = V::Add16(a, V::Blend(hx, b, a)), bottom = V::Add16(c, V::Blend(hx, d, c));
    return V::template Srl16<2>(V::Add16(V::Add16(top, V::Blend(hy, bottom, top)), V::Set16(2)));
}

/// The block's texels filtered, from fetch(dx, dy): the texels dx right and dy below each lane's.
template <class V, bool kPx, class Fetch>
[[gnu::always_inline]] inline Texels<V> Filtered(const BlockSampler<V>& b, typename V::I su, typename V::I sv,
                                                 typename V::I live, Fetch&& fetch) {
    using I = typename V::I;
    const I zero = V::Izero();
    if (!b.linear)
        return Texels<V>::template As<kPx>(fetch(0, 0));
    const I k255 = V::Iset(255);
    const I fx = V::And(su, k255), fy = V::And(sv, k255);
    // Positions on texel centres (sprites drawn one to one) read one texel.
    const I frac = V::And(V::Or(fx, fy), live);
    if (V::Mask(V::CmpEq32(frac, zero)) == V::kAllLanes)
        return Texels<V>::template As<kPx>(fetch(0, 0));
    const I t00 = fetch(0, 0), t10 = fetch(1, 0), t01 = fetch(0, 1), t11 = fetch(1, 1);
    if (V::Mask(V::CmpEq32(V::And(frac, V::Iset(127)), zero)) == V::kAllLanes) {
        // Whole and half texels: sums of two or four texels, without multiplication.
        const I k128 = V::Iset(128);
        const I hx = V::CmpEq32(fx, k128), hy = V::CmpEq32(fy, k128);
        const I hxl = V::Lo32(hx, hx), hxh = V::Hi32(hx, hx), hyl = V::Lo32(hy, hy), hyh = V::Hi32(hy, hy);
        return Texels<V>::template As<kPx>(
            Px<V>{HalvesHalf<V>(V::Lo8(t00), V::Lo8(t10), V::Lo8(t01), V::Lo8(t11), hxl, hyl),
                  HalvesHalf<V>(V::Hi8(t00), V::Hi8(t10), V::Hi8(t01), V::Hi8(t11), hxh, hyh)});
    }
    // The other weights are 256 less these, in the 16-bit lanes the weights are spread into.
    const I k256w = V::Set16(256);
    const Px<V> wx1 = Spread<V>(fx), wx0 = {V::Sub16(k256w, wx1.lo), V::Sub16(k256w, wx1.hi)};
    const Px<V> wy1 = Spread<V>(fy), wy0 = {V::Sub16(k256w, wy1.lo), V::Sub16(k256w, wy1.hi)};
    return Texels<V>::template As<kPx>(Px<V>{
        BilinearHalf<V>(V::Lo8(t00), V::Lo8(t10), V::Lo8(t01), V::Lo8(t11), wx0.lo, wx1.lo, wy0.lo, wy1.lo),
        BilinearHalf<V>(V::Hi8(t00), V::Hi8(t10), V::Hi8(t01), V::Hi8(t11), wx0.hi, wx1.hi, wy0.hi, wy1.hi)});
}

/// The stage's texels at positions already scaled to 1/256 texel and rounded (less half a texel
/// for bilinear), as Sample works them out. Lanes not drawn read texel (0, 0). Each way of
/// fetching filters on its own, so that the row loads (sprites, effects) set up nothing the
/// other ways need.
template <class V, bool kPx>
[[gnu::always_inline]] inline Texels<V> SampleBlock(const BlockSampler<V>& b, typename V::I su,
                                                    typename V::I sv, typename V::I live, bool ordered) {
    using I = typename V::I;
    const Sampler& s = *b.s;
    const I ix = V::And(V::template Sra32<8>(su), live), iy = V::And(V::template Sra32<8>(sv), live);
    const I zero = V::Izero(), minus1 = V::Iset(-1);
    int rx = 0, ry = 0;
    I off = zero;
    if (RowLocal<V>(b, su, sv, ordered, rx, ry, off)) {
        const uint32_t* const row = s.texels + static_cast<size_t>(ry) * s.width + rx;
        return Filtered<V, kPx>(
            b, su, sv, live, [&](int dx, int dy) __attribute__((always_inline)) {
                return V::Permute(V::Iload(row + static_cast<size_t>(dy) * s.width + dx), off);
            });
    }
    // Lanes wholly inside the texture, with the texel right and below where bilinear needs it:
    // no addressing mode changes them, so each texel's index is the first's plus a constant.
    // Without a texel window, tested first: cheaper than addressing each lane in registers.
    bool inside = false;
    if (V::kWindow == 0 || !b.InRegisters()) {
        const I lastX = b.linear ? b.lastX : b.width, lastY = b.linear ? b.lastY : V::Iset(s.height);
        inside = V::Mask(V::And(V::And(V::CmpGt32(ix, minus1), V::CmpGt32(lastX, ix)),
                                V::And(V::CmpGt32(iy, minus1), V::CmpGt32(lastY, iy)))) == V::kAllLanes;
    }
    if (inside) {
        const I index = V::Add32(V::MulSmall32(iy, b.width), ix);
        return Filtered<V, kPx>(
            b, su, sv, live, [&](int dx, int dy) __attribute__((always_inline)) {
                return V::Gather(s.texels + static_cast<size_t>(dy) * s.width + dx, index);
            });
    }
    const bool inRegisters = b.InRegisters();
    // Addressed in registers: each lane's column (and the one right of it) and row (and the one
    // below), with the lanes that fall outside a border texture.
    I ax[2] = {zero, zero}, ay[2] = {zero, zero}, ox[2] = {zero, zero}, oy[2] = {zero, zero};
    // Where the drawn lanes read one row and lie within kWindow texels of the leftmost, a row's
    // texels are loaded once and each lane's picked out, instead of gathered lane by lane (a
    // texture shrunk on the screen, as the ground is).
    bool rowOk[2] = {false, false}, colOk[2] = {false, false};
    typename V::Window win[2];
    I woff[2] = {zero, zero};
    if (inRegisters) {
        const int lm = V::kWindow > 0 ? V::Mask(live) : 0;
        int xs = 0;
        // Each step once for d = 0 and, for bilinear, d = 1 (constants, so all stays in registers).
        auto address = [&](int d) __attribute__((always_inline)) {
            ax[d] = BlockSampler<V>::Apply(b.u, d ? V::Add32(ix, V::Iset(1)) : ix, b.lastX, ox[d]);
            ay[d] = BlockSampler<V>::Apply(b.v, d ? V::Add32(iy, V::Iset(1)) : iy, b.lastY, oy[d]);
            if constexpr (V::kWindow > 0) {
                if (lm == 0)
                    return;
                if (d == 0)
                    xs = V::MinLive(live, ax[0]);
                woff[d] = V::Sub32(ax[d], V::Iset(xs));
                colOk[d] =
                    (V::Mask(V::And(V::CmpGt32(V::Iset(V::kWindow), woff[d]), V::CmpGt32(woff[d], minus1))) &
                     lm) == lm;
                const int y = V::MinLive(live, ay[d]);
                rowOk[d] = (V::Mask(V::CmpEq32(ay[d], V::Iset(y))) & lm) == lm &&
                           static_cast<size_t>(y) * s.width + xs + V::kWindow <=
                               static_cast<size_t>(s.width) * s.height;
                if (rowOk[d])
                    win[d] = V::LoadWindow(s.texels + static_cast<size_t>(y) * s.width + xs);
            }
        };
        address(0);
        if (b.linear)
            address(1);
    }
    // The texels dx right and dy below each lane's.
    return Filtered<V, kPx>(
        b, su, sv, live, [&](int dx, int dy) __attribute__((always_inline))->I {
            if (inRegisters) {
                const I t = rowOk[dy] && colOk[dx]
                                ? V::Lookup(win[dy], woff[dx])
                                : V::Gather(s.texels, V::Add32(V::MulSmall32(ay[dy], b.width), ax[dx]));
                return b.HasBorder() ? V::Blend(V::Or(ox[dx], oy[dy]), b.border, t) : t;
            }
            return TexelsByLane<V>(s, ix, iy, dx, dy);
        });
}

/// The pixels of a span (indices 0 to count - 1) that read texel row iy of stage 0: from and to
/// (exclusive) narrowed to leave out those at either end whose texels (with bilinear filtering,
/// the one right of it and those of the row below too) all have alpha 0 and lie inside the
/// texture; false when every pixel is left out. su(k): the positions of pixels k to k + N - 1,
/// as the loop works them out.
template <class V, class Positions>
[[gnu::always_inline]] inline bool TrimTransparentEnds(const BlockSampler<V>& b, int iy, int count, int& from,
                                                       int& to, Positions&& su) {
    using I = typename V::I;
    constexpr int N = V::N;
    const Sampler& s = *b.s;
    if (iy < 0 || iy + b.more >= s.height)
        return true;
    const int32_t *r0 = s.alphaRows + 2 * iy, *r1 = s.alphaRows + 2 * (iy + b.more);
    // Texel columns whose footprint is transparent: 0 to lo - 1 and hi + 1 to edge - 1.
    const int first = (r0[0] < r1[0] ? r0[0] : r1[0]) - b.more, last = r0[1] > r1[1] ? r0[1] : r1[1];
    if (first <= 0 && last + 1 >= s.width - b.more)
        return true;
    const I lo = V::Iset(first), hi = V::Iset(last), edge = V::Iset(s.width - b.more), minus1 = V::Iset(-1);
    // The lanes of pixels k to k + N - 1 that are drawn (inside the span).
    auto drawn = [&](int k) {
        const I ix = V::template Sra32<8>(su(k));
        const I clear = V::Or(V::And(V::CmpGt32(ix, minus1), V::CmpGt32(lo, ix)),
                              V::And(V::CmpGt32(ix, hi), V::CmpGt32(edge, ix)));
        const int lanes = count - k < N ? (1 << (count - k)) - 1 : V::kAllLanes;
        return ~V::Mask(clear) & lanes;
    };
    int k = 0, need = 0;
    for (; k < count; k += N)
        if ((need = drawn(k)) != 0)
            break;
    if (k >= count)
        return false;
    from = k + __builtin_ctz(static_cast<unsigned>(need));
    int end = (count - 1) / N * N, needEnd = need;
    for (; end > k; end -= N)
        if ((needEnd = drawn(end)) != 0)
            break;
    if (end == k)
        needEnd = need;
    to = end + 32 - __builtin_clz(static_cast<unsigned>(needEnd));
    return true;
}

/// 16-bit target pixels in 32-bit lanes as 0xAARRGGBB, as the general loop reads them: narrow
/// channels widened by repeating their top bits, alpha 255.
template <class V> inline typename V::I Widen16(typename V::I v, bool r565) {
    using I = typename V::I;
    const I k31 = V::Iset(31);
    I r, g, b;
    if (r565) {
        r = V::And(V::template Srl32<11>(v), k31);
        g = V::And(V::template Srl32<5>(v), V::Iset(63));
        g = V::Or(V::template Sll32<2>(g), V::template Srl32<4>(g));
    } else {
        r = V::And(V::template Srl32<10>(v), k31);
        g = V::And(V::template Srl32<5>(v), k31);
        g = V::Or(V::template Sll32<3>(g), V::template Srl32<2>(g));
    }
    b = V::And(v, k31);
    r = V::Or(V::template Sll32<3>(r), V::template Srl32<2>(r));
    b = V::Or(V::template Sll32<3>(b), V::template Srl32<2>(b));
    return V::Or(V::Or(V::Iset(static_cast<int>(0xFF000000u)), V::template Sll32<16>(r)),
                 V::Or(V::template Sll32<8>(g), b));
}

/// 0xAARRGGBB into 16-bit target pixels (in 32-bit lanes), as the general loop writes them.
template <class V> inline typename V::I Narrow16(typename V::I c, bool r565, bool targetAlpha) {
    using I = typename V::I;
    if (r565)
        return V::Or(V::Or(V::And(V::template Srl32<8>(c), V::Iset(0xF800)),
                           V::And(V::template Srl32<5>(c), V::Iset(0x07E0))),
                     V::And(V::template Srl32<3>(c), V::Iset(0x001F)));
    I v = V::Or(V::Or(V::And(V::template Srl32<9>(c), V::Iset(0x7C00)),
                      V::And(V::template Srl32<6>(c), V::Iset(0x03E0))),
                V::And(V::template Srl32<3>(c), V::Iset(0x001F)));
    if (targetAlpha) // alpha of 128 or more: its top bit
        v = V::Or(v, V::And(V::template Srl32<16>(c), V::Iset(0x8000)));
    return v;
}

/// One loop body per stage count and fog: blending and depth handling are chosen block by block
/// (a branch that always goes the same way), which keeps the number of loops each instruction
/// set compiles small. Not inlined into, nor cloned for, its callers, for the same reason.
#if defined(__GNUC__) && !defined(__clang__)
#define VEL_SPAN_LOOP [[gnu::noinline, gnu::noclone]]
#else
#define VEL_SPAN_LOOP [[gnu::noinline]]
#endif

/// The span loop of the common states for one stage count, fog, blend and depth handling: the
/// spans of one triangle, with what they share worked out once. kWhite: one stage, modulating by
/// a diffuse colour of 255 in every channel, which leaves the texel as it is (255 * t / 255 is t
/// exactly), so the colour stays packed unless fog or blending takes it apart.
///
/// kTwo: the spans cross from the first triangle's planes to the second's at their split (the two
/// halves of a quad whose planes differ); a pixel takes its own triangle's first value and step
/// and its index from its own triangle's first pixel, as if each half were drawn on its own.
template <class V, int kStageCount, bool kFog, bool kWhite, bool kTwo>
VEL_SPAN_LOOP void BlockSpansOf(const Pipeline& p, const Plane& pl, const Plane* second, const Span* spans,
                                int count, const int blendMode, const int depthMode) {
    using I = typename V::I;
    using F = typename V::F;
    constexpr int N = V::N;
    const Sampler& s0 = p.samplers[0];
    const Sampler& s1 = p.samplers[kStageCount - 1];
    const int u0 = A_U0 + 2 * s0.coordSet, u1 = A_U0 + 2 * s1.coordSet;
    const bool linear0 = (pl.minify[0] ? s0.minFilter : s0.magFilter) == Filter::Linear;
    const bool linear1 = (pl.minify[kStageCount - 1] ? s1.minFilter : s1.magFilter) == Filter::Linear;
    const BlockSampler<V> b0(s0, linear0), b1(s1, linear1);

    // Attribute m of pixel fi of a span: base.*m + step.*m * fi. The steps are a plane's, the
    // same on every span; the bases are worked out on each span, all attributes at once.
    struct Lins {
        F z, w, f, u0, v0, u1, v1, b, g, r, a;
    };
    constexpr int kAttrs = (A_Count + N - 1) / N * N;
    struct Coefficients {
        alignas(64) float a0[kAttrs], dx[kAttrs], dy[kAttrs];
    };
    auto coefficients = [](const Plane& q) {
        Coefficients c{};
        std::memcpy(c.a0, q.a0, sizeof q.a0);
        std::memcpy(c.dx, q.dx, sizeof q.dx);
        std::memcpy(c.dy, q.dy, sizeof q.dy);
        return c;
    };
    auto gather = [&](const float* v) {
        return Lins{V::Fset(v[A_Z]),    V::Fset(v[A_W]), V::Fset(v[A_F]),    V::Fset(v[u0]),
                    V::Fset(v[u0 + 1]), V::Fset(v[u1]),  V::Fset(v[u1 + 1]), V::Fset(v[A_B]),
                    V::Fset(v[A_G]),    V::Fset(v[A_R]), V::Fset(v[A_A])};
    };
    const Coefficients coefA = coefficients(pl), coefB = kTwo ? coefficients(*second) : coefA;
    const Lins stepA = gather(coefA.dx), stepB = gather(coefB.dx);
    // Scaling by a power of two rounds nothing: u * width * 256 is u * (width * 256), exactly.
    const F scaleU0 = V::Fset(static_cast<float>(s0.width) * 256.0f),
            scaleV0 = V::Fset(static_cast<float>(s0.height) * 256.0f);
    const F scaleU1 = V::Fset(static_cast<float>(s1.width) * 256.0f),
            scaleV1 = V::Fset(static_cast<float>(s1.height) * 256.0f);
    const I back0 = V::Iset(linear0 ? 128 : 0), back1 = V::Iset(linear1 ? 128 : 0);
    const F half = V::Fset(0.5f), signBit = V::Fset(-0.0f), zero = V::Fset(0.0f), onef = V::Fset(1.0f);
    const I k255 = V::Iset(255), max255 = V::Set16(255), alphaLanes = V::AlphaLanes();
    // Round(u * width * 256), halves away from zero, less the half texel of bilinear.
    auto texCoord = [&](F at, F iw, F scale, I back) __attribute__((always_inline)) {
        const F scaled = V::Fmul(V::Fmul(at, iw), scale);
        const F away = V::Fadd(scaled, V::For(half, V::Fand(scaled, signBit)));
        return V::Sub32(V::Cvtt(away), back);
    };
    // Whether both planes (of kTwo) step attribute k by 0 along the rows.
    auto flat = [&](int k) { return pl.dx[k] == 0.0f && (!kTwo || second->dx[k] == 0.0f); };
    // Without perspective along the rows (sprites and effects), w is the same across a span (or
    // across each of its two halves).
    const bool flatW = flat(A_W);
    // Whether a block's texel positions run one way across it (see RowLocal): each lane on one
    // plane, with one 1/w.
    const bool orderedFirst = pl.dx[A_W] == 0.0f, orderedSecond = kTwo && second->dx[A_W] == 0.0f;
    const F stepN = V::Fset(static_cast<float>(N));
    // Attributes that do not change along the rows (a sprite's v, its fog) are the same in every
    // block of a span (base + step * i is base + 0 whatever i >= 0): worked out once a span.
    const bool flatV0 = flatW && flat(u0 + 1), flatV1 = flatW && flat(u1 + 1);
    const bool flatFog = kFog && flat(A_F);
    // A sprite's rows mostly begin and end in texels of alpha 0 (its margins). Where a span reads
    // one texel row and such a pixel changes nothing, the pixels at the span's ends that read
    // only those texels are left out; the others keep their index from the span's first pixel,
    // so they are worked out as if nothing had been left out.
    const bool trimEnds = flatV0 && p.skipTransparent && s0.alphaRows != nullptr;
    uint64_t trimmed = 0;
    const bool flatColour = flat(A_R) && flat(A_G) && flat(A_B) && flat(A_A);
    // Stage 0's alpha: the product (0), the texel's (1) or the diffuse alpha (2).
    const I keepProduct = p.stage0Alpha == 0 ? V::Iones() : V::AndNot(alphaLanes, V::Iones());
    const I takeTexAlpha = p.stage0Alpha == 1 ? alphaLanes : V::Izero();
    const I takeDiffAlpha = p.stage0Alpha == 2 ? alphaLanes : V::Izero();
    const Px<V> fogColour = Unpack<V>(V::Iset(static_cast<int>(static_cast<uint32_t>(p.fogColor.r) << 16 |
                                                               static_cast<uint32_t>(p.fogColor.g) << 8 |
                                                               static_cast<uint32_t>(p.fogColor.b))));
    const I alphaOr = V::Iset(static_cast<int>(p.alphaOr));
    const I opaque = V::Iset(static_cast<int>(0xFF000000u));
    const I alphaRef = V::Iset(p.alphaAtLeast);
    const bool alphaTest = p.alphaAtLeast > 0;
    const bool x8888 = p.target == TargetKind::X8888, r565 = p.target == TargetKind::R565;
    const int bpp = x8888 ? 4 : 2;
    // A span's last 16-bit pixels, read and written through a whole block.
    alignas(64) uint16_t t16[N] = {};
    // What the pixels of one plane share along the row (base + 0 * i is base): 1/w divided
    // once, the colour, v and fog worked out once. A span that crosses to the second plane
    // switches to that plane's at the split.
    struct RowShared {
        F iw;
        I diffuse, v0, v1, fog;
        Px<V> diffusePx;
        bool unfogged; ///< a fog factor of 255 leaves the colour as it is
    };
    // A rectangle's rows (a sprite, a window's bitmap or a glyph upright on the screen, one plane):
    // where nothing but depth and v changes down the rows, rows that begin at the same pixel
    // share 1/w, the colour and the fog, worked out on the quad's first row and kept; a row then
    // works out its v alone. The same sums on the same values: the same bits. (Keeping each
    // pixel's u as well cost more, on the client's short sprite rows, than it saved.)
    auto downTheRows = [&](int k) { return pl.dy[k] == 0.0f; };
    const bool rowsAlike = !kTwo && flatW && downTheRows(A_W) && downTheRows(u0) && downTheRows(u1) &&
                           downTheRows(A_R) && downTheRows(A_G) && downTheRows(A_B) && downTheRows(A_A) &&
                           downTheRows(A_F);
    int keptFrom = INT_MIN;
    RowShared keptShared{zero, V::Izero(), V::Izero(), V::Izero(), V::Izero(), {V::Izero(), V::Izero()},
                         false};

    for (const Span* sp = spans; sp != spans + count; ++sp) {
        const int y = sp->y, x0 = sp->x0, x1 = sp->x1, split = kTwo ? sp->split : x1;
        // The pixels of the tile's columns, by their index from x0.
        const int wl = sp->left > x0 ? sp->left - x0 : 0, wr = sp->right < x1 ? sp->right - x0 : x1 - x0;
        if (wl >= wr)
            continue;
        // The attributes of the plane q from pixel x of the row on: a0 + dx * fx + dy * fy.
        auto bases = [&](const Coefficients& q, float qx0, float qy0, int x) __attribute__((always_inline)) {
            alignas(64) float v[kAttrs];
            const F fx = V::Fset(static_cast<float>(x) - qx0), fy = V::Fset(static_cast<float>(y) - qy0);
            for (int k = 0; k < kAttrs; k += N)
                V::Fstore(v + k, V::Fadd(V::Fadd(V::Fload(q.a0 + k), V::Fmul(V::Fload(q.dx + k), fx)),
                                         V::Fmul(V::Fload(q.dy + k), fy)));
            return gather(v);
        };
        const Lins first = bases(coefA, pl.x0, pl.y0, x0);
        const Lins other = kTwo && split < x1 ? bases(coefB, second->x0, second->y0, split) : first;
        // The block's attributes and pixel indices: the first plane's, the second's past the
        // split, or lane by lane where the block holds the split (mixed). Pointed at, not copied:
        // a copy of every attribute's base and step went through the stack.
        Lins mixed, mixedStep;
        const Lins* cur = &first;
        const Lins* curStep = &stepA;
        auto at = [&](F Lins::*m, F fi) __attribute__((always_inline)) {
            return V::Fadd(cur->*m, V::Fmul(curStep->*m, fi));
        };
        // Clamp255(int(c + 0.5)) of each channel, packed as a pixel.
        auto diffuseOf = [&](F b, F g, F r, F a) __attribute__((always_inline)) {
            auto ch = [&](F c) { return V::Clamp255(V::Cvtt(V::Fadd(c, half))); };
            return V::Or(V::Or(ch(b), V::template Sll32<8>(ch(g))),
                         V::Or(V::template Sll32<16>(ch(r)), V::template Sll32<24>(ch(a))));
        };
        auto diffuseAt = [&](F fi) {
            return Unpack<V>(diffuseOf(at(&Lins::b, fi), at(&Lins::g, fi), at(&Lins::r, fi), at(&Lins::a, fi)));
        };
        auto shared = [&](const Lins& base) __attribute__((always_inline)) {
            RowShared r{zero, V::Izero(), V::Izero(), V::Izero(), V::Izero(), {V::Izero(), V::Izero()}, false};
            if (flatW)
                r.iw = V::Fand(V::Fdiv(onef, base.w), V::AsF(V::FcmpNe(base.w, zero)));
            if (flatColour) {
                r.diffuse = diffuseOf(base.b, base.g, base.r, base.a);
                r.diffusePx = Unpack<V>(r.diffuse);
            }
            if (flatV0)
                r.v0 = texCoord(base.v0, r.iw, scaleV0, back0);
            if (flatV1)
                r.v1 = texCoord(base.v1, r.iw, scaleV1, back1);
            if (flatFog) {
                r.fog = V::Clamp255(V::Cvtt(V::Fadd(base.f, half)));
                r.unfogged = V::Mask(V::CmpEq32(r.fog, k255)) == V::kAllLanes;
            }
            return r;
        };
        const bool crosses = kTwo && split < x1;
        // Kept from the quad's row before but for v.
        RowShared sharedA = keptShared;
        if (rowsAlike && keptFrom == x0) {
            sharedA.v0 = flatV0 ? texCoord(first.v0, keptShared.iw, scaleV0, back0) : V::Izero();
            sharedA.v1 = flatV1 ? texCoord(first.v1, keptShared.iw, scaleV1, back1) : V::Izero();
        } else {
            sharedA = shared(first);
            if (rowsAlike) {
                keptShared = sharedA;
                keptFrom = x0;
            }
        }
        const RowShared sharedB = crosses ? shared(other) : sharedA;
        RowShared sharedMixed;
        const RowShared* rs = &sharedA;
        // The pixels drawn, by their index from x0. Each plane's pixels keep their index from
        // that plane's first pixel, so the ends of each half are left out on its own plane.
        int from = 0, to = x1 - x0;
        if (trimEnds) {
            auto trim = [&](const RowShared& r, const Lins& base, const Lins& step, int n, int& f, int& t) {
                f = 0;
                t = n;
                return TrimTransparentEnds<V>(b0, V::Lane0(r.v0) >> 8, n, f, t, [&](int k) {
                    const F fi = V::Fadd(V::Fset(static_cast<float>(k)), V::Fiota());
                    return texCoord(V::Fadd(base.u0, V::Fmul(step.u0, fi)), r.iw, scaleU0, back0);
                });
            };
            bool drawn;
            if (!crosses) {
                drawn = trim(sharedA, first, stepA, x1 - x0, from, to);
            } else {
                const int left = split - x0;
                int fa = 0, ta = 0, fb = 0, tb = 0;
                const bool inLeft = left > 0 && trim(sharedA, first, stepA, left, fa, ta);
                const bool inRight = trim(sharedB, other, stepB, x1 - split, fb, tb);
                drawn = inLeft || inRight;
                from = inLeft ? fa : left + fb;
                to = inRight ? left + tb : ta;
            }
            if (!drawn) {
                trimmed += static_cast<uint64_t>(wr - wl);
                continue;
            }
        }
        {
            const int kept = std::min(to, wr) - std::max(from, wl);
            trimmed += static_cast<uint64_t>(wr - wl - (kept > 0 ? kept : 0));
        }
        from = std::max(from, wl);
        to = std::min(to, wr);
        if (from >= to)
            continue;
        const int xEnd = x0 + to;
        uint8_t* const row = p.colorBits + static_cast<size_t>(y) * p.colorPitch;
        float* zrow = nullptr;
        if (depthMode != FZ_None)
            zrow = reinterpret_cast<float*>(p.depthBits + static_cast<size_t>(y) * p.depthPitch);

        // The pixels' indices from the span's first: whole numbers, so adding N is exact.
        F fiFirst = V::Fadd(V::Fiota(), V::Fset(static_cast<float>(from)));
        for (int xb = x0 + from; xb < xEnd; xb += N, fiFirst = V::Fadd(fiFirst, stepN)) {
            const int n = xEnd - xb < N ? xEnd - xb : N;
            F fi = fiFirst;
            bool ordered = orderedFirst;
            if constexpr (kTwo) {
                if (xb >= split) {
                    cur = &other;
                    curStep = &stepB;
                    rs = &sharedB;
                    fi = V::Fadd(V::Fset(static_cast<float>(xb - split)), V::Fiota());
                    ordered = orderedSecond;
                } else if (xb + N > split && split < x1) {
                    ordered = false;
                    const I past = V::CmpGt32(V::Iiota(), V::Iset(split - xb - 1));
                    auto pick = [&](const Lins& a, const Lins& b) {
                        return Lins{V::FblendMask(past, b.z, a.z),   V::FblendMask(past, b.w, a.w),
                                    V::FblendMask(past, b.f, a.f),   V::FblendMask(past, b.u0, a.u0),
                                    V::FblendMask(past, b.v0, a.v0), V::FblendMask(past, b.u1, a.u1),
                                    V::FblendMask(past, b.v1, a.v1), V::FblendMask(past, b.b, a.b),
                                    V::FblendMask(past, b.g, a.g),   V::FblendMask(past, b.r, a.r),
                                    V::FblendMask(past, b.a, a.a)};
                    };
                    mixed = pick(first, other);
                    mixedStep = pick(stepA, stepB);
                    cur = &mixed;
                    curStep = &mixedStep;
                    sharedMixed = RowShared{V::FblendMask(past, sharedB.iw, sharedA.iw),
                                            V::Blend(past, sharedB.diffuse, sharedA.diffuse),
                                            V::Blend(past, sharedB.v0, sharedA.v0),
                                            V::Blend(past, sharedB.v1, sharedA.v1),
                                            V::Blend(past, sharedB.fog, sharedA.fog),
                                            {V::Izero(), V::Izero()},
                                            sharedA.unfogged && sharedB.unfogged};
                    if (flatColour)
                        sharedMixed.diffusePx = Unpack<V>(sharedMixed.diffuse);
                    rs = &sharedMixed;
                    fi =
                        V::FblendMask(past, V::Fadd(V::Fset(static_cast<float>(xb - split)), V::Fiota()), fi);
                }
            }
            // The lanes of the span; of those, the ones still drawn.
            const I tail = n == N ? V::Iones() : V::CmpGt32(V::Iset(n), V::Iiota());
            I live = tail;
            F z = zero, zbuf = zero;
            if (depthMode != FZ_None) {
                // Early depth test, before any texel is fetched.
                z = at(&Lins::z, fi);
                zbuf = n == N ? V::Fload(zrow + xb) : V::FloadPart(zrow + xb, tail);
                live = V::And(live, V::FcmpLe(z, zbuf));
                if (V::Mask(live) == 0)
                    continue;
            }
            F iw = rs->iw;
            if (!flatW) {
                const F w = at(&Lins::w, fi);
                iw = V::Fand(V::Fdiv(onef, w), V::AsF(V::FcmpNe(w, zero)));
            }
            const Texels<V> t0 = SampleBlock<V, !kWhite>(
                b0, texCoord(at(&Lins::u0, fi), iw, scaleU0, back0),
                flatV0 ? rs->v0 : texCoord(at(&Lins::v0, fi), iw, scaleV0, back0), live, ordered);
            if (s0.keyed) {
                live = V::AndNot(V::CmpEq32(V::template Srl32<24>(t0.AsPacked()), V::Izero()), live);
                if (V::Mask(live) == 0)
                    continue;
            }
            // The colour so far: packed in cp while kWhite leaves it untouched, else in c.
            Px<V> c;
            I cp = V::Izero();
            if constexpr (kWhite) {
                cp = p.stage0Alpha == 2 ? V::Or(t0.AsPacked(), opaque) : t0.AsPacked();
            } else {
                const Px<V> diffuse = flatColour ? rs->diffusePx : diffuseAt(fi);
                auto stage0 = [&](I t, I d) {
                    return V::Or(V::And(Mul8V<V>(t, d), keepProduct),
                                 V::Or(V::And(t, takeTexAlpha), V::And(d, takeDiffAlpha)));
                };
                const Px<V> t = t0.AsPx();
                c = {stage0(t.lo, diffuse.lo), stage0(t.hi, diffuse.hi)};
            }
            if constexpr (kStageCount == 2) {
                // Modulate alpha, add colour: texel + texel alpha * current, alpha kept.
                const Texels<V> tx1 = SampleBlock<V, true>(
                    b1, texCoord(at(&Lins::u1, fi), iw, scaleU1, back1),
                    flatV1 ? rs->v1 : texCoord(at(&Lins::v1, fi), iw, scaleV1, back1), live, ordered);
                if (s1.keyed) {
                    live = V::AndNot(V::CmpEq32(V::template Srl32<24>(tx1.AsPacked()), V::Izero()), live);
                    if (V::Mask(live) == 0)
                        continue;
                }
                const Px<V> t1 = tx1.AsPx();
                auto add = [&](I t, I cur) {
                    const I rgb = V::Min16(V::Add16(t, Mul8V<V>(V::BroadcastAlpha(t), cur)), max255);
                    return V::Or(V::AndNot(alphaLanes, rgb), V::And(cur, alphaLanes));
                };
                c = {add(t1.lo, c.lo), add(t1.hi, c.hi)};
            }
            if constexpr (!kWhite)
                cp = Pack<V>(c);
            if (alphaTest) {
                live = V::AndNot(V::CmpGt32(alphaRef, V::template Srl32<24>(cp)), live);
                if (V::Mask(live) == 0)
                    continue;
            }
            if constexpr (kFog) {
                const I k = rs->unfogged ? k255
                            : flatFog    ? rs->fog
                                         : V::Clamp255(V::Cvtt(V::Fadd(at(&Lins::f, fi), half)));
                if (!rs->unfogged && V::Mask(V::CmpEq32(k, k255)) != V::kAllLanes) {
                    const Px<V> kk = Spread<V>(k);
                    const Px<V> inv = {V::Sub16(max255, kk.lo), V::Sub16(max255, kk.hi)};
                    auto fog = [&](I cur, I kc, I ic, I fc) {
                        const I fogged = V::Add16(Mul8V<V>(cur, kc), Mul8V<V>(fc, ic));
                        return V::Or(V::AndNot(alphaLanes, fogged), V::And(cur, alphaLanes));
                    };
                    if constexpr (kWhite)
                        c = Unpack<V>(cp);
                    c = {fog(c.lo, kk.lo, inv.lo, fogColour.lo), fog(c.hi, kk.hi, inv.hi, fogColour.hi)};
                    cp = Pack<V>(c);
                }
            }
            uint8_t* const px = row + static_cast<size_t>(xb) * bpp;
            const bool whole = n == N && V::Mask(live) == V::kAllLanes;
            I dst = V::Izero();
            if (blendMode != FB_None || !whole) {
                if (x8888) {
                    dst = n == N ? V::Iload(px) : V::IloadPart(px, tail);
                } else if (n == N) {
                    dst = Widen16<V>(V::Load16(px), r565);
                } else {
                    std::memcpy(t16, px, static_cast<size_t>(2 * n));
                    dst = Widen16<V>(V::Load16(t16), r565);
                }
            }
            if (blendMode == FB_Add) {
                // Packed bytes add with unsigned saturation: min(c + d, 255) in each channel.
                cp = V::AddSat8(cp, dst);
            } else if (blendMode == FB_Alpha) {
                const Px<V> d = Unpack<V>(dst);
                c = Unpack<V>(cp);
                auto mix = [&](I s, I t) {
                    const I sa = V::BroadcastAlpha(s);
                    return V::Min16(V::Add16(Mul8V<V>(s, sa), Mul8V<V>(t, V::Sub16(max255, sa))), max255);
                };
                c = {mix(c.lo, d.lo), mix(c.hi, d.hi)};
                cp = Pack<V>(c);
            } else if (blendMode == FB_AlphaAdd || blendMode == FB_AlphaAddDest) {
                const bool byDestAlpha = blendMode == FB_AlphaAddDest;
                // A target without alpha reads as alpha 255 (alphaOr), whatever its fourth byte holds.
                const Px<V> d = Unpack<V>(byDestAlpha ? V::Or(dst, alphaOr) : dst);
                c = Unpack<V>(cp);
                auto add = [&](I s, I t) {
                    const I target = byDestAlpha ? Mul8V<V>(t, V::BroadcastAlpha(t)) : t;
                    return V::Min16(V::Add16(Mul8V<V>(s, V::BroadcastAlpha(s)), target), max255);
                };
                c = {add(c.lo, d.lo), add(c.hi, d.hi)};
                cp = Pack<V>(c);
            }
            const I out = whole ? V::Or(cp, alphaOr) : V::Blend(live, V::Or(cp, alphaOr), dst);
            if (x8888) {
                if (n == N)
                    V::Istore(px, out);
                else
                    V::IstorePart(px, tail, out);
            } else if (n == N) {
                const I pixels = Narrow16<V>(V::Or(cp, alphaOr), r565, p.targetAlpha);
                V::Store16(px, whole ? pixels : V::Blend(live, pixels, V::Load16(px)));
            } else {
                V::Store16(t16, Narrow16<V>(V::Or(cp, alphaOr), r565, p.targetAlpha));
                const int m = V::Mask(live);
                for (int i = 0; i < n; ++i)
                    if (m >> i & 1)
                        std::memcpy(px + 2 * i, &t16[i], 2);
            }
            if (depthMode == FZ_TestWrite) {
                const F zOut = V::FblendMask(live, z, zbuf);
                if (n == N)
                    V::Fstore(zrow + xb, zOut);
                else
                    V::FstorePart(zrow + xb, tail, zOut);
            }
        }
    }
    if (trimmed && g_rasterCounting.load(std::memory_order_relaxed)) [[unlikely]]
        CountTrimmed(p.loop, trimmed);
}

/// The spans of one triangle, or of a quad's two halves crossing from one's planes to the
/// other's at their split, in one pass a row: a single stage modulating by plain white takes the
/// loop that keeps the texel as it is.
template <class V, int kStageCount, bool kFog, int kBlend, int kDepth>
void BlockSpans(const Pipeline& p, const Plane& pl, const Plane* second, const Span* spans, int count) {
    if constexpr (kStageCount == 1) {
        auto white = [](const Plane& q) {
            bool w = true;
            for (int k : {A_R, A_G, A_B, A_A})
                w = w && q.dx[k] == 0.0f && q.dy[k] == 0.0f && q.a0[k] >= 254.5f;
            return w;
        };
        if (white(pl) && (!second || white(*second)))
            return second ? BlockSpansOf<V, kStageCount, kFog, true, true>(p, pl, second, spans, count, kBlend,
                                                                           kDepth)
                          : BlockSpansOf<V, kStageCount, kFog, true, false>(p, pl, nullptr, spans, count,
                                                                            kBlend, kDepth);
    }
    if (second)
        return BlockSpansOf<V, kStageCount, kFog, false, true>(p, pl, second, spans, count, kBlend, kDepth);
    BlockSpansOf<V, kStageCount, kFog, false, false>(p, pl, nullptr, spans, count, kBlend, kDepth);
}

template <class V, int kStageCount, bool kFog, int kBlend> void FillBlend(SpanFn (&t)[3]) {
    t[FZ_None] = &BlockSpans<V, kStageCount, kFog, kBlend, FZ_None>;
    t[FZ_Test] = &BlockSpans<V, kStageCount, kFog, kBlend, FZ_Test>;
    t[FZ_TestWrite] = &BlockSpans<V, kStageCount, kFog, kBlend, FZ_TestWrite>;
}

template <class V, int kStageCount, bool kFog> void FillFog(SpanFn (&t)[FB_Count][3]) {
    FillBlend<V, kStageCount, kFog, FB_None>(t[FB_None]);
    FillBlend<V, kStageCount, kFog, FB_Add>(t[FB_Add]);
    FillBlend<V, kStageCount, kFog, FB_Alpha>(t[FB_Alpha]);
    FillBlend<V, kStageCount, kFog, FB_AlphaAdd>(t[FB_AlphaAdd]);
    FillBlend<V, kStageCount, kFog, FB_AlphaAddDest>(t[FB_AlphaAddDest]);
}

/// The table of block loops of one register type.
template <class V> struct BlockTable {
    FastTable t{};
    BlockTable() {
        FillFog<V, 1, false>(t[0][0]);
        FillFog<V, 1, true>(t[0][1]);
        FillFog<V, 2, false>(t[1][0]);
        FillFog<V, 2, true>(t[1][1]);
    }
};

} // namespace
} // namespace plat::gfx::soft
