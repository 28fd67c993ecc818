#pragma once
/// The one source of random numbers of the game: rand()'s range (0 to 32767), seeded by tests
/// so that shakes, emitters and choices repeat exactly.
#include <cstdint>

namespace plat {

/// The next number, 0 to 32767.
int Random();
/// Restarts the sequence from a seed (1 at start).
void SeedRandom(uint32_t seed);

} // namespace plat
