#pragma once
/// The keyboard picture of the hot-key guide as data: every key's caption, virtual-key code and
/// rectangles, and the guide's eighteen actions. The generated client folder draws its keyboard
/// background from the same rows.
#include <array>
#include <cstdint>

namespace hotkeyguide {

/// Caption alignment inside a key rectangle.
enum Align : uint8_t { kLeft = 0, kRight = 2, kCentred = 6 };

struct KeyRect {
    bool present = false;
    int x = 0, y = 0;
    uint8_t align = kCentred, width = 36, offset = 0, height = 36;
};

/// One key: caption (code-page bytes; null: the text of message `captionMsg`), code, two rectangles.
struct KeyRow {
    const char* caption;
    int code;
    KeyRect rects[2];
    int captionMsg = 0;
};

/// A plain 36 x 36 key with a centred caption.
consteval KeyRow Key(const char* caption, int code, int x, int y) {
    return {caption, code, {KeyRect{true, x, y, kCentred, 36, 0, 36}, KeyRect{}}};
}
consteval KeyRow Wide(const char* caption, int code, int x, int y, uint8_t width, uint8_t align,
                      uint8_t offset, KeyRect second = {}) {
    return {caption, code, {KeyRect{true, x, y, align, width, offset, 36}, second}};
}

// The arrow and menu captions are two-byte characters of the Korean code page.
inline constexpr char kArrowLeft[] = "\xA1\xE7", kArrowUp[] = "\xA1\xE8", kArrowRight[] = "\xA1\xE6",
                      kArrowDown[] = "\xA1\xE9", kMenuKey[] = "\xA2\xC7";

inline constexpr std::array<KeyRow, 99> kKeys = {{
    // Function row.
    Key("Esc", 27, 21, 46),
    Key("F1", 112, 83, 46),
    Key("F2", 113, 122, 46),
    Key("F3", 114, 161, 46),
    Key("F4", 115, 200, 46),
    Key("F5", 116, 267, 46),
    Key("F6", 117, 306, 46),
    Key("F7", 118, 345, 46),
    Key("F8", 119, 384, 46),
    Key("F9", 120, 450, 46),
    Key("F10", 121, 489, 46),
    Key("F11", 122, 528, 46),
    Key("F12", 123, 567, 46),
    Key("PrtSc", 44, 624, 46),
    Key("Scroll", 145, 663, 46),
    Key("Pause", 19, 702, 46),
    // Number row.
    Key("`", 192, 21, 93),
    Key("1", 49, 60, 93),
    Key("2", 50, 99, 93),
    Key("3", 51, 138, 93),
    Key("4", 52, 177, 93),
    Key("5", 53, 216, 93),
    Key("6", 54, 255, 93),
    Key("7", 55, 294, 93),
    Key("8", 56, 333, 93),
    Key("9", 57, 372, 93),
    Key("0", 48, 411, 93),
    Key("-", 189, 450, 93),
    Key("=", 187, 489, 93),
    Wide(kArrowLeft, 8, 528, 93, 75, kLeft, 15),
    Key("Insert", 45, 624, 93),
    Key("Home", 36, 663, 93),
    Key("PgUp", 33, 702, 93),
    Key("Num", 144, 759, 93),
    Key("/", 111, 798, 93),
    Key("*", 106, 837, 93),
    Key("-", 109, 876, 93),
    // Upper letter row.
    Wide("Tab", 9, 21, 132, 55, kLeft, 15),
    Key("Q", 81, 79, 132),
    Key("W", 87, 118, 132),
    Key("E", 69, 157, 132),
    Key("R", 82, 196, 132),
    Key("T", 84, 235, 132),
    Key("Y", 89, 274, 132),
    Key("U", 85, 313, 132),
    Key("I", 73, 352, 132),
    Key("O", 79, 391, 132),
    Key("P", 80, 430, 132),
    Key("[", 219, 469, 132),
    Key("]", 221, 508, 132),
    Wide("\\", 220, 547, 132, 56, kLeft, 11),
    Key("Delete", 46, 624, 132),
    Key("End", 35, 663, 132),
    Key("PgDn", 34, 702, 132),
    Key("7", 103, 759, 132),
    Key("8", 104, 798, 132),
    Key("9", 105, 837, 132),
    KeyRow{"+", 107, {KeyRect{true, 876, 132, kCentred, 36, 0, 75}, KeyRect{}}},
    // Middle letter row.
    Wide("Caps", 20, 21, 171, 75, kLeft, 15),
    Key("A", 65, 99, 171),
    Key("S", 83, 138, 171),
    Key("D", 68, 177, 171),
    Key("F", 70, 216, 171),
    Key("G", 71, 255, 171),
    Key("H", 72, 294, 171),
    Key("J", 74, 333, 171),
    Key("K", 75, 372, 171),
    Key("L", 76, 411, 171),
    Key(";", 186, 450, 171),
    Key("'", 222, 489, 171),
    Wide("Enter", 13, 528, 171, 75, kRight, 20, KeyRect{true, 876, 210, kCentred, 36, 0, 75}),
    Key("4", 100, 759, 171),
    Key("5", 101, 798, 171),
    Key("6", 102, 837, 171),
    // Lower letter row.
    Wide("Shift", 16, 21, 210, 94, kLeft, 15, KeyRect{true, 508, 210, kRight, 95, 20, 36}),
    Key("Z", 90, 118, 210),
    Key("X", 88, 157, 210),
    Key("C", 67, 196, 210),
    Key("V", 86, 235, 210),
    Key("B", 66, 274, 210),
    Key("N", 78, 313, 210),
    Key("M", 77, 352, 210),
    Key(",", 188, 391, 210),
    Key(".", 190, 430, 210),
    Key("/", 191, 469, 210),
    Key(kArrowUp, 38, 663, 210),
    Key("1", 97, 759, 210),
    Key("2", 98, 798, 210),
    Key("3", 99, 837, 210),
    // Bottom row.
    Wide("Ctrl", 17, 21, 249, 55, kLeft, 15),
    Wide("Alt", 18, 118, 249, 49, kCentred, 0),
    Wide("Space", 32, 170, 249, 246, kCentred, 0),
    Key(kMenuKey, 93, 508, 249),
    KeyRow{nullptr, 25, {KeyRect{true, 547, 249, kCentred, 56, 0, 36}, KeyRect{}}, 3147},
    Key(kArrowLeft, 37, 624, 249),
    Key(kArrowDown, 40, 663, 249),
    Key(kArrowRight, 39, 702, 249),
    Key("0", 96, 759, 249),
    Key("Del", 110, 837, 249),
}};
static_assert(kKeys[98].code == 110, "every one of the 99 keys is in the table");

/// An action of the guide: the hot-key number asked for (-1: always Esc) and the message naming it.
struct ActionRow {
    int hotKey;
    int msgId;
};
inline constexpr std::array<ActionRow, 18> kActions = {{
    {47, 105},
    {1, 104},
    {2, 283},
    {9, 106},
    {5, 103},
    {10, 3134},
    {3, 1317},
    {8, 2859},
    {42, 2353},
    {-1, 265},
    {46, 3135},
    {38, 2350},
    {51, 3136},
    {49, 2646},
    {6, 3225},
    {37, 3137},
    {17, 574},
    {12, 3138},
}};

} // namespace hotkeyguide
