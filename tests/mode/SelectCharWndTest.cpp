// The character selection window over the login mode's records: pages, keyboard moves, the slot
// remembered in "CURSLOT", and the packets its buttons send.
#include "LoginFixture.h"
#include "SoftwareScreen.h"

#include "ImageFiles.h"
#include "MainScript.h"
#include "MouseInput.h"
#include "Sprites.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "data/DataHooks.h"
#include "platform/text/Codepage.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "res/UIResourceMgr.h"
#include "state/GameStateSprites.h"
#include "ui/windows/select/CharLook.h"

#include "Contents/AccountLinkedUserData/AccountLinkedUserDataMgr.h"
#include "Contents/NResult.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "app/AsyncWorkMgr.h"
#include "base/MessageMgr.h"

#include "platform/fs/Fs.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateClock.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLogin.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/windows/select/UINewSelectCharWnd.h"

#include <lauxlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

void SetSlotCounts(int normal, int creatable, int usable) {
    AccountValues& acc = g_loginState.m_account;
    acc.normalSlots = normal;
    acc.premiumSlots = acc.billingSlots = 0;
    acc.creatableSlots = creatable;
    acc.usableSlots = usable;
}

uint32_t CurSlot() {
    plat::Registry key;
    uint32_t v = 0xFFFFFFFF;
    if (key.Open(plat::Registry::LocalMachine, g_setupKey))
        key.QueryDword("CURSLOT", v);
    return v;
}

} // namespace

class SelectWnd : public LoginTest {
  protected:
    UINewSelectCharWnd* Make() {
        auto* w = dynamic_cast<UINewSelectCharWnd*>(g_windowMgr.MakeWindow(277));
        EXPECT_NE(w, nullptr);
        return w;
    }
};

TEST_F(SelectWnd, KeysStayWithinTheSlotSumAndEveryMoveIsRemembered) {
    SetSlotCounts(9, 9, 9);
    UINewSelectCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_pageCount, 1);
    EXPECT_EQ(w->m_totalSlots, 15);
    struct Step {
        int key, page, index;
    };
    // right, down, down (past slot 8: refused), right x3, right (slot 9: refused), up, left x5, left at 0
    const Step steps[] = {{21, 0, 1}, {19, 0, 6}, {19, 0, 6}, {21, 0, 7}, {21, 0, 8}, {21, 0, 8},
                          {18, 0, 3}, {20, 0, 2}, {20, 0, 1}, {20, 0, 0}, {20, 0, 0}, {18, 0, 0}};
    for (const Step& s : steps) {
        w->SendMsg(nullptr, s.key, 0, 0, 0, 0);
        EXPECT_EQ(w->m_page, s.page) << s.key;
        EXPECT_EQ(w->m_pageIndex, s.index) << s.key;
        EXPECT_EQ(g_curCharInfo.GetSlot(), s.page * 15 + s.index);
    }
    w->SendMsg(nullptr, 21, 0, 0, 0, 0);
    EXPECT_EQ(CurSlot(), 1u);
}

TEST_F(SelectWnd, ARecordBeyondTheSlotSumAddsAPageThatOnlyTheMouseReaches) {
    SetSlotCounts(9, 9, 9);
    Feed(CharPage({Record(501, 20, "Nell")}));
    UINewSelectCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_pageCount, 2);
    EXPECT_EQ(w->m_totalSlots, 30);
    for (int i = 0; i < 12; ++i)
        w->SendMsg(nullptr, 21, 0, 0, 0, 0);
    EXPECT_EQ(w->m_page * 15 + w->m_pageIndex, 8);
    w->SendMsg(nullptr, 6, UINewSelectCharWnd::ID_PAGE_RIGHT, 0, 0, 0);
    EXPECT_EQ(w->m_page, 1);
    w->SendMsg(w->m_slotButtons[5], 6, UINewSelectCharWnd::ID_SLOT, 0, 0, 0);
    EXPECT_EQ(g_curCharInfo.GetSlot(), 20);
    EXPECT_EQ(CurSlot(), 20u);
    EXPECT_EQ(w->m_infoLabels[0]->m_shownText, g_jobState.GetJobName(0));
}

