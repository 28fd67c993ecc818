#pragma once
/// A spy on the skill effects: installed for its lifetime, it keeps the last message each effect
/// was told (by the effect's object id, which is never reused).
#include "effect/VelEffect.h"

#include <cstdint>
#include <map>

class VelEffectMsgSpy {
  public:
    struct Msg {
        int msg = 0;
        intptr_t p1 = 0, p2 = 0;
    };

    VelEffectMsgSpy() {
        CVelEffect::MessageHook() = [this](CVelEffect& e, int message, intptr_t p1, intptr_t p2) {
            m_last[e.m_id] = {message, p1, p2};
        };
    }
    ~VelEffectMsgSpy() { CVelEffect::MessageHook() = nullptr; }
    VelEffectMsgSpy(const VelEffectMsgSpy&) = delete;
    VelEffectMsgSpy& operator=(const VelEffectMsgSpy&) = delete;

    /// The last message the effect was told; message 0 when none.
    Msg Last(const CVelEffect* effect) const {
        const auto it = effect ? m_last.find(effect->m_id) : m_last.end();
        return it == m_last.end() ? Msg{} : it->second;
    }

    std::map<uint64_t, Msg> m_last;
};
