/*
 * Runs four area effects built from many particles: puffs spawned while an owner is present,
 * sprites that shake the camera at a set age, smoke and dust that renew themselves, and a fixed
 * grid of looping animations. Init creates the particles, except for the puffs, which Process
 * spawns; Process then advances them by one tick and Render draws the result. Offsets, spin, peak
 * alpha and fade state live in numbered working slots, so the code that fills a slot and the code
 * that reads it must agree on the index. The lists hold raw pointers that ReleaseParts hands back.
 */
#include "effect/classes/SpriteFieldEffects.h"

#include "effect/StrParticle.h"
#include "effect/classes/ClassCommon.h"
#include "effect/classes/Ribbon.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <cmath>

using namespace fx;

namespace {

/// The sprite parts' life rule: no life set, or fewer ticks lived than the life in seconds.
bool SpriteAlive(const CParticle* p) {
    // Life is in seconds and age in ticks, hence the factor 60: a life of 0.5 lasts while the age
    // is below 30. A negative age, which a carrot has before its start, also counts as alive.
    return p->m_life == 0 || p->m_life * 60.0f > static_cast<float>(p->m_age);
}

/// The grid sizes of a level 1..5; other levels leave `none`.
int32_t GridOf(int32_t level, int32_t small, int32_t mid, int32_t large, int32_t none) {
    // The choice of `none` matters: the carrots pass 1, which keeps their later divisors above
    // zero, while the smoke and the grass pass 0 and so create nothing.
    switch (level) {
    case 1:
    case 2:
        return small;
    case 3:
    case 4:
        return mid;
    case 5:
        return large;
    default:
        return none;
    }
}

// Byte 0 of this slot is the fade state of smoke and dust: 0 rising, 1 falling, 2 finished for
// good.
constexpr size_t kStateSlot = 24;
uint8_t State(const CParticle* p) { return p->WorkByte(kStateSlot, 0); }
void SetState(CParticle* p, int v) { p->SetWorkByte(kStateSlot, 0, static_cast<uint8_t>(v)); }
} // namespace

// ---------------------------------------------------------------- CCloudKillEffect

namespace {
// Float slots and sprite slots are numbered separately. Here float slot 3 is the alpha step per
// tick and float slot 4 the age at which the fade-out starts, while the spawners put spin and
// acceleration into sprite slots 3 and 4. Returns null when no particle could be had.
CSpriteParticle* NewPuff(const vector3d& at, float speed, float size, int32_t alpha, float fadeOutAge,
                         float life) {
    CSpriteParticle* p = NewSpriteParticle(at, 1);
    if (!p)
        return nullptr;
    // Turns local z onto the vertical axis, so the speed that Move applies along z carries the
    // puff up rather than sideways.
    p->m_matWork.MakeXRotation(Rad(90));
    // The frame delay doubles as the speed: Move reads it as distance per tick.
    p->m_frameDelay = speed;
    p->m_size = size;
    p->m_alpha = alpha;
    p->SetWorkFloat(3, 25.4f);
    p->SetWorkFloat(4, fadeOutAge);
    SetSprite(p, "이팩트\\particle3.spr", "이팩트\\particle3.act");
    p->m_life = life;
    return p;
}
} // namespace

void CCloudKillEffect::SpawnRising() {
    const float speed = static_cast<float>(Rand() % 20 + 20) / 80.0f;
    CSpriteParticle* p = NewPuff(m_pos, speed, 0.8f, 70, 8.0f, static_cast<float>(risingLife) / 60.0f);
    if (!p)
        return;
    // Takes a twentieth of the starting speed off per tick, so over the ten ticks of risingLife
    // the puff loses half: 0.4 falls to 0.2.
    SetSpriteWork(p, 4, speed / 10.0f * -0.5f);
    SetSpriteWork(p, 3, 3.0f);
    risingPuffs.push_back(p);
}

void CCloudKillEffect::SpawnField() {
    // Six steps from -10 to 10 on both axes give up to 36 puffs a call, each pushed 2 to 7 units
    // off its grid point in a random direction so that the grid does not show.
    for (int z = -10; z <= 10; z += 4)
        for (int x = -10; x <= 10; x += 4) {
            const int a = Rand() % 360;
            const float u = static_cast<float>(Rand() % 6 + 2);
            const vector3d place{static_cast<float>(x) + u * Sin(a), 0, static_cast<float>(z) + u * Cos(a)};
            const float speed = static_cast<float>(Rand() % 30 + 30) / 100.0f;
            const float size = static_cast<float>(Rand() % 50 + 40) / 170.0f;
            CSpriteParticle* p = NewPuff(m_pos, speed, size, 0, 32.0f, static_cast<float>(fieldLife) / 60.0f);
            if (!p)
                continue;
            // The place in the field is kept apart from the distance travelled in sprite slots 0
            // to 2. Move adds both to the effect's position, so the whole field follows the
            // effect.
            p->m_pos2 = place;
            SetSpriteWork(p, 4, speed / 40.0f * -0.5f);
            SetSpriteWork(p, 3, 3.0f);
            fieldPuffs.push_back(p);
        }
}

