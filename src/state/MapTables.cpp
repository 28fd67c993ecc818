// The map tables of start-up (names, music, indoor maps, camera and fog values, world-map
// positions, minimap exceptions, buying-store items) and the lookups that answer by map name.
#include "state/GameState.h"

#include "data/DataFile.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MapPropertyMgr.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "world/World.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Fills the map tables from text files and answers questions about a map by its name. Each loader
// empties its table before reading, so a failed read leaves nothing stale in it, then sorts the
// tables that are searched by halving. The lookups shorten instance names with ApplyInstanceRule,
// search with Find and fall back to a default when nothing matches. World-map positions take
// another path: they are parsed into a flat table, a table per group and a bounding rectangle per
// group, and all three are later scaled in place to the screen.
constexpr size_t kReserve = 512;

bool TextLess(const char* a, const char* b) { return std::strcmp(a, b) < 0; }

/// The lower bound and exact comparison every sorted table is looked up with.
template <class T, class Key> const T* Find(const std::vector<T>& table, const std::string& name, Key key) {
    // The table must already be in strcmp order. Among entries with equal keys the first one is
    // returned, and std::sort does not fix which of them that is.
    auto it = std::lower_bound(table.begin(), table.end(), name, [&](const T& e, const std::string& n) {
        return std::strcmp(key(e), n.c_str()) < 0;
    });
    if (it == table.end() || std::strcmp(key(*it), name.c_str()) != 0)
        return nullptr;
    // The pointer goes into the vector itself, so reloading the table invalidates it.
    return &*it;
}

// The key is a bare pointer, not a copy: the text it points at has to outlive the table.
const char* PairKey(const CGameStateMap::TextPair& p) { return p.first; }
const char* ValuesKey(const CGameStateMap::MapValues& v) { return v.name.c_str(); }

/// Decimal text as the run-time library reads it: blanks, a sign, the leading digits.
int Decimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long v = 0;
    // Capping at 2^31 on each digit keeps the next v * 10 far from overflow however long the text
    // is. The cap is one above INT_MAX so that -2147483648 can still be reached; "99999999999"
    // stops at 2147483648 and the final clamp makes it 2147483647. Text without digits gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        v = std::min<long long>(v * 10 + (text[i] - '0'), 1LL << 31);
    v = negative ? -v : v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

/// Whether a field starts with a decimal number (a group or coordinate field must).
bool IsDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // One digit after the blanks and sign is enough: "3abc" passes, "-" and an empty field do not.
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

/// Whether a text holds one decimal number and nothing else but blanks and line ends.
bool IsWholeDecimal(std::string_view text) {
    size_t i = 0, digits = 0;
    auto blank = [&](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < text.size() && blank(text[i]))
        ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        ++digits;
    while (i < text.size() && blank(text[i]))
        ++i;
    // Stopping short of the end means something else followed the digits, so "1 2" and "12x" fail.
    // No sign is accepted either, while a line end after the number is.
    return digits > 0 && i == text.size();
}

} // namespace

// ---------------------------------------------------------------- loading

bool CGameStateMap::LoadMp3NameTable() {
    m_mp3NameTable.clear();
    m_mp3NameTable.reserve(kReserve);
    TextFieldList fields;
    if (!LoadTextTable(Self().m_textTableBuffers, fields, "mp3NameTable.txt", 0))
        return false;
    // An odd last field has no partner and is dropped.
    for (size_t i = 0; i + 1 < fields.size(); i += 2)
        m_mp3NameTable.emplace_back(fields[i], fields[i + 1]);
    // Find searches by halving with strcmp, so the order here must be the same byte order.
    std::sort(m_mp3NameTable.begin(), m_mp3NameTable.end(),
              [](const TextPair& a, const TextPair& b) { return TextLess(a.first, b.first); });
    return true;
}

