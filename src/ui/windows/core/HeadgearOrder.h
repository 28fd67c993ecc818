#pragma once
/// The drawing order of the three headgear layers of a character picture: ascending priority as
/// the data scripts give it, equal priorities in the order the layers are given. Keyed by priority
/// alone, one of two headgears of equal priority would be drawn twice and the other never.
#include <algorithm>
#include <array>
#include <cstddef>

inline std::array<int, 3> HeadgearDrawOrder(const std::array<int, 3>& layers, const std::array<int, 3>& priorities) {
    std::array<size_t, 3> at{0, 1, 2};
    std::stable_sort(at.begin(), at.end(), [&](size_t a, size_t b) { return priorities[a] < priorities[b]; });
    return {layers[at[0]], layers[at[1]], layers[at[2]]};
}
