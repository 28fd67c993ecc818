/*
 * Checks how the effect manager maps ids to classes: the fixed table, the hat effects appended
 * after it, and the refusal of an id that is already taken. The fixed part walks a list of id
 * ranges and verifies the real type of the objects created, not just the registered name. The hat
 * tests first run a Lua script and then make a new manager, because the number of hat ids follows
 * from what the script reports at that point.
 */
#include "EffectFixture.h"

#include "effect/EmitterEffect.h"
#include "effect/StrEffect.h"

using namespace effect_test;

namespace {
/// The id -> class table of the engine, written out range by range.
struct Range {
    // Both ends belong to the range, so {204, 211} covers eight ids.
    int lo, hi;
    const char* cls;
};
const Range kClassRanges[] = {
    {141, 141, "CEZ2STREffect"},
    {204, 211, "CEZ2STREffect"},
    {992, 999, "CEZ2STREffect"},
    {1001, 1001, "CEZ2STREffect"},
    {1008, 1012, "CEZ2STREffect"},
    {1034, 1036, "CEZ2STREffect"},
    {1061, 1064, "CEZ2STREffect"},
    {1066, 1068, "CEZ2STREffect"},
    {1074, 1079, "CEZ2STREffect"},
    {1083, 1087, "CEZ2STREffect"},
    {1089, 1092, "CEZ2STREffect"},
    {1094, 1095, "CEZ2STREffect"},
    {1098, 1098, "CEZ2STREffect"},
    {1101, 1103, "CEZ2STREffect"},
    {1105, 1105, "CEZ2STREffect"},
    {1107, 1109, "CEZ2STREffect"},
    {1116, 1116, "CEZ2STREffect"},
    {1119, 1119, "CEZ2STREffect"},
    {1121, 1121, "CEZ2STREffect"},
    {1123, 1124, "CEZ2STREffect"},
    {1126, 1127, "CEZ2STREffect"},
    {1129, 1129, "CEZ2STREffect"},
    {1133, 1134, "CEZ2STREffect"},
    {1136, 1139, "CEZ2STREffect"},
    {1141, 1142, "CEZ2STREffect"},
    {1161, 1163, "CEZ2STREffect"},
    {1218, 1221, "CEZ2STREffect"},
    {1228, 1230, "CEZ2STREffect"},
    {1238, 1239, "CEZ2STREffect"},
    {974, 974, "CEmitterEffect"},
    {1073, 1073, "CAnimatedEmitterEffect"},
    // Classes of the other effect issues: their ids stay with the older engine until they land.
    {44, 44, "CSmokeEffect"},
    {200, 200, "CLevel99Effect"},
    {1025, 1025, "CMagicFloorEffect"},
    {1039, 1039, "CEvilsPawEffect"},
    {1151, 1160, "CSpriteEffect"},
};

// Tells the dynamic type of a created effect by casts. A null effect fails the casts, so an id
// that creates nothing is reported as a wrong class.
bool IsClass(const CEffect* e, const std::string& cls) {
    if (cls == "CAnimatedEmitterEffect")
        return dynamic_cast<const CAnimatedEmitterEffect*>(e) != nullptr;
    // An animated emitter also passes the cast to CEmitterEffect, so it is ruled out here;
    // otherwise id 974 could return the animated class unnoticed.
    if (cls == "CEmitterEffect")
        return dynamic_cast<const CEmitterEffect*>(e) && !dynamic_cast<const CAnimatedEmitterEffect*>(e);
    if (cls == "CEZ2STREffect")
        return dynamic_cast<const CEZ2STREffect*>(e) != nullptr;
    // Names without a cast above count as a mismatch, so a class added to the built ones in the
    // test needs its own branch here.
    return false;
}
} // namespace

using RegistryTest = EffectTest;

TEST_F(RegistryTest, EveryBuiltClassHasItsIdsAndNoOtherIdIsTaken) {
    int str = 0;
    for (const Range& r : kClassRanges)
        for (int id = r.lo; id <= r.hi; ++id) {
            const std::string cls = r.cls;
            // Must name the same classes as IsClass.
            const bool built =
                cls == "CEZ2STREffect" || cls == "CEmitterEffect" || cls == "CAnimatedEmitterEffect";
            if (!built) {
                // Filled in by the class's own issue; until then the older engine shows the id.
                continue;
            }
            // The comparison adds 1 or 0, which counts the ids of this one class for the total
            // below.
            str += cls == "CEZ2STREffect";
            // Stops the test here, before an object is asked of an id that has no class.
            ASSERT_TRUE(g_effectMgr->HasEffectClass(id)) << id;
            EXPECT_EQ(g_effectMgr->ClassNameOf(id), cls) << id;
            CEffect* a = g_effectMgr->CreateEffect(id);
            CEffect* b = g_effectMgr->CreateEffect(id);
            EXPECT_TRUE(IsClass(a, cls)) << id;
            EXPECT_NE(a, b) << "a new object per call";
            delete a;
            delete b;
        }
    EXPECT_EQ(str, 86);
    // 1242 would be the first hat id; it is free here because the fixture's script has no hat
    // table.
    for (int id : {45, 1224, 1240, 1241, 1242})
        EXPECT_FALSE(g_effectMgr->HasEffectClass(id)) << id;
}

// Hat ids start at 1242, one per table entry: three entries take 1242 to 1244, and an empty table
// takes none.
TEST_F(RegistryTest, HatEffectsTakeTheIdsAfterTheFixedTableFromTheLuaTableSize) {
    struct Case {
        const char* table;
        int last; ///< the last hat id registered, 1241 for none
    } cases[] = {{"{10, 20, 30}", 1244}, {"{}", 1241}};
    for (const Case& c : cases) {
        // The script's size function looks the table up by name among the Lua globals, so the
        // length comes from the table defined in the same script.
        RunLua(std::string("hatEffectTable = ") + c.table +
               "\nfunction GetTableSizeForC(name) return #_G[name] end");
        // Has to follow the script, as the new manager registers hat ids from the size it finds.
        MakeManager();
        // Runs two ids past the longest case, so a registration that goes too far is noticed.
        for (int id = 1242; id <= 1246; ++id) {
            EXPECT_EQ(g_effectMgr->HasEffectClass(id), id <= c.last) << c.table << " " << id;
            EXPECT_EQ(g_effectMgr->ClassNameOf(id), id <= c.last ? "CEZ2STREffect" : "") << id;
        }
    }
}

// With 100000 entries claimed, the ids from 1242 on would pass the limit; registration has to end
// exactly at kMaxEffectId.
TEST_F(RegistryTest, HatIdsStopAtTheHighestEffectId) {
    RunLua("function GetTableSizeForC(name) return 100000 end");
    MakeManager();
    EXPECT_TRUE(g_effectMgr->HasEffectClass(kMaxEffectId));
    EXPECT_FALSE(g_effectMgr->HasEffectClass(kMaxEffectId + 1));
}

// Id 974 already belongs to CEmitterEffect. The refusal is checked twice, by the return value and
// by the type of the object the id still creates.
TEST_F(RegistryTest, ADuplicateIdIsRefusedAndTheFirstClassKept) {
    EXPECT_FALSE(g_effectMgr->RegisterAllocator(974, new CEffectAllocator<CRecordingEffect>));
    CEffect* e = g_effectMgr->CreateEffect(974);
    EXPECT_NE(dynamic_cast<CEmitterEffect*>(e), nullptr);
    delete e;
}
