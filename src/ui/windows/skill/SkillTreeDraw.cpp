// How the skill tree paints itself: frame, bars and points, the grid of the full layout with the
// player's figure, and the rows of the compact layout.
#include "app/ClientInfo.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "data/tables/SkillQuery.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "state/GameStateSkills.h"
#include "state/GameStateSprites.h"
#include "ui/Colours.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/guild/UIGuildWnd.h"
#include "ui/windows/select/CharLook.h"
#include "ui/windows/skill/SkillTreeEntry.h"
#include "ui/windows/skill/UINewSkillListWnd.h"

#include <algorithm>
#include <string>

using namespace skilltree;

namespace {

constexpr uint32_t kFrameGrey = 0xC3C3C3;
constexpr uint32_t kDim = 0x666666, kUnlearned = 0x787878;
constexpr uint32_t kNeedFill = 0xCCC0FF, kNeedLine = 0xC1B6FF, kRaisable = 0xF0C4AF;
// In the grid, the first marks a level raised above the server's by the plan, the second a use
// level that differs from the learned one. The next line has their counterparts for the compact
// rows.
constexpr uint32_t kPlannedLevel = 0xFF3C7F, kChosenLevel = 0x7F3CFF;
constexpr uint32_t kPlannedRow = 0xFF0000, kChosenRow = 0x0000FF, kPointsLeft = 0xFF0000;
// Used both to count motions and to draw the figure; the two must name the same action or the
// frames would not fit.
constexpr int kFigureAction = 23;
// The service type for which the compact rows write "Nv :" in place of "Lv :".
constexpr int kServiceNv = 12;

std::string Basic(const char* name) { return UiFolderPrefix() + "basic_interface\\" + name; }

/// A skill's icon, or the stand-in icon; null when neither loads.
CBitmapRes* SkillIcon(const CSkillInfo& s) {
    if (CBitmapRes* icon = GetUiBitmap(CGameStateSprites::GetUiItemBitmapPath(s.m_pszIdName ? s.m_pszIdName : "")))
        return icon;
    return GetUiBitmap(UiFolderPrefix() + "item\\am_berserkpitcher.bmp");
}

/// The use level shown for a per-level skill: the chosen one, or the learned level when none
/// (or a stale one) is chosen.
int ShownUseLevel(const CSkillInfo& s) {
    // With the skill at level 5, a use level of 3 is shown as 3, while 0 or 7 is shown as 5.
    const int u = g_skillState.GetSkillUseLevel(s.m_nId);
    return u < 1 || u > s.m_nLevel ? s.m_nLevel : u;
}

std::string Number(int value) { return std::to_string(value); }

// Gives null for an empty name and also when the resource is of another type, so callers have to
// check the result.
template <class T> T* Fetch(const std::string& name) {
    if (name.empty())
        return nullptr;
    return dynamic_cast<T*>(InstanceCResMgr().GetByString(name));
}

} // namespace

