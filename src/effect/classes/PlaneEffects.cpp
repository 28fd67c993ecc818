/*
 * Runs two STR animations and a set of blinking ground planes. Each animation effect holds one
 * particle that may be null, so Process and Render check it first. One of them also writes its
 * owner's height while it runs and hands it back in ReleaseParts. The warning planes share one
 * blink direction and one deadline, and they neither blink nor show until that deadline is set.
 */
#include "effect/classes/PlaneEffects.h"

#include "actor/GameActor.h"
#include "app/SoundMgr.h"
#include "effect/StrParticle.h"
#include "effect/classes/ClassCommon.h"
#include "effect/classes/Ribbon.h"
#include "mode/game/GameCamera.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/Attr.h"
#include "state/GameStateDisplay.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

using namespace fx;

namespace {
/// The owner and the ground under it, both only inside a running game mode with a map.
struct Grounded {
    EffectActor* actor = nullptr;
    const C3dAttr* attr = nullptr;
};
// Gives both pointers or neither, so a caller that has tested actor may use attr as well.
Grounded FindGrounded(int32_t ownerId) {
    CWorld* world = EffectWorld();
    if (!EffectGameMode() || !world || !world->m_attr)
        return {};
    EffectActor* actor = FindEffectActor(ownerId);
    return actor ? Grounded{actor, world->m_attr} : Grounded{};
}
} // namespace

// ---------------------------------------------------------------- CFallenAngelEffect

void CFallenAngelEffect::Init() {
    if (!particle) {
        particle = NewSTRParticle(m_pos, 0);
        if (particle)
            particle->Load("RL_fallen_angel\\Penne.str");
    } else {
        particle->Restart();
    }
    if (particle)
        CParticle::SetDefaultCorners(particle->m_corner);
    anchor = m_pos;
}

void CFallenAngelEffect::Process() {
    if (!particle)
        return;
    // m_pos stays put while the particle drifts 0.09 a tick towards the launch anchor: with the
    // anchor 30 and 40 away the steps are 0.054 and 0.072. The next MoveTo puts the particle back
    // on m_pos.
    const float dx = anchor.x - m_pos.x, dz = anchor.z - m_pos.z;
    const float n = std::sqrt(dx * dx + dz * dz);
    // Right after a launch the owner stands on the anchor: no direction, so no drift.
    if (n > 0) {
        particle->m_pos.x += dx / n * 0.09f;
        particle->m_pos.z += dz / n * 0.09f;
    }
    particle->Update(0, -80.0f, 0);
    ++particle->m_age;
}

void CFallenAngelEffect::Render() {
    if (particle)
        particle->Draw(EffectViewMatrix());
}

void CFallenAngelEffect::ReleaseParts() { ReleaseOne(particle); }

bool CFallenAngelEffect::IsAlive() {
    if (!particle)
        return false;
    // m_life counts in units of 60 ticks and 0 means no end: a life of 2 lasts while the age is
    // below 120.
    const float life = particle->m_life;
    return life == 0 || static_cast<float>(particle->m_age) < life * 60.0f;
}

void CFallenAngelEffect::MoveTo(float x, float y, float z) {
    m_pos = {x, y + 10.0f + (g_viewDistance - g_minViewDistance) * 0.0625f, z};
    if (particle)
        particle->m_pos = m_pos;
}

// ---------------------------------------------------------------- CQuorvixControlEffect

void CQuorvixControlEffect::Init() {
    particle = NewSTRParticle(m_pos, 5);
    if (!particle)
        return;
    particle->m_loop = true;
    particle->Load("WL_TELEKINESIS_INTENSE.str");
    particle->SetWorkFloat(3, 0);
    CParticle::SetDefaultCorners(particle->m_corner);
}

void CQuorvixControlEffect::Process() {
    if (!particle)
        return;
    if (const Grounded g = FindGrounded(m_ownerId); g.actor) {
        // Negative y is up, so the lift goes down by 0.5 a tick and reaches the default limit of
        // -20 after 40 ticks. Adding it to a freshly read ground height lets the owner follow the
        // terrain.
        const float lift = std::max(particle->WorkFloat(3) - 0.5f, lowestLift);
        particle->SetWorkFloat(3, lift);
        g.actor->m_pos.y = g.attr->GetHeight(g.actor->m_pos.x, g.actor->m_pos.z) + lift;
        particle->Update(0, 0, 0);
        particle->m_pos = m_pos;
    }
    ++particle->m_age;
}

void CQuorvixControlEffect::Render() {
    if (particle)
        particle->Draw(EffectViewMatrix());
}

void CQuorvixControlEffect::ReleaseParts() {
    // Runs even without a particle. If the owner or the map is gone there is no height to restore,
    // and the sound is left out too.
    if (const Grounded g = FindGrounded(m_ownerId); g.actor) {
        g.actor->m_pos.y = g.attr->GetHeight(g.actor->m_pos.x, g.actor->m_pos.z);
        if (CSoundMgr* sound = CSoundMgr::GetInstance()) {
            const vector3d p = GetPlayerPosition();
            static const std::string wave = plat::codepage::K("effect\\t_공격력.wav");
            sound->PlayWave(wave.c_str(), m_pos.x - p.x, 0, m_pos.z - p.z, 250, 40, 1.0f);
        }
    }
    ReleaseOne(particle);
}

// ---------------------------------------------------------------- CWarningPlaneEffect

void CWarningPlaneEffect::AddPlane(float x, float y, float z) {
    CParticle* p = NewQuad({x, y, z}, 5, m_effectId, 0, 0, 1);
    if (!p)
        return;
    p->SetTexture("warning_plane.tga");
    p->m_size = 2.5f;
    p->m_alpha = 150;
    p->SetColor(255, 0, 0);
    p->m_pos = {x, y, z};
    planes.push_back(p);
}

void CWarningPlaneEffect::Process() {
    // The direction is read once per tick and turned after all planes moved: planes turned one
    // by one would drift apart and stop blinking in step.
    const bool up = blinkUp == 1;
    bool turn = false;
    for (CParticle* p : planes) {
        if (deadline != 0) {
            CMatrix m = ScaleMatrix(p->m_size, p->m_size, 1);
            // The quarter turn about x lays the quad flat first; the turn about y then follows the
            // camera's bearing within the ground plane.
            m.RotateX(kQuarterTurn);
            m.RotateY(-Rad(EffectCameraRotation()));
            p->m_matLocal = m;
            p->m_alpha += up ? 2 : -2;
            // The first plane to reach a limit turns them all. From the starting alpha of 150 they
            // sink to 50 in 50 ticks, then climb to 250 in 100.
            turn = turn || (up ? p->m_alpha > 249 : p->m_alpha < 51);
        }
        ++p->m_age;
    }
    if (turn)
        blinkUp = up ? 0 : 1;
}

void CWarningPlaneEffect::Render() {
    if (deadline == 0)
        return;
    DrawFullQuads(planes);
}

void CWarningPlaneEffect::ReleaseParts() { ReleaseAll(planes); }

// The deadline's own millisecond still counts as alive. A running deadline does not outlast the
// owner, because the owner is asked for in that case too.
bool CWarningPlaneEffect::IsAlive() {
    // The signed difference keeps the deadline right across the millisecond clock's wrap.
    if (deadline != 0 && static_cast<int32_t>(plat::TimeMs() - deadline) > 0)
        return false;
    return IsOwnerPresent();
}
