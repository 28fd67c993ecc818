#pragma once
// The achievement book's and the quest windows' part of a generated client folder: their pictures
// ("achievement_re" and "renew_questui"), the status description the reward balloons ask for, and the
// portrait sprite of the healer who proposes a quest. Shared with the windows' tests, which draw from the
// same pictures.
#include "ControlData.h"
#include "LoginData.h"
#include "PixelFont.h"
#include "QuestTexts.h"
#include "SceneData.h"
#include "UiData.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace mkclient {

namespace quest_detail {

/// A flat picture with a darker one-pixel frame.
inline std::vector<uint32_t> Plate(int w, int h, uint32_t fill, uint32_t frame) {
    return FramedPlate(w, h, fill, frame);
}

/// A band of `fill` across a picture (rows top to bottom - 1).
inline void Band(std::vector<uint32_t>& px, int w, int top, int bottom, uint32_t fill) {
    for (int y = top; y < bottom; ++y)
        for (int x = 1; x < w - 1; ++x)
            px[static_cast<size_t>(y * w + x)] = fill;
}

/// A keyed picture: a disc of `fill` on magenta.
inline std::vector<uint32_t> Badge(int w, int h, uint32_t fill, uint32_t ring) {
    return Disc(w, h, w / 2 - 1, ring, fill, w / 2 - 3);
}

/// A labelled button face: a plate with its text centred in `ink`.
inline std::vector<uint32_t> Labelled(int w, int h, uint32_t fill, uint32_t frame, uint32_t ink,
                                      const std::string& text) {
    std::vector<uint32_t> px = Plate(w, h, fill, frame);
    DrawText(px, w, (w - TextWidth(text) * 2) / 2, (h - 18) / 2, text, ink, 2);
    return px;
}

/// The roulette's board below its title bar: a staircase of seven rows of slot frames (nine at the
/// bottom, three at the top), the won-slot and prize frames, and three coin panels.
inline std::vector<uint32_t> RouletteBoard() {
    constexpr int w = 640, h = 480, top = 17;
    std::vector<uint32_t> px = Plate(w, h, 0xF6EEDC, 0xA08060);
    auto box = [&px](int x, int y, int bw, int bh, uint32_t fill, uint32_t frame) {
        for (int j = 0; j < bh; ++j)
            for (int i = 0; i < bw; ++i) {
                const int px_ = x + i, py = y + j;
                if (px_ < 0 || py < 0 || px_ >= w || py >= h)
                    continue;
                const bool edge = i == 0 || j == 0 || i == bw - 1 || j == bh - 1;
                px[static_cast<size_t>(py * w + px_)] = edge ? frame : fill;
            }
    };
    for (int row = 0; row < 7; ++row) {
        const uint32_t shade = row % 2 ? 0xEADCC0 : 0xE2D2B0;
        box(154 + 36 * row, 339 - 40 * row - top, 36 * (9 - row), 36, shade, 0xC0A070);
        for (int column = 0; column <= 8 - row; ++column)
            box(157 + 36 * (row + column), 342 - 40 * row - top, 28, 28, 0xD8CCB0, 0x806040);
    }
    box(184, 140 - top, 34, 34, 0xFFF4C0, 0xC08020);
    DrawText(px, w, 172, 124 - top, "WON", 0x805020, 1);
    box(55, 130 - top, 34, 34, 0xFFE8E8, 0xC04040);
    DrawText(px, w, 52, 114 - top, "PRIZE", 0x804040, 1);
    const char* coins[] = {"GOLD", "SILVER", "BRONZE"};
    for (int i = 0; i < 3; ++i) {
        box(540, 110 + 84 * i - top, 80, 44, 0xF0E4C8, 0xA08060);
        DrawText(px, w, 548, 116 + 84 * i - top, coins[i], 0x604020, 1);
    }
    return px;
}

/// The attendance window's backdrop: heading band, the 5 x 4 day grid, the reward and days-left
/// panels on the right.
inline std::vector<uint32_t> AttendanceBoard() {
    constexpr int w = 488, h = 413;
    std::vector<uint32_t> px = Plate(w, h, 0xFBF4E6, 0x9C7A5A);
    Band(px, w, 1, 30, 0xE8D4B8);
    auto box = [&px](int x, int y, int bw, int bh, uint32_t fill, uint32_t frame) {
        for (int j = 0; j < bh; ++j)
            for (int i = 0; i < bw; ++i) {
                const bool edge = i == 0 || j == 0 || i == bw - 1 || j == bh - 1;
                px[static_cast<size_t>((y + j) * w + x + i)] = edge ? frame : fill;
            }
    };
    for (int slot = 0; slot < 20; ++slot)
        box(26 + 62 * (slot % 5), 95 + 64 * (slot / 5), 59, 61, 0xFFFFFF, 0xC8A888);
    box(340, 95, 118, 77, 0xF4ECFC, 0xA088C0);
    box(345, 285, 109, 60, 0xB8B890, 0x7C7C50);
    return px;
}

/// A day slot's look: a frame of `ring` around `fill`, magenta outside it.
inline std::vector<uint32_t> DaySlot(uint32_t fill, uint32_t ring) {
    std::vector<uint32_t> px(59 * 61, 0xFF00FF);
    for (int y = 2; y < 59; ++y)
        for (int x = 2; x < 57; ++x)
            px[static_cast<size_t>(y * 59 + x)] = x < 5 || y < 5 || x > 53 || y > 55 ? ring : fill;
    return px;
}

/// A stamp over an attended day: a see-through disc of `colour` with a solid ring.
inline std::vector<uint32_t> Stamp(uint32_t colour) {
    std::vector<uint32_t> px(58 * 60, 0);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 58; ++x) {
            const int dx = x - 29, dy = y - 30, d2 = dx * dx + dy * dy;
            if (d2 <= 24 * 24)
                px[static_cast<size_t>(y * 58 + x)] = (d2 >= 20 * 20 ? 0xE0000000u : 0x60000000u) | colour;
        }
    return px;
}

} // namespace quest_detail

