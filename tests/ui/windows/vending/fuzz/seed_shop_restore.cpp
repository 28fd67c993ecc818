// Writes seeds for the shop restore fuzzer: the record streams of the shop windows' tests.
#include "../../../../support/SeedFiles.h"
#include "ui/windows/frame/StateRecord.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {
// Turns lists of record types and payloads into byte streams, each record encoded and appended in
// order, and writes each stream as its own file into the directory named by the first argument.
// The streams are opening and closing record types, some with a value record between them. Two
// value payloads are shorter than their counterparts, two and three bytes against four, so fuzzing
// also starts from short records.
std::vector<uint8_t> Records(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& records) {
    std::vector<uint8_t> out;
    for (const auto& [type, payload] : records)
        AppendStateRecord(out, MakeStateRecordFromVector(type, payload));
    return out;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir);
    const std::vector<std::vector<uint8_t>> seeds = {
        Records({{21050, {}}, {21052, {0xE8, 0x03, 0, 0}}, {21051, {}}}),
        Records({{21050, {}}, {21052, {0x05, 0x00}}, {21051, {}}}),
        Records({{20800, {}}, {20802, {0x07, 0, 0, 0}}, {20801, {}}}),
        Records({{20800, {}}, {20802, {0x07, 0, 0}}, {20801, {}}}),
        Records({{20750, {}}, {20751, {}}}),
        Records({{20700, {}}, {20701, {}}}),
        Records({{21400, {}}, {21401, {}}}),
        Records({{21350, {}}, {21351, {}}}),
    };
    int n = 0;
    // Files are numbered by position, seed-0 to seed-7, so an entry inserted in the middle renames
    // those after it.
    for (const std::vector<uint8_t>& seed : seeds)
        vel::test::WriteSeed(dir, "seed-" + std::to_string(n++), seed);
    return 0;
}
