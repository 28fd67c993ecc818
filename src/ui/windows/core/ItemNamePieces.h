#pragma once
/// An item's display name as a row of pieces (refine level, card or forging words, name, slot
/// count, maker), each drawn in its own colour by the item-name painters of the frame windows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CItemRecord;
class UIWindow;

struct ItemNamePieces {
    /// The whole display name; never longer than kMaxBytes, cut at a character boundary.
    std::string text;
    /// The end of each piece in `text`; a piece starts where the one before ends.
    std::vector<size_t> ends;
    /// Where the maker's-name piece starts; npos when the name has none.
    size_t creatorStart = std::string::npos;
    /// 0x00BBGGRR: 0xE04040 for a known maker, 0x4040E0 while the name is still asked for.
    uint32_t creatorColour = 0;

    static constexpr size_t kMaxBytes = 255;
    static constexpr uint32_t kKnownCreatorColour = 0xE04040;
    static constexpr uint32_t kUnknownCreatorColour = 0x4040E0;

    /// Piece i as (start, length).
    size_t Start(size_t i) const { return i == 0 ? 0 : ends[i - 1]; }
    bool IsCreator(size_t i) const { return creatorStart != std::string::npos && Start(i) == creatorStart; }
};

/// Splits an item's display name into pieces in the word order of the service. A maker whose
/// name is not known yet registers `window` for a redraw when it arrives (null registers none).
/// `addEmptyAfterCreator` puts an empty piece behind a forged item's maker; `withSlotCount`
/// appends " [n]" where the item shows it.
ItemNamePieces SplitItemDisplayName(UIWindow* window, const CItemRecord& item, bool addEmptyAfterCreator,
                                    bool withSlotCount);

/// The item's name colour as a drawing colour (0x00BBGGRR): 0xADFF2F is drawn as 0x669900.
uint32_t ItemNameDrawColour(const CItemRecord& item);
