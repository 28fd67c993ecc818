// The second family of effect classes, by name: those the registry's rows take, and those no id
// reaches.
#include "effect/EffectMgr.h"
#include "effect/EffectRegistry.h"
#include "effect/classes/OrbitEffects.h"
#include "effect/classes/RangeMarkerEffects.h"
#include "effect/classes/SpriteParticleEffects.h"
#include "effect/classes/ThrowItemEffects.h"
#include "effect/classes/UnboundEffects.h"
#include "effect/classes/UnboundRingEffects.h"
#include "effect/classes/VortexEffects.h"
#include "effect/classes/WhirlwindEffects.h"

namespace {
// Only the address of this function is stored in a row, so no allocator exists until a row's
// function is called, and each call makes a new one for the caller to hold. A failed allocation
// comes back as null rather than as an exception.
template <class T> CAllocator* MakeClass() { return new (std::nothrow) CEffectAllocator<T>; }

// A spelling error in a row's string still compiles, so the string has to be checked by eye
// against the class it stands beside.
constexpr EffectClassFactory kClassesII[] = {
    {"CSquareRangeEffect", &MakeClass<CSquareRangeEffect>},
    {"CCellRangeEffect", &MakeClass<CCellRangeEffect>},
    {"CCherryBlossomEffect", &MakeClass<CCherryBlossomEffect>},
    {"CLightSphereEffect", &MakeClass<CLightSphereEffect>},
    {"CStormKickEffect", &MakeClass<CStormKickEffect>},
    {"CRotateLineEffect", &MakeClass<CRotateLineEffect>},
    {"CLevel150Effect", &MakeClass<CLevel150Effect>},
    {"CLevel150SubEffect", &MakeClass<CLevel150SubEffect>},
    {"CThrowItemEffect", &MakeClass<CThrowItemEffect>},
    {"CRotateItemEffect", &MakeClass<CRotateItemEffect>},
    {"CSpriteEffect", &MakeClass<CSpriteEffect>},
    {"CSmokeEffect", &MakeClass<CSmokeEffect>},
    {"CScatterEffect", &MakeClass<CScatterEffect>},
};

// The rows have the same form as those above but are kept apart, so a reader of EffectClassesII
// does not meet these classes. Moving a row between the two arrays changes only which accessor
// hands it out.
constexpr EffectClassFactory kUnbound[] = {
    {"CFortuneKiss", &MakeClass<CFortuneKiss>},
    {"CHitLineEffect", &MakeClass<CHitLineEffect>},
    {"CElectricEffect", &MakeClass<CElectricEffect>},
    {"CFlowerCastingEffect", &MakeClass<CFlowerCastingEffect>},
    {"CBash", &MakeClass<CBash>},
    {"CMagnumBreak", &MakeClass<CMagnumBreak>},
    {"CHealSp", &MakeClass<CHealSp>},
    {"CSteal", &MakeClass<CSteal>},
    {"CGlassWall", &MakeClass<CGlassWall>},
    {"CMappillarEffect", &MakeClass<CMappillarEffect>},
    {"CMapMagicZoneEffect", &MakeClass<CMapMagicZoneEffect>},
    {"CRedLineEffect", &MakeClass<CRedLineEffect>},
    {"CRotateBgEffect", &MakeClass<CRotateBgEffect>},
    {"CSaintCastingEffect", &MakeClass<CSaintCastingEffect>},
    {"CVolcanoEffect", &MakeClass<CVolcanoEffect>},
    {"CSphereWindEffect", &MakeClass<CSphereWindEffect>},
    {"CSphereWind2Effect", &MakeClass<CSphereWind2Effect>},
    {"CStormGustEffect", &MakeClass<CStormGustEffect>},
    {"CPokJukEffect", &MakeClass<CPokJukEffect>},
    {"CRainbowEffect", &MakeClass<CRainbowEffect>},
    {"CStarEffect", &MakeClass<CStarEffect>},
    {"CRichManKim", &MakeClass<CRichManKim>},
};
} // namespace

// Gives a view, not a copy; the array has static storage, so the view may be kept.
std::span<const EffectClassFactory> EffectClassesII() { return kClassesII; }
std::span<const EffectClassFactory> UnboundEffectClasses() { return kUnbound; }
