// Signs over characters: chat-room boards and shop signs (titles, colours, clicks) and the
// windows that follow an actor's head (emblem frame, one move per frame).
#include "ui/controls/UISigns.h"

#include "ControlsFixture.h"
#include "TestActor.h"
#include "actor/GameActor.h"
#include "ImageFiles.h"
#include "Packets.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateParty.h"
#include "ui/controls/UIStaticText.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

class Signs : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        g_modeMgr.m_mode = &m_game;
        m_game.m_world = new CWorld();
    }
    void TearDown() override {
        g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
        g_displayState.m_isEmblemFrameOn = 0;
        g_cmdSwitches.shopping = 0;
        g_identityState.m_accountId = 0;
        for (CGameActor* a : m_game.m_world->m_actorList)
            delete a;
        m_game.m_world->m_actorList.clear();
        ControlsTest::TearDown();
    }
    /// The mode messages the game mode got.
    struct GameModeSpy : CGameMode {
        intptr_t SendMsg(int message, intptr_t a, intptr_t, intptr_t, intptr_t = 0) override {
            got.push_back({message, a});
            return 0;
        }
        std::vector<std::pair<int, intptr_t>> got;
    } m_game;
};

/// Counts its moves.
class CountedEmblem : public UIEmblemWnd {
  public:
    void Move(int x, int y) override {
        ++moves;
        UIEmblemWnd::Move(x, y);
    }
    int moves = 0;
};

} // namespace

TEST_F(Signs, ChatRoomTitleShowsMembersCutToTheBoardAndJoinsByType) {
    struct Case {
        ChatRoomTitleInfo room;
        int width;
        const char* full;
        bool cut;
        int joinMsg; // 45 to the mode, 47 to the password window, 0 nothing
    } cases[] = {
        {{"Inn", "", 1, 3, 20, 11}, 140, "Inn (3/20)", false, 45},
        {{"Inn", "", 3, 3, 20, 12}, 140, "Inn", false, 0},
        {{"Inn", "", 0, 3, 20, 13}, 140, "Inn (3/20)", false, 47},
        {{"Market of Eastreach, open all night", "", 1, 12, 20, 14},
         120,
         "Market of Eastreach, open all night (12/20)",
         true,
         45},
    };
    for (const Case& c : cases) {
        m_game.got.clear();
        UIChatRoomTitle board;
        board.Create(c.width, 40);
        ASSERT_NE(board.m_titleText, nullptr);
        EXPECT_EQ(board.m_titleText->m_w, c.width - 34);
        EXPECT_EQ(board.m_titleText->m_x, 31);
        board.SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&c.room), 2, 0, 0);
        EXPECT_EQ(board.m_titleText->m_fullText, c.full);
        EXPECT_EQ(board.m_titleText->m_isCut != 0, c.cut) << c.full;
        EXPECT_EQ(board.m_titleText->m_fontFace, 20);
        if (c.cut) {
            EXPECT_EQ(board.m_titleText->m_shownText.substr(board.m_titleText->m_shownText.size() - 3),
                      "...");
        }
        board.OnLBtnDblClk(5, 5);
        if (c.joinMsg == 45) {
            ASSERT_EQ(m_game.got.size(), 1u);
            EXPECT_EQ(m_game.got[0], (std::pair<int, intptr_t>{45, c.room.roomId}));
        } else if (c.joinMsg == 47) {
            EXPECT_TRUE(m_game.got.empty());
            SpyWindow* password = m_spy.Window(29);
            ASSERT_NE(password, nullptr);
            ASSERT_FALSE(password->m_msgs.empty());
            EXPECT_EQ(password->m_msgs.back().msg, 47);
            EXPECT_EQ(password->m_msgs.back().a, c.room.roomId);
        } else {
            EXPECT_TRUE(m_game.got.empty());
        }
        EXPECT_EQ(board.SendMsg(nullptr, 6, 0, 0, 0, 0), 0);
    }
    EXPECT_EQ(SignFontFace(9), 28);
    EXPECT_EQ(SignFontFace(10), 0);
}

