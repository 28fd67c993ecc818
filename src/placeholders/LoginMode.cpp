#include "placeholders/LoginMode.h"

#include "3dlib/Renderer.h"
#include "app/AsyncWorkMgr.h"
#include "app/ClientInfo.h"
#include "app/MainWnd.h"
#include "app/Mouse.h"
#include "app/SoundMgr.h"
#include "app/WinMain.h"
#include "ui/manager/UIWindowMgr.h"
#include "platform/window/MessageBox.h"
#include "ui/LoginRating.h"

namespace stand_in {

CLoginMode::CLoginMode() {
    m_fadeInPending = 1;
    ++s_created;
}

int CLoginMode::Run() { return RunLoop(true); }

void CLoginMode::OnInit(const char* worldName) {
    m_world = worldName ? worldName : "";
    m_nextSubState = g_loginStartState;
    g_loginRating.Reset(g_serviceType);
    // The login music, as the login mode starts it.
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) {
        sound->StopBGM();
        if (sound->IsBGMOn())
            sound->PlayBGM("bgm\\01.mp3", 0);
    }
}

void CLoginMode::OnExit() {
    if (CSoundMgr* sound = CSoundMgr::GetInstance())
        sound->StopAllSamples();
    if (g_renderer)
        g_renderer->ResetLists();
}

void CLoginMode::OnUpdate() {
    PumpMessages();
    // Finished asynchronous jobs hand their results over on the main thread, once a frame.
    if (g_asyncWorkMgr)
        g_asyncWorkMgr->ProcessResponses(1000);
    g_mouse.ReadState();
    UpdateHelpBalloon();
    g_windowMgr.ProcessInput();
    g_windowMgr.ProcessWindows();
    if (g_renderer) {
        // The cursor and the fade are render primitives of this frame: added before it is drawn.
        g_renderer->ClearToBackground();
        if (ServiceShowsLoginRating(g_serviceType))
            g_loginRating.DrawLoginRating();
        DrawMouseCursor();
        ProcessFadeIn();
        g_renderer->DrawScene();
        g_loginRating.DrawCornerCode();
        if (plat::DebugOutputOn())
            g_renderer->DrawStats();
        g_renderer->Flip(1);
    }
    ProcessScreenShot();
    if (s_onFrame)
        s_onFrame(*this);
}

void CLoginMode::OnUpdateWait(int) {
    PumpMessages();
    g_mouse.ReadState();
}

} // namespace stand_in
