#pragma once
// The pictures of the item windows of the demo client: the description window's frames, card
// slots and item pictures, a card illustration, the book reader's buttons, the cart designs, the
// taming slot machine and the cash shop.
#include "ItemWinTexts.h"
#include "LoginData.h"
#include "SceneData.h"
#include "UiData.h"

#include <map>
#include <string>
#include <vector>

namespace mkclient {

namespace itemwin_detail {

inline std::vector<uint32_t> Box(int w, int h, uint32_t fill, uint32_t frame) {
    return FramedPlate(w, h, fill, frame);
}

/// An item picture: a tinted plate with a large round shape of the item's colour.
inline std::vector<uint32_t> ItemPicture(uint32_t rgb) {
    constexpr int w = 75, h = 100;
    std::vector<uint32_t> px = Box(w, h, 0xF4EEDC, 0x806040);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x - w / 2, dy = y - h / 2;
            if (dx * dx + dy * dy < 26 * 26)
                px[static_cast<size_t>(y * w + x)] = rgb;
        }
    return px;
}

/// A sprite of one true-colour picture in one motion of one action.
inline scene_detail::SpritePair OnePicture(const std::string& base, int w, int h, uint32_t fill,
                                           uint32_t ring) {
    using namespace scene_detail;
    SpritePair p{base, {}, {}};
    p.spr.trueColour.push_back(Picture(w, h, [=](int x, int y) {
        const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        return 0xFF000000u | (edge ? ring : fill);
    }));
    p.act.actions.push_back({Centred(0, w, h, h / 2)});
    return p;
}

} // namespace itemwin_detail

