// Writes seed inputs for fuzz_itemtables into the folder given as argv[1]: the first byte picks
// the table (see the fuzzer's list), the rest is a small well-formed or broken table.
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::string seeds[] = {
        std::string(1, '\0') +
            "501#\r\nHealing_Draught#\r\nHeals.\r\n#\r\nidenitfied equal unidentified#\r\n",
        std::string(1, '\0') + "502#\r\nApple#\r\n#\r\nUnknown_Fruit#\r\nRound.\r\n#\r\n",
        std::string(1, '\0') + "503#\r\nCut#\r\nno end",
        std::string(1, '\3') + "501#\r\nline a\r\n502#\r\nline b\r\n",
        std::string(1, '\4') + "501#Healing_Draught#502#",
        std::string(1, '\11') + "2301#10#20#2302#5#",
        std::string(1, '\12') + "4001#4002#",
        std::string(1, '\14') + "4001#Lucky#4002#\xb0\xa1\xb0#",
        std::string(1, '\15') + "4002#",
        std::string(1, '\20') + "1 2 0 1 0 1 0 1 0 \r\n1 1 1 1 1 1 1 1 1 \r\n7 1 ",
    };
    int i = 0;
    for (const auto& s : seeds) {
        std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(i++), std::ios::binary);
        out << s;
    }
    return 0;
}
