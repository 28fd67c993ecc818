/*
 * Runs the sound manager against the null audio output and checks what that output reports: the
 * playing voices, the music stream and the number of calls made. Settings and output configuration
 * are put in place before Create, since the manager takes them up when it is made. Sounds advance
 * only when a test moves the manual clock, so their ends fall on exact milliseconds. Fades run on
 * a thread of their own and are paced by a function the test supplies, which lets a test stop one
 * between two steps.
 */
#include "SoundFixture.h"

#include "3dlib/Geometry.h"
#include "app/ClientInfo.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/registry/Registry.h"

#include <filesystem>

namespace {

TEST_F(SoundTest, SettingsComeFromTheSetupKey) {
    std::filesystem::create_directories("home");
    plat::Registry::SetFolder((std::filesystem::current_path() / "home").string());
    {
        // The scope closes both keys before the settings are read back.
        plat::Registry done, key;
        ASSERT_TRUE(done.Create(plat::Registry::LocalMachine, kSetupDoneKey));
        ASSERT_TRUE(key.Create(plat::Registry::LocalMachine, "Software\\Quorvix Soft\\Velmeria"));
        key.SetDword("SOUNDMODE", 1);
        key.SetDword("DIGITALRATETYPE", 1);
        key.SetDword("NUMSAMPLETYPE", 1);
    }
    g_setupKey = "Software\\Quorvix Soft\\Velmeria";
    // Replaces the values the fixture set. A NUMSAMPLETYPE of 1 gives 32 voices, where the
    // fixture's 2 gives 16, and a DIGITALRATETYPE of 1 gives 11025 Hz.
    ASSERT_TRUE(ReadDeviceSettings());
    ASSERT_TRUE(Create());
    EXPECT_EQ(g_soundMgr->GetVoiceCount(), 32);
    EXPECT_EQ(audio::Voices().size(), 32u);
    int rate = 0, channels = 0;
    ASSERT_TRUE(audio::OutputFormat(rate, channels));
    EXPECT_EQ(rate, 11025);
    EXPECT_EQ(channels, 1) << "two-dimensional mode is mono";
    // The registry folder is global, so it is put back for the tests that follow.
    plat::Registry::SetFolder("");
}

TEST_F(SoundTest, VolumeSettersClamp) {
    ASSERT_TRUE(Create());
    CSoundMgr& s = *g_soundMgr;
    struct Case {
        int in, out;
    } cases[] = {{200, 127}, {-5, 0}, {127, 127}, {0, 0}, {64, 64}};
    // All four volumes are held to 0..127: 200 becomes 127, -5 becomes 0, and the limits
    // themselves pass unchanged.
    for (const Case& c : cases) {
        s.SetWaveVolume(c.in);
        s.Set3DWaveVolume(c.in);
        s.SetStreamMaxVolume(c.in);
        s.SetStreamVolume(c.in);
        EXPECT_EQ(s.GetWaveVolume(), c.out) << c.in;
        EXPECT_EQ(s.Get3DWaveVolume(), c.out) << c.in;
        EXPECT_EQ(s.GetStreamMaxVolume(), c.out) << c.in;
        EXPECT_EQ(s.GetStreamVolume(), c.out) << c.in;
    }
}

TEST_F(SoundTest, SoundModeZeroTouchesNothing) {
    g_soundMode = 0;
    // The count is compared again after the manager is gone, so creation, every call in between
    // and destruction must all stay away from the audio layer.
    uint64_t before = audio::CallCount();
    ASSERT_TRUE(Create());
    CSoundMgr& s = *g_soundMgr;
    s.PlayWave("effect\\hit.wav", 0, 0, 0, 250, 40, 1.0f);
    s.PlayBGM("bgm\\01.wav", 0);
    s.SetMapBGM("bgm\\01.wav");
    s.StopAllSamples();
    s.SetListenerAngle(90);
    s.SetRoomType(1);
    s.PauseBGM(1);
    s.SetStreamVolume(10);
    EXPECT_FALSE(s.IsBGMDone());
    s.StopBGM();
    CSoundMgr::DestroyInstance();
    EXPECT_EQ(audio::CallCount(), before);
}

// Two-dimensional loudness: full up to the minimum distance, minimum/distance beyond, silent from
// the maximum on; then the factor. Distances along each axis alike.
TEST_F(SoundTest, TwoDimensionalVolumeFollowsDistance) {
    ASSERT_TRUE(Create());
    // With a wave volume of 100, a minimum of 40 and a maximum of 250, the volume beyond 40 is 100
    // * 40 / distance, cut to a whole number: 120 gives 33 and 249 gives 16. The point (48, 0, 64)
    // lies 80 away and gives 50, and a factor of 0.5 at distance 80 gives 25. At exactly 250
    // nothing is played.
    struct Case {
        float x, y, z;
        float factor;
        int volume; // -1: nothing plays
    } cases[] = {
        {0, 0, 0, 1.0f, 100},  {40, 0, 0, 1.0f, 100}, {0, 0, 20, 1.0f, 100}, {0, 80, 0, 1.0f, 50},
        {48, 0, 64, 1.0f, 50}, {0, 0, 120, 1.0f, 33}, {0, 0, 249, 1.0f, 16}, {0, 0, 250, 1.0f, -1},
        {0, 0, 80, 0.5f, 25},  {0, 0, 0, 0.25f, 25},  {300, 0, 0, 1.0f, -1},
    };
    for (const Case& c : cases) {
        // Clears the previous case's voice, since the clock stands still and it would otherwise
        // still be playing.
        g_soundMgr->StopAllSamples();
        g_soundMgr->PlayWave("effect\\hit.wav", c.x, c.y, c.z, 250, 40, c.factor);
        auto p = Playing();
        if (c.volume < 0) {
            EXPECT_TRUE(p.empty()) << c.x << "," << c.y << "," << c.z;
            continue;
        }
        ASSERT_EQ(p.size(), 1u) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(p[0].volume, c.volume) << c.x << "," << c.y << "," << c.z;
        EXPECT_FLOAT_EQ(p[0].left, p[0].right) << "no panning in two-dimensional mode";
    }
}

TEST_F(SoundTest, SixteenVoicesByDefaultAndTheSeventeenthIsDropped) {
    ASSERT_TRUE(Create());
    EXPECT_EQ(g_soundMgr->GetVoiceCount(), 16);
    // All 17 start at the same instant. With every voice busy the last one is dropped and does not
    // cut off a sound that is playing.
    for (int i = 0; i < 17; ++i)
        g_soundMgr->PlayWave("effect\\hit.wav", 0, 0, 0, 250, 40, 1.0f);
    EXPECT_EQ(Playing().size(), 16u);
    plat::AdvanceTime(100); // the 100 ms sound has ended everywhere
    EXPECT_EQ(Playing().size(), 0u);
    g_soundMgr->PlayWave("effect\\hit.wav", 0, 0, 0, 250, 40, 1.0f);
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_EQ(Playing()[0].index, 0) << "the first free voice in order";
}

TEST_F(SoundTest, FewerVoicesThanAskedMakeAShorterPool) {
    // The output grants 5 voices where 16 are asked for. Creation still succeeds, and the pool is
    // simply smaller.
    config.maxSamples = 5;
    ASSERT_TRUE(Create());
    for (int i = 0; i < 8; ++i)
        g_soundMgr->PlayWave("effect\\hit.wav", 0, 0, 0, 250, 40, 1.0f);
    EXPECT_EQ(Playing().size(), 5u);
}

TEST_F(SoundTest, SwitchOffAndMissingWavesPlayNothing) {
    ASSERT_TRUE(Create());
    g_soundMgr->m_isWaveOn = 0;
    g_soundMgr->PlayWave("effect\\hit.wav", 0, 0, 0, 250, 40, 1.0f);
    EXPECT_TRUE(Playing().empty());
    g_soundMgr->m_isWaveOn = 1;
    g_soundMgr->PlayWave("effect\\none.wav", 0, 0, 0, 250, 40, 1.0f);
    EXPECT_TRUE(Playing().empty());
    // Exactly one box is expected: the play with the switch off reports nothing, and the missing
    // file is named with the wav folder in front.
    EXPECT_EQ(boxes, std::vector<std::string>{"Error|Wave :: Cannot find File : wav\\effect\\none.wav"});
}

class Sound3D : public SoundTest {
  protected:
    void SetUp() override {
        // The base goes first because it resets the mode to 1 and the speaker type to 0, which
        // would undo the lines below.
        SoundTest::SetUp();
        g_soundMode = 2;
        g_speakerType = 3;
        InitAngleTables();
    }
};

TEST_F(Sound3D, PositionalVoicesPanAndFollowTheListener) {
    config.roomTypes = true;
    ASSERT_TRUE(Create());
    ASSERT_TRUE(g_soundMgr->Has3DProvider());
    EXPECT_EQ(g_providerName, audio::kFastProvider);
    g_soundMgr->Set3DWaveVolume(127);
    // The source lies 80 along x with a minimum distance of 40, so it is heard at 40/80 = 0.5, all
    // of it on the right.
    g_soundMgr->PlayWave("effect\\hit.wav", 80, 0, 0, 250, 40, 1.0f);
    auto p = Playing();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(p[0].is3D);
    EXPECT_EQ(p[0].volume, 127) << "the manager leaves fall-off to the provider";
    EXPECT_NEAR(p[0].right, 0.5f, 1e-3) << "40/80 of full";
    EXPECT_NEAR(p[0].left, 0.0f, 1e-3);
    // The camera turned half round: the source is now on the listener's left.
    g_soundMgr->SetListenerAngle(180);
    // Playing returns a snapshot, so it has to be fetched again after each turn of the listener.
    p = Playing();
    EXPECT_NEAR(p[0].left, 0.5f, 1e-3);
    EXPECT_NEAR(p[0].right, 0.0f, 1e-3);
    // A quarter turn puts it straight ahead (or behind): both sides alike.
    g_soundMgr->SetListenerAngle(90);
    p = Playing();
    EXPECT_NEAR(p[0].left, p[0].right, 1e-3);

    g_soundMgr->PlayWave("effect\\hit.wav", 0, 0, 0, 250, 40, 0.5f);
    EXPECT_EQ(Playing().size(), 2u);
    // The factor is applied by the manager, 127 * 0.5 cut to 63. The first voice is still playing,
    // as the clock has not moved, which makes this the second entry.
    EXPECT_EQ(Playing()[1].volume, 63);
    g_soundMgr->StopAllSamples();
    EXPECT_TRUE(Playing().empty());
}

TEST_F(Sound3D, ProviderMissingLeavesMusicOnly) {
    config.providers = {"Some Other Provider"};
    // A missing provider is not a start-up failure: the manager is created, waves stay silent, and
    // music works as usual.
    ASSERT_TRUE(Create());
    EXPECT_FALSE(g_soundMgr->Has3DProvider());
    g_soundMgr->PlayWave("effect\\hit.wav", 0, 0, 0, 250, 40, 1.0f);
    EXPECT_TRUE(Playing().empty());
    g_soundMgr->PlayBGM("bgm\\01.wav", 0);
    EXPECT_TRUE(audio::Music().playing);
}

TEST_F(Sound3D, ProviderListLongerThanTheTableIsReadOnlyToItsEnd) {
    config.providers.clear();
    for (int i = 0; i < 70; ++i)
        config.providers.push_back("Provider " + std::to_string(i));
    // The wanted provider is the 71st entry. Only 64 are read, so it is not found, and the count
    // stops at 64.
    config.providers.push_back(audio::kFastProvider); // beyond the 64 entries
    ASSERT_TRUE(Create());
    EXPECT_EQ(g_soundMgr->GetProviderCount(), 64);
    EXPECT_FALSE(g_soundMgr->Has3DProvider());
}

TEST_F(Sound3D, StartUpFailuresDeleteTheManager) {
    struct Case {
        const char* what;
        void (*set)(audio::NullConfig&);
    } cases[] = {
        {"driver refused", [](audio::NullConfig& c) { c.refuseDriver = true; }},
        {"provider refused", [](audio::NullConfig& c) { c.refuseProvider = true; }},
        {"listener refused", [](audio::NullConfig& c) { c.refuseListener = true; }},
    };
    for (const Case& c : cases) {
        // Starts from a clean configuration, so that each case has its one failure only.
        config = audio::NullConfig{};
        c.set(config);
        EXPECT_FALSE(Create()) << c.what;
        EXPECT_EQ(g_soundMgr, nullptr) << c.what;
        // What was opened is released again: a new manager can start.
        config = audio::NullConfig{};
        EXPECT_TRUE(Create()) << c.what;
        CSoundMgr::DestroyInstance();
    }
    ASSERT_TRUE(Create());
    // Calls CreateInstance directly, because the fixture's Create would first set up a new null
    // output beneath the live manager.
    EXPECT_FALSE(CSoundMgr::CreateInstance()) << "one instance";
}

TEST_F(SoundTest, MusicStartsOnceAndADoneTrackIsNotRestartedByName) {
    ASSERT_TRUE(Create());
    CSoundMgr& s = *g_soundMgr;
    s.SetStreamVolume(70);
    s.PlayBGM("bgm\\02.wav", 1);
    auto m = audio::Music();
    EXPECT_TRUE(m.playing);
    EXPECT_EQ(m.volume, 70);
    EXPECT_EQ(m.loops, 1);
    // The track lasts 500 ms. The second PlayBGM at 300 ms is ignored, so it is done at 500 ms; a
    // restart would have left it 300 ms more to play.
    plat::AdvanceTime(300);
    s.PlayBGM("bgm\\02.wav", 1); // taken as playing: not restarted
    plat::AdvanceTime(200);
    EXPECT_TRUE(s.IsBGMDone()) << "ended 500 ms after the first start";
    // A finished track remains the current one, so asking for it by name changes nothing. StopBGM
    // clears the name, after which the same call plays it again.
    s.PlayBGM("bgm\\02.wav", 1);
    EXPECT_TRUE(s.IsBGMDone());
    s.StopBGM();
    EXPECT_FALSE(audio::Music().open);
    // Done means that an open track has played out; with nothing open the answer is false.
    EXPECT_FALSE(s.IsBGMDone());
    s.PlayBGM("bgm\\02.wav", 1);
    EXPECT_TRUE(audio::Music().playing);
}

TEST_F(SoundTest, MissingMusicStaysCurrentAndIsHarmless) {
    ASSERT_TRUE(Create());
    CSoundMgr& s = *g_soundMgr;
    s.PlayBGM("bgm\\missing.mp3", 0);
    // The name becomes current even though the file could not be opened. That is why the repeated
    // request at the end makes no further call to the output.
    EXPECT_EQ(s.GetCurrentBGM(), "bgm\\missing.mp3");
    EXPECT_FALSE(audio::Music().open);
    EXPECT_FALSE(s.IsBGMDone());
    s.PauseBGM(1);
    s.SetStreamVolume(30);
    s.StartBGMFadeOut();
    // A fade without a stream has to end by itself, or this wait would not return.
    s.WaitForFade();
    uint64_t calls = audio::CallCount();
    s.PlayBGM("bgm\\missing.mp3", 0);
    EXPECT_EQ(audio::CallCount(), calls) << "the same name again does nothing";
}

TEST_F(SoundTest, MapMusicAndTheOneTimeTrackCycle) {
    ASSERT_TRUE(Create());
    CSoundMgr& s = *g_soundMgr;
    s.SetMapBGM("bgm\\01.wav");
    EXPECT_EQ(audio::Music().path, "bgm\\01.wav");
    EXPECT_EQ(audio::Music().loops, 0);
    // A packet handler plays a one-time track; the game mode restores the map's music after it.
    s.PlayBGM("bgm\\02.wav", 1);
    s.m_isServerBgm = 1;
    // PlayBGM leaves the remembered map track alone, so the one-time track does not replace what
    // is restored after it.
    EXPECT_EQ(s.GetMapBGM(), "bgm\\01.wav");
    plat::AdvanceTime(500);
    ASSERT_TRUE(s.IsBGMDone());
    s.m_isServerBgm = 0;
    s.SetMapBGM(s.GetMapBGM().c_str());
    EXPECT_EQ(audio::Music().path, "bgm\\01.wav");
    EXPECT_TRUE(audio::Music().playing);
    // Music switched off: the map's music is remembered, not played.
    s.StopBGM();
    s.m_isBGMOn = 0;
    s.SetMapBGM("bgm\\02.wav");
    EXPECT_FALSE(audio::Music().open);
    s.m_isBGMOn = 1;
    // A null name stands for the remembered map music, here the track set while the switch was
    // off.
    s.PlayBGM(nullptr, 0);
    EXPECT_EQ(audio::Music().path, "bgm\\02.wav");
}

TEST_F(SoundTest, TheModesMusicSwitchStopsSoundingMusicAndStartsItAgain) {
    ASSERT_TRUE(Create());
    CSoundMgr& s = *g_soundMgr;
    CGameMode mode;
    s.SetMapBGM("bgm\\01.wav");
    ASSERT_TRUE(audio::Music().playing);
    // The same message stops or starts, depending on whether music is sounding at that moment.
    mode.SendMsg(modemsg::kToggleBackgroundMusic, 0, 0, 0);
    EXPECT_FALSE(audio::Music().open) << "sounding music stops";
    mode.SendMsg(modemsg::kToggleBackgroundMusic, 0, 0, 0);
    EXPECT_TRUE(audio::Music().playing);
    EXPECT_EQ(audio::Music().path, "bgm\\01.wav") << "the map's music after a stop";
    // A one-time track that has played out is not sounding: the switch plays it again.
    s.PlayBGM("bgm\\02.wav", 1);
    plat::AdvanceTime(500);
    ASSERT_TRUE(s.IsBGMDone());
    // The finished track is still open but silent, so the switch takes its starting branch and
    // plays that track rather than the map's.
    mode.SendMsg(modemsg::kToggleBackgroundMusic, 0, 0, 0);
    EXPECT_TRUE(audio::Music().playing);
    EXPECT_EQ(audio::Music().path, "bgm\\02.wav");
    EXPECT_TRUE(mode.m_sentMsgs.empty()) << "the message has its case";
}

TEST_F(SoundTest, FadeInAtTheTargetEndsAtOnce) {
    ASSERT_TRUE(Create());
    FadeGate gate;
    CSoundMgr::SetFadePacer(gate.Pacer());
    g_soundMgr->PlayBGM("bgm\\01.wav", 0);
    g_soundMgr->StartBGMFadeIn();
    // The volume already stands at the target of 100, so the thread must end without taking a
    // step. The gate grants no permits, so a fade that waited for one would hang here.
    g_soundMgr->WaitForFade();
    EXPECT_EQ(g_soundMgr->GetStreamVolume(), 100);
    EXPECT_EQ(audio::Music().volume, 100);
}

TEST_F(SoundTest, FadeOutLowersTheStreamToSilence) {
    ASSERT_TRUE(Create());
    // This pacer returns at once, so the whole fade runs without waiting for real time.
    CSoundMgr::SetFadePacer([](const std::atomic<bool>&) {});
    g_soundMgr->PlayBGM("bgm\\01.wav", 0);
    g_soundMgr->StartBGMFadeOut();
    g_soundMgr->WaitForFade();
    EXPECT_EQ(g_soundMgr->GetStreamVolume(), 0);
    EXPECT_EQ(audio::Music().volume, 0);
    g_soundMgr->StartBGMFadeIn();
    g_soundMgr->WaitForFade();
    EXPECT_EQ(audio::Music().volume, 100);
}

TEST_F(SoundTest, FadeOutRightAfterFadeInLowersFromWhereItStood) {
    ASSERT_TRUE(Create());
    FadeGate gate;
    CSoundMgr::SetFadePacer(gate.Pacer());
    g_soundMgr->PlayBGM("bgm\\01.wav", 0);
    g_soundMgr->SetStreamVolume(50);
    g_soundMgr->StartBGMFadeIn();
    // A step changes the volume by one and then waits at the gate. The first takes 50 to 51 and
    // waits; two permits bring 52 and 53, and the third wait is the one WaitSteps(3) sees.
    gate.WaitSteps(1);
    gate.Grant(2);
    gate.WaitSteps(3);
    EXPECT_EQ(g_soundMgr->GetStreamVolume(), 53);
    g_soundMgr->StartBGMFadeOut(); // stops the rising fade
    // The stopped fade leaves its wait without raising the volume again, and the new one goes down
    // from 53, so the fourth step overall stands at 52.
    gate.WaitSteps(4);
    EXPECT_EQ(g_soundMgr->GetStreamVolume(), 52);
    EXPECT_EQ(audio::Music().volume, 52);
    // Lets the remaining steps through without permits. The fade must be finished before the test
    // returns, because the pacer points at the local gate.
    gate.Open();
    g_soundMgr->WaitForFade();
    EXPECT_EQ(g_soundMgr->GetStreamVolume(), 0);
}

TEST_F(SoundTest, DestroyingTheManagerEndsARunningFade) {
    ASSERT_TRUE(Create());
    FadeGate gate;
    CSoundMgr::SetFadePacer(gate.Pacer());
    g_soundMgr->PlayBGM("bgm\\01.wav", 0);
    g_soundMgr->StartBGMFadeOut();
    // Once the first step is reached, the thread is held at the gate with no permit, so the fade
    // is certain to be running at the check and when the manager is destroyed.
    gate.WaitSteps(1);
    EXPECT_TRUE(g_soundMgr->IsFading());
    CSoundMgr::DestroyInstance(); // joins the fade thread before anything is released
    EXPECT_EQ(g_soundMgr, nullptr);
    EXPECT_FALSE(audio::Music().open);
}

TEST_F(SoundTest, StreamVolumeWhileFadingStaysConsistent) {
    // The main thread sets volumes and replaces the stream while a fade runs (checked by TSan).
    ASSERT_TRUE(Create());
    CSoundMgr::SetFadePacer([](const std::atomic<bool>&) {});
    g_soundMgr->PlayBGM("bgm\\01.wav", 0);
    g_soundMgr->StartBGMFadeOut();
    for (int i = 0; i < 20; ++i) {
        g_soundMgr->SetStreamVolume(100);
        // The first track is 01, and even passes ask for 02, odd ones for 01. Each call therefore
        // names a different track and really replaces the stream; the same name would be ignored.
        g_soundMgr->PlayBGM(i % 2 ? "bgm\\01.wav" : "bgm\\02.wav", 0);
    }
    g_soundMgr->WaitForFade();
    // The last value depends on how the two threads interleave: the fade may end before or after
    // the last volume of 100 is set. Only the range can be checked.
    int v = g_soundMgr->GetStreamVolume();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 100);
}

} // namespace
