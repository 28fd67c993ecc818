/*
 * Loads the item text files into maps keyed by item id and answers lookups from them. The maps
 * mostly hold bare pointers into text buffers kept beside them, so entries and buffers must be
 * dropped together. LoadItemTables fills the descriptions from the item files or, without those,
 * from older split tables and the item information, then adds resource names, cards, books, metal
 * lines and move flags. Several card files build on one another, so their order counts. Lookups
 * return a shared blank entry for an unknown id and never add to the maps.
 */
#include "data/tables/ItemTables.h"

#include "data/DataFile.h"
#include "data/tables/MsgString.h"
#include "data/tables/TextTable.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

struct ItemTables {
    CharArrayVector owner; // every text pointer below points into these buffers
    ItemDescMap descs;
    // Merely having a key here makes an id a card for IsCard, even if its three texts are null.
    std::map<int32_t, CardNameEntry> cards;
    std::map<int32_t, std::vector<const char*>> books;
    std::map<int32_t, std::vector<const char*>> metal;
    std::map<int32_t, ItemMoveEntry> moves;
    bool borrowsItemInfo = false; // descriptions point into the item information's records
};

// Never destroyed: the game state may release the item information during exit.
ItemTables& Tables() {
    static ItemTables* t = new ItemTables;
    return *t;
}

// These constants live as long as the program, so entries may point at them without a buffer in
// the owner list.
const char* const kUnknownItem = "Unknown Item";
const char* const kSorry = "sorry";
const char* const kEmpty = "";
// Static because the table keeps the c_str() pointer; a temporary string would leave it dangling.
const std::string& AppleText() {
    static const std::string apple = plat::codepage::K("사과");
    return apple;
}

// A null field becomes id 0, the unknown item.
int ToId(const char* field) { return field ? std::atoi(field) : 0; }

// A minus sign or blank makes this false, so ParseDescLines takes "-1" as a line of text and not
// as an id.
bool AllDigits(const char* s) {
    if (!s || !*s)
        return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9')
            return false;
    return true;
}

// Fields of "item.txt" and "eventItem.txt" (mode 2): false when a record is cut short.
bool ParseItemRecords(const TextFieldList& f) {
    // Nulls mark the ends of fields. A record is id, null, name, null, description lines, null,
    // and then either the same name and lines for the unidentified form or a mark that both are
    // equal. Records finished before a false return stay in the table.
    ItemDescMap& descs = Tables().descs;
    const size_t n = f.size();
    size_t i = 0;
    while (i < n) {
        if (!f[i]) { // a stray end of field between records
            ++i;
            continue;
        }
        if (i + 1 >= n || f[i + 1])
            return false;
        ITEM_DESC& d = descs[ToId(f[i])];
        i += 2;
        if (i + 1 >= n || !f[i] || f[i + 1])
            return false;
        // Edits the loaded buffer itself, so the pointer stored below shows the changed text
        // without a copy.
        char* name = const_cast<char*>(f[i]);
        UnderscoreToSpaceInPlace(name);
        d.identifiedName = name;
        i += 2;
        // May run zero times: an item without description lines is valid, but the closing null is
        // still required.
        while (i < n && f[i])
            d.identifiedDesc.push_back(f[i++]);
        if (i >= n)
            return false;
        ++i; // the null closing the description
        if (i >= n)
            return false;
        // The misspelled phrase is matched as it stands in the data, anywhere in the field, so
        // correcting the spelling here would break the match. An empty field means the same. Name
        // and lines are then taken over from the identified form.
        if (!f[i] || std::strstr(f[i], "idenitfied equal unidentified")) {
            d.unidentifiedName = d.identifiedName;
            d.unidentifiedDesc = d.identifiedDesc;
            // An empty field takes up one position, the phrase two because it has its own closing
            // null. A wrong step would misalign the records after it.
            if (!f[i]) {
                ++i;
            } else {
                if (i + 1 >= n || f[i + 1])
                    return false;
                i += 2;
            }
            continue;
        }
        if (i + 1 >= n || f[i + 1])
            return false;
        char* uname = const_cast<char*>(f[i]);
        UnderscoreToSpaceInPlace(uname);
        d.unidentifiedName = uname;
        i += 2;
        while (i < n && f[i])
            d.unidentifiedDesc.push_back(f[i++]);
        if (i >= n)
            return false;
        ++i;
    }
    return true;
}

