// Writes a few well-formed packet streams: fixed, variable, unknown-id and mixed streams, whole
// and in small pieces (the first byte of each seed is the piece size).
#include <cstdint>
#include <cstdio>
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
void Write(const std::string& dir, const char* name, uint8_t piece, const std::vector<uint8_t>& body) {
    std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fputc(piece, f);
    std::fwrite(body.data(), 1, body.size(), f);
    std::fclose(f);
}
} // namespace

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
    Write(dir, "fixed", 0, fixed);
    Write(dir, "variable", 0, variable);
    Write(dir, "mixed", 0, mixed);
    Write(dir, "mixed-split-3", 3, mixed);
    Write(dir, "mixed-split-1", 1, mixed);
    return 0;
}
