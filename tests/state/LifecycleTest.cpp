// The record's start-up: the install folder in the user's settings, the field defaults, the UTC stamp,
// Init in a generated client folder (and without one of its font files), and the clears.
#include "MessageBoxes.h"
#include "StateFixture.h"

#include "3dlib/Font.h"
#include "Contents/Achievement/AchievementMgr.h"
#include "Contents/CheckAttendance/CheckAttendanceMgr.h"
#include "Contents/PetEvolution/PetEvolutionMgr.h"
#include "Contents/PrivateAirplane/PrivateAirplaneMgr.h"
#include "app/ClientInfo.h"
#include "data/tables/ItemInfoMgr.h"
#include "data/tables/TipBoxMgr.h"
#include "mkclient/ClientData.h"
#include "mkclient/FeatureData.h"
#include "mkclient/FontData.h"
#include "data/tables/MsgString.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "state/GameState.h"
#include "ui/windows/system/SystemMenus.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <unistd.h>

namespace fsys = std::filesystem;

namespace {

// Each test runs in a temporary folder of its own that serves as the client folder, with the
// user's settings kept in its "home" subfolder. SetUp changes process-wide state (working
// directory, settings folder, message box handler, server and service type), so whatever a test
// adds to that list needs a matching restore in TearDown.
class Lifecycle : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        m_oldCwd = fsys::current_path();
        // The process id and the test name together keep test processes that run side by side out
        // of each other's folders.
        m_dir =
            fsys::temp_directory_path() / ("velstate" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process id may have left files here, and a stale table or
        // font would change what Init finds.
        fsys::remove_all(m_dir);
        fsys::create_directories(m_dir / "home");
        // From here on relative paths such as "System/Font" or "velmeria-setup" mean this folder,
        // which is why WriteClientFolder and the tests can use them without m_dir.
        fsys::current_path(m_dir);
        plat::Registry::SetFolder((m_dir / "home").string());
        vel::test::CollectMessageBoxes(boxes);
        m_serverType = g_serverType;
        m_serviceType = g_serviceType;
    }
    void TearDown() override {
        vel::test::ResetGameState(); // releases what Init loaded while the folder still exists
        g_serverType = m_serverType;
        g_serviceType = m_serviceType;
        // The collecting handler writes into boxes, a member of this fixture, so it must be gone
        // before the fixture is destroyed.
        plat::SetMessageBoxHandler(nullptr);
        plat::SetManualWallClock(0);
        // The working directory has to move out before the folder is deleted, or the process would
        // be left standing in a directory that no longer exists.
        fsys::current_path(m_oldCwd);
        fsys::remove_all(m_dir);
        StateTest::TearDown();
    }
    // Writes relative to the working directory, so it may be called only after SetUp has entered
    // the temporary folder.
    static void WriteClientFolder() {
        for (const auto& f : mkclient::DataTableFiles()) {
            fsys::create_directories(fsys::path(f.path).parent_path());
            std::ofstream(f.path, std::ios::binary) << f.content;
        }
        std::ifstream in(mkclient::EmbeddedFontSource(), std::ios::binary);
        // One source font serves for the whole set: MakeEot wraps the same bytes once per embedded
        // name, so the files differ in name and not in their source.
        const std::string ttf{std::istreambuf_iterator<char>(in), {}};
        fsys::create_directories("System/Font");
        for (const std::string& name : mkclient::EmbeddedFontNames())
            std::ofstream("System/Font/" + name, std::ios::binary) << mkclient::MakeEot(ttf, name);
    }
    std::vector<std::string> boxes;
    fsys::path m_oldCwd, m_dir;
    int m_serverType = 0, m_serviceType = 0;
};

