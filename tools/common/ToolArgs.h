#pragma once
/// The command-line check every tool makes before it touches anything: --help and -h print the
/// usage and end the tool with 0; a word that looks like an option the tool does not know prints
/// the usage and ends it with 2, so no option-like word is ever taken for a file name.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>

namespace tool {

/// An option a tool knows, with the number of words after it that are its values (any text,
/// negative numbers included); kRest: every word after it is a value.
struct Option {
    static constexpr int kRest = -1;
    const char* name;
    int values = 0;
};

inline bool IsHelp(const char* word) {
    return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0;
}

/// Looks at every word of the command line. Returns the exit code when the tool has to stop now
/// (0 after the help, 2 after an unknown option), nothing when it may go on. A lone "-" and a
/// negative number are plain words.
inline std::optional<int> CheckArgs(const char* toolName, const char* usage, int argc, char** argv,
                                    std::initializer_list<Option> known = {}) {
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (IsHelp(word)) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (word[0] != '-' || word[1] == '\0' || std::isdigit(static_cast<unsigned char>(word[1])))
            continue;
        const Option* option = nullptr;
        for (const Option& o : known)
            if (std::strcmp(o.name, word) == 0)
                option = &o;
        if (!option) {
            std::fprintf(stderr, "%s: unknown option %s\n", toolName, word);
            std::fputs(usage, stderr);
            return 2;
        }
        if (option->values == Option::kRest)
            return std::nullopt;
        // A value may be any text, but asking for help always gets help.
        for (int v = 0; v < option->values && i + 1 < argc; ++v)
            if (IsHelp(argv[++i])) {
                std::fputs(usage, stdout);
                return 0;
            }
    }
    return std::nullopt;
}

} // namespace tool
