#include "ui/windows/item/SpriteClipDraw.h"

#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "res/ActRes.h"
#include "res/SprRes.h"
#include "ui/UIWindow.h"

void DrawSprClip(UIWindow& window, const CSprRes& sprite, const CSprImage& image, const CSprClip& clip, int x,
                 int y, int clipW, int clipH, const uint32_t* palette) {
    if (!palette)
        palette = sprite.m_pal;
    if (!window.m_dc)
        return;
    CTexture* tex = nullptr;
    float uv[4] = {0, 0, 0, 0};
    if (clip.clipType == 0) {
        if (!g_renderer)
            return;
        tex = g_renderer->FindSprTexture(&image, palette, uv);
        if (!tex)
            tex = g_renderer->AddSprTexture(&image, palette, uv);
    } else {
        tex = image.m_tex;
    }
    if (!tex)
        return;
    const uint32_t colour = static_cast<uint32_t>(clip.a) << 24 | static_cast<uint32_t>(clip.r) << 16 |
                            static_cast<uint32_t>(clip.g) << 8 | clip.b;
    const int srcX = static_cast<int>(uv[0] * static_cast<float>(tex->m_w));
    const int srcY = static_cast<int>(uv[1] * static_cast<float>(tex->m_h));
    window.m_dc->DrawTextureTinted(
        0, 0, clipW, clipH, tex, image.m_width, image.m_height, static_cast<float>(image.m_isHalfW + 1),
        static_cast<float>(image.m_isHalfH + 1), colour, (clip.flags & 1) != 0, x, y, srcX, srcY);
}
