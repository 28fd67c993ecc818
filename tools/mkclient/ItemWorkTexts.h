/*
 * Builds a table from message number to English text, returned by value from a header-only
 * function, so several source files can include it and each caller owns its copy.
 */
#pragma once
// The demo texts of the merge window, the Lapine boxes and the refining window.
#include <map>
#include <string>

namespace mkclient {

// Each call builds a new map, so changing the result affects no other caller; keep a copy rather
// than calling this in a loop.
inline std::map<int, std::string> ItemWorkMessages() {
    // Keys must stay unique, since a map silently keeps just one entry of a repeated number. Some
    // texts are printf-style patterns whose placeholders fix the number, type and order of the
    // arguments: 2600 takes a string and then an int, and in 3285 the doubled percent sign prints
    // one, so 45 gives "Chance : 45%".
    return {
        {499, "The refining failed."},
        {1537, "The refine level went down."},
        {2169, "Merge items (Ctrl+click: all of a kind)"},
        {2170, "Choose two or more items of one kind."},
        {2171, "The items were merged."},
        {2172, "Only one kind of item can be merged at a time."},
        {2173, "The count would pass 30000."},
        {2600, "%s [%d options]"},
        {2896, "Materials for the synthesis"},
        {2897, "Too few materials to combine."},
        {2898, "This material needs %d pieces."},
        {2899, "The refine level is too low to combine."},
        {2966, "Refine"},
        {2967, "The smith's blessing is in use."},
        {2968, "Not enough diru."},
        {2969, "Too few smith's blessings."},
        {2970, "This equipment cannot be refined."},
        {2971, "Refined"},
        {2972, "Refining failed"},
        {2973, "Back"},
        {2974, "Success"},
        {2988, "A failure destroys the equipment."},
        {2989, "A failure lowers the refine level."},
        {2990, "A failure may lower or destroy the equipment."},
        {3241, "Again"},
        {3242, "Again is off: choose a material once more."},
        {3243, "Again is off: no refine stone left."},
        {3244, "Again is off: not enough diru."},
        {3245, "Again is off: too few smith's blessings."},
        {3246, "The item was destroyed."},
        {3285, "Chance : %d%%"},
    };
}

} // namespace mkclient
