// The party recruitment windows made by id through the window manager on a 1024 x 768 screen,
// with the generated client folder's pictures and message texts and a booking script of the
// test's own: the requests their buttons send to a loopback server, the list over the
// recruitment store as the map server's packets fill it, the own advertisement with its clock
// and job list, and what they show (golden images).
#include "BookingWire.h"
#include "GameStateFixture.h"
#include "Golden.h"
#include "ModalAnswer.h"
#include "MsgStrings.h"
#include "Packets.h"
#include "PakFixture.h"
#include "StandInSpies.h"
#include "UiPictures.h"
#include "WindowPicture.h"
#include "WindowTest.h"

#include "3dlib/Font.h"
#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/DataTableHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "data/tables/TableHooks.h"
#include "mkclient/BookingData.h"
#include "mkclient/ChatWndData.h"
#include "mkclient/ControlData.h"
#include "mkclient/DialogData.h"
#include "mkclient/EntryQueueData.h"
#include "mkclient/ItemWinData.h"
#include "mkclient/LoginData.h"
#include "mkclient/SmallControlData.h"
#include "mkclient/UiData.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateData.h"
#include "state/GameStateLevels.h"
#include "state/GameStateParty.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/frame/UIMessageBox.h"
#include "ui/windows/partybooking/PartyBookingShared.h"
#include "ui/windows/partybooking/UIJobListWnd.h"
#include "ui/windows/partybooking/UIPartyBookingHelpWnd.h"
#include "ui/windows/partybooking/UISeekPartyListWnd.h"
#include "ui/windows/partybooking/UISeekPartyMBWnd.h"
#include "ui/windows/partybooking/UISeekPartyWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using plat::codepage::K;
using namespace vel::test;
using bookingwire::Ad;
using bookingwire::Jobs;

// Window ids as FindWindowIdRow knows them. The fixture's window maker answers these five and
// returns null for the rest, so a window a test opens needs its id here and in that maker.
enum { kOwnAd = 164, kForm = 168, kList = 169, kJobList = 170, kHelp = 173 };
// The OK button's id. Tests pass it with message 6 to press OK on a form, and the fixture also
// gives it to the modal mode as the answer to boxes.
constexpr int kOk = 161;

/// A message text as the client holds it (code page bytes).
std::string Msg(int id) { return K(mkclient::BookingMessages().at(id)); }

// Four regions: region 1 stands for any map, Ashgrove has four maps, Thornwick none.
const char kBookingScript[] = R"(
local regions = { [1] = 'Anywhere', [2] = 'Velmor', [3] = 'Ashgrove', [4] = 'Thornwick' }
local maps = { [1] = { 'Any map' }, [2] = { 'Velmor Fields', 'Velmor Gate' },
               [3] = { 'Ash Hollow', 'Ash Ridge', 'Ash Ford', 'Ash Spire' }, [4] = {} }
function queryRegionInfo(i) return i, regions[i] end
function queryMapInfo(a, b)
  local m = maps[a] and maps[a][b]
  if m == nil then return a, b, nil, 0, 0, 0 end
  return a, b, m, 10, 20, 30
end
function GetPartyBookingHelp(i) return 'Find lists the board.\nRecruit posts your own.' end
)";

/// An advertisement of the test's board: level and map code vary with the id.
Ad AdOf(uint32_t id, const std::string& name = "", int level = 0, int mapCode = 0x0100,
        Jobs jobs = {1, 5, -1, -1, -1, -1}) {
    // Level 0 and an empty name mean "derive it from the id": AdOf(3) is "Adv3", level 13, made at
    // 1700000180. An advertisement of level 0 therefore cannot be built here. The map code holds
    // the region's list position in the high byte and the map's in the low byte, both from zero,
    // so 0x0100 is Velmor, Velmor Fields.
    return {id,
            name.empty() ? "Adv" + std::to_string(id) : name,
            1700000000 + id * 60,
            level ? level : 10 + static_cast<int>(id),
            mapCode,
            jobs};
}
// Ids run without gaps from first to first + count - 1, which lets tests predict the store's keys:
// AdsFrom(11, 2) gives 11 and 12.
std::vector<Ad> AdsFrom(uint32_t first, uint32_t count) {
    std::vector<Ad> ads;
    for (uint32_t id = first; id < first + count; ++id)
        ads.push_back(AdOf(id));
    return ads;
}

class PartyBookingWnds : public vel::test::StandInWindowTest {
  protected:
    PartyBookingWnds() : StandInWindowTest(10000) {}