/// The pictures of the achievement book, the quest window and its detail window, relative to the
/// client folder.
inline std::vector<UiFile> MakeQuestUiPictureFiles() {
    using namespace quest_detail;
    std::vector<UiFile> f;
    const std::string ach = std::string(UiFolder()) + "achievement_re/";
    const std::string quest = std::string(UiFolder()) + "renew_questui/";
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    // The category column, its rows and its fold-out.
    add(ach + "bg_tab.bmp", 102, 697, Plate(102, 697, 0xF3E6D8, 0xB89478));
    add(ach + "tab_out.bmp", 102, 40, Plate(102, 40, 0xEAD2BC, 0xB89478));
    add(ach + "tab_over.bmp", 102, 40, Plate(102, 40, 0xF4DCC4, 0xB89478));
    add(ach + "tab_press.bmp", 102, 40, Plate(102, 40, 0xFFF6E8, 0x9C6B5A));
    add(ach + "tab_sub_out.bmp", 102, 26, Plate(102, 26, 0xF8ECE0, 0xD8C0A8));
    add(ach + "tab_sub_over.bmp", 102, 26, Plate(102, 26, 0xFCF2E8, 0xD8C0A8));
    add(ach + "tab_sub_press.bmp", 102, 26, Plate(102, 26, 0xFFFFFF, 0x9C6B5A));
    add(ach + "tab_subarrow.bmp", 8, 12, Badge(8, 12, 0x9C1810, 0x9C1810));
    // The page backgrounds: a frame and the bands behind their headings.
    struct Page {
        const char* name;
        int w, h;
        uint32_t fill;
        std::vector<std::array<uint32_t, 3>> bands; // top, bottom, colour
    };
    const Page pages[] = {
        {"bg_upper.bmp", 750, 46, 0xF6EADC, {{4, 42, 0xFBF3EA}}},
        {"bg_summary.bmp", 648, 404, 0xFFFBF6, {{20, 42, 0xF3E6D8}, {285, 308, 0xF3E6D8}}},
        {"bg_detail.bmp", 328, 405, 0xFFFBF6, {{8, 32, 0xF3E6D8}, {296, 366, 0xF8EEE4}}},
    };
    for (const Page& page : pages) {
        std::vector<uint32_t> px = Plate(page.w, page.h, page.fill, 0xB89478);
        for (const auto& [top, bottom, colour] : page.bands)
            Band(px, page.w, static_cast<int>(top), static_cast<int>(bottom), colour);
        add(ach + page.name, page.w, page.h, px);
    }
    add(ach + "upper_trophy.bmp", 30, 40, Badge(30, 40, 0xE0B040, 0xA07820));
    add(ach + "bg_list.bmp", 320, 405, Plate(320, 405, 0xFFFBF6, 0xB89478));
    add(ach + "list_out.bmp", 309, 81, Plate(309, 81, 0xFDF6EE, 0xE0CCB8));
    add(ach + "list_press.bmp", 309, 81, Plate(309, 81, 0xFCE8D0, 0xC07850));
    add(ach + "list_complete_out.bmp", 309, 81, Plate(309, 81, 0xF2F6EA, 0xC8D4B0));
    add(ach + "list_complete_press.bmp", 309, 81, Plate(309, 81, 0xE4F0D0, 0x789050));
    add(ach + "list_pin.bmp", 14, 14, Badge(14, 14, 0xD03030, 0x801818));
    add(ach + "badge_complete.bmp", 14, 14, Badge(14, 14, 0x60B050, 0x307828));
    add(ach + "list_rewardbox_default.bmp", 20, 18, Plate(20, 18, 0xC8A070, 0x805830));
    add(ach + "list_rewardbox_not_receive.bmp", 20, 18, Plate(20, 18, 0xF0C040, 0xA07010));
    add(ach + "detail_stamp.bmp", 56, 28, Badge(56, 28, 0xE06040, 0xA03020));
    add(ach + "detail_bullet.bmp", 5, 5, Plate(5, 5, 0xA55239, 0xA55239));
    const std::pair<const char*, uint32_t> receive[4] = {{"_out.bmp", 0x5A9CD0},
                                                         {"_over.bmp", 0x78B4E0},
                                                         {"_press.bmp", 0x3C7CB0},
                                                         {"_disable.bmp", 0xB4B4B4}};
    for (const auto& [suffix, colour] : receive)
        add(ach + "btn_receive" + suffix, 148, 26, ButtonFace(148, 26, colour, 0xFFFFFF, kPlainControls));
    add(ach + "reward_title.bmp", 60, 52, Plate(60, 52, 0xF0E0F8, 0x9060B0));
    add(ach + "reward_buff.bmp", 60, 52, Plate(60, 52, 0xE0F0F8, 0x4080B0));
    add(ach + "reward_item.bmp", 60, 52, Plate(60, 52, 0xF8F0E0, 0xB08040));
    add(ach + "scroll_v_bg_mid.bmp", 11, 11, Plate(11, 11, 0xEAD8C8, 0xEAD8C8));
    add(ach + "scroll_v_bg_down.bmp", 11, 11, Plate(11, 11, 0xEAD8C8, 0xEAD8C8));
    add(ach + "scroll_v_arrow_up.bmp", 11, 11, Plate(11, 11, 0xC89878, 0x9C6B5A));
    add(ach + "scroll_v_arrow_down.bmp", 11, 11, Plate(11, 11, 0xC89878, 0x9C6B5A));
    for (const char* part : {"up", "mid", "down"})
        add(ach + "scroll_v_thumb_" + part + ".bmp", 11, 4, Plate(11, 4, 0xA06848, 0xA06848));
    const std::pair<const char*, uint32_t> icons[] = {
        {"walk", 0x50A070}, {"hunt", 0xC05838}, {"map", 0x3868B0}, {"star", 0xE0B040}};
    for (const auto& [name, colour] : icons)
        add(ach + "icon_" + name + ".bmp", 36, 36, Plate(36, 36, colour, 0x404040));

    // The quest window, one background per tab, its rows and switches.
    for (int tab = 1; tab <= 3; ++tab) {
        std::vector<uint32_t> px = Panel(381, 466, 0xF6F0E6, 0xE8DCC8, 0x806040);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 381; ++x)
                px[static_cast<size_t>(y * 381 + x)] = 0xD0B48C;
        for (int t = 0; t < 3; ++t)
            for (int y = 17 + 114 * t + 2; y < 17 + 114 * (t + 1) - 2; ++y)
                for (int x = 2; x < 28; ++x)
                    px[static_cast<size_t>(y * 381 + x)] = t + 1 == tab ? 0xFFF8EE : 0xC8B49C;
        add(quest + "bg_quest" + std::to_string(tab) + ".bmp", 381, 466, px);
    }
    add(quest + "bg_questList.bmp", 330, 46, Plate(330, 46, 0xFBF6EE, 0xD8C8B0));
    add(quest + "bg_questList_check.bmp", 330, 46, Plate(330, 46, 0xFFEAD0, 0xE47B2E));
    add(quest + "bg_questList_press.bmp", 330, 46, Plate(330, 46, 0xF8DCB8, 0xC05818));
    add(quest + "ico_nq.bmp", 28, 28, Plate(28, 28, 0x9090A0, 0x505060));
    for (const auto& [name, colour] : {std::pair{"ico_dq_hunt", 0xC05838u},
                                       std::pair{"ico_ep_post", 0x3868B0u}, std::pair{"ico_gq", 0x50A070u}})
        add(quest + name + ".bmp", 28, 28, Plate(28, 28, colour, 0x404040));
    add(quest + "bt_check_on.bmp", 14, 14, Plate(14, 14, 0x50A070, 0x306040));
    add(quest + "bt_check_off.bmp", 14, 14, Plate(14, 14, 0xFFFFFF, 0x808080));
    add(quest + "bt_lock_open.bmp", 20, 17, Plate(20, 17, 0xF0C040, 0x806020));
    add(quest + "bt_lock.bmp", 20, 17, Plate(20, 17, 0xA0A0A0, 0x505050));
    add(quest + "checkbox_on.bmp", 14, 14, Plate(14, 14, 0x3070C0, 0x204880));
    add(quest + "checkbox_off.bmp", 14, 14, Plate(14, 14, 0xFFFFFF, 0x808080));
    add(quest + "bt_scrollbar_arrow_upper.bmp", 5, 3, Plate(5, 3, 0x806040, 0x806040));
    add(quest + "bt_scrollbar_arrow_down.bmp", 5, 3, Plate(5, 3, 0x806040, 0x806040));
    add(quest + "bt_scrollBar_up.bmp", 7, 4, Plate(7, 4, 0xB08860, 0xB08860));
    add(quest + "bt_scrollBar_down.bmp", 7, 4, Plate(7, 4, 0xB08860, 0xB08860));
    for (const char* sub : {"bg_questSub.bmp", "bg_questSub2.bmp"}) {
        std::vector<uint32_t> px = Panel(342, 412, 0xFBF7F0, 0xEDE3D3, 0x806040);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 342; ++x)
                px[static_cast<size_t>(y * 342 + x)] = 0xD0B48C;
        Band(px, 342, 32, 56, 0xF0E0C8);
        add(quest + sub, 342, 412, px);
    }
    add(quest + "img_poring.bmp", 12, 12, Badge(12, 12, 0xF08090, 0xC05060));
    add(quest + "img_line.bmp", 340, 2, Plate(340, 2, 0xC8B49C, 0xC8B49C));
    add(quest + "img_questIocn.bmp", 36, 36, Plate(36, 36, 0xF4ECE0, 0xA08060));
    add(quest + "bg_quest01.bmp", 32, 32, Plate(32, 32, 0xF0E8D8, 0xF0E8D8));
    add(quest + "bg_quest02.bmp", 32, 32, Plate(32, 32, 0xE8F0E0, 0xE8F0E0));
    add(quest + "img_herbs.bmp", 120, 80, Panel(120, 80, 0xD8F0D0, 0x90C080, 0x406030));
    const std::string basic = std::string(UiFolder()) + "basic_interface/";
    add(basic + "btn_close.bmp", 50, 18, ButtonFace(50, 18, 0xC8D0E0, 0x506078, kPlainControls));
    add(basic + "btn_close_a.bmp", 50, 18, ButtonFace(50, 18, 0xE0E8F4, 0x506078, kPlainControls));
    add(basic + "btn_close_b.bmp", 50, 18, ButtonFace(50, 18, 0x3070C0, 0xFFFFFF, kPlainControls));
    // The roulette's board, its two buttons and the row arrow (magenta is the arrow's clear part).
    const std::string wheel = basic + "roullette/";
    add(wheel + "roulletteBG.bmp", 640, 480, RouletteBoard());
    add(wheel + "StartRoullette_a.bmp", 96, 34, Labelled(96, 34, 0x60B060, 0x206020, 0xFFFFFF, "SPIN"));
    add(wheel + "StartRoullette_b.bmp", 96, 34, Labelled(96, 34, 0x309030, 0x104010, 0xFFFFFF, "SPIN"));
    add(wheel + "GetWinPrize_a.bmp", 96, 34, Labelled(96, 34, 0xE0A040, 0x805010, 0xFFFFFF, "TAKE"));
    add(wheel + "GetWinPrize_b.bmp", 96, 34, Labelled(96, 34, 0xC08020, 0x603000, 0xFFFFFF, "TAKE"));
    std::vector<uint32_t> arrow(35 * 28, 0xFF00FF);
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 35 - std::abs(y - 14) * 2 && x < 35; ++x)
            arrow[static_cast<size_t>(y * 35 + 34 - x)] = 0xD04020;
    add(wheel + "stageArrow.bmp", 35, 28, arrow);
    // The mileage counter's backdrop and the mail and roulette icons.
    add(basic + "mileage_bg1.bmp", 96, 44, Labelled(96, 44, 0x4060A0, 0x203060, 0xFFFFFF, ""));
    add(basic + "rodexsystem/renewal/icon_noti_gotmail.bmp", 43, 43, Badge(43, 43, 0xF0D060, 0x806020));
    add(wheel + "RoulletteIcon.bmp", 43, 43, Badge(43, 43, 0xE06040, 0x802010));
    // The attendance window: backdrop, button, the blinking slot's looks and the two stamps.
    const std::string attend = std::string(UiFolder()) + "check_attendance/";
    add(attend + "attendance_bg.bmp", 488, 413, AttendanceBoard());
    add(attend + "bt_ok_normal.bmp", 148, 26, Plate(148, 26, 0xE8DCC8, 0x8C7058));
    add(attend + "bt_ok_press.bmp", 148, 26, Plate(148, 26, 0xD0C0A8, 0x6C5038));
    add(attend + "bt_slot_a.bmp", 59, 61, DaySlot(0xFFF0A0, 0xF0A020));
    add(attend + "bt_slot_b.bmp", 59, 61, DaySlot(0xFFFFFF, 0xF8D070));
    add(attend + "bt_slot_press.bmp", 59, 61, DaySlot(0xF0D080, 0xC08010));
    f.push_back({attend + "bt_slot_off.tga", Tga32(58, 60, Stamp(0x4060C0))});
    f.push_back({attend + "bt_slot_complete.tga", Tga32(58, 60, Stamp(0xD04040))});
    // The macro report: its greyed OK, the pick switch off and on, a row's delete cross.
    const std::string ui = UiFolder();
    add(ui + "btn_ok_c.bmp", 42, 20, Labelled(42, 20, 0xC8C8C8, 0x909090, 0xA0A0A0, "OK"));
    add(ui + "btn_q_active.bmp", 42, 20, Labelled(42, 20, 0xE8E8E8, 0x909090, 0x505050, "Pick"));
    add(ui + "btn_q_active_a.bmp", 42, 20, Labelled(42, 20, 0xF0C060, 0x906020, 0x402000, "Pick"));
    add(basic + "que_close_on.bmp", 11, 11, Badge(11, 11, 0xD05050, 0x802020));
    add(basic + "que_close_off.bmp", 11, 11, Badge(11, 11, 0xF07070, 0xA03030));
    // The dress room's stage behind the character and the pet evolution's arrow.
    add(basic + "dressroomback.bmp", 200, 180, Plate(200, 180, 0xEEF0F6, 0x8090B0));
    add(ui + "img_next.bmp", 40, 30, Labelled(40, 30, 0xFFFFFF, 0xFFFFFF, 0x3050A0, ">>"));
    return f;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> QuestUiPictureFiles() {
    static const std::vector<UiFile> kept = MakeQuestUiPictureFiles();
    return kept;
}

