/*
 * Plays a short clip through the video player and checks timing, pixels and sound. The clip is
 * encoded once for the suite and its path kept in a shared static; an empty path means that none
 * could be made. Each test works on its own copy inside a scoped folder and opens it by bare name.
 * The clock is manual, so a frame comes due only when a test advances the time or jumps to it. The
 * usual cycle is DoFrame to decode, CopyToBuffer to read, NextFrame to step on, then Wait, which
 * returns true while the current frame is not yet due.
 */
#include "platform/video/Video.h"
#include "MissingTool.h"

#include "PakFixture.h"
#include "SoundFiles.h"
#include "platform/audio/Audio.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace video = plat::video;

namespace {

class VideoTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Without ffmpeg the path stays empty, which SetUp checks before it touches the clock or
        // copies the clip.
        if (!vel::test::HaveFfmpeg())
            return;
        // Ten red frames of 64 x 48 at 10 a second, with a tone; made once for the suite.
        s_clip = (std::filesystem::temp_directory_path() / ("velclip" + std::to_string(::getpid()) + ".avi"))
                     .string();
        // Both inputs last one second, so 10 frames a second gives the ten frames the tests count
        // on. If encoding fails the path is cleared, so that no test tries to copy a clip that is
        // incomplete.
        if (!vel::test::RunFfmpeg("-f lavfi -i color=c=red:size=64x48:rate=10:duration=1 "
                                  "-f lavfi -i sine=frequency=440:duration=1:sample_rate=22050 "
                                  "-c:v mpeg4 -q:v 2 -c:a pcm_s16le -shortest " +
                                  s_clip))
            s_clip.clear();
    }
    static void TearDownTestSuite() {
        if (!s_clip.empty())
            std::filesystem::remove(s_clip);
    }
    void SetUp() override {
        if (s_clip.empty())
            VEL_SKIP_WITHOUT_TOOL("ffmpeg");
        plat::SetManualClock(true, 1000);
        std::filesystem::copy_file(s_clip, std::filesystem::path(folder.Path()) / "clip.avi");
    }
    static inline std::string s_clip;
    // Runs even when a test body left early at an ASSERT, so neither the audio state nor the
    // frozen clock carries over into the next test.
    void TearDown() override {
        plat::audio::Shutdown();
        plat::SetManualClock(false);
    }
    // Uses thresholds instead of an exact colour, because the clip goes through lossy MPEG-4
    // coding. A pixel such as 0xFFFD0100 passes: red 253, green 1, blue 0. Alpha is ignored.
    static bool IsRed(uint32_t argb) {
        return ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) < 60 && (argb & 0xFF) < 60;
    }
    vel::test::ScopedClientFolder folder;
};

TEST_F(VideoTest, MissingFileFailsWithAReason) {
    EXPECT_EQ(video::Open("none.bik", 0), nullptr);
    EXPECT_FALSE(video::LastError().empty());
    folder.Write("junk.bik", std::string(500, 'x'));
    EXPECT_EQ(video::Open("junk.bik", 0), nullptr);
    EXPECT_FALSE(video::LastError().empty());
}

TEST_F(VideoTest, FramesComeDueOnTheClockAndDecodeIntoPixels) {
    // The copy on disk is named clip.avi, so this open also needs the lookup to ignore case.
    video::Video* v = video::Open("CLIP.avi", 0);
    ASSERT_NE(v, nullptr) << video::LastError();
    EXPECT_EQ(video::Width(v), 64);
    EXPECT_EQ(video::Height(v), 48);
    EXPECT_EQ(video::FrameCount(v), 10u);
    EXPECT_EQ(video::FrameNum(v), 1u);
    std::vector<uint32_t> px(64 * 48, 0);
    EXPECT_FALSE(video::CopyToBuffer(v, px.data(), 64 * 4, 64, 48, 0, 0)) << "nothing decoded yet";
    EXPECT_FALSE(video::Wait(v)) << "the first frame is due at once";
    video::DoFrame(v);
    ASSERT_TRUE(video::CopyToBuffer(v, px.data(), 64 * 4, 64, 48, 0, 0));
    EXPECT_TRUE(IsRed(px[0])) << std::hex << px[0];
    EXPECT_TRUE(IsRed(px[64 * 48 - 1]));
    video::NextFrame(v);
    EXPECT_EQ(video::FrameNum(v), 2u);
    EXPECT_TRUE(video::Wait(v));
    // Ten frames a second makes 100 clock units a frame. The clock starts at 1000, so frame 2 is
    // due at 1100 and is not late yet. The further 150 gives 1250, past frame 3's time of 1200.
    plat::AdvanceTime(100);
    EXPECT_FALSE(video::Wait(v));
    EXPECT_FALSE(video::ShouldSkip(v));
    plat::AdvanceTime(150); // frame 3 is due as well: the player is late
    EXPECT_TRUE(video::ShouldSkip(v));
    video::Close(v);
}

