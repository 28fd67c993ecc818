/*
 * Plays sound effects and one music stream in one of three modes: 0 silent, 1 with 2D samples, 2
 * with 3D samples from a provider. Effects take the first finished sample of a pool allocated by
 * InitSound and are dropped when none is free. Music runs through a single stream whose volume a
 * background thread can fade. That thread and the callers share m_stream, so it is replaced,
 * closed and adjusted under m_streamLock. StopFade must join the thread before the manager goes
 * away.
 */
#include "app/SoundMgr.h"

#include "3dlib/Geometry.h"
#include "app/DeviceSettings.h"
#include "platform/process/Crash.h"
#include "res/ResMgr.h"
#include "res/Wave.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace audio = plat::audio;

CSoundMgr* g_soundMgr = nullptr;

namespace {
int Clamp127(int v) { return std::clamp(v, 0, 127); }
// Replaces the 10 ms pause between fade steps when set. The fade thread reads it while
// SetFadePacer may be changing it, hence the lock.
CSoundMgr::FadePacer g_fadePacer;
std::mutex g_fadePacerLock;
} // namespace

/// The stop request of one fade thread (the message the thread looks for between steps).
struct CSoundMgr::FadeCtl {
    std::mutex m;
    std::condition_variable cv;
    std::atomic<bool> stop{false};
    // Cleared by the thread as its last act; IsFading reads it without joining.
    std::atomic<bool> running{true};
};

CSoundMgr::CSoundMgr() { m_started = InitSound(); }

CSoundMgr::~CSoundMgr() { ReleaseSound(); }

bool CSoundMgr::CreateInstance() {
    if (g_soundMgr)
        return false;
    auto* mgr = new CSoundMgr();
    // A failed start may leave the driver or provider open; the destructor releases whatever was
    // acquired. g_soundMgr is set only for a manager that started.
    if (!mgr->m_started) {
        delete mgr;
        return false;
    }
    g_soundMgr = mgr;
    return true;
}

void CSoundMgr::DestroyInstance() {
    if (!g_soundMgr)
        return;
    delete g_soundMgr;
    g_soundMgr = nullptr;
}

CSoundMgr* CSoundMgr::GetInstance() { return g_soundMgr; }

bool CSoundMgr::InitSound() {
    std::fill(std::begin(m_samples), std::end(m_samples), nullptr);
    std::fill(std::begin(m_samples3D), std::end(m_samples3D), nullptr);
    std::fill(std::begin(m_providers), std::end(m_providers), nullptr);
    m_soundMode = static_cast<int>(g_soundMode);
    if (m_soundMode != 1 && m_soundMode != 2)
        m_soundMode = 0;
    // Silent mode counts as a successful start: the manager exists, but no audio library call has
    // been made.
    if (m_soundMode == 0)
        return true;
    m_numSamples = g_numSampleType == 0 ? 48 : g_numSampleType == 1 ? 32 : 16;
    audio::Startup();
    m_channels = m_soundMode == 1 ? 1 : 2;
    m_digitalRate = g_digitalRateType == 0 ? 22050 : g_digitalRateType == 1 ? 11025 : 8000;
    m_digitalBits = g_digitalBitsType == 0 ? 16 : 8;
    m_driver = audio::OpenDigitalDriver(m_digitalRate, m_digitalBits, m_channels);
    if (!m_driver)
        return false;
    StopBGM();
    if (m_soundMode == 1) {
        for (int i = 0; i < m_numSamples; ++i) {
            m_samples[i] = audio::AllocateSample(m_driver);
            // Running out of samples is not an error. The remaining slots stay null and the play
            // methods skip them.
            if (!m_samples[i])
                break;
        }
        return true;
    }
    g_providerName = audio::kFastProvider;
    m_providerCursor = 0;
    m_providerCount = 0;
    int found = -1;
    // The table has 64 entries: a longer list is not read past them.
    while (m_providerCount < kMaxProviders) {
        audio::Provider* p = nullptr;
        std::string name;
        if (!audio::Enumerate3DProviders(m_providerCursor, p, name))
            break;
        m_providers[m_providerCount] = p;
        m_providerNames[m_providerCount] = name;
        ++m_providerCount;
        if (name == g_providerName) {
            found = m_providerCount - 1;
            break;
        }
    }
    // Without the wanted provider m_provider stays null, so Play3DWave refuses every effect while
    // PlayBGM can still use the driver.
    if (found < 0)
        return true; // music only
    if (audio::Open3DProvider(m_providers[found]) != 0)
        return false;
    m_provider = m_providers[found];
    if (audio::SpeakerType3D(m_provider) != -1)
        audio::SetSpeakerType3D(m_provider, static_cast<int>(g_speakerType));
    m_listener = audio::Open3DListener(m_provider);
    if (!m_listener)
        return false;
    for (int i = 0; i < m_numSamples; ++i) {
        m_samples3D[i] = audio::Allocate3DSample(m_provider);
        if (!m_samples3D[i])
            break;
    }
    return true;
}