    void SetUp() override {
        StandInWindowTest::SetUp();
        plat::SeedRandom(1);
        // The advertisements carry absolute times. A fixed zone keeps any local time drawn from
        // them the same on every machine, and tzset makes the C library take up the changed
        // variable.
        setenv("TZ", "UTC", 1);
        tzset();
        std::vector<mkclient::UiFile> files = BaseUiPictures();
        AddPictures(files, mkclient::EntryQueuePictureFiles());
        AddPictures(files, mkclient::DialogPictureFiles());
        AddPictures(files, mkclient::ChatWndPictureFiles());
        AddUnderUiFolder(files, mkclient::ItemWinPictureFiles());
        AddUnderUiFolder(files, mkclient::BookingPictureFiles());
        // The two texts added below go in with emplace, which keeps a text already held under that
        // id. The map has to be complete before WriteUiFolder writes it out.
        std::map<int, std::string> texts = mkclient::BookingMessages();
        texts.emplace(407, "Name");
        texts.emplace(408, "Level");
        WriteUiFolder(files, 2601, texts);
        folder.Write("data/LuaFiles514/booking.lua", kBookingScript);
        // The order matters: the script file is written first, then loaded, and only then can the
        // store read its regions and maps through the script's query functions. If the load fails,
        // the assertion ends SetUp and the test body does not run.
        g_dataState.m_luaScript = std::make_unique<CLuaScript>();
        g_dataState.m_luaScript->Open();
        ASSERT_TRUE(g_dataState.m_luaScript->LoadFile("booking", true, false));
        g_partyState.m_partyBookingData = CPartyBookingData();
        g_partyState.m_partyBookingData.LoadMapInfoFromLua(g_dataState.m_luaScript.get());
        // The player's own name. An advertisement called "Mira" counts as one's own, which the
        // whisper test relies on.
        g_characterState.m_charName = "Mira";
        // The top level the windows accept. It is the 175 in the range message, and the cap on the
        // level span in the own advertisement's title.
        g_levelState.m_baseLevel3rdLimit = 175;
        g_ownBookingJobs.clear();
        g_bookingLevel = 0;

        // Builds the window through the same id and class tables as the client, so a wrong row
        // there shows up as a failed Open. Other ids get null, which keeps windows outside this
        // group from appearing.
        windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id != kOwnAd && id != kForm && id != kList && id != kJobList && id != kHelp)
                return nullptr;
            return std::unique_ptr<UIWindow>(FindWindowClass(FindWindowIdRow(id)->className)(0));
        };
        // Message 14 with a name is recorded and answered with 1. Anything else gets 0, including
        // message 14 with a null name, which must not reach the string constructor.
        windows.m_sendMsgAnswer = [this](int msg, intptr_t a, intptr_t) -> intptr_t {
            // A whisper is taken here: the window it would open is not this test's.
            if (msg != 14 || !a)
                return 0;
            whispers.emplace_back(reinterpret_cast<const char*>(a));
            return 1;
        };
        InstallDataTableHooks();
        // Set after the table hooks are installed, so that the installation cannot replace the
        // recorder.
        GetTableHooks().playWave = [this](const char* wave) { waves.emplace_back(wave); };
        mode.m_answer = kOk;
    }
    // Replacing the window manager comes first, while the connection, the hooks and the base
    // fixture that the windows may use are still in place. The table hooks are then reset because
    // the wave hook captures this fixture, which is about to go away.
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        CVelConnection::GetInstance().Disconnect();
        GetTableHooks() = TableHooks{};
        g_ownBookingJobs.clear();
        g_bookingLevel = 0;
        unsetenv("TZ");
        tzset();
        StandInWindowTest::TearDown();
    }

    // Gives null both when the manager refused to make the window and when the window is of
    // another class, so a test can use it to check a refusal as well.
    template <class T> static T* Open(int id) {
        g_windowMgr.MakeWindow(id);
        return dynamic_cast<T*>(g_windowMgr.GetWindow(id));
    }
    // A closed window waits on the dead list until ProcessDeadWindows runs, and the manager may
    // still find it by id in that time. Looking the window up is therefore not enough to call it
    // open.
    static bool IsOpen(int id) {
        UIWindow* w = g_windowMgr.GetWindow(id);
        const auto& dead = g_windowMgr.m_deadList;
        return w && std::find(dead.begin(), dead.end(), w) == dead.end();
    }
    /// Closes a window and forgets it, so the next MakeWindow makes a fresh one.
    static void Close(int id) {
        g_windowMgr.DeleteWindow(id);
        g_windowMgr.ProcessDeadWindows();
    }
    // Compares the window as composed, children included, with the stored picture. The font files
    // used are passed along because the drawn text depends on them.
    static ::testing::AssertionResult Matches(const char* name, UIWindow* w) {
        return golden::MatchesGolden(std::string("ui/windows/partybooking/golden/") + name + ".png",
                                     golden::ComposedPicture(*w), golden::UsedFontFiles());
    }
    /// The map server's packet through its zone handler.
    void Receive(const Bytes& packet) {
        // The packet id is the first two bytes, low byte first: 0x0A, 0x02 reads as 0x020A. The
        // handler runs before Receive returns, so its effects can be checked on the next line. A
        // missing handler fails the test but leaves only this helper, and the caller carries on.
        const uint16_t id = static_cast<uint16_t>(packet[0] | packet[1] << 8);
        ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(id);
        ASSERT_NE(handler, nullptr) << std::hex << id;
        handler(game, packet.data(), static_cast<uint16_t>(packet.size()));
    }
    /// What the windows send waits in the connection's holding queue, where Sent reads it.
    void Connect() { ASSERT_TRUE(held.Connect(peer)); }
    // Reading also takes the bytes out: a second call with nothing sent in between gives an empty
    // result. Tests use that both to prove silence and to discard a packet they do not care about.
    Bytes Sent() { return held.Sent(); }
    /// The texts of the boxes shown since the last call.
    std::vector<std::string> Boxes() {
        // A recorded box is its text, then a bar and further details. The part before the bar is
        // kept, or the whole string where there is no bar. The record is cleared afterwards, so
        // the next call reports new boxes alone.
        std::vector<std::string> out;
        for (const std::string& b : mode.m_boxes)
            out.push_back(b.substr(0, b.find('|')));
        mode.m_boxes.clear();
        return out;
    }
    /// A combo box's choice as its list reports it.
    static void Choose(UIComboBoxDefWnd* combo, int item) { combo->SendMsg(nullptr, 39, item, 0, 0, 0); }
    /// Ticks a job box of the form: its group shown first, then a click on the box.
    static void Tick(UISeekPartyMBWnd* form, int code) {
        // The boxes are kept per job group and keyed by job code, so the group is found by
        // searching. Code 15, for instance, sits in m_jobBoxes[2]. The click goes to the box
        // itself at a point just inside it. An unknown code is reported as a failure without
        // stopping the test.
        for (int g = 0; g < UISeekPartyMBWnd::kGroupCount; ++g) {
            auto it = form->m_jobBoxes[g].find(static_cast<int16_t>(code));
            if (it == form->m_jobBoxes[g].end())
                continue;
            Choose(form->m_jobGroupCombo, g);
            it->second->OnLBtnDown(2, 2);
            return;
        }
        ADD_FAILURE() << "no box of code " << code;
    }
    /// A double click on the list's row r (0 = top row shown).
    static void DoubleClickRow(UISeekPartyListWnd* w, int row) {
        // The row counts from the top row on screen, not from the start of the list. With
        // m_firstRow at 6, row 4 hits entry 10. The extra 10 pixels land the click inside the row,
        // away from its edge.
        w->OnLBtnDblClk(100, UISeekPartyListWnd::kListTop + UISeekPartyListWnd::kRowStep * row + 10);
    }
    static CPartyBookingData& Store() { return g_partyState.m_partyBookingData; }
    // The map iterates in key order, so the ids come out ascending whatever order the packets came
    // in.
    static std::vector<int32_t> Keys(const std::map<int32_t, SPartyBookingInfo>& rows) {
        std::vector<int32_t> keys;
        for (const auto& [key, row] : rows)
            keys.push_back(key);
        return keys;
    }

    ModalAnswerMode mode;
    nettest::Peer peer;
    nettest::HeldSends held;
    CGameMode game;
    // Filled by the lambdas installed in SetUp: whisper names from message 14, sound file names
    // from the wave hook.
    std::vector<std::string> whispers, waves;
};

} // namespace

