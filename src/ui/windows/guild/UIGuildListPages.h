#pragma once
/// Three simpler pages of the guild window: the expelled members (id 64), the notice the master
/// edits (id 65) and the list of guilds (id 66, shown without a tab).
#include "ui/windows/guild/UIGuildWnd.h"

class UIBitmapButton;
class UIEditCtrl3;
class UIEditCtrlVarId;
class UIStaticText;

/// What the two list pages share: their rows paged over one list of the guild record, the row a
/// press selects, the wheel, the scroll bar's messages and the close button.
class UIGuildListPage : public UIGuildWnd {
  public:
    explicit UIGuildListPage(int rows);
    void OnLBtnDown(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    void UpdateScrollRange();

    guildwnd::ListPaging m_paging;

  protected:
    /// The number of entries in the page's list.
    virtual int EntryCount() const = 0;
    /// draw(entry, row, y) for each entry shown, at most `rows` from the scroll position on, the
    /// selected one over its bar.
    template <class List, class Draw> void DrawShownRows(const List& list, int rows, Draw draw);
};

class UIGuildBanishedMemberWnd : public UIGuildListPage {
  public:
    static constexpr int kRows = 11;
    UIGuildBanishedMemberWnd() : UIGuildListPage(kRows) {}
    int GetPageIndex() override { return 4; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIStaticText* m_nameText[kRows] = {};
    UIStaticText* m_reasonText[kRows] = {};

  protected:
    int EntryCount() const override;
};

class UIGuildNoticeWnd : public UIGuildWnd {
  public:
    static constexpr int kSubject = 258, kSend = 254;
    static constexpr int kMaxBody = 119;
    int GetPageIndex() override { return 5; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIEditCtrlVarId* m_subjectEdit = nullptr;
    UIEditCtrl3* m_bodyEdit = nullptr;
    UIBitmapButton* m_sendButton = nullptr;

  private:
    void Send();
};

class UIGuildTotalInfoWnd : public UIGuildListPage {
  public:
    static constexpr int kRows = 12;
    UIGuildTotalInfoWnd() : UIGuildListPage(kRows) {}
    int GetPageIndex() override { return 6; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIStaticText* m_nameText[kRows] = {};

  protected:
    int EntryCount() const override;
};
