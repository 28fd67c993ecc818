#include "MissingTool.h"
#include "ModalAnswer.h"
#include "SoundFixture.h"
#include "StandInSpies.h"
#include "app/StringHelpers.h"

#include "3dlib/Texture.h"
#include "app/ClientInfo.h"
#include "app/MainWnd.h"
#include "app/OpeningMovie.h"
#include "app/VideoWnd.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/video/Video.h"
#include "platform/window/Input.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <filesystem>

namespace {

class VideoWndTest : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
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
        ASSERT_TRUE(vel::test::RunFfmpeg("-f lavfi -i color=c=" + std::string(colour) + ":size=" +
                                         std::to_string(w) + "x" + std::to_string(h) + ":rate=10 -frames:v " +
                                         std::to_string(frames) + " -c:v mpeg4 -q:v 2 -f avi " + name));
    }
    static void Open(UIVideoWnd& wnd, const char* file) {
        wnd.SendMsg(nullptr, UIVideoWnd::MSG_OPEN, reinterpret_cast<intptr_t>(file), 0, 0, 0);
    }
    /// The window as the manager's window 304, so that closing it by id can be seen.
    static void Register(UIVideoWnd& wnd) { g_windowMgr.m_idMap[304] = &wnd; }
    static bool Closed(UIVideoWnd& wnd) {
        const auto& dead = g_windowMgr.m_deadList;
        return std::find(dead.begin(), dead.end(), &wnd) != dead.end();
    }
    WindowMgrSpy windows;
};

TEST_F(VideoWndTest, VideoFillsTheWidthKeepingItsAspect) {
    MakeClip("four3.avi", 640, 480, 3);
    MakeClip("wide.avi", 640, 360, 3);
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
        wnd.OnProcess();
        EXPECT_TRUE(wnd.m_invalidated);
        wnd.OnDraw();
        plat::gfx::Surface* canvas = wnd.GetCanvas();
        ASSERT_NE(canvas, nullptr);
        uint32_t centre = canvas->GetARGB(512, 384);
        EXPECT_GT(centre & 0xFF, 200u) << "the centre shows the blue video";
        EXPECT_LT((centre >> 16) & 0xFF, 60u);
        if (c.rect.top > 0) {
            EXPECT_EQ(canvas->GetARGB(512, 10), 0xFF000000u) << "black above the picture";
        }
    }
    EXPECT_EQ(UIVideoWnd().GetSkipButton().m_id, 498);
    UIVideoWnd wnd;
    wnd.Create(1024, 768);
    EXPECT_EQ(wnd.GetSkipButton().m_x, 1024 - 127 - 33);
    EXPECT_EQ(wnd.GetSkipButton().m_y, 768 - 43 - 110);
}

