#pragma once
/// Paces presented frames to a display's refresh rate by the clock, for displays that give no
/// wait for the vertical blank of their own (a virtual X server, a driver without it).
#include <chrono>
#include <cstdint>
#include <thread>

namespace plat {

class FramePacer {
  public:
    /// The rate assumed when the display mode does not tell its own.
    static constexpr int kDefaultRefreshHz = 60;

    /// Microseconds to wait before showing the frame asked for at `nowUs` (a steady clock), at
    /// `refreshHz` frames a second (0 or less: the default). Each frame's moment is one period
    /// after the last one's; a frame later than a whole period starts the count again, so a slow
    /// stretch is not made up for by a burst.
    int64_t WaitBefore(int64_t nowUs, int refreshHz) {
        const int64_t period = 1000000 / (refreshHz > 0 ? refreshHz : kDefaultRefreshHz);
        if (!m_started || nowUs - m_next > period) {
            m_started = true;
            m_next = nowUs + period;
            return 0;
        }
        const int64_t wait = nowUs < m_next ? m_next - nowUs : 0;
        m_next += period;
        return wait;
    }

    /// Sleeps, by the steady clock, until the frame asked for now may be shown.
    void Pace(int refreshHz) {
        using namespace std::chrono;
        const int64_t now = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
        if (const int64_t wait = WaitBefore(now, refreshHz); wait > 0)
            std::this_thread::sleep_for(microseconds(wait));
    }

  private:
    bool m_started = false;
    int64_t m_next = 0;
};

} // namespace plat
