/*
 * Draws and handles the achievement list and the detail page beside it. The list keeps ids in
 * m_ids plus a pointer to the book's tab map, and tells its parent about a selection with
 * kMsgSelected; the parent then sets the record on the detail page and calls its Refresh, which
 * fills the child controls made in OnCreate. Completion, progress and reward flags are read from
 * g_achievementState at each use, so a list redraw or a page Refresh picks up new values.
 */
#include "ui/windows/quest/UIAchPages.h"

#include "net/Connection.h"
#include "state/GameStateAchievements.h"
#include "state/GameStateData.h"
#include "state/tables/ScriptAsk.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/quest/QuestWndShared.h"
#include "ui/windows/quest/UIAchievementWnd.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using namespace questwnd;
constexpr int kReceiveId = 451;
constexpr uint16_t kPacketClaimReward = 0x0a25;
constexpr uint32_t kAchTitleColour = 0xA55239, kAchPurple = 0x635AA5;
constexpr uint32_t kDoneColour = 0xC9977D, kProgressColour = 0x4189E6, kOpenColour = 0x995736;

int PagesLen(const std::string& s) { return static_cast<int>(s.size()); }

ACHIEVEMENT_DATA DataOf(int id) {
    ACHIEVEMENT_DATA d;
    g_achievementState.FindAchievementData(d, id);
    return d;
}

// Month and day are padded with spaces, not zeros: 2024, 3, 7 gives "2024. 3. 7".
std::string DateText(const ACHIEVEMENT_DATA& d) {
    char date[40];
    std::snprintf(date, sizeof date, "%4d.%2d.%2d", d.m_year, d.m_month, d.m_day);
    return date;
}

// Builds six bytes, the packet number and then the id, both low byte first: id 1000 (0x3E8) goes
// out as 25 0A E8 03 00 00.
void SendClaim(int id) {
    uint8_t packet[6] = {static_cast<uint8_t>(kPacketClaimReward),
                         static_cast<uint8_t>(kPacketClaimReward >> 8)};
    for (int i = 0; i < 4; ++i)
        packet[2 + i] = static_cast<uint8_t>(static_cast<uint32_t>(id) >> (8 * i));
    // The looked-up size may differ from this layout: a larger one is cut to the buffer so that no
    // bytes past it are sent, and zero or less falls back to the full six.
    const int length = std::min<int>(CConnection::GetPacketSize(kPacketClaimReward), sizeof packet);
    CVelConnection::GetInstance().SendPacket(length > 0 ? length : int(sizeof packet), packet);
}

} // namespace

// ---------------------------------------------------------------- UIAchListWnd

void UIAchListWnd::Setup(int width, int height, int rows) {
    // m_rowBtns has kRows entries, so more rows would write past it, and a minimum of one keeps
    // the next line from dividing by zero. A height of 405 with 5 rows gives rows of 81 pixels.
    m_rowsPerPage = std::clamp(rows, 1, kRows);
    m_rowHeight = height / m_rowsPerPage;
    Create(width, height);
    m_scrollBar = new UIAchScrollBar();
    m_scrollBar->Create(width - m_barWidth, 0, 1, height);
    AddChild(m_scrollBar);
    for (int i = 0; i < m_rowsPerPage; ++i) {
        auto* button = new UINoneVisibleButton();
        button->Create(30, 30);
        button->Move(5, m_rowHeight * i + 5);
        button->m_id = i;
        AddChild(button);
        // The array index is a row on screen, not an achievement; SendMsg adds m_first to find
        // what the row shows at that moment.
        m_rowBtns[i] = button;
    }
    Resize(width, height);
}

// Returns -1 for a position outside the list, which covers an empty list and the past-the-end
// selection SelectAchievement makes for an id it cannot find.
int UIAchListWnd::IdAt(int position) const {
    return position >= 0 && position < static_cast<int>(m_ids.size()) ? m_ids[static_cast<size_t>(position)]
                                                                      : -1;
}

void UIAchListWnd::ReportSelection() {
    if (m_parent)
        m_parent->SendMsg(this, kMsgSelected, IdAt(m_selected), 0, 0, 0);
}

