// velsound: plays sound effects and a music file through the client's sound manager, with the
// sound settings of the settings store (as velmeria-setup wrote them), and prints what each voice
// and the music stream give out. Run it in a client folder:
//   velsound [--wave NAME]... [--at X,Y,Z] [--bgm FILE] [--ms DURATION]
// SDL_AUDIODRIVER chooses the device (disk writes the output to a file); VELMERIA_AUDIO=null
// keeps it silent.
#include "3dlib/Geometry.h"
#include "app/ClientInfo.h"
#include "app/DeviceSettings.h"
#include "app/SoundMgr.h"
#include "common/ToolArgs.h"
#include "platform/audio/Audio.h"
#include "platform/time/Time.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
const char kUsage[] = "usage: velsound [--wave NAME]... [--at X,Y,Z] [--bgm FILE] [--ms DURATION]\n";
} // namespace

int main(int argc, char** argv) {
    if (auto rc = tool::CheckArgs("velsound", kUsage, argc, argv,
                                  {{"--wave", 1}, {"--bgm", 1}, {"--at", 1}, {"--ms", 1}}))
        return *rc;
    std::vector<std::string> waves;
    std::string bgm;
    float x = 0, y = 0, z = 0;
    uint32_t ms = 2000;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--wave" && i + 1 < argc)
            waves.push_back(argv[++i]);
        else if (a == "--bgm" && i + 1 < argc)
            bgm = argv[++i];
        else if (a == "--at" && i + 1 < argc)
            std::sscanf(argv[++i], "%f,%f,%f", &x, &y, &z);
        else if (a == "--ms" && i + 1 < argc)
            ms = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    ReadClientInfo("clientinfo.xml");
    if (!ReadDeviceSettings())
        std::fprintf(stderr, "no setup settings: run velmeria-setup --sound 1 (or 2) first\n");
    InitAngleTables();
    if (!CSoundMgr::CreateInstance()) {
        std::fprintf(stderr, "Audio System Init Failed\n");
        return 1;
    }
    std::printf("sound mode %u, %d voices, %s output\n", g_soundMode, g_soundMgr->GetVoiceCount(),
                plat::audio::IsNullOutput() ? "null" : "SDL");
    if (!bgm.empty())
        g_soundMgr->PlayBGM(bgm.c_str(), 1);
    for (auto& w : waves)
        g_soundMgr->PlayWave(w.c_str(), x, y, z, 250, 40, 1.0f);
    for (auto& v : plat::audio::Voices())
        if (v.playing)
            std::printf("%s voice %d: %u frames at %d Hz, volume %d, left %.3f, right %.3f\n",
                        v.is3D ? "3D" : "2D", v.index, v.frames, v.rate, v.volume, v.left, v.right);
    plat::audio::MusicState m = plat::audio::Music();
    std::printf("music: %s%s, volume %d\n", m.open ? m.path.c_str() : "none", m.playing ? " playing" : "",
                m.volume);
    uint32_t start = plat::TimeMs();
    while (plat::TimeMs() - start < ms && !(!bgm.empty() && g_soundMgr->IsBGMDone()))
        plat::SleepMs(10);
    CSoundMgr::DestroyInstance();
    return 0;
}
