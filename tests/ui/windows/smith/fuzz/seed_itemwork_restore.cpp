// Writes seed inputs for the item-working restore fuzzer into argv[1]: each window's block as the
// tests make it, with a line of the right length and lines one byte short and long.
#include "../../../../support/SeedFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string Record(uint16_t type, const std::string& payload) {
    std::string r;
    r += static_cast<char>(type & 0xFF);
    r += static_cast<char>(type >> 8);
    const auto n = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i)
        r += static_cast<char>(n >> (8 * i));
    return r + payload;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::string dir = argv[1];
    const struct {
        uint16_t begin, line, end;
        size_t size;
    } blocks[] = {{22150, 22152, 22151, 13},
                  {22200, 22202, 22201, 8},
                  {22050, 22052, 22051, 4},
                  {22000, 22002, 22001, 4}};
    std::vector<std::string> seeds;
    for (const auto& b : blocks) {
        std::string line(b.size, '\0');
        line[0] = 5;
        line[b.size > 4 ? 2 : 1] = static_cast<char>(0xB1);
        seeds.push_back(Record(b.begin, "") + Record(b.line, line) + Record(b.end, ""));
        seeds.push_back(Record(b.begin, "") + Record(b.line, std::string(b.size - 1, '\x7F')) +
                        Record(b.line, std::string(b.size + 1, '\x7F')) + Record(b.line, line) +
                        Record(b.end, ""));
        // A header whose length runs past the input.
        seeds.push_back(Record(b.begin, "") + Record(b.line, line).substr(0, 4));
    }
    return vel::test::WriteNumberedSeeds(dir, seeds) ? 0 : 1;
}
