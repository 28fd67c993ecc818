#pragma once
// The talk windows and the chat room that read their state records back (message 123), picked by
// a selector byte, for the record fuzzer and its seeds.
#include "ui/windows/dialogs/UIChatRoomWnd.h"
#include "ui/windows/talk/AcceptDialogs.h"
#include "ui/windows/talk/NpcDialogWnds.h"
#include "ui/windows/talk/UIExchangeWnd.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace talkfuzz {

template <class W> std::unique_ptr<UIWindow> New() { return std::make_unique<W>(); }

struct WindowKind {
    std::unique_ptr<UIWindow> (*make)();
    int cx, cy;
};

/// The kinds in selector order.
inline constexpr WindowKind kKinds[] = {
    {New<UISayDialogWnd>, 280, 180},        {New<UIChooseWnd>, 280, 120},
    {New<UIChooseWarpWnd>, 280, 120},       {New<UIChooseSellBuyWnd>, 280, 120},
    {New<UIExchangeAcceptWnd>, 280, 120},   {New<UIJoinPartyAcceptWnd>, 280, 120},
    {New<UIJoinFriendAcceptWnd>, 280, 120}, {New<UIBabyAcceptWnd2>, 280, 120},
    {New<UIStarPlaceAcceptWnd>, 280, 120},  {New<UIExchangeWnd>, 560, 377},
    {New<UIChatRoomWnd>, 280, 120}};
constexpr size_t kWindowCount = sizeof kKinds / sizeof kKinds[0];

/// A new window of the selector's kind, created at its size.
inline std::unique_ptr<UIWindow> Make(size_t selector) {
    const WindowKind& kind = kKinds[selector % kWindowCount];
    std::unique_ptr<UIWindow> w = kind.make();
    w->Create(kind.cx, kind.cy);
    return w;
}

/// One window of each kind, made once.
inline std::vector<UIWindow*>& Windows() {
    static std::vector<std::unique_ptr<UIWindow>> owned;
    static std::vector<UIWindow*> windows;
    if (owned.empty())
        for (size_t i = 0; i < kWindowCount; ++i) {
            owned.push_back(Make(i));
            windows.push_back(owned.back().get());
        }
    return windows;
}

} // namespace talkfuzz
