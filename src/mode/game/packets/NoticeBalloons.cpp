/*
 * Keeps two announcement balloons for the game mode, each held by a window reference with its own
 * time stamp. A caller takes a balloon, fills in its text and then places both, since placing
 * reads their current sizes.
 */
#include "mode/game/packets/NoticeBalloons.h"

#include "3dlib/Renderer.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/TagCodec.h"
#include "ui/windows/chat/UINewChatWnd.h"

namespace {

UITransBalloonText* Take(WndRef<UIWindow>& ref, uint32_t& stamp) {
    stamp = plat::TimeMs();
    auto* balloon = dynamic_cast<UITransBalloonText*>(ref.Get());
    if (!balloon) {
        balloon = new UITransBalloonText;
        balloon->Create(8, 8);
        g_windowMgr.PushWindow(balloon);
        ref = balloon;
    }
    return balloon;
}

int CentredX(const UIWindow& balloon) {
    const int width = g_renderer ? g_renderer->GetWidth() : 640;
    // Equals half the screen width less half the balloon's: 1024 and 200 give 192 - 100 + 320 =
    // 412.
    return (width - 640) / 2 - balloon.m_w / 2 + 320;
}

} // namespace

UITransBalloonText* TakeNoticeBalloon(CGameMode& mode) {
    return Take(mode.m_noticeBalloon, mode.m_noticeBalloonTime);
}

UITransBalloonText* TakeNoticeBalloon2(CGameMode& mode) {
    return Take(mode.m_noticeBalloon2, mode.m_noticeBalloon2Time);
}

void PlaceNoticeBalloons(CGameMode& mode) {
    // The second balloon moves first because the notice balloon's height on screen is counted from
    // it: 51 + 20 + 17 = 88.
    UIWindow* second = mode.m_noticeBalloon2.Get();
    if (second)
        second->Move(CentredX(*second), 51);
    if (UIWindow* notice = mode.m_noticeBalloon.Get())
        notice->Move(CentredX(*notice), second ? second->m_y + second->m_h + 17 : 51);
}

std::string BalloonText(const std::string& text) {
    return CTagCodec::FormatFirstNaviLink(ExpandTextTags(text));
}
