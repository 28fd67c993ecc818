#pragma once
/// Daily text log: one file per day under a folder of the current directory, each line stamped
/// with its source location and the local time; a file past 3 MiB continues in a numbered
/// sibling, and files older than 180 days are deleted when a log starts.
#include "base/SyncObject.h"

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

class NFileLog {
  public:
    static constexpr int kMaxFileSize = 0x300000;
    static constexpr int kKeepDays = 180;
    static constexpr int kMaxIndex = 10000;
    static constexpr int kMaxMessage = 2047;

    /// `folderName` is relative to the current directory; ready when Init succeeded.
    NFileLog(const char* folderName, const char* baseName, bool enabled);
    virtual ~NFileLog();
    NFileLog(const NFileLog&) = delete;
    NFileLog& operator=(const NFileLog&) = delete;

    bool IsReady() const { return m_ready != 0; }
    /// printf-style message (cut to 2047 characters), one line.
    void Write(const char* sourceFile, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    /// The same, only while enabled.
    void WriteIfEnabled(const char* sourceFile, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    /// One line with a message already formatted.
    void WriteText(const char* sourceFile, int line, const char* text);
    bool IsEnabled() const { return m_enabled != 0; }
    void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }

    /// Writes the file name of `index` for the date; a date other than the stored one becomes
    /// the stored date with index and size back to 0 (and index 0 is used). Answers the length.
    int MakeFileName(char* out, size_t size, int year, int month, int day, int index);
    /// The index Init chooses for the stored date (the last file while it is below 3 MiB, else
    /// the first free one); also sets the file size.
    int FindFileIndex();
    /// Deletes the files of this log dated before today minus `days` (none when days > 365).
    static void DeleteOldFiles(const std::string& folder, const std::string& baseName, int days);

    int GetFileIndex() const { return m_fileIndex; }
    int GetFileSize() const { return m_fileSize; }
    const std::string& GetFolder() const { return m_folder; }

  private:
    bool Init(const char* folderName, const char* baseName);
    void WriteLine(const char* sourceFile, int line, const char* message);
    void WriteFormatted(const char* sourceFile, int line, const char* format, va_list args);
    std::string FileName(int index) const;

    uint8_t m_ready = 0;
    std::atomic<uint8_t> m_enabled{0};
    NCriticalSection m_lock;
    std::string m_folder;
    std::string m_baseName;
    int m_year = 0, m_month = 0, m_day = 0;
    int m_fileIndex = 0;
    int m_fileSize = 0;
};