// Description lines: a field of digits names the item of the lines after it.
template <class AddLine> void ParseDescLines(const TextFieldList& f, bool mirror, AddLine add) {
    // Lines before the first number go to id 0. The fields "501", "a", "b", "502", "c" give 501
    // the lines a and b, and 502 the line c. A line made only of digits cannot be text.
    int current = 0;
    for (const char* field : f) {
        if (!field || !*field)
            continue;
        if (AllDigits(field)) {
            current = std::atoi(field);
            continue;
        }
        char* line = const_cast<char*>(field);
        if (mirror)
            MirrorLetters(line);
        add(current, line);
    }
}

// A last field without a partner is ignored: five fields give two pairs.
template <class Fn> void ForPairs(const TextFieldList& f, Fn fn) {
    for (size_t i = 0; i + 1 < f.size(); i += 2)
        fn(ToId(f[i]), f[i + 1]);
}

bool ReadTable(TextFieldList& fields, const char* name, int mode) {
    return LoadTextTable(Tables().owner, fields, name, mode);
}

bool ReadIfExists(TextFieldList& fields, const char* name, int mode) {
    // Cleared before the check, so a missing file does not leave the previous table's fields in
    // the list.
    fields.clear();
    if (!DataFileExists(name, true, false))
        return false;
    return ReadTable(fields, name, mode);
}

} // namespace

bool ContainsText(const char* text, const std::string& part) {
    if (part.empty())
        return true;
    const unsigned cp = plat::codepage::Current();
    const size_t len = std::strlen(text);
    const char* end = text + len;
    // Steps by whole characters, since the second byte of a two-byte character may equal the first
    // byte of the wanted text and give a false match.
    for (const char* p = text; p < end; p = plat::codepage::CharNext(cp, p, end)) {
        // Fewer bytes left than wanted means no match is possible, and comparing would read past
        // the end of the text.
        if (static_cast<size_t>(end - p) < part.size())
            break;
        if (std::memcmp(p, part.data(), part.size()) == 0)
            return true;
    }
    return false;
}

namespace {

// The candidate must not be null, so callers check first. Both ways compare bytes, so upper and
// lower case differ.
bool Matches(const char* candidate, const std::string& text, bool partial) {
    return partial ? ContainsText(candidate, text) : text == candidate;
}

} // namespace

ItemDescMap& ItemDescTable() { return Tables().descs; }

void UnderscoreToSpaceInPlace(char* text) {
    if (!text)
        return;
    const unsigned cp = plat::codepage::Current();
    char* end = text + std::strlen(text);
    // In some code pages the second byte of a character can have the value of '_'. Going through
    // the text byte by byte would damage such characters.
    for (const char* p = text; p < end; p = plat::codepage::CharNext(cp, p, end))
        if (*p == '_')
            text[p - text] = ' ';
}

void ClearItemTables() {
    ItemTables& t = Tables();
    t.descs.clear();
    t.cards.clear();
    t.metal.clear();
    t.books.clear();
    t.moves.clear();
    t.borrowsItemInfo = false;
    // Comes after the maps are emptied, so no entry is left pointing into a released buffer.
    ClearCharArrayVector(t.owner);
}

void DropItemInfoTexts() {
    ItemTables& t = Tables();
    if (t.borrowsItemInfo) {
        // The whole map goes, because borrowed texts cannot be told apart from those in the own
        // buffers. Until the next load, FindItemDesc returns its blank entry.
        t.descs.clear();
        t.borrowsItemInfo = false;
    }
}