/// The pictures of the item windows, relative to the interface folder.
inline std::vector<UiFile> MakeItemWinPictureFiles() {
    using itemwin_detail::Box;
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    // The picture frame left of the description, and its comparison tint.
    add("basic_interface/collection_bg.bmp", 86, 118, Box(86, 118, 0xE8ECF4, 0x405070));
    add("basic_interface/collection_Comparison_bg.bmp", 86, 118, Box(86, 118, 0xF4E8D8, 0x705040));
    const SysBoxLook comparison{0x705040, 0xE0C8A8, 0xF8F0E4};
    for (const std::string& p : SysBoxPieceNames())
        f.push_back({"basic_interface/sysbox_comparison_" + p + ".bmp", SysBoxPiece(p, comparison)});
    // The tiled bodies of the description boxes.
    f.push_back({"sysbox_bg.bmp", SysBoxPiece("bg", kPlainLook)});
    f.push_back({"basic_interface/sysbox_comparison_bg.bmp", SysBoxPiece("bg", comparison)});
    add("empty_card_slot.bmp", 24, 24, Box(24, 24, 0xD0D8E8, 0x405070));
    add("disable_card_slot.bmp", 24, 24, Box(24, 24, 0x808080, 0x404040));
    add("basic_interface/comparison_empty_card_slot.bmp", 24, 24, Box(24, 24, 0xE8D8C0, 0x705040));
    add("basic_interface/comparison_disable_card_slot.bmp", 24, 24, Box(24, 24, 0x907860, 0x504030));
    add("basic_interface/btn_comparison_resize.bmp", 14, 14, Box(14, 14, 0xE0C8A8, 0x705040));
    add("collection/healing_draught.bmp", 75, 100, itemwin_detail::ItemPicture(0xC83232));
    add("collection/knife.bmp", 75, 100, itemwin_detail::ItemPicture(0x808890));
    add("collection/plain_tunic.bmp", 75, 100, itemwin_detail::ItemPicture(0x3C64B4));
    add("collection/card.bmp", 75, 100, itemwin_detail::ItemPicture(0x50A050));
    add("collection/book.bmp", 75, 100, itemwin_detail::ItemPicture(0x8A5A2A));
    add("item/card.bmp", 24, 24, Box(24, 24, 0x50A050, 0x205020));
    add("item/book.bmp", 24, 24, Box(24, 24, 0x8A5A2A, 0x402010));
    add("cardBmp/mossling.bmp", 300, 400, itemwin_detail::Box(300, 400, 0xA0D0A0, 0x305030));
    // The cash shop: its background, category tabs, page and cart buttons.
    add("basic_interface/OC_BackGround3.bmp", 640, 540, Box(640, 540, 0xF0F0F8, 0x405070));
    const char* tabs[] = {"신규", "인기", "한정", "임대장비", "영구장비",
                          "버프", "회복", "기타", "특가",     "검색"};
    for (const char* t : tabs) {
        add(std::string("basic_interface/") + t + "b.bmp", 60, 40, Box(60, 40, 0xB8C4DC, 0x405070));
        add(std::string("basic_interface/") + t + "a.bmp", 60, 40, Box(60, 40, 0xE0E8F8, 0x405070));
    }
    for (const char* p : {"OC_FirstPage", "OC_PrevPage", "OC_NextPage", "OC_LastPage"})
        add(std::string("basic_interface/") + p + ".bmp", 12, 12, Box(12, 12, 0xB8C4DC, 0x405070));
    // The buttons of the shop and search windows (the NPC shop's choice of buying or selling
    // among them), each with its word.
    const std::pair<const char*, const char*> buttons[] = {{"btn_buy", "Buy"},
                                                           {"btn_sell", "Sell"},
                                                           {"btn_find", "Find"},
                                                           {"btn_refresh", "Refresh"},
                                                           {"btn_close", "Close"}};
    for (const auto& [name, word] : buttons)
        AddWordButton(f, name, word, kPlainControls);
    return f;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> ItemWinPictureFiles() {
    static const std::vector<UiFile> kept = MakeItemWinPictureFiles();
    return kept;
}

/// The book buttons, the cart designs and the slot machine, relative to the client folder.
inline std::vector<UiFile> MakeItemWinSpriteFiles() {
    using namespace scene_detail;
    std::vector<UiFile> f;
    auto put = [&f](const SpritePair& p) {
        f.push_back({p.base + ".spr", Bytes(p.spr.Bytes())});
        f.push_back({p.base + ".act", Bytes(p.act.Bytes())});
    };
    const struct {
        const char* name;
        int w, h;
        uint32_t fill;
    } book[] = {{"책읽기", 24, 20, 0xC8A060},
                {"책갈피", 12, 20, 0xC03030},
                {"책왼쪽", 16, 16, 0x6080C0},
                {"책오른쪽", 16, 16, 0x6080C0},
                {"책닫기", 16, 16, 0x804040}};
    for (const auto& b : book)
        put(itemwin_detail::OnePicture(std::string("data/sprite/book/") + b.name, b.w, b.h, b.fill,
                                       0x402010));
    const char* carts[] = {"손수레",  "손수레1", "손수레2", "손수레3",      "손수레4",      "손수레5",
                           "손수레6", "손수레7", "손수레8", "선물상자카트", "포링싣은카트", "포링카트"};
    for (int i = 0; i < 12; ++i) {
        const uint32_t fill = 0x604020 + static_cast<uint32_t>(i) * 0x0A0C10;
        put(itemwin_detail::OnePicture(std::string("data/sprite/이팩트/") + carts[i], 56, 40, fill,
                                       0x302010));
    }
    // The slot machine: eight reel pictures; action 0 spins through them, action 1 runs ten
    // frames down to a result.
    SpritePair slot{"data/sprite/SlotMachine", {}, {}};
    for (int k = 0; k < 8; ++k)
        slot.spr.trueColour.push_back(Picture(120, 60, [k](int x, int y) {
            const bool edge = x < 2 || y < 2 || x > 117 || y > 57;
            const int reel = x / 40;
            const bool symbol = x % 40 > 10 && x % 40 < 30 && y > 15 && y < 45;
            const uint32_t colours[] = {0xD04040, 0x40A040, 0x4060D0, 0xD0A020,
                                        0xA040C0, 0x30B0B0, 0xE07020, 0x808080};
            return 0xFF000000u | (edge ? 0x302010u : symbol ? colours[(k + reel) % 8] : 0xF0E8D0u);
        }));
    // The reels' centre is the sprite's origin, which the taming window puts at its own centre.
    const auto reels = [](int k) { return Centred(k, 120, 60, 30); };
    std::vector<ActMotionDef> spin, stop;
    for (int k = 0; k < 8; ++k)
        spin.push_back(reels(k));
    for (int k = 0; k < 10; ++k)
        stop.push_back(reels(k % 8));
    slot.act.actions = {spin, stop};
    put(slot);
    return f;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> ItemWinSpriteFiles() {
    static const std::vector<UiFile> kept = MakeItemWinSpriteFiles();
    return kept;
}

} // namespace mkclient
