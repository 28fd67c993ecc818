/*
 * Runs two small windows that each send one choice to the current mode. The cart window builds its
 * buttons from the player's level on creation, and a list message may replace them; the design
 * number is carried in the button id, so a click can be turned back into a design whatever slot it
 * stood in. The taming window is an animation counted in draws: OnProcess invalidates it, OnDraw
 * advances the tick, and both work out the same frame from tick and divisor to tell whether the
 * reels stand. A click sends the request value stored by an earlier message.
 */
#include "ui/windows/item/UICartTamingWnds.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStatePlayer.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/item/SpriteClipDraw.h"

#include <algorithm>

namespace {
enum { kModeCart = 154, kModeTame = 149 };
constexpr int kRowPitch = 98;
} // namespace

// ---- cart selection -----------------------------------------------------------------------------

const char* UISelectCartWnd::GetCartName(int design) {
    // Designs outside 0 to 11 give null, which AddCartButton takes as a sign to add nothing.
    static const char* const kNames[kDesigns] = {"손수레",  "손수레1",      "손수레2",      "손수레3",
                                                 "손수레4", "손수레5",      "손수레6",      "손수레7",
                                                 "손수레8", "선물상자카트", "포링싣은카트", "포링카트"};
    return design >= 0 && design < kDesigns ? kNames[design] : nullptr;
}

// The slot picks the cell and the design shifts the picture within it. Slot 7 with design 7 is
// column 2, row 1, shifted by 13 and 28, so it lands at 153, 110.
void UISelectCartWnd::GetCartButtonPos(int slot, int design, int* x, int* y) {
    const int column = slot % 5, row = slot / 5;
    int dx = 0, dy = 28;
    switch (design) {
    case 0:
    case 1:
    case 9:
        dy = 15;
        break;
    case 3:
        dx = 18, dy = 18;
        break;
    case 4:
        dx = 15, dy = 23;
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        dx = 13;
        break;
    case 10:
        dx = 16, dy = 15;
        break;
    case 11:
        dy = 5;
        break;
    default:
        break;
    }
    *x = 70 * column + dx;
    *y = 82 * row + dy;
}

// The level must exceed a threshold, not just reach it: level 40 gives 1 design, 41 gives 2 and
// 131 gives 9.
int UISelectCartWnd::CartCountForLevel(int level) {
    static const int kThresholds[] = {0, 40, 65, 80, 90, 100, 110, 120, 130};
    return static_cast<int>(
        std::count_if(std::begin(kThresholds), std::end(kThresholds), [level](int t) { return level > t; }));
}

void UISelectCartWnd::AddCartButton(int slot, int design) {
    const char* name = GetCartName(design);
    if (!name)
        return;
    auto* b = new UISpriteButton();
    b->SetSprite(plat::codepage::K(std::string("이팩트\\") + name + ".spr").c_str());
    b->Create(100, 100);
    int x = 0, y = 0;
    GetCartButtonPos(slot, design, &x, &y);
    b->Move(x, y);
    b->m_action = 0;
    b->m_motion = 0;
    b->m_id = kFirstCartId + design;
    AddChild(b);
}

void UISelectCartWnd::AddCartsForLevel() {
    m_count = CartCountForLevel(g_playerState.m_baseLevel);
    for (int i = 0; i < m_count; ++i)
        AddCartButton(i, i);
    // Rounds up to whole rows of five: 5 carts need one row and 98 pixels, 9 carts need two rows
    // and 196.
    if (m_count > 0)
        Resize(m_w, ((m_count - 1) / 5 + 1) * kRowPitch);
}

void UISelectCartWnd::SetCarts(const uint8_t* designs, int count, intptr_t serverValue) {
    // This removes the close button along with the carts, so it has to be added again.
    DeleteAllChildren();
    AddCloseButton("", 0);
    m_value = serverValue;
    int slot = 0;
    for (int i = 0; designs && i < count; ++i) {
        // The list numbers designs from 1: a 0 or a number past the last design names none.
        const int design = designs[i] - 1;
        if (design < 0 || design >= kDesigns)
            continue;
        // The slot advances only for designs that exist, so skipped entries leave no gaps in the
        // rows.
        AddCartButton(slot++, design);
    }
    if (slot > 0)
        Resize(m_w, ((slot - 1) / 5 + 1) * kRowPitch);
}

void UISelectCartWnd::SelectCart(int id) {
    // With a server value of 0 the id must lie within the carts the level allows. A nonzero value
    // lets other ids through, as a server list may hold designs beyond the level's count.
    if (!((id >= kFirstCartId && id < kFirstCartId + m_count) || m_value != 0))
        return;
    // Turns the id back into a number counted from 1, as in the server's list: 9000 becomes 1 and
    // 9011 becomes 12.
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SendMsg(kModeCart, id - (kFirstCartId - 1), m_value, 0, 0);
    g_windowMgr.DeleteWindow(kWndSelectCart);
}

