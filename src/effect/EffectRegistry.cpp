// The effect id -> class rows in registration order. A row whose class is not built yet carries
// no factory: its ids stay with the older engine until the class lands and fills the row in.
#include "effect/EffectRegistry.h"
#include "effect/EffectMgr.h"
#include "effect/EmitterEffect.h"
#include "effect/StrEffect.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace {
// Each class gets its own instance, so a plain function pointer with nothing captured can stand in
// the constant table. The allocation does not throw; a null result means out of memory and has to
// be tested by whoever calls it.
template <class T> CAllocator* Make() { return new (std::nothrow) CEffectAllocator<T>; }

// Both ends of a range belong to it: 204 to 211 covers eight ids. The rows are not sorted by id,
// so a lookup cannot bisect them, and their order is kept all the way to the caller. In a row
// without a factory the class name is a search key, not just a label: it must match the name in a
// family's table letter for letter, or the row stays without one. A row that names its factory
// here does not depend on that search.
constexpr EffectClassRow kRows[] = {
    {200, 200, "CLevel99Effect", nullptr},
    {976, 976, "CLevel99Orb1Effect", nullptr},
    {977, 977, "CLevel99Orb2Effect", nullptr},
    {44, 44, "CSmokeEffect", nullptr},
    {974, 974, "CEmitterEffect", &Make<CEmitterEffect>},
    {978, 978, "CLevel150Effect", nullptr},
    {979, 979, "CLevel150SubEffect", nullptr},
    {1024, 1024, "CMapChainEffect", nullptr},
    {1025, 1025, "CMagicFloorEffect", nullptr},
    {1022, 1022, "CLevel150Effect", nullptr},
    {1023, 1023, "CLevel150SubEffect", nullptr},
    {204, 211, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {298, 299, "CThrowItemEffect", nullptr},
    {308, 308, "CThrowItemEffect", nullptr},
    {539, 539, "CThrowItemEffect", nullptr},
    {980, 980, "CThrowItemEffect", nullptr},
    {541, 541, "CThrowItemEffect", nullptr},
    {600, 600, "CThrowItemEffect", nullptr},
    {613, 616, "CThrowItemEffect", nullptr},
    {914, 914, "CThrowItemEffect", nullptr},
    {983, 983, "CThrowItemEffect", nullptr},
    {981, 982, "CThrowItemEffect", nullptr},
    {984, 984, "CRotateItemEffect", nullptr},
    {986, 986, "CRotateLineEffect", nullptr},
    {1000, 1000, "CRotateLineEffect", nullptr},
    {228, 228, "CEnergyOrbEffect", nullptr},
    {737, 738, "CEnergyOrbEffect", nullptr},
    {735, 736, "CEnergyOrbEffect", nullptr},
    {989, 989, "CThrowItemEffect", nullptr},
    {990, 990, "CSpriteEffect", nullptr},
    {991, 991, "CSquareRangeEffect", nullptr},
    {996, 999, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1005, 1005, "CEnergyOrbEffect", nullptr},
    {1002, 1002, "CScatterEffect", nullptr},
    {1007, 1007, "CCellRangeEffect", nullptr},
    {1008, 1010, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1001, 1001, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1011, 1011, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {992, 992, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {995, 995, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {994, 994, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {993, 993, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1013, 1013, "CCherryBlossomEffect", nullptr},
    {435, 435, "CStormKickEffect", nullptr},
    {1012, 1012, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1034, 1034, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1079, 1079, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1087, 1087, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1035, 1036, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1039, 1039, "CEvilsPawEffect", nullptr},
    {1056, 1056, "CCommonFloorEffect", nullptr},
    {1059, 1059, "CFriggSongEffect", nullptr},
    {1062, 1062, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1064, 1064, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1063, 1063, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1066, 1068, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1069, 1071, "CBindTrapEffect", nullptr},
    {1074, 1074, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1073, 1073, "CAnimatedEmitterEffect", &Make<CAnimatedEmitterEffect>},
    {1061, 1061, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1075, 1078, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1080, 1080, "CCloudKillEffect", nullptr},
    {1083, 1086, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1089, 1090, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1088, 1088, "CRectUpEffect", nullptr},
    {1091, 1092, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1094, 1095, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1096, 1096, "CSpriteMableEffect", nullptr},
    {1097, 1097, "CTunaPartyEffect", nullptr},
    {1098, 1098, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1099, 1099, "CMeteorEffect", nullptr},
    {1111, 1111, "CMeteorEffect", nullptr},
    {1106, 1106, "CMeteorEffect", nullptr},
    {1112, 1112, "CMeteorEffect", nullptr},
    {1100, 1100, "CStemSpearEffect", nullptr},
    {1101, 1103, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1105, 1105, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1107, 1109, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1104, 1104, "CPowderingEffect", nullptr},
    {1110, 1110, "CRootTwistEffect", nullptr},
    {1116, 1116, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1162, 1163, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1161, 1161, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {kHatRowMark, kHatRowMark, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {312, 313, "CHealEffect", nullptr},
    {320, 320, "CHealEffect", nullptr},
    {325, 325, "CHealEffect", nullptr},
    {253, 253, "CHealEffect", nullptr},
    {1113, 1113, "CHealEffect", nullptr},
    {1143, 1144, "CHealEffect", nullptr},
    {1114, 1114, "CWarningPlaneEffect", nullptr},
    {1119, 1119, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1121, 1121, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1123, 1124, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1125, 1125, "CNyanggrassEffect", nullptr},
    {1126, 1127, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1128, 1128, "CSvgSpiritEffect", nullptr},
    {1129, 1129, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {141, 141, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1130, 1130, "CSpriteEffect", nullptr},
    {1133, 1134, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1136, 1139, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1140, 1140, "CFallenAngelEffect", nullptr},
    {1135, 1135, "CRichsCoinEffect", nullptr},
    {1141, 1142, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1146, 1146, "CCloud", nullptr},
    {1147, 1147, "CSpriteEffect", nullptr},
    {1151, 1160, "CSpriteEffect", nullptr},
    {1184, 1184, "CSpriteEffect", nullptr},
    {1186, 1191, "CRandomOptEffect", nullptr},
    {1192, 1192, "CSpriteEffect", nullptr},
    {1196, 1196, "CNewCloudKillEffect", nullptr},
    {1197, 1199, "CLightSphereEffect", nullptr},
    {1200, 1200, "CJupitelThunderHit", nullptr},
    {1201, 1201, "CQuorvixControlEffect", nullptr},
    {1202, 1203, "CStarEmperorEffect", nullptr},
    {1211, 1213, "CSpriteEffect", nullptr},
    {1214, 1217, "CSunStanceEffect", nullptr},
    {1222, 1222, "CSoulUnityEffect", nullptr},
    {1218, 1221, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1223, 1223, "CStormKickEffect", nullptr},
    {1225, 1225, "CSoulCollectEffect", nullptr},
    {1226, 1226, "CLevel150Effect", nullptr},
    {1227, 1227, "CLevel150SubEffect", nullptr},
    {1228, 1230, "CEZ2STREffect", &Make<CEZ2STREffect>},
    {1231, 1237, "CSpriteEffect", nullptr},
    {1238, 1239, "CEZ2STREffect", &Make<CEZ2STREffect>},
};
} // namespace

// Returns a pointer to a function that takes nothing and gives an allocator; the unusual form is
// just how C++ writes that type. Names are compared byte by byte, so case counts, and className
// must not be null because strcmp reads it at once. Nothing is created here: the caller decides
// when to call the factory it gets.
CAllocator* (*FindEffectClassFactory(const char* className))() {
    // The first family is searched before the second, so if both listed a name, the first one's
    // factory would be returned. The classes of UnboundEffectClasses are not searched, which keeps
    // them out of the rows.
    for (std::span<const EffectClassFactory> family : {EffectClassesI(), EffectClassesII()})
        for (const EffectClassFactory& f : family)
            if (std::strcmp(f.className, className) == 0)
                return f.make;
    // A name in neither family gives null; EffectClassRows then leaves that row's factory empty,
    // so users of the rows have to test it before calling.
    return nullptr;
}

// The table is completed on the first call and kept for the rest of the run, so later calls cost
// nothing and see the same rows. The language guarantees that a local static is set up once even
// when threads race for it.
std::span<const EffectClassRow> EffectClassRows() {
    // A row without its own factory takes that of its class from the families' tables.
    static const std::vector<EffectClassRow> rows = [] {
        // kRows is constant, so the missing factories are filled into a copy, which keeps the same
        // order.
        std::vector<EffectClassRow> r(std::begin(kRows), std::end(kRows));
        // Only empty entries are looked up; a factory given in kRows stays, even if a family lists
        // the same class. For example, the row for id 44 has none and is searched by its name,
        // while the row for id 974 is left as it is.
        for (EffectClassRow& row : r)
            if (!row.make)
                row.make = FindEffectClassFactory(row.className);
        return r;
    }();
    // The span only points into the static vector. That vector is not changed after it is built,
    // so the view stays good while the program runs, and the caller must not free anything.
    return rows;
}
