#pragma once
/// The list-choice dialog of the login screens (accounts, character servers, zones): the login
/// mode fills its list, it preselects the line chosen last time and hands the chosen index back
/// with the reply message the mode asked for.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIServerListBox;
class UIBitmapButton;

class UISelectServerWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The list's selected line, or -1 when none lies inside the list.
    int SelectedIndex() const;

    UIServerListBox* m_listBox = nullptr;
    UIBitmapButton* m_exitButton = nullptr;
    std::string m_registryValue;
    int32_t m_rememberedIndex = 0;
    int32_t m_replyMessage = 0;

  private:
    void ReadRememberedIndex();
    void WriteRememberedIndex(int index);
    void OnOk();
};