void UISelectCartWnd::OnCreate(int, int) {
    AddCloseButton("", 0);
    AddCartsForLevel();
}

void UISelectCartWnd::OnDraw() {
    const int top = DrawTitleBar(1, GetMsgString(659), 0);
    DrawBackground(top, 0, "");
    CBitmapRes* ld = GetUiBitmap(UiFolderPrefix() + "sysboxs_ld.bmp");
    CBitmapRes* rd = GetUiBitmap(UiFolderPrefix() + "sysboxs_rd.bmp");
    if (ld)
        DrawBitmap(0, m_h - ld->GetHeight(), ld, false);
    if (rd)
        DrawBitmap(m_w - rd->GetWidth(), m_h - rd->GetHeight(), rd, false);
}

void UISelectCartWnd::OnLBtnDown(int x, int y) {
    if (y <= 16)
        UIFrameWnd::OnLBtnDown(x, y);
}

intptr_t UISelectCartWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgCarts) {
        SetCarts(reinterpret_cast<const uint8_t*>(a), static_cast<int>(b), c);
        return 0;
    }
    if (msg == kMsgControl) {
        if (a == kCtlClose)
            g_windowMgr.DeleteWindow(kWndSelectCart);
        else
            SelectCart(static_cast<int>(a));
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

// ---- taming slot machine ------------------------------------------------------------------------

void UIPetTamingDeceiveWnd::OnDraw() {
    CResMgr& res = InstanceCResMgr();
    auto* act = dynamic_cast<CActRes*>(res.Get("SlotMachine.act"));
    auto* spr = dynamic_cast<CSprRes*>(res.Get("SlotMachine.spr"));
    ClearBitmap(0xFFFF00FFu);
    // Each frame lasts m_divisor draws: with divisor 7, tick 20 shows frame 2. The max keeps the
    // divisor from being 0.
    const int frame = m_tick / std::max(m_divisor, 1);
    if (act && spr) {
        const CMotion& motion = act->GetMotion(m_action, frame);
        const int layers = std::min(motion.m_numClips, static_cast<int>(motion.m_sprClips.size()));
        for (int i = 0; i < layers; ++i) {
            const CSprClip& clip = motion.GetClip(i);
            const CSprImage* image =
                clip.sprIndex == -1 ? nullptr : spr->GetImage(clip.clipType, clip.sprIndex);
            if (image)
                DrawSprClip(*this, *spr, *image, clip, clip.x + m_w / 2, clip.y + m_h / 2, m_w, m_h);
        }
    }
    // The tick holds still only on the target frame while the divisor is within the limit. Before
    // a click the target is -1, which no frame equals, so the reels keep running.
    if (frame != m_target || m_divisor > m_limit)
        ++m_tick;
    const int frames = act ? act->GetMotionCount(m_action) : 0;
    // At the end of the motion the tick starts over. Once a target is set, each full round raises
    // the divisor by one, so every frame of the next round lasts one draw longer.
    if (m_tick / std::max(m_divisor, 1) >= frames) {
        m_tick = 0;
        if (m_target != -1)
            ++m_divisor;
    }
}

void UIPetTamingDeceiveWnd::OnLBtnDown(int, int) {
    // Only the first click counts, and none does while a replay is playing.
    if (g_replayPlaying || m_clicked)
        return;
    m_action = 1;
    m_target = 7;
    m_clicked = 1;
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SendMsg(kModeTame, m_request, 0, 0, 0);
}

void UIPetTamingDeceiveWnd::OnProcess() {
    Invalidate();
    const int frame = m_tick / std::max(m_divisor, 1);
    const bool standing = frame == m_target && m_divisor <= m_limit;
    // All bits set means the reels have not yet been seen standing; the first standing pass
    // records the time from which the closing delay runs.
    if (m_stopTime == 0xFFFFFFFFu) {
        if (standing)
            m_stopTime = plat::TimeMs();
    } else if (standing && plat::TimeMs() - m_stopTime > kCloseAfterMs) {
        g_windowMgr.DeleteWindow(kWndPetTamingDeceive);
    }
}

intptr_t UIPetTamingDeceiveWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    if (msg == kMsgTaming) {
        // A result sets the target frame and a pace of seven draws per frame. Without the flag the
        // value is only stored, and it must arrive before the click that sends it.
        if (a != 0) {
            m_target = static_cast<int>(b);
            m_divisor = 7;
            m_limit = 7;
        } else {
            m_request = b;
        }
    }
    // Every other message is dropped: not even Enter and Escape reach the frame.
    return 0;
}
