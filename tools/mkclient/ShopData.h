#pragma once
// The shop windows of the demo client: their texts (NPC shop lists, the vending set-up, the own
// shop and its sales log, the cash shop, the equipment swap set's notices) and the set-up
// window's shop-information button.
#include "ItemWinData.h"
#include "UiData.h"

#include <map>
#include <string>
#include <vector>

namespace mkclient {

/// Texts of the shop windows (UTF-8; the table writer converts them).
inline std::map<int, std::string> ShopMessages() {
    return {
        {14, "A forbidden word was found."},
        {55, "You do not have enough Diru."},
        {119, "Only one equipment item of a kind can be bought at a time."},
        {166, "Items to buy"},
        {167, "Item shop"},
        {168, "Items to sell"},
        {185, "Items you can sell"},
        {186, "Items the shop sells"},
        {224, "Open a stall"},
        {225, "Enter the stall's name."},
        {226, "My stall"},
        {231, "%s %d ea sold."},
        {232, "Items for the stall"},
        {282, "Name"},
        {295, "Don't ask for the item count"},
        {311, "Every item was sold."},
        {369, "Price :"},
        {587, "A shop and a chat room cannot be open together."},
        {588, "ea"},
        {602, "Write prices with digits (0-9) only."},
        {603, "Unidentified items cannot be sold."},
        {604, "An item is priced at 0 Diru. Go on?"},
        {1704, "No more than %d of one item can be bought at a time."},
        {1705, "No more than %d of one item can be sold at a time."},
        {1706, "At most %d of this item can be bought."},
        {2467, "Prices above one billion Diru sell for one billion Diru."},
        {2473, "The price of %s is"},
        {2475, " ^ff0000%d^0000ff hundred million"},
        {2477, " ^ff0000%d^0000ff ten million"},
        {2478, "^0000ff Diru or more^000000.\nIs the price right?"},
        {2479, "Confirm prices of 10 million or more"},
        {2494, "Register the items to sell."},
        {2530, "Goods bought"},
        {2531, "The order is more than the stock."},
        {2536, "Too heavy: the goods cannot be bought."},
        {2559, "Sales history"},
        {2560, "Purchase history"},
        {2642, "Sound when an item is sold"},
        {2927, "%02dd %02dh %02dm %02ds"},
        {3221, "Commission on stall sales\n\nUp to 10,000,000 Diru: 0%\nAbove 10,000,000 Diru: 5%\n\nThe "
               "buyer pays "
               "the price; the seller receives the real price."},
        {3222, "Real price : "},
        {3223, "* On a sale you receive the real price."},
        {3043, "The purchase failed."},
        {3237, "My sale stall"},
        // the equipment swap set's notices
        {3009, "That item cannot go into the swap set."},
        {3033, "The swap set could not take the item."},
        {3040, "The equipment could not be swapped."},
        {3143, " was put into the swap set."},
        {3144, " was taken out of the swap set."},
        // the cash shop: its titles, the top-up page, the search hint, the cart's notes and limit
        {3288, "Cash Shop"},
        {3289, "Cart"},
        {3301, "http://127.0.0.1:6980/cash/topup"},
        {3302, "Search goods"},
        {3303, "Goods go into the cart with a click."},
        {3304, "Drag goods out of the cart to remove them."},
        {3305, "Buy pays for everything in the cart."},
        {3312, "The cart holds at most %d kinds of goods."},
        {3290, "New goods"},
        {3291, "Popular goods"},
        {3292, "Goods for a short time only"},
        {3293, "Equipment to rent"},
        {3294, "Equipment to keep"},
        {3295, "Blessings"},
        {3296, "Recovery"},
        {3297, "Other goods"},
        {3298, "Special offers"},
        {3299, "Top up"},
        {3300, "Buy"},
        {3306, "Refresh"},
        {1307, "Cash"},
        // the NPC shop's list of convertible items and a vendor's purchase confirmation
        {1568, "Convertible items"},
        {2925, "Withdraw"},
        {2326, "Purchase confirmation"},
        {2327, "The total price of the items is"},
        {2328, " Diru."},
        {2329, "Buy them?"},
        // the buying-store set-up (a stall that buys)
        {1721, "Buying price :"},
        {1722, "Money held : "},
        {1723, "Buying limit"},
        {1724, "There are no items to buy."},
        {1725, "Enter the price of %s."},
        {1726, "Enter a price of %s of at most 99,990,000 Diru."},
        {1727, "Enter how many of %s to buy."},
        {1728, "You already hold too many of that item."},
        {1730, "Enter the buying limit."},
        {1731, "The buying limit is more than the money you hold. Set it again."},
        {1732, "%s  :  %s  Diru => %s EA"},
        {1870, "The total price is too high."},
        {2930, "Choose where to set up the stall."},
        // the card book
        {2331, "Card Book"},
        // the styling shop
        {2813, "Styling Shop"},
        {2814, "You do not have the item this look is paid with."},
        {2815, "Paid with the other item you hold."},
        {2817, "All three favourite slots are taken."},
        {2835, "There is nothing here to try on."},
    };
}

/// The shop windows' pictures, relative to the interface folder.
inline std::vector<UiFile> MakeShopPictureFiles() {
    using itemwin_detail::Box;
    std::vector<UiFile> f;
    // The shop-information button: a small blue plate with a white "i".
    std::vector<uint32_t> info = Box(16, 16, 0x3C6EB4, 0x1E3C64);
    for (int y = 3; y < 13; ++y)
        if (y != 5)
            info[static_cast<size_t>(y * 16 + 7)] = info[static_cast<size_t>(y * 16 + 8)] = 0xFFFFFF;
    f.push_back({"basic_interface/bt_shopinfo.bmp", Bmp24(16, 16, info)});
    return f;
}

/// The same files, made once a process: test fixtures ask for them in every case.
inline std::vector<UiFile> ShopPictureFiles() {
    static const std::vector<UiFile> kept = MakeShopPictureFiles();
    return kept;
}

} // namespace mkclient
