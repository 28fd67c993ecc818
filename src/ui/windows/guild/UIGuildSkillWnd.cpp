/*
 * Shows the guild's skills as a scrolling list and turns clicks on it into game-mode messages.
 * Rebuild copies the skills worth listing from the shared skill state into m_skills; drawing, hit
 * tests and buttons then find a skill by adding the scroll position to a visible row. Button and
 * menu events arrive in SendMsg, which looks the skill up again at that moment. The rows are
 * painted, but the level-up buttons are child windows, so PlaceLevelUpButtons must run after each
 * change of the list or the scroll position.
 */
#include "ui/windows/guild/UIGuildSkillWnd.h"

#include "app/ClientInfo.h"
#include "base/MsgFormat.h"
#include "data/tables/SkillQuery.h"
#include "mode/game/ModeMessages.h"
#include "state/GameStateSkills.h"
#include "state/GameStateSprites.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

#include <iterator>
#include <string>

using namespace guildwnd;

namespace {

// Code stored in the menu entry; kMsgMenuChoice compares it to recognise the describe command.
enum : int { kCmdDescribe = 3 };
constexpr int kServiceNv = 12;
constexpr int kTop = 41;
constexpr uint32_t kGreyName = 0x787878;

/// A level-up button's place for a row: beside it, or off the page where no click can reach it.
int LevelUpX(bool shown) { return shown ? 78 : -200; }
// Row 0 gives y = 34 + 11 = 45 when shown and 34 - 17 = 17 when hidden; each further row adds 34.
// It is the x of -200 that takes a hidden button out of reach.
int LevelUpY(int row, bool shown) { return UIGuildSkillWnd::kRowHeight * (row + 1) + (shown ? 11 : -17); }

} // namespace

// Builds the tabs, scroll bar and buttons, asks the game mode for the page's data, and ends with a
// rebuild, which needs the bar and buttons in place. Page 0's data is requested as well when the
// master's name is still empty.
void UIGuildSkillWnd::OnCreate(int, int cy) {
    CreateTabs();
    if (g_guildInfo.m_strMasterName.empty())
        ToMode(modemsg::kGuildPage, 0);
    g_guildInfo.m_bSkillsRequested = 1;
    ToMode(modemsg::kGuildPage, 3);
    m_paging.bar = new UIScrollBar();
    m_paging.bar->Create(m_w - 15, kTop, 1, m_h - 70);
    AddChild(m_paging.bar);
    m_paging.columns = 1;
    // A height of 317 gives (317 - 62) / 32 = 7 rows, matching the seven level-up buttons. Drawing
    // and hit tests step by kRowHeight, not by this 32.
    m_paging.visibleRows = (cy - 62) / 32;
    for (int k = 0; k < kLevelUpButtons; ++k) {
        auto* b = new UIBitmapButton();
        for (const auto& [suffix, which] : {std::pair{"a", 0}, {"b", 1}, {"c", 2}})
            b->SetBitmapName(
                UiName(("basic_interface\\skill_up_" + std::string(suffix) + ".bmp").c_str()).c_str(), which);
        // The bitmaps are set before this call because the button takes its size from them; 16
        // stands in for a width or height of 0.
        b->Create(b->m_bitmapWidth ? b->m_bitmapWidth : 16, b->m_bitmapHeight ? b->m_bitmapHeight : 16);
        b->Move(LevelUpX(true), LevelUpY(k, true));
        // Consecutive ids let SendMsg recover the row by subtracting kCtlLevelUp.
        b->m_id = kCtlLevelUp + k;
        AddChild(b);
        m_levelUpButton[k] = b;
    }
    m_useButton = login_wnd::AddButton(this, "btn_use", kCtlUse, 46, m_h - 24);
    m_closeButton = login_wnd::AddButton(this, "btn_close", kCtlClose, 92, m_h - 24);
    // Fills the list from the skills already held, without waiting for the requests above to be
    // answered.
    SendMsg(this, kMsgRebuild, 0, 0, 0, 0);
}

