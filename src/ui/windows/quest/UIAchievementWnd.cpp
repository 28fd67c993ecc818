/*
 * Runs the achievement book: a bar with points, level and filter, a category tab, and either the
 * summary page or the list with the detail page. The children reach one another through the book;
 * a tab or filter change arrives at SelectTab, which refills m_tabMap, lets the list rebuild
 * itself and ends in Refresh. The detail page points into m_tabMap, so a refill has to be followed
 * by a new lookup, which the list's selection message normally brings. Links from other windows
 * come in through ShowAchievement.
 */
#include "ui/windows/quest/UIAchievementWnd.h"

#include "data/tables/MsgString.h"
#include "state/GameStateAchievements.h"
#include "ui/WindowIds.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UITextButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/quest/QuestWndShared.h"
#include "ui/windows/quest/UIAchPages.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

using namespace questwnd;
constexpr int kRadioId = 192;
constexpr int kMsgTitle = 2646, kMsgSummary = 2679, kMsgRecent = 2651, kMsgExpLabel = 3105;
constexpr int kMsgFilterAll = 3106, kMsgFilterOpen = 3107;
constexpr uint32_t kBrown = 0x582708, kAchHeadingColour = 0xA55239, kAchievementPurple = 0x635AA5;

int AchLen(const std::string& s) { return static_cast<int>(s.size()); }

// The pattern must take exactly two ints; 64 bytes are enough for both in the short patterns used
// here.
std::string Counts(const char* pattern, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

CAchievementMgr* Mgr() { return CAchievementMgr::GetInstance(); }

/// A gauge of the summary and detail pages' colours.
UICustomGageBar* PageGage(UIWindow* parent, int w, int h, int x, int y) {
    auto* g = new UICustomGageBar();
    g->Create(w, h);
    g->Move(x, y);
    g->SetColors(0xC78A71, 0xFFFFFF, 0xFFFFFF, 0xDAA896);
    g->SetValue(0, 100);
    parent->AddChild(g);
    return g;
}

} // namespace

const std::vector<SAchCategoryRow>& AchievementCategoryTable() {
    // A row's position must equal its category number: the summary page indexes the table by
    // category, and the tab turns a click's row into a category key. A sub-category has no number
    // of its own here; OnCreate gives it its index in the list, so reordering changes which tab a
    // name belongs to.
    static const std::vector<SAchCategoryRow> table = {
        {0, 2656, {}},
        {1, 2657, {2658, 2659, 2660}},
        {2, 2661, {2662, 2663, 2664, 2665, 2666, 2667}},
        {3, 2668, {2669, 2670}},
        {4, 2671, {2672, 2673}},
        {5, 2674, {2675, 2676, 2677}},
        {6, 2678, {}},
    };
    return table;
}

// ---------------------------------------------------------------- UIAchTab

void UIAchTab::Setup(int width, int rowHeight, int subRowHeight, int flag, uint32_t colour1, uint32_t colour2,
                     uint32_t colour3, uint32_t colour4) {
    static constexpr uint32_t kDefaults[4] = {0x9C1810, 0x9C6B5A, 0x9B6A59, 0x9B6A59};
    const uint32_t given[4] = {colour1, colour2, colour3, colour4};
    // Zero stands for the default, so pure black cannot be asked for. OnCreate passes four zeros
    // and gets the defaults.
    for (int i = 0; i < 4; ++i)
        m_colours[i] = given[i] != 0 ? given[i] : kDefaults[i];
    m_width = width;
    m_rowHeight = rowHeight;
    m_subRowHeight = subRowHeight;
    m_flag = static_cast<uint8_t>(flag);
    m_selCategory = 0;
    m_selSub = -1;
    Create(width, rowHeight);
    m_subBar = new UIAchScrollBar();
    m_subBar->Create(m_subBarX, 0, 1, m_visibleSubRows * subRowHeight);
    AddChild(m_subBar);
}

void UIAchTab::AddCategory(int category, const std::string& name) { m_categories[category].name = name; }

void UIAchTab::AddSubCategory(int category, int sub, const std::string& name) {
    // Creates the category with an empty name if it is not there yet, so the order of the two Add
    // calls does not matter.
    m_categories[category].subs[sub] = name;
}

