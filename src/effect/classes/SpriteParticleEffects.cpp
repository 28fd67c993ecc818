/*
 * Plays sprite animations in three ways: a single sprite set up from a table by effect id, four
 * smoke puffs on a repeating 50-tick cycle, and fifty petals that fall and fade. Init creates the
 * particles, Process recomputes position, alpha and age, and Render draws them. The single sprite
 * is placed through its position, while puffs and petals keep a running offset in sprite slots and
 * turn it into a local matrix on each tick. For those two the frame delay serves as the speed.
 */
#include "effect/classes/SpriteParticleEffects.h"

#include "actor/GameActor.h"
#include "effect/EffectMath.h"
#include "effect/classes/ClassCommon.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "world/World.h"

#include <algorithm>
#include <string>

using namespace fx;

namespace {
/// The row of a sprite effect id.
struct SpriteRow {
    // Both ends belong to the range. Ids 1211 to 1213 share one row, and Init tells them apart by
    // action.
    int32_t lo, hi;
    const char* sprite; ///< UTF-8; none: draws nothing
    float frameDelay;
    int32_t loopMode;
    float depthBias;
    int32_t renderFlags;
};
constexpr float kBias = 0.0003f;
constexpr SpriteRow kRows[] = {
    {990, 990, "이팩트\\m_ef03.spr", 4, 0, 0, 512},
    {1130, 1130, "이팩트\\bakuretsu_hadou\\bakuretsu_hadou.spr", 8, 0, kBias, 257},
    {1147, 1147, "이팩트\\EF_POPCORN\\EF_POPCORN.spr", 8, 1, kBias, 512},
    {1151, 1151, "이팩트\\EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_NOTHING.spr", 2, 0, kBias, 512},
    {1152, 1152, "이팩트\\EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_WATER.spr", 2, 0, kBias, 512},
    {1153, 1153, "이팩트\\EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_GROUND.spr", 2, 0, kBias, 512},
    {1154, 1154, "이팩트\\EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_FIRE.spr", 2, 0, kBias, 512},
    {1155, 1155, "이팩트\\EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_WIND.spr", 2, 0, kBias, 512},
    {1156, 1156, "이팩트\\EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_POISON.spr", 2, 0, kBias, 512},
    {1157, 1157, "이팩트\\EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_SAINT.spr", 2, 0, kBias, 512},
    {1158, 1158, "이팩트\\EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_DARKNESS.spr", 2, 0, kBias, 512},
    {1159, 1159, "이팩트\\EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_TELEKINESIS.spr", 2, 0, kBias, 512},
    {1160, 1160, "이팩트\\EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_UNDEAD.spr", 2, 0, kBias, 512},
    {1184, 1184, nullptr, 2, 0, 0, 512},
    {1192, 1192, "이팩트\\random_opt_spr\\yellow.spr", 4, 0, 0, 512},
    {1211, 1213, "이팩트\\subject_aura\\subject_aura.spr", 8, 0, kBias, 257},
    {1231, 1231, "이팩트\\book_of_dimension\\book_of_dimension.spr", 4, 1, 0, 257},
    {1232, 1232, "이팩트\\book_of_creatingstar\\book_of_creatingstar.spr", 4, 1, 0, 257},
    {1233, 1233, "이팩트\\curse_explosion\\curse_explosion.spr", 4, 1, 0, 257},
    {1234, 1234, "이팩트\\soul_reaper\\soul_reaper.spr", 4, 1, 0, 257},
    {1235, 1235, "이팩트\\soul_shadow\\soul_shadow.spr", 4, 1, kBias, 257},
    {1236, 1236, "이팩트\\soul_fairy\\soul_fairy.spr", 4, 1, kBias, 257},
    {1237, 1237, "이팩트\\soul_falcon\\soul_falcon.spr", 4, 1, kBias, 257},
};
const SpriteRow* RowOf(int32_t id) {
    // The first row containing the id wins, so ranges should not overlap. Null tells Init to keep
    // its defaults.
    for (const SpriteRow& r : kRows)
        if (id >= r.lo && id <= r.hi)
            return &r;
    return nullptr;
}

/// A sprite and its action, whose name differs only in the extension.
void LoadSprite(CSpriteParticle* p, const char* utf8Sprite) {
    const std::string spr = plat::codepage::K(utf8Sprite);
    // Cuts the last four characters, so a name must end in a dot and three letters: `m_ef03.spr`
    // gives `m_ef03.act`.
    const std::string act = spr.substr(0, spr.size() - 4) + ".act";
    p->SetSpr(spr.c_str());
    p->SetAct(act.c_str());
}

vector3d Offset(const CSpriteParticle* p) { return SpriteWorkVector(p, sprite_slot::kOffset); }
void SetOffset(CSpriteParticle* p, const vector3d& v) { SetSpriteWorkVector(p, sprite_slot::kOffset, v); }

CMatrix Translation(float x, float y, float z) {
    CMatrix m;
    m.MakeTranslate(x, y, z);
    return m;
}
} // namespace

