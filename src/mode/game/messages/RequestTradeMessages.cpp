// Trade, shop, cart, storage and vending requests.
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"

void RegisterRequestTradeMessages(ModeMsgTable& /*table*/) {}
