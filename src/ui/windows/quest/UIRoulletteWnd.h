#pragma once
/// The roulette window (269): the board the roulette manager holds (42 prize icons on a
/// staircase of seven rows), the three coin counts, the won slot's item and the announced prize,
/// an arrow at the current row, and the spin and take-prize buttons. It sits on the manager's
/// 640 x 480 frame and cannot be dragged, so the running square the manager draws over it stays on
/// the slots.
#include "data/tables/ItemRecord.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>

class UIBitmapButton;
class UISpriteButton;
class UIStaticText;

class UIRoulletteWnd : public UIFrameWnd {
  public:
    enum : int {
        kWindowId = 269,
        kWidth = 640,
        kHeight = 497,
        kClose = 178,
        kStart = 386,
        kPrize = 387,
    };

    UIRoulletteWnd() = default;

    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    /// Exactly where it is put: a snap to a neighbour would move the board off the square.
    void Move(int x, int y) override { UIWindow::Move(x, y); }
    void OnLBtnDown(int, int) override {}
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void SetReady(bool ready) { m_ready = ready ? 1 : 0; }
    /// The prize of the slot under (x, y), empty when none; keeps the slot hit.
    CItemRecord GetSlotItemAt(int x, int y);
    /// Rows above the current one at which the next spin would run: 0, 1, 2 or 4.
    int GetNextStageOffset() const;
    void UpdateButtons();

    UIBitmapButton* m_start = nullptr;
    UISpriteButton* m_startSprite = nullptr;
    UIBitmapButton* m_prize = nullptr;
    UISpriteButton* m_prizeSprite = nullptr;
    UISpriteButton* m_arrowSprite = nullptr;
    uint8_t m_ready = 1;
    int m_hoverColumn = 0, m_hoverRow = 0;
    std::array<UIStaticText*, 3> m_coinTexts{};

  private:
    /// The item under (x, y) and where its balloon goes: a slot, the won slot or the prize.
    CItemRecord ItemAt(int x, int y, int* bx, int* by);
    bool SpriteMode() const;
};
