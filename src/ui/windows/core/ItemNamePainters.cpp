/*
 * Turns an item record into a row of name pieces and paints that row on one line or fitted into a
 * width. SplitItemDisplayName chooses the pieces and their order from the item's state and the
 * service type, and sends them through PieceWriter, which bounds the text and records where each
 * piece ends. The painters then walk those ends, so text and ends must grow together. The maker's
 * piece is recognised by its start offset, which has to be noted before its text is written.
 */
#include "3dlib/TextDC.h"
#include "data/DataHooks.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "platform/text/Codepage.h"
#include "ui/Colours.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/core/ItemNamePieces.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstring>

namespace {
// Shadows are drawing colours with red in the low byte, so 0x5050FA is a red.
constexpr uint32_t kPieceShadow = 0xE0E0E0, kDamagedShadow = 0x5050FA;
// These two have red in the high byte, unlike the shadows above, because they are compared before
// SwapRedBlue runs.
constexpr uint32_t kUnreadableGreen = 0xADFF2F, kReadableGreen = 0x669900;
constexpr int kMsgUnknownCreator = 581;

/// Writes pieces into one bounded text: each piece's end is recorded even when a builder added
/// nothing or the text is full, so that the piece list keeps the word order.
class PieceWriter {
  public:
    explicit PieceWriter(ItemNamePieces& out) : m_out(out) { m_out.ends.reserve(5); }

    template <class Builder> void Piece(Builder&& build) {
        // A builder may push the text past the bound, and Close then cuts it. Once the text holds
        // exactly 255 bytes, later builders are skipped and their pieces come out empty.
        if (m_out.text.size() < ItemNamePieces::kMaxBytes)
            build(m_out.text);
        Close();
    }
    void Empty() { Close(); }
    std::string& Text() { return m_out.text; }

  private:
    /// A name past the bound (long table names, a long maker's name from the server) is cut at the
    /// last whole character that fits.
    void Close() {
        std::string& t = m_out.text;
        // The walk starts at the beginning because a byte in the middle of a multi-byte text does
        // not show whether it starts a character. With 254 bytes followed by a two-byte character,
        // the next stop would be 256, so the text is cut to 254.
        if (t.size() > ItemNamePieces::kMaxBytes) {
            const char* begin = t.data();
            const char* end = begin + t.size();
            const char* p = begin;
            while (p < end) {
                const char* next = UICharNext(p, end);
                // A step that does not advance ends the walk too, which rules out an endless loop.
                if (next <= p || static_cast<size_t>(next - begin) > ItemNamePieces::kMaxBytes)
                    break;
                p = next;
            }
            t.resize(static_cast<size_t>(p - begin));
        }
        m_out.ends.push_back(t.size());
    }
    ItemNamePieces& m_out;
};

void Creator(PieceWriter& w, ItemNamePieces& out, UIWindow* window, const CItemRecord& item) {
    // Noted before the piece is written, since IsCreator compares piece starts with this offset.
    out.creatorStart = w.Text().size();
    bool known = false;
    w.Piece([&](std::string& t) {
        std::string name;
        item.GetCreatorName(name, &known);
        if (known) {
            t += name;
            return;
        }
        // The name is not there yet: the window is registered for a redraw, and message 581 stands
        // in for the name until then.
        if (window)
            g_windowMgr.AddUniqueWindowRef(window);
        t += GetMsgString(kMsgUnknownCreator);
    });
    // If the text was already full the lambda never ran, so `known` is still false; the colour
    // then belongs to an empty piece.
    out.creatorColour = known ? ItemNamePieces::kKnownCreatorColour : ItemNamePieces::kUnknownCreatorColour;
    // A text already full leaves the maker's piece empty at its end.
    if (out.creatorStart > w.Text().size())
        out.creatorStart = w.Text().size();
}

// Exchanges the outer two colour bytes and drops the top one: 0x669900 becomes 0x009966.
uint32_t SwapRedBlue(uint32_t rgb) { return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF); }

bool CharsetTagsOn() {
    const CTextSettings& s = TextSettings();
    return s.charsetTagsOn && s.charsetTagsOn();
}

// strchr also finds the terminating zero of its list, so a zero byte has to be ruled out
// separately.
bool IsHex(char c) { return std::strchr("0123456789abcdefABCDEF", c) != nullptr && c != '\0'; }
} // namespace

