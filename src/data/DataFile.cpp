#include "data/DataFile.h"

#include "platform/Fs.h"

#include <vector>

namespace {
std::string Normalize(std::string_view name) {
    std::string s = "data\\" + std::string(name);
    size_t colon = s.find(':');
    if (colon != std::string::npos && colon >= 1)
        s = s.substr(colon - 1);
    size_t p;
    while ((p = s.find("//")) != std::string::npos)
        s.erase(p, 1);
    return s;
}
} // namespace

bool DataFileExists(std::string_view name, bool underData, bool /*diskOnly*/) {
    std::string path = underData ? Normalize(name) : std::string(name);
    return plat::fs::Exists(path) && !plat::fs::IsDirectory(path);
}

bool ReadDataFile(std::string_view name, bool underData, bool /*diskOnly*/, std::string& out) {
    std::string path = underData ? Normalize(name) : std::string(name);
    std::vector<uint8_t> bytes;
    if (!plat::fs::ReadFile(path, bytes) || bytes.empty())
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}
