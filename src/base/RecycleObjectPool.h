#pragma once
/// Free-list pools of reusable objects (the asynchronous jobs): a pool makes objects on demand,
/// takes them back, and hands the oldest returned one out again; a manager keeps pools by name.
#include "base/FailPoint.h"
#include "base/SyncObject.h"

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

/// An object that lives in a pool; it carries the name of its pool so it can be given back.
class NRecycleObject {
  public:
    explicit NRecycleObject(std::string poolName) : m_poolName(std::move(poolName)) {}
    /// Called by the pool each time the object is handed out.
    virtual void Reset() = 0;
    virtual ~NRecycleObject() = default;
    NRecycleObject(const NRecycleObject&) = delete;
    NRecycleObject& operator=(const NRecycleObject&) = delete;

    const std::string& GetPoolName() const { return m_poolName; }

  private:
    std::string m_poolName;
};

class NRecycleObjectPoolInter {
  public:
    /// Hands out an object, or none.
    virtual NRecycleObject* Alloc() = 0;
    /// Takes an object back; objects it did not make, or that are not out, are ignored.
    virtual void Free(NRecycleObject* object) = 0;
    virtual ~NRecycleObjectPoolInter() = default;
};

/// Pool of one class. Owns every object it made; they die with the pool, handed out or not.
/// A new object is made while fewer than `reuseThreshold` objects wait, so reuse never empties
/// the free queue.
template <class T> class NRecycleObjectPool : public NRecycleObjectPoolInter {
  public:
    explicit NRecycleObjectPool(uint32_t reuseThreshold) : m_reuseThreshold(reuseThreshold) { m_ok = 1; }
    ~NRecycleObjectPool() override = default;

    bool IsOk() const { return m_ok != 0; }

    NRecycleObject* Alloc() override {
        NSyncObject sync(m_lock);
        T* object = nullptr;
        if (m_free.size() < m_reuseThreshold) {
            if (nfail::Hit("pool"))
                return nullptr;
            std::unique_ptr<T> made(new (std::nothrow) T());
            if (!made)
                return nullptr;
            object = made.get();
            m_all.push_back(std::move(made));
        } else {
            object = m_free.front();
            m_free.pop_front();
        }
        m_out[object] = true;
        object->Reset();
        return object;
    }

    void Free(NRecycleObject* object) override {
        if (object == nullptr)
            return;
        NSyncObject sync(m_lock);
        // Only objects of this pool that are out come back: a second give-back of the same
        // hand-out would let two holders share one object later.
        auto it = m_out.find(object);
        if (it == m_out.end() || !it->second)
            return;
        it->second = false;
        m_free.push_back(static_cast<T*>(object));
    }

    /// For tests and diagnostics.
    size_t GetObjectCount() {
        NSyncObject sync(m_lock);
        return m_all.size();
    }
    size_t GetFreeCount() {
        NSyncObject sync(m_lock);
        return m_free.size();
    }

  private:
    uint8_t m_ok = 0;
    std::deque<T*> m_free;
    std::list<std::unique_ptr<T>> m_all;
    std::unordered_map<NRecycleObject*, bool> m_out; // every object made: true while handed out
    uint32_t m_reuseThreshold;
    NCriticalSection m_lock;
};

/// Pools by name. The map is filled while the owner is built and only read afterwards.
class NRecycleObjectPoolMgr {
  public:
    NRecycleObjectPoolMgr() { m_ok = 1; }
    /// Frees the map only: the pools belong to the derived manager that registered them.
    virtual ~NRecycleObjectPoolMgr() = default;
    NRecycleObjectPoolMgr(const NRecycleObjectPoolMgr&) = delete;
    NRecycleObjectPoolMgr& operator=(const NRecycleObjectPoolMgr&) = delete;

    bool IsOk() const { return m_ok != 0; }
    /// None when no pool has that name or the pool cannot make an object.
    NRecycleObject* Alloc(const std::string& poolName);
    /// Nothing when no pool has that name.
    void Free(const std::string& poolName, NRecycleObject* object);

  protected:
    /// False, keeping the first, when the name is taken.
    bool AddPool(const std::string& poolName, NRecycleObjectPoolInter* pool);

    uint8_t m_ok = 0;
    std::unordered_map<std::string, NRecycleObjectPoolInter*> m_pools;
};
