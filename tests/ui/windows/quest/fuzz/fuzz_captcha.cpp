// The captcha picture's chunk assembler on arbitrary bytes: two bytes of announced size, then
// chunks each led by a two-byte length. Nothing may be written past the announced size, and what
// unpacks must be no larger than a captcha bitmap may be.
#include "res/BitmapRes.h"
#include "ui/windows/quest/UICaptchaWnds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    CCaptchaPicture picture;
    picture.Begin(static_cast<size_t>(data[0] | data[1] << 8));
    size_t at = 2;
    while (at + 2 <= size) {
        const size_t n = data[at] | static_cast<size_t>(data[at + 1]) << 8;
        at += 2;
        const size_t take = n < size - at ? n : size - at;
        if (picture.Add(data + at, take) == CCaptchaPicture::Added::Dropped)
            return 0;
        at += take;
        if (picture.m_filled > picture.m_size)
            std::abort();
    }
    const std::vector<uint8_t> bitmap = picture.Unpack();
    if (bitmap.size() > CCaptchaPicture::kMaxBitmap)
        std::abort();
    CBitmapRes probe;
    if (!bitmap.empty())
        probe.LoadImageFromBuffer("captcha.bmp", bitmap.data(), bitmap.size(), false);
    return 0;
}
