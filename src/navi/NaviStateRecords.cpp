// The guide in replays: the interface event records of its two entry points, the result list of a
// user route file, and the whole guidance state as state block 23. Records name navigation
// records by content (map names, cells, names), so a playback finds them in its own tables.
#include "navi/NavigationMgr.h"

#include "navi/NaviTargetAccess.h"
#include "replay/ReplayMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/StateRecord.h"

#include <algorithm>
#include <cstring>

using navi::MakeTarget;
using navi::TargetMap;
using navi::TargetObject;

namespace {

constexpr uint16_t kUiEventPacket = 2222;
constexpr uint16_t kStartNavigationEvent = 910, kMapPosEvent = 912;
constexpr int kRecording = 2;
// Both widths include the closing zero, so an event name keeps at most 29 bytes and a result's map
// name at most 19.
constexpr size_t kEventNameSlot = 30, kResultNameSlot = 20;

// These ids are written into the block and matched again on reading, so changing a number makes
// existing blocks unreadable in that field.
enum : uint16_t {
    kBegin = 8000,
    kEnd = 8001,
    kServices = 8002,
    kItemRoutes = 8003,
    kAirship = 8004,
    kSelector = 8005,
    kResult = 8006,
    kRouteTarget = 8007,
    kCurrentTarget = 8008,
    kReserved0 = 8009,
    kReserved1 = 8010,
    kCompactView = 8011,
    kState = 8012,
    kListView = 8013,
    kCategory = 8014,
    kText = 8015,
    kPreviewMode = 8016,
    kShowPath = 8017,
    kRouteLength = 8018,
    kArrivalWatch = 8019,
    kCurrentStep = 8020,
    kPathEnds = 8021,
    kRouteLink = 8022,
    kWindowHidden = 8023,
};

// The low byte goes first; bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, int32_t value) {
    // Going through unsigned keeps the shifts well defined for negative values: -1 becomes four
    // 0xFF bytes.
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutText16(std::vector<uint8_t>& out, const std::string& text) {
    // The text is cut to what the length field can express, so the length and the bytes after it
    // agree.
    const size_t n = std::min<size_t>(text.size(), 0xFFFF);
    Put16(out, static_cast<uint32_t>(n));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<long>(n));
}
void PutSlot(std::vector<uint8_t>& out, const std::string& text, size_t slot) {
    // One byte of the slot always stays zero, so a reader finds the name's end inside it.
    const size_t n = std::min(text.size(), slot - 1);
    out.insert(out.end(), text.begin(), text.begin() + static_cast<long>(n));
    // In a slot of 20, a 3-byte name is followed by 17 zeros, and a 25-byte name is cut to 19
    // bytes plus one zero.
    out.insert(out.end(), slot - n, 0);
}

/// Reads little-endian fields from a byte range; every read past the end fails and stays failed.
class Reader {
  public:
    // A null pointer counts as an empty range, whatever length comes with it.
    Reader(const uint8_t* p, size_t n) : m_p(p), m_n(p ? n : 0) {}
    // A failed read leaves v untouched, so callers give their variables a value beforehand.
    bool I32(int32_t& v) {
        if (!Need(4))
            return false;
        // Each byte is widened before its shift; as a plain int, a high byte shifted by 24 could
        // reach the sign bit.
        v = static_cast<int32_t>(uint32_t(m_p[m_at]) | uint32_t(m_p[m_at + 1]) << 8 | uint32_t(m_p[m_at + 2]) << 16 |
                                 uint32_t(m_p[m_at + 3]) << 24);
        m_at += 4;
        return true;
    }
    bool Text16(std::string& s) {
        if (!Need(2))
            return false;
        const size_t n = m_p[m_at] | m_p[m_at + 1] << 8;
        m_at += 2;
        return Bytes(n, s);
    }
    bool Bytes(size_t n, std::string& s) {
        if (!Need(n))
            return false;
        s.assign(reinterpret_cast<const char*>(m_p + m_at), n);
        m_at += n;
        return true;
    }
    /// A fixed slot read as a text ending at its first zero byte.
    bool Slot(size_t n, std::string& s) {
        if (!Bytes(n, s))
            return false;
        // Without a zero byte in the slot, strnlen returns n and the text keeps the full width.
        s.resize(strnlen(s.c_str(), n));
        return true;
    }
    // After a failed read nothing counts as left, even if bytes remain.
    size_t Left() const { return m_ok ? m_n - m_at : 0; }
    const uint8_t* Here() const { return m_p + m_at; }

