#pragma once
/// What the actor's source files share: the current game mode, world and world player, and the
/// few services they reach through them.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

class CGameActor;
class CWorld;
class CGameMode;

namespace actor_detail {

CGameMode* Mode();
CWorld* World();
CGameActor* WorldPlayer();
/// A message to the game mode; 0 without one.
int ModeMsg(int message, intptr_t a, intptr_t b, intptr_t c);
/// The ground height of the world's attribute map; 0 without one.
float GroundHeight(float x, float z);
/// Job ids of monsters.
bool IsMonster(int job);
/// Bit `n` of an option or state word.
inline bool Bit(uint32_t word, int n) { return (word >> n) & 1u; }
/// Whether `v` is one of the listed ids.
inline bool In(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }
/// Option bits that hide a copy (a hallucination, an after-image) from view.
constexpr uint32_t kHiddenOptionBits = (1u << 1) | (1u << 2) | (1u << 6);

/// The fading copies' own messages (hallucinations of players and NPCs, after-images): 0 tints
/// and starts a slow fade, 1 masks the alpha and sets the fade step, 2 is ignored, 3 holds the
/// motion. False for any other message, which the copy's base class takes.
bool CopyFadeMsg(CGameActor& copy, uint32_t& fadeStep, int message, intptr_t p1, intptr_t p2, intptr_t p3);
/// A hallucination's tick at frame `frame`: gone once the alpha is below the step; the vanishing
/// effect at frame 110, and from frame 106 the alpha falls every fourth frame.
bool HalluFadeTick(CGameActor& copy, uint32_t fadeStep, int frame);
/// A copy (hallucination, after-image) stands as its source stands: place, scale, action and
/// motion, lying, drawing order and tint.
void CopyPose(CGameActor& copy, const CGameActor& source);

} // namespace actor_detail
