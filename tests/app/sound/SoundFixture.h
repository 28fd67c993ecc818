#pragma once
// A sound manager over the null output in a fresh client folder: the settings as start-up leaves
// them, a manual clock, recorded boxes, and what the output would let be heard.
#include "MessageBoxes.h"
#include "PakFixture.h"
#include "SoundFiles.h"
#include "app/DeviceSettings.h"
#include "app/SoundMgr.h"
#include "file/FileMgr.h"
#include "platform/audio/Audio.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace audio = plat::audio;

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::SetManualClock(true, 10000);
        vel::test::CollectMessageBoxes(boxes);
        g_fileMgr.RemoveAllPaks();
        ResourceErrorOutput().Clear();
        ResourceErrorOutput().SetSink([](const char*, uint32_t) {});
        g_soundMode = 1;
        g_speakerType = 0;
        g_digitalRateType = 0;
        g_digitalBitsType = 0;
        g_numSampleType = 2;
        g_providerName.clear();
        folder.Write("data/wav/effect/hit.wav", vel::test::PcmWave(2205, 1, 22050)); // 100 ms
        folder.Write("bgm/01.wav", vel::test::PcmWave(22050, 1, 22050));             // 1 s
        folder.Write("bgm/02.wav", vel::test::PcmWave(11025, 1, 22050));             // 0.5 s
    }
    void TearDown() override {
        CSoundMgr::DestroyInstance();
        CSoundMgr::SetFadePacer(nullptr);
        InstanceCResMgr().UnloadAll();
        ResourceErrorOutput().SetSink(nullptr);
        plat::SetMessageBoxHandler(nullptr);
        plat::SetManualClock(false);
    }
    /// Creates the manager on a null output with this configuration.
    bool Create() {
        audio::UseNullOutput(config);
        return CSoundMgr::CreateInstance();
    }
    static std::vector<audio::VoiceState> Playing() {
        std::vector<audio::VoiceState> out;
        for (auto& v : audio::Voices())
            if (v.playing)
                out.push_back(v);
        return out;
    }

    vel::test::ScopedClientFolder folder;
    audio::NullConfig config;
    std::vector<std::string> boxes;
};

/// Paces a fade thread one step at a time: each step waits for a permit (or the stop request).
class FadeGate {
  public:
    CSoundMgr::FadePacer Pacer() {
        return [this](const std::atomic<bool>& stop) {
            std::unique_lock lock(m);
            ++steps;
            cv.notify_all();
            // Polls for the stop request, which the fade thread's owner sets without our lock.
            while (!stop && !open && permits == 0)
                cv.wait_for(lock, std::chrono::milliseconds(1));
            if (permits > 0)
                --permits;
        };
    }
    void WaitSteps(int n) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return steps >= n; });
    }
    void Grant(int n) {
        std::lock_guard lock(m);
        permits += n;
        cv.notify_all();
    }
    void Open() {
        std::lock_guard lock(m);
        open = true;
        cv.notify_all();
    }

  private:
    std::mutex m;
    std::condition_variable cv;
    int steps = 0, permits = 0;
    bool open = false;
};
