#pragma once
/// Stand-in for the sound manager until it is built: created and destroyed at its place in the
/// start-up order; music fades are only counted.
#include "placeholders/StandIn.h"

namespace stand_in {
class CSoundMgr : public Singleton<CSoundMgr> {
  public:
    static constexpr const char* kName = "CSoundMgr";
    void StartBGMFadeIn() { ++m_fadeIns; }
    void StartBGMFadeOut() { ++m_fadeOuts; }
    int m_fadeIns = 0, m_fadeOuts = 0;
};
} // namespace stand_in
using stand_in::CSoundMgr;
