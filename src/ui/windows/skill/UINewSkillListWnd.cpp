/*
 * Runs a skill window whose tabs show a tree as a grid of seven columns or as a compact list, and
 * in which the player plans level-ups before sending them. Messages enter through SendMsg and
 * mouse events through the handlers at the end. PlanRaise spends m_pointsToSpend on private copies
 * of the three trees, ApplyPlan turns their difference from the game state into raise requests,
 * and ResetPlan takes fresh copies. After a change of tab, scroll position or size,
 * UpdateScrollRange has to run before PlaceControls, which reads the row count and scroll position
 * it sets.
 */
#include "ui/windows/skill/UINewSkillListWnd.h"

#include "base/MsgFormat.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "data/tables/SkillQuery.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateJobs.h"
#include "state/GameStateOptions.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSkills.h"
#include "state/tables/ScriptAsk.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITabControl.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/item/UIItemBaseWnd.h"
#include "ui/windows/login/LoginShared.h"
#include "ui/windows/skill/SkillTreeEntry.h"

#include <algorithm>
#include <iterator>
#include <string>

using namespace skilltree;

namespace {

// Ids 0 to 41 lower a use level and 42 to 83 raise it, so StepUseLevel reads both direction and
// cell from the number. The blocks must hold the loops in OnCreate: kGridCells may not pass 42,
// nor kListRows 32, or the skill-up ids would run into kCtlApply at 248.
enum {
    kCtlLowerFirst = 0,
    kCtlRaiseFirst = 42,
    kCtlUseLevelEnd = 84,
    kCtlNextTab = 193,
    kCtlDescription = 190,
    kCtlSkillUpFirst = 216,
    kCtlApply = 248,
    kCtlReset = 340,
};
enum { kDragFromSkillTree = 8, kGripBottom = 3 };
// kCellW and kCellH are the grid's pitch and kRowH the compact list's. CellAt and PlaceControls
// both count with them, so that a button and the cell under the mouse agree.
constexpr int kCellW = 68, kCellH = 56, kRowH = 32;
constexpr uint32_t kChatRed = 0xFF;
constexpr uint32_t kNoHighlight = 0xFFFFFFFFu, kPrerequisiteTab = 0xE1E7FC;

std::string Ui(const std::string& rest) { return UiFolderPrefix() + rest; }

UIBitmapButton* MakeButton(UIWindow* parent, const std::string& normal, const std::string& hover,
                           const std::string& pressed, int id, int x, int y) {
    return AddBitmapButton(parent, Ui(normal), Ui(hover), Ui(pressed), id, x, y, 1, 1);
}

// The list is static because GetTabList hands out references, which must still be valid after the
// call.
const std::list<CSkillInfo>& EmptyList() {
    static const std::list<CSkillInfo> none;
    return none;
}

/// The tab a prerequisite's id belongs to in the job lines' trees.
int PrerequisiteTab(int id) {
    // Several separate ranges share the first tab. For example 150 lies in 142 to 157 and gives 0,
    // 2100 gives 2 below, and 200 fits no range and falls through to 1.
    if ((id >= 1 && id <= 54) || (id >= 142 && id <= 157) || (id >= 411 && id <= 444) ||
        (id >= 500 && id <= 544))
        return 0;
    return id >= 2000 && id <= 2532 ? 2 : 1;
}

// Gives a pointer to the first match inside the list itself, so the caller can change the entry in
// place. It dangles once the list is assigned anew, as ResetPlan does with the copies.
CSkillInfo* FindIn(std::list<CSkillInfo>& list, int id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const CSkillInfo& s) { return s.m_nId == id; });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

UINewSkillListWnd::UINewSkillListWnd() : m_animationStart(plat::TimeMs()) {}

bool UINewSkillListWnd::IsCompact() const { return g_optionState.m_isSimpleSkillWnd != 0; }

int UINewSkillListWnd::Inset() const { return m_tabs ? m_tabs->m_w : 0; }

// This is the full budget. The plan draws down m_pointsToSpend instead, and ResetPlan sets that
// back to this value.
int UINewSkillListWnd::ServerPoints() { return g_playerState.m_statusVars[12]; }

// ---------------------------------------------------------------- creation

