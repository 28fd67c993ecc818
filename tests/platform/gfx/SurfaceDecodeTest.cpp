// The decoded contents a texture is sampled from follow every change of the surface: locked
// rectangles, blits, fills, a new colour key, direct writes and pixels set before another change,
// with the keyed and the plain copy asked for in any order. Each is held to the pixels decoded afresh, one by
// one.
#include "platform/gfx/Gfx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

using namespace plat::gfx;

namespace {

constexpr int kW = 37, kH = 23;

/// What the surface holds, decoded pixel by pixel.
std::vector<uint32_t> Expected(const Surface& s, bool keyed) {
    std::vector<uint32_t> out;
    const bool useKey = keyed && s.ColorKey().has_value();
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const uint32_t p = s.GetPixel(x, y);
            out.push_back(useKey && p == *s.ColorKey() ? 0u : UnpackARGB(s.Format(), p));
        }
    return out;
}

Rect SomeRect(std::minstd_rand& rng) {
    const int l = static_cast<int>(rng() % kW), t = static_cast<int>(rng() % kH);
    return Rect{l, t, l + 1 + static_cast<int>(rng() % static_cast<unsigned>(kW - l)),
                t + 1 + static_cast<int>(rng() % static_cast<unsigned>(kH - t))};
}

TEST(GfxSurface, DecodedContentsFollowEveryChange) {
    std::minstd_rand rng(7);
    Surface s(kW, kH, kFormat1555), other(kW, kH, kFormat1555);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            s.SetPixel(x, y, rng() & 0xFFFF);
            other.SetPixel(x, y, rng() & 0xFFFF);
        }
    s.Touch();
    s.SetColorKey(s.GetPixel(3, 3));
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        switch (rng() % 7) {
        case 0: { // a locked rectangle written
            const Rect r = SomeRect(rng);
            uint8_t* p = s.Lock(&r);
            ASSERT_NE(p, nullptr);
            for (int y = 0; y < r.Height(); ++y)
                for (int x = 0; x < r.Width(); ++x) {
                    const auto v = static_cast<uint16_t>(rng() % 4 == 0 ? *s.ColorKey() : rng());
                    std::memcpy(p + static_cast<size_t>(y) * s.Pitch() + static_cast<size_t>(x) * 2, &v, 2);
                }
            s.Unlock();
            break;
        }
        case 1: { // a blit from another surface
            const Rect r = SomeRect(rng);
            ASSERT_TRUE(s.Blt(&r, other, &r, false));
            break;
        }
        case 2: { // a fill
            const Rect r = SomeRect(rng);
            ASSERT_TRUE(s.Fill(&r, rng() & 0xFFFF));
            break;
        }
        case 3: // a new colour key
            s.SetColorKey(s.GetPixel(static_cast<int>(rng() % kW), static_cast<int>(rng() % kH)));
            break;
        case 4: // a direct write, told with Touch
            s.SetPixel(static_cast<int>(rng() % kW), static_cast<int>(rng() % kH), rng() & 0xFFFF);
            s.Touch();
            break;
        case 5: { // a pixel set, then a fill somewhere else: the fill's change brings both
            s.SetPixel(static_cast<int>(rng() % kW), static_cast<int>(rng() % kH), rng() & 0xFFFF);
            const Rect r = SomeRect(rng);
            ASSERT_TRUE(s.Fill(&r, rng() & 0xFFFF));
            break;
        }
        default: // nothing changes
            break;
        }
        // Either copy, both or neither is asked for after a change.
        const unsigned ask = rng() % 4;
        for (bool keyed : {false, true}) {
            if (!(ask & (keyed ? 2u : 1u)))
                continue;
            const uint32_t* decoded = s.DecodedARGB(keyed);
            const std::vector<uint32_t> expected = Expected(s, keyed);
            int differ = 0;
            for (size_t i = 0; i < expected.size(); ++i)
                differ += decoded[i] != expected[i];
            ASSERT_EQ(differ, 0) << (keyed ? "keyed" : "plain");
            EXPECT_TRUE(s.DecodedIsCurrent(keyed));
        }
    }
}

TEST(GfxSurface, OnlyTheChangedRectanglesAreDecodedAgain) {
    // Two windows composed at opposite corners of a layer: the texels between them are not
    // decoded again. A texel written there without telling the surface (as the rasteriser writes
    // a target) keeps its old decoded value until a change covers it.
    Surface s(kW, kH, kFormat1555);
    s.Fill(nullptr, 0x8000);
    ASSERT_EQ(s.DecodedARGB(false)[kH / 2 * kW + kW / 2], 0xFF000000u);
    const uint16_t unseen = 0xFFFF;
    std::memcpy(const_cast<uint8_t*>(std::as_const(s).Bits()) + static_cast<size_t>(kH / 2) * s.Pitch() +
                    static_cast<size_t>(kW / 2) * 2,
                &unseen, 2);
    const Rect corners[] = {{0, 0, 3, 3}, {kW - 3, kH - 3, kW, kH}};
    for (const Rect& r : corners)
        ASSERT_TRUE(s.Fill(&r, 0xFC00));
    const uint32_t* decoded = s.DecodedARGB(false);
    EXPECT_EQ(decoded[0], 0xFFFF0000u);
    EXPECT_EQ(decoded[kH * kW - 1], 0xFFFF0000u);
    EXPECT_EQ(decoded[kH / 2 * kW + kW / 2], 0xFF000000u);
    s.Touch();
    EXPECT_EQ(s.DecodedARGB(false)[kH / 2 * kW + kW / 2], 0xFFFFFFFFu);
}

} // namespace

namespace {

/// Every 16-bit value of a format, decoded, equals its channels taken apart one by one; the bump
/// maps' format, which has no blue, decodes too.
TEST(GfxSurface, EverySixteenBitTexelDecodesToItsChannels) {
    for (const PixelFormat& f : {kFormat565, kFormat555, kFormat1555, kFormat4444, kFormatBumpDuDv}) {
        SCOPED_TRACE(f.rMask);
        Surface s(256, 256, f);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                s.SetPixel(x, y, static_cast<uint32_t>(y * 256 + x));
        s.Touch();
        const uint32_t* decoded = s.DecodedARGB(false);
        int differ = 0;
        for (uint32_t p = 0; p < 65536; ++p)
            differ += decoded[p] != UnpackARGB(f, p);
        EXPECT_EQ(differ, 0);
    }
}

} // namespace
