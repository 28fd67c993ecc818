// Writes generated archives (every table version, every entry flag) as seeds for fuzz_gpak.
#include "file/GPakWriter.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
        // Exit code 2 means a missing argument, 1 a seed that could not be written.
        return 2;
    }
    const std::string folder = argv[1];
    const unsigned versions[] = {0x100, 0x101, 0x102, 0x103, 0x200};
    int written = 0;
    for (unsigned version : versions) {
        // Five versions with eight flag values each give 40 seeds. File names carry the version in
        // decimal, so 0x100 with flags 3 becomes v256_f3.qpk.
        for (unsigned flags = 0; flags < 8; ++flags) {
            CGPakWriter w(version);
            std::string text;
            for (int i = 0; i < 40; ++i)
                text += "entry text " + std::to_string(i * flags) + "\n";
            w.Add("data\\a.txt", text, static_cast<uint8_t>(flags));
            w.Add("data\\sprite\\b.spr", std::string(300, static_cast<char>('a' + flags)),
                  static_cast<uint8_t>(flags));
            // Bit 0 is set here for even flag values too, so this entry differs from its
            // neighbours in half of the archives.
            w.Add("data\\c.gnd", "small", static_cast<uint8_t>(flags | 1));
            if (!w.WriteFile(folder + "/v" + std::to_string(version) + "_f" + std::to_string(flags) + ".qpk"))
                return 1;
            ++written;
        }
    }
    std::printf("%d seeds\n", written);
    return 0;
}
