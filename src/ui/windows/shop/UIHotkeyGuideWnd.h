#pragma once
/// The hot-key guide: a keyboard picture with every key's name, and eighteen game functions with
/// the keys bound to them; holding a function's button lights its keys on the picture. The
/// key-settings button opens the key-binding window.
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/shop/HotkeyGuideKeys.h"

#include <map>
#include <string>
#include <vector>

class UIBasicButton;

class UIHotkeyGuideWnd : public UIFrameWnd {
  public:
    struct KeyInfo {
        std::string caption;
        hotkeyguide::KeyRect rects[2];
    };
    struct Action {
        int msgId, key, modifier;
    };
    static constexpr int kNoAction = 3534;
    enum : int { kKeySettings = 319 };

    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The record of a code; an empty one (no caption, no rectangle) for a key not on the picture.
    KeyInfo Find(int code) const;
    /// "Non", or the key's caption after the modifier's ("Ctrl + Q").
    std::string ActionText(const Action& action) const;

    std::map<int, KeyInfo> m_keys;
    std::vector<Action> m_actions;
    std::vector<UIBasicButton*> m_actionButtons;
    int m_shownAction = kNoAction;
    std::vector<int> m_litKeys;
};
