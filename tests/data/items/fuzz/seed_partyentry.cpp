// Writes seed inputs for fuzz_partyentry into the folder given as argv[1]: search results of
// well-formed entries, an unterminated name, out-of-range regions and a cut entry.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {
void Put16(std::vector<uint8_t>& v, int x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, int64_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}
// Appends 48 bytes: id 4, name 24, a fixed 32-bit value, level 2, region and map 2, and six 16-bit
// jobs, of which the first two are 0 and 3 and the rest -1.
void Entry(std::vector<uint8_t>& v, int id, const char* name, int level, int region, int map,
           bool terminate) {
    Put32(v, id);
    uint8_t n[24];
    std::memset(n, terminate ? 0 : 'x', sizeof n);
    // A terminated name is cut at 23 bytes so that a zero remains; otherwise all 24 may be filled
    // and no zero follows.
    std::memcpy(n, name, std::min<size_t>(std::strlen(name), terminate ? 23 : 24));
    v.insert(v.end(), n, n + 24);
    Put32(v, 1700000000);
    Put16(v, level);
    // Region goes in the high byte and map in the low one: 127 and 255 give 0x7FFF, -1 and 3 give
    // 0xFF03.
    Put16(v, (region << 8) | map);
    for (int j = 0; j < 6; ++j)
        Put16(v, j < 2 ? j * 3 : -1);
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    std::vector<std::vector<uint8_t>> seeds(4);
    seeds[0].push_back(1);
    Entry(seeds[0], 10, "Leader", 90, 1, 0, true);
    Entry(seeds[0], 11, "Other", 170, 2, 0, true);
    seeds[1].push_back(0);
    Entry(seeds[1], 12, "NoTerminatorAtAllxxxxxxx", 50, 1, 1, false);
    seeds[2].push_back(0);
    Entry(seeds[2], 13, "Far", 5, 127, 255, true);
    Entry(seeds[2], 14, "Neg", -1, -1, 3, true);
    seeds[3] = seeds[0];
    // Leaves 38 of the second entry's 48 bytes.
    seeds[3].resize(seeds[3].size() - 10);
    for (size_t i = 0; i < seeds.size(); ++i) {
        std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(i), std::ios::binary);
        out.write(reinterpret_cast<const char*>(seeds[i].data()), std::streamsize(seeds[i].size()));
    }
    return 0;
}