// The bounds test comes first because stepping a list iterator past the end is undefined. Callers
// may therefore pass -1 for no selection and check m_bValid on the result. The walk is linear in
// the index.
CSkillInfo UIGuildSkillWnd::GetSkillAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_skills.size()))
        return {};
    return *std::next(m_skills.begin(), index);
}

// Moves each button beside its row or out of reach. A button shows only if the player is master,
// points remain, the row is visible and filled, and its skill is valid and upgradable.
void UIGuildSkillWnd::PlaceLevelUpButtons() {
    const int count = static_cast<int>(m_skills.size());
    const bool mayRaise = g_guildInfo.m_bIsMaster != 0 && g_guildInfo.m_guildSkillPoints != 0;
    for (int k = 0; k < kLevelUpButtons; ++k) {
        if (!m_levelUpButton[k])
            continue;
        const CSkillInfo skill = GetVisibleSkill(k);
        const bool shown = mayRaise && k < m_paging.visibleRows && m_paging.scrollPos + k < count &&
                           skill.m_bValid && skill.m_bUpgradable;
        m_levelUpButton[k]->Move(LevelUpX(shown), LevelUpY(k, shown));
    }
}

// Points left of x = 40 count as no row. For example, y = 100 gives (100 - 41) / 34 = row 1, which
// is entry 3 when the list is scrolled by 2.
int UIGuildSkillWnd::EntryAt(int x, int y) const {
    if (x < 40 || y < kTop || y >= kTop + kRowHeight * m_paging.visibleRows)
        return -1;
    return m_paging.EntryAtRow((y - kTop) / kRowHeight, static_cast<int>(m_skills.size()));
}

void UIGuildSkillWnd::OnDraw() {
    // The base paints the page background, so it has to run before the rows or it would cover
    // them.
    UIGuildWnd::OnDraw();
    for (int r = 0; r < m_paging.visibleRows; ++r) {
        const int index = m_paging.scrollPos + r;
        if (index >= static_cast<int>(m_skills.size()))
            break;
        const CSkillInfo skill = GetSkillAt(index);
        const int t = kRowHeight * r;
        if (index == m_paging.selected) {
            // The selection's colour tells three cases apart: a skill at level 0, one with no SP
            // cost, and the rest.
            const uint32_t fill = skill.m_nLevel == 0    ? Chip(10, 2)
                                  : skill.m_nSpCost == 0 ? Chip(14, 2)
                                                         : Chip(6, 2);
            FillBox(104, t + 43, 164, 28, fill);
        }
        if (CBitmapRes* icon = GetUiBitmap(CGameStateSprites::GetUiItemBitmapPath(skill.m_pszIdName)))
            DrawBitmap(44, t + 45, icon, true);
        // A skill at level 0 shows neither level nor cost, and its name below is drawn in grey.
        if (skill.m_nLevel > 0) {
            const std::string level =
                FormatMsgText(g_serviceType == kServiceNv ? "Nv : %d" : "Lv : %d", {skill.m_nLevel});
            TextOut(113, t + 58, level.c_str(), 0, 0, 12, 0);
            // Type 0 shows message 286 in place of an SP cost.
            const std::string cost =
                skill.m_nType != 0 ? FormatMsgText("Sp : %d", {skill.m_nSpCost}) : std::string(Msg(286));
            TextOut(212, t + 58, cost.c_str(), 0, 0, 12, 0);
        }
        TextOut(112, t + 46, GetSkillName(skill.m_nId), 0, 0, 12, skill.m_nLevel == 0 ? kGreyName : 0);
    }
    const std::string points = FormatMsgText("SkillPoint : %d", {g_guildInfo.m_guildSkillPoints});
    TextOut(m_w - 100, m_h - 20, points.c_str(), 0, 0, 12, 0);
}

// Selects first and calls the base last, since a tab click there can delete the guild window. A
// click outside the rows gives -1 and so clears the selection.
void UIGuildSkillWnd::OnLBtnDown(int x, int y) {
    SelectEntry(m_paging, EntryAt(x, y));
    UIGuildWnd::OnLBtnDown(x, y);
}

void UIGuildSkillWnd::OnRBtnDown(int x, int y) { SelectEntry(m_paging, EntryAt(x, y)); }

