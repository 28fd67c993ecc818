/*
 * Answers name lookups from maps keyed by id and asks the map server for what is missing. A lookup
 * that misses sends a six-byte request and returns an empty value; the reply handler later stores
 * the name, clears the pending time and passes the name on to windows and state. The pending maps
 * hold the time of the last request, which limits repeats for an id. Character names also reach
 * waiters, the guild state and the friend list, while account records carry party and guild texts
 * as well.
 */
#include "mode/game/names/NameCaches.h"

#include "Contents/TimeScheduler/TimeScheduler.h"
#include "actor/Npc.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "mode/game/names/PetNameWindow.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateParty.h"
#include "state/GuildInfo.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/dialogs/CompanionInfoWnds.h"

#include <cstring>

namespace {

constexpr unsigned kRequestGuardMs = 2500;
constexpr size_t kNameField = 24;
constexpr int kNameRetrySchedule = 3;
constexpr int kNameArrivedMsg = 154;
constexpr int kNameWaiterModeMsg = 140;

// Builds the value byte by byte, low byte first, because ids sit at offset 2 of a packet and need
// not be aligned. The bytes 10 27 00 00 give 0x2710, which is 10000.
uint32_t U32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

/// A name field of the packet: up to its first zero byte, the whole field when it has none (a
/// 24-character name). Keeping the padding would make the name differ from the same typed name.
std::string NameAt(const uint8_t* p) {
    const void* end = std::memchr(p, 0, kNameField);
    const size_t n = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - p) : kNameField;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// An id with no pending entry reports exactly the guard time, so the callers' "less than the
// guard" test lets a first request through.
unsigned Age(const std::map<int, uint32_t>& pending, int id) {
    auto it = pending.find(id);
    return it == pending.end() ? kRequestGuardMs : plat::TimeMs() - it->second;
}

// Packet id and actor id both go out low byte first. Request 0x0368 for id 2000000 (0x1E8480)
// becomes 68 03 80 84 1E 00.
void SendIdRequest(uint16_t packetId, int id) {
    uint8_t packet[6] = {static_cast<uint8_t>(packetId), static_cast<uint8_t>(packetId >> 8)};
    for (int i = 0; i < 4; ++i)
        packet[2 + i] = static_cast<uint8_t>(static_cast<uint32_t>(id) >> (8 * i));
    CVelConnection::GetInstance().SendPacket(sizeof packet, packet);
}

// A static object, because GetCharInfo returns a reference that has to outlive the call.
const CharInfoRecord& EmptyRecord() {
    static const CharInfoRecord empty;
    return empty;
}

} // namespace

std::string CNameCaches::GetActorName(int id) const {
    auto it = m_actorNames.find(id);
    return it == m_actorNames.end() ? std::string() : it->second;
}

// A miss stores nothing in the cache, so each later call misses too and asks again once the guard
// time has passed.
std::string CNameCaches::GetCharName(int id) {
    auto it = m_charNames.find(id);
    if (it != m_charNames.end())
        return it->second;
    if (!g_timeScheduler || !g_timeScheduler->FindSchedule(kNameRetrySchedule, static_cast<uint32_t>(id)))
        RequestCharName(id);
    return std::string();
}

// The first miss returns the shared empty record, but the request also puts a blank one in the
// map. Later calls return that blank, and the reply fills it in place. For id 0 nothing is sent or
// stored.
const CharInfoRecord& CNameCaches::GetCharInfo(int id) {
    auto it = m_nameRecords.find(static_cast<uint32_t>(id));
    if (it != m_nameRecords.end())
        return it->second;
    RequestCharInfo(id);
    return EmptyRecord();
}

// Walks the whole map, so the cost grows with the cached names. Since 0 also means "not found",
// callers must treat it as no actor.
int CNameCaches::FindActorIdByName(const std::string& name) const {
    for (const auto& [id, actorName] : m_actorNames)
        if (actorName == name)
            return id;
    return 0;
}

unsigned CNameCaches::GetCharNameRequestAge(int id) const { return Age(m_pendingCharNameIds, id); }
unsigned CNameCaches::GetCharInfoRequestAge(int id) const { return Age(m_pendingActorNameIds, id); }

// Id 0 is never asked for. After a request at 10000 ms, a call at 12499 sees an age of 2499 and
// returns; one at 12500 sends again.
void CNameCaches::RequestCharInfo(int id) {
    if (id == 0 || GetCharInfoRequestAge(id) < kRequestGuardMs)
        return;
    m_pendingActorNameIds[id] = plat::TimeMs();
    SendIdRequest(0x0368, id);
    // Later lookups find the empty record rather than ask again.
    m_nameRecords[static_cast<uint32_t>(id)] = CharInfoRecord();
}

void CNameCaches::RequestCharName(int id) {
    if (id == 0 || GetCharNameRequestAge(id) < kRequestGuardMs)
        return;
    m_pendingCharNameIds[id] = plat::TimeMs();
    SendIdRequest(0x0369, id);
}

