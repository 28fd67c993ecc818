#pragma once
/// The guild window's skills page (id 63): the guild's skills seven rows at a time with icon,
/// name, level and cost, the skill points left, a level-up button per row for the master, and
/// the use and description of the selected skill.
#include "state/StateTypes.h"
#include "ui/windows/guild/UIGuildWnd.h"

#include <list>
#include <vector>

class UIBitmapButton;

class UIGuildSkillWnd : public UIGuildWnd {
  public:
    static constexpr int kRowHeight = 34;
    static constexpr int kLevelUpButtons = 7;
    static constexpr int kCtlUse = 161, kCtlLevelUp = 216;
    int GetPageIndex() override { return 3; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// A copy of the index-th listed skill; an empty record past the list.
    CSkillInfo GetSkillAt(int index) const;
    CSkillInfo GetVisibleSkill(int row) const { return GetSkillAt(m_paging.scrollPos + row); }
    /// Level-up buttons beside the rows whose skill the master can raise; the rest off the page.
    void PlaceLevelUpButtons();
    void UpdateScrollRange() { m_paging.UpdateScrollRange(static_cast<int>(m_skills.size())); }
    /// The listed skill under a point of the page; -1 for none.
    int EntryAt(int x, int y) const;

    UIBitmapButton* m_useButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UIBitmapButton* m_levelUpButton[kLevelUpButtons] = {};
    guildwnd::ListPaging m_paging;
    std::list<CSkillInfo> m_skills;
    std::vector<MenuEntry> m_menu;

  private:
    void Rebuild();
    void OpenSkillMenu();
};
