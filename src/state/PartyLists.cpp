// The party and friend lists kept in step with the server, the questions windows and chat ask of
// them, the look-alike name test, and where each party member's mini-party window stands (saved per
// character in "savedata\MiniPartyInfo.lua").
#include "state/GameState.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "file/File.h"
#include "file/LineFile.h"
#include "mode/game/GameMode.h"
#include "state/ItemListOps.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/StateRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

using state::SendToWindow;

namespace {

constexpr uint32_t kFriendNoticeColour = 0xFFFF00;
constexpr int kFriendLoginMsg = 1041;
constexpr int kFriendLogoutMsg = 1042;
// Limits both the look-alike comparison and the names taken from the mini-party file, so the two
// agree on how much of a name counts.
constexpr size_t kNameBytes = 23;
constexpr const char* kMiniPartyFile = "savedata\\MiniPartyInfo.lua";

/// Copies a member of the list into out, or the empty record.
template <class It> void CopyOrEmpty(It it, It end, CPartyMemberInfo& out) {
    // Overwrites out completely on a miss as well, so nothing from an earlier lookup stays in a
    // record the caller uses again.
    out = it == end ? CPartyMemberInfo() : *it;
}

/// The text with its first "%s" replaced by the value; a message text is never a format.
std::string WithName(const std::string& text, const std::string& value) {
    std::string out = text;
    // Plain search and replace, so any other percent sign in the message stays as it is and the
    // value isn't scanned for markers. Text without a marker is returned unchanged.
    const size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, value);
    return out;
}

} // namespace

// Positions count from 0, so the first 16 entries have a table colour. The seventeenth, at
// position 16, and any negative position get the same dark grey.
uint32_t CGameStateParty::GetPartyMemberColor(int position) {
    static constexpr uint32_t kColours[16] = {
        0xFF0A3278, 0xFF007878, 0xFF000000, 0xFF780000, 0xFF007800, 0xFF787800, 0xFF780078, 0xFF783200,
        0xFF787878, 0xFF000078, 0xFF003232, 0xFF320000, 0xFF003200, 0xFF323200, 0xFF320032, 0xFF780000};
    return position >= 0 && position < 16 ? kColours[position] : 0xFF323232;
}

namespace {
/// Updates the first entry the key finds, or appends; either way the entry takes the colour of its
/// position in the list.
template <class Key>
void UpsertWithColour(std::list<CPartyMemberInfo>& list, const CPartyMemberInfo& entry, Key key) {
    // Counts the entries passed, so at the end it equals the old size of the list, which is the
    // position of the appended entry. The whole record is replaced on a match; fields the caller
    // left unset aren't kept from the old one.
    int position = 0;
    for (CPartyMemberInfo& e : list) {
        if (key(e)) {
            e = entry;
            e.m_color = CGameStateParty::GetPartyMemberColor(position);
            return;
        }
        ++position;
    }
    list.push_back(entry);
    list.back().m_color = CGameStateParty::GetPartyMemberColor(position);
}
} // namespace

// Takes its own copy because the map name is edited before storing. Members are matched by name
// here, while the setters below search by account id.
void CGameStateParty::AddPartyMember(CPartyMemberInfo member) {
    std::string& map = member.m_strMapName;
    // Swaps a three-letter extension: town.gat becomes town.rsw. Names of four characters or fewer
    // are left alone, as they have no room for a base name, a dot and three letters.
    if (map.size() > 4)
        map.replace(map.size() - 3, 3, "rsw");
    UpsertWithColour(m_partyList, member,
                     [&](const CPartyMemberInfo& m) { return m.m_strName == member.m_strName; });
}

namespace {
// The pointer leads into the list itself, so writing through it changes the stored member. It
// stays good until that element is erased; null means no such account, and the setters then do
// nothing.
CPartyMemberInfo* FindByAccount(std::list<CPartyMemberInfo>& list, int accountId) {
    auto it = std::find_if(list.begin(), list.end(),
                           [accountId](const CPartyMemberInfo& m) { return m.m_accountId == accountId; });
    return it == list.end() ? nullptr : &*it;
}
} // namespace