// The job a record shows is named for the record's own sex and the service: moving between a
// woman's and a man's record renames the sex-dependent jobs in the information panel each time.
TEST_F(SelectWnd, TheJobNameFollowsTheSexOfTheChosenRecordAndTheService) {
    using plat::codepage::K;
    struct Restore {
        std::vector<std::string> names = g_jobState.m_jobNames;
        int service = g_serviceType;
        ~Restore() {
            g_jobState.m_jobNames = names;
            g_serviceType = service;
        }
    } restore;
    SetSlotCounts(9, 9, 9);
    Feed(CharPage({Record(701, 0, "Ivy", 4046, 0), Record(702, 1, "Jory", 4046, 1),
                   Record(703, 2, "Kira", 4050, 0), Record(704, 3, "Lorn", 4050, 1)}));
    UINewSelectCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    struct Case {
        int service;
        std::vector<std::string> names; ///< slots 0..3
    };
    const Case cases[] = {
        {1, {"TaeKwon Girl", "TaeKwon Boy", "Munak", "Bongun"}},
        {0, {K("태권소녀"), K("태권소년"), "Munak", "Bongun"}},
    };
    for (const Case& c : cases) {
        g_serviceType = c.service;
        // From slot 0 to slot 3 and back, every step showing the chosen record.
        for (int key : {21, 21, 21, 20, 20, 20}) {
            w->SendMsg(nullptr, key, 0, 0, 0, 0);
            const int slot = w->m_pageIndex;
            ASSERT_LT(slot, 4);
            EXPECT_EQ(w->m_infoLabels[0]->m_shownText, c.names[static_cast<size_t>(slot)])
                << "service " << c.service << ", slot " << slot;
        }
    }
}

TEST_F(SelectWnd, ARememberedSlotOnAMissingPageFallsBackToTheFirstPage) {
    SetSlotCounts(30, 30, 30);
    {
        plat::Registry key;
        ASSERT_TRUE(key.Create(plat::Registry::LocalMachine, g_setupKey));
        key.SetDword("CURSLOT", 37);
    }
    UINewSelectCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_pageCount, 2);
    EXPECT_EQ(w->m_page, 0);
    EXPECT_EQ(w->m_pageIndex, 7);
    EXPECT_EQ(g_curCharInfo.GetSlot(), 7);
}

TEST_F(SelectWnd, ButtonsSendTheirPacketsAndPlayAsksTheMode) {
    SetSlotCounts(9, 9, 9);
    Feed(CharPage({Record(601, 0, "Orla")}));
    M().m_nextSubState = -1;
    nettest::Peer peer;
    ASSERT_TRUE(CVelConnection::GetInstance().Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    g_identityState.m_accountId = 2000001;
    UINewSelectCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_reserveButton->m_disabled, 0);
    w->SendMsg(nullptr, 6, UINewSelectCharWnd::ID_RESERVE, 0, 0, 0);
    w->SendMsg(nullptr, 6, UINewSelectCharWnd::ID_CANCEL_RESERVE, 0, 0, 0);
    w->SendMsg(nullptr, 6, UINewSelectCharWnd::ID_SECOND_PASSWORD, 0, 0, 0);
    CVelConnection::GetInstance().Poll();
    EXPECT_EQ(peer.Read(18), nettest::Cat({nettest::Wire().U16(0x827).U32(601).bytes,
                                           nettest::Wire().U16(0x82b).U32(601).bytes,
                                           nettest::Wire().U16(0x8c5).U32(2000001).bytes}));
    // Enter plays the chosen character.
    w->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(M().m_nextSubState, 9);
    EXPECT_EQ(g_characterState.GetCharName(), "Orla");
    EXPECT_EQ(w->m_busy, 1);
}

