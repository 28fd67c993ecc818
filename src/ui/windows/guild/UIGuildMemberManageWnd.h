#pragma once
/// Page 1 of the guild window (id 61): the members five rows at a time with the heads of those
/// online, sorting by column, the master's position changes and the member menu.
#include "ui/windows/guild/UIGuildWnd.h"

#include <list>
#include <map>
#include <utility>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIScrollBar;
class UIStaticText;

class UIGuildMemberManageWnd : public UIGuildWnd {
  public:
    static constexpr int kPositionButton = 250;
    /// Column widths and the x where each starts.
    static constexpr int kColumnWidth[6] = {98, 65, 53, 39, 39, 76};
    static constexpr int kColumnStart[6] = {6, 105, 171, 225, 265, 305};
    enum : int {
        kCmdParty = 5,
        kCmdExpel = 16,
        kCmdLeave = 17,
        kCmdWhisper = 20,
        kCmdMail = 58,
        kCmdMaster = 59
    };

    UIGuildMemberManageWnd();
    int GetPageIndex() override { return 1; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnDrawDirect() override;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void PlaceOkButton();
    bool GetMemberAt(int index, CGuildMemberInfo& out) const;
    void UpdateScrollRange();
    /// Draws a member in a row; false when the member is above the visible rows or past them.
    bool DrawMemberRow(CGuildMemberInfo& record, int& counter, int row);
    void Sort(int column);
    void ResortByPosition();
    int RowHeight() const { return 36 + m_extraRowHeight; }

    UIStaticText* m_hiddenText[6] = {};
    UIStaticText* m_nameText[6] = {};
    UIStaticText* m_positionText[6] = {};
    UIStaticText* m_jobText[6] = {};
    UIBitmapButton* m_positionButton[6] = {};
    UIBitmapButton* m_okButton = nullptr;
    std::vector<MenuEntry> m_menu;
    guildwnd::ListPaging m_paging;
    int m_extraRowHeight = 0;
    std::list<CGuildMemberInfo> m_members;
    std::map<int, GuildMemberPositionChange> m_pendingPositions;
    int m_sortColumn = -1;
    /// The online members whose heads the last drawing showed, with their rows' tops. A head is a
    /// screen quad over the page's bitmap: it is queued on every frame, the bitmap drawn only when
    /// the page changes.
    std::vector<std::pair<CGuildMemberInfo, int>> m_heads;
    std::map<int, int> m_sortDirection;
    UICheckBox* m_onlineFirstBox = nullptr;

  private:
    int MemberCount() const { return static_cast<int>(m_members.size()); }
    int HitRow(int x, int y) const;
    void MakePositionButton(int row, int y);
    void OpenPositionList(UIWindow* sender);
    void ChoosePosition(int position);
    void OpenMemberMenu();
    void DoMenuCommand(int index);
    void DrawHead(const CGuildMemberInfo& m, int top, bool* drawn);
};
