// The character windows under the mouse, through the window manager's input passes: double clicks
// fold the window or take an item off, a pointer at rest names the item or the label under it, a
// press drags a window only by its title strip, and the release button asks for what it names. The
// inventory dropped near the basic-information window snaps to it and rides with it.
#include "CharWindowFixture.h"

#include "RealWindow.h"
#include "state/GameStateItems.h"
#include "ui/controls/SnapMgr.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/WindowIdTable.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

class CharWindowMouse : public CharWindowTest {
  protected:
    void SetUp() override {
        CharWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The count balloon's text, which the windows' own table leaves out.
        std::map<int, std::string> texts = mkclient::CharWindowMessages();
        texts[183] = "%s : %d ea";
        vel::test::WriteUiFolder(m_folder, {}, kMsgStringCount - 1, texts);
    }
    void TearDown() override {
        DropBalloon();
        CharWindowTest::TearDown();
    }
    void DropBalloon() {
        delete m_mode.m_helpBalloon;
        m_mode.m_helpBalloon = nullptr;
    }
    /// The pointer carried to a point of a window and left there for a second pass.
    static void Rest(UIWindow* w, int x, int y) {
        w->LocalToScreen(&x, &y);
        vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
        vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
    }
    static void DoubleClick(UIWindow* w, int x, int y) {
        w->LocalToScreen(&x, &y);
        vel::test::MouseAt(x, y, CMouse::BUTTON_DOUBLECLICK);
        vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
    }
    /// The balloon's text and top-left corner, or "(none)".
    std::tuple<std::string, int, int> Balloon() const {
        if (!m_mode.m_helpBalloon)
            return {"(none)", 0, 0};
        std::string all;
        for (const std::string& line : m_mode.m_helpBalloon->m_lines)
            all += line;
        return {all, m_mode.m_helpBalloon->m_x, m_mode.m_helpBalloon->m_y};
    }
    /// A press at a window point, the pointer carried by (dx, dy) and released.
    static void PressAndCarry(UIWindow* w, int x, int y, int dx, int dy) {
        w->LocalToScreen(&x, &y);
        vel::test::MouseAt(x, y, CMouse::BUTTON_PRESSED);
        vel::test::MouseAt(x + dx, y + dy, CMouse::BUTTON_HELD);
        vel::test::MouseAt(x + dx, y + dy, CMouse::BUTTON_RELEASED);
        vel::test::MouseAt(x + dx, y + dy, CMouse::BUTTON_UP);
    }
};

TEST_F(CharWindowMouse, DoubleClicksOnTheEquipmentFoldItOrTakeAnItemOff) {
    auto* equip = Make<UIEquipWnd>(10);
    ASSERT_NE(equip, nullptr);
    // The armour (worn at 0x0010) sits in slot 4, the right column's second row.
    DoubleClick(equip, 252, 63);
    ASSERT_EQ(m_mode.Ids(), (std::vector<int>{20}));
    EXPECT_EQ(std::make_pair(m_mode.m_msgs[0].a, m_mode.m_msgs[0].b),
              std::make_pair(intptr_t{4}, intptr_t{0}));
    m_mode.m_msgs.clear();
    DoubleClick(equip, 8, 63); // slot 0 holds nothing
    EXPECT_TRUE(m_mode.m_msgs.empty());

    // The window of another character takes nothing off.
    Wear(2301, 40, 0x0010, 1);
    auto* viewed = Make<UIEquipWnd>(139);
    ASSERT_NE(viewed, nullptr);
    viewed->Move(300, 200);
    DoubleClick(viewed, 252, 63);
    EXPECT_TRUE(m_mode.m_msgs.empty());

    const int full = equip->m_h;
    DoubleClick(equip, 100, 8);
    EXPECT_EQ(equip->m_h, 17) << "the title strip folds";
    DoubleClick(equip, 100, 8);
    EXPECT_EQ(equip->m_h, full);
}