void UINewSkillListWnd::OnCreate(int cx, int cy) {
    m_tabs = new UITabControl();
    m_tabs->Setup(0, 17, 15, false, false, false, 0, 0, 0, 0, 0, 0);
    m_tabs->Move(0, 6);
    AddChild(m_tabs);

    m_baseButton = AddBaseButton();
    m_miniButton = AddMiniButton("", 0);
    m_closeButton = AddCloseButton("Alt+S", 0);
    if (m_baseButton)
        m_baseButton->Move(22, 5);
    if (m_miniButton)
        m_miniButton->Move(cx - 30, 5);
    if (m_closeButton)
        m_closeButton->Move(cx - 16, 5);

    const int length = cy - m_bottomBar - m_topMargin;
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Create(cx - 15, m_topMargin, 1, length);
    m_scrollBar->Move(cx - 15, m_topMargin);
    m_scrollBar->Resize(m_scrollBar->m_w, length);
    AddChild(m_scrollBar);

    // The positions given to these three groups of buttons are only provisional, as PlaceControls
    // parks them all outside the window and brings back the ones that apply.
    for (int i = 0; i < kListRows; ++i)
        m_skillUpButtons[size_t(i)] =
            MakeButton(this, "basic_interface\\skill_up_a.bmp", "basic_interface\\skill_up_b.bmp",
                       "basic_interface\\skill_up_c.bmp", kCtlSkillUpFirst + i, 78, 21 + kRowH * i);
    for (int i = 0; i < kGridCells; ++i)
        m_lowerButtons[size_t(i)] =
            MakeButton(this, "basic_interface\\arw_left.bmp", "basic_interface\\arw_left.bmp",
                       "basic_interface\\arw_left.bmp", kCtlLowerFirst + i, 106, 34 + kRowH * i);
    for (int i = 0; i < kGridCells; ++i)
        m_raiseButtons[size_t(i)] =
            MakeButton(this, "basic_interface\\arw_right.bmp", "basic_interface\\arw_right.bmp",
                       "basic_interface\\arw_right.bmp", kCtlRaiseFirst + i, 198, 34 + kRowH * i);

    m_applyButton = MakeButton(this, "btn_apply.bmp", "btn_apply_a.bmp", "btn_apply_b.bmp", kCtlApply,
                               cx - 100, cy - 27);
    m_resetButton = MakeButton(this, "btn_reset.bmp", "btn_reset_a.bmp", "btn_reset_b.bmp", kCtlReset,
                               cx - 50, cy - 27);
    m_applyButton->Activate(false);
    m_resetButton->Activate(false);

    m_descriptionCheck = new UICheckBox();
    m_descriptionCheck->Create(95, 12);
    m_descriptionCheck->SetBitmapsAndText(Ui("checkbox_1.bmp").c_str(), Ui("checkbox_0.bmp").c_str(),
                                          GetMsgString(1376));
    m_descriptionCheck->Move(cx - 130, 5);
    m_descriptionCheck->SetCheckSilent(g_optionState.m_bShowSkillDescript);
    AddChild(m_descriptionCheck);

    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetDirection(kGripBottom);
    m_resizer->SetBitmap(Ui("btn_resize.bmp").c_str());
    m_resizer->SetColors(static_cast<int>(0xFFFF00FF), static_cast<int>(0xFFFF00FF));
    m_resizer->Move(cx - 15, cy - 15);
    AddChild(m_resizer);

    // The tabs come before the rebuild, because the rebuild sizes the scroll range through
    // GetTabList, and IsOtherTab needs the tab count to tell which list is meant.
    BuildTabs();
    SendMsg(this, kMsgRebuild, 0, 0, 0, 0);
}

// Adds a tab for each tree that has skills, starting at the present tab count, and selects the
// last one added. On the first call with trees 0 and 1 filled, tabs 0 and 1 are added, the
// other-skills tab follows, and tab 1 is selected.
void UINewSkillListWnd::BuildTabs() {
    const bool hadNoTab = m_tabs->GetTabCount() == 0;
    CLuaScript* lua = DataMainScript();
    std::string defaults[3], names[3];
    bool named[3] = {false, false, false};
    // Leaves the output untouched when there is no script, no such function or a failed call, so a
    // missing name stays empty rather than stopping the build.
    auto ask = [&](int job, std::string* out, bool* got) {
        if (!lua || !gametables::HasFunction(lua, "JobSkillTab_GetTabName"))
            return;
        const char* t[3] = {nullptr, nullptr, nullptr};
        if (!LuaCallFunction(lua, "JobSkillTab_GetTabName", "d>sss", job, &t[0], &t[1], &t[2]))
            return;
        // The texts live on the Lua stack only until the next call: copied at once.
        for (int i = 0; i < 3; ++i)
            if (t[i]) {
                out[i] = t[i];
                if (got)
                    got[i] = true;
            }
    };
    // Job 0 supplies the fallback names. The player's own job is asked next, and named records for
    // each tab whether it answered, so one missing name falls back without losing the other two.
    ask(0, defaults, nullptr);
    ask(GetSkillTabJob(CGameStateJobs::GetUnmountedJob(g_jobState.GetDisplayJob())), names, named);
    for (int t = m_tabs->GetTabCount(); t <= 2; ++t) {
        if (g_skillState.m_skillTreeTabs[size_t(t)].empty())
            continue;
        m_tabs->AddTab((named[t] ? names[t] : defaults[t]).c_str());
        m_currentTab = t;
    }
    // The extra tab goes in once, when the strip was empty at the start. IsOtherTab depends on it
    // being the last.
    if (hadNoTab)
        m_tabs->AddTab(GetMsgString(1093));
    m_tabs->SelectTab(m_currentTab);
}

// ---------------------------------------------------------------- lists

bool UINewSkillListWnd::IsOtherTab(int tab) const { return m_tabs && tab == m_tabs->GetTabCount() - 1; }

// The other-skills test comes first because that tab's index varies: with two trees it is 2, which
// would otherwise be taken for a tree. That list has no private copy, so both values of
// fromGameState give the live one.
const std::list<CSkillInfo>& UINewSkillListWnd::GetTabList(int tab, bool fromGameState) const {
    if (IsOtherTab(tab))
        return g_skillState.m_otherSkillList;
    if (tab < 0 || tab > 2)
        return EmptyList();
    return fromGameState ? g_skillState.m_skillTreeTabs[size_t(tab)] : m_tabCopies[size_t(tab)];
}

