#pragma once
// The texts of the item list windows of the demo client: the inventory's title, tabs, tooltips,
// balloons and boxes.
#include <map>
#include <string>

namespace mkclient {

/// Texts of the item list windows (UTF-8; the table writer converts them).
inline std::map<int, std::string> ItemListMessages() {
    return {
        {106, "Inventory"},
        {284, "Skill points : %d"},
        {937, "Homunculus skills"},
        {1262, "Mercenary skills"},
        {657, "Unequip the arrows, bullets or shuriken first."},
        {1226, "Open '%s'? An opened box cannot be returned."},
        // The tabs keep the system's own short words: their captions stand letter by letter.
        {1465, "소비"},
        {1471, "기타"},
        {2050, "장비"},
        {2051, "개인"},
        {2373, "Items from this box are bound to the character. Open the box?"},
        {2551, "%s [%d options] : %d ea"},
        {2735, "You have no magnifier."},
        {2842, "Compare items"},
        {2843, "Item drop lock"},
        {2860, "Item kinds held"},
        {2951, "Items are not sold to NPCs."},
        {2952, "Item sale lock"},
        {3007, "Sort items"},
        {169, "Storage"},
        {222, "Cart"},
        {588, "ea"},
        {1095, "Search"},
        {1466, "Cash"},
        {1467, "Armour"},
        {1468, "Weapons"},
        {1469, "Ammo"},
        {1470, "Cards"},
        {1704, "No more than %d of the same item at once."},
        {2498, "Another guild member is using the storage. Try again later."},
        {2500, "Guild storage"},
        {2501, "You have no right to use the guild storage."},
        {2600, "%s [%d options]"},
        {3151, "Costume"},
        {3274, "A-Z"},
        {3275, "Z-A"},
        {3276, "Default"},
    };
}

} // namespace mkclient
