// Whispers in and the answers to the player's whispers, the whisper and chat blocking answers,
// chat-room join answers, the restart and quit answers, the payment-plan notice and the number of
// players online.
#include "mode/game/packets/WhisperPackets.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "app/WinMain.h"
#include "base/MsgFormat.h"
#include "data/tables/ClanInfoMgr.h"
#include "data/tables/MsgString.h"
#include "mode/LoginHelpers.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/chat/ChatLog.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/chat/ModeChat.h"
#include "mode/game/packets/NoticeBalloons.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "navi/NavigationMgr.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateLogin.h"
#include "state/GameStateParty.h"
#include "state/GameStateWindows.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kWhisperColour = 0xFFFF;
constexpr uint32_t kNoticeColour = 0xFFFF;
// The player's own whispers, refusals and ordinary incoming whispers go to this channel. An
// incoming whisper with the special flag goes to kChannelSpecial.
constexpr int kChannelWhisper = 2;
constexpr int kChannelSpecial = 22;

/// " (code)" or " [code]" after a name, nothing for id 0.
std::string CodeSuffix(uint32_t id, char open, char close) {
    // OnWhisper passes id 0 because its packet form has no id, and the name then stands without a
    // code or empty brackets.
    if (id == 0)
        return std::string();
    return std::string(" ") + open + CGameStateHelpers::FormatIdCode(id) + close;
}

// Uses the second notice balloon, not the one the cash-sale notices take. The text and colours are
// set before the balloons are placed.
void FillSpecialBalloon(CGameMode& mode, const std::string& text) {
    UITransBalloonText* balloon = TakeNoticeBalloon2(mode);
    balloon->SetWrappedText(BalloonText(text), 72);
    balloon->m_textColor = 0xFFFF;
    balloon->m_shadowColor = 0;
    PlaceNoticeBalloons(mode);
}

// Answers a whisper with the player's away message, if that is switched on. The reply starts with
// message 941, and a whisper that itself starts so is not answered. Without that check two players
// who are both away would keep answering each other.
void AutoReply(CGameMode& mode, const std::string& name, const std::string& text) {
    if (!g_windowState.m_autoMessageOn)
        return;
    const std::string prefix = FormatPacketMsg(941, {});
    // At most 23 bytes of the prefix are compared. A prefix of zero length would match every text,
    // and no reply would go out.
    const size_t n = std::min<size_t>(prefix.size(), 23);
    if (text.compare(0, n, prefix, 0, n) == 0)
        return;
    // The mode message carries just the receiver's name, so the reply's text must be set as the
    // last chat input before it is sent.
    g_windowMgr.SetLastChatInput(prefix + g_loginState.m_account.awayMessage);
    mode.SendMsg(modemsg::kWhisper, reinterpret_cast<intptr_t>(name.c_str()), 0, 0);
}

CChatSender* Sender(CGameMode& mode) { return &mode.Chat().sender; }

// Layout of the newer form: sender id at 4, name at 8, the special flag as one byte at 32 and the
// text from 33. The name's field is 24 bytes wide, of which 23 are read.
void OnWhisper2(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowWhisper(mode, p.U32(4), p.Text(8, 23), p.Text(33, length), p.U8(32) != 0);
}

// The older form has no sender id, so 0 is passed. Its name is at 4, its special flag is four
// bytes wide at 28, and the text starts at 32.
void OnWhisper(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowWhisper(mode, 0, p.Text(4, 23), p.Text(32, length), p.U32(28) != 0);
}

/// A line the silent-whisper counter may swallow: the answers to the greetings sent to friends.
bool TakeSilentWhisper() {
    // Calling this spends one count when it returns true, so it must be asked only about a line
    // that may really be swallowed.
    if (g_chatState.m_whispersAwaitingResult <= 0)
        return false;
    --g_chatState.m_whispersAwaitingResult;
    return true;
}

/// The refusals of a whisper, by result: the message after the name, whether the silent counter
/// may swallow it, whether it is logged.
struct WhisperRefusal {
    int result;
    int msgId;
    bool silentable;
    bool logged;
};
// Just result 1 can be swallowed by the silent counter. A result without a row gets message 148 as
// well, but is logged and always shown.
constexpr WhisperRefusal kWhisperRefusals[] = {
    {1, 148, true, false},
    {2, 149, false, false},
    {3, 150, false, false},
};

