#pragma once
/// The replay playback bar in the lower right corner: play and pause (one place, two faces), stop,
/// end, faster and slower, and three lines of text (elapsed and total time, speed, location). Its
/// buttons send the game mode's replay commands; the game mode and the replay manager do the work.
#include "ui/controls/UIButton.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

class UIStaticText;
class UIBarGraph4;

/// A bitmap button that, after telling its parent of the click, sends the parent message 35.
class UIReplayButton : public UIBitmapButton {
  public:
    void OnLBtnUp(int x, int y) override;
};

class UIReplayControlWnd : public UIFrameWnd {
  public:
    bool WantsDataRefresh() override { return true; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIReplayButton* m_playButton = nullptr;
    UIReplayButton* m_pauseButton = nullptr;
    uint8_t m_pausedFace = 0;
    UIBitmapButton* m_stopButton = nullptr;
    UIBitmapButton* m_endButton = nullptr;
    UIBitmapButton* m_fasterButton = nullptr;
    UIBitmapButton* m_slowerButton = nullptr;
    UIBarGraph4* m_progressBar = nullptr;
    UIStaticText* m_texts[4] = {};

  private:
    void RefreshTexts();
    void ToggleFace();
};

/// The elapsed and total time line: elapsed milliseconds and the packed play time.
std::string FormatReplayElapsed(uint32_t elapsedMs, uint32_t playTime);
/// The speed line's message id for a speed step (1..7), 1963 for any other.
int ReplaySpeedMessage(int step);