// Rows the fold-out takes on screen, used by drawing and hit testing alike; zero when the selected
// category is unknown or has no sub-categories.
int UIAchTab::OpenSubRows() const {
    auto it = m_categories.find(m_selCategory);
    return it == m_categories.end() ? 0
                                    : std::min(static_cast<int>(it->second.subs.size()), m_visibleSubRows);
}

// Counts the sub-categories of all categories, not just the open one, so folding needs no resize.
// The table's 7 categories and 16 sub-categories at 40 and 26 pixels give 280 + 416 + 1 = 697.
void UIAchTab::UpdateHeight() {
    int subs = 0;
    for (const auto& [k, c] : m_categories)
        subs += static_cast<int>(c.subs.size());
    Resize(m_width, static_cast<int>(m_categories.size()) * m_rowHeight + subs * m_subRowHeight + 1);
}

// A sub of -1 means the category itself; an unknown category or sub gives an empty string.
std::string UIAchTab::GetTabName(int category, int sub) const {
    auto it = m_categories.find(category);
    if (it == m_categories.end())
        return "";
    if (sub == -1)
        return it->second.name;
    auto s = it->second.subs.find(sub);
    return s == it->second.subs.end() ? "" : s->second;
}

// Turns a point into a category and a sub, -1 for a category's own row, and leaves both outputs
// alone when it returns false. With rows of 40 and 26 pixels, category 2 selected and three
// sub-rows open, the fold-out covers 120 to 197. There y = 150 is sub-row 1 plus m_firstSubRow,
// while y = 210 loses 78 pixels, becomes 132 and hits category 3.
bool UIAchTab::FindRow(int x, int y, int* category, int* sub) const {
    if (x < 0 || x > m_width || y < 0)
        return false;
    const int top = m_rowHeight * (m_selCategory + 1);
    const int n = OpenSubRows();
    // The first sub-row's top line belongs to it, not to the category two rows up.
    if (top <= y && y < top + m_subRowHeight * n) {
        auto it = m_categories.find(m_selCategory);
        const int position = (y - top) / m_subRowHeight + m_firstSubRow;
        if (it == m_categories.end() || position < 0 || position >= static_cast<int>(it->second.subs.size()))
            return false;
        *category = m_selCategory;
        *sub = std::next(it->second.subs.begin(), position)->first;
        return true;
    }
    if (y >= top)
        y -= m_subRowHeight * n;
    // Below the last category there is no row: the rest of the window expects a category.
    const int k = y / m_rowHeight;
    // The row number is used as the key, which works while categories are numbered from 0 without
    // gaps.
    if (m_categories.find(k) == m_categories.end())
        return false;
    *category = k;
    *sub = -1;
    return true;
}

void UIAchTab::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (CBitmapRes* bg = AchBitmap("bg_tab.bmp"))
        DrawBitmap(0, 0, bg, false);
    for (const auto& [k, c] : m_categories)
        DrawCategory(k);
}