// A click on the exit control saves the account's settings before it asks whether to quit: the
// document is posted while the question stands, and a player who then stays is not quit.
TEST_F(SelectWnd, TheExitControlSavesTheAccountsSettingsBeforeAsking) {
    ASSERT_TRUE(CWhisperBlockMgr::CreateInstance());
    ASSERT_TRUE(CAccountLinkedUserDataMgr::CreateInstance());
    // Not started: a posted job waits in its queue.
    ASSERT_TRUE(NMessageMgr::CreateInstance());
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(1));
    CAccountLinkedUserDataMgr* data = CAccountLinkedUserDataMgr::GetInstance();
    data->RequestLoad(7, "Eastreach");
    data->OnLoaded(NResult<bool>(true, "", "", 0), 7, "Eastreach", "{\"Type\": 2}");
    ASSERT_TRUE(data->IsLoaded());
    CWhisperBlockMgr::GetInstance()->Add("Bryn");
    SetSlotCounts(9, 9, 9);
    Feed(CharPage({Record(601, 0, "Orla")}));
    UINewSelectCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    UIWindow* exit = nullptr;
    for (UIWindow* child : w->Children())
        if (child->m_id == UINewSelectCharWnd::ID_CLOSE)
            exit = child;
    ASSERT_NE(exit, nullptr);
    int savesWhileAsked = -1;
    onFrame = [&] {
        if (g_windowMgr.m_modal && savesWhileAsked < 0)
            savesWhileAsked = data->GetSavesInFlight();
    };
    boxAnswer = MB_RESULT_NO;
    g_modeMgr.m_isRunning = 1;
    vel::test::ClickAt(exit, exit->m_w / 2, exit->m_h / 2);
    onFrame = nullptr;
    EXPECT_EQ(boxes, std::vector<std::string>{"m17"});
    EXPECT_EQ(savesWhileAsked, 1);
    EXPECT_EQ(g_modeMgr.m_isRunning, 1) << "the player stayed";
    CAsyncWorkMgr::DestroyInstance();
    NMessageMgr::DestroyInstance();
    CAccountLinkedUserDataMgr::DestroyInstance();
    CWhisperBlockMgr::DestroyInstance();
}

