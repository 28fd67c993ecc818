#pragma once
/// The skill description window (46): one skill's name with its SP cost and its description in
/// a scrolling viewer; and the skill rename box (55): a label, a field and OK.
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

class UITextViewer;
class UIEditCtrl;

class UISkillDescribeWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    bool HasOverlay(int* /*out*/) override { return true; }
    void DrawOverlay() override {}
    /// 61 (skill id, b, c, tooltip flag) shows a skill: -1 when it is shown already.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIBitmapButton* m_closeButton = nullptr;
    UITextViewer* m_textViewer = nullptr;
    std::string m_iconPath;
    std::string m_skillName;
    std::string m_title;
    int m_skillId = -1;
};

class UISkillNameChangeWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    /// 68 (skill id) fills the box; control 161 sends the new name (mode message 98) and closes.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIEditCtrl* m_edit = nullptr;
    int m_skillId = -1;
    std::string m_oldName;
};
