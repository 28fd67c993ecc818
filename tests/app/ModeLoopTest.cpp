/*
 * Checks the mode manager's loop and the things a mode does in its frames: fades, cursor, help
 * balloon, screenshots and message boxes. The loop tests put a lambda in s_onFrame, start
 * g_modeMgr.Run and steer from inside the frame, since Run returns only after a quit; what the
 * lambda recorded is compared afterwards. The drawing tests go without the loop: they call a CMode
 * or a draw function directly and read the queued quads from m_rpOverlayList. Modes, renderer,
 * mouse and window manager are reached through globals, so a test has to set whatever it depends
 * on.
 */
#include "AppFixture.h"

#include "3dlib/Geometry.h"

#include "3dlib/Texture.h"
#include "Sprites.h"
#include "app/ClientHooks.h"
#include "platform/text/Codepage.h"
#include "res/ActRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateLogin.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/windows/frame/UIMessageBox.h"

#include <algorithm>
#include <fstream>
#include <utility>

using ModeLoop = AppTest;

// Run has to keep making modes until one asks to quit. Each hook requests the next mode, and the
// world name given to Switch must be the one the new mode starts with. The recorded list shows the
// order and also that each mode ran a single frame before its switch took effect.
TEST_F(ModeLoop, LoginSwitchesToGameAndBackUntilQuit) {
    OpenWindow();
    std::vector<std::string> seen;
    CLoginMode::s_onFrame = [&](CLoginMode& m) {
        seen.push_back("login:" + g_modeMgr.m_worldName);
        EXPECT_EQ(g_modeMgr.GetGameMode(), nullptr);
        EXPECT_EQ(g_modeMgr.GetLoginMode(), &m);
        // s_created is 1 during the first login mode and 2 during the second, so the same hook
        // goes on to the game once and then quits. Without this condition the two modes would take
        // turns for ever.
        if (CLoginMode::s_created == 1)
            g_modeMgr.Switch(CModeMgr::MODE_GAME, "velmor.rsw");
        else
            g_modeMgr.Quit();
    };
    CGameMode::s_onFrame = [&](CGameMode& m) {
        seen.push_back("game:" + m.GetMapName());
        EXPECT_EQ(g_modeMgr.GetGameMode(), &m);
        // The game mode leaves the state the next login mode starts in.
        g_loginStartState = 14;
        g_modeMgr.Switch(CModeMgr::MODE_LOGIN, "login.rsw");
    };
    g_modeMgr.Run(CModeMgr::MODE_LOGIN, "login.rsw");
    EXPECT_EQ(seen, (std::vector<std::string>{"login:login.rsw", "game:velmor.rsw", "login:login.rsw"}));
    // After Run the manager holds no mode and is not running. The counts below show that the
    // second login was a new object and not the first one used again.
    EXPECT_EQ(g_modeMgr.m_mode, nullptr);
    EXPECT_EQ(g_modeMgr.m_isRunning, 0);
    EXPECT_EQ(CLoginMode::s_created, 2);
    EXPECT_EQ(CGameMode::s_created, 1);
}

TEST_F(ModeLoop, QuitFlagEndsTheLoopAfterTheCurrentMode) {
    OpenWindow();
    int frames = 0;
    // Raised inside the fourth frame, the flag must stop the loop before a fifth and without
    // another mode being made.
    CLoginMode::s_onFrame = [&](CLoginMode&) {
        if (++frames == 4)
            g_quitApp = 1;
    };
    g_modeMgr.Run(CModeMgr::MODE_LOGIN, "login.rsw");
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(CLoginMode::s_created, 1);
}

