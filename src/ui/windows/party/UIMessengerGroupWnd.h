#pragma once
/// The messenger (window 34): the friend list and the party on two tabs, in a normal and a compact
/// size, resized by a grip and scrolled; its buttons and menus act on the selected row, and a
/// party member dragged out of it opens a compact party panel where it is dropped.
#include "state/StateTypes.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/party/PartyShared.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIPcGage;
class UIRadioBtn;
class UIResizer;
class UIScrollBar;
class UIStaticText;
struct UIRectInfo;

/// A row's job icon: clicks on it act as clicks on its row of the messenger; greyed for an
/// offline member.
class UIJobIconButton : public UIBitmapButton {
  public:
    ~UIJobIconButton() override = default;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;

    int m_greyed = 0;
};

/// The row that follows the mouse while a party member is dragged out of the messenger.
class UIDragMiniPartyWnd : public UIFrameWnd {
  public:
    explicit UIDragMiniPartyWnd(const CPartyMemberInfo& member) : m_member(member) {}
    ~UIDragMiniPartyWnd() override = default;
    void OnCreate(int cx, int cy) override;
    /// Follows the mouse, held by the grab offset.
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnUp(int x, int y) override;
    /// The member's character is not on the map: no gauge.
    void RemoveGauge();

    CPartyMemberInfo m_member;
    UIPcGage* m_gauge = nullptr;
    int m_sourceRow = 0;
    int m_grabX = 0, m_grabY = 0;
    int m_layoutIndex = 0;
};

class UIMessengerGroupWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 34;
    static constexpr int kMaxRows = 40;
    static constexpr int kFriendRowHeight = 23;
    enum Tab : int { kFriendTab = 0, kPartyTab = 1 };

    ~UIMessengerGroupWnd() override;
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// A copy of the record at a list position, or an empty record past the end.
    CPartyMemberInfo GetRow(int position) const;
    /// The record of the row under a window point; selects it (-1 and an empty record for none).
    CPartyMemberInfo HitTestRow(int x, int y);
    void UpdateScroll();
    void PlaceHpGauges();
    /// The end of a member drag at a screen point: a panel for the member where it was dropped.
    void DropPartyMember(int x, int y, int sourceRow);
    void OpenMiniPartyWnd(int slot, const CPartyMemberInfo& member);

    UIRectInfo* m_layout = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    std::array<UIRadioBtn*, 2> m_tabButtons{};
    UIBitmapButton* m_closeButton = nullptr;
    std::array<UIBitmapButton*, 10> m_bottomButtons{};
    UIResizer* m_resizer = nullptr;
    UIStaticText* m_title = nullptr;
    std::vector<CPartyMemberInfo> m_members;
    int m_memberCount = 0;
    std::vector<MenuEntry> m_menuEntries;
    int m_isScrolling = 0;
    int m_firstRow = 0;
    int m_visibleRows = 5;
    int m_selectedRow = -1;
    int m_rowHeight = 23;
    std::array<UIPcGage*, kMaxRows> m_gauges{};
    std::array<UIJobIconButton*, kMaxRows> m_jobIcons{};
    int m_compact = 0;
    UIBitmapButton* m_miniButton = nullptr;
    UIBitmapButton* m_restoreButton = nullptr;
    int m_currentTab = kPartyTab;

  private:
    const partyui::RowLayout& Layout() const { return partyui::kRowLayouts[m_compact ? 1 : 0]; }
    void Relayout(int width, int height);
    void RebuildList();
    void SetTitle();
    void ChangeTab(UIWindow* sender, int value);
    void SetSize(bool compact);
    intptr_t Scroll(int newFirst);
    void OnHpChange(int accountId, int hp, int maxHp, intptr_t* result);
    void OnControl(UIWindow* sender, int id);
    void OpenRowMenu();
    void OnMenuChoice(int line);
    void PlaceSideWindow();
    UIWindow* SideWindow() const;
    void FadeSideWindow(int alpha);
    void DrawPartyRow(const CPartyMemberInfo& m, int position, int y);
    void DrawFriendRow(int position, int y);
    void PlacePartyButtons();
    /// The name text of a party row: with the map while online.
    std::string PartyRowText(const CPartyMemberInfo& m) const;
};
