// Writes seed inputs for fuzz_questsnapshot into the folder given as argv[1]: an empty list, a
// quest with hunting entries, a quest with too many entries and a count beyond the bytes.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {
void Put(std::vector<uint8_t>& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
std::vector<uint8_t> Snapshot(uint32_t count, const std::vector<int>& entries) {
    std::vector<uint8_t> b;
    Put(b, count, 4);
    uint32_t id = 1000;
    for (int k : entries) {
        Put(b, id++, 4);
        Put(b, 1, 2);
        Put(b, uint32_t(k), 2);
        for (uint32_t v : {2026u, 12u, 24u, 18u, 30u})
            Put(b, v, 2);
        Put(b, 0, 4);
        Put(b, 0, 2);
        for (int i = 0; i < k; ++i) {
            Put(b, uint32_t(i), 4);
            Put(b, 0x20010, 4);
            Put(b, 1002, 4);
            Put(b, 10, 2);
            Put(b, 40, 2);
            Put(b, 3, 2);
            Put(b, 20, 2);
            std::string name = "Boar";
            name.resize(24, '\0');
            b.insert(b.end(), name.begin(), name.end());
        }
    }
    return b;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::vector<std::vector<uint8_t>> seeds = {
        Snapshot(0, {}),
        Snapshot(2, {0, 3}),
        Snapshot(1, {5}),
        Snapshot(9, {1}),
    };
    int i = 0;
    for (const auto& s : seeds)
        std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(i++), std::ios::binary)
            .write(reinterpret_cast<const char*>(s.data()), std::streamsize(s.size()));
    return 0;
}
