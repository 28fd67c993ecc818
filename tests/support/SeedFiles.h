/// Seed inputs of the fuzzers' seed programs: each input a file written whole, some behind the
/// byte that tells the fuzzer which reader (or piece size) to use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vel::test {

/// Writes `bytes` as the file `dir`/`name`; a folder that cannot be written leaves no seed.
inline void WriteSeed(const std::filesystem::path& dir, const std::filesystem::path& name,
                      const std::vector<uint8_t>& bytes) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Writes `lead` and then `bytes` as the file `dir`/`name`.
inline void WriteSeed(const std::filesystem::path& dir, const std::filesystem::path& name, uint8_t lead,
                      const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> seed;
    seed.reserve(bytes.size() + 1);
    seed.push_back(lead);
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    WriteSeed(dir, name, seed);
}

} // namespace vel::test
