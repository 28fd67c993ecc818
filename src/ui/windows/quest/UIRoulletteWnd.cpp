/*
 * Shows the roulette manager's state and turns clicks into server requests. OnDraw paints prizes,
 * coin counts and items from the manager, then lets UpdateButtons place the buttons to suit.
 * Clicks come back to SendMsg as control messages, which send the spin and take-prize packets. In
 * sprite mode 2, OnProcess lays animated sprites over the bitmap buttons and turns presses on them
 * into the same control messages. Controls not in use are parked outside the window. Hover and
 * right click both find their item through ItemAt.
 */
#include "ui/windows/quest/UIRoulletteWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateItems.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/quest/RoulletteMgr.h"

#include <string>

namespace {

constexpr int kParked = -100;
constexpr int kButtonY = 398;
constexpr int kStartX = 339;
constexpr int kPrizeX = 203;
// Rows count from 0 at the bottom, so 6 is the last of seven. UpdateButtons does not bring the
// start button out on it.
constexpr int kTopRow = 6;
constexpr uint32_t kRefusedColour = 0x6464FF;
constexpr int kHover = 1, kPressed = 2, kSpent = 3;

std::string RoulettePicture(const char* name) { return UiName("basic_interface\\roullette\\") + name; }

std::string RouletteSprite(const char* name) { return std::string("roullette\\") + name; }

// Falls back to one shared default manager while none exists, so callers can read the state
// without a null check.
CRoulletteMgr& RouletteMgr() {
    static CRoulletteMgr empty;
    return g_roulletteMgr ? *g_roulletteMgr : empty;
}

// Indices 0 and 1 need ten coins for a spin, index 2 just one. GetNextStageOffset uses the same
// thresholds, so change both together.
bool AnyCoins(const CRoulletteMgr& m) { return m.m_coins[2] > 0 || m.m_coins[1] >= 10 || m.m_coins[0] >= 10; }

// The packet table's length is used only when it is positive and fits the buffer. Otherwise the
// buffer's own size is sent, so the send is never told to read past the bytes given.
void SendToServer(uint16_t id, uint8_t* bytes, int size) {
    const int length = CConnection::GetPacketSize(id);
    CVelConnection::GetInstance().SendPacket(length > 0 && length <= size ? length : size, bytes);
}

// States 0 and 1 share the normal picture and state 2 has the pressed one. A picture without a
// size still gives a 1 x 1 button.
UIBitmapButton* MakeBitmapButton(const char* normal, const char* pressed, int id) {
    auto* b = new UIBitmapButton();
    b->SetBitmapName(RoulettePicture(normal).c_str(), 0);
    b->SetBitmapName(RoulettePicture(normal).c_str(), 1);
    b->SetBitmapName(RoulettePicture(pressed).c_str(), 2);
    b->Create(b->m_bitmapWidth > 0 ? b->m_bitmapWidth : 1, b->m_bitmapHeight > 0 ? b->m_bitmapHeight : 1);
    b->Move(kParked, kParked);
    b->m_id = id;
    return b;
}

UISpriteButton* MakeSpriteButton(const char* name, int w, int h) {
    auto* b = new UISpriteButton();
    b->SetSprite(RouletteSprite(name).c_str());
    b->m_animate = 1;
    b->Create(w, h);
    // A 99 x 99 sprite parked here covers -100 to -2 on both axes, so none of it shows.
    b->Move(kParked, kParked);
    return b;
}

void Park(UIWindow* w) {
    // The sprite pointers stay null when the window was made outside sprite mode 2.
    if (w)
        w->Move(kParked, kParked);
}

} // namespace

bool UIRoulletteWnd::SpriteMode() const { return g_displayState.m_spriteMode == 2; }

