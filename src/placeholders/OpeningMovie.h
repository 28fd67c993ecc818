#pragma once
/// Stand-in for the opening movie until video playback is built: it never plays.
namespace stand_in {
class COpeningMovie {
  public:
    static void Play(int /*check*/) {}
    static void Pause(int paused) { s_paused = paused; }
    static bool OnKeyDown(int /*key*/) { return false; }
    static bool IsPlaying() { return false; }
    inline static int s_paused = 0;
};
} // namespace stand_in
using stand_in::COpeningMovie;
