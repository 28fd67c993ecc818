/*
 * Builds and animates a funnel of ribbons over pulsing flat rings, and a separate set of upright
 * flashes. Init makes the quads and picks their colours by m_effectId; Process moves them to
 * m_pos, steps the values kept in each particle and turns them into a local matrix; Render draws
 * the result. The ribbon corners are joined once, in Init, so the later motion of a ribbon comes
 * from its points' matrices alone. The colour and blend setters walk the vectors, so they reach
 * just the parts that exist when they are called.
 */
#include "effect/classes/VortexEffects.h"

#include "effect/classes/ClassCommon.h"

#include <algorithm>
#include <cstdio>

using namespace fx;

namespace {
struct Rgb {
    int16_t r, g, b;
};

/// The ribbon colour of a vortex id; none for an id outside the three.
const Rgb* RibbonColour(int32_t id) {
    // Static storage keeps the returned pointer valid after the call; a null result makes
    // AddRibbons leave the quad's own colour alone.
    static constexpr struct {
        int32_t id;
        Rgb c;
    } kRows[] = {{978, {100, 100, 255}}, {1022, {255, 255, 100}}, {1226, {255, 155, 155}}};
    for (const auto& row : kRows)
        if (row.id == id)
            return &row.c;
    return nullptr;
}

/// A shock ring's colour: blue, yellow or red, lighter for the small ring (h, g) than the wide one.
bool RingColour(int32_t id, bool shock, Rgb* out) {
    // Fills the channels that are not at 255: id 978 gives (105, 105, 255) with shock and (35, 35,
    // 255) without.
    const int16_t h = shock ? 105 : 35, g = shock ? 155 : 55;
    switch (id) {
    case 978: *out = {h, h, 255}; return true;
    case 1022: *out = {255, 255, h}; return true;
    case 1226: *out = {255, g, g}; return true;
    default: return false;
    }
}

/// A flash's colour by id and row.
bool FlashColour(int32_t id, int row, Rgb* out) {
    static constexpr int16_t kShade[] = {105, 5, 55, 155};
    // The clamp keeps an odd row inside the table. For id 979, row 1 gives the deepest blue (5, 5,
    // 255) and row 3 the palest (155, 155, 255).
    const int16_t s = kShade[std::clamp(row, 0, 3)];
    switch (id) {
    case 979: *out = {s, s, 255}; return true;
    case 1023: *out = {255, 255, s}; return true;
    case 1227: *out = {255, s, s}; return true;
    default: return false;
    }
}

/// The width of ribbon point i of radius R: wider in the middle of the band.
float RibbonWidth(int i, float radius) { return Sin(9 * i) * radius * 0.15f + radius; }

std::string BubbleTexture(int picture) {
    // Room for any int: the longest takes 11 characters, which makes 30 with the fixed text, plus
    // the terminator.
    char name[32];
    std::snprintf(name, sizeof name, "effect\\W_bubble%02d.tga", picture);
    return name;
}

void Reblend(std::vector<CParticle*>& parts, int32_t value) {
    for (CParticle* p : parts)
        p->m_destBlend = value;
}
} // namespace

// ---------------------------------------------------------------- CLevel150Effect

void CLevel150Effect::Init() {
    // Two funnels lie over each other. Their ribbons start at alpha 180, 135, 90, 45 here and 160,
    // 115, 70, 25 in the second call.
    AddRibbons(45);
    AddRibbons(25);
    AddRings(true);
    AddRings(false);
}

