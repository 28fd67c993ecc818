/*
 * Checks the navigation records (objects, links, maps) and the manager's tables that hold them.
 * Most tests walk a table of cases and compare a lookup or a stored value with the expected one.
 * Records passed with `new` to an Add method of a map or the manager belong to the receiver from
 * then on, while records that only point at each other may live on the stack. Tests that use a
 * local manager are independent; the item route test works on the global manager and global map
 * state, so it has to put both back.
 */
#include <gtest/gtest.h>

#include "navi/NaviRecords.h"
#include "navi/NavigationMgr.h"
#include "state/GameStateMap.h"

namespace {

// Counts its destructions, so a test can see which owner freed it.
struct CountedObject : CNavi_Object {
    explicit CountedObject(int* deaths) : deaths(deaths) {}
    ~CountedObject() override { ++*deaths; }
    // Borrowed from the test: the counter must outlive the object, because the destructor writes
    // through this pointer.
    int* deaths;
};

// Builds a link without registering it: naming `from` does not put it in that map's list. The
// caller has to pass the result to AddLink, which takes ownership.
CNavi_Link* MakeLink(CNavi_Map* from, int x, int y, CNavi_Map* to, int dx, int dy, int kind = 200) {
    return new CNavi_Link(kind, 0, "gate", nullptr, x, y, from, to, dx, dy);
}

} // namespace

TEST(NaviRecords, SerialIsSetOnce) {
    CNavi_Object npc;
    // -1 marks a serial that has not been given yet. A second SetSerial is refused and leaves the
    // first value, while ResetSerial replaces it unconditionally.
    EXPECT_EQ(npc.GetSerial(), -1);
    EXPECT_TRUE(npc.SetSerial(10001));
    EXPECT_FALSE(npc.SetSerial(10002));
    EXPECT_EQ(npc.GetSerial(), 10001);
    npc.ResetSerial(7);
    EXPECT_EQ(npc.GetSerial(), 7);
}

TEST(NaviRecords, SetKindRules) {
    // A link keeps 200 to 206 and turns the rest into 200; 199 and 207 probe both edges of that
    // range. A plain object ends up as 101 for each value here, even 300.
    struct Case {
        int given, link, object;
    } cases[] = {{199, 200, 101}, {200, 200, 101}, {206, 206, 101},
                 {207, 200, 101}, {300, 200, 101}, {-5, 200, 101}};
    for (const Case& c : cases) {
        CNavi_Link link;
        link.SetKind(c.given);
        EXPECT_EQ(link.GetKind(), c.link) << c.given;
        CNavi_Object object;
        object.SetKind(c.given);
        EXPECT_EQ(object.GetKind(), c.object) << c.given;
    }
    // The constructors store any kind unchecked.
    EXPECT_EQ(CNavi_Link(400, 0, "x", nullptr, 0, 0, nullptr, nullptr, 0, 0).GetKind(), 400);
}

TEST(NaviRecords, MonsterIdsPackTheSpawnAmount) {
    // The amount sits in the upper 16 bits and the id in the lower 16: 50 * 65536 + 5 = 3276805
    // splits into 50 and 5.
    const int packed = 50 * 65536 + 5;
    // Kinds 300 and 301 answer only the low half as their id, kind 100 the whole number; the high
    // half is available for each of them. The -1 row expects 0xFFFF twice, so both halves must
    // come out unsigned: a bare signed shift would give -1 for the upper one.
    struct Case {
        int kind, id, low, high;
    } cases[] = {{300, packed, 5, 50},
                 {301, packed, 5, 50},
                 {100, packed, packed, 50},
                 {300, -1, 0xFFFF, 0xFFFF},
                 {100, 1002, 1002, 0}};
    for (const Case& c : cases) {
        const CNavi_Object o(c.kind, c.id, "Velmor Slime", nullptr, 0, 0, nullptr);
        EXPECT_EQ(o.GetId(), c.low) << c.kind << " " << c.id;
        EXPECT_EQ(o.GetIdHigh(), c.high) << c.kind << " " << c.id;
    }
    // A link answers its whole id, whatever its kind.
    const CNavi_Link link(300, packed, "x", nullptr, 0, 0, nullptr, nullptr, 0, 0);
    EXPECT_EQ(link.GetId(), packed);
    EXPECT_EQ(link.GetIdHigh(), 50);
}