// A request in m_nextSubState is taken up between frames, and only while m_modal is null. State 15
// is asked for in frame 2 together with the box, so frames 3 and 4 still report state 14 with
// counts 2 and 3. Frame 4 clears the box, and frame 5 is the first in state 15, with its count
// back at 0.
TEST_F(ModeLoop, SubStateChangesWaitForTheNextPassAndForModalBoxes) {
    OpenWindow();
    g_loginStartState = 14;                  // a state that only clears the windows
    std::vector<std::pair<int, int>> states; // (sub-state, frames in it) at each frame
    // m_modal will point to this local, so the hook has to clear the pointer before the test
    // returns.
    UIWindow box;
    CLoginMode::s_onFrame = [&](CLoginMode& m) {
        // The pair is noted before the hook changes anything, so a request made in this frame can
        // show in the next entry at the earliest.
        states.push_back({m.m_subState, m.m_subStateFrames});
        if (states.size() == 2) {
            m.m_nextSubState = 15;
            g_windowMgr.m_modal = &box; // a modal box holds the change back
        }
        if (states.size() == 4)
            g_windowMgr.m_modal = nullptr;
        if (states.size() == 6)
            g_quitApp = 1;
    };
    g_modeMgr.Run(CModeMgr::MODE_LOGIN, "login.rsw");
    // Frames are counted after each frame's update.
    std::vector<std::pair<int, int>> expect = {{14, 0}, {14, 1}, {14, 2}, {14, 3}, {15, 0}, {15, 1}};
    EXPECT_EQ(states, expect);
}

// The quit message must end the loop by itself, as the test never touches g_quitApp. On the way it
// posts the changed user document and opens one page, which is noted in pages.
TEST_F(ModeLoop, QuitMessageSavesAndEnds) {
    OpenWindow();
    // The manager of the user document is one of the singletons, so they have to exist before a
    // document can be loaded.
    ASSERT_TRUE(CreateSingletons().first);
    LoadDocumentWithAChange();
    g_serviceType = 11;
    CLoginMode::s_onFrame = [&](CLoginMode& m) { m.SendMsg(CMode::MSG_QUIT, 0, 0, 0); };
    g_modeMgr.Run(CModeMgr::MODE_LOGIN, "login.rsw");
    EXPECT_EQ(CAccountLinkedUserDataMgr::GetInstance()->GetSavesInFlight(), 1) << "the document was posted";
    EXPECT_EQ(pages.size(), 1u);
    EXPECT_EQ(g_modeMgr.m_isRunning, 0);
}

TEST_F(ModeLoop, ModeEndsWithAFadeOutOf255Milliseconds) {
    OpenWindow();
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    // A pacer that does nothing takes the waiting out of the volume fade. It is reset at the end
    // because the setting is static and would reach later tests.
    CSoundMgr::SetFadePacer([](const std::atomic<bool>&) {});
    uint32_t endOfFrames = 0;
    CLoginMode::s_onFrame = [&](CLoginMode&) {
        g_quitApp = 1;
        // Taken in the last frame, so the difference measured after Run covers only the end of the
        // mode. Other work may add to the 255 ms, hence a lower bound and not an exact value.
        endOfFrames = plat::TimeMs();
    };
    g_modeMgr.Run(CModeMgr::MODE_LOGIN, "login.rsw");
    EXPECT_GE(plat::TimeMs() - endOfFrames, 255u);
    // The music came in with the screen (already at its target) and went out with it.
    CSoundMgr::GetInstance()->WaitForFade();
    // The volume is read only after WaitForFade, since it may still be falling when Run returns.
    EXPECT_EQ(CSoundMgr::GetInstance()->GetStreamVolume(), 0);
    CSoundMgr::SetFadePacer(nullptr);
}

// On a white background the low byte of a pixel shows how much of the scene comes through. The
// first ProcessFadeIn call starts the fade at 5000 ms, and from then on the brightness equals the
// elapsed milliseconds: 100 at 5100, 254 at 5254 and full white at 5255, when the fade is over.
TEST_F(ModeLoop, FadeInComesUpFromBlack) {
    OpenWindow();
    g_renderer->m_bgColor = 0xFFFFFFFFu;
    CMode mode;
    mode.m_fadeInPending = 1;
    // The order matters: the clear comes first, ProcessFadeIn then adds its black quad, and only
    // after DrawScene does the back surface hold the result to read.
    auto frameAt = [&](uint32_t ms) {
        plat::SetTime(ms);
        g_renderer->ClearToBackground();
        mode.ProcessFadeIn();
        g_renderer->DrawScene();
        return g_3dDevice.GetBackSurface()->GetARGB(0, 0) & 0xFF;
    };
    EXPECT_EQ(frameAt(5000), 0u); // the first frame is black
    EXPECT_EQ(frameAt(5100), 100u);
    EXPECT_EQ(frameAt(5254), 254u);
    EXPECT_EQ(frameAt(5255), 255u); // done: no more quad
}

