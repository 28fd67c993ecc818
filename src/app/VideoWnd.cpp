#include "app/VideoWnd.h"

#include "3dlib/Texture.h"
#include "app/SoundMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "platform/text/Codepage.h"
#include "platform/video/Video.h"

#include <algorithm>

namespace {
bool MusicOn() { return g_soundMgr && g_soundMgr->IsBGMOn(); }
const std::string& Caption() {
    static const std::string caption = BoxTitle();
    return caption;
}
constexpr int kAnswerYes = 164;
constexpr int kKeyEscape = 27;
} // namespace

bool CBinkPlayer::Open(const char* file) {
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
    if (!m_bink)
        return;
    plat::video::Close(m_bink);
    m_bink = nullptr;
    if (MusicOn())
        g_soundMgr->SetStreamVolume(m_savedMusicVolume);
}

bool CBinkPlayer::DecodeFrame(CTexture* texture) {
    if (m_state != 1 || !m_bink)
        return false;
    if (MusicOn())
        g_soundMgr->SetStreamVolume(0);
    if (plat::video::Wait(m_bink))
        return false;
    plat::video::DoFrame(m_bink);
    while (plat::video::ShouldSkip(m_bink)) {
        plat::video::NextFrame(m_bink);
        plat::video::DoFrame(m_bink);
    }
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

void UISkipButton::OnDraw(plat::gfx::Surface& canvas, bool pointerOver) {
    plat::gfx::Rect r{m_x, m_y, m_x + m_w, m_y + m_h};
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, canvas.Width());
    r.bottom = std::min(r.bottom, canvas.Height());
    if (!r.Empty())
        canvas.Fill(&r, plat::gfx::PackARGB(canvas.Format(), 0xFF000000u));
    // The "SKIP>" caption is drawn by the interface's text output once it exists; its colour is kept.
    m_textColor = pointerOver ? 0x4EC7FF : 0xFFFFFF;
}

UIVideoWnd::UIVideoWnd() { m_id = WND_ID; }

UIVideoWnd::~UIVideoWnd() {
    m_texture.reset();
    m_player.Close();
}

void UIVideoWnd::OnCreate(int cx, int cy) {
    m_skip.m_x = cx - 127 - 33;
    m_skip.m_y = cy - 43 - 110;
    m_canvas =
        cx > 0 && cy > 0 ? std::make_unique<plat::gfx::Surface>(cx, cy, plat::gfx::kFormatX888) : nullptr;
}

void UIVideoWnd::OnProcess() {
    if (m_player.DecodeFrame(m_texture.get()))
        m_invalidated = true;
    if (m_player.m_state == 2)
        g_windowMgr.DeleteWindow(WND_ID);
}

plat::gfx::Rect UIVideoWnd::VideoRect() const {
    if (m_player.m_state != 1 || !m_player.m_bink || m_w <= 0)
        return {};
    int vw = plat::video::Width(m_player.m_bink), vh = plat::video::Height(m_player.m_bink);
    if (vw <= 0)
        return {};
    int h = std::min(m_h, static_cast<int>(static_cast<int64_t>(m_w) * vh / vw));
    int y = (m_h - h) / 2;
    return {0, y, m_w, y + h};
}

void UIVideoWnd::OnDraw() {
    if (!m_canvas)
        return;
    m_canvas->Fill(nullptr, plat::gfx::PackARGB(m_canvas->Format(), 0xFF000000u));
    plat::gfx::Rect dst = VideoRect();
    if (!dst.Empty() && m_texture && m_texture->GetDDSurface()) {
        plat::gfx::Surface* src = m_texture->GetDDSurface();
        int vw = plat::video::Width(m_player.m_bink), vh = plat::video::Height(m_player.m_bink);
        plat::gfx::Rect srcRect{0, 0, std::min(vw, src->Width()), std::min(vh, src->Height())};
        m_canvas->Blt(&dst, *src, &srcRect, false);
    }
    m_skip.OnDraw(*m_canvas, false);
}

intptr_t UIVideoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case MSG_OPEN:
        if (m_player.Open(reinterpret_cast<const char*>(a))) {
            int w = plat::video::Width(m_player.m_bink), h = plat::video::Height(m_player.m_bink);
            m_texture = std::make_unique<CTexture>(
                w, h, TF_A8R8G8B8, std::make_unique<plat::gfx::Surface>(w, h, plat::gfx::kFormat8888));
        }
        break;
    case MSG_PAUSE:
        if (m_player.m_bink)
            plat::video::Pause(m_player.m_bink, !plat::video::IsPaused(m_player.m_bink));
        break;
    case 0:
        if (a != kKeyEscape)
            break;
        [[fallthrough]];
    case 5:
        if (g_windowMgr.ShowMessageBox(GetMsgString(3142), 2, 1, 0, 0, Caption().c_str(), 280, 120, 0) == kAnswerYes) {
            g_windowMgr.DeleteWindow(WND_ID);
            return 0; // this window is gone
        }
        break;
    case 6:
        if (a == CTRL_SKIP) {
            g_windowMgr.DeleteWindow(WND_ID);
            return 0;
        }
        break;
    default:
        break;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
