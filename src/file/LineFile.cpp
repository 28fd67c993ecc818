/*
 * Builds the whole content in memory first, so that one atomic write replaces the file; an empty
 * list gives an empty file.
 */
#include "file/LineFile.h"

#include "platform/fs/Fs.h"

int WriteLinesToFile(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return plat::fs::WriteFileAtomic(path, text.data(), text.size()) ? 1 : 0;
}

int WriteWholeFile(const std::string& path, const std::string& bytes) {
    return plat::fs::WriteFileAtomic(path, bytes.data(), bytes.size()) ? 1 : 0;
}
