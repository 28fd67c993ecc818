// Writes a few well-formed packet streams: fixed, variable, unknown-id and mixed streams, whole
// and in small pieces (the first byte of each seed is the piece size).
#include "../../support/SeedFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {
void Put16(std::vector<uint8_t>& v, int x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void Fixed(std::vector<uint8_t>& v, int id, int len) {
    Put16(v, id);
    for (int i = 2; i < len; ++i)
        v.push_back(static_cast<uint8_t>(i));
}
void Variable(std::vector<uint8_t>& v, int id, int len) {
    Put16(v, id);
    Put16(v, len);
    for (int i = 4; i < len; ++i)
        v.push_back(static_cast<uint8_t>(i * 7));
}
} // namespace

using vel::test::WriteSeed;

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::string dir = argv[1];
    std::vector<uint8_t> fixed, variable, mixed;
    Fixed(fixed, 0x0073, 11);
    Fixed(fixed, 0x0064, 55);
    Fixed(fixed, 0x0821, 2);
    Variable(variable, 0x006B, 24);
    Variable(variable, 0x0AFD, 40);
    Variable(variable, 0x00A3, 4);
    mixed = fixed;
    mixed.insert(mixed.end(), variable.begin(), variable.end());
    Variable(mixed, 0x0063, 10); // unknown id framed by its length word
    Fixed(mixed, 0x09C5, 1042);
    WriteSeed(dir, "fixed", 0, fixed);
    WriteSeed(dir, "variable", 0, variable);
    WriteSeed(dir, "mixed", 0, mixed);
    WriteSeed(dir, "mixed-split-3", 3, mixed);
    WriteSeed(dir, "mixed-split-1", 1, mixed);
    return 0;
}
