/*
 * Shows the player's quests on three tabs and lets rows be selected, watched and switched on or
 * off. RebuildLists sorts the quest manager's ids into m_lists, UpdateScroll settles m_first, the
 * index of the top row, and UpdateRows loads the fixed set of row controls, after which OnDraw
 * paints backgrounds and texts from the same lists. That order matters after any change to the
 * lists. Selecting a row passes its quest to the detail window, which is deleted together with
 * this one. Recommended and watch flags are saved through the manager, while switching an ongoing
 * quest is a request to the server.
 */
#include "ui/windows/quest/UIRenewQuestWnd.h"

#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"
#include "ui/WindowIds.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/quest/QuestWndShared.h"
#include "ui/windows/quest/UIRenewDetailQuestInfoWnd.h"

#include <algorithm>
#include <cstdio>
#include <string>

// True until the recommended titles and summaries have been fitted to the row width. It is a
// global and not a member because the fitted texts are written back to the quest manager and so
// outlast this window.
bool g_recommendedTextsUnfitted = true;

namespace {

using namespace questwnd;
// Row ids run from kRowCheckId to kRowCheckId + kRows - 1. The view box and the lock box of a row
// share one id and are told apart by m_kind.
constexpr int kDisplayCheckId = 190, kRowCheckId = 366;
constexpr int kMsgDisplayCheck = 2019, kMsgTitle = 3400;
constexpr int kMsgTipLockOngoing = 3407, kMsgTipLockRecommended = 3408, kMsgTipView = 3409;
constexpr int kRowTop = 24, kRowHeight = 46, kWheelStep = 3;
constexpr int kFitWidth = 250;
constexpr uint16_t kPacketQuestActive = 0x02b6;

/// "유저인터페이스\renew_questui\" and a name of the data (already in the code page).
std::string QuestUi(const std::string& rest) {
    return UiFolderPrefix() + plat::codepage::K("renew_questui\\") + rest;
}

CRenewQuestMgr* Mgr() { return CRenewQuestMgr::GetInstance(); }

UIRenewDetailQuestInfoWnd* DetailWindow() {
    // MakeWindow rather than GetWindow, so that selecting a quest also opens the detail window.
    // The cast gives null if there is none, which callers check.
    return dynamic_cast<UIRenewDetailQuestInfoWnd*>(g_windowMgr.MakeWindow(kWndRenewDetailQuestInfo));
}

int QuestLen(const std::string& s) { return static_cast<int>(s.size()); }

} // namespace

// The packet is 7 bytes: the opcode and the quest id, both low byte first, then the flag.
// Switching on quest 12345 (0x3039) sends b6 02 39 30 00 00 01.
void SendQuestActiveFlag(uint32_t questId, bool active) {
    uint8_t packet[7] = {static_cast<uint8_t>(kPacketQuestActive),
                         static_cast<uint8_t>(kPacketQuestActive >> 8)};
    for (int i = 0; i < 4; ++i)
        packet[2 + i] = static_cast<uint8_t>(questId >> (8 * i));
    packet[6] = active ? 1 : 0;
    // The registered size is used when it is between 1 and 7; otherwise 7 is sent, so the send
    // never reads past the buffer.
    const int length = CConnection::GetPacketSize(kPacketQuestActive);
    CVelConnection::GetInstance().SendPacket(length > 0 && length <= 7 ? length : 7, packet);
}

// ---------------------------------------------------------------- UIRenewQuestScrollBar

