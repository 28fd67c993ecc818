#pragma once
/// Formatters whose result stays valid after they return: each keeps one 2048-byte buffer per
/// calling thread, overwritten by that thread's next call of the same formatter.
#include "base/SyncObject.h"

#include <map>
#include <memory>
#include <thread>

class NIPAddr;

class ThreadSafeBuffer {
  public:
    static constexpr size_t kSize = 2048;

    ThreadSafeBuffer() = default;
    virtual ~ThreadSafeBuffer() = default;
    ThreadSafeBuffer(const ThreadSafeBuffer&) = delete;
    ThreadSafeBuffer& operator=(const ThreadSafeBuffer&) = delete;

    /// The calling thread's buffer, zero-filled when first made.
    char* GetBuffer();
    size_t GetSize() const { return kSize; }

  private:
    NCriticalSection m_lock;
    std::map<std::thread::id, std::unique_ptr<char[]>> m_buffers;
};

/// A message location as the error records carry it.
struct NErrorRecord {
    const char* message = "";
    const char* sourceFile = "";
    int line = 0;
};

/// printf-style, at most 2047 characters.
const char* SafeFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// The dotted text of an address.
const char* SafeIPString(const NIPAddr& address);
/// "message\nfile(line)".
const char* FormatErrorLocation(const NErrorRecord& record);