void UIRoulletteWnd::OnCreate(int, int) {
    AddCloseButton("", 0);
    m_start = MakeBitmapButton("StartRoullette_a.bmp", "StartRoullette_b.bmp", kStart);
    AddChild(m_start);
    if (SpriteMode()) {
        m_startSprite = MakeSpriteButton("Start.spr", 99, 99);
        AddChild(m_startSprite);
        m_prizeSprite = MakeSpriteButton("GetWinPrize.spr", 99, 99);
        AddChild(m_prizeSprite);
        m_arrowSprite = MakeSpriteButton("stageArrow.spr", 35, 40);
        AddChild(m_arrowSprite);
    }
    m_prize = MakeBitmapButton("GetWinPrize_a.bmp", "GetWinPrize_b.bmp", kPrize);
    AddChild(m_prize);
    for (size_t i = 0; i < m_coinTexts.size(); ++i) {
        auto* text = new UIStaticText();
        text->Create(25, 12);
        // One count per coin index, 84 pixels apart: y 134, 218 and 302.
        text->Move(575, 134 + 84 * static_cast<int>(i));
        AddChild(text);
        m_coinTexts[i] = text;
    }
}

intptr_t UIRoulletteWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgRefresh) {
        Invalidate();
        return 0;
    }
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
    case kClose:
        // Closing is refused while a spin runs; the window manager gets message 2640 instead.
        if (RouletteMgr().m_spinning)
            g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(2640)), kRefusedColour, 0, 0);
        else
            g_windowMgr.DeleteWindow(kWindowId);
        break;
    case kStart:
        // m_ready drops as soon as the request goes out, so further presses send nothing until
        // SetReady(true).
        if (m_ready) {
            // The packet id goes low byte first: 0x0a1f becomes 1f 0a.
            uint8_t spin[2] = {0x1f, 0x0a};
            SendToServer(0x0a1f, spin, sizeof spin);
            m_ready = 0;
        }
        break;
    case kPrize:
        if (RouletteMgr().m_resultShown) {
            // The low byte of b travels as the third byte; a press on the prize sprite passes 0.
            uint8_t take[3] = {0x21, 0x0a, static_cast<uint8_t>(b)};
            SendToServer(0x0a21, take, sizeof take);
        }
        break;
    default:
        break;
    }
    return 0;
}

CItemRecord UIRoulletteWnd::GetSlotItemAt(int x, int y) {
    m_hoverColumn = 0;
    m_hoverRow = 0;
    int row = -1;
    // Rows climb in steps of 40 pixels. The loop ends after i = 6 (344 - 240 = 104), as i = 7
    // gives exactly 64. A row is 27 pixels high here, so the gaps between rows belong to no slot.
    for (int i = 0; 344 - 40 * i > 64; ++i)
        if (y >= 344 - 40 * i && y <= 370 - 40 * i) {
            row = i;
            break;
        }
    if (row < 0)
        return CItemRecord();
    // The row stays recorded even when no column is hit; ItemAt reads both hover members after the
    // call.
    m_hoverRow = row;
    int column = -1;
    // Each row starts 36 pixels further right and has one slot fewer, from 9 down to 3. The point
    // (200, 310) falls in row 1 (304 to 330) and column 0 (194 to 221).
    for (int j = 0; j <= 8 - row; ++j)
        if (x >= 158 + 36 * (row + j) && x <= 185 + 36 * (row + j)) {
            column = j;
            break;
        }
    if (column < 0)
        return CItemRecord();
    m_hoverColumn = column;
    const CItemRecord* found = RouletteMgr().FindSlot(row, column);
    return found ? *found : CItemRecord();
}

// A shown result decides first: one row up, or 0 on the last row or when m_stay is set. Otherwise
// the highest coin index with enough coins wins, so 30 coins of index 0 alone give 4, but adding
// one of index 2 gives 0.
int UIRoulletteWnd::GetNextStageOffset() const {
    const CRoulletteMgr& m = RouletteMgr();
    if (m.m_resultShown)
        return m.m_row + 1 < CRoulletteMgr::kRows && !m.m_stay ? 1 : 0;
    if (m.m_coins[2] > 0)
        return 0;
    if (m.m_coins[1] >= 10)
        return 2;
    if (m.m_coins[0] >= 10)
        return 4;
    return 0;
}