void LoadItemTables() {
    ItemTables& t = Tables();
    t.descs.clear();
    t.cards.clear();
    t.metal.clear();
    t.books.clear();
    t.borrowsItemInfo = false;
    ClearCharArrayVector(t.owner);

    TextFieldList f;
    bool itemFiles = false;
    for (const char* name : {"item.txt", "eventItem.txt"}) {
        // A file that exists counts even when it holds nothing: the older tables then stay unread.
        if (!DataFileExists(name, true, false))
            continue;
        itemFiles = true;
        if (!ReadTable(f, name, 2))
            continue;
        // The message does not stop loading: complete records before the break are kept and the
        // next file is still read.
        if (!ParseItemRecords(f))
            plat::MessageBox("Error", plat::codepage::K("item.txt 스크립트를 확인해주세요."), plat::MB_OK);
    }
    // The older tables come in two sets, the EventNum files for the unidentified form and the
    // EventIdNum files for the identified one.
    if (!itemFiles) {
        if (ReadIfExists(f, "EventNum2ItemDisplayNameTable.txt", 0))
            ForPairs(f, [&](int id, const char* s) {
                UnderscoreToSpaceInPlace(const_cast<char*>(s));
                t.descs[id].unidentifiedName = s;
            });
        if (ReadIfExists(f, "EventNum2itemDescTable.txt", 1))
            ParseDescLines(f, true,
                           [&](int id, const char* s) { t.descs[id].unidentifiedDesc.push_back(s); });
        if (ReadIfExists(f, "EventIdNum2ItemDisplayNameTable.txt", 0))
            ForPairs(f, [&](int id, const char* s) {
                UnderscoreToSpaceInPlace(const_cast<char*>(s));
                t.descs[id].identifiedName = s;
            });
        if (ReadIfExists(f, "EventIdNum2itemDescTable.txt", 1))
            ParseDescLines(f, true, [&](int id, const char* s) { t.descs[id].identifiedDesc.push_back(s); });
        if (g_itemInfoMgr) {
            g_itemInfoMgr->SetItemInfo(t.descs);
            // Records that entries may now point into the item information, so that
            // DropItemInfoTexts knows to empty the map before those texts go.
            t.borrowsItemInfo = true;
        }
    }
    if (ReadIfExists(f, "EventNum2ItemResNameTable.txt", 0))
        ForPairs(f, [&](int id, const char* s) { t.descs[id].unidentifiedResName = s; });
    if (ReadIfExists(f, "EventIdNum2ItemResNameTable.txt", 0))
        ForPairs(f, [&](int id, const char* s) { t.descs[id].identifiedResName = s; });

    if (ReadTable(f, "itemSlotTable.txt", 0))
        ForPairs(f, [&](int id, const char* s) { t.descs[id].equipLocation = std::atoi(s); });
    if (ReadTable(f, "itemParamTable.txt", 0))
        for (size_t i = 0; i + 2 < f.size(); i += 3) {
            auto& params = t.descs[ToId(f[i])].params;
            params.push_back(ToId(f[i + 1]));
            params.push_back(ToId(f[i + 2]));
        }
    // Looking the id up with [] creates a blank entry, which is all that is needed to make it a
    // card.
    if (ReadTable(f, "CardItemNameTable.txt", 0))
        for (const char* s : f)
            t.cards[ToId(s)];
    if (ReadTable(f, "Num2CardIllustNameTable.txt", 0))
        ForPairs(f, [&](int id, const char* s) { t.cards[id].illustName = s; });
    if (ReadTable(f, "CardPrefixNameTable.txt", 0))
        ForPairs(f, [&](int id, const char* s) { t.cards[id].prefix = s; });
    // Lists only ids. The text read from the prefix table is moved to the suffix, so this must run
    // after that table. The prefix becomes empty, and the name then shows the text behind the item
    // name only.
    if (ReadTable(f, "CardPostfixNameTable.txt", 0))
        for (const char* s : f) {
            CardNameEntry& e = t.cards[ToId(s)];
            e.suffix = e.prefix;
            e.prefix = kEmpty;
        }
    if (ReadTable(f, "BookItemNameTable.txt", 0))
        for (const char* s : f)
            t.books[ToId(s)].push_back(s);
    if (ReadTable(f, "MetalProcessItemList.txt", 1))
        ParseDescLines(f, false, [&](int id, const char* s) { t.metal[id].push_back(s); });

    // Set after the files are read, so these names replace any given there for id 0. The copy to
    // -1 must follow once entry 0 is complete.
    ITEM_DESC& unknown = t.descs[0];
    unknown.identifiedName = unknown.unidentifiedName = kUnknownItem;
    unknown.identifiedResName = unknown.unidentifiedResName = AppleText().c_str();
    unknown.identifiedDesc.push_back(kUnknownItem);
    unknown.unidentifiedDesc.push_back(kUnknownItem);
    t.descs[-1] = unknown;
    t.cards[0] = t.cards[-1] = CardNameEntry{kSorry, kEmpty, kEmpty};

    std::vector<int> numbers;
    if (LoadNumberTable(numbers, "ItemMoveInfoV5.txt"))
        for (size_t i = 0; i + 8 < numbers.size(); i += 9) {
            ItemMoveEntry e;
            e.itemId = numbers[i];
            for (int c = 0; c < 8; ++c)
                e.flags[c] = numbers[i + 1 + c] != 0 ? 1 : 0;
            t.moves.emplace(e.itemId, e); // the first row of an id stays
        }
}

