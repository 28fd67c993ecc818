#pragma once
/// The guild window: one framed window shown as seven pages, one class per page, all built on
/// `UIGuildWnd` (tabs, the saved place and page, the frame). Also what several pages share: the
/// paging of a list of rows, the job names some services show, the nameless-member tag, the
/// member sort and the pop-up menu.
#include "state/GuildInfo.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/menu/UIMenuWnd.h"

#include <list>
#include <string>
#include <vector>

class UIScrollBar;
class UIStaticText;
struct UIRectInfo;

namespace guildwnd {

/// The guild window's size, which a saved record must have to be used.
constexpr int kWidth = 400, kHeight = 317;

/// A packed 0x00BBGGRR colour of the colour chip's cell.
uint32_t Chip(int column, int row);
/// The message text of an id.
const char* Msg(int id);
/// Sends a game-mode message when the game mode runs.
intptr_t ToMode(int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0);
/// A chat line in red.
void RedChatLine(const std::string& text);

/// The paging of a list of one entry per row that pages 61 to 64 and 66 share.
struct ListPaging {
    int scrollPos = 0;
    int selected = -1;
    int columns = 1;
    int visibleRows = 0;
    int scrollable = 0;
    UIScrollBar* bar = nullptr;

    /// The scroll range for `count` entries; clamps the position.
    void UpdateScrollRange(int count);
    /// Messages 7, 9 and 10 of the scroll bar; the change applied (new - old position).
    int Scroll(int msg, int delta, int count);
    /// The message 7 delta a wheel turn asks for; 0 when the list does not scroll.
    int WheelDelta(int delta) const;
    /// The absolute entry index in a visible row, -1 when the row shows none.
    int EntryAtRow(int row, int count) const;
};

} // namespace guildwnd

/// The frame every guild page shares.
class UIGuildWnd : public UIFrameWnd {
  public:
    /// The page index of the page's class (0 to 6).
    virtual int GetPageIndex() = 0;
    void OnCreate(int cx, int cy) override = 0;

    /// The six tab labels and the close button, once; asks for the rights word while unknown.
    void CreateTabs();
    void DrawTabs(int active);
    /// The job's name as some services show it by sex.
    static std::string GetJobDisplayName(int job, int sex);
    /// The name without the "<NAMELESS>" tag and what follows it.
    static std::string StripNamelessTag(const std::string& name);
    /// Whether a saved record can be used at the current screen size.
    static bool IsUsableLayout(const UIRectInfo& r);
    /// Whether the rights word lets the player open a page through its tab.
    static bool MayOpenPage(int page);

    void StoreInfo() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIRectInfo* m_layout = nullptr;
    UIStaticText* m_tabText[6] = {};

  protected:
    /// An empty text of width w and height 15 at (x, y), a row cell of the page's lists.
    UIStaticText* AddRowText(int w, int x, int y);
    /// Stores a hit test's entry as the selected one; redraws when it changed.
    void SelectEntry(guildwnd::ListPaging& paging, int hit);
    /// A wheel turn as rows of the page's scroll bar.
    void WheelRows(guildwnd::ListPaging& paging, int delta);
    /// Messages 7, 9 and 10 over a list of `count` entries: the change applied; redraws when moved.
    intptr_t ScrollRows(guildwnd::ListPaging& paging, int msg, intptr_t delta, int count);
};

/// Sorts members by a column (0 name, 1 position, 2 job name, 3 level, 4 share, 5 contribution)
/// and direction (1 ascending, 2 descending), stably; names and job names compare as UTF-16, and
/// their descending orders put equal members in the reverse of their previous order.
void SortGuildMembers(std::list<CGuildMemberInfo>& members, int column, int direction);
/// Online members first, keeping the order within each group.
void SortGuildMembersOnlineFirst(std::list<CGuildMemberInfo>& members);