// Later steps override earlier ones: coins bring the start button out, a running spin parks it
// again, and a shown result brings it back on any row but the last, whatever the coins.
void UIRoulletteWnd::UpdateButtons() {
    const CRoulletteMgr& m = RouletteMgr();
    if (m.m_row != kTopRow && AnyCoins(m))
        m_start->Move(kStartX, kButtonY);
    if (m.m_spinning) {
        Park(m_start);
        Park(m_arrowSprite);
    }
    if (m.m_resultShown) {
        m_prize->Move(kPrizeX, kButtonY);
        if (m.m_row != kTopRow)
            m_start->Move(kStartX, kButtonY);
    } else {
        Park(m_prize);
        Park(m_prizeSprite);
    }
}

void UIRoulletteWnd::OnDraw() {
    const CRoulletteMgr& m = RouletteMgr();
    DrawTitleBar(0, GetMsgString(2641), 0);
    DrawBackground(17, 0, "basic_interface\\roullette\\roulletteBG.bmp");
    for (size_t i = 0; i < m_coinTexts.size(); ++i)
        m_coinTexts[i]->SetTextFit(std::to_string(m.m_coins[i]).c_str());
    if (m.m_spinning || (m.m_resultShown && !m.m_stay))
        DrawBitmap(482, 344 - 40 * m.m_row, GetUiBitmap(RoulettePicture("stageArrow.bmp")), true);
    UpdateButtons();
    // The current row is drawn in colour only while a spin runs or its result is shown; at other
    // times the whole board is grey.
    const bool live = m.m_spinning || m.m_resultShown;
    for (const auto& [key, record] : m.m_prizes) {
        const int x = 159 + 36 * (key.row + key.column), y = 344 - 40 * key.row;
        if (key.row == m.m_row && live)
            DrawItemIconWithCount(x, y, record, 0, 0);
        else
            DrawItemIconGreyWithCount(0, x, y, record, 0, 0);
    }
    if (m.m_resultShown && m.m_resultItem.m_count != 0)
        DrawItemIconWithCount(189, 145, m.m_resultItem, 0, 0);
    if (m.m_prizeItem.m_count != 0)
        DrawItemIconWithCount(60, 135, m.m_prizeItem, 0, 0);
}

