/*
 * Pairs a locked queue with a semaphore whose count lets the owner sleep until a message is there.
 */
#include "base/MessageQueue.h"

NMessageQueue::NMessageQueue() : m_semaphore(0, 0x7FFFFFFF) { m_ok = m_semaphore.IsOk() ? 1 : 0; }

NMessageQueue::~NMessageQueue() = default;

void NMessageQueue::Post(int32_t id, int32_t first, int32_t second) {
    NSyncObject sync(m_lock);
    m_messages.push_back(NMessage{id, first, second});
    // Released after the push, so an owner woken by it finds the message.
    m_semaphore.Release(1);
}

NMessage NMessageQueue::Get(bool& found) {
    NSyncObject sync(m_lock);
    found = false;
    if (m_messages.empty())
        return NMessage{};
    NMessage msg = m_messages.front();
    m_messages.pop_front();
    found = true;
    return msg;
}
