#pragma once
/// The four points a layer of the spray and beam kinds carries (water drops, shaped spray, white
/// light beams). The kinds read each point's place from three `extra` words and its wobble from
/// four angles in `pointHeight`; the order below is the order the builders write the points and
/// draw their random numbers, so a seeded run always puts the same drop in the same slot.
#include "effect/EffectPrim.h"

class CVelEffect;

namespace newer_fx {

/// A spray cloud of the kind at the effect, size 4: about one in ten clouds takes the larger
/// water drop ("effect\waterp1.tga", `*big` set), the rest small ice flakes. None without a scene.
CEffectPrim* LaunchSprayCloud(CVelEffect& e, int kind, bool* big);
/// A spray layer's drop size: the larger drop stands 7 across, the flakes 4.5.
inline float SprayDropSize(bool big) { return big ? 7.0f : 4.5f; }

/// One point's slots: its (x, y, z) from `extra[pos]` on, its four angles from `pointHeight[angles]`.
struct DropSlot {
    int pos;
    int angles;
};
inline constexpr DropSlot kFourDrops[4] = {{6, 0}, {0, 4}, {9, 8}, {3, 12}};

/// A point's place as the builders draw and then bend it.
struct DropPlace {
    float x, y, z;
};

/// A drop of spray: sideways rand() % spread - spread / 2, up rand() % 30, in depth
/// rand() % 11 - 5, then its four angles written into the slot; the place is returned for the
/// caller to turn or scale before `PutDrop` writes it.
DropPlace SprayDrop(RingSlot& s, const DropSlot& d, int spread);
/// The place into the slot's three words.
void PutDrop(RingSlot& s, const DropSlot& d, const DropPlace& at);

} // namespace newer_fx