void UIRenewQuestScrollBar::OnDraw() {
    ClearBitmap(kDCColorKey);
    // UpdateScroll sets a range of 0 when all quests fit, and the bar then shows nothing.
    if (m_range == 0)
        return;
    auto bmp = [](const char* name) { return GetUiBitmap(QuestUi(name)); };
    if (CBitmapRes* b = bmp("bt_scrollbar_arrow_upper.bmp"))
        DrawBitmap(1, 0, b, false);
    if (CBitmapRes* b = bmp("bt_scrollbar_arrow_down.bmp"))
        DrawBitmap(1, m_h - 3 - 1, b, false);
    // The thumb is built from slices 4 pixels apart with an end piece at e. For position 10 and
    // length 40, t is 13 and e is 13 + 40 - 4 = 49: slices go at 13, 17 and so on to 45, the end
    // piece at 49.
    const int t = GetThumbPos() + 3;
    const int e = t + GetThumbLength() - 4;
    if (CBitmapRes* up = bmp("bt_scrollBar_up.bmp"))
        for (int y = t; y < e; y += 4)
            DrawBitmap(0, y, up, false);
    if (CBitmapRes* down = bmp("bt_scrollBar_down.bmp"))
        DrawBitmap(0, e, down, false);
}

// ---------------------------------------------------------------- UIRenewQuestWnd

UIRenewQuestWnd::~UIRenewQuestWnd() { g_windowMgr.DeleteWindow(kWndRenewDetailQuestInfo); }

void UIRenewQuestWnd::OnCreate(int, int) {
    m_tab = new UITab();
    m_tab->m_tabCount = 3;
    m_tab->m_style = -1;
    m_tab->Create(29, 342);
    m_tab->Move(0, 17);
    AddChild(m_tab);
    // Tells the strip which tab is current, so that its picture agrees with m_curTab from the
    // start.
    m_tab->SendMsg(this, kMsgCheck, m_curTab, 0, 0, 0);

    UIWindow* display = g_windowMgr.GetWindow(kWndQuestDisplay);
    // The check box below mirrors and controls the display window, so that window is created here
    // if it does not exist yet.
    if (!display) {
        g_windowMgr.MakeWindow(kWndQuestDisplay);
        display = g_windowMgr.GetWindow(kWndQuestDisplay);
    }
    m_displayCheck = new UICheckBox();
    m_displayCheck->Create(14, 14);
    m_displayCheck->m_id = kDisplayCheckId;
    m_displayCheck->m_textColor = 0x212121;
    m_displayCheck->SetBitmapsAndText(QuestUi("checkbox_on.bmp").c_str(), QuestUi("checkbox_off.bmp").c_str(),
                                      GetMsgString(kMsgDisplayCheck));
    m_displayCheck->Move(38, 447);
    // The box starts from the display's actual visibility, and unchecked when there is no display.
    m_displayCheck->SetCheckSilent(display && display->m_show ? 1 : 0);
    AddChild(m_displayCheck);

    questwnd::AddCloseButton(this, 327, 442);

    m_scrollBar = new UIRenewQuestScrollBar();
    m_scrollBar->Create(374, 17, 1, 422);
    AddChild(m_scrollBar);
    m_first = 0;

    for (int i = 0; i < kRows; ++i) {
        // Row controls are placed relative to b, which is 22 below the row's top. Row 0 has b 46:
        // view box at 27, icon at 31, lock at 46. The icon position must match the one OnDraw
        // moves it to.
        const int b = 46 + 46 * i;
        auto* view = new UIRenewQuestCheckBox(UIRenewQuestCheckBox::kView);
        view->SetBitmaps(QuestUi("bt_check_on.bmp").c_str(), QuestUi("bt_check_off.bmp").c_str());
        view->Create(14, 14);
        view->Move(350, b - 19);
        view->m_id = kRowCheckId + i;
        view->SetToolTip(GetMsgString(kMsgTipView));
        // Row controls start hidden; UpdateRows shows those of rows that have a quest.
        view->SetShow(0);
        AddChild(view);
        m_viewChecks[i] = view;
        auto* lock = new UIRenewQuestCheckBox(UIRenewQuestCheckBox::kLock);
        lock->SetBitmaps(QuestUi("bt_lock_open.bmp").c_str(), QuestUi("bt_lock.bmp").c_str());
        lock->Create(20, 17);
        lock->Move(344, b);
        lock->m_id = kRowCheckId + i;
        lock->SetShow(0);
        AddChild(lock);
        m_lockChecks[i] = lock;
        auto* icon = new UIStaticBitmap();
        icon->SetBitmap(QuestUi("ico_nq.bmp").c_str());
        icon->Create(std::max(icon->m_w, 1), std::max(icon->m_h, 1));
        icon->Move(46, b - 15);
        icon->SetShow(0);
        AddChild(icon);
        m_icons[i] = icon;
    }
    // This must come last, since the refresh reaches the scroll bar and all row controls. Zero for
    // both values rebuilds all three lists and selects the first row.
    SendMsg(this, kMsgRefreshData, 0, 0, 0, 0);
}

