// Writes the call texts of the effect tests into argv[1] as seeds of the call-text fuzzer.
#include "../../support/SeedFiles.h"
#include "../EffectCallTexts.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    std::vector<std::string> texts;
    for (const effectcalls::Text& t : effectcalls::kTexts)
        texts.emplace_back(t.text);
    return vel::test::WriteNumberedSeeds(argv[1], texts) ? 0 : 1;
}
