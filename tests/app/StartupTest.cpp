/*
 * Tests the client's start and end: making and destroying the singletons, whole runs of WinMain,
 * the device settings, the launcher's self-update and the loading of the data tables. A full run
 * is steered from the login mode's frame hook, which notes what is visible while the client runs
 * and then closes the window, because WinMain returns only after that. Failures are forced by
 * making a singleton beforehand, removing a file or arming nfail. Message boxes are noted in boxes
 * as caption, bar and text, so a test can check which steps complained and in what order.
 */
#include "AppFixture.h"
#include "MissingTool.h"
#include "SoundFiles.h"

#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "Contents/TimeScheduler/TimeScheduler.h"
#include "Contents/Twitter/TwitterDataMgr.h"
#include "app/CURLMgr.h"
#include "app/ClientHooks.h"
#include "app/ClientInfo.h"
#include "app/CrashReport.h"
#include "base/MessageMgr.h"
#include "data/tables/ClanInfoMgr.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MapPropertyMgr.h"
#include "data/tables/TipBoxMgr.h"
#include "data/tables/WorldViewData.h"
#include "effect/EffectMemoryMgr.h"
#include "effect/EffectMgr.h"
#include "net/PacketIdGenerator.h"
#include "res/UIResourceMgr.h"
#include "state/GameState.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/mail/ZizozSystemMgr.h"
#include "ui/windows/quest/RoulletteMgr.h"
#include "ui/windows/shop/CooltimerMgr.h"

#include <fstream>
#include <string>
#include <vector>

using StartupOrder = AppTest;

// CreateSingletons returns a flag and a text, which is good on success and otherwise names the
// step that failed. The checks in between show that the managers were also filled, not just made.
// After DestroySingletons each pointer tested must be null, so that a later start can make its
// managers afresh.
TEST_F(StartupOrder, SingletonsAreMadeAndDestroyedInOrder) {
    auto [ok, text] = CreateSingletons();
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "good");
    EXPECT_NE(g_zizozSystemMgr, nullptr);
    EXPECT_NE(CReassemblyPacketMgr::GetInstance(), nullptr);
    EXPECT_NE(g_effectMgr, nullptr);
    EXPECT_NE(g_effectMemoryMgr, nullptr);
    EXPECT_NE(g_cooltimerMgr, nullptr);
    EXPECT_NE(g_clanInfoMgr, nullptr);
    ASSERT_NE(g_townInfoMgr, nullptr);
    EXPECT_EQ(g_townInfoMgr->GetTownInfoList("velmor.gat", 0).type, 0) << "the marks are loaded";
    ASSERT_NE(g_championMonsterMgr, nullptr);
    EXPECT_TRUE(g_championMonsterMgr->HasMonster(1002));
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(CMapPropertyMgr::GetInstance(), nullptr);
    EXPECT_NE(NMessageMgr::GetInstance(), nullptr);
    EXPECT_EQ(InstanceCAsyncWorkMgr()->GetThreadCount(), 2u);
    EXPECT_NE(g_curlMgr, nullptr);
    EXPECT_NE(CUIResourceMgr::GetInstance(), nullptr);
    ASSERT_NE(CTwitterDataMgr::GetInstance(), nullptr);
    EXPECT_EQ(CTwitterDataMgr::GetInstance()->GetUploadUrl(), "http://127.0.0.1:6980/social/upload");
    EXPECT_NE(CAccountLinkedUserDataMgr::GetInstance(), nullptr);
    EXPECT_NE(CWhisperBlockMgr::GetInstance(), nullptr);
    EXPECT_NE(g_entryQueueMgr, nullptr);
    EXPECT_NE(g_timeScheduler, nullptr);
    EXPECT_NE(g_roulletteMgr, nullptr);
    ASSERT_NE(g_renewQuestMgr, nullptr);
    EXPECT_EQ(g_renewQuestMgr->recommended.size(), 3u) << "the quest script ran";
    DestroySingletons();
    EXPECT_EQ(g_zizozSystemMgr, nullptr);
    EXPECT_EQ(g_cooltimerMgr, nullptr);
    EXPECT_EQ(CUIResourceMgr::GetInstance(), nullptr);
    EXPECT_EQ(CTwitterDataMgr::GetInstance(), nullptr);
    EXPECT_EQ(CAccountLinkedUserDataMgr::GetInstance(), nullptr);
    EXPECT_EQ(CWhisperBlockMgr::GetInstance(), nullptr);
    EXPECT_EQ(g_renewQuestMgr, nullptr);
    EXPECT_EQ(g_timeScheduler, nullptr);
    EXPECT_EQ(g_roulletteMgr, nullptr);
    EXPECT_EQ(g_entryQueueMgr, nullptr);
    EXPECT_EQ(g_asyncWorkMgr, nullptr);
    EXPECT_EQ(g_curlMgr, nullptr);
    EXPECT_EQ(CReassemblyPacketMgr::GetInstance(), nullptr);
    EXPECT_EQ(g_effectMgr, nullptr);
    EXPECT_EQ(g_effectMemoryMgr, nullptr);
    EXPECT_EQ(CMapPropertyMgr::GetInstance(), nullptr);
    EXPECT_EQ(NMessageMgr::GetInstance(), nullptr);
}

