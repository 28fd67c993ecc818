// Reads arbitrary bytes as a settings store file: loading, querying, changing and saving must
// never crash, and a store the client wrote must read back the same.
#include "platform/registry/Registry.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // In the working folder, which scripts/test puts in memory: every save syncs the store, which
    // on a disk costs most of each run.
    static const std::string folder = "velreg-fuzz-" + std::to_string(::getpid());
    static bool made = ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
    if (!made)
        return 0;
    plat::Registry::SetFolder(folder);
    std::string file = plat::Registry::StorePath(plat::Registry::LocalMachine);
    std::remove((file + ".unreadable").c_str());
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    plat::Registry::SetFolder(folder);
    {
        plat::Registry root;
        if (root.Open(plat::Registry::LocalMachine, "")) {
            for (const auto& sub : root.SubKeyNames()) {
                plat::Registry k;
                if (!k.Open(plat::Registry::LocalMachine, sub))
                    continue;
                for (const auto& name : k.ValueNames()) {
                    plat::Registry::Type t;
                    std::vector<uint8_t> v;
                    k.Query(name, t, v);
                }
            }
        }
        plat::Registry k;
        if (k.Create(plat::Registry::LocalMachine, "Software\\Fuzz"))
            k.SetDword("X", static_cast<uint32_t>(size));
    }
    // What was saved reads back.
    plat::Registry::SetFolder(folder);
    plat::Registry k;
    uint32_t v = 0;
    if (!k.Open(plat::Registry::LocalMachine, "Software\\Fuzz") || !k.QueryDword("X", v) || v != size)
        __builtin_trap();
    return 0;
}
