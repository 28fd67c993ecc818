#pragma once
/// The character creation screen (window 278): race, sex, hair style and colour, a turning
/// preview of body and head, and the name; a valid name fills `g_curCharInfo` and asks the login
/// mode to send the creation request.
#include "mode/CharacterInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIDescriptRace.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/select/CharLook.h"

#include <string>
#include <vector>

class UIEditCtrl2;
class UIBmpRadioBtn;

/// The picture of a hair-style button: every mouse call goes to the button, so a click on the
/// picture is a click on the button.
class UIHairBitmap : public UIBitmapButton {
  public:
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void TrackMouse(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
};

/// One of the 24 hair-style buttons with the picture of its style for the race and sex.
class UIHairStyleButton : public UIBitmapButton {
  public:
    UIHairStyleButton(int styleIndex, int male, int race);
    ~UIHairStyleButton() override;
    void OnCreate(int cx, int cy) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int m_styleIndex;
    int m_male;
    int m_race;
    UIHairBitmap* m_picture = nullptr;
    uint8_t m_selected = 0;
};

class UINewMakeCharWnd : public UIFrameWnd {
  public:
    enum {
        ID_CREATE = 161,
        ID_CLOSE = 162,
        ID_RACE = 181,
        ID_COLOR = 192,
        ID_TURN_RIGHT = 203,
        ID_TURN_LEFT = 204,
        ID_STYLE = 501,
        ID_SEX = 502,
    };
    static constexpr int kStyleButtons = 24, kColorButtons = 9;

    UINewMakeCharWnd();
    ~UINewMakeCharWnd() override;
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void RefreshLook();

    CharLook m_preview;
    CHARACTER_INFO m_newChar;
    UIEditCtrl2* m_nameEdit = nullptr;
    int m_race = 0;
    /// 0-1 race buttons, 2-25 hair styles, 26-34 hair colours, 35 female, 36 male.
    std::vector<UIWindow*> m_buttons;

  private:
    void CheckNameAndCreate();
    void Remember(const std::string& name);
    UIBitmapButton* SexButton(int sex) const;
};
