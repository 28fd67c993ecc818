// Ground squares: per active slot one flat square parallel to the ground round the primitive,
// turning, breathing in size and fading (magic circles, glyphs and glows under a character), for
// kinds 26, 28, 39, 67, 88 and 161, which differ only in their steps.
#include "effect/EffectPrim.h"

#include "3dlib/Geometry.h"

namespace {

// How one variant is drawn; `times` is how often the same quad is submitted, so 2 lays it over
// itself.
struct SquareLook {
    int variant;
    uint8_t red, green, blue;
    int16_t blend;
    uint8_t depth;
    int times;
};

constexpr SquareLook kLooks[] = {
    {0, 255, 255, 255, 1, 0, 1},   {100, 255, 255, 255, 0, 0, 2}, {101, 255, 0, 0, 0, 0, 2},
    {102, 255, 255, 0, 0, 0, 1},   {110, 255, 255, 255, 1, 0, 1}, {111, 55, 55, 255, 0, 0, 1},
    {112, 105, 225, 105, 0, 0, 1}, {113, 5, 5, 255, 0, 1, 1},     {114, 155, 5, 5, 0, 1, 1},
    {15, 35, 255, 35, 0, 0, 1},    {17, 105, 105, 255, 0, 0, 1},  {18, 35, 35, 255, 0, 0, 1},
};

SquareLook LookOf(int variant) {
    for (const SquareLook& look : kLooks)
        if (look.variant == variant)
            return look;
    // A variant missing from the table is drawn once in white with blend 0, so an unlisted number
    // still shows.
    return {variant, 255, 255, 255, 0, 0, 1};
}

void TurnUp(int16_t& angle, int by) { angle = static_cast<int16_t>(WrapDegrees(angle + by)); }

} // namespace

void CEffectPrim::RenderGroundSquares(const CMatrix& view) {
    int quads = 0;
    const int variant = PrimInt(m_size);
    const SquareLook look = LookOf(variant);
    ForActiveSlots([&](RingSlot& slot, int k) {
        const bool turns =
            variant == 0 || variant == 100 || variant >= 110 || (variant == 4 && slot.pointHeight[4] == 4.0f);
        // Squares that don't turn ignore `startAngle` and stand 23 degrees apart by slot, so
        // overlapping ones don't coincide.
        const int a = turns ? WrapDegrees(slot.startAngle) : 23 * k;
        const float big = slot.radius;
        // Centre-to-corner distance, swinging between 0.8 and 1.0 of the radius: for radius 10,
        // tilt 0 gives 9, 90 gives 10 and 270 gives 8.
        const float f = 0.8f * big + 0.1f * big * (1 + GetSin(WrapDegrees(slot.tilt)));
        const float y = slot.pointHeight[0];
        vector3d c[4];
        for (int q = 0; q < 4; ++q) {
            const int at = WrapDegrees(a + 90 * q);
            c[q] = {GetCos(at) * f, y, GetSin(at) * f};
        }
        // The corners are kept in the slot in a different order from the one drawn, so index
        // `extra` by this list.
        const vector3d stored[4] = {c[1], c[2], c[0], c[3]};
        for (int q = 0; q < 4; ++q) {
            slot.extra[3 * q] = stored[q].x;
            slot.extra[3 * q + 1] = stored[q].y;
            slot.extra[3 * q + 2] = stored[q].z;
        }
        for (int n = 0; n < look.times; ++n)
            AddQuad(&quads, slot.alpha, c[0], c[1], c[2], c[3], view, look.blend, 0, 0, look.red, look.green,
                    look.blue, 0, 1, 0, 1, look.depth);
    });
}

bool CEffectPrim::StepGlyphSquare() {
    FollowMaster();
    RingSlot& slot = m_ring[0];
    TurnUp(slot.startAngle, slot.pointHeight[4] == 14.0f ? -1 : 1);
    return StepTextureFrame();
}

// Advances the phase that the renderer turns into size; 3 degrees a tick makes one breath last 120
// ticks.
bool CEffectPrim::StepBreathingSquares() {
    FollowMaster();
    for (int k = 0; k < 2; ++k)
        TurnUp(m_ring[k].tilt, 3);
    return StepTextureFrame();
}

bool CEffectPrim::StepTurningSquares() {
    FollowMaster();
    for (int k = 0; k < 2; ++k) {
        RingSlot& slot = m_ring[k];
        if (slot.active != 1)
            continue;
        // Mode 4 makes a full turn in 60 ticks; variant 4 shows `startAngle` in this mode alone.
        if (slot.pointHeight[4] == 4.0f)
            TurnUp(slot.startAngle, 6);
        TurnUp(slot.tilt, slot.pointHeight[4] == 2.0f ? 1 : 3);
    }
    return true;
}

bool CEffectPrim::StepFadingSquare() {
    FollowMaster();
    RingSlot& slot = m_ring[0];
    // Lowers alpha on odd positive ticks, so ten ticks from 0 take off 5; a negative starting tick
    // delays the fade.
    if (++slot.tick > 0 && slot.tick % 2 != 0)
        LowerAlpha(slot, 1);
    return true;
}

bool CEffectPrim::StepGrowingSquares() {
    FollowMaster();
    const bool bright = PrimInt(m_size) == 113;
    for (RingSlot& slot : m_ring) {
        // The tick advances inside this test, so a live slot starting at -5 stays unchanged for
        // five steps and begins on the sixth.
        if (static_cast<int8_t>(slot.active) <= 0 || ++slot.tick <= 0)
            continue;
        if (slot.tick <= 10)
            slot.alpha = static_cast<int16_t>(slot.alpha + (bright ? 6 : 2));
        // Growth compounds and goes on during the fade: ten ticks nearly double the radius.
        slot.radius *= 1.07f;
        if (slot.tick >= 11)
            LowerAlpha(slot, 1);
    }
    return true;
}

bool CEffectPrim::StepEndingSquares() {
    FollowMaster();
    for (int k = 0; k < 2; ++k) {
        RingSlot& slot = m_ring[k];
        TurnUp(slot.tilt, 3);
        // With a duration of 100 the fade starts at tick 76, leaving 25 steps of 8, enough to take
        // off 200.
        if (++slot.tick > m_duration - 25)
            LowerAlpha(slot, 8);
    }
    return true;
}
