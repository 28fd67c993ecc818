// Map sign boards from a test list: reading the list, the boards of the current map, their
// windows and sprites, and the colour texts.
#include "WorldFixture.h"

#include "ImageFiles.h"
#include "Packets.h"
#include "Sprites.h"
#include "actor/Player.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/text/Codepage.h"
#include "res/Attr.h"
#include "state/GameStateMap.h"
#include "ui/controls/UIStaticText.h"
#include "world/SignBoard.h"
#include "world/View.h"

#include <lua.hpp>

#include <algorithm>

namespace {

using plat::codepage::K;

// Gives the sign board manager its own Lua state through the mainScript hook. List defines the
// rows in that state and has the manager read them, and BuildForCurrentMap later turns the records
// of the current map into world objects. The world pointer stays null until a test loads a map,
// and Boards must not be called before that.
class SignBoardTest : public WorldTest {
  protected:
    CLuaScript lua;
    CWorld* world = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        lua.Open();
        // The hook captures this fixture, so TearDown has to clear it before the fixture goes
        // away.
        GetDataHooks().mainScript = [this] { return &lua; };
        CSignBoardMgr::CreateInstance();
        maps::SceneSpec spec;
        spec.name = "divodudo";
        spec.modelDistances = {};
        spec.effect = spec.sound = false;
        WriteScene(spec);
        const std::vector<uint32_t> px(40 * 30, 0x00808080u);
        // This picture is 40 wide and the frame bitmap below is 120, so a window's width tells
        // which of the two it was sized by.
        folder.Write("data/texture/유저인터페이스/notice.bmp", imagefiles::Bmp24(40, 30, px));
        folder.Write("data/texture/유저인터페이스/signboard/bg_signboard.bmp",
                     imagefiles::Bmp24(120, 30, std::vector<uint32_t>(120 * 30, 0x202020u)));
        vel::test::ActFile act;
        act.actions.push_back({vel::test::ActMotionDef{}, vel::test::ActMotionDef{}});
        folder.Write("data/sprite/npc.spr", vel::test::SprFile{}.Bytes());
        folder.Write("data/sprite/npc.act", act.Bytes());
    }
    void TearDown() override {
        CSignBoardMgr::DestroyInstance();
        GetDataHooks().mainScript = nullptr;
        g_windowMgr.RemoveAllWindows();
        WorldTest::TearDown();
    }
    /// The list's rows and the two functions the client calls.
    void List(const std::string& rows) {
        // The first function finds a table by its global name and returns its length. The second
        // returns eight values for any row, so columns left out of a short row arrive as nil.
        const std::string text = "SignBoardList = {\n" + rows +
                                 "}\nfunction GetTableSizeForC(name) return #_G[name] end\n"
                                 "function GetSignBoardListTable(i) local r = SignBoardList[i]\n"
                                 "  return r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8] end\n";
        // A failed assertion here returns from this helper only. The list is then not read, and
        // the calling test goes on.
        ASSERT_EQ(luaL_dostring(lua.GetState(), K(text).c_str()), 0);
        g_signBoardMgr->ReadList();
    }
    // Keeps the order of the world's object list, which the tests rely on when they pick a board
    // by index.
    std::vector<CGameObject*> Boards() const {
        std::vector<CGameObject*> out;
        for (CGameObject* o : world->m_objectList)
            if (dynamic_cast<C3DCooRendering*>(o) || dynamic_cast<CIcon*>(o))
                out.push_back(o);
        return out;
    }
};

TEST_F(SignBoardTest, ListRowsBecomeRecordsWithTheirDefaults) {
    // The columns are map, cell x, cell y, height, kind, image, text and colour. The stored height
    // is the column less 3, so 8 becomes 5. Kinds 0 and 7 are both stored as 1. A missing image
    // takes the one from row 1, while the default text and colour reach the kind 3 row and leave
    // the kind 1 row empty.
    List("{ '', 0, 0, 0, 0, 'default.bmp', 'Default', '1,2,3' },\n"
         "{ 'Divodudo', 10, 12, 3, 0, 'notice.bmp' },\n"
         "{ 'divodudo', 11, 12, 8, 7 },\n"
         "{ 'divodudo', 12, 12, 3, 3, nil, nil, nil },\n"
         "{ 'divodudo', 13, 12, 3, 2, 'npc.spr' },\n"
         "{ 'velmor', 14, 12, 3, 3, 'x.bmp', 'Elsewhere', '#FF8000' },\n");
    const auto& l = g_signBoardMgr->m_list;
    // The velmor row is among the five: reading keeps the rows of every map, and the choice by map
    // comes when the boards are built.
    ASSERT_EQ(l.size(), 5u) << "row 1 only gives defaults";
    struct Case {
        int kind, height;
        const char *image, *text, *colour;
    } cases[] = {{1, 0, "notice.bmp", "", ""},
                 {1, 5, "default.bmp", "", ""},
                 {3, 0, "default.bmp", "Default", "1,2,3"},
                 {2, 0, "npc.spr", "", ""},
                 {3, 0, "x.bmp", "Elsewhere", "#FF8000"}};
    for (size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].kind, cases[i].kind) << i;
        EXPECT_EQ(l[i].height, cases[i].height) << i;
        EXPECT_EQ(l[i].image, cases[i].image) << i;
        EXPECT_EQ(l[i].text, cases[i].text) << i;
        EXPECT_EQ(l[i].textColour, cases[i].colour) << i;
    }
}

