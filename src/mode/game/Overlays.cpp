// What the mode draws or places over the scene each frame besides the mini map: the illustration
// window of the map mark, the player-kill rank numbers, the clocks of the screen timer and the time
// attack, and the sprite that stands for a dragged thing under the pointer.
#include "3dlib/Renderer.h"
#include "actor/Player.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/Mouse.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "res/ActRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateMap.h"
#include "state/GameStatePosition.h"
#include "state/GameStateWindows.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>
#include <string>

namespace {

/// An act and sprite pair by their names without extension; false when either is missing.
bool SpritePair(const std::string& stem, CActRes** act, CSprRes** spr) {
    CResMgr& resources = InstanceCResMgr();
    const std::string actName = stem + ".act", sprName = stem + ".spr";
    if (!resources.IsExist(actName.c_str()) || !resources.IsExist(sprName.c_str()))
        return false;
    *act = dynamic_cast<CActRes*>(resources.Get(actName.c_str()));
    *spr = dynamic_cast<CSprRes*>(resources.Get(sprName.c_str()));
    return *act && *spr;
}

/// The decimal digits of a value of at most four digits, units first.
int Digits(int value, int digits[4]) {
    value = std::clamp(value, 0, 9999);
    int n = 0;
    do {
        digits[n++] = value % 10;
        value /= 10;
    } while (value > 0 && n < 4);
    return n;
}

/// Days, hours, minutes and seconds, two digits each with a separator between, centred at the
/// top in steps of 40 pixels.
void DrawClockDigits(int64_t seconds) {
    if (seconds < 0)
        seconds = 0;
    CActRes* act = nullptr;
    CSprRes* spr = nullptr;
    if (!g_renderer || !SpritePair(plat::codepage::K("이팩트\\TimeFont"), &act, &spr))
        return;
    const int64_t parts[4] = {std::min<int64_t>(seconds / 86400, 99), seconds / 3600 % 24, seconds / 60 % 60,
                              seconds % 60};
    int frames[11];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            frames[n++] = 10;
        frames[n++] = static_cast<int>(parts[i] / 10);
        frames[n++] = static_cast<int>(parts[i] % 10);
    }
    const int x0 = g_renderer->GetWidth() / 2 - (n - 1) * 40 / 2;
    for (int i = 0; i < n; ++i)
        DrawActMotion(x0 + 40 * i, 60, act, spr, 0, frames[i], 1.0f, 0, 0xFFFFFFFFu);
}

/// The width of a motion's picture: its first clip's image (0 when it shows none).
int MotionWidth(const CActRes& act, const CSprRes& spr, int action, int motion) {
    if (motion < 0 || motion >= act.GetMotionCount(action))
        return 0;
    for (const CSprClip& clip : act.GetMotion(action, motion).m_sprClips)
        if (clip.sprIndex != -1) {
            const CSprImage* image = spr.GetImage(clip.clipType, clip.sprIndex);
            return image ? image->FullWidth() : 0;
        }
    return 0;
}

} // namespace

void CGameMode::UpdateMapMarkWnd() {
    if (m_mapMark.kind == -1) {
        if (g_windowMgr.GetWindow(kWndIllust))
            g_windowMgr.DeleteWindow(kWndIllust);
        return;
    }
    if (!m_mapMarkOn)
        return;
    UIWindow* wnd = g_windowMgr.GetWindow(kWndIllust);
    const bool made = !wnd;
    if (made)
        wnd = g_windowMgr.MakeWindow(kWndIllust);
    if (!wnd)
        return;
    const int kind = m_mapMark.kind;
    if (!made && kind == m_lastNoticeKind && m_mapMark.text == m_lastNotice)
        return;
    m_lastNotice = m_mapMark.text;
    m_lastNoticeKind = kind;
    // A bare picture first; the title bar must stand before the picture sizes the window, the close
    // button after it, at the right edge of the final width.
    wnd->SendMsg(nullptr, kMsgIllustFrame, -1, 0, 0, 0);
    if (kind == 3)
        wnd->SendMsg(nullptr, kMsgIllustFrame, -2, 0, 0, 0);
    wnd->SendMsg(nullptr, kMsgIllustPicture, reinterpret_cast<intptr_t>(m_lastNotice.c_str()), 0, 0, 0);
    if (kind == 3 || kind == 4)
        wnd->SendMsg(nullptr, kMsgIllustFrame, kind, 0, 0, 0);
    const int w = g_renderer ? g_renderer->GetWidth() : 0;
    const int h = g_renderer ? g_renderer->GetHeight() : 0;
    int centreX = 160, top = 0;
    switch (kind) {
    case 0:
        centreX = 200, top = h - wnd->m_h;
        break;
    case 1:
        centreX = w / 2, top = h - wnd->m_h;
        break;
    case 2:
        centreX = w - 200, top = h - wnd->m_h;
        break;
    case 3:
    case 4:
        centreX = w / 2, top = h / 2 - wnd->m_h / 2;
        break;
    default:
        break;
    }
    wnd->Move(centreX - wnd->m_w / 2, top);
}