// The index means a list position in the compact layout and a tree cell in the grid, matching what
// CellAt returns in each. A miss gives a default entry, so callers test m_bValid before using the
// result.
CSkillInfo UINewSkillListWnd::GetEntry(int index, bool fromGameState) const {
    const std::list<CSkillInfo>& list = GetTabList(m_currentTab, fromGameState);
    if (index < 0)
        return {};
    if (IsCompact()) {
        if (index >= static_cast<int>(list.size()))
            return {};
        return *std::next(list.begin(), index);
    }
    for (const CSkillInfo& s : list)
        if (Cell(s) == index)
            return s;
    return {};
}

// Counts rows of the compact list from the scroll position: with m_scrollPos 3, row 2 is the entry
// at position 5. Rows past the end give a default entry.
CSkillInfo UINewSkillListWnd::GetVisibleEntry(int i) const {
    const std::list<CSkillInfo>& list = GetTabList(m_currentTab, false);
    const int position = m_scrollPos + i;
    if (i < 0 || position < 0 || position >= static_cast<int>(list.size()))
        return {};
    return *std::next(list.begin(), position);
}

// Searches every tab and not just the shown one, since a prerequisite may sit in another tree. The
// result is a copy, so a planned level has to be written through SetPlannedLevel.
CSkillInfo UINewSkillListWnd::FindEntry(int skillId, bool fromGameState) const {
    const int count = m_tabs ? m_tabs->GetTabCount() : 0;
    for (int t = 0; t < count; ++t)
        for (const CSkillInfo& s : GetTabList(t, fromGameState))
            if (s.m_nId == skillId)
                return s;
    return {};
}

// Writes into the private copies, so later FindEntry calls with fromGameState false see the
// planned level while the game state keeps the real one.
void UINewSkillListWnd::SetPlannedLevel(int skillId, int level) {
    const int count = m_tabs ? m_tabs->GetTabCount() : 0;
    for (int t = 0; t < count; ++t) {
        // The other-skills list belongs to the game state: a plan never writes into it (its
        // entries have no tree level to plan up to).
        if (IsOtherTab(t)) {
            if (FindIn(g_skillState.m_otherSkillList, skillId))
                return;
            continue;
        }
        // Only three copies exist, so a higher tab index must not reach m_tabCopies.
        if (t > 2)
            continue;
        if (CSkillInfo* s = FindIn(m_tabCopies[size_t(t)], skillId)) {
            s->m_nLevel = level;
            return;
        }
    }
}

// Reads the game state, so a level that is merely planned does not count as learned.
bool UINewSkillListWnd::IsLearnedInTab(int skillId) const {
    for (const CSkillInfo& s : GetTabList(m_currentTab, true))
        if (s.m_nId == skillId && s.m_nLevel != 0)
            return true;
    return false;
}

int UINewSkillListWnd::CellAt(int x, int y) const {
    if (!IsInGrid(x, y))
        return -1;
    // Integer division rounds toward zero, so the strip from y 20 to 33 above the first row still
    // counts as row 0. The result may lie past the end of the list; GetEntry catches that.
    if (IsCompact())
        return m_scrollPos + (y - 34) / kRowH;
    // Finds the column and row, then rejects points in the gap right of or below the icon area.
    // With no scrolling, x 150 and y 105 give column 1 and row 1; the limits are 168 and 114, so
    // the cell is 1 * 7 + 1 = 8.
    const int c = (x - 76) / kCellW, r = (y - 44) / kCellH;
    if (x > kCellW * c + 100 || y > kCellH * r + 58)
        return -1;
    return (m_scrollPos + r) * 7 + c;
}

// The compact layout sets no right limit here, while Hover uses a narrower area of its own for the
// description. In the grid the accepted range is x 76 to 504 and y 20 to 379.
bool UINewSkillListWnd::IsInGrid(int x, int y) const {
    if (IsCompact())
        return !(y < 20 || y >= m_visibleRows * kRowH + 34 || x < 40);
    return !(y < 20 || y >= 6 * kCellH + 44 || x < 76 || x > 504);
}

// ---------------------------------------------------------------- scrolling and controls

void UINewSkillListWnd::UpdateScrollRange() {
    if (IsCompact()) {
        m_columns = 1;
        m_visibleRows = std::max(0, (m_h - 62) / kRowH);
    } else {
        m_columns = 7;
        m_visibleRows = 6;
    }
    if (m_scrollBar)
        m_scrollBar->Move(m_w - 15, 20);
    const std::list<CSkillInfo>& list = GetTabList(m_currentTab, false);
    int total = 0;
    if (IsCompact()) {
        total = static_cast<int>(list.size());
    } else {
        // The rows follow from the highest occupied cell, not the number of skills, because a tree
        // has holes. A highest cell of 7 gives (7 + 1 + 6) / 7 = 2 rows. Starting at 0 ignores
        // cells of -1 and counts an empty tab as one row.
        int largest = 0;
        for (const CSkillInfo& s : list)
            largest = std::max(largest, Cell(s));
        total = (largest + 1 + 6) / 7;
    }
    if (total > m_visibleRows) {
        m_scrollable = 1;
        // The last valid position still fills the view: 8 rows with 6 visible allow positions 0 to
        // 2.
        m_scrollPos = std::clamp(m_scrollPos, 0, total - m_visibleRows);
        if (m_scrollBar) {
            m_scrollBar->SetRange(total - m_visibleRows, m_visibleRows, total);
            m_scrollBar->SetPos(m_scrollPos);
        }
    } else {
        m_scrollable = 0;
        m_scrollPos = 0;
        if (m_scrollBar) {
            m_scrollBar->SetRange(0, m_visibleRows, total);
            m_scrollBar->SetPos(0);
        }
    }
    if (m_scrollBar)
        m_scrollBar->Invalidate();
    m_fullRedraw = 1;
}

