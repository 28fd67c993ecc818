// Writes seed images for fuzz_images into the folder given as argv[1].
#include "ImageFiles.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace imagefiles;

// The folder must already exist, since fopen does not create it. A missing argument or a file that
// cannot be opened ends the run with 1.
int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    std::vector<uint32_t> p(6 * 5);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x050709);
    // The indices cycle through 0 to 3 and so stay inside the four-entry palette.
    std::vector<uint8_t> idx(6 * 5);
    for (size_t i = 0; i < idx.size(); ++i)
        idx[i] = static_cast<uint8_t>(i % 4);
    const std::vector<uint32_t> pal = {0x000000, 0xFF00FF, 0x00FF00, 0x123456};
    struct Seed {
        const char* name;
        // Becomes the file's first byte, by which the fuzz target picks the reader: 0 for BMP, 1
        // for TGA, 2 for JPEG. Its top bit is clear, so that option starts off.
        uint8_t kind;
        Bytes data;
    } seeds[] = {
        {"bmp24", 0, Bmp24(6, 5, p)},
        {"bmp8", 0, Bmp8(6, 5, idx, pal)},
        {"sbmp24", 0, ScrambledBmp24(6, 5, p)},
        {"sbmp8", 0, ScrambledBmp8(6, 5, idx, pal)},
        {"tga24", 1, Tga(6, 5, p, false, false)},
        {"tga32rle", 1, Tga(6, 5, p, true, true)},
        {"jpg", 2, Jpeg(6, 5, p, 80)},
    };
    for (const auto& s : seeds) {
        const std::string path = std::string(argv[1]) + "/" + s.name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return 1;
        std::fputc(s.kind, f);
        std::fwrite(s.data.data(), 1, s.data.size(), f);
        std::fclose(f);
    }
    return 0;
}
