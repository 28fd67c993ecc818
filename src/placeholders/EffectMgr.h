#pragma once
/// Stand-in for the effect manager until it is built: created and destroyed at its place in the start-up
/// order; it has no effect classes, so callers fall back to their own effect objects.
#include "3dlib/Matrix.h"
#include "placeholders/StandIn.h"

class CGameObject;

namespace stand_in {
class CEffectMgr : public Singleton<CEffectMgr> {
  public:
    static constexpr const char* kName = "CEffectMgr";

    bool HasEffectClass(int) const { return false; }
    CGameObject* LaunchEffect(int, int, const vector3d&, int, int, int) { return nullptr; }
    void SetupMapEffects(int) {}
    void DeleteEffect(int /*ownerId*/, int /*effectId*/) {}
    bool HasOwnerEffect(int /*ownerId*/, int /*effectId*/) const { return false; }
    void ClearAll() {}
    void Render(const CMatrix&) {}
};
} // namespace stand_in
using stand_in::CEffectMgr;