/// The healer's portrait sprite, the roulette's sprites and the status description the buff
/// rewards show.
inline std::vector<UiFile> MakeQuestDemoFiles() {
    using namespace scene_detail;
    std::vector<UiFile> f;
    const SpritePair healer = Figure("data/sprite/npc/velmor_healer", 0x50A070);
    f.push_back({healer.base + ".spr", Bytes(healer.spr.Bytes())});
    f.push_back({healer.base + ".act", Bytes(healer.act.Bytes())});
    // The roulette's animated buttons and row arrow: one framed picture each.
    const struct {
        const char* name;
        int w, h;
        uint32_t fill, ring;
    } wheel[] = {{"Start", 96, 34, 0x80D080, 0x206020},
                 {"GetWinPrize", 96, 34, 0xF0C060, 0x805010},
                 {"stageArrow", 35, 28, 0xE06030, 0x802010}};
    for (const auto& s : wheel) {
        SpritePair p{std::string("data/sprite/roullette/") + s.name, {}, {}};
        p.spr.trueColour.push_back(Picture(s.w, s.h, [s](int x, int y) {
            const bool edge = x < 2 || y < 2 || x >= s.w - 2 || y >= s.h - 2;
            return 0xFF000000u | (edge ? s.ring : s.fill);
        }));
        // Lifted so that the picture lies on the button it stands in for, at the top of its box.
        p.act.actions.push_back({Centred(0, s.w, s.h, s.h / 2 + s.h)});
        f.push_back({p.base + ".spr", Bytes(p.spr.Bytes())});
        f.push_back({p.base + ".act", Bytes(p.act.Bytes())});
    }
    f.push_back({"data/LuaFiles514/Lua Files/StateIcon/StateIconInfo_F.lua",
                 "-- the descriptions of the status icons\n"
                 "StateIconDescript = { [12] = 'Blessing of Velmor: stronger for ten minutes.' }\n"
                 "function GetStateIconDescript(id, line) return StateIconDescript[id] or '' end\n"});
    return f;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> QuestDemoFiles() {
    static const std::vector<UiFile> kept = MakeQuestDemoFiles();
    return kept;
}

} // namespace mkclient