TEST(NaviRecords, ConstructorsTakeNamesAndCells) {
    CNavi_Map velmor(0, "velmor", "Velmor Town", 300, 280, CNavi_Map::kOrdinaryMap);
    // The null second name has to read back as an empty string, which the check on GetSecondName
    // covers.
    const CNavi_Object aldric(100, 55, "Aldric", nullptr, 12, 34, &velmor);
    EXPECT_EQ(aldric.GetName(), "Aldric");
    EXPECT_EQ(aldric.GetSecondName(), "");
    EXPECT_EQ(aldric.GetPosition(), (std::pair{12, 34}));
    EXPECT_EQ(aldric.GetMap(), &velmor);
    // A link made from an object takes over its name, id, cell and map, and adds only kind and
    // arrival. The destination map is null here, so its name must come back empty instead of being
    // read through the pointer.
    const CNavi_Link byNpc(201, aldric, nullptr, 5, 6);
    EXPECT_EQ(byNpc.GetName(), "Aldric");
    EXPECT_EQ(byNpc.GetId(), 55);
    EXPECT_EQ(byNpc.GetPosition(), (std::pair{12, 34}));
    EXPECT_EQ(byNpc.GetMap(), &velmor);
    EXPECT_EQ(byNpc.GetDestinationCell(), (std::pair{5, 6}));
    EXPECT_EQ(byNpc.GetSerial(), -1);
    EXPECT_EQ(byNpc.GetDestinationMapName(), "");

    CNavi_Object moved;
    // One negative coordinate refuses the whole position: the valid 3 is not stored either, and
    // the cell stays 0,0.
    EXPECT_FALSE(moved.SetPosition(-1, 3));
    EXPECT_EQ(moved.GetPosition(), (std::pair{0, 0}));
    EXPECT_TRUE(moved.SetPosition(4, 3));
    EXPECT_EQ(moved.GetPosition(), (std::pair{4, 3}));
}

// Distance entries merely point at their targets, so these records can live on the stack as long
// as they outlast the lists that name them.
TEST(NaviRecords, DistanceListEraseAndFind) {
    CNavi_Map a(0, "velmor", "Velmor", 100, 100, 5001), b(1, "eastreach_fields", "Eastreach", 100, 100, 5001);
    CNavi_Link l1(200, 0, "w1", nullptr, 10, 10, &a, &b, 50, 60);
    CNavi_Link l2(200, 0, "w2", nullptr, 20, 20, &a, &b, 70, 80);
    CNavi_Object npc(100, 0, "Aldric", nullptr, 20, 20, &a);
    CNavi_Object owner;
    owner.AddDistance({&npc, 3}); // not a link: never matches by destination
    owner.AddDistance({&l1, 4});
    owner.AddDistance({&l2, 5});
    // Both the NPC and l2 stand on 20,20; the NPC was added earlier and wins. The same cell
    // searched as a destination finds nothing, since l2 arrives at 70,80.
    EXPECT_EQ(owner.FindDistanceByPosition(20, 20), &npc) << "first in list order";
    EXPECT_EQ(owner.FindDistanceByDestination(70, 80), &l2);
    EXPECT_EQ(owner.FindDistanceByDestination(20, 20), nullptr);
    EXPECT_EQ(owner.FindDistanceByPosition(1, 1), nullptr);

    auto copy = owner.CopyDistances();
    auto it = owner.DistanceBegin() + 1;
    // EraseDistance takes the iterator by reference and moves it to the entry after the erased
    // one. A loop that erases must therefore not advance it again, or it would skip an entry.
    owner.EraseDistance(it);
    ASSERT_NE(it, owner.DistanceEnd());
    EXPECT_EQ(it->target, &l2) << "the entry that followed";
    owner.EraseDistance(it);
    EXPECT_EQ(it, owner.DistanceEnd()) << "erasing the last entry leaves the end";
    owner.EraseDistance(it); // at the end: nothing to erase
    EXPECT_EQ(owner.DistanceCount(), 1);
    EXPECT_EQ(copy.size(), 3u) << "a copy keeps its own entries";

    l1.AddOnward({&l2, 9});
    EXPECT_EQ(l1.FindOnwardByDestination(70, 80), &l2);
    EXPECT_EQ(l1.DistanceCount(), 0) << "onward entries are a list of their own";
    // Copying a link carries its onward list along.
    const CNavi_Link copied(l1);
    EXPECT_EQ(copied.OnwardCount(), 1);
}

