#pragma once
/// The data layer's one road to files: the file layer's search order (archives and loose files),
/// with or without the "data\" prefix, or the disk alone.
#include <string>
#include <string_view>

/// `CFile::IsExist` when `underData` is set, else `CFileMgr::IsExist` on the name as given.
bool DataFileExists(std::string_view name, bool underData, bool diskOnly);
/// The whole content through `CFile::Open` in read mode; false when the file is found nowhere.
bool ReadDataFile(std::string_view name, bool underData, bool diskOnly, std::string& out);
