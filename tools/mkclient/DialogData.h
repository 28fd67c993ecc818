#pragma once
// The small dialogs' data: the emotion list's title, the bank window's pictures (its background,
// the deposit and withdrawal buttons, the steppers and the amount buttons) and its texts, the
// companion windows' background and buttons, the timed-sale tool's buttons, the guild storage
// log's buttons and icons, and these windows' texts (UTF-8; the table writer converts them).
#include "ControlData.h"
#include "PixelFont.h"
#include "UiData.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace mkclient {

inline std::map<int, std::string> DialogMessages() {
    return {
        {542, "이모션 목록"},
        // the bank
        {2455, "은행 잔고가 부족합니다."},
        {2456, "보유한 Diru 가 부족해서 입금할 수 없습니다."},
        {2459, "보유 Diru 는 2,147,483,647 Diru를 넘을 수 없습니다."},
        {2465, "최대 2,147,483,647 Diru 까지만 보관이 가능합니다."},
        {2488, "숫자만 입력 가능합니다."},
        {2768, "2,147,483,647 Diru 이하로 입력 하십시오."},
        {2769, "1 Diru 이상 입력 하십시오."},
        {2770, "보유한 Diru 가 없습니다."},
        {2771, "디루 창고"},
        {2772, "창고보유액"},
        {2773, "소지금"},
        {2774, "입금"},
        {2775, "출금"},
        {2776, "1 z UP"},
        {2777, "1 z Down"},
        {2778, "Max"},
        {2779, "입력값이 없습니다"},
        {2780, "보유 Diru 부족"},
        {2781, "입력값 필요"},
        {2782, "문자 입력 불가"},
        {2783, "최대 입력 초과"},
        {2784, "최소 입력 미만"},
        {2785, "보유 Diru 부족"},
        {2786, "은행 잔고 부족"},
        {2787, "최대 보유 Diru 초과"},
        {3014, "제련 중에는 은행을 사용할 수 없습니다."},
        // the timed sale
        {2502, "한정판매 등록창"},
        {2503, "아이템 DB명"},
        {2504, "아이템 DB번호"},
        {2505, "판매 갯수"},
        {2506, "판매 시작시간"},
        {2507, "판매할 시간"},
        {2508, "판매할 갯수를 입력해 주세요"},
        {2509, "판매 시작시간을 입력해 주세요"},
        {2510, "판매 시작시간의 범위가 맞지 않습니다"},
        {2511, "판매할 시간을 입력해 주세요"},
        {2512, "Item DB Name을 입력해 주세요"},
        {2513, "Item ID 조회에 실패하였습니다. 확인 후 다시 시도해 주시기 바랍니다"},
        {2514, ">> ItemName : %s / Price : %dc / 수량 : %d / 판매기간 : %d월:%d일:%d시:%d분 ~ "
               "%d월:%d일:%d시:%d분"},
        {2515, "등록에 성공하였습니다"},
        {2516, "등록에 실패하였습니다. 다시 시도해 주시기 바랍니다."},
        {2517, "이미 등록된 아이템이 있습니다. 다시 시도해 주시기 바랍니다."},
        {2518, "아이템 삭제에 실패 하였습니다. 다시 시도해 주시기 바랍니다."},
        {2519, "%s 아이템이 삭제되었습니다."},
        // the monster information
        {406, "몬스터 정보"},
        {409, "HP"},
        {410, "크기"},
        {411, "종족"},
        {412, "MDEF"},
        {413, "속성"},
        {414, "無"},
        {415, "水"},
        {416, "地"},
        {417, "火"},
        {418, "風"},
        {419, "毒"},
        {420, "聖"},
        {421, "暗"},
        {422, "念"},
        {423, "死"},
        {443, "小"},
        {444, "中"},
        {445, "大"},
        // the guild storage log
        {1816, "길드 창고 기록을 불러오지 못했습니다."},
        {2538, "아이템"},
        {2539, "수량"},
        {2540, "이름"},
        {2541, "날짜"},
        {2542, "구분"},
        {2543, "길드 창고 기록이 없습니다."},
        {2544, "전체"},
        {2545, "입고"},
        {2546, "출고"},
        {2547, "길드 창고 기록"},
        {2548, "최근 기록만 보여집니다."},
        // the talkie box trap
        {435, "토키 박스 트랩 메세지"},
        // the companions
        {584, "Pet Info"},
        {585, "만복도"},
        {586, "친밀도"},
        {592, "먹이 주기"},
        {593, "퍼포먼스"},
        {594, "알로 되돌리기"},
        {595, "악세사리 해제"},
        {597, "악세사리"},
        {598, "장착됨"},
        {600, "장착 안됨"},
        {601, "정말로 먹이를 주시겠습니까?"},
        {667, "배고픔"},
        {668, "출출함"},
        {670, "배부름"},
        {671, "아주 배부름"},
        {676, "알수 없음"},
        {682, "펫의 이름은 영문 23, 한글 11자 이내로 정해 주세요."},
        {936, "호문클루스 정보"},
        {938, "호문클루스의 이름은 영문 23, 한글 11자 이내로 정해 주세요."},
        {955, "^ff0000^ff0000호문클루스를 삭제합니다.^000000^000000 삭제하실 경우 지금까지 키운 내역이 모두 "
              "삭제됩니다. 계속하시겠습니까?"},
        {1019, "경험치"},
        {1021, "싫어함"},
        {1022, "매우싫어함"},
        {1181, "용병정보 - 아쳐타입"},
        {1182, "용병정보 - 검사타입"},
        {1183, "용병정보 - 창병타입"},
        {1184, "삭제시간"},
        {1185, "신뢰도"},
        {1186, "소환횟수"},
        {1187, "Kill"},
        {1367, "용병정보 - 몬스터타입"},
        {1370, "^ff0000^ff0000용병을 삭제합니다.^000000^000000 삭제하실 경우 지금까지 키운 내역이 모두 "
               "삭제됩니다. 계속하시겠습니까?"},
        {2568, "진화 - %s"},
        {2576, "친밀도가 절친인 상태에서만 진화가 가능합니다."},
        {2577, "펫 자동 먹이 주기"},
        {2931, "펫 이름을 ^0000ff^0000ff %s^000000^000000 로 수정합니다. 계속 하시겠습니까?"},
        {2948, "사용할 수 없는 이름입니다."},
        {2977, "호문클루스의 이름을 ^0000ff^0000ff %s^000000^000000 로 수정합니다. 계속 하시겠습니까?"},
        {2985, "펫 먹이주기가 실패했습니다. 메일 작성창을 닫아주세요."},
        {3279, "스스로 먹이먹기"},
        {3284, "호문클루스는 주인이 획득하는 경험치의 10%만큼을 자신의 경험치로 분배 받습니다."},
    };
}

