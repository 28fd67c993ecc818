/*
 * Tests the window that plays a video over the screen, the opening movie and the wait that paces
 * frames. Clips are made on the spot with ffmpeg, and the fixtures skip their tests where that
 * tool is missing. A typical test creates the window, sends it MSG_OPEN with a file name, steps
 * the clock and runs OnProcess or a whole frame, then looks at the player's state, the pixels, the
 * music volume or the manager's list of dead windows. The fixtures work on globals such as
 * g_windowMgr and g_mainWnd, so each SetUp starts them afresh and TearDown puts them back.
 */
#include "MissingTool.h"
#include "ModalAnswer.h"
#include "MouseInput.h"
#include "SoftwareScreen.h"
#include "SoundFixture.h"
#include "StandInSpies.h"
#include "app/StringHelpers.h"

#include "3dlib/Texture.h"
#include "app/ClientInfo.h"
#include "app/MainWnd.h"
#include "app/Mouse.h"
#include "app/OpeningMovie.h"
#include "app/VideoWnd.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/video/Video.h"
#include "platform/window/Input.h"
#include "platform/window/Window.h"
#include "ui/manager/WindowIdTable.h"

#include <algorithm>
#include <filesystem>

namespace {

// Base of the video tests: it adds a fresh window manager and its spy to what SoundTest sets up.
// Tests here mostly keep the window on the stack and drive it by hand, with no frame pass.
class VideoWndTest : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        // A skip leaves only this SetUp, so a derived fixture has to ask IsSkipped() before it
        // goes on. TearDown still runs after a skip and must cope with a SetUp that stopped here.
        if (!vel::test::HaveFfmpeg())
            VEL_SKIP_WITHOUT_TOOL("ffmpeg");
        g_windowMgr = UIWindowMgr();
        windows.Install();
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        SoundTest::TearDown();
    }
    /// A clip of solid colour: `frames` frames at 10 a second.
    static void MakeClip(const char* name, int w, int h, int frames, const char* colour = "blue") {
        // A failed ASSERT returns from this helper only. The calling test goes on without the clip
        // and then fails at its own checks.
        ASSERT_TRUE(vel::test::RunFfmpeg("-f lavfi -i color=c=" + std::string(colour) + ":size=" +
                                         std::to_string(w) + "x" + std::to_string(h) + ":rate=10 -frames:v " +
                                         std::to_string(frames) + " -c:v mpeg4 -q:v 2 -f avi " + name));
    }
    // The file name travels as a plain integer in the message, so the string must stay alive for
    // the whole call.
    static void Open(UIVideoWnd& wnd, const char* file) {
        wnd.SendMsg(nullptr, UIVideoWnd::MSG_OPEN, reinterpret_cast<intptr_t>(file), 0, 0, 0);
    }
    /// The window as the manager's window 304, so that closing it by id can be seen.
    static void Register(UIVideoWnd& wnd) { g_windowMgr.m_idMap[304] = &wnd; }
    // Looks for the window's address among those waiting to be deleted. A window gets there when
    // it is closed by id, so a test that asks this calls Register first.
    static bool Closed(UIVideoWnd& wnd) {
        const auto& dead = g_windowMgr.m_deadList;
        return std::find(dead.begin(), dead.end(), &wnd) != dead.end();
    }
    WindowMgrSpy windows;
};

TEST_F(VideoWndTest, VideoFillsTheWidthKeepingItsAspect) {
    MakeClip("four3.avi", 640, 480, 3);
    MakeClip("wide.avi", 640, 360, 3);
    // Rectangles are left, top, right, bottom. The width is scaled to 1024 and the height follows:
    // 480 * 1024 / 640 = 768 fills the screen, while 360 * 1024 / 640 = 576 leaves (768 - 576) / 2
    // = 96 above, so the bottom is 96 + 576 = 672.
    struct Case {
        const char* file;
        plat::gfx::Rect rect;
    } cases[] = {
        {"four3.avi", {0, 0, 1024, 768}},
        {"wide.avi", {0, 96, 1024, 672}},
    };
    for (const Case& c : cases) {
        UIVideoWnd wnd;
        wnd.Create(1024, 768);
        Open(wnd, c.file);
        EXPECT_EQ(wnd.VideoRect(), c.rect) << c.file;
    }
    // An upright 480 x 640 picture would need 640 * 1024 / 480 = 1365 lines. The height stops at
    // 768 while the width stays whole, so here the aspect gives way.
    EXPECT_EQ(VideoLetterBox(1024, 768, 480, 640), (plat::gfx::Rect{0, 0, 1024, 768})) << "never taller";
    // A video of no size has no aspect to work out and must give an empty rectangle.
    EXPECT_TRUE(VideoLetterBox(1024, 768, 0, 0).Empty());
    UIVideoWnd wnd;
    wnd.Create(1024, 768);
    ASSERT_NE(wnd.GetSkipButton(), nullptr);
    EXPECT_EQ(wnd.GetSkipButton()->m_id, 498);
    EXPECT_EQ(wnd.GetSkipButton()->m_parent, &wnd);
    // The button keeps 33 pixels from the right edge and 110 from the bottom: x = 864 and y = 615
    // on this screen.
    EXPECT_EQ(wnd.GetSkipButton()->m_x, 1024 - 127 - 33);
    EXPECT_EQ(wnd.GetSkipButton()->m_y, 768 - 43 - 110);
    EXPECT_EQ(wnd.GetSkipButton()->m_w, 127);
    EXPECT_EQ(wnd.GetSkipButton()->m_h, 43);
}

