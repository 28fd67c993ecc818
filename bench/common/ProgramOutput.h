#pragma once
/// What a program started through the shell writes to its standard output, for the benchmarks that
/// time the real client as a whole.
#include <cstdio>
#include <string>

namespace bench {

inline std::string ProgramOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

} // namespace bench
