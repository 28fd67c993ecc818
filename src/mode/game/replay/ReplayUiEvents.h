#pragma once
/// The interface events a recording keeps as pseudo-packets 0x08ae {id, kind, total length,
/// payload}: the ones the game mode writes itself (kinds 903 to 906), and every kind read back
/// into one checked record before playback acts on it. Recordings come from other users, so a
/// record shorter than its kind, or whose texts run past it, is refused.
#include <cstdint>
#include <string>
#include <vector>

struct CDragInfo;

namespace replayui {

constexpr uint16_t kEventId = 0x08ae;
enum Kind : int {
    kWindowControl = 900,
    kDrop = 901,
    kEditTexts = 902,
    kExchangeAmount = 903,
    kChatRoomSetup = 904,
    kModeMessage = 905,
    kWhisperTarget = 906,
    kShopTitle = 907,
    kNavigationWindow = 908,
    kMakeWindow = 909,
    kStartNavigation = 910,
    kRouteResult = 911,
    kNavigateToMapPos = 912,
    kWindowMessage = 913,
    kDeleteWindow = 914,
};
/// The chat-room title and password are restored through 200-byte buffers, the edit texts
/// through 260-byte ones.
constexpr size_t kChatTextMax = 199;
constexpr size_t kEditTextMax = 259;
constexpr size_t kDropRecordSize = 401;

/// The drag state of a drop (kind 901) as the record holds it.
struct SDragRecord {
    int32_t values[8] = {}; ///< source kind first, drag type fifth, item type seventh
    uint8_t flag = 0;
    std::string texts[3]; ///< name, item id as text, third text
    int32_t more[5] = {};
    uint8_t flag2 = 0;
    int32_t optionCount = 0; ///< 0 when the record says more than five
    uint8_t options[5][5] = {};
};
/// The drag state the window code keeps, from the record's fields in order.
void AssignDragInfo(CDragInfo& out, const SDragRecord& record);

/// One event, its fields by kind (those of other kinds stay zero).
struct SReplayUiEvent {
    int kind = 0;
    uint32_t windowId = 0;
    uint32_t controlId = 0;  ///< 900, 913
    uint32_t values[4] = {}; ///< 900: three values; 913: a's companions b, c, d; 905: a, b, c
    uint32_t message = 0;    ///< 905, 908, 913
    int32_t x = 0, y = 0;    ///< 901, 910, 912
    SDragRecord drag;
    /// 902: one entry per edit control in child order; an empty one leaves the control alone.
    std::vector<std::string> editTexts;
    std::string text1, text2; ///< 904 title and password, 906 name and text, 907 text, 910/912 name
    int32_t chatValues[4] = {};
    uint32_t navKind = 0, navExtra = 0; ///< 910
    uint8_t navFlags = 0, navOption = 0;
    uint32_t value = 0;        ///< 903 amount, 908 value
    std::vector<uint8_t> data; ///< 908 data, 911 route
};

/// Reads a record of `length` bytes; false for another id, a kind outside 900-914, a length word
/// that disagrees with the record, or a record short of its kind.
bool ParseReplayUiEvent(const uint8_t* record, size_t length, SReplayUiEvent& out);

// ---- the game mode's own records
/// 903: the amount of the item offered in a trade.
std::vector<uint8_t> ExchangeAmountEvent(uint32_t amount);
/// 904: the chat-room set-up; title and password cut to what playback restores.
std::vector<uint8_t> ChatRoomSetupEvent(const std::string& title, const std::string& password,
                                        const int32_t values[4]);
/// 905: a mode message and three arguments.
std::vector<uint8_t> ModeMessageEvent(uint32_t message, uint32_t a, uint32_t b, uint32_t c);
/// 906: the whisper target (24 bytes and a zero) and the text (222 bytes and a zero), 254 bytes.
std::vector<uint8_t> WhisperTargetEvent(const std::string& name, const std::string& text);

} // namespace replayui
