// The block span loops on SSE4.1 (this file alone is compiled for it).
#include "platform/gfx/soft/Raster.h"

#if defined(VEL_FAST_SPANS) && (defined(__x86_64__) || defined(__i386__))
#include "platform/gfx/soft/SimdSse.h"
#include "platform/gfx/soft/SpanBlock.h"

namespace plat::gfx::soft {
const FastTable* SpansSse41() {
    static const BlockTable<VSse> table;
    return &table.t;
}
} // namespace plat::gfx::soft
#else
namespace plat::gfx::soft {
const FastTable* SpansSse41() { return nullptr; }
} // namespace plat::gfx::soft
#endif
