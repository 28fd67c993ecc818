#pragma once
/// The route list window (id 314): one line per step of the route, then the destination.
#include "ui/windows/frame/UIFrameWnd.h"

class UIListBox_NaviSearch;

class UINavigationRuideWnd : public UIFrameWnd {
  public:
    ~UINavigationRuideWnd() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    /// 6 with the close id deletes the window; any other control message and 60 refill the list.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    void FillRouteList();

    UIListBox_NaviSearch* m_routeList = nullptr;
};
