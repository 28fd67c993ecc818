/*
 * Shows one page of a global log list in a grid of text controls that are created once and then
 * reused. A tab change, a page turn or a clear message goes through ClearRows, which blanks the
 * texts and marks the rows due; the next OnDraw then has FillRows copy the entries of the current
 * tab and page. Between draws the window keeps only the copied texts and the action codes that
 * choose the icons, so it holds no pointers into the lists. The lists are shared globals, and the
 * destructor empties them.
 */
#include "ui/windows/dialogs/UIGuild_Storage_Log.h"

#include "data/tables/MsgString.h"
#include "res/BitmapRes.h"
#include "state/GuildStorageLog.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITabControl.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/SystemWndShared.h"

#include <cstdio>

namespace {

// Row k starts at y 60 + 15 * k, so the tenth sits at 195 and ends above the page line at 228. The
// text controls and the icons both use these two values, which keeps them aligned.
constexpr int kRowTop = 60, kRowStep = 15;
constexpr uint32_t kCurrentTab = 0xC89623;

struct Column {
    int x, w;
};
// Left edge and width of the name, amount, character and date columns; the order must match the
// texts array in FillRows. The icon is drawn at x 6, left of the first column.
constexpr Column kColumns[4] = {{50, 100}, {150, 20}, {190, 80}, {280, 130}};

} // namespace

UIGuild_Storage_Log::~UIGuild_Storage_Log() { ClearGuildStorageLog(); }

// An index other than 1 or 2 falls back to the full log, so the reference is valid for whatever
// tab number a message brings.
const std::vector<GuildStorageLogEntry>& UIGuild_Storage_Log::TabList(int tab) {
    return tab == 1 ? g_guildStorageDeposits : tab == 2 ? g_guildStorageWithdrawals : g_guildStorageLog;
}

// Rounds up: 20 entries give 29 / 10 = 2 pages, 21 give 30 / 10 = 3, and an empty list gives 0.
int UIGuild_Storage_Log::PageCount(int tab) {
    return static_cast<int>((TabList(tab).size() + kRows - 1) / kRows);
}

void UIGuild_Storage_Log::OnCreate(int, int) {
    for (int k = 0; k < kRows; ++k)
        for (int c = 0; c < 4; ++c) {
            auto* text = new UIStaticText();
            text->Create(kColumns[c].w, 15);
            text->Move(kColumns[c].x, kRowTop + kRowStep * k);
            text->SetText("");
            AddChild(text);
            m_rowTexts[static_cast<size_t>(k)][static_cast<size_t>(c)] = text;
        }
    const std::string folder = "basic_interface\\";
    const struct {
        int id, x, y;
        const char* name;
    } buttons[] = {
        {kPrevId, 160, 229, "stickon"}, {kNextId, 215, 229, "stickoff"}, {kCloseId, 350, 225, "btn_close"}};
    for (const auto& b : buttons) {
        const std::string base = folder + b.name;
        syswnd::AddButton(this, b.id, b.x, b.y, syswnd::Ui((base + ".bmp").c_str()),
                          syswnd::Ui((base + "_a.bmp").c_str()), syswnd::Ui((base + "_b.bmp").c_str()));
    }
    m_tabs = new UITabControl();
    m_tabs->Setup(1, 20, 50, true, false, false, 0, 0, 0, 0, 0, 0);
    m_tabs->Move(0, 17);
    // These captions must stay in the order TabList expects: all, deposits, withdrawals.
    for (int msg : {2544, 2545, 2546})
        m_tabs->AddTab(GetMsgString(msg));
    AddChild(m_tabs);
}

// An empty deposit or withdrawal tab counts as one page and reads "01 / 01"; the full log shows
// its real count, so it reads "01 / 00" when empty.
std::string UIGuild_Storage_Log::PageText() const {
    const int count = PageCount(m_tab);
    char text[32];
    if (m_tab != 0 && count == 0)
        std::snprintf(text, sizeof text, "%02d / 01", m_page);
    else
        std::snprintf(text, sizeof text, "%02d / %02d", m_page, count);
    return text;
}

