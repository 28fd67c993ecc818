#pragma once
/// Scoped lock over a critical section owned by someone else. Critical sections are re-entrant
/// for the thread that holds them, so a locked operation may call another one on the same object.
#include <mutex>

using NCriticalSection = std::recursive_mutex;

class NSyncObject {
  public:
    explicit NSyncObject(NCriticalSection& cs) : m_cs(&cs) { m_cs->lock(); }
    virtual ~NSyncObject() { m_cs->unlock(); }
    NSyncObject(const NSyncObject&) = delete;
    NSyncObject& operator=(const NSyncObject&) = delete;

  private:
    NCriticalSection* m_cs;
};
