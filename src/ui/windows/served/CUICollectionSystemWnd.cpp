/*
 * Plays a sprite action in a loop until an answer names the frame to halt on, then closes the
 * window after a delay. A click switches to action 1 and sends the stored request value to the
 * game mode; SendMsg later takes in the answer. OnDraw moves the frames on, and OnProcess asks for
 * each redraw and watches for the halting frame.
 */
#include "ui/windows/served/CUICollectionSystemWnd.h"

#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/item/SpriteClipDraw.h"
#include "ui/windows/item/UIItemBaseWnd.h"

namespace {
constexpr int kAnsweredInterval = 200;
} // namespace

CUICollectionSystemWnd::CUICollectionSystemWnd() {
    CResMgr& res = InstanceCResMgr();
    // The casts give null for a resource of another type; OnDraw then draws no sprite.
    m_act = dynamic_cast<CActRes*>(res.Get("collection_slotmachine.act"));
    m_spr = dynamic_cast<CSprRes*>(res.Get("collection_slotmachine.spr"));
}

int CUICollectionSystemWnd::StopFrame() const {
    if (m_targetFrame == -1)
        return -1;
    // A frame the action lacks (or no action at all) would never come: the last one is taken.
    const int frames = m_act ? m_act->GetMotionCount(m_action) : 1;
    // With 8 frames, target 12 becomes 7. An action with no frames gives -1, which OnProcess reads
    // as no target.
    return m_targetFrame >= 0 && m_targetFrame < frames ? m_targetFrame : frames - 1;
}

void CUICollectionSystemWnd::OnDraw() {
    ClearBitmap(0xFFFF00FFu);
    // The upper bound matters because a click changes the action without resetting m_frame, and
    // the new action may be shorter.
    if (m_act && m_spr && m_frame < static_cast<int>(m_act->GetAction(m_action).size())) {
        const CMotion& motion = m_act->GetMotion(m_action, m_frame);
        for (const CSprClip& clip : motion.m_sprClips) {
            if (clip.sprIndex == -1)
                continue;
            if (const CSprImage* image = m_spr->GetImage(clip.clipType, clip.sprIndex))
                DrawSprClip(*this, *m_spr, *image, clip, m_w / 2 + clip.x, m_h / 2 + clip.y, m_w, m_h);
        }
    }
    const uint32_t now = plat::TimeMs();
    // The unsigned difference stays right when the millisecond counter wraps past zero.
    if (!m_stopped && now - m_timestamp > static_cast<uint32_t>(m_frameInterval)) {
        const int frames = m_act ? m_act->GetMotionCount(m_action) : 1;
        m_frame = m_frame + 1 >= frames ? 0 : m_frame + 1;
        m_timestamp = now;
    }
}

void CUICollectionSystemWnd::OnProcess() {
    Invalidate();
    const int stop = StopFrame();
    if (stop == -1 || m_frame != stop)
        return;
    const uint32_t now = plat::TimeMs();
    if (!m_stopped) {
        m_stopped = 1;
        // From here the timestamp holds the moment of halting instead of the last frame change,
        // and the closing delay is measured from it.
        m_timestamp = now;
    } else if (now - m_timestamp > kCloseAfterMs) {
        g_windowMgr.DeleteWindow(kWindowId);
    }
}

void CUICollectionSystemWnd::OnLBtnDown(int, int) {
    // One request per window: the second click is not heard.
    if (m_action == 1)
        return;
    m_action = 1;
    if (CGameMode* mode = itemlist::GameMode())
        mode->SendMsg(modemsg::kCollectionRequest, m_requestValue, 0, 0);
}

intptr_t CUICollectionSystemWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    if (msg != kMsgAnswer)
        return 0;
    // A nonzero a brings the frame to halt on and restarts the action from frame 0. A zero a only
    // stores the value for the request, so it has to arrive before the click that sends it.
    if (a != 0) {
        m_targetFrame = static_cast<int>(b);
        m_frame = 0;
        m_frameInterval = kAnsweredInterval;
    } else {
        m_requestValue = b;
    }
    return 0;
}
