#pragma once
/// Stand-ins for the two windows that take item links into edits of their own until their issues
/// build them: the mail compose window (its body, control 468) and the NPC text input dialog (its
/// line, control 469). Each keeps its tag control as the link contract asks and draws nothing else.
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

class UINpcTextEditDialogWnd : public UIFrameWnd, public UIItemLinkHost {
  public:
    static constexpr int kWindowId = 100;
    ~UINpcTextEditDialogWnd() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void InsertItemLink(const CItemRecord& item) override;

    UIEditCtrl* m_edit = nullptr;
    UIItemTagOnMegaPhone* m_tagCtrl = nullptr;
};

} // namespace stand_in
using stand_in::UINpcTextEditDialogWnd;
using stand_in::UIZizozComposeWnd;
