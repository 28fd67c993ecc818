// Writes seed inputs for the tag-codec fuzzer into argv[1]: item-link payloads with cards and
// options, payloads without a card group, and navigation-link spans.
#include "../../../support/SeedFiles.h"

#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::string dir = argv[1];
    const std::string seeds[] = {
        "0000g1jn%07&00(12x(00(00(00", "000001jn%07&00(00(00(00(00*01+00,1C*h30+47,h31",
        "00000085&00*0a+01,0b",        "000001jn'ZZZZ)0a",
        "<NAVIL>Velmorg80f</NAVIL>",   "go <NAVIL>Velmor0a0b</NAVIL> or <NAVIL>Eastreachg8g8</NAVIL>!",
    };
    return vel::test::WriteNumberedSeeds(dir, seeds) ? 0 : 1;
}
