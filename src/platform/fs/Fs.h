#pragma once
/// Files and folders as the client sees them: names are code-page bytes with '\' or '/' in any
/// case, as on the original file system; on disk they are UTF-8 paths found case-insensitively.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::fs {

/// Maps a client path (code-page bytes, either separator, any case) to the disk path (UTF-8).
/// Each existing component is matched without regard to ASCII case; missing components keep the
/// spelling given. ".." is folded lexically and never climbs above the start of a relative path.
std::string Resolve(std::string_view clientPath);

bool Exists(std::string_view clientPath);
bool IsDirectory(std::string_view clientPath);
bool IsReadOnly(std::string_view clientPath);
bool SetReadOnly(std::string_view clientPath, bool readOnly);
/// Size in bytes, or -1 when the file cannot be read.
int64_t FileSize(std::string_view clientPath);

/// Reads a whole file; false when it cannot be opened or read.
bool ReadFile(std::string_view clientPath, std::vector<uint8_t>& out);
/// Writes a whole file or nothing: a temporary file beside it, then a rename.
bool WriteFileAtomic(std::string_view clientPath, const void* data, size_t size);
/// The same at a disk path (UTF-8, taken as it is), for files outside the client's folder; not
/// counted as a change of the current folder.
bool WriteDiskFileAtomic(const std::string& diskPath, const void* data, size_t size);
/// Opens a regular file at a disk path for reading: its descriptor (the caller closes it) and
/// size, or -1 when it cannot be opened or is no regular file.
int OpenRegularFile(const std::string& diskPath, uint64_t& size);
/// Appends to a file, creating it (logs).
bool AppendFile(std::string_view clientPath, const void* data, size_t size);

bool CreateDirectory(std::string_view clientPath);
bool Remove(std::string_view clientPath);
bool RemoveTree(std::string_view clientPath);
bool Rename(std::string_view from, std::string_view to);

/// Names (code-page bytes) in a folder matching a wildcard pattern ('*' and '?', no case),
/// sorted by name without regard to case. Folders are listed when `folders` is true.
std::vector<std::string> List(std::string_view clientFolder, std::string_view pattern = "*",
                              bool files = true, bool folders = false);

/// Wildcard match of the original's file finder: '*' and '?', ASCII case ignored.
bool WildcardMatch(std::string_view pattern, std::string_view name);
/// Case-insensitive (ASCII) comparison of two names, '\' and '/' equal.
bool NameEquals(std::string_view a, std::string_view b);

/// Code page of file names (949 unless set): the data names its folders in Korean whatever the
/// service's text code page is, so names keep converting the same way after a language switch.
unsigned NameCodePage();
void SetNameCodePage(unsigned cp);

/// The program's own file and the current folder (UTF-8 disk paths).
std::string ProgramPath();
std::string CurrentFolder();
bool SetCurrentFolder(std::string_view diskPath);
/// Whether two names are the same but for the case of ASCII letters, as the client's file and
/// setting names compare.
bool EqualsNoCase(std::string_view a, std::string_view b);
/// Counts the switches of the current folder and the files made, replaced, renamed or removed
/// through this layer: what a cache learnt of the folder's files holds for as long as the count
/// stays. Appending to a file that exists already does not count (logs grow a line at a time).
uint32_t CurrentFolderChanges();
/// Counts a change to the files made by other means (an extracted archive, a test's own writer).
void NoteFolderChange();

} // namespace plat::fs
