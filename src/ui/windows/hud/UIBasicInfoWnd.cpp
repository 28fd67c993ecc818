/*
 * Shows the character's name, job, levels, vitals, experience, money and weight in a full or a
 * mini layout, and opens other windows from its buttons. The window's height is the layout state:
 * SetLayout resizes the window and moves its children, and OnDraw picks the drawing that matches
 * the height. Values come from the shared game state each time it draws. The button row and the
 * menu icons are separate windows that hang under this one, so moves and height changes must place
 * them again. SendMsg restores a saved layout, refreshes the window and handles the buttons.
 */
#include "ui/windows/hud/UIBasicInfoWnd.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateItems.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLevels.h"
#include "state/GameStateLogin.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateWallet.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/core/FoldSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
enum {
    kCtlStatus = 169,
    kCtlEscMenu = 170,
    kCtlItems = 171,
    kCtlEquipment = 172,
    kCtlSkills = 173,
    kCtlMessenger = 176,
    kCtlChatRoom = 191,
    kCtlWorldMap = 196,
    kCtlCloseAll = 199,
    kCtlCart = 224,
    kCtlQuests = 338,
    kCtlGuild = 350,
};
// Height of the strip that takes drags and double clicks; the mini layout's box starts right below
// it.
constexpr int kTitleStrip = 17;

using enum CGameStateLevels::MaxLevelKey;

// The index is not checked, so pass only keys of the level table.
int Limit(int index) { return g_levelState.m_maxLevelTable[static_cast<size_t>(index)]; }

// Builds an opaque colour with red in the lowest byte: red 1, green 2, blue 3 gives 0xFF030201.
uint32_t Chip(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(column, row, &r, &g, &b);
    return 0xFF000000u | static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16;
}

// Text beyond 255 characters is cut. The values must match the format's specifiers in type and
// number.
std::string Format(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

/// Red under a quarter of the maximum, as the share is computed in single precision.
uint32_t VitalColour(int current, int maximum) {
    // A maximum of 0 would mean dividing by zero, so it counts as normal. 24 of 100 is red, while
    // 25 of 100 is still black.
    if (maximum == 0)
        return kBlack;
    return static_cast<float>(current) * 100.0f / static_cast<float>(maximum) < 25.0f ? kRed : kBlack;
}

/// A window's share as an integer percentage; 0 for no maximum. In 64 bits: a large value times
/// 100 would wrap in 32.
int Percent(int current, int maximum) {
    // For example, 30,000,000 * 100 is 3,000,000,000, above the 32-bit limit of 2,147,483,647. The
    // result is cut, not rounded: 2 of 3 gives 66.
    return maximum == 0 ? 0 : static_cast<int>(int64_t{current} * 100 / maximum);
}

void Toggle(int id) {
    if (!g_windowMgr.DeleteWindow(id))
        g_windowMgr.MakeWindow(id);
}

bool Open(int id) { return g_windowMgr.GetWindow(id) != nullptr; }

/// The server sends the cart's capacity (the second value of its cart packet) only for a
/// character that has a cart.
bool HasCart() { return g_itemState.m_cartValues[1] > 0; }
} // namespace

// The first group that matches the displayed job decides, so the order of the tests matters for a
// job that fits more than one.
int UIBasicInfoWnd::MaxBaseLevel() {
    const int job = g_jobState.GetDisplayJob();
    if (CGameStateJobs::IsThirdJob(job))
        return Limit(kBaseLevel3rd);
    if (CGameStateJobs::IsExpandedSuperNoviceJob(job))
        return Limit(kBaseLevelExtend2);
    if (CGameStateJobs::IsExpandedClassJob(job))
        return Limit(kBaseLevelUpperJob);
    if (CGameStateJobs::IsDoramJob(job))
        return Limit(kBaseLevelDoram);
    return Limit(kBaseLevel);
}

// Single job ids are tested before the wider groups and win over them. Job 4010 falls in 4008 to
// 4022 and gets the second-job limit, 4023 lies just outside and gets the novice limit, and a job
// that matches nothing gets the base one.
int UIBasicInfoWnd::MaxJobLevel() {
    const int job = g_jobState.GetDisplayJob();
    if (CGameStateJobs::IsSuperNoviceJob(job))
        return Limit(kJobLevelSuperNovice);
    if ((job >= 4008 && job <= 4022) || job == 24 || job == 25 || job == 4228 || job == 4222)
        return Limit(kJobLevel2nd);
    if (job == 0 || job == 4023 || job == 4001)
        return Limit(kJobLevelNovice);
    if (CGameStateJobs::IsThirdJob(job))
        return Limit(kJobLevel3rd);
    if (CGameStateJobs::IsExpandedClassJob(job))
        return Limit(kJobLevelUpperJob);
    if (CGameStateJobs::IsDoramJob(job))
        return Limit(kJobLevelDoram);
    return Limit(kJobLevelBase);
}

