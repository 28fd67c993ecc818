/*
 * Carries the configuration reader's requests to the file manager, the resource manager and the
 * text-table loader, and gives results back as plain strings and flags.
 */
#include "app/ClientInfoServices.h"

#include "data/tables/TextTable.h"
#include "file/File.h"
#include "file/FileMgr.h"
#include "res/ResMgr.h"

bool ReadConfigFile(const char* name, std::string& out) {
    CFile file;
    if (!file.Open(name, CFile::MODE_READ))
        return false;
    out.assign(reinterpret_cast<const char*>(file.GetBuf()), file.GetLength());
    return true;
}

bool ResourceExists(const std::string& name) { return InstanceCResMgr().IsExistByString(name); }

void AddEventArchive(const char* name) { g_fileMgr.AddPak(name); }

void SetReadFolder(bool on) { g_fileMgr.SetReadFolder(on); }

bool ReadTextTable(const char* name, std::vector<std::string>& fields) {
    CharArrayVector owner;
    TextFieldList list;
    fields.clear();
    if (!LoadTextTable(owner, list, name, 0))
        return false;
    // Copies the fields before the owner is cleared, so the caller's strings outlive the table; a
    // null field becomes an empty string.
    for (const char* f : list)
        fields.emplace_back(f ? f : "");
    ClearCharArrayVector(owner);
    return true;
}
