// Reads arbitrary bytes as a sound file image the way the wave resource and the voices do:
// type, header, ADPCM or MPEG decoding, then a voice of the null output plays the result.
#include "platform/audio/Audio.h"

#include <cstddef>
#include <cstdint>

namespace audio = plat::audio;

namespace {
audio::Sample* Voice() {
    static audio::Sample* s = [] {
        audio::UseNullOutput({});
        audio::Startup();
        return audio::AllocateSample(audio::OpenDigitalDriver(22050, 16, 2));
    }();
    return s;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    void* decoded = nullptr;
    uint32_t decodedSize = 0;
    const void* image = data;
    size_t imageSize = size;
    switch (audio::GetFileType(data, size)) {
    case audio::FT_ADPCM_WAV: {
        audio::WavInfo info;
        if (!audio::GetWavInfo(data, size, info))
            __builtin_trap(); // the type said it was a wave
        if (info.data < data || info.data + info.dataSize > data + size)
            __builtin_trap();
        if (audio::DecompressADPCM(info, &decoded, &decodedSize)) {
            image = decoded;
            imageSize = decodedSize;
        } else if (decoded) {
            __builtin_trap();
        }
        break;
    }
    case audio::FT_MP3:
        // Bounded: the decoder is FFmpeg's, the framing around it is ours.
        if (size < 16384 && audio::DecompressASI(data, size, "fuzz.mp3", &decoded, &decodedSize)) {
            image = decoded;
            imageSize = decodedSize;
        }
        break;
    default:
        break;
    }
    audio::Pcm pcm;
    if (audio::ParsePcmWave(image, imageSize, pcm)) {
        auto* base = static_cast<const uint8_t*>(image);
        if (pcm.data < base || pcm.data + pcm.bytes > base + imageSize)
            __builtin_trap();
    }
    audio::InitSample(Voice());
    audio::SetSampleFile(Voice(), image, imageSize);
    audio::StartSample(Voice());
    audio::EndSample(Voice());
    audio::MemFreeLock(decoded);
    return 0;
}