// Window 304 made by the window manager and drawn by its frame pass on the software screen.
class VideoWndScreenTest : public VideoWndTest {
  protected:
    static constexpr int kW = 1024, kH = 768;
    void SetUp() override {
        VideoWndTest::SetUp();
        // The base SetUp may have skipped, which does not stop this one by itself.
        if (IsSkipped())
            return;
        ASSERT_TRUE(screen.Open());
        // The manager makes the real window classes here, not the spy's stand-ins.
        g_windowMgr.m_observer = nullptr;
        // The size must match the software screen, since the expected pixel positions are worked
        // out from 1024 x 768.
        g_windowMgr.SetScreenSize(kW, kH);
        RegisterWindowClasses();
        // A green backdrop: whatever the window leaves see-through shows green.
        g_renderer->m_bgColor = 0xFF00FF00u;
        // The pointer starts far off the screen with nothing pressed, so no control counts as
        // hovered or clicked until a test does so.
        g_mouse.m_x = g_mouse.m_y = -10000;
        g_mouse.m_button[0] = g_mouse.m_button[1] = g_mouse.m_wheel = 0;
    }
    void TearDown() override {
        // Undoes SetUp backwards: the manager is reset while the screen is still open, then the
        // screen closes. This also runs after a skip, when the screen was never opened.
        g_windowMgr = UIWindowMgr();
        screen.Close();
        VideoWndTest::TearDown();
    }
    /// One frame of the client: the windows' processing, then the composed screen.
    void Frame() {
        // Order matters: windows closed during processing are deleted before drawing, and the
        // background is cleared before the windows draw over it. Screen() can read the picture
        // once Flip has put it out.
        g_windowMgr.ProcessWindows();
        g_windowMgr.ProcessDeadWindows();
        g_renderer->ClearToBackground();
        g_windowMgr.RenderAll();
        g_renderer->DrawScene();
        g_renderer->Flip(false);
    }
    uint32_t Screen(int x, int y) const { return screen.m_output.At(x, y); }
    // The limits are loose because MPEG-4 is lossy and its colours come back slightly off. Alpha
    // is ignored.
    static bool Red(uint32_t c) { return (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) < 60 && (c & 0xFF) < 60; }
    static bool Blue(uint32_t c) { return (c & 0xFF) > 200 && (c >> 16 & 0xFF) < 60 && (c >> 8 & 0xFF) < 60; }
    vel::test::SoftwareScreen screen{kW, kH};
};