// With the entry gone the age reads as 2500 again, so the next request for the id is not held
// back.
void CNameCaches::ForgetActorNameRequest(int id) { m_pendingActorNameIds.erase(id); }
void CNameCaches::ForgetCharNameRequest(int id) { m_pendingCharNameIds.erase(id); }

// The 30 bytes are the packet id (2), the actor id (4) and one name field (24).
bool CNameCaches::OnActorName(const uint8_t* p, size_t length) {
    if (!p || length < 30)
        return false;
    const int id = static_cast<int>(U32At(p + 2));
    const std::string name = NameAt(p + 6);
    m_actorNames[id] = name;
    // Only the name is written: party, guild and position texts from an earlier full reply stay as
    // they were.
    m_nameRecords[static_cast<uint32_t>(id)].name = name;
    ForgetActorNameRequest(id);
    // The pet's own name, which the pet window shows.
    if (g_companionState.IsMyPetId(id)) {
        g_companionState.m_szPetName = name;
        ShowPetNameInWindow(name);
    }
    return true;
}

// Four 24-byte fields follow the six-byte head, at 6, 30, 54 and 78, which makes 102 bytes.
bool CNameCaches::OnActorNameFull(const uint8_t* p, size_t length) {
    if (!p || length < 102)
        return false;
    const int id = static_cast<int>(U32At(p + 2));
    m_actorNames[id] = NameAt(p + 6);
    CharInfoRecord& record = m_nameRecords[static_cast<uint32_t>(id)];
    record.name = NameAt(p + 6);
    record.partyName = NameAt(p + 30);
    record.guildName = NameAt(p + 54);
    record.guildPosition = NameAt(p + 78);
    ForgetActorNameRequest(id);
    return true;
}

bool CNameCaches::OnCharName(const uint8_t* p, size_t length) {
    if (!p || length < 30)
        return false;
    TakeCharName(static_cast<int>(U32At(p + 2)), NameAt(p + 6));
    return true;
}

// The cache is filled before anyone is told, so a receiver that calls GetCharName while handling
// the news finds the name instead of sending another request.
void CNameCaches::TakeCharName(int id, const std::string& name) {
    m_charNames[id] = name;
    ForgetCharNameRequest(id);
    ConsumeNameWaiter(id, name);
    g_guildInfo.OnCharacterName(id, name);
    // The pointer belongs to the caller's string and holds only during these calls; a receiver
    // that keeps the text must copy it.
    const intptr_t text = reinterpret_cast<intptr_t>(name.c_str());
    if (UIWindow* chat = g_windowMgr.GetWindow(kWndNewChat)) {
        chat->SendMsg(nullptr, kNameArrivedMsg, text, 0, 0, 0);
        g_windowMgr.SendMsg(kNameArrivedMsg, text, 0, 0, 0);
    }
    g_partyState.UpdateFriend(id, name);
    // Windows that showed an unknown maker draw again with the name.
    g_windowMgr.InvalidateWindowRefs();
}

// The value is copied and the entry erased before the message goes out. A waiter is therefore told
// once, and one that the message handler adds for the same id is not wiped afterwards.
void CNameCaches::ConsumeNameWaiter(int id, const std::string& name) {
    auto it = m_nameWaiters.find(id);
    if (it == m_nameWaiters.end())
        return;
    const int value = it->second;
    m_nameWaiters.erase(it);
    SendNameWaiterMsg(name, value);
}

// Without a game mode the message is dropped, though the waiter is already gone by then.
void CNameCaches::SendNameWaiterMsg(const std::string& name, int value) {
    if (CMode* mode = g_modeMgr.GetGameMode())
        mode->SendMsg(kNameWaiterModeMsg, reinterpret_cast<intptr_t>(name.c_str()), value, 0);
}

// The result counts records, not bytes, and includes the blank ones that stand in for unanswered
// requests.
int CNameCaches::WriteCharInfoSnapshot(std::vector<uint8_t>& out) const {
    if (m_nameRecords.empty())
        return 0;
    out = modereplay::WriteCharInfoSnapshot(m_nameRecords);
    return static_cast<int>(m_nameRecords.size());
}

void ShowPetNameInWindow(const std::string& name) {
    UIWindow* pet = g_windowMgr.GetWindow(kWndPetInfo);
    if (!pet)
        return;
    if (auto* info = dynamic_cast<UIPetInfoWnd*>(pet); info && info->m_nameEdit)
        info->m_nameEdit->SetText(name.c_str());
    pet->Invalidate();
}

// The first match wins, so a highlighted account keeps its yellow even if it is an NPC or its job
// lies in a monster range. Both ranges include their ends: job 1001 gives light red, 3999 white.
// With blue in the high byte, 0x0000FFFF is full green and red, hence yellow.
uint32_t GetNameColor(int job, int accountId) {
    if (IsYellowAid(static_cast<uint32_t>(accountId)))
        return 0x0000FFFF;
    if (CNpc::IsNpcActor(accountId, job))
        return 0x00F7B895;
    if ((job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999))
        return 0x00C3C3FF;
    return 0x00FFFFFF;
}