TEST_F(SignBoardTest, TheCurrentMapGetsItsBoards) {
    g_signBoardMgr->ReadList();
    EXPECT_TRUE(g_signBoardMgr->m_list.empty()) << "data without the list has no boards";
    EXPECT_TRUE(boxes.empty()) << "and reports nothing";
    g_signBoardMgr->BuildForCurrentMap(); // without a world: nothing, and no crash
    // The rows differ in the case of the map name, an image given as .act, a path that already has
    // its folder, another map and a picture that does not exist. The four backslashes become two
    // in the Lua source and one in the string Lua makes of it.
    List("{ '', 0, 0, 0, 0, 'notice.bmp', 'Default', '' },\n"
         "{ 'divodudo', 10, 12, 3, 1, 'notice.bmp' },\n"
         "{ 'DIVODUDO', 11, 12, 13, 2, 'npc.act' },\n"
         "{ 'divodudo', 12, 12, 3, 3, '유저인터페이스\\\\notice.bmp', 'Inn', '255,128,0' },\n"
         "{ 'velmor', 13, 12, 3, 1, 'notice.bmp' },\n"
         "{ 'divodudo', 14, 12, 3, 1, 'missing.bmp' },\n");
    world = &Loaded("Divodudo.rsw");
    g_signBoardMgr->BuildForCurrentMap();
    const std::vector<CGameObject*> boards = Boards();
    // Boards 0 to 3 follow the row order with the velmor row left out, so the last one is the
    // missing picture.
    ASSERT_EQ(boards.size(), 4u) << "the map name compares without case and without .rsw";

    auto* picture = dynamic_cast<C3DCooRendering*>(boards[0]);
    ASSERT_NE(picture, nullptr);
    float x = 0, z = 0;
    mode->CellToWorld(10, 12, &x, &z);
    EXPECT_FLOAT_EQ(picture->m_pos.x, x);
    EXPECT_FLOAT_EQ(picture->m_pos.y, world->m_attr->GetHeight(x, z)) << "height 3 stands on the ground";
    auto* bmp = dynamic_cast<CBmpObjWnd*>(picture->m_window);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->m_bitmapName, K("유저인터페이스\\notice.bmp")) << "the folder is put in front";
    EXPECT_EQ(bmp->m_w, 40) << "the window takes the picture's size";

    auto* icon = dynamic_cast<CIcon*>(boards[1]);
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->GetSprName().find("npc.spr"), std::string::npos) << "npc.act loads npc.spr and npc.act";
    EXPECT_NE(icon->GetActName().find("npc.act"), std::string::npos);
    // Column 13 is stored as 10, and y grows downward, so raising the board by 10 means
    // subtracting it.
    EXPECT_FLOAT_EQ(icon->m_pos.y, world->m_attr->GetHeight(icon->m_pos.x, icon->m_pos.z) - 10.0f)
        << "larger heights raise it";

    auto* name = dynamic_cast<C3DCooRendering*>(boards[2]);
    ASSERT_NE(name, nullptr);
    auto* wnd = dynamic_cast<CSignBoardWnd*>(name->m_window);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->m_iconName, K("유저인터페이스\\notice.bmp")) << "used as it stands";
    EXPECT_EQ(wnd->m_w, 120) << "the frame bitmap's size";
    ASSERT_NE(wnd->m_textCtrl, nullptr);
    // The control starts at 30 / 2 - 7 = 8 and is 14 high, so it covers 8 to 22 and sits in the
    // middle of the 30 pixel frame.
    EXPECT_EQ(wnd->m_textCtrl->m_y, 30 / 2 - 7);
    EXPECT_EQ(wnd->m_textCtrl->m_h, 14);
    EXPECT_EQ(wnd->m_text, "Inn");

    auto* missing = dynamic_cast<C3DCooRendering*>(boards[3]);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->m_window->m_w, 170) << "a missing picture keeps the created size";
    ASSERT_FALSE(g_windowMgr.m_topLevel.empty());
    // The front of the list is the bottom of the window stack. The board built last stands there,
    // so each new board goes under the earlier ones too.
    EXPECT_EQ(g_windowMgr.m_topLevel.front(), missing->m_window) << "boards go under every window";

    // Each tick the window hangs centred above the projected point.
    picture->Render(mode->m_view ? mode->m_view->GetViewMatrix() : CMatrix{});
    // The render before this sets the projected point and the tick moves the window to it, so the
    // order matters. The 20 checked below is half the window's width of 40.
    picture->OnProcess();
    EXPECT_EQ(bmp->m_x, picture->m_screenX - 20);
    // An odd height hangs the window by its whole half: 35 / 2 is 17 pixels.
    bmp->Resize(40, 35);
    // Setting the point by hand makes the expected height independent of the camera.
    picture->SetScreenPos(300.0f, 300.0f);
    const float ratio = world->m_player ? world->m_player->m_pixelRatio : 1.0f;
    picture->OnProcess();
    // 300 less 17 is 283, and the board is lifted from there by 81 scaled to the view height and
    // the player's pixel ratio. With a view 480 high and a ratio of 1 that gives 283 - 81 = 202.
    EXPECT_EQ(bmp->m_y, static_cast<int>(283.0f - static_cast<float>(ScaleByViewHeight(81)) * ratio));
}

