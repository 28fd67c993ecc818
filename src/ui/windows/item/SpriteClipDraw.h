#pragma once
/// Draws one image of a sprite's motion layer into a window's bitmap, as the picture windows and
/// the slot machine do: indexed images through the renderer's sprite-texture cache with the
/// sprite's palette, true-colour images through their own texture.
#include <cstdint>

struct CSprClip;
class CSprImage;
class CSprRes;
class UIWindow;

/// Draws `image` with its top-left corner at (x, y), nothing outside (0, 0, clipW, clipH) of the
/// window, in the layer's colour and mirror flag; an indexed image takes `palette` (null: the
/// sprite's own). Nothing without a bitmap, a renderer or a texture.
void DrawSprClip(UIWindow& window, const CSprRes& sprite, const CSprImage& image, const CSprClip& clip, int x,
                 int y, int clipW, int clipH, const uint32_t* palette = nullptr);