void CCloudKillEffect::Move(CSpriteParticle* p, int32_t life, bool inField) {
    p->m_frameDelay += SpriteWork(p, 4);
    const vector3d step = p->m_matWork.Transform({0, 0, p->m_frameDelay});
    SetSpriteWorkVector(p, 0, SpriteWorkVector(p, 0) + step);
    p->m_pos = m_pos + SpriteWorkVector(p, 0);
    if (inField)
        p->m_pos = p->m_pos + p->m_pos2;
    p->m_angle += SpriteWork(p, 3);
    float alphaStep = p->WorkFloat(3);
    // At the fade age the step becomes the share that brings alpha to 0 by the last tick. A rising
    // puff climbs from 70 to the cap of 254 by age 7; at age 8 the step is -(254 / 2) = -127,
    // which gives 127 and then 0. The step is stored below, so later ticks repeat it. The test
    // against `life` prevents a division by zero.
    if (p->m_age == static_cast<int32_t>(p->WorkFloat(4)) && life != p->m_age)
        alphaStep = -(static_cast<float>(p->m_alpha) / static_cast<float>(life - p->m_age));
    p->m_alpha = std::clamp(static_cast<int32_t>(static_cast<float>(p->m_alpha) + alphaStep), 0, 254);
    p->SetWorkFloat(3, alphaStep);
}

void CCloudKillEffect::Process() {
    auto walk = [this](std::list<CSpriteParticle*>& puffs, int32_t life, bool inField) {
        for (auto it = puffs.begin(); it != puffs.end();) {
            CSpriteParticle* p = *it;
            // Tested before the move, so an expired puff takes no further step. Going on from the
            // iterator that erase returns keeps the walk valid while the list shrinks.
            if (!SpriteAlive(p)) {
                ReleaseParticle(p);
                it = puffs.erase(it);
                continue;
            }
            Move(p, life, inField);
            ++p->m_age;
            ++it;
        }
    };
    if (spawning && m_frame % 5 == 0)
        SpawnRising();
    walk(risingPuffs, risingLife, false);
    if (spawning && m_frame % 9 == 0)
        SpawnField();
    walk(fieldPuffs, fieldLife, true);
    if (spawning && !IsOwnerPresent()) {
        // The last puffs fade out before the effect ends.
        spawning = false;
        // Fifty ticks outlast the 40 of fieldLife, so even puffs spawned on this tick can finish.
        m_duration = m_frame + 50;
    }
}

void CCloudKillEffect::Render() {
    DrawSprites(risingPuffs);
    DrawSprites(fieldPuffs);
}

void CCloudKillEffect::ReleaseParts() {
    ReleaseAll(risingPuffs);
    ReleaseAll(fieldPuffs);
}

// ---------------------------------------------------------------- CMeteorEffect

namespace {
// A negative alpha means the particle keeps the one it was created with.
void Fall(CSpriteParticle* p, int32_t alpha) {
    p->m_flags |= 0x200;
    p->m_frameDelay = 4.0f;
    p->m_depthBias = 0.00015f;
    p->m_loopMode = 1;
    if (alpha >= 0)
        p->m_alpha = alpha;
}
} // namespace

void CMeteorEffect::Init() {
    if (m_effectId == 1106 || m_effectId == 1112) {
        if (CSpriteParticle* p = NewSprite(m_pos, 1, m_effectId, 0)) {
            SetSprite(p, "이팩트\\su_cn_meteor\\su_cn_meteor.spr", "이팩트\\su_cn_meteor\\su_cn_meteor.act");
            Fall(p, m_effectId == 1106 ? 100 : -1);
            sprites.push_back(p);
        }
    } else if (m_effectId == 1099 || m_effectId == 1111) {
        // Level 1 gives 6 carrots with offsets from -7 to 7 (spread 15); level 5 gives 14 carrots
        // from -17 to 17 (spread 35).
        countFactor = GridOf(m_level, 3, 5, 7, 1);
        const int n = 2 * countFactor;
        const int spread = 5 * countFactor;
        // The start is staggered by the whole-number step -105 / n: with 6 carrots it is -17, so
        // the last one waits 85 ticks.
        for (int i = 0; i < n; ++i) {
            CSpriteParticle* p = NewSprite(m_pos, 1, m_effectId, i);
            if (!p)
                continue;
            SetSprite(p, "이팩트\\su_lunaticcarrotbeat\\su_lunaticcarrotbeat.spr",
                      "이팩트\\su_lunaticcarrotbeat\\su_lunaticcarrotbeat.act");
            SetSpriteWork(p, 0, static_cast<float>(Rand() % spread - spread / 2));
            SetSpriteWork(p, 1, 0);
            SetSpriteWork(p, 2, static_cast<float>(Rand() % spread - spread / 2));
            // Carrot i starts that many ticks late.
            p->m_age = (-105 / n) * i;
            Fall(p, m_effectId == 1099 ? 100 : -1);
            sprites.push_back(p);
        }
    }
    // This is a sprite's age, not a frame of the effect, so staggered carrots shake the camera one
    // after another.
    shakeFrame = 48;
    m_duration = 9999;
}

