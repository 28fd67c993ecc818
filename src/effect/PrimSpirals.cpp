// Camera-facing sparks, bars, diamonds and spiral columns, and the spiral that seeds effects: a
// spark whose corners jump every frame, sparkles that fall and fade on the ground, a bar growing
// out of the centre, a square or diamond in two passes, columns of 36 squares climbing round a
// point, and four points spiralling outward that launch an effect on a target while shown.
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/PrimAngles.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"
#include "actor/GameActor.h"
#include "platform/time/Random.h"
#include "state/GameStateTypes.h"

namespace {

using namespace prim_angles;

// Brings alpha back into 0 to 255 after a step has added to it or taken from it, so 263 becomes
// 255 and -4 becomes 0.
void ClampAlpha(RingSlot& s) {
    s.alpha = static_cast<int16_t>(s.alpha > 255 ? 255 : s.alpha < 0 ? 0 : s.alpha);
}
vector3d At(const RingSlot& s, int first) { return {s.extra[first], s.extra[first + 1], s.extra[first + 2]}; }
// The pulse phase in pointHeight[8] restarts at 0 once it lies outside 0 to 360. Both ends count
// as inside, so 360 itself is kept.
void ResetPulse(RingSlot& s) {
    if (s.pointHeight[8] < 0 || s.pointHeight[8] > 360)
        s.pointHeight[8] = 0;
}
// Swings the size by 5 percent either way as the phase goes round. A size of 10 reaches 10.5 at
// phase 90 and falls to 9.5 at phase 270.
float Pulsed(float size, float phase) { return size + 0.05f * size * GetSin(WrapDegrees(PrimInt(phase))); }

} // namespace

// Places the slot afresh from m_pos on each call, so it follows the effect and the bob adds up no
// error. extra[7] holds the middle height, m_pos.y - 6, and extra[1] swings 3 to either side of
// it, between m_pos.y - 9 and m_pos.y - 3. startAngle serves as the phase of the bob here, not as
// a heading.
void CEffectPrim::Hover(RingSlot& s) {
    s.pointHeight[8] += 5;
    WrapUp(s.pointHeight[8]);
    ++s.startAngle;
    WrapUp(s.startAngle);
    s.extra[0] = m_pos.x;
    s.extra[2] = m_pos.z;
    s.extra[7] = m_pos.y - 6;
    s.extra[1] = s.extra[7] + 3 * GetSin(WrapDegrees(s.startAngle));
}

bool CEffectPrim::StepFlickerSpark() {
    if (!StepSlotZero())
        return true;
    RingSlot& s = m_ring[0];
    Hover(s);
    return true;
}

void CEffectPrim::RenderFlickerSpark(const CMatrix& view) {
    int index = 0;
    for (RingSlot& s : m_ring) {
        if (s.active != 1 || s.alpha <= 0)
            continue;
        ResetPulse(s);
        const float r = Pulsed(s.radius, s.pointHeight[8]);
        int angles[4] = {s.arc, 0, 0, 0};
        // Each corner lies 85 to 100 degrees past the one before. Three such gaps come to 255 to
        // 300 degrees, which leaves 60 to 105 for the last, so the corners keep their order and
        // the outline does not cross itself. The random numbers are drawn while rendering, so the
        // shape changes with each drawn frame and not with each step.
        for (int k = 0; k < 3; ++k)
            angles[k + 1] = WrapDegrees(angles[k] + 85 + plat::Random() % 16);
        vector3d p[4];
        FacingCorners(p, r, angles);
        const vector3d centre = At(s, 0);
        for (vector3d& q : p)
            q = q + centre;
        AddFacingQuad(&index, s.alpha, p, true, view, 1, s.pointFlag[0], true, 255, 255, 255);
        const bool blue = s.pointFlag[1] == 1;
        // Four half-alpha copies, moved 0.2 along x and z, make a soft rim round the white spark.
        // They reuse the corners in p, so the rim has the same jagged shape as the spark in that
        // frame.
        for (const vector3d shift : {vector3d{0.2f, 0, 0}, {-0.2f, 0, 0}, {0, 0, 0.2f}, {0, 0, -0.2f}}) {
            vector3d c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = p[k] + shift;
            AddFacingQuad(&index, s.alpha / 2, c, true, view, 0, s.pointFlag[0], true, blue ? 5 : 255,
                          blue ? 5 : 255, 255);
        }
    }
}

