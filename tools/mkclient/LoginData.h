#pragma once
// The pictures of the login and replay dialogs (title bar, bottom button bar, their buttons, the
// login and creation backgrounds, the replay bars) drawn in code at the sizes the dialogs place
// them, and the patch notes the updater would leave beside the program.
#include "ControlData.h"
#include "PixelFont.h"
#include "UiData.h"

#include <string>
#include <vector>

namespace mkclient {

/// A button face: framed, with a small mark in the middle so the three states differ.
inline std::vector<uint32_t> ButtonFace(int w, int h, uint32_t fill, uint32_t mark, const ControlLook& l) {
    std::vector<uint32_t> px = Framed(w, h, fill, l);
    for (int y = h / 2 - 2; y < h / 2 + 2; ++y)
        for (int x = w / 2 - 6; x < w / 2 + 6; ++x)
            px[static_cast<size_t>(y * w + x)] = mark;
    return px;
}

/// A button face with its word: dark letters on the face and hover states, light ones when pressed.
inline std::vector<uint32_t> LabelledFace(int w, int h, int state, const std::string& word,
                                          const ControlLook& l) {
    const uint32_t fills[3] = {l.face, l.light, l.accent};
    std::vector<uint32_t> px = Framed(w, h, fills[state], l);
    if (state == 2)
        DrawCentredText(px, w, h, word, 0xFFFFFF, 0x203050);
    else
        DrawCentredText(px, w, h, word, 0x1C2838, fills[state] == l.light ? 0xFFFFFF : l.light);
    return px;
}

/// A vertical gradient from `top` to `bottom` with a one-pixel dark frame.
inline std::vector<uint32_t> Panel(int w, int h, uint32_t top, uint32_t bottom, uint32_t frame) {
    return FramedBlend(w, h, top, bottom, frame);
}

/// A 42 x 20 button of three states with its word: name + ".bmp" (normal), "_a.bmp" (hover) and
/// "_b.bmp" (pressed).
inline void AddWordButton(std::vector<UiFile>& f, const std::string& name, const char* word,
                          const ControlLook& l) {
    static const char* const kSuffixes[] = {".bmp", "_a.bmp", "_b.bmp"};
    for (int state = 0; state < 3; ++state)
        f.push_back({name + kSuffixes[state], Bmp24(42, 20, LabelledFace(42, 20, state, word, l))});
}

/// The dialogs' pictures, relative to the interface folder.
inline std::vector<UiFile> LoginPictureFiles(const ControlLook& l = kPlainControls) {
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    // Title bar and bottom button bar pieces, the system icon and the notes window's sides.
    add("basic_interface/titlebar_left.bmp", 12, 17, Panel(12, 17, 0x5878A8, 0x304870, l.dark));
    add("basic_interface/titlebar_mid.bmp", 12, 17, Panel(12, 17, 0x5878A8, 0x304870, 0x5878A8));
    add("basic_interface/titlebar_right.bmp", 12, 17, Panel(12, 17, 0x5878A8, 0x304870, l.dark));
    add("basic_interface/sys_base_off.bmp", 11, 11, Disc(11, 11, 5, l.dark, l.accent, 3));
    for (const char* piece : {"left", "mid", "right"})
        add(std::string("basic_interface/btnbar_") + piece + "2.bmp", 12, 21,
            Panel(12, 21, 0xDCE2EC, 0xB4BECE, 0xB4BECE));
    add("basic_interface/itemwin_left.bmp", 20, 8, Panel(20, 8, l.face, l.face, l.face));
    add("basic_interface/itemwin_right.bmp", 20, 8, Panel(20, 8, l.face, l.face, l.face));
    // Buttons of three states: normal, hover ("_a") and pressed ("_b"), each with its word, so a
    // dialog can be answered by reading it (the yes-or-no boxes show the OK and Cancel pictures).
    const struct {
        const char* name;
        const char* word;
    } buttons[] = {{"btn_ok", "OK"},
                   {"btn_cancel", "Cancel"},
                   {"btn_back", "Back"},
                   {"btn_next", "Next"},
                   {"btn_agree", "Agree"},
                   {"btn_disagree", "Decline"},
                   {"login_interface/btn_exit", "Exit"},
                   {"login_interface/btn_connect", "Login"},
                   {"login_interface/btn_request", "Join"},
                   {"login_interface/btn_intro", "Intro"},
                   {"replay_interface/btn_replay", "Replay"},
                   {"replay_interface/btn_selectserver", "Server"}};
    for (const auto& b : buttons)
        AddWordButton(f, b.name, b.word, l);
    add("login_interface/chk_saveon.bmp", 13, 13, Disc(13, 13, 6, l.dark, l.accent, 3));
    add("login_interface/chk_saveoff.bmp", 13, 13, Disc(13, 13, 6, l.dark, l.light, 5));
    {
        // The login dialog: a title strip, two field labels as dark bars, the body in the face colour.
        std::vector<uint32_t> px = Panel(280, 120, 0xE8ECF4, 0xC8D0E0, l.dark);
        for (int y = 1; y < 17; ++y)
            for (int x = 1; x < 279; ++x)
                px[static_cast<size_t>(y * 280 + x)] = 0x405880;
        for (const int top : {32, 64})
            for (int y = top; y < top + 12; ++y)
                for (int x = 30; x < 84; ++x)
                    px[static_cast<size_t>(y * 280 + x)] = l.dark;
        add("login_interface/win_login.bmp", 280, 120, px);
    }
    // The auto-answering countdown box draws this as its whole background.
    add("win_msgbox.bmp", 280, 120, Panel(280, 120, 0xE8ECF4, 0xC8D0E0, l.dark));
    add("login_interface/win_make2.bmp", 150, 269, Panel(150, 269, 0xF0F4FA, 0xC8D0E0, l.dark));
    add("login_interface/name-edit.bmp", 70, 18, Framed(70, 18, 0xFFFFFF, l));
    // The replay bars.
    add("replay_interface/replay_base.bmp", 197, 138, Panel(197, 138, 0x506078, 0x202838, l.dark));
    for (const char* name : {"replay_stop_", "replay_end_", "replay_speedadd_", "replay_speedmin_",
                             "replay_start_", "replay_pause_"}) {
        add(std::string("replay_interface/") + name + "a.bmp", 44, 20, ButtonFace(44, 20, l.face, l.dark, l));
        add(std::string("replay_interface/") + name + "b.bmp", 44, 20,
            ButtonFace(44, 20, l.accent, l.light, l));
    }
    for (const char* name : {"btn_start_", "btn_stop_", "btn_save_", "btn_setup_", "btn_close_"}) {
        add(std::string("replay_interface/") + name + "a.bmp", 24, 24, ButtonFace(24, 24, l.face, l.dark, l));
        add(std::string("replay_interface/") + name + "b.bmp", 24, 24,
            ButtonFace(24, 24, l.accent, l.light, l));
    }
    for (int i = 1; i <= 5; ++i)
        add("replay_interface/replay_recrun_" + std::to_string(i) + ".bmp", 20, 20,
            Disc(20, 20, 9, l.dark, i == 5 ? l.accent : 0x2020C0 + static_cast<uint32_t>(i) * 0x300000,
                 3 + i));
    return f;
}

/// Two pages of patch notes ("^" on a line of its own separates pages).
inline std::string PatchNotes() {
    std::string text = "Velmeria patch notes\r\n\r\n";
    for (int i = 1; i <= 24; ++i)
        text += "- Eastreach: change " + std::to_string(i) + " to the roads around Velmor.\r\n";
    text += "\r\n^\r\n";
    text += "Older notes\r\n\r\n";
    for (int i = 1; i <= 6; ++i)
        text += "- The Healing Draught restores a little more (" + std::to_string(i) + ").\r\n";
    return text;
}

} // namespace mkclient