TEST(NaviRecords, SameLinkComparesCellsAndMapNames) {
    CNavi_Map a(0, "velmor", "Velmor", 100, 100, 5001), b(1, "eastreach_fields", "Eastreach", 100, 100, 5001);
    // A different record with the same map name, so the first case can match only if maps are
    // compared by name and not by address.
    CNavi_Map a2(2, "velmor", "Another Velmor", 100, 100, 5001);
    const CNavi_Link base(200, 0, "w", nullptr, 10, 11, &a, &b, 50, 51);
    struct Case {
        CNavi_Link other;
        bool same;
        const char* what;
    } cases[] = {
        {CNavi_Link(205, 9, "other", nullptr, 10, 11, &a2, &b, 50, 51), true, "other kind, same names"},
        {CNavi_Link(200, 0, "w", nullptr, 10, 12, &a, &b, 50, 51), false, "other source cell"},
        {CNavi_Link(200, 0, "w", nullptr, 10, 11, &a, &b, 50, 52), false, "other arrival cell"},
        {CNavi_Link(200, 0, "w", nullptr, 10, 11, &b, &b, 50, 51), false, "other source map"},
        {CNavi_Link(200, 0, "w", nullptr, 10, 11, nullptr, &b, 50, 51), false, "no source map"},
        {CNavi_Link(200, 0, "w", nullptr, 10, 11, &a, nullptr, 50, 51), false, "no destination map"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base.SameAs(c.other), c.same) << c.what;
        // Asked in both directions, so a missing map is covered on either side of the comparison.
        EXPECT_EQ(c.other.SameAs(base), c.same) << c.what;
    }
    // The map gets its own heap copy because it will delete it; `base` lives on the stack. The
    // search below then matches by cells and map names: case 0 has another kind and another map
    // record yet finds the copy.
    a.AddLink(new CNavi_Link(base));
    EXPECT_EQ(a.FindSameLink(cases[0].other), a.FindLink(0, false));
    EXPECT_EQ(a.FindSameLink(cases[1].other), nullptr);
}

