#pragma once
// The people of the demo client drawn as figures a player reads at a glance: a head with face and
// hair, a tunic with sleeves, hands and a belt, legs that stride and boots, each part shaded from
// the left and the whole outlined in a dark line, as sprites of the game are. Sizes are in
// picture pixels; the parts line up when the head's chin sits on the body's neck. A person
// stands about as tall as a door, some 50 pixels, a cell being about as wide on the screen.
#include "Sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace mkclient::figure {

/// The colours of one person.
struct Look {
    uint32_t skin = 0xF0C8A0, hair = 0x503018, tunic = 0x8C6A3C, legs = 0x4A3C30, boots = 0x2E2018,
             trim = 0x3A2A1A;
};

/// The travelling pack on a person's back.
inline constexpr uint32_t kPack = 0x7A4A22;

/// A picture twice as wide and high, each pixel a square of four: dressing drawn for a smaller
/// figure, at the scale of the people.
inline vel::test::SprTrueImage Doubled(const vel::test::SprTrueImage& in) {
    vel::test::SprTrueImage out;
    out.width = in.width * 2;
    out.height = in.height * 2;
    out.argb.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.argb[static_cast<size_t>(y) * out.width + x] =
                in.argb[static_cast<size_t>(y / 2) * in.width + x / 2];
    return out;
}

/// An ARGB picture with a dark outline added around its lit pixels, inside the picture's border.
inline vel::test::SprTrueImage Outlined(int w, int h, const std::vector<uint32_t>& rgb,
                                        uint32_t line = 0x1C1410) {
    vel::test::SprTrueImage img;
    img.width = w;
    img.height = h;
    img.argb.assign(static_cast<size_t>(w) * h, 0u);
    auto lit = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && rgb[static_cast<size_t>(y) * w + x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& out = img.argb[static_cast<size_t>(y) * w + x];
            if (lit(x, y))
                out = 0xFF000000u | rgb[static_cast<size_t>(y) * w + x];
            else if (lit(x - 1, y) || lit(x + 1, y) || lit(x, y - 1) || lit(x, y + 1))
                out = 0xFF000000u | line;
        }
    return img;
}

/// A colour lighter on the left of a part and darker on its right (t from -1 to 1 across it).
inline uint32_t Lit(uint32_t rgb, float t) {
    const float k = 1.12f - 0.28f * (t + 1) / 2;
    auto ch = [&](int s) {
        return static_cast<uint32_t>(std::clamp(((rgb >> s) & 0xFF) * k, 1.0f, 255.0f)) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

/// Where a figure turned to direction `dir` (0 toward the viewer, each step 45 degrees clockwise
/// on the screen: 2 faces left, 4 away, 6 right) looks: x to the screen's right, z toward the
/// viewer.
struct Facing {
    float x, z;
};
inline Facing FacingOf(int dir) {
    const float a = static_cast<float>(((dir % 8) + 8) % 8) * 0.785398f;
    return {-std::sin(a), std::cos(a)};
}

/// The body below the neck, w × h (32 × 52 for the player), in one of four stride poses: 0 and 2
/// stand, 1 and 3 step with the left or the right leg forward. A one-pixel margin is left
/// for the outline. Turned away from the viewer (`dir` 2 to 6) it shows the pack on its back,
/// at the side the back is turned to, so the eight directions tell apart.
inline vel::test::SprTrueImage Body(int w, int h, const Look& look, int pose, int dir = 0) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0u);
    const float cx = w / 2.0f;
    auto put = [&](int x, int y, uint32_t c) {
        if (x >= 1 && y >= 0 && x < w - 1 && y < h - 1)
            px[static_cast<size_t>(y) * w + x] = c;
    };
    const int torsoEnd = h * 60 / 100, legEnd = h * 88 / 100, bottom = h - 2;
    const float shoulder = w * 0.34f, waist = w * 0.26f;
    for (int y = 0; y < h; ++y) {
        const float v = static_cast<float>(y) / h;
        if (y < torsoEnd) {
            // The torso narrows from the shoulders to the waist; the arms hang beside it.
            const float half = shoulder + (waist - shoulder) * std::min(1.0f, v / 0.5f);
            for (int x = 0; x < w; ++x) {
                const float dx = x + 0.5f - cx;
                if (std::abs(dx) < half - w * 0.08f || (y < 2 && std::abs(dx) < w * 0.12f)) {
                    const bool belt = y >= h * 44 / 100 && y < h * 49 / 100;
                    put(x, y, belt ? look.trim : Lit(look.tunic, dx / half));
                } else if (std::abs(dx) < half + w * 0.02f && y >= 1) {
                    const bool hand = y >= h * 40 / 100;
                    put(x, y, hand ? look.skin : Lit(look.tunic, dx / half + 0.5f));
                }
            }
        } else if (y < legEnd) {
            // Two legs apart, the stride swings them forward and back.
            const int swing = pose == 1 ? 1 : pose == 3 ? -1 : 0;
            const float reach = (v - 0.6f) / 0.28f;
            for (int side : {-1, 1}) {
                const float lx = cx + side * w * 0.13f + side * swing * reach * w * 0.08f;
                for (int x = 0; x < w; ++x)
                    if (std::abs(x + 0.5f - lx) < w * 0.09f)
                        put(x, y, Lit(look.legs, (x + 0.5f - lx) / (w * 0.09f)));
            }
        } else if (y <= bottom) {
            const int swing = pose == 1 ? 1 : pose == 3 ? -1 : 0;
            for (int side : {-1, 1}) {
                const float lx = cx + side * w * 0.13f + side * swing * w * 0.08f;
                for (int x = 0; x < w; ++x)
                    if (std::abs(x + 0.5f - lx) < w * 0.13f)
                        put(x, y, look.boots);
            }
        }
    }
    // The neck.
    for (int y = 0; y < 2; ++y)
        for (int x = static_cast<int>(cx) - 1; x <= static_cast<int>(cx); ++x)
            put(x, y, look.skin);
    // The pack sits on the back: seen from behind it covers the middle of the torso, from the side
    // it shows at the edge the back is turned to; from the front it is hidden.
    const Facing f = FacingOf(dir);
    if (f.z < 0.3f) {
        const float packX = cx - f.x * w * 0.22f, half = w * (0.1f + 0.08f * std::max(0.0f, -f.z));
        for (int y = h * 8 / 100; y < h * 42 / 100; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = x + 0.5f - packX;
                if (std::abs(dx) < half)
                    put(x, y, y < h * 14 / 100 ? look.trim : Lit(kPack, dx / half));
            }
    }
    return Outlined(w, h, px);
}

