// The interface's share of each frame: mouse routing, per-window processing and drawing.
#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/ScreenQuad.h"
#include "3dlib/Texture.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "mode/game/GameMode.h"
#include "platform/process/Crash.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "replay/ReplayMgr.h"
#include "res/BitmapRes.h"
#include "state/GameStateOptions.h"
#include "state/GameStateWindows.h"
#include "ui/UIRedrawCount.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/InterfaceLayer.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/UIWindowMgrObserver.h"
#include "ui/windows/hud/UIButtonsOfBasicWnd.h"
#include "ui/windows/party/UIMiniPartyWnd.h"
#include "ui/windows/quest/RoulletteMgr.h"
#include "ui/windows/shop/CooltimerMgr.h"
#include "ui/windows/worldmap/UIVmMapWnd.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

/// The crash report names the drawing step that failed.
void Mark(int step) { plat::crash::SetProgressMark("UIWindowMgr", step); }

void LocalOf(UIWindow* w, int mx, int my, int* x, int* y) {
    int sx = 0, sy = 0;
    w->LocalToScreen(&sx, &sy);
    *x = mx - sx;
    *y = my - sy;
}

/// The caret phase and the focused window (by serial, unique for the process) the last input pass
/// drew them for.
struct {
    int phase = -1, serial = 0;
} g_framePassCaret;

/// Windows that draw more than their bitmap, through the device, between the windows below and above.
bool DrawsDirect(int id) {
    return id == kWndVmMap || id == kWndButtonsOfBasic || id == kWndRoullette || id == kWndCheckAttendance ||
           id == kWndGuildMemberManage;
}

bool Overlap(const plat::gfx::Rect& a, const plat::gfx::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

int SubtreeRedraws(const UIWindow* w) {
    int n = GetRedrawCount(w);
    for (const UIWindow* c : w->m_children)
        n += SubtreeRedraws(c);
    return n;
}

/// With debugger output on (VELMERIA_DEBUG), logs each window that draws its bitmap again on many frames in a
/// row: with nothing changing, that is a window invalidated every frame.
struct RedrawLog {
    static constexpr int kFrames = 120;
    bool enabled = plat::DebugOutputOn();
    std::map<int, int> streak; ///< by window id: frames in a row with a drawing
    std::set<int> redrawn, reported;
    void Note(const UIWindow* w, bool drew) {
        if (drew)
            redrawn.insert(w->m_id);
    }
    void EndFrame() {
        for (auto it = streak.begin(); it != streak.end();)
            it = redrawn.count(it->first) ? std::next(it) : streak.erase(it);
        for (int id : redrawn)
            if (++streak[id] == kFrames && reported.insert(id).second)
                plat::DebugOutput("redraw: window " + std::to_string(id) +
                                  " draws its bitmap on every frame");
        redrawn.clear();
    }
};
RedrawLog g_redrawLog;

bool InGameModePlayback() {
    return g_replayPlaying && g_modeMgr.m_mode && g_modeMgr.m_mode == g_modeMgr.GetGameMode();
}

} // namespace

void UIWindowMgr::RaiseWindow(UIWindow* w) {
    if (!w)
        return;
    UIWindow* top = w->GetTopLevel();
    if (top && top->IsRaisedOnClick())
        BringToFront(top);
}