  private:
    bool Need(size_t n) {
        // m_at never exceeds m_n, so the subtraction cannot wrap, whereas m_at + n could for a
        // huge n. Once m_ok is false it stays false, which lets callers chain reads and test once.
        if (!m_ok || n > m_n - m_at)
            m_ok = false;
        return m_ok;
    }
    const uint8_t* m_p;
    size_t m_n;
    size_t m_at = 0;
    bool m_ok = true;
};

/// The fixed-width records: one table drives the writer and the reader.
struct FixedField {
    uint16_t id;
    // The kind tells which of the two member pointers is set; the other is null and must not be
    // used.
    enum class Kind { Flag, Int } kind;
    bool CNavigationMgr::*flag;
    int CNavigationMgr::*integer;
};

// consteval makes the tables below build at compile time, so a field cannot be paired with a
// member of the wrong type at run time.
consteval FixedField Flag(uint16_t id, bool CNavigationMgr::*f) { return {id, FixedField::Kind::Flag, f, nullptr}; }
consteval FixedField Int(uint16_t id, int CNavigationMgr::*i) { return {id, FixedField::Kind::Int, nullptr, i}; }

// Written in this order before the route's links.
constexpr FixedField kOptionFields[] = {
    Flag(kServices, &CNavigationMgr::m_optServices),
    Flag(kItemRoutes, &CNavigationMgr::m_optItemRoutes),
    Flag(kAirship, &CNavigationMgr::m_optAirship),
    Int(kSelector, &CNavigationMgr::m_serviceSelector),
};
// Written in this order after them; the reserved integers are handled beside these.
constexpr FixedField kStateFields[] = {
    Flag(kCompactView, &CNavigationMgr::m_compactView),   Int(kListView, &CNavigationMgr::m_listView),
    Int(kCategory, &CNavigationMgr::m_category),          Int(kPreviewMode, &CNavigationMgr::m_previewMode),
    Flag(kShowPath, &CNavigationMgr::m_showPath),         Int(kRouteLength, &CNavigationMgr::m_routeLength),
    Flag(kArrivalWatch, &CNavigationMgr::m_arrivalWatch), Int(kCurrentStep, &CNavigationMgr::m_currentStep),
    Flag(kWindowHidden, &CNavigationMgr::m_windowHidden), Int(kState, &CNavigationMgr::m_state),
};

void WriteFixed(const CNavigationMgr& m, const FixedField& f, std::vector<uint8_t>& out) {
    if (f.kind == FixedField::Kind::Flag) {
        // A flag always takes one byte, 0 or 1, and an integer always four, which are the widths
        // ReadFixed expects.
        const uint8_t b = m.*f.flag ? 1 : 0;
        AppendStateRecord(out, MakeStateRecord(f.id, &b, 1));
    } else {
        std::vector<uint8_t> payload;
        Put32(payload, m.*f.integer);
        AppendStateRecord(out, MakeStateRecordFromVector(f.id, payload));
    }
}

/// Copies at most the field's width; a shorter payload changes only its own bytes, as a copy of
/// the payload over the field would.
bool ReadFixed(CNavigationMgr& m, uint16_t id, const uint8_t* payload, uint32_t length) {
    for (const auto* table : {std::begin(kOptionFields), std::begin(kStateFields)}) {
        // The loop variable is only a pointer to the first entry, so the matching end is picked by
        // comparing that start.
        const FixedField* end = table == std::begin(kOptionFields) ? std::end(kOptionFields) : std::end(kStateFields);
        for (const FixedField* f = table; f != end; ++f) {
            if (f->id != id)
                continue;
            if (f->kind == FixedField::Kind::Flag) {
                // An empty payload leaves the flag as it was.
                if (length >= 1)
                    m.*f->flag = payload[0] != 0;
            } else {
                auto v = static_cast<uint32_t>(m.*f->integer);
                // Each payload byte replaces only its own eight bits: a field of 0x0102 with the
                // one-byte payload 05 becomes 0x0105. Bytes beyond the fourth are ignored.
                for (uint32_t i = 0; i < std::min<uint32_t>(length, 4); ++i)
                    v = (v & ~(0xFFu << (8 * i))) | uint32_t(payload[i]) << (8 * i);
                m.*f->integer = static_cast<int>(v);
            }
            return true;
        }
    }
    // An id in neither table changes nothing; ReadStateRecords ignores this answer, so unknown
    // records are passed over.
    return false;
}