namespace {

void WriteLooseFile(const std::string& rel, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(rel).parent_path());
    std::ofstream(rel, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// The disk path of a sprite resource name.
std::string SpriteDiskPath(std::string name) {
    name = plat::codepage::ToUtf8(name, 949);
    std::replace(name.begin(), name.end(), '\\', '/');
    return "data/" + name;
}

} // namespace

// A figure of the selection is drawn as the character looks in the game: its robe first, then
// body and head, then the headgears in the order the scripts rank them. A Doram figure stands
// where the item-position script moves each layer, the head on the body's attach point, the
// headgears on the head's; a top headgear of view 181 sits 7 pixels higher.
TEST_F(SelectWnd, AFigureShowsItsRobeAndItsHeadgearsInTheScriptsOrderAndPlaces) {
    vel::test::SoftwareScreen screen(1024, 768);
    ASSERT_TRUE(screen.Open());
    vel::test::HeldMainScript script;
    // Lower headgear (code 2) first, then the middle (4), the top (3) last; Doram layers moved by
    // (2, 3) for body and head and by (view mod 7, view mod 5) for a headgear.
    ASSERT_EQ(luaL_dostring(DataMainScript()->GetState(),
                            "function GetLayerPriority(dir, code, view)\n"
                            "  if code == 2 then return 1 elseif code == 4 then return 5 else return 9 end\n"
                            "end\n"
                            "function OffsetItemPos_GetOffsetForDoram(view, dir, sex)\n"
                            "  if view == 0 then return 2, 3 end\n"
                            "  return view % 7, view % 5\n"
                            "end\n"),
              0);
    constexpr int kDoram = 4218, kRobe = 3, kMiddle = 11, kTop = 181, kLower = 13;
    RecordValues v;
    v.robe = kRobe;
    v.accessory1 = kTop;
    v.accessory2 = kMiddle;
    v.accessory3 = kLower;
    SetSlotCounts(9, 9, 9);
    Feed(CharPage({Record(601, 0, "Orla", kDoram, 1, 0, "velmor.gat", v)}));
    // Each layer a square of its own size; body and head meet at their attach points, as do head
    // and headgears.
    const struct {
        CharLook::Layer layer;
        int size, clips;
        vel::test::ActAttach attach;
    } layers[] = {{CharLook::BODY, 10, 1, {5, 6, 1}},
                  {CharLook::HEAD, 8, 2, {1, 2, 1}},
                  {CharLook::ACCESSORY2, 6, 1, {0, 1, 1}},
                  {CharLook::ACCESSORY1, 4, 1, {0, 0, 1}},
                  {CharLook::ACCESSORY3, 2, 1, {1, 0, 1}}};
    UINewSelectCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    CharLook& look = w->m_looks[0];
    EXPECT_EQ(look.robe, kRobe);
    EXPECT_EQ(look.view[CharLook::ACCESSORY1], kTop);
    for (const auto& l : layers) {
        const vel::test::SquareLayer square = vel::test::MakeSquareLayer(l.size, 1, l.clips, {l.attach});
        const std::string name = "figure" + std::to_string(l.layer);
        WriteLooseFile("data/sprite/" + name + ".spr", square.spr.Bytes());
        WriteLooseFile("data/sprite/" + name + ".act", square.act.Bytes());
        look.actName[l.layer] = name + ".act";
        look.sprName[l.layer] = name + ".spr";
    }
    // The robe's folder and the job's sprite word as the data tables give them.
    const CUIResourceNames savedNames = CUIResourceMgr::Names();
    CUIResourceMgr::Names().robeSprName = [](int id, std::string& out) {
        out = id == kRobe ? "mantle" : "";
        return !out.empty();
    };
    CUIResourceMgr::Names().jobSprName = [](int) { return std::string("dorm"); };
    const vel::test::SquareLayer robe = vel::test::MakeSquareLayer(12, 1, 1);
    const std::string robeSpr = g_spriteState.GetRobeSprName(kDoram, look.sex, kRobe, false);
    const std::string robeAct = g_spriteState.GetRobeActName(kDoram, look.sex, kRobe, false);
    ASSERT_FALSE(robeSpr.empty());
    WriteLooseFile(SpriteDiskPath(robeSpr), robe.spr.Bytes());
    WriteLooseFile(SpriteDiskPath(robeAct), robe.act.Bytes());
    plat::fs::NoteFolderChange();

    w->m_renderItems.clear();
    w->OnDraw();
    CUIResourceMgr::Names() = savedNames;
    const float scale = CGameStateJobs::GetJobSpriteScale(kDoram);
    struct Quad {
        int size, x, y;
        bool operator==(const Quad&) const = default;
    };
    // Each square is centred on the point it is drawn at.
    std::vector<Quad> drawn;
    for (const RPQuad* q : w->m_renderItems) {
        const int size = static_cast<int>(std::lround((q->verts[1].x - q->verts[0].x) / scale)) + 1;
        drawn.push_back({size, static_cast<int>(std::lround(q->verts[0].x - 0.5f)) - w->m_x + size / 2,
                         static_cast<int>(std::lround(q->verts[0].y - 0.5f)) - w->m_y + size / 2});
    }
    // The figure stands at (90, 158). The head: Doram (2, 3) and body point - head point (4, 4).
    const int headX = 90 + 2 + 4, headY = 158 + 3 + 4;
    const std::vector<Quad> expected = {
        {12, 90, 158},                                                 // the robe
        {10, 90 + 2, 158 + 3},                                         // the body
        {8, headX, headY},                                             // the head
        {2, headX + kLower % 7 + 1 - 1, headY + kLower % 5 + 2 - 0},   // the lower headgear
        {6, headX + kMiddle % 7 + 1 - 0, headY + kMiddle % 5 + 2 - 1}, // the middle headgear
        {4, headX + kTop % 7 + 1 - 0, headY + kTop % 5 + 2 - 0 - 7},   // the top headgear, lifted
    };
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(drawn[i].size, expected[i].size) << i;
        EXPECT_EQ(drawn[i].x, expected[i].x) << i;
        EXPECT_EQ(drawn[i].y, expected[i].y) << i;
    }
    w->m_renderItems.clear();
    g_windowMgr.RemoveAllWindows();
    InstanceCResMgr().UnloadAll();
    screen.Close();
}

