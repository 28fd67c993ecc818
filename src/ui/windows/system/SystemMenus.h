#pragma once
/// The windows the system raises on its own: the loading screen (window 7, a progress bar over
/// a full-screen picture), the quit menu (48) and the restart menu (19).
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

class UIBarGraph2;

class UILoadingWnd : public UIFrameWnd {
  public:
    enum { MSG_SET_PERCENT = 17 };

    void OnCreate(int cx, int cy) override;
    void OnDraw() override {}
    /// Only 17 (a percentage) is taken; every other message is ignored.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The picture of the next loading screen: the airplane's while the game mode asks for it,
    /// a random one of the list in random order, else the list in turn with "loading00" after
    /// its last entry. Every creation of the window asks once.
    static std::string ChooseLoadingPicture();
    /// The entry the in-turn order shows next; it survives between loading screens.
    static int s_listPosition;

    UIBarGraph2* m_progress = nullptr;
    /// The picture this screen shows.
    std::string m_picture;
};

class UIQuitWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
};

class UIRestartWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
};
