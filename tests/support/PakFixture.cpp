/*
 * Gives a test a private current folder and fills it with files and repeatable contents. The
 * constructor switches to a new temporary folder and the destructor goes back and deletes it, so
 * nested objects must end in reverse order.
 */
#include "PakFixture.h"

#include "platform/fs/Fs.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace vel::test {

ScopedClientFolder::ScopedClientFolder() {
    std::random_device rd;
    std::filesystem::path p = std::filesystem::temp_directory_path() /
                              ("velmeria-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(p);
    m_path = p.string();
    m_previous = plat::fs::CurrentFolder();
    plat::fs::SetCurrentFolder(m_path);
}

ScopedClientFolder::~ScopedClientFolder() {
    // Leaves the folder before deleting it.
    plat::fs::SetCurrentFolder(m_previous);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void ScopedClientFolder::Write(std::string_view relPath, std::string_view content) const {
    std::filesystem::path p = std::filesystem::path(m_path) / std::string(relPath);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closed first, so the content is flushed before the change is announced.
    out.close();
    plat::fs::NoteFolderChange();
}

void ScopedClientFolder::Write(std::string_view relPath, const std::vector<uint8_t>& content) const {
    Write(relPath, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

std::string NoiseBytes(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

std::string TextBytes(size_t size, uint32_t seed) {
    std::string s;
    s.reserve(size + 32);
    // The counter repeats after 97 lines, which keeps long texts compressible.
    for (uint32_t i = 0; s.size() < size; ++i)
        s += "line " + std::to_string(seed + i % 97) + " of the generated text\r\n";
    s.resize(size);
    return s;
}

} // namespace vel::test
