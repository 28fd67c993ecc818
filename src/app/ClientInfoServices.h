#pragma once
/// What the configuration reader needs of its neighbours (files, start-up, the error box,
/// the weather list, the text-input objects), gathered in one place.
#include "app/Mode.h"
#include "app/WinMain.h"
#include "ui/input/Language.h"
#include "world/Weather.h"

#include <string>
#include <vector>

/// The whole content of a file through the file layer (under "data\"); false when missing.
bool ReadConfigFile(const char* name, std::string& out);
/// Whether a resource file exists in the archives or on disk.
bool ResourceExists(const std::string& name);
/// Opens an extra archive in front of the others.
void AddEventArchive(const char* name);
/// Loose files before the archives ("readfolder").
void SetReadFolder(bool on);
/// The '#'-separated fields of a text table; false when the file cannot be read.
bool ReadTextTable(const char* name, std::vector<std::string>& fields);
