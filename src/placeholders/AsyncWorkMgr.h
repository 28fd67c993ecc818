#pragma once
/// Stand-in for the game-side asynchronous work manager until it is built: the base library's
/// manager with two workers and no jobs of its own. Tests queue completions to run on the main
/// thread's response passes and can make the start fail.
#include "base/AsyncWorkMgr.h"
#include "placeholders/StandIn.h"

#include <functional>
#include <vector>

namespace stand_in {
class CAsyncWorkMgr : public NAsyncWorkMgr {
  public:
    static constexpr const char* kName = "CAsyncWorkMgr";
    explicit CAsyncWorkMgr(uint32_t threads) : NAsyncWorkMgr(threads) {}
    ~CAsyncWorkMgr() override { Release(); }

    static bool CreateInstance(int threads) {
        if (s_instance || Failing().count(kName))
            return false;
        auto* m = new CAsyncWorkMgr(static_cast<uint32_t>(threads));
        if (!m->IsOk()) {
            delete m;
            return false;
        }
        s_instance = m;
        Log().push_back("+CAsyncWorkMgr");
        return true;
    }
    static void DestroyInstance() {
        if (!s_instance)
            return;
        delete s_instance;
        s_instance = nullptr;
        Log().push_back("-CAsyncWorkMgr");
    }
    static CAsyncWorkMgr* GetInstance() { return s_instance; }

    bool Start() { return !s_startFails && NAsyncWorkMgr::Start(); }
    void ProcessResponses(uint32_t count) override {
        ++m_responsePasses;
        if (!m_completions.empty()) {
            auto f = std::move(m_completions.front());
            m_completions.erase(m_completions.begin());
            f();
        }
        NAsyncWorkMgr::ProcessResponses(count);
    }

    int m_responsePasses = 0;
    std::vector<std::function<void()>> m_completions;
    inline static bool s_startFails = false;

  private:
    inline static CAsyncWorkMgr* s_instance = nullptr;
};

inline CAsyncWorkMgr* InstanceCAsyncWorkMgr() { return CAsyncWorkMgr::GetInstance(); }
} // namespace stand_in
using stand_in::CAsyncWorkMgr;
using stand_in::InstanceCAsyncWorkMgr;
