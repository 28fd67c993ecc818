/*
 * Runs the client side of queueing for entry: it keeps the list of queues, sends the requests and
 * reacts to the server's replies. AddEntryQueue files the script's records in g_entryQueueList,
 * and selectedQueue points to one of them or is null. HandlePacket picks a handler by packet id;
 * the handlers update the stored names, selectedQueue and isApplied, and open or close windows.
 * Cancel, answer and info requests take their name from selectedQueue or else from the name last
 * stored, so what the handlers change decides what those requests send.
 */
#include "Contents/EntryQueue/EntryQueueMgr.h"

#include "app/SoundMgr.h"
#include "app/StringHelpers.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/entryqueue/UIEntryQueueStandByWnd.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

std::map<int32_t, std::unique_ptr<EntryQueueInfo>> g_entryQueueList;
CEntryQueueMgr* g_entryQueueMgr = nullptr;

namespace {

constexpr size_t kTextMax = 259;
constexpr uint32_t kColourCall = 0x4763FF;
constexpr uint32_t kColourRed = 0xFF;

/// A received packet read through its bounds: bytes past its end read as 0.
class PacketBytes {
  public:
    explicit PacketBytes(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    uint8_t U8(size_t at) const { return at < m_bytes.size() ? m_bytes[at] : 0; }
    int32_t I32(size_t at) const {
        // Low byte first: the hex bytes 10 27 00 00 read as 10000.
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v |= uint32_t(U8(at + i)) << (8 * i);
        return static_cast<int32_t>(v);
    }
    /// A name of a 24-byte field: up to its terminator, within the field and the packet.
    std::string Name(size_t at) const {
        std::string s;
        for (size_t i = 0; i < CEntryQueueMgr::kNameSize && at + i < m_bytes.size() && m_bytes[at + i]; ++i)
            s += static_cast<char>(m_bytes[at + i]);
        return s;
    }

  private:
    std::span<const uint8_t> m_bytes;
};

/// Copies a name into a 24-byte field, keeping a terminator inside it.
void CopyName(char (&field)[CEntryQueueMgr::kNameSize], const char* name) {
    // Clearing the whole field first removes the tail of a longer earlier name and supplies the
    // terminator; at most 23 bytes are copied.
    std::memset(field, 0, sizeof field);
    if (name)
        std::memcpy(field, name, strnlen(name, sizeof field - 1));
}

// Writes no terminator and clears nothing: it relies on Packet having zeroed the buffer. The
// buffer must hold at least 23 bytes from the offset on.
void PutName(std::vector<uint8_t>& packet, size_t at, const char* name) {
    if (name)
        std::memcpy(&packet[at], name, strnlen(name, CEntryQueueMgr::kNameSize - 1));
}

void Send(std::vector<uint8_t>& packet) {
    const uint16_t id = static_cast<uint16_t>(packet[0] | packet[1] << 8);
    const int tableLength = CConnection::GetPacketSize(id);
    // A positive table size decides the length, but not beyond the buffer: a table length of 30
    // for a 26-byte packet sends 26. Without one the whole buffer goes out.
    const int length = tableLength > 0 ? std::min<int>(tableLength, static_cast<int>(packet.size()))
                                       : static_cast<int>(packet.size());
    CVelConnection::GetInstance().SendPacket(length, packet.data());
}

std::vector<uint8_t> Packet(uint16_t id, size_t length) {
    std::vector<uint8_t> p(length, 0);
    p[0] = static_cast<uint8_t>(id);
    p[1] = static_cast<uint8_t>(id >> 8);
    return p;
}

void PlaySound(const char* wave) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance())
        sound->PlayWave(wave, 0, 0, 0, 250, 40, 1.0f);
}

void MessageBoxOf(int msgId) {
    g_windowMgr.ShowMessageBox(GetMsgString(msgId), 0, 1, 0, 0, BoxTitle(), 280, 120,
                               0);
}