void UINewSkillListWnd::OnDraw() {
    const int inset = Inset();
    // In the full layout the figure's animation repaints only its own corner: a white box wipes
    // the old frame and the new one goes on top. The rest stays from the last full draw, so a
    // change to the grid needs m_fullRedraw set. The compact layout has no figure and is repainted
    // whole.
    if (!IsCompact() && !m_fullRedraw) {
        FillBox(inset + 10, 302, 45, 60, kWhite);
        DrawCharacter();
        return;
    }
    ClearBitmap(kColourKey);
    // Leaves the top 20 and the bottom 32 pixels for the bars, which are drawn over the key
    // colour.
    FillBox(inset, 20, m_w - inset, m_h - 32 - 20, kWhite);
    DrawRoundBox(inset, 0, m_w - inset, m_h, kFrameGrey);
    DrawRoundBox(inset + 2, 2, m_w - inset - 4, m_h - 4, kFrameGrey);

    CBitmapRes* upLeft = GetUiBitmap(Basic("skill_upbar_left.bmp"));
    CBitmapRes* upRight = GetUiBitmap(Basic("skill_upbar_right.bmp"));
    CBitmapRes* upMid = GetUiBitmap(Basic("skill_upbar_mid.bmp"));
    DrawBitmap(inset, 0, upLeft, false);
    if (upRight)
        DrawBitmap(m_w - upRight->GetWidth(), 0, upRight, false);
    // Fills the span between the two 12-pixel ends with tiles 5 pixels apart, rounding up so no
    // strip stays bare: a span of 256 takes 260 / 5 = 52 tiles.
    for (int k = 0, n = (m_w - inset - 24 + 4) / 5; k < n; ++k)
        DrawBitmap(inset + 12 + 5 * k, 0, upMid, false);

    CBitmapRes* botLeft = GetUiBitmap(Basic("skill_botbar_left.bmp"));
    CBitmapRes* botRight = GetUiBitmap(Basic("skill_botbar_right.bmp"));
    CBitmapRes* botMid = GetUiBitmap(Basic("skill_botbar_mid.bmp"));
    if (botLeft)
        DrawBitmap(inset, m_h - botLeft->GetHeight(), botLeft, false);
    if (botRight)
        DrawBitmap(m_w - botRight->GetWidth(), m_h - botRight->GetHeight(), botRight, false);
    // The tile count divides by the picture's width, so a missing or zero-width picture must be
    // skipped.
    if (botMid && botMid->GetWidth() > 0)
        for (int k = 0, w = botMid->GetWidth(), n = (m_w - inset - 24 + w - 1) / w; k < n; ++k)
            DrawBitmap(inset + 12 + 5 * k, m_h - botMid->GetHeight(), botMid, false);

    const char* title = GetMsgString(283);
    // The white copy one pixel down and right lies under the black one and gives the title a light
    // edge.
    TextOut(41, 6, title, 0, 0, 12, kWhite);
    TextOut(40, 5, title, 0, 0, 12, 0);

    const std::string points = FormatMsgText(GetMsgString(284), {m_pointsToSpend});
    const int px = IsCompact() ? 30 : 80;
    TextOut(px, m_h - 23, points.c_str(), 0, 0, 12, 0);
    // Where the points text ends; the total is appended from here further down.
    const int end = px + GetTextWidth(points.c_str(), 0, 0, 12);

    if (IsCompact()) {
        DrawList();
    } else {
        DrawGrid();
        DrawCharacter();
    }

    // Points are planned but not yet spent on the server. With 5 of 8 left, " / 8" is added behind
    // the text and the 5 is painted again in red, set back from the end by its own width. It
    // covers the first one only if message 284 ends with the number.
    if (m_pointsToSpend < ServerPoints()) {
        const std::string total = " / " + Number(ServerPoints());
        TextOut(end, m_h - 23, total.c_str(), 0, 0, 12, 0);
        const std::string left = Number(m_pointsToSpend);
        TextOut(end - GetTextWidth(left.c_str(), 0, 0, 12), m_h - 23, left.c_str(), 0, 0, 12, kPointsLeft);
    }
    // From now on the full layout repaints just the figure until the flag is set again.
    m_fullRedraw = 0;
}