bool CGameStateMap::LoadMapNameTable() {
    m_mapNameTable.clear();
    m_mapNameTable.reserve(kReserve);
    TextFieldList fields;
    if (!LoadTextTable(Self().m_textTableBuffers, fields, "mapNameTable.txt", 0))
        return false;
    // Fields pair up by position, 0 with 1 and 2 with 3: five fields make two entries, and one
    // missing field shifts every pair after it.
    for (size_t i = 0; i + 1 < fields.size(); i += 2)
        m_mapNameTable.emplace_back(fields[i], fields[i + 1]);
    std::sort(m_mapNameTable.begin(), m_mapNameTable.end(),
              [](const TextPair& a, const TextPair& b) { return TextLess(a.first, b.first); });
    return true;
}

bool CGameStateMap::LoadIndoorMapTable() {
    m_indoorRswTable.clear();
    m_indoorRswTable.reserve(kReserve);
    if (!LoadTextTable(Self().m_textTableBuffers, m_indoorRswTable, "indoorRswTable.txt", 0))
        return false;
    // TextLess is needed because the entries are char pointers; the default comparison would order
    // them by address.
    std::sort(m_indoorRswTable.begin(), m_indoorRswTable.end(), TextLess);
    return true;
}

bool CGameStateMap::LoadMinimapExceptionTable() {
    m_minimapExceptionList.clear();
    m_minimapExceptionList.reserve(kReserve);
    TextFieldList fields;
    if (!LoadTextTable(Self().m_textTableBuffers, fields, "ExceptionMinimapNameTable.txt", 0))
        return false;
    // These entries are copied into strings, so they do not depend on the text buffers afterwards.
    for (const char* f : fields)
        m_minimapExceptionList.emplace_back(f);
    std::sort(m_minimapExceptionList.begin(), m_minimapExceptionList.end());
    return true;
}

bool CGameStateMap::LoadBuyingStoreItemList() {
    Self().m_buyingStoreItemIds.clear();
    Self().m_buyingStoreItemIds.reserve(kReserve);
    TextFieldList fields;
    if (!LoadTextTable(Self().m_textTableBuffers, fields, "BuyingStoreItemList.txt", 0))
        return false;
    // Order and repeats stay as in the file, and a field that does not start with a number is
    // stored as 0.
    for (const char* f : fields)
        Self().m_buyingStoreItemIds.push_back(Decimal(f));
    return true;
}

// Cuts the text into fields ended by '#' and appends a record to out for every width fields, the
// first being the name. With width 5, "a.rsw#1#2#3#4#" gives the name "a.rsw" and four values. An
// incomplete record at the end is dropped.
void CGameStateMap::ParseRecordTable(std::string_view text, size_t width, std::vector<MapValues>& out) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            // Only the unfinished field is lost here; fields already closed stay, so a record may
            // run over several lines.
            field.clear(); // a field never spans lines
        } else if (c == '#') {
            fields.push_back(std::move(field));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // field is gathered.
            field.clear();
            if (fields.size() == width) {
                MapValues v;
                v.name = std::move(fields[0]);
                v.values.assign(std::make_move_iterator(fields.begin() + 1),
                                std::make_move_iterator(fields.end()));
                out.push_back(std::move(v));
                fields.clear();
            }
        } else {
            field.push_back(c);
        }
    }
}

namespace {
bool LoadRecordTable(const char* fileName, size_t width, std::vector<CGameStateMap::MapValues>& table) {
    table.clear();
    std::string content;
    if (!ReadDataFile(fileName, true, false, content))
        return false;
    CGameStateMap::ParseRecordTable(content, width, table);
    // Comparing std::string gives the same byte order as the strcmp in Find.
    std::sort(table.begin(), table.end(),
              [](const CGameStateMap::MapValues& a, const CGameStateMap::MapValues& b) { return a.name < b.name; });
    return true;
}
} // namespace

// Ten fields are the name and nine values, the same nine that GetViewPoint returns for an unknown
// map.
bool CGameStateMap::LoadViewPointTable() { return LoadRecordTable("ViewPointTable.txt", 10, m_viewPointTable); }

bool CGameStateMap::LoadFogParameterTable() {
    return LoadRecordTable("fogParameterTable.txt", 5, m_fogParameterTable);
}

