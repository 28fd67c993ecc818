#pragma once
/// Root of the base library's thread objects: a process-wide serial number, the key under which
/// a worker registers its message interface.
#include <cstdint>

/// Last serial number handed out; the first object gets 1. Objects are made on the main thread.
extern uint32_t g_objectSerial;

class NObject {
  public:
    NObject() : m_serial(++g_objectSerial) {}
    virtual ~NObject() = default;
    NObject(const NObject&) = delete;
    NObject& operator=(const NObject&) = delete;

    uint32_t GetSerial() const { return m_serial; }

  private:
    uint32_t m_serial;
};