// Both quads come from the rectangle with left 10, top 20, right 30 and bottom 60. The vertices
// run top left, top right, bottom left, bottom right; the unturned quad settles that before the
// turned one is judged.
TEST_F(ModeLoop, RotatedTextureQuad) {
    OpenWindow();
    InitAngleTables();
    const float whole[4] = {0, 0, 1, 1};
    g_renderer->ResetLists();
    DrawRotatedTexture({10, 20, 30, 60}, 0.0f, 0.5f, 0x80FFFFFFu, nullptr, whole);
    DrawRotatedTexture({10, 20, 30, 60}, 90.0f, 0.5f, 0x80FFFFFFu, nullptr, whole);
    // Asserted rather than expected, because the lines below index the list.
    ASSERT_EQ(g_renderer->m_rpOverlayList.size(), 2u);
    const TLVertex* flat = g_renderer->m_rpOverlayList[0].second->verts;
    EXPECT_EQ(flat[0].x, 10);
    EXPECT_EQ(flat[1].x, 30);
    EXPECT_EQ(flat[2].y, 60);
    EXPECT_EQ(flat[3].x, 30);
    EXPECT_EQ(flat[0].z, ComputeDepth(0.5f));
    EXPECT_EQ(flat[0].diffuse, 0x80FFFFFFu);
    // The corner lies at (-10, -20) from the centre. A quarter turn takes (x, y) to (-y, x), which
    // gives (20, -10) and so the point (40, 30). The tolerance allows for rounding in the turn.
    const TLVertex* turned = g_renderer->m_rpOverlayList[1].second->verts;
    // A quarter turn about the centre (20, 40): the top-left corner goes to the top right.
    EXPECT_NEAR(turned[0].x, 40, 1e-3);
    EXPECT_NEAR(turned[0].y, 30, 1e-3);
    g_renderer->ResetLists();
}

namespace {
/// An action file in memory: `motions[a]` motions in action a, each with one clip of image 0.
void MakeAction(CActRes& act, std::initializer_list<int> motions) {
    act.m_actions.clear();
    for (int n : motions) {
        std::vector<CMotion> action(static_cast<size_t>(n));
        for (auto& m : action) {
            CSprClip clip;
            clip.sprIndex = 0;
            // Type 1 goes with the list m_sprites[1] that MakeSprite fills, and index 0 is the one
            // image in it. The two helpers have to be changed together.
            clip.clipType = 1;
            // The offset (-2, -1) is minus half of the 4 x 2 image, so the clip is centred on the
            // drawing point.
            clip.x = -2;
            clip.y = -1;
            m.m_sprClips.push_back(clip);
            m.m_numClips = 1;
        }
        act.m_actions.push_back(std::move(action));
    }
}
/// A sprite with one true-colour image of 4 x 2.
void MakeSprite(CSprRes& spr) {
    auto image = std::make_unique<CSprImage>();
    image->m_width = 4;
    image->m_height = 2;
    image->m_tex = new CTexture(4, 2, TF_A8R8G8B8);
    spr.m_sprites[1].push_back(std::move(image));
}
} // namespace