// The item-position script places a Doram figure for the sex the game state holds (the account's
// from the login answer), whatever the figure's own record says.
TEST_F(SelectWnd, ADoramFigureIsPlacedForTheSexOfTheGameStateNotOfItsRecord) {
    vel::test::SoftwareScreen screen(1024, 768);
    ASSERT_TRUE(screen.Open());
    vel::test::HeldMainScript script;
    ASSERT_EQ(
        luaL_dostring(DataMainScript()->GetState(),
                      "function OffsetItemPos_GetOffsetForDoram(view, dir, sex) return 10 + sex, 0 end\n"),
        0);
    constexpr int kDoram = 4218;
    const struct {
        const char* what;
        int account, record;
    } cases[] = {{"a woman's account, a man", 0, 1},
                 {"a man's account, a woman", 1, 0},
                 {"a woman's account, the account's sex", 0, 99}};
    // The figure's files are named by the client's own name builders.
    const CUIResourceNames savedNames = CUIResourceMgr::Names();
    const CSprRes::Options savedOptions = CSprRes::GetOptions();
    g_spriteState.InstallResourceNames();
    g_jobState.InitJobSpriteNames();
    const vel::test::SquareLayer body = vel::test::MakeSquareLayer(10, 1, 1);
    for (int sex : {0, 1}) {
        WriteLooseFile(SpriteDiskPath("sprite\\" + g_spriteState.GetBodySprName(kDoram, sex, 0)),
                       body.spr.Bytes());
        WriteLooseFile(SpriteDiskPath("sprite\\" + g_spriteState.GetBodyActName(kDoram, sex, 0)),
                       body.act.Bytes());
    }
    plat::fs::NoteFolderChange();
    SetSlotCounts(9, 9, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nettest::Wire accept;
        accept.U16(0xac4).U16(0).U32(111).U32(2000001).U32(222).U32(0).Text("2026-12-12 10:00:00", 26);
        accept.U8(static_cast<uint32_t>(c.account)).Text("0123456789abcdef", 16).U8(0);
        Feed(accept.WithLength());
        Feed(CharPage({Record(601, 0, "Orla", kDoram, c.record)}));
        UINewSelectCharWnd* w = Make();
        ASSERT_NE(w, nullptr);
        w->m_renderItems.clear();
        w->OnDraw();
        // Only the body has files: one square, centred where it is drawn.
        ASSERT_EQ(w->m_renderItems.size(), 1u);
        const RPQuad* q = w->m_renderItems.front();
        const float scale = CGameStateJobs::GetJobSpriteScale(kDoram);
        const int size = static_cast<int>(std::lround((q->verts[1].x - q->verts[0].x) / scale)) + 1;
        EXPECT_EQ(static_cast<int>(std::lround(q->verts[0].x - 0.5f)) - w->m_x + size / 2,
                  90 + 10 + c.account);
        w->m_renderItems.clear();
        g_windowMgr.RemoveAllWindows();
        InstanceCResMgr().UnloadAll();
    }
    CUIResourceMgr::Names() = savedNames;
    CSprRes::GetOptions() = savedOptions;
    screen.Close();
}

