// Walks arbitrary bytes as a state record stream, and each payload as a nested stream (the
// interface snapshot wraps window records in records): no read may leave the input.
#include "ui/windows/frame/StateRecord.h"

#include <cstdint>
#include <cstring>

namespace {
unsigned Walk(const uint8_t* data, size_t size, int depth) {
    CStateRecordReader reader(data, size);
    SStateRecordHeader h;
    const uint8_t* payload = nullptr;
    unsigned sum = 0;
    while (reader.Next(h, payload)) {
        if (h.length)
            sum += payload[0] + payload[h.length - 1];
        if (depth < 3)
            sum += Walk(payload, h.length, depth + 1);
    }
    return sum;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    volatile unsigned sink = Walk(data, size, 0);
    (void)sink;
    return 0;
}
