/*
 * Lists a companion's skills as rows and turns clicks on them into requests to the game mode.
 * Rebuild copies the entries to show from the global skill state into m_skillList; drawing, hit
 * tests and button placement then address that copy by list position, with m_firstRow as the
 * scroll offset. Mouse handlers and SendMsg lead into the same private methods. After the list,
 * m_firstRow or m_visibleRows changes, UpdateScrollBar and LayoutRowButtons have to run, because
 * the row buttons are child windows that do not follow the drawn rows. The title flash lives in
 * static state and ends only when a later message or mouse move checks the clock.
 */
#include "ui/windows/item/UISkillListWnd.h"

#include "app/ClientInfo.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "data/tables/SkillQuery.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/time/Time.h"
#include "res/BitmapRes.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateSkills.h"
#include "state/GameStateSprites.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/item/UIItemBaseWnd.h"
#include "ui/windows/login/LoginShared.h"

#include <algorithm>
#include <iterator>
#include <string>

using namespace itemgrid;
using guildwnd::Chip;
using guildwnd::ToMode;

// Being static, this outlives the windows: a window opened again compares its count with the last
// one stored, whichever owner kind stored it.
UISkillListWnd::SharedState UISkillListWnd::s_shared;

namespace {
// The last three are the first ids of ranges with kRowSlots entries each. With seven slots the
// arrows take 230 to 236 and 237 to 243 without a gap, so an eighth slot would make the two ranges
// overlap and SendMsg would take the wrong branch.
enum { kCtlUse = 161, kCtlRaise = 216, kCtlLevelDown = 230, kCtlLevelUp = 237 };
enum { kDragSkillList = 8, kCmdDescribe = 3, kGripBottom = 3 };
// The icon cell includes both edges: 40 to 71 is 32 pixels, as wide as a row is high.
constexpr int kRow = 32, kIconLeft = 40, kIconRight = 71;
// Heights grow from 120 in whole rows, so the tallest window is 120 + 5 * 32 = 280, not 288. That
// shows seven rows, exactly the number of button slots.
constexpr int kBaseHeight = 120, kMaxHeight = 288;
constexpr int kServiceNv = 12;
constexpr uint32_t kFlashMs = 1000;
constexpr uint32_t kGreyName = 0x787878;

std::string Ui(const std::string& rest) { return UiFolderPrefix() + rest; }
CBitmapRes* UiBitmap(const std::string& rest) {
    return GetBitmapRes(ResolveUiPath(Ui(rest).c_str()).c_str());
}

UIBitmapButton* RowButton(UIWindow* parent, const char* normal, const char* hover, const char* pressed,
                          int id, int x, int y) {
    return AddBitmapButton(parent, Ui(normal), Ui(hover), Ui(pressed), id, x, y, 1, 1);
}

// Also answers false for the empty record that GetSkillAt gives for a position outside the list,
// so callers need no separate range check.
bool Learned(const CSkillInfo& s) { return s.m_bValid && s.m_nLevel > 0; }
} // namespace

// ---------------------------------------------------------------- the companion

const std::list<CSkillInfo>& UISkillListWnd::CompanionSkills() const {
    // Every kind other than kMercenary counts as the homunculus, here and in the three methods
    // below.
    return m_ownerKind == kMercenary ? g_skillState.m_mercSkillList : g_skillState.m_homunSkillList;
}

int UISkillListWnd::SkillPoints() const {
    return m_ownerKind == kMercenary ? g_companionState.m_mercSkillPoints
                                     : g_companionState.m_homunSkillPoints;
}

int UISkillListWnd::UseLevelOf(int id) const {
    return m_ownerKind == kMercenary ? g_skillState.GetMercSkillUseLevel(id)
                                     : g_skillState.GetHomunSkillUseLevel(id);
}

void UISkillListWnd::SetUseLevel(int id, int level) {
    if (m_ownerKind == kMercenary)
        g_skillState.SetMercSkillUseLevel(id, level);
    else
        g_skillState.SetHomunSkillUseLevel(id, level);
}

// ---------------------------------------------------------------- creation and layout

