/*
 * Lists, extracts and writes zip archives through libzip, opening the archive anew in each call
 * and keeping nothing between calls. List and Extract walk the entries by index in the same way:
 * EntryNames gives the two forms of the name, then EntryKind gives the type. Extract goes on to
 * split the UTF-8 name into components, make the parent folders one level at a time below the
 * target, and copy the data through a fixed buffer while counting it against the limit. Write
 * collects its entries in an open archive, and the file on disk is made only by the closing call
 * at its end.
 */
#include "platform/zip/Zip.h"

#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <memory>

namespace plat::zip {
namespace {

struct ArchiveCloser {
    // Discarding frees the archive without writing anything, so an early return from Write drops
    // the half-built archive and leaves an earlier file of that name as it was.
    void operator()(zip_t* za) const { zip_discard(za); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

Archive OpenForReading(std::string_view archive) {
    int err = 0;
    std::string disk = fs::Resolve(archive);
    return Archive(zip_open(disk.c_str(), ZIP_RDONLY, &err));
}

/// The entry's name as UTF-8 (for the disk) and as code-page bytes (for the client). A name the
/// archive marks as UTF-8 reads the same under the strict and the raw rule; any other name is in
/// the code page of file names.
void EntryNames(zip_t* za, zip_uint64_t i, std::string& utf8, std::string& client) {
    const char* raw = zip_get_name(za, i, ZIP_FL_ENC_RAW);
    std::string rawName = raw ? raw : "";
    // Under the strict rule libzip converts a name not marked as UTF-8 from code page 437. Plain
    // ASCII comes back unchanged and takes the first branch; a byte such as 0x81 comes back as the
    // two bytes C3 BC, so the comparison fails and the code-page branch is taken.
    const char* strict = zip_get_name(za, i, ZIP_FL_ENC_STRICT);
    if (strict && rawName == strict) {
        utf8 = rawName;
        client = codepage::FromUtf8(rawName, fs::NameCodePage());
    } else {
        utf8 = codepage::ToUtf8(rawName, fs::NameCodePage());
        client = rawName;
    }
}

Kind EntryKind(zip_t* za, zip_uint64_t i, std::string_view name) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    bool slash = !name.empty() && (name.back() == '/' || name.back() == '\\');
    if (zip_file_get_external_attributes(za, i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
        // Unix archivers keep the file mode in the upper 16 bits. For example 0x41ED0010 gives
        // 0x41ED, mode 040755, whose type bits are S_IFDIR. A mode without type bits falls back on
        // the trailing separator.
        switch ((attributes >> 16) & S_IFMT) {
        case 0:
            return slash ? Kind::Folder : Kind::File;
        case S_IFREG:
            return Kind::File;
        case S_IFDIR:
            return Kind::Folder;
        case S_IFLNK:
            return Kind::Link;
        default:
            return Kind::Other;
        }
    }
    // DOS attributes: 0x10 marks a folder.
    return slash || (attributes & 0x10) ? Kind::Folder : Kind::File;
}

// Empty and "." parts are dropped, so "./a//b/" gives "a" and "b". A ".." part is kept, which is
// why Extract has to ask IsSafeEntryName as well.
std::vector<std::string> Components(std::string_view name) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!cur.empty() && cur != ".")
                parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty() && cur != ".")
        parts.push_back(cur);
    return parts;
}

/// Makes a folder below an existing one; an existing link in its place is not followed.
bool MakeFolder(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    return ::mkdir(path.c_str(), 0755) == 0;
}

// Leaves the full path in `out`, also when count is 0, where it is just the base; a file at the
// top level of the archive relies on that. Going level by level lets MakeFolder see a link at each
// one, where a single call on the whole path would follow links in the middle.
bool MakeFolders(const std::string& base, const std::vector<std::string>& parts, size_t count,
                 std::string& out) {
    out = base;
    for (size_t i = 0; i < count; ++i) {
        out += "/" + parts[i];
        if (!MakeFolder(out))
            return false;
    }
    return true;
}

/// The folder and the folders above it that are missing.
bool MakeClientFolders(std::string_view folder) {
    // Each pass takes a longer prefix: "a/b/c" tries "a", "a/b" and "a/b/c". The search starts at
    // end + 1, so a leading separator stays part of the first prefix and is not tried by itself.
    for (size_t end = 0; end != std::string_view::npos;) {
        end = folder.find_first_of("/\\", end + 1);
        std::string_view part = folder.substr(0, end);
        if (!part.empty() && !fs::IsDirectory(part) && !fs::CreateDirectory(part))
            return false;
    }
    return true;
}

} // namespace

bool IsSafeEntryName(std::string_view name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    size_t start = 0;
    // The bound is inclusive so that start may equal the size after a trailing separator; the part
    // is then empty and the loop ends. Only a part that is exactly ".." is refused: "a/.." fails,
    // "a..b" passes.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool List(std::string_view archive, std::vector<Entry>& out) {
    out.clear();
    Archive za = OpenForReading(archive);
    if (!za)
        return false;
    zip_int64_t n = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        Entry e;
        std::string utf8;
        EntryNames(za.get(), static_cast<zip_uint64_t>(i), utf8, e.name);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            e.size = st.size;
        // The kind is read from the UTF-8 name, where a separator byte is always a real separator.
        // In some double-byte code pages 0x5C can be the second half of a character.
        e.kind = EntryKind(za.get(), static_cast<zip_uint64_t>(i), utf8);
        out.push_back(std::move(e));
    }
    return true;
}