void UINewSkillListWnd::DrawGrid() {
    CBitmapRes* empty = GetUiBitmap(Basic("no_skill.bmp"));
    // The same grid the skills use below: 76 and 44 are the icon's corner in the first cell, so an
    // icon lands on its empty picture.
    for (int i = 0; i < kGridCells; ++i)
        DrawBitmap(76 + 68 * (i % 7), 44 + 56 * (i / 7), empty, true);

    const bool otherTab = IsOtherTab(m_currentTab);
    // Returns the entry for a skill id, whose second member is the level needed, or null when the
    // skill is not required. The other tab shows no requirements. The pointer goes into
    // m_requirements, which must not change while drawing.
    auto requirement = [&](int id) -> const LevelPair* {
        if (otherTab)
            return nullptr;
        for (const LevelPair& r : m_requirements)
            if (r.first == id)
                return &r;
        return nullptr;
    };
    for (const CSkillInfo& s : GetTabList(m_currentTab, false)) {
        // Scrolling moves by whole rows of seven. Cell 17 with one row scrolled away is p = 10,
        // which is column 3 of row 1, so x0 is 276 and y0 is 56. Skills without a cell or outside
        // the visible rows are skipped.
        const int p = Cell(s) - 7 * m_scrollPos;
        if (Cell(s) == -1 || p < 0 || p >= kGridCells)
            continue;
        const int x0 = 72 + 68 * (p % 7), y0 = 56 * (p / 7);
        const bool learned = s.m_nLevel != 0;
        const bool raisable = m_pointsToSpend != 0 && s.m_bValid && s.m_bUpgradable;
        uint32_t base = kDim, levelColour = kDim;
        const LevelPair* need = requirement(s.m_nId);
        // A required skill wins over one that can be raised, and that over a plain one. The icon's
        // tint below follows the same order, so box and icon agree.
        if (need) {
            FillBox(x0 + 3, y0 + 43, 26, 26, kNeedFill);
            DrawRoundBox(x0 + 2, y0 + 42, 28, 28, kNeedLine);
        } else if (raisable) {
            FillBox(x0 + 3, y0 + 43, 26, 26, kRaisable);
            DrawRoundBox(x0 + 2, y0 + 42, 28, 28, kRaisable);
        } else {
            FillBox(x0 + 3, y0 + 43, 26, 26, kWhite);
        }
        if (CBitmapRes* icon = SkillIcon(s)) {
            if (need) {
                DrawBitmapTinted(1, x0 + 4, y0 + 44, icon, true, false);
                // The level needed is written at the icon's lower right; the learned level, if
                // there is one, still appears under the icon.
                if (need->second >= 1) {
                    const std::string level = Number(need->second);
                    TextOutOutlined(x0 + 30, y0 + 58, level.c_str(), 0, kWhite, 0, 0, 11, 1);
                }
            } else if (raisable) {
                DrawBitmapTinted(3, x0 + 4, y0 + 44, icon, true, false);
            } else if (learned) {
                DrawBitmap(x0 + 4, y0 + 44, icon, true);
            } else {
                DrawBitmapTinted(0, x0 + 4, y0 + 44, icon, true, false);
            }
        }
        if (!need && !raisable && !learned)
            base = levelColour = kUnlearned;
        // Compares with the server's entry for the same cell. Coming after the grey above, it lets
        // a planned raise keep its own colour.
        if (GetEntry(Cell(s), true).m_nLevel < s.m_nLevel)
            levelColour = kPlannedLevel;

        if (learned) {
            const int y = y0 + 70, left = x0 + 4;
            if (!IsLevelUseSkill(s.m_nId)) {
                const std::string level = Number(s.m_nLevel);
                const int w = GetTextWidth(level.c_str(), 0, 0, 11, 1);
                TextOutOutlined(left + (24 - w) / 2, y, level.c_str(), 0, levelColour, kWhite, 0, 11, 1);
            } else {
                const int u = ShownUseLevel(s);
                const std::string use = Number(u), slash = " / ", level = Number(s.m_nLevel);
                // Use level, slash and learned level are drawn one by one because each has its own
                // colour. The whole group is measured first so that it can be centred under the
                // 24-pixel icon.
                const std::string group = use + slash + level;
                int x = left + (24 - GetTextWidth(group.c_str(), 0, 0, 11, 1)) / 2;
                TextOutOutlined(x, y, use.c_str(), 0, u == s.m_nLevel ? base : kChosenLevel, kWhite, 0, 11, 1);
                x += GetTextWidth(use.c_str(), 0, 0, 11, 1);
                TextOutOutlined(x, y, slash.c_str(), 0, base, kWhite, 0, 11, 1);
                x += GetTextWidth(slash.c_str(), 0, 0, 11, 1);
                TextOutOutlined(x, y, level.c_str(), 0, levelColour, kWhite, 0, 11, 1);
            }
        }
        const std::string name = CutTextToWidth(GetSkillName(s.m_nId), 48, 0, 11, 0);
        const int w = GetTextWidth(name.c_str(), 0, 0, 11);
        // The name is centred in a 48-pixel field from x0 - 8, whose middle, x0 + 16, is also the
        // icon's middle. A name 30 pixels wide starts 9 pixels in.
        TextOut(x0 - 8 + (w < 48 ? (48 - w) / 2 : 0), y0 + 30, name.c_str(), 0, 0, 11, base);
    }
}

