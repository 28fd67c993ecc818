/*
 * Implements two passive map objects that do their work in OnProcess. The corpse shows the last
 * motion of its action and returns false once it has faded out. The sound source is not drawn,
 * takes its rectangle, range and cycle from message 14 and returns true on every path. It replays
 * its wave when the player is near enough and the cycle has passed.
 */
#include "actor/Corpse.h"

#include "actor/Player.h"
#include "app/SoundMgr.h"
#include "base/Numbers.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/World.h"
#include "world/World.h"

#include <cmath>
#include <cstdlib>

CCorpse::CCorpse() {
    m_isVisible = 1;
    m_isLying = 1;
    m_motionStartTime = plat::TimeMs();
}

bool CCorpse::OnProcess() {
    const float t = GetAnimTime();
    m_curAction = m_baseAction + Get8Dir(m_rotation);
    // The count is raised to at least 1 so the index cannot go below 0: 8 motions show motion 7,
    // and a missing resource shows motion 0.
    const int count = m_actRes ? m_actRes->GetMotionCount(m_curAction) : 1;
    m_curMotion = (count < 1 ? 1 : count) - 1;
    // Alpha falls by one for each unit of animation time: 155 at time 100, and 0 from 255 on,
    // where the return value turns false.
    SetArgb(t >= 255.0f ? 0 : static_cast<int>(255.0f - t), -1, -1, -1);
    return t < 255.0f;
}

CSoundMaker::CSoundMaker() : m_lastPlayTime(plat::TimeMs() - 4000) { m_isVisible = 0; }

void CSoundMaker::SendMsg(CGameObject*, int message, intptr_t p1, intptr_t, intptr_t, intptr_t) {
    if (message != 14 || !p1)
        return;
    const auto& r = *reinterpret_cast<const C3dWorldSoundInfo*>(p1);
    m_waveName = r.waveName;
    m_volume = r.vol;
    m_width = r.width;
    m_height = r.height;
    m_range = r.range;
    m_pos = r.pos;
    // Each square is taken in 64 bits, as a side of 50000 already gives 2500000000, too much for
    // an int32_t.
    m_diagonal = std::sqrt(static_cast<float>(int64_t(m_width) * m_width + int64_t(m_height) * m_height));
    const float cycle = r.cycle * 1000.0f;
    // NaN is the one value that differs from itself. Together with the bound this keeps the cast
    // within int32_t, where an out-of-range float would be undefined behaviour; refused values
    // become 0.
    m_cycle = cycle == cycle && std::fabs(cycle) < 2.0e9f ? static_cast<int32_t>(cycle) : 0;
    // Set back by one whole cycle, so the first sound is due as soon as the clock moves on.
    m_lastPlayTime = plat::TimeMs() - static_cast<uint32_t>(m_cycle);
}

void CSoundMaker::BorderPoint(float px, float pz, float* bx, float* bz) const {
    *bx = m_pos.x;
    *bz = m_pos.z;
    const float dx = px - m_pos.x, dz = pz - m_pos.z;
    // A player on the centre has no direction, and a source without width no sides at x:
    // the sound comes from the centre.
    if ((dx == 0.0f && dz == 0.0f) || m_width == 0)
        return;
    const float sx = dx >= 0.0f ? 1.0f : -1.0f, sz = dz >= 0.0f ? 1.0f : -1.0f;
    float ox = 0, oz = 0;
    // In 64 bits: the lowest height over a width of -1 has no 32-bit quotient.
    if (dx != 0.0f && static_cast<float>(int64_t{m_height} / m_width) >= std::fabs(dz / dx)) {
        // The line leaves through a side at x: for a 20 by 20 source and a player at dx 30, dz 15,
        // q is 0.5 and the offset is 10, 5.
        const float q = dz / dx;
        ox = static_cast<float>(m_width) * sx * 0.5f;
        oz = ox * q;
    } else {
        // The line leaves through a side at z: with dx 10, dz 30 the same source gives oz 10 and
        // ox 3.33.
        oz = static_cast<float>(m_height) * sz * 0.5f;
        ox = dx != 0.0f ? oz / (dz / dx) : 0.0f;
    }
    *bx = m_pos.x + ox;
    *bz = m_pos.z + oz;
}

bool CSoundMaker::OnProcess() {
    CGameMode* mode = CurrentGameMode();
    const CPlayer* player = mode && mode->m_world ? mode->m_world->m_player : nullptr;
    if (!player)
        return true;
    const vector3d& p = player->m_pos;
    // A rough test from the centre with the whole diagonal as margin; the border point is worked
    // out only for players who pass it.
    if (GetDistanceTo(p.x, p.z) - (m_diagonal + m_range) > 130.0f)
        return true;
    float bx = 0, bz = 0;
    BorderPoint(p.x, p.z, &bx, &bz);
    const float e = std::sqrt((bx - p.x) * (bx - p.x) + (bz - p.z) * (bz - p.z));
    if (e - m_range > 75.0f || m_waveName.empty())
        return true;
    const uint32_t now = plat::TimeMs();
    if (now <= m_lastPlayTime + static_cast<uint32_t>(m_cycle))
        return true;
    // Noted even without a sound manager, so the cycle runs on either way.
    m_lastPlayTime = now;
    if (CSoundMgr* sound = CSoundMgr::GetInstance())
        sound->PlayWave(m_waveName.c_str(), bx - p.x, 0.0f, bz - p.z, FloatToInt(m_range),
                        FloatToInt(m_range / 6.0f), m_volume);
    return true;
}
