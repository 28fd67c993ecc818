#pragma once
/// The report of players suspected of playing by macro (286): players picked on the map or named
/// by the server are listed and reported one packet each, or an area of cells around a picked
/// cell is reported at once. The list outlives the window for the program run, in the window
/// manager. Beside it, a small label with a listed player's name and job (287).
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CGameActor;
class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;
class UIRadioBtn;
class UIScrollBar;
class UITextButton;
struct UIRectInfo;

class UIMacroReporterWnd : public UIFrameWnd {
  public:
    enum : int {
        kWindowId = 286,
        kClose = 178,
        kDeleteRow = 188,
        kPick = 190,
        kReportType = 192,
        kOk = 322,
        kVisibleRows = 10,
        kMaxRange = 5
    };
    using Target = UIWindowMgrData::MacroReportTarget;

    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Lists a player of the map by its actor id; actors that are missing or no players are not.
    virtual void SetTarget(uint32_t actorId);
    void SetTargetFromActor(CGameActor* actor);
    /// Reports the cells within `range` of (x, y).
    void SendReport(int x, int y, int range);

    int GetPickMode() const { return m_pickMode; }
    int GetReportType() const { return m_reportType; }
    int GetRange() const { return m_range; }

    std::vector<std::pair<UIBitmapButton*, UITextButton*>> m_rows;
    UIScrollBar* m_scroll = nullptr;
    uint8_t m_scrollable = 0;
    int m_firstRow = 0;
    UICheckBox* m_pickBox = nullptr;
    UIBitmapButton* m_ok = nullptr;
    UIRadioBtn* m_radios[2] = {};
    int m_reportType = 0;
    UIEditCtrl* m_rangeEdit = nullptr;
    int m_range = 1;
    UIRectInfo* m_record = nullptr;
    std::vector<Target> m_targets;
    uint8_t m_pickMode = 0;
    std::vector<UIWindow*> m_pendingDeletions;

  private:
    void AddTargetRow(uint32_t actorId, const std::string& name);
    void UpdateScroll();
    void Restore(UIRectInfo* record);
    void ApplyRange();
    void ChooseType(UIWindow* sender, int type);
    void RemoveRow(UIWindow* deleteButton, uint32_t actorId);
    void ReportTargets();
    void ToggleUserInfo(UIWindow* nameButton, uint32_t actorId);
    void Retire(std::pair<UIBitmapButton*, UITextButton*> row);
    /// Moves the first visible row by `delta`; the change made.
    int ScrollBy(int delta);
};

class UIMacroUserInfoWnd : public UIFrameWnd {
  public:
    enum : int { kWindowId = 287, kClose = 178 };
    bool IsInputTransparent() override { return true; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void SetInfo(const std::string& name, int job);

    std::string m_name;
    std::string m_jobName;
};
