/*
 * Tests how wave files become CWave resources and what reaches a voice when they are played. Plain
 * PCM and unknown data keep the bytes of the file, while ADPCM and MP3 are decoded into PCM held
 * by the audio library. Each test puts a file under data/wav, loads it by name through the
 * resource manager and, in some cases, plays it.
 */
#include "MissingTool.h"
#include "SoundFixture.h"

#include "res/Wave.h"

#include <cstring>

namespace {

// Null means either that nothing was loaded or that the resource is of another class.
CWave* GetWave(const char* name) { return dynamic_cast<CWave*>(InstanceCResMgr().Get(name)); }

TEST_F(SoundTest, PcmWaveIsKeptAsRead) {
    auto image = vel::test::PcmWave(100, 2, 22050, 8);
    folder.Write("data/wav/a.wav", image);
    CWave* w = GetWave("a.wav");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsLibraryOwned());
    ASSERT_EQ(w->GetSize(), image.size());
    EXPECT_EQ(std::memcmp(w->GetData(), image.data(), image.size()), 0);
    EXPECT_EQ(GetWave("A.WAV"), w) << "loaded once, shared by name";
}

TEST_F(SoundTest, UnknownKindsArePlayedFromTheBytesAsRead) {
    folder.Write("data/wav/odd.wav", std::string("not a wave at all"));
    CWave* w = GetWave("odd.wav");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsLibraryOwned());
    // The length of the text written above: the bytes are kept whole.
    EXPECT_EQ(w->GetSize(), 17u);
    // Such a resource reaches a voice harmlessly: nothing plays.
    ASSERT_TRUE(Create());
    g_soundMgr->PlayWave("odd.wav", 0, 0, 0, 250, 40, 1.0f);
    EXPECT_TRUE(Playing().empty());
}

TEST_F(SoundTest, AdpcmWaveIsDecodedByTheLibrary) {
    auto tone = vel::test::ToneSamples(800, 1, 22050);
    folder.Write("data/wav/effect/ima.wav", vel::test::ImaAdpcmWave(tone, 1, 22050));
    // The name has a backslash while the file was written with a slash; both must lead to the same
    // file.
    CWave* w = GetWave("effect\\ima.wav");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsLibraryOwned());
    audio::Pcm pcm;
    ASSERT_TRUE(audio::ParsePcmWave(w->GetData(), w->GetSize(), pcm));
    EXPECT_EQ(pcm.Frames(), 800u);
    ASSERT_TRUE(Create());
    g_soundMgr->PlayWave("effect\\ima.wav", 0, 0, 0, 250, 40, 1.0f);
    ASSERT_EQ(Playing().size(), 1u);
    // The voice gets the decoded length, not the size of the compressed data.
    EXPECT_EQ(Playing()[0].frames, 800u);
}

TEST_F(SoundTest, CompressedWaveThatDoesNotDecodeIsNoResource) {
    auto image = vel::test::ImaAdpcmWave(vel::test::ToneSamples(300, 1, 22050), 1, 22050);
    image[32] = 3; // block size 3: smaller than a block header
    image[33] = 0;
    folder.Write("data/wav/bad.wav", image);
    EXPECT_EQ(GetWave("bad.wav"), nullptr);
    ASSERT_TRUE(Create());
    g_soundMgr->PlayWave("bad.wav", 0, 0, 0, 250, 40, 1.0f);
    EXPECT_TRUE(Playing().empty());
}

TEST_F(SoundTest, Mp3WaveIsDecodedByTheLibrary) {
    if (!vel::test::HaveFfmpeg())
        VEL_SKIP_WITHOUT_TOOL("ffmpeg");
    ASSERT_TRUE(vel::test::RunFfmpeg("-f lavfi -i sine=frequency=300:duration=0.3:sample_rate=22050 -ac 1 "
                                     "-c:a libmp3lame data/wav/m.wav"));
    CWave* w = GetWave("m.wav");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsLibraryOwned());
    audio::Pcm pcm;
    ASSERT_TRUE(audio::ParsePcmWave(w->GetData(), w->GetSize(), pcm));
    // 0.3 s at 22050 Hz is 6615 frames. MP3 works in whole blocks and may add padding, so more is
    // allowed.
    EXPECT_GE(pcm.Frames(), 6615u);
}

} // namespace
