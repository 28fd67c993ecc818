#pragma once
/// Flat screen-aligned shapes drawn through the renderer's overlay list: filled and textured
/// rectangles, four-corner quads and thick lines.
#include <cstdint>

class CTexture;
struct RPQuad;

/// Fills a quad record's four corners in strip order (0 top-left, 1 top-right, 2 bottom-left,
/// 3 bottom-right); the specular colour is left as the record had it.
void FillScreenQuad(RPQuad* rp, const float xs[4], const float ys[4], float z, float rhw, const float us[4],
                    const float vs[4], uint32_t colour);

/// Overlay quads whose blend would give their texels as they are (opaque or fully transparent
/// texels shown one to one at full colour) are drawn as copies of them, without reading the
/// target. Off: every one is blended; the pictures are the same.
extern bool g_copyOpaqueScreenQuads;
/// Overlay quads the last frame drew as copies.
extern int g_copiedScreenQuads;

void DrawColorRect(int x, int y, int w, int h, uint32_t colour);
void DrawTextureRect(int x, int y, int w, int h, uint32_t colour, CTexture* texture);
void DrawTextureRectF(float x, float y, float w, float h, uint32_t colour, CTexture* texture);
void DrawQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
              CTexture* texture, uint32_t colour);
void DrawThickLine(float x0, float y0, float x1, float y1, int halfWidth, CTexture* texture, uint32_t colour);