// Each search starts from a fresh board: its remembered criteria begin at -5.
TEST_F(PartyBookingWnds, FindSendsTheChosenCriteriaOrSaysWhyNot) {
    Connect();
    // The 175 in this text is the level limit set in SetUp, so the two have to change together.
    const std::string range = K("레벨은 1~175 사이의 숫자를 입력해 주세요.");
    // Region, map, group and job are list positions, not codes. Region 2 with map 3 is Ashgrove,
    // Ash Spire and goes out as 0x0203; group 3 with job 4 goes out as job code 15; group 0 stands
    // for any job and goes out as -1. An empty level is sent as 0, while "4a" and "-1" count as no
    // number and 176 as out of range.
    const struct Case {
        const char* level;
        int region, map, group, job;
        Bytes sent;
        std::vector<std::string> boxes;
    } cases[] = {
        {"", 0, 0, 0, 0, bookingwire::Search(0, 0, -1, 0), {}},
        {"", 2, 3, 0, 0, bookingwire::Search(0, 0x0203, -1, 0), {}},
        {"", 3, 0, 0, 0, bookingwire::Search(0, 0x0300, -1, 0), {}},
        {"", 0, 0, 3, 4, bookingwire::Search(0, 0, 15, 0), {}},
        {"40", 1, 1, 1, 0, bookingwire::Search(40, 0x0101, 1, 0), {}},
        {"175", 0, 0, 8, 7, bookingwire::Search(175, 0, 63, 0), {}},
        {"4a", 0, 0, 0, 0, {}, {Msg(1770)}},
        {"-1", 0, 0, 0, 0, {}, {Msg(1770)}},
        {"176", 0, 0, 0, 0, {}, {range}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " region " + std::to_string(c.region) + " group " +
                     std::to_string(c.group));
        auto* w = Open<UISeekPartyListWnd>(kList);
        ASSERT_NE(w, nullptr);
        w->m_levelEdit->SetText(c.level);
        // The region is chosen before the map, and the group before the job, because the first
        // choice refills the second list. The other way round, the second choice would be lost.
        Choose(w->m_regionCombo, c.region);
        Choose(w->m_mapCombo, c.map);
        Choose(w->m_jobGroupCombo, c.group);
        Choose(w->m_jobCombo, c.job);
        // Message 6 reports a pressed button and 342 is the id of the search button.
        w->SendMsg(nullptr, 6, 342, 0, 0, 0);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Boxes(), c.boxes);
        Close(kList);
    }

    // The same criteria again send nothing; new ones empty the list and ask again.
    auto* w = Open<UISeekPartyListWnd>(kList);
    w->m_levelEdit->SetText("20");
    w->SendMsg(nullptr, 6, 342, 0, 0, 0);
    EXPECT_EQ(Sent(), bookingwire::Search(20, 0, -1, 0));
    Receive(bookingwire::SearchResults(false, AdsFrom(1, 3)));
    ASSERT_EQ(Store().m_list.size(), 3u);
    w->SendMsg(nullptr, 6, 342, 0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Store().m_list.size(), 3u);
    Choose(w->m_regionCombo, 1);
    w->SendMsg(nullptr, 6, 342, 0, 0, 0);
    EXPECT_EQ(Sent(), bookingwire::Search(20, 0x0100, -1, 0));
    // The list is emptied when the question goes out, before any answer has come, so rows of the
    // old search never stand under the new title.
    EXPECT_TRUE(Store().m_list.empty());
    // The title names the criteria that were set: region and map by their names, and no job, since
    // the group was left at "any".
    EXPECT_EQ(w->m_title->m_fullText, Msg(1765) + " Level: 20 Map: Velmor Velmor Fields");
    EXPECT_TRUE(Boxes().empty());
}

// The lists are filled when the windows open, from the store that SetUp loaded out of the script,
// so this test needs no connection.
TEST_F(PartyBookingWnds, TheBoardOffersEveryRegionAndTheJobsOfAGroup) {
    auto* w = Open<UISeekPartyListWnd>(kList);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_regionCombo->m_list->m_items,
              (std::vector<std::string>{"Anywhere", "Velmor", "Ashgrove", "Thornwick"}));
    EXPECT_EQ(w->m_mapCombo->m_list->m_items, (std::vector<std::string>{"Any map"}));
    // One more than the form's eight groups, because the board's first entry stands for any job.
    // The same group is thus one position higher here: position 3 on the board is position 2 on
    // the form.
    ASSERT_EQ(w->m_jobGroupCombo->m_list->m_items.size(), 9u);
    EXPECT_EQ(w->m_jobGroupCombo->m_list->m_items[3], Msg(1757));
    EXPECT_EQ(w->m_jobCombo->m_list->m_items, (std::vector<std::string>{Msg(1766)}));
    Choose(w->m_jobGroupCombo, 3);
    ASSERT_EQ(w->m_jobCombo->m_list->m_items.size(), 13u);
    EXPECT_EQ(w->m_jobCombo->m_list->m_items[4], Msg(1639)) << "code 15";
    // Thornwick has no maps, and the old region's entries must not stay behind. A search with this
    // empty list is still allowed and sends 0x0300.
    Choose(w->m_regionCombo, 3);
    EXPECT_TRUE(w->m_mapCombo->m_list->m_items.empty());

    auto* form = Open<UISeekPartyMBWnd>(kForm);
    ASSERT_NE(form, nullptr);
    // The form leaves out "Anywhere", since an advertisement names a real region. Position 0 here
    // therefore means region byte 1, and the form adds one when it builds the map code.
    EXPECT_EQ(form->m_regionCombo->m_list->m_items,
              (std::vector<std::string>{"Velmor", "Ashgrove", "Thornwick"}));
    EXPECT_EQ(form->m_mapCombo->m_list->m_items, (std::vector<std::string>{"Velmor Fields", "Velmor Gate"}));
    ASSERT_EQ(form->m_jobGroupCombo->m_list->m_items.size(), 8u);
    EXPECT_EQ(form->m_jobGroupCombo->m_list->m_items[0], Msg(1755));
    // Two columns of up to eight: the fifth 2nd job class at (54, 199), the ninth at (180, 99).
    const auto& second = form->m_jobBoxes[2];
    ASSERT_EQ(second.size(), 13u);
    // Rows are 25 pixels apart from 99 down: the fifth box is at 99 + 4 * 25 = 199. After eight
    // rows the next box starts again at 99 in the second column.
    EXPECT_EQ(second.at(15)->m_x, 54);
    EXPECT_EQ(second.at(15)->m_y, 199);
    EXPECT_EQ(second.at(19)->m_x, 180);
    EXPECT_EQ(second.at(19)->m_y, 99);
    EXPECT_EQ(second.at(15)->m_text, Msg(1639));
    EXPECT_TRUE(form->m_jobBoxes[8].empty());
}