void UIRoulletteWnd::OnProcess() {
    const CRoulletteMgr& m = RouletteMgr();
    // Height of the row the next spin would run on: row 1 with an offset of 2 gives 337 - 40 * 3 =
    // 217.
    const int arrowY = 337 - 40 * (m.m_row + GetNextStageOffset());
    const bool nextRowOpen = m.m_resultShown && !m.m_stay;
    // The sprites exist only when the window was made in sprite mode 2: a mode switched to 2
    // while it is open keeps the bitmap arrows until the window is made again.
    if (!SpriteMode() || !m_startSprite || !m_prizeSprite || !m_arrowSprite) {
        if (m_start->m_state == kHover && m_ready) {
            CBitmapRes* arrow = GetUiBitmap(RoulettePicture("stageArrow.bmp"));
            if (!m.m_spinning)
                DrawBitmap(480, arrowY, arrow, true);
            if (nextRowOpen)
                DrawBitmap(480, 297 - 40 * m.m_row, arrow, true);
            m_start->SetState(0);
        }
        return;
    }
    if (m_start->m_state == kHover && m_ready) {
        if (!m.m_spinning) {
            m_startSprite->Move(kStartX, kButtonY);
            m_startSprite->SetToolTip(GetMsgString(2684));
            m_arrowSprite->Move(480, arrowY);
        }
        // Below the last row this is the same height as arrowY, since the offset is then 1: at row
        // 2 both give 217.
        if (nextRowOpen)
            m_arrowSprite->Move(480, 297 - 40 * m.m_row);
        m_start->SetState(0);
    }
    if (m_startSprite->m_state == kPressed) {
        // The state leaves kPressed before the request is sent, so the next pass does not send it
        // again.
        m_startSprite->SetState(kSpent);
        Park(m_startSprite);
        m_startSprite->SetToolTip("");
        SendMsg(this, kMsgControl, kStart, 0, 0, 0);
        m_start->SetState(kPressed);
    }
    if (m_prize->m_state == kHover) {
        m_prizeSprite->Move(kPrizeX, kButtonY);
        m_prizeSprite->SetToolTip(GetMsgString(2683));
        m_prize->SetState(0);
    }
    if (m_prizeSprite->m_state == kPressed) {
        m_prizeSprite->SetState(kSpent);
        Park(m_prizeSprite);
        m_prizeSprite->SetToolTip("");
        SendMsg(this, kMsgControl, kPrize, 0, 0, 0);
        m_prize->SetState(kPressed);
    }
    const CMode* mode = g_modeMgr.m_mode;
    // The sprites stay out only while the cursor action is 2 and no spin runs. This follows the
    // press checks, so a click is handled before its sprite is parked.
    if (!mode || mode->m_cursorAction != 2 || m.m_spinning) {
        Park(m_startSprite);
        Park(m_prizeSprite);
        Park(m_arrowSprite);
        Invalidate();
    }
    if (m.m_resultShown)
        m_prizeSprite->Invalidate();
    if (!m.m_spinning) {
        m_startSprite->Invalidate();
        m_arrowSprite->Invalidate();
    }
}

// The balloon position is filled in even when nothing is hit, so callers must test the item's
// m_count. For a slot it lies 14 pixels above the icon.
CItemRecord UIRoulletteWnd::ItemAt(int x, int y, int* bx, int* by) {
    const CRoulletteMgr& m = RouletteMgr();
    CItemRecord item = GetSlotItemAt(x, y);
    *bx = 155 + 36 * (m_hoverColumn + m_hoverRow);
    *by = 330 - 40 * m_hoverRow;
    // Row 5 shares these heights, but its first slot starts at x 338, so this box covers no slot
    // and the item stays empty until a result is shown.
    if (y >= 143 && y <= 173 && x >= 186 && x <= 216) {
        *bx = 186;
        *by = 130;
        if (m.m_resultShown)
            item = m.m_resultItem;
    }
    if (y >= 133 && y <= 163 && x >= 60 && x <= 88) {
        item = m.m_prizeItem;
        *bx = 57;
        *by = 121;
    }
    return item;
}

void UIRoulletteWnd::OnMouseHover(int x, int y) {
    int bx = 0, by = 0;
    const CItemRecord item = ItemAt(x, y, &bx, &by);
    CMode* mode = g_modeMgr.m_mode;
    if (item.m_count == 0 || !mode)
        return;
    LocalToScreen(&bx, &by);
    std::string text = item.GetDisplayName();
    if (item.m_isIdentified && item.m_optionCount > 0)
        text = FormatMsgText(GetMsgString(2600), {MsgArg(text), MsgArg(item.m_optionCount)});
    mode->ShowHelpBalloon(text.c_str(), bx, by, CGameStateItems::GetItemNameColor(item), 0);
}

void UIRoulletteWnd::OnRBtnDown(int x, int y) {
    int bx = 0, by = 0;
    const CItemRecord item = ItemAt(x, y, &bx, &by);
    if (item.m_count == 0)
        return;
    // The address sent is that of a local, valid only until this handler returns.
    if (UIWindow* describe = g_windowMgr.MakeWindow(kWndItemCollection))
        describe->SendMsg(this, kMsgDescribe, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}
