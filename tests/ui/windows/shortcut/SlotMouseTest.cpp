// The slot windows under the mouse of a game in play: a press on a slot starts the game mode's
// drag, its release lands on a window through the window manager (or on the scene through the
// mode's own release message), a double click uses the slot, the right button describes it and a
// pointer at rest names it. What the user sees is the slots, their wipes and the packets sent.
#include "ShortcutFixture.h"

#include "Packets.h"
#include "data/tables/ItemTables.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "net/Connection.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateShortcuts.h"
#include "ui/controls/UIBalloonText.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;

/// 0x02ba: a shortcut slot reported to the server (id, slot, is-skill, u32 id, u16 level).
Bytes SlotReport(int slot, int skill, uint32_t id, int level) {
    return Wire()
        .U16(0x02ba)
        .U16(static_cast<uint16_t>(slot))
        .U8(static_cast<uint8_t>(skill))
        .U32(id)
        .U16(static_cast<uint16_t>(level))
        .bytes;
}

class SlotMouse : public ShortcutTest {
  protected:
    void SetUp() override {
        ShortcutTest::SetUp();
        if (HasFatalFailure())
            return;
        g_modeMgr.m_mode = &m_mode;
        m_savedModeType = g_modeMgr.m_modeType;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        g_identityState.m_accountId = 2000001;
        ASSERT_TRUE(m_held.Connect(m_peer));
        const std::string names = "501#Healing Draught#502#Dawn Tonic#";
        m_folder.Write("data/EventIdNum2ItemDisplayNameTable.txt", names);
        m_folder.Write("data/EventNum2ItemDisplayNameTable.txt", names);
        LoadItemTables();
    }
    void TearDown() override {
        delete m_mode.m_helpBalloon;
        m_mode.m_helpBalloon = nullptr;
        g_windowMgr = UIWindowMgr();
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_modeType = m_savedModeType;
        CVelConnection::GetInstance().Disconnect();
        CVelConnection::GetInstance().ResetQueues();
        ClearItemTables();
        ShortcutTest::TearDown();
    }

    /// One frame of the client's input with the pointer at a screen point and the left button
    /// down or up: the mouse read, the windows' input pass, the mode's release of what is dragged.
    void Frame(int x, int y, bool down) {
        plat::AdvanceTime(40);
        g_mouse.m_liveX = x;
        g_mouse.m_liveY = y;
        g_mouse.m_isDown[0] = down ? 1 : 0;
        g_mouse.ReadState();
        g_windowMgr.ProcessInput();
        if (g_mouse.GetLBtn() == CMouse::BUTTON_RELEASED)
            m_mode.SendMsg(modemsg::kReleaseDraggedThing, x, y, 0);
    }
    /// A press at one point of a window, the pointer carried to a screen point and released there.
    void Drag(UIWindow* from, int x, int y, int toX, int toY) {
        from->LocalToScreen(&x, &y);
        Frame(x, y, false);
        Frame(x, y, true);
        Frame(toX, toY, true);
        Frame(toX, toY, false);
        Frame(toX, toY, false);
    }
    static std::pair<int, int> Screen(const UIWindow* w, int x, int y) {
        w->LocalToScreen(&x, &y);
        return {x, y};
    }
    /// The pointer resting on a point of a window: the second pass sees it still.
    void Rest(UIWindow* w, int x, int y) {
        w->LocalToScreen(&x, &y);
        vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
        vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
    }
    std::string Balloon() const { return vel::test::BalloonText(m_mode); }
    static std::tuple<int, int, int> Held(int slot) {
        const SHORTCUT_SLOT s = g_shortcutState.GetShortcutSlot(slot);
        return {int{s.kind}, int{s.id}, int{s.count}};
    }
    /// The columns (slot positions) of a window's wipes of the cool-down entry of a skill.
    static std::vector<std::pair<int, int>> Wipes(int skill, bool quick) {
        std::vector<std::pair<int, int>> at;
        for (const RunningCooldown& c : g_shortcutState.m_cooldowns)
            if (c.skillId == skill)
                for (const CCooltimer& t : quick ? c.quickTimers : c.shortcutTimers)
                    at.emplace_back(t.m_slotIndex, t.m_x);
        return at;
    }

