/*
 * Finds which status icon the mouse is over and fills a balloon with its description, its
 * remaining time and, for two icons, a text of their own. UpdateStatusIconTooltip hides the
 * balloon, turns the mouse position into a place in the icon grid, asks the host for the time
 * limit, and lets Prepare build the lines when the icon has changed. The time line is then
 * rewritten on each call, so a standing balloon counts down without being rebuilt. The free
 * functions make texts from shared item, quest and overheat state; the overheat one also clears a
 * stale counter.
 */
#include "mode/game/balloons/StatusTooltip.h"

#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstring>

namespace {

// Cells are 45 by 35 pixels, counted leftwards from 18 pixels inside the right edge and downwards
// from y 168.
constexpr int kTop = 168;
constexpr int kRightMargin = 18;
constexpr int kColumn = 45, kRow = 35;
constexpr int kNoLimit = 999999;
constexpr int kBlankLineBytes = 35;
/// A description ends at its first empty line; a script that never gives one stops here.
constexpr int kMaxDescriptionLines = 64;
constexpr uint32_t kBackColour = 0xC0C0C0;

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

constexpr int kAmmoIcon = 695, kOverheatIcon = 373;
constexpr uint32_t kAmmoColour = 0xFABEBE;
// A counter last raised exactly 10000 ms ago still shows; at 10001 ms it is dropped.
constexpr uint32_t kOverheatHoldMs = 10001;

/// The first "%d" of a message replaced by the number, the rest as written.
std::string SubstituteNumber(const std::string& text, int n) {
    const size_t at = text.find("%d");
    return at == std::string::npos ? text : text.substr(0, at) + std::to_string(n) + text.substr(at + 2);
}

} // namespace

OverheatState g_overheat;

bool GetAmmoTooltip(int icon, std::string* text, uint32_t* colour) {
    if (icon != kAmmoIcon)
        return false;
    CItemRecord ammo;
    g_itemState.FindInventoryItemByIndex(ammo, g_equipState.m_ammoIndex);
    if (ammo.m_itemName.empty())
        return false;
    *text = ammo.GetDisplayName() + " : " + std::to_string(ammo.m_count);
    *colour = kAmmoColour;
    return true;
}

bool GetOverheatTooltip(int icon, uint32_t now, std::string* text, uint32_t* colour) {
    if (icon != kOverheatIcon)
        return false;
    // The unsigned difference stays right when the clock wraps past zero. The reset is written to
    // the shared state, so it outlasts this call.
    if (now - g_overheat.time >= kOverheatHoldMs)
        g_overheat.counter = 0;
    if (g_overheat.counter == 0)
        return false;
    *text = SubstituteNumber(GetMsgString(3026), g_overheat.counter);
    *colour = 0;
    return true;
}

// A count of 3 with a goal of 10 gives the name followed by " [ 3 / 10 ]". A goal not yet told
// gives " [ 0 / 0 ]" at a count of 0.
std::string FormatHuntObjective(const CQuestInfo& quest, int index) {
    if (index < 0 || index >= CQuestInfo::kMaxHunts)
        return {};
    const char* stored = quest.huntMobName[index];
    // The stored name fills its field when it is as long: it need not end in a zero.
    std::string name(stored, strnlen(stored, CQuestInfo::kMobNameSize));
    if (name.empty())
        name = CRenewQuestMgr::BuildQuestText(quest.huntFlags[index], quest.huntMinLevel[index],
                                              quest.huntMaxLevel[index]);
    const int current = quest.huntCurrent[index], goal = quest.huntRequired[index];
    // A goal of 0 is one the server has not told yet (a quest it just added sends none): such a
    // hunt is not complete, whatever its count.
    if (goal > 0 && current == goal)
        return name + " [ " + GetMsgString(2030) + " ]";
    return name + " [ " + std::to_string(current) + " / " + std::to_string(goal) + " ]";
}

bool StatusTooltipHost::GetTimeLimitInfo(int icon, int* hasLimit, int* limitLine) {
    CLuaScript* lua = DataMainScript();
    return lua && lua->IsFunction("GetTimeLimitInfo") &&
           LuaCallFunction(lua, "GetTimeLimitInfo", "d>dd", icon, hasLimit, limitLine);
}