void UINewSkillListWnd::PlaceControls() {
    int rightInset = 0;
    if (IsCompact()) {
        // A cell number means something else in the compact layout, so a hover from the grid must
        // not carry over.
        m_hoveredCell = -1;
        if (m_resizer)
            m_resizer->Move(m_w - 15, m_h - 15);
        rightInset = 15;
    } else if (m_resizer) {
        // The grid has a fixed size, so the grip is moved out of reach instead of being destroyed;
        // the compact layout brings it back.
        m_resizer->Move(-100, -100);
    }
    if (m_miniButton)
        m_miniButton->Move(m_w - 30, 5);
    if (m_closeButton)
        m_closeButton->Move(m_w - 16, 5);
    if (m_applyButton) {
        // Apply and Reset respond only while a plan is pending, so m_planPending has to be set
        // before this method is called.
        m_applyButton->Move(m_w - rightInset - 100, m_h - 27);
        m_applyButton->Activate(m_planPending != 0);
        if (!m_planPending)
            m_applyButton->SetState(0);
    }
    if (m_resetButton) {
        m_resetButton->Move(m_w - rightInset - 50, m_h - 27);
        m_resetButton->Activate(m_planPending != 0);
        if (!m_planPending)
            m_resetButton->SetState(0);
    }
    if (m_descriptionCheck)
        m_descriptionCheck->Move(m_w - 130, 5);
    // Everything is parked off the window first, so the code below only has to place what should
    // show, and buttons from an earlier tab or scroll position cannot linger.
    for (auto* group : {&m_lowerButtons, &m_raiseButtons})
        for (UIBitmapButton* b : *group)
            if (b)
                b->Move(-200, -200);
    for (UIBitmapButton* b : m_skillUpButtons)
        if (b)
            b->Move(-200, -200);

    const std::list<CSkillInfo>& list = GetTabList(m_currentTab, false);
    if (!IsCompact()) {
        // No use-level arrows appear during a plan, because the copies then hold planned levels
        // and StepUseLevel takes its upper limit from them.
        if (m_planPending)
            return;
        for (const CSkillInfo& s : list) {
            // The cell becomes a position within the visible part. Cell 16 with one row scrolled
            // off gives 9, so row 1 and column 2: the arrows go to x 192 and 247 at y 126.
            const int p = Cell(s) - 7 * m_scrollPos;
            if (p < 0 || p >= kGridCells || !s.m_bValid || Cell(s) == -1 || s.m_nLevel == 0 ||
                !IsLevelUseSkill(s.m_nId))
                continue;
            const int y = 70 + kCellH * (p / 7);
            m_lowerButtons[size_t(p)]->Move(56 + kCellW * (p % 7), y);
            m_raiseButtons[size_t(p)]->Move(111 + kCellW * (p % 7), y);
        }
        return;
    }
    const int size = static_cast<int>(list.size());
    for (int i = 0; i < kListRows; ++i) {
        const int y = 48 + kRowH * i;
        const CSkillInfo e = GetVisibleEntry(i);
        const bool shown = i < m_visibleRows && m_scrollPos + i < size && e.m_bValid;
        // The raise button also stays during a plan, so several levels can be planned in a row. It
        // goes once the planned level reaches the maximum or the points run out.
        if (shown && e.m_nLevel < MaxLevel(e) && m_pointsToSpend != 0 && e.m_bUpgradable)
            m_skillUpButtons[size_t(i)]->Move(78, y - 14);
        if (shown && !m_planPending && e.m_nLevel != 0 && IsLevelUseSkill(e.m_nId)) {
            m_lowerButtons[size_t(i)]->Move(112, y);
            m_raiseButtons[size_t(i)]->Move(192, y);
        }
    }
}

// ---------------------------------------------------------------- the plan

void UINewSkillListWnd::ResetPlan() {
    m_planPending = 0;
    m_pointsToSpend = ServerPoints();
    for (size_t t = 0; t < m_tabCopies.size(); ++t)
        m_tabCopies[t] = g_skillState.m_skillTreeTabs[t];
    m_planned.clear();
    g_skillState.MarkSkillLevelUpsPending();
}

void UINewSkillListWnd::ClearTabHighlights() {
    if (!m_tabs)
        return;
    std::fill(m_tabs->m_fills.begin(), m_tabs->m_fills.end(), kNoHighlight);
    m_tabs->Invalidate();
}

