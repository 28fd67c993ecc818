// The three readers of the interface blocks of a replay file on arbitrary bytes: the first byte
// picks the reader, the rest is the block. Each must end inside the block (or refuse it) and
// make only windows the factory knows.
#include "ui/manager/UIWindowMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::vector<uint8_t> block(data + 1, data + size);
    int end = 0;
    switch (data[0] % 3) {
    case 0:
        end = g_windowMgr.RestoreSnapshot(block);
        break;
    case 1:
        end = g_windowMgr.ReadManagerBlock(block);
        break;
    default:
        end = g_windowMgr.SkipEmptyBlock(block);
        break;
    }
    if (end < -1 || end > static_cast<int>(block.size()))
        std::abort();
    g_windowMgr = UIWindowMgr();
    return 0;
}
