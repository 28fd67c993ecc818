/*
 * Declares a handful of guild dialogs, all frame windows that take their events through SendMsg.
 * They form two short inheritance chains and one window on its own: the expel dialog builds on the
 * leave dialog, and the name prompt builds on the helper window. Control pointers start as null,
 * so code that runs before they are set has to allow for that.
 */
#pragma once
/// The small windows around the guild: the reasons for leaving (75) and for expelling (76), the
/// helper of a player in no guild (212), the name prompts to found (213) or break up (215) a guild,
/// and the foundation help (214).
#include "ui/windows/frame/UIFrameWnd.h"

class UIBitmapButton;
class UIEditCtrl;
class UIStaticText;
class UITextViewer;
struct UIRectInfo;

class UIGuildLeaveReasonDescWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIEditCtrl* m_reasonEdit = nullptr;
    UIStaticText* m_promptText = nullptr;
};

// Inherits the edit field, the prompt text and OnDraw from the leave dialog, so a change to that
// drawing shows here too. Creation and messages are its own, and it adds three ids that start at
// 0.
class UIGuildBanReasonDescWnd : public UIGuildLeaveReasonDescWnd {
  public:
    void OnCreate(int cx, int cy) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int m_guildId = 0, m_accountId = 0, m_characterId = 0;
};

class UIGuildHelperWnd : public UIFrameWnd {
  public:
    static constexpr int kHelp = 320, kCreate = 425;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void StoreInfo() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIBitmapButton* m_lastButton = nullptr;
    UIRectInfo* m_layout = nullptr;

  private:
    void PlaceNamePrompt();
};

class UICreateGuildWnd : public UIGuildHelperWnd {
  public:
    /// 0 founds a guild (window 213), 1 breaks it up (window 215).
    explicit UICreateGuildWnd(int mode) : m_mode(mode) {}
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    // This and the three mouse handlers below are empty on purpose of overriding: without them the
    // helper window's layout saving and mouse handling would run for the prompt as well.
    void StoreInfo() override {}
    void OnLBtnDown(int, int) override {}
    void OnMouseMove(int, int) override {}
    void OnLBtnUp(int, int) override {}
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIEditCtrl* m_nameEdit = nullptr;
    // The constructor's value replaces this default, so the mode is fixed from the moment the
    // window exists.
    int m_mode = 0;

  private:
    void Confirm();
};

class UIGuildTipWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UITextViewer* m_viewer = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
};