TEST_F(Lifecycle, PreInitRecordsTheProgramFolderUnderTheServersValueName) {
    // On Linux this link leads to the running program. parent_path() drops the last separator
    // along with the file name, so it is added again to match the stored form.
    const std::string folder = fsys::read_symlink("/proc/self/exe").parent_path().string() + "/";
    for (auto [serverType, name] :
         {std::pair{0, "VelPath"}, std::pair{1, "TolmarPath"}, std::pair{2, "VelPath"}}) {
        // The settings are emptied for each server type. Otherwise "VelPath" from the first round
        // would still be there in the second, and the count of one value name below would fail.
        fsys::remove_all(m_dir / "home");
        fsys::create_directories(m_dir / "home");
        plat::Registry::SetFolder((m_dir / "home").string());
        g_serverType = serverType;
        g_gameState.PreInit();
        plat::Registry key;
        ASSERT_TRUE(key.Open(plat::Registry::CurrentUser, "Software\\Quorvix\\VelmeriaOnline"));
        std::string stored;
        EXPECT_TRUE(key.QueryString(name, stored)) << serverType;
        EXPECT_EQ(stored, folder) << "the folder keeps its separator";
        EXPECT_EQ(key.ValueNames().size(), 1u) << "only the server's own name is written";
    }
}

TEST_F(Lifecycle, PreInitSetsTheDefaultsAndTheTimeBase) {
    // The state is filled with values unlike the defaults first, so that the checks after PreInit
    // show a reset and not merely a fresh record.
    g_companionState.m_petActorId = 7;
    g_companionState.m_homunId = g_companionState.m_mercId = 3;
    g_playerState.m_actionSetLayers = {4, 5, 6};
    g_shopState.m_cashShopTabs[3].push_back(Item(1, 1));
    g_shopState.m_attachments[2] = Item(9, 2);
    CGameMode::s_statusIds = {29, 107};
    plat::SetManualWallClock(1); // 1970-01-01 00:00:01 UTC
    // The running clock is set to 5000 ms so that the time base differs from the stamp and the
    // subtraction can be checked.
    plat::SetTime(5000);
    g_gameState.PreInit();
    EXPECT_EQ(g_companionState.m_petActorId, -1);
    EXPECT_EQ(g_companionState.m_homunId, -1);
    EXPECT_EQ(g_companionState.m_mercId, -1);
    EXPECT_EQ(g_playerState.GetActionSetKind(), -1);
    EXPECT_TRUE(g_shopState.AreCashShopTabsEmpty());
    EXPECT_EQ(g_shopState.CountAttachments(), 0);
    EXPECT_TRUE(CGameMode::s_statusIds.empty());
    // (((178 x 372 + 1 x 31 + 1) x 86400 + 9 x 3600 + 1) x 1000) mod 2^32, by hand.
    EXPECT_EQ(CGameStateClock::GetUtcStamp(), 2963162728u);
    // The base is the stamp less the running clock, 2963162728 - 5000 = 2963157728, so base plus
    // clock gives the UTC stamp again at a later moment.
    EXPECT_EQ(g_clockState.m_timeBase, 2963162728u - 5000u);
}

TEST_F(Lifecycle, UtcStampCountsThirtyOneDayMonthsAndNineHoursAhead) {
    auto stampAt = [](std::time_t t) {
        plat::SetManualWallClock(t);
        return CGameStateClock::GetUtcStamp();
    };
    // Milliseconds in a day. The stamps wrap at 2^32, about every 49.7 days, but unsigned
    // subtraction still gives the right distance when a wrap falls between the two.
    constexpr uint32_t kDay = 86400000u;
    const std::time_t nov30 = 1795996800; // 2026-11-30 00:00:00 UTC
    // With 31 days to a month, 30 November is day 11 x 31 + 30 = 371 and 1 December is day 12 x 31
    // + 1 = 373, so one real day moves the stamp by two.
    EXPECT_EQ(stampAt(nov30 + 86400) - stampAt(nov30), 2 * kDay) << "November counts 31 days";
    const std::time_t dec31 = nov30 + 31 * 86400;
    // December has its full 31 days, so nothing is skipped: 12 x 31 + 31 = 403 is followed by 372
    // + 31 + 1 = 404 in the next year.
    EXPECT_EQ(stampAt(dec31 + 86400) - stampAt(dec31), kDay) << "a year counts 12 x 31 days";
    EXPECT_EQ(stampAt(nov30 + 3600) - stampAt(nov30), 3600000u);
}