// Covers what the form sends when OK is pressed and the checks that stop it. The window stays open
// either way, because closing it is left to the server's answer.
TEST_F(PartyBookingWnds, RegistrationSendsTheTickedJobsOrSaysWhyNot) {
    Connect();
    const std::string range = K("레벨은 1~175 사이의 숫자를 입력해 주세요.");
    // Jobs go out in ascending code order, not in the order ticked: 24, 5, 2 becomes 2, 5, 24,
    // with -1 in the free slots. Region 1 and map 3 give 0x0203, as the form's regions start one
    // later than the board's. Unlike the board, the form refuses an empty level, just as it does
    // 0.
    const struct Case {
        const char* level;
        std::vector<int> ticks;
        int region, map;
        Bytes sent;
        std::vector<std::string> boxes;
    } cases[] = {
        {"10", {1, 3, 11}, 0, 0, bookingwire::Register(10, 0x0100, {1, 3, 11, -1, -1, -1}), {}},
        {"30", {24, 5, 2}, 1, 3, bookingwire::Register(30, 0x0203, {2, 5, 24, -1, -1, -1}), {}},
        {"10", {}, 0, 0, {}, {Msg(1768)}},
        {"10",
         {1, 2, 3, 4, 5, 6, 7},
         0,
         0,
         {},
         {K("선택된 직업은 7개입니다. 최대 6개까지만 직업을 선택할 수 있습니다.")}},
        {"1x", {1}, 0, 0, {}, {Msg(1770)}},
        {"0", {1}, 0, 0, {}, {range}},
        {"", {1}, 0, 0, {}, {range}},
        {"176", {1}, 0, 0, {}, {range}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " with " + std::to_string(c.ticks.size()) + " jobs");
        auto* form = Open<UISeekPartyMBWnd>(kForm);
        ASSERT_NE(form, nullptr);
        form->m_levelEdit->SetText(c.level);
        Choose(form->m_regionCombo, c.region);
        Choose(form->m_mapCombo, c.map);
        for (int code : c.ticks)
            Tick(form, code);
        form->SendMsg(nullptr, 6, kOk, 0, 0, 0);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_TRUE(IsOpen(kForm)) << "the answer closes the form, not the OK";
        Close(kForm);
    }
    EXPECT_EQ(g_bookingLevel, 176) << "the level is kept as soon as it is read";

    // While the own advertisement stands, OK only closes its window.
    g_windowMgr.MakeWindow(kOwnAd);
    ASSERT_TRUE(IsOpen(kOwnAd));
    auto* form = Open<UISeekPartyMBWnd>(kForm);
    ASSERT_EQ(form, nullptr) << "no form beside the own advertisement";
    Close(kOwnAd);
    // The form is opened first this time, since it cannot be opened beside the own advertisement.
    // That is the way to get both on screen and press OK with the advertisement standing.
    form = Open<UISeekPartyMBWnd>(kForm);
    ASSERT_NE(form, nullptr);
    form->m_levelEdit->SetText("10");
    Tick(form, 1);
    g_windowMgr.MakeWindow(kOwnAd);
    form->SendMsg(nullptr, 6, kOk, 0, 0, 0);
    EXPECT_FALSE(IsOpen(kOwnAd));
    EXPECT_TRUE(Sent().empty());
}

// The store holds the rows, and when the server has more it adds one marker row after the last id.
// Scrolling, the double click on the marker and the continued search are followed here in one run.
TEST_F(PartyBookingWnds, TheListShowsTheStoreAndItsMarkerFetchesTheRest) {
    Connect();
    // A search answered while the board is closed only marks the store as searched.
    Receive(bookingwire::SearchResults(true, AdsFrom(1, 2)));
    EXPECT_EQ(Store().m_filterActive, 1);
    EXPECT_EQ(Store().m_windowFlag, 0) << "no own advertisement came of it";
    EXPECT_TRUE(Store().m_list.empty());

    auto* w = Open<UISeekPartyListWnd>(kList);
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, 342, 0, 0, 0);
    EXPECT_EQ(Sent(), bookingwire::Search(0, 0, -1, 0));
    Receive(bookingwire::SearchResults(true, AdsFrom(1, 10)));
    // Ten advertisements and the marker. The marker's key is one above the last id, here 11, so it
    // sorts last in the map.
    ASSERT_EQ(Store().m_list.size(), 11u);
    EXPECT_EQ(Store().m_list.rbegin()->second.marker, 1);
    // The scroll state is read after a draw. Five rows fit on a page, so eleven rows leave 11 - 5
    // = 6 as the last possible first row.
    w->OnDraw();
    EXPECT_EQ(w->m_scrolling, 1);
    EXPECT_EQ(w->m_scrollBar->m_range, 6);

    // The wheel moves three rows a notch, and stops at the last page.
    w->OnWheel(-120);
    EXPECT_EQ(w->m_firstRow, 3);
    w->OnWheel(-120);
    EXPECT_EQ(w->m_firstRow, 6);
    w->OnWheel(120);
    EXPECT_EQ(w->m_firstRow, 3);
    w->SendMsg(nullptr, 10, 0, 0, 0, 0);
    EXPECT_EQ(w->m_firstRow, 6);

    // Row 4 of the last page is the marker: a continued search after the last id.
    DoubleClickRow(w, 4);
    // First row 6 plus row 4 is entry 10, the marker. The search that follows repeats the same
    // criteria and carries 10, the last id received, as the place to go on from.
    EXPECT_EQ(w->m_selection, 10);
    EXPECT_EQ(Sent(), bookingwire::Search(0, 0, -1, 10));
    EXPECT_EQ(Store().m_list.size(), 10u) << "the marker went";
    Receive(bookingwire::SearchResults(false, AdsFrom(11, 2)));
    EXPECT_EQ(Keys(Store().m_list), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // A row under the pointer; nothing beyond the list or left of it.
    w->SendMsg(nullptr, 9, 0, 0, 0, 0);
    EXPECT_EQ(w->ResultAt(100, 121), w->m_firstRow);
    EXPECT_EQ(w->ResultAt(10, 121), -1);
    EXPECT_EQ(w->ResultAt(100, 119), -1);
}