// Each round makes one step fail and expects its name as the text. DestroySingletons then has to
// cope with a set that is only partly made, and it also removes the instance made beforehand;
// otherwise the next round would stop at the wrong step.
TEST_F(StartupOrder, TheFirstFailingStepIsNamed) {
    // The effect managers refuse a second instance.
    struct Case {
        bool (*make)();
        const char* text;
    } cases[] = {{&CEffectMgr::CreateInstance, "CEffectMgr::CreateInstance()"},
                 {&CEffectMemoryMgr::CreateInstance, "CEffectMemoryMgr::CreateInstance()"}};
    for (const auto& c : cases) {
        // Made here, the instance is already there when CreateSingletons reaches the same step,
        // which is then refused.
        ASSERT_TRUE(c.make());
        auto [ok, text] = CreateSingletons();
        EXPECT_FALSE(ok);
        EXPECT_EQ(text, c.text);
        DestroySingletons();
    }
    // The last step: a whisper list that exists already.
    ASSERT_TRUE(CWhisperBlockMgr::CreateInstance());
    auto [okList, textList] = CreateSingletons();
    EXPECT_FALSE(okList);
    EXPECT_EQ(textList, "CWhisperBlockMgr::CreateInstance()");
    DestroySingletons();
    EXPECT_EQ(CWhisperBlockMgr::GetInstance(), nullptr);
    // The posting addresses come through a Lua lookup that must run.
    GetDataHooks().mainScript = nullptr;
    auto [okUrls, textUrls] = CreateSingletons();
    EXPECT_FALSE(okUrls);
    EXPECT_EQ(textUrls, "CTwitterDataMgr::CreateInstance()");
    DestroySingletons();
    // The hook is put back before the next round, which would otherwise stop at the Twitter step
    // again and never reach the work manager.
    GetDataHooks().mainScript = [this] { return &m_scripts; };
    // A job pool that cannot be made fails the work manager's step.
    nfail::Arm("jobpool", 1);
    auto [okWork, textWork] = CreateSingletons();
    EXPECT_FALSE(okWork);
    EXPECT_EQ(textWork, "CAsyncWorkMgr::CreateInstance()");
    DestroySingletons();
    // A singleton that exists already cannot be made again.
    ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
    auto [okMap, textMap] = CreateSingletons();
    EXPECT_FALSE(okMap);
    EXPECT_EQ(textMap, "CMapPropertyMgr::CreateInstance()");
    DestroySingletons();
    nfail::Arm("thread", 1, 1); // the second worker does not start
    auto [ok, text] = CreateSingletons();
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "InstanceCAsyncWorkMgr()->Start()");
}

// A table that fails to load is reported but does not stop the start, unlike a manager that cannot
// be made. One file is missing and the other runs but returns false with a reason, so both kinds
// of failure are covered.
TEST_F(StartupOrder, FailedTableLoadsAreReportedAndStartupGoesOn) {
    std::filesystem::remove("System/Towninfo.lub");
    std::ofstream("System/monster_size_effect_new.lub") << "function main() return false, 'no table' end";
    auto [ok, text] = CreateSingletons();
    EXPECT_TRUE(ok);
    // Each manager gives two boxes: first the reason under its own name, then the general line
    // under Error. The first is checked only by its beginning, as the rest is the loader's text.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].rfind("CTownInfoMgr|", 0), 0u) << boxes[0];
    EXPECT_EQ(boxes[1], "Error|TownInfo file Init");
    EXPECT_EQ(boxes[2], "ChampionMonsterMgr|error found :no table");
    EXPECT_EQ(boxes[3], "Error|ChampionMonster file Init");
    EXPECT_NE(g_townInfoMgr, nullptr) << "start-up goes on with the managers made";
}