// The map entry puts up the boards of the map entered, and a warp within the same map puts them up
// again in place of the old ones: one set of boards, each hanging a window the manager still holds.
TEST_F(SignBoardTest, EnteringAMapAndWarpingWithinItPutUpItsBoardsOnce) {
    List("{ '', 0, 0, 0, 0, 'notice.bmp', 'Default', '' },\n"
         "{ 'divodudo', 10, 12, 3, 1, 'notice.bmp' },\n"
         "{ 'divodudo', 12, 12, 3, 3, 'notice.bmp', 'Inn', '255,128,0' },\n"
         "{ 'velmor', 13, 12, 3, 1, 'notice.bmp' },\n");
    // The map name is global state, so it is saved here and put back at the end for the tests that
    // follow.
    const std::string savedMap = g_mapState.m_curMapName;
    world = &Loaded("divodudo.rsw");
    mode->ApplyMapSettings();
    // Goes from the boards to their windows. The pointer is only compared with the manager's list
    // and not followed, so a stale one fails the check instead of crashing. Icons hang no window
    // and are skipped.
    const auto hung = [this] {
        std::vector<const UIWindow*> out;
        for (CGameObject* o : Boards()) {
            auto* board = dynamic_cast<C3DCooRendering*>(o);
            if (!board)
                continue;
            const auto& top = g_windowMgr.m_topLevel;
            EXPECT_NE(std::find(top.begin(), top.end(), board->m_window), top.end())
                << "a board's window is one the manager holds";
            out.push_back(board->m_window);
        }
        return out;
    };
    // Counts from the manager's side, which would show a window left behind by a board that is
    // gone. Together with the lambda above it shows that boards and windows match one to one.
    const auto boardWindows = [] {
        int n = 0;
        for (const UIWindow* w : g_windowMgr.m_topLevel)
            n += dynamic_cast<const CBmpObjWnd*>(w) || dynamic_cast<const CSignBoardWnd*>(w);
        return n;
    };
    EXPECT_EQ(Boards().size(), 2u);
    EXPECT_EQ(hung().size(), 2u);
    EXPECT_EQ(boardWindows(), 2);

    // Naming the loaded map as the current one makes the packet below a warp within the same map.
    g_mapState.m_curMapName = "divodudo";
    const std::vector<uint8_t> warp =
        nettest::Wire().U16(0x0091).Text("divodudo.gat", 16).U16(10).U16(12).bytes;
    // Calls the handler straight from the table with the whole packet: 2 bytes of id, 16 of map
    // name and two 2-byte cells, 22 in all.
    ZonePacketTable::Get().HandlerOf(0x0091)(*mode, warp.data(), static_cast<uint16_t>(warp.size()));
    EXPECT_EQ(Boards().size(), 2u) << "the old boards went with the old objects";
    EXPECT_EQ(hung().size(), 2u);
    EXPECT_EQ(boardWindows(), 2) << "and their windows with the old map's windows";
    world->Process(); // each board moves its own window
    g_mapState.m_curMapName = savedMap;
}

TEST_F(SignBoardTest, ColourTexts) {
    struct Case {
        const char* text;
        // In the hex form FF, 80 and 00 give 255, 128 and 0. Two numbers leave blue at 0, but a
        // single number gives black. A fourth number is ignored, and one too large for an int is
        // held to 255.
        int r, g, b;
    } cases[] = {{"#FF8000", 255, 128, 0}, {"255,128,0", 255, 128, 0},
                 {"255", 0, 0, 0},         {"", 0, 0, 0},
                 {"10,20", 10, 20, 0},     {"1,2,3,4", 1, 2, 3},
                 {"x", 0, 0, 0},           {"99999999999,1,2", 255, 1, 2}};
    for (const Case& c : cases) {
        // Starting from -1 shows that even an unreadable text writes all three parts.
        int r = -1, g = -1, b = -1;
        CSignBoardWnd::ParseColour(c.text, &r, &g, &b);
        EXPECT_EQ(r, c.r) << c.text;
        EXPECT_EQ(g, c.g) << c.text;
        EXPECT_EQ(b, c.b) << c.text;
    }
    // The division is in whole numbers: a view 960 high gives 162.
    EXPECT_EQ(ScaleByViewHeight(81), 81 * g_renderer->GetHeight() / 480);
}

} // namespace