// A character waiting for deletion offers the cancel button, and the delete button once its time
// has passed; the time is the server's unsigned 32-bit one, so a deletion after 2038 is still one.
TEST_F(SelectWnd, DeletionTimesPastTwentyThirtyEightStillWait) {
    SetSlotCounts(9, 9, 9);
    const struct {
        const char* what;
        int inSeconds;        ///< the deletion's delay as the server gives it
        int64_t clock;        ///< the wall clock when the window shows the record
        int cancel, deletion; ///< the buttons shown
    } cases[] = {
        {"a day from now", 86400, 1700000000, 1, 0},
        {"that day passed", 86400, 1700086401, 1, 1},
        {"in 2039", 500000000, 1700000000, 1, 0},
        {"in 2039, a second before", 500000000, 2199999999, 1, 0},
        {"in 2039, passed", 500000000, 2200000001, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::SetManualWallClock(1700000000);
        Feed(CharPage({Record(801, 0, "Quill", 0, 1, c.inSeconds)}));
        M().m_nextSubState = -1;
        plat::SetManualWallClock(c.clock);
        UINewSelectCharWnd* w = Make();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_reserveButton->m_disabled, 1);
        EXPECT_EQ(w->m_cancelButton->m_show, c.cancel);
        EXPECT_EQ(w->m_deleteButton->m_show, c.deletion);
        g_windowMgr.RemoveAllWindows();
        M().m_numChar = M().m_numCharPending = 0;
    }
    plat::SetManualWallClock(1700000000);
}

TEST_F(SelectWnd, ABlockedCharacterCannotBePlayed) {
    SetSlotCounts(9, 9, 9);
    Feed(CharPage({Record(701, 0, "Pell")}));
    M().m_nextSubState = -1;
    g_loginState.m_account.blockedChars.push_back({701, "2027-01-01"});
    UINewSelectCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, UINewSelectCharWnd::ID_START, 0, 0, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"m823"});
    EXPECT_EQ(M().m_nextSubState, -1);
    EXPECT_EQ(w->m_busy, 0);
}

TEST_F(SelectWnd, TheInformationPanelShowsAtItsPlaceInItsOwnSize) {
    const imagefiles::Bytes panel = imagefiles::Bmp24(200, 500, std::vector<uint32_t>(200 * 500, 0x30A050));
    std::filesystem::create_directories(
        std::filesystem::u8path("data/texture/유저인터페이스/select_character_ver3"));
    std::ofstream(std::filesystem::u8path("data/texture/유저인터페이스/select_character_ver3/img_info.bmp"),
                  std::ios::binary)
        .write(reinterpret_cast<const char*>(panel.data()), static_cast<std::streamsize>(panel.size()));
    // Written past the file layer: the resources learn of it as of another program's file.
    plat::fs::NoteFolderChange();
    SetSlotCounts(9, 9, 9);
    UINewSelectCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    w->InvalidateAll();
    w->DrawTree(false);
    auto rgb = [&](int x, int y) { return w->m_dc->GetPixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(rgb(809, 26), 0x30A050u);
    EXPECT_EQ(rgb(809 + 199, 26 + 100), 0x30A050u);
    EXPECT_NE(rgb(808, 26), 0x30A050u);
}

TEST_F(SelectWnd, TheTitleAndThePageNumberStandCentredBetweenThePageArrows) {
    // Arrows as wide as the demo's; one page shows the "off" pictures of both.
    const imagefiles::Bytes arrow = imagefiles::Bmp24(24, 24, std::vector<uint32_t>(24 * 24, 0x6070A0));
    const auto folder = std::filesystem::u8path("data/texture/유저인터페이스/select_character_ver3");
    std::filesystem::create_directories(folder);
    for (const char* name : {"bt_left_off.bmp", "bt_right_off.bmp"})
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(arrow.data()), static_cast<std::streamsize>(arrow.size()));
    plat::fs::NoteFolderChange();
    SetSlotCounts(9, 9, 9);
    UINewSelectCharWnd* w = Make();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->m_leftButton->m_w, 24);
    EXPECT_EQ(w->m_pageText->m_shownText, "1 / 1");
    for (UIStaticText* t : {w->m_titleText, w->m_pageText}) {
        const int width =
            w->GetTextWidth(t->m_shownText.c_str(), 0, t->m_fontFace, t->m_fontHeight, t->m_fontWeight);
        ASSERT_GT(width, 0) << t->m_shownText;
        EXPECT_NEAR(t->m_x + width / 2.0, 896.0, 1.0) << t->m_shownText;
        EXPECT_GE(t->m_x, w->m_leftButton->m_x + w->m_leftButton->m_w) << t->m_shownText;
        EXPECT_LE(t->m_x + width, w->m_rightButton->m_x) << t->m_shownText;
        EXPECT_GE(t->m_w, width) << t->m_shownText;
    }
    EXPECT_EQ(w->m_titleText->m_y, 538);
    EXPECT_EQ(w->m_pageText->m_y, 564);
}

