#pragma once
/// What the software rasteriser's set-up hands its span loops: a draw's states (the pipeline),
/// a triangle's attribute planes, and the texel and pixel arithmetic every loop shares.
/// Everything here is inline with internal linkage: the span loops built for other instruction
/// sets include it too, and none of their copies may stand in for another's.
#include "platform/gfx/Gfx.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>

namespace plat::gfx::soft {

inline constexpr int kStages = 8;

struct Color {
    int r, g, b, a;
};

static inline Color FromARGB(uint32_t c) {
    return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF),
            static_cast<int>(c >> 24)};
}
static inline uint32_t ToARGB(const Color& c) {
    return static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(c.r) << 16 |
           static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b);
}
static inline int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
/// a * b / 255, rounded.
static inline int Mul8(int a, int b) {
    int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

/// A vertex as the rasteriser sees it.
struct Vert {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u[2], v[2];
};

enum Attr { A_Z, A_W, A_U0, A_V0, A_U1, A_V1, A_R, A_G, A_B, A_A, A_F, A_Count };

enum class TargetKind { R565, R555, X8888, Other };

/// Mip levels a sampler reads beside the texture itself.
inline constexpr int kMaxMipLevels = 12;

struct Sampler {
    const uint32_t* texels = nullptr;
    /// Per texel row, its first and last texel whose alpha is not 0 (GfxDecoded.h; nullptr: not
    /// known).
    const int32_t* alphaRows = nullptr;
    int width = 0, height = 0;
    bool keyed = false;
    Filter magFilter = Filter::Linear, minFilter = Filter::Linear;
    Address addressU = Address::Wrap, addressV = Address::Wrap;
    uint32_t border = 0;
    int coordSet = 0;
    Filter mipFilter = Filter::None;
    /// The attached mip levels (level i + 1 in slot i) while the mip filter is on.
    int mipCount = 0;
    const uint32_t* mipTexels[kMaxMipLevels] = {};
    int mipWidth[kMaxMipLevels] = {}, mipHeight[kMaxMipLevels] = {};
};

struct StageSetup {
    TexOp colorOp, alphaOp;
    uint32_t colorArg1, colorArg2, alphaArg1, alphaArg2;
};

struct Plane {
    float a0[A_Count], dx[A_Count], dy[A_Count];
    float x0, y0;
    bool minify[2] = {false, false};
    /// Each stage's mip level, and the weight (in 256ths) of the next level mixed in.
    int mipLevel[2] = {0, 0}, mipWeight[2] = {0, 0};
};

/// A triangle ready for scan conversion.
struct Tri {
    Plane pl;
    Vert top, mid, bot;
    int yStart, yEnd;
    uint32_t pipe; ///< its draw's pipeline, while queued
    /// The next triangle shares an edge with this one (the two halves of a quad): their pixels on
    /// a row are one span, on this triangle's planes where the two share them, else on each
    /// one's own.
    enum Pairing : uint8_t { Alone, OnePlane, TwoPlanes };
    Pairing pairNext = Alone;
};

struct Pipeline;
/// The pixels x0 to x1 (exclusive) of row y; with a second triangle's planes, those from split
/// on take the second's planes and the others the first's (split is x1 otherwise). Only those
/// from left to right (exclusive), a screen tile's columns, are drawn; each keeps its index
/// from its plane's first pixel, so a span cut by tiles gives the pixels it gives whole.
struct Span {
    int y, x0, x1, split;
    int left, right;
};
/// A specialised span loop: draws spans of one triangle, or of two meeting on each row.
using SpanFn = void (*)(const Pipeline&, const Plane& first, const Plane* second, const Span* spans,
                        int count);

/// Blending of the specialised span loops.
/// FB_AlphaAdd: the source times its alpha added to the target (effects); FB_AlphaAddDest: the
/// same added to the target times the target's alpha.
enum FastBlend { FB_None, FB_Add, FB_Alpha, FB_AlphaAdd, FB_AlphaAddDest, FB_Count };
/// Depth handling of the specialised span loops (the test is always less-or-equal).
enum FastDepth { FZ_None, FZ_Test, FZ_TestWrite };

struct Pipeline {
    int stageCount = 0;
    StageSetup stages[2];
    Sampler samplers[2];
    bool hasTexture[2] = {false, false};
    bool zTest = false, zWrite = false;
    Cmp zFunc = Cmp::LessEqual;
    bool alphaTest = false;
    Cmp alphaFunc = Cmp::Always;
    int alphaRef = 0;
    bool blend = false;
    Blend src = Blend::One, dst = Blend::Zero;
    bool colorKey = false;
    int fastAlpha = -1; ///< single modulating stage: 0 modulate, 1 texture, 2 diffuse alpha
    bool fog = false;
    Color fogColor{0, 0, 0, 0};
    bool perspective = true;
    TargetKind target = TargetKind::Other;
    Cull cull = Cull::None;
    uint8_t* colorBits = nullptr;
    int colorPitch = 0;
    uint8_t* depthBits = nullptr;
    int depthPitch = 0, depthW = 0, depthH = 0;
    Rect clip;
    /// The span loop specialised for this draw's states; none: the general loop.
    SpanFn fast = nullptr;
    int stage0Alpha = 0;      ///< as fastAlpha, for the specialised loops
    int alphaAtLeast = 0;     ///< the alpha test as "alpha >= this" (0 passes everything)
    uint32_t alphaOr = 0;     ///< set in every written pixel of a target without alpha
    bool targetAlpha = false; ///< the target keeps an alpha channel
    int loop = 0;             ///< which loop `fast` is, for the counts (LoopIndex)
    /// A pixel whose first-stage texels all have alpha 0 leaves the target and the depth buffer
    /// as they are, so the specialised loops may leave it out.
    bool skipTransparent = false;
};

/// Depth and alpha tests share one comparison, on floats (depth) or integers (alpha).
template <class T> static inline bool Compare(Cmp f, T a, T b) {
    switch (f) {
    case Cmp::Never:
        return false;
    case Cmp::Less:
        return a < b;
    case Cmp::Equal:
        return a == b;
    case Cmp::LessEqual:
        return a <= b;
    case Cmp::Greater:
        return a > b;
    case Cmp::NotEqual:
        return a != b;
    case Cmp::GreaterEqual:
        return a >= b;
    default:
        return true;
    }
}

static inline int AddressCoord(int i, int size, Address mode, bool& outside) {
    switch (mode) {
    case Address::Wrap:
        i %= size;
        return i < 0 ? i + size : i;
    case Address::Mirror: {
        int period = 2 * size;
        int m = i % period;
        if (m < 0)
            m += period;
        return m < size ? m : period - 1 - m;
    }
    case Address::Border:
        if (i < 0 || i >= size) {
            outside = true;
            return 0;
        }
        return i;
    default:
        return i < 0 ? 0 : (i >= size ? size - 1 : i);
    }
}

static inline uint32_t Texel(const Sampler& s, int x, int y) {
    bool outside = false;
    int tx = AddressCoord(x, s.width, s.addressU, outside);
    int ty = AddressCoord(y, s.height, s.addressV, outside);
    if (outside)
        return s.border;
    return s.texels[static_cast<size_t>(ty) * s.width + tx];
}

/// Rounds to the nearest whole number, halves away from zero.
static inline int Round(float x) { return static_cast<int>(x >= 0.0f ? x + 0.5f : x - 0.5f); }

static inline uint32_t Bilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, int fx, int fy) {
    const int w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
    // Two channels at a time: red and blue, then alpha and green, each in 16-bit lanes.
    auto mix = [&](uint32_t mask, int shift) {
        const uint64_t a = ((t00 >> shift) & mask), b = ((t10 >> shift) & mask), c = ((t01 >> shift) & mask),
                       d = ((t11 >> shift) & mask);
        const uint64_t lo =
            ((a & 0xFF) * w00 + (b & 0xFF) * w10 + (c & 0xFF) * w01 + (d & 0xFF) * w11 + 32768) >> 16;
        const uint64_t hi =
            ((a >> 16) * w00 + (b >> 16) * w10 + (c >> 16) * w01 + (d >> 16) * w11 + 32768) >> 16;
        return static_cast<uint32_t>((lo | hi << 16) << shift);
    };
    return mix(0x00FF00FF, 0) | mix(0x00FF00FF, 8);
}