uint32_t UIRenewQuestWnd::SelectedQuest() const {
    const auto& list = CurrentList();
    // Gives 0 when the selection lies outside the list, as on an empty tab; the detail window's
    // ShowQuest ignores that id.
    return m_selected >= 0 && m_selected < static_cast<int>(list.size())
               ? list[static_cast<size_t>(m_selected)]
               : 0;
}

void UIRenewQuestWnd::ShowSelectedInDetail() {
    if (UIRenewDetailQuestInfoWnd* detail = DetailWindow())
        detail->ShowQuest(SelectedQuest(), m_curTab == kRecommendedTab);
}

void UIRenewQuestWnd::RebuildLists(int kind, uint32_t questId) {
    CRenewQuestMgr* mgr = Mgr();
    // Kind 0 rebuilds everything, 1 the two ongoing lists, 2 the recommended one. Without a
    // manager the lists stay as they were.
    if (mgr && (kind == 0 || kind == 1)) {
        m_lists[kActiveTab].clear();
        m_lists[kInactiveTab].clear();
        for (const auto& [id, q] : mgr->ongoing)
            m_lists[q.active ? kActiveTab : kInactiveTab].push_back(id);
    }
    if (mgr && (kind == 0 || kind == 2)) {
        m_lists[kRecommendedTab].clear();
        // Two passes put active quests before inactive ones, each group in map order: with 1
        // inactive and 2 and 3 active, the list is 2, 3, 1.
        for (bool active : {true, false})
            for (const auto& [id, q] : mgr->recommended)
                if (q.active == active)
                    m_lists[kRecommendedTab].push_back(id);
    }
    // With no quest asked for, the view goes back to the top and the detail window is left alone.
    if (questId == 0) {
        m_selected = m_first = 0;
        return;
    }
    const auto& list = CurrentList();
    const auto it = std::find(list.begin(), list.end(), questId);
    // A quest that left the tab's list in the rebuild selects the first row (none when empty),
    // never the row past the list.
    m_selected = it == list.end() ? 0 : static_cast<int>(it - list.begin());
    if (m_selected >= kRows) {
        // Scrolls so that the selection becomes the last visible row: a selection of kRows + 2
        // gives m_first 3.
        m_first = m_selected - (kRows - 1);
        UpdateScroll();
        Invalidate();
    }
    ShowSelectedInDetail();
}

void UIRenewQuestWnd::UpdateScroll() {
    const int count = static_cast<int>(CurrentList().size());
    if (count > 0) {
        // The highest allowed top row. With kRows + 3 quests it is 3, and m_first is clamped to
        // 0..3, which also pulls it back after the list has become shorter.
        const int max = count - kRows;
        if (max > 0) {
            m_scrollable = 1;
            m_scrollBar->SetRange(max, kRows, count);
            m_first = std::clamp(m_first, 0, max);
            m_scrollBar->SetPos(m_first);
        } else {
            m_scrollable = 0;
            m_first = 0;
            m_scrollBar->SetRange(0, kRows, count);
        }
        m_scrollBar->Invalidate();
    }
    // Runs in each case, because the rows have to be reloaded whenever m_first or the list may
    // have changed.
    UpdateRows();
}

