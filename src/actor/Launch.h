#pragma once
/// The records of the three launchers: an action (attack, sit, stand), a skill used on a target
/// and a skill used on a ground cell, as the packet handlers fill them.
#include <cstdint>

struct ACTOR_ACTION_RECORD {
    int32_t damage = 0;
    int32_t secondDamage = 0;
    int32_t actionType = 0;
    int32_t targetId = 0;
    int32_t unread = 0;
    int32_t count = 0;
    int32_t sourceCellX = 0, sourceCellY = 0;
    int32_t attackDelay = 0;
    int32_t damageDelay = 0;
    uint8_t critical = 0;
};

struct ACTOR_SKILL_RECORD {
    int32_t skillId = 0;
    int32_t damage = 0;
    int32_t actionType = 0;
    int32_t targetId = 0;
    int32_t unread = 0;
    /// −2: no begin effect.
    int32_t level = 0;
    int32_t count = 0;
    int32_t sourceCellX = 0, sourceCellY = 0;
    int32_t attackDelay = 0;
    int32_t damageDelay = 0;
};

struct ACTOR_GROUND_SKILL_RECORD {
    int32_t skillId = 0;
    int32_t unread = 0;
    int32_t cellX = 0, cellY = 0;
    int32_t level = 0;
};

namespace launch {

/// The spacing of queued hits (ms).
inline constexpr uint32_t kHitInterval = 200;
/// Hit counts outside 1 to 36 become 1.
int LimitHitCount(int count);
/// Skills that do not enter their cast state when used on a target.
bool IsWithoutCastState(int skillId);
/// Skills whose hits QueueHit leaves alone.
bool IsLeftByQueueHit(int skillId);

} // namespace launch
