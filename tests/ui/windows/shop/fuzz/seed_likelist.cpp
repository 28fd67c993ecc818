// Writes seed inputs for the favourites file fuzzer into argv[1]: the records of the tests, with
// both kinds of line break, a stray star and a name inside another.
#include "../../../../support/SeedFiles.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::string dir = argv[1];
    const std::string record = "characterName:Mira\nslotNum:1\nheadPaletteNum:2\nheadStyle:5\nbodyPaletteNum:0\n"
                               "topAccNum:0\nmidAccNum:0\nbottomAccNum:0\nHeadPaletteSeq:1\nHeadStyleSeq:3\n"
                               "BodyPaletteSeq:2\nTopAccSeq:0\nMidAccSeq:0\nBottomAccSeq:0\nRobe:0\n*\n";
    std::string crlf;
    for (char c : record)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::vector<std::string> seeds = {
        record,
        crlf,
        "characterName:Miranda\nslotNum:0\nHeadStyleSeq:2\n*\n" + record + "*\n",
        "characterName:A name far longer than twenty-three bytes\nslotNum:9\n*\n",
        "slotNum:-1\nRobe:2147483647\nHeadStyleSeq:99999999999\n*",
    };
    return vel::test::WriteNumberedSeeds(dir, seeds) ? 0 : 1;
}