void UIRenewQuestWnd::UpdateRows() {
    CRenewQuestMgr* mgr = Mgr();
    const auto& list = CurrentList();
    for (int i = 0; i < kRows; ++i) {
        // As an unsigned value a negative sum becomes very large, so the single comparison with
        // the list size rejects both ends.
        const unsigned index = static_cast<unsigned>(m_first + i);
        if (index >= list.size() || !mgr) {
            m_viewChecks[i]->SetShow(0);
            m_lockChecks[i]->SetShow(0);
            m_icons[i]->SetShow(0);
            continue;
        }
        const uint32_t id = list[index];
        const CQuestBaseInfo* base = nullptr;
        if (m_curTab == kRecommendedTab) {
            base = &mgr->GetRecommendedBaseInfo(id, nullptr);
            m_lockChecks[i]->SetCheckSilent(base->active ? 1 : 0);
            m_lockChecks[i]->SetToolTip(GetMsgString(kMsgTipLockRecommended));
            m_lockChecks[i]->SetShow(1);
            // The view box stays hidden on this tab, where OnRowCheck accepts the lock box alone.
            m_viewChecks[i]->SetShow(0);
        } else {
            const CQuestInfo& q = mgr->GetQuestInfo(id, nullptr);
            base = &q;
            m_lockChecks[i]->SetCheckSilent(q.active ? 1 : 0);
            m_lockChecks[i]->SetToolTip(GetMsgString(kMsgTipLockOngoing));
            m_lockChecks[i]->SetShow(1);
            m_viewChecks[i]->SetCheckSilent(q.simpleView ? 1 : 0);
            m_viewChecks[i]->SetShow(1);
        }
        m_icons[i]->SetBitmap(QuestUi(base->iconName.empty() ? "ico_nq.bmp" : base->iconName).c_str());
        m_icons[i]->SetToolTip(base->typeLabel.c_str());
        m_icons[i]->SetShow(1);
        m_icons[i]->Invalidate();
    }
}

int UIRenewQuestWnd::HitTestRow(int x, int y) const {
    if (x < 38 || x > 368 || y < kRowTop || y > 438)
        return -1;
    // Whole rows from the top of the list plus the scroll offset: y 120 with m_first 2 gives (120
    // - 24) / 46 = 2, so index 4. Space below the last quest gives -1.
    const int index = (y - kRowTop) / kRowHeight + m_first;
    return index >= 0 && index < static_cast<int>(CurrentList().size()) ? index : -1;
}

void UIRenewQuestWnd::SwitchTab(int tab) {
    if (tab == m_curTab)
        return;
    // m_curTab is changed before the strip is told, so a tab message coming back from it would end
    // at the test above.
    m_curTab = std::clamp(tab, 0, 2);
    // A switch the strip did not make (a quest selected by id, a played-back switch) moves the
    // strip too: it ignores a click on the tab it takes for the current one.
    if (m_tab)
        m_tab->SendMsg(this, kMsgCheck, m_curTab, 0, 0, 0);
    if (m_curTab == kRecommendedTab && g_recommendedTextsUnfitted) {
        if (CRenewQuestMgr* mgr = Mgr()) {
            // The first visit to the recommended tab presents the first quest that is not active.
            // If all are active, first stays 0 and ShowQuest does nothing.
            uint32_t first = 0;
            for (uint32_t id : m_lists[kRecommendedTab])
                if (!mgr->GetRecommendedBaseInfo(id, nullptr).active) {
                    first = id;
                    break;
                }
            if (UIRenewDetailQuestInfoWnd* detail = DetailWindow())
                detail->ShowQuest(first, true);
            for (auto& [id, q] : mgr->recommended) {
                // The fitted text goes into a separate string, since its source is the very record
                // that the setters then overwrite. Bold is on for titles and off for summaries, as
                // in OnDraw; otherwise the measured widths would not match.
                std::string title, summary;
                FitTextToWidth(title, kFitWidth, q.title.c_str(), 0, 12, 1);
                FitTextToWidth(summary, kFitWidth, q.summary.c_str(), 0, 12, 0);
                mgr->SetRecommendedTitle(id, title);
                mgr->SetRecommendedSummary(id, summary);
            }
        }
        g_recommendedTextsUnfitted = false;
    }
    m_selected = m_first = 0;
    UpdateScroll();
    Invalidate();
}

