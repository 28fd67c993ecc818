#pragma once
// The pictures of the battlefield queue windows: the three application buttons and the help
// button of the battlefield folder, a picture per queue of the demo queue list, the waiting
// window's cancel button, the plain close button, and the title bar's close and hover base icons.
#include "LoginData.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mkclient {

/// A button face with `dots` small squares in a row, so that buttons of one size differ.
inline std::vector<uint32_t> DottedFace(int w, int h, uint32_t fill, uint32_t mark, int dots,
                                        const ControlLook& l) {
    std::vector<uint32_t> px = Framed(w, h, fill, l);
    const int left = w / 2 - (dots * 6 - 2) / 2;
    for (int d = 0; d < dots; ++d)
        for (int y = h / 2 - 2; y < h / 2 + 2; ++y)
            for (int x = left + d * 6; x < left + d * 6 + 4; ++x)
                px[static_cast<size_t>(y * w + x)] = mark;
    return px;
}

/// A battlefield: sky over a field of `ground`, a pole with a flag of `flag`, framed dark.
inline std::vector<uint32_t> BattlefieldPicture(int w, int h, uint32_t ground, uint32_t flag,
                                                uint32_t frame) {
    std::vector<uint32_t> px = Panel(w, h, 0xA0C8F0, 0x6898D0, frame);
    for (int y = h * 2 / 3; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            px[static_cast<size_t>(y * w + x)] =
                ground + static_cast<uint32_t>((x / 12 + y / 6) % 2) * 0x080808;
    const int poleX = w / 2;
    for (int y = h / 4; y < h * 2 / 3; ++y)
        px[static_cast<size_t>(y * w + poleX)] = 0x403020;
    for (int y = h / 4; y < h / 4 + 14; ++y)
        for (int x = poleX + 1; x < poleX + 1 + 22 - (y - h / 4); ++x)
            px[static_cast<size_t>(y * w + x)] = flag;
    return px;
}

/// The pictures relative to the interface folder.
inline std::vector<UiFile> EntryQueueFiles(const ControlLook& l = kPlainControls) {
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    auto button = [&](const std::string& name, int w, int h, int dots) {
        add(name + ".bmp", w, h, DottedFace(w, h, l.face, l.dark, dots, l));
        add(name + "_a.bmp", w, h, DottedFace(w, h, l.light, l.accent, dots, l));
        add(name + "_b.bmp", w, h, DottedFace(w, h, l.accent, l.light, dots, l));
    };
    button("battle_field/apply_individual", 88, 20, 1);
    button("battle_field/apply_party", 88, 20, 2);
    button("battle_field/apply_guild", 88, 20, 3);
    button("battle_field/btn_help", 56, 20, 4);
    button("cancel_waiting", 72, 20, 2);
    // The plain close button carries its word, as the dialogs' buttons do.
    for (int state = 0; state < 3; ++state)
        add(state == 0   ? "btn_close.bmp"
            : state == 1 ? "btn_close_a.bmp"
                         : "btn_close_b.bmp",
            42, 20, LabelledFace(42, 20, state, "Close", l));
    // The queues of the demo list (Lua Files\EntryQueue\EntryQueueList).
    add("battle_field/velmor_arena.bmp", 180, 135, BattlefieldPicture(180, 135, 0xB09060, 0xC03030, l.dark));
    add("battle_field/ashgrove_field.bmp", 180, 135,
        BattlefieldPicture(180, 135, 0x508040, 0x3050C0, l.dark));
    // The title bar's close icon (a cross two pixels thick) and the base icon under the pointer.
    for (const auto& [name, colour] :
         {std::pair<const char*, uint32_t>{"sys_close_off", l.light}, {"sys_close_on", 0xFFFFFF}}) {
        std::vector<uint32_t> px(11 * 11, 0xFF00FF);
        for (int i = 1; i < 10; ++i)
            for (int d = 0; d < 2; ++d) {
                px[static_cast<size_t>(i * 11 + std::min(i + d, 9))] = colour;
                px[static_cast<size_t>(i * 11 + std::max(9 - i - d, 1))] = colour;
            }
        add(std::string("basic_interface/") + name + ".bmp", 11, 11, px);
    }
    add("basic_interface/sys_base_on.bmp", 11, 11, Disc(11, 11, 5, l.dark, l.light, 3));
    return f;
}

/// The same relative to the client folder.
inline std::vector<UiFile> MakeEntryQueuePictureFiles() {
    std::vector<UiFile> files;
    for (UiFile& f : EntryQueueFiles())
        files.push_back({UiFolder() + f.path, std::move(f.content)});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> EntryQueuePictureFiles() {
    static const std::vector<UiFile> kept = MakeEntryQueuePictureFiles();
    return kept;
}

} // namespace mkclient
