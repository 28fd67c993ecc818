#pragma once
/// Display and sound settings that the setup program writes into the machine's settings store,
/// read at start-up for the device and the sound manager.
#include <cstdint>
#include <string>

/// The key the setup program makes; start-up goes on only when it exists.
inline constexpr const char* kSetupDoneKey = "Software\\Quorvix Soft\\RenewSetup";

extern uint32_t g_isVoodoo;
/// The copy of "ISVOODOO" that the drawing of model nodes reads.
extern uint32_t g_isVoodooForModels;
extern uint32_t g_showTipsAtStartup;
extern std::string g_deviceName; // at most 39 characters
extern uint8_t g_guidDevice[16];
extern uint8_t g_guidDriver[16];
extern uint32_t g_soundMode;
extern uint32_t g_speakerType;
extern uint32_t g_digitalRateType;
extern uint32_t g_digitalBitsType;
extern uint32_t g_numSampleType;
extern std::string g_providerName; // at most 1023 characters

/// False while the setup program has not written its settings yet.
bool ReadDeviceSettings();
/// Writes the device chosen in the graphics settings (its name and identifiers) to the setup key,
/// where the next start-up reads it; false when the key cannot be written.
bool WriteDeviceChoice();
