/*
 * Takes the client from its command line to its exit code. VelMain answers help, usage errors and
 * the timedemo's options, then hands the remaining words as one line to WinMain. WinMain parses
 * them into the globals below, reads the client's settings, and brings up sound, window, device,
 * singletons and network in that order, as later steps use earlier ones. It then runs either the
 * timedemo or the mode loop, and Shutdown takes everything down. The start-up globals are shared
 * by all these steps, so they must be set before the step that reads them.
 */
#include "app/WinMain.h"

#include <algorithm>
#include <cstring>

#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "Contents/AccountLinkedUserData/AccountLinkedUserDataMgr.h"
#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "Contents/TimeScheduler/TimeScheduler.h"
#include "Contents/Twitter/TwitterDataMgr.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "app/AsyncWorkMgr.h"
#include "app/CURLMgr.h"
#include "app/ClientInfo.h"
#include "app/CrashReport.h"
#include "app/ClientHooks.h"
#include "app/DeviceSettings.h"
#include "app/MainWnd.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/OpeningMovie.h"
#include "app/SoundMgr.h"
#include "base/MessageMgr.h"
#include "data/tables/ChampionMonsterMgr.h"
#include "data/tables/ClanInfoMgr.h"
#include "data/tables/MapPropertyMgr.h"
#include "data/tables/MsgString.h"
#include "data/tables/TownInfoMgr.h"
#include "effect/EffectMemoryMgr.h"
#include "effect/EffectMgr.h"
#include "file/FileMgr.h"
#include "mode/game/FrameTicks.h"
#include "net/Connection.h"
#include "net/PacketIdGenerator.h"
#include "platform/audio/Audio.h"
#include "platform/fs/Fs.h"
#include "platform/process/Crash.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "replay/ReplayMgr.h"
#include "replay/ReplayRecording.h"
#include "res/GrannyAnimCache.h"
#include "res/ResMgr.h"
#include "res/UIResourceMgr.h"
#include "state/GameState.h"
#include "ui/controls/SkinMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/mail/ZizozSystemMgr.h"
#include "ui/windows/quest/RoulletteMgr.h"
#include "ui/windows/shop/CooltimerMgr.h"
#include "ui/windows/worldmap/WorldMapNodes.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

bool g_isReplay = false;
std::string g_edition;
bool g_launcherLogin = false;
std::string g_launcherToken;
std::string g_launcherAccount;
bool g_pcStart = false;
bool g_accountFileGiven = false;
unsigned g_timerPeriod = 0;
// When set by the time of Shutdown, the launcher's page is opened as the last act.
bool g_restartAtExit = false;
int g_loginStartState = 0;
STimedemoOptions g_timedemo;

namespace {
/// Our setup program, in place of the original's "Setup.exe".
const char* const kSetupProgram = "velmeria-setup";
/// The developer edition's launcher pages (main server; every other server).
const char* const kDevLauncherPageMain = "https://dev.velmeria.example/launcher";
const char* const kDevLauncherPageOther = "https://dev.velmeria.example/launcher-test";

// The longest token, account, edition and file name taken, in bytes. The first three are cut to
// their limit; a longer file name is refused.
constexpr size_t kTokenMax = 499, kAccountMax = 23, kEditionMax = 23, kConfigNameMax = 14;

std::string Cut(std::string s, size_t max) {
    if (s.size() > max)
        s.resize(max);
    return s;
}

std::string Folder(const std::string& path) {
    size_t p = path.rfind('/');
    // "a/b/c" gives "a/b" and a bare name gives ".". For "/c" the result is empty, which still
    // works because callers add the "/" themselves.
    return p == std::string::npos ? std::string(".") : path.substr(0, p);
}

/// Splits a command line at blanks; double quotes group words.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    // any records that a quote was seen, so that "" counts as an empty word. The line a "b c" ""
    // gives three words: a, b c and an empty one. A quote that is never closed runs to the end of
    // the line.
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any || !cur.empty())
                words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
        }
    }
    // The last word has no blank after it to push it.
    if (any || !cur.empty())
        words.push_back(cur);
    return words;
}
} // namespace