// Releases in reverse order of dependence: 3D samples, listener and provider first, then the
// stream and 2D samples, and the driver they were opened on last.
void CSoundMgr::ReleaseSound() {
    // No fade thread may touch the manager once it is gone.
    StopFade();
    if (m_soundMode == 0)
        return;
    if (m_provider) {
        for (auto& s : m_samples3D)
            if (s) {
                audio::Release3DSample(s);
                s = nullptr;
            }
        audio::Close3DListener(m_listener);
        m_listener = nullptr;
        audio::Close3DProvider(m_provider);
        m_provider = nullptr;
    }
    StopBGM();
    for (auto& s : m_samples)
        if (s) {
            audio::ReleaseSample(s);
            s = nullptr;
        }
    if (m_driver) {
        audio::CloseDigitalDriver(m_driver);
        m_driver = nullptr;
    }
    audio::Shutdown();
}

void CSoundMgr::PlayWave(const char* name, float x, float y, float z, int maxDistance, int minDistance,
                         float volumeFactor) {
    if (m_soundMode == 0 || m_isWaveOn == 0 || !name)
        return;
    // The cast yields null for a resource of another type, which is then ignored like a missing
    // one.
    auto* wave = dynamic_cast<CWave*>(InstanceCResMgr().Get(name));
    if (!wave || !wave->GetData())
        return;
    if (m_soundMode == 1)
        Play2DWave(wave->GetData(), wave->GetSize(), x, y, z, maxDistance, minDistance, volumeFactor);
    else
        Play3DWave(wave->GetData(), wave->GetSize(), x, y, z, maxDistance, minDistance, volumeFactor);
}

// Volume falls with distance beyond minDistance, and at maxDistance or farther nothing plays. With
// m_waveVolume 100, minDistance 50 and a distance of 200, the volume is 100 * 50 / 200 = 25; a
// volumeFactor of 0.5 then gives 12, because the fraction is cut off.
bool CSoundMgr::Play2DWave(const uint8_t* data, uint32_t size, float x, float y, float z, int maxDistance,
                           int minDistance, float volumeFactor) {
    float h = std::sqrt(x * x + z * z);
    float d = std::sqrt(y * y + h * h);
    if (d >= static_cast<float>(maxDistance))
        return false;
    int volume = m_waveVolume;
    if (d > static_cast<float>(minDistance))
        volume = static_cast<int>(static_cast<float>(m_waveVolume) * static_cast<float>(minDistance) / d);
    volume = static_cast<int>(static_cast<float>(volume) * volumeFactor);
    for (int i = 0; i < m_numSamples; ++i) {
        audio::Sample* s = m_samples[i];
        if (!s || audio::SampleStatus(s) != audio::SMP_DONE)
            continue;
        audio::InitSample(s);
        audio::SetSampleFile(s, data, size);
        audio::SetSampleVolume(s, volume);
        audio::StartSample(s);
        return true;
    }
    return false;
}