// Each component is cut to eight bits and packed with red lowest: 255, 128, 0 becomes 0x000080FF.
// On false neither output is written, so a caller must test the result first.
bool StatusTooltipHost::GetStateIconDescript(int icon, int line, std::string* text, uint32_t* colour) {
    CLuaScript* lua = DataMainScript();
    const char* s = nullptr;
    int r = 0, g = 0, b = 0;
    if (!lua || !lua->IsFunction("GetStateIconDescript") ||
        !LuaCallFunction(lua, "GetStateIconDescript", "dd>sddd", icon, line, &s, &r, &g, &b))
        return false;
    *text = s ? s : "";
    *colour = static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 |
              static_cast<uint32_t>(b & 0xFF) << 16;
    return true;
}

uint32_t StatusTooltipHost::Now() const { return PlayClockMs(); }

bool IsSpecialTooltipIcon(int icon) { return icon == 373 || icon == 695; }

std::string SubstituteOnce(const std::string& line, const std::string& value) {
    const size_t at = line.find("%s");
    if (at == std::string::npos)
        return line;
    return line.substr(0, at) + value + line.substr(at + 2);
}

std::string CStatusTooltip::GetStatusTimeText(int icon, std::span<const modereplay::SStatusIconEntry> icons,
                                              int* realId) const {
    auto it = std::find_if(icons.begin(), icons.end(), [icon](const modereplay::SStatusIconEntry& e) {
        return e.id == icon || (e.id == 42 && icon == 12);
    });
    if (it == icons.end())
        return {};
    // Id 42 also answers for icon 12, so the id found can differ from the one asked for. It is
    // handed out before the time is tested, and so is set even when the text comes back empty.
    if (realId)
        *realId = it->id;
    if (it->time == kNoLimit || it->time == 0)
        return {};
    // Signed 64-bit values let a passed end time go negative instead of wrapping to a huge
    // remainder. With an end of 10500 and a clock of 9900, live play takes 10 - 9 = 1 second,
    // while a replay sees 600 ms and shows 0.
    const int64_t end = static_cast<uint32_t>(it->time), now = m_host.Now();
    // A replay's end times are on its play clock, where less than a second left counts as none.
    const int64_t left =
        g_replayPlaying ? (end - now >= 1000 ? (end - now) / 1000 : 0) : end / 1000 - now / 1000;
    // An icon whose time has run out waits for the server to take it away: it shows 0.
    if (left <= 0)
        return " 0 " + std::string(GetMsgString(1808));
    // Parts that are zero are left out: 3725 seconds gives 1 hour, 2 minutes and 5 seconds, while
    // 7200 gives the hours alone.
    const int s = static_cast<int>(left);
    std::string text;
    if (s / 3600)
        text += std::to_string(s / 3600) + " " + GetMsgString(1697);
    if (s % 3600 / 60)
        text += " " + std::to_string(s % 3600 / 60) + " " + GetMsgString(1807);
    if (s % 60)
        text += " " + std::to_string(s % 60) + " " + GetMsgString(1808);
    return text;
}