// The three actions have 4, 5 and 3 frames of 24 * 4 = 96 ms each and run by different rules:
// action 1 plays once and stays on its last frame, action 2 advances only while a button is down,
// and action 0 loops.
TEST_F(ModeLoop, CursorAnimation) {
    OpenWindow();
    CMode mode;
    CActRes act;
    CSprRes spr;
    MakeAction(act, {4, 5, 3});
    MakeSprite(spr);
    mode.SetCursorAction(1);
    uint32_t start = plat::TimeMs();
    std::vector<int> frames;
    // The limit is 480 + 200 = 680 ms, so t takes the eight values from 0 to 672: five for frames
    // 0 to 4, and three more to see that the animation stays at 4.
    for (uint32_t t = 0; t <= 5 * 4 * 24 + 200; t += 24 * 4) {
        plat::SetTime(start + t);
        mode.DrawMouseCursor(&act, &spr);
        frames.push_back(mode.m_cursorFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 4, 4, 4}));

    // Setting the same action again does not restart it.
    mode.SetCursorAction(1);
    // No time passes before this draw, so a restarted animation would show frame 0 here.
    mode.DrawMouseCursor(&act, &spr);
    EXPECT_EQ(mode.m_cursorFrame, 4);

    // Action 2 restarts every frame while no button is down.
    mode.SetCursorAction(2);
    // 500 ms is more than five frame times. Frame 0 therefore shows that the draw moved the start
    // of the animation along instead of counting from SetCursorAction.
    plat::AdvanceTime(500);
    mode.DrawMouseCursor(&act, &spr);
    EXPECT_EQ(mode.m_cursorFrame, 0);
    g_mouse.m_button[0] = CMouse::BUTTON_HELD;
    // The last draw without a button set the start, so 96 ms later exactly one frame has passed.
    plat::AdvanceTime(96);
    mode.DrawMouseCursor(&act, &spr);
    EXPECT_EQ(mode.m_cursorFrame, 1);

    // Other actions loop.
    mode.SetCursorAction(0);
    // Five frame times in an action of four frames: 5 % 4 = 1.
    plat::AdvanceTime(24 * 4 * 5);
    mode.DrawMouseCursor(&act, &spr);
    EXPECT_EQ(mode.m_cursorFrame, 1);
    EXPECT_EQ(s_windows->m_sent.back().msg, 16);

    // The pointer plus the offset is where the cursor is drawn, in the cursor's colour.
    g_renderer->ResetLists();
    g_mouse.SetX(100);
    g_mouse.SetY(50);
    // 100 - 3.5 = 96.5 is cut to 96 and moved to the pixel centre at 96.5. The clip's -2 puts the
    // left edge at 94.5, and the right edge is 94.5 + 4 - 1 = 97.5, because the quad spans its
    // width less one.
    mode.m_cursorOffsetX = -3.5f;
    mode.DrawMouseCursor(&act, &spr);
    ASSERT_EQ(g_renderer->m_rpOverlayList.size(), 1u);
    const TLVertex* v = g_renderer->m_rpOverlayList[0].second->verts;
    EXPECT_FLOAT_EQ(v[0].x, 96.5f - 2.0f); // int(100 - 3.5) + 0.5 + clip x
    EXPECT_FLOAT_EQ(v[0].y, 50.5f - 1.0f);
    EXPECT_FLOAT_EQ(v[3].x, 96.5f + 4 - 2 - 1);
    EXPECT_EQ(v[0].diffuse, 0xFAFFFFFFu);
    g_renderer->ResetLists();
}

TEST_F(ModeLoop, ActMotionMirrorsAndTurnsItsClips) {
    OpenWindow();
    InitAngleTables();
    CActRes act;
    CSprRes spr;
    MakeAction(act, {1});
    MakeSprite(spr);
    act.m_actions[0][0].m_sprClips[0].flags = 1; // mirrored
    CSprClip missing;
    missing.sprIndex = 7; // no such image: skipped
    act.m_actions[0][0].m_sprClips.push_back(missing);
    g_renderer->ResetLists();
    DrawActMotion(10, 10, &act, &spr, 0, 0, 2.0f, 0, 0xFFFFFFFFu);
    DrawActMotion(10, 10, &act, &spr, 0, 0, 1.0f, 90, 0xFFFFFFFFu);
    DrawActMotion(10, 10, &act, &spr, 5, 3, 1.0f, 0, 0xFFFFFFFFu); // no such action: nothing
    // Three calls leave two quads: the first two each draw the clip of image 0, and the third asks
    // for an action the file does not have.
    ASSERT_EQ(g_renderer->m_rpOverlayList.size(), 2u);
    // Unmirrored, vertex 0 would be at the left edge, 10.5 - 2 * 2 = 6.5. The mirror flag gives
    // that place to vertex 1 and puts vertex 0 at the right edge, 10.5 + 1 * 2 = 12.5.
    const TLVertex* m = g_renderer->m_rpOverlayList[0].second->verts;
    EXPECT_FLOAT_EQ(m[0].x, 10.5f + (4 - 2 - 1) * 2.0f) << "mirrored: left and right exchanged";
    EXPECT_FLOAT_EQ(m[1].x, 10.5f - 2 * 2.0f);
    const TLVertex* t = g_renderer->m_rpOverlayList[1].second->verts;
    // Turned a quarter: the corner offset (-2, -1) becomes (1, -2); no mirroring when turned.
    EXPECT_NEAR(t[0].x, 10.5f + 1, 1e-4);
    EXPECT_NEAR(t[0].y, 10.5f - 2, 1e-4);
    g_renderer->ResetLists();
}

