// The camera information, shortcut-slot and map-property packets, and the helpers the other
// handlers share.
#include "MainScript.h"
#include "RealWindow.h"
#include "SkillWire.h"
#include "ZonePacketFixture.h"
#include "data/tables/MapPropertyMgr.h"
#include "mode/game/chat/CmdSwitches.h"
#include "state/GameStateDisplay.h"
#include "platform/window/Input.h"
#include "platform/window/WindowImpl.h"
#include "state/GameStateItems.h"
#include "state/GameStateMap.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateShops.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateWindows.h"
#include "ui/WindowIds.h"
#include "world/View.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/shortcut/UIQuikSlotWnd.h"
#include "world/World.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

using namespace zonewire;

// Gives a full list of 38 slots of kind 1 whose ids run on from first, so an id shows both which
// list it came from and its position: with first 2000, index 26 holds 2026. Lists made from starts
// 1000 apart never share an id.
std::vector<Slot> NumberedSlots(uint32_t first) {
    std::vector<Slot> slots;
    for (uint32_t i = 0; i < 38; ++i)
        slots.push_back({1, first + i, static_cast<uint16_t>(i + 1)});
    return slots;
}

// Reinterprets the float's bits instead of converting its value, because the packet carries a
// float as a raw 32-bit word: 250.0f becomes 0x437A0000, not 250. NaN and the infinities also get
// through this way, which a numeric cast could not do.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Adds the map property manager and the command switches to the zone packet fixture. The base is
// set up first and torn down last, so both extras live inside its lifetime.
class ShortcutMapPacketsTest : public ZonePacketTest {
  protected:
    void SetUp() override {
        ZonePacketTest::SetUp();
        if (!CMapPropertyMgr::GetInstance()) {
            ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
            m_madeProps = true;
        }
        // The switches are global, so they go back to defaults before and after each test;
        // otherwise one test's switches would reach the next.
        g_cmdSwitches = CmdSwitchValues{};
    }
    void TearDown() override {
        if (m_madeProps)
            CMapPropertyMgr::DestroyInstance();
        g_cmdSwitches = CmdSwitchValues{};
        ZonePacketTest::TearDown();
    }
    // True when this fixture created the manager itself. TearDown then destroys just that one and
    // leaves alone an instance that already existed.
    bool m_madeProps = false;
};

TEST_F(ShortcutMapPacketsTest, ShortcutListsFillTheSlotsTheyCarryAndEmptyTheOthers) {
    struct Case {
        const char* what;
        std::vector<Bytes> packets;
        // Expected ids at zero-based positions: 26 is the last slot of a 27-slot list and 27 the
        // first beyond it, while 36 and 37 end the full list. The cases share one state, so the
        // third also shows that slots emptied by the second are filled again.
        int32_t slot0, slot26, slot27, slot36, slot37;
    } cases[] = {
        {"38 slots", {Shortcuts07d9(NumberedSlots(1000))}, 1000, 1026, 1027, 1036, 1037},
        // The older list of 27 slots after a full one in the same call: what the full list put
        // in slots 28 to 38 does not survive.
        {"27 after 38",
         {Shortcuts07d9(NumberedSlots(1000)), Shortcuts02b9(NumberedSlots(2000))},
         2000,
         2026,
         0,
         0,
         0},
        {"rotated 38", {Shortcuts0a00(1, NumberedSlots(3000))}, 3000, 3026, 3027, 3036, 3037},
    };
    for (const Case& c : cases) {
        Receive(c.packets);
        EXPECT_EQ(g_shortcutState.GetShortcutSlot(0).id, c.slot0) << c.what;
        EXPECT_EQ(g_shortcutState.GetShortcutSlot(26).id, c.slot26) << c.what;
        EXPECT_EQ(g_shortcutState.GetShortcutSlot(27).id, c.slot27) << c.what;
        EXPECT_EQ(g_shortcutState.GetShortcutSlot(36).id, c.slot36) << c.what;
        EXPECT_EQ(g_shortcutState.GetShortcutSlot(37).id, c.slot37) << c.what;
        // An id of 0 alone would not show that the slot was emptied, since the full list before it
        // had also set the kind to 1.
        if (c.slot27 == 0) {
            EXPECT_EQ(g_shortcutState.GetShortcutSlot(27).kind, 0) << c.what;
        }
    }
}