void UIAchTab::DrawCategory(int k) {
    auto it = m_categories.find(k);
    if (it == m_categories.end())
        return;
    const Category& c = it->second;
    const int n = OpenSubRows();
    // The reverse of FindRow's shift: with category 2 selected and three sub-rows of 26 pixels
    // open, category 3 is drawn at 120 + 78 = 198.
    const int y = m_rowHeight * k + (k > m_selCategory ? m_subRowHeight * n : 0);
    const int nameY = y + (m_rowHeight - GetTextHeight(c.name.c_str(), 0, 0, m_fontHeight, 1)) / 2;
    if (k != m_selCategory) {
        if (CBitmapRes* b = AchBitmap(k == m_hoverCategory ? "tab_over.bmp" : "tab_out.bmp"))
            DrawBitmap(0, y, b, false);
        TextOut(11, nameY, c.name.c_str(), AchLen(c.name), 0, m_fontHeight, m_colours[1], 1);
        return;
    }
    if (CBitmapRes* b = AchBitmap("tab_press.bmp"))
        DrawBitmap(0, y, b, false);
    TextOut(11, nameY, c.name.c_str(), AchLen(c.name), 0, m_fontHeight, m_colours[0], 1);
    int r = 0, position = 0;
    for (const auto& [sub, name] : c.subs) {
        // Position counts in map order, as FindRow does, so the row drawn is the row a click
        // picks.
        if (position++ < m_firstSubRow)
            continue;
        if (r >= m_visibleSubRows)
            break;
        const int top = m_rowHeight * (k + 1) + m_subRowHeight * r;
        const bool selected = sub == m_selSub;
        if (selected) {
            if (CBitmapRes* b = AchBitmap("tab_sub_press.bmp"))
                DrawBitmap(0, top, b, false);
            if (CBitmapRes* b = AchBitmap("tab_subarrow.bmp"))
                DrawBitmap(12, top + 7, b, true);
        } else if (CBitmapRes* b = AchBitmap(k == m_hoverCategory && sub == m_hoverSub ? "tab_sub_over.bmp"
                                                                                       : "tab_sub_out.bmp")) {
            DrawBitmap(0, top, b, false);
        }
        const int textY = top + (m_subRowHeight - GetTextHeight(name.c_str(), 0, 0, m_fontHeight, 0)) / 2;
        // Colour 2 is for the selected sub-row and 3 for the others; 0 and 1 do the same for
        // categories.
        TextOut(26, textY, name.c_str(), AchLen(name), 0, m_fontHeight, m_colours[selected ? 2 : 3], 0);
        ++r;
    }
}

void UIAchTab::OnLBtnDown(int x, int y) {
    int category = 0, sub = -1;
    if (!FindRow(x, y, &category, &sub))
        return;
    m_selCategory = category;
    m_selSub = sub;
    if (m_parent) {
        m_parent->SendMsg(this, kMsgTab, category, sub, 0, 0);
        m_parent->Invalidate();
    }
    // Repeats what SelectTab does when the parent is the book, and covers a tab without a parent.
    UpdateSubScroll();
    Invalidate();
    g_windowMgr.SetCapture(this);
}

void UIAchTab::OnLBtnUp(int, int) {
    if (g_windowMgr.GetCapture() == this)
        g_windowMgr.ReleaseCapture();
}

void UIAchTab::OnMouseMove(int x, int y) {
    if (!FindRow(x, y, &m_hoverCategory, &m_hoverSub))
        m_hoverCategory = m_hoverSub = 0;
    Invalidate();
}

void UIAchTab::OnWheel(int delta) {
    if (m_subScroll)
        SendMsg(this, kMsgScrollBy, delta < 0 ? 1 : -1, 0, 0, 0);
}

intptr_t UIAchTab::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const int old = m_firstSubRow;
    int wanted = old;
    if (!ScrollTarget(msg, a, old, m_visibleSubRows - 1, &wanted))
        return 0;
    if (wanted != old) {
        m_firstSubRow = wanted;
        UpdateSubScroll();
        Invalidate();
    }
    return m_firstSubRow - old;
}

// Fits the fold-out's scroll state to the selected category. It must follow a change of
// m_selCategory, since m_firstSubRow is carried over from the previous one. Six sub-categories
// with four visible would allow 0 to 2; when they fit without scrolling, the value returns to 0.
void UIAchTab::UpdateSubScroll() {
    auto it = m_categories.find(m_selCategory);
    const int c = it == m_categories.end() ? 0 : static_cast<int>(it->second.subs.size());
    const int r = c - m_visibleSubRows;
    if (!m_subBar)
        return;
    if (r <= 0) {
        m_subScroll = 0;
        m_firstSubRow = 0;
        m_subBar->SetRange(0, m_visibleSubRows, c);
    } else {
        m_subScroll = 1;
        m_subBar->SetRange(r, m_visibleSubRows, c);
        m_firstSubRow = std::clamp(m_firstSubRow, 0, r);
        m_subBar->SetPos(m_firstSubRow);
    }
    m_subBar->Move(0, m_rowHeight * (m_selCategory + 1));
    m_subBar->Invalidate();
}

// ---------------------------------------------------------------- UIAchUpperWnd