// The packet holds a result and an id, but neither the receiver nor the text. Both come from the
// last whisper kept by the chat sender, so the answer is shown as one to the most recent whisper.
void OnWhisperResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t result = p.U8(2);
    const uint32_t id = p.U32(3);
    const CChatSender* s = Sender(mode);
    const std::string& name = s->m_lastWhisperName;
    if (result == 0) {
        const std::string own = BoundPacketText(g_characterState.GetCharName() + " : " + s->m_lastWhisperText);
        // When the whisper window takes the line, it goes to neither the chat nor the log.
        if (g_windowMgr.OnWhisperReceived(name.c_str(), own.c_str(), 0x7800, id))
            return;
        // Friends and guild members get the square-bracket form of the line, other receivers the
        // round one.
        const bool known = g_partyState.IsFriendNameExact(name) || g_partyState.IsGuildMemberName(name);
        const std::string code = CGameStateHelpers::FormatIdCode(id);
        const std::string line = known ? "[ To " + name + " (" + code + ") ] : " + s->m_lastWhisperText
                                       : "( To " + name + " (" + code + ") : " + s->m_lastWhisperText;
        const std::string bounded = BoundPacketText(line);
        // The silent counter holds back the chat line only. The text still goes into the log
        // below.
        if (!TakeSilentWhisper())
            SendPacketChatLine(bounded, kWhisperColour,
                               {.channel = kChannelWhisper, .openChat = true, .extra = name.c_str()});
        AppendChatLog(bounded.c_str());
        return;
    }
    const auto* refusal =
        std::find_if(std::begin(kWhisperRefusals), std::end(kWhisperRefusals),
                     [&](const WhisperRefusal& r) { return r.result == static_cast<int>(result); });
    const bool known = refusal != std::end(kWhisperRefusals);
    const WhisperRefusal r = known ? *refusal : WhisperRefusal{static_cast<int>(result), 148, false, true};
    const std::string line = BoundPacketText("(" + name + ")" + FormatPacketMsg(r.msgId, {}));
    // The order of this test matters: the counter is read only for a refusal that may be silent.
    // Asked the other way round, a result 2 would use up a count meant for a greeting.
    if (r.silentable && TakeSilentWhisper())
        return;
    ShowPacketChatLine(line, kWhisperColour, kChannelWhisper);
    if (r.logged)
        AppendChatLog(line.c_str());
}

// The server chooses the colour at byte 4, and the text runs from byte 8.
void OnColoredText(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowPacketChatLine(p.Text(8, length), p.U32(4));
}

/// The blocking answers: by packet, kind and result the message that follows the name (or
/// stands alone).
struct BlockAnswer {
    uint16_t id;
    uint8_t kind, result;
    int msgId;
};
// The packet id is part of the key because the three packets reuse the same kinds and results:
// kind 0 with result 1 is message 194, 3428 or 3390. A combination without a row, such as 0x00d1
// with kind 0 and result 0, shows nothing.
constexpr BlockAnswer kBlockAnswers[] = {
    {0x00d1, 0, 1, 194},  {0x00d1, 0, 2, 195},  {0x00d1, 1, 0, 196},  {0x00d1, 1, 1, 197},
    {0x00d1, 1, 2, 198},  {0x00d2, 0, 0, 3427}, {0x00d2, 0, 1, 3428}, {0x00d2, 1, 0, 3429},
    {0x00d2, 1, 1, 3430}, {0x0ae1, 0, 0, 3389}, {0x0ae1, 0, 1, 3390}, {0x0ae1, 0, 2, 3391},
    {0x0ae1, 1, 0, 3392}, {0x0ae1, 1, 1, 3393}, {0x0ae1, 1, 2, 3394},
};

// The pending request is cleared before the table is searched, so an answer without a message ends
// it too.
void ShowBlockAnswer(CGameMode& mode, uint16_t id, uint32_t kind, uint32_t result, const std::string& name) {
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    mode.m_whisperBlockRequested = 0;
    for (const BlockAnswer& a : kBlockAnswers)
        if (a.id == id && a.kind == kind && a.result == result)
            ShowPacketChatLine(name + FormatPacketMsg(a.msgId, {}), 0x00FFFF);
}

// The answer doesn't repeat whom it is about, so the name comes from the one kept in the mode.
void OnWhisperIgnoreResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowBlockAnswer(mode, 0x00d1, p.U8(2), p.U8(3), mode.m_whisperBlockName);
}

