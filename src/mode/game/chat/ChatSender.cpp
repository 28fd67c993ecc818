/*
 * Sends the typed chat input to the server as public, party, guild, battle, clan, notice or
 * whisper packets. Apart from notices, these take their text through TakeInput and share one
 * repeat counter and last text, so a line repeated on another channel still counts. The text has
 * to be taken before the stored input in g_windowMgr is cleared. Public lines also pass SpamGuard,
 * which keeps a history of lines and can send a chat-ban packet for the player's own account.
 * Emotions, text commands and shouted file lines use other sources, but leave through the same
 * Send helper.
 */
#include "mode/game/chat/ChatSender.h"

#include "app/ClientInfo.h"
#include "data/tables/MsgString.h"
#include "data/tables/WordFilter.h"
#include "file/File.h"
#include "mode/game/chat/ChatModeHost.h"
#include "mode/game/replay/ModeReplayRecorders.h"
#include "net/Connection.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLevels.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateWindows.h"
#include "ui/Colours.h"
#include "ui/TextLayout.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kChatProhibited = 107;
constexpr uint32_t kTooFastColour = 0x6E96FF;
/// Buffers of the texts, terminator included.
constexpr size_t kChatBuffer = 247;
constexpr size_t kWhisperBuffer = 223;
constexpr size_t kLineBuffer = 361;
// The field includes the terminating zero, so a name may have at most 23 bytes.
constexpr size_t kNameField = 24;
/// The whole characters of a text that fit a buffer of `size` bytes with its terminator.
std::string Bounded(const std::string& text, size_t size) {
    if (text.size() < size)
        return text;
    std::string cut = CutTextToBytes(text.c_str(), static_cast<int>(size - 1));
    // A first character longer than the room is not kept either.
    return cut.size() < size ? cut : std::string();
}

std::string CharsetTag() {
    return g_language ? std::string(g_language->GetCharsetTag(false)) : std::string();
}

void ChatLine(const char* text, uint32_t colour) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text), static_cast<intptr_t>(colour), 0, 0);
}

// Packet numbers go out low byte first whatever the machine's own order: 0x0149 becomes 49 01.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void Send(std::vector<uint8_t>& bytes) {
    CVelConnection::GetInstance().SendPacket(static_cast<int>(bytes.size()), bytes.data());
}

/// The highest base level of the super novices of either set.
int SuperNoviceMaxBaseLevel(bool expanded) { return g_levelState.m_maxLevelTable[expanded ? 2 : 0]; }

} // namespace

// On an empty input, status 107 or a text of which nothing fits, the stored input stays untouched.
// A filtered text is also written back, so the stored input matches what the caller received.
bool CChatSender::TakeInput(size_t bufferSize, std::string* text) {
    const std::string& input = g_windowMgr.GetLastChatInput();
    if (input.empty() || m_host.HasPlayerStatus(kChatProhibited))
        return false;
    *text = Bounded(input, bufferSize);
    if (text->empty())
        return false;
    if (g_wordFilter.HasBannedWord(text->c_str())) {
        g_wordFilter.Filter(*text);
        g_windowMgr.SetLastChatInput(*text);
    }
    return true;
}

std::string CChatSender::FormatLine(const std::string& text) const {
    return Bounded(g_characterState.GetCharName() + " : " + CharsetTag() + text, kLineBuffer);
}

// The count is 0 for a new text, 1 for its first repeat and 2 for the second, so the third
// identical line in a row is the first one refused. Server type 3 and service type 10 have no such
// limit.
bool CChatSender::CheckChatRepeat(int count) {
    if (g_serverType == 3 || g_serviceType == 10 || count < 2)
        return false;
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    ChatLine(GetMsgString(49), kRed);
    g_windowMgr.ClearLastChatInput();
    return true;
}

void CChatSender::SendSelfChatBan() {
    const uint32_t aid = g_identityState.GetAccountId();
    if (IsAdminAid(aid) || g_serverType == 3)
        return;
    std::vector<uint8_t> p;
    Put16(p, 0x0149);
    Put32(p, aid);
    p.push_back(2);
    Put16(p, 10);
    Send(p);
}

