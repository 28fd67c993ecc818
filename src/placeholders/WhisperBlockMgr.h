#pragma once
/// Stand-in for the whisper block manager until it is built: created and destroyed at its place in the
/// start-up order.
#include "placeholders/StandIn.h"

namespace stand_in {
class CWhisperBlockMgr : public Singleton<CWhisperBlockMgr> {
  public:
    static constexpr const char* kName = "CWhisperBlockMgr";
};
} // namespace stand_in
using stand_in::CWhisperBlockMgr;
