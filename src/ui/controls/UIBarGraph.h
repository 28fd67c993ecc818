#pragma once
/// Progress and value bars inside windows: a stored percentage (loading and auto-closing bars),
/// values read through pointers each time they draw (companion, basic-information and replay
/// bars) and 64-bit values; some show the exact percentage while the mouse rests on them.
#include "ui/UIWindow.h"

#include <cstdint>
#include <string>

class UIBarGraph : public UIWindow {
  public:
    /// 0 to 100.
    void SetRatio(float percentage);
    float m_percentage = 0;
};

class UIBarGraph2 : public UIBarGraph {
  public:
    void OnDraw() override;
    /// What the bar prints for a percentage: its truncation within 0..100, at least three wide.
    static std::string PercentText(float percentage);

    int m_vertical = 0;
    int m_backRed = 142, m_backGreen = 142, m_backBlue = 142;
    int m_barRed = 42, m_barGreen = 75, m_barBlue = 143;
};

/// A value over a maximum, both read through pointers owned elsewhere.
class UIBarGraph3 : public UIWindow {
  public:
    void OnDraw() override = 0;
    const int* m_current = nullptr;
    const int* m_maximum = nullptr;
    uint8_t m_noLowColor = 0;
};

class UIBarGraph4 : public UIBarGraph3 {
  public:
    void SetSource(const int* current, const int* maximum) { m_current = current, m_maximum = maximum; }
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
};

/// Hit or spell points drawn from bitmap pieces with the numbers over them.
class UIBarGraphPlayerHp : public UIWindow {
  public:
    void SetSource(const int* current, const int* maximum) { m_current = current, m_maximum = maximum; }
    void OnDraw() override;
    const int* m_current = nullptr;
    const int* m_maximum = nullptr;
};

class UIBarGraphPlayerSp : public UIBarGraphPlayerHp {};

class UIINT64BarGraph : public UIWindow {
  public:
    void SetValues(uint32_t currentLow, uint32_t currentHigh, uint32_t maximumLow, uint32_t maximumHigh);
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    uint8_t m_noLowColor = 0;
    int64_t m_current = 0;
    int64_t m_maximum = 0;
};

/// The hover text of a value bar, "%.1f %%" of the share cut (not rounded) to tenths; empty when
/// the maximum is 0 or less or the value is above it.
std::string BarHoverText(int64_t current, int64_t maximum);