TEST_F(ShortcutMapPacketsTest, TheQuickSlotWindowTakesTheQuickSlotsTheServerSets) {
    RegisterWindowClasses();
    vel::test::MainScript("function GetWindowInfo(id) return 77, 34, 900, 0 end");
    // Only the quick slot window is built for real; any other id yields no window.
    windowMgr.m_makeWindow = [](int id) { return id == kWndQuikSlot ? MakeRealWindow(id) : nullptr; };
    auto* quick = dynamic_cast<UIQuikSlotWnd*>(g_windowMgr.MakeWindow(kWndQuikSlot));
    ASSERT_NE(quick, nullptr);
    Receive({skillwire::SkillList(0x010f, {{28, 16, 5, 25, 9, 0}})});
    // Knowing skill 28 is not enough to fill the window; it takes a slot list that names the
    // skill.
    EXPECT_EQ(quick->m_copies[0].id, 0) << "no quick slot yet";
    std::vector<Slot> slots(38);
    // List index 36 is the window's first entry, so it shows up in m_copies[0]. Index 37 stays
    // value-initialised, which is why m_copies[1] is expected to be empty.
    slots[36] = {1, 28, 5};
    Receive({Shortcuts07d9(slots)});
    EXPECT_EQ(quick->m_copies[0].kind, 1);
    EXPECT_EQ(quick->m_copies[0].id, 28);
    EXPECT_EQ(quick->m_copies[1].id, 0);
}

TEST_F(ShortcutMapPacketsTest, MaterialListsOfferTheHeldMaterialsOfTheirKind) {
    g_itemState.m_inventoryList.clear();
    for (const auto& [index, itemId] : {std::pair{2, 994}, {3, 997}, {4, 990}, {5, 501}, {6, 995}}) {
        CItemRecord r;
        r.m_index = index;
        r.SetItemId(itemId);
        r.m_count = 1;
        g_itemState.m_inventoryList.push_back(r);
    }
    // The entry at index 6 is item 995. It is therefore missing from each expected list, even that
    // of kind 3, which takes everything else held, including 501.
    g_itemState.m_excludedItemIndex = 6;
    // The window lists the NPC shop's goods; the vending lists are left alone.
    const auto offered = [] {
        std::vector<int> ids;
        for (const CItemRecord& r : g_itemState.m_npcShopList)
            ids.push_back(r.GetItemId());
        return ids;
    };
    // An entry in the other shop list before any packet arrives; its count must still be 1 after
    // all three material lists.
    CItemRecord browsed;
    browsed.m_index = 9;
    browsed.SetItemId(1201);
    browsed.m_count = 1;
    g_shopState.AddShopItem(browsed);
    struct Case {
        uint32_t kind;
        std::vector<int> ids;
    } cases[] = {{1, {994, 997}}, {2, {990}}, {3, {994, 997, 990, 501}}};
    for (const Case& c : cases) {
        Receive({MaterialList(c.kind)});
        EXPECT_EQ(offered(), c.ids) << c.kind;
        EXPECT_EQ(MsgsOf(161).back(), std::make_tuple(23, intptr_t{c.kind}, intptr_t{0})) << c.kind;
    }
    EXPECT_EQ(g_shopState.GetShopItemCount(), 1) << "another shop's list";
    const auto shop = MsgsOf(160);
    // Stops the test here when there are fewer than two records, since shop[1] is read below. The
    // order matters too: 36 with argument 1 has to come before 23.
    ASSERT_GE(shop.size(), 2u);
    EXPECT_EQ(std::get<0>(shop[0]), 36);
    EXPECT_EQ(std::get<1>(shop[0]), 1);
    EXPECT_EQ(std::get<0>(shop[1]), 23);
    g_itemState.m_excludedItemIndex = 0;
}