std::vector<uint8_t> IntRecord(uint16_t id, int value) {
    std::vector<uint8_t> payload;
    Put32(payload, value);
    return MakeStateRecordFromVector(id, payload);
}

CReplayMgr* RunningRecording() {
    CReplayMgr* replay = CReplayMgr::GetInstance();
    // Null covers both no replay manager and one that is not recording; the two Record methods
    // then return 0 without building anything.
    return replay && replay->GetState() == kRecording ? replay : nullptr;
}

/// An interface event record's head: the packet, the event, its declared size and the name slot.
std::vector<uint8_t> UiEventHead(uint16_t event, uint16_t size, const std::string& name) {
    // The head takes 36 bytes: three 16-bit fields and the 30-byte name slot. The size is declared
    // by the caller, so it must be changed together with the fields appended afterwards.
    std::vector<uint8_t> record;
    Put16(record, kUiEventPacket);
    Put16(record, event);
    Put16(record, size);
    PutSlot(record, name, kEventNameSlot);
    return record;
}

/// The record's length once written.
int WriteUiEvent(CReplayMgr& replay, const std::vector<uint8_t>& record) {
    replay.WriteRecordVector(record, replay::kStampNone, 0);
    return static_cast<int>(record.size());
}

} // namespace

// ---------------------------------------------------------------- interface event records

int CNavigationMgr::RecordStartNavigation(const std::string& name, int kind, int options, int windowHidden, int x,
                                          int y, int monsterId) {
    CReplayMgr* replay = RunningRecording();
    if (!replay)
        return 0;
    // 54 is the 36-byte head plus 18 bytes: four 32-bit values and two single bytes.
    std::vector<uint8_t> record = UiEventHead(kStartNavigationEvent, 54, name);
    Put32(record, kind);
    // Only the low eight bits of options and windowHidden are recorded.
    record.push_back(static_cast<uint8_t>(options));
    record.push_back(static_cast<uint8_t>(windowHidden));
    Put32(record, x);
    Put32(record, y);
    Put32(record, monsterId);
    return WriteUiEvent(*replay, record);
}

int CNavigationMgr::RecordMapPos(const std::string& name, int x, int y) {
    CReplayMgr* replay = RunningRecording();
    if (!replay)
        return 0;
    // 44 is the 36-byte head plus the two 32-bit coordinates.
    std::vector<uint8_t> record = UiEventHead(kMapPosEvent, 44, name);
    Put32(record, x);
    Put32(record, y);
    return WriteUiEvent(*replay, record);
}

// ---------------------------------------------------------------- result list block

std::vector<uint8_t> CNavigationMgr::WriteResultList() const {
    std::vector<uint8_t> out;
    // An empty list gives an empty block, which ReadResultList refuses without touching its list.
    // A list holding no map entries instead gives a count of 0, which does clear the list on
    // reading.
    if (m_results.empty())
        return out;
    // Only map entries can be named in the block: the count says how many follow.
    int count = 0;
    // This test must stay the same as the one in the loop below, or the count would not fit the
    // entries that follow.
    for (const NaviSearchResult& r : m_results)
        count += r.record && navi::IsMapKind(r.kind) ? 1 : 0;
    Put32(out, count);
    for (const NaviSearchResult& r : m_results) {
        if (!r.record || !navi::IsMapKind(r.kind))
            continue;
        // An entry is 36 fixed bytes, namely kind, map name slot, x, y and name length, followed
        // by the name itself without a closing zero.
        Put32(out, r.kind);
        PutSlot(out, TargetMap(r)->GetName(), kResultNameSlot);
        Put32(out, r.x);
        Put32(out, r.y);
        Put32(out, static_cast<int>(r.name.size()));
        out.insert(out.end(), r.name.begin(), r.name.end());
    }
    return out;
}

