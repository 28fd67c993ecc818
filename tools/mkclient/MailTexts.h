/*
 * Holds a fixed table from message number to window text, built on first use and handed out
 * read-only.
 */
#pragma once
// The texts of the mail and party windows (UTF-8 here; the message table takes them in the client's
// code page).
#include <map>
#include <string>

namespace mkclient {

// The map is const, so look numbers up with find or at; operator[] may insert and won't compile
// here.
inline const std::map<int, std::string>& MailMessages() {
    // Keys must stay unique: a repeated number adds no second entry, and one of the texts is
    // silently dropped.
    static const std::map<int, std::string> texts = {
        {1026, "편지쓰기"},
        {1297, "이전페이지"},
        {1298, "다음페이지"},
        {2587, "메일이 전송되었습니다."},
        {2595, "받는 사람의 이름이 반드시 들어가야 합니다."},
        {2596, "제목의 길이는 한글 2자~25자, 영문 4자~50자 이어야 합니다."},
        {2599, "받는 사람의 정보가 존재하지 않습니다."},
        {2604, "메일을 열 수 없습니다."},
        {2611, "확인 버튼을 눌러 C-CODE를 확인하세요."},
        {2612, "첨부된 물품을 획득 후 삭제가 가능합니다."},
        {2615, "받는 사람의 이름이 존재하지 않습니다."},
        {2701, "답장쓰기"},
        {2702, "내용읽기"},
        {2703, "메일삭제"},
        {2727, "ZIZOZ"},
        {2808, "Write a mail"},
        {2849, "새로고침"},
        {2850, "%d분"},
        {2851, "%d시간"},
        {2852, "%d일"},
        {2853, "반송됨"},
        {2854, "선택한 메일을 삭제하시겠습니까?"},
        {2907, "이미 삭제된 메일입니다."},
        {3034, "/100"},
        {3035, "/2000"},
        {3101, "Show beside the screen"},
        {3102, "Hide from beside the screen"},
        {3190, "메일함을 불러오는 중 입니다.\n불필요한 메일은 ^c92114삭제^000000해 주세요~!!"},
        {3191, "NOW LOADING.."},
        {3192, "제목"},
        {3193, "보낸이"},
        {3231, "Members"},
    };
    // Returned by reference without copying; the static map stays valid until program exit.
    return texts;
}

} // namespace mkclient
