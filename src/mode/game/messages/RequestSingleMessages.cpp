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

/// The case of the request table's row at `Row`.
template <size_t Row> intptr_t SimpleRequest(CGameMode&, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    gamereq::SRequestContext ctx;
    ctx.accountId = g_identityState.GetAccountId();
    ctx.charId = static_cast<uint32_t>(g_characterState.m_charId);
    gamereq::SendRequest(gamereq::BuildSimpleRequest(gamereq::SimpleRequestRows()[Row], a, b, c, ctx));
    return 0;
}

// Every row gets its own case, since a case is told only its arguments: one per row, not one per
// message number, so that no case exists that no message reaches. A pack expanded into an array's
// elements, not a fold, so that no compiler's expression-nesting limit is reached.
template <size_t... Rows>
consteval std::array<ModeMsgCase, sizeof...(Rows)> CasesFor(std::index_sequence<Rows...>) {
    return {&SimpleRequest<Rows>...};
}
constexpr auto kSimpleCases = CasesFor(std::make_index_sequence<gamereq::kSimpleRequestCount>());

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
    const auto rows = gamereq::SimpleRequestRows();
    for (size_t row = 0; row < rows.size(); ++row)
        // A message another group already handles keeps its case.
        if (table.KindOf(rows[row].message) == ModeMsgTable::Kind::Unbuilt)
            table.Set(rows[row].message, kSimpleCases[row]);
    table.Set(modemsg::kRequest00C1, Request00C1);
    table.Set(modemsg::kRequest0197, Request0197);
    table.Set(modemsg::kRequest01A9, Request01A9);
}
