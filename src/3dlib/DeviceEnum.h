#pragma once
/// The table of display drivers, 3D devices and the display modes each can render to, listed
/// once at start-up for the graphics settings and for opening the chosen device.
#include "platform/gfx/Gfx.h"

#include <cstdint>
#include <functional>
#include <vector>

struct D3DDeviceInfo {
    char strDesc[40] = {};
    const plat::gfx::Guid* pDeviceGUID = nullptr;
    plat::gfx::DeviceDesc ddDeviceDesc;
    uint32_t bHardware = 0;                       ///< 0x80000 for a hardware rasteriser
    const plat::gfx::Guid* pDriverGUID = nullptr; ///< none for the primary display driver
    plat::gfx::DriverCaps ddDriverCaps, ddHELCaps;
    plat::gfx::DisplayMode ddsdMode; ///< the last 1024 x 768 x 16 mode, else all zero
    int bWindowed = 0;
    plat::gfx::Guid guidDevice, guidDriver;
    std::vector<plat::gfx::DisplayMode> pddsdModes;
    int dwNumModes = 0;
    int dwCurrentMode = 0;
    int bStereo = 0;
};

/// (driver hardware caps, device description) → a negative value rejects the device.
using DeviceConfirmFn = std::function<int(const plat::gfx::DriverCaps&, const plat::gfx::DeviceDesc&)>;

enum : uint32_t { D3DENUM_NO_DEVICES = 0x81000002, D3DENUM_NONE_ACCEPTED = 0x81000003 };
/// Devices beyond this many are seen but not accepted.
inline constexpr int kMaxDeviceRecords = 32;

uint32_t EnumerateDevices(DeviceConfirmFn confirm);
D3DDeviceInfo* GetDeviceTable();
int GetDeviceCount();
int GetEnumeratedCount();
void FreeDeviceModes();
