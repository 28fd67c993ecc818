#pragma once
/// The skill list of the player's homunculus (window 114) or mercenary (126): icon, name, level
/// and SP cost per row; raising with the companion's points, the use level of per-level skills,
/// using, dragging to the shortcut bar, and the description from a context menu.
#include "state/StateTypes.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/guild/UIGuildWnd.h"

#include <cstdint>
#include <list>
#include <vector>

class UIBitmapButton;
class UIResizer;
class UIScrollBar;
struct UIRectInfo;

class UISkillListWnd : public UIFrameWnd {
  public:
    enum OwnerKind : int { kHomunculus = 1, kMercenary = 2 };
    static constexpr int kHomunWindowId = 114, kMercWindowId = 126;
    static constexpr int kRowSlots = 7;

    /// What both windows share: a changed list count makes the title flash for a second, and
    /// while it flashes only the skill raised last may be raised again.
    struct SharedState {
        int flash = 0;
        int listedCount = 0;
        bool changeTimeStored = false;
        uint32_t changeTime = 0;
        int lastRaisedId = 0;
    };
    static SharedState s_shared;

    explicit UISkillListWnd(int ownerKind) : m_ownerKind(ownerKind) {}

    bool WantsDataRefresh() override { return true; }
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// List position of the row under the point, or -1.
    int GetSkillIndexAt(int x, int y) const;
    /// A copy of the entry at a list position, or an empty record.
    CSkillInfo GetSkillAt(int position) const;
    /// A copy of the entry whose icon lies under the point, or an empty record.
    CSkillInfo GetSkillIconAt(int x, int y) const;
    CSkillInfo GetVisibleSkill(int row) const;
    void UpdateScrollBar();
    /// Raise buttons and use-level arrows beside the rows that offer them, the rest out of sight.
    void LayoutRowButtons();

    /// The companion's skill points.
    int SkillPoints() const;
    int WindowId() const { return m_ownerKind == kMercenary ? kMercWindowId : kHomunWindowId; }

    UIResizer* m_resizer = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    UIBitmapButton* m_useButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UIBitmapButton* m_raiseButtons[kRowSlots] = {};
    UIBitmapButton* m_levelDownButtons[kRowSlots] = {};
    UIBitmapButton* m_levelUpButtons[kRowSlots] = {};
    int m_selected = -1;
    int m_firstRow = 0;
    int m_columns = 1;
    int m_visibleRows = 0;
    int m_isScrollable = 0;
    std::list<CSkillInfo> m_skillList;
    UIRectInfo* m_rectInfo = nullptr;
    std::vector<MenuEntry> m_menuItems;
    int m_ownerKind = kHomunculus;

  private:
    void Rebuild();
    void CheckFlash();
    void Select(int position);
    void UseSelected();
    void Raise(int row);
    void StepUseLevel(int row, int step);
    void ResizeByGrip(int width, int height);
    void RestoreLayout(UIRectInfo* record);
    void OpenContextMenu();
    int UseLevelOf(int id) const;
    void SetUseLevel(int id, int level);
    const std::list<CSkillInfo>& CompanionSkills() const;
};