bool CEffectPrim::StepFallingSparkles() {
    StepCamera();
    ForActiveSlots([&](RingSlot& s, int) {
        const int c = ++s.tick;
        // The fade in covers ticks up to 9, so a slot that starts at tick 0 and alpha 0 reaches
        // 225.
        if (c < 10)
            s.alpha = static_cast<int16_t>(s.alpha + 25);
        if (s.alpha > 255)
            s.alpha = 255;
        // The fade waits for the height to reach 0, and until then the sparkle moves by s.height a
        // tick. From 225, fifteen steps of 15 bring the alpha to 0 and the sixteenth takes it
        // below, which is what switches the slot off.
        if (s.extra[1] >= 0)
            s.alpha = static_cast<int16_t>(s.alpha - 15);
        else
            s.extra[1] += s.height;
        const int a = WrapDegrees(s.arc);
        s.extra[0] = GetCos(a) * s.pointHeight[0];
        s.extra[2] = GetSin(a) * s.pointHeight[0];
        if (s.alpha < 0) {
            s.alpha = 0;
            s.active = 0;
        }
        WrapUp(s.arc);
    });
    return true;
}

void CEffectPrim::RenderFallingSparkles(const CMatrix& view) {
    static constexpr int kTilted[4] = {45, 135, 225, 315};
    int index = 0;
    ForActiveSlots([&](const RingSlot& s, int) {
        const int alpha = s.alpha < 0 ? 0 : s.alpha;
        const vector3d at = At(s, 0);
        vector3d p[4];
        FacingCorners(p, s.radius, kTilted);
        const int c = s.pointFlag[0];
        // Choices 0, 1 and 2 lay down a base square of white, light red or stronger red. A higher
        // choice skips it and leaves just the red square below, which is drawn for each choice and
        // is a tenth larger.
        if (c <= 2) {
            vector3d q[4];
            for (int k = 0; k < 4; ++k)
                q[k] = p[k] + at;
            const uint8_t gb = c == 0 ? 255 : c == 1 ? 160 : 90;
            AddFacingQuad(&index, alpha, q, false, view, 0, 0, false, 255, gb, gb, 1);
        }
        FacingCorners(p, s.radius * 1.1f, kTilted);
        for (vector3d& q : p)
            q = q + at;
        AddFacingQuad(&index, alpha, p, false, view, 0, 0, false, 255, 1, 1, 1);
    });
}

bool CEffectPrim::StepGrowingBar() {
    StepCamera();
    ForActiveSlots([&](RingSlot& s, int) {
        // startAngle is the growth of the bar here, from 0 to 100 in steps of 5, and it stands
        // still while the tick is 0 or less. From 0 it reaches 100 on the twentieth step. The next
        // step overshoots, is set back to 100 and takes 2 from the alpha, and so does each step
        // after it, so the fade starts when the bar is full.
        if (++s.tick > 0) {
            s.startAngle = static_cast<int16_t>(s.startAngle + 5);
            if (s.startAngle > 100) {
                s.alpha = static_cast<int16_t>(s.alpha - 2);
                s.startAngle = 100;
            }
        }
        if (s.alpha > 254)
            s.alpha = 255;
        if (s.alpha < 0)
            s.alpha = 0;
        s.extra[0] = m_pos.x;
        s.extra[1] = s.extra[7];
        s.extra[2] = m_pos.z;
    });
    return true;
}

void CEffectPrim::RenderGrowingBar(const CMatrix& view) {
    int index = 0;
    for (const RingSlot& s : m_ring) {
        if (s.active != 1 || s.alpha <= 0)
            continue;
        const int a = WrapDegrees(s.arc);
        // r is the moving end of the bar and S the fixed one. At growth 0, r equals S and the bar
        // has no length; at 50, r is 0; at 100, r is -S and the bar is 2 * S long.
        const float S = s.radius, r = S - static_cast<float>(s.startAngle) * S / 50;
        const vector3d u{GetCos(a), 0, GetSin(a)};
        const int am = WrapDegrees(a - 90), ap = WrapDegrees(a + 90);
        // nm and np reach half of S to each side, at right angles to the bar, so its width is S
        // whatever its length.
        const vector3d nm{GetCos(am) * 0.5f * S, 0, GetSin(am) * 0.5f * S};
        const vector3d np{GetCos(ap) * 0.5f * S, 0, GetSin(ap) * 0.5f * S};
        vector3d p[4] = {u * r + nm, u * r + np, u * S + np, u * S + nm};
        // The tilt comes from slots 0 and 1 for each bar, so the bars share one tilt. It has to
        // come before the position is added, or the bar would swing round the origin and not round
        // its own centre.
        RotatePoints4(p, m_ring[0].param, m_ring[1].param);
        const vector3d at = At(s, 0);
        for (vector3d& q : p)
            q = q + at;
        AddFacingQuad(&index, s.alpha, p, false, view, 0, s.pointFlag[0], true, 100, 100, 255, 1);
    }
}

