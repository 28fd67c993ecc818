// Single requests of commands, windows and handlers: every message whose whole work is one packet
// of its arguments takes its row of the request table.
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "mode/game/requests/RequestPackets.h"
#include "mode/game/requests/RequestTable.h"
#include "state/GameState.h"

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

template <int... Messages> void RegisterRows(ModeMsgTable& table, std::integer_sequence<int, Messages...>) {
    // A message another group already handles keeps its case.
    ((gamereq::FindSimpleRequest(Messages) && table.KindOf(Messages) == ModeMsgTable::Kind::Unbuilt
          ? static_cast<void>(table.Set(Messages, SimpleRequest<Messages>))
          : static_cast<void>(0)),
     ...);
}

} // namespace

void RegisterRequestSingleMessages(ModeMsgTable& table) {
    RegisterRows(table, std::make_integer_sequence<int, 306>());
}
