#pragma once
/// The rename window (128): a new name for the character chosen in the selection window. It checks
/// the name, asks once more, remembers the request in the game state and sends it to the
/// character server; the login mode shows the answer.
#include "mode/CharacterInfo.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

class UIBitmapButton;
class UIBitmapEditCtrl;

class UIChangeNameWnd : public UIFrameWnd {
  public:
    static constexpr int kNameSize = 24;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    /// 34 (record) starts the window with that record's name; 6 with 161 asks for the rename, 162
    /// closes; Enter presses OK; everything else, Escape included, is ignored.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIBitmapButton* m_okButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    UIBitmapEditCtrl* m_nameEdit = nullptr;
    /// The selection window's record as message 34 gave it: a copy, since the login mode's list
    /// may be refreshed (and its records moved or freed) while the window is open.
    CHARACTER_INFO m_source;
    bool m_hasSource = false;
    /// The record as it was asked for, with the new name.
    CHARACTER_INFO m_copy;

  private:
    void RequestRename();
};