TEST_F(PartyBookingWnds, AMarkerWithNothingMoreOnTheServerShowsWhatArrivedMeanwhile) {
    Connect();
    auto* w = Open<UISeekPartyListWnd>(kList);
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, 342, 0, 0, 0);
    // Discards the search request, so that the check after the double click sees nothing but what
    // that click sent.
    Sent();
    Receive(bookingwire::SearchResults(true, AdsFrom(1, 3)));
    Receive(bookingwire::NewAd(AdOf(20)));
    Receive(bookingwire::NewAd(AdOf(21)));
    EXPECT_EQ(Keys(Store().m_pending), (std::vector<int32_t>{20, 21})) << "held while the server has more";
    // The server then finds nothing after the last id.
    Receive(bookingwire::SearchResults(false, {}));
    EXPECT_EQ(Boxes(), std::vector<std::string>{Msg(1827)});
    // The answer clears m_more but leaves the marker in the list. It stays until it is clicked.
    EXPECT_EQ(Store().m_more, 0);
    // Row 3 is the marker after three advertisements. With m_more at 0 there is nothing to ask
    // for, so the click sends no search. It removes the marker and moves the held advertisements
    // 20 and 21 into the list.
    DoubleClickRow(w, 3);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Keys(Store().m_list), (std::vector<int32_t>{1, 2, 3, 20, 21}));
    EXPECT_TRUE(Store().m_pending.empty());
}

