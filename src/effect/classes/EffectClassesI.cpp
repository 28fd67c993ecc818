// The first family of effect classes, by name, for the registry's rows.
#include "effect/EffectMgr.h"
#include "effect/EffectRegistry.h"
#include "effect/classes/AuraEffects.h"
#include "effect/classes/CompanionEffects.h"
#include "effect/classes/FloorEffects.h"
#include "effect/classes/LightRingEffects.h"
#include "effect/classes/OrbitEffects.h"
#include "effect/classes/PlaneEffects.h"
#include "effect/classes/QuadEffects.h"
#include "effect/classes/SpriteFieldEffects.h"
#include "effect/classes/StarEffects.h"

namespace {
// Each class gets its own instance of this function with one common signature, which lets the
// table hold plain function addresses. The nothrow form returns null instead of throwing when
// memory runs out, so a caller has to test the result before using it. Nothing here keeps the
// pointer, so the caller is left holding it.
template <class T> CAllocator* Make() { return new (std::nothrow) CEffectAllocator<T>; }

// The name is a plain string that the compiler does not compare with the template argument, so
// both halves of a row must be changed together. A new class needs its header included above and
// one row here.
constexpr EffectClassFactory kClassesI[] = {
    {"CBindTrapEffect", &Make<CBindTrapEffect>},
    {"CCommonFloorEffect", &Make<CCommonFloorEffect>},
    {"CEvilsPawEffect", &Make<CEvilsPawEffect>},
    {"CCloud", &Make<CCloud>},
    {"CEnergyOrbEffect", &Make<CEnergyOrbEffect>},
    {"CFriggSongEffect", &Make<CFriggSongEffect>},
    {"CHealEffect", &Make<CHealEffect>},
    {"CMagicFloorEffect", &Make<CMagicFloorEffect>},
    {"CMapChainEffect", &Make<CMapChainEffect>},
    {"CRectUpEffect", &Make<CRectUpEffect>},
    {"CRandomOptEffect", &Make<CRandomOptEffect>},
    {"CLevel99Effect", &Make<CLevel99Effect>},
    {"CLevel99Orb1Effect", &Make<CLevel99Orb1Effect>},
    {"CLevel99Orb2Effect", &Make<CLevel99Orb2Effect>},
    {"CRichsCoinEffect", &Make<CRichsCoinEffect>},
    {"CSoulCollectEffect", &Make<CSoulCollectEffect>},
    {"CSoulUnityEffect", &Make<CSoulUnityEffect>},
    {"CSunStanceEffect", &Make<CSunStanceEffect>},
    {"CJupitelThunderHit", &Make<CJupitelThunderHit>},
    {"CStarEmperorEffect", &Make<CStarEmperorEffect>},
    {"CNewCloudKillEffect", &Make<CNewCloudKillEffect>},
    {"CRootTwistEffect", &Make<CRootTwistEffect>},
    {"CSpriteMableEffect", &Make<CSpriteMableEffect>},
    {"CTunaPartyEffect", &Make<CTunaPartyEffect>},
    {"CStemSpearEffect", &Make<CStemSpearEffect>},
    {"CSvgSpiritEffect", &Make<CSvgSpiritEffect>},
    {"CFallenAngelEffect", &Make<CFallenAngelEffect>},
    {"CQuorvixControlEffect", &Make<CQuorvixControlEffect>},
    {"CWarningPlaneEffect", &Make<CWarningPlaneEffect>},
    {"CCloudKillEffect", &Make<CCloudKillEffect>},
    {"CMeteorEffect", &Make<CMeteorEffect>},
    {"CPowderingEffect", &Make<CPowderingEffect>},
    {"CNyanggrassEffect", &Make<CNyanggrassEffect>},
};
} // namespace

// The span points at constant static storage, so it stays valid for the whole run, and its length
// follows the array.
std::span<const EffectClassFactory> EffectClassesI() { return kClassesI; }
