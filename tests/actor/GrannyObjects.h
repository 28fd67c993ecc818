#pragma once
// The 3D actors and corpses a test made in the world: the corpse found, and all taken out and
// deleted before the model resources and the animation cache are emptied (they hold the run
// time's handles).
#include "actor/GrannyActor.h"
#include "world/World.h"

namespace actor_test {

/// The last 3D corpse in the world's object list; null when there is none.
inline CGrannyCorpse3d* GrannyCorpse(const CWorld& world) {
    CGrannyCorpse3d* corpse = nullptr;
    for (CGameObject* o : world.m_objectList)
        if (auto* c = dynamic_cast<CGrannyCorpse3d*>(o))
            corpse = c;
    return corpse;
}

inline void DeleteGrannyObjects(CWorld& world) {
    world.m_objectList.remove_if([&world](CGameObject* o) {
        if (!dynamic_cast<CGrannyCorpse3d*>(o) && !dynamic_cast<C3dGrannyGameActor*>(o))
            return false;
        world.m_actorList.remove(static_cast<CGameActor*>(dynamic_cast<C3dGrannyGameActor*>(o)));
        delete o;
        return true;
    });
}

} // namespace actor_test
