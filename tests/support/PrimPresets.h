/*
 * Keeps a table of launch settings and writes a chosen entry onto an effect primitive. Make builds
 * the table once, on the first call of All; Find returns a pointer into it, and Apply copies that
 * entry's fields to the primitive. Apply adds the primitive's position to some points, so the
 * primitive must already be launched and placed. The two headers included at the very end need
 * Preset and the shared names declared first, and they supply the bodies of the two Add functions
 * that Make calls.
 */
#pragma once
/// Presets of the effect primitives as data: for each built kind one or more named sets of the
/// fields a launching effect would set (duration, textures, colour code, render flags, ring slots,
/// and any further float or int fields by member), so that tests, the benchmark and velmap show a
/// kind the way its effects use it. A kind without a preset of its own is shown with its defaults.
#include "3dlib/Texture.h"
#include "GameStateFixture.h"
#include "effect/EffectPrim.h"
#include "platform/text/Codepage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace prim_presets {

/// One ring slot as a launcher fills it (point heights and flags start at 0).
struct Slot {
    // A slot that a preset lists is active unless it says otherwise. Designated initialisers must
    // follow the declaration order, so moving a member of this struct breaks the presets that name
    // it.
    uint8_t active = 1;
    int16_t alpha = 0;
    int16_t param = 0;
    int16_t arc = 360;
    float height = 0;
    int32_t tick = 0;
    int16_t startAngle = 0;
    // A preset that needs 0 has to write `.tilt = 0`, because leaving it out gives 90.
    int16_t tilt = 90;
    float radius = 0;
    /// (point index, byte) pairs of `pointFlag`.
    std::vector<std::pair<int, uint8_t>> pointFlags = {};
    /// (index, value) pairs of `extra`.
    std::vector<std::pair<int, float>> extra = {};
    /// (index, value) pairs of `pointHeight`.
    std::vector<std::pair<int, float>> pointHeights = {};
    /// Points a launcher gives in world coordinates, here from the primitive's position: bit k
    /// offsets `extra[3k..3k+2]`.
    uint8_t placed = 0;
    /// `pointHeight[0]` takes the player's id as a float (the beam kinds' target).
    bool targetsPlayer = false;
};

// One launch setting. Leaving a field out does not keep what the launch gave the primitive: Apply
// writes duration, render flags, size, flags and anchor offset in every case, so the defaults here
// are values that take effect. As with Slot, the member order is part of how presets are written.
struct Preset {
    int kind = 0;
    // Together with the kind this is the key for Find. Nothing enforces that it is unique; of two
    // equal entries only the earlier one can be found.
    std::string name;
    // The order is kept: entry i here becomes entry i of the primitive's m_textures. An empty list
    // leaves the primitive with no textures.
    std::vector<std::string> textures;
    int duration = 200;
    int renderFlags = 5;
    float size = 0;
    // Slot k goes to m_ring[k]. Apply takes the first four and leaves ring slots without an entry
    // here as they were.
    std::vector<Slot> slots;
    // Pairs of a member pointer and a value: {&P::m_width, 24} ends up as prim.m_width = 24. They
    // are applied in list order, so the later of two entries for one field wins.
    std::vector<std::pair<float CEffectPrim::*, float>> floats;
    // A list of its own, since the member pointer's type fixes the type of the field it can reach.
    std::vector<std::pair<int32_t CEffectPrim::*, int32_t>> ints;
    /// Kinds that read a flag word.
    uint32_t flags = 0;
    /// Added to the position the primitive took from its master (a streak that starts above).
    vector3d lift = {};
    /// The offset from the master's point that the screen-space and following kinds keep.
    vector3d anchorOffset = {};
    /// `m_offset` takes the primitive's position (a target point the launcher gives in world
    /// coordinates).
    bool offsetAtPrimitive = false;
    /// The slots' `extra[0..2]` are world points and `extra[7]` a world height: they are taken as
    /// offsets from the primitive.
    bool slotsAtPos = false;
    /// The act and sprite under the sprite folder (UTF-8, '/' separated, no extension).
    std::string sprite;
    /// Trail records, filled from the primitive's state once it is set up (0: none).
    int trail = 0;
    /// Anything further a launcher sets, run after the fields above (points from the position).
    std::function<void(CEffectPrim&)> setup;
};

namespace detail {
/// The presets of the sprite, billboard, sphere and flat-shape kinds (PrimPresetsII.h).
inline void AddSecondPresets(std::vector<Preset>& v);
} // namespace detail

