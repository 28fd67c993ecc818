#pragma once
/// The menu button row (window 182) under the basic-information window: sixteen bitmap buttons
/// that open and close the game windows (the bank button asks the server instead), drawn by the
/// window manager straight onto the screen, half transparent.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>

class UIBitmapButton;

class UIButtonsOfBasicWnd : public UIFrameWnd {
  public:
    /// The buttons in the order of their fields.
    enum Button {
        kInfo,
        kSkill,
        kItem,
        kMap,
        kParty,
        kGuild,
        kQuest,
        kOption,
        kBooking,
        kRec,
        kBattleField,
        kNavigation,
        kBank,
        kStatus,
        kMail,
        kAchievement,
        kButtonCount
    };

    void OnCreate(int cx, int cy) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Flows the buttons through the row's width, growing its height to hold them.
    void LayoutButtons();
    /// Puts each button's picture on the screen, modulated by the draw colour.
    void DrawButtonsDirect();
    /// Whether a control id may act while a replay is played back.
    static bool IsAllowedInPlayback(int controlId);

    uint32_t m_drawColor = 0x90FFFFFF;
    UIBitmapButton* m_buttons[kButtonCount] = {};

  private:
    void OnButton(int controlId);
};