// The length field counts the 4-byte header and the optional zero: "hello" gives 9, or 10 when
// terminated. It has 16 bits, so callers must keep the text short enough.
void CChatSender::SendTextPacket(uint16_t packetId, const std::string& text, bool terminated) {
    std::vector<uint8_t> p;
    const size_t length = 4 + text.size() + (terminated ? 1 : 0);
    Put16(p, packetId);
    Put16(p, static_cast<uint32_t>(length));
    p.insert(p.end(), text.begin(), text.end());
    if (terminated)
        p.push_back(0);
    Send(p);
}

// A refused repeat leaves the counter raised, so the same text stays refused until a different one
// resets it to 0.
bool CChatSender::TakeChatLine(std::string* text) {
    if (!TakeInput(kChatBuffer, text))
        return false;
    m_chatRepeatCount = *text == m_lastChatText ? m_chatRepeatCount + 1 : 0;
    if (CheckChatRepeat(m_chatRepeatCount))
        return false;
    m_lastChatText = *text;
    return true;
}

void CChatSender::SendPublicChat() {
    std::string text;
    if (!TakeChatLine(&text))
        return;
    // The guard sees the bare text, without name or tag, and does not hold the line back: it is
    // sent even when a ban packet went out first.
    SpamGuard(text);
    const std::string line = FormatLine(text);
    g_windowMgr.ClearLastChatInput();
    SendTextPacket(0x00F3, line, false);
}

void CChatSender::SpamGuard(const std::string& text) {
    const uint32_t now = plat::TimeMs();
    // The text with its end doubled or dropped also counts as the same line.
    std::string variants[4];
    // For "abcdefgh" the variants are "abcdefghgh", "abcdefghh", "abcdefg" and "abcdef". Variants
    // that are not built stay empty and are skipped in the comparison below.
    if (text.size() > 6) {
        const size_t n = text.size();
        if (n + 2 < kChatBuffer)
            variants[0] = text + text.substr(n - 2);
        if (n + 1 < kChatBuffer)
            variants[1] = text + text.substr(n - 1);
        variants[2] = text.substr(0, n - 1);
        variants[3] = text.substr(0, n - 2);
    }
    // Once the index stands at 10 it stays there: the entries move down one slot and the new line
    // goes into slot 10, so both arrays need eleven entries.
    if (m_recentChatIndex == 10)
        for (int i = 0; i < 10; ++i) {
            m_recentChats[i] = m_recentChats[i + 1];
            m_recentChatTimes[i] = m_recentChatTimes[i + 1];
        }
    m_recentChats[m_recentChatIndex] = text;
    m_recentChatTimes[m_recentChatIndex] = now;
    m_recentChatIndex = std::min(m_recentChatIndex + 1, 10);

    int repeats = 0;
    // The index has already moved past the new line, so m reaches 10 only when ten lines or more
    // were recorded. The checks on the pace of the whole history therefore run last, after the
    // older entries were compared.
    for (int m = 0; m <= m_recentChatIndex; ++m) {
        const uint32_t sinceFirst = now - m_recentChatTimes[0];
        if (m == 10) {
            if (sinceFirst < 10000 && now != m_recentChatTimes[0]) {
                SendSelfChatBan();
                m_spamStage = 0;
                return;
            }
            // Reached only when the ten-second test failed, so it covers the slower pace up to 30
            // seconds, and then only if the first ten entries all have at least 20 bytes.
            if (sinceFirst < 30000 && now != m_recentChatTimes[0]) {
                const bool allLong = std::all_of(std::begin(m_recentChats), std::begin(m_recentChats) + 10,
                                                 [](const std::string& s) { return s.size() >= 20; });
                if (allLong) {
                    ChatLine("TOO FAST CHATTING!", kTooFastColour);
                    SendSelfChatBan();
                    m_spamStage = 0;
                }
            }
            const int job = g_jobState.GetDisplayJob();
            if (CGameStateJobs::IsAnySuperNoviceJob(job) && m_recentChats[9] == GetMsgString(793) &&
                m_recentChats[7] == GetMsgString(790) && m_host.GetPlayerActionState() != 3) {
                const bool first = CGameStateJobs::IsSuperNoviceJob(job);
                const bool expanded = CGameStateJobs::IsExpandedSuperNoviceJob(job);
                // Each super novice set is held against its own level cap; at the cap the player
                // gets a chat line instead of the packet.
                if ((first && g_playerState.m_baseLevel >= SuperNoviceMaxBaseLevel(false)) ||
                    (expanded && g_playerState.m_baseLevel >= SuperNoviceMaxBaseLevel(true))) {
                    ChatLine(GetMsgString(2015), kRed);
                } else {
                    std::vector<uint8_t> p;
                    Put16(p, 0x01ED);
                    Send(p);
                }
            }
        }
        if (text.size() <= 6)
            continue;
        const std::string& kept = m_recentChats[m];
        const bool same =
            kept == text || std::any_of(std::begin(variants), std::end(variants),
                                        [&](const std::string& v) { return !v.empty() && v == kept; });
        // The new line is in the history too and counts as a match, so the lines A, B, A, B, A
        // within 30 seconds reach three on the last A. The test against slot 0 keeps the very
        // first line from counting itself.
        if (same && now - m_recentChatTimes[m] < 30000 && now != m_recentChatTimes[0] && ++repeats == 3) {
            Escalate(now);
            return;
        }
    }
}

