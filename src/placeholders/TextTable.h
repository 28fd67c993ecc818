#pragma once
/// Stand-in for the text-table reader until the data layer's lands: the '#'-separated fields
/// of a table under "data\", "//" lines being comments.
#include "platform/Fs.h"

#include <string>
#include <vector>

/// Mode 0 only: every '#'-terminated field of the file; false when the file cannot be read.
inline bool LoadTextTable(const char* fileName, int /*mode*/, std::vector<std::string>& fields) {
    fields.clear();
    std::vector<uint8_t> bytes;
    if (!plat::fs::ReadFile(std::string("data\\") + fileName, bytes) || bytes.empty())
        return false;
    std::string field;
    bool lineStart = true, comment = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = static_cast<char>(bytes[i]);
        if (lineStart && c == '/' && i + 1 < bytes.size() && bytes[i + 1] == '/')
            comment = true;
        lineStart = false;
        if (c == '\n' || c == '\r') {
            field.clear();
            comment = false;
            lineStart = true;
        } else if (c == '#' && !comment) {
            fields.push_back(field);
            field.clear();
            lineStart = true;
        } else {
            field += c;
        }
    }
    return true;
}
