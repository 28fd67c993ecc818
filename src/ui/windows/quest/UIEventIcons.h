#pragma once
/// The small screen-edge windows of the events: the play-time mileage counter (267), the new-mail
/// icon (262) and the roulette icon (268).
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIMileageWnd : public UIFrameWnd {
  public:
    enum : int { kWindowId = 267, kFullPoints = 300, kHour = 3600 };
    /// The programme's service key sent with a click: the operator's to set; none here.
    static constexpr const char* kServiceKey = "";

    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int, int) override {}
    void OnMouseMove(int, int) override {}
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The count-down as drawn: "-- : --" once the points are full.
    std::string TimeText() const;

    uint32_t m_lastTick = 0;
    int32_t m_points = 0;
    int32_t m_remaining = 0;
    int32_t m_grade = 1;
    std::string m_toolTip;
};

/// An icon of one bitmap button (control id 169) whose click does the icon's one thing.
class UIEventIconWnd : public UIFrameWnd {
  public:
    enum : int { kIcon = 169 };
    explicit UIEventIconWnd(const char* bitmap) : m_bitmap(bitmap) {}
    void OnCreate(int cx, int cy) override;
    void OnDraw() override {}
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

  protected:
    virtual void OnIconClick() = 0;

  private:
    std::string m_bitmap;
};

class UIOpenMailBoxWnd : public UIEventIconWnd {
  public:
    enum : int { kWindowId = 262 };
    UIOpenMailBoxWnd();

  protected:
    /// Opens or closes the inbox; not while the refining window is open.
    void OnIconClick() override;
};

class UIOpenRoulletteWnd : public UIEventIconWnd {
  public:
    enum : int { kWindowId = 268 };
    UIOpenRoulletteWnd();
    void OnProcess() override {}

  protected:
    /// Asks the server for the roulette unless it is open.
    void OnIconClick() override;
};
