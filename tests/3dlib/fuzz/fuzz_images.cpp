// The image readers on arbitrary bytes: the first byte picks BMP, TGA or JPEG.
#include "platform/window/MessageBox.h"
#include "res/BitmapRes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        return true;
    }();
    (void)quiet;
    if (size < 1)
        return 0;
    static const char* names[] = {"f.bmp", "f.tga", "f.jpg", "f.BMP"};
    CBitmapRes b;
    const bool ok = b.LoadImageFromBuffer(names[data[0] % 4], data + 1, size - 1, (data[0] & 0x80) != 0);
    if (ok && b.GetData()) {
        // Touch every pixel so a short allocation would show.
        uint32_t sum = 0;
        for (int y = 0; y < b.GetHeight(); ++y)
            for (int x = 0; x < b.GetWidth(); ++x)
                sum += b.GetColor(x, y);
        b.MakeTintedCopy(sum & 3);
    }
    return 0;
}
