// Chat from other actors, the party and the player's own echo, chat-room membership and notices
// made of message strings reach the chat window and the speech balloons.
#include "actor/GameActor.h"
#include "app/ClientInfo.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/SkillQuery.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/ChatLog.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/packets/NoticeBalloons.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/text/Codepage.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateParty.h"
#include "state/GameStateWindows.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>

namespace {

/// The most bytes of chat text a public, party or own line carries.
constexpr size_t kChatTextBytes = 361;
// Chat lines carry a channel number. Public and own talk go out on this one, party talk on
// kChannelParty, and the skill notice passes a plain 10.
constexpr int kChannelChat = 1;
constexpr int kChannelParty = 3;

// Either switch is enough. Handlers ask this for the chat window alone: speech balloons are shown
// regardless of it, and so is a line an open chat room takes.
bool TalkHidden() { return g_cmdSwitches.hideTalkMsg || g_cmdSwitches.hideTalkMsg2; }

// A null actor is accepted, so a lookup can be passed in untested. The actor gets a pointer into
// text that is good only during the message.
void Say(CGameActor* actor, const std::string& text, intptr_t colour = 0) {
    if (actor)
        actor->SendMsg(nullptr, 7, reinterpret_cast<intptr_t>(text.c_str()), colour, 0, 0);
}

/// The chat text of a packet whose text runs from `at` to its end: empty when it is empty or
/// longer than a chat line carries.
std::string ChatText(const PacketView& p, size_t at) {
    // The comparison keeps the subtraction from wrapping when the packet ends before the text. A
    // text of 361 bytes passes; one of 362 comes back empty, and the callers then drop the line
    // instead of cutting it.
    const size_t n = p.Size() > at ? p.Size() - at : 0;
    if (n < 1 || n > kChatTextBytes)
        return std::string();
    return BoundPacketText(std::string_view(reinterpret_cast<const char*>(p.Data() + at), n), kChatTextBytes);
}

void Log(const std::string& text) { AppendChatLog(text.c_str()); }

/// A public chat line to the open chat room instead of the chat window.
bool ToChatRoom(const std::string& text, uint32_t colour) {
    // The open window alone decides. True means the line has already been delivered, so callers
    // must not show it in the chat window too.
    if (!g_windowMgr.GetWindow(kWndChatRoom))
        return false;
    g_windowMgr.SendMsg(5, reinterpret_cast<intptr_t>(text.c_str()), static_cast<intptr_t>(colour), 0, 0);
    return true;
}

// Colours here keep red in the low byte, as the 0xFF of the red notices shows, so the default
// 0xFFFF is full red and full green: yellow. Service types 5 and 10 have a colour of their own.
uint32_t YellowColour() {
    switch (g_serviceType) {
    case 5:
        return 0xFFFF00;
    case 10:
        return 0x1D8DFF;
    default:
        return 0xFFFF;
    }
}

void OnActorChat(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(4);
    // Tested before anything else, so an ignored actor leaves no line, no balloon and no log
    // entry.
    if (g_chatState.IsIgnoredActorId(id))
        return;
    std::string text = ChatText(p, 8);
    if (text.empty())
        return;
    // The actor is looked up before the line is shown because the word filter depends on its
    // exemption; the same pointer serves the balloon later.
    CGameActor* actor = ActorOrPlayer(mode, id);
    if (actor && !actor->m_isWordFilterExempt)
        text = FilterBannedWords(text);
    if (!ToChatRoom(text, 0x222222)) {
        // Ids that IsYellowAid accepts are shown even while talk is hidden, in their own colour.
        // For the others the switches hide the chat window line but not the balloon.
        const bool yellow = IsYellowAid(id);
        if (yellow || !TalkHidden())
            SendPacketChatLine(text, yellow ? YellowColour() : 0xFFFFFF,
                               {.channel = kChannelChat, .maxBytes = kChatTextBytes});
        Say(actor, text);
    }
    // The log is written on every path that gets this far: room, chat window or hidden talk.
    Log(text);
}

void OnPartyChat(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(4);
    std::string text = ChatText(p, 8);
    if (text.empty())
        return;
    // Unlike public chat, party chat is filtered whoever speaks. It also goes past an open chat
    // room and the hide switches straight to the chat window.
    text = FilterBannedWords(text);
    const bool own = id == g_identityState.m_accountId;
    // The player's own party line has its own colour and passes openChat as false; a line from
    // another member passes true.
    SendPacketChatLine(text, own ? 0xC8FF : 0xC8C8FF,
                       {.channel = kChannelParty, .openChat = !own, .maxBytes = kChatTextBytes});
    Say(ActorOrPlayer(mode, id), text);
    Log(text);
}

void OnOwnChat(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // This packet names no sender, so the text starts at 4 where the other chat packets have the
    // id. The balloon goes to the player's account id instead.
    std::string text = ChatText(p, 4);
    if (text.empty())
        return;
    text = FilterBannedWords(text);
    // The own line has a darker green in the room, 0x7800, than in the chat window, 0xFF00. A line
    // taken by the room gets no balloon.
    if (!ToChatRoom(text, 0x7800)) {
        SendPacketChatLine(text, 0xFF00, {.channel = kChannelChat, .maxBytes = kChatTextBytes});
        Say(ActorOrPlayer(mode, g_identityState.m_accountId), text);
    }
    Log(text);
}

void OnActorColorChat(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(4);
    if (g_chatState.IsIgnoredActorId(id))
        return;
    const std::string text = p.Text(12, length);
    // The colour comes from the packet and is used for both the line and the balloon. An open chat
    // room does not take this line, and the hide switches do not apply to it.
    ShowPacketChatLine(text, p.U32(8));
    Say(ActorOrPlayer(mode, id), BoundPacketText(text), p.U32(8));
    Log(BoundPacketText(text));
}

void OnPartyRecruitNotice(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The name may be null, and a std::string cannot be built from that; the line then has an
    // empty job.
    const char* job = g_jobState.GetJobName(static_cast<int>(p.U32(26)));
    const std::string line =
        BoundPacketText(FormatServerMsg(1930, {p.Text(2, 24), p.U32(30), std::string(job ? job : "")}));
    // ToChatRoom delivers the line while it answers, so it has to be asked first. An open room
    // thus gets the notice even when talk is hidden.
    if (!ToChatRoom(line, 0x222222) && !TalkHidden())
        ShowPacketChatLine(line, 0xFFFF00, kChannelChat);
    Log(line);
}

/// Messages that a notice shows in red whatever colour it names.
bool IsRedNotice(uint32_t msgId) {
    constexpr uint32_t kRed[] = {1221, 1222, 1879, 1880, 2182};
    return std::find(std::begin(kRed), std::end(kRed), msgId) != std::end(kRed);
}

// Both notice packets end here, and the red list wins over the colour passed in. Message 1221 with
// 0xFFFFFF is shown in 0xFF, while 1223 keeps its 0xFFFFFF.
void ShowMsgNotice(uint32_t msgId, uint32_t colour) {
    SendPacketChatLine(FormatPacketMsg(static_cast<int>(msgId), {}), IsRedNotice(msgId) ? 0xFF : colour,
                       {.openChat = true, .detached = true});
}

void OnMsgNotice(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowMsgNotice(p.U16(2), 0xFFFFFF);
}

void OnMsgColorNotice(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowMsgNotice(p.U16(2), p.U32(4));
}

void OnSkillMsgNotice(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // A null name is shown as empty brackets, so the message itself still appears.
    const char* skill = GetSkillName(static_cast<int>(p.U16(2)));
    ShowPacketChatLine("[" + std::string(skill ? skill : "") + "] " +
                           FormatPacketMsg(static_cast<int>(p.U32(4)), {}),
                       0xFFCDCD, 10);
}

void OnMsgValueNotice(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const auto msgId = static_cast<int>(p.U16(2));
    const uint32_t value = p.U32(4);
    std::string line;
    // For string 3278 the value is an item id and is shown as the item's base name, cut to 500
    // bytes. For any other string it is put in as a plain number.
    if (msgId == 3278) {
        CItemRecord item;
        item.SetItemId(static_cast<int>(value));
        std::string name;
        item.GetBaseName(name);
        line = FormatServerMsg(msgId, {BoundPacketText(name, 500)});
    } else {
        line = FormatServerMsg(msgId, {value});
    }
    // A message that formats to nothing adds no blank line to the chat window.
    if (!line.empty())
        ShowPacketChatLine(line, 0xFFFF);
}

void OnHuntingList(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ShowPacketChatLine("=========== HUNTING LIST =============", 0x9BCD9B);
    // The text starts after 4 bytes. A packet of 4 bytes or fewer gives 0 here and not a wrapped
    // length, and the two ruled lines are still shown.
    const size_t n = std::min<size_t>(length > 4 ? length - 4u : 0, 5000);
    // The list is one line of up to 5000 bytes, not a chat line of the usual bound.
    SendPacketChatLine(p.Text(4, n), 0xCDFFCD, {.maxBytes = 5000});
    ShowPacketChatLine("========================================", 0x9BCD9B);
}

void OnPlayTimeNotice(CGameMode&, const uint8_t* packet, uint16_t length) {
    using plat::codepage::K;
    const PacketView p(packet, length);
    const uint32_t plan = p.U32(2), seconds = p.U32(6);
    // 260 seconds, for example, become 4 minutes and a rest of 20.
    const MsgArg minutes{seconds / 60}, rest{seconds % 60};
    std::string line;
    // Service type 0 chooses its text by plan; type 6 has one text for any plan and shows the
    // minutes alone. An unknown plan or another service type leaves the line empty, and nothing is
    // shown.
    if (g_serviceType == 0) {
        static const std::pair<uint32_t, const char*> kPlans[] = {
            {100, "개인 정액제 시간이 %d분 %d초 남았습니다."},
            {200, "개인 정량제 시간이 %d분 %d초 남았습니다."},
            {300, "PC방 정량제 시간이 %d분 %d초 남았습니다."},
        };
        for (const auto& [kind, pattern] : kPlans)
            if (kind == plan)
                line = FormatMsgText(K(pattern), {minutes, rest});
    } else if (g_serviceType == 6) {
        line = FormatMsgText("Sisa waktu voucher kamu adalah %d menit.", {minutes});
    }
    if (!line.empty())
        ShowPacketChatLine(line, 0xFFFFFF);
}

void OnPremiumNotice(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const std::string text = FormatServerMsg(1271, {p.I32(2), p.U32(6), p.U32(10)});
    UITransBalloonText* balloon = TakeNoticeBalloon(mode);
    balloon->SetWrappedText(text, 72);
    balloon->m_textColor = 0x62B0FF;
    // Placing comes last, when the balloon has its wrapped text and colour.
    PlaceNoticeBalloons(mode);
}

void OnPartyInviteOption(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The byte is stored as it came; any value but 0 counts as refusing and shows string 1325,
    // while 0 shows 1326.
    g_partyState.m_refusePartyInvite = static_cast<uint8_t>(p.U8(2));
    ShowPacketChatMsg(p.U8(2) ? 1325 : 1326, {}, 0x64FFFF);
}

/// The room window takes the mode's room record, not a count: the count goes into the record.
intptr_t RoomWithCount(CGameMode& mode, const PacketView& p) {
    // values[1] is the member count. The change stays in the mode's record, and the pointer
    // returned is to that record, so it outlives the call.
    mode.m_chatRoomInfo.values[1] = p.U16(2);
    return reinterpret_cast<intptr_t>(&mode.m_chatRoomInfo);
}

void OnChatRoomMemberEntered(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const std::string name = p.Text(4, 24);
    if (UIWindow* room = g_windowMgr.GetWindow(kWndChatRoom)) {
        room->SendMsg(nullptr, 34, RoomWithCount(mode, p), 0, 0, 0);
        room->SendMsg(nullptr, 44, reinterpret_cast<intptr_t>(name.c_str()), 1, 0, 0);
    }
    // The line goes through the window manager whether or not a room window was found above.
    const std::string line = FormatPacketMsg(179, {name});
    g_windowMgr.SendMsg(5, reinterpret_cast<intptr_t>(line.c_str()), 0x808000, 0, 0);
}

void OnChatRoomMemberLeft(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const std::string name = p.Text(4, 24);
    // The player's own name means that the player left: both room windows close and no line is
    // shown. The test goes by name because nothing else read here tells who left.
    if (name == g_characterState.GetCharName()) {
        g_windowMgr.DeleteWindow(kWndChatRoom);
        g_windowMgr.DeleteWindow(kWndChatRoomChange);
        return;
    }
    if (UIWindow* room = g_windowMgr.GetWindow(kWndChatRoom)) {
        room->SendMsg(nullptr, 34, RoomWithCount(mode, p), 0, 0, 0);
        room->SendMsg(nullptr, 45, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
    }
    // Kind 0 shows string 180 and kind 1 string 181. Any other kind is silent, but the member has
    // been taken off the room's list by then.
    const uint32_t kind = p.U8(28);
    if (kind > 1)
        return;
    const std::string line = FormatPacketMsg(kind == 0 ? 180 : 181, {name});
    g_windowMgr.SendMsg(5, reinterpret_cast<intptr_t>(line.c_str()), 0x80, 0, 0);
}

void OnActorFont(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    const uint16_t font = p.U16(6);
    // The player's font is kept in the window state, other actors' fonts on the actor. For an
    // actor that is not in the world the font is dropped and not kept for later.
    if (id == g_identityState.m_accountId) {
        g_windowState.m_playerChatFont = static_cast<uint8_t>(font);
        return;
    }
    if (CGameActor* actor = mode.m_world ? mode.m_world->FindActor(static_cast<int>(id)) : nullptr)
        actor->m_chatFont = static_cast<int16_t>(font);
}

void OnActorTalk(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    CGameActor* actor = mode.m_world ? mode.m_world->FindActor(static_cast<int>(id)) : nullptr;
    if (!actor)
        return;
    // One number packs several values by its decimal digits. For 1002312 the last digit is 2, so
    // message 21 carries 100231; the talk is then looked up with 1002, the tens digit 1 and the
    // hundreds digit 3.
    const int32_t c = p.I32(6);
    if (c % 10 == 2)
        actor->SendMsg(nullptr, 21, c / 10, 0, 0, 0);
    const std::string talk = g_companionState.GetMonsterTalk(c / 1000, c / 10 % 10, c / 100 % 10);
    if (talk.empty())
        return;
    // The minus binds before the comparison, so the last argument is true unless the last digit of
    // c is 1.
    const std::string line =
        BoundPacketText(g_companionState.FormatTalkLine(talk, static_cast<int>(id), 1 - c % 10 != 0));
    if (line.empty())
        return;
    // The balloon comes before the test of the switches, which keep the talk out of the chat
    // window only.
    Say(actor, line);
    if (!TalkHidden())
        ShowPacketChatLine(line, 0xFAFAFA);
}

} // namespace

void RegisterChatLinePacketHandlers(ZonePacketTable& table) {
    table.Set(0x008d, OnActorChat);
    table.Set(0x0109, OnPartyChat);
    table.Set(0x008e, OnOwnChat);
    table.Set(0x02c1, OnActorColorChat);
    table.Set(0x07dd, OnPartyRecruitNotice);
    table.Set(0x0291, OnMsgNotice);
    table.Set(0x09cd, OnMsgColorNotice);
    table.Set(0x07e6, OnSkillMsgNotice);
    table.Set(0x07e2, OnMsgValueNotice);
    table.Set(0x027a, OnHuntingList);
    table.Set(0x01c2, OnPlayTimeNotice);
    table.Set(0x027b, OnPremiumNotice);
    table.Set(0x02c9, OnPartyInviteOption);
    table.Set(0x00dc, OnChatRoomMemberEntered);
    table.Set(0x00dd, OnChatRoomMemberLeft);
    table.Set(0x02ef, OnActorFont);
    table.Set(0x01aa, OnActorTalk);
}
