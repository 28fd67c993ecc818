// Writes seed inputs for fuzz_startuptables into the folder given as argv[1]: a chat-ban log of
// one record, a map-type matrix with comments, map-position groups and a camera record.
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::string log =
        std::string("\x00\x01\x00\x00\x00\x05\x00\x00\x00Mira\x00\x05\x00\x00\x00Lyra\x00", 23) +
        std::string(20, '\x07');
    const std::string seeds[] = {
        log,
        "\x01// types\r\n/* a\r\n b */ 1\t2 3 123456789012345678\r\n",
        "\x02"
        "2@\r\n0#a#10#10#20#20#\r\n1#b#1#2#3#4#\r\n9#c#1#1#1#1#\r\n",
        "\x03velmor.rsw#1#2#3#4#\r\n5#6#7#8#9#\r\n",
    };
    int i = 0;
    for (const std::string& s : seeds)
        std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(i++), std::ios::binary) << s;
    return 0;
}
