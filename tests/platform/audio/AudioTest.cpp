/*
 * Checks the audio layer from recognising and decoding sound images to playing samples, positioned
 * voices and streams. Most tests run on a null output that makes no sound and is timed by the
 * manual clock, so a voice ends exactly when a test advances the time to its end, and its state is
 * read back through Voices and Music. The calls follow a fixed order: choose an output, Startup,
 * open the driver, allocate or open a voice, then Shutdown before another driver can be opened.
 * The last three tests use the SDL output instead, which falls back to the null one when no device
 * opens.
 */
#include "platform/audio/Audio.h"
#include "MissingTool.h"

#include "PakFixture.h"
#include "SoundFiles.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace audio = plat::audio;
using vel::test::ImaAdpcmWave;
using vel::test::PcmWave;
using vel::test::ToneSamples;

namespace {

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::SetManualClock(true, 5000);
        audio::UseNullOutput(config);
    }
    void TearDown() override {
        audio::Shutdown();
        plat::SetManualClock(false);
    }
    // Passes `config` again, so that limits a test has changed since SetUp count for the driver
    // opened here. Call Shutdown before using it a second time in a test, as a second driver is
    // refused while one is open.
    audio::Driver* Open(int channels = 2) {
        audio::UseNullOutput(config);
        audio::Startup();
        return audio::OpenDigitalDriver(22050, 16, channels);
    }
    audio::NullConfig config;
};

// Owns the buffer that a decoder returns and frees it at the end of the scope, also when a test
// stops early. Do not copy it, or two objects would free the same buffer.
struct Decoded {
    void* data = nullptr;
    uint32_t size = 0;
    ~Decoded() { audio::MemFreeLock(data); }
};

