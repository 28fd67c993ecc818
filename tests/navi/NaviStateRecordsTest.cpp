// The guide in replays: state block 23 written against a hand-made image and read back into the
// same tables, the result-list block of a route file, the encodings of records, and damaged
// blocks that must restore nothing out of range.
#include "NaviGuideFixture.h"

#include "ReplayFiles.h"
#include "ReplayRecording.h"
#include "replay/ReplayMgr.h"

#include <cstring>

namespace {

using navitest::Graph;
using Bytes = std::vector<uint8_t>;

// Low byte first, with anything above 16 bits dropped: 8000 is 0x1f40 and becomes 40 1f.
Bytes U16(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
// The shifts work on the unsigned value, so negative numbers give their two's complement bytes: -1
// becomes ff ff ff ff.
Bytes I32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
/// A state record: u16 id, u32 payload length, payload.
Bytes Rec(uint16_t id, const Bytes& payload = {}) {
    // The length counts the payload alone, so a record takes 6 bytes more than its payload, and an
    // empty one such as 8000 is exactly 6 bytes long. The byte counts expected further down rest
    // on this.
    return Join({U16(id), I32(static_cast<int32_t>(payload.size())), payload});
}
// A string inside a larger payload needs its own length, as "gate" becomes 04 00 and four letters.
// A string that ends a record is written with plain Text, because the record length already bounds
// it.
Bytes Named(const std::string& s) { return Join({U16(uint32_t(s.size())), Text(s)}); }

/// The fixed-width records of the manager's fields in their written order around the route.
struct Fixed {
    // The defaults are the values an untouched manager writes, so Fixed{} describes an idle guide
    // and a test sets just the fields its route changes. Flags become one payload byte, integers
    // four.
    bool services = false, items = false, airship = false;
    int selector = 0, reserved0 = -1, reserved1 = -1;
    bool compact = false;
    int listView = 0, category = 0, preview = 0;
    bool showPath = false;
    int length = 0;
    bool watch = false;
    int step = -1;
    bool hidden = false;
    int state = 0;
};
// Records 8000 and 8001 bracket the block. The order is part of the comparison and does not follow
// the ids: the links go between 8005 and 8009, and the state, 8012, comes after 8023. The tail
// takes the records that are written when there is text, a target or a path.
Bytes Image(const Fixed& f, const Bytes& route, const Bytes& tail) {
    return Join({Rec(8000),
                 Rec(8002, {f.services}),
                 Rec(8003, {f.items}),
                 Rec(8004, {f.airship}),
                 Rec(8005, I32(f.selector)),
                 route,
                 Rec(8009, I32(f.reserved0)),
                 Rec(8010, I32(f.reserved1)),
                 Rec(8011, {f.compact}),
                 Rec(8013, I32(f.listView)),
                 Rec(8014, I32(f.category)),
                 Rec(8016, I32(f.preview)),
                 Rec(8017, {f.showPath}),
                 Rec(8018, I32(f.length)),
                 Rec(8019, {f.watch}),
                 Rec(8020, I32(f.step)),
                 Rec(8023, {f.hidden}),
                 Rec(8012, I32(f.state)),
                 tail,
                 Rec(8001)});
}

// The fixture builds one chain of maps, velmor to eastreach to harbor to bay, in the tables of the
// global manager. Tests compare pointers with these members to show that reading finds the
// existing entries and makes no new ones.
class StateRecords : public NaviGuideTest {
  protected:
    CNavi_Map* velmor = nullptr;
    CNavi_Map* eastreach = nullptr;
    CNavi_Map* harbor = nullptr;
    CNavi_Map* bay = nullptr;
    CNavi_Link* warp1 = nullptr;
    CNavi_Link* warp2 = nullptr;
    CNavi_Link* warp3 = nullptr;

    void SetUp() override {
        // The base has to be set up first, since Map and g, used below, come from it.
        NaviGuideTest::SetUp();
        velmor = Map("velmor");
        eastreach = Map("eastreach");
        harbor = Map("harbor");
        bay = Map("bay");
        warp1 = g.Link(velmor, 18, 10, eastreach, 1, 10);
        warp2 = g.Link(eastreach, 18, 10, harbor, 1, 10);
        warp3 = g.Link(harbor, 18, 10, bay, 1, 10, 204, "Boatman");
        // The links are joined in travel order. An arrival at x 1 and the next gate at x 18 lie 17
        // cells apart, the same 17 given here.
        Graph::Onward(warp1, warp2, 17);
        Graph::Onward(warp2, warp3, 17);
    }
    Bytes Snapshot() {
        Bytes block;
        g_navigationMgr.WriteStateRecords(block);
        return block;
    }
};

// With no route, target, text or path, the route and tail parts are absent altogether and not
// written as empty records.
TEST_F(StateRecords, AnEmptyGuideWritesItsFixedRecordsOnly) { EXPECT_EQ(Snapshot(), Image(Fixed{}, {}, {})); }

TEST_F(StateRecords, AGuidedRouteIsWrittenAndReadBackIntoTheSameTables) {
    Stand("velmor", 2, 10);
    ASSERT_TRUE(g_navigationMgr.StartNavigation("bay", 1, 1, 0, -1, -1, 1002));
    ASSERT_EQ(g_navigationMgr.m_route, (std::vector<CNavi_Link*>{warp1, warp2, warp3}));
    // The reserved pair starts at -1 each. Changing one of them shows that the two are stored
    // apart and that the value survives the trip.
    g_navigationMgr.m_reserved[1] = 7;
    const Bytes block = Snapshot();

    // The image: the route's links by content, the targets by map name, the path's two ends.
    const auto link = [](const char* name, int kind, int x, int y, const char* map, int dx, int dy,
                         const char* dest) {
        // A link is described by kind, cell, names, map and destination, with no pointer or index,
        // so it can be looked up again in the loaded tables.
        return Rec(8022, Join({I32(kind), I32(0), I32(x), I32(y), Named(name), Named(""), Named(map), I32(dx),
                               I32(dy), Named(dest)}));
    };
    Fixed f;
    f.services = true;
    f.reserved1 = 7;
    f.listView = 1;
    f.preview = 1;
    f.showPath = true;
    // The length is taken from the manager because this test covers how it is stored, not how it
    // is calculated.
    f.length = g_navigationMgr.m_routeLength;
    f.step = 0;
    f.state = 2;
    const CPathInfo& path = g_navigationMgr.m_path;
    // A path record exists from two cells on, and front() and back() below need a path that is not
    // empty, so the test has to stop here otherwise.
    ASSERT_GT(path.cells.size(), 1u);
    const Bytes expected =
        Image(f,
              Join({link("gate", 200, 18, 10, "velmor", 1, 10, "eastreach"),
                    link("gate", 200, 18, 10, "eastreach", 1, 10, "harbor"),
                    link("Boatman", 204, 18, 10, "harbor", 1, 10, "bay")}),
              Join({Rec(8015, Text("bay")), Rec(8007, Join({I32(6)})), Rec(8008, Join({I32(1), Text("bay")})),
                    Rec(8021, Join({I32(path.cells.front().x), I32(path.cells.front().y),
                                    I32(path.cells.back().x), I32(path.cells.back().y)}))}));
    EXPECT_EQ(block, expected);

    // Read back from scratch: the route, step and state, and the guidance goes on.
    g_navigationMgr.ResetRoute(true);
    // The route was started with the services bit set. Clearing the options makes sure that
    // m_optServices can become true again only through the block.
    g_navigationMgr.SetRouteOptionBits(0);
    // Lines from the first start are drained, so the line checked at the end must come from the
    // read.
    TakeChat();
    // The return value is the number of bytes consumed, which for an intact block is its whole
    // size.
    EXPECT_EQ(g_navigationMgr.ReadStateRecords(block), static_cast<int>(block.size()));
    EXPECT_EQ(g_navigationMgr.m_route, (std::vector<CNavi_Link*>{warp1, warp2, warp3}));
    EXPECT_EQ(g_navigationMgr.m_currentTarget.kind, 1);
    EXPECT_EQ(g_navigationMgr.m_currentTarget.record, bay);
    EXPECT_EQ(g_navigationMgr.m_currentStep, 0);
    EXPECT_EQ(g_navigationMgr.m_state, 2);
    EXPECT_TRUE(g_navigationMgr.m_optServices);
    EXPECT_EQ(g_navigationMgr.m_reserved[1], 7);
    EXPECT_EQ(g_navigationMgr.m_text, "bay");
    EXPECT_EQ(TakeChat().front(), ResultLine(2308)) << "resumed on the player's map";
}

TEST_F(StateRecords, TheOptionBitsComeBackAsTheyWent) {
    for (int bits = 0; bits < 8; ++bits) {
        g_navigationMgr.SetRouteOptionBits(bits);
        const Bytes block = Snapshot();
        // 7 - bits flips all three flags, for example 5 (101) to 2 (010), so a flag that the read
        // fails to restore is left wrong and gets noticed.
        g_navigationMgr.SetRouteOptionBits(7 - bits);
        g_navigationMgr.ReadStateRecords(block);
        EXPECT_EQ(g_navigationMgr.m_optServices, (bits & 1) != 0) << bits;
        EXPECT_EQ(g_navigationMgr.m_optItemRoutes, (bits & 2) != 0) << bits;
        EXPECT_EQ(g_navigationMgr.m_optAirship, (bits & 4) != 0) << bits;
    }
}

TEST_F(StateRecords, APathOfOneCellHasNoEnds) {
    // The cells are set directly, without a route. One cell leaves the block equal to that of an
    // idle guide, while two cells add a record.
    g_navigationMgr.m_path.cells.resize(1);
    EXPECT_EQ(Snapshot(), Image(Fixed{}, {}, {}));
    g_navigationMgr.m_path.cells.resize(2);
    EXPECT_NE(Snapshot(), Image(Fixed{}, {}, {}));
}

// An NPC is matched by map, name and cell; a monster by map and name, so its record can hold the
// cell 0,0 and still find it. A link's kind is refused here even when all else fits the NPC.
TEST_F(StateRecords, RecordsAreFoundByContent) {
    CNavi_Object* aldric = g.Npc(harbor, "Aldric", 12, 12);
    CNavi_Object* toad = g.Monster(bay, "Marsh Toad", 77, 12, 0x10203);
    const auto object = [](int kind, int x, int y, const std::string& name, const std::string& map) {
        return Join({I32(kind), I32(1002), I32(x), I32(y), Named(name), Named(""), Named(map)});
    };
    struct Case {
        const char* what;
        Bytes bytes;
        CNavi_Object* found;
    } cases[] = {
        {"an NPC on its cell", object(100, 12, 12, "Aldric", "harbor"), aldric},
        {"an NPC of another name", object(100, 12, 12, "Mira", "harbor"), nullptr},
        {"an NPC elsewhere", object(100, 13, 12, "Aldric", "harbor"), nullptr},
        {"a monster by name", object(300, 0, 0, "Marsh Toad", "bay"), toad},
        {"an unknown map", object(300, 0, 0, "Marsh Toad", "reef"), nullptr},
        {"a link's kind", object(200, 12, 12, "Aldric", "harbor"), nullptr},
        {"cut short", Bytes{100, 0, 0, 0, 1}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g_navigationMgr.DecodeNaviObject(c.bytes.data(), c.bytes.size()), c.found) << c.what;
    EXPECT_EQ(g_navigationMgr.EncodeNaviObject(*aldric), object(100, 12, 12, "Aldric", "harbor"));

    const Bytes link = g_navigationMgr.EncodeNaviLink(*warp3);
    EXPECT_EQ(g_navigationMgr.DecodeNaviLink(link.data(), link.size()), warp3);
    // Each shorter length is tried, from 0 to one byte below the full size. A field may be cut at
    // its first byte or in its middle, and the decoder has to return null without reading past the
    // given length.
    for (size_t cut = 0; cut < link.size(); ++cut)
        EXPECT_EQ(g_navigationMgr.DecodeNaviLink(link.data(), cut), nullptr) << cut;
}

TEST_F(StateRecords, OnlyNpcAndMonsterTargetsBringBackAnObject) {
    CNavi_Object* aldric = g.Npc(harbor, "Aldric", 12, 12);
    const Bytes object =
        Join({I32(100), I32(1002), I32(12), I32(12), Named("Aldric"), Named(""), Named("harbor")});
    // The target's kind decides whether the object is read at all; the kind inside the object then
    // decides how it is found. That is why target kind 3 still yields Aldric, whose own record
    // says 100.
    struct Case {
        int kind;
        const CNavi_Object* record;
    } cases[] = {{2, aldric}, {3, aldric}, {6, nullptr}, {4, nullptr}, {-7, nullptr}};
    for (const Case& c : cases) {
        // Without the reset, a target left by the case before could pass for one that was just
        // read.
        g_navigationMgr.ResetRoute(true);
        g_navigationMgr.ReadStateRecords(
            Join({Rec(8000), Rec(8007, Join({I32(c.kind), object})), Rec(8001)}));
        const NaviSearchResult target = g_navigationMgr.m_routeTarget;
        EXPECT_EQ(target.record, c.record) << "kind " << c.kind;
        // A route step is drawn from its link: an NPC taken for one would be read as a link.
        EXPECT_EQ(g_navigationMgr.BuildDetailLabels(target, 10, 20, 100), c.record != nullptr)
            << "kind " << c.kind;
    }
}

TEST_F(StateRecords, TheResultListOfARouteFileRoundTrips) {
    const auto entry = [](int kind, const std::string& map, int x, int y, const std::string& name) {
        // The map name fills a fixed 20 bytes padded with zeros, while the entry's own name
        // follows its length. The entry for harbor with " Dedir" is 4 + 20 + 4 + 4 + 4 + 6 = 42
        // bytes.
        Bytes slot = Text(map);
        slot.resize(20, 0);
        return Join({I32(kind), slot, I32(x), I32(y), I32(static_cast<int>(name.size())), Text(name)});
    };
    // An empty list gives an empty block, not a count of zero.
    EXPECT_TRUE(g_navigationMgr.WriteResultList().empty());
    g_navigationMgr.m_results = {NaviSearchResult(0, harbor, 150, 180, " Dedir"),
                                 NaviSearchResult(0, bay, 3, 4, "")};
    const Bytes block = g_navigationMgr.WriteResultList();
    EXPECT_EQ(block, Join({I32(2), entry(0, "harbor", 150, 180, " Dedir"), entry(0, "bay", 3, 4, "")}));

    // Read with tables that lack the first map: the second stays.
    g_navigationMgr.m_results.clear();
    // Index 2 is harbor, the third map made in SetUp. The results are cleared before this, so no
    // entry still points at the map taken out.
    g_navigationMgr.m_mapList.erase(g_navigationMgr.m_mapList.begin() + 2);
    EXPECT_TRUE(g_navigationMgr.ReadResultList(block));
    ASSERT_EQ(g_navigationMgr.m_results.size(), 1u);
    EXPECT_EQ(g_navigationMgr.m_results[0].record, bay);
    EXPECT_EQ(std::pair(g_navigationMgr.m_results[0].x, g_navigationMgr.m_results[0].y), std::pair(3, 4));
    EXPECT_FALSE(g_navigationMgr.ReadResultList({}));
    // A count beyond the entries, or a negative name length, stops at the entry that does not fit.
    for (const Bytes& bad :
         {Join({I32(1000000), entry(0, "bay", 1, 1, "a")}),
          Join({I32(2), entry(0, "bay", 1, 1, ""), I32(0), Bytes(20, 0), I32(0), I32(0), I32(-5)})}) {
        // A damaged list still counts as read, and its complete entries stay. The size remains 1
        // through both rounds, which also shows that a read replaces the list and does not add to
        // it.
        EXPECT_TRUE(g_navigationMgr.ReadResultList(bad));
        EXPECT_EQ(g_navigationMgr.m_results.size(), 1u);
    }
}

// The result is -1 if the block does not open with record 8000, otherwise the bytes consumed up to
// the first record that does not fit. For the length past the end that is 6 + 10 = 16, and for the
// values out of range 6 + 5 * 10 + 6 = 62. A missing 8001 is no error: 6 + 9 = 15.
TEST_F(StateRecords, DamagedBlocksRestoreNothingOutOfRange) {
    struct Case {
        const char* what;
        Bytes block;
        int result;
    } cases[] = {
        {"empty", {}, -1},
        {"another block", Rec(1000), -1},
        {"a header cut short", Join({Rec(8000), Bytes{0x12, 0x1f}}), 6},
        {"a length past the end", Join({Rec(8000), Rec(8012, I32(2)), U16(8015), I32(0x7fffffff), Text("x")}),
         16},
        {"values out of range",
         Join({Rec(8000), Rec(8012, I32(7)), Rec(8013, I32(-3)), Rec(8016, I32(99)), Rec(8014, I32(12)),
               Rec(8020, I32(40)), Rec(8001)}),
         62},
        {"a short integer sets its low bytes", Join({Rec(8000), Rec(8012, Bytes{1}), Rec(8001)}), 19},
        {"no end", Join({Rec(8000), Rec(8022, Bytes{200, 0, 0})}), 15},
        {"a target of a map not in the tables",
         Join({Rec(8000), Rec(8008, Join({I32(1), Text("reef")})), Rec(8001)}), 26},
    };
    for (const Case& c : cases) {
        g_navigationMgr.ResetRoute(true);
        EXPECT_EQ(g_navigationMgr.ReadStateRecords(c.block), c.result) << c.what;
        EXPECT_GE(g_navigationMgr.m_state, 0) << c.what;
        EXPECT_LE(g_navigationMgr.m_state, 2) << c.what;
        EXPECT_TRUE(g_navigationMgr.m_listView >= 0 && g_navigationMgr.m_listView <= 2) << c.what;
        EXPECT_LE(g_navigationMgr.m_previewMode, 2) << c.what;
        EXPECT_LE(g_navigationMgr.m_category, 4) << c.what;
        // The route is empty here, so the step must be negative. The cast keeps the comparison
        // signed; against a size_t, -1 would turn into a huge number.
        EXPECT_LT(g_navigationMgr.m_currentStep, static_cast<int>(g_navigationMgr.m_route.size())) << c.what;
        EXPECT_EQ(g_navigationMgr.m_currentTarget.record, nullptr) << c.what;
    }
    // The state is 0 before the next read, so the 1 expected afterwards comes from the single
    // payload byte, with the upper bytes zero.
    EXPECT_EQ(g_navigationMgr.m_state, 0);
    g_navigationMgr.ReadStateRecords(Join({Rec(8000), Rec(8012, Bytes{1}), Rec(8001)}));
    EXPECT_EQ(g_navigationMgr.m_state, 1);
}

TEST_F(StateRecords, NothingIsRecordedOutsideARecording) {
    EXPECT_EQ(g_navigationMgr.RecordStartNavigation("velmor", 0, 5, 0, 1, 2, 1002), 0);
    EXPECT_EQ(g_navigationMgr.RecordMapPos("velmor", 1, 2), 0);
}

} // namespace

namespace {

TEST_F(StateRecords, TheEntryPointsRecordTheirArgumentsWhileRecording) {
    Stand("velmor", 2, 2); // the cell attributes are read before the working folder moves
    replay_test::WorkingFolder replayFolder;
    ASSERT_TRUE(replay_test::StartPlainRecording("Replay\\navi.vrf"));
    CReplayMgr* r = CReplayMgr::GetInstance();

    // The flags are given as 0x105, but one byte is recorded for them, so the expected record
    // holds 05, followed by a zero byte for the next argument.
    EXPECT_TRUE(g_navigationMgr.StartNavigation("velmor", 0, 0x105, 0, 12, 9, 1002));
    EXPECT_TRUE(g_navigationMgr.NavigateToMapPos("velmor", 1000, 7));
    // Refused calls record nothing.
    EXPECT_FALSE(g_navigationMgr.StartNavigation("reef", 0, 5, 0, 12, 9, 1002));
    EXPECT_FALSE(g_navigationMgr.NavigateToMapPos("reef", 1, 1));
    r->UpdateFileHeader(replay::kUpdatePeriodic);
    // The guide's own records (the window layer records the navigation window it opens).
    std::vector<replay_test::Record> records;
    // Bytes 2 and 3 hold the sub id, low byte first. The size check comes before the indexing, and
    // shorter records count as sub id 0 and are skipped.
    for (replay_test::Record& rec : replay_test::ReadRecords(
             replay_test::ReadAll(replayFolder.Path() / "Replay" / "navi.vrf"), replay::kFirstBlockOffset))
        if (const int sub = rec.data.size() >= 4 ? rec.data[2] | rec.data[3] << 8 : 0;
            sub == 910 || sub == 912)
            records.push_back(std::move(rec));
    r->SetState(1);
    r->Close();

    // Map names take 30 bytes here, not the 20 of the result list.
    const auto slot = [](const std::string& name) {
        Bytes b = Text(name);
        b.resize(30, 0);
        return b;
    };
    // The recorded length includes its own 6 header bytes: 6 + 30 + 4 + 2 + 3 * 4 = 54 for the
    // start, and 6 + 30 + 4 + 4 = 44 for the map position.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].data, Join({U16(2222), U16(910), U16(54), slot("velmor"), I32(0), Bytes{0x05, 0},
                                     I32(12), I32(9), I32(1002)}));
    EXPECT_EQ(records[0].time, 0u) << "no time stamp";
    EXPECT_EQ(records[1].data, Join({U16(2222), U16(912), U16(44), slot("velmor"), I32(1000), I32(7)}));
}

} // namespace

namespace {

TEST_F(StateRecords, APathEndFarOffTheMapFindsNoWay) {
    Stand("velmor", 2, 2);
    // INT32_MIN is the hardest value for cell arithmetic, because negating it or subtracting 1
    // from it overflows an int.
    const int32_t far = INT32_MIN;
    const Bytes block =
        Join({Rec(8000), Rec(8008, Join({I32(0), Text("velmor")})),
              Rec(8021, Join({I32(far), I32(far), I32(far), I32(far)})), Rec(8012, I32(2)), Rec(8001)});
    TakeChat();
    EXPECT_EQ(g_navigationMgr.ReadStateRecords(block), static_cast<int>(block.size()));
    // The far cell is kept as it was read. It is the path search that turns it down, leaving one
    // chat line and no cells.
    EXPECT_EQ(g_navigationMgr.GetDestinationCell(), std::pair(far, far));
    EXPECT_EQ(TakeChat(), std::vector<std::string>{ResultLine(2298)}) << "no route";
    EXPECT_TRUE(g_navigationMgr.m_path.cells.empty());
}

} // namespace