TEST(NaviRecords, MapLookups) {
    CNavi_Map m(0, "velmor", "Velmor", 100, 100, 5001);
    EXPECT_FALSE(m.AddNpc(nullptr));
    EXPECT_FALSE(m.AddMonster(nullptr));
    EXPECT_FALSE(m.AddLink(nullptr));
    for (int i = 0; i < 3; ++i) {
        // Names repeat on purpose: indexes 0 and 1 are both "Guard", so a search by name has to
        // answer the earlier one. The cells run from 10,20 to 12,20.
        auto* npc = new CNavi_Object(100, 0, i == 2 ? "Aldric" : "Guard", nullptr, 10 + i, 20, &m);
        npc->SetSerial(20000 + i);
        m.AddNpc(npc);
        // Each id carries an amount in the upper half. For i = 2 it is 3 * 65536 + 1002 = 197610,
        // which FindMonsterById(1002) finds by the low half alone.
        auto* mob = new CNavi_Object(300, (i + 1) * 65536 + 1000 + i, "Slime", i == 1 ? "SLIME_B" : "SLIME",
                                     5, 0, &m);
        mob->SetSerial(30000 + i);
        m.AddMonster(mob);
        auto* link = MakeLink(&m, i, i, &m, 1, 1);
        link->SetSerial(40000 + i);
        m.AddLink(link);
    }
    // `value` is a list position or a serial depending on `bySerial`. Position 3 equals the count
    // and is already outside; 1 as a serial must not fall back to position 1.
    struct Case {
        int value;
        bool bySerial;
        int expectNpcIndex; // -1: none
    } cases[] = {{0, false, 0},   {2, false, 2},    {3, false, -1},
                 {-1, false, -1}, {20001, true, 1}, {1, true, -1}};
    for (const Case& c : cases) {
        CNavi_Object* want = c.expectNpcIndex < 0 ? nullptr : m.Npcs()[c.expectNpcIndex].get();
        EXPECT_EQ(m.FindNpc(c.value, c.bySerial), want) << c.value << " " << c.bySerial;
    }
    EXPECT_EQ(m.FindLink(m.LinkCount(), false), nullptr) << "position equal to the count";
    EXPECT_EQ(m.FindLink(40002, true), m.Links()[2].get());
    EXPECT_EQ(m.FindMonster(30001, true), m.Monsters()[1].get());
    EXPECT_EQ(m.FindNpcAt(12, 20), m.Npcs()[2].get());
    EXPECT_EQ(m.FindNpcAt(12, 21), nullptr);
    EXPECT_EQ(m.FindNpcByName("Guard"), m.Npcs()[0].get());
    EXPECT_EQ(m.FindNpcByName("Guar"), nullptr) << "whole names only";
    EXPECT_EQ(m.FindMonsterByName("Slime"), m.Monsters()[0].get());
    EXPECT_EQ(m.FindMonsterById(1002), m.Monsters()[2].get()) << "the low half of a monster id";
    EXPECT_EQ(m.FindMonsterByDbName("SLIME_B"), m.Monsters()[1].get());
    EXPECT_EQ(m.FindMonsterByDbName("slime_b"), nullptr);
    EXPECT_TRUE(m.NameEquals("velmor"));
    EXPECT_FALSE(m.NameEquals("Velmor"));
    EXPECT_FALSE(m.NameEquals(static_cast<const char*>(nullptr)));
}

TEST(NaviRecords, MapOwnsItsRecordsButNotItemRoutes) {
    // Declared before the manager, so the counter still exists if records are destroyed together
    // with the manager.
    int deaths = 0;
    CNavigationMgr mgr;
    {
        auto* map = new CNavi_Map(0, "velmor", "Velmor", 100, 100, 5001);
        map->AddNpc(new CountedObject(&deaths));
        map->AddMonster(new CountedObject(&deaths));
        mgr.AddMap(map);
        mgr.AddItemRoute(new CNavi_Link(400, 0, "Homing Feather", nullptr, 0, 0, nullptr, map, 1, 1));
    }
    // Dropping the map destroys its NPC and its monster, hence two deaths. The item route survives
    // but still points at the destroyed map, so only the count may be read after this.
    mgr.m_mapList.clear();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(mgr.ItemRouteCount(), 1) << "the manager owns item routes, not the map";
}

TEST(NaviRecords, ItemRouteAnswersThePlayersMap) {
    // An item route has no source map and looks the player's map up in the global manager, so a
    // local one would not be consulted.
    CNavigationMgr& mgr = CNavigationMgr::GetInstance();
    mgr.ClearTables();
    auto* velmor = new CNavi_Map(0, "velmor", "Velmor", 100, 100, 5001);
    auto* fields = new CNavi_Map(1, "eastreach_fields", "Eastreach", 100, 100, 5001);
    mgr.AddMap(velmor);
    mgr.AddMap(fields);
    const CNavi_Link route(400, 0, "Homing Feather", nullptr, 0, 0, nullptr, velmor, 1, 1);
    const CNavi_Link warp(200, 0, "w", nullptr, 0, 0, fields, velmor, 1, 1);
    const std::string saved = g_mapState.m_curMapName;
    // The first name returns at the end, after a failed lookup, to show that the answer follows
    // the current name on each call and is not remembered.
    struct Case {
        const char* current;
        CNavi_Map* expect;
    } cases[] = {{"velmor", velmor}, {"eastreach_fields", fields}, {"nowhere", nullptr}, {"velmor", velmor}};
    for (const Case& c : cases) {
        g_mapState.m_curMapName = c.current;
        EXPECT_EQ(route.GetMap(), c.expect) << c.current;
        EXPECT_EQ(warp.GetMap(), fields) << "any other kind answers its source map";
    }
    // The map name is shared by the whole test program. EXPECT failures do not end a test early,
    // so this restore is still reached after one.
    g_mapState.m_curMapName = saved;
    mgr.ClearTables();
}