TEST_F(VideoWndScreenTest, EachNewFrameReachesTheScreenLetterBoxedOverBlack) {
    // Red for two frames, then blue: a later frame must replace the first on the screen.
    ASSERT_TRUE(vel::test::RunFfmpeg("-f lavfi -i color=c=red:size=64x36:rate=10 -vf "
                                     "\"drawbox=x=0:y=0:w=iw:h=ih:color=blue:t=fill:enable='gte(n,2)'\" "
                                     "-frames:v 6 -c:v mpeg4 -q:v 2 -f avi wide.avi"));
    // The manager owns this window and deletes it when the clip ends. After the first frames the
    // test therefore asks GetWindow for the id and leaves the pointer alone.
    auto* wnd = dynamic_cast<UIVideoWnd*>(g_windowMgr.MakeWindow(UIVideoWnd::WND_ID));
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->m_isTextureWindow);
    wnd->SendMsg(nullptr, UIVideoWnd::MSG_OPEN, reinterpret_cast<intptr_t>("wide.avi"), 0, 0, 0);
    Frame();
    EXPECT_TRUE(Red(Screen(512, 384))) << std::hex << Screen(512, 384);
    // 1024 x 576 at y 96: black above and below the picture, the window's own.
    EXPECT_EQ(Screen(512, 40) & 0xFFFFFF, 0u) << std::hex << Screen(512, 40);
    EXPECT_EQ(Screen(100, 740) & 0xFFFFFF, 0u) << std::hex << Screen(100, 740);
    // Two opposite corners, each a few pixels inside the picture's 0 to 1024 by 96 to 672.
    EXPECT_TRUE(Red(Screen(2, 100)) && Red(Screen(1021, 669))) << "the picture spans the width";
    bool sawBlue = false;
    // Each turn moves the clock by one frame of the clip. Blue starts with the third frame, so a
    // few turns are enough; the loop also ends if the window closes first.
    for (int i = 0; i < 8 && !sawBlue && g_windowMgr.GetWindow(UIVideoWnd::WND_ID); ++i) {
        plat::AdvanceTime(100);
        Frame();
        sawBlue = Blue(Screen(512, 384));
    }
    EXPECT_TRUE(sawBlue) << "a later frame shows: the window is redrawn when one arrives";
    // Six frames last 600 ms, so ten more steps are well past the end. The limit keeps a window
    // that fails to close from hanging the test.
    for (int i = 0; i < 10 && g_windowMgr.GetWindow(UIVideoWnd::WND_ID); ++i) {
        plat::AdvanceTime(100);
        Frame();
    }
    EXPECT_EQ(g_windowMgr.GetWindow(UIVideoWnd::WND_ID), nullptr) << "the end closes it";
    // One more frame is drawn with the window gone, so that its last picture is replaced by the
    // green backdrop.
    Frame();
    EXPECT_EQ(Screen(512, 384), 0xFF00FF00u) << "the scene shows again";
}

TEST_F(VideoWndScreenTest, TheSkipButtonShowsItsCaptionAndAClickCloses) {
    // Twenty frames last two seconds, so the clip cannot end by itself before the click. At 4:3 it
    // covers the whole screen in blue, so white inside the button is not the picture's.
    MakeClip("clip.avi", 64, 48, 20);
    auto* wnd = dynamic_cast<UIVideoWnd*>(g_windowMgr.MakeWindow(UIVideoWnd::WND_ID));
    ASSERT_NE(wnd, nullptr);
    wnd->SendMsg(nullptr, UIVideoWnd::MSG_OPEN, reinterpret_cast<intptr_t>("clip.avi"), 0, 0, 0);
    Frame();
    UISkipButton* skip = wnd->GetSkipButton();
    ASSERT_NE(skip, nullptr);
    // Some pixel of the button is lit by its caption, in white while the pointer is away.
    auto lit = [&](uint32_t want) {
        // Scans the button's rectangle for one exact colour. The button's position is used
        // directly as a screen position, as the window covers the screen from its top left corner.
        for (int y = skip->m_y; y < skip->m_y + skip->m_h; ++y)
            for (int x = skip->m_x; x < skip->m_x + skip->m_w; ++x)
                if ((Screen(x, y) & 0xFFFFFF) == want)
                    return true;
        return false;
    };
    EXPECT_TRUE(lit(0xFFFFFF)) << "\"SKIP>\" in white";
    // Clicks the middle of the button. The test runs no frame afterwards, so the id has to be gone
    // as a result of the click itself.
    vel::test::ClickAt(skip, skip->m_w / 2, skip->m_h / 2);
    EXPECT_EQ(g_windowMgr.GetWindow(UIVideoWnd::WND_ID), nullptr)
        << "a click on the button closes the window";
}

