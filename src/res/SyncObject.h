#pragma once
/// Scoped lock of the resource layer: enters a (re-entrant) critical section on construction
/// and leaves it on destruction.
#include <mutex>

class CSyncObject {
  public:
    explicit CSyncObject(std::recursive_mutex& cs) : m_cs(cs) { m_cs.lock(); }
    virtual ~CSyncObject() { m_cs.unlock(); }
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

  private:
    std::recursive_mutex& m_cs;
};
