#pragma once
// The guild and clan windows' pictures and texts: their buttons, the sort arrows, the online mark,
// the skills page's level-up button and the demo guild skills' icons,
// clan 3's emblem and illustration, the default illustration, the foundation help and a player's
// "emblem" folder with one usable 24 × 24 picture and one of the wrong size.
#include "ControlData.h"
#include "GuildTexts.h"
#include "LoginData.h"
#include "UiData.h"

#include <string>
#include <vector>

namespace mkclient {

/// The foundation help: two pages of lines, a "#" closing each.
inline std::string GuildTipText() {
    return "Found a guild with a name of up to 23 letters.\r\n"
           "Blanks and item tags cannot stand in a name.#\r\n"
           "The master sets positions, rights and shares,\r\n"
           "and registers a 24 x 24 emblem from the emblem folder.#\r\n";
}

/// The pictures, relative to the interface folder.
inline std::vector<UiFile> GuildPictureFiles(const ControlLook& l = kPlainControls) {
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    auto labelled = [&](const std::string& base, const char* word, int w) {
        add(base + ".bmp", w, 20, LabelledFace(w, 20, 0, word, l));
        add(base + "_a.bmp", w, 20, LabelledFace(w, 20, 1, word, l));
        add(base + "_b.bmp", w, 20, LabelledFace(w, 20, 2, word, l));
    };
    labelled("btn_edit", "Edit", 42);
    labelled("btn_disBand", "Disband", 58);
    labelled("btn_send", "Send", 42);
    labelled("btn_use", "Use", 42);
    labelled("guild_helper/btn_help", "Help", 58);
    labelled("guild_helper/create_guild", "Found", 58);
    labelled("guild_helper/btn_ok", "OK", 42);
    for (int dir = 0; dir < 2; ++dir) {
        std::vector<uint32_t> px(7 * 7, 0xFF00FF);
        Arrow(px, 7, 7, dir, l.dark);
        add(dir == 0 ? "guild/guild_arrow_up.bmp" : "guild/guild_arrow_down.bmp", 7, 7, px);
    }
    add("basic_interface/grp_online.bmp", 9, 9, Disc(9, 9, 4, 0x208020, 0x40E040, 3));
    // The skills page's level-up button: a small raised arrow, lit on hover, dark when pressed.
    const char* const levelUp[3] = {"a", "b", "c"};
    for (int state = 0; state < 3; ++state) {
        std::vector<uint32_t> px = LabelledFace(14, 14, state, "", l);
        Arrow(px, 14, 14, 0, l.dark);
        add(std::string("basic_interface/skill_up_") + levelUp[state] + ".bmp", 14, 14, px);
    }
    // The icons of the demo guild's four skills.
    add("item/guild_oath.bmp", 24, 24, Disc(24, 24, 10, 0x604010, 0xE0B040, 6));
    add("item/guild_banner.bmp", 24, 24, Panel(24, 24, 0xC04030, 0x602018, 0x402010));
    add("item/guild_muster.bmp", 24, 24, Disc(24, 24, 10, 0x204060, 0x40A0E0, 6));
    add("item/guild_ward.bmp", 24, 24, Panel(24, 24, 0x50A050, 0x205020, 0x103010));
    // Clan 3: a shield emblem and a banner as its illustration; the default illustration.
    std::vector<uint32_t> shield = Disc(24, 24, 11, 0x402010, 0xC04030, 7);
    add("clan_system/clan_emblem03.bmp", 24, 24, shield);
    add("clan_system/clan_emblem01.bmp", 24, 24, Disc(24, 24, 11, 0x202040, 0x4060C0, 7));
    add("clan_system/clan_illust03.bmp", 120, 140, Panel(120, 140, 0xC04030, 0x602018, 0x402010));
    add("illust/펫_포포링.bmp", 100, 100, Disc(100, 100, 44, 0x806040, 0xF0C0D0, 38));
    return f;
}

/// The player's "emblem" folder beside the program: files relative to the client folder.
inline std::vector<UiFile> MakeEmblemFolderFiles() {
    std::vector<uint32_t> lantern(24 * 24, 0x402818);
    for (int y = 5; y < 19; ++y)
        for (int x = 8; x < 16; ++x)
            lantern[static_cast<size_t>(y * 24 + x)] = 0x30C0F0;
    return {{"emblem/lantern.bmp", Bmp24(24, 24, lantern)},
            {"emblem/too_wide.bmp", Bmp24(25, 24, std::vector<uint32_t>(25 * 24, 0x808080))}};
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> EmblemFolderFiles() {
    static const std::vector<UiFile> kept = MakeEmblemFolderFiles();
    return kept;
}

} // namespace mkclient