TEST_F(CharWindowMouse, APointerOnAWornItemNamesItBesideItsColumn) {
    auto* equip = Make<UIEquipWnd>(10);
    ASSERT_NE(equip, nullptr);
    // The ammunition slot shows the inventory's stack that is worn as ammunition.
    CItemRecord arrows = Item(1201, 13, 0x8000);
    arrows.m_count = 30;
    arrows.m_wearLocation = 0x8000;
    g_itemState.AddInventoryItem(arrows, false);
    g_equipState.m_ammoIndex = 13;
    const int top = equip->m_contentTop;
    const struct {
        const char* what;
        int x, y;
        std::string text;
        int bx, by; // window point of the balloon
    } cases[] = {
        {"the armour, right column", 252, 63, "Plain Tunic", 251, (63 - top - 17) / 24 * 26 + top - 3},
        {"the knife, left column", 8, 89, "Knife", 6, (89 - top - 17) / 24 * 26 + top - 3},
        {"thirty arrows, middle", 116, 65, "Knife : 30 ea", equip->m_w / 2 - 20,
         (65 - top - 17) / 24 * 26 + top - 3},
    };
    for (const auto& c : cases) {
        DropBalloon();
        Rest(equip, c.x, c.y);
        const auto [text, x, y] = Balloon();
        EXPECT_EQ(text.substr(0, c.text.size()), c.text) << c.what;
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(equip->m_x + c.bx, equip->m_y + c.by)) << c.what;
    }
    DropBalloon();
    Rest(equip, 8, 63); // an empty slot
    EXPECT_EQ(std::get<0>(Balloon()), "(none)");
}

TEST_F(CharWindowMouse, TheStatusWindowMovesOnlyByItsTitleStripAndNamesItsLabels) {
    auto* status = Make<UIStatusWnd>(11);
    ASSERT_NE(status, nullptr);
    status->Move(100, 100);
    PressAndCarry(status, 150, 60, 30, 20);
    EXPECT_EQ(std::make_pair(status->m_x, status->m_y), std::make_pair(100, 100)) << "the stats stay put";
    PressAndCarry(status, 150, 8, 30, 20);
    EXPECT_EQ(std::make_pair(status->m_x, status->m_y), std::make_pair(130, 120)) << "the title strip drags";

    // Label areas are 28 x 13 with the left edge at area x - 16 and the top at area y - 11 + 17.
    const struct {
        int areaX, areaY, msg;
    } labels[] = {{25, 22, 3112}, {25, 102, 3117}, {128, 38, 3124}, {210, 70, 3127}};
    for (const auto& l : labels) {
        DropBalloon();
        Rest(status, l.areaX - 16 + 14, l.areaY - 11 + 17 + 6);
        const auto [text, x, y] = Balloon();
        EXPECT_EQ(text, GetMsgString(l.msg)) << l.msg;
        EXPECT_EQ(std::make_pair(x, y),
                  std::make_pair(status->m_x + l.areaX - 16, status->m_y + l.areaY - 13))
            << l.msg;
        ASSERT_NE(m_mode.m_helpBalloon, nullptr);
        EXPECT_EQ(m_mode.m_helpBalloon->m_userValue, 1);
    }
    DropBalloon();
    Rest(status, 25 - 16 + 28, 22 - 11 + 17); // just right of the first label
    EXPECT_EQ(std::get<0>(Balloon()), "(none)");
}

TEST_F(CharWindowMouse, TheReleaseButtonAsksToLetTheCartGo) {
    g_itemState.m_cartValues[1] = 1;
    auto* equip = Make<UIEquipWnd>(10);
    ASSERT_NE(equip, nullptr);
    ASSERT_NE(equip->m_releaseButton, nullptr);
    ClickChild(equip->m_releaseButton);
    EXPECT_EQ(m_mode.Ids(), (std::vector<int>{80}));
    // The button stays where the character can still reach it.
    EXPECT_EQ(equip->m_releaseButton->m_y, equip->m_h - equip->m_extraHeight - 40);
}

TEST_F(CharWindowMouse, TheReleaseAndCartButtonsKeepTheirRowsUnderAnOpenSwapPanel) {
    g_itemState.m_cartValues[1] = 1;
    auto* equip = Make<UIEquipWnd>(10);
    ASSERT_NE(equip, nullptr);
    ASSERT_NE(equip->m_setButton, nullptr);
    const int closedHeight = equip->m_h;
    ClickChild(equip->m_setButton);
    ASSERT_GT(equip->m_h, closedHeight) << "the swap panel opened below";
    ClickChild(equip->m_releaseButton);
    EXPECT_EQ(m_mode.Ids(), (std::vector<int>{80}));
    EXPECT_EQ(equip->m_releaseButton->m_y, 127);
    EXPECT_EQ(equip->m_cartButton->m_y, 107);
}

