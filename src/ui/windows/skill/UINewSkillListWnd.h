#pragma once
/// The player's skill tree (window 37): one tab per job stage and one for the learned skills no
/// tree holds, drawn as a grid of cells (full layout) or as one row per skill (compact layout).
/// Skill points are spent in a plan that reaches the server only on Apply; the window also sets
/// use levels, hands skills to the shortcut bar by dragging and uses them on a double click.
#include "state/StateTypes.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <list>
#include <utility>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIResizer;
class UIScrollBar;
class UITabControl;
struct UIRectInfo;

/// The job whose tab names a job's skill tree shows (second and third stages share their first
/// stage's names); every job not in the table names its own tabs.
int GetSkillTabJob(int job);

class UINewSkillListWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 37;
    static constexpr int kGridCells = 42;
    static constexpr int kListRows = 10;
    static constexpr int kFullWidth = 560, kFullHeight = 400, kCompactWidth = 280;

    /// {skill id, level}: the planned levels and the requirement list.
    using LevelPair = std::pair<int, int>;

    UINewSkillListWnd();

    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    // ---- the lists
    void BuildTabs();
    bool IsOtherTab(int tab) const;
    /// A tab's list: the other-skills list for the last tab, else the window's copy (or the game
    /// state's tree list); an empty list past the three trees.
    const std::list<CSkillInfo>& GetTabList(int tab, bool fromGameState) const;
    /// Compact layout: the entry at a list position; full layout: the entry of a cell. Empty
    /// record when none.
    CSkillInfo GetEntry(int index, bool fromGameState) const;
    CSkillInfo GetVisibleEntry(int i) const;
    CSkillInfo FindEntry(int skillId, bool fromGameState) const;
    void SetPlannedLevel(int skillId, int level);
    bool IsLearnedInTab(int skillId) const;
    int CellAt(int x, int y) const;
    bool IsInGrid(int x, int y) const;
    void UpdateScrollRange();
    void PlaceControls();

    // ---- the plan
    void ResetPlan();
    void CollectRequirements();
    /// One raise of the clicked skill with its missing prerequisites; false when nothing may be
    /// planned (no points, pinned requirements, an unlearnable prerequisite: then the walk's
    /// changes are undone).
    bool PlanRaise(int skillId);
    void ApplyPlan();

    // ---- drawing (SkillTreeDraw.cpp)
    void DrawGrid();
    void DrawList();
    void DrawCharacter();

    bool IsCompact() const;
    int Inset() const;

    UITabControl* m_tabs = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    UIBitmapButton* m_baseButton = nullptr;
    UIBitmapButton* m_miniButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    std::array<UIBitmapButton*, kListRows> m_skillUpButtons{};
    std::array<UIBitmapButton*, kGridCells> m_lowerButtons{};
    std::array<UIBitmapButton*, kGridCells> m_raiseButtons{};
    UIBitmapButton* m_applyButton = nullptr;
    UIBitmapButton* m_resetButton = nullptr;
    UICheckBox* m_descriptionCheck = nullptr;
    UIResizer* m_resizer = nullptr;
    UIRectInfo* m_layoutRecord = nullptr;
    int m_hoveredCell = -1;
    int m_currentTab = 0;
    int m_scrollPos = 0;
    int m_columns = 1;
    int m_visibleRows = 1;
    int m_topMargin = 20;
    int m_bottomBar = 32;
    int m_pointsToSpend = 0;
    uint8_t m_scrollable = 0;
    uint8_t m_fullRedraw = 1;
    uint8_t m_planPending = 0;
    uint32_t m_animationStart = 0;
    std::array<std::list<CSkillInfo>, 3> m_tabCopies;
    std::vector<LevelPair> m_requirements;
    std::vector<LevelPair> m_planned;
    uint8_t m_requirementPinned = 0;
    int m_pinnedCell = -1;

  private:
    void SelectTabMsg(int tab);
    void ScrollMsg(int msg, int amount, intptr_t& moved);
    void ResizeMsg(int width, int height);
    void RestoreLayout(UIRectInfo* record);
    void ToggleLayout();
    void Apply();
    void StepUseLevel(int control);
    void CompactRaise(int control);
    void Hover(int x, int y);
    void HideDescription();
    void ClearTabHighlights();
    /// The game state's skill points.
    static int ServerPoints();
};