// Puts each start-up global back to its initial value. ParseCommandLine sets flags but never
// clears them, so a second start in the same process needs this first; a new start-up global
// belongs here too.
void ResetStartupState() {
    g_isReplay = false;
    g_edition.clear();
    g_launcherLogin = false;
    g_launcherToken.clear();
    g_launcherAccount.clear();
    g_pcStart = false;
    g_accountFileGiven = false;
    g_timerPeriod = 0;
    g_restartAtExit = false;
    g_loginStartState = 0;
    g_timedemo = STimedemoOptions{};
}

CommandLine ParseCommandLine(const std::string& line) {
    CommandLine out;
    if (line.find("Replay") != std::string::npos) {
        g_isReplay = true;
    }
    // Replay is settled first because it switches off the launcher login below.
    if (g_isReplay)
        CReplayMgr::GetInstance()->SetState(1);
    if (line.find("4xk6") != std::string::npos)
        g_edition = "Dev";
    size_t t = line.find("-t:");
    if (!g_isReplay && t != std::string::npos) {
        // "-t:" token, blank, account, blank, one character, blank, edition word to the end.
        size_t tokenStart = t + 3;
        size_t blank1 = line.find(' ', tokenStart);
        size_t blank2 = blank1 == std::string::npos ? std::string::npos : line.find(' ', blank1 + 1);
        if (blank2 != std::string::npos) {
            g_launcherLogin = true;
            g_launcherToken = Cut(line.substr(tokenStart, blank1 - tokenStart), kTokenMax);
            g_launcherAccount = Cut(line.substr(blank1 + 1, blank2 - blank1 - 1), kAccountMax);
            // For "-t:abc joe 0 Dev" the blanks are at 6 and 10, so the edition starts at 13 and
            // is "Dev". The limit to the line's size matters when the line ends at the second
            // blank: substr throws for a start beyond the end.
            size_t editionStart = std::min(line.size(), blank2 + 1 + 2);
            g_edition = Cut(line.substr(editionStart), kEditionMax);
        }
        // Without its second blank the call is not a launcher call: nothing of it is taken.
    }
    if (line.find("pc") != std::string::npos)
        g_pcStart = true;
    size_t a = line.find("/account:");
    if (a != std::string::npos) {
        // 9 is the length of "/account:". The name ends at the next blank or tab, and an empty
        // name leaves the default file in place.
        size_t start = a + 9;
        size_t end = line.find_first_of(" \t", start);
        std::string name = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (name.size() > kConfigNameMax) {
            out.accountNameTooLong = true; // refused: the default file is read instead
        } else if (!name.empty()) {
            out.configFile = name;
            g_accountFileGiven = true;
        }
    }
    return out;
}

// Gives the login mode's first state for a service and server. The server counts only for service
// 6 and for services not listed: service 6 with server 5 gives 2, service 7 with server 3 gives 0.
// WinMain replaces the result with 29 for a replay.
int ChooseLoginStartState(int service, int server) {
    switch (service) {
    case 0:
        return 0;
    case 4:
    case 8:
    case 9:
    case 12:
        return 1;
    case 6:
        return server == 0 ? 1 : server == 5 ? 2 : 0;
    case 2:
    case 3:
    case 19:
        return 2;
    default:
        return server == 0 || server == 5 ? 2 : 0;
    }
}