// Builds the list that PlanRaise walks: the skill in the hovered cell first, then its
// prerequisites. It reads m_hoveredCell, so callers must set that beforehand; with no matching
// entry the list stays empty.
void UINewSkillListWnd::CollectRequirements() {
    m_requirements.clear();
    ClearTabHighlights();
    const std::list<CSkillInfo>& list = GetTabList(m_currentTab, false);
    const CSkillInfo* entry = nullptr;
    for (const CSkillInfo& s : list)
        if (Cell(s) != -1 && Cell(s) >= m_columns * m_scrollPos && Cell(s) == m_hoveredCell) {
            entry = &s;
            break;
        }
    if (!entry)
        return;
    // The skill itself goes in with a needed level of 0, so the check for unlearnable
    // prerequisites in PlanRaise cannot stop on it.
    m_requirements.emplace_back(entry->m_nId, 0);
    for (const LevelPair& need : Prerequisites(*entry)) {
        const int tab = PrerequisiteTab(need.first);
        // A prerequisite in the shown tab needs no mark; one in another tab colours that tab to
        // show where to look.
        if (m_tabs && tab < m_tabs->GetTabCount() && tab != m_currentTab) {
            m_tabs->m_fills[size_t(tab)] = kPrerequisiteTab;
            m_tabs->Invalidate();
        }
        int level = need.second;
        auto it = std::find_if(m_requirements.begin(), m_requirements.end(),
                               [&](const LevelPair& r) { return r.first == need.first; });
        // Each id is kept once, with the highest level asked for, and moves to the end. The pairs
        // {5, 3}, {7, 1}, {5, 2} leave {7, 1}, {5, 3} after the skill itself.
        if (it != m_requirements.end()) {
            level = std::max(level, it->second);
            m_requirements.erase(it);
        }
        m_requirements.emplace_back(need.first, level);
    }
}

// Raises the copies and lowers m_pointsToSpend, but leaves m_planPending to the caller, which sets
// it when this returns true. In the grid skillId must be the skill m_requirements was collected
// for.
bool UINewSkillListWnd::PlanRaise(int skillId) {
    // While requirements are pinned, hovering no longer refreshes m_requirements, so they may
    // belong to another cell than the one clicked.
    if (m_pointsToSpend < 1 || m_requirementPinned)
        return false;
    // The compact list raises just the chosen skill by one level in the shown tree and does not
    // plan its prerequisites.
    if (IsCompact()) {
        if (IsOtherTab(m_currentTab) || m_currentTab < 0 || m_currentTab > 2)
            return false;
        CSkillInfo* e = FindIn(m_tabCopies[size_t(m_currentTab)], skillId);
        if (!e || e->m_nLevel >= MaxLevel(*e))
            return false;
        ++e->m_nLevel;
        --m_pointsToSpend;
        return true;
    }
    if (m_requirements.empty())
        return true;
    // A walk that meets an unlearnable prerequisite is undone whole: what it spent would stay
    // out of reach of Apply and Reset alike while the plan is not pending.
    const auto copies = m_tabCopies;
    const auto planned = m_planned;
    const int points = m_pointsToSpend;
    const auto freshMarks = g_skillState.m_skillLevelUpPending;
    for (const LevelPair& element : m_requirements) {
        const int id = element.first, need = element.second;
        const CSkillInfo e = FindEntry(id, false);
        int start = e.m_nLevel;
        if (start < need && Learnable(e) <= 0) {
            const std::string line = FormatMsgText(GetMsgString(3531), {GetSkillName(e.m_nId)});
            // The message carries a bare pointer into line, which is destroyed at the end of this
            // block, so the text is valid only for the length of the call.
            g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(line.c_str()), kChatRed, 0, 0);
            m_tabCopies = copies;
            m_planned = planned;
            m_pointsToSpend = points;
            g_skillState.m_skillLevelUpPending = freshMarks;
            return false;
        }
        if (e.m_bValid) {
            // This has to run before start is changed below, since it passes on the level from
            // before the raise.
            g_skillState.TakeSkillOldLevel(start, skillId, id);
            bool changed = true;
            // The chosen skill gains one level and a prerequisite goes straight to its needed
            // level. With 5 points, a skill at 0 and a prerequisite at 1 that needs 3, the skill
            // goes to 1, the prerequisite to 3, and 2 points remain.
            if (id == skillId) {
                if (start < MaxLevel(e)) {
                    ++start;
                    --m_pointsToSpend;
                }
            } else if (start < need) {
                // The points left cap the raise: from level 2 to a needed 5 with 2 points, the
                // prerequisite stops at 4.
                const int n = std::min(need - start, m_pointsToSpend);
                if (n > 0) {
                    start += n;
                    m_pointsToSpend -= n;
                }
            } else {
                changed = false;
            }
            if (changed) {
                SetPlannedLevel(id, start);
                auto it = std::find_if(m_planned.begin(), m_planned.end(),
                                       [id](const LevelPair& p) { return p.first == id; });
                // m_planned keeps one entry per skill, so ApplyPlan does not ask for the same
                // levels twice.
                if (it != m_planned.end())
                    it->second = std::max(it->second, start);
                else
                    m_planned.emplace_back(id, start);
            }
        }
        if (m_pointsToSpend == 0)
            return true;
    }
    return true;
}

// Compares planned with real levels and sends one message for each level of difference, so a skill
// planned from 3 to 5 sends two.
void UINewSkillListWnd::ApplyPlan() {
    auto raise = [](int id, int times) {
        for (int k = 0; k < times; ++k)
            itemlist::ModeMsg(modemsg::kRaiseSkillLevel, id);
    };
    if (!IsCompact()) {
        for (const LevelPair& p : m_planned) {
            const CSkillInfo w = FindEntry(p.first, false);
            // The real level is copied before the first message goes out, so the number of
            // messages is fixed even if the game state changes meanwhile.
            CSkillInfo g = FindEntry(p.first, true);
            g_skillState.ApplySkillLevelUpRecord(w.m_nLevel, g.m_nId, g.m_nId, g.m_nLevel);
            if (g.m_bValid && g.m_nId == w.m_nId && g.m_nLevel < w.m_nLevel)
                raise(g.m_nId, w.m_nLevel - g.m_nLevel);
        }
        m_planned.clear();
    } else {
        const std::list<CSkillInfo>& mine = GetTabList(m_currentTab, false);
        const std::list<CSkillInfo>& theirs = GetTabList(m_currentTab, true);
        // The copies were assigned whole from the game's lists, so both run in the same order and
        // can be walked side by side. The id check skips a pair that no longer matches.
        for (auto w = mine.begin(), g = theirs.begin(); w != mine.end() && g != theirs.end(); ++w, ++g)
            if (g->m_bValid && g->m_nId == w->m_nId && g->m_nLevel < w->m_nLevel)
                raise(g->m_nId, w->m_nLevel - g->m_nLevel);
    }
    m_planPending = 0;
    PlaceControls();
}