// A percentage with one decimal. At the top level it is 100 whatever the experience values say.
float UIBasicInfoWnd::ExpPercent() {
    const int64_t current = std::max<int64_t>(g_playerState.m_baseExp, 0);
    int64_t next = g_playerState.m_baseExpNext;
    if (next <= 0)
        next = current + 1;
    if (g_playerState.m_baseLevel == MaxBaseLevel())
        return 100.0f;
    // Cuts to tenths instead of rounding, so 99.96 percent gives 999 tenths and shows as 99.9, not
    // as a full 100.
    const double tenths = std::trunc(static_cast<double>(current) / static_cast<double>(next) * 1000.0);
    return static_cast<float>(tenths) * 0.1f;
}

void UIBasicInfoWnd::OnCreate(int cx, int cy) {
    AddBaseButton();
    if (UIBitmapButton* mini = AddMiniButton("Alt+V, Ctrl+V", 0))
        mini->Move(cx - 14, 3);
    m_nameText = new UIStaticText();
    m_nameText->Create(cx - 20, 15);
    m_nameText->SetFont(0, 12, 0);
    m_nameText->SetTextFit(g_characterState.GetCharName().c_str());
    m_nameText->Move(9, 23);
    AddChild(m_nameText);
    m_hpBar = new UIBarGraphPlayerHp();
    // The HP and SP bars are given the addresses of the player's values, while the experience bars
    // below get copies taken at creation.
    m_hpBar->SetSource(&g_playerState.m_hp, &g_playerState.m_maxHp);
    m_hpBar->Create(135, 9);
    // Parked outside the window until SetLayout gives the bar its place.
    m_hpBar->Move(-100, -100);
    AddChild(m_hpBar);
    m_spBar = new UIBarGraphPlayerSp();
    m_spBar->SetSource(&g_playerState.m_sp, &g_playerState.m_maxSp);
    m_spBar->Create(135, 9);
    m_spBar->Move(-100, -100);
    AddChild(m_spBar);
    const auto expBar = [this](int64_t current, int64_t next, int y) {
        auto* bar = new UIINT64BarGraph();
        bar->m_noLowColor = 1;
        bar->m_current = current;
        bar->m_maximum = next;
        bar->Create(112, 6);
        bar->Move(84, m_lineOffset + y);
        AddChild(bar);
        return bar;
    };
    m_baseExpBar = expBar(g_playerState.m_baseExp, g_playerState.m_baseExpNext, 76);
    m_jobExpBar = expBar(g_playerState.m_jobExp, g_playerState.m_jobExpNext, 86);
    // Comes last because SetLayout moves the name and all four bars without testing their
    // pointers. The height must equal the mini or the full height for a layout to be applied.
    SetLayout(cy);
}

// Puts the window's top left corner at this window's bottom left, in screen coordinates. It reads
// the current height, so any resize has to come first.
void UIBasicInfoWnd::PlaceUnder(UIWindow* w) {
    int x = 0, y = m_h;
    LocalToScreen(&x, &y);
    w->Move(x, y);
}

// Any height other than the mini or full one changes neither size nor children; only the menu
// icons are placed again. The mini layout hides the button row and moves the bars out of view, and
// the full layout brings them back.
void UIBasicInfoWnd::SetLayout(int height) {
    const char* name = g_characterState.GetCharName().c_str();
    UIWindow* row = g_windowMgr.GetWindow(kWndButtonsOfBasic);
    if (height == m_miniHeight) {
        Resize(m_w, m_miniHeight);
        if (row) {
            row->SetShow(0);
            PlaceUnder(row);
        }
        m_nameText->Resize(m_w - 30, 15);
        m_nameText->SetTextFit(name);
        m_nameText->Move(17, 3);
        for (UIWindow* bar : {static_cast<UIWindow*>(m_hpBar), static_cast<UIWindow*>(m_spBar),
                              static_cast<UIWindow*>(m_baseExpBar), static_cast<UIWindow*>(m_jobExpBar)})
            bar->Move(-100, -100);
    } else if (height == m_fullHeight) {
        Resize(m_w, m_fullHeight);
        if (row) {
            row->SetShow(1);
            PlaceUnder(row);
        }
        m_hpBar->Move(35, 53);
        m_spBar->Move(35, 68);
        m_nameText->Resize(m_w - 20, 15);
        m_nameText->SetTextFit(name);
        m_nameText->Move(9, 22);
        // At the top level there is no progress to show, so the bar goes out of view. The job bar
        // below does the same, also for a level above its limit.
        if (g_playerState.m_baseLevel == MaxBaseLevel())
            m_baseExpBar->Move(-200, 78);
        else
            m_baseExpBar->Move(85, m_lineOffset + 76);
        if (g_playerState.m_jobLevel >= MaxJobLevel())
            m_jobExpBar->Move(-200, 88);
        else
            m_jobExpBar->Move(85, m_lineOffset + 88);
    }
    if (UIWindow* icons = g_windowMgr.GetWindow(kWndMenuIcon))
        PlaceUnder(icons);
}

