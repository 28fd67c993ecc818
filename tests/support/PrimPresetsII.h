/*
 * Builds the catalogue of effect primitives that the tests draw, as Preset entries appended to a
 * vector the caller owns. AddSecondPresets is the outer step: it adds the sprite-based entries,
 * gives sprites without a size the size 1, adds the textured rings, pyramids, ribbons and
 * billboards, and hands the same vector to AddFlatShapePresets last. Constant values sit in the
 * entry itself, while anything that depends on the live primitive, such as its position, is
 * written by the entry's setup callback. Neither function clears the vector, so entries already in
 * it stay ahead of the new ones. Names repeat between kinds, as "needle" does for 54 and 162, so
 * only kind and name together tell the entries here apart.
 */
#pragma once
/// Presets of the act-sprite trails, rings, tubes and spheres, flying billboards and the ground
/// mark: sprites on the spark of PrimSprites.h, textures of the demo client.
#include "GameStateFixture.h"
#include "PrimPresets.h"
#include "PrimSprites.h"

#include "3dlib/Geometry.h"

namespace prim_presets::detail {

// The order matters to the users of this array: most take all four frames in sequence, but kind
// 143 picks out only the first two by index.
inline const char* const kFlip[4] = {"effect\\prim_flip1.tga", "effect\\prim_flip2.tga",
                                     "effect\\prim_flip3.tga", "effect\\prim_flip4.tga"};

/// A direction matrix whose third row (the way a mover flies) is the given vector.
inline void Aim(CEffectPrim& p, float x, float y, float z) {
    // The whole matrix is replaced first, so nothing from an earlier direction survives in the
    // other two rows.
    p.m_dirMatrix = CMatrix{};
    // The vector is stored as given, without scaling to unit length: {0, -0.4, 0.3} leaves a row
    // of length 0.5, while {0.8, 0, 0.6} has length 1. Callers that want a unit direction must
    // pass one.
    p.m_dirMatrix.m20 = x;
    p.m_dirMatrix.m21 = y;
    p.m_dirMatrix.m22 = z;
}

/// The tile shield, wedges, rays and frame, echoing squares, sphere shell and box, plates and
/// streams: textures of the demo client, points round the primitive.
inline void AddFlatShapePresets(std::vector<Preset>& v) {
    const char* const plateA = "effect\\prim_plate_a.bmp";
    const char* const plateB = "effect\\prim_plate_b.bmp";
    // The same four frames as kFlip, held as strings so that several presets below can name the
    // list in one word.
    const std::vector<std::string> flip = {kFlip[0], kFlip[1], kFlip[2], kFlip[3]};
    // Makes four copies of one slot that differ only in tilt, which grows by turn from copy to
    // copy. A tilt of 20 with a turn of 90 gives 20, 110, 200 and 290.
    const auto four = [](Slot s, int turn) {
        std::vector<Slot> out;
        for (int k = 0; k < 4; ++k) {
            out.push_back(s);
            // Each tilt is worked out from the original slot, not from the copy before it. The
            // result is not wrapped at 360, and the sum must fit in 16 bits because the cast would
            // otherwise change it.
            out.back().tilt = static_cast<int16_t>(s.tilt + turn * k);
        }
        return out;
    };
    // The tile shield beside the owner, facing its side or spinning round it.
    for (auto [name, style] : {std::pair{"shield", 0}, std::pair{"spin", 1}, std::pair{"amber", 2}})
        v.push_back({.kind = 61,
                     .name = name,
                     .textures = {plateA, plateB},
                     .duration = 70,
                     .slots = {{.height = 8, .pointFlags = {{0, static_cast<uint8_t>(style)}}}}});
    // Needles, rays and the dark frame.
    v.push_back({.kind = 54,
                 .name = "needle",
                 .textures = {kSpot},
                 .duration = 60,
                 .slots = four({.tilt = 20, .radius = 24}, 90),
                 .lift = {0, -10, 0}});
    // The three entries share everything but the name and the style number, which travels as the
    // second value of the pair {4, style}. It is a float here, unlike the shield's style, because
    // it goes into pointHeights and not pointFlags.
    for (auto [name, style] : {std::pair{"rays", 0.0f}, std::pair{"blue", 2.0f}, std::pair{"white", 3.0f}})
        v.push_back(
            {.kind = 89,
             .name = name,
             .textures = {kSpot},
             .duration = 60,
             .slots = four({.startAngle = 60, .tilt = 10, .radius = 3, .pointHeights = {{0, -8}, {4, style}}},
                           90)});
    // A single slot is enough here, but two textures are listed, so their order is part of the
    // preset.
    v.push_back({.kind = 71,
                 .name = "frame",
                 .textures = {kOrb, kWall},
                 .duration = 300,
                 .slots = {{.alpha = 160, .radius = 10}}});
    // Squares flying off with their echoes, and the animated squares.
    {
        // Four identical slots, shared by the next four presets. Their pointFlags are rewritten
        // between the pushes, so moving a push across one of the loops below changes which flags
        // that preset gets.
        std::vector<Slot> echoes(4, Slot{.height = 0,
                                         .radius = 3,
                                         .pointFlags = {{3, 0}},
                                         .extra = {{1, -6}},
                                         .pointHeights = {{1, 0.4f}},
                                         .placed = 1});
        // The target is an absolute point, 40 along x and 25 along z from the primitive. It reads
        // m_pos, so the primitive must already have its position when setup runs.
        const auto ahead = [](CEffectPrim& p) { p.m_offset = p.m_pos + vector3d{40, 0, 25}; };
        v.push_back({.kind = 119,
                     .name = "square",
                     .textures = {kSpot},
                     .duration = 80,
                     .slots = echoes,
                     .setup = ahead});
        // Takes the same slots, duration and target as "square", so the two differ by kind and
        // name alone.
        v.push_back({.kind = 126,
                     .name = "roll",
                     .textures = {kSpot},
                     .duration = 80,
                     .slots = echoes,
                     .setup = ahead});
        // Homing on the player from the launch point: they set off sideways and curve back.
        const auto onPlayer = [](CEffectPrim& p) {
            // Copies the launch point first and then replaces its y, so the order of these two
            // lines matters: swapped, the copy would overwrite the account id.
            p.m_offset = p.m_pos;
            // The y component carries the player's account id instead of a height. A float holds
            // whole numbers exactly up to 16777216; a larger id could be rounded to a different
            // one.
            p.m_offset.y = static_cast<float>(vel::test::PlayerAccountId());
        };
        // Runs after "square" and "roll" were added with the pair {3, 0} and before "home", which
        // needs {3, 1}. The loop variable is a reference, since changes to a copy would be lost.
        for (Slot& s : echoes)
            s.pointFlags = {{3, 1}};
        v.push_back({.kind = 122,
                     .name = "home",
                     .textures = {kSpot},
                     .duration = 160,
                     .slots = echoes,
                     .setup = onPlayer});
        // The assignment replaces the whole list, so {3, 1} from "home" is gone and "dart" gets
        // exactly {2, 1} and {3, 2}.
        for (Slot& s : echoes)
            s.pointFlags = {{2, 1}, {3, 2}};
        v.push_back({.kind = 125,
                     .name = "dart",
                     .textures = {kSpot},
                     .duration = 120,
                     .slots = echoes,
                     .setup = onPlayer});
        // A separate set of four equal slots for kinds 86 and 92. It sets no pointFlags, so the
        // flag changes made to the echoes play no part here.
        std::vector<Slot> waves(
            4, Slot{.alpha = 60, .radius = 6, .extra = {{1, -4}}, .pointHeights = {{1, 0.5f}}, .placed = 1});
        v.push_back(
            {.kind = 86, .name = "waves", .textures = flip, .duration = 80, .slots = waves, .setup = ahead});
        // Spreads the slots over the diagonals, with start angles 45, 135, 225 and 315. This comes
        // after "waves" is added, so that preset keeps the default start angle in all four slots.
        for (int k = 0; k < 4; ++k)
            waves[static_cast<size_t>(k)].startAngle = static_cast<int16_t>(45 + 90 * k);
        // Unlike "waves", this entry has no setup, so it leaves m_offset untouched and relies on
        // the start angles to tell its slots apart.
        v.push_back({.kind = 92, .name = "slash", .textures = flip, .duration = 80, .slots = waves});
    }
    // The sphere shell behind the owner and the turning box.
    v.push_back({.kind = 104,
                 .name = "shell",
                 .textures = {kWall},
                 .duration = 200,
                 .slots = {{.arc = 180, .height = 8, .radius = 7}}});
    v.push_back(
        {.kind = 114,
         .name = "box",
         .textures = {kWall},
         .duration = 300,
         .slots = {{.alpha = 100, .radius = 8, .pointFlags = {{0, 140}}, .pointHeights = {{0, -1}}}}});
    // Plates, wedges, needles, kites and streams.
    v.push_back({.kind = 143,
                 .name = "plate",
                 .textures = {plateA, plateB, kFlip[0], kFlip[1]},
                 .duration = 300,
                 .slots = {{.alpha = 200, .tilt = 0, .radius = 10, .pointHeights = {{0, -1}}}}});
    // Repeats "plate" with one more pair, {2, 1}, in pointHeights. Keep the other values equal in
    // both entries so that a difference in the picture comes from that pair.
    v.push_back({.kind = 143,
                 .name = "still",
                 .textures = {plateA, plateB, kFlip[0], kFlip[1]},
                 .duration = 300,
                 .slots = {{.alpha = 200, .tilt = 0, .radius = 10, .pointHeights = {{0, -1}, {2, 1}}}}});
    v.push_back({.kind = 148,
                 .name = "fade",
                 .textures = {plateA, plateB},
                 .duration = 600,
                 .slots = {{.tilt = 90, .radius = 10, .pointHeights = {{0, -1}}}}});
    v.push_back(
        {.kind = 154,
         .name = "wedges",
         .textures = {kSpot},
         .duration = 120,
         .slots = four({.height = 3, .tilt = 0, .pointFlags = {{0, 1}}, .pointHeights = {{0, 14}}}, 90)});
    v.push_back({.kind = 162,
                 .name = "needle",
                 .textures = {kSpot},
                 .duration = 200,
                 .slots = four({.alpha = 220, .tilt = 0, .radius = 16, .pointHeights = {{0, -3}}}, 90)});
    // Starting from 45, the four tilts become 45, 135, 225 and 315, where the neighbouring
    // "needle" preset has 0, 90, 180 and 270.
    v.push_back({.kind = 163,
                 .name = "kite",
                 .textures = flip,
                 .duration = 200,
                 .slots = four({.alpha = 220, .tilt = 45, .radius = 18, .pointHeights = {{0, -3}}}, 90)});
    // The helper makes four slots whatever the turn is, so a step of 120 gives tilts of 0, 120,
    // 240 and 360.
    v.push_back({.kind = 164,
                 .name = "chevrons",
                 .textures = flip,
                 .duration = 300,
                 .slots = four(
                     {.alpha = 220, .height = 14, .tilt = 0, .radius = 5, .pointHeights = {{0, -2}}}, 120)});
    // With a step of 180 the tilts are 0, 180, 360 and 540, passed on without being reduced to one
    // turn.
    v.push_back(
        {.kind = 165,
         .name = "dashes",
         .textures = flip,
         .duration = 300,
         .slots = four({.height = 12, .tilt = 0, .radius = 5, .pointHeights = {{0, -2}, {10, 9}}}, 180)});
}

// Order matters inside this function. The pass that sets a missing size to 1 covers every entry in
// the vector at that moment, including those the caller put there, but only where a sprite is
// named. A sprite preset added after that pass has to set its own size.
inline void AddSecondPresets(std::vector<Preset>& v) {
    const std::string spark = vel::test::kPrimSparkPath;
    // Act-sprite trails.
    v.push_back({.kind = 5,
                 .name = "spark",
                 .duration = 60,
                 .floats = {{&P::m_speed, 0.35f}, {&P::m_rollSpeed, 4}},
                 .flags = 0x1,
                 .anchorOffset = {0, -8, 0},
                 .sprite = spark,
                 .trail = 3,
                 .setup = [](CEffectPrim& p) { Aim(p, 0.6f, -0.45f, 0.3f); }});
    // A second variant of kind 5 that also sets the bits 0x2 and 0x8 and a period, and keeps a
    // longer trail, 6 against 3.
    v.push_back({.kind = 5,
                 .name = "wander",
                 .duration = 120,
                 .floats = {{&P::m_speed, 0.4f}},
                 .ints = {{&P::m_period, 6}},
                 .flags = 0x1 | 0x2 | 0x8,
                 .anchorOffset = {0, -8, 0},
                 .sprite = spark,
                 .trail = 6,
                 .setup = [](CEffectPrim& p) { Aim(p, 0, -0.4f, 0.3f); }});
    v.push_back({.kind = 21,
                 .name = "spark",
                 .duration = 90,
                 .floats = {{&P::m_speed, 0.4f}},
                 .flags = 0x1,
                 .anchorOffset = {0, -8, 0},
                 .sprite = spark,
                 .trail = 4,
                 .setup = [](CEffectPrim& p) { Aim(p, -0.5f, -0.3f, 0.2f); }});
    v.push_back({.kind = 6,
                 .name = "coin",
                 .duration = 150,
                 .floats = {{&P::m_speed, 0.35f}, {&P::m_speed2, -3}, {&P::m_speed2Accel, 0.25f}},
                 .ints = {{&P::m_playBounceSound, 1}},
                 .anchorOffset = {0, -4, 0},
                 .sprite = spark,
                 .trail = 2,
                 .setup = [](CEffectPrim& p) { Aim(p, 0.7f, 0, 0.7f); }});
    v.push_back({.kind = 7,
                 .name = "orbit",
                 .duration = 150,
                 .floats = {{&P::m_radius, 14}, {&P::m_spinSpeed, 6}, {&P::m_speed2, -0.04f}},
                 .sprite = spark,
                 .trail = 6});
    // The floats list pairs a pointer to a member with a plain number, which suits single values
    // only. The axis vector and the direction matrix are therefore filled in by setup.
    v.push_back({.kind = 8,
                 .name = "spiral",
                 .duration = 150,
                 .floats = {{&P::m_speed, 0.2f},
                            {&P::m_anglePitch, 6},
                            {&P::m_pitchSpeed, 0.05f},
                            {&P::m_angleRoll, 40}},
                 .anchorOffset = {0, -10, 0},
                 .sprite = spark,
                 .trail = 5,
                 .setup = [](CEffectPrim& p) {
                     p.m_spinAxis = {0, 0, 1};
                     Aim(p, 0, 0.3f, 0.9f);
                 }});
    v.push_back(
        {.kind = 51, .name = "attached", .duration = 150, .anchorOffset = {0, -10, 0}, .sprite = spark});
    // Here m_offset receives an absolute position worked out from m_pos, whereas "attached" gets
    // by with a constant anchorOffset and needs no setup.
    v.push_back({.kind = 46, .name = "placed", .duration = 150, .sprite = spark, .setup = [](CEffectPrim& p) {
                     p.m_offset = p.m_pos + vector3d{8, -16, 0};
                 }});
    // Both figures come from one description; the mode goes into the pair {2, mode} and also picks
    // the name, 0 for "circle" and 2 for "eight". A further mode would need its own name, as every
    // value other than 0 is called "eight".
    for (int mode : {0, 2})
        v.push_back(
            {.kind = 84,
             .name = mode == 0 ? "circle" : "eight",
             .duration = 400,
             .slots = {{.height = 4, .tilt = 0, .radius = 16, .pointFlags = {{0, 4}, {2, uint8_t(mode)}}}},
             .floats = {{&P::m_alpha, 60}},
             .sprite = spark,
             .trail = 4,
             .setup = [](CEffectPrim& p) {
                 p.m_ring[0].pointHeight[1] = 255;
                 // The first three extra values take a fixed point derived from the primitive's
                 // position, with y lowered by 14. They can't be part of the slot description
                 // above because the position is not known when the list is built.
                 p.m_ring[0].extra[0] = p.m_pos.x;
                 p.m_ring[0].extra[1] = p.m_pos.y - 14;
                 p.m_ring[0].extra[2] = p.m_pos.z;
             }});
    v.push_back({.kind = 85,
                 .name = "rise",
                 .duration = 150,
                 .slots = {{.tilt = 0}},
                 .floats = {{&P::m_alpha, 0}},
                 .sprite = spark,
                 .trail = 3,
                 .setup = [](CEffectPrim& p) {
                     // Uses the same three places for a point as kind 84, with y lowered by 6
                     // instead of 14.
                     p.m_ring[0].extra[0] = p.m_pos.x;
                     p.m_ring[0].extra[1] = p.m_pos.y - 6;
                     p.m_ring[0].extra[2] = p.m_pos.z;
                 }});
    // One description serves both kinds, and the kind selects the name, the slot height and the
    // starting y. Any kind added to this loop would take the "drift" values unless the conditions
    // are extended.
    for (int kind : {40, 124})
        v.push_back({.kind = kind,
                     .name = kind == 40 ? "fall" : "drift",
                     .duration = 200,
                     .slots = {{.height = kind == 40 ? 0.6f : 0.3f, .tilt = 0}},
                     .sprite = spark,
                     .trail = 3,
                     .setup = [kind](CEffectPrim& p) {
                         // The reference is needed: writes to a copy of the slot would never reach
                         // the primitive.
                         RingSlot& s = p.m_ring[0];
                         s.pointHeight[0] = 90;
                         s.pointHeight[1] = 300;
                         s.pointHeight[2] = 200;
                         s.pointHeight[3] = 20;
                         // These kinds take their point in places 6 to 8 of extra, not 0 to 2 as
                         // kinds 84 and 85 do. With m_pos.y at 0, the stored y is -40 for "fall"
                         // and -4 for "drift". The kind is captured by value because setup runs
                         // after the loop variable has gone.
                         s.extra[6] = p.m_pos.x;
                         s.extra[7] = p.m_pos.y - (kind == 40 ? 40.0f : 4.0f);
                         s.extra[8] = p.m_pos.z;
                     }});
    // The spark in four drifting copies, afterimages, ghosts and a tinted trail.
    v.push_back({.kind = 167,
                 .name = "copies",
                 .duration = 90,
                 .slots = {{.startAngle = 0}, {.startAngle = 90}, {.startAngle = 180}, {.startAngle = 270}},
                 .floats = {{&P::m_speed, 0.2f}},
                 .flags = 0x1,
                 .anchorOffset = {0, -8, 0},
                 .sprite = spark,
                 .trail = 3,
                 .setup = [](CEffectPrim& p) {
                     // Writes to every slot in m_ring through a reference, not just to the first
                     // one as most other setups here do.
                     for (RingSlot& s : p.m_ring)
                         s.pointHeight[0] = 0.15f;
                     Aim(p, 0, -0.3f, 0.1f);
                 }});
    // The inner braces stand for one slot with all fields at their defaults, which is different
    // from an entry that lists no slots.
    v.push_back({.kind = 168, .name = "after", .duration = 150, .slots = {{}}, .sprite = spark, .trail = 4});
    v.push_back({.kind = 152,
                 .name = "ghosts",
                 .duration = 200,
                 .slots = {{.radius = 0.6f, .pointFlags = {{0, 2}}}},
                 .floats = {{&P::m_alpha, 0}},
                 .anchorOffset = {0, -10, 0},
                 .sprite = spark,
                 .trail = 2,
                 .setup = [](CEffectPrim& p) {
                     RingSlot& s = p.m_ring[0];
                     // Fills twelve values in two halves: places 0 to 5 get 0, 60, up to 300, and
                     // places 6 to 11 get the same numbers plus 90, so 90, 150, up to 390. For k =
                     // 2 that is 120 in place 2 and 210 in place 8. The array must hold at least
                     // twelve entries.
                     for (int k = 0; k < 6; ++k) {
                         s.pointHeight[k] = static_cast<float>(60 * k);
                         s.pointHeight[k + 6] = static_cast<float>(60 * k + 90);
                     }
                     p.m_pos = p.m_pos + vector3d{0, -10, 0};
                     // The reset follows the move, so it acts on a primitive that already stands
                     // at its new position.
                     p.m_trail.Reset();
                 }});
    v.push_back({.kind = 153,
                 .name = "tinted",
                 .duration = 200,
                 .slots = {{.pointFlags = {{2, 1}}}},
                 .floats = {{&P::m_alpha, 0}},
                 .sprite = spark,
                 .trail = 3,
                 .setup = [](CEffectPrim& p) {
                     p.m_pos = p.m_pos + vector3d{0, -10, 0};
                 }});
    // Sprites draw at their own size.
    for (Preset& p : v)
        if (!p.sprite.empty() && p.size == 0)
            p.size = 1;
    // Rings, tubes and spheres.
    v.push_back({.kind = 12,
                 .name = "ring",
                 .textures = {kWall},
                 .duration = 120,
                 .floats = {{&P::m_radius, 2},
                            {&P::m_radiusSpeed, 0.3f},
                            {&P::m_maxSize, 5},
                            {&P::m_anglePitch, 90},
                            {&P::m_speed, -0.1f}},
                 .anchorOffset = {0, -2, 0},
                 .trail = 3});
    v.push_back({.kind = 13,
                 .name = "tube",
                 .textures = {kFlip[0], kFlip[1], kFlip[2], kFlip[3]},
                 .duration = 160,
                 .floats = {{&P::m_maxSize, 9},
                            {&P::m_topRadius, 5},
                            {&P::m_heightSpeed, 0.5f},
                            {&P::m_maxHeight, 24},
                            {&P::m_spinSpeed, 2}}});
    // The step becomes m_arcAngle, and the smaller one gives the finer division: 36 goes into 360
    // ten times, 18 twenty times. The name is chosen by comparing with 36, so any other step is
    // called "fine".
    for (int step : {36, 18})
        v.push_back({.kind = 14,
                     .name = step == 36 ? "sphere" : "fine",
                     .textures = {kWall},
                     .duration = 200,
                     .floats = {{&P::m_radius, 6},
                                {&P::m_spinSpeed, 2},
                                {&P::m_arcAngle, float(step)},
                                {&P::m_alpha, 150}},
                     .anchorOffset = {0, -12, 0}});
    // Pyramids and the spiral ribbon.
    for (int kind : {9, 117})
        v.push_back({.kind = kind,
                     .name = "spike",
                     .textures = {kWall},
                     .duration = 100,
                     .size = 3,
                     .floats = {{&P::m_height, 12}, {&P::m_speed, 0.3f}, {&P::m_changeSpeed, 0.1f}},
                     .anchorOffset = {0, -6, 0},
                     .setup = [](CEffectPrim& p) {
                         // The apex points up and the spike drifts off to the side.
                         p.m_matrix2.MakeXRotation(DegToRad(90));
                         // The direction goes into m_dirMatrix and the rotation above into
                         // m_matrix2, so setting one does not disturb the other.
                         Aim(p, 0.7f, 0, 0.7f);
                     }});
    // Takes the size, height and rotation of the "spike" entries but sets no speed and no
    // direction, and adds the pair {0, 3} in pointFlags.
    v.push_back({.kind = 9,
                 .name = "blue",
                 .textures = {kWall},
                 .duration = 100,
                 .size = 3,
                 .slots = {{.pointFlags = {{0, 3}}}},
                 .floats = {{&P::m_height, 12}},
                 .anchorOffset = {0, -6, 0},
                 .setup = [](CEffectPrim& p) { p.m_matrix2.MakeXRotation(DegToRad(90)); }});
    // Kinds 10 and 11 get identical values and the same name, so the kind is all that
    // distinguishes the two entries.
    for (int kind : {10, 11})
        v.push_back({.kind = kind,
                     .name = "helix",
                     .textures = {kWall},
                     .duration = 200,
                     .size = 6,
                     .floats = {{&P::m_radius, 8}, {&P::m_spinSpeed, 30}, {&P::m_heightSpeed, -1.0f}},
                     .trail = 12});
    // Flying billboards.
    v.push_back({.kind = 15,
                 .name = "face",
                 .textures = {kFlip[0], kFlip[1], kFlip[2], kFlip[3]},
                 .duration = 160,
                 .floats = {{&P::m_width, 8}, {&P::m_height, 8}},
                 .flags = 0x40,
                 .anchorOffset = {0, -14, 0}});
    // The direction {0.8, 0, 0.6} has length 1, so m_speed is paired with a true unit vector here.
    v.push_back({.kind = 16,
                 .name = "bolt",
                 .textures = {kFlip[0], kFlip[1], kFlip[2], kFlip[3]},
                 .duration = 80,
                 .floats = {{&P::m_width, 3}, {&P::m_height, 12}, {&P::m_speed, 1.0f}},
                 .anchorOffset = {0, -10, 0},
                 .setup = [](CEffectPrim& p) { Aim(p, 0.8f, 0, 0.6f); }});
    v.push_back({.kind = 22,
                 .name = "rect",
                 .textures = {kFlip[0], kFlip[1], kFlip[2], kFlip[3]},
                 .duration = 120,
                 .floats = {{&P::m_width, 10}, {&P::m_height, 10}},
                 .anchorOffset = {-5, -20, 0}});
    // The mark on the ground.
    v.push_back({.kind = 112, .name = "mark", .duration = 400, .slots = {{.height = 1}}});
    // Comes last, so the flat shapes follow everything above in the vector. They miss the size
    // pass, which would skip them anyway because none of them names a sprite.
    AddFlatShapePresets(v);
}

} // namespace prim_presets::detail
