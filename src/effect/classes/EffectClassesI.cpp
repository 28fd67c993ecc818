// The first family of effect classes, by name, for the registry's rows.
#include "effect/EffectMgr.h"
#include "effect/EffectRegistry.h"
#include "effect/classes/LightRingEffects.h"
#include "effect/classes/QuadEffects.h"

namespace {
template <class T> CAllocator* Make() { return new (std::nothrow) CEffectAllocator<T>; }

constexpr EffectClassFactory kClasses[] = {
    {"CBindTrapEffect", &Make<CBindTrapEffect>},   {"CCommonFloorEffect", &Make<CCommonFloorEffect>},
    {"CEvilsPawEffect", &Make<CEvilsPawEffect>},   {"CCloud", &Make<CCloud>},
    {"CEnergyOrbEffect", &Make<CEnergyOrbEffect>}, {"CFriggSongEffect", &Make<CFriggSongEffect>},
    {"CHealEffect", &Make<CHealEffect>},
};
} // namespace

std::span<const EffectClassFactory> EffectClassesI() { return kClasses; }
