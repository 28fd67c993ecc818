// The refining window made by id through the window manager on a 1024 x 768 screen, with pictures
// and message texts generated here: what it shows (golden images), the item, material and
// blessing choices, the requests it sends to a loopback server, the process animation ending in
// the result, and the drag of its item let go over the scene.
#include "GameStateFixture.h"
#include "Golden.h"
#include "ImageFiles.h"
#include "MsgStrings.h"
#include "Packets.h"
#include "PakFixture.h"
#include "StandInSpies.h"
#include "UiPictures.h"
#include "WindowPicture.h"
#include "WindowTest.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Font.h"
#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "mkclient/ControlData.h"
#include "mkclient/LoginData.h"
#include "mkclient/UiData.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"
#include "state/GameStateItems.h"
#include "state/GameStateWallet.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/refining/UIRefiningWnd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <tuple>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;
using plat::codepage::K;
using namespace vel::test;

// SetUp gives the player the knife, the ore and the blessing but no stone, so an offer naming the
// stone shows how a missing material is treated until a case adds one.
constexpr int kKnife = 1201, kOre = 985, kStone = 984, kBlessing = 6635;
// The knife's inventory index, not its item id. Requests name the item by this index and the
// material by its item id.
constexpr int kKnifeIndex = 2;

// The string is built from a pointer and a length because bitmap data holds zero bytes, which
// would cut off a string built from the pointer alone.
std::string Bmp(int w, int h, const std::vector<uint32_t>& px) {
    const Bytes b = imagefiles::Bmp24(w, h, px);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}
/// A filled picture with a lighter border and, for an animation, a mark that walks with the frame.
std::string MakePanel(int w, int h, uint32_t fill, int frame) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h), fill);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            // Each frame moves the mark ten pixels right: frame 3 covers x 36 to 41 and frame 19
            // covers x 196 to 201, still inside a 262 pixel background. A negative frame draws no
            // mark.
            const bool mark = frame >= 0 && y >= 4 && y < 10 && x >= 6 + frame * 10 && x < 12 + frame * 10;
            if (border || mark)
                px[static_cast<size_t>(y * w + x)] = border ? 0xF0E0C0 : 0xFFFFFF;
        }
    return Bmp(w, h, px);
}
/// Every case writes the same hundred pictures: each is made once.
const std::string& Panel(int w, int h, uint32_t fill, int frame = -1) {
    // The map outlives the single case, so later cases reuse its pictures. References to std::map
    // values survive later insertions, which lets the function return one.
    static std::map<std::tuple<int, int, uint32_t, int>, std::string> made;
    auto [at, added] = made.try_emplace({w, h, fill, frame});
    if (added)
        at->second = MakePanel(w, h, fill, frame);
    return at->second;
}

/// The texts the window shows, as the client holds them.
const std::map<int, const char*>& Texts() {
    // Message id to text. The 3285 entry is a printf format whose %% prints one percent sign.
    // Cases look texts up with at(), which throws on an id that is not listed here.
    static const std::map<int, const char*> texts = {
        {218, "취소"},
        {498, "제련이 성공적으로 되었습니다."},
        {499, "제련이 실패하였습니다."},
        {2966, "제련"},
        {2967, "대장장이의 축복을 사용중입니다."},
        {2968, "디루가 부족합니다."},
        {2969, "대장장이의 축복 개수가 부족합니다."},
        {2970, "해당 장비는 제련이 불가능합니다."},
        {2971, "제련 성공"},
        {2974, "성공"},
        {2988, "제련 실패시 장비가 사라집니다."},
        {3241, "다시하기"},
        {3285, "확률 : %d%%"},
        {2973, "돌아가기"},
    };
    return texts;
}