TEST_F(Signs, ShopSignFillsTheOwnShopInItsOwnColourAndOpensOnClicks) {
    g_identityState.m_accountId = 7;
    struct Case {
        int owner, buying;
        uint32_t fill; // 0x00RRGGBB as read back
        int openMsg;
    } cases[] = {{7, 0, 0xFFFA7D, 84}, {8, 0, 0xFFFFFF, 84}, {8, 1, 0xFFFFFF, 271}};
    for (const Case& c : cases) {
        m_game.got.clear();
        UIMerchantShopTitle sign(c.buying);
        EXPECT_EQ(sign.m_id, 189);
        sign.Create(120, 34);
        sign.SendMsg(nullptr, 28, c.owner, 0, 0, 0);
        sign.SendMsg(nullptr, 34, reinterpret_cast<intptr_t>("Draughts"), 0, 0, 0);
        sign.OnDraw();
        EXPECT_EQ(Rgb(sign, 60, 26), c.fill) << c.owner;
        // A press opens the shop only while the click setting is on; a double click always.
        g_cmdSwitches.shopping = 0;
        sign.OnLBtnDown(5, 5);
        sign.OnRBtnDown(5, 5);
        EXPECT_TRUE(m_game.got.empty());
        g_cmdSwitches.shopping = 1;
        sign.OnLBtnDown(5, 5);
        sign.OnRBtnDown(5, 5);
        sign.OnLBtnDblClk(5, 5);
        EXPECT_EQ(m_game.got, (std::vector<std::pair<int, intptr_t>>{
                                  {c.openMsg, c.owner}, {246, 0}, {c.openMsg, c.owner}}));
    }
}

TEST_F(Signs, EmblemGrowsWithItsFrameAndFollowsTheActorOncePerFrame) {
    auto* actor = new vel::test::TestActor();
    actor->m_gid = 500;
    actor->m_screenX = 300;
    actor->m_screenY = 200;
    m_game.m_world->m_actorList.push_back(actor);
    m_renderer.m_width = 640;
    m_renderer.m_height = 480;

    CountedEmblem emblem;
    EXPECT_EQ(emblem.m_w, 24);
    emblem.SendMsg(nullptr, 34, 500, 3, 1, 0);
    EXPECT_EQ(emblem.m_actorId, 500);
    emblem.OnProcess();
    EXPECT_EQ(emblem.moves, 1);
    EXPECT_EQ(emblem.m_x, 300 - 10); // 640 × 10 / 640 × scale 1
    EXPECT_EQ(emblem.m_y, 200 - 100);
    emblem.OnProcess(); // standing still: no move
    EXPECT_EQ(emblem.moves, 1);
    actor->m_screenX += 3;
    actor->m_screenY -= 2; // diagonally: one move
    actor->m_zoom = 0.5f;
    emblem.OnProcess();
    EXPECT_EQ(emblem.moves, 2);
    EXPECT_EQ(emblem.m_x, 303 - 5);
    EXPECT_EQ(emblem.m_y, 198 - 50);

    g_displayState.m_isEmblemFrameOn = 1;
    emblem.OnProcess();
    EXPECT_EQ(emblem.m_w, 28);
    EXPECT_EQ(emblem.m_h, 28);
    g_displayState.m_isEmblemFrameOn = 0;
    emblem.OnProcess();
    EXPECT_EQ(emblem.m_w, 24);

    // The actor gone: the window stays.
    m_game.m_world->m_actorList.clear();
    delete actor;
    emblem.OnProcess();
    EXPECT_EQ(emblem.m_x, 298);

    // The marker follows the player by the player's own id.
    UIWordDisplayWnd marker;
    g_identityState.m_accountId = 42;
    marker.SendMsg(nullptr, 34, 42, 0, 0, 0);
    marker.OnProcess(); // no player in this world
    EXPECT_EQ(marker.m_x, 0);
}