void CLevel150Effect::AddRibbons(int alpha) {
    const Rgb* colour = RibbonColour(m_effectId);
    for (int r = 0; r < 4; ++r) {
        const int phase = 180 + 90 * r;
        for (int i = 0; i <= 21; ++i) {
            CParticle* p = NewQuad(m_pos, 5, m_effectId, i, r, 4);
            // A quad that could not be made is skipped before Join, so the next point joins to the
            // last edge that was built.
            if (!p)
                continue;
            p->SetTexture(BubbleTexture(i + 1));
            p->m_alpha = alpha + 135 - 45 * r;
            if (colour)
                p->SetColor(colour->r, colour->g, colour->b);
            // The four ribbons start at 180, 270, 0 and 90 degrees.
            p->m_angle = static_cast<float>(phase % 360);
            p->SetWorkInt(vortex_slot::kSpan, 360);
            p->m_speed = static_cast<float>(30 - r);
            p->m_size = 3.5f;
            p->SetWorkInt(vortex_slot::kTilt, 80);
            p->m_age = 0;
            m_band.Join(p, i,
                        RingEdge(BandAngle(p->WorkInt(vortex_slot::kSpan), i, p->m_angle), p->m_size,
                                 p->WorkInt(vortex_slot::kTilt), RibbonWidth(i, p->m_speed), 5.0f));
            m_ribbons.push_back(p);
        }
    }
}

void CLevel150Effect::AddRings(bool shock) {
    Rgb colour{};
    const bool coloured = RingColour(m_effectId, shock, &colour);
    for (int k = 0; k < 2; ++k) {
        CParticle* p = NewQuad(m_pos, 5, m_effectId, k, 0, 1);
        if (!p)
            continue;
        // Half a cycle apart, so one ring of the pair swells while the other shrinks.
        p->SetWorkInt(vortex_slot::kRingPhase, 180 * k);
        p->m_alpha = 200;
        p->m_age = 0;
        p->SetTexture(shock ? "effect\\emp shock.tga" : "effect\\cir0002.tga");
        p->SetWorkFloat(vortex_slot::kBaseSize, shock ? 11.0f : 18.0f);
        if (coloured)
            p->SetColor(colour.r, colour.g, colour.b);
        m_rings.push_back(p);
    }
}

void CLevel150Effect::Process() {
    // Every point steps its own tilt, size and alpha. The points of one ribbon stay together
    // because AddRibbons gives them equal starting values and each gets the same steps.
    for (CParticle* p : m_ribbons) {
        p->m_pos = m_pos;
        int tilt = p->WorkInt(vortex_slot::kTilt) - 1;
        if (tilt < 10) {
            tilt = 10;
            p->m_alpha = 0;
        }
        // Size drives the cycle. From 3.5 the first step already lands on the fading side, so
        // alpha 180 loses 3 a step and ends on step 60. Size then restarts at 2.87, and alpha
        // gains 10 a step while size climbs back to 3.5.
        float s = p->m_size + 0.07f;
        if (s < 3.5f) {
            p->m_alpha += 10;
        } else {
            p->m_alpha -= 3;
            if (p->m_alpha <= 0) {
                s = 2.87f;
                p->m_alpha = 0;
                tilt = 74;
            }
        }
        p->SetWorkInt(vortex_slot::kTilt, tilt);
        p->m_size = s;
        const float radius = p->m_speed;
        // The vertical scale falls with the tilt and is divided by the point's own width: tilt 74,
        // radius 30 at point 10 gives 0.961 * 30 / 34.5, about 0.84.
        p->m_matLocal = ScaleMatrix(s * 0.5f, Sin(tilt) * radius / RibbonWidth(p->m_index, radius), s * 0.5f);
        ++p->m_age;
    }
    for (CParticle* p : m_rings) {
        p->m_pos = m_pos;
        int phase = p->WorkInt(vortex_slot::kRingPhase) + 3;
        if (phase > 359)
            phase -= 360;
        p->SetWorkInt(vortex_slot::kRingPhase, phase);
        const float b = p->WorkFloat(vortex_slot::kBaseSize);
        // Swings a tenth of the base either way: base 11 runs from 8.7 to 10.9, base 18 from 13.6
        // to 17.2, once in 120 steps.
        const float size = b * 0.1f * Sin(phase) + 1 + b * 0.8f;
        CMatrix m = ScaleMatrix(size, size, 1);
        // Lays the upright quad flat; this has to come before the heading is applied.
        m.RotateX(Rad(90));
        // Takes back the draw's camera turn: the rings keep their heading in the world.
        m.RotateY(Rad(static_cast<float>(23 * p->m_index - 160 - static_cast<int>(EffectCameraRotation()))));
        p->m_matLocal = m;
        ++p->m_age;
    }
}

