/*
 * Plays a video inside a game window. SendMsg opens the file and makes a texture of the video's
 * size; from then on OnProcess lets the player decode into that texture and asks for a redraw, and
 * OnDraw lays the picture over black as quads. The player's m_state carries the end of the video
 * back to OnProcess, which then deletes the window. The music's stream volume is shared with the
 * rest of the client, so it is held at 0 while frames are decoded and given back when the player
 * closes.
 */
#include "app/VideoWnd.h"

#include "3dlib/Texture.h"
#include "app/SoundMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "platform/text/Codepage.h"
#include "platform/video/Video.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>

namespace {
bool MusicOn() { return g_soundMgr && g_soundMgr->IsBGMOn(); }
const std::string& Caption() {
    static const std::string caption = BoxTitle();
    return caption;
}
constexpr int kKeyEscape = 27;
} // namespace

bool CBinkPlayer::Open(const char* file) {
    // Closing first gives the music its volume back before m_savedMusicVolume is written again.
    Close();
    m_bink = plat::video::Open(file ? file : "", 0x104000);
    if (!m_bink) {
        g_windowMgr.ShowMessageBox(plat::video::LastError().c_str(), 0, 0, 0, 0, Caption().c_str(), 280, 120, 0);
        return false;
    }
    m_savedMusicVolume = g_soundMgr ? g_soundMgr->GetStreamMaxVolume() : 0;
    plat::video::SetVolume(m_bink, 0, MusicOn() ? m_savedMusicVolume * 256 : 0);
    m_state = 1;
    return true;
}

void CBinkPlayer::Close() {
    // Without this test a Close before any Open would set the music to the initial saved volume,
    // 0.
    if (!m_bink)
        return;
    plat::video::Close(m_bink);
    m_bink = nullptr;
    if (MusicOn())
        g_soundMgr->SetStreamVolume(m_savedMusicVolume);
}

bool CBinkPlayer::DecodeFrame(CTexture* texture) {
    // Both are tested because Close leaves m_state alone: after a failed reopen it can still be 1
    // with no video behind it.
    if (m_state != 1 || !m_bink)
        return false;
    if (MusicOn())
        g_soundMgr->SetStreamVolume(0);
    if (plat::video::Wait(m_bink))
        return false;
    plat::video::DoFrame(m_bink);
    // Skipped frames are still decoded one after another; they are just not copied to the texture.
    while (plat::video::ShouldSkip(m_bink)) {
        plat::video::NextFrame(m_bink);
        plat::video::DoFrame(m_bink);
    }
    // Reaching the last frame ends the video without copying that frame. OnProcess sees the 2 in
    // the same call and deletes the window.
    if (plat::video::FrameNum(m_bink) == plat::video::FrameCount(m_bink)) {
        Close();
        m_state = 2;
        return false;
    }
    bool result = false;
    if (texture && texture->GetDDSurface()) {
        plat::gfx::Surface* s = texture->GetDDSurface();
        uint8_t* bits = s->Lock();
        if (!bits)
            return false;
        // The copy is cut to the surface: a video larger than its texture never writes past it.
        plat::video::CopyToBuffer(m_bink, bits, s->Pitch(), s->Width(), s->Height(), 0, 0);
        s->Unlock();
        result = true;
    }
    plat::video::NextFrame(m_bink);
    return result;
}

plat::gfx::Rect VideoLetterBox(int areaW, int areaH, int videoW, int videoH) {
    if (areaW <= 0 || areaH <= 0 || videoW <= 0 || videoH <= 0)
        return {};
    // The 64-bit product cannot overflow. An 800 × 600 area and a 640 × 360 video give h = 450 and
    // y = 75, so rows 75 to 525; a 480 × 640 video would need 1066 rows and is held to 600.
    const int h = static_cast<int>(std::min<int64_t>(areaH, static_cast<int64_t>(areaW) * videoH / videoW));
    const int y = (areaH - h) / 2;
    return {0, y, areaW, y + h};
}

void UISkipButton::OnDraw() {
    ClearBitmap(0xFF000000u);
    const bool pointerOver = m_state == 1 || m_state == 2;
    // The bytes run blue, green, red: 0x4EC7FF is red 255, green 199, blue 78.
    m_textColor = pointerOver ? 0x4EC7FF : 0xFFFFFF;
    static const char kCaption[] = "SKIP>";
    const int tw = GetTextWidth(kCaption, 0, 0, 30, 0), th = GetTextHeight(kCaption, 0, 0, 30, 0);
    TextOut((m_w - tw) / 2 + 5, (m_h - th) / 2, kCaption, 0, 0, 30, m_textColor, 0);
}

// A texture window: its picture is composed from quads, so the video's own texture reaches the
// screen as it is, letter-boxed, without a copy through a bitmap.
UIVideoWnd::UIVideoWnd() : UIWindow(true) { m_id = WND_ID; }

UIVideoWnd::~UIVideoWnd() {
    m_videoTexture.reset();
    m_player.Close();
}

void UIVideoWnd::OnCreate(int cx, int cy) {
    m_skip = new UISkipButton();
    m_skip->Create(127, 43);
    // In an 800 × 600 window the button's top left corner lands at (640, 447).
    m_skip->Move(cx - 127 - 33, cy - 43 - 110);
    AddChild(m_skip);
}

void UIVideoWnd::OnProcess() {
    if (m_player.DecodeFrame(m_videoTexture.get()))
        Invalidate();
    // This stays the last step: no member may be touched once the window is deleted.
    if (m_player.m_state == 2)
        g_windowMgr.DeleteWindow(WND_ID);
}

plat::gfx::Rect UIVideoWnd::VideoRect() const {
    if (m_player.m_state != 1 || !m_player.m_bink)
        return {};
    return VideoLetterBox(m_w, m_h, plat::video::Width(m_player.m_bink),
                          plat::video::Height(m_player.m_bink));
}

void UIVideoWnd::OnDraw() {
    SetColorQuad(m_w, m_h, 0xFF000000u);
    const plat::gfx::Rect r = VideoRect();
    if (!r.Empty() && m_videoTexture)
        AddTextureQuadTex(0, r.top, m_videoTexture.get(), 0xFFFFFFFFu, m_w, r.bottom - r.top);
}

intptr_t UIVideoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case MSG_OPEN:
        if (m_player.Open(reinterpret_cast<const char*>(a))) {
            int w = plat::video::Width(m_player.m_bink), h = plat::video::Height(m_player.m_bink);
            // The window's quads point at the old texture: they go with it.
            ClearQuads();
            m_videoTexture = std::make_unique<CTexture>(
                w, h, TF_A8R8G8B8, std::make_unique<plat::gfx::Surface>(w, h, plat::gfx::kFormat8888));
            Invalidate();
        }
        break;
    case MSG_PAUSE:
        if (m_player.m_bink)
            plat::video::Pause(m_player.m_bink, !plat::video::IsPaused(m_player.m_bink));
        break;
    case 0:
        // Esc joins message 5 and its question; the skip button in case 6 closes without asking.
        if (a != kKeyEscape)
            break;
        [[fallthrough]];
    case 5:
        if (g_windowMgr.ShowMessageBox(GetMsgString(3142), 2, 1, 0, 0, Caption().c_str(), 280, 120, 0) ==
            MB_RESULT_YES) {
            g_windowMgr.DeleteWindow(WND_ID);
            return 0; // this window is gone
        }
        break;
    case 6:
        if (a == CTRL_SKIP) {
            g_windowMgr.DeleteWindow(WND_ID);
            // Leaving here keeps the base class from being called on the deleted window.
            return 0;
        }
        break;
    default:
        break;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