/// The window of an id unless it is closed or waiting to be destroyed.
UIWindow* OpenWindow(int id) {
    UIWindow* w = g_windowMgr.GetWindow(id);
    const auto& dead = g_windowMgr.m_deadList;
    return w && std::find(dead.begin(), dead.end(), w) == dead.end() ? w : nullptr;
}

/// The record "AddEntryQueue" files, built from the values the call read.
struct QueueArgs {
    lua_Number numbers[17];
    const char* texts[17];
    size_t sizes[17];
};

// Writes no terminator of its own; the zeroed record provides it. A text of 300 bytes is cut to
// 259, which leaves the last byte of the field zero.
void CopyText(char (&field)[260], const char* text, size_t size) {
    std::memcpy(field, text, std::min(size, kTextMax));
}

void AddEntryQueueBody(const QueueArgs& a) {
    auto record = std::make_unique<EntryQueueInfo>();
    std::memset(record.get(), 0, sizeof(EntryQueueInfo));
    auto n = [&](int arg) { return LuaNumberToInt(a.numbers[arg - 1]); };
    auto t = [&](char(&field)[260], int arg) { CopyText(field, a.texts[arg - 1], a.sizes[arg - 1]); };
    record->id = n(1);
    t(record->name, 2);
    t(record->displayName, 3);
    record->teamSize = n(4);
    record->opponentSize = n(5);
    // Arguments 6 to 9 become values 0 to 3, each cut to its low byte: 300 is stored as 44.
    for (int i = 0; i < 4; ++i)
        record->values[i] = static_cast<uint8_t>(n(6 + i));
    record->levelRule = static_cast<uint8_t>(n(10));
    record->levelValue1 = n(11);
    record->levelValue2 = n(12);
    t(record->rewardWin, 13);
    t(record->rewardDraw, 14);
    t(record->rewardLose, 15);
    t(record->goal, 16);
    t(record->pictureFile, 17);
    const int32_t id = record->id;
    g_entryQueueList.emplace(id, std::move(record)); // a known id keeps its first row
}

} // namespace

// The argument errors jump over C++ frames: every argument is read before any object with a
// destructor exists, then the body builds the record.
int AddEntryQueue(lua_State* L) {
    // True marks the texts, arguments 2, 3 and 13 to 17. It has to agree with the numbers
    // AddEntryQueueBody reads, since a slot read as the wrong kind holds 0 or a null pointer.
    static constexpr bool kIsText[17] = {false, true,  true,  false, false, false, false, false, false,
                                         false, false, false, true,  true,  true,  true,  true};
    QueueArgs a;
    for (int i = 0; i < 17; ++i) {
        a.numbers[i] = 0;
        a.texts[i] = nullptr;
        a.sizes[i] = 0;
        if (kIsText[i])
            a.texts[i] = luaL_checklstring(L, i + 1, &a.sizes[i]);
        else
            a.numbers[i] = luaL_checknumber(L, i + 1);
    }
    AddEntryQueueBody(a);
    return 0;
}

CEntryQueueMgr::CEntryQueueMgr() {
    // A client folder without the queue list has no queues.
    CLuaScript* lua = DataMainScript();
    if (lua && lua->IsFunction("ReadEntryQueueList"))
        LuaCallFunction(lua, "ReadEntryQueueList", "");
}

// Pointers into the list, such as those FindQueueByName returns, end here.
CEntryQueueMgr::~CEntryQueueMgr() { g_entryQueueList.clear(); }

bool CEntryQueueMgr::CreateInstance() {
    if (g_entryQueueMgr)
        return false;
    // The constructor runs the script before this pointer is set, so code it calls still finds no
    // manager; AddEntryQueue writes to the global list and does not need one.
    g_entryQueueMgr = new (std::nothrow) CEntryQueueMgr();
    return g_entryQueueMgr != nullptr;
}

void CEntryQueueMgr::DestroyInstance() {
    delete g_entryQueueMgr;
    g_entryQueueMgr = nullptr;
}

CEntryQueueMgr* CEntryQueueMgr::GetInstance() { return g_entryQueueMgr; }

