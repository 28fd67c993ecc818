#pragma once
/// Stand-in for the replay manager until replays are built: it only keeps its state code.
namespace stand_in {
class CReplayMgr {
  public:
    static CReplayMgr* GetInstance() {
        static CReplayMgr m;
        return &m;
    }
    void SetState(int code) { m_state = code; }
    int m_state = 0;
};
} // namespace stand_in
using stand_in::CReplayMgr;
