#pragma once
/// Page 2 of the guild window (id 62): the positions eleven rows at a time with their rights and
/// shares; the master edits them in place and sends the edits with OK.
#include "ui/windows/guild/UIGuildWnd.h"

#include <list>
#include <map>

class UIBitmapButton;
class UICheckBox;
class UIEditCtrlVarId;
class UIStaticText;

class UIGuildPositionManageWnd : public UIGuildWnd {
  public:
    static constexpr int kTitleEdit = 252, kShareEdit = 253;
    static constexpr int kRows = 11;
    static constexpr int kMaxShare = 50;

    UIGuildPositionManageWnd();
    int GetPageIndex() override { return 2; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void Invalidate() override;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void PlaceOkButton();
    CGuildPositionInfo GetPositionAt(int index, bool* found) const;
    void UpdateScrollRange();

    UICheckBox* m_joinRightBox[kRows] = {};
    UICheckBox* m_punishRightBox[kRows] = {};
    UICheckBox* m_storageRightBox[kRows] = {};
    UIEditCtrlVarId* m_shareEdit[kRows] = {};
    UIEditCtrlVarId* m_titleEdit[kRows] = {};
    UIStaticText* m_shareText[kRows] = {};
    UIStaticText* m_titleText[kRows] = {};
    UIBitmapButton* m_okButton = nullptr;
    guildwnd::ListPaging m_paging;
    std::list<CGuildPositionInfo> m_positions;
    std::map<int, CGuildPositionInfo> m_pendingPositions;
    /// Set while the page takes the keyboard focus from one of its edits.
    bool m_takingFocus = false;

  private:
    int Count() const { return static_cast<int>(m_positions.size()); }
    int RowAt(int x, int y) const;
    /// Row r's record with one edit applied, stored among the pending edits.
    template <class Edit> void EditRow(int row, Edit edit);
    void OnCheck(UIWindow* sender, int state);
    void OnTitle(UIWindow* sender);
    void OnShare(UIWindow* sender);
};