// Matches name and not displayName, in ascending id order, so the lowest id wins when two queues
// share a name. The list keeps ownership of the result.
EntryQueueInfo* CEntryQueueMgr::FindQueueByName(const std::string& name) {
    for (auto& [id, q] : g_entryQueueList)
        if (q && name == q->name)
            return q.get();
    return nullptr;
}

void CEntryQueueMgr::SetQueueName(const char* name) { CopyName(queueName, name); }
void CEntryQueueMgr::SetNoticeName(const char* name) { CopyName(noticeName, name); }

const char* CEntryQueueMgr::RequestName() const { return selectedQueue ? selectedQueue->name : queueName; }

void CEntryQueueMgr::QueueChatLine(int msgId, uint32_t colour) const {
    // With no queue selected the brackets stay empty. The message points into this local string,
    // so the pointer holds only until the function returns.
    const std::string line =
        std::string("[") + (selectedQueue ? selectedQueue->displayName : "") + "]" + GetMsgString(msgId);
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(line.c_str()), colour, 0, 0);
}

// ---- requests

void CEntryQueueMgr::Apply(uint16_t type, const char* name) {
    std::vector<uint8_t> p = Packet(0x08d7, 28);
    p[2] = static_cast<uint8_t>(type);
    p[3] = static_cast<uint8_t>(type >> 8);
    PutName(p, 4, name);
    Send(p);
}

// The selected queue may be gone (a notice for a queue the list does not hold, a cancel result):
// the requests then name the queue the server last named, and without one they are not sent.
void CEntryQueueMgr::CancelApplication() {
    const char* name = RequestName();
    if (!*name)
        return;
    std::vector<uint8_t> p = Packet(0x08da, 26);
    PutName(p, 2, name);
    Send(p);
}

void CEntryQueueMgr::AnswerEnterRequest(uint8_t answer) {
    // Cleared ahead of the name check, so an answer of 2 ends the applied state even when no name
    // is known and nothing is sent.
    if (answer == 2)
        isApplied = false;
    const char* name = RequestName();
    if (!*name)
        return;
    // 51 is 2 for the id, 1 for the answer and two 24-byte names, at 3 and 27.
    std::vector<uint8_t> p = Packet(0x08e0, 51);
    p[2] = answer;
    PutName(p, 3, name);
    PutName(p, 27, noticeName);
    Send(p);
}

void CEntryQueueMgr::RequestAppliedQueueInfo() {
    const char* name = RequestName();
    if (!*name)
        return;
    std::vector<uint8_t> p = Packet(0x090a, 26);
    PutName(p, 2, name);
    Send(p);
}

// ---- handlers

void CEntryQueueMgr::OnApplyResult(std::span<const uint8_t> packet) {
    const PacketBytes r(packet);
    const uint8_t result = r.U8(2);
    if (result == 1) {
        if (OpenWindow(kWndEntryQueueStandBy))
            g_windowMgr.DeleteWindow(kWndEntryQueueStandBy);
        else
            g_windowMgr.MakeWindow(kWndEntryQueueStandBy);
        // Stored for later requests, which fall back on it once selectedQueue is null. The chat
        // line does not use it.
        SetQueueName(r.Name(3).c_str());
        PlaySound("se_btg_request.wav");
        QueueChatLine(2099, kColourCall);
        isApplied = true;
        return;
    }
    // Messages are listed one by one because they do not follow the result in order: 9 maps to
    // 2108 and 10 to 2107. A result without a row shows nothing.
    static constexpr struct {
        uint8_t result;
        int msgId;
    } kBoxes[] = {{2, 2100}, {3, 2101}, {4, 2102}, {5, 2103},  {6, 2104},
                  {7, 2105}, {8, 2106}, {9, 2108}, {10, 2107}, {15, 2109}};
    for (const auto& b : kBoxes)
        if (b.result == result)
            MessageBoxOf(b.msgId);
}

