// The audio library: voices, the positional provider, the music stream and the two outputs.
#include "platform/audio/Audio.h"
#include "platform/audio/AudioOutput.h"
#include "platform/video/FfmpegLog.h"

#include "platform/fs/Fs.h"
#include "platform/window/MessageBox.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace plat::audio {

// State common to both kinds of voice. The channel is the output's slot and stays with the voice
// for life; left and right hold the gains computed last. The status can lag behind the output,
// because the end of a sound is only noticed when StatusOf asks.
struct Voice {
    bool is3D = false;
    int index = 0;
    int channel = 0;
    int status = SMP_DONE;
    int volume = 127;
    Pcm pcm;
    bool hasFile = false;
    float pos[3] = {0, 0, 0};
    float face[3] = {0, 0, 1}, up[3] = {0, 1, 0};
    float maxDistance = 1e9f, minDistance = 1.0f;
    float left = 0, right = 0;
};
struct Sample : Voice {};
struct Sample3D : Voice {};
struct Driver {
    int rate = 0, bits = 0, channels = 0;
};
struct Provider {
    std::string name;
    bool open = false;
    int speakerType = 0, roomType = 0;
};
struct Listener {
    float pos[3] = {0, 0, 0};
    float face[3] = {0, 0, 1}, up[3] = {0, 1, 0};
};
// The one music track. A loop count of 0 means endless in SdlOutput, and a new stream starts at 1,
// a single play.
struct Stream {
    std::string path;
    int volume = 127;
    int loops = 1;
    bool started = false, paused = false;
};

