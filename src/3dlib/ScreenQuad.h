#pragma once
/// Flat screen-aligned shapes drawn through the renderer's overlay list: filled and textured
/// rectangles, four-corner quads and thick lines.
#include <cstdint>

class CTexture;

void DrawColorRect(int x, int y, int w, int h, uint32_t colour);
void DrawTextureRect(int x, int y, int w, int h, uint32_t colour, CTexture* texture);
void DrawTextureRectF(float x, float y, float w, float h, uint32_t colour, CTexture* texture);
void DrawQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
              CTexture* texture, uint32_t colour);
void DrawThickLine(float x0, float y0, float x1, float y1, int halfWidth, CTexture* texture, uint32_t colour);
