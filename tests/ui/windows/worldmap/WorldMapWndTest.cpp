// The world map window: hovering (strict edges), clicks on labelled regions and their popup,
// the party marks, messages 39 and 60, and its search controls docked with the navigation window.
#include "WorldMapFixture.h"

#include "Packets.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateParty.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/windows/menu/UIComboBoxWnd.h"

namespace {

// Drives the world map window by calling its mouse handlers and sending it messages, then reads
// its fields, the navigation manager's search text and the window manager's list. Most tests build
// their worlds first and open the map afterwards, so that it opens over known data. Two rules
// shape the order of calls: a mouse move to the point already held is ignored, and a window closed
// by message leaves only when ProcessInput runs. The helpers make party members and the server's
// party packet.
CPartyMemberInfo Member(const char* name, const char* map, int offline = 0) {
    CPartyMemberInfo m;
    m.m_bValid = 1;
    m.m_strName = name;
    m.m_strMapName = map;
    m.m_bOffline = offline;
    return m;
}

/// 0x00fb: the party's name, then 46 bytes a member: account id, name, map, role, offline.
std::vector<uint8_t> PartyList(const std::vector<CPartyMemberInfo>& members) {
    nettest::Wire w;
    w.U16(0x00fb).U16(0).Text("Lanterns", 24);
    // Names are written at fixed widths, so a member takes 4 + 24 + 16 + 1 + 1 = 46 bytes whatever
    // the length of its name.
    for (const CPartyMemberInfo& m : members)
        w.U32(static_cast<uint32_t>(m.m_accountId)).Text(m.m_strName, 24).Text(m.m_strMapName, 16).U8(1).U8(
            static_cast<uint32_t>(m.m_bOffline));
    return w.WithLength();
}

std::vector<std::string> Names(const CWorldViewMapRef& mark) {
    return {mark.lines.begin(), mark.lines.end()};
}

} // namespace

// Covers all four edges of velmor.rsw, {200, 200, 300, 280}: x = 200 and x = 300 miss, as do y =
// 200 and y = 280, while (201, 201) hits. The Cellar point lies in the name box of its first
// floor, the only floor with a rectangle of any size.
TEST_F(WorldMapFixture, HoveringFindsTheMapStrictlyInsideItsRectangle) {
    DefaultWorlds();
    UIVmMapWnd* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_w, 1024);
    EXPECT_EQ(map->m_h, 768);
    const struct {
        int x, y;
        const char* hovered;
    } cases[] = {
        {250, 240, "velmor.rsw"},
        {201, 201, "velmor.rsw"},
        {200, 240, nullptr},
        {300, 240, nullptr},
        {250, 200, nullptr},
        {250, 280, nullptr},
        {195, 240, nullptr}, // in the area, not the
                             // map
        {560, 240, "eastreach.rsw"},
        {250, 410, "cellar01.rsw"},
        {700, 700, nullptr},
    };
    // Each point differs from the one before it, so every move is really looked up.
    for (const auto& c : cases) {
        map->OnMouseMove(c.x, c.y);
        if (c.hovered) {
            ASSERT_NE(map->m_hoveredMap, nullptr) << c.x << "," << c.y;
            EXPECT_EQ(map->m_hoveredMap->mapName, c.hovered);
        } else {
            EXPECT_EQ(map->m_hoveredMap, nullptr) << c.x << "," << c.y;
        }
    }
    // The same point again changes nothing, even when the world changed under it.
    map->OnMouseMove(250, 240);
    // The current world is switched directly, with no message to the map, so only a move to a new
    // point can notice it. At (150, 150) the lookup then runs in Isles and finds isle.rsw.
    g_worldViewData.m_currentWorld = 1;
    map->OnMouseMove(250, 240);
    EXPECT_EQ(map->m_hoveredMap->mapName, "velmor.rsw");
    map->OnMouseMove(150, 150);
    EXPECT_EQ(map->m_hoveredMap->mapName, "isle.rsw");
}

