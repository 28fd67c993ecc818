/*
 * Holds the marker strings that delimit links and messages inside chat text. Most come as an
 * opening and a closing string around a payload, while "<NR>" and "<NAMELESS>" stand alone.
 */
#pragma once
/// The in-text tag strings: exact, case-sensitive bytes found by plain substring search.
namespace tags {
inline constexpr const char* kItemL = "<ITEML>";
inline constexpr const char* kItemLEnd = "</ITEML>";
inline constexpr const char* kNaviL = "<NAVIL>";
inline constexpr const char* kNaviLEnd = "</NAVIL>";
// A search for "<ITEM>" does not hit "<ITEML>", because the closing ">" is part of the string; the
// same holds for "<NAVI>" and "<NAVIL>".
inline constexpr const char* kItem = "<ITEM>";
inline constexpr const char* kItemEnd = "</ITEM>";
inline constexpr const char* kNavi = "<NAVI>";
inline constexpr const char* kNaviEnd = "</NAVI>";
inline constexpr const char* kQuest = "<QUEST>";
inline constexpr const char* kQuestEnd = "</QUEST>";
inline constexpr const char* kTipbox = "<TIPBOX>";
inline constexpr const char* kTipboxEnd = "</TIPBOX>";
inline constexpr const char* kUrl = "<URL>";
inline constexpr const char* kUrlEnd = "</URL>";
inline constexpr const char* kInfo = "<INFO>";
inline constexpr const char* kInfoEnd = "</INFO>";
inline constexpr const char* kMsg = "<MSG>";
inline constexpr const char* kMsgEnd = "</MSG>";
inline constexpr const char* kNr = "<NR>";
inline constexpr const char* kNameless = "<NAMELESS>";
} // namespace tags