/// A head s × s turned to `dir` (see FacingOf) that is not the viewer's: a ball whose face is the
/// side it looks to, eyes and mouth where they turn to, hair over the rest.
inline vel::test::SprTrueImage TurnedHead(int s, const Look& look, int dir) {
    std::vector<uint32_t> px(static_cast<size_t>(s) * s, 0u);
    const float c = s / 2.0f, r = s / 2.0f - 1.2f;
    const Facing f = FacingOf(dir);
    // A point of the face given as seen from the front (x right, y down, z toward the viewer),
    // turned with the head; where it lands on the picture, if on the near side.
    auto turned = [&](float x, float y, float z, int* px_, int* py_) {
        const float tx = x * f.z + z * f.x, tz = -x * f.x + z * f.z;
        *px_ = static_cast<int>(c + tx * r);
        *py_ = static_cast<int>(c + y * r);
        return tz > 0.15f;
    };
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float dx = (x + 0.5f - c) / r, dy = (y + 0.5f - c) / r;
            if (dx * dx + dy * dy > 1.0f)
                continue;
            const float dz = std::sqrt(std::max(0.0f, 1.0f - dx * dx - dy * dy));
            const bool face = dx * f.x + dz * f.z > 0.25f && dy > -0.25f;
            px[static_cast<size_t>(y) * s + x] = face ? Lit(look.skin, dx * 0.6f) : Lit(look.hair, dx);
        }
    int ex = 0, ey = 0;
    for (float side : {-0.38f, 0.32f})
        if (turned(side, 0.1f, 0.92f, &ex, &ey) && ex >= 0 && ex < s && ey >= 0 && ey < s)
            px[static_cast<size_t>(ey) * s + ex] = 0x201810;
    for (float along : {-0.15f, 0.0f, 0.15f})
        if (turned(along, 0.55f, 0.83f, &ex, &ey) && ex >= 0 && ex < s && ey >= 0 && ey < s)
            px[static_cast<size_t>(ey) * s + ex] = 0xB06050;
    return Outlined(s, s, px);
}

/// A head s × s: a round face with eyes and a mouth, hair over the crown and down the sides;
/// turned away from the viewer (`dir` other than 0) the face goes with the turn.
inline vel::test::SprTrueImage Head(int s, const Look& look, int dir = 0) {
    if (dir % 8 != 0)
        return TurnedHead(s, look, dir);
    std::vector<uint32_t> px(static_cast<size_t>(s) * s, 0u);
    const float c = s / 2.0f, r = s / 2.0f - 1.2f;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            if (dx * dx + dy * dy > r * r)
                continue;
            const bool hair = dy < -r * 0.25f || (std::abs(dx) > r * 0.72f && dy < r * 0.3f);
            uint32_t colour = hair ? Lit(look.hair, dx / r) : Lit(look.skin, dx / r * 0.6f);
            const int eyeY = static_cast<int>(c + r * 0.1f);
            if (!hair && y == eyeY &&
                (x == static_cast<int>(c - r * 0.38f) || x == static_cast<int>(c + r * 0.32f)))
                colour = 0x201810;
            if (!hair && y == static_cast<int>(c + r * 0.55f) && std::abs(dx) < r * 0.2f)
                colour = 0xB06050;
            px[static_cast<size_t>(y) * s + x] = colour;
        }
    return Outlined(s, s, px);
}

/// A whole person in one picture (head over body), for the sprites that draw one image: the
/// NPCs standing in the village.
inline vel::test::SprTrueImage Person(int w, int bodyH, int headS, const Look& look, int pose) {
    const vel::test::SprTrueImage body = Body(w, bodyH, look, pose), head = Head(headS, look);
    vel::test::SprTrueImage img;
    img.width = w;
    img.height = bodyH + headS - 2;
    img.argb.assign(static_cast<size_t>(img.width) * img.height, 0u);
    for (int y = 0; y < bodyH; ++y)
        for (int x = 0; x < w; ++x)
            if (const uint32_t p = body.argb[static_cast<size_t>(y) * w + x])
                img.argb[static_cast<size_t>(y + headS - 2) * w + x] = p;
    const int hx = (w - headS) / 2;
    for (int y = 0; y < headS; ++y)
        for (int x = 0; x < headS; ++x)
            if (const uint32_t p = head.argb[static_cast<size_t>(y) * headS + x])
                img.argb[static_cast<size_t>(y) * w + hx + x] = p;
    return img;
}

} // namespace mkclient::figure