// Blanks all the rows because FillRows writes only those that have an entry; a short last page
// would otherwise keep texts of the page before it. The refill itself waits for the draw that
// Invalidate asks for.
void UIGuild_Storage_Log::ClearRows() {
    for (auto& row : m_rowTexts)
        for (UIStaticText* text : row)
            text->SetText("");
    m_rowActions.clear();
    m_rowsDue = true;
    Invalidate();
}

void UIGuild_Storage_Log::FillRows() {
    // The rows are those of the current page of the list as it is now: a list emptied under
    // the open window shows none.
    const std::vector<GuildStorageLogEntry>& list = TabList(m_tab);
    // Pages count from 1: page 3 starts at index 20, and with 23 entries the loop ends after three
    // rows.
    const size_t first = static_cast<size_t>(kRows) * static_cast<size_t>(m_page - 1);
    for (int k = 0; k < kRows && first + static_cast<size_t>(k) < list.size(); ++k) {
        const GuildStorageLogEntry& e = list[first + static_cast<size_t>(k)];
        // Grows in step with the rows, so index k is also the row on screen. FillRows only
        // appends, which is why the vector must be empty before it runs.
        m_rowActions.push_back(e.action);
        const std::string texts[4] = {e.itemName, std::to_string(e.amount), e.charName, e.dateText};
        for (int c = 0; c < 4; ++c) {
            UIStaticText* text = m_rowTexts[static_cast<size_t>(k)][static_cast<size_t>(c)];
            text->SetTextFit(texts[c].c_str());
            // Both branches set the colour since the controls are reused: a row left red by a
            // marked entry would stay red for the next one.
            if (e.marked)
                text->SetColor(255, 0, 0);
            else
                text->SetColor(0, 0, 0);
        }
    }
    m_rowsDue = false;
}

void UIGuild_Storage_Log::OnDraw() {
    DrawTitleBar(0, GetMsgString(2547), 0);
    DrawBackground(17, 0, "");
    DrawButtonBar(2, 0, 1);
    if (m_tabs) {
        // Resets each fill before colouring the current one, so the tab selected earlier loses its
        // highlight.
        for (uint32_t& fill : m_tabs->m_fills)
            fill = 0xFFFFFFFF;
        if (m_tab >= 0 && static_cast<size_t>(m_tab) < m_tabs->m_fills.size())
            m_tabs->m_fills[static_cast<size_t>(m_tab)] = kCurrentTab;
        m_tabs->Invalidate();
    }
    TextOut(234, 23, GetMsgString(2548), 0, 0, 11, 0x0000FF);
    const std::pair<int, int> headers[] = {{2542, 6}, {2538, 70}, {2539, 150}, {2540, 200}, {2541, 320}};
    for (const auto& [msg, x] : headers)
        TextOut(x, 47, GetMsgString(msg), 0, 0, 12, 0);
    TextOut(175, 228, PageText().c_str(), 0, 0, 12, 0);
    // Filling here means that several clears between two draws cost a single refill.
    if (m_rowsDue) {
        m_rowActions.clear();
        FillRows();
    }
    for (size_t k = 0; k < m_rowActions.size(); ++k) {
        // Action 1 gets the "in" icon and any other value the "out" icon.
        const std::string name =
            syswnd::Ui(m_rowActions[k] == 1 ? "basic_interface\\in.bmp" : "basic_interface\\out.bmp");
        if (CBitmapRes* icon = GetBitmapRes(ResolveUiPath(name.c_str()).c_str()))
            DrawBitmap(6, kRowTop + kRowStep * static_cast<int>(k), icon, true);
    }
}

intptr_t UIGuild_Storage_Log::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    switch (msg) {
    case kMsgClearRows:
        ClearRows();
        return 0;
    case kMsgTab:
        // The new tab may have fewer pages than the old one, so paging restarts at 1.
        m_tab = static_cast<int>(a);
        m_page = 1;
        ClearRows();
        return 0;
    case kMsgControl:
        if (a == kCloseId) {
            // Deleting the window also discards the log through the destructor; no member is
            // touched after this call.
            g_windowMgr.DeleteWindow(kWndGuild_Storage_Log);
        } else if (a == kNextId && m_page < PageCount(m_tab)) {
            ++m_page;
            ClearRows();
        } else if (a == kPrevId && m_page > 1) {
            --m_page;
            ClearRows();
        }
        return 0;
    default:
        // Enter and Escape are no buttons of this window.
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}
