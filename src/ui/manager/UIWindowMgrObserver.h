#pragma once
/// The seam through which a test sees what the window manager is told: making windows by id,
/// manager messages, non-modal boxes and the layout files. The manager keeps no record of these
/// calls; a test installs an observer (tests/support) to see them and script the answers.
#include <cstdint>
#include <memory>
#include <string>

class UIWindow;

/// What a test sees of the manager. Without an observer the manager answers as it always does.
class UIWindowMgrObserver {
  public:
    virtual ~UIWindowMgrObserver() = default;
    virtual void OnCall(const char* /*name*/) {}
    /// The manager's answer to the message.
    virtual intptr_t OnSendMsg(int /*msg*/, intptr_t /*a*/, intptr_t /*b*/) { return 0; }
    /// The message's last two arguments (a chat line's channel and name), told just before it.
    virtual void OnSendMsgRest(intptr_t /*c*/, intptr_t /*d*/) {}
    /// A non-modal message box as "text|caption|type,flag|WxH".
    virtual void OnMessageBox(const std::string& /*summary*/) {}
    /// The window a test wants for an id (a spy), or null for a plain window.
    virtual std::unique_ptr<UIWindow> MakeWindow(int /*id*/) { return nullptr; }
};
