// Sound effects are started from many places each frame: the cost of one PlayWave on a loaded
// resource (null output, 2D and 3D), and the decoding of IMA ADPCM waves at load.
#include "3dlib/Geometry.h"
#include "PakFixture.h"
#include "SoundFiles.h"
#include "app/DeviceSettings.h"
#include "app/SoundMgr.h"
#include "platform/audio/Audio.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"

#include <benchmark/benchmark.h>

namespace {

void PlayWave(benchmark::State& state) {
    vel::test::ScopedClientFolder folder;
    folder.Write("data/wav/hit.wav", vel::test::PcmWave(2205, 1, 22050));
    plat::SetManualClock(true, 1000);
    plat::audio::UseNullOutput({});
    g_soundMode = static_cast<uint32_t>(state.range(0));
    g_numSampleType = 0;
    InitAngleTables();
    CSoundMgr::CreateInstance();
    g_soundMgr->PlayWave("hit.wav", 0, 0, 0, 250, 40, 1.0f); // loads the resource
    int n = 0;
    for (auto _ : state) {
        g_soundMgr->PlayWave("hit.wav", 30.0f, 0, 60.0f, 250, 40, 1.0f);
        if (++n % 48 == 0)
            plat::AdvanceTime(100); // every voice is free again
    }
    CSoundMgr::DestroyInstance();
    InstanceCResMgr().UnloadAll();
    plat::SetManualClock(false);
}
BENCHMARK(PlayWave)->Arg(1)->Arg(2);

void DecodeImaAdpcm(benchmark::State& state) {
    auto image = vel::test::ImaAdpcmWave(vel::test::ToneSamples(22050, 1, 22050), 1, 22050, 512);
    plat::audio::WavInfo info;
    plat::audio::GetWavInfo(image.data(), image.size(), info);
    for (auto _ : state) {
        void* out = nullptr;
        uint32_t size = 0;
        plat::audio::DecompressADPCM(info, &out, &size);
        benchmark::DoNotOptimize(out);
        plat::audio::MemFreeLock(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(info.dataSize));
}
BENCHMARK(DecodeImaAdpcm);

} // namespace
