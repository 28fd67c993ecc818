// Sound-effect waves through the client's wave resource: the file's own format, then what the
// resource hands to the audio library (decoded when the file is compressed).
#include "InspectCommon.h"
#include "platform/audio/Audio.h"
#include "res/Wave.h"

#include <cstdio>

namespace inspect {
namespace {

namespace audio = plat::audio;

const char* FileTypeName(int type) {
    switch (type) {
    case audio::FT_PCM_WAV:
        return "pcm";
    case audio::FT_ADPCM_WAV:
        return "adpcm";
    case audio::FT_OTHER_WAV:
        return "otherWave";
    case audio::FT_MP3:
        return "mp3";
    default:
        return "unknown";
    }
}

/// 64-bit FNV-1a: a fixed, documented hash, so that two runs or two machines compare.
std::string Fnv1a64(const uint8_t* data, size_t size) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

} // namespace

bool PrintWave(const Input& in, const Options&, std::string& out, std::string& error) {
    if (in.bytes.size() > 0x7FFFFFFF) {
        error = "the file is larger than 2 GiB";
        return false;
    }
    CWave wave;
    if (!wave.LoadFromBuffer(in.name.c_str(), in.bytes.data(), static_cast<int>(in.bytes.size()))) {
        error = "the compressed sound does not decode";
        return false;
    }
    Doc doc(out, in, "wave");
    JsonOut& json = doc.Accept();
    const int type = audio::GetFileType(in.bytes.data(), in.bytes.size());
    json.Member("fileType", FileTypeName(type));
    // The header of the file as stored (absent for a bare MPEG stream).
    audio::WavInfo info;
    if (audio::GetWavInfo(in.bytes.data(), in.bytes.size(), info)) {
        json.Member("format", info.format);
        json.Member("channels", info.channels);
        json.Member("rate", info.rate);
        json.Member("bits", info.bits);
    } else {
        json.Member("format", nullptr);
    }
    json.Member("decoded", wave.IsLibraryOwned());
    // What would be played: 16- or 8-bit PCM frames, and a hash of their bytes.
    audio::Pcm pcm;
    if (!audio::ParsePcmWave(wave.GetData(), wave.GetSize(), pcm)) {
        json.Member("pcm", nullptr);
        return true;
    }
    json.Key("pcm");
    json.BeginObject();
    json.Member("channels", pcm.channels);
    json.Member("rate", pcm.rate);
    json.Member("bits", pcm.bits);
    json.Member("frames", pcm.Frames());
    json.Member("samples", static_cast<uint64_t>(pcm.Frames()) * static_cast<uint64_t>(pcm.channels));
    json.Member("fnv1a64", Fnv1a64(pcm.data, pcm.bytes));
    json.EndObject();
    return true;
}

} // namespace inspect
