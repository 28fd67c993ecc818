/*
 * Moves item pictures from an owner towards a target, or round the owner, one quad at a time. Init
 * decides how many groups to make, SetUp fills each quad from a row chosen by effect id, and Aim
 * turns the two positions into a direction, a distance and a flight length in frames. On each tick
 * the quads are stepped in list order while the effect's carried fields pass position, angle and
 * alpha along. That order matters, because a copy takes its state from the quad stepped just
 * before it. Stepping also builds the matrix that the render pass draws with.
 */
#include "effect/classes/ThrowItemEffects.h"

#include "actor/GameActor.h"
#include "effect/classes/ClassCommon.h"
#include "effect/classes/Ribbon.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <cmath>

using namespace fx;

namespace {
/// A set-up row of a thrown item.
struct ThrowRow {
    const char* texture; ///< UTF-8; none: the particle keeps no texture
    int32_t duration;
    float arcHeight;
    float size; ///< 0: the pool's
    int16_t colour[3]; ///< -1: unchanged
    float spin;
    float speed; ///< 0: distance / 25
    int32_t destBlend;
    float rise; ///< start height above the source
};

// The row that ThrowRowOf starts from. Speed 0 makes SetUp derive the speed from the distance, and
// the -1 colours are passed on to SetColor as they are.
constexpr ThrowRow kBottle{nullptr, 300, 30, 1.5f, {-1, -1, -1}, 0, 0, 6, 8};

const char* TextureOf(int32_t id) {
    switch (id) {
    case 298: return "유저인터페이스\\item\\빈병.bmp";
    case 299: return "유저인터페이스\\item\\빈포션병.bmp";
    case 541: return "유저인터페이스\\item\\버서크포션.bmp";
    case 914: return "유저인터페이스\\item\\폭탄버섯포자.bmp";
    case 308: return "유저인터페이스\\item\\돌.bmp";
    case 539: return "유저인터페이스\\item\\화염병.bmp";
    case 980: return "유저인터페이스\\item\\염산병.bmp";
    case 600: return "유저인터페이스\\item\\베넘나이프.bmp";
    case 613: return "유저인터페이스\\item\\수리검.bmp";
    case 614: return "유저인터페이스\\item\\쿠나이_독.bmp";
    case 615: return "유저인터페이스\\item\\풍마_열화.bmp";
    case 616: return "effect\\coin_a.bmp";
    // 983 takes the 981 set-up after its own, which replaces the texture: it draws as one 981.
    case 981:
    case 983: return "유저인터페이스\\item\\쿠나이_독.bmp";
    case 982: return "effect\\coin_a.bmp";
    default: return nullptr;
    }
}

// Starts from the bottle row and either changes single fields or replaces the whole row, handing
// r.texture back in so that the looked-up picture survives. Ids such as 299, 541 and 914 fall to
// the default and fly as plain bottles, with their colour chosen later by VariantColour.
ThrowRow ThrowRowOf(int32_t id) {
    ThrowRow r = kBottle;
    r.texture = TextureOf(id);
    switch (id) {
    case 298: r.colour[0] = 135, r.colour[1] = 255, r.colour[2] = 135; break;
    case 308: r = {r.texture, 300, 10, 1.0f, {255, 255, 255}, 0, 2, 6, 8}; break;
    case 539:
    case 980: r = {r.texture, 300, 1, 1.5f, {255, 255, 255}, 0, 0, 6, 8}; break;
    case 600:
    case 613:
    case 614:
    case 615:
    case 616: r = {r.texture, 200, 1, 2, {255, 200, 255}, 330, 3, 6, 8}; break;
    case 981:
    case 983: r = {r.texture, 200, 1, 3, {255, 200, 255}, 330, 1.5f, 6, 8}; break;
    case 982: r = {r.texture, 200, 10, 2.5f, {255, 200, 0}, 330, 2, 6, 8}; break;
    default: break;
    }
    return r;
}

/// The bottle colours of 299, 541 and 914 by variant; false keeps the colour.
bool VariantColour(int variant, int16_t rgb[3]) {
    // Variant 1 reads the first entry. Variants 4 and 6 are both white here; SetUp tells them
    // apart by giving 6 a different destination blend.
    static constexpr int16_t kColours[][3] = {
        {255, 135, 135}, {255, 205, 135}, {255, 255, 135}, {255, 255, 255}, {135, 135, 255}, {255, 255, 255},
    };
    if (variant < 1 || variant > 6)
        return false;
    std::copy_n(kColours[variant - 1], 3, rgb);
    return true;
}

const char* SphereTexture(int32_t kind) {
    switch (kind) {
    case 1: return "effect\\WaterOrb.bmp";
    case 2: return "effect\\StoneOrb.bmp";
    case 3: return "effect\\FireOrb.bmp";
    case 4: return "effect\\LightningOrb.bmp";
    default: return nullptr;
    }
}

/// Whole degrees of any sign into 0..359 for the tables.
int Wrap(int degrees) { return (degrees % 360 + 360) % 360; }

/// Scale, a turn towards the camera's latitude, a spin about the vertical axis, the move to `at`.
CMatrix ItemMatrix(float size, float spin, const vector3d& at) {
    CMatrix m = ScaleMatrix(size, size, 1);
    CMatrix tilt;
    tilt.MakeXRotation(Rad(EffectCameraLatitude()));
    // The product is written into m, so a temporary copy of m serves as the left operand.
    m.Multiply(CMatrix(m), tilt);
    m.RotateY(Rad(spin));
    m.Translate(at);
    return m;
}
} // namespace