// Unlike Play2DWave, this does no distance arithmetic: position and both distances go to the
// provider. The orientation (-x, -y, -z) turns the source towards the origin.
bool CSoundMgr::Play3DWave(const uint8_t* data, uint32_t size, float x, float y, float z, int maxDistance,
                           int minDistance, float volumeFactor) {
    int volume = static_cast<int>(static_cast<float>(m_3dWaveVolume) * volumeFactor);
    if (!m_provider)
        return false;
    for (int i = 0; i < m_numSamples; ++i) {
        audio::Sample3D* s = m_samples3D[i];
        if (!s || audio::Sample3DStatus(s) != audio::SMP_DONE)
            continue;
        if (!audio::Set3DSampleFile(s, data, size))
            return false;
        audio::Set3DSampleEffectsLevel(s, 0.0f);
        audio::Set3DPosition(s, x, y, z);
        audio::Set3DOrientation(s, -x, -y, -z, 0.0f, 1.0f, 0.0f);
        audio::Set3DSampleVolume(s, volume);
        audio::Set3DSampleDistances(s, static_cast<float>(maxDistance), static_cast<float>(minDistance));
        audio::Start3DSample(s);
        return true;
    }
    return false;
}

void CSoundMgr::StopAllSamples() {
    for (int i = 0; i < m_numSamples; ++i)
        if (m_samples[i])
            audio::EndSample(m_samples[i]);
    if (m_provider)
        for (int i = 0; i < m_numSamples; ++i)
            if (m_samples3D[i])
                audio::End3DSample(m_samples3D[i]);
}

void CSoundMgr::SetListenerAngle(float angle) {
    if (!m_listener)
        return;
    // The angle is cut to whole degrees. An angle of 0 gives a = 180 and a forward vector of (0,
    // 0, 1); 90 gives (1, 0, 0).
    int a = static_cast<int>(180.0f - angle);
    audio::Set3DOrientation(m_listener, GetSin(a), 0.0f, -GetCos(a), 0.0f, 1.0f, 0.0f);
}

void CSoundMgr::SetRoomType(int type) {
    if (m_provider && audio::RoomType3D(m_provider) != -1)
        audio::SetRoomType3D(m_provider, type);
}

void CSoundMgr::PlayBGM(const char* name, int loopCount) {
    if (m_soundMode == 0)
        return;
    // A null or empty name means the map's own music. Asking for the current track returns below
    // without restarting it.
    std::string wanted = name && *name ? std::string(name) : m_mapBGM;
    if (wanted == m_curBGM)
        return;
    StopBGM();
    m_curBGM = wanted;
    audio::Stream* stream = audio::OpenStream(m_driver, wanted);
    if (!stream)
        return; // the name stays current: asking again does nothing until another name
    {
        std::lock_guard lock(m_streamLock);
        m_stream = stream;
    }
    // A new stream takes over the present m_streamVolume, so after a completed fade-out it starts
    // silent until the volume is raised.
    audio::SetStreamVolume(stream, m_streamVolume);
    audio::SetStreamLoopCount(stream, loopCount);
    audio::StartStream(stream);
}

void CSoundMgr::StopBGM() {
    // Forgetting the name lets PlayBGM start the same track again. The stream is closed under the
    // lock so that a fade step cannot use it while it is being closed.
    m_curBGM.clear();
    std::lock_guard lock(m_streamLock);
    if (m_stream) {
        audio::CloseStream(m_stream);
        m_stream = nullptr;
    }
}

void CSoundMgr::SetMapBGM(const char* name) {
    // Stored even while music is off, so a later PlayBGM without a name finds it.
    m_mapBGM = name ? name : "";
    if (m_isBGMOn)
        PlayBGM(nullptr, 0);
    if (m_provider && audio::RoomType3D(m_provider) != -1)
        audio::SetRoomType3D(m_provider, 0);
}

