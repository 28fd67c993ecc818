#pragma once
// The demo message table's texts of the skill tree, the unified-server choice, the rename window,
// the memorial dungeon and the vending-store search.
#include <map>
#include <string>

namespace mkclient {

inline std::map<int, std::string> SkillTreeMessages() {
    return {
        // the unified-server choice and the rename window
        {1211, "Characters left unticked will be deleted. Go on?"},
        {1212, "No more than nine characters can be kept."},
        {1213, "Rename the character to '%s'?"},
        {1214, "The character has been renamed."},
        {1215, "That name is already taken."},
        {1217, "Tick at least one character to keep."},
        {1218, "This character cannot be renamed any more."},
        // the character slots' pop-up menu
        {2163, "Book a move"},
        {2164, "Move here"},
        {2165, "Rename"},
        // the memorial dungeon
        {1336, "Memorial Dungeon"},
        {1337, "%s waiting"},
        {1338, "%s ready"},
        {1339, "%s in progress"},
        {1342, "Place in line : ^ff0000%d^000000"},
        {1343, "Enter by ^ff0000%s^000000 or the dungeon is removed."},
        {1344, "Mission ends : "},
        {1345, "The memorial dungeon request was cancelled."},
        {3270, "Destroy dungeon"},
        // the vending-store search
        {1060, "Item"},
        {1102, "Searching..."},
        {1778, "Sell"},
        {1779, "Buy"},
        {1780, "Store Search"},
        {1781, "Shop"},
        {1782, "Qty"},
        {1783, "Price"},
        {1784, "Too many results: please name the item more closely."},
        {1785, "Open this shop?"},
        {1788, "Names containing the word"},
        {1797, "The shop has no sale information."},
        {1798, "No searches are left."},
        {1799, "No item has that name."},
        {1800, "Searching is not possible yet."},
        {1801, "Card name or prefix (suffix)"},
        {1802, "Searches left : %d"},
        {1803, "No shop was found."},
        {1804, "The price range is not valid."},
        {1809, "Type an item name."},
        {1812, "No card has that name or prefix (suffix)."},
        // the skill tree
        {283, "Skills"},
        {284, "Skill points : %d"},
        {286, "Passive"},
        {1093, "Other"},
        {1376, "Descriptions"},
        {1377, "Skill points once spent cannot be taken back. Apply?"},
        {3531, "The plan holds a skill that cannot be learned (%s)."},
    };
}

} // namespace mkclient