// Marks are grouped by map, not by member: Mira and Brann share one mark with two lines, in party
// order. Tova is offline and Bryn's map is in no world, so four members give one mark.
TEST_F(WorldMapFixture, PartyMarksFollowTheOnlineMembers) {
    DefaultWorlds();
    g_partyState.m_partyList = {Member("Mira", "velmor.rsw"), Member("Tova", "eastreach.rsw", 1),
                               Member("Brann", "velmor.rsw"), Member("Bryn", "nowhere.rsw")};
    UIVmMapWnd* map = OpenMap();
    ASSERT_EQ(map->m_partyMarks.size(), 1u) << "offline and unknown maps get no mark";
    EXPECT_EQ(Names(map->m_partyMarks[0]), (std::vector<std::string>{"Mira", "Brann"}));
    EXPECT_EQ(map->m_partyMarks[0].world, 0);

    g_partyState.m_partyList = {Member("Mira", "velmor.rsw", 1), Member("Brann", "isle.rsw", 1)};
    // The marks are not tied to the party list; after a change, message 60 makes the map build
    // them again.
    map->SendMsg(nullptr, 60, 0, 0, 0, 0);
    EXPECT_TRUE(map->m_partyMarks.empty()) << "all offline: still a party, so no mark of one's own";

    g_partyState.m_partyList = {Member("Bryn", "isle.rsw")};
    map->SendMsg(nullptr, 60, 0, 0, 0, 0);
    ASSERT_EQ(map->m_partyMarks.size(), 1u);
    EXPECT_EQ(map->m_partyMarks[0].world, 1) << "found in the second world";

    // Hovering a mark of the current world only.
    map->OnMouseMove(150, 150);
    // The mark belongs to world 1 while world 0 is still shown, so the same position must not
    // match.
    EXPECT_EQ(map->m_hoveredPartyMark, nullptr);
    g_worldViewData.m_currentWorld = 1;
    // One pixel further than the last move, because repeating (150, 150) would be ignored. The
    // hovered mark is a pointer into m_partyMarks, so it is tied to that list's current contents.
    map->OnMouseMove(151, 151);
    EXPECT_EQ(map->m_hoveredPartyMark, &map->m_partyMarks[0]);
}

// Follows the whole path from packet to window: the handler registered for 0x00fb reads the bytes,
// the party state changes and the open map's marks follow, with no message sent by the test
// itself.
TEST_F(WorldMapFixture, APartyListFromTheServerMovesTheMarksOfTheOpenMap) {
    DefaultWorlds();
    g_partyState.m_partyList = {Member("Mira", "velmor.rsw")};
    ASSERT_NE(g_windowMgr.MakeWindow(34), nullptr) << "the messenger";
    UIVmMapWnd* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->m_partyMarks.size(), 1u);
    CGameMode game;
    // An ASSERT in a lambda leaves only the lambda, so if the handler were not found the test
    // would go on and fail at the mark counts below.
    auto receive = [&game](const std::vector<uint8_t>& packet) {
        ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(0x00fb);
        ASSERT_NE(handler, nullptr);
        handler(game, packet.data(), static_cast<uint16_t>(packet.size()));
    };
    CPartyMemberInfo tova = Member("Tova", "eastreach.rsw");
    tova.m_accountId = 2000020;
    CPartyMemberInfo mira = Member("Mira", "velmor.rsw");
    mira.m_accountId = 2000010;
    receive(PartyList({mira, tova}));
    ASSERT_EQ(map->m_partyMarks.size(), 2u) << "a member joined on another map";
    EXPECT_EQ(Names(map->m_partyMarks[1]), std::vector<std::string>{"Tova"});
    tova.m_bOffline = 1;
    // The packet carries the full list again, with Tova now flagged offline; her mark goes and
    // Mira's stays.
    receive(PartyList({mira, tova}));
    ASSERT_EQ(map->m_partyMarks.size(), 1u) << "the member went offline";
    EXPECT_EQ(Names(map->m_partyMarks[0]), std::vector<std::string>{"Mira"});
}

