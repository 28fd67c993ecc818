#pragma once
/// Control messages for a base-library thread: a first-in, first-out queue whose semaphore is
/// released once per message, so the owner can sleep on it together with other semaphores.
#include "base/Semaphore.h"
#include "base/SyncObject.h"

#include <cstdint>
#include <deque>

struct NMessage {
    int32_t id = 0;
    int32_t first = 0;
    int32_t second = 0;
};

class NMessageQueue {
  public:
    NMessageQueue();
    virtual ~NMessageQueue();
    NMessageQueue(const NMessageQueue&) = delete;
    NMessageQueue& operator=(const NMessageQueue&) = delete;

    bool IsOk() const { return m_ok != 0; }
    /// Any thread: queues the message and releases the semaphore once.
    void Post(int32_t id, int32_t first, int32_t second);
    /// The owning thread, once per successful wait: the oldest message, or a zero message and
    /// found false when the queue is empty. Never waits, never touches the semaphore.
    NMessage Get(bool& found);
    /// For the owner's wait; valid only while IsOk().
    NSemaphore* GetSemaphore() { return &m_semaphore; }

  private:
    NCriticalSection m_lock;
    std::deque<NMessage> m_messages;
    NSemaphore m_semaphore;
    uint8_t m_ok = 0;
};

/// What an object that owns a thread shows to other threads: a way to post it a message.
class NInter {
  public:
    virtual void Post(int32_t id, int32_t first, int32_t second) = 0;
    virtual ~NInter() = default;
};
