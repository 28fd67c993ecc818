#pragma once
/// Where a frame's time goes: the frame loop marks the start of each phase, and the time up to
/// the next mark is that phase's. The timedemo installs a clock; without one a mark costs a test.
#include <array>
#include <chrono>
#include <cstdint>

enum class FramePhase : uint8_t {
    Input,     ///< the message queue, the mouse and the windows' input and processing
    Logic,     ///< packets, the scheduler, the logic ticks of the world, its actors and effects
    World,     ///< culling, the ground and the placed models sent to the renderer
    Actors,    ///< the world's objects (actors, items, the cursor) sent to the renderer
    Effects,   ///< the effects sent to the renderer
    Interface, ///< the mini-map, the windows, the cursor and the overlays
    Raster,    ///< the renderer's lists drawn by the device
    Present,   ///< the frame shown, the screenshot key
    Count
};

inline constexpr std::array<const char*, static_cast<size_t>(FramePhase::Count)> kFramePhaseNames = {
    "input and windows", "logic tick", "world", "actors", "effects", "interface", "raster", "present"};

class CFramePhaseClock {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kCount = static_cast<size_t>(FramePhase::Count);

    void BeginFrame() {
        m_frame.fill(0);
        m_phase = FramePhase::Input;
        m_mark = m_frameStart = Clock::now();
    }
    void Mark(FramePhase phase) {
        const Clock::time_point now = Clock::now();
        m_frame[static_cast<size_t>(m_phase)] += (now - m_mark).count();
        m_phase = phase;
        m_mark = now;
    }
    /// Ends the frame: its phases join the totals; returns the frame's whole time in nanoseconds.
    int64_t EndFrame() {
        Mark(FramePhase::Input);
        for (size_t i = 0; i < kCount; ++i)
            m_total[i] += m_frame[i];
        return std::chrono::duration_cast<std::chrono::nanoseconds>(m_mark - m_frameStart).count();
    }
    /// Nanoseconds spent in each phase over all frames ended so far.
    std::array<int64_t, kCount> Totals() const {
        std::array<int64_t, kCount> out{};
        for (size_t i = 0; i < kCount; ++i)
            out[i] =
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::duration(m_total[i])).count();
        return out;
    }

  private:
    std::array<Clock::rep, kCount> m_frame{}, m_total{};
    FramePhase m_phase = FramePhase::Input;
    Clock::time_point m_mark{}, m_frameStart{};
};

/// The clock the frame loop reports to; null outside a timedemo.
extern CFramePhaseClock* g_framePhaseClock;

inline void MarkFramePhase(FramePhase phase) {
    if (g_framePhaseClock)
        g_framePhaseClock->Mark(phase);
}
