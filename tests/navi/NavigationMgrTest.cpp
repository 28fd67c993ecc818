// The manager's entry points: starting and marking destinations, the result lines, the chat
// command's parsers and what a reset keeps.
#include "NaviGuideFixture.h"
#include "ModalAnswer.h"
#include "Packets.h"
#include "net/Connection.h"
#include "res/ResMgr.h"
#include "state/GameStateMap.h"

namespace {

// Adds one map, velmor, to the base fixture's tables. Tests keep the raw pointer so they can check
// that a target's record is this very object and not just one of the same name.
class NavigationMgrTest : public NaviGuideTest {
  protected:
    CNavi_Map* velmor = nullptr;

    void SetUp() override {
        NaviGuideTest::SetUp();
        velmor = Map("velmor", 200, 200);
    }
};

TEST_F(NavigationMgrTest, ResultCodesShowTheirMessageInTheChat) {
    // With style 1 each code gives a single chat line: template 2315 filled with the code's own
    // text. Codes 12 and -101 lie just outside the listed ones, 11 down to -100, and fall back to
    // "NoMsg.".
    struct Case {
        int code;
        std::string text;
    } cases[] = {
        {11, GetMsgString(2314)}, {10, GetMsgString(2312)}, {9, GetMsgString(2313)},  {0, GetMsgString(2303)},
        {-92, GetMsgString(2302)}, {-100, GetMsgString(2294)}, {12, "NoMsg."}, {-101, "NoMsg."},
    };
    for (const Case& c : cases) {
        // Drains lines left by the previous case, since the check below compares the whole chat
        // with exactly one line.
        TakeChat();
        windowMgr.m_messageBoxes.clear();
        g_navigationMgr.ShowResultMessage(c.code, 1);
        EXPECT_EQ(TakeChat(), std::vector<std::string>{FormatMsgText(GetMsgString(2315), {c.text})}) << c.code;
        EXPECT_TRUE(windowMgr.m_messageBoxes.empty()) << c.code;
    }
    // Where 2 is the message box alone.
    ModalAnswerMode modal;
    // The answer has to be set before the call, because the box is raised and recorded while
    // ShowResultMessage runs.
    modal.m_answer = 165;
    g_navigationMgr.ShowResultMessage(-96, 2);
    EXPECT_TRUE(TakeChat().empty());
    ASSERT_EQ(modal.m_boxes.size(), 1u);
    // The recorded box holds more than its message, so only the part before the first '|' is
    // compared.
    EXPECT_EQ(modal.m_boxes[0].substr(0, modal.m_boxes[0].find('|')), GetMsgString(2298));
}

TEST_F(NavigationMgrTest, FollowingARouteSaysHowToUseTheStepsLink) {
    CNavi_Map* harbor = Map("harbor");
    const std::string toHarbor = " The harbor[ harbor ] ";
    // The kind of the link at the current step picks the extra lines: 202 names the link and the
    // map it leads to, 205 names the link and adds a fixed text, 200 adds one fixed text alone.
    struct Case {
        int kind;
        std::vector<std::string> lines; // after the code's own line
    } cases[] = {
        {202, {FormatMsgText(GetMsgString(2316), {std::string("Ferryman")}),
               FormatMsgText(GetMsgString(2317), {toHarbor})}},
        {205, {FormatMsgText(GetMsgString(2316), {std::string("Ferryman")}), GetMsgString(2319)}},
        {200, {GetMsgString(2320)}},
    };
    for (const Case& c : cases) {
        CNavi_Link* link = g.Link(velmor, 5, 5, harbor, 1, 1, c.kind, "Ferryman");
        // The route is set by hand with the step at its only link, so the message is tested
        // without a route search.
        g_navigationMgr.m_route = {link};
        g_navigationMgr.m_currentStep = 0;
        TakeChat();
        g_navigationMgr.ShowResultMessage(5, 1);
        // The code's own line comes first and the step's lines follow; the vectors are compared in
        // order.
        std::vector<std::string> expected{ResultLine(2308)};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(TakeChat(), expected) << c.kind;
    }
    // A step outside the route adds nothing.
    g_navigationMgr.m_currentStep = 3;
    // Step 3 of a one-link route has no link to describe, so only the line for code 5 is left.
    g_navigationMgr.ShowResultMessage(5, 1);
    EXPECT_EQ(TakeChat().size(), 1u);
}

TEST_F(NavigationMgrTest, TheChatCommandsCellAndOptionTexts) {
    // Both coordinates must lie in 0 to 500, and one bad or missing side rejects the pair: "501/3"
    // gives -1,-1, not -1,3. Text that is not a number is no error, though. It reads as far as its
    // digits go, so "12x/7y" gives 12,7 and "a/b" gives 0,0.
    struct Cell {
        const char* text;
        std::pair<int, int> cell;
    } cells[] = {{"150/180", {150, 180}}, {"0/500", {0, 500}}, {"501/3", {-1, -1}}, {"-1/3", {-1, -1}},
                 {"150/", {-1, -1}},     {"/180", {-1, -1}},  {"150", {-1, -1}},  {"", {-1, -1}},
                 {"a/b", {0, 0}},        {"12x/7y", {12, 7}}};
    for (const Cell& c : cells)
        EXPECT_EQ(CNavigationMgr::ParseNaviCell(c.text), c.cell) << c.text;

    // Exactly three flags, each 0 or 1, are accepted. A 2, an empty flag or a missing one refuses
    // the whole text.
    struct Options {
        const char* text;
        bool ok, a, b, c;
    } options[] = {{"1/0/1", true, true, false, true}, {"0/1/0", true, false, true, false},
                   {"1/2/0", false, false, false, false}, {"1//1", false, false, false, false},
                   {"1/0", false, false, false, false},   {"1/0/", false, false, false, false},
                   {"", false, false, false, false}};
    for (const Options& o : options) {
        // All three start as true so that a partial write shows: for "1/2/0", storing the last
        // flag before refusing would turn c false.
        bool a = true, b = true, c = true;
        EXPECT_EQ(CNavigationMgr::ParseNaviOptions(o.text, a, b, c), o.ok) << o.text;
        if (o.ok) {
            EXPECT_EQ(std::tuple(a, b, c), std::tuple(o.a, o.b, o.c)) << o.text;
        } else {
            EXPECT_TRUE(a && b && c) << o.text << ": unchanged";
        }
    }
}

TEST_F(NavigationMgrTest, MarkingAMapPositionShowsItWithoutGuiding) {
    // An x of 1000 marks the map as a whole: kind 1, cell -1,-1 and the bare map name. The
    // position 150,180 becomes a cell target of kind 0 with the cell added to the name.
    struct Case {
        int x, y;
        int kind;
        std::string name;
        std::pair<int, int> cell;
    } cases[] = {{1000, 5, 1, "velmor", {-1, -1}}, {150, 180, 0, "velmor 150,180", {150, 180}}};
    for (const Case& c : cases) {
        // The compact flag is set by hand because even a full reset is not relied on for it. With
        // the windows gone too, the checks below can only pass through what NavigateToMapPos
        // itself does.
        g_navigationMgr.ResetRoute(true);
        g_windowMgr.RemoveAllWindows();
        g_navigationMgr.m_compactView = true;
        EXPECT_TRUE(g_navigationMgr.NavigateToMapPos("velmor", c.x, c.y));
        const NaviSearchResult& t = g_navigationMgr.m_routeTarget;
        EXPECT_EQ(t.kind, c.kind) << c.x;
        EXPECT_EQ(t.record, velmor) << c.x;
        EXPECT_EQ(t.name, c.name) << c.x;
        EXPECT_EQ(std::pair(t.x, t.y), c.cell) << c.x;
        EXPECT_EQ(g_navigationMgr.m_state, 1) << c.x;
        EXPECT_FALSE(g_navigationMgr.m_compactView) << c.x;
        EXPECT_NE(g_windowMgr.GetWindow(203), nullptr) << c.x;
    }
    // Guidance goes on; an unknown map changes nothing.
    g_navigationMgr.m_state = 2;
    // Marking raises the state to 1 after a reset but does not lower a running 2. The target is
    // still replaced, which is why the refused call below must leave "velmor 3,4" behind.
    EXPECT_TRUE(g_navigationMgr.NavigateToMapPos("velmor", 3, 4));
    EXPECT_EQ(g_navigationMgr.m_state, 2);
    EXPECT_FALSE(g_navigationMgr.NavigateToMapPos("nowhere", 3, 4));
    EXPECT_EQ(g_navigationMgr.m_routeTarget.name, "velmor 3,4");
}

TEST_F(NavigationMgrTest, StartingRefusesWhatItCannotFind) {
    Stand("velmor", 2, 2);
    // Kinds 4 and 5, an unknown map and an empty map name are refused without a word. Kinds 2 and
    // 3 on a known map fail later, when no record matches, and that failure is reported in the
    // chat.
    struct Case {
        const char* map;
        int kind;
        std::vector<std::string> chat;
    } cases[] = {
        {"velmor", 4, {}},
        {"velmor", 5, {}},
        {"nowhere", 0, {}},
        {"", 0, {}},
        {"velmor", 2, {ResultLine(2300)}}, // no NPC on the cell
        {"velmor", 3, {ResultLine(2300)}}, // no monster of the id
    };
    for (const Case& c : cases) {
        TakeChat();
        // The hidden argument is 0, so a successful start would open window 203; its absence below
        // shows that a refusal comes before any window is made.
        EXPECT_FALSE(g_navigationMgr.StartNavigation(c.map, c.kind, 5, 0, 10, 10, 1002)) << c.map << c.kind;
        EXPECT_EQ(TakeChat(), c.chat) << c.map << " " << c.kind;
        EXPECT_EQ(g_windowMgr.GetWindow(203), nullptr);
    }
}

TEST_F(NavigationMgrTest, StartingOpensTheWindowUnlessHidden) {
    struct Case {
        int hidden;
        bool open; // the window exists before
        bool shown;
    } cases[] = {
        {0, false, true},
        {1, false, false},
        {1, true, true}, // an open window stays, and the hidden flag goes
    };
    for (const Case& c : cases) {
        Stand("velmor", 2, 2);
        g_navigationMgr.ResetRoute(true);
        g_windowMgr.RemoveAllWindows();
        g_windowMgr.ProcessInput();
        // The window is made ahead of the call in the last case only, to tell an already open
        // window from one the start would create.
        UIWindow* before = c.open ? g_windowMgr.MakeWindow(203) : nullptr;
        EXPECT_TRUE(g_navigationMgr.StartNavigation("velmor", 0, 5, c.hidden, 10, 20, 1002));
        UIWindow* after = g_windowMgr.GetWindow(203);
        EXPECT_EQ(after != nullptr, c.shown) << "hidden " << c.hidden;
        // The flag follows the outcome and not the argument: with hidden 1 and the window already
        // open, it ends up false.
        EXPECT_EQ(g_navigationMgr.m_windowHidden, !c.shown) << "hidden " << c.hidden;
        EXPECT_EQ(g_navigationMgr.m_listView, 1);
        if (before) {
            // The same pointer means the open window was reused, not closed and built again.
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(NavigationMgrTest, AResetKeepsTheResultsUnlessFull) {
    // The fields are filled directly, so each one that is empty or zero afterwards was cleared by
    // the reset and not merely never set.
    g_navigationMgr.m_results.push_back(NaviSearchResult(1, velmor));
    g_navigationMgr.m_resultGroups = {{0}};
    g_navigationMgr.m_state = 2;
    g_navigationMgr.m_text = "velmor";
    g_navigationMgr.m_compactView = true;
    g_navigationMgr.ResetRoute(false);
    EXPECT_EQ(g_navigationMgr.m_results.size(), 1u);
    EXPECT_EQ(g_navigationMgr.m_resultGroups.size(), 1u);
    EXPECT_EQ(g_navigationMgr.m_state, 0);
    EXPECT_TRUE(g_navigationMgr.m_text.empty());
    EXPECT_TRUE(g_navigationMgr.m_compactView) << "the window flags stay";
    g_navigationMgr.ResetRoute(true);
    EXPECT_TRUE(g_navigationMgr.m_results.empty());
    EXPECT_TRUE(g_navigationMgr.m_resultGroups.empty());

    // Of the values tried only 2 is accepted. The refused -1 comes after it, so the final check
    // shows that a refusal keeps the earlier state.
    EXPECT_FALSE(g_navigationMgr.SetState(3));
    EXPECT_TRUE(g_navigationMgr.SetState(2));
    EXPECT_FALSE(g_navigationMgr.SetState(-1));
    EXPECT_EQ(g_navigationMgr.m_state, 2);
}

} // namespace

namespace {

// Sends requests through the real connection to a test peer and compares the raw bytes, which pins
// both the field widths and the order of the fields.
TEST_F(NavigationMgrTest, AnAirshipRequestNamesTheMapInSixteenBytes) {
    nettest::Peer peer;
    CConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(nettest::ConnectClient(peer));
    // One packet is 2 bytes of id, 16 of name and 2 of item, 20 in all; the two expected requests
    // make the 40 bytes read below.
    const auto packet = [](const std::string& name, uint16_t item) {
        return nettest::Wire().U16(0x0A49).Text(name, 16).U16(item).bytes;
    };
    // If the empty name did send a packet, it would arrive first and the comparison would fail at
    // its name field.
    g_navigationMgr.SendAirshipRequest("", 602); // nothing for no map
    g_navigationMgr.SendAirshipRequest("harbor.gat", 602);
    // The name has 20 characters, of which "eastreach_field" is kept, so the last of the 16 bytes
    // stays free for the terminator.
    g_navigationMgr.SendAirshipRequest("eastreach_fields.gat", 0x1234); // cut to 15 bytes
    conn.Poll();
    const std::vector<uint8_t> sent = peer.Read(40, 500);
    std::vector<uint8_t> expected = packet("harbor.gat", 602);
    const std::vector<uint8_t> second = packet("eastreach_field", 0x1234);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(sent, expected);
    // The connection is a shared instance, so it is closed and its queues are emptied before
    // another test uses it.
    conn.Disconnect();
    conn.ResetQueues();
}

} // namespace

namespace {

/// A map name the resource name table maps onto a map of the tables: starting a guide finds the
/// map through its real name, and the window's map test accepts both names; marking a position
/// looks the name up as given only.
TEST_F(NavigationMgrTest, AnAliasFindsItsMapThroughTheRealName) {
    // The row gives the alias first and the real name second. It takes effect through the
    // ReadNameTable call that follows, so the file has to be written before it.
    folder.Write("data/ResNameTable.txt", "oldvelmor.gat#velmor.gat#\r\n");
    InstanceCResMgr().ReadNameTable();
    Stand("velmor", 2, 2);
    EXPECT_TRUE(g_navigationMgr.StartNavigation("oldvelmor", 0, 5, 0, 10, 20, 1002));
    EXPECT_EQ(g_navigationMgr.m_currentTarget.record, velmor);
    EXPECT_EQ(g_navigationMgr.m_text, "velmor") << "the display text names the map record";
    EXPECT_EQ(g_navigationMgr.GetRouteTargetMapName(), "velmor");
    // The comparison is case-sensitive, as "Velmor" is refused, and an empty name never counts as
    // the target's map.
    struct Case {
        const char* name;
        bool on;
    } cases[] = {{"velmor", true}, {"oldvelmor", true}, {"Velmor", false}, {"eastreach", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(g_navigationMgr.IsRouteTargetOnMap(c.name), c.on) << c.name;
    EXPECT_FALSE(g_navigationMgr.NavigateToMapPos("oldvelmor", 3, 4));
    EXPECT_EQ(g_navigationMgr.m_routeTarget.record, velmor) << "a refused mark changes nothing";
    // The alias lives in the shared resource manager, so the table is emptied and read again to
    // keep it out of later tests.
    folder.Write("data/ResNameTable.txt", "");
    InstanceCResMgr().ReadNameTable();
}

/// The map a route target lies on, by its kind: the record for maps, the record's map for NPCs,
/// monsters and route steps (an item route's being the map the player is on), none otherwise.
TEST_F(NavigationMgrTest, TheRouteTargetsMapByKind) {
    CNavi_Map* eastreach = Map("eastreach");
    CNavi_Object* mira = g.Npc(eastreach, "Mira", 4, 4);
    CNavi_Object* wolf = g.Monster(eastreach, "Dusk Wolf", 1002, 12, 0);
    // The gate stands on eastreach and leads to velmor, so the expected "eastreach" shows that a
    // warp step counts by where it stands, not by where it leads.
    CNavi_Link* gate = g.Link(eastreach, 1, 1, velmor, 5, 5);
    CNavi_Link* feather = g.ItemRoute("Homing Feather", eastreach, 3, 3);
    // The player's map differs from the feather's destination; otherwise the item-route case could
    // not tell which of the two is returned.
    g_mapState.m_curMapName = "velmor";
    struct Case {
        const char* what;
        NaviSearchResult target;
        const char* map;
    } cases[] = {
        {"a cell", NaviSearchResult(0, eastreach, 1, 2, ""), "eastreach"},
        {"a map", NaviSearchResult(1, eastreach), "eastreach"},
        {"an NPC", NaviSearchResult(2, mira), "eastreach"},
        {"a monster", NaviSearchResult(3, wolf), "eastreach"},
        {"a warp step", NaviSearchResult(6, static_cast<CNavi_Object*>(gate)), "eastreach"},
        {"an item-route step", NaviSearchResult(6, static_cast<CNavi_Object*>(feather)), "velmor"},
        {"another kind", NaviSearchResult(4, eastreach), ""},
        {"no record", NaviSearchResult(1, static_cast<CNavi_Map*>(nullptr)), ""},
    };
    for (const Case& c : cases) {
        g_navigationMgr.m_routeTarget = c.target;
        EXPECT_EQ(g_navigationMgr.GetRouteTargetMapName(), c.map) << c.what;
        // Kinds without a map give an empty name, and the map test must then answer false as well.
        EXPECT_EQ(g_navigationMgr.IsRouteTargetOnMap("eastreach"), std::string(c.map) == "eastreach")
            << c.what;
    }
}

} // namespace
