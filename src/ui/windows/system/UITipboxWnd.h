#pragma once
/// The illustrated help book (window 315): a tip's picture with its blinking and moving icons and
/// its dotted lines on the left, the tip's title, page text and page arrows on the right, and a
/// search whose results replace the text by a list of tip titles. The tips are the tip-box data
/// manager's; the check box shares the show-at-start-up value with the tip of the day.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIEditCtrl4;
class UIListBoxID;
class UIStaticText;
class UITextViewer;
struct TipBoxEffect;

class UITipboxWnd : public UIFrameWnd {
  public:
    /// One animated mark over the picture.
    struct Icon {
        uint32_t cycleStart = 0;
        uint32_t blinkTime = 0;
        int iconNumber = 0;
        int blink = 0;
        float x = 0, y = 0;
        int startX = 0, startY = 0, endX = 0, endY = 0;
        /// Seconds from start to end; 0, negative or NaN keeps the icon at its start.
        float cycleSeconds = 0;
        uint8_t shown = 1;
    };
    /// One point of a dotted line.
    struct Dot {
        float x = 0, y = 0;
        uint8_t shown = 0;
    };

    enum : int { kCtlSearch = 342, kCtlRefresh = 520 };
    /// Dots every this many milliseconds (the step runs once more than 299 ms have passed).
    static constexpr uint32_t kDotStepMs = 299;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnProcess() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Selects a tip of the data manager and refreshes the box (links, the server, "/tip").
    /// Virtual so that tests can watch which tips are asked for.
    virtual void ShowTip(int tip);
    void RefreshTip();
    /// Rebuilds the icons and dots of the selected tip; false when it has no marks.
    bool BuildMarks();
    void Search(const std::string& text);
    void UpdatePageCounter();
    void StepDots(uint32_t now);
    /// Shows a blinking icon 500 ms after its blink time and hides it again at 1000 ms. (Also
    /// known as BlinkIcons.)
    void UpdateBlink();
    void MoveIcons(uint32_t now);
    void DrawMarks();
    /// The text before the first marker; the whole text without one. (Also known as CutAtHash.)
    static std::string CutAtMarker(const std::string& text, char marker);
    /// The dots of a dotted-line mark: its value truncated (5 for 0), kept between 1 and the
    /// line's length in pixels, so that a script's huge, negative or NaN value gives a line.
    static int DotCount(const TipBoxEffect& mark);

    UIEditCtrl4* m_searchEdit = nullptr;
    UIListBoxID* m_resultList = nullptr;
    UITextViewer* m_viewer = nullptr;
    UIStaticText* m_titleLines[2] = {nullptr, nullptr};
    UIStaticText* m_pageNumber = nullptr;
    UIStaticText* m_pageCount = nullptr;
    UIBitmapButton* m_leftArrow = nullptr;
    UIBitmapButton* m_rightArrow = nullptr;
    UICheckBox* m_checkBox = nullptr;
    std::vector<Icon> m_icons;
    std::vector<Dot> m_dots;
    uint32_t m_lastDotStep = 0;
    uint32_t m_frameTime = 0;
    uint8_t m_textPending = 0;
    int m_showAtStartup = 0;

  private:
    void ShowPageText();
    int PageCount() const;
    /// Disables (hides) an arrow or gives it back.
    static void Enable(UIBitmapButton* arrow, bool on);
};
