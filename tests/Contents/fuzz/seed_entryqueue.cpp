// Writes seed inputs for fuzz_entryqueue into the folder given as argv[1]: one packet of each kind
// (a first byte choosing the packet, then its bytes after the id).
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {
std::vector<uint8_t> Name(const std::string& s) {
    std::vector<uint8_t> b(s.begin(), s.end());
    b.resize(24, 0);
    return b;
}
std::vector<uint8_t> Seed(uint8_t kind, std::vector<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out{kind};
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::vector<std::vector<uint8_t>> seeds = {
        Seed(0, {{1}, Name("velmor_arena")}),          // application accepted
        Seed(1, {Name("velmor_arena"), {4, 0, 0, 0}}), // place in line
        Seed(1, {Name("sunken_keep"), {1, 0, 0, 0}}),  // a queue the list does not hold
        Seed(2, {{0}, Name("")}),                      // cancellation
        Seed(5, {Name("velmor_arena"), Name("Cora")}), // call to enter
        Seed(6, {{1}, std::vector<uint8_t>(48, 0)}),   // enter result
        Seed(7, {}),                                   // reset
    };
    int i = 0;
    for (const auto& s : seeds)
        std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(i++), std::ios::binary)
            .write(reinterpret_cast<const char*>(s.data()), std::streamsize(s.size()));
    return 0;
}
