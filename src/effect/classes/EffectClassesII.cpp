// The second family of effect classes, by name: those the registry's rows take, and those no id
// reaches.
#include "effect/EffectMgr.h"
#include "effect/EffectRegistry.h"
#include "effect/classes/RangeMarkerEffects.h"
#include "effect/classes/SpriteParticleEffects.h"
#include "effect/classes/ThrowItemEffects.h"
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
    {"", nullptr},
};
} // namespace

std::span<const EffectClassFactory> EffectClassesII() { return kClasses; }
std::span<const EffectClassFactory> UnboundEffectClasses() { return std::span(kUnbound).first(0); }
