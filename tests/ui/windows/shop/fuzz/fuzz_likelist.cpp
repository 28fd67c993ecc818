// The styling shop's favourites file (any bytes): every record the scan completes is formatted
// again and must read back as itself. Nothing may crash and no name is longer than 23 bytes.
#include "FuzzRequire.h"
#include "ui/windows/shop/UIStylingShopWnd.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    UIMyStyleWnd::ParseFavourites(text, [](const FavouriteRecord& r) {
        Require(r.characterName.size() <= 23);
        // A name holding a zero byte ends early when formatted: the format has no escapes.
        if (r.characterName.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
            return true;
        const std::string again = UIMyStyleWnd::FormatRecord(r);
        int seen = 0;
        UIMyStyleWnd::ParseFavourites(again, [&](const FavouriteRecord& back) {
            ++seen;
            Require(back.characterName == r.characterName && back.look.seq == r.look.seq &&
                    back.look.slotNum == r.look.slotNum && back.look.robe == r.look.robe);
            return false;
        });
        Require(seen == 1);
        return true;
    });
    return 0;
}
