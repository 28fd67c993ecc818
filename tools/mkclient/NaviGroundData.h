#pragma once
// The route guide's pictures on the ground: an arrow per walking direction for the path cells and
// four frames of a pulsing ring for the destination marker.
#include "ImageFiles.h"
#include "UiData.h"

#include <cmath>
#include <string>
#include <vector>

namespace mkclient {

/// An arrow pointing along (dx, dy) in picture coordinates (y down, the ground's +y cells), with a
/// soft edge, on a clear picture of side `side`.
inline std::vector<uint32_t> PathArrow(int side, int dx, int dy, uint32_t rgb) {
    std::vector<uint32_t> px(static_cast<size_t>(side * side), 0);
    const float len = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    const float ux = static_cast<float>(dx) / len, uy = static_cast<float>(dy) / len;
    const float c = static_cast<float>(side) * 0.5f, s = static_cast<float>(side) / 32.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Along the arrow (a) and across it (b), from the middle.
            const float fx = static_cast<float>(x) + 0.5f - c, fy = static_cast<float>(y) + 0.5f - c;
            const float a = (fx * ux + fy * uy) / s, b = std::fabs(-fx * uy + fy * ux) / s;
            const bool head = a >= 0 && a <= 12 && b <= (12 - a) * 0.9f;
            const bool shaft = a >= -11 && a < 0 && b <= 3.5f;
            if (head || shaft)
                px[static_cast<size_t>(y * side + x)] = 0xE0000000u | rgb;
        }
    return px;
}

/// A ring whose radius grows with the frame (1 to 4), bright on a clear picture.
inline std::vector<uint32_t> MarkerRing(int side, int frame, uint32_t rgb) {
    std::vector<uint32_t> px(static_cast<size_t>(side * side), 0);
    const float c = static_cast<float>(side) * 0.5f;
    const float r = c * (0.35f + 0.15f * static_cast<float>(frame - 1));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
            if (std::fabs(d - r) < c * 0.12f || d < c * 0.15f)
                px[static_cast<size_t>(y * side + x)] = 0xF0000000u | rgb;
        }
    return px;
}

/// The pictures relative to the client folder, under the interface folder.
inline std::vector<UiFile> MakeNaviGroundFiles() {
    // Walking directions 0 to 7 as the path finder numbers them: the step (dx, dy) into a cell.
    static constexpr int kSteps[8][2] = {{0, 1},  {-1, 1}, {-1, 0}, {-1, -1},
                                         {0, -1}, {1, -1}, {1, 0},  {1, 1}};
    const std::string folder = std::string(UiFolder()) + "navigation_interface3/";
    std::vector<UiFile> files;
    const auto bytes = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); };
    for (int d = 0; d < 8; ++d)
        files.push_back({folder + "navi_grid1_" + std::to_string(d) + ".tga",
                         bytes(imagefiles::Tga(32, 32, PathArrow(32, kSteps[d][0], kSteps[d][1], 0x60F0A0),
                                               true, false))});
    for (int f = 1; f <= 4; ++f)
        files.push_back({folder + "location" + std::to_string(f) + ".tga",
                         bytes(imagefiles::Tga(32, 32, MarkerRing(32, f, 0xF04830), true, false))});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> NaviGroundFiles() {
    static const std::vector<UiFile> kept = MakeNaviGroundFiles();
    return kept;
}

} // namespace mkclient