namespace detail {

using P = CEffectPrim;
// These names reach GetTexture unchanged, so they are written with backslashes, unlike
// Preset::sprite, whose '/' are converted by Apply.
inline const char* const kWall = "effect\\prim_wall.bmp";
inline const char* const kSpot = "effect\\prim_spot.bmp";
inline const char* const kOrb = "effect\\prim_orb.bmp";
inline const char* const kHalo = "effect\\prim_halo.bmp";
inline const char* const kBar = "effect\\prim_bar.bmp";
inline const char* const kDiamond = "effect\\prim_diamond.bmp";
/// The spark shapes and the burst spark's flash frames.
inline std::string SparkShape(int i) { return "effect\\prim_spark" + std::to_string(i) + ".bmp"; }
// Flash(2) gives "effect\prim_flash2.bmp".
inline std::string Flash(int i) { return "effect\\prim_flash" + std::to_string(i) + ".bmp"; }

/// The tube, bolt, wall, fan, road and sign kinds (PrimPresetsTubes.h).
inline void AddTubeAndWallPresets(std::vector<Preset>& v);

// Entries stand in the order they are pushed, grouped by look and not sorted by kind (23, 25, 41,
// 60, then 24), so a lookup has to scan. Within one kind the order matters: the first one pushed
// is what Find returns when no name is given.
inline std::vector<Preset> Make() {
    std::vector<Preset> v;
    // Screen-space kinds: pixels round the master's screen point.
    v.push_back({.kind = 0,
                 .name = "sprite",
                 .textures = {kSpot},
                 .duration = 120,
                 .floats = {{&P::m_width, 24}, {&P::m_height, 24}, {&P::m_rollSpeed, 3}, {&P::m_speed, 0.5f}},
                 .anchorOffset = {0, -60, 0}});
    v.push_back(
        {.kind = 1,
         .name = "orbit",
         .textures = {kSpot},
         .duration = 120,
         .floats = {{&P::m_width, 10}, {&P::m_height, 10}, {&P::m_radius, 40}, {&P::m_spinSpeed, 6}}});
    v.push_back({.kind = 2,
                 .name = "kite",
                 .textures = {kSpot},
                 .duration = 120,
                 .floats = {{&P::m_width, 30}, {&P::m_height, 44}, {&P::m_rollSpeed, 2}}});
    // Both kinds get identical values, so an edit here changes both; a kind that needs its own
    // values has to leave this list.
    for (int kind : {3, 19})
        v.push_back({.kind = kind,
                     .name = "wedge",
                     .textures = {kWall},
                     .duration = 120,
                     .floats = {{&P::m_height, 60}, {&P::m_arcAngle, 20}, {&P::m_spinSpeed, 3}}});
    v.push_back({.kind = 4,
                 .name = "ring",
                 .textures = {kWall},
                 .duration = 120,
                 .floats = {{&P::m_radiusSpeed, 1.5f}, {&P::m_maxSize, 14}, {&P::m_arcAngle, 10}}});
    // It lists no textures, so Apply leaves the primitive with none. Negative y is up: the lift
    // moves a primitive at y = 0 to y = -40.
    v.push_back({.kind = 20, .name = "rain", .duration = 60, .lift = {0, -40, 0}});
    // Ring walls round the master.
    v.push_back({.kind = 23,
                 .name = "cast",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 5,
                 .slots = {{.height = 10, .radius = 7},
                           {.height = 6, .startAngle = 90, .radius = 9},
                           {.height = 14, .startAngle = 180, .radius = 5},
                           {.height = 3, .tilt = 30, .radius = 10}}});
    // The first three slots equal those of kind 23 above; the fourth is higher and narrower and
    // keeps the default tilt of 90 where kind 23 uses 30, and the size is 4 instead of 5.
    v.push_back({.kind = 25,
                 .name = "pulse",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 4,
                 .slots = {{.height = 10, .radius = 7},
                           {.height = 6, .startAngle = 90, .radius = 9},
                           {.height = 14, .startAngle = 180, .radius = 5},
                           {.height = 8, .radius = 6}}});
    v.push_back({.kind = 41,
                 .name = "late",
                 .textures = {kWall},
                 .duration = 400,
                 .size = 7,
                 .slots = {{.alpha = 160, .height = 12, .tick = 190, .radius = 6}}});
    // The three slots give pointFlag[0] the values 0, 1 and 2, so one preset shows the three
    // settings side by side; the different radii 5, 7 and 9 keep the rings apart.
    v.push_back({.kind = 60,
                 .name = "modes",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 5,
                 .slots = {{.param = -1, .height = 12, .radius = 5, .pointFlags = {{0, 0}}},
                           {.param = -1, .height = 9, .radius = 7, .pointFlags = {{0, 1}}},
                           {.param = -1, .height = 16, .radius = 9, .pointFlags = {{0, 2}}}}});
    // Kinds whose walls breathe, ripple or travel.
    v.push_back({.kind = 24,
                 .name = "pulse",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 11,
                 .slots = {{.height = 10, .radius = 6},
                           {.height = 7, .startAngle = 90, .radius = 8},
                           {.height = 12, .radius = 4}}});
    // The three slots share tilt and radius and differ in height (10, 8, 6) and in starting tick
    // (0, -20, -40), so their ticks stay 20 apart at the start.
    for (int kind : {30, 139})
        v.push_back({.kind = kind,
                     .name = "veil",
                     .textures = {kWall},
                     .duration = 300,
                     .size = 4,
                     .slots = {{.height = 10, .tilt = 74, .radius = 3.37f},
                               {.height = 8, .tick = -20, .tilt = 74, .radius = 3.37f},
                               {.height = 6, .tick = -40, .tilt = 74, .radius = 3.37f}}});
    v.push_back({.kind = 31,
                 .name = "funnel",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 5,
                 .slots = {{.alpha = 120, .param = 1, .height = 10, .tilt = 80, .radius = 3},
                           {.alpha = 120, .param = 1, .height = 6, .tilt = 70, .radius = 4}}});
    v.push_back({.kind = 50,
                 .name = "breath",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 7,
                 .slots = {{.alpha = 140, .height = 10, .radius = 3},
                           {.alpha = 100, .param = 90, .height = 6, .radius = 3}}});
    // Height is left at 0 in both slots; what sets them apart besides alpha, angle and radius is
    // pointFlag[1], 14 and 10.
    v.push_back({.kind = 57,
                 .name = "band",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 5,
                 .slots = {{.alpha = 200, .radius = 6, .pointFlags = {{1, 14}}},
                           {.alpha = 160, .startAngle = 90, .radius = 8, .pointFlags = {{1, 10}}}}});
    // The fourth slot is inactive but must stay: Apply copies inactive slots too, and this is how
    // the 2 reaches m_ring[3].param. The other three differ only in their starting tick, 0, -10
    // and -20, and keep radius 0.
    v.push_back({.kind = 63,
                 .name = "ripples",
                 .textures = {kWall},
                 .duration = 400,
                 .size = 5,
                 .slots = {{.height = 3},
                           {.height = 3, .tick = -10},
                           {.height = 3, .tick = -20},
                           {.active = 0, .param = 2}}});
    v.push_back({.kind = 65,
                 .name = "vortex",
                 .textures = {kWall},
                 .duration = 300,
                 .size = 4,
                 .slots = {{.radius = 10}, {.radius = 7}, {.radius = 4}}});
    v.push_back({.kind = 107,
                 .name = "shock",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 5,
                 .slots = {{.radius = 3}, {.radius = 6}}});
    // Coarse bands.
    v.push_back({.kind = 34,
                 .name = "lean",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 5,
                 .slots = {{.height = 10, .tilt = 60, .radius = 6},
                           {.height = 10, .tilt = 60, .radius = 6},
                           {.height = 10, .tilt = 60, .radius = 6},
                           {.height = 10, .tilt = 60, .radius = 6}}});
    // In both slots extra[3] carries the same 2.14 as the radius. The second slot is lower and
    // starts at tick -20.
    for (int kind : {36, 169})
        v.push_back(
            {.kind = kind,
             .name = "veil",
             .textures = {kWall},
             .duration = 300,
             .size = 6,
             .slots = {{.height = 8, .tilt = 74, .radius = 2.14f, .extra = {{3, 2.14f}}},
                       {.height = 6, .tick = -20, .tilt = 74, .radius = 2.14f, .extra = {{3, 2.14f}}}}});
    // Here pointFlag[0] takes the values 1 and 3, where the "modes" preset of kind 60 runs through
    // 0, 1 and 2.
    v.push_back({.kind = 110,
                 .name = "band",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 5,
                 .slots = {{.param = -1, .height = 10, .radius = 5, .pointFlags = {{0, 1}}},
                           {.param = -1, .height = 6, .radius = 7, .pointFlags = {{0, 3}}}}});
    // The repeated ring and the owner-side arcs.
    v.push_back({.kind = 74,
                 .name = "ring",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 5,
                 .slots = {{.alpha = 100, .height = 10, .radius = 6}}});
    // The second slot spells out startAngle 0 and tilt 90, which are the defaults, so the two
    // slots really differ only in radius.
    v.push_back({.kind = 105,
                 .name = "funnel",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 4,
                 .slots = {{.arc = 180, .height = 10, .radius = 8},
                           {.arc = 180, .height = 10, .startAngle = 0, .tilt = 90, .radius = 6}}});
    v.push_back({.kind = 106,
                 .name = "dome",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 5,
                 .slots = {{.arc = 180, .height = 8, .radius = 10}}});
    // The rainbow.
    v.push_back({.kind = 93,
                 .name = "arc",
                 .textures = {kWall},
                 .duration = 400,
                 .renderFlags = 5,
                 .slots = {{.arc = 180, .tilt = 30, .radius = 30}}});
    // The newer walls.
    v.push_back(
        {.kind = 137,
         .name = "spots",
         .textures = {kWall},
         .duration = 200,
         .size = 5,
         .slots = {{.alpha = 200, .height = 8, .tick = 90, .tilt = 80, .radius = 2, .extra = {{0, 6}}},
                   {.alpha = 200, .height = 8, .tick = 80, .tilt = 80, .radius = 2, .extra = {{0, -6}}},
                   {.alpha = 200, .height = 8, .tick = 70, .tilt = 80, .radius = 2, .extra = {{2, 6}}},
                   {.alpha = 200, .height = 8, .tick = 60, .tilt = 80, .radius = 2, .extra = {{2, -6}}}}});
    v.push_back({.kind = 144,
                 .name = "veil",
                 .textures = {kWall},
                 .duration = 300,
                 .size = 5,
                 .slots = {{.height = 8, .tilt = 74, .radius = 3.37f},
                           {.height = 6, .tick = -20, .tilt = 74, .radius = 3.37f}}});
    // No size is given, so Apply sets m_size to 0, as it does for kind 149 below. The slots
    // instead differ in extra[9], 4 and 7.
    v.push_back({.kind = 146,
                 .name = "drift",
                 .textures = {kWall},
                 .duration = 300,
                 .slots = {{.height = 8, .radius = 6, .extra = {{9, 4}}},
                           {.height = 6, .startAngle = 180, .radius = 8, .extra = {{9, 7}}}}});
    v.push_back({.kind = 149,
                 .name = "ring",
                 .textures = {kWall},
                 .duration = 300,
                 .slots = {{.param = 4, .height = 8, .radius = 6},
                           {.param = 7, .height = 5, .startAngle = 90, .radius = 8}}});
    v.push_back({.kind = 158,
                 .name = "veil",
                 .textures = {kWall},
                 .duration = 300,
                 .size = 11,
                 .slots = {{.height = 8, .tilt = 74, .radius = 2.87f},
                           {.height = 6, .tick = -20, .tilt = 74, .radius = 2.87f}}});
    v.push_back({.kind = 108,
                 .name = "breath",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 11,
                 .slots = {{.radius = 6, .extra = {{4, 12}}},
                           {.startAngle = 180, .tilt = 70, .radius = 8, .extra = {{4, 8}}}}});
    v.push_back({.kind = 113,
                 .name = "shrink",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 8,
                 .slots = {{.height = 12, .radius = 12}, {.height = 8, .startAngle = 180, .radius = 10}}});
    // Four slots fill the ring as far as Apply copies; a fifth entry would be ignored.
    v.push_back({.kind = 118,
                 .name = "grow",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 6,
                 .slots = {{.height = 8, .radius = 6},
                           {.height = 5, .startAngle = 120, .radius = 8},
                           {.height = 3, .radius = 4},
                           {.height = 2, .radius = 9}}});
    // Appends to the same vector at this point, so for a kind that is also pushed elsewhere in
    // Make, the position of this call decides which entry Find returns first.
    AddTubeAndWallPresets(v);
    // Camera-facing orbs and halos.
    for (int style : {21, 20, 12, 0})
        v.push_back(
            {.kind = 32,
             .name = "style" + std::to_string(style),
             .textures = {kOrb},
             .duration = 400,
             .slots = {{.tilt = 0, .radius = 2.5f, .pointFlags = {{0, static_cast<uint8_t>(style)}}}}});
    // Six presets that differ only in kind, name and the byte in pointFlag[4]. Four belong to kind
    // 68, and Find(68) without a name returns "glow" with style 6. Each tuple has to deduce to the
    // same type, or the braced list does not compile.
    for (auto [kind, style, name] :
         {std::tuple{68, 6, "glow"}, std::tuple{68, 1, "white"}, std::tuple{68, 5, "rim"},
          std::tuple{68, 0, "dark"}, std::tuple{131, 1, "blue"}, std::tuple{147, 7, "red"}})
        v.push_back({.kind = kind,
                     .name = name,
                     .textures = {kHalo},
                     .duration = 200,
                     .slots = {{.tilt = 0, .radius = 4, .pointFlags = {{4, static_cast<uint8_t>(style)}}}}});
    // Camera-facing sprite quads: slot 0's colour tints all four.
    {
        // Makes an entry for the pointFlags list that sets pointFlag[2]: colour(7) is the pair {2,
        // 7}.
        const auto colour = [](int c) { return std::pair<int, uint8_t>{2, static_cast<uint8_t>(c)}; };
        // Fills the four slots with one leading slot and three copies of the other. With {.tilt =
        // 0} as `rest`, slots 1 to 3 are still active but have radius 0, alpha 0 and no flags.
        const auto four = [](Slot first, Slot rest) { return std::vector<Slot>{first, rest, rest, rest}; };
        // Slot 0 alone carries a colour; the others differ in pointHeight[1] and [2]. No extra
        // values are listed, so slotsAtPos makes extra[0..2] the primitive's own position and
        // extra[7] its height.
        v.push_back(
            {.kind = 59,
             .name = "sparkles",
             .textures = {kSpot, kOrb},
             .duration = 120,
             .slots =
                 {{.tilt = 0,
                   .radius = 2,
                   .pointFlags = {colour(7), {1, 1}},
                   .pointHeights = {{1, 0.3f}, {2, 0.3f}}},
                  {.tilt = 0, .radius = 2, .pointFlags = {{1, 1}}, .pointHeights = {{1, 0.3f}, {2, 0.4f}}},
                  {.tilt = 0, .radius = 2, .pointFlags = {{1, 1}}, .pointHeights = {{1, 0.4f}, {2, 0.2f}}},
                  {.tilt = 0, .radius = 2, .pointFlags = {{1, 1}}, .pointHeights = {{1, 0.2f}, {2, 0.3f}}}},
             .slotsAtPos = true});
        // This one vector feeds three presets, kinds 33, 123 and 49. Each push copies it, so the
        // edits between the pushes change only the presets that follow; moving a push past an edit
        // changes what it shows.
        std::vector<Slot> motes;
        // Gives start angles 120, 140, 160 and 180 and the points (-8, -8, 8), (8, -11, 8), (-8,
        // -14, -8) and (8, -17, -8), one corner each and every one 3 higher than the last. Only
        // slot 0 gets colour 7.
        for (int k = 0; k < 4; ++k)
            motes.push_back(
                {.startAngle = static_cast<int16_t>(120 + 20 * k),
                 .tilt = 0,
                 .radius = 2,
                 .pointFlags = {colour(k == 0 ? 7 : 0)},
                 .extra = {{0, k % 2 ? 8.0f : -8.0f}, {1, -8.0f - 3 * k}, {2, k < 2 ? 8.0f : -8.0f}},
                 .pointHeights = {{1, 200}, {3, 100}, {7, 2}}});
        v.push_back({.kind = 33,
                     .name = "motes",
                     .textures = {kSpot},
                     .duration = 300,
                     .slots = motes,
                     .slotsAtPos = true});
        // The new pointHeights list replaces the old one, so the entry for index 7 is gone, and
        // the start angles become equal. Points, radius and tilt stay as filled above.
        for (Slot& m : motes) {
            m.startAngle = 60;
            m.pointHeights = {{1, 200}, {3, 100}};
        }
        // Changes slot 0 only; slots 1 to 3 still hold colour(0) from the first fill.
        motes[0].pointFlags = {colour(24)};
        v.push_back({.kind = 123,
                     .name = "wander",
                     .textures = {kSpot},
                     .duration = 200,
                     .slots = motes,
                     .slotsAtPos = true});
        // Replaces the whole flag list, which also drops the colour entries of the two presets
        // before.
        for (Slot& m : motes)
            m.pointFlags = {{1, 1}};
        // Has to follow the loop, which would otherwise overwrite it; the {1, 1} is repeated
        // because this assignment replaces the list too.
        motes[0].pointFlags = {colour(11), {1, 1}};
        v.push_back({.kind = 49,
                     .name = "loop",
                     .textures = {kSpot},
                     .duration = 200,
                     .slots = motes,
                     .slotsAtPos = true});
        std::vector<Slot> sprays;
        // Across the slots pointHeight[1] runs 0.6, 0.7, 0.8, 0.9 and pointHeight[2] runs 0, -0.1,
        // -0.2, -0.3. Here all four slots carry the colour, and each point lies 10 above the
        // primitive.
        for (int k = 0; k < 4; ++k)
            sprays.push_back({.tilt = 0,
                              .radius = 2,
                              .pointFlags = {colour(10)},
                              .extra = {{1, -10}},
                              .pointHeights = {{1, 0.6f + 0.1f * k}, {2, -0.1f * k}}});
        v.push_back({.kind = 45,
                     .name = "spray",
                     .textures = {kSpot},
                     .duration = 120,
                     .slots = sprays,
                     .slotsAtPos = true});
        // Only slot 0 is listed, so Apply leaves ring slots 1 to 3 as the launch made them, unlike
        // the presets built with `four`, which reset them.
        v.push_back({.kind = 58,
                     .name = "light",
                     .textures = {kOrb},
                     .duration = 200,
                     .slots = {{.tilt = 0, .radius = 8, .pointFlags = {colour(1)}, .extra = {{1, -12}}}},
                     .slotsAtPos = true});
        v.push_back({.kind = 47,
                     .name = "bob",
                     .textures = {kOrb},
                     .duration = 200,
                     .slots = four({.tilt = 0, .radius = 3, .pointFlags = {colour(7)}}, {.tilt = 0}),
                     .slotsAtPos = true});
        // The third value is the colour and also picks the alpha: "burst" with 1 starts at alpha
        // 0, the other three at 200. Kind 42 appears twice, and Find(42) without a name returns
        // "burst".
        for (auto [kind, name, c] : {std::tuple{42, "burst", 1}, std::tuple{42, "return", 0},
                                     std::tuple{97, "trail", 0}, std::tuple{116, "flyer", 13}})
            v.push_back({.kind = kind,
                         .name = name,
                         .textures = {kSpot},
                         .duration = 150,
                         .slots = four({.alpha = static_cast<int16_t>(c == 1 ? 0 : 200),
                                        .height = 40,
                                        .tilt = 0,
                                        .radius = 3,
                                        .pointFlags = {colour(c)},
                                        .extra = {{1, -12}},
                                        .pointHeights = {{1, 1.0f}, {2, -0.1f}}},
                                       {.tilt = 0}),
                         .slotsAtPos = true});
        // extra[7] is a height relative to the primitive: with the primitive at y = 5, slotsAtPos
        // turns -10 into -5, while extra[0..2] becomes the position itself.
        v.push_back({.kind = 53,
                     .name = "lob",
                     .textures = {kSpot},
                     .duration = 150,
                     .slots = four({.alpha = 220,
                                    .tilt = 0,
                                    .radius = 3,
                                    .pointFlags = {colour(0), {1, 40}},
                                    .extra = {{7, -10}},
                                    .pointHeights = {{1, 0.8f}}},
                                   {.tilt = 0}),
                     .slotsAtPos = true});
        // The kinds differ in pointFlag[4], 0 and 30. slotsAtPos is not set here, so extra[7]
        // reaches the ring as a plain -70 and is not moved to the primitive.
        for (auto [kind, limit] : {std::pair{87, 0}, std::pair{127, 30}})
            v.push_back({.kind = kind,
                         .name = "shard",
                         .textures = {kSpot},
                         .duration = 120,
                         .slots = four({.tilt = 0,
                                        .radius = 4,
                                        .pointFlags = {colour(2), {4, static_cast<uint8_t>(limit)}},
                                        .extra = {{7, -70}},
                                        .pointHeights = {{1, 2}}},
                                       {.tilt = 0})});
    }
    // Wandering sparkles round the primitive (points relative to it, negative y up).
    v.push_back({.kind = 27,
                 .name = "wisps",
                 .textures = {kSpot},
                 .duration = 300,
                 .slots = {{.tilt = 0,
                            .radius = 3,
                            .extra = {{1, -6}, {4, -12}, {7, -3}, {10, -18}},
                            .pointHeights = {{1, 200}, {3, 100}, {4, 0}, {5, 90}, {6, 180}, {7, 270}}},
                           {.tilt = 0,
                            .radius = 2,
                            .pointFlags = {{1, 2}},
                            .extra = {{1, -9}, {4, -4}, {7, -15}, {10, -2}},
                            .pointHeights = {{1, 50}, {3, 300}, {4, 45}, {5, 135}, {6, 225}, {7, 315}}}}});
    {
        // Heights are 0.15, 0.2, 0.25 and 0.3 and the ticks 0, -10, -20 and -30. extra[6] and
        // extra[8] place the slots on the four corners of a square of side 12, and slot 1 alone
        // gets the value 2 in pointFlag[0]. The points stay relative, as neither slotsAtPos nor
        // `placed` is set.
        std::vector<Slot> rise;
        for (int k = 0; k < 4; ++k)
            rise.push_back({.height = 0.15f + 0.05f * k,
                            .tick = -10 * k,
                            .tilt = 0,
                            .radius = 2,
                            .pointFlags = {{0, static_cast<uint8_t>(k == 1 ? 2 : 0)}},
                            .extra = {{6, k % 2 ? 6.0f : -6.0f}, {7, -1}, {8, k < 2 ? 6.0f : -6.0f}},
                            .pointHeights = {{1, 200}, {3, 100}}});
        v.push_back({.kind = 96, .name = "rise", .textures = {kSpot}, .duration = 200, .slots = rise});
    }
    // One slot holds several points. extra[1], [7] and [10] are set to -8, while extra[4] is left
    // out and stays at its reset value.
    v.push_back({.kind = 111,
                 .name = "trio",
                 .textures = {kSpot},
                 .duration = 200,
                 .slots = {{.height = 0.15f,
                            .tilt = 0,
                            .radius = 2,
                            .extra = {{1, -8}, {7, -8}, {10, -8}},
                            .pointHeights = {{1, 200}, {3, 100}, {5, 150}, {7, 250}, {9, 30}, {11, 90}}}}});
    // The pointHeight entries for index 0 and for 15 lie far apart on purpose of the data, but
    // both are within the 0 to 20 that Apply accepts; the 0 at index 0 merely spells out the
    // starting value.
    v.push_back({.kind = 115,
                 .name = "burst",
                 .textures = {kSpot},
                 .duration = 120,
                 .slots = {{.height = 0.8f,
                            .tilt = 0,
                            .radius = 2,
                            .extra = {{1, -8}, {7, -8}, {10, -8}},
                            .pointHeights = {{0, 0},
                                             {2, 30},
                                             {4, 120},
                                             {6, 10},
                                             {8, 240},
                                             {10, 50},
                                             {12, 200},
                                             {13, 200},
                                             {14, 200},
                                             {15, 4}}}}});
    // All twelve extra values are given, the full range that Apply accepts. Taken in threes, as
    // `placed` groups them, they are (6, -6, -4), (-8, -10, 7), (0, -4, 0) and (10, -3, 10).
    v.push_back(
        {.kind = 130,
         .name = "motes",
         .textures = {kSpot},
         .duration = 400,
         .slots = {{.tilt = 0,
                    .radius = 2,
                    .pointFlags = {{5, 8}},
                    .extra = {{0, 6},
                              {1, -6},
                              {2, -4},
                              {3, -8},
                              {4, -10},
                              {5, 7},
                              {6, 0},
                              {7, -4},
                              {8, 0},
                              {9, 10},
                              {10, -3},
                              {11, 10}},
                    .pointHeights = {
                        {1, 200}, {3, 100}, {5, 300}, {7, 20}, {9, 150}, {11, 250}, {13, 80}, {15, 180}}}}});
    // Camera-facing sparks, bars, diamonds and spirals.
    v.push_back({.kind = 136,
                 .name = "column",
                 .textures = {kSpot},
                 .duration = 300,
                 .slots = {{.tilt = 0, .radius = 1.5f}},
                 .slotsAtPos = true});
    v.push_back({.kind = 156,
                 .name = "spark",
                 .textures = {kSpot},
                 .duration = 200,
                 .slots = {{.alpha = 220, .tilt = 0, .radius = 4, .pointFlags = {{1, 1}}}}});
    {
        std::vector<Slot> fall;
        // The arcs are 0, 90, 180 and 270, so slot 0 needs its 0 set explicitly against the
        // default of 360. Heights run from 1 to 2.5 in steps of 0.5, pointFlag[0] goes 0, 1, 2, 0,
        // and extra[1] goes -20, -25, -30, -35.
        for (int k = 0; k < 4; ++k)
            fall.push_back({.arc = static_cast<int16_t>(90 * k),
                            .height = 1.0f + 0.5f * k,
                            .tilt = 0,
                            .radius = 1.5f,
                            .pointFlags = {{0, static_cast<uint8_t>(k % 3)}},
                            .extra = {{1, -20.0f - 5 * k}},
                            .pointHeights = {{0, 6}}});
        v.push_back({.kind = 157, .name = "fall", .textures = {kSpot}, .duration = 120, .slots = fall});
    }
    v.push_back({.kind = 141,
                 .name = "bar",
                 .textures = {kBar},
                 .duration = 150,
                 .slots = {{.alpha = 200, .tilt = 0, .radius = 6}},
                 .slotsAtPos = true});
    // "square" and "diamond" differ in two values, pointFlag[2] (0 and 20) and pointHeight[10] (0
    // and 1). Find(160) without a name returns "square".
    for (auto [name, code, shape] : {std::tuple{"square", 0, 0.0f}, std::tuple{"diamond", 20, 1.0f}})
        v.push_back({.kind = 160,
                     .name = name,
                     .textures = {kDiamond},
                     .duration = 200,
                     .slots = {{.tilt = 0,
                                .radius = 6,
                                .pointFlags = {{2, static_cast<uint8_t>(code)}, {4, 31}},
                                .pointHeights = {{10, shape}}}},
                     .slotsAtPos = true});
    // Camera-facing tiles: a hanging glyph, a fixed light, flip-books.
    v.push_back({.kind = 82,
                 .name = "glyph",
                 .textures = {kHalo},
                 .duration = 300,
                 .slots = {{.tilt = 0, .radius = 8, .pointFlags = {{2, 4}, {4, 10}}, .extra = {{7, -20}}}},
                 .slotsAtPos = true});
    v.push_back({.kind = 95,
                 .name = "light",
                 .textures = {kOrb},
                 .duration = 120,
                 .slots = {{.tilt = 0, .radius = 6, .pointFlags = {{2, 18}}, .extra = {{7, -10}}}},
                 .slotsAtPos = true});
    // The texture order is part of the preset: orb, halo and spot become m_textures[0], [1] and
    // [2].
    v.push_back(
        {.kind = 128,
         .name = "book",
         .textures = {kOrb, kHalo, kSpot},
         .duration = 200,
         .slots = {{.alpha = 200, .tilt = 0, .radius = 6, .pointFlags = {{2, 2}}, .extra = {{7, -15}}}},
         .slotsAtPos = true});
    {
        std::vector<Slot> books;
        // The ticks are 0, -6, -12 and -18 and pointFlag[2] alternates 17, 4, 17, 4. The points
        // are the corners (-8, 8), (8, 8), (-8, -8) and (8, -8) in x and z, each 10 above the
        // primitive.
        for (int k = 0; k < 4; ++k)
            books.push_back({.alpha = 220,
                             .tick = -6 * k,
                             .tilt = 0,
                             .radius = 4,
                             .pointFlags = {{2, static_cast<uint8_t>(k % 2 ? 4 : 17)}},
                             .extra = {{0, k % 2 ? 8.0f : -8.0f}, {1, -10}, {2, k < 2 ? 8.0f : -8.0f}}});
        // kOrb is listed twice to give four entries; Apply looks up each name, so m_textures has
        // four elements as well.
        v.push_back({.kind = 140,
                     .name = "books",
                     .textures = {kOrb, kHalo, kSpot, kOrb},
                     .duration = 120,
                     .slots = books,
                     .slotsAtPos = true});
    }
    // Sparks round the master and motes.
    for (int kind : {35, 99})
        v.push_back(
            {.kind = kind,
             .name = "sparks",
             .textures = {SparkShape(0), SparkShape(1), SparkShape(2), SparkShape(3), SparkShape(4)},
             .duration = 200,
             .slots = {
                 {.tilt = 0, .radius = 1.5f, .pointHeights = {{0, 0}, {4, 5}, {8, 10}, {12, 15}}},
                 {.tilt = 0, .radius = 1.5f, .pointFlags = {{4, 1}}, .pointHeights = {{0, 3}, {4, 8}}}}});
    {
        std::vector<Slot> motes;
        // Only three slots are filled, so ring slot 3 keeps what the launch gave it. Heights are
        // 0.3, 0.4 and 0.5, pointFlag[0] is 0, 3 and 14, and extra[1] is 0, 10 and 20.
        for (int k = 0; k < 3; ++k)
            motes.push_back({.height = 0.3f + 0.1f * k,
                             .tilt = 0,
                             .radius = 1.2f,
                             .pointFlags = {{0, static_cast<uint8_t>(k == 0   ? 0
                                                                     : k == 1 ? 3
                                                                              : 14)}},
                             .extra = {{1, 10.0f * k}, {4, 20}, {7, 5}, {10, 30}},
                             .pointHeights = {{1, 200}, {3, 100}, {5, 300}, {7, 50}, {9, 250}, {11, 10}}});
        v.push_back({.kind = 29, .name = "motes", .textures = {kSpot}, .duration = 300, .slots = motes});
        // Kind 80 reuses the slots of kind 29, which was pushed as a copy before this loop. Every
        // slot now has height 0.1 and pointFlag[0] = 3; the points and angles are kept.
        for (Slot& m : motes) {
            m.height = 0.1f;
            m.pointFlags = {{0, 3}};
        }
        v.push_back({.kind = 80, .name = "motes", .textures = {kSpot}, .duration = 300, .slots = motes});
    }
    // Circling orbs, rising motes and homing streaks.
    v.push_back({.kind = 138,
                 .name = "orb",
                 .textures = {kOrb, kSpot},
                 .duration = 300,
                 .slots = {{.tilt = 0,
                            .radius = 2,
                            .pointFlags = {{0, 10}},
                            .pointHeights = {{1, 200}, {3, 100}, {7, -8}}}}});
    // Only slot 0 has a radius and pointHeight values; slots 1 to 3 add just a height, a start
    // angle (90, 45, 135) and the tilt of 200.
    v.push_back(
        {.kind = 145,
         .name = "blades",
         .textures = {kOrb, kWall},
         .duration = 300,
         .slots = {{.height = 3, .tilt = 200, .radius = 2, .pointHeights = {{1, 200}, {3, 100}, {7, -8}}},
                   {.height = 4, .startAngle = 90, .tilt = 200},
                   {.height = 5, .startAngle = 45, .tilt = 200},
                   {.height = 3.5f, .startAngle = 135, .tilt = 200}}});
    v.push_back({.kind = 150,
                 .name = "motes",
                 .textures = {kSpot},
                 .duration = 300,
                 .slots = {{.height = 0.2f,
                            .tilt = 10,
                            .radius = 1.5f,
                            .pointFlags = {{10, 99}, {11, 80}, {12, 20}},
                            .extra = {{1, 5}, {4, 10}, {7, 15}, {10, 20}},
                            .pointHeights = {{1, 200}, {3, 100}, {5, 300}, {7, 50}}}}});
    {
        std::vector<Slot> streaks;
        // Each row is an x and z offset, 30 units out on one side of the primitive.
        static constexpr float kFrom[4][2] = {{30, 0}, {0, 30}, {-30, 0}, {0, -30}};
        // Row and tilt go together: slot 0 has tilt 0 and the point (30, -10, 0), slot 1 tilt 90
        // and (0, -10, 30), slot 2 tilt 180 and (-30, -10, 0), slot 3 tilt 270 and (0, -10, -30).
        // Reordering the rows would pair the points with other tilts.
        for (int k = 0; k < 4; ++k)
            streaks.push_back({.startAngle = 0,
                               .tilt = static_cast<int16_t>(90 * k),
                               .radius = 3,
                               .pointFlags = {{2, static_cast<uint8_t>(k)}},
                               .extra = {{0, kFrom[k][0]}, {1, -10}, {2, kFrom[k][1]}},
                               .pointHeights = {{1, 0.5f}}});
        v.push_back({.kind = 159, .name = "streaks", .textures = {kSpot}, .duration = 300, .slots = streaks});
    }
    // Lines of squares toward target points 60 units out (world points, here from the primitive).
    v.push_back(
        {.kind = 133,
         .name = "row",
         .textures = {kSpot, kOrb, kHalo},
         .duration = 200,
         .slots = {{.tilt = 0, .radius = 5, .pointFlags = {{2, 4}}, .extra = {{0, 60}}, .placed = 1}}});
    // `placed` = 1 adds the primitive's position to extra[0..2] of each slot. With the primitive
    // at (100, 0, 40), slot 0 aims at (160, 0, 40) and slot 1, whose offset is 50 along z, at
    // (100, 0, 90).
    v.push_back(
        {.kind = 134,
         .name = "volley",
         .textures = {kSpot},
         .duration = 120,
         .slots = {{.tilt = 0, .radius = 2, .pointFlags = {{2, 1}, {5, 30}}, .extra = {{0, 60}}, .placed = 1},
                   {.tilt = 90, .radius = 2, .extra = {{2, 50}}, .placed = 1}}});
    // Glow orbs leaving 15 units up: red ones heading out along x, blue ones along z.
    for (auto [kind, duration] : {std::pair{155, 150}, std::pair{170, 300}}) {
        // Declared inside the loop, so each of the two kinds starts from an empty list; only the
        // duration differs between them, 150 and 300.
        std::vector<Slot> orbs;
        for (int k = 0; k < 2; ++k) {
            // The two angles are opposite each other: 0 and 180 for the first slot, 90 and 270 for
            // the second. pointHeight[0..4] is built from a and [5..9] from b, so the first slot
            // gets 0, 20, 0, 180, 180 and then 180, 160, 180, 180, 180.
            const float a = 90.0f * static_cast<float>(k), b = a + 180;
            orbs.push_back({.height = 0.4f,
                            .tilt = 0,
                            .radius = 3,
                            .pointFlags = {{0, static_cast<uint8_t>(k == 0 ? 1 : 0)}},
                            .extra = {{1, -15}, {7, -15}},
                            .pointHeights = {{0, a},
                                             {1, a + 20},
                                             {2, a},
                                             {3, 180},
                                             {4, 180},
                                             {5, b},
                                             {6, b - 20},
                                             {7, b},
                                             {8, 180},
                                             {9, 180}}});
        }
        v.push_back({.kind = kind, .name = "orbs", .textures = {kOrb}, .duration = duration, .slots = orbs});
    }
    // Hopping, bursting and breathing billboards, and a tile sheet.
    {
        std::vector<Slot> hops;
        // Each slot starts 10 ticks below the one before and is turned a quarter further: ticks 0,
        // -10, -20, -30 with tilts 0, 90, 180, 270.
        for (int k = 0; k < 4; ++k)
            hops.push_back({.height = 0.4f,
                            .tick = -10 * k,
                            .tilt = static_cast<int16_t>(90 * k),
                            .radius = 3,
                            .extra = {{1, -5}, {7, -5}}});
        v.push_back({.kind = 94, .name = "hop", .textures = {kSpot}, .duration = 200, .slots = hops});
    }
    // Bits 0 and 2 of `placed` are set, so the position is added to extra[0..2] and extra[6..8]
    // but not to the triples between and after. With the primitive at (100, 0, 40) both points
    // become (100, -10, 40).
    v.push_back({.kind = 52,
                 .name = "spark",
                 .textures = {Flash(0), Flash(1), Flash(2)},
                 .duration = 400,
                 .slots = {{.alpha = 120,
                            .arc = 340,
                            .height = 3,
                            .tick = 140,
                            .tilt = 30,
                            .radius = 0.8f,
                            .extra = {{1, -10}, {7, -10}},
                            .placed = 0b101}}});
    v.push_back({.kind = 171,
                 .name = "halo",
                 .textures = {kHalo},
                 .duration = 400,
                 .slots = {{.radius = 6, .pointHeights = {{6, 45}, {7, -15}}}}});
    v.push_back({.kind = 72,
                 .name = "sheet",
                 .textures = {kSpot},
                 .duration = 200,
                 .slots = {{.radius = 24, .pointFlags = {{10, 1}}}}});
    // Effect spawners: a glow feeding the player, points running 80 units out seeding rings.
    v.push_back({.kind = 109,
                 .name = "glow",
                 .textures = {kOrb},
                 .duration = 300,
                 .slots = {{.radius = 4}},
                 .setup = [](CEffectPrim& p) {
                     // The id is read when the preset is applied, not when the table is built,
                     // since the table is made once and kept. `targetsPlayer` does not serve here
                     // because it fills pointHeight[0], and this kind's preset needs index 10.
                     p.m_ring[0].pointHeight[10] = static_cast<float>(vel::test::PlayerAccountId());
                 }});
    // offsetAtPrimitive first copies the position into m_offset, and setup, which Apply runs
    // later, moves it 80 along x: a primitive at (100, 0, 40) gets the target (180, 0, 40).
    // `placed` = 1 makes extra[0..2] the position itself.
    v.push_back({.kind = 120,
                 .name = "path",
                 .duration = 200,
                 .slots = {{.pointHeights = {{1, 0.5f}}, .placed = 1}},
                 .offsetAtPrimitive = true,
                 .setup = [](CEffectPrim& p) { p.m_offset.x += 80; }});
    // Comes last, so for a kind that already has an entry, the earlier one stays what Find returns
    // without a name.
    AddSecondPresets(v);
    return v;
}

} // namespace detail