// False when no stream is open, so a track that failed to open never reads as done.
bool CSoundMgr::IsBGMDone() {
    std::lock_guard lock(m_streamLock);
    return m_soundMode != 0 && m_stream && audio::StreamStatus(m_stream) == audio::SMP_DONE;
}

void CSoundMgr::PauseBGM(int onOff) {
    std::lock_guard lock(m_streamLock);
    if (m_stream)
        audio::PauseStream(m_stream, onOff);
}

void CSoundMgr::SetWaveVolume(int v) { m_waveVolume = Clamp127(v); }
void CSoundMgr::Set3DWaveVolume(int v) { m_3dWaveVolume = Clamp127(v); }
// Only the target of a fade-in; SetStreamVolume may go above it.
void CSoundMgr::SetStreamMaxVolume(int v) { m_streamMaxVolume = Clamp127(v); }

void CSoundMgr::SetStreamVolume(int v) {
    m_streamVolume = Clamp127(v);
    ApplyStreamVolume();
}

void CSoundMgr::ApplyStreamVolume() {
    std::lock_guard lock(m_streamLock);
    if (m_stream)
        audio::SetStreamVolume(m_stream, m_streamVolume);
}

void CSoundMgr::StartBGMFadeIn() { StartFade(1); }
void CSoundMgr::StartBGMFadeOut() { StartFade(0); }

void CSoundMgr::SetFadePacer(FadePacer pacer) {
    std::lock_guard lock(g_fadePacerLock);
    g_fadePacer = std::move(pacer);
}

bool CSoundMgr::IsFading() const { return m_fadeCtl && m_fadeCtl->running; }

// Lets the fade run to its end, whereas StopFade cuts it short.
void CSoundMgr::WaitForFade() {
    if (m_fadeThread.joinable())
        m_fadeThread.join();
}

void CSoundMgr::StopFade() {
    if (m_fadeCtl) {
        {
            std::lock_guard lock(m_fadeCtl->m);
            // Set under the mutex so that the request cannot slip between the thread's test of the
            // flag and its wait, which would lose the wake-up.
            m_fadeCtl->stop = true;
        }
        m_fadeCtl->cv.notify_all();
    }
    // The thread looks for the request before every step, so it ends within one step.
    if (m_fadeThread.joinable())
        m_fadeThread.join();
    m_fadeCtl.reset();
}

void CSoundMgr::StartFade(int direction) {
    // Ends the previous fade first, so two threads never pull m_streamVolume in opposite
    // directions. The new fade continues from the volume reached.
    StopFade();
    m_fadeCtl = std::make_shared<FadeCtl>();
    m_fadeThread = plat::crash::StartThread([this, direction, ctl = m_fadeCtl] { FadeThreadProc(direction, ctl); });
}

// Moves the volume by 1 per step, so going from 127 to 0 takes 127 steps, about 1.3 seconds at 10
// ms each. A fade-out leaves the stream open and playing at volume 0.
void CSoundMgr::FadeThreadProc(int direction, const std::shared_ptr<FadeCtl>& ctl) {
    for (int step = 1; step <= 1000; ++step) {
        if (ctl->stop)
            break;
        int v = m_streamVolume;
        if (direction == 1) {
            if (v >= m_streamMaxVolume)
                break;
            m_streamVolume = Clamp127(v + 1);
        } else {
            if (!g_soundMgr || v <= 0)
                break;
            m_streamVolume = Clamp127(v - 1);
        }
        ApplyStreamVolume();
        FadePacer pacer;
        {
            std::lock_guard lock(g_fadePacerLock);
            // Copied so that the pacer runs without the lock and SetFadePacer need not wait for a
            // step to finish.
            pacer = g_fadePacer;
        }
        if (pacer) {
            pacer(ctl->stop);
        } else {
            std::unique_lock lock(ctl->m);
            ctl->cv.wait_for(lock, std::chrono::milliseconds(10), [&] { return ctl->stop.load(); });
        }
    }
    ctl->running = false;
}
