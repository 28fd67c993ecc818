#pragma once
/// The client side of the chat commands: a command code from the chat-line parser and up to three
/// argument texts become switches, chat lines, windows, packets and the mode's own messages.
#include <cstdint>
#include <string>

class ChatModeHost;

class CChatCommands {
  public:
    explicit CChatCommands(ChatModeHost& host) : m_host(host) {}

    /// Codes above 243 (and below 0) do nothing.
    void ProcessChatCommand(int code, const std::string args[3]);

    /// The name balloon's position, 0-3.
    int m_nameBalloonPos = 0;
    uint8_t m_copyNameOn = 0;

  private:
    bool RunPassRow(int code, const std::string args[3]);
    bool RunEmotion(int code);
    bool RunToggle(int code);
    void RunOther(int code, const std::string args[3]);
    void Where();
    void Help();
    void Turn(int code);
    void SetCamera(const std::string args[3]);
    intptr_t Mode(int message, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0);

    ChatModeHost& m_host;
};
