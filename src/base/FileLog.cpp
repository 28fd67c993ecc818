/*
 * Appends stamped lines to a text file named by folder, base name, date and index. The constructor
 * runs Init, which fixes the folder, removes old files and picks the index to continue with; the
 * write calls then end in WriteLine. The stored date and index name the current file, and
 * WriteLine moves them on under m_lock when the day turns or the file outgrows its limit. No file
 * is held open between lines.
 */
#include "base/FileLog.h"

#include "platform/text/Codepage.h"
#include "platform/fs/Fs.h"
#include "platform/time/Time.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The log's folder is fixed when it starts, so a later change of the current directory does
// not scatter its files.
std::string CurrentFolderCp() { return plat::codepage::FromUtf8(plat::fs::CurrentFolder()); }

std::string Cut(const char* text, size_t max) {
    std::string s = text ? text : "";
    if (s.size() > max)
        s.resize(max);
    return s;
}

const char* AfterLastSeparator(const char* path) {
    if (path == nullptr)
        return "";
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    return name;
}

} // namespace

NFileLog::NFileLog(const char* folderName, const char* baseName, bool enabled) {
    m_enabled = enabled ? 1 : 0;
    // Init sets the index and size itself, so the zeroes have to come before it.
    m_fileIndex = 0;
    m_fileSize = 0;
    m_ready = Init(folderName, baseName) ? 1 : 0;
}

NFileLog::~NFileLog() = default;

// Index 0 gives "base(20240115).txt" and index 2 "base(20240115)-0002.txt", both under the folder.
// It reads the stored date, so its callers hold m_lock.
std::string NFileLog::FileName(int index) const {
    char name[2200];
    if (index == 0)
        std::snprintf(name, sizeof name, "%s\\%s(%04d%02d%02d).txt", m_folder.c_str(), m_baseName.c_str(),
                      m_year, m_month, m_day);
    else
        std::snprintf(name, sizeof name, "%s\\%s(%04d%02d%02d)-%04d.txt", m_folder.c_str(),
                      m_baseName.c_str(), m_year, m_month, m_day, index);
    return name;
}

int NFileLog::MakeFileName(char* out, size_t size, int year, int month, int day, int index) {
    NSyncObject sync(m_lock);
    if (year != m_year || month != m_month || day != m_day) {
        m_year = year;
        m_month = month;
        m_day = day;
        m_fileIndex = 0;
        m_fileSize = 0;
        index = 0;
    }
    // The index only shapes the name; m_fileIndex keeps its value unless the date changed above.
    std::string name = FileName(index);
    if (out == nullptr || size == 0)
        return 0;
    int n = std::snprintf(out, size, "%s", name.c_str());
    // snprintf answers the uncut length, so it is limited to what was stored: 40 characters into a
    // buffer of 16 give 15.
    return n < 0 ? 0 : std::min<int>(n, static_cast<int>(size) - 1);
}

// Stops at the first missing name, so a gap in the numbering ends the search. With files 0 to 2
// present and file 2 at 1 MiB, the answer is 2 and m_fileSize 1048576; with file 2 at 3 MiB it is
// 3 and size 0. A negative size counts as a full file.
int NFileLog::FindFileIndex() {
    NSyncObject sync(m_lock);
    int firstFree = 0;
    while (firstFree < kMaxIndex && plat::fs::Exists(FileName(firstFree)))
        ++firstFree;
    if (firstFree > 0) {
        int64_t size = plat::fs::FileSize(FileName(firstFree - 1));
        if (size >= 0 && size < kMaxFileSize) {
            m_fileSize = static_cast<int>(size);
            return firstFree - 1;
        }
    }
    m_fileSize = 0;
    return firstFree;
}