int UIWindowMgr::ProcessInput() {
    ProcessDeadWindows();
    const int mx = g_mouse.GetX(), my = g_mouse.GetY();
    const int L = g_mouse.GetLBtn(), R = g_mouse.GetRBtn(), wheel = g_mouse.GetWheel();
    const bool still = mx == m_lastMouseX && my == m_lastMouseY;
    int result = 0;
    int lx = 0, ly = 0;
    if (UIWindow* c = m_capture) {
        result = 1;
        // A callback may release the capture or delete the window: each step asks again.
        auto alive = [&] { return m_capture == c; };
        LocalOf(c, mx, my, &lx, &ly);
        if (L == CMouse::BUTTON_PRESSED) {
            RaiseWindow(c);
            c->OnLBtnDown(lx, ly);
        }
        if (L == CMouse::BUTTON_DOUBLECLICK && !InGameModePlayback() && alive()) {
            c->OnLBtnDown(lx, ly);
            if (alive())
                c->OnLBtnDblClk(lx, ly);
        }
        if (alive())
            c->OnSetCursor(lx, ly);
        if (alive()) {
            if (still)
                c->OnMouseHover(lx, ly);
            else
                c->OnMouseMove(lx, ly);
        }
        if (wheel != 0 && alive())
            c->OnWheel(wheel);
        if (L == CMouse::BUTTON_RELEASED && alive())
            c->OnLBtnUp(lx, ly);
    } else {
        UIWindow* w = FindWindowAt(mx, my);
        if (w && m_modal && w != m_modal && !w->IsDescendantOf(m_modal))
            w = nullptr;
        if (L == CMouse::BUTTON_PRESSED)
            m_lastActivated = w ? w->GetTopLevel() : nullptr;
        if (w) {
            result = w->IsInputTransparent() ? 2 : 1;
            const int serial = w->m_serial;
            // A handler may close the window: the rest of its events are dropped then.
            auto alive = [&] { return FindWindowBySerial(serial) == w; };
            LocalOf(w, mx, my, &lx, &ly);
            if (L == CMouse::BUTTON_DOUBLECLICK && !InGameModePlayback())
                w->OnLBtnDblClk(lx, ly);
            if (R == CMouse::BUTTON_DOUBLECLICK && alive())
                w->OnRBtnDblClk(lx, ly);
            if (L == CMouse::BUTTON_PRESSED && alive()) {
                RaiseWindow(w);
                w->OnLBtnDown(lx, ly);
            }
            if (R == CMouse::BUTTON_PRESSED && alive()) {
                RaiseWindow(w);
                w->OnRBtnDown(lx, ly);
            }
            if (alive())
                w->OnSetCursor(lx, ly);
            if (alive()) {
                if (still)
                    w->OnMouseHover(lx, ly);
                else
                    w->OnMouseMove(lx, ly);
            }
            if (wheel != 0 && alive())
                w->OnWheel(wheel);
            if (R == CMouse::BUTTON_RELEASED && alive())
                w->OnRBtnUp(lx, ly);
            if (L == CMouse::BUTTON_RELEASED && alive())
                w->OnLBtnUp(lx, ly);
            if (!alive())
                w = nullptr;
        }
        if (L == CMouse::BUTTON_PRESSED)
            for (int list : {26, 260})
                if (UIWindow* drop = GetWindow(list); drop && (!w || (w != drop && !w->IsDescendantOf(drop))))
                    DeleteWindow(list);
        for (int id : {277, 10, 184, 139, 127, 37, 259})
            if (UIWindow* live = GetWindow(id); live && !(id == 37 && g_optionState.m_isSimpleSkillWnd))
                live->Invalidate();
        if (w) {
            if (m_hover && m_hover != w && IsLiveWindow(m_hover)) {
                int hx = 0, hy = 0;
                LocalOf(m_hover, mx, my, &hx, &hy);
                m_hover->OnMouseMove(hx, hy);
                if (m_hover)
                    m_hover->OnSetCursor(hx, hy);
            }
            m_hover = w;
        }
    }
    if (m_focus) {
        // The focused control's caret blinks in half-second phases: it and its frame are drawn again
        // when the phase turns or the focus moves, not on every frame.
        const int phase = UIEditCtrl::CaretBlinkPhase();
        if (phase != g_framePassCaret.phase || m_focus->m_serial != g_framePassCaret.serial) {
            m_focus->Invalidate();
            UIWindow* top = m_focus->GetTopLevel();
            if (top && top != GetWindow(62))
                top->Invalidate();
        }
        g_framePassCaret.phase = phase;
        g_framePassCaret.serial = m_focus->m_serial;
    } else {
        g_framePassCaret.serial = 0;
    }
    m_lastMouseX = mx;
    m_lastMouseY = my;
    if (m_modal || IsBrowserActive())
        result = 1;
    // Topmost first; a window may add or remove windows while tracking, so walk a copy.
    const std::vector<UIWindow*> windows(m_topLevel.rbegin(), m_topLevel.rend());
    for (UIWindow* w : windows)
        if (IsLiveWindow(w))
            w->TrackMouse(mx, my);
    return result;
}

bool UIWindowMgr::IsLiveWindow(const UIWindow* w) const {
    if (!w)
        return false;
    for (UIWindow* top : m_topLevel)
        if (top == w || top->IsInSubtree(w))
            return true;
    return false;
}

void UIWindowMgr::ProcessWindows() {
    const std::vector<UIWindow*> windows(m_topLevel.begin(), m_topLevel.end());
    for (UIWindow* w : windows)
        if (IsLiveWindow(w))
            w->OnProcess();
    UpdateWebBrowsers();
}