bool CEffectPrim::StepDiamond() {
    if (!StepSlotZero())
        return true;
    RingSlot& s = m_ring[0];
    const int c = s.tick;
    // A pointFlag[4] of 31 gives the fast fade in, 8 a tick with no limit but the clamp below. Any
    // other value climbs by 3 and is held at 60, which a slot starting at 0 reaches after 20
    // ticks. From tick 30 on the alpha stays as it is.
    if (s.pointFlag[4] == 31) {
        if (c < 30)
            s.alpha = static_cast<int16_t>(s.alpha + 8);
    } else if (c < 30) {
        s.alpha = static_cast<int16_t>(s.alpha + 3 > 60 ? 60 : s.alpha + 3);
    }
    ClampAlpha(s);
    s.pointHeight[8] += 1;
    WrapUp(s.pointHeight[8]);
    s.extra[0] = m_pos.x;
    s.extra[1] = s.extra[7];
    s.extra[2] = m_pos.z;
    return true;
}

void CEffectPrim::RenderDiamond(const CMatrix& view) {
    int index = 0;
    for (const RingSlot& s : m_ring) {
        if (s.active != 1 || s.alpha <= 0)
            continue;
        int angles[4];
        ShapeAngles(s.pointHeight[10], s.arc, angles);
        const int colour = s.pointFlag[2];
        const bool plain = colour == 0 || colour == 3;
        for (int pass = 0; pass < 2; ++pass) {
            // The first pass keeps the plain radius and the second one pulses, so the two outlines
            // drift apart and together by up to 5 percent.
            const float r = pass == 0 ? s.radius : Pulsed(s.radius, s.pointHeight[8]);
            vector3d p[4];
            for (int k = 0; k < 4; ++k) {
                const int ak = WrapDegrees(angles[k]);
                p[k] = {r * GetCos(ak), 0, r * GetSin(ak)};
            }
            // The shape hangs from its far edge.
            float far = p[0].z;
            for (const vector3d& q : p)
                far = q.z > far ? q.z : far;
            // Moves the largest z to 0 so that the rotation below turns the shape about that edge.
            // Corners at z 5 and -5 end up at 0 and -10.
            for (vector3d& q : p)
                q.z -= far;
            RotatePoints4(p, m_ring[0].param, m_ring[1].param);
            const vector3d at = At(s, 0);
            for (vector3d& q : p)
                q = q + at;
            const auto quad = [&](int blend, uint8_t r8, uint8_t g8, uint8_t b8) {
                AddFacingQuad(&index, s.alpha, p, !plain, view, blend, s.pointFlag[0], true, r8, g8, b8);
            };
            // Colours 0 and 3 draw white in both passes. Colour 19 goes from pale to stronger
            // green, 20 draws two reds in each pass, and 21 draws in the first pass alone. Any
            // other colour draws nothing.
            if (plain)
                quad(1, 255, 255, 255);
            else if (colour == 19)
                pass == 0 ? quad(0, 205, 255, 205) : quad(0, 105, 255, 105);
            else if (colour == 20) {
                quad(0, 255, 5, 5);
                quad(0, 255, 155, 155);
            } else if (colour == 21 && pass == 0)
                quad(1, 225, 255, 225);
        }
    }
}

bool CEffectPrim::StepSpiralColumns() {
    StepCamera();
    FollowMaster();
    ForActiveSlots([&](RingSlot& s, int) {
        const int c = ++s.tick;
        if (c > 0) {
            s.arc = static_cast<int16_t>(s.arc - 10);
            WrapDown(s.arc);
        }
        // Nine ticks of 10 bring a slot from 0 to 90. The alpha then rests until tick 100 and
        // drops by 1 a tick, so it is 0 at tick 190 and the slot closes at 191.
        if (c >= 2 && c <= 10)
            s.alpha = static_cast<int16_t>(s.alpha + 10);
        if (c > 100) {
            s.alpha = static_cast<int16_t>(s.alpha - 1);
            if (s.alpha < 0) {
                s.alpha = 0;
                s.active = 0;
            }
        }
    });
    return true;
}