void NFileLog::DeleteOldFiles(const std::string& folder, const std::string& baseName, int days) {
    if (days > 365)
        return;
    using namespace std::chrono;
    plat::DateTime now = plat::LocalTime();
    year_month_day today{year{now.year}, month{now.month}, day{now.day}};
    // Going through a day count carries the subtraction over months and years: 180 days before
    // 2024-07-01 is 2024-01-03.
    year_month_day cut{sys_days{today} - std::chrono::days{days}};
    char cutText[1100];
    std::snprintf(cutText, sizeof cutText, "%s(%04d%02u%02u", baseName.c_str(), static_cast<int>(cut.year()),
                  static_cast<unsigned>(cut.month()), static_cast<unsigned>(cut.day()));
    const size_t cutLen = std::strlen(cutText);
    for (const std::string& name : plat::fs::List(folder, "*", true, false)) {
        // Names of other logs could also sort below the cut text, so they are left out first.
        if (name.compare(0, baseName.size(), baseName) != 0)
            continue;
        // Zero-padded dates sort as text in calendar order, so no date is parsed back. With a cut
        // of "base(20240103", the file of January 2 goes and that of January 3 stays.
        if (name.compare(0, cutLen, cutText, cutLen) < 0)
            plat::fs::Remove(folder + "\\" + name);
    }
}

bool NFileLog::Init(const char* folderName, const char* baseName) {
    // Two parts of at most 1023 bytes, plus separator, date, index and extension, fit the
    // 2200-byte buffer in FileName.
    m_folder = Cut((CurrentFolderCp() + "\\" + (folderName ? folderName : "")).c_str(), 1023);
    m_baseName = Cut(baseName, 1023);
    plat::fs::CreateDirectory(m_folder);
    plat::DateTime today = plat::LocalTime();
    // FindFileIndex builds its names from the stored date, so the date has to be set before it
    // runs.
    m_year = today.year;
    m_month = today.month;
    m_day = today.day;
    DeleteOldFiles(m_folder, m_baseName, kKeepDays);
    m_fileIndex = FindFileIndex();
    // kMaxIndex comes back when every index is taken and the last file cannot be continued; the
    // log is then not ready.
    return m_fileIndex < kMaxIndex;
}

// Formats on the caller's stack before WriteLine takes the lock, so threads wait for each other
// only while a line is stamped and appended.
void NFileLog::WriteFormatted(const char* sourceFile, int line, const char* format, va_list args) {
    char message[kMaxMessage + 1];
    std::vsnprintf(message, sizeof message, format, args);
    WriteLine(sourceFile, line, message);
}

void NFileLog::Write(const char* sourceFile, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteFormatted(sourceFile, line, format, args);
    va_end(args);
}

void NFileLog::WriteIfEnabled(const char* sourceFile, int line, const char* format, ...) {
    if (!m_enabled)
        return;
    va_list args;
    va_start(args, format);
    WriteFormatted(sourceFile, line, format, args);
    va_end(args);
}

void NFileLog::WriteText(const char* sourceFile, int line, const char* text) {
    WriteLine(sourceFile, line, text ? text : "");
}

void NFileLog::WriteLine(const char* sourceFile, int line, const char* message) {
    char location[1100];
    std::snprintf(location, sizeof location, "%s(%d)", AfterLastSeparator(sourceFile), line);

    NSyncObject sync(m_lock);
    // Read under the lock, so a thread that had to wait gets the time of its turn, and the day
    // check and the stamp use the same moment.
    plat::DateTime now = plat::LocalTime();
    if (now.year != m_year || now.month != m_month || now.day != m_day) {
        m_year = now.year;
        m_month = now.month;
        m_day = now.day;
        m_fileIndex = 0;
        m_fileSize = 0;
    }
    char stamp[1200];
    std::snprintf(stamp, sizeof stamp, "%-30s [%02d-%02d-%02d %02d:%02d:%02d.%03d] ", location, now.year,
                  now.month, now.day, now.hour, now.minute, now.second, now.milliseconds);
    std::string text = stamp;
    text += message;
    text += '\n';
    const int needed = static_cast<int>(text.size());
    // A failed append drops this line and leaves the size alone; making the folder again gives
    // later lines a chance if it was removed.
    if (!plat::fs::AppendFile(FileName(m_fileIndex), text.data(), text.size())) {
        plat::fs::CreateDirectory(m_folder);
        return;
    }
    m_fileSize += needed;
    // Checked after the write, so a line is never split over two files and a file may end past the
    // limit by part of its last line.
    if (m_fileSize > kMaxFileSize) {
        ++m_fileIndex;
        m_fileSize = 0;
    }
}
