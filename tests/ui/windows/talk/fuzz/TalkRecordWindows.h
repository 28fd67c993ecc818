#pragma once
// The talk windows and the chat room that read their state records back (message 123), made once each and
// picked by a selector byte, for the record fuzzer and its seeds.
#include "ui/windows/dialogs/UIChatRoomWnd.h"
#include "ui/windows/talk/AcceptDialogs.h"
#include "ui/windows/talk/NpcDialogWnds.h"
#include "ui/windows/talk/UIExchangeWnd.h"

#include <memory>
#include <vector>

namespace talkfuzz {

inline std::vector<UIWindow*>& Windows() {
    static std::vector<std::unique_ptr<UIWindow>> owned;
    static std::vector<UIWindow*> windows;
    if (owned.empty()) {
        auto add = [](std::unique_ptr<UIWindow> w, int cx, int cy) {
            w->Create(cx, cy);
            windows.push_back(w.get());
            owned.push_back(std::move(w));
        };
        add(std::make_unique<UISayDialogWnd>(), 280, 180);
        add(std::make_unique<UIChooseWnd>(), 280, 120);
        add(std::make_unique<UIChooseWarpWnd>(), 280, 120);
        add(std::make_unique<UIChooseSellBuyWnd>(), 280, 120);
        add(std::make_unique<UIExchangeAcceptWnd>(), 280, 120);
        add(std::make_unique<UIJoinPartyAcceptWnd>(), 280, 120);
        add(std::make_unique<UIJoinFriendAcceptWnd>(), 280, 120);
        add(std::make_unique<UIBabyAcceptWnd2>(), 280, 120);
        add(std::make_unique<UIStarPlaceAcceptWnd>(), 280, 120);
        add(std::make_unique<UIExchangeWnd>(), 560, 377);
        add(std::make_unique<UIChatRoomWnd>(), 280, 120);
    }
    return windows;
}

} // namespace talkfuzz
