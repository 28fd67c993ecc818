// Guild and mail requests.
#include "actor/GameActor.h"
#include "app/ClientInfo.h"
#include "data/tables/ClanInfoMgr.h"
#include "data/tables/MsgString.h"
#include "data/tables/WordFilter.h"
#include "mode/game/GameMode.h"
#include "mode/game/balloons/StatusTooltip.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "mode/game/messages/RequestHelpers.h"
#include "mode/game/requests/RequestPackets.h"
#include "platform/text/Codepage.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateParty.h"
#include "state/GameStateShops.h"
#include "state/GuildInfo.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using modereq::Box;
using modereq::ChatLine;
using modereq::RefuseLongName;
using modereq::SendBare;
using modereq::Text;

constexpr uint32_t kGuildRefusalColour = 0x6E96FF;
constexpr int kGuildChatChannel = 4;
/// The service whose guild names may not hold a '#'.
constexpr int kNoHashGuildService = 12;

/// The charset tag the guild texts start with, empty while tags are off.
std::string Tag() {
    if (!g_charsetTagsOn || !g_language)
        return {};
    const char* tag = g_language->GetCharsetTag(true);
    return tag ? tag : "";
}

bool IsMaster() { return g_guildInfo.m_bIsMaster != 0; }
bool IsClanMember() { return g_clanInfoMgr && g_clanInfoMgr->isMember; }

/// 102: a = data, b = its length; the builder refuses more than a packet carries.
intptr_t GuildDataBlock(CGameMode&, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    if (IsMaster())
        gamereq::SendRequest(gamereq::GuildData(reinterpret_cast<const uint8_t*>(a), static_cast<int>(b)));
    return 0;
}

/// 103: the master's pending member position changes, sent once.
intptr_t GuildMemberPositions(CGameMode&, intptr_t, intptr_t, intptr_t, intptr_t) {
    if (!IsMaster())
        return 0;
    std::vector<gamereq::SPositionChange> changes;
    for (const auto& [charId, change] : g_guildInfo.m_mapMemberPositionChange) {
        gamereq::SPositionChange c;
        c.values[0] = static_cast<uint32_t>(change.accountId);
        c.values[1] = static_cast<uint32_t>(change.charId);
        c.values[2] = static_cast<uint32_t>(change.positionId);
        changes.push_back(c);
    }
    gamereq::SendRequest(gamereq::GuildMemberPositions(changes));
    g_guildInfo.m_mapMemberPositionChange.clear();
    return 0;
}

/// 104: the master's edited positions, sent once.
intptr_t GuildPositionRecords(CGameMode&, intptr_t, intptr_t, intptr_t, intptr_t) {
    if (!IsMaster())
        return 0;
    std::vector<gamereq::SGuildPositionEdit> edits;
    for (const auto& [positionId, position] : g_guildInfo.m_mapPositionChange) {
        gamereq::SGuildPositionEdit e;
        e.positionId = static_cast<uint32_t>(position.m_nPositionId);
        e.invite = position.m_bInvite != 0;
        e.expel = position.m_bExpel != 0;
        e.storage = position.m_bStorage != 0;
        e.value = static_cast<uint32_t>(position.m_nRanking);
        e.secondValue = static_cast<uint32_t>(position.m_nTaxPercent);
        e.title = position.m_strTitle;
        edits.push_back(e);
    }
    gamereq::SendRequest(gamereq::GuildPositions(edits));
    g_guildInfo.m_mapPositionChange.clear();
    return 0;
}

/// 106: a = the guild's name typed again to confirm breaking it up.
intptr_t GuildNameConfirmation(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (!IsMaster())
        return 0;
    const std::string name = Text(a);
    if (name != g_guildInfo.m_strName) {
        Box(366);
        return 0;
    }
    gamereq::SendRequest(gamereq::GuildNameConfirm(name, Tag()));
    return 0;
}

/// 110: a = the reason the player gives for leaving.
intptr_t GuildRequest0159(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    gamereq::SendRequest(gamereq::GuildLeave(static_cast<uint32_t>(g_guildInfo.m_nGuildId),
                                             g_identityState.GetAccountId(),
                                             static_cast<uint32_t>(g_characterState.m_charId), Text(a), Tag()));
    return 0;
}

/// 111: a = three ids of the member, b = the reason.
intptr_t GuildRequest015B(CGameMode&, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    const auto* ids = reinterpret_cast<const uint32_t*>(a);
    if (!ids || (!IsMaster() && !g_guildInfo.m_bCanExpel))
        return 0;
    gamereq::SendRequest(gamereq::GuildExpel(ids, Text(b), Tag()));
    return 0;
}

bool HasBlank(const std::string& name) {
    constexpr char kWideSpace[] = "\xA1\xA1";
    const bool wideAtStart = name.compare(0, 2, kWideSpace) == 0;
    const bool wideAtEnd = name.size() >= 2 && name.compare(name.size() - 2, 2, kWideSpace) == 0;
    return wideAtStart || wideAtEnd || name.find(' ') != std::string::npos;
}

/// 112: a = the name of the guild to found.
intptr_t CreateGuild(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const std::string name = Text(a);
    if (HasBlank(name)) {
        const char* text = GetMsgString(2427);
        ChatLine(std::strncmp(text, "NO MSG", 6) == 0 ? "Can NOT use space in Guild Name !!" : text,
                 kGuildRefusalColour);
        return 0;
    }
    if (g_wordFilter.HasBannedWord(name.c_str())) {
        ChatLine(GetMsgString(3335), kGuildRefusalColour);
        return 0;
    }
    if (g_serviceType == kNoHashGuildService && name.find('#') != std::string::npos) {
        Box(1124);
        return 0;
    }
    if (RefuseLongName(name))
        return 0;
    if (IsClanMember()) {
        ChatLine(GetMsgString(2605), kGuildRefusalColour);
        return 0;
    }
    gamereq::SendRequest(gamereq::GuildCreate(static_cast<uint32_t>(g_characterState.m_charId), name));
    return 0;
}

