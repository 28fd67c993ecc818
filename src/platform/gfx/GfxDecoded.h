#pragma once
/// What a surface's decoded copy (Surface::DecodedARGB) carries after its texels, for the
/// rasteriser: where each row has alpha.
#include "platform/gfx/Gfx.h"

#include <cstdint>

namespace plat::gfx::detail {

/// Two numbers a row of DecodedARGB(keyed): its first and last texel whose alpha is not 0
/// (first > last in a row that has none); as current as the texels.
inline const int32_t* DecodedAlphaRows(const Surface& s, bool keyed) {
    return reinterpret_cast<const int32_t*>(s.DecodedARGB(keyed) +
                                            static_cast<size_t>(s.Width()) * static_cast<size_t>(s.Height()));
}

} // namespace plat::gfx::detail