/// Every preset, kinds in order.
inline const std::vector<Preset>& All() {
    // Built on the first call and not changed afterwards, which keeps the pointers that Find hands
    // out valid until the program ends.
    static const std::vector<Preset> presets = detail::Make();
    return presets;
}

/// The named preset of a kind, or the kind's first with an empty name; null when none.
inline const Preset* Find(int kind, const std::string& name = "") {
    // An empty name matches every entry of the kind, so the first one pushed wins. Find(42) gives
    // "burst", Find(42, "return") the second entry, and a name the kind does not have gives null.
    for (const Preset& p : All())
        if (p.kind == kind && (name.empty() || p.name == name))
            return &p;
    return nullptr;
}

/// Sets the preset's fields on a freshly launched primitive (textures through the texture cache).
inline void Apply(const Preset& preset, CEffectPrim& prim) {
    // These assignments replace what the launch set, even where the preset only holds its
    // defaults.
    prim.m_duration = preset.duration;
    prim.m_renderFlags = static_cast<uint32_t>(preset.renderFlags);
    prim.m_size = preset.size;
    prim.m_flags = preset.flags;
    // Must come before the steps below that read m_pos, so that targets and slot points start from
    // the lifted position. It adds to the position, so applying a preset with a lift of -40 twice
    // moves the primitive by -80.
    prim.m_pos = prim.m_pos + preset.lift;
    prim.m_anchorOffset = preset.anchorOffset;
    if (preset.offsetAtPrimitive)
        prim.m_offset = prim.m_pos;
    // The launch's own textures go first, so that the indices match the preset's list.
    prim.m_textures.clear();
    for (const std::string& name : preset.textures)
        prim.m_textures.push_back(g_texMgr.GetTexture(name.c_str(), false));
    // Stops at four even if a preset lists more; slots past the end of the list are not touched.
    for (size_t k = 0; k < preset.slots.size() && k < 4; ++k) {
        const Slot& s = preset.slots[k];
        RingSlot& r = prim.m_ring[k];
        // Clears the point arrays as well, so a preset's lists need only the entries that differ
        // from the reset values and nothing from the launch shows through.
        r = RingSlot{};
        r.active = s.active;
        r.alpha = s.alpha;
        r.param = s.param;
        r.arc = s.arc;
        r.height = s.height;
        r.tick = s.tick;
        r.startAngle = s.startAngle;
        r.tilt = s.tilt;
        r.radius = s.radius;
        // Pairs whose index lies outside 0 to 20 are skipped without notice, so a mistyped index
        // shows up only as a missing value. If an index occurs twice, the later pair wins. The two
        // loops below work the same way, with 0 to 11 as the range for extra.
        for (const auto& [i, b] : s.pointFlags)
            if (i >= 0 && i < 21)
                r.pointFlag[i] = b;
        for (const auto& [i, x] : s.extra)
            if (i >= 0 && i < 12)
                r.extra[i] = x;
        for (const auto& [i, x] : s.pointHeights)
            if (i >= 0 && i < 21)
                r.pointHeight[i] = x;
        // Has to run after extra is filled, because it adds the position to those values. Bit 0
        // covers extra[0..2] and bit 3 covers extra[9..11], the end of the accepted range; higher
        // bits of `placed` have no effect.
        for (int bit = 0; bit < 4; ++bit)
            if (s.placed & (1 << bit)) {
                r.extra[3 * bit] += prim.m_pos.x;
                r.extra[3 * bit + 1] += prim.m_pos.y;
                r.extra[3 * bit + 2] += prim.m_pos.z;
            }
        // Comes after the pointHeights loop, so the player's id replaces any value the preset
        // listed for index 0.
        if (s.targetsPlayer)
            r.pointHeight[0] = static_cast<float>(vel::test::PlayerAccountId());
        // Adds the position to the same extra[0..2] as bit 0 of `placed`, so a preset should use
        // only one of them: with both, an offset of 60 at x = 100 would become 260 instead of 160.
        if (preset.slotsAtPos) {
            // Indexing from the address of x needs x, y and z to lie next to each other in
            // vector3d, in that order.
            for (int i = 0; i < 3; ++i)
                r.extra[i] += (&prim.m_pos.x)[i];
            // Only the height is moved here; extra[6] and extra[8] keep the preset's values.
            r.extra[7] += prim.m_pos.y;
        }
    }
    // Runs after the fixed fields and the ring, so an entry for a field set above, such as m_size,
    // overrides it.
    for (const auto& [field, value] : preset.floats)
        prim.*field = value;
    for (const auto& [field, value] : preset.ints)
        prim.*field = value;
    // An empty name leaves the primitive's act and sprite alone. Otherwise the text goes through
    // the code page conversion and its slashes are turned, so "a/b" asks for "a\b.act" and
    // "a\b.spr".
    if (!preset.sprite.empty()) {
        std::string name = plat::codepage::K(preset.sprite.c_str());
        for (char& c : name)
            if (c == '/')
                c = '\\';
        prim.SetAct((name + ".act").c_str());
        prim.SetSpr((name + ".spr").c_str());
    }
    // Runs after all the plain fields, so it can build on finished values, as kind 120 does with
    // m_offset.
    if (preset.setup)
        preset.setup(prim);
    // Stays last because the records are filled from the primitive's state, including whatever
    // setup changed. The count is set before InitParticles is called; a count of 0 skips both.
    if (preset.trail > 0) {
        prim.m_trailCount = preset.trail;
        prim.InitParticles();
    }
}

} // namespace prim_presets

#include "PrimPresetsII.h"
#include "PrimPresetsTubes.h"