// Any height but these two draws nothing.
void UIBasicInfoWnd::OnDraw() {
    if (m_h == m_miniHeight)
        DrawMini();
    else if (m_h == m_fullHeight)
        DrawFull();
}

void UIBasicInfoWnd::DrawMini() {
    const uint32_t edge = Chip(14, 6), body = Chip(2, 2);
    DrawRoundBox(0, kTitleStrip, m_w, m_h - kTitleStrip, edge);
    // Squares off the box's upper corners so that it joins the title strip. The body is then
    // painted one pixel further in, which leaves the edge colour as a border.
    FillBox(0, kTitleStrip, m_w, 5, edge);
    FillBox(1, kTitleStrip, m_w - 2, m_h - 19, body);
    FillBox(2, m_h - 2, m_w - 4, 1, body);
    DrawTitleBar(0, "", 0);

    const char* job = g_jobState.GetJobName(g_jobState.GetDisplayJob());
    const double percent = ExpPercent();
    int font = 1, size = 14, x = 9;
    std::string line;
    if (g_serviceType == 12) {
        // This service shows whole percents: the cast cuts 12.3 to 12.
        line = Format("Nv. %2d / %s / Nv. %2d / Exp. %lld %%", g_playerState.m_baseLevel, job, g_playerState.m_jobLevel,
                      static_cast<long long>(percent));
    } else {
        const int displayJob = g_jobState.GetDisplayJob();
        // For these job ids on service 0 the line uses another font at size 11 instead of 14.
        if (g_serviceType == 0 &&
            ((displayJob >= 4046 && displayJob <= 4049) || (displayJob >= 4239 && displayJob <= 4244)))
            font = 0, size = 11;
        line = Format("Lv.%2d / %s / Lv.%2d / Exp. %.1lf %%", g_playerState.m_baseLevel, job, g_playerState.m_jobLevel, percent);
        // A line that does not fit from x = 9 is rebuilt in a shorter form and centred: 200 pixels
        // in a window of 220 start at 10. If even that is wider than the window, it starts at 3.
        if (GetTextWidth(line.c_str(), 0, font, size) + 9 > m_w) {
            line = Format("Lv%2d / %s / Lv%2d / Exp%.1lf%%", g_playerState.m_baseLevel, job, g_playerState.m_jobLevel, percent);
            const int width = GetTextWidth(line.c_str(), 0, font, size);
            x = width > m_w ? 3 : (m_w - width) / 2;
        }
    }
    TextOut(x, 20, line.c_str(), 0, font, size, kBlack);

    // The SP text starts where the HP pieces end, or at the line's start without them.
    const bool longForms = x == 9;
    int at = x;
    if (g_playerState.m_maxHp != 0) {
        const std::string hp = Format(longForms ? "HP. %d / %d" : "HP %d / %d", g_playerState.m_hp, g_playerState.m_maxHp);
        TextOut(at, 36, hp.c_str(), 0, 1, 14, VitalColour(g_playerState.m_hp, g_playerState.m_maxHp));
        at += GetTextWidth(hp.c_str(), 0, 1, 14);
        TextOut(at, 36, " | ", 0, 1, 14, kBlack);
        at += GetTextWidth(" | ", 0, 1, 14);
    }
    // A negative maximum leaves out the SP text; a maximum of 0 still shows it, in black.
    if (g_playerState.m_maxSp < 0)
        return;
    const std::string sp = Format(longForms ? "SP. %d / %d" : "SP %d / %d", g_playerState.m_sp, g_playerState.m_maxSp);
    TextOut(at, 36, sp.c_str(), 0, 1, 14, VitalColour(g_playerState.m_sp, g_playerState.m_maxSp));
}