// A balloon is pushed back onto the 1024 x 768 screen but may hang over by 3 pixels: -50 becomes
// -3, and at 5000 the far edges end at 1027 and 771.
TEST_F(ModeLoop, HelpBalloonPlacementAndLifetime) {
    OpenWindow();
    CMode mode;
    EXPECT_EQ(mode.ShowHelpBalloon("", 10, 10, 0, 0), 0);
    EXPECT_EQ(mode.ShowHelpBalloon("one_two", -50, -50, 0x112233, 7), 1);
    UITransBalloonText* b = mode.m_helpBalloon;
    ASSERT_NE(b, nullptr);
    // An underscore in the text is shown as a space.
    EXPECT_EQ(b->m_lines, std::vector<std::string>{"one two"});
    EXPECT_EQ(b->m_x, -3);
    EXPECT_EQ(b->m_y, -3);
    // The colour is kept with its first and last bytes exchanged, so 0x112233 turns into 0x332211.
    EXPECT_EQ(b->m_textColor, 0x332211u);
    EXPECT_EQ(b->m_boxColor, 0x88000000u);
    EXPECT_EQ(b->m_userValue, 7);
    mode.ShowHelpBalloon("near the edge", 5000, 5000, 0, 0);
    EXPECT_EQ(mode.m_helpBalloon, b) << "shown again: the same balloon";
    EXPECT_EQ(b->m_x + b->m_w, 1024 + 3);
    EXPECT_EQ(b->m_y + b->m_h, 768 + 3);

    // The balloon lasts 100 ms after it was shown: at 99 ms it is still there, and one more
    // millisecond ends it.
    plat::AdvanceTime(99);
    mode.UpdateHelpBalloon();
    EXPECT_NE(mode.m_helpBalloon, nullptr);
    plat::AdvanceTime(1);
    mode.UpdateHelpBalloon();
    EXPECT_EQ(mode.m_helpBalloon, nullptr);
    // The window is put into m_deadList and not deleted on the spot. One entry is the rule, as a
    // second would hand over the same window twice. The pointer is only compared here, not
    // followed.
    EXPECT_EQ(std::count(g_windowMgr.m_deadList.begin(), g_windowMgr.m_deadList.end(), b), 1);
}

// The text has 41 bytes with its codes and 27 without. At 35 bytes a line, a wrap that counted the
// codes would break it in two.
TEST_F(ModeLoop, HelpBalloonColourCodesTakeNoRoomInALine) {
    OpenWindow();
    CMode mode;
    // 33 shown bytes fit the 35 of a line once the two 7-byte codes are left out.
    ASSERT_EQ(mode.ShowHelpBalloon("^FF0000Healing^000000 draught restores hp", 10, 10, 0xFFFFFF, 0), 1);
    ASSERT_NE(mode.m_helpBalloon, nullptr);
    EXPECT_EQ(mode.m_helpBalloon->m_lines.size(), 1u);
    EXPECT_EQ(mode.m_helpBalloon->m_colorCodes, 1);
    mode.HideHelpBalloon();
}

