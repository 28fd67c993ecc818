// The block span loops on SSE2 (part of every x86-64).
#include "platform/gfx/soft/Raster.h"

#if defined(VEL_FAST_SPANS) && (defined(__x86_64__) || defined(__i386__))
#include "platform/gfx/soft/SimdSse.h"
#include "platform/gfx/soft/SpanBlock.h"

namespace plat::gfx::soft {
const FastTable* SpansSse2() {
    static const BlockTable<VSse> table;
    return &table.t;
}
} // namespace plat::gfx::soft
#else
namespace plat::gfx::soft {
const FastTable* SpansSse2() { return nullptr; }
} // namespace plat::gfx::soft
#endif