// This answer concerns whispers as a whole, so no name is put before the message.
void OnWhisperIgnoreAllResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowBlockAnswer(mode, 0x00d2, p.U8(2), p.U8(3), std::string());
}

// Unlike the two answers above, this packet brings the name itself, 24 bytes from byte 2, with the
// kind and result after it at 26 and 27.
void OnChatBlockResult(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowBlockAnswer(mode, 0x0ae1, p.U8(26), p.U8(27), p.Text(2, 24));
}

void OnWhisperIgnoreList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The length is tested first because the subtraction is unsigned and would wrap for a shorter
    // packet. A length of 52 gives two names, at 4 and 28, and a cut-off name at the end is not
    // counted.
    const size_t n = length > 4 ? (length - 4u) / 24u : 0;
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    ShowPacketChatMsg(n == 0 ? 3395 : 3396, {}, 0xFFFF00);
    for (size_t i = 0; i < n; ++i)
        ShowPacketChatLine(p.Text(4 + i * 24, 24), 0xFFFF00);
}

// The pending flag is dropped whatever the reason. A reason missing from the table, such as 3,
// prints no line.
void OnChatRoomJoinFailed(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    mode.m_isChatRoomReqPending = 0;
    static constexpr std::pair<uint32_t, int> kReasons[] = {{0, 67},  {1, 7},   {2, 68}, {4, 55},
                                                            {5, 432}, {6, 433}, {7, 434}};
    for (const auto& [reason, msgId] : kReasons)
        if (reason == p.U8(2))
            ShowPacketChatMsg(msgId, {}, 0x0000FF, 0, true);
}

void OnChatRoomRole(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The window receives a pointer into this string, which is valid only until the handler
    // returns, so the string must outlive the SendMsg call.
    const std::string name = p.Text(6, 24);
    if (UIWindow* room = g_windowMgr.MakeWindow(kWndChatRoom))
        room->SendMsg(nullptr, 46, reinterpret_cast<intptr_t>(name.c_str()), static_cast<intptr_t>(p.U32(2)),
                      0, 0);
}

// The route, the search and the clan data are reset even when the server refuses. Only answer 1
// goes on to leave the game for the login mode.
void OnRestartAnswer(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    g_navigationMgr.ResetRoute(true);
    g_navigationMgr.ClearSearch();
    if (g_clanInfoMgr)
        g_clanInfoMgr->Reset();
    if (p.U8(2) != 1)
        return;
    // The skill levels are saved before the connection and the game mode are given up. The login
    // start state is set ahead of the switch, so it is in place when the login mode begins.
    g_windowMgr.SaveSkillUseLevels();
    CVelConnection::GetInstance().Disconnect();
    g_loginStartState = 5;
    g_modeMgr.Switch(0, "login.rsw");
}

// Answer 0 saves, disconnects and then tells the mode to quit, in that order. Answer 1 shows
// message 502 and play goes on. Other values are ignored.
void OnQuitAnswer(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t answer = p.U16(2);
    if (answer == 0) {
        g_windowMgr.SaveSkillUseLevels();
        CVelConnection::GetInstance().Disconnect();
        mode.SendMsg(modemsg::kQuit, 0, 0, 0);
    } else if (answer == 1) {
        ShowPacketChatMsg(502, {}, 0x0000FF);
    }
}

void OnBillingNotice(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The clock and the service type are handed in as arguments, so BillingNoticeText reads
    // neither of them itself.
    ShowPacketChatLine(BillingNoticeText(p.U32(2), p.U32(6), p.U32(10), g_serviceType, plat::WallClock()),
                       0xFFFFFF);
}

void OnUserCount(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // On service type 3, accounts that aren't admins see a text chosen from the count by
    // GetUserCountText. Otherwise message 178 is filled with the number itself.
    const auto count = static_cast<int>(p.U32(2));
    const std::string line = g_serviceType == 3 && !IsAdminAid(g_identityState.m_accountId)
                                 ? std::string(GetUserCountText(count))
                                 : FormatPacketMsg(178, {count});
    ShowPacketChatLine(line, 0x00FFFF, 0, true);
}

} // namespace

