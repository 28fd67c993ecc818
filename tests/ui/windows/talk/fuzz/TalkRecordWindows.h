#pragma once
// The talk windows and the chat room that read their state records back (message 123), made once each and
// picked by a selector byte, for the record fuzzer and its seeds.
#include "ui/windows/dialogs/UIChatRoomWnd.h"
#include "ui/windows/talk/AcceptDialogs.h"
#include "ui/windows/talk/NpcDialogWnds.h"
#include "ui/windows/talk/UIExchangeWnd.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace talkfuzz {

inline constexpr size_t kWindowCount = 11;

/// Window `i` (below kWindowCount), made afresh: a restore adds to what a window holds, so a window
/// kept from an earlier input would grow with every input.
inline std::unique_ptr<UIWindow> MakeWindow(size_t i) {
    std::unique_ptr<UIWindow> w;
    int cx = 280, cy = 120;
    switch (i) {
    case 0: w = std::make_unique<UISayDialogWnd>(), cy = 180; break;
    case 1: w = std::make_unique<UIChooseWnd>(); break;
    case 2: w = std::make_unique<UIChooseWarpWnd>(); break;
    case 3: w = std::make_unique<UIChooseSellBuyWnd>(); break;
    case 4: w = std::make_unique<UIExchangeAcceptWnd>(); break;
    case 5: w = std::make_unique<UIJoinPartyAcceptWnd>(); break;
    case 6: w = std::make_unique<UIJoinFriendAcceptWnd>(); break;
    case 7: w = std::make_unique<UIBabyAcceptWnd2>(); break;
    case 8: w = std::make_unique<UIStarPlaceAcceptWnd>(); break;
    case 9: w = std::make_unique<UIExchangeWnd>(), cx = 560, cy = 377; break;
    default: w = std::make_unique<UIChatRoomWnd>(); break;
    }
    w->Create(cx, cy);
    return w;
}

/// Every window once, kept for the process (the seed tool fills them and writes their records).
inline std::vector<UIWindow*>& Windows() {
    static std::vector<std::unique_ptr<UIWindow>> owned;
    static std::vector<UIWindow*> windows;
    if (owned.empty())
        for (size_t i = 0; i < kWindowCount; ++i) {
            owned.push_back(MakeWindow(i));
            windows.push_back(owned.back().get());
        }
    return windows;
}

} // namespace talkfuzz
