/*
 * Applies the data steps of an effect row to the object that owns the effect. The four Run
 * functions each take the effect's current frame, pick the entries whose frames match and write
 * straight to the owner; without an owner they do nothing. Entries run in list order, so a later
 * tint or spin builds on or replaces an earlier one. Requests differ: the owner's render flags are
 * shared by its effects, and a bit already set keeps later unforced requests from changing the
 * value.
 */
#include "effect/OwnerSteps.h"

#include "actor/AbleToMakeEffect.h"
#include "actor/GameActor.h"
#include "effect/VelEffect.h"
#include "platform/time/Random.h"

#include <algorithm>

// The product is taken in 64 bits so that a large frame times `mul` cannot overflow, and a zero
// `div` counts as 1. Division truncates toward zero before `add`: with mul 3, div 2, add 10, frame
// 5 gives 15 / 2 = 7, then 17. `max` is only an upper limit.
int32_t FrameValue::At(int32_t f) const {
    const int64_t v = static_cast<int64_t>(f) * mul / (div != 0 ? div : 1) + add;
    return static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>(v, max), INT32_MIN, INT32_MAX));
}

// Matches one exact bit. A combined mask such as 0x12 would fall through to Effect, so callers
// split masks first.
OwnerFxPhase OwnerFxPhaseOf(uint32_t bit) {
    switch (bit) {
    case 0x10:
        return OwnerFxPhase::Shrink;
    case 0x400:
        return OwnerFxPhase::Grow;
    case 0x2:
    case 0x800:
    case 0x80000:
        return OwnerFxPhase::HaloAlpha;
    case 0x4000:
    case 0x20000:
    case 0x40000:
        return OwnerFxPhase::Tint;
    case 0x8000:
        return OwnerFxPhase::Pulse;
    default:
        return OwnerFxPhase::Effect;
    }
}

// Bits that map to the same phase overwrite each other's value. All fields but the effect phase
// take the low 8 bits, so 300 is stored as 44 and -1 as 255.
void SetOwnerFxValue(CRenderObject& owner, uint32_t bit, int32_t value) {
    const auto byte = static_cast<uint8_t>(value);
    switch (OwnerFxPhaseOf(bit)) {
    case OwnerFxPhase::Shrink:
        owner.m_shrinkPhase = byte;
        break;
    case OwnerFxPhase::Grow:
        owner.m_growPhase = byte;
        break;
    case OwnerFxPhase::HaloAlpha:
        owner.m_haloAlpha = byte;
        break;
    case OwnerFxPhase::Tint:
        owner.m_tintPhase = byte;
        break;
    case OwnerFxPhase::Pulse:
        owner.m_renderPulse = byte;
        break;
    case OwnerFxPhase::Effect:
        owner.m_effectPhase = static_cast<int16_t>(value);
        break;
    }
}

int32_t OwnerFxValue(const CRenderObject& owner, uint32_t bit) {
    switch (OwnerFxPhaseOf(bit)) {
    case OwnerFxPhase::Shrink:
        return owner.m_shrinkPhase;
    case OwnerFxPhase::Grow:
        return owner.m_growPhase;
    case OwnerFxPhase::HaloAlpha:
        return owner.m_haloAlpha;
    case OwnerFxPhase::Tint:
        return owner.m_tintPhase;
    case OwnerFxPhase::Pulse:
        return owner.m_renderPulse;
    case OwnerFxPhase::Effect:
        break;
    }
    return owner.m_effectPhase;
}

bool RequestOwnerFx(CRenderObject& owner, uint32_t bit) {
    if (owner.m_renderFlags & bit)
        return false;
    owner.m_renderFlags |= bit;
    return true;
}