    CGameMode m_mode;
    nettest::Peer m_peer;
    nettest::HeldSends m_held;
    int m_savedModeType = 0;
};

TEST_F(SlotMouse, AQuickSlotSkillDraggedToTheOtherColumnMovesWithItsWipe) {
    AddSkill(28, 5);
    PutSlot(36, 1, 28, 3);
    g_shortcutState.m_vecSkillUseLevel.assign(3000, 0);
    g_shortcutState.m_vecSkillUseLevel[28] = 3;
    UIQuikSlotWnd* quick = MakeQuick();
    ASSERT_NE(quick, nullptr);
    quick->Move(200, 100);
    Cooling(28, 1000, 600);
    DrawFrame(); // drawing the slot builds its wipe
    ASSERT_EQ(Wipes(28, true), (std::vector<std::pair<int, int>>{{0, 5}}));

    // Pressed on column 0: the mode carries the skill, its level and its column.
    auto [x0, y0] = Screen(quick, 10, 10);
    Frame(x0, y0, false);
    Frame(x0, y0, true);
    EXPECT_EQ(std::make_tuple(m_mode.m_dragInfo.m_kind, m_mode.m_dragInfo.m_index,
                              int{m_mode.m_dragInfo.m_isSkill}, m_mode.m_dragInfo.m_skillLevel,
                              m_mode.m_dragInfo.m_extra),
              std::make_tuple(16, 28, 1, 3, 0));
    auto [x1, y1] = Screen(quick, 40, 10);
    Frame(x1, y1, true);
    Frame(x1, y1, false);
    EXPECT_EQ(Held(36), std::make_tuple(0, 0, 0));
    EXPECT_EQ(Held(37), std::make_tuple(1, 28, 3));
    EXPECT_EQ(quick->m_copies[1].id, 28) << "the window shows the moved slot";
    EXPECT_EQ(Wipes(28, true), (std::vector<std::pair<int, int>>{{1, 34}})) << "the wipe went along";
    EXPECT_EQ(m_held.Sent(), nettest::Cat({SlotReport(36, 0, 0, 0), SlotReport(37, 1, 28, 3)}));
    EXPECT_EQ(m_mode.m_dragInfo.m_kind, 0) << "the drop ended the drag";
}

TEST_F(SlotMouse, ASkillDraggedOffTheQuickSlotsOntoTheSceneLeavesTheSlotAndItsWipe) {
    AddSkill(28, 5);
    PutSlot(37, 1, 28, 5);
    UIQuikSlotWnd* quick = MakeQuick();
    ASSERT_NE(quick, nullptr);
    quick->Move(200, 100);
    Cooling(28, 1000, 600);
    DrawFrame();
    ASSERT_EQ(Wipes(28, true).size(), 1u);
    Drag(quick, 40, 10, 250, 220); // nothing but the scene under the release
    EXPECT_EQ(Held(37), std::make_tuple(0, 0, 0));
    EXPECT_EQ(quick->m_copies[1].id, 0);
    EXPECT_TRUE(Wipes(28, true).empty());
    // Only the emptied slot is reported: the other column was empty already.
    EXPECT_EQ(m_held.Sent(), SlotReport(37, 0, 0, 0));
    EXPECT_EQ(Held(36), std::make_tuple(0, 0, 0));
}