TEST_F(AudioTest, FileTypesOfImages) {
    auto pcm = PcmWave(100, 1, 22050);
    auto ima = ImaAdpcmWave(ToneSamples(100, 1, 22050), 1, 22050);
    auto msAdpcm = pcm;
    // The RIFF header takes 12 bytes and the chunk header 8, so the format tag starts at byte 20.
    // Changing its low byte turns the same image into another format without touching the rest.
    msAdpcm[20] = 2; // format tag of the fmt chunk
    auto mp3InWave = pcm;
    mp3InWave[20] = 0x55;
    const uint8_t mpegFrame[] = {0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0};
    const uint8_t id3[] = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t noise[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // A PCM fmt chunk ends at byte 12 + 8 + 16 = 36, so 30 bytes stop in the middle of it.
    std::vector<uint8_t> cut(pcm.begin(), pcm.begin() + 30); // fmt chunk cut short
    struct Case {
        const char* what;
        const void* data;
        size_t size;
        int type;
    } cases[] = {
        {"pcm", pcm.data(), pcm.size(), audio::FT_PCM_WAV},
        {"ima adpcm", ima.data(), ima.size(), audio::FT_ADPCM_WAV},
        {"ms adpcm", msAdpcm.data(), msAdpcm.size(), audio::FT_OTHER_WAV},
        {"mp3 in a wave", mp3InWave.data(), mp3InWave.size(), audio::FT_MP3},
        {"bare mpeg frame", mpegFrame, sizeof mpegFrame, audio::FT_MP3},
        {"id3 tag", id3, sizeof id3, audio::FT_MP3},
        {"noise", noise, sizeof noise, audio::FT_UNKNOWN},
        {"cut riff", cut.data(), cut.size(), audio::FT_UNKNOWN},
        {"nothing", nullptr, 0, audio::FT_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(audio::GetFileType(c.data, c.size), c.type) << c.what;
}

TEST_F(AudioTest, ImaAdpcmDecodesCloseToTheSourceAndKeepsTheFrameCount) {
    for (int channels : {1, 2}) {
        auto tone = ToneSamples(1000, channels, 22050);
        auto image = ImaAdpcmWave(tone, channels, 22050, 256);
        audio::WavInfo info;
        ASSERT_TRUE(audio::GetWavInfo(image.data(), image.size(), info));
        Decoded d;
        ASSERT_TRUE(audio::DecompressADPCM(info, &d.data, &d.size));
        audio::Pcm pcm;
        ASSERT_TRUE(audio::ParsePcmWave(d.data, d.size, pcm));
        EXPECT_EQ(pcm.channels, channels);
        EXPECT_EQ(pcm.rate, 22050);
        ASSERT_EQ(pcm.Frames(), 1000u);
        double err = 0;
        // ADPCM loses detail, so the samples are not compared for equality: the average difference
        // over all channels has to stay below 400 of the 16-bit range. The number of frames, in
        // contrast, must be exact.
        auto* s = reinterpret_cast<const int16_t*>(pcm.data);
        for (size_t i = 0; i < tone.size(); ++i)
            err += std::abs(s[i] - tone[i]);
        EXPECT_LT(err / static_cast<double>(tone.size()), 400.0) << channels;
    }
}

TEST_F(AudioTest, BrokenAdpcmHeadersDecodeToNothing) {
    auto image = ImaAdpcmWave(ToneSamples(300, 1, 22050), 1, 22050, 256);
    audio::WavInfo good;
    ASSERT_TRUE(audio::GetWavInfo(image.data(), image.size(), good));
    struct Case {
        const char* what;
        void (*change)(audio::WavInfo&);
    } cases[] = {
        {"block smaller than its header", [](audio::WavInfo& i) { i.blockSize = 4; }},
        {"block not whole groups", [](audio::WavInfo& i) { i.blockSize = 255; }},
        {"three channels", [](audio::WavInfo& i) { i.channels = 3; }},
        {"eight bits", [](audio::WavInfo& i) { i.bits = 8; }},
        {"no data", [](audio::WavInfo& i) { i.dataSize = 0; }},
        {"rate zero", [](audio::WavInfo& i) { i.rate = 0; }},
    };
    // Every case starts from the valid header and changes one field, so a refusal can be put down
    // to that field.
    for (const Case& c : cases) {
        audio::WavInfo info = good;
        c.change(info);
        Decoded d;
        d.data = reinterpret_cast<void*>(1); // must be overwritten
        EXPECT_FALSE(audio::DecompressADPCM(info, &d.data, &d.size)) << c.what;
        // A failed decode must leave null here, since the destructor of `d` hands this pointer to
        // MemFreeLock.
        EXPECT_EQ(d.data, nullptr) << c.what;
    }
}

TEST_F(AudioTest, Mp3MadeByTheEncoderDecodes) {
    if (!vel::test::HaveFfmpeg())
        VEL_SKIP_WITHOUT_TOOL("ffmpeg");
    // The encoder writes and the test reads the file by its bare name, so the folder has to stay
    // in place until the reading is done.
    vel::test::ScopedClientFolder folder;
    ASSERT_TRUE(vel::test::RunFfmpeg("-f lavfi -i sine=frequency=440:duration=0.5:sample_rate=22050 -ac 1 "
                                     "-c:a libmp3lame -b:a 64k tone.mp3"));
    std::vector<uint8_t> mp3;
    {
        FILE* f = std::fopen("tone.mp3", "rb");
        ASSERT_NE(f, nullptr);
        uint8_t buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            mp3.insert(mp3.end(), buf, buf + n);
        std::fclose(f);
    }
    EXPECT_EQ(audio::GetFileType(mp3.data(), mp3.size()), audio::FT_MP3);
    Decoded d;
    ASSERT_TRUE(audio::DecompressASI(mp3.data(), mp3.size(), "tone.mp3", &d.data, &d.size));
    audio::Pcm pcm;
    ASSERT_TRUE(audio::ParsePcmWave(d.data, d.size, pcm));
    EXPECT_EQ(pcm.rate, 22050);
    EXPECT_EQ(pcm.channels, 1);
    // The encoder adds its delay and padding around the half second.
    EXPECT_GE(pcm.Frames(), 11025u);
    // Half a second at 22050 Hz is 11025 frames; up to 3999 more are accepted.
    EXPECT_LT(pcm.Frames(), 11025u + 4000u);

    Decoded garbage;
    std::vector<uint8_t> noise(4000, 0x5A);
    EXPECT_FALSE(audio::DecompressASI(noise.data(), noise.size(), "x.mp3", &garbage.data, &garbage.size));
    EXPECT_EQ(garbage.data, nullptr);
}

TEST_F(AudioTest, VoicesLastTheirLengthOnTheClock) {
    audio::Driver* drv = Open();
    ASSERT_NE(drv, nullptr);
    audio::Sample* s = audio::AllocateSample(drv);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(audio::SampleStatus(s), audio::SMP_DONE);
    // 2205 frames at 22050 Hz last 100 ms, so the voice still plays after 99 ms and is done at
    // exactly 100.
    auto wave = PcmWave(2205, 1, 22050); // 100 ms
    ASSERT_TRUE(audio::SetSampleFile(s, wave.data(), wave.size()));
    audio::SetSampleVolume(s, 64);
    audio::StartSample(s);
    EXPECT_EQ(audio::SampleStatus(s), audio::SMP_PLAYING);
    auto v = audio::Voices();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(v[0].playing);
    EXPECT_EQ(v[0].volume, 64);
    // Volumes run up to 127, so 64 gives a gain of about 0.504.
    EXPECT_NEAR(v[0].left, 64 / 127.0, 1e-4);
    plat::AdvanceTime(99);
    EXPECT_EQ(audio::SampleStatus(s), audio::SMP_PLAYING);
    plat::AdvanceTime(1);
    EXPECT_EQ(audio::SampleStatus(s), audio::SMP_DONE);

    const uint8_t junk[] = {1, 2, 3};
    EXPECT_FALSE(audio::SetSampleFile(s, junk, sizeof junk));
    audio::StartSample(s); // nothing to play: stays done
    EXPECT_EQ(audio::SampleStatus(s), audio::SMP_DONE);
}

TEST_F(AudioTest, DriverLimitsAndRefusals) {
    config.maxSamples = 3;
    audio::Driver* drv = Open();
    int n = 0;
    // The bound of 100 keeps the loop from running without end if the limit of three were not
    // applied.
    while (audio::AllocateSample(drv) && n < 100)
        ++n;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(audio::OpenDigitalDriver(22050, 16, 2), nullptr) << "one output at a time";
    audio::Shutdown();
    config.refuseDriver = true;
    EXPECT_EQ(Open(), nullptr);
}

// Listener at the origin facing +z with +y up: distance fall-off and balance.
TEST_F(AudioTest, PositionalVoicesFallOffAndPan) {
    audio::Driver* drv = Open();
    ASSERT_NE(drv, nullptr);
    // An enumeration begins with the cursor at 0, and the first provider found is the one used
    // here.
    uint32_t cursor = 0;
    audio::Provider* p = nullptr;
    std::string name;
    ASSERT_TRUE(audio::Enumerate3DProviders(cursor, p, name));
    EXPECT_EQ(name, audio::kFastProvider);
    ASSERT_EQ(audio::Open3DProvider(p), 0);
    audio::Listener* l = audio::Open3DListener(p);
    ASSERT_NE(l, nullptr);
    audio::Sample3D* s = audio::Allocate3DSample(p);
    ASSERT_NE(s, nullptr);
    auto wave = PcmWave(22050, 1, 22050);
    ASSERT_TRUE(audio::Set3DSampleFile(s, wave.data(), wave.size()));
    audio::Set3DSampleVolume(s, 127);
    // The maximum distance comes first, then the minimum.
    audio::Set3DSampleDistances(s, 250, 40);
    audio::Start3DSample(s);
    // Between the two distances the gain is 40 / distance; it is 1 up to 40 and 0 from 250. The
    // side away from the source is further reduced by the sideways share of the direction. At (40,
    // 40) the distance is 56.6, the gain 0.7071 and the sideways share 0.7071, so the right gets
    // 0.7071 and the left 0.7071 * 0.2929 = 0.207.
    struct Case {
        float x, z;
        float left, right;
    } cases[] = {
        {0, 20, 1, 1},       // inside the minimum distance
        {0, 40, 1, 1},       // at it
        {0, 80, 0.5f, 0.5f}, // twice it: half
        {0, 249, 40 / 249.0f, 40 / 249.0f},
        {0, 250, 0, 0},                             // at the maximum: silent
        {0, -80, 0.5f, 0.5f},                       // behind: same loudness
        {80, 0, 0, 0.5f},                           // hard right
        {-80, 0, 0.5f, 0},                          // hard left
        {40, 40, 0.7071f * (1 - 0.7071f), 0.7071f}, // front right, 56.6 away
    };
    for (const Case& c : cases) {
        audio::Set3DPosition(s, c.x, 0, c.z);
        auto v = audio::Voices();
        ASSERT_EQ(v.size(), 1u);
        EXPECT_NEAR(v[0].left, c.left, 1e-3) << c.x << "," << c.z;
        EXPECT_NEAR(v[0].right, c.right, 1e-3) << c.x << "," << c.z;
    }
    // The listener turns round: what was on the right is now on the left.
    audio::Set3DPosition(s, 80, 0, 0);
    // The first three numbers are the forward direction, now -z, and the last three the up
    // direction, unchanged.
    audio::Set3DOrientation(l, 0, 0, -1, 0, 1, 0);
    auto v = audio::Voices();
    EXPECT_NEAR(v[0].left, 0.5f, 1e-3);
    EXPECT_NEAR(v[0].right, 0.0f, 1e-3);
}

TEST_F(AudioTest, StreamsPlayTheirLoopsAndNullHandlesAreHarmless) {
    vel::test::ScopedClientFolder folder;
    folder.Write("bgm/short.wav", PcmWave(11025, 1, 22050)); // 500 ms
    audio::Driver* drv = Open();
    EXPECT_EQ(audio::OpenStream(drv, "bgm\\missing.mp3"), nullptr);
    // Every operation on a stream that did not open does nothing.
    audio::SetStreamVolume(nullptr, 50);
    audio::SetStreamLoopCount(nullptr, 1);
    audio::StartStream(nullptr);
    audio::PauseStream(nullptr, 1);
    EXPECT_EQ(audio::StreamStatus(nullptr), audio::SMP_FREE);
    audio::CloseStream(nullptr);

    // The file was written as bgm/short.wav: the path is found in spite of its backslash and
    // different letter case.
    audio::Stream* st = audio::OpenStream(drv, "BGM\\Short.wav");
    ASSERT_NE(st, nullptr);
    audio::SetStreamVolume(st, 90);
    // Two rounds of 500 ms make 1000 ms of playing. 600 pass before the pause and 399 after it,
    // which is 999 and still playing; one more ends the stream.
    audio::SetStreamLoopCount(st, 2);
    audio::StartStream(st);
    EXPECT_EQ(audio::StreamStatus(st), audio::SMP_PLAYING);
    EXPECT_EQ(audio::Music().volume, 90);
    plat::AdvanceTime(600);
    audio::PauseStream(st, 1);
    EXPECT_EQ(audio::StreamStatus(st), audio::SMP_STOPPED);
    plat::AdvanceTime(5000); // paused time does not count
    audio::PauseStream(st, 0);
    plat::AdvanceTime(399);
    EXPECT_EQ(audio::StreamStatus(st), audio::SMP_PLAYING);
    plat::AdvanceTime(1);
    EXPECT_EQ(audio::StreamStatus(st), audio::SMP_DONE);
    audio::CloseStream(st);
    EXPECT_FALSE(audio::Music().open);

    st = audio::OpenStream(drv, "bgm\\short.wav");
    audio::SetStreamLoopCount(st, 0);
    audio::StartStream(st);
    plat::AdvanceTime(100000);
    EXPECT_EQ(audio::StreamStatus(st), audio::SMP_PLAYING) << "loop count 0 repeats without end";
}

TEST_F(AudioTest, SdlDummyDeviceOpensAndPlays) {
    // The real output on SDL's dummy driver: the same calls reach SDL2_mixer.
    audio::UseSdlOutput();
    audio::Startup();
    audio::Driver* drv = audio::OpenDigitalDriver(22050, 16, 2);
    ASSERT_NE(drv, nullptr);
    audio::Sample* s = audio::AllocateSample(drv);
    // The wave has 8 bits at 11025 Hz while the output is opened with 16 bits at 22050 Hz, so it
    // has to be converted. Its 22050 frames last two seconds, long enough to be still playing when
    // the status is read.
    auto wave = PcmWave(22050, 1, 11025, 8);
    ASSERT_TRUE(audio::SetSampleFile(s, wave.data(), wave.size()));
    audio::SetSampleVolume(s, 100);
    audio::StartSample(s);
    if (!audio::IsNullOutput()) {
        EXPECT_EQ(audio::SampleStatus(s), audio::SMP_PLAYING);
    }
    audio::EndSample(s);
    EXPECT_EQ(audio::SampleStatus(s), audio::SMP_DONE);
    audio::Shutdown();
}

TEST_F(AudioTest, SdlDummyDevicePlaysPausesAndEndsMusic) {
    vel::test::ScopedClientFolder folder;
    folder.Write("bgm/theme.wav", PcmWave(22050, 1, 22050)); // one second
    audio::UseSdlOutput();
    audio::Startup();
    audio::Driver* drv = audio::OpenDigitalDriver(22050, 16, 2);
    ASSERT_NE(drv, nullptr);
    // Without a device the driver is still opened, but on the null output, so a null driver
    // pointer would not reveal it. There would be nothing of the mixer left to test.
    if (audio::IsNullOutput()) {
        audio::Shutdown();
        GTEST_SKIP() << "no SDL audio driver here";
    }
    EXPECT_EQ(audio::OpenStream(drv, "bgm\\missing.wav"), nullptr) << "the mixer cannot open it";
    audio::Stream* st = audio::OpenStream(drv, "BGM\\Theme.wav");
    ASSERT_NE(st, nullptr);
    audio::SetStreamVolume(st, 64);
    // The SDL output plays in real time, so endless repetition also keeps the music from running
    // out between the checks below.
    audio::SetStreamLoopCount(st, 0);
    audio::StartStream(st);
    EXPECT_EQ(audio::StreamStatus(st), audio::SMP_PLAYING);
    audio::PauseStream(st, 1);
    EXPECT_EQ(audio::StreamStatus(st), audio::SMP_STOPPED);
    audio::PauseStream(st, 0);
    EXPECT_EQ(audio::StreamStatus(st), audio::SMP_PLAYING) << "loop count 0 repeats without end";
    audio::CloseStream(st);
    audio::Shutdown();
}

TEST_F(AudioTest, WithoutADeviceTheClientSaysSoOnceAndRunsSilently) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Kept as a copy because the setenv below can invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    audio::UseSdlOutput();
    testing::internal::CaptureStderr();
    // The driver is opened twice, yet the captured text must hold the message once: the second
    // fallback to silence is not announced again.
    for (int open = 0; open < 2; ++open) {
        audio::Startup();
        audio::Driver* drv = audio::OpenDigitalDriver(22050, 16, 2);
        EXPECT_NE(drv, nullptr) << "the game runs on without sound";
        EXPECT_TRUE(audio::IsNullOutput());
        audio::Shutdown();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no audio device: running silently\n");
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    audio::UseSdlOutput();
}

} // namespace