void CGameStateParty::SetPartyMemberRole(int accountId, int role) {
    if (CPartyMemberInfo* m = FindByAccount(m_partyList, accountId))
        m->m_nRole = role;
}

void CGameStateParty::SetPartyMemberValues(int accountId, int job, int level) {
    if (CPartyMemberInfo* m = FindByAccount(m_partyList, accountId)) {
        // Job and level are kept in 16 bits, so a value above 65535 would lose its upper part:
        // 65536 is stored as 0.
        m->m_job = static_cast<uint16_t>(job);
        m->m_level = static_cast<uint16_t>(level);
    }
}

void CGameStateParty::SetPartyMemberState(int accountId, int value) {
    if (CPartyMemberInfo* m = FindByAccount(m_partyList, accountId))
        m->m_bDead = value;
}

void CGameStateParty::RemovePartyMemberByName(const std::string& name) {
    auto it = std::find_if(m_partyList.begin(), m_partyList.end(),
                           [&](const CPartyMemberInfo& m) { return m.m_strName == name; });
    if (it != m_partyList.end())
        m_partyList.erase(it);
}

// The party's option and name go together with its members, so that nothing of the old party
// remains when another is joined.
void CGameStateParty::ClearPartyList() {
    m_partyList.clear();
    m_partyOption = 0;
    m_partyName.clear();
}

int CGameStateParty::CountOnlinePartyMembers() const {
    // Zero in m_bOffline means online, so a member whose flag holds any other number isn't
    // counted.
    return static_cast<int>(std::count_if(m_partyList.begin(), m_partyList.end(),
                                          [](const CPartyMemberInfo& m) { return m.m_bOffline == 0; }));
}

// Friends are matched by character id, not by name, so a record with a new name updates the entry
// in place and keeps its position and colour.
void CGameStateParty::AddFriend(const CPartyMemberInfo& member) {
    UpsertWithColour(m_friendList, member,
                     [&](const CPartyMemberInfo& f) { return f.m_charId == member.m_charId; });
}

// Both ids must match, so another character of the same account doesn't change the entry. The
// result tells whether the friend was found, not whether a notice was shown.
bool CGameStateParty::SetFriendOnline(int accountId, int charId, int offline) {
    auto it = std::find_if(m_friendList.begin(), m_friendList.end(), [&](const CPartyMemberInfo& f) {
        return f.m_accountId == accountId && f.m_charId == charId;
    });
    if (it == m_friendList.end())
        return false;
    it->m_bOffline = offline;
    if (m_friendLoginNotice) {
        // The list may hold a friend whose name isn't known yet. The name is fetched for the
        // notice and kept in the entry, which spares asking again next time; outside the game mode
        // it stays empty.
        if (it->m_strName.empty())
            if (CGameMode* mode = CurrentGameMode())
                it->m_strName = mode->GetCharName(charId);
        const std::string line =
            WithName(GetMsgString(offline == 0 ? kFriendLoginMsg : kFriendLogoutMsg), it->m_strName);
        // The message carries a bare pointer to the local text, which is valid until this block
        // ends.
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(line.c_str()), kFriendNoticeColour, 0, 0);
    }
    return true;
}

bool CGameStateParty::RemoveFriend(int charId) {
    auto it = std::find_if(m_friendList.begin(), m_friendList.end(),
                           [charId](const CPartyMemberInfo& f) { return f.m_charId == charId; });
    if (it == m_friendList.end())
        return false;
    m_friendList.erase(it);
    return true;
}

// Reaches the entry by stepping through a linked list, so the cost grows with n. An index outside
// the list, negative ones included, gives an empty record.
void CGameStateParty::GetFriendAt(CPartyMemberInfo& out, int n) const {
    if (n < 0 || n >= static_cast<int>(m_friendList.size())) {
        out = CPartyMemberInfo();
        return;
    }
    out = *std::next(m_friendList.begin(), n);
}

int CGameStateParty::GetFriendCount() const { return static_cast<int>(m_friendList.size()); }
void CGameStateParty::ClearFriendList() { m_friendList.clear(); }

void CGameStateParty::RemoveMiniPartySlots(int memberId) {
    // Removes every place stored for the account, not just the first, since AddMiniPartySlot
    // doesn't look for an existing one.
    std::erase_if(m_miniPartyList,
                  [memberId](const MINI_PARTY_SLOT& s) { return s.m_accountId == memberId; });
}