// The same packet is sent twice, so the result depends on the stored flag and not on the packet's
// contents. The chat is compared as a whole list, so each toggle must add exactly one line.
TEST_F(ShortcutMapPacketsTest, CameraInfoOfKindOneTurnsTheInformationOnAndThenOff) {
    Receive({CameraInfo(1, 0, 0, 0)});
    EXPECT_EQ(g_windowState.m_cameraInfoShown, 1);
    EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{"Camera Info On", 0x64FFFF}}));
    Receive({CameraInfo(1, 0, 0, 0)});
    EXPECT_EQ(g_windowState.m_cameraInfoShown, 0);
    EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{"Camera Info Off", 0x64FFFF}}));
}

// Shift with a key the script leaves unbound uses the first shortcut slot on that key that the
// server's slot list enabled: a skill's slot, never an item's.
TEST_F(ShortcutMapPacketsTest, ShiftWithAnUnboundKeyUsesTheFirstSlotTheSlotListEnabled) {
    // The script puts key 75 (K) on slot 0 and key 74 (J) on slots 1 to 3, and answers -1 for any
    // key's behaviour, so no binding takes the key press first.
    vel::test::MainScript("HotKeyList1 = { [0] = 75, 74, 74, 74 }\n"
                          "function GetOriginalHotKeyListSize(list) if list == 1 then return 4 end return 0 end\n"
                          "function GetHotKey(list, i) return HotKeyList1[i] or 0, 0, '', '' end\n"
                          "function GetBehaviorOfHotKey(key, mod) return -1 end\n");
    ASSERT_NE(g_windowMgr.MakeWindow(kWndShortCut), nullptr);
    // Presses Shift+J once and returns the arguments of each message 41 the shortcut bar received.
    // The bar's messages are cleared first so that earlier ones don't count, and the key states
    // are reset so Shift doesn't stay down for later steps.
    const auto shiftJ = [] {
        plat::SetKeyDown(plat::VK_SHIFT, true);
        if (SpyWindow* bar = WindowMgrSpy::Window(kWndShortCut))
            bar->m_msgs.clear();
        g_windowMgr.OnKeyDown('J', 0x240001, 1);
        plat::ResetKeyStates();
        std::vector<std::pair<intptr_t, intptr_t>> used;
        if (SpyWindow* bar = WindowMgrSpy::Window(kWndShortCut))
            for (const SpyWindow::Msg& m : bar->m_msgs)
                if (m.msg == 41)
                    used.emplace_back(m.a, m.b);
        return used;
    };
    EXPECT_TRUE(shiftJ().empty()) << "no slot list yet";
    // Slot 0 is a skill but sits on K; slots 1 and 2 are on J but hold items of kind 0; slot 3 is
    // the first skill on J.
    Receive({Shortcuts07d9({{1, 28, 5}, {0, 501, 3}, {0, 502, 1}, {1, 29, 2}})});
    EXPECT_EQ(shiftJ(), (std::vector<std::pair<intptr_t, intptr_t>>{{3, 0}})) << "slot 3, the skill";
    // Slot 1 now holds skill 30, so it wins although slot 3 still qualifies.
    Receive({Shortcuts07d9({{1, 28, 5}, {1, 30, 1}, {0, 502, 1}, {1, 29, 2}})});
    EXPECT_EQ(shiftJ(), (std::vector<std::pair<intptr_t, intptr_t>>{{1, 0}}));
}

