/*
 * Builds the demo client's shop data in memory as path-and-bytes entries: drawn bitmaps, head
 * sprites and Lua script text. Each Make function assembles its list from scratch, and a partner
 * without that prefix keeps the first result and hands out copies. Extra lines for existing
 * scripts come separately, as plain text chosen by the script's path. The parts are tied together
 * by names and ids: plain_cap and herb_crown appear as pictures and in the item lines, ids 5101
 * and 5102 in the item lines and the styling catalogue, and the banner file names in the pictures
 * and the banner script. Change one of these and its counterparts must follow.
 */
#pragma once
// The demo client's cash shop and styling shop: their pictures, two headgears sold in both, hair
// styles 3 and 5 to try on, the styling catalogue, the shop's two advertisement banners and a key
// that asks for the cash shop.
#include "ControlData.h"
#include "LoginData.h"
#include "PcData.h"
#include "UiData.h"

#include <cstdio>
#include <string>
#include <vector>

namespace mkclient {

/// Pictures relative to the interface folder.
inline std::vector<UiFile> MakeCashShopPictureFiles() {
    std::vector<UiFile> f;
    // Passes the same width and height to the painter and the bitmap writer, so the pixel count
    // always fits the bitmap's size. The three colours are 0xRRGGBB in the order top, bottom,
    // frame. It appends to f by reference, so f has to be declared first.
    const auto panel = [&f](const std::string& name, int w, int h, uint32_t top, uint32_t bottom, uint32_t frame) {
        f.push_back({name, Bmp24(w, h, Panel(w, h, top, bottom, frame))});
    };
    // The cash shop.
    const std::string c = "cashshop/";
    panel(c + "img_shop_bg.bmp", 723, 540, 0xF4EEE2, 0xE0D4BC, 0x6B5030);
    // Tab numbers start at 0 and go straight into the name, giving img_shop_tap0_off.bmp up to
    // img_shop_tap8_disable.bmp, three states for each tab.
    for (int i = 0; i < 9; ++i) {
        const std::string tab = c + "img_shop_tap" + std::to_string(i);
        panel(tab + "_off.bmp", 56, 28, 0xD8CCB4, 0xB8A888, 0x6B5030);
        panel(tab + "_on.bmp", 56, 28, 0xFFF4D8, 0xF0D890, 0x6B5030);
        panel(tab + "_disable.bmp", 56, 28, 0xC0C0C0, 0xA0A0A0, 0x707070);
    }
    for (const char* arrow : {"bt_arrowL", "bt_arrowR", "bt_arrowL2", "bt_arrowR2"}) {
        panel(c + arrow + "_off.bmp", 14, 14, 0xE0D0B0, 0xB09060, 0x604020);
        panel(c + arrow + "_on.bmp", 14, 14, 0xFFE8B0, 0xE0B060, 0x604020);
    }
    for (const char* button : {"btn_charge", "btn_refresh", "btn_buy"}) {
        panel(c + button + "_normal.bmp", 64, 22, 0x6090D0, 0x305090, 0x203050);
        panel(c + button + "_press.bmp", 64, 22, 0x80B0F0, 0x4070B0, 0x203050);
    }
    panel(c + "btn_searchbar_normal.bmp", 40, 18, 0xE0E0E0, 0xB0B0B0, 0x505050);
    panel(c + "btn_searchbar_over.bmp", 40, 18, 0xF0F0F0, 0xC0C0C0, 0x505050);
    panel(c + "btn_searchbar_press.bmp", 40, 18, 0xC0C0C0, 0x909090, 0x505050);
    panel(c + "img_shop_itemBg.bmp", 172, 126, 0xFFFFFF, 0xE8E0D0, 0xA08860);
    panel(c + "btn_add_normal.bmp", 80, 22, 0x60B060, 0x307030, 0x204020);
    panel(c + "btn_add_press.bmp", 80, 22, 0x80D080, 0x409040, 0x204020);
    panel(c + "btn_add_disable.bmp", 80, 22, 0xC0C0C0, 0xA0A0A0, 0x707070);
    panel(c + "img_shop_cart_bg.bmp", 185, 350, 0xFAF6EE, 0xE8DCC8, 0x6B5030);
    panel(c + "img_shop_itemBg2.bmp", 172, 54, 0xFFFFFF, 0xF0E8D8, 0xA08860);
    panel(c + "btn_close.bmp", 10, 10, 0xE06060, 0xA03030, 0x602020);
    for (const char* state : {"normal", "over", "press"}) {
        panel(c + "btn_plus_" + state + ".bmp", 12, 9, 0x80C080, 0x408040, 0x204020);
        panel(c + "btn_minus_" + state + ".bmp", 12, 9, 0xC08080, 0x804040, 0x402020);
    }
    panel(c + "shop_scroll_up.bmp", 7, 7, 0xB0A080, 0x807050, 0x504030);
    panel(c + "shop_scroll_down.bmp", 7, 7, 0xB0A080, 0x807050, 0x504030);
    // These names already end in .bmp, so unlike the loops above nothing is added to them.
    for (const char* bar : {"shop_bar_up.bmp", "shop_bar_mid.bmp", "shop_bar_down.bmp"})
        panel(c + bar, 7, 4, 0xD0C0A0, 0xA09070, 0x504030);
    panel(c + "btn_ad_off.bmp", 9, 9, 0xC0C0C0, 0x909090, 0x404040);
    panel(c + "btn_ad_on.bmp", 9, 9, 0xFFD040, 0xE09020, 0x404040);
    // The two banner names must match the ones set_cashshop_banner passes to add_cashshop_banner
    // in the banner script below.
    panel(c + "ad_velmor_market.bmp", 531, 51, 0x4070C0, 0x203870, 0x101C38);
    panel(c + "ad_eastreach_fair.bmp", 531, 51, 0xC07040, 0x703820, 0x381C10);
    // Item pictures of the goods and icons of the headgears.
    const struct {
        // The bare resource name: the folder and the .bmp ending are added in the loop. For the
        // two headgears it is the same name the AddItem lines use.
        const char* res;
        uint32_t colour;
    } goods[] = {{"healing_draught", 0xC04040}, {"plain_tunic", 0x8C6A3C}, {"knife", 0x909090},
                 {"airship_ticket", 0x4080C0}, {"plain_cap", 0x3C5AA0},     {"herb_crown", 0x3C8C3C}};
    // OR-ing 0x303030 sets bits in each channel and clears none, so the top is never darker than
    // the bottom. For the draught, 0xC04040 becomes 0xF07070 at the top and stays 0xC04040 at the
    // bottom.
    for (const auto& g : goods)
        panel(std::string("collection/") + g.res + ".bmp", 75, 100, g.colour | 0x303030, g.colour, 0x202020);
    // Only the two headgears get a small icon here, because they are the items this header adds to
    // the item table; the other goods get just their collection picture.
    panel("item/plain_cap.bmp", 24, 24, 0x6080C0, 0x3C5AA0, 0x203050);
    panel("item/herb_crown.bmp", 24, 24, 0x60B060, 0x3C8C3C, 0x204020);

    // The styling shop.
    const std::string s = "styleshop/";
    {
        // The window's back: open (the colour key) where the title bar and the pages show, a band
        // under the pages for the buy button and the diru line.
        std::vector<uint32_t> px(400 * 250, 0xFF00FF);
        // Pixels are stored row by row, so row 221 begins at index 221 * 400 = 88400. That row is
        // the darker dividing line, and rows 222 to 249 are the light band. Everything above keeps
        // the key colour from the initial fill.
        for (int y = 221; y < 250; ++y)
            for (int x = 0; x < 400; ++x)
                px[static_cast<size_t>(y * 400 + x)] = y == 221 ? 0xC0B0D8 : 0xF4F0FA;
        // Written directly rather than through panel, which would paint the whole area and leave
        // no key colour to see through.
        f.push_back({s + "bg_styling.bmp", Bmp24(400, 250, px)});
    }
    for (const char* tab : {"tab_hair", "tab_accessories", "tab_favorite"}) {
        panel(s + tab + "_off.bmp", 37, 50, 0xE0D8F0, 0xC0B0D8, 0x705890);
        panel(s + tab + "_off_over.bmp", 37, 50, 0xECE4F8, 0xD0C0E8, 0x705890);
        panel(s + tab + "_on.bmp", 37, 50, 0xFFFFFF, 0xF0E8FF, 0x705890);
    }
    // This tab has a single grey picture, with no hover or selected state, so it stays out of the
    // loop above.
    panel(s + "tab_2ndcostume_off.bmp", 37, 50, 0xC8C8C8, 0xA8A8A8, 0x707070);
    panel(s + "btn_buy_out.bmp", 76, 20, 0x9070C0, 0x604090, 0x302050);
    panel(s + "btn_buy_over.bmp", 76, 20, 0xA888D8, 0x7050A8, 0x302050);
    panel(s + "btn_buy_down.bmp", 76, 20, 0x7050A0, 0x503080, 0x302050);
    panel(s + "btn_buy_disable.bmp", 76, 20, 0xC8C8C8, 0xA0A0A0, 0x707070);
    panel(s + "shadow_chr_off.bmp", 56, 16, 0xE8E8E8, 0xD0D0D0, 0xD0D0D0);
    panel(s + "shadow_chr_on.bmp", 56, 16, 0xF0D8FF, 0xD8B0F0, 0xD8B0F0);
    for (const char* side : {"l", "r"}) {
        panel(s + "arrow_chr_" + side + "_upper_out.bmp", 10, 16, 0xB8A0D8, 0x8060B0, 0x403060);
        panel(s + "arrow_chr_" + side + "_upper_over.bmp", 10, 16, 0xD8C0F8, 0xA080D0, 0x403060);
        for (const char* state : {"out", "over", "press"})
            panel(s + "btn_rotatearrow_" + side + "_" + state + ".bmp", 18, 12, 0xD0C0E8, 0x9080B8, 0x403060);
    }
    panel(s + "btn_favorite_off.bmp", 16, 16, 0xE0E0E0, 0xB0B0B0, 0x606060);
    panel(s + "btn_favorite_off_over.bmp", 16, 16, 0xF0F0F0, 0xC0C0C0, 0x606060);
    panel(s + "btn_favorite_on.bmp", 16, 16, 0xFFE060, 0xE0A020, 0x806010);
    for (const char* state : {"out", "over", "press"}) {
        panel(s + "btn_refresh_" + state + ".bmp", 16, 16, 0xC0E0C0, 0x80B080, 0x305030);
        panel(s + "btn_delete_" + state + ".bmp", 16, 16, 0xF0B0B0, 0xC06060, 0x602020);
    }
    const uint32_t hair[8] = {0x503018, 0xA04030, 0xD0B060, 0x303030, 0x8050A0, 0x4070C0, 0xC0C0C0, 0x60A040};
    for (int i = 1; i <= 8; ++i) {
        char name[64];
        // The number is padded to two digits, so 3 gives color03. std::to_string would give color3
        // and change the file name.
        std::snprintf(name, sizeof name, "color%02d", i);
        // File names count from 1 and the array from 0, hence the shift; the loop's upper bound
        // must stay equal to the array's length.
        const uint32_t h = hair[i - 1];
        // The off and on swatches have the same flat fill and differ only in the frame, white for
        // off and black for on.
        panel(s + name + "_off.bmp", 20, 20, h, h, 0xFFFFFF);
        // Hover lightens the top by setting one bit per channel: 0x503018 becomes 0x703038. The
        // fourth colour, 0x303030, already has those bits, so there only the frame changes.
        panel(s + name + "_off_over.bmp", 20, 20, h | 0x202020, h, 0xE0E0E0);
        panel(s + name + "_on.bmp", 20, 20, h, h, 0x000000);
    }
    // Three equal colours make a plain line, whichever pixels of so thin a picture count as frame.
    panel(s + "line_dotted_2px.bmp", 2, 204, 0xC0B0D8, 0xC0B0D8, 0xC0B0D8);
    panel(s + "line_dotted_1px_light.bmp", 180, 1, 0xE0D8F0, 0xE0D8F0, 0xE0D8F0);
    panel(s + "bg_styling_color.bmp", 110, 70, 0xF4F0FA, 0xE8E0F4, 0xC0B0D8);
    panel(s + "check_able.bmp", 17, 13, 0x70C070, 0x409040, 0x205020);
    panel(s + "check_disable.bmp", 17, 13, 0xC0C070, 0x909040, 0x505020);
    panel(s + "Notcheck.bmp", 17, 13, 0xFFFFFF, 0xE0E0E0, 0x808080);
    panel(s + "checkbox_off.bmp", 17, 13, 0xF0F0F0, 0xE0E0E0, 0xA0A0A0);
    panel(s + "checkbox_mini_on.bmp", 10, 10, 0x70C070, 0x409040, 0x205020);
    panel(s + "checkbox_mini_non.bmp", 10, 10, 0xFFFFFF, 0xE0E0E0, 0x808080);
    panel(s + "checkbox_mini_off.bmp", 10, 10, 0xF0F0F0, 0xE0E0E0, 0xA0A0A0);
    panel(s + "icon_diru.bmp", 20, 20, 0xF0D060, 0xC09020, 0x604010);
    panel(s + "shadow_item_off.bmp", 31, 31, 0xF0F0F0, 0xE0E0E0, 0xE0E0E0);
    panel(s + "shadow_item_on.bmp", 31, 31, 0xE8D8FF, 0xD0B8F0, 0xD0B8F0);
    return f;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> CashShopPictureFiles() {
    // The static is filled on the first call, and C++ guarantees that this happens once even when
    // threads race for it. Returning by value gives each caller its own list to change without
    // touching the kept one.
    static const std::vector<UiFile> kept = MakeCashShopPictureFiles();
    return kept;
}

/// Hair styles 3 and 5 for both sexes, so the styling shop's arrows show another head.
inline std::vector<UiFile> MakeCashShopSpriteFiles() {
    std::vector<UiFile> files;
    const struct {
        // Used twice in the path, as the folder and as the file name's suffix: style 3 gives
        // 남/3_남.
        const char* sex;
        const char* style;
        uint32_t colour;
    } heads[] = {{"남", "3", 0x2A2A60}, {"남", "5", 0xC09040}, {"여", "3", 0x602A60}, {"여", "5", 0xD0A050}};
    for (const auto& h : heads) {
        const pc_detail::SpritePair p = pc_detail::Head(
            std::string("data/sprite/인간족/머리통/") + h.sex + "/" + h.style + "_" + h.sex, h.colour);
        // The sprite and its action file share one base path and differ only in the ending, so
        // they stay a pair.
        files.push_back({p.base + ".spr", pc_detail::Bytes(p.spr.Bytes())});
        files.push_back({p.base + ".act", pc_detail::Bytes(p.act.Bytes())});
    }
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> CashShopSpriteFiles() {
    static const std::vector<UiFile> kept = MakeCashShopSpriteFiles();
    return kept;
}

/// Lines added to the data scripts of the given path: the two headgears in the item table and
/// Alt + K for the cash shop (behaviour 137).
inline std::string CashShopScriptFor(const std::string& path) {
    const auto endsWith = [&](const char* tail) {
        // The length test must come first: for a path shorter than the tail, path.size() - n would
        // wrap round to a huge position and compare would throw. The match is case-sensitive and
        // looks only at the end, so any folder may stand in front.
        const size_t n = std::char_traits<char>::length(tail);
        return path.size() >= n && path.compare(path.size() - n, n, tail) == 0;
    };
    // This text has to follow the script's own main, since it saves that function in a local
    // before defining a replacement. The new main runs the old one first and, if that fails,
    // returns its result unchanged without adding the headgears.
    if (endsWith("iteminfo_true.lub"))
        return "-- the headgears of the shops\n"
               "local shopItemsMain = main\n"
               "function main()\n"
               "  local ok, msg = shopItemsMain()\n"
               "  if not ok then return ok, msg end\n"
               "  AddItem(5101, 'Cap', 'plain_cap', 'Plain Cap', 'plain_cap', 0, 1)\n"
               "  AddItem(5102, 'Crown', 'herb_crown', 'Herb Crown', 'herb_crown', 0, 2)\n"
               "  AddItemIdentifiedDesc(5101, 'A cap of blue felt.')\n"
               "  AddItemIdentifiedDesc(5102, 'A crown of woven herbs.')\n"
               "  return true, 'good'\n"
               "end\n";
    // Assigns into HotKeyList[2], so that table must already exist when the line runs, and
    // whatever stood at entry 37 is replaced. 75 and 18 are the key codes of K and Alt.
    if (endsWith("HotKey.lua"))
        return "HotKeyList[2][37] = { 75, 18, 'Alt + K', 'Cash shop' }\n";
    // An empty result means there is nothing to add for this path.
    return {};
}

/// The styling catalogue and the cash shop's banner script.
inline std::vector<UiFile> MakeCashShopScripts() {
    const std::string lua = "data/LuaFiles514/Lua Files/";
    // The question functions read StylingShopTables only when called, so the two styling scripts
    // may load in either order, but both must be loaded before the first question. Positions count
    // from 1 and are not the goods' numbers: HeadStyle position 3 is style 5, for 400 diru. An
    // unknown table has size 0 and an unknown position yields 0, yet BodyPalette also sells goods
    // 0, so bound positions by the size instead of testing for 0. BottomAccessory position 1
    // answers a payment of 0, 7001, 0. A position missing from StylingShopColouring counts as
    // true; only an explicit false turns it off.
    return {
        {lua + "StylingShop/StylingShopInfo_F.lua",
         "-- the styling catalogue's questions; a table entry is { goods, diru, item, alternative, doram }\n"
         "local function Entry(name, seq)\n"
         "  local t = StylingShopTables[name]\n"
         "  if t == nil then return nil end\n"
         "  return t[seq]\n"
         "end\n"
         "function StylingShop_GetSizeInTable(name)\n"
         "  local t = StylingShopTables[name]\n"
         "  if t == nil then return 0 end\n"
         "  return #t\n"
         "end\n"
         "function StylingShop_GetGoods(name, seq)\n"
         "  local e = Entry(name, seq)\n"
         "  if e == nil then return 0 end\n"
         "  return e[1]\n"
         "end\n"
         "function StylingShop_GetPayment(name, seq)\n"
         "  local e = Entry(name, seq)\n"
         "  if e == nil then return 0, 0, 0 end\n"
         "  return e[2], e[3], e[4]\n"
         "end\n"
         "function StylingShop_GetIsColoring(seq) return StylingShopColouring[seq] ~= false end\n"
         "function StylingShop_GetIsDoram(name, seq)\n"
         "  local e = Entry(name, seq)\n"
         "  return e ~= nil and e[5] == 1\n"
         "end\n"},
        {lua + "StylingShop/StylingShopInfo.lua",
         "-- what the styling shop sells and for how much diru\n"
         "StylingShopTables = {\n"
         "  HeadPalette = { {1, 100, 0, 0, 1}, {2, 100, 0, 0, 1}, {3, 150, 0, 0, 1}, {4, 150, 0, 0, 1},\n"
         "                  {5, 200, 0, 0, 1}, {6, 200, 0, 0, 1}, {7, 250, 0, 0, 1}, {8, 250, 0, 0, 1} },\n"
         "  HeadStyle = { {2, 300, 0, 0, 0}, {3, 300, 0, 0, 0}, {5, 400, 0, 0, 0} },\n"
         "  DoramHeadStyle = { {1, 300, 0, 0, 1}, {2, 300, 0, 0, 1} },\n"
         "  BodyPalette = { {0, 200, 0, 0, 0}, {2, 200, 0, 0, 0}, {3, 250, 0, 0, 0} },\n"
         "  DoramBodyPalette = { {0, 200, 0, 0, 1}, {1, 200, 0, 0, 1} },\n"
         "  TopAccessory = { {5101, 500, 0, 0, 1} },\n"
         "  MidAccessory = { },\n"
         "  BottomAccessory = { {5102, 0, 7001, 0, 1} },\n"
         "}\n"
         "StylingShopColouring = { }\n"},
        {lua + "DataInfo/tb_cashshop_banner.lua",
         "-- the cash shop's advertisement strip: a picture and the page it leads to\n"
         "function set_cashshop_banner()\n"
         "  add_cashshop_banner('ad_velmor_market.bmp', 'https://www.velmeria.example/market')\n"
         "  add_cashshop_banner('ad_eastreach_fair.bmp', 'https://www.velmeria.example/fair')\n"
         "end\n"},
    };
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> CashShopScripts() {
    static const std::vector<UiFile> kept = MakeCashShopScripts();
    return kept;
}

} // namespace mkclient
