#pragma once
// The system windows' data: the tip box's and tip of the day's pictures and texts, three loading
// pictures, the quit and restart menus' buttons, the second-password keypad's keys, the chat-room
// and command-list pictures, and the message texts of these windows (UTF-8; the table writer
// converts them).
#include "ControlData.h"
#include "ImageFiles.h"
#include "LoginData.h"
#include "PixelFont.h"
#include "UiData.h"
#include "platform/text/Codepage.h"

#include <cstdio>
#include <cstdlib>

#include <map>
#include <string>
#include <vector>

namespace mkclient {

inline std::map<int, std::string> SystemWndMessages() {
    return {
        // tips
        {174, "오늘의 팁"},
        {175, "^3850a0알고 계셨습니까... ^000000  //^709fed"},
        {176, "시작할때 열기"},
        {3238, "Velmeria Guide"},
        {3253, "검색어를 입력해주세요"},
        // chat rooms
        {13, "방제목를 입력하세요."},
        {14, "불량단어가 검출되었습니다."},
        {15, "암호를 입력하세요."},
        {16, "암호를 영문 4자 이상 입력하세요."},
        {125, "방 만들기"},
        {126, "방셋팅 바꾸기"},
        {130, "대화방"},
        {131, "명"},
        {190, "영어만 됩니다."},
        {200, "비공개"},
        {201, "공개"},
        {661, "채팅방을 개설 할 수 없습니다."},
        {64, "방이 잘 만들어 졌습니다."},
        {89, "비공개 : "},
        {90, "공개 : "},
        {127, "강퇴시키기"},
        {128, "방장권한 주기"},
        {129, "정보보기"},
        {191, "지금은 지원되지 않습니다."},
        {179, "(%s)님이 입장 하였습니다."},
        {180, "(%s)님이 퇴장 하였습니다."},
        // the keypad
        {17, "종료 하시겠습니까?"},
        {1012, "비밀번호"},
        {1013, "신규 비밀번호"},
        {1014, "확인 비밀번호"},
        {1016, "비밀번호가 서로 다릅니다."},
        {1887, "비밀번호는 4자리이하여야만 합니다."},
        {1905, "계정보안을 위하여 추가적인 패스워드를 설정합니다."},
        {1906, "아래의 숫자버튼을 마우스를 이용하여 4자리를 클릭하세요."},
        {2566, "로그인을 위해 패스워드를 입력해주세요."},
        // small prompts
        {299, "이메일 주소를 입력하세요."},
        {436, "기록할 메세지를 입력하시기 바랍니다."},
        {714, "채팅 금지 리스트"},
        {719, "채팅 금지 주기"},
        {720, "채팅 금지 완전 풀기 & 로그 삭제"},
        {721, "채팅 금지 시간 줄이기(로그 삭제 안됨)"},
        {940, "지금은 부재중~"},
        {941, "[자동응답] "},
        {942, "부재시 타인의 귓말에 자동응답합니다."},
        {943, "부재시 타인의 귓말에 자동응답하지 않습니다."},
        {944, "자동 응답 메시지를 입력하세요."},
        {1815, "생년월일 6자리를 입력하세요.(예시:801122)"},
    };
}

/// The tips of the day: '#' ends a tip.
inline std::string TipOfTheDayText() {
    return "Click on the ground to walk there.\r\nHold the button down to keep walking.\r\n#"
           "Press Enter to open the chat line.\r\nType /tip to see these tips again.\r\n#"
           "Alt+Y lists the chat commands.\r\n#";
}

/// "System/tipbox.lua": one tip with a picture, a blinking icon, a moving icon and a dotted
/// line; one of two pages; one without a picture; one with a monster's sprite for its picture.
inline std::string TipBoxScript() {
    // The pictures' paths are in the code page of the client's texts.
    const std::string picture = plat::codepage::K("유저인터페이스\\\\tipbox\\\\tip_walk");
    const std::string sprite = plat::codepage::K("몬스터\\\\VELMOR_SLIME");
    return "-- help tips: number, title, listed, picture; picture cell and scale; marks; pages\n"
           "function main()\n"
           "  AddTip(1, 'Moving around#walk', 1, '" +
           picture +
           "')\n"
           "  AddImgcoord(1, 5, 100)\n"
           "  AddPageEx(1, 1, 1, 150, 120, 150, 120, 0)\n"
           "  AddPageEx(1, 2, 0, 40, 260, 180, 260, 2)\n"
           "  AddPageEx(1, 6, 0, 60, 200, 170, 90, 0)\n"
           "  AddPage(1, 'Click on the ground to walk there.\\\\nThe dotted line shows the way.')\n"
           "  AddPage(1, 'Hold the button down to keep walking.\\\\nThe blinking mark is where you go.')\n"
           "  AddTip(2, 'Chatting with others', 1, '')\n"
           "  AddPage(2, 'Press Enter to type a chat line.\\\\nType /chat to open a chat room.')\n"
           "  AddTip(3, 'Slimes#slime', 1, '" +
           sprite +
           "')\n"
           "  AddImgcoord(3, 2, 100)\n"
           "  AddPage(3, 'Slimes hop about the fields of Velmor.\\\\nThey bite, but not hard.')\n"
           "  return true, 'good'\n"
           "end\n";
}

/// The loading pictures 0 to 2, each a landscape of its own colours with its number.
inline std::string LoadingPicture(int n) {
    constexpr int w = 640, h = 480;
    static const uint32_t sky[3] = {0x6A8CC8, 0xC88A5A, 0x5A4A8A}, land[3] = {0x4C8A3C, 0x8A6A3C, 0x2C4A5A};
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y * w + x)] =
                y < h * 3 / 5 + (x % 160 < 80 ? x % 80 : 80 - x % 80) / 4 ? sky[n % 3] : land[n % 3];
    DrawCentredText(px, w, h, "VELMERIA  " + std::to_string(n), 0xFFFFFF, 0x202020, 4);
    const imagefiles::Bytes b = imagefiles::Jpeg(w, h, px, 85);
    return std::string(b.begin(), b.end());
}

