// The small lookups, orders and measures that the navigation windows use over the records.
#include <gtest/gtest.h>

#include "navi/NaviRecords.h"
#include "navi/NaviSearchResult.h"
#include "navi/NavigationMgr.h"

#include <algorithm>

namespace {
// Four NPCs stand on velmor at cells (10 * i, 5 + i) with serials 20000 + i, so number 2 is
// "guard" at (20, 7) with serial 20002. "Guard" and "guard" differ only in case on purpose, for
// the name lookups and orders below.
struct Town {
    CNavi_Map velmor{0, "velmor", "Velmor Town", 300, 280, CNavi_Map::kOrdinaryMap};
    CNavi_Map fields{1, "eastreach_fields", "Eastreach", 400, 200, CNavi_Map::kOrdinaryMap};
    Town() {
        const char* names[] = {"Guard", "Aldric", "guard", "Brena"};
        for (int i = 0; i < 4; ++i) {
            auto* npc = new CNavi_Object(100, i, names[i], nullptr, 10 * i, 5 + i, &velmor);
            npc->SetSerial(20000 + i);
            // The map's list holds its NPCs through smart pointers, so the raw pointer is handed
            // over here and must not be deleted by the test.
            velmor.AddNpc(npc);
        }
        // Two NPCs share a serial: the first in list order wins.
        velmor.Npcs()[3]->ResetSerial(20001);
    }
};
} // namespace

