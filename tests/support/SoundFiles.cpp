/*
 * Makes sound fixtures: a sine tone in 16-bit samples, and RIFF waves in memory holding either
 * plain PCM or 4-bit IMA ADPCM blocks. Both wave builders assemble the sample data first, because
 * the headers written ahead of it hold its size. The ADPCM path keeps one encoder state per
 * channel and starts it afresh in each block. The last two functions go through the shell, one to
 * look for ffmpeg and one to run it.
 */
#include "SoundFiles.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vel::test {
namespace {

// Low byte first, as RIFF wants; bits above 16 are dropped, which Put32 relies on for its lower
// half.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x);
    Put16(v, x >> 16);
}
void PutTag(std::vector<uint8_t>& v, const char* tag) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(tag[i]));
}

// Step index change per nibble: magnitudes 0 to 3 shrink the step, 4 to 7 grow it. The second half
// repeats the first because the sign bit has no say.
const int kIndex[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
const int kStep[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// State of one channel. From a fresh state (step 7), sample 10 sets bit 4 (3 left) and bit 2 (0
// left), so the nibble is 6; the decoder's sum is 0 + 7 + 3, pred becomes 10 and index 6.
struct Enc {
    int pred = 0, index = 0;
    int Encode(int sample) {
        int step = kStep[index];
        int diff = sample - pred;
        int nib = 0;
        if (diff < 0) {
            nib = 8;
            diff = -diff;
        }
        if (diff >= step) {
            nib |= 4;
            diff -= step;
        }
        if (diff >= step / 2) {
            nib |= 2;
            diff -= step / 2;
        }
        if (diff >= step / 4)
            nib |= 1;
        // Follow the decoder so both sides stay in step.
        int d = step >> 3;
        if (nib & 4)
            d += step;
        if (nib & 2)
            d += step >> 1;
        if (nib & 1)
            d += step >> 2;
        pred += (nib & 8) ? -d : d;
        // The clamps are part of the decoder's arithmetic too; the one on index also keeps the
        // next kStep lookup within its 89 entries.
        pred = pred < -32768 ? -32768 : pred > 32767 ? 32767 : pred;
        index += kIndex[nib];
        index = index < 0 ? 0 : index > 88 ? 88 : index;
        return nib;
    }
};

} // namespace

std::vector<int16_t> ToneSamples(uint32_t frames, int channels, int rate, double hz) {
    std::vector<int16_t> s;
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s.push_back(static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * i / rate + c)));
    return s;
}

std::vector<uint8_t> PcmWave(uint32_t frames, int channels, int rate, int bits) {
    auto s = ToneSamples(frames, channels, rate);
    std::vector<uint8_t> data;
    for (int16_t x : s) {
        if (bits == 8)
            data.push_back(static_cast<uint8_t>((x >> 8) + 128));
        else
            Put16(data, static_cast<uint16_t>(x));
    }
    std::vector<uint8_t> w;
    PutTag(w, "RIFF");
    // 36 is "WAVE" (4), the fmt chunk (8 + 16) and the data chunk's header (8).
    Put32(w, static_cast<uint32_t>(36 + data.size()));
    PutTag(w, "WAVE");
    PutTag(w, "fmt ");
    Put32(w, 16);
    Put16(w, 1);
    Put16(w, static_cast<uint32_t>(channels));
    Put32(w, static_cast<uint32_t>(rate));
    Put32(w, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(w, static_cast<uint32_t>(channels * bits / 8));
    Put16(w, static_cast<uint32_t>(bits));
    PutTag(w, "data");
    Put32(w, static_cast<uint32_t>(data.size()));
    w.insert(w.end(), data.begin(), data.end());
    return w;
}

// Takes interleaved samples of one or two channels, as there are two encoder states. A block's
// 4-byte header per channel carries one frame and the other bytes two samples each: 256 bytes hold
// 505 mono frames or 249 stereo ones.
std::vector<uint8_t> ImaAdpcmWave(const std::vector<int16_t>& samples, int channels, int rate,
                                  int blockSize) {
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    const size_t perBlock = static_cast<size_t>((blockSize - 4 * channels) * 2 / channels + 1);
    std::vector<uint8_t> data;
    for (size_t start = 0; start < frames; start += perBlock) {
        Enc enc[2];
        std::vector<uint8_t> block;
        for (int c = 0; c < channels; ++c) {
            // The block's first frame is stored whole as the predictor, followed by step index 0
            // and a reserved byte, so each block decodes without the one before it.
            enc[c].pred = samples[start * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            Put16(block, static_cast<uint16_t>(enc[c].pred));
            block.push_back(0);
            block.push_back(0);
        }
        // Each channel in turn gives four bytes, that is eight samples, before the next channel's
        // four.
        for (size_t g = 0; g + 1 < perBlock; g += 8)
            for (int c = 0; c < channels; ++c)
                for (int k = 0; k < 8; k += 2) {
                    auto at = [&](size_t i) {
                        size_t f = start + 1 + g + i;
                        // Past the end of the input the last block is filled up with silence.
                        return f < frames
                                   ? samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)]
                                   : 0;
                    };
                    int lo = enc[c].Encode(at(static_cast<size_t>(k)));
                    int hi = enc[c].Encode(at(static_cast<size_t>(k) + 1));
                    // The earlier sample sits in the low nibble.
                    block.push_back(static_cast<uint8_t>(lo | hi << 4));
                }
        block.resize(static_cast<size_t>(blockSize), 0);
        data.insert(data.end(), block.begin(), block.end());
    }
    std::vector<uint8_t> w;
    PutTag(w, "RIFF");
    // "WAVE" (4), the fmt chunk (8 + 20), the fact chunk (8 + 4) and the data chunk's header (8).
    Put32(w, static_cast<uint32_t>(4 + 28 + 12 + 8 + data.size()));
    PutTag(w, "WAVE");
    PutTag(w, "fmt ");
    Put32(w, 20);
    Put16(w, 0x11);
    Put16(w, static_cast<uint32_t>(channels));
    Put32(w, static_cast<uint32_t>(rate));
    // Average byte rate, rounded down: 44100 Hz mono in 256-byte blocks gives 22355.
    Put32(w, static_cast<uint32_t>(rate * blockSize / static_cast<int>(perBlock)));
    Put16(w, static_cast<uint32_t>(blockSize));
    Put16(w, 4);
    // Two extra format bytes follow, holding the frames per block.
    Put16(w, 2);
    Put16(w, static_cast<uint32_t>(perBlock));
    PutTag(w, "fact");
    Put32(w, 4);
    // The true frame count, by which a reader can tell the last block's filling from sound.
    Put32(w, static_cast<uint32_t>(frames));
    PutTag(w, "data");
    Put32(w, static_cast<uint32_t>(data.size()));
    w.insert(w.end(), data.begin(), data.end());
    return w;
}

bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

// The arguments reach the shell as they stand, so the caller quotes paths with spaces. The
// -nostdin option keeps ffmpeg from reading the test's own input.
bool RunFfmpeg(const std::string& args) {
    std::string cmd = "ffmpeg -y -nostdin -loglevel error " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

} // namespace vel::test