// Playing a character keeps the chat window and the shortcut bar as the saved layout shows them,
// whatever its experience (bytes 6 and 7 of its record), and its map entry shows them so.
TEST_F(SelectWnd, PlayingACharacterKeepsTheLayoutsChatAndShortcutBarStates) {
    struct Case {
        int32_t chat, bar;
        uint64_t exp;
    } cases[] = {{1, 1, 1234}, {0, 0, 0x01010000}, {1, 0, 0x00010000}, {0, 1, 0x01000000}};
    for (const Case& c : cases) {
        SetSlotCounts(9, 9, 9);
        RecordValues values;
        values.exp = c.exp;
        Feed(CharPage({Record(601, 0, "Orla", 0, 1, 0, "velmor.gat", values)}));
        // Back at the character selection, as after the character list.
        M().m_nextSubState = 7;
        ASSERT_TRUE(RunUntil([&] { return M().m_subState == 7; }));
        M().m_nextSubState = -1;
        nettest::Peer peer;
        ASSERT_TRUE(CVelConnection::GetInstance().Connect(nettest::Addr("127.0.0.1", peer.port)));
        ASSERT_TRUE(peer.Accept());
        g_windowMgr.m_settings.chatWndShow = c.chat;
        g_windowMgr.m_rects[UIRectInfo::SHORTCUT].extra[UIRectInfo::SINGLE_SHOW] = c.bar;
        UINewSelectCharWnd* w = Make();
        ASSERT_NE(w, nullptr);
        w->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter plays the chosen character
        ASSERT_TRUE(RunUntil([&] { return M().m_subState == 9; }));
        EXPECT_EQ(g_windowMgr.m_settings.chatWndShow, c.chat) << c.exp;
        EXPECT_EQ(g_windowMgr.m_rects[UIRectInfo::SHORTCUT].extra[UIRectInfo::SINGLE_SHOW], c.bar) << c.exp;

        // The map's first window reopens them as the layout had them.
        g_windowMgr.MakeWindow(0);
        UIWindow* bar = g_windowMgr.GetWindow(36);
        EXPECT_EQ(bar != nullptr && bar->m_show != 0, c.bar != 0) << c.exp;
        g_windowMgr.RemoveAllWindows();
        CVelConnection::GetInstance().Disconnect();
    }
}

// A step of the login forgets what the last character's session left: its pet and the map
// server's clock.
TEST_F(SelectWnd, EachLoginStepForgetsTheLastCharactersPetAndServerClock) {
    SetSlotCounts(9, 9, 9);
    Feed(CharPage({Record(601, 0, "Orla")}));
    for (int state : {7, 8}) {
        g_companionState.m_petActorId = 4711;
        g_clockState.SetServerTick(plat::TimeMs() - 5000);
        ASSERT_NE(g_clockState.m_serverTickOffset, 0);
        M().m_nextSubState = state;
        ASSERT_TRUE(RunUntil([&] { return M().m_subState == state; })) << state;
        EXPECT_EQ(g_companionState.m_petActorId, -1) << state;
        EXPECT_EQ(g_clockState.m_serverTickOffset, 0) << state;
        EXPECT_EQ(g_clockState.m_nTickDriftCount, 0) << state;
    }
}