void UISkillListWnd::OnCreate(int, int cy) {
    // Children are placed from m_w and m_h, so the window must have its size before this runs. The
    // same offsets appear again in ResizeByGrip; change both together.
    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetDirection(kGripBottom);
    m_resizer->SetBitmap(Ui("btn_resize.bmp").c_str());
    m_resizer->Move(m_w - 15, m_h - 15);
    m_resizer->SetColors(static_cast<int>(0xFFFF00FF), static_cast<int>(0xFFFF00FF));
    AddChild(m_resizer);
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Create(m_w - 15, 14, 1, m_h - kFrame);
    AddChild(m_scrollBar);
    m_useButton = login_wnd::AddButton(this, "btn_use", kCtlUse, m_w - 107, m_h - 24);
    m_closeButton = login_wnd::AddButton(this, "btn_close", kCtlClose, m_w - 61, m_h - 24);
    m_columns = 1;
    m_visibleRows = (cy - kFrame) / kRow;
    AddBaseButton();
    AddCloseButton("Alt+S", 0);
    for (int k = 0; k < kRowSlots; ++k) {
        m_raiseButtons[k] =
            RowButton(this, "basic_interface\\skill_up_a.bmp", "basic_interface\\skill_up_b.bmp",
                      "basic_interface\\skill_up_c.bmp", kCtlRaise + k, 78, 21 + kRow * k);
        m_levelDownButtons[k] =
            RowButton(this, "basic_interface\\arw_left.bmp", "basic_interface\\arw_left.bmp",
                      "basic_interface\\arw_left.bmp", kCtlLevelDown + k, 112, 34 + kRow * k);
        m_levelUpButtons[k] =
            RowButton(this, "basic_interface\\arw_right.bmp", "basic_interface\\arw_right.bmp",
                      "basic_interface\\arw_right.bmp", kCtlLevelUp + k, 192, 34 + kRow * k);
    }
    // Comes last because Rebuild sets up the scroll bar and moves the row buttons, which must
    // exist by then.
    SendMsg(this, kMsgListChanged, 0, 0, 0, 0);
}

void UISkillListWnd::Rebuild() {
    m_skillList.clear();
    int count = 0;
    for (const CSkillInfo& s : CompanionSkills()) {
        // Drops a skill that has no level and cannot be raised; one at level 0 that can be raised
        // stays, so that points can be spent on it.
        if (!s.m_bValid || (!s.m_bUpgradable && s.m_nLevel == 0))
            continue;
        m_skillList.push_back(s);
        ++count;
        if (s.m_nLevel > 0 && IsLevelUseSkill(s.m_nId)) {
            const int use = UseLevelOf(s.m_nId);
            // Keeps the stored use level within 1 to the skill's level. A stored 0 at level 5
            // becomes 5, and a stored 5 becomes 3 if the level fell to 3; a stored 5 stays when
            // the level rises to 6.
            if (use < 1 || use > s.m_nLevel)
                SetUseLevel(s.m_nId, s.m_nLevel);
        }
    }
    // The first list after start never flashes: there is nothing to compare it with. Only a
    // changed count is a change: the companion's news arrive again and again with the same list,
    // and a flash stamped anew at each would never end.
    if (count != s_shared.listedCount || !s_shared.changeTimeStored) {
        if (s_shared.changeTimeStored)
            s_shared.flash = 1;
        s_shared.listedCount = count;
        s_shared.changeTime = plat::TimeMs();
        s_shared.changeTimeStored = true;
    }
    Invalidate();
    UpdateScrollBar();
    LayoutRowButtons();
}

void UISkillListWnd::UpdateScrollBar() {
    SetRowRange(m_scrollBar, static_cast<int>(m_skillList.size()), m_visibleRows, m_firstRow, m_isScrollable);
}

