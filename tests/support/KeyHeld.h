#pragma once
// A key held down, as the window's input would report it, for the lifetime of the object: for
// windows that ask the keyboard's state while they handle a click (Ctrl, Alt).
#include "platform/window/Input.h"
#include "platform/window/Window.h"

#include <memory>

namespace vel::test {

class KeyHeld {
  public:
    explicit KeyHeld(int vk) {
        plat::SetHeadless(true);
        plat::WindowDesc d;
        d.proc = [](plat::Window*, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; };
        m_window = plat::Window::Create(d);
        m_window->InjectKey(vk, true);
        plat::Message m;
        while (m_window->PeekMessage(m))
            m_window->Dispatch(m);
    }
    ~KeyHeld() { plat::ResetKeyStates(); }
    KeyHeld(const KeyHeld&) = delete;
    KeyHeld& operator=(const KeyHeld&) = delete;

  private:
    std::unique_ptr<plat::Window> m_window;
};

} // namespace vel::test