// DestroySingletons polls for saves in flight, up to 30 times with 100 ms between. The three
// rounds cover no save at all, a save that never ends and one whose completion is already waiting.
// The clock stands still unless something sleeps, so the differences are exact.
TEST_F(StartupOrder, ShutdownWaitsOnlyForPendingSaves) {
    ASSERT_TRUE(CreateSingletons().first);
    uint32_t t0 = plat::TimeMs();
    DestroySingletons();
    EXPECT_EQ(plat::TimeMs(), t0) << "no save pending: no sleep at all";

    // A save whose job no worker runs never finishes.
    ASSERT_TRUE(CreateSingletons().first);
    LoadDocumentWithAChange();
    // The workers are stopped before Save, so the job stays in the request queue and the full 3000
    // ms pass.
    InstanceCAsyncWorkMgr()->Stop();
    CAccountLinkedUserDataMgr::GetInstance()->Save();
    ASSERT_EQ(CAccountLinkedUserDataMgr::GetInstance()->GetSavesInFlight(), 1);
    t0 = plat::TimeMs();
    DestroySingletons();
    EXPECT_EQ(plat::TimeMs() - t0, 3000u) << "30 passes of 100 ms";

    // The save's job has finished on a worker: its completion on the first pass ends the wait.
    ASSERT_TRUE(CreateSingletons().first);
    LoadDocumentWithAChange();
    CAsyncWorkMgr* work = InstanceCAsyncWorkMgr();
    work->Stop();
    CAccountLinkedUserDataMgr::GetInstance()->Save();
    // The test plays the worker: it takes the job from the request queue and puts it into the
    // response queue, where the first pass of the wait finds it. The check of the pool name makes
    // sure that this is the save and not some other job.
    NAsyncWorkPtr save = work->GetRequestQueue()->Pop();
    ASSERT_TRUE(save);
    EXPECT_EQ(save->GetPoolName(), "AccountLinkedUserData_Save");
    work->GetResponseQueue()->Push(std::move(save));
    t0 = plat::TimeMs();
    DestroySingletons();
    EXPECT_EQ(plat::TimeMs() - t0, 0u);
}

/// A window that notes, in the spy's calls, when it stores its layout (removal at shutdown).
class StoringWindow : public UIWindow {
  public:
    // The list belongs to the caller and must outlive the window. Sharing it with the spy puts
    // StoreInfo in one sequence with the spy's own calls.
    explicit StoringWindow(std::vector<std::string>* calls) : m_calls(calls) {}
    void StoreInfo() override { m_calls->emplace_back("StoreInfo"); }
    std::vector<std::string>* m_calls;
};

