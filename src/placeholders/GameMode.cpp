#include "placeholders/GameMode.h"

#include "app/AsyncWorkMgr.h"
#include "app/MainWnd.h"
#include "app/Mouse.h"
#include "3dlib/Renderer.h"
#include "placeholders/WindowMgr.h"
#include "platform/window/MessageBox.h"

namespace stand_in {

CGameMode::CGameMode() { ++s_created; }

int CGameMode::Run() { return RunLoop(false); }

void CGameMode::OnInit(const char* worldName) { m_world = worldName ? worldName : ""; }

void CGameMode::OnExit() {
    if (g_renderer)
        g_renderer->ResetLists();
}

void CGameMode::OnUpdate() {
    PumpMessages();
    // Finished asynchronous jobs hand their results over on the main thread, once a frame.
    if (g_asyncWorkMgr)
        g_asyncWorkMgr->ProcessResponses(1000);
    g_mouse.ReadState();
    UpdateHelpBalloon();
    g_windowMgr.ProcessPostedDestroys();
    if (g_renderer) {
        // The cursor and the fade are render primitives of this frame: added before it is drawn.
        g_renderer->ClearToBackground();
        DrawMouseCursor();
        ProcessFadeIn();
        g_renderer->DrawScene();
        if (plat::DebugOutputOn())
            g_renderer->DrawStats();
        g_renderer->Flip(1);
    }
    ProcessScreenShot();
    if (s_onFrame)
        s_onFrame(*this);
}

void CGameMode::OnUpdateWait(int) {
    PumpMessages();
    g_mouse.ReadState();
}

} // namespace stand_in
