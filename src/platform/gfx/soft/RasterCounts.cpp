// Counts of what the software device draws: triangles by their fate and pixels by span loop,
// with the pixels already hidden behind the depth buffer and those of transparent texels.
#include "platform/gfx/RasterCounts.h"
#include "platform/gfx/GfxPending.h"
#include "platform/gfx/soft/Raster.h"

#include <algorithm>
#include <array>

namespace plat::gfx::soft {
namespace {

// Tallies that drawing code adds to and one reader drains. CountSpans picks the slot of the loop
// in use and has CountRun repeat, for each span, the depth comparison and first-stage sampling
// without writing a pixel; the other Count functions just add to a tally. TakeRasterCounts
// finishes queued draws, then swaps each tally for zero, so a report covers what was added since
// the one before.
struct LoopCounts {
    std::atomic<uint64_t> triangles{0}, spans{0}, pixels{0}, hidden{0}, transparent{0}, trimmed{0};
};
// Indexed by LoopIndex, with the general loop last: 2 * 2 * 5 * 3 = 60 specialised loops, so its
// slot is 60.
std::array<LoopCounts, kGeneralLoop + 1> g_loops;
// Indexed by TriangleFate, so the size must follow its enumerators.
std::array<std::atomic<uint64_t>, 4> g_fates;
std::atomic<uint64_t> g_reached{0}, g_cleared{0};

void Add(std::atomic<uint64_t>& c, uint64_t n) { c.fetch_add(n, std::memory_order_relaxed); }
// Reading and zeroing are one exchange, so an Add from another thread falls into this report or
// the next and is not lost between them.
uint64_t Take(std::atomic<uint64_t>& c) { return c.exchange(0, std::memory_order_relaxed); }

std::string LoopName(int loop) {
    if (loop == kGeneralLoop)
        return "general";
    // Both name tables follow the enumerator order of FastBlend and FastDepth.
    static constexpr const char* kBlend[FB_Count] = {"opaque", "add", "alpha", "alpha-add", "alpha-add-dest"};
    static constexpr const char* kDepth[3] = {"no depth", "depth test", "depth test+write"};
    // Undoes LoopIndex, where depth varies fastest. Loop 38 gives depth 38 % 3 = 2, blend 12 % 5 =
    // 2, fog 2 % 2 = 0 and stages 2 / 2 + 1 = 2: "2 stages, alpha, depth test+write".
    const int depth = loop % 3, blend = loop / 3 % FB_Count, fog = loop / 3 / FB_Count % 2,
              stages = loop / 3 / FB_Count / 2 + 1;
    return std::to_string(stages) + (stages == 1 ? " stage, " : " stages, ") + (fog ? "fog, " : "") +
           kBlend[blend] + ", " + kDepth[depth];
}

/// Counts one span of one plane: hidden pixels read the depth buffer with the loops' own depth
/// sum; transparent ones sample the first stage as the general loop does.
void CountRun(const Pipeline& p, const Plane& pl, int y, int x0, int x1, int left, int right, LoopCounts& c) {
    const float fx0 = static_cast<float>(x0) - pl.x0, fy = static_cast<float>(y) - pl.y0;
    auto at = [&](int k) { return pl.a0[k] + pl.dx[k] * fx0 + pl.dy[k] * fy; };
    const float z = at(A_Z), w = at(A_W), u0 = at(A_U0), v0 = at(A_V0), u1 = at(A_U1), v1 = at(A_V1);
    const float* zp =
        p.zTest && y < p.depthH
            ? reinterpret_cast<const float*>(p.depthBits + static_cast<size_t>(y) * p.depthPitch)
            : nullptr;
    const Sampler& sm = p.samplers[0];
    // Without keying or an alpha test no texel is sampled, so a draw that merely blends reports no
    // transparent pixels.
    const bool transparency = p.stageCount > 0 && p.hasTexture[0] && (sm.keyed || p.alphaTest);
    uint64_t hidden = 0, transparent = 0;
    for (int x = std::max(x0, left); x < std::min(x1, right); ++x) {
        // Counted from x0 even when left cuts the span, so a tile's pixels get the same depth and
        // texture coordinates as in the whole span.
        const float i = static_cast<float>(x - x0);
        // Columns past the depth buffer's width count as visible. A hidden pixel skips the
        // sampling below, so it is never counted as transparent too.
        if (zp && x < p.depthW && !Compare(p.zFunc, z + pl.dx[A_Z] * i, zp[x])) {
            ++hidden;
            continue;
        }
        if (!transparency)
            continue;
        // A zero w gives coordinates of 0 instead of a division by zero.
        const float wi = w + pl.dx[A_W] * i, inv = wi != 0.0f ? 1.0f / wi : 0.0f;
        const float u = (sm.coordSet ? u1 + pl.dx[A_U1] * i : u0 + pl.dx[A_U0] * i) * inv;
        const float v = (sm.coordSet ? v1 + pl.dx[A_V1] * i : v0 + pl.dx[A_V0] * i) * inv;
        const uint32_t texel = SampleMip(sm, u, v, pl.minify[0], pl.mipLevel[0], pl.mipWeight[0]);
        if ((texel >> 24) == 0)
            ++transparent;
    }
    // Summed locally first, which keeps atomic operations out of the pixel loop.
    Add(c.hidden, hidden);
    Add(c.transparent, transparent);
}

} // namespace

void CountTriangle(TriangleFate fate) { Add(g_fates[static_cast<size_t>(fate)], 1); }

void CountReach(int loop, bool reached) {
    Add(g_loops[static_cast<size_t>(loop)].triangles, 1);
    if (reached)
        Add(g_reached, 1);
}

void CountClear(uint64_t pixels) { Add(g_cleared, pixels); }

void CountTrimmed(int loop, uint64_t pixels) { Add(g_loops[static_cast<size_t>(loop)].trimmed, pixels); }

void CountSpans(const Pipeline& p, bool fast, const Plane& pl, const Plane* second, const Span* spans,
                int count) {
    LoopCounts& c = g_loops[static_cast<size_t>(fast ? p.loop : kGeneralLoop)];
    uint64_t pixels = 0;
    for (int i = 0; i < count; ++i) {
        const Span& s = spans[i];
        // Held at 0 before the cast, since a span outside the columns comes out negative: 10 to 20
        // against 32 to 64 gives 20 - 32 = -12.
        pixels += static_cast<uint64_t>(std::max(std::min(s.x1, s.right) - std::max(s.x0, s.left), 0));
        // Without a second plane split equals x1, so this run covers the whole span.
        CountRun(p, pl, s.y, s.x0, s.split, s.left, s.right, c);
        if (second && s.split < s.x1)
            CountRun(p, *second, s.y, s.split, s.x1, s.left, s.right, c);
    }
    Add(c.spans, static_cast<uint64_t>(count));
    Add(c.pixels, pixels);
}

} // namespace plat::gfx::soft

