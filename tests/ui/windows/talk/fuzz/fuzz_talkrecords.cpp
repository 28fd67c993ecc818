// Feeds arbitrary bytes as the state records a talk window restores itself from (message 123):
// the first byte picks the window. No read may leave the input and nothing may crash.
#include "TalkRecordWindows.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::unique_ptr<UIWindow> w = talkfuzz::MakeWindow(data[0] % talkfuzz::kWindowCount);
    w->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(data + 1), static_cast<intptr_t>(size - 1), 0, 0);
    volatile size_t sink = w->GetStateRecords().size();
    (void)sink;
    return 0;
}
