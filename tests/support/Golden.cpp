/*
 * Compares a drawing pixel for pixel with a PNG in the source tree, or rewrites that PNG when the
 * test program was started with `--update`. MatchesGolden drives everything: it sums the fonts,
 * encodes the drawing, and then either writes both to the source tree or reads the committed pair
 * back and compares fonts, size and pixels in that order. The cheaper and more telling causes are
 * thus reported before a pixel count. Files written on a mismatch go to the build tree, so a
 * normal run leaves the source tree alone.
 */
#include "Golden.h"

#include "platform/fs/Fs.h"
#include "platform/gfx/Gfx.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <sstream>

#ifndef VEL_SOURCE_DIR
#error "VEL_SOURCE_DIR must name the source tree"
#endif
#ifndef VEL_BINARY_DIR
#error "VEL_BINARY_DIR must name the build tree"
#endif

namespace vel::test::golden {
namespace {

// On a little-endian machine BGRA bytes are exactly our 0xAARRGGBB words.
static_assert(std::endian::native == std::endian::little);
// Encoding and decoding share this format, so a pixel word comes back from a PNG unchanged and can
// be compared with ==.
constexpr uint32_t kPngFormat = PNG_FORMAT_BGRA;

std::string SourcePath(std::string_view relPath) {
    return std::string(VEL_SOURCE_DIR "/tests/") + std::string(relPath);
}

/// Mismatch output goes to <build>/golden/<relPath with '/' as '_'>.<suffix>.png.
std::string OutputPath(std::string_view relPath, std::string_view suffix) {
    // The path is flattened into one file name: "ui/golden/window.png" with suffix "diff" becomes
    // "ui_golden_window.diff.png". The extension comes off first so that the suffix lands before
    // it.
    std::string name(relPath);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
        name.resize(name.size() - 4);
    for (char& c : name)
        if (c == '/' || c == '\\')
            c = '_';
    return std::string(VEL_BINARY_DIR "/golden/") + name + "." + std::string(suffix) + ".png";
}

// Equality covers all three fields, so a font that is moved to another path counts as changed even
// when its bytes are the same.
struct FontSum {
    std::string path;
    uint32_t crc = 0;
    int64_t size = -1; // -1: the file cannot be read
    bool operator==(const FontSum&) const = default;
};

// An unreadable file keeps size -1, which tells it apart from an empty one with size 0; the CRC is
// 0 in both cases.
FontSum SumFont(const std::string& path) {
    FontSum sum{path, 0, -1};
    std::vector<uint8_t> bytes;
    if (plat::fs::ReadFile(path, bytes)) {
        sum.size = static_cast<int64_t>(bytes.size());
        uLong crc = crc32(0L, Z_NULL, 0);
        size_t done = 0;
        while (done < bytes.size()) {
            // zlib takes the length as a uInt, which can be narrower than size_t, so the file is
            // fed in parts of at most 1 GiB: 2.5 GiB takes three calls, each carrying on from the
            // previous CRC.
            uInt part = static_cast<uInt>(std::min<size_t>(bytes.size() - done, 1u << 30));
            crc = crc32(crc, bytes.data() + done, part);
            done += part;
        }
        sum.crc = static_cast<uint32_t>(crc);
    }
    return sum;
}

// One line per font: CRC in hex, size in decimal, then the path. The path comes last and is
// appended outside the fixed buffer, so it may be long or contain spaces. ParseFontList must be
// changed together with this format.
std::string FontListText(const std::vector<FontSum>& sums) {
    std::string text;
    char line[64];
    for (const FontSum& s : sums) {
        std::snprintf(line, sizeof line, "%08x %lld ", s.crc, static_cast<long long>(s.size));
        text += line;
        text += s.path;
        text += '\n';
    }
    return text;
}

// Reads back what FontListText wrote. A line whose numbers do not parse ends up with an empty path
// and is dropped, which then shows as a font difference in MatchesGolden.
std::vector<FontSum> ParseFontList(const std::string& text) {
    std::vector<FontSum> sums;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        FontSum s;
        long long size = -1;
        fields >> std::hex >> s.crc >> std::dec >> size;
        // Skips just the one space after the size; getline then takes the rest of the line, spaces
        // included, as the path.
        fields.ignore(1);
        std::getline(fields, s.path);
        s.size = size;
        if (!s.path.empty())
            sums.push_back(s);
    }
    return sums;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The search starts at 1 so that the leading slash of an absolute path is not taken for an
    // empty folder name. For "/b/golden/x.png" the loop checks "/b" and then "/b/golden". A folder
    // that could not be made shows up as a failed write.
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) {
        // Create each missing folder on the way.
        for (size_t at = path.find('/', 1); at != std::string::npos && at <= slash;
             at = path.find('/', at + 1))
            if (!plat::fs::IsDirectory(path.substr(0, at)))
                plat::fs::CreateDirectory(path.substr(0, at));
    }
    return plat::fs::WriteFileAtomic(path, bytes.data(), bytes.size());
}