void CEffectPrim::RenderScaledSpiral(const CMatrix& view, int* index, float sizeFactor, const RingSlot& slot,
                                     int blend, uint8_t red, uint8_t green, uint8_t blue) {
    const float S = slot.radius;
    // The pulse is 5 percent of the slot's own radius and is not multiplied by sizeFactor. With a
    // radius of 10 and a factor of 2, the size moves between 19.5 and 20.5.
    const float r = sizeFactor * S + 0.05f * S * GetSin(WrapDegrees(PrimInt(slot.pointHeight[8])));
    const int a = WrapDegrees(slot.arc);
    const int angles[4] = {a, a + 90, a + 180, a + 270};
    vector3d p[4];
    FacingCorners(p, r, angles);
    const vector3d at = At(slot, 0);
    const auto tick16 = static_cast<int16_t>(slot.tick);
    vector3d centres[36];
    for (int i = 0; i < 36; ++i) {
        // Squares stand 45 degrees apart, eight to a turn, on a circle of radius 10, each 2 lower
        // in y than the last, so the final one is at -70. Adding the tick turns the whole column
        // by one degree a step. The corners are worked out once and shared, as the copies differ
        // in their centres alone.
        const int e = WrapDegrees(static_cast<int16_t>(45 * i + tick16) % 360);
        centres[i] = at + vector3d{10 * GetCos(e), -2.0f * static_cast<float>(i), 10 * GetSin(e)};
    }
    AddFacingCopies(index, p, centres, 36, slot.alpha, view, blend, slot.pointFlag[0], red, green, blue);
}

void CEffectPrim::RenderSpiralColumns(const CMatrix& view) {
    int index = 0;
    for (RingSlot& s : m_ring) {
        if (s.active != 1 || s.alpha <= 0)
            continue;
        ResetPulse(s);
        RenderScaledSpiral(view, &index, 1.0f, s, 1, 55, 55, 255);
        RenderScaledSpiral(view, &index, 2.0f, s, 0, 25, 25, 255);
    }
}

bool CEffectPrim::StepSeedingSpiral() {
    StepCamera();
    FollowMaster();
    StepStartedSlots([&](RingSlot& s, int c) {
        // This level is not drawn: RenderSeedingSpiral launches while it is above 0. Ten steps of
        // 20 fill it to 200, and 40 steps of 5 empty it again. With a signed flag of 1 or more
        // that happens at count 130; otherwise it would last to 310, but the render stops at tick
        // 300 first. The radius below grows alike in both cases.
        float& level = s.pointHeight[13];
        const bool inward = static_cast<int8_t>(s.pointFlag[0]) >= 1;
        if (c <= 10)
            level += 20;
        else if (c > (inward ? 90 : 270))
            level -= 5;
        if (level < 0)
            level = 0;
        s.extra[3] += 0.05f;
        // The radius is used as a whole number, so the point moves out by one unit about every 20
        // steps.
        const auto R = static_cast<float>(PrimInt(s.extra[3]));
        // One turn takes 60 steps of 6 degrees. A flag of 1 counts the steps backwards, 59, 58 and
        // so on, which reverses the direction of the turn.
        int k = c % 60;
        if (s.pointFlag[0] == 1)
            k = 60 - k;
        const int e = WrapDegrees(6 * k);
        s.extra[6] = GetSin(e) * R;
        s.extra[7] = -25;
        s.extra[8] = GetCos(e) * R;
    });
    return true;
}

void CEffectPrim::RenderSeedingSpiral(const CMatrix&) {
    // A drawn frame without a new tick since the last launch launches nothing: the stream keeps the
    // look of sixty frames a second at any frame rate.
    if (!MayLaunchThisFrame())
        return;
    static constexpr int kTilted[4] = {45, 135, 225, 315};
    bool launched = false;
    ForActiveSlots([&](const RingSlot& s, int) {
        vector3d p[4];
        FacingCorners(p, s.radius, kTilted);
        if (p[0].y + s.extra[7] > 0 || s.tick >= 300 || PrimInt(s.pointHeight[13]) <= 0)
            return;
        // A link id, when there is one, is looked up first; an id of 0 means the target is named
        // by pointHeight[10]. A slot without a target launches nothing, and the other slots still
        // get their turn.
        EffectActor* target =
            m_linkId != 0 ? FindEffectActorByExactId(m_linkId) : FindEffectActorByFloatId(s.pointHeight[10]);
        if (!target)
            return;
        LaunchAtPoint(target, s.pointFlag[0] == 0 ? 850 : 932, At(s, 6));
        launched = true;
    });
    // Recorded just when something was launched, so a frame in which no slot had a target does not
    // count as a launch frame.
    if (launched)
        m_lastLaunchFrame = m_frame;
}