bool CNavigationMgr::ReadResultList(const std::vector<uint8_t>& block) {
    if (block.empty())
        return false;
    // The old results go before anything is parsed, and entries read before a break are kept; the
    // method returns true in that case too.
    m_results.clear();
    Reader in(block.data(), block.size());
    int32_t count = 0;
    // If the count cannot be read it stays 0 and the loop does not run.
    in.I32(count);
    // The count is only an upper limit: the first field that does not fit ends the loop.
    for (int32_t i = 0; i < count; ++i) {
        int32_t kind = 0, x = 0, y = 0, n = 0;
        std::string map, name;
        if (!in.I32(kind) || !in.Slot(kResultNameSlot, map) || !in.I32(x) || !in.I32(y) || !in.I32(n))
            break;
        // A negative length has to be refused before the cast, which would turn it into a huge
        // size. A length of 0 is valid and leaves the name empty.
        if (n < 0 || (n > 0 && !in.Bytes(static_cast<size_t>(n), name)))
            break;
        // The block can only name maps: another kind would hand a map out as an NPC, a monster
        // or a link to whoever reads the result. Such an entry is dropped like an unknown map.
        if (!navi::IsMapKind(kind))
            continue;
        // The whole entry has been consumed by now, so dropping one with an unknown map leaves the
        // reader at the start of the next.
        if (CNavi_Map* record = FindMap(map)) {
            NaviSearchResult r = MakeTarget(kind, record);
            r.x = x;
            r.y = y;
            r.name = name;
            m_results.push_back(r);
        }
    }
    return true;
}

// ---------------------------------------------------------------- record encodings

std::vector<uint8_t> CNavigationMgr::EncodeNaviObject(const CNavi_Object& object) {
    // DecodeNaviObject and DecodeNaviLink read these fields back by position, so a change in order
    // or width must be made in all three.
    std::vector<uint8_t> out;
    Put32(out, object.GetKind());
    Put32(out, object.GetId());
    const auto [x, y] = object.GetPosition();
    Put32(out, x);
    Put32(out, y);
    PutText16(out, object.GetName());
    PutText16(out, object.GetSecondName());
    const CNavi_Map* map = object.GetMap();
    // An object without a map writes an empty map name, keeping the field count the same.
    PutText16(out, map ? map->GetName() : std::string());
    return out;
}

std::vector<uint8_t> CNavigationMgr::EncodeNaviLink(const CNavi_Link& link) {
    // A link is an object encoding with its destination cell and destination map name appended.
    std::vector<uint8_t> out = EncodeNaviObject(link);
    const auto [x, y] = link.GetDestinationCell();
    Put32(out, x);
    Put32(out, y);
    const CNavi_Map* dest = link.GetDestinationMap();
    PutText16(out, dest ? dest->GetName() : std::string());
    return out;
}

std::vector<uint8_t> CNavigationMgr::EncodeNaviTarget(const NaviSearchResult& target) const {
    std::vector<uint8_t> out;
    // An empty vector means there is nothing to write; WriteStateRecords then leaves the record
    // out.
    if (!target.record)
        return out;
    // For a kind that is neither map, NPC nor monster, these four bytes are the whole encoding,
    // and it decodes to a null record.
    Put32(out, target.kind);
    if (navi::IsMapKind(target.kind)) {
        const std::string& name = TargetMap(target)->GetName();
        // The name carries no length and runs to the end of the payload, so nothing can be
        // appended after it.
        out.insert(out.end(), name.begin(), name.end());
    } else if (target.kind == kNpc || target.kind == kMonster) {
        const std::vector<uint8_t> object = EncodeNaviObject(*TargetObject(target));
        out.insert(out.end(), object.begin(), object.end());
    }
    return out;
}

NaviSearchResult CNavigationMgr::DecodeNaviTarget(const uint8_t* bytes, size_t length) const {
    Reader in(bytes, length);
    int32_t kind = 0;
    if (!in.I32(kind))
        return NaviSearchResult();
    NaviSearchResult out;
    if (navi::IsMapKind(kind)) {
        std::string name;
        in.Bytes(in.Left(), name);
        // A name read from a payload ends at its first zero byte, as a terminated copy would.
        name.resize(strnlen(name.c_str(), name.size()));
        CNavi_Map* map = FindMap(name);
        // An unknown map gives a null record under kCell, not under the kind that was read.
        if (!map)
            return MakeTarget(kCell, static_cast<CNavi_Map*>(nullptr));
        out = MakeTarget(kind, map);
    } else if (kind == kNpc || kind == kMonster) {
        out = MakeTarget(kind, DecodeNaviObject(in.Here(), in.Left()));
    } else {
        // Only NPCs and monsters are written with their object: a route step's record is a link,
        // which no object found by its bytes may stand for.
        out = MakeTarget(kind, static_cast<CNavi_Object*>(nullptr));
    }
    // Cell and name are not part of the encoding, so whatever MakeTarget filled in is set back to
    // the defaults.
    out.x = out.y = -1;
    out.name.clear();
    return out;
}