const ITEM_DESC& FindItemDesc(int itemId) {
    // An id without an entry gets this blank one, not the "Unknown Item" text filed under 0 and
    // -1. Using find instead of [] keeps lookups from adding entries.
    static const ITEM_DESC none;
    auto& d = Tables().descs;
    auto it = d.find(itemId);
    return it == d.end() ? none : it->second;
}

const CardNameEntry& FindCardNameEntry(int cardId) {
    static const CardNameEntry none;
    auto& c = Tables().cards;
    auto it = c.find(cardId);
    return it == c.end() ? none : it->second;
}

const ItemMoveEntry& FindItemAuxEntry(int itemId) {
    static const ItemMoveEntry none;
    auto& m = Tables().moves;
    auto it = m.find(itemId);
    return it == m.end() ? none : it->second;
}

const std::vector<const char*>& FindMetalProcessLines(int itemId) {
    static const std::vector<const char*> none;
    auto& m = Tables().metal;
    auto it = m.find(itemId);
    return it == m.end() ? none : it->second;
}

bool IsCard(int id) { return Tables().cards.count(id) != 0; }
bool IsBookItem(int id) { return Tables().books.count(id) != 0; }

// Each id is returned at most once, as a name match skips the card texts. An empty text with
// partial set matches each item that has a name. The entries 0 and -1 are searched too, so a
// partial search for "Unknown" finds them after a load.
std::vector<int> FindItemIdsByName(const std::string& text, bool cardsOnly, bool partial) {
    std::vector<int> out;
    for (const auto& [id, d] : Tables().descs) {
        const bool card = IsCard(id);
        if (cardsOnly && !card)
            continue;
        // An entry without an identified name is left out here, even if it is a card whose prefix
        // or suffix would match.
        if (!d.identifiedName || !*d.identifiedName)
            continue;
        if (Matches(d.identifiedName, text, partial)) {
            out.push_back(id);
            continue;
        }
        if (!card)
            continue;
        const CardNameEntry& c = FindCardNameEntry(id);
        if ((c.prefix && Matches(c.prefix, text, partial)) || (c.suffix && Matches(c.suffix, text, partial)))
            out.push_back(id);
    }
    return out;
}
