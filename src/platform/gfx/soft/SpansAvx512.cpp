// The block span loops on AVX-512 (this file alone is compiled for it: F, BW and DQ).
#include "platform/gfx/soft/Raster.h"

#if defined(VEL_FAST_SPANS) && (defined(__x86_64__) || defined(__i386__))
// GCC 12's AVX-512 intrinsics start from undefined registers, which it then warns of (clang
// neither warns nor knows the second group).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "platform/gfx/soft/SimdAvx512.h"
#include "platform/gfx/soft/SpanBlock.h"

namespace plat::gfx::soft {
const FastTable* SpansAvx512() {
    static const BlockTable<VAvx512> table;
    return &table.t;
}
} // namespace plat::gfx::soft
#else
namespace plat::gfx::soft {
const FastTable* SpansAvx512() { return nullptr; }
} // namespace plat::gfx::soft
#endif