// Gives each of the fixed button slots the state of the row now drawn beside it. Slots with
// nothing to offer go to x = -200, outside the window, instead of being hidden or destroyed. Slot
// k always means visible row k, which is how Raise and StepUseLevel find the skill again.
void UISkillListWnd::LayoutRowButtons() {
    const bool hasPoints = SkillPoints() != 0;
    const int size = static_cast<int>(m_skillList.size());
    for (int k = 0; k < kRowSlots; ++k) {
        const int y = 34 + kRow * k;
        const bool exists = k < m_visibleRows && m_firstRow + k < size;
        const CSkillInfo s = exists ? GetVisibleSkill(k) : CSkillInfo{};
        const bool raise = exists && hasPoints && s.m_bValid && s.m_bUpgradable;
        // y - 13 is 21 + 32 * k, the height OnCreate gave the button.
        if (m_raiseButtons[k])
            m_raiseButtons[k]->Move(raise ? 78 : -200, raise ? y - 13 : y - 17);
        const bool arrows = exists && Learned(s) && IsLevelUseSkill(s.m_nId);
        if (m_levelDownButtons[k])
            m_levelDownButtons[k]->Move(arrows ? 112 : -200, y);
        if (m_levelUpButtons[k])
            m_levelUpButtons[k]->Move(arrows ? 192 : -200, y);
    }
}

// Snaps the dragged height to whole rows. A height of 200 leaves 80 above the base, cut to 64, so
// the window becomes 184 high and shows (64 + 82) / 32 = 4 rows. Anything under 120 gives the base
// height with 2 rows.
void UISkillListWnd::ResizeByGrip(int width, int height) {
    const int w = SnapItemWindowWidth(width);
    const int c = std::min(height, kMaxHeight);
    const int extra = c < kBaseHeight ? 0 : (c - kBaseHeight) / kRow * kRow;
    const int h = kBaseHeight + extra;
    m_visibleRows = (extra + 82) / kRow;
    // The children are moved only on a real size change, since a drag reports many heights that
    // snap to the same one.
    if (w != m_w || h != m_h) {
        Resize(w, h);
        m_columns = 1;
        if (m_resizer)
            m_resizer->Move(m_w - 15, m_h - 15);
        if (m_useButton)
            m_useButton->Move(m_w - 107, m_h - 24);
        if (m_closeButton)
            m_closeButton->Move(m_w - 61, m_h - 24);
        if (m_scrollBar) {
            m_scrollBar->Move(m_w - 15, 14);
            m_scrollBar->Resize(m_scrollBar->m_w, m_h - kFrame);
        }
        UpdateScrollBar();
        LayoutRowButtons();
    }
    g_windowMgr.UpdateSnapRect(this);
}

// Puts the window back where the record says. The record is validated before use, and its size
// goes through the grip message so that a stored height is snapped like a dragged one. The pointer
// is kept for StoreInfo, so the record has to outlive the window.
void UISkillListWnd::RestoreLayout(UIRectInfo* record) {
    m_rectInfo = record;
    if (!record)
        return;
    UIRectInfo::Validate(m_ownerKind == kMercenary ? UIRectInfo::MERSKILLLIST : UIRectInfo::HOMUNSKILLLIST,
                         *record, g_windowMgr.RectContext());
    Move(record->x, record->y);
    SendMsg(this, kMsgGrip, kGripBottom, record->w, record->h, 0);
}

void UISkillListWnd::StoreInfo() { itemlist::StoreRect(m_rectInfo, *this); }

// ---------------------------------------------------------------- drawing