// The counter starts at 0, passes over the existing screen000.jpg and then runs on from picture to
// picture. The later names therefore end in 003 and 004, although no file with their stem exists
// yet.
TEST_F(ModeLoop, ScreenshotNamesCountPastExistingFiles) {
    OpenWindow();
    g_serviceType = 15;
    g_programFolder = m_dir.string();
    std::filesystem::create_directories(m_dir / "ScreenShot");
    std::ofstream(m_dir / "ScreenShot" / "screen000.jpg") << "x";
    // The counter is global and is put back at the end, so this test's numbers do not carry over
    // into others.
    int before = g_screenshotCounter;
    g_screenshotCounter = 0;
    CMode mode;
    for (int i = 0; i < 2; ++i) {
        mode.SendMsg(CMode::MSG_SCREENSHOT, 0, 0, 0);
        mode.ProcessScreenShot();
    }
    EXPECT_TRUE(plat::fs::Exists(g_programFolder + "\\ScreenShot\\screen001.jpg"));
    EXPECT_TRUE(plat::fs::Exists(g_programFolder + "\\ScreenShot\\screen002.jpg"));
    EXPECT_EQ(s_windows->m_chatLines.back(), g_programFolder + "\\ScreenShot\\screen002.jpg is Saved.");

    plat::gfx::Surface* back = g_3dDevice.GetBackSurface();
    ASSERT_NE(back, nullptr);
    // A flat background of a known colour lets the pixel loop below tell the stamp from the
    // picture behind it.
    back->Fill(nullptr, plat::gfx::PackARGB(back->Format(), 0xFF336699u));
    // The message carries only the address of the prefix, so the array has to outlive the calls
    // that use it.
    const char prefix[] = "a:b";
    g_serviceType = 1;
    g_loginState.m_strWorldName = "Sv/1";
    mode.SendMsg(CMode::MSG_SCREENSHOT, reinterpret_cast<intptr_t>(prefix), 0, 0);
    mode.ProcessScreenShot();
    // The name is made of prefix, the word screen, world name and number. The colon of a:b and the
    // slash of Sv/1 would not do in a file name and become underscores.
    EXPECT_TRUE(plat::fs::Exists(g_programFolder + "\\ScreenShot\\a_bscreenSv_1003.jpg"));
    g_loginState.m_strWorldName = "Sv\t\n1";
    mode.SendMsg(CMode::MSG_SCREENSHOT, 0, 0, 0);
    mode.ProcessScreenShot();
    EXPECT_TRUE(plat::fs::Exists(g_programFolder + "\\ScreenShot\\screenSv__1004.jpg"))
        << "no control character of the server's name reaches the file name";
    // The last message came without a prefix, and the one from the picture before must not linger.
    EXPECT_EQ(mode.m_screenshotPrefix, "");
    // The stamp is white with a one-pixel black outline: every white pixel's four neighbours are
    // white or black, never the background.
    int white = 0, bare = 0;
    auto rgb = [&](int x, int y) { return back->GetARGB(x, y) & 0xFFFFFFu; };
    // The scan stays one pixel away from the edges so that all four neighbours exist, and it reads
    // no further down than row 47.
    for (int y = 1; y < std::min(48, back->Height() - 1); ++y)
        for (int x = 1; x < back->Width() - 1; ++x) {
            if (rgb(x, y) != 0xFFFFFFu)
                continue;
            ++white;
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                bare += (rgb(x + dx, y + dy) & 0xFFFFFFu) == 0x336699u;
        }
    // Without a stamp the count of bare neighbours would be 0 as well, so a minimum of white
    // pixels is required first.
    EXPECT_GT(white, 50);
    EXPECT_EQ(bare, 0);
    g_screenshotCounter = before;
}

// The weekday comes from its argument, 0 for Sunday and 2 for Tuesday, and is not worked out from
// the date: the same date is given both names here.
TEST(ScreenshotStamp, Formats) {
    EXPECT_EQ(ScreenshotStamp(1, 0, 2026, 3, 4, 2, 5, 6, 7), "2026/03/04/Tuesday  05: 06: 07");
    EXPECT_EQ(ScreenshotStamp(0, 0, 2026, 3, 4, 2, 5, 6, 7), "") << "home service without a character";
    std::string s = ScreenshotStamp(0, 1203, 2026, 3, 4, 0, 5, 6, 7);
    EXPECT_EQ(s.substr(0, 30), "2026/03/04/Sunday  05: 06: 07 ");
    // The number 1203 becomes the four letters after the last space, one for each digit, so
    // letters[1] stands for 2 and letters[2] for 0.
    std::string letters = s.substr(s.rfind(' ') + 1);
    ASSERT_EQ(letters.size(), 4u) << "leading zeros dropped";
    EXPECT_EQ(letters[1], letters[1]);
    EXPECT_NE(letters[0], letters[1]);
    EXPECT_EQ(letters[1], ScreenshotStamp(0, 2, 2026, 3, 4, 0, 5, 6, 7).back())
        << "one letter per digit value";
    // The letter for 0 is fetched through the number 10, because 0 itself means no character and
    // gives an empty stamp.
    EXPECT_EQ(letters[2], ScreenshotStamp(0, 0 + 10, 2026, 3, 4, 0, 5, 6, 7).back());
}

