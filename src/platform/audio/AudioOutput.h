#pragma once
/// Inside of plat::audio: where voices and music are heard. The SDL2_mixer output lives in
/// Audio.cpp, the null output that only keeps time in AudioNull.cpp. Only the audio folder
/// includes this.
#include "platform/audio/Audio.h"

#include <memory>
#include <string>

namespace plat::audio::detail {

/// Where voices and music are heard.
class Output {
  public:
    virtual ~Output() = default;
    virtual bool Open(int rate, int bits, int channels) = 0;
    virtual void Close() = 0;
    virtual void Play(int channel, const Pcm& pcm) = 0;
    virtual void SetGains(int channel, float left, float right) = 0;
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) = 0;
    virtual bool OpenMusic(const std::string& diskPath) = 0;
    virtual void PlayMusic(int loops) = 0;
    virtual void SetMusicVolume(int volume) = 0;
    virtual void PauseMusic(bool on) = 0;
    virtual bool MusicPlaying() = 0;
    virtual void CloseMusic() = 0;
    virtual void RawChanged() {}
    virtual bool IsNull() const { return false; }
    int rate = 0, bits = 0, channels = 0;
};

/// The output of tests and of machines without a sound device.
std::unique_ptr<Output> MakeNullOutput(const NullConfig& config);

} // namespace plat::audio::detail