void UISkillListWnd::OnDraw() {
    const char* suffix = s_shared.flash ? "2.bmp" : ".bmp";
    CBitmapRes* left = UiBitmap(std::string("basic_interface\\titlebar_left") + suffix);
    CBitmapRes* right = UiBitmap(std::string("basic_interface\\titlebar_right") + suffix);
    CBitmapRes* mid = UiBitmap(std::string("basic_interface\\titlebar_mid") + suffix);
    DrawBitmap(0, 0, left, false);
    if (right)
        DrawBitmap(m_w - right->GetWidth(), 0, right, false);
    // Rounds the number of 12 pixel tiles up so that no gap remains: a width of 280 leaves 256
    // between the ends and takes 22 tiles.
    for (int i = 0, n = (m_w - 24 + 11) / 12; i < n; ++i)
        DrawBitmap(12 + 12 * i, 0, mid, false);
    // At title height only the strip is showing, so the body pieces are left out.
    if (m_h != kTitle) {
        DrawSideStrips(*this, true);
        FillGridMargins(*this, Chip(2, 2));
        DrawButtonBar(2, m_w, 1);
        const int rows = (m_h - kFrame) / kRow;
        for (int r = 0; r < rows; ++r)
            DrawItemWinMid(kLeft, kTitle + kRow * r);
        const int columns = (m_w - kLeft) / kRow;
        FillBox(72, kTitle, kRow * columns - kRow, kRow * rows, Chip(2, 2));
    }
    const char* title = GetMsgString(m_ownerKind == kMercenary ? 1262 : 937);
    TextOut(17, 4, title, 0, 0, 12, kWhite);
    TextOut(16, 3, title, 0, 0, 12, 0);
    const std::string points = FormatMsgText(GetMsgString(284), {SkillPoints()});
    TextOut(16, m_h - 20, points.c_str(), 0, 0, 12, 0);

    const bool nv = g_serviceType == kServiceNv;
    for (int r = 0; r < m_visibleRows; ++r) {
        const int position = m_firstRow + r;
        if (position >= static_cast<int>(m_skillList.size()))
            break;
        const CSkillInfo s = GetSkillAt(position);
        const int y = kTitle + kRow * r;
        if (position == m_selected) {
            // The colour tells three cases apart: not learned yet, learned without an SP cost, and
            // learned with one. Only the last kind can be used from this window.
            const uint32_t fill = s.m_nLevel == 0 ? Chip(10, 2) : s.m_nSpCost == 0 ? Chip(14, 2) : Chip(6, 2);
            FillBox(104, y + 2, 164, 28, fill);
        }
        if (CBitmapRes* icon = GetUiBitmap(CGameStateSprites::GetUiItemBitmapPath(s.m_pszIdName)))
            DrawBitmap(44, y + 4, icon, true);
        const bool perLevel = s.m_nLevel > 0 && IsLevelUseSkill(s.m_nId);
        int use = 0;
        if (perLevel) {
            use = UseLevelOf(s.m_nId);
            // The same correction as in Rebuild, but for display only: drawing must not change the
            // stored level.
            if (use < 1 || use > s.m_nLevel)
                use = s.m_nLevel;
            TextOut(124, y + 17, nv ? "Nv :" : "Lv :", 0, 0, 12, 0);
            const std::string d = FormatMsgText("%2d", {use});
            TextOut(149, y + 17, d.c_str(), 0, 0, 12, use == s.m_nLevel ? 0 : kRed);
            const std::string of = FormatMsgText("/ %2d", {s.m_nLevel});
            TextOut(168, y + 17, of.c_str(), 0, 0, 12, 0);
        } else if (s.m_nLevel > 0) {
            const std::string level = FormatMsgText(nv ? "Nv : %d" : "Lv : %d", {s.m_nLevel});
            TextOut(113, y + 17, level.c_str(), 0, 0, 12, 0);
        }
        if (s.m_nLevel > 0) {
            std::string cost = GetMsgString(286);
            if (s.m_nType != 0) {
                int sp = s.m_nSpCost;
                // The table amount for the chosen level replaces the skill's own cost; 0 means the
                // table has none, and the skill's cost stands.
                if (perLevel && s.m_nLevel >= use)
                    if (const int amount = GetLevelUseSpAmount(s.m_nId, use); amount != 0)
                        sp = amount;
                cost = FormatMsgText("Sp : %d", {sp});
            }
            TextOut(212, y + 17, cost.c_str(), 0, 0, 12, 0);
        }
        TextOut(112, y + 5, GetSkillName(s.m_nId), 0, 0, 12, s.m_nLevel > 0 ? 0 : kGreyName);
    }
}

// ---------------------------------------------------------------- lookups

int UISkillListWnd::GetSkillIndexAt(int x, int y) const {
    // Only the rows on show count, so the button bar below them hits nothing. With m_firstRow 3, a
    // point 70 pixels under the title is in row 70 / 32 = 2 and gives position 5.
    if (x < kLeft || y < kTitle || y >= kTitle + kRow * m_visibleRows)
        return -1;
    const int position = m_firstRow + (y - kTitle) / kRow;
    return position < static_cast<int>(m_skillList.size()) ? position : -1;
}