TEST(NaviListHelpers, FreeLookupsAnswerTheFirstMatchInListOrder) {
    Town t;
    const auto& npcs = t.velmor.Npcs();
    // Serial 20001 is carried by numbers 1 and 3, and a search from the front must give number 1.
    // An unknown serial and an empty list both give null.
    EXPECT_EQ(NaviFindBySerial(npcs, 20002), npcs[2].get());
    EXPECT_EQ(NaviFindBySerial(npcs, 20001), npcs[1].get());
    EXPECT_EQ(NaviFindBySerial(npcs, 1), nullptr);
    EXPECT_EQ(NaviFindBySerial({}, 20001), nullptr);
    EXPECT_EQ(NaviFindByName(npcs, "guard"), npcs[2].get()) << "byte comparison, no case folding";
    // Number 3 stands at (10 * 3, 5 + 3), which is (30, 8).
    EXPECT_EQ(NaviFindByCell(npcs, 30, 8), npcs[3].get());

    // NaviFindInt gives back the value itself, or 0 when it is not in the list, so a caller cannot
    // tell a stored 0 from a miss. NaviIntAt gives 0 for an index outside the list: here -3 below
    // it, and 4, 7 and 12 past its four entries.
    const std::vector<int> ids{7, 0, -3, 12};
    struct Case {
        int key;
        int found; // NaviFindInt
        int at;    // NaviIntAt with the key as index
    } cases[] = {{7, 7, 0}, {12, 12, 0}, {-3, -3, 0}, {0, 0, 7}, {1, 0, 0}, {2, 0, -3}, {3, 0, 12}, {4, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(NaviFindInt(ids, c.key), c.found) << c.key;
        EXPECT_EQ(NaviIntAt(ids, c.key), c.at) << c.key;
    }
    EXPECT_EQ(NaviIntAt({}, 0), 0);
}

// Two objects count as the same place when their cells and the names of their maps agree. The
// record pointer, the map index, the kind, the id and the object's own name play no part: an
// Aldric and a Slime at (12, 34) on two separate records named "velmor" are equal.
TEST(NaviListHelpers, SameObjectNeedsEqualCellsAndMapNamesOnBothSides) {
    CNavi_Map velmor(0, "velmor", "Velmor", 100, 100, CNavi_Map::kOrdinaryMap);
    CNavi_Map velmorAgain(5, "velmor", "Other record", 100, 100, CNavi_Map::kOrdinaryMap);
    CNavi_Map fields(1, "eastreach_fields", "Eastreach", 100, 100, CNavi_Map::kOrdinaryMap);
    const CNavi_Object base(100, 0, "Aldric", nullptr, 12, 34, &velmor);
    struct Case {
        const char* what;
        CNavi_Object other;
        bool same;
    } cases[] = {
        {"another record of that name and cell", CNavi_Object(300, 9, "Slime", nullptr, 12, 34, &velmorAgain),
         true},
        {"other cell", CNavi_Object(100, 0, "Aldric", nullptr, 12, 35, &velmor), false},
        {"other map", CNavi_Object(100, 0, "Aldric", nullptr, 12, 34, &fields), false},
        {"no map", CNavi_Object(100, 0, "Aldric", nullptr, 12, 34, nullptr), false},
    };
    for (const Case& c : cases) {
        // The comparison is run in both directions because the object without a map may be the one
        // held by the functor or the one passed to it, and neither side may be dereferenced
        // blindly.
        EXPECT_EQ(NaviSameObject{&base}(&c.other), c.same) << c.what;
        EXPECT_EQ(NaviSameObject{&c.other}(&base), c.same) << c.what;
    }
    EXPECT_FALSE(NaviSameObject{&base}(nullptr));
    EXPECT_FALSE(NaviSameObject{nullptr}(&base));
    // With the standard algorithms over a pointer list.
    std::vector<const CNavi_Object*> list{&cases[1].other, &cases[0].other};
    // The first entry is the "other cell" case and the second the matching one, so the search has
    // to pass over one entry.
    EXPECT_EQ(std::find_if(list.begin(), list.end(), NaviSameObject{&base}), list.begin() + 1);
}

// EraseOnward takes the iterator by reference and sets it to the entry after the erased one, so a
// loop can erase while it walks without stepping forward itself. From w1, w2, w3 with the iterator
// on w2, the first call leaves w1, w3 with it on w3, and the second leaves w1 with it at the end.
TEST(NaviListHelpers, ErasingAnOnwardEntryMovesTheRestUp) {
    CNavi_Map a(0, "velmor", "Velmor", 100, 100, CNavi_Map::kOrdinaryMap);
    CNavi_Link route(400, 0, "Homing Feather", nullptr, 0, 0, nullptr, &a, 1, 1);
    CNavi_Link w1(200, 0, "w1", nullptr, 1, 1, &a, &a, 2, 2), w2(200, 0, "w2", nullptr, 3, 3, &a, &a, 4, 4),
        w3(200, 0, "w3", nullptr, 5, 5, &a, &a, 6, 6);
    route.AddOnward({&w1, 1});
    route.AddOnward({&w2, 2});
    route.AddOnward({&w3, 3});
    auto it = route.OnwardBegin() + 1;
    route.EraseOnward(it);
    ASSERT_NE(it, route.OnwardEnd());
    EXPECT_EQ(it->target, &w3) << "the iterator designates the entry that followed";
    EXPECT_EQ(route.OnwardCount(), 2);
    route.EraseOnward(it);
    EXPECT_EQ(it, route.OnwardEnd());
    route.EraseOnward(it); // at the end: nothing to erase
    EXPECT_EQ(route.OnwardCount(), 1);
    EXPECT_EQ(route.OnwardBegin()->target, &w1);
    // Cell (6, 6) was the destination of w3, which has been erased, so the lookup must no longer
    // reach it.
    EXPECT_EQ(route.FindOnwardByDestination(6, 6), nullptr);
}

TEST(NaviListHelpers, NamesOrderAndMatchByteForByte) {
    Town t;
    CNavi_Object& guard = *t.velmor.Npcs()[0];
    CNavi_Object& aldric = *t.velmor.Npcs()[1];
    CNavi_Object& lower = *t.velmor.Npcs()[2];
    // Upper-case letters come before lower-case ones, and a code-page lead byte after both.
    EXPECT_TRUE(NaviNameLess(aldric, guard));
    // The bytes decide: 'A' is 0x41, 'G' 0x47, 'g' 0x67 and the lead byte 0xB0. They must be
    // compared as unsigned values, since as a signed char 0xB0 would be negative and sort first.
    EXPECT_TRUE(NaviNameLess(guard, lower));
    // Equal names are neither less nor greater. std::sort needs this strict order, and an "or
    // equal" comparison would make its behaviour undefined.
    EXPECT_FALSE(NaviNameLess(guard, guard));
    EXPECT_TRUE(NaviNameGreater(lower, guard));
    EXPECT_FALSE(NaviNameGreater(aldric, guard));
    EXPECT_TRUE(NaviNameLess(t.fields, t.velmor));
    EXPECT_TRUE(NaviNameGreater(t.velmor, t.fields));
    EXPECT_FALSE(NaviNameGreater(t.velmor, t.velmor));
    EXPECT_TRUE(NaviNameContains(guard, "uar"));
    EXPECT_FALSE(NaviNameContains(guard, "GUARD"));
    EXPECT_TRUE(NaviNameContains(t.fields, "reach_f"));
    EXPECT_FALSE(NaviNameContains(t.fields, "Eastreach")) << "the map name, not its display name";

    std::vector<NaviSearchResult> results{
        {NaviSearchResult::kNpc, &guard, 0, 5, "Guard"},
        {NaviSearchResult::kNpc, &lower, 20, 7, "guard"},
        {NaviSearchResult::kMap, &t.velmor, -1, -1, "\xB0\xA1 velmor"},
        {NaviSearchResult::kNpc, &aldric, 10, 6, "Aldric"},
    };
    using ResultOrder = bool (*)(const NaviSearchResult&, const NaviSearchResult&);
    // The name orders are overloaded for objects, maps and results, so the cast picks the one that
    // std::sort is to call.
    std::sort(results.begin(), results.end(), static_cast<ResultOrder>(NaviNameLess));
    std::vector<std::string> order;
    for (const auto& r : results)
        order.push_back(r.name);
    EXPECT_EQ(order, (std::vector<std::string>{"Aldric", "Guard", "guard", "\xB0\xA1 velmor"}));
    std::sort(results.begin(), results.end(), static_cast<ResultOrder>(NaviNameGreater));
    EXPECT_EQ(results.front().name, "\xB0\xA1 velmor");
    EXPECT_TRUE(results.front().NameContains("velmor"));
    // An empty search text matches a name, as with an ordinary substring search.
    EXPECT_TRUE(results.front().NameContains(""));
    // After the descending sort the last result is "Aldric", which does not contain the lower-case
    // text.
    EXPECT_FALSE(results.back().NameContains("aldric"));
}

TEST(NaviListHelpers, ManagerMeasuresForTheWindows) {
    CNavigationMgr mgr;
    mgr.AddMap(new CNavi_Map(0, "velmor", "Velmor", 300, 280, CNavi_Map::kOrdinaryMap));
    mgr.AddMap(new CNavi_Map(1, "eastreach_fields", "Eastreach", 400, 200, CNavi_Map::kOrdinaryMap));
    struct SizeCase {
        const char* name;
        std::pair<int, int> size;
    } sizes[] = {{"velmor", {300, 280}}, {"eastreach_fields", {400, 200}}, {"", {-1, -1}}, {"Velmor", {-1, -1}}};
    // The size is looked up by the exact map name. The display name "Velmor" and the empty name
    // find nothing and give -1 for both sides.
    for (const SizeCase& c : sizes)
        EXPECT_EQ(mgr.GetMapSize(c.name), c.size) << c.name;

    CNavi_Object a(100, 0, "Aldric", nullptr, 10, 20, nullptr), b(100, 0, "Brena", nullptr, 3, 25, nullptr);
    // The distance is the sum of the column and row differences, not a straight line: from (5, 22)
    // to (10, 20) it is 5 + 2 = 7, to (3, 25) it is 2 + 3 = 5. The result keeps the order and the
    // duplicates of the input, so the farther object stays first.
    const auto d = CNavigationMgr::GetDistancesFrom(5, 22, {&a, &b, &a});
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].target, &a);
    EXPECT_EQ(d[0].distance, 5 + 2);
    EXPECT_EQ(d[1].target, &b);
    EXPECT_EQ(d[1].distance, 2 + 3);
    EXPECT_EQ(d[2].distance, d[0].distance);
    EXPECT_TRUE(CNavigationMgr::GetDistancesFrom(0, 0, {}).empty());

    struct StripCase {
        const char* text;
        const char* stripped;
    } strips[] = {{"Aldric_1", "Aldric"}, {"Aldric_", "Aldric_"}, {"a_b_c", "a_b"}, {"_x", ""},
                  {"x", "x"},             {"", ""},               {"Aldric", "Aldric"}};
    // The name is cut at its last underscore, but only if something follows it: "a_b_c" loses
    // "_c", "Aldric_" stays whole and "_x" becomes empty.
    for (const StripCase& c : strips)
        EXPECT_EQ(CNavigationMgr::StripNameSuffix(c.text), c.stripped) << c.text;
}

