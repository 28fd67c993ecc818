#pragma once
/// The waiting window (id 209): the battlefield waited for, the players it needs and the player's
/// place in line; cancels the application or just closes.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIBitmapButton;
class UITextViewer;

class UIEntryQueueStandByWnd : public UIFrameWnd {
  public:
    enum { kCancelApplication = 0, kClose = 1 };
    static constexpr size_t kLineSize = 260;

    /// Stands in for Create: sizes, places and fills the window.
    void Init();
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Keeps the three values and shows them as three lines.
    void SetQueueInfo(const char* queueName, int playersNeeded, int32_t placeInLine);

    std::string m_queueName;
    int m_playersNeeded = 0;
    int32_t m_placeInLine = 0;
    UITextViewer* m_textViewer = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    /// The shown lines, each kept within kLineSize - 1 bytes.
    std::string m_lines[3];
};