// ---------------------------------------------------------------- CThrowItemEffect

void CThrowItemEffect::PlaySound() {
    const char* wave = nullptr;
    switch (m_effectId) {
    case 298: wave = "_heal_effect.wav"; break;
    case 613:
    case 614:
    case 615:
    case 616: wave = "effect\\닌자_던지기.wav"; break;
    case 914: wave = "effect\\G스포어익스플로젼.wav"; break;
    default: return;
    }
    AddSoundCue(0, plat::codepage::K(wave).c_str(), 0, 0);
}

void CThrowItemEffect::Init() {
    // The variant is whatever the launcher stored before Init; the manager's own launch sets it
    // later, so that path always shows variant 1.
    const int variant = m_param == -1 ? 1 : m_param;
    const EffectActor* owner = FindEffectActor(m_ownerId);
    // With the default group size of 4, id 981 makes 8 x 4 = 32 quads and id 982 makes 10 x 4 =
    // 40. Spheres have no copies, so there the group count alone is the number of quads.
    if (m_effectId == 981)
        m_groupCount = 8;
    else if (m_effectId == 982)
        m_groupCount = 10;
    else if (m_effectId == 989 && owner) {
        // The lower bound turns a negative count into no quads at all; the upper one limits what a
        // single throw takes from the pool.
        m_groupCount = std::clamp(owner->m_sphereCount, 0, kMaxThrownSpheres);
        m_groupSize = 1;
    }
    // Without a target these two ids fly towards a made-up point 8 units along negative x, which
    // Aim reads as direction 180. At speed 1.5 the flight is 6 frames, the first whole step count
    // past 8 (6 x 1.5 = 9).
    if ((m_effectId == 981 || m_effectId == 983) && m_targetId == 0)
        m_targetPos = {m_pos.x - 8, m_pos.y, m_pos.z};
    // The group loop is the outer one, so each lead quad stands in the list directly before its
    // own copies. StepParticle relies on this when it hands state on.
    for (int g = 0; g < m_groupCount; ++g)
        for (int i = 0; i < m_groupSize; ++i) {
            CParticle* p = NewQuad(m_pos, 5, m_effectId, i, g, 1);
            if (!p)
                continue;
            SetUp(p, variant);
            m_particles.push_back(p);
        }
}