// Ids aren't checked for duplicates, and RemoveWhisperBlockId takes out one at a time. An id added
// twice is still listed after a single removal.
void CGameStateParty::AddWhisperBlockId(int id) { m_whisperBlockIds.push_back(id); }

void CGameStateParty::RemoveWhisperBlockId(int id) {
    auto it = std::find(m_whisperBlockIds.begin(), m_whisperBlockIds.end(), id);
    if (it != m_whisperBlockIds.end())
        m_whisperBlockIds.erase(it);
}

void CGameStateParty::ClearWhisperBlockIds() { m_whisperBlockIds.clear(); }

// ---- lookups

int CGameStateParty::GetPartyMemberCount() const { return static_cast<int>(m_partyList.size()); }

void CGameStateParty::GetPartyMemberAt(CPartyMemberInfo& out, int index) const {
    if (index < 0 || index >= static_cast<int>(m_partyList.size())) {
        out = CPartyMemberInfo();
        return;
    }
    out = *std::next(m_partyList.begin(), index);
}

void CGameStateParty::FindPartyMemberById(CPartyMemberInfo& out, int accountId) const {
    CopyOrEmpty(std::find_if(m_partyList.begin(), m_partyList.end(),
                             [accountId](const CPartyMemberInfo& m) { return m.m_accountId == accountId; }),
                m_partyList.end(), out);
}

void CGameStateParty::FindPartyMemberByName(CPartyMemberInfo& out, const std::string& name) const {
    CopyOrEmpty(std::find_if(m_partyList.begin(), m_partyList.end(),
                             [&](const CPartyMemberInfo& m) { return m.m_strName == name; }),
                m_partyList.end(), out);
}

int CGameStateParty::GetPartyMemberIdByName(const std::string& name) const {
    CPartyMemberInfo m;
    FindPartyMemberByName(m, name);
    // A miss arrives as an empty record, so the valid flag decides between the account id and 0.
    // Callers can treat 0 as not found.
    return m.m_bValid ? m.m_accountId : 0;
}

// With onlyOnline false this is a plain membership test, and an offline member passes. With it
// true the member must also be online.
bool CGameStateParty::IsPartyMemberOnline(int accountId, bool onlyOnline) const {
    auto it = std::find_if(m_partyList.begin(), m_partyList.end(),
                           [accountId](const CPartyMemberInfo& m) { return m.m_accountId == accountId; });
    if (it == m_partyList.end())
        return false;
    return !onlyOnline || it->m_bOffline == 0;
}

// The methods above that change the party list don't call this, so whoever changes it has to ask
// for the refresh as well.
void CGameStateParty::RefreshPartyWnd() {
    SendToWindow(kWndMessengerGroup, 23);
    g_windowMgr.RebuildMiniParty();
}

// A name updates the friend, while an empty one drops the entry and sends the mode a request with
// the friend's ids. The window is redrawn in either case, and also when the id isn't in the list.
void CGameStateParty::UpdateFriend(int charId, const std::string& name) {
    auto it = std::find_if(m_friendList.begin(), m_friendList.end(),
                           [charId](const CPartyMemberInfo& f) { return f.m_charId == charId; });
    if (it != m_friendList.end()) {
        if (!name.empty()) {
            it->m_strName = name;
        } else {
            // Copied before the erase, which destroys the entry and makes the iterator unusable.
            const int accountId = it->m_accountId;
            m_friendList.erase(it);
            if (CMode* mode = g_modeMgr.m_mode)
                mode->SendMsg(modemsg::kFriendRequest0203, accountId, charId, 0);
        }
    }
    if (UIWindow* w = g_windowMgr.GetWindow(kWndMessengerGroup))
        w->Invalidate();
}

bool CGameStateParty::IsFriendNameExact(const std::string& name) const {
    return std::any_of(m_friendList.begin(), m_friendList.end(),
                       [&](const CPartyMemberInfo& f) { return f.m_strName == name; });
}