void UIAchUpperWnd::OnCreate(int, int) {
    m_expGage = new UICustomGageBar();
    m_expGage->Create(84, 10);
    m_expGage->Move(47, 24);
    m_expGage->SetValue(0, 100);
    m_expGage->m_label = GetMsgString(kMsgExpLabel);
    AddChild(m_expGage);
    m_tabGage = new UICustomGageBar();
    m_tabGage->Create(124, 8);
    m_tabGage->Move(613, 29);
    m_tabGage->SetValue(0, 100);
    AddChild(m_tabGage);
    for (int i = 0; i < 2; ++i) {
        auto* radio = new UIRadioBtn();
        radio->Create(12, 12);
        radio->Move(150, i == 0 ? 10 : 25);
        // The button's index is the filter value BuildList receives: 0 for no filtering, 1 for
        // completed ones with a reward still to receive.
        radio->SendMsg(this, kMsgCheck, i == m_filter ? 1 : 0, 0, 0, 0);
        AddChild(radio);
        m_filterBtns[i] = radio;
    }
}

void UIAchUpperWnd::SetTabProgress(int completed, int total) {
    m_completed = completed;
    m_total = total;
    if (m_tabGage)
        m_tabGage->SetValue(completed, total);
}

void UIAchUpperWnd::SetLevelExp(int experience, int needed) {
    m_exp = experience;
    m_expNeeded = needed;
    if (m_expGage)
        m_expGage->SetValue(experience, needed);
}

void UIAchUpperWnd::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (CBitmapRes* bg = AchBitmap("bg_upper.bmp"))
        DrawBitmap(0, 0, bg, false);
    // The caption set by SelectTab is what tells the pages apart. The text is compared, not an id,
    // so no other category may carry the same name as the summary.
    const bool categoryPage = m_caption != GetMsgString(kMsgSummary);
    if (categoryPage) {
        if (CBitmapRes* trophy = AchBitmap("upper_trophy.bmp"))
            DrawBitmap(575, 3, trophy, true);
        TextOut(169, 11, GetMsgString(kMsgFilterAll), 0, 0, 12, 0, 0);
        TextOut(169, 26, GetMsgString(kMsgFilterOpen), 0, 0, 12, 0, 0);
        TextOut(614, 15, m_caption.c_str(), AchLen(m_caption), 0, 11, kBrown, 0);
        const std::string counts = Counts("(%d/%d)", m_completed, m_total);
        TextOutRight(737, 15, counts.c_str(), AchLen(counts), 0, 11, kBrown, 0);
    }
    // The filter buttons and the gauge are child windows with their own drawing, so they are
    // hidden rather than skipped.
    for (UIRadioBtn* radio : m_filterBtns)
        if (radio)
            radio->SetShow(categoryPage);
    if (m_tabGage)
        m_tabGage->SetShow(categoryPage);
    const std::string exp = Counts("%d/%d", m_exp, m_expNeeded);
    TextOutRight(130, 13, exp.c_str(), AchLen(exp), 0, 11, 0, 0);
    const int* counters = g_achievementState.m_achievementCounters;
    const std::string points = std::to_string(counters[CGameStateAchievements::kAchievementPoints]);
    TextOutCentered(353, 6, points.c_str(), 46, 0, 12, kBrown, 1);
    const std::string level = std::to_string(counters[CGameStateAchievements::kAchievementLevel]);
    TextOutCentered(16, 19, level.c_str(), 15, 0, 12, 0x044C58, 1);
}

intptr_t UIAchUpperWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == kMsgControl && a == kRadioId)
        for (int i = 0; i < 2; ++i) {
            UIRadioBtn* radio = m_filterBtns[i];
            if (!radio || radio != sender)
                continue;
            for (int j = 0; j < 2; ++j)
                if (m_filterBtns[j]) {
                    m_filterBtns[j]->SendMsg(this, kMsgCheck, j == i ? 1 : 0, 0, 0, 0);
                    m_filterBtns[j]->Invalidate();
                }
            // Stored before the message goes out, since SelectTab reads m_filter while it rebuilds
            // the list. The pair -1, -1 asks for the current tab again.
            m_filter = i;
            if (m_parent)
                m_parent->SendMsg(this, kMsgTab, -1, -1, 0, 0);
        }
    Invalidate();
    return 0;
}

