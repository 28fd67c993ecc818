#include "app/ClientInfoServices.h"

#include "platform/Fs.h"
#include "platform/MessageBox.h"

bool g_readFolder = false;
char g_edition[24] = {};
bool g_accountFileGiven = false;

int ErrorMsg(const char* text, unsigned style) { return plat::MessageBox("Error", text, style); }

bool ReadConfigFile(const char* name, std::string& out) {
    std::vector<uint8_t> bytes;
    if (!plat::fs::ReadFile(std::string("data\\") + name, bytes) || bytes.empty())
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool ResourceExists(const std::string& name) { return plat::fs::Exists("data\\" + name); }

void AddEventArchive(const char*) {}

bool ReadTextTable(const char* name, std::vector<std::string>& fields) {
    return LoadTextTable(name, 0, fields);
}