// Fills one quad and also writes the effect-wide duration, arc height, start frame and flight
// length. Every quad of an effect writes the same values there, so the last write changes nothing.
void CThrowItemEffect::SetUp(CParticle* p, int variant) {
    if (m_effectId == 989) {
        const EffectActor* owner = FindEffectActor(m_ownerId);
        // The owner supplies the sphere kind. Without one the quad keeps the look it came with and
        // the effect gets a short duration of 60.
        if (!owner) {
            m_duration = 60;
            m_arcHeight = 0;
            Aim(p);
            return;
        }
        if (const char* t = SphereTexture(owner->m_sphereKind))
            p->SetTexture(t);
        m_duration = 200;
        m_arcHeight = 0;
        p->m_size = 2;
        p->m_angle = 330;
        // The speed has to be in place before Aim runs, because Aim counts the flight frames with
        // it.
        p->m_speed = 1.5f;
        p->m_destBlend = 2;
        p->m_alpha = 255;
        p->m_offset = {m_pos.x, m_pos.y - 15, m_pos.z};
        Aim(p);
        return;
    }
    const ThrowRow row = ThrowRowOf(m_effectId);
    if (row.texture)
        p->SetTexture(plat::codepage::K(row.texture));
    m_duration = row.duration;
    m_arcHeight = row.arcHeight;
    p->m_size = row.size;
    // A local copy of the colour, since VariantColour overwrites it only for variants 1 to 6 and
    // otherwise leaves the row's own colour standing.
    int16_t colour[3] = {row.colour[0], row.colour[1], row.colour[2]};
    p->m_destBlend = row.destBlend;
    if (m_effectId == 299 || m_effectId == 541 || m_effectId == 914) {
        VariantColour(variant, colour);
        if (variant == 6)
            p->m_destBlend = 2;
    }
    p->SetColor(colour[0], colour[1], colour[2]);
    p->m_angle = row.spin;
    p->m_alpha = 255;
    // Height grows towards negative y, so subtracting the rise lifts the start above the source.
    p->m_offset = {m_pos.x, m_pos.y - row.rise, m_pos.z};
    if (m_effectId == 539)
        m_startFrame = 5;
    else if (m_effectId == 980)
        m_startFrame = 10;
    if (row.speed > 0) {
        p->m_speed = row.speed;
    } else {
        // Aim runs twice on this path: here to store the distance the speed is taken from, and
        // again below to count frames with that speed. A distance of 50 gives speed 2 and 26
        // flight frames, because 25 steps only equal the distance and the test asks for more.
        Aim(p);
        p->m_speed = p->WorkFloat(throw_slot::kDistance) / 25.0f;
    }
    Aim(p);
}

void CThrowItemEffect::Aim(CParticle* p) {
    const float dx = m_targetPos.x - m_pos.x, dz = m_targetPos.z - m_pos.z;
    m_heightDiff = m_targetPos.y - m_pos.y;
    const float distance = std::sqrt(dx * dx + dz * dz);
    // A target at the source has no direction: the throw stays where it is.
    double degrees = 0;
    if (distance > 0) {
        // Rounding can push the ratio slightly past 1, where acos has no result, hence the clamp.
        // The arc cosine covers only 0 to 180, so the sign of dz picks the other half: a throw
        // straight along negative z gives 90 and then 360 - 90 = 270.
        degrees = std::acos(std::clamp(static_cast<double>(dx / distance), -1.0, 1.0)) * 180.0 / 3.141592;
        if (dz < 0)
            degrees = 360.0 - degrees;
    }
    // Spreads the groups of 981 evenly round the circle: with 8 groups each serial adds 45
    // degrees. The sum may pass 360 and is folded back when it is stored.
    if (m_effectId == 981 && m_groupCount > 0)
        degrees += p->m_serial * (360 / m_groupCount);
    const auto low = static_cast<int16_t>(static_cast<int32_t>(degrees));
    p->SetWorkInt(throw_slot::kDirection, low % 360);
    p->SetWorkFloat(throw_slot::kDistance, distance);
    // A target no step below 100 reaches is reached at the last one.
    m_flightFrames = kMaxFlightFrames;
    // The comparison is strict and the distance is not negative, so step 0 cannot match. The
    // flight length is therefore at least 1, and StepParticle can divide by it.
    for (int i = 0; i <= kMaxFlightFrames; ++i)
        if (static_cast<float>(i) * p->m_speed > distance) {
            m_flightFrames = i;
            break;
        }
}

// Advances one quad by a frame. A lead quad turns 45 degrees and continues from its own offset; a
// copy first adopts the carried state and then takes the same step, so in flight it ends one step
// beyond the quad before it.
void CThrowItemEffect::StepParticle(CParticle* p) {
    if (p->m_index == 0) {
        p->m_angle = static_cast<float>(static_cast<int>(p->m_angle + 45) % 360);
    } else {
        // The loss builds up along the chain: a lead at 255 gives copies of 105, 80 and 55.
        m_carriedAlpha -= p->m_index == 1 ? 150 : 25;
        p->m_alpha = m_carriedAlpha;
        p->m_offset = m_carriedPos;
        p->m_angle = m_carriedAngle;
    }
    const float progress = static_cast<float>(m_frame) / static_cast<float>(m_flightFrames);
    float arc = 0;
    // Flight goes on slightly past the target before fading starts. With 26 flight frames, frame
    // 27 still moves and frame 28 is the first to fade; a lead at 255 is gone after 13 frames.
    if (progress > 1.05f) {
        p->m_alpha = std::max(0, p->m_alpha - 20);
    } else {
        const int direction = p->WorkInt(throw_slot::kDirection);
        const float distance = p->WorkFloat(throw_slot::kDistance);
        // Guards the division by distance. Each step takes the same share of the height difference
        // as it does of the distance, so both run out together.
        if (distance > 0) {
            p->m_offset.x += Cos(Wrap(direction)) * p->m_speed;
            p->m_offset.y += p->m_speed / distance * m_heightDiff;
            p->m_offset.z += Sin(Wrap(direction)) * p->m_speed;
        }
        // Half a sine wave over the flight, highest at progress 0.5. The arc is applied only in
        // the matrix and kept out of m_offset, otherwise it would add up from frame to frame and
        // from copy to copy.
        arc = Sin(Wrap(static_cast<int>(progress * 180))) * m_arcHeight;
    }
    // Saved before the early return below, so that an invisible quad still passes its state to the
    // next one.
    m_carriedPos = p->m_offset;
    m_carriedAngle = p->m_angle;
    m_carriedAlpha = p->m_alpha;
    if (p->m_alpha < 1)
        return;
    p->m_matLocal = ItemMatrix(p->m_size, p->m_angle, {p->m_offset.x, p->m_offset.y - arc, p->m_offset.z});
    // Only one quad of the whole effect turns the owner, which keeps the turn at 45 degrees a
    // frame however many groups fly. It ends when that quad has faded out.
    if (m_effectId == 981 && p->m_index == 0 && p->m_serial == 0)
        if (EffectActor* owner = FindEffectActor(m_ownerId))
            owner->m_rotation = static_cast<float>(static_cast<int>(owner->m_rotation + 45) % 360);
}