void UINewSkillListWnd::DrawList() {
    const std::list<CSkillInfo>& list = GetTabList(m_currentTab, false);
    const std::list<CSkillInfo>& server = GetTabList(m_currentTab, true);
    // The shown list and the server's are walked in step, so the comparison of levels relies on
    // both having the same order. Once the server's list runs out, g is null and no raise is
    // marked.
    auto serverAt = server.begin();
    int position = 0, drawn = 0;
    const bool nv = g_serviceType == kServiceNv;
    for (auto it = list.begin(); it != list.end(); ++it, ++position) {
        const CSkillInfo& s = *it;
        const CSkillInfo* g = serverAt != server.end() ? &*serverAt : nullptr;
        // Has to advance for rows scrolled away too, before the skip below, or the two lists would
        // drift apart.
        if (serverAt != server.end())
            ++serverAt;
        if (position < m_scrollPos)
            continue;
        if (drawn >= m_visibleRows * m_columns)
            break;
        // Rows are 32 pixels apart and counted from the first visible one, so the third drawn
        // starts at 30 + 64 = 94.
        const int y0 = 30 + 32 * drawn++;
        const bool learned = s.m_nLevel != 0;
        // The highlight is filled before icon and text so that they stay visible; its colour tells
        // unlearned skills, learned ones with no SP cost and the others apart.
        if (position == m_hoveredCell)
            FillBox(104, y0 + 2, 164, 28,
                    !learned              ? guildwnd::Chip(10, 2)
                    : s.m_nSpCost == 0    ? guildwnd::Chip(14, 2)
                                          : guildwnd::Chip(6, 2));
        uint32_t base = 0;
        if (CBitmapRes* icon = SkillIcon(s)) {
            if (learned)
                DrawBitmap(44, y0 + 4, icon, true);
            else
                DrawBitmapTinted(0, 44, y0 + 4, icon, true, false);
        }
        if (!learned)
            base = kUnlearned;
        const uint32_t levelColour = g && g->m_nLevel < s.m_nLevel ? kPlannedRow : base;
        const bool perLevel = IsLevelUseSkill(s.m_nId);
        if (learned) {
            const int y = y0 + 17;
            // A per-level skill has its label and numbers further right while no plan is pending;
            // during a plan they line up with those of the other skills.
            TextOut(perLevel && !m_planPending ? 124 : 113, y, nv ? "Nv :" : "Lv :", 0, 0, 12, base);
            if (!perLevel) {
                TextOut(137, y, Number(s.m_nLevel).c_str(), 0, 0, 12, levelColour);
            } else {
                const int u = ShownUseLevel(s);
                // Padding to two places keeps the slash from shifting much between one- and
                // two-digit levels.
                const std::string use = FormatMsgText("%2d", {u});
                int x = m_planPending ? 137 : 149;
                TextOut(x, y, use.c_str(), 0, 0, 12, u != s.m_nLevel ? kChosenRow : base);
                x += GetTextWidth(use.c_str(), 0, 0, 12) + 7;
                TextOut(x, y, "/ ", 0, 0, 12, base);
                x += GetTextWidth("/ ", 0, 0, 12);
                TextOut(x, y, FormatMsgText("%2d", {s.m_nLevel}).c_str(), 0, 0, 12, levelColour);
            }
        }
        std::string cost;
        // Skills of type 0 show a fixed message in place of an SP cost.
        if (s.m_nType == 0) {
            cost = GetMsgString(286);
        } else {
            // Starts from the cost at the level shown. A per-level skill learned in this tab takes
            // the cost at its chosen use level instead: with level 5 and use level 3, that of
            // level 3. If that cost is 0 or the use level is above the skill's, the skill's own
            // m_nSpCost is shown.
            int sp = GetLevelUseSpAmount(s.m_nId, s.m_nLevel);
            if (perLevel && IsLearnedInTab(s.m_nId)) {
                const int use = g_skillState.GetSkillUseLevel(s.m_nId);
                const int amount = GetLevelUseSpAmount(s.m_nId, use);
                sp = amount != 0 && use <= s.m_nLevel ? amount : s.m_nSpCost;
            }
            cost = "Sp : " + Number(sp) + (CGameStateSkills::IsPercentSpSkill(s.m_nId) ? "%" : "");
        }
        TextOut(212, y0 + 17, cost.c_str(), 0, 0, 12, base);
        TextOut(112, y0 + 5, GetSkillName(s.m_nId), 0, 0, 12, base);
    }
}

void UINewSkillListWnd::DrawCharacter() {
    if (!m_dc)
        return;
    // The player's figure stands in the lower left corner; a clip above the window is cut at its
    // top edge.
    CharLook look;
    BuildPlayerLook(look, 48, m_h - 25);
    look.action = kFigureAction;
    const uint32_t now = plat::TimeMs();
    // Body and head each count their frames by their own act's motions, on the one clock that
    // either of them starts again.
    auto frameOf = [&](CharLook::Layer layer) {
        const CActRes* act = Fetch<CActRes>(look.actName[layer]);
        const int n = act ? act->GetMotionCount(kFigureAction) : 1;
        // Every 300 ms is one step, and the steps are divided by the act's motion count in whole
        // numbers. After 750 ms, 2 steps have passed: one motion gives frame 2, two motions give
        // frame 1.
        int m = static_cast<int>((now - m_animationStart) / 300.0) / n;
        // Frames run from 0 to 2. Going past that returns to 0 and restarts the clock for body and
        // head alike.
        if (m > 2) {
            m = 0;
            m_animationStart = now;
        }
        return m;
    };
    look.motion = frameOf(CharLook::BODY);
    CharLookPaint paint;
    // Runs after the body's call: if that restarted the clock, the head sees no time elapsed, as
    // both use the same now, and starts again at 0 with it.
    paint.headMotion = frameOf(CharLook::HEAD);
    paint.withHeadgear = false;
    paint.doramOffsets = true;
    paint.doramDirection = kFigureAction;
    paint.intoBitmap = true;
    DrawCharLook(*this, look, paint);
}
