#pragma once
/// Zip archives (interface skins): listing, extraction into a folder, and writing for the tools
/// and tests. Paths of archives and folders are client paths (code-page bytes, either separator).
/// An archive on the user's disk is untrusted: extraction writes regular files and folders only,
/// never outside the target folder, and stops at a total size.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::zip {

/// The most that one extraction writes.
inline constexpr uint64_t kMaxExtractBytes = 256ull << 20;

/// What an entry is, as the archive says.
enum class Kind { File, Folder, Link, Other };

struct Entry {
    /// The name as a client path (code-page bytes), converted from UTF-8 when the entry says so.
    std::string name;
    uint64_t size = 0;
    Kind kind = Kind::File;
};

enum class Result {
    Ok,
    /// Missing, unreadable or not a zip archive.
    CannotOpen,
    /// An entry could not be read (its data is damaged); the entries before it were written.
    Damaged,
    /// The size limit was reached; the entries before it were written.
    TooLarge,
    /// A file or folder could not be made in the target folder.
    CannotWrite,
};

struct ExtractReport {
    Result result = Result::Ok;
    int written = 0;
    /// Links, absolute names, names with a ".." component and entries of other kinds.
    int skipped = 0;
    uint64_t bytes = 0;
};

/// The entries of an archive in archive order; false when it cannot be opened.
bool List(std::string_view archive, std::vector<Entry>& out);

/// Extracts every regular file and folder of the archive below `folder` (made when missing).
ExtractReport Extract(std::string_view archive, std::string_view folder,
                      uint64_t maxBytes = kMaxExtractBytes);

/// True when an entry name (either separator) stays inside the folder it is extracted to: not
/// empty, not absolute, no drive letter, no ".." component.
bool IsSafeEntryName(std::string_view name);

/// An entry to write. `name` is taken byte for byte; `utf8` marks it as UTF-8 in the archive.
struct NewEntry {
    std::string name;
    std::string data;
    Kind kind = Kind::File;
    bool utf8 = false;
    /// Seconds since 1970 stored as the entry's time; 0 stores the time of writing. A fixed time
    /// makes an archive written twice the same bytes.
    int64_t mtime = 0;
};

/// Writes a new archive (replacing the file); false when it cannot.
bool Write(std::string_view archive, const std::vector<NewEntry>& entries);

} // namespace plat::zip
