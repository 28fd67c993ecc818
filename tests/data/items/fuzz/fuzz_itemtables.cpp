// Feeds arbitrary bytes to the item text-table readers: the first byte picks the table, the rest
// is its content, read from a loose file under data/ of the working folder (scripts/test runs
// fuzzers in a scratch folder; the fuzzer never changes folder, so a relative corpus path stays
// valid); then the lookups and names. Only the chosen table exists, so the reload reads one file
// and looks the other names up in vain. The file is written plainly: an atomic write syncs it to
// disk, which cost more than everything else in a run.
#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "platform/fs/Fs.h"
#include "platform/window/MessageBox.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {
const char* const kTables[] = {"item.txt",
                               "eventItem.txt",
                               "EventNum2ItemDisplayNameTable.txt",
                               "EventNum2itemDescTable.txt",
                               "EventIdNum2ItemDisplayNameTable.txt",
                               "EventIdNum2itemDescTable.txt",
                               "EventNum2ItemResNameTable.txt",
                               "EventIdNum2ItemResNameTable.txt",
                               "itemSlotTable.txt",
                               "itemParamTable.txt",
                               "CardItemNameTable.txt",
                               "Num2CardIllustNameTable.txt",
                               "CardPrefixNameTable.txt",
                               "CardPostfixNameTable.txt",
                               "BookItemNameTable.txt",
                               "MetalProcessItemList.txt",
                               "ItemMoveInfoV5.txt"};
const size_t kTableCount = sizeof kTables / sizeof kTables[0];
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        plat::fs::CreateDirectory("data");
        plat::SetMessageBoxHandler(
            [](const std::string&, const std::string&, unsigned) { return plat::IDOK; });
        return true;
    }();
    (void)ready;
    if (size < 1)
        return 0;
    const std::string name = std::string("data/") + kTables[data[0] % kTableCount];
    {
        std::ofstream f(name, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    LoadItemTables();
    for (int id : {0, -1, 1, 501, 4001, 9001})
        for (const char* line : FindItemDesc(id).identifiedDesc)
            if (!line)
                __builtin_trap();
    CItemRecord r;
    r.SetItemId(501);
    r.m_type = 4;
    r.m_isIdentified = 1;
    r.SetCard(4001, 0);
    r.SetCard(4001, 1);
    (void)r.GetDisplayName();
    (void)FindItemIdsByName("a", false, true);
    plat::fs::Remove(name);
    return 0;
}
