// Writes seed inputs for fuzz_luacall into the folder given as argv[1]: function choice,
// signature length, signature letters (indices into "bdls>bdlsxq"), then argument kinds.
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::vector<std::vector<unsigned char>> seeds = {
        {0, 3, 1, 4, 1, 0, 4},          // echo "d>d" 0, &int
        {0x80, 3, 3, 4, 3, 2, 6},       // tbl.echo "s>s"
        {2, 5, 4, 0, 1, 2, 3, 3, 4, 5}, // mixed ">bdls"
        {1, 1, 1, 0},                   // fail "d"
        {3, 2, 9, 1, 0},                // absent "xd"
        {4, 0},                         // strict ""
    };
    int i = 0;
    for (const auto& s : seeds) {
        std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(i++), std::ios::binary);
        out.write(reinterpret_cast<const char*>(s.data()), static_cast<std::streamsize>(s.size()));
    }
    return 0;
}