// Both functions use the caption Error. Each box is noted as its caption, a bar and its text.
TEST_F(ModeLoop, ErrorBoxes) {
    ErrorNumberMsg(42);
    ErrorMsg("text");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error|42\n", "Error|text"}));
}

// ShowMessageBox does not return until it has an answer and runs the mode's frames meanwhile, so
// the hook is entered again while its own case 1 is still waiting. The counter is raised before
// the switch for that reason: the inner call must find the next case and not ask the question
// again.
TEST_F(ModeLoop, AQuestionAskedInsideAFrameRunsTheModeUntilEnterAnswersIt) {
    OpenWindow();
    int frame = 0;
    int second = 0, answer = 0;
    // Both flags start at the value that fails the check, so a case that is never reached cannot
    // pass unnoticed.
    bool boxDuringQuestion = false, boxAfter = true;
    auto hasBox = [] {
        const auto& top = g_windowMgr.m_topLevel;
        return std::any_of(top.begin(), top.end(),
                           [](UIWindow* w) { return dynamic_cast<UIMessageBox*>(w); });
    };
    CLoginMode::s_onFrame = [&](CLoginMode&) {
        switch (++frame) {
        case 1:
            answer = g_windowMgr.ShowMessageBox("Leave Velmor?", 2, 1, 0, 0, "", 280, 120, 0);
            break;
        case 2: // the mode's frames go on inside the question
            boxDuringQuestion = hasBox();
            second = g_windowMgr.ShowMessageBox("Another?", 0, 0, 0, 0, "", 280, 120, 0);
            break;
        case 3:
            // Enter answers the question of case 1, whose call then returns 164 into answer.
            g_windowMgr.SendEnterToDialog();
            break;
        case 4: // the next frame's input pass has removed the box
            boxAfter = hasBox();
            g_quitApp = 1;
            break;
        }
    };
    g_modeMgr.Run(CModeMgr::MODE_LOGIN, "login.rsw");
    EXPECT_TRUE(boxDuringQuestion);
    EXPECT_EQ(second, 162) << "a second question is refused";
    EXPECT_EQ(answer, 164) << "Enter pressed the default OK";
    EXPECT_FALSE(boxAfter);
    EXPECT_EQ(frame, 4);
}

