// Writes seed sound images into the folder given as argv[1]: PCM waves of each shape, IMA ADPCM
// waves and a cut one.
#include "../../../support/SoundFiles.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
void Put(const std::string& dir, const char* name, const std::vector<uint8_t>& bytes) {
    std::string path = dir + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    using namespace vel::test;
    std::string dir = argv[1];
    Put(dir, "pcm16_mono.wav", PcmWave(64, 1, 22050, 16));
    Put(dir, "pcm8_stereo.wav", PcmWave(64, 2, 11025, 8));
    Put(dir, "ima_mono.wav", ImaAdpcmWave(ToneSamples(600, 1, 22050), 1, 22050, 256));
    Put(dir, "ima_stereo.wav", ImaAdpcmWave(ToneSamples(300, 2, 22050), 2, 22050, 512));
    auto cut = ImaAdpcmWave(ToneSamples(600, 1, 22050), 1, 22050, 256);
    cut.resize(cut.size() - 100);
    Put(dir, "ima_cut.wav", cut);
    Put(dir, "mpeg_frame.mp3", {0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0, 0, 0, 0, 0});
    return 0;
}