// Both images must have the same size, since one index is used for both; MatchesGolden checks that
// first.
Image Difference(const Image& expected, const Image& actual) {
    Image diff{actual.width, actual.height, std::vector<uint32_t>(actual.pixels.size())};
    for (size_t i = 0; i < actual.pixels.size(); ++i) {
        uint32_t a = actual.pixels[i];
        if (a != expected.pixels[i]) {
            diff.pixels[i] = 0xFFFF0000u;
        } else {
            // Matching pixels stay recognisable but dim, so the red ones stand out.
            uint32_t grey = (((a >> 16) & 0xFF) + ((a >> 8) & 0xFF) + (a & 0xFF)) / 9;
            diff.pixels[i] = 0xFF000000u | grey << 16 | grey << 8 | grey;
        }
    }
    return diff;
}

} // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
    // The signs are tested before the casts, because a negative size would turn into a huge one.
    // MatchesGolden also relies on this check for its pixel loop.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        return {};
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = kPngFormat;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the size needed; the second call writes the data and
    // sets the size really used. Row stride 0 means tightly packed rows.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr))
        return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

bool DecodePng(const std::vector<uint8_t>& bytes, Image& out, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        if (error)
            *error = png.message;
        return false;
    }
    // Set after the header is read, because that step stores the file's own format here. The new
    // value asks libpng to convert whatever the file holds.
    png.format = kPngFormat;
    Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.pixels.resize(static_cast<size_t>(png.width) * png.height);
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        if (error)
            *error = png.message;
        png_image_free(&png);
        return false;
    }
    // The result is handed over only after a full read, so a failed decode leaves the caller's
    // image as it was.
    out = std::move(image);
    return true;
}

// Alpha is forced to 255, so whatever the frame holds in its top byte cannot cause a mismatch.
Image FrameOf(const plat::gfx::MemoryOutput& output) {
    Image image;
    image.width = output.FrameWidth();
    image.height = output.FrameHeight();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back(output.At(x, y) | 0xFF000000u);
    return image;
}

bool UpdateRequested() {
    // Googletest keeps the arguments it was initialised with, so they are reachable here without
    // help from main. Before that initialisation the answer is false.
    for (const std::string& arg : ::testing::internal::GetArgvs())
        if (arg == "--update")
            return true;
    return false;
}

