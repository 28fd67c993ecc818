/// Seed inputs of the fuzzers' seed programs: each input a file written whole, some behind the
/// byte that tells the fuzzer which reader (or piece size) to use.
#pragma once

#include "platform/fs/Fs.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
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

/// Writes each text as the file `dir`/seed0, seed1, ... in turn; false as soon as one cannot be
/// written.
template <class Texts> bool WriteNumberedSeeds(const std::string& dir, const Texts& texts) {
    int n = 0;
    for (const std::string& s : texts)
        if (!plat::fs::WriteFileAtomic(dir + "/seed" + std::to_string(n++), s.data(), s.size()))
            return false;
    return true;
}

} // namespace vel::test