void UINewSkillListWnd::Apply() {
    if (login_wnd::AskBox(GetMsgString(1377), 2) != MB_RESULT_YES)
        return;
    ApplyPlan();
    // The rebuild has to follow ApplyPlan: it clears m_planned and overwrites the copies from
    // which the messages are counted.
    SendMsg(this, kMsgRebuild, 0, 0, 0, 0);
    if (g_windowMgr.GetWindow(WID_CHAT))
        g_windowMgr.FocusChatInput();
}

// Turns the control id into a cell of the visible part. Id 45 is raise button 3, which with two
// rows scrolled off means cell 7 * 2 + 3 = 17 in the grid, or position 5 in the compact list.
void UINewSkillListWnd::StepUseLevel(int control) {
    const int index = control < kCtlRaiseFirst ? control : control - kCtlRaiseFirst;
    const CSkillInfo e = GetEntry(m_columns * m_scrollPos + index, false);
    if (!e.m_bValid)
        return;
    int u = g_skillState.GetSkillUseLevel(e.m_nId) + (control < kCtlRaiseFirst ? -1 : 1);
    // The use level stays between 1 and the skill's level. A stored 0 therefore becomes 1 for a
    // learned skill, whichever arrow is pressed.
    u = std::min(std::max(u, 1), e.m_nLevel);
    g_skillState.SetSkillUseLevel(e.m_nId, u);
    m_fullRedraw = 1;
    Invalidate();
}

void UINewSkillListWnd::CompactRaise(int control) {
    if (m_pointsToSpend == 0)
        return;
    // m_columns is 1 in the compact layout, so id 218 with a scroll position of 4 means list
    // position 6.
    const CSkillInfo e = GetEntry(m_columns * m_scrollPos + control - kCtlSkillUpFirst, false);
    if (!e.m_bValid || !e.m_bUpgradable || !PlanRaise(e.m_nId))
        return;
    m_fullRedraw = 1;
    // Set before PlaceControls, which enables Apply and Reset and hides the use-level arrows
    // according to it.
    m_planPending = 1;
    PlaceControls();
    Invalidate();
}

// ---------------------------------------------------------------- layout

void UINewSkillListWnd::StoreInfo() {
    WriteLayout(m_layoutRecord, *this);
}

// Keeps the pointer without owning the record. StoreInfo, ToggleLayout and ResizeMsg use it later,
// so it must outlive the window or be replaced by another kMsgLayout. The saved height counts only
// in the compact layout.
void UINewSkillListWnd::RestoreLayout(UIRectInfo* record) {
    m_layoutRecord = record;
    if (!record)
        return;
    UIRectInfo::Validate(UIRectInfo::SKILLLIST, *record, g_windowMgr.RectContext());
    if (IsCompact())
        SendMsg(this, kMsgResize, kGripBottom, kCompactWidth, record->h, 0);
    else
        SendMsg(this, kMsgResize, kGripBottom, kFullWidth, kFullHeight, 0);
}

void UINewSkillListWnd::ToggleLayout() {
    StoreInfo();
    m_fullRedraw = 1;
    // The flag changes after the old layout is stored and before the resize message, because
    // ResizeMsg and the methods it calls choose their layout by it.
    g_optionState.m_isSimpleSkillWnd = g_optionState.m_isSimpleSkillWnd ? 0 : 1;
    const int height = m_layoutRecord ? m_layoutRecord->h : m_h;
    if (IsCompact())
        SendMsg(this, kMsgResize, kGripBottom, kCompactWidth, height, 0);
    else
        SendMsg(this, kMsgResize, kGripBottom, kFullWidth, kFullHeight, 0);
}

void UINewSkillListWnd::ResizeMsg(int width, int height) {
    if (IsCompact()) {
        // The height is kept tall enough for the tab strip and at most kFullHeight, then fitted to
        // whole rows below the full height. If it is 70 short, 70 / 32 = 2 rows come off, so the
        // result is 64 short and rounds up.
        height = std::max(height, (m_tabs ? m_tabs->m_h : 0) + 12);
        height = std::min(height, kFullHeight);
        height = kFullHeight - kRowH * ((kFullHeight - height) / kRowH);
    }
    if (width != m_w || height != m_h) {
        Resize(width, height);
        if (m_scrollBar)
            m_scrollBar->Resize(m_scrollBar->m_w, height - 52);
        UpdateScrollRange();
        PlaceControls();
        Invalidate();
    }
    // The recorded position is restored even when the size did not change.
    if (m_layoutRecord)
        Move(m_layoutRecord->x, m_layoutRecord->y);
    g_windowMgr.UpdateSnapRect(this);
}

