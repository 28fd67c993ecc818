#pragma once
/// Names made from a title, a partner's name or a server's name into file names.
#include <string>

/// The text with each of " * / : < > ? \ | replaced by '_'.
std::string MakeValidFileName(const std::string& text);
