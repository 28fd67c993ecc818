/*
 * Swaps characters that file names reserve for underscores, keeping the text's length unchanged.
 */
#include "ui/windows/dialogs/ValidFileName.h"

#include <cstring>

std::string MakeValidFileName(const std::string& text) {
    static const char kReserved[] = "\"*/:<>?\\|";
    std::string name = text;
    // A zero byte is tested first because strchr would match it with the set's own terminator.
    for (char& c : name)
        if (c != '\0' && std::strchr(kReserved, c))
            c = '_';
    return name;
}
