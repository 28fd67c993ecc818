// Single requests of commands, windows and handlers: every message whose whole work is one packet
// of its arguments takes its row of the request table.
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "mode/game/requests/RequestPackets.h"
#include "mode/game/requests/RequestTable.h"
#include "state/GameState.h"

#include <array>
#include <utility>

namespace {

template <int Message> intptr_t SimpleRequest(CGameMode&, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    const gamereq::SRequestRow* row = gamereq::FindSimpleRequest(Message);
    gamereq::SRequestContext ctx;
    ctx.accountId = g_gameState.GetAccountId();
    ctx.charId = static_cast<uint32_t>(g_gameState.m_charId);
    if (row)
        gamereq::SendRequest(gamereq::BuildSimpleRequest(*row, a, b, c, ctx));
    return 0;
}

// Every message number gets its own case, since a case is told only its arguments. A pack expanded
// into an array's elements, not a fold, so that no compiler's expression-nesting limit is reached.
template <int... Messages> constexpr std::array<ModeMsgCase, sizeof...(Messages)> CasesFor(std::integer_sequence<int, Messages...>) {
    return {&SimpleRequest<Messages>...};
}
constexpr auto kSimpleCases = CasesFor(std::make_integer_sequence<int, 306>());

} // namespace

void RegisterRequestSingleMessages(ModeMsgTable& table) {
    for (int message = 0; message < static_cast<int>(kSimpleCases.size()); ++message)
        // A message another group already handles keeps its case.
        if (gamereq::FindSimpleRequest(message) && table.KindOf(message) == ModeMsgTable::Kind::Unbuilt)
            table.Set(message, kSimpleCases[static_cast<size_t>(message)]);
}
