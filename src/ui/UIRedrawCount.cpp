// The per-window count of drawings, kept beside the windows rather than in them.
#include "ui/UIRedrawCount.h"

#include <unordered_map>

namespace {
std::unordered_map<const UIWindow*, int>& Counts() {
    static std::unordered_map<const UIWindow*, int> counts;
    return counts;
}
} // namespace

void CountRedraw(const UIWindow* w) { ++Counts()[w]; }

int GetRedrawCount(const UIWindow* w) {
    const auto it = Counts().find(w);
    return it == Counts().end() ? 0 : it->second;
}

void ForgetRedrawCount(const UIWindow* w) { Counts().erase(w); }