TEST_F(VideoWndTest, MusicIsSilentWhileTheVideoPlaysAndComesBackAtTheEnd) {
    MakeClip("clip.avi", 32, 32, 4);
    ASSERT_TRUE(Create());
    g_soundMgr->SetStreamMaxVolume(80);
    g_soundMgr->SetStreamVolume(80);
    g_soundMgr->PlayBGM("bgm\\01.wav", 0);
    UIVideoWnd wnd;
    wnd.Create(640, 480);
    Register(wnd);
    Open(wnd, "clip.avi");
    wnd.OnProcess();
    EXPECT_EQ(g_soundMgr->GetStreamVolume(), 0);
    EXPECT_EQ(audio::Music().volume, 0);
    for (int i = 0; i < 10 && wnd.GetPlayer().m_state == 1; ++i) {
        plat::AdvanceTime(100);
        wnd.OnProcess();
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
    g_soundMgr->SetStreamMaxVolume(90);
    {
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
    ModalAnswerMode mode;
    mode.m_answer = 165;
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
    g_windowMgr.m_deadList.clear();
    g_windowMgr.m_idMap[304] = &wnd;
    wnd.SendMsg(nullptr, 6, 498, 0, 0, 0);
    EXPECT_TRUE(Closed(wnd)) << "the skip button closes";
}

TEST_F(VideoWndTest, PauseMessageTogglesAndAFailedOpenStaysBlack) {
    MakeClip("clip.avi", 32, 32, 20);
    UIVideoWnd wnd;
    wnd.Create(640, 480);
    Open(wnd, "clip.avi");
    wnd.SendMsg(nullptr, UIVideoWnd::MSG_PAUSE, 0, 0, 0, 0);
    EXPECT_TRUE(plat::video::IsPaused(wnd.GetPlayer().m_bink));
    wnd.SendMsg(nullptr, UIVideoWnd::MSG_PAUSE, 0, 0, 0, 0);
    EXPECT_FALSE(plat::video::IsPaused(wnd.GetPlayer().m_bink));

    UIVideoWnd bad;
    bad.Create(640, 480);
    ModalAnswerMode mode;
    mode.m_answer = 161;
    Open(bad, "missing.bik");
    ASSERT_EQ(mode.m_boxes.size(), 1u);
    EXPECT_NE(mode.m_boxes[0].find("missing.bik"), std::string::npos);
    EXPECT_EQ(bad.GetPlayer().m_state, 0);
    bad.OnProcess();
    bad.OnDraw();
    EXPECT_EQ(bad.GetCanvas()->GetARGB(320, 240), 0xFF000000u);
    EXPECT_TRUE(g_windowMgr.m_deadList.size() == 1 && g_windowMgr.m_deadList.front() != &bad)
        << "only the answered box waits to be deleted";
}

TEST_F(VideoWndTest, VideoLargerThanItsTextureIsCutToIt) {
    MakeClip("clip.avi", 64, 64, 5, "red");
    CBinkPlayer player;
    ASSERT_TRUE(player.Open("clip.avi"));
    CTexture small(16, 8, TF_A8R8G8B8, std::make_unique<plat::gfx::Surface>(16, 8, plat::gfx::kFormat8888));
    EXPECT_TRUE(player.DecodeFrame(&small));
    EXPECT_GT((small.GetDDSurface()->GetARGB(15, 7) >> 16) & 0xFF, 200u);
}

// The opening movie: a key during the movie decides whether it counts as seen.
class OpeningMovieTest : public VideoWndTest {
  protected:
    void SetUp() override {
        VideoWndTest::SetUp();
        if (IsSkipped())
            return;
        std::filesystem::create_directories("home");
        plat::Registry::SetFolder((std::filesystem::current_path() / "home").string());
        g_setupKey = "Software\\Quorvix Soft\\Velmeria";
        plat::SetHeadless(true);
        plat::WindowDesc desc;
        desc.proc = [](plat::Window* w, uint32_t msg, uintptr_t wp, intptr_t lp) -> intptr_t {
            if (msg == plat::WM_KEYDOWN && g_openingMovie.OnKeyDown(static_cast<int>(wp)) == 0)
                return 0;
            return w->DefaultProc(msg, wp, lp);
        };
        window = plat::Window::Create(desc);
        ASSERT_NE(window, nullptr);
        g_mainWnd = window.get();
        while (g_mainWnd->PeekMessage(scratch)) {
        }
    }
    void TearDown() override {
        g_mainWnd = nullptr;
        window.reset();
        plat::Registry::SetFolder("");
        VideoWndTest::TearDown();
    }
    static bool BinkMode(uint32_t& v) {
        plat::Registry key;
        return key.Open(plat::Registry::LocalMachine, g_setupKey) && key.QueryDword("BINKMODE", v);
    }
    std::unique_ptr<plat::Window> window;
    plat::Message scratch;
};

TEST_F(OpeningMovieTest, KeysDecideWhetherTheMovieCountsAsSeen) {
    MakeClip("openning.bik", 32, 32, 20);
    struct Case {
        int key;
        uint32_t seen;
    } cases[] = {{'A', 1}, {'R', 0}, {0x67, 1}};
    for (const Case& c : cases) {
        plat::Registry::DeleteKey(plat::Registry::LocalMachine, g_setupKey);
        g_mainWnd->PostMessage(plat::WM_KEYDOWN, static_cast<uintptr_t>(c.key), 0);
        g_openingMovie.Play(1);
        EXPECT_FALSE(g_openingMovie.IsPlaying());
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
    g_openingMovie.Play(0); // asked to play whatever the setting
    ASSERT_TRUE(BinkMode(v));
    EXPECT_EQ(v, 0u);
}

TEST(PaceWait, CarriesWhatIsBelowAMillisecond) {
    plat::SetManualClock(true, 0);
    ResetPaceWait();
    PaceWait(500);
    EXPECT_EQ(plat::TimeMs(), 0u);
    PaceWait(500);
    EXPECT_EQ(plat::TimeMs(), 0u) << "1000 us is not yet more than a millisecond";
    PaceWait(500);
    EXPECT_EQ(plat::TimeMs(), 1u);
    plat::SetManualClock(false);
}

} // namespace
