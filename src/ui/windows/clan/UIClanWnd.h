#pragma once
/// The clan window (id 237): the player's clan with its figures, emblem and illustration and its
/// allied and hostile clans, as the clan manager holds them. It only displays.
#include "ui/windows/frame/UIFrameWnd.h"
#include <string>

class CBitmapRes;
class UIStaticText;
struct UIRectInfo;

/// The frame, tab band, body and saved place of the clan window.
class UIClanWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 237;

    void StoreInfo() override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIRectInfo* m_layout = nullptr;
    UIStaticText* m_title = nullptr;
};

/// The clan information page, the clan window's only page.
class UIClanInfoManageWnd : public UIClanWnd {
  public:
    virtual int GetPageIndex() { return 0; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The clan's emblem bitmap, or emblem 1's when the clan's own does not load; none outside a clan.
    void LoadEmblem();

    /// The emblem LoadEmblem chose, looked up again now (the resource manager frees unlocked
    /// bitmaps on a skin change or when idle); none outside a clan.
    CBitmapRes* Emblem() const;

    std::string m_emblemName;
};