// Creates the managers one by one and stops at the first failure. The pair then holds false and
// the name of the failed step, which WinMain shows before it ends.
std::pair<bool, std::string> CreateSingletons() {
    auto fail = [](const char* name) {
        return std::make_pair(false, std::string(name) + "::CreateInstance()");
    };
    if (!CReassemblyPacketMgr::CreateInstance())
        return fail("CReassemblyPacketMgr");
    if (!CEffectMgr::CreateInstance())
        return fail("CEffectMgr");
    if (!CEffectMemoryMgr::CreateInstance())
        return fail("CEffectMemoryMgr");
    if (!CEntryQueueMgr::CreateInstance())
        return fail("CEntryQueueMgr");
    if (!CTimeScheduler::CreateInstance())
        return fail("CTimeScheduler");
    if (!CUIResourceMgr::CreateInstance())
        return fail("CUIResourceMgr");
    CTownInfoMgr::CreateInstance();
    // A table that does not load is reported and start-up goes on, unlike a manager that cannot be
    // created. The champion monster table is treated the same way.
    if (!CTownInfoMgr::Load())
        plat::MessageBox("Error", "TownInfo file Init", plat::MB_OK);
    if (!CCooltimerMgr::CreateInstance())
        return fail("CCooltimerMgr");
    if (!CRenewQuestMgr::CreateInstance())
        return fail("CRenewQuestMgr");
    CRenewQuestMgr::LoadLua();
    if (!CClanInfoMgr::CreateInstance())
        return fail("CClanInfoMgr");
    CChampionMonsterMgr::CreateInstance();
    if (!CChampionMonsterMgr::Load())
        plat::MessageBox("Error", "ChampionMonster file Init", plat::MB_OK);
    if (!CMapPropertyMgr::CreateInstance())
        return fail("CMapPropertyMgr");
    g_mapState.LoadMapInfoTable();
    if (!CZizozSystemMgr::CreateInstance())
        return fail("CZizozSystemMgr");
    if (!CRoulletteMgr::CreateInstance())
        return fail("CRoulletteMgr");
    if (!CCURLMgr::CreateInstance())
        return fail("CCURLMgr");
    if (!CAccountLinkedUserDataMgr::CreateInstance())
        return fail("CAccountLinkedUserDataMgr");
    if (!CTwitterDataMgr::CreateInstance())
        return fail("CTwitterDataMgr");
    if (!NMessageMgr::CreateInstance())
        return fail("NMessageMgr");
    if (!CAsyncWorkMgr::CreateInstance(2))
        return fail("CAsyncWorkMgr");
    // Must follow the creation directly above, as the instance is used here without a test.
    if (!InstanceCAsyncWorkMgr()->Start())
        return {false, "InstanceCAsyncWorkMgr()->Start()"};
    if (!CWhisperBlockMgr::CreateInstance())
        return fail("CWhisperBlockMgr");
    return {true, "good"};
}

void DestroySingletons() {
    // A recording left running gets its final header before anything it reads goes away.
    EndReplayAtExit(*CReplayMgr::GetInstance());
    // The instance is null when start-up never got as far as creating it.
    if (CAsyncWorkMgr* work = InstanceCAsyncWorkMgr()) {
        // Gives account data saves still under way time to finish. It leaves as soon as none is in
        // flight, and after 30 passes at the latest, which is about 3 seconds of sleep.
        for (int pass = 0; pass < 30; ++pass) {
            work->ProcessResponses(1000);
            CAccountLinkedUserDataMgr* data = CAccountLinkedUserDataMgr::GetInstance();
            if (!data || data->GetSavesInFlight() == 0)
                break;
            plat::SleepMs(100);
        }
        // Stopped before the managers go.
        work->Stop();
    }
    // The managers go nearly in the reverse order of their creation; only the account data manager
    // and the one after it in CreateSingletons are the other way round. Keep CreateSingletons and
    // this list in step when adding one.
    CWhisperBlockMgr::DestroyInstance();
    CAsyncWorkMgr::DestroyInstance();
    NMessageMgr::DestroyInstance();
    CAccountLinkedUserDataMgr::DestroyInstance();
    CTwitterDataMgr::DestroyInstance();
    CCURLMgr::DestroyInstance();
    CRoulletteMgr::DestroyInstance();
    CZizozSystemMgr::DestroyInstance();
    CMapPropertyMgr::DestroyInstance();
    CChampionMonsterMgr::DestroyInstance();
    CClanInfoMgr::DestroyInstance();
    CRenewQuestMgr::DestroyInstance();
    CCooltimerMgr::DestroyInstance();
    CTownInfoMgr::DestroyInstance();
    CUIResourceMgr::DestroyInstance();
    CTimeScheduler::DestroyInstance();
    CEntryQueueMgr::DestroyInstance();
    // On the way through Shutdown both effect managers have already been destroyed, so these two
    // calls come second there.
    CEffectMemoryMgr::DestroyInstance();
    CEffectMgr::DestroyInstance();
    CReassemblyPacketMgr::DestroyInstance();
}