// Bans on the third escalation within 90 seconds, using a sliding window of three times.
// Escalations at 0, 50 and 100 seconds span 100 and only raise the stage to 3; one at 130 then
// drops the oldest, leaving 50, 100 and 130, which span 80 and cause the ban.
void CChatSender::Escalate(uint32_t now) {
    if (m_spamStage == 3) {
        m_spamTimes[0] = m_spamTimes[1];
        m_spamTimes[1] = m_spamTimes[2];
        m_spamStage = 2;
    }
    m_spamTimes[m_spamStage] = now;
    if (m_spamStage >= 2 && m_spamTimes[2] - m_spamTimes[0] < 90000) {
        SendSelfChatBan();
        m_spamStage = 0;
    } else if (m_spamStage < 3) {
        ++m_spamStage;
    }
}

// The line must be formatted before the input is cleared, and the history in SpamGuard is not
// touched, so these channels have only the repeat limit.
void CChatSender::SendPreparedLine(uint16_t packetId, bool terminated) {
    std::string text;
    if (!TakeChatLine(&text))
        return;
    const std::string line = FormatLine(text);
    g_windowMgr.ClearLastChatInput();
    SendTextPacket(packetId, line, terminated);
}

void CChatSender::SendPartyChat() { SendPreparedLine(0x0108, false); }

void CChatSender::SendGuildChat() {
    if (m_host.GetPlayerGuildId() != 0)
        SendPreparedLine(0x017E, false);
}

void CChatSender::SendBattleChat() { SendPreparedLine(0x02DB, true); }

void CChatSender::SendClanChat() {
    if (!m_host.IsClanMember())
        return;
    std::string text;
    if (!TakeInput(kChatBuffer, &text))
        return;
    if (text == m_lastChatText) {
        if (CheckChatRepeat(++m_chatRepeatCount))
            return;
    } else {
        m_chatRepeatCount = 0;
    }
    m_lastChatText = text;
    const std::string line = FormatLine(text);
    g_windowMgr.ClearLastChatInput();
    // The limit applies to the finished line with name and tag. A line of 221 bytes or more is
    // dropped, although the input is already cleared and the text remembered.
    if (line.size() < 221)
        SendTextPacket(0x098D, line, true);
}

void CChatSender::SendNotice(intptr_t form) {
    // A copy is needed because the stored input is cleared on the next line, even when the form
    // turns out to be out of range.
    const std::string input = g_windowMgr.GetLastChatInput();
    g_windowMgr.ClearLastChatInput();
    if (form < 0 || form > 5 || input.empty())
        return;
    std::string text;
    if (form <= 1)
        text = g_characterState.GetCharName() + ": " + input;
    else if (form >= 4)
        text = "blue" + input;
    else
        text = input;
    // The length field holds the whole packet.
    text = Bounded(text, 0xFFFF - 4);
    // The form's parity picks the packet and its range picks the prefix: form 4 sends "blue" and
    // the text as 0x0099, form 5 the same text as 0x019C.
    SendTextPacket(form % 2 == 0 ? 0x0099 : 0x019C, text, true);
}