namespace plat::gfx {

void SetRasterCounting(bool on) {
    // Drains under the old setting: queued draws finish before the flag changes, and the discarded
    // result leaves the tallies at zero.
    TakeRasterCounts();
    soft::g_rasterCounting.store(on, std::memory_order_relaxed);
}

RasterCounts TakeRasterCounts() {
    // The counts of everything queued so far: threads drawing a scene still count its pixels.
    detail::FinishPendingDraws();
    using soft::Take;
    RasterCounts r;
    r.degenerate = Take(soft::g_fates[static_cast<size_t>(soft::TriangleFate::Degenerate)]);
    r.backFacing = Take(soft::g_fates[static_cast<size_t>(soft::TriangleFate::BackFacing)]);
    r.offscreen = Take(soft::g_fates[static_cast<size_t>(soft::TriangleFate::Offscreen)]);
    r.setUp = Take(soft::g_fates[static_cast<size_t>(soft::TriangleFate::SetUp)]);
    r.triangles = r.degenerate + r.backFacing + r.offscreen + r.setUp;
    r.reachPixel = Take(soft::g_reached);
    r.clearedPixels = Take(soft::g_cleared);
    for (int i = 0; i <= soft::kGeneralLoop; ++i) {
        soft::LoopCounts& c = soft::g_loops[static_cast<size_t>(i)];
        RasterCounts::Loop l{soft::LoopName(i), Take(c.triangles),   Take(c.spans),  Take(c.pixels),
                             Take(c.hidden),    Take(c.transparent), Take(c.trimmed)};
        // The slot is already drained here, so a loop left out of the report starts again from
        // zero as well.
        if (l.triangles || l.pixels)
            r.loops.push_back(std::move(l));
    }
    return r;
}

} // namespace plat::gfx