void SwapAIFolders() {
    // Both folders must be there: without a patch there is nothing to do, and without "AI" there
    // is nothing to back up.
    if (!plat::fs::IsDirectory("AI_patch") || !plat::fs::IsDirectory("AI"))
        return;
    // Frees the name for the rename below. Just one backup is kept; the one before it goes to the
    // trash.
    if (plat::fs::Exists("AI_backup"))
        plat::MoveToTrash(plat::fs::Resolve("AI_backup"));
    // This rename has to come first, as it frees the name "AI" for the patched folder.
    plat::fs::Rename("AI", "AI_backup");
    plat::fs::Rename("AI_patch", "AI");
}

// Puts a downloaded launcher in place of the old one and starts it. True means the new launcher
// has been started and WinMain must end at once; false lets the client start as usual.
bool ApplySelfUpdate(const std::string& launcherName, const std::string& updateName) {
    // Done on every start, whether or not there is a new launcher.
    SwapAIFolders();
    if (updateName.empty() || !plat::fs::Exists(updateName))
        return false;
    char text[256];
    const char* format = g_serviceType == 12 ? "%s foi modificada. Clique em Ok para continuar."
                                             : "%s is changed. Press ok to restart";
    std::snprintf(text, sizeof text, format, launcherName.c_str());
    // Any answer but OK leaves the update file where it is, so the question comes again at the
    // next start.
    if (plat::MessageBox("Alert", text, unsigned(plat::MB_OKCANCEL) | plat::MB_ICONINFORMATION) != plat::IDOK)
        return false;
    plat::fs::SetReadOnly(launcherName, false);
    // The old launcher is removed so that its name is free for the rename.
    plat::fs::Remove(launcherName);
    if (!plat::fs::Rename(updateName, launcherName))
        return false;
    StartProgram(launcherName);
    return true;
}

plat::Process StartProgram(const std::string& commandLine) {
    // The first word is the program and the others its arguments, so a path with blanks has to be
    // in double quotes.
    std::vector<std::string> words = SplitWords(commandLine);
    if (words.empty())
        return {};
    std::string program = plat::fs::Resolve(words[0]);
    // A bare name is tied to the current folder and not left to a search for programs.
    if (program.find('/') == std::string::npos)
        program = "./" + program;
    words.erase(words.begin());
    return plat::StartProcess(program, words);
}

namespace {
/// Our setup program: in the current folder or beside the client program; empty when neither.
std::string SetupProgramPath() {
    // The current folder wins over the program's folder.
    if (plat::fs::Exists(kSetupProgram))
        return plat::fs::Resolve(kSetupProgram);
    // The test for an empty program path is needed because Folder would turn it into ".", the
    // folder already tried above.
    if (std::string beside = Folder(plat::fs::ProgramPath()) + "/" + kSetupProgram;
        !plat::fs::ProgramPath().empty() && plat::fs::Exists(plat::codepage::FromUtf8(beside)))
        return beside;
    return {};
}
} // namespace

void CloseRunningSetupProgram() {
    // Only the client folder's own copy: the copy beside the program is the build's or the
    // installation's tool, which other clients and scripts run with their own folders.
    const std::vector<int> running =
        plat::fs::Exists(kSetupProgram) ? plat::FindProcessesOf(plat::fs::Resolve(kSetupProgram)) : std::vector<int>();
    // Usually nothing is running, and then no message is shown.
    if (running.empty())
        return;
    // Both write the display and sound settings: the setup program gives way.
    ErrorMsg(GetMsgString(3194));
    // The processes are asked to end; nothing here waits until they have.
    for (int pid : running)
        plat::AskProcessToEnd(pid);
}

bool EnsureDeviceSettings() {
    bool ranSetup = false;
    // The settings are read at most twice: once as found, and once more after the setup program
    // has run. If the second reading fails too, ranSetup ends the loop with an error.
    while (!ReadDeviceSettings()) {
        std::string setup = SetupProgramPath();
        // The original waited here for ever; a setup that is missing or writes nothing ends start-up.
        if (setup.empty() || ranSetup) {
            plat::MessageBox("Error",
                             setup.empty()
                                 ? "The display settings are missing and velmeria-setup was not found."
                                 : "velmeria-setup did not write the display settings.",
                             unsigned(plat::MB_OK) | plat::MB_ICONERROR);
            return false;
        }
        if (setup.find('/') == std::string::npos)
            setup = "./" + setup;
        plat::Process p = plat::StartProcess(setup, {});
        // The wait is what makes the next reading useful: the settings are written by the time the
        // setup program has ended.
        plat::WaitProcess(p);
        ranSetup = true;
    }
    return true;
}