void UIWindowMgr::SetBackground(CBitmapRes* picture) {
    if (!picture) {
        m_background.reset();
        return;
    }
    // The surface keeps the first picture's size; a larger picture would be copied past its
    // end, so the surface is made again for it.
    if (m_background && (picture->m_width > m_background->m_w || picture->m_height > m_background->m_h))
        m_background.reset();
    if (!m_background) {
        CSurface* made = g_3dDevice.CreateWallpaper(picture->m_width, picture->m_height);
        if (!made)
            return;
        m_background.reset(made);
    }
    m_background->Update(0, 0, picture->m_width, picture->m_height, picture->GetData(), false, 0);
}

void UIWindowMgr::FreeBackground() {
    if (m_observer)
        m_observer->OnCall("FreeBackground");
    m_background.reset();
}

void UIWindowMgr::DrawBackground() {
    m_dataRefreshDone = false;
    if (!m_background || !g_renderer)
        return;
    const int x = (g_renderer->GetWidth() - m_screenWidth) / 2;
    const int y = (g_renderer->GetHeight() - m_screenHeight) / 2;
    m_background->DrawSurfaceStretch(x, y, m_screenWidth, m_screenHeight);
}

void UIWindowMgr::DrawBitmapAt(int x, int y, const char* name) {
    CBitmapRes* bitmap = name && *name ? GetBitmapRes(name) : nullptr;
    plat::gfx::Surface* back = g_3dDevice.GetBackSurface();
    if (!bitmap || !bitmap->GetData() || !back || back->IsLocked())
        return;
    const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
    const plat::gfx::PixelFormat& format = back->Format();
    const uint32_t* src = bitmap->GetData();
    // Only the part on the back buffer is copied.
    const int i0 = std::max(0, -x), i1 = std::min(w, back->Width() - x);
    const int j0 = std::max(0, -y), j1 = std::min(h, back->Height() - y);
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i)
            back->SetPixel(x + i, y + j,
                           plat::gfx::PackARGB(format, 0xFF000000u | src[static_cast<size_t>(j) * w + i]));
    back->Touch();
}

void UIWindowMgr::RenderAll() {
    // First every window brings its bitmap up to date; then the windows that show nothing but their
    // bitmap come from the interface layer, drawn under the rest, and the others draw as they are.
    struct Drawn {
        UIWindow* w;
        uint32_t fade;
        bool hasBox, hasOverlay, layered;
        UIBackgroundBox box;
        std::vector<RPVertices*> wipes;
    };
    const std::vector<UIWindow*> windows(m_topLevel.begin(), m_topLevel.end());
    std::vector<Drawn> drawn;
    drawn.reserve(windows.size());
    for (UIWindow* w : windows) {
        if (!IsLiveWindow(w) || !w->m_show)
            continue;
        Mark(1);
        if (w->m_id == 189)
            w->Invalidate();
        Mark(2);
        const int before = g_redrawLog.enabled ? SubtreeRedraws(w) : 0;
        w->DrawTree(false);
        if (g_redrawLog.enabled)
            g_redrawLog.Note(w, SubtreeRedraws(w) != before);
        Drawn d{w, 0xFFFFFFFFu, false, false, false, {}, {}};
        // The button row draws itself and never asks for its fade.
        if (w->m_id != kWndButtonsOfBasic)
            d.fade = w->GetFadeColor();
        int overlay = 0;
        d.hasBox = w->GetBackgroundBox(&d.box);
        d.hasOverlay = !d.hasBox && w->HasOverlay(&overlay);
        // Wipes built while this window painted its slots are drawn just above it, below the next.
        if (g_cooltimerMgr)
            d.wipes.swap(g_cooltimerMgr->m_slotWipes);
        drawn.push_back(std::move(d));
    }
    if (g_redrawLog.enabled)
        g_redrawLog.EndFrame();

    // A window joins the layer only where no window drawn on its own lies below it: the layer is
    // drawn first.
    std::vector<UIWindow*> members;
    std::vector<plat::gfx::Rect> ownBelow;
    for (Drawn& d : drawn) {
        UIWindow* w = d.w;
        // A window that another one's drawing removed is left alone; its wipes are still sent below.
        if (!IsLiveWindow(w))
            continue;
        const plat::gfx::Rect r{w->m_x, w->m_y, w->m_x + w->m_w, w->m_y + w->m_h};
        const bool plain = !d.hasBox && !d.hasOverlay && d.wipes.empty() && w->m_renderItems.empty() &&
                           !DrawsDirect(w->m_id) && g_interfaceLayer.CanCompose(w, d.fade);
        d.layered = plain && std::none_of(ownBelow.begin(), ownBelow.end(),
                                          [&](const plat::gfx::Rect& o) { return Overlap(o, r); });
        if (d.layered) {
            members.push_back(w);
            continue;
        }
        ownBelow.push_back(r);
        if (d.hasBox)
            ownBelow.push_back({d.box.x, d.box.y, d.box.x + d.box.w, d.box.y + d.box.h});
    }
    if (g_renderer && g_interfaceLayer.m_enabled)
        g_interfaceLayer.Draw(members, g_renderer->GetWidth(), g_renderer->GetHeight());

    for (Drawn& d : drawn) {
        UIWindow* w = d.w;
        const bool live = IsLiveWindow(w);
        Mark(3);
        if (live && d.hasBox) {
            DrawColorRect(d.box.x, d.box.y, d.box.w, d.box.h, d.box.colour);
        } else if (live && d.hasOverlay) {
            w->DrawOverlay();
        }
        Mark(4);
        // The world map's picture and markers lie under its see-through bitmap.
        if (live && w->m_id == kWndVmMap)
            if (auto* map = dynamic_cast<UIVmMapWnd*>(w))
                map->DrawWorldView();
        Mark(5);
        // The basic information window's button row draws itself in place of the blit.
        if (!live || d.layered) {
        } else if (w->m_id == kWndButtonsOfBasic) {
            if (auto* row = dynamic_cast<UIButtonsOfBasicWnd*>(w))
                row->DrawButtonsDirect();
        } else if (w->m_isTextureWindow) {
            if (w->m_texture)
                w->m_texture->DrawSurface(w->m_x, w->m_y, w->m_w, w->m_h, d.fade);
        } else if (w->m_dc) {
            w->m_dc->DrawToScreen(w->m_x, w->m_y, w->m_w, w->m_h, d.fade);
        }
        Mark(6);
        if (live)
            w->FlushRenderItems();
        Mark(7);
        if (g_cooltimerMgr) {
            g_cooltimerMgr->m_slotWipes.swap(d.wipes);
            g_cooltimerMgr->FlushSlotWipes();
        }
        Mark(8);
        // The roulette's running square lies on its board.
        if (live && w->m_id == kWndRoullette && g_roulletteMgr)
            g_roulletteMgr->Draw();
        Mark(9);
        if (live)
            w->OnDrawDirect();
    }
}