namespace {

// The raw queue of a video's sound; the SDL mixer thread reads it.
std::mutex g_rawLock;
// MixRaw adds these one to one to the output without converting them, so they must already have
// the rate and channel order of the open device; OutputFormat tells a producer the rate and
// channel count.
std::deque<int16_t> g_raw;
// Fixed point with 15 fraction bits: 32768 is full volume, 16384 half.
int g_rawVolume = 32768;
bool g_rawPaused = false;
// 8388608 samples are 16 MiB, or about 95 seconds of stereo sound at 44100 Hz.
constexpr size_t kMaxRaw = 8u << 20; // samples; older sound is dropped past this

// Runs after the mixer has filled the buffer, so it adds to what is there. Returning early, or
// running out of queued samples halfway, leaves the remaining voices and music as they were mixed.
void MixRaw(void*, Uint8* stream, int len) {
    std::lock_guard lock(g_rawLock);
    if (g_rawPaused || g_raw.empty())
        return;
    auto* s = reinterpret_cast<int16_t*>(stream);
    // len counts bytes and a sample takes two, so a 4096-byte buffer uses up at most 2048 queued
    // samples.
    size_t n = std::min(g_raw.size(), static_cast<size_t>(len) / 2);
    for (size_t i = 0; i < n; ++i) {
        // At volume 16384 a queued 1000 adds 500. The sum is clamped because 30000 + 5000 would
        // otherwise wrap round to a negative sample instead of stopping at 32767.
        int v = s[i] + static_cast<int>((int64_t(g_raw.front()) * g_rawVolume) >> 15);
        s[i] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
        g_raw.pop_front();
    }
}

/// Sends stderr to /dev/null while it lives. The sound systems below SDL print their own lines
/// there while a device is looked for (ALSA: "cannot find card"); the user gets one line of ours
/// instead (and SDL's own reason under VELMERIA_DEBUG).
class QuietStderr {
  public:
    QuietStderr() {
        // Whatever was buffered before the switch still reaches the real stderr. The descriptor
        // belongs to the whole process, so other threads are silenced as well while this object
        // lives.
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Without /dev/null nothing is redirected; m_saved stays -1 and the destructor has nothing
        // to restore.
        if (null < 0)
            return;
        m_saved = ::dup(STDERR_FILENO);
        if (m_saved >= 0)
            ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    ~QuietStderr() {
        if (m_saved < 0)
            return;
        // Flushed while descriptor 2 still points to /dev/null, so buffered lines from the quiet
        // period do not appear after the restore.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int m_saved = -1;
};

/// SDL2_mixer: one mixer channel per voice, the mixer's music for the stream.
class SdlOutput : public detail::Output {
  public:
    ~SdlOutput() override { Close(); }
    bool Open(int r, int b, int c) override {
        std::string why;
        bool ok;
        {
            // The inner scope ends before a failure is logged, so stderr is restored by then.
            QuietStderr quiet;
            ok = OpenDevice(r, b, c, why);
        }
        if (!ok)
            plat::DebugOutput("audio: no device: " + why);
        return ok;
    }
    // Brings up SDL audio, then the mixer, then the device. A failure undoes the steps already
    // taken and leaves opened false, so a later Close does not undo them again.
    bool OpenDevice(int r, int b, int c, std::string& why) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return false;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(r, b == 8 ? AUDIO_U8 : AUDIO_S16SYS, c, 1024) != 0) {
            why = Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        int fr = 0, fc = 0;
        Uint16 ff = 0;
        // The device may run in another format than the one asked for. The obtained values are
        // kept, because Play converts each wave to them and the driver reports them.
        Mix_QuerySpec(&fr, &ff, &fc);
        rate = fr;
        format = ff;
        channels = fc;
        bits = SDL_AUDIO_BITSIZE(ff);
        opened = true;
        // MixRaw reads the buffer as native 16-bit samples, so in another format the hook is not
        // set and queued raw sound is not heard.
        if (format == AUDIO_S16SYS)
            Mix_SetPostMix(MixRaw, nullptr);
        return true;
    }
    void Close() override {
        if (!opened)
            return;
        // The order matters: the mixer thread must have let go of the hook, the channels and the
        // music before the chunks and their buffers are freed, and all of that has to happen
        // before the device closes.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        CloseMusic();
        for (auto& [ch, c] : chunks)
            if (c.chunk)
                Mix_FreeChunk(c.chunk);
        chunks.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        opened = false;
    }
    void Play(int channel, const Pcm& pcm) override {
        // Passing -1 only asks for the current number of channels. Growing by 16 spares a call for
        // each new voice: with 8 channels, channel 8 raises the number to 24.
        if (channel >= Mix_AllocateChannels(-1))
            Mix_AllocateChannels(channel + 16);
        // The mixer may still be reading this channel's old buffer, which is freed or overwritten
        // below.
        Mix_HaltChannel(channel);
        Converted& c = chunks[channel];
        if (c.chunk) {
            Mix_FreeChunk(c.chunk);
            c.chunk = nullptr;
        }
        SDL_AudioCVT cvt;
        // Describes the way from the wave's format to the device's. If SDL knows none, the voice
        // stays silent and keeps no chunk.
        if (SDL_BuildAudioCVT(&cvt, pcm.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(pcm.channels),
                              pcm.rate, format, static_cast<Uint8>(channels), rate) < 0)
            return;
        cvt.len = static_cast<int>(pcm.bytes);
        // SDL converts in place and may need more room on the way than the result takes: 1000
        // bytes with a len_mult of 4 get a 4000-byte buffer.
        c.buffer.assign(pcm.bytes * static_cast<size_t>(cvt.len_mult), 0);
        if (pcm.bytes)
            std::memcpy(c.buffer.data(), pcm.data, pcm.bytes);
        cvt.buf = c.buffer.data();
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
            return;
        // The chunk points into the buffer instead of copying it, so the buffer must outlive the
        // chunk. After a conversion len_cvt is the real size; without one the input length holds.
        c.chunk = Mix_QuickLoad_RAW(c.buffer.data(), static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len));
        if (c.chunk)
            Mix_PlayChannel(channel, c.chunk, 0);
    }
    void SetGains(int channel, float left, float right) override {
        // The louder side sets the channel volume and panning lowers the other one. Gains of 0.5
        // and 0.25 give volume 64 of 128 with panning 255 and 128.
        float g = std::max(left, right);
        Mix_Volume(channel, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
        if (channels == 2) {
            // Full panning on both sides is the neutral setting; dividing by a zero gain is
            // avoided, and the volume is 0 already.
            if (g <= 0)
                Mix_SetPanning(channel, 255, 255);
            else
                Mix_SetPanning(channel, static_cast<Uint8>(std::lround(left / g * 255)),
                               static_cast<Uint8>(std::lround(right / g * 255)));
        }
    }
    void Stop(int channel) override { Mix_HaltChannel(channel); }
    bool IsPlaying(int channel) override { return Mix_Playing(channel) != 0; }
    bool OpenMusic(const std::string& diskPath) override {
        // There is room for one track, so the earlier one is released even when the new file then
        // fails to load.
        CloseMusic();
        music = Mix_LoadMUS(diskPath.c_str());
        return music != nullptr;
    }
    void PlayMusic(int loops) override {
        // The mixer takes -1 as endless; a positive number is the count of plays.
        if (music)
            Mix_PlayMusic(music, loops <= 0 ? -1 : loops);
    }
    // Maps 0..127 to the mixer's 0..128, rounding down: 127 gives 128 and 64 gives 64.
    void SetMusicVolume(int volume) override { Mix_VolumeMusic(volume * MIX_MAX_VOLUME / 127); }
    void PauseMusic(bool on) override {
        if (on)
            Mix_PauseMusic();
        else
            Mix_ResumeMusic();
    }
    bool MusicPlaying() override { return music && Mix_PlayingMusic() != 0; }
    void CloseMusic() override {
        if (music) {
            Mix_HaltMusic();
            Mix_FreeMusic(music);
            music = nullptr;
        }
    }

  private:
    // Converted sound of one channel. The buffer holds the samples its chunk points to, so both
    // are replaced together and only while the channel is halted.
    struct Converted {
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> buffer;
    };
    bool opened = false;
    Uint16 format = 0;
    std::map<int, Converted> chunks;
    Mix_Music* music = nullptr;
};

// One lock over the whole library: the music fade thread calls in beside the main thread.
std::recursive_mutex g_lock;
// Raised by the LOCK macro, so functions that take g_lock with a plain guard are not counted.
uint64_t g_calls = 0;
bool g_useNull = false;
// No device was found: later opens go straight to the silent output, and the user was told once.
bool g_noDevice = false;
bool g_toldNoDevice = false;
// The settings asked for with UseNullOutput; opening a driver copies them to g_activeConfig, which
// the other functions consult.
NullConfig g_nullConfig;
std::unique_ptr<detail::Output> g_out;
bool g_outIsNull = false;
std::unique_ptr<Driver> g_driver;
std::vector<std::unique_ptr<Sample>> g_samples;
std::vector<std::unique_ptr<Sample3D>> g_samples3D;
std::vector<std::unique_ptr<Provider>> g_providers;
// Points into g_providers and owns nothing. Positional voices and the listener can only be made
// while it is set.
Provider* g_openProvider = nullptr;
std::unique_ptr<Listener> g_listener;
std::unique_ptr<Stream> g_stream;
// Both kinds of voice draw from this counter, so no two voices of an open driver share a channel.
// Numbers of released voices are not handed out again until the next open starts at 0.
int g_nextChannel = 0;
bool g_started = false;

// Declares a guard that lasts until the end of the enclosing scope and counts the call. The mutex
// is recursive, so a thread already holding it may enter again.
#define LOCK                                                                                                 \
    std::lock_guard lock_(g_lock);                                                                           \
    ++g_calls

NullConfig g_activeConfig; // what the open driver's library offers
const NullConfig& Config() { return g_activeConfig; }

bool EnvWantsNull() {
    const char* v = std::getenv("VELMERIA_AUDIO");
    return v && std::strcmp(v, "null") == 0;
}

// A zero vector is left as it is instead of being divided by zero.
void Normalize(float v[3]) {
    float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (n > 0)
        for (int i = 0; i < 3; ++i)
            v[i] /= n;
}

/// The gains reaching each side: volume, then for a positional voice the distance fall-off
/// (full inside the minimum distance, minimum/distance beyond it, silent from the maximum on)
/// and the balance towards the listener's right.
void ComputeGains(Voice& v) {
    float g = static_cast<float>(std::clamp(v.volume, 0, 127)) / 127.0f;
    if (!v.is3D) {
        v.left = v.right = g;
        return;
    }
    // Without an open listener the defaults apply: at the origin, facing +z with +y up.
    Listener l;
    if (g_listener)
        l = *g_listener;
    float rel[3] = {v.pos[0] - l.pos[0], v.pos[1] - l.pos[1], v.pos[2] - l.pos[2]};
    float d = std::sqrt(rel[0] * rel[0] + rel[1] * rel[1] + rel[2] * rel[2]);
    // The maximum is tested first, so it wins when both limits apply. With a minimum of 10 and a
    // maximum of 100, a distance of 40 gives 0.25, 5 gives 1 and 100 gives 0.
    float fall = d >= v.maxDistance ? 0.0f : d <= v.minDistance ? 1.0f : v.minDistance / d;
    float pan = 0;
    // A voice exactly at the listener has no direction; it stays centred, and the division by d is
    // skipped.
    if (d > 0) {
        float f[3] = {l.face[0], l.face[1], l.face[2]}, u[3] = {l.up[0], l.up[1], l.up[2]};
        Normalize(f);
        Normalize(u);
        // Left-handed axes: the right of a listener facing +z with +y up is +x.
        float right[3] = {u[1] * f[2] - u[2] * f[1], u[2] * f[0] - u[0] * f[2], u[0] * f[1] - u[1] * f[0]};
        Normalize(right);
        // The offset's share along the right axis: 1 for a voice directly to the right, 0 for one
        // straight ahead or behind, -1 directly to the left.
        pan = std::clamp((rel[0] * right[0] + rel[1] * right[1] + rel[2] * right[2]) / d, -1.0f, 1.0f);
    }
    // One speaker has no sides, and panning would only make the voice quieter.
    if (g_out && g_out->channels == 1)
        pan = 0;
    // Only the side away from the voice is lowered. A pan of 0.5 halves the left gain and leaves
    // the right one whole; a centred voice keeps both.
    v.left = g * fall * std::min(1.0f, 1.0f - pan);
    v.right = g * fall * std::min(1.0f, 1.0f + pan);
}

// Called after a setter changes a voice. A voice that is not playing only gets its stored gains
// refreshed, and Start computes them again anyway.
void Apply(Voice& v) {
    ComputeGains(v);
    if (g_out && v.status == SMP_PLAYING)
        g_out->SetGains(v.channel, v.left, v.right);
}

int StatusOf(const Voice* v) {
    if (!v)
        return SMP_FREE;
    // Nothing reports the end of a sound, so a voice marked as playing is checked against its
    // channel here and moved to done. The cast lets the const status queries store that result.
    auto* m = const_cast<Voice*>(v);
    if (m->status == SMP_PLAYING && (!g_out || !g_out->IsPlaying(m->channel)))
        m->status = SMP_DONE;
    return m->status;
}

bool SetFile(Voice* v, const void* image, size_t size) {
    if (!v)
        return false;
    // The old sound stops before its description is overwritten. If parsing fails, hasFile becomes
    // false and Start ignores the voice until a good file is set.
    if (v->status == SMP_PLAYING && g_out)
        g_out->Stop(v->channel);
    v->status = SMP_DONE;
    v->hasFile = ParsePcmWave(image, size, v->pcm);
    return v->hasFile;
}

void Start(Voice* v) {
    if (!v || !v->hasFile || !g_out)
        return;
    ComputeGains(*v);
    g_out->Play(v->channel, v->pcm);
    // The gains must follow Play: it halts the channel, and the mixer drops a playing channel's
    // panning when it is halted.
    g_out->SetGains(v->channel, v->left, v->right);
    v->status = SMP_PLAYING;
    char line[160];
    std::snprintf(
        line, sizeof line, "audio: %s voice %d plays %u frames at %d Hz, volume %d, gains %.3f/%.3f",
        v->is3D ? "3D" : "2D", v->index, v->pcm.Frames(), v->pcm.rate, v->volume, v->left, v->right);
    plat::DebugOutput(line);
}

void End(Voice* v) {
    if (!v)
        return;
    if (g_out && v->status == SMP_PLAYING)
        g_out->Stop(v->channel);
    v->status = SMP_DONE;
}

template <class T> void Erase(std::vector<std::unique_ptr<T>>& pool, T* item) {
    for (auto it = pool.begin(); it != pool.end(); ++it)
        if (it->get() == item) {
            pool.erase(it);
            return;
        }
}
// Compares addresses only and never reads the item, so it can be asked about null or a handle
// whose voice was released.
template <class T> bool Owns(const std::vector<std::unique_ptr<T>>& pool, const T* item) {
    for (auto& p : pool)
        if (p.get() == item)
            return true;
    return false;
}

// The samples, the music stream, the output and its driver go; the caller holds the lock.
void CloseOutput() {
    g_samples.clear();
    g_samples3D.clear();
    g_stream.reset();
    if (g_out) {
        g_out->CloseMusic();
        g_out->Close();
    }
    g_out.reset();
    g_driver.reset();
}

} // namespace

bool Startup() {
    LOCK;
    g_started = true;
    return true;
}

void Shutdown() {
    {
        LOCK;
        g_listener.reset();
        g_openProvider = nullptr;
        g_providers.clear();
        CloseOutput();
        g_started = false;
    }
    // Done after g_lock is released. The mixer thread takes g_rawLock inside its callback, so the
    // two locks are taken one after the other and never nested.
    ClearRaw();
}

Driver* OpenDigitalDriver(int rate, int bits, int channels) {
    LOCK;
    if (g_driver)
        return nullptr; // one output at a time
    std::unique_ptr<detail::Output> out;
    if (g_useNull || EnvWantsNull()) {
        out = detail::MakeNullOutput(g_nullConfig);
        if (!out->Open(rate, bits, channels))
            return nullptr;
        g_outIsNull = true;
    } else {
        out = std::make_unique<SdlOutput>();
        // After one failure the device is not tried again, which avoids a repeated search, until
        // UseSdlOutput clears the flag.
        if (g_noDevice || !out->Open(rate, bits, channels)) {
            // No device: the game runs silently rather than not at all.
            g_noDevice = true;
            // The fallback uses default settings, not those given to UseNullOutput, which are
            // meant for a requested null output.
            out = detail::MakeNullOutput(NullConfig{});
            out->Open(rate, bits, channels);
            if (!g_toldNoDevice)
                std::fprintf(stderr, "no audio device: running silently\n");
            g_toldNoDevice = true;
        }
        g_outIsNull = out->IsNull();
    }
    g_activeConfig = g_useNull ? g_nullConfig : NullConfig{};
    g_providers.clear();
    g_out = std::move(out);
    g_driver = std::make_unique<Driver>();
    // The caller sees the format the output obtained, which may differ from the one it asked for.
    g_driver->rate = g_out->rate;
    g_driver->bits = g_out->bits;
    g_driver->channels = g_out->channels;
    g_nextChannel = 0;
    return g_driver.get();
}

void CloseDigitalDriver(Driver* driver) {
    LOCK;
    // Null and handles that are not the open driver are ignored.
    if (!driver || driver != g_driver.get())
        return;
    CloseOutput();
}

Sample* AllocateSample(Driver* driver) {
    LOCK;
    if (!driver || driver != g_driver.get())
        return nullptr;
    // A negative limit means no limit; 0 refuses each request.
    int limit = Config().maxSamples;
    if (limit >= 0 && static_cast<int>(g_samples.size()) >= limit)
        return nullptr;
    auto s = std::make_unique<Sample>();
    s->index = static_cast<int>(g_samples.size());
    s->channel = g_nextChannel++;
    g_samples.push_back(std::move(s));
    return g_samples.back().get();
}

void ReleaseSample(Sample* sample) {
    LOCK;
    if (!Owns(g_samples, sample))
        return;
    // Stopped first, since the output would otherwise go on playing a channel that no voice stands
    // for.
    End(sample);
    Erase(g_samples, sample);
}

int SampleStatus(const Sample* sample) {
    LOCK;
    return Owns(g_samples, sample) ? StatusOf(sample) : SMP_FREE;
}

// Puts the voice back to full volume without a file, so SetSampleFile must come before the next
// start.
void InitSample(Sample* sample) {
    LOCK;
    if (!Owns(g_samples, sample))
        return;
    End(sample);
    sample->volume = 127;
    sample->hasFile = false;
}

bool SetSampleFile(Sample* sample, const void* image, size_t size) {
    LOCK;
    return Owns(g_samples, sample) && SetFile(sample, image, size);
}

void SetSampleVolume(Sample* sample, int volume) {
    LOCK;
    if (!Owns(g_samples, sample))
        return;
    sample->volume = std::clamp(volume, 0, 127);
    Apply(*sample);
}

void StartSample(Sample* sample) {
    LOCK;
    if (Owns(g_samples, sample))
        Start(sample);
}

void EndSample(Sample* sample) {
    LOCK;
    if (Owns(g_samples, sample))
        End(sample);
}

// The caller starts with a cursor of 0 and repeats until false. With two providers, cursors 0 and
// 1 each deliver one and move on, and 2 ends the walk with a null provider.
bool Enumerate3DProviders(uint32_t& cursor, Provider*& provider, std::string& name) {
    LOCK;
    provider = nullptr;
    if (!g_driver)
        return false;
    const auto& names = Config().providers;
    // Rebuilt only when the number differs, so pointers handed out by earlier steps of the same
    // walk stay valid.
    if (g_providers.size() != names.size()) {
        g_providers.clear();
        for (auto& n : names) {
            g_providers.push_back(std::make_unique<Provider>());
            g_providers.back()->name = n;
        }
    }
    if (cursor >= g_providers.size())
        return false;
    provider = g_providers[cursor].get();
    name = provider->name;
    ++cursor;
    return true;
}

int Open3DProvider(Provider* provider) {
    LOCK;
    // One provider may be open at a time; a second request gets -1 until the first is closed.
    if (!Owns(g_providers, provider) || Config().refuseProvider || g_openProvider)
        return -1;
    provider->open = true;
    g_openProvider = provider;
    return 0;
}

void Close3DProvider(Provider* provider) {
    LOCK;
    if (!provider || provider != g_openProvider)
        return;
    // Positional voices and the listener depend on the provider and go with it. Plain samples and
    // music play on.
    for (auto& s : g_samples3D)
        End(s.get());
    g_samples3D.clear();
    g_listener.reset();
    provider->open = false;
    g_openProvider = nullptr;
}

int SpeakerType3D(const Provider* provider) {
    LOCK;
    // -1 stands both for a provider that is not open and for a configuration without speaker
    // types.
    if (!provider || provider != g_openProvider || !Config().speakerTypes)
        return -1;
    return provider->speakerType;
}

void SetSpeakerType3D(Provider* provider, int type) {
    LOCK;
    if (provider && provider == g_openProvider && Config().speakerTypes)
        provider->speakerType = type;
}

int RoomType3D(const Provider* provider) {
    LOCK;
    if (!provider || provider != g_openProvider || !Config().roomTypes)
        return -1;
    return provider->roomType;
}

void SetRoomType3D(Provider* provider, int type) {
    LOCK;
    if (provider && provider == g_openProvider && Config().roomTypes)
        provider->roomType = type;
}

Listener* Open3DListener(Provider* provider) {
    LOCK;
    // Only one listener exists at a time; it has to be closed before another can be opened.
    if (!provider || provider != g_openProvider || Config().refuseListener || g_listener)
        return nullptr;
    g_listener = std::make_unique<Listener>();
    return g_listener.get();
}

void Close3DListener(Listener* listener) {
    LOCK;
    if (listener && listener == g_listener.get())
        g_listener.reset();
}

Sample3D* Allocate3DSample(Provider* provider) {
    LOCK;
    if (!provider || provider != g_openProvider || !g_driver)
        return nullptr;
    // Positional voices have their own limit, counted apart from the plain samples; negative again
    // means none.
    int limit = Config().max3DSamples;
    if (limit >= 0 && static_cast<int>(g_samples3D.size()) >= limit)
        return nullptr;
    auto s = std::make_unique<Sample3D>();
    s->is3D = true;
    s->index = static_cast<int>(g_samples3D.size());
    s->channel = g_nextChannel++;
    g_samples3D.push_back(std::move(s));
    return g_samples3D.back().get();
}

void Release3DSample(Sample3D* sample) {
    LOCK;
    if (!Owns(g_samples3D, sample))
        return;
    End(sample);
    Erase(g_samples3D, sample);
}

int Sample3DStatus(const Sample3D* sample) {
    LOCK;
    return Owns(g_samples3D, sample) ? StatusOf(sample) : SMP_FREE;
}

bool Set3DSampleFile(Sample3D* sample, const void* image, size_t size) {
    LOCK;
    return Owns(g_samples3D, sample) && SetFile(sample, image, size);
}

// Accepted and counted as a call, but the level does not enter the gains.
void Set3DSampleEffectsLevel(Sample3D*, float) { LOCK; }

void Set3DSampleVolume(Sample3D* sample, int volume) {
    LOCK;
    if (!Owns(g_samples3D, sample))
        return;
    sample->volume = std::clamp(volume, 0, 127);
    Apply(*sample);
}

// The maximum comes before the minimum in the argument list. A playing voice changes its loudness
// at once through Apply.
void Set3DSampleDistances(Sample3D* sample, float maxDistance, float minDistance) {
    LOCK;
    if (!Owns(g_samples3D, sample))
        return;
    sample->maxDistance = maxDistance;
    sample->minDistance = minDistance;
    Apply(*sample);
}

void Set3DPosition(Sample3D* sample, float x, float y, float z) {
    LOCK;
    if (!Owns(g_samples3D, sample))
        return;
    sample->pos[0] = x;
    sample->pos[1] = y;
    sample->pos[2] = z;
    Apply(*sample);
}

void Set3DOrientation(Sample3D* sample, float fx, float fy, float fz, float ux, float uy, float uz) {
    LOCK;
    if (!Owns(g_samples3D, sample))
        return;
    // A voice's own orientation only aims a sound cone, which this provider does not have.
    float f[3] = {fx, fy, fz}, u[3] = {ux, uy, uz};
    std::copy(f, f + 3, sample->face);
    std::copy(u, u + 3, sample->up);
}

void Set3DOrientation(Listener* listener, float fx, float fy, float fz, float ux, float uy, float uz) {
    LOCK;
    if (!listener || listener != g_listener.get())
        return;
    float f[3] = {fx, fy, fz}, u[3] = {ux, uy, uz};
    std::copy(f, f + 3, listener->face);
    std::copy(u, u + 3, listener->up);
    // Turning the listener shifts the balance of each positional voice. The vectors may have any
    // length, because ComputeGains normalizes its copies.
    for (auto& s : g_samples3D)
        Apply(*s);
}

void Start3DSample(Sample3D* sample) {
    LOCK;
    if (Owns(g_samples3D, sample))
        Start(sample);
}

void End3DSample(Sample3D* sample) {
    LOCK;
    if (Owns(g_samples3D, sample))
        End(sample);
}

Stream* OpenStream(Driver* driver, const std::string& clientPath) {
    LOCK;
    if (!driver || driver != g_driver.get() || !g_out || clientPath.empty())
        return nullptr;
    // The output opens the file itself and needs the disk path, while Exists takes the client
    // path.
    std::string disk = plat::fs::Resolve(clientPath);
    if (!plat::fs::Exists(clientPath) || !g_out->OpenMusic(disk)) {
        plat::DebugOutput("audio: cannot open stream " + clientPath);
        return nullptr;
    }
    // Replaces an earlier stream, whose handle no longer matches and is ignored by the stream
    // functions from then on.
    g_stream = std::make_unique<Stream>();
    g_stream->path = clientPath;
    g_out->SetMusicVolume(g_stream->volume);
    return g_stream.get();
}

void SetStreamVolume(Stream* stream, int volume) {
    LOCK;
    if (!stream || stream != g_stream.get())
        return;
    stream->volume = std::clamp(volume, 0, 127);
    g_out->SetMusicVolume(stream->volume);
}

void SetStreamLoopCount(Stream* stream, int count) {
    LOCK;
    // A negative count becomes 0, the endless setting.
    if (stream && stream == g_stream.get())
        stream->loops = std::max(count, 0);
}

void StartStream(Stream* stream) {
    LOCK;
    if (!stream || stream != g_stream.get())
        return;
    g_out->SetMusicVolume(stream->volume);
    g_out->PlayMusic(stream->loops);
    stream->started = true;
    stream->paused = false;
    plat::DebugOutput("audio: music " + stream->path + " starts, volume " + std::to_string(stream->volume) +
                      ", loops " + std::to_string(stream->loops));
}

void PauseStream(Stream* stream, int onOff) {
    LOCK;
    // A pause before the first start is ignored, and StartStream clears the paused state in any
    // case.
    if (!stream || stream != g_stream.get() || !stream->started)
        return;
    stream->paused = onOff != 0;
    g_out->PauseMusic(stream->paused);
}

int StreamStatus(const Stream* stream) {
    LOCK;
    if (!stream || stream != g_stream.get())
        return SMP_FREE;
    // Stopped covers both a stream not yet started and a paused one; done is reported only after a
    // start, once the music has run out.
    if (!stream->started || stream->paused)
        return SMP_STOPPED;
    return g_out->MusicPlaying() ? SMP_PLAYING : SMP_DONE;
}

void CloseStream(Stream* stream) {
    LOCK;
    if (!stream || stream != g_stream.get())
        return;
    g_out->CloseMusic();
    g_stream.reset();
}

bool OutputFormat(int& rate, int& channels) {
    LOCK;
    if (!g_out)
        return false;
    rate = g_out->rate;
    channels = g_out->channels;
    return true;
}

// Checks for an output under g_lock, then lets go of it before taking g_rawLock. Without an output
// the samples are dropped, since nothing would empty the queue.
void QueueRaw(const int16_t* samples, size_t count) {
    {
        LOCK;
        if (!g_out)
            return;
    }
    std::lock_guard lock(g_rawLock);
    g_raw.insert(g_raw.end(), samples, samples + count);
    // Trimmed from the front after adding, so the newest samples survive even when a single block
    // exceeds the limit.
    while (g_raw.size() > kMaxRaw)
        g_raw.pop_front();
}

void SetRawVolume(int volume) {
    std::lock_guard lock(g_rawLock);
    g_rawVolume = std::clamp(volume, 0, 32768);
}

// Pausing keeps the queue; MixRaw leaves it untouched until the pause ends.
void PauseRaw(bool on) {
    std::lock_guard lock(g_rawLock);
    g_rawPaused = on;
}

// Also lifts a pause, so the next video is heard; the volume stays as set.
void ClearRaw() {
    std::lock_guard lock(g_rawLock);
    g_raw.clear();
    g_rawPaused = false;
}

// Counts single samples, not frames: 2000 queued samples are 1000 stereo frames.
size_t RawQueued() {
    std::lock_guard lock(g_rawLock);
    return g_raw.size();
}

// Takes a snapshot, plain samples first. It brings each status up to date and recomputes the
// gains, but sends nothing to the output.
std::vector<VoiceState> Voices() {
    LOCK;
    std::vector<VoiceState> out;
    auto add = [&](Voice& v) {
        VoiceState s;
        s.is3D = v.is3D;
        s.index = v.index;
        s.playing = StatusOf(&v) == SMP_PLAYING;
        s.volume = v.volume;
        ComputeGains(v);
        s.left = v.left;
        s.right = v.right;
        // Without a valid file the wave description may be left over from an earlier one, so zeros
        // are reported.
        s.frames = v.hasFile ? v.pcm.Frames() : 0;
        s.rate = v.hasFile ? v.pcm.rate : 0;
        out.push_back(s);
    };
    for (auto& v : g_samples)
        add(*v);
    for (auto& v : g_samples3D)
        add(*v);
    return out;
}

MusicState Music() {
    LOCK;
    MusicState m;
    if (!g_stream)
        return m;
    m.open = true;
    m.path = g_stream->path;
    m.volume = g_stream->volume;
    m.loops = g_stream->loops;
    m.paused = g_stream->paused;
    m.playing = g_stream->started && !g_stream->paused && g_out->MusicPlaying();
    return m;
}

// Takes effect at the next OpenDigitalDriver; an output that is already open keeps running.
void UseNullOutput(const NullConfig& config) {
    std::lock_guard lock(g_lock);
    g_useNull = true;
    g_nullConfig = config;
    g_providers.clear();
}

void UseSdlOutput() {
    std::lock_guard lock(g_lock);
    g_useNull = false;
    // Forgetting the earlier failure makes the next open look for a device again and, if there is
    // none, tell the user again.
    g_noDevice = false;
    g_toldNoDevice = false;
    g_providers.clear();
}

bool IsNullOutput() {
    std::lock_guard lock(g_lock);
    return g_outIsNull;
}

uint64_t CallCount() {
    // Taken without LOCK, so reading the counter does not change it.
    std::lock_guard lock(g_lock);
    return g_calls;
}

} // namespace plat::audio