// ---------------------------------------------------------------- UIAchSummaryWnd

void UIAchSummaryWnd::OnCreate(int, int) {
    for (int i = 0; i < m_gageCount; ++i) {
        const bool wide = i == 0;
        // Gauge 0 spans the page; the others fill two columns, row by row. Gauge 4 has i - 1 = 3,
        // so it lands at x = 43 + 304 = 347 and y = 123 + 50 = 173.
        const int x = wide ? 43 : 43 + 304 * ((i - 1) % 2);
        const int y = wide ? 49 : 123 + 50 * ((i - 1) / 2);
        m_gages.push_back(PageGage(this, wide ? 558 : 254, 10, x, y));
    }
    for (int i = 0; i < 2; ++i) {
        auto* button = new UITextButton();
        button->SetText("", 0x997836, 0, 12, 1, 0);
        button->m_hoverColor = kAchievementPurple;
        // -1 marks a button without an achievement; SendMsg ignores its clicks until Refresh sets
        // an id.
        button->m_id = -1;
        button->Move(i == 0 ? 62 : 378, 325);
        AddChild(button);
        m_titleBtns[i] = button;
    }
}

void UIAchSummaryWnd::Refresh() {
    int earlier = 0, latest = 0;
    g_achievementState.GetLatestAchievements(&earlier, &latest);
    m_recent.clear();
    CAchievementMgr* mgr = Mgr();
    // The earlier one is listed first and takes the right button; the latest the left one.
    const std::pair<int, UITextButton*> order[2] = {{earlier, m_titleBtns[1]}, {latest, m_titleBtns[0]}};
    // An id of 0, or one the manager does not know, leaves its button blank and adds nothing to
    // m_recent, so the vector holds zero to two entries.
    for (const auto& [id, button] : order) {
        CAchieveInfo info;
        const bool known = id != 0 && mgr && mgr->GetAchieveInfo(info, id);
        if (known)
            m_recent.emplace_back(id, info);
        if (!button)
            continue;
        button->m_caption = button->m_shownText = known ? info.title : "";
        button->m_id = known ? id : -1;
        button->ResetSize();
        button->Invalidate();
    }
    // The gauge's index is passed as the category, with -1 for the sub.
    for (int k = 0; k < static_cast<int>(m_gages.size()); ++k)
        m_gages[static_cast<size_t>(k)]->SetValue(mgr ? mgr->GetCompletedCount(k, -1) : 0,
                                                  mgr ? mgr->GetCount(k, -1) : 0);
    Invalidate();
}

