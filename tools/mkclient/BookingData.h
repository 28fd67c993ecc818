#pragma once
// Party recruitment in a generated client folder: the board's marker row and chat pictures, the
// own advertisement's animation pictures, the alarm sound, the help script and the message texts
// of the recruitment windows (job names, group names, captions and notices).
#include "ControlData.h"
#include "FeatureData.h"
#include "PixelFont.h"
#include "UiData.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mkclient {

/// The message texts of the recruitment windows (UTF-8, by message id).
inline const std::map<int, std::string>& BookingMessages() {
    static const std::map<int, std::string> texts = [] {
        std::map<int, std::string> m = {
            {1688, "파티모집"},
            {1689, "파티 모집 리스트"},
            {1694, "알림"},
            {1697, "시간"},
            {1698, "맵"},
            {1716, "파티 모집 관련 명령어"},
            {1753, "파티광고가 추가되었습니다"},
            {1754, "모집 중"},
            {1755, "역할"},
            {1756, "1차 직업"},
            {1757, "2차 직업"},
            {1758, "3-1차 직업"},
            {1759, "3-2차 직업"},
            {1760, "전승 1차 직업"},
            {1761, "전승 2차 직업"},
            {1762, "기타 직업군"},
            {1763, "모집 하기"},
            {1764, "파티원을 모집합니다."},
            {1765, "검색 중 - "},
            {1766, "모두 선택"},
            {1767, "최소한 하나의 직업이 모집 중이어야 합니다."},
            {1768, "최소 1개이상의 직업을 선택해 주셔야 합니다."},
            {1769, "선택된 직업은 %d개입니다. 최대 6개까지만 직업을 선택할 수 있습니다."},
            {1770, "레벨에 숫자 이외의 문자는 들어갈 수 없습니다."},
            {1826, "파티등록실패"},
            {1827, "검색된 조건의 리스트가 없습니다."},
            {1828, "광고삭제에 실패했습니다."},
            {1829, "조건에 맞는 광고가 없어 실패했습니다."},
            {1834, "대화"},
            {1941, "광고 등록 대기중입니다."},
            {1949, "모집할 최소레벨값을 입력해주세요."},
            {2601, "레벨은 1~%d 사이의 숫자를 입력해 주세요."},
        };
        const char* roles[] = {"공격", "방어", "회복", "보조"};
        for (int i = 0; i < 4; ++i)
            m[1712 + i] = roles[i];
        // The demo's own job names, the English folder's in Korean, by message 1629 on.
        const char* jobs[] = {"칼잡이", "룬술사", "활꾼", "새벽기도자",
                              "봇짐꾼", "도적", "파수꾼", "빛의사제",
                              "뇌우사", "불망치장인", "척후", "밤칼날",
                              "방패를든자", "권사", "지혜자", "유랑",
                              "물약빚는이", "가객", "춤꾼", "별 수호자",
                              "주술", "길잡이", "높은 사제", "톱니공",
                              "그림자 송곳니", "철벽수호", "원소사", "이야기꾼",
                              "나그네", "철권", "연금사", "땅거미 추격자",
                              "칼잡이 원로", "룬술사 원로", "활꾼 원로", "새벽기도자 원로",
                              "봇짐꾼 원로", "도적 원로", "원로파수꾼", "원로빛의사제",
                              "원로뇌우사", "원로망치장인", "원로척후", "원로의밤칼날",
                              "큰방패", "큰권사", "대지혜자", "큰유랑",
                              "원로물약사", "큰가객", "춤객", "초심자",
                              "원로초심자", "으뜸초심자", "총솜씨꾼", "암행",
                              "발길소년/소녀", "별권", "넋잇는이"};
        for (int i = 0; i < 59; ++i)
            m[1629 + i] = jobs[i];
        return m;
    }();
    return texts;
}

