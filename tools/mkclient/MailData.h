#pragma once
// The mail windows' and the party windows' pictures: the mailbox and reading backgrounds, their
// tabs, buttons, status icons and item frames; the messenger's bottom buttons, job icons, crown,
// status marks and the compact party panels' backgrounds; and the key that opens the party tab.
#include "ControlData.h"
#include "LoginData.h"
#include "PixelFont.h"
#include "UiData.h"

#include <string>
#include <vector>

namespace mkclient {

/// The pictures, relative to the interface folder.
inline std::vector<UiFile> MailPictureFiles(const ControlLook& l = kPlainControls) {
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    const std::string mail = "basic_interface/rodexsystem/renewal/";
    auto triple = [&](const std::string& stem, const char* word, int w, int h) {
        const char* states[3] = {"_out.bmp", "_over.bmp", "_press.bmp"};
        for (int s = 0; s < 3; ++s)
            add(mail + stem + states[s], w, h, LabelledFace(w, h, s, word, l));
    };
    // The mailbox: a title band, the search strip, six rows and the bottom bar.
    {
        std::vector<uint32_t> px = Panel(309, 416, 0xF4F0E8, 0xE4DCCC, 0x705840);
        FramedBox(px, 309, 0, 0, 309, 17, 0x8C6A48, 0x5A4030);
        DrawText(px, 309, 8, 4, "MAILBOX", 0xFFFFFF);
        FramedBox(px, 309, 12, 58, 285, 26, 0xFBF8F2, 0xC8B8A0);
        for (int r = 0; r < 6; ++r)
            FramedBox(px, 309, 12, 116 + 44 * r, 285, 42, r % 2 ? 0xFFFFFF : 0xF8F4EC, 0xD8CCB8);
        add(mail + "bg_zizoz_list.bmp", 309, 416, px);
    }
    {
        std::vector<uint32_t> px = Panel(248, 70, 0xFFF8E0, 0xF0E0B0, 0xC0A060);
        DrawCentredText(px, 248, 70, "LETTERS ON THE WAY", 0x806020, 0xFFFFFF);
        add(mail + "img_notice.bmp", 248, 70, px);
    }
    // The reading and compose window: sender and title lines, the body box, the slots and money.
    {
        std::vector<uint32_t> px = Panel(300, 400, 0xF4F0E8, 0xE4DCCC, 0x705840);
        FramedBox(px, 300, 0, 0, 300, 17, 0x8C6A48, 0x5A4030);
        FramedBox(px, 300, 6, 24, 288, 20, 0xFFFFFF, 0xC8B8A0);
        FramedBox(px, 300, 6, 48, 288, 20, 0xFFFFFF, 0xC8B8A0);
        FramedBox(px, 300, 12, 78, 276, 198, 0xF7CEBD, 0xC8B8A0);
        FramedBox(px, 300, 12, 300, 180, 40, 0xFBF8F2, 0xC8B8A0);
        FramedBox(px, 300, 12, 340, 180, 24, 0xFBF8F2, 0xC8B8A0);
        add(mail + "bg_zizoz_read.bmp", 300, 400, px);
    }
    triple("btn_listtab_admin", "Admin", 66, 22);
    triple("btn_listtab_default", "Mail", 66, 22);
    triple("btn_listtab_return", "Return", 66, 22);
    triple("btn_listtab_search", "Search", 66, 22);
    triple("btn_refresh", "R", 24, 20);
    triple("btn_write", "W", 24, 22);
    triple("btn_delete", "Delete", 50, 20);
    triple("btn_prev", "<", 22, 20);
    triple("btn_next", ">", 22, 20);
    triple("btn_search", "Find", 40, 18);
    triple("btn_receive", "Take", 40, 22);
    triple("btn_reply", "Reply", 56, 20);
    triple("btn_send", "Send", 56, 20);
    triple("btn_confirm_id", "Check", 48, 18);
    add(mail + "btn_reply_disable.bmp", 56, 20, LabelledFace(56, 20, 0, "", l));
    for (const char* name : {"checkbox_on.bmp", "checkbox_off.bmp"}) {
        std::vector<uint32_t> px = Framed(14, 14, 0xFFFFFF, l);
        if (name[9] == 'o' && name[10] == 'n')
            FramedBox(px, 14, 3, 3, 8, 8, l.accent, l.accent);
        add(mail + name, 14, 14, px);
    }
    add(mail + "checkbox_search_on.bmp", 12, 12, Disc(12, 12, 5, l.dark, l.accent, 3));
    add(mail + "checkbox_search_off.bmp", 12, 12, Disc(12, 12, 5, l.dark, 0xFFFFFF, 3));
    // Envelopes: new (gold), read (grey), returned (red).
    const std::pair<const char*, uint32_t> envelopes[] = {{"icon_status_mail_received.bmp", 0xE8B040},
                                                          {"icon_status_mail_read.bmp", 0xB0B0B0},
                                                          {"icon_status_mail_returned.bmp", 0xD05040}};
    for (const auto& [name, colour] : envelopes) {
        std::vector<uint32_t> px(24 * 18, 0xFF00FF);
        FramedBox(px, 24, 1, 2, 22, 14, colour, 0x604020);
        for (int x = 2; x < 22; ++x) {
            const int y = 3 + (x < 12 ? x - 2 : 21 - x) / 2;
            px[static_cast<size_t>(y * 24 + x)] = 0x604020;
        }
        add(mail + name, 24, 18, px);
    }
    add(mail + "shadow_item_off.bmp", 32, 32, Framed(32, 32, 0xE8E0D4, l));
    add(mail + "shadow_item_on.bmp", 32, 32, Framed(32, 32, 0xFFF4D0, l));
    add(mail + "icon_diru.bmp", 16, 16, Disc(16, 16, 7, 0x806010, 0xF0C830, 4));
    add(mail + "icon_item.bmp", 16, 16, Framed(16, 16, 0x60A0E0, l));
    add(mail + "icon_diru_n_item.bmp", 16, 16, Disc(16, 16, 7, 0x206080, 0xF0C830, 4));
    add(mail + "bg_weight.bmp", 90, 16, Framed(90, 16, 0xF8F4EC, l));
    add(mail + "bg_tax.bmp", 100, 16, Framed(100, 16, 0xF8F4EC, l));
    add(mail + "bg_id_balloon.bmp", 130, 40, Framed(130, 40, 0xFFFFF0, l));
    add(mail + "scrollbar_arrow_upper.bmp", 5, 5, Framed(5, 5, 0xC0C0C0, l));
    add(mail + "scrollbar_arrow_down.bmp", 5, 5, Framed(5, 5, 0xC0C0C0, l));

    // The messenger's bottom row: ten buttons with a letter each, and the bar behind them.
    const char* letters[10] = {"", "W", "", "O", "X", "U", "L", "+", "-", "I"};
    for (int i = 0; i < 10; ++i) {
        const std::string stem = "basic_interface/mesbtn_0" + std::to_string(i);
        add(stem + ".bmp", 24, 22, LabelledFace(24, 22, 0, letters[i], l));
        add(stem + "_a.bmp", 24, 22, LabelledFace(24, 22, 1, letters[i], l));
        add(stem + "_b.bmp", 24, 22, LabelledFace(24, 22, 2, letters[i], l));
        add(stem + "_disable.bmp", 24, 22,
            LabelledFace(24, 22, 0, "", {0xA0A0A0, 0xC0C0C0, 0x707070, 0x909090}));
    }
    add("basic_interface/mesbtn_left.bmp", 7, 24, Panel(7, 24, 0xDDE4EE, 0xB8C4D4, l.dark));
    add("basic_interface/mesbtn_mid.bmp", 7, 24, Panel(7, 24, 0xDDE4EE, 0xB8C4D4, 0xDDE4EE));
    add("basic_interface/mesbtn_right.bmp", 7, 24, Panel(7, 24, 0xDDE4EE, 0xB8C4D4, l.dark));

    // The party folder: crown, status marks, the member count's plate, the restore button and the
    // job icons the demo party shows (job 0 exists already), living and fallen.
    const std::string party = "renewalparty/";
    {
        std::vector<uint32_t> px(14 * 10, 0xFF00FF);
        FramedBox(px, 14, 1, 5, 12, 5, 0xF0C020, 0x806000);
        for (int k : {1, 6, 12})
            for (int y = 1; y < 5; ++y)
                px[static_cast<size_t>(y * 14 + k)] = 0xF0C020;
        add(party + "ico_partyCrown.bmp", 14, 10, px);
    }
    add(party + "icon_party_on.bmp", 10, 10, Disc(10, 10, 4, 0x206020, 0x40E040, 3));
    add(party + "icon_party_off.bmp", 10, 10, Disc(10, 10, 4, 0x606060, 0xA0A0A0, 3));
    add(party + "icon_party_me.bmp", 10, 10, Disc(10, 10, 4, 0x203080, 0x4080F0, 3));
    add(party + "bg_partymember.bmp", 48, 16, Panel(48, 16, 0x506078, 0x304058, 0x203040));
    add(party + "img_friend1.bmp", 100, 60, Disc(100, 60, 26, 0xE0E8F0, 0xF0F4FA, 20));
    add(party + "img_friend2.bmp", 150, 40, Panel(150, 40, 0xF0F4FA, 0xE0E8F0, 0xE0E8F0));
    for (const char* state : {"out", "over", "press"})
        add(party + "btn_titlebar_maximum_" + state + ".bmp", 11, 11, Framed(11, 11, l.light, l));
    add(party + "icon_jobs_0_die.bmp", 20, 20, Disc(20, 20, 9, 0x404040, 0x909090, 6));
    add(party + "icon_jobs_4046.bmp", 20, 20, Disc(20, 20, 9, l.dark, l.accent, 6));
    return f;
}

/// The compact party panels' translucent backgrounds (32-bit pictures), relative to the interface
/// folder.
inline std::vector<UiFile> MakePartyPanelFiles() {
    std::vector<UiFile> f;
    const std::pair<const char*, int> widths[] = {{"renewalparty/img_partymini_bg.tga", 174},
                                                  {"renewalparty/img_partymini_bg_mini.tga", 101},
                                                  {"renewalparty/img_partymini_bg_maxmini.tga", 64}};
    for (const auto& [name, w] : widths) {
        std::vector<uint32_t> px(static_cast<size_t>(w * 52));
        for (int y = 0; y < 52; ++y)
            for (int x = 0; x < w; ++x) {
                const bool edge = x == 0 || y == 0 || x == w - 1 || y == 51;
                px[static_cast<size_t>(y * w + x)] = edge ? 0xC0A0B0C8u : 0x60203040u;
            }
        f.push_back({name, Tga32(w, 52, px)});
    }
    return f;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> PartyPanelFiles() {
    static const std::vector<UiFile> kept = MakePartyPanelFiles();
    return kept;
}

/// Lines added to the hot-key script: Alt + Z shows the messenger's party tab.
inline std::string MailScriptFor(const std::string& path) {
    const std::string tail = "HotKey.lua";
    if (path.size() < tail.size() || path.compare(path.size() - tail.size(), tail.size(), tail) != 0)
        return {};
    return "HotKeyList[2][5] = { 90, 18, 'Alt + Z', 'Party' }\n";
}

} // namespace mkclient
