/*
 * Keeps a locked table of named points, each with hits to let pass and hits to fail, and mirrors
 * the table's size in an atomic so that Hit can return without the lock while nothing is armed.
 */
#include "base/FailPoint.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace nfail {
namespace {
struct Point {
    int skip = 0;
    int count = 0;
};
std::atomic<int> g_armed{0};
std::mutex g_lock;
std::map<std::string, Point, std::less<>> g_points;
} // namespace

void Arm(std::string_view point, int count, int skip) {
    std::lock_guard lock(g_lock);
    if (count > 0)
        g_points[std::string(point)] = Point{skip, count};
    else if (auto it = g_points.find(point); it != g_points.end())
        g_points.erase(it);
    g_armed.store(static_cast<int>(g_points.size()));
}

bool Hit(std::string_view point) {
    if (g_armed.load(std::memory_order_relaxed) == 0)
        return false;
    std::lock_guard lock(g_lock);
    auto it = g_points.find(point);
    if (it == g_points.end())
        return false;
    // Passing hits are used up first: after Arm(p, 2, 1) one hit passes, two fail, and the point
    // is then erased.
    if (it->second.skip > 0) {
        --it->second.skip;
        return false;
    }
    if (--it->second.count == 0)
        g_points.erase(it);
    g_armed.store(static_cast<int>(g_points.size()));
    return true;
}

} // namespace nfail
