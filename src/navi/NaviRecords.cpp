/*
 * Implements the records of the route graph and the lookups over them. A map owns its NPCs,
 * monsters and links, while the map pointers in records and the targets in distance lists are
 * plain pointers that own nothing and must not outlive the maps. Links override the base record's
 * rules for id, kind and map, so the same call can answer differently for a link. Lookups walk a
 * list in insertion order and return the first match or null.
 */
#include "navi/NaviRecords.h"

#include <algorithm>
#include <cstdint>

#include "navi/NavigationMgr.h"

namespace {

// Lets constructors take a null name, as the loader passes for the second name of an item route.
std::string TextOrEmpty(const char* text) { return text ? std::string(text) : std::string(); }

// Decides whether GetId strips the upper half of the stored id.
bool IsMonsterKind(int kind) { return kind == 300 || kind == 301; }

// The return type follows the list, so a link list yields links without a cast. Ptr{} is a typed
// null, which keeps all returns the same type for deduction.
template <class List> auto* FindInList(const List& list, int value, bool bySerial) {
    using Ptr = decltype(list.front().get());
    if (!bySerial) {
        // A position compares unsigned, so a negative one finds nothing.
        const auto index = static_cast<uint32_t>(value);
        return index < list.size() ? list[index].get() : Ptr{};
    }
    // Records whose serial was never set hold -1, so searching for -1 finds the first of those.
    for (const auto& r : list)
        if (r->GetSerial() == value)
            return r.get();
    return Ptr{};
}

// Dereferences entries unchecked, which relies on the Add methods refusing null records.
template <class Pred> CNavi_Object* FindIf(const CNavi_Map::ObjectList& list, Pred pred) {
    for (const auto& r : list)
        if (pred(*r))
            return r.get();
    return nullptr;
}

} // namespace

// ---- CNavi_Object --------------------------------------------------------------------------

CNavi_Object::CNavi_Object() = default;

// Stores the kind directly instead of through SetKind, which is how a record gets a monster kind.
// The map pointer is just kept: the record is not added to that map, and its serial stays -1.
CNavi_Object::CNavi_Object(int kind, int id, const char* name, const char* secondName, int x, int y,
                           CNavi_Map* map)
    : m_kind(kind), m_id(id), m_name(TextOrEmpty(name)), m_secondName(TextOrEmpty(secondName)), m_map(map),
      m_x(x), m_y(y) {}

CNavi_Object::~CNavi_Object() = default;

// For a monster with the stored id 328681 (0x000503E9) the low half gives 1001, and GetIdHigh
// gives 5. Other kinds return the whole value.
int CNavi_Object::GetId() const {
    if (IsMonsterKind(m_kind))
        return static_cast<int>(static_cast<uint32_t>(m_id) & 0xFFFFu);
    return m_id;
}

// The shift is done unsigned so that zeros come in from the left: a stored -1 gives 65535. The
// kind is not looked at.
int CNavi_Object::GetIdHigh() const { return static_cast<int>(static_cast<uint32_t>(m_id) >> 16); }

// -1 means "not set", so passing -1 succeeds and leaves the serial open for a later call.
bool CNavi_Object::SetSerial(int serial) {
    if (m_serial != -1)
        return false;
    m_serial = serial;
    return true;
}

// The argument is ignored and the kind becomes 101. Called on a monster, this also ends the
// masking in GetId.
void CNavi_Object::SetKind(int) { m_kind = 101; }

// Erasing at the end is undefined, hence the test. The vector's erase invalidates the old
// iterator, so the caller's own is replaced; a loop must not advance it again after a removal.
void CNavi_Object::EraseDistance(DistanceIter& it) {
    if (it != m_distances.end())
        it = m_distances.erase(it);
}

CNavi_Object* CNavi_Object::FindDistanceByPosition(int x, int y) const {
    for (const NaviDistance& d : m_distances)
        if (d.target && d.target->GetPosition() == std::pair{x, y})
            return d.target;
    return nullptr;
}