// ---------------------------------------------------------------- CSpriteEffect

void CSpriteEffect::Init() {
    CSpriteParticle* p = NewSprite(m_pos, 512, m_effectId, 1);
    // IsAlive consults the duration for id 990 alone; other ids end with their owner, their item
    // or their particle.
    m_duration = 100;
    if (!p)
        return;
    p->m_flags |= 0x200;
    p->m_frameDelay = 2.0f;
    p->m_alpha = 255;
    // A row replaces the frame delay set above along with the other drawing values. An id with no
    // row keeps the defaults and gets no sprite, and the row of 1184 has settings but no sprite.
    if (const SpriteRow* row = RowOf(m_effectId)) {
        if (row->sprite)
            LoadSprite(p, row->sprite);
        p->m_frameDelay = row->frameDelay;
        p->m_loopMode = row->loopMode;
        p->m_depthBias = row->depthBias;
        p->m_renderFlags = row->renderFlags;
    }
    if (m_effectId == 990)
        p->m_size = 1.5f;
    else if (m_effectId >= 1211 && m_effectId <= 1213)
        p->m_action = m_effectId == 1211 ? 2 : m_effectId == 1212 ? 0 : 1;
    m_particles.push_back(p);
}

void CSpriteEffect::Process() {
    // Looked up again on each tick rather than stored, since the owner may be gone by then.
    const EffectActor* owner = FindEffectActor(m_ownerId);
    const float h = owner ? static_cast<float>(owner->GetEffectHeightOffset()) : 0.0f;
    for (CSpriteParticle* p : m_particles) {
        ++p->m_age;
        // Smaller y is higher up, so subtracting lifts the sprite. With an owner height of 20, id
        // 1130 sits 28 above the effect's position and ids 1151 to 1160 sit 45 above; without an
        // owner they use the bare 8 and 25. The casts to int drop any fraction.
        vector3d at = m_pos;
        const int32_t id = m_effectId;
        if (id == 1130)
            at.y -= owner ? static_cast<float>(static_cast<int>(h + 8)) : 8.0f;
        else if (id == 1147 || id == 1192)
            at.y -= 10;
        else if (id >= 1151 && id <= 1160)
            at.y -= owner ? static_cast<float>(static_cast<int>(h + 25)) : 25.0f;
        else if (id >= 1211 && id <= 1213) {
            // With no owner the sprite stays where it was last placed, though its age has already
            // gone up.
            if (!owner)
                continue;
            at.y -= static_cast<float>(static_cast<int>(h + 8));
        }
        p->m_pos = at;
    }
}

void CSpriteEffect::Render() {
    for (CSpriteParticle* p : m_particles)
        if (p->m_age > 0)
            p->Draw();
}

void CSpriteEffect::ReleaseParts() { ReleaseAll(m_particles); }

bool CSpriteEffect::IsAlive() {
    const int32_t id = m_effectId;
    if (id == 990)
        return !IsTimeUp();
    // These ids last exactly as long as the owner is present, whatever the duration or the
    // particle's life.
    if (id == 1130 || (id >= 1151 && id <= 1160) || (id >= 1211 && id <= 1213))
        return IsOwnerPresent();
    if (id == 1192) {
        // Its owner is an item on the ground: the effect lasts while the item lies there.
        const CWorld* world = EffectGameMode() ? EffectWorld() : nullptr;
        // A zero owner id, or no game mode or world, also ends the effect.
        return m_ownerId != 0 && world && world->FindGroundItem(static_cast<uint32_t>(m_ownerId));
    }
    // A life of 0 means no end has been set yet. If Init got no particle the list is empty and the
    // effect ends at once.
    return std::any_of(m_particles.begin(), m_particles.end(), [](const CSpriteParticle* p) {
        return p->m_life == 0 || p->m_life * 60 > static_cast<float>(p->m_age);
    });
}

// ---------------------------------------------------------------- CSmokeEffect

void CSmokeEffect::Init() {
    for (int i = 0; i < 4; ++i) {
        CSpriteParticle* p = NewSprite(m_pos, 1, m_effectId, i);
        if (!p)
            continue;
        // A recycled particle keeps its last user's working matrix; until its first reset a puff
        // must not be carried off by it.
        p->m_matWork = CMatrix::Identity();
        SetOffset(p, {});
        m_particles.push_back(p);
    }
}