void CLevel150Effect::Render() {
    for (CParticle* p : m_ribbons) {
        const int i = p->m_index;
        // Point 0 only supplies the first edge; it has no earlier point to form a quad with.
        if (i <= 0)
            continue;
        // Pictures 1 to 27 in turn: age 26 shows 27 and age 27 starts again at 1.
        p->SetTexture(BubbleTexture(p->m_age % 27 + 1));
        CParticleDrawInfo info;
        // Each quad ends at the texture edge where the next begins, so one picture runs along the
        // ribbon instead of repeating on every quad.
        info.uLeft = static_cast<float>(i) / static_cast<float>(kRibbonSegments);
        info.uRight = static_cast<float>(i + 1) / static_cast<float>(kRibbonSegments);
        p->Draw(info);
    }
    DrawFullQuads(m_rings);
}

void CLevel150Effect::ReleaseParts() {
    ReleaseAll(m_ribbons);
    ReleaseAll(m_rings);
}

void CLevel150Effect::SetColor(int32_t red, int32_t green, int32_t blue) {
    ColourAll(m_ribbons, red, green, blue);
    ColourAll(m_rings, red, green, blue);
}

void CLevel150Effect::SetEmitterValue(int32_t value) {
    // -1 means keep the blend each part already has.
    if (value == -1)
        return;
    Reblend(m_ribbons, value);
    Reblend(m_rings, value);
}

// ---------------------------------------------------------------- CLevel150SubEffect

void CLevel150SubEffect::Init() {
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 2; ++i) {
            CParticle* p = NewQuad(m_pos, 5, m_effectId, i, j, 1);
            if (!p)
                continue;
            p->SetTexture("effect\\emp shock.tga");
            p->m_angle = static_cast<float>(Rand() % 360);
            p->m_alpha = 200;
            p->SetWorkFloat(vortex_slot::kFlashSize, 10.0f);
            p->SetWorkFloat(vortex_slot::kFlashHeight, 10.0f);
            // Rows start 20 steps apart. Process animates only from age 1, so row 0 first moves on
            // the second call and row 1 on the twenty-second.
            p->m_age = -20 * j;
            Rgb colour{};
            if (FlashColour(m_effectId, j, &colour))
                p->SetColor(colour.r, colour.g, colour.b);
            m_flashes.push_back(p);
        }
}

void CLevel150SubEffect::Process() {
    for (CParticle* p : m_flashes) {
        p->m_pos = m_pos;
        if (p->m_age > 0) {
            // Growth compounds: 10 passes 20 on the 36th step. Alpha then needs 67 steps of 3 to
            // use up 200, by which time the size is near 75, and the flash restarts at 10 with a
            // new heading.
            auto x = static_cast<float>(static_cast<double>(p->WorkFloat(vortex_slot::kFlashSize)) * 1.02);
            if (x > 20) {
                p->m_alpha -= 3;
                if (p->m_alpha <= 0) {
                    p->m_angle = static_cast<float>(Rand() % 360);
                    p->m_alpha = 200;
                    x = 10;
                }
            }
            p->SetWorkFloat(vortex_slot::kFlashSize, x);
            CMatrix m = ScaleMatrix(x * 0.5f, x * 0.5f, 1);
            // Subtracting the camera rotation cancels the turn added by the draw, as for the rings
            // above.
            m.RotateY(Rad(static_cast<float>(static_cast<int>(p->m_angle) - static_cast<int>(EffectCameraRotation()))));
            m.Translate({0, -p->WorkFloat(vortex_slot::kFlashHeight), 0});
            p->m_matLocal = m;
        }
        ++p->m_age;
    }
}

void CLevel150SubEffect::Render() {
    // A flash still waiting shows as the plain small quad at the owner's feet.
    DrawFullQuads(m_flashes);
}

void CLevel150SubEffect::ReleaseParts() { ReleaseAll(m_flashes); }

void CLevel150SubEffect::SetColor(int32_t red, int32_t green, int32_t blue) {
    ColourAll(m_flashes, red, green, blue);
}

void CLevel150SubEffect::SetEmitterValue(int32_t value) {
    if (value != -1)
        Reblend(m_flashes, value);
}