CNavi_Object* CNavigationMgr::DecodeNaviObject(const uint8_t* bytes, size_t length) const {
    Reader in(bytes, length);
    int32_t kind = 0, id = 0, x = 0, y = 0;
    std::string name, second, mapName;
    // Only kinds 100 to 198 and 300 to 398 are accepted, which keeps link kinds out of the object
    // lookup.
    if (!in.I32(kind) || !((kind >= 100 && kind <= 198) || (kind >= 300 && kind <= 398)))
        return nullptr;
    // All fields must be present although id and the second name take no part in the lookup;
    // reading them moves on to the map name.
    if (!in.I32(id) || !in.I32(x) || !in.I32(y) || !in.Text16(name) || !in.Text16(second) || !in.Text16(mapName))
        return nullptr;
    const CNavi_Map* map = FindMap(mapName);
    if (!map)
        return nullptr;
    // Kinds 100 to 104 are looked up by cell, and the name must then agree as well. Every other
    // accepted kind is looked up among the map's monsters by name alone, ignoring x and y.
    if (kind <= 104) {
        CNavi_Object* npc = map->FindNpcAt(x, y);
        return npc && npc->GetName() == name ? npc : nullptr;
    }
    return map->FindMonsterByName(name);
}

CNavi_Link* CNavigationMgr::DecodeNaviLink(const uint8_t* bytes, size_t length) const {
    Reader in(bytes, length);
    int32_t kind = 0, id = 0, x = 0, y = 0, dx = 0, dy = 0;
    std::string name, second, mapName, destName;
    // Links occupy kinds 199 to 299, a range that DecodeNaviObject refuses.
    if (!in.I32(kind) || kind < 199 || kind > 299)
        return nullptr;
    if (!in.I32(id) || !in.I32(x) || !in.I32(y) || !in.Text16(name) || !in.Text16(second) || !in.Text16(mapName) ||
        !in.I32(dx) || !in.I32(dy) || !in.Text16(destName))
        return nullptr;
    CNavi_Map* map = FindMap(mapName);
    CNavi_Map* dest = FindMap(destName);
    if (!map || !dest)
        return nullptr;
    // The probe only carries the decoded values for the comparison and is destroyed on return, so
    // the route may hold only what FindSameLink hands back, never the probe's address.
    const CNavi_Link probe(kind, id, name.c_str(), second.c_str(), x, y, map, dest, dx, dy);
    return map->FindSameLink(probe);
}

// ---------------------------------------------------------------- state block 23

void CNavigationMgr::KeepRestoredValuesInRange() {
    // The windows index with these: a damaged file must not hand them a value out of range.
    if (m_state < 0 || m_state > 2)
        m_state = 0;
    if (m_listView < 0 || m_listView > 2)
        m_listView = 0;
    if (m_previewMode < 0 || m_previewMode > 2)
        m_previewMode = 0;
    if (m_category < 0 || m_category > 4)
        m_category = 0;
    // -1 stands for no current step. The limit depends on the route, so this must run after the
    // links are read: a route of 3 allows -1 to 2, and an empty one allows only -1.
    if (m_currentStep < -1 || m_currentStep >= static_cast<int>(m_route.size()))
        m_currentStep = -1;
}

void CNavigationMgr::WriteStateRecords(std::vector<uint8_t>& snapshot) const {
    // Begin and end are records without payload; ReadStateRecords refuses a block that does not
    // start with the first.
    AppendStateRecord(snapshot, MakeStateRecord(kBegin, nullptr, 0));
    for (const FixedField& f : kOptionFields)
        WriteFixed(*this, f, snapshot);
    // Links are written in route order, because the reader appends them as they come. The route
    // must not contain null pointers.
    for (const CNavi_Link* link : m_route)
        AppendStateRecord(snapshot, MakeStateRecordFromVector(kRouteLink, EncodeNaviLink(*link)));
    AppendStateRecord(snapshot, IntRecord(kReserved0, m_reserved[0]));
    AppendStateRecord(snapshot, IntRecord(kReserved1, m_reserved[1]));
    for (const FixedField& f : kStateFields)
        WriteFixed(*this, f, snapshot);
    // When the text is empty no record is written, and on reading m_text stays as ResetRoute left
    // it.
    if (!m_text.empty())
        AppendStateRecord(snapshot, MakeStateRecord(kText, m_text.data(), static_cast<uint32_t>(m_text.size())));
    for (const NaviSearchResult& r : m_results)
        if (std::vector<uint8_t> e = EncodeNaviTarget(r); !e.empty())
            AppendStateRecord(snapshot, MakeStateRecordFromVector(kResult, e));
    if (std::vector<uint8_t> e = EncodeNaviTarget(m_routeTarget); !e.empty())
        AppendStateRecord(snapshot, MakeStateRecordFromVector(kRouteTarget, e));
    if (std::vector<uint8_t> e = EncodeNaviTarget(m_currentTarget); !e.empty())
        AppendStateRecord(snapshot, MakeStateRecordFromVector(kCurrentTarget, e));
    // A path of fewer than two cells has no separate ends and is left out. The cells in between
    // are not stored.
    if (m_path.cells.size() > 1) {
        std::vector<uint8_t> ends;
        Put32(ends, m_path.cells.front().x);
        Put32(ends, m_path.cells.front().y);
        Put32(ends, m_path.cells.back().x);
        Put32(ends, m_path.cells.back().y);
        AppendStateRecord(snapshot, MakeStateRecordFromVector(kPathEnds, ends));
    }
    AppendStateRecord(snapshot, MakeStateRecord(kEnd, nullptr, 0));
}