// Only the first map of each region has a rectangle, so that is where the click must land, yet the
// popup lists all the region's maps. Three names make a popup 48 high, 16 a name; twelve would
// need 192 and are held at 160, the height of ten.
TEST_F(WorldMapFixture, AClickOnALabelledRegionOffersItsMapsInAPopup) {
    CWorldViewWorld& w = World("Velmeria");
    std::initializer_list<MapDef> twelve = {{"d01.rsw", {100, 100, 200, 120}, "Floor 1"},
                                            {"d02.rsw", {}, "Floor 2"},
                                            {"d03.rsw", {}, "Floor 3"},
                                            {"d04.rsw", {}, "Floor 4"},
                                            {"d05.rsw", {}, "Floor 5"},
                                            {"d06.rsw", {}, "Floor 6"},
                                            {"d07.rsw", {}, "Floor 7"},
                                            {"d08.rsw", {}, "Floor 8"},
                                            {"d09.rsw", {}, "Floor 9"},
                                            {"d10.rsw", {}, "Floor 10"},
                                            {"d11.rsw", {}, "Floor 11"},
                                            {"d12.rsw", {}, "Floor 12"}};
    Area(w, 1, "Deep", {0, 0, 10, 10}, twelve);
    Area(w, 2, "Shallow", {0, 0, 10, 10},
         {{"s1.rsw", {1000, 740, 1020, 760}, "Upper"}, {"s2.rsw", {}, "Middle"}, {"s3.rsw", {}, "Lower"}});
    UIVmMapWnd* map = OpenMap();

    map->OnLBtnUp(150, 110);
    UIWindow* popup = g_windowMgr.GetWindow(26);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_h, 160) << "twelve names: capped";
    EXPECT_EQ(map->m_popupNames.size(), 12u);
    // The field is the region's position in the world's area list, not its id: Deep has id 1 but
    // position 0.
    EXPECT_EQ(map->m_clickedField, 0);
    // The popup opens 2 to the right of and 1 below the click at (150, 110).
    EXPECT_EQ(popup->m_x, 152);
    EXPECT_EQ(popup->m_y, 111);

    map->OnLBtnUp(1010, 750);
    popup = g_windowMgr.GetWindow(26);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_h, 48);
    EXPECT_EQ(map->m_clickedField, 1);
    // Opened at the usual offset from (1010, 750), the popup would start at y = 751 and end at
    // 799, so it is moved up to end at 768; the right side is held in the same way.
    EXPECT_EQ(popup->m_x + popup->m_w, 1024) << "kept inside the right edge";
    EXPECT_EQ(popup->m_y + popup->m_h, 768) << "and the bottom edge";

    // A pick searches for that floor's map, without its extension.
    map->SendMsg(nullptr, 39, 2, 0, 0, 0);
    // The pick is an index from zero into the clicked region's maps, so 2 is the third one,
    // s3.rsw.
    EXPECT_EQ(g_navigationMgr.m_text, "s3");
    // Out of range, or after the world changed under the popup: nothing.
    g_navigationMgr.m_text.clear();
    // Shallow has three maps, so 3 is the first index past the end and -1 lies before the start.
    // The text was cleared above, so any search made by mistake would show.
    map->SendMsg(nullptr, 39, 3, 0, 0, 0);
    map->SendMsg(nullptr, 39, -1, 0, 0, 0);
    // The new world has no areas, while the map still remembers region 1 of the old one; the pick
    // must not use that position here.
    World("Other");
    g_worldViewData.m_currentWorld = 1;
    map->SendMsg(nullptr, 39, 0, 0, 0, 0);
    EXPECT_EQ(g_navigationMgr.m_text, "");

    // The right click also resets the remembered region, but the popup is gone only once
    // ProcessInput has run.
    map->OnRBtnUp(5, 5);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(26), nullptr);
    EXPECT_EQ(map->m_clickedField, 0);
}

// The area's id is 100, so its maps are searched directly instead of opening a popup. The name
// "abcd" has no extension and is just as long as ".rsw", so it shows that four characters are not
// simply cut from every name.
TEST_F(WorldMapFixture, AClickOnAMapSearchesItsNameLessTheExtension) {
    CWorldViewWorld& w = World("Velmeria");
    Area(w, 100, "Fields", {0, 20, 1000, 700},
         {{"velmor.rsw", {100, 100, 200, 200}},
          {"abcd", {300, 100, 400, 200}},
          {"eastreach.rsw", {500, 100, 600, 200}}});
    UIVmMapWnd* map = OpenMap();
    const struct {
        int x;
        const char* text;
    } cases[] = {{150, "velmor"}, {350, "abcd"}, {550, "eastreach"}};
    for (const auto& c : cases) {
        // Set again for each case, so that the check below proves this click, not an earlier one,
        // brought back the full view.
        g_navigationMgr.m_compactView = true;
        map->OnMouseMove(c.x, 150);
        map->OnLBtnUp(c.x, 150);
        EXPECT_EQ(g_navigationMgr.m_text, c.text);
        EXPECT_FALSE(g_navigationMgr.m_compactView);
        EXPECT_NE(g_windowMgr.GetWindow(203), nullptr) << "the search opens the navigation window";
    }
    // A click on nothing does nothing.
    g_navigationMgr.m_text = "kept";
    // Inside the area but outside its three maps: being in an area is not enough to start a
    // search.
    map->OnMouseMove(800, 650);
    map->OnLBtnUp(800, 650);
    EXPECT_EQ(g_navigationMgr.m_text, "kept");
}