::testing::AssertionResult MatchesGolden(std::string_view relPath, const Image& actual,
                                         const std::vector<std::string>& fontFiles) {
    const std::string goldenPath = SourcePath(relPath);
    const std::string fontsPath = goldenPath + ".fonts";
    std::vector<FontSum> fonts;
    for (const std::string& f : fontFiles)
        fonts.push_back(SumFont(f));
    // Checked before the update branch, so a font list with size -1 is never written.
    for (const FontSum& f : fonts)
        if (f.size < 0)
            return ::testing::AssertionFailure() << "font file " << f.path << " cannot be read";

    // Encoded up front because both the update and the mismatch paths write it, and because an
    // image whose pixel count does not match its size is turned away here.
    const std::vector<uint8_t> png = EncodePng(actual);
    if (png.empty())
        return ::testing::AssertionFailure()
               << "the image " << actual.width << "x" << actual.height << " with " << actual.pixels.size()
               << " pixels cannot be encoded";

    if (UpdateRequested()) {
        if (!WriteBytes(goldenPath, png))
            return ::testing::AssertionFailure() << "cannot write " << goldenPath;
        // A drawing without fonts must have no list beside it: a stale one would differ from the
        // empty list on the next normal run.
        if (fonts.empty()) {
            if (plat::fs::Exists(fontsPath))
                plat::fs::Remove(fontsPath);
        } else {
            std::string text = FontListText(fonts);
            if (!WriteBytes(fontsPath, std::vector<uint8_t>(text.begin(), text.end())))
                return ::testing::AssertionFailure() << "cannot write " << fontsPath;
        }
        std::printf("[ golden ] rewrote %s\n", goldenPath.c_str());
        return ::testing::AssertionSuccess();
    }

    const std::string actualPath = OutputPath(relPath, "actual");
    const std::string diffPath = OutputPath(relPath, "diff");
    std::vector<uint8_t> committed;
    if (!plat::fs::ReadFile(goldenPath, committed)) {
        WriteBytes(actualPath, png);
        return ::testing::AssertionFailure() << "no golden image " << goldenPath << "; the drawing is in "
                                             << actualPath << "; run the test with --update to commit it";
    }

    // A changed font moves every glyph: say so instead of showing a pixel difference.
    std::vector<uint8_t> listBytes;
    // Stays empty when there is no list file, which equals the current list only if the test names
    // no fonts. The comparison also depends on the order of the fonts.
    std::vector<FontSum> recorded;
    if (plat::fs::ReadFile(fontsPath, listBytes))
        recorded = ParseFontList(std::string(listBytes.begin(), listBytes.end()));
    if (recorded != fonts) {
        return ::testing::AssertionFailure()
               << "the fonts differ from those " << goldenPath << " was drawn with.\nrecorded:\n"
               << FontListText(recorded) << "now:\n"
               << FontListText(fonts) << "check the drawing and run the test with --update";
    }

    Image expected;
    std::string why;
    if (!DecodePng(committed, expected, &why))
        return ::testing::AssertionFailure() << goldenPath << " cannot be read: " << why;
    // Equal sizes give equal pixel counts, which the loop below needs to index both images.
    if (expected.width != actual.width || expected.height != actual.height) {
        WriteBytes(actualPath, png);
        return ::testing::AssertionFailure()
               << "size " << actual.width << "x" << actual.height << " differs from " << expected.width << "x"
               << expected.height << " of " << goldenPath << "; the drawing is in " << actualPath;
    }
    size_t differing = 0;
    int firstX = -1, firstY = -1;
    for (size_t i = 0; i < actual.pixels.size(); ++i) {
        if (actual.pixels[i] != expected.pixels[i]) {
            if (differing++ == 0) {
                // Turns the index back into a position: with width 640, index 1285 is x 5, y 2.
                firstX = static_cast<int>(i % static_cast<size_t>(actual.width));
                firstY = static_cast<int>(i / static_cast<size_t>(actual.width));
            }
        }
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    WriteBytes(actualPath, png);
    WriteBytes(diffPath, EncodePng(Difference(expected, actual)));
    size_t first =
        static_cast<size_t>(firstY) * static_cast<size_t>(actual.width) + static_cast<size_t>(firstX);
    char colours[64];
    std::snprintf(colours, sizeof colours, "%08X, expected %08X", actual.pixels[first],
                  expected.pixels[first]);
    return ::testing::AssertionFailure()
           << differing << " pixels differ from " << goldenPath << ", the first at (" << firstX << ", "
           << firstY << "): " << colours << "\nactual: " << actualPath << "\ndifference: " << diffPath;
}

} // namespace vel::test::golden
