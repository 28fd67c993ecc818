// Arbitrary notes texts split into lines and pages, then every page viewed from positions around
// its bounds: every line shown must exist and lie inside its page.
#include "ui/windows/login/UINoticeWnd.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SNoticePages p = SNoticePages::Parse(std::string(reinterpret_cast<const char*>(data), size));
    if (p.PageCount() > SNoticePages::kMaxSeparators || p.lines.size() != p.isSeparator.size())
        std::abort();
    for (int page = 0; page <= p.PageCount(); ++page) {
        const size_t pi = static_cast<size_t>(page);
        for (int start : {-5, p.firstLine[pi], p.lastLine[pi], 1 << 30}) {
            const int position = p.ClampPosition(page, start, UINoticeWnd::kRows);
            for (int row = 0; row < UINoticeWnd::kRows; ++row) {
                const int line = p.RowLine(page, position, row);
                if (line >= static_cast<int>(p.lines.size()) || (line >= 0 && line > p.lastLine[pi]))
                    std::abort();
            }
        }
    }
    return 0;
}