TEST_F(StartupOrder, FullRunStartsTheLoginModeAndShutsDownOnClose) {
    WriteSetupSettings();
    // Every hook the lower layers ask the game through is the start-up's own, not one an earlier
    // test left behind.
    for (const ClientHook& hook : ClientHooks())
        hook.clear();
    // The start value is not empty, so the check after the run fails if the hook never gets to
    // replace it.
    std::vector<std::string> unsetWhileRunning{"not seen"};
    // The login mode's first state entry removes every window: this one comes after it.
    int frames = 0;
    CLoginMode::s_onFrame = [&](CLoginMode&) {
        if (++frames == 1) {
            // The window manager takes over the window. The client's shutdown removes it, and that
            // is when StoreInfo is called.
            g_windowMgr.AddWindow(new StoringWindow(&s_windows->m_calls));
            unsetWhileRunning = UnsetClientHooks();
        }
        // The close comes two frames after the window was added, so the client has run on with it
        // before shutdown begins.
        if (frames == 3)
            g_mainWnd->InjectClose();
    };
    EXPECT_EQ(WinMain("pc"), 0);
    EXPECT_EQ(unsetWhileRunning, std::vector<std::string>{}) << "hooks the start-up left unset";
    // This bare folder has no common sprites for the login mode to preload.
    std::erase_if(boxes,
                  [](const std::string& b) { return b.find("Cannot find File : ") != std::string::npos; });
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(CSoundMgr::GetInstance(), nullptr);
    EXPECT_FALSE(plat::audio::Music().open);
    EXPECT_EQ(CLoginMode::s_created, 1);
    EXPECT_EQ(g_mainWnd, nullptr);
    // A second crash handler is refused while one is installed, so a successful install here
    // proves that WinMain removed its own.
    EXPECT_TRUE(InstallCrashHandler(nullptr)) << "the crash handler was removed";
    EXPECT_TRUE(g_pcStart);
    for (const char* folder : {"savedata", "memo", "Replay", "Navigationdata"})
        EXPECT_TRUE(plat::fs::IsDirectory(folder)) << folder;
    plat::Registry user;
    ASSERT_TRUE(user.Open(plat::Registry::CurrentUser, "Software\\Quorvix\\VelmeriaOnline"));
    std::string path;
    EXPECT_TRUE(user.QueryString("VelPath", path));
    EXPECT_EQ(s_windows->m_calls,
              (std::vector<std::string>{"LoadUIRectInfo", "FreeBackground", "StoreInfo", "SaveUIRectInfo"}))
        << "every window is removed, storing its layout, before the layouts are saved";
    // The options are saved at shutdown: the scripts' switches, then the client's option lines.
    std::vector<uint8_t> saved;
    ASSERT_TRUE(plat::fs::ReadFile("SaveData\\OptionInfo.lua", saved));
    const std::string options(saved.begin(), saved.end());
    EXPECT_EQ(options.rfind("-- saved options", 0), 0u) << options;
    // The file must hold more than its heading line, or no option was written at all.
    EXPECT_GT(options.size(), std::string("-- saved options\r\n").size()) << options;
}

TEST_F(StartupOrder, TheAgeRatingMarksStartFromTheServicesOffsets) {
    WriteSetupSettings();
    // Neither start value can be a right answer, so a run in which the hook is never called fails.
    // The offset is noted during the frame because that is when the login mode uses it.
    int service = -1, leftY = 99;
    CLoginMode::s_onFrame = [&](CLoginMode&) {
        service = g_serviceType;
        leftY = g_windowMgr.m_loginRating.m_leftY;
        g_mainWnd->InjectClose();
    };
    EXPECT_EQ(WinMain("pc"), 0);
    ASSERT_EQ(service, 0) << "the home service";
    EXPECT_EQ(leftY, -25) << "the left block starts 25 px higher on the home service";
}

// The movie has two frames. By the time of the login mode's first frame both must have been shown
// and BINKMODE written, so the hook looks at the registry and at the frame count.
TEST_F(StartupOrder, TheOpeningMovieIsCheckedBeforeTheLoginMode) {
    WriteSetupSettings();
    // The file is an AVI under the name the client looks for. Without ffmpeg to make it the test
    // is skipped, not failed.
    if (!vel::test::RunFfmpeg("-f lavfi -i color=c=blue:size=32x32:rate=10 -frames:v 2 -c:v mpeg4 -q:v 2 "
                              "-f avi openning.bik"))
        VEL_SKIP_WITHOUT_TOOL("ffmpeg");
    bool checkedFirst = false;
    uint64_t shownBeforeLogin = 0;
    CLoginMode::s_onFrame = [&](CLoginMode&) {
        plat::Registry key;
        uint32_t seen = 99;
        checkedFirst = key.Open(plat::Registry::LocalMachine, g_setupKey) &&
                       key.QueryDword("BINKMODE", seen) && seen == 0;
        // The login mode's first frame is shown just before this.
        shownBeforeLogin = g_mainWnd->FrameCount() - 1;
        g_mainWnd->InjectClose();
    };
    EXPECT_EQ(WinMain("pc"), 0);
    EXPECT_TRUE(checkedFirst) << "the movie ran unseen and wrote BINKMODE 0 before the login mode";
    EXPECT_EQ(shownBeforeLogin, 2u) << "both frames of the movie were shown";
}

