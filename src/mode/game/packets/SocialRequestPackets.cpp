// Other players' requests that the player answers in a question box (a party, a friend, marriage,
// adoption, a star place), the party's options as the leader set them, a friend removed, and the
// manner points given and received.
#include "app/ClientInfo.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateParty.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"

#include <optional>

namespace {

constexpr int kPartyChannel = 11;

/// Makes the question box and fills it with one message.
void Ask(int windowId, int msg, intptr_t a, intptr_t b = 0, intptr_t c = 0) {
    // When the window cannot be made, the request ends here and no answer is sent from this
    // function.
    if (UIWindow* w = g_windowMgr.MakeWindow(windowId))
        w->SendMsg(nullptr, msg, a, b, c, 0);
}

void OnPartyInvite(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The filtered name is stored before the box is asked, because the pointer passed on points
    // into this member; assigning the member again may invalidate that pointer.
    g_partyState.m_partyName = FilterBannedWords(p.Text(6, 24));
    Ask(kWndJoinPartyAccept, 56, static_cast<intptr_t>(p.U32(2)),
        reinterpret_cast<intptr_t>(g_partyState.m_partyName.c_str()));
}

// ---------------------------------------------------------------- the party's options

/// One option's line: "settings - option : value", or with a note in brackets.
void ShowOptionLine(int option, int value, std::optional<int> note = std::nullopt) {
    // The option, value and note are message ids, not raw settings. For example (292, 287, 1535)
    // fills the four-part format with the texts of 291, 292, 287 and 1535.
    const std::string text =
        note ? FormatMsgText("%s - %s : %s(%s)", {FormatPacketMsg(291, {}), FormatPacketMsg(option, {}),
                                                  FormatPacketMsg(value, {}), FormatPacketMsg(*note, {})})
             : FormatMsgText("%s - %s : %s", {FormatPacketMsg(291, {}), FormatPacketMsg(option, {}),
                                              FormatPacketMsg(value, {})});
    ShowPacketChatLine(text, kYellow, kPartyChannel);
}

/// The settings window redrawn and the chat window brought up for the lines that follow.
void PartyOptionsChanged() {
    // The window is only looked up, never made, so a change of options does not open it.
    if (UIWindow* settings = g_windowMgr.GetWindow(kWndPartySetting))
        settings->SendMsg(nullptr, 60, 0, 0, 0, 0);
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
}

void OnPartyOptions(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t exp = p.U32(2), pickup = p.U8(6), share = p.U8(7);
    // Both members are stored before PartyOptionsChanged, so the redraw it asks for comes when the
    // new values are in place.
    g_partyState.m_partyOption = static_cast<int>(exp);
    g_partyState.m_partyOptionFlags = {static_cast<int>(pickup), static_cast<int>(share)};
    PartyOptionsChanged();
    // Option 292 shows 287 for 0 and 288 for 1; 2 shows 287 with note 1535 in brackets. Any other
    // value is stored but gets no line.
    if (exp == 0 || exp == 1)
        ShowOptionLine(292, exp == 0 ? 287 : 288);
    else if (exp == 2)
        ShowOptionLine(292, 287, 1535);
    // This option's second text is 290, where the other two use 288. Values above 1 are stored
    // without a line.
    if (pickup <= 1)
        ShowOptionLine(293, pickup == 0 ? 287 : 290);
    if (share <= 1)
        ShowOptionLine(738, share == 0 ? 287 : 288);
}

// This form carries the first option alone, so m_partyOptionFlags keeps what OnPartyOptions last
// stored there.
void OnPartyExpOption(CGameMode&, const uint8_t* packet, uint16_t length) {
    const uint32_t exp = PacketView(packet, length).U32(2);
    g_partyState.m_partyOption = static_cast<int>(exp);
    PartyOptionsChanged();
    // A value of 2 shows message 373 as a whole line, not the bracketed option line that
    // OnPartyOptions builds for the same value.
    if (exp <= 1)
        ShowOptionLine(292, exp == 0 ? 287 : 288);
    else if (exp == 2)
        ShowPacketChatMsg(373, {}, kYellow, kPartyChannel);
}

// ---------------------------------------------------------------- friends, family, star places

void OnFriendRequest(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const auto accountId = static_cast<intptr_t>(p.U32(2)), charId = static_cast<intptr_t>(p.U32(6));
    // With either condition met the request is answered at once with 0 and both ids, and no box
    // appears.
    if (IsYellowAid(g_identityState.m_accountId) || g_cmdSwitches.noTrade) {
        mode.SendMsg(modemsg::kAnswerFriendRequest, accountId, charId, 0);
        return;
    }
    // The name needs a variable of its own: the box receives a raw pointer into it, which is valid
    // only until this handler returns.
    const std::string name = p.Text(10, 24);
    Ask(kWndJoinFriendAccept, 95, accountId, charId, reinterpret_cast<intptr_t>(name.c_str()));
}

void OnFriendRemoved(CGameMode&, const uint8_t* packet, uint16_t length) {
    // Only the second id of the packet, at offset 6, picks the friend. When RemoveFriend reports
    // nothing removed, the window is not told.
    if (!g_partyState.RemoveFriend(static_cast<int>(PacketView(packet, length).U32(6))))
        return;
    if (UIWindow* friends = g_windowMgr.GetWindow(kWndMessengerGroup))
        friends->SendMsg(nullptr, 23, 0, 0, 0, 0);
}

/// A marriage (window 104, message 90) or adoption (105, 91) proposal: the box answers with the
/// two ids kept here.
void FamilyRequest(CGameMode& mode, const PacketView& p, int windowId, int msg) {
    // The box is given only the second id and the name, so the first id can be had later only
    // through the mode. Both are set before the box is made, and a new proposal overwrites them.
    mode.m_requesterId = p.U32(2);
    mode.m_requesterCharId = p.U32(6);
    const std::string name = p.Text(10, 24);
    Ask(windowId, msg, static_cast<intptr_t>(p.U32(6)), reinterpret_cast<intptr_t>(name.c_str()));
}
void OnMarriageRequest(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    FamilyRequest(mode, PacketView(packet, length), kWndCoupleAccept, 90);
}
void OnAdoptRequest(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    FamilyRequest(mode, PacketView(packet, length), kWndBabyAccept, 91);
}

void OnStarPlaceRequest(CGameMode&, const uint8_t* packet, uint16_t length) {
    // Message 91 goes to a different window than in OnAdoptRequest and carries one byte here, so
    // its arguments have to be read by window, not by message number alone.
    Ask(kWndStarPlaceAccept, 91, PacketView(packet, length).U8(2));
}

// ---------------------------------------------------------------- manner points

const ResultNotice kMannerResults[] = {
    {0x014a, 0, 854, kCyan, {}},
    {0x014a, 3, 830, kYellow, {}},
    {0x014a, 4, 833, kYellow, {}},
};

// The result is a 32-bit field; the table has rows for 0, 3 and 4.
void OnMannerPointResult(CGameMode&, const uint8_t* packet, uint16_t length) {
    ShowResultNotice(kMannerResults, 0x014a, PacketView(packet, length).U32(2));
}

void OnMannerPointReceived(CGameMode&, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Only a first byte of 0 prints message 387 with the name that follows it; any other value
    // shows nothing.
    if (p.U8(2) == 0)
        ShowPacketChatMsg(387, {p.Text(3, 24)}, kCyan);
}

} // namespace

void RegisterSocialRequestPacketHandlers(ZonePacketTable& table) {
    table.Set(0x00fe, OnPartyInvite);
    // Both invite packets share one handler, so both are read with the id at offset 2 and the name
    // at 6.
    table.Set(0x02c6, OnPartyInvite);
    table.Set(0x07d8, OnPartyOptions);
    table.Set(0x0101, OnPartyExpOption);
    table.Set(0x0207, OnFriendRequest);
    table.Set(0x020a, OnFriendRemoved);
    table.Set(0x01e2, OnMarriageRequest);
    table.Set(0x01f6, OnAdoptRequest);
    table.Set(0x0253, OnStarPlaceRequest);
    table.Set(0x014a, OnMannerPointResult);
    table.Set(0x014b, OnMannerPointReceived);
}