TEST_F(Lifecycle, InitLoadsTheGeneratedClientFolderAndItsFonts) {
    WriteClientFolder();
    // Service type 0 is the one that embeds fonts, so Init has to go through the font files as
    // well as the tables.
    g_serviceType = 0;
    ASSERT_TRUE(g_gameState.Init());
    // The streamed message is evaluated only when the check fails, and then there is a box for
    // front() to return.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_NE(g_itemInfoMgr, nullptr);
    ASSERT_NE(g_tipBoxMgr, nullptr);
    ASSERT_NE(g_embedFont, nullptr);
    EXPECT_STRNE(g_embedFont->GetSiteString(), "");
    // Loading a name again answers 2 when Init has already loaded it, which proves the earlier
    // load without looking inside the font object.
    void* ref = nullptr;
    for (const std::string& name : mkclient::EmbeddedFontNames())
        EXPECT_EQ(CEmbedFont::LoadFontFile(&ref, name.c_str()), 2) << name << " was loaded by Init";
    // The reset must release the managers and also null their global pointers, since later code
    // tests those pointers to see whether start-up has happened.
    vel::test::ResetGameState();
    EXPECT_EQ(g_itemInfoMgr, nullptr);
    EXPECT_EQ(g_tipBoxMgr, nullptr);
    EXPECT_EQ(g_embedFont, nullptr);
}

TEST_F(Lifecycle, InitEndsStartUpWhenAFontFileIsMissing) {
    WriteClientFolder();
    // The name has to be one of those WriteClientFolder writes: remove() on an absent file changes
    // nothing, and Init would then succeed.
    fsys::remove("System/Font/RixDiary_10.eot");
    g_serviceType = 0;
    EXPECT_FALSE(g_gameState.Init());
    ASSERT_EQ(boxes.size(), 1u);
    // The box gives the path with the client's backslashes, although the test wrote the file with
    // forward slashes.
    EXPECT_NE(boxes[0].find("System\\Font\\RixDiary_10.eot"), std::string::npos) << boxes[0];
    boxes.clear();
    g_serviceType = 1; // only the home service embeds fonts
    EXPECT_TRUE(g_gameState.Init());
    EXPECT_TRUE(boxes.empty());
}

// Every start draws its own sequence: the first loading picture differs from start to start, and
// two starts at the same moment draw the same.
TEST_F(Lifecycle, InitSeedsTheRandomSourceWithTheTime) {
    WriteClientFolder();
    g_serviceType = 1;
    // The list of loading pictures is a global, so it is kept here and put back at the end of the
    // test.
    const std::vector<std::string> screens = g_loadingScreens;
    g_loadingScreens.clear();
    for (const char* name : {"loading00.jpg", "loading01.jpg", "loading02.jpg"})
        g_loadingScreens.push_back(plat::codepage::K("유저인터페이스\\") + name);
    const bool manual = plat::IsManualClock();
    // The running clock stands still at 350, which leaves the wall clock as the one time that
    // differs between the starts.
    plat::SetManualClock(true, 350);
    auto firstPicture = [](std::time_t now) {
        plat::SeedRandom(1); // the source as a new process finds it
        plat::SetManualWallClock(now);
        // EXPECT and not ASSERT: a fatal check returns without a value, which does not compile in
        // a lambda that returns a string.
        EXPECT_TRUE(g_gameState.Init());
        return UILoadingWnd::ChooseLoadingPicture();
    };
    std::set<std::string> pictures;
    // Five starts 37 seconds apart, from 1797000000 to 1797000148. With three pictures some
    // repeats are certain, so the check asks for more than one picture and not for five.
    for (std::time_t now = 1797000000; now < 1797000000 + 5 * 37; now += 37)
        pictures.insert(firstPicture(now));
    EXPECT_GT(pictures.size(), 1u) << "five starts showed one picture";
    EXPECT_EQ(firstPicture(1797000111), firstPicture(1797000111));
    plat::SetManualClock(manual);
    g_loadingScreens = screens;
}