// The command line word Replay alone changes the sub-state in which the login mode starts; the
// hook notes it and closes the window.
TEST_F(StartupOrder, ReplaySkipsSocketsAndStartsInReplayState) {
    WriteSetupSettings();
    int firstState = -1;
    CLoginMode::s_onFrame = [&](CLoginMode& m) {
        firstState = m.m_subState;
        g_mainWnd->InjectClose();
    };
    EXPECT_EQ(WinMain("Replay"), 0);
    EXPECT_EQ(firstState, 29);
}

// Four starts fail at later and later points. The crash handler and the sound give exit code 0,
// the graphics device and the singletons give 1. An early stop leaves behind what was already
// made, so the test itself has to release it before the next start.
TEST_F(StartupOrder, EarlyFailuresGiveTheirExitCodes) {
    WriteSetupSettings();
    ASSERT_TRUE(InstallCrashHandler(nullptr)); // a second handler cannot be installed
    EXPECT_EQ(WinMain(""), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"Error|minidump install fail"});
    // This handler is the test's own. Left installed, it would stop the next start at the same
    // box.
    RemoveCrashHandler();

    boxes.clear();
    ResetGlobals();
    plat::audio::NullConfig noDevice;
    noDevice.refuseDriver = true;
    plat::audio::UseNullOutput(noDevice);
    EXPECT_EQ(WinMain(""), 0);
    // The working output is put back, or the starts below would not get past the sound.
    plat::audio::UseNullOutput({});
    EXPECT_EQ(boxes, std::vector<std::string>{"Error|Audio System Init Failed"});
    RemoveCrashHandler(); // early stops release nothing

    boxes.clear();
    ResetGlobals();
    {
        // A device the machine does not have.
        plat::Registry key;
        key.Create(plat::Registry::LocalMachine, "Software\\Quorvix Soft\\Velmeria");
        const uint8_t unknown[16] = {0xEE, 1, 2, 3};
        key.SetBinary("GUIDDEVICE", unknown, 16);
    }
    EXPECT_EQ(WinMain(""), 1);
    EXPECT_EQ(boxes, std::vector<std::string>{"Error|Cannot init d3d OR qpk file has problem."});
    {
        // The unknown device is overwritten, or the next start would stop at the same box again.
        plat::Registry key;
        key.Create(plat::Registry::LocalMachine, "Software\\Quorvix Soft\\Velmeria");
        const uint8_t none[16] = {};
        key.SetBinary("GUIDDEVICE", none, 16);
    }
    // This start got as far as the window and the sound before it failed, so both have to go along
    // with the crash handler.
    CloseMainWindow();
    RemoveCrashHandler();
    CSoundMgr::DestroyInstance();

    boxes.clear();
    ResetGlobals();
    // A second manager is refused.
    ASSERT_TRUE(CCooltimerMgr::CreateInstance());
    EXPECT_EQ(WinMain(""), 1);
    EXPECT_EQ(boxes, std::vector<std::string>{"ERROR|CCooltimerMgr::CreateInstance()"});
}

TEST_F(StartupOrder, MissingSetupWithoutSetupProgramEndsStartup) {
    // No settings and no velmeria-setup in the folder or beside the test program.
    EXPECT_FALSE(EnsureDeviceSettings());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("velmeria-setup"), std::string::npos);
}

TEST_F(StartupOrder, SetupProgramIsRunAndWaitedFor) {
    // A stand-in setup program in the client folder that writes what the real one writes.
    std::string home = plat::Registry::Folder();
    {
        // The script writes the registry's file for the machine settings directly. The backslashes
        // are doubled twice, once for C++ and once for the shell's printf, so that a single one
        // reaches the file. The block closes the stream, and so completes the file, before it is
        // run.
        std::ofstream f("velmeria-setup");
        f << "#!/bin/sh\nmkdir -p '" << home << "'\nprintf '; Velmeria settings store\\n"
          << "[Software\\\\Quorvix Soft\\\\RenewSetup]\\n[Software\\\\Quorvix Soft\\\\Velmeria]\\n"
          << "\"NUMSAMPLETYPE\"=dword:00000001\\n' > '" << home << "/machine.reg'\n";
    }
    plat::fs::SetReadOnly("velmeria-setup", false);
    ASSERT_EQ(::chmod("velmeria-setup", 0755), 0);
    // True means that the settings were read after the program ended: a call that did not wait
    // would find no file yet, and g_numSampleType would not be the 1 written by the script.
    EXPECT_TRUE(EnsureDeviceSettings());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(g_numSampleType, 1u);
    EXPECT_EQ(g_soundMode, 0u); // missing: its default
}

