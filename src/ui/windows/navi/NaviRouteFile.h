#pragma once
/// A user route file: a text file in the "Navigationdata" folder with one place a line (map name,
/// x/y cell, optional note). These are files a user writes or is handed, so they are read whole
/// with a size bound and split here into the word lists the navigation manager judges line by line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class NaviRouteFile {
  public:
    /// The folder of the route files under the working folder, and the pattern they match.
    static constexpr const char* kFolder = "Navigationdata\\";
    static constexpr const char* kPattern = "*.txt";
    /// Larger files are refused rather than read: a list of places is a few kilobytes.
    static constexpr size_t kMaxBytes = 1u << 20;
    /// A line is read in pieces of at most this many bytes; each piece counts as a line.
    static constexpr size_t kPieceBytes = 1023;

    enum Result { kRead = 0, kMissing, kTooLarge, kUnreadable };

    /// Reads the whole file into `bytes`; anything but kRead leaves `bytes` empty.
    static Result Read(const std::string& path, std::string* bytes);
    /// The words of each piece in file order: words are separated by tabs, blanks, commas and line
    /// feeds; a carriage return stays part of its word, and a zero byte ends its piece. Pieces
    /// without words are dropped.
    static std::vector<std::vector<std::string>> Split(std::string_view bytes);
    /// Why a file was not read, for the log.
    static const char* Describe(Result result);
};