void UIAchListWnd::BuildList(std::map<int, CAchieveInfo>* tabMap, int filter) {
    m_ids.clear();
    std::vector<std::pair<int, int>> completed; // (completion time, id)
    if (tabMap) {
        for (const auto& [id, info] : *tabMap) {
            const ACHIEVEMENT_DATA d = DataOf(id);
            // The filter applies to completed records; the open ones are added below whatever its
            // value. A nonzero filter drops a completed record that has no reward or whose reward
            // was received.
            if (d.m_bCompleted == 1 && (filter == 0 || (info.HasReward() && d.m_bRewarded == 0)))
                completed.emplace_back(d.m_completeTime, id);
        }
        // The map yields ids in ascending order and the stable sort keeps that for equal times:
        // ids 3, 5, 9 with times 100, 200, 100 end up as 3, 9, 5.
        std::stable_sort(completed.begin(), completed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [time, id] : completed)
            m_ids.push_back(id);
        for (const auto& [id, info] : *tabMap)
            if (DataOf(id).m_bCompleted == 0)
                m_ids.push_back(id);
    }
    // The map stays owned by the caller and OnDraw reads it again, so it has to outlive the list's
    // use of it.
    m_tabMap = tabMap;
    m_selected = 0;
    m_first = 0;
    UpdateScroll();
    // Needed even when the first row looks unchanged: the book refilled the map before this call,
    // and the report makes the detail page replace its pointer into the old contents.
    ReportSelection();
    Invalidate();
}

void UIAchListWnd::UpdateScroll() {
    const int n = static_cast<int>(m_ids.size());
    // The highest first row that still fills the page: 12 ids with 5 rows give 7, so m_first may
    // be 0 to 7.
    const int r = n - m_rowsPerPage;
    if (m_scrollBar) {
        if (r <= 0) {
            m_scrollable = 0;
            m_first = 0;
            m_scrollBar->SetRange(0, m_rowsPerPage, n);
        } else {
            m_scrollable = 1;
            m_scrollBar->SetRange(r, m_rowsPerPage, n);
            m_first = std::clamp(m_first, 0, r);
            m_scrollBar->SetPos(m_first);
        }
        m_scrollBar->Invalidate();
    }
    for (int i = 0; i < m_rowsPerPage; ++i)
        if (UIButton* b = m_rowBtns[i]) {
            b->m_disabled = m_first + i >= n ? 1 : 0;
            b->Invalidate();
        }
}

void UIAchListWnd::SelectAchievement(int id) {
    const int n = static_cast<int>(m_ids.size());
    // An id that is not in the list, for example one the filter left out, gives k == n: no row is
    // highlighted and ReportSelection sends -1.
    const int k = static_cast<int>(std::find(m_ids.begin(), m_ids.end(), id) - m_ids.begin());
    m_selected = k;
    // The chosen row goes to the top unless it is on the first page or the list ends too soon:
    // with 12 ids and 5 rows, position 3 gives 0, 6 gives 6 and 10 gives 7. The number of filled
    // rows does not change, so the disabled flags set by UpdateScroll still hold.
    m_first = k < m_rowsPerPage ? 0 : std::max(std::min(k, n - m_rowsPerPage), 0);
    if (m_scrollBar)
        m_scrollBar->SetPos(m_first);
    ReportSelection();
    Invalidate();
}

