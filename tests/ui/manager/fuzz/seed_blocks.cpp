// Writes the seed inputs of the block fuzzer: one block of each kind as the client builds them,
// with the reader's selector byte in front.
#include "platform/fs/Fs.h"
#include "ui/manager/UIWindowMgr.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string folder = argv[1];
    std::vector<uint8_t> blocks[3];
    g_windowMgr.BuildSnapshot(blocks[0]);
    g_windowMgr.BuildManagerBlock(blocks[1]);
    g_windowMgr.BuildEmptyBlock(blocks[2]);
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> bytes{static_cast<uint8_t>(i)};
        bytes.insert(bytes.end(), blocks[i].begin(), blocks[i].end());
        const std::string path = folder + "/seed_block_" + std::to_string(i);
        if (!plat::fs::WriteFileAtomic(path, bytes.data(), bytes.size()))
            return 1;
    }
    return 0;
}