void CChatSender::SendWhisper(const char* target) {
    // A longer name would be cut to another character's name.
    if (!target || std::strlen(target) >= kNameField)
        return;
    std::string text;
    if (!TakeInput(kWhisperBuffer, &text))
        return;
    // While earlier whispers still await their result the counter stands still, so a text sent
    // again in that time does not count as a repeat.
    if (g_chatState.m_whispersAwaitingResult == 0)
        m_chatRepeatCount = text == m_lastChatText ? m_chatRepeatCount + 1 : 0;
    if (!g_windowState.m_autoMessageOn && CheckChatRepeat(m_chatRepeatCount))
        return;
    m_lastChatText = text;
    m_lastWhisperName = target;
    // A whisper to oneself is dropped here, after its name and text have been remembered.
    if (m_lastWhisperName == g_characterState.GetCharName()) {
        g_windowMgr.ClearLastChatInput();
        return;
    }
    const std::string tag = CharsetTag();
    m_lastWhisperText = tag.empty() ? text : tag + Bounded(text, 220);
    g_windowMgr.ClearLastChatInput();
    if (m_lastWhisperText.size() >= 221)
        return;
    modereplay::RecordWhisperTarget(*CReplayMgr::GetInstance(), m_lastWhisperName, m_lastWhisperText);
    std::vector<uint8_t> p;
    Put16(p, 0x0096);
    // The 28 bytes are id, length and the 24-byte name field, and the 1 is the closing zero:
    // "hello" gives 34. The resize below pads the name with zeros up to that offset.
    Put16(p, static_cast<uint32_t>(28 + m_lastWhisperText.size() + 1));
    p.insert(p.end(), m_lastWhisperName.begin(), m_lastWhisperName.end());
    p.resize(4 + kNameField, 0);
    p.insert(p.end(), m_lastWhisperText.begin(), m_lastWhisperText.end());
    p.push_back(0);
    Send(p);
}

// Accepts emotions 0 to 92, one at a time and more than 2500 ms apart. The pending flag is set
// here but not cleared, so further requests are refused until it is reset.
void CChatSender::RequestEmotion(intptr_t emotion) {
    const uint32_t now = plat::TimeMs();
    if (emotion < 0 || emotion >= 93 || m_isEmotionPending || now - m_lastEmotionTime <= 2500)
        return;
    m_lastEmotionTime = now;
    m_isEmotionPending = 1;
    std::vector<uint8_t> p;
    Put16(p, 0x00BF);
    p.push_back(static_cast<uint8_t>(emotion));
    Send(p);
}

// The packet is always 102 bytes with no length field: the id, at most 99 bytes of text, and zeros
// to the end, so at least one zero closes the text.
void CChatSender::SendTextCommand(const char* text) {
    if (!text)
        return;
    std::vector<uint8_t> p;
    Put16(p, 0x09CE);
    const std::string cut = Bounded(text, 100);
    p.insert(p.end(), cut.begin(), cut.end());
    p.resize(102, 0);
    Send(p);
}

void CChatSender::SendEmptyChatHeader() {
    std::vector<uint8_t> p = {0xF3, 0x00, 0x02, 0x00};
    Send(p);
}

void CChatSender::SendShoutLine(intptr_t lineSet) {
    if (lineSet != 0 && lineSet != 1)
        return;
    std::string name = lineSet == 0 ? "DC_scream.txt" : "BA_frostjoke.txt";
    const int lines = lineSet == 0 ? 114 : 117;
    if (g_serviceType == 10)
        name = "english\\" + name;
    CFile file;
    if (!file.Open(name.c_str(), CFile::MODE_READ))
        return;
    // The pick starts at 1 and the loop counts carriage returns, so the chosen text is what
    // follows that many of them; the file's first line is never picked. A file with too few lines
    // leaves the text empty, and the name is still sent.
    const int wanted = plat::Random() % lines + 1;
    const unsigned char* bytes = file.GetBuf();
    std::string line;
    int counter = 0;
    for (uint32_t i = 0; i < file.GetLength() && counter <= wanted; ++i) {
        const unsigned char c = bytes[i];
        if (c == 13) {
            ++counter;
            continue;
        }
        if (counter == wanted && c != 10 && c != 9)
            line.push_back(static_cast<char>(c));
    }
    // Longer lines are cut to whole characters.
    line = Bounded(line, 256);
    MirrorLetters(line.data());
    const std::string text = Bounded(g_characterState.GetCharName() + " : " + line, kLineBuffer);
    g_windowMgr.ClearLastChatInput();
    SendTextPacket(0x00F3, text, true);
}