// A setup program of this client folder that runs as the client starts is told so and closed: both
// write the display and sound settings.
TEST_F(Lifecycle, InitClosesARunningSetupProgram) {
    WriteClientFolder();
    g_serviceType = 1;
    const char* sleeper = fsys::exists("/usr/bin/sleep") ? "/usr/bin/sleep" : "/bin/sleep";
    ASSERT_TRUE(fsys::exists(sleeper));
    // A copy of sleep under the setup program's name stands in for it, and its place in the client
    // folder is what makes Init treat it as this client's own.
    fsys::copy_file(sleeper, "velmeria-setup");
    fsys::permissions("velmeria-setup", fsys::perms::owner_all);
    // Sixty seconds is well over the 30 second limit below, so a program that ran out by itself
    // cannot pass for one the client closed.
    plat::Process setup = plat::StartProcess("./velmeria-setup", {"60"});
    ASSERT_TRUE(setup.IsValid());
    // The program runs once it has replaced the starting copy of this one.
    for (int i = 0; i < 500 && plat::FindProcessesOf("velmeria-setup").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(plat::FindProcessesOf("velmeria-setup"), std::vector<int>{setup.pid});
    ASSERT_TRUE(g_gameState.Init());
    // Taken after Init, so the limit covers just the wait for the program to end and not the
    // loading of the tables.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(plat::WaitProcess(setup), -1) << "ended by the client, not by itself";
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(GetMsgString(3194)), std::string::npos) << boxes[0];
    // Without one running, nothing is said.
    boxes.clear();
    ASSERT_TRUE(g_gameState.Init());
    EXPECT_TRUE(boxes.empty());
}

