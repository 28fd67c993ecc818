// The whole effect id -> class table, written out from the table of classes and their ids.
#include "EffectFixture.h"

#include <set>
#include <string>

using namespace effect_test;

namespace {
// One class and the ids it is registered for. A class fills a single row, because the test
// compares the number of rows with the number of classes.
struct Row {
    const char* cls;
    // Both ends are inclusive, so a lone id is written twice, as in {141, 141}, and {204, 211}
    // stands for eight ids.
    std::vector<std::pair<int, int>> ranges;
};
// Row order has no effect, because the ids are gathered in a sorted set. The first row shows how
// the total adds up: its 29 ranges cover 86 of the 207 ids.
const Row kTable[] = {
    {"CEZ2STREffect", {{141, 141}, {204, 211}, {992, 999}, {1001, 1001}, {1008, 1012}, {1034, 1036},
                       {1061, 1064}, {1066, 1068}, {1074, 1079}, {1083, 1087}, {1089, 1092}, {1094, 1095},
                       {1098, 1098}, {1101, 1103}, {1105, 1105}, {1107, 1109}, {1116, 1116}, {1119, 1119},
                       {1121, 1121}, {1123, 1124}, {1126, 1127}, {1129, 1129}, {1133, 1134}, {1136, 1139},
                       {1141, 1142}, {1161, 1163}, {1218, 1221}, {1228, 1230}, {1238, 1239}}},
    {"CSpriteEffect", {{990, 990}, {1130, 1130}, {1147, 1147}, {1151, 1160}, {1184, 1184}, {1192, 1192},
                       {1211, 1213}, {1231, 1237}}},
    {"CThrowItemEffect", {{298, 299}, {308, 308}, {539, 539}, {541, 541}, {600, 600}, {613, 616}, {914, 914},
                          {980, 983}, {989, 989}}},
    {"CHealEffect", {{253, 253}, {312, 313}, {320, 320}, {325, 325}, {1113, 1113}, {1143, 1144}}},
    {"CEnergyOrbEffect", {{228, 228}, {735, 738}, {1005, 1005}}},
    {"CRandomOptEffect", {{1186, 1191}}},
    {"CMeteorEffect", {{1099, 1099}, {1106, 1106}, {1111, 1112}}},
    {"CSunStanceEffect", {{1214, 1217}}},
    {"CBindTrapEffect", {{1069, 1071}}},
    {"CLevel150Effect", {{978, 978}, {1022, 1022}, {1226, 1226}}},
    {"CLevel150SubEffect", {{979, 979}, {1023, 1023}, {1227, 1227}}},
    {"CLightSphereEffect", {{1197, 1199}}},
    {"CRotateLineEffect", {{986, 986}, {1000, 1000}}},
    {"CStarEmperorEffect", {{1202, 1203}}},
    {"CStormKickEffect", {{435, 435}, {1223, 1223}}},
    {"CSmokeEffect", {{44, 44}}},
    {"CLevel99Effect", {{200, 200}}},
    {"CEmitterEffect", {{974, 974}}},
    {"CLevel99Orb1Effect", {{976, 976}}},
    {"CLevel99Orb2Effect", {{977, 977}}},
    {"CRotateItemEffect", {{984, 984}}},
    {"CSquareRangeEffect", {{991, 991}}},
    {"CScatterEffect", {{1002, 1002}}},
    {"CCellRangeEffect", {{1007, 1007}}},
    {"CCherryBlossomEffect", {{1013, 1013}}},
    {"CMapChainEffect", {{1024, 1024}}},
    {"CMagicFloorEffect", {{1025, 1025}}},
    {"CEvilsPawEffect", {{1039, 1039}}},
    {"CCommonFloorEffect", {{1056, 1056}}},
    {"CFriggSongEffect", {{1059, 1059}}},
    {"CAnimatedEmitterEffect", {{1073, 1073}}},
    {"CCloudKillEffect", {{1080, 1080}}},
    {"CRectUpEffect", {{1088, 1088}}},
    {"CSpriteMableEffect", {{1096, 1096}}},
    {"CTunaPartyEffect", {{1097, 1097}}},
    {"CStemSpearEffect", {{1100, 1100}}},
    {"CPowderingEffect", {{1104, 1104}}},
    {"CRootTwistEffect", {{1110, 1110}}},
    {"CWarningPlaneEffect", {{1114, 1114}}},
    {"CNyanggrassEffect", {{1125, 1125}}},
    {"CSvgSpiritEffect", {{1128, 1128}}},
    {"CRichsCoinEffect", {{1135, 1135}}},
    {"CFallenAngelEffect", {{1140, 1140}}},
    {"CCloud", {{1146, 1146}}},
    {"CNewCloudKillEffect", {{1196, 1196}}},
    {"CJupitelThunderHit", {{1200, 1200}}},
    {"CQuorvixControlEffect", {{1201, 1201}}},
    {"CSoulUnityEffect", {{1222, 1222}}},
    {"CSoulCollectEffect", {{1225, 1225}}},
};
} // namespace

using RegistryTableTest = EffectTest;

// Walks the table id by id and asks the manager for the class name and for two objects. The totals
// after the loop guard the table itself, so registering another fixed id means changing the rows,
// the counts and, if it is the new highest, the last id together.
TEST_F(RegistryTableTest, TwoHundredSevenFixedIdsInFortyNineClassesEachMakeANewEffect) {
    std::set<int> ids;
    for (const Row& row : kTable)
        for (const auto& [lo, hi] : row.ranges)
            for (int id = lo; id <= hi; ++id) {
                // insert reports false for an id already in the set, which names the exact id when
                // two ranges overlap; the size check below would show just a lower total.
                EXPECT_TRUE(ids.insert(id).second) << id << " twice";
                EXPECT_EQ(g_effectMgr->ClassNameOf(id), row.cls) << id;
                // Both objects have to be alive when their addresses are compared, because one
                // made after the other was freed could land at the same address.
                CEffect* a = g_effectMgr->CreateEffect(id);
                CEffect* b = g_effectMgr->CreateEffect(id);
                // A failed creation is recorded and the walk goes on, since deleting a null
                // pointer does nothing.
                EXPECT_NE(a, nullptr) << id;
                EXPECT_NE(a, b) << id;
                delete a;
                delete b;
            }
    EXPECT_EQ(std::size(kTable), 49u);
    EXPECT_EQ(ids.size(), 207u);
    // Besides the table only the test's own class and no hat effects (the script has no hat table).
    EXPECT_EQ(g_effectMgr->Allocators().size(), 207u + 1u);
    // The set is ordered, so its last element is the highest fixed id.
    EXPECT_EQ(*ids.rbegin(), 1239);
    // Id 44 has a row and 45 has none, 1224 is the gap between 1223 and 1225, and 1240 and 1241
    // lie just past the highest fixed id.
    struct Case {
        int id;
        bool has;
    } cases[] = {{44, true}, {45, false}, {1224, false}, {1240, false}, {1241, false}};
    for (const Case& c : cases)
        EXPECT_EQ(g_effectMgr->HasEffectClass(c.id), c.has) << c.id;
}
