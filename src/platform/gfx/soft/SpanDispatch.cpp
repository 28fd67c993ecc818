// Which specialised span loops the software device uses: the widest instruction set the machine
// has among those this build compiled, found once at run time (never assumed at build time).
#include "platform/gfx/soft/Raster.h"

#include <atomic>

namespace plat::gfx {

namespace soft {
namespace {

SpanIsa Best() {
    static const SpanIsa best = [] {
        SpanIsa b = SpanIsa::General;
        for (SpanIsa isa : AvailableSpanIsas())
            b = isa;
        return b;
    }();
    return best;
}

/// -1: the best; otherwise a SpanIsa a test forced.
std::atomic<int> g_forced{-1};

} // namespace

const FastTable* SpecialisedSpans() {
    switch (CurrentSpanIsa()) {
    case SpanIsa::Sse2:
        return SpansSse2();
    case SpanIsa::Sse41:
        return SpansSse41();
    case SpanIsa::Avx2:
        return SpansAvx2();
    case SpanIsa::Avx512:
        return SpansAvx512();
    default:
        return nullptr;
    }
}

} // namespace soft

std::vector<SpanIsa> AvailableSpanIsas() {
    std::vector<SpanIsa> isas{SpanIsa::General};
#if defined(VEL_FAST_SPANS) && (defined(__x86_64__) || defined(__i386__))
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse2"))
        isas.push_back(SpanIsa::Sse2);
    if (__builtin_cpu_supports("sse4.1"))
        isas.push_back(SpanIsa::Sse41);
    if (__builtin_cpu_supports("avx2"))
        isas.push_back(SpanIsa::Avx2);
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512dq"))
        isas.push_back(SpanIsa::Avx512);
#endif
    return isas;
}

SpanIsa CurrentSpanIsa() {
    const int forced = soft::g_forced.load(std::memory_order_relaxed);
    return forced < 0 ? soft::Best() : static_cast<SpanIsa>(forced);
}

void SetSpanIsaForTests(SpanIsa isa) {
    soft::g_forced.store(static_cast<int>(isa), std::memory_order_relaxed);
}

void SetSpecialisedSpansForTests(bool on) {
    soft::g_forced.store(on ? -1 : static_cast<int>(SpanIsa::General), std::memory_order_relaxed);
}

const char* SpanIsaName(SpanIsa isa) {
    switch (isa) {
    case SpanIsa::Sse2:
        return "SSE2";
    case SpanIsa::Sse41:
        return "SSE4.1";
    case SpanIsa::Avx2:
        return "AVX2";
    case SpanIsa::Avx512:
        return "AVX-512";
    default:
        return "general";
    }
}

} // namespace plat::gfx
