/*
 * Answers a navigation query by splitting it at spaces, letting ClassifyQuery pick a form from the
 * first word, and running that form over the maps of m_mapList in order. Plain words go through
 * SearchText, where an entry matches only if its folded name contains every word. The other forms
 * list everything, filter monsters by a level range or match a monster's second name. The map
 * methods only append to the shared result list, so Search clears it once before the first map.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/tables/MsgString.h"
#include "navi/NavigationMgr.h"
#include "platform/text/Codepage.h"

namespace {

using Words = CNavi_Map::Words;

// Words and names meet as folded UTF-16, as the wide-character search without case compared them.
std::u16string Folded(const std::string& text) {
    // Most names are plain ASCII, which every code page maps to itself.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // Widening char by char works only because the test above admits nothing from 0x80 up; a
        // negative char would turn into a wrong UTF-16 unit.
        std::u16string out(text.begin(), text.end());
        for (char16_t& c : out)
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c + 0x20);
        return out;
    }
    return plat::codepage::FoldCase(plat::codepage::ToUtf16(text, plat::codepage::Current()));
}

std::vector<std::u16string> Folded(const Words& words) {
    std::vector<std::u16string> out;
    out.reserve(words.size());
    for (const std::string& w : words)
        out.push_back(Folded(w));
    return out;
}

// The words may occur in any order and may overlap; an empty word list matches every text.
bool ContainsAll(const std::u16string& text, const std::vector<std::u16string>& words) {
    for (const std::u16string& w : words)
        if (text.find(w) == std::u16string::npos)
            return false;
    return true;
}

// A text shorter than the prefix compares unequal, so no length check is needed first.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The number formed by the leading decimal digits (after blanks and a sign, as atoi reads it).
int LeadingNumber(const std::string& text) {
    const long v = std::strtol(text.c_str(), nullptr, 10);
    // strtol gives 0 when there are no digits and a long may be wider than an int, so large values
    // are clamped instead of wrapping.
    return v > 2147483647L ? 2147483647 : v < -2147483647L ? -2147483647 : static_cast<int>(v);
}

NaviSearchResult ObjectResult(int kind, CNavi_Object* o) {
    const auto [x, y] = o->GetPosition();
    return NaviSearchResult(kind, o, x, y, o->GetName());
}

} // namespace

bool IsSearchableMapName(const std::string& name) {
    return name == "gl_in01" || name.find("_in") == std::string::npos;
}

// ---- CNavi_Map -----------------------------------------------------------------------------

void CNavi_Map::SearchText(int category, const Words& words, Results& results) const {
    // The map name is searched whatever the category. Nothing removes duplicates: a monster
    // brought along by its map can appear again through SearchMonsterName, then with its own
    // position.
    SearchMapName(words, results);
    if (category == 0 || category == 3)
        SearchMonsterName(words, results);
    if (category == 0 || category == 2)
        SearchNpcName(words, results);
}

void CNavi_Map::SearchMapName(const Words& words, Results& results) const {
    if (!IsSearchableMapName(m_name))
        return;
    // Joining both names lets one word match the map name and another the display name. The space
    // keeps a word from matching across the seam, since query words contain no spaces.
    if (!ContainsAll(Folded(m_name + " " + m_displayName + " "), Folded(words)))
        return;
    auto* self = const_cast<CNavi_Map*>(this);
    results.emplace_back(NaviSearchResult::kMap, self, -1, -1, m_name);
    // The map brings its monsters along, marked as found through their map.
    for (const auto& m : m_monsters)
        results.emplace_back(NaviSearchResult::kMonster, m.get(), -1000, -1000, m->GetName());
}

void CNavi_Map::SearchMonsterName(const Words& words, Results& results) const {
    const std::vector<std::u16string> folded = Folded(words);
    for (const auto& m : m_monsters)
        if (ContainsAll(Folded(m->GetName()), folded))
            results.push_back(ObjectResult(NaviSearchResult::kMonster, m.get()));
}

void CNavi_Map::SearchNpcName(const Words& words, Results& results) const {
    const std::vector<std::u16string> folded = Folded(words);
    for (const auto& n : m_npcs)
        if (ContainsAll(Folded(n->GetName()), folded))
            results.push_back(ObjectResult(NaviSearchResult::kNpc, n.get()));
}

// The test here is on "_in" alone, so gl_in01 is left out of the full list although a text search
// can find it.
void CNavi_Map::ListAll(int category, Results& results) const {
    if ((category == 0 || category == 1) && m_name.find("_in") == std::string::npos)
        results.emplace_back(NaviSearchResult::kMap, const_cast<CNavi_Map*>(this), -1, -1, m_name);
    if (category == 0 || category == 2)
        for (const auto& n : m_npcs)
            results.push_back(ObjectResult(NaviSearchResult::kNpc, n.get()));
    if (category == 0 || category == 3)
        for (const auto& m : m_monsters)
            results.push_back(ObjectResult(NaviSearchResult::kMonster, m.get()));
}

void CNavi_Map::SearchMonsterLevel(int low, int high, Results& results) const {
    for (const auto& m : m_monsters) {
        // For a monster the first number of the position pair is compared as its level; both
        // bounds are inclusive.
        const int level = m->GetPosition().first;
        if (level >= low && level <= high)
            results.push_back(ObjectResult(NaviSearchResult::kMonster, m.get()));
    }
}

void CNavi_Map::SearchMonsterDbName(const std::string& dbName, Results& results) const {
    // The second name must match exactly, including case; no folding takes place here.
    for (const auto& m : m_monsters)
        if (m->GetSecondName() == dbName)
            results.push_back(ObjectResult(NaviSearchResult::kMonster, m.get()));
}

// ---- CNavigationMgr ------------------------------------------------------------------------

int CNavigationMgr::ClassifyQuery(std::vector<std::string>& words) {
    if (words.empty())
        return kQueryPlain;
    const std::string& w = words[0];
    const std::string special = GetMsgString(2322);
    const std::string level = GetMsgString(2323);
    const std::string separator = GetMsgString(2324);
    const std::string all = GetMsgString(2325);
    if (!StartsWith(w, special))
        return kQueryPlain;
    if (w.size() > level.size() && StartsWith(w, level)) {
        const std::string range = w.substr(level.size());
        // An empty separator would be found at offset 0 and split off an empty low bound, so it
        // counts as absent.
        const size_t sep = separator.empty() ? std::string::npos : range.find(separator);
        std::string lowText = range, highText = range;
        // If the separator were "-", "20-40" would give 20 to 40 and "20-" would give 20 to 199.
        // Without a separator both texts are the same, so "50" means exactly level 50.
        if (sep != std::string::npos) {
            lowText = range.substr(0, sep);
            highText = range.substr(sep + separator.size());
            if (highText.empty())
                highText = "199";
        }
        const int low = LeadingNumber(lowText), high = LeadingNumber(highText);
        if (low >= 1 && low <= 200 && high >= 1 && high <= 200 && low <= high) {
            // w refers into words and is invalid after this assignment; the two bounds are copies
            // of their own.
            words = {lowText, highText};
            return kQueryLevel;
        }
        // The words stay as typed, and Search treats this form like plain text through its default
        // case.
        return kQueryUnparsed;
    }
    if (StartsWith(w, all))
        return kQueryAll;
    if (StartsWith(w, "$$DB"))
        return kQueryDbName;
    return kQueryUnparsed;
}

bool CNavigationMgr::Search(std::string query, int category, std::vector<NaviSearchResult>& results) {
    if (query.empty())
        return false;
    std::vector<std::string> words;
    // Runs of spaces yield no empty words: in "a  b" the second space gives end equal to pos and
    // is skipped.
    for (size_t pos = 0; pos < query.size();) {
        const size_t end = std::min(query.find(' ', pos), query.size());
        if (end > pos)
            words.push_back(query.substr(pos, end - pos));
        pos = end + 1;
    }
    if (words.empty())
        return false;
    // This must come before the loop, because the level form replaces words with the two bounds
    // read there.
    const int form = ClassifyQuery(words);
    results.clear();
    for (const auto& map : m_mapList) {
        switch (form) {
        case kQueryAll:
            map->ListAll(category, results);
            break;
        case kQueryLevel:
            map->SearchMonsterLevel(LeadingNumber(words[0]), LeadingNumber(words[1]), results);
            break;
        case kQueryDbName:
            // Any other word count gives an empty result list, yet Search still returns true.
            if (words.size() == 2)
                map->SearchMonsterDbName(words[1], results);
            break;
        default:
            map->SearchText(category, words, results);
            break;
        }
    }
    return true;
}
