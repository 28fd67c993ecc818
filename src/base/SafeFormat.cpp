/*
 * Each formatter owns a static set of per-thread buffers and returns a pointer into it, so texts
 * from two different formatters can be used side by side on one thread.
 */
#include "base/SafeFormat.h"

#include "base/IPAddr.h"

#include <cstdarg>
#include <cstdio>

char* ThreadSafeBuffer::GetBuffer() {
    NSyncObject sync(m_lock);
    // The lock covers the map only; callers write their text after it is released, which works
    // because threads get separate buffers.
    auto& buffer = m_buffers[std::this_thread::get_id()];
    if (!buffer)
        buffer.reset(new char[kSize]()); // zero-filled
    return buffer.get();
}

const char* SafeFormat(const char* format, ...) {
    static ThreadSafeBuffer buffers;
    char* out = buffers.GetBuffer();
    va_list args;
    va_start(args, format);
    std::vsnprintf(out, buffers.GetSize(), format, args);
    va_end(args);
    return out;
}

const char* SafeIPString(const NIPAddr& address) {
    static ThreadSafeBuffer buffers;
    char* out = buffers.GetBuffer();
    std::snprintf(out, buffers.GetSize(), "%s", NIPAddr::ToString(address.Get()).c_str());
    return out;
}

const char* FormatErrorLocation(const NErrorRecord& record) {
    static ThreadSafeBuffer buffers;
    char* out = buffers.GetBuffer();
    std::snprintf(out, buffers.GetSize(), "%s\n%s(%d)", record.message ? record.message : "",
                  record.sourceFile ? record.sourceFile : "", record.line);
    return out;
}
