/*
 * Hands out object ids from one shared counter, gives the base class its empty default operations,
 * and turns a world rotation into an angle and an eight-way index relative to the camera.
 */
#include "world/GameObject.h"

#include "mode/game/GameMode.h"
#include "world/View.h"

#include <atomic>

namespace {
/// The one id counter. Objects are made on the main thread only; the atomic keeps the counter
/// sound should a test make objects elsewhere.
class CGameObjectIDGenerator {
  public:
    uint64_t Next() { return m_counter.fetch_add(1, std::memory_order_relaxed) + 1; }
    void SetLast(uint64_t last) { m_counter.store(last, std::memory_order_relaxed); }

  private:
    std::atomic<uint64_t> m_counter{0};
};
CGameObjectIDGenerator& Generator() {
    // Built on first use, so an object constructed before main can already take an id.
    static CGameObjectIDGenerator generator;
    return generator;
}
} // namespace

uint64_t NextGameObjectId() { return Generator().Next(); }
void SetLastGameObjectId(uint64_t last) { Generator().SetLast(last); }

CGameObject::CGameObject() : m_id(Generator().Next()) {}
CGameObject::~CGameObject() = default;

void CGameObject::SendMsg(CGameObject*, int, intptr_t, intptr_t, intptr_t, intptr_t) {}
void CGameObject::Render(const CMatrix&) {}

bool CameraRelativeAngle(float rotation, float* a) {
    CGameMode* mode = CurrentGameMode();
    if (!mode || !mode->m_view)
        return false;
    *a = -mode->m_view->m_curLongitude - rotation;
    while (*a < 0.0f)
        *a += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which this brings back to 0.
    while (*a >= 360.0f)
        *a -= 360.0f;
    return true;
}

int CGameObject::Get8Dir(float rotation) {
    float a = 0;
    if (!CameraRelativeAngle(rotation, &a))
        return 0;
    // An angle of 285 gives 285 / 45 = 6.
    const int dir = static_cast<int>(a / 45.0f);
    return dir > 7 ? 7 : dir;
}