// Reads a group count, '@', then records of six '#'-ended fields: group, name, left, top, right,
// bottom. A record with a bad group is skipped and makes the result false, but the other records
// are still stored.
bool CGameStateMap::ParseMapPosTable(std::string_view text) {
    m_mapPosTable.clear();
    m_mapGroupRects.clear();
    m_mapPosGroups.clear();
    const size_t at = text.find('@');
    // The count must come first: records before it have no groups to be filed under. Every group
    // takes bytes of the file, so a count beyond its size is not believed.
    if (at == std::string_view::npos || !IsWholeDecimal(text.substr(0, at)))
        return false;
    const int count = Decimal(text.substr(0, at));
    if (count < 0 || static_cast<size_t>(count) > text.size())
        return false;
    m_mapPosGroups.resize(static_cast<size_t>(count));
    std::string_view rest = text.substr(at + 1);

    bool ok = true;
    int current = 0;
    int inRect = 0; // records in the running rectangle
    MapRect rect;
    // Stores the rectangle of the run under its group. A group without records gets no entry, and
    // a second run of the same group replaces the first rectangle, so a group's records need to
    // stand together.
    auto closeGroup = [&] {
        if (inRect > 0) {
            rect.valid = 1;
            m_mapGroupRects[current] = rect;
        }
        inRect = 0;
    };
    std::vector<std::string> fields;
    std::string field;
    for (char c : rest) {
        if (c == '\r' || c == '\n') {
            field.clear();
            continue;
        }
        if (c != '#') {
            field.push_back(c);
            continue;
        }
        fields.push_back(std::move(field));
        field.clear();
        if (fields.size() < 6)
            continue;
        const int group = Decimal(fields[0]);
        // Decimal turns text without digits into 0, which would file the record under group 0;
        // IsDecimal rules that out.
        if (!IsDecimal(fields[0]) || group < 0 || group >= count) {
            fields.clear(); // a group outside the count has no map to go into
            ok = false;
            continue;
        }
        MapRect r{Decimal(fields[2]), Decimal(fields[3]), Decimal(fields[4]), Decimal(fields[5]), 1};
        // The running rectangle is stored under current, so it must be closed before current
        // changes.
        if (group != current && inRect > 0)
            closeGroup();
        current = group;
        if (inRect == 0) {
            rect = r;
        } else {
            // The rectangle grows to enclose every record of the run: 10,20,30,40 joined with
            // 5,25,50,35 becomes 5,20,50,40.
            rect.left = std::min(rect.left, r.left);
            rect.top = std::min(rect.top, r.top);
            rect.right = std::max(rect.right, r.right);
            rect.bottom = std::max(rect.bottom, r.bottom);
        }
        ++inRect;
        // The group keeps its own copy. A name found in two groups stays in both, while the flat
        // table holds the last one read.
        m_mapPosGroups[static_cast<size_t>(group)][fields[1]] = r;
        m_mapPosTable[fields[1]] = r;
        fields.clear();
    }
    // No later record closes the last run, so it is closed here.
    closeGroup();
    return ok;
}

bool CGameStateMap::LoadMapPosTable() {
    m_mapPosTable.clear();
    m_mapGroupRects.clear();
    std::string content;
    if (!ReadDataFile("mapPosTable.txt", true, false, content))
        return false;
    return ParseMapPosTable(content);
}

// Overwrites the stored rectangles, so it must run once per load; a second call would scale values
// already scaled.
void CGameStateMap::ScaleWorldMapPositions(int screenWidth, int screenHeight) {
    // The file's positions are laid out for 1280 by 1024, and the top 17 pixels of the screen are
    // left out of the vertical scale. On a 1920 by 1041 screen sx is 1.5 and sy is 1, so left 100
    // comes to 150 and top 100 to 117 before the 0.5 is added.
    const double sx = screenWidth / 1280.0, sy = (screenHeight - 17) / 1024.0;
    // A file's rectangle may lie far off the layout: its values stay within the integers.
    const auto scale = [&](MapRect& r) {
        r.left = LuaNumberToInt(r.left * sx + 0.5);
        r.right = LuaNumberToInt(r.right * sx + 0.5);
        r.top = LuaNumberToInt(r.top * sy + 17 + 0.5);
        r.bottom = LuaNumberToInt(r.bottom * sy + 17 + 0.5);
    };
    for (auto& [name, rect] : m_mapPosTable)
        scale(rect);
    for (auto& group : m_mapPosGroups)
        for (auto& [name, rect] : group)
            scale(rect);
    for (auto& [group, rect] : m_mapGroupRects)
        scale(rect);
}