// The reset turns a target that points at a record into a plain map cell. The record pointer goes,
// and with it the destination map, while the cell and the name stay usable without the record.
TEST(NaviListHelpers, ResettingTheRouteTargetRecordKeepsItsCellAndName) {
    CNavigationMgr mgr;
    auto* velmor = new CNavi_Map(0, "velmor", "Velmor", 300, 280, CNavi_Map::kOrdinaryMap);
    mgr.AddMap(velmor);
    auto* npc = new CNavi_Object(100, 0, "Aldric", nullptr, 10, 20, velmor);
    velmor->AddNpc(npc);
    mgr.m_routeTarget = NaviSearchResult(NaviSearchResult::kNpc, npc, 10, 20, "Aldric");
    ASSERT_EQ(mgr.GetRouteTargetKind(), NaviSearchResult::kNpc);
    mgr.ResetRouteTargetRecord();
    const NaviSearchResult target = mgr.GetRouteTarget();
    EXPECT_EQ(target.kind, NaviSearchResult::kMapCell);
    EXPECT_FALSE(target.HasRecord());
    EXPECT_EQ(target.GetDestinationMap(), nullptr);
    EXPECT_EQ(target.x, 10);
    EXPECT_EQ(target.y, 20);
    EXPECT_EQ(target.name, "Aldric");
}

TEST(NaviListHelpers, CellToPictureByNameFindsTheMapOrGivesNoPoint) {
    CNavigationMgr mgr;
    auto* wide = new CNavi_Map(0, "velmor", "Velmor", 400, 200, CNavi_Map::kOrdinaryMap);
    mgr.AddMap(wide);
    // The lookup by name must agree with the one that takes the record, at both corners of the map
    // and for several picture sizes.
    for (auto [x, y, size] : {std::tuple{0, 0, 128}, {200, 100, 128}, {399, 199, 256}, {37, 150, 100}}) {
        EXPECT_EQ(mgr.MapCellToPictureByName("velmor", x, y, size), CNavigationMgr::MapCellToPicture(wide, x, y, size));
    }
    // A 400 x 200 map fits a 128 square at scale 0.32, centred vertically: 32 pixels above it.
    EXPECT_EQ(mgr.MapCellToPictureByName("velmor", 200, 100, 128), (std::pair{64, 64}));
    // An unknown map gives (-1, -1), which callers must tell apart from a point in the picture.
    EXPECT_EQ(mgr.MapCellToPictureByName("nowhere", 5, 5, 128), (std::pair{-1, -1}));
}