// A new advertisement is judged by the criteria of the last search: level, map and job must all
// fit before it is listed, and the alarm sounds for listed ones alone.
TEST_F(PartyBookingWnds, NewAdvertisementsPassTheLastSearchAndSoundTheAlarm) {
    Connect();
    auto* w = Open<UISeekPartyListWnd>(kList);
    ASSERT_NE(w, nullptr);
    w->m_levelEdit->SetText("40");
    Choose(w->m_regionCombo, 1);
    Choose(w->m_jobGroupCombo, 2);
    Choose(w->m_jobCombo, 0);
    w->SendMsg(nullptr, 6, 342, 0, 0, 0);
    EXPECT_EQ(Sent(), bookingwire::Search(40, 0x0100, 5, 0));
    // The empty answer says the server has no more, so new advertisements go straight to the list
    // and are not held back. The next line discards the box it brings up.
    Receive(bookingwire::SearchResults(false, {}));
    Boxes();
    w->m_alarmCheckBox->OnLBtnDown(2, 2);
    ASSERT_EQ(w->m_alarmCheckBox->m_state, 1);

    // A search for level 40 takes levels 40 to 55, fifteen upwards: 55 is listed, 56 and 39 are
    // not. The map code has to match, and the wanted job 5 may stand in any of the six slots, as
    // with Corvin, who has it second.
    const struct Case {
        Ad ad;
        bool listed;
    } cases[] = {
        {AdOf(1, "Brisa", 45, 0x0100, {5, -1, -1, -1, -1, -1}), true},
        {AdOf(2, "Corvin", 55, 0x0100, {2, 5, -1, -1, -1, -1}), true},
        {AdOf(3, "Dessa", 56, 0x0100, {5, -1, -1, -1, -1, -1}), false},
        {AdOf(4, "Elwin", 39, 0x0100, {5, -1, -1, -1, -1, -1}), false},
        {AdOf(5, "Fenna", 45, 0x0200, {5, -1, -1, -1, -1, -1}), false},
        {AdOf(6, "Garrick", 45, 0x0100, {6, 7, -1, -1, -1, -1}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ad.name);
        waves.clear();
        windows.m_chatLines.clear();
        Receive(bookingwire::NewAd(c.ad));
        EXPECT_EQ(Store().m_list.count(static_cast<int32_t>(c.ad.id)), c.listed ? 1u : 0u);
        EXPECT_EQ(waves, c.listed ? std::vector<std::string>{"party_alarm.wav"} : std::vector<std::string>{});
        EXPECT_EQ(windows.m_chatLines,
                  c.listed ? std::vector<std::string>{Msg(1753)} : std::vector<std::string>{});
    }
    ASSERT_FALSE(windows.m_sent.empty());
    // m_sent is not cleared between the cases, so its last entry is the chat line of the second
    // one, the last that was listed. The four refused advertisements after it sent nothing.
    const WindowMgrSpy::Sent& line = windows.m_sent.back();
    EXPECT_EQ(line.msg, 1);
    EXPECT_EQ(line.b, 0xFFFF00);
    EXPECT_EQ(line.c, 14);

    // Unticked, a passing advertisement is listed in silence; closing keeps the choice.
    w->m_alarmCheckBox->OnLBtnDown(2, 2);
    waves.clear();
    // Level 40 is the lowest that passes, so this one is listed and the missing sound is due to
    // the unticked box alone.
    Receive(bookingwire::NewAd(AdOf(7, "Hilde", 40, 0x0100, {5, -1, -1, -1, -1, -1})));
    EXPECT_EQ(Store().m_list.count(7), 1u);
    EXPECT_TRUE(waves.empty());
    w->SendMsg(nullptr, 6, 178, 0, 0, 0);
    // The choice is kept in the store and not in the window, so it outlives the window.
    EXPECT_EQ(Store().m_alarmEnabled, 0);
}

// Whispers go through the window manager's message 14 and not over the connection, so no Connect
// is needed. The name in row 1 is the player's own and is passed over.
TEST_F(PartyBookingWnds, ChatWhispersToTheAdvertiserButNotToOneself) {
    auto* w = Open<UISeekPartyListWnd>(kList);
    ASSERT_NE(w, nullptr);
    Receive(bookingwire::SearchResults(false, {AdOf(1, "Brisa"), AdOf(2, "Mira"), AdOf(3, "Corvin")}));
    DoubleClickRow(w, 0);
    DoubleClickRow(w, 1);
    // A single click selects without whispering; message 6 with id 358, the chat button, then
    // whispers to the selected row. The later double click on row 4 is past the three rows, so it
    // clears the selection to -1 and whispers to nobody.
    w->OnLBtnDown(100, UISeekPartyListWnd::kListTop + 2 * UISeekPartyListWnd::kRowStep + 5);
    EXPECT_EQ(w->m_selection, 2);
    w->SendMsg(nullptr, 6, 358, 0, 0, 0);
    DoubleClickRow(w, 4);
    EXPECT_EQ(w->m_selection, -1);
    EXPECT_EQ(whispers, (std::vector<std::string>{"Brisa", "Corvin"}));
}

// Follows one advertisement through its life: form, registration, job changes through the list, a
// failed withdrawal and a successful one. The steps build on each other, since the globals and
// windows left by one are the input of the next.
TEST_F(PartyBookingWnds, TheOwnAdvertisementTakesTheJobsTheListChangesThem) {
    Connect();
    auto* form = Open<UISeekPartyMBWnd>(kForm);
    ASSERT_NE(form, nullptr);
    form->m_levelEdit->SetText("10");
    for (int code : {11, 3, 1})
        Tick(form, code);
    form->SendMsg(nullptr, 6, kOk, 0, 0, 0);
    EXPECT_EQ(Sent(), bookingwire::Register(10, 0x0100, {1, 3, 11, -1, -1, -1}));
    // The clock is set before the answer arrives because the registration tick is taken at that
    // moment, not when OK is pressed.
    plat::SetManualClock(true, 50000);
    Receive(bookingwire::RegisterResult(0));
    auto* own = dynamic_cast<UISeekPartyWnd*>(g_windowMgr.GetWindow(kOwnAd));
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(IsOpen(kForm));
    EXPECT_EQ(Store().m_windowFlag, 1);
    EXPECT_EQ(Store().m_registrationTick, 50000u);
    // Maps a job code to whether it is still wanted. A job dropped later keeps its entry with 0,
    // which is how the list can offer it again.
    EXPECT_EQ(g_ownBookingJobs, (std::map<int16_t, uint8_t>{{1, 1}, {3, 1}, {11, 1}}));
    // The span runs from the entered level to fifteen above it: 10 to 25.
    EXPECT_EQ(own->m_title->m_fullText, Msg(1754) + " - 10~25");

    own->SendMsg(nullptr, 6, 261, 0, 0, 0);
    auto* jobs = dynamic_cast<UIJobListWnd*>(g_windowMgr.GetWindow(kJobList));
    ASSERT_NE(jobs, nullptr);
    // The boxes follow the job codes in ascending order, 1, 3, 11, at y 25, 50 and 75. Slots past
    // the registered jobs stay null, so code walking m_jobBoxes has to check for that.
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(jobs->m_jobBoxes[k], nullptr) << k;
        EXPECT_EQ(jobs->m_jobBoxes[k]->m_x, 10);
        EXPECT_EQ(jobs->m_jobBoxes[k]->m_y, 25 + 25 * k);
        EXPECT_EQ(jobs->m_jobBoxes[k]->m_state, 1);
    }
    EXPECT_EQ(jobs->m_jobBoxes[1]->m_text, Msg(1714));
    EXPECT_EQ(jobs->m_jobBoxes[3], nullptr);

    // Unticking code 3 leaves its slot empty; the slots are not closed up.
    jobs->m_jobBoxes[1]->OnLBtnDown(2, 2);
    jobs->SendMsg(nullptr, 6, kOk, 0, 0, 0);
    EXPECT_EQ(Sent(), bookingwire::WantedJobs({1, -1, 11, -1, -1, -1}));
    EXPECT_FALSE(IsOpen(kJobList));
    EXPECT_EQ(g_ownBookingJobs, (std::map<int16_t, uint8_t>{{1, 1}, {3, 0}, {11, 1}}));

    // Opened again, the list shows what is still wanted; none ticked is refused.
    g_windowMgr.ProcessDeadWindows();
    own->SendMsg(nullptr, 6, 261, 0, 0, 0);
    jobs = dynamic_cast<UIJobListWnd*>(g_windowMgr.GetWindow(kJobList));
    ASSERT_NE(jobs, nullptr);
    EXPECT_EQ(jobs->m_jobBoxes[1]->m_state, 0);
    // Code 3 is already off, so unticking the first and third box leaves none. The OK is then
    // refused with a box, sends nothing and keeps the list open.
    jobs->m_jobBoxes[0]->OnLBtnDown(2, 2);
    jobs->m_jobBoxes[2]->OnLBtnDown(2, 2);
    jobs->SendMsg(nullptr, 6, kOk, 0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Boxes(), std::vector<std::string>{Msg(1767)});
    EXPECT_TRUE(IsOpen(kJobList));

    // Cancel and the title bar's close both withdraw; the window waits for the answer.
    own->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_EQ(Sent(), bookingwire::Withdraw());
    EXPECT_FALSE(IsOpen(kJobList));
    EXPECT_TRUE(IsOpen(kOwnAd));
    Receive(bookingwire::WithdrawResult(2));
    EXPECT_EQ(Boxes(), std::vector<std::string>{K("광고삭제에 실패했습니다.")});
    EXPECT_TRUE(IsOpen(kOwnAd));
    Receive(bookingwire::WithdrawResult(0));
    EXPECT_FALSE(IsOpen(kOwnAd));
    EXPECT_EQ(Store().m_windowFlag, 0);
}

