#pragma once
/// The party recruitment board (id 169): a search by minimum level, region and map, job group
/// and job; the recruitment store's results five rows at a time with a marker row that fetches
/// the next ten; a whisper to the advertiser of the chosen row; the alarm on new advertisements.
#include "data/tables/PartyBookingJobs.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIComboBoxDefWnd;
class UIEditCtrl;
class UIScrollBar;
class UIStaticText;
class UITextButton;
struct PartyBookingEntry;
struct UIRectInfo;

class UISeekPartyListWnd : public UIFrameWnd {
  public:
    static constexpr int kFirstRowTop = 125, kRowStep = 40, kListTop = 120;

    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The new advertisement passes the last search's level, map and job (criteria of 0 or less
    /// pass everything).
    bool MatchesFilter(const PartyBookingEntry& entry) const;
    /// With the alarm box checked: the alarm sound and its chat line.
    void PlayAlarm();

    /// The result under a point of the window (the hit test of the rows): its index in the store's order, -1
    /// for none.
    int ResultAt(int x, int y) const;

    UIStaticText* m_title = nullptr;
    UIEditCtrl* m_levelEdit = nullptr;
    UIComboBoxDefWnd* m_regionCombo = nullptr;
    UIComboBoxDefWnd* m_mapCombo = nullptr;
    UIComboBoxDefWnd* m_jobGroupCombo = nullptr;
    UIComboBoxDefWnd* m_jobCombo = nullptr;
    UICheckBox* m_alarmCheckBox = nullptr;
    UIBitmapButton* m_findButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UITextButton* m_recruitButton = nullptr;
    UIBitmapButton* m_helpButton = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    PartyBookingRegionTable m_regionTable;
    std::vector<std::string> m_jobLists[kPartyBookingGroupCount];
    int32_t m_regionChoice = 0;
    int32_t m_mapChoice = 0;
    int32_t m_jobGroupChoice = 0;
    int32_t m_jobChoice = 0;
    int32_t m_firstRow = 0;
    int32_t m_selection = -1;
    int32_t m_entriesPerRow = 1;
    int32_t m_visibleRows = 5;
    uint8_t m_scrolling = 0;
    int32_t m_savedHeight = 0;
    uint8_t m_minimised = 0;
    int16_t m_searchedLevel = -5;
    int16_t m_searchedMap = -5;
    int16_t m_searchedJob = -5;
    UIRectInfo* m_layout = nullptr;

  private:
    /// Find (a fresh search) or the marker's continued search.
    void Search(bool continued);
    void OnChoice(UIWindow* combo, int index);
    void OnChat();
    void UpdateScrollBar();
    /// Moves the first row by `delta`; the change after clamping.
    int ScrollBy(int delta);
    void SelectAt(int x, int y);
};
