#pragma once
/// The quest window (window 321): the player's active quests, the recommended quests and the
/// inactive quests in three tabs of nine rows, each row with a switch for the quest and, for
/// the player's own quests, a switch for the on-screen quest display; a click on a row shows the
/// quest in the detail window beside it.
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <vector>

class UITab;
class UIStaticBitmap;
class UIBitmapButton;

/// Asks the map server to switch a quest on or off.
void SendQuestActiveFlag(uint32_t questId, bool active);

/// Set at program start; cleared the first time the recommended tab opens, after the recommended
/// quests' titles and summaries were fitted to the rows.
extern bool g_recommendedTextsUnfitted;

class UIRenewQuestScrollBar : public UIScrollBar {
  public:
    UIRenewQuestScrollBar() {
        m_arrowSize = 3;
        m_thickness = 7;
    }
    void OnDraw() override;
};

/// A row's check box, told apart from the other box of its row (same control id) by its kind.
class UIRenewQuestCheckBox : public UICheckBox {
  public:
    enum Kind { kView = 0, kLock = 1 };
    explicit UIRenewQuestCheckBox(int kind) : m_kind(kind) {}
    int m_kind;
};

class UIRenewQuestWnd : public UIFrameWnd {
  public:
    static constexpr int kRows = 9;
    enum Tab { kActiveTab = 0, kRecommendedTab = 1, kInactiveTab = 2 };

    ~UIRenewQuestWnd() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// kind 0 all lists, 1 the ongoing ones, 2 the recommended one; a quest id selects it.
    void RebuildLists(int kind, uint32_t questId);
    void UpdateScroll();
    void UpdateRows();
    /// The list index of the row under a point, or -1.
    int HitTestRow(int x, int y) const;

    UITab* m_tab = nullptr;
    UIRenewQuestScrollBar* m_scrollBar = nullptr;
    UICheckBox* m_displayCheck = nullptr;
    UIRenewQuestCheckBox* m_viewChecks[kRows] = {};
    UIRenewQuestCheckBox* m_lockChecks[kRows] = {};
    UIStaticBitmap* m_icons[kRows] = {};
    int m_curTab = 0;
    int m_first = 0;
    int m_selected = 0;
    uint8_t m_scrollable = 0;
    int m_pressed = 0;
    std::vector<uint32_t> m_lists[3];

  private:
    const std::vector<uint32_t>& CurrentList() const { return m_lists[m_curTab]; }
    /// The quest of the selected row (0 when the list has none there).
    uint32_t SelectedQuest() const;
    void ShowSelectedInDetail();
    void SwitchTab(int tab);
    void OnRowCheck(UIRenewQuestCheckBox* box, int row, int state);
};