ExtractReport Extract(std::string_view archive, std::string_view folder, uint64_t maxBytes) {
    ExtractReport report;
    Archive za = OpenForReading(archive);
    if (!za) {
        report.result = Result::CannotOpen;
        return report;
    }
    if (!MakeClientFolders(folder)) {
        report.result = Result::CannotWrite;
        return report;
    }
    const std::string base = fs::Resolve(folder);
    // Files are written below with the system's calls: the folder's change is counted on every way out.
    struct NoteChange {
        ~NoteChange() { fs::NoteFolderChange(); }
    } noteChange;
    zip_int64_t n = zip_get_num_entries(za.get(), 0);
    std::vector<char> buffer(1 << 16);
    for (zip_int64_t i = 0; i < n; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        std::string utf8, client;
        EntryNames(za.get(), index, utf8, client);
        Kind kind = EntryKind(za.get(), index, utf8);
        std::vector<std::string> parts = Components(utf8);
        // The checks run before anything is made on disk. A name such as "./" passes
        // IsSafeEntryName but has no components, and parts.back() and parts.size() - 1 below need
        // at least one.
        if (!IsSafeEntryName(utf8) || parts.empty() || (kind != Kind::File && kind != Kind::Folder)) {
            ++report.skipped;
            continue;
        }
        std::string path;
        if (kind == Kind::Folder) {
            if (MakeFolders(base, parts, parts.size(), path))
                ++report.written;
            else
                ++report.skipped;
            continue;
        }
        if (!MakeFolders(base, parts, parts.size() - 1, path)) {
            ++report.skipped;
            continue;
        }
        path += "/" + parts.back();
        std::unique_ptr<zip_file_t, FileCloser> in(zip_fopen_index(za.get(), index, 0));
        if (!in) {
            report.result = Result::Damaged;
            return report;
        }
        // O_NOFOLLOW guards the last component as MakeFolder guards those above it: a link already
        // in the file's place makes the open fail and the entry is skipped. An ordinary file there
        // is emptied and overwritten.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            ++report.skipped;
            continue;
        }
        Result failure = Result::Ok;
        uint64_t fileBytes = 0;
        for (;;) {
            zip_int64_t got = zip_fread(in.get(), buffer.data(), buffer.size());
            if (got < 0) {
                failure = Result::Damaged;
                break;
            }
            if (got == 0)
                break;
            // Counts the bytes really unpacked, not the size the archive states, and does so
            // before the write, so the disk never gets more than the limit. With a limit of 100
            // and 90 bytes done, 10 more pass and 11 stop the extraction.
            if (report.bytes + fileBytes + static_cast<uint64_t>(got) > maxBytes) {
                failure = Result::TooLarge;
                break;
            }
            if (::write(fd, buffer.data(), static_cast<size_t>(got)) != got) {
                failure = Result::CannotWrite;
                break;
            }
            fileBytes += static_cast<uint64_t>(got);
        }
        ::close(fd);
        if (failure != Result::Ok) {
            // A file is there whole or not at all.
            ::unlink(path.c_str());
            report.result = failure;
            return report;
        }
        report.bytes += fileBytes;
        ++report.written;
    }
    return report;
}

bool Write(std::string_view archive, const std::vector<NewEntry>& entries) {
    int err = 0;
    std::string disk = fs::Resolve(archive);
    Archive za(zip_open(disk.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err));
    if (!za)
        return false;
    for (const NewEntry& e : entries) {
        const zip_flags_t enc = e.utf8 ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_CP437;
        zip_int64_t index;
        if (e.kind == Kind::Folder) {
            index = zip_dir_add(za.get(), e.name.c_str(), enc);
        } else {
            // The last argument 0 tells libzip not to free the data, which it does not copy
            // either. The strings in `entries` must therefore stay unchanged until zip_close has
            // read them.
            zip_source_t* src = zip_source_buffer(za.get(), e.data.data(), e.data.size(), 0);
            if (!src)
                return false;
            index = zip_file_add(za.get(), e.name.c_str(), src, ZIP_FL_OVERWRITE | enc);
            // A successful zip_file_add takes over the source; after a failed one it still belongs
            // to this function.
            if (index < 0)
                zip_source_free(src);
        }
        if (index < 0)
            return false;
        if (e.mtime != 0 &&
            zip_file_set_mtime(za.get(), static_cast<zip_uint64_t>(index), static_cast<time_t>(e.mtime), 0) != 0)
            return false;
        if (e.kind == Kind::Link || e.kind == Kind::Other) {
            // The mode goes into the upper 16 bits, where EntryKind looks for it: a link is stored
            // as 0xA1FF0000. A FIFO mode stands for Kind::Other, since EntryKind has no case of
            // its own for it.
            zip_uint32_t mode = e.kind == Kind::Link ? (S_IFLNK | 0777) : (S_IFIFO | 0644);
            if (zip_file_set_external_attributes(za.get(), static_cast<zip_uint64_t>(index), 0,
                                                 ZIP_OPSYS_UNIX, mode << 16) != 0)
                return false;
        }
    }
    // zip_close frees the archive when it succeeds but leaves it open when it fails. Ownership is
    // released first so that the archive is not freed twice, and the failing path discards it by
    // hand.
    zip_t* raw = za.release();
    if (zip_close(raw) != 0) {
        zip_discard(raw);
        return false;
    }
    fs::NoteFolderChange();
    return true;
}

} // namespace plat::zip
