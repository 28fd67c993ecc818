#include "placeholders/LoginMode.h"

#include "3dlib/Renderer.h"
#include "Contents/TimeScheduler/TimeScheduler.h"
#include "app/AsyncWorkMgr.h"
#include "app/ClientInfo.h"
#include "app/MainWnd.h"
#include "app/Mouse.h"
#include "app/SoundMgr.h"
#include "app/WinMain.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "ui/LoginRating.h"
#include "ui/controls/SkinMgr.h"
#include "ui/manager/UIWindowMgr.h"

namespace stand_in {

CLoginMode::CLoginMode() {
    m_fadeInPending = 1;
    ++s_created;
}

int CLoginMode::Run() { return RunLoop(true); }

void CLoginMode::OnInit(const char* worldName) {
    m_world = worldName ? worldName : "";
    m_nextSubState = g_loginStartState;
    g_windowMgr.m_loginRating.Reset(g_serviceType);
    // The login music, as the login mode starts it.
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) {
        sound->StopBGM();
        if (sound->IsBGMOn())
            sound->PlayBGM("bgm\\01.mp3", 0);
    }
    // The login screen as far as it is built: the notice picture behind the login window.
    const std::string picture =
        ResolveUiPath(plat::codepage::K(g_serviceType == 0 ? "유저인터페이스\\login_interface\\warning2.bmp"
                                                           : "유저인터페이스\\login_interface\\warning.bmp")
                          .c_str());
    g_windowMgr.SetBackground(dynamic_cast<CBitmapRes*>(InstanceCResMgr().GetByString(picture)));
    g_windowMgr.MakeWindow(3);
}

void CLoginMode::OnExit() {
    if (CSoundMgr* sound = CSoundMgr::GetInstance())
        sound->StopAllSamples();
    if (g_renderer)
        g_renderer->ResetLists();
}

void CLoginMode::OnUpdate() {
    PumpMessages();
    if (g_timeScheduler)
        g_timeScheduler->Process();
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
            g_windowMgr.DrawLoginRating();
        g_windowMgr.DrawBackground();
        g_windowMgr.RenderAll();
        DrawMouseCursor();
        ProcessFadeIn();
        g_renderer->DrawScene();
        g_windowMgr.DrawCornerCode();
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
