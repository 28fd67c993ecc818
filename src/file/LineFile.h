#pragma once
/// Text files written whole from lines: the saved history and log lists and the small per-character
/// files. A reader never sees half a file: the lines go to a temporary file that then replaces it.
#include <string>
#include <vector>

/// Writes every line followed by one line feed; 0 when the file cannot be written (the old file,
/// if any, is then left as it was), else 1.
int WriteLinesToFile(const std::string& path, const std::vector<std::string>& lines);

/// Writes the bytes as the whole file; 0 when it cannot be written (the old file, if any, is then
/// left as it was), else 1.
int WriteWholeFile(const std::string& path, const std::string& bytes);
