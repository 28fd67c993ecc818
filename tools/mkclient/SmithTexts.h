#pragma once
// The message texts of the smith's windows in the demo client: the repair, weapon-refine and
// crafting lists, the equipment preview and the swap panel.
#include <map>
#include <string>

namespace mkclient {

inline std::map<int, std::string> SmithMessages() {
    return {
        {183, "%s : %d 개"},
        {218, "취소"},
        {424, "현재는 아이템을 만들 수 없습니다."},
        {425, "제조 목록"},
        {426, " 만들기"},
        {427, " 에 필요한 재료:"},
        {428, " 만들기 실패"},
        {429, " 만들기 성공"},
        {430, "%s 만들기를 실패하였습니다."},
        {431, "%s 만들기를 성공했습니다."},
        {812, "수리가능한 아이템"},
        {910, "제련가능한 아이템"},
        {2551, "%s [%d옵션] : %d 개"},
        {2600, "%s [%d옵션]"},
        {2960, "장착"},
        {2975, "원래대로"},
        {2999, "죽은 상태에서는 할 수 없습니다"},
        {3000, "캐스팅 도중에는 할 수 없습니다"},
        {3001, "거래 도중에는 할 수 없습니다"},
        {3002, "노점 개설 도중에는 할 수 없습니다"},
        {3003, "NPC 이용중에는 할 수 없습니다"},
        {3110, "장비 교체"},
        {3111, "CHANGE"},
        {3230, "초 후 가능합니다."},
    };
}

} // namespace mkclient
