#pragma once
/// The small flat bars over characters, monsters and companions and beside party members: hit
/// points, spell points, a third value or a cast's progress. They only draw; the mouse passes
/// through them.
#include "ui/UIWindow.h"

#include <cstdint>

class UIGage : public UIWindow {
  public:
    bool IsHitTestable() override { return false; }
    void SetBackgroundColor(uint32_t colour) { m_backgroundColor = colour; }

    uint32_t m_frameColor = 0x9B1914;
    uint32_t m_backgroundColor = 0x444444;
    uint32_t m_fullColor = 0x25EA16;
    uint32_t m_secondColor = 0xDB651D;
    uint32_t m_lowColor = 0x1616EA;
    uint32_t m_thirdColor = 0xE1E4FF;
    uint32_t m_thirdLowColor = 0x1616EA;

  protected:
    /// Clears to the frame colour.
    void ClearFrame();
    void Box(int x, int y, int w, int h, uint32_t colour);
    /// Width of a bar of percentage p across a gauge of width w, one pixel short of the frame.
    static int BarWidth(int w, float p);
};

/// One bar, or two, from stored values.
class UIPcGage : public UIGage {
  public:
    void SetHp(int current, int maximum);
    void SetSp(int current, int maximum);
    int SetTwoBars(int flag) { return m_twoBars = flag; }
    void OnDraw() override;

    int m_twoBars = 0;
    int m_hp = 0, m_maxHp = 0;
    int m_sp = 0, m_maxSp = 0;
};

/// A monster's hit points.
class UIMonsterGage : public UIPcGage {
  public:
    UIMonsterGage();
    void OnDraw() override;
    /// Written by a status of the actor under the gauge (0 while it lasts).
    void SetFlag(int flag) { m_flag = flag; }
    int m_lowThreshold = 25;
    int m_flag = 1;
};

/// Up to three value pairs read through pointers each time it draws.
class UIPlayerGage : public UIGage {
  public:
    bool WantsDataRefresh() override { return true; }
    void SetHpSource(const int* current, const int* maximum) { m_hp = current, m_maxHp = maximum; }
    void SetSpSource(const int* current, const int* maximum) { m_sp = current, m_maxSp = maximum; }
    void SetThirdSource(const int* current, const int* maximum) { m_third = current, m_maxThird = maximum; }
    void OnDraw() override;

    /// 7: the third value only; 8: three bars; otherwise two.
    int m_mode = 0;
    const int* m_hp = nullptr;
    const int* m_maxHp = nullptr;
    const int* m_sp = nullptr;
    const int* m_maxSp = nullptr;
    const int* m_third = nullptr;
    const int* m_maxThird = nullptr;
};

/// A value against a maximum in one colour (a cast's progress).
class UIRechargeGage : public UIGage {
  public:
    void SetValues(int value, int maximum);
    void OnDraw() override;
    int m_value = 0;
    int m_maximum = 100;
};

/// value × 100 / maximum in integer arithmetic without overflow, kept within 0..100 (0 for a
/// maximum of 0 or less).
int GagePercent(int64_t value, int64_t maximum);