void UIAchListWnd::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (CBitmapRes* bg = AchBitmap("bg_list.bmp"))
        DrawBitmap(0, 0, bg, false);
    CAchievementMgr* mgr = CAchievementMgr::GetInstance();
    for (int i = 0; i < m_rowsPerPage; ++i) {
        const int p = m_first + i, y = m_rowHeight * i;
        if (p >= static_cast<int>(m_ids.size()) || !m_tabMap)
            continue;
        const int id = m_ids[static_cast<size_t>(p)];
        auto it = m_tabMap->find(id);
        if (it == m_tabMap->end())
            continue;
        const CAchieveInfo& e = it->second;
        const ACHIEVEMENT_DATA d = DataOf(id);
        const bool done = d.m_bCompleted == 1;
        const char* row = p == m_selected ? (done ? "list_complete_press.bmp" : "list_press.bmp")
                                          : (done ? "list_complete_out.bmp" : "list_out.bmp");
        if (CBitmapRes* b = AchBitmap(row))
            DrawBitmap(0, y, b, false);
        if (CBitmapRes* icon = AchBitmap(("icon_" + e.iconName + ".bmp").c_str()))
            DrawBitmap(8, y + 3, icon, true);
        if (g_achievementState.IsTrackedAchievement(id))
            if (CBitmapRes* pin = AchBitmap("list_pin.bmp"))
                DrawBitmap(8, y + 3, pin, true);
        TextOut(53, y + 14, e.title.c_str(), PagesLen(e.title), 0, 12, kAchTitleColour, 1);
        char points[16];
        std::snprintf(points, sizeof points, "%3d", mgr ? mgr->GetScore(id) : e.score);
        TextOutCentered(258, y + 14, points, 40, 0, 12, kAchTitleColour, 1);
        TextOut(10, y + 54, e.summary.c_str(), PagesLen(e.summary), 0, 12, kAchTitleColour, 0);
        if (done)
            if (CBitmapRes* badge = AchBitmap("badge_complete.bmp"))
                DrawBitmap(250, y + 5, badge, true);
        if (e.HasReward() && d.m_bRewarded == 0)
            if (CBitmapRes* box =
                    AchBitmap(done ? "list_rewardbox_not_receive.bmp" : "list_rewardbox_default.bmp"))
                DrawBitmap(263, y + 49, box, true);
        if (done) {
            const std::string date = DateText(d);
            TextOutOutlined(276 - GetTextWidth(date.c_str(), PagesLen(date), 0, 10, 0) / 2, y + 55,
                            date.c_str(), PagesLen(date), kAchPurple, 0xFFFFFF, 0, 10, 0);
        }
    }
}

void UIAchListWnd::OnLBtnDown(int x, int y) {
    if (x < 0 || x > m_w - m_barWidth || y < 0 || m_rowHeight <= 0)
        return;
    const int position = m_first + y / m_rowHeight;
    if (position >= static_cast<int>(m_ids.size()))
        return;
    m_selected = position;
    ReportSelection();
    Invalidate();
    g_windowMgr.SetCapture(this);
}

void UIAchListWnd::OnLBtnUp(int, int) {
    if (g_windowMgr.GetCapture() == this)
        g_windowMgr.ReleaseCapture();
}

void UIAchListWnd::OnWheel(int delta) {
    if (m_scrollable)
        SendMsg(this, kMsgScrollBy, delta < 0 ? 3 : -3, 0, 0, 0);
}

intptr_t UIAchListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const int old = m_first;
    int wanted = old;
    switch (msg) {
    case kMsgControl:
        for (int i = 0; i < m_rowsPerPage; ++i)
            if (sender && sender == m_rowBtns[i]) {
                const int id = IdAt(m_first + i);
                if (id != -1)
                    g_achievementState.ToggleTrackedAchievement(id);
                if (UIWindow* tracer = g_windowMgr.MakeWindow(kWndAchTracing))
                    tracer->Invalidate();
            }
        Invalidate();
        return 0;
    default:
        if (!ScrollTarget(msg, a, old, m_rowsPerPage - 1, &wanted)) {
            Invalidate();
            return 0;
        }
    }
    if (wanted != old) {
        m_first = wanted;
        UpdateScroll();
        Invalidate();
    }
    // UpdateScroll may have limited m_first, so the result is the distance really moved: from row
    // 6 to a wanted 9, in 12 ids with 5 rows, it ends at 7 and returns 1.
    return m_first - old;
}

// ---------------------------------------------------------------- UIAchViewWnd