// ---------------------------------------------------------------- lookups

std::string CGameStateMap::ApplyInstanceRule(std::string_view name) {
    std::string copy(name);
    const size_t at = copy.rfind('@');
    if (at != std::string::npos && at > 3)
        copy.erase(at - 4, 3);
    return copy;
}

const char* CGameStateMap::GetRswName(const char* name) {
    // One buffer serves all calls, so the returned text is valid only until the next call.
    static std::string result;
    result = name ? name : "";
    // The last three characters are replaced whatever they are, "abc.gat" giving "abc.rsw"; names
    // of four characters or fewer come back unchanged.
    if (result.size() > 4) {
        result.resize(result.size() - 3);
        result += "rsw";
    }
    return result.c_str();
}

std::string CGameStateMap::GetMapDisplayName(const char* mapFileName) const {
    const TextPair* p = Find(m_mapNameTable, ApplyInstanceRule(mapFileName ? mapFileName : ""), PairKey);
    return p ? p->second : GetMsgString(187);
}

std::string CGameStateMap::GetMapBgmName(const char* mapFileName) const {
    const TextPair* p = Find(m_mp3NameTable, ApplyInstanceRule(mapFileName ? mapFileName : ""), PairKey);
    return p ? p->second : "bgm\\01.mp3";
}

std::string CGameStateMap::GetCurrentMapDisplayName() const {
    // The current map's name is held without its extension, while the table is searched with it.
    return GetMapDisplayName((m_curMapName + ".rsw").c_str());
}

bool CGameStateMap::IsIndoorMap(const char* mapName) const {
    return Find(m_indoorRswTable, ApplyInstanceRule(mapName ? mapName : ""), [](const char* t) { return t; });
}

const std::vector<std::string>& CGameStateMap::GetViewPoint(const char* mapName, int* found) const {
    // Nine empty strings let a caller index a missing map's values like a found one's; found tells
    // the two apart.
    static const std::vector<std::string> kEmpty(9);
    if (found)
        *found = 0;
    const MapValues* v = Find(m_viewPointTable, ApplyInstanceRule(mapName ? mapName : ""), ValuesKey);
    if (!v)
        return kEmpty;
    if (found)
        *found = 1;
    return v->values;
}

const std::vector<std::string>& CGameStateMap::GetFogParameterText(const char* mapName, int* found) const {
    // Four entries, matching the five-field fog records less their name.
    static const std::vector<std::string> kEmpty(4);
    if (found)
        *found = 0;
    const MapValues* v = Find(m_fogParameterTable, ApplyInstanceRule(mapName ? mapName : ""), ValuesKey);
    if (!v)
        return kEmpty;
    if (found)
        *found = 1;
    return v->values;
}

bool CGameStateMap::IsMinimapAllowed() const {
    std::string base = ApplyInstanceRule(m_curMapName);
    // The cut comes after the instance rule, so the 15 characters are counted on the shortened
    // name. The comparison is exact: a longer list entry can never match.
    if (base.size() > 15)
        base.resize(15);
    return std::find(m_minimapExceptionList.begin(), m_minimapExceptionList.end(), base) ==
           m_minimapExceptionList.end();
}

namespace {
int CurrentMapProperty(int mapType, int property) {
    const CMapPropertyMgr* props = CMapPropertyMgr::GetInstance();
    // Without a property manager every property reads as 0.
    return props ? props->GetProperty(mapType, property) : 0;
}
} // namespace

int CGameStateMap::IsMapTypeProperty19() const { return CurrentMapProperty(m_mapType, 19); }
int CGameStateMap::IsMapTypeProperty9() const { return CurrentMapProperty(m_mapType, 9); }
int CGameStateMap::IsMapTypeProperty15() const { return CurrentMapProperty(m_mapType, 15); }
