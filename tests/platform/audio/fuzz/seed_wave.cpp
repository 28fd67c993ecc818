// Writes seed sound images into the folder given as argv[1]: PCM waves of each shape, IMA ADPCM
// waves and a cut one.
#include "../../../support/SeedFiles.h"
#include "../../../support/SoundFiles.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    using namespace vel::test;
    std::string dir = argv[1];
    WriteSeed(dir, "pcm16_mono.wav", PcmWave(64, 1, 22050, 16));
    WriteSeed(dir, "pcm8_stereo.wav", PcmWave(64, 2, 11025, 8));
    WriteSeed(dir, "ima_mono.wav", ImaAdpcmWave(ToneSamples(600, 1, 22050), 1, 22050, 256));
    WriteSeed(dir, "ima_stereo.wav", ImaAdpcmWave(ToneSamples(300, 2, 22050), 2, 22050, 512));
    auto cut = ImaAdpcmWave(ToneSamples(600, 1, 22050), 1, 22050, 256);
    cut.resize(cut.size() - 100);
    WriteSeed(dir, "ima_cut.wav", cut);
    WriteSeed(dir, "mpeg_frame.mp3", {0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0, 0, 0, 0, 0});
    return 0;
}