void UIAchSummaryWnd::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (CBitmapRes* bg = AchBitmap("bg_summary.bmp"))
        DrawBitmap(0, 0, bg, false);
    TextOut(82, 27, GetMsgString(kMsgSummary), 0, 0, 12, kAchHeadingColour, 1);
    // Reads the numbers from the gauge itself, so text and bar agree. The index must be below
    // m_gages.size().
    auto counts = [this](int k) {
        const UICustomGageBar* g = m_gages[static_cast<size_t>(k)];
        return Counts("%d/%d", g->m_value, g->m_maximum);
    };
    if (!m_gages.empty()) {
        const std::string all = counts(0);
        TextOutRight(600, 28, all.c_str(), AchLen(all), 0, 11, kAchievementPurple, 0);
    }
    const auto& table = AchievementCategoryTable();
    // Column and row follow the gauges' placement in OnCreate: category 4 gives i = 3, the right
    // column, with its heading at 157 above its gauge at 173.
    for (int c = 1; c <= 6 && c < static_cast<int>(m_gages.size()); ++c) {
        const int i = c - 1, y = 50 * (i / 2);
        const bool even = i % 2 == 0;
        TextOut(even ? 82 : 384, 107 + y, GetMsgString(table[static_cast<size_t>(c)].nameMsg), 0, 0, 12,
                kAchHeadingColour, 1);
        const std::string text = counts(c);
        TextOutRight(even ? 296 : 600, 108 + y, text.c_str(), AchLen(text), 0, 11, kAchievementPurple, 0);
    }
    TextOut(9, 292, GetMsgString(kMsgRecent), 0, 0, 12, 0x9C6B5A, 1);
    CAchievementMgr* mgr = Mgr();
    int b = 260;
    // Runs backwards, so the latest comes first and matches the left button. b is the badge's x
    // and the anchor for the rest: the icon is at 18 for 260 and at 334 for 576.
    for (auto it = m_recent.rbegin(); it != m_recent.rend(); ++it, b = 576) {
        const auto& [id, info] = *it;
        if (CBitmapRes* icon = AchBitmap(("icon_" + info.iconName + ".bmp").c_str()))
            DrawBitmap(b - 242, 314, icon, true);
        if (CBitmapRes* badge = AchBitmap("badge_complete.bmp"))
            DrawBitmap(b, 316, badge, true);
        const std::string points = std::to_string(mgr ? mgr->GetScore(id) : info.score);
        TextOut(b + 23, 325, points.c_str(), AchLen(points), 0, 12, kAchHeadingColour, 1);
        const std::string summary = mgr ? mgr->GetSummary(id) : info.summary;
        TextOut(b - 241, 365, summary.c_str(), AchLen(summary), 0, 12, 0xC9977D, 0);
        ACHIEVEMENT_DATA d;
        g_achievementState.FindAchievementData(d, id);
        if (info.HasReward() && d.m_bRewarded == 0)
            if (CBitmapRes* box = AchBitmap("list_rewardbox_not_receive.bmp"))
                DrawBitmap(b + 12, 360, box, true);
        char date[40];
        std::snprintf(date, sizeof date, "%4d.%2d.%2d", d.m_year, d.m_month, d.m_day);
        TextOutOutlined(b - 3, 366, date, 0, kAchievementPurple, 0xFFFFFF, 0, 10, 0);
    }
}

void UIAchSummaryWnd::SetShow(int flag) {
    UIWindow::SetShow(flag);
    // The point (-1, -1) lies outside the button, so a title does not stay in its hover colour
    // when the page is switched.
    for (UITextButton* button : m_titleBtns)
        if (button)
            button->OnMouseMove(-1, -1);
}

intptr_t UIAchSummaryWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    // The sending button carries the achievement id in m_id; a is used when there is no sender.
    const int id = sender ? sender->m_id : static_cast<int>(a);
    if (msg == kMsgLink && id != -1)
        if (auto* book = dynamic_cast<UIAchievementWnd*>(m_parent))
            book->ShowAchievement(id);
    Invalidate();
    return 0;
}

// ---------------------------------------------------------------- UIAchievementWnd

void UIAchievementWnd::OnCreate(int, int) {
    AddCloseButton("", 0);
    m_upper = new UIAchUpperWnd();
    m_upper->Create(m_w, 46);
    m_upper->Move(0, 17);
    AddChild(m_upper);

    m_tab = new UIAchTab();
    m_tab->Setup(102, 40, 26, 0, 0, 0, 0, 0);
    m_tab->Move(0, 63);
    AddChild(m_tab);
    for (const SAchCategoryRow& row : AchievementCategoryTable()) {
        m_tab->AddCategory(row.category, GetMsgString(row.nameMsg));
        for (size_t sub = 0; sub < row.subMsgs.size(); ++sub)
            m_tab->AddSubCategory(row.category, static_cast<int>(sub), GetMsgString(row.subMsgs[sub]));
        m_tab->m_selCategory = 0;
        m_tab->m_selSub = -1;
        m_tab->UpdateHeight();
    }

    // The columns meet: the tab ends at 102, the list at 102 + 320 = 422 and the detail page at
    // 422 + 328 = 750. The summary covers the last two, 648 pixels, from the same corner. Change
    // one width and its neighbours have to move.
    m_list = new UIAchListWnd();
    m_list->Setup(320, 405, UIAchListWnd::kRows);
    m_list->Move(102, 63);
    AddChild(m_list);

    m_view = new UIAchViewWnd();
    m_view->Create(328, 405);
    m_view->Move(422, 63);
    AddChild(m_view);

    m_summary = new UIAchSummaryWnd();
    m_summary->Create(648, 404);
    m_summary->Move(102, 63);
    AddChild(m_summary);

    // Has to come last: SelectTab uses the five children without checking for null.
    SelectTab(0, -1);
}

