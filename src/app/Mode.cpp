/*
 * Supplies what the client's modes share: the update loop with its sub-states, the mouse cursor,
 * the help balloon, fades, screenshots and error boxes, along with two drawing helpers for sprites
 * and textures. The loop takes a waiting sub-state, updates, sleeps briefly, and fades out once
 * the mode or the program ends. Requests such as a screenshot or a new sub-state are only recorded
 * when made and carried out at a later step. Animations and fades run on elapsed milliseconds
 * rather than on frames drawn.
 */
#include "app/Mode.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/ScreenQuad.h"
#include "3dlib/Texture.h"
#include "Contents/AccountLinkedUserData/AccountLinkedUserDataMgr.h"
#include "app/ClientInfo.h"
#include "app/ErrorMsgsShown.h"
#include "app/MainWnd.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/SoundMgr.h"
#include "platform/fs/Fs.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateLogin.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/chat/ChatLogs.h"

#include <algorithm>
#include <cstdio>
#include <set>

// Shared by the fade in and the fade out, so starting one restarts the timing of the other.
uint32_t g_fadeStartTime = 0;
// Goes on counting through the run, so each screenshot starts its search where the last one ended.
int g_screenshotCounter = 0;

namespace {
// Both the fade's length in milliseconds and the highest alpha, so elapsed time serves directly as
// alpha.
constexpr uint32_t kFadeMs = 255;

int ScreenWidth() { return g_3dDevice.GetWidth(); }
int ScreenHeight() { return g_3dDevice.GetHeight(); }

/// One capital letter per decimal digit of the character id in the screenshot stamp.
const char kStampLetters[10] = {'K', 'R', 'Z', 'M', 'W', 'Q', 'T', 'X', 'P', 'V'};
const char* const kWeekdays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
} // namespace

CMode::CMode() : m_helpBalloonTime(plat::TimeMs()), m_cursorClock(plat::TimeMs()) {}
CMode::~CMode() {
    // A mode that goes (a test's, or one the manager replaced) leaves no pointer to itself behind:
    // removing windows asks the current mode for its help balloon.
    if (g_modeMgr.m_mode == this)
        g_modeMgr.m_mode = nullptr;
}

int CMode::Run() { return 0; }
void CMode::OnInit(const char*) {}
void CMode::OnExit() {}
void CMode::OnUpdate() {}
void CMode::OnUpdateWait(int) {}
void CMode::OnChangeState(int) {}

intptr_t CMode::SendMsg(int message, intptr_t a, intptr_t, intptr_t, intptr_t) {
    switch (message) {
    case MSG_QUIT:
        // The linked user data is saved before the loops are told to stop. The looping flag
        // cleared is that of the manager's current mode, which need not be this object.
        if (CAccountLinkedUserDataMgr* m = CAccountLinkedUserDataMgr::GetInstance())
            m->Save();
        if (g_modeMgr.m_mode)
            g_modeMgr.m_mode->m_isLooping = 0;
        OpenServiceHomePageAtQuit();
        g_modeMgr.m_isRunning = 0;
        break;
    case MSG_SCREENSHOT:
        // Only noted here; ProcessScreenShot takes the picture. Without a prefix in the message,
        // one set earlier stays.
        m_screenshotPending = 1;
        if (a)
            m_screenshotPrefix = reinterpret_cast<const char*>(a);
        break;
    default:
        break;
    }
    return 0;
}

void CMode::TakeNextSubState() {
    // A modal window holds the change back; the request stays and is tried again on the next pass.
    if (!g_windowMgr.IsModal() && m_nextSubState != -1) {
        m_subState = m_nextSubState;
        m_subStateFrames = 0;
        // Cleared before OnChangeState, so that a further sub-state requested from inside it is
        // kept for the next pass.
        m_nextSubState = -1;
        OnChangeState(m_subState);
    }
}

// A waiting sub-state is entered before the update, so OnUpdate already runs in the new one. The
// loop ends on the mode's own flag or the program's quit flag, and both ways lead through the
// fade.
int CMode::RunLoop(bool countFrames) {
    while (m_isLooping && !g_quitApp) {
        TakeNextSubState();
        OnUpdate();
        if (countFrames)
            ++m_subStateFrames;
        plat::SleepMs(1);
    }
    FadeOut(false);
    return 1;
}

void CMode::DrawMouseCursor() {
    // A client folder without the cursor files draws no cursor rather than reporting their
    // absence every frame.
    if (!InstanceCResMgr().IsExist("cursors.act") || !InstanceCResMgr().IsExist("cursors.spr"))
        return;
    // A resource of another type casts to null, and the overload then draws nothing.
    DrawMouseCursor(dynamic_cast<CActRes*>(InstanceCResMgr().Get("cursors.act")),
                    dynamic_cast<CSprRes*>(InstanceCResMgr().Get("cursors.spr")));
}