// The server's answers to a registration and a withdrawal: which box, and which windows stay.
TEST_F(PartyBookingWnds, AnswersToRegistrationAndWithdrawalOpenCloseOrSayWhy) {
    // Results 0 and 1 of a withdrawal close the own advertisement silently and 3 closes it with a
    // box, while 2 and 4 leave it open. For a registration, 0 alone opens it and closes the form;
    // the others keep the form so the player can try again.
    const struct Case {
        Bytes answer;
        bool ownOpenBefore;
        std::vector<std::string> boxes;
        bool ownOpenAfter, formOpenAfter;
    } cases[] = {
        {bookingwire::RegisterResult(0), false, {}, true, false},
        {bookingwire::RegisterResult(2), false, {Msg(1941)}, false, true},
        {bookingwire::RegisterResult(1), false, {Msg(1826)}, false, true},
        {bookingwire::RegisterResult(-1), false, {Msg(1826)}, false, true},
        {bookingwire::WithdrawResult(0), true, {}, false, true},
        {bookingwire::WithdrawResult(1), true, {}, false, true},
        {bookingwire::WithdrawResult(2), true, {Msg(1828)}, true, true},
        {bookingwire::WithdrawResult(3), true, {Msg(1829)}, false, true},
        {bookingwire::WithdrawResult(4), true, {}, true, true},
    };
    for (const Case& c : cases) {
        // The packets start with the id and a 16-bit result, low byte first. The cast to a signed
        // type makes 0xFF, 0xFF read as -1 in the label and not as 65535.
        SCOPED_TRACE(std::to_string(c.answer[0] | c.answer[1] << 8) + " result " +
                     std::to_string(static_cast<int16_t>(c.answer[2] | c.answer[3] << 8)));
        // The form has to be made before the own advertisement, because it is refused once that
        // window stands.
        g_windowMgr.MakeWindow(kForm);
        if (c.ownOpenBefore)
            g_windowMgr.MakeWindow(kOwnAd);
        ASSERT_TRUE(IsOpen(kForm));
        Receive(c.answer);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(IsOpen(kOwnAd), c.ownOpenAfter);
        EXPECT_EQ(IsOpen(kForm), c.formOpenAfter);
        Close(kOwnAd);
        Close(kForm);
    }
}

// A recruitment notice that arrives while another box is open leaves that box's text alone.
TEST_F(PartyBookingWnds, ANoticeWhileABoxIsOpenLeavesThatBoxsText) {
    g_windowMgr.MakeWindow(kOwnAd);
    std::vector<std::string> shown;
    bool sent = false;
    // Runs while the box is waiting for its answer. The flag is set before the packet is
    // delivered, so a second box opened by it could not deliver the packet again. The text is
    // copied before OK is pressed, as the box does not outlast the answer.
    mode.m_onPass = [&](UIWindow* modal) {
        auto* box = dynamic_cast<UIMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        if (!sent) {
            sent = true;
            Receive(bookingwire::WithdrawResult(2));
            shown = box->m_textViewer->m_items;
        }
        modal->SendMsg(nullptr, 6, kOk, 0, 0, 0);
    };
    party_booking_wnd::ShowNotice("Velmor Gate is full.");
    ASSERT_TRUE(sent);
    EXPECT_EQ(shown, std::vector<std::string>{"Velmor Gate is full."});
    // One box in the record: the refusal that came meanwhile was neither written into the open box
    // nor shown as a second one.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Velmor Gate is full."});
}

// Changed jobs and deleted advertisements reach the rows the list draws, listed or held back.
TEST_F(PartyBookingWnds, ChangedAndDeletedAdvertisementsUpdateTheirRows) {
    Open<UISeekPartyListWnd>(kList);
    Receive(bookingwire::SearchResults(true, {AdOf(1, "Brisa"), AdOf(2, "Mira"), AdOf(3, "Corvin")}));
    Receive(bookingwire::NewAd(AdOf(20, "Hilde")));
    // Key 4 is the marker, one above the last id 3. Because the server has more, advertisement 20
    // waits in m_pending.
    ASSERT_EQ(Keys(Store().m_list), (std::vector<int32_t>{1, 2, 3, 4}));
    ASSERT_EQ(Keys(Store().m_pending), std::vector<int32_t>{20});

    Receive(bookingwire::JobsChanged(2, {11, -1, 3, -1, -1, -1}));
    // The names follow the packet's slots, 11 before 3, and the empty slot between them is skipped
    // without leaving a stray comma.
    EXPECT_EQ(Store().m_list.at(2).jobs, Msg(1635) + "," + Msg(1714));
    EXPECT_EQ(Store().m_list.at(2).name, "Mira");
    EXPECT_EQ(Store().m_list.at(1).jobs, Msg(1712) + "," + Msg(1629));
    Receive(bookingwire::JobsChanged(20, {63, -1, -1, -1, -1, -1}));
    EXPECT_EQ(Store().m_pending.at(20).jobs, Msg(1687));
    // A change for an id that is in neither map is ignored and must not create a row.
    Receive(bookingwire::JobsChanged(99, {5, -1, -1, -1, -1, -1}));
    EXPECT_EQ(Store().m_list.size(), 4u);

    Receive(bookingwire::AdDeleted(2));
    Receive(bookingwire::AdDeleted(20));
    Receive(bookingwire::AdDeleted(99));
    // The marker stays when advertisements before it are deleted, so the rest can still be
    // fetched.
    EXPECT_EQ(Keys(Store().m_list), (std::vector<int32_t>{1, 3, 4}));
    EXPECT_TRUE(Store().m_pending.empty());
    EXPECT_EQ(Store().m_list.at(3).name, "Corvin");
}

