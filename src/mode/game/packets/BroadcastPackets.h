#pragma once
/// How a broadcast's text is read: its prefix picks colour, channel, sender and balloon.
#include <cstdint>
#include <string>
#include <string_view>

struct BroadcastLine {
    std::string text;
    uint32_t colour = 0x00FFFF;
    int channel = 22;
    /// The sender's name that goes with the line ("micc").
    std::string sender;
    /// The detached chat windows get the line too.
    bool detached = true;
    /// The notice balloon shows it; else the second notice balloon.
    bool noticeBalloon = false;
};
/// The broadcast's bytes (at most 1023, up to the packet's end). A "tool" text under 10 bytes and
/// a "micc" packet of under 34 carry no colour or name: they are read as plain broadcasts.
BroadcastLine ReadBroadcast(std::string_view raw);
/// The "%s" place holders of a pattern; the second byte of a double-byte character is skipped.
int CountTextHolders(std::string_view pattern);
