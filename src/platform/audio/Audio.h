#pragma once
/// The audio library the sound manager and the wave resource talk to: an output driver with
/// pools of two- and three-dimensional voices, one positional provider with a listener, one music
/// stream, and the decoding of the compressed wave kinds. Output goes through SDL2_mixer, or
/// through a null output that only keeps what would be heard (tests, machines without a device).
/// Every call is safe from any thread and harmless on a null handle.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat::audio {

struct Driver;
struct Sample;
struct Sample3D;
struct Provider;
struct Listener;
struct Stream;

/// Voice and stream states.
enum Status : int { SMP_FREE = 1, SMP_DONE = 2, SMP_PLAYING = 4, SMP_STOPPED = 8 };

/// Kinds of sound file image.
enum FileType : int {
    FT_UNKNOWN = 0,
    FT_PCM_WAV = 1,
    FT_ADPCM_WAV = 2, // IMA ADPCM in a RIFF wave
    FT_OTHER_WAV = 3,
    FT_MP3 = 13, // MPEG layer 3, bare or in a RIFF wave
};

/// The name of the one positional provider.
inline constexpr const char* kFastProvider = "Miles Fast 2D Positional Audio";

bool Startup();
void Shutdown();

// ---- Driver and two-dimensional voices ----
/// Output at rate (Hz), bits (8 or 16) and channels (1 or 2); none when refused.
Driver* OpenDigitalDriver(int rate, int bits, int channels);
void CloseDigitalDriver(Driver* driver);
/// A voice of the driver; none when the pool is exhausted. A new voice is done (free to use).
Sample* AllocateSample(Driver* driver);
void ReleaseSample(Sample* sample);
int SampleStatus(const Sample* sample);
void InitSample(Sample* sample);
/// Points the voice at a wave file image; false when the image is not playable PCM.
bool SetSampleFile(Sample* sample, const void* image, size_t size);
void SetSampleVolume(Sample* sample, int volume); // 0-127
void StartSample(Sample* sample);
void EndSample(Sample* sample);

// ---- Positional provider ----
/// Lists the providers: false at the end; cursor starts at 0.
bool Enumerate3DProviders(uint32_t& cursor, Provider*& provider, std::string& name);
/// 0 on success.
int Open3DProvider(Provider* provider);
void Close3DProvider(Provider* provider);
/// -1 when the provider has no such setting.
int SpeakerType3D(const Provider* provider);
void SetSpeakerType3D(Provider* provider, int type);
int RoomType3D(const Provider* provider);
void SetRoomType3D(Provider* provider, int type);
Listener* Open3DListener(Provider* provider);
void Close3DListener(Listener* listener);
Sample3D* Allocate3DSample(Provider* provider);
void Release3DSample(Sample3D* sample);
int Sample3DStatus(const Sample3D* sample);
bool Set3DSampleFile(Sample3D* sample, const void* image, size_t size);
void Set3DSampleEffectsLevel(Sample3D* sample, float level);
void Set3DSampleVolume(Sample3D* sample, int volume); // 0-127
/// Beyond maxDistance the voice is silent; inside minDistance it is at full volume.
void Set3DSampleDistances(Sample3D* sample, float maxDistance, float minDistance);
void Set3DPosition(Sample3D* sample, float x, float y, float z);
void Set3DOrientation(Sample3D* sample, float fx, float fy, float fz, float ux, float uy, float uz);
void Set3DOrientation(Listener* listener, float fx, float fy, float fz, float ux, float uy, float uz);
void Start3DSample(Sample3D* sample);
void End3DSample(Sample3D* sample);

// ---- Music stream ----
/// Opens a music file (client path); none when it cannot be opened. One stream plays at a time:
/// a newer one ends the older.
Stream* OpenStream(Driver* driver, const std::string& clientPath);
void SetStreamVolume(Stream* stream, int volume); // 0-127
/// 0 repeats without end, n plays n times.
void SetStreamLoopCount(Stream* stream, int count);
void StartStream(Stream* stream);
void PauseStream(Stream* stream, int onOff);
int StreamStatus(const Stream* stream);
void CloseStream(Stream* stream);

// ---- Raw sound of a video: 16-bit interleaved samples at the output's rate and channels ----
/// The output's rate and channels; false while no driver is open.
bool OutputFormat(int& rate, int& channels);
/// Appends samples to the raw queue (opened on first use); dropped while no driver is open.
void QueueRaw(const int16_t* samples, size_t count);
void SetRawVolume(int volume); // 0-32768 = full
void PauseRaw(bool on);
void ClearRaw();
size_t RawQueued();

// ---- Sound file images ----
int GetFileType(const void* image, size_t size);
/// What the decoder of an IMA ADPCM wave needs, taken from its header.
struct WavInfo {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockSize = 0;
    uint32_t sampleCount = 0; // frames, from the "fact" chunk (0 when absent)
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
};
bool GetWavInfo(const void* image, size_t size, WavInfo& info);
/// Decode into a new 16-bit PCM wave image allocated by the library (free with MemFreeLock).
/// False, with *out none, when nothing could be decoded.
bool DecompressADPCM(const WavInfo& info, void** out, uint32_t* outSize);
bool DecompressASI(const void* image, size_t size, const char* fileName, void** out, uint32_t* outSize);
void MemFreeLock(void* block);

/// PCM frames of a playable wave image (format 1, 8 or 16 bits, 1 or 2 channels).
struct Pcm {
    int channels = 0, rate = 0, bits = 0;
    const uint8_t* data = nullptr;
    size_t bytes = 0;
    uint32_t Frames() const {
        return channels && bits ? static_cast<uint32_t>(bytes / (channels * bits / 8)) : 0;
    }
};
bool ParsePcmWave(const void* image, size_t size, Pcm& out);
/// A 16-bit PCM wave image of interleaved samples.
std::vector<uint8_t> MakePcmWave(const int16_t* samples, size_t count, int channels, int rate);

// ---- What would be heard ----
struct VoiceState {
    bool is3D = false;
    int index = 0; // allocation order within its pool
    bool playing = false;
    int volume = 0;            // the volume set, 0-127
    float left = 0, right = 0; // the gain reaching each side, 0-1 (mono: both equal)
    uint32_t frames = 0;
    int rate = 0;
};
struct MusicState {
    bool open = false, playing = false, paused = false;
    std::string path;
    int volume = 0;
    int loops = 0;
};
/// Every allocated voice, 2D pool first.
std::vector<VoiceState> Voices();
MusicState Music();

// ---- Backends ----
/// How the null output behaves; tests script refusals and the provider list.
struct NullConfig {
    bool refuseDriver = false;
    int maxSamples = -1; // voices the driver hands out, -1 without limit
    int max3DSamples = -1;
    std::vector<std::string> providers{kFastProvider};
    bool refuseProvider = false;
    bool refuseListener = false;
    bool speakerTypes = true; // the provider takes a speaker type
    bool roomTypes = false;   // the provider takes a room type
};
/// Selects the null output (voices end when their length has passed on plat::TimeMs()).
void UseNullOutput(const NullConfig& config);
/// Selects SDL2_mixer (the default, also chosen by VELMERIA_AUDIO=sdl). When no device opens the
/// driver still opens on the null output, so a machine without sound runs silently: the user is
/// told once on stderr, and later opens stop looking for a device until this is called again.
void UseSdlOutput();
/// True when the open driver goes to the null output.
bool IsNullOutput();
/// Library calls made so far (tests check that a switched-off manager calls nothing).
uint64_t CallCount();

} // namespace plat::audio