TEST_F(SlotMouse, ABarSkillDraggedOntoAQuickColumnTakesItAndMovesNoOtherWipe) {
    AddSkill(28, 5);
    PutSlot(0, 1, 28, 5);
    PutSlot(37, 1, 28, 5);
    const auto [bar, quick] = BarAndQuickSlots();
    ASSERT_TRUE(bar && quick);
    Cooling(28, 1000, 600);
    DrawFrame();
    ASSERT_EQ(Wipes(28, true), (std::vector<std::pair<int, int>>{{1, 34}}));
    m_held.Sent();
    const auto [qx, qy] = Screen(quick, 10, 10);
    Drag(bar, UIShortCutWnd::SlotX(0) + 5, UIShortCutWnd::SlotY(0) + 5, qx, qy);
    // The skill is in one quick slot at a time: column 1 gives it up for column 0.
    EXPECT_EQ(Held(36), std::make_tuple(1, 28, 5));
    EXPECT_EQ(Held(37), std::make_tuple(0, 0, 0));
    EXPECT_EQ(Held(0), std::make_tuple(1, 28, 5)) << "the bar keeps its own slot";
    EXPECT_EQ(m_held.Sent(), nettest::Cat({SlotReport(37, 0, 0, 0), SlotReport(36, 1, 28, 5)}));
}

TEST_F(SlotMouse, ABarSkillDraggedAlongItsRowKeepsItsWipeInTheOtherRow) {
    AddSkill(28, 5);
    PutSlot(0, 1, 28, 5);
    PutSlot(9, 1, 28, 5);
    UIShortCutWnd* bar = MakeBar(2);
    ASSERT_NE(bar, nullptr);
    Cooling(28, 1000, 600);
    DrawFrame();
    ASSERT_EQ(Wipes(28, false).size(), 2u);
    m_held.Sent();
    const auto [tx, ty] = Screen(bar, UIShortCutWnd::SlotX(1) + 5, UIShortCutWnd::SlotY(0) + 5);
    Drag(bar, UIShortCutWnd::SlotX(0) + 5, UIShortCutWnd::SlotY(0) + 5, tx, ty);
    EXPECT_EQ(Held(0), std::make_tuple(0, 0, 0));
    EXPECT_EQ(Held(1), std::make_tuple(1, 28, 5));
    EXPECT_EQ(Held(9), std::make_tuple(1, 28, 5)) << "the second row keeps its slot";
    std::vector<std::pair<int, int>> wipes = Wipes(28, false);
    std::sort(wipes.begin(), wipes.end());
    EXPECT_EQ(wipes,
              (std::vector<std::pair<int, int>>{{1, UIShortCutWnd::SlotX(1)}, {9, UIShortCutWnd::SlotX(0)}}));
    EXPECT_EQ(m_held.Sent(), nettest::Cat({SlotReport(0, 0, 0, 0), SlotReport(1, 1, 28, 5)}));
}

TEST_F(SlotMouse, AnItemPressedOnASlotIsCarriedByTheMode) {
    AddItem(Item(5, 501, 0, 0, 0, 12));
    PutSlot(2, 0, 501, 0);
    PutSlot(36, 0, 501, 0);
    const auto [bar, quick] = BarAndQuickSlots();
    ASSERT_TRUE(bar && quick);
    const struct {
        const char* what;
        UIWindow* window;
        int x, y, kind;
    } cases[] = {
        {"the bar", bar, UIShortCutWnd::SlotX(2) + 5, UIShortCutWnd::SlotY(0) + 5, 7},
        {"the quick slots", quick, 10, 10, 16},
    };
    for (const auto& c : cases) {
        m_mode.m_dragInfo.Reset();
        const auto [x, y] = Screen(c.window, c.x, c.y);
        Frame(x, y, false);
        Frame(x, y, true);
        EXPECT_EQ(std::make_tuple(m_mode.m_dragInfo.m_kind, m_mode.m_dragInfo.m_index,
                                  m_mode.m_dragInfo.m_amount, int{m_mode.m_dragInfo.m_isSkill}),
                  std::make_tuple(c.kind, 5, 12, 0))
            << c.what;
        Frame(x, y, false);
    }
    // While a replay plays, the slots start no drag.
    g_replayPlaying = 1;
    m_mode.m_dragInfo.Reset();
    const auto [x, y] = Screen(quick, 10, 10);
    Frame(x, y, true);
    EXPECT_EQ(m_mode.m_dragInfo.m_kind, 0);
    g_replayPlaying = 0;
}

