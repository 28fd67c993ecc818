#pragma once
/// The recording panel of the game screen: start and stop a recording, the blinking recording mark
/// with the elapsed time, an options page whose check boxes choose what the replay file keeps,
/// and a file-name field when recordings are named by the user. The game mode records; this
/// window sets the replay manager's options and sends the commands.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>

class UIReplayButton;
class UIBitmapButton;
class UIStaticBitmap;
class UIStaticText;
class UICheckBox;
class UIEditCtrl;
struct UIRectInfo;

class UIReplayRECControlWnd : public UIFrameWnd {
  public:
    enum Layout { kIdle = 0, kRecording = 1, kOptions = 2, kFileName = 3 };
    static constexpr int kOptionCount = 10;
    enum Option { kBasicInfo = 0, kEquip, kItem, kSkill, kGuild, kParty, kChatting, kShortcut, kStatus, kAll };

    explicit UIReplayRECControlWnd(int layout = kIdle) : m_layout(layout) {}
    bool WantsDataRefresh() override { return true; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void StoreInfo() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int32_t m_layout = kIdle;
    UIReplayButton* m_recordButton = nullptr;
    UIReplayButton* m_stopButton = nullptr;
    UIBitmapButton* m_namedStartButton = nullptr;
    UIBitmapButton* m_openOptionsButton = nullptr;
    UIBitmapButton* m_closeOptionsButton = nullptr;
    UIBitmapButton* m_endButton = nullptr;
    UIStaticBitmap* m_marks[5] = {};
    UIStaticText* m_timeText = nullptr;
    UIStaticText* m_titleText = nullptr;
    uint32_t m_lastTimeUpdate = 0;
    UICheckBox* m_optionBoxes[kOptionCount] = {};
    uint8_t m_options[kOptionCount] = {};
    UICheckBox* m_userFileNameBox = nullptr;
    UICheckBox* m_repeatedFileBox = nullptr;
    uint8_t m_userFileName = 0;
    uint8_t m_repeatedFile = 0;
    UIEditCtrl* m_fileNameEdit = nullptr;
    UIRectInfo* m_savedRect = nullptr;

  private:
    void ApplyLayout();
    void OnCheckBox(UIWindow* box, int state);
    void SetOptionBox(int option, int state);
    bool IsChecked(int option) const;
    void StartNamed();
    void UpdateMarkAndTime();
};