namespace {
// Shared by the ordinary and the onward lists. The cast gives null for a null target too, so both
// cases are skipped by one test.
CNavi_Object* FindByDestination(const CNavi_Object::DistanceList& list, int x, int y) {
    for (const NaviDistance& d : list) {
        // Entries are meant to target links; anything else has no arrival cell to compare.
        const auto* link = dynamic_cast<const CNavi_Link*>(d.target);
        if (link && link->GetDestinationCell() == std::pair{x, y})
            return d.target;
    }
    return nullptr;
}
} // namespace

CNavi_Object* CNavi_Object::FindDistanceByDestination(int x, int y) const {
    return FindByDestination(m_distances, x, y);
}

// Both values are checked before either is stored, so a refused move cannot leave half a position.
// Zero is accepted.
bool CNavi_Object::SetPosition(int x, int y) {
    if (x < 0 || y < 0)
        return false;
    m_x = x;
    m_y = y;
    return true;
}

// ---- CNavi_Link ----------------------------------------------------------------------------

CNavi_Link::CNavi_Link() { m_kind = 200; }

CNavi_Link::CNavi_Link(int kind, int id, const char* name, const char* secondName, int x, int y,
                       CNavi_Map* map, CNavi_Map* destMap, int destX, int destY)
    : CNavi_Object(kind, id, name, secondName, x, y, map), m_destMap(destMap), m_destX(destX),
      m_destY(destY) {}

// Reads the source through its virtual getters: a monster passes on just the low half of its id,
// and an item route passes on the map that is current at this moment, which then stays fixed.
// Serial, distances and pick values are not taken over.
CNavi_Link::CNavi_Link(int kind, const CNavi_Object& from, CNavi_Map* destMap, int destX, int destY)
    : m_destMap(destMap), m_destX(destX), m_destY(destY) {
    m_kind = kind;
    m_id = from.GetId();
    m_name = from.GetName();
    m_secondName = from.GetSecondName();
    std::tie(m_x, m_y) = from.GetPosition();
    m_map = from.GetMap();
}

CNavi_Link::~CNavi_Link() = default;

// An item route is asked anew on each call, so its answer changes with the manager's current map;
// do not cache it.
CNavi_Map* CNavi_Link::GetMap() const {
    if (m_kind == kItemRoute)
        return CNavigationMgr::GetInstance().GetCurrentMapRecord();
    return m_map;
}

// 205 stays 205, while 207 and even 400 become 200. An item route therefore gets its kind from a
// constructor and would lose it here.
void CNavi_Link::SetKind(int kind) { m_kind = kind >= 200 && kind <= 206 ? kind : 200; }

std::string CNavi_Link::GetDestinationMapName() const {
    return m_destMap ? m_destMap->GetName() : std::string();
}

void CNavi_Link::EraseOnward(DistanceIter& it) {
    if (it != m_onward.end())
        it = m_onward.erase(it);
}

CNavi_Object* CNavi_Link::FindOnwardByDestination(int x, int y) const {
    return FindByDestination(m_onward, x, y);
}

// Kind, id, names and serial play no part, so two links that differ only in these count as the
// same.
bool CNavi_Link::SameAs(const CNavi_Link& other) const {
    // The stored source maps are compared: an item route has none and is never the same as another.
    if (!m_map || !other.m_map || !m_destMap || !other.m_destMap)
        return false;
    // Maps are compared by name and not by address, so a link built on another record of the same
    // map still matches.
    return m_x == other.m_x && m_y == other.m_y && m_destX == other.m_destX && m_destY == other.m_destY &&
           m_map->NameEquals(*other.m_map) && m_destMap->NameEquals(*other.m_destMap);
}

// ---- CNavi_Map -----------------------------------------------------------------------------

CNavi_Map::CNavi_Map(int index, const char* name, const char* displayName, int width, int height, int kind)
    : m_index(index), m_kind(kind), m_name(TextOrEmpty(name)), m_displayName(TextOrEmpty(displayName)),
      m_width(width), m_height(height) {}