// Each friend's name is the second argument, and the order matters: IsLookAlikeName looks for
// extra characters in its first argument, the name being tested.
bool CGameStateParty::LooksLikeFriendName(const std::string& name) const {
    return std::any_of(m_friendList.begin(), m_friendList.end(),
                       [&](const CPartyMemberInfo& f) { return IsLookAlikeName(name, f.m_strName); });
}

bool CGameStateParty::IsLookAlikeName(const std::string& nameIn, const std::string& otherIn) {
    // Character names hold at most 23 bytes; longer texts are compared over those.
    const std::string_view name(nameIn.data(), std::min(nameIn.size(), kNameBytes));
    const std::string_view other(otherIn.data(), std::min(otherIn.size(), kNameBytes));
    const auto match = [](char a, char b) {
        const auto il = [](char c) { return c == 'I' || c == 'l'; };
        return a == b || (il(a) && il(b));
    };
    const int l1 = static_cast<int>(name.size());
    const int l2 = static_cast<int>(other.size());
    const int m = std::min(l1, l2);
    // Tests whether name matches the whole of other after skipping shift leading characters. The
    // length tests at the calls must come first: they make name at least shift longer, which keeps
    // the index inside it.
    const auto shifted = [&](int shift) {
        for (int i = 0; i < m; ++i)
            if (!match(name[size_t(i + shift)], other[size_t(i)]))
                return false;
        return true;
    };
    if (l1 >= l2 + 2 && l1 <= l2 + 4 && shifted(2))
        return true;
    // Catches one character put in front: xAnna against Anna has lengths 5 and 4, and each
    // character after the x matches. Up to three further characters may follow at the end.
    if (l1 >= l2 + 1 && l1 <= l2 + 4 && shifted(1))
        return true;
    // Only the prefix tests above accept a length difference of 3 or 4; everything below works on
    // names at most 2 apart.
    if (std::abs(l1 - l2) > 2)
        return false;
    int same = 0;
    for (int i = 0; i < m; ++i)
        same += match(name[size_t(i)], other[size_t(i)]);
    // Position by position, up to two differences within the shorter length are allowed: Marcus
    // and Markos differ in two of six places and count as alike.
    if (same >= m - 2)
        return true;
    int count = 0;
    bool heldBack = false;
    // Looks for one extra character inside name. For abXcdef against abcdef, m is 6: a and b
    // match, X misses and j waits once, then c, d and e match, giving 5, which is m - 1. Since j
    // waits at most once and otherwise moves with k, it stays within other.
    for (int k = 0, j = 0; k < m; ++k) {
        if (match(name[size_t(k)], other[size_t(j)]))
            ++count;
        if (!heldBack && count < k + 1)
            heldBack = true; // the next character of name meets the same one of other
        else
            ++j;
    }
    return count == m - 1;
}

// ---- mini-party places

void CGameStateParty::AddMiniPartySlot(int accountId, int slot) {
    MINI_PARTY_SLOT s;
    s.m_bValid = 1;
    s.m_accountId = accountId;
    s.m_nSlot = slot;
    m_miniPartyList.push_back(s);
}

void CGameStateParty::SetMiniPartySlot(int accountId, int slot) {
    for (MINI_PARTY_SLOT& s : m_miniPartyList)
        if (s.m_accountId == accountId) {
            s.m_nSlot = slot;
            return;
        }
}

void CGameStateParty::FindMiniPartySlot(MINI_PARTY_SLOT& out, int accountId) const {
    for (const MINI_PARTY_SLOT& s : m_miniPartyList)
        if (s.m_accountId == accountId) {
            out = s;
            return;
        }
    // On a miss just the flag is cleared and the other fields of out keep what they held, so test
    // m_bValid before using them.
    out.m_bValid = 0;
}

void CGameStateParty::ClearMiniPartySlots() { m_miniPartyList.clear(); }

void CGameStateParty::LoadMiniPartyInfo() {
    CFile file;
    if (!file.Open(kMiniPartyFile, CFile::MODE_READ, false))
        return;
    // Places are added to those already in the list, so clear it first when loading for another
    // character. A file that can't be opened leaves the list as it was.
    ParseMiniPartyInfo({reinterpret_cast<const char*>(file.GetBuf()), file.GetLength()}, Self().GetCharName(),
                       m_miniPartyList);
}

