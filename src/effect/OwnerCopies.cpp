// After-images: effects that tint their owner and leave fading copies of it in the world, and the
// two sound-only and one STR-only handlers that share their family. The copies belong to the world
// from the moment they are added; only a player character can be copied by the player-character
// copy classes, so other owners are tinted but get no copy.
#include "actor/AbleToMakeEffect.h"
#include "actor/GameActor.h"
#include "actor/Npc.h"
#include "actor/PcCopies.h"
#include "effect/Effect.h"
#include "effect/OwnerEffects.h"
#include "effect/OwnerHandlerList.h"
#include "effect/VelEffect.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "state/GameStateJobs.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace owner_fx {
namespace {

/// These effects run until removed from outside: their counter never reaches the duration.
constexpr int32_t kWrapFrame = 9998;

struct Colour {
    int r = 0, g = 0, b = 0;
};

/// A float read as a colour component: truncated, then held to 0..255 (the effect's position is
/// still a place until message 44 gives it a colour).
int Component(float v) {
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255 : static_cast<int>(v);
}

Colour EffectColour(const CVelEffect& e) {
    return {Component(e.m_pos.x), Component(e.m_pos.y), Component(e.m_pos.z)};
}

/// The owner's override colour is active while the colour it holds to restore has an alpha.
bool OverrideActive(const CRenderObject& owner) { return owner.m_savedArgb[0] != 0; }

/// Each component halfway between the owner's override colour and the effect's, held to a byte:
/// an effect colour that is still a place would otherwise wrap into some other colour.
Colour Blended(const CRenderObject& owner, const CVelEffect& e) {
    const uint32_t o = owner.m_overrideColor;
    const auto half = [](uint32_t byte, float c) {
        const float v = c == c ? std::clamp(c, -1.0e6f, 1.0e6f) : 0.0f;
        return std::clamp((static_cast<int>(byte) + static_cast<int>(v)) >> 1, 0, 255);
    };
    return {half((o >> 16) & 0xFF, e.m_pos.x), half((o >> 8) & 0xFF, e.m_pos.y), half(o & 0xFF, e.m_pos.z)};
}

void Tint(CRenderObject& owner, const Colour& c) { owner.SetArgb(-1, c.r, c.g, c.b); }

void Wrap(CVelEffect& e) {
    if (e.m_frame >= kWrapFrame)
        e.m_frame = 0;
}

/// Hands a new copy to the world, coloured by message 0 or (with `blended`) by its own colour.
void Place(CGameActor* copy, const Colour& c, bool blended, CVelEffect* sender = nullptr) {
    CWorld* world = EffectWorld();
    if (!copy || !world) {
        delete copy;
        return;
    }
    if (blended)
        copy->SetArgb(-1, c.r, c.g, c.b);
    else
        copy->SendMsg(sender, 0, c.r, c.g, c.b, 0);
    world->m_objectList.push_back(copy);
}

template <class Copy> CGameActor* PcCopyOf(CVelEffect& e) {
    auto* pc = dynamic_cast<CPc*>(e.m_owner);
    return pc ? new Copy(pc) : nullptr;
}

/// The shared steps of the hallucination copies: the owner's colour, the wrap, and a copy on the
/// counter values `every` picks (or on every one when the effect's duration is `everyTick`).
template <class MakeCopy> void HalluCopies(CVelEffect& e, int every, int everyTick, MakeCopy make) {
    CRenderObject* owner = e.m_owner;
    if (!owner)
        return;
    if (OverrideActive(*owner)) {
        const Colour c = Blended(*owner, e);
        Tint(*owner, c);
        Wrap(e);
        if (e.m_frame % every == 0)
            Place(make(), c, true);
        return;
    }
    const Colour c = EffectColour(e);
    Tint(*owner, c);
    Wrap(e);
    if (e.m_duration == everyTick || e.m_frame % every == 0)
        Place(make(), c, false);
}

bool StillForTrail(const CRenderObject& owner) {
    const auto* actor = dynamic_cast<const CGameActor*>(&owner);
    if (!actor)
        return true;
    switch (actor->m_stateId) {
    case 0:
    case 6:
    case 10:
    case 11:
    case 13:
        return true;
    default:
        return false;
    }
}

/// A blur copy on every `period`th frame in a fixed colour, the owner tinted the same.
void AfterImages(CVelEffect& e, Colour c, int period) {
    e.m_pos = {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
    if (!e.m_owner)
        return;
    Tint(*e.m_owner, c);
    Wrap(e);
    if (e.m_frame % period == 0)
        Place(PcCopyOf<CBlurPC>(e), c, false, &e);
}

} // namespace

bool ProcessBlurTrail(CVelEffect& e, const EffectCall&) {
    CRenderObject* owner = e.m_owner;
    if (!owner)
        return true;
    if (OverrideActive(*owner)) {
        HalluCopies(e, 5, -1, [&] { return PcCopyOf<CBlurPC>(e); });
        return true;
    }
    // Two presets ask for an owner colour instead of copies.
    if (e.m_pos.x == -1.0f) {
        Wrap(e);
        Tint(*owner, plat::Random() % 14 >= 1 ? Colour{250, 200, 200} : Colour{250, 250, 250});
        return true;
    }
    if (e.m_pos.x == -2.0f) {
        Wrap(e);
        Tint(*owner, {250, 250, 200});
        return true;
    }
    const Colour c = EffectColour(e);
    Tint(*owner, c);
    Wrap(e);
    const bool copy = e.m_duration == 30 || (e.m_frame % 5 == 0 && !StillForTrail(*owner));
    if (copy)
        Place(PcCopyOf<CBlurPC>(e), c, false);
    return true;
}

bool ProcessHalluCopy(CVelEffect& e, const EffectCall&) {
    // One copy in the counter's whole round.
    HalluCopies(e, kWrapFrame + 1, -1, [&] { return PcCopyOf<CHalluPC>(e); });
    return true;
}

bool ProcessHalluCopy2(CVelEffect& e, const EffectCall&) {
    HalluCopies(e, 5, 30, [&] { return PcCopyOf<CHalluPC2>(e); });
    return true;
}

bool ProcessHalluCopyNpc(CVelEffect& e, const EffectCall&) {
    HalluCopies(e, 20, 41, [&]() -> CGameActor* {
        auto* actor = dynamic_cast<CGameActor*>(e.m_owner);
        if (!actor)
            return nullptr;
        if (auto* pc = dynamic_cast<CPc*>(actor); pc && CGameStateJobs::IsPcJob(actor->GetDisplayJob()))
            return new CHalluPC(pc);
        return new CHalluNPC(actor);
    });
    return true;
}

bool ProcessHalluDash(CVelEffect& e, const EffectCall&) {
    CRenderObject* owner = e.m_owner;
    if (!owner)
        return true;
    const vector3d v = owner->m_pos - e.m_param;
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const Colour c{200, 200, 0};
    Tint(*owner, c);
    if (e.m_frame % 5 != 0)
        return true;
    if (CGameActor* copy = PcCopyOf<CHalluPC>(e)) {
        copy->m_pos = e.m_param;
        Place(copy, c, false);
    }
    // Each copy stands halfway between the last one and the owner; an owner on the point leaves
    // no direction to go, and the point stays.
    if (length > 0.0f)
        e.m_param = e.m_param + v * 0.5f;
    return true;
}

bool ProcessRedAfterImages(CVelEffect& e, const EffectCall&) {
    AfterImages(e, {155, 155, 255}, 20);
    return true;
}

bool ProcessPaleAfterImages(CVelEffect& e, const EffectCall&) {
    AfterImages(e, {225, 225, 255}, 10);
    return true;
}

bool ProcessMagicRodSound(CVelEffect& e, const EffectCall&) {
    if (e.m_frame == 0 && e.m_owner) {
        e.m_pos = e.m_owner->m_pos;
        e.PlayEffectWave("effect\\sage_magic rod.wav");
    }
    return true;
}

bool ProcessFirecrackerSound(CVelEffect& e, const EffectCall&) {
    if (e.m_frame == 300)
        PlayListenerWave(e, plat::codepage::K("effect\\폭죽.wav").c_str());
    if (e.m_frame > 2300)
        e.m_frame = 299;
    return true;
}

bool ProcessStrOnly(CVelEffect& e, const EffectCall&) { return e.StepStrAnimation(0, 0, 0); }

} // namespace owner_fx
