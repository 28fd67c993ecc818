#pragma once
/// Replay files in tests: a working folder of their own, and the packet records of a file read
/// back with the format's own arithmetic (written here from the format, not from the recorder).
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace replay_test {

/// A fresh temporary folder made the working folder for the test's life, with "Replay" in it.
class WorkingFolder {
  public:
    WorkingFolder() {
        static int serial = 0;
        m_old = std::filesystem::current_path();
        m_dir = std::filesystem::temp_directory_path() /
                ("velreplay_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::create_directories(m_dir / "Replay");
        std::filesystem::current_path(m_dir);
    }
    ~WorkingFolder() {
        std::error_code ec;
        std::filesystem::current_path(m_old, ec);
        std::filesystem::remove_all(m_dir, ec);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    const std::filesystem::path& Path() const { return m_dir; }

  private:
    std::filesystem::path m_old, m_dir;
};

inline std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

/// Undoes (or applies) the scrambling: word i XOR ((date >> 5) + i + 1) * (time >> 3).
inline void Unscramble(std::vector<uint8_t>& data, uint32_t date, uint32_t time) {
    for (size_t i = 0; i + 4 <= data.size(); i += 4) {
        const uint32_t key = ((date >> 5) + uint32_t(i / 4 + 1)) * (time >> 3);
        const uint32_t w = Le32(&data[i]) ^ key;
        for (int b = 0; b < 4; ++b)
            data[i + size_t(b)] = uint8_t(w >> (8 * b));
    }
}

struct Record {
    uint32_t frames = 0;
    uint32_t time = 0;
    std::vector<uint8_t> data;
};

/// The packet records from `offset` to the end of the file, unscrambled with the key block.
inline std::vector<Record> ReadRecords(const std::vector<uint8_t>& file, size_t offset) {
    std::vector<Record> out;
    if (file.size() < 112)
        return out;
    const uint32_t date = Le32(&file[104]), time = Le32(&file[108]);
    while (offset + 10 <= file.size()) {
        Record r;
        r.frames = Le32(&file[offset]);
        r.time = Le32(&file[offset + 4]);
        const size_t n = file[offset + 8] | file[offset + 9] << 8;
        if (offset + 10 + n > file.size())
            break;
        r.data.assign(file.begin() + long(offset + 10), file.begin() + long(offset + 10 + n));
        Unscramble(r.data, date, time);
        out.push_back(std::move(r));
        offset += 10 + n;
    }
    return out;
}

} // namespace replay_test
