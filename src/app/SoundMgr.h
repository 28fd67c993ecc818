#pragma once
/// The client's one sound service: sound effects from wave resources in two- or three-dimensional
/// voices, one music stream with fades on a thread of its own, and the switches and volumes the
/// options set. Owns every audio-library handle it opens.
#include "platform/audio/Audio.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CSoundMgr {
  public:
    static constexpr int kMaxSamples = 48;
    static constexpr int kMaxProviders = 64;

    virtual ~CSoundMgr();

    static bool CreateInstance();
    static void DestroyInstance();
    static CSoundMgr* GetInstance();

    void PlayWave(const char* name, float x, float y, float z, int maxDistance, int minDistance,
                  float volumeFactor);
    void StopAllSamples();
    void SetListenerAngle(float angle);
    void SetRoomType(int type);

    void PlayBGM(const char* name, int loopCount);
    void StopBGM();
    void SetMapBGM(const char* name);
    bool IsBGMDone();
    void PauseBGM(int onOff);
    void StartBGMFadeIn();
    void StartBGMFadeOut();

    void SetWaveVolume(int v);
    void Set3DWaveVolume(int v);
    void SetStreamMaxVolume(int v);
    /// Sets the music volume and applies it to the open stream.
    void SetStreamVolume(int v);
    int GetStreamVolume() const { return m_streamVolume.load(); }
    int IsBGMOn() const { return m_isBGMOn; }
    int IsWaveOn() const { return m_isWaveOn; }
    int GetStreamMaxVolume() const { return m_streamMaxVolume; }
    int GetWaveVolume() const { return m_waveVolume; }
    int Get3DWaveVolume() const { return m_3dWaveVolume; }
    int GetVoiceCount() const { return m_numSamples; }
    bool IsStarted() const { return m_started; }
    const std::string& GetCurrentBGM() const { return m_curBGM; }
    const std::string& GetMapBGM() const { return m_mapBGM; }
    bool Has3DProvider() const { return m_provider != nullptr; }
    int GetProviderCount() const { return m_providerCount; }

    bool Play2DWave(const uint8_t* data, uint32_t size, float x, float y, float z, int maxDistance,
                    int minDistance, float volumeFactor);
    bool Play3DWave(const uint8_t* data, uint32_t size, float x, float y, float z, int maxDistance,
                    int minDistance, float volumeFactor);

    /// The pause between two fade steps, which ends early once stop is set; tests pace the fade
    /// with their own (null: 10 ms).
    using FadePacer = std::function<void(const std::atomic<bool>& stop)>;
    static void SetFadePacer(FadePacer pacer);
    /// True while a fade thread runs.
    bool IsFading() const;
    /// Waits until the running fade has ended by itself.
    void WaitForFade();

    int m_isBGMOn = 1;
    int m_isWaveOn = 1;
    /// A track the map server chose plays once; the game mode starts the map's music again when
    /// the stream has played to its end.
    int m_isServerBgm = 0;

  private:
    CSoundMgr();
    bool InitSound();
    void ReleaseSound();
    void StopFade();
    void StartFade(int direction);
    struct FadeCtl;
    void FadeThreadProc(int direction, const std::shared_ptr<FadeCtl>& ctl);
    void ApplyStreamVolume();

    std::thread m_fadeThread;
    std::shared_ptr<FadeCtl> m_fadeCtl;
    bool m_started = false;
    int m_soundMode = 0;
    plat::audio::Driver* m_driver = nullptr;
    plat::audio::Stream* m_stream = nullptr;
    // Guards the stream handle: the fade thread applies volumes while the main thread may close it.
    mutable std::mutex m_streamLock;
    plat::audio::Sample* m_samples[kMaxSamples] = {};
    std::atomic<int> m_streamMaxVolume{100};
    std::atomic<int> m_streamVolume{100};
    int m_waveVolume = 100;
    int m_digitalRate = 0, m_digitalBits = 0, m_channels = 0, m_numSamples = 0;
    std::string m_curBGM;
    std::string m_mapBGM;
    int m_3dWaveVolume = 100;
    std::string m_providerNames[kMaxProviders];
    plat::audio::Provider* m_providers[kMaxProviders] = {};
    int m_providerCount = 0;
    plat::audio::Provider* m_provider = nullptr;
    uint32_t m_providerCursor = 0;
    plat::audio::Sample3D* m_samples3D[kMaxSamples] = {};
    plat::audio::Listener* m_listener = nullptr;
};

extern CSoundMgr* g_soundMgr;
