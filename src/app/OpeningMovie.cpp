/*
 * Plays the start-up movie in a blocking loop that serves window messages first, then shows a
 * frame when one is due and otherwise pauses briefly. Play and OnKeyDown share m_isPlaying and
 * m_seen: a key handled during message dispatch clears the first to end the loop and sets the
 * second, which Play writes to the registry at the end.
 */
#include "app/OpeningMovie.h"

#include "3dlib/3dDevice.h"
#include "app/ClientInfo.h"
#include "app/MainWnd.h"
#include "app/VideoWnd.h"
#include "platform/gfx/Gfx.h"
#include "platform/registry/Registry.h"
#include "platform/time/Time.h"
#include "platform/video/Video.h"
#include "platform/window/Input.h"
#include "platform/window/Window.h"

#include <memory>

COpeningMovie g_openingMovie;

namespace {
int64_t g_paceAccumulated = 0; // microseconds still to wait
int64_t g_paceOversleep = 0;   // microseconds slept too long last time
} // namespace

void ResetPaceWait() {
    g_paceAccumulated = 0;
    g_paceOversleep = 0;
}

// From a reset state, calls of 500 return at once at totals of 500 and 1000; the third reaches
// 1500 and sleeps 1 ms. The measured excess is subtracted from later waits until another sleep
// replaces it.
void PaceWait(uint32_t microseconds) {
    g_paceAccumulated += microseconds;
    int64_t wait = g_paceAccumulated - g_paceOversleep;
    if (wait <= 1000)
        return;
    uint32_t before = plat::TimeMs();
    plat::SleepMs(static_cast<uint32_t>(wait / 1000));
    int64_t slept = static_cast<int64_t>(plat::TimeMs() - before) * 1000;
    g_paceOversleep = slept - wait;
    g_paceAccumulated %= 1000;
}

namespace {
/// Decodes the due frame (passing over those the player is late for) and shows it letter-boxed
/// over black on the screen; false once the last frame was shown.
bool ShowDueFrame(plat::video::Video* bink, std::unique_ptr<plat::gfx::Surface>& frame) {
    plat::video::DoFrame(bink);
    while (plat::video::ShouldSkip(bink)) {
        plat::video::NextFrame(bink);
        plat::video::DoFrame(bink);
    }
    const int vw = plat::video::Width(bink), vh = plat::video::Height(bink);
    plat::gfx::Surface* screen = g_3dDevice.GetBackSurface();
    if (screen && vw > 0 && vh > 0) {
        // The surface belongs to Play and is reused from frame to frame; only a change of movie
        // size replaces it.
        if (!frame || frame->Width() != vw || frame->Height() != vh)
            frame = std::make_unique<plat::gfx::Surface>(vw, vh, plat::gfx::kFormat8888);
        if (uint8_t* bits = frame->Lock()) {
            const bool copied = plat::video::CopyToBuffer(bink, bits, frame->Pitch(), vw, vh, 0, 0);
            frame->Unlock();
            const plat::gfx::Rect box = VideoLetterBox(screen->Width(), screen->Height(), vw, vh);
            if (copied && !box.Empty()) {
                screen->Fill(nullptr, plat::gfx::PackARGB(screen->Format(), 0xFF000000u));
                const plat::gfx::Rect src{0, 0, vw, vh};
                screen->Blt(&box, *frame, &src, false);
                g_3dDevice.ShowFrame(false);
            }
        }
    }
    // Tested after drawing, so the last frame is still shown and NextFrame is not called beyond
    // it.
    if (plat::video::FrameNum(bink) >= plat::video::FrameCount(bink))
        return false;
    plat::video::NextFrame(bink);
    return true;
}
} // namespace

void COpeningMovie::Play(int onlyWhenNotSeen) {
    {
        plat::Registry key;
        uint32_t v = 0;
        // A missing key or value counts as 0, not seen.
        m_seen = key.Open(plat::Registry::LocalMachine, g_setupKey) && key.QueryDword("BINKMODE", v) ? v : 0;
    }
    if (m_seen == 1 && onlyWhenNotSeen == 1)
        return;
    m_bink = plat::video::Open("openning.bik", 0);
    if (!m_bink)
        return;
    m_isPlaying = 1;
    std::unique_ptr<plat::gfx::Surface> frame;
    while (m_isPlaying) {
        plat::Message msg;
        if (g_mainWnd && g_mainWnd->PeekMessage(msg)) {
            if (msg.message == plat::WM_QUIT)
                break;
            g_mainWnd->Dispatch(msg);
            // Goes back to the loop test, so a key that stopped the movie takes effect before
            // another frame is drawn.
            continue;
        }
        if (plat::video::Wait(m_bink)) {
            PaceWait(500);
            continue;
        }
        // A due frame is shown; the movie ends with its last one.
        if (!ShowDueFrame(m_bink, frame))
            break;
    }
    m_isPlaying = 0;
    plat::video::Close(m_bink);
    m_bink = nullptr;
    plat::Registry key;
    // Without a key press this writes back the value read at the start; only OnKeyDown changes it.
    if (key.Create(plat::Registry::LocalMachine, g_setupKey))
        key.SetDword("BINKMODE", m_seen);
}

int COpeningMovie::OnKeyDown(int key) {
    if (!m_isPlaying)
        return 1;
    // This key jumps within the movie and leaves it playing; other keys stop it. Stopping with R
    // stores 0, so the next start plays the movie again.
    if (key == plat::VK_NUMPAD7) {
        plat::video::Goto(m_bink, 1500);
    } else {
        m_isPlaying = 0;
        m_seen = key == 'R' ? 0 : 1;
        return 0;
    }
    m_seen = 1;
    return 0;
}

void COpeningMovie::Pause(int on) { plat::video::Pause(m_bink, on != 0); }