void CMode::DrawMouseCursor(CActRes* act, CSprRes* spr) {
    if (!act || !spr)
        return;
    uint32_t now = plat::TimeMs();
    // Time is counted in steps of 24 ms and the divisor says how many make one frame: the default
    // 4 gives 96 ms a frame, action 9 gives 24 ms. For action 7 after 500 ms, 500 / 24 is 20 and
    // 20 / 10 is frame 2.
    uint32_t elapsed = (now - m_cursorClock) / 24;
    uint32_t divisor;
    switch (m_cursorAction) {
    case 5:
        divisor = 20;
        break;
    case 7:
        divisor = 10;
        break;
    case 9:
        divisor = 1;
        break;
    case 10:
        divisor = 6;
        break;
    case 11:
        divisor = 3;
        break;
    case 13:
        divisor = 2;
        break;
    default:
        divisor = 4;
        break;
    }
    uint32_t step = elapsed / divisor;
    int count = act->GetMotionCount(m_cursorAction);
    if (count <= 0) {
        m_cursorFrame = 0; // an action without motions: nothing to animate
    } else if (m_cursorAction == 1) {
        // Plays once and holds its last frame: with 5 motions, step 7 shows frame 4.
        m_cursorFrame = step >= static_cast<uint32_t>(count) ? count - 1 : static_cast<int>(step % count);
    } else if (m_cursorAction == 2 || m_cursorAction == 9) {
        // These actions play once while the button is held, then hold the last frame.
        if (g_mouse.m_button[0] != 0) {
            m_cursorFrame = step >= static_cast<uint32_t>(count) ? count - 1 : static_cast<int>(step % count);
        } else {
            // Keeping the clock at the present while the button is up makes the next press start
            // from frame 0.
            m_cursorClock = now;
            m_cursorFrame = 0;
        }
    } else {
        // The other actions loop: with 4 motions, step 10 shows frame 2.
        m_cursorFrame = static_cast<int>(step % static_cast<uint32_t>(count));
    }
    g_windowMgr.SendMsg(16, m_cursorFrame, 0, 0, 0);
    DrawActMotion(static_cast<int>(static_cast<float>(g_mouse.m_x) + m_cursorOffsetX),
                  static_cast<int>(static_cast<float>(g_mouse.m_y) + m_cursorOffsetY), act, spr,
                  m_cursorAction, m_cursorFrame, 1.0f, 0, 0xFAFFFFFFu);
}

void CMode::SetCursorAction(int action) {
    // Setting the action already in use must not restart its animation.
    if (action == m_cursorAction)
        return;
    m_cursorAction = action;
    m_cursorFrame = 0;
    m_cursorClock = plat::TimeMs();
    g_windowMgr.SendMsg(15, action, 0, 0, 0);
}

// Shows or refreshes the one help balloon and returns 0 for null or empty text. Each call renews
// the time stamp that UpdateHelpBalloon checks, so the balloon lasts only while calls keep coming.
// An existing balloon is brought to the front and refilled rather than made again.
int CMode::ShowHelpBalloon(const char* text, int x, int y, uint32_t colour, int userValue) {
    if (!text || !*text)
        return 0;
    std::string shown;
    g_helperState.UnderscoreToSpace(text, shown);
    m_helpBalloonTime = plat::TimeMs();
    if (m_helpBalloon) {
        g_windowMgr.BringToFront(m_helpBalloon);
    } else {
        m_helpBalloon = new UITransBalloonText;
        // Tooltips colour their words with in-text codes; the codes take no room in a line.
        m_helpBalloon->m_colorCodes = 1;
        m_helpBalloon->Create(8, 8);
        g_windowMgr.AddWindow(m_helpBalloon);
    }
    m_helpBalloon->m_userValue = userValue;
    m_helpBalloon->SetWrappedText(shown, 35);
    // Given as 0xRRGGBB, kept in the GDI order with red in the low byte.
    m_helpBalloon->m_textColor = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    m_helpBalloon->SetBackColor(0x88000000u);
    // The balloon may pass each screen edge by 3 pixels: on a 1024-wide screen a 200-wide one has
    // x held between -3 and 827. The right limit is applied last, so it wins for a balloon wider
    // than the screen. The size is read after the text is set.
    int bx = std::min(ScreenWidth() - m_helpBalloon->m_w + 3, std::max(x, -3));
    int by = std::min(ScreenHeight() - m_helpBalloon->m_h + 3, std::max(y, -3));
    m_helpBalloon->Move(bx, by);
    return 1;
}

