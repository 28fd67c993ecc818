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
template <class T> CAllocator* Make() { return new (std::nothrow) CEffectAllocator<T>; }

constexpr EffectClassFactory kClasses[] = {
    {"CSquareRangeEffect", &Make<CSquareRangeEffect>},
    {"CCellRangeEffect", &Make<CCellRangeEffect>},
    {"CCherryBlossomEffect", &Make<CCherryBlossomEffect>},
    {"CLightSphereEffect", &Make<CLightSphereEffect>},
    {"CStormKickEffect", &Make<CStormKickEffect>},
    {"CRotateLineEffect", &Make<CRotateLineEffect>},
    {"CLevel150Effect", &Make<CLevel150Effect>},
    {"CLevel150SubEffect", &Make<CLevel150SubEffect>},
    {"CThrowItemEffect", &Make<CThrowItemEffect>},
    {"CRotateItemEffect", &Make<CRotateItemEffect>},
    {"CSpriteEffect", &Make<CSpriteEffect>},
    {"CSmokeEffect", &Make<CSmokeEffect>},
    {"CScatterEffect", &Make<CScatterEffect>},
};

constexpr EffectClassFactory kUnbound[] = {
    {"CFortuneKiss", &Make<CFortuneKiss>},
    {"CHitLineEffect", &Make<CHitLineEffect>},
    {"CElectricEffect", &Make<CElectricEffect>},
    {"CFlowerCastingEffect", &Make<CFlowerCastingEffect>},
    {"CBash", &Make<CBash>},
    {"CMagnumBreak", &Make<CMagnumBreak>},
    {"CHealSp", &Make<CHealSp>},
    {"CSteal", &Make<CSteal>},
    {"CGlassWall", &Make<CGlassWall>},
    {"CMappillarEffect", &Make<CMappillarEffect>},
    {"CMapMagicZoneEffect", &Make<CMapMagicZoneEffect>},
    {"CRedLineEffect", &Make<CRedLineEffect>},
    {"CRotateBgEffect", &Make<CRotateBgEffect>},
    {"CSaintCastingEffect", &Make<CSaintCastingEffect>},
    {"CVolcanoEffect", &Make<CVolcanoEffect>},
    {"CSphereWindEffect", &Make<CSphereWindEffect>},
    {"CSphereWind2Effect", &Make<CSphereWind2Effect>},
    {"CStormGustEffect", &Make<CStormGustEffect>},
    {"CPokJukEffect", &Make<CPokJukEffect>},
    {"CRainbowEffect", &Make<CRainbowEffect>},
    {"CStarEffect", &Make<CStarEffect>},
    {"CRichManKim", &Make<CRichManKim>},
};
} // namespace

std::span<const EffectClassFactory> EffectClassesII() { return kClasses; }
std::span<const EffectClassFactory> UnboundEffectClasses() { return kUnbound; }
