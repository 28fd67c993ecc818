#pragma once
// The pictures of the demo world, drawn in code from seeded noise: ground textures that repeat
// without a seam (grass, a dirt path, cobbles, sand, the wet sand at the water's edge) and the
// textures of the town's models (plaster with timber, roof tiles, planks, a door, a window, stone,
// leaves, bark and the inn's sign). Every picture is a function of its seed only, so the folder
// has the same bytes on every run.
#include "PixelFont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace mkclient::art {

/// A pseudo-random value of a lattice point, 0 to 1.
inline float Lattice(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

/// Smooth noise over a lattice of `period` points a side that wraps, so a picture made of it
/// repeats without a seam.
inline float Noise(float x, float y, int period, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    auto at = [&](int ix, int iy) {
        return Lattice(((ix % period) + period) % period, ((iy % period) + period) % period, seed);
    };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

/// Noise of several octaves over a picture of `side` pixels: `cells` lattice cells a side at the
/// coarsest octave, each further octave twice as fine and half as strong. 0 to 1.
inline float Fbm(int px, int py, int side, int cells, int octaves, uint32_t seed) {
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        const int n = cells << o;
        sum += weight *
               Noise(static_cast<float>(px) * n / side, static_cast<float>(py) * n / side, n, seed + o * 97u);
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

/// A colour scaled by `k` (clamped).
inline uint32_t Shade(uint32_t rgb, float k) {
    auto ch = [&](int s) {
        const float v = static_cast<float>((rgb >> s) & 0xFF) * k;
        return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f)) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

/// The blend of two colours, t from 0 (a) to 1 (b).
inline uint32_t Mix(uint32_t a, uint32_t b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto ch = [&](int s) {
        const float v =
            static_cast<float>((a >> s) & 0xFF) * (1 - t) + static_cast<float>((b >> s) & 0xFF) * t;
        return static_cast<uint32_t>(v + 0.5f) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

using Pixels = std::vector<uint32_t>;

template <class F> Pixels Draw(int side, F f) {
    Pixels px(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            px[static_cast<size_t>(y) * side + x] = f(x, y);
    return px;
}

/// Short grass: two greens by large patches, blades of light and dark by fine noise.
inline Pixels Grass(int side) {
    return Draw(side, [side](int x, int y) {
        const float patch = Fbm(x, y, side, 4, 3, 11);
        const float blade = Lattice(x, y, 12);
        uint32_t c = Mix(0x3F7A30, 0x6A9A3C, patch);
        return Shade(c, 0.82f + 0.3f * blade);
    });
}

/// Trodden earth with small stones.
inline Pixels Dirt(int side) {
    return Draw(side, [side](int x, int y) {
        const float n = Fbm(x, y, side, 4, 4, 21);
        uint32_t c = Mix(0x7A5A38, 0xA6825A, n);
        if (Lattice(x / 2, y / 2, 22) > 0.985f)
            c = 0x9C948A;
        return Shade(c, 0.9f + 0.15f * Lattice(x, y, 23));
    });
}

/// Rounded paving stones in dark joints: each pixel takes the nearest of jittered centres, one per
/// 16-pixel square, and darkens near the border to the second nearest.
inline Pixels Cobbles(int side) {
    const int cell = 16, n = side / cell;
    return Draw(side, [=](int x, int y) {
        float best = 1e9f, second = 1e9f;
        int bestId = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int cx = x / cell + dx, cy = y / cell + dy;
                const int wx = (cx + n) % n, wy = (cy + n) % n;
                const float jx = (static_cast<float>(cx) + 0.2f + 0.6f * Lattice(wx, wy, 31)) * cell;
                const float jy = (static_cast<float>(cy) + 0.2f + 0.6f * Lattice(wx, wy, 32)) * cell;
                const float d = std::hypot(jx - static_cast<float>(x), jy - static_cast<float>(y));
                if (d < best) {
                    second = best;
                    best = d;
                    bestId = wy * n + wx;
                } else if (d < second) {
                    second = d;
                }
            }
        const float edge = second - best;
        const float tone = Lattice(bestId, 0, 33);
        uint32_t stone = Mix(0x8C8478, 0xB4AC9C, tone);
        stone = Shade(stone, 0.92f + 0.12f * Lattice(x, y, 34) - 0.004f * best);
        return edge < 2.0f ? 0x4A443C : edge < 3.5f ? Shade(stone, 0.75f) : stone;
    });
}

/// Fine pale sand.
inline Pixels Sand(int side) {
    return Draw(side, [side](int x, int y) {
        const float n = Fbm(x, y, side, 4, 3, 41);
        return Shade(Mix(0xC8B282, 0xDCCA9A, n), 0.93f + 0.1f * Lattice(x, y, 42));
    });
}

/// The wet sand along the water, darker, with the lines the waves leave.
inline Pixels Shore(int side) {
    return Draw(side, [side](int x, int y) {
        const float n = Fbm(x, y, side, 4, 3, 51);
        const float wave = std::sin((static_cast<float>(y) + 6.0f * n) * 6.2831853f * 4.0f / side);
        uint32_t c = Mix(0x8E7A58, 0xB09A70, n);
        if (wave > 0.93f)
            c = Mix(c, 0xE4DCC8, 0.5f);
        return Shade(c, 0.94f + 0.08f * Lattice(x, y, 52));
    });
}

/// Plaster between dark timber: posts at the sides, a beam at the top and bottom of the picture.
inline Pixels Plaster(int side) {
    return Draw(side, [side](int x, int y) {
        const int beam = side / 10;
        if (x < beam || x >= side - beam || y < beam || y >= side - beam)
            return Shade(0x5A3C22, 0.85f + 0.2f * Fbm(x, y / 8, side, 4, 2, 61));
        return Shade(0xE8DCC0, 0.9f + 0.1f * Fbm(x, y, side, 8, 3, 62));
    });
}

/// Rows of overlapping roof tiles, each row's lower edge in shadow.
inline Pixels RoofTiles(int side, uint32_t rgb, uint32_t seed) {
    return Draw(side, [=](int x, int y) {
        const int row = y / 8, offset = row % 2 ? 4 : 0;
        const int col = (x + offset) / 8;
        const float tone = Lattice(col % (side / 8), row, seed);
        float k = 0.8f + 0.3f * tone;
        if (y % 8 >= 6)
            k *= 0.6f;
        if ((x + offset) % 8 == 0)
            k *= 0.75f;
        return Shade(rgb, k);
    });
}

/// Vertical planks with their joints and grain.
inline Pixels Planks(int side, uint32_t rgb, uint32_t seed) {
    return Draw(side, [=](int x, int y) {
        const int plank = x / 8;
        const float grain = Noise(static_cast<float>(x) * 0.5f, static_cast<float>(y) * 0.06f, 64, seed);
        float k = 0.8f + 0.25f * grain + 0.1f * Lattice(plank, 0, seed + 1);
        if (x % 8 == 0)
            k = 0.45f;
        return Shade(rgb, k);
    });
}

/// A door: planks in a dark frame with an iron ring.
inline Pixels Door(int side) {
    Pixels px = Planks(side, 0x6A4426, 71);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool frame = x < 4 || x >= side - 4 || y < 4;
            const int dx = x - side * 3 / 4, dy = y - side / 2;
            const int d2 = dx * dx + dy * dy;
            if (frame)
                px[static_cast<size_t>(y) * side + x] = 0x3A2414;
            else if (d2 >= 6 && d2 <= 12)
                px[static_cast<size_t>(y) * side + x] = 0x303030;
        }
    return px;
}

/// A window of four panes in a wooden frame, the glass lighter at the top.
inline Pixels Window(int side) {
    return Draw(side, [side](int x, int y) {
        const int f = side / 8;
        if (x < f || x >= side - f || y < f || y >= side - f || std::abs(x - side / 2) < f / 2 + 1 ||
            std::abs(y - side / 2) < f / 2 + 1)
            return 0x4A3018u;
        return Mix(0x9CC0D8, 0x304A68, static_cast<float>(y) / side);
    });
}

/// Grey field stones in mortar, laid in courses.
inline Pixels Stone(int side) {
    return Draw(side, [side](int x, int y) {
        const int course = y / 10, offset = course % 2 ? 7 : 0;
        const int block = (x + offset) / 14;
        if (y % 10 == 0 || (x + offset) % 14 == 0)
            return 0x5A5650u;
        const float tone = Lattice(block % (side / 14 + 1), course, 81);
        return Shade(Mix(0x8A8680, 0xA8A296, tone), 0.9f + 0.15f * Fbm(x, y, side, 8, 2, 82));
    });
}

/// Leaves: clumps of greens, lighter where the clumps catch the light.
inline Pixels Leaves(int side, uint32_t dark, uint32_t light, uint32_t seed) {
    return Draw(side, [=](int x, int y) {
        const float clump = Fbm(x, y, side, 8, 3, seed);
        const float speck = Lattice(x, y, seed + 5);
        return Shade(Mix(dark, light, clump * 1.3f - 0.15f), 0.85f + 0.3f * speck);
    });
}

/// Bark: dark vertical furrows.
inline Pixels Bark(int side) {
    return Draw(side, [](int x, int y) {
        const float n = Noise(static_cast<float>(x) * 0.4f, static_cast<float>(y) * 0.05f, 32, 91);
        return Shade(0x6A4C30, 0.6f + 0.6f * n);
    });
}

/// The inn's hanging sign: a framed board with the word in gold and a tankard under it.
inline Pixels InnSign(int w, int h) {
    Pixels px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool frame = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            px[static_cast<size_t>(y) * w + x] =
                frame ? 0x3A2414 : Shade(0x7A5030, 0.85f + 0.2f * Noise(x * 0.5f, y * 0.1f, 64, 95));
        }
    DrawCentredText(px, w, h / 2 + 6, "INN", 0xF0C040, 0x2A1808, 3);
    // The tankard: a body, a rim of foam and a handle.
    const int bx = w / 2 - 6, by = h / 2 + 8;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 12; ++x)
            px[static_cast<size_t>(by + y) * w + bx + x] =
                y < 3 ? 0xF4F0E0 : (x % 4 == 0 ? 0x9A6A20 : 0xD0A040);
    for (int y = 4; y < 11; ++y)
        for (int x = 12; x < 15; ++x)
            if (x == 14 || y == 4 || y == 10)
                px[static_cast<size_t>(by + y) * w + bx + x] = 0xD0A040;
    return px;
}

} // namespace mkclient::art