// With no settings at all the read fails. Once they exist, odd values are brought into shape: 7
// for a switch becomes 1, a name of 60 characters is cut to 39, and a GUID that is not 16 bytes
// long is dropped whole.
TEST_F(StartupOrder, DeviceSettingsAndTheirDefaults) {
    EXPECT_FALSE(ReadDeviceSettings());
    WriteSetupSettings();
    {
        plat::Registry key;
        key.Create(plat::Registry::LocalMachine, "Software\\Quorvix Soft\\Velmeria");
        key.SetDword("ISVOODOO", 1);
        key.SetDword("SHOWTIPSATSTARTUP", 7);
        key.SetString("DEVICENAME", std::string(60, 'd'));
        const uint8_t g[16] = {9, 9};
        key.SetBinary("GUIDDEVICE", g, 16);
        // These 3 bytes begin with 9, so the 0 expected in g_guidDriver[0] shows that not even a
        // part of them was copied.
        key.SetBinary("GUIDDRIVER", g, 3); // wrong size: taken as none
    }
    ASSERT_TRUE(ReadDeviceSettings());
    EXPECT_EQ(g_isVoodoo, 1u);
    // One setting, ISVOODOO, feeds both variables.
    EXPECT_EQ(g_isVoodooForModels, 1u);
    EXPECT_EQ(g_showTipsAtStartup, 1u);
    EXPECT_EQ(g_deviceName, std::string(39, 'd'));
    EXPECT_EQ(g_guidDevice[0], 9);
    EXPECT_EQ(g_guidDriver[0], 0);
    EXPECT_EQ(g_numSampleType, 2u);
    EXPECT_EQ(g_trilinearFilter, 0u);
}

using SelfUpdate = AppTest;

// Cancel leaves both files alone and returns false, so the start goes on with the old launcher and
// the waiting update is found again at the next one.
TEST_F(SelfUpdate, DecliningLeavesTheUpdateForNextTime) {
    std::ofstream("velmeria-launcher") << "old";
    std::ofstream("velmeria-launcher.new") << "new";
    boxAnswer = plat::IDCANCEL;
    EXPECT_FALSE(ApplySelfUpdate("velmeria-launcher", "velmeria-launcher.new"));
    EXPECT_EQ(boxes, std::vector<std::string>{"Alert|velmeria-launcher is changed. Press ok to restart"});
    EXPECT_TRUE(plat::fs::Exists("velmeria-launcher.new"));
}

TEST_F(SelfUpdate, AcceptingReplacesTheLauncherAndEnds) {
    {
        std::ofstream f("velmeria-launcher.new");
        // The new launcher is a script that ends at once, should it be started. Its first
        // character also tells it apart from the old file in the last check.
        f << "#!/bin/true\n";
    }
    ASSERT_EQ(::chmod("velmeria-launcher.new", 0755), 0);
    std::ofstream("velmeria-launcher") << "old";
    // The old launcher is made read-only to show that this does not stop the replacement.
    plat::fs::SetReadOnly("velmeria-launcher", true);
    // Service 12 selects the Portuguese text; the declined update above showed the English one.
    g_serviceType = 12;
    EXPECT_TRUE(ApplySelfUpdate("velmeria-launcher", "velmeria-launcher.new"));
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "Alert|velmeria-launcher foi modificada. Clique em Ok para continuar."});
    EXPECT_FALSE(plat::fs::Exists("velmeria-launcher.new"));
    std::vector<uint8_t> content;
    ASSERT_TRUE(plat::fs::ReadFile("velmeria-launcher", content));
    EXPECT_EQ(content[0], '#');
}

TEST_F(SelfUpdate, NoUpdateNoQuestion) {
    EXPECT_FALSE(ApplySelfUpdate("velmeria-launcher", "velmeria-launcher.new"));
    EXPECT_TRUE(boxes.empty());
}

