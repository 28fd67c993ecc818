#pragma once
// The pictures of the NPC talk, request, trade, whisper and party windows, relative to the
// interface folder: their answer buttons (each with its word), the trade window's title and body
// and its disabled buttons.
#include "LoginData.h"

#include <string>
#include <vector>

namespace mkclient {

inline std::vector<UiFile> TalkPictureFiles(const ControlLook& l = kPlainControls) {
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    const struct {
        const char* name;
        const char* word;
    } buttons[] = {{"btn_close", "Close"},
                   {"btn_buy", "Buy"},
                   {"btn_sell", "Sell"},
                   {"btn_exchange", "Trade"},
                   {"btn_apply", "Apply"}};
    for (const auto& b : buttons)
        AddWordButton(f, b.name, b.word, l);
    // The greyed pictures under the trade window's OK and exchange buttons.
    const ControlLook grey{0xC8C8C8, 0xDCDCDC, 0x909090, 0xA0A0A0};
    add("btn_ok_dis.bmp", 42, 20, LabelledFace(42, 20, 0, "OK", grey));
    add("btn_exchange_dis.bmp", 42, 20, LabelledFace(42, 20, 0, "Trade", grey));
    // The trade window: its fixed title strip and the two halves with the money fields below.
    {
        std::vector<uint32_t> px = Panel(560, 17, 0x5878A8, 0x304870, l.dark);
        add("basic_interface/titlebar_fix2.bmp", 560, 17, px);
    }
    {
        std::vector<uint32_t> px = Panel(560, 360, 0xF0F2F8, 0xDCE0EA, l.dark);
        for (int y = 0; y < 360; ++y)
            px[static_cast<size_t>(y * 560 + 279)] = px[static_cast<size_t>(y * 560 + 280)] = l.dark;
        for (const int left : {140, 420})
            for (int y = 312; y < 330; ++y)
                for (int x = left; x < left + 90; ++x)
                    px[static_cast<size_t>(y * 560 + x)] =
                        y == 312 || y == 329 || x == left || x == left + 89 ? l.dark : 0xFFFFFF;
        add("basic_interface/exchange_bg2.bmp", 560, 360, px);
    }
    return f;
}

} // namespace mkclient
