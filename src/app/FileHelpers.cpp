/*
 * Lists folder entries by wildcard, creates a path one folder at a time and deletes a folder tree.
 * Both list functions append to the caller's container and share one helper that splits folder
 * from pattern.
 */
#include "app/FileHelpers.h"

#include "platform/fs/Fs.h"

namespace {
// The folder and the wildcard of folder + pattern: the pattern may itself name sub-folders, and
// a folder without a closing separator makes its last component part of the pattern.
std::vector<std::string> Matches(const std::string& folder, const std::string& pattern) {
    // "data\" with "sub\*.txt" looks for "*.txt" in "data\sub\", while "data" with "*.txt" looks
    // for "data*.txt" in the current folder.
    std::string full = folder + pattern;
    size_t cut = full.find_last_of("\\/");
    if (cut == std::string::npos)
        return plat::fs::List(".", full, true, true);
    return plat::fs::List(std::string_view(full).substr(0, cut + 1), std::string_view(full).substr(cut + 1),
                          true, true);
}
} // namespace

void ListFiles(std::list<std::string>& list, const std::string& folder, const std::string& pattern) {
    for (auto& name : Matches(folder, pattern))
        list.push_back(std::move(name));
}

void ListFilesToVector(std::vector<std::string>& vector, const std::string& folder,
                       const std::string& pattern) {
    for (auto& name : Matches(folder, pattern))
        vector.push_back(std::move(name));
}

bool MakeDirectories(const std::string& path) {
    if (path.empty())
        return false;
    // Runs one past the last character so that the final component counts without a closing
    // separator: "a\b" checks "a" at 1 and "a\b" at 3.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '\\' && path[i] != '/')
            continue;
        std::string prefix = path.substr(0, i);
        if (prefix.empty() || (i < path.size() && prefix.back() == ':'))
            continue; // the root, or a drive letter
        if (plat::fs::IsDirectory(prefix))
            continue;
        // Folders made before a failure stay in place.
        if (!plat::fs::CreateDirectory(prefix))
            return false;
    }
    return true;
}

void DeleteDirectoryTree(const std::string& path) {
    for (const auto& name : plat::fs::List(path, "*", true, false)) {
        std::string file = path + "\\" + name;
        plat::fs::SetReadOnly(file, false);
        plat::fs::Remove(file);
    }
    for (const auto& name : plat::fs::List(path, "*", false, true))
        plat::fs::RemoveTree(path + "\\" + name);
    // Goes last, once the files and sub-folders inside are gone.
    plat::fs::Remove(path);
}
