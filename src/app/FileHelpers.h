#pragma once
/// Folder helpers: listing by wildcard, creating a path of folders, deleting a folder tree.
/// Paths are client paths (code-page bytes, '\' or '/').
#include <list>
#include <string>
#include <vector>

/// Appends the name of every entry (files and folders) matching folder + pattern.
void ListFiles(std::list<std::string>& list, const std::string& folder, const std::string& pattern);
void ListFilesToVector(std::vector<std::string>& vector, const std::string& folder,
                       const std::string& pattern);

/// Creates every missing folder along the path; false when the path is empty or a creation fails.
bool MakeDirectories(const std::string& path);

/// Deletes a folder with everything in it (read-only files too); errors are ignored.
void DeleteDirectoryTree(const std::string& path);