// AI becomes AI_backup and AI_patch becomes AI. An AI_backup from an earlier swap has to make way
// first and goes to the trash instead of being deleted.
TEST_F(SelfUpdate, ScriptFoldersSwapOnlyWhenBothExist) {
    plat::fs::CreateDirectory("AI_patch");
    SwapAIFolders();
    EXPECT_TRUE(plat::fs::IsDirectory("AI_patch")) << "without AI nothing is touched";
    EXPECT_FALSE(plat::fs::IsDirectory("AI"));

    plat::fs::CreateDirectory("AI");
    std::ofstream("AI/old.lua") << "old";
    std::ofstream("AI_patch/new.lua") << "new";
    ::setenv("XDG_DATA_HOME", (m_dir / "trash-home").c_str(), 1);
    // XDG_DATA_HOME decides where the trash lies. It points into the test's folder here, so the
    // old backup does not land in the user's own trash and can be looked for below.
    plat::fs::CreateDirectory("AI_backup");
    SwapAIFolders();
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(plat::fs::Exists("AI/new.lua"));
    EXPECT_TRUE(plat::fs::Exists("AI_backup/old.lua"));
    EXPECT_FALSE(plat::fs::IsDirectory("AI_patch"));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "trash-home/Trash/files/AI_backup"))
        << "the old backup can be restored";
}

// g_restartAtExit is read only after the loop has ended: the hook sets it and closes the window in
// the same frame, and the page is opened on the way out.
TEST_F(StartupOrder, RestartAtExitOpensTheLauncherPage) {
    WriteSetupSettings();
    CLoginMode::s_onFrame = [](CLoginMode&) {
        g_restartAtExit = true;
        g_mainWnd->InjectClose();
    };
    EXPECT_EQ(WinMain(""), 0);
    EXPECT_EQ(pages.size(), 1u) << "the launcher page of the message table";
}

// Init reads the tables from the client folder, and the checks take a sample from each: item
// information, tips, party booking regions and the world view.
TEST_F(StartupOrder, GameStateInitLoadsTheDataTablesOfTheClientFolder) {
    g_gameState.Init();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_NE(g_itemInfoMgr, nullptr);
    EXPECT_EQ(g_itemInfoMgr->GetEffectId(4001), 7);
    EXPECT_STREQ(FindItemDesc(501).identifiedName, "Healing Draught")
        << "the item information fills the item table";
    EXPECT_EQ(FindItemDesc(1201).equipLocation, 2);
    ASSERT_NE(g_tipBoxMgr, nullptr);
    EXPECT_EQ(g_tipBoxMgr->GetTip(1)->pages.at(0),
              "Click on the ground to walk there.\nThe dotted line shows the way.");
    EXPECT_EQ(g_tipBoxMgr->GetTip(1)->effects.size(), 3u) << "a blinking icon, a moving icon, a dotted line";
    EXPECT_EQ(g_partyState.m_partyBookingData.m_regionNames, (std::vector<std::string>{"Velmor", "Ashgrove"}));
    ASSERT_EQ(g_worldViewData.m_worlds.size(), 1u);
    EXPECT_EQ(g_worldViewData.m_worlds[0]->areas.size(), 5u) << "four monster areas and a dungeon";
    EXPECT_EQ(g_worldViewData.m_boxLineColor, 0x282828u);
    vel::test::ResetGameState();
    EXPECT_EQ(g_itemInfoMgr, nullptr) << "the item information goes with the game state";
    // The names in the item table point into the item information, so they have to be cleared
    // together with it. A name left in place would point to freed memory.
    EXPECT_EQ(FindItemDesc(501).identifiedName, nullptr) << "and so do the descriptions pointing into it";
    EXPECT_EQ(g_tipBoxMgr, nullptr);
}

// Two files are missing and each gives a pair of boxes, the reason and then the general line. The
// order shows that the tips are still loaded after the item information has failed.
TEST_F(StartupOrder, GameStateInitReportsMissingDataAndGoesOn) {
    std::filesystem::remove("System/iteminfo_true.lub");
    std::filesystem::remove("System/tipbox.lua");
    g_gameState.Init();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].rfind("CItemInfoMgr|", 0), 0u) << boxes[0];
    EXPECT_EQ(boxes[1], "Error|ItemInfo file Init");
    EXPECT_EQ(boxes[2].rfind("TipBox|", 0), 0u) << boxes[2];
    EXPECT_EQ(boxes[3], "Error|TipBox file Init");
    // The manager exists even without its file, so code that asks it for a tip still has an object
    // to ask.
    EXPECT_NE(g_tipBoxMgr, nullptr);
}