// Both whisper packets end here. A whisper goes either to its own window or to the chat, and an
// away reply may follow in both cases. The id is 0 when the packet had none.
void ShowWhisper(CGameMode& mode, uint32_t id, const std::string& name, std::string_view received,
                 bool special) {
    // Special whispers pass the block list. A blocked one is dropped before anything else, so it
    // leaves no line, no log entry and no away reply.
    if (!special && g_whisperBlockMgr && g_whisperBlockMgr->IsBlocked(name))
        return;
    const std::string text = BoundPacketText(received);
    // The text is bounded once alone and again with the name in front, since the name makes the
    // line longer.
    const std::string windowLine = BoundPacketText(name + " : " + text);
    // Once a whisper window has taken the line, the chat line, the list of whisper names and the
    // log are skipped. The away reply and the balloon for a special whisper still happen.
    if (g_windowMgr.OnWhisperReceived(name.c_str(), windowLine.c_str(), 0x222222, id)) {
        AutoReply(mode, name, text);
        if (special)
            FillSpecialBalloon(mode, "[ " + name + " ] : " + text);
        return;
    }
    std::string line;
    // The first match decides the form. A friend's special whisper is therefore labelled "Friend",
    // but further down it still gets the special channel and the balloon.
    if (g_partyState.IsFriendNameExact(name)) {
        line = "[ Friend " + name + CodeSuffix(id, '(', ')') + " ] : " + text;
    } else if (special) {
        line = "[ " + name + CodeSuffix(id, '(', ')') + " ] : " + text;
    } else if (g_partyState.IsGuildMemberName(name)) {
        line = "[ Member " + name + CodeSuffix(id, '(', ')') + " ] : " + text;
    } else {
        // Reached only by senders who are neither friends nor guild members and whose whisper
        // isn't special. If the name resembles a friend's, warning 917 comes before the whisper;
        // failing that, 919 is for one resembling a guild member's.
        const int warning = g_partyState.LooksLikeFriendName(name)        ? 917
                            : g_partyState.LooksLikeGuildMemberName(name) ? 919
                                                                         : 0;
        if (warning)
            SendPacketChatLine(FormatPacketMsg(warning, {}), kNoticeColour, {.detached = true});
        line = "( From " + name + CodeSuffix(id, '[', ']') + " ) : " + text;
    }
    line = BoundPacketText(line);
    // A whisper that carries the player's own name adds no line to the chat, the name list or the
    // log.
    if (name != g_characterState.GetCharName()) {
        SendPacketChatLine(line, kWhisperColour,
                           {.channel = special ? kChannelSpecial : kChannelWhisper,
                            .openChat = true,
                            .extra = name.c_str()});
        g_windowMgr.AddWhisperName(name.c_str());
        if (special)
            FillSpecialBalloon(mode, line);
        AppendChatLog(line.c_str());
    }
    AutoReply(mode, name, text);
}

