#pragma once
/// The in-game options window (Alt+D): page 0 the game and sound options, written through at
/// once; page 1 the display device, resolution and rendering quality, compared with the current
/// values until Apply (rendering changes rebuild the textures, a display change restarts the
/// client).
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBasicButton;
class UIBitmapButton;
class UICheckBox;
class UINoneVisibleButton;
class UIScrollBar;
class UITabControl;
struct UIRectInfo;

class UIGraphicSettingWnd : public UIFrameWnd {
  public:
    struct ModeRecord {
        int width, height, bits;
    };
    /// Results of the change check.
    enum Change { kNoChange = 0, kRenderChange = 1, kDisplayChange = 2 };
    /// The page-0 boxes in the order they are made (and laid out).
    enum Box {
        kSnap,
        kSkillSnap,
        kItemSnap,
        kFog,
        kAura,
        kAura2,
        kEffect,
        kLightMap,
        kNoCtrl,
        kNoShift,
        kBoxCount
    };

    ~UIGraphicSettingWnd() override;
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void BuildModeList();
    int CheckChange();
    void LayoutPage();
    void RefreshOptions();
    void Apply();
    void Reset();

    std::vector<std::string> m_deviceNames;
    std::vector<std::string> m_modeTexts;
    std::vector<ModeRecord> m_modes;
    int m_deviceIndex = 0;
    int m_modeIndex = 0;
    std::string m_deviceName;
    uint8_t m_deviceGuids[32] = {};
    UIRectInfo* m_layoutRecord = nullptr;
    int m_page = 0;
    UITabControl* m_tab = nullptr;
    UIBitmapButton* m_resetButton = nullptr;
    UIBitmapButton* m_applyButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UIBasicButton* m_commandListButton = nullptr;
    UINoneVisibleButton* m_skinList = nullptr;
    UICheckBox* m_boxes[kBoxCount] = {};
    UIScrollBar* m_musicVolume = nullptr;
    UIScrollBar* m_effectVolume = nullptr;
    UICheckBox* m_musicBox = nullptr;
    UICheckBox* m_soundBox = nullptr;
    UICheckBox* m_farCameraBox = nullptr;
    UICheckBox* m_option3526Box = nullptr;
    UINoneVisibleButton* m_deviceList = nullptr;
    UINoneVisibleButton* m_modeList = nullptr;
    int m_spriteMode = 2;
    UIScrollBar* m_spriteSlider = nullptr;
    int m_textureMode = 2;
    UIScrollBar* m_textureSlider = nullptr;
    UICheckBox* m_fullScreenBox = nullptr;
    UICheckBox* m_mouseExclusiveBox = nullptr;
    UICheckBox* m_trilinearBox = nullptr;

  private:
    void OnBox(UIWindow* box, int state);
    intptr_t OnSlider(UIWindow* slider, int delta);
    void OpenList(int id);
    void OnListChoice(int entry);
    bool Confirm(int msgId);
    int m_openList = 0;
};
