#pragma once
// The chat window's data: its default tab layout and the script that turns layout tables into
// tabs, the pictures of its buttons, grips and icons, and its message texts (UTF-8; the table
// writes them in the code page).
#include "ControlData.h"
#include "UiData.h"

#include <map>
#include <string>
#include <vector>

namespace mkclient {

/// One default tab: its name and the channels it shows (switch n shows channel n − 1).
struct DefaultChatTab {
    const char* name;
    std::vector<int> channels;
};

inline const std::vector<DefaultChatTab>& DefaultChatTabs() {
    static const std::vector<DefaultChatTab> tabs = {
        {"General", {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 18, 19, 20, 21}},
        {"Battle", {0, 8, 9, 10, 15, 16, 17}},
        {"Party", {2, 3, 4, 20}},
    };
    return tabs;
}

/// "Lua Files\ChatWndInfo\ChatWndInfo": the drag switch and one table per default tab, in the
/// layout file's own form.
inline std::string DefaultChatLayoutScript() {
    std::string s = "-- the chat window's tabs when no saved layout stands\nCanDragWnd = 1\n\n";
    int block = 1;
    for (const DefaultChatTab& tab : DefaultChatTabs()) {
        s += "ChatSubWnd_" + std::to_string(block++) + " = {\n";
        s += "\tXPos = 0,\n\tYPos = 0,\n\tWidth = 0,\n\tHeight = 0,\n\tTabState = \"On\",\n";
        s += std::string("\tTabName = \"") + tab.name + "\",\n";
        for (int n = 1; n <= 22; ++n) {
            bool on = false;
            for (int channel : tab.channels)
                on = on || channel == n - 1;
            s += "\toption" + std::to_string(n) + " = " + (on ? "1" : "0") + ",\n";
        }
        s += "}\n\n";
    }
    return s;
}

/// "Lua Files\ChatWndInfo\ChatWndInfo_F": the tables ChatSubWnd_1, _2 … in order become tabs.
inline std::string ChatLayoutFunctionsScript() {
    return "-- turns the layout tables ChatSubWnd_1, ChatSubWnd_2 ... into the chat window's tabs\n"
           "local n = 1\n"
           "while type(_G['ChatSubWnd_' .. n]) == 'table' do\n"
           "  local t = _G['ChatSubWnd_' .. n]\n"
           "  local state = t.TabState == 'On' and 'On' or 'Off'\n"
           "  local name = type(t.TabName) == 'string' and t.TabName or ''\n"
           "  local key = SetSubChatWndList(state, name, tonumber(t.XPos) or 0, tonumber(t.YPos) or 0,\n"
           "                                tonumber(t.Width) or 0, tonumber(t.Height) or 0)\n"
           "  if key >= 0 then\n"
           "    for option = 1, 22 do\n"
           "      SetSubChatWndOption(state, key, option, tonumber(t['option' .. option]) or 0)\n"
           "    end\n"
           "  end\n"
           "  n = n + 1\n"
           "end\n";
}

inline const std::map<int, std::string>& ChatWndMessages() {
    static const std::map<int, std::string> texts = {
        // refusals and notices
        {1578, "더 이상 추가 할 수 없습니다."},
        {1776, "탭사이즈 크기가 초과되어 추가할 수 없습니다."},
        {3042, "해당 메시지는 사용 할 수 없는 내용을 포함하고 있습니다."},
        {190, "영어만 됩니다."},
        {2812, " 해당 태그는 이름으로 사용하실 수 없습니다."},
        {192, "귓말 리스트가 없습니다."},
        {1577, "지정하신 탭 이름이 너무 길어 변경 할 수 없습니다."},
        // the target list and the input bar's tooltips
        {85, "전체에게 보냄"},
        {86, "파티에게 보냄"},
        {437, "길드에게 보냄"},
        {2361, "클랜에게 보냄"},
        {3187, "수신인 설정"},
        {3188, "수신그룹 설정"},
        {3189, "크기 변경(F10)"},
        // the channel option window
        {1289, "배틀 메시지 창 표시 정보"},
        {1777, " 창 표시 정보"},
        {1291, "일반 메시지"},
        {1277, "공개 채팅 메시지 표시"},
        {1278, "귓속말 채팅 메시지 표시"},
        {1279, "파티 채팅 메시지 표시"},
        {1280, "길드 채팅 메시지 표시"},
        {1281, "아이템 획득/드롭 메시지 표시"},
        {1282, "장비 장착/해제 메시지 표시"},
        {1283, "상태이상 메시지 표시"},
        {1284, "파티원의 주요 아이템 획득 메시지 표시"},
        {1285, "파티원의 상태이상 메시지 표시"},
        {1286, "스킬 사용 실패 메시지 표시"},
        {1287, "파티 설정 메시지 표시"},
        {1288, "장비 손상 메시지 표시"},
        {1331, "공성 정보 메시지 표시"},
        {1549, "파티원 찾기 메세지"},
        {1618, "전투 메시지"},
        {1619, "파티원 전투 메시지"},
        {1620, "획득 경험치"},
        {1622, "퀘스트 정보 표시"},
        {1623, "전장 정보 표시"},
        {2365, "클랜 채팅 메시지 표시"},
        {2980, "호출 메시지 표시"},
    };
    return texts;
}

/// The chat windows' pictures, relative to the interface folder.
inline std::vector<UiFile> ChatWndFiles(const ControlLook& l) {
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({name, Bmp24(w, h, px)});
    };
    auto solid = [](int w, int h, uint32_t c) {
        return std::vector<uint32_t>(static_cast<size_t>(w * h), c);
    };
    // The top-row buttons, 12 × 11: a mark on a face; "_a" normal, "_b" hover and pressed.
    struct Mark {
        const char* base;
        int direction; // arrow direction, -1 a cross, -2 a plus, -3 a bar
    } const marks[] = {
        {"stickoff", 0}, {"stickon", 1}, {"battle_option2", -3}, {"battle_option", -2}, {"wnd_mini", -1}};
    for (const Mark& m : marks)
        for (const auto& [suffix, fill] : {std::pair<const char*, uint32_t>{"_a", l.face}, {"_b", l.light}}) {
            std::vector<uint32_t> px = Framed(12, 11, fill, l);
            auto at = [&px](int x, int y) -> uint32_t& { return px[static_cast<size_t>(y * 12 + x)]; };
            if (m.direction >= 0)
                Arrow(px, 12, 11, m.direction, l.dark);
            for (int i = 3; i < 9; ++i) {
                if (m.direction == -1)
                    at(i, i - 1) = at(i, 9 - i) = l.dark;
                if (m.direction == -2)
                    at(i, 5) = at(6, i - 1) = l.dark;
                if (m.direction == -3)
                    at(i, 3) = at(i, 5) = at(i, 7) = l.dark;
            }
            add(std::string("basic_interface/") + m.base + suffix + ".bmp", 12, 11, px);
        }
    // The input bar: its background, the lower-left grip and the whisper-list button's states.
    std::vector<uint32_t> bar = solid(600, 24, 0x283040);
    for (int x = 0; x < 600; ++x)
        bar[static_cast<size_t>(x)] = l.dark;
    add("basic_interface/dialog_bg.bmp", 600, 24, bar);
    add("basic_interface/dialog_mid.bmp", 3, 24, solid(3, 24, l.dark));
    const uint32_t listFills[] = {l.face, l.light, l.accent};
    for (int i = 0; i < 3; ++i) {
        std::vector<uint32_t> px = Framed(12, 16, listFills[i], l);
        Arrow(px, 12, 16, 0, l.dark);
        add("basic_interface/dialog_btn" + std::to_string(i) + ".bmp", 12, 16, px);
    }
    // The chat-mode and drag-lock icons, and the detached window's corner grip.
    add("basic_interface/chatmode_on.bmp", 12, 9, Disc(12, 9, 4, l.dark, 0x40C040, 3));
    add("basic_interface/chatmode_off.bmp", 12, 9, Disc(12, 9, 4, l.dark, 0x808080, 3));
    add("basic_interface/unlock_dragwnd.bmp", 9, 9, Disc(9, 9, 4, l.dark, l.light, 2));
    add("basic_interface/lock_dragwnd.bmp", 9, 9, Disc(9, 9, 4, l.dark, l.accent, 2));
    std::vector<uint32_t> grip = solid(14, 14, 0xFF00FF);
    for (int y = 0; y < 14; ++y)
        for (int x = 14 - y; x < 14; ++x)
            if ((x + y) % 3 == 0)
                grip[static_cast<size_t>(y * 14 + x)] = l.light;
    add("btn_resize.bmp", 14, 14, grip);
    // The channel switches' on and off marks.
    add("basic_interface/grp_online.bmp", 12, 12, Disc(12, 12, 5, l.dark, 0x40C040, 4));
    add("basic_interface/grp_offline.bmp", 12, 12, Disc(12, 12, 5, l.dark, 0x909090, 4));
    // The mini window's two buttons, 32 × 32, on and off.
    for (const auto& [name, colour] : {std::pair<const char*, uint32_t>{"st", 0x3070C0}, {"bt", 0xC07030}})
        for (const auto& [suffix, alpha] : {std::pair<const char*, uint32_t>{"_a", 0xFF}, {"_b", 0x80}}) {
            std::vector<uint32_t> px(32 * 32, alpha << 24 | colour);
            f.push_back({std::string("basic_interface/") + name + suffix + ".tga", Tga32(32, 32, px)});
        }
    return f;
}

inline std::vector<UiFile> MakeChatWndPictureFiles() {
    std::vector<UiFile> files;
    for (UiFile& f : ChatWndFiles(kPlainControls))
        files.push_back({UiFolder() + f.path, std::move(f.content)});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> ChatWndPictureFiles() {
    static const std::vector<UiFile> kept = MakeChatWndPictureFiles();
    return kept;
}

} // namespace mkclient
