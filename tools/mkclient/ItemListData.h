#pragma once
// The pictures of the item list windows of the demo client: the inventory's bottom controls,
// its sale-lock cells, notice and marks, the new-item and swap-set marks, and the companion
// skill list's arrows, flashing title bar and skill icons.
#include "ControlData.h"
#include "ItemListTexts.h"
#include "ItemWinData.h"
#include "LoginData.h"
#include "UiData.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace mkclient {

/// The pictures of the item list windows, relative to the interface folder.
inline std::vector<UiFile> MakeItemListPictureFiles() {
    using itemwin_detail::Box;
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    const uint32_t key = 0xFF00FF;
    // A small mark in the cell's top-left corner, the rest transparent.
    auto corner = [key](int side, uint32_t colour) {
        std::vector<uint32_t> px(32 * 32, key);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side - y; ++x)
                px[static_cast<size_t>(y * 32 + x)] = colour;
        return px;
    };
    // The empty cell of every item grid (the trade window's rows show it behind their icons):
    // one 32 x 32 cell whose right and bottom lines rule the grid, around a faint icon well.
    std::vector<uint32_t> cell(32 * 32, 0xF4F6FA);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t& p = cell[static_cast<size_t>(y * 32 + x)];
            if (x == 31 || y == 31)
                p = 0xC8D0DC;
            else if (x >= 3 && x < 29 && y >= 3 && y < 29)
                p = 0xEAEEF4;
        }
    add("basic_interface/itemwin_mid.bmp", 32, 32, cell);
    add("basic_interface/new_item.bmp", 32, 32, corner(9, 0x30B030));
    add("inventory/itemwin_new_lock.bmp", 32, 32, corner(9, 0xD08030));
    add("inventory/itemwin_mid_lock.bmp", 32, 32, Box(32, 32, 0xE8D8C8, 0xB09070));
    add("inventory/item_drop_lock_on.bmp", 14, 11, Box(14, 11, 0xC04040, 0x602020));
    add("inventory/item_drop_lock_off.bmp", 14, 11, Box(14, 11, 0xE0E0E0, 0x808080));
    add("inventory/item_compare_on.bmp", 12, 12, Box(12, 12, 0x4060C0, 0x203060));
    add("inventory/item_compare_off.bmp", 12, 12, Box(12, 12, 0xE0E0E0, 0x808080));
    add("inventory/icon_num.bmp", 10, 10, Box(10, 10, 0xD0B060, 0x605020));
    add("inventory/icon_weight.bmp", 12, 10, Box(12, 10, 0x90A0B0, 0x404850));
    for (const char* name : {"bt_itemDeal_lock_off", "bt_itemDeal_lock_over", "bt_itemDeal_lock_press"})
        add(std::string("inventory/") + name + ".bmp", 30, 16, Box(30, 16, 0xE0E8F0, 0x607080));
    for (const char* name : {"bt_itemdeal_lock_on", "bt_itemDeal_lock_on_over", "bt_itemDeal_lock_on_press"})
        add(std::string("inventory/") + name + ".bmp", 30, 16, Box(30, 16, 0xF0C0A0, 0x905030));
    // The sale-lock notice: a dark band with a small close cross at its right end.
    std::vector<uint32_t> band(242 * 26, 0x4A3A30);
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 242; ++x)
            if (x == 0 || y == 0 || x == 241 || y == 25)
                band[static_cast<size_t>(y * 242 + x)] = 0x201810;
    add("inventory/popup_itemDeal_lock.bmp", 242, 26, band);
    std::vector<uint32_t> cross(9 * 9, key);
    for (int i = 0; i < 9; ++i) {
        cross[static_cast<size_t>(i * 9 + i)] = 0xF0F0F0;
        cross[static_cast<size_t>(i * 9 + 8 - i)] = 0xF0F0F0;
    }
    add("inventory/bt_close.bmp", 9, 9, cross);
    for (const char* name : {"bt_sort", "bt_sort_over", "bt_sort_press"})
        add(std::string("inventory/") + name + ".bmp", 30, 16, Box(30, 16, 0xD8E8D8, 0x507050));
    // The swap-set mark over an icon: a small ring in the corner.
    std::vector<uint32_t> ring(24 * 24, key);
    for (int y = 0; y < 9; ++y)
        for (int x = 15; x < 24; ++x)
            ring[static_cast<size_t>(y * 24 + x)] =
                (x == 15 || y == 8 || x == 23 || y == 0) ? 0x2060C0 : 0xF0F0FF;
    add("swap_equipment/ico_change.bmp", 24, 24, ring);
    add("swap_equipment/bg_change.bmp", 24, 24, std::vector<uint32_t>(24 * 24, 0xFFFFFF));
    // The companion skill list: use-level arrows, the title bar lit while the list just
    // changed, and the icons of the demo homunculus's skills.
    for (int dir = 2; dir <= 3; ++dir) {
        std::vector<uint32_t> px(11 * 11, key);
        Arrow(px, 11, 11, dir, 0x304870);
        add(dir == 2 ? "basic_interface/arw_left.bmp" : "basic_interface/arw_right.bmp", 11, 11, px);
    }
    for (const char* piece : {"left", "mid", "right"})
        add(std::string("basic_interface/titlebar_") + piece + "2.bmp", 12, 17,
            Panel(12, 17, 0xE0A040, 0xB07020, 0x805010));
    add("item/homun_rush.bmp", 24, 24, Disc(24, 24, 10, 0x602010, 0xE06030, 6));
    add("item/homun_guard.bmp", 24, 24, Panel(24, 24, 0x6080C0, 0x304070, 0x203050));
    add("item/homun_calm.bmp", 24, 24, Disc(24, 24, 10, 0x206040, 0x50C090, 6));
    // The storage: its vertical category strip (one picture per chosen tab), the category
    // boxes, the search field and button, and the numbered bottom bar.
    for (int chosen = 0; chosen < 8; ++chosen) {
        std::vector<uint32_t> strip(20 * 235, 0xC8D0DC);
        for (int y = 0; y < 235; ++y)
            for (int x = 0; x < 20; ++x) {
                const int tab = std::min(y * 8 / 235, 7);
                const bool edge = x == 0 || x == 19 || (y * 8) % 235 < 8;
                strip[static_cast<size_t>(y * 20 + x)] =
                    edge            ? 0x607080u
                    : tab == chosen ? 0xF4F6FAu
                                    : 0xC8D0DCu + static_cast<uint32_t>(tab) * 0x020202u;
            }
        char name[40];
        std::snprintf(name, sizeof name, "basic_interface/tab_item_%02d.bmp", chosen + 1);
        add(name, 20, 235, strip);
    }
    const char* categories[] = {"소비", "캐시", "방어구", "무기", "의상", "투사체", "카드", "기타"};
    for (int i = 0; i < 8; ++i) {
        const uint32_t hue = 0x405060 + static_cast<uint32_t>(i) * 0x101418;
        add(std::string("basic_interface/") + categories[i] + "-1.bmp", 23, 23, Box(23, 23, 0xF8E0A0, hue));
        add(std::string("basic_interface/") + categories[i] + "-2.bmp", 23, 23, Box(23, 23, 0xE0E4EC, hue));
    }
    add("bg_search.bmp", 122, 18, Box(122, 18, 0xFFFFFF, 0x607080));
    for (const char* name : {"bt_search_normal", "bt_search_over", "bt_search_press"})
        add(std::string(name) + ".bmp", 30, 18, Box(30, 18, 0xD8E0F0, 0x405070));
    for (const char* piece : {"left", "mid", "right"})
        add(std::string("basic_interface/btnbar_") + piece + "3.bmp", 12, 21,
            Box(12, 21, 0xD4DCE8, 0x8090A0));
    return f;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> ItemListPictureFiles() {
    static const std::vector<UiFile> kept = MakeItemListPictureFiles();
    return kept;
}

} // namespace mkclient
