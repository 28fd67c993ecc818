// The block span loops on AVX2 (this file alone is compiled for it).
#include "platform/gfx/soft/Raster.h"

#if defined(VEL_FAST_SPANS) && (defined(__x86_64__) || defined(__i386__))
#include "platform/gfx/soft/SimdAvx2.h"
#include "platform/gfx/soft/SpanBlock.h"

namespace plat::gfx::soft {
const FastTable* SpansAvx2() {
    static const BlockTable<VAvx2> table;
    return &table.t;
}
} // namespace plat::gfx::soft
#else
namespace plat::gfx::soft {
const FastTable* SpansAvx2() { return nullptr; }
} // namespace plat::gfx::soft
#endif