void UIAchViewWnd::OnCreate(int, int) {
    m_receiveBtn = new UIBitmapButton();
    const std::string base = UiName("achievement_re\\btn_receive");
    const char* suffixes[4] = {"_out.bmp", "_over.bmp", "_press.bmp", "_disable.bmp"};
    for (int i = 0; i < 4; ++i)
        m_receiveBtn->SetBitmapName((base + suffixes[i]).c_str(), i);
    // The names are set first because the button takes its size from the bitmap; the minimum of 1
    // keeps the size positive if that gives zero.
    m_receiveBtn->Create(std::max(m_receiveBtn->m_bitmapWidth, 1), std::max(m_receiveBtn->m_bitmapHeight, 1));
    m_receiveBtn->Move(90, 372);
    m_receiveBtn->m_id = kReceiveId;
    m_receiveBtn->m_redrawParent = 1;
    AddChild(m_receiveBtn);
    m_receiveBtn->Activate(false);

    m_description = new UIAchTV();
    m_description->Create(12, 34, 300, 60, 1);
    m_description->m_textColor = kDoneColour;
    m_description->m_outlineColor = 0xFFFFFF;
    AddChild(m_description);
    for (int k = 0; k < kSlots; ++k) {
        auto* tv = new UIAchTV();
        tv->Create(28, 99 + 19 * k, 280, 40, 1);
        tv->SetShow(0);
        AddChild(tv);
        m_conditions[k] = tv;
    }
    for (int k = 0; k < kSlots; ++k) {
        auto* g = new UICustomGageBar();
        g->Create(254, 10);
        g->SetColors(0xC78A71, 0xFFFFFF, 0xFFFFFF, 0xDAA896);
        g->SetValue(0, 100);
        g->SetShow(0);
        AddChild(g);
        m_gages[k] = g;
    }
    for (UIToolTipBitmapWnd*& reward : m_rewards) {
        reward = new UIToolTipBitmapWnd();
        reward->Create(64, 64);
        reward->SetShow(0);
        AddChild(reward);
    }
}

int UIAchViewWnd::ShownConditions() const {
    // Ten counters exist per achievement: conditions past the tenth have no progress to show.
    return m_selected ? std::min(static_cast<int>(m_selected->resources.size()), kSlots) : 0;
}

// Rebuilds the page from m_selected and m_selectedId: the old contents are emptied and hidden
// first, then what the record needs is shown again. With no record the page stays blank. OnCreate
// has to have run, since the controls are used without a null check.
void UIAchViewWnd::Refresh() {
    m_description->ClearItems();
    m_description->Invalidate();
    for (int k = 0; k < kSlots; ++k) {
        m_conditions[k]->ClearItems();
        m_conditions[k]->Invalidate();
        m_conditions[k]->SetShow(0);
        m_gages[k]->SetShow(0);
    }
    for (UIToolTipBitmapWnd* reward : m_rewards)
        reward->SetShow(0);
    m_receiveBtn->Activate(false);
    if (m_selected) {
        const CAchieveInfo& e = *m_selected;
        const ACHIEVEMENT_DATA d = DataOf(m_selectedId);
        m_description->SendMsg(this, kMsgAddText, reinterpret_cast<intptr_t>(e.description.c_str()), 50, 0,
                               0);
        if (e.HasReward() && d.m_bRewarded == 0) {
            m_receiveBtn->Activate(true);
            m_receiveBtn->m_disabled = d.m_bCompleted == 1 ? 0 : 1;
        }
        for (int k = 0; k < ShownConditions(); ++k) {
            const CAchieveResource& c = e.resources[static_cast<size_t>(k)];
            UIAchTV* tv = m_conditions[k];
            tv->SetShow(1);
            // The viewer reports this id on a click, and SendMsg opens the achievement with that
            // id; -1 marks a condition without a link.
            tv->m_id = c.linkId;
            const int progress = d.m_progress[k], target = c.count;
            // Type 1 gives a condition a counter and a gauge, 36 pixels apart: slot 2 has its text
            // at 177 and its gauge at 195. Other types have text alone, 19 pixels apart, so slot 2
            // is at 135.
            if (e.uiType == 1) {
                char counter[48];
                std::snprintf(counter, sizeof counter, " ( %d / %d )", progress, target);
                const std::string line = c.text + counter;
                tv->SendMsg(this, kMsgAddText, reinterpret_cast<intptr_t>(line.c_str()), 56, 0, 0);
                m_gages[k]->SetShow(1);
                m_gages[k]->SetValue(progress, target);
                tv->Move(28, 105 + 36 * k);
                m_gages[k]->Move(28, 123 + 36 * k);
                // With a target of 10, a progress of 10 is done, 3 is under way and 0 is open.
                tv->m_textColor = progress == target ? kDoneColour
                                  : progress != 0    ? kProgressColour
                                                     : kOpenColour;
                tv->m_strikeThrough = progress == target ? 1 : 0;
            } else {
                tv->SendMsg(this, kMsgAddText, reinterpret_cast<intptr_t>(c.text.c_str()), 56, 0, 0);
                tv->Move(28, 97 + 19 * k);
                tv->m_textColor = progress < 1 ? kOpenColour : kDoneColour;
                tv->m_strikeThrough = progress < 1 ? 0 : 1;
            }
            tv->Invalidate();
        }
        if (e.rewardTitle > 0) {
            const char* title = g_achievementState.GetTitleString(e.rewardTitle);
            m_rewards[0]->SetData("reward_title.bmp", title ? title : "", 0);
            m_rewards[0]->SetShow(1);
        }
        if (e.rewardBuff > 0) {
            const std::string text = gametables::AskText(g_dataState.m_luaScript.get(),
                                                         "GetStateIconDescript", "dd>s", e.rewardBuff, 1)
                                         .value_or("");
            m_rewards[1]->SetData("reward_buff.bmp", text.c_str(), 0);
            m_rewards[1]->SetShow(1);
        }
        if (e.rewardItem > 0) {
            m_rewards[2]->SetData("reward_item.bmp", nullptr, e.rewardItem);
            m_rewards[2]->SetShow(1);
        }
    }
    Invalidate();
}

