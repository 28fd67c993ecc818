/*
 * Loads a user's route list into memory and breaks it into word lists. Read hands over its bytes
 * only once the whole file has been read, and Split works on bytes alone without touching the
 * file.
 */
#include "ui/windows/navi/NaviRouteFile.h"

#include "platform/fs/FileHandle.h"

#include <cstring>

NaviRouteFile::Result NaviRouteFile::Read(const std::string& path, std::string* bytes) {
    bytes->clear();
    plat::FileHandle file;
    if (!file.OpenRead(path))
        return kMissing;
    const int64_t size = file.Size();
    if (size < 0)
        return kUnreadable;
    // The negative case has already returned, so the cast cannot turn an error into a huge size.
    // Exactly 1048576 bytes still passes; one more is refused before the buffer is allocated.
    if (static_cast<uint64_t>(size) > kMaxBytes)
        return kTooLarge;
    std::string content(static_cast<size_t>(size), '\0');
    if (size > 0 && !file.Read(content.data(), content.size()))
        return kUnreadable;
    *bytes = std::move(content);
    return kRead;
}

std::vector<std::vector<std::string>> NaviRouteFile::Split(std::string_view bytes) {
    std::vector<std::vector<std::string>> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        // A piece ends after its line feed or at the piece limit, whichever comes first.
        size_t end = pos;
        // A line of 1023 bytes fills its piece before the line feed is reached; the feed then
        // forms a piece of its own, which has no words and is dropped.
        while (end < bytes.size() && end - pos < kPieceBytes) {
            if (bytes[end++] == '\n')
                break;
        }
        std::string_view piece = bytes.substr(pos, end - pos);
        pos = end;
        // The words of a piece stop at a zero byte, as a C string does.
        if (const size_t zero = piece.find('\0'); zero != std::string_view::npos)
            piece = piece.substr(0, zero);
        std::vector<std::string> words;
        size_t i = 0;
        while (i < piece.size()) {
            // Runs of separators are skipped together, so "a,,b" gives two words and no empty one
            // between them.
            const size_t start = piece.find_first_not_of("\t ,\n", i);
            if (start == std::string_view::npos)
                break;
            size_t stop = piece.find_first_of("\t ,\n", start);
            if (stop == std::string_view::npos)
                stop = piece.size();
            words.emplace_back(piece.substr(start, stop - start));
            i = stop;
        }
        if (!words.empty())
            lines.push_back(std::move(words));
    }
    return lines;
}

const char* NaviRouteFile::Describe(Result result) {
    switch (result) {
    case kRead:
        return "read";
    case kMissing:
        return "cannot be opened";
    case kTooLarge:
        return "is larger than a route list can be";
    case kUnreadable:
        return "cannot be read";
    }
    return "cannot be read";
}