void CEntryQueueMgr::OnPlaceInLine(std::span<const uint8_t> packet) {
    const PacketBytes r(packet);
    isApplied = true;
    if (!OpenWindow(kWndEntryQueueStandBy))
        g_windowMgr.MakeWindow(kWndEntryQueueStandBy);
    const std::string name = r.Name(2);
    // A queue that is already selected is kept; the name from the packet is looked up only when
    // there is none. If the list does not hold it either, the stand-by window is given no queue
    // details.
    if (!selectedQueue)
        selectedQueue = FindQueueByName(name);
    if (selectedQueue)
        if (auto* standBy = dynamic_cast<UIEntryQueueStandByWnd*>(OpenWindow(kWndEntryQueueStandBy)))
            standBy->SetQueueInfo(name.c_str(), selectedQueue->teamSize + selectedQueue->opponentSize,
                                  r.I32(26));
    if (OpenWindow(kWndEntryQueue))
        g_windowMgr.DeleteWindow(kWndEntryQueue);
}

void CEntryQueueMgr::OnCancelResult(std::span<const uint8_t> packet) {
    const uint8_t result = PacketBytes(packet).U8(2);
    switch (result) {
    case 1:
        MessageBoxOf(2110);
        g_windowMgr.DeleteWindow(kWndEntryQueueStandBy);
        isApplied = false;
        break;
    case 3:
        MessageBoxOf(2111);
        break;
    case 11:
        MessageBoxOf(2112);
        break;
    case 14:
        MessageBoxOf(2113);
        g_windowMgr.DeleteWindow(kWndEntryQueueStandBy);
        isApplied = false;
        break;
    default:
        break;
    }
    // Has to come before selectedQueue is cleared, because the line prints that queue's display
    // name. Both steps run for each result, also for 3 and 11, which leave isApplied as it was.
    QueueChatLine(2114, kColourRed);
    selectedQueue = nullptr;
}

void CEntryQueueMgr::OnAnswerResult(std::span<const uint8_t> packet) {
    const uint8_t result = PacketBytes(packet).U8(2);
    if (result == 3)
        MessageBoxOf(2111);
    else if (result == 11)
        MessageBoxOf(2112);
}

void CEntryQueueMgr::OnEnterRequest(std::span<const uint8_t> packet) {
    const PacketBytes r(packet);
    // Both names are stored before the window is looked at, so they are updated also when an open
    // window is closed and the function returns early.
    SetQueueName(r.Name(2).c_str());
    SetNoticeName(r.Name(26).c_str());
    if (OpenWindow(kWndEntryQueueRequest)) {
        g_windowMgr.DeleteWindow(kWndEntryQueueRequest);
        return;
    }
    g_windowMgr.MakeWindow(kWndEntryQueueRequest);
    PlaySound("se_btg_ready.wav");
    QueueChatLine(2115, kColourCall);
}

void CEntryQueueMgr::OnEnterResult(std::span<const uint8_t> packet) {
    if (PacketBytes(packet).U8(2) == 1)
        PlaySound("se_btg_forward.wav");
}

void CEntryQueueMgr::OnReset(std::span<const uint8_t>) {
    // queueName and noticeName stay, so a later request can still name the last queue.
    selectedQueue = nullptr;
    isApplied = false;
}

bool CEntryQueueMgr::HandlePacket(std::span<const uint8_t> packet) {
    if (packet.size() < 2)
        return false;
    // The id is stored low byte first: D8 08 reads as 0x08d8. True means the id belongs here,
    // whatever the handler made of the content; fields past the end of a short packet read as 0 or
    // an empty name.
    switch (packet[0] | packet[1] << 8) {
    case 0x08d8:
        OnApplyResult(packet);
        return true;
    case 0x08d9:
        OnPlaceInLine(packet);
        return true;
    case 0x08db:
        OnCancelResult(packet);
        return true;
    case 0x08dc:
        return true; // nothing to do
    case 0x08de:
        OnAnswerResult(packet);
        return true;
    case 0x08df:
        OnEnterRequest(packet);
        return true;
    case 0x08e1:
        OnEnterResult(packet);
        return true;
    case 0x090e:
        OnReset(packet);
        return true;
    default:
        return false;
    }
}
