#pragma once
/// Sound and video fixtures: PCM and IMA ADPCM waves made in code, and files that FFmpeg's own
/// command-line encoder makes (MP3, short video clips) for the decoders to read back.
#include <cstdint>
#include <string>
#include <vector>

namespace vel::test {

/// A sine tone of `frames` frames as 16-bit samples, interleaved.
std::vector<int16_t> ToneSamples(uint32_t frames, int channels, int rate, double hz = 440.0);
/// A PCM RIFF wave (8 or 16 bits).
std::vector<uint8_t> PcmWave(uint32_t frames, int channels, int rate, int bits = 16);
/// An IMA ADPCM RIFF wave of the samples, with a "fact" chunk holding the frame count.
std::vector<uint8_t> ImaAdpcmWave(const std::vector<int16_t>& samples, int channels, int rate,
                                  int blockSize = 256);
/// True when the `ffmpeg` command exists.
bool HaveFfmpeg();
/// Runs `ffmpeg -y -loglevel error` with the arguments (a shell fragment); true on success.
bool RunFfmpeg(const std::string& args);

} // namespace vel::test
