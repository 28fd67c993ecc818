#pragma once
/// The client side of the battleground queue: the list of queues a Lua data file defines, the
/// player's application state, the four requests and the handlers of the queue packets, which
/// open and close the queue windows and write chat lines and boxes.
#include "data/xls/TableMng.h"
#include "ui/WindowIds.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

struct lua_State;

using EntryQueueInfo = ENTRY_QUEUE_INFO;

/// The queues by id, ascending; filled once from the data file. The manager's destructor frees them.
extern std::map<int32_t, std::unique_ptr<EntryQueueInfo>> g_entryQueueList;

/// "AddEntryQueue" of the main script state: files one queue under its id (a known id keeps its
/// first row). 17 arguments; a wrong type raises the script's argument error.
int AddEntryQueue(lua_State* L);

class CEntryQueueMgr {
  public:
    static constexpr size_t kNameSize = 24;

    /// Application types of `Apply`.
    enum ApplyType : uint16_t { APPLY_ALONE = 1, APPLY_PARTY = 2, APPLY_GUILD = 4 };

    /// False when an instance exists or the object could not be made.
    static bool CreateInstance();
    static void DestroyInstance();
    static CEntryQueueMgr* GetInstance();

    virtual ~CEntryQueueMgr();
    CEntryQueueMgr(const CEntryQueueMgr&) = delete;
    CEntryQueueMgr& operator=(const CEntryQueueMgr&) = delete;

    // ---- requests
    /// 0x08d7: the type and the name (cut to 23 bytes).
    void Apply(uint16_t type, const char* name);
    /// 0x08da with the selected queue.
    void CancelApplication();
    /// 0x08e0: 1 accept, 2 decline (which also ends the application).
    void AnswerEnterRequest(uint8_t answer);
    /// 0x090a with the selected queue.
    void RequestAppliedQueueInfo();

    // ---- handlers of the received packets (whole packets, id first)
    void OnApplyResult(std::span<const uint8_t> packet);  // 0x08d8
    void OnPlaceInLine(std::span<const uint8_t> packet);  // 0x08d9
    void OnCancelResult(std::span<const uint8_t> packet); // 0x08db
    void OnAnswerResult(std::span<const uint8_t> packet); // 0x08de
    void OnEnterRequest(std::span<const uint8_t> packet); // 0x08df
    void OnEnterResult(std::span<const uint8_t> packet);  // 0x08e1
    void OnReset(std::span<const uint8_t> packet);        // 0x090e
    /// Hands a packet to its handler; false for an id that is not a queue packet.
    bool HandlePacket(std::span<const uint8_t> packet);

    /// The first queue in id order whose name is this one, byte for byte; null when none.
    static EntryQueueInfo* FindQueueByName(const std::string& name);
    /// Copies 24 bytes (a terminator kept inside) into the name fields (replay records).
    void SetQueueName(const char* name);
    void SetNoticeName(const char* name);

    char queueName[kNameSize] = {};
    char noticeName[kNameSize] = {};
    EntryQueueInfo* selectedQueue = nullptr;
    bool isApplied = false;

  private:
    CEntryQueueMgr();
    /// The name the requests carry: the selected queue's, else the last name the server gave.
    const char* RequestName() const;
    /// "[" + the selected queue's shown name + "]" + the message, as a chat line.
    void QueueChatLine(int msgId, uint32_t colour) const;
};

extern CEntryQueueMgr* g_entryQueueMgr;
