#pragma once
/// Stand-ins for the small gauge windows under actors until their own issue builds them: the HP
/// gauge that is handed its values, and the companion gauge that reads its values through
/// pointers into the game state each time it draws. Each keeps what it was handed and draws
/// plain bars.
#include "ui/UIWindow.h"

#include <cstdint>

namespace stand_in {

class UIPcGage : public UIWindow {
  public:
    void SetHp(int current, int maximum) {
        m_hp = current;
        m_maxHp = maximum;
        Invalidate();
    }
    /// The two value sources the gauge could read at each draw; null for none.
    void SetSources(const int* current, const int* maximum) {
        m_hpSource = current;
        m_maxHpSource = maximum;
        Invalidate();
    }
    void OnDraw() override;

    int m_hp = 0, m_maxHp = 0;
    const int* m_hpSource = nullptr;
    const int* m_maxHpSource = nullptr;
};

class UIPlayerGage : public UIWindow {
  public:
    void SetHpSource(const int* current, const int* maximum) {
        m_sources[0][0] = current;
        m_sources[0][1] = maximum;
    }
    void SetSpSource(const int* current, const int* maximum) {
        m_sources[1][0] = current;
        m_sources[1][1] = maximum;
    }
    void SetThirdSource(const int* value, const int* maximum) {
        m_sources[2][0] = value;
        m_sources[2][1] = maximum;
    }
    void SetGaugeKind(int kind) { m_gaugeKind = kind; }
    void OnDraw() override;

    /// HP, SP and the third pair: value and maximum each.
    const int* m_sources[3][2] = {};
    int m_gaugeKind = 0;
};

} // namespace stand_in
using stand_in::UIPcGage;
using stand_in::UIPlayerGage;