// Sends a puff back to the source with a new speed and heading. The sprite is loaded here and not
// in Init, so that waits until the puff's age first reaches 50. The two names are converted once,
// on the first call, and reused.
void CSmokeEffect::ResetPuff(CSpriteParticle* p) {
    static const std::string spr = plat::codepage::K("이팩트\\굴뚝연기.spr");
    static const std::string act = plat::codepage::K("이팩트\\굴뚝연기.act");
    p->SetSpr(spr.c_str());
    p->SetAct(act.c_str());
    p->m_size = 1.5f;
    SetSpriteWork(p, sprite_slot::kSpinStep, 0.75f);
    p->m_age = 0;
    p->m_frameDelay = static_cast<float>(3 + Rand() % 3) / 10.0f;
    SetOffset(p, {});
    p->m_renderFlags = 1;
    p->m_alpha = 255;
    // A tilt of 75 to 104 degrees keeps the path within 15 degrees of the vertical, and the turn
    // about Y then gives it any compass direction. The tilt has to come first, or the heading
    // would alter the steepness.
    const int t = 75 + Rand() % 30, q = Rand() % 360;
    CMatrix m;
    m.MakeXRotation(Rad(static_cast<float>(t)));
    m.RotateY(Rad(static_cast<float>(q)));
    p->m_matWork = m;
}

void CSmokeEffect::Process() {
    for (CSpriteParticle* p : m_particles) {
        p->m_pos = m_pos;
        // Alpha holds at 255 through age 34, then loses 15 on each of the 15 ticks from 35 to 49.
        // It stands at 30 when the reset returns the puff to the source at full alpha.
        if (p->m_age >= 50) {
            ResetPuff(p);
            // Varies how many puffs are drawn. When several puffs reset on one tick, the last
            // value stands.
            m_visibleCount = static_cast<int32_t>(RandRange(1.0f, static_cast<float>(m_particles.size())));
        } else {
            // The speed rides in the frame delay (which truncates to 0: the puff steps every draw).
            const float speed = p->m_frameDelay;
            const CMatrix& r = p->m_matWork;
            const vector3d o = Offset(p);
            // The third matrix row times the speed is the vector (0, 0, speed) turned to the
            // puff's heading.
            SetOffset(p, {o.x + r.m20 * speed, o.y + r.m21 * speed, o.z + r.m22 * speed});
            p->m_angle += SpriteWork(p, sprite_slot::kSpinStep);
            if (p->m_age > 34)
                p->m_alpha = std::max(0, p->m_alpha - 15);
        }
        const vector3d o = Offset(p);
        p->m_matLocal = Translation(o.x, o.y - 9, o.z);
        ++p->m_age;
    }
}

void CSmokeEffect::Render() {
    // Puffs at or above the count are hidden but keep moving and ageing, so one that reappears is
    // already part of the way along its path.
    for (CSpriteParticle* p : m_particles)
        if (p->m_index < m_visibleCount)
            p->Draw();
}

void CSmokeEffect::ReleaseParts() { ReleaseAll(m_particles); }

// ---------------------------------------------------------------- CScatterEffect

void CScatterEffect::Init() {
    if (m_effectId == 1002)
        m_duration = 300;
    static const std::string spr = plat::codepage::K("이팩트\\sakura01.spr");
    static const std::string act = plat::codepage::K("이팩트\\sakura01.act");
    for (int i = 0; i < 50; ++i) {
        CSpriteParticle* p = NewSprite(m_pos, 1, m_effectId, i);
        if (!p)
            continue;
        if (m_effectId == 1002) {
            p->SetSpr(spr.c_str());
            p->SetAct(act.c_str());
            p->m_size = static_cast<float>(22 + Rand() % 6) / 70.0f;
            // Used as the fall speed, 0.3, 0.45 or 0.6 units a tick.
            p->m_frameDelay = static_cast<float>(2 + Rand() % 3) * 0.15f;
            p->m_angle = static_cast<float>(Rand() % 360);
            // The heading sits in the particle's integer slots, apart from the sprite slots that
            // hold the offset, so index 1 does not clash with the offset's y.
            p->SetWorkInt(sprite_slot::kDirection, Rand() % 360);
            SetOffset(p, {});
            p->m_alpha = 250;
            p->m_destBlend = 6;
        }
        m_particles.push_back(p);
    }
}

void CScatterEffect::Process() {
    for (CSpriteParticle* p : m_particles) {
        p->m_pos = m_pos;
        // From 250, three a tick reaches 0 on the 84th tick, well inside the duration of 300. By
        // then a petal has fallen about 25 to 50 units and drifted about 17 sideways.
        p->m_alpha = std::max(0, p->m_alpha - 3);
        const int direction = p->WorkInt(sprite_slot::kDirection);
        vector3d o = Offset(p);
        o.x += Cos(direction) * 0.2f;
        o.y += p->m_frameDelay;
        o.z += Sin(direction) * 0.2f;
        SetOffset(p, o);
        // Petals start 40 units above the effect, and the growing y brings them down.
        p->m_matLocal = Translation(o.x, o.y - 40, o.z);
        ++p->m_age;
    }
}

void CScatterEffect::Render() { DrawSprites(m_particles); }

void CScatterEffect::ReleaseParts() { ReleaseAll(m_particles); }