void CMode::UpdateHelpBalloon() {
    // Gone after 100 ms without a new ShowHelpBalloon call.
    if (m_helpBalloon && plat::TimeMs() - m_helpBalloonTime >= 100) {
        g_windowMgr.PostDestroyWindow(m_helpBalloon);
        // The window manager destroys the window; dropping the pointer at once makes the next call
        // build a new balloon.
        m_helpBalloon = nullptr;
    }
}

void CMode::HideHelpBalloon() {
    if (!m_helpBalloon)
        return;
    g_windowMgr.PostDestroyWindow(m_helpBalloon);
    m_helpBalloon = nullptr;
    m_helpBalloonTime = plat::TimeMs();
}

void CMode::ProcessFadeIn() {
    // The first call starts the clock and the music's fade, so the time before the first drawn
    // frame does not count.
    if (m_fadeInPending) {
        g_fadeStartTime = plat::TimeMs();
        if (CSoundMgr* s = CSoundMgr::GetInstance())
            s->StartBGMFadeIn();
        m_fadeInPending = 0;
    }
    // Unsigned subtraction stays correct when the millisecond counter wraps around.
    uint32_t elapsed = plat::TimeMs() - g_fadeStartTime;
    // The black cover thins as time passes: after 100 ms its alpha is 155, and from 255 ms on
    // nothing is drawn.
    if (elapsed < kFadeMs)
        DrawColorRect(0, 0, ScreenWidth(), ScreenHeight(), (kFadeMs - elapsed) << 24);
}

// Blocks until the fade is over, drawing its own frames over a saved copy of the last one.
void CMode::FadeOut(bool withLogo) {
    if (CSoundMgr* s = CSoundMgr::GetInstance())
        s->StartBGMFadeOut();
    g_fadeStartTime = plat::TimeMs();
    g_3dDevice.SaveFrame();
    for (uint32_t elapsed = 0; elapsed < kFadeMs; elapsed = plat::TimeMs() - g_fadeStartTime) {
        // Alpha rises with time: 128 ms gives 0x80000000, about half black.
        DrawColorRect(0, 0, ScreenWidth(), ScreenHeight(), elapsed << 24);
        if (withLogo)
            g_windowMgr.DrawBitmapAt(ScreenWidth() - 192, ScreenHeight() - 122, "vel_logo.bmp");
        if (g_renderer && g_renderer->DrawScene())
            g_renderer->Flip(1);
        // Puts the clean picture back after each flip; otherwise the black layers would add up and
        // darken the screen too fast.
        g_3dDevice.RestoreFrame();
        plat::SleepMs(1); // one pass per millisecond at most; the manual clock of tests moves on too
    }
}

// Builds the text drawn on a screenshot. Service type 0 appends the character id as letters and
// gives an empty text for id 0; other types carry only date and time.
std::string ScreenshotStamp(int serviceType, unsigned charId, int year, int month, int day, int weekday,
                            int hour, int minute, int second) {
    // Brings any number into 0..6, negative ones too: 7 gives Sunday and -1 gives Saturday.
    const char* wd = kWeekdays[(weekday % 7 + 7) % 7];
    char buf[160];
    if (serviceType != 0) {
        std::snprintf(buf, sizeof buf, "%d/%02d/%02d/%s  %02d: %02d: %02d", year, month, day, wd, hour,
                      minute, second);
        return buf;
    }
    if (charId == 0)
        return std::string();
    // Nine places from the hundred-millions down; leading zeros dropped.
    std::string letters;
    unsigned place = 100000000;
    bool started = false;
    for (int i = 0; i < 9; ++i, place /= 10) {
        // For id 407 the six upper places are skipped, then 4, 0 and 7 each give a letter: once a
        // digit has been written, later zeros count.
        unsigned digit = (charId / place) % 10;
        if (digit == 0 && !started && place != 1)
            continue;
        started = true;
        letters += kStampLetters[digit];
    }
    std::snprintf(buf, sizeof buf, "%d/%02d/%02d/%s  %02d: %02d: %02d     %s", year, month, day, wd, hour,
                  minute, second, letters.c_str());
    return buf;
}