// The lists delete their records here, links and objects alike. Distance entries on other maps
// that target them are not updated.
CNavi_Map::~CNavi_Map() = default;

// Takes over the raw pointer, so the caller must not delete it or add it to a second list. The
// record's own map pointer is neither checked nor changed.
bool CNavi_Map::AddNpc(CNavi_Object* npc) {
    if (!npc)
        return false;
    m_npcs.emplace_back(npc);
    return true;
}

bool CNavi_Map::AddMonster(CNavi_Object* monster) {
    if (!monster)
        return false;
    m_monsters.emplace_back(monster);
    return true;
}

bool CNavi_Map::AddLink(CNavi_Link* link) {
    if (!link)
        return false;
    m_links.emplace_back(link);
    return true;
}

CNavi_Object* CNavi_Map::FindNpc(int value, bool bySerial) const {
    return FindInList(m_npcs, value, bySerial);
}

CNavi_Object* CNavi_Map::FindMonster(int value, bool bySerial) const {
    return FindInList(m_monsters, value, bySerial);
}

CNavi_Link* CNavi_Map::FindLink(int value, bool bySerial) const {
    return FindInList(m_links, value, bySerial);
}

CNavi_Object* CNavi_Map::FindNpcAt(int x, int y) const { return NaviFindByCell(m_npcs, x, y); }

CNavi_Object* CNavi_Map::FindNpcByName(const std::string& name) const { return NaviFindByName(m_npcs, name); }

CNavi_Object* CNavi_Map::FindMonsterByName(const std::string& name) const {
    return NaviFindByName(m_monsters, name);
}

// Compares GetId, so a monster is found by the low half of its id: pass 1001, not the packed
// 328681.
CNavi_Object* CNavi_Map::FindMonsterById(int id) const {
    return FindIf(m_monsters, [id](const CNavi_Object& o) { return o.GetId() == id; });
}

// For monsters the second name serves as the database name.
CNavi_Object* CNavi_Map::FindMonsterByDbName(const std::string& dbName) const {
    return FindIf(m_monsters, [&](const CNavi_Object& o) { return o.GetSecondName() == dbName; });
}

CNavi_Link* CNavi_Map::FindSameLink(const CNavi_Link& link) const { return NaviFindSameLink(m_links, link); }

// ---- free lookups --------------------------------------------------------------------------

CNavi_Object* NaviFindBySerial(const CNavi_Map::ObjectList& list, int serial) {
    return FindIf(list, [serial](const CNavi_Object& o) { return o.GetSerial() == serial; });
}

CNavi_Object* NaviFindByName(const CNavi_Map::ObjectList& list, const std::string& name) {
    return FindIf(list, [&](const CNavi_Object& o) { return o.GetName() == name; });
}

CNavi_Object* NaviFindByCell(const CNavi_Map::ObjectList& list, int x, int y) {
    return FindIf(list, [x, y](const CNavi_Object& o) { return o.GetPosition() == std::pair{x, y}; });
}

// A probe that lacks either map, such as an item route, equals nothing and gives null.
CNavi_Link* NaviFindSameLink(const CNavi_Map::LinkList& list, const CNavi_Link& link) {
    for (const auto& l : list)
        if (l->SameAs(link))
            return l.get();
    return nullptr;
}

// Answers the key itself and not its position; 0 means absent, so a search for key 0 gives 0 in
// either case.
int NaviFindInt(const std::vector<int>& list, int key) {
    return std::find(list.begin(), list.end(), key) != list.end() ? key : 0;
}

// The sign is tested before the cast, since a negative index would turn into a huge size_t. An
// index out of range gives 0.
int NaviIntAt(const std::vector<int>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : 0;
}

// Uses the virtual GetMap, so an item route is compared by the current map, unlike in SameAs,
// which reads the stored one.
bool NaviSameObject::operator()(const CNavi_Object* o) const {
    if (!o || !other)
        return false;
    const CNavi_Map* a = o->GetMap();
    const CNavi_Map* b = other->GetMap();
    return a && b && o->GetPosition() == other->GetPosition() && a->NameEquals(*b);
}