void CStatusTooltip::UpdateStatusIconTooltip(int x, int y,
                                             std::span<const modereplay::SStatusIconEntry> icons,
                                             std::span<const int> order) {
    // Hidden first, so that each early return below leaves no balloon on the screen.
    if (m_stateInfoBalloon)
        m_stateInfoBalloon->SetShow(0);
    if (icons.empty())
        return;
    const int screenH = m_host.ScreenHeight();
    const int perColumn = (screenH - 169) / kRow;
    const int right = m_host.ScreenWidth() - kRightMargin;
    // On a 1024 by 768 screen a column holds 599 / 35 = 17 icons. Twenty icons need 2 columns, so
    // x is taken from 1006 - 90 + 15 = 931 to 1006. The test for perColumn below 1 must stay
    // first, as CeilDiv divides by it.
    const int n = static_cast<int>(icons.size());
    // A screen too low for one row of icons has no icon under the mouse.
    if (perColumn < 1 || x < right - CeilDiv(n, perColumn) * kColumn + 15 || x > right || y < kTop ||
        y > perColumn * kRow + kTop) {
        m_stateInfoIconId = -1;
        return;
    }
    const int u = right - x, v = y - kTop;
    const int k = CeilDiv(u, kColumn), j = CeilDiv(v, kRow);
    // The 15 pixels at the left of a cell and the 5 at its bottom are gaps. The remembered icon is
    // kept there, so returning to it reuses the balloon.
    if ((u > kColumn * k - 15 && u < kColumn * k) || (v > kRow * j - 5 && v < kRow * j))
        return;
    // Positions run down a column, then on to the next one leftwards. With 17 per column, u = 50
    // and v = 40 give 1 + 1 * 17 = 18.
    const int index = v / kRow + u / kColumn * perColumn;
    if (index >= n || index >= static_cast<int>(order.size()))
        return;
    const int icon = order[static_cast<size_t>(index)];
    if (icon == -1) {
        m_stateInfoIconId = -1;
        if (m_stateInfoBalloon)
            m_stateInfoBalloon->SetText(" ", kBlankLineBytes);
        return;
    }
    int hasLimit = 0, limitLine = -1;
    if (!m_host.GetTimeLimitInfo(icon, &hasLimit, &limitLine))
        hasLimit = 0, limitLine = -1;
    const std::string timeText = hasLimit ? GetStatusTimeText(icon, icons) : std::string();

    // The same icon keeps its lines and place. The two special icons are rebuilt on each call
    // because their text can change while the mouse rests.
    if (icon == m_stateInfoIconId && m_stateInfoBalloon && !IsSpecialTooltipIcon(icon)) {
        if (!m_stateInfoBalloon->m_lines.empty() && !m_stateInfoBalloon->m_lines[0].empty())
            m_stateInfoBalloon->SetShow(1);
    } else {
        UITransBalloonText* b = Prepare(icon, limitLine, timeText);
        // A first line of " " means Prepare found nothing to say. The balloon then stays hidden
        // and the icon is not remembered, so the next call tries again.
        if (!b->m_lines.empty() && b->m_lines[0] != " ") {
            b->SetShow(1);
            const int bx = right - index / perColumn * kColumn - b->m_w - 30;
            const int by = std::min(index % perColumn * kRow + 171, screenH - b->m_h);
            b->Move(bx, by);
            m_stateInfoIconId = icon;
        }
    }

    // The line is fetched afresh because the one on show has already lost its "%s". Script lines
    // count from 1 and balloon lines from 0.
    if (hasLimit && !timeText.empty() && limitLine != -1 && m_stateInfoBalloon) {
        std::string line;
        uint32_t colour = 0;
        if (m_host.GetStateIconDescript(icon, limitLine, &line, &colour))
            m_stateInfoBalloon->ReplaceLine(SubstituteOnce(line, timeText).c_str(), limitLine - 1);
    }
}

UITransBalloonText* CStatusTooltip::Prepare(int icon, int limitLine, const std::string& timeText) {
    UITransBalloonText* b = m_stateInfoBalloon.Get();
    if (b) {
        // The single space marks a reused balloon as blank, which the loop below tests before it
        // appends.
        b->SetText(" ", kBlankLineBytes);
    } else {
        b = new UITransBalloonText;
        b->Create(50, 50);
        g_windowMgr.AddWindow(b);
        b->m_userValue = 11;
        b->SetBackColor((b->m_boxColor & 0xFF000000u) | kBackColour);
        m_stateInfoBalloon = b;
    }
    std::string text;
    uint32_t colour = 0;
    // An ammunition text stands in place of the script's description; the overheat text further
    // down is added after it.
    if (m_host.GetAmmoTooltip(icon, &text, &colour)) {
        b->SetColoredText(text.c_str(), colour);
    } else {
        for (int i = 1; i <= kMaxDescriptionLines; ++i) {
            if (!m_host.GetStateIconDescript(icon, i, &text, &colour) || text.empty())
                break;
            if (i == limitLine)
                text = SubstituteOnce(text, timeText);
            const bool blank = b->m_lines.empty() || b->m_lines[0] == " ";
            if (i == 1 || blank)
                b->SetColoredText(text.c_str(), colour);
            else
                b->AddColoredLine(text.c_str(), colour);
        }
    }
    if (m_host.GetOverheatTooltip(icon, &text, &colour) && !text.empty())
        b->AddColoredLine(text.c_str(), colour);
    return b;
}
