#pragma once
// The social-network posting window's pictures (capture, part capture and send buttons, the two
// mascots, the caution mark and the message's scroll thumb), its texts and the key that opens it.
#include "ControlData.h"
#include "LoginData.h"
#include "PixelFont.h"
#include "QuestUiData.h"
#include "UiData.h"

#include <map>
#include <string>
#include <vector>

namespace mkclient {

/// The pictures, relative to the interface folder.
inline std::vector<UiFile> SnsPictureFiles(const ControlLook& l = kPlainControls) {
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    const std::string sns = "sns/";
    const std::pair<const char*, const char*> buttons[] = {
        {"btn_capture", "All"}, {"btn_capturePart", "Part"}, {"btn_send", "Send"}};
    const char* states[3] = {"_normal.bmp", "_over.bmp", "_press.bmp"};
    for (const auto& [stem, word] : buttons)
        for (int s = 0; s < 3; ++s)
            add(sns + stem + states[s], 46, 20, LabelledFace(46, 20, s, word, l));
    add(sns + "img_poring1.bmp", 28, 24, quest_detail::Badge(28, 24, 0xF0A0B8, 0xB05070));
    add(sns + "img_poring2.bmp", 20, 18, quest_detail::Badge(20, 18, 0xA0D0F0, 0x4070A0));
    {
        std::vector<uint32_t> px(11 * 11, 0xFF00FF);
        for (int y = 0; y < 11; ++y)
            for (int x = 5 - y / 2; x <= 5 + y / 2; ++x)
                px[static_cast<size_t>(y * 11 + x)] = (x == 5 && y >= 3 && y <= 7) ? 0x202020 : 0xF0C020;
        add(sns + "ico_caution.bmp", 11, 11, px);
    }
    add(sns + "scrollBar.bmp", 3, 12, Panel(3, 12, 0xD6673A, 0xB04820, 0x903010));
    return f;
}

/// The posting window's texts (UTF-8 here).
inline const std::map<int, std::string>& SnsMessages() {
    static const std::map<int, std::string> texts = {
        {2844, "스크린샷 파일이 첨부 되지 않았습니다."},
        {2901, "자유롭게 코멘트를 남겨보세요."},
        {2954, "전체 화면 캡쳐"},
        {2955, "부분 화면 캡쳐"},
        {2956, "보내기"},
        {2961, "이미지 없음"},
        {3038, "벨메리아 "},
        {3039, "Other players' names may show in the picture."},
        {3145, "The last place beside the screen is taken."},
        {3234, "SNS 로그인 후 사용 가능합니다."},
        {3235, "접속 할 수 있는 주소가 존재하지 않습니다."},
        {3240, "Posted."},
        {3478, "The post failed."},
    };
    return texts;
}

/// Lines added to the hot-key script: Alt + Y opens (or closes) the posting window.
inline std::string SnsScriptFor(const std::string& path) {
    const std::string tail = "HotKey.lua";
    if (path.size() < tail.size() || path.compare(path.size() - tail.size(), tail.size(), tail) != 0)
        return {};
    // The lists are counted: no gap may stand before the key.
    return "for i = 46, 52 do if HotKeyList[2][i] == nil then HotKeyList[2][i] = { 0, 0, '', 'Interface ' .. "
           "(100 + i) } end end\n"
           "HotKeyList[2][53] = { 89, 18, 'Alt + Y', 'Post a picture' }\n";
}

} // namespace mkclient
