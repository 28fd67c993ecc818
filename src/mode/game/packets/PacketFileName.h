#pragma once
/// A file name a map-server packet carries (a picture, a piece of music): read from its fixed
/// field up to the first zero or the field's end, and refused (empty) when it could name a file
/// outside its own folder of the client folder.
#include "mode/PacketView.h"

#include <string>

/// The name in the field of `field` bytes at `at`; empty when it holds a path separator, a drive
/// colon or "..".
inline std::string PacketFileName(const PacketView& p, size_t at, size_t field) {
    std::string name = p.Text(at, field);
    if (name.find_first_of("\\/:") != std::string::npos || name.find("..") != std::string::npos)
        return std::string();
    return name;
}
