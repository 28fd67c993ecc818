#pragma once
/// Fixtures for tests of files and resources: a fresh folder made the current folder for the
/// life of a test (the client reads "data\..." relative to it), loose files in it, and
/// generated contents.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel::test {

class ScopedClientFolder {
  public:
    ScopedClientFolder();
    ~ScopedClientFolder();
    ScopedClientFolder(const ScopedClientFolder&) = delete;
    ScopedClientFolder& operator=(const ScopedClientFolder&) = delete;

    /// Disk path of the folder.
    const std::string& Path() const { return m_path; }
    /// Writes a file at a relative path ('/' separated, folders made as needed).
    void Write(std::string_view relPath, std::string_view content) const;
    void Write(std::string_view relPath, const std::vector<uint8_t>& content) const;

  private:
    std::string m_path;
    std::string m_previous;
};

/// Bytes that do not compress (a fixed pseudo-random sequence).
std::string NoiseBytes(size_t size, uint32_t seed);
/// Bytes that compress well (repeated text with a counter).
std::string TextBytes(size_t size, uint32_t seed);

} // namespace vel::test