ItemNamePieces SplitItemDisplayName(UIWindow* window, const CItemRecord& item, bool addEmptyAfterCreator,
                                    bool withSlotCount) {
    ItemNamePieces out;
    PieceWriter w(out);
    auto piece = [&w, &item](size_t (CItemRecord::*builder)(std::string&) const) {
        w.Piece([&](std::string& t) { (item.*builder)(t); });
    };
    // An unidentified item yields this single piece, so its refine level, cards and maker stay
    // hidden.
    if (!item.m_isIdentified) {
        piece(&CItemRecord::GetUnidentifiedName);
        return out;
    }
    if (item.m_type == 4 && item.IsPetItem() && item.m_slot[3] == 1)
        piece(&CItemRecord::GetPetPrefix);
    const int service = DataServiceType();
    // Tested before the equipment check, so an item with these slot values gets its maker and
    // element pieces whether or not it is equipment.
    if (item.m_slot[0] == 254 && item.m_slot[1] == 0) {
        if (item.m_refiningLevel != 0)
            piece(&CItemRecord::FormatRefine);
        if (service == 12 || service == 14) {
            piece(&CItemRecord::GetBaseName);
            piece(&CItemRecord::GetForgedElementText);
            Creator(w, out, window, item);
        } else {
            Creator(w, out, window, item);
            piece(&CItemRecord::GetForgedElementText);
            piece(&CItemRecord::GetBaseName);
        }
        return out;
    }
    if (!item.IsEquipment()) {
        piece(&CItemRecord::GetBaseName);
        if (withSlotCount)
            piece(&CItemRecord::FormatSlotCount);
        return out;
    }
    if (item.m_refiningLevel != 0)
        piece(&CItemRecord::FormatRefine);
    // Cards are tested before forging, so an item that passes both tests is named by its cards and
    // shows no maker.
    if (item.HasCards()) {
        piece(&CItemRecord::GetCardPrefixes);
        piece(&CItemRecord::GetBaseName);
        piece(&CItemRecord::GetCardSuffixes);
        if (withSlotCount)
            piece(&CItemRecord::FormatSlotCount);
        return out;
    }
    if (item.IsForged()) {
        const auto creator = [&] {
            Creator(w, out, window, item);
            if (addEmptyAfterCreator)
                w.Empty();
        };
        // Word order by service: 12 and 14 put the maker last, the others put it between the
        // strength text and the element. The refine level, if there is one, is already in front.
        if (service == 12) {
            piece(&CItemRecord::GetBaseName);
            piece(&CItemRecord::GetForgedElementText);
            piece(&CItemRecord::GetForgedStrengthText);
            creator();
        } else if (service == 14) {
            piece(&CItemRecord::GetForgedStrengthText);
            piece(&CItemRecord::GetBaseName);
            piece(&CItemRecord::GetForgedElementText);
            creator();
        } else {
            piece(&CItemRecord::GetForgedStrengthText);
            creator();
            piece(&CItemRecord::GetForgedElementText);
            piece(&CItemRecord::GetBaseName);
        }
        return out;
    }
    piece(&CItemRecord::GetBaseName);
    if (withSlotCount)
        piece(&CItemRecord::FormatSlotCount);
    return out;
}

uint32_t ItemNameDrawColour(const CItemRecord& item) {
    uint32_t rgb = item.GetNameColour();
    // The comparison needs the colour as the record gives it, so it must come before the swap.
    if (rgb == kUnreadableGreen)
        rgb = kReadableGreen;
    return SwapRedBlue(rgb);
}

int UIFrameWnd::DrawItemName(int x, int y, const CItemRecord& item, uint32_t colour, int /*font*/,
                             int /*height*/, int withSlotCount) {
    const ItemNamePieces pieces = SplitItemDisplayName(this, item, false, withSlotCount != 0);
    const uint32_t nameColour = ItemNameDrawColour(item);
    int offset = 0;
    for (size_t i = 0; i < pieces.ends.size(); ++i) {
        const size_t start = pieces.Start(i), length = pieces.ends[i] - start;
        if (length == 0)
            continue;
        // The maker's colour wins over the damaged one. The `colour` argument is used for the
        // other pieces of a damaged item and for nothing else.
        uint32_t text = nameColour, shadow = kWhite;
        if (pieces.IsCreator(i))
            text = pieces.creatorColour, shadow = kPieceShadow;
        else if (item.m_isDamaged)
            text = colour, shadow = kDamagedShadow;
        const char* p = pieces.text.c_str() + start;
        TextOutShadow(x + offset, y, p, static_cast<int>(length), text, shadow, 0, 12, 0);
        offset += GetTextWidth(p, static_cast<int>(length), 0, 12, 0);
    }
    // The width of the drawn name in pixels, unlike DrawNameSegments, which returns x on all its
    // paths.
    return offset;
}