// The setup program beside the client program is the build's or the installation's tool, which
// other folders' clients and scripts run: a client leaves it running.
TEST_F(Lifecycle, InitLeavesTheSetupProgramBesideTheClientProgramRunning) {
    WriteClientFolder();
    g_serviceType = 1;
    const char* sleeper = fsys::exists("/usr/bin/sleep") ? "/usr/bin/sleep" : "/bin/sleep";
    ASSERT_TRUE(fsys::exists(sleeper));
    const fsys::path beside = fsys::path(plat::fs::ProgramPath()).parent_path() / "velmeria-setup";
    // The copy goes into the real program folder and is deleted at the end, so the test stops here
    // rather than overwrite and then remove a tool that was already there.
    ASSERT_FALSE(fsys::exists(beside)) << beside;
    fsys::copy_file(sleeper, beside);
    fsys::permissions(beside, fsys::perms::owner_all);
    plat::Process setup = plat::StartProcess(beside.string(), {"60"});
    ASSERT_TRUE(setup.IsValid());
    for (int i = 0; i < 500 && plat::FindProcessesOf(beside.string()).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(plat::FindProcessesOf(beside.string()), std::vector<int>{setup.pid});
    // With no setup program in the client folder, the one beside the client program is the sole
    // candidate Init could close by mistake.
    ASSERT_FALSE(fsys::exists("velmeria-setup"));
    // Not a fatal check, so that a failure still reaches the lines below that end the program and
    // delete its copy.
    EXPECT_TRUE(g_gameState.Init());
    EXPECT_EQ(plat::FindProcessesOf(beside.string()), std::vector<int>{setup.pid}) << "closed by the client";
    EXPECT_TRUE(boxes.empty());
    plat::AskProcessToEnd(setup.pid);
    plat::WaitProcess(setup);
    fsys::remove(beside);
}

// The record is built before the program runs in its client folder: building it reads nothing,
// and start-up makes the Lua-fed managers once, in their order, with the boxes of a failed one.
TEST_F(Lifecycle, TheLuaFedManagersAreMadeOnceAtStartUpNotByTheRecord) {
    vel::test::ResetGameState(); // a record built here, in a folder without the data files
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // GetInstance answers null until CreateFeatureMgrs has run; asking for a manager does not make
    // it.
    EXPECT_EQ(CPetEvolutionMgr::GetInstance(), nullptr);
    EXPECT_EQ(CAchievementMgr::GetInstance(), nullptr);
    EXPECT_EQ(CPrivateAirplaneMgr::GetInstance(), nullptr);
    EXPECT_EQ(CCheckAttendanceMgr::GetInstance(), nullptr);

    // Only the attendance file is there.
    for (const auto& [path, content] : mkclient::FeatureFiles()) {
        if (path.find("CheckAttendance") == std::string::npos)
            continue;
        fsys::create_directories(fsys::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    g_gameState.CreateFeatureMgrs();
    std::vector<std::string> captions;
    // A box is recorded as "caption|text". The caption is enough to name the manager that failed,
    // but "Error" says nothing by itself, so those boxes are kept whole.
    for (const std::string& box : boxes)
        captions.push_back(box.substr(0, box.find('|')) == "Error" ? box : box.substr(0, box.find('|')));
    // The order of the boxes is the order in which the managers are made. The pet and achievement
    // managers add an "Error" box to their own, the airplane manager does not, and the attendance
    // manager finds its file and stays silent.
    const std::vector<std::string> expected = {"CPetEvolutionMgr", "Error|CPetEvolutionMgr file Init",
                                               "CAchievementMgr", "Error|CAchievementMgr file init",
                                               "CPrivateAirplaneMgr"};
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(CPetEvolutionMgr::GetInstance(), nullptr);
    CCheckAttendanceMgr* attendance = CCheckAttendanceMgr::GetInstance();
    ASSERT_NE(attendance, nullptr);

    boxes.clear();
    g_gameState.CreateFeatureMgrs();
    EXPECT_TRUE(boxes.empty()) << "a second call tries nothing again: " << boxes.front();
    // The same pointer as before: the second call neither rebuilds the manager that succeeded nor
    // retries those that failed.
    EXPECT_EQ(CCheckAttendanceMgr::GetInstance(), attendance);
}

TEST_F(Lifecycle, ClearsKeepExchangeDataButFreeEverySlot) {
    // Ten items on each side fill the exchange, so IsExchangeFull() turning false below shows that
    // the slots were freed.
    for (int i = 0; i < 10; ++i) {
        g_shopState.AddExchangeItem(Item(100 + i, 2));
        g_equipState.m_exchangeOtherSlots[size_t(i)] = Item(200 + i, 1);
    }
    g_shopState.m_exchangeMoney = 500;
    g_itemState.AddInventoryItem(Item(5, 1), false);
    g_equipState.SetEquipItem(Worn(6, 0x2));
    g_clockState.AddPingSample(40);
    g_gameState.ClearCharacterLists();
    EXPECT_EQ(g_shopState.CountExchangeItems(), 0);
    EXPECT_EQ(g_shopState.CountExchangeOtherItems(), 0);
    EXPECT_FALSE(g_shopState.IsExchangeFull());
    // Slot 3 got item 100 + 3. Clearing marks the slot free without wiping the record in it, so a
    // leftover index does not mean the slot is in use.
    EXPECT_EQ(g_equipState.m_exchangeSlots[3].m_index, 103) << "the item data stays";
    EXPECT_EQ(g_shopState.m_exchangeMoney, 0);
    EXPECT_EQ(g_itemState.GetInventoryCount(), 1) << "the inventory is the map server's";
    // This second clear takes what the first one left: the inventory, the worn equipment and the
    // ping samples.
    g_gameState.ClearInventoryAndEquipment();
    EXPECT_EQ(g_itemState.GetInventoryCount(), 0);
    EXPECT_TRUE(g_clockState.m_pingSamples.empty());
    CItemRecord out;
    g_equipState.GetEquipSlotItem(out, 1);
    EXPECT_EQ(out.m_index, 0);
}

} // namespace