bool InitDevice() {
    plat::gfx::DisplayMode mode;
    mode.width = g_displayState.m_screenWidth;
    mode.height = g_displayState.m_screenHeight;
    mode.bits = g_displayState.m_screenBitsPerPixel;
    mode.refresh = 0;
    // 7 is 6 with the lowest bit added, so that bit is the difference between full screen and
    // window.
    unsigned flags = g_displayState.m_isFullScreen ? 7 : 6;
    // The setup program writes zero identifiers for the default driver and device.
    const plat::gfx::Guid none{};
    plat::gfx::Guid driver, device;
    std::memcpy(driver.bytes, g_guidDriver, 16);
    std::memcpy(device.bytes, g_guidDevice, 16);
    if (device == none)
        device = plat::gfx::SoftwareDeviceGuid();
    // Init gives 0 on success. A null driver pointer stands for the default driver.
    if (g_3dDevice.Init(g_mainWnd, driver == none ? nullptr : &driver, &device, &mode, flags) != 0) {
        ErrorMsg("Cannot init d3d OR qpk file has problem.", plat::MB_OK);
        return false;
    }
    // The software device draws in bands of rows on every processor the client may run on but
    // one, which the game's own threads (sound, loading, the network) keep.
    g_3dDevice.GetD3DDevice()->SetRasterThreads(std::max(1, plat::UsableCores() - 1));
    return true;
}

namespace {
// Takes the client down in an order that the steps depend on: connection, windows, saved settings,
// effects, resources, device, main window, then the managers. WinMain calls it once the timedemo
// or the mode loop has returned.
void Shutdown() {
    g_windowMgr.FreeBackground();
    CVelConnection::GetInstance().Disconnect();
    CleanupWinsock();
    g_windowMgr.RemoveAllWindows();
    // A browser's destructor may turn the mouse lock option back on and give the main window the
    // focus, so browsers go before the options are saved and before the window is closed.
    g_windowMgr.DestroyAllWebBrowsers();
    // A timedemo leaves the user's window layout and options as it found them, so the next run
    // starts from the same ones.
    if (g_timedemo.file.empty()) {
        g_windowMgr.SaveUIRectInfo();
        g_optionState.SaveOptionInfo();
    }
    g_skinMgr.RemoveUnpackFolder();
    // Pooled particles and live effects hold locks on sprites: they go before the resources they
    // lock, or their unlock would reach freed memory.
    CEffectMemoryMgr::DestroyInstance();
    CEffectMgr::DestroyInstance();
    InstanceCResMgr().UnloadAll();
    g_grannyAnimCache.Clear();
    g_texMgr.DestroyAll();
    g_3dDevice.DestroyRenderer(g_renderer);
    // The device goes after the textures and the renderer made with it, and before the window it
    // was set up on.
    g_3dDevice.Release();
    CloseMainWindow();
    DestroySingletons();
    CSoundMgr::DestroyInstance();
    g_timerPeriod = 0;
    RemoveCrashHandler();
    // Settings a component changed without closing its key are not lost.
    plat::Registry::FlushAll();
    if (g_restartAtExit) {
        std::string page;
        // A developer edition opens one of two fixed pages, chosen by the server; the others take
        // the page from the message table.
        if (g_edition.find("Dev") != std::string::npos)
            page = g_serverType == 0 ? kDevLauncherPageMain : kDevLauncherPageOther;
        else
            page = GetMsgString(3445);
        plat::OpenUrl(page);
    }
}
} // namespace