TEST(NaviRecords, ClearingTheTablesForgetsEveryPointerIntoThem) {
    CNavigationMgr mgr;
    auto* velmor = new CNavi_Map(0, "velmor", "Velmor", 100, 100, 5001);
    mgr.AddMap(velmor);
    mgr.m_destMap = velmor;
    mgr.m_destX = 10;
    // Placeholder entries with null links: only whether the lists get emptied matters.
    mgr.m_nodes.push_back({-1, nullptr, 3});
    mgr.m_startSet.push_back({nullptr, 4});
    mgr.m_goalSet.push_back({nullptr, 5});
    mgr.ClearTables();
    EXPECT_EQ(mgr.GetDestinationMap(), nullptr);
    EXPECT_EQ(mgr.m_destX, 0);
    EXPECT_TRUE(mgr.m_nodes.empty());
    EXPECT_TRUE(mgr.m_startSet.empty());
    EXPECT_TRUE(mgr.m_goalSet.empty());
}

TEST(NaviRecords, ManagerLookups) {
    CNavigationMgr mgr;
    EXPECT_FALSE(mgr.AddMap(nullptr));
    EXPECT_FALSE(mgr.AddItemRoute(nullptr));
    auto* velmor = new CNavi_Map(0, "velmor", "Velmor", 100, 100, 5001);
    auto* dup = new CNavi_Map(1, "velmor", "Second", 100, 100, 5001);
    mgr.AddMap(velmor);
    mgr.AddMap(dup);
    EXPECT_EQ(mgr.FindMap("velmor"), velmor) << "the first of that name";
    EXPECT_EQ(mgr.FindMap("VELMOR"), nullptr);
    // One serial on all three lists of the second map, another only on the first map's link.
    auto* npc = new CNavi_Object(100, 0, "Aldric", nullptr, 1, 1, dup);
    auto* mob = new CNavi_Object(300, 0, "Slime", nullptr, 1, 1, dup);
    auto* link = MakeLink(dup, 1, 1, velmor, 2, 2);
    auto* firstLink = MakeLink(velmor, 3, 3, dup, 2, 2);
    npc->SetSerial(12345);
    mob->SetSerial(12345);
    link->SetSerial(12345);
    firstLink->SetSerial(12345);
    dup->AddNpc(npc);
    dup->AddMonster(mob);
    dup->AddLink(link);
    velmor->AddLink(firstLink);
    // The flags choose the lists: 0x1 NPCs, 0x10 monsters, 0x100 links. Maps are searched in
    // order, each through its chosen lists before the next map. So 0x111 stops at the first map's
    // link, while 0x11 finds nothing there and takes the second map's NPC ahead of its monster.
    struct Case {
        int serial, flags;
        CNavi_Object* expect;
    } cases[] = {{12345, 0x1, npc},     {12345, 0x10, mob},        {12345, 0x111, firstLink},
                 {12345, 0x11, npc},    {12345, 0x100, firstLink}, {12345, 0, nullptr},
                 {9999, 0x111, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(mgr.FindRecordBySerial(c.serial, c.flags), c.expect) << c.serial << " " << c.flags;

    auto* wing = new CNavi_Link(400, 0, "Homing Feather", nullptr, 0, 0, nullptr, velmor, 1, 1);
    wing->SetSerial(50000);
    mgr.AddItemRoute(wing);
    // Item routes have their own lookup, with the same choice between serial and position as the
    // map lookups.
    EXPECT_EQ(mgr.FindItemRoute(50000, true), wing);
    EXPECT_EQ(mgr.FindItemRoute(0, false), wing);
    EXPECT_EQ(mgr.FindItemRoute(1, false), nullptr);
    EXPECT_EQ(mgr.FindItemRoute(-1, false), nullptr);
}