static inline uint32_t Sample(const Sampler& s, float u, float v, bool minify) {
    // Texel centres lie on half coordinates; positions are rounded to 1/256 texel.
    const Filter f = minify ? s.minFilter : s.magFilter;
    if (f == Filter::Linear) {
        const int su = Round(u * static_cast<float>(s.width) * 256.0f) - 128;
        const int sv = Round(v * static_cast<float>(s.height) * 256.0f) - 128;
        const int ix = su >> 8, iy = sv >> 8;
        const int fx = su & 255, fy = sv & 255;
        if (ix >= 0 && iy >= 0 && ix + 1 < s.width && iy + 1 < s.height) {
            const uint32_t* row = s.texels + static_cast<size_t>(iy) * s.width + ix;
            if ((fx | fy) == 0)
                return row[0];
            return Bilinear(row[0], row[1], row[s.width], row[s.width + 1], fx, fy);
        }
        const uint32_t t00 = Texel(s, ix, iy);
        if ((fx | fy) == 0)
            return t00;
        return Bilinear(t00, Texel(s, ix + 1, iy), Texel(s, ix, iy + 1), Texel(s, ix + 1, iy + 1), fx, fy);
    }
    const int su = Round(u * static_cast<float>(s.width) * 256.0f);
    const int sv = Round(v * static_cast<float>(s.height) * 256.0f);
    return Texel(s, su >> 8, sv >> 8);
}

