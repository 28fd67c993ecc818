// The null output: no device, no sound; each voice lasts as long as its samples on
// plat::TimeMs(), and the music as long as its file, so the callers' timing can be tested.
#include "platform/audio/AudioOutput.h"
#include "platform/time/Time.h"
#include "platform/video/FfmpegLog.h"

#include <cstdint>
#include <map>

extern "C" {
#include <libavformat/avformat.h>
}

namespace plat::audio::detail {
namespace {

/// Keeps what would be heard; a voice lasts as long as its samples on plat::TimeMs().
class NullOutput final : public Output {
  public:
    // The config is taken by value and moved in, so later changes to the caller's copy do not
    // reach this output.
    explicit NullOutput(NullConfig c) : config(std::move(c)) {}
    bool Open(int r, int b, int c) override {
        rate = r;
        bits = b;
        channels = c;
        return !config.refuseDriver;
    }
    void Close() override { playing.clear(); }
    void Play(int channel, const Pcm& pcm) override {
        // The product is taken in 64 bits because frames times 1000 passes 32 bits above 4,294,967
        // frames. 22050 frames at 44100 Hz give 500 ms; a rate of 0 gives 0 instead of a division
        // by zero.
        uint32_t ms =
            pcm.rate ? static_cast<uint32_t>(uint64_t(pcm.Frames()) * 1000 / static_cast<uint32_t>(pcm.rate))
                     : 0;
        // At least 1 ms, or a very short sound would count as finished in the millisecond it
        // started. A voice already on the channel is replaced.
        playing[channel] = {plat::TimeMs(), ms < 1 ? 1 : ms};
    }
    void SetGains(int, float, float) override {}
    void Stop(int channel) override { playing.erase(channel); }
    bool IsPlaying(int channel) override {
        auto it = playing.find(channel);
        if (it == playing.end())
            return false;
        // No timer ends a voice: its entry is dropped when somebody asks after its time is up.
        if (plat::TimeMs() - it->second.start >= it->second.ms) {
            playing.erase(it);
            return false;
        }
        return true;
    }
    bool OpenMusic(const std::string& diskPath) override {
        musicMs = 0;
        plat::detail::QuietFfmpegLogs();
        AVFormatContext* fmt = nullptr;
        if (avformat_open_input(&fmt, diskPath.c_str(), nullptr, nullptr) < 0)
            return false;
        // An unknown length leaves musicMs at 0, which MusicPlaying takes as music without an end.
        // The duration is in microseconds, so 2,500,000 becomes 2500 ms.
        if (avformat_find_stream_info(fmt, nullptr) >= 0 && fmt->duration > 0)
            musicMs = static_cast<uint32_t>(fmt->duration / (AV_TIME_BASE / 1000));
        avformat_close_input(&fmt);
        musicStarted = false;
        return true;
    }
    void PlayMusic(int l) override {
        loops = l;
        musicStarted = true;
        musicPaused = false;
        played = 0;
        since = plat::TimeMs();
    }
    void SetMusicVolume(int) override {}
    void PauseMusic(bool on) override {
        // A repeated pause must do nothing, as it would add the stretch after `since` a second
        // time.
        if (!musicStarted || on == musicPaused)
            return;
        if (on)
            played += plat::TimeMs() - since;
        else
            since = plat::TimeMs();
        musicPaused = on;
    }
    bool MusicPlaying() override {
        if (!musicStarted)
            return false;
        if (musicPaused)
            return true;
        // Time played before the last pause plus the stretch running now. A 1000 ms file with two
        // loops, paused after 1500 ms, ends 500 ms after it resumes.
        uint64_t total = uint64_t(played) + (plat::TimeMs() - since);
        return loops <= 0 || musicMs == 0 || total < uint64_t(musicMs) * static_cast<uint64_t>(loops);
    }
    void CloseMusic() override { musicStarted = false; }
    bool IsNull() const override { return true; }

    NullConfig config;

  private:
    struct Play_ {
        uint32_t start, ms;
    };
    std::map<int, Play_> playing;
    uint32_t musicMs = 0, played = 0, since = 0;
    int loops = 0;
    bool musicStarted = false, musicPaused = false;
};

} // namespace

std::unique_ptr<Output> MakeNullOutput(const NullConfig& config) {
    return std::make_unique<NullOutput>(config);
}

} // namespace plat::audio::detail
