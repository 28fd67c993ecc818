#pragma once
// A concrete actor for tests: its tick runs the steps every actor class runs (queued messages,
// option effects, the state), its look message takes the job and sex, and it remembers every
// message it is sent before handling it as any actor does.
#include "actor/GameActor.h"

#include <cstdint>
#include <vector>

namespace vel::test {

class TestActor : public CGameActor {
  public:
    struct Received {
        CGameObject* sender;
        int message;
        intptr_t p1, p2, p3, p4;
    };

    bool OnProcess() override {
        ProcessDelayedMsgs();
        ProcessOptionEffects();
        return ProcessState();
    }
    void SetJobLook(int job, int sex, int /*flag*/) override {
        SetSex(sex);
        SetJob(job);
    }
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override {
        received.push_back({sender, message, p1, p2, p3, p4});
        CGameActor::SendMsg(sender, message, p1, p2, p3, p4);
    }
    /// The ids of the messages received, in order.
    std::vector<int> Messages() const {
        std::vector<int> ids;
        for (const Received& r : received)
            ids.push_back(r.message);
        return ids;
    }

    std::vector<Received> received;
};

} // namespace vel::test
