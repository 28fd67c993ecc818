#pragma once
/// Stand-in for the mail compose window, which takes item links into its body (control 468) until
/// its issue builds it: it keeps its tag control as the link contract asks and draws nothing else.
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/windows/frame/UIFrameWnd.h"

class UIEditCtrl3;

namespace stand_in {

class UIZizozComposeWnd : public UIFrameWnd, public UIItemLinkHost {
  public:
    static constexpr int kWindowId = 264;
    ~UIZizozComposeWnd() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void InsertItemLink(const CItemRecord& item) override { AddItemLink(item); }
    void AddItemLink(const CItemRecord& item);

    UIEditCtrl3* m_body = nullptr;
    UIItemTagOnMail* m_tagCtrl = nullptr;
};

} // namespace stand_in
using stand_in::UIZizozComposeWnd;