void CThrowItemEffect::Process() {
    for (CParticle* p : m_particles) {
        // During the start delay the quads are not stepped, but they still age.
        if (m_frame >= m_startFrame)
            StepParticle(p);
        ++p->m_age;
    }
}

void CThrowItemEffect::Render() {
    CParticleDrawInfo info;
    // ItemMatrix has already tilted the quad to the camera.
    info.noBillboard = true;
    for (CParticle* p : m_particles)
        p->Draw(info);
}

void CThrowItemEffect::ReleaseParts() { ReleaseAll(m_particles); }

// ---------------------------------------------------------------- CRotateItemEffect

void CRotateItemEffect::Init() {
    for (int i = 0; i < 4; ++i) {
        CParticle* p = NewQuad(m_pos, 5, m_effectId, i, 0, 1);
        if (!p)
            continue;
        p->SetTexture(plat::codepage::K("유저인터페이스\\item\\쿠나이_독.bmp"));
        p->SetColor(255, 200, 255);
        p->m_size = 2.5f;
        p->m_angle = 360;
        p->m_speed = 0.4f;
        p->m_alpha = 255;
        p->SetWorkFloat(throw_slot::kOrbitRadius, 13);
        p->m_destBlend = 6;
        m_particles.push_back(p);
    }
}

void CRotateItemEffect::Process() {
    for (CParticle* p : m_particles) {
        p->m_pos = m_pos;
        if (m_frame >= 5) {
            if (p->m_index == 0) {
                // 0.4 x 45 adds 18 degrees a frame, so a round takes 20 frames. The owner is
                // turned by the same amount and keeps pace with the kunai.
                p->m_angle = static_cast<float>(static_cast<int>(0.4f * 45 + p->m_angle) % 360);
                if (EffectActor* owner = FindEffectActor(m_ownerId))
                    owner->m_rotation = static_cast<float>(static_cast<int>(0.4f * 45 + owner->m_rotation) % 360);
            } else {
                m_carriedAlpha -= p->m_index == 1 ? 150 : 25;
                p->m_alpha = m_carriedAlpha;
                p->m_angle = m_carriedAngle;
            }
            const int angle = static_cast<int>(p->m_angle);
            const float radius = p->WorkFloat(throw_slot::kOrbitRadius);
            // A circle in the ground plane, 8 units up since negative y is higher. Wrap is needed
            // because the angle of a copy can be below 0.
            p->m_offset = {Cos(Wrap(angle)) * radius, -8, Sin(Wrap(angle)) * radius};
            // Each copy sits 5 degrees behind the quad before it: a lead at 0 hands on -5, which
            // Wrap reads as 355.
            m_carriedAngle = static_cast<float>(static_cast<int>(p->m_angle - 5) % 360);
            m_carriedAlpha = p->m_alpha;
            if (p->m_alpha >= 1)
                p->m_matLocal = ItemMatrix(2.5f, static_cast<float>(static_cast<int>(p->m_angle + 45) % 360), p->m_offset);
        }
        ++p->m_age;
    }
}

void CRotateItemEffect::Render() {
    DrawFullQuads(m_particles);
}

void CRotateItemEffect::ReleaseParts() { ReleaseAll(m_particles); }
