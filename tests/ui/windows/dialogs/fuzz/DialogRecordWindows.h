#pragma once
// The small frame dialogs that read their state records back (message 123), made once each and
// picked by a selector byte, for the record fuzzer and its seeds.
#include "ui/windows/dialogs/UIChatRoomWnd.h"

#include <memory>
#include <vector>

namespace dialogfuzz {

inline std::vector<UIWindow*>& Windows() {
    static std::vector<std::unique_ptr<UIWindow>> owned;
    static std::vector<UIWindow*> windows;
    if (owned.empty()) {
        auto add = [](std::unique_ptr<UIWindow> w, int cx, int cy) {
            w->Create(cx, cy);
            windows.push_back(w.get());
            owned.push_back(std::move(w));
        };
        add(std::make_unique<UIChatRoomWnd>(), 280, 120);
    }
    return windows;
}

} // namespace dialogfuzz