// ---------------------------------------------------------------- messages

void UINewSkillListWnd::SelectTabMsg(int tab) {
    // A tree tab with no skills is refused, while the other-skills tab may be opened empty.
    if (IsOtherTab(tab) || !GetTabList(tab, false).empty()) {
        if (tab != m_currentTab) {
            // The hovered cell belonged to the old tab and would point at an unrelated skill in
            // the new one. The scroll position is kept, and UpdateScrollRange clamps it to the new
            // list.
            m_hoveredCell = -1;
            m_currentTab = tab;
            m_fullRedraw = 1;
        }
        UpdateScrollRange();
        PlaceControls();
        Invalidate();
        return;
    }
    // The strip keeps showing the tab that is shown (without telling the window again).
    if (m_tabs) {
        m_tabs->m_selected = m_currentTab;
        m_tabs->Invalidate();
    }
}

void UINewSkillListWnd::ScrollMsg(int msg, int amount, intptr_t& moved) {
    const int old = m_scrollPos;
    // A page moves one row less than is visible, so one row stays in view for orientation: 5 rows
    // in the grid.
    if (msg == kMsgScrollBy)
        m_scrollPos = old + amount;
    else if (msg == kMsgPageUp)
        m_scrollPos = old - m_visibleRows + 1;
    else
        m_scrollPos = old + m_visibleRows - 1;
    if (m_scrollPos != old) {
        UpdateScrollRange();
        PlaceControls();
        Invalidate();
    }
    // Reports the distance left after clamping. A page down from 0 with a last position of 2 asks
    // for 5 and reports 2.
    moved = m_scrollPos - old;
}

intptr_t UINewSkillListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCtlClose) {
            g_windowMgr.DeleteWindow(kWindowId);
        } else if (a == kCtlMinimise) {
            ToggleLayout();
        } else if (a == kCtlDescription) {
            g_optionState.m_bShowSkillDescript = g_optionState.m_bShowSkillDescript ? 0 : 1;
        } else if (a == kCtlNextTab) {
            // Wraps from the last tab back to the first.
            if (m_tabs && m_tabs->GetTabCount() > 0)
                m_tabs->SelectTab((m_currentTab + 1) % m_tabs->GetTabCount());
        } else if (a >= kCtlSkillUpFirst && a < kCtlSkillUpFirst + kListRows) {
            CompactRaise(static_cast<int>(a));
        } else if (a == kCtlApply) {
            Apply();
        } else if (a == kCtlReset) {
            ResetPlan();
            SendMsg(this, kMsgRebuild, 0, 0, 0, 0);
        } else if (a >= kCtlLowerFirst && a < kCtlUseLevelEnd) {
            StepUseLevel(static_cast<int>(a));
        }
        return 0;
    case kMsgScrollBy:
    case kMsgPageUp:
    case kMsgPageDown: {
        intptr_t moved = 0;
        ScrollMsg(msg, static_cast<int>(a), moved);
        return moved;
    }
    case kMsgResize:
        // Other grips are ignored, so the code that resizes the window itself must also pass
        // kGripBottom.
        if (a == kGripBottom)
            ResizeMsg(static_cast<int>(b), static_cast<int>(c));
        return 0;
    case kMsgTab:
        SelectTabMsg(static_cast<int>(a));
        return 0;
    case kMsgRebuild: {
        ResetPlan();
        // Other skills have no place in a tree, so they get cells 0, 1, 2 and so on in list order,
        // written into the game state's own entries. This must precede UpdateScrollRange, which
        // measures the grid by its cells.
        int cell = 0;
        for (CSkillInfo& s : g_skillState.m_otherSkillList)
            SetCell(s, cell++);
        UpdateScrollRange();
        PlaceControls();
        Invalidate();
        return 0;
    }
    case kMsgLayout:
        RestoreLayout(reinterpret_cast<UIRectInfo*>(a));
        return 0;
    case kMsgUseSkill: {
        // The argument is a pointer to an entry that may be a local copy, as in OnLBtnDblClk, so
        // it must not be kept beyond the call.
        const auto* s = reinterpret_cast<const CSkillInfo*>(a);
        if (s && s->m_nLevel != 0)
            itemlist::ModeMsg(modemsg::kSkillFromSlot, a, g_skillState.GetSkillUseLevel(s->m_nId));
        return 0;
    }
    case kMsgJobChanged:
        BuildTabs();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---------------------------------------------------------------- the mouse

void UINewSkillListWnd::OnLBtnDown(int x, int y) {
    // Presses above the top margin belong to the frame; the skill area starts below it.
    if (y < m_topMargin) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int cell = CellAt(x, y);
    if (cell != m_hoveredCell) {
        m_hoveredCell = cell;
        Invalidate();
    }
    // Skills cannot be dragged during a plan, when the copies may show levels the player does not
    // have yet, nor during a replay.
    if (!IsInGrid(x, y) || m_planPending || m_hoveredCell == -1 || g_replayPlaying)
        return;
    const CSkillInfo e = GetEntry(m_hoveredCell, false);
    if (!e.m_bValid || e.m_nLevel == 0 || e.m_nType == 0)
        return;
    if (CGameMode* mode = itemlist::GameMode()) {
        // The drag carries the chosen use level, or the skill's own level where none is set.
        const int use = g_skillState.GetSkillUseLevel(e.m_nId);
        mode->BeginDragSkill(kDragFromSkillTree, e.m_nId, e.m_pszIdName ? e.m_pszIdName : "",
                             use != 0 ? use : e.m_nLevel, -1);
    }
}

