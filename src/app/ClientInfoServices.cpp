#include "app/ClientInfoServices.h"

#include "data/tables/TextTable.h"

#include "platform/Fs.h"

bool ReadConfigFile(const char* name, std::string& out) {
    std::vector<uint8_t> bytes;
    if (!plat::fs::ReadFile(std::string("data\\") + name, bytes) || bytes.empty())
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool ResourceExists(const std::string& name) { return plat::fs::Exists("data\\" + name); }

void AddEventArchive(const char*) {}

void SetReadFolder(bool) {}

bool ReadTextTable(const char* name, std::vector<std::string>& fields) {
    CharArrayVector owner;
    TextFieldList list;
    fields.clear();
    if (!LoadTextTable(owner, list, name, 0))
        return false;
    for (const char* f : list)
        fields.emplace_back(f ? f : "");
    ClearCharArrayVector(owner);
    return true;
}