int CNavigationMgr::ReadStateRecords(const std::vector<uint8_t>& block) {
    // The window and the old route go before the block is examined, so a block refused with -1
    // still leaves the guidance reset.
    g_windowMgr.DeleteWindow(kWndNavigationV4);
    ResetRoute(true);
    CStateRecordReader records(block);
    SStateRecordHeader header;
    const uint8_t* payload = nullptr;
    if (!records.Next(header, payload) || header.type != kBegin)
        return -1;
    // The walk starts after the begin record's header, whatever length that record claims.
    CStateRecordReader rest(block.data() + SStateRecordHeader::kSize, block.size() - SStateRecordHeader::kSize);
    // Offsets of the second reader start after the begin header, so that header's size is added
    // back to give positions within the whole block.
    size_t position = SStateRecordHeader::kSize;
    while (rest.Next(header, payload)) {
        position = SStateRecordHeader::kSize + rest.Offset();
        switch (header.type) {
        case kEnd:
            // The values are brought into range before ResumeGuidance starts working from them.
            KeepRestoredValuesInRange();
            ResumeGuidance();
            // Taking the payload length off again counts the end record as its header alone,
            // whatever length it claims.
            return static_cast<int>(position - header.length);
        case kReserved0:
        case kReserved1: {
            // The id picks the array element, 8009 the first and 8010 the second, so the two ids
            // must stay consecutive.
            int& field = m_reserved[header.type - kReserved0];
            auto v = static_cast<uint32_t>(field);
            for (uint32_t i = 0; i < std::min<uint32_t>(header.length, 4); ++i)
                v = (v & ~(0xFFu << (8 * i))) | uint32_t(payload[i]) << (8 * i);
            field = static_cast<int>(v);
            break;
        }
        case kResult:
            // A result whose record is not found is dropped, whereas the two targets below are
            // assigned even when their record is null.
            if (NaviSearchResult d = DecodeNaviTarget(payload, header.length); d.record)
                m_results.push_back(d);
            break;
        case kRouteTarget: m_routeTarget = DecodeNaviTarget(payload, header.length); break;
        case kCurrentTarget: m_currentTarget = DecodeNaviTarget(payload, header.length); break;
        case kText:
            m_text.assign(reinterpret_cast<const char*>(payload), header.length);
            // The text is cut at its first zero byte, if it has one.
            m_text.resize(strnlen(m_text.c_str(), m_text.size()));
            break;
        case kPathEnds: {
            Reader in(payload, header.length);
            int32_t ends[4] = {};
            // A short payload leaves the remaining values at 0, since a failed read does not
            // change them.
            for (int32_t& v : ends)
                in.I32(v);
            // Only the last cell is used, as the destination. The writer places this record after
            // both targets, so they are already restored when this runs.
            SetDestinationFromTarget(ends[2], ends[3]);
            BindPathFinder();
            break;
        }
        case kRouteLink:
            // A link not found in the loaded tables is skipped, so the restored route can be
            // shorter than the written one.
            if (CNavi_Link* link = DecodeNaviLink(payload, header.length))
                m_route.push_back(link);
            break;
        default: ReadFixed(*this, header.type, payload, header.length); break;
        }
    }
    // Without an end record the values are still brought into range, but guidance is not resumed.
    KeepRestoredValuesInRange();
    // A record that runs past the block ends the walk where it begins.
    return static_cast<int>(position);
}