/// A button picture with a word: face colour by state (0 normal, 1 hover, 2 pressed, 3 disabled).
inline std::string WordButton(int w, int h, const std::string& word, int state) {
    static const uint32_t face[4] = {0xD8E0F0, 0xF0F4FC, 0xA8B8D8, 0xC8C8C8};
    std::vector<uint32_t> px = Framed(w, h, face[state], kPlainControls);
    DrawCentredText(px, w, h, word, state == 3 ? 0x909090 : 0x1C2838, face[state]);
    return Bmp24(w, h, px);
}

/// The pictures of the system windows, relative to the interface folder.
inline std::vector<UiFile> MakeSystemWndFiles() {
    std::vector<UiFile> f;
    auto bmp = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    const ControlLook& l = kPlainControls;
    // the tip box
    bmp("tipbox/TipboxBG.bmp", 480, 320, Panel(480, 320, 0xE8EEF8, 0xD0DCEC, l.dark));
    bmp("tipbox/bg_tipbox.bmp", 239, 320, Panel(239, 320, 0xF8FAFE, 0xECF0F8, l.dark));
    bmp("tipbox/btnbar_bottom.bmp", 480, 28, Panel(480, 28, 0xC8D4E8, 0xA8B8D4, l.dark));
    bmp("tipbox/img_noImage.bmp", 240, 320, Panel(240, 320, 0xDDDDDD, 0xBBBBBB, l.dark));
    bmp("tipbox/img_loading.bmp", 240, 320, Panel(240, 320, 0xE0ECD8, 0xC0D8B8, l.dark));
    bmp("tipbox/img_NoSearchResults.bmp", 240, 320, Panel(240, 320, 0xECD8D8, 0xD8B8B8, l.dark));
    {
        // The walking tip's picture: a field, a road and a figure.
        constexpr int w = 240, h = 320;
        std::vector<uint32_t> px = Panel(w, h, 0x9CC8F0, 0x68A050, l.dark);
        for (int y = 150; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x)
                if (y >= 150 && std::abs(x - 120 + (y - 150) / 3) < 12 + (y - 150) / 6)
                    px[static_cast<size_t>(y * w + x)] = 0xC8B080;
        for (int y = 210; y < 250; ++y)
            for (int x = 56; x < 72; ++x)
                px[static_cast<size_t>(y * w + x)] = y < 222 ? 0xF0C8A0 : 0x3050A0;
        DrawText(px, w, 8, 8, "WALKING", 0x203040, 2);
        bmp("tipbox/tip_walk.bmp", w, h, px);
    }
    for (int i = 1; i <= 6; ++i) {
        static const uint32_t colours[6] = {0xE03030, 0xF0B020, 0x30A030, 0x3060E0, 0xA040C0, 0xE04040};
        const int size = i == 6 ? 6 : 16, r = size / 2 - 1;
        bmp("tipbox/ico_effect" + std::to_string(i) + ".bmp", size, size,
            Disc(size, size, r, i == 6 ? colours[i - 1] : 0xFFFFFF, colours[i - 1], i == 6 ? r : r - 2));
    }
    {
        std::vector<uint32_t> search = Framed(24, 17, 0xD8E0F0, l);
        Arrow(search, 24, 17, 3, 0x304870);
        bmp("tipbox/btn_searchbar_normal.bmp", 24, 17, search);
        bmp("tipbox/btn_searchbar_over.bmp", 24, 17, search);
        bmp("tipbox/btn_searchbar_press.bmp", 24, 17, search);
    }
    for (int on = 0; on < 2; ++on) {
        std::vector<uint32_t> box = Framed(12, 12, 0xFFFFFF, l);
        if (on)
            for (int k = 3; k < 9; ++k)
                box[static_cast<size_t>(k * 12 + k)] = box[static_cast<size_t>(k * 12 + 11 - k)] = 0x2C4DA0;
        bmp(on ? "tipbox/checkBox_check.bmp" : "tipbox/checkBox.bmp", 12, 12, box);
    }
    f.push_back({"tipbox/btn_close_normal.bmp", WordButton(58, 20, "", 0)});
    f.push_back({"tipbox/btn_close_over.bmp", WordButton(58, 20, "", 1)});
    f.push_back({"tipbox/btn_close_press.bmp", WordButton(58, 20, "", 2)});
    for (int on = 0; on < 2; ++on)
        for (int right = 0; right < 2; ++right) {
            std::vector<uint32_t> px = Framed(14, 14, on ? 0xD8E0F0 : 0xE0E0E0, l);
            Arrow(px, 14, 14, right ? 3 : 2, on ? 0x2C4DA0 : 0xA0A0A0);
            bmp(std::string("tipbox/bt_arrow") + (right ? "R" : "L") + (on ? "_on" : "_off") + ".bmp", 14, 14,
                px);
        }
    // the quit and restart menus: restart, return, quit, character selection
    static const char* const kEsc[4][2] = {
        {"esc_01", "RESTART"}, {"esc_02", "CANCEL"}, {"esc_03", "EXIT"}, {"esc_04", "SAVE POINT"}};
    for (const auto& e : kEsc)
        for (int s = 0; s < 3; ++s)
            f.push_back(
                {std::string(e[0]) + static_cast<char>('a' + s) + ".bmp", WordButton(222, 22, e[1], s)});
    // the keypad
    bmp("basic_interface/2ndpassword_bg.bmp", 540, 348, Panel(540, 348, 0xF0F4FA, 0xD8E0EC, l.dark));
    for (int d = 0; d < 10; ++d)
        for (int s = 0; s < 3; ++s)
            f.push_back({"basic_interface/" + std::to_string(d) + "-" + static_cast<char>('a' + s) + ".bmp",
                         WordButton(56, 56, std::to_string(d), s)});
    for (int s = 0; s < 3; ++s)
        f.push_back({std::string("basic_interface/reset-") + static_cast<char>('a' + s) + ".bmp",
                     WordButton(56, 56, "RESET", s)});
    static const char* const kBig[6][2] = {{"btn_big_ok", "OK"},
                                           {"btn_big_change", "CHANGE"},
                                           {"btn_big_unused", "UNUSED"},
                                           {"btn_big_used", "USED"},
                                           {"btn_big_next", "NEXT"},
                                           {"btn_big_cancel", "CANCEL"}};
    static const char* const kSuffix[4] = {"", "_a", "_b", "_c"};
    for (const auto& b : kBig)
        for (int s = 0; s < 4; ++s)
            f.push_back({std::string(b[0]) + kSuffix[s] + ".bmp", WordButton(100, 24, b[1], s)});
    // the chat-room set-up body and the command list's tabs
    bmp("basic_interface/chatwin0_bg.bmp", 280, 103, Panel(280, 103, 0xF4F6FA, 0xE4E8F0, l.dark));
    for (int t = 1; t <= 2; ++t) {
        std::vector<uint32_t> px = Panel(20, 89, 0xD8E0F0, 0xB8C4DC, l.dark);
        for (int y = (t - 1) * 44 + 1; y < t * 44; ++y)
            for (int x = 1; x < 19; ++x)
                px[static_cast<size_t>(y * 20 + x)] = 0xF8FAFE;
        DrawText(px, 20, 7, 18, "1", 0x203040);
        DrawText(px, 20, 7, 62, "2", 0x203040);
        char name[40];
        std::snprintf(name, sizeof name, "basic_interface/tab_cmd_%02d.bmp", t);
        bmp(name, 20, 89, px);
    }
    return f;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> SystemWndFiles() {
    static const std::vector<UiFile> kept = MakeSystemWndFiles();
    return kept;
}

/// Lines added to the generated scripts: Alt+Y opens the command list (behaviour 115), the
/// command list's help texts, and "/showname" among the switches it lists.
inline std::string SystemWndScriptFor(const std::string& path) {
    auto endsWith = [&path](const std::string& tail) {
        return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (endsWith("HotKey.lua"))
        return "HotKeyBehaviours[18][89] = 115\n";
    if (endsWith("CmdInfo.lua"))
        return "DefaultCmdOnOffList['/showname'] = 0\nCmdOnOffList['/showname'] = 0\n";
    if (endsWith("OptionInfo_F.lua"))
        return "-- the command list's help texts; value is the switch's state for /showname, else -1\n"
               "CmdHelpTexts = {\n"
               "  ['/snap'] = 'Aim at the monster nearest the pointer',\n"
               "  ['/effect'] = 'Show skill effects',\n"
               "  ['/bgm'] = 'Play the music of the map',\n"
               "  ['/showname'] = 'Names under characters',\n"
               "  ['/tip'] = 'Open the guide',\n"
               "  ['/chat'] = 'Open a chat room',\n"
               "}\n"
               "function l_GetCmdHelpMsg(cmd, value)\n"
               "  local text = CmdHelpTexts[cmd] or ('Type ' .. cmd)\n"
               "  if value >= 0 then\n"
               "    if value ~= 0 then text = text .. ' (now on)' else text = text .. ' (now off)' end\n"
               "  end\n"
               "  return text\n"
               "end\n";
    return {};
}

/// The system windows' pictures with their folder, the loading pictures and the tip text.
inline std::vector<UiFile> MakeSystemWndPictureFiles() {
    std::vector<UiFile> files;
    for (UiFile& f : SystemWndFiles())
        files.push_back({UiFolder() + f.path, std::move(f.content)});
    for (int n = 0; n < 3; ++n) {
        char name[24];
        std::snprintf(name, sizeof name, "loading%02d.jpg", n);
        files.push_back({UiFolder() + std::string(name), LoadingPicture(n)});
    }
    files.push_back({"tipOfTheday.txt", TipOfTheDayText()});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> SystemWndPictureFiles() {
    static const std::vector<UiFile> kept = MakeSystemWndPictureFiles();
    return kept;
}

} // namespace mkclient
