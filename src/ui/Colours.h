#pragma once
/// Colours that the interface names. Text colours are GDI values 0x00BBGGRR (so 0x0000FF is red);
/// boxes, fades and bitmap pixels are ARGB.
#include <cstdint>

inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kRed = 0x0000FF;
inline constexpr uint32_t kGreen = 0x00FF00;
inline constexpr uint32_t kYellow = 0x00FFFF;
inline constexpr uint32_t kPaleYellow = 0x64FFFF;
inline constexpr uint32_t kCyan = 0xFFFF00;
/// White as an ARGB box colour.
inline constexpr uint32_t kArgbWhite = 0xFFFFFFFF;
/// The ARGB colour of the pixels of a window bitmap that are left transparent.
inline constexpr uint32_t kColourKey = 0xFFFF00FF;