CSkillInfo UISkillListWnd::GetSkillAt(int position) const {
    if (position < 0 || position >= static_cast<int>(m_skillList.size()))
        return {};
    // Walks the list from the front, which is fine for a short one. The copy stays usable when a
    // later Rebuild clears the list.
    return *std::next(m_skillList.begin(), position);
}

CSkillInfo UISkillListWnd::GetSkillIconAt(int x, int y) const {
    if (x < kIconLeft || x > kIconRight)
        return {};
    return GetSkillAt(GetSkillIndexAt(x, y));
}

CSkillInfo UISkillListWnd::GetVisibleSkill(int row) const { return GetSkillAt(m_firstRow + row); }

// ---------------------------------------------------------------- the mouse

void UISkillListWnd::Select(int position) {
    // The selection is a position, not a skill id: after a Rebuild the same position may hold
    // another skill or none. -1 clears it.
    if (position == m_selected)
        return;
    m_selected = position;
    Invalidate();
}

void UISkillListWnd::OnLBtnDown(int x, int y) {
    if (y < kTitle) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // Selects first, so a press beside the icon still marks the row; a press on no row clears the
    // mark.
    Select(GetSkillIndexAt(x, y));
    const CSkillInfo s = GetSkillIconAt(x, y);
    // Only a learned skill of non-zero type can be dragged, and only by its icon.
    if (!Learned(s) || s.m_nType == 0)
        return;
    if (CGameMode* mode = itemlist::GameMode())
        mode->BeginDragSkill(kDragSkillList, s.m_nId, s.m_pszIdName,
                             g_skillState.GetAnySkillUseLevel(s.m_nId), -1);
}

void UISkillListWnd::OnLBtnDblClk(int x, int y) {
    if (y < kTitle) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    UseSelected();
}

void UISkillListWnd::OnMouseHover(int, int) { CheckFlash(); }

void UISkillListWnd::OnRBtnDown(int x, int y) { Select(GetSkillIndexAt(x, y)); }

void UISkillListWnd::OnRBtnUp(int, int) { SendMsg(this, kMsgOpenMenu, 0, 0, 0, 0); }

void UISkillListWnd::OnWheel(int delta) {
    if (!m_isScrollable || delta == 0)
        return;
    // Scrolls three rows at most and always keeps one old row in view: with two visible rows the
    // step is 1.
    const int step = std::min(m_visibleRows - 1, 3);
    SendMsg(m_scrollBar, kMsgRows, delta < 0 ? step : -step, 0, 0, 0);
}

// ---------------------------------------------------------------- actions

void UISkillListWnd::CheckFlash() {
    // There is no timer. The flash ends at the first message or mouse move more than 1000 ms after
    // the change: stamped at 5000, it still holds at 6000 and ends at 6001.
    if (!s_shared.flash)
        return;
    const uint32_t now = plat::TimeMs();
    // A clock that went backwards ends the flash too.
    if (now < s_shared.changeTime || now - s_shared.changeTime > kFlashMs) {
        s_shared.flash = 0;
        Invalidate();
    }
}

void UISkillListWnd::UseSelected() {
    CSkillInfo s = GetSkillAt(m_selected);
    // The message carries a pointer to this local copy, so it is valid only until SendMsg returns.
    if (s.m_bValid && s.m_nLevel != 0 && s.m_nSpCost != 0)
        SendMsg(this, kMsgUseSkill, reinterpret_cast<intptr_t>(&s), 0, 0, 0);
}

// Outside a flash the click is remembered and sent on. During a flash only the remembered skill
// passes, so repeated clicks keep raising the same skill while rows shift under the mouse.
void UISkillListWnd::Raise(int row) {
    if (SkillPoints() == 0)
        return;
    const CSkillInfo s = GetVisibleSkill(row);
    if (!s_shared.flash) {
        s_shared.lastRaisedId = s.m_nId;
        if (s.m_bValid)
            ToMode(modemsg::kRaiseSkillLevel, s.m_nId);
        return;
    }
    // Right after the list changed a row may hold another skill than the one clicked at.
    if (s.m_bValid && s.m_nId == s_shared.lastRaisedId)
        ToMode(modemsg::kRaiseSkillLevel, s.m_nId);
}

