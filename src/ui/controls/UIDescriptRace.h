#pragma once
/// The large race button of the character creation window: the race's picture, its title and
/// description, and an animated preview of a character of that race.
#include "ui/controls/UIButton.h"

#include <cstdint>

class UIDescriptRace : public UIBitmapButton {
  public:
    /// 0 human, 1 doram.
    explicit UIDescriptRace(int race);

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    /// Only message 13 (select) does anything, and only for the human race.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int32_t m_race = 0;
    uint8_t m_bSelected = 0;
    int32_t m_frame = 0;
    uint32_t m_lastFrameTime = 0;

  private:
    void DrawPreview();
};