/// The own advertisement's picture sets: folder number, name part and last frame.
struct BookingAnimation {
    int type;
    const char* namePart;
    int lastFrame;
    uint32_t body;
};
inline const std::vector<BookingAnimation>& BookingAnimations() {
    static const std::vector<BookingAnimation> sets = {{0, "bibibic", 5, 0xE07050},
                                                       {1, "bibibic", 5, 0x50A0E0},
                                                       {2, "달기린", 17, 0xE0C040},
                                                       {3, "달기린", 11, 0xC080E0},
                                                       {4, "boya", 11, 0x60C070}};
    return sets;
}

/// One picture of the own advertisement: a round creature hopping over a meadow, higher or lower
/// by the frame, its eyes looking the way it moves.
inline std::vector<uint32_t> HopPicture(int w, int h, uint32_t body, int frame, int lastFrame) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    const int ground = h * 3 / 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y * w + x)] =
                y < ground ? 0xD8ECF8 - static_cast<uint32_t>(y / 8) * 0x020100
                           : 0x78B060 + static_cast<uint32_t>((x / 10 + y) % 2) * 0x080808;
    // Up on the first half of the frames, down on the second.
    const int half = (lastFrame + 1) / 2;
    const int step = frame <= half ? frame : lastFrame + 1 - frame;
    const int r = 22, cx = w / 2, cy = ground - r - step * 30 / std::max(half, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy <= r * r)
                px[static_cast<size_t>(y * w + x)] = dx * dx + dy * dy >= (r - 2) * (r - 2) ? 0x303030 : body;
        }
    const int look = frame <= half ? -2 : 2;
    for (int eye : {-8, 8})
        for (int y = cy - 8; y < cy - 2; ++y)
            for (int x = cx + eye - 2 + look; x < cx + eye + 2 + look; ++x)
                px[static_cast<size_t>(y * w + x)] = 0x202020;
    return px;
}

/// The recruitment pictures, relative to the interface folder.
inline std::vector<UiFile> BookingPictureFiles(const ControlLook& l = kPlainControls) {
    std::vector<UiFile> f;
    // The marker row: "MORE" on a light face across the row.
    {
        std::vector<uint32_t> px = Framed(506, 36, l.light, l);
        DrawCentredText(px, 506, 36, "MORE", l.dark, l.dark, 2);
        f.push_back({"basic_interface/more_info.bmp", Bmp24(506, 36, px)});
    }
    {
        std::vector<uint32_t> px = Framed(24, 20, l.face, l);
        DrawCentredText(px, 24, 20, "...", l.dark, l.dark);
        f.push_back({"basic_interface/direct_chat.bmp", Bmp24(24, 20, px)});
    }
    for (const BookingAnimation& a : BookingAnimations())
        for (int frame = 0; frame <= a.lastFrame; ++frame) {
            const std::string folder = "basic_interface/seekparty/type_0" + std::to_string(a.type) + "/";
            const std::string name = "seekparty_" + std::string(a.namePart) + "_0" + std::to_string(a.type) +
                                     "_" + std::to_string(frame) + ".bmp";
            f.push_back({folder + name, Bmp24(150, 140, HopPicture(150, 140, a.body, frame, a.lastFrame))});
        }
    return f;
}

/// The alarm sound and the help function of the booking scripts (path in the client folder,
/// content).
inline std::vector<std::pair<std::string, std::string>> BookingFiles() {
    return {{"data/wav/party_alarm.wav", BeepWave(2, 30)}};
}

/// Lines of the help window, as the booking scripts give them.
inline std::string BookingHelpFunction() {
    return "function GetPartyBookingHelp(index)\n"
           "  return '/booking: the recruitment board opens.\\n'\n"
           "    .. 'Find: the advertisements of the level, map and job chosen.\\n'\n"
           "    .. 'Recruit: your own advertisement, with up to six jobs.\\n'\n"
           "    .. 'A double click on a row whispers to its advertiser.'\n"
           "end\n";
}

} // namespace mkclient
