#pragma once
/// The small question windows: the general message box (text with an optional seconds
/// countdown, title, one of three button sets), the auto-answering countdown box with its
/// progress bar, and the amount box that sends a typed number to the mode.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class UIBarGraph2;
class UITextViewer;
class UIStaticText;
class UIEditCtrl;

/// The countdown text: the first "%d" of a format replaced by the number, everything else
/// copied as it stands (a message text is never a printf format).
std::string FormatCountdownText(const std::string& format, int seconds);
/// Whole seconds left until `end` at `now`, rounded up; 0 once it has passed (wrap-safe).
int CountdownSecondsLeft(uint32_t end, uint32_t now);
/// True once `now` has reached `end` on the wrapping millisecond clock.
bool CountdownElapsed(uint32_t end, uint32_t now);

class UIMessageBox : public UIFrameWnd {
  public:
    void Setup(const char* text, int buttonSet, int defaultIsOk, uint32_t countdownMs, const char* title,
               int width, int height, int modal, const char* picture);
    void OnDestroy() override {}
    void OnProcess() override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UITextViewer* m_textViewer = nullptr;
    int m_countdownOn = 0;
    uint32_t m_startTime = 0;
    uint32_t m_endTime = 0;
    int m_secondsLeft = 0;
    std::string m_textFormat;
    std::string m_displayText;
    std::string m_title;
    int m_modal = 0;
    uint8_t m_keepText = 0;
};

class UIMessageBoxAutoreturn : public UIFrameWnd {
  public:
    void Setup(const char* text, uint32_t countdownMs);
    void OnProcess() override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UITextViewer* m_textViewer = nullptr;
    UIBarGraph2* m_progress = nullptr;
    int m_countdownOn = 0;
    uint32_t m_startTime = 0;
    uint32_t m_endTime = 0;
    int m_totalSeconds = 0;
    int m_secondsLeft = 0;
    std::string m_textFormat;
    std::string m_displayText;
};

class UICntWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int m_modeMessage = 0;
    UIEditCtrl* m_numberField = nullptr;
    UIStaticText* m_caption = nullptr;
};

/// A box its maker builds and adds itself (no window id): a pressed button runs the callback
/// bound to its control id, else tells the owner (message 6 with 465 and the id); either way the
/// box then goes.
class UINormalMB : public UIFrameWnd {
  public:
    /// Fills, sizes and centres the box; button sets 0 (OK), 2 (OK and Cancel), 4 (Cancel).
    void Setup(UIWindow* owner, const char* text, int buttonSet, int enterIsOk, const char* title, int width,
               int height, const char* picture);
    /// Binds the callback to a control id (a later binding of the id replaces it).
    void SetButtonCallback(int controlId, std::function<void()> callback);
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UITextViewer* m_textViewer = nullptr;
    std::string m_text;
    std::string m_title;
    std::map<int, std::function<void()>> m_callbacks;

  private:
    // The owner is held by serial: an owner gone while its box stood is not told.
    UIWindow* m_owner = nullptr;
    int m_ownerSerial = 0;
};