void UIRenewQuestWnd::OnRowCheck(UIRenewQuestCheckBox* box, int row, int state) {
    CRenewQuestMgr* mgr = Mgr();
    const auto& list = CurrentList();
    // The box knows just its screen row; the scroll offset turns that into a list index.
    const unsigned index = static_cast<unsigned>(m_first + row);
    if (!mgr || index >= list.size())
        return;
    const uint32_t quest = list[index];
    if (m_curTab == kRecommendedTab) {
        if (box->m_kind != UIRenewQuestCheckBox::kLock)
            return;
        mgr->SetRecommendedActive(quest, state != 0);
        // The flag is set before this refresh because the recommended list is ordered by it, so
        // the quest may change rows. The refresh also resets the selection and scroll to the top.
        SendMsg(this, kMsgRefreshData, 2, 0, 0, 0);
        mgr->SaveRecommendedActiveList();
    } else if (box->m_kind == UIRenewQuestCheckBox::kView) {
        mgr->SetOngoingSimpleView(quest, state != 0);
        mgr->SaveOngoingSimpleViewList();
        // The display window depends on the watch flag, so it is redrawn at once if it exists.
        if (UIWindow* display = g_windowMgr.GetWindow(kWndQuestDisplay))
            display->Invalidate();
    } else {
        // The list changes when the server's answer reaches the quest manager.
        SendQuestActiveFlag(quest, state != 0);
    }
}

