// Graffiti: the letters of a text copied from a font image into a canvas texture that the
// ground draws over 18 × 18 cells, turned by the angle the player faced.
#include "actor/Skill.h"

#include "3dlib/Texture.h"
#include "actor/GameActorInternal.h"
#include "mode/game/GameMode.h"
#include "world/Ground.h"
#include "world/World.h"

#include <cmath>
#include <cstring>

using namespace actor_detail;

namespace {

constexpr int kCanvasSize = 384;
constexpr int kLineLimit = 352;
constexpr int kLineHeight = 36;
constexpr int kCell = 32;

/// The font cell and width of a character; cell −1 for no glyph.
void Glyph(unsigned char ch, int* cell, int* width) {
    *width = kCell;
    if (ch >= 'a' && ch <= 'z')
        *cell = ch - 71;
    else if (ch >= 'A' && ch <= 'Z')
        *cell = ch - 65;
    else if (ch >= '0' && ch <= '9')
        *cell = ch + 6;
    else {
        *width = 16;
        *cell = ch == '?' ? 53 : ch == '!' ? 54 : -1;
    }
}

} // namespace

std::vector<GraffitiGlyph> CGraffiSkill::LayOut(const char* text, int* penX, int* penY) {
    std::vector<GraffitiGlyph> glyphs;
    const int len = static_cast<int>(std::strlen(text));
    int x = 0;
    int y = (144 - len) / 24 * kLineHeight;
    // A space keeps the advance of the character before it; a leading space has none before it
    // and takes the narrow advance.
    int lastWidth = 16;
    for (int i = 0; i < len; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == ' ') {
            int word = 0;
            for (int j = i + 1; j < len && text[j] != ' '; ++j)
                word += kCell;
            if (x + word >= kLineLimit) {
                y += kLineHeight;
                x = 0;
            }
            x += lastWidth;
            continue;
        }
        int cell = -1, w = 0;
        Glyph(ch, &cell, &w);
        if (x + w >= kLineLimit) {
            y += kLineHeight;
            x = 0;
        }
        glyphs.push_back({cell, x, y, w});
        x += w;
        lastWidth = w;
    }
    *penX = x;
    *penY = y;
    return glyphs;
}

CGraffiSkill::~CGraffiSkill() { ReleaseCanvas(); }

void CGraffiSkill::ReleaseCanvas() {
    // The canvas comes from CreateTexture: it has no name and no place in the texture table, so
    // it is this painting's to free (the table's DestroyTexture would leave it alone).
    delete m_canvas;
    m_canvas = nullptr;
}

void CGraffiSkill::SetText() {
    m_font = g_texMgr.GetTexture("effect\\alpabet.bmp", false);
    ReleaseCanvas();
    m_canvas = g_texMgr.CreateTexture(kCanvasSize, kCanvasSize, TF_A8R8G8B8);
    const std::vector<GraffitiGlyph> glyphs = LayOut(m_text, &m_penX, &m_penY);
    if (m_canvas && m_font)
        for (const GraffitiGlyph& g : glyphs)
            if (g.cell >= 0)
                m_canvas->CopyRect(*m_font, g.x, g.y, g.width, kCell, g.cell % 8 * kCell, g.cell / 8 * kCell,
                                   kCell, kCell);
    if (const CGameActor* player = WorldPlayer())
        m_angle = player->m_rotation;
}

void CGraffiSkill::SendGraffitiMsg(int /*x*/, int message, intptr_t p1, intptr_t p2, intptr_t p3) {
    switch (message) {
    case 22:
        m_skillId = static_cast<int32_t>(p1);
        return;
    case 115:
        return;
    case 117: {
        // The text comes from the server: at most 255 bytes fit.
        const char* text = reinterpret_cast<const char*>(p1);
        std::memset(m_text, 0, sizeof m_text);
        if (text)
            std::strncpy(m_text, text, sizeof m_text - 1);
        m_cellX = static_cast<int32_t>(p2);
        m_cellY = static_cast<int32_t>(p3);
        SetText();
        return;
    }
    default:
        CGameActor::SendMsg(nullptr, message, p1, p2, p3, 0);
        return;
    }
}

void CGraffiSkill::Render(const CMatrix& view) {
    CWorld* world = World();
    if (!world || !world->m_ground || !m_canvas)
        return;
    const float theta = m_angle / 180.0f * 3.141592f;
    const float s = std::sin(theta), c = std::cos(theta);
    const auto u = [s, c](float x, float y) { return 1.0f - (x * c + y * s + 9.0f) / 18.0f; };
    const auto v = [s, c](float x, float y) { return (y * c - x * s + 9.0f) / 18.0f; };
    for (int k = 0; k < 18; ++k)
        for (int i = 0; i < 18; ++i) {
            const float x0 = static_cast<float>(i - 9), y0 = static_cast<float>(k - 9);
            const float corners[4][2] = {{x0, y0}, {x0 + 1, y0}, {x0, y0 + 1}, {x0 + 1, y0 + 1}};
            float uv[8];
            for (int n = 0; n < 4; ++n) {
                uv[2 * n] = u(corners[n][0], corners[n][1]);
                uv[2 * n + 1] = v(corners[n][0], corners[n][1]);
            }
            world->m_ground->DrawCellTexture(view, m_cellX + i - 9, m_cellY + k - 9, 0xFFFFFFFFu, m_canvas,
                                             uv);
        }
}