// Carries out a noted request. The stamp is drawn on the back buffer before saving, so it becomes
// part of the picture.
void CMode::ProcessScreenShot() {
    if (!m_screenshotPending)
        return;
    plat::DateTime t = plat::LocalTime();
    std::string stamp = ScreenshotStamp(g_serviceType, g_loginState.m_selectedCharId, t.year, t.month, t.day,
                                        t.dayOfWeek, t.hour, t.minute, t.second);
    if (!stamp.empty() && g_renderer) {
        // White with a one-pixel black outline.
        TextOutOnBackBuffer(5, 16, stamp, 0xFF000000u);
        TextOutOnBackBuffer(3, 16, stamp, 0xFF000000u);
        TextOutOnBackBuffer(4, 15, stamp, 0xFF000000u);
        TextOutOnBackBuffer(4, 17, stamp, 0xFF000000u);
        TextOutOnBackBuffer(4, 16, stamp, 0xFFFFFFFFu);
    }
    // Cleared before the folder is made, so a failure there does not repeat the attempt on each
    // later call.
    m_screenshotPending = 0;
    std::string folder = g_programFolder + "\\ScreenShot";
    if (!plat::fs::IsDirectory(folder) && !plat::fs::CreateDirectory(folder))
        return;
    // The server's name comes from the server: no separator, reserved or control character of
    // it reaches the file name.
    auto safe = [](const std::string& part) { return part.empty() ? part : chat::SafeFileName(part); };
    std::string base = folder + "\\" + safe(m_screenshotPrefix) + "screen";
    if (g_serviceType != 15)
        base += safe(g_loginState.m_strWorldName);
    std::string name;
    // Tries numbers until a name is free, so files of an earlier run are kept: with 000 and 001
    // present, the first shot becomes 002.
    for (;;) {
        char num[16];
        std::snprintf(num, sizeof num, "%03d", g_screenshotCounter++);
        name = base + num + ".jpg";
        if (!plat::fs::Exists(name))
            break;
    }
    if (g_renderer)
        g_renderer->SaveScreenShotJpg(name.c_str(), GetBitmapRes("scr_logo.bmp"));
    std::string line = name + " is Saved.";
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(line.c_str()), 0x00FF00, 0, 0);
    m_screenshotPrefix.clear();
}

void DrawRotatedTexture(const plat::gfx::Rect& rect, float angle, float rhw, uint32_t colour,
                        CTexture* texture, const float texRect[4]) {
    if (!g_renderer)
        return;
    const float l = static_cast<float>(rect.left), t = static_cast<float>(rect.top);
    const float r = static_cast<float>(rect.right), b = static_cast<float>(rect.bottom);
    // Corner order is top left, top right, bottom left, bottom right; the texture coordinates
    // below must use the same.
    float xs[4] = {l, r, l, r}, ys[4] = {t, t, b, b};
    // Whole degrees only: 0.9 becomes 0 and skips the rotation.
    int degrees = static_cast<int>(angle);
    if (degrees != 0) {
        // Brings the angle into 0..359, so -90 becomes 270.
        degrees = (degrees % 360 + 360) % 360;
        const float c = GetCos(degrees), s = GetSin(degrees);
        const float cx = (l + r) * 0.5f, cy = (t + b) * 0.5f;
        for (int i = 0; i < 4; ++i) {
            const float dx = xs[i] - cx, dy = ys[i] - cy;
            // Turns each corner about the rectangle's centre; as y grows downwards, a positive
            // angle turns clockwise on the screen.
            xs[i] = cx + dx * c - dy * s;
            ys[i] = cy + dx * s + dy * c;
        }
    }
    CTexture* tex = texture ? texture : g_texMgr.GetDefaultTexture();
    // Only the part of the texture the image fills is mapped.
    const float fu =
        tex->m_w > 0 ? static_cast<float>(tex->m_updateWidth) / static_cast<float>(tex->m_w) : 1.0f;
    const float fv =
        tex->m_h > 0 ? static_cast<float>(tex->m_updateHeight) / static_cast<float>(tex->m_h) : 1.0f;
    // texRect is given as fractions of the image, not of the texture: for an image 100 wide in a
    // 128-wide texture, 0.5 becomes 0.390625.
    const float us[4] = {texRect[0] * fu, texRect[2] * fu, texRect[0] * fu, texRect[2] * fu};
    const float vs[4] = {texRect[1] * fv, texRect[1] * fv, texRect[3] * fv, texRect[3] * fv};
    RPQuad* rp = g_renderer->BorrowRP();
    FillScreenQuad(rp, xs, ys, ComputeDepth(rhw), rhw, us, vs, colour);
    rp->tex = tex;
    g_renderer->AddRP(rp, RP_ALPHA | RP_NOZTEST);
}

