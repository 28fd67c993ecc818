#pragma once
/// Golden-image comparison for drawing tests: an exact match against a committed PNG, with the
/// actual and a difference image written into the build folder on mismatch, and `--update` on the
/// test's command line to rewrite the committed file (never done by a normal run).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::gfx {
class MemoryOutput;
}

namespace vel::test::golden {

/// Pixels as 0xAARRGGBB, width × height, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

/// Encodes an image as an 8-bit RGBA PNG; empty when it cannot.
std::vector<uint8_t> EncodePng(const Image& image);
/// Decodes any PNG into 0xAARRGGBB pixels; false (with a reason) when it cannot.
bool DecodePng(const std::vector<uint8_t>& png, Image& out, std::string* error = nullptr);

/// The last presented frame of a memory output, opaque.
Image FrameOf(const plat::gfx::MemoryOutput& output);

/// True when the test program was started with `--update`.
bool UpdateRequested();

/// Compares `actual` with the committed image `tests/<relPath>` (e.g. "ui/golden/window.png").
/// `fontFiles` are the font files the image was drawn with: their checksums are kept beside the
/// image ("<relPath>.fonts"), and a changed font fails with a request for `--update` rather than
/// a pixel difference. With `--update` the image and its font list are rewritten and the result
/// is success.
::testing::AssertionResult MatchesGolden(std::string_view relPath, const Image& actual,
                                         const std::vector<std::string>& fontFiles = {});

} // namespace vel::test::golden