int UIFrameWnd::DrawItemNameFitted(int x, int y, int width, const CItemRecord& item, int /*font*/,
                                   int /*height*/, int lineStep) {
    const ItemNamePieces pieces = SplitItemDisplayName(this, item, true, false);
    return DrawNameSegments(x, y, width, pieces.ends, pieces.text.c_str(), pieces.creatorStart,
                            pieces.creatorColour, ItemNameDrawColour(item), lineStep);
}

int UIWindow::DrawNameSegments(int x, int y, int width, const std::vector<size_t>& breaks, const char* text,
                               size_t highlighted, uint32_t highlightColour, uint32_t colour, int lineStep) {
    if (!text)
        return x;
    const size_t length = std::strlen(text);
    const auto widthOf = [this, text, length](size_t from, size_t to) {
        to = std::min(to, length);
        return to > from ? GetTextWidth(text + from, static_cast<int>(to - from), 0, 12, 0) : 0;
    };
    // `highlighted` is a byte offset into the text, not a piece number; npos matches no piece.
    const auto colourOf = [&](size_t start) { return start == highlighted ? highlightColour : colour; };

    // The text must be strictly narrower than the width: 70 pixels of text in a width of 70
    // already takes the two-line path.
    if (widthOf(0, length) < width) {
        int offset = 0;
        size_t start = 0;
        for (size_t end : breaks) {
            end = std::min(end, length);
            if (end > start) {
                TextOutShadow(x + offset, y, text + start, static_cast<int>(end - start), colourOf(start),
                              kPieceShadow, 0, 12, 0);
                offset += widthOf(start, end);
            }
            start = std::max(start, end);
        }
        return x;
    }

    // Two lines: the first half a step up, the second one step and a pixel below it; the second
    // ends in "..." where the rest would not fit.
    const bool tags = CharsetTagsOn();
    const char* const textEnd = text + length;
    // With y 100 and a step of 12 the first line is at 94 and the second at 94 + 13 = 107.
    int lineY = y - lineStep / 2;
    int drawn = 0, line = 0;
    size_t start = 0;
    size_t cutAt = std::string::npos; // once "..." is drawn, later pieces end at the same character
    for (size_t end : breaks) {
        end = std::min(end, length);
        const size_t segmentStart = start;
        const uint32_t c = colourOf(segmentStart);
        size_t p = cutAt != std::string::npos ? cutAt : start;
        while (p < end) {
            // A charset tag, '|' and two hex digits, is passed over without being drawn or
            // advancing the pen.
            if (tags && text[p] == '|' && p + 2 < length && IsHex(text[p + 1]) && IsHex(text[p + 2])) {
                p += 3;
                continue;
            }
            const size_t next = static_cast<size_t>(UICharNext(text + p, textEnd) - text);
            // Falls back to one byte when no further character is found, so the loop always moves
            // on.
            const size_t charLength = next > p ? next - p : 1;
            // Applies on the second line within its last 15 pixels. With width 70, drawn 56 and 20
            // pixels of text after this character, 76 exceeds 70 and the dots replace the rest.
            if (line >= 1 && drawn >= width - 15 && drawn + widthOf(p + charLength, length) > width) {
                const int dotsY = segmentStart == highlighted ? lineY : lineY - 1;
                TextOutShadow(x + drawn + static_cast<int>(charLength), dotsY, "...", 3, c, kPieceShadow, 0,
                              12, 0);
                cutAt = p;
                break;
            }
            TextOutShadow(x + drawn, lineY, text + p, static_cast<int>(charLength), c, kPieceShadow, 0, 12,
                          0);
            drawn += widthOf(p, p + charLength);
            p += charLength;
            // Checked after drawing, so the character that crosses the width stays on the first
            // line. There is one wrap at most.
            if (drawn > width && line == 0) {
                drawn = 0;
                ++line;
                lineY += lineStep + 1;
            }
        }
        start = std::max(start, end);
    }
    return x;
}
