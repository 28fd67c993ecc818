#include "file/ErrorBox.h"

#include <mutex>

namespace {
std::mutex g_hookLock;
FileErrorBoxHook g_hook;
} // namespace

void SetFileErrorBoxHook(FileErrorBoxHook hook) {
    std::lock_guard<std::mutex> lock(g_hookLock);
    g_hook = std::move(hook);
}

bool HasFileErrorBoxHook() {
    std::lock_guard<std::mutex> lock(g_hookLock);
    return static_cast<bool>(g_hook);
}

void FileErrorBox(const std::string& text, unsigned style) {
    FileErrorBoxHook hook;
    {
        // Readers run on the loader thread as well as on the main one.
        std::lock_guard<std::mutex> lock(g_hookLock);
        hook = g_hook;
    }
    if (hook)
        hook(text, style);
    else
        plat::MessageBox("Error", text, style);
}