TEST_F(VideoTest, CopiesAreCutToTheBuffer) {
    video::Video* v = video::Open("clip.avi", 0);
    ASSERT_NE(v, nullptr);
    video::DoFrame(v);
    // A buffer smaller than the video, with a wider pitch: only its own rows and columns change.
    const int w = 32, h = 16, pitchPx = 40;
    // The filler is not red, so the 8 padding pixels at the end of each 40-pixel row show whether
    // the copy ran past column 31.
    std::vector<uint32_t> small(static_cast<size_t>(pitchPx) * h, 0x12345678u);
    ASSERT_TRUE(video::CopyToBuffer(v, small.data(), pitchPx * 4, w, h, 0, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < pitchPx; ++x) {
            uint32_t p = small[static_cast<size_t>(y * pitchPx + x)];
            if (x < w) {
                EXPECT_TRUE(IsRed(p));
            } else {
                EXPECT_EQ(p, 0x12345678u);
            }
        }
    // Placed near the corner of a larger buffer.
    std::vector<uint32_t> big(100 * 100, 0);
    // At offset 90, 95 only 10 columns and 5 rows of the video fit. Row 95 is the first one
    // written, and row 94 just above must stay zero.
    ASSERT_TRUE(video::CopyToBuffer(v, big.data(), 400, 100, 100, 90, 95));
    EXPECT_TRUE(IsRed(big[95 * 100 + 99]));
    EXPECT_EQ(big[94 * 100 + 99], 0u);
    EXPECT_FALSE(video::CopyToBuffer(v, big.data(), 400, 100, 100, 100, 0)) << "outside";
    // A row of 100 pixels at 4 bytes each needs a pitch of 400.
    EXPECT_FALSE(video::CopyToBuffer(v, big.data(), 100, 100, 100, 0, 0)) << "pitch too small";
    video::Close(v);
}

TEST_F(VideoTest, PauseHoldsTheClockAndGotoMakesAFrameDue) {
    video::Video* v = video::Open("clip.avi", 0);
    ASSERT_NE(v, nullptr);
    video::DoFrame(v);
    video::NextFrame(v);
    video::Pause(v, true);
    EXPECT_TRUE(video::IsPaused(v));
    plat::AdvanceTime(5000);
    EXPECT_TRUE(video::Wait(v));
    video::Pause(v, false);
    EXPECT_TRUE(video::Wait(v)) << "paused time does not count";
    // No time passed between NextFrame and Pause, so frame 2 still has its whole 100 units to run
    // after the pause ends.
    plat::AdvanceTime(100);
    EXPECT_FALSE(video::Wait(v));

    video::Goto(v, 8);
    EXPECT_EQ(video::FrameNum(v), 8u);
    EXPECT_FALSE(video::Wait(v));
    video::DoFrame(v);
    // Going backwards after frame 8 has been decoded means the decoder cannot simply read on.
    video::Goto(v, 1);
    video::DoFrame(v); // back to the start
    std::vector<uint32_t> px(64 * 48);
    EXPECT_TRUE(video::CopyToBuffer(v, px.data(), 256, 64, 48, 0, 0));
    video::Goto(v, 500);
    EXPECT_EQ(video::FrameNum(v), 10u) << "clamped to the video";
    video::Close(v);
}

TEST_F(VideoTest, SoundGoesToTheOutputWhileFramesDecode) {
    // The null output is chosen before Startup, and the driver is opened before the video so that
    // its sound has somewhere to go.
    plat::audio::UseNullOutput({});
    plat::audio::Startup();
    ASSERT_NE(plat::audio::OpenDigitalDriver(22050, 16, 2), nullptr);
    video::Video* v = video::Open("clip.avi", 0);
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < 5; ++i) {
        video::DoFrame(v);
        video::NextFrame(v);
    }
    EXPECT_GT(plat::audio::RawQueued(), 0u);
    video::Close(v);
    // Close has to drop the sound that is still queued, not leave it to play out.
    EXPECT_EQ(plat::audio::RawQueued(), 0u);
}

} // namespace
