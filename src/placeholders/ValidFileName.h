#pragma once
/// Stand-in for the frame windows' file-name helper until they are built.
#include <string>

namespace stand_in {
/// Replaces each of " * / : < > ? \ | by '_'.
inline std::string MakeValidFileName(const std::string& text) {
    std::string r = text;
    for (char& c : r)
        if (c == '"' || c == '*' || c == '/' || c == ':' || c == '<' || c == '>' || c == '?' || c == '\\' ||
            c == '|')
            c = '_';
    return r;
}
} // namespace stand_in
using stand_in::MakeValidFileName;