void UIBasicInfoWnd::DrawFull() {
    DrawBitmap(0, 0, GetUiBitmap(UiName("basic_interface\\basewin_bg2.bmp")), false);
    DrawTitleBar(0, "", 0);

    const bool smallJob = g_serviceType == 0 || g_serviceType == 14;
    TextOut(9, 36, g_jobState.GetJobName(g_jobState.GetDisplayJob()), 0, smallJob ? 0 : 1, smallJob ? 12 : 14, kBlack);
    const char* title = g_serviceType == 1 ? "Basic Info" : GetMsgString(238);
    // The title is drawn twice, white first and then black one pixel up and left, so the white
    // stays visible as a relief.
    TextOut(18, 3, title, 0, 0, 12, kWhite);
    TextOut(17, 2, title, 0, 0, 12, kBlack);

    TextOut(17, 51, "HP", 0, 1, 14, kBlack);
    TextOut(17, 65, "SP", 0, 1, 14, kBlack);
    // Percent would answer 0 for a missing maximum, so the text is left out instead of showing 0%.
    if (g_playerState.m_maxHp != 0)
        TextOut(173, 51, Format("%d%%", Percent(g_playerState.m_hp, g_playerState.m_maxHp)).c_str(), 0, 1, 14, kBlack);
    if (g_playerState.m_maxSp != 0)
        TextOut(173, 65, Format("%d%%", Percent(g_playerState.m_sp, g_playerState.m_maxSp)).c_str(), 0, 1, 14, kBlack);

    const bool portuguese = g_serviceType == 12;
    TextOut(17, m_lineOffset + 71, Format(portuguese ? "Base. %d" : "Base Lv. %d", g_playerState.m_baseLevel).c_str(), 0,
            1, 14, kBlack);
    TextOut(17, m_lineOffset + 83, Format(portuguese ? "Classe. %d" : "Job Lv. %d", g_playerState.m_jobLevel).c_str(), 0,
            1, 14, kBlack);

    // The longest 32-bit number with commas, -2,147,483,648, takes 14 characters and a terminator,
    // which fits in 16.
    char digits[16] = {};
    const std::string money = Format("Diru : %s", FormatIntWithCommas(g_walletState.m_money, digits));
    const int y = m_lineOffset + 103;
    TextOutRight(m_w - 5, y, money.c_str(), 0, 1, 14, kBlack, 0);
    const int moneyWidth = GetTextWidth(money.c_str(), 0, 1, 14);
    const std::string weight =
        Format(portuguese ? "Peso : %3d / %3d" : "Weight : %3d / %3d", g_walletState.m_weight, g_walletState.m_maxWeight);
    // The divisor is at least 1, so a maximum that has not been set cannot divide by zero. The
    // warning starts at the threshold itself: with a threshold of 50, 1,000 of 2,000 turns red.
    const bool heavy =
        int64_t{g_walletState.m_weight} * 100 / std::max(g_walletState.m_maxWeight, 1) >= g_loginState.m_account.weightWarningPercent;
    // Right-aligned to end 5 pixels left of the money text, so the weight shifts as the amount
    // gets longer.
    TextOutRight(m_w - moneyWidth - 10, y, weight.c_str(), 0, 1, 14, heavy ? kRed : kBlack, 0);
}

void UIBasicInfoWnd::OnLBtnDown(int x, int y) {
    // Clicks below the strip stop here and do not reach the frame.
    if (y < kTitleStrip)
        UIFrameWnd::OnLBtnDown(x, y);
}

void UIBasicInfoWnd::OnLBtnDblClk(int, int y) {
    if (y < kTitleStrip)
        SendMsg(this, kMsgControl, kCtlMinimise, 0, 0, 0);
}

void UIBasicInfoWnd::OnMouseMove(int x, int y) {
    // The frame's handler runs first because it may move this window; the two hanging windows are
    // then placed by the new position.
    UIFrameWnd::OnMouseMove(x, y);
    for (int id : {kWndMenuIcon, kWndButtonsOfBasic})
        if (UIWindow* w = g_windowMgr.GetWindow(id))
            PlaceUnder(w);
}

