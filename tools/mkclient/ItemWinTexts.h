#pragma once
// The texts of the item windows of the demo client: their message strings, the option-name and
// headgear-look scripts and a 40-line book.
#include <map>
#include <string>

namespace mkclient {

/// Texts of the item windows (UTF-8; the table writer converts them).
inline std::map<int, std::string> ItemWinMessages() {
    return {
        {269, "Atk"},
        {270, "Def"},
        {327, "%s Diru gained"},
        {521, "Appraise item"},
        {522, "Insert card"},
        {527, "Card"},
        {599, "Pet list"},
        {659, "Cart list"},
        {669, "Normal"},
        {672, "Shy"},
        {673, "Awkward"},
        {674, "Cordial"},
        {675, "Loyal"},
        {697, "Spell list"},
        {1069, "No item was found."},
        {1095, "Search"},
        {1253, "Buy for %d C? Bought items cannot be returned."},
        {1254, " Not enough cash."},
        {1255, " ^ff0000Expires: %s^000000"},
        {1260, "%m/%d %H:%M"},
        {1294, "Read"},
        {1295, "Read aloud"},
        {1296, "Bookmark"},
        {1297, "Previous page"},
        {1298, "Next page"},
        {1299, "Close"},
        {1306, "Free cash used : "},
        {1312, "Buy for %d C and %d free C? Bought items cannot be returned."},
        {1842, "Buy"},
        {1843, "Empty the cart"},
        {1844, "First page"},
        {1845, "Last page"},
        {1846, "New"},
        {1847, "Popular"},
        {1848, "Limited"},
        {1849, "Rental gear"},
        {1850, "Gear"},
        {1851, "Boosts"},
        {1852, "Healing"},
        {1853, "Other"},
        {1854, "Price"},
        {1855, "Count"},
        {1856, "ea"},
        {1857, "Free cash : %s C"},
        {1858, "Cash : %s C"},
        {1860, "The free cash used exceeds the total."},
        {2071, "Item name to search :"},
        {2520, "Bargains"},
        {2521, "Refresh the limited stock"},
        {2522, "Sale ends"},
        {2523, "The stock must be refreshed."},
        {2524, "Only %d are left: that many are bought."},
        {2796, "This item cannot be moved freely."},
        {2865, "Intimacy : %s"},
        {2866, "Not checked"},
        {2922, "Look"},
    };
}

/// The random option names and the headgear looks the description window asks the scripts for.
inline std::string ItemOptionScript() {
    return "-- random option names by option id; the value and parameter fill them\n"
           "VarOptionNames = {\n"
           "  [1] = 'Strength + %d',\n"
           "  [2] = 'Attack + %d against monsters of size %d',\n"
           "  [3] = 'Spell points recover %d%% faster while sitting under the Velmor sky at night',\n"
           "}\n"
           "function GetVarOptionName(id)\n"
           "  return VarOptionNames[id] or ''\n"
           "end\n"
           "-- headgear whose look is an effect: no look preview\n"
           "function IsEffectHatItem(id)\n"
           "  return false\n"
           "end\n";
}

/// A book of 40 lines about the demo village, with a blank line between its parts.
inline std::string DemoBookText() {
    std::string text;
    for (int i = 1; i <= 40; ++i) {
        if (i % 10 == 0)
            text += "\r\n";
        else
            text += "Line " + std::to_string(i) +
                    " of the Velmor chronicle: Aldric, Mira and Tova by the lake.\r\n";
    }
    return text;
}

} // namespace mkclient