void CGameStateParty::ParseMiniPartyInfo(std::string_view bytes, const std::string& me,
                                    std::vector<MINI_PARTY_SLOT>& out) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    // Reads an optional sign and digits from p and leaves p at the first other byte. With no
    // digits there the result is 0, so a damaged field still gives a number.
    const auto number = [&]() {
        const char* start = p;
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        // Digits beyond an int's range saturate rather than overflow.
        const long long v = std::strtoll(std::string(start, p).c_str(), nullptr, 10);
        return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    };
    // Tells which field the next comma opens. For {Ann,1,150,2} the brace step takes Ann and its
    // comma, the 1 is passed over, the next comma reads account 150, the last reads slot 2, and
    // the closing brace stores the place.
    int state = 1;
    std::string name;
    int accountId = 0, slot = 0;
    while (p < end) {
        const char c = *p++;
        if (c == '{') {
            const char* comma = std::find(p, end, ',');
            // A name longer than a character name is cut, never overflowing anything.
            name.assign(p, std::min(static_cast<size_t>(comma - p), kNameBytes));
            // Moves past the comma after the name, or to the end if there is none, so that this
            // comma isn't taken for the start of the account field.
            p = comma == end ? end : comma + 1;
            if (state == 1)
                state = 2;
        } else if (c == ',') {
            if (name.find(me) == std::string::npos)
                continue;
            if (state == 2) {
                accountId = number();
                state = 3;
            } else if (state == 3) {
                slot = number();
                state = 1;
            }
        } else if (c == '}') {
            if (name.find(me) != std::string::npos) {
                MINI_PARTY_SLOT s;
                // The flag in the file is skipped while reading, so a place that was loaded is
                // marked valid whatever number was saved.
                s.m_bValid = 1;
                s.m_accountId = accountId;
                s.m_nSlot = slot;
                out.push_back(s);
            }
        }
    }
}

void CGameStateParty::SaveMiniPartyInfo() {
    std::vector<std::string> lines;
    // The order of fields is name, valid flag, account, slot, and ParseMiniPartyInfo finds them by
    // counting commas. Change both together.
    for (const MINI_PARTY_SLOT& s : m_miniPartyList)
        lines.push_back("{" + Self().GetCharName() + "," + std::to_string(s.m_bValid) + "," +
                        std::to_string(s.m_accountId) + "," + std::to_string(s.m_nSlot) + "}");
    WriteLinesToFile(kMiniPartyFile, lines);
}

// ---- state records of an entry, for the replay snapshot

namespace {
void AppendRecord(std::vector<uint8_t>& out, int id, const void* data, size_t size) {
    AppendStateRecord(out, MakeStateRecord(static_cast<uint16_t>(id), data, static_cast<uint32_t>(size)));
}
void AppendInt(std::vector<uint8_t>& out, int id, int value) {
    const auto v = static_cast<uint32_t>(value);
    // Bytes go out lowest first whatever the machine's own order: 258 becomes 2, 1, 0, 0. The
    // conversion to unsigned above gives negative values defined shifts, and -1 becomes four bytes
    // of 255.
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    AppendRecord(out, id, b, 4);
}
} // namespace

// Records 251 and 252 carry no data and enclose the fields of one entry. The ids between them
// aren't in numeric order, as colour 260 precedes the name 256. Job, level and the dead flag
// aren't recorded.
void CGameStateParty::MakePartyMemberStateRecords(std::vector<uint8_t>& out, const CPartyMemberInfo& e) {
    AppendRecord(out, 251, nullptr, 0);
    AppendInt(out, 253, e.m_bValid);
    AppendInt(out, 254, e.m_accountId);
    AppendInt(out, 255, e.m_charId);
    AppendInt(out, 258, e.m_nRole);
    AppendInt(out, 259, e.m_bOffline);
    AppendInt(out, 260, static_cast<int>(e.m_color));
    // Texts are stored by their length without a closing zero, so a reader must take the size from
    // the record. An empty name gives a record of size 0.
    AppendRecord(out, 256, e.m_strName.data(), e.m_strName.size());
    AppendRecord(out, 257, e.m_strMapName.data(), e.m_strMapName.size());
    AppendRecord(out, 252, nullptr, 0);
}
