/*
 * Looks up the texture behind one layer of a sprite motion and draws it into a window's bitmap,
 * passing tint, mirroring and clipping on in a single draw call.
 */
#include "ui/windows/item/SpriteClipDraw.h"

#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "res/ActRes.h"
#include "res/SprRes.h"
#include "ui/UIWindow.h"

SClipTexture FindClipTexture(const CSprImage* image, int clipType, const uint32_t* palette) {
    SClipTexture out;
    if (!image)
        return out;
    float uv[4] = {0, 0, 0, 0};
    if (clipType == 0) {
        if (!g_renderer)
            return out;
        // Both cache calls also fill uv, fractions of the texture size that become texels below:
        // 0.25 on a texture 256 wide gives srcX 64.
        out.tex = g_renderer->FindSprTexture(image, palette, uv);
        if (!out.tex)
            out.tex = g_renderer->AddSprTexture(image, palette, uv);
    } else {
        // uv stays zero on this path, so the image starts at the texture's own corner.
        out.tex = image->m_tex;
    }
    if (out.tex) {
        out.srcX = static_cast<int>(uv[0] * static_cast<float>(out.tex->m_w));
        out.srcY = static_cast<int>(uv[1] * static_cast<float>(out.tex->m_h));
    }
    return out;
}

uint32_t ClipTint(const CSprClip& clip) {
    return static_cast<uint32_t>(clip.a) << 24 | static_cast<uint32_t>(clip.r) << 16 |
           static_cast<uint32_t>(clip.g) << 8 | clip.b;
}

void DrawSprClip(UIWindow& window, const CSprRes& sprite, const CSprImage& image, const CSprClip& clip, int x,
                 int y, int clipW, int clipH, const uint32_t* palette) {
    if (!window.m_dc)
        return;
    const SClipTexture t = FindClipTexture(&image, clip.clipType, palette ? palette : sprite.m_pal);
    if (!t.tex)
        return;
    // A half flag of 0 passes 1.0 and a flag of 1 passes 2.0.
    window.m_dc->DrawTextureTinted(
        0, 0, clipW, clipH, t.tex, image.m_width, image.m_height, static_cast<float>(image.m_isHalfW + 1),
        static_cast<float>(image.m_isHalfH + 1), ClipTint(clip), (clip.flags & 1) != 0, x, y, t.srcX, t.srcY);
}
