/*
 * Supplies a fixed lookup table from numeric message id to display text for the battlefield queue.
 * The table is built on the first call and every caller then reads the same constant map. Several
 * texts are printf-style patterns, so the code that formats one must pass arguments matching its
 * placeholders in number, type and order.
 */
#pragma once
// The message texts of the battlefield queue windows and their manager, for the generated
// client's message table and the windows' tests.
#include <map>
#include <string>

namespace mkclient {

/// The message texts of the queue windows and their manager (UTF-8, by message id).
inline const std::map<int, std::string>& EntryQueueMessages() {
    // A static local is initialised once, even when threads race to the first call. A repeated id
    // compiles without complaint, yet the map keeps just one of the two texts, so check for the id
    // before adding a row. Keep placeholders when rewording: 2126 and 2136 take a string, 2134 one
    // integer, 2150 and 2153 two. The literals hold UTF-8 only if the compiler reads and emits
    // them as UTF-8.
    static const std::map<int, std::string> texts = {
        {1539, "전장 입장 설정"},
        {2099, "전장에 입장 대기를 신청하셨습니다."},
        {2100, "인원이 가득 찼습니다."},
        {2101, "확인되지 않은 전장명입니다."},
        {2102, "확인되지 않은 신청타입입니다."},
        {2103, "최대 인원을 초과하였습니다."},
        {2104, "입장 레벨이 맞지 않습니다."},
        {2105, "중복 신청하셨습니다."},
        {2106, "재접속후 다시 신청하여 주시기 바랍니다."},
        {2107, "직업이 맞지 않습니다."},
        {2108, "파티장이나 길드장만이 신청할 수 있습니다."},
        {2109, "전장을 이용 중인 팀원이 있어 신청이 불가능 합니다."},
        {2110, "전장 입장 대기가 취소되었습니다."},
        {2111, "잘못된 전장명 입니다."},
        {2112, "전장 입장 대기 순위에 없습니다."},
        {2113, "선택하신 전장은 현재 이용하실 수 없으므로 대기가 취소됩니다."},
        {2114, "전장 입장을 취소하였습니다."},
        {2115, "전장에 입장하시겠습니까?"},
        {2116, "전장 입장 신청 시스템"},
        {2117, "- One kind of battlefield at a time."},
        {2118, "- Alone, party or guild: not at once."},
        {2119, "- Only the party leader applies;"},
        {2120, "  offline members leave the line."},
        {2121, "- Apply anywhere but on battlefields."},
        {2122, "- Not from a town, field or dungeon?"},
        {2123, "  You return to your saved position."},
        {2124, "- Town recruiters give the rewards."},
        {2125, "전장 입장 신청 도움말"},
        {2126, "%s 전장이 시작됩니다."},
        {2127, "전장으로 이동하시겠습니까?"},
        {2128, "[주의]"},
        {2129, "Not in a town, field or dungeon?"},
        {2130, "You return to your saved position"},
        {2131, "when the battle is over."},
        {2132, "다른 이의 요청 결과를 기다리고 있습니다."},
        {2133, "전장 입장 요청"},
        {2134, "수락대기시간:%d초"},
        {2135, "입장 대기 상태"},
        {2136, "전장 명칭: %s"},
        {2137, "전장 필요 인원: %d"},
        {2138, "내 대기순번: %d"},
        {2139, "명칭 :"},
        {2140, "목표 :"},
        {2141, "전장의 인원 구성 :"},
        {2142, "참여조건 :"},
        {2143, "보상(승) :"},
        {2144, "보상(무) :"},
        {2145, "보상(패) :"},
        {2146, "전장을 개인으로 신청 하셨습니다. 맞습니까?"},
        {2147, "전장을 파티로 신청 하셨습니다. 맞습니까?"},
        {2148, "전장을 길드로 신청 하셨습니다. 맞습니까?"},
        {2149, "전장 목록"},
        {2150, "%d VS %d"},
        {2151, "Base LV %d 이하"},
        {2152, "Base LV %d 이상"},
        {2153, "Base LV %d ~ %d"},
        {2154, "제한 없음"},
        {2155, "[해당 맵에서는 신청하실 수 없습니다.]"},
        {2156, "[전장 재신청까지 약 1분의 대기시간을 필요로 합니다.]"},
        {2157, "[파티에 먼저 가입하셔야 합니다.]"},
        {2158, "[파티장만 신청 가능합니다.]"},
        {2159, "[접속되어있는 파티인원수가 많습니다.]"},
        {2160, "[길드에 먼저 가입하셔야 합니다.]"},
        {2161, "[길드장만 신청 가능합니다.]"},
        {2162, "[접속되어있는 길드인원수가 많습니다.]"},
    };
    // The reference stays valid until static objects are destroyed at exit. The map is const, so
    // look ids up with find or at; operator[] would not compile.
    return texts;
}

} // namespace mkclient