TEST_F(VideoWndTest, MusicIsSilentWhileTheVideoPlaysAndComesBackAtTheEnd) {
    MakeClip("clip.avi", 32, 32, 4);
    ASSERT_TRUE(Create());
    g_soundMgr->SetStreamMaxVolume(80);
    g_soundMgr->SetStreamVolume(80);
    g_soundMgr->PlayBGM("bgm\\01.wav", 0);
    UIVideoWnd wnd;
    wnd.Create(640, 480);
    // The end of the clip closes the window by its id, which works only if the manager knows it
    // under 304.
    Register(wnd);
    Open(wnd, "clip.avi");
    wnd.OnProcess();
    EXPECT_EQ(g_soundMgr->GetStreamVolume(), 0);
    // The sound output itself must be silent too, not just the figure the manager keeps.
    EXPECT_EQ(audio::Music().volume, 0);
    // State 1 is playing and 2 is ended. Four frames take 400 ms, so ten steps of 100 ms reach the
    // end with room to spare.
    for (int i = 0; i < 10 && wnd.GetPlayer().m_state == 1; ++i) {
        plat::AdvanceTime(100);
        wnd.OnProcess();
        // OnProcess may just have ended the clip and brought the music back, so silence is
        // expected only while the state is still 1.
        if (wnd.GetPlayer().m_state == 1) {
            EXPECT_EQ(g_soundMgr->GetStreamVolume(), 0);
        }
    }
    EXPECT_EQ(wnd.GetPlayer().m_state, 2);
    EXPECT_EQ(g_soundMgr->GetStreamVolume(), 80);
    EXPECT_TRUE(Closed(wnd));
}

TEST_F(VideoWndTest, ClosingTheWindowRestoresTheMusic) {
    MakeClip("clip.avi", 32, 32, 20);
    ASSERT_TRUE(Create());
    // Only the maximum is set here, and 90 is the volume expected back.
    g_soundMgr->SetStreamMaxVolume(90);
    {
        // The window goes out of scope in the middle of the clip, so its destruction alone has to
        // bring the music back.
        UIVideoWnd wnd;
        wnd.Create(640, 480);
        Open(wnd, "clip.avi");
        wnd.OnProcess();
        EXPECT_EQ(g_soundMgr->GetStreamVolume(), 0);
    }
    EXPECT_EQ(g_soundMgr->GetStreamVolume(), 90);
}

TEST_F(VideoWndTest, EscapeAsksAndOnlyYesCloses) {
    MakeClip("clip.avi", 32, 32, 20);
    UIVideoWnd wnd;
    wnd.Create(640, 480);
    Register(wnd);
    Open(wnd, "clip.avi");
    // While this object lives, a modal box is answered at once with m_answer and its text is kept
    // in m_boxes. Without it the question would wait for a user.
    ModalAnswerMode mode;
    mode.m_answer = 165;
    // Message 0 carries a key, here 27 for Escape. The answer 165 is Cancel, so the video must go
    // on playing.
    wnd.SendMsg(nullptr, 0, 27, 0, 0, 0);
    ASSERT_EQ(mode.m_boxes.size(), 1u);
    EXPECT_NE(mode.m_boxes[0].find(std::string(BoxTitle()) + "|164,165|280x120"), std::string::npos)
        << "OK and Cancel, OK the default";
    g_windowMgr.ProcessInput();
    EXPECT_FALSE(Closed(wnd));
    EXPECT_EQ(wnd.GetPlayer().m_state, 1);
    wnd.SendMsg(nullptr, 0, 'A', 0, 0, 0); // other keys are not a question
    EXPECT_EQ(mode.m_boxes.size(), 1u);
    mode.m_answer = 164;
    wnd.SendMsg(nullptr, 0, 27, 0, 0, 0);
    EXPECT_TRUE(Closed(wnd));
    // Forgets the first close and registers the window again, so that the next check can only be
    // met by the skip button's message.
    g_windowMgr.m_deadList.clear();
    g_windowMgr.m_idMap[304] = &wnd;
    // Message 6 is what a pressed button sends, with its id: 498 is the skip button's.
    wnd.SendMsg(nullptr, 6, 498, 0, 0, 0);
    EXPECT_TRUE(Closed(wnd)) << "the skip button closes";
}

TEST_F(VideoWndTest, PauseMessageTogglesAndAFailedOpenStaysBlack) {
    MakeClip("clip.avi", 32, 32, 20);
    UIVideoWnd wnd;
    wnd.Create(640, 480);
    Open(wnd, "clip.avi");
    // The same message pauses and resumes; it carries no wanted state, so sending it twice must
    // end where it began.
    wnd.SendMsg(nullptr, UIVideoWnd::MSG_PAUSE, 0, 0, 0, 0);
    EXPECT_TRUE(plat::video::IsPaused(wnd.GetPlayer().m_bink));
    wnd.SendMsg(nullptr, UIVideoWnd::MSG_PAUSE, 0, 0, 0, 0);
    EXPECT_FALSE(plat::video::IsPaused(wnd.GetPlayer().m_bink));

    UIVideoWnd bad;
    bad.Create(640, 480);
    ModalAnswerMode mode;
    // The failed open shows a box naming the file, and it needs an answer before SendMsg can
    // return.
    mode.m_answer = 161;
    Open(bad, "missing.bik");
    ASSERT_EQ(mode.m_boxes.size(), 1u);
    EXPECT_NE(mode.m_boxes[0].find("missing.bik"), std::string::npos);
    EXPECT_EQ(bad.GetPlayer().m_state, 0);
    // Processing must also work with a player that never opened: state 0 and no video to decode.
    bad.OnProcess();
    EXPECT_TRUE(bad.VideoRect().Empty()) << "nothing but the black of the window is drawn";
    EXPECT_TRUE(g_windowMgr.m_deadList.size() == 1 && g_windowMgr.m_deadList.front() != &bad)
        << "only the answered box waits to be deleted";
}

