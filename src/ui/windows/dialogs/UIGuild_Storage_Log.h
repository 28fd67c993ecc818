#pragma once
/// The guild storage's log: who put which item in or took it out, and when, in three tabs (all,
/// deposits, withdrawals) of ten rows a page. Closing it discards the log.
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <vector>

struct GuildStorageLogEntry;
class UIStaticText;
class UITabControl;

class UIGuild_Storage_Log : public UIFrameWnd {
  public:
    static constexpr int kRows = 10;
    enum : int { kCloseId = 161, kNextId = 195, kPrevId = 223 };

    ~UIGuild_Storage_Log() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The list of a tab (0 all, 1 deposits, 2 withdrawals); its size is read whenever it is
    /// needed, as the lists may be emptied while the window is open.
    static const std::vector<GuildStorageLogEntry>& TabList(int tab);
    static int PageCount(int tab);
    /// "page / count" as drawn under the rows.
    std::string PageText() const;

    /// Item name, amount, character name and date of each row.
    std::array<std::array<UIStaticText*, 4>, kRows> m_rowTexts{};
    UITabControl* m_tabs = nullptr;
    int m_tab = 0;
    int m_page = 1;
    /// The action of each row shown, for its icon; refilled at the next draw when empty.
    std::vector<int> m_rowActions;
    bool m_rowsDue = true;

  private:
    void ClearRows();
    void FillRows();
};
