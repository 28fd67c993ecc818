// The character windows under the mouse, through the window manager's input passes: double clicks
// fold the window or take an item off, a pointer at rest names the item or the label under it, a
// press drags a window only by its title strip, and the release button asks for what it names.
#include "CharWindowFixture.h"

#include "state/GameStateItems.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"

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

} // namespace
