// The swap panel under the real equipment window with the real game mode: an inventory item
// dragged onto it, a set item taken out by a double click, and CHANGE, as the loopback map server
// receives them.
#include "SmithFixture.h"
#include "SmithWire.h"

#include "state/GameStateEquip.h"
#include "ui/windows/core/UIEquipWnd.h"
#include "ui/windows/equip/UIPreviewEquipWnd.h"
#include "ui/windows/equip/UISwapEquipmentWnd.h"

namespace itemwork {
namespace {

class SwapPanelDrag : public ItemWorkTest {
  protected:
    void SetUp() override {
        ItemWorkTest::SetUp();
        Connect();
        g_equipSetPanelOpen = 0;
        CItemRecord knife = Item(kKnife, 5, true, 5);
        knife.m_location = 0x0002;
        Own(knife);
        auto* equip = Make<UIEquipWnd>(10);
        ASSERT_NE(equip, nullptr);
        equip->SendMsg(equip->m_setButton, 6, UISwapEquipmentWnd::kCtlChange, 0, 0, 0);
        panel = equip->m_setPanel;
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->m_show, 1);
    }
    void TearDown() override {
        g_equipSetPanelOpen = 0;
        ItemWorkTest::TearDown();
    }
    UISwapEquipmentWnd* panel = nullptr;
};

TEST_F(SwapPanelDrag, AnInventoryItemDroppedOnThePanelGoesIntoTheSwapSet) {
    EXPECT_EQ(panel->m_page, 1) << "the regular set under the first tab";
    DragFromInventory(5);
    ASSERT_TRUE(DropOn(*panel, 140, 100));
    EXPECT_EQ(Sent(8), Wire().U16(0x0a97).U16(5).U32(0x0002).bytes);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 0) << "the drop ends the drag";

    // The server's confirmation puts the knife into slot 1; a double click on it takes it out.
    Pump(smithwire::SwapAdded(5, 0x0002, 0));
    bool fallback = true;
    EXPECT_EQ(panel->GetSlotItemAt(10, 80, &fallback).m_index, 5);
    EXPECT_FALSE(fallback);
    panel->OnLBtnDblClk(10, 80);
    EXPECT_EQ(Sent(4), Wire().U16(0x0a99).U16(5).bytes);
    // Below the last row lie no slots: a double click there takes nothing out.
    panel->OnLBtnDblClk(10, 160);
    panel->OnLBtnDblClk(10, 175);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SwapPanelDrag, ChangeAsksForTheSwapOnceInTenSeconds) {
    g_equipState.m_lastSwapTime = plat::TimeMs() - 20000;
    panel->SendMsg(nullptr, 6, UISwapEquipmentWnd::kCtlChange, 0, 0, 0);
    EXPECT_EQ(Sent(2), Wire().U16(0x0a9c).bytes);
    windows.m_chatLines.clear();
    plat::AdvanceTime(2500);
    panel->SendMsg(nullptr, 6, UISwapEquipmentWnd::kCtlChange, 0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(windows.m_chatLines.size(), 1u);
    EXPECT_EQ(windows.m_chatLines[0], "8" + K("초 후 가능합니다."));
}

} // namespace
} // namespace itemwork

namespace itemwork {
namespace {

using PreviewLook = ItemWorkTest;

TEST_F(PreviewLook, TheDescriptionsLookButtonMakesThePreview) {
    Connect();
    CItemRecord cap = Item(kKnife, 4, true, 9);
    cap.m_location = 0x0100;
    UIWindow* description = g_windowMgr.MakeWindow(12);
    ASSERT_NE(description, nullptr);
    description->SendMsg(nullptr, 24, reinterpret_cast<intptr_t>(&cap), 0, 0, 0);
    ASSERT_EQ(g_windowMgr.GetWindow(294), nullptr);
    description->SendMsg(nullptr, 6, 331, 0, 0, 0);
    EXPECT_NE(dynamic_cast<UIPreviewEquipWnd*>(g_windowMgr.GetWindow(294)), nullptr);
}

} // namespace
} // namespace itemwork
