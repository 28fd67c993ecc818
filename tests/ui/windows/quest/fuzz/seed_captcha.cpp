// Writes the seed inputs of the captcha fuzzer: a packed 8-bit picture of 220 x 90 in chunks of
// 1024 bytes and of 7 bytes, with the size announced in front.
#include "../CaptchaFiles.h"
#include "platform/fs/Fs.h"

#include <algorithm>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::vector<uint8_t> packed = captcha_files::Packed(captcha_files::Bitmap());
    if (packed.empty())
        return 1;
    const size_t n = packed.size();
    for (size_t chunk : {size_t{1024}, size_t{7}}) {
        std::vector<uint8_t> bytes{static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
        for (size_t at = 0; at < packed.size(); at += chunk) {
            const size_t take = std::min(chunk, packed.size() - at);
            bytes.push_back(static_cast<uint8_t>(take));
            bytes.push_back(static_cast<uint8_t>(take >> 8));
            bytes.insert(bytes.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
                         packed.begin() + static_cast<std::ptrdiff_t>(at + take));
        }
        const std::string path = std::string(argv[1]) + "/seed_captcha_" + std::to_string(chunk);
        if (!plat::fs::WriteFileAtomic(path, bytes.data(), bytes.size()))
            return 1;
    }
    return 0;
}
