#pragma once
/// What the device tests draw with: the transformed-and-lit vertex of one texture set, and enum
/// values as the device's state words.
#include <cstdint>

namespace gfx_tests {

struct TlVertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};

template <class E> uint32_t Bits(E e) { return static_cast<uint32_t>(e); }

} // namespace gfx_tests