// Picks the notice in three steps: service type 3 has its own two plans, plans outside 0x8000 to
// 0x80FF are plain numbers, and those inside the range are read as flags in the low byte. An empty
// result means there is nothing to say about the plan.
std::string BillingNoticeText(uint32_t plan, uint32_t endTime, uint32_t remaining, int serviceType,
                              int64_t now) {
    using plat::codepage::K;
    // The remaining seconds are signed: a negative count shows no time at all.
    const auto s = static_cast<int64_t>(static_cast<int32_t>(remaining));
    // The remaining time is split for display: 7384 seconds give 2 hours, 3 minutes and 4 seconds.
    const MsgArg hours{static_cast<long long>(s / 3600)}, minutes{static_cast<long long>(s / 60 % 60)},
        seconds{static_cast<long long>(s % 60)};
    const plat::DateTime end = plat::LocalTimeOf(static_cast<std::time_t>(endTime));
    const MsgArg year{static_cast<int>(end.year)}, month{static_cast<int>(end.month)},
        day{static_cast<int>(end.day)};
    // True while the end time is still ahead. Together with the sign of the remaining seconds it
    // selects the wording below.
    const bool running = now < static_cast<int64_t>(endTime);
    if (serviceType == 3) {
        // Here endTime is turned into a number of days, with a started day counted as one: 86399
        // gives 1 and 86400 gives 2.
        if (plan == 1)
            return FormatPacketMsg(1124, {static_cast<long long>(endTime / 86400u + 1)});
        if (plan == 2)
            return FormatPacketMsg(1125, {hours, minutes, seconds});
        return std::string();
    }
    if (plan < 0x8000 || plan > 0x80FF) {
        switch (plan) {
        // The two values tell four plans apart. An end time ahead with seconds left is the mixed
        // plan, an end time alone the flat rate, seconds alone the metered plan, and neither the
        // free one. Negative seconds give no notice.
        case 100:
            if (s < 0)
                return std::string();
            if (running && s > 0)
                return FormatMsgText(
                    K("귀하는 혼합요금제 사용자 입니다. (종료일시 : %04d/%02d/%02d , 남은시간 : "
                      "%d 시간 %d 분 %d 초)"),
                    {year, month, day, hours, minutes, seconds});
            if (running)
                return FormatMsgText(
                    K("귀하는 정액요금제 사용자 입니다. (종료일시 : %04d 년 %02d 월 %02d 일 %02d "
                      "시 %02d 분 %02d 초)"),
                    {year, month, day, static_cast<int>(end.hour), static_cast<int>(end.minute),
                     static_cast<int>(end.second)});
            if (s > 0)
                return FormatMsgText(K("귀하는 정량요금제 사용자 입니다. (남은시간 : %d 시간 %d 분 %d 초)"),
                                     {hours, minutes, seconds});
            return K("귀하는 무료요금제 사용자 입니다.");
        case 1000:
            return K("PC방의 요금제 정보는 요청할 수 없습니다.");
        case 10000:
            return K("귀하는 테스트 서버의 2시간 무료 요금제 사용자 입니다.");
        default:
            return K("과금정보 요청에 실패 했습니다.");
        }
    }
    std::string text;
    static const std::pair<uint32_t, const char*> kCafes[] = {
        {0x20, "(PC방-실버) "}, {0x40, "(PC방-골드) "}, {0x80, "(PC방-스페셜) "}};
    // The flags are tested one by one, so several labels can be joined. Plan 0x8023 has 0x20 for
    // the silver label, 0x01 for the premium text and 0x02 for " + Exp UP".
    for (const auto& [bit, label] : kCafes)
        if (plan & bit)
            text += K(label);
    // Without the premium flag the notice ends with the café labels, and it is empty if there were
    // none.
    if (!(plan & 0x01))
        return text;
    text += K("프리미엄 정액 요금제");
    // The advanced package ends the notice at once, so the single extras and the times are not
    // added to it.
    if (plan & 0x10)
        return text + " + Advanced Package";
    static const std::pair<uint32_t, const char*> kExtras[] = {
        {0x02, " + Exp UP"}, {0x04, " + Item UP"}, {0x08, " + Death Down"}};
    for (const auto& [bit, label] : kExtras)
        if (plan & bit)
            text += label;
    // The tail depends on what is still valid: end date and remaining time, the date alone when
    // exactly 0 seconds are left, or the remaining time alone once the end has passed. If none
    // fits, the plan's name stands by itself.
    if (running && s > 0)
        return text + FormatMsgText(K(" (종료일시 : %04d/%02d/%02d , 남은시간 : %d 시간 %d 분 %d 초)"),
                                    {year, month, day, hours, minutes, seconds});
    if (running && s == 0)
        return text + FormatMsgText(K(" (종료일시 : %04d/%02d/%02d )"), {year, month, day});
    if (s > 0)
        return text + FormatMsgText(K(" (남은시간 : %d 시간 %d 분 %d 초)"), {hours, minutes, seconds});
    return text;
}

// The ids of the three blocking answers are also written into their handlers and into
// kBlockAnswers. Changing one here alone would leave that table searched under the old id.
void RegisterWhisperPacketHandlers(ZonePacketTable& table) {
    table.Set(0x09de, OnWhisper2);
    table.Set(0x0097, OnWhisper);
    table.Set(0x09df, OnWhisperResult);
    table.Set(0x0adb, OnColoredText);
    table.Set(0x00d1, OnWhisperIgnoreResult);
    table.Set(0x00d2, OnWhisperIgnoreAllResult);
    table.Set(0x0ae1, OnChatBlockResult);
    table.Set(0x00d4, OnWhisperIgnoreList);
    table.Set(0x00da, OnChatRoomJoinFailed);
    table.Set(0x00e1, OnChatRoomRole);
    table.Set(0x00b3, OnRestartAnswer);
    table.Set(0x018b, OnQuitAnswer);
    table.Set(0x01c1, OnBillingNotice);
    table.Set(0x00c2, OnUserCount);
}
