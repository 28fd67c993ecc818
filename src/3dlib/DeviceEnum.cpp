/*
 * Fills a fixed table with the display devices that pass a hardware check, an optional callback
 * and a display mode check. EnumerateDevices walks the drivers and their devices, builds each
 * candidate directly in the next free slot, and claims that slot only at the end by raising
 * g_deviceCount. The accessors read the same file-level state, so they are useful after an
 * enumeration, and a second enumeration overwrites the records that earlier pointers refer to.
 */
#include "3dlib/DeviceEnum.h"

#include <algorithm>
#include <cstring>

using namespace plat::gfx;

namespace {
D3DDeviceInfo g_devices[kMaxDeviceRecords];
int g_deviceCount = 0;
int g_enumeratedCount = 0;
DeviceConfirmFn g_confirm;

// Copies at most 39 bytes into the zeroed array, so the text stays terminated; a 50-byte name
// loses its last 11.
void CopyName(char (&out)[40], const std::string& name) {
    std::memset(out, 0, sizeof out);
    std::memcpy(out, name.data(), std::min<size_t>(name.size(), 39));
}
} // namespace

uint32_t EnumerateDevices(DeviceConfirmFn confirm) {
    g_confirm = std::move(confirm);
    // Must come before the count is reset, because it frees the mode lists of the first
    // g_deviceCount records.
    FreeDeviceModes();
    g_deviceCount = 0;
    g_enumeratedCount = 0;
    for (const DriverInfo& driver : EnumerateDrivers()) {
        const bool primary = !driver.guid.has_value();
        std::vector<DisplayMode> modes = driver.modes;
        std::sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
            if (a.width != b.width)
                return a.width < b.width;
            if (a.height != b.height)
                return a.height < b.height;
            return a.bits < b.bits;
        });
        for (const DeviceDesc& desc : driver.devices) {
            // Counted before the table limit and the checks, so the end of the function can tell
            // "nothing found" from "nothing accepted".
            ++g_enumeratedCount;
            if (g_deviceCount >= kMaxDeviceRecords)
                continue;
            D3DDeviceInfo& rec = g_devices[g_deviceCount];
            rec = D3DDeviceInfo{};
            rec.bHardware = desc.hardwareRasterization ? 0x80000 : 0;
            rec.ddDeviceDesc = desc;
            rec.ddDriverCaps = driver.hardwareCaps;
            rec.ddHELCaps = driver.emulationCaps;
            rec.bWindowed = (driver.hardwareCaps.canRenderWindowed && primary) ? 1 : 0;
            rec.guidDevice = desc.guid;
            // Points into the record itself, as pDriverGUID does below. A copied record would
            // still point at the original's ids.
            rec.pDeviceGUID = &rec.guidDevice;
            if (!primary) {
                rec.guidDriver = *driver.guid;
                rec.pDriverGUID = &rec.guidDriver;
            }
            CopyName(rec.strDesc, primary ? desc.name : driver.description);
            // Software devices count only on the primary driver, and the callback is not asked
            // about the others. A rejected slot is reset and reused by the next candidate, as
            // g_deviceCount has not moved.
            if ((!primary && !rec.bHardware) || (g_confirm && g_confirm(driver.hardwareCaps, desc) < 0)) {
                rec = D3DDeviceInfo{};
                continue;
            }
            rec.pddsdModes.reserve(modes.size());
            for (const DisplayMode& m : modes) {
                const bool renders = (m.bits == 32 && (desc.renderBitDepths & BD_32)) ||
                                     (m.bits == 24 && (desc.renderBitDepths & BD_24)) ||
                                     (m.bits == 16 && (desc.renderBitDepths & BD_16));
                if (!renders)
                    continue;
                if (m.stereo)
                    rec.bStereo = 1;
                rec.pddsdModes.push_back(m);
            }
            rec.dwNumModes = static_cast<int>(rec.pddsdModes.size());
            if (rec.dwNumModes == 0) {
                rec = D3DDeviceInfo{};
                continue;
            }
            for (int i = 0; i < rec.dwNumModes; ++i) {
                const DisplayMode& m = rec.pddsdModes[i];
                // Without such a mode dwCurrentMode stays 0, the smallest kept mode, since the
                // list is sorted by width, height and depth.
                if (m.width == 1024 && m.height == 768 && m.bits == 16) {
                    rec.ddsdMode = m;
                    rec.dwCurrentMode = i;
                }
            }
            ++g_deviceCount;
        }
    }
    if (g_enumeratedCount == 0)
        return D3DENUM_NO_DEVICES;
    if (g_deviceCount == 0)
        return D3DENUM_NONE_ACCEPTED;
    return 0;
}

D3DDeviceInfo* GetDeviceTable() { return g_devices; }
int GetDeviceCount() { return g_deviceCount; }
int GetEnumeratedCount() { return g_enumeratedCount; }

void FreeDeviceModes() {
    for (int i = 0; i < g_deviceCount; ++i) {
        g_devices[i].pddsdModes.clear();
        g_devices[i].pddsdModes.shrink_to_fit();
    }
}
