#pragma once
/// The typed free lists the effect classes take their particles from: one per particle class,
/// first in first out, never freed while the program runs.
#include "3dlib/Geometry.h"
#include "base/FailPoint.h"

#include <cstdint>
#include <deque>
#include <new>
#include <vector>

class CParticle;
class CSpriteParticle;
class CEZ2STRParticle;

enum EffectPoolType : int32_t { POOL_PARTICLE = 0, POOL_SPRITE = 1, POOL_STR = 2 };

class IEffectMemoryPool {
  public:
    virtual ~IEffectMemoryPool() = default;
    virtual CParticle* Alloc() = 0;
    virtual void Free(CParticle* particle) = 0;
};

template <class T> class CEffectMemoryPool : public IEffectMemoryPool {
  public:
    ~CEffectMemoryPool() override {
        // The pool's own type is complete here and CParticle may not be: deleting through the
        // incomplete base would skip the destructor.
        for (CParticle* p : m_free)
            delete static_cast<T*>(p);
    }
    CParticle* Alloc() override {
        if (!m_free.empty()) {
            T* p = static_cast<T*>(m_free.front());
            m_free.pop_front();
            p->Reset();
            return p;
        }
        if (nfail::Hit("particle"))
            return nullptr;
        return new (std::nothrow) T(vector3d{}, -1);
    }
    void Free(CParticle* particle) override { m_free.push_back(particle); }
    size_t FreeCount() const { return m_free.size(); }

  private:
    std::deque<CParticle*> m_free;
};

class CEffectMemoryMgr {
  public:
    static bool CreateInstance();
    static void DestroyInstance();
    virtual ~CEffectMemoryMgr();

    CParticle* Alloc(int32_t poolType);
    void Free(int32_t poolType, CParticle* particle);
    IEffectMemoryPool* Pool(int32_t poolType) const;

    uint8_t m_bBuilt = 0;
    std::vector<IEffectMemoryPool*> m_pools;

  private:
    CEffectMemoryMgr();
    template <class T> bool AddPool(size_t index);
};

extern CEffectMemoryMgr* g_effectMemoryMgr;

CParticle* NewParticle(vector3d pos, int32_t renderFlags);
CSpriteParticle* NewSpriteParticle(vector3d pos, int32_t renderFlags);
CEZ2STRParticle* NewSTRParticle(vector3d pos, int32_t renderFlags);
void ReleaseParticle(CParticle* particle);
