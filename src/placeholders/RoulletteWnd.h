#pragma once
/// Stand-in for the roulette window until it is built: the flag byte the roulette packets set
/// through the window manager. A class registered for "UIRoulletteWnd" derives from it.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>

namespace stand_in {
class UIRoulletteWnd : public UIFrameWnd {
  public:
    uint8_t m_resultFlag = 0;
};
} // namespace stand_in
using stand_in::UIRoulletteWnd;