TEST_F(SlotMouse, ADoubleClickOnASlotUsesItsItem) {
    AddItem(Item(5, 501, 0, 0, 0, 12));
    AddItem(Item(6, 502, 0, 0, 0, 4));
    PutSlot(3, 0, 501, 0);
    PutSlot(37, 0, 502, 0);
    const auto [bar, quick] = BarAndQuickSlots();
    ASSERT_TRUE(bar && quick);
    const struct {
        const char* what;
        UIWindow* window;
        int x, y, index;
    } cases[] = {
        {"a bar slot", bar, UIShortCutWnd::SlotX(3) + 5, UIShortCutWnd::SlotY(0) + 5, 5},
        {"quick column 1", quick, 40, 10, 6},
    };
    for (const auto& c : cases) {
        m_held.Sent();
        m_mode.m_isItemUseReplyPending = 0;
        const auto [x, y] = Screen(c.window, c.x, c.y);
        vel::test::MouseAt(x, y, CMouse::BUTTON_DOUBLECLICK);
        vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
        EXPECT_EQ(m_held.Sent(), Wire().U16(0x0439).U16(static_cast<uint16_t>(c.index)).U32(2000001).bytes)
            << c.what;
    }
    // Between the quick columns nothing is used.
    m_held.Sent();
    m_mode.m_isItemUseReplyPending = 0;
    const auto [x, y] = Screen(quick, 31, 10);
    vel::test::MouseAt(x, y, CMouse::BUTTON_DOUBLECLICK);
    EXPECT_TRUE(m_held.Sent().empty());
}

TEST_F(SlotMouse, TheRightButtonDescribesAQuickSlotAndARestingPointerNamesIt) {
    UIQuikSlotWnd* quick = QuickSlotsWithItemAndSkill();
    ASSERT_NE(quick, nullptr);
    quick->Move(200, 100);

    auto rightClick = [&](int x, int y) {
        const auto [sx, sy] = Screen(quick, x, y);
        vel::test::MouseAt(sx, sy, CMouse::BUTTON_UP, CMouse::BUTTON_PRESSED);
        vel::test::MouseAt(sx, sy, CMouse::BUTTON_UP, CMouse::BUTTON_RELEASED);
    };
    rightClick(40, 10);
    SpyWindow* skillDescription = WindowMgrSpy::Window(46);
    ASSERT_NE(skillDescription, nullptr);
    ASSERT_FALSE(skillDescription->m_msgs.empty());
    EXPECT_EQ(std::make_pair(skillDescription->m_msgs.back().msg, skillDescription->m_msgs.back().a),
              std::make_pair(61, intptr_t{28}));
    EXPECT_EQ(std::make_pair(skillDescription->m_x, skillDescription->m_y),
              std::make_pair(quick->m_x + 40 + 24, quick->m_y + 10));
    rightClick(10, 10);
    SpyWindow* itemDescription = WindowMgrSpy::Window(12);
    ASSERT_NE(itemDescription, nullptr);
    ASSERT_FALSE(itemDescription->m_msgs.empty());
    EXPECT_EQ(itemDescription->m_msgs.back().msg, 24);
    itemDescription->m_msgs.clear();
    rightClick(10, 26); // below the icons
    EXPECT_TRUE(itemDescription->m_msgs.empty());

    const struct {
        int x;
        const char* text;
        int balloonX;
    } tips[] = {
        {40, "Skill 28 Use Lv 3 (Sp : 30)", 29 + 4},
        {10, "Healing Draught : 12 ea", 4},
    };
    for (const auto& t : tips) {
        delete m_mode.m_helpBalloon;
        m_mode.m_helpBalloon = nullptr;
        Rest(quick, t.x, 10);
        EXPECT_EQ(Balloon(), t.text);
        ASSERT_NE(m_mode.m_helpBalloon, nullptr);
        EXPECT_EQ(m_mode.m_helpBalloon->m_x,
                  std::min(quick->m_x + t.balloonX, kScreenW - m_mode.m_helpBalloon->m_w + 3))
            << t.text;
    }
    delete m_mode.m_helpBalloon;
    m_mode.m_helpBalloon = nullptr;
    Rest(quick, 31, 10);
    EXPECT_EQ(Balloon(), "(none)") << "between the columns";
}

} // namespace
