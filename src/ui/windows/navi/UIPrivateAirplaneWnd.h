#pragma once
/// The private airship's pay window: one button per paying item, a notice line for the reasons a
/// flight is refused, and the close button. It runs modally over the navigation window; a click
/// on an item asks the map server to fly to the route target's map with that item.
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>
#include <vector>

class UIBasicButton;

class UIPrivateAirplaneWnd : public UIFrameWnd {
  public:
    enum : int {
        kWidth = 208,
        kHeight = 110,
        kCtlItem = 477,
    };

    UIPrivateAirplaneWnd();
    ~UIPrivateAirplaneWnd() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The map server's answer to a flight request, for the open window (none: nothing): 0 ends
    /// the modal run, 1 to 5 show the reason of the refusal, other codes are ignored.
    static void OnFlightAnswer(int result);

    std::string noticeText;
    /// Children of the window, in creation order.
    std::vector<UIBasicButton*> itemButtons;
};

/// The pay window while its modal run lasts (set by the navigation window), else null.
extern UIPrivateAirplaneWnd* g_privateAirplaneWnd;