/// The item description window: keeps the item ids it was asked to describe.
class DescriptionSpy : public UIWindow {
  public:
    // Message 24 carries a pointer to the item record in its first argument. A null is not
    // recorded, and every message still goes on to the base class.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 24 && a)
            described.push_back(reinterpret_cast<const CItemRecord*>(a)->GetItemId());
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
    // Static because the window manager makes the spy through the factory in SetUp and the cases
    // hold no pointer to it. The list therefore outlasts a case and must be cleared before the
    // next one.
    static std::vector<int> described;
};
std::vector<int> DescriptionSpy::described;

// Each case starts with a connected loopback peer, a filled inventory and an open, empty refining
// window. Cases call the window's handlers directly, then check its fields, the bytes the peer
// received and the notice text.
class RefiningWnd : public vel::test::StandInWindowTest {
  protected:
    RefiningWnd() : StandInWindowTest(10000) {}

    void SetUp() override {
        StandInWindowTest::SetUp();
        std::vector<mkclient::UiFile> files = mkclient::UiFiles();
        AddPictures(files, mkclient::ControlPictureFiles());
        AddUnderUiFolder(files, mkclient::LoginPictureFiles());
        WritePictures();
        // The tables are a run of id#name# pairs. The ore and the stone share one picture name,
        // but the display names below tell them apart.
        const std::string items = "985#healing_draught#984#healing_draught#6635#plain_tunic#1201#knife#";
        folder.Write("data/EventIdNum2ItemResNameTable.txt", items);
        folder.Write("data/EventNum2ItemResNameTable.txt", items);
        const std::string names = "985#Velmor Ore#984#Eastreach Stone#6635#Smith's Blessing#1201#Knife#";
        folder.Write("data/EventIdNum2ItemDisplayNameTable.txt", names);
        folder.Write("data/EventNum2ItemDisplayNameTable.txt", names);
        // The four tables must be in the folder before this call, which loads them.
        LoadItemTables();
        WriteUiFolder(files, 3300, {Texts().begin(), Texts().end()});

        DescriptionSpy::described.clear();
        // The factory must be in place before MakeWindow below. It gives the spy for id 12 and the
        // real refining window for its own id; other ids yield null.
        windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id == 12)
                return std::make_unique<DescriptionSpy>();
            if (id != UIRefiningWnd::kWindowId)
                return nullptr;
            // The id's row gives a class name, and that name gives the function that creates the
            // window. The unique_ptr takes ownership of the raw pointer it returns.
            return std::unique_ptr<UIWindow>(FindWindowClass(FindWindowIdRow(id)->className)(0));
        };

        // The knife at index 2 is identified and can be offered; the one at index 7 is not and
        // must be refused. Three ores and a single blessing set the limits the material and
        // blessing cases test.
        Own(kKnifeIndex, kKnife, 1, true);
        Own(5, kOre, 3, true);
        Own(6, kBlessing, 1, true);
        Own(7, kKnife, 1, false);
        // Enough for the costs offered in the cases, 500 to 2000. Cases about a shortage lower it
        // themselves.
        g_walletState.m_money = 5000;

        ASSERT_TRUE(nettest::ConnectClient(peer));
        wnd = dynamic_cast<UIRefiningWnd*>(g_windowMgr.MakeWindow(UIRefiningWnd::kWindowId));
        ASSERT_NE(wnd, nullptr);
    }
    void TearDown() override {
        // The fresh manager replaces the one that held this case's window, so wnd must not be used
        // from here on.
        g_windowMgr = UIWindowMgr();
        CVelConnection::GetInstance().Disconnect();
        // The connection is a singleton shared by the cases. Bytes left in its queues could turn
        // up in the next case's Sent().
        CVelConnection::GetInstance().ResetQueues();
        ClearItemTables();
        StandInWindowTest::TearDown();
    }
    void WritePictures() {
        const std::string dir = std::string(mkclient::UiFolder()) + "refining_renewal/";
        const struct {
            const char* pattern;
            int frames;
            uint32_t fill;
        } backgrounds[] = {{"bg_refining_wait_%02d.bmp", 4, 0x605848},   {"bg_refiningA_ready_%02d.bmp", 3, 0x706050},
                           {"bg_refiningB_ready_%02d.bmp", 3, 0x586050}, {"bg_refiningA_process_%02d.bmp", 9, 0x805030},
                           {"bg_refiningB_process_%02d.bmp", 9, 0x805030}, {"bg_refining_process_%02d.bmp", 14, 0x904020},
                           {"bg_refining_success_%02d.bmp", 17, 0x407040}, {"bg_refining_fail_%02d.bmp", 20, 0x703030}};
        char name[64];
        for (const auto& b : backgrounds)
            for (int f = 0; f < b.frames; ++f) {
                // The pattern and the frame give names such as bg_refining_wait_00.bmp. The frame
                // number also places the walking mark, so golden images can tell one frame from
                // another.
                std::snprintf(name, sizeof name, b.pattern, f);
                folder.Write(dir + name, Panel(262, 302, b.fill, f));
            }
        for (int slot = 0; slot < 5; ++slot) {
            std::snprintf(name, sizeof name, "slot_select_blue%d.bmp", slot);
            folder.Write(dir + name, Panel(47, 52, 0xC06030));
        }
        folder.Write(dir + "slot_select_red.bmp", Panel(47, 52, 0x3030C0));
        folder.Write(dir + "ico_notice.bmp", Panel(14, 14, 0x30A0E0));
        const std::string basic = std::string(mkclient::UiFolder()) + "basic_interface/";
        folder.Write(basic + "sys_close_off.bmp", Panel(11, 11, 0x304870));
        folder.Write(basic + "sys_close_on.bmp", Panel(11, 11, 0x5878A8));
        folder.Write(basic + "sys_base_on.bmp", Panel(11, 11, 0x5878A8));
        folder.Write(dir + "bt_refining_normal.bmp", Panel(96, 44, 0x50A0D0));
        folder.Write(dir + "bt_refining_press.bmp", Panel(96, 44, 0x4090C0));
        folder.Write(dir + "bt_refining_disable.bmp", Panel(96, 44, 0x909090));
        for (const char* kind : {"again", "return"})
            for (const char* look : {"success", "fail"})
                for (const char* state : {"normal", "press"}) {
                    // Two kinds, two looks and two states make eight names. The longest,
                    // bt_refining_return_success_normal.bmp, has 37 characters and fits the 64
                    // byte buffer.
                    std::snprintf(name, sizeof name, "bt_refining_%s_%s_%s.bmp", kind, look, state);
                    folder.Write(dir + name, Panel(100, 44, look[0] == 's' ? 0x60B060 : 0xB06060));
                }
    }
    // Appends without looking for an entry with the same index, so callers must choose a free one.
    static void Own(int index, int itemId, int count, bool identified) {
        CItemRecord r;
        r.m_index = index;
        r.SetItemId(itemId);
        r.m_count = count;
        r.m_isIdentified = identified ? 1 : 0;
        r.m_type = 5;
        g_itemState.m_inventoryList.push_back(r);
    }
    /// n bytes the client sent, or what came before a short quiet spell.
    Bytes Sent(size_t n = 1) {
        // Poll lets the connection handle its queued traffic before the peer reads.
        CVelConnection::GetInstance().Poll();
        // A count above one means bytes are expected and gets the long wait. The default of one is
        // for checks that nothing was sent, and its short wait keeps those quick.
        return peer.Read(n, n > 1 ? 2000 : 50);
    }
    /// The knife offered with the ore (90 %, 500 diru) and a stone the player lacks; a blessing
    /// of `blessings` pieces may guard it.
    void OfferKnife(int blessings = 0) {
        // Each entry is item id, chance in percent and cost, so the ore lands in slot 0 and the
        // stone in slot 1.
        const SRefineMaterial materials[2] = {{kOre, 90, 500}, {kStone, 100, 2000}};
        wnd->OnRefineInfo(kKnifeIndex, 2, materials, blessings);
    }
    void Click(int x, int y) { wnd->OnLBtnUp(x, y); }
    // Message 6 with a control's id is what a pressed button sends its window, so no button has to
    // be hit by position.
    void Control(int id) { wnd->SendMsg(nullptr, 6, id, 0, 0, 0); }
    /// Runs frames until the animation stops changing state or `ms` passed.
    void Run(uint32_t ms) {
        // Steps of 101 ms put each OnProcess just past a 100 ms frame. The number of steps is ms /
        // 101 rounded up: Run(1300) makes 13, Run(300) makes 3 and Run(2000) makes 20, whatever
        // state the window reaches on the way.
        for (uint32_t t = 0; t < ms; t += 101) {
            plat::AdvanceTime(101);
            wnd->OnProcess();
        }
    }
    ::testing::AssertionResult Matches(const char* name) {
        return golden::MatchesGolden(std::string("ui/windows/refining/golden/") + name + ".png",
                                     golden::ComposedPicture(*wnd), golden::UsedFontFiles());
    }
    // The text on display now, which may be a timed notice covering a lasting one.
    std::string NoticeText() const { return wnd->m_notice->m_shown; }

    nettest::Peer peer;
    // Not owned here: the window manager holds the window, and the pointer is dead once the window
    // closes.
    UIRefiningWnd* wnd = nullptr;
};

} // namespace

