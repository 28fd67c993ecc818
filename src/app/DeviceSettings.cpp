/*
 * Loads the display and sound settings from the machine's registry branch into globals, and writes
 * the chosen device back. Reading needs the setup program's own key to exist first, then opens the
 * settings key once for the display values and once for the sound values. A value that is missing
 * gets its default, so a partly filled key still loads.
 */
#include "app/DeviceSettings.h"

#include "3dlib/3dDevice.h"
#include "app/ClientInfo.h"
#include "platform/registry/Registry.h"

#include <cstring>
#include <vector>

uint32_t g_isVoodoo = 0;
uint32_t g_isVoodooForModels = 0;
uint32_t g_showTipsAtStartup = 1;
std::string g_deviceName;
uint8_t g_guidDevice[16] = {};
uint8_t g_guidDriver[16] = {};
uint32_t g_soundMode = 0;
uint32_t g_speakerType = 0;
uint32_t g_digitalRateType = 0;
uint32_t g_digitalBitsType = 0;
uint32_t g_numSampleType = 2;
std::string g_providerName;

namespace {
uint32_t Dword(const plat::Registry& key, const char* name, uint32_t def) {
    uint32_t v;
    return key.QueryDword(name, v) ? v : def;
}
// maxBytes counts the terminator, so 40 keeps at most 39 bytes; a value that cannot be read gives
// an empty string.
std::string Text(const plat::Registry& key, const char* name, size_t maxBytes) {
    std::string s;
    if (!key.QueryString(name, s))
        return std::string();
    if (s.size() > maxBytes - 1)
        s.resize(maxBytes - 1); // the buffer keeps its terminator
    return s;
}
void Guid(const plat::Registry& key, const char* name, uint8_t out[16]) {
    std::vector<uint8_t> b;
    std::memset(out, 0, 16);
    // Only a value of the identifier's exact size is taken; anything else means none.
    if (key.QueryBinary(name, b) && b.size() == 16)
        std::memcpy(out, b.data(), 16);
}
} // namespace

bool ReadDeviceSettings() {
    {
        // Only the key's existence matters; no value is read from it.
        plat::Registry done;
        if (!done.Open(plat::Registry::LocalMachine, kSetupDoneKey))
            return false;
    }
    plat::Registry key;
    if (!key.Open(plat::Registry::LocalMachine, g_setupKey))
        return false;
    g_isVoodoo = Dword(key, "ISVOODOO", 0);
    g_showTipsAtStartup = Dword(key, "SHOWTIPSATSTARTUP", 1) != 0 ? 1 : 0;
    g_trilinearFilter = static_cast<int>(Dword(key, "TRILINEARFILTER", 0));
    g_deviceName = Text(key, "DEVICENAME", 40);
    Guid(key, "GUIDDEVICE", g_guidDevice);
    Guid(key, "GUIDDRIVER", g_guidDriver);
    // Must follow the read of g_isVoodoo above, whose value it copies.
    g_isVoodooForModels = g_isVoodoo;
    key.Close();

    // The display settings are already loaded, so a failure here still counts as success and the
    // sound globals keep the values they had.
    if (!key.Open(plat::Registry::LocalMachine, g_setupKey))
        return true;
    g_soundMode = Dword(key, "SOUNDMODE", 0);
    g_speakerType = Dword(key, "SPEAKERTYPE", 0);
    g_digitalRateType = Dword(key, "DIGITALRATETYPE", 0);
    g_digitalBitsType = Dword(key, "DIGITALBITSTYPE", 0);
    g_numSampleType = Dword(key, "NUMSAMPLETYPE", 2);
    g_providerName = Text(key, "PROVIDERNAME", 1024);
    return true;
}

bool WriteDeviceChoice() {
    plat::Registry key;
    if (!key.Create(plat::Registry::LocalMachine, g_setupKey))
        return false;
    // The name's buffer holds 39 characters and its terminator.
    const std::string name = g_deviceName.substr(0, 39);
    bool ok = key.SetString("DEVICENAME", name);
    // The call stands before ok so that a failed earlier write does not skip this one.
    ok = key.SetBinary("GUIDDEVICE", g_guidDevice, 16) && ok;
    ok = key.SetBinary("GUIDDRIVER", g_guidDriver, 16) && ok;
    return key.Flush() && ok;
}