// Message 39 serves both the combo and the region popup, and the sender tells them apart: sent by
// the combo, its value is a world index. The list has one entry for each of the two worlds.
TEST_F(WorldMapFixture, TheWorldComboAndTheMonsterCheck) {
    DefaultWorlds();
    UIVmMapWnd* map = OpenMap();
    ASSERT_NE(map->m_worldCombo, nullptr);
    EXPECT_EQ(map->m_worldCombo->m_list->Count(), 2);
    map->SendMsg(map->m_worldCombo, 39, 1, 0, 0, 0);
    EXPECT_EQ(g_worldViewData.m_currentWorld, 1);
    EXPECT_EQ(map->m_showMonsters, 0);
    map->SendMsg(nullptr, 6, UIVmMapWnd::kCtlMonsters, 0, 0, 0);
    EXPECT_EQ(map->m_showMonsters, 1);
    EXPECT_EQ(map->m_monsterCheck->m_state, 1);
    // Escape does not close the map; the close button does.
    map->SendMsg(nullptr, 1, 0, 0, 0, 0);
    EXPECT_FALSE(Posted(map));
    map->SendMsg(nullptr, 6, kCtlClose, 0, 0, 0);
    EXPECT_TRUE(Posted(map));
}

// The map's search controls are never removed, only moved: to (-100, -100) while the navigation
// window stands on its own, and back to their places when it is docked.
TEST_F(WorldMapFixture, TheSearchControlsDockWithTheNavigationWindow) {
    DefaultWorlds();
    UIVmMapWnd* map = OpenMap();
    EXPECT_EQ(map->m_searchEdit->m_x, 131) << "no navigation window: the map's own search shows";
    EXPECT_EQ(map->m_searchButton->m_x, 335);
    EXPECT_EQ(map->m_undockButton->m_x, 375);
    EXPECT_TRUE(g_navigationMgr.m_windowHidden);

    // The undock button brings the navigation window back in its full form, hiding the search.
    map->SendMsg(nullptr, 6, UIVmMapWnd::kCtlUndock, 0, 0, 0);
    UINavigationV4Wnd* nav = Open();
    ASSERT_NE(nav, nullptr);
    EXPECT_FALSE(g_navigationMgr.m_compactView);
    EXPECT_EQ(map->m_searchEdit->m_x, -100);
    EXPECT_EQ(map->m_searchButton->m_y, -100);

    // Minimising the navigation window docks it into the map again.
    nav->SendMsg(nullptr, 6, kCtlMinimise, 0, 0, 0);
    EXPECT_TRUE(g_navigationMgr.m_compactView);
    EXPECT_EQ(map->m_searchEdit->m_x, 131);

    // Closing the map shows the navigation window on its own.
    g_windowMgr.DeleteWindow(140);
    // Had the flag stayed set, the navigation window would remain hidden with no map left to dock
    // in.
    EXPECT_FALSE(g_navigationMgr.m_windowHidden);
}

// The back of m_topLevel is the top of the window order and the front is the bottom. The test
// rearranges the list by hand to reach orders that BringToFront would not produce while the map is
// open.
TEST_F(WorldMapFixture, WhileTheMapIsOpenOnlyTheNavigationWindowComesUp) {
    DefaultWorlds();
    UIWindow* other = g_windowMgr.MakeWindow(229);
    ASSERT_NE(other, nullptr);
    UIVmMapWnd* map = OpenMap();
    EXPECT_EQ(g_windowMgr.m_topLevel.back(), map) << "made on top";
    g_windowMgr.BringToFront(other);
    EXPECT_EQ(g_windowMgr.m_topLevel.back(), map) << "others stay under the map";
    // A window that went above the map stays there: the open map does not come up again.
    g_windowMgr.m_topLevel.remove(map);
    g_windowMgr.m_topLevel.push_front(map);
    g_windowMgr.BringToFront(map);
    EXPECT_EQ(g_windowMgr.m_topLevel.front(), map);
    UIWindow* nav = Open();
    ASSERT_NE(nav, nullptr);
    g_windowMgr.m_topLevel.remove(nav);
    g_windowMgr.m_topLevel.push_front(nav);
    // Asked for again, the map raises the navigation window alone.
    EXPECT_EQ(g_windowMgr.MakeWindow(140), map);
    EXPECT_EQ(g_windowMgr.m_topLevel.back(), nav);
    EXPECT_EQ(g_windowMgr.m_topLevel.front(), map);
}

// Nothing is built here, so the world list is empty. Hovering, clicking, a popup pick and both
// drawing calls must each cope with having no current world, and getting through them without a
// crash is as much the test as the two checks at the end.
TEST_F(WorldMapFixture, WithNoWorldTheMapOpensEmpty) {
    UIVmMapWnd* map = OpenMap();
    ASSERT_NE(map, nullptr);
    map->OnMouseMove(300, 300);
    map->OnLBtnUp(300, 300);
    map->SendMsg(nullptr, 39, 0, 0, 0, 0);
    map->DrawWorldView();
    map->OnDraw();
    EXPECT_EQ(map->m_hoveredMap, nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(26), nullptr);
}