// The emblem is the one the guild's emblem packet left in the cache, under the name the client
// builds from the guild id and the emblem version.
TEST_F(Signs, EmblemFrameAndPictureOnGuildWarMapsOnly) {
    UiBitmap("emblem_frame.bmp", 28, 28, 0x00AA00);
    const imagefiles::Bytes bmp = imagefiles::Bmp24(24, 24, std::vector<uint32_t>(24 * 24, 0x0000CC));
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(bmp.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    ASSERT_EQ(compress(packed.data(), &packedSize, bmp.data(), static_cast<uLong>(bmp.size())), Z_OK);
    packed.resize(packedSize);
    const std::vector<uint8_t> emblemPacket =
        nettest::Wire().U16(0x0152).U16(static_cast<uint32_t>(12 + packed.size())).U32(77).U32(3).Raw(packed).bytes;
    ZonePacketTable::Get().HandlerOf(0x0152)(m_game, emblemPacket.data(), static_cast<uint16_t>(emblemPacket.size()));

    UIEmblemWnd emblem;
    emblem.SendMsg(nullptr, 34, 500, 77, 3, 0);
    EXPECT_EQ(emblem.m_emblemName.substr(emblem.m_emblemName.size() - 4), ".ebm");
    struct Case {
        int war, battle, frame;
        uint32_t at0, at2; // pixels (0, 0) and (2, 2), 0 for the colour key
    } cases[] = {
        {1, 0, 1, 0x00AA00, 0x0000CC}, {1, 0, 0, 0x0000CC, 0x0000CC}, {1, 1, 1, 0, 0}, {0, 0, 1, 0, 0}};
    for (const Case& c : cases) {
        m_game.m_world->m_isGuildWarMap = c.war;
        m_game.m_world->m_isBattleMap = c.battle;
        g_displayState.m_isEmblemFrameOn = c.frame;
        emblem.OnProcess();
        emblem.OnDraw();
        auto px = [&](int x, int y) {
            const uint32_t p = emblem.m_dc->GetPixel(x, y);
            return p == kDCColorKey ? 0u : p & 0xFFFFFF;
        };
        EXPECT_EQ(px(0, 0), c.at0) << c.war << c.battle << c.frame;
        EXPECT_EQ(px(2, 2), c.at2) << c.war << c.battle << c.frame;
    }
}

// Over a sign board the pointer becomes the hand; off it, the plain arrow. The board stands on the
// screen as a window of its own, so the manager asks it for the cursor as the mouse moves.
TEST_F(Signs, TheBoardsCursorIsTheHandOverItAndTheArrowOff) {
    auto* board = new UIChatRoomTitle();
    board->Create(120, 34);
    board->Move(600, 400);
    g_windowMgr.AddWindow(board);
    ChatRoomTitleInfo room{"Inn", "", 1, 3, 20, 11};
    board->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&room), 0, 0, 0);
    Mouse(500 + 10, 300 + 10); // the fixture's points are the parent's, which stands at (100, 100)
    EXPECT_EQ(m_game.m_cursorAction, 2);
    board->OnSetCursor(-1, 5);
    EXPECT_EQ(m_game.m_cursorAction, 0);
    board->OnSetCursor(119, 34); // the bottom edge still counts as on the board
    EXPECT_EQ(m_game.m_cursorAction, 2);
    board->OnSetCursor(120, 10);
    EXPECT_EQ(m_game.m_cursorAction, 0);
    g_windowMgr.RemoveAllWindows();
}

TEST_F(Signs, TheBattleMarkerDrawsItsPictureWithTheColourKey) {
    std::vector<uint32_t> px(static_cast<size_t>(10 * 8), 0xFF00FF);
    for (int y = 2; y < 6; ++y)
        for (int x = 3; x < 7; ++x)
            px[static_cast<size_t>(y * 10 + x)] = 0x20C040;
    UiBitmapPixels("전장적표시.bmp", 10, 8, px);
    UIWordDisplayWnd marker;
    marker.Create(10, 8);
    marker.OnDraw();
    EXPECT_EQ(Rgb(marker, 4, 3), 0x20C040u);
    EXPECT_EQ(marker.m_dc->GetPixel(0, 0), kDCColorKey) << "the picture's own key stays transparent";
}
