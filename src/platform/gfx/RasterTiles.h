#pragma once
/// The software device draws a queued frame by screen tiles, each drawn whole by one thread.

namespace plat::gfx {

/// The size of the tiles in pixels (0, 0: the device's own choice). Any size gives the same
/// pixels: tests take odd ones, so that tiles cut spans and triangles anywhere.
void SetRasterTileForTests(int width, int height);

} // namespace plat::gfx