/// 115: a = the actor invited; one who belongs to a clan is not asked.
intptr_t GuildInvitation(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const CGameActor* actor = m.m_world ? m.m_world->FindActor(static_cast<int>(a)) : nullptr;
    if (!actor || actor->m_clanId != 0)
        return 0;
    gamereq::SendRequest(gamereq::ThreeU32(0x0168, static_cast<uint32_t>(a), g_identityState.GetAccountId(),
                                           static_cast<uint32_t>(g_characterState.m_charId)));
    return 0;
}

/// 118: a = guild id, b = subject, c = notice.
intptr_t GuildNotice(CGameMode&, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    gamereq::SendRequest(gamereq::GuildNotice(static_cast<uint32_t>(a), Text(b), Text(c), Tag()));
    return 0;
}

/// 140: a = member name, b = 1 logged in, 0 logged out.
intptr_t GuildMemberLoginNotice(CGameMode&, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    // The "/loginout" switch covers the guild's log-ins as well as the friends'.
    if (g_partyState.m_friendLoginNotice != 1)
        return 0;
    ChatLine(SubstituteOnce(GetMsgString(b == 1 ? 485 : 486), Text(a)), kCyan, kGuildChatChannel);
    return 0;
}

/// 285: a = the name of the character invited.
intptr_t GuildInvitationByName(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (g_guildInfo.m_nGuildId == 0 || !g_guildInfo.m_bCanInvite)
        return 0;
    const std::string name = Text(a);
    if (RefuseLongName(name))
        return 0;
    gamereq::SendRequest(gamereq::NameRequest(0x0916, name));
    ChatLine(SubstituteOnce(GetMsgString(382), name), kCyan);
    return 0;
}

/// 193: a = the mail to send (gamereq::SMailDraft).
intptr_t SendMail(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const auto* draft = reinterpret_cast<const gamereq::SMailDraft*>(a);
    if (!draft)
        return 0;
    if (g_wordFilter.HasBannedWord(draft->title.c_str()) || g_wordFilter.HasBannedWord(draft->body.c_str())) {
        Box(3028);
        return 0;
    }
    const std::vector<uint8_t> packet = gamereq::SendMail(*draft, g_characterState.GetCharName());
    // A mail too long to send keeps its window and its attachments.
    if (packet.empty())
        return 0;
    g_shopState.ReturnAttachments();
    g_shopState.ClearAttachments();
    gamereq::SendRequest(packet);
    g_windowMgr.DeleteWindow(kWndZizozCompose);
    return 0;
}

/// 195 and 197: a = the mail id, which the mail lists keep in 64 bits and the argument carries
/// whole; b = kind.
intptr_t MailRequest09EA(CGameMode&, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    gamereq::SendRequest(gamereq::MailRequest(0x09ea, static_cast<int>(b), static_cast<uint64_t>(a)));
    return 0;
}
intptr_t MailRequest09F5(CGameMode&, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    gamereq::SendRequest(gamereq::MailRequest(0x09f5, static_cast<int>(b), static_cast<uint64_t>(a)));
    return 0;
}

intptr_t MailRequest0A04(CGameMode&, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    gamereq::SendRequest(gamereq::TwoU16(0x0a04, static_cast<int>(a), static_cast<int>(b)));
    return 0;
}

/// 198: a = id, b = a 24-byte text.
intptr_t MailRequest0273(CGameMode&, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    gamereq::SendRequest(gamereq::MailText(static_cast<uint32_t>(a), reinterpret_cast<const char*>(b)));
    return 0;
}

/// 267: a = the recipient's name or none.
intptr_t CheckMailRecipient(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const std::string name = Text(a);
    if (RefuseLongName(name))
        return 0;
    gamereq::SendRequest(gamereq::NameRequest(0x0a08, name));
    return 0;
}

/// 292: the mail compose form is given up; its attachments go back to the inventory.
intptr_t MailRequest0A03(CGameMode&, intptr_t, intptr_t, intptr_t, intptr_t) {
    SendBare(0x0a03);
    g_shopState.ReturnAttachments();
    g_shopState.ClearAttachments();
    return 0;
}

} // namespace

void RegisterRequestGuildMessages(ModeMsgTable& table) {
    using namespace modemsg;
    table.Set(kGuildDataBlock, GuildDataBlock);
    table.Set(kGuildMemberPositions, GuildMemberPositions);
    table.Set(kGuildPositionRecords, GuildPositionRecords);
    table.Set(kGuildNameConfirmation, GuildNameConfirmation);
    table.Set(kGuildRequest0159, GuildRequest0159);
    table.Set(kGuildRequest015B, GuildRequest015B);
    table.Set(kCreateGuild, CreateGuild);
    table.Set(kGuildInvitation, GuildInvitation);
    table.Set(kGuildNotice, GuildNotice);
    table.Set(kGuildMemberLoginNotice, GuildMemberLoginNotice);
    table.Set(kGuildInvitationName, GuildInvitationByName);
    table.Set(kSendMail, SendMail);
    table.Set(kMailRequest09EA, MailRequest09EA);
    table.Set(kMailRequest0A04, MailRequest0A04);
    table.Set(kMailRequest09F5, MailRequest09F5);
    table.Set(kMailRequest0273, MailRequest0273);
    table.Set(kCheckMailRecipient, CheckMailRecipient);
    table.Set(kMailRequest0A03, MailRequest0A03);
}
