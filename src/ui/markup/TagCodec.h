#pragma once
/// The link-tag codec: base-62 numbers, the item-link payload that carries a whole item between
/// clients, and the navigation-link spans. Stateless: every operation is a plain function of its
/// arguments, reached through the class or through `g_tagCodec`.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CItemRecord;

/// The decoded item-link payload: 260 entries, all 0 except entry 5 (the card count, -1 without
/// a card group). Empty when the payload was too short to decode.
using ItemLinkFields = std::vector<int32_t>;

class CTagCodec {
  public:
    /// Entries of a decoded item link.
    static constexpr size_t kLinkFieldCount = 260;
    /// What one item record holds: the decoder keeps no more than this of a payload.
    static constexpr int kMaxCards = 4;
    static constexpr int kMaxOptions = 5;

    /// Creates the singleton when none exists; true when it was created now.
    static bool CreateInstance();
    static void DestroyInstance();

    /// True when the text holds an opening or closing item-link or navigation-link tag.
    static bool HasLinkTag(const std::string& text);

    /// At least two digits, most significant first ("05", "0Z", "10", "g8"). A negative value is
    /// written as its unsigned 32-bit value.
    static std::string EncodeBase62(int value);
    /// Any length; a character that is no digit counts 0 but keeps its place. The sum wraps as an
    /// unsigned 32-bit number.
    static int DecodeBase62(const std::string& text);

    /// The payload (between "<ITEML>" and "</ITEML>") that carries the item: location, equipment
    /// flag, id, refine, view value, cards and options.
    static std::string EncodeItemLinkPayload(const CItemRecord& item);
    /// Fills the 260 fields from a payload; leaves them empty when it has fewer than 5 characters.
    /// At most 4 cards and 5 options (15 option numbers) are kept.
    static void DecodeItemLinkPayload(const std::string& payload, ItemLinkFields& out);
    /// Fills the record from decoded fields; false for empty fields and for an item whose name
    /// holds "unknown item" (the record then keeps the extra name it was given).
    static bool BuildItemFromLinkPayload(const ItemLinkFields& fields, CItemRecord& out);

    /// "<NAVIL>" name, two base-62 digits each of x and y, "</NAVIL>"; a negative coordinate is
    /// written as 1000 (not shown), one above 3843 as 3843.
    static std::string MakeNaviLinkTag(const std::string& mapName, int x, int y);
    /// Reads name and coordinates of a span. Without "</NAVIL>": true, nothing changed. With fewer
    /// than four characters before it: false, nothing changed. Else true when the name is not empty.
    static bool ParseNaviLinkPayload(const std::string& span, std::string* name, int* x, int* y);
    /// "<name x,y>" ("name x,y" unbracketed), or "<name>" when both coordinates are above 999.
    static std::string FormatNaviLinkText(const std::string& span, bool bracketed);
    /// The text with its first complete NAVIL span replaced by the bracketed display text.
    static std::string FormatFirstNaviLink(const std::string& text);
    /// The first NAVIL span, tags included (to the end without a closing tag; the whole text
    /// without an opening one).
    static std::string ExtractFirstNaviLink(const std::string& text);

    /// Every complete "<MSG>" id[,arguments] "</MSG>" span replaced by its message. A span without
    /// its closing tag makes the result the text as it was given.
    static std::string ExpandMsgTags(const std::string& text);
    /// Message `id` with the arguments after the payload's first "," formatted into its
    /// conversions in turn; an argument "MsgStr(n)" for a text conversion stands for message n.
    static std::string FormatMsgTag(const std::string& payload, int id);
    /// The parts between commas ("a,,b" gives "a", "", "b"); the last one only when not empty.
    static void SplitByComma(const std::string& text, std::vector<std::string>& list);
    /// Flag 1 and the text without its first "<NR>", or flag 0 and the text unchanged.
    static std::pair<uint8_t, std::string> TakeNrTag(const std::string& text);
    /// The name shown for a guild member or friend without one: message 581 + "<NAMELESS>".
    static std::string MakeNamelessName();
    /// The name as drawn: the text before its first "<NAMELESS>".
    static std::string CutNamelessMarker(const std::string& name);

    /// Set by the constructor; the only state.
    uint8_t m_valid = 0;

  private:
    CTagCodec() : m_valid(1) {}
};

extern CTagCodec* g_tagCodec;
