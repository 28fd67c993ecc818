#pragma once
/// The replay file chooser of the login screens: the files of the "Replay" folder in a list, five
/// lines about the selected file from its header, and OK to play it when it was recorded on a
/// matching server.
#include "ui/controls/UIListBox.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

class UIStaticText;
class UIBitmapButton;
struct SReplayHeader;

/// A list box that tells its parent of every click (message 80).
class UIReplayListBox : public UIListBox {
  public:
    void OnLBtnDown(int x, int y) override;
};

class UISelectReplayDataWnd : public UIFrameWnd {
  public:
    static constexpr int kInfoLines = 5;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIReplayListBox* m_list = nullptr;
    UIBitmapButton* m_exitButton = nullptr;
    UIStaticText* m_info[kInfoLines] = {};

  private:
    void RefreshInfo();
    void SetInfo(const std::string (&texts)[kInfoLines]);
    void StartPlayback();
};

/// The five information lines of a replay header; false for a server kind without a name.
bool FormatReplayInfo(const SReplayHeader& header, uint32_t playTime, std::string (&lines)[5]);