void UIAchievementWnd::OnDraw() {
    ClearBitmap(0xFFFFFFFF);
    DrawTitleBar(1, GetMsgString(kMsgTitle), 0);
}

void UIAchievementWnd::SelectTab(int category, int sub) {
    const bool summary = category == 0;
    m_view->SetShow(!summary);
    m_list->SetShow(!summary);
    m_summary->SetShow(summary);
    // Stored for Refresh, which counts this tab, and for the -1, -1 message, which selects it
    // again.
    m_category = category;
    m_sub = sub;
    m_tab->m_selCategory = category;
    m_tab->m_selSub = sub;
    // A tab chosen from elsewhere (a linked condition, the tracker) moves the fold-out's bar too.
    m_tab->UpdateSubScroll();
    m_tab->Invalidate();
    m_upper->m_caption = summary ? GetMsgString(kMsgSummary) : m_tab->GetTabName(category, sub);
    m_upper->Invalidate();
    CAchievementMgr* mgr = Mgr();
    // A refill replaces the records the detail page points to. BuildList then reports its first
    // row, and the kMsgSelected case sets a new pointer before the page is refreshed.
    if (mgr && mgr->GetTabAchievements(m_tabMap, category, sub)) {
        m_list->BuildList(&m_tabMap, m_upper->m_filter);
    } else {
        // The map was refilled up to the failure: the detail page must not keep a record of the old one.
        auto it = m_tabMap.find(m_view->m_selectedId);
        m_view->m_selected = it == m_tabMap.end() ? nullptr : &it->second;
        if (!m_view->m_selected)
            m_view->m_selectedId = -1;
    }
    SendMsg(this, kMsgRefresh, 0, 0, 0, 0);
}

void UIAchievementWnd::ShowAchievement(int id) {
    CAchievementMgr* mgr = Mgr();
    int category = 0, sub = -1;
    // An achievement for which no tab is found changes nothing on screen.
    if (!mgr || !mgr->FindTab(id, category, sub))
        return;
    SelectTab(category, sub);
    // SelectTab has left the first row selected; the list must hold this tab's ids before the
    // wanted one can be found. If the filter has left it out, the detail page ends up empty.
    m_list->SelectAchievement(id);
}

void UIAchievementWnd::Refresh() {
    m_view->Refresh();
    m_summary->Refresh();
    CAchievementMgr* mgr = Mgr();
    m_upper->SetTabProgress(mgr ? mgr->GetCompletedCount(m_category, m_sub) : 0,
                            mgr ? mgr->GetCount(m_category, m_sub) : 0);
    const int* counters = g_achievementState.m_achievementCounters;
    m_upper->SetLevelExp(counters[CGameStateAchievements::kAchievementExp], counters[CGameStateAchievements::kAchievementExpNeeded]);
    m_upper->Invalidate();
    Invalidate();
}

intptr_t UIAchievementWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCloseId)
            g_windowMgr.DeleteWindow(kWndAchievement);
        Invalidate();
        return 0;
    case kMsgTab:
        if (a == -1 && b == -1)
            SelectTab(m_category, m_sub);
        else
            SelectTab(static_cast<int>(a), static_cast<int>(b));
        Invalidate();
        return 0;
    case kMsgRefresh:
        Refresh();
        return 0;
    case kMsgSelected: {
        auto it = m_tabMap.find(static_cast<int>(a));
        // An id of -1, or one outside the tab, clears both fields together, since the view expects
        // id and pointer to name the same record. The pointer stays valid until m_tabMap is next
        // refilled.
        m_view->m_selectedId = it == m_tabMap.end() ? -1 : it->first;
        m_view->m_selected = it == m_tabMap.end() ? nullptr : &it->second;
        m_view->Refresh();
        Invalidate();
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
