#pragma once
/// Draws one image of a sprite's motion layer into a window's bitmap, as the picture windows and
/// the slot machine do: indexed images through the renderer's sprite-texture cache with the
/// sprite's palette, true-colour images through their own texture.
#include <cstdint>

struct CSprClip;
class CSprImage;
class CSprRes;
class CTexture;
class UIWindow;

/// A clip image's texture and the image's corner in it, in texels.
struct SClipTexture {
    CTexture* tex = nullptr;
    int srcX = 0, srcY = 0;
};
/// An indexed image (clip type 0) comes from the renderer's sprite-texture cache with `palette`,
/// made on a miss (none without a renderer); a true-colour image brings its own texture. `tex` is
/// null when there is none.
SClipTexture FindClipTexture(const CSprImage* image, int clipType, const uint32_t* palette);
/// A layer's colour as 0xAARRGGBB.
uint32_t ClipTint(const CSprClip& clip);

/// Draws `image` with its top-left corner at (x, y), nothing outside (0, 0, clipW, clipH) of the
/// window, in the layer's colour and mirror flag; an indexed image takes `palette` (null: the
/// sprite's own). Nothing without a bitmap, a renderer or a texture.
void DrawSprClip(UIWindow& window, const CSprRes& sprite, const CSprImage& image, const CSprClip& clip, int x,
                 int y, int clipW, int clipH, const uint32_t* palette = nullptr);