TEST_F(RefiningWnd, GoldenImages) {
    EXPECT_TRUE(Matches("wait"));
    OfferKnife(1);
    Click(20, 70); // the ore
    // The refining button takes up the new choice in OnProcess, so a frame has to pass before the
    // picture is compared.
    wnd->OnProcess();
    Click(220, 70); // the blessing
    EXPECT_TRUE(Matches("ready"));
    Control(UIRefiningWnd::kRefine);
    // State 2 runs the process animation and the second argument is the state that follows it,
    // here 3 for success. The call takes the place of the server's answer.
    wnd->SetState(2, 3);
    // A copy, because OnRefineInfo may rewrite the window's own list while reading from the
    // pointer it is given.
    const std::vector<SRefineMaterial> after = wnd->m_materials;
    wnd->OnRefineInfo(kKnifeIndex, 2, after.data(), 1);
    Run(2000);
    EXPECT_TRUE(Matches("success"));
}

TEST_F(RefiningWnd, AnItemIsOfferedOnlyIdentifiedAndOutsideTheSwapSets) {
    // Message 23 offers the item at an inventory index. The window asks the server about it and
    // waits for the list before taking the item.
    wnd->SendMsg(nullptr, 23, kKnifeIndex, 0, 0, 0);
    EXPECT_EQ(Sent(4), Wire().U16(0x0aa1).U16(kKnifeIndex).bytes);
    wnd->SendMsg(nullptr, 23, 7, 0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(NoticeText(), K(Texts().at(2970)));
    plat::AdvanceTime(3001);
    wnd->OnProcess();
    EXPECT_EQ(NoticeText(), "") << "the timed notice gives way";
    wnd->SendMsg(nullptr, 23, 99, 0, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "nothing there";

    // The server's list makes the item the window's, or says it cannot be refined.
    wnd->OnRefineInfo(kKnifeIndex, 0, nullptr, 0);
    // A list with no materials means the item cannot be refined, so the window stays in state 0,
    // the empty one.
    EXPECT_EQ(wnd->m_state, 0);
    OfferKnife();
    EXPECT_EQ(wnd->m_state, 1);
    EXPECT_EQ(wnd->m_item.m_index, kKnifeIndex);
    EXPECT_EQ(wnd->m_materials.size(), 2u);
    EXPECT_TRUE(wnd->m_btnRefining->m_disabled) << "no material chosen";
}

TEST_F(RefiningWnd, SlotsAreHitWithinTheirPitch) {
    const struct {
        // Slot k starts at x = 11 + 49k and is 47 pixels wide: slot 0 covers 11 to 57, slot 1
        // starts at 60 and slot 4 covers 207 to 253. Rows 55 to 107 count as inside. The cases sit
        // on both sides of these edges, and a miss gives -1.
        int x, y, slot;
    } cases[] = {{11, 55, 0}, {57, 107, 0}, {59, 80, -1}, {60, 80, 1}, {10, 80, -1}, {60, 54, -1},
                 {207, 80, 4}, {253, 80, 4}, {254, 80, -1}, {30, 108, -1}};
    for (const auto& k : cases)
        EXPECT_EQ(UIRefiningWnd::SlotAt(k.x, k.y), k.slot) << k.x << "," << k.y;
}

TEST_F(RefiningWnd, TheRefineRequestNeedsAMaterialAtHandAndTheCost) {
    OfferKnife(1);
    Click(70, 70); // the stone: none at hand
    EXPECT_EQ(wnd->m_selected, -1);
    Click(20, 70);
    EXPECT_EQ(wnd->m_selected, 0);
    EXPECT_EQ(NoticeText(), K(Texts().at(2988))) << "a failure may take the item";
    wnd->OnProcess();
    EXPECT_FALSE(wnd->m_btnRefining->m_disabled);
    EXPECT_EQ(wnd->m_btnRefining->m_cost, 500u);

    // The blessing needs as many as asked: one held, two asked.
    const std::vector<SRefineMaterial> offered = wnd->m_materials;
    // The same materials, now asking for two blessings. The ore is clicked again after each new
    // list so that a material is chosen before the blessing is tried.
    wnd->OnRefineInfo(kKnifeIndex, 2, offered.data(), 2);
    Click(20, 70);
    Click(220, 70);
    EXPECT_EQ(wnd->m_blessingSelected, 0);
    EXPECT_EQ(NoticeText(), K(Texts().at(2969)));
    wnd->OnRefineInfo(kKnifeIndex, 2, offered.data(), 1);
    Click(20, 70);
    Click(220, 70);
    EXPECT_EQ(wnd->m_blessingSelected, 1);

    // One diru below the ore's cost of 500 is refused without a request; exactly 500 is enough.
    g_walletState.m_money = 499;
    Control(UIRefiningWnd::kRefine);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(NoticeText(), K(Texts().at(2968)));
    g_walletState.m_money = 500;
    Control(UIRefiningWnd::kRefine);
    // Seven bytes: the request id, the knife's inventory index, the ore's item id and a last byte
    // of 1 for the chosen blessing.
    EXPECT_EQ(Sent(7), Wire().U16(0x0aa3).U16(kKnifeIndex).U16(kOre).U8(1).bytes);
    Control(UIRefiningWnd::kRefine);
    EXPECT_TRUE(Sent().empty()) << "one request at a time";
}

TEST_F(RefiningWnd, TheProcessEndsInTheResultAndOffersTheSameMaterialAgain) {
    OfferKnife();
    Click(20, 70);
    Control(UIRefiningWnd::kRefine);
    EXPECT_EQ(Sent(7).size(), 7u);
    // The list after the refine arrives while the process runs; it waits for the end.
    wnd->SetState(2, 3 + 3); // a plain failure
    // The new list swaps the order and changes the ore's chance and cost, so a choice kept by
    // position would land on the stone.
    const std::vector<SRefineMaterial> after = {{kStone, 100, 2000}, {kOre, 80, 600}};
    wnd->OnRefineInfo(kKnifeIndex, 2, after.data(), 0);
    EXPECT_EQ(wnd->m_materials[0].m_itemId, kOre);
    // Thirteen steps make 1313 ms, while the process animation has fourteen pictures. The next
    // three steps bring the total to 1616 ms and the window into the result.
    Run(1300);
    EXPECT_EQ(wnd->m_state, 2) << "thirteen frames of 100 ms are not yet the end";
    Run(300);
    EXPECT_EQ(wnd->m_state, 6);
    EXPECT_EQ(windows.m_chatLines, std::vector<std::string>{K(Texts().at(499))});
    EXPECT_FALSE(wnd->m_btnRefining->m_show);
    EXPECT_TRUE(wnd->m_btnAgain->m_show);
    EXPECT_TRUE(wnd->m_btnReturn->m_show);
    EXPECT_EQ(wnd->m_btnAgain->m_success, 0);
    EXPECT_EQ(wnd->m_selected, 1) << "the ore, where the new list has it";
    // The finished process clears the pending flag; otherwise the again button's request below
    // would be held back as a second one.
    EXPECT_EQ(wnd->m_requestPending, 0);
    Run(5000);
    // The failure animation has twenty pictures, 0 to 19. Fifty steps would run far past the end
    // if the frame did not go back within the last ones.
    EXPECT_GE(wnd->m_frame, 18) << "the failure picture loops on its last frames";

    Control(UIRefiningWnd::kAgain);
    // No slot was clicked since the result, so the ore in this request comes from the choice
    // carried over to the new list. The last byte is 0 because no blessing was chosen.
    EXPECT_EQ(Sent(7), Wire().U16(0x0aa3).U16(kKnifeIndex).U16(kOre).U8(0).bytes);
    Control(UIRefiningWnd::kReturn);
    // The item survived a plain failure, so the window returns to state 1 with the item still in
    // place but no material chosen.
    EXPECT_EQ(wnd->m_state, 1);
    EXPECT_EQ(wnd->m_selected, -1);
    EXPECT_TRUE(wnd->m_btnRefining->m_show);
}

TEST_F(RefiningWnd, CancelClosesAndTellsTheServer) {
    Control(UIRefiningWnd::kCancel);
    EXPECT_EQ(Sent(2), Wire().U16(0x0aa4).bytes);
    EXPECT_EQ(g_windowMgr.GetWindow(UIRefiningWnd::kWindowId), nullptr);
}

TEST_F(RefiningWnd, ItsItemDraggedOutAndLetGoOverTheSceneLeavesTheWindow) {
    OfferKnife();
    CGameMode mode;
    const int modeType = g_modeMgr.m_modeType;
    // The drag is recorded in the current mode, so one has to be installed before the button goes
    // down. It is a local object, and the global pointer must be put back before the case ends.
    g_modeMgr.m_mode = &mode;
    g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    wnd->OnLBtnDown(120, 220); // the item box
    EXPECT_EQ(mode.m_dragInfo.m_kind, 28);
    EXPECT_EQ(mode.m_dragInfo.m_index, kKnifeIndex);
    // The release goes to the mode, not to the window. The mode must find its way back to the
    // window, empty it and clear its own drag record.
    mode.SendMsg(modemsg::kReleaseDraggedThing, 2, 2, 0);
    EXPECT_EQ(wnd->m_item.m_index, 0);
    EXPECT_EQ(wnd->m_state, 0);
    EXPECT_EQ(mode.m_dragInfo.m_kind, 0);
    g_modeMgr.m_mode = nullptr;
    g_modeMgr.m_modeType = modeType;
}

TEST_F(RefiningWnd, ChoicesAreNamedUnderThePointerAndDescribedOnARightClick) {
    CMode mode;
    g_modeMgr.m_mode = &mode;
    // The balloon keeps inside the screen the device reports.
    g_3dDevice.m_width = 1024;
    g_3dDevice.m_height = 768;
    OfferKnife(1);
    wnd->OnMouseHover(70, 70); // the stone's slot
    ASSERT_NE(mode.m_helpBalloon, nullptr);
    // The balloon starts at the left edge of slot 1, 11 + 49 = 60, and 20 pixels above the slots'
    // top row at 55.
    EXPECT_EQ(mode.m_helpBalloon->m_x, wnd->m_x + 49 + 11);
    EXPECT_EQ(mode.m_helpBalloon->m_y, wnd->m_y + 35);
    Click(20, 70);
    wnd->OnMouseHover(90, 160); // the chosen material's box
    EXPECT_EQ(mode.m_helpBalloon->m_x, wnd->m_x + 81);
    EXPECT_EQ(mode.m_helpBalloon->m_y, wnd->m_y + 130);

    // The stone is described though the player holds none; slot 4 is the blessing's while one is
    // asked for; the item box shows the item.
    for (const auto& [x, y] : {std::pair{70, 70}, std::pair{220, 70}, std::pair{120, 220}, std::pair{120, 10}})
        wnd->OnRBtnUp(x, y);
    // Four clicks give three entries: the last one, at 120,10, lies on no slot or box and
    // describes nothing.
    EXPECT_EQ(DescriptionSpy::described, (std::vector<int>{kStone, kBlessing, kKnife}));
    const std::vector<SRefineMaterial> offered = wnd->m_materials;
    wnd->OnRefineInfo(kKnifeIndex, 2, offered.data(), 0);
    wnd->OnRBtnUp(220, 70);
    EXPECT_EQ(DescriptionSpy::described.size(), 3u) << "no blessing asked for";
    // The windows go while the local mode is still installed. The mode pointer and the screen size
    // are globals and are reset so that later cases do not see them.
    g_windowMgr = UIWindowMgr();
    g_modeMgr.m_mode = nullptr;
    g_3dDevice.m_width = g_3dDevice.m_height = 0;
}

TEST_F(RefiningWnd, EdgesOfTheChoiceAndTheResult) {
    // With five materials slot 4 is the fifth material's, not the blessing's; a sure material
    // warns of nothing.
    Own(8, kStone, 2, true);
    const std::vector<SRefineMaterial> five = {
        {kOre, 90, 500}, {kOre, 90, 500}, {kOre, 90, 500}, {kOre, 90, 500}, {kStone, 100, 900}};
    wnd->OnRefineInfo(kKnifeIndex, 5, five.data(), 1);
    Click(220, 70);
    EXPECT_EQ(wnd->m_selected, 4);
    EXPECT_EQ(wnd->m_blessingSelected, 0);
    // The stone's chance is 100, so choosing it raises no warning. The ore at 90 percent does so
    // in the next step.
    EXPECT_EQ(NoticeText(), "");

    // A timed notice gives the lasting one back with its colour.
    Click(20, 70);
    EXPECT_EQ(NoticeText(), K(Texts().at(2988)));
    g_walletState.m_money = 0;
    Control(UIRefiningWnd::kRefine);
    EXPECT_EQ(NoticeText(), K(Texts().at(2968)));
    EXPECT_EQ(wnd->m_notice->m_red, 1);
    plat::AdvanceTime(3001);
    wnd->OnProcess();
    EXPECT_EQ(NoticeText(), K(Texts().at(2988)));
    EXPECT_EQ(wnd->m_notice->m_red, 0);

    // A list for another item while the refine runs changes nothing; the destroyed item goes and
    // the return button empties the window.
    g_walletState.m_money = 5000;
    Control(UIRefiningWnd::kRefine);
    // State 4 is the failure that destroys the item, unlike the plain failure in state 6.
    wnd->SetState(2, 3 + 1);
    wnd->OnRefineInfo(5, 1, five.data(), 0);
    // The list names index 5, the ore's, while the knife at index 2 is being refined. Keeping it
    // would show another item's materials once the process ends.
    EXPECT_TRUE(wnd->m_nextMaterials.empty());
    Run(1600);
    EXPECT_EQ(wnd->m_state, 4);
    // With the item gone there is nothing to refine again, and return leads to the empty state 0
    // rather than to state 1.
    EXPECT_TRUE(wnd->m_btnAgain->m_disabled);
    Control(UIRefiningWnd::kReturn);
    EXPECT_EQ(wnd->m_state, 0);
    EXPECT_EQ(wnd->m_item.m_index, 0);
    EXPECT_TRUE(wnd->m_materials.empty());
}
