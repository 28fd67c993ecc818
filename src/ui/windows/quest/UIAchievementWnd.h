#pragma once
/// The achievement book (window 270): a column of categories that fold out into sub-categories,
/// a strip with the achievement level, experience, points and the filter, the summary page of
/// every category's completion and the two latest achievements, and on a category page the list
/// and detail pages of the selected tab.
#include "Contents/Achievement/AchievementMgr.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/quest/UIAchControls.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class UIAchListWnd;
class UIAchViewWnd;
class UIRadioBtn;
class UITextButton;

/// One row of the category table: its name's message id and its sub-categories' in index order.
struct SAchCategoryRow {
    int category;
    int nameMsg;
    std::vector<int> subMsgs;
};
/// The fixed category table of the achievement window.
const std::vector<SAchCategoryRow>& AchievementCategoryTable();

class UIAchTab : public UIWindow {
  public:
    struct Category {
        std::string name;
        std::map<int, std::string> subs;
    };

    void Setup(int width, int rowHeight, int subRowHeight, int flag, uint32_t colour1, uint32_t colour2,
               uint32_t colour3, uint32_t colour4);
    void AddCategory(int category, const std::string& name);
    void AddSubCategory(int category, int sub, const std::string& name);
    void UpdateHeight();
    void UpdateSubScroll();
    /// The category's name for sub -1, else the sub-category's.
    std::string GetTabName(int category, int sub) const;
    /// The row under a point: false on no row (beside the column, or below the last category).
    bool FindRow(int x, int y, int* category, int* sub) const;
    void DrawCategory(int k);

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int m_selCategory = -1, m_selSub = -1;
    int m_width = 0, m_rowHeight = 0, m_subRowHeight = 0, m_fontHeight = 12;
    int m_hoverCategory = 0, m_hoverSub = 0;
    uint32_t m_colours[4] = {};
    uint8_t m_flag = 0;
    std::map<int, Category> m_categories;
    UIAchScrollBar* m_subBar = nullptr;
    int m_firstSubRow = 0;
    uint8_t m_subScroll = 0;
    int m_subBarX = 13;
    int m_visibleSubRows = 3;

  private:
    /// Open sub-rows of the selected category (at most the visible count).
    int OpenSubRows() const;
};

class UIAchUpperWnd : public UIWindow {
  public:
    void SetTabProgress(int completed, int total);
    void SetLevelExp(int experience, int needed);

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    std::string m_caption;
    int m_exp = 0, m_expNeeded = 0;
    int m_completed = 0, m_total = 0;
    UICustomGageBar* m_expGage = nullptr;
    UICustomGageBar* m_tabGage = nullptr;
    UIRadioBtn* m_filterBtns[2] = {};
    int m_filter = 0;
};

class UIAchSummaryWnd : public UIWindow {
  public:
    void Refresh();

    void SetShow(int flag) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int m_gageCount = 7;
    std::vector<UICustomGageBar*> m_gages;
    std::vector<std::pair<int, CAchieveInfo>> m_recent;
    /// Left (x 62): the latest achievement; right (x 378): the one before it.
    UITextButton* m_titleBtns[2] = {};
};

class UIAchievementWnd : public UIFrameWnd {
  public:
    void SelectTab(int category, int sub);
    void ShowAchievement(int id);

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIAchUpperWnd* m_upper = nullptr;
    UIAchTab* m_tab = nullptr;
    UIAchListWnd* m_list = nullptr;
    UIAchViewWnd* m_view = nullptr;
    UIAchSummaryWnd* m_summary = nullptr;
    int m_category = 0, m_sub = -1;
    std::map<int, CAchieveInfo> m_tabMap;

  private:
    void Refresh();
};