TEST_F(ShortcutMapPacketsTest, CameraValuesAreTakenButNotANumberNorAnInfinity) {
    ASSERT_NE(mode->m_view, nullptr);
    CView& view = *mode->m_view;
    view.m_wantDistance = 300;
    view.m_wantLongitude = 10;
    view.m_wantLatitude = -40;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The rows build on each other, as a rejected value leaves the previous one in place. In the
    // second row distance stays 250 and pitch -30 from the first, while the valid yaw of 90 in the
    // same packet is taken; the third row then keeps that 90.
    struct Case {
        float distance, yaw, pitch;
        float wantDistance, wantYaw, wantPitch;
    } cases[] = {
        {250, 45, -30, 250, 45, -30},
        {nan, 90, inf, 250, 90, -30},
        {-inf, nan, -50, 250, 90, -50},
    };
    for (const Case& c : cases) {
        Receive({CameraInfo(0, Bits(c.distance), Bits(c.yaw), Bits(c.pitch))});
        EXPECT_EQ(view.m_wantDistance, c.wantDistance);
        EXPECT_EQ(view.m_wantLongitude, c.wantYaw);
        EXPECT_EQ(view.m_wantLatitude, c.wantPitch);
    }
    // Packets of kind 0 carry camera values and must not toggle the information display.
    EXPECT_EQ(g_windowState.m_cameraInfoShown, 0);
}

// The camera information switched on by the server is redrawn with each frame of the player, so
// its numbers follow the camera, and comes back on the next map; switched off, it stays away.
TEST_F(ShortcutMapPacketsTest, TheCameraInformationFollowsTheCameraAndOutlivesAMapChange) {
    struct CameraInfoWnd : UIWindow {
        int refreshed = 0;
        void OnRefresh() override { ++refreshed; }
    };
    windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        return id == kWndViewCameraInfo ? std::make_unique<CameraInfoWnd>() : nullptr;
    };
    // Looks the window up afresh on each call, because a map change can replace it and a kept
    // pointer would then dangle. It gives null when there is no window.
    const auto info = [] { return dynamic_cast<CameraInfoWnd*>(g_windowMgr.GetWindow(kWndViewCameraInfo)); };
    Receive({CameraInfo(1, 0, 0, 0)});
    ASSERT_NE(info(), nullptr);
    EXPECT_EQ(info()->m_show, 1);
    for (int frame = 0; frame < 3; ++frame) {
        const int before = info()->refreshed;
        Frame();
        EXPECT_GT(info()->refreshed, before) << "frame " << frame;
    }

    mode->ApplyMapSettings();
    ASSERT_NE(info(), nullptr) << "made again on the new map";
    EXPECT_EQ(info()->m_show, 1);
    // Read again after the map change, since a newly made window counts from 0.
    const int before = info()->refreshed;
    Frame();
    EXPECT_GT(info()->refreshed, before);

    // A second packet of kind 1 switches the display off. The window still exists but is hidden,
    // and the next frame must not refresh it.
    Receive({CameraInfo(1, 0, 0, 0)});
    ASSERT_NE(info(), nullptr);
    EXPECT_EQ(info()->m_show, 0);
    const int off = info()->refreshed;
    Frame();
    EXPECT_EQ(info()->refreshed, off);
    mode->ApplyMapSettings();
    // Either outcome is accepted after the map change: no window at all, or one that stays hidden.
    EXPECT_TRUE(info() == nullptr || info()->m_show == 0);
}