TEST_F(VideoWndTest, VideoLargerThanItsTextureIsCutToIt) {
    MakeClip("clip.avi", 64, 64, 5, "red");
    CBinkPlayer player;
    ASSERT_TRUE(player.Open("clip.avi"));
    // The texture takes over the surface. At 16 x 8 it is far smaller than the 64 x 64 clip, so
    // decoding has to stop at the surface's edges and not write past them.
    CTexture small(16, 8, TF_A8R8G8B8, std::make_unique<plat::gfx::Surface>(16, 8, plat::gfx::kFormat8888));
    EXPECT_TRUE(player.DecodeFrame(&small));
    // The last pixel of the surface, at its bottom right corner, must have been written as well.
    // Red sits in bits 16 to 23.
    EXPECT_GT((small.GetDDSurface()->GetARGB(15, 7) >> 16) & 0xFF, 200u);
}

// The opening movie: a key during the movie decides whether it counts as seen.
class OpeningMovieTest : public VideoWndTest {
  protected:
    void SetUp() override {
        VideoWndTest::SetUp();
        if (IsSkipped())
            return;
        // The registry is kept in a folder of the test's own, so a run does not touch the settings
        // of the user's machine.
        std::filesystem::create_directories("home");
        plat::Registry::SetFolder((std::filesystem::current_path() / "home").string());
        g_setupKey = "Software\\Quorvix Soft\\Velmeria";
        plat::SetHeadless(true);
        plat::WindowDesc desc;
        // The window offers a pressed key to the movie first. A result of 0 means the movie took
        // it; anything else goes on to the default handling.
        desc.proc = [](plat::Window* w, uint32_t msg, uintptr_t wp, intptr_t lp) -> intptr_t {
            if (msg == plat::WM_KEYDOWN && g_openingMovie.OnKeyDown(static_cast<int>(wp)) == 0)
                return 0;
            return w->DefaultProc(msg, wp, lp);
        };
        window = plat::Window::Create(desc);
        ASSERT_NE(window, nullptr);
        g_mainWnd = window.get();
        // Empties the queue of whatever creating the window left there, so the movie meets only
        // the keys a test posts.
        while (g_mainWnd->PeekMessage(scratch)) {
        }
    }
    void TearDown() override {
        // The global is cleared before the window it points to is destroyed, so it never dangles.
        g_mainWnd = nullptr;
        window.reset();
        plat::Registry::SetFolder("");
        VideoWndTest::TearDown();
    }
    // False means the key or its value is missing, which tells a movie that recorded nothing from
    // one that recorded 0.
    static bool BinkMode(uint32_t& v) {
        plat::Registry key;
        return key.Open(plat::Registry::LocalMachine, g_setupKey) && key.QueryDword("BINKMODE", v);
    }
    std::unique_ptr<plat::Window> window;
    plat::Message scratch;
};

TEST_F(OpeningMovieTest, KeysDecideWhetherTheMovieCountsAsSeen) {
    MakeClip("openning.bik", 32, 32, 20);
    // Each key with the BINKMODE value it must leave behind: 'R' keeps the movie unseen, the other
    // two mark it as seen.
    struct Case {
        int key;
        uint32_t seen;
    } cases[] = {{'A', 1}, {'R', 0}, {0x67, 1}};
    for (const Case& c : cases) {
        // Without this the value from the previous key would still be there, and a 1 would keep
        // the movie from playing at all.
        plat::Registry::DeleteKey(plat::Registry::LocalMachine, g_setupKey);
        // Play returns only when the movie is over, so the key has to wait in the queue beforehand
        // for the movie to find it.
        g_mainWnd->PostMessage(plat::WM_KEYDOWN, static_cast<uintptr_t>(c.key), 0);
        g_openingMovie.Play(1);
        EXPECT_FALSE(g_openingMovie.IsPlaying());
        // 99 is a value the movie does not write, so a match shows that the registry was really
        // read.
        uint32_t v = 99;
        ASSERT_TRUE(BinkMode(v)) << c.key;
        EXPECT_EQ(v, c.seen) << c.key;
    }
    EXPECT_EQ(g_openingMovie.OnKeyDown('A'), 1) << "no movie: the key goes on";
}