void UISkillListWnd::StepUseLevel(int row, int step) {
    const CSkillInfo s = GetVisibleSkill(row);
    if (!s.m_bValid)
        return;
    // A stored 0 (none chosen yet) shows as the full level, but steps from 0.
    int level = UseLevelOf(s.m_nId) + step;
    // Level 1 is the floor: from a stored 0 a step down gives -1 and ends at 1, as a step up does.
    if (level <= 0)
        level = 1;
    if (level > s.m_nLevel)
        level = s.m_nLevel;
    SetUseLevel(s.m_nId, level);
    Invalidate();
}

// Without a valid selection the menu opens with no entries.
void UISkillListWnd::OpenContextMenu() {
    m_menuItems.clear();
    if (GetSkillAt(m_selected).m_bValid)
        m_menuItems.push_back({GetMsgString(322), kCmdDescribe});
    ::OpenMenu(m_menuItems, WindowId());
}

intptr_t UISkillListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Runs before the switch so that Raise sees a flash that has run out as over.
    CheckFlash();
    switch (msg) {
    case kMsgControl:
        if (a == kCtlUse) {
            UseSelected();
        } else if (a == kCtlClose) {
            // Nothing of this object is touched after the window is deleted.
            g_windowMgr.DeleteWindow(WindowId());
        } else if (a >= kCtlRaise && a < kCtlRaise + kRowSlots) {
            Raise(static_cast<int>(a) - kCtlRaise);
        } else if (a >= kCtlLevelDown && a < kCtlLevelDown + kRowSlots) {
            StepUseLevel(static_cast<int>(a) - kCtlLevelDown, -1);
        } else if (a >= kCtlLevelUp && a < kCtlLevelUp + kRowSlots) {
            StepUseLevel(static_cast<int>(a) - kCtlLevelUp, 1);
        } else {
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        }
        return 0;
    case kMsgRows:
    case kMsgPageUp:
    case kMsgPageDown: {
        const int old = m_firstRow;
        // A page moves one row less than is visible, so one row stays in view: with seven rows it
        // moves six.
        m_firstRow += msg == kMsgRows     ? static_cast<int>(a)
                      : msg == kMsgPageUp ? 1 - m_visibleRows
                                          : m_visibleRows - 1;
        UpdateScrollBar();
        LayoutRowButtons();
        Invalidate();
        // Reports how far the list moved, measured after the scroll bar was updated.
        return m_firstRow - old;
    }
    case kMsgGrip:
        if (a == kGripBottom)
            ResizeByGrip(static_cast<int>(b), static_cast<int>(c));
        return 0;
    case kMsgListChanged:
        Rebuild();
        return 0;
    case kMsgLayout:
        RestoreLayout(reinterpret_cast<UIRectInfo*>(a));
        return 0;
    case kMsgMenuChoice: {
        const CSkillInfo s = GetSkillAt(m_selected);
        // The selection is looked up again, because the list may have changed while the menu was
        // open; the index is checked before it is used on m_menuItems.
        if (!s.m_bValid || a < 0 || a >= static_cast<intptr_t>(m_menuItems.size()) ||
            m_menuItems[static_cast<size_t>(a)].code != kCmdDescribe)
            return 0;
        if (UIWindow* describe = g_windowMgr.MakeWindow(kWndSkillDescribe))
            describe->SendMsg(this, kMsgDescribeSkill, s.m_nId, 0, 0, 0);
        return 0;
    }
    case kMsgOpenMenu:
        OpenContextMenu();
        return 0;
    case kMsgUseSkill: {
        // a must point to a CSkillInfo that lives through this call; it is passed on to the mode
        // as it came, with the chosen use level beside it.
        const auto* s = reinterpret_cast<const CSkillInfo*>(a);
        if (s && s->m_nLevel != 0)
            ToMode(modemsg::kSkillFromSlot, a, UseLevelOf(s->m_nId));
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
