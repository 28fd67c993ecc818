#pragma once
/// The chat lines of the game mode on their way to the server: the public line with its spam
/// guard, the notice, whisper, party, guild, battle-field and clan lines, the emotion request,
/// the text command, the shout line and the empty chat header. Every line is read from the window
/// manager's last chat input; the mode's message handler calls one operation per message.
#include <cstdint>
#include <string>

class ChatModeHost;

class CChatSender {
  public:
    explicit CChatSender(ChatModeHost& host) : m_host(host) {}

    /// Message 6: the public line (packet 0x00F3, no terminator), after the repeat and spam guards.
    void SendPublicChat();
    /// Message 7: the notice line of form 0..5 (packet 0x0099 for even forms, 0x019C for odd).
    void SendNotice(intptr_t form);
    /// Message 11: a whisper to the named character (packet 0x0096).
    void SendWhisper(const char* target);
    /// Message 31: asks for an emotion (packet 0x00BF), at most once per 2.5 s and answer.
    void RequestEmotion(intptr_t emotion);
    /// Message 33: the emotion answer came.
    void OnEmotionAnswer() { m_isEmotionPending = 0; }
    /// Message 66: the party line (packet 0x0108).
    void SendPartyChat();
    /// Message 91: a text command (packet 0x09CE); nothing without a text.
    void SendTextCommand(const char* text);
    /// Message 116: the bare public-chat header whose length field is 2.
    void SendEmptyChatHeader();
    /// Message 129: the guild line (packet 0x017E); nothing without a guild.
    void SendGuildChat();
    /// Message 166: a random line of a shout file (0 or 1) as a public line with terminator.
    void SendShoutLine(intptr_t lineSet);
    /// Message 255: the battle-field line (packet 0x02DB, with terminator).
    void SendBattleChat();
    /// Message 288: the clan line (packet 0x098D, with terminator); nothing without a clan.
    void SendClanChat();

    /// The repeat guard: true (and the input refused with message 49) from the third equal text
    /// in a row.
    bool CheckChatRepeat(int count);
    /// Asks the server for a ten-minute chat ban on the own account (packet 0x0149).
    void SendSelfChatBan();

    std::string m_lastChatText;
    int m_chatRepeatCount = 0;
    /// The last public inputs and their times; m_recentChatIndex counts the kept ones (0..10).
    std::string m_recentChats[11];
    uint32_t m_recentChatTimes[11] = {};
    int m_recentChatIndex = 0;
    /// The escalation of detected repetitions (0..3) and the times it moved.
    int m_spamStage = 0;
    uint32_t m_spamTimes[3] = {};
    std::string m_lastWhisperName, m_lastWhisperText;
    int m_isEmotionPending = 0;
    uint32_t m_lastEmotionTime = 0;

  private:
    /// Steps 1-3 shared by the chat lines: the input cut to whole characters below `bufferSize`
    /// bytes, filtered; false when there is nothing to send.
    bool TakeInput(size_t bufferSize, std::string* text);
    /// The chat line typed, unless it repeats the last one too often (then the repeat check
    /// answers and false); it becomes the last line.
    bool TakeChatLine(std::string* text);
    /// The name, the charset tag and the text as the line the server shows.
    std::string FormatLine(const std::string& text) const;
    void SpamGuard(const std::string& text);
    void Escalate(uint32_t now);
    /// The common path of the party, guild and battle-field lines.
    void SendPreparedLine(uint16_t packetId, bool terminated);
    static void SendTextPacket(uint16_t packetId, const std::string& text, bool terminated);

    ChatModeHost& m_host;
};