void UIWindowMgr::RemoveWindowsOnMapChange() {
    if (m_modal)
        m_modalResult = MB_RESULT_NO;
    UIWindow* chat = GetWindow(1);
    if (!chat) {
        RemoveAllWindows();
        return;
    }
    auto kept = [this, chat](const UIWindow* w) {
        if (w == chat || w == GetWindow(285))
            return true;
        for (const auto& [index, sub] : m_subChatWnds)
            if (sub == w)
                return true;
        return false;
    };
    const std::vector<UIWindow*> windows(m_topLevel.begin(), m_topLevel.end());
    for (UIWindow* w : windows) {
        if (kept(w))
            continue;
        // The instance window's place is kept once it has one (a negative coordinate is none).
        if (w->m_id == 137 && g_windowState.m_memorialPosX >= 0 && g_windowState.m_memorialPosY >= 0) {
            g_windowState.m_memorialPosX = w->m_x;
            g_windowState.m_memorialPosY = w->m_y;
        }
        RemoveWindow(w);
    }
    // Posted windows that were just deleted are forgotten, not deleted twice.
    m_deadList.remove_if([&](UIWindow* w) { return !kept(w) || w == GetWindow(285); });
    for (auto it = m_snapRects.begin(); it != m_snapRects.end();)
        it = it->first == chat ? std::next(it) : m_snapRects.erase(it);
    UIWindow* const keepIds[] = {chat, GetWindow(130), GetWindow(131), GetWindow(133), GetWindow(285)};
    const int ids[] = {1, 130, 131, 133, 285};
    const auto subChats = m_subChatWnds;
    ClearWindowPointers();
    m_subChatWnds = subChats;
    for (size_t i = 0; i < std::size(ids); ++i)
        if (keepIds[i])
            if (UIWindow** slot = MemberSlot(ids[i])) {
                *slot = keepIds[i];
                m_idMap[ids[i]] = keepIds[i];
            }
    const std::list<UIMiniPartyWnd*> entries = m_miniPartyWnds;
    for (UIMiniPartyWnd* entry : entries)
        RemoveWindow(entry);
    m_miniPartyWnds.clear();
}