/// The bank window's pictures, relative to the interface folder.
inline std::vector<UiFile> BankFiles(const ControlLook& l) {
    std::vector<UiFile> f;
    auto add = [&f](const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        f.push_back({"bank/" + name, Bmp24(w, h, px)});
    };
    // The body under the title bar: a light panel with the amount edit's well.
    std::vector<uint32_t> bg = Framed(280, 136, 0xE8ECF4, l);
    for (int y = 68; y < 90; ++y)
        for (int x = 20; x < 200; ++x)
            bg[static_cast<size_t>(y * 280 + x)] = 0xD8DEEA;
    add("bg_bank.bmp", 280, 136, bg);
    const std::pair<const char*, uint32_t> states[] = {
        {"_out", l.face}, {"_over", l.light}, {"_press", l.accent}};
    auto button = [&](const std::string& name, int w, int h, const std::string& caption, int arrow) {
        for (const auto& [suffix, fill] : states) {
            std::vector<uint32_t> px = Framed(w, h, fill, l);
            if (arrow >= 0)
                Arrow(px, w, h, arrow, l.dark);
            else
                DrawCentredText(px, w, h, caption, l.dark, l.dark);
            add(name + suffix + ".bmp", w, h, px);
        }
    };
    button("btn_deposit", 56, 20, "IN", -1);
    button("btn_withdraw", 56, 20, "OUT", -1);
    button("btn_upper", 11, 10, "", 0);
    button("btn_buttom", 11, 10, "", 1);
    button("btn_10mil", 44, 16, "100K", -1);
    button("btn_100mil", 44, 16, "1M", -1);
    button("btn_1000mil", 44, 16, "10M", -1);
    button("btn_max", 44, 16, "MAX", -1);
    return f;
}