// Runs the whole client and gives its exit code. The order of the start-up steps is part of the
// logic, so a step should not be moved without looking at what it reads.
int WinMain(const char* commandLine) {
    if (!InstallCrashHandler(nullptr)) {
        ErrorMsg("minidump install fail", plat::MB_OK);
        return 0;
    }
    // What the record's construction loaded before the program's own code ran: the client folder is
    // the working folder only from here on.
    g_gameState.CreateFeatureMgrs();
    CommandLine cl = ParseCommandLine(commandLine ? commandLine : "");
    if (cl.accountNameTooLong)
        ErrorMsg(
            "The file name after /account: is longer than 14 characters; clientinfo.xml is read instead.",
            plat::MB_OK);
    // The archive is opened before the first data file is read, so that files inside it can be
    // found.
    g_fileMgr.AddPak("data.qpk");
    ReadClientInfo(cl.configFile.c_str());
    if (ApplySelfUpdate(g_launcherName, g_launcherUpdateName))
        return 0;
    g_gameState.PreInit();
    // InitDevice takes its size, colour depth and full-screen flag from these settings, so they
    // must be complete before the window and the device are made.
    if (!EnsureDeviceSettings())
        return 1;
    if (!plat::fs::IsDirectory("savedata"))
        plat::fs::CreateDirectory("savedata");
    // Single precision is what SSE arithmetic gives the main thread already; the timer has 1 ms.
    g_timerPeriod = 1;
    ResetFrameTicks();
    if (!CSoundMgr::CreateInstance()) {
        ErrorMsg("Audio System Init Failed", plat::MB_OK);
        return 0;
    }
    InstallClientHooks();
    InstallWorldMapLuaFunctions();
    if (!g_gameState.Init())
        return 0;
    InstanceCResMgr().ReadNameTable();
    // The timedemo draws as fast as it can with nothing on a display.
    if (!g_timedemo.file.empty())
        plat::SetHeadless(true);
    if (!CreateMainWindow())
        return 1;
    if (!InitDevice())
        return 1;
    g_mouse.Init();
    // step holds the name of the failed step, or "good" when all went well.
    auto [ok, step] = CreateSingletons();
    if (!ok) {
        plat::MessageBox("ERROR", step, plat::MB_OK);
        return 1;
    }
    g_renderer = g_3dDevice.CreateRenderer();
    // A replay takes its packets from a file, so it starts without sockets; the timedemo counts as
    // a replay too.
    if (!g_isReplay && !InitWinsock())
        return 1;
    SetFrameRate(60);
    g_mainWnd->SetFocus();
    if (g_3dDevice.IsFullScreen())
        g_mainWnd->ShowCursor(false);
    // Needs the renderer created above, since the picture's size comes from it.
    g_windowMgr.SetScreenSize(g_renderer->GetWidth(), g_renderer->GetHeight());
    // The age-rating marks start from the service's own offsets.
    g_windowMgr.m_loginRating.Reset(g_serviceType);
    RegisterWindowClasses();
    // Failed resource loads are told in the chat window from now on (before, the debug log has
    // them: the start-up's own would wait for the chat window otherwise).
    InstallResourceErrorLines();
    // The counterpart of SaveUIRectInfo in Shutdown.
    g_windowMgr.LoadUIRectInfo();
    g_grannyAnimCache.Load("model\\3dmob\\guildflag90_1.gr2", 5, 0);
    g_skinMgr.ScanSkins();
    InitAngleTables();
    g_loginStartState = ChooseLoginStartState(g_serviceType, g_serverType);
    if (!plat::fs::IsDirectory("memo"))
        plat::fs::CreateDirectory("memo");
    // Comes after the choice by service, which it overrules.
    if (g_isReplay)
        g_loginStartState = 29;
    if (!plat::fs::IsDirectory("Replay"))
        plat::fs::CreateDirectory("Replay");
    if (!plat::fs::IsDirectory("Navigationdata"))
        plat::fs::CreateDirectory("Navigationdata");
    // Stays 0 for a normal run; a failed timedemo makes it 1, so a script can tell.
    int exitCode = 0;
    if (!g_timedemo.file.empty()) {
        const STimedemoResult result = PlayTimedemo(g_timedemo);
        // A good report goes to stdout and a failed one to stderr, which keeps a captured stdout
        // free of error text.
        std::fputs(FormatTimedemoReport(result).c_str(), result.ok ? stdout : stderr);
        std::fflush(stdout);
        exitCode = result.ok ? 0 : 1;
    } else {
        g_openingMovie.Play(1);
        // Returns when the player leaves the client, and Shutdown follows.
        g_modeMgr.Run(CModeMgr::MODE_LOGIN, "login.rsw");
    }
    Shutdown();
    char line[64];
    std::snprintf(line, sizeof line, "first frame at %u ms", plat::FirstPresentTimeMs());
    plat::DebugOutput(line);
    plat::DebugOutput("shutdown complete");
    return exitCode;
}

