// velmeria-setup: writes the display and sound settings of our software device into the
// machine's settings store, so that a fresh machine starts the client without hand-made settings.
//
//   velmeria-setup [--key KEY] [--sound 0|1|2] [--device NAME] [--show]
//
// --show prints the settings as they are and changes nothing.
#include "common/ToolArgs.h"
#include "platform/gfx/Gfx.h"
#include "platform/registry/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
const char* const kDoneKey = "Software\\Quorvix Soft\\RenewSetup";
const char* const kDefaultKey = "Software\\Quorvix Soft\\Velmeria";

const char kUsage[] = "usage: velmeria-setup [--key KEY] [--sound 0|1|2] [--device NAME] [--show]\n"
                      "--show prints the settings as they are and changes nothing.\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

void Show(const std::string& key) {
    plat::Registry k;
    std::printf("store: %s\n", plat::Registry::StorePath(plat::Registry::LocalMachine).c_str());
    if (!k.Open(plat::Registry::LocalMachine, key)) {
        std::printf("%s: missing\n", key.c_str());
        return;
    }
    std::printf("[%s]\n", key.c_str());
    for (const auto& name : k.ValueNames()) {
        uint32_t d;
        std::string s;
        if (k.QueryDword(name, d))
            std::printf("  %s = %u\n", name.c_str(), d);
        else if (k.QueryString(name, s))
            std::printf("  %s = \"%s\"\n", name.c_str(), s.c_str());
        else
            std::printf("  %s = (binary)\n", name.c_str());
    }
}
} // namespace

int main(int argc, char** argv) {
    if (auto rc = tool::CheckArgs("velmeria-setup", kUsage, argc, argv,
                                  {{"--key", 1}, {"--sound", 1}, {"--device", 1}, {"--show"}}))
        return *rc;
    std::string key = kDefaultKey;
    std::string device = "Velmeria software device";
    uint32_t sound = 1;
    bool show = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--key" && i + 1 < argc)
            key = argv[++i];
        else if (a == "--sound" && i + 1 < argc)
            sound = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--device" && i + 1 < argc)
            device = argv[++i];
        else if (a == "--show")
            show = true;
        else
            return Usage();
    }
    if (show) {
        Show(key);
        return 0;
    }
    if (sound > 2 || device.size() > 39)
        return Usage();

    plat::Registry k;
    if (!k.Create(plat::Registry::LocalMachine, key)) {
        std::fprintf(stderr, "velmeria-setup: cannot open %s\n", key.c_str());
        return 1;
    }
    // The primary display driver (zero identifier) and our software device.
    const uint8_t zero[16] = {};
    const plat::gfx::Guid soft = plat::gfx::SoftwareDeviceGuid();
    k.SetDword("ISVOODOO", 0);
    k.SetDword("SHOWTIPSATSTARTUP", 1);
    k.SetDword("TRILINEARFILTER", 0);
    k.SetString("DEVICENAME", device);
    k.SetBinary("GUIDDEVICE", soft.bytes, sizeof soft.bytes);
    k.SetBinary("GUIDDRIVER", zero, sizeof zero);
    k.SetDword("SOUNDMODE", sound); // 0 none, 1 two-dimensional, 2 three-dimensional
    k.SetDword("SPEAKERTYPE", 0);
    k.SetDword("DIGITALRATETYPE", 0); // 22050 Hz
    k.SetDword("DIGITALBITSTYPE", 0);
    k.SetDword("NUMSAMPLETYPE", 0); // 48 voices
    k.SetString("PROVIDERNAME", "");
    if (!k.Flush()) {
        std::fprintf(stderr, "velmeria-setup: cannot save the settings\n");
        return 1;
    }
    k.Close();
    // The client goes on only when this key exists: it marks a finished setup.
    plat::Registry done;
    if (!done.Create(plat::Registry::LocalMachine, kDoneKey) || !done.Flush()) {
        std::fprintf(stderr, "velmeria-setup: cannot save the settings\n");
        return 1;
    }
    std::printf("velmeria-setup: settings written to %s\n",
                plat::Registry::StorePath(plat::Registry::LocalMachine).c_str());
    return 0;
}