/// The companion windows' background and buttons, relative to the interface folder.
inline std::vector<UiFile> CompanionFiles(const ControlLook& l) {
    std::vector<UiFile> f;
    // A picture frame on the left, the values' panel on the right.
    std::vector<uint32_t> bg = Framed(280, 208, 0xE8ECF4, l);
    for (int y = 18; y < 168; ++y)
        for (int x = 4; x < 94; ++x)
            bg[static_cast<size_t>(y * 280 + x)] =
                (x == 4 || x == 93 || y == 18 || y == 167) ? l.dark : 0xF4F6FA;
    for (int x = 0; x < 280; ++x)
        for (int y = 0; y < 17; ++y)
            bg[static_cast<size_t>(y * 280 + x)] = l.face;
    f.push_back({"basic_interface/homuninfo_bg.bmp", Bmp24(280, 208, bg)});
    const std::pair<const char*, uint32_t> states[] = {{"", l.face}, {"_a", l.light}, {"_b", l.accent}};
    for (const auto& [name, caption] : {std::pair<const char*, const char*>{"btn_rewrite", "NAME"},
                                        {"btn_del", "DEL"},
                                        {"btn_skill", "SKILL"},
                                        {"btn_feed", "FEED"},
                                        {"btn_fired", "FIRE"}})
        for (const auto& [suffix, fill] : states) {
            std::vector<uint32_t> px = Framed(40, 18, fill, l);
            DrawCentredText(px, 40, 18, caption, l.dark, l.dark);
            f.push_back({std::string(name) + suffix + ".bmp", Bmp24(40, 18, px)});
        }
    for (const char* corner : {"ld", "rd"})
        f.push_back(
            {std::string("sysboxs_") + corner + ".bmp", Bmp24(3, 3, std::vector<uint32_t>(9, l.dark))});
    return f;
}

/// The timed-sale tool's buttons (normal, hover, pressed, disabled), relative to the interface
/// folder.
inline std::vector<UiFile> SaleToolFiles(const ControlLook& l) {
    std::vector<UiFile> f;
    const std::pair<const char*, uint32_t> four[] = {
        {"", l.face}, {"_a", l.light}, {"_b", l.accent}, {"_c", 0xB0B0B0}};
    for (const auto& [name, caption, w] :
         {std::tuple<const char*, const char*, int>{"btn_search", "FIND", 50},
          {"btn_AddItem", "ADD", 60},
          {"btn_deleteItem", "DELETE", 60}})
        for (const auto& [suffix, fill] : four) {
            std::vector<uint32_t> px = Framed(w, 20, fill, l);
            DrawCentredText(px, w, 20, caption, l.dark, l.dark);
            f.push_back({std::string(name) + suffix + ".bmp", Bmp24(w, 20, px)});
        }
    return f;
}

/// The guild storage log's page and close buttons and its row icons, relative to the interface
/// folder.
inline std::vector<UiFile> StorageLogFiles(const ControlLook& l) {
    std::vector<UiFile> f;
    const std::string folder = "basic_interface/";
    // The page buttons' hover and pressed looks are the chat window's.
    for (const auto& [name, direction] : {std::pair<const char*, int>{"stickon", 2}, {"stickoff", 3}}) {
        std::vector<uint32_t> px = Framed(12, 11, l.face, l);
        Arrow(px, 12, 11, direction, l.dark);
        f.push_back({folder + name + ".bmp", Bmp24(12, 11, px)});
    }
    const std::pair<const char*, uint32_t> states[] = {{"", l.face}, {"_a", l.light}, {"_b", l.accent}};
    for (const auto& [suffix, fill] : states) {
        std::vector<uint32_t> px = Framed(42, 20, fill, l);
        DrawCentredText(px, 42, 20, "CLOSE", l.dark, l.dark);
        f.push_back({folder + "btn_close" + suffix + ".bmp", Bmp24(42, 20, px)});
    }
    // In and out: a green arrow down, a red arrow up, on the colour key.
    for (const auto& [name, colour, direction] :
         {std::tuple<const char*, uint32_t, int>{"in", 0x30A040, 1}, {"out", 0xC04030, 0}}) {
        std::vector<uint32_t> px(12 * 12, 0xFF00FF);
        Arrow(px, 12, 12, direction, colour);
        f.push_back({folder + name + ".bmp", Bmp24(12, 12, px)});
    }
    return f;
}

/// The dialogs' pictures, relative to the client folder.
inline std::vector<UiFile> MakeDialogPictureFiles() {
    std::vector<UiFile> files;
    for (UiFile& f : BankFiles(kPlainControls))
        files.push_back({UiFolder() + f.path, std::move(f.content)});
    for (UiFile& f : CompanionFiles(kPlainControls))
        files.push_back({UiFolder() + f.path, std::move(f.content)});
    for (UiFile& f : SaleToolFiles(kPlainControls))
        files.push_back({UiFolder() + f.path, std::move(f.content)});
    for (UiFile& f : StorageLogFiles(kPlainControls))
        files.push_back({UiFolder() + f.path, std::move(f.content)});
    return files;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> DialogPictureFiles() {
    static const std::vector<UiFile> kept = MakeDialogPictureFiles();
    return kept;
}

} // namespace mkclient
