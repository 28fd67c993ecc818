// velpak: packs a folder into a resource archive and lists an archive's entries.
//   velpak pack [-v VERSION] [-f FLAGS] FOLDER ARCHIVE   entries are named by their path under
//                                                        FOLDER with '\' (e.g. data\sprite\a.spr)
//   velpak list ARCHIVE
#include "common/ToolArgs.h"
#include "file/GPak.h"
#include "file/GPakWriter.h"
#include "file/MemFile.h"
#include "platform/fs/Fs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Turns a folder tree into one archive, or prints what an archive holds, as main decides from the
// first argument. Pack gathers names with Collect, reads each file and hands its bytes to a single
// CGPakWriter, which writes the archive in one step at the end. List goes the other way, through
// CMemMapFile and CGPak. Past CheckArgs, the exit code is 2 for unusable arguments and 1 for a
// file that fails.
const char kUsage[] = "usage: velpak pack [-v VERSION] [-f FLAGS] FOLDER ARCHIVE\n"
                      "       velpak list ARCHIVE\n"
                      "VERSION: 0x100..0x103 or 0x200 (default); FLAGS: 1 compressed (default),\n"
                      "2 mixed scramble, 4 header scramble, added together\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Files below a folder, as client paths relative to it ('\' separated).
void Collect(const std::string& root, const std::string& rel, std::vector<std::string>& out) {
    // An empty rel stands for the top folder and keeps a leading separator out of the names. The
    // recursion only appends to out: a folder's own files first, then those of its subfolders.
    const std::string folder = rel.empty() ? root : root + "/" + rel;
    for (const std::string& name : plat::fs::List(folder, "*", true, false))
        out.push_back(rel.empty() ? name : rel + "\\" + name);
    for (const std::string& sub : plat::fs::List(folder, "*", false, true))
        Collect(root, rel.empty() ? sub : rel + "\\" + sub, out);
}

int Pack(int argc, char** argv) {
    uint32_t version = 0x200;
    uint8_t flags = 1;
    int i = 2;
    // Options come in pairs, so i moves by two and stops at the first argument without a dash.
    // With "pack -f 3 data out.pak" it goes from 2 to 4, and argc 6 leaves the two paths.
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        std::string opt = argv[i];
        // Base 0 reads 0x200 and 512 alike. Text without digits gives 0, which the version check
        // below refuses.
        unsigned long v = std::strtoul(argv[i + 1], nullptr, 0);
        if (opt == "-v")
            version = static_cast<uint32_t>(v);
        else if (opt == "-f")
            flags = static_cast<uint8_t>(v);
        else
            return Usage();
    }
    if (argc - i != 2)
        return Usage();
    // The second byte picks the layout: 0x103 gives 1, 0x200 gives 2. Layout 1 has its own upper
    // bound, so 0x104 is refused.
    const uint32_t layout = (version >> 8) & 0xFF;
    if (!((layout == 1 && version <= 0x103) || layout == 2)) {
        std::fprintf(stderr, "velpak: unsupported version 0x%X\n", version);
        return 2;
    }
    const std::string folder = argv[i];
    std::vector<std::string> names;
    Collect(folder, "", names);
    CGPakWriter writer(version);
    for (const std::string& name : names) {
        std::string disk = name;
        std::replace(disk.begin(), disk.end(), '\\', '/');
        std::vector<uint8_t> bytes;
        // One unreadable file ends the run before WriteFile is called.
        if (!plat::fs::ReadFile(folder + "/" + disk, bytes)) {
            std::fprintf(stderr, "velpak: cannot read %s\n", disk.c_str());
            return 1;
        }
        writer.AddData(name, bytes.data(), bytes.size(), flags);
    }
    if (!writer.WriteFile(argv[i + 1])) {
        std::fprintf(stderr, "velpak: cannot write %s\n", argv[i + 1]);
        return 1;
    }
    std::printf("%zu entries packed into %s\n", names.size(), argv[i + 1]);
    return 0;
}

int List(const char* archive) {
    // Declared before pak, which is given its address, so that it is destroyed after pak.
    CMemMapFile file;
    if (!file.Open(archive)) {
        std::fprintf(stderr, "velpak: cannot open %s\n", archive);
        return 1;
    }
    CGPak pak;
    if (!pak.OpenPak(&file)) {
        std::fprintf(stderr, "velpak: %s refused: %s\n", archive, pak.GetError().c_str());
        return 1;
    }
    std::printf("version 0x%X, %u entries\n", pak.GetVersion(), pak.GetEntryCount());
    std::printf("%10s %10s %10s %5s  %s\n", "size", "packed", "stored", "flags", "name");
    for (const PAK_ENTRY& e : pak.GetEntries())
        std::printf("%10u %10u %10u %5u  %s\n", e.m_uncompressedSize, e.m_compressedSize, e.m_storedSize,
                    unsigned(e.m_flags), e.m_name.GetName());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (auto rc = tool::CheckArgs("velpak", kUsage, argc, argv, {{"-v", 1}, {"-f", 1}}))
        return *rc;
    if (argc >= 2 && std::string(argv[1]) == "pack")
        return Pack(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "list")
        return List(argv[2]);
    return Usage();
}