/// The basic-information window and the inventory as the game makes them: their own classes from
/// the manager's class table, every other window a spy.
class SnapGroup : public CharWindowMouse {
  protected:
    void SetUp() override {
        CharWindowMouse::SetUp();
        if (HasFatalFailure())
            return;
        m_classesWereBound = FindWindowClass("UIItemWnd") != nullptr;
        RegisterWindowClasses();
        m_spy.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            return id == 0 || id == 8 ? MakeRealWindow(id) : nullptr;
        };
    }
    void TearDown() override {
        g_windowMgr.RemoveAllWindows();
        g_snapMgr.RemoveAll();
        if (!m_classesWereBound)
            ClearWindowClasses();
        CharWindowMouse::TearDown();
    }
    /// Hides every top-level window but the two under test (the spies of the windows the basic
    /// window opens lie wherever and would take the presses).
    static void HideOthers() {
        for (UIWindow* w : g_windowMgr.m_topLevel)
            if (w->m_id != 0 && w->m_id != 8)
                w->SetShow(0);
    }
    static std::pair<int, int> At(const UIWindow* w) { return {w->m_x, w->m_y}; }

    bool m_classesWereBound = false;
};

TEST_F(SnapGroup, TheInventoryDroppedNearTheBasicWindowSnapsUnderItAndRidesWithIt) {
    ASSERT_EQ(g_snapEnabled, 1) << "snapping is on from the start";
    UIWindow* basic = g_windowMgr.MakeWindow(0);
    UIWindow* items = g_windowMgr.MakeWindow(8);
    ASSERT_NE(basic, nullptr);
    ASSERT_NE(items, nullptr);
    HideOthers();
    ASSERT_TRUE(g_snapMgr.IsAnchorWindow(basic));
    ASSERT_TRUE(g_snapMgr.IsRegistered(items));
    EXPECT_FALSE(g_snapMgr.IsAttachedToAnchor(items)) << "made apart from it";
    ASSERT_EQ(At(basic), std::make_pair(0, 0));
    const int anchorBottom = basic->m_h;
    // Room for the inventory under the anchor, clear of the screen's bottom edge (a screen edge
    // within 10 pixels would win the snap).
    ASSERT_LT(anchorBottom + items->m_h, kScreenH - 10);
    const auto [startX, startY] = At(items);

    // The inventory's title carried to 40 pixels right of the anchor's left edge, its top 6 pixels
    // above the anchor's bottom edge: dropped there, it lies flush under the anchor.
    PressAndCarry(items, 100, 8, 40 - startX, anchorBottom - 6 - startY);
    EXPECT_EQ(At(items), std::make_pair(40, anchorBottom)) << "snapped to the anchor's edge";
    EXPECT_TRUE(g_snapMgr.IsAttachedToAnchor(items));

    // The anchor dragged by its title strip takes the inventory along; carried 350 to the right,
    // the inventory would stop 2 pixels short of the screen's right edge, so the whole group
    // snaps 2 further.
    ASSERT_EQ(40 + items->m_w + 350, kScreenW - 2);
    PressAndCarry(basic, 60, 8, 350, 0);
    EXPECT_EQ(At(basic), std::make_pair(352, 0));
    EXPECT_EQ(At(items), std::make_pair(392, anchorBottom)) << "moved with the anchor";
    EXPECT_TRUE(g_snapMgr.IsAttachedToAnchor(items));

    // Pulled away and released, the inventory no longer follows.
    PressAndCarry(items, 100, 8, 0, 30);
    EXPECT_EQ(At(items), std::make_pair(392, anchorBottom + 30));
    EXPECT_FALSE(g_snapMgr.IsAttachedToAnchor(items));
    PressAndCarry(basic, 60, 8, -50, 0);
    EXPECT_EQ(At(basic), std::make_pair(302, 0));
    EXPECT_EQ(At(items), std::make_pair(392, anchorBottom + 30)) << "left behind";
}

} // namespace