void UIAchViewWnd::OnDraw() {
    ClearBitmap(kDCColorKey);
    if (CBitmapRes* bg = AchBitmap("bg_detail.bmp"))
        DrawBitmap(0, 0, bg, false);
    if (m_selectedId == -1 || !m_selected)
        return;
    const CAchieveInfo& e = *m_selected;
    if (DataOf(m_selectedId).m_bCompleted == 1)
        if (CBitmapRes* stamp = AchBitmap("detail_stamp.bmp"))
            DrawBitmap(264, 3, stamp, true);
    TextOut(15, 14, e.title.c_str(), PagesLen(e.title), 0, 12, kAchTitleColour, 1);
    // The bullets repeat Refresh's two layouts, six pixels below the top of the text; a change to
    // one needs the other.
    if (CBitmapRes* bullet = AchBitmap("detail_bullet.bmp"))
        for (int k = 0; k < ShownConditions(); ++k)
            DrawBitmap(20, e.uiType == 1 ? 111 + 36 * k : 103 + 19 * k, bullet, true);
    if (!e.HasReward())
        return;
    int count = 0, widths = 0;
    for (UIToolTipBitmapWnd* reward : m_rewards)
        if (reward->m_show) {
            ++count;
            widths += reward->m_w;
        }
    // Centres the shown rewards in 328 pixels: two of width 64 give (328 - 16 - 128 + 8) / 2 = 96,
    // and the second lands at 166. It is worked out here because SetData can change a reward's
    // width.
    int x = (328 - 8 * count - widths + 8) / 2;
    for (UIToolTipBitmapWnd* reward : m_rewards)
        if (reward->m_show) {
            reward->Move(x, 304);
            x += 70;
        }
}

intptr_t UIAchViewWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    // Sends the id and changes nothing locally; the button and the box follow the reward flag in
    // the shared state at the next Refresh or draw.
    if (msg == kMsgControl && a == kReceiveId)
        SendClaim(m_selectedId);
    else if (msg == kMsgLineClick && a != -1)
        if (auto* book = dynamic_cast<UIAchievementWnd*>(m_parent))
            book->ShowAchievement(static_cast<int>(a));
    return 0;
}
