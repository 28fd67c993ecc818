// Single requests of commands, windows and handlers: every message whose whole work is one packet
// of its arguments takes its row of the request table; the few that check something first have
// cases of their own.
#include "app/ClientInfo.h"
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "mode/game/messages/RequestHelpers.h"
#include "mode/game/requests/RequestPackets.h"
#include "mode/game/requests/RequestTable.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateParty.h"

#include <array>
#include <utility>

namespace {

template <int Message> intptr_t SimpleRequest(CGameMode&, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    const gamereq::SRequestRow* row = gamereq::FindSimpleRequest(Message);
    gamereq::SRequestContext ctx;
    ctx.accountId = g_identityState.GetAccountId();
    ctx.charId = static_cast<uint32_t>(g_characterState.m_charId);
    if (row)
        gamereq::SendRequest(gamereq::BuildSimpleRequest(*row, a, b, c, ctx));
    return 0;
}

// Every message number gets its own case, since a case is told only its arguments. A pack expanded
// into an array's elements, not a fold, so that no compiler's expression-nesting limit is reached.
template <int... Messages>
constexpr std::array<ModeMsgCase, sizeof...(Messages)> CasesFor(std::integer_sequence<int, Messages...>) {
    return {&SimpleRequest<Messages>...};
}
constexpr auto kSimpleCases = CasesFor(std::make_integer_sequence<int, 306>());

/// 32: the services whose servers do not take 0x00c1 send nothing.
intptr_t Request00C1(CGameMode&, intptr_t, intptr_t, intptr_t, intptr_t) {
    if (g_serviceType != 3 && g_serviceType != 8 && g_serviceType != 9)
        modereq::SendBare(0x00c1);
    return 0;
}

/// 142: a = 1 to reset the skills (the level-up marks go first), else the statistics.
intptr_t Request0197(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const bool skills = a == 1;
    if (skills)
        g_partyState.ResetFirstSkillLevelUp();
    gamereq::SendRequest(gamereq::U16Request(0x0197, skills ? 1 : 0));
    return 0;
}

/// 148: a = the pet's talk key or emotion. Talk keys end in 0 or 1 and are spoken only by a pet
/// whose intimacy reached 900; emotions (ending in 2) always go.
intptr_t Request01A9(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    constexpr int kTalkingIntimacy = 900;
    const auto value = static_cast<int32_t>(a);
    if (value == -1 || (value % 10 < 2 && g_companionState.m_petIntimacy < kTalkingIntimacy))
        return 0;
    gamereq::SendRequest(gamereq::U32Request(0x01a9, static_cast<uint32_t>(value)));
    return 0;
}

} // namespace

void RegisterRequestSingleMessages(ModeMsgTable& table) {
    for (int message = 0; message < static_cast<int>(kSimpleCases.size()); ++message)
        // A message another group already handles keeps its case.
        if (gamereq::FindSimpleRequest(message) && table.KindOf(message) == ModeMsgTable::Kind::Unbuilt)
            table.Set(message, kSimpleCases[static_cast<size_t>(message)]);
    table.Set(modemsg::kRequest00C1, Request00C1);
    table.Set(modemsg::kRequest0197, Request0197);
    table.Set(modemsg::kRequest01A9, Request01A9);
}