TEST_F(OpeningMovieTest, SeenMovieIsNotOpenedAndAMissingOneTouchesNothing) {
    uint32_t v = 0;
    g_openingMovie.Play(1); // no file
    EXPECT_FALSE(BinkMode(v));

    MakeClip("openning.bik", 32, 32, 20);
    {
        plat::Registry key;
        ASSERT_TRUE(key.Create(plat::Registry::LocalMachine, g_setupKey));
        key.SetDword("BINKMODE", 1);
    }
    g_mainWnd->PostMessage(plat::WM_KEYDOWN, 'R', 0); // would make it unseen if the movie played
    g_openingMovie.Play(1);
    ASSERT_TRUE(BinkMode(v));
    EXPECT_EQ(v, 1u);
    // With 0 the stored 1 does not stop the movie. The value becomes 0 whether 'R' is still in the
    // queue or the clip runs out without a key.
    g_openingMovie.Play(0); // asked to play whatever the setting
    ASSERT_TRUE(BinkMode(v));
    EXPECT_EQ(v, 0u);
}

TEST_F(OpeningMovieTest, EveryFrameIsShownOnTheScreenUntilTheEnd) {
    // Red for three frames, then blue for three, 64 x 36 on a 640 x 480 screen: 640 x 360 at y 60.
    ASSERT_TRUE(vel::test::RunFfmpeg("-f lavfi -i color=c=red:size=64x36:rate=10 -vf "
                                     "\"drawbox=x=0:y=0:w=iw:h=ih:color=blue:t=fill:enable='gte(n,3)'\" "
                                     "-frames:v 6 -c:v mpeg4 -q:v 2 -f avi openning.bik"));
    vel::test::SoftwareScreen screen(640, 480);
    ASSERT_TRUE(screen.Open());
    // With no stored value the movie counts as unseen, so Play(1) really plays it.
    plat::Registry::DeleteKey(plat::Registry::LocalMachine, g_setupKey);
    const uint32_t start = plat::TimeMs();
    g_openingMovie.Play(1);
    const uint32_t played = plat::TimeMs() - start;
    const plat::gfx::MemoryOutput& out = screen.m_output;
    EXPECT_EQ(out.PresentCount(), 6) << "one picture a frame";
    // Six frames at 100 ms have five gaps between them, which makes 500 ms the least time.
    EXPECT_GE(played, 500u) << "the frames come at the clip's pace";
    ASSERT_EQ(out.FrameWidth(), 640);
    const uint32_t centre = out.At(320, 240);
    EXPECT_TRUE((centre & 0xFF) > 200 && (centre >> 16 & 0xFF) < 60)
        << std::hex << centre << ": the last frame, blue";
    EXPECT_EQ(out.At(320, 30) & 0xFFFFFF, 0u) << "black above the picture";
    EXPECT_EQ(out.At(320, 450) & 0xFFFFFF, 0u) << "black below it";
    EXPECT_NE(out.At(1, 61) & 0xFF, 0u) << "the picture spans the width";
    uint32_t v = 99;
    ASSERT_TRUE(BinkMode(v));
    EXPECT_EQ(v, 0u) << "played to the end without a key: still not seen";
    screen.Close();
}

TEST(PaceWait, CarriesWhatIsBelowAMillisecond) {
    plat::SetManualClock(true, 0);
    // The remainder is kept between calls, so one left by earlier code would shift the counts
    // below.
    ResetPaceWait();
    PaceWait(500);
    EXPECT_EQ(plat::TimeMs(), 0u);
    PaceWait(500);
    EXPECT_EQ(plat::TimeMs(), 0u) << "1000 us is not yet more than a millisecond";
    // The sum is now 1500 us: one whole millisecond is waited and the rest is carried on.
    PaceWait(500);
    EXPECT_EQ(plat::TimeMs(), 1u);
    // The clock is shared by the whole program, so later tests need the real one back.
    plat::SetManualClock(false);
}

} // namespace