/// One mip level of a sampler as a sampler of its own (level 0: the texture itself).
static inline Sampler MipLevel(const Sampler& s, int level) {
    Sampler l = s;
    if (level > 0) {
        l.texels = s.mipTexels[level - 1];
        l.width = s.mipWidth[level - 1];
        l.height = s.mipHeight[level - 1];
    }
    return l;
}

/// A sample from the triangle's mip level, mixed with the next level by its weight.
static inline uint32_t SampleMip(const Sampler& s, float u, float v, bool minify, int level, int weight) {
    if (level == 0 && weight == 0)
        return Sample(s, u, v, minify);
    const uint32_t a = Sample(MipLevel(s, level), u, v, minify);
    if (weight == 0)
        return a;
    const uint32_t b = Sample(MipLevel(s, level + 1), u, v, minify);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * static_cast<uint32_t>(256 - weight) + cb * static_cast<uint32_t>(weight) + 128) >> 8)
               << shift;
    }
    return out;
}

static inline Blend DestOf(Blend src, Blend dst) {
    // The "both" source factors also fix the destination factor.
    if (src == Blend::BothSrcAlpha)
        return Blend::InvSrcAlpha;
    if (src == Blend::BothInvSrcAlpha)
        return Blend::SrcAlpha;
    return dst;
}

/// The general loop: every state the device has; of the pixels x0 to x1, those from left to
/// right (see Span).
void GeneralSpan(const Pipeline& p, const Plane& pl, int y, int x0, int x1, int left = INT_MIN,
                 int right = INT_MAX);
/// Spans of one triangle (or two, see Span) through the draw's specialised loop where it has one,
/// else the general.
void DrawSpans(const Pipeline& p, const Plane& pl, const Plane* second, const Span* spans, int count);

/// The specialised loops by stage count (1, 2), fog, FastBlend and FastDepth.
using FastTable = SpanFn[2][2][FB_Count][3];
/// The specialised loops of the instruction set in use; nullptr when there are none.
const FastTable* SpecialisedSpans();
/// The block loops of each instruction set; nullptr where the build has none. Call only those
/// the machine runs (AvailableSpanIsas).
const FastTable* SpansSse2();
const FastTable* SpansSse41();
const FastTable* SpansAvx2();
const FastTable* SpansAvx512();

/// Counting (RasterCounts): the loops of FastTable by their indices, then the general loop.
inline constexpr int kFastLoops = 2 * 2 * FB_Count * 3, kGeneralLoop = kFastLoops;
static inline int LoopIndex(int stages, bool fog, FastBlend blend, FastDepth depth) {
    return (((stages - 1) * 2 + (fog ? 1 : 0)) * FB_Count + blend) * 3 + depth;
}
inline std::atomic<bool> g_rasterCounting{false};
enum class TriangleFate { Degenerate, BackFacing, Offscreen, SetUp };
void CountTriangle(TriangleFate fate);
/// A set-up triangle of a draw on the given loop, and whether a pixel centre lies inside it.
void CountReach(int loop, bool reached);
void CountClear(uint64_t pixels);
/// Spans about to be drawn (before they change the depth buffer).
void CountSpans(const Pipeline& p, bool fast, const Plane& pl, const Plane* second, const Span* spans,
                int count);
/// Pixels of spans a specialised loop left out as transparent (Pipeline::skipTransparent).
void CountTrimmed(int loop, uint64_t pixels);

} // namespace plat::gfx::soft