intptr_t UIRenewQuestWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Recorded with the message itself, so that playback switches the tab or the display as the
    // user did (a control event would reach the window as message 6 with the tab for a control).
    if (msg == kMsgTab || a == kDisplayCheckId)
        RecordReplayValues5(msg, static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                            static_cast<int32_t>(d));
    switch (msg) {
    case kMsgControl:
        if (a == kCloseId) {
            g_windowMgr.DeleteWindow(kWndRenewQuest);
            return 0;
        }
        if (a == kDisplayCheckId) {
            if (UIWindow* display = g_windowMgr.GetWindow(kWndQuestDisplay))
                display->SetShow(b != 0);
            return 0;
        }
        if (a >= kRowCheckId && a < kRowCheckId + kRows) {
            // The sender is needed to tell the two boxes of a row apart. A message in this id
            // range from any other sender has no effect and still returns 0.
            if (auto* box = dynamic_cast<UIRenewQuestCheckBox*>(sender))
                OnRowCheck(box, static_cast<int>(a - kRowCheckId), static_cast<int>(b));
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    case kMsgScrollBy:
    case kMsgPageUp:
    case kMsgPageDown: {
        const int old = m_first;
        int wanted = old;
        // The page step is kRows - 1, one less than the rows on screen.
        ScrollTarget(msg, a, old, kRows - 1, &wanted);
        if (wanted != old) {
            m_first = wanted;
            UpdateScroll();
            Invalidate();
        }
        // Reports the rows really moved, after UpdateScroll has clamped: from 2, a target of 5
        // with a maximum of 3 returns 1.
        return m_first - old;
    }
    case kMsgTab:
        SwitchTab(static_cast<int>(a));
        return 0;
    case kMsgRefreshData: {
        const uint32_t quest = static_cast<uint32_t>(b);
        if (quest != 0) {
            // The quest is looked up in the lists as last built, before the rebuild, to find its
            // tab. If none holds it, a message appears and nothing else changes.
            int found = -1;
            for (int i = 0; i < 3 && found < 0; ++i)
                if (std::find(m_lists[i].begin(), m_lists[i].end(), quest) != m_lists[i].end())
                    found = i;
            if (found < 0) {
                g_windowMgr.ShowMessageBox("not found quest info", 0, 1, 0, 0, BoxTitle(), 280, 120, 0);
                return 0;
            }
            // The tab must be switched before RebuildLists, which searches the current tab for the
            // quest, and because SwitchTab resets the selection that RebuildLists then sets.
            SendMsg(this, kMsgTab, found, 0, 0, 0);
        }
        RebuildLists(static_cast<int>(a), quest);
        UpdateScroll();
        Invalidate();
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIRenewQuestWnd::OnLBtnDown(int x, int y) {
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int hit = HitTestRow(x, y);
    if (hit < 0)
        return;
    // The selection is a list index, not a screen row, so it stays with its quest when the list is
    // scrolled.
    m_selected = hit;
    m_pressed = 1;
    Invalidate();
    ShowSelectedInDetail();
}

void UIRenewQuestWnd::OnLBtnUp(int x, int y) {
    m_pressed = 0;
    Invalidate();
    UIFrameWnd::OnLBtnUp(x, y);
}

void UIRenewQuestWnd::OnWheel(int delta) {
    // Does nothing while all quests fit. A negative delta moves three rows towards the end of the
    // list.
    if (m_scrollable)
        SendMsg(m_scrollBar, kMsgScrollBy, delta < 0 ? kWheelStep : -kWheelStep, 0, 0, 0);
}

void UIRenewQuestWnd::OnDraw() {
    ClearBitmap(kDCColorKey);
    char bg[40];
    // Tabs 0 to 2 use bg_quest1.bmp to bg_quest3.bmp.
    std::snprintf(bg, sizeof bg, "bg_quest%d.bmp", m_curTab + 1);
    DrawBackground(0, 0, (plat::codepage::K("renew_questui\\") + bg).c_str());
    TextOut(45, 2, GetMsgString(kMsgTitle), 0, 0, 13, 0, 0);
    CRenewQuestMgr* mgr = Mgr();
    const auto& list = CurrentList();
    for (int i = 0; i < kRows && mgr; ++i) {
        const unsigned index = static_cast<unsigned>(m_first + i);
        if (index >= list.size())
            break;
        const uint32_t id = list[index];
        const CQuestBaseInfo& q = m_curTab == kRecommendedTab ? mgr->GetRecommendedBaseInfo(id, nullptr)
                                                              : mgr->GetQuestBaseInfo(id, nullptr);
        const int o = kRowHeight * i;
        const bool selected = static_cast<int>(index) == m_selected;
        // A held mouse button pushes the selected row down by one pixel. For row 2, o is 92, so
        // its background goes from 116 to 117 and its title from 122 to 123.
        const int p = selected ? m_pressed : 0;
        const char* rowBg = !selected   ? "bg_questList.bmp"
                            : m_pressed ? "bg_questList_press.bmp"
                                        : "bg_questList_check.bmp";
        if (CBitmapRes* b = GetUiBitmap(QuestUi(rowBg)))
            DrawBitmap(38, kRowTop + o + p, b, false);
        // The icon is a child window, so it is moved and not painted. Doing this on each draw also
        // brings it back once the button is released.
        m_icons[i]->Move(46, 31 + o + p);
        if (!q.title.empty())
            TextOut(80, 30 + o + p, q.title.c_str(), QuestLen(q.title), 0, 12, selected ? 0xE47B2E : 0x955322,
                    1);
        if (!q.summary.empty())
            TextOut(80, 48 + o + p, q.summary.c_str(), QuestLen(q.summary), 0, 12, 0x38302E, 0);
    }
}
