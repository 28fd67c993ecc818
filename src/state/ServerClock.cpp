// The estimate of the map server's millisecond tick, and the frame of an animation layer that runs
// in step with the body's animation.
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "state/GameStateClock.h"

#include <cmath>

namespace {
constexpr uint32_t kLatency = 72;
constexpr uint32_t kAheadWindow = 144;
constexpr int kAheadCorrections = 4;
} // namespace

uint32_t CGameStateClock::GetServerTick() const {
    return plat::TimeMs() - static_cast<uint32_t>(m_serverTickOffset) - kLatency;
}

void CGameStateClock::SetServerTick(uint32_t serverTick) {
    m_serverTickOffset = static_cast<int>(plat::TimeMs() - serverTick);
    m_nTickDriftCount = 0;
}

void CGameStateClock::SyncServerTick(uint32_t serverTick) {
    const uint32_t est = GetServerTick();
    const uint32_t raw = est + kLatency;
    // Signed distance on the wrapping clock: a server tick just past 2^32 is slightly ahead, not far behind.
    const int32_t ahead = static_cast<int32_t>(raw - serverTick);
    if (ahead < 0) {
        m_serverTickOffset = static_cast<int>(plat::TimeMs() - serverTick);
        m_nTickDriftCount = 0;
    } else if (ahead > static_cast<int32_t>(kAheadWindow)) {
        if (++m_nTickDriftCount < kAheadCorrections)
            return;
        m_serverTickOffset = static_cast<int>(plat::TimeMs() + kLatency - est);
        m_nTickDriftCount = 0;
    } else {
        m_nTickDriftCount = 0;
    }
}

const CMotion* CGameStateClock::GetSyncedFrame(const CActRes* body, const CActRes* layer, int action,
                                          int bodyMotion, uint32_t startTime, int* outFrame) const {
    if (!body || !layer)
        return nullptr;
    const int b = body->GetMotionCount(action);
    const int l = layer->GetMotionCount(action);
    if (b <= 0 || l <= 0 || l <= b || l % b != 0)
        return nullptr;
    const int k = l / b;
    const float delayFactor = layer->GetDelay(action);
    int delay =
        std::isfinite(delayFactor) && std::fabs(delayFactor) < 1e6f ? static_cast<int>(delayFactor) : 0;
    if (delay == 0)
        delay = 4;
    const uint32_t elapsed = plat::TimeMs() - startTime;
    const float steps = static_cast<float>(elapsed) / 24.0f / static_cast<float>(delay);
    const int64_t step = std::isfinite(steps) ? static_cast<int64_t>(steps) : 0;
    // A negative delay gives a negative step: keep the frame inside the body motion's block.
    int frame = static_cast<int>(((step % k) + k) % k) + bodyMotion * k;
    if (frame < 0 || frame >= l)
        return nullptr;
    if (outFrame)
        *outFrame = frame;
    return &layer->GetMotion(action, frame);
}
