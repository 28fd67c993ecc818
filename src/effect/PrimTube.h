#pragma once
/// The tube of the bolt, beam and trail kinds: a chain of short prisms whose cross-section is a
/// regular polygon, each side one quad. The caller gives the side direction (a whole-degree angle
/// across the tube in the ground plane), the radius, the number of sides, a vertical shift and
/// the order in which a side's corners go to the quad submission.
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "effect/EffectPrim.h"

#include <cmath>

/// The two corner orders of a tube side between ring points k-1 and k at the ends A and B.
enum class TubeCorners {
    /// A_k, B_k, B_(k-1), A_(k-1).
    NewFirst,
    /// A_(k-1), A_k, B_k, B_(k-1).
    OldFirst,
};

/// The offset of a tube's ring point at angle k round its axis.
inline vector3d TubeOffset(int side, int k, float radius, float dy) {
    const float across = GetCos(k) * radius;
    return {GetCos(side) * across, GetSin(k) * radius + dy, GetSin(side) * across};
}

/// The whole-degree angle of a ground vector (x, z) of length `len` as `VectorToAngle` finds it:
/// the smallest d of 0..180 whose table cosine is at most x/len (360 - d for a negative z), 180
/// when there is none. The cosines fall over 0..180, so a halving search finds the same d; the
/// tubes ask this for every segment of every frame.
inline int GroundAngle(float x, float z, float len) {
    if (!(len > 0))
        return 180;
    const float ratio = x / len;
    if (!(ratio >= GetCos(180)))
        return 180;
    int low = 0, high = 180;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (ratio >= GetCos(mid))
            high = mid;
        else
            low = mid + 1;
    }
    return z / len >= 0 ? low : 360 - low;
}

/// The side direction of a segment whose ground vector is (x, z): its angle plus 90, below 360.
inline int TubeSide(float x, float z) {
    const int side = GroundAngle(x, z, std::sqrt(x * x + z * z)) + 90;
    return side > 359 ? side - 360 : side;
}

/// One segment of a tube from A to B (world points): `quad(corners)` for each of its sides, the
/// four corners projected through the view. Two sides share each ring point: it is projected once.
template <class Quad>
void WalkTube(const vector3d& a, const vector3d& b, int side, float radius, int sides, float dy,
              TubeCorners order, const CMatrix& view, Quad quad) {
    if (sides <= 0)
        return;
    const int step = 360 / sides;
    TLVertex prevA, prevB, ak, bk;
    for (int k = 0; k <= 360; k += step) {
        const vector3d o = TubeOffset(side, k, radius, dy);
        // Without a renderer nothing is drawn, but the sides still come (some draw random colours).
        if (g_renderer) {
            g_renderer->ProjectVertex(a + o, view, &ak);
            g_renderer->ProjectVertex(b + o, view, &bk);
        }
        if (k > 0) {
            const TLVertex* newFirst[4] = {&ak, &bk, &prevB, &prevA};
            const TLVertex* oldFirst[4] = {&prevA, &ak, &bk, &prevB};
            quad(order == TubeCorners::NewFirst ? newFirst : oldFirst);
        }
        prevA = ak;
        prevB = bk;
    }
}

/// A point count held in a float slot field, as an integer within 0..20: the slots keep 21
/// points, and a larger count would shift angles past them.
inline int PointCount(float n) {
    const int count = PrimInt(n);
    return count < 0 ? 0 : count > 20 ? 20 : count;
}