namespace {
const char kClientUsage[] =
    "usage: velmeria [/account:FILE] [-t:TOKEN ACCOUNT N EDITION] [Replay] [pc]\n"
    "       velmeria --timedemo FILE [--threads N] [--isa NAME] [--frames N] [--counts]\n"
    "Starts the client in the current folder, a client folder (tools/mkclient writes one).\n"
    "/account:FILE reads FILE instead of clientinfo.xml; -t: is the launcher's login.\n"
    "--timedemo plays the replay FILE headless, one sixtieth of a second per drawn frame, and\n"
    "prints the frame times and each phase's share; --threads gives the drawing threads (1),\n"
    "--isa the span loops (general, sse2, sse41, avx2, avx512, best), --frames a limit;\n"
    "--counts adds the triangles and pixels drawn a frame (and takes time to count them).\n";

// Gives 2, so that a wrong call can be told from a failed run, which gives 1.
int UsageError(const char* what, const char* arg) {
    std::fprintf(stderr, "velmeria: %s %s\n", what, arg);
    std::fputs(kClientUsage, stderr);
    return 2;
}

bool ParseCount(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // The whole text must be a number from 1 to 1000000. "4x" fails because end stops at the x, ""
    // because end never moves, and a number too large for long because strtol gives its greatest
    // value. On failure out is left as it was.
    if (!end || *end != 0 || end == text || v < 1 || v > 1000000)
        return false;
    out = static_cast<int>(v);
    return true;
}
} // namespace

int VelMain(int argc, char** argv) {
    // Started again by the crash handler of a client that failed: show its report, nothing more.
    if (const char* report = plat::crash::ReportToShow())
        return ShowCrashReportFile(report);
    // The client's own words are found anywhere in the line; help, the timedemo's options and a
    // "--" option it does not know are answered here, before the client writes anything into its
    // folder.
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kClientUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--counts") == 0) {
            g_timedemo.counts = true;
            continue;
        }
        const bool timedemoOption =
            std::strcmp(argv[i], "--timedemo") == 0 || std::strcmp(argv[i], "--threads") == 0 ||
            std::strcmp(argv[i], "--isa") == 0 || std::strcmp(argv[i], "--frames") == 0;
        if (timedemoOption) {
            if (i + 1 >= argc)
                return UsageError("a value must follow", argv[i]);
            // The value is taken here, so the option's own name is now at argv[i - 1]: with
            // "--threads 4", i points to the 4.
            const char* value = argv[++i];
            if (std::strcmp(argv[i - 1], "--timedemo") == 0) {
                g_timedemo.file = value;
            } else if (std::strcmp(argv[i - 1], "--isa") == 0) {
                g_timedemo.isa = ParseSpanIsaName(value);
                // -1 is an accepted answer of ParseSpanIsaName; only values below it mean an
                // unknown name.
                if (g_timedemo.isa < -1)
                    return UsageError("unknown instruction set", value);
            } else if (!ParseCount(value, std::strcmp(argv[i - 1], "--threads") == 0
                                              ? g_timedemo.threads
                                              : g_timedemo.maxFrames)) {
                return UsageError("not a count:", value);
            }
            continue;
        }
        // Words with a single dash pass through, as the launcher's "-t:" must reach
        // ParseCommandLine.
        if (std::strncmp(argv[i], "--", 2) == 0)
            return UsageError("unknown option", argv[i]);
        // One blank between words is exactly what the launcher login is split by: "-t:abc", "joe",
        // "0" and "Dev" become "-t:abc joe 0 Dev".
        if (!line.empty())
            line += ' ';
        line += argv[i];
    }
    if (!g_timedemo.file.empty()) {
        // A replay needs no sockets; the timedemo plays no sound.
        line = "Replay";
        plat::audio::UseNullOutput({});
    }
    return WinMain(line.c_str());
}
