#pragma once
/// The two pages of an achievement category: the list of the selected tab's achievements (five
/// rows, completed ones first, with trace buttons over the icons) and the detail page of the
/// selected one (description, up to ten conditions with their progress, rewards and the claim).
#include "Contents/Achievement/AchievementMgr.h"
#include "ui/UIWindow.h"
#include "ui/windows/quest/UIAchControls.h"

#include <map>
#include <vector>

class UIButton;
class UIBitmapButton;

class UIAchListWnd : public UIWindow {
  public:
    static constexpr int kRows = 5;

    void Setup(int width, int height, int rows);
    /// Completed achievements first (filter 1: only those with a reward not yet received), by
    /// completion time, then the open ones by id.
    void BuildList(std::map<int, CAchieveInfo>* tabMap, int filter);
    void SelectAchievement(int id);
    void UpdateScroll();

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIAchScrollBar* m_scrollBar = nullptr;
    UIButton* m_rowBtns[kRows] = {};
    int m_rowHeight = 81, m_rowsPerPage = kRows;
    int m_first = 0, m_selected = 0;
    int m_barWidth = 11;
    uint8_t m_scrollable = 0;
    std::vector<int> m_ids;
    std::map<int, CAchieveInfo>* m_tabMap = nullptr;

  private:
    int IdAt(int position) const;
    void ReportSelection();
};

class UIAchViewWnd : public UIWindow {
  public:
    /// Condition slots: one per progress counter of an achievement record.
    static constexpr int kSlots = 10;

    void Refresh();

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIBitmapButton* m_receiveBtn = nullptr;
    UIAchTV* m_description = nullptr;
    UIAchTV* m_conditions[kSlots] = {};
    UICustomGageBar* m_gages[kSlots] = {};
    UIToolTipBitmapWnd* m_rewards[3] = {};
    int m_selectedId = -1;
    const CAchieveInfo* m_selected = nullptr;

  private:
    /// The conditions shown: the record's, at most one per slot.
    int ShownConditions() const;
};