// The elapsed time is the clock less the registration tick in the store, so neither late frames
// nor a window made anew can set it back.
TEST_F(PartyBookingWnds, TheClockShowsTheTimeSinceTheRegistration) {
    EXPECT_EQ(UISeekPartyWnd::ElapsedText(0), "00:00:00");
    EXPECT_EQ(UISeekPartyWnd::ElapsedText((3 * 3600 + 5) * 1000u), "03:00:05");
    // The hours wrap at 60, not at 24: 61 hours show as 01. Milliseconds are cut off and not
    // rounded, as the next line shows.
    EXPECT_EQ(UISeekPartyWnd::ElapsedText(61u * 3600 * 1000), "01:00:00");
    EXPECT_EQ(UISeekPartyWnd::ElapsedText((59 * 60 + 59) * 1000u + 999), "00:59:59");

    Store().m_registrationTick = 10000;
    auto* own = Open<UISeekPartyWnd>(kOwnAd);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->m_elapsed, 0u);
    // One late frame after three hours still shows three hours: the clock is not a frame count.
    plat::SetManualClock(true, 10000 + (3 * 3600 + 5) * 1000u);
    own->OnProcess();
    EXPECT_EQ(UISeekPartyWnd::ElapsedText(own->m_elapsed), "03:00:05");
    // One OnProcess moves the animation by a single frame even though three hours went by.
    EXPECT_EQ(own->m_frame, 2);

    // Made again after a map change, it counts from the registration.
    Close(kOwnAd);
    own = Open<UISeekPartyWnd>(kOwnAd);
    EXPECT_EQ(UISeekPartyWnd::ElapsedText(own->m_elapsed), "03:00:05");
}

TEST_F(PartyBookingWnds, TheOwnAdvertisementFoldsWithItsButtons) {
    auto* own = Open<UISeekPartyWnd>(kOwnAd);
    ASSERT_NE(own, nullptr);
    // The same button folds and unfolds: the first press gives kFoldedHeight, the second the full
    // 199.
    for (const int height : {UISeekPartyWnd::kFoldedHeight, 199}) {
        own->SendMsg(nullptr, 6, 179, 0, 0, 0);
        EXPECT_EQ(own->m_h, height);
        // The buttons hang on the lower right corner, so they have to be moved whenever the height
        // changes. Otherwise they would lie outside the folded window.
        EXPECT_EQ(own->m_cancelButton->m_x, own->m_w - 46);
        EXPECT_EQ(own->m_cancelButton->m_y, height - 24);
        EXPECT_EQ(own->m_rewriteButton->m_x, own->m_w - 92);
        EXPECT_EQ(own->m_rewriteButton->m_y, height - 24);
    }
    // Set before the window is opened again because the title is made from it on opening. 170 + 15
    // would be 185, which the level limit cuts to 175.
    g_bookingLevel = 170;
    Close(kOwnAd);
    own = Open<UISeekPartyWnd>(kOwnAd);
    EXPECT_EQ(own->m_title->m_fullText, Msg(1754) + " - 170~175");
    // The animation number is padded to two digits in the folder and the file name, while the
    // frame number is not: 7 stays "7". The picture's name differs between animations.
    for (const auto& [animation, frame, file] :
         {std::tuple{2, 7, "type_02\\seekparty_" + K("달기린") + "_02_7.bmp"},
          {4, 11, std::string("type_04\\seekparty_boya_04_11.bmp")}})
        EXPECT_EQ(UISeekPartyWnd::PicturePath(animation, frame),
                  UiFolderPrefix() + "basic_interface\\seekparty\\" + file);
}

TEST_F(PartyBookingWnds, GoldenImages) {
    auto* list = Open<UISeekPartyListWnd>(kList);
    ASSERT_NE(list, nullptr);
    // The answer says there is more, so the picture holds the marker row as well as the three
    // advertisements.
    Receive(bookingwire::SearchResults(true, {AdOf(1, "Brisa", 42, 0x0100, {1, 5, 11, -1, -1, -1}),
                                              AdOf(2, "Mira", 150, 0x0201, {2, -1, -1, -1, -1, -1}),
                                              AdOf(3, "Corvin", 12, 0x0101, {3, 4, 6, 7, 8, 9})}));
    list->OnLBtnDown(100, UISeekPartyListWnd::kListTop + UISeekPartyListWnd::kRowStep + 5);
    EXPECT_TRUE(Matches("list", list));

    auto* form = Open<UISeekPartyMBWnd>(kForm);
    ASSERT_NE(form, nullptr);
    // Tick shows the group of the box it clicks, so the form is pictured with the group of code
    // 13, the last one ticked.
    for (int code : {1, 13})
        Tick(form, code);
    EXPECT_TRUE(Matches("form", form));

    g_bookingLevel = 30;
    // Code 13 is registered but no longer wanted, so the job list's picture shows an unticked box
    // between ticked ones.
    g_ownBookingJobs = {{1, 1}, {13, 0}, {40, 1}};
    auto* own = Open<UISeekPartyWnd>(kOwnAd);
    ASSERT_NE(own, nullptr);
    // Animation, frame and time are set by hand so that the picture does not depend on chance or
    // the clock: 3723000 ms shows as 01:02:03. Invalidate makes the window redraw with them.
    own->m_animation = 2;
    own->m_frame = 7;
    own->m_elapsed = (1 * 3600 + 2 * 60 + 3) * 1000;
    own->Invalidate();
    EXPECT_TRUE(Matches("own", own));
    own->SendMsg(nullptr, 6, 179, 0, 0, 0);
    EXPECT_TRUE(Matches("own_folded", own));

    own->SendMsg(nullptr, 6, 261, 0, 0, 0);
    auto* jobs = dynamic_cast<UIJobListWnd*>(g_windowMgr.GetWindow(kJobList));
    ASSERT_NE(jobs, nullptr);
    EXPECT_TRUE(Matches("joblist", jobs));

    auto* help = Open<UIPartyBookingHelpWnd>(kHelp);
    ASSERT_NE(help, nullptr);
    // The text comes from the script's GetPartyBookingHelp. Checking it first tells a script that
    // gave no text apart from a drawing difference.
    EXPECT_FALSE(help->m_textViewer->m_items.empty());
    EXPECT_TRUE(Matches("help", help));
}