void CMeteorEffect::Process() {
    for (CSpriteParticle* p : sprites) {
        // While the age is negative the sprite is neither placed nor drawn, but the count below
        // still carries it towards 0.
        if (p->m_age >= 0) {
            p->m_pos = m_pos + SpriteWorkVector(p, 0);
            if (p->m_age == shakeFrame)
                if (CGameMode* mode = EffectGameMode())
                    mode->SendMsg(modemsg::kCameraShake, 0, 0, 0);
        }
        ++p->m_age;
    }
}

void CMeteorEffect::Render() {
    for (CSpriteParticle* p : sprites)
        if (p->m_age >= 0)
            p->Draw();
}

void CMeteorEffect::ReleaseParts() { ReleaseAll(sprites); }

// A sprite ends only as it is drawn: an effect never drawn (effects off) ends with its duration.
bool CMeteorEffect::IsAlive() {
    // An empty list counts as finished, so an id that has no branch in Init ends at once.
    return !IsTimeUp() && std::any_of(sprites.begin(), sprites.end(), SpriteAlive);
}

// ---------------------------------------------------------------- CPowderingEffect

namespace {
constexpr size_t kPeak = 0, kFadeTicks = 2;
}

// With gridSize 3 the range is 15 and the result runs from -6 to 8. gridSize must be above 0, or
// the remainder would divide by zero; a grid of 0 creates no particles, so nothing calls this
// then.
int32_t CPowderingEffect::Scatter() const {
    const int32_t range = 5 * gridSize;
    return Rand() % range - range / 2 + 1;
}

void CPowderingEffect::Init() {
    gridSize = GridOf(m_level, 3, 5, 7, 0);
    const int count = gridSize * gridSize;
    for (int i = 0; i < count; ++i) {
        CParticle* p = NewParticle(m_pos, 5);
        if (!p)
            continue;
        Mark(p, m_effectId, i);
        p->SetTexture("smoke2.bmp");
        const float x = static_cast<float>(Scatter());
        const float z = static_cast<float>(Scatter());
        // The place is set here and not in ResetSmoke, so renewed smoke grows again on the same
        // spot, whereas ResetDust picks a new place.
        p->m_offset = {x, 0, z};
        ResetSmoke(p);
        CParticle::SetDefaultCorners(p->m_corner);
        smoke.push_back(p);
    }
    for (int i = 0; i < count; ++i) {
        CSpriteParticle* p = NewSprite(m_pos, 1, m_effectId, i);
        if (!p)
            continue;
        SetSprite(p, "이팩트\\particle2.spr", "이팩트\\particle2.act");
        ResetDust(p);
        CParticle::SetDefaultCorners(p->m_corner);
        dust.push_back(p);
    }
}

void CPowderingEffect::ResetSmoke(CParticle* p) {
    p->m_size = 0;
    p->m_alpha = 0;
    const int fade = Rand() % 21 + 30;
    p->SetWorkInt(kFadeTicks, fade);
    // A final size of 6.1 to 11 is spread over twice the fade time, once for the rise and once for
    // the fall.
    p->m_speed = (0.1f * static_cast<float>(Rand() % 50 + 1) + 6.0f) / static_cast<float>(2 * fade);
    p->SetWorkInt(kPeak, Rand() % 100 + 50);
    const int red = 115 - Rand() % 50;
    const int blue = 150 - Rand() % 100;
    p->SetColor(static_cast<int16_t>(red), 255, static_cast<int16_t>(blue));
    SetState(p, 0);
}

void CPowderingEffect::ResetDust(CSpriteParticle* p) {
    const float x = static_cast<float>(Scatter());
    // Smaller y is higher up: the dust starts 7 to 13 units above the effect, and Process adds to
    // y to let it sink.
    const float y = static_cast<float>(-(Rand() % 7 + 7));
    const float z = static_cast<float>(Scatter());
    SetSpriteWorkVector(p, 0, {x, y, z});
    p->m_alpha = 0;
    p->m_size = 0.5f - 0.1f * static_cast<float>(Rand() % 3 + 1);
    SetState(p, 0);
}

