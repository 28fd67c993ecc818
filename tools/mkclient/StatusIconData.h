#pragma once
// The status icons the client has built in: a small round badge under every name of its table,
// each in a colour of its own, so that any status change a server sends shows its icon.
#include "EffectData.h"
#include "state/tables/GameTableRows.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace mkclient {

/// A 24 x 24 badge with clear corners: a disc of the name's colour, lighter at its upper left,
/// with a dark rim.
inline std::string StatusIconPicture(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    const uint32_t rgb = 0x404040u | (h & 0xBFBFBFu);
    constexpr int kSide = 24;
    std::vector<uint32_t> px;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float dx = x + 0.5f - kSide / 2.0f, dy = y + 0.5f - kSide / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > 11.5f) {
                px.push_back(0);
                continue;
            }
            if (d > 10.0f) {
                px.push_back(0xFF202020u);
                continue;
            }
            const float light = 1.25f - 0.5f * (d + dx * 0.5f + dy * 0.5f + 10.0f) / 20.0f;
            auto ch = [&](int s) {
                return static_cast<uint32_t>(std::fmin(255.0f, ((rgb >> s) & 0xFF) * light)) << s;
            };
            px.push_back(0xFF000000u | ch(16) | ch(8) | ch(0));
        }
    return effect_detail::Bytes(imagefiles::Tga(kSide, kSide, px, true, true));
}

/// Every icon of the built-in status table, as (UTF-8 path, bytes).
inline std::vector<UiFile> MakeStatusIconFiles() {
    std::set<std::string> names;
    for (const gametables::StatusIconRow& row : gametables::kStatusIconRowsSpan())
        names.insert(row.file);
    std::vector<UiFile> files;
    for (const std::string& name : names) {
        std::string path = "data/texture/" + name;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        files.push_back({path, StatusIconPicture(name)});
    }
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> StatusIconFiles() {
    static const std::vector<UiFile> kept = MakeStatusIconFiles();
    return kept;
}

} // namespace mkclient