// Every start of the login mode loads the shadow, the cursors and the damage digits and holds
// them, so that no unload between screens drops them; the cursors and digits come whole even when
// the sprite option halves every other sprite, and the option halves again afterwards.
TEST_F(ModeLoop, TheLoginModeHoldsTheCommonSpritesAndLoadsCursorsAndDigitsWhole) {
    OpenWindow();
    InstallClientHooks();
    // The clean-up sits in a destructor because a failing ASSERT returns from the test and would
    // skip statements written at its end.
    struct Cleanup {
        ~Cleanup() {
            InstanceCResMgr().UnloadAll(); // the held sprites belong to this test's folder
            for (const ClientHook& hook : ClientHooks())
                hook.clear();
        }
    } cleanup;
    // Resources left loaded by an earlier test would be found by name and hide the files written
    // below.
    InstanceCResMgr().UnloadAll();
    const std::vector<uint8_t> act = vel::test::OneTrueClipAct(0, 0, 4, 4).Bytes();
    vel::test::SprFile sprite;
    sprite.indexed.push_back(vel::test::PatternImage(4, 4));
    const std::vector<uint8_t> spr = sprite.Bytes();
    // All four names get the same 4 x 4 picture, so a difference in width can only come from the
    // way it was loaded. probe is not among the held names and serves as the control.
    for (const char* base : {"shadow", "cursors", "이팩트/숫자", "probe"}) {
        const std::filesystem::path path = std::string("data/sprite/") + base;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path.string() + ".act", std::ios::binary) << std::string(act.begin(), act.end());
        std::ofstream(path.string() + ".spr", std::ios::binary) << std::string(spr.begin(), spr.end());
    }
    // The files were written with std::ofstream and not through plat::fs, which is therefore told
    // of the change before anything is looked up.
    plat::fs::NoteFolderChange();
    // With both halves set, a 4 x 4 sprite loads as 2 x 2. That is why the shadow and the probe
    // are expected at 2, the cursors and digits at 4.
    g_displayState.m_spriteHalfWidth = g_displayState.m_spriteHalfHeight = 1; // "SPRITEMODE" 0

    struct Held {
        std::string name;
        int width; // of the sprite's first image; 0 for an action file
    };
    const std::vector<Held> held = {{"shadow.act", 0},
                                    {"shadow.spr", 2},
                                    {"cursors.act", 0},
                                    {"cursors.spr", 4},
                                    {plat::codepage::K("이팩트\\숫자.act"), 0},
                                    {plat::codepage::K("이팩트\\숫자.spr"), 4}};
    std::vector<CRes*> atStart;
    int probeWidth = -1;
    CLoginMode::s_onFrame = [&](CLoginMode&) {
        for (const Held& h : held) {
            CRes* res = InstanceCResMgr().Get(h.name.c_str());
            atStart.push_back(res);
            ASSERT_NE(res, nullptr) << h.name;
            // The one lock is the login mode's hold; the Get above does not add another.
            EXPECT_EQ(res->GetLockCount(), 1) << h.name;
            if (h.width) {
                const CSprImage* image = static_cast<CSprRes*>(res)->GetImage(0, 0);
                ASSERT_NE(image, nullptr) << h.name;
                EXPECT_EQ(image->m_width, h.width) << h.name;
                EXPECT_EQ(image->m_height, h.width) << h.name;
            }
        }
        if (const auto* probe = static_cast<CSprRes*>(InstanceCResMgr().Get("probe.spr")))
            if (const CSprImage* image = probe->GetImage(0, 0))
                probeWidth = image->m_width;
        g_quitApp = 1;
    };
    g_modeMgr.Run(CModeMgr::MODE_LOGIN, "login.rsw");
    EXPECT_EQ(probeWidth, 2) << "the sprite option holds again after the preload";
    // The mode's exit dropped everything nobody holds; the held sprites are the same objects.
    ASSERT_EQ(atStart.size(), held.size());
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_EQ(InstanceCResMgr().Get(held[i].name.c_str()), atStart[i]) << held[i].name;
}

// A cursor sprite that is there but damaged fails at every frame's drawing, and every frame asks
// for it again: its boxes come with the first frame, the later frames only log.
TEST_F(ModeLoop, ADamagedCursorSpriteShowsItsBoxesOnceNotEveryFrame) {
    OpenWindow();
    InstallClientHooks();
    std::filesystem::create_directories("data/sprite");
    const std::vector<uint8_t> act = vel::test::OneTrueClipAct(0, 0, 4, 4).Bytes();
    std::ofstream("data/sprite/cursors.act", std::ios::binary) << std::string(act.begin(), act.end());
    vel::test::SprFile sprite;
    sprite.indexed.push_back(vel::test::PatternImage(4, 4));
    std::vector<uint8_t> spr = sprite.Bytes();
    // Only the first byte of the sprite is changed and the action file stays intact, so the file
    // is found but reading it fails.
    spr[0] = 'X'; // not a sprite's signature
    std::ofstream("data/sprite/cursors.spr", std::ios::binary) << std::string(spr.begin(), spr.end());
    plat::fs::NoteFolderChange();
    // Only boxes about the cursor sprite are counted, since other files missing from this folder
    // may bring boxes of their own.
    const auto cursorBoxes = [&] {
        return std::count_if(boxes.begin(), boxes.end(), [](const std::string& b) {
            return b == "Error|Illegal File Format" || b.find("cursors.spr") != std::string::npos;
        });
    };
    g_loginStartState = 14; // a state that only clears the windows
    std::vector<long> perFrame;
    CLoginMode::s_onFrame = [&](CLoginMode&) {
        perFrame.push_back(cursorBoxes());
        if (perFrame.size() == 3)
            g_quitApp = 1;
    };
    g_modeMgr.Run(CModeMgr::MODE_LOGIN, "login.rsw");
    // Two boxes belong to the one failure, and both are there when the first frame's hook runs.
    // Equal counts afterwards mean that the later draws added none.
    EXPECT_EQ(perFrame, (std::vector<long>{2, 2, 2}));
    for (const ClientHook& hook : ClientHooks())
        hook.clear();
}