void UIBasicInfoWnd::OnMouseHover(int x, int y) {
    // Only the lower left corner reacts, 100 pixels wide and 20 high, and only in the full layout.
    if (m_h != m_fullHeight || x < 0 || x >= 100 || y < m_h - 20 || y >= m_h)
        return;
    CMode* mode = g_modeMgr.m_mode;
    if (!mode)
        return;
    const std::string text = Format("Weight %d%%", Percent(g_walletState.m_weight, g_walletState.m_maxWeight));
    int sx = 0, sy = m_h - 39;
    LocalToScreen(&sx, &sy);
    mode->ShowHelpBalloon(text.c_str(), sx, sy, 0xFFFFFFFFu, 0);
}

void UIBasicInfoWnd::StoreInfo() {
    StoreLayout(m_layout, *this, m_h, UIRectInfo::BASICINFO_ISSHOW, m_buttonRowShown);
}

// Any height other than the mini one folds to mini. The old height is kept because
// FinishHeightChange needs it after the resize.
void UIBasicInfoWnd::ToggleLayout() {
    const int before = m_h;
    SetLayout(m_h == m_miniHeight ? m_fullHeight : m_miniHeight);
    FinishHeightChange(*this, before);
}

intptr_t UIBasicInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgLayout: {
        auto* record = reinterpret_cast<UIRectInfo*>(a);
        if (!record)
            return 0;
        // The record is validated before its height and position are used. Its pointer is then
        // kept for StoreInfo, so the record has to outlive this message.
        UIRectInfo::Validate(UIRectInfo::BASICINFO, *record, g_windowMgr.RectContext());
        m_layout = record;
        m_buttonRowShown = record->extra[UIRectInfo::BASICINFO_ISSHOW] != 0 ? 1 : 0;
        SetLayout(record->h);
        Move(record->x, record->y);
        // SetLayout placed the row before the window moved and showed or hid it by height. Here it
        // gets the final position and the saved visibility instead.
        if (UIWindow* row = g_windowMgr.GetWindow(kWndButtonsOfBasic)) {
            PlaceUnder(row);
            row->SetShow(m_buttonRowShown);
        }
        return 0;
    }
    case kMsgRefresh:
        // Outside the full layout the row's visibility goes back to the saved flag; in the full
        // layout it is left alone.
        if (m_h != m_fullHeight)
            if (UIWindow* row = g_windowMgr.GetWindow(kWndButtonsOfBasic))
                row->SetShow(m_buttonRowShown);
        Invalidate();
        return 0;
    case kMsgControl:
        break;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    switch (a) {
    case kCtlMinimise:
        ToggleLayout();
        break;
    case kCtlStatus:
        Toggle(11);
        break;
    case kCtlEscMenu:
        Toggle(155);
        break;
    case kCtlItems:
        Toggle(8);
        break;
    case kCtlEquipment:
        Toggle(10);
        break;
    case kCtlSkills:
        Toggle(37);
        break;
    case kCtlMessenger:
        Toggle(69);
        break;
    case kCtlQuests:
        Toggle(321);
        break;
    case kCtlGuild:
        // Window 59 is toggled whatever the membership, unlike the lookup in PlainWindowOf, which
        // gives 212 without a guild.
        Toggle(59);
        break;
    case kCtlWorldMap:
        Toggle(140);
        break;
    case kCtlChatRoom:
        // An open window 27 is closed and nothing more; with window 28 open the button does
        // nothing. Windows 41 and 45 prevent opening 27, and a message says so.
        if (g_windowMgr.DeleteWindow(27) || Open(28))
            break;
        if (Open(41) || Open(45))
            g_windowMgr.ShowMessageBox(GetMsgString(587), 0, 1, 0, 0, BoxTitle(),
                                       280, 120, 0);
        else
            g_windowMgr.MakeWindow(27);
        break;
    case kCtlCart:
        if (Open(227))
            break;
        // The delete is tried first, so an open cart window closes in any case, while opening one
        // needs a cart.
        if (!g_windowMgr.DeleteWindow(40) && HasCart())
            g_windowMgr.MakeWindow(40);
        break;
    case kCtlCloseAll:
        for (int id : {11, 13, 8, 321, 10, 69, 27, 30, 37, 38, 88, 86, 87, 40, 59})
            g_windowMgr.DeleteWindow(id);
        // Window 36 is only hidden, while those in the list above are deleted.
        g_windowMgr.ShowWindow(36, false);
        SetLayout(m_miniHeight);
        // The snap rectangle is updated after the fold so that it matches the new height.
        g_windowMgr.UpdateSnapRect(this);
        break;
    default:
        break;
    }
    return 0;
}