void CGameMode::ConnectRendererOverlays() {
    g_overlaySource.serviceType = [] { return g_serviceType; };
    g_overlaySource.isBattleMap = [] { return g_mapState.IsBattleMap(); };
    g_overlaySource.effectsOn = [] { return g_displayState.m_isEffectOn != 0; };
    g_overlaySource.teamScores = [](int& first, int& second) {
        first = g_windowState.m_pumpValues[0];
        second = g_windowState.m_pumpValues[1];
    };
    g_overlaySource.drawRotatedTexture = [](const plat::gfx::Rect& rect, float angle, float rhw, uint32_t colour,
                                            CTexture* texture, const float texRect[4]) {
        DrawRotatedTexture(rect, angle, rhw, colour, texture, texRect);
    };
    g_overlaySource.drawActMotion = [](int x, int y, const char* actName, const char* sprName, int action) {
        CResMgr& resources = InstanceCResMgr();
        if (!resources.IsExist(actName) || !resources.IsExist(sprName))
            return;
        auto* act = dynamic_cast<CActRes*>(resources.Get(actName));
        auto* spr = dynamic_cast<CSprRes*>(resources.Get(sprName));
        if (act && spr)
            DrawActMotion(x, y, act, spr, action, 0, 1.0f, 0, 0xFFFFFFFFu);
    };
}

void CGameMode::DrawRankNumbers() {
    const int rank = g_positionState.m_pkRank[0], second = g_positionState.m_pkRank[1];
    if (rank <= 0 || second <= 0 || !g_renderer)
        return;
    CActRes* act = nullptr;
    CSprRes* spr = nullptr;
    if (!SpritePair(plat::codepage::K("이팩트\\RankFont"), &act, &spr))
        return;
    const int w = g_renderer->GetWidth(), h = g_renderer->GetHeight();
    int digits[4];
    // The rank stands lower right of the separator, its units rightmost; the second number upper
    // left of it, its units at the separator's left.
    const int n = Digits(rank, digits);
    for (int i = 0; i < n; ++i)
        DrawActMotion(w - 80 + 25 * n - 25 * i, h - 30, act, spr, 0, digits[i], 1.0f, 0, 0xFFFFFFFFu);
    DrawActMotion(w - 80, h - 40, act, spr, 0, 10, 1.0f, 0, 0xFFFFFFFFu);
    const int m = Digits(second, digits);
    for (int i = 0; i < m; ++i)
        DrawActMotion(w - 105 - 25 * i, h - 50, act, spr, 0, digits[i], 1.0f, 0, 0xFFFFFFFFu);
}

void CGameMode::DrawTimeDigits() {
    if (!g_windowState.m_screenTimerOn || !g_renderer)
        return;
    const int64_t now = plat::TimeMs();
    int64_t seconds = 0;
    switch (g_windowState.m_screenTimerMode) {
    case 0: // a span as it stands
        seconds = g_windowState.m_screenTimerValue / 1000;
        break;
    case 1: // counting down to a time
        seconds = (g_windowState.m_screenTimerValue - now) / 1000;
        break;
    case 2: // counting up from a start
        seconds = (now - g_windowState.m_screenTimerValue) / 1000;
        break;
    case 3: // a frame counter of 30 a second, counted down here
        seconds = g_windowState.m_screenTimerValue / 30;
        if (g_windowState.m_screenTimerValue > 0)
            --g_windowState.m_screenTimerValue;
        break;
    default:
        return;
    }
    DrawClockDigits(seconds);
}

void CGameMode::DrawTimeAttack() {
    const CPlayer* player = m_world ? m_world->m_player : nullptr;
    // The pair as message 114 stored it: the count, then the kind.
    if (!player || player->m_timeAttack[0] <= 1 || player->m_timeAttack[1] != 1) {
        m_timeAttackOn = 0;
        return;
    }
    const uint32_t now = plat::TimeMs();
    if (!m_timeAttackOn) {
        m_timeAttackOn = 1;
        m_timeAttackStart = now;
        m_timeAttackFrames = 0;
    }
    const uint32_t elapsed = now - m_timeAttackStart;
    DrawClockDigits(elapsed / 1000);
    const uint32_t frame = m_timeAttackFrames++;
    CActRes* act = nullptr;
    CSprRes* spr = nullptr;
    if (elapsed >= 3000 || !g_renderer || !SpritePair(plat::codepage::K("이팩트\\TimeAttack"), &act, &spr))
        return;
    // Played once: past its last picture the banner is gone before its 3 s are.
    const int motion = static_cast<int>(frame / 3);
    if (motion >= act->GetMotionCount(0))
        return;
    const int x = g_renderer->GetWidth() / 2 - MotionWidth(*act, *spr, 0, motion) / 2;
    DrawActMotion(x, 120, act, spr, 0, motion, 1.0f, 0, 0xFFFFFFFFu);
}

void CGameMode::DrawDragImage() {
    if (m_dragInfo.m_kind == 0)
        return;
    // While the quantity prompt asks how many, the drag waits for its answer.
    if (UIWindow* prompt = g_windowMgr.GetWindow(15); prompt && prompt->m_show)
        return;
    // That kind's picture is the window manager's own.
    if (m_dragInfo.m_kind == 29)
        return;
    if (m_dragSpriteOn) {
        CActRes* act = nullptr;
        CSprRes* spr = nullptr;
        if (SpritePair(m_dragSpriteName, &act, &spr))
            DrawActMotion(g_mouse.GetX(), g_mouse.GetY(), act, spr, 0, 0, 1.0f, 0, 0xFAFFFFFFu);
        return;
    }
    // The windows draw a dragged icon themselves. A drag the button no longer carries (its release
    // went to a window that kept the record) ends here; one that the button still holds, or that a
    // played-back drop keeps, goes on to its release.
    if (g_mouse.GetLBtn() != CMouse::BUTTON_UP)
        return;
    if (g_replayPlaying && m_keepDragInfo)
        return;
    m_dragInfo.Reset();
}