// Draws one motion of an action as a quad per clip, in clip order, with positions measured from
// x,y. A missing resource, a negative index or a motion past the action's end draws nothing.
void DrawActMotion(int x, int y, CActRes* act, CSprRes* spr, int action, int motion, float zoom, int angle,
                   uint32_t colour) {
    if (!act || !spr || !g_renderer || action < 0 || motion < 0 || motion >= act->GetMotionCount(action))
        return;
    const CMotion& m = act->GetMotion(action, motion);
    const float ox = static_cast<float>(x) + 0.5f, oy = static_cast<float>(y) + 0.5f;
    int degrees = (angle % 360 + 360) % 360;
    // Without rotation exact 1 and 0 are used, so the same formula leaves the corners unturned.
    const float c = degrees ? GetCos(degrees) : 1.0f, s = degrees ? GetSin(degrees) : 0.0f;
    for (size_t i = 0; i < m.m_sprClips.size(); ++i) {
        const CSprClip& clip = m.m_sprClips[i];
        // An index of -1 marks a clip without an image.
        if (clip.sprIndex == -1)
            continue;
        const CSprImage* image = spr->GetImage(clip.clipType, clip.sprIndex);
        if (!image)
            continue; // a clip naming an image the sprite does not have draws nothing
        float uv[4] = {0, 0, 1, 1};
        CTexture* tex = nullptr;
        if (clip.clipType == 0) {
            // Type 0 images are drawn with the sprite's palette: a texture already made for the
            // pair is looked up first and added only on a miss. Either call receives uv to fill
            // with the image's place in the texture.
            tex = g_renderer->FindSprTexture(image, spr->m_pal, uv);
            if (!tex)
                tex = g_renderer->AddSprTexture(image, spr->m_pal, uv);
        } else if ((tex = image->m_tex) != nullptr && tex->m_w > 0 && tex->m_h > 0) {
            // The image fills its own texture from the top-left corner.
            uv[2] = static_cast<float>(tex->m_updateWidth) / static_cast<float>(tex->m_w);
            uv[3] = static_cast<float>(tex->m_updateHeight) / static_cast<float>(tex->m_h);
        }
        if (!tex)
            continue;
        const float zx = zoom * clip.zoomx, zy = zoom * clip.zoomy;
        float left = static_cast<float>(clip.x) * zx;
        // The right edge is the last pixel, not one past it: a 32-wide image at clip x -16 and
        // zoom 1 spans -16 to 15.
        float right = static_cast<float>(image->FullWidth() + clip.x - 1) * zx;
        const float top = static_cast<float>(clip.y) * zy;
        const float bottom = static_cast<float>(image->FullHeight() + clip.y - 1) * zy;
        float dx[4], dy[4] = {top, top, bottom, bottom};
        // Swapping the edges while the texture coordinates stay put mirrors the image. The mirror
        // flag takes effect only without rotation.
        if (degrees == 0 && (clip.flags & 1))
            std::swap(left, right);
        dx[0] = dx[2] = left;
        dx[1] = dx[3] = right;
        const float us[4] = {uv[0], uv[2], uv[0], uv[2]}, vs[4] = {uv[1], uv[1], uv[3], uv[3]};
        float xs[4], ys[4];
        for (int k = 0; k < 4; ++k) {
            xs[k] = ox + dx[k] * c - dy[k] * s;
            ys[k] = oy + dx[k] * s + dy[k] * c;
        }
        RPQuad* rp = g_renderer->BorrowRP();
        // The clip's own colour is not applied.
        FillScreenQuad(rp, xs, ys, 0.000001f, 0.999999f, us, vs, colour);
        rp->tex = tex;
        // Drawn without a depth test, so the order of the clips decides what covers what.
        g_renderer->AddRP(rp, RP_ALPHA | RP_NOZTEST);
    }
}

// Switches to the surface the system draws on first, so that the box can be seen over a
// full-screen picture.
int ErrorMsg(const char* text, unsigned style) {
    g_3dDevice.FlipToGDISurface();
    return plat::MessageBox("Error", text ? text : "", style);
}

std::set<std::string>& ErrorMsgsShown() {
    // Built on the first call, so it is ready whenever the first error comes.
    static std::set<std::string> shown;
    return shown;
}

bool ErrorMsgOnce(const char* text) {
    const std::string key = text ? text : "";
    // The text is recorded before the box opens, so the same error raised while it is still on
    // screen only goes to the log. The result is true only when a box was shown.
    if (!ErrorMsgsShown().insert(key).second) {
        std::fprintf(stderr, "Error: %s\n", key.c_str());
        return false;
    }
    ErrorMsg(key.c_str(), plat::MB_OK);
    return true;
}

void ErrorNumberMsg(int number) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%d\n", number);
    ErrorMsg(buf, plat::MB_OK);
}