namespace {

// Where pieces overlap the earlier one wins, so their order in the row matters. Null means that no
// piece covers the frame.
const FrameValue* ValueAt(const std::vector<FrameValue>& values, int32_t f) {
    for (const FrameValue& v : values)
        if (f >= v.from && f <= v.to)
            return &v;
    return nullptr;
}

void Tint(CRenderObject& owner, const OwnerColour& c, int32_t f) {
    int32_t rgb[3];
    switch (c.kind) {
    case TintKind::Fixed:
        // -1 marks a channel without a colour and ignores its slope. The slope counts from frame 0
        // of the effect, not from the window's start: 100 with slope -5 is 50 on frame 10.
        for (int i = 0; i < 3; ++i)
            rgb[i] = c.rgb[i] == -1 ? -1 : c.rgb[i] + c.slope[i] * f;
        break;
    case TintKind::Random:
        for (int32_t& v : rgb)
            v = plat::Random() % 255;
        break;
    case TintKind::RandomBack:
        for (int i = 2; i >= 0; --i)
            rgb[i] = plat::Random() % 256;
        break;
    }
    if (rgb[0] == -1 && rgb[1] == -1 && rgb[2] == -1)
        return;
    owner.SetArgb(-1, rgb[0], rgb[1], rgb[2]);
}

bool SpinPasses(const CRenderObject& owner, SpinGate gate) {
    if (gate == SpinGate::Always)
        return true;
    const auto* actor = dynamic_cast<const CGameActor*>(&owner);
    // An owner that is not a game actor has no state to test, so it passes no gate but Always.
    if (!actor)
        return false;
    switch (gate) {
    case SpinGate::Standing:
        return actor->m_stateId == 0;
    case SpinGate::StandingOrMoving:
        return actor->m_stateId == 0 || actor->m_stateId == 2;
    case SpinGate::SettledStanding:
        return actor->m_isMotionFinished && actor->m_stateId == 0;
    case SpinGate::Always:
        break;
    }
    return true;
}

} // namespace

void RunOwnerRequests(CVelEffect& effect, const std::vector<OwnerRequest>& requests) {
    CRenderObject* owner = effect.m_owner;
    if (!owner)
        return;
    const int32_t f = effect.m_frame;
    for (const OwnerRequest& r : requests) {
        if (!r.when.Holds(f))
            continue;
        // Each bit is asked for separately because another effect may already hold some of them.
        // The loop ends when the shift pushes the top bit out and leaves 0.
        for (uint32_t bit = 1; bit != 0; bit <<= 1) {
            if (!(r.bits & bit))
                continue;
            const bool added = RequestOwnerFx(*owner, bit);
            if (!added && !r.force)
                continue;
            owner->m_renderFlags |= bit;
            // When no piece covers the frame the bit stays set and the phase field keeps what it
            // held.
            if (const FrameValue* v = ValueAt(r.values, f)) {
                if (r.toEffectPhase)
                    owner->m_effectPhase = static_cast<int16_t>(v->At(f));
                else
                    SetOwnerFxValue(*owner, bit, v->At(f));
            }
        }
    }
}

void RunOwnerTints(CVelEffect& effect, const std::vector<OwnerTint>& tints) {
    CRenderObject* owner = effect.m_owner;
    if (!owner)
        return;
    const int32_t f = effect.m_frame;
    for (const OwnerTint& t : tints) {
        if (t.when.Holds(f))
            Tint(*owner, t.colour, f);
        else if (t.hasOther && t.when.Covers(f))
            Tint(*owner, t.other, f);
    }
}

void RunOwnerSpins(CVelEffect& effect, const std::vector<OwnerSpin>& spins) {
    CRenderObject* owner = effect.m_owner;
    if (!owner)
        return;
    const int32_t f = effect.m_frame;
    for (const OwnerSpin& s : spins) {
        if (!s.when.Holds(f) || !SpinPasses(*owner, s.gate))
            continue;
        if (const FrameValue* v = ValueAt(s.steps, f))
            owner->m_rotation += static_cast<float>(v->At(f));
        // Takes off at most one turn per entry: 350 + 20 becomes 10. Negative rotations are left
        // as they are.
        if (s.wrapAt360 ? owner->m_rotation >= 360.0f : owner->m_rotation > 360.0f)
            owner->m_rotation -= 360.0f;
    }
}

void RunOwnerMessages(CVelEffect& effect, const std::vector<OwnerMessage>& messages) {
    // The frame must match exactly, so a message is sent only if the steps run on that very frame.
    for (const OwnerMessage& m : messages)
        if (m.frame == effect.m_frame && effect.m_owner)
            effect.m_owner->SendMsg(nullptr, m.message, m.args[0], m.args[1], m.args[2], m.args[3]);
}
