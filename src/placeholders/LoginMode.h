#pragma once
/// Stand-in for the login mode until it is built: a frame pumps the window, reads the mouse,
/// clears to black, draws the cursor and the fade and presents. Tests hook each frame.
#include "app/Mode.h"

#include <functional>

namespace stand_in {
class CLoginMode : public CMode {
  public:
    CLoginMode();
    int Run() override;
    void OnInit(const char* worldName) override;
    void OnExit() override;
    void OnUpdate() override;
    void OnUpdateWait(int flag) override;

    std::string m_world;
    /// Called at the end of every frame (tests).
    inline static std::function<void(CLoginMode&)> s_onFrame;
    inline static int s_created = 0;
};
} // namespace stand_in
using stand_in::CLoginMode;
/// The number of characters of the last character list (0 when the account has none).
inline int g_charCount = 0;
