// Writes seed model files into the folder given as the first argument: the figure the run time's
// tests read, with and without its animation, and a figure bound to a third bone.
#include "common/GrannyWriter.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    velgr::Model third = velgr::Figure("other");
    third.bones.push_back({"tail", 0, velgr::Move(0, -3, 0)});
    const std::vector<std::vector<uint8_t>> seeds = {velgr::Write(velgr::Figure("ironwalker", "stand")),
                                                     velgr::Write(velgr::Figure("ironwalker")),
                                                     velgr::Write(third)};
    int n = 0;
    for (const auto& s : seeds) {
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(n++);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(s.data(), 1, s.size(), f);
            std::fclose(f);
        }
    }
    return 0;
}