// The right button selects on press and opens the menu on release, so the menu concerns the row
// that was pressed.
void UIGuildSkillWnd::OnRBtnUp(int, int) { SendMsg(this, kMsgOpenMenu, 0, 0, 0, 0); }

void UIGuildSkillWnd::OnWheel(int delta) { WheelRows(m_paging, delta); }

// Lists valid skills that are learnt or can be raised. The scroll range is updated before the
// buttons are placed, because clamping the position decides which skill each row holds. The
// selected index is kept; if the list has become shorter than it, GetSkillAt returns an empty
// record.
void UIGuildSkillWnd::Rebuild() {
    m_skills.clear();
    for (const CSkillInfo& s : g_skillState.m_guildSkillList)
        if (s.m_bValid && (s.m_bUpgradable || s.m_nLevel > 0))
            m_skills.push_back(s);
    Invalidate();
    UpdateScrollRange();
    PlaceLevelUpButtons();
}

void UIGuildSkillWnd::OpenSkillMenu() {
    m_menu.clear();
    // The describe entry is added only for a valid selection. The entries stay in m_menu because
    // the later choice arrives as an index into it.
    if (GetSkillAt(m_paging.selected).m_bValid)
        m_menu.push_back({Msg(322), kCmdDescribe});
    OpenMenu(m_menu, kWndGuildSkill);
}

intptr_t UIGuildSkillWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl: {
        if (a == kCtlUse) {
            CSkillInfo skill = GetSkillAt(m_paging.selected);
            // The message carries the address of this local copy, which is valid only until the
            // call returns.
            if (skill.m_bValid && skill.m_nLevel != 0)
                SendMsg(this, kMsgUseSkill, reinterpret_cast<intptr_t>(&skill), 0, 0, 0);
            return 0;
        }
        if (a == kCtlClose) {
            g_windowMgr.DeleteWindow(kWndGuild);
            return 0;
        }
        if (a >= kCtlLevelUp && a < kCtlLevelUp + kLevelUpButtons) {
            if (g_guildInfo.m_guildSkillPoints == 0)
                return 0;
            // The id gives a visible row, not a skill: button 218 is row 2, which is skill 5 when
            // the list is scrolled by 3.
            const CSkillInfo skill = GetVisibleSkill(static_cast<int>(a) - kCtlLevelUp);
            if (skill.m_bValid)
                ToMode(modemsg::kRaiseSkillLevel, skill.m_nId);
            return 0;
        }
        return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
    }
    case kMsgScrollRows:
    case kMsgPageUp:
    case kMsgPageDown: {
        const intptr_t changed = ScrollRows(m_paging, msg, a, static_cast<int>(m_skills.size()));
        // Painted rows follow the new position at the redraw, but the buttons have to be moved to
        // match the skills now beside them.
        if (changed)
            PlaceLevelUpButtons();
        return changed;
    }
    case kMsgRebuild:
        Rebuild();
        return 0;
    case kMsgMenuChoice: {
        const CSkillInfo skill = GetSkillAt(m_paging.selected);
        // The choice is checked against the menu's size before it is used as an index, and the
        // selection is looked up again because the list may have been rebuilt while the menu was
        // open.
        if (!skill.m_bValid || a < 0 || a >= static_cast<intptr_t>(m_menu.size()) ||
            m_menu[static_cast<size_t>(a)].code != kCmdDescribe)
            return 0;
        if (UIWindow* describe = g_windowMgr.MakeWindow(kWndSkillDescribe))
            describe->SendMsg(this, kMsgDescribeSkill, skill.m_nId, 0, 0, 0);
        return 0;
    }
    case kMsgOpenMenu:
        OpenSkillMenu();
        return 0;
    // Takes a pointer to a skill record in a; null and level 0 are ignored. The same pointer goes
    // on to the game mode with the level to use.
    case kMsgUseSkill: {
        const auto* skill = reinterpret_cast<const CSkillInfo*>(a);
        if (skill && skill->m_nLevel != 0)
            ToMode(modemsg::kSkillFromSlot, a, g_skillState.GetSkillUseLevel(skill->m_nId));
        return 0;
    }
    default:
        return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