void CPowderingEffect::Process() {
    for (CParticle* p : smoke) {
        if (State(p) == 2)
            continue;
        const int fade = p->WorkInt(kFadeTicks);
        const int peak = p->WorkInt(kPeak);
        // The peak is at least 50 and the fade at most 50, so the whole-number step is never 0 and
        // the rise always ends. Rounding down stretches it: a peak of 149 over 50 ticks gives a
        // step of 2 and takes 75 ticks.
        const int step = fade != 0 ? peak / fade : peak;
        if (State(p) == 0) {
            p->m_alpha += step;
            if (p->m_alpha >= peak) {
                p->m_alpha = peak;
                SetState(p, 1);
            }
        } else {
            p->m_alpha -= step;
            if (p->m_alpha < 0) {
                // The owner is checked at the bottom of a fade, so smoke caught in mid-cycle still
                // finishes it before entering state 2.
                if (IsOwnerPresent()) {
                    ResetSmoke(p);
                    continue;
                }
                SetState(p, 2);
                p->m_alpha = 0;
            }
        }
        p->m_size += p->m_speed;
        p->m_matLocal = FacingMatrix(p->m_size);
        p->m_pos = {m_pos.x + p->m_offset.x, m_pos.y + p->m_offset.y - 10.0f, m_pos.z + p->m_offset.z};
        ++p->m_age;
    }
    for (CSpriteParticle* p : dust) {
        if (State(p) == 2)
            continue;
        if (State(p) == 0) {
            p->m_alpha += Rand() % 30;
            if (p->m_alpha > 254) {
                p->m_alpha = 254;
                SetState(p, 1);
            }
        } else {
            p->m_alpha -= Rand() % 30;
            if (p->m_alpha < 0) {
                if (IsOwnerPresent()) {
                    ResetDust(p);
                    continue;
                }
                SetState(p, 2);
                p->m_alpha = 0;
            }
        }
        // The dust sinks slowly.
        SetSpriteWork(p, 1, SpriteWork(p, 1) + 0.01f * static_cast<float>(Rand() % 10));
        p->m_pos = m_pos + SpriteWorkVector(p, 0);
        ++p->m_age;
    }
}

void CPowderingEffect::Render() {
    for (CParticle* p : smoke)
        if (State(p) != 2)
            DrawFullQuad(p);
    for (CSpriteParticle* p : dust)
        if (State(p) != 2)
            p->Draw();
}

void CPowderingEffect::ReleaseParts() {
    ReleaseAll(smoke);
    ReleaseAll(dust);
}

// Duration plays no part here: the effect ends once smoke and dust are all in state 2. Empty
// lists, as at a level outside 1..5, end it at once.
bool CPowderingEffect::IsAlive() {
    auto unfinished = [](const CParticle* p) { return State(p) != 2; };
    return std::any_of(smoke.begin(), smoke.end(), unfinished) ||
           std::any_of(dust.begin(), dust.end(), unfinished);
}

void CPowderingEffect::PlaySound() {
    if (m_effectId == 1104)
        AddSoundCue(0, "effect\\su_cn_powdering.wav", 0, 0);
}

// ---------------------------------------------------------------- CNyanggrassEffect

void CNyanggrassEffect::Init() {
    // Odd sizes centre the grid on the effect: 5 gives offsets of -10, -5, 0, 5 and 10 on both
    // axes, up to 25 animations.
    gridSize = GridOf(m_level, 5, 7, 9, 0);
    const int n = gridSize;
    for (int i = 0; i < n; ++i)
        for (int a = 0; a < n; ++a) {
            // The field stays where it was laid; it does not follow the effect.
            const vector3d at{m_pos.x + static_cast<float>(5 * a - 5 * (n / 2)), m_pos.y,
                              m_pos.z + static_cast<float>(5 * i - 5 * (n / 2))};
            CEZ2STRParticle* p = NewSTRParticle(at, 1);
            if (!p)
                continue;
            Mark(p, m_effectId, 0);
            p->m_loop = true;
            p->m_pos = at;
            CParticle::SetDefaultCorners(p->m_corner);
            p->Load("su_nyanggrass\\su_nyanggrass.str");
            grass.push_back(p);
        }
}

void CNyanggrassEffect::Process() {
    for (CEZ2STRParticle* p : grass) {
        p->Update(0, 0, 0);
        ++p->m_age;
    }
}

void CNyanggrassEffect::Render() {
    for (CEZ2STRParticle* p : grass)
        p->Draw(EffectViewMatrix());
}

void CNyanggrassEffect::ReleaseParts() { ReleaseAll(grass); }
