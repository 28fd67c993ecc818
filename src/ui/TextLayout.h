#pragma once
/// Text operations beside the window base: wrapping by byte count, cutting to a byte budget,
/// removing colour codes and link tags, and finding the link spans of a text with the byte
/// positions of their display texts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Lines of at most maxBytes bytes, broken after blanks where possible; a line feed starts a new
/// line (which begins with it).
void WrapTextToLines(const char* text, std::vector<std::string>& lines, int maxBytes);
/// The text viewers' variant: colour codes use no budget, bracket spans are kept together where
/// they fit, item-id tokens become the item's name on a line of its own, CR breaks on request.
void WrapTextToLinesEx(const char* text, std::vector<std::string>& lines, int maxBytes, bool breakAtCR);
/// "^nItemID^" and one to nine digits at p (before end): its length and id, or 0 when none.
int ParseItemIdToken(const char* p, const char* end, int* itemId);

/// The longest run of whole leading characters of at most maxBytes bytes (the text itself when it
/// fits, or when not even one character does).
std::string CutTextToBytes(const char* text, int maxBytes);

std::string StripColorCodes(std::string_view text);
/// The first `length` bytes without colour codes; a charset tag of the text goes in front of
/// every piece between codes.
std::string StripColorCodesN(const char* text, int length);
/// Every span from `opening` to `closing` replaced by what it encloses.
std::string StripTagPair(std::string_view text, std::string_view opening, std::string_view closing);
std::string StripItemTags(std::string_view text);
std::string StripNaviTags(std::string_view text);
std::string StripQuestTags(std::string_view text);
std::string StripTipboxTags(std::string_view text);
std::string StripUrlTags(std::string_view text);
/// Every block from "<INFO>" to the next "</INFO>" removed with its content.
std::string RemoveInfoBlocks(std::string_view text);
bool HasDataLinkTag(std::string_view text);
/// Every backslash-n made a line feed and every backslash-r a carriage return.
std::string UnescapeLineBreaks(std::string_view text);

/// One link span found in a text.
struct STextLink {
    int32_t position = 0; ///< of the display text in the shown text, in bytes
    int32_t userA = 0;    ///< left to the consumer
    int32_t userB = 0;    ///< left to the consumer
    std::string display;
    std::string payload; ///< empty when the span has none
};
void ExtractLinks(std::string_view text, std::string_view opening, std::string_view closing,
                  std::vector<STextLink>& links);
void ExtractNaviLinks(std::string_view text, std::vector<STextLink>& links);
void ExtractTipboxLinks(std::string_view text, std::vector<STextLink>& links);
void ExtractUrlLinks(std::string_view text, std::vector<STextLink>& links);
