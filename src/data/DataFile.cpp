/*
 * Wraps the file classes so that callers can test for a file or read it whole in one call.
 */
#include "data/DataFile.h"

#include "file/File.h"
#include "file/FileMgr.h"

bool DataFileExists(std::string_view name, bool underData, bool diskOnly) {
    std::string n(name);
    if (underData)
        return CFile::IsExist(n.c_str(), diskOnly);
    return g_fileMgr.IsExist(n.c_str(), diskOnly);
}

bool ReadDataFile(std::string_view name, bool underData, bool diskOnly, std::string& out) {
    std::string n(name);
    CFile file;
    if (!file.Open(n.c_str(), CFile::MODE_READ, underData, diskOnly))
        return false;
    // Built from pointer and length, so zero bytes inside the file are kept.
    out.assign(reinterpret_cast<const char*>(file.GetBuf()), file.GetLength());
    return true;
}