TEST_F(ShortcutMapPacketsTest, MapPropertiesSetTheFlagsTellTheChatAndAnswer) {
    struct Case {
        const char* what;
        int job;
        uint32_t bits;
        std::vector<std::pair<std::string, uint32_t>> chat;
        int minEffect, flag16, battle, guildWar;
    } cases[] = {
        {"bit 8: property 20", 0, 0x100, {{Msg(1772), 0xFFFF64}}, 0, 0, 0, 0},
        {"property 15", 0, 0x08, {}, 1, 0, 0, 0},
        {"property 16", 0, 0x10, {}, 0, 1, 0, 0},
        {"properties 9 and 19", 0, 0x04 | 0x80, {}, 0, 0, 1, 1},
        {"job 4047", 4047, 0, {{Msg(2381), 0xFFFF64}}, 0, 0, 0, 0},
        {"job 4239 hears it twice", 4239, 0, {{Msg(2381), 0xFFFF64}, {Msg(2381), 0xFFFF64}}, 0, 0, 0, 0},
        {"property 41 silences the job's line", 4239, 0x400, {}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Just the two world flags are cleared between cases. The other flags are left to the
        // packets: the property 15 case sets m_isMinEffect to 1, and the next packet, without that
        // bit, must bring it back to 0.
        mode->m_world->m_isBattleMap = mode->m_world->m_isGuildWarMap = 0;
        // Set before the packet arrives because the chat lines depend on the job as well as the
        // bits: 4239 gets its line twice, or not at all when bit 0x400 is set.
        g_playerState.m_job = c.job;
        Receive({MapProperty(7, c.bits)});
        EXPECT_EQ(g_mapState.m_mapType, 7) << c.what;
        EXPECT_EQ(TakeChat(), c.chat) << c.what;
        EXPECT_EQ(g_displayState.m_isMinEffect, c.minEffect) << c.what;
        EXPECT_EQ(g_mapState.m_mapPropertyFlags[0], c.flag16) << c.what;
        EXPECT_EQ(mode->m_world->m_isBattleMap, c.battle) << c.what;
        EXPECT_EQ(mode->m_world->m_isGuildWarMap, c.guildWar) << c.what;
        // The answer is the bare packet id 0x0447, low byte first.
        EXPECT_EQ(Sent(2), (Bytes{0x47, 0x04})) << c.what;
    }
}

// In these cases a body state's icon is 874 plus the state, so 1 gives 875 and 6 gives 880, and
// state 0 has none. Health bits 0x01 and 0x08 give 883 and 886, that is 883 plus the bit's
// position.
TEST_F(ShortcutMapPacketsTest, BodyStateIconsFollowTheStateAndTheHealthBits) {
    struct Case {
        const char* what;
        std::vector<int> before;
        int storedBodyState, bodyState;
        uint32_t health;
        std::vector<int> after;
    } cases[] = {
        {"health bits on", {}, 0, 0, 0x01 | 0x08, {883, 886}},
        {"a cleared bit goes", {883, 886}, 0, 0, 0x08, {886}},
        // The icons of bits 16, 32 and 64 belong to other handlers: left as they are.
        {"bits 16-64 untouched", {887}, 0, 0, 0x10 | 0x20, {887}},
        {"the old body state goes, the new comes", {875}, 1, 2, 0, {876}},
        {"state 0 only takes the old away", {880}, 6, 0, 0, {}},
    };
    for (const Case& c : cases) {
        CGameMode::s_statusIds = c.before;
        // The stored state tells which old icon to remove, so it must be in place before the call;
        // the new state is passed as an argument.
        g_playerState.m_bodyStates[0] = c.storedBodyState;
        mode->ApplyBodyStateIcons(c.bodyState, c.health);
        std::vector<int> got = CGameMode::s_statusIds;
        // Sorted because the order of the icons is not part of the check; the expected lists are
        // in ascending order.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.after) << c.what;
    }
}

// Jobs 19 and 4104 always give 1, and 20 and 4105 give 0. Each is asked with the opposite sex, so
// merely returning the argument would fail. Job 4001 is asked with both and must hand back what it
// was given.
TEST(GameModeHelpers, SomeJobsFixTheSex) {
    struct Case {
        int job, sex, want;
    } cases[] = {{19, 0, 1}, {4104, 0, 1}, {20, 1, 0}, {4105, 1, 0}, {4001, 0, 0}, {4001, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CGameMode::GetJobSex(c.job, c.sex), c.want) << c.job;
}

} // namespace
