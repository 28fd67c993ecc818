/*
 * Fills a caller's vector with fixed test presets, each one a kind number, a name, a texture list,
 * a duration and a list of slots. AddTubeAndWallPresets does the appending, and the data sits in
 * its initialisers rather than in tables or files. It takes textures from kBolt and kFeather here
 * and from kWall and kSpot, which come in through PrimPresets.h, while the sign gets its long list
 * from SignFrames. No state is kept between calls, and the order of the push_back calls is the
 * order of the presets in the vector. Kind numbers do not repeat within this set, but names do:
 * "beam", "band", "bolt" and "arc" each occur more than once.
 */
#pragma once
/// Presets of the tube, bolt and beam kinds, the light walls, the feather fans, the road and the
/// sign (part of PrimPresets.h).
#include "PrimPresets.h"

#include <cstdio>
#include <string>
#include <vector>

namespace prim_presets {

namespace detail {

/// The flip-book sheet of the sign: 117 frames.
inline std::vector<std::string> SignFrames() {
    std::vector<std::string> names;
    // Counts from 0, so the last index is 116 and the names run from prim_sign000 to prim_sign116.
    // The order in the vector is the numeric order of the frames.
    for (int i = 0; i < 117; ++i) {
        // The longest name built here takes 23 characters plus the terminating zero, so 40 leaves
        // room to spare. Even a full-width int in place of the three digits would still fit.
        char name[40];
        // The %03d pads with zeros, so i = 7 gives prim_sign007.bmp and sorting the names as text
        // keeps them in frame order. The doubled backslash is one character in the result.
        // snprintf would cut off a name that was too long instead of writing past the buffer.
        std::snprintf(name, sizeof name, "effect\\prim_sign%03d.bmp", i);
        // Builds a separate std::string from the buffer, so the next pass can overwrite name
        // without changing the entries already stored.
        names.emplace_back(name);
    }
    return names;
}

// Shared by the kinds 38, 69, 70, 100, 101, 102 and 135, so changing the path changes the texture
// of all seven. The inline keyword gives one definition across every source file that includes
// this header.
inline const char* const kBolt = "effect\\prim_bolt.bmp";
// Used by kind 76 alone, for the feather fans.
inline const char* const kFeather = "effect\\prim_feather.bmp";

// Appends 38 presets and leaves what v already holds in place, so a second call on the same vector
// adds the whole set again. push_back may reallocate, so references and iterators into v should
// not be kept across the call. The designated initialisers must follow the order in which the
// members are declared, for example height, startAngle, tilt, radius, pointFlags, extra,
// pointHeights, placed; a member left out takes its default. Kinds 101 and 102 come from one loop
// body, so an edit there changes both presets.
inline void AddTubeAndWallPresets(std::vector<Preset>& v) {
    // Tube trails and beams.
    v.push_back({.kind = 38,
                 .name = "beam",
                 .textures = {kBolt},
                 .duration = 300,
                 .slots = {{.height = 0.6f, .pointHeights = {{4, 2.0f}}, .targetsPlayer = true}}});
    // Three slots share the radius 30 and sit a third of a turn apart, at 0, 120 and 240 degrees.
    // They are told apart by the value at index 4, which falls from 5 to 3 to 2, and by alpha: the
    // first slot keeps the default while the other two use 200. In lists such as pointHeights and
    // extra, the first number of a pair is the index and the second the value, so indices can be
    // skipped.
    v.push_back({.kind = 69,
                 .name = "beam",
                 .textures = {kBolt},
                 .duration = 60,
                 .slots = {{.height = 0.5f,
                            .startAngle = 0,
                            .radius = 30,
                            .extra = {{4, -6}},
                            .pointHeights = {{0, 4}, {4, 5.0f}},
                            .placed = 3},
                           {.alpha = 200,
                            .height = 0.5f,
                            .startAngle = 120,
                            .radius = 30,
                            .extra = {{4, -6}},
                            .pointHeights = {{0, 4}, {4, 3.0f}},
                            .placed = 3},
                           {.alpha = 200,
                            .height = 0.5f,
                            .startAngle = 240,
                            .radius = 30,
                            .extra = {{4, -6}},
                            .pointHeights = {{0, 4}, {4, 2.0f}},
                            .placed = 3}}});
    // The tilts go round in quarter turns, 0, 90, 180 and 270, while the other values are varied
    // on purpose of coverage: param is left at its default in the first and last slots and is 2
    // and 8 between them, and the last slot has radius 6 where the others have 8.
    v.push_back({.kind = 70,
                 .name = "bounce",
                 .textures = {kBolt},
                 .duration = 120,
                 .slots = {{.alpha = 255, .height = 0.4f, .tilt = 0, .radius = 8, .placed = 1},
                           {.alpha = 255, .param = 2, .height = 0.4f, .tilt = 90, .radius = 8, .placed = 1},
                           {.alpha = 255, .param = 8, .height = 0.4f, .tilt = 180, .radius = 8, .placed = 1},
                           {.alpha = 255, .height = 0.4f, .tilt = 270, .radius = 6, .placed = 1}}});
    // Four slots with the same height, radius and extra values, so param and tilt alone tell them
    // apart. The two move together: param 1, 2 and 3 go with tilts 90, 180 and 270, and the first
    // slot leaves param at its default with tilt 0. Keep the pairing when adding or reordering
    // slots.
    v.push_back(
        {.kind = 100,
         .name = "arc",
         .textures = {kBolt},
         .duration = 120,
         .slots = {{.alpha = 255, .height = 0.5f, .tilt = 0, .radius = 15, .extra = {{3, 0.8f}, {4, 8}}},
                   {.alpha = 255,
                    .param = 1,
                    .height = 0.5f,
                    .tilt = 90,
                    .radius = 15,
                    .extra = {{3, 0.8f}, {4, 8}}},
                   {.alpha = 255,
                    .param = 2,
                    .height = 0.5f,
                    .tilt = 180,
                    .radius = 15,
                    .extra = {{3, 0.8f}, {4, 8}}},
                   {.alpha = 255,
                    .param = 3,
                    .height = 0.5f,
                    .tilt = 270,
                    .radius = 15,
                    .extra = {{3, 0.8f}, {4, 8}}}}});
    // Bolts.
    for (int kind : {101, 102})
        v.push_back({.kind = kind,
                     .name = "bolt",
                     .textures = {kBolt},
                     .duration = 90,
                     .slots = {{.arc = 0,
                                .height = 0.15f,
                                .tilt = 0,
                                .radius = 2,
                                .extra = {{1, -2}, {3, 0.5f}, {4, 20}},
                                .placed = 1},
                               {.arc = 0,
                                .height = 0.15f,
                                .tilt = 90,
                                .radius = 2,
                                .extra = {{1, -2}, {3, 0.5f}, {4, 20}},
                                .placed = 1},
                               {.arc = 0,
                                .height = 0.15f,
                                .tilt = 180,
                                .radius = 2,
                                .extra = {{1, -2}, {3, 0.5f}, {4, 20}},
                                .placed = 1},
                               {.arc = 3,
                                .height = 0.15f,
                                .tilt = 270,
                                .radius = 2,
                                .extra = {{1, -2}, {3, 0.5f}, {4, 20}},
                                .placed = 1}}});
    // The slots step through a quarter turn in tilts of 30 degrees, from 0 to 90, and share param
    // 1. Apart from tilt, only the value at index 3 of extra changes, in the uneven order 0.6,
    // 0.4, 0.8, 0.5.
    v.push_back({.kind = 135,
                 .name = "web",
                 .textures = {kBolt},
                 .duration = 120,
                 .slots = {{.alpha = 255,
                            .param = 1,
                            .height = 0.15f,
                            .tilt = 0,
                            .radius = 8,
                            .extra = {{3, 0.6f}, {4, 20}}},
                           {.alpha = 255,
                            .param = 1,
                            .height = 0.15f,
                            .tilt = 30,
                            .radius = 8,
                            .extra = {{3, 0.4f}, {4, 20}}},
                           {.alpha = 255,
                            .param = 1,
                            .height = 0.15f,
                            .tilt = 60,
                            .radius = 8,
                            .extra = {{3, 0.8f}, {4, 20}}},
                           {.alpha = 255,
                            .param = 1,
                            .height = 0.15f,
                            .tilt = 90,
                            .radius = 8,
                            .extra = {{3, 0.5f}, {4, 20}}}}});
    // Ring bands and spike rings.
    v.push_back({.kind = 73,
                 .name = "collar",
                 .textures = {kWall},
                 .duration = 12,
                 .size = 5,
                 .slots = {{.height = 6, .tilt = 40, .radius = 5},
                           {.param = 1, .height = 4, .tilt = 70, .radius = 7}}});
    // Both height lists rise to the middle and fall again, but with different spacing. The first
    // sets every fourth index, 2, 4, 6, 6, 4, 2 at indices 0 to 20, and the second every fifth, 3,
    // 5, 7, 5, 3 over the same range. The indices between are not set here, so the lists are
    // sparse and their length is not the number of points.
    v.push_back({.kind = 62,
                 .name = "arc",
                 .textures = {kWall},
                 .duration = 200,
                 .size = 11,
                 .slots = {{.param = 1,
                            .arc = 30,
                            .height = 1,
                            .tilt = 30,
                            .radius = 6,
                            .pointHeights = {{0, 2}, {4, 4}, {8, 6}, {12, 6}, {16, 4}, {20, 2}}},
                           {.param = 2,
                            .arc = 30,
                            .height = 1,
                            .startAngle = 180,
                            .tilt = 60,
                            .radius = 8,
                            .pointHeights = {{0, 3}, {5, 5}, {10, 7}, {15, 5}, {20, 3}}}}});
    // The tilts 30 and 330 lie equally far on either side of zero. At index 0 both slots hold -8,
    // but at index 1 the first goes up to 4 while the second stays negative at -3, so one pair
    // crosses zero and the other does not.
    v.push_back(
        {.kind = 77,
         .name = "band",
         .textures = {kWall},
         .duration = 200,
         .size = 4,
         .slots = {
             {.alpha = 160, .height = 1.5f, .tilt = 30, .radius = 8, .pointHeights = {{0, -8}, {1, 4}}},
             {.alpha = 120, .height = 1, .tilt = 330, .radius = 10, .pointHeights = {{0, -8}, {1, -3}}}}});
    // Built like kind 77 under the same name, but with size 7 in place of 4, alpha left at its
    // default and the tilts half a turn apart. Both slots go from a negative value at index 0 to a
    // positive one at index 1.
    v.push_back({.kind = 91,
                 .name = "band",
                 .textures = {kWall},
                 .duration = 120,
                 .size = 7,
                 .slots = {{.height = 1.5f, .tilt = 0, .radius = 5, .pointHeights = {{0, -6}, {1, 5}}},
                           {.height = 1, .tilt = 180, .radius = 4, .pointHeights = {{0, -10}, {1, 3}}}}});
    // The one preset here that sets offsetAtPrimitive. It stands after the slots because it
    // belongs to the preset as a whole and designators must keep the order of declaration. The
    // second slot also sets param to 99, which the first leaves at its default.
    v.push_back({.kind = 121,
                 .name = "spikes",
                 .textures = {kWall},
                 .duration = 200,
                 .slots = {{.height = 10, .tilt = 70, .radius = 6},
                           {.param = 99, .height = 7, .startAngle = 45, .tilt = 80, .radius = 4}},
                 .offsetAtPrimitive = true});
    // Square columns and flowing pillars.
    v.push_back({.kind = 103,
                 .name = "column",
                 .textures = {kWall},
                 .duration = 300,
                 .slots = {{.alpha = 120,
                            .height = 6,
                            .radius = 0.5f,
                            .pointFlags = {{0, 6}, {4, 0}, {5, 10}},
                            .pointHeights = {{0, 22}, {1, 3}}},
                           {.alpha = 120,
                            .height = 4,
                            .startAngle = 20,
                            .radius = 0.3f,
                            .pointFlags = {{0, 5}, {4, 11}, {5, 10}},
                            .pointHeights = {{0, 18}, {1, 3}}}}});
    // Lists three textures, where the other presets apart from the sign have one. The heights grow
    // by 8 for each index, from 8 at index 1 to 40 at index 5, and index 0 is left unset. The
    // second slot repeats these heights with a lower alpha and adds flags at indices 0 and 1, so
    // the two layers differ by flags and alpha and not by shape.
    v.push_back(
        {.kind = 79,
         .name = "water",
         .textures = {"effect\\prim_water0.bmp", "effect\\prim_water1.bmp", "effect\\prim_water2.bmp"},
         .duration = 300,
         .slots = {{.alpha = 200,
                    .height = 10,
                    .radius = 6,
                    .pointFlags = {{2, 20}},
                    .pointHeights = {{1, 8}, {2, 16}, {3, 24}, {4, 32}, {5, 40}}},
                   {.alpha = 160,
                    .height = 10,
                    .radius = 6,
                    .pointFlags = {{0, 1}, {1, 1}, {2, 20}},
                    .pointHeights = {{1, 8}, {2, 16}, {3, 24}, {4, 32}, {5, 40}}}}});
    // Ground squares.
    v.push_back({.kind = 26,
                 .name = "glyph",
                 .textures = {kSpot},
                 .duration = 300,
                 .size = 100,
                 .slots = {{.alpha = 180, .tilt = 90, .radius = 12, .pointHeights = {{0, -0.5f}}}}});
    // Two layers with different radii, 10 and 7, and half a turn between their tilts. Their values
    // at index 0 are -0.5 and -0.6, so the layers do not share one level; kinds 39, 88 and 161 use
    // the same pair of values.
    v.push_back({.kind = 28,
                 .name = "glow",
                 .textures = {kSpot},
                 .duration = 300,
                 .size = 5,
                 .slots = {{.alpha = 200, .tilt = 0, .radius = 10, .pointHeights = {{0, -0.5f}}},
                           {.alpha = 160, .tilt = 180, .radius = 7, .pointHeights = {{0, -0.6f}}}}});
    // Adds a value at index 4 to the pair of layers, 4 for the outer one and 2 for the inner one,
    // and leaves tilt at its default.
    v.push_back({.kind = 39,
                 .name = "circle",
                 .textures = {kSpot},
                 .duration = 300,
                 .size = 4,
                 .slots = {{.alpha = 200, .radius = 10, .pointHeights = {{0, -0.5f}, {4, 4}}},
                           {.alpha = 160, .radius = 6, .pointHeights = {{0, -0.6f}, {4, 2}}}}});
    // Uses radius 10 like the first slot of kind 39, yet size 111 where that has 4, so size cannot
    // be worked out from the radius and has to be given for each preset.
    v.push_back({.kind = 67,
                 .name = "fade",
                 .textures = {kSpot},
                 .duration = 300,
                 .size = 111,
                 .slots = {{.alpha = 250, .startAngle = 20, .radius = 10, .pointHeights = {{0, -0.5f}}}}});
    // The second slot sets tick to -20, the one place here where tick is given, so that member has
    // to stay a signed type. The layers otherwise share radius 2 and differ by 45 degrees in
    // startAngle and by 0.1 at index 0.
    v.push_back({.kind = 88,
                 .name = "grow",
                 .textures = {kSpot},
                 .duration = 120,
                 .size = 113,
                 .slots = {{.radius = 2, .pointHeights = {{0, -0.5f}}},
                           {.tick = -20, .startAngle = 45, .radius = 2, .pointHeights = {{0, -0.6f}}}}});
    // The second slot is turned both ways, 45 degrees in startAngle and 180 in tilt, and is
    // smaller and fainter than the first, with radius 6 against 9 and alpha 160 against 220.
    v.push_back(
        {.kind = 161,
         .name = "end",
         .textures = {kSpot},
         .duration = 200,
         .size = 112,
         .slots = {
             {.alpha = 220, .radius = 9, .pointHeights = {{0, -0.5f}}},
             {.alpha = 160, .startAngle = 45, .tilt = 180, .radius = 6, .pointHeights = {{0, -0.6f}}}}});
    // Ground bands.
    v.push_back({.kind = 55,
                 .name = "band",
                 .textures = {kWall},
                 .duration = 200,
                 .slots = {{.height = 3, .tilt = 0, .radius = 15, .pointHeights = {{0, 8}}},
                           {.height = 3, .tilt = 180, .radius = 15, .pointHeights = {{0, 8}}}}});
    // Three slots at the largest radius used here, 100, with uneven tilts of 0, 90 and 200. Index
    // 1 is left out in the first slot and is 60 and 120 in the others, so the first one covers the
    // default. The flags at index 0 follow the same pattern: unset, then 11, then 30.
    v.push_back({.kind = 56,
                 .name = "slide",
                 .textures = {kWall},
                 .duration = 300,
                 .slots = {{.height = 2, .tilt = 0, .radius = 100, .pointHeights = {{0, 6}, {2, 20}, {3, 2}}},
                           {.height = 2,
                            .tilt = 90,
                            .radius = 100,
                            .pointFlags = {{0, 11}},
                            .pointHeights = {{0, -6}, {1, 60}, {2, 15}, {3, 1}}},
                           {.height = 2,
                            .tilt = 200,
                            .radius = 100,
                            .pointFlags = {{0, 30}},
                            .pointHeights = {{0, 0}, {1, 120}, {2, 25}, {3, 1.5f}}}}});
    // Prisms and funnels.
    v.push_back({.kind = 66,
                 .name = "prism",
                 .textures = {kWall},
                 .duration = 300,
                 .slots = {{.height = 4, .pointFlags = {{0, 12}}, .extra = {{4, -30}}, .placed = 10},
                           {.height = 3,
                            .startAngle = 36,
                            .pointFlags = {{0, 13}},
                            .extra = {{4, -30}},
                            .pointHeights = {{0, 3}},
                            .placed = 10}}});
    // A single-slot relative of kind 66, with the same placed value of 10 and a negative value at
    // index 4 of extra, here -25 instead of -30.
    v.push_back({.kind = 129,
                 .name = "funnel",
                 .textures = {kWall},
                 .duration = 300,
                 .slots = {{.height = 2,
                            .pointFlags = {{0, 11}},
                            .extra = {{4, -25}},
                            .pointHeights = {{0, 2}},
                            .placed = 10}}});
    // Radial bursts.
    v.push_back(
        {.kind = 75,
         .name = "blades",
         .textures = {kWall},
         .duration = 30,
         .slots = {{.alpha = 60, .height = 1, .startAngle = 0, .radius = 2, .pointHeights = {{0, 1}}},
                   {.alpha = 60, .height = 1, .startAngle = 90, .radius = 2, .pointHeights = {{0, 1}}},
                   {.alpha = 60, .height = 1, .startAngle = 180, .radius = 2, .pointHeights = {{0, 1}}},
                   {.alpha = 60,
                    .height = 1,
                    .startAngle = 270,
                    .radius = 2,
                    .pointFlags = {{0, 1}},
                    .pointHeights = {{0, 1}}}}});
    // The tilts divide the circle into thirds, and each slot has its own arc: 330, 315 and 340.
    // The flag at index 0 is unset, 1 and 2 in turn, so each slot exercises a different flag value
    // with nearly the same heights.
    v.push_back({.kind = 43,
                 .name = "fling",
                 .textures = {kSpot},
                 .duration = 60,
                 .slots = {{.arc = 330, .tilt = 0, .pointHeights = {{0, 0.6f}, {1, 2}}, .placed = 1},
                           {.arc = 315,
                            .tilt = 120,
                            .pointFlags = {{0, 1}},
                            .pointHeights = {{0, 0.5f}, {1, 2}},
                            .placed = 1},
                           {.arc = 340,
                            .tilt = 240,
                            .pointFlags = {{0, 2}},
                            .pointHeights = {{0, 0.7f}, {1, 2}},
                            .placed = 1}}});
    // Both slots have the same arc and heights and face opposite ways, so the flags make the real
    // difference: the first sets only index 1, to 1, and the second sets index 0 to 1 and index 1
    // to 255. The flag type must therefore be able to hold 255.
    v.push_back(
        {.kind = 44,
         .name = "plates",
         .textures = {kWall},
         .duration = 60,
         .slots = {{.arc = 20, .tilt = 0, .pointFlags = {{1, 1}}, .pointHeights = {{0, 0.4f}, {1, 5}}},
                   {.arc = 20,
                    .tilt = 180,
                    .pointFlags = {{0, 1}, {1, 255}},
                    .pointHeights = {{0, 0.4f}, {1, 5}}}}});
    // startAngle moves in thirds of a turn, while arc goes from its default to 90 and 180. Indices
    // 0 to 2 of pointHeights carry values up to 255 in a different pattern for each slot: falling,
    // rising, and high at both ends. Index 3 is 8 in all three. Other presets put fractions such
    // as -0.5 in the same list, so its value type has to hold both ranges.
    v.push_back({.kind = 81,
                 .name = "rays",
                 .textures = {kSpot},
                 .duration = 300,
                 .slots = {{.alpha = 200,
                            .height = 4,
                            .startAngle = 0,
                            .tilt = 300,
                            .radius = 5,
                            .pointHeights = {{0, 255}, {1, 220}, {2, 120}, {3, 8}}},
                           {.alpha = 200,
                            .arc = 90,
                            .height = 5,
                            .startAngle = 120,
                            .tilt = 320,
                            .radius = 5,
                            .pointHeights = {{0, 120}, {1, 200}, {2, 255}, {3, 8}}},
                           {.alpha = 200,
                            .arc = 180,
                            .height = 3,
                            .startAngle = 240,
                            .tilt = 280,
                            .radius = 5,
                            .pointHeights = {{0, 255}, {1, 120}, {2, 255}, {3, 8}}}}});
    // Upright squares, walls and boxes.
    v.push_back(
        {.kind = 132,
         .name = "squares",
         .textures = {kSpot},
         .duration = 400,
         .slots = {
             {.alpha = 200, .arc = 0, .height = 10, .pointHeights = {{3, 0}, {4, 6}}},
             {.alpha = 120, .arc = 90, .height = 14, .startAngle = 45, .pointHeights = {{3, 2}, {4, 8}}},
             {.alpha = 200,
              .arc = 180,
              .height = 12,
              .startAngle = 90,
              .pointHeights = {{3, 3}, {4, 5}, {5, 3}}}}});
    v.push_back({.kind = 98,
                 .name = "diamond",
                 .textures = {kSpot},
                 .duration = 120,
                 .slots = {{.tilt = 30, .radius = 4, .extra = {{1, -8}}, .placed = 1}}});
    // The two slots agree at indices 0 and 6 of extra, -10 and 10, and have opposite signs at
    // indices 2 and 8, 5 against -5, so they mirror each other in that pair. A change to one slot
    // needs the matching change in the other to keep the mirror.
    v.push_back(
        {.kind = 48,
         .name = "wall",
         .textures = {kWall},
         .duration = 300,
         .slots = {
             {.alpha = 160, .extra = {{0, -10}, {2, 5}, {6, 10}, {8, 5}}},
             {.alpha = 160, .extra = {{0, -10}, {2, -5}, {6, 10}, {8, -5}}, .pointHeights = {{0, 1}}}}});
    v.push_back({.kind = 37,
                 .name = "box",
                 .textures = {kWall},
                 .duration = 200,
                 .slots = {{.height = 10, .startAngle = 20, .pointHeights = {{0, 6}, {1, 4}}}}});
    // Each slot sets a different mix of indices in extra: 0 and 1, then 0, 1 and 2, then 1 and 2.
    // The last one writes index 2 before index 1, which is fine because each pair names its own
    // index. The values at index 1 are all negative, while those at 0 and 2 take either sign.
    v.push_back({.kind = 78,
                 .name = "tumble",
                 .textures = {kSpot},
                 .duration = 400,
                 .slots = {{.height = 2,
                            .radius = 1.5f,
                            .extra = {{0, -6}, {1, -60}},
                            .pointHeights = {{0, 255}, {1, 200}, {2, 80}}},
                           {.height = 2,
                            .startAngle = 45,
                            .radius = 1.2f,
                            .extra = {{0, 6}, {1, -80}, {2, 4}},
                            .pointHeights = {{0, 120}, {1, 200}, {2, 255}}},
                           {.height = 1.5f,
                            .tilt = 45,
                            .radius = 1,
                            .extra = {{2, -6}, {1, -40}},
                            .pointHeights = {{0, 255}, {1, 120}, {2, 255}}}}});
    // Light walls.
    v.push_back(
        {.kind = 90,
         .name = "fence",
         .textures = {kWall},
         .duration = 600,
         .slots = {{.alpha = 150, .param = 20000, .height = 12, .pointHeights = {{0, 10}, {1, 10}}},
                   {.alpha = 120, .param = 20000, .height = 8, .pointHeights = {{0, 10}, {1, 10}, {4, 12}}},
                   {.alpha = 220,
                    .param = 20000,
                    .height = 12,
                    .radius = 0,
                    .pointHeights = {{0, 10}, {1, 10}, {3, 8}}},
                   {.alpha = 220,
                    .param = 20000,
                    .height = 12,
                    .radius = 40,
                    .pointHeights = {{0, 10}, {1, 10}, {3, 8}}}}});
    // The slots stand 45 degrees apart, at 30 and 75, and share param 400. The second is taller,
    // 14 against 10, and alone sets index 4, to 55, so the first shows the default there.
    v.push_back({.kind = 64,
                 .name = "walls",
                 .textures = {kWall},
                 .duration = 500,
                 .slots = {{.alpha = 200,
                            .param = 400,
                            .height = 10,
                            .startAngle = 30,
                            .pointHeights = {{0, 8}, {1, 5}, {3, 2.0f}}},
                           {.alpha = 200,
                            .param = 400,
                            .height = 14,
                            .startAngle = 75,
                            .pointHeights = {{0, 11}, {1, 11}, {3, 4.0f}, {4, 55}}}}});
    // Feather fans on the player.
    v.push_back({.kind = 76,
                 .name = "fans",
                 .textures = {kFeather},
                 .duration = 400,
                 .slots = {{.alpha = 220, .height = 9, .radius = 1.5f},
                           {.alpha = 220, .param = 130, .height = 9, .radius = 1.5f}}});
    // Road and sign.
    v.push_back(
        {.kind = 166,
         .name = "road",
         .textures = {kWall},
         .duration = 400,
         .slots = {{.alpha = 220, .tilt = 0, .radius = 5, .pointHeights = {{0, -0.5f}, {2, 0.02f}}}}});
    // The texture list is built by the call while this entry is being made, so each run of the
    // function creates the names afresh. Their order in the vector is the frame order, and all of
    // them belong to this one preset with its single slot.
    v.push_back({.kind = 142,
                 .name = "sign",
                 .textures = SignFrames(),
                 .duration = 400,
                 .slots = {{.alpha = 255, .startAngle = 0, .radius = 8}}});
}

} // namespace detail

} // namespace prim_presets
