// Writes seed inputs for the mini map fuzzer into argv[1]: the memo files of the tests and a run
// of every mark message.
#include "../../../../support/SeedFiles.h"

#include <cstdint>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::string dir = argv[1];
    std::vector<std::string> seeds = {
        std::string(1, '\0') + "15\r\n40 hello\r\n",
        std::string(1, '\0') + "10\t20\tgo,to  the\tinn\r\n",
        std::string(1, '\0') + "10 20 aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd\r\n",
        std::string(1, '\0') + "10 20 a\r\n0\t20\tx\r\n30 40 b\r\n",
        std::string(1, '\0') + "600 20 a\r\n",
    };
    std::string marks(1, '\x01');
    const int32_t rows[][5] = {{0, 10, 20, 0, 0}, {1, 50, 25, 0, 0}, {3, 0, 3, 0, 0},    {2, 0, 1, 30, 10},
                               {4, 1, 2, 40, 10}, {5, 0, 0, 0, 0},   {3, 1, 1001, 0, 0}, {2, 2, 0, 8, 8}};
    for (const auto& r : rows) {
        marks += static_cast<char>(r[0]);
        for (int v = 1; v < 5; ++v)
            for (int i = 0; i < 4; ++i)
                marks += static_cast<char>(static_cast<uint32_t>(r[v]) >> (8 * i));
    }
    seeds.push_back(marks);
    return vel::test::WriteNumberedSeeds(dir, seeds) ? 0 : 1;
}