void UINewSkillListWnd::OnLBtnDblClk(int x, int y) {
    if (y < m_topMargin) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // Relies on the cell recorded by the preceding hover or press instead of working it out from
    // the position again.
    if (m_hoveredCell == -1)
        return;
    CSkillInfo e = GetEntry(m_hoveredCell, false);
    if (e.m_bValid && e.m_nLevel != 0)
        SendMsg(this, kMsgUseSkill, reinterpret_cast<intptr_t>(&e), 0, 0, 0);
}

// In the grid the raise happens on release. The compact list returns early, since it raises
// through its buttons. A release above the top margin may end a move of the window, so the layout
// is stored there.
void UINewSkillListWnd::OnLBtnUp(int x, int y) {
    if (y < m_topMargin) {
        UIFrameWnd::OnLBtnUp(x, y);
        StoreInfo();
        return;
    }
    if (IsCompact() || !IsInGrid(x, y))
        return;
    // m_hoveredCell may be -1 here when the mouse is in a gap between icons; GetEntry then gives a
    // default entry for the checks below.
    const CSkillInfo e = GetEntry(m_hoveredCell, false);
    if (Learnable(e) && e.m_bValid && PlanRaise(e.m_nId)) {
        m_fullRedraw = 1;
        m_planPending = 1;
        PlaceControls();
        Invalidate();
    }
}

// A click on a gap drops the pin and its requirements, a click on the last pinned cell switches
// the pin, and a click on another cell pins that one. Clicking 5, 5, 9 pins 5, releases it, then
// pins 9.
void UINewSkillListWnd::OnRBtnUp(int x, int y) {
    const int c = CellAt(x, y);
    m_hoveredCell = c;
    if (c == -1) {
        m_requirementPinned = 0;
        m_requirements.clear();
        ClearTabHighlights();
    } else if (c == m_pinnedCell) {
        m_requirementPinned = m_requirementPinned ? 0 : 1;
    } else {
        m_requirementPinned = 1;
        CollectRequirements();
    }
    // m_pinnedCell keeps its value when the pin is released, so another click on the same cell
    // pins it again.
    if (m_requirementPinned)
        m_pinnedCell = m_hoveredCell;
    m_fullRedraw = 1;
    Invalidate();
}

void UINewSkillListWnd::OnWheel(int delta) {
    if (!m_scrollable)
        return;
    // Moves at most three rows, and fewer in a short window so that a row stays in view: with 3
    // visible rows the step is 2.
    const int step = std::min(m_visibleRows - 1, 3);
    SendMsg(m_scrollBar, kMsgScrollBy, delta >= 0 ? -step : step, 0, 0, 0);
}

void UINewSkillListWnd::HideDescription() {
    if (UIWindow* d = g_windowMgr.GetWindow(kWndSkillDescribe); d && d->m_show)
        g_windowMgr.ShowWindow(kWndSkillDescribe, false);
}

void UINewSkillListWnd::OnMouseHover(int x, int y) { Hover(x, y); }

void UINewSkillListWnd::Hover(int x, int y) {
    const bool inside = IsCompact() ? x >= 40 && x < 97 && y >= 20 && y < m_visibleRows * kRowH + 34
                                    : x >= 76 && x < 505 && y >= 20 && y < m_visibleRows * kCellH + 44;
    // Leaving the area hides the description but keeps m_hoveredCell and the collected
    // requirements.
    if (!inside) {
        HideDescription();
        return;
    }
    const int cell = CellAt(x, y);
    if (cell != m_hoveredCell) {
        m_hoveredCell = cell;
        // A pin holds the shown requirements fixed while the mouse moves over other cells.
        if (!m_requirementPinned)
            CollectRequirements();
        m_fullRedraw = 1;
        Invalidate();
    }
    if (m_hoveredCell == -1 || !g_optionState.m_bShowSkillDescript) {
        HideDescription();
        return;
    }
    const CSkillInfo e = GetEntry(m_hoveredCell, false);
    if (!e.m_bValid) {
        HideDescription();
        return;
    }
    UIWindow* d = g_windowMgr.MakeWindow(kWndSkillDescribe);
    if (!d)
        return;
    // The skill is sent before the size is read below, so a size the window takes from its text is
    // the one used for placing it.
    d->SendMsg(this, kMsgDescribeSkill, e.m_nId, e.m_bUpgradable, e.m_nLevel, 1);
    int sx = 0, sy = 0;
    LocalToScreen(&sx, &sy);
    int px = x + 24 + sx, py = y + sy;
    const int screenW = g_windowMgr.m_screenWidth, screenH = g_windowMgr.m_screenHeight;
    // Past the right edge the window flips to the left of the mouse. With the mouse at 1000, a
    // width of 300 and a screen of 1280, 1024 becomes 1024 - 48 - 300 = 676, which again leaves 24
    // pixels between them.
    if (px + d->m_w > screenW)
        px = px - 48 - d->m_w;
    if (py + d->m_h > screenH)
        py -= d->m_h;
    // Moving up by the full height can pass the top of a low screen, so the window's upper edge is
    // held at 0.
    py = std::max(py, 0);
    d->Move(px, py);
    g_windowMgr.ShowWindow(kWndSkillDescribe, true);
}
