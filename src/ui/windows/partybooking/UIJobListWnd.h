#pragma once
/// The wanted jobs of the player's own advertisement (id 170) as check boxes; OK sends the jobs
/// still wanted.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>

class UIBitmapButton;
class UICheckBox;
class UIStaticText;
struct UIRectInfo;

class UIJobListWnd : public UIFrameWnd {
  public:
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// One box per entry of `g_ownBookingJobs`, in ascending code, ticked as still wanted.
    void BuildJobBoxes();

    UIStaticText* m_title = nullptr;
    UICheckBox* m_jobBoxes[6] = {};
    UIBitmapButton* m_okButton = nullptr;
    UIRectInfo* m_layout = nullptr;

  private:
    void SendWantedJobs();
};
