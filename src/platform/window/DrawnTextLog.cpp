#include "platform/window/DrawnTextLog.h"

#include "platform/text/Codepage.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_set>

namespace plat {

void LogDrawnText(std::string_view codePageText) {
    static const bool on = std::getenv("VELMERIA_TEXT_LOG") != nullptr;
    if (!on || codePageText.empty())
        return;
    // Bounded: a long run draws ever new numbers, and the log is for finding a text gone wrong.
    constexpr size_t kMaxTexts = 50000;
    static std::mutex lock;
    static std::unordered_set<std::string> seen;
    std::lock_guard<std::mutex> hold(lock);
    if (seen.size() >= kMaxTexts || !seen.emplace(codePageText).second)
        return;
    std::fprintf(stderr, "text: %s\n", codepage::ToUtf8(codePageText).c_str());
}

} // namespace plat
