#pragma once
/// Test seam: makes the next N creations of a named resource fail, so that tests can reach the
/// failure paths of constructors that cannot fail on their own (semaphores, pools).
/// Points used: "semaphore" (NSemaphore creation), "pool" (a pooled object's allocation),
/// "jobpool" (a job pool of the game-side work manager), "thread" (NThread::Start), "loader" (the
/// world's model loader thread), "particle" (a new particle of the effect pools).
#include <string_view>

namespace nfail {

/// Arms a point so that, after `skip` hits that pass, its next `count` hits fail; 0 disarms it.
void Arm(std::string_view point, int count, int skip = 0);
/// True when this hit must fail (consumes one armed failure). Cheap when nothing is armed.
bool Hit(std::string_view point);

} // namespace nfail
